/*
 * Edits a fixed set of lamp sequences through one set of controls that shows a single sequence at
 * a time. Loading turns the stored bytes into a working copy per sequence, holding list indexes
 * and texts. ShowSlot puts a copy on the controls, and UpdateData(true) followed by StoreControls
 * takes the controls back into it. Changing the sequence number stores the shown copy, checks its
 * times and then moves on. Saving checks all the copies before WriteBack passes the differences to
 * the data objects, and in a read-only configuration nothing is stored.
 */
#include "forms/structure/LampSequence.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kFrameTitle = 40371;          // "Lamp Sequence(s)"
constexpr int kReadOnlySuffix = 40274;      // " (Read Only)"
constexpr int kAmberDisabledLabel = 41965;  // "Amber Control (Currently Disabled)"
constexpr int kAmberNotMonitored = 41959;   // "Amber controlled by lamp seq - NOT conflict monitored"
constexpr int kAmberAsWait = 41960;         // "Amber as Wait Indicator - NOT conflict monitored"
constexpr int kAmberMonitored = 41978;      // "Amber controlled by lamp seq - IS conflict monitored"
constexpr int kSourceLampSequence = 40046;  // "Source Lamp Sequence"
constexpr int kNotSavedReadOnly = 40064;    // "Data changes NOT saved.\n\nThis form is Read Only..."
constexpr int kWarningCaption = 40292;      // "WARNING!"
constexpr int kTitleNotStorable = 92160;    // "Lamp Sequence %d: the title ..." (ours)
constexpr int kSequenceName = 92247;        // "Lamp Sequence %d"
// ValidateSlotTimes adds the transition number to this id, so the messages must stay consecutive
// and in transition order: transition 2 uses 40049.
constexpr int kFirstTimeMessage =
    40047;  // "Lamp Sequence %d: Invalid time specified for Normal to ROW step %d."
// Marked as not visited when a sequence changes between a pedestrian and a non-pedestrian type.
constexpr std::uint16_t kLastRedMonitoringScreen = 72;
constexpr int kSlotFocusDelayMs = 50;

// The text of each of the data object's listed colours, in the same order.
constexpr int kColourTextIds[] = {40045, 40355, 40356, 40357, 40034, 40035, 40036, 40037,
                                  40038, 40039, 40040, 40041, 40042, 40043, 40044};
// Texts and colour bytes are paired by position, so a list of another length stops the build.
static_assert(std::size(kColourTextIds) == CDLampSequence::kListedColours.size());

// Joins the two lists at compile time. The position in this table is also the index in the colour
// boxes and in a slot's colours, so WriteBack can turn an index straight back into its byte.
constexpr auto kColours = [] {
  std::array<LampListEntry, std::size(kColourTextIds)> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = {kColourTextIds[i], CDLampSequence::kListedColours[i]};
  return entries;
}();

constexpr LampListEntry kMonitoringStates[] = {
    {40157, 1},  {40164, 10}, {40170, 29}, {40158, 18}, {40159, 23}, {40160, 16}, {40161, 24}, {40162, 25},
    {40163, 26}, {40165, 27}, {40166, 28}, {40167, 4},  {40169, 17}, {40171, 30}, {40172, 31}, {40173, 32},
    {40174, 33}, {40175, 34}, {42035, 35}, {42036, 36}, {42037, 37}, {42038, 38},
};
// The list offers what the data object takes, in the same order.
constexpr bool MonitoringListIsTheDataObjects() {
  // The lengths are compared first, so the loop never reads past the end of the shorter list.
  if (std::size(kMonitoringStates) != CDLampSequence::kMonitoredStates.size()) return false;
  for (std::size_t i = 0; i < std::size(kMonitoringStates); ++i)
    if (kMonitoringStates[i].value != CDLampSequence::kMonitoredStates[i]) return false;
  return true;
}
// Makes a change to one list without the other a build error, not a wrong byte in the stored data.
static_assert(MonitoringListIsTheDataObjects());

// The type radio buttons in the order of the type index.
constexpr int kTypeIds[] = {CVLampSequence::kTrafficId, CVLampSequence::kPedestrianId,
                            CVLampSequence::kGreenArrowId, CVLampSequence::kPelVehicleId,
                            CVLampSequence::kPelPedestrianId};
// Same order as kTypeIds. The position is the slot's type, and WriteBack relies on the numbers: 1
// and 4 are the pedestrian types, and its switch runs from 0 to 4.
constexpr const char* kTypeCaptions[] = {"Traffic", "Pedestrian", "Green Arrow", "Pelican Vehicle",
                                         "Pelican Ped"};

