#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "datamodel/ConfigItem.h"
#include "datamodel/FieldTable.h"
#include "datamodel/ValueRange.h"

// One stream, a group of stages that the controller runs on its own: section
// "[Stream]". Its position in the stream list (CDStreams) is its number,
// rewritten at every save. It holds one entry per stage in its stage arrays
// and one per phase in its phase arterial reversion array.
//
// Four reserve-state settings are stream-wide: they belong to the class, are
// written only in the section of stream 0, and any stream's section may set
// them on load.
class CDStream : public CDConfigItem {
 public:
  enum ByteField {
    kStreamNo,
    kAllRedStage,       // 255: none
    kPartTimeOffStage,  // 255: none
    kStartUpStage,      // 255: none
    kGoToSwitchedOffStage,
    kPTOnEFCFail,
    kLimitedTimeMode,
    kReserveMode,
    kStandalonePedestrian,
    kPelicanMode,
    kPVIOWindowTime,
    kByteFieldCount
  };
  enum TextField { kPVIONames, kPV1IONames, kContPedDemand, kContVehDemand, kSelectVAMode, kTextFieldCount };
  enum ArrayField {
    kDisabledModes,
    kStageIn,                 // one entry per stage
    kStageArterialReversion,  // one entry per stage
    kPhaseArterialReversion,  // one entry per phase
    kPedARTimes,
    kPedITTimes,
    kPV1LinkTimes,
    kArrayFieldCount
  };
  // The stream-wide settings.
  enum StreamWideField {
    kLimitedTimeModeTimeout,
    kReserveModeTimeout,
    kUseDefaults,
    kShutdownOnTimeout,
    kStreamWideCount
  };

  // What a lamp sequence category asks of the phase's sequence (GetFirstPhaseType).
  enum PhaseCategory : std::uint8_t {
    kTrafficOrPelicanVehicle = 0,
    kPedestrianOrPelicanPedestrian = 1,
    kPelicanPedestrian = 2,
    kPelicanVehicle = 3,
    kTraffic = 4,
    kPedestrian = 5,
  };

  // An arterial reversion target as the engineer types it: a stage number, a
  // phase name, or nothing.
  struct ArtRevTarget {
    enum Kind { None, Stage, Phase } kind = None;
    std::uint8_t index = 0;
  };

  // A "Stage In:" entry: 1 where the stage belongs to the stream, else 0.
  static constexpr ValueRange kStageInRange{0, 1};
  // "Standalone Pedestrian:": 1 for a stand-alone pedestrian stream, else 0.
  static constexpr ValueRange kStandalonePedestrianRange{0, 1};
  // "Pelican Mode:", the pedestrian enable VA mode: 0 disabled, 1 enabled, 2 forced.
  static constexpr ValueRange kPelicanModeRange{0, 2};

  static QString GetSectionHeader();

  CDStream();
  ~CDStream() override;
  CDStream(const CDStream&) = delete;
  CDStream& operator=(const CDStream&) = delete;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // ---- the stream-wide settings
  static std::uint8_t GetLimitedTimeModeTimeout() { return s_streamWide[kLimitedTimeModeTimeout]; }
  static void SetLimitedTimeModeTimeout(std::uint8_t v) { s_streamWide[kLimitedTimeModeTimeout] = v; }
  static std::uint8_t GetReserveModeTimeout() { return s_streamWide[kReserveModeTimeout]; }
  static void SetReserveModeTimeout(std::uint8_t v) { s_streamWide[kReserveModeTimeout] = v; }
  static std::uint8_t GetUseDefaults() { return s_streamWide[kUseDefaults]; }
  static void SetUseDefaults(std::uint8_t v) { s_streamWide[kUseDefaults] = v; }
  static std::uint8_t GetShutdownOnTimeout() { return s_streamWide[kShutdownOnTimeout]; }
  static void SetShutdownOnTimeout(std::uint8_t v) { s_streamWide[kShutdownOnTimeout] = v; }
  // Back to 0, 0, 1 and 0: the first stream of the list was deleted.
  static void ResetStreamWideSettings();

