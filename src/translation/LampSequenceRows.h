#pragma once

#include <cstdint>
#include <span>

// The rows of the lamp sequence state table (items 584-591) that a sequence
// fills: where a row's colour and time come from, its class and the rows it
// leads to. Rows not listed (44 to 49) stay 0.
struct LampSequenceRow {
  // Where the colour (byte 0) and the time (bytes 2, 3) come from.
  enum class Source : std::uint8_t {
    Step,          // step `step` of transition `transition`: its colour and its time text
    Blank,         // colour 0, the fixed time code and value
    Standby,       // the standby colour, the fixed time
    NoRightOfWay,  // the steady no-right-of-way colour, the fixed time
    RightOfWay,    // the steady right-of-way colour, the fixed time
  };
  // Row classes (byte 1).
  static constexpr std::uint8_t kStepRow = 16;
  static constexpr std::uint8_t kSteadyNoRightOfWay = 4;
  static constexpr std::uint8_t kTowardsRightOfWay = 8;
  static constexpr std::uint8_t kSteadyRightOfWay = 1;
  static constexpr std::uint8_t kTowardsNoRightOfWay = 2;
  // Which flexible-sequence flags are ORed into the time code (byte 2).
  static constexpr std::uint8_t kExportFlag = 1;
  static constexpr std::uint8_t kPedestrianFlag = 2;
  static constexpr std::uint8_t kTrafficFlag = 4;

  const char* group;
  std::uint8_t row;
  Source source;
  std::uint8_t transition;  // CDLampSequence::Transition, for Source::Step
  std::uint8_t step;        // 0 to 2, for Source::Step
  std::uint8_t code;        // the time code of the other sources
  std::uint8_t value;       // and their time value
  std::uint8_t rowClass;
  std::uint8_t flags;  // of kExportFlag, kPedestrianFlag, kTrafficFlag
  // Bytes 4 to 9: next row when the lamps are switched off, when part-time
  // operation starts, of a two-row entry group, when the step's time has
  // run, towards no right of way, towards right of way; 0 for none.
  std::uint8_t lampsOff;
  std::uint8_t partTime;
  std::uint8_t entryNext;
  std::uint8_t timeRun;
  std::uint8_t towardsNoRightOfWay;
  std::uint8_t towardsRightOfWay;
};

std::span<const LampSequenceRow> LampSequenceRows();
