/*
 * Checks how the UTC items of the PROM image are worked out from the site data, the UTC general
 * data, the signal names and the I/O lines. The tests of the first fixture write a defaults record
 * with an item's base address, call the CTUtcMova function for that item directly and compare the
 * returned bytes or words and the report lines. A bit is given as a pair of words, its mask and
 * then its address; depending on the site, names are looked up among the I/O lines or among the
 * control and reply words. The last fixture runs the whole translation and reads the same items
 * back from the image.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "TranslationTestSupport.h"
#include "conditioning/Compile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"
#include "translation/UtcMova.h"

namespace {

using BitAddress = CTUtcMova::BitAddress;

// UTC items of a Rask controller whose site requires UTC (no OTU of its own,
// so bits are found as I/O lines) unless a test says otherwise.
class UtcItemsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    // The controller comes first, because the I/O lines made at the end of this function are sized
    // for it.
    SetController("Rask", "KX512 ISS 25");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    Site().SetUTCReqd(1);
    General().m_controlWords = 2;
    General().m_replyWords = 2;
    // Called for their effect: they make the signals and the I/O lines. Without the UTC data the
    // items are only warned about, and without the I/O object a lookup is an error, as a test
    // below shows.
    Signals();
    Io();
  }
  // The translator is a singleton as well. Deleting it lets the next test begin with a new one.
  void TearDown() override {
    CTUtcMova::DeleteInstance();
    TranslationTest::TearDown();
  }

  static CTUtcMova& Translator() { return *CTUtcMova::GetInstance(); }
  static void SetController(const char* model, const char* firmware) {
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    ASSERT_TRUE(general.SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(general.SetConType(QString::fromLatin1(firmware)));
  }
  // The instance is asked for at each call and not kept, so a test can delete one of these objects
  // and go on with a new one under the same name.
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDUTCGeneral& General() { return *CDUTCGeneral::GetInstance(); }
  static CDUTCSignals& Signals() { return *CDUTCSignals::GetInstance(); }
  // Lines are made only while there are none, so names given earlier survive later calls. For the
  // same reason a change of controller does not resize them: a test that needs the new number of
  // lines deletes the instance first.
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(0);
    }
    return io;
  }
  // The line of that port and bit, named.
  static CDInOut& NameLine(int port, int bit, const char* name) {
    // The port and bit are looked for line by line, and the line is returned so that a caller can
    // set its type as well.
    for (int i = 0; i < Io().GetNumIOLines(); ++i) {
      CDInOut* line = Io().GetIOLine(i);
      if (line->GetPort() == port && line->GetBit() == bit) {
        EXPECT_TRUE(line->SetName(QString::fromLatin1(name)));
        return *line;
      }
    }
    ADD_FAILURE() << "no line on port " << port << " bit " << bit;
    return *Io().GetIOLine(0);
  }
  // A defaults record of one item.
  void Record(unsigned id, std::initializer_list<int> values) {
    // Writes the item id, the number of values and the values, one to a line: Record(673, {100})
    // gives "*", 673, 1, 100, "*". Each call writes the file anew, so the record of the last call
    // is the one that counts.
    QByteArray text = "*\n" + QByteArray::number(id) + "\n" + QByteArray::number(int(values.size())) + "\n";
    for (int v : values) text += QByteArray::number(v) + "\n";
    WriteDefaults((text + "*\n").constData());
  }
  static QString Title(unsigned id) { return GetItemIdDescription(id); }
  static QString Format(int id, const FormatArgs& args) { return StringTable::Instance().Format(id, args); }
  // The first pairs of an item of words, as (mask, address).
  static std::vector<BitAddress> Pairs(const WordArray& words, std::size_t count) {
    // Word 2i is the mask and word 2i + 1 the address. An array too short for the count gives
    // fewer pairs, so the comparison fails and nothing is read past the end.
    std::vector<BitAddress> pairs;
    for (std::size_t i = 0; i < count && 2 * i + 1 < words.size(); ++i)
      pairs.push_back({words[2 * i], words[2 * i + 1]});
    return pairs;
  }
};

TEST_F(UtcItemsTest, NamesNotFoundGiveNoPairSoLaterPairsMoveForward) {
  Record(673, {100});
  ASSERT_TRUE(Signals().SetFBitName(0, QStringLiteral("A")));
  ASSERT_TRUE(Signals().SetFBitName(2, QStringLiteral("B")));
  NameLine(3, 2, "B");
  // The item has 64 words, room for 32 pairs, whatever the number of names in use. B is name 2 but
  // lands in pair 1: A is not found and takes no pair, while the unused name 1 leaves a pair of
  // zeros.
  WordArray expected(64, 0);
  // Port 3, bit 2 gives the mask 1 << 2 = 4 and the address 100 + 3 = 103.
  expected[2] = 4;
  expected[3] = 103;
  EXPECT_EQ(Translator().GetandSetUTCbits(673, 0), expected);
  // A name that no line has is passed over without a report line here. In control-word mode it is
  // an error, as a later test shows.
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// The second argument chooses the list of names: 0 for F, 1 for G, 2 for SD. Anything else, such
// as 3, gives an empty item. G0 on port 1, bit 0 becomes (1, 1), and SD0 on bit 1 becomes (2, 1),
// with a base of 0 in both.
TEST_F(UtcItemsTest, EachListHasItsOwnItem) {
  Record(674, {0});
  Record(675, {0});
  NameLine(1, 0, "G0");
  NameLine(1, 1, "SD0");
  ASSERT_TRUE(Signals().SetGBitName(0, QStringLiteral("G0")));
  ASSERT_TRUE(Signals().SetSDBitName(0, QStringLiteral("SD0")));
  EXPECT_EQ(Pairs(Translator().GetandSetUTCbits(674, 1), 1), (std::vector<BitAddress>{{1, 1}}));
  EXPECT_EQ(Pairs(Translator().GetandSetUTCbits(675, 2), 1), (std::vector<BitAddress>{{2, 1}}));
  EXPECT_TRUE(Translator().GetandSetUTCbits(675, 3).empty());
}

// The item is still made: bit 2 gives the mask 4, and with a base of 0 the address is the port
// number 3 alone.
TEST_F(UtcItemsTest, WithoutADefaultsRecordTheBaseIsZeroAndTheItemWarned) {
  ASSERT_TRUE(Signals().SetFBitName(0, QStringLiteral("B")));
  NameLine(3, 2, "B");
  EXPECT_EQ(Pairs(Translator().GetandSetUTCbits(673, 0), 1), (std::vector<BitAddress>{{4, 3}}));
  EXPECT_EQ(WarningLines(), QStringList{Title(673) + u' ' + LoadText(40678)});
}

// A record may hold up to three bases: the first for UTC alone or with a free-standing OTU, the
// second for an integral OTU, the third for serial UTC. A free-standing OTU wins over serial UTC.
// If the record ends before the value needed, the base is 0 and the item is warned about; it does
// not fall back to the first value.
TEST_F(UtcItemsTest, TheOutstationChoosesTheValueOfTheRecord) {
  // The TC target: (1, base) in control-word mode, else the TC line's pair.
  General().m_tc = 1;
  NameLine(3, 0, "TC");
  struct Case {
    const char* what;
    bool integral, freestanding, serial;
    std::initializer_list<int> record;
    std::uint16_t base;
    bool byControlWord;
    bool warned;
  } cases[] = {
      {"UTC alone", false, false, false, {10, 20, 30}, 10, false, false},
      {"integral OTU", true, false, false, {10, 20, 30}, 20, true, false},
      {"serial UTC", false, false, true, {10, 20, 30}, 30, true, false},
      {"serial UTC and free-standing OTU", false, true, true, {10, 20, 30}, 10, false, false},
      {"integral OTU, record too short", true, false, false, {10}, 0, true, true},
      {"serial UTC, record too short", false, false, true, {10, 20}, 0, true, true},
  };
  for (const Case& c : cases) {
    Site().SetIntegOTUReqd(c.integral);
    Site().SetFreestandingOTUReqd(c.freestanding);
    Site().SetSerialUTCReqd(c.serial);
    Record(690, c.record);
    // Report lines pile up from call to call, so they are cleared before each case to compare that
    // case's own lines.
    CTTranslate::ClearReportTexts();
    const WordArray expected =
        c.byControlWord ? WordArray{1, c.base} : WordArray{1, std::uint16_t(c.base + 3)};
    EXPECT_EQ(Translator().GetandSetUTCTargetBits(690, CTUtcMova::kTargetTC), expected) << c.what;
    EXPECT_EQ(WarningLines(), c.warned ? QStringList{Title(690) + u' ' + LoadText(40678)} : QStringList())
        << c.what;
    EXPECT_TRUE(ErrorLines().isEmpty()) << c.what;
  }
}

// Control bits are searched before reply bits, and the address is the base 200 plus the word
// number. CW13 is word 1, bit 3, so (8, 201). RW06 is word 0, bit 6, so (64, 200). BOTH is found
// as control word 0, bit 1, so (2, 200), and not as the reply bit that would give (1, 201).
TEST_F(UtcItemsTest, InControlWordModeNamesAreControlThenReplyBits) {
  Site().SetIntegOTUReqd(1);
  Record(673, {0, 200});
  ASSERT_TRUE(Signals().SetControlBitName(1, 3, QStringLiteral("CW13")));
  ASSERT_TRUE(Signals().SetReplyBitName(0, 6, QStringLiteral("RW06")));
  ASSERT_TRUE(Signals().SetReplyBitName(1, 0, QStringLiteral("BOTH")));
  ASSERT_TRUE(Signals().SetControlBitName(0, 1, QStringLiteral("BOTH")));
  // A reply word past the words in use is not looked at.
  ASSERT_TRUE(Signals().SetReplyBitName(3, 0, QStringLiteral("UNUSED")));
  int address = 0, mask = 0;
  // The expected pair of the symbol comes from the conditioning compiler's own lookup. It is used
  // as it is, without the base of the record.
  ASSERT_NE(CCCompile::LookupOperand(u"SCRT5", &address, &mask), 0);
  const char* names[] = {"CW13", "NOWHERE", "RW06", "BOTH", "#*SCRT5", "UNUSED"};
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Signals().SetFBitName(i, QString::fromLatin1(names[i])));
  NameLine(2, 2, "NOWHERE");  // lines are not looked at in control-word mode
  // Six names give four pairs, since NOWHERE and UNUSED are not found and take none. The fifth
  // pair is therefore zeros.
  EXPECT_EQ(Pairs(Translator().GetandSetUTCbits(673, 0), 5),
            (std::vector<BitAddress>{
                {8, 201}, {64, 200}, {2, 200}, {std::uint16_t(mask), std::uint16_t(address)}, {0, 0}}));
  // One line for each of the two names not found. The lines name the item and not the signal, so
  // they are the same.
  EXPECT_EQ(ErrorLines(), QStringList(2, Title(673) + QStringLiteral(" - ") + LoadText(41546)));
}

// Target 15 has two names, SF1 and SF2, and each keeps its own place: SF2 is not found and leaves
// zeros. This differs from the lists of names above, where a missing name takes no pair at all.
TEST_F(UtcItemsTest, TargetsSplitIntoOneOrTwoPairs) {
  Record(691, {0});
  NameLine(1, 0, "SF1");
  const WordArray words = Translator().GetandSetUTCTargetBits(691, 15);
  EXPECT_EQ(words, (WordArray{1, 1, 0, 0}));
  EXPECT_EQ(CTUtcMova::GetTargetName(16), QStringLiteral("SC1,SC2"));
  EXPECT_EQ(CTUtcMova::GetTargetName(19), QStringLiteral("CC"));
  // 20 has no target, and the lookup answers with an empty name.
  EXPECT_TRUE(CTUtcMova::GetTargetName(20).isEmpty());
}

TEST_F(UtcItemsTest, ControlWordTargetsAreFoundAmongTheBits) {
  Site().SetIntegOTUReqd(1);
  Record(691, {0, 40});
  ASSERT_TRUE(Signals().SetReplyBitName(1, 2, QStringLiteral("SF2")));
  // SF2 is reply word 1, bit 2, so the mask is 4 and the address 40 + 1 = 41. The zeros of the
  // missing SF1 stay in front, so the second pair can be read by its position.
  EXPECT_EQ(Translator().GetandSetUTCTargetBits(691, 15), (WordArray{0, 0, 4, 41}));
}

// The flag and the line are checked against each other. With the flag but no line, the pair is
// zeros. With the line but no flag, the error names port and bit, and yet the pair is written: bit
// 5 gives 32, port 2 with a base of 0 gives 2.
TEST_F(UtcItemsTest, TheTcFlagAndTheTcLineMustAgree) {
  Record(690, {0});
  General().m_tc = 1;
  EXPECT_EQ(Translator().GetandSetUTCTargetBits(690, CTUtcMova::kTargetTC), (WordArray{0, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{LoadText(41571)});

  CTTranslate::ClearReportTexts();
  General().m_tc = 0;
  NameLine(2, 5, "TC");
  EXPECT_EQ(Translator().GetandSetUTCTargetBits(690, CTUtcMova::kTargetTC), (WordArray{32, 2}));
  EXPECT_EQ(ErrorLines(), QStringList{Format(41572, {2, 5})});
  EXPECT_TRUE(ErrorLines()[0].contains(QStringLiteral("Port 2, Bit 5")));
}

// The mask starts as all ones, and a name that begins with # clears the bit of its own position in
// the list: name 2 takes 4 off, leaving 0xFFFFFFFB.
TEST_F(UtcItemsTest, FBitMaskClearsTheBitsOfHashNames) {
  EXPECT_EQ(Translator().GetandSetFBitMask(693), (UIntArray{0xFFFFFFFF}));
  ASSERT_TRUE(Signals().SetControlBitName(0, 0, QStringLiteral("#SX")));
  ASSERT_TRUE(Signals().SetFBitName(2, QStringLiteral("#SX")));
  EXPECT_EQ(Translator().GetandSetFBitMask(693), (UIntArray{0xFFFFFFFB}));
  EXPECT_TRUE(ErrorLines().isEmpty());

  // #GONE is no known bit, so bit 4 stays set and an error is given. #*SCRT1 is a conditioning
  // symbol and clears bit 5, a further 32: 0xFFFFFFFB becomes 0xFFFFFFDB.
  ASSERT_TRUE(Signals().SetFBitName(4, QStringLiteral("#GONE")));
  ASSERT_TRUE(Signals().SetFBitName(5, QStringLiteral("#*SCRT1")));
  EXPECT_EQ(Translator().GetandSetFBitMask(693), (UIntArray{0xFFFFFFDB}));
  EXPECT_EQ(ErrorLines(), QStringList{Format(41548, {QStringLiteral("#GONE")})});
}

// The other way round from the F mask: this one starts at 0 and sets bits. SD at position 0 is a
// reply bit and *SCRT2 at position 3 a symbol, so 1 + 8 = 9. NOTREPLY at position 6 is neither;
// its bit stays 0 and it is named in an error line.
TEST_F(UtcItemsTest, SdBitMaskSetsTheBitsOfReplyNames) {
  ASSERT_TRUE(Signals().SetReplyBitName(1, 1, QStringLiteral("SD")));
  ASSERT_TRUE(Signals().SetSDBitName(0, QStringLiteral("SD")));
  ASSERT_TRUE(Signals().SetSDBitName(3, QStringLiteral("*SCRT2")));
  ASSERT_TRUE(Signals().SetSDBitName(6, QStringLiteral("NOTREPLY")));
  EXPECT_EQ(Translator().GetandSetSDBitMask(694), (UIntArray{0x9}));
  EXPECT_EQ(ErrorLines(), QStringList{Format(41549, {QStringLiteral("NOTREPLY")})});
}

TEST_F(UtcItemsTest, SyncTimesAreDayAndThreeFields) {
  // The bytes are the day, hours, minutes and seconds. XX in either case is sent as 88. A field
  // that is not a number, or that is missing, becomes 0 with an error line while the other fields
  // are kept. A day above 7 is treated more strictly: the whole item stays empty.
  struct Case {
    const char* time;
    std::uint8_t day;
    ByteArray bytes;
    bool error;
  } cases[] = {
      {"XX:30:00", 7, {7, 88, 30, 0}, false},
      {"xx:xx:15", 2, {2, 88, 88, 15}, false},
      {"12:05:59", 0, {0, 12, 5, 59}, false},
      {"ab:10:00", 1, {1, 0, 10, 0}, true},
      {"12:10", 1, {1, 12, 10, 0}, true},
      // A day past every day (only from a hand-edited file) sends nothing.
      {"12:05:59", 8, {}, true},
      {"12:05:59", 255, {}, true},
  };
  for (const Case& c : cases) {
    CTTranslate::ClearReportTexts();
    General().m_syncConfirmTime = QString::fromLatin1(c.time);
    General().m_syncConfirmDay = c.day;
    EXPECT_EQ(Translator().GetandSetRTCsyncTimes(737, 1), c.bytes) << c.time;
    // Which of the two messages is due follows from the expected bytes: an empty item means that
    // the day was refused, otherwise a field of the time was at fault.
    const QString line = c.bytes.empty()
                             ? Title(737) + QStringLiteral(
                                                " - %1 cannot be sent to the controller: it must be from 0 "
                                                "to 7.")
                                                .arg(c.day)
                             : Title(737) + QStringLiteral(" - ") + LoadText(41540);
    EXPECT_EQ(ErrorLines(), c.error ? QStringList{line} : QStringList()) << c.time;
  }
  // The second argument chooses the pair of fields: 0 for the sync time and day, 1 for the confirm
  // time and day used above.
  General().m_syncTime = QStringLiteral("XX:30:00");
  General().m_syncDay = 7;
  EXPECT_EQ(Translator().GetandSetRTCsyncTimes(736, 0), (ByteArray{7, 88, 30, 0}));
  CTTranslate::ClearReportTexts();
  General().m_syncDay = 8;
  EXPECT_EQ(Translator().GetandSetRTCsyncTimes(736, 0), ByteArray{});
  EXPECT_EQ(ErrorLines(),
            QStringList{Title(736) +
                        QStringLiteral(" - 8 cannot be sent to the controller: it must be from 0 to 7.")});
}

// The flag is sent as 0 or 255, not as 1. An integral OTU alone does not bring the item: without
// UTC required it is empty.
TEST_F(UtcItemsTest, PriorityIsOneByteWithUtcOnly) {
  EXPECT_EQ(Translator().GetandSetUTCPriority(724), (ByteArray{0}));
  General().m_priority = 1;
  EXPECT_EQ(Translator().GetandSetUTCPriority(724), (ByteArray{255}));
  Site().SetUTCReqd(0);
  Site().SetIntegOTUReqd(1);
  EXPECT_TRUE(Translator().GetandSetUTCPriority(724).empty());
}

// RTC is on port 4, bit 1, so the mask is 2. Its address is 4 + 12 with KX512 and 4 + 645 with
// KX513 and 47514. A TS bit gets no such offset: the line on port 5, bit 3 gives (8, 5), and
// control word 1, bit 7 gives (128, 50 + 1).
TEST_F(UtcItemsTest, TheTsBitComesBeforeTheRtcInput) {
  General().m_rtcInputName = QStringLiteral("RTC");
  NameLine(4, 1, "RTC");
  Record(733, {0, 50});
  struct Case {
    const char* what;
    const char* firmware;
    bool integral;
    std::function<void()> setUp;
    WordArray words;
    bool tsAndRtc;
  } cases[] = {
      {"RTC line on KX512", "KX512 ISS 25", false, [] {}, {2, 4 + 12}, false},
      {"RTC line on KX513", "KX513 ISS 1", false, [] {}, {2, 4 + 645}, false},
      {"RTC line on 47514", "47514 ISS 1", false, [] {}, {2, 4 + 645}, false},
      {"TS line", "KX512 ISS 25", false, [] { NameLine(5, 3, "TS"); }, {8, 5}, true},
      {"TS control bit",
       "KX512 ISS 25",
       true,
       [] { ASSERT_TRUE(Signals().SetControlBitName(1, 7, QStringLiteral("TS"))); },
       {128, 51},
       true},
  };
  // The cases build on one another. A line once named TS keeps its name, so the RTC cases have to
  // come before it. The last case turns to the control words and their base 50, where that line is
  // not looked at.
  for (const Case& c : cases) {
    SetController("Rask", c.firmware);
    Site().SetIntegOTUReqd(c.integral);
    c.setUp();
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(Translator().GetandSetTSBits(733), c.words) << c.what;
    // With both TS and RTC present the pair of TS is still the one sent, and the error line tells
    // of the clash.
    EXPECT_EQ(ErrorLines(),
              c.tsAndRtc ? QStringList{Title(733) + QStringLiteral(" - ") + LoadText(41568)} : QStringList())
        << c.what;
  }
}

// An RTC name that begins with * is a conditioning symbol. Its pair is the one the compiler knows,
// without the 12 that an RTC line on KX512 gets. An unknown symbol leaves zeros and an error line.
TEST_F(UtcItemsTest, AnRtcSymbolReplacesThePair) {
  Record(733, {0});
  int address = 0, mask = 0;
  ASSERT_NE(CCCompile::LookupOperand(u"SCRT5", &address, &mask), 0);
  General().m_rtcInputName = QStringLiteral("*SCRT5");
  EXPECT_EQ(Translator().GetandSetTSBits(733), (WordArray{std::uint16_t(mask), std::uint16_t(address)}));
  General().m_rtcInputName = QStringLiteral("*NOSUCHBIT");
  EXPECT_EQ(Translator().GetandSetTSBits(733), (WordArray{0, 0}));
  EXPECT_EQ(ErrorLines(), QStringList{Format(41547, {QStringLiteral("*NOSUCHBIT")})});
}

// One pair for each stream: stream 0 names no input and gets zeros, stream 1 has port 6, bit 4, so
// (16, 6). With issue 5 the same data gives no item, one error line for stream 1 and one more for
// the whole.
TEST_F(UtcItemsTest, StreamPvInputsNeedKX512Issue6) {
  Record(849, {0});
  ASSERT_TRUE(StructureChanger::AppendStream());
  ASSERT_TRUE(StructureChanger::AppendStream());
  ASSERT_TRUE(CDStreams::GetStream(1)->SetPVIONames(QStringLiteral("PV")));
  NameLine(6, 4, "PV");
  SetController("Rask", "KX512 ISS 6");
  EXPECT_EQ(Translator().GetandSetStreamPVInputs(849), (WordArray{0, 0, 16, 6}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  SetController("Rask", "KX512 ISS 5");
  EXPECT_TRUE(Translator().GetandSetStreamPVInputs(849).empty());
  EXPECT_EQ(ErrorLines(), (QStringList{Format(41605, {1}), LoadText(41586)}));
}

TEST_F(UtcItemsTest, ControlWordsArePairsFromTheBase) {
  // An integral OTU, which takes three control words, is addressed from the record's second value.
  Site().SetIntegOTUReqd(1);
  Record(672, {0, 7});
  General().m_controlWords = 3;
  // One pair for each control word: 255 covers the eight bits of the word, and the address goes up
  // by one from 7.
  EXPECT_EQ(Translator().GetandSetUTCControlWords(672), (WordArray{255, 7, 255, 8, 255, 9}));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// The UTC General Data screen takes as many control and reply words as the
// site's UTC interface (an integral OTU 0 to 3 and 0 to 14, serial UTC 0 to
// 4 and 0 to 4, any other 0 to 2 and 0 to 2): a count past them is an error
// line naming the item, and nothing is written from it.
TEST_F(UtcItemsTest, WordCountsAreThoseTheSitesUtcInterfaceTakes) {
  // Three values, so that there is a base for UTC alone, for an integral OTU and for serial UTC.
  // No case then gets the warning about a short record.
  Record(672, {0, 0, 0});
  // Builds the expected error line from the item's title, the kind of words, the count and the
  // upper end of the range.
  const auto line = [](unsigned item, const char* words, int count, int most) {
    return Title(item) +
           QStringLiteral(", %1 words - %2 cannot be sent to the controller: it must be from 0 to %3.")
               .arg(QLatin1String(words))
               .arg(count)
               .arg(most);
  };
  struct Case {
    const char* what;
    bool integral, serial;
    int control, reply;
    int controlMost, replyMost;  // the range's upper ends
  } cases[] = {
      {"UTC alone, both ends", false, false, 2, 0, 2, 2},
      {"UTC alone, 3 control words", false, false, 3, 2, 2, 2},
      {"UTC alone, 3 reply words", false, false, 0, 3, 2, 2},
      {"serial UTC, both ends", false, true, 4, 4, 4, 4},
      {"serial UTC, 5 and 5", false, true, 5, 5, 4, 4},
      {"integral OTU, no words", true, false, 0, 0, 3, 14},
      {"integral OTU, both ends", true, false, 3, 14, 3, 14},
      {"integral OTU, 4 and 15", true, false, 4, 15, 3, 14},
      {"integral OTU, 9 and 20", true, false, 9, 20, 3, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site().SetIntegOTUReqd(c.integral ? 1 : 0);
    Site().SetSerialUTCReqd(c.serial ? 1 : 0);
    General().m_address = 0;
    General().m_controlWords = std::uint8_t(c.control);
    General().m_replyWords = std::uint8_t(c.reply);
    const bool controlTaken = c.control <= c.controlMost;
    const bool replyTaken = c.reply <= c.replyMost;
    QStringList lines;
    // Both counts are checked even if the first is refused, and the control words are reported
    // before the reply words.
    if (!controlTaken) lines << line(672, "control", c.control, c.controlMost);
    if (!replyTaken) lines << line(672, "reply", c.reply, c.replyMost);
    CTTranslate::ClearReportTexts();
    // A new translator for each case, so that nothing it may hold from the previous case takes
    // part in the result.
    CTUtcMova::DeleteInstance();
    // One pair for each control word sent.
    EXPECT_EQ(Translator().GetandSetUTCControlWords(672).size(), controlTaken ? 2u * c.control : 0u);
    EXPECT_EQ(ErrorLines(), lines);
    if (!c.integral) continue;
    // The integral OTU's tables of word counts by address: address 0 holds the counts sent.
    CTTranslate::ClearReportTexts();
    const ByteArray block = Translator().GetandSetIntegOTUConfig(768);
    ASSERT_EQ(block.size(), 1100u);
    // The table of control word counts starts at byte 34 and that of reply word counts at byte 49,
    // each indexed by address. A refused count leaves the value the table has for addresses not in
    // use, 2 or 4.
    EXPECT_EQ(block[34], controlTaken ? c.control : 2);
    EXPECT_EQ(block[49], replyTaken ? c.reply : 4);
    // The block reports the same faults under its own title, so the expected lines are the ones
    // above with the title of item 768.
    lines.replaceInStrings(Title(672), Title(768));
    EXPECT_EQ(ErrorLines(), lines);
  }
}

// The message comes first, then the names that are also lines, control bits before reply bits.
// FREE is a reply bit without a line and is not listed.
TEST_F(UtcItemsTest, WithoutAFreestandingOtuNoBitNameMayBeALine) {
  Record(672, {0});
  ASSERT_TRUE(Signals().SetControlBitName(0, 2, QStringLiteral("C02")));
  ASSERT_TRUE(Signals().SetReplyBitName(1, 4, QStringLiteral("R14")));
  ASSERT_TRUE(Signals().SetReplyBitName(0, 0, QStringLiteral("FREE")));
  NameLine(1, 1, "C02");
  NameLine(1, 2, "R14");
  Translator().GetandSetUTCControlWords(672);
  EXPECT_EQ(CTTranslate::GetErrorText(), LoadText(42283) + QStringLiteral("\r\nC02\r\nR14\r\n"));
}

TEST_F(UtcItemsTest, WithAFreestandingOtuBitsMustBeLinesOfTheirDirection) {
  Record(672, {0});
  Site().SetFreestandingOTUReqd(1);
  ASSERT_TRUE(Signals().SetControlBitName(0, 0, QStringLiteral("CIN")));
  ASSERT_TRUE(Signals().SetControlBitName(0, 1, QStringLiteral("COUT")));
  ASSERT_TRUE(Signals().SetControlBitName(0, 2, QStringLiteral("CNONE")));
  ASSERT_TRUE(Signals().SetReplyBitName(0, 0, QStringLiteral("RIN")));
  ASSERT_TRUE(Signals().SetReplyBitName(0, 1, QStringLiteral("ROUT")));
  NameLine(1, 0, "CIN").SetType('I');
  NameLine(1, 1, "COUT").SetType('O');
  NameLine(1, 2, "RIN").SetType('I');
  NameLine(1, 3, "ROUT").SetType('O');
  Translator().GetandSetUTCControlWords(672);
  EXPECT_EQ(CTTranslate::GetErrorText(), LoadText(42284) + QStringLiteral("\r\nCOUT\r\nCNONE\r\nRIN\r\n"));
}

TEST_F(UtcItemsTest, A248LineFreestandingOtuTakesThePortOfItsFirstUtcLine) {
  SetController("Vimbo", "KX513 ISS 1");
  // The lines were made for the controller of SetUp(), so the object is dropped and Io() makes
  // them anew for this one.
  CDInputsOutputs::DeleteInstance();
  ASSERT_EQ(Io().GetNumIOLines(), 248);
  Site().SetUTCReqd(0);
  Site().SetFreestandingOTUReqd(1);
  Record(672, {30});
  General().m_controlWords = 1;
  // No line of UTC use: the record's base.
  EXPECT_EQ(Translator().GetandSetUTCControlWords(672), (WordArray{255, 30}));
  CDInOut& first = *Io().GetIOLine(100);
  CDInOut& later = *Io().GetIOLine(200);
  // If the two lines shared a port, the result could not show which of them was taken.
  ASSERT_NE(first.GetPort(), later.GetPort());
  // The later line is marked before the earlier one, so the expected port shows that the position
  // in the list decides, not the order of marking. That port replaces the record's base 30 and is
  // not added to it.
  later.SetUsage(2, 0);
  first.SetUsage(2, 1);
  EXPECT_EQ(Translator().GetandSetUTCControlWords(672), (WordArray{255, first.GetPort()}));
}

TEST_F(UtcItemsTest, WithoutAnOutstationOnlyTheOtuAndPriorityItemsRemain) {
  Site().SetUTCReqd(0);
  // Data that would fill every item.
  General().m_priority = 1;
  ASSERT_TRUE(Signals().SetFBitName(0, QStringLiteral("X")));
  CTUtcMova& t = Translator();
  // The items are asked for once, in the order written, and the sizes checked afterwards. No
  // defaults record was written, and still no warning may appear: without an outstation the
  // functions give up before they look for a base.
  const std::vector<std::pair<unsigned, std::size_t>> sizes = {
      {670, t.GetandSetUTCType(670).size()},          {671, t.GetandSetUTCFlags(671).size()},
      {672, t.GetandSetUTCControlWords(672).size()},  {673, t.GetandSetUTCbits(673, 0).size()},
      {676, t.GetandSetUTCTargetBits(676, 0).size()}, {691, t.GetandSetUTCTargetBits(691, 15).size()},
      {693, t.GetandSetFBitMask(693).size()},         {694, t.GetandSetSDBitMask(694).size()},
      {724, t.GetandSetUTCPriority(724).size()},      {733, t.GetandSetTSBits(733).size()},
      {736, t.GetandSetRTCsyncTimes(736, 0).size()},  {849, t.GetandSetStreamPVInputs(849).size()},
      {388, t.GetandSetIntegOTU(388).size()},         {768, t.GetandSetIntegOTUConfig(768).size()},
  };
  for (const auto& [id, size] : sizes) EXPECT_EQ(size, 0u) << id;
  EXPECT_TRUE(CTUtcMova::GetSimulatorIntOutText().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());

  // With an integral OTU the two OTU items come back: a single byte 1, and a block of its full
  // size.
  Site().SetIntegOTUReqd(1);
  EXPECT_EQ(t.GetandSetIntegOTU(388), (ByteArray{1}));
  EXPECT_EQ(t.GetandSetIntegOTUConfig(768).size(), CTUtcMova::kOtuBlockSize);
}

// Without the UTC objects each item asked for is left empty with one warning, in the order of the
// calls. Without the I/O object the target's bits cannot be looked up, which is an error instead.
TEST_F(UtcItemsTest, MissingUtcDataIsWarnedMissingIoIsAnError) {
  CDUTCSignals::DeleteInstance();
  CDUTCGeneral::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetUTCbits(673, 0).empty());
  EXPECT_TRUE(Translator().GetandSetUTCType(670).empty());
  EXPECT_EQ(WarningLines(),
            (QStringList{Title(673) + u' ' + LoadText(41544), Title(670) + u' ' + LoadText(41544)}));
  // These two calls make the objects again, so that the I/O object is the only one missing below.
  General();
  Signals();
  CDInputsOutputs::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetUTCTargetBits(680, 4).empty());
  EXPECT_EQ(ErrorLines(), QStringList{Title(680) + QStringLiteral(" - ") + LoadText(41546)});
}

// The stored type is 0 or 1 and is sent plus one, so kType106 gives 1 and kType316 gives 2. The
// range in the message is that of the stored value.
TEST_F(UtcItemsTest, TypeAndFlags) {
  General().m_type = CDUTCGeneral::kType106;
  EXPECT_EQ(Translator().GetandSetUTCType(670), (ByteArray{1}));
  // A type past the two (only from a hand-edited file) sends nothing.
  for (const std::uint8_t type : {2, 255}) {
    CTTranslate::ClearReportTexts();
    General().m_type = type;
    EXPECT_EQ(Translator().GetandSetUTCType(670), ByteArray{}) << int(type);
    EXPECT_EQ(ErrorLines(),
              QStringList{Title(670) + QStringLiteral(" - %1 cannot be sent to the controller: it "
                                                      "must be from 0 to 1.")
                                           .arg(type)});
  }
  CTTranslate::ClearReportTexts();
  General().m_type = CDUTCGeneral::kType316;
  EXPECT_EQ(Translator().GetandSetUTCType(670), (ByteArray{2}));
  Signals().m_noLampG1 = 1;
  Signals().m_manOpG1 = 1;
  Signals().m_remoteReconnectG1 = 1;
  Signals().m_manSelRR = 1;
  Signals().m_notNormalRR = 1;
  Signals().m_detFltDF = 1;
  // Six flags give six bits in the four bytes: bits 0, 3 and 6 in 0x49, bits 2 and 5 in 0x24 and
  // bit 4 in 0x10. A flag moved to another place changes one of them.
  EXPECT_EQ(Translator().GetandSetUTCFlags(671), (ByteArray{0x49, 0x24, 0x10, 0}));
}

TEST_F(UtcItemsTest, TheIntegralOtuBlock) {
  Site().SetIntegOTUReqd(1);
  General().m_address = 3;
  General().m_controlWords = 3;
  General().m_replyWords = 6;
  ASSERT_TRUE(Signals().SetReplyBitName(0, 0, QStringLiteral("R0")));
  ASSERT_TRUE(Signals().SetReplyBitName(3, 7, QStringLiteral("R31")));
  ASSERT_TRUE(Signals().SetReplyBitName(4, 0, QStringLiteral("PASTWORD3")));
  const ByteArray block = Translator().GetandSetIntegOTUConfig(768);
  ASSERT_EQ(block.size(), 1100u);
  // Both ends of a range are included. The ranges cover bytes 0 to 1095 without the rest of the
  // two tables of counts, which the loops below check. Some values follow from the data set above:
  // the address 3 is at byte 31, the control count 3 at 34 + 3 = 37 and the reply count 6 at 49 +
  // 3 = 52.
  struct Range {
    std::size_t first, last;
    std::uint8_t value;
  } ranges[] = {{0, 0, 1},       {1, 30, 0},      {31, 31, 3},      {32, 32, 1},      {33, 33, 0},
                {37, 37, 3},     {52, 52, 6},     {64, 64, 6},      {65, 65, 0},      {66, 95, 255},
                {96, 96, 0},     {97, 212, 0},    {213, 224, 255},  {225, 236, 0},    {237, 242, 5},
                {243, 248, 6},   {249, 262, 255}, {263, 263, 0xAA}, {264, 264, 0x55}, {265, 265, 0xA5},
                {266, 268, 0},   {269, 292, 255}, {293, 316, 0},    {317, 364, 255},  {365, 585, 0},
                {586, 586, 4},   {587, 587, 0},   {588, 588, 12},   {589, 589, 0},    {590, 590, 1},
                {591, 626, 255}, {627, 627, 1},   {628, 628, 64},   {629, 700, 255},  {701, 721, 0},
                {722, 819, 255}, {820, 827, 30},  {828, 835, 9},    {836, 844, 255},  {845, 852, 3},
                {853, 860, 100}, {861, 861, 2},   {862, 862, 90},   {863, 863, 8},    {864, 864, 70},
                {865, 912, 0},   {913, 936, 41},  {937, 960, 204},  {961, 961, 1},    {962, 1095, 0}};
  for (const Range& r : ranges)
    for (std::size_t i = r.first; i <= r.last; ++i) EXPECT_EQ(block[i], r.value) << "byte " << i;
  // The other 14 places of each table keep their starting values, 2 for control and 4 for reply
  // words, so only the place of the OTU's own address was written.
  for (std::size_t i = 34; i <= 48; ++i)
    if (i != 37) {
      EXPECT_EQ(block[i], 2) << "byte " << i;
    }
  for (std::size_t i = 49; i <= 63; ++i)
    if (i != 52) {
      EXPECT_EQ(block[i], 4) << "byte " << i;
    }
  // The sum covers the first 1096 bytes and fills the last four, low byte first. It is worked out
  // with the image's own routine, so what is checked here is its reach and its place in the block.
  const std::uint32_t sum = CIPromImage::Checksum(std::span<const std::uint8_t>(block.data(), 1096), 0, true);
  EXPECT_EQ(block[1096], sum & 0xFF);
  EXPECT_EQ(block[1097], (sum >> 8) & 0xFF);
  EXPECT_EQ(block[1098], (sum >> 16) & 0xFF);
  EXPECT_EQ(block[1099], sum >> 24);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(UtcItemsTest, AnOtuAddressPastTheTablesIsReportedNotWrittenOver) {
  Site().SetIntegOTUReqd(1);
  General().m_address = 20;
  General().m_controlWords = 3;
  const ByteArray block = Translator().GetandSetIntegOTUConfig(768);
  ASSERT_EQ(block.size(), 1100u);
  EXPECT_EQ(block[31], 20);
  // Each table has 15 places. Address 20 would put the control count at 34 + 20 = 54, inside the
  // reply table, and the reply count at 49 + 20 = 69, past both. Both bytes still hold their usual
  // values, while the address itself is written to byte 31.
  EXPECT_EQ(block[54], 4);
  EXPECT_EQ(block[69], 255);
  EXPECT_EQ(ErrorLines(), QStringList{Format(92821, {20})});
}

TEST_F(UtcItemsTest, IntOutTextListsTheBitsOfFourWordsEach) {
  Site().SetUTCReqd(0);
  Site().SetSerialUTCReqd(1);
  ASSERT_TRUE(Signals().SetControlBitName(0, 1, QStringLiteral("C01")));
  ASSERT_TRUE(Signals().SetReplyBitName(3, 7, QStringLiteral("R37")));
  const QString blank = QStringLiteral("\"\",");
  const QString text = CTUtcMova::GetSimulatorIntOutText();
  const QStringList lines = text.split(u'\n');
  // The text starts with a line end and has none at its close: an empty line, the heading, four
  // control words and four reply words make 10. Four words of each are listed although only two
  // are in use.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_TRUE(lines[0].isEmpty());
  EXPECT_EQ(lines[1], QStringLiteral("[IntOut]"));
  // Bit 0 comes first, so C01, bit 1, is the second field. In the last line R37, bit 7 of reply
  // word 3, is the eighth.
  EXPECT_EQ(lines[2], QStringLiteral("IntOTU : \"\",\"C01\",") + blank.repeated(6));
  EXPECT_EQ(lines[3], QStringLiteral("IntOTU : ") + blank.repeated(8));
  EXPECT_EQ(lines[9], QStringLiteral("IntOTU : ") + blank.repeated(7) + QStringLiteral("\"R37\","));
  CDUTCSignals::DeleteInstance();
  EXPECT_EQ(CTUtcMova::GetSimulatorIntOutText(), QStringLiteral("\n[IntOut]"));
}

}  // namespace

// The walk stores each UTC item with the selector and writer its map entry names.
class UtcItemWalkTest : public TranslationTest {
 protected:
  // MakeCleanConfiguration() makes the other objects and marks the screens as visited, so the run
  // below can end without a report line once the UTC data is valid.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Rask")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 1")));
    MakeCleanConfiguration();
  }
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // Words are stored low byte first: 255 and 162 become FF 00 A2 00.
  static QByteArray Words(std::initializer_list<int> words) {
    QByteArray data;
    for (int w : words) {
      data += char(w & 0xFF);
      data += char((w >> 8) & 0xFF);
    }
    return data;
  }
};

TEST_F(UtcItemWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  CDSiteData::GetInstance()->SetIntegOTUReqd(1);
  CDUTCGeneral& general = *CDUTCGeneral::GetInstance();
  general.m_controlWords = 1;
  general.m_replyWords = 1;
  general.m_type = 1;
  general.m_syncConfirmDay = 3;
  general.m_syncConfirmTime = QStringLiteral("01:02:03");
  CDUTCSignals& utcSignals = *CDUTCSignals::GetInstance();
  // Bits named after targets: in control-word mode a target is found by its name among the control
  // and reply bits. Each has a bit of its own, so a mix-up of targets shows in the mask.
  ASSERT_TRUE(utcSignals.SetControlBitName(0, 0, QStringLiteral("FM")));
  ASSERT_TRUE(utcSignals.SetControlBitName(0, 1, QStringLiteral("SF2")));
  ASSERT_TRUE(utcSignals.SetControlBitName(0, 2, QStringLiteral("RT")));
  ASSERT_TRUE(utcSignals.SetControlBitName(0, 3, QStringLiteral("TS")));
  ASSERT_TRUE(utcSignals.SetReplyBitName(0, 4, QStringLiteral("G1")));
  ASSERT_TRUE(utcSignals.SetGBitName(0, QStringLiteral("G1")));
  // Every UTC item with a record: base value 1 (the integral OTU's) is 160 + the item's last digit.
  QByteArray records;
  for (int id : {672, 673, 674, 675, 676, 677, 678, 680, 681, 682, 683, 684,
                 685, 686, 687, 688, 689, 690, 691, 692, 733, 734, 735, 849})
    records += "*\n" + QByteArray::number(id) + "\n2\n0\n" + QByteArray::number(160 + id % 10) + "\n";
  // This replaces the defaults file that the fixture wrote, so the keyed records a clean
  // configuration needs have to be repeated here.
  WriteDefaults((records +
                 "*\n717\n2\n0\n0\n*\n570\n4\n0\n0\n0\n0\n*\n571\n4\n0\n0\n0\n0\n*\n572\n4\n0\n0\n0\n0\n*\n"
                 "[FixedData]\n")
                    .constData());
  CTTranslate translate;
  EXPECT_EQ(translate.DoTranslate(QStringLiteral("JUNCTION1")), CTTranslate::kClean)
      << CTTranslate::GetErrorText().toStdString() << CTTranslate::GetWarningText().toStdString();

  EXPECT_EQ(Payload(670), QByteArray(1, 2));
  // One control word gives one pair, with the record's second value for item 672: 160 + 2 = 162.
  EXPECT_EQ(Payload(672), Words({255, 162}));
  // G1 is bit 4 of reply word 0, so the mask is 16. The cut to four bytes leaves the first pair.
  EXPECT_EQ(Payload(674).left(4), Words({16, 164}));
  EXPECT_EQ(Payload(676), Words({1, 166}));
  EXPECT_EQ(Payload(679), QByteArray());
  EXPECT_EQ(Payload(690), Words({1, 160}));
  // SF1 has no bit and leaves zeros. SF2 is control bit 1, so the mask is 2, and the base is 161.
  EXPECT_EQ(Payload(691), Words({0, 0, 2, 161}));
  EXPECT_EQ(Payload(693), QByteArray::fromHex("ffffffff"));
  EXPECT_EQ(Payload(694), QByteArray::fromHex("00000000"));
  // The site has an integral OTU but does not require UTC, so the priority item stays empty.
  EXPECT_EQ(Payload(724), QByteArray());
  EXPECT_EQ(Payload(733), Words({8, 163}));
  EXPECT_EQ(Payload(735), Words({4, 165}));
  // Day 3 and then 01:02:03, taken from the confirm fields and not from the sync fields.
  EXPECT_EQ(Payload(737), QByteArray::fromHex("03010203"));
  EXPECT_EQ(Payload(388), QByteArray(1, 1));
  EXPECT_EQ(Payload(768).size(), 1100);
  // The one stream names no input, so it has a pair of zeros.
  EXPECT_EQ(Payload(849), Words({0, 0}));
}
