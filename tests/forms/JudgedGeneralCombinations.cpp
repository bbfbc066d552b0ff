// Rows of the table of combinations judged when a screen is left: General
// Junction Data, Modes and Facilities, the special instructions, lamp
// sequences, the handset range screens, prohibited/alternative moves and the
// reserve state timeouts.
#include <gtest/gtest.h>

#include "JudgedCombinations.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"
#include "support/SectionText.h"

namespace {

constexpr int kGeneralScreen = 1;
constexpr int kModesScreen = 3;
constexpr int kLampSequenceScreen = 13;
constexpr int kPhaseHandsetRangesScreen = 17;
constexpr int kIntergreenLimitsScreen = 30;
constexpr int kProAltIgnoreScreen = 34;

CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
CDSiteData& Site() { return *CDSiteData::GetInstance(); }

// Lines of the General section as a file written by hand holds them: a text
// the setters refuse (a control character) still reaches the data object.
void LoadGeneralLines(const QString& lines) {
  EXPECT_EQ(SectionRoundTrip::Load(General(), lines + QStringLiteral("**EOO\n")), 0);
}

// Another model with its firmware and options; its I/O lines are laid out
// again as the screen lays them out on a change of model.
void Model(const char* hardware, const char* firmware, const char* options = "") {
  General().SetConHardware(QLatin1String(hardware));
  General().SetConType(QLatin1String(firmware));
  General().SetConOptions(QLatin1String(options));
  EXPECT_NE(CDInputsOutputs::GetInstance()->ReMaptoHardware(1), 0);
}

// Answers Cancel to the question of one string, once, and hands everything
// else to the services it stands in for, which it puts back on that answer.
class CancelOnce : public UiServices {
 public:
  void Install(int question) {
    question_ = question;
    previous_ = &UiServices::Get();
    UiServices::Install(this);
  }
  int ShowMessage(const MessageRequest& request) override {
    if (request.stringId != question_) return previous_->ShowMessage(request);
    UiServices::Install(previous_);
    return kAnswerCancel;
  }
  QStringList ChooseFiles(const FileDialogRequest& request) override {
    return previous_->ChooseFiles(request);
  }
  QString ChooseFolder(const QString& title, const QString& folder) override {
    return previous_->ChooseFolder(title, folder);
  }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    return previous_->OpenProgress(caption);
  }
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override {
    return previous_->OpenActivity(text);
  }
  void SetWaitCursor(bool on) override { previous_->SetWaitCursor(on); }
  void SetBusy(bool on) override { previous_->SetBusy(on); }
  void ProcessEvents() override { previous_->ProcessEvents(); }

 private:
  int question_ = 0;
  UiServices* previous_ = nullptr;
};

// The lamp sequences of a UK configuration are the built-in ones whatever
// the file holds: a combination in them needs a non-UK configuration.
CDLampSequence& NonUkSequence(int slot) {
  Site().SetExportConfigQuiet(1);
  return *CDLampSequence::GetSequence(slot);
}

}  // namespace

