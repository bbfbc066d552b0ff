/*
 * Edits what the streams do in the reserve state, with values that are either chosen by the user
 * or worked out from the site. LoadFrmData fills the members from CDStream or from DefaultsOf,
 * UpdateData moves them to and from the controls, and SaveFrmData checks the timeouts before
 * StoreStreams and StoreGlobals write back. The two check box handlers ask for confirmation and
 * put the box back unless the answer is yes. ApplyEnabling has to follow a change of
 * m_useDefaults, because UpdateData does not touch the enabling.
 */
#include "forms/structure/ReserveState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <climits>

#include "datamodel/Rlm.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVReserveState;
using PhaseFormTemplate::Kind;

constexpr int kLinkedFixedTime = 40395;  // "Linked Fixed Time"
constexpr int kTimeoutRange = 42374;     // "The timeout values must be in the range 0 and 255."
constexpr int kResetToDefaults =
    42390;  // "This will reset the Reserve State setting back to their defaults, ..."
constexpr int kLeaveDefaults = 42391;    // "Refer to the 'Reserve State' documentation before changing ..."
constexpr int kShutdownWarning = 42393;  // "This Shutdown option means a site visit will be required ..."
constexpr int kMaxTimeout = 255;

// ---- template 266, in dialog units: a label column, then one column a stream
constexpr int kFormWidth = 388;
constexpr int kFirstColumnX = 112;
constexpr int kColumnPitch = 20;
constexpr int kTimeoutLabelX = 282;
constexpr int kTimeoutBoxX = 326;
constexpr int kEntryTop = 28;
constexpr int kGroupHeight = 56;  // a title, then three rows
constexpr int kLimitedTop = 90;
constexpr int kAfterTop = 152;
constexpr int kGlobalTop = 214;

// Streams count from 0: stream 0 starts at 112 and stream 7 at 112 + 7 * 20 = 252, which leaves
// its column clear of the timeout label at 282.
int ColumnX(int stream) { return kFirstColumnX + stream * kColumnPitch; }

void Group(CVBaseFrm& form, const char* title, int x, int y, int w, int h) {
  PhaseFormTemplate::Place(form, Kind::Group, 0, QString::fromLatin1(title), QRect(x, y, w, h));
}

void Label(CVBaseFrm& form, int id, const char* text, int x, int y, int w, int h) {
  PhaseFormTemplate::Place(form, Kind::Label, id, QString::fromLatin1(text), QRect(x, y, w, h));
}

void TimeoutBox(CVBaseFrm& form, int id, int top) {
  Label(form, 0, "Timeout\n(seconds)", kTimeoutLabelX, top, 42, 18);
  PhaseFormTemplate::Place(form, Kind::Digits, id, QString(), QRect(kTimeoutBoxX, top + 2, 28, 12));
}

// One group of three radio rows (fixed time, part time, hold stage).
void ActionRows(CVBaseFrm& form, const char* title, int top, const std::array<int, 3>& labelIds,
                const std::array<std::array<int, Form::kActions>, Form::kStreams>& radioIds) {
  Group(form, title, 8, top, kFormWidth - 16, kGroupHeight);
  const char* labels[] = {"Fixed Time", "Part Time", "Hold Stage"};
  for (int action = 0; action < Form::kActions; ++action) {
    // Rows are 13 units apart below the title: with top at 90 they start at 104, 117 and 130,
    // inside the group, which ends at 146.
    const int y = top + 14 + action * 13;
    Label(form, labelIds[action], labels[action], 16, y + 1, 90, 9);
    for (int s = 0; s < Form::kStreams; ++s)
      PhaseFormTemplate::Place(form, Kind::Radio, radioIds[s][action], QString(),
                               QRect(ColumnX(s) + 2, y, 12, 10));
  }
}

// The index of the checked button of a group; `current` when none is checked.
int CheckedAction(const QButtonGroup* group, int current) {
  // The position in the list stands for the action, which holds because the constructor adds the
  // buttons in the order of the actions.
  const auto buttons = group->buttons();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return current;
}

