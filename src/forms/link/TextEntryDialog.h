#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "Level 2 Handset Command:": one text field, starting empty, with OK and
// Cancel. The controller link asks through it for the level-2 access command
// before it writes items to a controller.
class CTextEntryDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 224;
  enum ControlId { kOkId = 1, kCancelId = 2, kTextId = 243 };

  explicit CTextEntryDialog(QWidget* parent = nullptr);
  ~CTextEntryDialog() override;

  QString Text() const;
  void SetText(const QString& text);

  // Makes this dialog, above the main window, the link's text entry.
  static void Register(QWidget* mainWindow);

 private:
  QLineEdit* text_ = nullptr;
};
