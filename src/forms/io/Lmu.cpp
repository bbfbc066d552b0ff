#include "forms/io/Lmu.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/Lmu.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kLampMonitoringFacility = 9;
constexpr int kHandsetMinRange = 40449;  // "RLM Additional Intergreen Handset Limit Minimum out of range."
constexpr int kHandsetMaxRange = 40450;  // "RLM Additional Intergreen Handset Limit Maximum out of range."
constexpr int kFaultSpeedRange = 42011;  // "Red Lamp Fault Speed out of range 0-255"
constexpr int kThresholdRange = 40446;   // "RLM Threshold out of range."
// "One or more streams have been configured to extinguish on RLF2. ... Please
// check the Reserve State options and help."
constexpr int kReserveStateWarning = 42392;
constexpr std::uint16_t kReserveStateScreen = 75;
// "Voltage:" when no button is chosen.
constexpr std::uint8_t kNoVoltageStored = 255;
// The fault speed needs KX512 issue 21 or later.
constexpr unsigned kFaultSpeedIssue = 21;

constexpr int kHandsetGroupId = 2222;
constexpr int kHandsetMinLabelId = 2226;
constexpr int kHandsetMaxLabelId = 2227;

using T = CVLmu;

// ---------------------------------------------------------------- template
// 154, in dialog units

QString Translated(const char* text) { return QCoreApplication::translate("CVLmu", text); }

void NumberBox(CVBaseFrm& form, int id, int x, int y) {
  AddDigitsEdit(form, id, FromDialogUnits(x, y, 30, 12))->setMaxLength(5);
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVLmu", "Integral Lamp Monitoring - General")),
           FromDialogUnits(7, 4, 420, 206));
  AddGroup(form, T::kVoltageGroupId, Translated(QT_TRANSLATE_NOOP("CVLmu", "Lamp Monitoring - LMU Voltage")),
           FromDialogUnits(16, 18, 160, 66));
  const char* const voltages[] = {QT_TRANSLATE_NOOP("CVLmu", "200-240"),
                                  QT_TRANSLATE_NOOP("CVLmu", "50-0-50, 100-120"),
                                  QT_TRANSLATE_NOOP("CVLmu", "48"), QT_TRANSLATE_NOOP("CVLmu", "230 CLS")};
  for (int v = 0; v < 4; ++v) {
    AddRadio(form, T::VoltageIds()[static_cast<std::size_t>(v)], Translated(voltages[v]),
             FromDialogUnits(26, 31 + v * 12, 140, 10));
  }

  AddGroup(form, T::kRlmGroupId, Translated(QT_TRANSLATE_NOOP("CVLmu", "Red Lamp Monitoring")),
           FromDialogUnits(184, 18, 236, 186));
  AddLabel(form, T::kThresholdLabelId, Translated(QT_TRANSLATE_NOOP("CVLmu", "Max Red Bulb Wattage")),
           FromDialogUnits(192, 33, 124, 10));
  NumberBox(form, T::kThresholdId, 320, 31);
  AddGroup(form, kHandsetGroupId,
           Translated(QT_TRANSLATE_NOOP("CVLmu", "RLM Additional Intergreen Handset Limits")),
           FromDialogUnits(192, 48, 220, 30));
  AddLabel(form, kHandsetMinLabelId, Translated(QT_TRANSLATE_NOOP("CVLmu", "Minimum")),
           FromDialogUnits(198, 62, 40, 10));
  NumberBox(form, T::kHandsetMinId, 240, 60);
  AddLabel(form, kHandsetMaxLabelId, Translated(QT_TRANSLATE_NOOP("CVLmu", "Maximum")),
           FromDialogUnits(290, 62, 40, 10));
  NumberBox(form, T::kHandsetMaxId, 332, 60);
  const struct {
    int id;
    const char* text;
  } checks[] = {
      {T::kRlf2CancelId, QT_TRANSLATE_NOOP("CVLmu", "RLF2 Cancels RLM additional Intergreens")},
      {T::kRlf2ClearId, QT_TRANSLATE_NOOP("CVLmu", "RLF2 Only Cleared by RFL = 1")},
      {T::kRlf1ClearId, QT_TRANSLATE_NOOP("CVLmu", "RLF1 Only Cleared by RFL = 1")},
  };
  int top = 86;
  for (const auto& check : checks) {
    AddCheck(form, check.id, Translated(check.text), FromDialogUnits(192, top, 220, 10));
    top += 12;
  }
  AddLabel(form, T::kFaultSpeedLabelId, Translated(QT_TRANSLATE_NOOP("CVLmu", "First Red Lamp Fault Speed")),
           FromDialogUnits(192, 126, 124, 10));
  NumberBox(form, T::kFaultSpeedId, 320, 124);
  AddGroup(form, T::kBlackoutGroupId,
           Translated(QT_TRANSLATE_NOOP("CVLmu", "Streams with Phase BlackOut on RLF2")),
           FromDialogUnits(192, 144, 220, 42));
  for (int s = 0; s < T::kStreams; ++s)
    AddCheck(form, T::kFirstStreamId + s, QStringLiteral("  %1").arg(s),
             FromDialogUnits(200 + (s % 4) * 52, 157 + (s / 4) * 13, 34, 10));
  form.resize(FromDialogUnits(0, 0, 434, 216).size());
}

}  // namespace

