#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <set>
#include <stdexcept>
#include <vector>

#include "datamodel/ScreenNav.h"
#include "datamodel/ScreenTable.h"
#include "datamodel/SiteDataTestFile.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"

namespace {

class ScreenNavTest : public ::testing::Test {
 protected:
  void SetUp() override { nav_ = CDScreenNav::GetInstance(); }
  const CDBaseScreenNav::SCREEN_ENTRY& Screen(std::uint16_t id) const {
    return nav_->GetEntry(nav_->GetScreenIndex(id));
  }
  // Makes exactly these screens (by mask bit) apply.
  void Apply(std::uint32_t mask, int level = 10) { nav_->UpdateAvailability(mask, level); }

  FreshConfigObjects fresh_;
  CDScreenNav* nav_ = nullptr;
};

constexpr std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// ---------------------------------------------------------------- the table

TEST_F(ScreenNavTest, TheScreenTableIsATreeOfUniqueScreensUnderHeadings) {
  std::set<int> ids;
  int previousLevel = 0;
  for (const ScreenRow& row : kScreenTable) {
    EXPECT_TRUE(ids.insert(row.screenId).second) << "duplicate id " << row.screenId;
    if (row.heading) {
      EXPECT_TRUE(row.screenId >= 100 && row.screenId <= 120) << row.screenId;
    } else {
      EXPECT_TRUE(row.screenId >= 1 && row.screenId <= 84) << row.screenId;
    }
    EXPECT_LE(row.level, previousLevel + 1) << row.screenId;
    EXPECT_NE(row.mask, 0u) << row.screenId;
    EXPECT_TRUE(row.threshold == 0 || row.threshold == 1 || row.threshold == 5 || row.threshold == 10);
    EXPECT_FALSE(LoadText(row.titleId).isEmpty()) << row.titleId;
    previousLevel = row.level;
  }
  EXPECT_TRUE(CDScreenNav::CheckTable(&nav_->GetEntry(0), CDScreenNav::GetEntryCount()).isEmpty());
}

TEST_F(ScreenNavTest, TheTableCheckFindsDuplicatesAndTablesWithoutScreens) {
  std::vector<CDBaseScreenNav::SCREEN_ENTRY> entries(3);
  entries[0].screenId = 7;
  entries[2].screenId = 7;
  EXPECT_EQ(CDScreenNav::CheckTable(entries.data(), 3),
            QStringList{QStringLiteral("Duplicate screen ref (7) at 0 and 2")});
  for (auto& e : entries) e.enabled = 0;
  EXPECT_TRUE(CDScreenNav::CheckTable(entries.data(), 3)
                  .contains(QStringLiteral("No Screens in CDScreenNav::CDScreenNav")));
}

// ---------------------------------------------------------------- a new navigator

TEST_F(ScreenNavTest, ANewNavigatorStartsOnAdministrationAndReportsEveryOtherAvailableScreen) {
  EXPECT_EQ(CDScreenNav::GetEntryCount(), 100);
  EXPECT_EQ(nav_->GetCurrentIndex(), 2);
  EXPECT_EQ(nav_->GetCurrentScreen(), 1);
  EXPECT_EQ(nav_->GetCurrentScreenTitle(), QStringLiteral("Administration"));

  const QString report = nav_->GetNotVisitedReport();
  const QString line = StringTable::Instance().Format(41672, {QStringLiteral("Phases in Stages")}) + "\r\n";
  EXPECT_TRUE(report.contains(line));
  EXPECT_FALSE(report.contains(QStringLiteral("The Administration screen")));
  EXPECT_FALSE(report.contains(QStringLiteral("The Phases screen")));            // a heading
  EXPECT_FALSE(report.contains(QStringLiteral("The Lamp Sequence(s) screen")));  // not available
  // Every available screen but the current one, one line each.
  int expected = 0;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const auto& e = nav_->GetEntry(i);
    if (e.enabled && e.available && i != 2) ++expected;
  }
  EXPECT_EQ(report.count(QStringLiteral("\r\n")), expected);
  EXPECT_EQ(expected, 12);
}

