/*
 * Edits the general UTC settings of a site. LoadFrmData copies them from the facility object into
 * members and then into the controls; SaveFrmData reads the controls back, checks them and writes
 * what has changed. Loading has to succeed first, because it sets the pointer without which saving
 * does nothing. The TC bit and the RTC input name also concern the I/O lines, so these two are
 * stored only when the I/O object accepts the change, while the other settings are written
 * directly.
 */
#include "forms/timing/UTCGeneral.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>

#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/TimeOfDay.h"
#include "forms/controls/UpDownControl.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

// The ids run on without a gap and FillDayList adds the list index to this one, so index 0 is
// "Saturday" and index 7, id 40007, is "Time Only".
constexpr int kFirstDayName = 40000;        // "Saturday" to "Friday", then "Time Only"
constexpr int kSyncTimeInvalid = 40470;     // "Sync. Time - Invalid."
constexpr int kConfirmTimeInvalid = 40469;  // "Sync. Confirm Time - Invalid."
constexpr int kAddressOutOfRange = 40473;   // "OTU Address out of range."
constexpr int kRtcNameInvalid = 40208;      // "Invalid Signal Name defined for RTC synchronisation"
constexpr unsigned kUtcFacility = 4;
// The TC bit and the RTC synchronisation input are miscellaneous input signals.
constexpr int kMiscSignalKind = 10;
constexpr char kInput = 'I';
const QString kTcSignal = QStringLiteral("TC");
// The comparison with this text respects case, so "XX" is not taken as a wildcard.
const QString kWildcardField = QStringLiteral("xx");
constexpr int kByteMax = 255;

// ---- template 164, in pixels at the forms' font
constexpr int kFormWidth = 560;
constexpr int kFormHeight = 470;
constexpr int kLineHeight = 22;
constexpr int kLeft = 20;
constexpr int kValueLeft = 290;

// Each kind needs its case in Place: that switch has no default, so a kind without one would build
// no control.
enum class Kind { Group, Label, Edit, DigitsEdit, UpperEdit, ReadOnlyDigits, Radio, Check, DayList, Spin };

// One control of the template; spins name their buddy in `buddy`.
struct TemplateControl {
  Kind kind;
  int id;
  const char* caption;
  QRect place;
  // Stays 0 for a control that is not a spin.
  int buddy = 0;
};

// The order matters: controls are created in table order and a spin looks up its buddy by id as it
// is placed, so each word count box has to come before its spin.
const TemplateControl kControls[] = {
    {Kind::Group, 0, "Type of UTC", QRect(kLeft, 30, 250, 56)},
    {Kind::Radio, CVUTCGeneral::kType106Id, "106", QRect(kLeft + 20, 54, 80, kLineHeight)},
    {Kind::Radio, CVUTCGeneral::kType316Id, "316", QRect(kLeft + 130, 54, 80, kLineHeight)},
    {Kind::Label, 0, "Integral OTU Address", QRect(kLeft, 100, 260, kLineHeight)},
    {Kind::DigitsEdit, CVUTCGeneral::kAddressId, "", QRect(kValueLeft, 100, 50, kLineHeight)},
    {Kind::Label, 0, "Number of Control Words", QRect(kLeft, 130, 260, kLineHeight)},
    {Kind::ReadOnlyDigits, CVUTCGeneral::kControlWordsId, "", QRect(kValueLeft, 130, 50, kLineHeight)},
    {Kind::Spin, CVUTCGeneral::kControlSpinId, "", QRect(kValueLeft + 52, 128, 20, 26),
     CVUTCGeneral::kControlWordsId},
    {Kind::Label, 0, "Number of Reply Words", QRect(kLeft, 162, 260, kLineHeight)},
    {Kind::ReadOnlyDigits, CVUTCGeneral::kReplyWordsId, "", QRect(kValueLeft, 162, 50, kLineHeight)},
    {Kind::Spin, CVUTCGeneral::kReplySpinId, "", QRect(kValueLeft + 52, 160, 20, 26),
     CVUTCGeneral::kReplyWordsId},
    {Kind::Check, CVUTCGeneral::kTcId, "Controller to respond to TC bit.",
     QRect(kLeft, 196, 400, kLineHeight)},
    {Kind::Check, CVUTCGeneral::kPriorityId, "Introduction of UTC to be disabled by\nPriority and LRT Modes",
     QRect(kLeft, 222, 400, 40)},
    {Kind::Label, 0, "Non UTC RTC synchronisation input name", QRect(kLeft, 272, 260, kLineHeight)},
    {Kind::UpperEdit, CVUTCGeneral::kRtcNameId, "", QRect(kValueLeft, 272, 140, kLineHeight)},
    {Kind::Group, 0, "RTC Synchronisation Times", QRect(kLeft, 306, kFormWidth - 2 * kLeft, 146)},
    {Kind::Group, 0, "Clock Synchronise Time  ( UTC TS input )", QRect(kLeft + 10, 336, 245, 104)},
    {Kind::Label, 0, "Day", QRect(kLeft + 22, 362, 50, kLineHeight)},
    {Kind::DayList, CVUTCGeneral::kSyncDayId, "", QRect(kLeft + 80, 362, 160, kLineHeight + 4)},
    {Kind::Label, 0, "Time", QRect(kLeft + 22, 400, 50, kLineHeight)},
    {Kind::Edit, CVUTCGeneral::kSyncTimeId, "", QRect(kLeft + 80, 400, 100, kLineHeight)},
    {Kind::Group, 0, "Clock Confirm Time ( UTC RT output )", QRect(kLeft + 265, 336, 245, 104)},
    {Kind::Label, 0, "Day", QRect(kLeft + 277, 362, 50, kLineHeight)},
    {Kind::DayList, CVUTCGeneral::kConfirmDayId, "", QRect(kLeft + 335, 362, 160, kLineHeight + 4)},
    {Kind::Label, 0, "Time", QRect(kLeft + 277, 400, 50, kLineHeight)},
    {Kind::Edit, CVUTCGeneral::kConfirmTimeId, "", QRect(kLeft + 335, 400, 100, kLineHeight)},
};

