/*
 * Builds and runs a form with one row per lamp sensor, holding a last red wattage and a
 * last-red-only tick, plus one switch for pedestrian phases. LoadFrmData enables rows from the
 * number of lamp switch cards and fills them from CDLmu; the controls then hold the working values
 * until SaveFrmData checks the wattage texts and hands over to WriteData, which stores only what
 * differs. Wattages are text on screen and one byte in the data: a code for Auto, a code for None,
 * or a count of half watts. WriteData relies on the pointer taken at load and on texts that
 * SaveFrmData has already accepted.
 */
#include "forms/io/LastRedMonitoring.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>

#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kAutoText = 42093;  // "Auto"
constexpr int kNoneText = 42094;  // "None"
// "Sensor(s)%s has/have not been given a valid wattage value; valid values
// include Auto, None and decimal values in the range 0.5 to 120.0 at a resolution of 0.5."
constexpr int kInvalidWattage = 42044;
// "Last Red Monitoring should only be configured on Pedestrian Lamp Sequence
// types which exclude the Wait Indicator."
constexpr int kPedestrianWarning = 42270;

using T = CVLastRedMonitoring;
using Ids = std::array<int, T::kSensors>;

// Each lamp switch card carries 8 on-board and 4 external sensors.
constexpr int kOnBoardPerCard = 8;
constexpr int kExternalPerCard = 4;

// Sensors 1 to 48 in runs of (first sensor, first id, count).
struct Run {
  // The sensor number counts from 1, while the arrays built from it count from 0.
  int sensor, id, count;
};
// Expands the runs into one id per sensor, indexed from 0. The run {19, 2928, 16} fills indexes 18
// to 33, so sensor 20 gets id 2929. A sensor that no run covers keeps id 0, and a run must end
// within kSensors because the index is not checked.
Ids IdsOf(std::initializer_list<Run> runs) {
  Ids ids{};
  for (const Run& run : runs)
    for (int n = 0; n < run.count; ++n) ids[static_cast<std::size_t>(run.sensor - 1 + n)] = run.id + n;
  return ids;
}

// ---------------------------------------------------------------- template
// 259, in dialog units (the hidden rows of sensors 49 to 96 are not built)

constexpr int kRowsPerColumn = 16;
// Rows are placed by arithmetic in dialog units: the sixteenth starts at 72 + 15 * 13 = 267 and
// its 12-unit box ends at 279, inside the group frames that end at 302.
constexpr int kFirstRowTop = 72;
constexpr int kRowHeight = 13;

// The context given here has to match the one in the QT_TRANSLATE_NOOP marks, otherwise the lookup
// misses and the English text is shown.
QString Translated(const char* text) { return QCoreApplication::translate("CVLastRedMonitoring", text); }

void Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h) {
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(Qt::AlignCenter);
}

// Column c (0 to 2) of 16 rows: number, wattage box, last-red-only box.
void BuildColumn(CVBaseFrm& form, int c, int left) {
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLastRedMonitoring", "Last Red\nWatts")), left + 16, 52, 52, 18);
  Label(form, Translated(QT_TRANSLATE_NOOP("CVLastRedMonitoring", "Last Red\nOnly")), left + 69, 52, 36, 18);
  for (int row = 0; row < kRowsPerColumn; ++row) {
    // Sensors run down a column before moving to the next one: column 2, row 0 gives k = 32, shown
    // as sensor 33 with combo id 2944. The number and the tick box sit one unit lower than the
    // combo because they are 10 units high against its 12.
    const int k = c * kRowsPerColumn + row;
    const int top = kFirstRowTop + row * kRowHeight;
    auto* number = AddLabel(form, 0, QString::number(k + 1), FromDialogUnits(left, top + 1, 12, 10));
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddCombo<CVWattsCombo>(form, T::ComboIds()[static_cast<std::size_t>(k)],
                           FromDialogUnits(left + 16, top, 52, 12));
    AddCheck(form, T::CheckIds()[static_cast<std::size_t>(k)], QString(),
             FromDialogUnits(left + 82, top + 1, 10, 10));
  }
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVLastRedMonitoring", "Last Red Monitoring")),
           FromDialogUnits(7, 4, 362, 306));
  AddCheck(form, T::kEnablePedestrianId,
           Translated(QT_TRANSLATE_NOOP("CVLastRedMonitoring", "Enable Last Red Monitoring on Pedestrian")),
           FromDialogUnits(16, 18, 200, 10));
  AddGroup(form, 3071, Translated(QT_TRANSLATE_NOOP("CVLastRedMonitoring", "OnBoard Sensors")),
           FromDialogUnits(14, 38, 226, 264));
  AddGroup(form, 3072, Translated(QT_TRANSLATE_NOOP("CVLastRedMonitoring", "External Sensors")),
           FromDialogUnits(248, 38, 114, 264));
  // The first two columns fall inside the on-board frame and the third inside the external one, so
  // the position of a row follows its sensor number.
  BuildColumn(form, 0, 20);
  BuildColumn(form, 1, 130);
  BuildColumn(form, 2, 254);
  form.resize(FromDialogUnits(0, 0, 376, 316).size());
}

}  // namespace

