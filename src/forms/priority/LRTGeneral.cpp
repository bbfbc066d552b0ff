/*
 * Lets the engineer set, per LRT unit, its phase, three revertive options, the units it inhibits
 * and its event monitoring counts. Data passes through three layers: the stored CDLRTData, the
 * working copy m_work, and the values the controls exchange with. LoadFrmData fills m_work and
 * calls ShowPage, which fills the controls; ReadControls and StorePage bring edits back to m_work,
 * and WriteData copies that to the store. WriteData dereferences the pointer LoadFrmData obtains,
 * so a successful load must come first. A unit without a phase has the rest of its row disabled,
 * though its values are kept, checked and stored like the others.
 */
#include "forms/priority/LRTGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "facilities/LRTData.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/PhaseListText.h"
#include "forms/dialogs/SelectLrtUnits.h"
#include "forms/framework/ControlId.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kCountsRange =
    42408;  // "The Event Monitoring Data values for Unit %d must be in the range 0 and 255."
constexpr int kSelectInhibited = 42409;  // "Select LRT Units to be inhibited for Unit %d"
constexpr int kMaxByte = 255;

using Form = CVLRTGeneral;

// When set, this runs in place of the picker's own exec(). It is shared by every instance of the
// form.
Form::PickerRunner g_pickerRunner;

// ---------------------------------------------------------------- template 267, in dialog units

constexpr int kFormWidth = 396;
constexpr int kHeadingTop = 28;
constexpr int kFirstRowTop = 56;
constexpr int kRowStep = 13;
constexpr int kUnitX = 12;
constexpr int kPhaseX = 34;
// Left edges of the continuous extension, phase demand and LRT request columns, in that order.
// Headings and check boxes both take their place from this array, so a column moves as a whole;
// kCountX does the same for count up, count down and threshold.
constexpr int kRevertiveX[] = {84, 110, 136};
constexpr int kInhibitX = 166;
constexpr int kCountX[] = {258, 288, 318};
constexpr int kAutoResetX = 360;

// The context string must equal the one in the QT_TRANSLATE_NOOP marks below. Those marks let the
// translation tools collect the literals, which they could not find from the variable passed here.
QString Tr(const char* text) { return QCoreApplication::translate("CVLRTGeneral", text); }

void Heading(CVBaseFrm& form, const char* text, int x, int w, int top = kHeadingTop, int h = 24) {
  auto* label = AddLabel(form, 0, Tr(text), FromDialogUnits(x, top, w, h));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

// The pattern limits which characters can be typed, not the size of the number, so 999 gets
// through here and is caught in CheckPage. Both patterns used also match an empty box. The
// validator has the edit as its parent and is deleted with it.
QLineEdit* DigitsBox(CVBaseFrm& form, const char* pattern, int id, const QRect& place) {
  QLineEdit* edit = AddEdit(form, id, place);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), edit));
  return edit;
}

