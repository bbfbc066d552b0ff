/*
 * Fills the About box with its version, build, memory and disk texts and runs a row-by-row
 * animation in its picture frame. The constructor creates the labels under their control ids, and
 * OnInitDialog then finds them by those ids, so it has to run last. A double-click on the icon
 * saves the frame's content and starts a timer. Each tick passes one row to
 * PictureFrame::ScrollIn, first from the hidden picture and then from the saved content. Hiding
 * the box stops the timer.
 */
#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "app/AppVersion.h"
#include "app/Pictures.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

enum : int {
  kBuiltOn = 42057,
  kBuildDateFormat = 42164,
  kMemoryFree = 40176,
  kDiskUnavailable = 40178,
  kDiskFree = 40179,
  kNoticeLine = 91002,
};

// The available physical memory, from the kernel's account; 0 when unknown.
std::uint64_t AvailableMemoryBytes() {
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  if (!meminfo.open(QIODevice::ReadOnly)) return 0;
  // Files under /proc report a size of zero, so the text is read in one go; a loop that tests
  // atEnd() would stop at once.
  for (const QByteArray& line : meminfo.readAll().split('\n')) {
    if (!line.startsWith("MemAvailable:")) continue;
    // Collapsing the padding leaves label, number and unit as single fields: "MemAvailable:   2048
    // kB" gives 2048 * 1024 = 2097152 bytes.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 2) return fields[1].toULongLong() * 1024;
  }
  return 0;
}

// The run-time library's date formats that the string table names: "%#c" the
// long date and time of the current locale, "%c" the short one.
QString FormatDate(const QDateTime& when, const QString& format) {
  if (format == QLatin1String("%c")) return QLocale().toString(when, QLocale::ShortFormat);
  return QLocale().toString(when, QLocale::LongFormat);
}

// The figures can pass what an int holds (a drive of more than 2 TiB free):
// the first "%d" of the text takes the whole 64-bit value.
QString WideNumberFormat(int stringId) {
  QString format = LoadText(stringId);
  // Only the first "%d" is widened, so later placeholders keep their form, and a text without one
  // comes back unchanged. 3 TiB free is 3221225472 KiB, above the int limit of 2147483647.
  const int at = format.indexOf(QLatin1String("%d"));
  if (at >= 0) format.replace(at, 2, QStringLiteral("%lld"));
  return format;
}

