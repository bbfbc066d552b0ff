/*
 * Edits sets of priority times: three rows of boxes, with one column per unit, and a grid of times
 * per unit and phase. Every set has its own grid, but all share the boxes, so a working copy in
 * m_work holds the box values of the sets not on screen. Stored data goes to the working copy,
 * then to the members and the boxes; on the way back, validation moves accepted values from the
 * members into the working copy. A change of set through the radio buttons must pass that
 * validation first. Saving checks the set shown, then stores each set from its working copy and
 * its grid.
 */
#include "forms/priority/PriorityTimeSets.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "datamodel/Phases.h"
#include "datamodel/PriorityTimeSets.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/GridPages.h"
#include "forms/structure/StageGridLayout.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kExtensionRange =
    40141;  // "Invalid Extension time for Priority unit %d, valid range is 0.0 - 31.8\r\n"
constexpr int kMaxTimeRange = 40116;       // "The Max time for Priority unit %d is out of range.\r\n"
constexpr int kInhibitRange = 40115;       // "The Inhibit time for Priority unit %d is out of range.\r\n"
constexpr int kCompensationTitle = 42231;  // "Compensation Times", above the grid
constexpr int kUnitsTitle = 42232;         // "Priority Units", left of the grid
constexpr int kCopyLabel = 40156;          // "Select Set To Copy From:"
constexpr int kSetChoice = 42233;          // "Set %d"
constexpr unsigned kPriorityFacility = 3;  // bus priority or emergency vehicles
// The limits come from the data class, so the check in ValidateExtensionTimes follows any change
// made there. The message text has its own figures and does not.
constexpr int kMaxExtensionSeconds = static_cast<int>(CDPriorityTimeSets::kExtensionSecondsRange.high);
// 31.8 s is the longest extension.
constexpr int kMaxTenthsAtLongest = static_cast<int>(CDPriorityTimeSets::kExtensionTenthsRange.high);
const QString kLineEnd = QStringLiteral("\r\n");

using Form = CVPriorityTimeSets;

// Shared by all forms of this class: SetCopyFromRunner replaces it, and OnCopySet hands it on as
// it stands.
Form::CopyFromRunner g_copyFromRunner;

// ---------------------------------------------------------------- template 3, in pixels at the forms' font

constexpr int kFormWidth = 760;
constexpr int kMinGridHeight = 160;
constexpr int kLabelX = 24;
constexpr int kLabelWidth = 160;
constexpr int kFirstColumnX = 190;
constexpr int kColumnStep = 50;
constexpr int kBoxWidth = 42;
constexpr int kHeadingY = 30;
constexpr int kFirstRowY = 76;
constexpr int kRowStep = 30;
constexpr int kSetsX = 600;

QString Tr(const char* text) { return QCoreApplication::translate("CVPriorityTimeSets", text); }

