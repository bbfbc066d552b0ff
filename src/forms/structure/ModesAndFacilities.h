#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "datamodel/SiteDataRanges.h"
#include "forms/framework/BaseFrm.h"

class QButtonGroup;

// The screen "Facilities/Modes Enabled and Mode Priority Levels" (form type
// 3): which facilities and control modes the junction uses, the priority of
// each mode against the others, the lamp monitoring correspondence checks,
// the flash rate, the complexity, the starting intergreen and the defaults
// file. The controller's model and firmware decide what can be chosen; what
// is stored decides which screens of the navigator apply.
class CVModesAndFacilities : public CVBaseFrm {
 public:
  static constexpr int kFormType = 3;
  static constexpr int kTemplateId = 140;
  static constexpr int kLevels = static_cast<int>(SiteDataRanges::kPriorityLevelRange.high);

  enum ControlIds {
    kFacilitiesGroupId = 1086,
    kSerialUtcId = 2649,
    kFreestandingOtuId = 1362,
    kIntegralOtuId = 1096,
    kSerialMovaId = 2647,
    kMasterClockId = 1088,
    kHolidayClockId = 1358,
    kFtToCurrentMaxId = 1104,
    kLinkedFixedTimeId = 1094,
    kLampMonitoringId = 1097,
    kRedLampMonitoringId = 1090,
    kPuffinId = 1356,
    kStandaloneManualId = 1357,
    kExtendAllRedId = 1099,
    kSpeedMeasurementId = 1087,
    kRippleChangeId = 1355,
    kLondonImuId = 1098,
    kNonUkId = 1352,
    kFailToPartTimeId = 1359,
    kFailToHardwareFlashingId = 1103,
    kLastLampFailedId = 1095,
    kDownloadLevel3Id = 1101,
    kOnStreetId = 1353,
    kStartingIntergreenId = 1278,
    kRedsId = 1350,
    kAmbersId = 1351,
    kSwitchedSignsId = 1354,
    kIgnoreRedsAmbersId = 1360,
    kFlashOffId = 2390,
    kFlashOffSpinId = 2392,
    kFlashOnId = 2391,
    kFlashOnSpinId = 2288,
    kLowId = 1347,
    kMediumId = 1346,
    kHighId = 1348,
    kMaximumId = 1349,
    kDefaultsFileId = 1277,
    kDefaultsButtonId = 2394,
    kModePriorityGroupId = 1106,
    // The enabling boxes of the mode priority rows.
    kPartTimeId = 1051,
    kEmergencyId = 1100,
    kHurryCallId = 1048,
    kLrtId = 1195,
    kPriorityVehicleId = 1049,
    kManualControlId = 1045,
    kManualStepOnId = 1052,
    kSelectedId = 3254,
    kUtcId = 1047,
    kMovaModeId = 3158,
    kClfNonBaseTimeId = 1050,
    kClfBaseTimeId = 1046,
    kVehicleActuatedId = 1363,
    kFixedTimeId = 1364,
  };

  // The rows of the mode priority matrix, top to bottom.
  enum Row { kPT, kEV, kHC, kLRT, kPR, kSM, kMS, kSEL, kUTC, kMOVA, kCL_NBT, kCL, kVA, kFT, kRows };

  // One record of the radio table: "IDC_" + row prefix + level + "_RADIO" and its control.
  struct RadioRecord {
    QString name;
    int id;
  };
  // The 182 records, ended by one with an empty name and id 0.
  static std::span<const RadioRecord> RadioTable();
  // The control of a radio name; 0 for a name the table does not hold.
  static int FindRadioId(const QString& name);
  // The radio of a row's level (1 to 13); 0 for any other level.
  static int RadioId(Row row, int level);

  CVModesAndFacilities();
  ~CVModesAndFacilities() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  // The flags and levels as stored; times, complexity and defaults file keep their edits.
  void Undo() override;
  std::uint16_t GetScreenId() override { return kFormType; }

  // The "Settings" value "Stealth" (1 shows "On Street Configuration"),
  // which the shell registers; none reads as 0.
  static void SetStealthReader(std::function<int()> reader);
  // The I/O data object's calls of a save. Tests record them; unset, the
  // form calls the I/O data object.
  struct IoCalls {
    std::function<void(bool required, bool addBack)> sdeSaChanged;
    std::function<void()> utcSignals;
    // 1 done, 0 when no card can carry the OTU.
    std::function<int(bool on)> freestandingOtu;
  };
  static void SetIoCalls(IoCalls calls);

  // ---- the handlers of the controls
  void OnCheckBox(int id);
  void OnDefaultFileButton();

  bool LastRedPossible() const { return m_bLastRedPossible; }

 private:
  bool& Flag(int id);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool on);
  void ReadFlags();
  void ShowFlags();
  void AddQuiet(int id);
  void RemoveQuiet(int id);
  void ShowLevels(const std::array<int, kRows>& levels);
  int ShownLevel(Row row) const;
  void ClearRow(Row row);
  std::array<int, kRows> StoredLevels() const;
  void LoadFlags();

  // Loading's rules and the rules the boxes share.
  void ApplyPedestrianKit();
  void ApplyFacilityRules();
  void ApplyUtcRules();
  void ApplyRowRule();

  // Saving's steps.
  void CheckLevels(const std::array<int, kRows>& levels);
  void StoreFlags();
  // The UTC interface the flags now give may take fewer control or reply
  // words than are stored: each count above its new most becomes that most,
  // as the UTC screen's up-down controls would make it, and the UTC screen
  // is marked not visited so that the engineer sees the words it keeps.
  void FitUtcWordCounts();
  void StoreLevels(const std::array<int, kRows>& levels);
  void StoreTimesAndFile();

  // One flag per check box of the form, by control id (the exchange table
  // points into it, so it never moves).
  std::map<int, bool> m_flags;
  bool m_bVaRequired = true;  // "VA Req'd:", read only
  int m_nComplexity = 0;
  int m_nFlashOff = 0;
  int m_nFlashOn = 0;
  int m_nStartingIG = 0;
  QString m_strDefaultsFile;
  bool m_bLastRedPossible = false;
  // Which boxes the loading's rules left open, and its quiet list: Undo puts
  // the boxes back as they were before the clicks it discards.
  std::map<int, bool> m_loadedEnabled;
  QList<int> m_loadedQuietIds;
  std::array<QButtonGroup*, kRows> m_rowGroups{};
  QButtonGroup* m_complexityGroup = nullptr;
};