const std::array<int, 4>& CVLmu::VoltageIds() {
  static const std::array<int, 4> ids = {1345, 1346, 1348, 1349};
  return ids;
}

CVLmu::CVLmu() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_exchange.Add(kThresholdId, ExchangeKind::IntOrBlank, &m_threshold)
      .Add(kHandsetMinId, ExchangeKind::IntOrBlank, &m_handsetMin)
      .Add(kHandsetMaxId, ExchangeKind::IntOrBlank, &m_handsetMax)
      .Add(kRlf2CancelId, ExchangeKind::Check, &m_rlf2Cancel)
      .Add(kRlf2ClearId, ExchangeKind::Check, &m_rlf2Clear)
      .Add(kRlf1ClearId, ExchangeKind::Check, &m_rlf1Clear);
  for (int s = 0; s < kStreams; ++s)
    m_exchange.Add(kFirstStreamId + s, ExchangeKind::Check, &m_blackout[static_cast<std::size_t>(s)]);
  m_exchange.Add(kFaultSpeedId, ExchangeKind::IntOrBlank, &m_faultSpeed);

  m_rlmFieldIds = {kThresholdId, kRlf2CancelId, kRlf2ClearId, kRlf1ClearId, kHandsetMinId, kHandsetMaxId};
  // 2224 and 2225 are not on the template; the enabling passes over them.
  m_rlmStaticIds = {kHandsetGroupId, kThresholdLabelId, 2224, 2225, kHandsetMinLabelId, kHandsetMaxLabelId};
  for (int s = 0; s < kStreams; ++s) m_blackoutIds << kFirstStreamId + s;
  m_blackoutIds << kBlackoutGroupId;
}

CVLmu::~CVLmu() = default;

bool CVLmu::IsElv() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsAnyElv();
}

bool CVLmu::HasFaultSpeed() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kFaultSpeedIssue);
}

void CVLmu::UpdateData(bool saving) {
  CVBaseFrm::UpdateData(saving);
  const auto& ids = VoltageIds();
  if (saving) {
    m_voltage = kNoVoltage;
    for (int v = 0; v < 4; ++v)
      if (auto* button = qobject_cast<QRadioButton*>(Control(ids[static_cast<std::size_t>(v)]));
          button && button->isChecked())
        m_voltage = v;
    return;
  }
  // A stored voltage without a button shows none chosen, which exclusive buttons would not allow.
  for (int v = 0; v < 4; ++v)
    if (auto* button = qobject_cast<QRadioButton*>(Control(ids[static_cast<std::size_t>(v)]))) {
      button->setAutoExclusive(false);
      button->setChecked(v == m_voltage);
      button->setAutoExclusive(true);
    }
}

