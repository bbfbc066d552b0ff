/*
 * Edits the starting period and the eight leaving periods of 32 phase slots, sixteen rows to a
 * page. Values go from the CDPhase objects into working arrays covering both pages, from there
 * through m_pages into the holders of the page shown, and by the exchange into the boxes; a save
 * takes the opposite way. Leaving periods stay text such as "3.4" until WriteData splits them into
 * seconds and tenths. The page buttons and the save both use ValidatePhase, and WriteData relies
 * on that check because it narrows the values to a byte.
 */
#include "forms/structure/PhaseTimesLeaving.h"

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPhaseTimesLeaving;
using PhaseFormTemplate::Kind;

constexpr int kFirstPhaseName = 40321;      // "A"; the names run to "F2"
constexpr int kStartingOutOfRange = 40438;  // "Starting Time Out of Range for Phase %s."
constexpr int kLeavingOutOfRange = 40439;   // "Leaving Time Out of Range for Phase %s, Leaving Set %c."
constexpr int kLeavingResolution = 40440;   // "Leaving Time resolution error for Phase %s, Leaving Set %c."
constexpr int kLeavingInvalid = 40441;      // "Leaving Time invalid for Phase %s, Leaving Set %c."

// The string ids follow the phase order, so index 31 loads 40321 + 31 = 40352, "F2". An index
// outside 0 to 31 would miss the names.
QString PhaseName(int phase) { return LoadText(kFirstPhaseName + phase); }

// A leaving time of a phase as it is stored ("0" without a phase).
QString StoredLeavingTime(const CDPhase* data, int set) {
  // Seconds 3 and tenths 4 give "3.4". The tenths are not cut to one digit, so a stored 12 gives
  // "3.12" and the check sees it as it is.
  const auto s = static_cast<std::uint8_t>(set);
  return data ? QStringLiteral("%1.%2").arg(data->GetLatTim(s)).arg(data->GetLatTimDec(s))
              : QStringLiteral("0");
}

// ---- the template, in dialog units
constexpr int kRowTop = 50;
constexpr int kRowPitch = 13;
constexpr int kLeavingLeft = 110;
constexpr int kLeavingPitch = 28;
// 110 + 8 * 28 + 14 = 348 units wide and 50 + 16 * 13 + 24 = 282 high. The 8 is kSets written out
// and has to follow it.
constexpr int kFormWidth = kLeavingLeft + 8 * kLeavingPitch + 14;
constexpr int kFormHeight = kRowTop + 16 * kRowPitch + 24;

// The frames start at y 26 and are 16 * 13 + 28 = 236 high, so they end at 262, below the last
// row, which ends at 50 + 15 * 13 + 12 = 257.
const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Radio, Form::kFirstPageId, "Phases A to P", 10, 15, 78, 10},
    {Kind::Radio, Form::kSecondPageId, "Phases Q to F2", 92, 15, 78, 10},
    {Kind::Group, 0, "Phase", 6, 26, 30, 16 * kRowPitch + 28},
    {Kind::Group, 0, "Starting period", 38, 26, 68, 16 * kRowPitch + 28},
    {Kind::Group, 0, "Leaving periods", kLeavingLeft - 2, 26, 8 * kLeavingPitch + 6, 16 * kRowPitch + 28},
};

}  // namespace

