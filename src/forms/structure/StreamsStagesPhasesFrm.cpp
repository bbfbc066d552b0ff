/*
 * Changes how many streams, stages, real and dummy phases and switched signs a site has, one at a
 * time with the arrows or at a position picked from a list. Structure changes go into the data
 * model at once through StructureChanger, and RefreshFromData then brings the members and boxes
 * back in line with it. A box's text change leads to OnCountChanged, which compares the box with
 * the data and appends or deletes one item. The actions work on the object held in m_object and
 * m_bDummy, so that must be selected first. SaveFrmData stores nothing: it checks the resulting
 * totals.
 */
#include "forms/structure/StreamsStagesPhasesFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpDownControl.h"
#include "forms/dialogs/SelectPhases.h"
#include "forms/dialogs/SelectStages.h"
#include "forms/dialogs/SelectStreams.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVStreamsStagesPhasesFrm;

constexpr int kStreamsLabel = 40288;      // "Add/Delete/Insert Streams:"
constexpr int kStagesLabel = 40287;       // "Add/Delete/Insert Stages:"
constexpr int kRealPhasesLabel = 40289;   // "Add/Delete/Insert Real Phases:"
constexpr int kDummyPhasesLabel = 40286;  // "Add/Delete/Insert Dummy Phases:"
constexpr int kSignsLabel = 40120;        // "Add/Delete Switched Signs:"
constexpr int kAddPrompt = 40290;         // "Select position at which new item will be add."
constexpr int kDeletePrompt = 40291;      // "Select item to be deleted."
// "Please confirm whether the number of ... are to be reduced from %d to %d. ..."
constexpr int kReduceRealPhases = 40535;
constexpr int kReduceDummyPhases = 40536;
constexpr int kReduceStreams = 40537;
constexpr int kReduceStages = 40538;
constexpr int kStagesFull = 40539;     // "Cannot "Add At" as reached maximum number of Stages"
constexpr int kStreamsFull = 40540;    // "Cannot "Add At" as reached maximum number of Streams"
constexpr int kPhasesFull = 40541;     // "Cannot "Add At" as reached maximum number of Phases"
constexpr int kNoStream = 40295;       // "Insufficient Streams configured, at least 1 required."
constexpr int kTooManyPhases = 40423;  // "Too many Real Phases and/or Switched Signs configured."
constexpr int kRealPerStream =
    40293;  // "Insufficient Real Phases configured, at least 1 per Stream required."
constexpr int kStagesPerStream = 40294;  // "Insufficient Stages configured, at least 2 per Stream required."
// "This is a Pedestrian Type Controller %s and Can only have %d Streams, and/or %d Real Phases."
constexpr int kPedestrianLimits = 40604;
// "This is a Pedestrian Type Controller %s and can only have 2 Real Phases and 1 or 2 Switched Signs ..."
constexpr int kPedestrianSigns = 40630;
// "This is a Small Export Type Controller as such it can only have %d Real Phases."
constexpr int kSmallExportLimit = 40605;

// Taken from the data model, so that the arrows, Add At and the checks on saving share one set of
// limits.
constexpr int kMaxStreams = CDStreams::MaxStreams;
constexpr int kMaxStages = CDStages::MaxStages;
constexpr int kMaxPhases = CDPhases::MaxPhases;
// A pedestrian controller: at most 2 streams and 4 real phases; with
// switched signs at most 2 of them and 2 real phases.
constexpr int kPedestrianStreams = 2;
constexpr int kPedestrianRealPhases = 4;
constexpr int kPedestrianSignsMax = 2;
constexpr int kPedestrianRealWithSigns = 2;
// Small export controllers: real phases of a Murv or Vimbo, of a Rask or Kelmo.
constexpr int kSmallExportLarge = 8;
constexpr int kSmallExportSmall = 6;
// Three switched signs take the outputs of one real phase.
constexpr int kSignsPerPhase = 3;

// The screens to look at again after a phase change.
constexpr std::uint16_t kPhaseTypeScreen = 14;
constexpr std::uint16_t kIntergreenDelaysScreen = 73;
constexpr std::uint16_t kLrtScreens[] = {76, 79, 80};  // LRT general, prepare and advance influence actions
constexpr std::uint16_t kLastRedScreen = 72;
// The screen to look at again when a stage that a move passes through is deleted.
constexpr std::uint16_t kMovesScreen = 34;

// ---- template 137, in dialog units

enum class Kind { Group, Label, Radio, Check, Edit, Spin, Button };

// One row of the template. An id of 0 marks a control that the code does not look up again, and
// buddy is filled in for up-down controls alone, staying 0 elsewhere.
struct TemplateControl {
  Kind kind;
  int id;
  const char* caption;
  int x, y, w, h;
  int buddy = 0;  // the edit box an up-down control steps
};

