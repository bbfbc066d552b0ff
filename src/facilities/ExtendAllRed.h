#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The extended all-red facility, section "[ExtendAllRed]": per control mode
// whether the all-red and intergreen extensions run to their maximum, per
// stream the all-red extension and maximum times, the detectors of the seven
// all-red extension units, and up to 64 intergreen-extension rows (a
// description, the input that extends the row, the phase the intergreen runs
// from, the phases it runs to as a mask, a maximum time). The extended
// all-red and intergreen-delay screens, the translation, the merge and the
// importers use the members directly.
class CDExtendAllRed : public CDConfigItem, public ConfigSingleton<CDExtendAllRed> {
 public:
  static constexpr const char* kClassName = "CDExtendAllRed";
  // Entries of the per-mode arrays, in this order.
  enum Mode : std::uint8_t {
    kManual,
    kClf,
    kUtc,
    kHurryCall,
    kPriority,
    kEmergencyVehicle,
    kVa,
    kFixedTime,
    kPartTime,
    kManualStepOn,
    kMova,
    kLrt,
    kModes
  };
  static constexpr int kStreams = 8;
  // A stream's all-red extension time (seconds and tenths, in steps of 0.2
  // s) and its all-red maximum time (seconds).
  static constexpr ValueRange kExtensionSecondsRange = kFifthSecondsRange;
  static constexpr ValueRange kExtensionTenthsRange = kFifthTenthsRange;
  static constexpr ValueRange kMaxTimeRange = kByteRange;
  static constexpr int kUnits = 7;
  static constexpr int kDetectorsPerUnit = 8;
  static constexpr int kRows = 64;
  static constexpr std::uint32_t kRowNotUsed = 255;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // ---- the streams' all-red extension times (whole seconds and tenths)
  const ByteArray& GetExtInts() const { return m_extInts; }
  const ByteArray& GetExtDecs() const { return m_extDecs; }
  // 0 for a stream beyond the array.
  std::uint8_t GetExtInt(std::uint8_t stream) const;
  std::uint8_t GetExtDec(std::uint8_t stream) const;
  // Copy the first entries the array has, at most 8; the rest stay. 0.
  int SetExtInts(const ByteArray& times);
  int SetExtDecs(const ByteArray& times);
  // 0 when set; 1, with a developer message and nothing changed, for an
  // index beyond the array.
  int SetExtInt(std::uint8_t stream, std::uint8_t value);
  int SetExtDec(std::uint8_t stream, std::uint8_t value);
  int SetARMaxTime(std::uint8_t stream, std::uint8_t value);
  // Nothing happens for a mode of 12 or more.
  void SetModeAutoMax(std::uint8_t mode, std::uint8_t value);
  // Entry i of extension unit `unit`'s detector names. A unit or entry
  // outside the arrays raises the invalid-argument error; a name that could
  // break the list (",", a control character, "**EOO") is refused: false,
  // nothing stored.
  bool SetAssociatedDetector(std::uint8_t unit, std::uint8_t i, const QString& name);

  // ---- the intergreen-extension rows
  // 1 + the last row whose from-phase is not 255 (0 when none); the unused
  // rows below it are gaps and count.
  int GetNumIGRows() const;
  // A row beyond the array raises the invalid-argument error.
  QString GetIGInputName(std::uint8_t row) const;
  // Whether the Intergreen Delays screen takes the stored row as started:
  // any of its values set (a description that is not blank, a phase, a
  // detector name, a maximum period other than 0).
  bool IsIGRowStarted(int row) const;
  // What the Intergreen Delays screen refuses of a started row's phases, as
  // string numbers in the screen's order: no losing phase, a losing phase
  // that is not one of the junction's phases, the losing phase among the
  // gaining ones, no gaining phase, a gaining phase that is not one of the
  // junction's. losing: a phase index, 255 none; gaining: bit k phase k;
  // phases: how many the junction has.
  static std::vector<int> IGRowPhaseFaults(std::uint32_t losing, std::uint32_t gaining, int phases);

  // ---- phase hooks, run after the phase list changed its counters. The
  // to-phase masks and from-phases follow the phases; a from-phase of 255 is
  // never changed. Without the object the append and delete-last hooks do
  // nothing and the others give 1.
  static void AppendRealPhase();
  static int AddRealPhase(std::uint8_t position);
  static int AddDummyPhaseAt(std::uint8_t position);
  // The deleted phase's bit goes and rows from it are no longer used; rows
  // from the dummy phases above it follow them down one place.
  static void DelLastRealPhase();
  static void DelLastDummyPhase();
  static int DelPhaseAt(std::uint8_t position);
  // The hooks above as a participant of the structure change.
  static StructureChange& StructureHooks();
  // Keeps the per-stream times with their streams; a new stream has 0.
  static void FollowStreams(std::uint8_t position, bool inserted);

  ByteArray m_modeARExt;                     // per mode
  ByteArray m_modeAutoMax;                   // per mode: 1 = the all-red extension runs to its maximum
  ByteArray m_extInts;                       // per stream
  ByteArray m_extDecs;                       // per stream
  ByteArray m_arMaxTime;                     // per stream
  std::array<QStringList, kUnits> m_assDet;  // 8 detector names per unit
  QStringList m_igDescriptions;
  UIntArray m_igFromPhases;  // phase index; 255 = row not used
  UIntArray m_igToPhases;    // bit k = phase k
  QStringList m_igInputNames;
  UIntArray m_igMaxTimes;
  ByteArray m_igAutoMax;  // per mode

 private:
  friend class ConfigSingleton<CDExtendAllRed>;
  CDExtendAllRed();

  // A cleared bit opened at position in every mask; from-phases at or above it move up.
  void OpenPhase(std::uint8_t position);
  // The position's bit removed from every mask; rows from it are no longer
  // used, and when shiftDown rows from a phase above it move down.
  void RemovePhase(std::uint8_t position, bool shiftDown);
  int SetStreamEntry(ByteArray& array, const char* operation, std::uint8_t stream, std::uint8_t value);

  ByteArrayFieldMap m_byteArrays;
  StringArrayFieldMap m_textArrays;
  UIntArrayFieldMap m_uintArrays;
};