// One transition on the form: where its two boxes of step 1 are, and its
// group. The data object's transitions are in the same order.
struct TransitionRow {
  // The boxes of the following steps have the next ids: in the first row, step index 1 uses 1492
  // for the colour and 1412 for the time.
  int firstColourId;
  int firstTimeId;
  const char* group;
  const char* subgroup;
};
// Two neighbouring rows form one group on the form, so the rows must stay in pairs. The row number
// is also cast to the data object's transition, so reordering rows here would store colours and
// times under the wrong one.
constexpr TransitionRow kTransitionRows[CVLampSequence::kTransitions] = {
    {1491, 1411, "Normal Sequence", "To ROW"},
    {1494, 1414, "Normal Sequence", "To Not at ROW"},
    {1485, 1405, "Power Up", "To ROW"},
    {1488, 1408, "Power Up", "To Not at ROW"},
    {1479, 1399, "Signals OFF to ON", "To ROW"},
    {1482, 1402, "Signals OFF to ON", "To Not at ROW"},
    {1473, 1393, "From Part-Time to Normal", "To ROW"},
    {1476, 1396, "From Part-Time to Normal", "To Not at ROW"},
    {1467, 1387, "From Normal to Part-Time", "From ROW"},
    {1470, 1390, "From Normal to Part-Time", "From Not at ROW"},
};

// This order is that of a slot's first three colours; LoadSlot and WriteBack read and write them
// in the same order.
constexpr int kSteadyIds[] = {CVLampSequence::kRowColourId, CVLampSequence::kNotRowColourId,
                              CVLampSequence::kPartTimeColourId};

// ---- the template, in dialog units; every control is a child of the form
// itself (the group boxes only frame them), so disabling one never reaches another.

void Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int id = 0) {
  AddLabel(form, id, text, FromDialogUnits(x, y, w, 9));
}

void Group(CVBaseFrm& form, const QString& title, int x, int y, int w, int h, int id = 0) {
  AddGroup(form, id, title, FromDialogUnits(x, y, w, h));
}

// A combo box filled from a table; its drop-down is as wide as its widest text.
void ListBox(CVBaseFrm& form, std::span<const LampListEntry> table, int id, int x, int y, int w) {
  // Entries are added in table order, which keeps the box's index equal to the table index.
  auto* box = AddCombo(form, id, FromDialogUnits(x, y, w, 12));
  for (const LampListEntry& entry : table) box->addItem(LoadText(entry.stringId));
}

void TimeBox(CVBaseFrm& form, int id, int x, int y) { AddEdit(form, id, FromDialogUnits(x, y, 28, 12)); }

// A colour list is wide enough for the longest colour ("FA+FG: Flashing
// Amber/Flashing Green"); the transition groups stand three across, each with
// its two transitions one above the other.
constexpr int kColourListWidth = 176;
// A transition group is 5 + 176 + 4 + 28 + 5 + 10 = 228 wide. Three of them with gaps of 6 end at
// 10 + 684 + 12 = 706, inside the frame's right edge at 716.
constexpr int kFormWidth = 720;
constexpr int kFormHeight = 410;

void BuildTransitions(CVBaseFrm& form) {
  constexpr int kTop = 120;
  constexpr int kSubgroupWidth = 5 + kColourListWidth + 4 + 28 + 5;
  constexpr int kSubgroupHeight = 58;
  constexpr int kGroupWidth = kSubgroupWidth + 10;
  // This comes to 12 + 2 * 62 + 2 = 138, so the second row of groups starts at 120 + 142 = 262 and
  // ends at 400, above the frame's lower edge at 406.
  constexpr int kGroupHeight = 12 + 2 * (kSubgroupHeight + 4) + 2;
  constexpr int kGroupsAcross = 3;
  // Pair 4 takes rows 8 and 9 and stands in the second column of the second row, at x = 10 + 234 =
  // 244 and y = 262.
  for (int pair = 0; pair < CVLampSequence::kTransitions / 2; ++pair) {
    const int gx = 10 + (pair % kGroupsAcross) * (kGroupWidth + 6);
    const int gy = kTop + (pair / kGroupsAcross) * (kGroupHeight + 4);
    Group(form, QObject::tr(kTransitionRows[2 * pair].group), gx, gy, kGroupWidth, kGroupHeight);
    for (int half = 0; half < 2; ++half) {
      const TransitionRow& row = kTransitionRows[2 * pair + half];
      const int sx = gx + 5;
      const int sy = gy + 12 + half * (kSubgroupHeight + 4);
      Group(form, QObject::tr(row.subgroup), sx, sy, kSubgroupWidth, kSubgroupHeight);
      for (int step = 0; step < CVLampSequence::kSteps; ++step) {
        const int y = sy + 14 + step * 14;
        ListBox(form, CVLampSequence::ColourTable(), row.firstColourId + step, sx + 5, y, kColourListWidth);
        TimeBox(form, row.firstTimeId + step, sx + 9 + kColourListWidth, y);
      }
    }
  }
}

