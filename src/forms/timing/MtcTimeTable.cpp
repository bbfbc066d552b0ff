/*
 * Edits the clock's timetable a page of rows at a time. The data passes through three levels:
 * CDMtc, the arrays with an element for each entry (m_times and the like), and the m_row arrays
 * bound to the boxes on show. ReadTimeTable and WriteTimeTable work between the first two,
 * ShowPage and SavePage between the last two, using m_nPage to find the entries. SavePage must
 * therefore run before m_nPage changes if typed text is to be kept. Saving checks the entries of
 * all pages, not only the one on show, and writes none unless they all pass.
 */
#include "forms/timing/MtcTimeTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <climits>
#include <optional>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/StorableText.h"
#include "facilities/Mtc.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/TimeOfDay.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;
constexpr int kEntryBlock = 40300;        // "Timetable entry %d has invalid data in field(s):\r\n"
constexpr int kDescriptionField = 92650;  // "Description. "
constexpr unsigned kMtcFacility = 6;

// The field texts of an entry's block, in the order they are listed.
const QString kSpecialDayTypeField = QStringLiteral("Invalid Special Day Type ");
const QString kDayTypeRangeField = QStringLiteral("Day Type out of range for Firmware Issue selected. ");
const QString kNoWeekdayField =
    QStringLiteral("Day Type used does not have a day(s) of week defined in the MTC - Day Type screen ");
const QString kTimeField = QStringLiteral("Time. ");
const QString kFunctionField = QStringLiteral("Function Number. ");
const QString kPlanField = QStringLiteral("Plan/Parameter. ");
const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 150, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kTableTop = 40;
// The 44 pixels are two text lines of 22, the height of the column captions, some of which break
// over two lines.
constexpr int kFirstRowTop = kTableTop + 44;
constexpr int kPanelLeft = 720;
constexpr int kFormWidth = kPanelLeft + 300;
constexpr int kFormHeight = kFirstRowTop + CVMtcTimeTable::kRows * kRowPitch + 25;

const char kLegend[] =
    "Function Codes:\n\n0 = Isolate From CLF\n\n1 = Introduce a CLF Plan\n\n"
    "2 = Introduce a Parameter (Combination of event switches)\n\n"
    "3 = Selects an Individual event switch to be set\n\n"
    "4 = Selects an Individual event switch to be cleared. ";

struct Column {
  const char* caption;
  int left;
  int width;
};
// No., Day Type, Time, Description, Function Code, Plan/Parameter.
constexpr Column kColumns[] = {
    {"No.", 20, 40},           {"Day Type", 70, 70},        {"Time", 150, 90},
    {"Description", 250, 250}, {"Function\nCode", 510, 80}, {"Plan/\nParameter", 600, 90}};

void BuildRows(CVBaseFrm& form) {
  for (const Column& column : kColumns)
    AddLabel(form, 0, QString::fromLatin1(column.caption),
             QRect(column.left, kTableTop, column.width, 2 * kLineHeight))
        ->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  for (int row = 0; row < CVMtcTimeTable::kRows; ++row) {
    const int top = kFirstRowTop + row * kRowPitch;
    AddDigitsEdit(form, CVMtcTimeTable::NumberId(row),
                  QRect(kColumns[0].left, top, kColumns[0].width, kLineHeight))
        ->setReadOnly(true);
    AddDigitsEdit(form, CVMtcTimeTable::DayTypeId(row),
                  QRect(kColumns[1].left, top, kColumns[1].width, kLineHeight));
    AddEdit(form, CVMtcTimeTable::TimeId(row), QRect(kColumns[2].left, top, kColumns[2].width, kLineHeight));
    AddEdit(form, CVMtcTimeTable::DescriptionId(row),
            QRect(kColumns[3].left, top, kColumns[3].width, kLineHeight));
    AddDigitsEdit(form, CVMtcTimeTable::FunctionId(row),
                  QRect(kColumns[4].left, top, kColumns[4].width, kLineHeight));
    AddDigitsEdit(form, CVMtcTimeTable::PlanId(row),
                  QRect(kColumns[5].left, top, kColumns[5].width, kLineHeight));
  }
}

