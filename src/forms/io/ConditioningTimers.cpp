/*
 * Shows, checks and stores the conditioning timers 32 at a time, working on copies of the data
 * object's arrays. LoadFrmData takes the copies and ShowPage puts one page of them into the
 * controls. ChangePage takes the controls back into the copies once CheckRow passes the rows, and
 * SaveFrmData does this for the shown page before WriteBack touches the data object. m_nShownPage
 * says which timers the rows stand for, so it must be set before ShowPage runs. The print methods
 * show the copies without checks.
 */
#include "forms/io/ConditioningTimers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "datamodel/StorableText.h"
#include "facilities/ConditioningTimers.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kPageName = 92245;            // "Timers %s": a page as the page list names it
constexpr int kTimeNotRecognised = 40528;   // "Time not recognised for Conditioning Timer %d."
constexpr int kDescriptionInvalid =
    40069;  // "The Timer Description for timer %d contains invalid characters."
constexpr int kMinimumAboveMaximum = 40524;
constexpr int kOutsideHandsetRange = 40526;
constexpr int kNotIn200msSteps = 40527;
constexpr int kNotInSecondSteps = 40525;

// The messages of each counting mode; its range is CDConditioningTimers::UnitsRange.
struct StepRule {
  // CheckRow tests the three values separately, so one timer can get all three of these lines.
  int timeOutOfRange;
  int maximumOutOfRange;
  int minimumOutOfRange;
};
const StepRule k200msSteps = {40519, 40521, 40523};   // 0 to 31.8 s
const StepRule kSecondSteps = {40478, 40520, 40522};  // 0 to 255 s

// Half a page: rows 0 to 15 fill the left column, rows 16 to 31 the right one.
constexpr int kRowsPerColumn = 16;

// ---------------------------------------------------------------- template
// 198, in dialog units

constexpr int kColumnLeft = 14;
constexpr int kColumnWidth = 236;
constexpr int kHeadingTop = 54;
constexpr int kFirstRowTop = 64;
constexpr int kRowHeight = 12;

// One field of a timer row and the heading over it. x counts from the left edge of its column, so
// the same parts serve both columns. The heading is kept as source text and translated when the
// template is built.
struct ColumnPart {
  const char* heading;
  int x, width;
};
// "No", then the boxes of a row.
const ColumnPart kNumberPart = {QT_TRANSLATE_NOOP("CVConditioningTimers", "No"), 0, 16};
const ColumnPart kTimePart = {QT_TRANSLATE_NOOP("CVConditioningTimers", "Value"), 18, 28};
const ColumnPart kMinimumPart = {QT_TRANSLATE_NOOP("CVConditioningTimers", "Min"), 48, 28};
const ColumnPart kMaximumPart = {QT_TRANSLATE_NOOP("CVConditioningTimers", "Max"), 78, 28};
const ColumnPart kStepsPart = {QT_TRANSLATE_NOOP("CVConditioningTimers", "200ms"), 107, 28};
const ColumnPart kDescriptionPart = {QT_TRANSLATE_NOOP("CVConditioningTimers", "Description"), 136, 94};

// The context has to be the one named in the QT_TRANSLATE_NOOP marks; under another name the
// lookup finds nothing and the source text is shown.
QString Translated(const char* text) { return QCoreApplication::translate("CVConditioningTimers", text); }

void BuildTemplate(CVBaseFrm& form) {
  using T = CVConditioningTimers;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVConditioningTimers", "Conditioning Timers")),
           FromDialogUnits(7, 4, 2 * kColumnWidth + 14, 262));
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVConditioningTimers", "Timers")),
           FromDialogUnits(kColumnLeft, 16, 90, 34));
  AddCombo(form, T::kPageListId, FromDialogUnits(kColumnLeft + 8, 30, 74, 13));
  for (int column = 0; column < 2; ++column) {
    const int left = kColumnLeft + column * kColumnWidth;
    for (const ColumnPart* part :
         {&kNumberPart, &kTimePart, &kMinimumPart, &kMaximumPart, &kStepsPart, &kDescriptionPart})
      AddLabel(form, 0, Translated(part->heading),
               FromDialogUnits(left + part->x, kHeadingTop, part->width, 9));
  }
  // Rows run down the left column first. Row 20 has 20 / 16 = 1 and 20 % 16 = 4, so it stands in
  // the right column at x 14 + 236 = 250 and y 64 + 4 * 12 = 112. The control ids count up with
  // the row, and the constructor binds the row members by the same sums.
  for (int row = 0; row < T::kRows; ++row) {
    const int left = kColumnLeft + (row / kRowsPerColumn) * kColumnWidth;
    const int top = kFirstRowTop + (row % kRowsPerColumn) * kRowHeight;
    AddLabel(form, T::kFirstNumberId + row, QString(),
             FromDialogUnits(left + kNumberPart.x, top + 2, kNumberPart.width, 9));
    AddEdit(form, T::kFirstTimeId + row, FromDialogUnits(left + kTimePart.x, top, kTimePart.width, 11));
    AddEdit(form, T::kFirstMinimumId + row,
            FromDialogUnits(left + kMinimumPart.x, top, kMinimumPart.width, 11));
    AddEdit(form, T::kFirstMaximumId + row,
            FromDialogUnits(left + kMaximumPart.x, top, kMaximumPart.width, 11));
    // The 10 unit box is centred under its 28 unit heading, with 9 units free on either side.
    AddCheck(form, T::kFirstStepsId + row, QString(),
             FromDialogUnits(left + kStepsPart.x + 9, top + 1, 10, 10));
    AddEdit(form, T::kFirstDescriptionId + row,
            FromDialogUnits(left + kDescriptionPart.x, top, kDescriptionPart.width, 11));
  }
  form.resize(FromDialogUnits(0, 0, 2 * kColumnWidth + 28, 272).size());
}

