// The values of a Pim site file whose screen range depends on other fields:
// the minimum green within its phase's handset limits (screen 110 gives
// both; the limits are a pair, checked as every pair before), the starting
// intergreen within its handset limits (screen 150, the limits on screen
// 201 after it), the demanded phase of a call/cancel unit (screen 460, its
// signal name in another record), an intergreen between phases that share
// a stage (screen 140, the stages' phases on screens 180 to 195). Their records are kept until the whole
// file is read and then checked against the ranges the data objects give,
// the same functions the screens and the translation ask.
#include <functional>
#include <initializer_list>

#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/CallCancel.h"
#include "facilities/HurryCall.h"
#include "foundation/StringTable.h"
#include "import/PimImport.h"

namespace {

// "%s to %s, the minimum green handset limits of phase %s"
constexpr int kMinGreenLimitsText = 93130;
// "%s to %s (or 0 for none), the starting intergreen handset limits"
constexpr int kStartingIGLimitsText = 93131;
// "Unable to import for Pim screen [%s]  item [%s]  data [%s]: call/cancel unit %s has no signal name to
// demand the phase with, so the value held was kept"
constexpr int kDemandWithoutSignal = 93132;
// "The minimum green of phase %s is %s, outside its handset limits %s to %s: correct it on the Phase
// Minimums, Maximums, Extensions, Ped Leaving Periods screen"
constexpr int kMinGreenStaysOutside = 93133;
// "The starting intergreen is %s, outside its handset limits %s to %s: correct it on the Facilities/Modes
// Enabled and Mode Priority Levels screen"
constexpr int kStartingIGStaysOutside = 93134;
// "Phase %s has termination type %s but no associated phase: give it one on the Phase Type and Conditions
// screen"
constexpr int kNoAssociatedPhase = 93135;
// "Hurry call unit %s has a call input but no stage: give it one on the Hurry Call screen"
constexpr int kCallWithoutStage = 93136;
// "Unable to import for Pim screen [%s]  item [%s]  data [%s]: phases %s and %s both run in stage %s, so
// no intergreen was stored"
constexpr int kIntergreenWithinStage = 93137;
// "Phase delay %s names phase %s, from stage %s and to stage %s: a phase delay names all three or none of
// them, so give it the rest on the Phase Delays screen, or clear it"
constexpr int kPartialPhaseDelay = 93138;
constexpr int kNoneText = 92974;  // "none"

// A phase or stage of a phase delay row as the line names it.
QString RowItem(std::uint8_t value, bool phase) {
  if (value == CDPhaseDelays::kNone) return LoadText(kNoneText);
  const QString name = phase ? CDPhases::PhaseName(value) : QString();
  return name.isEmpty() ? QString::number(value) : name;
}

// "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is outside %s, so the value kept is
// %s"
constexpr int kValueOutsideKept = 93164;
// "Unable to import for Pim screen [%s]  item [%s]  data [%s]: the value is not written as a plain number
// and reads as %s, which is outside %s, so the value kept is %s"
constexpr int kLeadingNumberOutsideKept = 93740;
// "Pim screen [%s]  item [%s]  data [%s]: the value is not written as a plain number and reads as 0, and a
// zero intergreen is not stored, so the intergreen kept is %s"
constexpr int kZeroIntergreenKept = 93742;

QString Number(long long value) { return QString::number(value); }

QString Text(int id, const FormatArgs& args) { return StringTable::Instance().Format(id, args); }

}  // namespace

void CPimImport::Defer(DeferredField field, int index, const QString& keyword, const QString& value) {
  m_bDeferredNow = true;
  m_deferred[{field, index}].push_back(DeferredRecord{m_strScreenText, keyword, value, m_strValueWritten});
}

void CPimImport::StoreDeferredIntergreens() {
  CDInterGreens* intergreens = CDInterGreens::GetPointer();
  if (!intergreens) return;

  for (const auto& [field, records] : m_deferred) {
    if (field.first != DeferredField::kIntergreen) continue;
    const int from = field.second / CDPhases::MaxPhases;
    const int to = field.second % CDPhases::MaxPhases;
    // A stage's fixed phases run in it too.
    const int shared = FirstStageSharedBy(from, to);
    std::vector<const DeferredRecord*> stored;
    for (const DeferredRecord& record : records) {
      const std::uint8_t seconds = ParseByte(record.value);
      if (seconds == 0) continue;  // a zero read from more than digits: told below
      // The record's own range was checked when it was read.
      if (shared < 0 || CDInterGreens::CellRange(true).Allows(seconds)) {
        intergreens->SetAt(from, to, seconds);
        stored.push_back(&record);
      } else {
        AddErrorWith(kIntergreenWithinStage,
                     {record.screenText, record.keyword, record.written, CDPhases::PhaseName(from),
                      CDPhases::PhaseName(to), Number(shared)});
      }
    }
    // The pair holds the last intergreen stored: one stored before it was replaced.
    for (std::size_t i = 0; i + 1 < stored.size(); ++i)
      AddErrorWith(kPimGivenAgain, {stored[i]->screenText, stored[i]->keyword, stored[i]->written,
                                    LoadText(kPimInTheFile), stored.back()->written});
    const int kept = intergreens->GetAt(from, to);
    for (const DeferredRecord& record : records)
      if (ParseByte(record.value) == 0)
        AddWarningWith(kZeroIntergreenKept,
                       {record.screenText, record.keyword, record.written,
                        kept == CDInterGreens::kIntergreenRange.none ? LoadText(kNoneText) : Number(kept)});
  }
}

