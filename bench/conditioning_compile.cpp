// A compile run of 16000 code words (the most the newest firmware takes,
// EXIT included) over 8 pages, with a 500-line extended-identifier file in
// the working folder. The mixed program reads operand-table names, I/O
// lines, extended identifiers spread over the whole file and indexed
// mnemonics (which reach the mnemonics only after reading the whole file);
// the plain one only operand-table names.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

#include "conditioning/Compile.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/ToolOptions.h"
#include "prom/PromImage.h"

namespace {

constexpr int kPages = 8;
constexpr int kWords = CCCompile::kMostWordsExtended - 1;  // and the EXIT
constexpr int kExtendedIds = 500;

struct Line {
  QString text;
  int words;
};

// Lines of the mixed program and their word counts.
Line MixedLine(int k) {
  switch (k % 4) {
    case 0: return {QStringLiteral("SCRT0 . DET1 + SCRT2 = SCRT3"), 14};
    case 1: return {QStringLiteral("XID%1 . SCRT0 = SCRT1").arg((k * 37) % kExtendedIds), 11};
    case 2: return {QStringLiteral("IGN2SECA + MINSECB = SCRT2"), 12};
    default: return {QStringLiteral("IFT SCRT0 THN\nSCRT1 = SCRT2\nEND"), 11};
  }
}

Line PlainLine(int) { return {QStringLiteral("SCRT0 . PHASEA + SCRT2 = SCRT3"), 14}; }

// A page of exactly this many words: lines while there is room, then stores
// of 6 words, one of 7 for an odd count, INC statements of 2.
QString PageOf(int words, Line (*line)(int), int& k) {
  QStringList lines;
  while (words >= 40) {
    const Line next = line(k++);
    lines << next.text;
    words -= next.words;
  }
  if (words % 2 == 1) {
    lines << QStringLiteral("/SCRT0 = SCRT1");
    words -= 7;
  }
  for (; words >= 6; words -= 6) lines << QStringLiteral("SCRT0 = SCRT1");
  for (; words >= 2; words -= 2) lines << QStringLiteral("INC 1SCRTCH0");
  return lines.join(u'\n');
}

class Configuration {
 public:
  explicit Configuration(Line (*line)(int)) {
    if (!m_home.isValid()) std::abort();
    // The tool options and their folder links stay out of the real profile.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      ::setenv(variable, QFile::encodeName(m_home.path()).constData(), 1);
    CDToolOptions::GetInstance()->SetWorkingPath(m_home.path());
    QFile ids(QDir(m_home.path()).filePath(QStringLiteral("EXT_IDDursa.TXT")));
    if (!ids.open(QIODevice::WriteOnly)) std::abort();
    for (int n = 0; n < kExtendedIds; ++n)
      ids.write(QStringLiteral("XID%1 1 A4 %2 3 512 1\n").arg(n).arg(n, 0, 16).toLatin1());
    ids.close();

    CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko"));
    CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 5"));
    CDSiteData::GetInstance();
    CDInOut* det = CDInputsOutputs::GetInstance()->GetIOLine(5 * 8 + 3);
    det->SetName(QStringLiteral("DET1"));
    det->SetType('I');
    det->SetPort(5);
    det->SetBitMask(8);

    CDConditioning* conditioning = CDConditioning::GetInstance();
    int k = 0;
    for (int page = 1; page <= kPages; ++page) {
      const int words = kWords / kPages + (page <= kWords % kPages ? 1 : 0);
      conditioning->GetPage(page);
      conditioning->SetPage(page, PageOf(words, line, k));
    }
  }
  ~Configuration() {
    CDConditioning::DeleteInstance();
    CDConditioningErrors::DeleteInstance();
    CDInputsOutputs::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
    CDToolOptions::DeleteInstance();
    CIPromImage::DeleteAll();
  }

 private:
  QTemporaryDir m_home;
};

void Compile(benchmark::State& state, Line (*line)(int)) {
  Configuration configuration(line);
  for (auto _ : state) {
    CCCompile compiler;
    if (compiler.DoCompile(1) != 0) {
      state.SkipWithError(CDConditioningErrors::GetInstance()->GetText().left(300).toStdString().c_str());
      break;
    }
  }
  const CIPromImage* item = CIPromImage::GetItem(CCCompile::kConditioningItem);
  // Records of at most 3000 data bytes, each with a 6-byte header.
  const qsizetype bytes = item ? item->Size() : 0;
  const qsizetype records = (bytes + 3005) / 3006;
  state.counters["words"] = static_cast<double>(bytes - 6 * records) / 2;
}

void BM_CompileMixedProgram(benchmark::State& state) { Compile(state, MixedLine); }
void BM_CompileOperandTableNames(benchmark::State& state) { Compile(state, PlainLine); }

}  // namespace

BENCHMARK(BM_CompileMixedProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileOperandTableNames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