QLineEdit* Box(CVBaseFrm& form, int id, const QRect& place, bool digits) {
  // The extension box takes a decimal text, filtered as it changes.
  return digits ? AddDigitsEdit(form, id, place) : AddEdit(form, id, place);
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Priority Time Sets")),
           QRect(5, 5, kFormWidth - 10, Form::kGridTop + kMinGridHeight));
  auto* heading = AddLabel(form, 0, Tr(QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Priority Unit")),
                           QRect(kFirstColumnX, kHeadingY, Form::kUnits * kColumnStep, 18));
  heading->setAlignment(Qt::AlignCenter);
  // The order must match the rows in which the boxes are placed below: maximum in row 0, extension
  // in row 1, inhibit in row 2.
  const char* rows[] = {QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Maximum time (secs)"),
                        QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Extension time (secs)"),
                        QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Inhibit Time (secs)")};
  for (int r = 0; r < 3; ++r)
    AddLabel(form, 0, Tr(rows[r]), QRect(kLabelX, kFirstRowY + r * kRowStep, kLabelWidth, 22));
  for (int u = 0; u < Form::kUnits; ++u) {
    const int x = kFirstColumnX + u * kColumnStep;
    auto* number = AddLabel(form, 0, QString::number(u), QRect(x, kHeadingY + 22, kBoxWidth, 18));
    number->setAlignment(Qt::AlignCenter);
    Box(form, Form::MaxTimeId(u), QRect(x, kFirstRowY, kBoxWidth, 22), true);
    Box(form, Form::ExtensionId(u), QRect(x, kFirstRowY + kRowStep, kBoxWidth, 22), false);
    Box(form, Form::InhibitId(u), QRect(x, kFirstRowY + 2 * kRowStep, kBoxWidth, 22), true);
  }
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Sets")),
           QRect(kSetsX, kHeadingY - 6, 130, 96));
  // Fills two columns, row by row: set 3 has 3 % 2 = 1 and 3 / 2 = 1, so it lands at x = 614 + 56
  // = 670 and y = 48 + 28 = 76. The ids run on from kFirstSetId, which the constructor and
  // TickSetButton rely on.
  for (int s = 0; s < Form::kSets; ++s)
    AddRadio(form, Form::kFirstSetId + s, QString::number(s),
             QRect(kSetsX + 14 + (s % 2) * 56, kHeadingY + 18 + (s / 2) * 28, 50, 22));
  auto* copy = AddButton(form, Form::kCopySetId, Tr(QT_TRANSLATE_NOOP("CVPriorityTimeSets", "Copy Set")),
                         QRect(kSetsX + 10, kHeadingY + 100, 110, 26));
  // In a QDialog, Enter presses an auto-default button; turning this off keeps Enter in a time box
  // from starting a copy.
  copy->setAutoDefault(false);
  form.resize(kFormWidth, Form::kGridTop + kMinGridHeight + 10);
}

QString UnitMessage(int id, int unit) { return FormatText(LoadText(id), {unit}); }

// A row of boxes' times go into the working copy when every one fits a
// byte; otherwise each unit whose time does not adds its message.
bool TakeByteTimes(const std::array<int, Form::kUnits>& entered, const ValueRange& range, int message,
                   ByteArray& times, QStringList& lines) {
  bool valid = true;
  for (int u = 0; u < Form::kUnits; ++u)
    if (!range.Contains(entered[static_cast<std::size_t>(u)])) {
      lines.append(UnitMessage(message, u));
      valid = false;
    }
  // One refused unit leaves the whole row of times as it was. ValidateExtensionTimes differs: it
  // keeps the values of the units that pass.
  if (!valid) return false;
  for (int u = 0; u < Form::kUnits; ++u)
    times[static_cast<std::size_t>(u)] = static_cast<std::uint8_t>(entered[static_cast<std::size_t>(u)]);
  return true;
}

// A part of an extension text: digits only, empty counting as 0.
bool ReadPart(const QString& text, int* value) {
  if (text.isEmpty()) {
    *value = 0;
    return true;
  }
  // toInt alone would also take a sign or surrounding blanks; this test lets only the digits 0 to
  // 9 through, so the result cannot be negative.
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // A run of digits too long for an int makes toInt fail, and the text is then refused rather than
  // wrapped round.
  bool ok = false;
  *value = text.toInt(&ok);
  return ok;
}

// Whole seconds and tenths of an extension text "seconds.tenths" (blanks
// around the point allowed, a missing part 0); false for anything else.
bool ReadExtension(const QString& text, int* seconds, int* tenths) {
  const QString trimmed = text.trimmed();
  const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
  // Without a point the whole text is seconds: "12" gives 12 and 0, and an empty text gives 0 and
  // 0. The comma expression sets the tenths and yields true.
  if (point < 0) return ReadPart(trimmed, seconds) && (*tenths = 0, true);
  // Splits at the first point: "31.8" gives 31 and 8, ".5" gives 0 and 5. A second point, as in
  // "1.2.3", ends up in the tenths part and is refused there. "5.25" does pass with 25 tenths, so
  // the caller has to check the size. When the tenths fail, the seconds may already be written.
  return ReadPart(trimmed.left(point).trimmed(), seconds) &&
         ReadPart(trimmed.mid(point + 1).trimmed(), tenths);
}

