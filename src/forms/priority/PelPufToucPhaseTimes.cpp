/*
 * Edits six pedestrian times per phase on two pages, together with the five limit pairs those
 * times must respect and two site-wide channel switches. Five of the times are whole numbers and
 * are handled through tables of member function pointers; PDX has a decimal place and travels as
 * text, so it takes its own branch in nearly every loop. Working arrays hold all phases, page
 * holders the rows on screen, and m_pages copies between them. LoadFrmData must come first. Limits
 * are always checked before times, because the times are measured against the limits as edited,
 * not as stored.
 */
#include "forms/priority/PelPufToucPhaseTimes.h"

#include <QLabel>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "forms/framework/EditMode.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPelPufToucPhaseTimes;
using PhaseFormTemplate::Kind;

// CheckFacilityEnabled's kind for this form; when it is off, saving neither checks nor writes the
// times and limits.
constexpr unsigned kCrossingFacility = 14;
constexpr int kFirstPhaseName = 40321;  // "A"; the names run to "F2"
constexpr int kPDXUnknown = 40437;      // "Extension Time not recognised for Phase %s."
constexpr int kPDXOutOfRange =
    40592;  // "The PDX Time for Phase %s is outside of the handset range limits %s Min %s Max."
constexpr int kIndexOutOfBounds =
    40590;  // "The index for the phase being checked is outside array bounds %d"
// Largest whole-number time or limit, as these are stored in one byte.
constexpr int kByteLimit = 255;
const QString kLowestPDX = QStringLiteral("0.0");
const QString kHighestPDX = QStringLiteral("31.8");

// The whole-number times: their phase accessors, their limits and the message
// naming the phase, the minimum and the maximum.
struct TimeColumn {
  // Both accessors are null for PDX, so code that calls through them has to skip that column
  // first; IsWholeTime is the test for it.
  std::uint8_t (CDPhase::*get)() const;
  void (CDPhase::*set)(std::uint8_t);
  Form::Range range;
  int message;
};
// Indexed by Form::Time, so the rows must stay in the order of that enumeration. CDY0 and CDY1
// share one limit pair, which is why six times need only five ranges.
const TimeColumn kTimeColumns[Form::kTimes] = {
    // "The PDD Time for Phase %s is outside of the handset range limits %d Min %d Max."
    {&CDPhase::GetPDDTime, &CDPhase::SetPDDTime, Form::kRangePDD, 40591},
    {nullptr, nullptr, Form::kRangePDX, kPDXOutOfRange},
    {&CDPhase::GetCMXTime, &CDPhase::SetCMXTime, Form::kRangeCMX, 40593},    // "The CMX Time ..."
    {&CDPhase::GetCDY0Time, &CDPhase::SetCDY0Time, Form::kRangeCDY, 40594},  // "The CDY0 Time ..."
    {&CDPhase::GetCDY1Time, &CDPhase::SetCDY1Time, Form::kRangeCDY, 40595},  // "The CDY1 Time ..."
    {&CDPhase::GetCRDTime, &CDPhase::SetCRDTime, Form::kRangeCRD, 40598},    // "The CRD Time ..."
};

// The whole-number limit pairs: their accessors and the message of a pair in error.
struct RangeLimits {
  // As with the times, these pointers are null for PDX, and the loops test for kRangePDX before
  // using them.
  std::uint8_t (CDPhaseCom::*getMin)() const;
  void (CDPhaseCom::*setMin)(std::uint8_t);
  std::uint8_t (CDPhaseCom::*getMax)() const;
  void (CDPhaseCom::*setMax)(std::uint8_t);
  int message;
};
// Indexed by Form::Range. The CDY row reads and writes the CDY0 limits, which thereby bound both
// clearance delays.
const RangeLimits kRangeLimits[Form::kRanges] = {
    // "The handset range limits for PDD are in error range should be 0 - 255 and min <= max."
    {&CDPhaseCom::GetMinPDD, &CDPhaseCom::SetMinPDD, &CDPhaseCom::GetMaxPDD, &CDPhaseCom::SetMaxPDD, 40599},
    // "The handset range limits for PDX are in error range should be 0.0 - 31.8 (in increments of 0.2) and
    // min <= max."
    {nullptr, nullptr, nullptr, nullptr, 40600},
    {&CDPhaseCom::GetMinCMX, &CDPhaseCom::SetMinCMX, &CDPhaseCom::GetMaxCMX, &CDPhaseCom::SetMaxCMX, 40601},
    {&CDPhaseCom::GetMinCDY0, &CDPhaseCom::SetMinCDY0, &CDPhaseCom::GetMaxCDY0, &CDPhaseCom::SetMaxCDY0,
     40602},
    {&CDPhaseCom::GetMinCRD, &CDPhaseCom::SetMinCRD, &CDPhaseCom::GetMaxCRD, &CDPhaseCom::SetMaxCRD, 40596},
};

