#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/Lmu.h"
#include "facilities/MOVAData.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/UTCSignals.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// Every value kept per phase, stage or stream, and every value that names a
// phase or a stage, stays with its phase, stage or stream when others are
// inserted and deleted (real and dummy phases alike); a value whose phase or
// stage is deleted goes to its none and its screen asks for a visit.
// Failures show the texts compared.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// What a field's entries belong to: a fixed set (units, rows), every phase,
// the real phases only, every stage or every stream.
enum class Slots { Fixed, Phases, RealPhases, Stages, Streams };
// What a field's values are: plain settings, or the number of a phase or stage.
enum class Values { Plain, Phase, Stage };

struct Field {
  const char* name;
  Slots owners;
  int fixedSlots;  // for Slots::Fixed
  Values values;
  // Stores a value at a slot: a plain field a value made from number,
  // another the phase or stage number.
  std::function<void(int slot, int number)> set;
  // The value at a slot, as text; a phase or stage number as its number, none as "none".
  std::function<QString(int slot)> get;
  // A new phase, stage or stream's plain value.
  QString fill;
  // The screen (form type) of a value that can go to none; 0 when there is none.
  std::uint16_t screen;
  // For a field kept in one row of a matrix or by one stage or stream:
  // whether that row's phase, stage or stream is still there.
  std::function<bool()> anchored = {};
};

QString Number(int value) { return QString::number(value); }
QString ItemOrNone(int value, int none = 255) {
  return value == none ? QStringLiteral("none") : Number(value);
}
auto Byte = [](int value) { return static_cast<std::uint8_t>(value); };

CDPhase* Phase(int p) { return CDPhases::GetPhase(p); }
CDStage* Stage(int s) { return CDStages::GetStage(s); }
CDStream* Stream(int t) { return CDStreams::GetStream(t); }
CDManualMode& Manual() { return *CDManualMode::GetInstance(); }

// The index now of the phase, stage or stream made at index first (each
// carries a mark of its own, see MakeConfiguration); -1 when it is gone.
int Now(Slots kind, int first) {
  switch (kind) {
    case Slots::Fixed: return first;
    case Slots::Phases:
    case Slots::RealPhases:
      for (int p = 0; p < CDPhases::NumPhases(); ++p)
        if (Phase(p)->GetTypeDesc() == QStringLiteral("phase %1").arg(first)) return p;
      return -1;
    case Slots::Stages:
      for (int s = 0; s < CDStages::NumStages(); ++s)
        if (Stage(s)->GetWindowTime() == first + 1) return s;
      return -1;
    case Slots::Streams:
      for (int t = 0; t < CDStreams::NumStreams(); ++t)
        if (*Stream(t)->GetPVIONames() == QStringLiteral("stream %1").arg(first)) return t;
      return -1;
  }
  return -1;
}
// The second stage and the last stream as made: the anchors of the
// fields kept in one row.
int AnchorStage() { return Now(Slots::Stages, 1); }
int AnchorStream() { return Now(Slots::Streams, 2); }
std::function<bool()> AnchoredBy(Slots kind) {
  return [kind] { return Now(kind, kind == Slots::Streams ? 2 : 1) >= 0; };
}

// A cell of a matrix in the row (or column) of the anchor of its kind: the
// second phase or stage as made, or the first unit.
template <class Matrix>
Field MatrixRow(const char* name, Slots owners, Matrix* (*matrix)(), bool phaseInColumn, int fill,
                Slots anchor = Slots::Phases) {
  const auto at = [anchor] { return anchor == Slots::Fixed ? 0 : Now(anchor, 1); };
  return {name,
          owners,
          0,
          Values::Plain,
          [matrix, phaseInColumn, at](int slot, int n) {
            phaseInColumn ? matrix()->SetAt(at(), slot, Byte(n % 200 + 1))
                          : matrix()->SetAt(slot, at(), Byte(n % 200 + 1));
          },
          [matrix, phaseInColumn, at](int slot) {
            return Number(phaseInColumn ? matrix()->GetAt(at(), slot) : matrix()->GetAt(slot, at()));
          },
          Number(fill),
          0,
          AnchoredBy(anchor)};
}

// The setting of the on-board lamp monitoring sensor of a phase: off
// extra-low-voltage hardware on-board sensor n watches the n-th phase.
Field LmuSensorRow(const char* name, ByteArray CDLmu::*sensors, int fill) {
  return {name,
          Slots::Phases,
          0,
          Values::Plain,
          [sensors](int p, int n) { (CDLmu::GetPointer()->*sensors)[p] = Byte(n + 100); },
          [sensors](int p) { return Number((CDLmu::GetPointer()->*sensors)[p]); },
          Number(fill),
          0};
}

// The usage kind of the crossing signals on their I/O lines.
constexpr int kCrossingKind = 12;

// Whether the I/O line named name holds number in its crossing usage, and
// nothing else there.
QString CrossingUsage(const QString& name, int number) {
  const CDInOut* line = name.isEmpty() ? nullptr : CDInputsOutputs::GetPointer()->FindIOLine(name);
  if (!line) return QStringLiteral("no line");
  const std::uint32_t mask = line->GetUsedPhase();
  return mask == std::uint32_t(1) << number ? QStringLiteral("its number")
                                            : QStringLiteral("mask %1").arg(mask, 0, 2);
}

template <class T>
T* Pointer() {
  return T::GetPointer();
}