  // ---- stage and phase arrays, kept in step by the stream hooks
  void AddStage();
  int AddStageAt(std::uint8_t position);
  int DelStage(std::uint8_t position);
  void RemoveLastStageEntry();
  void AddPhase();
  int AddPhaseAt(std::uint8_t position);
  int DelPhase(std::uint8_t position);
  void RemoveLastPhaseEntry();

  // ---- scalar fields
  std::uint8_t GetStreamNo() const { return m_bytes[kStreamNo]; }
  void SetStreamNo(std::uint8_t v) { m_bytes[kStreamNo] = v; }
  std::uint8_t GetAllRedStage() const { return m_bytes[kAllRedStage]; }
  int SetAllRedStage(std::uint8_t v) { return SetByte(kAllRedStage, v); }
  std::uint8_t GetPartTimeOffStage() const { return m_bytes[kPartTimeOffStage]; }
  int SetPartTimeOffStage(std::uint8_t v) { return SetByte(kPartTimeOffStage, v); }
  std::uint8_t GetStartUpStage() const { return m_bytes[kStartUpStage]; }
  int SetStartUpStage(std::uint8_t v) { return SetByte(kStartUpStage, v); }
  std::uint8_t GetGoToSwitchedOffStage() const { return m_bytes[kGoToSwitchedOffStage]; }
  void SetGoToSwitchedOffStage(std::uint8_t v) { m_bytes[kGoToSwitchedOffStage] = v; }
  std::uint8_t GetPTOnEFCFail() const { return m_bytes[kPTOnEFCFail]; }
  void SetPTOnEFCFail(std::uint8_t v) { m_bytes[kPTOnEFCFail] = v; }
  std::uint8_t GetLimitedTimeMode() const { return m_bytes[kLimitedTimeMode]; }
  void SetLimitedTimeMode(std::uint8_t v) { m_bytes[kLimitedTimeMode] = v; }
  std::uint8_t GetReserveMode() const { return m_bytes[kReserveMode]; }
  void SetReserveMode(std::uint8_t v) { m_bytes[kReserveMode] = v; }
  std::uint8_t GetStandalonePedestrian() const { return m_bytes[kStandalonePedestrian]; }
  void SetStandalonePedestrian(const std::uint8_t& v) { m_bytes[kStandalonePedestrian] = v; }
  std::uint8_t GetPelicanMode() const { return m_bytes[kPelicanMode]; }
  void SetPelicanMode(std::uint8_t v) { m_bytes[kPelicanMode] = v; }
  std::uint8_t GetPVIOWindowTime() const { return m_bytes[kPVIOWindowTime]; }
  void SetPVIOWindowTime(std::uint8_t v) { m_bytes[kPVIOWindowTime] = v; }

  // ---- texts; setters refuse (false) a text that would break the section
  const QString* GetPVIONames() const { return &m_texts[kPVIONames]; }
  bool SetPVIONames(const QString& v) { return SetText(kPVIONames, v); }
  const QString* GetPV1IONames() const { return &m_texts[kPV1IONames]; }
  bool SetPV1IONames(const QString& v) { return SetText(kPV1IONames, v); }
  const QString* GetContPedDemand() const { return &m_texts[kContPedDemand]; }
  bool SetContPedDemand(const QString& v) { return SetText(kContPedDemand, v); }
  const QString* GetContVehDemand() const { return &m_texts[kContVehDemand]; }
  bool SetContVehDemand(const QString& v) { return SetText(kContVehDemand, v); }
  const QString* GetSelectVAMode() const { return &m_texts[kSelectVAMode]; }
  bool SetSelectVAMode(const QString& v) { return SetText(kSelectVAMode, v); }