QString PhaseName(int phase) { return LoadText(kFirstPhaseName + phase); }

// Joins the separately stored parts into the text the PDX boxes and checks work on: 31 and 8 give
// "31.8", 5 and 0 give "5.0".
QString DecimalText(int whole, int tenths) { return QStringLiteral("%1.%2").arg(whole).arg(tenths); }

bool IsWholeTime(Form::Time time) { return time != Form::kPDX; }

// ---- template 226, in dialog units
constexpr int kRowTop = 72;
constexpr int kRowPitch = 13;
constexpr int kColumnLeft = 40;
constexpr int kColumnPitch = 56;
// Six columns of 56 units put the limits panel at 40 + 336 + 8 = 384, and the form becomes 384 +
// 190 + 10 = 584 wide.
constexpr int kRangeLeft = kColumnLeft + Form::kTimes * kColumnPitch + 8;
constexpr int kRangeWidth = 190;
constexpr int kFormWidth = kRangeLeft + kRangeWidth + 10;
constexpr int kFormHeight = kRowTop + Form::kRows * kRowPitch + 14;

const char* const kTimeHeadings[Form::kTimes] = {"PDD\nPed Demand\nDelay",
                                                 "PDX\nPed Demand\nHold",
                                                 "CMX\nClearance\nMaximum",
                                                 "CDY 0\nClearance Delay\nGap Change",
                                                 "CDY 1\nClearance Delay\nMax Change",
                                                 "CRD\nClearance\nMinimum Red"};
const char* const kRangeCaptions[Form::kRanges] = {
    "Demand Delay  PDD", "Demand Hold  PDX", "Clearance Maximum  CMX", "Clearance Delays\nCDY 0 and CDY1",
    "Clearance Minimum Red  CRD"};

const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Radio, Form::kFirstPageId, "Phases A to P", 10, 15, 78, 10},
    {Kind::Radio, Form::kSecondPageId, "Phases Q to F2", 92, 15, 78, 10},
    {Kind::Label, 0, "Phase", 8, kRowTop - 12, 26, 10},
    {Kind::Group, 0, "Pedestrian Handset Range Limits", kRangeLeft, 26, kRangeWidth, 122},
    {Kind::Label, 0, "MIN          MAX", kRangeLeft + 120, 38, 70, 10},
    {Kind::Check, Form::kChannel1Id, "Tarvo/Kelmo Audible/Tactile Drive Channel 1", kRangeLeft, 160,
     kRangeWidth, 12},
    {Kind::Check, Form::kChannel2Id, "Tarvo/Kelmo Audible/Tactile Drive Channel 2", kRangeLeft, 176,
     kRangeWidth, 12},
};

}  // namespace

void CVPelPufToucPhaseTimes::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) PhaseFormTemplate::Place(form, control);
  // Each heading centred over its column's boxes, with room for four lines.
  for (int t = 0; t < kTimes; ++t)
    static_cast<QLabel*>(
        PhaseFormTemplate::Place(form, Kind::Label, 0, QString::fromLatin1(kTimeHeadings[t]),
                                 QRect(kColumnLeft + t * kColumnPitch - 7, 26, kColumnPitch - 2, 44)))
        ->setAlignment(Qt::AlignCenter);
  // The five limit rows lie 18 units apart, at 52, 70, 88, 106 and 124, so the last box ends at
  // 136, within the group that ends at 148.
  for (int r = 0; r < kRanges; ++r) {
    const auto range = static_cast<Range>(r);
    const int y = 52 + r * 18;
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::fromLatin1(kRangeCaptions[r]),
                             QRect(kRangeLeft + 6, y - 3, 108, 18));
    // PDX needs an edit box, as a digits box would not suit a value such as "31.8".
    const Kind kind = range == kRangePDX ? Kind::Edit : Kind::Digits;
    PhaseFormTemplate::Place(form, kind, MinId(range), QString(), QRect(kRangeLeft + 118, y, 30, 12));
    PhaseFormTemplate::Place(form, kind, MaxId(range), QString(), QRect(kRangeLeft + 154, y, 30, 12));
  }
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowPitch;
    PhaseFormTemplate::Place(form, Kind::RowLabel, RowLabelId(row), QString(), QRect(8, y, 22, 12));
    for (int t = 0; t < kTimes; ++t) {
      const auto time = static_cast<Time>(t);
      PhaseFormTemplate::Place(form, IsWholeTime(time) ? Kind::Digits : Kind::Edit, TimeId(time, row),
                               QString(), QRect(kColumnLeft + t * kColumnPitch + 4, y, 32, 12));
    }
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

