/*
 * Edits the minimum green, pedestrian clearance, extension, eight maximum greens and pre-timed
 * mark of 32 phase slots, sixteen rows to a page. LoadFrmData copies the phases into working
 * arrays for both pages, and ShowPage passes one page of them through holders to the boxes. A save
 * collects the boxes, checks the slots and then lets WriteData store what differs. The numbers are
 * narrowed to bytes there, so the checks have to come first. Extensions are kept as text until
 * that point, which lets an unreadable or uneven entry be reported instead of being rounded.
 */
#include "forms/structure/PhaseTimesMin.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPhaseTimesMin;
using PhaseFormTemplate::Kind;

constexpr int kFirstPhaseName = 40321;  // "A"; the names run to "F2"
// "Min. Time Out of Range for Phase %s. Against handset range limits, Min %d Max %d."
constexpr int kMinGreenOutOfRange = 40432;
constexpr int kPedClearanceOutOfRange = 40433;  // "Pedestrian Leaving Time Out of Range for Phase %s."
constexpr int kExtensionOutOfRange = 40434;     // "Extension Time Out of Range for Phase %s."
constexpr int kExtensionResolution = 40435;     // "Extension Time resolution error for Phase %s."
constexpr int kMaxGreenOutOfRange = 40436;      // "Max. Time Out of Range for Phase %s, Max. Set %c."
constexpr int kExtensionUnknown = 40437;        // "Extension Time not recognised for Phase %s."

// Maximum sets A, C, D, E and H of rows 0 to 2; from row 3 on they follow in steps of 5.
constexpr int kFirstMaxIds[3][8] = {
    {1404, 0, 1406, 1407, 1408, 0, 0, 1415},
    {1405, 0, 1409, 1410, 1411, 0, 0, 1416},
    {1412, 0, 1413, 1414, 1417, 0, 0, 1418},
};
// Five ids to a row, hence the step of 5: set H of row 3 is 1423 and set A of row 4 is 1419 + 5 =
// 1424. The zeros stand for B, F and G, which MaxGreenId answers before it reads a table.
constexpr int kRowThreeMaxIds[8] = {1419, 0, 1420, 1421, 1422, 0, 0, 1423};

QString PhaseName(int phase) { return LoadText(kFirstPhaseName + phase); }

// The extension of a phase as it is stored ("0" without a phase).
QString StoredExtension(const CDPhase* data) {
  // Joins the two stored parts without adjusting them: 2 and 5 give "2.5", which the step check
  // later refuses.
  return data ? QStringLiteral("%1.%2").arg(data->GetExtTimeInt()).arg(data->GetExtTimeDec())
              : QStringLiteral("0");
}

// ---- the template, in dialog units
constexpr int kRowTop = 50;
constexpr int kRowPitch = 13;
constexpr int kMaxLeft = 196;
constexpr int kMaxPitch = 24;
// 196 + 8 * 24 + 10 = 398, which makes the form 438 wide. The 8 is the number of maximum sets
// written out.
constexpr int kPreTimedLeft = kMaxLeft + 8 * kMaxPitch + 10;
constexpr int kFormWidth = kPreTimedLeft + 40;
// 50 + 16 * 13 + 36 = 294. The 36 units below the rows hold the note, which runs from 266 to 276,
// under the frames that end at 262.
constexpr int kFormHeight = kRowTop + 16 * kRowPitch + 36;

const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Radio, Form::kFirstPageId, "Phases A to P", 10, 15, 78, 10},
    {Kind::Radio, Form::kSecondPageId, "Phases Q to F2", 92, 15, 78, 10},
    {Kind::Label, 0, "Phase", 8, kRowTop - 12, 26, 10},
    {Kind::Group, 0, "Min Green", 34, 26, 50, 16 * kRowPitch + 28},
    {Kind::Group, 0, "Min Ped Clr", 86, 26, 54, 16 * kRowPitch + 28},
    {Kind::Group, 0, "Extensions", 142, 26, 50, 16 * kRowPitch + 28},
    {Kind::Group, 0, "Maximums", kMaxLeft - 2, 26, 8 * kMaxPitch + 4, 16 * kRowPitch + 28},
    {Kind::Label, 0, "Pre-timed", kPreTimedLeft - 6, kRowTop - 12, 40, 10},
    {Kind::Label, 0, "Note:  For Standalone Streams see Help for use of Max Sets.", 10,
     kRowTop + 16 * kRowPitch + 8, 260, 10},
};

}  // namespace

