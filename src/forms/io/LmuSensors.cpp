/*
 * Runs the form that shows and edits the 32 on-board and 16 external lamp monitoring sensors: a
 * type and bulb wattage for each, and for the external ones the drive they watch. BuildTemplate
 * lays out the controls, and the id tables tie a sensor index to the controls of its row.
 * LoadFrmData works out the rows in use from the fitted lamp switch cards, copies the CDLmu values
 * into member arrays and sends them to the controls through UpdateData. SaveFrmData goes the other
 * way: it reads the controls back, checks the values, and calls WriteData only when validation
 * passes. The rows in use are counted on load and used again on save, so a load must come first.
 */
#include "forms/io/LmuSensors.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/DropDownCombo.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/io/LmuSensorTypeTable.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kLampMonitoringFacility = 9;
// "There are too many phases for the Controller Hardware/Options selected. ..."
constexpr int kTooManyPhases = 42252;
// "External Sensor %d can no longer be associated with phase %s as this phase
// is no longer available. The association has been removed."
constexpr int kPhaseGone = 42253;
// Filled in with a phase letter, whereas the external message below takes a number.
constexpr int kOnBoardWattsRange = 40062;   // "Bulb wattage for On Board, Phase %s, sensor out of range."
constexpr int kExternalWattsRange = 40063;  // "Bulb wattage for Off Board sensor %d, out of range."
// "External Sensor %d cannot watch drive %s: ..." (ours)
constexpr int kDriveCannotBeStored = 92560;
constexpr int kFirstPhaseLetter = 40321;
constexpr int kOnBoardPerCard = 8;
constexpr int kExternalPerCard = 4;
// Serves twice on controllers with eight external sensors a card: as the rows each card adds, and
// as the total above which the too-many-phases message appears.
constexpr int kMostExternalUsed = 8;

using T = CVLmuSensors;
using lmu_sensor_types::kEntries;
using lmu_sensor_types::kOnBoardEntries;

// Sensor n (0 to 47) of runs of consecutive ids.
T::SensorIds IdsOf(std::initializer_list<std::initializer_list<int>> runs) {
  // Zero-filled first, so a short table would leave id 0 in its last places. Nothing bounds k, so
  // the runs together must not hold more ids than the array.
  T::SensorIds ids{};
  std::size_t k = 0;
  for (const auto& run : runs)
    for (int id : run) ids[k++] = id;
  return ids;
}

// Relies on the letters having consecutive string ids: index 2 loads string 40323.
QString PhaseLetter(int index) { return LoadText(kFirstPhaseLetter + index); }

// Connector pins of the external sensors, repeating.
QString ExternalLabel(int e) {
  static const char* const pins[] = {"b14", "z16", "z14", "z12"};
  return QStringLiteral("%1 \\ %2").arg(T::kOnBoardSensors + e + 1).arg(QLatin1String(pins[e % 4]));
}

