/*
 * Checks how the MOVA data of a site becomes the items sent to the controller: the F and G bit
 * tables, the flag bytes and the four reporting bytes. Tests of the first fixture fill the
 * CDMOVAData singleton, ask CTUtcMova for one item by its id and a selector, then compare the
 * returned bytes or words and the error and warning lines left behind. Those lines and the
 * singletons are shared state, so loops clear the report texts between cases and tear-down deletes
 * the translator. The second fixture runs a whole CTTranslate pass instead and reads the stored
 * payloads back from the PROM image.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "conditioning/Compile.h"
#include "conditioning/ConditioningOperandTable.h"
#include "conditioning/ExtendedIdFile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/MOVAData.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"
#include "translation/UtcMova.h"

namespace {

// The end of the error line of a deactivate timer the controller cannot hold.
const QString kDeactivateRange = QStringLiteral(
    " cannot be sent to the controller: it must be from 0.2 to 31.6 in steps of 0.2, its tenths 0, 2, 4 or "
    "6.");

// MOVA items of a 47514 issue 1 controller in MOVA mode.
class MovaItemsTest : public TranslationTest {
 protected:
  // The controller type is set before the mandatory objects are created. The last two calls are
  // made only so that the I/O data and the MOVA data exist: with either one deleted, the items
  // come back empty with a warning or an error.
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "47514 ISS 1");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDSiteData::GetInstance()->SetMOVAMode(1);
    CDInputsOutputs::GetInstance();
    Mova();
  }
  // The translator is a singleton, so it is deleted here for the next test to start with one of
  // its own, and before the base class takes its own set-up down.
  void TearDown() override {
    CTUtcMova::DeleteInstance();
    TranslationTest::TearDown();
  }
  static CTUtcMova& Translator() { return *CTUtcMova::GetInstance(); }
  static CDMOVAData& Mova() { return *CDMOVAData::GetInstance(); }
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware)));
  }
  // An operand of the conditioning table at byte 40 with mask 0x10.
  static QString OperandAtByte40() {
    // The first match is enough, as the tests need only some name with a known byte and mask. An
    // empty result means the table has no such operand, so the caller asserts on it before use.
    for (const CONDITIONING_OPERAND& operand : ConditioningOperandTable::Entries())
      if (operand.byte == 40 && operand.mask == 0x10) return operand.name;
    return {};
  }
  // The extended-identifier file of the working folder, one line a name.
  void WriteExtendedIds(const QByteArray& lines) {
    WriteFile(folder_.filePath(CCExtendedIdFile::FileName()), lines);
  }
  // Every MOVA item of the translator, by the item map's selectors.
  static std::vector<std::size_t> AllSizes() {
    // The order of the result is 914, 915, 916, then 240 to 243, seven entries in all. Sizes count
    // elements, so a bit table of 64 words shows as 64, not as its 128 bytes.
    CTUtcMova& t = Translator();
    std::vector<std::size_t> sizes;
    for (int kind : {0, 1}) sizes.push_back(t.GetandSetMovaBits(914 + kind, kind).size());
    sizes.push_back(t.GetandSetMovaFlags(916).size());
    for (int kind = 0; kind < 4; ++kind) sizes.push_back(t.GetandSetMovaReporting(240 + kind, kind).size());
    return sizes;
  }
};

// The byte is whole seconds times eight plus the tenths digit: 2.6 gives 2 * 8 + 6 = 22. The two
// failures are told apart: text that does not parse shows a message and adds no error line, while
// a parsed value with unusable tenths (0.7 is odd, 2.8 needs more than three bits) adds an error
// line and shows no message. Both send 0.
TEST_F(MovaItemsTest, DeactivateTimerIsSecondsTimesEightOrTenths) {
  DebugFlags::Set(1);
  struct Case {
    const char* text;
    std::uint8_t byte;
    bool notParsed;
    bool refused;
  } cases[] = {
      {"2.0", 16, false, false}, {"2.6", 22, false, false}, {"0.7", 0, false, true},
      {"3", 0, true, false},     {"x.1", 0, true, false},   {"2.8", 0, false, true},
  };
  for (const Case& c : cases) {
    // Texts and shown messages pile up otherwise, and one case would be judged by what an earlier
    // one left.
    CTTranslate::ClearReportTexts();
    Ui().ClearRecord();
    Mova().m_movaDeactTimer = QString::fromLatin1(c.text);
    EXPECT_EQ(Translator().GetandSetMovaReporting(242, 2), (ByteArray{c.byte})) << c.text;
    EXPECT_EQ(Ui().WasShownText(QStringLiteral("Float not parsed correctly")), c.notParsed) << c.text;
    EXPECT_EQ(ErrorLines(), c.refused ? QStringList{GetItemIdDescription(242) + QStringLiteral(" - ") +
                                                    QString::fromLatin1(c.text) + kDeactivateRange}
                                      : QStringList())
        << c.text;
  }
}

// The timer's range is the MOVA screen's, 0.2 to 31.6 in steps of 0.2 with
// tenths of 0, 2, 4 or 6 (item 242 holds the tenths in three bits): a timer
// outside it read from a file (the form never stores one) is an error line,
// never a wrapped or carried byte.
TEST_F(MovaItemsTest, ADeactivateTimerOutsideTheByteIsAnErrorNotAWrappedByte) {
  // The cases sit on the edges of the sum. 31.6 gives 31 * 8 + 6 = 254, the largest accepted; 32.0
  // would give 256 and wrap to 0; 2.-3 would give 16 - 3 = 13, a plausible but false byte. In -0.2
  // the whole part is read as 0, which loses the sign, so a check of the two integers alone would
  // take it for 0.2.
  const QString item = GetItemIdDescription(242);
  const QString range = kDeactivateRange;
  struct Case {
    const char* text;
    std::uint8_t byte;
    QString message;  // empty: no error
  } cases[] = {
      {"31.6", 254, QString()}, {"0.2", 2, QString()}, {"31.7", 0, range}, {"0.0", 0, range},
      {"40.0", 0, range},       {"32.0", 0, range},    {"-1.2", 0, range}, {"-0.5", 0, range},
      {"-0.2", 0, range},       {"2.-3", 0, range},
  };
  for (const Case& c : cases) {
    CTTranslate::ClearReportTexts();
    Mova().m_movaDeactTimer = QString::fromLatin1(c.text);
    EXPECT_EQ(Translator().GetandSetMovaReporting(242, 2), (ByteArray{c.byte})) << c.text;
    EXPECT_EQ(ErrorLines(), c.message.isEmpty() ? QStringList()
                                                : QStringList{item + QStringLiteral(" - ") +
                                                              QString::fromLatin1(c.text) + c.message})
        << c.text;
  }
}

// The report-as-UTC flag and the control timer outside what the MOVA screen
// stores (only from a hand-edited file) are an error line naming the item,
// the value and the range, and send nothing of theirs.
TEST_F(MovaItemsTest, AReportingFlagOrControlTimerTheScreenRefusesIsAnErrorLine) {
  struct Case {
    int kind;
    // A pointer to member lets one table drive both fields through the same loop.
    std::uint8_t CDMOVAData::*field;
    std::uint8_t value;
    const char* range;  // empty: sent as it is
  } cases[] = {
      {0, &CDMOVAData::m_movaCompatMode, 1, ""},        {0, &CDMOVAData::m_movaCompatMode, 0, ""},
      {0, &CDMOVAData::m_movaCompatMode, 2, "0 to 1"},  {0, &CDMOVAData::m_movaCompatMode, 255, "0 to 1"},
      {1, &CDMOVAData::m_movaCtrlTimer, 1, ""},         {1, &CDMOVAData::m_movaCtrlTimer, 255, ""},
      {1, &CDMOVAData::m_movaCtrlTimer, 0, "1 to 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << int(c.value));
    CTTranslate::ClearReportTexts();
    Mova().*c.field = c.value;
    const unsigned item = 240 + unsigned(c.kind);
    const bool refused = c.range[0] != 0;
    // A refused value still yields one byte, 0, so the item keeps its length.
    EXPECT_EQ(Translator().GetandSetMovaReporting(item, c.kind),
              (ByteArray{refused ? std::uint8_t(0) : c.value}));
    if (!refused) {
      EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'|').toStdString();
      continue;
    }
    // This must stop the test on failure, as front() below needs a line to be there.
    ASSERT_EQ(ErrorLines().size(), 1);
    const QString line = ErrorLines().front();
    EXPECT_TRUE(line.startsWith(GetItemIdDescription(item))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::number(c.value))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromLatin1(c.range))) << line.toStdString();
  }
}

// The reading is like scanf with two integers and a dot: blanks before either number are skipped
// and text after the second is ignored, but a blank before the dot ends the match. A missing
// second number or one too large for an int fails. The outputs are compared only after a
// successful parse, so their values on failure are left open.
TEST_F(MovaItemsTest, TheTimerTextIsReadAsTheRuntimeReadsTwoNumbers) {
  struct Case {
    const char* text;
    bool parsed;
    int whole, tenths;
  } cases[] = {
      {"2.5", true, 2, 5}, {" 2. 5x", true, 2, 5}, {"-1.2", true, -1, 2},          {"2 .5", false, 0, 0},
      {"2.", false, 0, 0}, {"", false, 0, 0},      {"99999999999.1", false, 0, 0},
  };
  for (const Case& c : cases) {
    int whole = 0, tenths = 0;
    EXPECT_EQ(CTUtcMova::ParseDeactivateTimer(QString::fromLatin1(c.text), whole, tenths), c.parsed)
        << c.text;
    if (c.parsed) {
      EXPECT_EQ(whole, c.whole) << c.text;
      EXPECT_EQ(tenths, c.tenths) << c.text;
    }
  }
}

TEST_F(MovaItemsTest, ReportingBytesAndFlags) {
  Mova().m_movaCompatMode = 1;
  Mova().m_movaCtrlTimer = 30;
  Mova().m_movaRelTimer = 4;
  EXPECT_EQ(Translator().GetandSetMovaReporting(240, 0), (ByteArray{1}));
  EXPECT_EQ(Translator().GetandSetMovaReporting(241, 1), (ByteArray{30}));
  EXPECT_EQ(Translator().GetandSetMovaReporting(243, 3), (ByteArray{4}));
  // The selector, not the item id, picks the field: 243 with the unknown selector 4 gives 0
  // although the release timer holds 4.
  EXPECT_EQ(Translator().GetandSetMovaReporting(243, 4), (ByteArray{0}));
  Mova().m_noLampG1 = 1;
  Mova().m_notNormalG1 = 1;
  Mova().m_noLampRR = 1;
  Mova().m_manSelRR = 1;
  Mova().m_manOpRR = 1;
  Mova().m_remoteReconnectRR = 1;
  // Six flags are set and six bits appear, two in the first byte and four in the second. The walk
  // test below shows m_manOpRR alone as 0x08 of the second byte.
  EXPECT_EQ(Translator().GetandSetMovaFlags(916), (ByteArray{0x21, 0x4D}));
}

TEST_F(MovaItemsTest, GBitsComeFromTheOperandTableFBitsFromTheExtendedIds) {
  const QString name = OperandAtByte40();
  ASSERT_FALSE(name.isEmpty());
  WriteExtendedIds(name.toLatin1() + " 10 A4 28 0 47514 1\r\n");
  int address = 0, mask = 0;
  // The expected pair is looked up rather than written out, so the test holds if the operand
  // moves.
  ASSERT_NE(CCCompile::LookupOperand(u"SCRT5", &address, &mask), 0);
  ASSERT_TRUE(Mova().SetGBit(0, name));
  ASSERT_TRUE(Mova().SetGBit(1, QStringLiteral("NOSUCHOPERAND")));
  ASSERT_TRUE(Mova().SetGBit(2, QStringLiteral("*SCRT5")));
  ASSERT_TRUE(Mova().SetGBit(3, QStringLiteral("*NOSUCHBIT")));
  ASSERT_TRUE(Mova().SetGBit(4, name));
  ASSERT_TRUE(Mova().SetFBit(1, name));
  ASSERT_TRUE(Mova().SetFBit(2, QStringLiteral("*SCRT5")));

  // Each row takes two words, mask then address, so row r starts at word 2r: rows 0 and 4 land at
  // words 0 and 8. A leading asterisk sends the name to the conditioning lookup instead of the
  // operand table. The unknown names in rows 1 and 3 leave zero pairs and, as checked at the end,
  // no error or warning.
  WordArray g(64, 0);
  for (std::size_t at : {0, 8}) {
    g[at] = 0x10;
    g[at + 1] = 40;
  }
  g[4] = std::uint16_t(mask);
  g[5] = std::uint16_t(address);
  EXPECT_EQ(Translator().GetandSetMovaBits(915, 1), g);
  WordArray f(64, 0);
  f[2] = 0x10;
  // The file's index is hexadecimal, 28 being 40, and the F table adds 996 to it, giving 1036. The
  // G table above sends the operand's byte number as it is.
  f[3] = 40 + 996;
  f[4] = std::uint16_t(mask);
  f[5] = std::uint16_t(address);
  EXPECT_EQ(Translator().GetandSetMovaBits(914, 0), f);
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

// The extended-identifier file gives masks and indexes in hexadecimal: one
// that takes a word past 16 bits is an error line naming the row and a 0
// pair, never its low bits.
TEST_F(MovaItemsTest, AnExtendedIdPastSixteenBitsIsAnErrorNotItsLowBits) {
  // The limit applies to the word after 996 is added. FFFF fits 16 bits by itself but becomes
  // 66531 and is refused, while FC1B (64539) becomes exactly 65535 and passes. A refused row loses
  // both its words, so the good mask 10 of FARINDEX is not sent either.
  WriteExtendedIds(
      "WIDEMASK 1FFFF A4 28 0 47514 1\r\nFARINDEX 10 A4 FFFF 0 47514 1\r\nNEAR 10 A4 FC1B 0 47514 1\r\n");
  ASSERT_TRUE(Mova().SetFBit(0, QStringLiteral("WIDEMASK")));
  ASSERT_TRUE(Mova().SetFBit(1, QStringLiteral("FARINDEX")));
  ASSERT_TRUE(Mova().SetFBit(2, QStringLiteral("NEAR")));
  WordArray f(64, 0);
  f[4] = 0x10;
  f[5] = 0xFC1B + 996;  // 65535
  EXPECT_EQ(Translator().GetandSetMovaBits(914, 0), f);
  const QString title = GetItemIdDescription(914);
  EXPECT_EQ(
      ErrorLines(),
      (QStringList{title + ", row 0 - 131071 cannot be sent to the controller: it must be from 0 to 65535.",
                   title + ", row 1 - 66531 cannot be sent to the controller: it must be from 0 to 65535."}));
}

TEST_F(MovaItemsTest, AnFBitMissingFromTheExtendedIdsEmptiesTheItem) {
  WriteExtendedIds("KNOWN 1 A4 10 0 47514 1\r\n");
  ASSERT_TRUE(Mova().SetFBit(0, QStringLiteral("KNOWN")));
  ASSERT_TRUE(Mova().SetFBit(5, QStringLiteral("UNKNOWN")));
  ASSERT_TRUE(Mova().SetFBit(6, QStringLiteral("ALSOUNKNOWN")));
  // One unknown F name empties the whole item, the known row 0 included, and two unknown names
  // still give a single error line. An unknown G name only leaves its own pair zero.
  EXPECT_TRUE(Translator().GetandSetMovaBits(914, 0).empty());
  EXPECT_EQ(ErrorLines(),
            QStringList{StringTable::Instance().Format(42405, {QStringLiteral("MOVA Stages")})});
}

TEST_F(MovaItemsTest, OlderFirmwareOrModeOffGivesNothing) {
  ASSERT_TRUE(Mova().SetGBit(0, QStringLiteral("*SCRT5")));
  // This baseline shows that all seven items have content first, so the zeros below come from the
  // one setting changed each time.
  EXPECT_EQ(AllSizes(), (std::vector<std::size_t>{64, 64, 2, 1, 1, 1, 1}));
  CDSiteData::GetInstance()->SetMOVAMode(0);
  EXPECT_EQ(AllSizes(), std::vector<std::size_t>(7, 0));
  // The mode goes back on so that the older firmware alone accounts for the next empty result.
  CDSiteData::GetInstance()->SetMOVAMode(1);
  SetController("Vimbo", "KX513 ISS 8");
  EXPECT_EQ(AllSizes(), std::vector<std::size_t>(7, 0));
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(MovaItemsTest, MissingDataIsWarnedOnceAndMissingIoIsAnError) {
  // A complexity that offers the MOVA Stages screen, so the warning asks for its visit.
  CDSiteData::GetInstance()->SetComplexity(3);
  CDMOVAData::DeleteInstance();
  EXPECT_EQ(AllSizes(), std::vector<std::size_t>(7, 0));
  // Seven items were asked for but one warning is expected, named after 914, the first asked.
  EXPECT_EQ(WarningLines(), QStringList{GetItemIdDescription(914) + u' ' + LoadText(41544)});
  // The MOVA data is made again so that the I/O data is the only thing absent for the next call.
  Mova();
  CDInputsOutputs::DeleteInstance();
  EXPECT_TRUE(Translator().GetandSetMovaBits(915, 1).empty());
  EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(915) + QStringLiteral(" - ") + LoadText(41546)});
}

}  // namespace

// The walk stores each MOVA item with the selector and writer its map entry names.
class MovaItemWalkTest : public TranslationTest {
 protected:
  // The walk also translates items outside MOVA, so it starts from a clean configuration; the
  // test's demand for no error lines rests on that.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 1")));
    MakeCleanConfiguration();
    CDSiteData::GetInstance()->SetMOVAMode(1);
    CDSiteData::GetInstance()->SetMOVAPriorityLevel(5);
  }
  // An id with no item in the image gives an empty array, which fails the comparisons below
  // instead of crashing.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
};

TEST_F(MovaItemWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  CDMOVAData& mova = *CDMOVAData::GetInstance();
  mova.m_movaCompatMode = 1;
  mova.m_movaCtrlTimer = 20;
  mova.m_movaDeactTimer = QStringLiteral("3.2");
  mova.m_movaRelTimer = 5;
  mova.m_manOpRR = 1;
  int address = 0, mask = 0;
  ASSERT_NE(CCCompile::LookupOperand(u"SCRT5", &address, &mask), 0);
  ASSERT_TRUE(mova.SetGBit(1, QStringLiteral("*SCRT5")));
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));
  // (The serial MOVA detectors, another translator's, are warned of.)
  EXPECT_TRUE(ErrorLines().isEmpty()) << CTTranslate::GetErrorText().toStdString();
  EXPECT_EQ(Payload(240), QByteArray(1, 1));
  EXPECT_EQ(Payload(241), QByteArray(1, 20));
  EXPECT_EQ(Payload(242), QByteArray(1, 3 * 8 + 2));
  EXPECT_EQ(Payload(243), QByteArray(1, 5));
  // No F bit was set, yet the item is stored at full length: 64 words of two bytes, all zero.
  EXPECT_EQ(Payload(914), QByteArray(128, '\0'));
  const QByteArray g = Payload(915);
  ASSERT_EQ(g.size(), 128);
  QByteArray pair;
  // Words are stored low byte first, mask before address. Row 1 starts at word 2, hence byte 4 of
  // the payload.
  for (int v : {mask & 0xFF, mask >> 8, address & 0xFF, address >> 8}) pair += char(v);
  EXPECT_EQ(g.mid(4, 4).toHex(), pair.toHex());
  EXPECT_EQ(Payload(916), QByteArray::fromHex("0008"));

  // A second walk over the same data must report failure and overwrite the 26 stored by the first
  // with 0, so no stale timer stays in the image.
  mova.m_movaDeactTimer = QStringLiteral("2.8");
  CTTranslate again;
  EXPECT_EQ(again.DoTranslate(QStringLiteral("JUNCTION1")), CTTranslate::kErrors);
  EXPECT_EQ(Payload(242), QByteArray(1, 0));
}