void BuildTemplate(CVBaseFrm& form) {
  Group(form, LoadText(kFrameTitle), 4, 2, kFormWidth - 8, kFormHeight - 6, CVBaseFrm::kFrameGroupBoxId);

  Label(form, QObject::tr("Lamp Sequence Id."), 12, 18, 84);
  // The pattern takes digits or nothing, so the box can be emptied while typing. It sets no upper
  // limit; OnSlotIdChanged checks the range.
  auto* slotBox = AddEdit(form, CVLampSequence::kSlotId, FromDialogUnits(96, 16, 22, 12));
  slotBox->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), slotBox));
  Label(form, QObject::tr("Lamp Sequence Title:"), 130, 18, 94);
  AddEdit(form, CVLampSequence::kTitleId, FromDialogUnits(226, 16, 170, 12));
  AddButton(form, CVLampSequence::kCopyFromId, QObject::tr("Copy From"), FromDialogUnits(406, 15, 60, 14));

  Group(form, QObject::tr("Sequence Type"), 10, 34, 104, 82);
  for (int t = 0; t < 5; ++t)
    AddRadio(form, kTypeIds[t], QObject::tr(kTypeCaptions[t]), FromDialogUnits(16, 48 + t * 13, 92, 11));

  Group(form, QObject::tr("Steady States"), 120, 34, 70 + kColourListWidth, 62);
  const char* steadyCaptions[] = {"ROW", "Not At ROW", "Part-Time"};
  for (int n = 0; n < CVLampSequence::kSteadyColours; ++n) {
    Label(form, QObject::tr(steadyCaptions[n]), 126, 50 + n * 14, 56);
    ListBox(form, CVLampSequence::ColourTable(), kSteadyIds[n], 184, 48 + n * 14, kColourListWidth);
  }
  AddCheck(form, CVLampSequence::kFlexibleId, QObject::tr("Flexible Lamp Sequencing"),
           FromDialogUnits(122, 102, 150, 11));

  // Has an id, unlike the other labels here, because FillAmberBox may replace its text.
  Label(form, QObject::tr("Amber Control"), 376, 36, 240, CVLampSequence::kAmberLabelId);
  AddCombo(form, CVLampSequence::kAmberId, FromDialogUnits(376, 47, 290, 12));
  Label(form, QObject::tr("Lamp Monitoring States"), 376, 68, 140);
  ListBox(form, CVLampSequence::MonitoringTable(), CVLampSequence::kMonitoringId, 376, 79, 170);

  BuildTransitions(form);
  // The size is fixed, and PrintForm works out its scale from it.
  form.setFixedSize(FromDialogUnits(0, 0, kFormWidth, kFormHeight).size());
}

}  // namespace

// ---------------------------------------------------------------- tables

std::span<const LampListEntry> CVLampSequence::ColourTable() { return kColours; }
std::span<const LampListEntry> CVLampSequence::MonitoringTable() { return kMonitoringStates; }

// A byte the table does not list gives kNoEntry in place of an index.
int CVLampSequence::IndexOf(std::span<const LampListEntry> table, std::uint8_t value) {
  const auto found =
      std::find_if(table.begin(), table.end(), [value](const LampListEntry& e) { return e.value == value; });
  return found == table.end() ? kNoEntry : static_cast<int>(found - table.begin());
}

int CVLampSequence::ColourBoxId(int transition, int step) {
  return kTransitionRows[transition].firstColourId + step;
}

int CVLampSequence::TimeBoxId(int transition, int step) {
  return kTransitionRows[transition].firstTimeId + step;
}

// Numbers the colour boxes in one run: the steady states first, then the transitions step by step.
// With three steady states, n = 3 is step 0 of transition 0 and n = 4 is its step 1, box 1492. A
// slot's colours use the same numbering.
int CVLampSequence::ColourBoxIdAt(int n) {
  if (n < kSteadyColours) return kSteadyIds[n];
  return ColourBoxId((n - kSteadyColours) / kSteps, (n - kSteadyColours) % kSteps);
}

// ---------------------------------------------------------------- construction

