#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

// Bounded element access of the data objects' array members. An index
// outside the array raises the invalid-argument error, which the command
// boundary reports.

[[noreturn]] inline void ThrowIndexOutsideArray(long long index, long long size) {
  throw std::invalid_argument("index " + std::to_string(index) + " outside an array of " +
                              std::to_string(size) + " elements");
}

// The element at an 8-bit index (an index of 256 reads element 0); a copy for texts.
template <typename Array>
auto GetElement(const Array& array, std::uint8_t index) -> typename Array::value_type {
  if (static_cast<long long>(index) >= static_cast<long long>(std::size(array)))
    ThrowIndexOutsideArray(index, static_cast<long long>(std::size(array)));
  return array[index];
}

// The element at a full-integer index; a negative index is refused as well.
template <typename Array>
auto GetElementAt(const Array& array, long long index) -> typename Array::value_type {
  if (index < 0 || index >= static_cast<long long>(std::size(array)))
    ThrowIndexOutsideArray(index, static_cast<long long>(std::size(array)));
  return array[index];
}

// A two-dimensional table kept as a list of rows.
template <typename Table>
auto GetTableElement(const Table& table, std::uint8_t row, std::uint8_t column) ->
    typename Table::value_type::value_type {
  return GetElement(GetElement(table, row), column);
}

// A two-dimensional table of 32 columns kept in one array (row × 32 + column).
template <typename Array>
auto GetGridElement(const Array& array, std::uint8_t row, std::uint8_t column) -> typename Array::value_type {
  return GetElementAt(array, static_cast<long long>(row) * 32 + column);
}