QString Message(int id, int timer) { return StringTable::Instance().Format(id, {timer}); }

}  // namespace

// The exchange keeps pointers into m_rows, so the rows must stay in place for the life of the
// form. The controls always belong to the same 32 rows; a page change only alters which timers'
// texts pass through them.
CVConditioningTimers::CVConditioningTimers() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int row = 0; row < kRows; ++row) {
    Row& r = m_rows[row];
    m_exchange.Add(kFirstNumberId + row, ExchangeKind::Text, &r.number)
        .Add(kFirstTimeId + row, ExchangeKind::Text, &r.time)
        .Add(kFirstMinimumId + row, ExchangeKind::Text, &r.minimum)
        .Add(kFirstMaximumId + row, ExchangeKind::Text, &r.maximum)
        .Add(kFirstStepsId + row, ExchangeKind::Check, &r.steps200ms)
        .Add(kFirstDescriptionId + row, ExchangeKind::Text, &r.description);
  }
  // A choice in the list goes straight to ChangePage, which may refuse it. Code that fills or sets
  // the list itself therefore has to block its signals.
  if (auto* list = qobject_cast<QComboBox*>(Control(kPageListId)))
    ConnectSlot(list, &QComboBox::currentIndexChanged, "CVConditioningTimers::OnSelchangePageList",
                [this, list] { ChangePage(list->currentIndex()); });
}

CVConditioningTimers::~CVConditioningTimers() = default;

// ---------------------------------------------------------------- loading and
// showing

void CVConditioningTimers::LoadFrmData() {
  // Without the data object m_pData stays null: SaveFrmData then reports success with nothing to
  // store, and ShowFormPage does nothing.
  m_pData = CDConditioningTimers::GetInstance();
  if (!m_pData) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDConditioningTimers object "
                       "in CVConditioningTimers::LoadFrmData"));
    return;
  }
  // Edits collect in these copies across page changes, so the data object keeps its old values
  // until a save passes.
  m_values = m_pData->GetCndtimersValues();
  m_maxValues = m_pData->GetCndtimersMaxValues();
  m_minValues = m_pData->GetCndtimersMinValues();
  m_descriptions = m_pData->GetCndtimersDescriptions();
  m_steps200ms = m_pData->GetCndtimers200msSteps();

  // With 96 timers the pages are 0 to 2, with the full 480 they are 0 to 14. A count other than
  // the full one gets the shorter list.
  m_nLastPage =
      CDConditioningTimers::TimerCount() == CDConditioningTimers::kTimers ? kLastPageAll : kLastPageOlder;
  if (auto* list = qobject_cast<QComboBox*>(Control(kPageListId))) {
    // Clearing and filling the list changes its current index. Unblocked, that would call
    // ChangePage in the middle of loading and check the old controls against the new copies.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int page = 0; page <= m_nLastPage; ++page)
      list->addItem(QStringLiteral("%1-%2").arg(page * kRows).arg(page * kRows + kRows - 1));
  }
  // With no page shown, ChangePage skips its check and its copying. Otherwise a reload would write
  // what the controls still hold over the arrays just fetched.
  m_nShownPage = -1;
  ChangePage(0);
}