// ---------------------------------------------------------------- availability

TEST_F(ScreenNavTest, ANewlyApplicableScreenIsMarkedForAVisitOnce) {
  const std::uint16_t hurryCall = 42;  // bit 13
  EXPECT_FALSE(Screen(hurryCall).available);
  EXPECT_FALSE(Screen(hurryCall).notVisited);

  Apply(Bit(13));
  EXPECT_TRUE(Screen(hurryCall).available);
  EXPECT_TRUE(Screen(hurryCall).notVisited);

  nav_->SetScreenVisited(hurryCall);
  Apply(Bit(13));
  EXPECT_TRUE(Screen(hurryCall).available);
  EXPECT_FALSE(Screen(hurryCall).notVisited);

  nav_->SetScreenNotVisited(hurryCall);
  Apply(0);
  EXPECT_FALSE(Screen(hurryCall).available);
  EXPECT_FALSE(Screen(hurryCall).notVisited);
}

TEST_F(ScreenNavTest, AvailabilitySetsBitZeroAndHonoursThresholds) {
  std::uint32_t mask = 0;
  nav_->UpdateAvailability(mask, 4);
  EXPECT_EQ(mask, 1u);
  EXPECT_TRUE(Screen(34).available);   // threshold 1
  EXPECT_FALSE(Screen(30).available);  // threshold 5
  EXPECT_FALSE(nav_->GetEntry(0).available);
}

TEST_F(ScreenNavTest, ScreenLoadTypesStaysVisitedWhenAnOlderFileIsLoaded) {
  struct Case {
    bool general;
    int compatibility;
    int frameMode;
    bool markedForVisit;
  };
  const std::vector<Case> cases = {
      {true, 13, 0, false},
      {true, 14, 0, true},
      {false, 13, 0, true},
      {true, 13, 1, true},
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    static int frameMode = 0;
    frameMode = c.frameMode;
    CDScreenNav::SetFrameModeSource([] { return frameMode; });
    if (c.general) {
      ASSERT_EQ(LoadSectionText(*CDConfigGeneral::GetInstance(),
                                QStringLiteral("CompatibilityNo:%1\n**EOO\n").arg(c.compatibility)),
                0);
    }
    Apply(Bit(8));  // "LMU Sensor Load Types" (84) and "LMU - General" (10)
    EXPECT_TRUE(Screen(84).available);
    EXPECT_EQ(Screen(84).notVisited != 0, c.markedForVisit)
        << c.general << " " << c.compatibility << " " << c.frameMode;
    EXPECT_TRUE(Screen(10).notVisited);
  }
}

TEST_F(ScreenNavTest, SpecialMasksClearAndRestoreThePedestrianScreens) {
  const std::vector<std::uint16_t> dropped = {16, 19, 20, 37, 49};
  std::vector<std::uint32_t> before;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) before.push_back(nav_->GetScreenMask(i));

  nav_->SetSpecialScreenMasks(true);
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const bool isDropped = std::count(dropped.begin(), dropped.end(), nav_->GetEntry(i).screenId) > 0;
    EXPECT_EQ(nav_->GetScreenMask(i), isDropped ? 0u : before[i]) << i;
  }
  nav_->SetSpecialScreenMasks(false);
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) EXPECT_EQ(nav_->GetScreenMask(i), before[i]) << i;
}

// ---------------------------------------------------------------- navigation

