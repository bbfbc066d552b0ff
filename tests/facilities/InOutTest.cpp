/*
 * Follows one input/output line as it is read from its "IOLine<n>:" text, changed through usage
 * calls, summed into a checksum and saved as 32 elements, each ended by a comma. How many elements
 * LoadLine reads and requires depends on the firmware text in the CDConfigGeneral singleton and on
 * its second argument, so a test sets the firmware before it loads. Expected texts mostly come
 * from one default line with a few elements replaced, and expected checksums from that of an
 * untouched line plus a difference. The later tests cover phase bits that move, copying, write
 * errors and backplane use.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteDataTestFile.h"
#include "datamodel/UnreadLines.h"
#include "facilities/InOut.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// One I/O line: its "IOLine<n>:" text, checksum, usage masks and signal copies.
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Save;

// Elements count from 0: 1 is the port, 2 the type letter, 20 to 22 the extension fields, 23 the
// required flag and 26 the 64-bit intergreen mask. The closing comma makes split return a 33rd,
// empty piece, which LineText cuts off through its count.
const QString kDefaultLine =
    QStringLiteral(",255,I,255,0,,,0,0,0,N,255,0,0,0,0,0,0,0,0,0,0,0,0,0,255,0,0,0,0,0,0,");

// The first `count` elements of a default line with some replaced, each
// followed by ",", after the key "IOLine7:".
QString LineText(int count, const std::map<int, QString>& elements = {}) {
  QStringList all = kDefaultLine.split(u',');
  // Replacements are made before the list is cut, so one at or beyond the count is simply lost.
  // That lets the same map serve lines of 26 and of 32 elements.
  for (const auto& [index, text] : elements) all[index] = text;
  return QStringLiteral("IOLine7:") + all.mid(0, count).join(u',') + u',';
}

// The saved text of a default line with some elements replaced.
QString SavedText(const std::map<int, QString>& elements) { return LineText(32, elements).mid(8); }

// Both singletons change how a line behaves: CDConfigGeneral decides which elements are read, and
// CDSdeSa whether an SDE input can be backplane based. Either one left over from another test
// would alter the results.
class InOutTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDConfigGeneral::DeleteInstance();
    CDSdeSa::DeleteInstance();
  }
  static void SetFirmware(const char* conType) {
    CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(conType));
  }
};

TEST_F(InOutTest, ADefaultLineSavesItsThirtyTwoElementsAndChecksum) {
  CDInOut line;
  EXPECT_EQ(Save(line), kDefaultLine);
  // port 256, 'I' 74, bit 256, mask 1, inv/ud/misc 3, 'N' 79, group 256,
  // seven masks 28, UD mask 4
  EXPECT_EQ(Crc(line), std::uint8_t(256 + 74 + 256 + 1 + 3 + 79 + 256 + 28 + 4));
  EXPECT_TRUE(line.IsAvailable());
  // Load takes nothing from the text: it returns 1, and the name stays empty although the text
  // begins with "D".
  MemoryLineFile file(QStringLiteral("IOLine0:D,\n"));
  EXPECT_EQ(line.Load(file), 1) << "a line is read by LoadLine";
  EXPECT_EQ(line.GetName(), QString());
}

// LoadLine returns 1 when the line has enough elements and 0 when it is short, but a short line
// still stores the elements it has. Without a configuration 24 are enough. With the KX513 text,
// elements 24 and 25 are read only if lines248 is set, and 47514 ISS 1 wants all 32.
TEST_F(InOutTest, LinesAreReadAsTheFirmwareAndHardwareSay) {
  struct Case {
    const char* what;
    const char* conType;  // null: no general configuration
    bool lines248;
    QString text;
    int result;
    QString saved;
  };
  // Element 23 is an explicit 0 against a name, so it must stay 0. Element 26 is 2 to the power
  // 40, which a 32-bit number could not carry, and element 31 shows that the last place is
  // reached.
  const std::map<int, QString> full = {{0, "DET1"},
                                       {1, "3"},
                                       {2, "O"},
                                       {3, "5"},
                                       {4, "32"},
                                       {5, "TB1"},
                                       {6, "7+8"},
                                       {11, "4"},
                                       {12, "9"},
                                       {23, "0"},
                                       {24, "1"},
                                       {25, "1"},
                                       {26, "1099511627776"},
                                       {31, "6"}};
  // An element 23 that is present wins over the name. If it is missing the name decides, so "DET1"
  // is saved with 1 there although the load returns 0. A "-1" wraps to the largest value of its
  // field, 255 in a byte and 4294967295 in a 32-bit mask, whereas 300 is refused for the port,
  // which stays at 255.
  const Case cases[] = {
      {"a named line is required", nullptr, false, LineText(24, {{0, "DET1"}, {23, "1"}}), 1,
       SavedText({{0, "DET1"}, {23, "1"}})},
      {"a named line says it is not", nullptr, false, LineText(24, {{0, "DET1"}}), 1,
       SavedText({{0, "DET1"}})},
      {"an unnamed line says it is", nullptr, false, LineText(24, {{23, "1"}}), 1, SavedText({{23, "1"}})},
      {"a named line without element 23", nullptr, false, LineText(23, {{0, "DET1"}}), 0,
       SavedText({{0, "DET1"}, {23, "1"}})},
      {"32 elements, old firmware, 96 lines", "KX513 ISS 9", false, LineText(32, full), 1,
       SavedText({{0, "DET1"},
                  {1, "3"},
                  {2, "O"},
                  {3, "5"},
                  {4, "32"},
                  {5, "TB1"},
                  {6, "7+8"},
                  {11, "4"},
                  {12, "9"}})},
      {"32 elements, old firmware, 248 lines", "KX513 ISS 9", true, LineText(32, full), 1,
       SavedText({{0, "DET1"},
                  {1, "3"},
                  {2, "O"},
                  {3, "5"},
                  {4, "32"},
                  {5, "TB1"},
                  {6, "7+8"},
                  {11, "4"},
                  {12, "9"},
                  {24, "1"},
                  {25, "1"}})},
      {"32 elements, 47514 issue 1", "47514 ISS 1", false, LineText(32, full), 1, SavedText(full)},
      {"26 elements, 47514 issue 1", "47514 ISS 1", true, LineText(26, full), 0,
       SavedText({{0, "DET1"},
                  {1, "3"},
                  {2, "O"},
                  {3, "5"},
                  {4, "32"},
                  {5, "TB1"},
                  {6, "7+8"},
                  {11, "4"},
                  {12, "9"},
                  {24, "1"},
                  {25, "1"}})},
      {"empty extension elements keep their defaults", nullptr, false,
       LineText(24, {{20, ""}, {21, ""}, {22, ""}}), 1, kDefaultLine},
      {"numbers their fields hold; other letters stay", nullptr, false,
       LineText(24, {{1, "255"}, {2, "X"}, {7, "-1"}, {12, "-1"}, {21, " 12"}}), 1,
       SavedText({{1, "255"}, {2, "X"}, {7, "255"}, {12, "4294967295"}, {21, "12"}})},
      // A value its field cannot hold costs that element alone: the port
      // keeps its value and the elements after it are read into their places.
      {"a port no byte holds costs the port alone", nullptr, false, LineText(24, {{1, "300"}, {2, "O"}}), 1,
       SavedText({{2, "O"}})},
      {"a port that is not a number costs the port alone", nullptr, false,
       LineText(24, {{1, "x"}, {2, "O"}, {3, "5"}, {4, "32"}}), 1,
       SavedText({{2, "O"}, {3, "5"}, {4, "32"}})},
  };
  for (const Case& c : cases) {
    // Comes before the firmware is set, so that a null conType really means no configuration and
    // not the one of the previous case.
    Release();
    if (c.conType) SetFirmware(c.conType);
    CDInOut line;
    EXPECT_EQ(line.LoadLine(c.text, c.lines248), c.result) << c.what;
    EXPECT_EQ(Save(line), c.saved) << c.what;
  }
  EXPECT_TRUE(Ui().Messages().empty()) << "developer messages only with the debug flags set";
}

TEST_F(InOutTest, ReadingProblemsReachOnlyDevelopers) {
  DebugFlags::Set(1);
  CDInOut line;
  EXPECT_EQ(line.LoadLine(LineText(32), false), 1);
  EXPECT_TRUE(Ui().Messages().empty()) << "elements past the last one are ignored silently";

  // An element that is not a number its field holds costs that element
  // alone: it keeps the value it held, the elements after it are read into
  // their own places, and the load's record names the line and the place.
  for (const char* element : {"x", "2.08", "256", ""}) {
    Ui().ClearRecord();
    // The scope has to be alive while LoadLine runs for the problem to reach this log, and the log
    // is declared first so that it outlives the scope. A new log for each element keeps the
    // expected count at one line.
    UnreadLineLog log;
    const UnreadLineLog::Scope recording(log);
    const QString text = LineText(32, {{1, element}, {3, "1"}});
    // The line object is used again for each element, so the port is noted before the load and
    // compared with itself afterwards.
    const std::uint8_t port = line.GetPort();
    EXPECT_EQ(line.LoadLine(text, false), 1) << element;
    EXPECT_TRUE(Ui().WasShownText(
        QStringLiteral("Error converting input data during CDInOut::Load \n Input IOLine7: element 1")))
        << element;
    EXPECT_FALSE(Ui().WasShownText(QStringLiteral("Incorrect number of source file elements"))) << element;
    EXPECT_EQ(line.GetPort(), port) << element;
    ASSERT_EQ(log.Lines().size(), 1u) << element;
    EXPECT_EQ(log.Lines()[0].cause, UnreadCause::Entries);
    EXPECT_EQ(log.Lines()[0].line, text);
    // The record counts entries from 1 while the message counts elements from 0, so element 1 is
    // entry 2 here, and element 26 is entry 27 further down.
    EXPECT_EQ(log.Lines()[0].entries, QList<int>{2});
    EXPECT_EQ(log.Lines()[0].found, QStringList{QString::fromLatin1(element)});
  }
  // The 64-bit intergreen delay mask (element 26) likewise: no digits read
  // off the front of a fraction or of trailing text.
  SetFirmware("47514 ISS 1");
  // Without the firmware set just above, element 26 would not be read at all. The twenty nines are
  // more than 64 bits can hold, whose limit is about 1.8 * 10^19. Element 27 shows that reading
  // goes on after the bad one.
  for (const char* element : {"3x", "3.5", "99999999999999999999", ""}) {
    UnreadLineLog log;
    const UnreadLineLog::Scope recording(log);
    const QString text = LineText(32, {{26, element}, {27, "5"}});
    const std::uint64_t held = line.GetUsedIGDelay();
    EXPECT_EQ(line.LoadLine(text, true), 1) << element;
    EXPECT_EQ(line.GetUsedIGDelay(), held) << element;
    EXPECT_EQ(line.GetUsedLRT(0), 5u) << element;
    ASSERT_EQ(log.Lines().size(), 1u) << element;
    EXPECT_EQ(log.Lines()[0].entries, QList<int>{27});
    EXPECT_EQ(log.Lines()[0].found, QStringList{QString::fromLatin1(element)});
  }
  // The firmware must change here, because a line of 24 elements is too short for 47514 ISS 1.
  // With this one the three empty elements bring a warning each, and the load still returns 1.
  SetFirmware("KX512 ISS 31");
  Ui().ClearRecord();
  EXPECT_EQ(line.LoadLine(LineText(24, {{20, ""}, {21, ""}, {22, ""}}), false), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Warning Possible Old Format File UsedOnPhaseExts during CDInOut::Load \n Input IOLine7: element 20")));
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("Warning Possible Old Format File Input Extension Inc during "
                                       "CDInOut::Load \n Input IOLine7: element 21")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Warning Possible Old Format File Extension Dec during CDInOut::Load \n Input IOLine7: element 22")));
  for (const MessageRequest& message : Ui().Messages()) EXPECT_TRUE(message.developer);

  Ui().ClearRecord();
  // With lines248 set, 26 elements would do for older firmware, but this one expects 32, so the
  // load returns 0 and the message gives the number found.
  SetFirmware("47514 ISS 1");
  EXPECT_EQ(line.LoadLine(LineText(26), true), 0);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("for field IOLine7: Found 26 Elements")));
}

TEST_F(InOutTest, TheRequiredFlagCountsOnlyWhereTheNameDoesNotImplyIt) {
  struct Case {
    const char* name;
    std::uint8_t required;
    int extra;  // beyond the name's own contribution
  };
  // A name implies a flag of 1, and no name implies 0. A flag that agrees adds nothing, and one
  // that differs adds its value plus one: 1 without a name adds 2, and 0 with a name adds 1.
  const Case cases[] = {{"", 0, 0}, {"", 1, 2}, {"D", 1, 0}, {"D", 0, 1}};
  CDInOut plain;
  const std::uint8_t base = Crc(plain);
  for (const Case& c : cases) {
    CDInOut line;
    ASSERT_TRUE(line.SetName(QString::fromLatin1(c.name)));
    line.SetRequired(c.required);
    // A text counts each character as its code plus one, so "D" adds 68 + 1 = 69.
    const int nameCrc = *c.name ? 'D' + 1 : 0;
    EXPECT_EQ(Crc(line), std::uint8_t(base + nameCrc + c.extra)) << c.name << int(c.required);
  }
}

// An empty mask adds nothing, but once a bit is set two 32-bit words count, each as the sum of its
// bytes plus 4. Bits 40 and 50 lie above the low half, so both words are 0 and add 4 + 4 whichever
// bit it is.
TEST_F(InOutTest, OnlyTheLowHalfOfTheIntergreenMaskCountsWithItsSignKept) {
  CDInOut plain;
  const std::uint8_t base = Crc(plain);
  CDInOut high40;
  high40.SetUsage(8, 40);
  EXPECT_EQ(high40.GetUsedIGDelay(), std::uint64_t(1) << 40);
  CDInOut high50;
  high50.SetUsage(8, 50);
  EXPECT_EQ(Crc(high40), std::uint8_t(base + 8)) << "two 32-bit zeros";
  EXPECT_EQ(Crc(high50), Crc(high40));

  // The bytes come to 128 + 4 + 255 + 128 + 4 = 519, which is 7 in a byte. A shift that filled
  // with zeros would give 0x00800000 and a sum of 264, which is 8, so a single unit tells the two
  // apart.
  CDInOut sign;
  sign.SetUsage(8, 31);  // low half 0x80000000, shifted 0xFF800000
  EXPECT_EQ(Crc(sign), std::uint8_t(base + 0x80 + 4 + 0xFF + 0x80 + 4));
}

TEST_F(InOutTest, OptionalFieldsCountOnlyWhenSet) {
  struct Case {
    const char* what;
    void (*set)(CDInOut&);
    int added;
  };
  // A byte field that is set adds its value plus one, and a 32-bit mask adds its bytes plus 4: bit
  // 9 is 0x200, so 2 + 4. The UD mask counts even when empty, so its 4 is already in the base and
  // bit 8, 0x100, adds just 1. Card type 255 is the default and adds nothing.
  const Case cases[] = {
      {"phase extension", [](CDInOut& l) { l.SetUsage(11, 9); }, 2 + 4},
      {"light rail 5", [](CDInOut& l) { l.SetUsage(18, 0); }, 1 + 4},
      {"extension whole part", [](CDInOut& l) { l.SetExtTimeInc(3); }, 4},
      {"extension tenths", [](CDInOut& l) { l.SetExtTimeDec(5); }, 6},
      {"backplane", [](CDInOut& l) { l.SetBackplane(1); }, 2},
      {"card type", [](CDInOut& l) { l.SetCardType(1); }, 2},
      {"card type 255", [](CDInOut& l) { l.SetCardType(255); }, 0},
      {"available flag", [](CDInOut& l) { l.SetAvailable(0); }, 0},
      {"UD mask", [](CDInOut& l) { l.SetUsage(9, 8); }, 1},
  };
  CDInOut plain;
  const std::uint8_t base = Crc(plain);
  for (const Case& c : cases) {
    CDInOut line;
    c.set(line);
    EXPECT_EQ(Crc(line), std::uint8_t(base + c.added)) << c.what;
  }
}

TEST_F(InOutTest, UsageKindsMapOntoTheirMasks) {
  CDInOut line;
  line.SetUsage(13, 2);
  EXPECT_FALSE(line.IsUsed()) << "kind 13 changes nothing";
  EXPECT_FALSE(line.IsUsedAs(13));

  // Kind 10 is a flag, not a mask: the bit number does not matter, so ClearUsage with 5 undoes
  // SetUsage with 0. It counts for IsUsed but not for IsUsedAs, and ClearUsageKind passes it over.
  line.SetUsage(10, 0);
  EXPECT_EQ(line.GetMisc(), 1);
  EXPECT_FALSE(line.IsUsedAs(10));
  EXPECT_TRUE(line.IsUsed());
  line.ClearUsageKind(10);
  EXPECT_EQ(line.GetMisc(), 1) << "ClearUsageKind(10) leaves Misc set";
  line.ClearUsage(10, 5);
  EXPECT_EQ(line.GetMisc(), 0);

  line.SetUsage(11, 3);
  EXPECT_TRUE(line.IsUsedAs(1)) << "kind 1 holds with only the extension mask set";
  EXPECT_TRUE(line.IsUsedAs(11));
  EXPECT_FALSE(line.IsUsedAs(12));
  // Kind 12 writes the same phase mask as kind 1. Clearing kind 1 empties that mask but leaves the
  // extension mask of kind 11, where bit 3 is still set as 8.
  line.SetUsage(12, 33);
  EXPECT_EQ(line.GetUsedPhase(), 2u) << "bit 33 of a 32-bit mask is bit 1";
  line.ClearUsageKind(1);
  EXPECT_EQ(line.GetUsedPhase(), 0u);
  EXPECT_EQ(line.GetUsedPhaseExt(), 8u);

  struct Kind {
    int kind;
    std::uint32_t (*mask)(const CDInOut&);
  };
  // Lambdas without captures convert to plain function pointers, so the getters fit in a table.
  // Kinds 1 and 10 to 13 have rules of their own, tested above, and kind 8 is 64 bits wide and
  // follows below.
  const Kind kinds[] = {
      {2, [](const CDInOut& l) { return l.GetUsedUTC(); }},
      {3, [](const CDInOut& l) { return l.GetUsedSDE(); }},
      {4, [](const CDInOut& l) { return l.GetUsedPri(); }},
      {5, [](const CDInOut& l) { return l.GetUsedHC(); }},
      {6, [](const CDInOut& l) { return l.GetUsedCC(); }},
      {7, [](const CDInOut& l) { return l.GetUsedAllRed(); }},
      {9, [](const CDInOut& l) { return l.GetUsedUD(); }},
      {14, [](const CDInOut& l) { return l.GetUsedLRT(0); }},
      {18, [](const CDInOut& l) { return l.GetUsedLRT(4); }},
  };
  for (const Kind& k : kinds) {
    CDInOut used;
    used.SetUsage(k.kind, 4);
    EXPECT_EQ(k.mask(used), 16u) << k.kind;
    EXPECT_TRUE(used.IsUsedAs(k.kind)) << k.kind;
    EXPECT_TRUE(used.IsUsed()) << k.kind;
    // Bit 4 is 16, and adding 0x3 makes 19. The light rail kinds 14 and 18 ignore AddUsageBits and
    // stay at 16, so for them it is ClearUsage that brings the mask back to 0.
    used.AddUsageBits(k.kind, 0x3);
    EXPECT_EQ(k.mask(used), k.kind <= 12 ? 19u : 16u) << k.kind;
    used.ClearUsage(k.kind, 4);
    used.RemoveUsageBits(k.kind, 0x3);
    EXPECT_EQ(k.mask(used), 0u) << k.kind;
    EXPECT_FALSE(used.IsUsedAs(k.kind)) << k.kind;
  }

  // Bits 63 and 1 are held together in the wide mask, and 2 remains once bit 63 is cleared. Light
  // rail indexes end at 4, the one kind 18 uses, so 5 throws.
  CDInOut wide;
  wide.AddUsageBits(8, std::uint64_t(1) << 63);
  EXPECT_TRUE(wide.IsUsedAs(8));
  wide.SetUsage(8, 1);
  wide.ClearUsage(8, 63);
  EXPECT_EQ(wide.GetUsedIGDelay(), 2u);
  wide.ClearAllUsage();
  EXPECT_FALSE(wide.IsUsed());
  EXPECT_THROW(wide.GetUsedLRT(5), std::invalid_argument);
}

TEST_F(InOutTest, PhaseBitsMoveWithThePhaseStructure) {
  struct Case {
    bool insert;
    std::uint32_t position;
    std::uint32_t before, after;
  };
  // The position is given as a mask of the bits up to and including it: 0x1 is position 0 and 0x3
  // is position 1. Inserting moves the bits from there upwards by one and leaves a 0 behind, so
  // 0x5 becomes 0xA. Removing drops the bit there and moves the higher ones down: 0xD keeps bit 0,
  // and bits 2 and 3 become 1 and 2, giving 0x7. In the last case the top bit comes down without
  // being copied as a sign.
  const Case cases[] = {
      {true, 0x1, 0x5, 0xA},
      {false, 0x3, 0xD, 0x7},
      {true, 0x7FFFFFFF, 0xC0000001, 0x80000001},   // position 30: the top bit falls out
      {false, 0xFFFFFFFF, 0x80000001, 0x00000001},  // position 31
      {false, 0x1, 0x80000000, 0x40000000},
  };
  for (const Case& c : cases) {
    CDInOut line;
    line.AddUsageBits(1, c.before);
    line.AddUsageBits(11, c.before);
    line.AddUsageBits(2, c.before);
    if (c.insert)
      line.InsertPhaseBit(c.position);
    else
      line.RemovePhaseBit(c.position);
    EXPECT_EQ(line.GetUsedPhase(), c.after) << std::hex << c.before;
    EXPECT_EQ(line.GetUsedPhaseExt(), c.after) << std::hex << c.before;
    EXPECT_EQ(line.GetUsedUTC(), c.before) << "other masks stay";
  }
}

// A line with every field away from its default.
CDInOut FullLine() {
  // Elements from 26 on are read only if the caller has set firmware 47514 ISS 1 first. The result
  // of LoadLine is not looked at here, so the caller compares the saved text before relying on the
  // line. Availability is not part of that text and is set separately.
  CDInOut line;
  line.LoadLine(QStringLiteral("IOLine1:SIG,3,O,5,32,TB1,7+8,1,1,1,A,4,9,2,3,4,5,6,7,8,10,2,5,0,1,1,"
                               "1099511627776,11,12,13,14,15,"),
                true);
  line.SetAvailable(0);
  return line;
}

TEST_F(InOutTest, CopyingTheSignalLeavesTheWiringAndTheHardware) {
  SetFirmware("47514 ISS 1");
  CDInOut source = FullLine();
  ASSERT_EQ(Save(source),
            QStringLiteral(
                "SIG,3,O,5,32,TB1,7+8,1,1,1,A,4,9,2,3,4,5,6,7,8,10,2,5,0,1,1,1099511627776,11,12,13,14,15,"));

  // The name, flags, masks and element 24 come across. The port, the type, elements 3 and 4, both
  // terminal texts and element 25 keep the target's defaults, and so does its availability.
  CDInOut target;
  target.CopyUsageFrom(source);
  EXPECT_EQ(Save(target),
            QStringLiteral(
                "SIG,255,I,255,0,,,1,1,1,A,4,9,2,3,4,5,6,7,8,10,2,5,0,1,255,1099511627776,11,12,13,14,15,"));
  EXPECT_TRUE(target.IsAvailable());

  // Clear leaves elements 1 to 4, element 25 and the availability as they were. The name, both
  // terminal texts, element 24 and the masks go back to their defaults.
  CDInOut cleared = source;
  cleared.Clear();
  EXPECT_EQ(Save(cleared),
            QStringLiteral(",3,O,5,32,,,0,0,0,N,255,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,"));
  EXPECT_FALSE(cleared.IsAvailable());

  // The copy constructor, unlike CopyUsageFrom, takes everything. Availability needs its own check
  // because the saved text does not show it.
  CDInOut copy(source);
  EXPECT_EQ(Save(copy), Save(source));
  EXPECT_FALSE(copy.IsAvailable());
}

TEST_F(InOutTest, TextsThatWouldBreakTheLineAreRefused) {
  // A comma would add an element and move those after it out of place, a line break would end the
  // line early, and "**EOO" is the mark that closes a section. Spaces and "+" are allowed, as the
  // values set first show.
  const char* const unsafe[] = {"a,b", "x\ny", "x\ry", "tab\there", "D**EOO"};
  CDInOut line;
  ASSERT_TRUE(line.SetName(QStringLiteral("DET 1")));
  ASSERT_TRUE(line.SetTermBlock(QStringLiteral("TB1")));
  ASSERT_TRUE(line.SetTermNo(QStringLiteral("7+8")));
  for (const char* text : unsafe) {
    const QString t = QString::fromLatin1(text);
    EXPECT_FALSE(line.SetName(t)) << text;
    EXPECT_FALSE(line.SetTermBlock(t)) << text;
    EXPECT_FALSE(line.SetTermNo(t)) << text;
  }
  EXPECT_EQ(line.GetName(), QStringLiteral("DET 1"));
  EXPECT_EQ(line.GetTermBlock(), QStringLiteral("TB1"));
  EXPECT_EQ(line.GetTermNo(), QStringLiteral("7+8"));
  EXPECT_EQ(Save(line), SavedText({{0, "DET 1"}, {5, "TB1"}, {6, "7+8"}}));
}

// Takes the header and the key, then fails on the line's own write.
class FailOnThirdWrite : public TextLineFile {
 public:
  bool ReadString(QString&) override { return false; }
  void WriteString(const QString& text) override {
    // The counter is not set back, so writes after the failing one throw as well. The 13 is the
    // code that SaveSection has to hand back.
    if (++writes_ > 2) throw FileError(13, 0, QStringLiteral("disk full"));
    written_ += text;
  }
  bool AtEndOfFile() const override { return true; }
  QString written_;

 private:
  int writes_ = 0;
};

TEST_F(InOutTest, AWriteErrorInsideALineFailsTheSectionSave) {
  DebugFlags::Set(1);
  CDInOut line;
  FailOnThirdWrite file;
  // The header is the first write and the key the second, so line.Save makes the third. The
  // failure is reported by the line under its own class name and by SaveSection under the name
  // passed to it.
  const int result =
      CDConfigItem::SaveSection(file, "CDInputsOutputs", QStringLiteral("[I/O]"), [&](TextLineFile& out) {
        out.WriteString(QStringLiteral("IOLine0:"));
        line.Save(out);
        out.WriteString(QStringLiteral("\n"));
      });
  EXPECT_EQ(result, 13);
  EXPECT_EQ(file.written_, QStringLiteral("[I/O]\nIOLine0:"));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in CDInOut::Save")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in CDInputsOutputs::Save")));
}

TEST_F(InOutTest, BackplaneLinesAreOrdinaryInputs) {
  struct Case {
    const char* what;
    void (*set)(CDInOut&);
    int internalSde;  // -1: no SDE/SA data
    bool can;
  };
  // Phase use does not stand in the way, while UTC use, an output or either kind of U/D pairing
  // does. SDE use depends on the unit being internal, and having no SDE/SA data counts the same as
  // an external unit.
  const Case cases[] = {
      {"a free input", [](CDInOut&) {}, -1, true},
      {"a phase input", [](CDInOut& l) { l.SetUsage(1, 0); }, -1, true},
      {"UTC", [](CDInOut& l) { l.SetUsage(2, 0); }, -1, false},
      {"an output", [](CDInOut& l) { l.SetType('O'); }, -1, false},
      {"UD partner", [](CDInOut& l) { l.SetUsage(9, 0); }, -1, false},
      {"first of a U/D pair", [](CDInOut& l) { l.SetUDSet(1); }, -1, false},
      {"SDE, no SDE/SA data", [](CDInOut& l) { l.SetUsage(3, 0); }, -1, false},
      {"SDE, external unit", [](CDInOut& l) { l.SetUsage(3, 0); }, 0, false},
      {"SDE, internal", [](CDInOut& l) { l.SetUsage(3, 0); }, 1, true},
  };
  for (const Case& c : cases) {
    // Removes the CDSdeSa of the case before. GetInstance would create one, so it is called only
    // when the case gives a value, and -1 then tests a real absence.
    Release();
    if (c.internalSde >= 0) CDSdeSa::GetInstance()->SetInternalSDE(static_cast<std::uint8_t>(c.internalSde));
    CDInOut line;
    c.set(line);
    EXPECT_EQ(line.CanBeBackplaneBased(), c.can) << c.what;
  }
}

}  // namespace