std::vector<JudgedCombination> JudgedGeneralCombinations() {
  return {
      // ---- General Junction Data
      {"General Junction Data: no EM number", kGeneralScreen, [] { General().SetEM(QString()); }, 40119,
       [] { return LoadText(40119); }},  // "ZQW / EM Number not specified."
      {"General Junction Data: an EM number outside ASCII", kGeneralScreen,
       [] { General().SetEM(QStringLiteral("E1001\u00e9")); }, 42273,
       [] {
         return LoadText(42273).section(QStringLiteral("%s"), 1);
       }},  // "%s contains invalid characters. ..."
      {"General Junction Data: a Pelko EM number with a blank inside, the alternative refused",
       kGeneralScreen,
       [] {
         Model("Pelko", "47514 ISS 8");
         General().SetEM(QStringLiteral("E1 001"));
         static CancelOnce cancel;
         cancel.Install(42395);
       },
       42395, [] { return FormatText(LoadText(42395), {QStringLiteral("E1 001")}); },
       "PelicanCrossing.QSD"},  // "The EM Number '%s' contains one or more space characters ..."
      {"General Junction Data: a dimming voltage with no mains voltage", kGeneralScreen,
       [] {
         General().SetDimming(QStringLiteral("120"));
         General().SetVolts(0);
         General().SetLampPower(1000);
       },
       40222, [] { return LoadText(40222); }},  // "Dimming Has Been Selected but Average Lamp Power ..."
      {"General Junction Data: a Murv's peak lamp current above 30A", kGeneralScreen,
       [] { General().SetPeakCurrent(31); }, 42482,
       [] {
         return FormatText(LoadText(42482), {30});
       }},  // "Peak Lamp Current is set beyond the maximum of %dA ..."
      {"General Junction Data: a Pelko LED's peak lamp current above 10A", kGeneralScreen,
       [] {
         Model("Pelko LED", "47514 ISS 8", "KTD P");
         General().SetPeakCurrent(11);
       },
       42482, [] { return FormatText(LoadText(42482), {10}); }, "PelicanCrossing.QSD"},
      {"General Junction Data: an ELV rack's average lamp power above 960W undimmed", kGeneralScreen,
       [] {
         Model("Vimbo ELV", "KX513 ISS 12");
         General().SetKitType(1);
         General().SetKitTypeOptions(0);
         General().SetLampPower(961);
       },
       42483, [] { return FormatText(LoadText(42483), {960}); }},
      {"General Junction Data: a Murv's average lamp power above 7200W undimmed", kGeneralScreen,
       [] { General().SetLampPower(7201); }, 42483,
       [] {
         return FormatText(LoadText(42483), {7200});
       }},  // "Average Lamp Power is set beyond the maximum of %dW ..."
      {"General Junction Data: a low inrush transformer with a peak lamp current above 20A", kGeneralScreen,
       [] {
         Model("Vimbo ELV", "KX513 ISS 12");
         General().SetKitType(0);
         General().SetKitTypeOptions(0);
         General().SetLowInrushTransformer(1);
         General().SetPeakCurrent(21);
       },
       42041, [] { return LoadText(42041); }},  // "The use of a Low Inrush Transformer is not applicable ..."
      {"General Junction Data: no firmware", kGeneralScreen, [] { General().SetConType(QString()); }, 41961,
       [] { return LoadText(41961); }},  // "No Firmware Type and Issue has been selected, please select one."
      {"General Junction Data: a firmware type of four digits", kGeneralScreen,
       [] { General().SetConType(QStringLiteral("KX5120 ISS 25")); }, 40232,
       [] {
         return FormatText(LoadText(40232), {LoadText(40555)});
       }},  // "The Firmware Type has an error. ..."
      {"General Junction Data: firmware issue 0", kGeneralScreen,
       [] { General().SetConType(QStringLiteral("KX512 ISS 0")); }, 40233,
       [] {
         return FormatText(LoadText(40233), {LoadText(40554)});
       }},  // "The Firmware Issue appears to have an error. ..."
      {"General Junction Data: a Murv with KX513 firmware", kGeneralScreen,
       [] { General().SetConType(QStringLiteral("KX513 ISS 12")); }, 40238,
       [] { return LoadText(40238); }},  // "The firmware and hardware type chosen cannot be used together"
      {"General Junction Data: a Rask kitted with neither P nor SE", kGeneralScreen,
       [] { Model("Rask", "KX512 ISS 19", "KTD"); }, 40652,
       [] { return LoadText(40652); }},  // "The 'Controller Options - Other Options' for a type Rask ..."
      {"General Junction Data: a Murv not kitted", kGeneralScreen,
       [] { General().SetConOptions(QStringLiteral("SE")); }, 40653,
       [] { return LoadText(40653); }},  // "The Controller 'Other Options' string must contain the 'KTD' ..."
      {"General Junction Data: no hardware", kGeneralScreen, [] { General().SetConHardware(QString()); },
       40656,
       [] { return LoadText(40656); }},  // "The 'Controller Options - Hardware' field must contain ..."
      {"General Junction Data: a Rask KTD P with six phases", kGeneralScreen,
       [] { Model("Rask", "KX512 ISS 19", "KTD P"); }, 40660,
       [] { return FormatText(LoadText(40660), {4}); }},  // "There are too many phases configured ... to %d."
      {"General Junction Data: a Vimbo with no kit type option", kGeneralScreen,
       [] {
         Model("Vimbo", "KX513 ISS 12");
         General().SetKitTypeOptions(-1);
       },
       40674, [] { return LoadText(40674); }},  // "No 'Kit Type Options' have been selected."
      {"General Junction Data: a customer name holding a control character", kGeneralScreen,
       [] {
         LoadGeneralLines(
             QStringLiteral("Customer Name:Example\x01"
                            "County\n"));
       },
       92762, [] { return FormatText(LoadText(92762), {QStringLiteral("Customer Name")}); }},
      {"General Junction Data: a description holding a control character", kGeneralScreen,
       [] { LoadGeneralLines(QStringLiteral("Intersection Description:High Street\x02\n")); }, 92763,
       [] { return LoadText(92763); }},

      // ---- Modes and Facilities
      {"Modes and Facilities: the starting intergreen above its handset limits", kModesScreen,
       [] { CDPhaseCom::GetInstance()->SetStartingIG(13); }, 40033,
       [] {
         return FormatText(LoadText(40033), {4, 12});
       }},  // "Starting Intergreen Time is not within ..."
      {"Modes and Facilities: the starting intergreen below its handset limits", kModesScreen,
       [] { CDPhaseCom::GetInstance()->SetStartingIG(3); }, 40033,
       [] {
         return FormatText(LoadText(40033), {4, 12});
       }},
      {"Modes and Facilities: CLF at the level manual control holds", kModesScreen,
       [] {
         Site().SetCLFReqd(1);
         Site().SetCLFPriorityLevel(4);
       },
       40100,
       [] {
         return FormatText(LoadText(40100), {QString(), 4});
       }},  // "%s is not the first/only ..."
      {"Modes and Facilities: a non-UK pedestrian kit with last lamp monitoring its firmware lacks",
       kModesScreen,
       [] {
         General().SetConOptions(QStringLiteral("KTD P"));
         Site().SetExportConfigQuiet(1);
         Site().SetRLMReqd(0);
         Site().SetLastRedReqd(1);
       },
       42045, [] { return LoadText(42045); }},  // "Either Red Lamp Monitoring or Last Red monitoring ..."

      // ---- Lamp sequences
      {"Lamp Sequence: a Normal to ROW step time of 256", kLampSequenceScreen,
       [] { NonUkSequence(0).SetNormTROWAction(0, QStringLiteral("256")); }, 40047,
       [] {
         return FormatText(LoadText(40047), {0, 1});
       }},  // "Lamp Sequence %d: Invalid time ... step %d."
      {"Lamp Sequence: a title holding a control character", kLampSequenceScreen,
       [] {
         CDLampSequence& first = NonUkSequence(0);
         const QString text = SectionRoundTrip::Save(first);
         QString body = text.section(u'\n', 1);
         body.replace(QStringLiteral("SequenceTitle:UK Traffic"),
                      QStringLiteral("SequenceTitle:UK\x01Traffic"));
         EXPECT_EQ(SectionRoundTrip::Load(first, body), 0);
       },
       92160, [] { return FormatText(LoadText(92160), {0}); }},

      // ---- Handset ranges
      {"Phase Times Handset Ranges: a minimum green low limit above the high one", kPhaseHandsetRangesScreen,
       [] {
         CDPhases::GetPhase(0)->SetMinLimitMinGrn(10);
         CDPhases::GetPhase(0)->SetMaxLimitMinGrn(9);
       },
       40012,
       [] { return FormatText(LoadText(40012), {QStringLiteral("A")}); }},  // "... greater than Maximum ..."
      {"Intergreen Handset Limits: a HIGH limit of 200", kIntergreenLimitsScreen,
       [] { CDInterGreenRanges::GetPointer()->SetMaxLimit(200); }, 40091,
       [] { return LoadText(40091).trimmed(); }},  // "HIGH limit out of range (valid limit is 0-199)"

      // ---- Prohibited, alternative and ignored moves
      {"Prohibited/Alternative Moves: a move from 0 to 1 through stage 0", kProAltIgnoreScreen,
       [] { CDProAltIgnore::GetSet(0)->SetAt(0, 1, 0); }, 40212,
       [] {
         return FormatText(LoadText(40212), {0, 1, 0});
       }},  // "... must not be same as \"From stage\""
      {"Prohibited/Alternative Moves: a move from 0 to 1 through stage 1", kProAltIgnoreScreen,
       [] { CDProAltIgnore::GetSet(0)->SetAt(0, 1, 1); }, 40213,
       [] {
         return FormatText(LoadText(40213), {0, 1, 1});
       }},  // "... must not be same as \"To Stage\""
  };
}