TEST_F(ScreenNavTest, LeavingAScreenMarksItVisitedEvenForAnUnknownId) {
  EXPECT_TRUE(Screen(1).notVisited);
  nav_->SetCurrentScreen(999);
  EXPECT_EQ(nav_->GetCurrentScreen(), 1);
  EXPECT_FALSE(Screen(1).notVisited);

  nav_->SetCurrentScreen(13);  // not available yet: made current makes it available
  EXPECT_EQ(nav_->GetCurrentScreen(), 13);
  EXPECT_TRUE(Screen(13).available);
  EXPECT_EQ(nav_->GetPreviousScreen(), 1);

  nav_->SetCurrentScreen(101);  // a heading is never made current
  EXPECT_EQ(nav_->GetCurrentScreen(), 13);
  EXPECT_EQ(nav_->GetPreviousScreen(), 13);
  EXPECT_FALSE(Screen(13).notVisited);
}

// Only leaving a form visits a screen: the program moving the current screen
// (an edit opening at its screen, a failed conditioning compile of a chosen
// file) keeps the mark of the screen it moves from, and of the one it moves to.
TEST_F(ScreenNavTest, MakingAScreenCurrentWithoutLeavingAFormKeepsEveryMark) {
  Apply(Bit(13));
  nav_->SetAllOfferedNotVisited(CDScreenNav::kReasonLaterVersion);
  const std::uint16_t from = nav_->GetCurrentScreen();
  ASSERT_TRUE(Screen(from).notVisited);
  ASSERT_TRUE(Screen(42).notVisited);

  nav_->MakeCurrent(42);
  EXPECT_EQ(nav_->GetCurrentScreen(), 42);
  EXPECT_EQ(nav_->GetPreviousScreen(), from);
  EXPECT_TRUE(Screen(from).notVisited);
  EXPECT_EQ(nav_->GetNotVisitedReason(from), CDScreenNav::kReasonLaterVersion);
  EXPECT_TRUE(Screen(42).notVisited);

  nav_->MakeCurrent(999);  // no such screen: nothing moves
  EXPECT_EQ(nav_->GetCurrentScreen(), 42);

  // Leaving the form of screen 42 visits it, and only it.
  nav_->SetCurrentScreen(from);
  EXPECT_FALSE(Screen(42).notVisited);
  EXPECT_EQ(nav_->GetNotVisitedReason(42), 0);
  EXPECT_TRUE(Screen(from).notVisited);
}

TEST_F(ScreenNavTest, MovingNextAndPreviousSkipsUnavailableScreens) {
  Apply(0, 0);
  nav_->SetCurrentScreen(24);  // "Stages in Streams", entry 6
  // Entries 7 (heading), 8 (id 13, unavailable), 9 (id 14, available).
  EXPECT_EQ(nav_->GetNextScreen(true), 14);
  EXPECT_EQ(nav_->GetNextScreen(false), 13);
  nav_->SetCurrentScreen(14);
  EXPECT_EQ(nav_->GetPrevScreen(true), 24);
  EXPECT_EQ(nav_->GetPrevScreen(false), 13);
  EXPECT_EQ(nav_->GetCurrentScreen(), 14);

  nav_->SetCurrentScreen(57);  // the last entry
  EXPECT_EQ(nav_->GetNextScreen(true), 57);
  nav_->SetCurrentScreen(1);
  EXPECT_EQ(nav_->GetPrevScreen(false), 1);
}

TEST_F(ScreenNavTest, ChildScreensOfTheRootAndOfAHeading) {
  std::vector<CDBaseScreenNav::ChildScreen> top;
  EXPECT_EQ(nav_->GetChildScreens(0, top, false), 7);
  std::vector<std::uint16_t> topIds;
  for (const auto& child : top) topIds.push_back(child.screenId);
  EXPECT_EQ(topIds, (std::vector<std::uint16_t>{100, 101, 103, 104, 114, 5, 115}));

  std::vector<CDBaseScreenNav::ChildScreen> timings;
  const std::uint16_t timingsIndex = nav_->GetScreenIndex(102);
  EXPECT_EQ(nav_->GetChildScreens(timingsIndex, timings, false), 5);
  EXPECT_EQ(timings[0].screenId, 15);
  EXPECT_EQ(timings[0].index, timingsIndex + 1);
  EXPECT_EQ(timings[0].title, QStringLiteral("Phase Minimums, Maximums, Extensions, Ped Leaving Periods"));

  std::vector<CDBaseScreenNav::ChildScreen> available;
  EXPECT_EQ(nav_->GetChildScreens(timingsIndex, available, true), 2);  // 15 and 29 at level 0
  EXPECT_THROW(nav_->GetChildScreens(100, available, true), std::invalid_argument);
}