CVLampSequence::CVLampSequence() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // These values stand until LoadSlot replaces them, and they remain for a slot the data has no
  // sequence for. Colours are held as table indexes here, not as stored bytes.
  for (int n = 0; n < kSlots; ++n) {
    Slot& slot = m_slots[static_cast<std::size_t>(n)];
    slot.title = QString::number(n);
    slot.colours.fill(0);  // blank
    slot.colours[0] = 3;   // "ROW": green
    slot.colours[1] = 1;   // "Not At ROW": red
  }
  // The exchange works on these members, not on the slots: ShowSlot copies a slot into them before
  // writing the controls, and StoreControls copies them back after a read.
  m_exchange.Add(kFlexibleId, ExchangeKind::Check, &m_bFlexible)
      .Add(kSlotId, ExchangeKind::IntOrBlank, &m_nSlotId)
      .Add(kTitleId, ExchangeKind::Text, &m_strTitle);
  for (int t = 0; t < kTransitions; ++t)
    for (int s = 0; s < kSteps; ++s)
      m_exchange.Add(TimeBoxId(t, s), ExchangeKind::Text, &m_times[t * kSteps + s]);

  auto* slotBox = qobject_cast<QLineEdit*>(Control(kSlotId));
  // textChanged also fires when the program sets the text, which is why OnSlotIdChanged returns at
  // once while m_bShowing is set.
  ConnectSlot(slotBox, &QLineEdit::textChanged, "CVLampSequence::OnSlotIdChanged",
              [this] { OnSlotIdChanged(); });
  slotBox->installEventFilter(this);
  ConnectSlot(qobject_cast<QPushButton*>(Control(kCopyFromId)), &QPushButton::clicked,
              "CVLampSequence::OnCopyFrom", [this] { OnCopyFrom(); });
}

CVLampSequence::~CVLampSequence() = default;

QComboBox* CVLampSequence::Combo(int id) const { return qobject_cast<QComboBox*>(Control(id)); }

// Selects the whole number shortly after the box gets the focus, so that the next digit typed
// replaces it. The delay matters because the mouse click that gives the focus also places the
// cursor, which would undo a selection made at once. The event itself still goes to the base
// class.
bool CVLampSequence::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Control(kSlotId) && event->type() == QEvent::FocusIn) {
    // Passing the form as context drops the call if the form is destroyed before the time is up.
    QTimer::singleShot(kSlotFocusDelayMs, this, [this] {
      if (auto* box = qobject_cast<QLineEdit*>(Control(kSlotId))) {
        box->setReadOnly(false);
        box->selectAll();
      }
    });
  }
  return CVBaseFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- data exchange

void CVLampSequence::ShowSlot(int slot) {
  // A slot number out of range throws here, before any control has changed.
  const Slot& shown = m_slots.at(static_cast<std::size_t>(slot));
  // The old value is put back at the end, so a caller that has already set the flag keeps it set.
  const bool wasShowing = m_bShowing;
  // Must be set before the controls change: writing the sequence number fires textChanged, and
  // OnSlotIdChanged would then store half-filled controls into the current slot.
  m_bShowing = true;
  m_nSlotId = slot;
  m_bFlexible = shown.flexible;
  m_strTitle = shown.title;
  m_times = shown.times;
  CVBaseFrm::UpdateData(false);
  // A text the box does not hold is not found and gives -1, which leaves the box with no
  // selection.
  if (QComboBox* amber = Combo(kAmberId)) amber->setCurrentIndex(amber->findText(shown.amberText));
  for (int t = 0; t < 5; ++t)
    if (auto* radio = qobject_cast<QRadioButton*>(Control(kTypeIds[t]))) radio->setChecked(t == shown.type);
  for (int n = 0; n < kColourBoxes; ++n)
    if (QComboBox* box = Combo(ColourBoxIdAt(n)))
      box->setCurrentIndex(shown.colours[static_cast<std::size_t>(n)]);
  if (QComboBox* box = Combo(kMonitoringId)) box->setCurrentIndex(shown.monitoring);
  m_bShowing = wasShowing;
}

// The controls' values (read by UpdateData(true)) into the current slot's working copy.
void CVLampSequence::StoreControls() {
  // m_nCurrentSlot is the sequence whose values are on the controls; m_nSlotId is what the number
  // box says. They differ while the user is moving to another sequence, so the values must go to
  // the former.
  Slot& slot = m_slots[static_cast<std::size_t>(m_nCurrentSlot)];
  slot.flexible = m_bFlexible;
  slot.title = m_strTitle;
  slot.times = m_times;
  // No selection is kept as an empty text, which WriteBack takes as leaving the stored byte alone.
  if (QComboBox* amber = Combo(kAmberId))
    slot.amberText = amber->currentIndex() < 0 ? QString() : amber->currentText();
  // If no button is checked, the slot keeps the type it had.
  for (int t = 0; t < 5; ++t)
    if (auto* radio = qobject_cast<QRadioButton*>(Control(kTypeIds[t])); radio && radio->isChecked())
      slot.type = t;
  for (int n = 0; n < kColourBoxes; ++n)
    if (QComboBox* box = Combo(ColourBoxIdAt(n)))
      slot.colours[static_cast<std::size_t>(n)] = box->currentIndex();
  if (QComboBox* box = Combo(kMonitoringId)) slot.monitoring = box->currentIndex();
}

