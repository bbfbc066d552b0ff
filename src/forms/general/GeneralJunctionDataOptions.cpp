// The controller-options panel of the general junction data form: the lists,
// enabling rules, questions and side effects that follow the choice of model,
// cabinet, kit options and dimming voltage.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>

#include "allocation/HWControllerBuildOptions.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "forms/general/GeneralJunctionData.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kPelkoFacilities = 42285;   // "The configuration currently has the London IMU and/or ..."
constexpr int kPelkoExternalSde = 42286;  // "The configuration currently uses an External SDE card. ..."
constexpr int kPelkoUpgrade = 42287;      // "Once an upgrade to Pelko hardware has taken place, ..."
constexpr int kNoPelkoDowngrade = 42288;  // "Downgrading from Pelko hardware is not supported."
constexpr int kDowngrade = 41971;  // "A hardware downgrade to %s may lead to a loss of IO line data ..."
constexpr int kNoPedestrianKit =
    42018;  // "It is not possible to upgrade a standalone pedestrian items list ..."
constexpr int kRackWithCpuIo = 42417;     // "Using the 'Rack inc CPU I/O' option will cause the I/O ..."
constexpr int kRackIncCpuIoText = 42372;  // "Rack inc CPU I/O"
constexpr int kNoDimmingText = 41947;     // "None"

constexpr int kOnBoardSensorsScreen = 70;
constexpr int kLoadTypesScreen = 84;
constexpr int kExternalSensorsScreen = 71;

// Pelican vehicle sequences: amber by lamp sequence, not conflict monitored.
constexpr std::uint8_t kAmberByLampSequence = 2;
// The sensors of the switched-lamp-supply cards run down from 48; on the ELV
// supply their load types move 48 sensors up.
constexpr int kLastCardSensor = 48;
constexpr int kSensorsPerCard = 4;
constexpr int kElvSensorOffset = 48;

bool Has(const QString& text, const char* part) { return text.contains(QLatin1String(part)); }
bool IsNewFamily(const QString& hw) { return Has(hw, "Vimbo") || Has(hw, "Pelko"); }
bool IsKelmo(const QString& hw) { return Has(hw, "Kelmo"); }
bool IsRaskOrMurv(const QString& hw) { return Has(hw, "Rask") || Has(hw, "Murv"); }

}  // namespace

void CVGeneralJunctionData::ConnectPanel() {
  if (QComboBox* hardware = Combo(kHardwareId))
    ConnectSlot(hardware, &QComboBox::currentIndexChanged, "CVGeneralJunctionData::OnHardwareChange",
                [this] { OnHardwareChange(); });
  if (QComboBox* cabinet = Combo(kCabinetId))
    ConnectSlot(cabinet, &QComboBox::currentIndexChanged, "CVGeneralJunctionData::OnCabinetChange",
                [this] { OnCabinetChange(); });
  for (std::size_t n = 0; n < kKitOptionIds.size(); ++n)
    if (QAbstractButton* radio = Button(kKitOptionIds[n]))
      ConnectSlot(radio, &QAbstractButton::clicked, "CVGeneralJunctionData::OnKitOptionClicked",
                  [this, n] { OnKitOptionClicked(static_cast<int>(n)); });
}

QString CVGeneralJunctionData::SelectedHardwareText() const {
  const QComboBox* box = Combo(kHardwareId);
  return box && box->currentIndex() >= 0 ? box->currentText() : m_hardware;
}

// ---------------------------------------------------------------- lists

void CVGeneralJunctionData::FillFirmwareList() {
  QComboBox* box = Combo(kFirmwareId);
  if (!box) return;
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(FirmwareListFor(SelectedHardwareText()));
  box->setCurrentIndex(-1);
  box->setEditText(m_firmware);
}