TEST_F(ScreenNavTest, LookUpsByIdUseTheFirstEntryWithTheId) {
  EXPECT_EQ(nav_->GetScreenIndex(100), 1);
  EXPECT_EQ(nav_->GetScreenIndex(57), 99);
  EXPECT_EQ(nav_->GetScreenIndex(43), 100);  // no such screen
  EXPECT_FALSE(nav_->IsScreenVisited(43));
  nav_->SetScreenVisited(5);
  EXPECT_TRUE(nav_->IsScreenVisited(5));
  nav_->SetAllNotVisited();
  EXPECT_FALSE(nav_->IsScreenVisited(5));
  EXPECT_EQ(nav_->GetScreenTitle(99), QStringLiteral("I/O - DFM Group Timings"));
  EXPECT_THROW(nav_->GetScreenTitle(100), std::invalid_argument);
  EXPECT_THROW(nav_->GetScreenTitle(-1), std::invalid_argument);
}

// ---------------------------------------------------------------- the section

TEST_F(ScreenNavTest, SaveWritesEveryEntryTheCurrentIndexAndTheFormat) {
  const QString saved = SaveSectionText(*nav_);
  const QStringList lines = saved.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + 100 + 3);
  EXPECT_EQ(lines[0], QStringLiteral("[ScreenNav]"));
  EXPECT_EQ(lines[1], QStringLiteral("Screen:0,0,0,0"));
  EXPECT_EQ(lines[3], QStringLiteral("Screen:2,1,1,1"));
  EXPECT_EQ(lines[9], QStringLiteral("Screen:8,0,0,13"));
  EXPECT_EQ(lines[101], QStringLiteral("CurrentScreenNo:2"));
  EXPECT_EQ(lines[102], QStringLiteral("File Format Version:65534"));
  EXPECT_EQ(lines[103], QStringLiteral("**EOO"));
  EXPECT_EQ(nav_->GetLoadedFileFormatVersion(), 65534);
}

TEST_F(ScreenNavTest, VisitsAndTheCurrentScreenSurviveSaveAndReload) {
  Apply(Bit(13) | Bit(27));
  nav_->SetCurrentScreen(42);
  nav_->SetCurrentScreen(77);
  nav_->SetScreenNotVisited(25);
  const QString saved = SaveSectionText(*nav_);

  FreshConfigObjects::Release();
  SetUp();
  ASSERT_EQ(LoadSectionText(*nav_, SectionBody(saved)), 0);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(nav_->GetCurrentScreen(), 77);
  EXPECT_TRUE(nav_->IsScreenVisited(1));
  EXPECT_TRUE(nav_->IsScreenVisited(42));
  EXPECT_FALSE(nav_->IsScreenVisited(25));
  EXPECT_TRUE(Screen(76).available);
  EXPECT_EQ(SaveSectionText(*nav_), saved);
}

