/*
 * Checks the items CTInputOutput builds from the I/O lines and cards: port functions and counts,
 * boards, fault monitoring groups, extension times, signal names and other settings held per line,
 * along with symbol lookup and the simulator text. A test picks a controller, sets names and flags
 * on lines through the fixture, calls a GetandSet method with an item number and compares the
 * bytes and the report lines. Lines must be sized and the port table built before they are used,
 * which Io() sees to on demand. Model and firmware decide which items exist, so several tests
 * switch controller midway and ask again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "TranslationTestSupport.h"
#include "conditioning/Compile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "translation/InputOutput.h"
#include "translation/Phase.h"

namespace {

// Compared below as a second warning line, after the one that says which facility the firmware
// refuses.
const QString kNotSupported = QStringLiteral(
    "This facility however, is not supported on the Selected Firmware/Issue. Data not translated.");

class InputOutputPortsTest : public TranslationTest {
 protected:
  // The controller is chosen before the mandatory objects are created, so SetController must cope
  // with there being no I/O data yet.
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Murv", "KX512 ISS 6");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }
  void TearDown() override {
    CTInputOutput::DeleteInstance();
    CTPhase::DeleteInstance();
    TranslationTest::TearDown();
  }

  static CTInputOutput& Translator() { return *CTInputOutput::GetInstance(); }
  static CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(General().SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(General().SetConType(QString::fromLatin1(firmware)));
    // GetPointer may give null, in which case there is nothing to size and Io() does the work at
    // its first use. When the data exists, the lines and ports must be rebuilt for the new
    // controller.
    CDInputsOutputs* io = CDInputsOutputs::GetPointer();
    if (io) {
      io->SizeIOLines();
      io->BuildPortTable(0);
    }
  }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // Sizing happens only while there are no lines, so repeated calls leave names and flags set
    // earlier alone.
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(0);
    }
    return io;
  }
  static CDInOut& Line(int n) { return *Io().GetIOLine(n); }
  static void Name(int n, const QString& name, bool required = true) {
    ASSERT_TRUE(Line(n).SetName(name));
    Line(n).SetRequired(required ? 1 : 0);
  }
  // The cards given, then unused cards up to 31 ports, and the port table rebuilt.
  static void SetCards(std::initializer_list<std::uint32_t> types) {
    // The old cards go first, so the list holds just the given types and the padding. The port
    // table is rebuilt last because it depends on the finished list.
    Io().m_cards.RemoveAll();
    int ports = 0;
    for (std::uint32_t type : types) {
      CCardInfo card;
      card.m_type = type;
      Io().m_cards.Add(card);
      ports += card.GetNumPorts();
    }
    for (; ports < 31; ++ports) Io().m_cards.Add(CCardInfo());
    Io().BuildPortTable(0);
  }
  static QString Text(int id) { return LoadText(id); }
};

TEST_F(InputOutputPortsTest, MurvPortsFollowTheExternalAssessor) {
  // Called for its effect alone: the translator methods below do not go through the fixture, so
  // the lines and the port table have to be in place first.
  Io();
  const ByteArray withAssessor = {0, 1, 3, 4, 5, 6, 15, 16, 17, 18, 13, 2};
  const ByteArray without = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2};
  // The assessor flag alone changes both items. In the functions it affects entries 6 to 10, while
  // the first six and the last stay the same.
  CDSiteData::GetInstance()->SetSdeSaReqd(1);
  EXPECT_EQ(Translator().GetandSetPortDirections(515), WordArray{3120});
  EXPECT_EQ(Translator().GetandSetPortFunctions(516), withAssessor);
  CDSiteData::GetInstance()->SetSdeSaReqd(0);
  EXPECT_EQ(Translator().GetandSetPortDirections(515), WordArray{2864});
  EXPECT_EQ(Translator().GetandSetPortFunctions(516), without);
}

// The functions run through the cards in list order, which is why the mixed card types give a list
// with gaps and jumps.
TEST_F(InputOutputPortsTest, PelkoPortsFollowTheCardList) {
  SetController("Pelko", "KX513 ISS 1");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_16, CCardInfo::kExternalSde32_0,
            CCardInfo::kBackplane16_0});
  Name(8 * 30, QStringLiteral("LAST"));  // all 31 ports in use
  const ByteArray functions = Translator().GetandSetPortFunctions(516);
  ASSERT_EQ(functions.size(), 31u);
  // Only these first 16 of the 31 entries are compared. The run 15 to 18 is the one the Murv also
  // gets when it has an external assessor.
  const ByteArray head = {26, 27, 28, 30, 32, 33, 34, 36, 37, 15, 16, 17, 18, 38, 39, 25};
  EXPECT_EQ(ByteArray(functions.begin(), functions.begin() + head.size()), head);
}

TEST_F(InputOutputPortsTest, PortCountsAndOutputPortsFromKX513) {
  SetController("Pelko", "KX513 ISS 1");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_16, CCardInfo::kSerial24_4, CCardInfo::kSerial24_4});
  Name(8 * 14 + 2, QStringLiteral("FAR"));  // port 14: U = 15
  // The expected mask is worked out from the lines themselves: bit n is set when the first line of
  // port n is an output. The check for non-zero keeps the comparison from passing on an empty
  // mask.
  std::uint32_t outputs = 0;
  for (int n = 0; n < 31; ++n)
    if (Line(8 * n).IsType('O')) outputs |= 1u << n;
  ASSERT_NE(outputs, 0u);
  EXPECT_EQ(Translator().GetandSetOutputPorts(515), UIntArray{outputs});
  EXPECT_EQ(Translator().GetandSetNumPorts(514), ByteArray{15});
  EXPECT_EQ(Translator().GetandSetLastLine(602), (ByteArray{119, 0}));
  EXPECT_EQ(Translator().GetandSetLastPort(603), (ByteArray{14, 0}));

  // On KX512 the count is 12 whatever port was in use before, and the last line and last port
  // items are empty.
  SetController("Pelko", "KX512 ISS 25");
  EXPECT_EQ(Translator().GetandSetNumPorts(514), ByteArray{12});
  EXPECT_TRUE(Translator().GetandSetLastLine(602).empty());
  EXPECT_TRUE(Translator().GetandSetLastPort(603).empty());
}

TEST_F(InputOutputPortsTest, FewPortsStillCountTwelveAndKelmoAlwaysTwelve) {
  SetController("Kelmo", "KX513 ISS 1");
  Name(3, QStringLiteral("A"));
  EXPECT_EQ(Translator().GetandSetNumPorts(514), ByteArray{12});
  EXPECT_EQ(Translator().GetandSetLastPort(603), (ByteArray{11, 0}));
  EXPECT_EQ(Translator().GetandSetPortFunctions(516), (ByteArray{0, 1, 19, 20, 5, 6, 3, 4, 9, 10, 7, 2}));
}

TEST_F(InputOutputPortsTest, CardTypesNumberTheCardsInUse) {
  SetController("Pelko", "KX513 ISS 1");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_0, CCardInfo::kBackplane16_0});
  // There are 16 entries, with 255 for no card. The first card goes to entry 1, so entry 0 stays
  // 255 and the third card is at entry 3. No line is named: the cards count by their type alone.
  ByteArray expected(16, 255);
  expected[1] = 0;  // 24/4
  expected[2] = 0;  // 24/0 written as a 24/4
  expected[3] = 2;  // backplane
  EXPECT_EQ(Translator().GetandSetCardTypes(891), expected);
  SetController("Murv", "KX513 ISS 1");
  EXPECT_TRUE(Translator().GetandSetCardTypes(891).empty());
}

// Two boards in use bring a warning, not a refusal, so the byte is still sent with both boards in
// it.
TEST_F(InputOutputPortsTest, RaskWithTwoBoardsWarns) {
  SetController("Rask", "KX512 ISS 6");
  Name(32, QStringLiteral("A"));  // board 0
  Name(64, QStringLiteral("B"));  // board 1
  const ByteArray boards = Translator().GetandSetIOBoards(352);
  ASSERT_EQ(boards.size(), 1u);
  // Counts the bits without fixing which ones they are: each used board must give one.
  EXPECT_EQ(std::popcount(unsigned(boards[0])), 2);
  EXPECT_EQ(WarningLines(), QStringList{Text(41624)});
}

TEST_F(InputOutputPortsTest, MurvCountsAUsedBoardAfterAnUnusedOne) {
  Name(8 * 8, QStringLiteral("B"));  // only a later board
  const ByteArray boards = Translator().GetandSetIOBoards(352);
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_NE(boards[0], 0) << "the used board has its bit";
  EXPECT_EQ(boards[0] & 1, 0) << "the first board is not used";
}

// One accepted card list is followed by four that each break a single rule. A broken rule gives
// its error text and leaves the whole boards item empty.
TEST_F(InputOutputPortsTest, KelmoElvCardRulesEmptyTheBoards) {
  const struct {
    std::initializer_list<std::uint32_t> cards;
    QStringList errors;
  } cases[] = {
      {{CCardInfo::kSerial24_4, CCardInfo::kSerial24_4}, {}},
      {{CCardInfo::kSerial24_16, CCardInfo::kSerial24_4}, {Text(40666)}},
      {{CCardInfo::kSerial24_4, CCardInfo::kBackplane16_0, CCardInfo::kBackplane16_0,
        CCardInfo::kBackplane16_0},
       {Text(40669)}},
      {{CCardInfo::kSerial24_4, CCardInfo::kSerial24_4, CCardInfo::kSerial24_0}, {Text(40668)}},
      {{CCardInfo::kSerial24_4, CCardInfo::kExternalSde32_0}, {Text(40670)}},
  };
  for (const auto& c : cases) {
    SetController("Kelmo ELV", "KX513 ISS 1");
    SetCards(c.cards);
    // A used line on every card.
    int port = 0;
    // Names the first line of each card, moving on by the card's port count. The first unused card
    // ends the loop, because SetCards puts the padding after the given cards.
    for (const CCardInfo& card : Io().m_cards.Cards()) {
      if (!card.IsInUse()) break;
      Name(8 * port, QStringLiteral("L%1").arg(port));
      port += card.GetNumPorts();
    }
    // Setting up a case must not count towards its errors, nor may those of the case before.
    CTTranslate::ClearReportTexts();
    const ByteArray boards = Translator().GetandSetIOBoards(352);
    EXPECT_EQ(ErrorLines(), c.errors) << c.cards.size();
    EXPECT_EQ(boards.empty(), !c.errors.isEmpty()) << c.cards.size();
    // The next case places its cards on other ports, so names left from this one could make the
    // wrong cards count as used.
    for (int n = 0; n < Io().GetNumIOLines(); ++n) Line(n).Clear();
  }
}

TEST_F(InputOutputPortsTest, UDLinesStopAtEight) {
  for (int n = 0; n < 8; ++n) Line(2 * n).SetUDSet(1);
  EXPECT_EQ(Translator().GetandSetUDLines(342), (ByteArray{0, 2, 4, 6, 8, 10, 12, 14}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  Line(40).SetUDSet(1);
  EXPECT_TRUE(Translator().GetandSetUDLines(342).empty());
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].endsWith(Text(41553)));
}

TEST_F(InputOutputPortsTest, DfmItemsFollowTheLetters) {
  // No DFM line: every DFM item but 373 is empty.
  EXPECT_TRUE(Translator().GetandSetDFMTypeMasks(374, 0).empty());
  EXPECT_TRUE(Translator().GetandSetDFMTypeMasks(375, 1).empty());
  EXPECT_TRUE(Translator().GetandSetDFMGroupTimes(208, 0).empty());
  EXPECT_TRUE(Translator().GetandSetDFMGroupTimes(209, 1).empty());
  EXPECT_TRUE(Translator().GetandSetPedDemandDFMGroups(389).empty());
  EXPECT_TRUE(Translator().GetandSetDFMGroupPortMasks(345).empty());
  Name(2 * 8 + 3, QStringLiteral("DA"));
  Line(2 * 8 + 3).SetDFM('A');
  Line(2 * 8 + 3).SetDFMGroup(3);
  Name(5, QStringLiteral("DI"));
  Line(5).SetDFM('I');
  Line(6).SetDFM('I');  // no name: monitored in 374 but not enabled in 373
  const ByteArray type0 = Translator().GetandSetDFMTypeMasks(374, 0);
  const ByteArray type1 = Translator().GetandSetDFMTypeMasks(375, 1);
  const ByteArray enabled = Translator().GetandSetDFMLines(373);
  ASSERT_EQ(type0.size(), 12u);
  EXPECT_EQ(type1[2], 8);
  EXPECT_EQ(type0[2], 255) << "bit 3 of 374 stays set";
  EXPECT_EQ(type0[0], 255 & ~0x60);
  // Lines 5 and 6 are monitored in no group, which the Inputs and Outputs
  // screen refuses: error lines naming the line and bit, and not enabled.
  EXPECT_EQ(enabled[0], 255);
  EXPECT_EQ(enabled[2], 255 & ~0x08);
  // Read before the group items are asked for, so these two errors come from the three calls
  // above.
  const QStringList errors = ErrorLines();
  ASSERT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("DI")) &&
              errors[0].endsWith(QStringLiteral("You must specify a DFM Group for bit 5.")))
      << errors[0].toStdString();
  EXPECT_TRUE(errors[1].endsWith(QStringLiteral("You must specify a DFM Group for bit 6.")))
      << errors[1].toStdString();
  // Below KX513 issue 1 the group masks by port, from it the group per line.
  const ByteArray byPort = Translator().GetandSetDFMGroupPortMasks(345);
  ASSERT_EQ(byPort.size(), 8u * 12);
  EXPECT_EQ(byPort[3 * 12 + 2], 8);
  EXPECT_EQ(std::count(byPort.begin(), byPort.end(), 0), 8 * 12 - 1);
  EXPECT_TRUE(Translator().GetandSetLineDFMGroups(460).empty());
  SetController("Murv", "KX513 ISS 1");
  EXPECT_TRUE(Translator().GetandSetDFMGroupPortMasks(345).empty());
  const ByteArray byLine = Translator().GetandSetLineDFMGroups(460);
  ASSERT_EQ(byLine.size(), 96u);
  EXPECT_EQ(byLine[19], 3);
  EXPECT_EQ(byLine[5], 255);
}

TEST_F(InputOutputPortsTest, DfmTimesWarnWithoutGroups) {
  Line(0).SetDFM('A');
  EXPECT_TRUE(Translator().GetandSetDFMGroupTimes(208, 0).empty());
  EXPECT_TRUE(Translator().GetandSetHandsetDFMLimits(748, 0).empty());
  EXPECT_EQ(WarningLines().size(), 2);
}

TEST_F(InputOutputPortsTest, PedestrianPushbuttonDfmGroup) {
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  CDPhase& ped = *CDPhases::GetPhase(1);
  // Being a pedestrian phase comes from the lamp sequence: sequence 5 is marked as pedestrian and
  // the phase is then given type 5. Without this its demand inputs would not be those of a
  // pedestrian phase.
  CDLampSequence::GetSequence(5)->SetPedestrian();
  ped.SetTypeNo(5);
  Name(12, QStringLiteral("PB"));
  Line(12).SetDFM('A');
  Line(12).SetDFMGroup(3);
  ASSERT_EQ(ped.SetVADemInput(0, QStringLiteral("PB")), 0);
  ASSERT_EQ(ped.SetVADemInput(1, QStringLiteral("NONE")), 0);
  ASSERT_EQ(ped.SetVADemInput(2, QStringLiteral("X#")), 0);
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetPedDemandDFMGroups(389), ByteArray{8});
  EXPECT_EQ(ErrorLines(), QStringList{StringTable::Instance().Format(41547, {QStringLiteral("NONE")})});
}

// A line's fault monitoring group is 0 to 7 or 255 (none); a number past the
// groups (only from a hand-edited file) has no bit in the group masks and no
// group in the per-line item: it is an error line naming the line, never
// dropped without a word nor sent as a group the controller lacks.
TEST_F(InputOutputPortsTest, AGroupPastTheEighthIsAnErrorNamingTheLineAndNoGroup) {
  const QString range = QStringLiteral(" cannot be sent to the controller: it must be from 0 to 7.");
  Name(4, QStringLiteral("DA"));
  Line(4).SetDFM('A');
  // Group 7 is the highest allowed. Groups 8 and 254 further down are the two ends of the refused
  // range, since 255 stands for none.
  Line(4).SetDFMGroup(7);
  Name(5, QStringLiteral("DB"));
  Line(5).SetDFM('A');
  Line(5).SetDFMGroup(8);
  // This line is left without a name, so that its error has to give the line number instead.
  Line(6).SetDFM('A');
  Line(6).SetDFMGroup(254);
  CTTranslate::ClearReportTexts();
  const ByteArray byPort = Translator().GetandSetDFMGroupPortMasks(345);
  ASSERT_EQ(byPort.size(), 8u * 12);
  EXPECT_EQ(byPort[7 * 12], 0x10) << "group 7 keeps its bit";
  EXPECT_EQ(std::count(byPort.begin(), byPort.end(), 0), 8 * 12 - 1);
  EXPECT_EQ(ErrorLines(), (QStringList{GetItemIdDescription(345) + ", I/O line DB - 8" + range,
                                       GetItemIdDescription(345) + ", I/O line 6 - 254" + range}));

  SetController("Murv", "KX513 ISS 1");
  CTTranslate::ClearReportTexts();
  const ByteArray byLine = Translator().GetandSetLineDFMGroups(460);
  ASSERT_EQ(byLine.size(), 96u);
  EXPECT_EQ(byLine[4], 7);
  EXPECT_EQ(byLine[5], 255) << "no group, not group 8";
  EXPECT_EQ(byLine[6], 255);
  EXPECT_EQ(ErrorLines(), (QStringList{GetItemIdDescription(460) + ", I/O line DB - 8" + range,
                                       GetItemIdDescription(460) + ", I/O line 6 - 254" + range}));

  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  CDLampSequence::GetSequence(5)->SetPedestrian();
  CDPhases::GetPhase(0)->SetTypeNo(5);
  // The refused line is entered first to show that its error does not end the search: DA in the
  // next slot still gives 1 << 7 = 0x80.
  ASSERT_EQ(CDPhases::GetPhase(0)->SetVADemInput(0, QStringLiteral("DB")), 0);
  ASSERT_EQ(CDPhases::GetPhase(0)->SetVADemInput(1, QStringLiteral("DA")), 0);
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetPedDemandDFMGroups(389), ByteArray{0x80});
  EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(389) + ", I/O line DB - 8" + range});
}

// With no time set on any line the item is empty. One time is enough to send all 96 bytes, with 0
// for the lines that have none.
TEST_F(InputOutputPortsTest, ExtensionTimesNeedKX512Issue5) {
  EXPECT_TRUE(Translator().GetandSetExtensionTimes(433).empty()) << "all codes 0";
  Line(9).SetExtTimeInc(2);
  Line(9).SetExtTimeDec(4);
  const ByteArray times = Translator().GetandSetExtensionTimes(433);
  ASSERT_EQ(times.size(), 96u);
  EXPECT_EQ(times[9], 18);
  EXPECT_EQ(std::count(times.begin(), times.end(), 0), 95);
  EXPECT_TRUE(ErrorLines().isEmpty());
  SetController("Murv", "KX512 ISS 4");
  EXPECT_TRUE(Translator().GetandSetExtensionTimes(433).empty());
  // Older firmware gives warnings instead of errors: the facility's own text, then the common one.
  ASSERT_EQ(WarningLines().size(), 2);
  EXPECT_TRUE(WarningLines()[0].endsWith(Text(41585)));
  EXPECT_EQ(WarningLines()[1], kNotSupported);
}

// An extension time the time byte cannot hold names its line (by name, or
// by number when it has none) and is sent as nothing; older firmware, which
// takes no extension times, only warns of it.
TEST_F(InputOutputPortsTest, AnExtensionTimeTheTimeByteCannotHoldIsAnErrorNamingTheLine) {
  Name(9, QStringLiteral("DET9"));
  Line(9).SetExtTimeInc(2);
  Line(9).SetExtTimeDec(5);
  Line(10).SetExtTimeInc(40);
  Line(10).SetExtTimeDec(12);
  Line(11).SetExtTimeInc(0);
  Line(11).SetExtTimeDec(2);
  const ByteArray times = Translator().GetandSetExtensionTimes(433);
  ASSERT_EQ(times.size(), 96u);
  EXPECT_EQ(std::count(times.begin(), times.end(), 0), 95);
  EXPECT_EQ(times[11], 1);
  const QString refused =
      QStringLiteral(" cannot be sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2.");
  const QString title = GetItemIdDescription(433);
  EXPECT_EQ(ErrorLines(), (QStringList{title + ", I/O line DET9 - 2.5" + refused,
                                       title + ", I/O line 10 - 40.12" + refused}));
  CTTranslate::ClearReportTexts();
  // The same two bad times are still set, but the item is refused as a whole before they matter,
  // so no error names a line.
  SetController("Murv", "KX512 ISS 4");
  EXPECT_TRUE(Translator().GetandSetExtensionTimes(433).empty());
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_EQ(WarningLines().size(), 2);
}

// A required line holds its own number and the others hold 255. A name alone is not enough: SPARE
// is named but not required, so it stays 255 and brings a warning.
TEST_F(InputOutputPortsTest, RequiredLines) {
  Name(4, QStringLiteral("REQ"));
  Name(7, QStringLiteral("SPARE"), false);
  const ByteArray lines = Translator().GetandSetRequiredLines(434);
  ASSERT_EQ(lines.size(), 96u);
  EXPECT_EQ(lines[4], 4);
  EXPECT_EQ(lines[7], 255);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), 255), 95);
  ASSERT_EQ(WarningLines().size(), 2) << "41611 holds a line break";
  // The report line has a title before the first " - ", so the part after it is compared with the
  // start of the text, which continues on the second report line.
  EXPECT_TRUE(Text(41611).startsWith(WarningLines()[0].section(QStringLiteral(" - "), 1)));

  SetController("Murv", "KX512 ISS 5");
  CTTranslate::ClearReportTexts();
  EXPECT_TRUE(Translator().GetandSetRequiredLines(434).empty());
  ASSERT_EQ(WarningLines().size(), 2);
  EXPECT_TRUE(WarningLines()[0].endsWith(Text(41608)));
  EXPECT_EQ(WarningLines()[1], kNotSupported);
}

// Each character of a name is one byte: a name whose first eight characters
// hold one beyond U+00FF is an error line naming the line and stays blank,
// never its low bytes; past the eighth character nothing is sent or checked.
TEST_F(InputOutputPortsTest, SignalNamesAreAByteACharacterAndRefuseWiderCharacters) {
  // The escape takes exactly four hex digits, so the C, D, E and F after it are letters of the
  // name. The wide character is third, and its low byte alone would be 0x41, a false A.
  Name(1, QString::fromUtf8("AB\u0141CDEFGHIJ"));  // L with stroke: 0x0141
  Name(2, QString::fromUtf8("D\u00C9T2"));         // E acute: 0xC9, one byte
  Name(3, QString::fromUtf8("ABCDEFGH\u0141"));
  Name(91, QStringLiteral("Z"));  // the Murv's last line
  const ByteArray names = Translator().GetandSetSignalNames(838);
  ASSERT_EQ(names.size(), 96u * 8);
  EXPECT_EQ(ByteArray(names.begin() + 8, names.begin() + 16), ByteArray(8, 0));
  EXPECT_EQ(ByteArray(names.begin() + 16, names.begin() + 24), (ByteArray{'D', 0xC9, 'T', '2', 0, 0, 0, 0}));
  EXPECT_EQ(ByteArray(names.begin() + 24, names.begin() + 32),
            (ByteArray{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
  // The error quotes just the first eight characters, the part that would have been sent.
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(838) + QString::fromUtf8(", I/O line 1 - AB\u0141CDEFG") +
                        " cannot be sent to the controller: each character must be from U+0000 to "
                        "U+00FF."});
  EXPECT_EQ(ByteArray(names.begin() + 91 * 8, names.begin() + 92 * 8), (ByteArray{'Z', 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(std::all_of(names.begin() + 92 * 8, names.end(), [](std::uint8_t b) { return b == 0; }))
      << "0 past the list";
  SetController("Murv", "KX512 ISS 4");
  EXPECT_TRUE(Translator().GetandSetSignalNames(838).empty());
}

TEST_F(InputOutputPortsTest, InvertedLines) {
  Line(0).SetInv(1);
  Line(17).SetInv(1);
  const ByteArray inverted = Translator().GetandSetInvertedLines(353);
  ASSERT_EQ(inverted.size(), 12u);
  EXPECT_EQ(inverted[0], 1);
  EXPECT_EQ(inverted[2], 2);
}

TEST_F(InputOutputPortsTest, LineItemsWithoutTheIoDataAreEmptyWithAnError) {
  // Only the translator is called after this, not Line() or Io(), so the I/O data stays absent for
  // all three items. Each must return empty and add one error.
  CDInputsOutputs::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetInvertedLines(353).empty());
  EXPECT_TRUE(Translator().GetandSetUDLines(342).empty());
  EXPECT_TRUE(Translator().GetandSetRequiredLines(434).empty());
  EXPECT_EQ(ErrorLines().size(), 3);
}

TEST_F(InputOutputPortsTest, SymbolAddresses) {
  // Starting from -1 makes a call that leaves the outputs alone show up in the comparisons.
  int address = -1, mask = -1;
  int expectedAddress = 0, expectedMask = 0;
  // The expected values come from the compiler's own lookup, so the test holds no addresses. A
  // symbol has a leading star, may be in lower case and may use the short forms SCR for SCRT and
  // RGH for ROUGH.
  ASSERT_NE(CCCompile::LookupOperand(u"SCRT5", &expectedAddress, &expectedMask), 0);
  for (const char* name : {"*SCR5", "*SCRT5", "*scrt5"}) {
    EXPECT_NE(CTInputOutput::GetSymbolAddress(QString::fromLatin1(name), address, mask), 0) << name;
    EXPECT_EQ(address, expectedAddress) << name;
    EXPECT_EQ(mask, expectedMask) << name;
  }
  ASSERT_NE(CCCompile::LookupOperand(u"ROUGH3", &expectedAddress, &expectedMask), 0);
  EXPECT_NE(CTInputOutput::GetSymbolAddress(QStringLiteral("*RGH3"), address, mask), 0);
  EXPECT_EQ(address, expectedAddress);
  EXPECT_EQ(mask, expectedMask);
  // An unknown symbol returns 0, so callers have to check the result before using the address and
  // mask.
  EXPECT_EQ(CTInputOutput::GetSymbolAddress(QStringLiteral("*NOSUCHTHING"), address, mask), 0);
}

TEST_F(InputOutputPortsTest, SimulatorTextOf96Lines) {
  SetController("Rask", "KX512 ISS 6");
  ASSERT_EQ(Io().GetNumIOLines(), 96);
  Name(0, QStringLiteral("A1"));
  Name(9, QStringLiteral("B2"));
  // Each port starts on a new line and each name is quoted and followed by a comma, even the last
  // of a port. Unnamed lines give empty quotes, and no line break ends the text.
  QString expected = QStringLiteral("[I/O]");
  for (int n = 0; n < 96; ++n) {
    if (n % 8 == 0) expected += QStringLiteral("\nPort : ");
    expected += n == 0   ? QStringLiteral("\"A1\",")
                : n == 9 ? QStringLiteral("\"B2\",")
                         : QStringLiteral("\"\",");
  }
  EXPECT_EQ(CTInputOutput::GetSimulatorIOText(), expected);
  EXPECT_TRUE(CTInputOutput::GetSimulatorIOText().startsWith(
      QStringLiteral("[I/O]\nPort : \"A1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\nPort : \"\",\"B2\",")));
}

}  // namespace