void CVGeneralJunctionData::FillDimmingList(const QString& hardware) {
  QComboBox* box = Combo(kDimmingId);
  if (!box) return;
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItem(LoadText(kNoDimmingText));
  int selection = 0;
  // The model's choices, from the general configuration data.
  const QStringList choices = CDConfigGeneral::DimmingChoices(hardware);
  if (Has(hardware, "LED") || Has(hardware, "ELV")) {
    const QString entry = choices.value(0);
    box->addItem(entry);
    selection = m_dimmingIndex > 0 || m_dimming == entry ? 1 : 0;
  } else {
    box->addItems(choices);
    if (m_dimmingIndex == -1) {
      if (m_dimming == u"160" || m_dimming == u"27.5" || m_dimming == u"154")
        selection = 1;
      else if (m_dimming == u"140")
        selection = 2;
      else if (m_dimming == u"120")
        selection = 3;
    } else if (m_dimmingIndex >= 1 && m_dimmingIndex <= 3) {
      selection = m_dimmingIndex;
    }
  }
  box->setCurrentIndex(selection);
  m_dimmingIndex = selection;
}

void CVGeneralJunctionData::ReadDimmingSelection() {
  const QComboBox* box = Combo(kDimmingId);
  m_dimming = box && box->currentIndex() >= 1 ? box->currentText() : QString();
}

// ---------------------------------------------------------------- cabinet

void CVGeneralJunctionData::ShowCabinetSelection(int kitType, int cpuIo) {
  QComboBox* box = Combo(kCabinetId);
  if (!box) return;
  int index = -1;
  if (kitType == 0 && cpuIo == 0)
    index = 0;
  else if (kitType == 1 && cpuIo == 0)
    index = 1;
  else if (kitType == 1 && cpuIo == 1 && box->count() > 2)
    index = 2;
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(index);
}

void CVGeneralJunctionData::ReadCabinetSelection(int& kitType, int& cpuIo) const {
  const QComboBox* box = Combo(kCabinetId);
  const int index = box ? box->currentIndex() : -1;
  kitType = index == 0 ? 0 : index == 1 || index == 2 ? 1 : 2;
  cpuIo = index == 2 ? 1 : 0;
}

void CVGeneralJunctionData::OnCabinetChange() {
  const int kitType = m_kitType;
  const int cpuIo = m_cpuIo;
  ReadCabinetSelection(m_kitType, m_cpuIo);
  if (m_kitType == 1 && m_cpuIo == 1 &&
      ShowUserMessage(kRackWithCpuIo, {}, MessageButtons::YesNo, MessageIcon::Warning) != kAnswerYes) {
    m_kitType = kitType;
    m_cpuIo = cpuIo;
    ShowCabinetSelection(m_kitType, m_cpuIo);
    return;
  }
  UpdateKitControls();
}

void CVGeneralJunctionData::OnKitOptionClicked(int option) {
  m_kitTypeOptions = option;
  m_kitVariant = 0;
  m_extraOptions = 0;
  UpdateKitControls();
}

// ---------------------------------------------------------------- enabling

void CVGeneralJunctionData::RefillKitList(int id, const std::vector<std::int32_t>& ids, bool variants,
                                          int selected) {
  QComboBox* box = Combo(id);
  if (!box) return;
  const QSignalBlocker quiet(box);
  box->clear();
  const QFontMetrics metrics(box->font());
  int widest = 0;
  int selection = ids.empty() ? -1 : 0;
  for (std::size_t n = 0; n < ids.size(); ++n) {
    const QString name = variants ? CAHWControllerBuildOptions::GetKitVariantName(ids[n])
                                  : CAHWControllerBuildOptions::GetExtraOptionName(ids[n]);
    box->addItem(name, ids[n]);
    widest = std::max(widest, metrics.horizontalAdvance(name));
    if (ids[n] == selected) selection = static_cast<int>(n);
  }
  // The drop-down part is as wide as the widest entry less 50 pixels, never narrower than the box.
  box->view()->setMinimumWidth(std::max(box->width(), widest - 50));
  box->setCurrentIndex(selection);
}

