// The steps of Compile All on the largest sample configuration
// (examples/FourArmJunction.QSD: a Murv with six phases, four stages and a
// Puffin crossing), each timed on its own as the view runs it: the I/O
// allocation with its items list, the conditioning compile, the translation
// and the PROM image save.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "allocation/HWAllocate.h"
#include "conditioning/Compile.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/ScreenNav.h"
#include "facilities/Conditioning.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/ManualMode.h"
#include "foundation/ToolOptions.h"
#include "prom/PromDoc.h"
#include "translation/Translate.h"

namespace {

struct Sample {
  QTemporaryDir working;
  QTemporaryDir data;
  CJyxDoc doc;
  bool loaded = false;

  Sample() {
    CDToolOptions* options = CDToolOptions::GetInstance();
    options->SetWorkingPath(working.path() + u'/');
    options->SetDataPath(data.path() + u'/');
    const QDir resources(QStringLiteral(JV_SOURCE_DIR "/resources"));
    for (const QString& name :
         resources.entryList({QStringLiteral("itmsmswi*.prt"), QStringLiteral("EXT_ID*.TXT")}))
      QFile::copy(resources.filePath(name), working.filePath(name));
    QFile defaults(working.filePath(QStringLiteral("standard.QDF")));
    if (defaults.open(QIODevice::WriteOnly))
      defaults.write(
          "*\r\n717\r\n2\r\n0\r\n0\r\n*\r\n570\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n"
          "571\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n572\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n");
    defaults.close();
    loaded = doc.Load(QStringLiteral(JV_SOURCE_DIR "/examples/FourArmJunction.QSD")) == 0;
    // As an engineer leaves it after editing: every screen seen, the manual
    // panel's data there, an (empty) conditioning.
    CDScreenNav* navigator = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
      navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
    CDManualMode::GetInstance();
    CDConditioning::GetInstance();
  }
};

Sample& Loaded() {
  RegisterFacilities();
  static Sample sample;
  return sample;
}

void BM_Allocation(benchmark::State& state) {
  if (!Loaded().loaded) state.SkipWithError("sample not loaded");
  for (auto _ : state) {
    std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    benchmark::DoNotOptimize(allocator->Run());
  }
}

void BM_Compile(benchmark::State& state) {
  if (!Loaded().loaded) state.SkipWithError("sample not loaded");
  for (auto _ : state) {
    CCCompile compiler;
    benchmark::DoNotOptimize(compiler.DoCompile(1));
  }
}

void BM_Translation(benchmark::State& state) {
  if (!Loaded().loaded) state.SkipWithError("sample not loaded");
  CCCompile().DoCompile(1);
  int result = 0;
  for (auto _ : state) {
    CTTranslate translator;
    result = translator.DoTranslate(QStringLiteral("FourArmJunction"));
  }
  state.counters["result"] = result;
  state.counters["image_bytes"] = CTTranslate::GetPromImageSize();
}

void BM_ImageSave(benchmark::State& state) {
  if (!Loaded().loaded) state.SkipWithError("sample not loaded");
  CCCompile().DoCompile(1);
  CTTranslate().DoTranslate(QStringLiteral("FourArmJunction"));
  const QString path = Loaded().data.filePath(QStringLiteral("FourArmJunction.QBN"));
  for (auto _ : state) {
    CIPromDoc image;
    benchmark::DoNotOptimize(image.SaveTo(path));
  }
}

}  // namespace

BENCHMARK(BM_Allocation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Translation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageSave)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
