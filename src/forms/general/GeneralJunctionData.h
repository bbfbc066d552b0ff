#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "forms/framework/BaseFrm.h"

class CDConfigGeneral;
class QComboBox;
class QAbstractButton;

// The screen "Administration" (form type 1), the first of every edit: the
// customer and contract references of "[ConfigGeneral]", the mains and lamp
// figures, and the controller identity (model, firmware, option codes,
// cabinet and kit options, dimming voltage). Storing it can re-map the I/O
// lines to a new model, make an external speed-detection card internal and
// rename the defaults file to suit the firmware.
//
// The controller-options panel (GeneralJunctionDataOptions.cpp) keeps the
// model, firmware, cabinet, kit and dimming controls consistent while the
// user edits them.
class CVGeneralJunctionData : public CVBaseFrm {
 public:
  static constexpr int kFormType = 1;
  static constexpr int kTemplateId = 138;

  enum ControlIds {
    kCustomerNameId = 1000,
    kDescriptionId = 1006,
    kNewId = 1067,
    kModificationId = 1068,
    kDrawingId = 1003,
    kContractSectionId = 1007,
    kTenderId = 1070,
    kQuoteId = 1072,
    kWorksOrderId = 1074,
    kOrderId = 1015,
    kSerialNoId = 1017,
    kEmLabelId = 1018,
    kEmId = 1019,
    kPromIssueId = 1021,
    kInstalledById = 1076,
    kSlotById = 1078,
    kCivilsById = 1080,
    kCustomerEngId = 1082,
    kCustomerTelId = 1084,
    kConfiguredById = 1045,
    kPromNumberId = 1048,
    kPromVariantId = 1028,
    kCheckValueId = 1051,
    kHardwareId = 1055,
    kFirmwareId = 1043,
    kOtherOptionsId = 1056,
    kCabinetId = 2858,
    kUkStdId = 1348,
    kNonUkId = 1346,
    kSmallNonUkId = 1347,
    kPedId = 1345,
    kKitVariantId = 2859,
    kCuckooId = 2860,
    kVessorId = 1350,
    kVoltsId = 1026,
    kFrequencyId = 1027,
    kPeakCurrentId = 1038,
    kLampPowerId = 1050,
    kTotalPowerId = 1036,
    kHiSignalsId = 1029,
    kDimmingId = 2754,
    kLowInrushId = 1031,
    kLowInrushLabelId = 1032,
    kAnswerIssueId = 1041,
    kEditIssueId = 1054,
    kCreationDateId = 1277,
    kFuseNoteId = 1040,
  };

  // Kit Type Options: the radios in the order of their values 0 to 3.
  static constexpr std::array<int, 4> kKitOptionIds{kUkStdId, kNonUkId, kSmallNonUkId, kPedId};
  // A blank numeric box.
  static constexpr int kBlank = INT_MAX;

  CVGeneralJunctionData();
  ~CVGeneralJunctionData() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  // Sets the New/Modification pair from the stored status again; nothing else.
  void Undo() override;
  std::uint16_t GetScreenId() override { return kFormType; }

  // Whether the open configuration is a template the engineer has just saved (a ".QTP"
  // open for editing): a template leaves the EM number and the creation date to the
  // configurations made from it, so an empty EM number is no fault there and the date
  // shown is not stored. Unset, no configuration is such a template.
  static void SetOpenTemplateSource(std::function<bool()> source);

  // The defaults file name that suits the firmware: the name part (after the
  // last "/" or "\") gains or loses "KX513" or "47514", the folder stays.
  enum class DefaultsFirmware { Older, KX513, F47514 };
  static QString DefaultsFileFor(const QString& name, DefaultsFirmware firmware);
  // The check value as shown: its four bytes, least significant first.
  static QString CheckValueText(std::int32_t value);
  // The firmware tests of the save checks.
  static bool IsFirmwareTypeValid(const QString& firmware, bool pelko);
  static bool IsFirmwareIssueValid(const QString& firmware);
  // The largest average lamp power for a dimming text, model and Kit Type; -1 when there is none.
  static int MaxLampPower(const QString& dimming, const QString& hardware, int kitType);
  // The model change table: whether a save that changes the model from
  // `previous` to `now` lays the I/O lines out again.
  static bool IsRemapNeeded(const QString& previous, const QString& now);
  // The I/O data object's calls of a save (the re-map, true when it
  // succeeded; the speed-detection change). Tests record them; unset, the
  // form calls the I/O data object.
  using RemapCall = std::function<bool()>;
  using SdeChangeCall = std::function<void(bool required, bool addBack)>;
  static void SetIoCalls(RemapCall remap, SdeChangeCall sdeChanged);
  // The entries of the firmware list for a model.
  QStringList FirmwareListFor(const QString& hardware) const;