// Checks the button of an action; a value no button shows leaves none checked.
void CheckAction(QButtonGroup* group, int action) {
  const auto buttons = group->buttons();
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
  // the loop; otherwise an old choice would stay visible for a value that has no button.
  group->setExclusive(false);
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == action);
  group->setExclusive(true);
}

// The upper limit is also the largest value that StoreGlobals can put into a byte without
// wrapping.
bool ByteTimeout(int value) { return value >= 0 && value <= kMaxTimeout; }

}  // namespace

// Static and handed to the base constructor, so it must work through the form passed in and not
// rely on members of this class, which are not yet initialised then.
void CVReserveState::BuildTemplate(CVBaseFrm& form) {
  Label(form, 0, "Stream", 16, 16, 60, 9);
  // All eight columns are laid out whatever the number of streams; ApplyEnabling disables the
  // surplus ones.
  for (int s = 0; s < kStreams; ++s)
    Label(form, 0, QByteArray::number(s).constData(), ColumnX(s) + 4, 16, 12, 9);

  Group(form, "Entry", 8, kEntryTop, kFormWidth - 16, kGroupHeight);
  Label(form, 0, "Go to Switch\nOff Stage", 16, kEntryTop + 13, 90, 18);
  Label(form, 0, "Part Time on App\nFailure or Timeout", 16, kEntryTop + 33, 90, 18);
  for (int s = 0; s < kStreams; ++s) {
    PhaseFormTemplate::Place(form, Kind::Check, kSwitchOffIds[s], QString(),
                             QRect(ColumnX(s) + 2, kEntryTop + 17, 12, 10));
    PhaseFormTemplate::Place(form, Kind::Check, kPartTimeOnFailIds[s], QString(),
                             QRect(ColumnX(s) + 2, kEntryTop + 37, 12, 10));
  }
  TimeoutBox(form, kEntryTimeoutId, kEntryTop + 20);

  ActionRows(form, "Limited Time", kLimitedTop, {kLimitedFixedTimeLabelId, 3240, 3244}, kLimitedTimeIds);
  TimeoutBox(form, kLimitedTimeoutId, kLimitedTop + 20);
  ActionRows(form, "After Timeout", kAfterTop, {kAfterFixedTimeLabelId, 3241, 3245}, kAfterTimeoutIds);

  Group(form, "Global Settings", 8, kGlobalTop, 236, 38);
  PhaseFormTemplate::Place(form, Kind::Check, kUseDefaultsId, QStringLiteral("Use Defaults"),
                           QRect(16, kGlobalTop + 19, 80, 10));
  PhaseFormTemplate::Place(form, Kind::Check, kShutdownId,
                           QStringLiteral("Shutdown on App Failure\nor either Timeout"),
                           QRect(104, kGlobalTop + 14, 136, 20));
  Group(form, "Timeouts", 250, kGlobalTop, kFormWidth - 258, 38);
  Label(form, 0, "0 = Use Firmware default", 258, kGlobalTop + 19, kFormWidth - 274, 9);
  PhaseFormTemplate::Frame(form, kFormWidth, kGlobalTop + 48);
}

