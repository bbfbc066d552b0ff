#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// Manual step-on, section "[ManualStepOn]": up to 32 steps, each with a step
// time shared by every stream, and per stream the stage it moves to at each
// step. The matrix holds one row per stream and one cell per step (255: no
// stage). The manual step-on screen and the stage translation use the
// members directly.
class CDManStepOn : public CD32X32Array, public ConfigSingleton<CDManStepOn> {
 public:
  static constexpr const char* kClassName = "CDManStepOn";
  static constexpr int kSteps = 32;
  static constexpr int kMaxStreams = 8;
  static constexpr std::uint8_t kNoStage = 255;
  // A step's time, in seconds.
  static constexpr ValueRange kStepTimeRange = kByteRange;
  // The stage a stream steps to, and a stream's all-red stage: a stage of
  // the junction, or 255 for none. A blank step cell is none; the all-red
  // box of the manual step-on screen takes a stage only (a stream never
  // given an all-red stage holds none, which the screen shows as 0). The
  // screen, the importer and the translation ask this.
  static constexpr ValueRange StageRange(long long stages) {
    return ValueRange{0, stages - 1}.OrNone(kNoStage);
  }

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // The step times themselves; entry n is the time of step n, 0 for none.
  ByteArray& GetStepTimes() { return m_stepTimes; }
  // Copies as many times as both arrays hold; 0.
  int SetStepTimes(const ByteArray& times);
  // 0 when stored; 1 for a step outside the array (nothing changes).
  int SetStepTime(std::uint8_t step, std::uint8_t time);
  // The step's time; 0 for a step outside the array.
  std::uint8_t GetStepTime(std::uint8_t step) const;

  // The stream hooks: the matrix keeps one row per stream, a new stream's row
  // holds no stages. Without the object they do nothing (1 where a value is given).
  static void AddStream();
  static int AddStreamAt(std::uint8_t position);
  static void DelLastStream();
  static int DelStreamAt(std::uint8_t position);
  // The stream hooks as a participant of the structure change.
  static StructureChange& StructureHooks();
  // The cells name stages: they follow stage insertions and deletions.
  static void RenumberStages(std::uint8_t position, bool inserted);

 private:
  friend class ConfigSingleton<CDManStepOn>;
  CDManStepOn();

  ByteArray m_stepTimes;
  ByteArrayFieldMap m_fields;
};