// Row 0 is timer m_nShownPage * 32, so page 2 shows timers 64 to 95. An index past the end of a
// text list gives an empty text, and past the end of the steps array an unticked box.
void CVConditioningTimers::ShowPage() {
  const int first = m_nShownPage * kRows;
  for (int row = 0; row < kRows; ++row) {
    const int t = first + row;
    Row& r = m_rows[row];
    r.number = QString::number(t);
    r.time = m_values.value(t);
    r.maximum = m_maxValues.value(t);
    r.minimum = m_minValues.value(t);
    r.description = m_descriptions.value(t);
    r.steps200ms = t < static_cast<int>(m_steps200ms.size()) && m_steps200ms[t] != 0;
  }
  UpdateData(false);
}

void CVConditioningTimers::SelectPageInList(int page) {
  auto* list = qobject_cast<QComboBox*>(Control(kPageListId));
  if (!list) return;
  // Setting the index would otherwise call ChangePage again, from within ChangePage itself.
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(page);
}

// The wheel steps through the pages wherever it turns over the form.
void CVConditioningTimers::wheelEvent(QWheelEvent* event) {
  QWidget* list = Control(kPageListId);
  if (!list) return CVBaseFrm::wheelEvent(event);
  // The combo box steps its index on the wheel event, which leads to ChangePage. Turning the wheel
  // therefore checks the shown page just as a choice from the list does.
  list->setFocus();
  QCoreApplication::sendEvent(list, event);
}

// ---------------------------------------------------------------- checks

QStringList CVConditioningTimers::CheckRow(int t, const QString& timeText, const QString& minimumText,
                                           const QString& maximumText, bool steps200ms,
                                           const QString& description) {
  QStringList errors;
  using Time = CDConditioningTimers::Time;
  // A comma, a control character or the end-of-object marker would break the
  // saved list, whatever the number before it.
  auto read = [&](const QString& text) {
    std::optional<Time> time = IsStorableListItem(text) ? CDConditioningTimers::ReadTime(text) : std::nullopt;
    // The line names the timer but not the box, so a row with two unreadable texts gets it twice.
    if (!time) errors << Message(kTimeNotRecognised, t);
    return time;
  };
  const std::optional<Time> time = read(timeText);
  const std::optional<Time> maximum = read(maximumText);
  const std::optional<Time> minimum = read(minimumText);
  // The comparisons need all three numbers; with one unreadable, only the reading errors and the
  // description check remain.
  if (time && maximum && minimum) {
    const StepRule& rule = steps200ms ? k200msSteps : kSecondSteps;
    // With 0.2 s steps values compare in tenths, without in whole seconds.
    auto value = [steps200ms](const std::optional<Time>& x) {
      // For example, 31.8 s is compared as 318 with 0.2 s steps, and 255 s as 255 without them.
      return CDConditioningTimers::InUnits(*x, steps200ms);
    };
    const ValueRange units = CDConditioningTimers::UnitsRange(steps200ms);
    auto outOfRange = [&](const std::optional<Time>& x) { return !units.Contains(value(x)); };
    // One line covers the row, however many of its three values are off the step.
    if (!CDConditioningTimers::InSteps(*time, steps200ms) ||
        !CDConditioningTimers::InSteps(*maximum, steps200ms) ||
        !CDConditioningTimers::InSteps(*minimum, steps200ms))
      errors << Message(steps200ms ? kNotIn200msSteps : kNotInSecondSteps, t);
    if (!CDConditioningTimers::LimitsInOrder(value(minimum), value(maximum)))
      errors << Message(kMinimumAboveMaximum, t);
    if (outOfRange(time)) errors << Message(rule.timeOutOfRange, t);
    if (outOfRange(maximum)) errors << Message(rule.maximumOutOfRange, t);
    if (outOfRange(minimum)) errors << Message(rule.minimumOutOfRange, t);
    // This is tested in addition to the mode's own range, so a time beyond both gets two lines.
    if (!CDConditioningTimers::TimeRange(value(minimum), value(maximum)).Contains(value(time)))
      errors << Message(kOutsideHandsetRange, t);
  }
  if (!IsStorableListItem(description)) errors << Message(kDescriptionInvalid, t);
  return errors;
}

// ---------------------------------------------------------------- pages and
// storing

