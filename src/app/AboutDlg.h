#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <cstdint>
#include <optional>

class QFrame;
class QLabel;

// The picture frame of the About box: it keeps what it shows, so the hidden
// picture can rise through it a row at a time and leave the frame as it was.
class PictureFrame : public QWidget {
  Q_OBJECT
 public:
  explicit PictureFrame(QWidget* parent);
  // Scrolls the content up by one row and puts a row of the source into the bottom row.
  void ScrollIn(const QImage& source, int sourceRow);
  QImage Content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage content_;
};

// Help > About: the program's version, its build date, the free memory and
// the free space of the current drive. Double-clicking the program icon
// scrolls a hidden picture through the picture frame.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  // Control ids of the box.
  enum : int {
    kTemplateId = 100,
    kIcon = 131,
    kPictureFrame = 132,
    kVersion = 134,
    kBuild = 136,
    kNotice = 137,
    kMemory = 138,
    kDiskSpace = 139,
  };
  static constexpr int kRowMs = 20;

  explicit CAboutDlg(QWidget* parent = nullptr);

  // The text of a static control.
  QString ControlText(int controlId) const;
  bool IsScrollRunning() const { return scrollRunning_; }
  PictureFrame* Frame() const { return frame_; }
  // Starts the scroll when none runs and the point (in box coordinates) lies on the icon.
  void OnLButtonDblClk(const QPoint& point);
  // One row of the scroll; false when it has ended.
  bool ScrollStep();

  // The texts, each from its inputs (the system's values when not given).
  static QString BuildText(const QDateTime& built);
  static QString MemoryText(std::uint64_t availableBytes);
  static QString DiskText(std::optional<std::uint64_t> freeBytes, QChar drive);
  static QString VersionText(int major, int minor);
  static QString NoticeText(const QDateTime& built);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void OnInitDialog();
  void StopScroll();

  QLabel* icon_ = nullptr;
  PictureFrame* frame_ = nullptr;
  QImage hiddenPicture_;
  QImage snapshot_;
  QTimer scrollTimer_;
  int scrollRow_ = 0;
  bool scrollRunning_ = false;
};