// ---------------------------------------------------------------- loading

bool CVLampSequence::IsAmberFirmwareKX512() const {
  // Without a configuration object the answer is no, which leads to the three-entry amber list.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareKX512();
}

// Must run before the slots are loaded, because AmberTextOf looks the texts up in this box. The
// two firmware kinds get lists of different length and order, so a slot keeps the text and not the
// index.
void CVLampSequence::FillAmberBox() {
  const CDOppConPhases* opposing = CDOppConPhases::GetPointer();
  QComboBox* amber = Combo(kAmberId);
  if (!opposing || !CDConfigGeneral::GetPointer() || !amber) return;
  amber->clear();
  const bool kx512 = IsAmberFirmwareKX512();
  // The stored byte is the index of the entry.
  const std::vector<int> texts = kx512 ? std::vector<int>{kAmberNotMonitored, kAmberAsWait}
                                       : std::vector<int>{kAmberMonitored, kAmberAsWait, kAmberNotMonitored};
  for (int id : texts) amber->addItem(LoadText(id));
  // The label alone tells the user that amber control is disabled; the entries are still filled
  // in.
  if (opposing->GetAmberConflict() == 0)
    SetControlText(Control(kAmberLabelId), LoadText(kAmberDisabledLabel));
}

// The amber box's text for a stored amber-control byte; empty for a byte it has no entry for.
QString CVLampSequence::AmberTextOf(std::uint8_t stored) const {
  const QComboBox* amber = Combo(kAmberId);
  if (!amber) return {};
  // On KX512 firmware the list has no entry 2. A stored 2 means "not conflict monitored" in the
  // three-entry list, and that text is entry 0 here, so 2 shows as entry 0. As WriteBack compares
  // texts, it does not count as a change.
  const int index = (stored == 2 && IsAmberFirmwareKX512()) ? 0 : stored;
  return index < amber->count() ? amber->itemText(index) : QString();
}

void CVLampSequence::LoadSlot(Slot& slot, const CDLampSequence& sequence) const {
  slot.flexible = sequence.IsFlexible() != 0;
  slot.title = sequence.GetSequenceTitle();
  slot.amberText = AmberTextOf(sequence.GetAmberIsWait());
  const std::uint8_t flags[] = {sequence.IsTraffic(), sequence.IsPedestrian(), sequence.IsGreenArrow(),
                                sequence.IsPelVehicle(), sequence.IsPelPedestrian()};
  // If several flags are set, the last one in this order wins; if none is set, the slot keeps its
  // present type.
  for (int t = 0; t < 5; ++t)
    if (flags[t]) slot.type = t;
  // From here on, bytes become table indexes. A byte without an entry shows as an empty selection,
  // and WriteBack then leaves the stored byte as it is.
  slot.colours[0] = IndexOf(kColours, sequence.GetAROWColour());
  slot.colours[1] = IndexOf(kColours, sequence.GetANROWColour());
  slot.colours[2] = IndexOf(kColours, sequence.GetSTDBYColour());
  for (int t = 0; t < kTransitions; ++t) {
    for (int s = 0; s < kSteps; ++s) {
      const auto transition = static_cast<CDLampSequence::Transition>(t);
      const auto step = static_cast<std::uint8_t>(s);
      // The steady colours come first, so the transitions start after them; the times have no such
      // offset and start at 0.
      slot.colours[static_cast<std::size_t>(kSteadyColours + t * kSteps + s)] =
          IndexOf(kColours, sequence.GetColour(transition, step));
      slot.times[static_cast<std::size_t>(t * kSteps + s)] = sequence.GetAction(transition, step);
    }
  }
  slot.monitoring = IndexOf(kMonitoringStates, sequence.GetLampStatesToBeMonitored());
}

void CVLampSequence::LoadFrmData() {
  const CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!sequences) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDLampSequence object(s) in CVLampSequence::LoadFrmData"));
    // Shows the working copy as it stands, so the controls are filled even without data.
    ShowSlot(m_nCurrentSlot);
    return;
  }
  if (!site)
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSiteData object in CVLampSequence::LoadFrmData"));
  // Without site data the form is read-only: the user can change the controls, but WriteBack
  // stores nothing.
  m_bWritable = site && site->GetExportConfig() != 0;
  if (QWidget* frame = Control(kFrameGroupBoxId); frame && !m_bWritable) {
    const QString suffix = LoadText(kReadOnlySuffix);
    // Loading can run more than once, so the suffix is added just when the title does not end with
    // it yet.
    if (!ControlText(frame).endsWith(suffix)) SetControlText(frame, ControlText(frame) + suffix);
  }
  // Has to come before LoadSlot, which takes its amber text from the entries filled in here.
  FillAmberBox();
  // The smaller of the two sizes keeps the loop inside both the stored sequences and the working
  // copies.
  const std::size_t count = std::min<std::size_t>(sequences->size(), kSlots);
  for (std::size_t n = 0; n < count; ++n)
    if (const CDLampSequence* sequence = (*sequences)[n].get()) LoadSlot(m_slots[n], *sequence);
  ShowSlot(m_nCurrentSlot);
  RegisterQuietInitControls();
}