QLabel* StaticText(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  ControlId::Set(label, id);
  // Plain text keeps a '<' in a loaded string from being taken as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The frame shows nothing of its own: the box's background, until the hidden
// picture rises through it.
PictureFrame::PictureFrame(QWidget* parent) : QWidget(parent) {
  // The size comes first because the image below is created from size().
  setFixedSize(216, 128);
  content_ = QImage(size(), QImage::Format_RGB32);
  content_.fill(palette().color(QPalette::Window));
}

void PictureFrame::resizeEvent(QResizeEvent*) {
  QImage resized(size(), QImage::Format_RGB32);
  resized.fill(palette().color(QPalette::Window));
  // The temporary painter is destroyed at the end of this statement, so the drawing is finished
  // before the image is assigned.
  QPainter(&resized).drawImage(0, 0, content_);
  content_ = resized;
}

// Builds the shifted picture in a second image, so no row is overwritten before it has been moved.
// A sourceRow outside the source leaves the bottom row in the background colour, which lets a
// source shorter than the frame, or an empty one, scroll through as well.
void PictureFrame::ScrollIn(const QImage& source, int sourceRow) {
  const int w = content_.width();
  const int h = content_.height();
  if (h == 0) return;
  QImage next(content_.size(), content_.format());
  next.fill(palette().color(QPalette::Window));
  QPainter painter(&next);
  painter.drawImage(QPoint(0, 0), content_, QRect(0, 1, w, h - 1));
  if (sourceRow >= 0 && sourceRow < source.height())
    painter.drawImage(QPoint(0, h - 1), source, QRect(0, sourceRow, w, 1));
  painter.end();
  content_ = next;
  update();
}

void PictureFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, content_);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Jyx"));
  ControlId::SetTemplate(this, kTemplateId);
  auto* grid = new QGridLayout(this);
  icon_ = new QLabel(this);
  ControlId::Set(icon_, kIcon);
  icon_->setPixmap(Pictures::ProgramIcon(32));
  icon_->setFixedSize(32, 32);
  frame_ = new PictureFrame(this);
  ControlId::Set(frame_, kPictureFrame);
  auto* texts = new QVBoxLayout;
  for (const int id : {kVersion, kBuild, kMemory, kDiskSpace, kNotice})
    texts->addWidget(StaticText(this, id));
  // The template's own version text, kept when the program carries no version.
  ControlId::Find<QLabel>(this, kVersion)->setText(QStringLiteral("Jyx Vorn"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  ControlId::Set(buttons->button(QDialogButtonBox::Ok), 1);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(icon_, 0, 0, Qt::AlignTop);
  grid->addLayout(texts, 0, 1);
  grid->addWidget(frame_, 1, 0, 1, 2, Qt::AlignCenter);
  grid->addWidget(buttons, 2, 0, 1, 2);
  scrollTimer_.setInterval(kRowMs);
  connect(&scrollTimer_, &QTimer::timeout, this, [this] { ScrollStep(); });
  OnInitDialog();
}

QString CAboutDlg::BuildText(const QDateTime& built) {
  return LoadText(kBuiltOn) + QLatin1Char(' ') + FormatDate(built, LoadText(kBuildDateFormat));
}

QString CAboutDlg::MemoryText(std::uint64_t availableBytes) {
  return FormatText(WideNumberFormat(kMemoryFree), {static_cast<long long>(availableBytes / 1024)});
}

// No value and zero differ: an empty optional gives the "unavailable" text, while 0 is formatted
// as a figure. Bytes are cut down to whole KiB, so 1535 shows as 1.
QString CAboutDlg::DiskText(std::optional<std::uint64_t> freeBytes, QChar drive) {
  if (!freeBytes) return LoadText(kDiskUnavailable);
  return FormatText(WideNumberFormat(kDiskFree), {static_cast<long long>(*freeBytes / 1024), drive});
}

QString CAboutDlg::VersionText(int major, int minor) {
  return FormatText(QStringLiteral("Jyx Vorn %d.%d"), {major, minor});
}

QString CAboutDlg::NoticeText(const QDateTime& built) {
  return FormatText(LoadText(kNoticeLine), {built.isValid() ? built.date().year() : -1});
}

void CAboutDlg::OnInitDialog() {
  const QDateTime built = AppVersion::BuildDateTime();
  // The result of Find is used without a null test, so each id passed here must belong to a label
  // made in the constructor.
  auto set = [this](int id, const QString& text) { ControlId::Find<QLabel>(this, id)->setText(text); };
  set(kBuild, BuildText(built));
  set(kMemory, MemoryText(AvailableMemoryBytes()));
  const QStorageInfo storage(QDir::currentPath());
  std::optional<std::uint64_t> freeBytes;
  // An invalid storage reports -1 bytes, which the unsigned cast would turn into a huge figure;
  // freeBytes stays empty instead.
  if (storage.isValid() && storage.isReady())
    freeBytes = static_cast<std::uint64_t>(storage.bytesAvailable());
  // The first character stands for the drive: 'C' for "C:/", '/' for a Unix mount point.
  const QString root = storage.rootPath();
  set(kDiskSpace, DiskText(freeBytes, root.isEmpty() ? QChar('/') : root.at(0)));
  set(kVersion, VersionText(AppVersion::kMajor, AppVersion::kMinor));
  set(kNotice, NoticeText(built));
  hiddenPicture_ = Pictures::HiddenPicture().toImage();
}

QString CAboutDlg::ControlText(int controlId) const {
  const QLabel* label = ControlId::Find<QLabel>(const_cast<CAboutDlg*>(this), controlId);
  return label ? label->text() : QString();
}

void CAboutDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  OnLButtonDblClk(event->position().toPoint());
  QDialog::mouseDoubleClickEvent(event);
}

void CAboutDlg::OnLButtonDblClk(const QPoint& point) {
  // The icon's geometry is in box coordinates, as the point is. A double-click during a run is
  // ignored; otherwise the snapshot would capture a half-scrolled frame and the run would end on
  // that.
  if (scrollRunning_ || !icon_->geometry().contains(point)) return;
  scrollRunning_ = true;
  scrollRow_ = 0;
  snapshot_ = frame_->Content();
  scrollTimer_.start();
}

// Runs for twice the frame's height. With 128 rows, steps 0 to 127 bring in picture rows 0 to 127
// and steps 128 to 255 bring in snapshot rows 0 to 127, so the old content is back in place when
// the count reaches 256.
bool CAboutDlg::ScrollStep() {
  if (!scrollRunning_) return false;
  if (!isVisible()) {
    StopScroll();
    return false;
  }
  const int h = frame_->Content().height();
  // The top rows of the picture rise through the frame, followed by what the frame showed before.
  if (scrollRow_ < h)
    frame_->ScrollIn(hiddenPicture_, scrollRow_);
  else
    frame_->ScrollIn(snapshot_, scrollRow_ - h);
  if (++scrollRow_ >= 2 * h) StopScroll();
  return scrollRunning_;
}

void CAboutDlg::StopScroll() {
  scrollTimer_.stop();
  scrollRunning_ = false;
}

void CAboutDlg::hideEvent(QHideEvent* event) {
  StopScroll();
  QDialog::hideEvent(event);
}