void CVGeneralJunctionData::UpdateKitControls() {
  const QString hw = SelectedHardwareText();
  const bool newFamily = IsNewFamily(hw);
  const bool kelmo = IsKelmo(hw);
  QComboBox* cabinet = Combo(kCabinetId);
  const auto isChecked = [this](int id) {
    const QAbstractButton* radio = Button(id);
    return radio && radio->isChecked();
  };
  const auto setQuiet = [this](int id, bool in) {
    if (in && !m_quietInitIds.contains(id)) m_quietInitIds.append(id);
    if (!in) m_quietInitIds.removeAll(id);
  };

  if (cabinet && Has(hw, "Pelko") && cabinet->count() < 3) {
    const QSignalBlocker quiet(cabinet);
    cabinet->addItem(LoadText(kRackIncCpuIoText));
  }
  if (newFamily || kelmo) {
    EnableItem(kCabinetId);
    setQuiet(kCabinetId, true);
  } else {
    DisableItem(kCabinetId);
    setQuiet(kCabinetId, false);
    if (cabinet) {
      const QSignalBlocker quiet(cabinet);
      cabinet->setCurrentIndex(-1);
    }
  }
  // The cabinet list as it stands decides "Small Non-UK" (it is shown again below).
  int listedKitType = 2;
  int listedCpuIo = 0;
  ReadCabinetSelection(listedKitType, listedCpuIo);

  for (int id : {kUkStdId, kNonUkId}) {
    if (newFamily)
      EnableItem(id);
    else
      DisableItem(id);
    if (kelmo && isChecked(id)) m_kitTypeOptions = -1;
  }
  const bool smallNonUk = kelmo || (newFamily && !Has(hw, "ELV") && listedKitType != 0);
  if (smallNonUk)
    EnableItem(kSmallNonUkId);
  else
    DisableItem(kSmallNonUkId);
  if (!smallNonUk && isChecked(kSmallNonUkId)) m_kitTypeOptions = -1;
  if (kelmo)
    EnableItem(kPedId);
  else
    DisableItem(kPedId);
  if (newFamily) {
    setQuiet(kPedId, false);
    if (isChecked(kPedId)) m_kitTypeOptions = -1;
  }

  for (int id : {kKitVariantId, kCuckooId, kVessorId}) {
    if (newFamily)
      EnableItem(id);
    else
      DisableItem(id);
  }
  if (!newFamily) {
    for (int id : {kKitVariantId, kCuckooId})
      if (QComboBox* box = Combo(id)) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
      }
    m_vessorFitted = false;
    if (QAbstractButton* vessor = Button(kVessorId)) vessor->setChecked(false);
  }
  if (!newFamily && !kelmo)
    EnableItem(kOtherOptionsId);
  else
    DisableItem(kOtherOptionsId);

  if (CDConfigGeneral::GetPointer() && (newFamily || kelmo)) {
    ShowCabinetSelection(m_kitType, m_cpuIo);
    const QAbstractButton* chosen =
        m_kitTypeOptions >= 0 && m_kitTypeOptions < static_cast<int>(kKitOptionIds.size())
            ? Button(kKitOptionIds[static_cast<std::size_t>(m_kitTypeOptions)])
            : nullptr;
    if (chosen && !chosen->isEnabled()) m_kitTypeOptions = -1;
    for (std::size_t n = 0; n < kKitOptionIds.size(); ++n)
      if (QAbstractButton* radio = Button(kKitOptionIds[n]))
        radio->setChecked(static_cast<int>(n) == m_kitTypeOptions);
    KitVariantArray variants;
    CAHWControllerBuildOptions::GetKitVariants(variants, m_kitType, hw, m_kitTypeOptions);
    RefillKitList(kKitVariantId, variants, true, m_kitVariant);
    ExtraOptionArray extras;
    CAHWControllerBuildOptions::GetExtraOptions(extras, m_kitType, hw, m_kitTypeOptions);
    RefillKitList(kCuckooId, extras, false, m_extraOptions);
  }
  UpdateLowInrushControl();
  ApplyQuietInitialisation();
}

