/*
 * Checks the CDLRTData singleton, which holds settings for 16 units and a table with a row for
 * each phase group and a column for each real phase. Phases are added, inserted and deleted
 * through StructureChanger, and the tests follow how unit phases and table columns move with them.
 * The text side builds an expected section with Section, loads it without its header, and compares
 * what Save and Crc return. Lrt makes the object on first use, so tests that need columns make
 * their phases first. Closing the document in SetUp and TearDown clears the object between tests.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/LRTData.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The light rail units and phase groups, section "[LRTData]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

// These lists give keys in the order the section writes them. Changing the order breaks the text
// comparisons and the numbers counted off in the round-trip test.
const char* const kByteKeys[] = {"Revertive Cont Exts:", "Revertive Phase Dems:", "Revertive LRT Requests:"};
const char* const kCounterKeys[] = {
    "EMD Count Up:", "EMD Count Down:", "EMD Count Threshold:", "EMD Auto Reset:"};
const char* const kEvents[] = {"Prepare", "Advance", "Stopline Presence", "Stopline Cleared", "Cancel"};

// The section with every unit's entries given by line, and rows of cells.
QString Section(const std::function<QString(const QString& key)>& values, int rows, const QString& cells) {
  QString text = QStringLiteral("[LRTData]\n");
  const auto add = [&](const QString& key) { text += key + values(key) + u'\n'; };
  add(QStringLiteral("LRT Phases:"));
  for (const char* key : kByteKeys) add(QLatin1String(key));
  add(QStringLiteral("LRT Unit Inhibits:"));
  for (const char* key : kCounterKeys) add(QLatin1String(key));
  for (const char* event : kEvents) {
    add(QLatin1String(event) + QStringLiteral(" Inputs:"));
    add(QLatin1String(event) + QStringLiteral(" Inverts:"));
    add(QLatin1String(event) + QStringLiteral(" Debounces:"));
  }
  text += QStringLiteral("**SOA\n");
  for (int row = 0; row < rows; ++row) text += QStringLiteral("ROW%1:").arg(row) + cells + u'\n';
  return text + QStringLiteral("**EOA\n**EOO\n");
}

QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

class LRTDataTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    DebugFlags::Set(0);
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  // Real phases come first, so with 3 and 2 the real ones are 0 to 2 and the dummies 3 and 4. A
  // failed assertion here leaves only this helper, and the calling test goes on.
  static void MakePhases(int real, int dummy) {
    for (int i = 0; i < real; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  static CDLRTData& Lrt() { return *CDLRTData::GetInstance(); }
  // Fills units from 0 upward, with 255 meaning not configured. Units past the end of the list
  // keep what they had.
  static void SetPhases(std::initializer_list<int> phases) {
    int unit = 0;
    for (int phase : phases) Lrt().SetLRTPhase(unit++, std::uint8_t(phase));
  }
  static std::vector<int> Phases(int units) {
    std::vector<int> phases;
    for (int unit = 0; unit < units; ++unit) phases.push_back(Lrt().GetLRTPhase(std::uint8_t(unit)));
    return phases;
  }

  CJyxDoc doc_;
};

TEST_F(LRTDataTest, ANewObjectSavesItsDefaultsWithAColumnPerRealPhase) {
  MakePhases(3, 2);
  const QString expected = Section(
      [](const QString& key) {
        if (key == QLatin1String("LRT Phases:")) return Repeat("255,", 16);
        return key.endsWith(QLatin1String("Inputs:")) ? Repeat(",", 16) : Repeat("0,", 16);
      },
      16, Repeat(" 0,", 3));
  EXPECT_EQ(Save(Lrt()), expected);
  // 17 byte arrays of 0 (16 x 17), the masks (16 x 4), 48 cells of 0; phases 255 add 0.
  EXPECT_EQ(Crc(Lrt()), std::uint8_t(272 + 64 + 48));
}

TEST_F(LRTDataTest, AnInsertedRealPhaseGetsAColumnAndMovesTheLaterPhasesUp) {
  MakePhases(4, 1);
  SetPhases({0, 1, 3, 255, 4});
  Lrt().SetAt(0, 1, 1);
  Lrt().SetAt(2, 3, 1);
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  // Phases at or above position 1 go up by one: 1 to 2, 3 to 4 and the dummy 4 to 5. Phase 0 is
  // below it, and 255 is not a phase number and must not be shifted.
  EXPECT_EQ(Phases(5), (std::vector<int>{0, 2, 4, 255, 5}));
  ASSERT_EQ(Lrt().GetColCount(), 5);
  // The cell set in column 1 is now in column 2, and the one in column 3 is in column 4. The
  // inserted column 1 is all 0.
  EXPECT_EQ(Lrt().GetRow(0), (ByteArray{0, 0, 1, 0, 0}));
  EXPECT_EQ(Lrt().GetRow(2), (ByteArray{0, 0, 0, 0, 1}));
  // An appended real phase moves the dummy phase up and gets the last real column.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  EXPECT_EQ(Phases(5), (std::vector<int>{0, 2, 4, 255, 6}));
  EXPECT_EQ(Lrt().GetColCount(), 6);
  // A dummy phase has no column.
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(6));
  EXPECT_EQ(Phases(5), (std::vector<int>{0, 2, 4, 255, 7}));
  EXPECT_EQ(Lrt().GetColCount(), 6);
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // The new dummy phase comes after every phase a unit points to, so nothing moves.
  EXPECT_EQ(Phases(5), (std::vector<int>{0, 2, 4, 255, 7}));
}

TEST_F(LRTDataTest, ADeletedPhaseLeavesItsUnitsUnconfigured) {
  MakePhases(3, 2);
  SetPhases({1, 2, 3, 4, 255, 0});
  Lrt().SetAt(0, 2, 1);
  ASSERT_TRUE(StructureChanger::DeletePhase(1));
  // Unit 0 pointed to the deleted phase and becomes 255. Phases 2, 3 and 4 drop by one, and 0
  // stays.
  EXPECT_EQ(Phases(6), (std::vector<int>{255, 1, 2, 3, 255, 0}));
  EXPECT_EQ(Lrt().GetColCount(), 2);
  EXPECT_EQ(Lrt().GetRow(0), (ByteArray{0, 1}));
  // A dummy phase takes no column with it.
  ASSERT_TRUE(StructureChanger::DeletePhase(2));
  // Two real phases are left, so position 2 is the first dummy phase. Unit 2 loses it and unit 3
  // goes from 3 to 2.
  EXPECT_EQ(Phases(6), (std::vector<int>{255, 1, 255, 2, 255, 0}));
  EXPECT_EQ(Lrt().GetColCount(), 2);
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  // Phase 1 is the last real one. Unit 1 loses it and the dummy phase 2 becomes 1, so units follow
  // their phase across the border between the groups.
  EXPECT_EQ(Phases(6), (std::vector<int>{255, 255, 255, 1, 255, 0}));
  EXPECT_EQ(Lrt().GetColCount(), 1);
}

TEST_F(LRTDataTest, DeletingTheLastDummyPhaseClearsExactlyItsUnits) {
  MakePhases(2, 2);
  SetPhases({3, 2, 3, 1});
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  EXPECT_EQ(Phases(4), (std::vector<int>{255, 2, 255, 1}));
  EXPECT_EQ(Lrt().GetColCount(), 2);
}

TEST_F(LRTDataTest, HooksRefusePositionsOutsideTheirGroup) {
  MakePhases(3, 1);
  // Only makes the object. Without it the hooks would return early and the positions would not be
  // checked.
  Lrt();
  DebugFlags::Set(0x10);
  EXPECT_EQ(CDLRTData::AddRealPhase(2), 1);
  EXPECT_TRUE(Ui().WasShownText(
      QStringLiteral("Position is not within the Group of current Real Phases CDLRTData::AddPhase")));
  // Position 2 is a real phase here, as the only dummy phase is 3. The call returns 1 for refused
  // and the three columns stay.
  EXPECT_EQ(CDLRTData::AddDummyPhaseAt(2), 1);
  EXPECT_TRUE(Ui().WasShownText(
      QStringLiteral("Position is not within the Group of current Dummy Phases CDLRTData::AddPhase")));
  EXPECT_EQ(Lrt().GetColCount(), 3);
  // Without the object nothing changes.
  CDLRTData::DeleteInstance();
  // A missing object also gives 1. The hooks must not make one, since a later GetInstance builds
  // it from the phases there are by then.
  EXPECT_EQ(CDLRTData::AddPhase(0, true), 1);
  EXPECT_EQ(CDLRTData::DelPhaseAt(0), 1);
  CDLRTData::AppendRealPhase();
  CDLRTData::DelLastDummyPhase();
  CDLRTData::DelLastRealPhase();
  EXPECT_EQ(CDLRTData::GetPointer(), nullptr);
}

TEST_F(LRTDataTest, UnitsOutsideTheArraysAreRefused) {
  // Units run from 0 to 15, so 16 is the first one refused.
  EXPECT_THROW(Lrt().GetLRTPhase(16), std::invalid_argument);
  EXPECT_THROW(Lrt().GetCancelDebounce(200), std::invalid_argument);
  EXPECT_THROW(Lrt().GetPrepareInput(16), std::invalid_argument);
  EXPECT_THROW(Lrt().SetLRTPhase(-1, 0), std::invalid_argument);
  EXPECT_THROW(Lrt().SetLRTPhase(16, 0), std::invalid_argument);
  EXPECT_THROW(Lrt().IsUnitConfigured(16), std::invalid_argument);
  EXPECT_THROW(Lrt().SetInput(CDLRTData::Event::Cancel, 16, QStringLiteral("I1")), std::invalid_argument);
}

TEST_F(LRTDataTest, InputNamesThatCouldBreakTheListAreRefused) {
  ASSERT_TRUE(Lrt().SetInput(CDLRTData::Event::Advance, 3, QStringLiteral("LRT3ADV")));
  EXPECT_EQ(Lrt().GetAdvanceInput(3), QStringLiteral("LRT3ADV"));
  const QString before = Save(Lrt());
  // The section is plain text: a comma ends an item, a line break ends the line and "**EOO" ends
  // the section, even in the middle of a name. A name holding one of these would not load back as
  // it was saved.
  const char* unsafe[] = {"a,b", "x\ny", "tab\there", "**EOO", "in**EOOx"};
  for (const char* name : unsafe)
    for (CDLRTData::Event event : {CDLRTData::Event::Prepare, CDLRTData::Event::Cancel})
      EXPECT_FALSE(Lrt().SetInput(event, 0, QString::fromLatin1(name))) << name;
  EXPECT_EQ(Save(Lrt()), before);
}

TEST_F(LRTDataTest, UnitNamesShowWhichUnitsAreConfigured) {
  SetPhases({255, 2});
  Lrt().SetLRTPhase(15, 0);
  QStringList names = {QStringLiteral("old")};
  Lrt().GetUnitNameList(names);
  ASSERT_EQ(names.size(), 16);
  // The list is cleared first, so "old" is gone. A configured unit shows its own number, not its
  // phase: unit 1 has phase 2 and reads "1". Phase 0 counts as configured, as unit 15 shows.
  EXPECT_EQ(names[0], QStringLiteral("Not Configured"));
  EXPECT_EQ(names[1], QStringLiteral("1"));
  EXPECT_EQ(names[2], QStringLiteral("Not Configured"));
  EXPECT_EQ(names[15], QStringLiteral("15"));
  EXPECT_FALSE(Lrt().IsUnitConfigured(0));
  EXPECT_TRUE(Lrt().IsUnitConfigured(1));
}

TEST_F(LRTDataTest, ShortAndLongLinesFillTheFirstUnits) {
  SetPhases({9, 9, 9, 9});
  ASSERT_EQ(Load(Lrt(), QStringLiteral("LRT Phases:1,2,\n**EOO\n")), 0);
  // Two values replace units 0 and 1, and the others keep their 9.
  EXPECT_EQ(Phases(4), (std::vector<int>{1, 2, 9, 9}));
  QString twenty = QStringLiteral("LRT Phases:");
  for (int i = 0; i < 20; ++i) twenty += QString::number(i) + u',';
  ASSERT_EQ(Load(Lrt(), twenty + QStringLiteral("\nPrepare Inputs:A,B,C\n**EOO\n")), 0);
  // Twenty values were given, but the arrays stay at 16 and the values 16 to 19 are dropped.
  EXPECT_EQ(Lrt().m_lrtPhases.size(), 16u);
  EXPECT_EQ(Lrt().GetLRTPhase(15), 15);
  // Text after the last comma is not an item.
  EXPECT_EQ(Lrt().GetPrepareInput(1), QStringLiteral("B"));
  EXPECT_EQ(Lrt().GetPrepareInput(2), QString());
}

TEST_F(LRTDataTest, InhibitMasksKeepAll32Bits) {
  Lrt().m_lrtUnitInhibits[0] = 65535;
  Lrt().m_lrtUnitInhibits[1] = 0x80000000u;
  const QString text = Save(Lrt());
  // The masks are written as signed 32-bit numbers, so a set top bit shows as a negative value and
  // has to be turned back into the same bits on load.
  EXPECT_TRUE(text.contains(QStringLiteral("\nLRT Unit Inhibits:65535,-2147483648,0,")));
  CDLRTData::DeleteInstance();
  ASSERT_EQ(Load(Lrt(), Body(text)), 0);
  EXPECT_EQ(Lrt().m_lrtUnitInhibits[0], 65535u);
  EXPECT_EQ(Lrt().m_lrtUnitInhibits[1], 0x80000000u);
  EXPECT_EQ(Save(Lrt()), text);
}

// A line no field takes costs that line alone: it is reported, the lines
// after it are read, and the result tells that it was there.
TEST_F(LRTDataTest, AnUnknownLineCostsThatLineAlone) {
  // With no debug flags set, the report below must appear for ordinary users too.
  ASSERT_EQ(DebugFlags::Get(), 0u);
  EXPECT_EQ(Load(Lrt(), QStringLiteral("Colour:%s\nLRT Phases:1,\n**EOO\n")), 1);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].stringId, 42049);
  EXPECT_EQ(Ui().Messages()[0].text,
            QStringLiteral(
                "CDLRTData::Load failed to find match for (or failed to load) the following: Colour:%s"));
  EXPECT_EQ(Lrt().GetLRTPhase(0), 1);
  // A section without "**EOO" reads on to the next one: the lines of the
  // section it runs into are no fields of its own, and each is reported.
  Ui().ClearRecord();
  EXPECT_EQ(Load(Lrt(), QStringLiteral("LRT Phases:3,\n[LRTStepData]\nLRT Step:0\n**EOO\n")), 1);
  EXPECT_EQ(Lrt().GetLRTPhase(0), 3);
  ASSERT_EQ(Ui().Messages().size(), 2u);
  EXPECT_TRUE(Ui().Messages()[0].text.endsWith(QLatin1String("following: [LRTStepData]")));
  EXPECT_TRUE(Ui().Messages()[1].text.endsWith(QLatin1String("following: LRT Step:0")));
}

TEST_F(LRTDataTest, EverySettingRoundTrips) {
  int n = 0;
  const QString text = Section(
      [&n](const QString& key) {
        ++n;
        if (key.endsWith(QLatin1String("Inputs:"))) return QStringLiteral("I%1,").arg(n) + Repeat(",", 15);
        // As a signed number -1 is a mask with all 32 bits set.
        if (key == QLatin1String("LRT Unit Inhibits:")) return QStringLiteral("-1,") + Repeat("0,", 15);
        return QStringLiteral("%1,").arg(n) + Repeat("0,", 15);
      },
      16, QStringLiteral(" 1, 0,"));
  // No phases are made in this test, so the two columns come from the rows that are read.
  ASSERT_EQ(Load(Lrt(), Body(text)), 0);
  EXPECT_EQ(Lrt().GetLRTPhase(0), 1);
  EXPECT_EQ(Lrt().GetCancelInput(0), QStringLiteral("I22"));
  EXPECT_EQ(Lrt().GetCancelDebounce(0), 24);
  EXPECT_EQ(Save(Lrt()), text);
  // Unit 0: its 18 bytes plus 1 each, the mask 0xFFFFFFFF (4 x 255 + 4), the
  // names "I10" to "I22"; the other units 18 bytes of 0 and a mask of 0
  // each; the cells 16 x (2 + 1).
  int expected = 0;
  // The numbers skipped belong to lines that are not byte arrays: 5 is the mask, and 10, 13, 16,
  // 19 and 22 are the input names.
  for (int v : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 23, 24}) expected += v + 1;
  expected += 4 * 255 + 4;
  for (const char* name : {"I10", "I13", "I16", "I19", "I22"}) {
    for (const char* c = name; *c; ++c) expected += *c;
    expected += 3;
  }
  expected += 15 * (18 + 4) + 16 * 3;
  // The parts are 233 for the bytes, 1024 for the mask, 886 for the names, 330 for the other units
  // and 48 for the cells. That makes 2521, or 217 in one byte.
  EXPECT_EQ(Crc(Lrt()), std::uint8_t(expected));
}

TEST_F(LRTDataTest, TheSectionRoundTripsInAWholeConfiguration) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("lrt.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  MakePhases(2, 1);
  SetPhases({1, 2});
  Lrt().SetAt(3, 1, 1);
  Lrt().m_lrtUnitInhibits[1] = 0xFFFF0001u;
  ASSERT_TRUE(Lrt().SetInput(CDLRTData::Event::Prepare, 1, QStringLiteral("LRTP1")));
  std::uint8_t crc = 0;
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  // The object is gone after closing, so the values checked below were read from the file.
  EXPECT_EQ(CDLRTData::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(Lrt().GetLRTPhase(1), 2);
  EXPECT_EQ(Lrt().GetAt(3, 1), 1);
  EXPECT_EQ(Lrt().GetPrepareInput(1), QStringLiteral("LRTP1"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
}

}  // namespace