int WidestText(const QWidget& widget, const QStringList& texts) {
  const QFontMetrics metrics(widget.font());
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

// Widens the dropped list rather than the box, so long entries can be read in full while the rows
// keep their layout. The 24 pixels are added beyond the widest text.
void SetDroppedWidth(QComboBox& combo, const QStringList& texts) {
  combo.view()->setMinimumWidth(WidestText(combo, texts) + 24);
}

// ---------------------------------------------------------------- template
// 155, in dialog units

constexpr int kRowsPerColumn = 16;
// The headings and rows start below the groups' title lines; the type lists
// are wide enough for their longest entries ("R,A,xG Not Green (Was Special 2)"
// on board, "Switched Sign/Bulb, One Drive Per Phase Any Colour" external).
constexpr int kHeadingTop = 33;
constexpr int kFirstRowTop = 52;
// The sixteenth row starts at 52 + 15 * 13 = 247 and is 12 high, so it ends at 259, inside the
// group boxes, which end at 264. A taller row needs taller groups and a taller form.
constexpr int kRowHeight = 13;
constexpr int kOnBoardTypeWidth = 152;
// One column takes 36 up to the type list, 152 for the list, a gap of 4 and 26 for the watts box,
// 218 in all, which leaves 8 before the next column.
constexpr int kOnBoardColumnPitch = 226;
constexpr int kExternalTypeWidth = 228;
constexpr int kExternalGroupLeft = 476;
constexpr int kFormWidth = 860;

// The context must be the same as in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the source text.
QString Translated(const char* text) { return QCoreApplication::translate("CVLmuSensors", text); }

void Heading(CVBaseFrm& form, const char* text, int x, int w) {
  auto* label = AddLabel(form, 0, Translated(text), FromDialogUnits(x, kHeadingTop, w, 18));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

// Five characters can hold more than a byte does, so SaveFrmData still has to test the range of 0
// to 255.
QLineEdit* WattsBox(CVBaseFrm& form, int id, const QRect& place) {
  QLineEdit* edit = AddDigitsEdit(form, id, place);
  edit->setMaxLength(5);
  return edit;
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVLmuSensors", "Integral Lamp Monitoring - Sensors")),
           FromDialogUnits(7, 4, kFormWidth - 14, 266));
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVLmuSensors", "Onboard Sensors")),
           FromDialogUnits(14, 20, kExternalGroupLeft - 20, 244));
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVLmuSensors", "External Sensors")),
           FromDialogUnits(kExternalGroupLeft, 20, kFormWidth - 12 - kExternalGroupLeft, 244));
  for (int c = 0; c < 2; ++c) {
    const int left = 20 + c * kOnBoardColumnPitch;
    Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Sensor"), left, 34);
    Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Type"), left + 36, kOnBoardTypeWidth);
    Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Bulb\nWatts"), left + 36 + kOnBoardTypeWidth, 34);
    for (int row = 0; row < kRowsPerColumn; ++row) {
      // Sensors run down the first column and then the second: column 1, row 3 is k = 19, labelled
      // as sensor 20.
      const std::size_t k = static_cast<std::size_t>(c * kRowsPerColumn + row);
      const int top = kFirstRowTop + row * kRowHeight;
      AddLabel(form, T::ThirdIds()[k],
               QStringLiteral("%1 \\ %2").arg(k + 1).arg(PhaseLetter(static_cast<int>(k))),
               FromDialogUnits(left, top + 2, 34, 10));
      AddCombo(form, T::TypeIds()[k], FromDialogUnits(left + 36, top, kOnBoardTypeWidth, 12));
      WattsBox(form, T::WattsIds()[k], FromDialogUnits(left + 40 + kOnBoardTypeWidth, top, 26, 12));
    }
  }
  const int left = kExternalGroupLeft + 6;
  Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Sensor"), left, 36);
  Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Type"), left + 38, kExternalTypeWidth);
  Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Bulb\nWatts"), left + 38 + kExternalTypeWidth, 34);
  Heading(form, QT_TRANSLATE_NOOP("CVLmuSensors", "Drive"), left + 72 + kExternalTypeWidth, 60);
  for (int e = 0; e < T::kExternalSensors; ++e) {
    const std::size_t k = static_cast<std::size_t>(T::kOnBoardSensors + e);
    const int top = kFirstRowTop + e * kRowHeight;
    AddLabel(form, 0, ExternalLabel(e), FromDialogUnits(left, top + 2, 36, 10));
    AddCombo(form, T::TypeIds()[k], FromDialogUnits(left + 38, top, kExternalTypeWidth, 12));
    WattsBox(form, T::WattsIds()[k], FromDialogUnits(left + 42 + kExternalTypeWidth, top, 26, 12));
    // Has to be a DropDownCombo, because the constructor casts to that type to attach the handler
    // that fills the list.
    AddCombo<DropDownCombo>(form, T::ThirdIds()[k],
                            FromDialogUnits(left + 72 + kExternalTypeWidth, top, 60, 12));
  }
  form.resize(FromDialogUnits(0, 0, kFormWidth, 276).size());
}

}  // namespace

