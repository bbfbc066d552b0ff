/*
 * Drives the CDInputsOutputs singleton through hardware changes, saves, loads and phase edits, and
 * compares the lines, ports, cards and aspect drives that result. The fixture sets a controller
 * model in CDConfigGeneral, makes the object, then changes inputs such as the SDE settings or the
 * line names and asks for a new table with BuildPortTable. Section tests use the Save, Load and
 * Crc helpers or a whole file on disk. The phase tests mostly go through StructureChanger, which
 * edits the phase list and the I/O object together. These objects and the absorbed phase counts
 * are global, so the fixture releases them before and after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "datamodel/UnreadLines.h"
#include "facilities/InputsOutputs.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The I/O data object and its "[I/O]" section: sizes by controller model,
// the port table and default cards, the section text, and the phase hooks.
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class InputsOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    Release();
  }
  // Debug flags and the current edit name outlive the test like the singletons do, so they are put
  // back here and one test's settings cannot change the messages or results of the next.
  void TearDown() override {
    doc_.CloseSource();
    Release();
    DebugFlags::Set(0);
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  static void Release() {
    CDInputsOutputs::DeleteInstance();
    CDPhases::DeleteAll();
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDSdeSa::DeleteInstance();
    // The absorbed counts are static and go up on an append even when no I/O object exists, so
    // deleting the object is not enough to be sure of a start from 0.
    CAspectDriveList::ResetAbsorbedPhases();
  }
  // A general configuration and site data for the model, then the object.
  static CDInputsOutputs& Make(const char* hardware) {
    // The model must be set before the I/O object is made, because the object takes its number of
    // lines and its port table from it.
    CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(hardware));
    CDSiteData::GetInstance();
    return *CDInputsOutputs::GetInstance();
  }
  // Uses GetPointer, which does not make the object: a test has to call Make or GetInstance before
  // it, or it dereferences null.
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetPointer(); }
  // Needs an existing general configuration. The tests follow it with SizeIOLines to bring the
  // line array into step with the new model.
  static void SetHardware(const char* hardware) {
    CDConfigGeneral::GetPointer()->SetConHardware(QString::fromLatin1(hardware));
  }
  // One letter for each port in table order, 'I' for inputs and 'O' for outputs, so a whole layout
  // can be compared as a string.
  static QString Letters() {
    QString letters;
    for (const CPortLookup& port : Io().GetPortTable()) letters += QLatin1Char(port.m_type);
    return letters;
  }
  static std::vector<std::uint32_t> CardTypes() {
    std::vector<std::uint32_t> types;
    for (const CCardInfo& card : Io().m_cards.Cards()) types.push_back(card.m_type);
    return types;
  }
  // Returns the first line that starts with the key, or a null string if there is none. A key
  // without its colon also matches longer names: "IOLine3" would find "IOLine3:" or "IOLine30:",
  // whichever comes first.
  static QString LineOf(const QString& section, const QString& key) {
    for (const QString& line : section.split(u'\n'))
      if (line.startsWith(key)) return line;
    return {};
  }
  // Drops the "[I/O]" header line, since Load is given the text that follows it.
  static QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

  CJyxDoc doc_;
};

TEST_F(InputsOutputsTest, TheLineArrayFollowsTheControllerModel) {
  Make("Murv");
  ASSERT_EQ(Io().GetNumIOLines(), 92);
  ASSERT_TRUE(Io().GetIOLine(10)->SetName(QStringLiteral("Det A")));
  // 92 lines are 11 full ports of 8 and one of 4, so the count rounds up to 12.
  EXPECT_EQ(CDInputsOutputs::GetNumPorts(), 12);

  struct Step {
    const char* hardware;
    int lines;
  };
  for (const Step& step : {Step{"Rask", 96}, Step{"Vimbo", 248}, Step{"Murv", 92}, Step{"Kelmo", 96}}) {
    SCOPED_TRACE(step.hardware);
    SetHardware(step.hardware);
    Io().SizeIOLines();
    EXPECT_EQ(Io().GetNumIOLines(), step.lines);
    EXPECT_EQ(Io().GetIOLine(10)->GetName(), QStringLiteral("Det A")) << "a signal stays on its line";
    for (int n = 92; n < step.lines; ++n) EXPECT_TRUE(Io().GetIOLine(n)->GetName().isEmpty());
    // One past the end gives null rather than an exception, so callers can probe for a line.
    EXPECT_EQ(Io().GetIOLine(step.lines), nullptr);
  }
  // Without a configuration the maximum is 0. SizeIOLines must not take that as a size, or it
  // would throw away the 96 lines left by the last step.
  CDConfigGeneral::DeleteInstance();
  EXPECT_EQ(CDInputsOutputs::GetMaxNumIOLines(), 0);
  Io().SizeIOLines();
  EXPECT_EQ(Io().GetNumIOLines(), 96) << "nothing changes without a general configuration";
}

TEST_F(InputsOutputsTest, TheFixedTableHasItsOutputsWhereTheSdeUnitLeavesThem) {
  struct Case {
    std::uint8_t sdeSa;
    std::uint8_t internalSde;
    const char* letters;  // ports 0 to 11
  };
  const Case cases[] = {
      {0, 0, "IIIIOOIIOOIO"},
      {1, 0, "IIIIOOIIIIOO"},  // the external SDE/SA unit takes ports 8 and 9
      {1, 1, "IIIIOOIIOOIO"},  // SDE/SA on ordinary inputs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    Make("Rask");
    CDSiteData::GetPointer()->SetSdeSaReqd(c.sdeSa);
    CDSdeSa::GetInstance()->SetInternalSDE(c.internalSde);
    // The SDE settings were changed after the object was made, so the table is rebuilt before it
    // is read.
    Io().BuildPortTable(0);
    EXPECT_EQ(Letters().left(12), QLatin1String(c.letters));
    // The table has 31 entries even on a 96-line model, which uses only the first 12 of them. The
    // entries carry 255 as card type and 0xFF as line mask because no card stands behind them.
    EXPECT_EQ(Letters().size(), 31);
    for (const CPortLookup& port : Io().GetPortTable()) {
      EXPECT_EQ(port.m_lines, 0xFF);
      EXPECT_EQ(port.m_cardType, 255u);
    }
    EXPECT_EQ(Io().GetIOLine(95)->GetPort(), 11);
    EXPECT_EQ(Io().GetIOLine(95)->GetBit(), 7);
    EXPECT_EQ(Io().GetIOLine(95)->GetBitMask(), 0x80);
    EXPECT_TRUE(Io().GetIOLine(95)->IsType('O'));
    EXPECT_EQ(Io().GetIOLine(95)->GetCardType(), 255);
    EXPECT_TRUE(Io().m_cards.IsEmpty());
    Release();
  }
}

TEST_F(InputsOutputsTest, AVimboWithoutUtcOrSdeGetsSevenSmallCardsAndThreeUnused) {
  Make("Vimbo");
  ASSERT_EQ(Io().GetNumIOLines(), 248);
  // Type 0 is the 24/4 card with four ports and 255 an unused position with one. Seven cards make
  // 28 ports and three unused positions bring that to 31, which is 248 lines.
  EXPECT_EQ(CardTypes(), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 255, 255, 255}));
  EXPECT_EQ(Io().m_cards.GetAt(0).m_sde, 1u);
  for (int i = 1; i < Io().m_cards.GetSize(); ++i) EXPECT_EQ(Io().m_cards.GetAt(i).m_sde, 0u);
  EXPECT_EQ(Letters(), QStringLiteral("IIIO").repeated(7) + QStringLiteral("III"));
  // The 24/4 output port fits four lines; an unused port none.
  EXPECT_TRUE(Io().GetIOLine(27)->IsAvailable());
  EXPECT_FALSE(Io().GetIOLine(28)->IsAvailable());
  EXPECT_FALSE(Io().GetIOLine(240)->IsAvailable());
  EXPECT_EQ(Io().GetIOLine(28)->GetCardType(), 0);
  EXPECT_EQ(Io().GetIOLine(247)->GetCardType(), 255);
}

TEST_F(InputsOutputsTest, MoreThanFourNamedOutputsAskForA24By16CardCarryingTheUtcFlag) {
  Make("Vimbo");
  for (int n = 24; n < 29; ++n) ASSERT_TRUE(Io().GetIOLine(n)->SetName(QStringLiteral("Out%1").arg(n)));
  ASSERT_TRUE(Io().GetIOLine(28)->IsType('O'));
  Io().BuildPortTable(1);
  // The 24/16 card takes five ports, three in and two out. With six 24/4 cards that makes 29, so
  // two unused positions are left instead of three to reach 31.
  EXPECT_EQ(CardTypes(), (std::vector<std::uint32_t>{1, 0, 0, 0, 0, 0, 0, 255, 255}));
  EXPECT_EQ(Io().m_cards.GetAt(0).m_utc, 1u);
  EXPECT_EQ(Io().m_cards.GetAt(1).m_sde, 1u) << "the first small card takes the SDE flag";
  EXPECT_EQ(Io().m_cards.GetAt(0).GetDescription(), QStringLiteral("Serial IO 24/16"));
  // The card itself is not touched between the two descriptions. The "(UTC)" ending depends on the
  // site data at the time of the call, not on m_utc alone.
  CDSiteData::GetPointer()->SetUTCReqd(1);
  CDSiteData::GetPointer()->SetFreestandingOTUReqd(1);
  EXPECT_EQ(Io().m_cards.GetAt(0).GetDescription(), QStringLiteral("Serial IO 24/16 (UTC)"));
}

TEST_F(InputsOutputsTest, TheFirstCardFollowsTheSdeUnitTheModelAndTheBackplane) {
  struct Case {
    const char* hardware;
    std::uint8_t externalSde;
    std::uint8_t cpuIo;
    int backplaneLines;
    std::vector<std::uint32_t> firstTypes;
  };
  // Each row changes one condition and gives the types of the first three cards. The rest of the
  // chain is checked only by its total of ports and SDE flags.
  const Case cases[] = {
      {"Vimbo", 1, 0, 0, {5, 0, 0}},
      {"Kelmo ELV", 0, 0, 0, {0, 0, 0}},
      {"Pelko", 0, 1, 0, {0, 0, 0}},
      {"Vimbo", 0, 0, 17, {2, 2, 0}},  // 17 lines: 3 ports, 2 cards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hardware);
    Make(c.hardware);
    CDSiteData::GetPointer()->SetSdeSaReqd(c.externalSde);
    CDConfigGeneral::GetPointer()->SetCpuIo(c.cpuIo);
    // Marks the lines from 0 upward, so 17 lines fill ports 0 and 1 and reach one line into port
    // 2: three ports that need a backplane card.
    for (int n = 0; n < c.backplaneLines; ++n) Io().GetIOLine(n)->SetBackplane(1);
    Io().BuildPortTable(1);
    const std::vector<std::uint32_t> types = CardTypes();
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(std::vector<std::uint32_t>(types.begin(), types.begin() + 3), c.firstTypes);
    int ports = 0, sdeFlags = 0;
    for (const CCardInfo& card : Io().m_cards.Cards()) {
      ports += card.GetNumPorts();
      sdeFlags += int(card.m_sde);
    }
    // Whatever cards lead the chain, the others must fill it to exactly 31 ports, or the 248 lines
    // and the port table would not match.
    EXPECT_EQ(ports, 31);
    EXPECT_EQ(sdeFlags, 1) << "one card carries the SDE flag";
    Release();
  }
}

TEST_F(InputsOutputsTest, The248LineSectionEndsWithTheCardsAndTheirManualFlags) {
  Make("Vimbo");
  Io().m_cards.RemoveAll();
  CCardInfo utcCard;
  utcCard.m_type = CCardInfo::kSerial24_16;
  utcCard.m_utc = 1;
  Io().m_cards.Add(utcCard);
  // The 24/16 card has five ports and each default card, an unused one, has one: 5 + 26 = 31. The
  // chain is full with 27 cards.
  for (int i = 0; i < 26; ++i) Io().m_cards.Add(CCardInfo());
  const QString section = Save(Io());
  // The line starts with the card count, then gives type, SDE flag and UTC flag for each card. The
  // first card therefore reads 1,0,1.
  EXPECT_EQ(LineOf(section, QStringLiteral("IOCardData")),
            QStringLiteral("IOCardData:27,1,0,1,") + QStringLiteral("255,0,0,").repeated(26));
  EXPECT_EQ(LineOf(section, QStringLiteral("ManualAlloc")),
            QStringLiteral("ManualAlloc:") + QStringLiteral("0,").repeated(27));
  EXPECT_TRUE(section.endsWith(QStringLiteral("\n**EOO\n")));
  EXPECT_TRUE(section.startsWith(QStringLiteral("[I/O]\nIOLine0:")));

  // The card types count one byte each (type + 1), nothing else of the cards.
  const std::uint8_t crc = Crc(Io());
  Io().m_cards.ElementAt(1).m_manualAlloc = 1;
  Io().m_cards.ElementAt(0).m_sde = 1;
  EXPECT_EQ(Crc(Io()), crc);
  Io().m_cards.ElementAt(1).m_type = 0;
  // Type 255 counts 256 and type 0 counts 1, a drop of 255. The checksum is one byte, so after the
  // wrap the result is the old value plus 1.
  EXPECT_EQ(Crc(Io()), std::uint8_t(crc - 255));
}

TEST_F(InputsOutputsTest, The96LineSectionHasNoCardLinesAndNoCardChecksum) {
  Make("Rask");
  const QString section = Save(Io());
  EXPECT_FALSE(section.contains(QStringLiteral("IOCardData")));
  EXPECT_FALSE(section.contains(QStringLiteral("ManualAlloc")));
  EXPECT_EQ(section.count(QStringLiteral("IOLine")), 96);
  const std::uint8_t crc = Crc(Io());
  // A card is added by hand to show that the line count decides whether cards are summed, not
  // whether the list happens to be empty.
  Io().m_cards.Add(CCardInfo());
  EXPECT_EQ(Crc(Io()), crc);
}

TEST_F(InputsOutputsTest, SectionsOfEachSizeRoundTripThroughTheDocument) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The three models give 92, 96 and 248 lines, so both fixed-table sizes and the card layout go
  // through the file.
  for (const char* hardware : {"Murv", "Rask", "Pelko"}) {
    SCOPED_TRACE(hardware);
    const QString path = folder.filePath(QStringLiteral("io.QSD"));
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    SetHardware(hardware);
    Io().SizeIOLines();
    Io().BuildPortTable(1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    ASSERT_TRUE(StructureChanger::AppendDummyPhase());
    CDInOut& line = *Io().GetIOLine(20);
    ASSERT_TRUE(line.SetName(QStringLiteral("Det 1")));
    line.SetUsage(1, 2);
    line.SetUDSet(1);
    line.SetRequired(1);
    Io().m_aspectDrives.GetAspectDrive(4)->SetTermBlock(QStringLiteral("TB2"));
    // The fixed-table models hold no cards, so the flag can be set only where a third card exists.
    if (Io().m_cards.GetSize() > 2) Io().m_cards.ElementAt(2).m_manualAlloc = 1;
    std::uint8_t crc = 0;
    doc_.CalculateCrc(&crc);
    ASSERT_EQ(doc_.SaveAs(path), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the first save are the reference. A value lost, reordered or changed by the
    // load would show up in the second save.
    const QByteArray saved = file.readAll();
    file.close();
    // Closing the document clears the held data, so the values checked below have to come from the
    // file.
    doc_.CloseSource();

    ASSERT_EQ(doc_.Load(path), kLoadOk);
    EXPECT_EQ(Io().GetIOLine(20)->GetName(), QStringLiteral("Det 1"));
    EXPECT_EQ(Io().GetUDCount(), 1);
    // The absorbed counts are not set by the test after the load: they must be worked out again to
    // match three real phases and one dummy phase.
    EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 3);
    EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
    ASSERT_EQ(doc_.SaveAs(path), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();
    doc_.CloseSource();
  }
}

TEST_F(InputsOutputsTest, KeysThatNameNoLineOrDriveAreDroppedForDevelopersOnly) {
  DebugFlags::Set(1);
  Make("Vimbo");
  const std::uint8_t crc = Crc(Io());
  const QString body = QStringLiteral(
      "IOLine300:x,0,I,0,1,,,0,0,0,N,255,0,0,0,0,0,0,0,0,0,0,0,0,0,255,0,0,0,0,0,0,\n"
      "IOLine05:y,0,I,0,1,,,0,0,0,N,255,0,0,0,0,0,0,0,0,0,0,0,0,0,255,0,0,0,0,0,0,\n"
      "Aspect96:Phase,,0,\n"
      "Unknown:1\n"
      "**EOO\n");
  ASSERT_EQ(Load(Io(), body), 0);
  EXPECT_EQ(Crc(Io()), crc);
  // The drive list grows to the position it is given, so an out-of-range position has to be
  // refused before the list is extended.
  EXPECT_EQ(Io().m_aspectDrives.m_drives.size(), 0u);
  // A line of no key of the section is reported too: a save would drop it.
  EXPECT_EQ(Ui().CountShown(42049), 4);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDInputOutputs::Load failed to find match")));
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("CDInputOutputs::Load failed to find match for (or failed to load) "
                                       "the following: Unknown:1")));
}

TEST_F(InputsOutputsTest, CardLinesReadInTheirOwnOrder) {
  Make("Vimbo");
  // A copy, because the loads below replace the table held by the object.
  const PortTable table = Io().GetPortTable();
  // Flags before the cards are read change nothing.
  ASSERT_EQ(Load(Io(), QStringLiteral("ManualAlloc:1,1,1,\n**EOO\n")), 0);
  // Three flags were given while ten cards were held. They are ignored because no IOCardData line
  // came before them in this load.
  for (const CCardInfo& card : Io().m_cards.Cards()) EXPECT_EQ(card.m_manualAlloc, 0u);
  // A missing value repeats the one before.
  ASSERT_EQ(Load(Io(), QStringLiteral("IOCardData:3,1,0,1,0,\nManualAlloc:1,\n**EOO\n")), 0);
  // Card 0 reads 1,0,1 and card 1 has only its type 0. What is missing is carried over field by
  // field, so card 1 takes UTC 1 from card 0, and the single manual flag spreads to all three
  // cards.
  ASSERT_EQ(Io().m_cards.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Io().m_cards.GetAt(i).m_manualAlloc, 1u);
    EXPECT_EQ(Io().m_cards.GetAt(i).m_prevIdx, -1);
  }
  EXPECT_EQ(Io().m_cards.GetAt(1).m_type, 0u);
  EXPECT_EQ(Io().m_cards.GetAt(1).m_utc, 1u);
  EXPECT_EQ(Io().m_cards.GetAt(2).m_type, 0u);
  // Fewer ports than lines: the lines past the cards are on no port.
  EXPECT_EQ(Io().GetPortTable().size(), 13u);
  EXPECT_EQ(Io().GetIOLine(103)->GetPort(), 12);
  EXPECT_EQ(Io().GetIOLine(104)->GetPort(), 255);
  EXPECT_FALSE(Io().GetIOLine(104)->IsAvailable());
  // A count of 0 empties the cards and keeps the table.
  const PortTable before = Io().GetPortTable();
  ASSERT_EQ(Load(Io(), QStringLiteral("IOCardData:0,\n**EOO\n")), 0);
  EXPECT_TRUE(Io().m_cards.IsEmpty());
  EXPECT_EQ(Io().GetPortTable().size(), before.size());
  // The table kept is the 13-port one from the load before, not the 31-port one the object was
  // made with.
  EXPECT_NE(table.size(), before.size());
}

// Whatever hardware a section was saved for, the lines take the ports of the
// hardware they are loaded on, so that what is saved loads back the same: a
// 96-line section (no cards) read for a 248-line model, and a card line that
// comes before the lines.
TEST_F(InputsOutputsTest, LinesLoadedOn248LineHardwareTakeThePortsOfItsCards) {
  Make("Murv");
  ASSERT_TRUE(Io().GetIOLine(32)->SetName(QStringLiteral("Out A")));
  const QString murv = Body(Save(Io()));
  ASSERT_EQ(LineOf(murv, QStringLiteral("IOLine32:")).section(u',', 2, 2), QStringLiteral("O"));
  // A 24/16 card, six 24/4 cards and two unused: 31 ports.
  const QString cards = QStringLiteral("IOCardData:9,1,0,1,") + QStringLiteral("0,0,0,").repeated(6) +
                        QStringLiteral("255,0,0,").repeated(2) + u'\n';
  const QString cardsFirst = cards + murv.left(murv.indexOf(QStringLiteral("Aspect")));

  for (const QString& body : {murv, cardsFirst + QStringLiteral("**EOO\n")}) {
    SCOPED_TRACE(body.left(12).toStdString());
    Release();
    Make("Pelko");
    ASSERT_EQ(Load(Io(), body), 0);
    // Covers all 248 lines, including those from 92 on that the saved section does not mention.
    // They too must agree with the port table.
    for (int n = 0; n < Io().GetNumIOLines(); ++n) {
      const CDInOut& line = *Io().GetIOLine(n);
      const CPortLookup port = Io().GetPortEntry(n / 8);
      ASSERT_EQ(line.GetType(), port.m_type) << n;
      // The table holds the card type as a wider number than the line does, so it is cut to a byte
      // before the comparison.
      ASSERT_EQ(line.GetCardType(), std::uint8_t(port.m_cardType)) << n;
      ASSERT_EQ(line.GetPort(), n / 8) << n;
    }
    EXPECT_EQ(Io().GetIOLine(32)->GetName(), QStringLiteral("Out A"));
    const QString saved = Save(Io());
    const std::uint8_t crc = Crc(Io());
    // The second load starts from a new object, so equal text and checksum show that the first
    // load left nothing that a save fails to carry.
    Release();
    Make("Pelko");
    ASSERT_EQ(Load(Io(), Body(saved)), 0);
    EXPECT_EQ(Save(Io()), saved);
    EXPECT_EQ(Crc(Io()), crc);
  }
}

// The count is the length of the card list: one no chain can hold keeps the
// layout held whole, with its manual allocation flags, and the load names both
// lines.
TEST_F(InputsOutputsTest, ACardCountNoChainCanHoldIsRefused) {
  Make("Vimbo");
  const std::vector<std::uint32_t> types = CardTypes();
  // An unused position still takes a port, so 31 ports hold at most 31 cards and 32 is the first
  // count too many. The others are negative, too large for an int, and not a number.
  for (const char* line :
       {"IOCardData:32,0,0,0,", "IOCardData:-1,", "IOCardData:99999999999,", "IOCardData:x,"}) {
    SCOPED_TRACE(line);
    UnreadLineLog log;
    const UnreadLineLog::Scope recording(log);
    // The result is still 0: refusing the count does not fail the load. The flag line after it has
    // to be refused too, or its 1 would be spread over the cards that were kept.
    ASSERT_EQ(Load(Io(), QLatin1String(line) + QStringLiteral("\nManualAlloc:1,\n**EOO\n")), 0);
    EXPECT_EQ(CardTypes(), types);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].cause, UnreadCause::ListKept);
    // Entry 1 is the count itself, the first value on the line.
    EXPECT_EQ(log.Lines()[0].entries, QList<int>{1});
    EXPECT_EQ(log.Lines()[0].line, QLatin1String(line));
    EXPECT_EQ(log.Lines()[1].cause, UnreadCause::ListKept);
    EXPECT_EQ(log.Lines()[1].line, QStringLiteral("ManualAlloc:1,"));
  }
}

TEST_F(InputsOutputsTest, AfterALoadTheAbsorbedRealPhasesAreAThirdOfThePhaseDrives) {
  Make("Murv");
  // A wrong count is set first, so the 1 expected below can only come from the load working it out
  // again.
  CAspectDriveList::SetAbsorbedRealPhases(9);
  ASSERT_EQ(Load(Io(), QStringLiteral("Aspect0:Phase,,0,\nAspect1:PHASE,,0,\nAspect2:phase,,0,\n"
                                      "Aspect3:Phase,,0,\nAspect4:Phase,,0,\nAspect6:S1,,0,\n**EOO\n")),
            0);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 1);
  // The highest position read is 6, so the list has seven entries. Position 5 was not in the text
  // and holds null, which code walking the list has to allow for.
  ASSERT_EQ(Io().m_aspectDrives.m_drives.size(), 7u);
  EXPECT_EQ(Io().m_aspectDrives.GetAspectDrive(5), nullptr) << "a position skipped over stays empty";
  // The empty entry is neither saved nor counted.
  const QString section = Save(Io());
  EXPECT_FALSE(section.contains(QStringLiteral("Aspect5:")));
  EXPECT_TRUE(section.contains(QStringLiteral("Aspect6:S1,,0,")));
  // No value is compared: the call only has to get past the null entry.
  Crc(Io());
  // A hook deleting phase drives takes the empty entry like any other.
  CDPhases::AppendRealPhase();
  CDPhases::AppendRealPhase();
  CAspectDriveList::SetAbsorbedRealPhases(2);
  ASSERT_EQ(CDPhases::DelLastRealPhase(), 0);
  CDInputsOutputs::DelLastRealPhase();
  ASSERT_EQ(CDPhases::DelLastRealPhase(), 0);
  CDInputsOutputs::DelLastRealPhase();
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 0);
}

// ---------------------------------------------------------------- phase hooks

TEST_F(InputsOutputsTest, ADummyPhaseMakingFourPhasesMovesBitThreeToBitFour) {
  Make("Murv");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  CDInOut& line = *Io().GetIOLine(5);
  // Usage 1 is kept in the used-phase mask and usage 11 in the extended mask, one bit for each
  // phase. Both masks have to move together.
  line.SetUsage(1, 3);
  line.SetUsage(11, 3);
  line.SetUsage(1, 0);
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // The new phase has index 3, so bit 3 opens as 0 and what was there goes to bit 4. Bit 0 is
  // below it and stays: 0x01 + 0x10 = 0x11.
  EXPECT_EQ(line.GetUsedPhase(), 0x11u);
  EXPECT_EQ(line.GetUsedPhaseExt(), 0x10u);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
  EXPECT_EQ(Io().m_aspectDrives.m_drives.size(), 9u) << "dummy phases have no drives";
}

TEST_F(InputsOutputsTest, DeletingARealPhaseKeepsTheOtherPhaseDrivesAndRebuildsTheSigns) {
  Make("Vimbo");
  CDSiteData::GetPointer()->SetNoSwitchedSigns(2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_EQ(Io().m_aspectDrives.GetSignTripleCount(), 2);
  ASSERT_TRUE(StructureChanger::DeletePhase(1));
  QStringList uses;
  for (const auto& drive : Io().m_aspectDrives.m_drives) uses << drive->GetUse();
  // Two phases keep three drives each. Each sign then takes a triple with its name in the last
  // place, so 6 + 2 * 3 = 12 drives.
  EXPECT_EQ(uses, QStringList({"Phase", "Phase", "Phase", "Phase", "Phase", "Phase", "Not Used", "Not Used",
                               "S1", "Not Used", "Not Used", "S2"}));
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 2);
}

TEST_F(InputsOutputsTest, DeletingAPhaseRunsTheInputsAndOutputsLast) {
  Make("Murv");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  CDInOut& line = *Io().GetIOLine(0);
  line.SetUsage(1, 1);
  line.SetUsage(1, 2);
  line.SetUsage(1, 3);
  ASSERT_TRUE(StructureChanger::DeletePhase(2));  // the first dummy phase
  // Bits 1, 2 and 3 were set. Removing phase 2 drops its bit and moves bit 3 down to 2, which
  // leaves bits 1 and 2, or 0x6. The drives stay at 2 * 3.
  EXPECT_EQ(line.GetUsedPhase(), 0x6u);
  EXPECT_EQ(Io().m_aspectDrives.m_drives.size(), 6u);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
  ASSERT_TRUE(StructureChanger::DeletePhase(0));  // a real phase
  // Phase 0 was not used by the line, so nothing is lost, but both remaining bits move down one:
  // 0x6 becomes 0x3.
  EXPECT_EQ(line.GetUsedPhase(), 0x3u);
  EXPECT_EQ(Io().m_aspectDrives.m_drives.size(), 3u);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 1);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
}

TEST_F(InputsOutputsTest, InsertedPhasesOpenTheirBitAtTheirOwnPosition) {
  Make("Murv");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  CDInOut& line = *Io().GetIOLine(0);
  for (int phase = 0; phase < 5; ++phase) line.SetUsage(1, phase);
  line.ClearUsage(1, 1);  // bits 0, 2, 3, 4
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  // Bit 0 is below position 1 and stays, while bits 2, 3 and 4 move to 3, 4 and 5. The new bit 1
  // is 0.
  EXPECT_EQ(line.GetUsedPhase(), 0b111001u);
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(5));
  // Phases 0 to 3 are now real, so position 5 is the second dummy phase. Only bit 5 is at or above
  // it and moves to 6.
  EXPECT_EQ(line.GetUsedPhase(), 0b1011001u);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 4);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 3);
  EXPECT_EQ(Io().m_aspectDrives.m_drives.size(), 12u);
}

TEST_F(InputsOutputsTest, WithoutTheObjectAppendsOnlyCountAndDeletionsDoNothing) {
  CDSiteData::GetInstance();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 3);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
  ASSERT_TRUE(StructureChanger::DeletePhase(3));
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  // The phase list is down to two real phases and no dummy phase, yet the counts stay at 3 and 1,
  // since the deletion hooks leave them alone when there is no object.
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 3);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
  EXPECT_EQ(CDInputsOutputs::GetPointer(), nullptr);
  // Made now, the object covers the phases there are.
  CDInputsOutputs::GetInstance();
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 2);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 0);
  CDInputsOutputs::DeleteInstance();
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 0);
}

TEST_F(InputsOutputsTest, ChangingTheSdeArrangementMakesTheObjectFirst) {
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Murv"));
  ASSERT_EQ(CDInputsOutputs::GetPointer(), nullptr);
  // The configuration is set up beforehand, so the object made by this call is sized for a known
  // model.
  CDSdeSa::GetInstance()->SetInternalSDE(1);
  EXPECT_NE(CDInputsOutputs::GetPointer(), nullptr);
  EXPECT_EQ(CDSdeSa::GetPointer()->GetInternalSDE(), 1);
}

TEST_F(InputsOutputsTest, MadeWithoutAGeneralConfigurationTheObjectMakesOneFirst) {
  CDInputsOutputs::GetInstance();
  EXPECT_NE(CDConfigGeneral::GetPointer(), nullptr);
  EXPECT_EQ(Io().GetNumIOLines(), 92);
  EXPECT_EQ(Io().GetIOLine(0)->GetPort(), 0);
  EXPECT_EQ(Io().GetPortEntry(4).m_type, 'O');
  // The table has entries 0 to 30. Unlike GetIOLine, which gives null past the end, this throws.
  EXPECT_THROW(Io().GetPortEntry(31), std::invalid_argument);
}

TEST_F(InputsOutputsTest, ReplacingTheLinesTakesTheSameLineObjectsInTheirNewOrder) {
  Make("Murv");
  CDInOut* first = Io().GetIOLine(0);
  CDInOut* second = Io().GetIOLine(1);
  // Moving the array out leaves the object without its usual lines until ReplaceIOLines is called,
  // so nothing should read a line in between.
  IOLineArray reordered = std::move(Io().m_lines);
  std::swap(reordered[0], reordered[1]);
  Io().ReplaceIOLines(&reordered);
  EXPECT_EQ(Io().GetIOLine(0), second);
  EXPECT_EQ(Io().GetIOLine(1), first);
  // Null means no replacement, and the lines held are kept.
  Io().ReplaceIOLines(nullptr);
  EXPECT_EQ(Io().GetNumIOLines(), 92);
  EXPECT_EQ(CDInputsOutputs::GetNumCardsFor24(0), 0);
  // Rounds up by 24 lines to a card: 24 lines fit one card, and the 25th needs a second.
  EXPECT_EQ(CDInputsOutputs::GetNumCardsFor24(24), 1);
  EXPECT_EQ(CDInputsOutputs::GetNumCardsFor24(25), 2);
}

}  // namespace