CVReserveState::CVReserveState()
    : CVBaseFrm(kTemplateId, &BuildTemplate), m_nStreams(CDStreams::NumStreams()) {
  for (int s = 0; s < kStreams; ++s) {
    // The exchange keeps pointers to these members, so they must stay at a fixed address as long
    // as the form exists.
    m_exchange.Add(kSwitchOffIds[s], ExchangeKind::Check, &m_switchOff[s])
        .Add(kPartTimeOnFailIds[s], ExchangeKind::Check, &m_partTimeOnFail[s]);
    // A group for each stream and block keeps the choices independent: a click in one column or
    // block leaves the others alone.
    QButtonGroup* groups[] = {new QButtonGroup(this), new QButtonGroup(this)};
    for (int action = 0; action < kActions; ++action) {
      groups[0]->addButton(qobject_cast<QAbstractButton*>(Control(kLimitedTimeIds[s][action])), action);
      groups[1]->addButton(qobject_cast<QAbstractButton*>(Control(kAfterTimeoutIds[s][action])), action);
    }
    m_limitedGroups[s] = groups[0];
    m_afterGroups[s] = groups[1];
  }
  m_exchange.Add(kEntryTimeoutId, ExchangeKind::IntOrBlank, &m_entryTimeout)
      .Add(kLimitedTimeoutId, ExchangeKind::IntOrBlank, &m_limitedTimeout)
      .Add(kUseDefaultsId, ExchangeKind::Check, &m_useDefaults)
      .Add(kShutdownId, ExchangeKind::Check, &m_shutdown);
  if (auto* box = qobject_cast<QCheckBox*>(Control(kUseDefaultsId)))
    ConnectSlot(box, &QCheckBox::clicked, "CVReserveState::OnUseDefaults", [this] { OnUseDefaults(); });
  if (auto* box = qobject_cast<QCheckBox*>(Control(kShutdownId)))
    ConnectSlot(box, &QCheckBox::clicked, "CVReserveState::OnShutdown", [this] { OnShutdown(); });
  // May be null; the members that use the site test for that, so the form still opens after the
  // message.
  m_pSite = CDSiteData::GetPointer();
  if (!m_pSite) ShowDeveloperText(QStringLiteral("No CDSiteData object"));
}

void CVReserveState::UpdateData(bool saving) {
  // The base call handles the check boxes and timeouts registered in m_exchange; the radio groups
  // are not registered there and are moved by the loop below.
  CVBaseFrm::UpdateData(saving);
  for (int s = 0; s < kStreams; ++s) {
    if (saving) {
      // The old value is the fallback, so one that no button shows survives: a stored 3 leaves the
      // three radios unchecked on loading and is read back as 3, not as 0.
      m_limitedTime[s] = CheckedAction(m_limitedGroups[s], m_limitedTime[s]);
      m_afterTimeout[s] = CheckedAction(m_afterGroups[s], m_afterTimeout[s]);
    } else {
      CheckAction(m_limitedGroups[s], m_limitedTime[s]);
      CheckAction(m_afterGroups[s], m_afterTimeout[s]);
    }
  }
}

CVReserveState::StreamDefaults CVReserveState::DefaultsOf(int stream) {
  const CDStream* data = CDStreams::GetStream(stream);
  // The order of the tests is the priority: a standalone pedestrian stream gets these values
  // whatever the site's facilities. The braces list switch off, part time on failure, limited
  // time, after timeout.
  if (data && data->GetStandalonePedestrian() == 1) return {true, false, kHoldStage, kPartTime};
  const CDSiteData* site = CDSiteData::GetPointer();
  const bool rlm = site && site->GetRLMReqd() == 1;
  // Here red lamp monitoring alone decides; the blackout setting of the stream is not looked at
  // when software fail flashing is required.
  if (site && site->GetSWFailFlashingReqd() == 1)
    return rlm ? StreamDefaults{true, false, kPartTime, kPartTime}
               : StreamDefaults{false, false, kFixedTime, kFixedTime};
  // With monitoring but no software fail flashing, only a stream marked for blackout departs from
  // fixed time; a stream beyond the end of the vector falls through to the last return.
  if (site && site->GetRLMReqd() != 0) {
    const CDRlm* lamps = CDRlm::GetPointer();
    const auto at = static_cast<std::size_t>(stream);
    // The stream is configured to go dark on the second red lamp failure.
    if (lamps && at < lamps->m_rlf2Blackout.size() && lamps->m_rlf2Blackout[at] == 1)
      return {true, false, kPartTime, kPartTime};
  }
  return {false, false, kFixedTime, kFixedTime};
}