const T::SensorIds& CVLmuSensors::TypeIds() {
  static const SensorIds ids = IdsOf({
      {1356, 1358, 1360, 1362, 1364, 1366, 1368, 1370, 1424, 1431, 1433, 1435, 1372, 1374, 1376, 1381},
      {1383, 1387, 1394, 1396, 1398, 1403, 1405, 1407, 1409, 1414, 1416, 1418, 1425, 1426, 1427, 1429},
      {1471, 1475, 1479, 1484, 1400, 1410, 1412, 1437, 1440, 1443, 1447, 1450, 1455, 1459, 1463, 1467},
  });
  return ids;
}

const T::SensorIds& CVLmuSensors::WattsIds() {
  static const SensorIds ids = IdsOf({
      {1357, 1359, 1361, 1363, 1365, 1367, 1369, 1371, 1373, 1375, 1380, 1382, 1384, 1386, 1391, 1393},
      {1385, 1392, 1395, 1397, 1402, 1404, 1406, 1408, 1413, 1415, 1417, 1419, 1420, 1421, 1422, 1423},
      {1401, 1411, 1428, 1438, 1441, 1444, 1448, 1451, 1456, 1460, 1464, 1468, 1472, 1476, 1480, 1485},
  });
  return ids;
}

// The third column differs by group: the first 32 ids are the labels of the on-board rows, the
// last 16 the drive lists of the external rows. Code that wants a drive list must therefore add
// kOnBoardSensors to the external index.
const T::SensorIds& CVLmuSensors::ThirdIds() {
  static const SensorIds ids = IdsOf({
      {1278, 1279, 1282, 1284, 1286, 1288, 1290, 1292, 1334, 1336, 1338, 1340, 1294, 1296, 1298, 1300},
      {1302, 1304, 1306, 1308, 1310, 1312, 1314, 1316, 1318, 1320, 1322, 1324, 1342, 1434, 1488, 1491},
      {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2015},
  });
  return ids;
}

CVLmuSensors::CVLmuSensors() : CVBaseFrm(kTemplateId, BuildTemplate), m_driveTable(LmuDriveTable::Current()) {
  // The exchange is given the addresses of array elements, so m_watts and m_drive must keep their
  // place for the life of the form. Types are not registered here; UpdateData moves them by list
  // index.
  for (int k = 0; k < kSensors; ++k)
    m_exchange.Add(WattsIds()[static_cast<std::size_t>(k)], ExchangeKind::IntOrBlank,
                   &m_watts[static_cast<std::size_t>(k)]);
  for (int e = 0; e < kExternalSensors; ++e)
    m_exchange.Add(ThirdIds()[static_cast<std::size_t>(kOnBoardSensors + e)], ExchangeKind::Text,
                   &m_drive[static_cast<std::size_t>(e)]);

  const QStringList onBoardTypes = lmu_sensor_types::Texts(kOnBoardEntries);
  const QStringList allTypes = lmu_sensor_types::Texts(kEntries);
  for (int k = 0; k < kSensors; ++k) {
    QComboBox* list = TypeList(k);
    if (!list) continue;
    const QStringList& texts = k < kOnBoardSensors ? onBoardTypes : allTypes;
    list->addItems(texts);
    // Qt selects the first entry when items are added to an empty combo box. Clearing that keeps
    // an unloaded row from looking as if it held the first type.
    list->setCurrentIndex(-1);
    SetDroppedWidth(*list, texts);
  }
  // The row number is captured by value, since the handler runs long after this loop has ended.
  for (int e = 0; e < kExternalSensors; ++e)
    if (auto* drive = qobject_cast<DropDownCombo*>(DriveList(e)))
      drive->SetOnDropDown(
          [this, e] { RunCommand("CVLmuSensors::OnDropDownDrive", [this, e] { OnDropDownDrive(e); }); });
}

CVLmuSensors::~CVLmuSensors() = default;

QComboBox* CVLmuSensors::TypeList(int k) const {
  if (k < 0 || k >= kSensors) return nullptr;
  return qobject_cast<QComboBox*>(Control(TypeIds()[static_cast<std::size_t>(k)]));
}

