#pragma once

#include <QComboBox>
#include <QString>
#include <array>
#include <cstdint>

#include "forms/framework/BaseFrm.h"
#include "forms/io/LmuDriveTable.h"

class CDLmu;

// The "LMU - Sensors" screen (form type 11) of the controllers that are not
// ELV: per sensor of the lamp monitoring unit its sensor type and bulb
// wattage, and for the external sensors 33 to 48 the drive each watches.
// Sensors 1 to 32 are the on-board sensors, sensor n belonging to the n-th
// phase; the rows in use follow the lamp switch cards.
class CVLmuSensors : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 11;
  static constexpr int kTemplateId = 155;
  static constexpr int kSensors = 48;
  static constexpr int kOnBoardSensors = 32;
  static constexpr int kExternalSensors = 16;
  // The wattage and type the external sensors beyond the rows in use take.
  static constexpr int kUnusedExternalWatts = 7;
  using SensorIds = std::array<int, kSensors>;

  // Per sensor 1 to 48 (index 0 to 47): the type list, the wattage box, and
  // the row label (sensors 1 to 32) or the drive list (33 to 48).
  static const SensorIds& TypeIds();
  static const SensorIds& WattsIds();
  static const SensorIds& ThirdIds();

  CVLmuSensors();
  ~CVLmuSensors() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  void UpdateData(bool saving) override;

  // Fills external sensor e's drive list (0 to 15) as it opens.
  void OnDropDownDrive(int e);
  QComboBox* TypeList(int k) const;
  QComboBox* DriveList(int e) const;

  // Per sensor: the chosen entry of the sensor type table (-1 none) and the wattage.
  std::array<int, kSensors> m_type{};
  std::array<int, kSensors> m_watts{};
  // Per external sensor: the text of the chosen drive.
  std::array<QString, kExternalSensors> m_drive;

  // Rows in use, taken at each load.
  int m_onBoardRows = 0;
  int m_externalRows = 0;
  // Rask and Kelmo (not ELV) take 8 external sensors a card, of which 8 at most are used.
  bool m_eightExternalPerCard = false;

  CDLmu* m_pLmu = nullptr;
  // Fixed when the form is made.
  LmuDriveTable m_driveTable;

 private:
  void TakeRowsInUse();
  void EnableRows();
  void LoadDrives();
  void ApplyOptionP();
  void DisableClsWattages();
  void WriteData();
  int TypeEntries(int k) const;
};
