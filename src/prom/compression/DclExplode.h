#pragma once

#include <cstddef>
#include <span>

#include "prom/compression/DclFormat.h"

// Expands a DCL implode stream (either literal mode, any of the three
// dictionary sizes) read through a callback, handing the expanded bytes to a
// write callback. Nothing read is trusted: every code, length and distance is
// checked before use, and a stream that ends early or refers back before its
// first byte is refused as bad data.
class DclExplode {
 public:
  // work: at least DclFormat::kWorkBufferSize bytes, aligned as operator new gives.
  static DclFormat::Result Run(DclFormat::ReadFunction read, DclFormat::WriteFunction write,
                               std::span<std::byte> work, void* param);
};
