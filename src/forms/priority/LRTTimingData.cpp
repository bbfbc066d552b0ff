/*
 * Edits eight time sets of ten byte values for 16 units, showing one set at a time in a grid of
 * boxes. Loading copies the data objects into m_work; ShowPage moves one set from there through
 * m_values into the boxes, and StorePage brings it back after the checks. m_nTimeSet is the set
 * whose values the boxes hold, while m_nTimeSetRadio is the button ticked, and the two differ
 * while a change of set is under way. The data objects are changed in WriteData, after the set
 * shown has passed its checks.
 */
#include "forms/priority/LRTTimingData.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "facilities/LRTData.h"
#include "facilities/LRTTimeSet.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kTimingRange = 42410;    // "Unit %d: All timing values must be in the range 0 and 255."
constexpr int kCopyLabel = 40156;      // "Select Set To Copy From:"
constexpr int kTimeSetChoice = 42416;  // "Time Set %c"
constexpr int kMaxByte = 255;

using Form = CVLRTTimingData;

// One runner serves all forms of this type; OnCopySet hands it to AskSource as it stands, empty or
// not.
Form::CopyFromRunner g_copyFromRunner;

// The boxes of each column, row 0 first.
constexpr int kColumnIds[Form::kColumns][Form::kUnits] = {
    {3287, 3288, 3289, 3290, 3292, 3293, 3294, 3295, 3296, 3297, 3298, 3299, 3300, 3301, 3302, 3304},
    {3291, 3305, 3306, 3307, 3308, 3309, 3310, 3311, 3312, 3313, 3314, 3315, 3316, 3317, 3318, 3319},
    {3303, 3320, 3321, 3322, 3323, 3324, 3325, 3326, 3327, 3328, 3329, 3330, 3331, 3332, 3333, 3334},
    {3336, 3337, 3338, 3340, 3341, 3342, 3343, 3344, 3345, 3346, 3347, 3348, 3349, 3350, 3351, 3352},
    {3339, 3353, 3354, 3355, 3356, 3357, 3358, 3359, 3360, 3361, 3362, 3363, 3364, 3365, 3366, 3367},
    {3368, 3369, 3370, 3371, 3372, 3373, 3374, 3375, 3376, 3377, 3378, 3379, 3380, 3381, 3382, 3383},
    {3384, 3388, 3389, 3390, 3391, 3392, 3393, 3394, 3395, 3396, 3397, 3398, 3399, 3400, 3401, 3402},
    {3385, 3403, 3404, 3405, 3406, 3407, 3408, 3409, 3410, 3411, 3412, 3413, 3414, 3415, 3416, 3417},
    {3386, 3418, 3419, 3420, 3421, 3422, 3423, 3424, 3425, 3426, 3427, 3428, 3429, 3430, 3431, 3432},
    {3387, 3433, 3434, 3435, 3436, 3437, 3438, 3439, 3440, 3441, 3442, 3443, 3444, 3445, 3446, 3447},
};

const char* const kHeadings[Form::kColumns] = {
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Prepare\nDelay"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Advance\nDelay"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Stopline\nPresence\nDelay"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Stopline\nCleared\nDelay"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Cancel\nDelay"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Stopline\nInfluence\nPeriod"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Cancel\nTimeout"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Follow\nInhibit\n(x10)"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Overlap\nWindow"),
    QT_TRANSLATE_NOOP("CVLRTTimingData", "Overlap\nInhibit\n(x10)"),
};

// ---------------------------------------------------------------- template 268, in dialog units

constexpr int kFormWidth = 462;
constexpr int kSetsTop = 16;
constexpr int kGroupTop = 48;
constexpr int kHeadingTop = 62;
constexpr int kFirstRowTop = 92;
constexpr int kRowStep = 13;
constexpr int kFirstColumnX = 42;
constexpr int kColumnStep = 40;
constexpr int kPeriodsGap = 8;  // between the two groups

QString Tr(const char* text) { return QCoreApplication::translate("CVLRTTimingData", text); }

// Columns from 5 on move right by the gap between the groups: column 4 starts at 42 + 160 = 202,
// column 5 at 42 + 200 + 8 = 250.
int ColumnX(int column) { return kFirstColumnX + column * kColumnStep + (column >= 5 ? kPeriodsGap : 0); }