const Ids& CVLastRedMonitoring::ComboIds() {
  static const Ids ids = IdsOf({{1, 2880, 16}, {17, 2912, 16}, {33, 2944, 16}});
  return ids;
}

// The tick box ids break at other sensors than the combo ids do, so neither id can be worked out
// from the other by a fixed offset.
const Ids& CVLastRedMonitoring::CheckIds() {
  static const Ids ids = IdsOf({{1, 2878, 2}, {3, 2896, 16}, {19, 2928, 16}, {35, 2960, 14}});
  return ids;
}

// Turns a wattage text into half watts, or nothing if it is not valid. "60.5" gives 60 * 2 + 1 =
// 121 and "007.50" gives 15; "7" fails for want of a point, and "0.0" fails because at least one
// half watt is needed.
std::optional<std::uint8_t> CVLastRedMonitoring::HalfWatts(const QString& text) {
  // Digits, a point, digits; the fraction .0 or .5 (trailing zeros allowed).
  static const QRegularExpression pattern(QStringLiteral("^([0-9]+)\\.(0+|50*)$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  QString whole = match.captured(1);
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  // Leading zeros are gone by now, so more than three digits means a number far too large;
  // stopping here also keeps toInt and the doubling from overflowing.
  if (whole.size() > 3) return std::nullopt;
  const int halves = whole.toInt() * 2 + (match.captured(2).startsWith(QLatin1Char('5')) ? 1 : 0);
  if (halves < 1 || halves > kHighestHalfWatts) return std::nullopt;
  return static_cast<std::uint8_t>(halves);
}

CVLastRedMonitoring::CVLastRedMonitoring()
    : CVBaseFrm(kTemplateId, BuildTemplate), m_strAuto(LoadText(kAutoText)), m_strNone(LoadText(kNoneText)) {
  for (int k = 0; k < kSensors; ++k)
    if (auto* combo = qobject_cast<CVWattsCombo*>(Combo(k)))
      combo->m_onDropDown = [this, k] {
        RunCommand("CVLastRedMonitoring::OnDropDownWatts", [this, k] { OnDropDownWatts(k); });
      };
  // Qt emits clicked for a user's action but not for setChecked, so ticking the box in LoadFrmData
  // neither resets the pedestrian rows nor brings up the warning.
  if (auto* box = qobject_cast<QCheckBox*>(Control(kEnablePedestrianId)))
    ConnectSlot(box, &QCheckBox::clicked, "CVLastRedMonitoring::OnEnablePedestrian",
                [this] { OnEnablePedestrian(); });
}

CVLastRedMonitoring::~CVLastRedMonitoring() = default;

// Returns null for an index out of range or a control that is not a combo box, so callers test the
// result.
QComboBox* CVLastRedMonitoring::Combo(int k) const {
  if (k < 0 || k >= kSensors) return nullptr;
  return qobject_cast<QComboBox*>(Control(ComboIds()[static_cast<std::size_t>(k)]));
}

namespace {
// Unlike Combo, this does not check k, which must lie between 0 and kSensors - 1.
QCheckBox* CheckBox(const CVBaseFrm& form, int k) {
  return qobject_cast<QCheckBox*>(form.Control(T::CheckIds()[static_cast<std::size_t>(k)]));
}
}  // namespace

void CVLastRedMonitoring::SetComboText(int k, const QString& text) {
  QComboBox* combo = Combo(k);
  if (!combo) return;
  // Clearing the index also clears the edit text, so it has to come before setEditText. With no
  // index left, SaveFrmData judges the row by its text alone.
  combo->setCurrentIndex(-1);
  combo->setEditText(text);
}

// Fills the list the first time it is opened, with Auto, None and then steps of half a watt (n = 3
// gives "1.5"). Later openings find entries and return at once.
void CVLastRedMonitoring::OnDropDownWatts(int k) {
  QComboBox* combo = Combo(k);
  if (!combo || combo->count() > 0) return;
  // Read before filling, because Qt selects the first entry added to an empty combo box and would
  // replace the typed text with Auto.
  const QString text = combo->currentText();
  {
    const QSignalBlocker blocker(combo);
    combo->addItem(m_strAuto);
    combo->addItem(m_strNone);
    for (int n = 1; n <= kHighestHalfWatts; ++n) combo->addItem(QString::asprintf("%.1f", n * 0.5));
  }
  // The list leaves the typed text as it was.
  SetComboText(k, text);
}

void CVLastRedMonitoring::LoadFrmData() {
  // The screen reads the data object but does not create it: without it the
  // enabled rows show the defaults, and only an edit makes it (WriteData).
  m_pLmu = CDLmu::GetPointer();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const int cards = io ? io->m_aspectDrives.GetNumLampSwitchCards() : 0;
  for (int k = 0; k < kSensors; ++k) {
    // On-board and external sensors are counted separately: two cards enable the first 16 on-board
    // rows and the first 8 external ones. Without the inputs and outputs data the card count is 0
    // and every row is disabled.
    const bool enabled =
        k < kOnBoardSensors ? k < kOnBoardPerCard * cards : k < kOnBoardSensors + kExternalPerCard * cards;
    const int comboId = ComboIds()[static_cast<std::size_t>(k)];
    const int checkId = CheckIds()[static_cast<std::size_t>(k)];
    if (enabled) {
      EnableItem(comboId);
      EnableItem(checkId);
    } else {
      DisableItem(comboId);
      DisableItem(checkId);
    }
  }
  for (int k = 0; k < kSensors; ++k) {
    QComboBox* combo = Combo(k);
    if (!combo) continue;
    // Depends on the loop above having set the enabled state for this load; a disabled row shows
    // None whatever is stored for it.
    if (!combo->isEnabled()) {
      SetComboText(k, m_strNone);
      continue;
    }
    const std::uint8_t watts = m_pLmu ? m_pLmu->GetLastRedWatts(k) : kAuto;
    SetComboText(k, watts == kAuto   ? m_strAuto
                    : watts == kNone ? m_strNone
                                     : QString::asprintf("%.1f", watts * 0.5));
    if (QCheckBox* only = CheckBox(*this, k)) only->setChecked(m_pLmu && m_pLmu->GetLastRedLFDisable(k) != 0);
  }
  const bool pedestrian = m_pLmu && m_pLmu->GetLastRedEnablePed() != 0;
  if (auto* box = qobject_cast<QCheckBox*>(Control(kEnablePedestrianId))) box->setChecked(pedestrian);
  // Runs last so that it overrides the values just loaded. The opposite call is not made when the
  // switch is on, since it would replace the stored pedestrian wattages with Auto.
  if (!pedestrian) EnablePedestrianRows(false);
}

void CVLastRedMonitoring::EnablePedestrianRows(bool on) {
  const int phases = CDPhases::NumRealPhases();
  // Phase i is paired with sensor row i, so phases beyond the last sensor have no row here. Rows
  // whose phase has no lamp sequence, or one that is not pedestrian, are left untouched.
  for (int i = 0; i < phases && i < kSensors; ++i) {
    const CDPhase* phase = CDPhases::GetPhase(i);
    if (!phase) continue;
    const CDLampSequence* sequence = CDLampSequence::GetSequence(phase->GetTypeNo());
    if (!sequence || !(sequence->IsPedestrian() || sequence->IsPelPedestrian())) continue;
    const int comboId = ComboIds()[static_cast<std::size_t>(i)];
    const int checkId = CheckIds()[static_cast<std::size_t>(i)];
    if (on) {
      EnableItem(comboId);
      EnableItem(checkId);
    } else {
      DisableItem(comboId);
      DisableItem(checkId);
    }
    // Either direction overwrites the wattage in the row, so switching off and on again ends with
    // Auto and not with the earlier value.
    SetComboText(i, on ? m_strAuto : m_strNone);
  }
}

void CVLastRedMonitoring::OnEnablePedestrian() {
  auto* box = qobject_cast<QCheckBox*>(Control(kEnablePedestrianId));
  if (!box) return;
  const bool on = box->isChecked();
  EnablePedestrianRows(on);
  if (on) ShowUserMessage(kPedestrianWarning, {}, MessageButtons::Ok, MessageIcon::Warning);
}

// Checks every row before writing, so one message names all failing sensors and nothing is stored
// if validation fails. An index alone does not prove a list choice, as the text can be edited
// afterwards; hence the comparison with the entry's text. Auto and None are accepted in any letter
// case and rewritten in their standard form, which WriteData compares exactly.
bool CVLastRedMonitoring::SaveFrmData() {
  StartValidation();
  QString failing;
  for (int k = 0; k < kSensors; ++k) {
    QComboBox* combo = Combo(k);
    if (!combo) continue;
    // An entry chosen from the list passes as it stands.
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText())
      continue;
    const QString text = combo->currentText().trimmed();
    if (text.compare(m_strAuto, Qt::CaseInsensitive) == 0) {
      SetComboText(k, m_strAuto);
      continue;
    }
    if (text.compare(m_strNone, Qt::CaseInsensitive) == 0) {
      SetComboText(k, m_strNone);
      continue;
    }
    if (HalfWatts(text)) continue;
    // Each number brings its own leading space because the message has none before its
    // placeholder: sensors 3 and 17 give " 3, 17,".
    failing += QStringLiteral(" %1,").arg(k + 1);
  }
  if (!failing.isEmpty()) AddErrorLine(FormatText(LoadText(kInvalidWattage), {failing}));
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

void CVLastRedMonitoring::WriteData() {
  std::array<std::uint8_t, kSensors> watts{};
  std::array<std::uint8_t, kSensors> ticks{};
  bool edited = false;  // something differs from the lamp monitoring data's defaults
  for (int k = 0; k < kSensors; ++k) {
    const auto at = static_cast<std::size_t>(k);
    // A disabled row keeps this default although it shows None, so rows without a card do not
    // count as an edit by their wattage.
    watts[at] = kAuto;
    if (const QComboBox* combo = Combo(k); combo && combo->isEnabled()) {
      const QString text = combo->currentText().trimmed();
      if (text == m_strNone)
        watts[at] = kNone;
      else if (text != m_strAuto)
        watts[at] = HalfWatts(text).value_or(kAuto);
    }
    const QCheckBox* only = CheckBox(*this, k);
    ticks[at] = only && only->isChecked() ? 1 : 0;
    edited = edited || watts[at] != kAuto || ticks[at] != 0;
  }
  const auto* box = qobject_cast<QCheckBox*>(Control(kEnablePedestrianId));
  const std::uint8_t pedestrian = box && box->isChecked() ? 1 : 0;
  edited = edited || pedestrian != 0;
  if (!m_pLmu) {
    // A configuration without lamp monitoring data stays without it after an
    // untouched visit; an edit makes the data with the defaults the "LMU -
    // General" screen shows, so that the edit is not lost whichever
    // lamp monitoring screen came first.
    if (!edited) return;
    m_pLmu = CDLmu::GetInstance();
    if (!m_pLmu) return;
  }
  for (int k = 0; k < kSensors; ++k) {
    const auto at = static_cast<std::size_t>(k);
    // Comparing first means m_bDataChanged is set only by a real difference; saving an unchanged
    // screen leaves it as it was.
    if (watts[at] != m_pLmu->GetLastRedWatts(k)) {
      m_pLmu->SetLastRedWatts(k, watts[at]);
      m_bDataChanged = true;
    }
    if (ticks[at] != m_pLmu->GetLastRedLFDisable(k)) {
      m_pLmu->SetLastRedLFDisable(k, ticks[at]);
      m_bDataChanged = true;
    }
  }
  if (pedestrian != m_pLmu->GetLastRedEnablePed()) {
    m_pLmu->SetLastRedEnablePed(pedestrian);
    m_bDataChanged = true;
  }
}
