#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDSiteData;
class QButtonGroup;

// The screen "Reserve State" (form type 75): per stream what the controller
// does on entering its reserve state, during the limited time and after the
// timeout; two timeouts and a shutdown option for all streams. With "Use
// Defaults" the values follow the stream types and the red lamp monitoring
// and fail to part time facilities, and the controls are disabled.
class CVReserveState : public CVBaseFrm {
 public:
  static constexpr int kFormType = 75;
  static constexpr int kTemplateId = 266;
  static constexpr int kStreams = 8;
  // The actions of the limited time and after the timeout.
  enum Action { kFixedTime = 0, kPartTime = 1, kHoldStage = 2, kActions = 3 };

  static constexpr int kEntryTimeoutId = 1278;
  static constexpr int kLimitedTimeoutId = 1277;
  static constexpr int kUseDefaultsId = 3246;
  static constexpr int kShutdownId = 3247;
  static constexpr int kLimitedFixedTimeLabelId = 3230;
  static constexpr int kAfterFixedTimeLabelId = 3231;
  static constexpr std::array<int, kStreams> kSwitchOffIds = {1393, 1394, 1395, 1396, 1397, 1398, 1399, 1400};
  static constexpr std::array<int, kStreams> kPartTimeOnFailIds = {3252, 3253, 3254, 3255,
                                                                   3256, 3257, 3258, 3259};
  // The radios of stream s, in the order of the actions.
  static constexpr std::array<std::array<int, kActions>, kStreams> kLimitedTimeIds = {{{1345, 1346, 1377},
                                                                                       {1361, 1368, 1378},
                                                                                       {1362, 1369, 1379},
                                                                                       {1363, 1370, 1380},
                                                                                       {1364, 1371, 1381},
                                                                                       {1365, 1372, 1382},
                                                                                       {1366, 1373, 1383},
                                                                                       {1367, 1374, 1384}}};
  static constexpr std::array<std::array<int, kActions>, kStreams> kAfterTimeoutIds = {{{1347, 3232, 1385},
                                                                                        {1348, 3233, 1386},
                                                                                        {1349, 3234, 1387},
                                                                                        {1358, 3235, 1388},
                                                                                        {1359, 3236, 1389},
                                                                                        {1360, 3237, 1390},
                                                                                        {1375, 3238, 1391},
                                                                                        {1376, 3239, 1392}}};

  // The defaults of one stream.
  struct StreamDefaults {
    bool switchOff;
    bool partTimeOnFail;
    int limitedTime;
    int afterTimeout;
    bool operator==(const StreamDefaults&) const = default;
  };
  // The defaults of stream s of the open configuration.
  static StreamDefaults DefaultsOf(int stream);

  CVReserveState();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;
  void UpdateData(bool saving) override;

  // ---- the values the controls exchange with
  std::array<bool, kStreams> m_switchOff{};
  std::array<bool, kStreams> m_partTimeOnFail{};
  std::array<int, kStreams> m_limitedTime{};
  std::array<int, kStreams> m_afterTimeout{};
  int m_entryTimeout = 0;
  int m_limitedTimeout = 0;
  bool m_useDefaults = false;
  bool m_shutdown = false;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void ComputeDefaults();
  void ApplyEnabling();
  void OnUseDefaults();
  void OnShutdown();
  bool StoreStreams();
  bool StoreGlobals();

  std::array<QButtonGroup*, kStreams> m_limitedGroups{};
  std::array<QButtonGroup*, kStreams> m_afterGroups{};
  int m_nStreams = 0;
  CDSiteData* m_pSite = nullptr;
};