void BuildTemplate(CVBaseFrm& form) {
  // 92 + 16 * 13 = 300; the group frames and the form height are derived from this, so they follow
  // a changed row step.
  const int rowsBottom = kFirstRowTop + Form::kUnits * kRowStep;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Tr(QT_TRANSLATE_NOOP("CVLRTTimingData", "LRT Timing Data")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 10));
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTTimingData", "Time Sets")),
           FromDialogUnits(12, kSetsTop, 224, 28));
  // The group makes the eight buttons exclude one another; its parent, the form, deletes it.
  auto* sets = new QButtonGroup(&form);
  for (int s = 0; s < Form::kTimeSets; ++s) {
    sets->addButton(AddRadio(form, Form::kFirstTimeSetId + s, QString(QChar('A' + s)),
                             FromDialogUnits(20 + s * 26, kSetsTop + 12, 24, 10)),
                    s);
  }
  auto* copy = AddButton(form, Form::kCopySetId, Tr(QT_TRANSLATE_NOOP("CVLRTTimingData", "Copy Set")),
                         FromDialogUnits(246, kSetsTop + 9, 50, 14));
  // Inside a dialog, an auto-default button could be pressed by Enter typed in one of the boxes.
  copy->setAutoDefault(false);
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTTimingData", "Event Data")),
           FromDialogUnits(ColumnX(0) - 4, kGroupTop, 5 * kColumnStep + 4, rowsBottom - kGroupTop + 4));
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTTimingData", "Periods")),
           FromDialogUnits(ColumnX(5) - 4, kGroupTop, 5 * kColumnStep + 4, rowsBottom - kGroupTop + 4));
  auto* unitHeading = AddLabel(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTTimingData", "LRT\nUnit")),
                               FromDialogUnits(10, kHeadingTop, 26, 26));
  unitHeading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  for (int c = 0; c < Form::kColumns; ++c) {
    auto* heading = AddLabel(form, 0, Tr(kHeadings[c]),
                             FromDialogUnits(ColumnX(c) - 2, kHeadingTop, kColumnStep - 2, 28));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  }
  for (int r = 0; r < Form::kUnits; ++r) {
    const int top = kFirstRowTop + r * kRowStep;
    auto* unit = AddLabel(form, 0, QString::number(r), FromDialogUnits(10, top, 26, 11));
    unit->setAlignment(Qt::AlignCenter);
    for (int c = 0; c < Form::kColumns; ++c) {
      auto* edit = AddEdit(form, Form::BoxId(c, r), FromDialogUnits(ColumnX(c), top, kColumnStep - 8, 11));
      // The pattern limits the characters, not the size: 300 can be typed and is left for
      // CheckPage to refuse. The box owns its validator.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
  }
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 18).size());
}

bool OutsideByte(int value) { return value < 0 || value > kMaxByte; }

}  // namespace

// The ids follow no formula (column 0 goes from 3290 in row 3 to 3292 in row 4), hence the table.
// Neither index is checked: column must be 0 to 9 and row 0 to 15.
int CVLRTTimingData::BoxId(int column, int row) { return kColumnIds[column][row]; }

void CVLRTTimingData::SetCopyFromRunner(CopyFromRunner runner) { g_copyFromRunner = std::move(runner); }

CVLRTTimingData::CVLRTTimingData() : CVLRTPagedForm(kTemplateId, BuildTemplate) {
  // Gives the columns their 16 entries at once, so that Working() and ShowPage() can index them
  // before any data is loaded.
  for (auto& set : m_work)
    for (ByteArray& column : set) column.assign(kUnits, 0);
  // Binds the box at column c, row r to m_values[c][r]; UpdateData then moves the whole grid in
  // either direction.
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kUnits; ++r)
      m_exchange.Add(BoxId(c, r), ExchangeKind::IntOrBlank, &m_values[static_cast<std::size_t>(c)][r]);
  for (int s = 0; s < kTimeSets; ++s)
    if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstTimeSetId + s)))
      ConnectSlot(button, &QAbstractButton::clicked, "CVLRTTimingData::OnTimeSetRadio",
                  [this] { OnTimeSetRadio(); });
  ConnectSlot(qobject_cast<QAbstractButton*>(Control(kCopySetId)), &QAbstractButton::clicked,
              "CVLRTTimingData::OnCopySet", [this] { OnCopySet(); });
}