void CVLmu::EnableVoltageButtons() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // The choices the controller has stay open (until quiet initialisation); the others are closed.
  QList<int> offered;
  if (general && general->IsAnyElv())
    offered = {k48};
  else if (general && general->IsAnyLed())
    offered = {k230Cls};
  else
    offered = {k230Cls, k50To120, k200To240};
  for (int v = 0; v < 4; ++v) {
    const int id = VoltageIds()[static_cast<std::size_t>(v)];
    if (offered.contains(v))
      m_quietInitIds << id;
    else
      DisableItem(id);
  }
}

void CVLmu::LoadFrmData() {
  m_quietInitIds.clear();
  EnableVoltageButtons();
  m_rlmRequired = false;
  m_lastRedMurv = false;
  if (const CDSiteData* site = CDSiteData::GetPointer()) {
    m_rlmRequired = site->GetRLMReqd() != 0;
    m_lastRedMurv = CDSiteData::IsLastRedReqdMurv() != 0;
  }
  m_pLmu = CDLmu::GetInstance();
  if (!m_pLmu) {
    ShowDeveloperText(QStringLiteral("Unable to get pointer to CDLmu object in CVLmu::LoadFrmData"));
    return;
  }
  m_voltage =
      m_pLmu->GetVoltage() <= k230Cls ? static_cast<int>(m_pLmu->GetVoltage()) : static_cast<int>(kNoVoltage);

  if (m_rlmRequired || m_lastRedMurv) {
    m_pRlm = CDRlm::GetInstance();
    if (!m_pRlm) {
      ShowDeveloperText(QStringLiteral("Unable to get pointer to CDRlm object in CVLmu::LoadFrmData"));
      return;
    }
    m_rlf2Clear = m_pRlm->m_rlf2Clear != 0;
    for (int s = 0; s < kStreams; ++s)
      m_blackout[static_cast<std::size_t>(s)] =
          static_cast<std::size_t>(s) < m_pRlm->m_rlf2Blackout.size() && m_pRlm->m_rlf2Blackout[s] != 0;
    if (m_rlmRequired) {
      m_handsetMin = m_pRlm->m_phaseDelayHsMin;
      m_handsetMax = m_pRlm->m_phaseDelayHsMax;
      m_rlf2Cancel = m_pRlm->m_rlf2Cancel != 0;
      m_rlf1Clear = m_pRlm->m_rlf1Clear != 0;
      if (IsElv()) {
        DisableItem(kThresholdId);
        DisableItem(kThresholdLabelId);
      } else {
        m_threshold = m_pRlm->m_threshold;
      }
      if (HasFaultSpeed()) {
        m_faultSpeed = m_pRlm->GetRedLampFaultSpeed();
      } else {
        DisableItem(kFaultSpeedId);
        DisableItem(kFaultSpeedLabelId);
      }
    }
  }

  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    if (general->IsAnyElv())
      m_voltage = k48;
    else if (general->IsAnyLed())
      m_voltage = k230Cls;
    else if (m_voltage == k48)
      m_voltage = kNoVoltage;
  }
  UpdateData(false);

  EnableRlmControls();
  EnableBlackoutControls();
  ApplyQuietInitialisation();
}

void CVLmu::EnableRlmControls() {
  if (m_rlmRequired) {
    m_quietInitIds << kRlf2CancelId;
    return;
  }
  for (int id : m_rlmFieldIds) DisableItem(id);
  for (int id : m_rlmStaticIds) DisableItem(id);
  DisableItem(kFaultSpeedId);
  DisableItem(kFaultSpeedLabelId);
  if (m_lastRedMurv) EnableItem(kRlf2ClearId);
}

