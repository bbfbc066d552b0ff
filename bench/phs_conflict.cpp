// How long the PHS conflict table (item 880) takes at its largest: a Pelko
// ELV controller with 32 phases in conflict with each other, whose outputs
// (two red, two amber and two green a phase) fill all six LSLS cards. Each
// run makes a fresh phase translator, so its conflict table is made once
// per run as in a translation.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "foundation/ToolOptions.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"
#include "translation/Translate.h"

namespace {

constexpr int kPhases = 32;

struct Configuration {
  QTemporaryDir folder;
  CJyxDoc doc;

  Configuration() {
    CDToolOptions::GetInstance()->SetWorkingPath(folder.path() + u'/');
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QStringLiteral("Pelko ELV"));
    general->SetConType(QStringLiteral("47514 ISS 6"));
    doc.CreateMandatoryObjects();
    CDSiteData* site = CDSiteData::GetInstance();
    site->SetIntegLMUReqd(1);
    site->SetRedCorrespondenceReq(1);
    site->SetAmberCorrespondenceReq(1);
    CDLmu::GetInstance();
    for (int p = 0; p < kPhases; ++p) {
      StructureChanger::AppendRealPhase();
      CDPhase* phase = CDPhases::GetPhase(p);
      phase->SetRedDriveLines(2);
      phase->SetAmberDriveLines(2);
      phase->SetGreenDriveLines(2);
    }
    CDOppConPhases* conflicts = CDOppConPhases::GetInstance();
    conflicts->SetAmberConflict(1);
    CDInterGreens* intergreens = CDInterGreens::GetInstance();
    for (int j = 0; j < kPhases; ++j)
      for (int k = 0; k < kPhases; ++k)
        if (j != k) {
          conflicts->SetAt(j, k, 2);
          intergreens->SetAt(j, k, 5);
        }
    CDLslsConfig::GetInstance()->GetNumCardsUsed();
  }
};

void BM_PhsConflictData(benchmark::State& state) {
  RegisterFacilities();
  static Configuration configuration;
  std::size_t bytes = 0;
  for (auto _ : state) {
    CTPhase::DeleteInstance();
    CTLampMon::DeleteInstance();
    bytes = CTLampMon::GetInstance()->GetandSetPhsConflictData(880, *CTPhase::GetInstance()).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
  state.counters["cards_used"] = CDLslsConfig::GetInstance()->GetNumCardsUsed();
  state.counters["errors"] = double(CTTranslate::GetErrorText().size());
}
BENCHMARK(BM_PhsConflictData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