void CVLampSequence::RegisterQuietInitControls() {
  // Direct children are enough because the template places its controls on the form itself. This
  // also leaves out the inner widgets that Qt creates inside combo boxes.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QLabel*>(child) || qobject_cast<QGroupBox*>(child)) continue;
    const int id = ControlId::Of(child);
    // Leaves out controls without an id, and the title, monitoring and number boxes, which take no
    // part in quiet initialisation.
    if (id == 0 || id == kTitleId || id == kMonitoringId || id == kSlotId) continue;
    m_quietInitIds.append(id);
  }
  ApplyQuietInitialisation();
}

void CVLampSequence::Undo() {}

// ---------------------------------------------------------------- moving between sequences

bool CVLampSequence::ValidateSlotTimes(int slot) {
  // Checks the working copy and not the controls, so the shown sequence has to go through
  // StoreControls first.
  const Slot& checked = m_slots.at(static_cast<std::size_t>(slot));
  bool valid = true;
  for (int t = 0; t < kTransitions; ++t) {
    for (int s = 0; s < kSteps; ++s) {
      if (CDLampSequence::ValidateTimeString(checked.times[static_cast<std::size_t>(t * kSteps + s)]) !=
          CDLampSequence::kInvalidTime)
        continue;
      // Adds a line for each bad time and carries on. Steps are counted from 1 for the user: step
      // index 0 is reported as step 1.
      AddErrorLine(FormatText(LoadText(kFirstTimeMessage + t), {slot, s + 1}));
      valid = false;
    }
  }
  return valid;
}

void CVLampSequence::OnSlotIdChanged() {
  // The change came from the program filling the box, not from the user.
  if (m_bShowing) return;
  StartValidation();
  // Reads the controls and keeps them in the current slot before anything else, so edits survive
  // the move and the check below sees them.
  UpdateData(true);
  StoreControls();
  // Moves only to another sequence within range, and only when the current one's times are valid.
  // The times are checked last, so a number that asks for no move reports no time errors.
  if (m_nSlotId >= 0 && m_nSlotId < kSlots && m_nSlotId != m_nCurrentSlot &&
      ValidateSlotTimes(m_nCurrentSlot))
    m_nCurrentSlot = m_nSlotId;
  const bool valid = FinishValidation();
  // Shows the new sequence after a move; otherwise it puts the current number back in the box,
  // replacing an entry that was out of range.
  ShowSlot(m_nCurrentSlot);
  // The errors window is updated just when this form is the one being edited.
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(valid);
  if (!valid) return;
  if (auto* box = qobject_cast<QLineEdit*>(Control(kSlotId))) {
    // Selects the number again, so the next digit replaces it instead of being added to it.
    box->setReadOnly(false);
    box->setFocus();
    box->selectAll();
  }
}

void CVLampSequence::OnCopyFrom() {
  int source = -1;
  CVCopyFrom dialog(this);
  dialog.SetSourceLabel(kSourceLampSequence);
  dialog.SetNumberRange(0, kSlots - 1);
  if (dialog.exec() == QDialog::Accepted) source = dialog.m_nSource;
  // Cancelling the dialog leaves -1, so this also ends the call when nothing was chosen.
  if (source < 0 || source >= kSlots) return;
  UpdateData(true);
  // Puts the source's working copy on the controls, title included. The current slot's copy does
  // not change until StoreControls runs at the next move or save.
  ShowSlot(source);
  // The values shown are the source's; they stay the shown sequence's.
  m_bShowing = true;
  // ShowSlot has put the source's number in the box. When 2 is copied to 5, the box goes back from
  // 2 to 5 with the flag set, so that OnSlotIdChanged does not take this for a move.
  m_nSlotId = m_nCurrentSlot;
  SetControlText(Control(kSlotId), QString::number(m_nCurrentSlot));
  m_bShowing = false;
}

// ---------------------------------------------------------------- saving

