// Reading and writing a large configuration file through CUnicodeFile, and
// reading the same file with QFile::readLine and QString::fromUtf8 to compare.
#include <benchmark/benchmark.h>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "foundation/UnicodeFile.h"

namespace {

// Builds one list of section lines totalling at least 10 MB, writes it to a temporary file, and
// times reading that file in two ways and writing the same lines again. The benchmarks share one
// fixture through Data(), so they work on identical text. Each reports throughput from the size of
// the file on disk.
constexpr qsizetype kFileSize = 10 * 1024 * 1024;

// Section lines as the objects write them, with some texts beyond ASCII.
QStringList SectionLines() {
  QStringList lines;
  // Starts at 3 for the byte order mark. Each line adds its UTF-8 length plus 2 for CR LF, so
  // "**EOO" counts 7, and the loop ends with the first whole section that reaches the target.
  qsizetype bytes = 3;
  for (int section = 0; bytes < kFileSize; ++section) {
    QStringList body = {
        QStringLiteral("[Phase]"),
        QStringLiteral("PhaseNo:%1").arg(section % 32),
        QStringLiteral("Description:Crossing at M\u00fchlweg \u2013 north arm %1").arg(section),
        QStringLiteral("MinGreen:7"),
        QStringLiteral("Opposing: 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1,"),
        QStringLiteral("Intergreens:5,5,6,7,0,0,0,0,0,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,"),
        QStringLiteral("**EOO")};
    for (const QString& line : body) bytes += line.toUtf8().size() + 2;
    lines += body;
  }
  return lines;
}

// Members are initialised in declaration order: dir must come before path, which is built from it.
// The folder lasts as long as the fixture.
struct Fixture {
  QTemporaryDir dir;
  QString path;
  QStringList lines;
  Fixture() : path(dir.filePath(QStringLiteral("large.qsd"))), lines(SectionLines()) {
    CUnicodeFile file;
    file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite);
    for (const QString& line : lines) file.WriteString(line + QLatin1Char('\n'));
    file.Commit();
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void BM_UnicodeFileReadLines(benchmark::State& state) {
  for (auto _ : state) {
    CUnicodeFile file;
    file.Open(Data().path, CUnicodeFile::modeRead);
    QString line;
    qsizetype characters = 0;
    while (file.ReadString(line)) characters += line.size();
    benchmark::DoNotOptimize(characters);
  }
  state.SetBytesProcessed(state.iterations() * QFile(Data().path).size());
}
BENCHMARK(BM_UnicodeFileReadLines)->Unit(benchmark::kMillisecond);

void BM_QFileReadLineFromUtf8(benchmark::State& state) {
  for (auto _ : state) {
    QFile file(Data().path);
    file.open(QIODevice::ReadOnly);
    // readLine keeps the line end in what it returns, so this total includes those characters.
    qsizetype characters = 0;
    while (!file.atEnd()) characters += QString::fromUtf8(file.readLine()).size();
    benchmark::DoNotOptimize(characters);
  }
  state.SetBytesProcessed(state.iterations() * QFile(Data().path).size());
}
BENCHMARK(BM_QFileReadLineFromUtf8)->Unit(benchmark::kMillisecond);

void BM_UnicodeFileWriteLines(benchmark::State& state) {
  const QString path = Data().dir.filePath(QStringLiteral("written.qsd"));
  for (auto _ : state) {
    CUnicodeFile file;
    file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite);
    for (const QString& line : Data().lines) file.WriteString(line + QLatin1Char('\n'));
    file.Commit();
  }
  // The size is read after the last Commit and multiplied by the number of passes.
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_UnicodeFileWriteLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
