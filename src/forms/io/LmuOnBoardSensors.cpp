#include "forms/io/LmuOnBoardSensors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/DropDownCombo.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpDownControl.h"
#include "forms/framework/ControlId.h"
#include "forms/io/LmuSensorTypeTable.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;
constexpr int kCardTitle = 41946;     // "Sensor Configuration For LSLS %hd"
constexpr int kCabinetText = 42255;   // "(Cabinet %d)"
constexpr int kRackText = 42256;      // "(Rack)"
constexpr int kReversedText = 41950;  // "(Reversed)"
// "A reallocation will reset all sensor numbers and output allocations to the
// default for this configuration. Are you sure you wish to continue?"
constexpr int kResetQuestion = 42254;
constexpr int kNotApplicable = 41943;    // "N/A" of the lists
constexpr int kNoPhaseOrColour = 42054;  // "N/A" of the phase and aspect columns
constexpr int kFirstPhaseLetter = 40321;
constexpr int kColourTexts[] = {42054, 40357, 40355, 40356};  // none, "Green", "Red", "Amber"
constexpr int kCardsPerCabinet = 3;
constexpr int kCardName = 92243;  // "LSLS card %d"

using T = CVLmuOnBoardSensors;

T::RowIds IdsOf(std::initializer_list<int> ids) {
  T::RowIds row{};
  std::copy(ids.begin(), ids.end(), row.begin());
  return row;
}

T::RowIds Run(int first, int count, T::RowIds row = {}, int from = 0) {
  for (int r = 0; r < count; ++r) row[static_cast<std::size_t>(from + r)] = first + r;
  return row;
}

QString PhaseName(int phase) {
  if (phase <= 0 || phase > 32) return LoadText(kNoPhaseOrColour);
  return LoadText(kFirstPhaseLetter + phase - 1);
}

QString ColourName(int colour) {
  if (colour < 0 || colour >= static_cast<int>(std::size(kColourTexts))) return LoadText(kNoPhaseOrColour);
  return LoadText(kColourTexts[colour]);
}

bool IsKelmoElv() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsKelmoElv();
}

// ---------------------------------------------------------------- template
// 250, in dialog units

constexpr int kRowsPerColumn = 16;
constexpr int kFirstRowTop = 62;
constexpr int kRowHeight = 13;

QString Translated(const char* text) { return QCoreApplication::translate("CVLmuOnBoardSensors", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int id, int x, int y, int w, int h = 10) {
  auto* label = AddLabel(form, id, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(
      form, CVBaseFrm::kFrameGroupBoxId,
      Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "Integral LMU Onboard Sensors (ELV Controllers)")),
      FromDialogUnits(7, 4, 604, 336));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "LSLS card")), T::kCardLabelId, 16, 19, 40);
  auto* box = AddEdit(form, T::kCardBoxId, FromDialogUnits(58, 17, 20, 12));
  box->setReadOnly(true);
  AddUpDown(form, T::kSpinId, FromDialogUnits(78, 17, 10, 12));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "No. of LSLS cards fitted")), 0, 100, 19,
        104);
  Label(form, QString(), T::kCardsFittedId, 206, 19, 16);
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "HPU Connection")), 0, 232, 19, 72);
  Label(form, QString(), T::kHpuId, 306, 19, 16);
  AddButton(form, T::kResetId, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "Reset to Defaults")),
            FromDialogUnits(526, 17, 76, 14));
  AddGroup(form, T::kPageGroupId, QString(), FromDialogUnits(14, 34, 590, 254));
  for (int c = 0; c < 2; ++c) {
    const int left = 20 + c * 292;
    Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "Phase")), 0, left, 48, 40);
    Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "Aspect")), 0, left + 42, 48, 40);
    Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "Sensor #")), 0, left + 84, 48, 50);
    Label(form, Translated(QT_TRANSLATE_NOOP("CVLmuOnBoardSensors", "Sensor Type")), 0, left + 138, 48, 140);
    for (int r = 0; r < kRowsPerColumn; ++r) {
      const std::size_t i = static_cast<std::size_t>(c * kRowsPerColumn + r);
      const int top = kFirstRowTop + r * kRowHeight;
      Label(form, QString(), T::PhaseIds()[i], left, top + 1, 40);
      Label(form, QString(), T::AspectIds()[i], left + 42, top + 1, 40);
      AddCombo<DropDownCombo>(form, T::SensorIds()[i], FromDialogUnits(left + 84, top, 50, 12));
      AddCombo<DropDownCombo>(form, T::TypeIds()[i], FromDialogUnits(left + 138, top, 140, 12));
    }
  }
  auto* note =
      Label(form,
            Translated(QT_TRANSLATE_NOOP(
                "CVLmuOnBoardSensors",
                "Note : A (*) character next to a  sensor number indicates that the sensor would also be "
                "available on the External sensors screen.  Please  be sure you wish to use these sensors "
                "here, as they will then become unavailable for Regulatory Signs.")),
            0, 16, 294, 586, 40);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  form.resize(FromDialogUnits(0, 0, 618, 346).size());
}

}  // namespace

