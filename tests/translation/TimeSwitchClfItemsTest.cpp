/*
 * Checks how CTSWandCLF and the event lookup in CTInputOutput translate the timetable, time switch
 * events, holiday dates and cableless linking plans into numbered items. A test sets facility
 * flags and firmware, writes straight into the data objects, asks the translator for an item, and
 * compares both the array and the report lines. An item whose flag is off is empty without a word;
 * a flag without its data object gives a warning; a value that cannot be sent gives an error line
 * and a neutral value in its place. The walk fixture at the end runs a full translation and
 * compares the stored payloads.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "conditioning/Compile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "translation/InputOutput.h"
#include "translation/SWandCLF.h"

namespace {

const ByteArray kNoBytes;
// This letter fills all six bytes of a timetable entry that has no time.
constexpr std::uint8_t X = 'X';

class TimeSwitchClfItemsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX513 ISS 1");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }
  void TearDown() override {
    CTSWandCLF::DeleteInstance();
    TranslationTest::TearDown();
  }

  // A fresh translator, as a new run makes one.
  static CTSWandCLF& Translator() {
    // Some tests keep one translator while they change the controller or the flags, and expect the
    // next call to follow the change; the settings are read at the call and not when the instance
    // is made.
    CTSWandCLF::DeleteInstance();
    return *CTSWandCLF::GetInstance();
  }
  static void SetController(const char* model, const char* firmware) {
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    ASSERT_TRUE(general.SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(general.SetConType(QString::fromLatin1(firmware)));
  }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDMtc& Mtc() { return *CDMtc::GetInstance(); }
  static CDClfPlans& Plans() { return *CDClfPlans::GetInstance(); }
  static CDClfInfluenceSets& Sets() { return *CDClfInfluenceSets::GetInstance(); }
  static CDTimeSwitchParams& Events() { return *CDTimeSwitchParams::GetInstance(); }
  // Base-time linking with both of its objects.
  static void RequireClf() {
    // The bare calls create the objects. Linking items need the flag and both objects; with only
    // one of them the translator warns and gives nothing.
    Site().SetCLFReqd(1);
    Plans();
    Sets();
  }
  static void SetCycleTimes(int plans, std::uint8_t cycle = 60) {
    // Plans are filled from 0 upwards, and from KX512 issue 12 the last plan with a cycle time
    // decides how many plans are sent.
    for (int k = 0; k < plans; ++k) Plans().m_cycleTime[std::size_t(k)] = cycle;
  }
  // Looks the name up in the conditioning operand table and returns the mask first, then the byte
  // index. An unknown name is recorded as a failure and the test goes on with whatever the lookup
  // left.
  static CTInputOutput::TSEventValues Operand(const char* name) {
    int byteIndex = 0, mask = 0;
    EXPECT_NE(CCCompile::LookupOperand(QString::fromLatin1(name), &byteIndex, &mask), 0) << name;
    return {std::uint16_t(mask), std::uint16_t(byteIndex)};
  }
  // An unnamed line on the port, of the direction.
  static CDInOut& Line(int port, char type) {
    // The lines are sized once, on the first call of a test. The search takes the first unnamed
    // line on the port, so a line must be named before another is asked for on the same port, or
    // the same one comes back.
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(0);
    }
    for (int i = 0; i < io.GetNumIOLines(); ++i) {
      CDInOut& line = *io.GetIOLine(i);
      if (line.GetPort() == port && line.GetName().isEmpty()) {
        line.SetType(type);
        return line;
      }
    }
    // A failure still returns a line, because the function must give a valid reference.
    ADD_FAILURE() << "no free line on port " << port;
    return *io.GetIOLine(0);
  }
  static QString Title(unsigned item) { return GetItemIdDescription(item); }
  static QString ItemWarning(unsigned item, int id) { return Title(item) + u' ' + LoadText(id); }
};

// ---------------------------------------------------------------- master time clock

TEST_F(TimeSwitchClfItemsTest, DayTypesTakeTheControllersDayOrder) {
  Site().SetMTCReqd(1);
  // Stored masks start with Monday in bit 0; the controller's start with Saturday, so Monday is
  // bit 2. The conversion turns the seven bits left by two: Monday to Friday, 0x1F, becomes 0x7C,
  // and Saturday, 0x20, comes round to 0x01.
  const struct {
    std::uint8_t stored, controller;
  } cases[] = {
      {0x01, 0x04},  // Monday
      {0x10, 0x40},  // Friday
      {0x20, 0x01},  // Saturday
      {0x40, 0x02},  // Sunday
      {0x7F, 0x7F}, {0x1F, 0x7C},
  };
  for (std::size_t d = 0; d < std::size(cases); ++d) Mtc().m_dayTypes[d] = cases[d].stored;
  const ByteArray bytes = Translator().GetandSetDayTypes(402);
  ASSERT_EQ(bytes.size(), 16u);
  for (std::size_t d = 0; d < std::size(cases); ++d) EXPECT_EQ(bytes[d], cases[d].controller) << d;
  EXPECT_TRUE(ErrorLines().isEmpty());

  // A mask past the seven weekdays (only from a hand-edited file) is an
  // error line and no days, never the days of its low bits.
  Mtc().m_dayTypes[9] = 0x81;
  EXPECT_EQ(Translator().GetandSetDayTypes(402)[9], 0);
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(402) +
                        ", row 9 - 129 cannot be sent to the controller: it must be from 0 to 127."});
}

TEST_F(TimeSwitchClfItemsTest, TimetableEntriesAreSixBytesAndAnEntryWithoutTimeIsX) {
  Site().SetMTCReqd(1);
  // The six bytes are day type, hour, minute, second, function and plan. A blank time turns the
  // whole entry into X although the other values are given. A time that cannot be read in full
  // keeps what was read, fills the rest with 0 and is reported.
  const struct {
    const char* time;
    ByteArray bytes;
    bool error;
  } cases[] = {
      {"07:30:15", {3, 7, 30, 15, 1, 2}, false}, {"", {X, X, X, X, X, X}, false},
      {"7:30", {3, 7, 30, 0, 1, 2}, true},  // what the text does not give is 0
      {"x", {3, 0, 0, 0, 1, 2}, true},           {"23:59:59", {3, 23, 59, 59, 1, 2}, false},
  };
  for (const auto& c : cases) {
    const std::uint8_t dayType = 3, function = 1, plan = 2;
    ASSERT_TRUE(
        Mtc().SetTimeTableEntry(5, &dayType, QString::fromLatin1(c.time), QString(), &function, &plan));
    CTTranslate::ClearReportTexts();
    const ByteArray bytes = Translator().GetandSetTimeTable(111);
    ASSERT_EQ(bytes.size(), 384u);
    // The item holds 64 entries of six bytes, so entry 5 starts at byte 30.
    EXPECT_EQ(ByteArray(bytes.begin() + 30, bytes.begin() + 36), c.bytes) << c.time;
    EXPECT_EQ(ByteArray(bytes.begin(), bytes.begin() + 6), ByteArray(6, X)) << "entry 0 has no time";
    const QStringList errors =
        c.error ? QStringList{Title(111) + QStringLiteral(" - ") + LoadText(41540)} : QStringList();
    EXPECT_EQ(ErrorLines(), errors) << c.time;
  }
}

// Without the master time clock the timetable screen is not offered: the
// warning says so instead of asking for a visit.
TEST_F(TimeSwitchClfItemsTest, AnEmptyTimetableIsWarnedWhileTheClockOrLinkingNeedsIt) {
  const QString notOffered =
      Title(111) + QStringLiteral(
                       " facility configured, but the MTC - Timetable screen is not offered for this "
                       "configuration, so the item is left empty");
  // Linking needs the timetable as much as the clock does, but with the clock off the last two
  // rows expect an empty item and the special warning even though the object exists. The general
  // warning belongs to the third row, where the clock is on and the object is absent.
  const struct {
    bool mtc, clf, nbt, object;
    bool built;
    QString warning;
  } cases[] = {
      {false, false, false, true, false, {}},
      {true, false, false, true, true, {}},
      {true, false, false, false, false, ItemWarning(111, 41544)},
      {false, true, false, true, false, notOffered},
      {false, false, true, true, false, notOffered},
  };
  for (const auto& c : cases) {
    // The object is deleted for each case and made again only where the row asks for it, so that
    // the previous row's object does not count.
    CDMtc::DeleteInstance();
    if (c.object) Mtc();
    Site().SetMTCReqd(c.mtc);
    Site().SetCLFReqd(c.clf);
    Site().SetNBTCLFReqd(c.nbt);
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(Translator().GetandSetTimeTable(111).empty(), !c.built) << c.mtc << c.clf << c.nbt << c.object;
    EXPECT_EQ(WarningLines(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning})
        << c.mtc << c.clf << c.nbt << c.object;
  }
}

TEST_F(TimeSwitchClfItemsTest, ClockItemsNeedTheFlagAndWarnWithoutTheirData) {
  Mtc();
  Events();
  // First the data exists and the flags are off, which must stay silent. Then the flag is on and
  // the objects are deleted, which must give a warning for each item asked for.
  CTSWandCLF& translator = Translator();
  EXPECT_EQ(translator.GetandSetDayTypes(402), kNoBytes);
  EXPECT_EQ(translator.GetandSetTSEventTypes(708), kNoBytes);
  EXPECT_TRUE(translator.GetandSetTSEvents(709).empty());
  EXPECT_TRUE(WarningLines().isEmpty());
  Site().SetMTCReqd(1);
  CDMtc::DeleteInstance();
  CDTimeSwitchParams::DeleteInstance();
  EXPECT_EQ(translator.GetandSetDayTypes(402), kNoBytes);
  EXPECT_TRUE(translator.GetandSetTSEventSwitches(707).empty());
  EXPECT_EQ(WarningLines(), (QStringList{ItemWarning(402, 41544), ItemWarning(707, 41544)}));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// ---------------------------------------------------------------- time switch events

TEST_F(TimeSwitchClfItemsTest, EventSwitchesAndTypes) {
  Site().SetMTCReqd(1);
  // The arguments are switch, event and value, and a word belongs to an event with one bit per
  // switch. Switches 3 and 5 of event 0 give 0x08 + 0x20 = 0x28; the value 2 sets its bit just as
  // 1 does.
  Events().SetAt(3, 0, 1);
  Events().SetAt(5, 0, 2);
  Events().SetAt(31, 31, 1);
  ASSERT_EQ(Events().SetEventType(1, CDTimeSwitchParams::kPartTime), 0);
  Events().m_eventTypes.resize(30);  // short, as a hand-edited file may leave it
  CTSWandCLF& translator = Translator();
  const UIntArray switches = translator.GetandSetTSEventSwitches(707);
  ASSERT_EQ(switches.size(), 32u);
  EXPECT_EQ(switches[0], 0x28u);
  EXPECT_EQ(switches[1], 0u);
  EXPECT_EQ(switches[31], 0x80000000u);
  // The two event types cut off by the resize are filled with kNoAction, so the item keeps its 32
  // bytes.
  ByteArray types(32, CDTimeSwitchParams::kNoAction);
  types[1] = CDTimeSwitchParams::kPartTime;
  EXPECT_EQ(translator.GetandSetTSEventTypes(708), types);
}

TEST_F(TimeSwitchClfItemsTest, EventFacilitiesByType) {
  SetController("Kelmo", "KX513 ISS 1");
  using T = CDTimeSwitchParams::EventType;
  using V = CTInputOutput::TSEventValues;
  // For the delete events the two words form one mask of 32 bits instead of a mask and an address.
  // Phase Q lies two bytes after phase A, so its bit goes into the low byte of the second word,
  // and phase Y, one byte further, into the high byte. Stage 9 lies one byte after stage 0 and is
  // moved up by 8 in the first word.
  const V phaseA = Operand("MDELPA");
  const V phaseQ = Operand("MDELPQ");
  const V stage9 = Operand("MDELS9");
  const struct {
    int type;
    const char* name;
    V values;
    int error;  // 0, 40511 (no name) or 41550 (the name)
  } cases[] = {
      {T::kAlternateMax, "MAXSETA", Operand("MAXSETA"), 0},
      {T::kAlternateMax, "maxsetb", Operand("MAXSETB"), 0},  // read upper-cased
      {T::kAlternateMax, "", {}, 40511},
      {T::kAlternateMax, "MTCF1", {}, 41550},
      {T::kAlternateMax, "MAXSETZZ", {}, 41550},  // passes the test, not in the table
      {T::kConditioning, "MTCF3", Operand("MTCF3"), 0},
      {T::kDeleteStage, "MDELS0", {Operand("MDELS0").mask, 0}, 0},
      {T::kDeleteStage, "MDELS9", {std::uint16_t(stage9.mask << 8), 0}, 0},
      {T::kDeletePhase, "MDELPA", {phaseA.mask, 0}, 0},
      {T::kDeletePhase, "MDELPQ", {0, phaseQ.mask}, 0},  // two bytes after MDELPA
      {T::kDeletePhase, "MDELPY", {0, std::uint16_t(Operand("MDELPY").mask << 8)}, 0},
      {T::kPartTime, "SBYENB", Operand("SBYENB"), 0},
      {T::kPartTime, "1PTSTRM2", Operand("1PTSTRM2"), 0},
      {T::kSwitchedSignOff, "SESYN2", Operand("SESYN2"), 0},
      {T::kSwitchedSignOn, "SESYN3", Operand("SESYN3"), 0},
      {T::kAlternateDfm, "ALTDFMA", Operand("ALTDFMA"), 0},
      {T::kAudibles, "audmsk", {255, 0}, 0},
      {T::kAudibles, "AUD", {}, 41550},
      {T::kNoAction, "", {}, 0},
      {T::kUnavailable13, "MAXSETA", {}, 41550},
  };
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    const QString name = QString::fromLatin1(c.name);
    const V values = CTInputOutput::GetTSEventFacility(709, c.type, name);
    EXPECT_EQ(values.mask, c.values.mask) << c.type << ' ' << c.name;
    EXPECT_EQ(values.address, c.values.address) << c.type << ' ' << c.name;
    // The names of the event types lie in the string table from 40494 on, in the order of the type
    // numbers, and close each error line.
    const QString typeName = LoadText(40494 + c.type);
    // A row expects at most one error, and where one is expected both words are 0.
    QStringList errors;
    if (c.error == 40511) errors << LoadText(40511) + typeName;
    if (c.error == 41550) errors << StringTable::Instance().Format(41550, {name}) + typeName;
    EXPECT_EQ(ErrorLines(), errors) << c.type << ' ' << c.name;
    EXPECT_TRUE(WarningLines().isEmpty()) << "Audibles are for a Kelmo";
  }
}

TEST_F(TimeSwitchClfItemsTest, EventLinesTakeTheirDirection) {
  using T = CDTimeSwitchParams::EventType;
  CDInOut& input = Line(1, 'I');
  CDInOut& output = Line(3, 'O');
  ASSERT_TRUE(input.SetName(QStringLiteral("DETA")));
  ASSERT_TRUE(output.SetName(QStringLiteral("LAMP")));
  const auto event = [](int type, const char* name) {
    return CTInputOutput::GetTSEventFacility(709, type, QString::fromLatin1(name));
  };
  // An input event takes its address from the line's port, while an output event's address depends
  // on the firmware: 712 here and 145 on the KX512 below.
  EXPECT_EQ(event(T::kInputActive, "DETA").mask, input.GetBitMask());
  EXPECT_EQ(event(T::kInputInactive, "DETA").address, input.GetPort());
  EXPECT_EQ(event(T::kOutputActive, "LAMP").mask, output.GetBitMask());
  EXPECT_EQ(event(T::kOutputInactive, "LAMP").address, 712);
  EXPECT_TRUE(ErrorLines().isEmpty());

  // A line of the wrong direction is treated like a name that does not exist: both words are 0 and
  // the error names the line and the event type.
  const CTInputOutput::TSEventValues wrong = event(T::kOutputActive, "DETA");
  EXPECT_EQ(wrong.mask, 0);
  EXPECT_EQ(wrong.address, 0);
  event(T::kInputActive, "NOLINE");
  EXPECT_EQ(ErrorLines(), (QStringList{StringTable::Instance().Format(41550, {QStringLiteral("DETA")}) +
                                           QStringLiteral("Output Active"),
                                       StringTable::Instance().Format(41550, {QStringLiteral("NOLINE")}) +
                                           QStringLiteral("Input Active")}));

  SetController("Vimbo", "KX512 ISS 25");
  EXPECT_EQ(event(T::kOutputActive, "LAMP").address, 145);
}

TEST_F(TimeSwitchClfItemsTest, AudiblesAreWarnedOffTarvoAndKelmo) {
  // The model changes only the warning; the mask of 255 and the address of 0 are sent for each of
  // these controllers.
  const struct {
    const char* model;
    bool warned;
  } cases[] = {{"Pelko", true}, {"Vimbo", true}, {"Rask", false}, {"Kelmo", false}, {"Kelmo ELV", false}};
  for (const auto& c : cases) {
    SetController(c.model, "KX513 ISS 1");
    CTTranslate::ClearReportTexts();
    const CTInputOutput::TSEventValues values =
        CTInputOutput::GetTSEventFacility(709, CDTimeSwitchParams::kAudibles, QStringLiteral("AUDMSK"));
    EXPECT_EQ(values.mask, 255);
    EXPECT_EQ(values.address, 0);
    EXPECT_EQ(WarningLines(), c.warned ? QStringList{ItemWarning(709, 41623)} : QStringList()) << c.model;
  }
}

TEST_F(TimeSwitchClfItemsTest, EventItemHoldsMaskThenAddressPerEvent) {
  Site().SetMTCReqd(1);
  ASSERT_EQ(Events().SetEventType(0, CDTimeSwitchParams::kDeletePhase), 0);
  ASSERT_EQ(Events().SetEvent(0, QStringLiteral("MDELPQ")), 0);
  ASSERT_EQ(Events().SetEventType(2, CDTimeSwitchParams::kAlternateMax), 0);
  const WordArray words = Translator().GetandSetTSEvents(709);
  ASSERT_EQ(words.size(), 64u);
  // Event k takes word 2k for its mask and word 2k + 1 for its address. Phase Q's bit belongs to
  // the upper half of the delete mask, so event 0 fills word 1 and leaves word 0 empty. Event 2
  // has a type but no name, so words 4 and 5 stay 0 and an error is listed.
  WordArray expected(64, 0);
  expected[1] = Operand("MDELPQ").mask;
  EXPECT_EQ(words, expected);
  EXPECT_EQ(ErrorLines(), QStringList{LoadText(40511) + QStringLiteral("Alternate Max")});
}

// ---------------------------------------------------------------- holiday clock

// A special day the Special Days screen takes is sent day first; one it
// refuses is an error line in its words naming the entry, and no date.
TEST_F(TimeSwitchClfItemsTest, SpecialDatesAreReadDayFirst) {
  Site().SetHolidayClockReqd(1);
  CDSpecialDays& days = *CDSpecialDays::GetInstance();
  // The year code is the last two digits, 14 for 2014 and 99 for 1999, or 255 for an open year.
  // Day types up to 99 pass and 100 is refused. A refused entry keeps its place as four zero
  // bytes, so the entries after it do not move.
  const struct {
    const char* date;
    int dayType;
    ByteArray bytes;  // day, month, year code, day type
    int refusal;      // the screen's message, 0 none
  } cases[] = {
      {"25/12/xxxx", 7, {25, 12, 255, 7}, 0},
      {"29/02/XXXX", 7, {29, 2, 255, 7}, 0},  // an open year reads as the leap year 2000
      {"25/12/2014", 7, {25, 12, 14, 7}, 0},
      {"1/1/1999", 0, {1, 1, 99, 0}, 0},
      {"31/12/2069", 99, {31, 12, 69, 99}, 0},
      {"31/02/2027", 7, {0, 0, 0, 0}, 40635},  // "Invalid Date specified"
      {"12/25/2014", 7, {0, 0, 0, 0}, 40635},  // month first does not read
      {"25/12/xx", 7, {0, 0, 0, 0}, 40638},    // a year of four characters
      {"25/12/14", 7, {0, 0, 0, 0}, 40638},
      {"25/12", 7, {0, 0, 0, 0}, 40638},
      {"25-12-2014", 7, {0, 0, 0, 0}, 40639},  // no "/"
      {"25/12/1998", 7, {0, 0, 0, 0}, 40640},  // before 1999
      {"01/01/2070", 7, {0, 0, 0, 0}, 40640},  // after 2069
      {"25/12/2027", 100, {0, 0, 0, 0}, 40633},
      {"25/12/2027", 150, {0, 0, 0, 0}, 40633},
      {"25/12/2027", 255, {0, 0, 0, 0}, 40633},
      {"", 7, {0, 0, 0, 0}, 40641},  // a blank date takes day type 255 only
      {"", 255, {0, 0, 0, 0}, 0},
  };
  // The expected refusals are gathered in entry order, because the translator lists them that way,
  // and each one carries the index of its entry.
  QStringList refusals;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    days.m_dates[qsizetype(i)] = QString::fromLatin1(cases[i].date);
    days.m_dayTypes[i] = std::uint8_t(cases[i].dayType);
    if (cases[i].refusal != 0)
      refusals << Title(450) + QStringLiteral(" - ") +
                      StringTable::Instance().Format(cases[i].refusal, {int(i)});
  }
  // The item ends with the last dated day, so a date at index 20 makes it 21 entries long, with
  // the entries between the cases and this one left blank.
  days.m_dates[20] = QStringLiteral("1/1/2020");  // the last dated day
  days.m_dayTypes[20] = 3;
  const ByteArray bytes = Translator().GetandSetSpecialDays(450);
  ASSERT_EQ(bytes.size(), 21u * 4);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ByteArray(bytes.begin() + 4 * i, bytes.begin() + 4 * i + 4), cases[i].bytes) << cases[i].date;
  EXPECT_EQ(ByteArray(bytes.end() - 4, bytes.end()), (ByteArray{1, 1, 20, 3}));
  EXPECT_EQ(ErrorLines(), refusals);
  EXPECT_TRUE(WarningLines().isEmpty());
}

// A holiday period the Special Holiday Periods screen takes is sent start
// then end; one it refuses is an error line in its words and no period.
TEST_F(TimeSwitchClfItemsTest, SpecialPeriodsGiveStartThenEnd) {
  Site().SetHolidayClockReqd(1);
  CDSpecialWeeks& periods = *CDSpecialWeeks::GetInstance();
  // Each period takes six bytes: day, month and year of the start, then the same of the end. A
  // wrong date on either side drops the whole period.
  const struct {
    const char* start;
    const char* end;
    int refusal;
  } cases[] = {
      {"01/08/2015", "31/08/2015", 0},
      {"32/08/2015", "31/08/2015", 40635},  // "Invalid Date specified"
      {"", "", 0},
      {"20/12/2015", "later", 40639},       // no "/"
      {"10/08/2027", "01/08/2027", 40646},  // the end before the start
      {"10/08/2027", "", 40645},            // a start only
      {"30/02/2027", "01/03/2027", 40635},
      {"01/08/2070", "10/08/2070", 40640},  // the screen takes 1999 to 2069
      {"", "10/08/2027", 40645},            // an end only
  };
  QStringList refusals;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    periods.m_startDates[qsizetype(i)] = QString::fromLatin1(cases[i].start);
    periods.m_endDates[qsizetype(i)] = QString::fromLatin1(cases[i].end);
    if (cases[i].refusal != 0)
      refusals << Title(451) + QStringLiteral(" - ") +
                      StringTable::Instance().Format(cases[i].refusal, {int(i)});
  }
  // Period 7 is the last with a start, so eight periods are sent although its date is refused.
  // Period 8 has only an end: it is reported but does not lengthen the item.
  ByteArray expected{1, 8, 15, 31, 8, 15};
  expected.resize(8 * 6, 0);  // to the last period with a start
  EXPECT_EQ(Translator().GetandSetSpecialWeeks(451), expected);
  EXPECT_EQ(ErrorLines(), refusals);
  // With both lists blank there is nothing to place, so the item is empty and no error remains.
  for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
    periods.m_startDates[i].clear();
    periods.m_endDates[i].clear();
  }
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetSpecialWeeks(451), kNoBytes);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(TimeSwitchClfItemsTest, HolidayClockBeforeIssue9IsNotTranslated) {
  Site().SetHolidayClockReqd(1);
  SetController("Vimbo", "KX512 ISS 8");
  CDSpecialDays::GetInstance();
  CDSpecialWeeks::GetInstance();
  CTSWandCLF& translator = Translator();
  EXPECT_EQ(translator.GetandSetSpecialDays(450), kNoBytes);
  EXPECT_EQ(translator.GetandSetSpecialWeeks(451), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty()) << "nothing entered";
  // The warning appears once something has been entered, even a date that cannot be read, because
  // on this firmware the entry is lost either way.
  CDSpecialDays::GetInstance()->m_dates[2] = QStringLiteral("25/12/xx");
  CDSpecialWeeks::GetInstance()->m_startDates[0] = QStringLiteral("01/08/2015");
  EXPECT_EQ(translator.GetandSetSpecialDays(450), kNoBytes);
  EXPECT_EQ(translator.GetandSetSpecialWeeks(451), kNoBytes);
  // The warning holds a line break of its own.
  EXPECT_EQ(CTTranslate::GetWarningText(), ItemWarning(450, 41618) + QStringLiteral("\r\n") +
                                               ItemWarning(451, 41618) + QStringLiteral("\r\n"));
  // Issue 9 is the first to take the item. The date at index 2 is the last one entered, so three
  // entries of four bytes are sent, although that date is itself refused.
  SetController("Vimbo", "KX512 ISS 9");
  EXPECT_EQ(translator.GetandSetSpecialDays(450).size(), 12u);
}

// ---------------------------------------------------------------- cableless linking

TEST_F(TimeSwitchClfItemsTest, PlanCountFollowsTheFirmware) {
  RequireClf();
  // Up to issue 11 the controller gets eight plans whatever is entered, and a cycle time past them
  // brings a warning. From issue 12 the count follows the last plan with a cycle time: 10 plans
  // give 10 entries and none give an empty item.
  const struct {
    const char* firmware;
    int plansWithCycle;
    std::size_t planEntries;
    bool warned;
  } cases[] = {
      {"KX512 ISS 11", 10, 8, true},   {"KX512 ISS 11", 8, 8, false}, {"KX512 ISS 11", 2, 8, false},
      {"KX512 ISS 12", 10, 10, false}, {"KX512 ISS 12", 0, 0, false},
  };
  for (const auto& c : cases) {
    SetController("Vimbo", c.firmware);
    Plans().m_cycleTime.assign(16, 0);
    SetCycleTimes(c.plansWithCycle);
    CTTranslate::ClearReportTexts();
    CTSWandCLF& translator = Translator();
    // The plan items must agree on the count, with 32 bytes per plan for the group offsets, two
    // for the plan offset and one for the rest. A single warning is expected for the whole series,
    // under item 326.
    EXPECT_EQ(translator.GetandSetCLFdata(326, 4).size(), c.planEntries)
        << c.firmware << ' ' << c.plansWithCycle;
    EXPECT_EQ(translator.GetandSetCLFdata(325, 0).size(), c.planEntries * 32);
    EXPECT_EQ(translator.GetandSetCLFdata(127, 1).size(), c.planEntries * 2);
    EXPECT_EQ(translator.GetandSetCLFdata(327, 2).size(), c.planEntries);
    EXPECT_EQ(translator.GetandSetCLFdata(328, 3).size(), c.planEntries);
    EXPECT_EQ(translator.GetandSetCLFdata(312, 7).size(), c.planEntries);
    EXPECT_EQ(WarningLines(), c.warned ? QStringList{ItemWarning(326, 41616)} : QStringList())
        << c.firmware << ' ' << c.plansWithCycle;
  }
}

TEST_F(TimeSwitchClfItemsTest, PlanValuesInItemOrder) {
  RequireClf();
  SetController("Vimbo", "KX512 ISS 12");
  SetCycleTimes(2);
  Plans().m_cycleTime[1] = 255;  // not a cycle time: one plan
  Plans().m_offsetMins = ByteArray(16, 0);
  Plans().m_offsetMins[0] = 2;
  Plans().m_offsetSecs[0] = 30;
  Plans().m_entryPoint[0] = 5;
  Plans().m_exitPoint[0] = 6;
  Plans().m_set[0] = 3;
  Plans().m_groupOffsets[4] = 20;
  CTSWandCLF& translator = Translator();
  // Group offsets lie at plan * 32 + group, and those not entered are sent as kNotSet. The plan
  // offset goes out with the seconds before the minutes, hence 30 and then 2.
  ByteArray groups(32, CDClfPlans::kNotSet);
  groups[4] = 20;
  EXPECT_EQ(translator.GetandSetCLFdata(325, 0), groups);
  EXPECT_EQ(translator.GetandSetCLFdata(127, 1), (ByteArray{30, 2}));
  EXPECT_EQ(translator.GetandSetCLFdata(327, 2), ByteArray{5});
  EXPECT_EQ(translator.GetandSetCLFdata(328, 3), ByteArray{6});
  EXPECT_EQ(translator.GetandSetCLFdata(326, 4), ByteArray{60});
  EXPECT_EQ(translator.GetandSetCLFdata(312, 7), ByteArray{3});
  EXPECT_TRUE(WarningLines().isEmpty());

  // An offset entered for a plan past the count.
  Plans().m_offsetSecs[3] = 10;
  EXPECT_EQ(translator.GetandSetCLFdata(127, 1), (ByteArray{30, 2}));
  EXPECT_EQ(WarningLines(), QStringList{ItemWarning(127, 41615)});
}

TEST_F(TimeSwitchClfItemsTest, ACycleTimeBelowAGroupOffsetIsWarnedWithItsPlan) {
  RequireClf();
  SetController("Vimbo", "KX512 ISS 12");
  SetCycleTimes(3, 60);
  // Plan 2 has an offset of 70 in a cycle of 60, which draws the warning with the plan's number.
  // Plan 1's offset equals its cycle, which is the limit still allowed.
  Plans().m_groupOffsets[2 * 32 + 7] = 70;
  Plans().m_groupOffsets[1 * 32 + 0] = 60;  // equal: no warning
  EXPECT_EQ(Translator().GetandSetCLFdata(326, 4), (ByteArray{60, 60, 60}));
  EXPECT_EQ(WarningLines(), QStringList{StringTable::Instance().Format(41589, {2})});
}

TEST_F(TimeSwitchClfItemsTest, InfluenceSetsFollowTheFirmware) {
  RequireClf();
  for (int s = 0; s < 3; ++s)
    ASSERT_TRUE(StructureChanger::AppendStage());  // stage 2 is a stage of the junction
  // Both arrays are indexed by set * 32 + group, so set 1, group 3 lies at 35. On issue 12 the
  // item ends with the last set in use: two sets make 64 bytes.
  Sets().m_influence[1 * 32 + 3] = 4;
  Sets().m_stages[1 * 32 + 3] = 2;
  SetController("Vimbo", "KX512 ISS 12");
  CTSWandCLF& translator = Translator();
  ByteArray influence(64, CDClfInfluenceSets::kNone), stages(64, CDClfInfluenceSets::kNone);
  influence[35] = 4;
  stages[35] = 2;
  EXPECT_EQ(translator.GetandSetCLFdata(379, 11), influence);
  EXPECT_EQ(translator.GetandSetCLFdata(380, 12), stages);

  // Issue 11 gets eight sets of 32 bytes, and set 9 lies past them. The warning about the lost set
  // is filed under item 312, so that item has to be asked for before the lines are compared.
  Sets().m_influence[9 * 32] = 1;
  SetController("Vimbo", "KX512 ISS 11");
  EXPECT_EQ(translator.GetandSetCLFdata(379, 11).size(), 8u * 32);
  translator.GetandSetCLFdata(312, 7);
  EXPECT_EQ(WarningLines(), QStringList{ItemWarning(312, 41617)});
  EXPECT_TRUE(ErrorLines().isEmpty());

  // A related stage past the junction's stages, which the CLF plans screen
  // refuses, is an error line naming the set and group, and no stage.
  Sets().m_stages[1 * 32 + 4] = 3;
  stages[36] = CDClfInfluenceSets::kNone;
  stages.resize(8 * 32, CDClfInfluenceSets::kNone);
  EXPECT_EQ(translator.GetandSetCLFdata(380, 12), stages);
  EXPECT_EQ(ErrorLines(), QStringList{Title(380) + ", influence set 1, group 4 - 3 cannot be sent to the "
                                                   "controller: it must be from 0 to 2, or 255 for none."});
}

TEST_F(TimeSwitchClfItemsTest, SmoothingFactorsNeedAMurvOrLaterFirmware) {
  RequireClf();
  SetCycleTimes(2);
  Plans().m_smoothSlow[0] = 100;
  Plans().m_smoothSlow[1] = 50;
  Plans().m_smoothFast[0] = 40;
  Plans().m_smoothFast[1] = 20;
  // A Murv needs KX512 issue 28, and the Vimbo needs 47514 issue 6, one issue below being too
  // early in both cases. With non-base-time linking on, the item is still written, one byte per
  // plan, but the entered factors are replaced by 0.
  const struct {
    const char* model;
    const char* firmware;
    bool nonBaseTime;
    ByteArray slow, fast;
  } cases[] = {
      {"Murv", "KX512 ISS 28", false, {100, 50}, {40, 20}},
      {"Murv", "KX512 ISS 27", false, {}, {}},
      {"Vimbo", "KX512 ISS 28", false, {}, {}},
      {"Vimbo", "47514 ISS 6", false, {100, 50}, {40, 20}},
      {"Vimbo", "47514 ISS 5", false, {}, {}},
      {"Murv", "KX512 ISS 28", true, {0, 0}, {0, 0}},
      {"Vimbo", "47514 ISS 6", true, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SetController(c.model, c.firmware);
    Site().SetNBTCLFReqd(c.nonBaseTime);
    CTSWandCLF& translator = Translator();
    EXPECT_EQ(translator.GetandSetCLFdata(247, 5), c.slow) << c.model << ' ' << c.firmware << c.nonBaseTime;
    EXPECT_EQ(translator.GetandSetCLFdata(248, 6), c.fast) << c.model << ' ' << c.firmware << c.nonBaseTime;
  }
  EXPECT_TRUE(WarningLines().isEmpty());
}

// The fields of a time or date are one byte each: a field beyond it that a
// hand-edited file holds is an error line and a 0 byte, never its low bits.
TEST_F(TimeSwitchClfItemsTest, TimeAndDateFieldsBeyondAByteAreErrorsNotLowBits) {
  const QString sent = QStringLiteral(" cannot be sent to the controller: it must be from 0 to 255.");
  Site().SetMTCReqd(1);
  const std::uint8_t dayType = 3, function = 1, plan = 2;
  ASSERT_TRUE(Mtc().SetTimeTableEntry(5, &dayType, QStringLiteral("300:30:15"), QString(), &function, &plan));
  const ByteArray bytes = Translator().GetandSetTimeTable(111);
  ASSERT_EQ(bytes.size(), 384u);
  // The hour 300 becomes 0 and not 44, which is 300 - 256. The other fields of the entry are sent
  // as entered, and the error names the row and the value.
  EXPECT_EQ(ByteArray(bytes.begin() + 30, bytes.begin() + 36), (ByteArray{3, 0, 30, 15, 1, 2}));
  EXPECT_EQ(ErrorLines(), QStringList{Title(111) + QStringLiteral(", row 5 - 300") + sent});

  RequireClf();
  SetController("Vimbo", "KX512 ISS 5");
  // The base date's year is sent as a single byte exactly as typed, so 2014 in four digits is out
  // of range here, where 14 would pass. The minutes of -4 fall below the range in the same way.
  ASSERT_TRUE(Plans().SetBaseDate(QStringLiteral("01/02/2014")));
  ASSERT_TRUE(Plans().SetBaseTime(QStringLiteral("12:-4:56")));
  CTTranslate::ClearReportTexts();
  CTSWandCLF& translator = Translator();
  EXPECT_EQ(translator.GetandSetCLFdata(833, 13), ByteArray{0});
  EXPECT_EQ(translator.GetandSetCLFdata(834, 14), ByteArray{2});
  EXPECT_EQ(translator.GetandSetCLFdata(414, 9), ByteArray{0});
  EXPECT_EQ(translator.GetandSetCLFdata(415, 10), ByteArray{56});
  EXPECT_EQ(ErrorLines(), (QStringList{Title(833) + QStringLiteral(" - 2014") + sent,
                                       Title(414) + QStringLiteral(" - -4") + sent}));
}

TEST_F(TimeSwitchClfItemsTest, BaseTimeAndDate) {
  RequireClf();
  SetController("Vimbo", "KX512 ISS 5");
  // The three items read the year, the month and the day from a date written day first. An X field
  // is sent as 136. Each item reports only its own field, so a date without a year gives one error
  // and an unreadable one gives three.
  const struct {
    const char* date;
    ByteArray yearMonthDay;
    int errors;
  } dates[] = {
      {"XX/XX/XX", {136, 136, 136}, 0}, {"xx/xx/xx", {136, 136, 136}, 0}, {"01/01/14", {14, 1, 1}, 0},
      {"01/01/XX", {136, 1, 1}, 0},     {"01/01", {0, 1, 1}, 1},  // the missing year is 0
      {"soon", {0, 0, 0}, 3},
  };
  for (const auto& c : dates) {
    ASSERT_TRUE(Plans().SetBaseDate(QString::fromLatin1(c.date)));
    CTTranslate::ClearReportTexts();
    CTSWandCLF& translator = Translator();
    const ByteArray bytes = {translator.GetandSetCLFdata(833, 13).at(0),
                             translator.GetandSetCLFdata(834, 14).at(0),
                             translator.GetandSetCLFdata(835, 15).at(0)};
    EXPECT_EQ(bytes, c.yearMonthDay) << c.date;
    EXPECT_EQ(ErrorLines().size(), c.errors) << c.date;
    for (const QString& line : ErrorLines()) EXPECT_TRUE(line.endsWith(LoadText(41570))) << c.date;
  }

  // Unlike the date, a time that is not complete is reported by each of the three items, although
  // the hour and the minute still come through.
  const struct {
    const char* time;
    ByteArray hms;
    bool error;
  } times[] = {
      {"12:34:56", {12, 34, 56}, false}, {"00:00:00", {0, 0, 0}, false}, {"12:34", {12, 34, 0}, true}};
  for (const auto& c : times) {
    ASSERT_TRUE(Plans().SetBaseTime(QString::fromLatin1(c.time)));
    CTTranslate::ClearReportTexts();
    CTSWandCLF& translator = Translator();
    const ByteArray bytes = {translator.GetandSetCLFdata(413, 8).at(0),
                             translator.GetandSetCLFdata(414, 9).at(0),
                             translator.GetandSetCLFdata(415, 10).at(0)};
    EXPECT_EQ(bytes, c.hms) << c.time;
    EXPECT_EQ(ErrorLines().size(), c.error ? 3 : 0) << c.time;
  }
}

TEST_F(TimeSwitchClfItemsTest, BaseDateBeforeIssue5IsNotTranslated) {
  RequireClf();
  SetController("Vimbo", "KX512 ISS 4");
  CTSWandCLF& translator = Translator();
  EXPECT_EQ(translator.GetandSetCLFdata(833, 13), kNoBytes);
  EXPECT_EQ(translator.GetandSetCLFdata(834, 14), kNoBytes);
  EXPECT_EQ(translator.GetandSetCLFdata(835, 15), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty()) << "the default date is no date";
  // With the default date the items stay empty and silent; only after a real date has been entered
  // does the same call warn that it is not translated.
  ASSERT_TRUE(Plans().SetBaseDate(QStringLiteral("01/01/14")));
  EXPECT_EQ(translator.GetandSetCLFdata(835, 15), kNoBytes);
  EXPECT_EQ(WarningLines(), (QStringList{ItemWarning(835, 41588), LoadText(41586)}));
}

TEST_F(TimeSwitchClfItemsTest, OffsetLimitsAndHandsetRanges) {
  RequireClf();
  Plans().m_groupOffsetMin = 3;
  Plans().m_groupOffsetMax = 200;
  Plans().m_offsetMinMinutes = 1;
  Plans().m_offsetMinSeconds = 2;
  Plans().m_offsetMaxMinutes = 30;
  Plans().m_offsetMaxSeconds = 45;
  CTSWandCLF& translator = Translator();
  // The maximum goes before the minimum. The plan offset limits below are sent as minutes and then
  // seconds, each limit in an item of its own.
  EXPECT_EQ(translator.GetandSetGroupOffsetLimits(612), (ByteArray{200, 3}));
  // Items 616 and 617 do not follow the limits entered above: the bytes 1 and 59 are the same in
  // the full translation at the end, where no such limits are entered.
  EXPECT_EQ(translator.GetandSetClfOffHSData(616, 0), (ByteArray{1, 0}));
  EXPECT_EQ(translator.GetandSetClfOffHSData(617, 1), (ByteArray{59, 0}));
  EXPECT_EQ(translator.GetandSetClfOffHSData(618, 2), (ByteArray{1, 2}));
  EXPECT_EQ(translator.GetandSetClfOffHSData(619, 3), (ByteArray{30, 45}));

  // Without a base time only the group offset limits.
  Site().SetCLFReqd(0);
  // The group offset limits serve both kinds of linking. The handset limits belong to base-time
  // linking, so they turn empty without a warning.
  Site().SetNBTCLFReqd(1);
  EXPECT_EQ(translator.GetandSetGroupOffsetLimits(612), (ByteArray{200, 3}));
  EXPECT_EQ(translator.GetandSetClfOffHSData(616, 0), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty());
}

// The seconds of the plan offset handset limits are 0 to 59, as the CLF base
// time screen takes them; any other (only from a hand-edited file) is an
// error line naming the limit, and the limit is sent as 0 bytes.
TEST_F(TimeSwitchClfItemsTest, OffsetLimitSecondsPastFiftyNineAreErrorLines) {
  struct Case {
    unsigned item;
    int kind;
    std::uint8_t seconds;
    ByteArray sent;
    const char* limit;  // empty: no error line
  };
  const Case cases[] = {
      {618, 2, 0, {0, 0}, ""},          {618, 2, 59, {0, 59}, ""},        {618, 2, 60, {0, 0}, "minimum"},
      {618, 2, 255, {0, 0}, "minimum"}, {619, 3, 59, {30, 59}, ""},       {619, 3, 0, {30, 0}, ""},
      {619, 3, 60, {0, 0}, "maximum"},  {619, 3, 255, {0, 0}, "maximum"},
  };
  RequireClf();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << ", seconds " << int(c.seconds));
    CTTranslate::ClearReportTexts();
    // All four limits are set again in each pass, so that a bad number of seconds from the case
    // before does not stay in the other limit.
    Plans().m_offsetMinMinutes = 0;
    Plans().m_offsetMinSeconds = 0;
    Plans().m_offsetMaxMinutes = 30;
    Plans().m_offsetMaxSeconds = 59;
    (c.kind == 2 ? Plans().m_offsetMinSeconds : Plans().m_offsetMaxSeconds) = c.seconds;
    // Seconds past 59 drop the whole limit: the maximum of 30 minutes and 60 seconds is sent as 0
    // and 0, so the valid minutes go too.
    EXPECT_EQ(Translator().GetandSetClfOffHSData(c.item, c.kind), c.sent);
    const QString limit = QString::fromLatin1(c.limit);
    EXPECT_EQ(ErrorLines(),
              limit.isEmpty()
                  ? QStringList{}
                  : QStringList{
                        GetItemIdDescription(c.item) +
                        QStringLiteral(", %1 - %2 cannot be sent to the controller: it must be from 0 to 59.")
                            .arg(limit)
                            .arg(c.seconds)});
  }
}

TEST_F(TimeSwitchClfItemsTest, LinkingItemsNeedTheFlagAndWarnWithoutTheirData) {
  Plans();
  CTSWandCLF& translator = Translator();
  EXPECT_EQ(translator.GetandSetCLFdata(326, 4), kNoBytes);
  EXPECT_EQ(translator.GetandSetGroupOffsetLimits(612), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty());
  // Either kind of linking makes the items needed. Plans without influence sets are not enough,
  // and neither are influence sets without plans, so each call adds a warning under its own item.
  Site().SetNBTCLFReqd(1);
  EXPECT_EQ(translator.GetandSetCLFdata(326, 4), kNoBytes) << "no influence sets";
  CDClfPlans::DeleteInstance();
  Sets();
  EXPECT_EQ(translator.GetandSetCLFdata(379, 11), kNoBytes);
  EXPECT_EQ(translator.GetandSetGroupOffsetLimits(612), kNoBytes);
  EXPECT_EQ(WarningLines(),
            (QStringList{ItemWarning(326, 41544), ItemWarning(379, 41544), ItemWarning(612, 41544)}));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

}  // namespace

// The walk stores each time switch, timetable and linking item with the
// selector and writer its map entry names.
class TimeSwitchClfWalkTest : public TranslationTest {
 protected:
  // The firmware must be at least 47514 issue 6 here, since the Vimbo gets no smoothing factors
  // before it and items 247 and 248 would be empty.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 6")));
    MakeCleanConfiguration();
  }
  // An item that was not stored comes back as an empty array, so it cannot match one of the
  // payloads listed below.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // The cast lets a list hold values above 127, such as the 255 used for an entry that is not set.
  static QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray data;
    for (int v : values) data.append(char(v));
    return data;
  }
};

TEST_F(TimeSwitchClfWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  CDSiteData& site = *CDSiteData::GetInstance();
  site.SetMTCReqd(1);
  site.SetCLFReqd(1);
  site.SetCLFPriorityLevel(5);
  site.SetHolidayClockReqd(1);
  CDMtc& mtc = *CDMtc::GetInstance();
  mtc.m_dayTypes.assign(16, 0);
  mtc.m_dayTypes[0] = 0x1F;
  const std::uint8_t dayType = 0, function = 1, plan = 1;
  ASSERT_TRUE(mtc.SetTimeTableEntry(0, &dayType, QStringLiteral("08:15:00"), QString(), &function, &plan));
  CDTimeSwitchParams& events = *CDTimeSwitchParams::GetInstance();
  events.SetAt(2, 1, 1);
  ASSERT_EQ(events.SetEventType(1, CDTimeSwitchParams::kAudibles), 0);
  ASSERT_EQ(events.SetEvent(1, QStringLiteral("AUDMSK")), 0);
  CDSpecialDays& days = *CDSpecialDays::GetInstance();
  days.m_dates[0] = QStringLiteral("25/12/xxxx");
  days.m_dayTypes[0] = 2;
  CDSpecialWeeks& periods = *CDSpecialWeeks::GetInstance();
  periods.m_startDates[0] = QStringLiteral("01/08/2026");
  periods.m_endDates[0] = QStringLiteral("31/08/2026");
  CDClfPlans& plans = *CDClfPlans::GetInstance();
  // Two cycle times fix the count at two plans. The other arrays are filled for just one of them
  // in places, so the unused half shows its own filler, as in item 327 with 7 and then 255.
  plans.m_cycleTime[0] = 60;
  plans.m_cycleTime[1] = 90;
  plans.m_offsetMins[1] = 1;
  plans.m_offsetSecs[1] = 5;
  plans.m_entryPoint[0] = 7;
  plans.m_exitPoint[1] = 8;
  // All sixteen plans get a smoothing factor, yet only two bytes of each item are expected,
  // because the length follows the plan count.
  plans.m_smoothSlow = ByteArray(16, 100);
  plans.m_smoothFast = ByteArray(16, 40);
  plans.m_set[1] = 1;
  plans.m_groupOffsets[32] = 30;
  ASSERT_TRUE(plans.SetBaseTime(QStringLiteral("01:02:03")));
  ASSERT_TRUE(plans.SetBaseDate(QStringLiteral("01/01/26")));
  CDClfInfluenceSets& sets = *CDClfInfluenceSets::GetInstance();
  sets.m_influence[0] = 2;
  sets.m_stages[0] = 0;
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));
  // An error line would mean that some value was replaced by its neutral one, so this is checked
  // before the payloads.
  EXPECT_TRUE(CTTranslate::GetErrorText().isEmpty()) << CTTranslate::GetErrorText().toStdString();

  // Only entry 0 has a time, so the other 63 entries of six bytes are filled with X.
  QByteArray timetable = Bytes({0, 8, 15, 0, 1, 1}) + QByteArray(63 * 6, 'X');
  QByteArray switches(32 * 4, '\0');
  switches[4] = 4;  // event 1 is switch 2 of its parameter
  QByteArray eventTypes(32, char(CDTimeSwitchParams::kNoAction));
  eventTypes[1] = char(CDTimeSwitchParams::kAudibles);
  // Event 1 starts at byte 4, as each event takes two words of two bytes. Its mask of 255 lies in
  // the low byte, which comes first, and its address stays 0.
  QByteArray eventWords(64 * 2, '\0');
  eventWords[4] = char(255);
  // Two plans of 32 group offsets make 64 bytes, and index 32 is plan 1, group 0. The influence
  // arrays below hold a single set, so they are 32 bytes long.
  QByteArray groups(64, char(255));
  groups[32] = 30;
  QByteArray influence(32, char(255)), stages(32, char(255));
  influence[0] = 2;
  stages[0] = 0;
  const struct {
    unsigned item;
    QByteArray payload;
  } cases[] = {
      {402, Bytes({0x7C}) + QByteArray(15, '\0')},
      {111, timetable},
      {707, switches},
      {708, eventTypes},
      {709, eventWords},
      {450, Bytes({25, 12, 255, 2})},
      {451, Bytes({1, 8, 26, 31, 8, 26})},
      {325, groups},
      {127, Bytes({0, 0, 5, 1})},
      {327, Bytes({7, 255})},
      {328, Bytes({255, 8})},
      {326, Bytes({60, 90})},
      {247, Bytes({100, 100})},
      {248, Bytes({40, 40})},
      {312, Bytes({0, 1})},
      {413, Bytes({1})},
      {414, Bytes({2})},
      {415, Bytes({3})},
      {379, influence},
      {380, stages},
      {833, Bytes({26})},
      {834, Bytes({1})},
      {835, Bytes({1})},
      {612, Bytes({255, 0})},
      {616, Bytes({1, 0})},
      {617, Bytes({59, 0})},
      {618, Bytes({0, 0})},
      {619, Bytes({255, 59})},
  };
  // Comparing hexadecimal text gives a failure message in which the differing bytes can be read.
  for (const auto& c : cases) EXPECT_EQ(Payload(c.item).toHex(), c.payload.toHex()) << c.item;
}
