/*
 * Edits the input name, invert and debounce flags of five LRT events for 16 units, eight units a
 * page. LoadFrmData fills working copies from the LRT data, ShowPage and StorePage move one page
 * between them and the exchange members, and WriteData stores them in the LRT data. Apart from
 * this, ApplyPage passes changed signal names to the inputs and outputs, and m_ioNames remembers
 * the name each unit and event has there. That record can be ahead of the stored data, so it is
 * taken once and afterwards changed only by ApplyPage.
 */
#include "forms/priority/LRTDetectorStates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kUnitsPageName = 92240;  // "LRT Units %s": a page of units as the list names it
constexpr int kInvalidInput = 42411;   // "%s Input invalid for Unit %d"
constexpr int kNoIOLine =
    40028;  // "The following Signal Name(s) could not be allocated an I/O line.\r\n%s..."

using Form = CVLRTDetectorStates;

// Per event, row 0 first.
constexpr int kInputIds[Form::kEvents][Form::kRows] = {{2973, 2916, 2925, 2930, 2935, 2940, 2945, 2950},
                                                       {2978, 2982, 3012, 3027, 3042, 3057, 3079, 3090},
                                                       {2979, 2918, 2922, 2927, 2932, 2937, 2942, 2947},
                                                       {2980, 2984, 2923, 2928, 2933, 2938, 2943, 2948},
                                                       {2981, 2920, 2924, 2929, 2934, 2939, 2944, 2949}};
// The first rows break the run of the ids, so the three tables are looked up and never computed.
constexpr int kInvertIds[Form::kEvents][Form::kRows] = {{2967, 2992, 3022, 3037, 3052, 3074, 3085, 3097},
                                                        {2969, 2993, 3023, 3038, 3053, 3075, 3086, 3098},
                                                        {2970, 2994, 3024, 3039, 3054, 3076, 3087, 3099},
                                                        {2971, 2995, 3025, 3040, 3055, 3077, 3088, 3100},
                                                        {2972, 2996, 3026, 3041, 3056, 3078, 3089, 3101}};
// In row 0 events 2 and 3 have their ids in reverse order, 2976 and then 2975.
constexpr int kDebounceIds[Form::kEvents][Form::kRows] = {{2968, 2987, 3017, 3032, 3047, 3069, 3080, 3092},
                                                          {2974, 2988, 3018, 3033, 3048, 3070, 3081, 3093},
                                                          {2976, 2989, 3019, 3034, 3049, 3071, 3082, 3094},
                                                          {2975, 2990, 3020, 3035, 3050, 3072, 3083, 3095},
                                                          {2977, 2991, 3021, 3036, 3051, 3073, 3084, 3096}};

// Only marked for translation here; BuildTemplate translates them. Their order is the event number
// used throughout, so it must match the id tables and the arrays listed in LoadFrmData and
// WriteData.
const char* const kEventCaptions[Form::kEvents] = {
    QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Prepare"), QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Advance"),
    QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Stopline Presence"),
    QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Stopline Cleared"),
    QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Cancel")};

// ---------------------------------------------------------------- template 270, in dialog units

constexpr int kFormWidth = 624;
constexpr int kGroupTop = 36;
constexpr int kFirstRowTop = 68;
constexpr int kRowStep = 14;
constexpr int kFirstGroupX = 40;
// Five groups from 40 end at 40 + 5 * 116 = 620, within the form width of 624.
constexpr int kGroupStep = 116;