void Place(CVBaseFrm& form, const TemplateControl& c) {
  const QString caption = QString::fromLatin1(c.caption);
  switch (c.kind) {
    // Lowered so that the box does not cover controls that were created before it.
    case Kind::Group: AddGroup(form, c.id, caption, c.place)->lower(); return;
    case Kind::Label: AddLabel(form, c.id, caption, c.place); return;
    case Kind::Radio: AddRadio(form, c.id, caption, c.place); return;
    case Kind::Check: AddCheck(form, c.id, caption, c.place); return;
    case Kind::DayList: AddCombo(form, c.id, c.place); return;
    case Kind::Spin: {
      UpDownControl* spin = AddUpDown(form, c.id, c.place);
      spin->SetBuddy(ControlId::Find<QLineEdit>(&form, c.buddy));
      spin->SetWrap(false);
      return;
    }
    case Kind::Edit: AddEdit(form, c.id, c.place); return;
    case Kind::DigitsEdit: AddDigitsEdit(form, c.id, c.place); return;
    case Kind::UpperEdit: SetUpperCaseStyle(AddEdit(form, c.id, c.place)); return;
    // The count cannot be typed; the user changes it through the spin, whose range SetWordLimits
    // sets.
    case Kind::ReadOnlyDigits: AddDigitsEdit(form, c.id, c.place)->setReadOnly(true); return;
  }
}

void BuildTemplate(CVBaseFrm& form) {
  auto* frame = AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("UTC General Data"),
                         QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  for (const TemplateControl& c : kControls) Place(form, c);
  // Each lower() puts its widget at the very bottom, so the frame is lowered after the loop to end
  // up beneath the groups as well.
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

// The name the I/O lines see: a flag reference ("*" first) takes no line.
QString IoSignalName(const QString& name) { return name.startsWith(QLatin1Char('*')) ? QString() : name; }

// The fields of a typed time as the engineer separated them.
QStringList TypedFields(const QString& typed) {
  // Spaces and colons both separate, so "xx 30:00" gives "xx", "30" and "00". Two separators in a
  // row leave an empty field between them, which keeps later fields at their typed positions.
  QString text = typed;
  text.replace(QLatin1Char(' '), QLatin1Char(':'));
  return text.split(QLatin1Char(':'));
}

}  // namespace

CVUTCGeneral::CVUTCGeneral() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // The table holds the addresses of the members, which UpdateData moves to the controls (false)
  // or fills from them (true). The type radios and the day lists are not in it, so each UpdateData
  // call for the whole form is paired with one of ExchangeChoices.
  m_exchange.Add(kAddressId, ExchangeKind::IntOrBlank, &m_nAddress)
      .Add(kControlWordsId, ExchangeKind::IntOrBlank, &m_nControlWords)
      .Add(kReplyWordsId, ExchangeKind::IntOrBlank, &m_nReplyWords)
      .Add(kTcId, ExchangeKind::Check, &m_bTc)
      .Add(kPriorityId, ExchangeKind::Check, &m_bPriority)
      .Add(kRtcNameId, ExchangeKind::Text, &m_strRtcName)
      .Add(kSyncTimeId, ExchangeKind::Text, &m_strSyncTime)
      .Add(kConfirmTimeId, ExchangeKind::Text, &m_strConfirmTime);
  SetWordLimits();
}