void CPimImport::StoreDeferredValues() {
  StoreDeferredIntergreens();

  const auto deferred = [this](DeferredField field, int index) -> const std::vector<DeferredRecord>* {
    const auto found = m_deferred.find({field, index});
    return found == m_deferred.end() ? nullptr : &found->second;
  };
  // Each record of the field in file order, read in the range as the file
  // left it: the field stores the last one it takes; each refused one is
  // reported once, with the range and the value kept, and a number written
  // with more than digits that was taken is told what it was read as.
  const auto storeLast = [this](const std::vector<DeferredRecord>& records, const ValueRange& limits,
                                const std::function<void(const DeferredRecord&)>& store,
                                const std::function<QString()>& held, const QString& range) {
    const auto read = [this, &limits](const DeferredRecord& record) {
      // A blank or "-" is no number of these fields, whose own rows have no
      // "none": a starting intergreen's 0 is a number the limits let by.
      if (ImportRanges::SpellsNone(record.value))
        return ImportRanges::Checked{ImportRanges::Reading::kOutside, 0, true,
                                     ImportRanges::NumberForm::kBlank};
      return ImportRanges::Check(ImportRanges::Number(limits), record.value, JunctionBeingBuilt(),
                                 ImportRanges::Padding::kDots);
    };
    const auto takes = [](const ImportRanges::Checked& checked) {
      return checked.reading == ImportRanges::Reading::kValue ||
             checked.reading == ImportRanges::Reading::kNone;
    };
    const DeferredRecord* last = nullptr;
    for (const DeferredRecord& record : records)
      if (takes(read(record))) last = &record;
    if (last) store(*last);
    // The field holds the last record it takes: one taken before it was replaced.
    for (const DeferredRecord& record : records)
      if (&record != last && takes(read(record)))
        AddErrorWith(kPimGivenAgain, {record.screenText, record.keyword, record.written,
                                      LoadText(kPimInTheFile), last->written});
    const QString kept = held();
    for (const DeferredRecord& record : records) {
      const ImportRanges::Checked checked = read(record);
      const auto line = [&record](std::initializer_list<QString> more) {
        FormatArgs args{record.screenText, record.keyword, record.written};
        for (const QString& arg : more) args.push_back(arg);
        return args;
      };
      if (takes(checked)) {
        if (checked.form == ImportRanges::NumberForm::kLeading)
          AddWarningWith(kImportValueReadAs, line({Number(checked.number)}));
      } else if (checked.form == ImportRanges::NumberForm::kFraction) {
        AddErrorWith(kImportValueNotWhole, line({range}));
      } else if (checked.noNumber) {
        AddErrorWith(kImportValueNotANumber, line({range}));
      } else if (checked.form == ImportRanges::NumberForm::kLeading) {
        AddErrorWith(kLeadingNumberOutsideKept, line({Number(checked.number), range, kept}));
      } else {
        AddErrorWith(kValueOutsideKept, line({range, kept}));
      }
    }
  };

  const int phases = m_pPhases ? static_cast<int>(m_pPhases->size()) : 0;
  for (int p = 0; p < phases; ++p) {
    CDPhase* phase = PhaseAt(p);
    if (!phase) continue;
    // Within the handset limits as the pairs' check left them (CheckDeferredValues).
    const ValueRange range = phase->MinGreenRange();
    if (const std::vector<DeferredRecord>* minGreens = deferred(DeferredField::kMinGreen, p))
      storeLast(
          *minGreens, range, [phase](const DeferredRecord& r) { phase->SetMinGreen(ParseByte(r.value)); },
          [phase] { return Number(phase->GetMinGreen()); },
          Text(kMinGreenLimitsText, {Number(range.low), Number(range.high), CDPhases::PhaseName(p)}));
    if (!range.Contains(phase->GetMinGreen()))
      AddErrorWith(kMinGreenStaysOutside, {CDPhases::PhaseName(p), Number(phase->GetMinGreen()),
                                           Number(range.low), Number(range.high)});
    const std::uint8_t associated = phase->GetAssociatedPhase();
    if (!CDPhase::AssociatedPhaseRange(phases, phase->GetTermination()).Allows(associated))
      AddErrorWith(kNoAssociatedPhase, {CDPhases::PhaseName(p), Number(phase->GetTermination())});
  }

  if (CDPhaseCom* common = CDPhaseCom::GetPointer()) {
    const ValueRange range = common->StartingIGRange();
    if (const std::vector<DeferredRecord>* startingIGs = deferred(DeferredField::kStartingIG, 0))
      storeLast(
          *startingIGs, range,
          [common](const DeferredRecord& r) { common->SetStartingIG(ParseByte(r.value)); },
          [common] { return Number(common->GetStartingIG()); },
          Text(kStartingIGLimitsText, {Number(range.low), Number(range.high)}));
    if (!range.Allows(common->GetStartingIG()))
      AddErrorWith(kStartingIGStaysOutside,
                   {Number(common->GetStartingIG()), Number(range.low), Number(range.high)});
  }

  if (CDCallCancel* units = CDCallCancel::GetPointer()) {
    const ImportRanges::Junction junction = JunctionBeingBuilt();
    for (int u = 0; u < CDCallCancel::kUnits; ++u) {
      const std::vector<DeferredRecord>* demanded = deferred(DeferredField::kDemandedPhase, u);
      if (!demanded) continue;
      const auto unit = static_cast<std::uint8_t>(u);
      const bool signalNamed = !units->GetSignalName(unit).isEmpty();
      const auto inJunction = [phases](const DeferredRecord& r) {
        return CDCallCancel::DemandedPhaseRange(phases, true)
            .Allows(CDCallCancel::DemandedPhaseNumber(r.value));
      };
      const auto takes = [phases, signalNamed](const DeferredRecord& r) {
        return CDCallCancel::DemandedPhaseRange(phases, signalNamed)
            .Allows(CDCallCancel::DemandedPhaseNumber(r.value));
      };
      const DeferredRecord* last = nullptr;
      for (const DeferredRecord& record : *demanded)
        if (takes(record)) last = &record;
      if (last && !units->SetDemandedPhase(unit, last->value))
        AddError(kImportRecordFailed, last->screenText, last->keyword, last->written);
      // The unit holds the last phase it takes: one taken before it was replaced.
      for (const DeferredRecord& record : *demanded)
        if (&record != last && takes(record))
          AddErrorWith(kPimGivenAgain, {record.screenText, record.keyword, record.written,
                                        LoadText(kPimInTheFile), last->written});
      const QString phase = units->GetDemandedPhase(unit);
      const QString kept = phase.isEmpty() ? QStringLiteral("no phase") : QStringLiteral("phase ") + phase;
      for (const DeferredRecord& record : *demanded) {
        if (takes(record)) continue;
        if (!inJunction(record))
          AddErrorWith(kValueOutsideKept, {record.screenText, record.keyword, record.written,
                                           ImportRanges::RangeText(ImportRanges::Phase(), junction), kept});
        else
          AddErrorWith(kDemandWithoutSignal, {record.screenText, record.keyword, record.written, Number(u)});
      }
    }
  }

  // A phase delay row the file gave only one or two of its phase and stages
  // (or one of them was refused) holds back nothing: it is kept for the
  // engineer to finish, and said.
  if (const CDPhaseDelays* delays = CDPhaseDelays::GetPointer())
    for (std::uint8_t r = 0; r < CDPhaseDelays::kRows; ++r) {
      const std::uint8_t phase = delays->GetDelayPhase(r);
      const std::uint8_t from = delays->GetFromStage(r);
      const std::uint8_t to = delays->GetToStage(r);
      if (!CDPhaseDelays::RowComplete(phase, from, to))
        AddErrorWith(kPartialPhaseDelay,
                     {Number(r), RowItem(phase, true), RowItem(from, false), RowItem(to, false)});
    }

  // The hurry call screen applies only where the site asks for hurry calls.
  const CDHurryCall* hurryCall = CDHurryCall::GetPointer();
  if (hurryCall && m_pSiteData && m_pSiteData->GetHCReqd()) {
    const int stages = m_pStages ? static_cast<int>(m_pStages->size()) : 0;
    for (int u = 0; u < CDHurryCall::kUnits; ++u) {
      const bool callNamed = !hurryCall->GetCallInput(static_cast<std::uint8_t>(u)).isEmpty();
      const std::size_t at = static_cast<std::size_t>(u);
      const std::uint8_t stage =
          at < hurryCall->m_stage.size() ? hurryCall->m_stage[at] : CDHurryCall::kNoStage;
      if (stage == CDHurryCall::kNoStage && !CDHurryCall::StageRange(stages, callNamed).HasNone())
        AddErrorWith(kCallWithoutStage, {Number(u)});
    }
  }
}