CVPelPufToucPhaseTimes::CVPelPufToucPhaseTimes()
    : CVBaseFrm(kTemplateId, &BuildTemplate),
      m_pages(*this, kFirstPageId, kSecondPageId, PhasePages::LabelIds(&RowLabelId)) {
  for (int row = 0; row < kRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    for (int t = 0; t < kTimes; ++t) {
      const auto time = static_cast<Time>(t);
      // The PDX column has no number binding; its text is bound after the inner loop, once per
      // row.
      if (IsWholeTime(time)) m_exchange.Add(TimeId(time, row), ExchangeKind::IntOrBlank, &m_times[t][r]);
    }
    m_exchange.Add(TimeId(kPDX, row), ExchangeKind::Text, &m_pdx[r]);
    // Attached to the PDX boxes of the phases only; the PDX limit boxes are checked and tidied
    // later, in ValidateHandsetRanges.
    FilterTenths(TimeId(kPDX, row));
  }
  for (int r = 0; r < kRanges; ++r) {
    const auto range = static_cast<Range>(r);
    if (range == kRangePDX) {
      m_exchange.Add(MinId(range), ExchangeKind::Text, &m_minPDX)
          .Add(MaxId(range), ExchangeKind::Text, &m_maxPDX);
      continue;
    }
    m_exchange.Add(MinId(range), ExchangeKind::IntOrBlank, &m_minimums[r])
        .Add(MaxId(range), ExchangeKind::IntOrBlank, &m_maximums[r]);
  }
  m_exchange.Add(kChannel1Id, ExchangeKind::Check, &m_channel1)
      .Add(kChannel2Id, ExchangeKind::Check, &m_channel2);
  // Registers working array and page holder in pairs. A column left out here would neither be
  // shown on a page change nor taken back from the boxes.
  for (int t = 0; t < kTimes; ++t)
    if (IsWholeTime(static_cast<Time>(t))) m_pages.AddColumn(m_pTimes[t].data(), m_times[t].data());
  m_pages.AddColumn(m_pPDX.data(), m_pdx.data());
  m_pages.ConnectPageButtons("CVPelPufToucPhaseTimes::OnPageButton", [this] { OnPageButton(); });
  // Start values that can pass the checks: an empty PDX text would be refused by ValidatePDXTime.
  // The limits start at their widest and stay so when LoadFrmData finds no CDPhaseCom.
  m_pPDX.fill(QStringLiteral("0"));
  m_minPDX = kLowestPDX;
  m_maxPDX = kHighestPDX;
  m_maximums.fill(kByteLimit);
}

void CVPelPufToucPhaseTimes::LoadFrmData() {
  if (!CDPhases::GetPointer())
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhase object(s) in CVPelPufToucPhaseTimes::LoadFrmData"));
  m_pPhaseCom = CDPhaseCom::GetInstance();
  // Going on without the limits object leaves the limits as they are in the form. Only the missing
  // site object ends the load, and SaveFrmData then has nothing to store.
  if (!m_pPhaseCom)
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhaseCom object in CVPelPufToucPhaseTimes::LoadFrmData"));
  m_pSite = CDSiteData::GetInstance();
  if (!m_pSite) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSiteData object in CVPelPufToucPhaseTimes::LoadFrmData"));
    return;
  }
  for (int phase = 0; phase < kPhaseSlots; ++phase) {
    const auto n = static_cast<std::size_t>(phase);
    // Asked for all slots, not just the configured phases. Slots without a phase get 0 and "0"
    // rather than blanks, since a page change also checks the rows that are not in use.
    const CDPhase* data = CDPhases::GetPhase(phase);
    for (int t = 0; t < kTimes; ++t)
      if (IsWholeTime(static_cast<Time>(t))) m_pTimes[t][n] = data ? (data->*kTimeColumns[t].get)() : 0;
    m_pPDX[n] = data ? DecimalText(data->GetPDXTimeInt(), data->GetPDXTimeDec()) : QStringLiteral("0");
  }
  m_pages.DisableSecondPageWhenUnused();
  if (m_pPhaseCom) {
    for (int r = 0; r < kRanges; ++r) {
      if (r == kRangePDX) continue;
      m_minimums[r] = (m_pPhaseCom->*kRangeLimits[r].getMin)();
      m_maximums[r] = (m_pPhaseCom->*kRangeLimits[r].getMax)();
    }
    m_minPDX = DecimalText(m_pPhaseCom->GetMinPDXInt(), m_pPhaseCom->GetMinPDXDec());
    m_maxPDX = DecimalText(m_pPhaseCom->GetMaxPDXInt(), m_pPhaseCom->GetMaxPDXDec());
  }
  // The switches must be set before ShowPage, which may clear the second one and then copies both
  // to their boxes.
  m_channel1 = m_pSite->GetAudChannel1() != 0;
  m_channel2 = m_pSite->GetAudChannel2() != 0;
  ShowPage();
  m_pages.SetPageRadios();
}