QComboBox* CVLmuSensors::DriveList(int e) const {
  if (e < 0 || e >= kExternalSensors) return nullptr;
  return qobject_cast<QComboBox*>(Control(ThirdIds()[static_cast<std::size_t>(kOnBoardSensors + e)]));
}

// The on-board entries are the leading part of the full table, so one index means the same type in
// both lists and only the upper limit differs.
int CVLmuSensors::TypeEntries(int k) const { return k < kOnBoardSensors ? kOnBoardEntries : kEntries; }

// Extends the base exchange with the type lists, which travel as indexes. On saving, a list
// without a selection gives -1, which WriteData takes as "leave the stored type alone".
void CVLmuSensors::UpdateData(bool saving) {
  CVBaseFrm::UpdateData(saving);
  for (int k = 0; k < kSensors; ++k) {
    QComboBox* list = TypeList(k);
    if (!list) continue;
    int& type = m_type[static_cast<std::size_t>(k)];
    if (saving) {
      type = list->currentIndex();
    } else {
      // An entry the list does not hold shows no selection.
      list->setCurrentIndex(type >= 0 && type < list->count() ? type : -1);
    }
  }
}

// Normally a card brings 8 on-board and 4 external sensors: 3 cards give 24 and 12, while 6 cards
// would give 48 and 24 and are capped at 32 and 16. On the eight-per-card controllers the external
// count is left uncapped, so 3 cards give 24. Users of m_externalRows must limit it to
// kExternalSensors before indexing with it.
void CVLmuSensors::TakeRowsInUse() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const int cards = io ? io->m_aspectDrives.GetNumLampSwitchCards() : 0;
  // Option SE takes away the on-board rows only on these controllers; elsewhere it has no effect
  // on the counts.
  m_eightExternalPerCard = general && (general->IsRask() || general->IsKelmoNotElv());
  m_onBoardRows =
      m_eightExternalPerCard && HasOptionSE() ? 0 : std::min(kOnBoardPerCard * cards, kOnBoardSensors);
  m_externalRows =
      m_eightExternalPerCard ? kMostExternalUsed * cards : std::min(kExternalPerCard * cards, 16);
}

// Switches the three controls of a row together, so an unused on-board row has its label disabled
// as well. Rows are enabled as well as disabled, because a reload may find more cards than before.
void CVLmuSensors::EnableRows() {
  const auto enableRow = [this](int k, bool on) {
    for (const SensorIds* ids : {&TypeIds(), &WattsIds(), &ThirdIds()}) {
      const int id = (*ids)[static_cast<std::size_t>(k)];
      if (on)
        EnableItem(id);
      else
        DisableItem(id);
    }
  };
  for (int k = 0; k < kOnBoardSensors; ++k) enableRow(k, k < m_onBoardRows);
  // More than 8 external rows, that is two cards or more here, brings the message and leaves all
  // 16 external rows open for editing.
  if (m_eightExternalPerCard && m_externalRows > kMostExternalUsed) {
    ShowUserMessage(kTooManyPhases);
    for (int e = 0; e < kExternalSensors; ++e) enableRow(kOnBoardSensors + e, true);
    return;
  }
  for (int e = 0; e < kExternalSensors; ++e) enableRow(kOnBoardSensors + e, e < m_externalRows);
}

