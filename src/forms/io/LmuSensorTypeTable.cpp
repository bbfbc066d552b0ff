#include "forms/io/LmuSensorTypeTable.h"

#include "foundation/StringTable.h"

namespace lmu_sensor_types {

namespace {

// The text of each of the data object's sensor types, in the same order.
constexpr std::array<int, kEntries> kTextIds = {
    40057,  // "As Seq."
    40058,  // "None"
    40157,  // "R,G,A"
    40164,  // "R,RW,G"
    40170,  // "G"
    40158,  // "R,G,A,FA"
    40159,  // "R,G,A,FR"
    40160,  // "R,FG,A"
    40161,  // "R,FG,A,FR"
    40162,  // "R,G,FA"
    40163,  // "R,GFA"
    40165,  // "R,RW,G,FR"
    40166,  // "R,RW,FG"
    40167,  // "R,G"
    40169,  // "FG"
    40171,  // "xR,G,A Not Red (Was Special 1)"
    40172,  // "R,A,xG Not Green (Was Special 2)"
    40173,  // "R,xA,xG Red Only (Was Special 3)"
    40174,  // "R,G,xW No Wait (Was Special 4)"
    40175,  // "WigWag (Was Special 5)"
    42035,  // "Special 6"
    42036,  // "Special 7"
    42037,  // "Special 8"
    42038,  // "Special 9"
    40059,  // "Wait"
    40060,  // "Regulatory Sign"
    40061,  // "Switched Tube"
    40168,  // "Switched Sign/Bulb, One Drive Per Phase Any Colour"
};

}  // namespace

const std::array<Entry, kEntries>& Table() {
  static const std::array<Entry, kEntries> table = [] {
    std::array<Entry, kEntries> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {CDLmu::kSensorTypes[i], kTextIds[i]};
    return entries;
  }();
  return table;
}

int IndexOf(std::uint8_t code, int entries) {
  const auto& table = Table();
  for (int i = 0; i < entries && i < kEntries; ++i)
    if (table[static_cast<std::size_t>(i)].code == code) return i;
  return -1;
}

std::uint8_t CodeOf(int index) {
  if (index < 0 || index >= kEntries) return Table()[kNoneEntry].code;
  return Table()[static_cast<std::size_t>(index)].code;
}

QString Text(int index) {
  if (index < 0 || index >= kEntries) return {};
  return LoadText(Table()[static_cast<std::size_t>(index)].textId);
}

QString TextOfCode(std::uint8_t code) {
  const int index = IndexOf(code);
  return index < 0 ? LoadText(kNotApplicableText) : Text(index);
}

QStringList Texts(int entries) {
  QStringList texts;
  for (int i = 0; i < entries && i < kEntries; ++i) texts << Text(i);
  return texts;
}

}  // namespace lmu_sensor_types
