// Rows of the table of combinations judged when a screen is left: the
// screens of the junction's structure and of its phases.
#include "JudgedCombinations.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/TextLineFile.h"

namespace {

// The screens of this group, by screen id.
constexpr std::uint16_t kStreamsStagesPhases = 2;
constexpr std::uint16_t kPhaseTypes = 14;
constexpr std::uint16_t kPhaseMinMax = 15;
constexpr std::uint16_t kPhaseStartingLeaving = 16;
constexpr std::uint16_t kStagesInStreams = 24;
constexpr std::uint16_t kPhasesInStages = 25;
constexpr std::uint16_t kPhaseDelays = 28;
constexpr std::uint16_t kIntergreenDelays = 73;

// The rows that name this file as their last field start from a junction of two real phases and
// one stream, so adding three phases there gives five. The rows without it start from six phases,
// A to F, and four stages, 0 to 3.
const char kCrossing[] = "PelicanCrossing.QSD";

// Phases count from 0, so 0 is phase A and 6 is G. The callers use the pointer without a null
// check, so the index must be one the loaded configuration holds.
CDPhase* Phase(int n) { return CDPhases::GetPhase(n); }
// Streams count from 0 too. A row that needs stream 1 has to append it before asking for it here.
CDStream* Stream(int s) { return CDStreams::GetStream(s); }

// The string table holds the phase letters in a run of ids: phase A is 40321 and phase C, number
// 2, is 40323.
QString PhaseLetter(int n) { return LoadText(40321 + n); }

// The controller model, firmware and options of the configuration.
void MoveTo(const char* hardware, const char* firmware, const char* options, int kitType) {
  // The model and firmware are stored before the I/O lines are mapped again, because the mapping
  // works from the stored model. Done the other way round, the lines would still be those of the
  // earlier model.
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QString::fromLatin1(hardware));
  general->SetConType(QString::fromLatin1(firmware));
  general->SetConOptions(QString::fromLatin1(options));
  // The kit type goes with the option text, and the two must be changed together: the calls here
  // pair "KTD" with 0, "KTD SE" with 2 and "KTD P" with 3.
  general->SetKitTypeOptions(static_cast<std::uint8_t>(kitType));
  // The I/O lines follow the model, as General Junction Data has them follow it.
  if (CDInputsOutputs* io = CDInputsOutputs::GetPointer()) io->ReMaptoHardware(1);
}

// The switched signs and their aspect drives, as Phases, Stages and Streams sets them.
void SetSwitchedSigns(int signs) {
  // The count is held twice, in the site data and in the I/O lines, and both must be given the
  // same number. Each takes a byte, so a count above 255 would wrap in the cast.
  CDSiteData::GetInstance()->SetNoSwitchedSigns(static_cast<std::uint8_t>(signs));
  if (CDInputsOutputs* io = CDInputsOutputs::GetPointer())
    io->SetNumSwitchedSigns(static_cast<std::uint8_t>(signs));
}
// A pedestrian kit: controller option "P".
void PedestrianKit() { MoveTo("Murv", "KX512 ISS 25", "KTD P", 3); }

// Lines of a configuration file, read from memory.
class FileLines : public TextLineFile {
 public:
  explicit FileLines(QStringList lines) : lines_(std::move(lines)) {}
  // Each call hands over the front line and drops it from the list. At the end it returns false
  // and leaves the caller's string as it was.
  bool ReadString(QString& line) override {
    if (lines_.isEmpty()) return false;
    line = lines_.takeFirst();
    return true;
  }
  // The load under test reads and does not write, so anything written is dropped.
  void WriteString(const QString&) override {}
  bool AtEndOfFile() const override { return lines_.isEmpty(); }

 private:
  // The lines not yet read, the next one at the front; an empty list is the end of the file.
  QStringList lines_;
};

// A phase's line as a file's load reads it, where the phase's setter would
// refuse the value. The line alone, with no end of section: the phase is
// neither counted nor moved again.
void ReadPhaseLine(int n, const QString& line) {
  // The list holds a single line, so the second read already reports the end of the file. That is
  // how a title with a control character gets into a phase.
  FileLines lines({line});
  Phase(n)->Load(lines);
}

// The count is how many phases to add, not how many there will be: 16 added to the usual six make
// the 22 of the switched signs row.
void AppendRealPhases(int count) {
  for (int i = 0; i < count; ++i) StructureChanger::AppendRealPhase();
}

