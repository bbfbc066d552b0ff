#include "ExampleConfigurations.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <iostream>
#include <memory>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/NameReason.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/SiteDataRanges.h"
#include "datamodel/SpecialInstructions.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/CallCancel.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/FixedTime.h"
#include "facilities/GroupDFM.h"
#include "facilities/HurryCall.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/Lmu.h"
#include "facilities/MOVAData.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "facilities/UtcMovaDetectors.h"
#include "forms/LeaveScreens.h"

namespace {

struct PhaseSpec {
  const char* description;
  std::uint8_t minGreen;
  // The maximum green of every time set and the vehicle extension in whole
  // seconds; 0 for a phase that runs its minimum only.
  std::uint8_t maxGreen = 0;
  std::uint8_t extension = 0;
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
    phase.SetExtTimeInt(phases[p].extension);
    for (std::uint8_t set = 0; set < CDPhase::kTimeSets; ++set) phase.SetMaxGrn(set, phases[p].maxGreen);
  }
  for (std::size_t s = 0; s < stagePhases.size(); ++s) {
    for (int p : stagePhases[s])
      CDStages::GetStage(static_cast<int>(s))->SetPhase(static_cast<std::uint8_t>(p), 1);
    CDStreams::GetStream(0)->SetStage(static_cast<std::uint8_t>(s), 1);
  }
}

// Each sample has a PROM number of its own, as every site's PROM has.
void Describe(const char* customer, const char* description, const char* em, std::uint16_t promNumber) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetCustomerName(QString::fromLatin1(customer));
  general->SetIntersectionDescription(QString::fromLatin1(description));
  general->SetEM(QString::fromLatin1(em));
  general->SetPromNum(promNumber);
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

// What every sample sets as an engineer would before a build: the mode
// priority levels (the lower number wins), red and amber correspondence
// monitoring, the fixed time data a visit to its screen makes, and a
// start-up and a switch-off stage in the stream.
void SettleOperation(std::uint8_t startUpStage, std::uint8_t switchOffStage) {
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetVAPriorityLevel(12);
  site->SetFTPriorityLevel(13);
  site->SetRedCorrespondenceReq(1);
  site->SetAmberCorrespondenceReq(1);
  CDFixedTime::GetInstance();
  CDStreams::GetStream(0)->SetStartUpStage(startUpStage);
  CDStreams::GetStream(0)->SetPartTimeOffStage(switchOffStage);
}

// The manual panel of the controller's cabinet: manual control is enabled,
// with its priority levels above VA and fixed time (manual control above the
// selected FT/VA switches), and each stage button, titled after what it runs,
// calls its stage in the one stream.
void SetUpManualPanel(const std::vector<const char*>& buttonTitles) {
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetMCReqd(1);
  site->SetMCPriorityLevel(4);
  site->SetSelFTVAPriorityLevel(8);
  CDManualMode* panel = CDManualMode::GetInstance();
  for (std::size_t b = 0; b < buttonTitles.size(); ++b) {
    const auto button = static_cast<std::uint8_t>(b);
    panel->SetButtonTitle(button, QString::fromLatin1(buttonTitles[b]));
    (*panel->GetButtonCalls(button))[0] = button;
  }
}

// The kinds of input an I/O line carries for a phase.
constexpr int kExtensionInput = 11;
constexpr int kDemandInput = 12;
// The crossing's detectors use the same two kinds of line.
constexpr int kKerbsideInput = 11;
constexpr int kOnCrossingInput = 12;

// An input line of the name that demands (and, for a detector, extends) the
// phase, placed on the I/O lines as the VA demand screen places it.
void PhaseInput(int phase, const char* name, bool extends) {
  const QString signal = QString::fromLatin1(name);
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  CDPhase& data = *CDPhases::GetPhase(phase);
  io->ChangeIOName(QString(), signal, kDemandInput, phase, 'I', false, false);
  data.SetVADemInput(0, signal);
  if (!extends) return;
  io->ChangeIOName(QString(), signal, kExtensionInput, phase, 'I', false, false);
  data.SetVAExtInput(0, signal);
}

