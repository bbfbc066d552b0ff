/*
 * Checks how one lamp sequence slot becomes the bytes of its controller item: a 16-byte header
 * followed by 12-byte rows, 44 of them in use. A test clears a slot with Blank, changes what it
 * needs, translates it with Item and reads header bytes directly or rows through RowOf. Slots,
 * site data, firmware and report texts are shared singletons or statics, so loops clear the report
 * texts and the slot before they set up a case. Values the controller cannot take are expected as
 * a report line plus a neutral byte. The last test reads the row table itself and needs no
 * configuration.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/SiteData.h"
#include "translation/LampSequenceRows.h"
#include "translation/Phase.h"

namespace {

using Row = std::array<std::uint8_t, CTPhase::kLampSequenceRowBytes>;
using Transition = CDLampSequence::Transition;

// Second line of the two-line report for a time name the firmware lacks. The same text follows an
// error and a warning, so the list it stands in tells the two apart.
const QString kNotSupported = QStringLiteral(
    "This facility however, is not supported on the Selected Firmware/Issue. Data not translated.");

// The helpers are static and reach the singletons directly, so a test body must not run before
// SetUp has made the slots.
class PhaseLampSequenceTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    // Issue 6 takes PIT0, PIT1 and PIT2, which issue 5 refuses. Tests that need the refusal change
    // the firmware themselves.
    SetFirmware("KX512 ISS 6");
    // The helpers dereference these objects without a check, so a missing one has to stop the test
    // at this point.
    ASSERT_NE(CDSiteData::GetInstance(), nullptr);
    ASSERT_NE(CDLampSequence::New(), nullptr);  // all eight slots
  }
  void TearDown() override {
    // The translator is a singleton; deleting it keeps whatever it holds from reaching the next
    // test.
    CTPhase::DeleteInstance();
    TranslationTest::TearDown();
  }

  static CTPhase& Translator() { return *CTPhase::GetInstance(); }
  static void SetFirmware(const char* firmware) {
    // A fatal assertion leaves only this helper. The calling test goes on with the old firmware,
    // though it is already marked as failed.
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware)));
  }
  // Slot n with no colour, an empty time in every step and no steady colour.
  static CDLampSequence& Blank(int n) {
    // The reference is to the shared slot, not to a copy, so a second Blank of the same number
    // also resets what an earlier reference sees.
    CDLampSequence& sequence = *CDLampSequence::GetSequence(n);
    sequence.SetBlank();
    // Traffic is type 0 in header byte 3. A test that wants another type sets it after Blank.
    sequence.SetTraffic();
    sequence.SetFlexible(0);
    for (int t = 0; t < CDLampSequence::kTransitionCount; ++t)
      for (std::uint8_t s = 0; s < CDLampSequence::kStepsPerTransition; ++s) {
        sequence.SetColour(Transition(t), s, 0);
        // EXPECT is used because ASSERT needs a function that returns void. An empty time is valid
        // and translates to code 1, value 0, so a blank slot gives no report line.
        EXPECT_TRUE(sequence.SetAction(Transition(t), s, QString()));
      }
    sequence.SetAROWColour(0);
    sequence.SetANROWColour(0);
    sequence.SetSTDBYColour(0);
    return sequence;
  }
  static void SetSteps(CDLampSequence& sequence, Transition transition, const QStringList& times) {
    // Only the listed steps are written: a list of one changes step 1 and leaves steps 2 and 3 as
    // they were. To remove an old time, pass an empty string for it.
    for (int s = 0; s < times.size(); ++s)
      ASSERT_TRUE(sequence.SetAction(transition, std::uint8_t(s), times[s]));
  }
  // Items are numbered from 584, so slot 2 is item 586, the number whose description the expected
  // error lines use. The slot is translated again at each call, so a change made after the call
  // needs a new Item.
  static ByteArray Item(int n) { return Translator().GetandSetLampSequence(584 + n, n); }
  static Row RowOf(const ByteArray& item, int r) {
    Row row{};
    // Row 38 starts at 16 + 38 * 12 = 472, which puts its time code, byte 2 of the row, at 474.
    // Nothing checks the length, so an empty item must not be passed in.
    const auto start = item.begin() + CTPhase::kLampSequenceHeaderBytes + r * CTPhase::kLampSequenceRowBytes;
    std::copy(start, start + CTPhase::kLampSequenceRowBytes, row.begin());
    return row;
  }
  // The rows whose time code byte has bit 7 set.
  static std::set<int> FlaggedRows(const ByteArray& item) {
    std::set<int> rows;
    // Byte 2 of a row is the time code; the flag shares that byte with the code in its low seven
    // bits.
    for (int r = 0; r < CTPhase::kLampSequenceRows; ++r)
      if (RowOf(item, r)[2] & 0x80) rows.insert(r);
    return rows;
  }
  // Both ends are included: Rows(36, 43) has eight members.
  static std::set<int> Rows(int first, int last) {
    std::set<int> rows;
    for (int r = first; r <= last; ++r) rows.insert(r);
    return rows;
  }
};

// Every step of transition t gets listed colour (3t + s) mod 15 and the time
// 10t + s + 1 seconds; the golden table below was worked out by hand from
// those values. The colours repeat every five transitions; the times tell
// each step from every other.
TEST_F(PhaseLampSequenceTest, EveryByteOfTheTableFollowsTheSequence) {
  CDLampSequence& sequence = Blank(0);
  for (int t = 0; t < CDLampSequence::kTransitionCount; ++t)
    for (std::uint8_t s = 0; s < 3; ++s) {
      // Transition 7, step 1 takes list entry (21 + 1) mod 15 = 7, which is colour 34, and gets 72
      // seconds. Row 20 of the table below shows that pair.
      sequence.SetColour(Transition(t), s, CDLampSequence::kListedColours[std::size_t(3 * t + s) % 15]);
      ASSERT_TRUE(sequence.SetAction(Transition(t), s, QString::number(10 * t + s + 1)));
    }
  // The steady colours have rows of their own: green is 0x10 in row 40, red is 0x40 in row 36, and
  // the standby colour fills rows 14 and 15.
  sequence.SetAROWColour(CDLampSequence::kGreen);
  sequence.SetANROWColour(CDLampSequence::kRed);
  sequence.SetSTDBYColour(0x22);
  sequence.SetAmberIsWait(1);
  sequence.SetPelVehicle();
  sequence.SetLampStatesToBeMonitored(4);

  // Byte 0 is the amber wait setting, byte 1 is 0 without a RAT step, byte 2 is the time to right
  // of way (1 + 2 + 3 = 6), byte 3 the type and byte 4 the lamp states. Bytes 9 and 10 name rows
  // 14 and 28, where standby and lamps off begin.
  const std::array<std::uint8_t, 16> header = {1, 0, 6, 3, 4, 0, 0, 0, 0, 14, 28, 0, 0, 0, 0, 0};
  // colour, class, time code, time value, lamps off, part time, entry next, time run,
  // towards no right of way, towards right of way, 0, 0
  const Row golden[] = {
      {0, 16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},       // 0 power-up entry
      {0, 16, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0},       // 1
      {68, 16, 1, 21, 0, 0, 0, 3, 0, 0, 0, 0},     // 2 power-up to right of way
      {34, 16, 1, 22, 0, 0, 0, 4, 0, 0, 0, 0},     // 3
      {17, 16, 1, 23, 0, 0, 0, 40, 0, 0, 0, 0},    // 4
      {100, 16, 1, 31, 0, 0, 0, 6, 0, 0, 0, 0},    // 5 power-up to no right of way
      {50, 16, 1, 32, 0, 0, 0, 7, 0, 0, 0, 0},     // 6
      {98, 16, 1, 33, 0, 0, 0, 36, 0, 0, 0, 0},    // 7
      {100, 16, 1, 81, 0, 0, 0, 9, 0, 0, 0, 0},    // 8 into part time from right of way
      {50, 16, 1, 82, 0, 0, 0, 10, 0, 0, 0, 0},    // 9
      {98, 16, 1, 83, 0, 0, 0, 14, 0, 0, 0, 0},    // 10
      {49, 16, 1, 91, 0, 0, 0, 12, 0, 0, 0, 0},    // 11 into part time from no right of way
      {102, 16, 1, 92, 0, 0, 0, 13, 0, 0, 0, 0},   // 12
      {51, 16, 1, 93, 0, 0, 0, 14, 0, 0, 0, 0},    // 13
      {0x22, 16, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0},   // 14 standby
      {0x22, 16, 0, 0, 0, 0, 0, 0, 19, 16, 0, 0},  // 15
      {16, 16, 1, 61, 0, 0, 0, 17, 0, 0, 0, 0},    // 16 out of part time to right of way
      {96, 16, 1, 62, 0, 0, 0, 18, 0, 0, 0, 0},    // 17
      {48, 16, 1, 63, 0, 0, 0, 40, 0, 0, 0, 0},    // 18
      {68, 16, 1, 71, 0, 0, 0, 20, 0, 0, 0, 0},    // 19 out of part time to no right of way
      {34, 16, 1, 72, 0, 0, 0, 21, 0, 0, 0, 0},    // 20
      {17, 16, 1, 73, 0, 0, 0, 36, 0, 0, 0, 0},    // 21
      {0, 16, 1, 0, 0, 0, 0, 23, 0, 0, 0, 0},      // 22 right of way to lamps off
      {0, 16, 1, 0, 0, 0, 0, 24, 0, 0, 0, 0},      // 23
      {0, 16, 1, 0, 0, 0, 0, 28, 0, 0, 0, 0},      // 24
      {0, 16, 1, 0, 0, 0, 0, 26, 0, 0, 0, 0},      // 25 no right of way to lamps off
      {0, 16, 1, 0, 0, 0, 0, 27, 0, 0, 0, 0},      // 26
      {0, 16, 1, 0, 0, 0, 0, 28, 0, 0, 0, 0},      // 27
      {0, 16, 0, 0, 0, 0, 29, 0, 0, 0, 0, 0},      // 28 lamps off
      {0, 16, 0, 0, 0, 0, 0, 0, 33, 30, 0, 0},     // 29
      {49, 16, 1, 41, 0, 0, 0, 31, 0, 0, 0, 0},    // 30 lamps on to right of way
      {102, 16, 1, 42, 0, 0, 0, 32, 0, 0, 0, 0},   // 31
      {51, 16, 1, 43, 0, 0, 0, 40, 0, 0, 0, 0},    // 32
      {0, 16, 1, 51, 0, 0, 0, 34, 0, 0, 0, 0},     // 33 lamps on to no right of way
      {64, 16, 1, 52, 0, 0, 0, 35, 0, 0, 0, 0},    // 34
      {32, 16, 1, 53, 0, 0, 0, 36, 0, 0, 0, 0},    // 35
      {0x40, 4, 0, 0, 25, 11, 0, 0, 0, 37, 0, 0},  // 36 steady no right of way
      {0, 8, 1, 1, 0, 0, 0, 38, 0, 0, 0, 0},       // 37 normal to right of way
      {64, 8, 1, 2, 0, 0, 0, 39, 0, 0, 0, 0},      // 38
      {32, 8, 1, 3, 0, 0, 0, 40, 0, 0, 0, 0},      // 39
      {0x10, 1, 2, 0, 22, 8, 0, 0, 41, 0, 0, 0},   // 40 steady right of way
      {16, 2, 1, 11, 0, 0, 0, 42, 0, 0, 0, 0},     // 41 normal to no right of way
      {96, 2, 1, 12, 0, 0, 0, 43, 0, 0, 0, 0},     // 42
      {48, 2, 1, 13, 0, 0, 0, 36, 0, 0, 0, 0},     // 43
  };
  // In the table the time-run byte chains the steps of a transition: row 2 leads to 3, 3 to 4, and
  // 4 to the steady row 40. Steady rows have no such link and branch through the other link bytes
  // instead.
  const ByteArray item = Item(0);
  ASSERT_EQ(item.size(), 616u);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), item.begin()));
  // Rows past the 44 listed ones must exist and be all zero, hence the empty Row for them.
  for (int r = 0; r < CTPhase::kLampSequenceRows; ++r)
    EXPECT_EQ(RowOf(item, r), r < int(std::size(golden)) ? golden[r] : Row{}) << "row " << r;
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

// A colour that the lamp sequence screen does not list (only from a
// hand-edited file) is an error line naming the step or the steady colour,
// once a sequence, and its rows get colour 0; a listed colour is sent as stored.
TEST_F(PhaseLampSequenceTest, AColourTheScreenDoesNotListIsAnErrorNamingTheStep) {
  using Set = void (*)(CDLampSequence&, std::uint8_t);
  // Setters count steps from 0 and the messages from 1, so SetNormTROWColour(1, ...) is reported
  // as step 2 and lands in row 38.
  const struct {
    // The lambdas capture nothing, which lets them convert to this plain function pointer.
    Set set;
    // The standby colour goes to two rows, yet a bad one must give a single line.
    std::vector<int> rows;
    std::uint8_t colour;
    std::uint8_t sent;
    const char* where;  // empty: no error line
  } cases[] = {
      {[](CDLampSequence& q, std::uint8_t c) { q.SetNormTROWColour(1, c); }, {38}, 0x33, 0x33, ""},
      {[](CDLampSequence& q, std::uint8_t c) { q.SetNormTROWColour(1, c); },
       {38},
       0x41,
       0,
       ", NormTROW step 2"},
      {[](CDLampSequence& q, std::uint8_t c) { q.SetInToPTFNROWColour(2, c); },
       {13},
       52,
       0,
       ", InToPTFNROW step 3"},
      {[](CDLampSequence& q, std::uint8_t c) { q.SetSTDBYColour(c); }, {14, 15}, 0x22, 0x22, ""},
      {[](CDLampSequence& q, std::uint8_t c) { q.SetSTDBYColour(c); }, {14, 15}, 65, 0, ", STDBYColour"},
      {[](CDLampSequence& q, std::uint8_t c) { q.SetANROWColour(c); }, {36}, 0x80, 0, ", ANROWColour"},
      {[](CDLampSequence& q, std::uint8_t c) { q.SetAROWColour(c); }, {40}, 255, 0, ", AROWColour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << int(c.colour) << " at" << c.where);
    // Report texts build up across translations; without this the lines of one case would be
    // counted in the next.
    CTTranslate::ClearReportTexts();
    // Blank also removes the colour the previous case left in the shared slot.
    CDLampSequence& sequence = Blank(2);
    c.set(sequence, c.colour);
    const ByteArray item = Item(2);
    ASSERT_EQ(item.size(), 616u);
    for (int r : c.rows) EXPECT_EQ(RowOf(item, r)[0], c.sent) << "row " << r;
    const QString line =
        GetItemIdDescription(586) + QString::fromLatin1(c.where) +
        QStringLiteral(
            " - %1 cannot be sent to the controller: it must be 0, 16, 17, 32, 34, 48, 49, 50, "
            "51, 64, 68, 96, 98, 100 or 102.")
            .arg(c.colour);
    // The test looks at the first character of the text, so an empty string means that no line is
    // expected.
    EXPECT_EQ(ErrorLines(), *c.where ? QStringList{line} : QStringList{});
  }
}

TEST_F(PhaseLampSequenceTest, LampStatesTheScreenDoesNotOfferAreAnErrorLineAndSentAsNone) {
  // 0 is accepted without appearing in this list, because it is the value for none.
  const QString listed = QStringLiteral(
      "1, 4, 10, 16, 17, 18, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37 or 38");
  // The refused values lie next to listed ones: 2 follows 1, 9 comes just before 10, and 39 is one
  // past the last.
  const struct {
    std::uint8_t states;
    std::uint8_t sent;
    bool refused;
  } cases[] = {{0, 0, false}, {1, 1, false}, {38, 38, false}, {29, 29, false},
               {9, 0, true},  {39, 0, true}, {2, 0, true},    {255, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "states " << int(c.states));
    CTTranslate::ClearReportTexts();
    CDLampSequence& sequence = Blank(2);
    sequence.SetLampStatesToBeMonitored(c.states);
    const ByteArray item = Item(2);
    ASSERT_EQ(item.size(), 616u);
    EXPECT_EQ(item[4], c.sent);
    // Each arg call fills the lowest marker still open, so the refused value must come first and
    // the list second.
    const QString line =
        GetItemIdDescription(586) + QStringLiteral(
                                        ", LampStatesToBeMonitoredSelection - %1 cannot be sent to the "
                                        "controller: it must be %2.")
                                        .arg(c.states)
                                        .arg(listed);
    EXPECT_EQ(ErrorLines(), c.refused ? QStringList{line} : QStringList{});
  }
}

TEST_F(PhaseLampSequenceTest, TheRedAmberStepAndTheTimeToRightOfWayComeFromRows37To39) {
  CDLampSequence& sequence = Blank(0);
  // RAT has a code of its own, 6, and no seconds, so the total in header byte 2 is 0 + 3 + 0 = 3.
  SetSteps(sequence, CDLampSequence::kNormTROW, {"RAT", "3", ""});
  ByteArray item = Item(0);
  EXPECT_EQ(RowOf(item, 37)[2], 6);
  EXPECT_EQ(RowOf(item, 37)[3], 0);
  EXPECT_EQ(RowOf(item, 38)[2], 1);
  EXPECT_EQ(RowOf(item, 38)[3], 3);
  EXPECT_EQ(RowOf(item, 39)[2], 1);
  EXPECT_EQ(RowOf(item, 39)[3], 0);
  EXPECT_EQ(item[1], 1);
  EXPECT_EQ(item[2], 3);

  // "RAT" elsewhere does not count.
  SetSteps(sequence, CDLampSequence::kNormTROW, {"", "", ""});
  // Only the step times of Normal to ROW decide header byte 1. The three empty times just set are
  // needed because the earlier RAT would otherwise still be in the slot.
  SetSteps(sequence, CDLampSequence::kNormTNROW, {"RAT"});
  EXPECT_EQ(Item(0)[1], 0);

  // The total is one byte: 200 + 50 + 5 = 255 just fits. 200 + 50 + 10 = 260 does not and must be
  // sent as 0, not as the 4 that its low byte would give.
  const struct {
    QStringList times;
    std::uint8_t total;
    bool error;
  } cases[] = {
      {{"200", "50", "5"}, 255, false}, {{"200", "50", "10"}, 0, true}, {{"255", "255", "255"}, 0, true}};
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    SetSteps(sequence, CDLampSequence::kNormTROW, c.times);
    item = Item(0);
    EXPECT_EQ(item[2], c.total) << c.times.join(u',').toStdString();
    // This message calls slot 0 "Set 1", while the one for a bad step time calls the same slot
    // "Lamp Sequence 0".
    EXPECT_EQ(ErrorLines(), c.error
                                ? QStringList{QStringLiteral(
                                      "Lamp Sequence, Set 1 - Total No Right of Way to Right of Way exceeds "
                                      "maximum of 255 seconds")}
                                : QStringList{});
  }
}

// A step time that is no time (only from a hand-edited file: the lamp
// sequence screen refuses it) is an error line naming the sequence, the
// transition and the step, and its row sends no code: never the 255 of an
// unreadable time.
TEST_F(PhaseLampSequenceTest, AStepTimeThatIsNoTimeIsAnErrorLineAndSendsNoCode) {
  const struct {
    const char* text;
    // Code 0 marks a refused time. An empty time is not refused: it gives code 1 with value 0, so
    // code and value must both be compared.
    std::uint8_t code, value;  // of row 38, the second step of Normal to ROW
    bool error;
  } cases[] = {
      {"7", 1, 7, false}, {"MIN", 2, 0, false}, {"", 1, 0, false},   {"-1", 0, 0, true},
      {"F", 0, 0, true},  {"300", 0, 0, true},  {"ABC", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CTTranslate::ClearReportTexts();
    CDLampSequence& sequence = Blank(0);
    // The setter accepts any of these texts, so the refusal happens during translation. The valid
    // 3 and 4 on either side show that one bad step does not disturb its neighbours.
    SetSteps(sequence, CDLampSequence::kNormTROW, {"3", QString::fromLatin1(c.text), "4"});
    const ByteArray item = Item(0);
    EXPECT_EQ(RowOf(item, 38)[2], c.code);
    EXPECT_EQ(RowOf(item, 38)[3], c.value);
    EXPECT_EQ(RowOf(item, 37)[3], 3);
    EXPECT_EQ(RowOf(item, 39)[3], 4);
    EXPECT_EQ(ErrorLines(),
              c.error
                  ? QStringList{QStringLiteral("Lamp Sequence 0: Invalid time specified for Normal to ROW "
                                               "step 2. \"%1\"")
                                    .arg(QLatin1String(c.text))}
                  : QStringList{});
  }
}

TEST_F(PhaseLampSequenceTest, FlexibleSequencesSetBit7WhereTheirKindAllows) {
  // A flexible sequence flags the steady rows 36 and 40. Being a pedestrian one widens that to
  // rows 36 to 43, and the export configuration to rows 2 to 43 for either kind. Without the
  // flexible setting no row is flagged.
  const struct {
    bool flexible, exportConfig, pedestrian;
    std::set<int> rows;
  } cases[] = {
      {false, true, false, {}},          {true, false, false, {36, 40}},  {true, true, false, Rows(2, 43)},
      {true, false, true, Rows(36, 43)}, {true, true, true, Rows(2, 43)},
  };
  for (const auto& c : cases) {
    // Going back to UK resets the first sequences, so first.
    CDSiteData::GetInstance()->SetExportConfigQuiet(c.exportConfig ? 1 : 0);
    CDLampSequence& sequence = Blank(3);
    // Blank has just made the slot a traffic sequence, so the pedestrian type can only be set
    // after it.
    if (c.pedestrian) sequence.SetPedestrian();
    sequence.SetFlexible(c.flexible ? 1 : 0);
    const ByteArray item = Item(3);
    EXPECT_EQ(FlaggedRows(item), c.rows) << c.flexible << c.exportConfig << c.pedestrian;
    // Row 40 has code 2, so with the flag its byte is 0x82; the mask takes the flag off again.
    EXPECT_EQ(RowOf(item, 40)[2] & 0x7F, 2) << "the flag leaves the code";
  }
}

TEST_F(PhaseLampSequenceTest, TheRedAmberStepIsFoundBeforeTheFlagsAreSet) {
  CDSiteData::GetInstance()->SetExportConfigQuiet(1);
  CDLampSequence& sequence = Blank(1);
  sequence.SetFlexible(1);
  SetSteps(sequence, CDLampSequence::kNormTROW, {"2", "RAT", "1"});
  const ByteArray item = Item(1);
  // The flagged byte is 0x86, that is 0x80 + 6. A search for code 6 made after flagging would miss
  // the step and leave header byte 1 at 0. The total is 2 + 0 + 1 = 3.
  EXPECT_EQ(item[1], 1);
  EXPECT_EQ(item[2], 3);
  EXPECT_EQ(RowOf(item, 38)[2], 0x86);
}

TEST_F(PhaseLampSequenceTest, StepTimesConvertToACodeAndAValue) {
  // The converter returns the code and writes the seconds through its third argument. Names match
  // in either case, leading zeros are dropped, and text that is neither a name nor a number up to
  // 255 gives code 255 with value 0.
  const struct {
    const char* text;
    std::uint8_t code, value;
  } cases[] = {
      {"", 1, 0},     {"0", 1, 0},    {"007", 1, 7},  {"255", 1, 255}, {"300", 255, 0}, {"ABC", 255, 0},
      {"-1", 255, 0}, {"MIN", 2, 0},  {"pbt", 4, 0},  {"IGS", 5, 0},   {"RAT", 6, 0},   {"PIT0", 7, 0},
      {"pit1", 8, 0}, {"PIT2", 9, 0}, {"PAR", 10, 0}, {"CMX", 11, 0},  {"LAT", 12, 0},  {"CRD", 13, 0},
  };
  for (const auto& c : cases) {
    // Starting at 99, which no case expects, shows that the value is written even when the result
    // is 0.
    std::uint8_t value = 99;
    EXPECT_EQ(Translator().ConvertLampSequenceTime(QString::fromLatin1(c.text), 0, value, 0), c.code)
        << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // These direct calls report nothing, even for the texts that give 255; the error lines for such
  // steps are seen when the whole item is translated.
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(PhaseLampSequenceTest, PedestrianTimeNamesNeedKX512Issue6) {
  SetFirmware("KX512 ISS 5");
  // On issue 5 the three PIT names are errors, while PAR, CMX and CRD give only a warning. Either
  // way the step is sent like an empty time, as code 1 and value 0.
  const struct {
    const char* text;
    bool error;
  } cases[] = {{"PIT0", true}, {"PIT1", true}, {"pit2", true},
               {"PAR", false}, {"CMX", false}, {"CRD", false}};
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    CDLampSequence& sequence = Blank(2);
    SetSteps(sequence, CDLampSequence::kNormTNROW, {QString::fromLatin1(c.text)});
    const ByteArray item = Item(2);
    EXPECT_EQ(RowOf(item, 41)[2], 1) << c.text;
    EXPECT_EQ(RowOf(item, 41)[3], 0) << c.text;
    // The name is repeated as typed, so "pit2" stays in lower case although names match in either
    // case.
    const QStringList lines = {
        QStringLiteral("Lamp Sequence 2 is using the command ") + QLatin1String(c.text), kNotSupported};
    EXPECT_EQ(c.error ? ErrorLines() : WarningLines(), lines) << c.text;
    // The other list must be empty, so that a name is not reported as both an error and a warning.
    EXPECT_TRUE((c.error ? WarningLines() : ErrorLines()).isEmpty()) << c.text;
  }
  // Other names and numbers are not affected.
  CTTranslate::ClearReportTexts();
  SetSteps(Blank(2), CDLampSequence::kNormTNROW, {"LAT", "4"});
  const ByteArray item = Item(2);
  EXPECT_EQ(RowOf(item, 41)[2], 12);
  EXPECT_EQ(RowOf(item, 42)[3], 4);
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());

  // Without a general configuration nothing is refused.
  CDConfigGeneral::DeleteInstance();
  SetSteps(Blank(2), CDLampSequence::kNormTNROW, {"PIT1"});
  // Code 8 is the normal code of PIT1: with no firmware to compare against, the name passes.
  EXPECT_EQ(RowOf(Item(2), 41)[2], 8);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(PhaseLampSequenceTest, TheHeaderGivesTheSequenceTypeFromPelicanPedestrianDown) {
  const struct {
    // Pointers to the type setters let one loop run them all; each starts from a slot that Blank
    // has made a traffic one.
    void (CDLampSequence::*set)();
    std::uint8_t type;
  } cases[] = {{&CDLampSequence::SetTraffic, 0},
               {&CDLampSequence::SetPedestrian, 1},
               {&CDLampSequence::SetGreenArrow, 2},
               {&CDLampSequence::SetPelVehicle, 3},
               {&CDLampSequence::SetPelPedestrian, 4}};
  for (const auto& c : cases) {
    CDLampSequence& sequence = Blank(7);
    (sequence.*c.set)();
    sequence.SetAmberIsWait(2);  // amber controlled, not a wait indicator
    const ByteArray item = Item(7);
    EXPECT_EQ(item[3], c.type);
    // A setting of 2 leaves this byte at 0, whereas a setting of 1 makes it 1. The two row numbers
    // checked next do not depend on the type.
    EXPECT_EQ(item[0], 0);
    EXPECT_EQ(item[9], 14);
    EXPECT_EQ(item[10], 28);
  }
}

TEST_F(PhaseLampSequenceTest, AMissingSequenceIsAnErrorAndAnEmptyItem) {
  CDLampSequence::DeleteAll();
  // A missing slot gives no bytes at all, not a table of zeros, so the caller can tell it from a
  // blank sequence.
  EXPECT_TRUE(Item(0).empty());
  EXPECT_EQ(ErrorLines(), QStringList{QStringLiteral(
                              "Lamp Sequence, Set 1 - Error Reading data from configuration source file")});
}

TEST(LampSequenceRowsTest, EveryStepHasOneRowAndEveryLinkStaysInTheTable) {
  std::set<std::pair<int, int>> steps;
  // The table is indexed by row number, so its entries must stand in order with no gap.
  int expectedRow = 0;
  for (const LampSequenceRow& row : LampSequenceRows()) {
    EXPECT_EQ(row.row, expectedRow++) << row.group;
    if (row.source == LampSequenceRow::Source::Step) {
      EXPECT_LT(row.transition, CDLampSequence::kTransitionCount) << int(row.row);
      EXPECT_LT(row.step, CDLampSequence::kStepsPerTransition) << int(row.row);
      // The insert fails for a pair already seen. With the range checks above and the final count,
      // this proves that each step has exactly one row.
      EXPECT_TRUE(steps.insert({row.transition, row.step}).second) << int(row.row);
      EXPECT_NE(row.timeRun, 0) << "a step leads on when its time has run: " << int(row.row);
    }
    // A link of 0 means that there is none and passes this check; 43 is the last row a link may
    // name.
    for (std::uint8_t link : {row.lampsOff, row.partTime, row.entryNext, row.timeRun, row.towardsNoRightOfWay,
                              row.towardsRightOfWay})
      EXPECT_LT(link, 44) << int(row.row);
  }
  EXPECT_EQ(expectedRow, 44);
  EXPECT_EQ(steps.size(),
            std::size_t(CDLampSequence::kTransitionCount * CDLampSequence::kStepsPerTransition));
}

}  // namespace
