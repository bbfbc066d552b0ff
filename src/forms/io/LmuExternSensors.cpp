#include "forms/io/LmuExternSensors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/ExchangeTable.h"
#include "forms/io/LmuSensorTypeTable.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;
constexpr int kRowsPerGroup = 4;
// The two types a kept sensor can have, in list order: "None", "Regulatory Sign".
constexpr std::uint8_t kTypeCodes[] = {static_cast<std::uint8_t>(CDLmu::kFreeExternalTypeRange.none),
                                       static_cast<std::uint8_t>(CDLmu::kFreeExternalTypeRange.low)};

using T = CVLmuExternSensors;

T::RowIds Run(int first) {
  T::RowIds ids{};
  for (int r = 0; r < T::kRows; ++r) ids[static_cast<std::size_t>(r)] = first + r;
  return ids;
}

// ---------------------------------------------------------------- template
// 249, in dialog units

QString Translated(const char* text) { return QCoreApplication::translate("CVLmuExternSensors", text); }

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP(
               "CVLmuExternSensors", "Integral LMU External Sensors for Regulatory Signs (ELV Controllers)")),
           FromDialogUnits(7, 4, 436, 212));
  for (int g = 0; g < T::kGroups; ++g) {
    const int left = 14 + (g % 3) * 142;
    const int top = 18 + (g / 3) * 84;
    AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVLmuExternSensors", "External Sensors (%1)")).arg(g + 1),
             FromDialogUnits(left, top, 136, 78));
    AddLabel(form, 0, Translated(QT_TRANSLATE_NOOP("CVLmuExternSensors", "Sensor")),
             FromDialogUnits(left + 6, top + 12, 30, 10));
    AddLabel(form, 0, Translated(QT_TRANSLATE_NOOP("CVLmuExternSensors", "Sensor Type")),
             FromDialogUnits(left + 40, top + 12, 90, 10));
    for (int j = 0; j < kRowsPerGroup; ++j) {
      const std::size_t row = static_cast<std::size_t>(g * kRowsPerGroup + j);
      const int y = top + 24 + j * 13;
      AddLabel(form, T::SensorIds()[row], QString(), FromDialogUnits(left + 6, y + 1, 30, 10));
      auto* list = AddCombo(form, T::TypeIds()[row], FromDialogUnits(left + 40, y, 90, 12));
      list->setEnabled(false);
    }
  }
  auto* note =
      AddLabel(form, 0,
               Translated(QT_TRANSLATE_NOOP(
                   "CVLmuExternSensors",
                   "Note: Sensors which have been used as Onboard sensors will not be available here.")),
               FromDialogUnits(14, 190, 420, 20));
  note->setWordWrap(true);
  form.resize(FromDialogUnits(0, 0, 450, 222).size());
}

}  // namespace

const T::RowIds& CVLmuExternSensors::SensorIds() {
  static const RowIds ids = Run(2663);
  return ids;
}
const T::RowIds& CVLmuExternSensors::TypeIds() {
  static const RowIds ids = Run(2784);
  return ids;
}

CVLmuExternSensors::CVLmuExternSensors() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_type.fill(-1);
  for (int r = 0; r < kRows; ++r)
    m_exchange.Add(SensorIds()[static_cast<std::size_t>(r)], ExchangeKind::Text,
                   &m_sensor[static_cast<std::size_t>(r)]);
}

CVLmuExternSensors::~CVLmuExternSensors() = default;

QComboBox* CVLmuExternSensors::TypeList(int row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return qobject_cast<QComboBox*>(Control(TypeIds()[static_cast<std::size_t>(row)]));
}

void CVLmuExternSensors::UpdateData(bool saving) {
  CVBaseFrm::UpdateData(saving);
  for (int r = 0; r < kRows; ++r) {
    QComboBox* list = TypeList(r);
    if (!list) continue;
    int& type = m_type[static_cast<std::size_t>(r)];
    // A stored type the list does not hold shows no entry and is kept.
    if (saving)
      type = StoredValues::ChosenIndex(list);
    else
      StoredValues::ShowIndex(list, type);
  }
}

void CVLmuExternSensors::LoadFrmData() {
  CDLslsConfig* lsls = CDLslsConfig::GetInstance();
  const CDLmu* lmu = CDLmu::GetInstance();
  if (!lsls || !lmu) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDLmu || CDLslsConfig object in CVLmuExternSensors::LoadFrmData"));
    return;
  }
  m_cardsInUse = std::clamp(lsls->GetNumCardsUsed(), 0, kGroups);
  const QStringList texts = {lmu_sensor_types::TextOfCode(kTypeCodes[0]),
                             lmu_sensor_types::TextOfCode(kTypeCodes[1])};
  int sensor = CDLslsConfig::GetMaxSensors();
  for (int r = 0; r < m_cardsInUse * kRowsPerGroup; ++r, --sensor) {
    const std::size_t i = static_cast<std::size_t>(r);
    m_sensor[i] = FormatText(QStringLiteral("%d"), {sensor});
    QComboBox* list = TypeList(r);
    if (!list) continue;
    CDLslsAllocator::OutputList outputs;
    if (lsls->GetSensorOutputs(sensor, outputs, false) != 0) {
      // Used on board: the list stays closed, as it was.
      list->setEnabled(false);
      continue;
    }
    list->setEnabled(true);
    list->clear();
    for (int t = 0; t < 2; ++t) list->addItem(texts[t], kTypeCodes[t]);
    const QFontMetrics metrics(list->font());
    list->view()->setMinimumWidth(
        std::max(metrics.horizontalAdvance(texts[0]), metrics.horizontalAdvance(texts[1])) + 24);
    const std::uint8_t type = lmu->GetSensorType(sensor - 1);
    m_type[i] = list->findData(type);
  }
  UpdateData(false);
}

bool CVLmuExternSensors::SaveFrmData() {
  m_bValid = true;
  UpdateData(true);
  m_strErrorText = LoadText(kNoValidationErrors);
  CDLslsConfig* lsls = CDLslsConfig::GetPointer();
  CDLmu* lmu = CDLmu::GetPointer();
  if (!lsls || !lmu) return true;
  int sensor = CDLslsConfig::GetMaxSensors();
  for (int r = 0; r < m_cardsInUse * kRowsPerGroup; ++r, --sensor) {
    CDLslsAllocator::OutputList outputs;
    if (lsls->GetSensorOutputs(sensor, outputs, false) != 0) continue;
    const QComboBox* list = TypeList(r);
    const int index = m_type[static_cast<std::size_t>(r)];
    if (!list || index < 0 || index >= list->count()) continue;
    const auto type = static_cast<std::uint8_t>(list->itemData(index).toInt());
    if (type == lmu->GetSensorType(sensor - 1)) continue;
    lmu->SetSensorType(sensor - 1, type);
    m_bDataChanged = true;
  }
  return true;
}