// Works on the passed form alone, as the constructor hands it to the base class before the members
// of this class exist.
void CVPhaseTimesLeaving::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) PhaseFormTemplate::Place(form, control);
  for (int set = 0; set < kSets; ++set)
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString(QChar('A' + set)),
                             QRect(kLeavingLeft + 12 + set * kLeavingPitch, kRowTop - 12, 10, 10));
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowPitch;
    // The label gets no text here; m_pages knows its id too, since the phase a row stands for
    // changes with the page.
    PhaseFormTemplate::Place(form, Kind::RowLabel, RowLabelId(row), QString(), QRect(10, y, 22, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, StartingId(row), QString(), QRect(56, y, 30, 12));
    for (int set = 0; set < kSets; ++set)
      PhaseFormTemplate::Place(form, Kind::Edit, LeavingId(row, set), QString(),
                               QRect(kLeavingLeft + 2 + set * kLeavingPitch, y, 26, 12));
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

// Ties the boxes to the holders of one page, and these to the working arrays. The ties are plain
// addresses of members, so the object must stay where it was built.
CVPhaseTimesLeaving::CVPhaseTimesLeaving()
    : CVBaseFrm(kTemplateId, &BuildTemplate),
      m_pages(*this, kFirstPageId, kSecondPageId, PhasePages::LabelIds(&RowLabelId)) {
  for (int row = 0; row < kRows; ++row) {
    m_exchange.Add(StartingId(row), ExchangeKind::IntOrBlank,
                   &m_startingTimes[static_cast<std::size_t>(row)]);
    for (int set = 0; set < kSets; ++set) {
      // Row 2, set C ties box 1628 to holder 2 * 8 + 2 = 18. The working array uses the same
      // layout with the phase index in place of the row.
      m_exchange.Add(LeavingId(row, set), ExchangeKind::Text,
                     &m_leavingTimes[static_cast<std::size_t>(row * kSets + set)]);
      FilterTenths(LeavingId(row, set));
    }
  }
  m_pages.AddColumn(m_pStartingTimes.data(), m_startingTimes.data());
  m_pages.AddColumn(m_pLeavingTimes.data(), m_leavingTimes.data(), kSets);
  m_pages.ConnectPageButtons("CVPhaseTimesLeaving::OnPageButton", [this] { OnPageButton(); });
  // Strings start empty, unlike the numbers, which start at 0; "0" is also what a slot without a
  // phase shows.
  m_pLeavingTimes.fill(QStringLiteral("0"));
}

// Refills the working arrays from the phases, which drops whatever was typed. A missing phase
// collection is reported but does not end the load; a slot whose GetPhase is null gets 0 and "0".
void CVPhaseTimesLeaving::LoadFrmData() {
  if (!CDPhases::GetPointer())
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhase object(s) in CVPhaseTimesLeaving::LoadFrmData"));
  for (int phase = 0; phase < kPhaseSlots; ++phase) {
    const CDPhase* data = CDPhases::GetPhase(phase);
    m_pStartingTimes[static_cast<std::size_t>(phase)] = data ? data->GetRATime() : 0;
    for (int set = 0; set < kSets; ++set)
      m_pLeavingTimes[static_cast<std::size_t>(phase * kSets + set)] = StoredLeavingTime(data, set);
  }
  m_pages.DisableSecondPageWhenUnused();
  ShowPage();
  m_pages.SetPageRadios();
}

// Every unsaved edit on both pages goes; the page shown stays.
void CVPhaseTimesLeaving::Undo() { LoadFrmData(); }

// The holders must be loaded before UpdateData(false) puts them into the boxes. With 4 rows in
// use, rows 0 to 3 can be edited and rows 4 to 15 are disabled.
void CVPhaseTimesLeaving::ShowPage() {
  m_pages.LoadHolders();
  for (int row = 0; row < kRows; ++row) {
    const bool used = row < m_pages.RowsInUse();
    used ? EnableItem(RowLabelId(row)) : DisableItem(RowLabelId(row));
    used ? EnableItem(StartingId(row)) : DisableItem(StartingId(row));
    for (int set = 0; set < kSets; ++set)
      used ? EnableItem(LeavingId(row, set)) : DisableItem(LeavingId(row, set));
  }
  UpdateData(false);
}

void CVPhaseTimesLeaving::OnPageButton() {
  m_pages.ChangePageChecked([this](int phase) { return ValidatePhase(phase); }, [this] { ShowPage(); });
}

int CVPhaseTimesLeaving::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  return m_pages.PrintPage([this] { ShowPage(); }, painter, area, withValues, saveState);
}

// Passes no check, unlike a click on a page button, so a page can be shown while its values are
// out of range.
void CVPhaseTimesLeaving::ShowFormPage(int page) {
  m_pages.ShowPageUnchecked(page, [this] { ShowPage(); });
}

