#pragma once

#include <QDialog>

class QLineEdit;

// "Archive Cut-off Date": one date field, empty at the start, and the four
// lines that explain it. OK with an empty field means the files are chosen by hand.
class ArchiveDateDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 206;

  explicit ArchiveDateDialog(QWidget* parent = nullptr);

  QString DateText() const;
  QLineEdit* DateField() const { return date_; }

 private:
  QLineEdit* date_ = nullptr;
};