void BuildTemplate(CVBaseFrm& form) {
  // Everything below the rows is placed from this value, so a change in the number of units or the
  // row step moves the reminder, the frames and the form's height together. With 16 units it is 56
  // + 16 * 13 = 264.
  const int rowsBottom = kFirstRowTop + Form::kUnits * kRowStep;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Tr(QT_TRANSLATE_NOOP("CVLRTGeneral", "LRT General Data")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 26));
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "LRT\nUnit"), kUnitX - 4, 24);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "LRT Phase"), kPhaseX - 4, 48);
  // This heading spans all three revertive columns: it starts 11 units left of the first and is
  // raised by 13 to stand over their own headings.
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "LRT Revertive\nDemands/Extensions"), kRevertiveX[0] - 11,
          86, kHeadingTop - 13, 18);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "Cont.\nExt"), kRevertiveX[0] - 6, 24);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "Phase\nDem"), kRevertiveX[1] - 6, 24);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "LRT\nReq"), kRevertiveX[2] - 6, 24);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "LRT Units to Inhibit"), kInhibitX - 2, 78);
  // The inner frame runs from x = 250 to 384, inside the outer frame's right edge at 392, and ends
  // 4 units below the rows, just above the reminder that starts at 6.
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTGeneral", "Event Monitoring Data")),
           FromDialogUnits(kCountX[0] - 8, kHeadingTop - 6, kFormWidth - kCountX[0] - 4,
                           rowsBottom - kHeadingTop + 10));
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "Count\nUp"), kCountX[0] - 3, 28);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "Count\nDown"), kCountX[1] - 3, 28);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "Threshold"), kCountX[2] - 8, 42);
  Heading(form, QT_TRANSLATE_NOOP("CVLRTGeneral", "Auto\nReset"), kAutoResetX - 6, 24);
  for (int r = 0; r < Form::kUnits; ++r) {
    const int top = kFirstRowTop + r * kRowStep;
    auto* unit = AddLabel(form, 0, QString::number(r), FromDialogUnits(kUnitX - 4, top, 24, 11));
    unit->setAlignment(Qt::AlignCenter);
    AddCombo(form, Form::PhaseListId(r), FromDialogUnits(kPhaseX, top, 40, 11));
    AddCheck(form, Form::ContExtId(r), QString(), FromDialogUnits(kRevertiveX[0] + 2, top, 10, 11));
    AddCheck(form, Form::PhaseDemId(r), QString(), FromDialogUnits(kRevertiveX[1] + 2, top, 10, 11));
    AddCheck(form, Form::LRTRequestId(r), QString(), FromDialogUnits(kRevertiveX[2] + 2, top, 10, 11));
    // The picker writes the units as a comma list.
    DigitsBox(form, "[0-9,]*", Form::InhibitId(r), FromDialogUnits(kInhibitX, top, 74, 11));
    DigitsBox(form, "[0-9]*", Form::CountUpId(r), FromDialogUnits(kCountX[0], top, 22, 11));
    DigitsBox(form, "[0-9]*", Form::CountDownId(r), FromDialogUnits(kCountX[1], top, 22, 11));
    DigitsBox(form, "[0-9]*", Form::ThresholdId(r), FromDialogUnits(kCountX[2], top, 26, 11));
    AddCheck(form, Form::AutoResetId(r), QString(), FromDialogUnits(kAutoResetX + 2, top, 10, 11));
  }
  auto* reminder =
      AddLabel(form, 0,
               Tr(QT_TRANSLATE_NOOP("CVLRTGeneral",
                                    "Reminder: The LRT facility may also want to make use of the "
                                    "Intergreen Delay and Exceptional Stage facilities.")),
               FromDialogUnits(12, rowsBottom + 6, kFormWidth - 24, 16));
  reminder->setWordWrap(true);
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 34).size());
}

bool OutsideByte(int value) { return value < 0 || value > kMaxByte; }

}  // namespace

// Passing an empty runner brings back the normal exec() of the picker.
void CVLRTGeneral::SetPickerRunner(PickerRunner runner) { g_pickerRunner = std::move(runner); }

CVLRTGeneral::CVLRTGeneral() : CVLRTPagedForm(kTemplateId, BuildTemplate) {
  for (ByteArray* array : {&m_work.contExts, &m_work.phaseDems, &m_work.lrtRequests, &m_work.countUp,
                           &m_work.countDown, &m_work.threshold, &m_work.autoReset})
    array->assign(kUnits, 0);
  // Until a load succeeds, no unit has a phase, so the form counts as unconfigured when printed.
  m_work.phases.assign(kUnits, kNoPhase);
  m_work.inhibits.assign(kUnits, 0);
  for (int r = 0; r < kUnits; ++r) {
    // The exchange is given the address of each element, so these arrays must stay in place as
    // long as the form uses it. The phase lists are not part of it: ShowPage and ReadControls
    // handle them separately.
    m_exchange.Add(ContExtId(r), ExchangeKind::Check, &m_contExts[r])
        .Add(PhaseDemId(r), ExchangeKind::Check, &m_phaseDems[r])
        .Add(LRTRequestId(r), ExchangeKind::Check, &m_lrtRequests[r])
        .Add(CountUpId(r), ExchangeKind::IntOrBlank, &m_countUp[r])
        .Add(CountDownId(r), ExchangeKind::IntOrBlank, &m_countDown[r])
        .Add(ThresholdId(r), ExchangeKind::IntOrBlank, &m_threshold[r])
        .Add(AutoResetId(r), ExchangeKind::Check, &m_autoReset[r])
        .Add(InhibitId(r), ExchangeKind::Text, &m_inhibits[r]);
    if (auto* list = qobject_cast<QComboBox*>(Control(PhaseListId(r))))
      ConnectSlot(list, &QComboBox::currentIndexChanged, "CVLRTGeneral::OnLrtPhaseChange",
                  [this, r] { OnLrtPhaseChange(r); });
    // Without this filter the form would not see the box gain focus, and the picker would not
    // open.
    if (QWidget* box = Control(InhibitId(r))) box->installEventFilter(this);
  }
}

