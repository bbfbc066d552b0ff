#pragma once

#include <QString>
#include <array>
#include <climits>
#include <functional>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDSdeSa;
class PickerDialog;

// "Speed Discrimination / Speed Assessment Equipment" (form type 41): where
// the equipment sits (an SDE/SA card or the controller's internal SDE/SA),
// its type, the loop spacing, the assessors (input signal, type, associated
// phases) and per phase the extra intergreen and whether curtailed
// vehicle-actuated extensions force it. An assessor's input name is an input
// signal: storing the form gives it an I/O line, renames the line or frees it.
class CVSdeSa : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 41;
  static constexpr int kTemplateId = 185;
  static constexpr int kAssessors = 16;
  static constexpr int kPhases = 32;
  static constexpr int kCardPhases = 16;  // the card serves phases A to P
  static constexpr int kMaxAssociatedPhases = 4;
  static constexpr int kBlank = INT_MAX;
  static constexpr int kCardUsage = 3;
  static constexpr int kInternalUsage = 13;
  static constexpr int kSdeId = 1345;
  static constexpr int kSaId = 1346;
  static constexpr int kSpacing366Id = 1347;
  static constexpr int kSpacing305Id = 1348;
  static constexpr int kInternalId = 2448;
  static constexpr int kCardId = 2449;
  static constexpr int kCountId = 2286;
  static constexpr int kCountSpinId = 2287;
  static int NameId(int assessor);
  static int TypeId(int assessor);
  static int AssociatedPhasesId(int assessor);
  static int ExtraIntergreenId(int phase);
  static int CurtailedBoxId(int phase);

  // Opens a picker and answers its result (tests answer in its place); an empty function restores exec().
  using PickerRunner = std::function<int(PickerDialog& picker)>;
  static void SetPickerRunner(PickerRunner runner);

  CVSdeSa();
  ~CVSdeSa() override;

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;
  void UpdateData(bool saving) override;

  // ---- the slots, public for the tests
  void OnSde();
  void OnSa();
  void OnInternalSdeSa();
  void OnSdeSaCard();
  void OnAssessorCountChange();
  void SelectAssociatedPhases(int assessor);

  // ---- the values the controls exchange with
  int m_numAssessors = 0;
  std::array<QString, kAssessors> m_associated;
  std::array<int, kAssessors> m_types{};
  std::array<QString, kAssessors> m_names;
  std::array<int, kPhases> m_extras{};
  std::array<bool, kPhases> m_curtailed{};
  int m_typeSA = 0;    // 0 SDE, 1 SA
  int m_spacing = 1;   // 0 3.05 m, 1 3.66 m
  int m_internal = 0;  // 0 the card, 1 internal

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int AssessorsInUse() const;
  // The phases the assessors in use name.
  unsigned PhasesOfAssessorsInUse() const;
  void EnableAssessorRows();
  void EnableExtraIntergreens();
  void SettleRowsNobodyCanChange();
  void ValidateAssessorTypes();
  void ValidateExtraIntergreens();
  void ValidateInputNames();
  void ValidateAssociatedPhases();
  void ValidateDuplicateNames();
  bool WriteFormData();

  CDSdeSa* m_pData = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
  bool m_bCreatedHere = false;  // the form made the speed data when it first loaded
  bool m_bRefreshing = false;   // the controls are being filled
};