void CVGeneralJunctionData::UpdateLowInrushControl() {
  const QString hw = SelectedHardwareText();
  if ((hw == u"Vimbo ELV" || hw == u"Pelko ELV") && m_kitTypeOptions == 0 && m_kitType == 0) {
    EnableItem(kLowInrushId);
    return;
  }
  m_lowInrush = false;
  if (QAbstractButton* box = Button(kLowInrushId)) box->setChecked(false);
  DisableItem(kLowInrushId);
}

// ---------------------------------------------------------------- model change

void CVGeneralJunctionData::OnHardwareChange() {
  const QString previous = m_hardware;
  const QString now = SelectedHardwareText();

  if (Has(now, "Pelko") && !Has(previous, "Pelko")) {
    const CDSiteData* site = CDSiteData::GetPointer();
    const CDSdeSa* sdeSa = CDSdeSa::GetPointer();
    QString refusal;
    int mainText = 0;
    if (site && (site->GetIntegOMUReqd() || site->GetIntegOTUReqd())) {
      refusal = LoadText(kPelkoFacilities);
      mainText = kPelkoFacilities;
    }
    if (site && site->IsSdeSaReqd(0) && sdeSa && sdeSa->GetInternalSDE() == 0) {
      if (!refusal.isEmpty()) refusal += QStringLiteral("\n\n");
      refusal += LoadText(kPelkoExternalSde);
      if (mainText == 0) mainText = kPelkoExternalSde;
    }
    const bool refused =
        !refusal.isEmpty()
            ? (ShowComposedMessage(mainText, refusal, MessageIcon::Warning), true)
            : ShowUserMessage(kPelkoUpgrade, {}, MessageButtons::YesNo, MessageIcon::Warning) != kAnswerYes;
    if (refused) {
      SelectHardware(previous);
      return;
    }
  }
  if (now == previous) return;

  const bool toElv = Has(now, "ELV") && !Has(previous, "ELV");
  const bool fromElv = Has(previous, "ELV") && !Has(now, "ELV");
  bool kitConversion = false;
  bool moveLoadTypes = false;
  bool amberReset = false;
  bool downgradeQuestion = false;
  if (Has(previous, "Pelko")) {
    if (!Has(now, "Pelko")) {
      ShowUserMessage(kNoPelkoDowngrade, {}, MessageButtons::Ok, MessageIcon::Information);
      SelectHardware(previous);
      return;
    }
    moveLoadTypes = toElv;
  } else if (Has(previous, "Vimbo")) {
    if (Has(now, "Pelko")) {
      kitConversion = true;
      moveLoadTypes = Has(now, "ELV");
    } else if (IsRaskOrMurv(now) || (Has(now, "Kelmo") && !Has(now, "ELV"))) {
      downgradeQuestion = true;
    }
  } else if (Has(previous, "Kelmo")) {
    if (Has(now, "Pelko")) {
      kitConversion = true;
      amberReset = !Has(previous, "ELV");
    } else if (Has(now, "Vimbo")) {
      amberReset = !Has(previous, "ELV");
    } else if (IsRaskOrMurv(now)) {
      downgradeQuestion = Has(previous, "ELV");
    } else if (Has(now, "Kelmo")) {
      amberReset = toElv;
    }
  } else if (IsRaskOrMurv(previous)) {
    if (Has(now, "Vimbo") || Has(now, "Pelko")) {
      kitConversion = true;
      amberReset = true;
    } else if (Has(now, "Kelmo")) {
      kitConversion = true;
      amberReset = toElv;
    }
  }

  FillFirmwareList();
  if (amberReset) {
    ResetPelicanAmberControl();
  } else if (downgradeQuestion) {
    if (!AskHardwareDowngrade(now)) return;
  } else {
    ReadControls();
  }
  if (kitConversion) ConvertOptionsToKit(IsRaskOrMurv(previous));
  if (moveLoadTypes) MoveLoadTypesToElv();
  if (fromElv && m_dimmingIndex > 0) m_dimmingIndex = -1;
  UpdateKitControls();
  FillDimmingList(SelectedHardwareText());
  if (toElv) {
    // The ELV supply needs its own figures.
    m_lampPower = kBlank;
    m_peakCurrent = kBlank;
    m_totalPower = kBlank;
  }
  m_hardware = now;
  ShowMembers();
}

