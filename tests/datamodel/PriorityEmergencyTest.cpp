/*
 * Checks how the eight priority and emergency units are saved, loaded, checksummed and edited
 * through the single CDPriorityEmergency object. The expected section text and checksum are put
 * together by hand in two helpers, so the object is compared with figures it did not produce
 * itself. Load feeds section lines to the object, Save and Crc read it back, and the getters show
 * single values. The fixture deletes the object before and after a test, and the next call of
 * Units() gets a new one with its default values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "datamodel/PriorityEmergency.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The priority and emergency units, section "[PriorityEmergency]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// Gives the value eight times, with a space before and a comma after it, the last one included: 0
// gives " 0, 0, 0, 0, 0, 0, 0, 0,".
QString EightValues(int value) { return QStringLiteral(" %1,").arg(value).repeated(8); }

// Spells out the whole section in the order Save must write it, from the heading to the end line,
// so a changed default or a moved line fails the comparison.
QString DefaultText() {
  QString text = QStringLiteral("[PriorityEmergency]\n");
  for (int unit = 0; unit < 8; ++unit)
    text += QStringLiteral("Unit :%1,0,255,30,4,1,1,1,1,1,1,1,1,0,0,0,0,0\n").arg(unit);
  text += QStringLiteral("Input From Conditioning: 0\nInputNames:,,,,,,,,\n");
  text += QStringLiteral("1st Pri Delay Unit:") + EightValues(0) + QStringLiteral("\n2nd Pri Delay Unit:") +
          EightValues(0) + u'\n';
  for (int n = 0; n < 8; ++n)
    text += QStringLiteral("Priority Units Inhibited[%1]:").arg(n) + EightValues(0) +
            QStringLiteral("\nAssociated Priority Unit[%1]:").arg(n) + EightValues(0) + u'\n';
  return text + QStringLiteral(
                    "1stPriDelayMin:0\n1stPriDelayMax:255\n2ndPriDelayMin:0\n2ndPriDelayMax:255\n**EOO\n");
}

// The checksum of one unit with default properties, its number u: the
// number, the 17 properties, the two delays, 16 row elements and the four
// range bytes, each value + 1.
int DefaultUnitCrc(int u) {
  // The values add up to 297, and the 17 increments make that 314. With delays, rows and ranges,
  // unit 0 comes to 847 and unit 7 to 854.
  const int properties = (0 + 255 + 30 + 4 + 8 * 1) + 17;
  return (u + 1) + properties + 2 + 16 + (0 + 255 + 0 + 255 + 4);
}

class PriorityEmergencyTest : public ::testing::Test {
 protected:
  void SetUp() override { CDPriorityEmergency::DeleteInstance(); }
  void TearDown() override {
    CDPriorityEmergency::DeleteInstance();
    // The flags are not part of the object and outlive it, so a test that sets them must not pass
    // them on to the next.
    DebugFlags::Set(0);
  }
  static CDPriorityEmergency& Units() { return *CDPriorityEmergency::GetInstance(); }
};

TEST_F(PriorityEmergencyTest, ANewObjectSavesEightDefaultUnits) {
  EXPECT_EQ(Save(Units()), DefaultText());
  EXPECT_TRUE(Save(Units()).contains(QStringLiteral("\nUnit :0,0,255,30,4,1,1,1,1,1,1,1,1,0,0,0,0,0\n")));
  int crc = 0;
  for (int u = 0; u < 8; ++u) crc += DefaultUnitCrc(u);
  // The eight units add up to 6804, of which the one-byte checksum keeps 148.
  EXPECT_EQ(Crc(Units()), std::uint8_t(crc));
}

TEST_F(PriorityEmergencyTest, WhatTheChecksumCovers) {
  const std::uint8_t base = Crc(Units());
  struct Case {
    const char* what;
    std::function<void(CDPriorityEmergency&)> change;
    int added;
  };
  // The last number is the change in the sum against a new object, modulo 256. The phase goes from
  // its default 255 to 2, a step of -253, which a byte shows as 3. The range byte goes from 0 to 1
  // but is summed with each of the eight units, hence 8.
  const std::vector<Case> cases = {
      {"an input name", [](CDPriorityEmergency& p) { p.SetInputName(2, QStringLiteral("Bus")); }, 0},
      {"the conditioning flag", [](CDPriorityEmergency& p) { p.SetInputFromConditioning(1); }, 0},
      {"a range byte, once per unit", [](CDPriorityEmergency& p) { p.Set2ndPriDelayMin(1); }, 8},
      {"a unit's phase", [](CDPriorityEmergency& p) { p.SetUnitPhase(3, 2); }, 3},
      {"a delay", [](CDPriorityEmergency& p) { p.Set1stPriDelay(7, 10); }, 10},
      {"an inhibit element", [](CDPriorityEmergency& p) { p.SetUnitInhibited(1, 6, 1); }, 1},
      {"an association element", [](CDPriorityEmergency& p) { p.SetUnitAssociated(6, 1, 1); }, 1},
      {"the self reset", [](CDPriorityEmergency& p) { p.SetUnitDFMSelfReset(0, 4); }, 4},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps the changes of earlier cases out of the sum.
    CDPriorityEmergency::DeleteInstance();
    c.change(Units());
    EXPECT_EQ(Crc(Units()), std::uint8_t(base + c.added)) << c.what;
  }
}

TEST_F(PriorityEmergencyTest, UnitLines) {
  // The order of the lines matters: unit 9's line leaves its ones behind, and the short line of
  // unit 4 falls back on them for everything after type 0 and phase 7.
  ASSERT_EQ(Load(Units(), QStringLiteral("Unit :2,1,5,31,6,0,1,0,1,0,1,0,1,1,1,1,1,9\n"
                                         "Unit :9,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
                                         "Unit :4,0,7\n**EOO\n")),
            0);
  EXPECT_EQ(Units().GetUnitType(2), 1);
  EXPECT_EQ(Units().GetUnitPhase(2), 5);
  EXPECT_EQ(Units().GetUnitDFMSelfReset(2), 9);
  // Unit 9 is read and ignored: unit 1 keeps its defaults.
  EXPECT_EQ(Units().GetUnitType(1), 0);
  EXPECT_EQ(Units().GetUnitDFMTime(1), 30);
  // A short line takes its missing values from the line before (unit 9's).
  EXPECT_EQ(Units().GetUnitType(4), 0);
  EXPECT_EQ(Units().GetUnitPhase(4), 7);
  EXPECT_EQ(Units().GetUnitDFMTime(4), 1);
  EXPECT_EQ(Units().GetUnitDFMSelfReset(4), 1);
  EXPECT_TRUE(Ui().Messages().empty());
}

// An entry a unit line holds but cannot give keeps that unit's own value,
// never the line before's; a line whose unit cannot be read changes no unit.
TEST_F(PriorityEmergencyTest, AnUnreadableEntryOfAUnitLineCostsThatEntryOfThatUnitAlone) {
  const QString unit2 = QStringLiteral("Unit :2,1,5,31,6,0,1,0,1,0,1,0,1,1,1,1,1,9\n");
  // Neither x nor 2.5 is a whole number, so unit 4 keeps its default phase 255 and gap time 4.
  // Unit 2's line comes first with 5 and 6, which would turn up here if values were carried over.
  Load(Units(), unit2 + QStringLiteral("Unit :4,1,x,40,2.5,0,0,0,0,0,0,0,0,1,1,1,1,3\n"
                                       "Unit :y,0,7,50,8,1,1,1,1,1,1,1,1,0,0,0,0,0\n**EOO\n"));
  EXPECT_EQ(Units().GetUnitType(4), 1);
  EXPECT_EQ(Units().GetUnitPhase(4), 255) << "unit 4's own phase, not unit 2's";
  EXPECT_EQ(Units().GetUnitDFMTime(4), 40);
  EXPECT_EQ(Units().GetUnitGapTime(4), 4) << "unit 4's own gap time, not unit 2's";
  EXPECT_EQ(Units().GetUnitDFMSelfReset(4), 3);
  // The line of no readable unit leaves unit 4, whose line came before, as read.
  EXPECT_EQ(Units().GetUnitType(2), 1);
  EXPECT_EQ(Units().GetUnitPhase(2), 5);
  EXPECT_EQ(Units().GetUnitDFMTime(2), 31);
  for (int unit : {0, 1, 3, 5, 6, 7}) EXPECT_EQ(Units().GetUnitPhase(unit), 255) << unit;
}

TEST_F(PriorityEmergencyTest, EveryFieldRoundTrips) {
  QString text = QStringLiteral("[PriorityEmergency]\n");
  for (int unit = 0; unit < 8; ++unit)
    text += QStringLiteral("Unit :%1,%2,%3,%4,5,0,1,0,1,1,0,1,0,0,1,0,1,%5\n")
                .arg(unit)
                .arg(unit % 2)
                .arg(unit == 7 ? 255 : unit * 3)
                .arg(unit + 10)
                .arg(unit);
  text += QStringLiteral("Input From Conditioning: 1\nInputNames:B1,B2,,E4,B5,B6,B7,E8,\n");
  text += QStringLiteral(
      "1st Pri Delay Unit: 1, 2, 3, 4, 5, 6, 7, 8,\n2nd Pri Delay Unit: 9, 0, 0, 0, 0, 0, 0, 200,\n");
  for (int n = 0; n < 8; ++n)
    text += QStringLiteral("Priority Units Inhibited[%1]: 0, 1, 0, 1, 0, 1, 0, %1,\n").arg(n) +
            QStringLiteral("Associated Priority Unit[%1]: %1, 0, 0, 0, 0, 0, 1, 0,\n").arg(n);
  text += QStringLiteral("1stPriDelayMin:1\n1stPriDelayMax:60\n2ndPriDelayMin:2\n2ndPriDelayMax:90\n**EOO\n");
  // Load takes the section without its heading, so the text is cut after the first line break.
  ASSERT_EQ(Load(Units(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Units()), text);
  EXPECT_EQ(Units().GetInputFromConditioning(), 1);
  EXPECT_EQ(Units().GetInputName(3), QStringLiteral("E4"));
  EXPECT_EQ(Units().Get2ndPriDelayMax(), 90);
  // Each inhibit row ends in its own row number, so element 7 of row 5 is 5.
  EXPECT_EQ(Units().GetUnitInhibited(5, 7), 5);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(PriorityEmergencyTest, UnitsOutsideTheArrays) {
  const QString before = Save(Units());
  // This setter ignores an index past the end but throws for a negative one; the getter throws for
  // 8 too.
  Units().SetUnitGapTime(8, 9);
  EXPECT_EQ(Save(Units()), before);
  EXPECT_THROW(Units().SetUnitGapTime(-1, 9), std::invalid_argument);
  EXPECT_THROW(Units().GetUnitGapTime(8), std::invalid_argument);
  // With this flag set, calls with an index out of range leave messages, and they still change
  // nothing.
  DebugFlags::Set(0x10);
  EXPECT_EQ(Units().SetInputName(8, QStringLiteral("X")), 1);
  Units().Set1stPriDelay(8, 1);
  ASSERT_EQ(Ui().Messages().size(), 2u);
  EXPECT_TRUE(Ui().Messages()[1].text.contains(QStringLiteral("CDPriorityEmergency::Set1stPriDelay")));
  EXPECT_TRUE(Ui().Messages()[1].text.contains(QStringLiteral("Index 8  Upper Bound 7")));
  EXPECT_EQ(Save(Units()), before);
}

TEST_F(PriorityEmergencyTest, AnInputNameThatWouldBreakTheSectionIsRefused) {
  // A comma would split the name in two on the InputNames line, a line break would end that line
  // early, and **EOO would read as the end of the section.
  for (const char* name : {"A,B", "Line\nbreak", "**EOO"})
    EXPECT_EQ(Units().SetInputName(0, QString::fromLatin1(name)), 1) << name;
  EXPECT_EQ(Units().GetInputName(0), QString());
  EXPECT_EQ(Units().SetInputName(0, QStringLiteral("Bus lane")), 0);
  EXPECT_EQ(Units().GetInputName(0), QStringLiteral("Bus lane"));
}

TEST_F(PriorityEmergencyTest, TheConditioningFlagAndUnknownLines) {
  // "Units:3" resembles the "Unit :" key but does not match it; the line is reported and the load
  // still returns 0.
  ASSERT_EQ(Load(Units(), QStringLiteral("Input From Conditioning: 1\nUnits:3\n**EOO\n")), 0);
  EXPECT_EQ(Units().GetInputFromConditioning(), 1);
  EXPECT_TRUE(Ui().WasShown(42049));
}

TEST_F(PriorityEmergencyTest, AUnitsPhaseKeepsNamingItsPhase) {
  Units().SetUnitPhase(0, 2);
  Units().SetUnitPhase(1, 5);
  // A phase is inserted at 3: phase 5 becomes 6, phase 2 lies below and stays, and the default 255
  // is not counted up.
  CDPriorityEmergency::RenumberPhases(3, true);
  EXPECT_EQ(Units().GetUnitPhase(0), 2);
  EXPECT_EQ(Units().GetUnitPhase(1), 6);
  EXPECT_EQ(Units().GetUnitPhase(2), 255);
  // Phase 2 is deleted: unit 0, which named it, falls back to 255, and unit 1 moves from 6 back to
  // 5.
  CDPriorityEmergency::RenumberPhases(2, false);
  EXPECT_EQ(Units().GetUnitPhase(0), 255);
  EXPECT_EQ(Units().GetUnitPhase(1), 5);
}

}  // namespace