QString Tr(const char* text) { return QCoreApplication::translate("CVLRTDetectorStates", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h) {
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  return label;
}

// Runs from the base constructor, before the constructor body looks the controls up by id.
void BuildTemplate(CVBaseFrm& form) {
  // 68 + 8 * 14 = 180, the bottom edge of the last row, from which frame, groups and form height
  // follow.
  const int rowsBottom = kFirstRowTop + Form::kRows * kRowStep;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVLRTDetectorStates", "LRT Detector States for LRT Events")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 10));
  AddLabel(form, 0, Tr(QT_TRANSLATE_NOOP("CVLRTDetectorStates", "LRT Units")),
           FromDialogUnits(12, 18, 40, 10));
  auto* pages = AddCombo(form, Form::kPageListId, FromDialogUnits(52, 16, 40, 12));
  // The entries are added before the constructor connects the list, so the first selection Qt
  // makes here doesn't start a page change. FormPageName uses their text too.
  pages->addItems({QStringLiteral("0-7"), QStringLiteral("8-15")});
  Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDetectorStates", "LRT\nUnit")), 8, kFirstRowTop - 22, 28, 20);
  for (int e = 0; e < Form::kEvents; ++e) {
    const int x = kFirstGroupX + e * kGroupStep;
    AddGroup(form, Form::kGroupIds[static_cast<std::size_t>(e)], Tr(kEventCaptions[e]),
             FromDialogUnits(x, kGroupTop, kGroupStep - 4, rowsBottom - kGroupTop + 4));
    Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Input")), x + 4, kFirstRowTop - 14, 46, 10);
    Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDetectorStates", "Invert")), x + 50, kFirstRowTop - 14, 26, 10);
    Label(form, Tr(QT_TRANSLATE_NOOP("CVLRTDetectorStates", "De-\nbounce")), x + 78, kFirstRowTop - 21, 32,
          19)
        ->setWordWrap(true);
  }
  for (int r = 0; r < Form::kRows; ++r) {
    const int top = kFirstRowTop + r * kRowStep;
    // The row labels have ids because their numbers change with the page: 0 to 7 here, 8 to 15
    // once page 1 is shown.
    auto* label =
        AddLabel(form, Form::kFirstRowLabelId + r, QString::number(r), FromDialogUnits(8, top, 28, 11));
    label->setAlignment(Qt::AlignCenter);
    for (int e = 0; e < Form::kEvents; ++e) {
      const int x = kFirstGroupX + e * kGroupStep;
      auto* input = AddEdit(form, Form::InputId(e, r), FromDialogUnits(x + 4, top, 46, 11));
      SetUpperCaseStyle(input);
      AddCheck(form, Form::InvertId(e, r), QString(), FromDialogUnits(x + 58, top, 10, 11));
      AddCheck(form, Form::DebounceId(e, r), QString(), FromDialogUnits(x + 89, top, 10, 11));
    }
  }
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 18).size());
}

// A name beginning with "*" refers to a value; it is no I/O signal.
QString IOSignalOf(const QString& name) { return name.startsWith(QLatin1Char('*')) ? QString() : name; }

}  // namespace

// The three lookups check no bounds: event must be 0 to 4 and row 0 to 7, the row on the page and
// not the unit.
int CVLRTDetectorStates::InputId(int event, int row) { return kInputIds[event][row]; }
int CVLRTDetectorStates::InvertId(int event, int row) { return kInvertIds[event][row]; }
int CVLRTDetectorStates::DebounceId(int event, int row) { return kDebounceIds[event][row]; }

CVLRTDetectorStates::CVLRTDetectorStates() : CVLRTPagedForm(kTemplateId, BuildTemplate) {
  // The working copies have an entry for each of the 16 units from the start, as ShowPage and
  // StorePage index them by unit.
  for (int e = 0; e < kEvents; ++e) {
    const auto at = static_cast<std::size_t>(e);
    m_workInputs[at] = QStringList(kUnits, QString());
    m_workInverts[at] = ByteArray(kUnits, 0);
    m_workDebounces[at] = ByteArray(kUnits, 0);
  }
  // Registering the labels with the exchange lets UpdateData(false) renumber them along with the
  // values.
  for (int r = 0; r < kRows; ++r) {
    m_rowLabels[static_cast<std::size_t>(r)] = r;
    m_exchange.Add(kFirstRowLabelId + r, ExchangeKind::IntOrBlank, &m_rowLabels[static_cast<std::size_t>(r)]);
  }
  // The exchange keeps addresses inside these member arrays, so the arrays must not be replaced by
  // ones that can move their elements.
  for (int e = 0; e < kEvents; ++e) {
    const auto at = static_cast<std::size_t>(e);
    for (int r = 0; r < kRows; ++r)
      m_exchange.Add(InputId(e, r), ExchangeKind::Text, &m_inputs[at][r])
          .Add(InvertId(e, r), ExchangeKind::Check, &m_inverts[at][r])
          .Add(DebounceId(e, r), ExchangeKind::Check, &m_debounces[at][r]);
  }
  if (auto* list = qobject_cast<QComboBox*>(Control(kPageListId)))
    ConnectSlot(list, &QComboBox::currentIndexChanged, "CVLRTDetectorStates::OnUnitsPageChange",
                [this] { OnUnitsPageChange(); });
}

CVLRTDetectorStates::~CVLRTDetectorStates() = default;