// Intergreen delay 0, started: losing phase A, gaining phase B, the detector
// input name and period given.
void StartIntergreenDelay(const QString& inputName, std::uint32_t maxTime = 20) {
  // Call this first in a row and then spoil one field, so that the refusal comes from that field
  // alone. Moving to the Pelko also maps the I/O lines again and gives every stage a next stage.
  OnAPelko();
  CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
  CDExtendAllRed* extend = CDExtendAllRed::GetInstance();
  // The losing phase is a phase number but the gaining phases are a bit mask with bit 0 for phase
  // A, so 0b10 is phase B. Mixing the two forms up would name other phases without any error.
  extend->m_igFromPhases[0] = 0;
  extend->m_igToPhases[0] = 0b10;
  extend->m_igInputNames[0] = inputName;
  // The period is kept in a 32-bit field, which lets a row store 256, one more than a byte holds.
  extend->m_igMaxTimes[0] = maxTime;
}

}  // namespace

// Each row gives a title, the screen left, the change that spoils the configuration, the id of the
// refusal expected and a function for its full text, with a configuration file at the end where
// the usual one does not suit. The text is a function so that it is built when the row is judged
// and not while the table is being made. A change should break one rule only, or another refusal
// may come first.
std::vector<JudgedCombination> JudgedStructureCombinations() {
  return {
      // ---- Phases, Stages and Streams
      {"Phases, Stages and Streams: no stream", kStreamsStagesPhases,
       [] { StructureChanger::DeleteLastStream(); }, 40295, [] { return LoadText(40295); }},
      {"Phases, Stages and Streams: more streams than real phases", kStreamsStagesPhases,
       [] {
         // Two more streams make three, against two real phases. Stages are added as well, so that
         // the row tests the shortage of phases and not the shortage of stages that the next row
         // is about.
         for (int s = 0; s < 2; ++s) StructureChanger::AppendStream();
         for (int j = 0; j < 4; ++j) StructureChanger::AppendStage();
       },
       40293, [] { return LoadText(40293); }, kCrossing},
      {"Phases, Stages and Streams: three streams and four stages", kStreamsStagesPhases,
       [] {
         // Three streams now share the four stages already there, which is fewer than two stages
         // for each stream.
         StructureChanger::AppendStream();
         StructureChanger::AppendStream();
       },
       40294, [] { return LoadText(40294); }},
      {"Phases, Stages and Streams: 22 real phases and 32 switched signs", kStreamsStagesPhases,
       [] {
         // The move comes first because the firmware decides how many switched signs are taken.
         // Six phases and 16 more are 22, and with 32 signs that makes 54 in all.
         MoveTo("Pelko", "47514 ISS 8", "KTD", 0);
         AppendRealPhases(16);
         SetSwitchedSigns(32);
       },
       40423, [] { return LoadText(40423); }},
      // The switched signs a file holds past the most its firmware takes (8
      // below 47514), which the up-down control never gives.
      {"Phases, Stages and Streams: nine switched signs on a Murv with KX512 firmware", kStreamsStagesPhases,
       [] { SetSwitchedSigns(9); }, 40423, [] { return LoadText(40423); }},
      {"Phases, Stages and Streams: a pedestrian kit with five real phases", kStreamsStagesPhases,
       [] {
         // Two phases and three more are five, one past the 4 that goes into the expected text.
         PedestrianKit();
         AppendRealPhases(3);
       },
       40604,
       [] {
         return FormatText(LoadText(40604), {QStringLiteral("P"), 2, 4});
       },
       kCrossing},
      {"Phases, Stages and Streams: a pedestrian kit with three switched signs", kStreamsStagesPhases,
       [] {
         // The crossing keeps its two phases here, so the signs alone cause the refusal. The next
         // row reaches the same message with fewer signs and one more phase.
         PedestrianKit();
         SetSwitchedSigns(3);
       },
       40630, [] { return FormatText(LoadText(40630), {QStringLiteral("P")}); }, kCrossing},
      {"Phases, Stages and Streams: a pedestrian kit with three real phases and a switched sign",
       kStreamsStagesPhases,
       [] {
         // Three phases and one sign: neither number is as high as in the rows above, and it is
         // the two together that are refused.
         PedestrianKit();
         AppendRealPhases(1);
         SetSwitchedSigns(1);
       },
       40630, [] { return FormatText(LoadText(40630), {QStringLiteral("P")}); }, kCrossing},
      {"Phases, Stages and Streams: a small export Murv with nine real phases", kStreamsStagesPhases,
       [] { AppendRealPhases(3); }, 40605, [] { return FormatText(LoadText(40605), {8}); }},
      {"Phases, Stages and Streams: a small export Kelmo with seven real phases", kStreamsStagesPhases,
       [] {
         // Six phases and one more are seven, one past the 6 in the expected text; the Murv row
         // before it goes one past 8 in the same way.
         MoveTo("Kelmo", "KX512 ISS 25", "KTD SE", 2);
         AppendRealPhases(1);
       },
       40605, [] { return FormatText(LoadText(40605), {6}); }},

      // ---- Stages in Streams
      {"Stages in Streams: stage 0 in both streams", kStagesInStreams,
       [] {
         // Entry n of the array is 1 when stage n belongs to the stream. Stream 1 has to be
         // appended before it can claim stage 0, which stream 0 still holds.
         StructureChanger::AppendStream();
         Stream(1)->SetStages(ByteArray{1, 0, 0, 1});
       },
       40094, [] { return FormatText(LoadText(40094), {0}); }},
      {"Stages in Streams: the reversion stage outside the stream", kStagesInStreams,
       [] {
         // Stage 3 exists but is taken out of the stream, so the reversion names a real stage that
         // this stream cannot run. The 0 in the expected text is the stream.
         Stream(0)->SetStages(ByteArray{1, 1, 1, 0});
         Stream(0)->SetArtRevFromText(QStringLiteral("3"));
       },
       40095, [] { return FormatText(LoadText(40095), {0}); }},
      {"Stages in Streams: no start-up stage", kStagesInStreams, [] { Stream(0)->SetStartUpStage(255); },
       40097, [] { return FormatText(LoadText(40097), {0}); }},
      {"Stages in Streams: the start-up stage outside the stream", kStagesInStreams,
       [] {
         // Stage 3 is a real stage outside the stream. The row after this uses 4, which is no
         // stage at all, and the row before uses 255 for none; all three give the same message.
         Stream(0)->SetStages(ByteArray{1, 1, 1, 0});
         Stream(0)->SetStartUpStage(3);
       },
       40097, [] { return FormatText(LoadText(40097), {0}); }},
      {"Stages in Streams: the start-up stage after the last stage", kStagesInStreams,
       [] { Stream(0)->SetStartUpStage(4); }, 40097, [] { return FormatText(LoadText(40097), {0}); }},
      {"Stages in Streams: reversion to phase E, which runs only in a stage outside the stream",
       kStagesInStreams,
       [] {
         // The same setter takes a stage number or a phase letter, and "E" is read as a phase.
         // With stage 3 gone from the stream, no stage left in it runs phase E.
         Stream(0)->SetStages(ByteArray{1, 1, 1, 0});
         Stream(0)->SetArtRevFromText(QStringLiteral("E"));
       },
       40096, [] { return FormatText(LoadText(40096), {0}); }},
      {"Stages in Streams: part time with the switch-off stage outside the stream", kStagesInStreams,
       [] {
         // Part time is switched on as well, since the case is a part time junction whose
         // switch-off stage, 3, is the one taken out of the stream.
         CDSiteData::GetInstance()->SetPTReqd(1);
         Stream(0)->SetStages(ByteArray{1, 1, 1, 0});
         Stream(0)->SetPartTimeOffStage(3);
       },
       40098, [] { return FormatText(LoadText(40098), {0}); }},
      {"Stages in Streams: a pedestrian kit with a stream that is not standalone", kStagesInStreams,
       [] {
         // The kit is set first, then the crossing's stream loses its standalone mark, so the kit
         // and the stream disagree.
         PedestrianKit();
         Stream(0)->SetStandalonePedestrian(0);
       },
       40606,
       [] {
         return FormatText(LoadText(40606), {QStringLiteral("P"), 2});
       },
       kCrossing},

      // ---- Phases in Stages
      {"Phases in Stages: a \"Phases In Stage\" entry of 2", kPhasesInStages,
       [] {
         // The entries are meant to be 0 or 1. The whole array is copied, phase B's entry changed
         // and the array stored again, leaving the other phases of stage 0 as they were.
         ByteArray phases = CDStages::GetStage(0)->GetPhases();
         phases[1] = 2;
         CDStages::GetStage(0)->SetPhases(phases);
       },
       93306, [] { return LoadText(93306); }},

      {"Phases in Stages: conflicting phases A and C in stage 1", kPhasesInStages,
       [] { CDStages::GetStage(1)->SetPhase(2, 1); }, 40093,
       [] {
         return FormatText(LoadText(40093), {PhaseLetter(0), PhaseLetter(2), 1});
       }},
      {"Phases in Stages: phase A in stages of two streams", kPhasesInStages,
       [] {
         // The stages are first split between the streams, 0 to 2 and 3, with none shared, so the
         // refusal for a stage in two streams cannot come up. Phase A is then added to the second
         // stream's only stage.
         StructureChanger::AppendStream();
         Stream(0)->SetStages(ByteArray{1, 1, 1, 0});
         Stream(1)->SetStages(ByteArray{0, 0, 0, 1});
         CDStages::GetStage(3)->SetPhase(0, 1);
       },
       40092,
       [] {
         return FormatText(LoadText(40092), {PhaseLetter(0), 1, 3});
       }},

      // ---- Phase Delays: a phase or stage after the last
      {"Phase Delays: a from stage after the last stage", kPhaseDelays,
       [] {
         // The phase and the "to" stage are valid, which leaves the "from" stage as the one fault:
         // the last stage is 3. The 0 in the expected text is the delay's row.
         CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
         delays->SetDelayPhase(0, 0);
         delays->SetFromStage(0, 4);
         delays->SetToStage(0, 1);
       },
       40122, [] { return FormatText(LoadText(40122), {0}); }},
      {"Phase Delays: delay phase G, after the last phase", kPhaseDelays,
       [] {
         CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
         // Number 6 is G, while the last phase is F, number 5. Both stages are valid here, so the
         // phase is what gets refused.
         delays->SetDelayPhase(0, 6);
         delays->SetFromStage(0, 0);
         delays->SetToStage(0, 1);
       },
       40211, [] { return FormatText(LoadText(40211), {0}); }},

      // ---- Phase Type and Conditions
      {"Phase Type and Conditions: a title holding a line break", kPhaseTypes,
       [] { ReadPhaseLine(0, QStringLiteral("TypeDesc:North approach\x06near side")); }, 92390,
       [] { return FormatText(LoadText(92390), {PhaseLetter(0)}); }},
      {"Phase Type and Conditions: appearance type 4", kPhaseTypes, [] { Phase(1)->SetAppearance(4); }, 40083,
       [] { return FormatText(LoadText(40083), {PhaseLetter(1)}); }},
      {"Phase Type and Conditions: termination type 3", kPhaseTypes, [] { Phase(1)->SetTermination(3); },
       40084, [] { return FormatText(LoadText(40084), {PhaseLetter(1)}); }},
      {"Phase Type and Conditions: termination type 1 with no associated phase", kPhaseTypes,
       [] {
         // Termination type 1 needs an associated phase, and 255 stands for none.
         Phase(2)->SetTermination(1);
         Phase(2)->SetAssociatedPhase(255, 1);
       },
       40085,
       [] {
         return FormatText(LoadText(40085), {1, PhaseLetter(2)});
       }},
      {"Phase Type and Conditions: 36 drive outputs on a Kelmo ELV", kPhaseTypes,
       [] {
         MoveTo("Kelmo ELV", "KX513 ISS 12", "KTD", 0);
         // Six phases with two outputs for each of three colours are 6 x 3 x 2 = 36, above the 32
         // in the expected text. A change to any count here must be carried into that 36.
         for (int n = 0; n < 6; ++n) {
           Phase(n)->SetRedDriveLines(2);
           Phase(n)->SetAmberDriveLines(2);
           Phase(n)->SetGreenDriveLines(2);
         }
       },
       40236,
       [] {
         return FormatText(LoadText(40236), {36, 0, 32});
       }},
      {"Phase Type and Conditions: a Pelican crossing on a stream that is not standalone", kPhaseTypes,
       [] { Stream(0)->SetStandalonePedestrian(0); }, 40611,
       [] { return LoadText(40611) + PhaseLetter(1) + PhaseLetter(0); }, kCrossing},
      {"Phase Type and Conditions: a Kelmo ELV crossing whose phase A is a pedestrian phase", kPhaseTypes,
       [] {
         MoveTo("Kelmo ELV", "KX513 ISS 12", "KTD P", 3);
         // The type is copied from phase B, the crossing's pedestrian phase, so the row does not
         // depend on a type number written out here.
         Phase(0)->SetTypeNo(Phase(1)->GetTypeNo());
       },
       40673, [] { return LoadText(40673); }, kCrossing},
      {"Phase Type and Conditions: 40 fail flash outputs on a Vimbo ELV", kPhaseTypes,
       [] {
         MoveTo("Vimbo ELV", "KX513 ISS 12", "KTD", 0);
         CDSiteData::GetInstance()->SetFailToFlashReqd(1);
         // Two phases with 20 red outputs each, both marked to flash red, give the 40 in the
         // expected text. Without the mark the red outputs would not count as fail flash outputs.
         for (int n = 0; n < 2; ++n) {
           Phase(n)->SetRedDriveLines(20);
           Phase(n)->SetFailFlash(CDPhase::kFailFlashRed);
         }
       },
       41964, [] { return FormatText(LoadText(41964), {40}); }},
      {"Phase Type and Conditions: fail to flashing on a Vimbo ELV with no fail flash output", kPhaseTypes,
       [] {
         // The facility is on but no phase is marked to flash, the opposite end from the row
         // above.
         MoveTo("Vimbo ELV", "KX513 ISS 12", "KTD", 0);
         CDSiteData::GetInstance()->SetFailToFlashReqd(1);
       },
       42030, [] { return LoadText(42030); }},

      // ---- Phase Minimums, Maximums, Extensions, Ped Leaving Periods
      {"Phase minimums: a minimum green below the phase's low handset limit", kPhaseMinMax,
       [] {
         // The value 5 lies below the low limit of 10. Both limits go into the message whichever
         // one is broken, so the next row expects the same text.
         Phase(0)->SetMinLimitMinGrn(10);
         Phase(0)->SetMaxLimitMinGrn(20);
         Phase(0)->SetMinGreen(5);
       },
       40432,
       [] {
         return FormatText(LoadText(40432), {PhaseLetter(0), 10, 20});
       }},
      {"Phase minimums: a minimum green above the phase's high handset limit", kPhaseMinMax,
       [] {
         // 21 is the first whole second past the high limit of 20.
         Phase(0)->SetMinLimitMinGrn(10);
         Phase(0)->SetMaxLimitMinGrn(20);
         Phase(0)->SetMinGreen(21);
       },
       40432,
       [] {
         return FormatText(LoadText(40432), {PhaseLetter(0), 10, 20});
       }},
      {"Phase minimums: an extension of 32 seconds", kPhaseMinMax, [] { Phase(3)->SetExtTimeInt(32); }, 40434,
       [] { return FormatText(LoadText(40434), {PhaseLetter(3)}); }},
      {"Phase minimums: an extension of 2.5 seconds", kPhaseMinMax, [] { Phase(3)->SetExtTimeDec(5); }, 40435,
       [] { return FormatText(LoadText(40435), {PhaseLetter(3)}); }},

      // ---- Phase Starting and Leaving Periods
      // The screen is offered to a configuration that exports its leaving periods.
      {"Phase leaving periods: a leaving time of 32 seconds", kPhaseStartingLeaving,
       [] {
         // The first argument is the column of the leaving time, counted from A, so 4 is the E of
         // the expected text; the second is whole seconds.
         CDSiteData::GetInstance()->SetExportConfig(1);
         Phase(2)->SetLatTim(4, 32);
       },
       40439,
       [] {
         return FormatText(LoadText(40439), {PhaseLetter(2), QChar(u'E')});
       }},
      {"Phase leaving periods: a leaving time of 3.3 seconds", kPhaseStartingLeaving,
       [] {
         CDSiteData::GetInstance()->SetExportConfig(1);
         // Tenths are stored apart from whole seconds, and this sets the tenths alone: the 3 whole
         // seconds of the title are already in the configuration. Column 7 is H.
         Phase(2)->SetLatTimDec(7, 3);
       },
       40440,
       [] {
         return FormatText(LoadText(40440), {PhaseLetter(2), QChar(u'H')});
       }},

      // ---- Intergreen Delays
      {"Intergreen Delays: losing phase G, after the last phase", kIntergreenDelays,
       [] {
         StartIntergreenDelay(QStringLiteral("SCR1"));
         // This field is a phase number, so 6 is G. It is written after the helper has run, which
         // would otherwise set it back to phase A.
         CDExtendAllRed::GetInstance()->m_igFromPhases[0] = 6;
       },
       93303, [] { return LoadText(93303); }},
      {"Intergreen Delays: gaining phases B and G, G after the last phase", kIntergreenDelays,
       [] {
         StartIntergreenDelay(QStringLiteral("SCR1"));
         // This field is a mask: bit 1 is phase B, which is valid, and bit 6 is G, which is not.
         // One bad bit among good ones must be enough for the refusal.
         CDExtendAllRed::GetInstance()->m_igToPhases[0] = 0b1000010;
       },
       93304, [] { return LoadText(93304); }},
      {"Intergreen Delays: a started delay with no detector input name", kIntergreenDelays,
       [] { StartIntergreenDelay(QString()); }, 42295, [] { return LoadText(42295); }},
      {"Intergreen Delays: a detector input name naming SCR unit 16", kIntergreenDelays,
       [] { StartIntergreenDelay(QStringLiteral("*SCR16")); }, 42298, [] { return LoadText(42298); }},
      {"Intergreen Delays: the LRT mnemonic of unit 16", kIntergreenDelays,
       [] { StartIntergreenDelay(QStringLiteral("*LRT16IGD")); }, 42474, [] { return LoadText(42474); }},
      {"Intergreen Delays: a description holding a control character", kIntergreenDelays,
       [] {
         StartIntergreenDelay(QStringLiteral("SCR1"));
         // The escape ends at the "n" because that is not a hexadecimal digit. A word starting
         // with a letter from a to f would be swallowed into the character's code.
         CDExtendAllRed::GetInstance()->m_igDescriptions[0] = QStringLiteral("North arm\x01near side");
       },
       42291, [] { return LoadText(42291); }},
      {"Intergreen Delays: a maximum period of 256", kIntergreenDelays,
       [] { StartIntergreenDelay(QStringLiteral("SCR1"), 256); }, 42292, [] { return LoadText(42292); }},
  };
}