// Gives the box of a maximum green. A row or set out of range yields 0, which also keeps the table
// reads below within bounds.
int CVPhaseTimesMin::MaxGreenId(int row, int set) {
  if (row < 0 || row >= kRows || set < 0 || set >= kSets) return 0;
  // Three ids to a row: row 2 has 1811 + 6 = 1817 for B, 1818 for F (5 - 4 = 1) and 1819 for G.
  if (set == 1 || set == 5 || set == 6) return 1811 + 3 * row + (set == 1 ? 0 : set - 4);  // B, F and G
  // The first three rows follow no step and are looked up, so row 1, set C is 1409; row 5, set C
  // is 1420 + 5 * 2 = 1430.
  return row < 3 ? kFirstMaxIds[row][set] : kRowThreeMaxIds[set] + 5 * (row - 3);
}

// Takes its ids from the same functions as the constructor, so a box and its exchange entry stay
// matched when an id changes.
void CVPhaseTimesMin::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) PhaseFormTemplate::Place(form, control);
  for (int set = 0; set < kSets; ++set)
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString(QChar('A' + set)),
                             QRect(kMaxLeft + 8 + set * kMaxPitch, kRowTop - 12, 10, 10));
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowPitch;
    PhaseFormTemplate::Place(form, Kind::RowLabel, RowLabelId(row), QString(), QRect(8, y, 22, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, MinGreenId(row), QString(), QRect(44, y, 30, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, PedClearanceId(row), QString(), QRect(98, y, 30, 12));
    // An Edit box, not a Digits box like its neighbours, because an extension is text with a
    // decimal point.
    PhaseFormTemplate::Place(form, Kind::Edit, ExtensionId(row), QString(), QRect(152, y, 30, 12));
    for (int set = 0; set < kSets; ++set)
      PhaseFormTemplate::Place(form, Kind::Digits, MaxGreenId(row, set), QString(),
                               QRect(kMaxLeft + 2 + set * kMaxPitch, y, 22, 12));
    PhaseFormTemplate::Place(form, Kind::Check, PreTimedId(row), QString(),
                             QRect(kPreTimedLeft + 6, y + 1, 12, 10));
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

// Ties the boxes of one page to holders, and the holders to the working arrays in m_pages. A new
// column needs both ties, besides its place in LoadFrmData, the checks and WriteData. Addresses of
// members are handed out, so the object must not move.
CVPhaseTimesMin::CVPhaseTimesMin()
    : CVBaseFrm(kTemplateId, &BuildTemplate),
      m_pages(*this, kFirstPageId, kSecondPageId, PhasePages::LabelIds(&RowLabelId)) {
  for (int row = 0; row < kRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    m_exchange.Add(MinGreenId(row), ExchangeKind::IntOrBlank, &m_minGreens[r]);
    m_exchange.Add(PedClearanceId(row), ExchangeKind::IntOrBlank, &m_pedClearances[r]);
    m_exchange.Add(ExtensionId(row), ExchangeKind::Text, &m_extensions[r]);
    for (int set = 0; set < kSets; ++set)
      m_exchange.Add(MaxGreenId(row, set), ExchangeKind::IntOrBlank,
                     &m_maxGreens[r * kSets + static_cast<std::size_t>(set)]);
    m_exchange.Add(PreTimedId(row), ExchangeKind::Check, &m_preTimed[r]);
    FilterTenths(ExtensionId(row));
  }
  m_pages.AddColumn(m_pMinGreens.data(), m_minGreens.data());
  m_pages.AddColumn(m_pPedClearances.data(), m_pedClearances.data());
  m_pages.AddColumn(m_pExtensions.data(), m_extensions.data());
  // A phase has eight entries side by side, so m_pages needs the width: phase 3, set C is entry 3
  // * 8 + 2 = 26.
  m_pages.AddColumn(m_pMaxGreens.data(), m_maxGreens.data(), kSets);
  m_pages.AddColumn(m_pPreTimedMax.data(), m_preTimed.data());
  m_pages.ConnectPageButtons("CVPhaseTimesMin::OnPageButton", [this] { OnPageButton(); });
  // Gives the texts the same "0" that StoredExtension returns for a slot without a phase, instead
  // of an empty string.
  m_pExtensions.fill(QStringLiteral("0"));
}

// Overwrites the working arrays with the stored values, so unsaved edits are lost. After the
// message about missing phases it goes on, and slots without a phase get zeros, "0" and no
// pre-timed mark.
void CVPhaseTimesMin::LoadFrmData() {
  if (!CDPhases::GetPointer())
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhase object(s) in CVPhaseTimesMin::LoadFrmData"));
  for (int phase = 0; phase < kPhaseSlots; ++phase) {
    const auto n = static_cast<std::size_t>(phase);
    const CDPhase* data = CDPhases::GetPhase(phase);
    m_pMinGreens[n] = data ? data->GetMinGreen() : 0;
    // The pedestrian clearance on the screen is the blackout time of the phase; the check and
    // WriteData use the same pairing.
    m_pPedClearances[n] = data ? data->GetBlackoutTime() : 0;
    m_pExtensions[n] = StoredExtension(data);
    // A stored value other than 0 ticks the box, and WriteData stores a tick as 1.
    m_pPreTimedMax[n] = data && data->GetPreTimedMax() != 0;
    for (int set = 0; set < kSets; ++set)
      m_pMaxGreens[n * kSets + static_cast<std::size_t>(set)] =
          data ? data->GetMaxGreen(static_cast<std::uint8_t>(set)) : 0;
  }
  m_pages.DisableSecondPageWhenUnused();
  // Must follow the loop, as it copies the arrays just filled into the holders.
  ShowPage();
  m_pages.SetPageRadios();
}

// Draws the current page from the working arrays. Boxes still holding unsaved typing are
// overwritten, so a caller that wants to keep it has to store the page first.
void CVPhaseTimesMin::ShowPage() {
  m_pages.LoadHolders();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without a general configuration the result is false, and the pre-timed boxes are disabled as
  // for an older issue.
  const bool preTimed = general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6);
  for (int row = 0; row < kRows; ++row) {
    const bool used = row < m_pages.RowsInUse();
    for (int id : {RowLabelId(row), MinGreenId(row), PedClearanceId(row), ExtensionId(row)})
      used ? EnableItem(id) : DisableItem(id);
    for (int set = 0; set < kSets; ++set)
      used ? EnableItem(MaxGreenId(row, set)) : DisableItem(MaxGreenId(row, set));
    // Below KX512 issue 6 the boxes keep their stored values but cannot be changed.
    used&& preTimed ? EnableItem(PreTimedId(row)) : DisableItem(PreTimedId(row));
  }
  UpdateData(false);
}

// Gives m_pages the check for the phases of the page being left and the drawing of the new page.
void CVPhaseTimesMin::OnPageButton() {
  m_pages.ChangePageChecked([this](int phase) { return ValidatePhase(phase); }, [this] { ShowPage(); });
}

int CVPhaseTimesMin::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  return m_pages.PrintPage([this] { ShowPage(); }, painter, area, withValues, saveState);
}