void BuildPanel(CVBaseFrm& form) {
  auto* pages =
      AddGroup(form, 0, QStringLiteral("View Timetable Settings"), QRect(kPanelLeft, kTableTop, 270, 90));
  const char* const captions[] = {"0 - 15", "16 - 31", "32 - 47", "48 - 63"};
  for (int page = 0; page < CVMtcTimeTable::kPages; ++page) {
    // Two buttons to a line: page 3 is at x = 15 + 130 = 145 and y = 25 + 28 = 53 within the
    // group.
    AddRadio(*pages, CVMtcTimeTable::PageButtonId(page), QString::fromLatin1(captions[page]),
             QRect(15 + (page % 2) * 130, 25 + (page / 2) * 28, 110, kLineHeight));
  }
  QLabel* legend = AddLabel(form, CVMtcTimeTable::kLegendId, QString::fromLatin1(kLegend),
                            QRect(kPanelLeft, kTableTop + 110, 270, 300));
  legend->setWordWrap(true);
  legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("MTC - Timetable"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildRows(form);
  BuildPanel(form);
  form.resize(kFormWidth, kFormHeight);
}

// Keeps the low eight bits, so 256 would become 0. WriteTimeTable relies on SaveFrmData having
// checked the values first.
std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

// The ids are not evenly spaced: rows 0 to 3 are 1172, 1173, 1176 and 1178, and from there each
// row adds one.
int CVMtcTimeTable::NumberId(int row) {
  if (row < 2) return row == 0 ? 1172 : 1173;
  if (row == 2) return 1176;
  return 1175 + row;
}

// From row 2 the ids go up in fives: 1095, 1100 and so on to 1160 for row 15. Row 1 takes the next
// step, 1165, and row 0 stands apart at 1090.
int CVMtcTimeTable::DayTypeId(int row) {
  if (row < 2) return row == 0 ? 1090 : 1165;
  return 1095 + 5 * (row - 2);
}

// Gives 0 for a page that does not exist.
int CVMtcTimeTable::PageButtonId(int page) {
  constexpr int ids[] = {kPage0Id, kPage1Id, kPage2Id, kPage3Id};
  return page >= 0 && page < kPages ? ids[page] : 0;
}

CVMtcTimeTable::CVMtcTimeTable() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // The boxes are bound to the row arrays, not to the entries, so the same controls serve every
  // page and ShowPage and SavePage must do the copying.
  for (int row = 0; row < kRows; ++row) {
    m_exchange.Add(NumberId(row), ExchangeKind::IntOrBlank, &m_rowNumbers[row]);
    m_exchange.Add(DayTypeId(row), ExchangeKind::IntOrBlank, &m_rowDayTypes[row]);
    m_exchange.Add(TimeId(row), ExchangeKind::Text, &m_rowTimes[row]);
    m_exchange.Add(DescriptionId(row), ExchangeKind::Text, &m_rowDescriptions[row]);
    m_exchange.Add(FunctionId(row), ExchangeKind::IntOrBlank, &m_rowFunctions[row]);
    m_exchange.Add(PlanId(row), ExchangeKind::IntOrBlank, &m_rowPlans[row]);
  }
  for (int page = 0; page < kPages; ++page) {
    auto* button = ControlId::Find<QRadioButton>(this, PageButtonId(page));
    ConnectSlot(button, &QRadioButton::clicked, "CVMtcTimeTable::OnPage", [this, page] { OnPage(page); });
  }
}

// ---------------------------------------------------------------- loading and paging

void CVMtcTimeTable::LoadFrmData() {
  m_pMtc = CDMtc::GetInstance();
  // Returns before anything is read, so the entries and the page on show stay as they were.
  if (!m_pMtc) {
    ShowDeveloperText(QStringLiteral("Unable to get pointer to CDMtc object in CVMtcTimeTable::LoadFrmData"));
    return;
  }
  ReadTimeTable();
  m_nPage = 0;
  CheckPageButton();
  ShowPage();
}

void CVMtcTimeTable::ReadTimeTable() {
  for (int entry = 0; entry < kEntries; ++entry) {
    std::uint8_t dayType = 0;
    std::uint8_t function = 0;
    std::uint8_t plan = 0;
    m_pMtc->GetTimeTableEntry(static_cast<std::uint8_t>(entry), &dayType, m_times[entry],
                              m_descriptions[entry], &function, &plan);
    m_dayTypes[entry] = dayType;
    m_functions[entry] = function;
    m_plans[entry] = plan;
  }
}

