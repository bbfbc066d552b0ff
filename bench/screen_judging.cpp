// The screens' judging that every build runs first (every screen the
// configuration offers made with no window, filled and left on each part,
// the configuration taken as text first and made again when anything was
// stored), on the four-arm sample and on the largest configuration the tests
// build: the sample on a Pelko ELV with every facility on and a serial UTC
// outstation. And the steps of Compile All on the sample (allocation,
// conditioning compile, translation) without and with the judging.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ExampleConfigurations.h"
#include "allocation/HWAllocate.h"
#include "conditioning/Compile.h"
#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"
#include "forms/judging/ScreenJudging.h"
#include "foundation/ToolOptions.h"
#include "translation/Translate.h"

namespace {

struct Folders {
  QTemporaryDir working;
  QTemporaryDir data;
  Folders() {
    CDToolOptions* options = CDToolOptions::GetInstance();
    options->SetWorkingPath(working.path() + u'/');
    options->SetDataPath(data.path() + u'/');
    const QDir resources(QStringLiteral(JV_SOURCE_DIR "/resources"));
    for (const QString& name :
         resources.entryList({QStringLiteral("itmsmswi*.prt"), QStringLiteral("EXT_ID*.TXT")}))
      QFile::copy(resources.filePath(name), working.filePath(name));
    WriteStandardDefaults(working.path());
  }
};

Folders& Installed() {
  RegisterFacilities();
  static Folders folders;
  return folders;
}

// The rich configuration, written once by the tests' own maker.
QString RichConfiguration() {
  static const QString path = [] {
    const QString file = Installed().data.filePath(QStringLiteral("Rich.QSD"));
    const RichCase rich{"Pelko ELV", "47514 ISS 6", RichCase::kSerial};
    WriteBuildCase(BuildCase::Clean, file, {}, [&rich] {
      SwitchEverythingOn(rich);
      GiveEachModeOnALevelOfItsOwn();
    });
    return file;
  }();
  return path;
}

void Judge(benchmark::State& state, const QString& path) {
  Installed();
  CJyxDoc document;
  if (document.Load(path) > 8192) {
    state.SkipWithError("the configuration did not load");
    return;
  }
  ScreenVerdict verdict;
  for (auto _ : state) verdict = ScreenJudging::Judge(document);
  state.counters["errors"] = double(verdict.errors.size());
  state.counters["warnings"] = double(verdict.warnings.size());
  document.CloseSource();
}

void BM_JudgeFourArmSample(benchmark::State& state) {
  Judge(state, QStringLiteral(JV_SOURCE_DIR "/examples/FourArmJunction.QSD"));
}

void BM_JudgeRichConfiguration(benchmark::State& state) { Judge(state, RichConfiguration()); }

// The three steps of Compile All as the view runs them, and the judging first when asked.
void CompileAll(benchmark::State& state, bool judged) {
  Installed();
  CJyxDoc document;
  if (document.Load(QStringLiteral(JV_SOURCE_DIR "/examples/FourArmJunction.QSD")) != 0) {
    state.SkipWithError("the sample did not load");
    return;
  }
  for (auto _ : state) {
    if (judged) benchmark::DoNotOptimize(ScreenJudging::Judge(document).IsRefused());
    benchmark::DoNotOptimize(CAHWAllocate::Create()->Run());
    benchmark::DoNotOptimize(CCCompile().DoCompile(1));
    benchmark::DoNotOptimize(CTTranslate().DoTranslate(QStringLiteral("FourArmJunction")));
  }
  document.CloseSource();
}

void BM_CompileAllFourArmSample(benchmark::State& state) { CompileAll(state, false); }
void BM_CompileAllFourArmSampleJudged(benchmark::State& state) { CompileAll(state, true); }

}  // namespace

BENCHMARK(BM_JudgeFourArmSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JudgeRichConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAllFourArmSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAllFourArmSampleJudged)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