const T::RowIds& CVLmuOnBoardSensors::PhaseIds() {
  static const RowIds ids =
      IdsOf({1278, 1279, 1282, 1284, 1286, 1288, 1290, 1292, 1334, 1336, 1338, 1340, 1294, 1296, 1298, 1300,
             1302, 1304, 1306, 1308, 1310, 1312, 1314, 1316, 1318, 1320, 1322, 1324, 1342, 1434, 1466, 1467});
  return ids;
}
const T::RowIds& CVLmuOnBoardSensors::AspectIds() {
  static const RowIds ids = Run(
      1471, 16,
      IdsOf({1280, 1281, 1283, 1285, 1287, 1289, 1291, 1293, 1295, 1297, 1299, 1301, 1303, 1305, 1309, 1307}),
      16);
  return ids;
}
const T::RowIds& CVLmuOnBoardSensors::SensorIds() {
  static const RowIds ids = Run(2711, kRows);
  return ids;
}
const T::RowIds& CVLmuOnBoardSensors::TypeIds() {
  static const RowIds ids = Run(3431, 22, Run(3429, 1, Run(3413, 9), 9), 10);
  return ids;
}

CVLmuOnBoardSensors::CVLmuOnBoardSensors() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int r = 0; r < kRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    m_exchange.Add(PhaseIds()[i], ExchangeKind::Text, &m_phase[i]);
    m_exchange.Add(AspectIds()[i], ExchangeKind::Text, &m_aspect[i]);
    if (auto* sensor = qobject_cast<DropDownCombo*>(SensorList(r))) {
      sensor->SetOnDropDown([this, r] {
        RunCommand("CVLmuOnBoardSensors::OnDropDownSensor", [this, r] { OnDropDownSensor(r); });
      });
      connect(sensor, &QComboBox::activated, this, [this, r] {
        RunCommand("CVLmuOnBoardSensors::OnSensorChosen", [this, r] { OnSensorChosen(r); });
      });
    }
    if (auto* type = qobject_cast<DropDownCombo*>(TypeList(r))) {
      type->SetOnDropDown(
          [this, r] { RunCommand("CVLmuOnBoardSensors::OnDropDownType", [this, r] { OnDropDownType(r); }); });
      connect(type, &QComboBox::activated, this,
              [this, r] { RunCommand("CVLmuOnBoardSensors::OnTypeChosen", [this, r] { OnTypeChosen(r); }); });
    }
  }
  auto* box = qobject_cast<QLineEdit*>(Control(kCardBoxId));
  if (auto* spin = qobject_cast<UpDownControl*>(Control(kSpinId)); spin && box) {
    spin->SetBuddy(box);
    spin->SetRange(1, ModelCards());
  }
  if (box) {
    box->setText(QString::number(m_card));
    ConnectSlot(box, &QLineEdit::textChanged, "CVLmuOnBoardSensors::OnCardChanged",
                [this] { OnCardChanged(); });
  }
  if (auto* reset = qobject_cast<QPushButton*>(Control(kResetId)))
    ConnectSlot(reset, &QPushButton::clicked, "CVLmuOnBoardSensors::OnResetToDefaults",
                [this] { OnResetToDefaults(); });
}