// The order matters: an edit box has to stand before its up-down control, because Place looks up
// the buddy on the form while it creates the control.
const TemplateControl kTemplate[] = {
    {Kind::Group, CVBaseFrm::kFrameGroupBoxId, "Phases, Stages and Streams", 4, 4, 322, 262},
    {Kind::Label, Form::kPromptId, "Select Object to Add/Delete/Insert.", 14, 18, 300, 10},
    {Kind::Group, 0, "Streams", 14, 32, 302, 42},
    {Kind::Radio, Form::kStreamsRadioId, "", 22, 46, 10, 10},
    {Kind::Label, 0, "Current Number of Streams", 38, 46, 150, 10},
    {Kind::Edit, Form::kStreamsId, "", 200, 44, 30, 12},
    {Kind::Spin, Form::kStreamsSpinId, "", 230, 44, 10, 12, Form::kStreamsId},
    {Kind::Check, Form::kParallelStagesId, "Allow Parallel Stage Streaming", 38, 59, 160, 10},
    {Kind::Group, 0, "Stages", 14, 78, 302, 36},
    {Kind::Radio, Form::kStagesRadioId, "", 22, 94, 10, 10},
    {Kind::Label, 0, "Current Number of stages", 38, 89, 150, 10},
    {Kind::Label, 0, "(inc. ALL-RED stages)", 38, 99, 150, 10},
    {Kind::Edit, Form::kStagesId, "", 200, 92, 30, 12},
    {Kind::Spin, Form::kStagesSpinId, "", 230, 92, 10, 12, Form::kStagesId},
    {Kind::Group, 0, "Phases", 14, 118, 302, 62},
    {Kind::Radio, Form::kPhasesRadioId, "", 22, 144, 10, 10},
    {Kind::Radio, Form::kRealRadioId, "", 38, 132, 10, 10},
    {Kind::Label, 0, "Number of Real Phases", 52, 132, 140, 10},
    {Kind::Edit, Form::kRealPhasesId, "", 200, 130, 30, 12},
    {Kind::Spin, Form::kRealSpinId, "", 230, 130, 10, 12, Form::kRealPhasesId},
    {Kind::Radio, Form::kDummyRadioId, "", 38, 148, 10, 10},
    {Kind::Label, 0, "Number of Dummy Phases", 52, 148, 140, 10},
    {Kind::Edit, Form::kDummyPhasesId, "", 200, 146, 30, 12},
    {Kind::Spin, Form::kDummySpinId, "", 230, 146, 10, 12, Form::kDummyPhasesId},
    {Kind::Label, 0, "Current Total Number of Phases", 52, 164, 140, 10},
    {Kind::Edit, Form::kTotalPhasesId, "", 200, 162, 30, 12},
    {Kind::Group, 0, "Switched Signs", 14, 184, 302, 30},
    {Kind::Radio, Form::kSignsRadioId, "", 22, 198, 10, 10},
    {Kind::Label, 0, "Number of Switched Signs", 38, 198, 150, 10},
    {Kind::Edit, Form::kSignsId, "", 200, 196, 30, 12},
    {Kind::Spin, Form::kSignsSpinId, "", 230, 196, 10, 12, Form::kSignsId},
    {Kind::Group, Form::kActionGroupId, "Action", 14, 218, 302, 40},
    {Kind::Button, Form::kAddAtId, "Add At", 70, 234, 70, 16},
    {Kind::Button, Form::kDeleteAtId, "Delete At", 190, 234, 70, 16},
};

// Creates the control for one row, converting its place from dialog units to pixels.
void Place(CVBaseFrm& form, const TemplateControl& c) {
  const QString caption = QObject::tr(c.caption);
  const QRect place = FromDialogUnits(c.x, c.y, c.w, c.h);
  switch (c.kind) {
    case Kind::Group: AddGroup(form, c.id, caption, place); return;
    case Kind::Label: AddLabel(form, c.id, caption, place); return;
    case Kind::Radio: AddRadio(form, c.id, caption, place); return;
    case Kind::Check: AddCheck(form, c.id, caption, place); return;
    case Kind::Edit: {
      QLineEdit* edit = AddEdit(form, c.id, place);
      // The boxes cannot be typed into, so a count moves by the arrows or by the form's own
      // refresh. QLineEdit still emits textChanged when a read-only box is set by code, and the
      // constructor's connections depend on that.
      edit->setReadOnly(true);
      edit->setAlignment(Qt::AlignRight);
      return;
    }
    case Kind::Spin: {
      UpDownControl* spin = AddUpDown(form, c.id, place);
      spin->SetBuddy(ControlId::Find<QLineEdit>(&form, c.buddy));
      // Without wrapping, a step down from 0 cannot jump to the maximum and look like a request
      // for more items.
      spin->SetWrap(false);
      return;
    }
    // An auto-default button in a dialog can be pressed by the Enter key, which would open a
    // picker unasked.
    case Kind::Button: AddButton(form, c.id, caption, place)->setAutoDefault(false); return;
  }
}

void BuildTemplate(CVBaseFrm& form) {
  for (const TemplateControl& c : kTemplate) Place(form, c);
  // The site's flag, shown for the record only.
  if (QWidget* parallel = ControlId::Find<QWidget>(&form, Form::kParallelStagesId)) {
    // The box is hidden and not left out, since the constructor ties it to m_bParallelStages and
    // the exchange goes on filling it.
    parallel->hide();
    parallel->setEnabled(false);
  }
  // Leaves a margin of 6 units to the right of and below the outer group, which ends at 4 + 322 =
  // 326 and 4 + 262 = 266.
  form.resize(FromDialogUnits(0, 0, 332, 272).size());
}

