#pragma once

#include <memory>
#include <new>
#include <vector>

// The process-wide storage of the data objects. No object belongs to the
// document: each class keeps its instances and offers the functions the
// document's section registry stores.

// A class with one instance: class CDExample : public CDConfigItem, public ConfigSingleton<CDExample>.
template <class T>
class ConfigSingleton {
 public:
  // The instance, created with its defaults on first use; null if it cannot be created.
  static T* GetInstance() {
    if (!instance_) {
      try {
        instance_ = new T();
      } catch (const std::bad_alloc&) {
        instance_ = nullptr;
      }
    }
    return instance_;
  }
  // The instance or null; never creates it.
  static T* GetPointer() { return instance_; }
  static void DeleteInstance() {
    delete instance_;
    instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

// A class with one object per occurrence of its section. The class adds its
// own New, which appends an object or hands out a free one as its rule says.
template <class T>
class ConfigCollection {
 public:
  using Array = std::vector<std::unique_ptr<T>>;

  // The array, or null before the first New.
  static Array* GetPointer() { return array_.get(); }
  static void DeleteAll() { array_.reset(); }

 protected:
  // The array, created on first use; null if it cannot be created.
  static Array* CreateArray() {
    try {
      if (!array_) array_ = std::make_unique<Array>();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return array_.get();
  }
  // A new object with its defaults at the end of the array; null on failure.
  static T* Append() {
    Array* array = CreateArray();
    if (!array) return nullptr;
    try {
      array->push_back(std::make_unique<T>());
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return array->back().get();
  }

 private:
  static inline std::unique_ptr<Array> array_;
};
