/*
 * Tests two singletons that each describe eight units, one for hurry calls and one for
 * call/cancel, through their section text, checksum contribution, setters and getters. Further
 * tests insert and delete stages and phases and check that the numbers and letters stored in the
 * units follow. The last test sends both sections through a complete configuration file. The
 * fixture closes the document before and after each test, which releases the singletons, so a test
 * that needs an object gets a new one through GetInstance.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/CallCancel.h"
#include "facilities/HurryCall.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The hurry call units ("[HurryCall]") and the call/cancel units ("[CallCancel]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

class UnitsTest : public ::testing::Test {
 protected:
  // Closing first drops any objects that were left in the singletons, so the defaults and
  // checksums below do not depend on which test ran before.
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  static CDHurryCall& Hurry() { return *CDHurryCall::GetInstance(); }
  static CDCallCancel& CallCancel() { return *CDCallCancel::GetInstance(); }
  // A number list ends each of its eight values with a comma, and a text list that is empty
  // shrinks to eight commas. 255 in Stage is also the value a unit falls back to when its stage is
  // deleted.
  static QString DefaultHurryCall() {
    return QStringLiteral("[HurryCall]\nStage:") + Repeat("255,", 8) + QStringLiteral("\nHold:") +
           Repeat("0,", 8) + QStringLiteral("\nDelay:") + Repeat("0,", 8) + QStringLiteral("\nPrevent:") +
           Repeat("0,", 8) +
           QStringLiteral("\nHold Limits:255,0,\nDelay Limits:255,0,\nPrevent Limits:255,0,\nCall:") +
           Repeat(",", 8) + QStringLiteral("\nCancel:") + Repeat(",", 8) + QStringLiteral("\nConfirm:") +
           Repeat(",", 8) + QStringLiteral("\n**EOO\n");
  }
  static QString DefaultCallCancel() {
    return QStringLiteral(
               "[CallCancel]\nCall Delay:0,0,0,0,0,0,0,0,\nCancel Delay:0,0,0,0,0,0,0,0,\nDemanded Phase:") +
           Repeat(",", 8) + QStringLiteral("\nSignal Name:") + Repeat(",", 8) + QStringLiteral("\n**EOO\n");
  }
  static QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

  CJyxDoc doc_;
};

// ---- defaults

TEST_F(UnitsTest, NewObjectsSaveTheirDefaultsAndLoadThemBackUnchanged) {
  // The save is compared first, on untouched objects; the same text is then loaded back, which
  // must change nothing and raise no message.
  EXPECT_EQ(Save(Hurry()), DefaultHurryCall());
  EXPECT_EQ(Save(CallCancel()), DefaultCallCancel());
  // Every entry counts: hurry call 8 × (3 empty texts + stage 255 + three 0s)
  // = 8 × 3, and the limits 255 (0) and 0 (1) three times; call/cancel 8 × 2.
  EXPECT_EQ(Crc(Hurry()), 27);
  // Both delay lists hold eight zeros that add 1 each, and the empty phase and signal names add
  // nothing.
  EXPECT_EQ(Crc(CallCancel()), 16);
  ASSERT_EQ(Load(Hurry(), Body(DefaultHurryCall())), 0);
  ASSERT_EQ(Load(CallCancel(), Body(DefaultCallCancel())), 0);
  EXPECT_EQ(Save(Hurry()), DefaultHurryCall());
  EXPECT_EQ(Save(CallCancel()), DefaultCallCancel());
  EXPECT_TRUE(Ui().Messages().empty());
}

// ---- loading

TEST_F(UnitsTest, ShortAndLongListLinesFillWhatTheyHold) {
  // Nines in all units make it visible that a short line overwrites just the values it holds.
  CallCancel().m_callDelay = {9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_EQ(Load(CallCancel(), QStringLiteral("Call Delay:1,2,\n"
                                              "Signal Name:IN1,IN2\n"
                                              "Demanded Phase:A,B,C,D,E,F,G,H,I,J,\n**EOO\n")),
            0);
  // Two values: units 2 to 7 keep what they held.
  EXPECT_EQ(CallCancel().m_callDelay, ByteArray({1, 2, 9, 9, 9, 9, 9, 9}));
  // The text after the last ',' is not taken.
  EXPECT_EQ(CallCancel().GetSignalName(0), QStringLiteral("IN1"));
  EXPECT_EQ(CallCancel().GetSignalName(1), QString());
  // Ten names keep the first 8.
  EXPECT_EQ(CallCancel().m_demandedPhase, QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
  EXPECT_TRUE(Save(CallCancel()).contains(QStringLiteral("\nDemanded Phase:A,B,C,D,E,F,G,H,\n")));
}

TEST_F(UnitsTest, ALongHoldLineGrowsTheArrayButEightAreSavedAndSummed) {
  // The checksum of the default object serves as the base, so the later check covers just the
  // change made by the holds.
  const std::uint8_t before = Crc(Hurry());
  QString hold = QStringLiteral("Hold:");
  for (int i = 1; i <= 20; ++i) hold += QString::number(i) + u',';
  ASSERT_EQ(Load(Hurry(), hold + QStringLiteral("\n**EOO\n")), 0);
  // The array takes all 20 values, so its size may not be used as the number of units. Saving and
  // summing stop at 8.
  EXPECT_EQ(Hurry().m_hold.size(), 20u);
  EXPECT_TRUE(Save(Hurry()).contains(QStringLiteral("\nHold:1,2,3,4,5,6,7,8,\nDelay:")));
  // Eight holds of 0 (adding 1 each) became 1 to 8.
  EXPECT_EQ(Crc(Hurry()), std::uint8_t(before + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 - 8));
  // A limit line of four values: the pair is saved and summed.
  ASSERT_EQ(Load(Hurry(), QStringLiteral("Delay Limits:60,2,7,7,\n**EOO\n")), 0);
  EXPECT_TRUE(Save(Hurry()).contains(QStringLiteral("\nDelay Limits:60,2,\n")));
}

TEST_F(UnitsTest, EverySettingRoundTrips) {
  // Values stand in the first, second and last units, including stage 31 and names with a space or
  // an asterisk, so lists that shift or lose their last entry would not match.
  const QString hurry = QStringLiteral(
      "[HurryCall]\nStage:0,3,255,255,255,255,255,31,\nHold:10,0,0,0,0,0,0,200,\nDelay:5,0,0,0,0,0,0,0,\n"
      "Prevent:0,30,0,0,0,0,0,0,\nHold Limits:120,4,\nDelay Limits:60,2,\nPrevent Limits:255,1,\n"
      "Call:HC1,,,,,,,*R7,\nCancel:,HC2X,,,,,,,\nConfirm:,,,,,,,CONF 8,\n**EOO\n");
  ASSERT_EQ(Load(Hurry(), Body(hurry)), 0);
  EXPECT_EQ(Save(Hurry()), hurry);
  EXPECT_EQ(Hurry().GetCallInput(7), QStringLiteral("*R7"));
  EXPECT_EQ(Hurry().GetCancelInput(1), QStringLiteral("HC2X"));
  EXPECT_EQ(Hurry().GetConfirmInput(7), QStringLiteral("CONF 8"));
  const QString callCancel = QStringLiteral(
      "[CallCancel]\nCall Delay:3,0,0,0,0,0,0,255,\nCancel Delay:0,7,0,0,0,0,0,0,\n"
      "Demanded Phase:C,,,,,,,F2,\nSignal Name:PB1,,,,,,,*X,\n**EOO\n");
  ASSERT_EQ(Load(CallCancel(), Body(callCancel)), 0);
  EXPECT_EQ(Save(CallCancel()), callCancel);
  // "C" 67 + 1, "F2" 70 + 50 + 2, "PB1" 80 + 66 + 49 + 3, "*X" 42 + 88 + 2;
  // the delays add value + 1: 4 + 8 + 256 (0) + 13 more zeros.
  EXPECT_EQ(Crc(CallCancel()), std::uint8_t(68 + 122 + 198 + 132 + 4 + 8 + 0 + 13));
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(UnitsTest, UnknownLinesAreShownAndSkipped) {
  struct Case {
    const char* className;
    // A function is stored in place of a pointer so that the object is fetched when its case runs.
    // The casts in the lambdas give both the return type this member needs; without them the
    // lambdas would not convert to it.
    CDConfigItem* (*object)();
  };
  const Case cases[] = {
      {"CDHurryCall", [] { return static_cast<CDConfigItem*>(CDHurryCall::GetInstance()); }},
      {"CDCallCancel", [] { return static_cast<CDConfigItem*>(CDCallCancel::GetInstance()); }},
  };
  for (const Case& c : cases) {
    // The record is cleared for each class because the unfinished load at the end of the previous
    // round may have added a message.
    Ui().ClearRecord();
    // An unknown line does not fail the load: the result is still 0. The percent signs must reach
    // the message unchanged, so the line has to be inserted as plain text and not used as a
    // format.
    EXPECT_EQ(Load(*c.object(), QStringLiteral("Colour:%s%n\n**EOO\n")), 0) << c.className;
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.className;
    EXPECT_EQ(Ui().Messages()[0].stringId, 42049);
    EXPECT_EQ(
        Ui().Messages()[0].text,
        QLatin1String(c.className) +
            QStringLiteral("::Load failed to find match for (or failed to load) the following: Colour:%s%n"));
    // The end of the file before "**EOO": result 1.
    EXPECT_EQ(Load(*c.object(), QStringLiteral("Hold:1,\n")), 1) << c.className;
  }
}

// ---- access

TEST_F(UnitsTest, UnitsOutsideTheArraysRaiseTheInvalidArgumentError) {
  // Index 8 is the first one past the eight units and 7 the last valid one. Setters throw here as
  // well, whereas a name they refuse makes them return false.
  EXPECT_THROW(CallCancel().GetSignalName(8), std::invalid_argument);
  EXPECT_THROW(CallCancel().GetDemandedPhase(8), std::invalid_argument);
  EXPECT_THROW(CallCancel().SetSignalName(8, QStringLiteral("IN")), std::invalid_argument);
  EXPECT_THROW(Hurry().GetCallInput(8), std::invalid_argument);
  EXPECT_THROW(Hurry().GetCancelInput(255), std::invalid_argument);
  EXPECT_THROW(Hurry().SetConfirmInput(8, QStringLiteral("IN")), std::invalid_argument);
  EXPECT_NO_THROW(Hurry().GetConfirmInput(7));
}

TEST_F(UnitsTest, NamesThatWouldBreakTheListsAreRefused) {
  const QString hurryBefore = Save(Hurry());
  const QString callCancelBefore = Save(CallCancel());
  // The list covers the comma between entries, both line end characters, the end marker inside a
  // name and control characters at both ends of the ASCII range, 7 and 127.
  const char* unsafe[] = {"IN1,IN2", "two\nlines", "x\rCall:", "end**EOO", "bell\x07", "del\x7f"};
  for (const char* text : unsafe) {
    const QString name = QString::fromLatin1(text);
    EXPECT_FALSE(Hurry().SetCallInput(0, name)) << text;
    EXPECT_FALSE(Hurry().SetCancelInput(1, name)) << text;
    EXPECT_FALSE(Hurry().SetConfirmInput(2, name)) << text;
    EXPECT_FALSE(CallCancel().SetSignalName(3, name)) << text;
    EXPECT_FALSE(CallCancel().SetDemandedPhase(4, name)) << text;
  }
  EXPECT_EQ(Save(Hurry()), hurryBefore);
  EXPECT_EQ(Save(CallCancel()), callCancelBefore);
  // Spaces, asterisks and hyphens are accepted. Loading the object's own saved text then shows
  // that such a name comes back unchanged.
  EXPECT_TRUE(Hurry().SetCallInput(0, QStringLiteral("*HC 1")));
  EXPECT_TRUE(CallCancel().SetSignalName(3, QStringLiteral("PB-3")));
  EXPECT_TRUE(CallCancel().SetDemandedPhase(4, QStringLiteral("B2")));
  ASSERT_EQ(Load(Hurry(), Body(Save(Hurry()))), 0);
  EXPECT_EQ(Hurry().GetCallInput(0), QStringLiteral("*HC 1"));
}

// ---- structure

TEST_F(UnitsTest, HurryCallStagesFollowTheStages) {
  // Six stages, numbered 0 to 5, must exist before the units can refer to them.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  Hurry().m_stage[0] = 3;
  Hurry().m_stage[1] = 1;
  // Inserting at 2 moves stages from 2 upwards one place, so the 3 becomes 4. Stage 1 lies below
  // the insertion, and 255 is no stage number and must not be shifted.
  ASSERT_TRUE(StructureChanger::InsertStage(2));
  EXPECT_EQ(Hurry().m_stage[0], 4);
  EXPECT_EQ(Hurry().m_stage[1], 1);
  EXPECT_EQ(Hurry().m_stage[2], 255);
  // Unit 0 pointed at the deleted stage and goes back to 255, while unit 1 lies below it and keeps
  // its 1.
  ASSERT_TRUE(StructureChanger::DeleteStage(4));
  EXPECT_EQ(Hurry().m_stage[0], 255);
  EXPECT_EQ(Hurry().m_stage[1], 1);
  // Seven stages less one leave 0 to 5, so 5 is the last stage and the deletion has to clear this
  // unit.
  Hurry().m_stage[3] = 5;
  ASSERT_TRUE(StructureChanger::DeleteLastStage());
  EXPECT_EQ(Hurry().m_stage[3], 255);
}

TEST_F(UnitsTest, DemandedPhasesFollowThePhases) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // Phases A to D exist now. The units get one phase in capitals, two in small letters and one
  // text that names no phase, to tell apart what is converted and what is left as written.
  CallCancel().SetDemandedPhase(0, QStringLiteral("C"));
  CallCancel().SetDemandedPhase(1, QStringLiteral("a"));
  CallCancel().SetDemandedPhase(2, QStringLiteral("*ZZ"));
  CallCancel().SetDemandedPhase(3, QStringLiteral("b"));
  // The new phase takes letter B, so C becomes D and b becomes C; a phase that moves is written as
  // a capital.
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  EXPECT_EQ(CallCancel().GetDemandedPhase(0), QStringLiteral("D"));
  // A phase that keeps its place keeps its text as written.
  EXPECT_EQ(CallCancel().GetDemandedPhase(1), QStringLiteral("a"));
  EXPECT_EQ(CallCancel().GetDemandedPhase(2), QStringLiteral("*ZZ"));
  EXPECT_EQ(CallCancel().GetDemandedPhase(3), QStringLiteral("C"));
  // Index 3 is phase D, so the unit that named it is emptied. C comes before it and stays, and the
  // text that names no phase is again left alone.
  ASSERT_TRUE(StructureChanger::DeletePhase(3));
  EXPECT_EQ(CallCancel().GetDemandedPhase(0), QString());
  EXPECT_EQ(CallCancel().GetDemandedPhase(3), QStringLiteral("C"));
  EXPECT_EQ(CallCancel().GetDemandedPhase(2), QStringLiteral("*ZZ"));
}

TEST_F(UnitsTest, ADemandedDummyPhaseMovesUpWhenARealPhaseIsAppended) {
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // Real phases A and B come before the dummy phase, which therefore has letter C.
  CallCancel().SetDemandedPhase(5, QStringLiteral("C"));
  CallCancel().SetDemandedPhase(6, QStringLiteral("B"));
  // The new real phase takes the letter C and pushes the dummy to D, so the unit follows the dummy
  // phase and not the letter. B is before that point and stays.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  EXPECT_EQ(CallCancel().GetDemandedPhase(5), QStringLiteral("D"));
  EXPECT_EQ(CallCancel().GetDemandedPhase(6), QStringLiteral("B"));
  // Deleting the dummy phase empties the unit that followed it to D.
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  EXPECT_EQ(CallCancel().GetDemandedPhase(5), QString());
}

TEST_F(UnitsTest, BothSectionsRoundTripInAWholeConfiguration) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("units.QSD"));
  // A true result means failure here, hence the ASSERT_FALSE. The configuration is built in
  // memory, so the first save needs SaveAs with a path.
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  Hurry().m_stage[0] = 2;
  Hurry().m_holdLimits[0] = 90;
  Hurry().SetCallInput(0, QStringLiteral("HC1"));
  CallCancel().SetDemandedPhase(1, QStringLiteral("A"));
  CallCancel().m_cancelDelay[1] = 12;
  // A checksum pass settles the site data's flags, as a load does.
  std::uint8_t crc = 0;
  // The value returned in crc is not used; the call is made for its effect on the document before
  // the reference file is written.
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  // The accessors of the fixture use GetInstance, so these checks with GetPointer are what shows
  // that the objects were gone before the file is loaded again.
  EXPECT_EQ(CDHurryCall::GetPointer(), nullptr);
  EXPECT_EQ(CDCallCancel::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(Hurry().m_stage[0], 2);
  EXPECT_EQ(Hurry().GetCallInput(0), QStringLiteral("HC1"));
  EXPECT_EQ(CallCancel().GetDemandedPhase(1), QStringLiteral("A"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // The second save starts from loaded data, so equal bytes mean that load and save agree on the
  // whole file, not just on these two sections.
  EXPECT_EQ(ReadFile(path), saved);
  const QString text = QString::fromUtf8(saved);
  EXPECT_LT(text.indexOf(QStringLiteral("[HurryCall]")), text.indexOf(QStringLiteral("[CallCancel]")));
}

}  // namespace