  // ---- the controller-options panel (GeneralJunctionDataOptions.cpp)
  void OnHardwareChange();
  void OnCabinetChange();
  void OnKitOptionClicked(int option);
  void FillFirmwareList();
  void FillDimmingList(const QString& hardware);
  void ReadDimmingSelection();
  void UpdateKitControls();
  void UpdateLowInrushControl();
  void ShowCabinetSelection(int kitType, int cpuIo);
  void ReadCabinetSelection(int& kitType, int& cpuIo) const;
  void ConvertOptionsToKit(bool fromRaskOrMurv);
  bool AskHardwareDowngrade(const QString& hardware);
  void ResetPelicanAmberControl();

  QComboBox* Combo(int id) const;
  QAbstractButton* Button(int id) const;
  // The text of the selected Hardware entry; the form's hardware text when none is selected.
  QString SelectedHardwareText() const;

  // ---- the form's values
  QString m_customerName;
  QString m_description;
  QString m_drawing;
  QString m_contractSection;
  QString m_tender;
  QString m_quote;
  QString m_worksOrder;
  QString m_order;
  QString m_serialNo;
  QString m_em;
  QString m_installedBy;
  QString m_slotBy;
  QString m_civilsBy;
  QString m_customerEng;
  QString m_customerTel;
  QString m_configuredBy;
  QString m_status;
  QString m_dimming;
  QString m_firmware;
  QString m_hardware = QStringLiteral("Murv");
  QString m_otherOptions;
  QString m_creationDate;
  QString m_checkValue;
  QString m_previousHardware;  // the stored model at the start of the last save

  int m_promIssue = 0;
  int m_promVariant = 0;
  int m_promNumber = 0;
  int m_volts = 0;
  int m_frequency = 0;
  int m_totalPower = 0;
  int m_lampPower = 0;
  int m_peakCurrent = 0;
  int m_answerIssue = 0;
  int m_editIssue = 0;
  std::int32_t m_checkRaw = 0;

  bool m_hiSignals = false;
  bool m_vessorFitted = false;
  bool m_lowInrush = false;
  bool m_new = false;

  int m_kitType = 2;          // 0 cabinet, 1 rack, 2 neither
  int m_cpuIo = 0;            // 0 or 1
  int m_kitTypeOptions = -1;  // -1 none, 0 UK-Std, 1 Non-UK, 2 Small Non-UK, 3 Ped
  int m_kitVariant = 0;
  int m_extraOptions = 0;
  int m_dimmingIndex = -1;  // -1: not chosen yet, the dimming text decides

  // The firmware lists of the Rask, Murv, Vimbo, Kelmo and Pelko families.
  QStringList m_raskFirmware;
  QStringList m_murvFirmware;
  QStringList m_vimboFirmware;
  QStringList m_kelmoFirmware;
  QStringList m_pelkoFirmware;

 private:
  void ConnectPanel();
  // The controls into the members, without the checks of a save.
  void ReadControls();
  // The members into the controls.
  void ShowMembers();
  void TakeStoredModelOptions(const CDConfigGeneral& general);
  void ShowModelOptions(const CDConfigGeneral* general);
  void SelectHardware(const QString& hardware);
  void SelectOtherOptions(const QString& text);
  void ShowStatus();
  void RefillKitList(int id, const std::vector<std::int32_t>& ids, bool variants, int selected);
  void MoveLoadTypesToElv();

  // Save steps.
  void CheckEmNumber();
  void CheckPowerFigures();
  void CheckFirmware();
  void CheckModel();
  void CheckStorableValues();
  bool StoreModel(bool& sdeSwitched);
  void StoreValues();
  void StoreKitFields();
  void AlignDefaultsFile();
};