void CVReserveState::ComputeDefaults() {
  // The smaller count keeps the index inside the arrays of eight; entries of streams that do not
  // exist keep what they held.
  for (int s = 0; s < std::min(m_nStreams, static_cast<int>(kStreams)); ++s) {
    const StreamDefaults defaults = DefaultsOf(s);
    m_switchOff[s] = defaults.switchOff;
    m_partTimeOnFail[s] = defaults.partTimeOnFail;
    m_limitedTime[s] = defaults.limitedTime;
    m_afterTimeout[s] = defaults.afterTimeout;
  }
  // A timeout of 0 selects the firmware default, as the note on the form says.
  m_entryTimeout = 0;
  m_limitedTimeout = 0;
  m_useDefaults = true;
  m_shutdown = false;
  // The new values are shown at once, but the enabling is left to the caller.
  UpdateData(false);
}

void CVReserveState::ApplyEnabling() {
  for (int s = 0; s < kStreams; ++s) {
    // With three streams and the defaults off, columns 0 to 2 can be edited and 3 to 7 cannot;
    // with the defaults on, no column can.
    const bool enabled = s < m_nStreams && !m_useDefaults;
    for (int id : {kSwitchOffIds[s], kPartTimeOnFailIds[s]}) Control(id)->setEnabled(enabled);
    for (int action = 0; action < kActions; ++action)
      for (int id : {kLimitedTimeIds[s][action], kAfterTimeoutIds[s][action]})
        Control(id)->setEnabled(enabled);
  }
  // The "Use Defaults" box is left out of this list, since disabling it would give no way back to
  // own values.
  for (int id : {kEntryTimeoutId, kLimitedTimeoutId, kShutdownId}) Control(id)->setEnabled(!m_useDefaults);
}

void CVReserveState::LoadFrmData() {
  m_useDefaults = CDStream::GetUseDefaults() != 0;
  // With the defaults on, the stored stream values are not read but worked out afresh, so they
  // follow the present facilities of the site; they reach the streams at the next save.
  if (m_useDefaults) {
    ComputeDefaults();
  } else {
    for (int s = 0; s < std::min(m_nStreams, static_cast<int>(kStreams)); ++s) {
      const CDStream* data = CDStreams::GetStream(s);
      if (!data) continue;
      m_switchOff[s] = data->GetGoToSwitchedOffStage() != 0;
      m_partTimeOnFail[s] = data->GetPTOnEFCFail() != 0;
      m_limitedTime[s] = data->GetLimitedTimeMode();
      m_afterTimeout[s] = data->GetReserveMode();
    }
    m_entryTimeout = CDStream::GetReserveModeTimeout();
    m_limitedTimeout = CDStream::GetLimitedTimeModeTimeout();
    m_shutdown = CDStream::GetShutdownOnTimeout() != 0;
  }
  UpdateData(false);
  // Only the caption of the two rows differs with linked fixed time; the action stored is still
  // kFixedTime.
  if (m_pSite && m_pSite->GetLinkedFTReqd() != 0)
    for (int id : {kLimitedFixedTimeLabelId, kAfterFixedTimeLabelId})
      SetControlText(Control(id), LoadText(kLinkedFixedTime));
  ApplyEnabling();
}

// Nothing is written before SaveFrmData, so reading the data again drops the unsaved edits.
void CVReserveState::Undo() { LoadFrmData(); }

void CVReserveState::OnUseDefaults() {
  // The box has already changed when the click arrives, so this reads the new state, together with
  // any other edits on the form.
  UpdateData(true);
  if (m_useDefaults) {
    if (ShowUserMessage(kResetToDefaults, {}, MessageButtons::YesNo, MessageIcon::Warning) == kAnswerYes) {
      ComputeDefaults();
      ApplyEnabling();
      return;
    }
  } else if (ShowUserMessage(kLeaveDefaults, {}, MessageButtons::YesNo, MessageIcon::Warning) == kAnswerYes) {
    // Turning the defaults off recomputes nothing: the default values stay in the controls as the
    // starting point for editing.
    ApplyEnabling();
    return;
  }
  // The answer was not yes, so both the member and the box return to the state before the click.
  // Setting the box by code emits no clicked signal, so the question is not asked again.
  m_useDefaults = !m_useDefaults;
  if (auto* box = qobject_cast<QCheckBox*>(Control(kUseDefaultsId))) box->setChecked(m_useDefaults);
}