void CVLmu::EnableBlackoutControls() {
  if (!m_rlmRequired && !m_lastRedMurv) {
    for (int id : m_blackoutIds) DisableItem(id);
    DisableItem(kRlmGroupId);
    return;
  }
  const int streams = CDStreams::NumStreams();
  for (int s = 0; s < kStreams; ++s) {
    const int id = m_blackoutIds[s];
    if (s < streams) {
      m_quietInitIds << id;
    } else {
      // Streams the configuration does not have stay closed whatever quiet initialisation says.
      m_quietInitIds.removeAll(id);
      DisableItem(id);
    }
  }
}

bool CVLmu::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  if (!CheckFacilityEnabled(kLampMonitoringFacility)) {
    // Nothing is checked or stored; the screen can still be left.
    FinishValidation();
    return m_bValid;
  }
  if (m_rlmRequired) {
    const auto outOfRange = [](int value) { return value < 0 || value > 255; };
    if (outOfRange(m_handsetMin)) AddErrorLine(LoadText(kHandsetMinRange));
    if (outOfRange(m_handsetMax)) AddErrorLine(LoadText(kHandsetMaxRange));
    if (HasFaultSpeed() && outOfRange(m_faultSpeed)) AddErrorLine(LoadText(kFaultSpeedRange));
    if (CDConfigGeneral::GetPointer() && !IsElv() && outOfRange(m_threshold))
      AddErrorLine(LoadText(kThresholdRange));
  }
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

void CVLmu::WriteData() {
  if (m_pLmu) {
    const std::uint8_t voltage =
        m_voltage == kNoVoltage ? kNoVoltageStored : static_cast<std::uint8_t>(m_voltage);
    if (voltage != m_pLmu->GetVoltage()) {
      m_pLmu->SetVoltage(voltage);
      m_bDataChanged = true;
    }
  }
  if (!m_pRlm || !(m_rlmRequired || m_lastRedMurv)) return;
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  const auto flag = [](bool on) { return static_cast<std::uint8_t>(on ? 1 : 0); };
  if (m_rlmRequired) {
    // Without a general configuration the threshold is not checked: only a value a byte holds is kept.
    if (!IsElv() && m_threshold >= 0 && m_threshold <= 255)
      StoreIfChanged(m_pRlm->m_threshold, byte(m_threshold));
    if (HasFaultSpeed() && byte(m_faultSpeed) != m_pRlm->GetRedLampFaultSpeed()) {
      m_pRlm->SetRedLampFaultSpeed(byte(m_faultSpeed));
      m_bDataChanged = true;
    }
    StoreIfChanged(m_pRlm->m_phaseDelayHsMin, byte(m_handsetMin));
    StoreIfChanged(m_pRlm->m_phaseDelayHsMax, byte(m_handsetMax));
    StoreIfChanged(m_pRlm->m_rlf2Cancel, flag(m_rlf2Cancel));
    StoreIfChanged(m_pRlm->m_rlf1Clear, flag(m_rlf1Clear));
  }
  StoreIfChanged(m_pRlm->m_rlf2Clear, flag(m_rlf2Clear));
  WriteBlackout();
}

void CVLmu::WriteBlackout() {
  ByteArray& blackout = m_pRlm->m_rlf2Blackout;
  if (blackout.size() < static_cast<std::size_t>(kStreams)) blackout.resize(kStreams, 0);
  bool changed = false;
  for (int s = 0; s < kStreams; ++s) {
    const std::uint8_t on = m_blackout[static_cast<std::size_t>(s)] ? 1 : 0;
    if (blackout[static_cast<std::size_t>(s)] == on) continue;
    blackout[static_cast<std::size_t>(s)] = on;
    changed = true;
  }
  if (!changed) return;
  m_bDataChanged = true;
  // Streams that black out on RLF2 also go dark while the controller reboots
  // when the reserve state keeps its defaults: that screen asks for a look.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1) &&
      CDStream::GetUseDefaults() != 0) {
    if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(kReserveStateScreen);
    ShowUserMessage(kReserveStateWarning, {}, MessageButtons::Ok, MessageIcon::Information);
  }
}