// A file the load does not take as this program's own asks for a visit of
// every screen the configuration offers, each with the reason, which the
// build's report gives and a save keeps until the screen is visited.
TEST_F(ScreenNavTest, EveryOfferedScreenIsAskedForWithItsReasonWhichASaveKeepsUntilTheVisit) {
  Apply(Bit(13));
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav_->SetScreenVisited(nav_->GetEntry(i).screenId);
  const QString before = SaveSectionText(*nav_);
  const std::uint8_t crcBefore = ChecksumOf(*nav_);

  // The same screens asked for without a reason, for the checksum.
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
    if (nav_->GetEntry(i).enabled && nav_->GetEntry(i).available)
      nav_->SetScreenNotVisited(nav_->GetEntry(i).screenId);
  const std::uint8_t crcWithoutReasons = ChecksumOf(*nav_);

  nav_->SetAllOfferedNotVisited(CDScreenNav::kReasonChangedOutside);
  int offered = 0;
  int notOffered = 0;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const auto& entry = nav_->GetEntry(i);
    const bool isOffered = entry.enabled && entry.available;
    offered += isOffered ? 1 : 0;
    notOffered += entry.enabled && !entry.available ? 1 : 0;
    EXPECT_EQ(entry.notVisited == 1, isOffered) << entry.screenId;
    EXPECT_EQ(nav_->GetNotVisitedReason(entry.screenId), isOffered ? CDScreenNav::kReasonChangedOutside : 0)
        << entry.screenId;
  }
  EXPECT_GT(notOffered, 0);
  EXPECT_FALSE(nav_->IsScreenVisited(42));  // hurry call, offered
  const QString reason = LoadText(CDScreenNav::kReasonChangedOutside);
  const QString report = nav_->GetNotVisitedReport();
  EXPECT_EQ(report.count(reason), offered - 1);  // every offered screen but the current one

  // Saved: the reason is a fifth number of each such line and counts in the
  // checksum; without reasons the section is as before.
  const QString saved = SaveSectionText(*nav_);
  EXPECT_TRUE(saved.contains(QStringLiteral("Screen:2,1,1,1,93300\n")));
  EXPECT_NE(ChecksumOf(*nav_), crcWithoutReasons);
  FreshConfigObjects::Release();
  SetUp();
  ASSERT_EQ(LoadSectionText(*nav_, SectionBody(saved)), 0);
  EXPECT_EQ(nav_->GetNotVisitedReason(42), CDScreenNav::kReasonChangedOutside);
  EXPECT_EQ(SaveSectionText(*nav_), saved);

  // Visiting takes the reason away; with every screen visited the section
  // and its checksum are those of a navigator that never had one.
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav_->SetScreenVisited(nav_->GetEntry(i).screenId);
  EXPECT_EQ(nav_->GetNotVisitedReason(42), 0);
  EXPECT_EQ(SaveSectionText(*nav_), before);
  EXPECT_EQ(ChecksumOf(*nav_), crcBefore);
}

TEST_F(ScreenNavTest, AReasonFromAFileIsTakenOnlyWhenTheProgramGivesItAndTheScreenIsStillToBeVisited) {
  struct Case {
    const char* line;
    int reason;
  };
  const Case cases[] = {
      {"Screen:2,1,1,1,93300", CDScreenNav::kReasonChangedOutside},
      {"Screen:2,1,1,1,93301", CDScreenNav::kReasonLaterVersion},
      {"Screen:2,1,1,1,93302", CDScreenNav::kReasonUnreadSections},
      {"Screen:2,1,1,1,90640", 0},  // a structure change's reason is not saved
      {"Screen:2,1,1,1,40099", 0},  // a text the program never gives as a reason
      {"Screen:2,1,1,1,-93300", 0},
      {"Screen:2,1,1,1,99999999999", 0},
      {"Screen:2,1,0,1,93300", 0},  // visited
      {"Screen:2,1,1,1", 0},
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    const QString body = QString::fromLatin1(c.line) + QStringLiteral("\nFile Format Version:65534\n**EOO\n");
    ASSERT_EQ(LoadSectionText(*nav_, body), 0) << c.line;
    EXPECT_EQ(nav_->GetNotVisitedReason(1), c.reason) << c.line;
  }
}

