#pragma once

#include <QComboBox>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "forms/framework/BaseFrm.h"

class CDLmu;

// The "Last Red Monitoring" screen (form type 72) of Murv controllers: per
// lamp monitoring sensor 1 to 48 the last red wattage ("Auto", "None" or
// 0.5 W to 120.0 W in half watts) and the last-red-only flag, and whether the
// sensors of pedestrian phases take part. The controls alone hold the
// engineer's values between load and store.
class CVLastRedMonitoring : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 72;
  static constexpr int kTemplateId = 259;
  static constexpr int kSensors = 48;
  static constexpr int kOnBoardSensors = 32;
  static constexpr int kEnablePedestrianId = 1350;
  // Stored wattage bytes besides 1 to 240 half watts.
  static constexpr std::uint8_t kAuto = 255;
  static constexpr std::uint8_t kNone = 0;
  static constexpr int kHighestHalfWatts = 240;
  static constexpr int kWattsEntries = kHighestHalfWatts + 2;

  // Sensor k + 1's combo box and check box.
  static const std::array<int, kSensors>& ComboIds();
  static const std::array<int, kSensors>& CheckIds();

  // The stored byte of a wattage written with a decimal point, 0.5 to 120.0
  // in steps of 0.5 (1 to 240); nothing for any other text.
  static std::optional<std::uint8_t> HalfWatts(const QString& text);

  CVLastRedMonitoring();
  ~CVLastRedMonitoring() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;

  // Fills sensor k's list on its first drop-down.
  void OnDropDownWatts(int k);
  // The pedestrian option was ticked or cleared.
  void OnEnablePedestrian();
  // Enables the rows of the pedestrian phases with "Auto", or disables them with "None".
  void EnablePedestrianRows(bool on);
  // The controls to the data object; an edit makes the object when the
  // configuration has none yet.
  void WriteData();

  QComboBox* Combo(int k) const;
  QString m_strAuto;
  QString m_strNone;
  CDLmu* m_pLmu = nullptr;

 private:
  void SetComboText(int k, const QString& text);
};

// A wattage box that tells the form before its list drops down.
class CVWattsCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CVWattsCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
  }
  void showPopup() override {
    if (m_onDropDown) m_onDropDown();
    QComboBox::showPopup();
  }
  std::function<void()> m_onDropDown;
};