  // ---- disabled modes and stages; getters give 255 past the end, setters 1
  const ByteArray& GetModesDis() const { return m_arrays[kDisabledModes]; }
  std::uint8_t GetModeDis(std::uint8_t mode) const;
  int SetModesDis(const ByteArray& source) { return CopyArray(kDisabledModes, source); }
  int SetModeDis(std::uint8_t mode, std::uint8_t value);
  const ByteArray& GetStages() const { return m_arrays[kStageIn]; }
  // Whether the flags (one entry per stage, non-zero held) hold the stage:
  // the range of a stream's start-up, switch-off and reversion stages and of
  // a manual panel button's call in the stream.
  static bool IsStageIn(const ByteArray& flags, long long stage);
  // Whether a stage of the junction (below the stage count) is in this stream.
  bool HoldsStage(long long stage) const;
  std::uint8_t GetStage(std::uint8_t stage) const;
  int SetStages(const ByteArray& source) { return CopyArray(kStageIn, source); }
  int SetStage(std::uint8_t stage, std::uint8_t value);

  // ---- pedestrian crossing times: value first, index second; getters give 0 past the end
  const ByteArray& GetPedARTimes() const { return m_arrays[kPedARTimes]; }
  std::uint8_t GetPedARTime(std::uint8_t index) const;
  int SetPedARTime(std::uint8_t value, std::uint8_t index);
  const ByteArray& GetPedITTimes() const { return m_arrays[kPedITTimes]; }
  std::uint8_t GetPedITTime(std::uint8_t index) const;
  int SetPedITTime(std::uint8_t value, std::uint8_t index);
  const ByteArray& GetPV1Times() const { return m_arrays[kPV1LinkTimes]; }
  std::uint8_t GetPV1Time(std::uint8_t index) const;
  int SetPV1Time(std::uint8_t value, std::uint8_t index);

  // ---- arterial reversion: to one stage or to one phase, never both
  const ByteArray& GetStageArtRevs() const { return m_arrays[kStageArterialReversion]; }
  const ByteArray& GetPhaseArtRevs() const { return m_arrays[kPhaseArterialReversion]; }
  void SetStageArtRev(std::uint8_t stage, std::uint8_t value);
  void SetPhaseArtRev(std::uint8_t phase, std::uint8_t value);
  // The first set stage or phase entry, 255 when none.
  std::uint8_t GetStageArtRev() const;
  std::uint8_t GetPhaseArtRev() const;
  // The stage number, else the phase name, else "".
  QString GetArtRevText() const;
  // What a typed text names: an existing stage by its number, an existing
  // phase by its name (case ignored), or nothing for an empty text. Anything
  // else gives no value. The grid check and the store both use it.
  static std::optional<ArtRevTarget> ParseArtRevText(const QString& text);
  // Stores what the text names (an empty text clears both); false and nothing
  // changed for any other text.
  bool SetArtRevFromText(const QString& text);
  // Whether a reversion target lies in the stream whose stages the flags
  // give (one entry per stage): no reversion does; a stage the flags hold;
  // a phase whose lowest-numbered stage that runs it is one of them. A text
  // that named nothing (no target) does not.
  static bool IsReversionIn(const std::optional<ArtRevTarget>& target, const ByteArray& stageFlags);

  // The lowest phase that runs in a stage of this stream and whose lamp
  // sequence is of the category; 255 when none.
  std::uint8_t GetFirstPhaseType(std::uint8_t category) const;

 private:
  static inline std::array<std::uint8_t, kStreamWideCount> s_streamWide = {0, 0, 1, 0};

  int SetByte(ByteField field, std::uint8_t v) {
    m_bytes[field] = v;
    return 0;
  }
  bool SetText(TextField field, const QString& v);
  int CopyArray(ArrayField array, const ByteArray& source);
  // The special stages hold stage numbers: they follow a stage inserted or
  // deleted at the position (a deleted stage leaves none, 255).
  void FollowStageNumbers(std::uint8_t position, bool inserted);
  int AddEntryAt(ArrayField array, std::uint8_t position, const char* name);
  int DelEntry(ArrayField array, std::uint8_t position, const char* name);

  std::array<std::uint8_t, kByteFieldCount> m_bytes{};
  std::array<QString, kTextFieldCount> m_texts;
  std::array<ByteArray, kArrayFieldCount> m_arrays;

  FieldBinding m_fields;
};