// ---------------------------------------------------------------- checks

bool CVPhaseTimesLeaving::ValidateStartingTime(int phase) {
  const int value = m_pStartingTimes[static_cast<std::size_t>(phase)];  // a blank box holds the largest int
  // A blank has to be refused here, as the cast in WriteData would turn the largest int into 255.
  if (CDPhase::kRedAmberTimeRange.Contains(value)) return true;
  AddErrorLine(FormatText(LoadText(kStartingOutOfRange), {PhaseName(phase)}));
  return false;
}

bool CVPhaseTimesLeaving::ValidateLeavingTimes(int phase) {
  bool valid = true;
  // A stored time is checked as a typed one: the boxes show every stored
  // leaving period as it is, so none is kept unchecked.
  for (int set = 0; set < kSets; ++set) {
    const FormatArgs names{PhaseName(phase), QChar('A' + set)};
    const EvenTenthsCheck check =
        CheckEvenTenths(m_pLeavingTimes[static_cast<std::size_t>(phase * kSets + set)],
                        CDPhase::kLeavingSecondsRange, CDPhase::kLeavingTenthsRange);
    // Text that cannot be read gives this one message; there are no numbers to judge for range or
    // step.
    if (!check.read) {
      AddErrorLine(FormatText(LoadText(kLeavingInvalid), names));
      valid = false;
      continue;
    }
    // Range and step are judged apart, so one period can give both messages.
    if (!check.inRange) AddErrorLine(FormatText(LoadText(kLeavingOutOfRange), names));
    if (!check.evenTenths) AddErrorLine(FormatText(LoadText(kLeavingResolution), names));
    valid = valid && check.inRange && check.evenTenths;
  }
  return valid;
}

// The leaving periods are checked even after a bad starting period, so one pass reports the faults
// of both. With the operands of the final && swapped they would be skipped.
bool CVPhaseTimesLeaving::ValidatePhase(int phase) {
  const bool starting = ValidateStartingTime(phase);
  return ValidateLeavingTimes(phase) && starting;
}

// ---------------------------------------------------------------- storing

bool CVPhaseTimesLeaving::SaveFrmData() {
  StartValidation();
  // Must come before the checks, which read the working arrays and would miss edits still in the
  // boxes.
  m_pages.StorePage();
  // Covers both pages, shown or not. The results are not used here: the faults are added as error
  // lines, and FinishValidation decides whether anything is written.
  for (int phase = 0; phase < kPhaseSlots; ++phase) ValidatePhase(phase);
  // The periods as the checks completed them: ".6" shows as "0.6".
  for (int row = 0; row < kRows; ++row)
    for (int set = 0; set < kSets; ++set)
      SetControlText(Control(LeavingId(row, set)),
                     m_pLeavingTimes[static_cast<std::size_t>(m_pages.PhaseAt(row) * kSets + set)]);
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// Writes a value just when it differs from the stored one, so saving without a change leaves
// m_bDataChanged as it was.
void CVPhaseTimesLeaving::WriteData() {
  for (int phase = 0; phase < m_pages.Phases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    const auto starting = static_cast<std::uint8_t>(m_pStartingTimes[static_cast<std::size_t>(phase)]);
    if (starting != data->GetRATime()) {
      data->SetRATime(starting);
      m_bDataChanged = true;
    }
    for (int set = 0; set < kSets; ++set) {
      const auto s = static_cast<std::uint8_t>(set);
      int seconds = 0;
      int tenths = 0;
      ScanSecondsAndTenths(m_pLeavingTimes[static_cast<std::size_t>(phase * kSets + set)], &seconds, &tenths);
      // Seconds and tenths count as one value: going from 3.4 to 4.4 sets both.
      if (seconds == data->GetLatTim(s) && tenths == data->GetLatTimDec(s)) continue;
      data->SetLatTim(s, static_cast<std::uint8_t>(seconds));
      data->SetLatTimDec(s, static_cast<std::uint8_t>(tenths));
      m_bDataChanged = true;
    }
  }
}