// Shared by all instances of the form, not held per form, so a runner stays in force until
// SetPickerRunner replaces it.
Form::PickerRunner g_pickerRunner;

// With no runner set, the picker opens as a modal dialog. ChoosePosition reads the selection from
// the picker afterwards and does not use the value returned here.
int RunPicker(PickerDialog& picker) { return g_pickerRunner ? g_pickerRunner(picker) : picker.exec(); }

// Asks for issue 1 or later of the part. Without general data the answer is false, so screens that
// depend on the firmware are not marked.
bool IsFirmwareAtLeast(unsigned part) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(part, 1);
}

}  // namespace

// ---------------------------------------------------------------- construction

CVStreamsStagesPhasesFrm::CVStreamsStagesPhasesFrm() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Ties each box to its member in both directions: UpdateData(false) shows the members and
  // UpdateData(true) reads the boxes. The exchange keeps the members' addresses.
  m_exchange.Add(kStreamsId, ExchangeKind::IntOrBlank, &m_nStreams)
      .Add(kStagesId, ExchangeKind::IntOrBlank, &m_nStages)
      .Add(kRealPhasesId, ExchangeKind::IntOrBlank, &m_nRealPhases)
      .Add(kDummyPhasesId, ExchangeKind::IntOrBlank, &m_nDummyPhases)
      .Add(kTotalPhasesId, ExchangeKind::IntOrBlank, &m_nTotalPhases)
      .Add(kSignsId, ExchangeKind::IntOrBlank, &m_nSwitchedSigns)
      .Add(kParallelStagesId, ExchangeKind::Check, &m_bParallelStages);

  // Real and dummy phases each get the full phase limit here, though they share it. The sum is
  // held down by AppendOne and OnAddAt, and checked again in SaveFrmData.
  const struct {
    int id;
    int upper;
  } ranges[] = {{kStreamsSpinId, kMaxStreams},
                {kStagesSpinId, kMaxStages},
                {kRealSpinId, kMaxPhases},
                {kDummySpinId, kMaxPhases},
                {kSignsSpinId, CDSiteData::GetMaxSwitchedSigns()}};
  for (const auto& range : ranges)
    if (auto* spin = ControlId::Find<UpDownControl>(this, range.id)) spin->SetRange(0, range.upper);

  // Two groups, because two radios are checked at once: one for the object and one for the phase
  // kind. In a single exclusive group, choosing Real or Dummy would clear Phases.
  m_objectRadios = new QButtonGroup(this);
  m_phaseKindRadios = new QButtonGroup(this);
  const struct {
    int id;
    Object object;
  } objects[] = {{kStreamsRadioId, Object::Streams},
                 {kStagesRadioId, Object::Stages},
                 {kPhasesRadioId, Object::Phases},
                 {kSignsRadioId, Object::SwitchedSigns}};
  for (const auto& radio : objects)
    if (auto* button = ControlId::Find<QRadioButton>(this, radio.id)) {
      m_objectRadios->addButton(button);
      const Object object = radio.object;
      // Connected to clicked and not to toggled: SelectObject checks radios by code, which does
      // not emit clicked, so it does not call itself again through this handler. The object is
      // captured by value because the table it comes from is gone once the constructor returns.
      ConnectSlot(button, &QRadioButton::clicked, "CVStreamsStagesPhasesFrm::OnObjectRadio",
                  [this, object] { OnObjectRadio(object); });
    }
  for (const bool dummy : {false, true})
    if (auto* button = ControlId::Find<QRadioButton>(this, dummy ? kDummyRadioId : kRealRadioId)) {
      m_phaseKindRadios->addButton(button);
      ConnectSlot(button, &QRadioButton::clicked, "CVStreamsStagesPhasesFrm::OnPhaseKindRadio",
                  [this, dummy] { OnPhaseKindRadio(dummy); });
    }

  // Says which object and phase kind a box stands for. The total is left out because it follows
  // from the other two, and switched signs have a handler of their own below.
  const struct {
    int id;
    Object object;
    bool dummy;
  } counts[] = {{kStreamsId, Object::Streams, false},
                {kStagesId, Object::Stages, false},
                {kRealPhasesId, Object::Phases, false},
                {kDummyPhasesId, Object::Phases, true}};
  for (const auto& count : counts)
    if (auto* edit = ControlId::Find<QLineEdit>(this, count.id)) {
      const Object object = count.object;
      const bool dummy = count.dummy;
      // The text changes both when the user steps the arrows and when UpdateData writes the box.
      // The m_bExchanging test lets the first through and stops the second, which would otherwise
      // start another structure change from inside a refresh.
      ConnectSlot(edit, &QLineEdit::textChanged, "CVStreamsStagesPhasesFrm::OnCountChanged",
                  [this, object, dummy] {
                    if (!m_bExchanging) OnCountChanged(object, dummy);
                  });
    }
  if (auto* signs = ControlId::Find<QLineEdit>(this, kSignsId))
    ConnectSlot(signs, &QLineEdit::textChanged, "CVStreamsStagesPhasesFrm::OnChangeNumSwitchedSignEdit",
                [this] {
                  if (!m_bExchanging) OnSwitchedSignsChanged();
                });
  if (auto* add = ControlId::Find<QPushButton>(this, kAddAtId))
    ConnectSlot(add, &QPushButton::clicked, "CVStreamsStagesPhasesFrm::OnAddAt", [this] { OnAddAt(); });
  if (auto* remove = ControlId::Find<QPushButton>(this, kDeleteAtId))
    ConnectSlot(remove, &QPushButton::clicked, "CVStreamsStagesPhasesFrm::OnDeleteAt",
                [this] { OnDeleteAt(); });
}

