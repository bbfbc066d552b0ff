/*
 * Exercises the conditioning timers, whose five lists (times, maxima, minima, 200 ms flags and
 * descriptions) hold 480 entries each. The general configuration's hardware and firmware decide
 * whether 96 or 480 of them are in use, and that count limits what is saved and summed, not what
 * is held in memory. Tests therefore choose a controller first where they need the larger count,
 * then load or set entries and compare the saved section and checksum. Both singletons are deleted
 * around each test, because a controller left behind would change the count for the next one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "facilities/ConditioningTimers.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The conditioning timers, section "[ConditioningTimers]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeated(const QString& item, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += item;
  return text;
}

// The section a new object saves with n timers in use.
QString DefaultSection(int n) {
  // Each item, including the last, ends with a comma, so n empty times are written as n bare
  // commas. Flags carry a blank before the number as well, as in " 0,", and the text must match in
  // these details because the tests compare whole sections.
  return QStringLiteral("[ConditioningTimers]\nTimerTimes:") + Repeated(QStringLiteral(","), n) +
         QStringLiteral("\nTimerMaxTimes:") + Repeated(QStringLiteral("255,"), n) +
         QStringLiteral("\nTimerMinTimes:") + Repeated(QStringLiteral("0,"), n) +
         QStringLiteral("\nTimer 200ms steps:") + Repeated(QStringLiteral(" 0,"), n) +
         QStringLiteral("\nTimerDescriptions:") + Repeated(QStringLiteral(","), n) +
         QStringLiteral("\n**EOO\n");
}

// Gives the share of one text counted from zero, so that a test can multiply it by the number of
// timers and cut the result to a byte.
std::uint8_t CrcOf(const QString& text) {
  std::uint8_t crc = 0;
  CDConfigItem::AddStringToCrc(&crc, text);
  return crc;
}

class ConditioningTimersTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDConditioningTimers::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
  }
  static CDConditioningTimers& Timers() { return *CDConditioningTimers::GetInstance(); }
  // The first call creates the general configuration. A test that doesn't call this runs without
  // one and so has 96 timers in use.
  static void UseController(const char* hardware, const char* firmware) {
    CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(hardware));
    CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware));
  }
};

TEST_F(ConditioningTimersTest, TheTimerCountFollowsModelAndFirmware) {
  struct Case {
    const char* hardware;  // null: no general configuration
    const char* firmware;
    int count;
  };
  // An issue number counts only together with the right firmware: Vimbo gets 480 from KX513 issue
  // 12 but not from KX512 issue 30, and Pelko from 47514 issue 5 but not from KX513 issue 20.
  // Vimbo ELV has 480 at 47514 issue 1 already. The pairs on either side of a limit, 11 and 12 or
  // 4 and 5, pin down where it lies.
  const Case cases[] = {
      {nullptr, nullptr, 96},
      {"Kelmo", "47514 ISS 9", 96},
      {"Murv", "KX513 ISS 12", 96},
      {"Vimbo", "KX512 ISS 30", 96},
      {"Vimbo", "KX513 ISS 11", 96},
      {"Vimbo", "KX513 ISS 12", 480},
      {"Vimbo ELV", "47514 ISS 1", 480},
      {"Pelko", "KX513 ISS 20", 96},
      {"Pelko", "47514 ISS 4", 96},
      {"Pelko", "47514 ISS 5", 480},
      {"Pelko LED", "47514 ISS 7", 480},
      {"Pelko ELV", "47514 ISS 5", 480},
  };
  for (const Case& c : cases) {
    Release();
    // With a null name the configuration is not created at all, which differs from one holding
    // empty names.
    if (c.hardware) UseController(c.hardware, c.firmware);
    EXPECT_EQ(CDConditioningTimers::TimerCount(), c.count)
        << (c.hardware ? c.hardware : "none") << " " << (c.firmware ? c.firmware : "");
  }
}

TEST_F(ConditioningTimersTest, ANewObjectSavesItsDefaultsForTheTimersInUse) {
  EXPECT_EQ(Save(Timers()), DefaultSection(96));
  // Per timer "255" and "0" and the flag's 1; empty times and descriptions add nothing.
  EXPECT_EQ(Crc(Timers()),
            std::uint8_t(96 * (CrcOf(QStringLiteral("255")) + CrcOf(QStringLiteral("0")) + 1)));
  // The same timers object goes on being used. Its count is worked out anew at each save and
  // checksum, so a change of controller takes effect at once.
  UseController("Vimbo", "KX513 ISS 12");
  EXPECT_EQ(Save(Timers()), DefaultSection(480));
  EXPECT_EQ(Crc(Timers()),
            std::uint8_t(480 * (CrcOf(QStringLiteral("255")) + CrcOf(QStringLiteral("0")) + 1)));
}

TEST_F(ConditioningTimersTest, TimersBeyondTheCountAreKeptButNeitherSavedNorSummed) {
  const std::uint8_t crc = Crc(Timers());
  // With no controller set, timers 0 to 95 are in use, so the entries 100, 200 and 479 all lie
  // beyond the count but inside the arrays.
  ASSERT_TRUE(Timers().SetCndtimersValue(100, QStringLiteral("5")));
  ASSERT_TRUE(Timers().SetCndtimersDescription(479, QStringLiteral("Last")));
  // The getter hands out the array itself, so this writes straight into the object without a
  // setter.
  Timers().GetCndtimers200msSteps()[200] = 1;
  EXPECT_EQ(Save(Timers()), DefaultSection(96));
  EXPECT_EQ(Crc(Timers()), crc);
  EXPECT_EQ(Timers().GetCndtimersValue(100), QStringLiteral("5"));
  UseController("Pelko", "47514 ISS 5");
  const QString saved = Save(Timers());
  // The hundred commas are the empty times of timers 0 to 99, which puts the 5 at index 100.
  EXPECT_TRUE(saved.contains(QStringLiteral("TimerTimes:") + Repeated(QStringLiteral(","), 100) +
                             QStringLiteral("5,")));
  EXPECT_TRUE(saved.contains(QStringLiteral(",Last,\n**EOO")));
}

TEST_F(ConditioningTimersTest, EveryTimerRoundTripsWith480InUse) {
  UseController("Vimbo ELV", "KX513 ISS 14");
  QStringList times, maxima, minima, descriptions;
  QString flags;
  // Values vary with the index so that a shifted or swapped entry shows up; flags are set at
  // multiples of 3, hence 477 is 1 and 478 is 0.
  for (int i = 0; i < 480; ++i) {
    times << QString::number(i % 256);
    maxima << QStringLiteral("31.8");
    minima << QString::number(i % 10) + QStringLiteral(".2");
    descriptions << QStringLiteral("Timer %1").arg(i);
    flags += i % 3 == 0 ? QStringLiteral(" 1,") : QStringLiteral(" 0,");
  }
  const QString text =
      QStringLiteral("[ConditioningTimers]\nTimerTimes:") + times.join(u',') +
      QStringLiteral(",\nTimerMaxTimes:") + maxima.join(u',') + QStringLiteral(",\nTimerMinTimes:") +
      minima.join(u',') + QStringLiteral(",\nTimer 200ms steps:") + flags +
      QStringLiteral("\nTimerDescriptions:") + descriptions.join(u',') + QStringLiteral(",\n**EOO\n");
  ASSERT_EQ(Load(Timers(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Timers()), text);
  EXPECT_EQ(Timers().GetCndtimers200msSteps()[477], 1) << "a flag line reads all 480 values";
  EXPECT_EQ(Timers().GetCndtimers200msSteps()[478], 0);
  std::uint8_t crc = 0;
  for (const QStringList* list : {&times, &maxima, &minima, &descriptions})
    for (const QString& entry : *list) CDConfigItem::AddStringToCrc(&crc, entry);
  // A flag adds its value plus one to the checksum: 2 when set, 1 when clear.
  for (int i = 0; i < 480; ++i) crc = std::uint8_t(crc + (i % 3 == 0 ? 2 : 1));
  EXPECT_EQ(Crc(Timers()), crc);
}

TEST_F(ConditioningTimersTest, ListsLongerOrShorterThanTheArrays) {
  QString times = QStringLiteral("TimerTimes:");
  // Items 480 to 499 find no place and are dropped, so the last entry kept is 479.
  for (int i = 0; i < 500; ++i) times += QString::number(i) + u',';
  const QString body = times + QStringLiteral("\nTimerMaxTimes:9,8,\nTimer 200ms steps: 1, 1,x, 1,\n**EOO\n");
  ASSERT_EQ(Load(Timers(), body), 0);
  EXPECT_EQ(Timers().GetCndtimersValues().size(), 480);
  EXPECT_EQ(Timers().GetCndtimersValue(479), QStringLiteral("479"));
  EXPECT_EQ(Timers().GetCndtimersMaxValue(1), QStringLiteral("8"));
  EXPECT_EQ(Timers().GetCndtimersMaxValue(2), QStringLiteral("255"))
      << "entries without an item keep their value";
  // An item that is no number keeps its value; the items after it are read into their places.
  EXPECT_EQ(
      (ByteArray(Timers().GetCndtimers200msSteps().begin(), Timers().GetCndtimers200msSteps().begin() + 4)),
      (ByteArray{1, 1, 0, 1}));
}

TEST_F(ConditioningTimersTest, AnUnknownLineIsReportedAndTheRestStillLoads) {
  // A line with an unknown name doesn't stop the load or change its result; 0 still says that the
  // end marker was reached. The minimum after it must be read for the test to pass.
  ASSERT_EQ(Load(Timers(), QStringLiteral("TimerColours:red,\nTimerMinTimes:3,\n**EOO\n")), 0);
  EXPECT_TRUE(Ui().WasShown(42049));
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(Ui().Messages().back().text,
            QStringLiteral("CDConditioningTimers::Load failed to find match for (or failed to load) the "
                           "following: TimerColours:red,"));
  EXPECT_EQ(Timers().GetCndtimersMinValue(0), QStringLiteral("3"));
  EXPECT_EQ(Load(Timers(), QStringLiteral("TimerMinTimes:4,\n")), 1) << "the file ends before **EOO";
}

TEST_F(ConditioningTimersTest, IndexedAccess) {
  // Reading past the end gives an empty text, but a negative index throws, and so does writing on
  // either side of the range.
  EXPECT_EQ(Timers().GetCndtimersValue(480), QString());
  EXPECT_EQ(Timers().GetCndtimersDescription(100000), QString());
  EXPECT_THROW(Timers().GetCndtimersMinValue(-1), std::invalid_argument);
  EXPECT_THROW(Timers().SetCndtimersValue(480, QStringLiteral("1")), std::invalid_argument);
  EXPECT_THROW(Timers().SetCndtimersMaxValue(-1, QStringLiteral("1")), std::invalid_argument);
  // A description past the last timer would be saved past the array.
  EXPECT_THROW(Timers().SetCndtimersDescription(480, QStringLiteral("x")), std::invalid_argument);
  EXPECT_EQ(Timers().GetCndtimersDescriptions().size(), 480);
}

TEST_F(ConditioningTimersTest, CopiesTakeAsManyEntriesAsBothListsHold) {
  // The list setters answer the other way round from the single ones: false means that nothing was
  // refused. Two items replace entries 0 and 1, and the others stay as they were.
  EXPECT_FALSE(Timers().SetCndtimersValues({QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(Timers().GetCndtimersValue(1), QStringLiteral("2"));
  EXPECT_EQ(Timers().GetCndtimersValue(2), QString());
  EXPECT_FALSE(Timers().SetCndtimersMaxValues(QStringList(600, QStringLiteral("100"))));
  EXPECT_EQ(Timers().GetCndtimersMaxValues().size(), 480);
  EXPECT_EQ(Timers().GetCndtimersMaxValue(479), QStringLiteral("100"));
  // An empty list has no entry to copy, so the default minimum remains.
  EXPECT_FALSE(Timers().SetCndtimersMinValues({}));
  EXPECT_EQ(Timers().GetCndtimersMinValue(0), QStringLiteral("0"));

  // Descriptions differ from the other lists here. Entry 5 is filled first to show that a shorter
  // list clears the entries it doesn't reach, where times would have kept them.
  ASSERT_TRUE(Timers().SetCndtimersDescription(5, QStringLiteral("old")));
  EXPECT_FALSE(Timers().SetCndtimersDescriptions({QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(Timers().GetCndtimersDescriptions().size(), 480) << "missing descriptions become empty";
  EXPECT_EQ(Timers().GetCndtimersDescription(1), QStringLiteral("B"));
  EXPECT_EQ(Timers().GetCndtimersDescription(5), QString());
  EXPECT_FALSE(Timers().SetCndtimersDescriptions(QStringList(700, QStringLiteral("D"))));
  EXPECT_EQ(Timers().GetCndtimersDescriptions().size(), 480);
  // All 480 descriptions are held, yet without a controller the save writes 96.
  EXPECT_EQ(Save(Timers()).count(QStringLiteral("D,")), 96);
}

// The lists end every item with ","; a text that would split an item, or
// break or end the section, is refused.
TEST_F(ConditioningTimersTest, TextsThatWouldBreakTheSectionAreRefused) {
  // Set beforehand to show that ordinary points, blanks and brackets are accepted, and to give the
  // refusals something to leave alone.
  ASSERT_TRUE(Timers().SetCndtimersValue(0, QStringLiteral("12.4")));
  ASSERT_TRUE(Timers().SetCndtimersDescription(0, QStringLiteral("Bus gate (north)")));
  for (const char* text : {"a,b", "x\ny", "x\ry", "tab\there", "**EOO", "1**EOO"}) {
    const QString unsafe = QString::fromLatin1(text);
    EXPECT_FALSE(Timers().SetCndtimersValue(0, unsafe)) << text;
    EXPECT_FALSE(Timers().SetCndtimersMaxValue(0, unsafe)) << text;
    EXPECT_FALSE(Timers().SetCndtimersMinValue(0, unsafe)) << text;
    EXPECT_FALSE(Timers().SetCndtimersDescription(0, unsafe)) << text;
    // True reports that an item was refused, but the good items are still copied: "7" lands in
    // entry 0 while entry 1 stays empty.
    EXPECT_TRUE(Timers().SetCndtimersValues({QStringLiteral("7"), unsafe})) << text;
    // A refused description leaves its entry empty instead of keeping the old text, so "Bus gate
    // (north)" is gone after the first pass.
    EXPECT_TRUE(Timers().SetCndtimersDescriptions({unsafe})) << text;
  }
  EXPECT_EQ(Timers().GetCndtimersValue(0), QStringLiteral("7"));
  EXPECT_EQ(Timers().GetCndtimersValue(1), QString());
  EXPECT_EQ(Timers().GetCndtimersMaxValue(0), QStringLiteral("255"));
  EXPECT_EQ(Timers().GetCndtimersDescription(0), QString());
  EXPECT_EQ(Save(Timers()),
            DefaultSection(96).replace(QStringLiteral("TimerTimes:,"), QStringLiteral("TimerTimes:7,")));
}

}  // namespace
