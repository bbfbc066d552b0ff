// How long one translation run takes on the largest configuration we make: a
// 248-line Pelko ELV controller with 32 phases, 32 stages and 8 streams,
// every facility on and its LSLS outputs spread over all six cards. Each
// translator issue reruns it as its items come in. With JV_BENCH_REPORT set
// the last run's error and warning lines go to standard error.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SectionRegistry.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/Conditioning.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/LslsConfig.h"
#include "foundation/ToolOptions.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "translation/Translate.h"

namespace {

constexpr int kRealPhases = 30;
constexpr int kDummyPhases = 2;
constexpr int kStages = 32;
constexpr int kStreams = 8;
constexpr int kMostOfACollection = 32;

void SwitchEveryFacilityOn(CDSiteData& site) {
  const std::uint8_t on = 1;
  for (auto set : {&CDSiteData::SetVAReqd,
                   &CDSiteData::SetMCReqd,
                   &CDSiteData::SetCLFReqd,
                   &CDSiteData::SetNBTCLFReqd,
                   &CDSiteData::SetMTCReqd,
                   &CDSiteData::SetUTCReqd,
                   &CDSiteData::SetHCReqd,
                   &CDSiteData::SetBPReqd,
                   &CDSiteData::SetEVReqd,
                   &CDSiteData::SetPTReqd,
                   &CDSiteData::SetPTFlashingReqd,
                   &CDSiteData::SetMSOReqd,
                   &CDSiteData::SetParallelStagesReqd,
                   &CDSiteData::SetLinkedFTReqd,
                   &CDSiteData::SetFTToCurMaxReqd,
                   &CDSiteData::SetGrpDFMReqd,
                   &CDSiteData::SetRLMReqd,
                   &CDSiteData::SetIntegLMUReqd,
                   &CDSiteData::SetIntegOMUReqd,
                   &CDSiteData::SetIntegUDReqd,
                   &CDSiteData::SetFailToFlashReqd,
                   &CDSiteData::SetFlexibleLampSeqReqd,
                   &CDSiteData::SetLevel3DownloadReqd,
                   &CDSiteData::SetExtendAllRedReqd,
                   &CDSiteData::SetRippleChangeReqd,
                   &CDSiteData::SetPuffinToucanReqd,
                   &CDSiteData::SetStandaloneManualReqd,
                   &CDSiteData::SetHolidayClockReqd,
                   &CDSiteData::SetSWFailFlashingReqd,
                   &CDSiteData::SetSerialMovaReqd,
                   &CDSiteData::SetSerialUTCReqd,
                   &CDSiteData::SetSdeSaReqd,
                   &CDSiteData::SetLastRedReqd,
                   &CDSiteData::SetLRTModeRequired,
                   &CDSiteData::SetRedCorrespondenceReq,
                   &CDSiteData::SetAmberCorrespondenceReq,
                   &CDSiteData::SetSwitchSignCorrespondenceReq})
    (site.*set)(on);
}

struct Configuration {
  QTemporaryDir folder;
  CJyxDoc doc;

  Configuration() {
    CDToolOptions::GetInstance()->SetWorkingPath(folder.path() + u'/');
    // The emulator I/O file each run writes goes there too.
    CDToolOptions::GetInstance()->SetDataPath(folder.path() + u'/');
    // The keyed records of the priority unit inputs, which a site with bus
    // priority needs, and of the phase demand and extension input bases.
    QFile defaults(folder.filePath(QStringLiteral("standard.QDF")));
    if (defaults.open(QIODevice::WriteOnly))
      defaults.write(
          "*\r\n717\r\n2\r\n0\r\n0\r\n*\r\n570\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n"
          "571\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n572\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n");
    defaults.close();

    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QStringLiteral("Pelko ELV"));
    general->SetConType(QStringLiteral("47514 ISS 6"));
    doc.CreateMandatoryObjects();
    for (const SectionRow& row : SectionRegistry::Rows()) {
      if (!row.binding.IsBuilt()) continue;
      const QLatin1String name(row.className);
      if (name == QLatin1String("CDPhase") || name == QLatin1String("CDStage") ||
          name == QLatin1String("CDStream"))
        continue;
      const int count = row.kind == SectionKind::Collection ? kMostOfACollection : 1;
      for (int i = 0; i < count; ++i) row.binding.create();
    }
    SwitchEveryFacilityOn(*CDSiteData::GetInstance());

    for (int p = 0; p < kRealPhases; ++p) StructureChanger::AppendRealPhase();
    for (int p = 0; p < kDummyPhases; ++p) StructureChanger::AppendDummyPhase();
    for (int s = 0; s < kStages; ++s) StructureChanger::AppendStage();
    for (int t = 0; t < kStreams; ++t) StructureChanger::AppendStream();
    // Every real phase drives three red, two amber and three green lines and
    // flashes on failure (the fail flash card is the sixth); each stream holds four
    // stages and four phases, each stage runs three of them.
    for (int p = 0; p < kRealPhases; ++p) {
      CDPhase* phase = CDPhases::GetPhase(p);
      phase->SetRedDriveLines(3);
      phase->SetAmberDriveLines(2);
      phase->SetGreenDriveLines(3);
      phase->SetFailFlash(1);
    }
    for (int s = 0; s < kStages; ++s) {
      const int first = s / 4 * 4;
      for (int k = 0; k < 3; ++k) CDStages::GetStage(s)->SetPhase(std::uint8_t(first + (s + k) % 4), 1);
      CDStreams::GetStream(s / 4)->SetStage(std::uint8_t(s), 1);
    }
    // Each stream switches off part time to its first stage and runs it first in linked fixed time.
    CDFixedTimeSteps* linkedFixedTime = CDFixedTimeSteps::GetInstance();
    linkedFixedTime->SetStepTime(0, 10);
    for (int t = 0; t < kStreams; ++t) {
      CDStreams::GetStream(t)->SetPartTimeOffStage(std::uint8_t(4 * t));
      linkedFixedTime->SetAt(t, 0, std::uint8_t(4 * t));
    }
    CDLslsConfig::SelectAllocator();
    if (CDLslsAllocator* allocator = CDLslsConfig::GetInstance()->GetAllocator())
      allocator->ClearConfigured();

    CDScreenNav* navigator = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
      navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
    CDConditioning::GetInstance();
  }
};

Configuration& Largest() {
  RegisterFacilities();
  static Configuration configuration;
  return configuration;
}

void BM_Translate(benchmark::State& state) {
  Largest();
  int result = 0;
  for (auto _ : state) {
    CTTranslate translate;
    result = translate.DoTranslate(QStringLiteral("LARGEST"));
    benchmark::DoNotOptimize(result);
  }
  int items = 0;
  for (const auto& item : *CIPromImage::GetImage()) items += item && item->Size() > 0;
  state.counters["result"] = result;
  state.counters["items_with_data"] = items;
  state.counters["image_bytes"] = CTTranslate::GetPromImageSize();
  state.counters["lsls_cards_used"] = CDLslsConfig::GetInstance()->GetNumCardsUsed();
  if (std::getenv("JV_BENCH_REPORT"))
    std::fprintf(stderr, "%s%s", qPrintable(CTTranslate::GetErrorText()),
                 qPrintable(CTTranslate::GetWarningText()));
  state.counters["phases"] = CDPhases::NumPhases();
  state.counters["stages"] = CDStages::NumStages();
  state.counters["streams"] = CDStreams::NumStreams();
}
BENCHMARK(BM_Translate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
