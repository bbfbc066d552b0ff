/*
 * Checks how CTInputOutput turns detector names into the words and bytes sent to the controller
 * for phase demands and extensions, kerbside inputs, PV1 inputs, the mat test output and serial
 * MOVA detectors. The fixture sets up one stream on a Murv; a test then names I/O lines, enters
 * the same names in phases, streams or site data, calls a GetandSet method with an item number and
 * compares the result with the report lines. The data objects are shared singletons, so the lines
 * are named again after a change of controller midway through a test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "facilities/UtcMovaDetectors.h"
#include "foundation/StringTable.h"
#include "translation/InputOutput.h"

namespace {

// Arrives as a report line of its own, after the one that says which facility is refused, so the
// expected lists hold it as a separate entry.
const QString kNotSupported = QStringLiteral(
    "This facility however, is not supported on the Selected Firmware/Issue. Data not translated.");

class InputOutputInputsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    SetController("Murv", "KX512 ISS 14");
    ASSERT_TRUE(StructureChanger::AppendStream());
  }
  void TearDown() override {
    CTInputOutput::DeleteInstance();
    CDUtcMovaDetectors::DeleteAll();
    TranslationTest::TearDown();
  }

  static CTInputOutput& Translator() { return *CTInputOutput::GetInstance(); }
  static CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  // The lines are sized and the port table is built last, once both the hardware and the firmware
  // are set.
  static void SetController(const char* model, const char* firmware) {
    ASSERT_TRUE(General().SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(General().SetConType(QString::fromLatin1(firmware)));
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    io.SizeIOLines();
    io.BuildPortTable(0);
  }
  static CDInOut& Line(int n) { return *CDInputsOutputs::GetInstance()->GetIOLine(n); }
  // Inputs are matched to lines by this name, so a name used in a phase or stream must be spelt
  // the same here.
  static void Name(int n, const QString& name) {
    ASSERT_TRUE(Line(n).SetName(name));
    Line(n).SetRequired(1);
  }
  static void AddPhases(int count) {
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static CDPhase& Phase(int p) { return *CDPhases::GetPhase(p); }
  static QString Text(int id) { return LoadText(id); }
  static QString Format(int id, const FormatArgs& args) { return StringTable::Instance().Format(id, args); }
  // A UTC interface of the given control words with one bit named.
  static void NameControlBit(int words, int word, int bit, const QString& name) {
    // The number of control words is set before the bit is named. Word and bit count from 0: (2,
    // 1, 4) names bit 4 of the second of two words.
    CDUTCGeneral::GetInstance()->m_controlWords = static_cast<std::uint8_t>(words);
    ASSERT_TRUE(CDUTCSignals::GetInstance()->SetControlBitName(word, bit, name));
  }
  // Four VA demand inputs of phase p.
  static void SetDemands(int p, std::initializer_list<const char*> names) {
    // Names fill the slots from 0 in list order and a shorter list leaves the later slots as they
    // were. A return of 0 means the name was accepted.
    int k = 0;
    for (const char* name : names)
      ASSERT_EQ(Phase(p).SetVADemInput(std::uint8_t(k++), QString::fromLatin1(name)), 0);
  }
};

// Input base 100; UTC bases 200 (free-standing OTU or no serial UTC), 300 (integral OTU), 400 (serial UTC).
constexpr const char* kBases =
    "*\n570\n4\n100\n200\n300\n400\n*\n571\n4\n100\n200\n300\n400\n*\n572\n4\n100\n200\n300\n400\n*\n";

// A phase takes eight words, up to four pairs of bit mask and address. Lines on the same port
// share a pair, with their masks ORed together.
TEST_F(InputOutputInputsTest, DemandPairsByPortThenControlWord) {
  WriteDefaults(kBases);
  AddPhases(1);
  // With an integral OTU the third base of the record is used, so control word 1 gets the address
  // 300 + 1.
  Site().SetIntegOTUReqd(1);
  // Murv lines 24-31 are port 3, 40-47 port 5.
  Name(24, QStringLiteral("DA"));
  Name(26, QStringLiteral("DB"));
  Name(41, QStringLiteral("DC"));
  // DC on port 5 is entered first, yet its pair must come after that of port 3: the order follows
  // the port number, not the input slot.
  SetDemands(0, {"DC", "DA", "DB"});
  NameControlBit(2, 1, 4, QStringLiteral("UD"));
  ASSERT_EQ(Phase(0).SetUTCDemInput(0, QStringLiteral("UD")), 0);
  const std::uint16_t port3 = Line(24).GetPort(), port5 = Line(41).GetPort();
  ASSERT_EQ(port3, 3);
  ASSERT_EQ(port5, 5);
  const WordArray expected = {std::uint16_t(Line(24).GetBitMask() | Line(26).GetBitMask()),
                              std::uint16_t(100 + 3),
                              Line(41).GetBitMask(),
                              std::uint16_t(100 + 5),
                              1u << 4,
                              300 + 1,
                              0,
                              0};
  EXPECT_EQ(Translator().GetandSetDemExtInputs(572, 0), expected);
  EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'|').toStdString();
  // The extension items read the extension inputs alike, both the same.
  ASSERT_EQ(Phase(0).SetVAExtInput(0, QStringLiteral("DC")), 0);
  const WordArray extension = {Line(41).GetBitMask(), 105, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Translator().GetandSetDemExtInputs(570, 1), extension);
  EXPECT_EQ(Translator().GetandSetDemExtInputs(571, 1), extension);
}

// Phase A needs four ports and a control word, one pair more than fits, and is dropped whole. The
// other two phases still get their eight words each, so the result has 16 words instead of 24 and
// phase B moves to the front.
TEST_F(InputOutputInputsTest, FivePairsDropThePhaseAndUnknownOrHashNamesAreLeftOut) {
  WriteDefaults(kBases);
  AddPhases(3);
  for (int port = 0; port < 5; ++port) Name(8 * (port + 2), QStringLiteral("P%1").arg(port));
  NameControlBit(1, 0, 0, QStringLiteral("U0"));
  Site().SetIntegOTUReqd(1);
  SetDemands(0, {"P0", "P1", "P2", "P3"});
  ASSERT_EQ(Phase(0).SetUTCDemInput(0, QStringLiteral("U0")), 0);  // the fifth pair
  SetDemands(1, {"P4#", "NOSUCH", "P4"});
  const WordArray words = Translator().GetandSetDemExtInputs(572, 0);
  ASSERT_EQ(words.size(), 16u) << "phase A has no words";
  EXPECT_EQ(WordArray(words.begin(), words.begin() + 8),
            (WordArray{Line(48).GetBitMask(), 106, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WordArray(words.begin() + 8, words.end()), WordArray(8, 0));
  ASSERT_EQ(ErrorLines().size(), 2);
  EXPECT_TRUE(ErrorLines().contains(Format(41547, {QStringLiteral("NOSUCH")})));
  EXPECT_TRUE(ErrorLines().filter(Text(41551)).size() == 1);
}

// No UTC interface is set up here, so the name cannot be matched to a control bit. The phase keeps
// its eight zero words and two errors are reported, one with the name and one general.
TEST_F(InputOutputInputsTest, UtcInputsWithoutTheUtcDataAreReported) {
  WriteDefaults(kBases);
  AddPhases(1);
  Site().SetIntegOTUReqd(1);
  ASSERT_EQ(Phase(0).SetUTCDemInput(0, QStringLiteral("UD")), 0);
  EXPECT_EQ(Translator().GetandSetDemExtInputs(572, 0), WordArray(8, 0));
  EXPECT_EQ(ErrorLines(), (QStringList{Format(41548, {QStringLiteral("UD")}), Text(41592)}));
}

TEST_F(InputOutputInputsTest, AMissingOrShortDefaultsRecordEmptiesTheItem) {
  AddPhases(1);
  CDUTCGeneral::GetInstance();  // the UTC words are known
  // A record is the item number, the number of values and the values, counted from 0. The phase
  // has no inputs at all, yet the item still comes out empty when the base it would need is
  // absent.
  const struct {
    const char* defaults;
    bool integralOtu;
    bool filled;
  } cases[] = {
      {"", false, false},
      {"*\n572\n2\n100\n200\n*\n", false, true},  // value 1 is the UTC base used
      {"*\n572\n2\n100\n200\n*\n", true, false},  // value 2 wanted
      {"*\n572\n3\n100\n200\n300\n*\n", true, true},
  };
  for (const auto& c : cases) {
    WriteDefaults(c.defaults);
    // Cleared for each case, so that the error count below belongs to that case alone.
    CTTranslate::ClearReportTexts();
    Site().SetIntegOTUReqd(c.integralOtu ? 1 : 0);
    const WordArray words = Translator().GetandSetDemExtInputs(572, 0);
    EXPECT_EQ(!words.empty(), c.filled) << c.defaults;
    EXPECT_EQ(ErrorLines().size(), c.filled ? 0 : 1) << c.defaults;
  }
}

TEST_F(InputOutputInputsTest, KerbsideDetectorsBeforeKX512Issue6) {
  AddPhases(29);
  Name(10, QStringLiteral("KB"));
  ASSERT_EQ(Phase(28).SetKerbsideInputs({QStringLiteral("KB"), QString(), QStringLiteral("GONE")}), 0);
  const ByteArray kerbside = Translator().GetandSetOncrossKerbs(848, 3);
  ASSERT_EQ(kerbside.size(), 29u * 4);
  EXPECT_EQ(kerbside[28 * 4], 10);
  EXPECT_EQ(std::count(kerbside.begin(), kerbside.end(), 255), 29 * 4 - 1);
  EXPECT_EQ(ErrorLines(), QStringList{Format(41547, {QStringLiteral("GONE")})});
  EXPECT_TRUE(Translator().GetandSetOncrossKerbs(847, 2) == ByteArray(29 * 4, 255));

  // On issue 5 the whole item is refused. The names are still looked up first, so the unknown one
  // is reported ahead of the refusal, which calls phase index 28 C2.
  SetController("Murv", "KX512 ISS 5");
  Name(10, QStringLiteral("KB"));
  CTTranslate::ClearReportTexts();
  EXPECT_TRUE(Translator().GetandSetOncrossKerbs(848, 3).empty());
  EXPECT_EQ(ErrorLines(),
            (QStringList{
                Format(41547, {QStringLiteral("GONE")}),
                QStringLiteral("An On Crossing and // or Kerbside Input has been configured for the PhaseC2"),
                kNotSupported}));
}

// Both items send the line number itself as a single byte: 7 for the PV1 input and 60 for the mat
// test output.
TEST_F(InputOutputInputsTest, PV1InputsAndMatTestOutput) {
  Name(7, QStringLiteral("PV"));
  Name(60, QStringLiteral("MAT"));
  ASSERT_TRUE(CDStreams::GetStream(0)->SetPV1IONames(QStringLiteral("PV")));
  ASSERT_TRUE(Site().SetKerbsideMatTestOutput(QStringLiteral("MAT")));
  EXPECT_EQ(Translator().GetandSetPVInputs(850), ByteArray{7});
  EXPECT_EQ(Translator().GetandSetMatTestOutput(853), ByteArray{60});
  EXPECT_TRUE(ErrorLines().isEmpty());

  // The report was still empty at this point, so it needs no clearing. Each refused item then adds
  // two lines, its own text and the common one.
  SetController("Murv", "KX512 ISS 5");
  Name(7, QStringLiteral("PV"));
  Name(60, QStringLiteral("MAT"));
  EXPECT_TRUE(Translator().GetandSetPVInputs(850).empty());
  EXPECT_TRUE(Translator().GetandSetMatTestOutput(853).empty());
  EXPECT_EQ(ErrorLines(), (QStringList{Format(41605, {0}), kNotSupported, Text(41607), kNotSupported}));
}

TEST_F(InputOutputInputsTest, SerialMovaDetectors) {
  SetController("Murv", "KX513 ISS 1");
  Site().SetSerialMovaReqd(1);
  Site().SetSerialUTCReqd(1);
  CDUtcMovaDetectors::SetShared(1);
  // The first name is left blank so that MD is detector 1 and its pair lands in words 2 and 3,
  // with zeros before it.
  ASSERT_TRUE(CDUtcMovaDetectors::GetSet(0)->SetDetectorNames({QString(), QStringLiteral("MD")}));
  Name(33, QStringLiteral("MD"));  // port 4, bit 1
  WordArray expected(128, 0);
  expected[2] = 2;
  expected[3] = 645 + 4;
  EXPECT_EQ(Translator().GetandSetSerialMovaDetectors(865, 0), expected);
  // A shared set: the kernel sets are not built and not missed.
  Site().SetMOVAMode(1);
  EXPECT_TRUE(Translator().GetandSetSerialMovaDetectors(918, 2).empty());
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
  // A one-value record is the input base.
  WriteDefaults("*\n865\n1\n20\n*\n");
  expected[3] = 24;
  EXPECT_EQ(Translator().GetandSetSerialMovaDetectors(865, 0), expected);
  // Serial MOVA needs serial UTC.
  Site().SetSerialUTCReqd(0);
  EXPECT_TRUE(Translator().GetandSetSerialMovaDetectors(865, 0).empty());
  EXPECT_EQ(ErrorLines(), QStringList{Text(41628)});
}

// The same detector setup is refused one issue earlier, with an error and an empty item.
TEST_F(InputOutputInputsTest, SerialMovaDetectorsBeforeKX512Issue14) {
  SetController("Murv", "KX512 ISS 13");
  Site().SetSerialMovaReqd(1);
  Site().SetSerialUTCReqd(1);
  CDUtcMovaDetectors::SetShared(1);
  ASSERT_TRUE(CDUtcMovaDetectors::GetSet(0)->SetDetectorNames({QString(), QStringLiteral("MD")}));
  Name(33, QStringLiteral("MD"));
  EXPECT_TRUE(Translator().GetandSetSerialMovaDetectors(865, 0).empty());
  EXPECT_EQ(ErrorLines(), (QStringList{Format(41620, {1}), kNotSupported}));
  CTTranslate::ClearReportTexts();
  // The refusal depends on the facility being asked for: with serial MOVA off, the detector names
  // still present cause no report.
  Site().SetSerialMovaReqd(0);
  EXPECT_TRUE(Translator().GetandSetSerialMovaDetectors(865, 0).empty());
  EXPECT_TRUE(ErrorLines().isEmpty()) << "no serial MOVA: nothing to say";
}

}  // namespace