CVLmuOnBoardSensors::~CVLmuOnBoardSensors() = default;

int CVLmuOnBoardSensors::ModelCards() { return IsKelmoElv() ? 1 : kCards; }

QComboBox* CVLmuOnBoardSensors::SensorList(int row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return qobject_cast<QComboBox*>(Control(SensorIds()[static_cast<std::size_t>(row)]));
}

QComboBox* CVLmuOnBoardSensors::TypeList(int row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return qobject_cast<QComboBox*>(Control(TypeIds()[static_cast<std::size_t>(row)]));
}

// ---------------------------------------------------------------- loading

void CVLmuOnBoardSensors::LoadFrmData() {
  m_pLmu = CDLmu::GetInstance();
  const CDSiteData* site = CDSiteData::GetInstance();
  if (!m_pLmu || !site) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDLmu object in CVLmuOnBoardSensors::LoadFrmData"));
    return;
  }
  m_cardsInUse = 0;
  m_pLsls = CDLslsConfig::GetInstance();
  if (!m_pLsls) return;
  m_cardsInUse = m_pLsls->GetNumCardsUsed();
  SetControlText(Control(kCardsFittedId), FormatText(QStringLiteral("%d"), {m_cardsInUse}));
  const int sensors = std::min<int>(CDLslsConfig::GetMaxSensors(), kSensors);
  for (int k = 0; k < sensors; ++k) m_sensors[static_cast<std::size_t>(k)].SetType(m_pLmu->GetSensorType(k));
  if (auto* spin = qobject_cast<UpDownControl*>(Control(kSpinId))) spin->SetRange(1, ModelCards());
  ShowCard(m_card - 1);
  if (site->GetAutomaticAllocation() != 0)
    EnableItem(kResetId);
  else
    DisableItem(kResetId);
}

void CVLmuOnBoardSensors::TakeCards() {
  // The records are taken again each time: asking for a card may re-run the
  // allocation, which may replace the outputs an older copy refers to.
  for (int n = 0; n < kCards; ++n)
    if (const CDLslsCard* card = m_pLsls ? m_pLsls->GetCard(n) : nullptr)
      m_cardRecords[static_cast<std::size_t>(n)] = *card;
    else
      m_cardRecords[static_cast<std::size_t>(n)] = CDLslsCard();
}

CDLslsOutput* CVLmuOnBoardSensors::OutputOfRow(int row) const {
  const int c = m_shownCard;
  if (c < 0 || c >= kCards || row < 0 || row >= kRows) return nullptr;
  const CDLslsCard& card = m_cardRecords[static_cast<std::size_t>(c)];
  return card.GetOutput(card.GetReversed() == 1 ? row : kRows - 1 - row);
}

QString CVLmuOnBoardSensors::SensorEntryText(int sensor) const {
  QString text = FormatText(QStringLiteral("%d"), {sensor});
  if (m_pLsls && m_pLsls->IsSensorAboveCardRange(sensor, m_cardsInUse)) text += QLatin1Char('*');
  return text;
}

QString CVLmuOnBoardSensors::TypeTextOfRow(int row, std::uint8_t code) const {
  const int index = lmu_sensor_types::IndexOf(code, lmu_sensor_types::kOnBoardEntries);
  const bool switched = m_switched[static_cast<std::size_t>(row)];
  const bool offered =
      switched ? std::find(lmu_sensor_types::kSwitchedSignEntries.begin(),
                           lmu_sensor_types::kSwitchedSignEntries.end(),
                           lmu_sensor_types::IndexOf(code)) != lmu_sensor_types::kSwitchedSignEntries.end()
               : index >= 0;
  return offered ? lmu_sensor_types::TextOfCode(code) : LoadText(kNotApplicable);
}

