/*
 * Checks what CTLampMon builds for lamp monitoring: the LMU bytes, sensor thresholds, types,
 * phases and load types, and the last lamp failure profiles. A test picks the hardware and
 * firmware, fills the site and LMU data, asks the translator for one item, and compares its bytes
 * with the error and warning lines. Sensors are counted from 0 in the LMU data but from 1 in the
 * items and report lines, so sensor index s is byte s + 1. ELV hardware has its own fixture, where
 * sensors follow the phases' outputs. The last test runs the whole translation and reads the
 * stored payloads.
 */
#include <gtest/gtest.h>

#include "LampMonTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"

using namespace lamp_mon_test;

namespace {

// ---------------------------------------------------------------- LMU bytes

TEST_F(LampMonItemsTest, WithoutAnIntegralLmuOnKX512OnlyTheDimmingByteIsWritten) {
  // The red lamp monitor is asked for and its data exists, yet on this firmware its threshold,
  // item 782, stays empty.
  SetController("Vimbo", "KX512 ISS 30");
  Site().SetRLMReqd(1);
  Rlm();
  Lmu();
  CTLampMon& t = Translator();
  EXPECT_EQ(t.GetandSetLMU(422, 0), kNoBytes);
  EXPECT_EQ(t.GetandSetLMU(424, 1), ByteArray{0});
  EXPECT_EQ(t.GetandSetLMU(778, 2), kNoBytes);
  EXPECT_EQ(t.GetandSetLMU(782, 3), kNoBytes);
  // The dimming byte is 1 with a solar cell, and is sent with or without an integral LMU.
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetDimming(QStringLiteral("Solar cell")));
  EXPECT_EQ(Translator().GetandSetLMU(424, 1), ByteArray{1});
  // Only now is there something to say in item 422, the byte for the integral LMU.
  Site().SetIntegLMUReqd(1);
  EXPECT_EQ(Translator().GetandSetLMU(422, 0), ByteArray{1});
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(LampMonItemsTest, TheRedLampThresholdIsScaledByTheDefaultsFactor) {
  Site().SetRLMReqd(1);
  Rlm().m_threshold = 50;
  // The factor is a percentage, 150 unless the defaults file gives one: 50 x 150 / 100 = 75. With
  // 120 the same threshold gives 60.
  EXPECT_EQ(Translator().GetandSetLMU(782, 3), ByteArray{75});
  WriteDefaults("*\n782\n1\n120\n*\n");
  EXPECT_EQ(Translator().GetandSetLMU(782, 3), ByteArray{60});
  EXPECT_TRUE(ErrorLines().isEmpty());
  // 200 x 150 / 100 = 300 does not fit the byte: an error, not a wrapped 44.
  WriteDefaults("");
  Rlm().m_threshold = 200;
  EXPECT_EQ(Translator().GetandSetLMU(782, 3), kNoBytes);
  // The line carries both the threshold entered and the scaled value that did not fit.
  EXPECT_EQ(ErrorLines(), QStringList{Text(92831, {200, 300})});
  // With the monitor switched off the stored threshold of 200 is not looked at.
  Site().SetRLMReqd(0);
  EXPECT_EQ(Translator().GetandSetLMU(782, 3), kNoBytes);
}

TEST_F(LampMonItemsTest, TheLmuVoltageByteFollowsTheHardwareAndTheFirmware) {
  struct Case {
    const char* model;
    const char* firmware;
    bool integral;
    std::uint8_t voltage;
    ByteArray expected;
    int error;  // 0 none
  };
  // Voltage 3 is the CLS voltage and needs KX512 issue 25 or KX513 issue 8; the rows on either
  // side of each limit prove it. Voltage 1 belongs to hardware without ELV and 2 to ELV hardware,
  // and the wrong pair is another error. Without an integral LMU the stored voltage is ignored:
  // the Vimbo row stores 3 and sends 0.
  const Case cases[] = {
      {"Vimbo", "KX512 ISS 25", true, 3, {3}, 0},
      {"Vimbo", "KX512 ISS 24", true, 3, {}, 42033},
      {"Vimbo", "KX513 ISS 7", true, 3, {}, 42033},
      {"Vimbo", "KX513 ISS 8", true, 3, {3}, 0},
      {"Vimbo", "47514 ISS 1", true, 3, {3}, 0},
      {"Vimbo", "KX513 ISS 8", true, 1, {1}, 0},
      {"Vimbo", "KX513 ISS 8", true, 2, {}, 41977},
      {"Vimbo ELV", "KX513 ISS 8", true, 2, {2}, 0},
      {"Vimbo ELV", "KX513 ISS 8", true, 1, {}, 41977},
      // Without an integral LMU: what the hardware's lamps need.
      {"Vimbo ELV", "KX513 ISS 8", false, 0, {2}, 0},
      {"Pelko LED", "KX513 ISS 8", false, 0, {3}, 0},
      {"Vimbo", "KX513 ISS 8", false, 3, {0}, 0},
  };
  for (const Case& c : cases) {
    SetController(c.model, c.firmware);
    Site().SetIntegLMUReqd(c.integral ? 1 : 0);
    Lmu().SetVoltage(c.voltage);
    // The report texts add up over calls, so each row starts with none.
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(Translator().GetandSetLMU(778, 2), c.expected) << c.model << " " << c.firmware;
    EXPECT_EQ(ErrorLines(), c.error ? QStringList{LoadText(c.error)} : QStringList())
        << c.model << " " << c.firmware;
  }
  // An integral LMU whose data has never been entered is a warning, not an error, and nothing is
  // sent.
  CDLmu::DeleteInstance();
  Site().SetIntegLMUReqd(1);
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetLMU(778, 2), kNoBytes);
  ASSERT_EQ(WarningLines().size(), 1);
  EXPECT_TRUE(WarningLines()[0].endsWith(LoadText(kNotVisited)));
}