QString ExtensionText(int seconds, int tenths) { return QStringLiteral("%1.%2").arg(seconds).arg(tenths); }

}  // namespace

CVPriorityTimeSets::CVPriorityTimeSets() : CVBaseFrm(kTemplateId, BuildTemplate) {
  CDPriorityTimeSets::New();
  // The phase count is taken once. The grids are built, loaded and read back with this same
  // number, also when Undo rebuilds them.
  m_nPhases = CDPhases::NumPhases();
  auto* sets = new QButtonGroup(this);
  for (int s = 0; s < kSets; ++s) {
    auto* button = qobject_cast<QAbstractButton*>(Control(kFirstSetId + s));
    sets->addButton(button, s);
    // Qt sends clicked for a press by the user but not for setChecked, so TickSetButton can move
    // the tick without coming back into OnSetChange.
    ConnectSlot(button, &QAbstractButton::clicked, "CVPriorityTimeSets::OnSet",
                [this, s] { OnSetChange(s); });
  }
  ConnectSlot(qobject_cast<QAbstractButton*>(Control(kCopySetId)), &QAbstractButton::clicked,
              "CVPriorityTimeSets::OnCopySet", [this] { OnCopySet(); });
  for (int u = 0; u < kUnits; ++u) {
    m_exchange.Add(MaxTimeId(u), ExchangeKind::IntOrBlank, &m_maxTimes[u])
        .Add(ExtensionId(u), ExchangeKind::Text, &m_extensions[u])
        .Add(InhibitId(u), ExchangeKind::IntOrBlank, &m_inhibitTimes[u]);
    // The extension boxes are bound as text, not as numbers; the filter limits what is typed, and
    // ReadExtension does the real parsing later.
    FilterTenths(ExtensionId(u));
  }
  CreateGrids();
  GridFormTemplate::FitToView(*this);
}

CVPriorityTimeSets::~CVPriorityTimeSets() { DeleteGrids(); }

void CVPriorityTimeSets::SetCopyFromRunner(CopyFromRunner runner) { g_copyFromRunner = std::move(runner); }

// ---------------------------------------------------------------- grids

void CVPriorityTimeSets::CreateGrids() {
  // Undo calls this on a form that already has grids, so the old ones are removed before their
  // pointers are overwritten.
  DeleteGrids();
  const GRID_INIT init = GridPages::Init(*this, kGridTop, m_nPhases, kUnits, CVGridContainer::kPhaseLetters,
                                         CVGridContainer::kNumbersFromZero);
  for (int s = 0; s < kSets; ++s)
    m_grids[static_cast<std::size_t>(s)] =
        GridPages::Make(init, s, kFirstExtraGridId, kCompensationTitle, kUnitsTitle);
  // Relies on m_nShownSet being a valid index; Undo resets it before calling.
  GridPages::Show(m_grids[static_cast<std::size_t>(m_nShownSet)]);
}

void CVPriorityTimeSets::DeleteGrids() { GridPages::DeleteAll(m_grids); }

void CVPriorityTimeSets::Resize(unsigned, int cx, int cy) {
  // The grids are listed one by one, hidden ones included, so the list has to be kept in step with
  // kSets.
  StageGridLayout::Layout(*this, {m_grids[0], m_grids[1], m_grids[2], m_grids[3]}, cx, cy, kGridTop,
                          QSize(kFormWidth, kGridTop + kMinGridHeight));
}

// ---------------------------------------------------------------- loading

