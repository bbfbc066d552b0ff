#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/StructureChange.h"

// What tells one matrix with a column per phase from another.
struct PhaseColumnMatrixDescription {
  const char* className;  // "CDDemToCon", in the messages
  const char* header;     // "[UTC/CLF DemandsToConsider]"
  // The developer messages of a position outside the real or the dummy group.
  const char* realGroupMessage;
  const char* dummyGroupMessage;
};

// A byte matrix with one column per phase (real phases first, then dummy
// phases) and rows that belong to something else (priority units, stages).
// The section holds the matrix block alone. The columns follow the phase
// list; a new column holds 0.
class CDPhaseColumnMatrix : public CD32X32Array {
 public:
  explicit CDPhaseColumnMatrix(const PhaseColumnMatrixDescription& description);

  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;
  void CalculateCrc(std::uint8_t* crc) override { AddArrayToCrc(crc); }

  // ---- phase hooks, run after the phase list changed its counters; 0 done, 1 not done
  void OnAppendDummyPhase();
  int OnAddDummyPhaseAt(std::uint8_t position);
  void OnDelLastDummyPhase();
  void OnAppendRealPhase();
  int OnAddRealPhase(std::uint8_t position);
  void OnDelLastRealPhase();
  int OnDelPhaseAt(std::uint8_t position);

 private:
  const PhaseColumnMatrixDescription& m_description;
};

// The singleton functions and the static phase hooks of a class T derived
// from CDPhaseColumnMatrix. Without the object the hooks change nothing and
// those with a result return 1.
template <class T>
class PhaseColumnMatrixOf : public ConfigSingleton<T> {
  using Base = ConfigSingleton<T>;

 public:
  static void AppendDummyPhase() {
    Run([](T& m) { m.OnAppendDummyPhase(); });
  }
  static int AddDummyPhaseAt(std::uint8_t p) {
    return Result([p](T& m) { return m.OnAddDummyPhaseAt(p); });
  }
  static void DelLastDummyPhase() {
    Run([](T& m) { m.OnDelLastDummyPhase(); });
  }
  static void AppendRealPhase() {
    Run([](T& m) { m.OnAppendRealPhase(); });
  }
  static int AddRealPhase(std::uint8_t p) {
    return Result([p](T& m) { return m.OnAddRealPhase(p); });
  }
  static void DelLastRealPhase() {
    Run([](T& m) { m.OnDelLastRealPhase(); });
  }
  static int DelPhaseAt(std::uint8_t p) {
    return Result([p](T& m) { return m.OnDelPhaseAt(p); });
  }

 protected:
  template <class Action>
  static void Run(Action action) {
    if (T* matrix = Base::GetPointer()) action(*matrix);
  }
  template <class Action>
  static int Result(Action action) {
    T* matrix = Base::GetPointer();
    return matrix ? action(*matrix) : 1;
  }

  // The phase events as a participant of the structure change.
  using PhaseHooks = PhaseEventHooks<T>;
};
