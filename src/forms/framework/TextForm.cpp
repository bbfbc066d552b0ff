/*
 * Runs a modeless window around one text control and keeps the window's size, position and state
 * in QSettings. Create must follow SetSection, because it reads the placement under the section's
 * key and makes the control; before it SetText does nothing. Resize and move events copy the
 * window's state into m_wp, and hiding or destroying an initialised window writes m_wp out.
 * Closing only hides, so the text lives until the owner destroys the object.
 */
#include "forms/framework/TextForm.h"

#include <QCloseEvent>
#include <QSettings>
#include <QStringList>

#include "forms/controls/SpecialEditControl.h"
#include "forms/framework/ControlId.h"

namespace {
constexpr int kMargin = 7;
const char kPlacementValue[] = "WindowPos";
// Template 260 is 398 by 238 dialog units.
constexpr int kDefaultWidth = 600;
constexpr int kDefaultHeight = 390;

QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }
}  // namespace

CVTextForm::CVTextForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Set upon creation"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setSizeGripEnabled(true);
  ControlId::SetTemplate(this, kTemplateId);
  resize(kDefaultWidth, kDefaultHeight);
}

CVTextForm::~CVTextForm() {
  // A window that was never initialised has read no placement, so saving it would put the defaults
  // over the stored one.
  if (m_bInitialised) SavePlacement();
  delete m_pEdit;
  m_pEdit = nullptr;
}

void CVTextForm::Create() {
  // A second call must not make a second control or read the stored placement over the present
  // one.
  if (m_bInitialised) return;
  m_bInitialised = true;
  // The placement comes before the control, so that PlaceEdit lays the control out to the restored
  // size.
  RestorePlacement();
  m_pEdit = new CVSpecialEditControl(this);
  PlaceEdit(width(), height());
}

void CVTextForm::SetText(const QString& text) {
  if (!m_pEdit) return;
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  m_pEdit->setPlainText(shown);
}

QString CVTextForm::Text() const { return m_pEdit ? m_pEdit->toPlainText() : QString(); }

bool CVTextForm::RestoreIfMinimized() {
  if (m_bVisible && m_wp.showCmd == 2) showNormal();
  return m_bVisible;
}

// ---------------------------------------------------------------- placement

QString CVTextForm::PlacementText(const Placement& p) {
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
      .arg(p.flags)
      .arg(p.showCmd)
      .arg(p.minPosition.x())
      .arg(p.minPosition.y())
      .arg(p.maxPosition.x())
      .arg(p.maxPosition.y())
      .arg(p.normal.left())
      .arg(p.normal.top())
      .arg(p.normal.left() + p.normal.width())
      .arg(p.normal.top() + p.normal.height());
}

bool CVTextForm::ParsePlacement(const QString& text, Placement* placement) {
  const QStringList fields = text.split(QLatin1Char(','));
  // A missing value reads as an empty text, which splits into one field and is refused here.
  if (fields.size() != 10) return false;
  long long numbers[10];
  for (int i = 0; i < 10; ++i) {
    bool ok = false;
    numbers[i] = fields[i].trimmed().toLongLong(&ok);
    // The first two fields are unsigned 32-bit numbers and the rest signed, so -1 is refused as a
    // flag but kept as a position.
    const bool isUnsigned = i < 2;
    if (!ok || numbers[i] > (isUnsigned ? 0xFFFFFFFFLL : INT_MAX) || numbers[i] < (isUnsigned ? 0 : INT_MIN))
      return false;
  }
  placement->flags = static_cast<unsigned>(numbers[0]);
  placement->showCmd = static_cast<unsigned>(numbers[1]);
  placement->minPosition = QPoint(int(numbers[2]), int(numbers[3]));
  placement->maxPosition = QPoint(int(numbers[4]), int(numbers[5]));
  // Right and bottom are exclusive: 100,100,700,490 gives 600 by 390. The subtraction runs in 64
  // bits, as two valid ints can differ by more than an int holds.
  const long long width = numbers[8] - numbers[6];
  const long long height = numbers[9] - numbers[7];
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return false;
  placement->normal = QRect(int(numbers[6]), int(numbers[7]), int(width), int(height));
  return true;
}

void CVTextForm::RestorePlacement() {
  QSettings profile = Profile();
  const QString text = profile.value(m_strSection + QLatin1Char('/') + kPlacementValue).toString();
  Placement placement;
  if (!ParsePlacement(text, &placement)) return;  // the template's default position stays
  m_wp = placement;
  setGeometry(placement.normal);
  if (placement.showCmd == 3)
    setWindowState(Qt::WindowMaximized);
  else if (placement.showCmd == 2)
    setWindowState(Qt::WindowMinimized);
  m_wp = placement;  // the geometry change above must not rewrite what was read
}

void CVTextForm::SavePlacement() const {
  if (m_strSection.isEmpty()) return;
  QSettings profile = Profile();
  profile.setValue(m_strSection + QLatin1Char('/') + kPlacementValue, PlacementText(m_wp));
}

bool CVTextForm::CapturePlacement() {
  const bool maximized = isMaximized();
  // For a maximized window this is the size it returns to, so the screen-filling size is not kept
  // as the normal one.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  if (normal.width() <= 0 || normal.height() <= 0) return false;
  m_wp.normal = normal;
  m_wp.flags = maximized ? 2 : 0;
  m_wp.showCmd = isMinimized() ? 2 : (maximized ? 3 : 1);
  return maximized;
}

// ---------------------------------------------------------------- window events

void CVTextForm::PlaceEdit(int cx, int cy) {
  if (!m_pEdit) return;
  // A window of 600 by 390 gives a control of 586 by 376; one narrower than both margins gives
  // zero, not a negative size.
  m_pEdit->setGeometry(kMargin, kMargin, std::max(0, cx - 2 * kMargin), std::max(0, cy - 2 * kMargin));
  m_pEdit->raise();
  m_pEdit->show();
}

void CVTextForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceEdit(width(), height());
  CapturePlacement();
}

void CVTextForm::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  CapturePlacement();
}

void CVTextForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_bVisible = true;
}

void CVTextForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  m_bVisible = false;
  if (m_bInitialised) SavePlacement();
}

void CVTextForm::closeEvent(QCloseEvent* event) {
  // The close box only hides the window. Its owner keeps it for the whole
  // edit and may show it again at any moment (a refused move between screens
  // must be explained), so the close is refused: the window, its text and its
  // native window stay for the next show.
  event->ignore();
  hide();
  m_bVisible = false;
}