// Overwrites the rows and boxes with the held entries, so typed text that has not been through
// SavePage is lost. Row 5 of page 2 is entry 2 * 16 + 5 = 37.
void CVMtcTimeTable::ShowPage() {
  for (int row = 0; row < kRows; ++row) {
    const int entry = m_nPage * kRows + row;
    m_rowNumbers[row] = entry;
    m_rowDayTypes[row] = m_dayTypes[entry];
    m_rowTimes[row] = m_times[entry];
    m_rowDescriptions[row] = m_descriptions[entry];
    m_rowFunctions[row] = m_functions[entry];
    m_rowPlans[row] = m_plans[entry];
  }
  UpdateData(false);
}

// Copies the boxes into the entries of page m_nPage and returns whether this transfer alone could
// read its numbers. m_bValid is set to true first to isolate that result, then combined with its
// earlier value so that a fault found before is not forgotten. The rows are copied even when the
// transfer fails. The entry numbers are not copied back, as they follow from the page and row.
bool CVMtcTimeTable::SavePage() {
  const bool wasValid = m_bValid;
  m_bValid = true;
  UpdateData(true);
  const bool numbersRead = m_bValid;
  m_bValid = wasValid && numbersRead;
  for (int row = 0; row < kRows; ++row) {
    const int entry = m_nPage * kRows + row;
    m_dayTypes[entry] = m_rowDayTypes[row];
    m_times[entry] = m_rowTimes[row];
    m_descriptions[entry] = m_rowDescriptions[row];
    m_functions[entry] = m_rowFunctions[row];
    m_plans[entry] = m_rowPlans[row];
  }
  return numbersRead;
}

void CVMtcTimeTable::CheckPageButton() {
  if (auto* button = ControlId::Find<QRadioButton>(this, PageButtonId(m_nPage))) button->setChecked(true);
}

void CVMtcTimeTable::OnPage(int page) {
  if (page < 0 || page >= kPages) return;
  StartValidation();
  // Nothing is checked on a page change; only a box that does not hold a
  // number keeps the page, so that what was typed in it is not lost.
  if (!SavePage()) {
    // The click has already selected the new button, so the selection is put back to the page
    // still on show. ShowPage is not called here, as it would replace the text that could not be
    // read.
    CheckPageButton();
    m_strErrorText = LoadText(kValidationHeading) + m_strIntegerError;
    // The errors window is refreshed only when this form is the one being edited.
    if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
    return;
  }
  // Changed only after SavePage, which would otherwise store the old page's rows in the new page's
  // entries.
  m_nPage = page;
  CheckPageButton();
  ShowPage();
}

// Unlike OnPage, this does not call SavePage first, so the boxes are refilled from the held
// entries.
void CVMtcTimeTable::ShowFormPage(int page) {
  if (page < 0 || page >= kPages) return;
  m_nPage = page;
  CheckPageButton();
  ShowPage();
}

// ---------------------------------------------------------------- checks

QString CVMtcTimeTable::DayTypeFieldText(int entry) const {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) return {};
  // Without the clock's data no day type's weekdays are known.
  const bool timed = m_pMtc && !m_times[entry].isEmpty();
  const CDMtc::DayTypeFault fault =
      m_pMtc ? m_pMtc->EntryDayTypeFault(m_dayTypes[entry], timed, general)
             : (CDMtc::IsDayTypeAllowed(m_dayTypes[entry], CDMtc::TakesSpecialDayTypes(*general))
                    ? CDMtc::DayTypeFault::kNone
                    : CDMtc::DayTypeFault::kOutOfRange);
  switch (fault) {
    case CDMtc::DayTypeFault::kOutOfRange:
      // The same fault has two texts, chosen by whether the configuration takes special day types.
      return CDMtc::TakesSpecialDayTypes(*general) ? kSpecialDayTypeField : kDayTypeRangeField;
    case CDMtc::DayTypeFault::kNoWeekday: return kNoWeekdayField;
    case CDMtc::DayTypeFault::kNone: break;
  }
  return {};
}

// The allowed range depends on the entry's function code, so a new code can make an unchanged plan
// invalid.
QString CVMtcTimeTable::PlanFieldText(int entry) const {
  const ValueRange plans = CDMtc::PlanRangeFor(m_functions[entry], CDConfigGeneral::GetPointer());
  return plans.Contains(m_plans[entry]) ? QString() : kPlanField;
}

