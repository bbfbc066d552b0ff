/*
 * Drives StructureChanger through refusals and a seeded run of 200 structure events, then compares
 * the datamodel and facilities tables with the phase, stage and stream lists. The tables are
 * reached through static accessors, so the tests, the helpers and the document object all work on
 * the same shared state. A step takes a snapshot of stored references, runs an event, checks
 * sizes, ranges and references, and then writes fresh values for the next event to renumber. Some
 * steps also save, close and reload the file before the run goes on. A derived fixture repeats the
 * run on ELV hardware and hooks an output allocation in after the checks of a step.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/LslsConfig.h"
#include "facilities/ManStepOn.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// Random sequences of structure events as the structure editor offers them:
// after each one every indexed table has the size its list gives, every
// stored phase or stage number names the same phase or stage, and the
// configuration saves and reloads under a valid checksum.
namespace {

class StructureChangerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to save
    // into a folder that could not be made.
    ASSERT_TRUE(folder_.isValid());
    doc_.CloseSource();
  }
  void TearDown() override {
    doc_.CloseSource();
    // The tool options are a singleton and outlive the fixture, so the current edit is put back
    // here instead of carrying over into the next test in the process.
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }

  // Real phases hold numbers 0 to R-1 and dummy phases R to N-1, so N-R is the number of dummies.
  // The run below keeps N and S at 32 or less and T at 8 or less.
  static int N() { return CDPhases::NumPhases(); }
  static int R() { return CDPhases::NumRealPhases(); }
  static int S() { return CDStages::NumStages(); }
  static int T() { return CDStreams::NumStreams(); }

  // Every object that follows the structure, made now so that the events reach it.
  void MakeParticipants() {
    // The call has to return a false value here. A failing ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDRLF1PhaseDelays::GetInstance();
    CDRLF2PhaseInhibits::GetInstance();
    CDSdeSaAffectedPhaseDelays::GetInstance();
    CDStgToStgMoves::GetInstance();
    CDPriorityTimeSets::New();
    CDManStepOn::GetInstance();
    CDLRTData::GetInstance();
    CDLRTTimeSet::New();
    CDLRTStep::New();
    CDAllowedEnforcedDemands::GetInstance();
    CDDemToCon::GetInstance();
    CDFixedTimeSteps::GetInstance();
    CDFixedTime::GetInstance();
    CDClfInfluenceSets::GetInstance();
    CDHurryCall::GetInstance();
    CDCallCancel::GetInstance();
    CDPhaseDelays::GetInstance();
    CDPriorityEmergency::GetInstance();
    CDExtendAllRed::GetInstance();
    CDIndependIntrgrns::GetInstance();
  }

  // The extended all-red rows the test fills.
  static constexpr int kAllRedRows = 16;

  // What every stored value that names a phase or a stage names: the phase or
  // stage object itself, which keeps its identity when others come and go
  // (null for 255). Alternative stages are keyed by the objects of their move.
  using Named = std::map<std::string, const void*>;
  static constexpr int kFirstMarkerLine = 40;
  // A number that is not below N gives null, which covers 255 because N never passes 32. The
  // pointer stands for identity: if phase 3 becomes phase 4 after an insertion, its number changes
  // but the pointer compared does not.
  static const void* PhaseNamed(std::uint8_t value) {
    return value < N() ? static_cast<const void*>(CDPhases::GetPhase(value)) : nullptr;
  }
  static const void* StageNamed(std::uint8_t value) {
    return value < S() ? static_cast<const void*>(CDStages::GetStage(value)) : nullptr;
  }
  // Builds a snapshot that can be compared across an event. Tables with fixed rows are keyed by
  // row number, while entries whose position moves with the structure are keyed by object address.
  // The GetPointer results are used without a null check, so MakeParticipants has to run first.
  static Named StoredReferences() {
    Named named;
    const CDPhaseDelays* delays = CDPhaseDelays::GetPointer();
    for (std::uint8_t row = 0; row < CDPhaseDelays::kRows; ++row) {
      const std::string key = "phase delay row " + std::to_string(row);
      named[key + " phase"] = PhaseNamed(delays->GetDelayPhase(row));
      named[key + " from stage"] = StageNamed(delays->GetFromStage(row));
      named[key + " to stage"] = StageNamed(delays->GetToStage(row));
    }
    // Marker lines of the inputs and outputs, each carrying one phase's bit.
    for (int line = kFirstMarkerLine; line < kFirstMarkerLine + 32; ++line) {
      // The phase number is the position of the lowest set bit: a mask of 0x20 gives phase 5. An
      // empty mask is turned into 255 first, because countr_zero would return 32 for it.
      const std::uint32_t mask = CDInputsOutputs::GetPointer()->GetIOLine(line)->GetUsedPhase();
      named["io marker line " + std::to_string(line)] =
          PhaseNamed(mask == 0 ? 255 : std::uint8_t(std::countr_zero(mask)));
    }
    for (int unit = 0; unit < 8; ++unit)
      named["priority unit " + std::to_string(unit)] =
          PhaseNamed(CDPriorityEmergency::GetPointer()->GetUnitPhase(unit));
    // An extended all-red row names its from-phase, and for every phase
    // whether the row's intergreen runs to it.
    const CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
    for (int row = 0; row < kAllRedRows; ++row) {
      const std::string key = "all-red row " + std::to_string(row);
      named[key + " from"] =
          PhaseNamed(std::uint8_t(std::min<std::uint32_t>(allRed->m_igFromPhases[row], 255)));
      // The key holds the address of the to-phase, not its bit number. If a phase is inserted in
      // front, bit 2 has to become bit 3, and the entry is still found under the same key. A clear
      // bit is stored as null, so a bit that appears wrongly is noticed as well as one that is
      // lost.
      for (int p = 0; p < N(); ++p) {
        char to[64];
        std::snprintf(to, sizeof to, " to %p", static_cast<const void*>(CDPhases::GetPhase(p)));
        named[key + to] = (allRed->m_igToPhases[row] >> p) & 1 ? PhaseNamed(std::uint8_t(p)) : nullptr;
      }
    }
    for (int k = 0; k < 4; ++k) {
      CDProAltIgnore* set = CDProAltIgnore::GetSet(k);
      for (int from = 0; from < S(); ++from) {
        for (int to = 0; to < S(); ++to) {
          const std::uint8_t cell = set->GetAt(from, to);
          // Values from kProhibited up are not stage numbers and get no entry, with the exception
          // of kNoRestriction. Keeping that one means a move without an alternative stage still
          // has an entry that can be compared with null after an event.
          if (cell >= CDProAltIgnore::kProhibited && cell != CDProAltIgnore::kNoRestriction) continue;
          char key[64];
          std::snprintf(key, sizeof key, "alternative %d %p %p", k,
                        static_cast<const void*>(CDStages::GetStage(from)),
                        static_cast<const void*>(CDStages::GetStage(to)));
          named[key] = StageNamed(cell);
        }
      }
    }
    return named;
  }
  // After an event every reference names what it named before, or nothing
  // when that phase or stage was deleted. A phase delay row that lost its
  // phase or a stage names nothing at all.
  static void ExpectSameReferences(const Named& before, const Named& after) {
    // The old pointer may belong to an object the event has deleted. It is only compared with the
    // addresses in the current lists and never dereferenced, so this must run after the event and
    // before the lists change again.
    const auto stillThere = [](const void* item) { return item != nullptr && IsPhaseOrStage(item); };
    const auto rowLostOne = [&](const std::string& what) {
      // Cuts the key back to its row. For "phase delay row 12 from stage" the search starts at
      // position 16, finds the space at 18 and leaves "phase delay row 12", to which the three
      // part names are added in turn.
      const std::string prefix = "phase delay row ";
      if (what.rfind(prefix, 0) != 0) return false;
      const std::string row = what.substr(0, what.find(' ', prefix.size()));
      for (const char* part : {" phase", " from stage", " to stage"}) {
        const auto old = before.find(row + part);
        // A part that was null before does not count as lost. The run fills phase and stages
        // separately, so half-filled rows are normal and must keep what they have.
        if (old != before.end() && old->second != nullptr && !stillThere(old->second)) return true;
      }
      return false;
    };
    for (const auto& [what, item] : after) {
      // The loop goes over the entries after the event, so keys built from a deleted phase or
      // stage drop out by themselves. A new phase brings all-red keys that the old snapshot lacks,
      // and these are skipped too.
      const auto old = before.find(what);
      if (old == before.end()) continue;  // a move of a new stage
      // A reference that was null must stay null, since stillThere is false for null. An event may
      // therefore neither invent a reference nor move one to a neighbour.
      EXPECT_EQ(item, stillThere(old->second) && !rowLostOne(what) ? old->second : nullptr) << what;
    }
  }
  // Searches the lists as they are now, by address alone, so one test serves both phase and stage
  // references.
  static bool IsPhaseOrStage(const void* item) {
    for (int p = 0; p < N(); ++p)
      if (CDPhases::GetPhase(p) == item) return true;
    for (int k = 0; k < S(); ++k)
      if (CDStages::GetStage(k) == item) return true;
    return false;
  }

  static void ExpectSquare(CD32X32Array* m, int n, const char* what) {
    // The fatal check protects the calls through m below it. It ends this helper only, so
    // ExpectSizes goes on to the next table and one run can report several that are out of step.
    ASSERT_NE(m, nullptr) << what;
    EXPECT_EQ(m->GetRowCount(), n) << what;
    EXPECT_EQ(m->GetColCount(), n) << what;
    EXPECT_EQ(m->GetSize(), n) << what;
    // The row vectors are measured one by one, because the counts the table reports could be right
    // while a single row has the wrong length.
    for (int i = 0; i < n; ++i) EXPECT_EQ(m->GetRow(i).size(), std::size_t(n)) << what << " row " << i;
  }

  static void ExpectRowsByColumns(CD32X32Array* m, int rows, int columns, const char* what) {
    ASSERT_NE(m, nullptr) << what;
    EXPECT_EQ(m->GetRowCount(), rows) << what;
    EXPECT_EQ(m->GetColCount(), columns) << what;
    for (int i = 0; i < rows; ++i)
      EXPECT_EQ(m->GetRow(i).size(), std::size_t(columns)) << what << " row " << i;
  }

  // Every stored stage number names a stage that exists, or is 255.
  static void ExpectStageNamesValid() {
    // These three tables are not part of StoredReferences, so the check is on range only: a number
    // that moved to a different existing stage would pass. With no stages left, 255 is the only
    // value accepted.
    const int s = S();
    auto valid = [s](std::uint8_t stage) { return stage == 255 || stage < s; };
    for (std::uint8_t stage : CDFixedTime::GetPointer()->m_nextStage) EXPECT_TRUE(valid(stage)) << int(stage);
    for (std::uint8_t stage : CDClfInfluenceSets::GetPointer()->m_stages)
      EXPECT_TRUE(valid(stage)) << int(stage);
    CDFixedTimeSteps* steps = CDFixedTimeSteps::GetPointer();
    for (int row = 0; row < steps->GetRowCount(); ++row)
      for (std::uint8_t stage : steps->GetRow(row)) EXPECT_TRUE(valid(stage)) << int(stage);
  }

  // Derives the expected dimensions from the list lengths at the time of the call, so it serves
  // equally after an event and after a reload. Tables with a fixed side, such as the 8 rows of the
  // priority time sets or the 32 columns of the linked fixed time, change in the other direction
  // only.
  static void ExpectSizes() {
    const int n = N(), s = S(), t = T();
    ExpectSquare(CDInterGreens::GetPointer(), n, "intergreens");
    ExpectSquare(CDInterGreenRanges::GetPointer(), n, "ranges");
    ExpectSquare(CDOppConPhases::GetPointer(), n, "opposing");
    ExpectSquare(CDRLF1PhaseDelays::GetPointer(), n, "RLF1");
    ExpectSquare(CDRLF2PhaseInhibits::GetPointer(), n, "RLF2");
    ExpectSquare(CDSdeSaAffectedPhaseDelays::GetPointer(), n, "SDE");
    ExpectSquare(CDStgToStgMoves::GetPointer(), s, "stage moves");
    ExpectSquare(CDIndependIntrgrns::GetPointer(), n, "independent intergreens");
    ExpectRowsByColumns(CDAllowedEnforcedDemands::GetPointer(), 8, n, "allowed and enforced demands");
    ExpectRowsByColumns(CDDemToCon::GetPointer(), s, n, "demands to consider");
    ExpectRowsByColumns(CDFixedTimeSteps::GetPointer(), t, 32, "linked fixed time");
    for (int k = 0; k < 4; ++k) {
      ExpectSquare(CDProAltIgnore::GetSet(k), s, "moves");
      CDPriorityTimeSets* set = CDPriorityTimeSets::GetSet(k);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->GetRowCount(), 8);
      for (int u = 0; u < 8; ++u) EXPECT_EQ(set->GetRow(u).size(), std::size_t(n)) << "priority set " << k;
    }
    for (int p = 0; p < n; ++p) {
      EXPECT_EQ(CDPhases::GetPhase(p)->GetAssociatedPhases().size(), std::size_t(n));
      EXPECT_EQ(CDPhases::GetPhase(p)->GetRevDems().size(), std::size_t(n));
    }
    for (int k = 0; k < s; ++k) {
      EXPECT_EQ(CDStages::GetStage(k)->GetPhases().size(), std::size_t(n));
      EXPECT_EQ(CDStages::GetStage(k)->GetFixedPhases().size(), std::size_t(n));
    }
    for (int j = 0; j < t; ++j) {
      EXPECT_EQ(CDStreams::GetStream(j)->GetStages().size(), std::size_t(s));
      EXPECT_EQ(CDStreams::GetStream(j)->GetStageArtRevs().size(), std::size_t(s));
      EXPECT_EQ(CDStreams::GetStream(j)->GetPhaseArtRevs().size(), std::size_t(n));
    }
    EXPECT_EQ(CDManStepOn::GetPointer()->GetRowCount(), t) << "step-on";
    CDLRTData* lrt = CDLRTData::GetPointer();
    EXPECT_EQ(lrt->GetRowCount(), 16) << "LRT groups";
    // The LRT groups have a column for real phases only, so a dummy phase must leave them alone.
    // The LRT time sets below are as wide as all phases, dummies included.
    for (int g = 0; g < 16; ++g) EXPECT_EQ(lrt->GetRow(g).size(), std::size_t(R())) << "LRT group " << g;
    for (int k = 0; k < 8; ++k) {
      CDLRTTimeSet* set = CDLRTTimeSet::GetAt(k);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->GetRowCount(), 16);
      for (int u = 0; u < 16; ++u) EXPECT_EQ(set->GetRow(u).size(), std::size_t(n)) << "LRT time set " << k;
    }
    for (int k = 0; k < 6; ++k)
      for (const ByteArray* phases :
           {&CDLRTStep::GetAt(k)->m_prepareInfluencePhases, &CDLRTStep::GetAt(k)->m_advanceInfluencePhases})
        for (std::uint8_t phase : *phases) EXPECT_TRUE(phase == 255 || phase < n) << "LRT step " << k;
    for (int u = 0; u < 16; ++u)
      EXPECT_TRUE(lrt->GetLRTPhase(std::uint8_t(u)) == 255 || lrt->GetLRTPhase(std::uint8_t(u)) < n)
          << "LRT unit " << u;
    for (std::uint8_t stage : CDHurryCall::GetPointer()->m_stage)
      EXPECT_TRUE(stage == 255 || stage < s) << "hurry call stage";
    // The phase is stored here by name, so it is turned back into a number before the range test.
    // An empty name means that no phase is demanded.
    for (const QString& phase : CDCallCancel::GetPointer()->m_demandedPhase)
      EXPECT_TRUE(phase.isEmpty() || CDPhases::PhaseFromName(phase) < n) << "call/cancel phase";
    const CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
    for (int row = 0; row < CDExtendAllRed::kRows; ++row) {
      const std::uint32_t from = allRed->m_igFromPhases[row];
      EXPECT_TRUE(from == 255 || from < std::uint32_t(n)) << "all-red row " << row;
      // No bit may stand for a phase that does not exist. With n = 5 a mask of 0x1F shifts to 0,
      // while bit 5 would leave 1. At n = 32 every bit is valid, and shifting a 32-bit value by 32
      // is undefined, hence the separate case.
      EXPECT_EQ(n < 32 ? allRed->m_igToPhases[row] >> n : 0u, 0u) << "all-red row " << row;
    }
    // The flag follows the stream count: it is 0 for no stream or one, and 1 from the second
    // stream on. Deleting down to one stream must clear it again.
    EXPECT_EQ(CDSiteData::GetInstance()->GetParallelStagesReqd(), t > 1 ? 1 : 0);
  }

  void RunRandomEvents(const std::function<void(int)>& afterEvent = {});

  QTemporaryDir folder_;
  CJyxDoc doc_;
};

// The inputs and outputs cover every phase: the absorbed counts are R and
// D, and three "Phase" drives a real phase lead the drive list.
void ExpectInputsOutputsInStep() {
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), CDPhases::NumRealPhases());
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), CDPhases::NumDummyPhases());
  const auto& drives = io->m_aspectDrives.m_drives;
  // Fatal because the loop below indexes the list without further checks. With 4 real phases at
  // least 12 drives are needed, and drives of other uses may follow them.
  ASSERT_GE(drives.size(), std::size_t(3 * CDPhases::NumRealPhases()));
  for (int i = 0; i < 3 * CDPhases::NumRealPhases(); ++i)
    EXPECT_EQ(drives[i]->GetUse(), QStringLiteral("Phase"));
}

// The refusals are tried in three states: empty lists, one real and one dummy phase, and a full
// phase list. The final size check shows that the refused calls left the tables matching the
// lists.
TEST_F(StructureChangerTest, ListOperationsThatCannotBeDoneChangeNothing) {
  MakeParticipants();
  EXPECT_FALSE(StructureChanger::DeleteLastRealPhase());
  EXPECT_FALSE(StructureChanger::DeleteLastDummyPhase());
  EXPECT_FALSE(StructureChanger::DeleteLastStage());
  EXPECT_FALSE(StructureChanger::DeleteLastStream());
  // With one real and one dummy phase, number 0 is real, 1 is dummy and 2 equals N. Each refused
  // call below therefore uses a number that belongs to the other kind or lies just past the end.
  EXPECT_FALSE(StructureChanger::InsertRealPhase(0));  // nothing to insert before
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_FALSE(StructureChanger::InsertRealPhase(1));  // a dummy phase's place
  EXPECT_FALSE(StructureChanger::InsertDummyPhase(0));
  EXPECT_FALSE(StructureChanger::InsertDummyPhase(2));  // the append event's place
  EXPECT_FALSE(StructureChanger::DeletePhase(2));
  // The two phases already there and these 30 make 32, the limit, so one more append must be
  // refused.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_FALSE(StructureChanger::AppendRealPhase());
  ExpectSizes();
}

// The random run: afterEvent runs after each event's checks, with the step number.
void StructureChangerTest::RunRandomEvents(const std::function<void(int)>& afterEvent) {
  // The fixed seed makes a failing step repeatable. Adding, removing or reordering a draw changes
  // all later events, which is why some values further down come from the step number.
  std::mt19937 random(20261214);
  // Returns 0 to n-1 and needs n to be at least 1, as the distribution is undefined for an empty
  // range. This is why the callers first test N(), S() or T().
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  using Event = std::function<bool()>;
  // The possible function has to be asked before run, because run may draw from a range that is
  // empty when the event cannot be done. The shrinks flag only affects how often an event is
  // picked.
  struct Choice {
    const char* name;
    bool shrinks;
    std::function<bool()> possible;
    Event run;
  };
  // The conditions must agree with what StructureChanger accepts, since a refused event fails the
  // test. They also protect the draws: with N = 7 and R = 4, inserting a dummy picks 4 + (0 to 2),
  // so a dummy's place from 4 to 6.
  const std::vector<Choice> choices = {
      {"append real", false, [] { return N() < 32; }, [] { return StructureChanger::AppendRealPhase(); }},
      {"insert real", false, [] { return N() < 32 && R() > 0; },
       [&] { return StructureChanger::InsertRealPhase(std::uint8_t(below(R()))); }},
      {"append dummy", false, [] { return N() < 32; }, [] { return StructureChanger::AppendDummyPhase(); }},
      {"insert dummy", false, [] { return N() < 32 && N() > R(); },
       [&] { return StructureChanger::InsertDummyPhase(std::uint8_t(R() + below(N() - R()))); }},
      {"delete phase", true, [] { return N() > 0; },
       [&] { return StructureChanger::DeletePhase(std::uint8_t(below(N()))); }},
      {"delete last real", true, [] { return R() > 0; },
       [] { return StructureChanger::DeleteLastRealPhase(); }},
      {"delete last dummy", true, [] { return N() > R(); },
       [] { return StructureChanger::DeleteLastDummyPhase(); }},
      {"append stage", false, [] { return S() < 32; }, [] { return StructureChanger::AppendStage(); }},
      {"insert stage", false, [] { return S() < 32 && S() > 0; },
       [&] { return StructureChanger::InsertStage(std::uint8_t(below(S()))); }},
      {"delete stage", true, [] { return S() > 0; },
       [&] { return StructureChanger::DeleteStage(std::uint8_t(below(S()))); }},
      {"delete last stage", true, [] { return S() > 0; }, [] { return StructureChanger::DeleteLastStage(); }},
      {"append stream", false, [] { return T() < 8; }, [] { return StructureChanger::AppendStream(); }},
      {"insert stream", false, [] { return T() < 8 && T() > 0; },
       [&] { return StructureChanger::InsertStream(std::uint8_t(below(T()))); }},
      {"delete stream", true, [] { return T() > 0; },
       [&] { return StructureChanger::DeleteStream(std::uint8_t(below(T()))); }},
      {"delete last stream", true, [] { return T() > 0; },
       [] { return StructureChanger::DeleteLastStream(); }},
  };
  const QString path = folder_.filePath(QStringLiteral("random.QSD"));
  bool reachedLimit = false;
  for (int step = 0; step < 200; ++step) {
    const Choice* choice = nullptr;
    // Draws until an event is possible. Some append is possible when the lists are empty and some
    // deletion when they are full, so a candidate can always be found. In the first 100 steps a
    // deletion is kept only when a further draw out of four gives 0, about one time in four.
    while (!choice) {
      const Choice& candidate = choices[below(int(choices.size()))];
      // The first half mostly grows, so that the limits are reached.
      if (step < 100 && candidate.shrinks && below(4) != 0) continue;
      if (candidate.possible()) choice = &candidate;
    }
    // The text is built before the event runs, so the counts in a failure message are those the
    // event started from.
    SCOPED_TRACE(QStringLiteral("step %1: %2 (N %3, R %4, S %5, T %6)")
                     .arg(step)
                     .arg(QLatin1String(choice->name))
                     .arg(N())
                     .arg(R())
                     .arg(S())
                     .arg(T())
                     .toStdString());
    // Has to be taken before the event, and is made anew in each step because a reload replaces
    // the objects whose addresses it holds.
    const Named before = StoredReferences();
    ASSERT_TRUE(choice->run());
    ExpectSizes();
    ExpectStageNamesValid();
    ExpectSameReferences(before, StoredReferences());
    ExpectInputsOutputsInStep();
    // A fatal failure inside a helper returns from that helper only. Stopping here keeps the
    // report to the first bad step instead of following a damaged structure further.
    if (HasFailure()) return;
    // Stage numbers stored outside the indexed tables (no draw from the
    // sequence, so the events stay those of the seed).
    if (S() > 0) {
      // The values written from here on are the material for the next step: its snapshot records
      // many of them, and its event then has to renumber or clear them.
      const std::uint8_t stage = std::uint8_t(step % S());
      CDFixedTime::GetPointer()->SetNextStage(std::uint8_t(step % 32), stage);
      CDClfInfluenceSets::GetPointer()->m_stages[(step * 7) % 512] = stage;
      if (T() > 0) CDFixedTimeSteps::GetPointer()->SetAt(step % T(), step % 32, stage);
    }
    // Cells take values, so that the file carries data that must stay in place.
    if (N() > 0) {
      CDInterGreens::GetPointer()->SetAt(below(N()), below(N()), std::uint8_t(below(200)));
      CDPriorityTimeSets::GetSet(below(4))->SetAt(below(8), below(N()), std::uint8_t(below(256)));
    }
    if (N() > 0) {
      CDLRTData::GetPointer()->SetLRTPhase(below(16), std::uint8_t(below(N())));
      CDLRTStep::GetAt(below(6))->m_advanceInfluencePhases[below(16)] = std::uint8_t(below(N()));
    }
    if (T() > 0 && S() > 0) CDManStepOn::GetPointer()->SetAt(below(T()), below(32), std::uint8_t(below(S())));
    if (S() > 1) CDProAltIgnore::GetSet(below(4))->SetAt(below(S()), below(S()), std::uint8_t(below(S())));
    if (N() > 0) {
      CDPhaseDelays::GetPointer()->SetDelayPhase(std::uint8_t(below(CDPhaseDelays::kRows)),
                                                 std::uint8_t(below(N())));
      CDPriorityEmergency::GetPointer()->SetUnitPhase(below(8), std::uint8_t(below(N())));
    }
    if (S() > 0) {
      // The row is drawn once so that both stages land together. The phase above goes to a row of
      // its own draw, which leaves rows with only some parts filled.
      const auto row = std::uint8_t(below(CDPhaseDelays::kRows));
      CDPhaseDelays::GetPointer()->SetFromStage(row, std::uint8_t(below(S())));
      CDPhaseDelays::GetPointer()->SetToStage(row, std::uint8_t(below(S())));
    }
    if (S() > 0) CDHurryCall::GetPointer()->m_stage[below(8)] = std::uint8_t(below(S()));
    // The name is looked up now, so a later event that renumbers phases has to rewrite the stored
    // text and not just a number.
    if (N() > 0) CDCallCancel::GetPointer()->SetDemandedPhase(below(8), CDPhases::PhaseName(below(N())));
    // Extended all-red rows and independent intergreens from the step number.
    if (N() > 0) {
      CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
      const int row = step % kAllRedRows;
      // Has one bit for each existing phase: N = 5 gives 31. N = 32 is written out because 1u <<
      // 32 is undefined.
      const std::uint32_t phases = N() == 32 ? 0xFFFFFFFFu : (1u << N()) - 1;
      allRed->m_igFromPhases[row] = step % 5 == 0 ? 255 : std::uint32_t(step % N());
      // The product wraps at 32 bits and scatters the step number over the whole word. Masking it
      // drops bits of phases that do not exist, which ExpectSizes would report.
      allRed->m_igToPhases[row] = (std::uint32_t(step) * 2654435761u) & phases;
      CDIndependIntrgrns::GetPointer()->SetAt(step % N(), (step * 3) % N(), std::uint8_t(step & 1));
      CDInOut* marker = CDInputsOutputs::GetPointer()->GetIOLine(kFirstMarkerLine + step % 32);
      // The old phase is cleared before the new one is set, because StoredReferences reads just
      // the lowest bit and a second one would hide a change.
      marker->ClearUsageKind(1);
      marker->SetUsage(1, (step * 7) % N());
    }
    if (afterEvent) afterEvent(step);
    // Tested again because the hook may have failed, and a fatal failure in it does not end this
    // function.
    if (HasFailure()) return;
    reachedLimit = reachedLimit || N() == 32;
    // The file round trip is the slow part: every few events, and after the last.
    if (step % 4 != 3 && step != 199) continue;
    // A checksum pass lets the site data settle the navigator's flags, as a
    // load does, so that a save and a save after reloading it agree.
    std::uint8_t crc = 0;
    doc_.CalculateCrc(&crc);
    ASSERT_EQ(doc_.SaveAs(path), 0);
    // The bytes are read now because the comparison below saves to the same path and overwrites
    // the file.
    const QByteArray saved = ReadFile(path);
    // Closing before loading makes the checks that follow look at what came from the file, not at
    // tables left in memory.
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(path), kLoadOk);
    ExpectSizes();
    // True at steps 3, 23, 43 and so on up to 183, all of which are also round-trip steps. Saving
    // the reloaded configuration must give the same file byte for byte.
    if (step % 20 == 3) {
      ASSERT_EQ(doc_.SaveAs(path), 0);
      EXPECT_EQ(ReadFile(path), saved);
    }
    // Objects that are not mandatory are saved only once they exist.
    MakeParticipants();
  }
  // Guards the run itself: if the events never led to 32 phases, the behaviour at the limit would
  // have gone untested without any sign of it.
  EXPECT_TRUE(reachedLimit);
  EXPECT_FALSE(Ui().WasShown(42049));
}

TEST_F(StructureChangerTest, RandomEventsKeepEveryTableInStepAndTheFileValid) {
  MakeParticipants();
  RunRandomEvents();
}

// The same run on an ELV controller, with the LSLS outputs allocated after
// every event by the automatic (1) or the manual (0) allocator.
class StructureChangerElvTest : public StructureChangerTest, public ::testing::WithParamInterface<int> {
 protected:
  // Drive lines, sequences and fail flash of the real phases, switched signs
  // and hardware fail flash from the step number (not from the event
  // sequence, so the events stay those of the seed); then an allocation.
  void AllocateAfter(int step) {
    // A new engine seeded with the step makes the settings depend only on the step and the present
    // number of real phases.
    std::mt19937 random{std::uint32_t(step)};
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::uint8_t counts[] = {0, 1, 2, 255};
    for (int p = 0; p < R(); ++p) {
      if (below(4) != 0) continue;
      CDPhase* phase = CDPhases::GetPhase(p);
      phase->SetRedDriveLines(counts[below(4)]);
      phase->SetAmberDriveLines(counts[below(4)]);
      phase->SetGreenDriveLines(counts[below(4)]);
      phase->SetTypeNo(std::uint8_t(below(3)));
      phase->SetFailFlash(std::uint8_t(below(3)));
    }
    CDSiteData* site = CDSiteData::GetInstance();
    // The number of signs is kept in the site data and in the drive list, so both are set together
    // to keep them equal.
    if (step % 9 == 0) {
      site->SetNoSwitchedSigns(std::uint8_t(below(4)));
      CDInputsOutputs::GetPointer()->m_aspectDrives.SetNumSwitchedSigns(site->GetNoSwitchedSigns());
    }
    CDLslsConfig* lsls = CDLslsConfig::GetInstance();
    if (step % 37 == 0) {
      site->SetFailToFlashReqd(site->GetFailToFlashReqd() ? 0 : 1);
      // The allocator can still be null at step 0, before the first card count has been asked for.
      // After that count the ASSERT below requires one.
      if (lsls->GetAllocator()) lsls->GetAllocator()->ClearConfigured();
    }
    // Declared outside the macro because EXPECT_NO_THROW puts its statement in a block of its own.
    // If the call throws, cards stays 0 and the checks below can still run.
    int cards = 0;
    EXPECT_NO_THROW(cards = lsls->GetNumCardsUsed());
    EXPECT_LE(cards, CDLslsConfig::kCards);
    mostCards_ = std::max(mostCards_, cards);
    ASSERT_NE(lsls->GetAllocator(), nullptr);
    // The parameter is the automatic setting, so 0 must give the manual allocator. This is asked
    // after each step, so the setting also has to survive the saves and reloads in between.
    EXPECT_EQ(lsls->GetAllocator()->IsManual(), GetParam() == 0);
    // Every phase output names a phase there is and a sensor there can be.
    for (int n = 0; n < CDLslsConfig::kCards; ++n) {
      const CDLslsCard* card = lsls->GetCard(n);
      for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot) {
        const CDLslsOutput* output = card->GetOutput(slot);
        // An unused slot has no output to look at, and a switched sign is not tied to a phase, so
        // both are passed over.
        if (output == nullptr || output->IsSwitchedSign()) continue;
        EXPECT_LE(output->GetPhase(), R()) << "card " << n << " slot " << slot;
        EXPECT_LE(output->GetSensor(), CDLslsConfig::GetMaxSensors());
      }
    }
  }
  // The highest card count seen during one run. GoogleTest makes a new fixture object for each
  // parameter, so the two runs do not share it.
  int mostCards_ = 0;
};

TEST_P(StructureChangerElvTest, RandomEventsKeepTheLslsOutputsInStepAndTheFileValid) {
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo ELV")));
  CDSiteData::GetInstance()->SetAutomaticAllocation(std::uint8_t(GetParam()));
  MakeParticipants();
  RunRandomEvents([this](int step) { AllocateAfter(step); });
  // Shows that the run was demanding enough: had the outputs always fitted on one card, spreading
  // them over several would not have been tested.
  EXPECT_GE(mostCards_, 2) << "the outputs filled more than one card at times";
}

// Both runs go through the same event sequence, because the seed is fixed and AllocateAfter draws
// from its own engine. A failure in only one of them therefore points to its allocator.
INSTANTIATE_TEST_SUITE_P(Allocators, StructureChangerElvTest, ::testing::Values(0, 1));

}  // namespace
