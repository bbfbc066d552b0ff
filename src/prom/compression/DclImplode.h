#pragma once

#include <cstddef>
#include <span>

#include "prom/compression/DclFormat.h"

// Compresses the bytes read through a callback into a DCL implode stream
// (see DclFormat.h), handing the stream to a write callback in chunks of
// kOutputChunk bytes and one last shorter chunk.
class DclImplode {
 public:
  static constexpr unsigned kOutputChunk = 2048;

  // work: at least DclFormat::kWorkBufferSize bytes, aligned as operator new gives.
  // dictionarySize: 1024, 2048 or 4096.
  static DclFormat::Result Run(DclFormat::ReadFunction read, DclFormat::WriteFunction write,
                               std::span<std::byte> work, void* param, DclFormat::LiteralMode mode,
                               unsigned dictionarySize);
};