// The lamp sequence slots of the firmware's UK built-ins (KX512 issue 6 on).
constexpr std::uint8_t kNearSidePedestrianSequence = 3;
constexpr std::uint8_t kPelicanVehicleSequence = 4;
constexpr std::uint8_t kPelicanPedestrianSequence = 5;

// A Puffin crossing phase: the near-side red and green man, whose clearance
// runs from the all-red before the green man (PAR) through the green man
// (PBT) to the clearance that the on-crossing detectors extend (CMX) and its
// minimum red (CRD). A push button on each kerb demands it; each kerb's
// kerbside detector sees whether someone still waits there, and the
// on-crossing detector whether someone is still crossing.
struct PuffinSide {
  const char* pushButtons[2];
  const char* kerbside[2];
  const char* onCrossing;
};

void PuffinPhase(int phase, const PuffinSide& side) {
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  CDPhase& data = *CDPhases::GetPhase(phase);
  data.SetTypeNo(kNearSidePedestrianSequence);
  for (std::uint8_t k = 0; k < 2; ++k) {
    const QString button = QString::fromLatin1(side.pushButtons[k]);
    io->ChangeIOName(QString(), button, kDemandInput, phase, 'I', false, false);
    data.SetVADemInput(k, button);
    const QString kerb = QString::fromLatin1(side.kerbside[k]);
    io->ChangeIOName(QString(), kerb, kKerbsideInput, phase, 'I', false, false);
    data.SetKerbsideInput(k, kerb);
  }
  const QString crossing = QString::fromLatin1(side.onCrossing);
  io->ChangeIOName(QString(), crossing, kOnCrossingInput, phase, 'I', false, false);
  data.SetOnCrossInput(0, crossing);
  // The crossing times, each inside the handset ranges set below: no demand
  // delay, the demand held 1.0 s after the button is let go, the clearance
  // extended for at most 15 s, 3 s after the last gap or at the maximum,
  // then at least 2 s of red to everyone.
  data.SetPDDTime(0);
  data.SetPDXTimeInt(1);
  data.SetPDXTimeDec(0);
  data.SetCMXTime(15);
  data.SetCDY0Time(3);
  data.SetCDY1Time(3);
  data.SetCRDTime(2);
}

// The handset ranges of the crossing times and of the all-red before the
// green man, with the stream's all-red itself.
void PuffinRanges() {
  CDPhaseCom& ranges = *CDPhaseCom::GetInstance();
  ranges.SetMinPDD(0);
  ranges.SetMaxPDD(5);
  ranges.SetMinPDXInt(0);
  ranges.SetMinPDXDec(0);
  ranges.SetMaxPDXInt(3);
  ranges.SetMaxPDXDec(0);
  ranges.SetMinCMX(5);
  ranges.SetMaxCMX(30);
  ranges.SetMinCDY0(0);
  ranges.SetMaxCDY0(3);
  ranges.SetMinCRD(1);
  ranges.SetMaxCRD(3);
  ranges.SetMinPelAR(1);
  ranges.SetMaxPelAR(3);
  for (std::uint8_t n = 0; n < 5; ++n) CDStreams::GetStream(0)->SetPedARTime(2, n);
}

void BuildFourArmJunction() {
  Describe("Example County Council", "High Street / Station Road, four-arm junction with a Puffin crossing",
           "E1001", 1001);
  // The main road gets the longer maximum green.
  BuildStructure({{"North approach", 7, 40, 2},
                  {"South approach", 7, 40, 2},
                  {"East approach", 7, 30, 2},
                  {"West approach", 7, 30, 2},
                  {"Puffin crossing, north arm", 5},
                  {"Puffin crossing, south arm", 5}},
                 {{}, {0, 1}, {2, 3}, {4, 5}});
  CDSiteData::GetInstance()->SetPuffinToucanReqd(1);
  // Special instructions for the site engineer are in use.
  CDSiteData::GetInstance()->SetComplexity(1);
  // North and south run together, so do east and west; each pair conflicts
  // with the other and with the crossings, which run together in their own stage.
  enum { kNorth, kSouth, kEast, kWest, kNorthCrossing, kSouthCrossing };
  Relate(kNorth, kSouth, 1);
  Relate(kEast, kWest, 1);
  for (int ns : {kNorth, kSouth}) {
    for (int ew : {kEast, kWest}) {
      Relate(ns, ew, 2);
      Intergreen(ns, ew, 5, 5);
    }
  }
  for (int traffic : {kNorth, kSouth, kEast, kWest}) {
    for (int crossing : {kNorthCrossing, kSouthCrossing}) {
      Relate(traffic, crossing, 2);
      // Traffic clears before people cross; the crossing's clearance is
      // extended by its on-crossing detectors, so the fixed part is short.
      Intergreen(traffic, crossing, 7, 5);
    }
  }
  CDOppConPhases::GetInstance()->SetAmberConflict(1);
  // Starts in the north-south stage; switches off from the all-red stage.
  SettleOperation(1, 0);
}