CVLRTTimingData::~CVLRTTimingData() = default;

// The order here must match kColumnIds and kHeadings, since a column number is the one link
// between a box, its heading and its array. The result refers into the set itself, so StoreArray
// changes the data object in place.
ByteArray& CVLRTTimingData::StoredArray(CDLRTTimeSet& set, int column) {
  ByteArray* arrays[kColumns] = {&set.m_prepareDelays,          &set.m_advanceDelays,
                                 &set.m_stoplinePresenceDelays, &set.m_stoplineClearedDelays,
                                 &set.m_cancelDelays,           &set.m_stoplineInfluencePeriods,
                                 &set.m_cancelTimeouts,         &set.m_followInhibits,
                                 &set.m_overlapWindows,         &set.m_overlapInhibits};
  return *arrays[column];
}

std::uint8_t CVLRTTimingData::Working(int column, int timeSet, int unit) const {
  return m_work[static_cast<std::size_t>(timeSet)][static_cast<std::size_t>(column)]
               [static_cast<std::size_t>(unit)];
}

// While this is false, SaveFrmData succeeds without checking or writing anything.
bool CVLRTTimingData::IsLoaded() const { return m_bLoaded && m_pLRTData; }

// ---------------------------------------------------------------- loading and showing

void CVLRTTimingData::LoadFrmData() {
  // Set 0 stands for the whole collection: it is created when set 0 is missing, and loading counts
  // as failed if set 0 is still missing afterwards.
  if (!CDLRTTimeSet::GetSet(0)) CDLRTTimeSet::New();
  m_bLoaded = CDLRTTimeSet::GetSet(0) != nullptr;
  if (!m_bLoaded)
    ShowDeveloperText(QStringLiteral("Failed to create LRTTimeSets object in CVLRTTimingData::LoadFrmData"));
  m_pLRTData = CDLRTData::GetInstance();
  if (!m_pLRTData)
    ShowDeveloperText(QStringLiteral("Failed to create LRTData object in CVLRTTimingData::LoadFrmData"));
  // A missing set is shown as zeros, and Sized pads a short array with zeros, so m_work has 16
  // entries per column in either case.
  for (int s = 0; s < kTimeSets; ++s) {
    CDLRTTimeSet* set = CDLRTTimeSet::GetSet(s);
    for (int c = 0; c < kColumns; ++c)
      m_work[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] =
          set ? Sized(StoredArray(*set, c), kUnits, 0) : ByteArray(kUnits, 0);
  }
  // Undo comes through here too, so it drops the edits of all eight sets and returns to set A.
  m_nTimeSet = 0;
  m_nTimeSetRadio = 0;
  ShowPage();
}

void CVLRTTimingData::TickTimeSet(int timeSet) {
  // setChecked does not emit clicked, so ticking a button from code does not start another
  // OnTimeSetRadio.
  if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstTimeSetId + timeSet)))
    button->setChecked(true);
}