// Reads the group's title, so an error message names the event in the translated form the user
// sees.
QString CVLRTDetectorStates::EventCaption(int event) const {
  const auto* group = qobject_cast<const QGroupBox*>(Control(kGroupIds[static_cast<std::size_t>(event)]));
  return group ? group->title() : QString();
}

// ---------------------------------------------------------------- loading and showing

void CVLRTDetectorStates::LoadFrmData() {
  m_pLRTData = CDLRTData::GetInstance();
  if (!m_pLRTData)
    ShowDeveloperText(QStringLiteral("Failed to create LRTData object in CVLRTDetectorStates::LoadFrmData"));
  // Missing inputs and outputs are reported but don't stop the load, whereas without LRT data the
  // method returns and the working copies keep their values.
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO)
    ShowDeveloperText(
        QStringLiteral("Failed to create InputsOutputs object in CVLRTDetectorStates::LoadFrmData"));
  if (!m_pLRTData) return;
  const CDLRTData& data = *m_pLRTData;
  // Entry e belongs to event e in this table and the next. WriteData lists its arrays in the same
  // order; a swap in one place would store the flags of one event under another.
  const ByteArray* inverts[kEvents] = {&data.m_prepareInverts, &data.m_advanceInverts,
                                       &data.m_stoplinePresenceInverts, &data.m_stoplineClearedInverts,
                                       &data.m_cancelInverts};
  const ByteArray* debounces[kEvents] = {&data.m_prepareDebounces, &data.m_advanceDebounces,
                                         &data.m_stoplinePresenceDebounces, &data.m_stoplineClearedDebounces,
                                         &data.m_cancelDebounces};
  for (int e = 0; e < kEvents; ++e) {
    const auto at = static_cast<std::size_t>(e);
    // The cast relies on CDLRTData::Event numbering the events 0 to 4 in this same order.
    const auto event = static_cast<CDLRTData::Event>(e);
    QStringList& names = m_workInputs[at];
    names = QStringList(kUnits, QString());
    // A unit without an LRT phase keeps no names.
    for (int u = 0; u < kUnits; ++u)
      if (IsUnitConfigured(u)) names[u] = data.GetInput(event, static_cast<std::uint8_t>(u));
    m_workInverts[at] = Sized(*inverts[e], kUnits, 0);
    m_workDebounces[at] = Sized(*debounces[e], kUnits, 0);
    // Taken on the first load only: a later load resets the working copy but not the signal names
    // ApplyPage has already changed, and ApplyPage needs those as the old names. Units without an
    // LRT phase are included, so their now empty working name shows up as a difference.
    if (!m_bIONamesTaken)
      for (int u = 0; u < kUnits; ++u)
        m_ioNames[static_cast<std::size_t>(u)][at] =
            IOSignalOf(data.GetInput(event, static_cast<std::uint8_t>(u)));
  }
  // Set after the loop, since setting it inside would record the names of event 0 alone.
  m_bIONamesTaken = true;
  m_nPage = 0;
  ShowPage();
}

void CVLRTDetectorStates::SelectPageInList(int page) {
  if (auto* list = qobject_cast<QComboBox*>(Control(kPageListId))) {
    // Without this, setting the index would call OnUnitsPageChange and start a page change from
    // within the display code.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(page);
  }
}

// Replaces the exchange members and controls with the working copy of m_nPage, so entries not
// stored before are lost.
void CVLRTDetectorStates::ShowPage() {
  for (int r = 0; r < kRows; ++r) {
    // Row 3 of page 1 is unit 1 * 8 + 3 = 11.
    const int unit = m_nPage * kRows + r;
    const bool configured = IsUnitConfigured(unit);
    m_rowLabels[static_cast<std::size_t>(r)] = unit;
    for (int e = 0; e < kEvents; ++e) {
      const auto at = static_cast<std::size_t>(e);
      m_inputs[at][static_cast<std::size_t>(r)] = m_workInputs[at][unit];
      m_inverts[at][static_cast<std::size_t>(r)] = m_workInverts[at][static_cast<std::size_t>(unit)] != 0;
      m_debounces[at][static_cast<std::size_t>(r)] = m_workDebounces[at][static_cast<std::size_t>(unit)] != 0;
      // Rows of units without an LRT phase are disabled, and enabled again when the page is shown
      // after the unit has got one.
      for (const int id : {InputId(e, r), InvertId(e, r), DebounceId(e, r)})
        if (QWidget* control = Control(id)) control->setEnabled(configured);
    }
  }
  UpdateData(false);
  SelectPageInList(m_nPage);
}