// The conditioning's reasons are kept by a save, the operands named with
// them as the rest of the line; a list that is not one of names is left out,
// the reason kept. The operands count in the checksum.
TEST_F(ScreenNavTest, TheConditioningsReasonIsReadBackWithTheOperandsItNames) {
  const struct {
    const char* line;
    int reason;
    const char* operands;  // null: none
  } cases[] = {
      {"Screen:2,1,1,1,93600,PHASEC, MINSECE", CDScreenNav::kReasonConditioningMoved, "PHASEC, MINSECE"},
      {"Screen:2,1,1,1,93600,STAGE31", CDScreenNav::kReasonConditioningMoved, "STAGE31"},
      {"Screen:2,1,1,1,93600", CDScreenNav::kReasonConditioningMoved, nullptr},
      {"Screen:2,1,1,1,93600,%s%n", CDScreenNav::kReasonConditioningMoved, nullptr},
      {"Screen:2,1,1,1,93600,PHASEC,, MINSECE", CDScreenNav::kReasonConditioningMoved, nullptr},
      {"Screen:2,1,1,1,93600,phasec", CDScreenNav::kReasonConditioningMoved, nullptr},
      {"Screen:2,1,1,1,93601", CDScreenNav::kReasonConditioningUnread, nullptr},
      {"Screen:2,1,1,1,93601,PHASEC", CDScreenNav::kReasonConditioningUnread, nullptr},
      {"Screen:2,1,0,1,93600,PHASEC", 0, nullptr},  // visited
      {"Screen:2,1,1,1,93300,PHASEC", CDScreenNav::kReasonChangedOutside, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    FreshConfigObjects::Release();
    SetUp();
    const QString body = QString::fromLatin1(c.line) + QStringLiteral("\nFile Format Version:65534\n**EOO\n");
    ASSERT_EQ(LoadSectionText(*nav_, body), 0);
    EXPECT_EQ(nav_->GetNotVisitedReason(1), c.reason);
    EXPECT_EQ(nav_->GetNotVisitedArguments(1),
              c.operands ? QStringList{QString::fromLatin1(c.operands)} : QStringList());
    if (c.operands) {
      const QString saved = SaveSectionText(*nav_);
      EXPECT_TRUE(saved.contains(QString::fromLatin1(c.line) + u'\n'));
      const std::uint8_t crc = ChecksumOf(*nav_);
      nav_->SetScreenNotVisited(1, CDScreenNav::kReasonConditioningMoved, {QStringLiteral("PHASEB")});
      EXPECT_NE(ChecksumOf(*nav_), crc) << "the operands count in the checksum";
    }
  }
}

// The conditioning's mark waits for the engineer on the screen: a
// complexity that no longer offers the screen keeps it (the text is there
// all the same), a save and a load keep it, making the screen current again
// (an edit opening where it stopped) keeps it; leaving the screen ends it.
// Any other screen that stops being offered loses its mark as before.
TEST_F(ScreenNavTest, TheConditioningsMarkWaitsForAVisitWhetherOrNotTheScreenIsOffered) {
  constexpr std::uint16_t kConditioning = 4;         // threshold 1
  constexpr std::uint16_t kSpecialInstructions = 5;  // threshold 1 as well
  const QStringList operands{QStringLiteral("PHASEC, DISFT1")};
  Apply(1, 1);
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav_->SetScreenVisited(nav_->GetEntry(i).screenId);
  nav_->SetScreenNotVisited(kConditioning, CDScreenNav::kReasonConditioningMoved, operands);
  nav_->SetScreenNotVisited(kSpecialInstructions);

  Apply(1, 0);  // complexity Low: neither screen is offered
  EXPECT_EQ(Screen(kConditioning).available, 0);
  EXPECT_EQ(Screen(kConditioning).notVisited, 1);
  EXPECT_EQ(nav_->GetNotVisitedReason(kConditioning), CDScreenNav::kReasonConditioningMoved);
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioning), operands);
  EXPECT_EQ(Screen(kSpecialInstructions).notVisited, 0);

  const QString saved = SaveSectionText(*nav_);
  EXPECT_TRUE(saved.contains(QStringLiteral("Screen:90,0,1,4,93600,PHASEC, DISFT1\n")));
  const std::uint8_t crc = ChecksumOf(*nav_);
  FreshConfigObjects::Release();
  SetUp();
  ASSERT_EQ(LoadSectionText(*nav_, SectionBody(saved)), 0);
  Apply(1, 0);  // the load's availability refresh
  EXPECT_EQ(ChecksumOf(*nav_), crc);
  EXPECT_EQ(SaveSectionText(*nav_), saved);
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioning), operands);

  Apply(1, 1);  // offered again: still to be visited, for the same reason
  EXPECT_EQ(Screen(kConditioning).available, 1);
  EXPECT_EQ(nav_->GetNotVisitedReason(kConditioning), CDScreenNav::kReasonConditioningMoved);
  nav_->SetAllOfferedNotVisited(CDScreenNav::kReasonUnreadSections);
  EXPECT_EQ(nav_->GetNotVisitedArguments(kConditioning), operands) << "the more telling reason stays";

  nav_->SetCurrentScreen(kConditioning);
  nav_->SetCurrentScreen(kConditioning);  // an edit opening on it where it stopped
  EXPECT_EQ(nav_->GetNotVisitedReason(kConditioning), CDScreenNav::kReasonConditioningMoved);
  nav_->SetCurrentScreen(1);
  EXPECT_TRUE(nav_->IsScreenVisited(kConditioning));
  EXPECT_EQ(nav_->GetNotVisitedReason(kConditioning), 0);
  Apply(1, 0);
  EXPECT_EQ(Screen(kConditioning).notVisited, 0);
}