// The order matters. The row counts come first because everything after depends on them;
// ApplyOptionP follows EnableRows and the type loop because it overrides both; UpdateData then
// shows the final member values.
void CVLmuSensors::LoadFrmData() {
  m_pLmu = CDLmu::GetInstance();
  if (!m_pLmu) {
    ShowDeveloperText(QStringLiteral("Unable to get pointer to CDLmu object in CVLmuSensors::LoadFrmData"));
    return;
  }
  if (!CDInputsOutputs::GetInstance()) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDm_pDInputsOutputs object in CVLmuSensors::LoadFrmData"));
    return;
  }
  TakeRowsInUse();
  EnableRows();
  // On-board sensors are always read from the data, even in disabled rows. The external count is
  // clamped: 24 rows become 16, so the loop stays within the 48 sensors.
  const int usedSensors = kOnBoardSensors + std::min(m_externalRows, kExternalSensors);
  for (int k = 0; k < kSensors; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (k < usedSensors) {
      m_watts[i] = m_pLmu->GetThreshold(k);
      // A stored code outside the entries offered to this row gives -1. The list then shows no
      // selection, and WriteData keeps the stored code.
      m_type[i] = lmu_sensor_types::IndexOf(m_pLmu->GetSensorType(k), TypeEntries(k));
    } else {
      // External rows not in use get fixed values instead of the stored ones. WriteData covers
      // these rows too, so storing the form can put the defaults into the data.
      m_watts[i] = kUnusedExternalWatts;
      m_type[i] = lmu_sensor_types::kRegulatorySignEntry;
    }
  }
  LoadDrives();
  if (HasOptionP()) ApplyOptionP();
  UpdateData(false);
  if (m_pLmu->IsCLSVoltage()) DisableClsWattages();
}

// Puts one entry in each drive list, the text of the stored drive; the full list is filled in when
// it is dropped down. This changes only the form: a drive replaced by the no-drive text stays in
// the data until the form is stored.
void CVLmuSensors::LoadDrives() {
  const int phaseEntries = 4 * m_driveTable.RealPhases();
  const QString noDrive = m_driveTable.Text(0);
  for (int e = 0; e < kExternalSensors; ++e) {
    QString text = noDrive;
    if (e < m_externalRows) {
      const std::uint8_t drive = m_pLmu->GetDrive(e);
      // Read as signed, so 255 becomes -1 and goes to the table lookup instead of being reported
      // as a lost phase.
      const int value = static_cast<std::int8_t>(drive);
      if (value > phaseEntries) {
        // Each phase has four drive values, starting at 1. With three real phases the limit is 12,
        // so a stored 14 is reported with letter index (14 - 1) / 4 = 3, the fourth phase.
        ShowUserMessage(kPhaseGone, {kOnBoardSensors + e + 1, PhaseLetter((value - 1) / 4)});
      } else {
        const int entry = m_driveTable.EntryOf(drive);
        if (entry >= 0) text = m_driveTable.Text(entry);
      }
    }
    m_drive[static_cast<std::size_t>(e)] = text;
    if (QComboBox* list = DriveList(e)) {
      // Signals are held back while the list is rebuilt, so that loading does not look like a
      // choice by the user.
      const QSignalBlocker blocker(list);
      list->clear();
      list->addItem(text);
    }
  }
}

// Sets the types in m_type, not in the lists, so it must run before UpdateData(false). The first
// four sensors are then stored as "None" when the form is saved, while their wattages stay as
// loaded.
void CVLmuSensors::ApplyOptionP() {
  // With the pedestrian kit the first four sensors are not fitted; sensors 5
  // to 8 watch the crossing's phases A and C.
  for (int k = 0; k < 4; ++k) {
    m_type[static_cast<std::size_t>(k)] = lmu_sensor_types::kNoneEntry;
    DisableItem(TypeIds()[static_cast<std::size_t>(k)]);
    DisableItem(WattsIds()[static_cast<std::size_t>(k)]);
  }
  const char* const labels[] = {"5 \\ A", "6 \\ A", "7 \\ C", "8 \\ C"};
  for (int k = 4; k < 8; ++k)
    SetControlText(Control(ThirdIds()[static_cast<std::size_t>(k)]), QString::fromLatin1(labels[k - 4]));
}

// Locks the wattage of on-board rows whose CLS signal is neither 0 nor 255. The box still shows
// its value and still takes part in saving.
void CVLmuSensors::DisableClsWattages() {
  for (int k = 0; k < m_onBoardRows; ++k) {
    const std::uint8_t signal = m_pLmu->GetCLSSignal(k);
    if (signal != 0 && signal != 255) DisableItem(WattsIds()[static_cast<std::size_t>(k)]);
  }
}

