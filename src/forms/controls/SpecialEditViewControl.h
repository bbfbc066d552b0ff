#pragma once

#include <QPointer>
#include <QTextEdit>
#include <functional>

#include "forms/dialogs/FindReplaceDialog.h"

class QAction;
class QMenu;

// What the text editor reports to the form that owns it.
class CVSpecialEditOwner {
 public:
  virtual void OnEditClick(unsigned flags, int x, int y) = 0;
  virtual void OnEditKeyDown(unsigned key, unsigned repeatCount, unsigned flags) = 0;
  virtual void OnEditUpdate() = 0;
  virtual void OnEditSetFocus() = 0;

 protected:
  ~CVSpecialEditOwner() = default;
};

// The text editor of the paged text screens (special instructions and
// special conditioning): plain text in a fixed-pitch font, tab stops every
// 480 twips and a wrapping width fixed in twips, so a line wraps at the same
// place whatever the window's width. Clicks, keys, focus and text changes are
// reported to the owning form; a double click hands the line to the current
// form; it has a Cut/Copy/Paste menu and the find and replace dialogs.
class CVSpecialEditViewControl : public QTextEdit {
  Q_OBJECT
 public:
  static constexpr int kTwipsPerInch = 1440;
  static constexpr int kTabStopTwips = 480;
  static constexpr int kTabStopCount = 32;
  // 13400 twips on the special conditioning screen (screen 4), 16000 elsewhere.
  static constexpr int kWrapWidthTwips = 16000;
  static constexpr int kConditioningWrapWidthTwips = 13400;
  static constexpr int kConditioningScreen = 4;
  // Character format given at construction: 160 twips.
  static constexpr double kInitialPointSize = 8.0;
  // The longest text a double click passes on.
  static constexpr int kMaxLocationLength = 256;
  // The context menu's position from the client area's corner when opened from the keyboard.
  static constexpr int kKeyboardMenuOffset = 5;

  CVSpecialEditViewControl(QWidget* parent, CVSpecialEditOwner* owner);
  ~CVSpecialEditViewControl() override;

  // Opens the modeless find dialog (findOnly) or find-and-replace dialog.
  void DoFindReplace(bool findOnly);
  // The owner stops hearing from the control (its form is going).
  void DetachOwner() { m_pOwner = nullptr; }
  CVFindReplaceDialog* FindDialog() const { return m_findDialog; }

  // The most characters typing or pasting may leave in the control; 0 means
  // no limit. Text put in by the program is never cut.
  void SetLimitText(int limit) { m_limit = limit; }
  int GetLimitText() const { return m_limit; }
  // Characters in the control, a line break counting one.
  int TextLength() const;
  // Replaces the whole text (line breaks of any form); the caret goes to the start.
  void SetText(const QString& text);
  // The text with carriage return and line feed between lines.
  QString Text() const;
  // The caret's line, counted from 1.
  int CaretLine() const;

  int WrapWidthTwips() const { return m_wrapWidthTwips; }
  static int TwipsToPixels(int twips, int dotsPerInch) { return twips * dotsPerInch / kTwipsPerInch; }

  // Shows the Cut/Copy/Paste menu at a global point.
  void ShowContextMenu(const QPoint& globalPoint);
  // Runs a popup menu at a global point (tests replace it); the default runs the menu.
  using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPoint)>;
  static void SetPopupRunner(PopupRunner runner);

  // Removes what an insertion added past the limit (the characters just
  // before the caret) and says so; `lengthBefore` is the length before it.
  void CutInsertionToLimit(int lengthBefore);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void ApplyFormats();
  bool WouldPassLimit(const QKeyEvent& event) const;
  void OnTextChanged();

  CVSpecialEditOwner* m_pOwner = nullptr;
  int m_wrapWidthTwips = kWrapWidthTwips;
  int m_limit = 0;
  bool m_settingText = false;
  QPointer<CVFindReplaceDialog> m_findDialog;
};