void CVPelPufToucPhaseTimes::ShowPage() {
  m_pages.LoadHolders();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // A missing general configuration counts as not editable. Rows are then disabled even for phases
  // that exist, but their values are still shown.
  const bool editable = general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6);
  for (int row = 0; row < kRows; ++row) {
    const bool used = editable && row < m_pages.RowsInUse();
    used ? EnableItem(RowLabelId(row)) : DisableItem(RowLabelId(row));
    for (int t = 0; t < kTimes; ++t)
      used ? EnableItem(TimeId(static_cast<Time>(t), row)) : DisableItem(TimeId(static_cast<Time>(t), row));
  }
  if (!editable)
    for (int r = 0; r < kRanges; ++r) {
      DisableItem(MinId(static_cast<Range>(r)));
      DisableItem(MaxId(static_cast<Range>(r)));
    }
  // Must come before UpdateData(false): it can clear m_channel2, and the box would otherwise keep
  // its tick.
  EnableChannels();
  UpdateData(false);
}

void CVPelPufToucPhaseTimes::EnableChannels() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool twoChannels = general && (general->IsRask() || general->IsKelmoNotElv() ||
                                       (general->IsKelmoElv() && general->HasOptionP()));
  if (!twoChannels) {
    // Other controllers have no such drives: the boxes keep their stored values.
    DisableItem(kChannel1Id);
    DisableItem(kChannel2Id);
    return;
  }
  // The second channel serves the fourth phase and later ones on the page shown.
  if (m_pages.RowsInUse() < 4) {
    m_channel2 = false;
    DisableItem(kChannel2Id);
  }
}

// Checks the page being left and switches only when it holds. The limits are checked as well,
// because they are shared by both pages and decide whether the times are in range.
void CVPelPufToucPhaseTimes::OnPageButton() {
  StartValidation();
  m_pages.StorePage();
  // Only the limits and the times decide a page change: a box that holds no number keeps its value.
  m_bValid = true;
  bool valid = ValidateHandsetRanges();
  // Times are checked only against limits that hold, or one bad limit would bring up an error line
  // for many a time. Calling ValidatePhase to the left of && makes every row report, even after a
  // failure.
  if (valid)
    for (int row = 0; row < kRows; ++row) valid = ValidatePhase(m_pages.PhaseAt(row)) && valid;
  // m_bValid was set to true above, so a failure has to be put back before FinishValidation
  // evaluates it.
  if (!valid) m_bValid = false;
  valid = FinishValidation();
  // The choice is settled before ShowPage, which draws whatever page m_pages then regards as
  // current. After a refusal the boxes are left as typed, and the radios are set again in either
  // case.
  m_pages.AcceptChoice(valid);
  if (valid) ShowPage();
  m_pages.SetPageRadios();
  // The errors window is touched only when this form is the one being edited.
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(valid);
}

int CVPelPufToucPhaseTimes::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  return m_pages.PrintPage([this] { ShowPage(); }, painter, area, withValues, saveState);
}

void CVPelPufToucPhaseTimes::ShowFormPage(int page) {
  m_pages.ShowPageUnchecked(page, [this] { ShowPage(); });
}

// ---------------------------------------------------------------- checks

