/*
 * Holds the opcode records in one constant array, handed out whole as a span or searched by name
 * from the front. The array lives as long as the program, so a span over it does not expire.
 */
#include "conditioning/ConditioningOpcodeTable.h"

#include <array>

namespace {

constexpr std::array<CONDITIONING_OPCODE, ConditioningOpcodeTable::kCount> kOpcodes{{
    {u"EXIT", 0},    {u"FETCH", 1},   {u".", 2},       {u"+", 3},       {u"XOR", 4},     {u"/", 5},
    {u"STORE", 6},   {u"notusd", 7},  {u"notusd", 8},  {u"notusd", 9},  {u"ANDST", 10},  {u"ORSTR", 11},
    {u"notusd", 12}, {u"JIF", 13},    {u"DUP", 14},    {u"RUN", 15},    {u"JUMP", 16},   {u"EFETCH", 17},
    {u"EQL", 18},    {u"GRT", 19},    {u"notusd", 20}, {u"notusd", 21}, {u"notusd", 22}, {u"notusd", 23},
    {u"notusd", 24}, {u"notusd", 25}, {u"notusd", 26}, {u"LOD", 27},    {u"INC", 28},    {u"DEC", 29},
    {u"RAN", 30},    {u"HLD", 31},    {u"REL", 32},    {u"CLR", 33},
}};

}  // namespace

std::span<const CONDITIONING_OPCODE> ConditioningOpcodeTable::Records() { return kOpcodes; }

std::optional<std::uint16_t> ConditioningOpcodeTable::Find(QStringView name) {
  // Names are not unique: a search for "notusd" stops at the first of them and gives 7.
  for (const CONDITIONING_OPCODE& opcode : kOpcodes)
    if (name == QStringView(opcode.name)) return opcode.code;
  return std::nullopt;
}
