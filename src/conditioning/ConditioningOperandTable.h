#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <vector>

#include "conditioning/ConditioningFirmware.h"

// What of the junction's structure an operand names by its letter or number.
enum class StructureItem : std::uint8_t { None, Phase, Stage, Stream };

// The phase, stage or stream an operand names: PHASEC names phase 2, STAGE3
// stage 3, DISFT1 stream 1.
struct NamedPosition {
  StructureItem item = StructureItem::None;
  int position = 0;  // the phase index (A is 0), the stage or the stream number
};

// One controller variable that conditioning can read and write: its bit mask
// and byte index in the controller's conditioning data (for the Intel layout),
// the move of that byte for a controller that stores values most significant
// byte first, and the firmware that has it.
struct CONDITIONING_OPERAND {
  QString name;           // at most 13 characters, letters and digits
  std::int32_t mask = 0;  // 1, 2, 4 ... 128 for one bit, 255 for the byte; 0 for MAXSETA and ALTDFMA
  std::int32_t byte = 0;  // 0 to 1113
  std::int32_t orderAdjustment = 0;  // +3, +1, -1, -3 or 0
  FirmwareRange firmware;
  // The phase, stage or stream of the junction the variable belongs to, by
  // position; none for variables of the whole controller, for set letters
  // (MAXSETB) and for numbered items of other kinds (UTCF3, CCTO2).
  NamedPosition names;

  // The byte index the code addresses for the given layout.
  std::int32_t ByteFor(bool intelLayout) const { return intelLayout ? byte : byte + orderAdjustment; }
};

// The fixed vocabulary of conditioning operands (5390 names). Most names form
// families (a stem with a phase letter or a number); the table is built from
// the family descriptions and the single names on first use and never changes.
class ConditioningOperandTable {
 public:
  static constexpr int kNameCount = 5390;
  static constexpr int kLongestName = 13;

  // The entries in table order.
  static std::span<const CONDITIONING_OPERAND> Entries();
  // The entry of exactly this name (case-sensitive), or null. Names of 14 or
  // more characters never match.
  static const CONDITIONING_OPERAND* Find(QStringView name);

  // Each family as described (member count, first and last byte) beside what
  // the build made of it, so that the descriptions can be checked as data.
  struct FamilyCheck {
    QString pattern;  // stem, "{}" for the member, suffix
    int describedCount;
    int describedFirstByte;
    int describedLastByte;
    int builtCount;
    int builtFirstByte;
    int builtLastByte;
  };
  static std::vector<FamilyCheck> FamilyChecks();
  static int SingleNameCount();
};