TEST_F(ScreenNavTest, TheFileFormatVersionDecidesTheWarning) {
  struct Case {
    const char* line;
    int warning;  // 0: none
  };
  const std::vector<Case> cases = {
      {"File Format Version:65534", 0},
      {"File Format Version:65533", 40413},
      {"File Format Version:65535", 40411},
      {"", 40413},
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    Ui().ClearRecord();
    ASSERT_EQ(LoadSectionText(*nav_, QString::fromUtf8(c.line) + QStringLiteral("\n**EOO\n")), 0);
    if (c.warning == 0) {
      EXPECT_TRUE(Ui().Messages().empty()) << c.line;
    } else {
      ASSERT_EQ(Ui().Messages().size(), 1u) << c.line;
      EXPECT_EQ(Ui().Messages()[0].stringId, c.warning);
      EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Warning);
    }
  }
}

TEST_F(ScreenNavTest, ScreenLinesOfTwoThreeOrFourNumbers) {
  struct Case {
    const char* line;
    int index;  // the entry expected to change, -1 for none
    int available;
    int notVisited;
  };
  // Entry 9 holds screen 14 (available 1, not visited 1); entry 8 screen 13 (0, 0).
  const std::vector<Case> cases = {
      {"Screen:9,0", 9, 0, 1},        {"Screen:9,0,0", 9, 0, 0},      {"Screen:9,0,0,14", 9, 0, 0},
      {"Screen:8,1,1,14", 9, 1, 1},   // an older file: screen 14 at index 8, matched by id
      {"Screen:8,1,1,0", -1, 0, 0},   // id 0 at the wrong index: ignored
      {"Screen:8,1,1,43", -1, 0, 0},  // no such screen: ignored
      {"Screen:8,1,1,-14", -1, 0, 0}, {"Screen:9", -1, 0, 0},          // one number: ignored
      {"Screen:-1,1,1", -1, 0, 0},                                     // indexes from a file are bounded
      {"Screen:100,1,1", -1, 0, 0},   {"Screen:65545,1,1", -1, 0, 0},  // would be 9 in 16 bits
      {"Screen: 8 ,1,1", -1, 0, 0},  // no "," straight after the first number
      {" Screen:8,1,1", -1, 0, 0},   // the key must start the line
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    std::vector<std::pair<int, int>> before;
    for (int i = 0; i < 100; ++i)
      before.push_back({nav_->GetEntry(i).available, nav_->GetEntry(i).notVisited});
    ASSERT_EQ(LoadSectionText(*nav_, QString::fromUtf8(c.line) + "\nFile Format Version:65534\n**EOO\n"), 0);
    for (int i = 0; i < 100; ++i) {
      const auto& e = nav_->GetEntry(i);
      if (i == c.index) {
        EXPECT_EQ(e.available, c.available) << c.line;
        EXPECT_EQ(e.notVisited, c.notVisited) << c.line;
      } else {
        EXPECT_EQ(std::make_pair(int{e.available}, int{e.notVisited}), before[i]) << c.line << " entry " << i;
      }
    }
  }
}