// Goes to the page without calling ValidatePhase, so faulty values do not hold it back.
void CVPhaseTimesMin::ShowFormPage(int page) {
  m_pages.ShowPageUnchecked(page, [this] { ShowPage(); });
}

// ---------------------------------------------------------------- checks

bool CVPhaseTimesMin::ValidateMinGreen(int phase) {
  // A phase index without a phase takes the widest limits the field allows.
  ValueRange range = CDPhase::kMinGreenLimitRange;
  // The limits belong to the phase, so the same value can pass for one phase and fail for another:
  // 25 is refused where the limits are 5 and 20, and the message names both. They are read afresh
  // at each check.
  if (const CDPhase* data = CDPhases::GetPhase(phase)) range = data->MinGreenRange();
  if (range.Contains(m_pMinGreens[static_cast<std::size_t>(phase)])) return true;
  AddErrorLine(FormatText(LoadText(kMinGreenOutOfRange),
                          {PhaseName(phase), static_cast<int>(range.low), static_cast<int>(range.high)}));
  return false;
}

bool CVPhaseTimesMin::ValidatePedClearance(int phase) {
  if (CDPhase::kBlackoutTimeRange.Contains(m_pPedClearances[static_cast<std::size_t>(phase)])) return true;
  AddErrorLine(FormatText(LoadText(kPedClearanceOutOfRange), {PhaseName(phase)}));
  return false;
}

// A stored extension is checked as a typed one: the box shows every stored
// extension as it is ("40.12", "2.5" from a file or an import), so none is
// kept unchecked, and one the controller's time byte cannot hold is refused
// until the user changes it.
bool CVPhaseTimesMin::ValidateExtension(int phase) {
  // Works on the entry of the working array itself, which SaveFrmData afterwards shows in the box.
  const EvenTenthsCheck check =
      CheckEvenTenths(m_pExtensions[static_cast<std::size_t>(phase)], CDPhase::kExtensionSecondsRange,
                      CDPhase::kExtensionTenthsRange);
  // Returns early, since without numbers a range or step message would mean nothing.
  if (!check.read) {
    AddErrorLine(FormatText(LoadText(kExtensionUnknown), {PhaseName(phase)}));
    return false;
  }
  // The two faults are independent, so one extension can be reported for both.
  if (!check.inRange) AddErrorLine(FormatText(LoadText(kExtensionOutOfRange), {PhaseName(phase)}));
  if (!check.evenTenths) AddErrorLine(FormatText(LoadText(kExtensionResolution), {PhaseName(phase)}));
  return check.inRange && check.evenTenths;
}