std::vector<RefusalNotGivenWhenLeft> GeneralRefusalsNotGivenWhenLeft() {
  constexpr const char* kBlankNumber =
      "given only for a box left blank: the file holds a number for the field, and a blank value line "
      "is named by the load as an unread line, the field keeping its start value";
  return {
      {"general/GeneralJunctionData.cpp", 40227, kBlankNumber},
      {"general/GeneralJunctionData.cpp", 40228, kBlankNumber},
      {"general/GeneralJunctionData.cpp", 40229, kBlankNumber},
      {"general/GeneralJunctionData.cpp", 40230, kBlankNumber},
      {"general/GeneralJunctionData.cpp", 40231, kBlankNumber},
      {"general/GeneralJunctionData.cpp", 92761,
       "each number the screen bounds fills its field's word or byte, whose whole range the screen allows; "
       "the load reads a value only when it fits the field and names a larger one as an unread line"},
      {"general/PagedTextFrm.cpp", 92601,
       "the load ends a section at any line holding **EOO, so no loaded page holds it; the screen gives it "
       "for text typed, pasted or imported into a page"},
      {"structure/PhaseTimesHandsetRanges.cpp", 40010,
       "the minimum green limits are bytes whose whole range is allowed; the load reads a limit only when it "
       "fits a byte and names a larger one as an unread line, so only a blank or a typed number gives it"},
      {"structure/PhaseTimesHandsetRanges.cpp", 40011,
       "the minimum green limits are bytes whose whole range is allowed; the load reads a limit only when it "
       "fits a byte and names a larger one as an unread line, so only a blank or a typed number gives it"},
      {"structure/ReserveState.cpp", 42374,
       "the two timeouts are bytes: the load reads a timeout only when it fits a byte and names a larger one "
       "as an unread line, so only a blank or a typed number gives it"},
  };
}