std::vector<Field> Fields() {
  return {
      // ---- kept per phase
      {"CDStage Phases In Stage", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { Stage(AnchorStage())->SetPhase(Byte(p), Byte(n % 2)); },
       [](int p) { return Number(Stage(AnchorStage())->GetPhase(Byte(p))); }, QStringLiteral("0"), 0,
       AnchoredBy(Slots::Stages)},
      {"CDStage Fixed Phases", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { Stage(AnchorStage())->SetFixedPhase(Byte(p), Byte((n + 1) % 2)); },
       [](int p) { return Number(Stage(AnchorStage())->GetFixedPhase(Byte(p))); }, QStringLiteral("0"), 0,
       AnchoredBy(Slots::Stages)},
      MatrixRow("CDInterGreens row", Slots::Phases, &Pointer<CDInterGreens>, true, 255),
      MatrixRow("CDInterGreens column", Slots::Phases, &Pointer<CDInterGreens>, false, 255),
      MatrixRow("CDInterGreenRanges row", Slots::Phases, &Pointer<CDInterGreenRanges>, true, 0),
      MatrixRow("CDOppConPhases column", Slots::Phases, &Pointer<CDOppConPhases>, false, 0),
      MatrixRow("CDRLF1PhaseDelays row", Slots::Phases, &Pointer<CDRLF1PhaseDelays>, true, 0),
      MatrixRow("CDRLF2PhaseInhibits row", Slots::Phases, &Pointer<CDRLF2PhaseInhibits>, true, 0),
      MatrixRow("CDSdeSaAffectedPhaseDelays row", Slots::Phases, &Pointer<CDSdeSaAffectedPhaseDelays>, true,
                1),
      MatrixRow("CDIndependIntrgrns column", Slots::Phases, &Pointer<CDIndependIntrgrns>, false, 0),
      MatrixRow("CDDemToCon stage row", Slots::Phases, &Pointer<CDDemToCon>, true, 0, Slots::Stages),
      MatrixRow("CDAllowedEnforcedDemands unit 0", Slots::Phases, &Pointer<CDAllowedEnforcedDemands>, true, 0,
                Slots::Fixed),
      {"CDPriorityTimeSets set 0 unit 0", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDPriorityTimeSets::GetSet(0)->SetAt(0, p, Byte(n + 1)); },
       [](int p) { return Number(CDPriorityTimeSets::GetSet(0)->GetAt(0, p)); }, QStringLiteral("0"), 0},
      {"CDPriorityTimeSets set 3 unit 7", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDPriorityTimeSets::GetSet(3)->SetAt(7, p, Byte(n + 50)); },
       [](int p) { return Number(CDPriorityTimeSets::GetSet(3)->GetAt(7, p)); }, QStringLiteral("0"), 0},
      {"CDLRTTimeSet set 7 unit 15", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDLRTTimeSet::GetAt(7)->SetAt(15, p, Byte(n + 50)); },
       [](int p) { return Number(CDLRTTimeSet::GetAt(7)->GetAt(15, p)); }, QStringLiteral("0"), 0},
      {"CDLRTTimeSet set 0 unit 0", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDLRTTimeSet::GetAt(0)->SetAt(0, p, Byte(n + 1)); },
       [](int p) { return Number(CDLRTTimeSet::GetAt(0)->GetAt(0, p)); }, QStringLiteral("0"), 0},
      MatrixRow("CDLRTData phase group 1", Slots::RealPhases, &Pointer<CDLRTData>, true, 0, Slots::Fixed),
      {"CDSdeSa Extra Intergreen Times", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDSdeSa::GetPointer()->m_extraIntergreenTimes[p] = Byte(n + 1); },
       [](int p) { return Number(CDSdeSa::GetPointer()->m_extraIntergreenTimes[p]); }, QStringLiteral("0"),
       0},
      {"CDSdeSa Should Non SDE use ext", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDSdeSa::GetPointer()->m_shouldNonSdeUseExt[p] = Byte(n + 1); },
       [](int p) { return Number(CDSdeSa::GetPointer()->m_shouldNonSdeUseExt[p]); }, QStringLiteral("0"), 0},
      {"CDSdeSa Associated Phases Masks (assessor 0)", Slots::Phases, 0, Values::Plain,
       [](int p, int n) {
         std::uint32_t& mask = CDSdeSa::GetPointer()->m_associatedPhasesMasks[0];
         mask = n % 2 ? mask | (1u << p) : mask & ~(1u << p);
       },
       [](int p) { return Number((CDSdeSa::GetPointer()->m_associatedPhasesMasks[0] >> p) & 1); },
       QStringLiteral("0"), 0},
      {"CDInOut phase mask (line 40)", Slots::Phases, 0, Values::Plain,
       [](int p, int n) {
         if (n % 2) CDInputsOutputs::GetPointer()->GetIOLine(40)->SetUsage(1, Byte(p));
       },
       [](int p) { return Number((CDInputsOutputs::GetPointer()->GetIOLine(40)->GetUsedPhase() >> p) & 1); },
       QStringLiteral("0"), 0},
      {"CDInOut extension phase mask (line 41)", Slots::Phases, 0, Values::Plain,
       [](int p, int n) {
         if (n % 2) CDInputsOutputs::GetPointer()->GetIOLine(41)->SetUsage(11, Byte(p));
       },
       [](int p) {
         return Number((CDInputsOutputs::GetPointer()->GetIOLine(41)->GetUsedPhaseExt() >> p) & 1);
       },
       QStringLiteral("0"), 0},
      {"CDFixedTime FTmax Dem Phase", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDFixedTime::GetPointer()->m_ftMaxDemPhase[p] = Byte(n % 2); },
       [](int p) { return Number(CDFixedTime::GetPointer()->m_ftMaxDemPhase[p]); }, QStringLiteral("0"), 0},
      {"CDFixedTime FTmax Ext Phase", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDFixedTime::GetPointer()->m_ftMaxExtPhase[p] = Byte((n + 1) % 2); },
       [](int p) { return Number(CDFixedTime::GetPointer()->m_ftMaxExtPhase[p]); }, QStringLiteral("0"), 0},
      {"CDExtendAllRed IG To Phases (row 0)", Slots::Phases, 0, Values::Plain,
       [](int p, int n) {
         std::uint32_t& mask = CDExtendAllRed::GetPointer()->m_igToPhases[0];
         mask = n % 2 ? mask | (1u << p) : mask & ~(1u << p);
       },
       [](int p) { return Number((CDExtendAllRed::GetPointer()->m_igToPhases[0] >> p) & 1); },
       QStringLiteral("0"), 0},
      {"CDLmu Solvik CLS", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { CDLmu::GetPointer()->SetSolvikCLS(p, Byte(n + 1)); },
       [](int p) { return Number(CDLmu::GetPointer()->GetSolvikCLS(p)); }, QStringLiteral("0"), 0},
      LmuSensorRow("CDLmu Thresholds", &CDLmu::m_pThresholds, 40),
      LmuSensorRow("CDLmu Load Types", &CDLmu::m_pLoadTypes, 255),
      LmuSensorRow("CDLmu RLM Enable", &CDLmu::m_pRlmEnable, 0),
      LmuSensorRow("CDLmu Type", &CDLmu::m_pLMUType, 254),
      LmuSensorRow("CDLmu CLS Signals", &CDLmu::m_pCLSSignals, 255),
      LmuSensorRow("CDLmu Last Red Watts", &CDLmu::m_pLastRedWatts, 255),
      LmuSensorRow("CDLmu Last Red LF Disable", &CDLmu::m_pLastRedOnly, 0),
      LmuSensorRow("CDLmu CLSWaits", &CDLmu::m_pCLSWaits, 0),
      LmuSensorRow("CDLmu LLF Types", &CDLmu::m_pLLFTypes, 255),
      {"CDManualMode Phase Appearance", Slots::Phases, 0, Values::Plain,
       [](int p, int n) { Manual().m_phaseAppearance[p] = Byte(n % 3); },
       [](int p) { return Number(Manual().m_phaseAppearance[p]); }, Number(CDManualMode::kAlwaysShown), 0},

      // ---- kept per stage
      {"CDStream Stage In (the last stream as made)", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { Stream(AnchorStream())->SetStage(Byte(s), Byte(n + 1)); },
       [](int s) { return Number(Stream(AnchorStream())->GetStage(Byte(s))); }, QStringLiteral("0"), 0,
       AnchoredBy(Slots::Streams)},
      MatrixRow("CDStgToStgMoves column", Slots::Stages, &Pointer<CDStgToStgMoves>, false, 0, Slots::Stages),
      MatrixRow("CDDemToCon phase column", Slots::Stages, &Pointer<CDDemToCon>, false, 0),
      {"CDProAltIgnore set 0 column", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDProAltIgnore::GetSet(0)->SetAt(s, AnchorStage(), Byte(200 + n % 2)); },
       [](int s) { return Number(CDProAltIgnore::GetSet(0)->GetAt(s, AnchorStage())); },
       QStringLiteral("255"), 0, AnchoredBy(Slots::Stages)},
      {"CDProAltIgnore set 3 column", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDProAltIgnore::GetSet(3)->SetAt(s, AnchorStage(), Byte(200 + (n + 1) % 2)); },
       [](int s) { return Number(CDProAltIgnore::GetSet(3)->GetAt(s, AnchorStage())); },
       QStringLiteral("255"), 0, AnchoredBy(Slots::Stages)},
      {"CDFixedTime Time", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDFixedTime::GetPointer()->m_time[s] = Byte(n + 1); },
       [](int s) { return Number(CDFixedTime::GetPointer()->m_time[s]); }, QStringLiteral("0"), 0},
      {"CDMOVAData F Bits", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDMOVAData::GetPointer()->SetFBit(s, QStringLiteral("F%1").arg(n)); },
       [](int s) { return CDMOVAData::GetPointer()->GetFBit(s); }, QString(), 0},
      {"CDMOVAData G Bits", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDMOVAData::GetPointer()->SetGBit(s, QStringLiteral("G%1").arg(n)); },
       [](int s) { return CDMOVAData::GetPointer()->GetGBit(s); }, QString(), 0},
      {"CDUTCSignals F Bits", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDUTCSignals::GetPointer()->SetFBitName(s, QStringLiteral("UF%1").arg(n)); },
       [](int s) { return CDUTCSignals::GetPointer()->GetFBitName(s); }, QString(), 0},
      {"CDUTCSignals G Bits", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDUTCSignals::GetPointer()->SetGBitName(s, QStringLiteral("UG%1").arg(n)); },
       [](int s) { return CDUTCSignals::GetPointer()->GetGBit(s); }, QString(), 0},
      {"CDUTCSignals SD Bits", Slots::Stages, 0, Values::Plain,
       [](int s, int n) { CDUTCSignals::GetPointer()->SetSDBitName(s, QStringLiteral("SD%1").arg(n)); },
       [](int s) { return CDUTCSignals::GetPointer()->GetSDBit(s); }, QString(), 0},

      // ---- kept per stream
      {"CDRlm RLF2 Blackout", Slots::Streams, 0, Values::Plain,
       [](int t, int n) { CDRlm::GetPointer()->m_rlf2Blackout[t] = Byte(n + 1); },
       [](int t) { return Number(CDRlm::GetPointer()->m_rlf2Blackout[t]); }, QStringLiteral("0"), 0},
      {"CDExtendAllRed ARExtIntTimes", Slots::Streams, 0, Values::Plain,
       [](int t, int n) { CDExtendAllRed::GetPointer()->m_extInts[t] = Byte(n + 1); },
       [](int t) { return Number(CDExtendAllRed::GetPointer()->m_extInts[t]); }, QStringLiteral("0"), 0},
      {"CDExtendAllRed ARExtDecTimes", Slots::Streams, 0, Values::Plain,
       [](int t, int n) { CDExtendAllRed::GetPointer()->m_extDecs[t] = Byte(n % 10); },
       [](int t) { return Number(CDExtendAllRed::GetPointer()->m_extDecs[t]); }, QStringLiteral("0"), 0},
      {"CDExtendAllRed AR Max Time", Slots::Streams, 0, Values::Plain,
       [](int t, int n) { CDExtendAllRed::GetPointer()->m_arMaxTime[t] = Byte(n + 20); },
       [](int t) { return Number(CDExtendAllRed::GetPointer()->m_arMaxTime[t]); }, QStringLiteral("0"), 0},

      // The PV1 link input of a stand-alone pedestrian stream holds its
      // stream's number in the crossing usage of its I/O line.
      {"CDInOut PV1 link input", Slots::Streams, 0, Values::Plain,
       [](int t, int n) {
         const QString name = QStringLiteral("PVL%1").arg(n);
         Stream(t)->SetPV1IONames(name);
         CDInputsOutputs::GetPointer()->ChangeIOName(QString(), name, kCrossingKind, t, 'I', false, false);
       },
       [](int t) { return CrossingUsage(*Stream(t)->GetPV1IONames(), t); }, QStringLiteral("no line"), 0},
      // The kerbside mat test output holds the stream count there.
      {"CDInOut kerbside mat test output", Slots::Fixed, 1, Values::Plain,
       [](int, int) {
         CDSiteData::GetInstance()->SetKerbsideMatTestOutput(QStringLiteral("#KMAT"));
         CDInputsOutputs::GetPointer()->ChangeIOName(QString(), QStringLiteral("KMAT"), kCrossingKind,
                                                     CDStreams::NumStreams(), 'O', false, false);
       },
       [](int) { return CrossingUsage(QStringLiteral("KMAT"), CDStreams::NumStreams()); }, QString(), 0},

      // ---- a phase named
      {"CDPhase AssociatedPhase", Slots::Phases, 0, Values::Phase,
       [](int p, int phase) { Phase(p)->SetAssociatedPhase(Byte(phase), 1); },
       [](int p) { return ItemOrNone(Phase(p)->GetAssociatedPhase()); }, QStringLiteral("none"), 14},
      {"CDPhase RevertiveDemand", Slots::Phases, 0, Values::Phase,
       [](int p, int phase) { Phase(p)->SetRevDem(Byte(phase)); },
       [](int p) { return ItemOrNone(Phase(p)->GetRevDem()); }, QStringLiteral("none"), 26},
      {"CDStream PhaseArterialReversion", Slots::Streams, 0, Values::Phase,
       [](int t, int phase) { Stream(t)->SetPhaseArtRev(Byte(phase), 1); },
       [](int t) {
         const ByteArray& phases = Stream(t)->GetPhaseArtRevs();
         const auto set = std::find(phases.begin(), phases.end(), 1);
         return set == phases.end() ? QStringLiteral("none") : Number(int(set - phases.begin()));
       },
       QStringLiteral("none"), 24},
      {"CDPhaseDelays Delay Phase", Slots::Fixed, 12, Values::Phase,
       [](int row, int phase) { CDPhaseDelays::GetPointer()->SetDelayPhase(Byte(row), Byte(phase)); },
       [](int row) { return ItemOrNone(CDPhaseDelays::GetPointer()->GetDelayPhase(Byte(row))); }, QString(),
       28},
      {"CDPriorityEmergency unit phase", Slots::Fixed, 8, Values::Phase,
       [](int unit, int phase) { CDPriorityEmergency::GetPointer()->SetUnitPhase(unit, Byte(phase)); },
       [](int unit) { return ItemOrNone(CDPriorityEmergency::GetPointer()->GetUnitPhase(unit)); }, QString(),
       33},
      {"CDCallCancel Demanded Phase", Slots::Fixed, 8, Values::Phase,
       [](int unit, int phase) {
         CDCallCancel::GetPointer()->SetDemandedPhase(Byte(unit), CDPhases::PhaseName(Byte(phase)));
       },
       [](int unit) {
         const QString name = CDCallCancel::GetPointer()->GetDemandedPhase(Byte(unit));
         return name.isEmpty() ? QStringLiteral("none") : Number(CDPhases::PhaseFromName(name));
       },
       QString(), 54},
      {"CDLRTData LRT Phases", Slots::Fixed, 12, Values::Phase,
       [](int unit, int phase) { CDLRTData::GetPointer()->SetLRTPhase(unit, Byte(phase)); },
       [](int unit) { return ItemOrNone(CDLRTData::GetPointer()->GetLRTPhase(Byte(unit))); }, QString(), 76},
      {"CDLRTStep Prepare Influence Phases (step 0)", Slots::Fixed, 12, Values::Phase,
       [](int unit, int phase) { CDLRTStep::GetAt(0)->m_prepareInfluencePhases[unit] = Byte(phase); },
       [](int unit) { return ItemOrNone(CDLRTStep::GetAt(0)->m_prepareInfluencePhases[unit]); }, QString(),
       79},
      {"CDLRTStep Advance Influence Phases (step 1)", Slots::Fixed, 12, Values::Phase,
       [](int unit, int phase) { CDLRTStep::GetAt(1)->m_advanceInfluencePhases[unit] = Byte(phase); },
       [](int unit) { return ItemOrNone(CDLRTStep::GetAt(1)->m_advanceInfluencePhases[unit]); }, QString(),
       80},
      {"CDLmu Drive", Slots::Fixed, 12, Values::Phase,
       [](int sensor, int phase) { CDLmu::GetPointer()->SetDrive(sensor, Byte(phase * 4 + 1 + sensor % 4)); },
       [](int sensor) {
         const int drive = CDLmu::GetPointer()->GetDrive(sensor);
         if (drive == 0) return QStringLiteral("none");
         // The part of the drive that is not the phase stays.
         return (drive - 1) % 4 == sensor % 4 ? Number((drive - 1) / 4) : QStringLiteral("other drive");
       },
       QString(), 11},
      {"CDExtendAllRed IG From Phases", Slots::Fixed, 12, Values::Phase,
       [](int row, int phase) { CDExtendAllRed::GetPointer()->m_igFromPhases[row] = std::uint32_t(phase); },
       [](int row) { return ItemOrNone(int(CDExtendAllRed::GetPointer()->m_igFromPhases[row])); }, QString(),
       32},

      // ---- a stage named
      {"CDPhaseDelays From Stage", Slots::Fixed, 12, Values::Stage,
       [](int row, int stage) { CDPhaseDelays::GetPointer()->SetFromStage(Byte(row + 20), Byte(stage)); },
       [](int row) { return ItemOrNone(CDPhaseDelays::GetPointer()->GetFromStage(Byte(row + 20))); },
       QString(), 28},
      {"CDPhaseDelays To Stage", Slots::Fixed, 12, Values::Stage,
       [](int row, int stage) { CDPhaseDelays::GetPointer()->SetToStage(Byte(row + 20), Byte(stage)); },
       [](int row) { return ItemOrNone(CDPhaseDelays::GetPointer()->GetToStage(Byte(row + 20))); }, QString(),
       28},
      {"CDHurryCall Stage", Slots::Fixed, 8, Values::Stage,
       [](int unit, int stage) { CDHurryCall::GetPointer()->m_stage[unit] = Byte(stage); },
       [](int unit) { return ItemOrNone(CDHurryCall::GetPointer()->m_stage[unit]); }, QString(), 42},
      {"CDClfInfluenceSets Stages (set 1)", Slots::Fixed, 12, Values::Stage,
       [](int group, int stage) { CDClfInfluenceSets::GetPointer()->m_stages[32 + group] = Byte(stage); },
       [](int group) { return ItemOrNone(CDClfInfluenceSets::GetPointer()->m_stages[32 + group]); },
       QString(), 9},
      {"CDFixedTime Next Stage", Slots::Stages, 0, Values::Stage,
       [](int s, int stage) { CDFixedTime::GetPointer()->m_nextStage[s] = Byte(stage); },
       [](int s) { return ItemOrNone(CDFixedTime::GetPointer()->m_nextStage[s]); }, QStringLiteral("none"),
       31},
      {"CDStream All Red Stage", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { Stream(t)->SetAllRedStage(Byte(stage)); },
       [](int t) { return ItemOrNone(Stream(t)->GetAllRedStage()); }, QStringLiteral("none"), 24},
      {"CDStream Part Time Off Stage", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { Stream(t)->SetPartTimeOffStage(Byte(stage)); },
       [](int t) { return ItemOrNone(Stream(t)->GetPartTimeOffStage()); }, QStringLiteral("none"), 24},
      {"CDStream Start Up Stage", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { Stream(t)->SetStartUpStage(Byte(stage)); },
       [](int t) { return ItemOrNone(Stream(t)->GetStartUpStage()); }, QStringLiteral("none"), 24},
      {"CDFixedTimeSteps step 3", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { CDFixedTimeSteps::GetPointer()->SetAt(t, 3, Byte(stage)); },
       [](int t) { return ItemOrNone(CDFixedTimeSteps::GetPointer()->GetAt(t, 3)); }, QStringLiteral("none"),
       36},
      {"CDManStepOn step 5", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { CDManStepOn::GetPointer()->SetAt(t, 5, Byte(stage)); },
       [](int t) { return ItemOrNone(CDManStepOn::GetPointer()->GetAt(t, 5)); }, QStringLiteral("none"), 48},
      {"CDManualMode Button 0 Calls", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { (*Manual().GetButtonCalls(0))[t] = Byte(stage); },
       [](int t) { return ItemOrNone((*Manual().GetButtonCalls(0))[t]); }, QStringLiteral("none"), 52},
      {"CDManualMode Button 7 Calls", Slots::Streams, 0, Values::Stage,
       [](int t, int stage) { (*Manual().GetButtonCalls(7))[t] = Byte(stage); },
       [](int t) { return ItemOrNone((*Manual().GetButtonCalls(7))[t]); }, QStringLiteral("none"), 52},
  };
}

class StructureFollowingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    doc_.CloseSource();
    Ui().ClearRecord();
  }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }

  // Six real and two dummy phases, six stages in three streams, and every
  // object that holds values of them.
  void MakeConfiguration() {
    for (int p = 0; p < 6; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int p = 0; p < 2; ++p) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
    for (int s = 0; s < 6; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int t = 0; t < 3; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    ASSERT_FALSE(CDConfigGeneral::GetPointer()->IsAnyElv());
    CDRLF1PhaseDelays::GetInstance();
    CDRLF2PhaseInhibits::GetInstance();
    CDSdeSaAffectedPhaseDelays::GetInstance();
    CDSdeSa::GetInstance();
    CDRlm::GetInstance();
    CDStgToStgMoves::GetInstance();
    CDPriorityTimeSets::New();
    CDProAltIgnore::New();
    CDManStepOn::GetInstance();
    CDManualMode::GetInstance();
    CDLRTData::GetInstance();
    CDLRTTimeSet::New();
    CDLRTStep::New();
    CDAllowedEnforcedDemands::GetInstance();
    CDDemToCon::GetInstance();
    CDFixedTimeSteps::GetInstance();
    CDFixedTime::GetInstance();
    CDClfInfluenceSets::GetInstance();
    CDHurryCall::GetInstance();
    CDCallCancel::GetInstance();
    CDPhaseDelays::GetInstance();
    CDPriorityEmergency::GetInstance();
    CDExtendAllRed::GetInstance();
    CDIndependIntrgrns::GetInstance();
    CDLmu::GetInstance();
    CDMOVAData::GetInstance();
    CDUTCSignals::GetInstance();
    // Every phase, stage and stream carries a mark of its own, so that it is
    // known wherever it moves.
    for (int p = 0; p < CDPhases::NumPhases(); ++p) Phase(p)->SetTypeDesc(QStringLiteral("phase %1").arg(p));
    for (int s = 0; s < CDStages::NumStages(); ++s) Stage(s)->SetWindowTime(Byte(s + 1));
    for (int t = 0; t < CDStreams::NumStreams(); ++t)
      Stream(t)->SetPVIONames(QStringLiteral("stream %1").arg(t));
    // Every screen applies and has been visited.
    CDScreenNav* nav = CDScreenNav::GetInstance();
    std::uint32_t everything = 0xFFFFFFFFu;
    nav->UpdateAvailability(everything, 10);
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
  }

  // The mark of the item at an index: empty when there is none there.
  static QString Mark(Slots owners, int index) {
    switch (owners) {
      case Slots::Fixed: return Number(index);
      case Slots::Phases:
      case Slots::RealPhases: return index < CDPhases::NumPhases() ? Phase(index)->GetTypeDesc() : QString();
      case Slots::Stages:
        return index < CDStages::NumStages() ? Number(Stage(index)->GetWindowTime()) : QString();
      case Slots::Streams:
        return index < CDStreams::NumStreams() ? *Stream(index)->GetPVIONames() : QString();
    }
    return QString();
  }
  static int Count(const Field& field) {
    switch (field.owners) {
      case Slots::Fixed: return field.fixedSlots;
      case Slots::Phases: return CDPhases::NumPhases();
      case Slots::RealPhases: return CDPhases::NumRealPhases();
      case Slots::Stages: return CDStages::NumStages();
      case Slots::Streams: return CDStreams::NumStreams();
    }
    return 0;
  }
  static Slots ItemsOf(Values values) { return values == Values::Phase ? Slots::Phases : Slots::Stages; }
  static int ItemCount(Values values) {
    return values == Values::Phase ? CDPhases::NumPhases() : CDStages::NumStages();
  }

  // Per field, what each slot (by its mark) holds: a plain value, or the
  // mark of the phase or stage its value names.
  using Held = std::map<QString, QString>;
  // leaveNone: the last slot of a field that names a phase or stage keeps
  // its value when that is none.
  static Held Fill(const Field& field, bool leaveNone = false) {
    Held held;
    const int count = Count(field);
    for (int slot = 0; slot < count; ++slot) {
      if (leaveNone && slot == count - 1 && field.values != Values::Plain &&
          field.get(slot) == QStringLiteral("none")) {
        held[Mark(field.owners, slot)] = QStringLiteral("none");
      } else if (field.values == Values::Plain) {
        field.set(slot, slot + 1);
        held[Mark(field.owners, slot)] = field.get(slot);
      } else {
        // Every phase or stage is named by some slot; a slot of an item
        // names another one, the first of them one that is deleted.
        const int named = (slot + (field.owners == Slots::Fixed ? 0 : 2)) % ItemCount(field.values);
        field.set(slot, named);
        held[Mark(field.owners, slot)] = Mark(ItemsOf(field.values), named);
      }
    }
    return held;
  }
  // Expects every slot to hold what it held, or its none, or a new slot's fill.
  static void ExpectFollowed(const Field& field, const Held& held, const char* when) {
    if (field.anchored && !field.anchored()) return;
    const int count = Count(field);
    for (int slot = 0; slot < count; ++slot) {
      const auto before = held.find(Mark(field.owners, slot));
      QString expected = field.fill;
      if (before != held.end() && field.values == Values::Plain) {
        expected = before->second;
      } else if (before != held.end()) {
        expected = QStringLiteral("none");
        for (int item = 0; item < ItemCount(field.values); ++item)
          if (Mark(ItemsOf(field.values), item) == before->second) expected = Number(item);
      }
      EXPECT_EQ(field.get(slot), expected) << field.name << ", slot " << slot << ", " << when;
    }
  }
  // Whether a slot that is still there named an item that is gone.
  static bool LostAValue(const Field& field, const Held& held) {
    if (field.values == Values::Plain) return false;
    if (field.anchored && !field.anchored()) return false;
    for (int slot = 0; slot < Count(field); ++slot) {
      const auto before = held.find(Mark(field.owners, slot));
      if (before == held.end() || before->second == QStringLiteral("none")) continue;
      bool there = false;
      for (int item = 0; item < ItemCount(field.values); ++item)
        there = there || Mark(ItemsOf(field.values), item) == before->second;
      if (!there) return true;
    }
    return false;
  }

  // Saves the configuration under name and opens it again, which must say nothing.
  void SaveAndReopen(const QString& name) {
    const QString path = folder_.filePath(name);
    std::uint8_t crc = 0;
    doc_.CalculateCrc(&crc);
    ASSERT_EQ(doc_.SaveAs(path), 0);
    doc_.CloseSource();
    Ui().ClearRecord();
    ASSERT_EQ(doc_.Load(path), kLoadOk);
    EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages().front().text.toStdString();
  }

  QTemporaryDir folder_;
  CJyxDoc doc_;
};