bool CVPelPufToucPhaseTimes::ValidateHandsetRanges() {
  bool valid = true;
  for (int r = 0; r < kRanges; ++r) {
    const auto range = static_cast<Range>(r);
    bool inError = false;
    if (range == kRangePDX) {
      // The limits are tidied as they are checked: "5" becomes "5.0".
      inError = ValidateDecimalTime(m_maxPDX, kLowestPDX, kHighestPDX, true, 1) != kDecimalTimeValid ||
                ValidateDecimalTime(m_minPDX, kLowestPDX, kHighestPDX, true, 1) != kDecimalTimeValid ||
                !IsDecimalNotLess(m_maxPDX, m_minPDX);
    } else {
      // Testing just the outer ends is enough: once the minimum is not above the maximum, a
      // minimum of at least 0 and a maximum of at most 255 bound both. A pair such as 10 and 5
      // fails on the order.
      inError = m_maximums[r] > kByteLimit || m_minimums[r] < 0 ||
                !CDPhaseCom::LimitsInOrder(m_minimums[r], m_maximums[r]);
    }
    if (!inError) continue;
    AddErrorLine(LoadText(kRangeLimits[r].message));
    valid = false;
  }
  return valid;
}

bool CVPelPufToucPhaseTimes::ValidateTime(Time time, int phase) {
  const int value = m_pTimes[time][static_cast<std::size_t>(phase)];
  // The limits are those in the form, so an edit to a limit counts at once. With limits 5 to 20,
  // the values 0, 5 and 20 pass while 4 and 21 add a line naming the phase and both limits.
  const Range range = kTimeColumns[time].range;
  const int low = m_minimums[range];
  const int high = m_maximums[range];
  // 0 turns the time off; any other must lie within the limits (a negative time is none).
  if (CDPhaseCom::LimitedTimeRange(low, high).Allows(value)) return true;
  AddErrorLine(FormatText(LoadText(kTimeColumns[time].message), {PhaseName(phase), low, high}));
  return false;
}

bool CVPelPufToucPhaseTimes::ValidatePDXTime(int phase) {
  // A reference, so the tidying below changes the working text itself: "  .5" loses its blanks and
  // becomes "0.5", which is also what gets stored.
  QString& text = m_pPDX[static_cast<std::size_t>(phase)];
  int blanks = 0;
  while (blanks < text.size() && text.at(blanks) == QLatin1Char(' ')) ++blanks;
  text.remove(0, blanks);
  if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
  int whole = 0;
  int tenths = 0;
  // Text that is empty or cannot be read as seconds and tenths gets the "not recognised" message
  // and is not compared with the limits.
  if (text.isEmpty() || ScanSecondsAndTenths(text, &whole, &tenths) == 0) {
    AddErrorLine(FormatText(LoadText(kPDXUnknown), {PhaseName(phase)}));
    return false;
  }
  // A zero time passes even when the minimum is above zero, just as 0 does for the whole-number
  // times.
  if (whole == 0 && tenths == 0) return true;
  if (IsDecimalNotLess(text, m_minPDX) && IsDecimalNotLess(m_maxPDX, text)) return true;
  AddErrorLine(FormatText(LoadText(kPDXOutOfRange), {PhaseName(phase), m_minPDX, m_maxPDX}));
  return false;
}

bool CVPelPufToucPhaseTimes::ValidatePhase(int phase) {
  // The index reaches straight into the working arrays, so it is tested here once for both kinds
  // of time check.
  if (phase < 0 || phase >= kPhaseSlots) {
    ShowDeveloperText(FormatText(LoadText(kIndexOutOfBounds), {phase}));
    return false;
  }
  bool valid = true;
  for (int t = 0; t < kTimes; ++t) {
    const auto time = static_cast<Time>(t);
    // The check stands to the left of && so that it runs for each time, whatever the earlier ones
    // gave.
    valid = (IsWholeTime(time) ? ValidateTime(time, phase) : ValidatePDXTime(phase)) && valid;
  }
  return valid;
}

// Writes the tidied texts straight to the PDX boxes of the page shown. A full UpdateData(false)
// would also rewrite the number boxes, and with them an entry the user still has to correct.
void CVPelPufToucPhaseTimes::ShowTidiedPDX() {
  for (int row = 0; row < kRows; ++row)
    SetControlText(Control(TimeId(kPDX, row)), m_pPDX[static_cast<std::size_t>(m_pages.PhaseAt(row))]);
  SetControlText(Control(MinId(kRangePDX)), m_minPDX);
  SetControlText(Control(MaxId(kRangePDX)), m_maxPDX);
}

// ---------------------------------------------------------------- storing

