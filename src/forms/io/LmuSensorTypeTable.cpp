#include "forms/io/LmuSensorTypeTable.h"

#include "foundation/StringTable.h"

namespace lmu_sensor_types {

const std::array<Entry, kEntries>& Table() {
  static const std::array<Entry, kEntries> table = {{
      {254, 40057},  // "As Seq."
      {255, 40058},  // "None"
      {1, 40157},    // "R,G,A"
      {10, 40164},   // "R,RW,G"
      {29, 40170},   // "G"
      {18, 40158},   // "R,G,A,FA"
      {23, 40159},   // "R,G,A,FR"
      {16, 40160},   // "R,FG,A"
      {24, 40161},   // "R,FG,A,FR"
      {25, 40162},   // "R,G,FA"
      {26, 40163},   // "R,GFA"
      {27, 40165},   // "R,RW,G,FR"
      {28, 40166},   // "R,RW,FG"
      {4, 40167},    // "R,G"
      {17, 40169},   // "FG"
      {30, 40171},   // "xR,G,A Not Red (Was Special 1)"
      {31, 40172},   // "R,A,xG Not Green (Was Special 2)"
      {32, 40173},   // "R,xA,xG Red Only (Was Special 3)"
      {33, 40174},   // "R,G,xW No Wait (Was Special 4)"
      {34, 40175},   // "WigWag (Was Special 5)"
      {35, 42035},   // "Special 6"
      {36, 42036},   // "Special 7"
      {37, 42037},   // "Special 8"
      {38, 42038},   // "Special 9"
      {6, 40059},    // "Wait"
      {7, 40060},    // "Regulatory Sign"
      {9, 40061},    // "Switched Tube"
      {8, 40168},    // "Switched Sign/Bulb, One Drive Per Phase Any Colour"
  }};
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