CVStreamsStagesPhasesFrm::~CVStreamsStagesPhasesFrm() = default;

void CVStreamsStagesPhasesFrm::SetPickerRunner(PickerRunner runner) { g_pickerRunner = std::move(runner); }

// Raises m_bExchanging around the exchange so that the boxes' handlers ignore the form's own
// writes. The earlier value is put back instead of false, so a nested call does not end the guard
// of the call around it.
void CVStreamsStagesPhasesFrm::UpdateData(bool saving) {
  const bool wasExchanging = m_bExchanging;
  m_bExchanging = true;
  CVBaseFrm::UpdateData(saving);
  m_bExchanging = wasExchanging;
}

// ---------------------------------------------------------------- loading

void CVStreamsStagesPhasesFrm::LoadFrmData() {
  // Add At and Delete At stay off while the form fills; SelectObject turns them on again below.
  EnableActions(false);
  if (const CDSiteData* site = CDSiteData::GetPointer()) {
    m_bParallelStages = site->GetParallelStagesReqd() != 0;
    m_nSwitchedSigns = site->GetNoSwitchedSigns();
  } else {
    // Reported and passed over: the two members taken from the site keep the values they had, and
    // loading goes on.
    ShowDeveloperText(QStringLiteral("no Site data"));
  }
  if (!CDConfigGeneral::GetPointer()) ShowDeveloperText(QStringLiteral("no general data data"));
  if (!CDScreenNav::GetPointer()) ShowDeveloperText(QStringLiteral("no screen nav data data"));
  m_nStreams = CDStreams::NumStreams();
  m_nStages = CDStages::NumStages();
  m_nRealPhases = CDPhases::NumRealPhases();
  m_nDummyPhases = CDPhases::NumDummyPhases();
  m_nTotalPhases = CDPhases::NumPhases();
  // Runs under the guard, so putting the counts in the boxes neither appends items nor asks about
  // deleting them.
  UpdateData(false);

  // A loaded form starts on Streams. The phase kind is kept as it was, because SelectObject takes
  // the second argument for Phases alone.
  SelectObject(Object::Streams, false);

  // Rebuilt from scratch on each load by walking the child controls, so no id is listed twice.
  // QAbstractButton covers the radios, check box and push buttons; labels and groups are left out,
  // as are controls with id 0.
  m_quietInitIds.clear();
  for (QWidget* child : findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child) ||
                         qobject_cast<UpDownControl*>(child);
    const int id = ControlId::Of(child);
    if (control && id != 0 && !m_quietInitIds.contains(id)) m_quietInitIds.append(id);
  }
  ApplyQuietInitialisation();
}

// ---------------------------------------------------------------- the current object

void CVStreamsStagesPhasesFrm::SelectObject(Object object, bool dummy) {
  // Brings the member state, both radio groups, the prompt and the two buttons into step. The
  // event handlers come through here before they act, because AppendOne, DeleteLastOne, OnAddAt
  // and OnDeleteAt read m_object and m_bDummy.
  m_object = object;
  // The kind is remembered while another object is current, so coming back to Phases finds the
  // last choice of Real or Dummy again.
  if (object == Object::Phases) m_bDummy = dummy;
  const int objectRadio = object == Object::Streams  ? kStreamsRadioId
                          : object == Object::Stages ? kStagesRadioId
                          : object == Object::Phases ? kPhasesRadioId
                                                     : kSignsRadioId;
  if (auto* radio = ControlId::Find<QRadioButton>(this, objectRadio)) radio->setChecked(true);
  if (auto* radio = ControlId::Find<QRadioButton>(this, m_bDummy ? kDummyRadioId : kRealRadioId))
    radio->setChecked(true);
  ShowObjectLabel();
  // Switched signs are a mere count with no positions, so there is nothing to add or delete at.
  EnableActions(object != Object::SwitchedSigns);
}

void CVStreamsStagesPhasesFrm::ShowObjectLabel() {
  int label = kStreamsLabel;
  switch (m_object) {
    case Object::Streams: label = kStreamsLabel; break;
    case Object::Stages: label = kStagesLabel; break;
    case Object::Phases: label = m_bDummy ? kDummyPhasesLabel : kRealPhasesLabel; break;
    case Object::SwitchedSigns: label = kSignsLabel; break;
  }
  SetControlText(Control(kPromptId), LoadText(label));
}