// A loop on each approach of the four-arm junction demands and extends its
// phase; the two Puffin crossings have their push buttons and detectors.
void AddFourArmInputs() {
  const char* const inputs[] = {"NDET", "SDET", "EDET", "WDET"};
  for (int phase = 0; phase < 4; ++phase) PhaseInput(phase, inputs[phase], true);
  PuffinPhase(4, {{"PBN1", "PBN2"}, {"KBN1", "KBN2"}, "OCN"});
  PuffinPhase(5, {{"PBS1", "PBS2"}, {"KBS1", "KBS2"}, "OCS"});
  PuffinRanges();
}

void BuildPelicanCrossing() {
  Describe("Example County Council", "Market Street, stand-alone Pelican crossing", "E1002", 1002);
  enum { kVehicles, kPedestrians };
  // The vehicle precedence period, then the steady green man.
  BuildStructure({{"Vehicles", 20}, {"Pedestrians", 6}}, {{kVehicles}, {kPedestrians}});
  // Flashing amber to the vehicles and flashing green man to the pedestrians.
  CDPhases::GetPhase(kVehicles)->SetTypeNo(kPelicanVehicleSequence);
  CDPhases::GetPhase(kPedestrians)->SetTypeNo(kPelicanPedestrianSequence);
  CDSiteData::GetInstance()->SetPuffinToucanReqd(1);
  CDStream& stream = *CDStreams::GetStream(0);
  std::uint8_t standalone = 1;
  stream.SetStandalonePedestrian(standalone);
  stream.SetPelicanMode(1);
  // The periods of a UK Pelican crossing: the all-red before the green man
  // (PAR), then red to the vehicles with a flashing green man (PIT 0),
  // flashing amber with a flashing green man (PIT 1), flashing amber with a
  // red man (PIT 2 and, with no demand, PIT 3); each inside its handset range.
  CDPhaseCom& ranges = *CDPhaseCom::GetInstance();
  ranges.SetMinPelAR(1);
  ranges.SetMaxPelAR(3);
  for (std::uint8_t n = 0; n < 5; ++n) stream.SetPedARTime(2, n);
  const struct { std::uint8_t time, low, high; } pit[] = {{2, 0, 2}, {8, 6, 18}, {2, 1, 2}, {2, 1, 2}};
  for (std::uint8_t n = 0; n < 4; ++n) {
    stream.SetPedITTime(pit[n].time, n);
    ranges.SetPitRangeMin(pit[n].low, n);
    ranges.SetPitRangeMax(pit[n].high, n);
  }
  // The phases conflict; on a stand-alone crossing the timings above keep
  // them apart, so both intergreens are 0.
  Relate(kVehicles, kPedestrians, 2);
  Intergreen(kVehicles, kPedestrians, 0, 0);
  // Amber conflict monitoring on: the Opposing and Conflicting Phases screen
  // shows a choice never made ticked and stores it so.
  CDOppConPhases::GetInstance()->SetAmberConflict(1);
  // The push button demands the pedestrian phase.
  PhaseInput(kPedestrians, "PB", false);
  // Starts, rests and switches off in the vehicle stage.
  stream.SetStageArtRev(kVehicles, 1);
  SettleOperation(0, 0);
}

