#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/StructureChange.h"

// What tells one square phase or stage matrix section from another.
struct MatrixSectionDescription {
  const char* className;   // in the developer messages: "CDInterGreens"
  const char* header;      // "[InterGreens]"
  const char* linePrefix;  // before the unknown-line message: "CDIntergreens::"
  std::uint8_t fill;       // the cells of a new phase or stage
  bool byStage;            // indexed by stage, else by phase
  // The speed-discrimination delays: a new phase is affected by and affects
  // every other phase (1 off the diagonal); stray lines and the end of the
  // file pass without a message.
  bool affectedByEveryPhase;
};

// A section holding one square matrix over the phases (real phases first,
// then dummy phases) or over the stages, which follows the phase or stage
// list through insertions and deletions. The classes differ only by their
// description and the extra field some of them hold.
class CDMatrixSection : public CD32X32Array {
 public:
  explicit CDMatrixSection(const MatrixSectionDescription& description);

  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;
  void CalculateCrc(std::uint8_t* crc) override { AddArrayToCrc(crc); }

  // ---- the phase hooks, run after the phase list changed its counters; 0 done, 1 not done
  void OnAppendDummyPhase();
  int OnAddDummyPhaseAt(std::uint8_t position);
  void OnDelLastDummyPhase();
  void OnAppendRealPhase();
  int OnAddRealPhase(std::uint8_t position);
  void OnDelLastRealPhase();
  int OnDelPhaseAt(std::uint8_t position);
  // ---- the stage hooks
  void OnAppendStage() { Add(m_description.fill); }
  int OnAddStageAt(std::uint8_t position) { return InsertAt(position, m_description.fill); }
  int OnDelStageAt(std::uint8_t position) { return DeleteAt(position); }
  void OnDelLastStage();

 protected:
  // The extra field of a class: offered each line not ending the section,
  // before the "**SOA" test (fieldFirst) or after it.
  virtual bool LoadExtraField(const QString& /*line*/) { return false; }
  virtual bool ExtraFieldFirst() const { return true; }
  virtual void SaveBeforeBlock(TextLineFile& /*file*/) {}
  virtual void SaveAfterBlock(TextLineFile& /*file*/) {}

 private:
  // A new phase's row and column at index: filled, or for the
  // speed-discrimination delays 1 except the diagonal cell.
  int InsertPhase(int index);
  void ReportUnknownLine(const QString& line) const;
  void ShowGroupMessage(const char* group, const char* hook) const;

  const MatrixSectionDescription& m_description;
};

// The singleton functions and static hooks of a matrix section class T,
// which offers `static const MatrixSectionDescription kDescription`.
template <class T>
class MatrixSectionOf : public ConfigSingleton<T> {
  using Base = ConfigSingleton<T>;

 public:
  static QString GetSectionHeader() { return QLatin1String(T::kDescription.header); }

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

  static void AppendStage() {
    Run([](T& m) { m.OnAppendStage(); });
  }
  static int AddStageAt(std::uint8_t p) {
    return Result([p](T& m) { return m.OnAddStageAt(p); });
  }
  static int DelStageAt(std::uint8_t p) {
    return Result([p](T& m) { return m.OnDelStageAt(p); });
  }
  static void DelLastStage() {
    Run([](T& m) { m.OnDelLastStage(); });
  }

  // The hooks of the events the class follows, as a participant of the structure change.
  static StructureChange& StructureHooks() {
    static Hooks hooks;
    return hooks;
  }

 private:
  template <class Action>
  static void Run(Action action) {
    if (T* matrix = Base::GetPointer()) action(*matrix);
  }
  template <class Action>
  static int Result(Action action) {
    T* matrix = Base::GetPointer();
    return matrix ? action(*matrix) : 1;
  }

  class Hooks final : public StructureChange {
   public:
    void AppendRealPhase() override {
      Phase([] { T::AppendRealPhase(); });
    }
    void AddRealPhase(std::uint8_t p) override {
      Phase([p] { T::AddRealPhase(p); });
    }
    void AppendDummyPhase() override {
      Phase([] { T::AppendDummyPhase(); });
    }
    void AddDummyPhaseAt(std::uint8_t p) override {
      Phase([p] { T::AddDummyPhaseAt(p); });
    }
    void DelPhaseAt(std::uint8_t p) override {
      Phase([p] { T::DelPhaseAt(p); });
    }
    void DelLastRealPhase() override {
      Phase([] { T::DelLastRealPhase(); });
    }
    void DelLastDummyPhase() override {
      Phase([] { T::DelLastDummyPhase(); });
    }
    void AppendStage() override {
      Stage([] { T::AppendStage(); });
    }
    void AddStageAt(std::uint8_t p) override {
      Stage([p] { T::AddStageAt(p); });
    }
    void DelStageAt(std::uint8_t p) override {
      Stage([p] { T::DelStageAt(p); });
    }
    void DelLastStage() override {
      Stage([] { T::DelLastStage(); });
    }

   private:
    template <class Action>
    static void Phase(Action action) {
      if (!T::kDescription.byStage) action();
    }
    template <class Action>
    static void Stage(Action action) {
      if (T::kDescription.byStage) action();
    }
  };
};