void CVReserveState::OnShutdown() {
  UpdateData(true);
  // Only switching the option on needs confirming.
  if (!m_shutdown) return;
  if (ShowUserMessage(kShutdownWarning, {}, MessageButtons::YesNo, MessageIcon::Warning) == kAnswerYes)
    return;
  m_shutdown = false;
  if (auto* box = qobject_cast<QCheckBox*>(Control(kShutdownId))) box->setChecked(false);
}

bool CVReserveState::StoreStreams() {
  bool changed = false;
  for (int s = 0; s < std::min(m_nStreams, static_cast<int>(kStreams)); ++s) {
    CDStream* data = CDStreams::GetStream(s);
    if (!data) continue;
    // Each row pairs a new value with its getter and setter, so a further per-stream value needs
    // only another row to be both compared and stored.
    const struct {
      std::uint8_t value;
      std::uint8_t (CDStream::*get)() const;
      void (CDStream::*set)(std::uint8_t);
    } fields[] = {
        {static_cast<std::uint8_t>(m_switchOff[s] ? 1 : 0), &CDStream::GetGoToSwitchedOffStage,
         &CDStream::SetGoToSwitchedOffStage},
        {static_cast<std::uint8_t>(m_partTimeOnFail[s] ? 1 : 0), &CDStream::GetPTOnEFCFail,
         &CDStream::SetPTOnEFCFail},
        {static_cast<std::uint8_t>(m_limitedTime[s]), &CDStream::GetLimitedTimeMode,
         &CDStream::SetLimitedTimeMode},
        {static_cast<std::uint8_t>(m_afterTimeout[s]), &CDStream::GetReserveMode, &CDStream::SetReserveMode},
    };
    for (const auto& field : fields) {
      // Equal values are skipped so that the result is true only for a real change, which
      // SaveFrmData turns into m_bDataChanged.
      if ((data->*field.get)() == field.value) continue;
      (data->*field.set)(field.value);
      changed = true;
    }
  }
  return changed;
}

// The stream-wide values are compared like the per-stream ones, so that a change to them alone counts.
bool CVReserveState::StoreGlobals() {
  // The casts rely on the range check in SaveFrmData: 256 would otherwise be stored as 0, the
  // firmware default. The accessors are static, as these values belong to all streams together.
  const struct {
    std::uint8_t value;
    std::uint8_t (*get)();
    void (*set)(std::uint8_t);
  } fields[] = {
      {static_cast<std::uint8_t>(m_entryTimeout), &CDStream::GetReserveModeTimeout,
       &CDStream::SetReserveModeTimeout},
      {static_cast<std::uint8_t>(m_limitedTimeout), &CDStream::GetLimitedTimeModeTimeout,
       &CDStream::SetLimitedTimeModeTimeout},
      {static_cast<std::uint8_t>(m_useDefaults ? 1 : 0), &CDStream::GetUseDefaults,
       &CDStream::SetUseDefaults},
      {static_cast<std::uint8_t>(m_shutdown ? 1 : 0), &CDStream::GetShutdownOnTimeout,
       &CDStream::SetShutdownOnTimeout},
  };
  bool changed = false;
  for (const auto& field : fields) {
    if (field.get() == field.value) continue;
    field.set(field.value);
    changed = true;
  }
  return changed;
}

bool CVReserveState::SaveFrmData() {
  StartValidation();
  m_entryTimeout = INT_MAX;  // a box that does not read as a number is out of range
  m_limitedTimeout = INT_MAX;
  UpdateData(true);
  // One message covers both boxes, so two bad timeouts still give a single error line.
  if (!ByteTimeout(m_entryTimeout) || !ByteTimeout(m_limitedTimeout)) AddErrorLine(LoadText(kTimeoutRange));
  // A refused form returns before the first write, so the streams are never left half updated by a
  // bad timeout.
  if (!FinishValidation()) return false;
  // Two separate statements on purpose: joined with ||, a change in the streams would keep
  // StoreGlobals from running.
  if (StoreStreams()) m_bDataChanged = true;
  if (StoreGlobals()) m_bDataChanged = true;
  return true;
}
