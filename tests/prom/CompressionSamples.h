#pragma once

// Inputs for the compression tests and benchmark, made here so that they are
// the same on every machine: std::mt19937's output is fixed by the standard.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace CompressionSamples {

using Bytes = std::vector<std::uint8_t>;

inline Bytes RandomBytes(std::size_t size, std::uint32_t seed = 20) {
  std::mt19937 engine(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(engine() >> 24);
  return bytes;
}

// Random picks from a small alphabet: compresses, but not much and steadily.
inline Bytes RandomLetters(std::size_t size, std::uint32_t seed = 7) {
  static const char kLetters[] = "etaoinsrlcdu ,0123456789";
  std::mt19937 engine(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(kLetters[engine() % (sizeof kLetters - 1)]);
  return bytes;
}

inline Bytes EveryByteValue() {
  Bytes bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

// Text shaped like a configuration source file: objects of a few section
// types, each type with its own fixed fields ("Name:value" lines and
// comma-terminated arrays) holding mostly default values, CR LF line ends.
inline Bytes ConfigurationText(std::size_t size, std::uint32_t seed = 1) {
  struct Section {
    const char* header;
    std::vector<const char*> fields;
    int arrayEvery;  // every n-th field is an array of 32
  };
  static const std::vector<Section> kSections = {
      {"[Phase]",
       {"Phase Name", "Phase Type", "Min Green", "Max Green 1", "Max Green 2", "Intergreen Delay",
        "Lamp Sequence", "Demand Type", "Revertive Demand", "Opposing Phases", "Conflicts"},
       4},
      {"[Stage]",
       {"Stage Name", "Phases In Stage", "Stage Moves", "Prohibited Moves", "Alternative Moves",
        "Ignore Moves", "Reserve State"},
       2},
      {"[IOLine]", {"Line Name", "Card", "Port", "Usage", "Invert", "Fault Monitor", "Description"}, 0},
      {"[TimeSwitchEvent]", {"Day Type", "Start Time", "Action", "Parameter", "Plan"}, 0},
  };
  std::mt19937 engine(seed);
  auto pick = [&engine](int below) { return static_cast<int>(engine() % static_cast<unsigned>(below)); };
  std::string text =
      "[ConfigGeneral]\r\nJunction Name:Example Road / Station Street\r\nFirmware:KX512 iss 4\r\n**EOO\r\n";
  for (int object = 0; text.size() < size; ++object) {
    const Section& section = kSections[pick(static_cast<int>(kSections.size()))];
    text += section.header;
    text += "\r\n";
    for (std::size_t f = 0; f < section.fields.size(); ++f) {
      text += section.fields[f];
      text += ':';
      if (section.arrayEvery != 0 && f % section.arrayEvery == 1) {
        for (int i = 0; i < 32; ++i) text += std::to_string(pick(8) == 0 ? pick(40) : 255) + ',';
      } else {
        text += std::to_string(pick(3) == 0 ? pick(120) : object % 24);
      }
      text += "\r\n";
    }
    text += "**EOO\r\n";
  }
  text.resize(size);
  return Bytes(text.begin(), text.end());
}

}  // namespace CompressionSamples
