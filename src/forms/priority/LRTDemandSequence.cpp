/*
 * Edits the influence, phase and period of each step and LRT unit through a page of three steps
 * and one time set. LoadFrmData copies the step arrays into working copies, ShowPage moves one
 * page of them into the exchange members and the controls, and ReadControls and StorePage go the
 * other way; WriteData puts the working copies back into the steps. The shown page (m_nPage,
 * m_nTimeSet) is kept apart from the selected one (m_nPageRadio, m_nTimeSetRadio), since a click
 * changes the radio buttons while the boxes still hold the old page. StorePage therefore has to
 * run before TakePage makes the two equal.
 */
#include "forms/priority/LRTDemandSequence.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "datamodel/Phases.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kPeriodRange = 42412;    // "Unit %d, Step %d: Period values must be in the range 0 and 255."
constexpr int kStepCaption = 42414;    // "Step %d"
constexpr int kCopyLabel = 40156;      // "Select Set To Copy From:"
constexpr int kTimeSetChoice = 42416;  // "Time Set %c"
constexpr int kPartName = 92241;       // "Steps %s, Time Set %c"
constexpr int kCopyCaption = 42476;    // "Copy Set for Steps"
// Both the upper limit of a period and the period given to units that have no stored value.
constexpr int kMaxByte = 255;

using Form = CVLRTDemandSequence;

// Shared by the prepare and the advance form; it stays empty until SetCopyFromRunner sets it.
Form::CopyFromRunner g_copyFromRunner;

// Per column of the page, row 0 first.
constexpr int kInfluenceIds[Form::kColumns][Form::kUnits] = {
    {3077, 3089, 3090, 3091, 3092, 3093, 3094, 3095, 3096, 3098, 3099, 3100, 3101, 3102, 3103, 3104},
    {3105, 3106, 3107, 3108, 3109, 3110, 3111, 3112, 3113, 3114, 3115, 3116, 3117, 3118, 3119, 3120},
    {3121, 3122, 3123, 3124, 3125, 3126, 3127, 3128, 3129, 3130, 3131, 3132, 3133, 3134, 3135, 3136}};
// The ids have gaps, so they can't be computed from the row: in column 0 row 4 is 3189, between
// 3081 and 3083.
constexpr int kPhaseListIds[Form::kColumns][Form::kUnits] = {
    {3078, 3079, 3080, 3081, 3189, 3083, 3084, 3085, 3086, 3087, 3088, 3097, 3185, 3186, 3187, 3188},
    {3190, 3191, 3192, 3193, 3194, 3195, 3196, 3197, 3198, 3199, 3200, 3201, 3202, 3203, 3204, 3205},
    {3206, 3207, 3208, 3209, 3210, 3211, 3212, 3213, 3214, 3215, 3216, 3217, 3218, 3219, 3220, 3221}};
// Columns 1 and 2 begin with the highest id of their range (3301, then 3286 onwards), so adding
// the row to the first id would reach the wrong box.
constexpr int kPeriodIds[Form::kColumns][Form::kUnits] = {
    {3270, 3271, 3272, 3273, 3274, 3275, 3276, 3277, 3278, 3279, 3280, 3281, 3282, 3283, 3284, 3285},
    {3301, 3286, 3287, 3288, 3289, 3290, 3291, 3292, 3293, 3294, 3295, 3296, 3297, 3298, 3299, 3300},
    {3317, 3302, 3303, 3304, 3305, 3306, 3307, 3308, 3309, 3310, 3311, 3312, 3313, 3314, 3315, 3316}};

// ---------------------------------------------------------------- template 271, in dialog units

constexpr int kFormWidth = 572;
constexpr int kTopRow = 16;
constexpr int kGroupTop = 48;
constexpr int kFirstRowTop = 82;
constexpr int kRowStep = 13;
constexpr int kFirstGroupX = 40;
constexpr int kGroupStep = 124;
// 40 + 3 * 124 + 4 = 416, just right of the third step group; the legend group then gets 572 - 416
// - 10 = 146 units of width.
constexpr int kLegendX = kFirstGroupX + Form::kColumns * kGroupStep + 4;

