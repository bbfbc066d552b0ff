#pragma once

#include <array>
#include <climits>

#include "forms/framework/BaseFrm.h"

class CDDFMGroup;
class CDGroupDFM;

// The "DFM Group Timings" screen (form type 57): for each of the eight
// detector fault monitoring groups the active time (minutes) and inactive
// time (hours) of time sets A to D, and the limits within which the
// controller's handset may change them. 255 or a blank box switches the
// monitoring of that state off during that time set.
class CVDFMGroup : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 57;
  static constexpr int kTemplateId = 200;
  static constexpr int kGroups = 8;
  static constexpr int kSets = 4;
  static constexpr int kBlank = INT_MAX;  // a blank box
  enum ControlIds {
    kHandsetMinActiveId = 1397,
    kHandsetMaxActiveId = 1398,
    kHandsetMinInactiveId = 1399,
    kHandsetMaxInactiveId = 1400,
  };
  // The box of group g (0 to 7), time set k (0 to 3 for A to D).
  static int ActiveBoxId(int g, int k) { return g == 0 ? 1277 + k : 1341 + 8 * (g - 1) + k; }
  static int InactiveBoxId(int g, int k) { return g == 0 ? 1281 + k : 1345 + 8 * (g - 1) + k; }

  CVDFMGroup();
  ~CVDFMGroup() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Undo() override {}

  // Adds a line for each box that breaks its rule.
  void Validate();
  // Stores the boxes into the groups and the handset limits (255 for a blank box).
  void WriteBack();

  CDGroupDFM* m_pGroupDFM = nullptr;
  // [group][set], blank as kBlank.
  std::array<std::array<int, kSets>, kGroups> m_active{};
  std::array<std::array<int, kSets>, kGroups> m_inactive{};
  int m_hsMinActive = kBlank;
  int m_hsMaxActive = kBlank;
  int m_hsMinInactive = kBlank;
  int m_hsMaxInactive = kBlank;
};
