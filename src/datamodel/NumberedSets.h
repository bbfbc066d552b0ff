#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "datamodel/ConfigInstances.h"
#include "foundation/UiServices.h"

// A collection of exactly SetCount numbered sets (four priority time sets or
// move restrictions, six LRT steps, eight LRT time sets or detector fault
// monitoring groups), made together by the first New. Each section of the
// file is read into the first set not read yet; a class that keeps its sets
// in the order of their numbers calls SortBySetNumber after each set is
// read. T offers GetSetNumber() and IsLoaded().
template <class T, int SetCount = 4>
class NumberedSets : public ConfigCollection<T> {
 public:
  static constexpr int kSetCount = SetCount;
  using Array = typename ConfigCollection<T>::Array;

  // The create function of the section: the first unread set, or the last set
  // when every set was read (a fifth section replaces what it held).
  static T* New() {
    if (!MakeSets()) return nullptr;
    Array& sets = *ConfigCollection<T>::GetPointer();
    for (auto& set : sets)
      if (!set->IsLoaded()) return set.get();
    return sets.back().get();
  }

  // Set n; null when there is no collection or n is past its end.
  static T* GetSet(int n) {
    if (n < 0) throw std::invalid_argument("negative set index " + std::to_string(n));
    Array* sets = ConfigCollection<T>::GetPointer();
    if (!sets || n >= int(sets->size())) return nullptr;
    return (*sets)[n].get();
  }

  // Puts each set at the place of its number; sets whose place is taken fill
  // the empty places in their order. 1 when there is no collection or a
  // number is past the last place (the order is then kept).
  static int SortBySetNumber() {
    Array* sets = ConfigCollection<T>::GetPointer();
    if (!sets) return 1;
    for (const auto& set : *sets)
      if (set->GetSetNumber() > int(sets->size()) - 1) return 1;
    Array placed(sets->size());
    std::deque<std::unique_ptr<T>> waiting;
    for (auto& set : *sets) {
      auto& place = placed[set->GetSetNumber()];
      if (place)
        waiting.push_back(std::move(set));
      else
        place = std::move(set);
    }
    for (auto& place : placed)
      if (!place) {
        place = std::move(waiting.front());
        waiting.pop_front();
      }
    *sets = std::move(placed);
    return 0;
  }

  // The place of a set in the collection; 0 when it is not in one.
  static std::uint8_t PositionOf(const T* set) {
    if (const Array* sets = ConfigCollection<T>::GetPointer())
      for (std::size_t i = 0; i < sets->size(); ++i)
        if ((*sets)[i].get() == set) return static_cast<std::uint8_t>(i);
    return 0;
  }

  // Runs action on every set; nothing when there is no collection.
  template <class Action>
  static void ForEachSet(Action action) {
    if (Array* sets = ConfigCollection<T>::GetPointer())
      for (auto& set : *sets)
        if (set) action(*set);
  }

 private:
  static bool MakeSets() {
    Array* sets = ConfigCollection<T>::GetPointer();
    if (sets && !sets->empty()) return true;
    sets = ConfigCollection<T>::CreateArray();
    if (!sets) {
      ShowDeveloperText(
          QStringLiteral("Unable to create Pointer array in %1::New").arg(QLatin1String(T::kClassName)));
      return false;
    }
    try {
      sets->reserve(kSetCount);
      while (sets->size() < std::size_t(kSetCount)) sets->push_back(std::make_unique<T>());
    } catch (const std::bad_alloc&) {
      ConfigCollection<T>::DeleteAll();
      return false;
    }
    return true;
  }
};