// The highest word counts depend on which kinds of OTU the site has. Without site data all three
// flags stay false and the limits for that case apply. Only the high end of each range is used, as
// the spins start at 0.
void CVUTCGeneral::SetWordLimits() {
  bool integral = false;
  bool serial = false;
  bool freestanding = false;
  if (const CDSiteData* site = CDSiteData::GetPointer()) {
    integral = site->GetIntegOTUReqd() != 0;
    serial = site->GetSerialUTCReqd() != 0;
    freestanding = site->GetFreestandingOTUReqd() != 0;
  }
  m_nMaxControlWords = static_cast<int>(CDUTCGeneral::ControlWordsRange(integral, serial, freestanding).high);
  m_nMaxReplyWords = static_cast<int>(CDUTCGeneral::ReplyWordsRange(integral, serial, freestanding).high);
  if (auto* spin = ControlId::Find<UpDownControl>(this, kControlSpinId))
    spin->SetRange(0, m_nMaxControlWords);
  if (auto* spin = ControlId::Find<UpDownControl>(this, kReplySpinId)) spin->SetRange(0, m_nMaxReplyWords);
}

// Deliberately empty: what was entered stays in the controls.
void CVUTCGeneral::Undo() {}

// ---------------------------------------------------------------- loading

void CVUTCGeneral::LoadFrmData() {
  CDUTCGeneral* utc = CDUTCGeneral::GetInstance();
  if (!utc) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDUTCGeneral object in CVUTCGeneral::LoadFrmData"));
    return;
  }
  const CDSiteData* site = CDSiteData::GetInstance();
  if (!site) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSiteData object in CVUTCGeneral::LoadFrmData"));
    return;
  }
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  if (!io) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVUTCGeneral::LoadFrmData"));
    return;
  }
  // The pointers are set only once all three objects are at hand. A first load that stops earlier
  // leaves m_pUTC null, and SaveFrmData then leaves the stored data alone.
  m_pUTC = utc;
  m_pIO = io;
  m_bIntegralOtu = site->GetIntegOTUReqd() != 0;
  // The disabled box still shows the stored address, but SaveFrmData skips the range check for it.
  if (!m_bIntegralOtu) DisableItem(kAddressId);
  // The lists need their entries before ExchangeChoices selects a day: in an empty list each index
  // is out of range and nothing would be selected.
  FillDayList(kSyncDayId);
  FillDayList(kConfirmDayId);

  m_nType = utc->m_type;
  m_nAddress = utc->m_address;
  m_nControlWords = utc->m_controlWords;
  m_nReplyWords = utc->m_replyWords;
  m_bTc = utc->m_tc != 0;
  m_bPriority = utc->m_priority != 0;
  m_nSyncDay = utc->m_syncDay;
  m_nConfirmDay = utc->m_syncConfirmDay;
  m_strSyncTime = utc->GetSyncTime();
  m_strConfirmTime = utc->GetSyncConfirmTime();
  m_strRtcName = utc->GetRtcInputName();
  UpdateData(false);
  ExchangeChoices(false);
}

void CVUTCGeneral::FillDayList(int listId) {
  auto* list = ControlId::Find<QComboBox>(this, listId);
  if (!list) return;
  // Without this a second load would append the days again, and an index would no longer stand for
  // one day.
  list->clear();
  int widest = 0;
  for (int day = 0; day < kDays; ++day) {
    const QString text = LoadText(kFirstDayName + day);
    list->addItem(text);
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(text));
  }
  // The dropped list is at least as wide as its widest day, whatever the box's width.
  list->view()->setMinimumWidth(widest + 2 * list->fontMetrics().averageCharWidth() + 24);
}

