/*
 * Checks a table of 120 rows, where a row holds a phase, a from stage, a to stage and a delay, and
 * 255 stands for no phase or stage. Line builds the section text column by column, and Save, Load
 * and Crc carry the table to text, back from text and into a one-byte checksum. The table is a
 * single shared instance, so the fixture drops it around each test and the next call to Delays
 * works on a new one. The last tests insert and delete phases and stages and check that the rows,
 * and RenumberedItem on its own, follow the moved numbers.
 */
#include <gtest/gtest.h>

#include "datamodel/PhaseDelays.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The phase delays table, section "[PhaseDelays]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// Builds one saved line: "To Stage:" with 1 and 255 gives "To Stage: 1, 255,", with a comma after
// the last value too.
QString Line(const char* key, const std::vector<int>& values) {
  QString line = QString::fromLatin1(key);
  for (int value : values) line += QStringLiteral(" %1,").arg(value);
  return line + u'\n';
}

class PhaseDelaysTest : public ::testing::Test {
 protected:
  void SetUp() override { CDPhaseDelays::DeleteInstance(); }
  void TearDown() override {
    CDPhaseDelays::DeleteInstance();
    // The flags outlive the fixture, so a test that turns one on must not leave it on for the
    // next.
    DebugFlags::Set(0);
  }
  static CDPhaseDelays& Delays() { return *CDPhaseDelays::GetInstance(); }
};

TEST_F(PhaseDelaysTest, ANewTableSaves120UnusedRows) {
  const std::vector<int> unused(120, 255);
  const QString expected = QStringLiteral("[PhaseDelays]\n") + Line("Delay Phase:", unused) +
                           Line("From Stage:", unused) + Line("To Stage:", unused) +
                           Line("By (X) Seconds:", std::vector<int>(120, 0)) + QStringLiteral("**EOO\n");
  EXPECT_EQ(Save(Delays()), expected);
  // Rows 0 to 59 only, each 3 × (255 + 1) + (0 + 1) modulo 256.
  EXPECT_EQ(Crc(Delays()), 60);
}

TEST_F(PhaseDelaysTest, ALaterRowCountsOnlyWhileUsed) {
  const std::uint8_t unused = Crc(Delays());
  ASSERT_EQ(Delays().SetDelayPhase(70, 2), 0);
  ASSERT_EQ(Delays().SetFromStage(70, 1), 0);
  ASSERT_EQ(Delays().SetToStage(70, 3), 0);
  ASSERT_EQ(Delays().SetDelay(70, 5), 0);
  // Each value counts as itself plus one, so 2, 1, 3 and 5 add 15 to the checksum of an unused
  // table.
  EXPECT_EQ(Crc(Delays()), std::uint8_t(unused + 3 + 2 + 4 + 6));
  // Putting the four unused values back takes row 70 out of the checksum again.
  Delays().SetDelayPhase(70, 255);
  Delays().SetFromStage(70, 255);
  Delays().SetToStage(70, 255);
  Delays().SetDelay(70, 0);
  EXPECT_EQ(Crc(Delays()), unused);
  // An early row counts whatever it holds.
  Delays().SetDelay(10, 1);
  EXPECT_EQ(Crc(Delays()), std::uint8_t(unused + 1));
}

TEST_F(PhaseDelaysTest, ARowOutsideTheTableChangesNothing) {
  DebugFlags::Set(0x10);
  const QString before = Save(Delays());
  // Rows run from 0 to 119, so 120 is the first one refused; the setter returns 1 and leaves the
  // table as it was.
  EXPECT_EQ(Delays().SetDelay(120, 5), 1);
  EXPECT_EQ(Delays().SetDelayPhase(255, 1), 1);
  EXPECT_EQ(Save(Delays()), before);
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("CDPhaseDelays::SetDelay \n")));
  EXPECT_TRUE(Ui().Messages()[0].text.contains(QStringLiteral("Index 120  Upper Bound 119")));
}

TEST_F(PhaseDelaysTest, AShortLineSetsItsFirstRowsAndALongOneItsFirst120) {
  // The 9 in each row shows which rows the load below leaves untouched.
  for (int row = 0; row < 120; ++row) Delays().SetDelay(static_cast<std::uint8_t>(row), 9);
  std::vector<int> ten(10), many(130);
  for (int i = 0; i < 10; ++i) ten[i] = i;
  for (int i = 0; i < 130; ++i) many[i] = i % 32;
  ASSERT_EQ(
      Load(Delays(), Line("By (X) Seconds:", ten) + Line("To Stage:", many) + QStringLiteral("**EOO\n")), 0);
  EXPECT_EQ(Delays().GetDelay(9), 9);
  // Row 3 proves that the line was read, since row 9 would hold 9 either way.
  EXPECT_EQ(Delays().GetDelay(3), 3);
  EXPECT_EQ(Delays().GetDelay(10), 9);
  EXPECT_EQ(Delays().GetDelay(119), 9);
  EXPECT_EQ(Delays().GetToStages().size(), 120u);
  // The line's value at 119 is 23; the ten values after it are dropped.
  EXPECT_EQ(Delays().GetToStage(119), 119 % 32);
  // A bad row makes the getter throw, where the setters return 1.
  EXPECT_THROW(Delays().GetDelay(120), std::invalid_argument);
}

