#pragma once

// The packed configuration both Retrieve benches send: random text that
// compresses poorly enough for its packed size to be chosen, packed by the
// simulated controller to the size nearest below the target.

#include <QByteArray>

#include <cstdint>

#include "linksim/SimulatedRetrieveController.h"

namespace retrieve_bench {

inline constexpr int kTargetPacked = 49152;

inline QByteArray Text(int length) {
  QByteArray text;
  text.reserve(length);
  std::uint32_t state = 12345;
  while (text.size() < length) {
    state = state * 1103515245u + 12345u;
    const int r = static_cast<int>((state >> 16) % 40);
    text.append(r < 36    ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[r]
                : r == 36 ? ','
                : r == 37 ? ':'
                : r == 38 ? '\r'
                          : '\n');
  }
  return text;
}

// The packed source nearest below the target size, with its CRC.
inline QByteArray PackedSource(std::uint32_t& crc) {
  int low = 1000, high = 200000;
  QByteArray best;
  std::uint32_t bestCrc = 0;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    std::uint32_t c = 0;
    const QByteArray packed = SimulatedRetrieveController::Pack(Text(mid), c);
    if (packed.size() <= kTargetPacked) {
      low = mid;
      best = packed;
      bestCrc = c;
    } else {
      high = mid - 1;
    }
  }
  crc = bestCrc;
  return best;
}

}  // namespace retrieve_bench