bool CVPelPufToucPhaseTimes::SaveFrmData() {
  StartValidation();
  m_pages.StorePage();
  if (!m_pSite) return true;  // nothing was loaded: nothing to check or store
  if (!CheckFacilityEnabled(kCrossingFacility)) return FinishValidation();
  // Its result is not used here; the decision rests on m_bValid, which also covers boxes that
  // failed to convert when the page was stored.
  ValidateHandsetRanges();
  if (m_bValid)  // limits that hold and no box without its number: the times can be checked
    for (int phase = 0; phase < m_pages.Phases(); ++phase) ValidatePhase(phase);
  // Done before the outcome is known, so the boxes show the tidied texts even when the save is
  // refused.
  ShowTidiedPDX();
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// Writes only what differs, so that m_bDataChanged stays as it was when nothing was edited. It
// relies on SaveFrmData having validated everything, since the values are narrowed to bytes here.
void CVPelPufToucPhaseTimes::WriteData() {
  for (int phase = 0; phase < m_pages.Phases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    const auto n = static_cast<std::size_t>(phase);
    for (int t = 0; t < kTimes; ++t) {
      if (!IsWholeTime(static_cast<Time>(t))) continue;
      const auto value = static_cast<std::uint8_t>(m_pTimes[t][n]);
      if ((data->*kTimeColumns[t].get)() == value) continue;
      (data->*kTimeColumns[t].set)(value);
      m_bDataChanged = true;
    }
    int whole = 0;
    int tenths = 0;
    // The text has passed validation, so the scan fills both parts; "12.4" gives 12 and 4. They
    // are compared as a pair and stored together even if only one of them differs.
    ScanSecondsAndTenths(m_pPDX[n], &whole, &tenths);
    if (whole != data->GetPDXTimeInt() || tenths != data->GetPDXTimeDec()) {
      data->SetPDXTimeInt(static_cast<std::uint8_t>(whole));
      data->SetPDXTimeDec(static_cast<std::uint8_t>(tenths));
      m_bDataChanged = true;
    }
  }
  // The limits go with the phases: a configuration without phases keeps its stored limits.
  if (m_pages.Phases() > 0) WriteLimits();
  // The switches belong to the site and are written even without phases. They are stored as 1 or
  // 0, so any other stored value counts as a change.
  if (m_pSite->GetAudChannel1() != (m_channel1 ? 1 : 0)) {
    m_pSite->SetAudChannel1(m_channel1 ? 1 : 0);
    m_bDataChanged = true;
  }
  if (m_pSite->GetAudChannel2() != (m_channel2 ? 1 : 0)) {
    m_pSite->SetAudChannel2(m_channel2 ? 1 : 0);
    m_bDataChanged = true;
  }
}

void CVPelPufToucPhaseTimes::WriteLimits() {
  // The object is looked up afresh, because the load may have gone on without it; if there still
  // is none, the limits are not stored.
  m_pPhaseCom = CDPhaseCom::GetInstance();
  if (!m_pPhaseCom) return;
  CDPhaseCom& com = *m_pPhaseCom;
  for (int r = 0; r < kRanges; ++r) {
    if (r == kRangePDX) {
      int whole[2] = {0, 0};
      int tenths[2] = {0, 0};
      // Index 0 holds the maximum and index 1 the minimum in both arrays.
      ScanSecondsAndTenths(m_maxPDX, &whole[0], &tenths[0]);
      ScanSecondsAndTenths(m_minPDX, &whole[1], &tenths[1]);
      if (whole[0] != com.GetMaxPDXInt() || tenths[0] != com.GetMaxPDXDec()) {
        com.SetMaxPDXInt(static_cast<std::uint8_t>(whole[0]));
        com.SetMaxPDXDec(static_cast<std::uint8_t>(tenths[0]));
        m_bDataChanged = true;
      }
      if (whole[1] != com.GetMinPDXInt() || tenths[1] != com.GetMinPDXDec()) {
        com.SetMinPDXInt(static_cast<std::uint8_t>(whole[1]));
        com.SetMinPDXDec(static_cast<std::uint8_t>(tenths[1]));
        m_bDataChanged = true;
      }
      continue;
    }
    const RangeLimits& limits = kRangeLimits[r];
    // The stored byte is compared with the int from the form, and the cast follows only on a
    // difference. After validation the int lies between 0 and 255, so the cast keeps it.
    if ((com.*limits.getMax)() != m_maximums[r]) {
      (com.*limits.setMax)(static_cast<std::uint8_t>(m_maximums[r]));
      m_bDataChanged = true;
    }
    if ((com.*limits.getMin)() != m_minimums[r]) {
      (com.*limits.setMin)(static_cast<std::uint8_t>(m_minimums[r]));
      m_bDataChanged = true;
    }
  }
}
