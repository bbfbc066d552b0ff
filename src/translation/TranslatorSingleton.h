#pragma once

#include <new>

// The life of a translator: one process-wide instance, made on first use in
// a translation run and deleted by the translation driver at its end, so that
// no translator state outlives a run.
//
// class CTExample : public TranslatorSingleton<CTExample> {
//   friend class TranslatorSingleton<CTExample>;
//   CTExample() = default;
// };
template <class T>
class TranslatorSingleton {
 public:
  // The instance, made when there is none; null only when memory runs out.
  static T* GetInstance() {
    if (!s_instance) {
      try {
        s_instance = new T();
      } catch (const std::bad_alloc&) {
        s_instance = nullptr;
      }
    }
    return s_instance;
  }
  // The instance or null; never makes one.
  static T* GetPointer() { return s_instance; }
  static void DeleteInstance() {
    delete s_instance;
    s_instance = nullptr;
  }

 protected:
  TranslatorSingleton() = default;
  TranslatorSingleton(const TranslatorSingleton&) = delete;
  TranslatorSingleton& operator=(const TranslatorSingleton&) = delete;

 private:
  static inline T* s_instance = nullptr;
};