void CVPriorityTimeSets::LoadSet(int set, bool copy) {
  // With copy true the working copy is refreshed from the stored set, discarding edits not yet
  // saved; with false it is shown as it stands. If there is no stored set, the working copy is
  // left alone. Either way the boxes end up with this set's values.
  SetTimes& work = m_work[static_cast<std::size_t>(set)];
  if (copy) {
    if (const CDPriorityTimeSets* stored = CDPriorityTimeSets::GetSet(set)) {
      for (int u = 0; u < kUnits; ++u) {
        const auto unit = static_cast<std::uint8_t>(u);
        work.maxTimes[unit] = stored->GetMaxGrn(unit);
        work.extInts[unit] = stored->GetExtInt(unit);
        work.extDecs[unit] = stored->GetExtDec(unit);
        work.inhibits[unit] = stored->GetInhibit(unit);
      }
    }
  }
  ShowTimes(work);
}

// Fills the members and the boxes but leaves the working copies alone, which lets OnCopySet show
// one set's times while another set is selected.
void CVPriorityTimeSets::ShowTimes(const SetTimes& work) {
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    m_extensions[at] = ExtensionText(work.extInts[at], work.extDecs[at]);
    m_maxTimes[at] = work.maxTimes[at];
    m_inhibitTimes[at] = work.inhibits[at];
  }
  UpdateData(false);
}

void CVPriorityTimeSets::LoadGrid(int set) {
  CDPriorityTimeSets* stored = CDPriorityTimeSets::GetSet(set);
  CVGridContainer* grid = m_grids[static_cast<std::size_t>(set)];
  if (!stored || !grid) return;
  for (int r = 0; r < kUnits; ++r) GridPages::LoadTimes(*grid, r, stored->GetRow(r), m_nPhases);
}

void CVPriorityTimeSets::LoadFrmData() {
  // Each LoadSet overwrites the shared boxes, so after the loop they hold the last set; showing
  // set 0 afterwards brings boxes, grid and radio button into line.
  for (int s = 0; s < kSets; ++s) {
    LoadSet(s, true);
    LoadGrid(s);
  }
  // Loading checks nothing: the first set is shown whatever the last one holds.
  ShowSetUnchecked(0);
}

void CVPriorityTimeSets::ShowForm(bool noShow, int) {
  LoadFrmData();
  // The data is loaded even when the form stays hidden.
  if (noShow) return;
  show();
  setFocus();
}

void CVPriorityTimeSets::Undo() {
  // Set first, because CreateGrids shows the grid of m_nShownSet. Rebuilding drops every cell
  // edit, and LoadFrmData then replaces the working copies with the stored values.
  m_nShownSet = 0;
  CreateGrids();
  LoadFrmData();
  GridFormTemplate::FitToView(*this);
  show();
  setFocus();
}

// ---------------------------------------------------------------- the set shown

void CVPriorityTimeSets::TickSetButton(int set) {
  if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstSetId + set))) button->setChecked(true);
}

void CVPriorityTimeSets::ShowSetUnchecked(int set) {
  // The old grid must be hidden before m_nShownSet moves on, since that index is the only record
  // of which grid is showing. Whatever the boxes hold is overwritten unread, so a caller that
  // wants it kept must have it accepted first, as OnSetChange does.
  if (CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nShownSet)]) current->hide();
  m_nShownSet = set;
  TickSetButton(set);
  GridPages::Show(m_grids[static_cast<std::size_t>(set)]);
  LoadSet(set, false);
}

// Returns true only when the new set is on screen. All checks run while m_nShownSet still names
// the old set, because validation writes the boxes' values into that set's working copy. Clicking
// the set already shown runs the same checks.
bool CVPriorityTimeSets::OnSetChange(int set) {
  if (set < 0 || set >= kSets) return false;
  CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nShownSet)];
  bool accepted = true;
  if (current && current->m_pCurrentCell && !current->m_pCurrentCell->CommitEdit()) {
    accepted = false;  // the cell showed its own message
  } else {
    // Emptied before the boxes are read, so that whatever it holds afterwards comes from this
    // read.
    m_strIntegerError.clear();
    UpdateData(true);
    QStringList lines;
    const bool valid = ValidateShownSet(lines);
    // A number box that holds no number refuses the change too: its value would be lost.
    if (!valid || !m_strIntegerError.isEmpty()) {
      accepted = false;
      // Appended to the text that stands: only validation starts it afresh.
      m_strErrorText += lines.join(QString());
      // The unit messages from the string table bring their own line end; this text is given one
      // here.
      if (!m_strIntegerError.isEmpty()) m_strErrorText += m_strIntegerError + kLineEnd;
      m_bValid = false;
      // The errors window is refreshed only when this form is the one being edited.
      if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
    }
  }
  if (!accepted) {
    // The click has already moved the tick to the refused set, so it is put back on the set still
    // shown.
    TickSetButton(m_nShownSet);
    return false;
  }
  ShowSetUnchecked(set);
  return true;
}