// Goes on after a fault, so that each bad set gets its own line; set index 7 is named "H".
bool CVPhaseTimesMin::ValidateMaxGreens(int phase) {
  bool valid = true;
  for (int set = 0; set < kSets; ++set) {
    if (CDPhase::kMaxGreenRange.Contains(m_pMaxGreens[static_cast<std::size_t>(phase * kSets + set)]))
      continue;
    AddErrorLine(FormatText(LoadText(kMaxGreenOutOfRange), {PhaseName(phase), QChar('A' + set)}));
    valid = false;
  }
  return valid;
}

// Each call stands to the left of "&& valid", so it runs even after an earlier fault and the user
// sees the faults of the phase together. The order of the calls is the order of the messages.
bool CVPhaseTimesMin::ValidatePhase(int phase) {
  bool valid = ValidateMinGreen(phase);
  valid = ValidatePedClearance(phase) && valid;
  valid = ValidateExtension(phase) && valid;
  return ValidateMaxGreens(phase) && valid;
}

// ---------------------------------------------------------------- storing

bool CVPhaseTimesMin::SaveFrmData() {
  StartValidation();
  // Brings the boxes of the shown page into the working arrays; the checks and WriteData read
  // nothing else.
  m_pages.StorePage();
  // Checks the hidden page as well, and slots beyond the phases in use. ValidatePhase reports
  // through error lines, so its result is not needed; FinishValidation gives the verdict.
  for (int phase = 0; phase < kPhaseSlots; ++phase) ValidatePhase(phase);
  // The extensions as the checks completed them: ".4" shows as "0.4".
  for (int row = 0; row < kRows; ++row)
    SetControlText(Control(ExtensionId(row)), m_pExtensions[static_cast<std::size_t>(m_pages.PhaseAt(row))]);
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// Stores what differs from the phase and sets m_bDataChanged for that alone. It covers just the
// phases in use, fewer than were checked when not all 32 exist, and expects values that passed the
// checks.
void CVPhaseTimesMin::WriteData() {
  for (int phase = 0; phase < m_pages.Phases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    const auto n = static_cast<std::size_t>(phase);
    // The cast keeps the low byte: an unchecked 300 would be stored as 44.
    const auto minGreen = static_cast<std::uint8_t>(m_pMinGreens[n]);
    if (minGreen != data->GetMinGreen()) {
      data->SetMinGreen(minGreen);
      m_bDataChanged = true;
    }
    const auto pedClearance = static_cast<std::uint8_t>(m_pPedClearances[n]);
    if (pedClearance != data->GetBlackoutTime()) {
      data->SetBlackoutTime(pedClearance);
      m_bDataChanged = true;
    }
    const std::uint8_t preTimed = m_pPreTimedMax[n] ? 1 : 0;
    if (preTimed != data->GetPreTimedMax()) {
      data->SetPreTimedMax(preTimed);
      m_bDataChanged = true;
    }
    int seconds = 0;
    int tenths = 0;
    // Splits "2.4" into 2 and 4. Both parts are compared and set together, so a change in one
    // rewrites the pair.
    ScanSecondsAndTenths(m_pExtensions[n], &seconds, &tenths);
    if (seconds != data->GetExtTimeInt() || tenths != data->GetExtTimeDec()) {
      data->SetExtTimeInt(static_cast<std::uint8_t>(seconds));
      data->SetExtTimeDec(static_cast<std::uint8_t>(tenths));
      m_bDataChanged = true;
    }
    for (int set = 0; set < kSets; ++set) {
      // Compared after narrowing, in the form in which it would be stored; an unchanged set is
      // skipped and leaves the flag alone.
      const auto value = static_cast<std::uint8_t>(m_pMaxGreens[n * kSets + static_cast<std::size_t>(set)]);
      if (value == data->GetMaxGreen(static_cast<std::uint8_t>(set))) continue;
      data->SetMaxGrn(static_cast<std::uint8_t>(set), value);
      m_bDataChanged = true;
    }
  }
}
