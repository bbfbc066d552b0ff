#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

// One operation of the controller's conditioning machine: its name (up to 6
// characters) and its code word, which equals its position in the table.
struct CONDITIONING_OPCODE {
  const char16_t* name;
  std::uint16_t code;
};

// The 34 opcodes. "notusd" marks codes without an operation.
class ConditioningOpcodeTable {
 public:
  static constexpr int kCount = 34;

  enum Code : std::uint16_t {
    kExit = 0,  // also ends the code of the last page
    kFetch = 1,
    kAnd = 2,  // "."
    kOr = 3,   // "+"
    kXor = 4,
    kNot = 5,  // "/"
    kStore = 6,
    kAndStore = 10,     // ANDST
    kOrStore = 11,      // ORSTR
    kJumpIfFalse = 13,  // JIF
    kDup = 14,
    kRun = 15,
    kJump = 16,
    kExtendedFetch = 17,  // EFETCH
    kEqual = 18,          // EQL
    kGreater = 19,        // GRT
    kLod = 27,
    kInc = 28,
    kDec = 29,
    kRan = 30,
    kHld = 31,
    kRel = 32,
    kClr = 33,
  };

  static std::span<const CONDITIONING_OPCODE> Records();
  // The code of exactly this name (case-sensitive), or nothing.
  static std::optional<std::uint16_t> Find(QStringView name);
};