TEST_F(PhaseDelaysTest, EveryRowRoundTrips) {
  std::vector<int> phases(120), from(120), to(120), delays(120);
  for (int row = 0; row < 120; ++row) {
    // Row 32 gives 255 and row 33 starts again at 0, so the column holds the numbers 0 to 31 and
    // the unused mark.
    phases[row] = row % 33 == 32 ? 255 : row % 33;
    from[row] = (row * 7) % 32;
    to[row] = row % 5 == 0 ? 255 : (row * 3) % 32;
    // Delays use the whole byte: row 20 gives 260, which wraps to 4.
    delays[row] = (row * 13) % 256;
  }
  const QString body = Line("Delay Phase:", phases) + Line("From Stage:", from) + Line("To Stage:", to) +
                       Line("By (X) Seconds:", delays) + QStringLiteral("**EOO\n");
  ASSERT_EQ(Load(Delays(), body), 0);
  EXPECT_EQ(Save(Delays()), QStringLiteral("[PhaseDelays]\n") + body);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(PhaseDelaysTest, RowsKeepNamingTheirPhasesAndStages) {
  Delays().SetDelayPhase(0, 3);
  Delays().SetFromStage(0, 0);
  Delays().SetToStage(0, 2);
  Delays().SetDelayPhase(1, 1);
  CDPhaseDelays::RenumberPhases(2, true);  // a phase inserted at 2
  CDPhaseDelays::RenumberStages(1, true);  // a stage inserted at 1
  // Phase 3 lies after the insertion at 2 and becomes 4, while phase 1 lies before it and stays.
  // In the same way stage 2 becomes 3 and stage 0 stays. The 255 of unused row 2 is not counted
  // up.
  EXPECT_EQ(Delays().GetDelayPhase(0), 4);
  EXPECT_EQ(Delays().GetDelayPhase(1), 1);
  EXPECT_EQ(Delays().GetFromStage(0), 0);
  EXPECT_EQ(Delays().GetToStage(0), 3);
  EXPECT_EQ(Delays().GetDelayPhase(2), 255);
}

// A row holds back its phase only between its two stages: once the phase or
// either stage is deleted the row is cleared whole, delay too, and the other
// rows keep naming theirs.
TEST_F(PhaseDelaysTest, ARowWhosePhaseOrEitherStageIsDeletedIsClearedWhole) {
  struct Row {
    int phase, from, to, delay;
  };
  constexpr Row kEmpty{255, 255, 255, 0};
  struct Case {
    const char* what;
    bool phaseDeleted;  // else a stage
    int position;
    Row before, after;
  } const cases[] = {
      {"its phase deleted", true, 1, {1, 1, 2, 3}, kEmpty},
      {"an earlier phase deleted", true, 0, {1, 1, 2, 3}, {0, 1, 2, 3}},
      {"a later phase deleted", true, 2, {1, 1, 2, 3}, {1, 1, 2, 3}},
      {"its from stage deleted", false, 1, {1, 1, 2, 3}, kEmpty},
      {"its to stage deleted", false, 2, {1, 1, 2, 3}, kEmpty},
      {"a stage between them deleted", false, 1, {1, 0, 2, 3}, {1, 0, 1, 3}},
      {"a stage before both deleted", false, 0, {1, 1, 2, 3}, {1, 0, 1, 3}},
      {"an empty row, a phase deleted", true, 0, kEmpty, kEmpty},
      {"an empty row, a stage deleted", false, 0, kEmpty, kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, so each case needs its own fresh table.
    CDPhaseDelays::DeleteInstance();
    const auto set = [](std::uint8_t row, const Row& r) {
      Delays().SetDelayPhase(row, std::uint8_t(r.phase));
      Delays().SetFromStage(row, std::uint8_t(r.from));
      Delays().SetToStage(row, std::uint8_t(r.to));
      Delays().SetDelay(row, std::uint8_t(r.delay));
    };
    set(0, c.before);
    set(1, {5, 3, 4, 7});  // names nothing deleted in any case
    if (c.phaseDeleted)
      CDPhaseDelays::RenumberPhases(std::uint8_t(c.position), false);
    else
      CDPhaseDelays::RenumberStages(std::uint8_t(c.position), false);
    const auto row = [](std::uint8_t r) {
      return std::vector<int>{Delays().GetDelayPhase(r), Delays().GetFromStage(r), Delays().GetToStage(r),
                              Delays().GetDelay(r)};
    };
    EXPECT_EQ(row(0), (std::vector<int>{c.after.phase, c.after.from, c.after.to, c.after.delay}));
    // The positions deleted in the cases are 0 to 2, below phase 5 and stages 3 and 4, so row 1
    // moves down by one: phase 5 becomes 4, or stages 3 and 4 become 2 and 3.
    const int shift = c.position < (c.phaseDeleted ? 5 : 3) ? 1 : 0;
    EXPECT_EQ(row(1), c.phaseDeleted ? (std::vector<int>{5 - shift, 3, 4, 7})
                                     : (std::vector<int>{5, 3 - shift, 4 - shift, 7}));
  }
}

TEST(RenumberedItem, KeepsNamingTheSameItem) {
  struct Case {
    int value, position;
    bool inserted;
    int expected;
  };
  // An insertion moves numbers at or after the position up by one, and a deletion moves those
  // after it down by one. Item 31 pushed up leaves the range 0 to 31 and becomes 255, as does a
  // deleted item.
  const Case cases[] = {
      {0, 0, true, 1},  {5, 6, true, 5},  {31, 3, true, 255},   {255, 0, true, 255}, {0, 0, false, 255},
      {5, 3, false, 4}, {2, 3, false, 2}, {255, 3, false, 255}, {40, 3, false, 40},  // not a phase or stage
                                                                                     // number: left alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenumberedItem(std::uint8_t(c.value), std::uint8_t(c.position), c.inserted), c.expected)
        << c.value << " " << c.position << " " << c.inserted;
}

}  // namespace
