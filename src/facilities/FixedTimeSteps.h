#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// Linked fixed time, section "[LinkedFixedTime]": 32 steps with a time each,
// and a matrix of one row per stream and one column per step whose cell is
// the stage the stream runs at that step (255 none).
class CDFixedTimeSteps : public CD32X32Array, public ConfigSingleton<CDFixedTimeSteps> {
 public:
  static constexpr std::size_t kSteps = 32;
  static constexpr std::uint8_t kNoStage = 255;
  // A step's time, in seconds.
  static constexpr ValueRange kStepTimeRange = kByteRange;
  static constexpr int kMaxStreams = 8;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  const ByteArray& GetStepTimes() const { return m_stepTimes; }
  // Copies the entries both arrays have; 0.
  int SetStepTimes(const ByteArray& times);
  // 0 when stored; 1 for a step past the array (nothing changes).
  int SetStepTime(std::uint8_t step, std::uint8_t value);
  // 0 for a step past the array.
  std::uint8_t GetStepTime(std::uint8_t step) const;

  // ---- stream hooks, run after the stream list changed its count; a new row holds 255
  static void AddStream();
  // 0 done; 1 at 8 rows, for a position outside the streams, or without the object.
  static int AddStreamAt(std::uint8_t position);
  static void DelLastStream();
  // 0 done; 1 for a row that does not exist or without the object.
  static int DelStreamAt(std::uint8_t position);

  // The stream events: the rows follow the streams.
  static StructureChange& StructureHooks();
  // The stage events: the cells keep naming the same stages (255 when theirs goes).
  static StructureChange& StageRenumbering();

 private:
  friend class ConfigSingleton<CDFixedTimeSteps>;
  // One row of 255 per stream.
  CDFixedTimeSteps();

  ByteArray m_stepTimes;
  ByteArrayFieldMap m_fields;
};