// The radio group and the day lists exchange a choice by index; a stored
// value no control shows (no radio, no day) is shown as no choice and kept.
void CVUTCGeneral::ExchangeChoices(bool saving) {
  auto* type106 = ControlId::Find<QRadioButton>(this, kType106Id);
  auto* type316 = ControlId::Find<QRadioButton>(this, kType316Id);
  if (type106 && type316) {
    if (saving) {
      // The -1 for no choice never reaches the stored type, because WriteData skips values below
      // 0.
      m_nType = type106->isChecked() ? 0 : type316->isChecked() ? 1 : -1;
    } else {
      // Without a choice neither radio is set.
      type106->setAutoExclusive(false);
      type316->setAutoExclusive(false);
      // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
      // off while both states are set. Otherwise a stored type of 5, say, could leave an earlier
      // choice showing.
      type106->setChecked(m_nType == 0);
      type316->setChecked(m_nType == 1);
      type106->setAutoExclusive(true);
      type316->setAutoExclusive(true);
    }
  }
  for (auto [id, member] : {std::pair{kSyncDayId, &m_nSyncDay}, std::pair{kConfirmDayId, &m_nConfirmDay}}) {
    auto* list = ControlId::Find<QComboBox>(this, id);
    if (!list) continue;
    // An empty selection reads back as -1, which WriteData skips. A stored day of 200 is thus
    // shown as no day and is still 200 after saving, unless the user picks one.
    if (saving)
      *member = list->currentIndex();
    else
      list->setCurrentIndex(*member >= 0 && *member < list->count() ? *member : -1);
  }
}

// ---------------------------------------------------------------- checks

bool CVUTCGeneral::SaveFrmData() {
  // A form whose data could not be had when it was filled checks and writes nothing.
  if (!m_pUTC) return true;
  StartValidation();
  UpdateData(true);
  ExchangeChoices(true);
  // With the facility off the members have been refreshed from the controls, but no field is
  // checked and none is written.
  if (!CheckFacilityEnabled(kUtcFacility)) return m_bValid;

  ValidateSyncTimes();
  // Without an integral OTU the address box is disabled, so an address out of range there must not
  // block saving.
  if (m_bIntegralOtu) ValidateOtuAddress();
  CheckRtcName();
  // The message of a box that does not hold a number comes after the lines of the checks.
  const QString integerError = m_strIntegerError;
  // Taken out before FinishValidation and put back only if that fails, when it is also added to
  // the error text. If the checks pass, the member stays empty and WriteData leaves alone a stored
  // number whose box was blank.
  m_strIntegerError.clear();
  if (!FinishValidation()) {
    if (!integerError.isEmpty()) m_strErrorText += integerError;
    m_strIntegerError = integerError;
    return false;
  }
  // Writing can still fail when the I/O object refuses a name. The other settings have been stored
  // by then and are not rolled back.
  m_bValid = WriteData();
  return m_bValid;
}

// Brings a typed time into the stored form, or returns nothing when it is not a time. For "xx 30
// 15" the wildcard becomes zeros, giving "00:30:15" to parse; the written fields are 00, 30 and
// 15, and the first is turned back, so the result is "xx:30:15".
std::optional<QString> CVUTCGeneral::NormaliseSyncTime(const QString& typed) {
  // Each wildcard pair reads as a zero field; the character after it is a separator.
  QString text = typed;
  // Each pass replaces one pair with zeros, which cannot form a new pair, so the loop ends.
  for (int at = text.indexOf(kWildcardField); at >= 0; at = text.indexOf(kWildcardField)) {
    text.replace(at, kWildcardField.size(), QStringLiteral("00"));
    // A pair at the very end, as in "12:30:xx", has no character after it to change.
    if (at + 2 < text.size()) text[at + 2] = QLatin1Char(':');
  }
  text.replace(QLatin1Char(' '), QLatin1Char(':'));
  const std::optional<QTime> time = ReadTimeOfDay(text);
  if (!time) return std::nullopt;
  // The wildcards go back by field, not by character: "7:xx:00" is "07:xx:00".
  QStringList fields = WriteTimeOfDay(*time).split(QLatin1Char(':'));
  const QStringList typedFields = TypedFields(typed);
  // Both lengths are tested because the typed text may have fewer or more fields than the written
  // time.
  for (int n = 0; n < fields.size() && n < typedFields.size(); ++n)
    if (typedFields[n] == kWildcardField) fields[n] = kWildcardField;
  return fields.join(QLatin1Char(':'));
}