// A sample as an engineer leaves it after editing, holding what its screens
// store when they are visited and left unchanged: the manual panel's data
// there, an (empty) conditioning, and the data that the screens every sample
// offers make at their first visit (call/cancel, the detector fault
// monitoring groups, the UTC signals), with the values they start with.
// What the screens store at their first visit, which every build has them
// judge: a configuration the program saved holds it.
void AsTheScreensLeaveIt() {
  // The day the samples were first written: the Administration screen shows
  // an empty date as today's and stores it at the next save.
  CDConfigGeneral::GetInstance()->SetCreationDate(QStringLiteral("16/12/2026"));
  // One lamp drive output a colour, as Phase Type and Conditions stores a
  // count not set yet (it shows such a count as 1).
  for (int p = 0; p < CDPhases::NumRealPhases(); ++p) {
    CDPhase& phase = *CDPhases::GetPhase(p);
    phase.SetRedDriveLines(1);
    phase.SetAmberDriveLines(1);
    phase.SetGreenDriveLines(1);
  }
}

void CompleteSample() {
  AsTheScreensLeaveIt();
  CDManualMode::GetInstance();
  CDConditioning::GetInstance();
  CDCallCancel::GetInstance();
  CDGroupDFM::GetInstance();
  CDDFMGroup::New();
  CDUTCSignals::GetInstance();
}

// The data the screens only the four-arm junction offers make at their first
// visit: the conditioning timers, the special instructions and the phase delays.
void CompleteFourArmSample() {
  CDConditioningTimers::GetInstance();
  CDSpecialInstructions::GetInstance();
  CDPhaseDelays::GetInstance();
}

}  // namespace

const std::vector<ExampleConfiguration>& ExampleConfigurations() {
  static const std::vector<ExampleConfiguration> examples = {
      {"FourArmJunction.QSD", 6, 4, 1,
       [] {
         BuildFourArmJunction();
         AddFourArmInputs();
         CompleteSample();
         CompleteFourArmSample();
         SetUpManualPanel({"All Red", "North South", "East West", "Pedestrians"});
       }},
      {"PelicanCrossing.QSD", 2, 2, 1,
       [] {
         BuildPelicanCrossing();
         CompleteSample();
         SetUpManualPanel({"Vehicles", "Pedestrians"});
       }},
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
  // Every screen seen, as an engineer leaves a configuration ready to build.
  return WriteBuilt(example.build, path, VisitEveryScreen);
}

namespace {
int WriteBuiltCase(BuildCase kind, const QString& path, const QString& conHardware,
                   const std::function<void()>& adjust);
}  // namespace

int WriteBuildCase(BuildCase kind, const QString& path, const QString& conHardware,
                   const std::function<void()>& adjust) {
  // A case without changes of its own is made once a run: leaving its screens takes time.
  static QHash<QString, QByteArray> made;
  const QString key = QString::number(int(kind)) + u'|' + conHardware;
  if (!adjust) {
    if (const auto text = made.constFind(key); text != made.constEnd()) {
      QFile file(path);
      return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(*text) == text->size() ? 0
                                                                                                        : 1;
    }
  }
  const int result = WriteBuiltCase(kind, path, conHardware, adjust);
  if (result == 0 && !adjust) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) made.insert(key, file.readAll());
  }
  return result;
}

namespace {

int WriteBuiltCase(BuildCase kind, const QString& path, const QString& conHardware,
                   const std::function<void()>& adjust) {
  return WriteBuilt(
      [kind, conHardware, adjust] {
        BuildFourArmJunction();
        AsTheScreensLeaveIt();
        // The fixed time stages follow each other in their stream, as the
        // Fixed Time screen asks from firmware 47514 on, where a case may move.
        CDFixedTime& fixedTime = *CDFixedTime::GetInstance();
        const int stages = CDStages::NumStages();
        for (int s = 0; s < stages; ++s)
          fixedTime.SetNextStage(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>((s + 1) % stages));
        if (!conHardware.isEmpty()) CDConfigGeneral::GetInstance()->SetConHardware(conHardware);
        if (adjust) adjust();
        if (kind != BuildCase::TranslationWarning) CDManualMode::GetInstance();
        // No conditioning to compile: a translation needs no compile first.
        CDConditioning* conditioning = CDConditioning::GetInstance();
        if (kind == BuildCase::ConditioningError) conditioning->SetPage(1, QStringLiteral("A OR B = C"));
      },
      path,
      [kind] {
        if (kind == BuildCase::TranslationError || kind == BuildCase::TranslationWarning) {
          if (kind != BuildCase::TranslationError) VisitEveryScreen();
          return;
        }
        // What the screens store when the engineer visits them, as a
        // configuration the program made holds it: every build has the
        // screens judge it.
        for (const QString& refusal : LeaveScreens())
          std::cerr << "[refused] " << refusal.toStdString() << "\n";
        VisitEveryScreen();
      });
}

}  // namespace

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