bool CVLampSequence::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  StoreControls();
  // Checks every sequence and not just the one shown, and collects the errors of all of them
  // before deciding.
  for (int slot = 0; slot < kSlots; ++slot) {
    ValidateSlotTimes(slot);
    // A title that would break the section is refused before anything is stored.
    if (!IsStorableLineText(m_slots[static_cast<std::size_t>(slot)].title))
      AddErrorLine(FormatText(LoadText(kTitleNotStorable), {slot}));
  }
  // Nothing has been stored up to here, so a refused save leaves the data as it was.
  if (!FinishValidation()) return false;

  CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  if (!sequences) return true;
  bool differed = false;
  const std::size_t count = std::min<std::size_t>(sequences->size(), kSlots);
  // WriteBack stands on the left of the "or" so that it runs for each sequence; the other way
  // round, the first difference would skip the rest.
  for (std::size_t n = 0; n < count; ++n)
    if (CDLampSequence* sequence = (*sequences)[n].get())
      differed = WriteBack(m_slots[n], *sequence) || differed;
  // WriteBack has marked the form as changed although it stored nothing, so the user is told and
  // the mark is taken back.
  if (differed && !m_bWritable) {
    ShowUserMessage(kNotSavedReadOnly, {}, MessageButtons::Ok, MessageIcon::Information, 0,
                    LoadText(kWarningCaption));
    m_bDataChanged = false;
  }
  // Writing back selects other sequences' amber entries in the one box: the
  // shown sequence takes its own back, or the next save would store another's.
  ShowSlot(m_nCurrentSlot);
  return true;
}

// Stores the fields of one working copy that differ from the sequence. The result tells whether
// anything differed, even when the configuration is read-only, as the caller needs this for its
// message.
bool CVLampSequence::WriteBack(const Slot& slot, CDLampSequence& sequence) {
  bool differed = false;
  // A field that differs marks the form changed; it is stored only in a writable configuration.
  const auto field = [&](bool differs, const auto& store) {
    if (!differs) return;
    differed = true;
    m_bDataChanged = true;
    if (m_bWritable) store();
  };
  field(slot.flexible != (sequence.IsFlexible() != 0), [&] { sequence.SetFlexible(slot.flexible ? 1 : 0); });
  field(slot.title != sequence.GetSequenceTitle(), [&] { sequence.SetSequenceTitle(slot.title); });

  // An amber byte the box has no entry for is kept until the user picks one.
  if (!slot.amberText.isEmpty() && slot.amberText != AmberTextOf(sequence.GetAmberIsWait())) {
    // The text is turned back into its position in the box, which is the byte to store: with the
    // three-entry list, "not conflict monitored" gives 2.
    QComboBox* amber = Combo(kAmberId);
    const int index = amber ? amber->findText(slot.amberText) : -1;
    if (index >= 0) {
      // This is the box on the form, shared by all the sequences, so the caller has to show its
      // own slot again afterwards.
      amber->setCurrentIndex(index);
      field(true, [&] { sequence.SetAmberIsWait(static_cast<std::uint8_t>(index)); });
    }
  }

  const bool pedestrianNow = slot.type == 1 || slot.type == 4;
  // Read before the type is stored below; afterwards the old type could no longer be compared with
  // the new one.
  const bool pedestrianStored = sequence.IsPedestrian() || sequence.IsPelPedestrian();
  if (CDSiteData::IsLastRedReqdMurv() && pedestrianNow != pedestrianStored)
    if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(kLastRedMonitoringScreen);

  // Listed in the order of the type index, so the slot's type picks its own flag; if that flag is
  // already set, the type has not changed.
  const std::uint8_t typeFlags[] = {sequence.IsTraffic(), sequence.IsPedestrian(), sequence.IsGreenArrow(),
                                    sequence.IsPelVehicle(), sequence.IsPelPedestrian()};
  field(typeFlags[slot.type] == 0, [&] {
    switch (slot.type) {
      case 0: sequence.SetTraffic(); break;
      case 1: sequence.SetPedestrian(); break;
      case 2: sequence.SetGreenArrow(); break;
      case 3: sequence.SetPelVehicle(); break;
      default: sequence.SetPelPedestrian(); break;
    }
  });

  // A colour box showing no entry keeps the stored byte.
  const auto colour = [&](int n, std::uint8_t stored, const auto& store) {
    const int index = slot.colours[static_cast<std::size_t>(n)];
    // Also protects the table access below, as an index outside the table never reaches it.
    if (index < 0 || index >= static_cast<int>(std::size(kColours))) return;
    const std::uint8_t byte = kColours[static_cast<std::size_t>(index)].value;
    field(byte != stored, [&] { store(byte); });
  };
  colour(0, sequence.GetAROWColour(), [&](std::uint8_t b) { sequence.SetAROWColour(b); });
  colour(1, sequence.GetANROWColour(), [&](std::uint8_t b) { sequence.SetANROWColour(b); });
  colour(2, sequence.GetSTDBYColour(), [&](std::uint8_t b) { sequence.SetSTDBYColour(b); });
  for (int t = 0; t < kTransitions; ++t) {
    const auto transition = static_cast<CDLampSequence::Transition>(t);
    for (int s = 0; s < kSteps; ++s) {
      const auto step = static_cast<std::uint8_t>(s);
      // The number passed is the same running number LoadSlot used, so the index comes from the
      // box of this transition and step.
      colour(kSteadyColours + t * kSteps + s, sequence.GetColour(transition, step),
             [&](std::uint8_t b) { sequence.SetColour(transition, step, b); });
    }
  }
  for (int t = 0; t < kTransitions; ++t) {
    const auto transition = static_cast<CDLampSequence::Transition>(t);
    for (int s = 0; s < kSteps; ++s) {
      const auto step = static_cast<std::uint8_t>(s);
      // Times are held and compared as text. SaveFrmData has checked them before, so a text
      // refused by the check does not get this far.
      const QString& time = slot.times[static_cast<std::size_t>(t * kSteps + s)];
      field(time != sequence.GetAction(transition, step),
            [&] { sequence.SetAction(transition, step, time); });
    }
  }

  const int monitoring = slot.monitoring;
  // No selection keeps the stored code, as for the colours.
  if (monitoring >= 0 && monitoring < static_cast<int>(std::size(kMonitoringStates))) {
    const std::uint8_t code = kMonitoringStates[monitoring].value;
    field(code != sequence.GetLampStatesToBeMonitored(), [&] { sequence.SetLampStatesToBeMonitored(code); });
  }
  return differed;
}

