#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <climits>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "forms/framework/BaseFrm.h"

class CDExtendAllRed;
class CDInputsOutputs;

// "Extend All Red - General" (form type 32): per control mode whether the
// all-red extension runs on to its maximum, per stream the all-red extension
// time (seconds and even tenths) and maximum time, and the detectors of the
// seven all-red extension units. A detector name is an input signal: storing
// the form gives it an I/O line, renames the line or frees it.
class CVExtendAllRed : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 32;
  static constexpr int kTemplateId = 178;
  static constexpr int kModes = 12;
  static constexpr int kStreams = 8;
  static constexpr int kUnits = 7;      // units 1 to 7
  static constexpr int kDetectors = 8;  // per unit
  static constexpr int kBlank = INT_MAX;
  static constexpr int kDetectorUsage = 7;
  // The mode boxes in flag order.
  static constexpr std::array<int, kModes> kModeIds = {2254, 2255, 2256, 2257, 2258, 2259,
                                                       2260, 2261, 2262, 2263, 2265, 2321};
  static constexpr std::array<int, kStreams> kExtTimeIds = {2228, 2229, 2232, 2233, 2236, 2237, 2240, 2241};
  static constexpr std::array<int, kStreams> kMaxTimeIds = {2230, 2231, 2234, 2235, 2238, 2239, 2242, 2243};
  // The edit of detector k (0 to 7) of unit u (1 to 7).
  static int DetectorId(int unit, int k);

  CVExtendAllRed();
  ~CVExtendAllRed() override;

  void Undo() override { LoadFrmData(); }
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // ---- the values the controls exchange with
  std::array<bool, kModes> m_modes{};
  std::array<QString, kStreams> m_extTimes;
  std::array<int, kStreams> m_maxTimes{};
  std::array<std::array<QString, kDetectors>, kUnits> m_detectors;

 private:
  // Greys each mode box whose mode the site does not use.
  void DisableModeBoxes();
  void ValidateFormData();
  // Gives the detector names their I/O lines; false when a name found none.
  bool CollectFormData();
  bool WriteFormData();
  // True while the stream's extension box still shows stored tenths it
  // cannot give back and the user has not changed it.
  bool KeepsStoredExtension(int stream) const;

  CDExtendAllRed* m_pData = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
  // The stored values as last loaded or written.
  ByteArray m_autoMax;
  ByteArray m_extInts;
  ByteArray m_extDecs;
  ByteArray m_arMaxTimes;
  std::array<QStringList, kUnits> m_storedDetectors;
  bool m_bNamesChanged = false;
};