void CVLmuOnBoardSensors::SetSingleEntry(QComboBox* list, const QString& text, int data, bool enabled) {
  if (!list) return;
  const QSignalBlocker blocker(list);
  list->clear();
  list->addItem(text, data);
  list->setCurrentIndex(0);
  list->setEnabled(enabled);
}

void CVLmuOnBoardSensors::ShowCard(int c) {
  m_quietInitIds.clear();
  if (c >= 0 && c < ModelCards()) {
    m_shownCard = c;
    TakeCards();
    const CDLslsCard& card = m_cardRecords[static_cast<std::size_t>(c)];
    const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
    QString title = FormatText(LoadText(kCardTitle), {c + 1}) + QLatin1Char(' ');
    if (!general || general->GetKitType() != 0)
      title += LoadText(kRackText);
    else
      title += FormatText(LoadText(kCabinetText), {c < kCardsPerCabinet ? 1 : 2});
    if (card.GetReversed() == 1) title += QLatin1Char(' ') + LoadText(kReversedText);
    SetControlText(Control(kPageGroupId), title);
    for (int r = 0; r < kRows; ++r) ShowRow(r);
    UpdateData(false);
    SetControlText(Control(kHpuId), FormatText(QStringLiteral("%d"), {card.GetHPU() + 1}));
  }
  ShowSelector(!m_printingCards);
  ApplyQuietInitialisation();
}

void CVLmuOnBoardSensors::ShowRow(int r) {
  const std::size_t i = static_cast<std::size_t>(r);
  const CDLslsOutput* output = OutputOfRow(r);
  const int phase = output ? output->GetPhase() : 0;
  const int sensor = output ? output->GetSensor() : 0;
  m_switched[i] = output && output->IsSwitchedSign();
  m_phase[i] = PhaseName(phase);
  if (m_switched[i]) m_phase[i] = m_phase[i] + QLatin1Char('/') + output->GetSwitchedSignText();
  m_aspect[i] = ColourName(output ? output->GetColour() : 0);
  QComboBox* sensors = SensorList(r);
  QComboBox* types = TypeList(r);
  const bool hasPhase = phase != 0;
  for (const RowIds* ids : {&PhaseIds(), &AspectIds(), &SensorIds(), &TypeIds()}) {
    if (hasPhase)
      EnableItem((*ids)[i]);
    else
      DisableItem((*ids)[i]);
  }
  if (!hasPhase) {
    if (sensors) {
      const QSignalBlocker blocker(sensors);
      sensors->clear();
    }
    SetSingleEntry(types, LoadText(kNotApplicable), 0, false);
    return;
  }
  m_quietInitIds << SensorIds()[i];
  if (sensor != 0) {
    SetSingleEntry(sensors, SensorEntryText(sensor), sensor, true);
    const std::uint8_t code = SensorType(sensor);
    SetSingleEntry(types, TypeTextOfRow(r, code), code, true);
  } else {
    SetSingleEntry(sensors, LoadText(kNotApplicable), 0, true);
    SetSingleEntry(types, LoadText(kNotApplicable), 0, false);
  }
}

void CVLmuOnBoardSensors::ShowSelector(bool show) {
  for (int id : {static_cast<int>(kSpinId), static_cast<int>(kCardBoxId), static_cast<int>(kCardLabelId),
                 static_cast<int>(kResetId)})
    ShowItem(id, show);
}

// ---------------------------------------------------------------- the rows' lists

bool CVLmuOnBoardSensors::IsOfferedFor(int sensor, std::uint8_t phase) const {
  // A sensor watching another phase's output is not offered; one already
  // watching this phase's outputs is.
  for (int c = 0; c < m_cardsInUse && c < kCards; ++c)
    for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot) {
      const CDLslsOutput* output = m_cardRecords[static_cast<std::size_t>(c)].GetOutput(slot);
      if (output && output->GetPhase() != 0 && output->GetPhase() != phase && output->GetSensor() == sensor)
        return false;
    }
  return true;
}