CVLRTGeneral::~CVLRTGeneral() = default;

bool CVLRTGeneral::eventFilter(QObject* watched, QEvent* event) {
  // The picker opens when the engineer moves into the box, not when the
  // focus comes back to it as the picker closes.
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Only a click, Tab or Shift+Tab counts as moving into the box. Focus returned by a closing
    // window carries another reason; accepting it would open the picker again at once.
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
      for (int u = 0; u < kUnits; ++u)
        if (watched == Control(InhibitId(u)) && static_cast<QWidget*>(watched)->isEnabled()) {
          RunCommand("CVLRTGeneral::OnInhibitUnitsFocus", [this, u] { OnInhibitUnitsFocus(u); });
          break;
        }
  }
  // The event is passed on even after the picker has run, so the box still receives its focus
  // event.
  return CVLRTPagedForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- loading and showing

void CVLRTGeneral::LoadFrmData() {
  m_pLRTData = CDLRTData::GetInstance();
  if (!m_pLRTData) {
    ShowDeveloperText(QStringLiteral("Failed to create LRTData object in CVLRTGeneral::LoadFrmData"));
    return;
  }
  const CDLRTData& data = *m_pLRTData;
  m_work.phases = Sized(data.m_lrtPhases, kUnits, kNoPhase);
  m_work.contExts = Sized(data.m_revertiveContExts, kUnits, 0);
  m_work.phaseDems = Sized(data.m_revertivePhaseDems, kUnits, 0);
  m_work.lrtRequests = Sized(data.m_revertiveLRTRequests, kUnits, 0);
  // Copies at most kUnits masks, and the resize then pads with 0: a stored array of 4 gives 4
  // masks followed by zeros, meaning no unit inhibited.
  m_work.inhibits.assign(
      data.m_lrtUnitInhibits.begin(),
      data.m_lrtUnitInhibits.begin() + std::min<std::ptrdiff_t>(kUnits, std::ssize(data.m_lrtUnitInhibits)));
  m_work.inhibits.resize(kUnits, 0);
  m_work.countUp = Sized(data.m_emdCountUp, kUnits, 0);
  m_work.countDown = Sized(data.m_emdCountDown, kUnits, 0);
  m_work.threshold = Sized(data.m_emdCountThreshold, kUnits, 0);
  m_work.autoReset = Sized(data.m_emdAutoReset, kUnits, 0);
  // The phase count must be known before the lists are filled and before ShowPage turns phases
  // into list indexes.
  m_nPhases = CDPhases::NumPhases();
  for (int r = 0; r < kUnits; ++r)
    FillPhaseList(qobject_cast<QComboBox*>(Control(PhaseListId(r))), m_nPhases);
  ShowPage();
}

// The phase list is left out on purpose of the ids here: it has to stay usable in a disabled row,
// as choosing a phase there is what enables the row again.
void CVLRTGeneral::EnableUnitRow(int row, bool enable) {
  for (const int id : {ContExtId(row), PhaseDemId(row), LRTRequestId(row), InhibitId(row), CountUpId(row),
                       CountDownId(row), ThresholdId(row), AutoResetId(row)})
    if (QWidget* control = Control(id)) control->setEnabled(enable);
}

