#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

class CVSpecialEditControl;

// A resizable, modeless, read-only window of long text: the current form's
// errors, the import report, the merge log or the issue history. Its
// placement is kept in the profile under its section's "WindowPos".
class CVTextForm : public QDialog {
  Q_OBJECT
 public:
  // The window's placement as it is kept: flags (2: restore to maximized),
  // show command (1 normal, 2 minimized, 3 maximized), the minimized and
  // maximized positions and the normal rectangle (right and bottom exclusive).
  struct Placement {
    unsigned flags = 0;
    unsigned showCmd = 1;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normal;  // left, top, width, height of the normal rectangle
    bool operator==(const Placement&) const = default;
  };
  static constexpr int kTemplateId = 260;

  explicit CVTextForm(QWidget* parent = nullptr);
  ~CVTextForm() override;
  // The window's initialisation: its kept placement and its text control.
  // The section is set before it.
  void Create();

  void SetSection(const QString& name) { m_strSection = name; }
  QString Section() const { return m_strSection; }
  void SetTitle(const QString& title) { setWindowTitle(title); }
  void SetText(const QString& text);
  QString Text() const;
  // Shows a minimized window normally; returns whether the window is shown.
  bool RestoreIfMinimized();
  // Applies the section's "WindowPos" when it holds ten numbers.
  void RestorePlacement();
  void SavePlacement() const;
  // Reads the window's placement; returns whether it is maximized.
  bool CapturePlacement();
  const Placement& CurrentPlacement() const { return m_wp; }
  bool IsShown() const { return m_bVisible; }
  CVSpecialEditControl* EditControl() const { return m_pEdit; }

  // "WindowPos" text of a placement and back; false when the text does not hold ten numbers.
  static QString PlacementText(const Placement& placement);
  static bool ParsePlacement(const QString& text, Placement* placement);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PlaceEdit(int cx, int cy);

  Placement m_wp;
  bool m_bVisible = false;
  QString m_strSection;
  CVSpecialEditControl* m_pEdit = nullptr;
  bool m_bInitialised = false;
};