// ---------------------------------------------------------------- checks

bool CVPriorityTimeSets::ValidateExtensionTimes(QStringList& lines) {
  SetTimes& work = m_work[static_cast<std::size_t>(m_nShownSet)];
  bool valid = true;
  for (int u = 0; u < kUnits; ++u) {
    int seconds = 0;
    int tenths = 0;
    const bool read = ReadExtension(m_extensions[static_cast<std::size_t>(u)], &seconds, &tenths);
    // Accepts 30.9 and 31.8 but refuses 31.9 and 32.0: tenths up to 9 are allowed below the top
    // second, and only the top second has the lower limit. Negative values need no test, because
    // ReadPart admits no sign.
    if (!read || seconds > kMaxExtensionSeconds || tenths > 9 ||
        (seconds == kMaxExtensionSeconds && tenths > kMaxTenthsAtLongest)) {
      lines.append(UnitMessage(kExtensionRange, u));
      valid = false;
      // Goes on to the next unit, so one pass reports all wrong extensions; the refused unit keeps
      // its old working value.
      continue;
    }
    work.extInts[static_cast<std::size_t>(u)] = static_cast<std::uint8_t>(seconds);
    work.extDecs[static_cast<std::size_t>(u)] = static_cast<std::uint8_t>(tenths);
  }
  return valid;
}

bool CVPriorityTimeSets::ValidateMaxTimes(QStringList& lines) {
  return TakeByteTimes(m_maxTimes, CDPriorityTimeSets::kMaxTimeRange, kMaxTimeRange,
                       m_work[static_cast<std::size_t>(m_nShownSet)].maxTimes, lines);
}

bool CVPriorityTimeSets::ValidateInhibitTimes(QStringList& lines) {
  return TakeByteTimes(m_inhibitTimes, CDPriorityTimeSets::kInhibitTimeRange, kInhibitRange,
                       m_work[static_cast<std::size_t>(m_nShownSet)].inhibits, lines);
}

bool CVPriorityTimeSets::ValidateShownSet(QStringList& lines) {
  // The results are held in locals so that all three checks run; joined directly with && the first
  // failure would hide the later messages. Each check stores what it accepts as it goes, so the
  // working copy may be partly updated even when this returns false.
  const bool extensions = ValidateExtensionTimes(lines);
  const bool maxTimes = ValidateMaxTimes(lines);
  const bool inhibits = ValidateInhibitTimes(lines);
  return extensions && maxTimes && inhibits;
}

bool CVPriorityTimeSets::SaveFrmData() {
  m_bValid = true;
  if (!CheckFacilityEnabled(kPriorityFacility)) return true;
  StartValidation();
  UpdateData(true);
  CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nShownSet)];
  // An edit still open in a cell has to be committed before the grid is read for storing. If the
  // cell refuses, the save ends here without checking the boxes.
  if (current && current->m_pCurrentCell && !current->m_pCurrentCell->CommitEdit()) {
    m_bValid = false;
    return FinishValidation();
  }
  QStringList lines;
  // The result can be ignored, since every failure adds a line and the lines are reported below.
  // Only the set shown is checked: the others were checked when the user left them through
  // OnSetChange.
  ValidateShownSet(lines);
  for (const QString& line : lines) AddErrorLine(line);
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// ---------------------------------------------------------------- storing