bool CVLmuOnBoardSensors::IsSensorUsed(int sensor) const {
  for (int c = 0; c < m_cardsInUse && c < kCards; ++c)
    for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot) {
      const CDLslsOutput* output = m_cardRecords[static_cast<std::size_t>(c)].GetOutput(slot);
      if (output && output->GetPhase() != 0 && output->GetSensor() == sensor) return true;
    }
  return false;
}

void CVLmuOnBoardSensors::OnDropDownSensor(int row) {
  QComboBox* list = SensorList(row);
  const CDLslsOutput* output = OutputOfRow(row);
  if (!list || !output || m_card < 1 || m_card > kCards) return;
  const int remembered = list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
  const QSignalBlocker blocker(list);
  list->clear();
  list->addItem(LoadText(kNotApplicable), 0);
  for (int s = 1; s <= CDLslsConfig::GetMaxSensors(); ++s)
    if (IsOfferedFor(s, output->GetPhase())) list->addItem(SensorEntryText(s), s);
  list->setCurrentIndex(std::max(0, list->findData(remembered)));
}

std::uint8_t CVLmuOnBoardSensors::TypeForNewSensor(const CDLslsOutput& output) const {
  const CDPhase* phase = CDPhases::GetPhase(output.GetPhase() - 1);
  const CDLampSequence* sequence = phase ? CDLampSequence::GetSequence(phase->GetTypeNo()) : nullptr;
  if (sequence && sequence->GetAmberIsWait() == 1)
    return output.GetColour() == CDLslsOutput::kAmber ? CDLmu::kSensorWait : CDLmu::kSensorRedGreen;
  return CDLmu::kSensorAsSequence;
}

void CVLmuOnBoardSensors::OnSensorChosen(int row) {
  CDLslsOutput* output = OutputOfRow(row);
  QComboBox* list = SensorList(row);
  if (!list || !output || m_card < 1 || m_card > kCards) return;
  UpdateData(true);
  const int sensor = list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
  if (sensor <= 0 || sensor > kSensors) {
    SetSingleEntry(TypeList(row), LoadText(kNotApplicable), 0, false);
  } else {
    CSensor& record = m_sensors[static_cast<std::size_t>(sensor - 1)];
    if (output->IsSwitchedSign())
      record.SetType(CDLmu::kSensorSwitchedTube);
    else if (!IsSensorUsed(sensor))
      record.SetType(TypeForNewSensor(*output));
    SetSingleEntry(TypeList(row), TypeTextOfRow(row, record.GetType()), record.GetType(), true);
  }
  if (output->GetSensor() != sensor) {
    m_bDataChanged = true;
    output->SetSensor(static_cast<std::uint8_t>(std::max(sensor, 0)));
  }
  UpdateData(false);
}

void CVLmuOnBoardSensors::OnDropDownType(int row) {
  QComboBox* list = TypeList(row);
  const QComboBox* sensors = SensorList(row);
  if (!list || !sensors) return;
  const int sensor = sensors->currentIndex() >= 0 ? sensors->currentData().toInt() : 0;
  const QSignalBlocker blocker(list);
  list->clear();
  QStringList texts;
  const auto add = [&](int index) {
    const QString text = lmu_sensor_types::Text(index);
    list->addItem(text, lmu_sensor_types::CodeOf(index));
    texts << text;
  };
  if (m_switched[static_cast<std::size_t>(row)])
    for (int index : lmu_sensor_types::kSwitchedSignEntries) add(index);
  else
    for (int index = 0; index < lmu_sensor_types::kOnBoardEntries; ++index) add(index);
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  list->view()->setMinimumWidth(widest + 24);
  list->setCurrentIndex(sensor > 0 && sensor <= kSensors ? list->findData(SensorType(sensor)) : -1);
}