void CVLRTGeneral::ShowPage() {
  for (int r = 0; r < kUnits; ++r) {
    const auto at = static_cast<std::size_t>(r);
    m_phaseIndexes[at] = PhaseListIndex(m_work.phases[at], m_nPhases);
    // Index 0 is the entry for no phase, so a row is enabled from index 1 upwards.
    EnableUnitRow(r, m_phaseIndexes[at] > 0);
    m_contExts[at] = m_work.contExts[at] != 0;
    m_phaseDems[at] = m_work.phaseDems[at] != 0;
    m_lrtRequests[at] = m_work.lrtRequests[at] != 0;
    m_countUp[at] = m_work.countUp[at];
    m_countDown[at] = m_work.countDown[at];
    m_threshold[at] = m_work.threshold[at];
    m_autoReset[at] = m_work.autoReset[at] != 0;
    m_inhibits[at] = LrtUnitMaskToString(static_cast<int>(m_work.inhibits[at]));
  }
  UpdateData(false);
  for (int r = 0; r < kUnits; ++r)
    if (auto* list = qobject_cast<QComboBox*>(Control(PhaseListId(r)))) {
      // Setting the index in code is not an edit by the engineer, so OnLrtPhaseChange must not run
      // for it.
      const QSignalBlocker quiet(list);
      list->setCurrentIndex(m_phaseIndexes[static_cast<std::size_t>(r)]);
    }
}

void CVLRTGeneral::ReadControls() {
  UpdateData(true);
  for (int r = 0; r < kUnits; ++r)
    if (auto* list = qobject_cast<QComboBox*>(Control(PhaseListId(r))))
      m_phaseIndexes[static_cast<std::size_t>(r)] = std::max(0, list->currentIndex());
}

// Acts when a unit gains or loses its phase. Going from index 3 to 5 returns early and leaves
// m_phaseIndexes at 3 until the next ReadControls; that does no harm here, since a later change to
// 0 still compares a value above 0 with 0 and disables the row.
void CVLRTGeneral::OnLrtPhaseChange(int row) {
  auto* list = qobject_cast<QComboBox*>(Control(PhaseListId(row)));
  if (!list) return;
  const int before = m_phaseIndexes[static_cast<std::size_t>(row)];
  const int now = std::max(0, list->currentIndex());
  // One phase for another changes nothing else; the row's values stay when it loses its phase.
  if (before == now || (before > 0 && now > 0)) return;
  EnableUnitRow(row, now > 0);
  // Records the new index for the next comparison. Without it, a change from 0 to 3 and back to 0
  // would compare 0 with 0, return early and leave the row enabled.
  ReadControls();
}

void CVLRTGeneral::OnInhibitUnitsFocus(int unit) {
  ChangePage(kKeepSelection);  // on failure the Errors window lists the faults; the picker still opens
  auto* box = qobject_cast<QLineEdit*>(Control(InhibitId(unit)));
  if (!box) return;
  CVSelectLrtUnits picker(this);
  picker.SetPrompt(kSelectInhibited, unit);
  picker.SetMaxSelection(kUnits);
  int choosable = 0;
  // One bit per unit that may be inhibited: it must have a phase in the working copy and cannot be
  // the unit itself. For unit 2, with phases on units 0, 2 and 5, the mask is 1 + 32 = 33. If the
  // box reads "0,2,3" (1 + 4 + 8 = 13), 13 & 33 leaves unit 0 selected.
  for (int u = 0; u < kUnits; ++u)
    if (u != unit && m_work.phases[static_cast<std::size_t>(u)] != kNoPhase) choosable |= 1 << u;
  picker.SetEnabledMask(choosable);
  picker.SetSelectedMask(LrtUnitListToMask(box->text()) & choosable);
  if (g_pickerRunner)
    g_pickerRunner(picker);
  else
    picker.exec();
  // Cancel leaves the units shown when it opened, without those that cannot be chosen.
  box->setText(LrtUnitMaskToString(picker.GetSelectedMask() & choosable));
  // The text was set by code, so it is read back to bring m_inhibits in line with the box.
  ReadControls();
}

// ---------------------------------------------------------------- checks and storing