void CVPriorityTimeSets::WriteSet(int set) {
  CDPriorityTimeSets* stored = CDPriorityTimeSets::GetSet(set);
  CVGridContainer* grid = m_grids[static_cast<std::size_t>(set)];
  if (!stored || !grid) return;
  const SetTimes& work = m_work[static_cast<std::size_t>(set)];
  if (ByteArraysDiffer(work.extInts, stored->GetExtInts())) {
    m_bDataChanged = true;
    stored->SetExtInts(work.extInts);
  }
  if (ByteArraysDiffer(work.extDecs, stored->GetExtDecs())) {
    m_bDataChanged = true;
    stored->SetExtDecs(work.extDecs);
  }
  if (ByteArraysDiffer(work.maxTimes, stored->GetMaxGreens())) {
    m_bDataChanged = true;
    stored->SetMaxGreens(work.maxTimes);
  }
  if (ByteArraysDiffer(work.inhibits, stored->GetInhibits())) {
    m_bDataChanged = true;
    stored->SetInhibits(work.inhibits);
  }
  // Grid times have no working copy: the cells themselves hold the edits until this point.
  for (int r = 0; r < kUnits; ++r) {
    const ByteArray row = GridPages::ReadTimes(*grid, r, m_nPhases);
    if (ByteArraysDiffer(row, stored->GetRow(r))) {
      m_bDataChanged = true;
      stored->SetRow(r, row);
    }
  }
}

void CVPriorityTimeSets::WriteData() {
  // Edits made before a change of set wait in the working copies, so storing only the set shown
  // would lose them.
  for (int s = 0; s < kSets; ++s) WriteSet(s);
}

// ---------------------------------------------------------------- Copy Set

void CVPriorityTimeSets::OnCopySet() {
  QStringList choices;
  // Listed in index order, so the answer from AskSource can be used directly as a set index.
  for (int s = 0; s < kSets; ++s) choices.append(FormatText(LoadText(kSetChoice), {s}));
  const int source = CVCopyFrom::AskSource(this, kCopyLabel, choices, m_nShownSet, g_copyFromRunner);
  // A negative answer means no set was picked, and nothing has been changed by then.
  if (source < 0) return;
  CVGridContainer* target = m_grids[static_cast<std::size_t>(m_nShownSet)];
  const CVGridContainer* from = m_grids[static_cast<std::size_t>(source)];
  // The cells change at once, while the three rows of times reach only the boxes and still have to
  // pass validation. They come from the source's working copy, so edits accepted there but not yet
  // saved are copied too.
  GridPages::CopyCells(*target, *from);
  // The values belong to the set shown once they are accepted (set change or validation).
  ShowTimes(m_work[static_cast<std::size_t>(source)]);
  target->update();
}

// ---------------------------------------------------------------- printing

int CVPriorityTimeSets::PreparePrintPage(int page, bool) {
  if (page < 0 || page >= kSets) return 0;
  // Remembers the set for PrintForm, which takes no page number of its own; this call therefore
  // has to come first.
  m_nPrintPage = page;
  return 2;
}

int CVPriorityTimeSets::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  // A form made for printing shows each set from its working copy; it checks and stores nothing.
  ShowSetUnchecked(m_nPrintPage);
  CVBaseFrm::PrintForm(painter, area, withValues, false);
  // m_nShownSet equals m_nPrintPage here, because ShowSetUnchecked has just set it; the grid is
  // drawn after the rest of the form.
  GridFormTemplate::PrintGrid(painter, *m_grids[static_cast<std::size_t>(m_nShownSet)], area, withValues);
  // Gives 1 while further sets remain and 0 for the last one.
  return m_nPrintPage < kSets - 1 ? 1 : 0;
}

void CVPriorityTimeSets::ShowFormPage(int page) {
  // A page outside the range is ignored. No check runs, so values typed but not yet accepted are
  // replaced.
  if (page >= 0 && page < kSets) ShowSetUnchecked(page);
}

// Pages count from 0 like the radio buttons, so page 0 is named "Set 0", the same wording as in
// the Copy Set choices.
QString CVPriorityTimeSets::FormPageName(int page) { return FormatText(LoadText(kSetChoice), {page}); }