QString Tr(const char* text) { return QCoreApplication::translate("CVLRTDemandSequence", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h) {
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  label->setWordWrap(true);
  return label;
}

// Handed to the base constructor, so the controls exist under their ids before the constructor
// body registers and connects them. Captions that depend on the page are left for ShowPage.
void BuildTemplate(CVBaseFrm& form) {
  // 82 + 16 * 13 = 290, the bottom edge of the last row; the frame, the step groups and the form
  // height are measured from it.
  const int rowsBottom = kFirstRowTop + Form::kUnits * kRowStep;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "LRT <> Influence Actions")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 10));
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "Steps")),
           FromDialogUnits(12, kTopRow, 76, 28));
  // Qt makes radio buttons with a common parent exclude one another, so the pages and the time
  // sets each need their own group; otherwise choosing a time set could clear the page.
  auto* pages = new QButtonGroup(&form);
  const char* pageCaptions[Form::kPages] = {"0 - 2", "3 - 5"};
  for (int p = 0; p < Form::kPages; ++p) {
    pages->addButton(AddRadio(form, Form::kFirstPageId + p, QString::fromLatin1(pageCaptions[p]),
                              FromDialogUnits(18 + p * 34, kTopRow + 12, 32, 10)),
                     p);
  }
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "Time Sets")),
           FromDialogUnits(96, kTopRow, 224, 28));
  auto* sets = new QButtonGroup(&form);
  for (int s = 0; s < Form::kTimeSets; ++s) {
    sets->addButton(AddRadio(form, Form::kFirstTimeSetId + s, QString(QChar('A' + s)),
                             FromDialogUnits(104 + s * 26, kTopRow + 12, 24, 10)),
                    s);
  }
  // Created without a caption because the text names the steps shown; ShowPage sets it.
  auto* copy = AddButton(form, Form::kCopySetId, QString(), FromDialogUnits(330, kTopRow + 9, 100, 14));
  copy->setAutoDefault(false);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "LRT Unit")), 8, kFirstRowTop - 22, 30, 20);
  for (int c = 0; c < Form::kColumns; ++c) {
    const int x = kFirstGroupX + c * kGroupStep;
    // The title is replaced by the numbered step caption each time ShowPage runs.
    AddGroup(form, Form::kStepGroupIds[static_cast<std::size_t>(c)],
             Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "Step")),
             FromDialogUnits(x, kGroupTop, kGroupStep - 4, rowsBottom - kGroupTop + 4));
    Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "Influence")), x + 2, kFirstRowTop - 22, 38, 20);
    Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "Influence\nPhase")), x + 40, kFirstRowTop - 22,
          38, 20);
    Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "Influence\nPeriod")), x + 78, kFirstRowTop - 22,
          38, 20);
  }
  for (int r = 0; r < Form::kUnits; ++r) {
    const int top = kFirstRowTop + r * kRowStep;
    auto* label =
        AddLabel(form, Form::kFirstRowLabelId + r, QString::number(r), FromDialogUnits(8, top, 30, 11));
    label->setAlignment(Qt::AlignCenter);
    for (int c = 0; c < Form::kColumns; ++c) {
      const int x = kFirstGroupX + c * kGroupStep;
      AddDigitsEdit(form, Form::InfluenceId(c, r), FromDialogUnits(x + 10, top, 24, 11));
      // The list stays empty here: its entries depend on the number of phases, which LoadFrmData
      // reads.
      AddCombo(form, Form::PhaseListId(c, r), FromDialogUnits(x + 43, top, 32, 11));
      AddDigitsEdit(form, Form::PeriodId(c, r), FromDialogUnits(x + 85, top, 24, 11));
    }
  }
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence", "LRT Influences")),
           FromDialogUnits(kLegendX, kGroupTop, kFormWidth - kLegendX - 10, 150));
  // Help text for the user only. Changing it doesn't change what is accepted; CheckPage leaves
  // that to CDLRTStep::InfluenceFaults.
  auto* legend = AddLabel(form, Form::kLegendId,
                          Tr(QT_TRANSLATE_NOOP("CVLRTDemandSequence",
                                               "0 - Revoke LRT Request\n1 - Immediate Move\n"
                                               "2 - Demand Dependent Move\n3 - Hold\n4 - Allow Move\n"
                                               "5 - Add Immediate Move\n6 - Add Demand Dependent Move\n"
                                               "10 - Add Latched Demand\n11 - Insert LRT Request\n"
                                               "12 - Add Allow Move")),
                          FromDialogUnits(kLegendX + 6, kGroupTop + 12, kFormWidth - kLegendX - 20, 134));
  legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 18).size());
}