// Deletes a middle real phase, inserts a real phase, appends one (which moves
// the dummy phases up), deletes and inserts a dummy phase, deletes a middle
// stage, inserts a stage, deletes a middle stream and inserts a stream;
// every value stays with its phase, stage or stream through the events and
// through the saved file.
TEST_F(StructureFollowingTest, EveryValueMovesWithItsPhaseStageOrStream) {
  MakeConfiguration();
  const std::vector<Field> fields = Fields();
  std::vector<Held> held;
  for (const Field& field : fields) held.push_back(Fill(field));

  ASSERT_TRUE(StructureChanger::DeletePhase(2));
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::DeletePhase(Byte(CDPhases::NumRealPhases())));
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(Byte(CDPhases::NumRealPhases())));
  ASSERT_TRUE(StructureChanger::DeleteStage(2));
  ASSERT_TRUE(StructureChanger::InsertStage(1));
  ASSERT_TRUE(StructureChanger::DeleteStream(1));
  ASSERT_TRUE(StructureChanger::InsertStream(0));
  for (std::size_t f = 0; f < fields.size(); ++f) ExpectFollowed(fields[f], held[f], "after the events");

  // A value gone to none asks for a visit of its screen, saying why.
  const CDScreenNav* nav = CDScreenNav::GetPointer();
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (fields[f].screen == 0) continue;
    EXPECT_TRUE(LostAValue(fields[f], held[f])) << fields[f].name;
    EXPECT_FALSE(nav->IsScreenVisited(fields[f].screen)) << fields[f].name;
    EXPECT_EQ(nav->GetNotVisitedReason(fields[f].screen), 90640) << fields[f].name;
  }

  ASSERT_NO_FATAL_FAILURE(SaveAndReopen(QStringLiteral("moved.QSD")));
  for (std::size_t f = 0; f < fields.size(); ++f) ExpectFollowed(fields[f], held[f], "after reopening");
}