void CVLmuOnBoardSensors::OnTypeChosen(int row) {
  const QComboBox* list = TypeList(row);
  const QComboBox* sensors = SensorList(row);
  if (!list || !sensors || list->currentIndex() < 0) return;
  // A row without a sensor has no type to choose.
  const int sensor = sensors->currentIndex() >= 0 ? sensors->currentData().toInt() : 0;
  if (sensor <= 0 || sensor > kSensors) return;
  m_sensors[static_cast<std::size_t>(sensor - 1)].SetType(
      static_cast<std::uint8_t>(list->currentData().toInt()));
  ShowCard(m_card - 1);
}

// ---------------------------------------------------------------- cards

void CVLmuOnBoardSensors::OnCardChanged() {
  const auto* box = qobject_cast<QLineEdit*>(Control(kCardBoxId));
  if (!box) return;
  bool ok = false;
  const int card = box->text().toInt(&ok);
  if (!ok) return;
  const int previous = m_card;
  m_card = card;
  StoreCard(previous - 1);
  ShowCard(m_card - 1);
}

void CVLmuOnBoardSensors::StoreCard(int c) {
  if (c < 0 || c >= kCards || c != m_shownCard) return;
  UpdateData(true);
  // The rows show card c until the next card is shown.
  const CDLslsCard& card = m_cardRecords[static_cast<std::size_t>(c)];
  for (int r = 0; r < kRows; ++r) {
    CDLslsOutput* output = card.GetOutput(card.GetReversed() == 1 ? r : kRows - 1 - r);
    const QComboBox* list = SensorList(r);
    if (!output || output->GetPhase() == 0 || !list || list->currentIndex() < 0) continue;
    const int sensor = list->currentData().toInt();
    if (sensor < 0 || sensor > 255 || sensor == output->GetSensor()) continue;
    output->SetSensor(static_cast<std::uint8_t>(sensor));
    m_bDataChanged = true;
  }
}

void CVLmuOnBoardSensors::OnResetToDefaults() {
  if (ShowUserMessage(kResetQuestion, {}, MessageButtons::YesNo, MessageIcon::Question) != kAnswerYes) return;
  CDLslsConfig* lsls = CDLslsConfig::GetInstance();
  if (!lsls) return;
  lsls->ResetAllocation();
  LoadFrmData();
  OnCardChanged();
}

// ---------------------------------------------------------------- storing and printing

bool CVLmuOnBoardSensors::SaveFrmData() {
  m_strErrorText = LoadText(kNoValidationErrors);
  StoreCard(m_card - 1);
  m_bValid = true;
  if (!m_pLmu) return true;
  const int sensors = std::min<int>(CDLslsConfig::GetMaxSensors(), kSensors);
  for (int k = 0; k < sensors; ++k) {
    const std::uint8_t type = m_sensors[static_cast<std::size_t>(k)].GetType();
    if (type == m_pLmu->GetSensorType(k)) continue;
    m_pLmu->SetSensorType(k, type);
    m_bDataChanged = true;
  }
  return true;
}

int CVLmuOnBoardSensors::PreparePrintPage(int page, bool requiredDataOnly) {
  const int pages = requiredDataOnly ? m_cardsInUse : ModelCards();
  if (page < 0 || page >= pages) return 0;
  m_printCard = page;
  return 2;
}

int CVLmuOnBoardSensors::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  m_printingCards = true;
  ShowCard(m_printCard);
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  if (m_printCard < ModelCards()) return 1;
  m_printingCards = false;
  return 0;
}

void CVLmuOnBoardSensors::ShowFormPage(int page) {
  if (page < 0 || page >= ModelCards()) return;
  // As the card box shows a card, but storing nothing of the card shown before.
  m_card = page + 1;
  if (auto* box = qobject_cast<QLineEdit*>(Control(kCardBoxId))) {
    const QSignalBlocker quiet(box);
    box->setText(QString::number(m_card));
  }
  ShowCard(page);
}

QString CVLmuOnBoardSensors::FormPageName(int page) { return FormatText(LoadText(kCardName), {page + 1}); }