// CheckPage uses this to report a period, StorePage to guard its casts to one byte, where 256
// would turn into 0 and -1 into 255.
bool OutsideByte(int value) { return value < 0 || value > kMaxByte; }

// Serves the Copy Set push button as well as the radio buttons, as both derive from
// QAbstractButton. The result is null when the control is absent or of another kind, so callers
// that use it directly test it first.
QAbstractButton* RadioButton(const CVBaseFrm& form, int id) {
  return qobject_cast<QAbstractButton*>(form.Control(id));
}

}  // namespace

// The three id lookups check no bounds: column must be 0 to 2 and row 0 to 15. InfluenceId(1, 0),
// for example, is 3105.
int CVLRTDemandSequence::InfluenceId(int column, int row) { return kInfluenceIds[column][row]; }
int CVLRTDemandSequence::PhaseListId(int column, int row) { return kPhaseListIds[column][row]; }
int CVLRTDemandSequence::PeriodId(int column, int row) { return kPeriodIds[column][row]; }

bool CVLRTDemandSequence::IsInfluence(int influence) { return CDLRTStep::IsInfluence(influence); }

bool CVLRTDemandSequence::NeedsPhase(int influence) { return CDLRTStep::NeedsPhase(influence); }

void CVLRTDemandSequence::SetCopyFromRunner(CopyFromRunner runner) { g_copyFromRunner = std::move(runner); }

// The className is used in the developer messages of LoadFrmData. Only the pointer is kept, so the
// text must outlive the form, as the string literals of the two derived classes do.
CVLRTDemandSequence::CVLRTDemandSequence(bool advance, const char* className)
    : CVLRTPagedForm(kTemplateId, BuildTemplate), m_bAdvance(advance), m_className(className) {
  // The working copies get their full 16 entries before anything is loaded, because the accessors
  // and ShowPage index them by unit without a check.
  for (int s = 0; s < kSteps; ++s) {
    const auto at = static_cast<std::size_t>(s);
    m_workInfluences[at] = ByteArray(kUnits, 0);
    m_workPhases[at] = ByteArray(kUnits, kNoPhase);
    for (ByteArray& periods : m_workPeriods[at]) periods = ByteArray(kUnits, kMaxByte);
  }
  // The exchange is given the addresses of array elements inside this object, so those arrays must
  // stay members of fixed size. The phase lists are not registered; SetSelections and ReadControls
  // move their indexes by hand.
  for (int c = 0; c < kColumns; ++c) {
    const auto at = static_cast<std::size_t>(c);
    for (int r = 0; r < kUnits; ++r)
      m_exchange.Add(InfluenceId(c, r), ExchangeKind::IntOrBlank, &m_influences[at][r])
          .Add(PeriodId(c, r), ExchangeKind::IntOrBlank, &m_periods[at][r]);
  }
  // The clicked signal comes from the user and not from setChecked, so SetSelections can tick the
  // buttons without starting another page change.
  for (int p = 0; p < kPages; ++p)
    ConnectSlot(RadioButton(*this, kFirstPageId + p), &QAbstractButton::clicked,
                "CVLRTDemandSequence::OnStepPageRadio", [this] { OnStepPageRadio(); });
  for (int s = 0; s < kTimeSets; ++s)
    ConnectSlot(RadioButton(*this, kFirstTimeSetId + s), &QAbstractButton::clicked,
                "CVLRTDemandSequence::OnTimeSetRadio", [this] { OnTimeSetRadio(); });
  ConnectSlot(RadioButton(*this, kCopySetId), &QAbstractButton::clicked, "CVLRTDemandSequence::OnCopySet",
              [this] { OnCopySet(); });
}

