#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "forms/framework/BaseFrm.h"

class CDLmu;

// The "LLF Profiles" screen (form type 83): the eight lamp-load-failure
// profiles of the lamp monitoring unit. Each profile has a name and, for the
// red, amber and green lamps, bright and dim thresholds (watts, ohms,
// milliamps), a bright/dim voltage, delay and confirm times and two flags.
// The data object keeps 34 tables of 8 entries (one table per value, one
// entry per profile); the form works table by table through its own copy of
// them, which reaches the data object only when every profile validates.
class CVLLFTypes : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 83;
  static constexpr int kTemplateId = 274;
  static constexpr int kProfiles = 8;
  static constexpr int kTables = 34;
  enum Aspect { kRed = 0, kAmber = 1, kGreen = 2 };

  // How a table's entries are held and edited.
  enum class TableKind { Text, UInt, Flag };
  using TableMember = std::variant<QStringList CDLmu::*, UIntArray CDLmu::*, ByteArray CDLmu::*>;
  // One of the 34 tables: its data object member and the control of each profile.
  struct Table {
    TableKind kind;
    TableMember member;
    std::array<int, kProfiles> ids;
  };
  // The tables in the order the screen loads, checks and stores them.
  static const std::array<Table, kTables>& Tables();
  // Indexes into Tables() of the value groups (R, A, G in each).
  static constexpr int kNameTable = 0;
  static constexpr int kBrightWattTable = 1;
  static constexpr int kBrightOhmTable = 4;
  static constexpr int kBrightmATable = 7;
  static constexpr int kVoltTable = 10;
  static constexpr int kDimWattTable = 13;
  static constexpr int kDimOhmTable = 16;
  static constexpr int kDimmATable = 19;
  static constexpr int kDelayTable = 22;
  static constexpr int kConfirmTable = 25;
  static constexpr int kFaultActionTable = 28;
  static constexpr int kLLFOnlyTable = 31;

  CVLLFTypes();
  ~CVLLFTypes() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  void Undo() override { LoadFrmData(); }
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;

  // Working copy to exchange values to controls.
  void ShowData();
  // Controls to exchange values, the checks, and on success exchange values
  // to the working copy; true when every profile passes.
  bool ValidateData();
  // Working tables that differ from the data object's replace them.
  void WriteData();

  // The exchange value of table t, profile p.
  QString& TextValue(int t, int p) { return m_texts[static_cast<std::size_t>(t * kProfiles + p)]; }
  int& IntValue(int t, int p) { return m_ints[static_cast<std::size_t>(t * kProfiles + p)]; }
  bool& FlagValue(int t, int p) { return m_flags[static_cast<std::size_t>(t * kProfiles + p)]; }

  CDLmu* m_pLmu = nullptr;
  // The working copy, one entry per table (only the kind's own list is used).
  std::array<QStringList, kTables> m_workTexts;
  std::array<UIntArray, kTables> m_workValues;
  std::array<ByteArray, kTables> m_workFlags;

 private:
  // The error lines of profile p's six groups and its name, in order.
  QStringList CheckProfile(int p);

  // Exchange values, indexed table * 8 + profile (only the kind's own list is used).
  std::array<QString, kTables * kProfiles> m_texts;
  std::array<int, kTables * kProfiles> m_ints{};
  std::array<bool, kTables * kProfiles> m_flags{};
};