void CVLRTDetectorStates::OnUnitsPageChange() {
  auto* list = qobject_cast<QComboBox*>(Control(kPageListId));
  // A list without a selection reports -1, which is no page.
  if (!list || list->currentIndex() < 0) return;
  // A page change concerns the shown units only; SaveFrmData is what widens ApplyPage to both
  // pages.
  m_bAllUnits = false;
  ChangePage(list->currentIndex());
}

void CVLRTDetectorStates::wheelEvent(QWheelEvent* event) {
  // The wheel steps through the pages once the list has the focus.
  if (QWidget* list = Control(kPageListId)) list->setFocus(Qt::OtherFocusReason);
  CVLRTPagedForm::wheelEvent(event);
}

// ---------------------------------------------------------------- checks and the I/O lines

void CVLRTDetectorStates::CheckPage() {
  // Judges the names of the page shown and goes on after a fault, so that each bad name is
  // reported with its event and unit.
  for (int r = 0; r < kRows; ++r)
    for (int e = 0; e < kEvents; ++e) {
      const QString& name = m_inputs[static_cast<std::size_t>(e)][static_cast<std::size_t>(r)];
      // An empty name means that no input is assigned, which is allowed.
      if (name.isEmpty()) continue;
      // A comma or "**EOO" would break the stored list of names.
      if (!ValidateFieldReference(name, true, true, true, true) || !IsStorableListItem(name))
        AddPageError(FormatText(LoadText(kInvalidInput), {EventCaption(e), m_nPage * kRows + r}));
    }
}

// Brings the signal names in the inputs and outputs up to date and returns false if any was
// refused. It reads the exchange members for the page shown, so it doesn't depend on StorePage
// having run.
bool CVLRTDetectorStates::ApplyPage() {
  RefusedSignalNames refused;
  // For page 1 alone this covers units 8 to 15, with m_bAllUnits units 0 to 15.
  const int first = m_bAllUnits ? 0 : m_nPage * kRows;
  const int last = m_bAllUnits ? kUnits : first + kRows;
  for (int u = first; u < last; ++u) {
    const bool onPage = u / kRows == m_nPage;
    for (int e = 0; e < kEvents; ++e) {
      const auto at = static_cast<std::size_t>(e);
      // Units on the other page, and those without an LRT phase, have no current entry in the
      // boxes, so their name comes from the working copy.
      const QString name = onPage && IsUnitConfigured(u) ? m_inputs[at][static_cast<std::size_t>(u % kRows)]
                                                         : m_workInputs[at][u];
      // A name beginning with "*" gives an empty signal, so replacing a real signal by such a
      // reference is passed on as a change to no name.
      const QString signal = IOSignalOf(name);
      QString& onLine = m_ioNames[static_cast<std::size_t>(u)][at];
      // Names already in place are passed over, which lets this run on each page change without
      // repeating earlier changes.
      if (signal == onLine) continue;
      // A result other than 0 counts as a refusal. The loop goes on, so a single message can name
      // the refused signals together.
      if (ChangeSignalName(m_pIO, onLine, signal, kFirstUsage + e, u, 'I', false, false) != 0) {
        refused.Add(signal);
        continue;
      }
      // Recorded only after success: a refused name still differs at the next call and is tried
      // again. Changes made before a refusal stay in force and remain recorded.
      onLine = signal;
    }
  }
  if (!refused.AnyRefused()) return true;
  AddPageError(FormatText(LoadText(kNoIOLine), {refused.Names().trimmed()}));
  return false;
}

// Stores the exchange members under the page still shown, so it must run before TakePage moves
// m_nPage.
void CVLRTDetectorStates::StorePage() {
  for (int r = 0; r < kRows; ++r) {
    const int unit = m_nPage * kRows + r;
    for (int e = 0; e < kEvents; ++e) {
      const auto at = static_cast<std::size_t>(e);
      m_workInputs[at][unit] = m_inputs[at][static_cast<std::size_t>(r)];
      // Flags come back as 0 or 1 only: a loaded byte of 5 is shown ticked and stored as 1.
      m_workInverts[at][static_cast<std::size_t>(unit)] = m_inverts[at][static_cast<std::size_t>(r)] ? 1 : 0;
      m_workDebounces[at][static_cast<std::size_t>(unit)] =
          m_debounces[at][static_cast<std::size_t>(r)] ? 1 : 0;
    }
  }
}

