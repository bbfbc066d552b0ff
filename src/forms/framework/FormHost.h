#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

class QScrollArea;

// Where the forms of the edit mode live: the main view's scrolling area. The
// view installs one at start-up; without one (printing off-screen, tests that
// need no view) forms are top-level widgets that are never shown.
class FormHost {
 public:
  virtual ~FormHost() = default;
  // The parent of every form.
  virtual QWidget* FormParent() = 0;
  // The scrollable extent: a form sets it to its own size when it is made.
  // An empty size asks for no scrolling: the forms' holder fills the view.
  virtual void SetScrollSizes(const QSize& size) = 0;
  // Back to the top left corner, before a form is replaced.
  virtual void ScrollToOrigin() = 0;
  // After a form is closed the view scales to this size (1 by 1: nothing to scroll).
  virtual void SetScaleToFitSize(const QSize& size) = 0;

  // The installed host, null when none.
  static FormHost* Get();
  // Installs a host (not owned); null removes it.
  static void Install(FormHost* host);
};

// The host over a Qt scroll area: forms sit at the origin of a canvas whose
// size is the scroll size.
class ScrollAreaFormHost : public FormHost {
 public:
  explicit ScrollAreaFormHost(QScrollArea* area);
  QWidget* FormParent() override { return canvas_; }
  void SetScrollSizes(const QSize& size) override;
  void ScrollToOrigin() override;
  void SetScaleToFitSize(const QSize& size) override;

 private:
  QPointer<QScrollArea> area_;
  QPointer<QWidget> canvas_;
};
