#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Puts the objects of a list read from a file into the order of the numbers
// their sections carry ("PhaseNo:", "Stage No:", "Stream No:", "SequenceId:"):
// each object goes to the slot of its number; objects whose slot is taken
// wait, and fill the slots left empty in ascending order, keeping their
// order. Nothing changes while any number is not below the list's size, so a
// list whose later sections are still to be read keeps its reading order.
template <class T, class NumberOf>
void OrderByNumber(std::vector<std::unique_ptr<T>>& list, NumberOf numberOf) {
  const std::size_t count = list.size();
  for (const auto& object : list)
    if (object && std::size_t(numberOf(*object)) >= count) return;
  std::vector<std::unique_ptr<T>> copy = std::move(list);
  list.clear();
  list.resize(count);
  std::vector<std::unique_ptr<T>> waiting;
  for (auto& object : copy) {
    if (!object) continue;
    auto& slot = list[numberOf(*object)];
    if (!slot)
      slot = std::move(object);
    else
      waiting.push_back(std::move(object));
  }
  auto next = waiting.begin();
  for (auto& slot : list)
    if (!slot && next != waiting.end()) slot = std::move(*next++);
}