CVLRTDemandSequence::~CVLRTDemandSequence() = default;

// The three accessors read the working copy, which lacks what was typed since the last StorePage.
// Indexes aren't checked: step 0 to 5, unit 0 to 15, time set 0 to 7.
std::uint8_t CVLRTDemandSequence::WorkingInfluence(int step, int unit) const {
  return m_workInfluences[static_cast<std::size_t>(step)][static_cast<std::size_t>(unit)];
}
std::uint8_t CVLRTDemandSequence::WorkingPhase(int step, int unit) const {
  return m_workPhases[static_cast<std::size_t>(step)][static_cast<std::size_t>(unit)];
}
std::uint8_t CVLRTDemandSequence::WorkingPeriod(int step, int timeSet, int unit) const {
  return m_workPeriods[static_cast<std::size_t>(step)][static_cast<std::size_t>(timeSet)]
                      [static_cast<std::size_t>(unit)];
}

// ---------------------------------------------------------------- loading and showing

void CVLRTDemandSequence::LoadFrmData() {
  // Set 0 stands for the whole sequence: the steps are created only when it is absent. A later
  // step may still be null, which the loop below allows for.
  if (!CDLRTStep::GetSet(0)) CDLRTStep::New();
  m_bLoaded = CDLRTStep::GetSet(0) != nullptr;
  if (!m_bLoaded) {
    ShowDeveloperText(
        QStringLiteral("Failed to create LRTStep object in %1::LoadFrmData").arg(QLatin1String(m_className)));
    return;
  }
  // m_bLoaded is already true here, so IsLoaded also tests this pointer; a form without LRT data
  // doesn't count as loaded.
  m_pLRTData = CDLRTData::GetInstance();
  if (!m_pLRTData) {
    ShowDeveloperText(
        QStringLiteral("Failed to create LRTData object in %1::LoadFrmData").arg(QLatin1String(m_className)));
    return;
  }
  for (int s = 0; s < kSteps; ++s) {
    const auto at = static_cast<std::size_t>(s);
    const CDLRTStep* step = CDLRTStep::GetSet(s);
    // An absent step gets the same defaults as in the constructor, which also clears values left
    // from an earlier load. WriteData passes over such a step.
    if (!step) {
      m_workInfluences[at] = ByteArray(kUnits, 0);
      m_workPhases[at] = ByteArray(kUnits, kNoPhase);
      for (ByteArray& periods : m_workPeriods[at]) periods = ByteArray(kUnits, kMaxByte);
      continue;
    }
    // m_bAdvance picks the advance or the prepare arrays here and again in WriteData; the two
    // choices must agree, or one screen would overwrite the data of the other.
    m_workInfluences[at] =
        Sized(m_bAdvance ? step->m_advanceInfluences : step->m_prepareInfluences, kUnits, 0);
    m_workPhases[at] =
        Sized(m_bAdvance ? step->m_advanceInfluencePhases : step->m_prepareInfluencePhases, kUnits, kNoPhase);
    for (int t = 0; t < kTimeSets; ++t) {
      const auto& periods = m_bAdvance ? step->m_advanceInfluencePeriods : step->m_prepareInfluencePeriods;
      m_workPeriods[at][static_cast<std::size_t>(t)] =
          Sized(periods[static_cast<std::size_t>(t)], kUnits, kMaxByte);
    }
  }
  // The count is kept because filling the lists, PhaseListIndex and ListPhase must use the same
  // number; otherwise a list index would stand for different phases when shown and when stored.
  m_nPhases = CDPhases::NumPhases();
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kUnits; ++r)
      FillPhaseList(qobject_cast<QComboBox*>(Control(PhaseListId(c, r))), m_nPhases);
  // Shown and selected page are reset together, so ShowPage ticks the buttons that belong to the
  // values it displays.
  m_nPage = m_nPageRadio = 0;
  m_nTimeSet = m_nTimeSetRadio = 0;
  ShowPage();
}