// ---------------------------------------------------------------- parts

void CVLampSequence::ShowFormPage(int page) {
  // Form pages are the sequences themselves: page 3 shows sequence 3, and a page out of range
  // leaves the form as it is.
  if (page < 0 || page >= kSlots) return;
  // As the sequence box shows a sequence, but checking and keeping nothing of the one shown before.
  m_nCurrentSlot = page;
  ShowSlot(page);
}

QString CVLampSequence::FormPageName(int page) { return FormatText(LoadText(kSequenceName), {page}); }

// ---------------------------------------------------------------- printing

int CVLampSequence::PreparePrintPage(int page, bool requiredDataOnly) {
  // Pages beyond the eight sequences end the printout; they never become the shown slot.
  if (page < 0 || page >= kSlots) return 0;
  // Sets the sequence that PrintForm shows and prints next.
  m_nCurrentSlot = page;
  bool used = false;
  // A sequence counts as used when at least one phase has its number as type; the loop stops at
  // the first one found.
  for (int p = 0; p < CDPhases::MaxPhases && !used; ++p)
    if (const CDPhase* phase = CDPhases::GetPhase(p)) used = phase->GetTypeNo() == page;
  // A sequence no phase uses gives 1. So does a used one in a read-only configuration when just
  // the required data is wanted.
  if (used && (m_bWritable || !requiredDataOnly)) return 2;
  return 1;
}

int CVLampSequence::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // Puts the sequence chosen by PreparePrintPage on the controls, since printing collects its
  // content from them.
  ShowSlot(m_nCurrentSlot);
  // The room runs from the painter's origin to the area's far edges, because the scaling below
  // also starts at the origin.
  const int roomX = area.x() + area.width();
  const int roomY = area.y() + area.height();
  // The base prints at the form's size on paper, up to 120 %; this form is
  // wider than a portrait page at that size, so it is fitted to the room instead.
  const int scale = PrintScale(size(), area);
  // The scale is in tenths, so 12 means 120 %. Both sides are multiplied out to avoid a division:
  // a form 1000 wide at 96 dpi, printed at 600 dpi with scale 10, needs 1000 * 600 * 10 / 960 =
  // 6250 units of room. The wide type keeps the products from overflowing.
  const bool fitsAtBaseSize = scale > 0 && logicalDpiX() > 0 &&
                              static_cast<long long>(width()) * painter->device()->logicalDpiX() * scale <=
                                  static_cast<long long>(roomX) * logicalDpiX() * 10;
  // A form without width or height goes to the base as well, which avoids dividing by zero below.
  if (fitsAtBaseSize || width() <= 0 || height() <= 0) {
    CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  } else {
    m_bPrinting = true;
    // The scale changes the painter, so its state is saved here and restored after drawing when
    // the caller asks for that.
    if (saveState) painter->save();
    CollectPrintControls(withValues);
    // Taking the smaller ratio keeps the proportions and fits both ways: a form of 1000 by 700 in
    // a room of 4000 by 5600 gives 4 and 8, so it is drawn at 4.
    const double fit = std::min(static_cast<double>(roomX) / width(), static_cast<double>(roomY) / height());
    painter->scale(fit, fit);
    DrawPrintControls(painter);
    FreePrintControls();
    if (saveState) painter->restore();
    m_bPrinting = false;
  }
  return m_nCurrentSlot < kSlots ? 1 : 0;
}
