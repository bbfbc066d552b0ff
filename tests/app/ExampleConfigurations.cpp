#include "ExampleConfigurations.h"

#include <QDir>
#include <QFile>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/NameReason.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/Conditioning.h"
#include "facilities/ManualMode.h"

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
  // A controller identity that the general junction data screen accepts.
  general->SetConType(QStringLiteral("KX512 ISS 25"));
  general->SetConOptions(QStringLiteral("KTD SE"));
}

// Marks phases a and b as opposing (1) or conflicting (2) both ways.
void Relate(int a, int b, std::uint8_t relation) {
  CDOppConPhases::GetInstance()->SetAt(a, b, relation);
  CDOppConPhases::GetInstance()->SetAt(b, a, relation);
}

// The intergreen times of a conflicting pair: from a losing right of way to
// b gaining it, and back. Pairs that do not conflict keep 255 (none).
void Intergreen(int a, int b, std::uint8_t aToB, std::uint8_t bToA) {
  CDInterGreens::GetInstance()->SetAt(a, b, aToB);
  CDInterGreens::GetInstance()->SetAt(b, a, bToA);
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
  // Special instructions for the site engineer are in use.
  CDSiteData::GetInstance()->SetComplexity(1);
  // North and south run together, so do east and west; each pair conflicts
  // with the other and with the crossing, whose two sides run together.
  enum { kNorth, kSouth, kEast, kWest, kNearside, kFarSide };
  Relate(kNorth, kSouth, 1);
  Relate(kEast, kWest, 1);
  for (int ns : {kNorth, kSouth}) {
    for (int ew : {kEast, kWest}) {
      Relate(ns, ew, 2);
      Intergreen(ns, ew, 5, 5);
    }
  }
  for (int traffic : {kNorth, kSouth, kEast, kWest}) {
    for (int crossing : {kNearside, kFarSide}) {
      Relate(traffic, crossing, 2);
      // Traffic clears before people cross; the crossing's clearance is
      // extended by its on-crossing detectors, so the fixed part is short.
      Intergreen(traffic, crossing, 7, 5);
    }
  }
  CDOppConPhases::GetInstance()->SetAmberConflict(1);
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

namespace {

// `settled` runs after the checksum pass, on the navigator as a load gives it.
int WriteBuilt(const std::function<void()>& build, const QString& path,
               const std::function<void()>& settled = {}) {
  CJyxDoc document;
  document.CloseSource();
  if (document.CreateMandatoryObjects()) return 1;
  build();
  QString reason = QStringLiteral("Example configuration");
  CDNameReason::AddIssue(QStringLiteral("Jyx Vorn"), reason, 1, 0, 1, false);
  // A checksum pass settles the screen navigator from the site data, as the
  // pass after a load does, so that the file saved is the one a load and
  // save of it gives again.
  std::uint8_t crc = 0;
  document.CalculateCrc(&crc);
  if (settled) settled();
  const int result = document.SaveAs(path);
  document.CloseSource();
  return result;
}

void VisitEveryScreen() {
  CDScreenNav* navigator = CDScreenNav::GetInstance();
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
    navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
}

}  // namespace

int WriteExample(const ExampleConfiguration& example, const QString& path) {
  return WriteBuilt(example.build, path);
}

int WriteBuildCase(BuildCase kind, const QString& path, const QString& conHardware) {
  return WriteBuilt(
      [kind, conHardware] {
        BuildFourArmJunction();
        if (!conHardware.isEmpty()) CDConfigGeneral::GetInstance()->SetConHardware(conHardware);
        if (kind != BuildCase::TranslationWarning) CDManualMode::GetInstance();
        // Red and amber correspondence monitoring on: turning it off is a warning.
        CDSiteData::GetInstance()->SetRedCorrespondenceReq(1);
        CDSiteData::GetInstance()->SetAmberCorrespondenceReq(1);
        // No conditioning to compile: a translation needs no compile first.
        CDConditioning* conditioning = CDConditioning::GetInstance();
        if (kind == BuildCase::ConditioningError) conditioning->SetPage(1, QStringLiteral("A OR B = C"));
      },
      path,
      [kind] {
        if (kind != BuildCase::TranslationError) VisitEveryScreen();
      });
}

bool WriteStandardDefaults(const QString& folder) {
  QFile defaults(QDir(folder).filePath(QStringLiteral("standard.QDF")));
  if (!defaults.open(QIODevice::WriteOnly)) return false;
  // The keyed records of the priority unit inputs and of the phase demand
  // and extension input bases.
  const QByteArray text =
      "*\r\n717\r\n2\r\n0\r\n0\r\n*\r\n570\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n"
      "571\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n572\r\n4\r\n12\r\n80\r\n80\r\n80\r\n*\r\n";
  return defaults.write(text) == text.size() && defaults.flush();
}