// Brings the controls outside the exchange, the phase lists and radio buttons, into line with the
// members. It follows UpdateData(false) wherever the page is shown or kept.
void CVLRTDemandSequence::SetSelections() {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kUnits; ++r)
      if (auto* list = qobject_cast<QComboBox*>(Control(PhaseListId(c, r)))) {
        // Keeps the list from reporting this change as if the user had made it.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(m_phaseIndexes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
      }
  if (QAbstractButton* page = RadioButton(*this, kFirstPageId + m_nPageRadio)) page->setChecked(true);
  if (QAbstractButton* set = RadioButton(*this, kFirstTimeSetId + m_nTimeSetRadio)) set->setChecked(true);
}

// Fills the exchange members and controls from the working copy, so entries not yet taken by
// StorePage are lost. m_nPage and m_nTimeSet must be set beforehand.
void CVLRTDemandSequence::ShowPage() {
  for (int r = 0; r < kUnits; ++r) {
    const bool editable = IsUnitConfigured(r);
    for (int c = 0; c < kColumns; ++c) {
      const auto at = static_cast<std::size_t>(c);
      // Column 2 of page 1 is step 3 * 1 + 2 = 5. CheckPage, StorePage and OnCopySet use the same
      // formula.
      const auto step = static_cast<std::size_t>(kColumns * m_nPage + c);
      const auto unit = static_cast<std::size_t>(r);
      m_influences[at][unit] = m_workInfluences[step][unit];
      m_phaseIndexes[at][unit] = PhaseListIndex(m_workPhases[step][unit], m_nPhases);
      m_periods[at][unit] = m_workPeriods[step][static_cast<std::size_t>(m_nTimeSet)][unit];
      // Enabling is set on each showing, not just switched off, so a row comes back once its unit
      // has an LRT phase.
      for (const int id : {InfluenceId(c, r), PhaseListId(c, r), PeriodId(c, r)})
        if (QWidget* control = Control(id)) control->setEnabled(editable);
    }
  }
  for (int c = 0; c < kColumns; ++c)
    SetControlText(Control(kStepGroupIds[static_cast<std::size_t>(c)]),
                   FormatText(LoadText(kStepCaption), {kColumns * m_nPage + c}));
  // The caption names the steps of the page shown.
  SetControlText(Control(kCopySetId), LoadText(kCopyCaption) + (m_nPage == 0 ? QStringLiteral(" 0 - 2")
                                                                             : QStringLiteral(" 3 - 5")));
  UpdateData(false);
  SetSelections();
}

// Fills the exchange members and the selection from the controls, but leaves m_nPage and
// m_nTimeSet alone: they still say which steps and time set the values belong to.
void CVLRTDemandSequence::ReadControls() {
  UpdateData(true);
  // A list without a selection reports -1, which is taken as 0, the blank entry.
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kUnits; ++r)
      if (auto* list = qobject_cast<QComboBox*>(Control(PhaseListId(c, r))))
        m_phaseIndexes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
            std::max(0, list->currentIndex());
  // With no button ticked the earlier selection stays.
  for (int p = 0; p < kPages; ++p)
    if (QAbstractButton* button = RadioButton(*this, kFirstPageId + p); button && button->isChecked())
      m_nPageRadio = p;
  for (int s = 0; s < kTimeSets; ++s)
    if (QAbstractButton* button = RadioButton(*this, kFirstTimeSetId + s); button && button->isChecked())
      m_nTimeSetRadio = s;
}