void CVConditioningTimers::ChangePage(int page) {
  // A combo box without a current item reports index -1, which becomes page 0 here.
  page = std::clamp(page, 0, m_nLastPage);
  StartValidation();
  if (m_nShownPage >= 0) {
    UpdateData(true);
    const int first = m_nShownPage * kRows;
    for (int row = 0; row < kRows; ++row) {
      const Row& r = m_rows[row];
      for (const QString& error :
           CheckRow(first + row, r.time, r.minimum, r.maximum, r.steps200ms, r.description))
        AddErrorLine(error);
    }
    // A page is kept whole or not at all: one bad row keeps the other 31 out of the copies too.
    if (m_bValid) {
      for (int row = 0; row < kRows; ++row) {
        const int t = first + row;
        const Row& r = m_rows[row];
        // A timer missing from any one of the arrays is skipped in all of them, so its values are
        // never kept in part.
        if (t >= m_values.size() || t >= m_maxValues.size() || t >= m_minValues.size() ||
            t >= m_descriptions.size() || t >= static_cast<int>(m_steps200ms.size()))
          continue;
        m_values[t] = r.time;
        m_maxValues[t] = r.maximum;
        m_minValues[t] = r.minimum;
        m_descriptions[t] = r.description;
        m_steps200ms[t] = r.steps200ms ? 1 : 0;
      }
    }
  }
  const bool valid = FinishValidation();
  if (valid) {
    m_nShownPage = page;
    ShowPage();
  }
  // After a refusal the list already names the page asked for; this sets it back to the page still
  // shown.
  SelectPageInList(m_nShownPage);
  // The Errors window belongs to the form being edited, so a form that is not the current one
  // leaves it alone.
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(valid);
}

bool CVConditioningTimers::SaveFrmData() {
  if (!m_pData || m_nShownPage < 0) return true;
  // Checking the shown page is enough: a page can be left through the list only after passing, and
  // a page not opened still holds the loaded texts.
  ChangePage(m_nShownPage);
  if (!m_bValid) return false;
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteBack();
  return true;
}

void CVConditioningTimers::WriteBack() {
  if (!m_pData) return;
  // The steps are assigned through the getter, which works only while it returns a reference; with
  // a copy the assignment would be lost without an error.
  if (ByteArraysDiffer(m_steps200ms, m_pData->GetCndtimers200msSteps())) {
    m_pData->GetCndtimers200msSteps() = m_steps200ms;
    m_bDataChanged = true;
  }
  // Every text passed the checks or came from the object, so each is stored.
  if (StringArraysDiffer(m_values, m_pData->GetCndtimersValues())) {
    m_pData->SetCndtimersValues(m_values);
    m_bDataChanged = true;
  }
  if (StringArraysDiffer(m_maxValues, m_pData->GetCndtimersMaxValues())) {
    m_pData->SetCndtimersMaxValues(m_maxValues);
    m_bDataChanged = true;
  }
  if (StringArraysDiffer(m_minValues, m_pData->GetCndtimersMinValues())) {
    m_pData->SetCndtimersMinValues(m_minValues);
    m_bDataChanged = true;
  }
  if (StringArraysDiffer(m_descriptions, m_pData->GetCndtimersDescriptions())) {
    m_pData->SetCndtimersDescriptions(m_descriptions);
    m_bDataChanged = true;
  }
}

// ---------------------------------------------------------------- printing

void CVConditioningTimers::ShowFormPage(int page) {
  // A page outside the list is ignored here, whereas ChangePage and PrintForm clamp it.
  if (!m_pData || page < 0 || page > m_nLastPage) return;
  // As the page list shows a page, but checking and keeping nothing of the page shown before.
  m_nShownPage = page;
  SelectPageInList(page);
  ShowPage();
}

// Takes the range from the list entry, so page 1 becomes "Timers 32-63". The name is empty for a
// page the list does not have.
QString CVConditioningTimers::FormPageName(int page) {
  const auto* list = qobject_cast<const QComboBox*>(Control(kPageListId));
  return list && page >= 0 && page < list->count() ? FormatText(LoadText(kPageName), {list->itemText(page)})
                                                   : QString();
}

// Remembers the page for PrintForm, which takes no page number and so relies on this call coming
// first. The result is 2 when a timer of the page has a time text; a description or a limit alone
// does not count.
int CVConditioningTimers::PreparePrintPage(int page, bool requiredDataOnly) {
  m_nPrintPage = page;
  if (page >= 0 && page <= m_nLastPage) {
    for (int t = page * kRows; t < (page + 1) * kRows; ++t)
      if (!m_values.value(t).isEmpty()) return 2;
  }
  if (!requiredDataOnly) return 2;
  // A page without times gives 1 while later pages follow and 0 on the last.
  return page < m_nLastPage ? 1 : 0;
}

// A form made for printing never checks or stores: the page to print is
// shown from the form's copies as they are.
int CVConditioningTimers::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  m_nShownPage = std::clamp(m_nPrintPage, 0, m_nLastPage);
  SelectPageInList(m_nShownPage);
  ShowPage();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // The result tells whether pages follow the one printed; the base form's own result is not used.
  return m_nShownPage < m_nLastPage ? 1 : 0;
}
