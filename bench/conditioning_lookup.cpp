// Operand-table lookups of the first, the last and an unknown name, and
// lookups in a 500-line extended-identifier file (read from its start each time).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "conditioning/ConditioningOperandTable.h"
#include "conditioning/ExtendedIdFile.h"

namespace {

void LookUpOperand(benchmark::State& state, const QString& name) {
  for (auto _ : state) benchmark::DoNotOptimize(ConditioningOperandTable::Find(name));
  state.SetItemsProcessed(state.iterations());
}

void BM_OperandFirstName(benchmark::State& state) {
  LookUpOperand(state, ConditioningOperandTable::Entries().front().name);
}
BENCHMARK(BM_OperandFirstName);

void BM_OperandLastName(benchmark::State& state) {
  LookUpOperand(state, ConditioningOperandTable::Entries().back().name);
}
BENCHMARK(BM_OperandLastName);

void BM_OperandUnknownName(benchmark::State& state) { LookUpOperand(state, QStringLiteral("NOSUCHNAME")); }
BENCHMARK(BM_OperandUnknownName);

// A file of 500 data lines; the name looked up is on line 1, line 500 or none.
void LookUpExtendedId(benchmark::State& state, const QString& name) {
  QTemporaryDir folder;
  const QString path = folder.filePath(CCExtendedIdFile::FileName());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write the file");
    return;
  }
  for (int i = 0; i < 500; ++i)
    file.write(QStringLiteral("XID%1 1 A4 %2 3 512 1\r\n").arg(i).arg(i, 0, 16).toLatin1());
  file.close();
  const CCExtendedIdFile ids(path);
  ExtendedIdentifier found;
  for (auto _ : state) benchmark::DoNotOptimize(ids.Find(name, false, &found));
  state.SetItemsProcessed(state.iterations());
}

void BM_ExtendedIdFirstLine(benchmark::State& state) { LookUpExtendedId(state, QStringLiteral("XID0")); }
BENCHMARK(BM_ExtendedIdFirstLine);

void BM_ExtendedIdLastLine(benchmark::State& state) { LookUpExtendedId(state, QStringLiteral("XID499")); }
BENCHMARK(BM_ExtendedIdLastLine);

void BM_ExtendedIdUnknown(benchmark::State& state) { LookUpExtendedId(state, QStringLiteral("NOSUCHNAME")); }
BENCHMARK(BM_ExtendedIdUnknown);

}  // namespace

BENCHMARK_MAIN();