// This form has no time sets, so the second argument is ignored. A page other than 0 or 1 leaves
// the current one.
void CVLRTDetectorStates::TakePage(int page, int) {
  if (page >= 0 && page < kPages) m_nPage = page;
}

// Puts the list back to the page still shown. The boxes are refilled from the exchange members,
// not from the working copy, so entries already read from them are kept.
void CVLRTDetectorStates::KeepPage() {
  SelectPageInList(m_nPage);
  UpdateData(false);
}

// While the base class saves, ApplyPage covers the units of both pages instead of just those
// shown. The flag is cleared whether or not the save succeeds.
bool CVLRTDetectorStates::SaveFrmData() {
  m_bAllUnits = true;
  const bool valid = CVLRTPagedForm::SaveFrmData();
  m_bAllUnits = false;
  return valid;
}

void CVLRTDetectorStates::WriteData() {
  // The pointer is used without a test, so this may run only after a load that found the LRT data.
  CDLRTData& data = *m_pLRTData;
  QStringList* inputs[kEvents] = {&data.m_prepareInputs, &data.m_advanceInputs,
                                  &data.m_stoplinePresenceInputs, &data.m_stoplineClearedInputs,
                                  &data.m_cancelInputs};
  ByteArray* inverts[kEvents] = {&data.m_prepareInverts, &data.m_advanceInverts,
                                 &data.m_stoplinePresenceInverts, &data.m_stoplineClearedInverts,
                                 &data.m_cancelInverts};
  ByteArray* debounces[kEvents] = {&data.m_prepareDebounces, &data.m_advanceDebounces,
                                   &data.m_stoplinePresenceDebounces, &data.m_stoplineClearedDebounces,
                                   &data.m_cancelDebounces};
  for (int e = 0; e < kEvents; ++e) {
    const auto at = static_cast<std::size_t>(e);
    QStringList& stored = *inputs[e];
    while (stored.size() < kUnits) stored.append(QString());
    // Names are compared first, so m_bDataChanged reports a real difference; filling a short list
    // up with empty names doesn't count. A unit that has lost its LRT phase was loaded with empty
    // names, so its old ones are cleared here.
    for (int u = 0; u < kUnits; ++u)
      if (stored[u] != m_workInputs[at][u]) {
        stored[u] = m_workInputs[at][u];
        m_bDataChanged = true;
      }
    // Two separate tests, because joining them with || would skip the debounces once the inverts
    // had changed.
    if (StoreArray(*inverts[e], m_workInverts[at])) m_bDataChanged = true;
    if (StoreArray(*debounces[e], m_workDebounces[at])) m_bDataChanged = true;
  }
}

// ---------------------------------------------------------------- printing

int CVLRTDetectorStates::PreparePrintPage(int page, bool requiredDataOnly) {
  // The result is 2 for a page to print, 1 to pass over it with another to come and 0 for the end.
  if (page < 0 || page >= kPages) return 0;
  m_nPrintPage = page;
  // Only the units of this page count. If unit 9 alone is configured and just required data is
  // wanted, page 0 gives 1 and page 1 gives 2.
  for (int u = page * kRows; u < (page + 1) * kRows; ++u)
    if (IsUnitConfigured(u)) return 2;
  if (!requiredDataOnly) return 2;
  return page == 0 ? 1 : 0;
}

// A form made for printing shows each page from its working copy: it checks
// nothing and leaves the I/O lines alone.
int CVLRTDetectorStates::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // PreparePrintPage has to come first, as it sets the page number used here.
  TakePage(m_nPrintPage, kKeepSelection);
  ShowPage();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // Page 0 is followed by one more page, page 1 by none.
  return m_nPrintPage == 0 ? 1 : 0;
}

void CVLRTDetectorStates::ShowFormPage(int page) {
  // A number out of range leaves the page shown as it is.
  if (page < 0 || page >= kPages) return;
  TakePage(page, kKeepSelection);
  ShowPage();
}

// Takes the unit range from the list entry, so page 1 reads "LRT Units 8-15". Without the list, or
// for a page it lacks, the name is empty.
QString CVLRTDetectorStates::FormPageName(int page) {
  const auto* list = qobject_cast<const QComboBox*>(Control(kPageListId));
  if (!list || page < 0 || page >= list->count()) return {};
  return FormatText(LoadText(kUnitsPageName), {list->itemText(page)});
}