TEST_F(LampMonItemsTest, WithoutSiteDataTheLmuBytesAreAReadError) {
  // Even the dimming byte, which needs no LMU, depends on the site data.
  CDSiteData::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetLMU(424, 1), kNoBytes);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].endsWith(LoadText(41532)));
}

// ---------------------------------------------------------------- thresholds

TEST_F(LampMonItemsTest, ThresholdsAreScaledByTheBulbOrTubeFactor) {
  // Three sensors with the same threshold, so the difference in the result comes from the sensor
  // type alone: "as sequence" takes the bulb factor, a regulatory sign and a switched tube take
  // the tube factor.
  Lmu().SetThreshold(0, 40);
  Lmu().SetSensorType(0, 254);
  Lmu().SetThreshold(1, 40);
  Lmu().SetSensorType(1, CDLmu::kSensorRegulatorySign);
  Lmu().SetThreshold(2, 40);
  Lmu().SetSensorType(2, CDLmu::kSensorSwitchedTube);
  ByteArray thresholds = Translator().GetandSetSensorThresholds(776);
  ASSERT_EQ(thresholds.size(), 52u);
  // Byte 0 belongs to no sensor.
  EXPECT_EQ(thresholds[0], 0);
  // The factors without a defaults file are 65 and 260 percent: 40 x 65 / 100 = 26 and 40 x 260 /
  // 100 = 104.
  EXPECT_EQ((ByteArray{thresholds[1], thresholds[2], thresholds[3]}), (ByteArray{26, 104, 104}));
  // External sensors start at threshold 7 and type 7: 7 x 260 / 100.
  EXPECT_EQ(thresholds[33], 18);
  // The 48 sensors end at byte 48; the last three bytes of the 52 stay 0.
  EXPECT_EQ((ByteArray(thresholds.begin() + 49, thresholds.end())), ByteArray(3, 0));

  // The bulb factor comes first and the tube factor second: 40 gives 20 at 50 percent and 80 at
  // 200 percent.
  WriteDefaults("*\n776\n2\n50\n200\n*\n");
  thresholds = Translator().GetandSetSensorThresholds(776);
  EXPECT_EQ((ByteArray{thresholds[1], thresholds[2]}), (ByteArray{20, 80}));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(LampMonItemsTest, AThresholdTooLargeForAByteIsAnErrorNamingTheSensor) {
  Lmu().SetThreshold(4, 100);
  Lmu().SetSensorType(4, CDLmu::kSensorSwitchedTube);
  // One threshold that does not fit loses the whole item, not just that sensor's byte: 100 x 260 /
  // 100 = 260. The line names sensor 5, which is index 4.
  EXPECT_EQ(Translator().GetandSetSensorThresholds(776), kNoBytes);
  EXPECT_EQ(ErrorLines(), QStringList{Text(92830, {5, 100, 260})});
}

TEST_F(LampMonItemsTest, ThresholdsWithoutLmuDataAndOtherHardware) {
  SetController("Vimbo ELV", "KX513 ISS 8");
  EXPECT_EQ(Translator().GetandSetSensorThresholds(776), kNoBytes);

  struct Case {
    const char* model;
    bool rows37To40;
  };
  // With option P and no integral LMU the thresholds come from a wattage and not from the LMU
  // data. Vimbo fills bytes 5 to 8 and 33 to 36, and the other two models also fill 37 to 40.
  for (const Case& c : {Case{"Vimbo", false}, Case{"Rask", true}, Case{"Kelmo", true}}) {
    SetController(c.model, "KX513 ISS 8");
    CDConfigGeneral::GetInstance()->SetKitTypeOptions(3);  // option P
    const ByteArray thresholds = Translator().GetandSetSensorThresholds(776);
    ByteArray expected =
        Bytes({{5, 26}, {6, 26}, {7, 26}, {8, 26}, {33, 26}, {34, 26}, {35, 26}, {36, 26}}, 52, 0);
    if (c.rows37To40)
      for (int b = 37; b <= 40; ++b) expected[std::size_t(b)] = 26;
    EXPECT_EQ(thresholds, expected) << c.model;
  }
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_TRUE(ErrorLines().isEmpty());
  // The defaults file's wattage and factor giving a current past the byte:
  // an error line and 0, never its low bits.
  WriteDefaults("*\n776\n3\n65\n260\n393\n*\n");
  // The third default is the wattage, scaled by the first. The division drops the fraction, so
  // 255.45 still fits the byte.
  EXPECT_EQ(Translator().GetandSetSensorThresholds(776)[5], 255) << "393 x 65 / 100 = 255";
  EXPECT_TRUE(ErrorLines().isEmpty());
  WriteDefaults("*\n776\n3\n65\n260\n394\n*\n");
  const ByteArray thresholds = Translator().GetandSetSensorThresholds(776);
  // 394 x 65 / 100 gives 256. Unlike a sensor threshold that is too large, this leaves the item at
  // its full length with zeros, and gives one line although several bytes use the value.
  EXPECT_EQ(thresholds, ByteArray(52, 0));
  EXPECT_EQ(ErrorLines(), QStringList{GetItemIdDescription(776) +
                                      " - 256 cannot be sent to the controller: it must be from 0 to 255."});
  // Without option P but with an integral LMU the thresholds must come from the LMU data again.
  // This test never made any, hence the warning.
  CDConfigGeneral::GetInstance()->SetKitTypeOptions(0);
  Site().SetIntegLMUReqd(1);
  EXPECT_EQ(Translator().GetandSetSensorThresholds(776), kNoBytes);
  EXPECT_EQ(WarningLines().size(), 1);
}

// ---------------------------------------------------------------- sensor tables

TEST_F(LampMonItemsTest, SensorTablesCoverNinetySixSensorsOnlyOnPelkoElv) {
  SetController("Pelko ELV", "47514 ISS 6");
  Site().SetLastRedReqd(1);
  Site().SetIntegLMUReqd(1);
  // Index 95 is the last of 96 sensors, so it also proves the length: its byte is number 96 of 97.
  Lmu().SetLLFType(95, 3);
  Lmu().SetCLSWaits(95, 9);
  ByteArray profiles = Translator().GetandSetLLFData(968, 11);
  ASSERT_EQ(profiles.size(), 97u);
  EXPECT_EQ(profiles[96], 3);
  EXPECT_EQ(Translator().GetandSetCLSWaits(237).size(), 97u);
  EXPECT_EQ(Translator().GetandSetCLSWaits(237)[96], 9);

  // The same data on hardware with 48 sensors: the profile on sensor 96 is out of reach, so the
  // item counts as having no profile at all and a warning says so.
  SetController("Pelko", "47514 ISS 6");
  profiles = Translator().GetandSetLLFData(968, 11);
  EXPECT_EQ(profiles.size(), 52u);
  EXPECT_TRUE(WarningLines().contains(LoadText(42498)));
  EXPECT_EQ(profiles, ByteArray(52, 255)) << "no profile on sensors 1 to 48, byte 0 included";
}

// A value that a hand-edited file holds beyond the word (the form stops at
// 65535, 5999.9 W and 299.99 V) is an error line and a 0 word, never its low bits.
TEST_F(LampMonItemsTest, LlfProfileValuesBeyondAWordAreErrorsNotLowBits) {
  SetController("Pelko", "47514 ISS 6");
  Site().SetLastRedReqd(1);
  // The text loses its decimal point, so 6553.5 becomes 65535, the largest word.
  ASSERT_TRUE(Lmu().SetProfileText(&CDLmu::m_pBrightWRs, 0, QStringLiteral("6553.5")));
  ASSERT_TRUE(Lmu().SetProfileText(&CDLmu::m_pBrightWGs, 2, QStringLiteral("6600.0")));
  ASSERT_TRUE(Lmu().SetProfileText(&CDLmu::m_pBDVoltAs, 3, QStringLiteral("-1.50")));
  // 0x12345 is 74565; its low 16 bits, 0x2345, would look like a valid delay.
  Lmu().SetProfileValue(&CDLmu::m_pDelayAs, 1, 0x12345);
  Lmu().SetProfileValue(&CDLmu::m_pDelayRs, 4, 0xFFFF);
  CTLampMon& t = Translator();
  const QString sent = QStringLiteral(" cannot be sent to the controller: it must be from ");
  // A word's place is profile x 3 plus the aspect, with red 0, amber 1 and green 2. Green of
  // profile 2 is word 8, amber of profile 3 is word 10, amber of profile 1 is word 4 and red of
  // profile 4 is word 12. Items 958 and 965 each come twice, to show that a bad value leaves the
  // good ones in the same item alone.
  struct Case {
    unsigned item;
    int kind;
    std::size_t word;
    std::uint16_t value;
    QStringList errors;
  } cases[] = {
      {958,
       0,
       0,
       65535,
       {GetItemIdDescription(958) + QStringLiteral(", profile 2 - 6600.0") + sent + "0.0 to 6553.5."}},
      {958,
       0,
       8,
       0,
       {GetItemIdDescription(958) + QStringLiteral(", profile 2 - 6600.0") + sent + "0.0 to 6553.5."}},
      {964,
       6,
       10,
       0,
       {GetItemIdDescription(964) + QStringLiteral(", profile 3 - -1.50") + sent + "0.00 to 655.35."}},
      {965,
       7,
       4,
       0,
       {GetItemIdDescription(965) + QStringLiteral(", profile 1 - 74565") + sent + "0 to 65535."}},
      {965,
       7,
       12,
       0xFFFF,
       {GetItemIdDescription(965) + QStringLiteral(", profile 1 - 74565") + sent + "0 to 65535."}},
  };
  for (const Case& c : cases) {
    CTTranslate::ClearReportTexts();
    const WordArray words = t.GetandSetLLFProfileData(c.item, c.kind);
    // A refused value does not shorten the item: it stays 8 profiles x 3 aspects.
    ASSERT_EQ(words.size(), 24u) << c.item;
    EXPECT_EQ(words[c.word], c.value) << c.item << " word " << c.word;
    EXPECT_EQ(ErrorLines(), c.errors) << c.item << " word " << c.word;
  }
}

TEST_F(LampMonItemsTest, LlfProfileValuesAreTenthsOrWords) {
  SetController("Pelko", "47514 ISS 6");
  Site().SetLastRedReqd(1);
  ASSERT_TRUE(Lmu().SetProfileText(&CDLmu::m_pBrightWRs, 0, QStringLiteral("2.0")));
  ASSERT_TRUE(Lmu().SetProfileText(&CDLmu::m_pBrightWGs, 7, QStringLiteral("12.5")));
  Lmu().SetProfileValue(&CDLmu::m_pDelayAs, 1, 0x2345);
  Lmu().SetProfileFlag(&CDLmu::m_pFaultActionRs, 2, 1);
  // 3 is ticked just like 1, so green must add its one bit and no more.
  Lmu().SetProfileFlag(&CDLmu::m_pFaultActionGs, 2, 3);
  Lmu().SetProfileFlag(&CDLmu::m_pLLFOnlyAs, 0, 1);
  // A ticked flag is any number but 0: 2 is ticked, not its low bit 0.
  Lmu().SetProfileFlag(&CDLmu::m_pFaultActionAs, 4, 2);
  CTLampMon& t = Translator();
  const WordArray bright = t.GetandSetLLFProfileData(958, 0);
  ASSERT_EQ(bright.size(), 24u);
  EXPECT_EQ(bright[0], 20);
  // Profile 7, green: 7 x 3 + 2 = 23, and 12.5 is sent as 125.
  EXPECT_EQ(bright[23], 125);
  EXPECT_EQ(t.GetandSetLLFProfileData(965, 7)[4], 0x2345);
  // One byte for each profile, with red bit 0, amber bit 1 and green bit 2. Profile 2 has red and
  // green, 1 + 4 = 5; profile 4 has amber, 2.
  EXPECT_EQ(t.GetandSetLLFData(969, 9), Bytes({{2, 5}, {4, 2}}, 8, 0));
  EXPECT_EQ(t.GetandSetLLFData(967, 10), Bytes({{0, 2}}, 8, 0));

  EXPECT_TRUE(ErrorLines().isEmpty());

  // Without last red monitoring the stored profiles are ignored and both kinds of item are empty.
  Site().SetLastRedReqd(0);
  EXPECT_EQ(Translator().GetandSetLLFProfileData(958, 0), WordArray());
  EXPECT_EQ(Translator().GetandSetLLFData(968, 11), kNoBytes);
}

TEST_F(LampMonItemsTest, TenthsTextsLoseTheirPoint) {
  // The point is removed, not used to scale: 3 without a decimal gives 3, not 30, so a text must
  // carry its decimals to be read as tenths. Text that is no number gives 0.
  const std::pair<const char*, int> cases[] = {{"2.0", 20}, {"12.5", 125}, {"0.00", 0},
                                               {"", 0},     {"abc", 0},    {"3", 3}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(CTLampMon::TenthsTextToInt(QString::fromLatin1(text)), value) << text;
  // The place of the highest set bit, counted from 1, and 0 for no bit. The switched sign test
  // below takes 1 off to get an index.
  EXPECT_EQ(CTLampMon::GetBitLength(0), 0);
  EXPECT_EQ(CTLampMon::GetBitLength(1), 1);
  EXPECT_EQ(CTLampMon::GetBitLength(0x80000000u), 32);
}

// ---------------------------------------------------------------- sensor types and phases

TEST_F(LampMonItemsTest, SensorTypesOnMainsHardware) {
  MakeLmuSite(2);
  Site().SetIntegLMUReqd(0);
  EXPECT_EQ(Translator().GetandSetSensorTypes(773), ByteArray(52, 255))
      << "not empty without an integral LMU";
  // With the LMU data gone there is nothing to send. As no integral LMU is required, that gets no
  // warning, unlike the same state with one.
  CDLmu::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetSensorTypes(773), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty());

  Site().SetIntegLMUReqd(1);
  Lmu().SetSensorType(1, 18);
  // Two phases' drives fill one lamp switch card: external sensors 33 to 36 are fitted.
  Lmu().SetSensorType(32, 9);  // no drive, in range
  Lmu().SetSensorType(36, 9);  // no drive, out of range
  // The index of SetDrive counts from the first external sensor, 32 in the LMU data, so drive
  // entry 2 belongs to sensor index 34 and entry 5 to index 37.
  Lmu().SetSensorType(33, 7);  // regulatory sign, in range
  Lmu().SetSensorType(34, 4);  // phase drive, in range
  Lmu().SetDrive(2, 5);
  Lmu().SetSensorType(37, 4);  // phase drive, out of range
  Lmu().SetDrive(5, 1);
  const std::uint8_t states = CDLampSequence::GetSequence(0)->GetLampStatesToBeMonitored();
  const ByteArray types = Translator().GetandSetSensorTypes(773);
  // Sensor 1 was left alone and sends the states of its sequence. The refused sensors 33, 37 and
  // 38 stay 255, and sensor 36 still has the regulatory sign that it starts with.
  EXPECT_EQ(types, Bytes({{1, states}, {2, 18}, {34, 7}, {35, 4}, {36, 7}}, 52, 255));
  // Three different lines: a sensor in range without a drive, one out of range without a drive,
  // and a phase drive out of range.
  EXPECT_EQ(ErrorLines(), (QStringList{Text(41566, {33}), Text(41590, {37}), Text(41591, {38})}));
}

// A sequence with no lamp states chosen (0, which the lamp sequence screen
// allows) gives its "as sequence" sensor 0, with no error line.
TEST_F(LampMonItemsTest, AnAsSequenceSensorOfASequenceMonitoringNoStatesIsSentAsNoneChosen) {
  MakeLmuSite(2);
  Lmu().SetSensorType(0, CDLmu::kSensorAsSequence);
  // The sequence is reached through the type of phase 0, which is the phase that sensor index 0
  // watches.
  CDLampSequence::GetSequence(CDPhases::GetPhase(0)->GetTypeNo())->SetLampStatesToBeMonitored(0);
  const ByteArray types = Translator().GetandSetSensorTypes(773);
  ASSERT_EQ(types.size(), 52u);
  EXPECT_EQ(types[1], 0);
  EXPECT_EQ(ErrorLines(), QStringList());
}

namespace {

// The sensor types the lamp monitoring screens offer, as the error line of another names them.
const QString kSensorTypeList = QStringLiteral(
    "1, 4, 6, 7, 8, 9, 10, 16, 17, 18, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 254 "
    "or 255");

// Builds the line expected for a refused type; the row counts from 1. Both parameters are int so
// that arg prints a number, where a byte type could be taken for a character.
QString RefusedSensorType(int row, int type) {
  return GetItemIdDescription(773) +
         QStringLiteral(", row %1 - %2 cannot be sent to the controller: it must be %3.")
             .arg(row)
             .arg(type)
             .arg(kSensorTypeList);
}

}  // namespace

// A sensor type that the lamp monitoring screens do not offer (only from a
// hand-edited file) is an error line naming the sensor, and nothing is sent
// from it; the types they offer are sent as stored.
TEST_F(LampMonItemsTest, ASensorTypeTheScreensDoNotOfferIsAnErrorNamingTheSensor) {
  MakeLmuSite(2);
  Lmu().SetDrive(2, 5);  // external sensor 35 watches a phase drive of a fitted card
  struct Case {
    int sensor;  // index in the LMU data, the item's byte is one more
    std::uint8_t type;
    std::uint8_t sent;
    bool error;
  };
  // Sensor index 1 is an internal sensor and 34 an external one; the two have different checks, so
  // both get valid and refused types. A refused type goes out as 255, the value for none.
  const Case cases[] = {
      {1, 18, 18, false},
      {1, 38, 38, false},
      {1, 5, 255, true},
      {1, 0, 255, true},
      {1, 39, 255, true},
      {34, 4, 4, false},
      {34, 5, 255, true},
      {34, 200, 255, true},
      // The first and last types each screen offers, and none; "as sequence"
      // (254) sends the states its sequence monitors.
      {1, 1, 1, false},
      {1, 255, 255, false},
      {1, 6, 6, false},
      {34, 8, 8, false},
      {34, 7, 7, false},
      {34, 255, 255, false},
      {1, 254, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensor " << c.sensor << ", type " << int(c.type));
    CTTranslate::ClearReportTexts();
    // Kept and put back after the translation, so that one row's refused type cannot add its error
    // line to the next row, which may look at the other sensor.
    const std::uint8_t before = Lmu().GetSensorType(c.sensor);
    Lmu().SetSensorType(c.sensor, c.type);
    const ByteArray types = Translator().GetandSetSensorTypes(773);
    Lmu().SetSensorType(c.sensor, before);
    ASSERT_EQ(types.size(), 52u);
    EXPECT_EQ(types[std::size_t(c.sensor + 1)], c.sent);
    EXPECT_EQ(ErrorLines(), c.error ? QStringList{RefusedSensorType(c.sensor + 1, c.type)} : QStringList{})
        << ErrorLines().join(u'\n').toStdString();
  }
}

TEST_F(LampMonItemsTest, ExternalSensorsWatchTheirDrivesAspect) {
  MakeLmuSite(2);
  // Drives 6, 7 and 8 are the red, amber and green of phase 1. The fourth external sensor has
  // drive 6 as well, but its type is not changed below and so it must watch nothing.
  Lmu().SetDrive(0, 6);
  Lmu().SetDrive(1, 7);
  Lmu().SetDrive(2, 8);
  Lmu().SetDrive(3, 6);
  for (int s = 32; s < 35; ++s) Lmu().SetSensorType(s, 254);
  // External sensors start as regulatory signs, which watch no phase.
  const ByteArray phases = Translator().GetandSetSensorPhases(775);
  ASSERT_EQ(phases.size(), 52u);
  // The byte is colour x 32 plus the phase: red 0 + 1, amber 32 + 1 and green 64 + 1. 255 stands
  // for a sensor that watches no phase.
  EXPECT_EQ((ByteArray{phases[33], phases[34], phases[35], phases[36], phases[37]}),
            (ByteArray{1, 33, 65, 255, 255}));
  EXPECT_EQ(phases[1], 0);
  // An internal sensor simply watches the phase with its own index, so 31 is the highest, which
  // still fits below the 32 of the next colour.
  EXPECT_EQ(phases[32], 31);
}

TEST_F(LampMonItemsTest, ASwitchedSignOnAnExternalSensorIsItsColourAndPhase) {
  MakeLmuSite(2);
  // The number of signs is set in the site data and in the inputs and outputs; the two have to
  // agree.
  Site().SetNoSwitchedSigns(2);
  CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
  io.SetNumSwitchedSigns(2);
  Lmu().SetDrive(0, 255);  // sign 1
  // Sensors 3 and 4 are set to none so that external sensor 33 is the only one left to count a
  // sign.
  Lmu().SetSensorType(2, kNone);
  Lmu().SetSensorType(3, kNone);
  const ByteArray phases = Translator().GetandSetSensorPhases(775);
  ASSERT_EQ(phases.size(), 52u);
  CTPhase& phase = *CTPhase::GetInstance();
  // The expected colour and aspect come from the phase translator's own items, so the test checks
  // that the two translators agree and does not fix the sign's default set-up.
  const std::uint8_t colour = phase.GetandSetSwitchSigns(775, 2)[0];
  const std::uint32_t aspect = phase.GetandSetSwitchedSignAspects(775)[0];
  // Same layout as for a phase, with the index of the aspect's highest bit as the phase: an aspect
  // of 4 has length 3 and gives phase 2.
  EXPECT_EQ(phases[33], std::uint8_t(colour * 32 + CTLampMon::GetBitLength(aspect) - 1));
  // One sign counted of two: the warning.
  EXPECT_EQ(WarningLines().size(), 1);
  EXPECT_TRUE(WarningLines()[0].endsWith(LoadText(41555)));
}

// ---------------------------------------------------------------- load types

TEST_F(LampMonItemsTest, ClsSignalsOnMainsHardware) {
  struct Case {
    const char* firmware;
    int signal;  // on sensor 1; 255 none
    ByteArray expected;
    QStringList warnings;
    QStringList errors;
  };
  // From KX512 issue 25 the signal is sent, and having none on any sensor is a warning. Before
  // that issue a signal is an error, but a site without signals passes in silence with an empty
  // item.
  const Case cases[] = {
      {"KX512 ISS 25", 4, Bytes({{1, 4}}, 52, 255), {}, {}},
      {"KX512 ISS 25", 255, ByteArray(52, 255), {LoadText(41629)}, {}},
      {"KX512 ISS 24", 4, {}, {}, {LoadText(41671)}},
      {"KX512 ISS 24", 255, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SetController("Vimbo", c.firmware);
    CDLslsConfig::GetInstance();
    Site().SetIntegLMUReqd(1);
    // The load types hold CLS signals only when the LMU runs at this voltage.
    Lmu().SetVoltage(CDLmu::kCLSVoltage);
    Lmu().SetCLSSignal(0, std::uint8_t(c.signal));
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(Translator().GetandSetLoadTypes(461), c.expected) << c.firmware << " " << c.signal;
    EXPECT_EQ(WarningLines(), c.warnings) << c.firmware << " " << c.signal;
    EXPECT_EQ(ErrorLines(), c.errors) << c.firmware << " " << c.signal;
  }
}

TEST_F(LampMonItemsTest, AClsSignalOnAnExternalSensorIsWarnedUnlessItHasALastRedProfile) {
  SetController("Pelko", "47514 ISS 6");
  CDLslsConfig::GetInstance();
  Site().SetIntegLMUReqd(1);
  Lmu().SetVoltage(CDLmu::kCLSVoltage);
  // Indexes 40 and 41 are external sensors 41 and 42.
  Lmu().SetCLSSignal(40, 2);
  Lmu().SetCLSSignal(41, 0);  // no signal: no warning
  // The warning does not hold the signal back: it is sent all the same.
  EXPECT_EQ(Translator().GetandSetLoadTypes(461)[41], 2);
  EXPECT_EQ(WarningLines(), QStringList{Text(42509, {41})});
  CTTranslate::ClearReportTexts();
  Site().SetLastRedReqd(1);
  // Profile 0 is a real profile, not "none". It counts only because last red monitoring has been
  // switched on as well.
  Lmu().SetLLFType(40, 0);
  Translator().GetandSetLoadTypes(461);
  EXPECT_TRUE(WarningLines().isEmpty());
}

}  // namespace

TEST_F(LampMonElvTest, LoadTypesFollowTheSensorsAndNoneNeedsKX513Issue7) {
  AddPhase(1, 1, 1);
  // SensorOf gives the sensor of a phase's output counted from 1, or 0 for none, so the LMU data
  // needs one less and the item's byte needs it as it is.
  const std::uint8_t sensor = SensorOf(0);
  ASSERT_NE(sensor, 0);
  // Clears every sensor's load type first, so the one set next is the only value that can show in
  // the item.
  for (int s = 0; s < CDLmu::kSensors; ++s) Lmu().SetLoadType(s, kNone);
  Lmu().SetLoadType(sensor - 1, 3);
  ByteArray loads = Translator().GetandSetLoadTypes(461);
  ASSERT_EQ(loads.size(), 52u);
  // Unused bytes are 0 here, where hardware without ELV fills them with 255.
  EXPECT_EQ(loads, Bytes({{sensor, 3}}, 52, 0));
  EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();

  // Load type 0 is a choice of its own and depends on the firmware: KX513 issue 6 refuses it and
  // loses the item, issue 7 sends it. The result is then 52 zeros, as it equals the filling.
  Lmu().SetLoadType(sensor - 1, 0);
  SetController("Vimbo ELV", "KX513 ISS 6");
  EXPECT_EQ(Translator().GetandSetLoadTypes(461), kNoBytes);
  EXPECT_EQ(ErrorLines(), QStringList{LoadText(42370)});
  SetController("Vimbo ELV", "KX513 ISS 7");
  CTTranslate::ClearReportTexts();
  EXPECT_EQ(Translator().GetandSetLoadTypes(461), ByteArray(52, 0));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(LampMonElvTest, LoadTypeChecksOfPhasesAndSensors) {
  CDPhase& a = AddPhase(1, 1, 1);
  const std::uint8_t sensor = SensorOf(0);
  // A sensor that watches its sequence needs a load type, so none is an error here.
  Lmu().SetSensorType(sensor - 1, 254);
  Lmu().SetLoadType(sensor - 1, kNone);
  Translator().GetandSetLoadTypes(461);
  EXPECT_EQ(ErrorLines(), QStringList{LoadText(41972)});

  CTTranslate::ClearReportTexts();
  // Taking away the amber drive lines is found before the sensors are looked at: the line is
  // another one and nothing is sent.
  a.SetAmberDriveLines(kNone);
  EXPECT_EQ(Translator().GetandSetLoadTypes(461), kNoBytes);
  EXPECT_EQ(ErrorLines(), QStringList{LoadText(41975)});
}

// The four external sensors of a used card that no output uses are
// regulatory signs or nothing, as their screen offers; another type (only
// from a hand-edited file) is an error line naming the sensor, which is then
// left out.
TEST_F(LampMonElvTest, AFreeExternalSensorOfAnotherTypeThanARegulatorySignIsAnErrorLine) {
  AddPhase(1, 1, 1);
  // The cases below count on a single card, whose free external sensors are 45 to 48.
  ASSERT_EQ(Lsls().GetNumCardsUsed(), 1);
  struct Case {
    int sensor;  // 1-based, 45 to 48 the external ones of the card
    std::uint8_t type;
    std::uint8_t sent;
    bool error;
  };
  // Type 0 is neither a regulatory sign nor none, so it is refused like the others. Both ends of
  // the four sensors appear with a valid and with a refused type.
  const Case cases[] = {
      {48, CDLmu::kSensorRegulatorySign, CDLmu::kSensorRegulatorySign, false},
      {45, CDLmu::kSensorNone, CDLmu::kSensorNone, false},
      {48, CDLmu::kSensorAsSequence, CDLmu::kSensorNone, true},
      {45, CDLmu::kSensorWait, CDLmu::kSensorNone, true},
      {46, 0, CDLmu::kSensorNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensor " << c.sensor << ", type " << int(c.type));
    CTTranslate::ClearReportTexts();
    // Puts all four back to a valid type, so that only the sensor of this row can cause a line.
    for (int s = 44; s < 48; ++s) Lmu().SetSensorType(s, CDLmu::kSensorRegulatorySign);
    Lmu().SetSensorType(c.sensor - 1, c.type);
    const ByteArray types = Translator().GetandSetSensorTypes(773);
    ASSERT_EQ(types.size(), 52u);
    EXPECT_EQ(types[std::size_t(c.sensor)], c.sent);
    const QStringList expected =
        c.error ? QStringList{GetItemIdDescription(773) +
                              QStringLiteral(
                                  ", row %1 - %2 cannot be sent to the controller: it must be from 7 to "
                                  "7, or 255 for none.")
                                  .arg(c.sensor)
                                  .arg(c.type)}
                : QStringList{};
    EXPECT_EQ(ErrorLines(), expected);
  }
}

// On ELV hardware too, a sensor of an output keeps to the types the screens offer.
TEST_F(LampMonElvTest, ASensorTypeTheScreensDoNotOfferIsAnErrorNamingTheSensor) {
  AddPhase(1, 1, 1);
  const std::uint8_t sensor = SensorOf(0);
  ASSERT_NE(sensor, 0);
  const struct {
    std::uint8_t type;
    std::uint8_t sent;
    bool error;
  } cases[] = {{18, 18, false}, {5, 255, true}, {39, 255, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type));
    CTTranslate::ClearReportTexts();
    Lmu().SetSensorType(sensor - 1, c.type);
    const ByteArray types = Translator().GetandSetSensorTypes(773);
    ASSERT_EQ(types.size(), 52u);
    EXPECT_EQ(types[sensor], c.sent);
    EXPECT_EQ(ErrorLines(), c.error ? QStringList{RefusedSensorType(sensor, c.type)} : QStringList{});
  }
}

TEST_F(LampMonElvTest, ElvSensorTypesAndPhasesComeFromTheOutputs) {
  AddPhase(1, 1, 1);
  AddPhase(1, 1, 1);
  const std::uint8_t sensorA = SensorOf(0);
  const std::uint8_t sensorB = SensorOf(1);
  ASSERT_NE(sensorA, 0);
  // One output has a fixed type, which is sent as it is, and the other follows its sequence, which
  // sends the states monitored there.
  Lmu().SetSensorType(sensorA - 1, 18);
  Lmu().SetSensorType(sensorB - 1, 254);
  const ByteArray types = Translator().GetandSetSensorTypes(773);
  ASSERT_EQ(types.size(), 52u);
  EXPECT_EQ(types[sensorA], 18);
  EXPECT_EQ(types[sensorB], CDLampSequence::GetSequence(0)->GetLampStatesToBeMonitored());
  const ByteArray phases = Translator().GetandSetSensorPhases(775);
  // The phase is the one whose output has the sensor, not the sensor's own number as on hardware
  // without ELV.
  EXPECT_EQ(phases[sensorA], 0);
  EXPECT_EQ(phases[sensorB], 1);
  EXPECT_EQ(phases[0], 255);
  EXPECT_TRUE(WarningLines().isEmpty()) << WarningLines().join(u'\n').toStdString();

  // A switched sign configured but no output monitoring it.
  Site().SetNoSwitchedSigns(1);
  Translator().GetandSetSensorTypes(773);
  Translator().GetandSetSensorPhases(775);
  // Each of the two items reports the unmonitored sign for itself, so the same text appears twice.
  ASSERT_EQ(WarningLines().size(), 2);
  for (const QString& line : WarningLines())
    EXPECT_TRUE(line.endsWith(LoadText(41555))) << line.toStdString();
}

// The walk stores each lamp monitoring item with the selector and writer its map entry names.
class LampMonItemWalkTest : public TranslationTest {
 protected:
  // Gives an empty array when the walk stored no such item, so a size of 0 does not tell an empty
  // item from an absent one.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // The expected bytes as hex text, to be compared with a payload's toHex, so a failure prints
  // readable digits.
  static QByteArray Hex(std::initializer_list<int> values) {
    QByteArray data;
    for (int v : values) data += char(v);
    return data.toHex();
  }
};

TEST_F(LampMonItemWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko")));
  ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 6")));
  MakeCleanConfiguration();
  for (int p = 0; p < 2; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  CDSiteData& site = *CDSiteData::GetInstance();
  // Both switches are needed before the walk: the LMU items depend on the first and the profile
  // items on the second. The red lamp monitor is not asked for, so item 782 must come out empty.
  site.SetIntegLMUReqd(1);
  site.SetLastRedReqd(1);
  CDLmu& lmu = *CDLmu::GetInstance();
  lmu.SetVoltage(CDLmu::kCLSVoltage);
  lmu.SetCLSSignal(0, 7);
  lmu.SetCLSWaits(1, 4);
  lmu.SetLLFType(0, 2);
  // The values go to different sensors, profiles and aspects, so that an item built with a
  // neighbour's selector gives other bytes.
  ASSERT_TRUE(lmu.SetProfileText(&CDLmu::m_pDimWAs, 0, QStringLiteral("1.5")));
  lmu.SetProfileFlag(&CDLmu::m_pLLFOnlyGs, 1, 1);
  lmu.SetProfileFlag(&CDLmu::m_pFaultActionRs, 1, 1);
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));

  EXPECT_EQ(Payload(422).toHex(), Hex({1}));
  EXPECT_EQ(Payload(424).toHex(), Hex({0}));
  // 3 is the CLS voltage set above; it also makes item 461 hold signals.
  EXPECT_EQ(Payload(778).toHex(), Hex({3}));
  EXPECT_EQ(Payload(782).size(), 0);
  EXPECT_EQ(Payload(776).size(), 52);
  // Sensor index 0 is byte 1, and in the next item index 1 is byte 2.
  EXPECT_EQ(Payload(461).at(1), 7);
  EXPECT_EQ(Payload(237).at(2), 4);
  EXPECT_EQ(Payload(773).size(), 52);
  EXPECT_EQ(Payload(775).size(), 52);
  const QByteArray dim = Payload(959);
  ASSERT_EQ(dim.size(), 48);
  // Amber of profile 0 is word 1, so bytes 2 and 3. The 15 is 1.5 without its point, low byte
  // first.
  EXPECT_EQ(dim.mid(2, 2).toHex(), Hex({15, 0}));
  EXPECT_EQ(Payload(966).size(), 48);
  // Both flags belong to profile 1, hence byte 1: green is 4 in this item, and red is 1 in item
  // 969.
  EXPECT_EQ(Payload(967).toHex(), Hex({0, 4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Payload(969).toHex(), Hex({0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Payload(968).at(1), 2);
  // This covers every item of the walk, not only the lamp monitoring ones.
  EXPECT_TRUE(CTTranslate::GetErrorText().isEmpty()) << CTTranslate::GetErrorText().toStdString();
}
