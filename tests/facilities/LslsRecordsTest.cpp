/*
 * Checks the small LSLS records, the sensor limits and the lamp load-type lists without building a
 * full configuration. Outputs turn their numbers into display texts, and a card merely points at
 * outputs by position. The sensor limits are read from the current controller model. The two
 * load-type lists are shared objects that take their texts from the string table when they are
 * built and keep them until the source is closed, so the fixture closes it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "facilities/ELVLoadTypes.h"
#include "facilities/LVLoadTypes.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"

// The LSLS output and card records, the sensor limits and the lamp load-type lists.
namespace {

class LslsRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    // The string table is shared by the whole process, so a translation loaded by one test would
    // otherwise show up in the next. Closing the source then drops the lists built from it.
    StringTable::Instance().ResetToBuiltIn();
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  static void SetHardware(const char* model) {
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(model)));
  }
  // Compares every value an output can report, so that a new output and a cleared one are held to
  // the same definition of empty.
  static void ExpectEmpty(const CDLslsOutput& output) {
    EXPECT_EQ(output.GetColour(), 0);
    EXPECT_EQ(output.GetPhase(), 0);
    EXPECT_EQ(output.GetSensor(), 0);
    EXPECT_EQ(output.IsSwitchedSign(), 0);
    EXPECT_EQ(output.GetSignNumber(), 0);
    EXPECT_EQ(output.GetDescription(), QString());
    EXPECT_EQ(output.GetUsedForText(), QString());
  }

  CJyxDoc doc_;
};

TEST_F(LslsRecordsTest, NewAndClearedOutputsAreEmpty) {
  CDLslsOutput output;
  ExpectEmpty(output);
  output.SetColour(CDLslsOutput::kAmber);
  output.SetPhase(3);
  output.SetSensor(17);
  output.SetSwitchedSign(1);
  output.SetSignNumber(4);
  output.Clear();
  ExpectEmpty(output);
}

TEST_F(LslsRecordsTest, PhaseAndColourTextsFollowTheNumbers) {
  struct Case {
    std::uint8_t phase;
    const char* text;
  };
  // Phases 1 to 26 are the letters A to Z, and 27 to 32 start the alphabet again with a 2 added:
  // 32 - 26 = 6 gives F2. Zero means no phase, and numbers from 33 on have no name.
  const Case phases[] = {{0, "N/A"}, {1, "A"},        {26, "Z"},       {27, "A2"},
                         {32, "F2"}, {33, "Unknown"}, {255, "Unknown"}};
  CDLslsOutput output;
  for (const Case& c : phases) {
    output.SetPhase(c.phase);
    EXPECT_EQ(output.GetPhaseText(), QLatin1String(c.text)) << int(c.phase);
  }
  struct Colour {
    std::uint8_t colour;
    const char* text;
    std::uint8_t code;
  };
  // The colour number and the colour code are different scales: green is 1 but has code 2, red is
  // 2 with code 0, and amber is 3 with code 1. Numbers outside 1 to 3 also give code 0, so the
  // code alone cannot tell red from no colour.
  const Colour colours[] = {
      {0, "N/A", 0}, {1, "Green", 2}, {2, "Red", 0}, {3, "Amber", 1}, {4, "Unknown", 0}};
  for (const Colour& c : colours) {
    output.SetColour(c.colour);
    EXPECT_EQ(output.GetColourText(), QLatin1String(c.text)) << int(c.colour);
    EXPECT_EQ(output.GetColourCode(), c.code) << int(c.colour);
  }
}

TEST_F(LslsRecordsTest, DescriptionsNameThePhaseColourOrSign) {
  CDLslsOutput output;
  output.SetPhase(1);
  output.SetColour(CDLslsOutput::kRed);
  output.SetSensor(12);
  EXPECT_EQ(output.GetDescription(), QStringLiteral("A/Red"));
  EXPECT_EQ(output.GetUsedForText(), QStringLiteral("Phase"));
  EXPECT_EQ(output.GetSensorText(), QStringLiteral("12"));
  output.SetSwitchedSign(1);
  output.SetSignNumber(3);
  // The sign takes precedence over the phase here, although the output still has phase 1 and its
  // colour.
  EXPECT_EQ(output.GetUsedForText(), QStringLiteral("S3"));
  EXPECT_EQ(output.GetSwitchedSignText(), QStringLiteral("S3"));
  // A sign without a phase still names the sign; its description stays empty.
  output.SetPhase(0);
  EXPECT_EQ(output.GetUsedForText(), QStringLiteral("S3"));
  EXPECT_EQ(output.GetDescription(), QString());
}

TEST_F(LslsRecordsTest, CardPositionsPastTheLastAreIgnored) {
  CDLslsCard card;
  CDLslsOutput first;
  CDLslsOutput other;
  for (int position = 0; position < CDLslsCard::kOutputs; ++position)
    EXPECT_EQ(card.GetOutput(position), nullptr);
  // The card stores plain pointers and does not own them. Both outputs live on the stack here, so
  // a card that deleted its entries would break this test.
  card.SetOutput(0, &first);
  card.SetOutput(31, &other);
  // Valid positions are 0 to 31. Setting one outside them must neither change the card nor wrap
  // round to another position, which the loop over positions 1 to 30 confirms.
  card.SetOutput(32, &first);
  card.SetOutput(-1, &first);
  EXPECT_EQ(card.GetOutput(0), &first);
  EXPECT_EQ(card.GetOutput(31), &other);
  EXPECT_EQ(card.GetOutput(32), nullptr);
  EXPECT_EQ(card.GetOutput(-1), nullptr);
  for (int position = 1; position < 31; ++position) EXPECT_EQ(card.GetOutput(position), nullptr);
  card.ClearOutputs();
  EXPECT_EQ(card.GetOutput(0), nullptr);
  EXPECT_EQ(card.GetOutput(31), nullptr);
  card.SetHPU(1);
  card.SetReversed(1);
  EXPECT_EQ(card.GetHPU(), 1);
  EXPECT_EQ(card.GetReversed(), 1);
}

TEST_F(LslsRecordsTest, SensorLimitsFollowTheControllerModel) {
  struct Case {
    const char* model;
    int maxSensors;
    int checkBound;
  };
  // Only the first model has 96 sensors, and its check bound is one above that. The others have 48
  // with a bound of 52, four above, so the bound cannot be derived from the maximum by one fixed
  // step. The fourth model shows that the full name counts, not just its first word.
  const Case cases[] = {{"Pelko ELV", 96, 97}, {"Vimbo ELV", 48, 52}, {"Kelmo ELV", 48, 52},
                        {"Pelko", 48, 52},     {"Pelko LED", 48, 52}, {"Murv", 48, 52}};
  for (const Case& c : cases) {
    SetHardware(c.model);
    EXPECT_EQ(CDLslsConfig::GetMaxSensors(), c.maxSensors) << c.model;
    EXPECT_EQ(CDLslsConfig::GetSensorCheckBound(), c.checkBound) << c.model;
  }
  // Without a general configuration the limits fall back to the smaller pair, 48 and 52.
  CDConfigGeneral::DeleteInstance();
  EXPECT_EQ(CDLslsConfig::GetMaxSensors(), 48);
  EXPECT_EQ(CDLslsConfig::GetSensorCheckBound(), 52);
}

TEST_F(LslsRecordsTest, TheElvListHoldsLoadTypes0To23) {
  const QStringList& texts = CELVLoadTypes::GetInstance()->Texts();
  ASSERT_EQ(texts.size(), 24);
  const QStringList expected = {"0: Disabled",
                                "1: Veltrix Solvik ELV",
                                "2: Veltrix LED Demand Indicator",
                                "3: Veltrix LED Near Side Indicator",
                                "4: Veltrix ELV Regulatory Sign",
                                "5: Veltrix LED Wait",
                                "6: AGD LED Near Side Indicator",
                                "7: AGD PED Demand Indicator",
                                "8: Veltrix Low Power Near Side (51270)",
                                "9: AGD Waits",
                                "10: Undefined",
                                "11: 40V KORAX LED"};
  for (int code = 0; code < 24; ++code) {
    // In this list the index equals the load type. Codes 12 to 23 have no name of their own, but
    // they still need an entry, or later indexes would no longer match their codes.
    const QString text = code < expected.size() ? expected[code] : QStringLiteral("%1: Undefined").arg(code);
    EXPECT_EQ(texts[code], text) << code;
  }
  for (const QString& text : texts) EXPECT_FALSE(text.startsWith(QStringLiteral("255:")));
}

TEST_F(LslsRecordsTest, TheOtherListStartsWithLoadType255) {
  const QStringList& texts = CLVLoadTypes::GetInstance()->Texts();
  // Load type 255 comes first, so 0 to 23 each sit one index higher than their code: type 18 is at
  // index 19. Code that turns a selected index into a load type has to allow for this shift, which
  // the previous list does not have.
  ASSERT_EQ(texts.size(), 25);
  struct Case {
    int index;
    const char* text;
  };
  const Case cases[] = {{0, "255: Original"},
                        {1, "0: Disabled"},
                        {2, "1: Dialight"},
                        {3, "2: Undefined"},
                        {10, "9: Undefined"},
                        {11, "10: Futurit"},
                        {12, "11: KORAX"},
                        {13, "12: Panasonic 210"},
                        {14, "13: Panasonic 300"},
                        {15, "14: Panasonic Ped with Audible"},
                        {16, "15: KETC 210"},
                        {17, "16: KETC 300"},
                        {18, "17: KETC Ped with Audible"},
                        {19, "18: Sagemcom D300"},
                        {20, "19: Undefined"},
                        {24, "23: Undefined"}};
  for (const Case& c : cases) EXPECT_EQ(texts[c.index], QLatin1String(c.text)) << c.index;
}

TEST_F(LslsRecordsTest, ClosingTheConfigurationRebuildsTheListsInTheCurrentLanguage) {
  EXPECT_EQ(CELVLoadTypes::GetInstance()->Texts()[0], QStringLiteral("0: Disabled"));
  EXPECT_EQ(CLVLoadTypes::GetInstance()->Texts()[0], QStringLiteral("255: Original"));
  // Only the words for disabled, undefined and original come from the string table. The product
  // names are fixed, so they must read the same after the language changes.
  StringTable::Instance().LoadFromText(
      QStringLiteral("90601\tDeaktiviert\n90602\tUndefiniert\n90603\tOriginal-DE\n"));
  // Built lists keep their texts until the configuration is closed.
  EXPECT_EQ(CELVLoadTypes::GetInstance()->Texts()[0], QStringLiteral("0: Disabled"));
  doc_.CloseSource();
  // GetPointer does not create the list, so null shows that closing the source deleted it. The
  // GetInstance calls below then build it again from the new texts.
  EXPECT_EQ(CELVLoadTypes::GetPointer(), nullptr);
  EXPECT_EQ(CLVLoadTypes::GetPointer(), nullptr);
  const QStringList& elv = CELVLoadTypes::GetInstance()->Texts();
  EXPECT_EQ(elv[0], QStringLiteral("0: Deaktiviert"));
  EXPECT_EQ(elv[1], QStringLiteral("1: Veltrix Solvik ELV"));
  EXPECT_EQ(elv[10], QStringLiteral("10: Undefiniert"));
  EXPECT_EQ(elv[11], QStringLiteral("11: 40V KORAX LED"));
  const QStringList& other = CLVLoadTypes::GetInstance()->Texts();
  EXPECT_EQ(other[0], QStringLiteral("255: Original-DE"));
  EXPECT_EQ(other[1], QStringLiteral("0: Deaktiviert"));
  EXPECT_EQ(other[3], QStringLiteral("2: Undefiniert"));
  EXPECT_EQ(other[19], QStringLiteral("18: Sagemcom D300"));
}

}  // namespace