void CVStreamsStagesPhasesFrm::EnableActions(bool enable) {
  for (int id : {kAddAtId, kDeleteAtId})
    if (QWidget* button = Control(id)) button->setEnabled(enable);
}

// Hands the current kind back in, so choosing Phases does not change Real or Dummy.
void CVStreamsStagesPhasesFrm::OnObjectRadio(Object object) { SelectObject(object, m_bDummy); }

// Choosing a kind also makes Phases the current object, whichever object was current before.
void CVStreamsStagesPhasesFrm::OnPhaseKindRadio(bool dummy) { SelectObject(Object::Phases, dummy); }

// ---------------------------------------------------------------- count changes

void CVStreamsStagesPhasesFrm::RefreshFromData() {
  // Used after changes and also after refusals, where it puts the old counts back in the boxes.
  // Unlike LoadFrmData it leaves the current object and the quiet initialisation list alone.
  // Without site data the two site members keep their values.
  m_nStreams = CDStreams::NumStreams();
  m_nStages = CDStages::NumStages();
  m_nRealPhases = CDPhases::NumRealPhases();
  m_nDummyPhases = CDPhases::NumDummyPhases();
  m_nTotalPhases = CDPhases::NumPhases();
  if (const CDSiteData* site = CDSiteData::GetPointer()) {
    m_bParallelStages = site->GetParallelStagesReqd() != 0;
    m_nSwitchedSigns = site->GetNoSwitchedSigns();
  }
  UpdateData(false);
}

void CVStreamsStagesPhasesFrm::Changed() { m_bDataChanged = true; }

// Works out what the user asked for by comparing the box with the data model, which still has the
// old count. With 4 stages stored, a box at 5 appends one stage; a box at 3 asks whether to go
// from 4 to 3 and deletes the last stage on Yes.
void CVStreamsStagesPhasesFrm::OnCountChanged(Object object, bool dummy) {
  // Has to come before the change, since AppendOne and DeleteLastOne act on the selected object
  // and not on the arguments given here.
  SelectObject(object, dummy);
  UpdateData(true);
  int shown = 0;
  int count = 0;
  int question = kReduceStreams;
  switch (object) {
    case Object::Streams:
      shown = m_nStreams;
      count = CDStreams::NumStreams();
      break;
    case Object::Stages:
      shown = m_nStages;
      count = CDStages::NumStages();
      question = kReduceStages;
      break;
    // Serves phases alone: the constructor connects the switched signs box to
    // OnSwitchedSignsChanged.
    default:
      shown = dummy ? m_nDummyPhases : m_nRealPhases;
      count = dummy ? CDPhases::NumDummyPhases() : CDPhases::NumRealPhases();
      question = dummy ? kReduceDummyPhases : kReduceRealPhases;
      break;
  }
  // One element at most for each change, whatever the step.
  if (shown > count) {
    AppendOne();
  } else if (shown < count) {
    // The question names the count less one, matching the single deletion that follows, even if
    // the box shows a lower number. Anything but Yes leaves the data as it is.
    const int answer = ShowUserMessage(question, {count, count - 1}, MessageButtons::YesNo,
                                       MessageIcon::Question, kAnswerNo);
    if (answer == kAnswerYes) DeleteLastOne();
  }
  // Runs on every path, so a refused append or a declined deletion does not leave a wrong number
  // in the box.
  RefreshFromData();
}

// The count passed as the first moved position is read before the change, so it is the index the
// new item will take. With 6 real and 2 dummy phases, a new dummy takes 8 and moves nothing, while
// a new real phase takes 6 and pushes the dummies from 6 and 7 to 7 and 8.
void CVStreamsStagesPhasesFrm::AppendOne() {
  switch (m_object) {
    case Object::Streams:
      if (ChangeStreams(CDStreams::NumStreams(), [] { return StructureChanger::AppendStream(); })) Changed();
      break;
    case Object::Stages:
      if (ChangeStages(CDStages::NumStages(), [] { return StructureChanger::AppendStage(); })) Changed();
      break;
    case Object::Phases:
      // A full phase list takes no phase: nothing changes and the count shows again.
      if (CDPhases::NumPhases() >= kMaxPhases) break;
      // An appended real phase moves the dummy phases up.
      if (m_bDummy
              ? ChangePhases(CDPhases::NumPhases(), [] { return StructureChanger::AppendDummyPhase(); })
              : ChangePhases(CDPhases::NumRealPhases(), [] { return StructureChanger::AppendRealPhase(); })) {
        MarkPhaseScreens(m_bDummy ? PhaseChange::AppendDummy : PhaseChange::AppendReal);
        Changed();
      }
      break;
    case Object::SwitchedSigns: break;
  }
}