void CVLRTGeneral::CheckPage() {
  // Rows without a phase are checked too, since StorePage stores them as well. A row adds at most
  // one error, however many of its three counts are out of range.
  for (int r = 0; r < kUnits; ++r) {
    const auto at = static_cast<std::size_t>(r);
    if (OutsideByte(m_countUp[at]) || OutsideByte(m_countDown[at]) || OutsideByte(m_threshold[at]))
      AddPageError(FormatText(LoadText(kCountsRange), {r}));
  }
}

void CVLRTGeneral::StorePage() {
  for (int r = 0; r < kUnits; ++r) {
    const auto at = static_cast<std::size_t>(r);
    m_work.phases[at] = ListPhase(m_phaseIndexes[at], m_work.phases[at], m_nPhases);
    m_work.contExts[at] = m_contExts[at] ? 1 : 0;
    m_work.phaseDems[at] = m_phaseDems[at] ? 1 : 0;
    m_work.lrtRequests[at] = m_lrtRequests[at] ? 1 : 0;
    // The cast keeps only the low 8 bits, so the counts must have passed CheckPage first: 300
    // would be stored as 44.
    m_work.countUp[at] = static_cast<std::uint8_t>(m_countUp[at]);
    m_work.countDown[at] = static_cast<std::uint8_t>(m_countDown[at]);
    m_work.threshold[at] = static_cast<std::uint8_t>(m_threshold[at]);
    m_work.autoReset[at] = m_autoReset[at] ? 1 : 0;
    // The list text becomes a bit mask again, the reverse of what ShowPage does for the box.
    m_work.inhibits[at] = static_cast<unsigned>(LrtUnitListToMask(m_inhibits[at]));
  }
}

void CVLRTGeneral::KeepPage() {}  // the controls keep what was typed

void CVLRTGeneral::WriteData() {
  CDLRTData& data = *m_pLRTData;
  // The phases are stored ahead of the revisit request below, so a changed phase sets the flag in
  // time for the following screens to be marked in this same store.
  if (StoreArray(data.m_lrtPhases, m_work.phases)) m_bDataChanged = true;
  // Once anything of this form was stored, every store asks for the revisit.
  if (m_bDataChanged)
    if (CDScreenNav* nav = CDScreenNav::GetPointer())
      for (const std::uint16_t screen : kFollowingScreens) nav->SetScreenNotVisited(screen);
  for (auto [stored, work] : {std::pair{&data.m_revertiveContExts, &m_work.contExts},
                              std::pair{&data.m_revertivePhaseDems, &m_work.phaseDems},
                              std::pair{&data.m_revertiveLRTRequests, &m_work.lrtRequests}})
    if (StoreArray(*stored, *work)) m_bDataChanged = true;
  UIntArray& inhibits = data.m_lrtUnitInhibits;
  // The stored array grows when it is too short but is never cut: entries beyond the working
  // copy's size keep their values, because the copy overwrites only the front.
  if (inhibits.size() < m_work.inhibits.size() || UIntArraysDiffer(inhibits, m_work.inhibits)) {
    if (inhibits.size() < m_work.inhibits.size()) inhibits.resize(m_work.inhibits.size(), 0);
    std::copy(m_work.inhibits.begin(), m_work.inhibits.end(), inhibits.begin());
    m_bDataChanged = true;
  }
  for (auto [stored, work] :
       {std::pair{&data.m_emdCountUp, &m_work.countUp}, std::pair{&data.m_emdCountDown, &m_work.countDown},
        std::pair{&data.m_emdCountThreshold, &m_work.threshold},
        std::pair{&data.m_emdAutoReset, &m_work.autoReset}})
    if (StoreArray(*stored, *work)) m_bDataChanged = true;
}

// ---------------------------------------------------------------- printing

int CVLRTGeneral::PreparePrintPage(int page, bool requiredDataOnly) {
  if (page != 0) return 0;
  const bool anyConfigured = std::any_of(m_work.phases.begin(), m_work.phases.end(),
                                         [](std::uint8_t phase) { return phase != kNoPhase; });
  // Gives 0 when just the required data is wanted and no unit has a phase. One configured unit, or
  // a request for all data, is enough to have the page printed.
  return anyConfigured || !requiredDataOnly ? 2 : 0;
}

// A form made for printing shows its working copy: it checks and stores nothing.
int CVLRTGeneral::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return 0;
}
