#include "ExampleConfigurations.h"

#include <QDir>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/NameReason.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"

namespace {

struct PhaseSpec {
  const char* description;
  std::uint8_t minGreen;
};

// A junction or crossing of one stream: the phases, then the stages with the
// phases each runs (stage 0 is the all-red stage of the controller, given first).
void BuildStructure(const std::vector<PhaseSpec>& phases, const std::vector<std::vector<int>>& stagePhases) {
  StructureChanger::AppendStream();
  for (std::size_t s = 0; s < stagePhases.size(); ++s) StructureChanger::AppendStage();
  for (std::size_t p = 0; p < phases.size(); ++p) {
    StructureChanger::AppendRealPhase();
    CDPhase& phase = *CDPhases::GetPhase(static_cast<int>(p));
    phase.SetTypeDesc(QString::fromLatin1(phases[p].description));
    phase.SetMinGreen(phases[p].minGreen);
  }
  for (std::size_t s = 0; s < stagePhases.size(); ++s) {
    for (int p : stagePhases[s])
      CDStages::GetStage(static_cast<int>(s))->SetPhase(static_cast<std::uint8_t>(p), 1);
    CDStreams::GetStream(0)->SetStage(static_cast<std::uint8_t>(s), 1);
  }
}

void Describe(const char* customer, const char* description, const char* em) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetCustomerName(QString::fromLatin1(customer));
  general->SetIntersectionDescription(QString::fromLatin1(description));
  general->SetEM(QString::fromLatin1(em));
  general->SetConfiguredBy(QStringLiteral("Jyx Vorn examples"));
}

void BuildFourArmJunction() {
  Describe("Example County Council", "High Street / Station Road, four-arm junction with a Puffin crossing",
           "E1001");
  BuildStructure({{"North approach", 7},
                  {"South approach", 7},
                  {"East approach", 7},
                  {"West approach", 7},
                  {"Puffin crossing, nearside", 5},
                  {"Puffin crossing, far side", 5}},
                 {{}, {0, 1}, {2, 3}, {4, 5}});
  CDSiteData::GetInstance()->SetPuffinToucanReqd(1);
}

void BuildPelicanCrossing() {
  Describe("Example County Council", "Market Street, stand-alone Pelican crossing", "E1002");
  BuildStructure({{"Traffic", 7}, {"Pedestrians", 5}}, {{0}, {1}});
  CDStreams::GetStream(0)->SetPelicanMode(1);
  CDLampSequence::GetSequence(0)->SetUKPelicanVehicle();
  CDLampSequence::GetSequence(1)->SetUKPelicanPedestrian();
}

}  // namespace

const std::vector<ExampleConfiguration>& ExampleConfigurations() {
  static const std::vector<ExampleConfiguration> examples = {
      {"FourArmJunction.QSD", 6, 4, 1, BuildFourArmJunction},
      {"PelicanCrossing.QSD", 2, 2, 1, BuildPelicanCrossing},
  };
  return examples;
}

QString ExamplesFolder() { return QDir::cleanPath(QStringLiteral(JV_FIXTURES "/../../examples")); }

int WriteExample(const ExampleConfiguration& example, const QString& path) {
  CJyxDoc document;
  document.CloseSource();
  if (document.CreateMandatoryObjects()) return 1;
  example.build();
  QString reason = QStringLiteral("Example configuration");
  CDNameReason::AddIssue(QStringLiteral("Jyx Vorn"), reason, 1, 0, 1, false);
  const int result = document.SaveAs(path);
  document.CloseSource();
  return result;
}