bool CVGeneralJunctionData::AskHardwareDowngrade(const QString& hardware) {
  if (ShowUserMessage(kDowngrade, {hardware}, MessageButtons::YesNo, MessageIcon::Warning) == kAnswerYes) {
    if (QComboBox* firmware = Combo(kFirmwareId); firmware && firmware->findText(m_firmware) >= 0) {
      const QSignalBlocker quiet(firmware);
      firmware->setCurrentIndex(firmware->findText(m_firmware));
    }
    ReadControls();
    m_kitTypeOptions = -1;
    return true;
  }
  SelectHardware(m_hardware);
  FillFirmwareList();
  return false;
}

void CVGeneralJunctionData::ResetPelicanAmberControl() {
  for (int slot = 0; slot < CDLampSequence::kSlots; ++slot)
    if (CDLampSequence* sequence = CDLampSequence::GetSequence(slot); sequence && sequence->IsPelVehicle())
      sequence->SetAmberIsWait(kAmberByLampSequence);
  ReadControls();
}

void CVGeneralJunctionData::ConvertOptionsToKit(bool fromRaskOrMurv) {
  if (QComboBox* firmware = Combo(kFirmwareId)) {
    const QSignalBlocker quiet(firmware);
    const int found = firmware->findText(m_firmware);
    if (found >= 0) firmware->setCurrentIndex(found);
  }
  ReadControls();
  if (!fromRaskOrMurv) return;
  const QString& options = m_otherOptions;
  m_kitType = Has(options, "LO") ? 0 : 1;
  if (options.contains(QLatin1Char('E'))) {
    m_kitTypeOptions = Has(options, "SE") ? 2 : 1;
  } else if (options.contains(QLatin1Char('P'))) {
    const QString hw = SelectedHardwareText();
    if (IsKelmo(hw)) {
      m_kitTypeOptions = 3;
    } else {
      ShowUserMessage(kNoPedestrianKit, {hw}, MessageButtons::Ok, MessageIcon::Information);
      m_kitTypeOptions = 0;
    }
  } else {
    m_kitTypeOptions = 0;
  }
  if (QComboBox* box = Combo(kOtherOptionsId)) box->setCurrentIndex(-1);
}

// An upgrade to the ELV supply with integral lamp monitoring: the sensors of
// the switched-lamp-supply cards that watch no output hand their load types on
// to the sensors 48 above them. The new model is stored at once, since the
// lamp monitoring data now follows it.
void CVGeneralJunctionData::MoveLoadTypesToElv() {
  const CDSiteData* site = CDSiteData::GetPointer();
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!site || !site->GetIntegLMUReqd() || !general) return;
  general->SetConHardware(SelectedHardwareText());
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  CDLmu* lmu = CDLmu::GetPointer();
  if (lsls && lmu) {
    const int cards = lsls->GetNumCardsUsed();
    for (int sensor = kLastCardSensor + 1 - kSensorsPerCard * cards; sensor <= kLastCardSensor; ++sensor) {
      if (sensor < 1) continue;
      CDLslsAllocator::OutputList outputs;
      if (lsls->GetSensorOutputs(sensor, outputs, false) != 0) continue;
      lmu->SetLoadType(sensor - 1 + kElvSensorOffset, lmu->GetLoadType(sensor - 1));
      lmu->SetLoadType(sensor - 1, CDLmu::kNoType);
    }
  }
  if (CDScreenNav* nav = CDScreenNav::GetPointer())
    for (int screen : {kOnBoardSensorsScreen, kLoadTypesScreen, kExternalSensorsScreen})
      nav->SetScreenNotVisited(static_cast<std::uint16_t>(screen));
}