QString DefaultsFileFor(const QString& firmware) {
  if (firmware.startsWith(QLatin1String("47514"))) return QStringLiteral("standard47514.QDF");
  if (firmware.startsWith(QLatin1String("KX513"))) return QStringLiteral("standardKX513.QDF");
  return QStringLiteral("standard.QDF");
}

void SwitchEverythingOn(const RichCase& c) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QString::fromLatin1(c.hardware));
  general->SetConType(QString::fromLatin1(c.firmware));
  // The sample's I/O on the model's boards, as the screen's model change does.
  CDInputsOutputs::GetInstance()->ReMaptoHardware(1);
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetDefaultsFile(DefaultsFileFor(QString::fromLatin1(c.firmware)));
  for (auto flag :
       {&CDSiteData::SetVAReqd, &CDSiteData::SetMCReqd, &CDSiteData::SetCLFReqd, &CDSiteData::SetMTCReqd,
        &CDSiteData::SetUTCReqd, &CDSiteData::SetHCReqd, &CDSiteData::SetBPReqd, &CDSiteData::SetEVReqd,
        &CDSiteData::SetMSOReqd, &CDSiteData::SetGrpDFMReqd, &CDSiteData::SetRLMReqd,
        &CDSiteData::SetIntegLMUReqd, &CDSiteData::SetExtendAllRedReqd, &CDSiteData::SetPuffinToucanReqd,
        &CDSiteData::SetHolidayClockReqd, &CDSiteData::SetSerialMovaReqd, &CDSiteData::SetMOVAMode,
        &CDSiteData::SetLRTModeRequired, &CDSiteData::SetSdeSaReqd})
    (site->*flag)(1);
  site->SetFreestandingOTUReqd(c.outstation == RichCase::kFreestanding);
  site->SetIntegOTUReqd(c.outstation == RichCase::kIntegral);
  site->SetSerialUTCReqd(c.outstation == RichCase::kSerial);
  CDUTCGeneral::GetInstance();
  CDUTCSignals::GetInstance();
  CDPriorityEmergency::GetInstance();
  CDMtc::GetInstance();
  CDHurryCall::GetInstance();
  CDLmu::GetInstance();
  CDRlm::GetInstance();
  CDMOVAData::GetInstance();
  CDLRTData::GetInstance();
  CDSdeSa::GetInstance();
  CDUtcMovaDetectors::New();
}

void GiveEachModeOnALevelOfItsOwn() {
  CDSiteData* site = CDSiteData::GetInstance();
  using Level = void (CDSiteData::*)(std::uint8_t);
  const Level setters[SiteDataRanges::kPriorityModes] = {
      &CDSiteData::SetPTPriorityLevel,  &CDSiteData::SetEVPriorityLevel,
      &CDSiteData::SetHCPriorityLevel,  &CDSiteData::SetMCPriorityLevel,
      &CDSiteData::SetUTCPriorityLevel, &CDSiteData::SetMOVAPriorityLevel,
      &CDSiteData::SetMSOPriorityLevel, &CDSiteData::SetSelFTVAPriorityLevel,
      &CDSiteData::SetCLFPriorityLevel, &CDSiteData::SetBPPriorityLevel,
      &CDSiteData::SetVAPriorityLevel,  &CDSiteData::SetLRTPriorityLevel,
      &CDSiteData::SetFTPriorityLevel};
  const auto modes = SiteDataRanges::PriorityModeLevels(*site);
  int level = 1;
  for (std::size_t m = 0; m < modes.size(); ++m)
    (site->*setters[m])(static_cast<std::uint8_t>(modes[m].on ? level++ : 0));
}