// These refusals have no row in the table above because no stored configuration can bring them
// about: a byte cannot hold 256, and a stored number always shows as a number. Each entry gives
// the screen's source, the message id and the reason. If one of these fields is made wider, its
// reason stops holding and the refusal needs a row of its own.
std::vector<RefusalNotGivenWhenLeft> StructureRefusalsNotGivenWhenLeft() {
  return {
      {"structure/InternalStageDemands.cpp", 40068,
       "\"WindowTime:\" is a byte: the load names a time above 255 as an unread line and keeps the stored "
       "one, so the box shows 0 to 255 only; the refusal comes from a time typed"},
      {"structure/PhaseDelays.cpp", 40123,
       "\"By (X) Seconds:\" entries are bytes: the load names a delay above 255 as an unread entry and keeps "
       "the stored one; the refusal comes from a delay typed or a seconds box emptied"},
      {"structure/PhaseTimesLeaving.cpp", 40438,
       "\"R/ATime:\" is a byte: the load names a starting period above 255 as an unread line and keeps the "
       "stored one; the refusal comes from a period typed or a box emptied"},
      {"structure/PhaseTimesLeaving.cpp", 40441,
       "the box shows the stored seconds and tenths, which always read; a leaving time entry of the file "
       "that "
       "is not a whole number is an unread entry. The refusal comes from a box emptied or holding no number"},
      {"structure/PhaseTimesMin.cpp", 40433,
       "\"BlackoutTime:\" is a byte: the load names a clearance above 255 as an unread line and keeps the "
       "stored one; the refusal comes from a clearance typed or a box emptied"},
      {"structure/PhaseTimesMin.cpp", 40436,
       "\"MaxGreens:\" entries are bytes: the load names a maximum above 255 as an unread entry and keeps "
       "the stored one; the refusal comes from a maximum typed or a box emptied"},
      {"structure/PhaseTimesMin.cpp", 40437,
       "the box shows the stored seconds and tenths, which always read; an \"ExtTimeInt:\" or "
       "\"ExtTimeDec:\" of the file that is not a whole number is an unread line. The refusal comes from a "
       "box emptied or holding no number"},
      {"structure/PhaseTypeandCondition.cpp", 92391,
       "a drive count box shows the stored count (255, not set, shows as 1); an \"RDL:\", \"ADL:\" or "
       "\"GDL:\" of the file that is not a whole number is an unread line. The refusal comes from a box "
       "emptied"},
  };
}
