#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "facilities/LslsCard.h"
#include "facilities/Sensor.h"
#include "forms/framework/BaseFrm.h"

class CDLmu;
class CDLslsConfig;
class CDLslsOutput;
class QComboBox;

// The "Integral LMU Onboard Sensors" screen (form type 70) of the ELV
// controllers: the 32 outputs of one LSLS card at a time, as the output
// allocation placed them, with the lamp monitoring sensor that watches each
// and the type of each sensor. A chosen sensor number goes into the
// allocation's output at once; the sensor types reach the lamp monitoring
// data when the form is stored.
class CVLmuOnBoardSensors : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 70;
  static constexpr int kTemplateId = 250;
  static constexpr int kRows = 32;
  static constexpr int kCards = 6;
  static constexpr int kSensors = 96;
  enum ControlIds {
    kCardBoxId = 2662,
    kSpinId = 2287,
    kCardLabelId = 2775,
    kCardsFittedId = 1517,
    kHpuId = 2863,
    kPageGroupId = 2703,
    kResetId = 2778,
  };
  using RowIds = std::array<int, kRows>;

  // Row 1 to 32 (index 0 to 31) of each column.
  static const RowIds& PhaseIds();
  static const RowIds& AspectIds();
  static const RowIds& SensorIds();
  static const RowIds& TypeIds();

  CVLmuOnBoardSensors();
  ~CVLmuOnBoardSensors() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  std::uint16_t GetScreenId() override { return kFormType; }
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a card of the model: leaving the screen keeps the sensors of the card shown only.
  int FormPageCount() override { return ModelCards(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;

  // Card c (0 first) on the rows; StoreCard puts its rows' sensors into the allocation.
  void ShowCard(int c);
  void StoreCard(int c);
  // The handlers of the rows (0 first) and of the card selector.
  void OnDropDownSensor(int row);
  void OnSensorChosen(int row);
  void OnDropDownType(int row);
  void OnTypeChosen(int row);
  void OnCardChanged();
  void OnResetToDefaults();

  int CurrentCard() const { return m_card; }
  int CardsInUse() const { return m_cardsInUse; }
  // The cards a controller model has: 1 on Kelmo ELV, else 6.
  static int ModelCards();
  QComboBox* SensorList(int row) const;
  QComboBox* TypeList(int row) const;
  std::uint8_t SensorType(int sensor) const {
    return m_sensors[static_cast<std::size_t>(sensor - 1)].GetType();
  }

 private:
  CDLslsOutput* OutputOfRow(int row) const;
  void ShowRow(int row);
  QString TypeTextOfRow(int row, std::uint8_t code) const;
  QString SensorEntryText(int sensor) const;
  bool IsOfferedFor(int sensor, std::uint8_t phase) const;
  bool IsSensorUsed(int sensor) const;
  std::uint8_t TypeForNewSensor(const CDLslsOutput& output) const;
  void SetSingleEntry(QComboBox* list, const QString& text, int data, bool enabled);
  void ShowSelector(bool show);
  void TakeCards();

  CDLmu* m_pLmu = nullptr;
  CDLslsConfig* m_pLsls = nullptr;
  // The current card, 1 first, and the card being printed, 0 first.
  int m_card = 1;
  int m_printCard = 0;
  // The card the rows show, 0 first.
  int m_shownCard = -1;
  bool m_printingCards = false;
  int m_cardsInUse = 0;
  std::array<CDLslsCard, kCards> m_cardRecords;
  std::array<CSensor, kSensors> m_sensors;
  std::array<QString, kRows> m_phase;
  std::array<QString, kRows> m_aspect;
  std::array<bool, kRows> m_switched{};
};