// ---------------------------------------------------------------- checks and storing

void CVLRTDemandSequence::CheckPage() {
  // Goes on after a fault, so one pass reports the faults of the whole page. The values come from
  // the exchange members, which ReadControls must have filled.
  for (int u = 0; u < kUnits; ++u) {
    if (!IsUnitConfigured(u)) continue;
    for (int c = 0; c < kColumns; ++c) {
      const auto at = static_cast<std::size_t>(c);
      const auto unit = static_cast<std::size_t>(u);
      const int step = kColumns * m_nPage + c;
      const int influence = m_influences[at][unit];
      // One influence can have several faults, each a text id. The second argument tells whether a
      // phase is chosen; index 0 is the blank entry.
      for (int fault : CDLRTStep::InfluenceFaults(influence, m_phaseIndexes[at][unit] != 0))
        AddPageError(FormatText(LoadText(fault), {u, step}));
      // On page 1 a period of 256 for unit 3 in the last column is reported for Unit 3, Step 5.
      if (OutsideByte(m_periods[at][unit])) AddPageError(FormatText(LoadText(kPeriodRange), {u, step}));
    }
  }
}

// Takes the exchange members into the working copy at the page still shown. Influence and phase
// are common to the time sets; only the period goes under m_nTimeSet.
void CVLRTDemandSequence::StorePage() {
  for (int c = 0; c < kColumns; ++c) {
    const auto at = static_cast<std::size_t>(c);
    const auto step = static_cast<std::size_t>(kColumns * m_nPage + c);
    for (int r = 0; r < kUnits; ++r) {
      const auto unit = static_cast<std::size_t>(r);
      // A row left unchecked (no LRT phase) keeps its value where the box holds no byte.
      if (!OutsideByte(m_influences[at][unit]))
        m_workInfluences[step][unit] = static_cast<std::uint8_t>(m_influences[at][unit]);
      // ListPhase also receives the phase held so far, so the old value must be read before this
      // assignment replaces it.
      m_workPhases[step][unit] = ListPhase(m_phaseIndexes[at][unit], m_workPhases[step][unit], m_nPhases);
      if (!OutsideByte(m_periods[at][unit]))
        m_workPeriods[step][static_cast<std::size_t>(m_nTimeSet)][unit] =
            static_cast<std::uint8_t>(m_periods[at][unit]);
    }
  }
}

// The radio slots pass kKeepSelection for both, which takes the buttons ReadControls found ticked;
// printing and ShowFormPage pass numbers. Nothing is displayed here, so ShowPage has to follow.
void CVLRTDemandSequence::TakePage(int page, int timeSet) {
  if (page != kKeepSelection) m_nPageRadio = page;
  if (timeSet != kKeepSelection) m_nTimeSetRadio = timeSet;
  m_nPage = m_nPageRadio;
  m_nTimeSet = m_nTimeSetRadio;
}

// Turns the radio buttons back to the page still shown. The boxes are refilled from the exchange
// members rather than the working copy, so what ReadControls took from them stays for the user to
// correct.
void CVLRTDemandSequence::KeepPage() {
  m_nPageRadio = m_nPage;
  m_nTimeSetRadio = m_nTimeSet;
  UpdateData(false);
  SetSelections();
}