TEST_F(ScreenNavTest, TheCurrentScreenFromAFileIsBoundedAndNeverAHeading) {
  struct Case {
    const char* line;
    std::uint16_t screen;
  };
  const std::vector<Case> cases = {
      {"CurrentScreenNo:9", 14},    {"CurrentScreenNo:-1", 1}, {"CurrentScreenNo:100", 1},
      {"CurrentScreenNo:65545", 1}, {"CurrentScreenNo:0", 1},  // the root gives way to the first screen
      {"CurrentScreenNo:1", 1},                                // so does the first heading (id 100)
      {"CurrentScreenNo:7", 13},                               // a heading gives way to the next screen
      {"CurrentScreenNo:94", 54},
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    ASSERT_EQ(LoadSectionText(*nav_, QString::fromUtf8(c.line) + "\nFile Format Version:65534\n**EOO\n"), 0);
    EXPECT_EQ(nav_->GetCurrentScreen(), c.screen) << c.line;
    EXPECT_NE(nav_->GetEntry(nav_->GetCurrentIndex()).enabled, 0) << c.line;
  }
}

TEST_F(ScreenNavTest, TheEndOfTheFileBeforeTheEndLineGivesOne) {
  EXPECT_EQ(LoadSectionText(*nav_, QStringLiteral("Screen:9,0,0\n")), 1);
  EXPECT_TRUE(Ui().Messages().empty());
}

// ---------------------------------------------------------------- checksum

TEST_F(ScreenNavTest, ChecksumLeavesOutScreensNewerThanTheFile) {
  // The sums of a new navigator, worked out by hand from the table: every entry
  // adds its index (reduced by the entries left out before it) and id as words
  // and its two flags as bytes, then the current index and the format.
  struct Case {
    int compatibility;
    std::uint8_t crc;
  };
  const std::vector<Case> cases = {{14, 195}, {13, 75}, {11, 150}, {10, 242}, {2, 172}};
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    ASSERT_EQ(LoadSectionText(*CDConfigGeneral::GetInstance(),
                              QStringLiteral("CompatibilityNo:%1\n**EOO\n").arg(c.compatibility)),
              0);
    EXPECT_EQ(ChecksumOf(*nav_), c.crc) << c.compatibility;
  }
  CDConfigGeneral::DeleteInstance();
  EXPECT_EQ(ChecksumOf(*nav_), 195);  // no general configuration: nothing left out
}

TEST_F(ScreenNavTest, ALeftOutScreenDoesNotCountButALaterOneCountsAtItsReducedIndex) {
  ASSERT_EQ(LoadSectionText(*CDConfigGeneral::GetInstance(), QStringLiteral("CompatibilityNo:11\n**EOO\n")),
            0);
  const std::uint8_t base = ChecksumOf(*nav_);
  nav_->SetScreenNotVisited(73);  // left out with compatibility 11
  EXPECT_EQ(ChecksumOf(*nav_), base);
  nav_->SetScreenNotVisited(5);  // counted
  EXPECT_NE(ChecksumOf(*nav_), base);
}

}  // namespace
