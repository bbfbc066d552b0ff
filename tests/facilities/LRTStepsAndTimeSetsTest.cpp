/*
 * Checks how light rail steps and time sets are created, read, saved, checksummed and kept in line
 * with the phases. A typical test builds section text, passes it without its header line through
 * Load into the object that New hands out, and compares Save, Crc or the getters with values
 * worked out by hand. The objects sit in static lists that outlive a test, so the fixture empties
 * them through CloseSource before and after each one. Tests that depend on phase positions or
 * column counts first create phases through StructureChanger.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The six light rail steps ("[LRTStepData]") and eight time sets ("[LRTTimeSet]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

// The keys stand in the order a save writes them, because the expected texts are built by walking
// this array and are compared whole. The position matters too: the round trip test gives key
// number k the value k, so "Stopline Influence Periods:" as the sixth key must read back as 6.
const char* const kTimeSetKeys[] = {
    "Prepare Delays:",          "Advance Delays:",  "Stopline Presence Delays:",
    "Stopline Cleared Delays:", "Cancel Delays:",   "Stopline Influence Periods:",
    "Cancel Timeouts:",         "Follow Inhibits:", "Overlap Windows:",
    "Overlap Inhibits:"};

// Builds the exact text a step without any settings saves, header and end mark included. An
// influence of 0 and a phase or period of 255 are the defaults; each list has 16 entries, one per
// unit, and each entry is followed by a comma, the last one too.
QString DefaultStep(int number) {
  QString text = QStringLiteral("[LRTStepData]\nLRT Step:%1\n").arg(number);
  text += QStringLiteral("Prepare Influences:") + Repeat("0,", 16) + u'\n';
  text += QStringLiteral("Prepare Influence Phases:") + Repeat("255,", 16) + u'\n';
  text += QStringLiteral("Advance Influences:") + Repeat("0,", 16) + u'\n';
  text += QStringLiteral("Advance Influence Phases:") + Repeat("255,", 16) + u'\n';
  // All eight Prepare lines come before the first Advance line. Swapping the two loops would
  // alternate the kinds and no longer match the saved order.
  for (const char* kind : {"Prepare", "Advance"})
    for (int set = 0; set < 8; ++set)
      text += QStringLiteral("%1 Influence Periods[%2]:").arg(QLatin1String(kind)).arg(set) +
              Repeat("255,", 16) + u'\n';
  return text + QStringLiteral("**EOO\n");
}

// Builds the text of a time set without settings. Unlike the ten unit lists, the table between
// "**SOA" and "**EOA" depends on the document: it has 16 rows with one cell per phase, real and
// dummy together, so the caller passes their sum.
QString DefaultTimeSet(int number, int phases) {
  QString text = QStringLiteral("[LRTTimeSet]\nLRT Time Set:%1\n").arg(number);
  for (const char* key : kTimeSetKeys) text += QLatin1String(key) + Repeat("0,", 16) + u'\n';
  text += QStringLiteral("**SOA\n");
  // A cell is written with a space before its value, while the list entries above have none. With
  // three phases row 0 becomes "ROW0: 0, 0, 0,".
  for (int row = 0; row < 16; ++row)
    text += QStringLiteral("ROW%1:").arg(row) + Repeat(" 0,", phases) + u'\n';
  return text + QStringLiteral("**EOA\n**EOO\n");
}

// Load is given the lines after the header, whereas Save returns the header as well, so a saved
// text must pass through here before it is loaded. Text without a line break comes back whole,
// since indexOf then gives -1 and the cut starts at 0.
QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

class LRTStepsAndTimeSetsTest : public ::testing::Test {
 protected:
  // Tests expect GetPointer to be null before their first New, so anything left in the static
  // lists has to go before the test body runs.
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  // Real phases are appended before dummy ones, so positions 0 to real - 1 are real and the
  // dummies follow. A failed ASSERT leaves only this helper, not the calling test, which would go
  // on with too few phases.
  static void MakePhases(int real, int dummy) {
    for (int i = 0; i < real; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  // Checks all eight time sets, as a phase change must reach each of them and not just the one in
  // use. The reported column count and the real length of each row are compared separately, so a
  // row that was missed shows up even when the count is right.
  static void ExpectColumns(int columns) {
    for (int n = 0; n < 8; ++n) {
      CDLRTTimeSet* set = CDLRTTimeSet::GetAt(n);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->GetColCount(), columns) << "time set " << n;
      for (int row = 0; row < 16; ++row) EXPECT_EQ(set->GetRow(row).size(), std::size_t(columns));
    }
  }

  CJyxDoc doc_;
};

// ---- steps

TEST_F(LRTStepsAndTimeSetsTest, TheFirstNewMakesSixNumberedStepsAndHandsOutTheFirstUnread) {
  // Neither GetPointer nor GetAt creates the list; only the call of New below does.
  EXPECT_EQ(CDLRTStep::GetPointer(), nullptr);
  EXPECT_EQ(CDLRTStep::GetAt(0), nullptr);
  CDLRTStep* first = CDLRTStep::New();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(CDLRTStep::GetPointer()->size(), 6u);
  EXPECT_EQ(first, CDLRTStep::GetAt(0));
  for (int n = 0; n < 6; ++n) EXPECT_EQ(CDLRTStep::GetAt(n)->GetStepNumber(), n);
  // A position past the end gives null, but a negative one throws, so the two cases need different
  // checks.
  EXPECT_EQ(CDLRTStep::GetAt(6), nullptr);
  EXPECT_THROW(CDLRTStep::GetAt(-1), std::invalid_argument);
  EXPECT_EQ(CDLRTStep::New(), first);  // not read yet
  // Reading the section is what marks the step as used. Until then New keeps handing out the same
  // step, and afterwards it moves on to the next one.
  ASSERT_EQ(Load(*first, Body(DefaultStep(0))), 0);
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_EQ(CDLRTStep::New(), CDLRTStep::GetAt(1));
}

// The order of New calls decides where a section goes, and its own number is only stored. Each
// section puts its index into the first influence, which shows which section reached a position:
// after seven sections position 5 holds 6, the value of the last, and section 5 is overwritten.
TEST_F(LRTStepsAndTimeSetsTest, SectionsFillTheStepsInFileOrderAndTheSeventhReplacesTheSixth) {
  for (int section = 0; section < 7; ++section) {
    CDLRTStep* step = CDLRTStep::New();
    ASSERT_NE(step, nullptr);
    // The first section says it is step 4: it still fills position 0.
    const int number = section == 0 ? 4 : section;
    ASSERT_EQ(
        Load(*step, QStringLiteral("LRT Step:%1\nPrepare Influences:%2,\n**EOO\n").arg(number).arg(section)),
        0);
  }
  EXPECT_EQ(CDLRTStep::GetAt(0)->GetStepNumber(), 4);
  EXPECT_EQ(CDLRTStep::GetAt(0)->GetPrepareInfluence(0), 0);
  EXPECT_EQ(CDLRTStep::GetAt(4)->GetStepNumber(), 4);
  EXPECT_EQ(CDLRTStep::GetAt(5)->GetStepNumber(), 6);
  EXPECT_EQ(CDLRTStep::GetAt(5)->GetPrepareInfluence(0), 6);
  EXPECT_TRUE(Save(*CDLRTStep::GetAt(0)).startsWith(QStringLiteral("[LRTStepData]\nLRT Step:4\n")));
}

// Takes the first and last step, since their texts differ only in the number. The checksum adds
// each value plus one in a single byte, so 255 wraps to 0: step 0 gives 1 + 32 = 33 and step 5
// gives 6 + 32 = 38.
TEST_F(LRTStepsAndTimeSetsTest, ANewStepSavesItsDefaults) {
  CDLRTStep::New();
  for (int n : {0, 5}) {
    CDLRTStep& step = *CDLRTStep::GetAt(n);
    EXPECT_EQ(Save(step), DefaultStep(n));
    // The number, then per unit two influences of 0; phases and periods of 255 add 0.
    EXPECT_EQ(Crc(step), std::uint8_t(n + 1 + 32));
  }
}

// A period list may grow past the 16 units when a line is longer. The extra entries must survive a
// save and stay readable, but must not change the checksum, which stops at unit 15.
TEST_F(LRTStepsAndTimeSetsTest, ALongPeriodLineIsSavedWholeButSixteenCount) {
  CDLRTStep& step = *CDLRTStep::New();
  const std::uint8_t before = Crc(step);
  QString line = QStringLiteral("Advance Influence Periods[7]:");
  for (int i = 0; i < 20; ++i) line += QStringLiteral("%1,").arg(i);
  ASSERT_EQ(Load(step, line + QStringLiteral("\n**EOO\n")), 0);
  EXPECT_EQ(step.m_advanceInfluencePeriods[7].size(), 20u);
  EXPECT_TRUE(Save(step).contains(u'\n' + line + u'\n'));
  // Entries 0 to 15 were 255 (adding 0); now i + 1 each.
  EXPECT_EQ(Crc(step), std::uint8_t(before + 136));
  EXPECT_EQ(step.GetAdvanceInfluencePeriod(7, 15), 15);
  EXPECT_EQ(step.GetAdvanceInfluencePeriod(7, 19), 19);
}

// Pairs the last valid index with the first one past it. The limit for a period follows the length
// of the stored list: index 16 is refused here with 16 entries, while the test above reads index
// 19 from a list of 20.
TEST_F(LRTStepsAndTimeSetsTest, OutsideTheUnitsOrTimeSetsIsRefused) {
  CDLRTStep& step = *CDLRTStep::New();
  EXPECT_EQ(step.GetPrepareInfluencePeriod(7, 15), 255);
  EXPECT_THROW(step.GetPrepareInfluencePeriod(8, 0), std::invalid_argument);
  EXPECT_THROW(step.GetAdvanceInfluencePeriod(255, 0), std::invalid_argument);
  EXPECT_THROW(step.GetAdvanceInfluencePeriod(0, 16), std::invalid_argument);
  EXPECT_THROW(step.GetPrepareInfluencePhase(16), std::invalid_argument);
  CDLRTTimeSet& set = *CDLRTTimeSet::New();
  EXPECT_EQ(set.GetOverlapInhibit(15), 0);
  EXPECT_THROW(set.GetOverlapInhibit(16), std::invalid_argument);
}

// Runs the same check on both classes through plain function pointers; the lambdas capture
// nothing, so they convert to them. The "%n" in the unknown line must reach the message unchanged,
// which fails if the text is ever used as a format string.
TEST_F(LRTStepsAndTimeSetsTest, AnUnknownLineIsReportedAndTheSectionStillCountsAsRead) {
  struct Case {
    const char* className;
    CDConfigItem* (*element)();
    bool (*loaded)();
  };
  const Case cases[] = {
      {"CDLRTStep", [] { return static_cast<CDConfigItem*>(CDLRTStep::New()); },
       [] { return CDLRTStep::GetAt(0)->IsLoaded(); }},
      {"CDLRTTimeSet", [] { return static_cast<CDConfigItem*>(CDLRTTimeSet::New()); },
       [] { return CDLRTTimeSet::GetAt(0)->IsLoaded(); }},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    // One unread line makes the result 1, yet the object counts as loaded because the end mark was
    // reached.
    EXPECT_EQ(Load(*c.element(), QStringLiteral("Colour:%n\nLRT Step:0\n**EOO\n")), 1) << c.className;
    EXPECT_TRUE(c.loaded()) << c.className;
    // More than one message is allowed, as "LRT Step:0" is a step's key and not one that a time
    // set writes. Only the first message, for the "Colour" line, is compared.
    ASSERT_GE(Ui().Messages().size(), 1u);
    EXPECT_EQ(
        Ui().Messages()[0].text,
        QLatin1String(c.className) +
            QStringLiteral("::Load failed to find match for (or failed to load) the following: Colour:%n"));
  }
  // The end of the file first: 1, and the element is not read.
  CDLRTStep* second = CDLRTStep::New();
  EXPECT_EQ(Load(*second, QStringLiteral("LRT Step:1\n")), 1);
  EXPECT_FALSE(second->IsLoaded());
}

// A header in the middle of a section does not start a new object. It counts as one unread line,
// which gives the result 1 and a single message, and the lines after it go on filling the same
// step, so number 3 replaces 2.
TEST_F(LRTStepsAndTimeSetsTest, ASectionWithoutItsEndReadsOnToTheNextEnd) {
  CDLRTStep& step = *CDLRTStep::New();
  EXPECT_EQ(
      Load(step, QStringLiteral("LRT Step:2\n[LRTStepData]\nLRT Step:3\nAdvance Influences:7,\n**EOO\n")), 1);
  EXPECT_TRUE(step.IsLoaded());
  EXPECT_EQ(step.GetStepNumber(), 3);
  EXPECT_EQ(step.GetAdvanceInfluence(0), 7);
  EXPECT_EQ(Ui().CountShown(42049), 1);
}

// Uses different values in neighbouring lists, and the set index as the first period of each set,
// so that lists or sets swapped in reading or saving change the text.
TEST_F(LRTStepsAndTimeSetsTest, EveryStepSettingRoundTrips) {
  CDLRTStep& step = *CDLRTStep::New();
  QString text = QStringLiteral("[LRTStepData]\nLRT Step:3\nPrepare Influences:12,") + Repeat("0,", 15) +
                 QStringLiteral("\nPrepare Influence Phases:4,") + Repeat("255,", 15) +
                 QStringLiteral("\nAdvance Influences:1,") + Repeat("0,", 15) +
                 QStringLiteral("\nAdvance Influence Phases:") + Repeat("255,", 15) + QStringLiteral("0,\n");
  for (const char* kind : {"Prepare", "Advance"})
    for (int set = 0; set < 8; ++set)
      text += QStringLiteral("%1 Influence Periods[%2]:%3,").arg(QLatin1String(kind)).arg(set).arg(set) +
              Repeat("255,", 15) + u'\n';
  text += QStringLiteral("**EOO\n");
  ASSERT_EQ(Load(step, Body(text)), 0);
  EXPECT_EQ(Save(step), text);
  // Number 4; unit 0: 13 + 5 + 2 + 0 and periods 2 x (1 + ... + 8); units 1 to
  // 15: two influences of 0; unit 15's Advance phase 0 adds 1 more.
  EXPECT_EQ(Crc(step), std::uint8_t(4 + 20 + 72 + 30 + 1));
}

// Follows stored phase positions through a series of changes; each step builds on the one before.
// A position at or after an inserted phase goes up by one, one after a deleted phase goes down by
// one, and one that names the deleted phase becomes 255.
TEST_F(LRTStepsAndTimeSetsTest, InfluencePhasesFollowThePhases) {
  MakePhases(4, 1);
  CDLRTStep::New();
  // New hands out step 0, but the values go into step 2, so the updates have to reach steps that
  // were never read.
  CDLRTStep& step = *CDLRTStep::GetAt(2);
  step.m_prepareInfluencePhases[0] = 2;
  step.m_advanceInfluencePhases[1] = 2;
  step.m_advanceInfluencePhases[2] = 0;
  step.m_advanceInfluencePhases[3] = 4;  // the dummy phase
  ASSERT_TRUE(StructureChanger::InsertRealPhase(0));
  EXPECT_EQ(step.GetPrepareInfluencePhase(0), 3);
  EXPECT_EQ(step.GetAdvanceInfluencePhase(1), 3);
  EXPECT_EQ(step.GetAdvanceInfluencePhase(2), 1);
  EXPECT_EQ(step.GetAdvanceInfluencePhase(3), 5);
  // An appended real phase moves the dummy phase up.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  EXPECT_EQ(step.GetAdvanceInfluencePhase(3), 6);
  // Position 3 now holds the phase that started as 2. Both entries that name it are reset, 1 lies
  // before it and stays, and the dummy goes from 6 to 5.
  ASSERT_TRUE(StructureChanger::DeletePhase(3));
  EXPECT_EQ(step.GetPrepareInfluencePhase(0), 255);
  EXPECT_EQ(step.GetAdvanceInfluencePhase(1), 255);
  EXPECT_EQ(step.GetAdvanceInfluencePhase(2), 1);
  EXPECT_EQ(step.GetAdvanceInfluencePhase(3), 5);
  // An entry that was never set must stay 255 and not be counted down to 254 as if it were a phase
  // position.
  EXPECT_EQ(step.GetPrepareInfluencePhase(5), 255);
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  EXPECT_EQ(step.GetAdvanceInfluencePhase(3), 255);
}

// ---- time sets

TEST_F(LRTStepsAndTimeSetsTest, TheFirstNewMakesEightTimeSetsAndANinthSectionLandsInTheLast) {
  // The sections carry no number line, so the numbers 0 to 7 checked below are those given at
  // creation. Set 7 first gets 8 and then 9, as the ninth section finds no unread set left.
  MakePhases(2, 1);
  for (int section = 0; section < 9; ++section) {
    CDLRTTimeSet* set = CDLRTTimeSet::New();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(Load(*set, QStringLiteral("Cancel Timeouts:%1,\n**EOO\n").arg(section + 1)), 0);
  }
  ASSERT_EQ(CDLRTTimeSet::GetPointer()->size(), 8u);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(CDLRTTimeSet::GetAt(n)->GetTimeSetNumber(), n);
  EXPECT_EQ(CDLRTTimeSet::GetAt(6)->GetCancelTimeout(0), 7);
  EXPECT_EQ(CDLRTTimeSet::GetAt(7)->GetCancelTimeout(0), 9);
  EXPECT_EQ(CDLRTTimeSet::GetAt(8), nullptr);
}

// Two real phases and one dummy give three columns. The checksum is 1 + 160 + 48 = 209 for set 0
// and 216 for set 7.
TEST_F(LRTStepsAndTimeSetsTest, ANewTimeSetSavesItsDefaultsWithAColumnPerPhase) {
  MakePhases(2, 1);
  CDLRTTimeSet::New();
  for (int n : {0, 7}) {
    CDLRTTimeSet& set = *CDLRTTimeSet::GetAt(n);
    EXPECT_EQ(Save(set), DefaultTimeSet(n, 3));
    // The number; 160 entries of 0; 48 cells of 0.
    EXPECT_EQ(Crc(set), std::uint8_t(n + 1 + 160 + 48));
  }
}

// Each key gets its own value from 1 to 10 and each row its own number, so an exchanged key or row
// cannot go unnoticed. The sum is 373, which is 117 in one byte.
TEST_F(LRTStepsAndTimeSetsTest, EveryTimeSetSettingRoundTrips) {
  MakePhases(1, 1);
  CDLRTTimeSet& set = *CDLRTTimeSet::New();
  QString text = QStringLiteral("[LRTTimeSet]\nLRT Time Set:5\n");
  int value = 0;
  for (const char* key : kTimeSetKeys)
    text += QLatin1String(key) + QStringLiteral("%1,").arg(++value) + Repeat("0,", 15) + u'\n';
  text += QStringLiteral("**SOA\n");
  for (int row = 0; row < 16; ++row) text += QStringLiteral("ROW%1: %2, 0,\n").arg(row).arg(row);
  text += QStringLiteral("**EOA\n**EOO\n");
  ASSERT_EQ(Load(set, Body(text)), 0);
  EXPECT_EQ(Save(set), text);
  EXPECT_EQ(set.GetStoplineInfluencePeriod(0), 6);
  // Number 6; unit 0's entries 2..11; the other entries 150 x 1; cells
  // (row + 1) + 1 per row.
  EXPECT_EQ(Crc(set), std::uint8_t(6 + 65 + 150 + 136 + 16));
}

// Column 1 of each set is marked with the set's number plus one, and the mark is followed while
// phases come and go. Inserting at 1 pushes it to column 2 behind a new column of zeros, and
// deleting phase 1 brings it back, so set 3 shows 4 again.
TEST_F(LRTStepsAndTimeSetsTest, CompensationColumnsFollowEveryPhase) {
  MakePhases(3, 2);
  CDLRTTimeSet::New();
  for (int n = 0; n < 8; ++n)
    for (int row = 0; row < 16; ++row) CDLRTTimeSet::GetAt(n)->SetAt(row, 1, std::uint8_t(n + 1));
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  ExpectColumns(6);
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(CDLRTTimeSet::GetAt(n)->GetAt(15, 1), 0);
    EXPECT_EQ(CDLRTTimeSet::GetAt(n)->GetAt(15, 2), n + 1);
  }
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  ExpectColumns(7);
  // Position 5 lies among the dummies, since four real phases take 0 to 3 and three dummies
  // follow.
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(5));
  ExpectColumns(8);
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  ExpectColumns(7);
  ASSERT_TRUE(StructureChanger::DeletePhase(1));
  ExpectColumns(6);
  EXPECT_EQ(CDLRTTimeSet::GetAt(3)->GetAt(0, 1), 4);
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  ExpectColumns(5);
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ExpectColumns(6);
}

// Without phases the table has no columns, and removing one must leave the count at 0 instead of
// going below it.
TEST_F(LRTStepsAndTimeSetsTest, DeletingALastColumnThatIsNotThereDoesNothing) {
  CDLRTTimeSet::New();
  ExpectColumns(0);
  CDLRTTimeSet::DelLastDummyPhase();
  ExpectColumns(0);
  // Without a list the hooks do nothing.
  CDLRTTimeSet::DeleteAll();
  CDLRTTimeSet::AppendRealPhase();
  CDLRTTimeSet::Add_RealPhaseAt(0);
  CDLRTTimeSet::DelLastDummyPhase();
  EXPECT_EQ(CDLRTTimeSet::GetPointer(), nullptr);
}

// ---- in the document

TEST_F(LRTStepsAndTimeSetsTest, TheLightRailSectionsRoundTripInAWholeConfiguration) {
  // Saves, loads and saves again, and compares the two files byte for byte. The settings sit at
  // the far ends of the lists, for example the last row and column of the last time set, where a
  // cut list or table would lose them first.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("lrt.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  MakePhases(2, 1);
  CDLRTData::GetInstance()->SetLRTPhase(0, 1);
  CDLRTStep::New();
  CDLRTTimeSet::New();
  CDLRTStep::GetAt(5)->m_prepareInfluencePhases[3] = 2;
  // The list already has 16 entries, so resize keeps them and adds four of 9. A load that stopped
  // at 16 would lose these.
  CDLRTStep::GetAt(1)->m_advanceInfluencePeriods[6].resize(20, 9);
  CDLRTTimeSet::GetAt(7)->SetAt(15, 2, 30);
  std::uint8_t crc = 0;
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  EXPECT_EQ(CDLRTStep::GetPointer(), nullptr);
  EXPECT_EQ(CDLRTTimeSet::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(CDLRTStep::GetAt(5)->GetPrepareInfluencePhase(3), 2);
  EXPECT_EQ(CDLRTStep::GetAt(1)->m_advanceInfluencePeriods[6].size(), 20u);
  EXPECT_EQ(CDLRTTimeSet::GetAt(7)->GetAt(15, 2), 30);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
  const QString text = QString::fromUtf8(saved);
  EXPECT_EQ(text.count(QStringLiteral("[LRTStepData]")), 6);
  EXPECT_EQ(text.count(QStringLiteral("[LRTTimeSet]")), 8);
  // The time sets are written before the steps, although the steps were created first here.
  EXPECT_LT(text.indexOf(QStringLiteral("[LRTTimeSet]")), text.indexOf(QStringLiteral("[LRTStepData]")));
  EXPECT_FALSE(Ui().WasShown(42049));
}

}  // namespace
