#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"

class QComboBox;

// The "Integral LMU External Sensors for Regulatory Signs" screen (form type
// 71) of the ELV controllers: the four highest lamp monitoring sensors kept
// for each LSLS card in use, and for each that no output uses on board
// whether it watches a regulatory sign (its sensor type, 7 or 255).
class CVLmuExternSensors : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 71;
  static constexpr int kTemplateId = 249;
  static constexpr int kGroups = 6;
  static constexpr int kRows = 24;  // four a group
  using RowIds = std::array<int, kRows>;

  static const RowIds& SensorIds();
  static const RowIds& TypeIds();

  CVLmuExternSensors();
  ~CVLmuExternSensors() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  std::uint16_t GetScreenId() override { return kFormType; }
  void UpdateData(bool saving) override;

  QComboBox* TypeList(int row) const;
  int CardsInUse() const { return m_cardsInUse; }

  std::array<QString, kRows> m_sensor;
  std::array<int, kRows> m_type{};

 private:
  int m_cardsInUse = 0;
};