// Passes the index of the item about to go, read while it still exists. With 6 real and 2 dummy
// phases, deleting the last dummy passes 7; deleting the last real phase passes 5, and the dummies
// then move from 6 and 7 to 5 and 6.
void CVStreamsStagesPhasesFrm::DeleteLastOne() {
  switch (m_object) {
    case Object::Streams:
      if (ChangeStreams(CDStreams::NumStreams() - 1, [] { return StructureChanger::DeleteLastStream(); }))
        Changed();
      break;
    case Object::Stages: {
      // Must be asked before the deletion, while the stage can still be looked up. The test for
      // more than 0 stages comes first because 0 - 1 would turn into stage 255 in the cast.
      const bool losesRestriction =
          CDStages::NumStages() > 0 &&
          CDProAltIgnore::IsAlternativeStage(static_cast<std::uint8_t>(CDStages::NumStages() - 1));
      if (ChangeStages(CDStages::NumStages() - 1, [] { return StructureChanger::DeleteLastStage(); })) {
        // Marked only if the deletion went through; a refused one leaves the restriction in force.
        if (losesRestriction) MarkMovesScreen();
        Changed();
      }
      break;
    }
    case Object::Phases:
      // The last real phase goes and the dummy phases move down.
      if (m_bDummy ? ChangePhases(CDPhases::NumPhases() - 1,
                                  [] { return StructureChanger::DeleteLastDummyPhase(); })
                   : ChangePhases(CDPhases::NumRealPhases() - 1,
                                  [] { return StructureChanger::DeleteLastRealPhase(); })) {
        MarkPhaseScreens(PhaseChange::DeleteLast);
        Changed();
      }
      break;
    case Object::SwitchedSigns: break;
  }
}

// Stores the new count as a whole, where the other boxes are followed one item at a time. No
// question is asked when the number goes down.
void CVStreamsStagesPhasesFrm::OnSwitchedSignsChanged() {
  SelectObject(Object::SwitchedSigns, m_bDummy);
  UpdateData(true);
  CDSiteData* site = CDSiteData::GetPointer();
  const int signs = m_nSwitchedSigns;
  // The up-down control keeps the count within its range; anything else is not a count.
  if (!site || !CDSiteData::SwitchedSignsRange().Contains(signs)) {
    // Puts the stored count back in the box and changes nothing.
    RefreshFromData();
    return;
  }
  // The site takes the count first and keeps it even if the inputs and outputs refuse it, so both
  // calls are made without comparing their results.
  site->SetNoSwitchedSigns(static_cast<std::uint8_t>(signs));
  if (CDInputsOutputs* io = CDInputsOutputs::GetPointer())
    // A refusal (the drives would pass the limit) is reported at save by 40423.
    io->SetNumSwitchedSigns(static_cast<std::uint8_t>(signs));
  else
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in "
                       "CVStreamsStagesPhasesFrm::OnChangeNumSwitchedSignEdit"));
  Changed();
}

// ---------------------------------------------------------------- Add At and Delete At

int CVStreamsStagesPhasesFrm::ChoosePosition(int promptId) {
  // Returns a position counted from 0 in the list of the current object. The callers treat a value
  // at or past their limit as no choice and change nothing.
  switch (m_object) {
    case Object::Streams: {
      CVSelectStreams picker(this);
      picker.SetPrompt(promptId);
      // One choice at most, so the first selected entry is the whole answer.
      picker.m_bSingleChoice = true;
      // With no stream the range wraps round and every position is offered.
      picker.SetVisibleRange(0, static_cast<std::uint8_t>(CDStreams::NumStreams() - 1));
      RunPicker(picker);
      return picker.GetFirstSelected();
    }
    case Object::Stages: {
      CVSelectStages picker(this);
      picker.SetPrompt(promptId);
      picker.m_bSingleChoice = true;
      picker.SetVisibleRange(0, CDStages::NumStages() - 1);
      RunPicker(picker);
      return picker.GetFirstSelected();
    }
    case Object::Phases: {
      CVSelectPhases picker(this);
      picker.SetPrompt(promptId);
      picker.SetSingleSelection(true);
      // Real and dummy phases share one list with the real ones first, and the result is an index
      // into that whole list. With 6 real and 2 dummy phases, Real offers 0 to 5 and Dummy offers
      // 6 and 7.
      const int real = CDPhases::NumRealPhases();
      if (m_bDummy)
        picker.SetVisibleRange(real, CDPhases::NumPhases() - 1);
      else
        picker.SetVisibleRange(0, real - 1);
      RunPicker(picker);
      return picker.GetFirstSelected();
    }
    case Object::SwitchedSigns: break;
  }
  // Reached for switched signs, which have no positions; the value lies one past the last phase
  // index.
  return kMaxPhases;
}