// Gathers the texts of all faulty fields into one block, in the order of the checks, and appends
// it to m_blocks. It also changes data: a time that can be read is replaced in m_times by the form
// to be stored, even if another field of the entry is refused.
bool CVMtcTimeTable::ValidateEntry(int entry) {
  QString fields = DayTypeFieldText(entry);
  // An empty time is accepted and stays empty.
  if (!m_times[entry].isEmpty()) {
    // Blanks separate the fields as ":" does: "7 30" is 07:30:00.
    QString text = m_times[entry].trimmed();
    text.replace(QLatin1Char(' '), QLatin1Char(':'));
    if (const std::optional<QTime> time = ReadTimeOfDay(text)) {
      // StoredTimeOfDay is given the typed text, the text the clock's data holds now and the newly
      // written form. Without the clock's data the held text is empty.
      QString held;
      QString description;
      if (m_pMtc)
        m_pMtc->GetTimeTableEntry(static_cast<std::uint8_t>(entry), nullptr, held, description, nullptr,
                                  nullptr);
      m_times[entry] = StoredTimeOfDay(m_times[entry], held, WriteTimeOfDay(*time));
    } else {
      fields += kTimeField;
    }
  }
  // The data object refuses a description the file cannot hold.
  if (!IsStorableLineText(m_descriptions[entry])) fields += LoadText(kDescriptionField);
  if (!CDMtc::kFunctionRange.Contains(m_functions[entry])) fields += kFunctionField;
  fields += PlanFieldText(entry);
  if (fields.isEmpty()) return true;
  m_blocks += FormatText(LoadText(kEntryBlock), {entry}) + fields + kLineEnd;
  return false;
}

// ---------------------------------------------------------------- saving

bool CVMtcTimeTable::SaveFrmData() {
  StartValidation();
  m_strErrorText = LoadText(kValidationHeading);
  // Comes before SavePage, so with the facility not enabled the boxes are not read and the save
  // counts as done.
  if (!CheckFacilityEnabled(kMtcFacility)) return true;
  // The result is not needed here, because a number that could not be read also leaves m_bValid
  // false, which is picked up below.
  SavePage();
  m_blocks.clear();
  bool valid = m_bValid;
  // ValidateEntry stands left of && so that it runs for every entry; the other way round, the
  // first fault would end the checks and later entries would be missing from the list.
  for (int entry = 0; entry < kEntries; ++entry) valid = ValidateEntry(entry) && valid;
  m_bValid = valid;
  if (!valid) {
    // Built afresh as heading, entry blocks in order, then the text about unreadable numbers.
    m_strErrorText = LoadText(kValidationHeading) + m_blocks + m_strIntegerError;
    return false;
  }
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteTimeTable();
  // The times show as they are stored.
  ShowPage();
  return true;
}

// Writes only entries that differ from the stored ones. Without the clock's data nothing is
// written, though SaveFrmData still returns true.
void CVMtcTimeTable::WriteTimeTable() {
  if (!m_pMtc) return;
  for (int entry = 0; entry < kEntries; ++entry) {
    const auto index = static_cast<std::uint8_t>(entry);
    std::uint8_t dayType = 0;
    std::uint8_t function = 0;
    std::uint8_t plan = 0;
    QString time;
    QString description;
    m_pMtc->GetTimeTableEntry(index, &dayType, time, description, &function, &plan);
    const std::uint8_t newDayType = LowByte(m_dayTypes[entry]);
    const std::uint8_t newFunction = LowByte(m_functions[entry]);
    const std::uint8_t newPlan = LowByte(m_plans[entry]);
    if (dayType == newDayType && function == newFunction && plan == newPlan && time == m_times[entry] &&
        description == m_descriptions[entry])
      continue;
    // m_bDataChanged is set only when the data object accepts the entry.
    if (m_pMtc->SetTimeTableEntry(index, &newDayType, m_times[entry], m_descriptions[entry], &newFunction,
                                  &newPlan))
      m_bDataChanged = true;
  }
}

// ---------------------------------------------------------------- printing

int CVMtcTimeTable::PreparePrintPage(int page, bool requiredDataOnly) {
  if (page < 0 || page >= kPages) return 0;
  m_nPage = page;
  for (int row = 0; row < kRows; ++row)
    if (!m_times[page * kRows + row].isEmpty()) return 2;
  return requiredDataOnly ? 1 : 2;
}

// Prints page m_nPage, so PreparePrintPage must have chosen it. The rows are refilled first
// because that call changes only the page number. Returns 1 while further pages follow and 0 after
// the last, whatever the base class returns.
int CVMtcTimeTable::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  ShowPage();
  CheckPageButton();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return m_nPage < kPages - 1 ? 1 : 0;
}