bool CVUTCGeneral::ValidateSyncTimes() {
  bool valid = true;
  // Both times go through the loop even if the first is wrong, so one save can report both. The
  // pointers let the accepted text replace the member, which is what WriteData later stores; the
  // time held so far goes to StoredTimeOfDay along with the typed and normalised ones.
  for (auto [text, held, message] :
       {std::tuple{&m_strSyncTime, m_pUTC ? m_pUTC->GetSyncTime() : QString(), kSyncTimeInvalid},
        std::tuple{&m_strConfirmTime, m_pUTC ? m_pUTC->GetSyncConfirmTime() : QString(),
                   kConfirmTimeInvalid}}) {
    if (const std::optional<QString> stored = NormaliseSyncTime(*text)) {
      *text = StoredTimeOfDay(*text, held, *stored);
      continue;
    }
    // What was typed stays in the box.
    AddErrorLine(LoadText(message));
    valid = false;
  }
  return valid;
}

bool CVUTCGeneral::ValidateOtuAddress() {
  // A blank box holds INT_MAX, so it fails too.
  if (CDUTCGeneral::kAddressRange.Contains(m_nAddress)) return true;
  AddErrorLine(LoadText(kAddressOutOfRange));
  return false;
}

void CVUTCGeneral::CheckRtcName() {
  // The name is written to the I/O lines' comma-terminated lists, so a ","
  // or "**EOO" is refused with the other characters the name may not hold.
  if (ValidateFieldReference(m_strRtcName, true, true, true, true) && IsStorableListItem(m_strRtcName))
    return;
  AddErrorLine(LoadText(kRtcNameInvalid));
}

// ---------------------------------------------------------------- writing back

bool CVUTCGeneral::WriteData() {
  // A choice that shows nothing and a count outside a byte (boxes not
  // validated on this site) keep what is stored.
  const auto storeByte = [this](std::uint8_t& stored, int value) {
    // Without the range test the cast would wrap: -1 for no choice would be stored as 255, and 256
    // as 0.
    if (value >= 0 && value <= kByteMax) StoreIfChanged(stored, static_cast<std::uint8_t>(value));
  };
  RefusedSignalNames refused;
  storeByte(m_pUTC->m_type, m_nType);
  storeByte(m_pUTC->m_address, m_nAddress);
  storeByte(m_pUTC->m_controlWords, m_nControlWords);
  storeByte(m_pUTC->m_replyWords, m_nReplyWords);
  // A refusal here or in WriteRtcName is only collected, so the remaining settings are still
  // written and one message can cover both names.
  WriteTcBit(refused);
  StoreIfChanged(m_pUTC->m_priority, static_cast<std::uint8_t>(m_bPriority ? 1 : 0));
  storeByte(m_pUTC->m_syncDay, m_nSyncDay);
  storeByte(m_pUTC->m_syncConfirmDay, m_nConfirmDay);
  StoreIfChanged(m_pUTC->m_syncTime, m_strSyncTime);
  StoreIfChanged(m_pUTC->m_syncConfirmTime, m_strConfirmTime);
  WriteRtcName(refused);
  // A refused name leaves just its own setting unwritten. The false result makes SaveFrmData fail
  // with the names in the error text.
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}

void CVUTCGeneral::WriteTcBit(RefusedSignalNames& refused) {
  const std::uint8_t tc = m_bTc ? 1 : 0;
  if (tc == m_pUTC->m_tc) return;
  m_bDataChanged = true;
  // Ticking the box goes from no name to "TC", unticking from "TC" to no name. An unchanged box
  // has already returned, so one of the two names is always empty.
  const QString oldName = tc ? QString() : kTcSignal;
  const QString newName = tc ? kTcSignal : QString();
  // The flag follows the I/O lines: it changes only after they have taken the change, so a refusal
  // leaves the old flag in place.
  if (ChangeSignalName(m_pIO, oldName, newName, kMiscSignalKind, 0, kInput, false, false) == 0)
    m_pUTC->m_tc = tc;
  else
    refused.Add(newName);
}

void CVUTCGeneral::WriteRtcName(RefusedSignalNames& refused) {
  // The full texts are compared, including a leading "*", so a change from one flag reference to
  // another is still noticed although both give the I/O lines an empty name.
  if (m_strRtcName == m_pUTC->m_rtcInputName) return;
  m_bDataChanged = true;
  const QString newName = IoSignalName(m_strRtcName);
  // Going from "*A" to "B" passes an empty old name and "B" as the new one, while the setting
  // itself keeps the text as entered. As with the TC bit, it is stored only when the I/O object
  // answers 0.
  if (ChangeSignalName(m_pIO, IoSignalName(m_pUTC->m_rtcInputName), newName, kMiscSignalKind, 0, kInput,
                       false, false) == 0)
    m_pUTC->m_rtcInputName = m_strRtcName;
  else
    refused.Add(newName);
}