// Writes the six steps and eight time sets, not just the page shown; the page itself must have
// gone through StorePage first.
void CVLRTDemandSequence::WriteData() {
  for (int s = 0; s < kSteps; ++s) {
    CDLRTStep* step = CDLRTStep::GetSet(s);
    if (!step) continue;
    const auto at = static_cast<std::size_t>(s);
    // One test for each array: joined with ||, a first change would keep the later arrays from
    // being stored.
    if (StoreArray(m_bAdvance ? step->m_advanceInfluences : step->m_prepareInfluences, m_workInfluences[at]))
      m_bDataChanged = true;
    if (StoreArray(m_bAdvance ? step->m_advanceInfluencePhases : step->m_prepareInfluencePhases,
                   m_workPhases[at]))
      m_bDataChanged = true;
    auto& periods = m_bAdvance ? step->m_advanceInfluencePeriods : step->m_prepareInfluencePeriods;
    for (int t = 0; t < kTimeSets; ++t)
      if (StoreArray(periods[static_cast<std::size_t>(t)], m_workPeriods[at][static_cast<std::size_t>(t)]))
        m_bDataChanged = true;
  }
}

// ---------------------------------------------------------------- Copy Set

void CVLRTDemandSequence::OnCopySet() {
  // Copies periods only, since influence and phase don't differ by time set, and only for the
  // three steps shown. The change stays in the working copy until WriteData.
  QStringList choices;
  for (int s = 0; s < kTimeSets; ++s) choices.append(FormatText(LoadText(kTimeSetChoice), {QChar('A' + s)}));
  const int source = CVCopyFrom::AskSource(this, kCopyLabel, choices, m_nTimeSet, g_copyFromRunner);
  // A negative source means no set was chosen, and the periods stay as they are. With page 1 and
  // set C shown, source A copies entry 0 to entry 2 in steps 3 to 5.
  if (source >= 0)
    for (int c = 0; c < kColumns; ++c) {
      auto& periods = m_workPeriods[static_cast<std::size_t>(kColumns * m_nPage + c)];
      periods[static_cast<std::size_t>(m_nTimeSet)] = periods[static_cast<std::size_t>(source)];
    }
  // Entries typed since the page was last taken are replaced.
  ShowPage();
}

// ---------------------------------------------------------------- printing

int CVLRTDemandSequence::PreparePrintPage(int page, bool requiredDataOnly) {
  // Two pages of steps in eight time sets make 16 printed pages, numbered 0 to 15. The result is 2
  // for a page to print, 1 to pass over it with more to come and 0 at the end.
  const int pages = kPages * kTimeSets;
  if (page < 0 || page >= pages) return 0;
  m_nPrintPage = page;
  // The test doesn't depend on the page: with required data only and no unit configured, pages 0
  // to 14 give 1 and page 15 gives 0.
  if (AnyUnitConfigured() || !requiredDataOnly) return 2;
  return page < pages - 1 ? 1 : 0;
}

// A form made for printing shows each page from its working copy: it checks and stores nothing.
int CVLRTDemandSequence::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // The time set runs fastest: page 11 is 11 / 8 = 1 and 11 % 8 = 3, so steps 3 to 5 in time set
  // D. ShowFormPage and FormPageName divide the same way.
  TakePage(m_nPrintPage / kTimeSets, m_nPrintPage % kTimeSets);
  ShowPage();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // Returns 1 while further pages follow, 0 after page 15.
  return m_nPrintPage < kPages * kTimeSets - 1 ? 1 : 0;
}

void CVLRTDemandSequence::ShowFormPage(int page) {
  // A number out of range leaves the page shown untouched.
  if (page < 0 || page >= FormPageCount()) return;
  TakePage(page / kTimeSets, page % kTimeSets);
  ShowPage();
}

// The steps part is the caption of the page's radio button, so page 11 reads "Steps 3 - 5, Time
// Set D". The page number isn't checked here.
QString CVLRTDemandSequence::FormPageName(int page) {
  return FormatText(LoadText(kPartName),
                    {ControlText(Control(kFirstPageId + page / kTimeSets)), QChar('A' + page % kTimeSets)});
}
