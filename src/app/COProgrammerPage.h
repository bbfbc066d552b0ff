#pragma once

#include "app/COOptionsPage.h"

class CDToolOptions;
class QGroupBox;
class QPushButton;

// "PROM Programmer Setup": the programmer type, and for a serial programmer
// the command sent for each step with the answer that means OK; for the USB
// programmer ("Dataman Pro USB", type 3) its shared folder, PROM maker and
// PROM type instead. The options are written each time the page is left.
class COProgrammerPage : public COOptionsPage {
  Q_OBJECT
 public:
  enum : int {
    kTemplateId = 142,
    kSharedFolder = 1277,
    kProgrammerType = 2303,
    kManufacturer = 2866,
    kDeviceType = 2867,
  };
  static constexpr int kUsbProgrammer = 3;
  static constexpr int kRows = 14;

  explicit COProgrammerPage(QWidget* parent = nullptr);

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  bool OnKillActive() override;

  void LoadOptions();
  void ShowProgrammerControls();
  void FillUsbProgrammerLists();
  void OnBrowse();
  void OnLoadFromFile();

  // The command (column 0) and OK-response (column 1) field of a row.
  QLineEdit* Field(int row, int column) const { return fields_[row][column]; }
  QGroupBox* CommandGrid() const { return grid_; }
  QGroupBox* UsbGroup() const { return usb_; }
  QPushButton* LoadFromFileButton() const { return loadFromFile_; }

 private:
  CDToolOptions* options_;
  QString texts_[kRows][2];
  int type_ = 0;
  QString sharedFolder_;
  QString manufacturer_;
  QString deviceType_;
  QString manufacturerList_;
  QString deviceTypeList_;

  QComboBox* typeCombo_ = nullptr;
  QLineEdit* fields_[kRows][2] = {};
  QGroupBox* grid_ = nullptr;
  QPushButton* loadFromFile_ = nullptr;
  QGroupBox* usb_ = nullptr;
  QLineEdit* sharedField_ = nullptr;
  QComboBox* manufacturerCombo_ = nullptr;
  QComboBox* deviceTypeCombo_ = nullptr;
};