void CVStreamsStagesPhasesFrm::OnAddAt() {
  // The buttons are disabled for switched signs; this keeps the rule when the handler is called
  // directly.
  if (m_object == Object::SwitchedSigns) return;
  UpdateData(true);
  // Holds the message for a list that is already full, or 0 when there is room. Real and dummy
  // phases are added together because they share one limit. It is tested before the picker opens,
  // so the user is not asked for a position that cannot be used.
  const int full = m_object == Object::Streams && m_nStreams >= kMaxStreams                     ? kStreamsFull
                   : m_object == Object::Stages && m_nStages >= kMaxStages                      ? kStagesFull
                   : m_object == Object::Phases && m_nRealPhases + m_nDummyPhases >= kMaxPhases ? kPhasesFull
                                                                                                : 0;
  if (full != 0) {
    ShowUserMessage(full, {}, MessageButtons::Ok, MessageIcon::Warning);
    RefreshFromData();
    return;
  }
  const int p = ChoosePosition(kAddPrompt);
  // The narrowed copy is used only after p itself has been tested against a limit, so a value that
  // does not fit a byte never reaches StructureChanger.
  const auto at = static_cast<std::uint8_t>(p);
  switch (m_object) {
    case Object::Streams:
      if (p >= kMaxStreams) break;
      // The first stream can only be appended; any other position without streams is refused.
      if (CDStreams::NumStreams() == 0 ? p == 0 && StructureChanger::AppendStream() : ChangeStreams(p, [at] {
            return StructureChanger::InsertStream(at);
          }))
        Changed();
      break;
    case Object::Stages:
      if (p < kMaxStages && ChangeStages(p, [at] { return StructureChanger::InsertStage(at); })) Changed();
      break;
    case Object::Phases:
      if (p >= kMaxPhases) break;
      // An insertion at p moves what stood at p and after it, so p is the first moved position.
      // The kind decides which call is made because an index at the border between real and dummy
      // phases does not tell which is wanted.
      if (ChangePhases(p, [this, at] {
            return m_bDummy ? StructureChanger::InsertDummyPhase(at) : StructureChanger::InsertRealPhase(at);
          })) {
        MarkPhaseScreens(m_bDummy ? PhaseChange::AddDummy : PhaseChange::AddReal);
        Changed();
      }
      break;
    case Object::SwitchedSigns: break;
  }
  // Also runs when nothing was added, and brings the boxes back to the stored counts.
  RefreshFromData();
}

// Deletes the picked item without the question that OnCountChanged asks. The item may stand
// anywhere in its list, so those after it close up.
void CVStreamsStagesPhasesFrm::OnDeleteAt() {
  if (m_object == Object::SwitchedSigns) return;
  const int p = ChoosePosition(kDeletePrompt);
  const auto at = static_cast<std::uint8_t>(p);
  switch (m_object) {
    case Object::Streams:
      if (p < kMaxStreams && ChangeStreams(p, [at] { return StructureChanger::DeleteStream(at); })) Changed();
      break;
    case Object::Stages: {
      // Read before the deletion, since the stage's number means another stage or none afterwards.
      // The limit is tested first so that the narrowed copy equals p.
      const bool losesRestriction = p < kMaxStages && CDProAltIgnore::IsAlternativeStage(at);
      if (p < kMaxStages && ChangeStages(p, [at] { return StructureChanger::DeleteStage(at); })) {
        if (losesRestriction) MarkMovesScreen();
        Changed();
      }
      break;
    }
    case Object::Phases: {
      const int total = CDPhases::NumPhases();
      // Tested against the phases there are and not against the maximum, because the comparison
      // with the last phase below needs an existing one.
      if (p >= total) break;
      // Last red monitoring follows the phase letters, which move for every phase after p.
      if (CDSiteData::IsLastRedReqdMurv() && p != total - 1)
        if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(kLastRedScreen);
      // One call serves both kinds: the position in the shared list already says whether the phase
      // is real or dummy.
      if (ChangePhases(p, [at] { return StructureChanger::DeletePhase(at); })) {
        MarkPhaseScreens(PhaseChange::DeleteAt);
        Changed();
      }
      break;
    }
    case Object::SwitchedSigns: break;
  }
  RefreshFromData();
}

// ---------------------------------------------------------------- screens to look at again

void CVStreamsStagesPhasesFrm::MarkPhaseScreens(PhaseChange change) {
  // Which screens a phase change marks, when their condition holds. A
  // deletion at a position marks last red monitoring itself, before it deletes.
  const struct {
    // A true column means that the change concerns that group of screens; the tests in the loop
    // below then decide whether the site or firmware has them at all. AppendDummy marks nothing,
    // since a phase added at the very end moves no other.
    PhaseChange change;
    bool phaseType;
    bool intergreenDelays;
    bool lrt;
    bool lastRed;
  } kMarks[] = {
      {PhaseChange::AppendReal, true, true, true, true},
      {PhaseChange::AppendDummy, false, false, false, false},
      {PhaseChange::AddReal, true, true, true, true},
      {PhaseChange::AddDummy, false, true, true, false},
      {PhaseChange::DeleteLast, false, true, true, false},
      {PhaseChange::DeleteAt, false, true, true, false},
  };
  CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!nav) return;
  const CDSiteData* site = CDSiteData::GetPointer();
  for (const auto& row : kMarks) {
    // Each change has a single row in the table. DeleteLast, for example, marks screen 73 with the
    // 47514 firmware and screens 76, 79 and 80 when the site needs an LRT mode, and leaves the
    // phase type screen alone.
    if (row.change != change) continue;
    if (row.phaseType && IsFirmwareAtLeast(CDConfigGeneral::kPartKX513))
      nav->SetScreenNotVisited(kPhaseTypeScreen);
    if (row.intergreenDelays && IsFirmwareAtLeast(CDConfigGeneral::kPart47514))
      nav->SetScreenNotVisited(kIntergreenDelaysScreen);
    // Missing site data counts as no LRT mode, so these screens are not marked.
    if (row.lrt && site && site->GetLRTModeRequired() != 0)
      for (std::uint16_t screen : kLrtScreens) nav->SetScreenNotVisited(screen);
    if (row.lastRed && CDSiteData::IsLastRedReqdMurv() != 0) nav->SetScreenNotVisited(kLastRedScreen);
  }
}