// Each event on its own, at the ends of each group as well as inside it:
// every value stays with its phase, stage or stream, a value at its none
// stays none, and exactly the screens whose values were cleared ask for a
// visit, each with the reason.
TEST_F(StructureFollowingTest, EachEventAtTheEndsOfItsGroupMovesEveryValue) {
  const auto R = [] { return Byte(CDPhases::NumRealPhases()); };
  const auto N = [] { return Byte(CDPhases::NumPhases()); };
  const auto S = [] { return Byte(CDStages::NumStages()); };
  const auto T = [] { return Byte(CDStreams::NumStreams()); };
  const struct {
    const char* what;
    std::function<void()> before;  // a change of the configuration first
    std::function<bool()> event;
  } cases[] = {
      {"the first real phase deleted", {}, [] { return StructureChanger::DeletePhase(0); }},
      {"the last real phase deleted at its position",
       {},
       [&] { return StructureChanger::DeletePhase(Byte(R() - 1)); }},
      {"the last real phase deleted", {}, [] { return StructureChanger::DeleteLastRealPhase(); }},
      {"a real phase inserted first", {}, [] { return StructureChanger::InsertRealPhase(0); }},
      {"a real phase inserted before the last",
       {},
       [&] { return StructureChanger::InsertRealPhase(Byte(R() - 1)); }},
      {"a real phase appended", {}, [] { return StructureChanger::AppendRealPhase(); }},
      {"a dummy phase inserted first", {}, [&] { return StructureChanger::InsertDummyPhase(R()); }},
      {"the first dummy phase deleted", {}, [&] { return StructureChanger::DeletePhase(R()); }},
      {"the last dummy phase deleted at its position",
       {},
       [&] { return StructureChanger::DeletePhase(Byte(N() - 1)); }},
      {"the last dummy phase deleted", {}, [] { return StructureChanger::DeleteLastDummyPhase(); }},
      {"a dummy phase appended", {}, [] { return StructureChanger::AppendDummyPhase(); }},
      {"the first stage deleted", {}, [] { return StructureChanger::DeleteStage(0); }},
      {"the last stage deleted at its position",
       {},
       [&] { return StructureChanger::DeleteStage(Byte(S() - 1)); }},
      {"the last stage deleted", {}, [] { return StructureChanger::DeleteLastStage(); }},
      {"a stage inserted first", {}, [] { return StructureChanger::InsertStage(0); }},
      {"a stage inserted before the last", {}, [&] { return StructureChanger::InsertStage(Byte(S() - 1)); }},
      {"a stage appended", {}, [] { return StructureChanger::AppendStage(); }},
      {"the only stage of the first stream deleted",
       [] {
         for (int s = 0; s < CDStages::NumStages(); ++s) Stream(0)->SetStage(Byte(s), s == 3 ? 1 : 0);
       },
       [] { return StructureChanger::DeleteStage(3); }},
      {"the first stream deleted", {}, [] { return StructureChanger::DeleteStream(0); }},
      {"the last stream deleted at its position",
       {},
       [&] { return StructureChanger::DeleteStream(Byte(T() - 1)); }},
      {"the last stream deleted", {}, [] { return StructureChanger::DeleteLastStream(); }},
      {"a stream inserted first", {}, [] { return StructureChanger::InsertStream(0); }},
      {"a stream inserted before the last",
       {},
       [&] { return StructureChanger::InsertStream(Byte(T() - 1)); }},
      {"a stream appended", {}, [] { return StructureChanger::AppendStream(); }},
  };
  const std::vector<Field> fields = Fields();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.CloseSource();
    Ui().ClearRecord();
    MakeConfiguration();
    std::vector<Held> held;
    for (const Field& field : fields) held.push_back(Fill(field, true));
    if (c.before) c.before();
    ASSERT_TRUE(c.event());
    std::set<int> cleared;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      ExpectFollowed(fields[f], held[f], c.what);
      if (fields[f].screen != 0 && LostAValue(fields[f], held[f])) cleared.insert(fields[f].screen);
    }
    const CDScreenNav* nav = CDScreenNav::GetPointer();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
      const std::uint16_t screen = nav->GetEntry(i).screenId;
      EXPECT_EQ(!nav->IsScreenVisited(screen), cleared.count(screen) == 1) << "screen " << screen;
      if (cleared.count(screen) == 1) {
        EXPECT_EQ(nav->GetNotVisitedReason(screen), 90640) << "screen " << screen;
      }
    }

    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(QStringLiteral("event.QSD")));
    for (std::size_t f = 0; f < fields.size(); ++f) ExpectFollowed(fields[f], held[f], "reopened");
  }
}