// Replaces the single entry by the full drive list just before it opens, then selects the earlier
// text again, so opening the list without choosing keeps the drive. With no selection it falls
// back to entry 0.
void CVLmuSensors::OnDropDownDrive(int e) {
  QComboBox* list = DriveList(e);
  if (!list) return;
  const QString chosen = list->currentIndex() >= 0 ? list->currentText() : m_driveTable.Text(0);
  const QSignalBlocker blocker(list);
  list->clear();
  list->addItems(m_driveTable.Entries());
  SetDroppedWidth(*list, m_driveTable.Entries());
  list->setCurrentIndex(m_driveTable.Find(chosen));
}

// UpdateData(true) must come before the checks, as they read the members and not the controls.
// Errors are collected line by line, so one attempt reports them together, and a single error
// keeps every value out of the data.
bool CVLmuSensors::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  // Leaves early with the outcome of the validation; on this path the values are neither
  // range-checked nor written.
  if (!CheckFacilityEnabled(kLampMonitoringFacility)) {
    FinishValidation();
    return m_bValid;
  }
  const auto outOfRange = [](int value) { return value < 0 || value > 255; };
  for (int k = 0; k < m_onBoardRows; ++k)
    if (outOfRange(m_watts[static_cast<std::size_t>(k)]))
      AddErrorLine(FormatText(LoadText(kOnBoardWattsRange), {PhaseLetter(k)}));
  // Only rows in use are range-checked. In the too-many-phases case this is cut to the first 8
  // external rows, although EnableRows leaves all 16 open.
  int tested = std::min(m_externalRows, kExternalSensors);
  if (m_eightExternalPerCard && m_externalRows > kMostExternalUsed) {
    ShowUserMessage(kTooManyPhases);
    tested = kMostExternalUsed;
  }
  for (int e = 0; e < tested; ++e)
    if (outOfRange(m_watts[static_cast<std::size_t>(kOnBoardSensors + e)]))
      AddErrorLine(FormatText(LoadText(kExternalWattsRange), {e + 1}));
  // A drive "Drive:" cannot hold (a 32nd phase's green) is refused rather
  // than stored as another.
  for (int e = 0; e < kExternalSensors; ++e) {
    const QString& text = m_drive[static_cast<std::size_t>(e)];
    const int entry = m_driveTable.Find(text);
    // Separates a known entry that has no storable drive value, which is refused here, from a text
    // that is not in the table, which adds no error.
    if (entry >= 0 && !m_driveTable.DriveOf(entry))
      AddErrorLine(FormatText(LoadText(kDriveCannotBeStored), {kOnBoardSensors + e + 1, text}));
  }
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// Compares each value with the stored one before setting it, so m_bDataChanged is raised only by a
// real difference and saving an untouched value does not mark the data as changed.
void CVLmuSensors::WriteData() {
  if (!m_pLmu) return;
  for (int k = 0; k < kSensors; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const int watts = m_watts[i];
    // A box the checks passed over (a row not in use) keeps a value no byte holds out of the data.
    if (watts >= 0 && watts <= 255 && static_cast<std::uint8_t>(watts) != m_pLmu->GetThreshold(k)) {
      m_pLmu->SetThreshold(k, static_cast<std::uint8_t>(watts));
      m_bDataChanged = true;
    }
    // A type the list cannot show stays as it was stored.
    const int type = m_type[i];
    // Holds the index to the entries of this row's list, so an on-board sensor cannot be given one
    // of the external-only types. CodeOf would otherwise turn a -1 into the code for "None".
    if (type < 0 || type >= TypeEntries(k)) continue;
    const std::uint8_t code = lmu_sensor_types::CodeOf(type);
    if (code != m_pLmu->GetSensorType(k)) {
      m_pLmu->SetSensorType(k, code);
      m_bDataChanged = true;
    }
  }
  for (int e = 0; e < kExternalSensors; ++e) {
    const std::optional<std::uint8_t> drive =
        m_driveTable.DriveOf(m_driveTable.Find(m_drive[static_cast<std::size_t>(e)]));
    // Without a storable value the old drive is kept.
    if (!drive || *drive == m_pLmu->GetDrive(e)) continue;
    m_pLmu->SetDrive(e, *drive);
    m_bDataChanged = true;
  }
}
