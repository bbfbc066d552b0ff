#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "facilities/Lmu.h"

// The sensor types of the lamp monitoring unit ("Type:" of CDLmu), in the
// order the lamp monitoring screens list them (CDLmu::kSensorTypes): entry
// index, the code stored and the string of its text. On-board sensors are offered the first
// kOnBoardEntries, external sensors all of them.
namespace lmu_sensor_types {

struct Entry {
  std::uint8_t code;
  int textId;
};

constexpr int kEntries = static_cast<int>(CDLmu::kSensorTypes.size());
constexpr int kOnBoardEntries = CDLmu::kOnBoardSensorTypes;
// Entry 1, "None" (code 255); entry 25, "Regulatory Sign" (code 7).
constexpr int kNoneEntry = 1;
constexpr int kRegulatorySignEntry = 25;
// The entries a sensor of a switched-sign output can take: "Wait",
// "Switched Tube" and "Switched Sign/Bulb, One Drive Per Phase Any Colour".
constexpr std::array<int, 3> kSwitchedSignEntries = {24, 26, 27};
// "N/A": the text of a code without an entry.
constexpr int kNotApplicableText = 41943;

const std::array<Entry, kEntries>& Table();

// The entry of a code among the first `entries` of the table; -1 when it has none there.
int IndexOf(std::uint8_t code, int entries = kEntries);
// The code of entry `index`; nothing is read outside the table (255, "None", then).
std::uint8_t CodeOf(int index);
// The text of entry `index`; empty outside the table.
QString Text(int index);
// The text of a code, "N/A" when the table has no entry for it.
QString TextOfCode(std::uint8_t code);
// The texts of the first `entries` entries, in list order.
QStringList Texts(int entries = kEntries);

}  // namespace lmu_sensor_types