// A lamp monitor drive names a phase and a colour in one byte, phases 0 to
// 31: a drive of a deleted phase, or one an insertion pushes past the last
// phase drive, is cleared and the lamp monitor's screen asks for a visit,
// though nothing else of the lamp monitor changed.
TEST_F(StructureFollowingTest, ALampMonitorDriveThatCannotFollowItsPhaseAsksForAVisit) {
  constexpr std::uint16_t kLmuSensorsScreen = 11;
  const struct {
    const char* what;
    int phases;  // real phases the configuration has
    int phase;   // the phase the drive names
    std::function<bool()> event;
  } cases[] = {
      {"its phase deleted", 6, 2, [] { return StructureChanger::DeletePhase(2); }},
      {"its phase pushed past the last drive", 31, 30, [] { return StructureChanger::InsertRealPhase(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.CloseSource();
    Ui().ClearRecord();
    MakeConfiguration();
    // Real phases only, so that the drive's phase is a real one.
    while (CDPhases::NumPhases() > CDPhases::NumRealPhases())
      ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
    while (CDPhases::NumRealPhases() < c.phases) ASSERT_TRUE(StructureChanger::InsertRealPhase(0));
    CDScreenNav* nav = CDScreenNav::GetPointer();
    nav->SetScreenVisited(kLmuSensorsScreen);
    constexpr int kLastColour = 3;
    CDLmu::GetPointer()->SetDrive(0, Byte(c.phase * 4 + kLastColour + 1));
    ASSERT_TRUE(c.event());
    EXPECT_EQ(CDLmu::GetPointer()->GetDrive(0), 0);
    EXPECT_FALSE(nav->IsScreenVisited(kLmuSensorsScreen));
    EXPECT_EQ(nav->GetNotVisitedReason(kLmuSensorsScreen), 90640);
  }
}

// A deleted stream's PV1 link input keeps no usage of the stream: its line
// holds no number that another stream, or the stream count of the mat test
// output, would read as its own.
TEST_F(StructureFollowingTest, TheDeletedStreamsLinkInputKeepsNoStreamNumber) {
  for (const int deleted : {0, 1, 2}) {
    SCOPED_TRACE(deleted);
    doc_.CloseSource();
    MakeConfiguration();
    CDInputsOutputs* io = CDInputsOutputs::GetPointer();
    for (int t = 0; t < 3; ++t) {
      const QString name = QStringLiteral("PVL%1").arg(t);
      Stream(t)->SetPV1IONames(name);
      ASSERT_EQ(io->ChangeIOName(QString(), name, kCrossingKind, t, 'I', false, false), 0);
    }
    ASSERT_TRUE(deleted == 2 ? StructureChanger::DeleteLastStream()
                             : StructureChanger::DeleteStream(Byte(deleted)));
    for (int t = 0; t < 3; ++t) {
      const CDInOut* line = io->FindIOLine(QStringLiteral("PVL%1").arg(t));
      ASSERT_NE(line, nullptr);
      const std::uint32_t expected = t == deleted ? 0 : std::uint32_t(1) << (t < deleted ? t : t - 1);
      EXPECT_EQ(line->GetUsedPhase(), expected) << "PVL" << t;
    }
  }
}

// A stream's arterial reversion (to a stage, or else to a phase) whose
// stage or phase is deleted is gone, and the stages in streams screen asks
// for a visit; one to another stage stays with its stage.
TEST_F(StructureFollowingTest, AnArterialReversionToADeletedStageOrPhaseAsksForAVisit) {
  constexpr std::uint16_t kStagesInStreamsScreen = 24;
  const struct {
    const char* what;
    bool toStage;
    int target;
    std::function<bool()> event;
    const char* after;  // the reversion's stage or phase after the event, or "none"
  } cases[] = {
      {"its stage deleted", true, 2, [] { return StructureChanger::DeleteStage(2); }, "none"},
      {"its stage deleted as the last", true, 5, [] { return StructureChanger::DeleteLastStage(); }, "none"},
      {"an earlier stage deleted", true, 4, [] { return StructureChanger::DeleteStage(2); }, "3"},
      {"its phase deleted", false, 3, [] { return StructureChanger::DeletePhase(3); }, "none"},
      {"its phase deleted as the last real one", false, 5,
       [] { return StructureChanger::DeleteLastRealPhase(); }, "none"},
      {"its dummy phase deleted as the last", false, 7,
       [] { return StructureChanger::DeleteLastDummyPhase(); }, "none"},
      {"an earlier phase deleted", false, 4, [] { return StructureChanger::DeletePhase(0); }, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.CloseSource();
    MakeConfiguration();
    c.toStage ? Stream(1)->SetStageArtRev(Byte(c.target), 1) : Stream(1)->SetPhaseArtRev(Byte(c.target), 1);
    ASSERT_TRUE(c.event());
    const int now = c.toStage ? Stream(1)->GetStageArtRev() : Stream(1)->GetPhaseArtRev();
    EXPECT_EQ(ItemOrNone(now), QString::fromLatin1(c.after));
    const CDScreenNav* nav = CDScreenNav::GetPointer();
    const bool cleared = QString::fromLatin1(c.after) == QStringLiteral("none");
    EXPECT_EQ(!nav->IsScreenVisited(kStagesInStreamsScreen), cleared);
    if (cleared) {
      EXPECT_EQ(nav->GetNotVisitedReason(kStagesInStreamsScreen), 90640);
    }
  }
}

// The reserve and limited-time settings of the junction are saved with the
// first stream: deleting that stream leaves them to the stream that is first
// now; only deleting the last stream of all sets them back to their defaults.
TEST_F(StructureFollowingTest, DeletingTheFirstStreamKeepsTheJunctionWideStreamSettings) {
  MakeConfiguration();
  CDStream::SetLimitedTimeModeTimeout(40);
  CDStream::SetReserveModeTimeout(50);
  ASSERT_TRUE(StructureChanger::DeleteStream(0));
  EXPECT_EQ(CDStream::GetLimitedTimeModeTimeout(), 40);
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 50);

  ASSERT_NO_FATAL_FAILURE(SaveAndReopen(QStringLiteral("streams.QSD")));
  EXPECT_EQ(CDStream::GetLimitedTimeModeTimeout(), 40);
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 50);

  while (CDStreams::NumStreams() > 0) ASSERT_TRUE(StructureChanger::DeleteLastStream());
  EXPECT_EQ(CDStream::GetLimitedTimeModeTimeout(), 0);
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 0);
}

}  // namespace
