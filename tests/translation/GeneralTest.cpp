/*
 * Checks the items CTGeneral builds from the data model, among them the EM number, timers, mode
 * tables, facility bits and manual panel, for particular controller models and firmware issues. A
 * test fills the shared data objects, calls Translator to choose the controller and get a new
 * CTGeneral, asks it for an item and compares the result with bytes or words written out by hand.
 * Refused values are checked through the error and warning lines as well. Data and report texts
 * both last from one call to the next within a test, so a test clears the texts where it needs to
 * see the lines of one call alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/FaultFlags.h"
#include "facilities/HurryCall.h"
#include "facilities/ManualMode.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "translation/General.h"

namespace {

// Follows the item's title in the warning for a facility that is switched on while its data object
// does not exist.
const QString kNotVisited =
    QStringLiteral("facility configured but the screen(s) has/have not been visited during Edit");

// Takes the characters without the closing zero, since the items carry none.
ByteArray Bytes(const char* text) { return ByteArray(text, text + std::strlen(text)); }

// Pads an item to its full length, so Filled({1, 2}, 32, 15) is 1, 2 and then thirty times 15. The
// size must not be below the length of the first part, or resize would cut it.
ByteArray Filled(ByteArray first, std::size_t size, std::uint8_t rest) {
  first.resize(size, rest);
  return first;
}

// The accessors go through GetInstance, and calling one can be a step of its own: some tests call
// Timers() or Manual() just so that the object exists, and others leave the call out to see what
// the translator does without it.
class GeneralTest : public TranslationTest {
 protected:
  // Removes the translator made last, before the base class takes down its part.
  void TearDown() override {
    CTGeneral::DeleteInstance();
    TranslationTest::TearDown();
  }

  // The translator of a controller of that model and firmware, made afresh.
  static CTGeneral& Translator(const char* model = "Murv", const char* firmware = "KX512 ISS 30") {
    // Model and firmware are set on each call, so a bare Translator() after Translator("Pelko") is
    // a Murv with KX512 issue 30 again. The reference is good until the next call, which deletes
    // the instance it refers to.
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QString::fromUtf8(model));
    general->SetConType(QString::fromUtf8(firmware));
    CTGeneral::DeleteInstance();
    return *CTGeneral::GetInstance();
  }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDConditioningTimers& Timers() { return *CDConditioningTimers::GetInstance(); }
  static CDManualMode& Manual() { return *CDManualMode::GetInstance(); }
  // The standalone pedestrian streams come first: AddStreams(3, 2) makes streams 0 and 1 such
  // streams and stream 2 an ordinary one. The order matters where an item has a bit for each
  // stream.
  static void AddStreams(int count, int standalonePedestrian) {
    for (int s = 0; s < count; ++s) {
      CDStream* stream = CDStreams::New();
      ASSERT_NE(stream, nullptr);
      stream->SetStandalonePedestrian(s < standalonePedestrian ? 1 : 0);
    }
  }
};

TEST_F(GeneralTest, TheEmNumberCarriesThePromAndAnswerFileIssuesWhileTheyFit) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  // The item has 12 characters: six for the number, a blank, and five for the issues. "12.34" just
  // fills the five; 100 with 25 would need six, so the answer file issue is left out and "100"
  // stays. A longer number is cut to six characters, a shorter one padded with blanks. A PROM
  // issue of 65535 leaves the issues blank.
  const struct {
    const char* em;
    int prom, answer;
    const char* item;
  } cases[] = {
      {"E12345", 3, 12, "E12345 3.12 "},    {"E12345", 100, 25, "E12345 100  "},
      {"E1234567", 12, 34, "E12345 12.34"}, {"E1", 1000, 2, "E1     1000 "},
      {"E1", 65535, 0, "E1          "},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(general->SetEM(QString::fromUtf8(c.em)));
    general->SetPromIssue(c.prom);
    general->SetAnswerFileIssue(c.answer);
    EXPECT_EQ(Translator().GetandSetEMNumber(513), Bytes(c.item)) << c.item;
  }
  // With the source closed the item is empty and an error is reported, rather than a number made
  // of blanks.
  doc_.CloseSource();
  EXPECT_TRUE(CTGeneral::GetInstance()->GetandSetEMNumber(513).empty());
  EXPECT_EQ(ErrorLines(), QStringList{"EM Number - Error Reading data from configuration source file"});
}

// The translation refuses the EM numbers the General Junction Data screen
// refuses (a file edited outside the program can hold any), with the
// screen's words after the item's title, and leaves the number blank: blank,
// a character that is not printable ASCII (its low byte is never sent), and
// on a Pelko-family controller a blank inside the number. Only the six
// characters that go out count.
TEST_F(GeneralTest, AnEmNumberTheScreenRefusesIsAnErrorLineAndStaysBlank) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetPromIssue(3);
  general->SetAnswerFileIssue(12);
  const QString notAscii =
      QStringLiteral(" contains invalid characters. Only ASCII characters are allowed for this field.");
  // The issues 3 and 12 are sent in each case, so a refused number costs its own six characters
  // and no more. An empty error stands for a number that is accepted.
  const struct {
    const char16_t* em;
    const char* model;
    const char* item;
    QString error;
  } cases[] = {
      {u"", "Murv", "       3.12 ", QStringLiteral("ZQW / EM Number not specified.")},
      {u"E12\u03A945", "Murv", "       3.12 ", QStringLiteral("'E12\u03A945'") + notAscii},  // Omega
      {u"E1\u0141", "Murv", "       3.12 ", QStringLiteral("'E1\u0141'") + notAscii},  // its low byte is 'A'
      {u"E12\u00E94", "Murv", "       3.12 ", QStringLiteral("'E12\u00E94'") + notAscii},
      {u"E1\t2", "Murv", "       3.12 ", QStringLiteral("'E1\t2'") + notAscii},
      {u"E\u00FF", "Murv", "       3.12 ", QStringLiteral("'E\u00FF'") + notAscii},
      {u"E1 23", "Pelko", "       3.12 ",
       QStringLiteral(
           "The EM Number 'E1 23' contains one or more space characters which are not permitted on "
           "this controller type.")},
      {u"E1 23", "Murv", "E1 23  3.12 ", QString()},
      {u"E123  ", "Pelko", "E123   3.12 ", QString()},
      {u"E12345\u0141", "Murv", "E12345 3.12 ", QString()},  // beyond the six characters that go out
      {u"E12345 7", "Pelko", "E12345 3.12 ", QString()},
      {u"~ !z", "Murv", "~ !z   3.12 ", QString()},
      {u"E1-23", "Pelko", "E1-23  3.12 ", QString()},
      {u"-E1-2-", "Pelko ELV", "-E1-2- 3.12 ", QString()},
  };
  for (const auto& c : cases) {
    const QString em = QString::fromUtf16(c.em);
    // Cleared for each case, as the lines are compared in full.
    CTTranslate::ClearReportTexts();
    ASSERT_TRUE(general->SetEM(em));
    EXPECT_EQ(Translator(c.model, "47514 ISS 1").GetandSetEMNumber(513), Bytes(c.item)) << em.toStdString();
    EXPECT_EQ(ErrorLines(),
              c.error.isEmpty() ? QStringList() : QStringList{QStringLiteral("EM Number - ") + c.error})
        << em.toStdString();
  }
}

// The item is the five characters of the type followed by the issue as one byte, six bytes in all.
// KX512 has no such item and gives an empty one.
TEST_F(GeneralTest, TheFirmwareIdIsTheTypeAndIssueFromKX513) {
  EXPECT_EQ(Translator("Vimbo", "KX513 ISS 12").GetandSetFirmwareId(1), Filled(Bytes("KX513"), 6, 12));
  EXPECT_TRUE(Translator("Murv", "KX512 ISS 30").GetandSetFirmwareId(1).empty());
}

// An issue or flash time beyond the byte that a hand-edited file holds is an
// error line, never its low bits.
TEST_F(GeneralTest, ValuesBeyondTheirByteAreErrorsNotLowBits) {
  const QString sent = QStringLiteral(" cannot be sent to the controller: it must be from ");
  // The low byte of 300 is 44, which would pass for a real issue. The item is left empty instead,
  // and the largest issue that fits, 255, is checked below.
  EXPECT_TRUE(Translator("Vimbo", "KX513 ISS 300").GetandSetFirmwareId(1).empty());
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(1) + QStringLiteral(" - 300") + sent + "0 to 255."});
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator("Vimbo", "KX513 ISS 255").GetandSetFirmwareId(1), Filled(Bytes("KX513"), 6, 255));
  EXPECT_TRUE(ErrorLines().isEmpty());

  // The time is sent in steps of 20 ms: 5119 / 20 is 255 with the rest dropped, while 5120 / 20 is
  // 256 and no longer fits. Here a refused time is sent as a zero byte, the same as a true 0, so
  // the error line marks the difference.
  const struct {
    int milliseconds;
    std::uint8_t byte;
    bool error;
  } cases[] = {{5119, 255, false}, {5120, 0, true}, {-20, 0, true}, {0, 0, false}};
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    Site().SetFlashOnTime(static_cast<std::int16_t>(c.milliseconds));
    EXPECT_EQ(Translator().GetandSetFlashTimes(741, 0), ByteArray{c.byte}) << c.milliseconds;
    EXPECT_EQ(ErrorLines(),
              c.error ? QStringList{GetItemIdDescription(741) + QStringLiteral(" - %1").arg(c.milliseconds) +
                                    sent + "0 to 5119."}
                      : QStringList())
        << c.milliseconds;
  }
}

// EncodeTimerText has two forms. In whole seconds the byte is the number itself. In 200 ms steps
// it is the seconds times 8 plus half the tenths: 2.4 gives 2 * 8 + 2 = 18 and 31.8 gives 31 * 8 +
// 4 = 252. It is not a count of steps, which would make 2.4 a 12.
TEST_F(GeneralTest, TimerTextsEncodeAsSecondsAndTenths) {
  const struct {
    const char* text;
    bool steps;
    // No value means the text is refused. That differs from 0, which an empty text gives.
    std::optional<std::uint8_t> byte;
  } cases[] = {
      {"2.4", true, 18},
      {"2.5", true, {}},
      {"2.5", false, {}},
      {".4", true, 2},
      {".4", false, {}},
      {"7", true, 56},
      {"7", false, 7},
      {"", true, 0},
      {"31.8", true, 252},
      {"32.0", true, {}},
      {"40.0", true, {}},
      {"256", false, {}},
      {"-1", false, {}},
      {"abc", false, {}},
      {"2.", true, 16},
      // The conditioning timers screen's reading: trailing zeros after the
      // tenths are taken, any other digit or character after a number is not.
      {"10.00", false, 10},
      {"10.00", true, 80},
      {"2.0", false, 2},
      {"2.0", true, 16},
      {"10", false, 10},
      {"2.40", true, 18},
      {"2.08", true, {}},
      {"2.08", false, {}},
      {"1.04", true, {}},
      {"1.05", true, {}},
      {"5x", false, {}},
      {"5x", true, {}},
      {"2.4abc", true, {}},
      {"2.4 5", true, {}},
      {".", true, {}},
  };
  for (const auto& c : cases) {
    // 2.5 is refused in both forms, as an odd tenth in one and as a fraction in the other. 32.0 is
    // refused because 32 * 8 = 256 does not fit the byte.
    EXPECT_EQ(CTGeneral::EncodeTimerText(QStringLiteral("timer"), QString::fromUtf8(c.text), c.steps), c.byte)
        << c.text << (c.steps ? " in 200 ms steps" : "");
  }
}

// The second argument chooses what is sent for each timer: 0 its time, 2 and 3 its maximum and
// minimum limit, 4 whether it runs in 200 ms steps.
TEST_F(GeneralTest, TheTimerItemIsCutAfterItsLastNonZeroByteButKeptWhenAllAreZero) {
  // Brings the timers into being; without them the items are empty.
  Timers();
  // All zeros are sent at full length, 96 timers on this controller and 480 on a KX513.
  EXPECT_EQ(Translator().GetandSetPIRtimers(47, 0), ByteArray(96, 0));
  EXPECT_EQ(Translator("Vimbo", "KX513 ISS 12").GetandSetPIRtimers(47, 0), ByteArray(480, 0));
  Timers().SetCndtimersValue(0, QStringLiteral("2.4"));
  // The steps flag decides how the same text is read: 2.4 becomes 18 with it and would be refused
  // without it.
  Timers().GetCndtimers200msSteps()[0] = 1;
  EXPECT_EQ(Translator().GetandSetPIRtimers(47, 0), ByteArray{18});
  // Timer 5 has a time, but its byte is 0, so the item still ends with timer 3. The zeros of
  // timers 1 and 2 stay, as a byte's position tells which timer it belongs to.
  Timers().SetCndtimersValue(5, QStringLiteral("0.0"));
  Timers().SetCndtimersValue(3, QStringLiteral("1"));
  EXPECT_EQ(Translator().GetandSetPIRtimers(47, 0), (ByteArray{18, 0, 0, 1}));
  EXPECT_EQ(Translator().GetandSetPIRtimers(832, 4), Filled({1}, 96, 0));
  EXPECT_EQ(Translator().GetandSetPIRtimers(830, 3), ByteArray(96, 0));
  EXPECT_TRUE(ErrorLines().isEmpty());
  // Timer 0 still has the maximum of 255 that all timers start with, but now runs in 200 ms steps,
  // where 31.8 is the most. It is sent as 0 with a line, and the other 95 keep 255.
  EXPECT_EQ(Translator().GetandSetPIRtimers(831, 2), Filled({0}, 96, 255))
      << "255 s does not fit 200 ms steps";
  EXPECT_EQ(ErrorLines(),
            QStringList{"Special Conditioning Timers Maximum Handset Limit, timer 0 - 255.0 cannot be "
                        "sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2."});
}

// A timer that does not fit its byte is a line naming the timer and its
// time; a text that does not read is one line for the item.
TEST_F(GeneralTest, ATimerThatDoesNotFitItsByteIsAnErrorNamingTheTimer) {
  // Timers 2 and 3 fail on their value and are named one by one. Timers 4 and 5 hold text that is
  // no number and share a single line. Timer 6 shows that the timers after a refused one are still
  // sent.
  Timers().SetCndtimersValue(2, QStringLiteral("40.0"));
  Timers().GetCndtimers200msSteps()[2] = 1;
  Timers().SetCndtimersValue(3, QStringLiteral("2.5"));
  Timers().SetCndtimersValue(4, QStringLiteral("x"));
  Timers().SetCndtimersValue(5, QStringLiteral("y"));
  Timers().SetCndtimersValue(6, QStringLiteral("9"));
  EXPECT_EQ(Translator().GetandSetPIRtimers(47, 0), (ByteArray{0, 0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{"Conditioning Timers, timer 2 - 40.0 cannot be sent to the controller: it must be from "
                   "0.0 to 31.8 in steps of 0.2.",
                   "Conditioning Timers, timer 3 - 2.5 cannot be sent to the controller: it must be from 0 "
                   "to 255 in steps of 1.",
                   "Conditioning Timers - Error converting decimal data"}));
}

// As the conditioning timers screen checks each row: a time lies within its
// handset limits (both ends and an equal pair taken, in the timer's steps),
// and a minimum above its maximum is refused on the minimum; nothing is sent
// from a refused value.
TEST_F(GeneralTest, ATimersTimeLiesWithinItsHandsetLimits) {
  // The limits are texts too and are read in the timer's own steps, so "1.0" to "2.0" with steps
  // is compared with a time in tenths.
  const auto timer = [](int t, const char* minimum, const char* maximum, const char* time, bool steps) {
    Timers().SetCndtimersMinValue(t, QLatin1String(minimum));
    Timers().SetCndtimersMaxValue(t, QLatin1String(maximum));
    Timers().SetCndtimersValue(t, QLatin1String(time));
    Timers().GetCndtimers200msSteps()[std::size_t(t)] = steps ? 1 : 0;
  };
  timer(0, "5", "60", "5", false);
  timer(1, "5", "60", "60", false);
  // Equal limits leave one allowed time, and it is accepted.
  timer(2, "10", "10", "10", false);
  timer(3, "0.2", "31.8", "0.2", true);
  timer(4, "0.2", "31.8", "31.8", true);
  timer(5, "5", "60", "4", false);
  timer(6, "5", "60", "61", false);
  timer(7, "1.0", "2.0", "2.2", true);
  // The limits cross, so there is no range to hold 15 against. The time is sent as it is, without
  // a line, and the fault is reported when the minimum limits are asked for below.
  timer(8, "20", "10", "15", false);
  // Timers 3 and 4 show the two ends in steps of 0.2: 0.2 is sent as 1 and 31.8 as 252. Timers 5
  // to 7 are refused and stay 0 ahead of the 15 of timer 8.
  EXPECT_EQ(Translator().GetandSetPIRtimers(47, 0), (ByteArray{5, 60, 10, 1, 252, 0, 0, 0, 15}));
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{
          "Conditioning Timers, timer 5 - 4 cannot be sent to the controller: it must be from 5 to 60.",
          "Conditioning Timers, timer 6 - 61 cannot be sent to the controller: it must be from 5 to 60.",
          "Conditioning Timers, timer 7 - 2.2 cannot be sent to the controller: it must be from 1.0 to "
          "2.0."}));
  CTTranslate::ClearReportTexts();
  // Timer 7 sends its minimum of 1.0 as 8. The minimum of timer 8 is refused and becomes 0, and as
  // the last byte it is cut off, so eight bytes are left.
  EXPECT_EQ(Translator().GetandSetPIRtimers(830, 3), (ByteArray{5, 5, 10, 1, 1, 5, 5, 8}));
  EXPECT_EQ(
      ErrorLines(),
      QStringList{GetItemIdDescription(830) +
                  ", timer 8 - the minimum limit 20 is above the maximum limit 10, so the minimum cannot "
                  "be sent to the controller."});
}

// The item is two bytes on a 96-timer controller and four on the larger ones, where the low part
// of the number is in the first byte and the high part in the third. Timer 299 is 256 + 43, hence
// 43, 0, 1, 0. With no timer in use the second byte is 1.
TEST_F(GeneralTest, TheTimerRangeLimitIsTheLastTimerInUse) {
  Timers();
  EXPECT_EQ(Translator().GetandSetPIRtimers(601, 1), (ByteArray{0, 1}));
  EXPECT_EQ(Translator("Vimbo", "KX513 ISS 12").GetandSetPIRtimers(601, 1), (ByteArray{0, 1, 0, 0}));
  // A timer with a time of 0 counts as in use, because it has a text at all.
  Timers().SetCndtimersValue(9, QStringLiteral("0"));
  EXPECT_EQ(Translator().GetandSetPIRtimers(601, 1), (ByteArray{9, 0}));
  Timers().SetCndtimersValue(299, QStringLiteral("3"));
  EXPECT_EQ(Translator("Pelko", "47514 ISS 5").GetandSetPIRtimers(601, 1), (ByteArray{43, 0, 1, 0}));
  // A 96-timer controller looks no further than its timers.
  EXPECT_EQ(Translator().GetandSetPIRtimers(601, 1), (ByteArray{9, 0}));
}

// Nothing in this test calls Timers(), so the object is missing. That counts as a facility not
// used: the items are empty and no error is reported.
TEST_F(GeneralTest, WithoutTimersTheTimerItemsAreEmpty) {
  for (int type = 0; type <= 4; ++type)
    EXPECT_TRUE(Translator().GetandSetPIRtimers(47, type).empty()) << type;
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// The table lists mode numbers in order of priority. At one level the lower mode number goes
// first, so fixed time (1) comes before MOVA (16) at level 1. Levels without a mode leave no gap,
// and the rest of the 32 bytes is filled with 15. The level 14 given to the emergency vehicle
// mode, which is off, is passed over without a line.
TEST_F(GeneralTest, ModesArePlacedByLevelThenByNumberOverAFailureFill) {
  // A stream is needed before any mode table is built; without one the item is an error.
  AddStreams(1, 0);
  Site().SetFTPriorityLevel(1);
  Site().SetVAPriorityLevel(2);
  EXPECT_EQ(Translator().GetandSetModePriority(580), Filled({1, 2}, 32, 15));
  Site().SetUTCPriorityLevel(2);
  Site().SetMOVAPriorityLevel(1);
  Site().SetEVPriorityLevel(14);
  EXPECT_EQ(Translator().GetandSetModePriority(580), Filled({1, 16, 2, 6}, 32, 15));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// A mode that is on may not take the level of a mode before it (the order of
// the Modes and Facilities screen) nor a level past the table: an error line
// naming the mode and the level, and the mode left out of the table. Modes
// that are off, and an on mode without a level, are placed as before.
TEST_F(GeneralTest, AModeThatIsOnAtAnotherModesLevelIsAnErrorNotPlaced) {
  using Flag = void (CDSiteData::*)(const std::uint8_t&);
  using Level = void (CDSiteData::*)(std::uint8_t);
  // A null flag calls no setter. Besides fixed time the cases use it for modes that are to stay
  // off while they are given a level.
  struct Setting {
    Flag flag;  // null: fixed time, always on
    Level level;
    std::uint8_t value;
  };
  // Holds the settings of one case, the modes expected at the head of the table before the fill,
  // and the lines in the order they are reported.
  struct Case {
    const char* what;
    std::vector<Setting> settings;
    ByteArray first;
    QStringList lines;
  };
  const QString item = QStringLiteral("Mode Priority - ");
  // Fixed time at level 1 starts off each case, so the other settings compete with a known entry.
  const Setting ft1{nullptr, &CDSiteData::SetFTPriorityLevel, 1};
  // Where two modes that are on share a level, the one later in the screen's order is refused.
  // That order is not the one of the mode numbers: VA is checked before fixed time and takes level
  // 1 from it, leaving mode 2 alone in the table.
  const Case cases[] = {
      {"distinct levels", {ft1, {&CDSiteData::SetVAReqd, &CDSiteData::SetVAPriorityLevel, 2}}, {1, 2}, {}},
      {"VA claims level 1 before fixed time",
       {ft1, {&CDSiteData::SetVAReqd, &CDSiteData::SetVAPriorityLevel, 1}},
       {2},
       {item + "Fixed Time is not the first/only facility set to priority 1."}},
      {"part time claims level 11 before emergency vehicles",
       {ft1,
        {&CDSiteData::SetEVReqd, &CDSiteData::SetEVPriorityLevel, 11},
        {&CDSiteData::SetPTReqd, &CDSiteData::SetPTPriorityLevel, 11}},
       {1, 7},
       {item + "Emergency Vehicle is not the first/only facility set to priority 11."}},
      {"UTC claims level 9 before MOVA",
       {ft1,
        {&CDSiteData::SetUTCReqd, &CDSiteData::SetUTCPriorityLevel, 9},
        {&CDSiteData::SetMOVAMode, &CDSiteData::SetMOVAPriorityLevel, 9}},
       {1, 6},
       {item + "MOVA is not the first/only facility set to priority 9."}},
      {"non-base time CLF claims level 2 before VA",
       {ft1,
        {&CDSiteData::SetNBTCLFReqd, &CDSiteData::SetCLFPriorityLevel, 2},
        {&CDSiteData::SetVAReqd, &CDSiteData::SetVAPriorityLevel, 2}},
       {1, 3},
       {item + "Vehicle Actuated is not the first/only facility set to priority 2."}},
      {"a mode that is off shares freely", {ft1, {nullptr, &CDSiteData::SetEVPriorityLevel, 1}}, {1, 12}, {}},
      {"a level past the table",
       {ft1, {&CDSiteData::SetPTReqd, &CDSiteData::SetPTPriorityLevel, 14}},
       {1},
       {"Mode Priority, Part Time - 14 cannot be sent to the controller: it must be from 1 to 13, or 0 for "
        "none."}},
      // A mode that is on needs a level: the Modes and Facilities screen's words.
      {"no level",
       {ft1, {&CDSiteData::SetPTReqd, &CDSiteData::SetPTPriorityLevel, 0}},
       {1},
       {item + "Priority for Part Time facility not set."}},
      {"the lowest level", {ft1, {&CDSiteData::SetPTReqd, &CDSiteData::SetPTPriorityLevel, 13}}, {1, 7}, {}},
      {"two modes that are off share a level",
       {ft1, {nullptr, &CDSiteData::SetEVPriorityLevel, 2}, {nullptr, &CDSiteData::SetPTPriorityLevel, 2}},
       {1, 7, 12},
       {}},
      {"a mode that is off past the table", {ft1, {nullptr, &CDSiteData::SetPTPriorityLevel, 14}}, {1}, {}},
      {"two modes that are on without a level",
       {ft1,
        {&CDSiteData::SetEVReqd, &CDSiteData::SetEVPriorityLevel, 0},
        {&CDSiteData::SetPTReqd, &CDSiteData::SetPTPriorityLevel, 0}},
       {1},
       {item + "Priority for Part Time facility not set.",
        item + "Priority for Emergency Vehicle facility not set."}},
  };
  // Added once for all cases, since deleting the site data in the loop leaves the streams in
  // place.
  AddStreams(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New site data for each case, or the flags and levels of earlier cases would still count.
    CDSiteData::DeleteInstance();
    Site().SetVAReqd(0);  // on in a new site data, without a level: only the cases' modes are on
    CTTranslate::ClearReportTexts();
    for (const Setting& setting : c.settings) {
      // Calls the setter through its member pointer. The flag and the level are separate fields,
      // and the level is set for modes that stay off as well.
      if (setting.flag) (Site().*setting.flag)(1);
      (Site().*setting.level)(setting.value);
    }
    EXPECT_EQ(Translator().GetandSetModePriority(580), Filled(c.first, 32, 15));
    EXPECT_EQ(ErrorLines(), c.lines);
  }
}

// Two of the three streams are standalone pedestrian ones, yet 14 and 9 appear once each, after
// the modes that have a level.
TEST_F(GeneralTest, StandalonePedestrianStreamsTakeOne14AndOne9) {
  AddStreams(3, 2);
  Site().SetFTPriorityLevel(1);
  EXPECT_EQ(Translator().GetandSetModePriority(580), Filled({1, 14, 9}, 32, 15));
}

TEST_F(GeneralTest, OlderFirmwareGivesEachHurryCallUnitItsOwnEntry) {
  AddStreams(1, 0);
  Site().SetHCReqd(1);
  Site().SetHCPriorityLevel(3);
  Site().SetFTPriorityLevel(4);
  // VA is on in new site data without a level, which would add a line of its own to those checked
  // below.
  Site().SetVAReqd(0);
  CDHurryCall& hurryCall = *CDHurryCall::GetInstance();
  ASSERT_TRUE(hurryCall.SetCallInput(0, QStringLiteral("HC1")));
  // Unit 1 has no call input but gets an entry all the same, as the entries run up to the last
  // unit with one.
  ASSERT_TRUE(hurryCall.SetCallInput(2, QStringLiteral("HC3")));
  // A unit's entry is 5 plus 16 times its number, so units 0 to 2 give 5, 21 and 37. They stand
  // ahead of fixed time because level 3 comes before 4. The other firmware has a single 5 for all
  // units.
  EXPECT_EQ(Translator().GetandSetModePriority(580), Filled({5, 21, 37, 1}, 32, 15));
  EXPECT_EQ(Translator("Pelko", "47514 ISS 1").GetandSetModePriority(580), Filled({5, 1}, 32, 15));

  // The facility stays switched on while its data is gone. That is an error, and the rest of the
  // table is still built.
  CDHurryCall::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetModePriority(580), Filled({1}, 32, 15));
  EXPECT_EQ(ErrorLines(), QStringList{"Mode Priority - Hurry Call Data has not been entered  "});
}

TEST_F(GeneralTest, WithoutStreamsOrSiteDataTheModeTablesAreErrors) {
  // Site data exists from here on, so it is the missing streams that make the three items fail.
  Site();
  EXPECT_TRUE(Translator().GetandSetModePriority(580).empty());
  EXPECT_TRUE(Translator().GetandSetConfiguredModes(581).empty());
  EXPECT_TRUE(Translator().GetandSetModeDisabledPerStream(582).empty());
  EXPECT_EQ(ErrorLines(),
            (QStringList{"Mode Priority - Error Reading data from configuration source file",
                         "Configured Modes - Error Reading data from configuration source file",
                         "Mode Disabled per stream - Error Reading data from configuration source file"}));
}

// The sense is inverted: 0 marks a configured mode and 1 one that is not. The mode number is the
// position in the table.
TEST_F(GeneralTest, ConfiguredModesAreZeroAndTheRestOne) {
  AddStreams(2, 1);
  Site().SetEVReqd(1);
  Site().SetMCReqd(1);
  ByteArray modes(16, 1);
  for (int mode : {1, 2, 3, 4, 9, 11, 12, 14, 15}) modes[mode] = 0;
  EXPECT_EQ(Translator().GetandSetConfiguredModes(581), modes);
  // Mode 16 needs a 17th byte. The 16-byte table stays as it was without an error, and the 32-byte
  // table of the other controller shows the mode.
  Site().SetMOVAMode(1);
  EXPECT_EQ(Translator().GetandSetConfiguredModes(581), modes) << "mode 16 is past a 16-mode table";
  modes.resize(32, 1);
  modes[16] = 0;
  EXPECT_EQ(Translator("Pelko", "47514 ISS 1").GetandSetConfiguredModes(581), modes);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(GeneralTest, UtcModeWithoutAUtcFacilityIsAnError) {
  AddStreams(1, 0);
  Site().SetUTCReqd(1);
  // The table itself is not looked at here, the call is made for the lines it reports.
  Translator().GetandSetConfiguredModes(581);
  // Stops the test if there is no line, as the next check reads the first one.
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(
      ErrorLines()[0].startsWith("UTC Mode has been configured but no UTC Facility has been selected."));
  CTTranslate::ClearReportTexts();
  Site().SetIntegOTUReqd(1);
  Translator().GetandSetConfiguredModes(581);
  EXPECT_TRUE(ErrorLines().isEmpty());
  // The integrated OTU satisfies the check on the first controller but not on this one. The report
  // was empty before the call, so the one line comes from it.
  Translator("Pelko", "47514 ISS 1").GetandSetConfiguredModes(581);
  EXPECT_EQ(ErrorLines().size(), 1);
}

// A byte for each mode has a bit for each stream in which the mode is disabled. Stream 0 is the
// pedestrian one with bit value 1, stream 1 the ordinary one with 2. So modes 9 and 14 are
// disabled on the ordinary stream and the others listed on the pedestrian stream.
TEST_F(GeneralTest, ModesDisabledPerStreamSetTheStreamBit) {
  AddStreams(2, 1);
  ByteArray modes(16, 0);
  for (int mode : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) modes[mode] = 1;
  modes[9] = modes[14] = 2;
  EXPECT_EQ(Translator().GetandSetModeDisabledPerStream(582), modes);
  modes.resize(32, 0);
  modes[16] = modes[17] = 1;
  EXPECT_EQ(Translator("Pelko", "47514 ISS 1").GetandSetModeDisabledPerStream(582), modes);
  // An older issue of the same firmware has no such item.
  EXPECT_TRUE(Translator("Murv", "KX512 ISS 5").GetandSetModeDisabledPerStream(582).empty());
}

TEST_F(GeneralTest, FlashTimesAreIn20MillisecondSteps) {
  // 450 ms is no whole number of steps: 450 / 20 is 22.5 and is sent as 22.
  Site().SetFlashOnTime(450);
  EXPECT_EQ(Translator().GetandSetFlashTimes(741, 0), ByteArray{22});
  // This time is not set by the test; 20 steps are 400 ms.
  EXPECT_EQ(Translator().GetandSetFlashTimes(742, 1), ByteArray{20});
  doc_.CloseSource();
  // With the source closed the item is a single zero byte, not an empty item as for the EM number.
  EXPECT_EQ(Translator().GetandSetFlashTimes(741, 0), ByteArray{0});
}

TEST_F(GeneralTest, ConfiguredFacilitiesStartFromTheDefaultsAndSetTheirBits) {
  // The defaults text gives the item number, the count of values and then the values, so bytes 0
  // and 1 start as 0 and 128.
  WriteDefaults("*\n712\n2\n0\n128\n*\n");
  Site().SetBPReqd(1);
  Site().SetRLMReqd(1);
  Site().SetLinkedFTReqd(1);
  Site().SetMOVAMode(1);
  ByteArray bytes(60, 0);
  // The facility's bit is added to the default 128 and does not replace it.
  bytes[1] = 128 | 1;
  bytes[2] = bytes[17] = 1;
  bytes[9] = 1;
  bytes[31] = 1;  // the detector sets are shared by default
  EXPECT_EQ(Translator().GetandSetFacilities(712), bytes);
  EXPECT_TRUE(WarningLines().isEmpty());

  Site().SetRippleChangeReqd(1);
  // The facility is switched on but needs issue 5 of this firmware. Below that its byte stays 0
  // and a warning, not an error, says why.
  EXPECT_EQ(Translator("Murv", "KX512 ISS 4").GetandSetFacilities(712)[24], 0);
  EXPECT_EQ(WarningLines(),
            (QStringList{"Configured Facilities The Ripple Facility is requested.",
                         "This facility however, is not supported on the Selected Firmware/Issue. "
                         "Data not translated."}));
  EXPECT_EQ(Translator("Murv", "KX512 ISS 5").GetandSetFacilities(712)[24], 1);
  EXPECT_EQ(Translator("Kelmo ELV", "KX512 ISS 5").GetandSetFacilities(712)[26], 2);
}

// As the Phase Type and Conditions screen checks them: with fail to
// hardware flashing the real phases' fail-flash drive outputs number at
// most 32, and on an extra-low-voltage controller at least 1. Otherwise the
// screen's line follows the item's title and the facility bit is not set.
TEST_F(GeneralTest, HardwareFailFlashNeedsItsDriveOutputs) {
  WriteDefaults("*\n712\n2\n0\n128\n*\n");
  for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  const QString none = GetItemIdDescription(712) + QStringLiteral(" - ") + LoadText(42030);
  // The text takes the number of outputs found, and both cases that use it come to 20 + 13 = 33.
  const QString tooMany =
      GetItemIdDescription(712) + QStringLiteral(" - ") + FormatText(LoadText(41964), {33});
  const struct {
    const char* model;
    bool failToFlash;
    int redA, flashA, amberB, flashB;  // flash: 0 none, 1 red, 2 amber
    bool bit;
    QString line;
  } cases[] = {
      {"Vimbo ELV", true, 1, 1, 1, 0, true, {}},
      {"Vimbo ELV", true, 20, 1, 12, 2, true, {}},
      {"Vimbo ELV", true, 255, 1, 1, 0, true, {}},  // a count never set counts as 1
      {"Vimbo ELV", true, 3, 0, 3, 0, false, none},
      {"Vimbo ELV", true, 3, 2, 3, 1, false, none},  // red and amber counts of the other colour
      {"Vimbo ELV", true, 20, 1, 13, 2, false, tooMany},
      {"Pelko ELV", true, 3, 0, 3, 0, false, none},
      {"Vimbo ELV", false, 3, 0, 3, 0, false, {}},
      {"Vimbo", true, 3, 0, 3, 0, false, {}},
      {"Vimbo", true, 20, 1, 13, 2, false, tooMany},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.redA) + " " + std::to_string(c.amberB));
    Site().SetFailToFlashReqd(c.failToFlash ? 1 : 0);
    CDPhase& a = *CDPhases::GetPhase(0);
    CDPhase& b = *CDPhases::GetPhase(1);
    a.SetRedDriveLines(std::uint8_t(c.redA));
    a.SetAmberDriveLines(0);
    a.SetFailFlash(std::uint8_t(c.flashA));
    b.SetRedDriveLines(0);
    b.SetAmberDriveLines(std::uint8_t(c.amberB));
    b.SetFailFlash(std::uint8_t(c.flashB));
    // The dummy phase drives nothing.
    CDPhases::GetPhase(3)->SetRedDriveLines(40);
    CDPhases::GetPhase(3)->SetFailFlash(1);
    CTTranslate::ClearReportTexts();
    // The facility is the bit of value 2 in byte 20; the other bits of the byte are masked out.
    EXPECT_EQ(Translator(c.model, "KX513 ISS 1").GetandSetFacilities(712)[20] & 2, c.bit ? 2 : 0);
    EXPECT_EQ(ErrorLines(), c.line.isEmpty() ? QStringList() : QStringList{c.line});
  }
}

TEST_F(GeneralTest, ManualPanelItemsNeedManualControlAndItsScreens) {
  Site().SetMCReqd(1);
  // Manual control is on but Manual() has not been called yet, so the item is empty and the
  // warning appears.
  EXPECT_TRUE(Translator().GetandSetManPanelButton(574).empty());
  EXPECT_EQ(WarningLines(), QStringList{QStringLiteral("Manual Panel Button ") + kNotVisited});
  Manual().m_switchVADisable = 1;
  Site().SetFTToCurMaxReqd(1);
  // Three default values, which fill the first three bytes; the manual panel settings are written
  // from byte 3 on.
  WriteDefaults("*\n574\n3\n7\n8\n9\n*\n");
  EXPECT_EQ(Translator().GetandSetManPanelButton(574), (ByteArray{7, 8, 9, 2, 0xFF, 0, 0, 0, 0, 0}));
  // The same settings give byte 3 a different value on this model, 1 in place of 2, so the model
  // must be chosen before the item is built.
  EXPECT_EQ(Translator("Pelko").GetandSetManPanelButton(574)[3], 1);
  Manual().m_switchFTDisable = 1;
  EXPECT_EQ(Translator("Pelko").GetandSetManPanelButton(574)[3], 0xFF);

  // The manual data still exists, but with the facility off the items are empty.
  Site().SetMCReqd(0);
  EXPECT_TRUE(Translator().GetandSetManPanelButton(574).empty());
  EXPECT_TRUE(Translator().GetandSetManPanelStageButtons(575).empty());
}

TEST_F(GeneralTest, ManualSwitchesAndLedsTakeTheirPlaces) {
  // Manual control of the standalone kind is enough for these items; the test does not switch on
  // the other one.
  Site().SetStandaloneManualReqd(1);
  Manual();
  EXPECT_EQ(Translator().GetandSetAuxButtons(576, 0), (ByteArray{0x20, 0, 0x0C}));
  // Making SW1 and SW3 momentary removes 0x20 from byte 0 and 0x04 from byte 2. The 0x08 of SW2
  // remains.
  Manual().m_momentarySws = {1, 0, 1};
  EXPECT_EQ(Translator().GetandSetAuxButtons(576, 0), (ByteArray{0, 0, 0x08}));
  Manual().m_condAuxLeds = {0, 1, 0, 1, 1};
  EXPECT_EQ(Translator().GetandSetAuxButtons(577, 1), (ByteArray{0x80, 0x80, 0x08}));
  // A switch used for Dim Override or Remote Reconnect is not momentary.
  Manual().m_momentarySws = {0, 0, 0};
  Manual().m_dimOverrideSws = {1, 0, 1};
  Manual().m_remoteReconnectSws = {0, 1, 0};
  // The first byte has a bit for each switch used for Dim Override: SW1 gives 1 and SW3 gives 4,
  // together 5.
  EXPECT_EQ(Translator().GetandSetManPanelAllocations(346), (ByteArray{5, 0, 0, 19}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  // What the Manual Panel screen refuses is an error line in its words, and
  // no switch is sent.
  Manual().m_momentarySws = {0, 1, 0};
  // Now SW2 is both momentary and used for Remote Reconnect, and SW1 has two uses. Both are
  // reported, and the whole item is zero, including SW3, whose own use is in order.
  Manual().m_remoteReconnectSws = {1, 1, 0};
  EXPECT_EQ(Translator().GetandSetManPanelAllocations(346), (ByteArray{0, 0, 0, 0}));
  const QString item = GetItemIdDescription(346) + QStringLiteral(" - ");
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{item + "General button SW2 must not be momentary when being used for Remote Reconnect.",
                   item + "General button SW1 cannot be used for Dim Override and Remote Reconnect."}));
  CTTranslate::ClearReportTexts();
  Manual().m_momentarySws = {0, 0, 0};
  Manual().m_remoteReconnectSws = {0, 1, 0};
  Manual().m_enable = 2;
  EXPECT_EQ(Translator().GetandSetManSelectEnable(174), ByteArray{1});
}

// "Enable:" holds one of three choices; a value past them (only from a
// hand-edited file) is an error line and an empty item, never "always".
TEST_F(GeneralTest, ManualSelectEnableIsOneOnlyAfterTheMndCommandAndRefusesOtherValues) {
  struct Case {
    std::uint8_t enable;
    ByteArray built;
  };
  // {0} is an item of one zero byte, while {} is an empty item and marks the cases that expect an
  // error line. Choices 0 and 1 are sent alike.
  const Case cases[] = {{0, {0}}, {1, {0}}, {2, {1}}, {3, {}}, {255, {}}};
  Site().SetMCReqd(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.enable));
    CTTranslate::ClearReportTexts();
    Manual().m_enable = c.enable;
    EXPECT_EQ(Translator().GetandSetManSelectEnable(174), c.built);
    const QStringList expected =
        c.built.empty() ? QStringList{GetItemIdDescription(174) +
                                      QStringLiteral(" - %1 cannot be sent to the controller: it must be "
                                                     "from 0 to 2.")
                                          .arg(c.enable)}
                        : QStringList{};
    EXPECT_EQ(ErrorLines(), expected);
  }
}

// The row stands for the button. Row 2 has calls, so bit 2 is set and the byte is 0x04.
TEST_F(GeneralTest, ManualButtonsGiveTheStagesTheyCall) {
  Site().SetMCReqd(1);
  ByteArray& calls = *Manual().GetButtonCalls(2);
  calls[0] = 3;
  calls[1] = 33;
  EXPECT_EQ(Translator().GetandSetManPanelStageButtons(575), ByteArray{0x04});
  // The junction has no stages yet, so the words stay 0 whatever the calls hold.
  EXPECT_EQ(Translator().GetandSetManPanelButtonStages(583), UIntArray(8, 0)) << "no stages";
}

// A called stage past the word's 32 bits (only from a hand-edited file) is an
// error line and no bit, never the bit of its low five bits (33 is not stage 1).
TEST_F(GeneralTest, AManualButtonStagePastTheWordIsAnErrorNotItsLowBits) {
  Site().SetMCReqd(1);
  // Some stages must exist or the item is all zero. Two are enough, because a called stage is held
  // against the 32 bits of the word and not against the number of stages: 31 is accepted below.
  for (int s = 0; s < 2; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  ByteArray& calls = *Manual().GetButtonCalls(2);
  calls[0] = 31;
  calls[1] = 33;
  UIntArray expected(8, 0);
  // The bit of stage 31, in the word of button 2.
  expected[2] = 0x80000000u;
  EXPECT_EQ(Translator().GetandSetManPanelButtonStages(583), expected);
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(583) +
                        ", row 2 - 33 cannot be sent to the controller: it must be from 0 to 31."});
}

TEST_F(GeneralTest, FaultLogFlagsPackIntoBitsAndActFlagsWarn) {
  CDFaultFlags& flags = *CDFaultFlags::GetInstance();
  // The flags object exists but no flag is set, and the item is empty rather than eight zeros.
  EXPECT_TRUE(Translator().GetandSetFaultLogFlags(743, 0).empty());
  ASSERT_TRUE(flags.SetFlagToActivate(17, 1));
  ASSERT_TRUE(flags.SetFlagToSet(63, 1));
  // Flag n is bit n % 8 of byte n / 8: flag 17 is bit 1 of byte 2, or 0x02, and flag 63 is bit 7
  // of byte 7, or 0x80.
  EXPECT_EQ(Translator().GetandSetFaultLogFlags(743, 0), (ByteArray{0, 0, 0x02, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Translator().GetandSetFaultLogFlags(744, 1), (ByteArray{0, 0, 0, 0, 0, 0, 0, 0x80}));
  // Two items have been built, and the one warning is about the Act flag.
  ASSERT_EQ(WarningLines().size(), 1);
  EXPECT_TRUE(
      WarningLines()[0].startsWith("Conditioning Fault Log Flags - At least one Act Flag has been set."));
}

TEST_F(GeneralTest, AudibleMasksNeedTheirModelsAndTheMatrix) {
  Site().SetAudChannel1(1);
  Site().SetAudChannel2(1);
  EXPECT_TRUE(Translator("Murv").GetandSetAudGreenRed(854, 1).empty());
  // This model has the item, but the matrix does not exist yet, so both masks are 0 and an error
  // is reported.
  EXPECT_EQ(Translator("Rask").GetandSetAudGreenRed(854, 1), (UIntArray{0, 0}));
  EXPECT_EQ(ErrorLines(),
            QStringList{"Audio Green Mask - Error Reading data from configuration source file"});
  CDOppConPhases& matrix = *CDOppConPhases::GetInstance();
  // Four by four cells, all starting at 0. The first index gives the phase of the green mask and
  // the second that of the red mask.
  matrix.SetSize(4, 0);
  matrix.SetAt(1, 0, 2);
  matrix.SetAt(1, 2, 1);
  matrix.SetAt(3, 2, 3);
  // The first word is filled by the cell with 2, at 1, 0: bit 1 in the green mask and bit 0 in the
  // red one. The second word is filled by the cell with 3, at 3, 2: 8 and 4. The cell with 1 adds
  // nothing to either.
  EXPECT_EQ(Translator("Kelmo").GetandSetAudGreenRed(854, 1), (UIntArray{2, 8}));
  EXPECT_EQ(Translator("Kelmo ELV").GetandSetAudGreenRed(855, 2), (UIntArray{1, 4}));
}

// Once the appearance is switched on, all 32 bits are set, also for phases that do not exist. On a
// model without the feature the item is empty and the setting has no effect.
TEST_F(GeneralTest, ImprovedGreenArrowNeedsAPelko) {
  Site().SetAutoGAAppearance(1);
  EXPECT_TRUE(Translator("Murv").GetandSetImprovedGAAppearance(905).empty());
  EXPECT_EQ(Translator("Pelko ELV").GetandSetImprovedGAAppearance(906), UIntArray{0xFFFFFFFFu});
}

TEST_F(GeneralTest, PhaseAppearanceUnderManualControlGivesPhaseBits) {
  Site().SetMCReqd(1);
  for (int p = 0; p < 3; ++p) CDPhases::AppendRealPhase();
  Manual().m_phaseAppearance[0] = CDManualMode::kNeverShown;
  Manual().m_phaseAppearance[1] = CDManualMode::kShownOnDemand;
  // Phase C is left as it was and counts as always shown, giving 0x4. The second item holds the
  // phases shown always or on demand, so phase B adds 0x2 there.
  EXPECT_EQ(Translator().GetandSetManPhaseAppear(738, 0), UIntArray{0x4});
  EXPECT_EQ(Translator().GetandSetManPhaseAppear(739, 1), UIntArray{0x6});
}

// The screen stores never (0), on demand (1) or always (2); any other value
// (255 from "-1") is an error line naming the phase and no bit, never shown.
TEST_F(GeneralTest, APhaseAppearanceTheScreenNeverStoresIsAnErrorNotShown) {
  struct Case {
    std::uint8_t appearance;
    std::uint32_t always;
    std::uint32_t shown;
  };
  // A and C are always shown and give 0x5 throughout. Phase B adds 0x2 to both words when always
  // shown, and to the second one alone when shown on demand.
  const Case cases[] = {{0, 0x5, 0x5}, {1, 0x5, 0x7}, {2, 0x7, 0x7}, {3, 0x5, 0x5}, {255, 0x5, 0x5}};
  Site().SetMCReqd(1);
  for (int p = 0; p < 3; ++p) CDPhases::AppendRealPhase();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.appearance));
    CTTranslate::ClearReportTexts();
    // Set on phase B, so that a value read for a neighbouring phase would show up in the words.
    Manual().m_phaseAppearance[1] = c.appearance;
    EXPECT_EQ(Translator().GetandSetManPhaseAppear(738, 0), UIntArray{c.always});
    EXPECT_EQ(Translator().GetandSetManPhaseAppear(739, 1), UIntArray{c.shown});
    QStringList expected;
    // Both items check the value on their own, so each reports it, in the order they are built
    // above.
    if (c.appearance > CDManualMode::kAlwaysShown)
      for (unsigned item : {738u, 739u})
        expected << GetItemIdDescription(item) +
                        QStringLiteral(
                            ", phase B - %1 cannot be sent to the controller: it must be from 0 to 2.")
                            .arg(c.appearance);
    EXPECT_EQ(ErrorLines(), expected);
  }
}

TEST_F(GeneralTest, StartupAfterManualFollowsSignalsOn) {
  Site();
  // The manual data does not exist yet: an empty item and one warning.
  EXPECT_TRUE(Translator().GetandSetStartupAfterManual(740).empty());
  EXPECT_EQ(WarningLines().size(), 1);
  Manual().m_signalsOn = 0;
  EXPECT_EQ(Translator().GetandSetStartupAfterManual(740), ByteArray{0});
  // On is sent as 0xFF, not as 1.
  Manual().m_signalsOn = 1;
  EXPECT_EQ(Translator().GetandSetStartupAfterManual(740), ByteArray{0xFF});
}

// The lowest firmware issue that has the item is checked beside the one below it, where the
// facility is reported in two error lines and nothing is sent.
TEST_F(GeneralTest, APelicanManualPanelNeedsKX512Issue6) {
  Site().SetStandaloneManualReqd(1);
  EXPECT_EQ(Translator("Murv", "KX512 ISS 6").GetandSetManPanelType(573), ByteArray{1});
  EXPECT_TRUE(Translator("Murv", "KX512 ISS 5").GetandSetManPanelType(573).empty());
  EXPECT_EQ(ErrorLines(),
            (QStringList{"Pelican Manual has been configured",
                         "This facility however, is not supported on the Selected Firmware/Issue. "
                         "Data not translated."}));
}

}  // namespace