// Wraps a phase change in a conditioning check and returns whether the change was made. The check
// must be created before the change and is told of it afterwards, on success only. The first moved
// position is the lowest index whose phase is new, gone or shifted: 3 for an insertion or deletion
// at 3. Callers work it out from the counts before the change.
bool CVStreamsStagesPhasesFrm::ChangePhases(int firstMoved, const std::function<bool()>& change) {
  const ConditioningStructureCheck conditioning(ConditioningStructureCheck::Items::Phases);
  if (!change()) return false;
  conditioning.AfterChange(firstMoved);
  return true;
}

// Keeps the same order as ChangePhases, with the check set to follow stages.
bool CVStreamsStagesPhasesFrm::ChangeStages(int firstMoved, const std::function<bool()>& change) {
  const ConditioningStructureCheck conditioning(ConditioningStructureCheck::Items::Stages);
  if (!change()) return false;
  conditioning.AfterChange(firstMoved);
  return true;
}

// Keeps the same order again for streams. OnAddAt goes round this wrapper when it creates the very
// first stream.
bool CVStreamsStagesPhasesFrm::ChangeStreams(int firstMoved, const std::function<bool()>& change) {
  const ConditioningStructureCheck conditioning(ConditioningStructureCheck::Items::Streams);
  if (!change()) return false;
  conditioning.AfterChange(firstMoved);
  return true;
}

// A move restricted through the deleted stage has become a move with no
// restriction: the engineer looks at the moves again before the next build.
void CVStreamsStagesPhasesFrm::MarkMovesScreen() {
  // Without screen data there is nothing to mark, and the deletion stands all the same.
  if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(kMovesScreen);
}

// ---------------------------------------------------------------- saving

bool CVStreamsStagesPhasesFrm::SaveFrmData() {
  // Checks the totals and gathers the errors, so that several can be shown together. The structure
  // itself is already in the data model by now, so a failed check does not undo any change.
  StartValidation();
  UpdateData(true);
  StringTable& texts = StringTable::Instance();
  // Ends the checks at once: with 0 streams the two rules counted per stream below would hold for
  // any numbers and say nothing useful.
  if (m_nStreams < 1) {
    AddErrorLine(LoadText(kNoStream));
    return FinishValidation();
  }
  // Rounds up, because a started group of signs takes the outputs of a whole phase: 0 signs need
  // 0, 1 to 3 need 1, and 4 need (4 + 2) / 3 = 2.
  const int signPhases = (m_nSwitchedSigns + kSignsPerPhase - 1) / kSignsPerPhase;
  // The up-down control gives no more switched signs than the firmware
  // takes; a count past that from a file is refused as if it had.
  if (m_nTotalPhases > kMaxPhases || m_nRealPhases + signPhases > kMaxPhases ||
      !CDSiteData::SwitchedSignsRange().Contains(m_nSwitchedSigns))
    AddErrorLine(LoadText(kTooManyPhases));
  // Dummy phases do not count here: 3 streams with 2 real and 4 dummy phases still fail.
  if (m_nRealPhases < m_nStreams) AddErrorLine(LoadText(kRealPerStream));
  // The stage count includes the all-red stages, as the label on the form says. 3 streams need at
  // least 6 stages.
  if (m_nStages < 2 * m_nStreams) AddErrorLine(LoadText(kStagesPerStream));

  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // The two tests are separate and can both add a line. The general data must exist although only
  // the option is asked for here.
  if (general && HasOptionP()) {
    const QString p = QStringLiteral("P");
    if (m_nStreams > kPedestrianStreams || m_nRealPhases > kPedestrianRealPhases)
      AddErrorLine(texts.Format(kPedestrianLimits, {p, kPedestrianStreams, kPedestrianRealPhases}));
    // Either condition is enough. 3 signs fail with any number of real phases, 1 sign fails with 3
    // real phases, and with no signs the limit of 4 above is the one that applies.
    if (m_nSwitchedSigns > kPedestrianSignsMax ||
        (m_nSwitchedSigns > 0 && m_nRealPhases > kPedestrianRealWithSigns))
      AddErrorLine(texts.Format(kPedestrianSigns, {p}));
  }
  if (general && HasOptionSE()) {
    // The limit depends on the controller family: 7 real phases pass on a Murv, where 8 are
    // allowed, and fail on a Rask, where 6 are. A controller in neither family gets no extra limit
    // here.
    if ((general->IsMurv() || general->IsVimboNotElv()) && m_nRealPhases > kSmallExportLarge)
      AddErrorLine(texts.Format(kSmallExportLimit, {kSmallExportLarge}));
    else if ((general->IsRask() || general->IsKelmoNotElv()) && m_nRealPhases > kSmallExportSmall)
      AddErrorLine(texts.Format(kSmallExportLimit, {kSmallExportSmall}));
  }
  return FinishValidation();
}
