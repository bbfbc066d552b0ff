#pragma once

#include <cstdint>

#include "app/COOptionsPage.h"

class CDToolOptions;
class QLabel;
class QPushButton;

// "Directories": the working, data and archive folders. Hidden behind the
// gesture: the debug-flags word, Stealth, Test Time Enable and the control
// mode, which become the running values when the page goes, whether the sheet
// was closed with OK or Cancel; and the text editor and emulator folder buttons.
class CODirectoriesPage : public COOptionsPage {
  Q_OBJECT
 public:
  enum : int {
    kTemplateId = 105,
    kWorkingFolder = 1022,
    kArchiveFolder = 1023,
    kDataFolder = 1277,
    kEmulatorFolder = 1278,
    kDebugFlags = 2284,
    kStealth = 2285,
    kTestTimeEnable = 2286,
    kControlMode = 2287,
    kSetEditor = 2396,
    kInstallPath = 2433,
    kEmulatorPath = 2437,
  };

  explicit CODirectoriesPage(QWidget* parent = nullptr);
  ~CODirectoriesPage() override;

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;
  bool OnApply() override;

  // Browse buttons and "Set Editor".
  void OnBrowse(int fieldId);
  void OnSetEditor();

  bool Failed() const { return failed_; }

 protected:
  void ShowHiddenFields(bool show) override;

 private:
  QLineEdit* FieldFor(int id) const;
  // Checks one folder and stores it, or says why not and puts the focus on its field.
  void CheckFolder(QString& folder, int fieldId, int messageId, QString (CDToolOptions::*get)() const,
                   void (CDToolOptions::*set)(const QString&));

  CDToolOptions* options_;
  QString working_;
  QString archive_;
  QString data_;
  QString emulator_;  // shown for browsing only, never stored
  std::uint32_t debugFlags_ = 0;
  int stealth_ = 0;
  int testTimeEnable_ = 0;
  int controlMode_ = 0;
  bool failed_ = false;

  QLineEdit* workingField_ = nullptr;
  QLineEdit* archiveField_ = nullptr;
  QLineEdit* dataField_ = nullptr;
  QLineEdit* emulatorField_ = nullptr;
  QLineEdit* numberFields_[4] = {};
  QLabel* numberLabels_[4] = {};
  QPushButton* installPath_ = nullptr;
  QPushButton* emulatorPath_ = nullptr;
  QPushButton* setEditor_ = nullptr;
};
