#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "datamodel/ElementAccess.h"
#include "link/CRMergeChanges.h"

// How a merge handler gives up: it raises MergeStop with its result code
// before it has changed anything, and the merge takes the code as the
// handler's result. It is no std::exception, so it never reads as an error
// raised inside a data object (result 8).
struct MergeStop {
  int code;
};

[[noreturn]] inline void StopMerge(int code) { throw MergeStop{code}; }

// A number read from the row; one that does not fit 32 bits is not accepted.
inline int RequireDecoded(const std::optional<int>& value) {
  if (!value) StopMerge(CRMergeChanges::kFailed);
  return *value;
}

// A value stored in a byte field: one that does not fit is not accepted
// rather than stored cut to its low byte.
inline std::uint8_t ByteValue(int value) {
  if (value < 0 || value > 0xFF) StopMerge(CRMergeChanges::kFailed);
  return static_cast<std::uint8_t>(value);
}

// An index into an element's array: outside it raises the invalid-argument
// error (result 8), never a wrapped 8-bit index that reaches another entry.
template <typename Array>
std::size_t ArrayIndex(const Array& array, long long index) {
  if (index < 0 || index >= static_cast<long long>(std::size(array)))
    ThrowIndexOutsideArray(index, static_cast<long long>(std::size(array)));
  return static_cast<std::size_t>(index);
}

// An index into a collection or a choice among a fixed few: outside it the
// item cannot be updated (result 10).
inline void RequireIndex(long long index, long long count) {
  if (index < 0 || index >= count) StopMerge(CRMergeChanges::kObjectOrIndex);
}

// A data object the handler needs; null means the item cannot be updated.
template <typename T>
T& RequireObject(T* object) {
  if (!object) StopMerge(CRMergeChanges::kObjectOrIndex);
  return *object;
}