void CVLRTTimingData::ShowPage() {
  const auto& work = m_work[static_cast<std::size_t>(m_nTimeSet)];
  for (int r = 0; r < kUnits; ++r) {
    // A unit without a phase still shows its values; its boxes are disabled, not blanked.
    const bool configured = IsUnitConfigured(r);
    for (int c = 0; c < kColumns; ++c) {
      m_values[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
          work[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (QWidget* box = Control(BoxId(c, r))) box->setEnabled(configured);
    }
  }
  UpdateData(false);
  TickTimeSet(m_nTimeSetRadio);
}

// After a click the radio buttons already name the new set while the boxes still hold the old one.
// The new set is therefore noted in m_nTimeSetRadio and m_nTimeSet is left alone.
void CVLRTTimingData::ReadControls() {
  UpdateData(true);
  for (int s = 0; s < kTimeSets; ++s)
    if (auto* button = qobject_cast<QAbstractButton*>(Control(kFirstTimeSetId + s));
        button && button->isChecked())
      m_nTimeSetRadio = s;
}

// Going from A to C: ReadControls notes 2 in m_nTimeSetRadio, StorePage files the boxes in
// m_work[0], TakePage sets m_nTimeSet to 2 and ShowPage fills the boxes from m_work[2]. Had a
// configured unit held 300, KeepPage would tick A again. The page argument is ignored by this
// screen.
void CVLRTTimingData::OnTimeSetRadio() { ChangePage(0, kKeepSelection); }

// ---------------------------------------------------------------- checks and storing

void CVLRTTimingData::CheckPage() {
  for (int r = 0; r < kUnits; ++r) {
    if (!IsUnitConfigured(r)) continue;
    for (int c = 0; c < kColumns; ++c)
      if (OutsideByte(m_values[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)])) {
        // The message names the unit, not the column, so one line is enough for a row however many
        // of its values are out of range.
        AddPageError(FormatText(LoadText(kTimingRange), {r}));
        break;
      }
  }
}

void CVLRTTimingData::StorePage() {
  // Uses m_nTimeSet, not the radio value, because the values read belong to the set that was on
  // show.
  auto& work = m_work[static_cast<std::size_t>(m_nTimeSet)];
  for (int r = 0; r < kUnits; ++r)
    for (int c = 0; c < kColumns; ++c) {
      // A row left unchecked (no LRT phase) keeps its stored value where the box holds no byte.
      const int value = m_values[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (!OutsideByte(value))
        work[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(value);
    }
}

// An explicit time set overrides the one read from the buttons. It is not range checked here, so
// callers must pass 0 to 7.
void CVLRTTimingData::TakePage(int, int timeSet) {
  if (timeSet != kKeepSelection) m_nTimeSetRadio = timeSet;
  m_nTimeSet = m_nTimeSetRadio;
}

// m_values still holds what ReadControls took from the boxes, so this puts those entries back and
// not the working copy; ShowPage here would lose them.
void CVLRTTimingData::KeepPage() {
  m_nTimeSetRadio = m_nTimeSet;
  UpdateData(false);
  TickTimeSet(m_nTimeSet);
}

// Goes through all eight sets, as edits to sets visited earlier exist in m_work alone until now.
// m_bDataChanged is raised when an array really changed and is not cleared here.
void CVLRTTimingData::WriteData() {
  for (int s = 0; s < kTimeSets; ++s) {
    CDLRTTimeSet* set = CDLRTTimeSet::GetSet(s);
    if (!set) continue;
    for (int c = 0; c < kColumns; ++c)
      if (StoreArray(StoredArray(*set, c), m_work[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)]))
        m_bDataChanged = true;
  }
}

// ---------------------------------------------------------------- Copy Set

void CVLRTTimingData::OnCopySet() {
  QStringList choices;
  for (int s = 0; s < kTimeSets; ++s) choices.append(FormatText(LoadText(kTimeSetChoice), {QChar('A' + s)}));
  const int source = CVCopyFrom::AskSource(this, kCopyLabel, choices, m_nTimeSet, g_copyFromRunner);
  // Copies all ten columns, for units without a phase as well, into the working copy; the data
  // object gets them later through WriteData. A negative answer means no source was chosen.
  if (source >= 0) m_work[static_cast<std::size_t>(m_nTimeSet)] = m_work[static_cast<std::size_t>(source)];
  // Entries typed since the time set was last taken are replaced.
  ShowPage();
}

// ---------------------------------------------------------------- printing

int CVLRTTimingData::PreparePrintPage(int page, bool requiredDataOnly) {
  // A valid page answers 2 when a unit is configured or all data is wanted. Otherwise pages 0 to 6
  // answer 1 and page 7 answers 0. The page is remembered because PrintForm is not given one.
  if (page < 0 || page >= kTimeSets) return 0;
  m_nPrintPage = page;
  if (AnyUnitConfigured() || !requiredDataOnly) return 2;
  return page < kTimeSets - 1 ? 1 : 0;
}

// A form made for printing shows each time set from its working copy: it checks and stores nothing.
int CVLRTTimingData::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // Relies on PreparePrintPage having set m_nPrintPage. The result is 1 while further time sets
  // follow and 0 after the last, page 7.
  TakePage(0, m_nPrintPage);
  ShowPage();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return m_nPrintPage < kTimeSets - 1 ? 1 : 0;
}

// Changes the set without ReadControls or StorePage, so entries in the boxes must already have
// been taken into the working copy to survive.
void CVLRTTimingData::ShowFormPage(int page) {
  if (page < 0 || page >= kTimeSets) return;
  TakePage(0, page);
  ShowPage();
}

QString CVLRTTimingData::FormPageName(int page) {
  return FormatText(LoadText(kTimeSetChoice), {QChar('A' + page)});
}
