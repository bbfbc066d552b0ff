/*
 * Checks the list of phases, which has up to 32 positions, and the names, cross references,
 * section text and checksum of its phases. Tests build the list through CDPhases or by loading
 * text with LoadPhases, then look at positions, at the separate counts of real and dummy phases
 * and at the fields. The list is static and shared, so the fixture empties it around each test,
 * and several tests that loop over cases empty it again themselves. SaveAllPhases and
 * CrcOfAllPhases walk the list by position, which lets a saved list be compared with the same list
 * after loading.
 */
#include <gtest/gtest.h>

#include "datamodel/Phases.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

class PhaseTest : public ::testing::Test {
 protected:
  void SetUp() override { CDPhases::DeleteAll(); }
  void TearDown() override { CDPhases::DeleteAll(); }

  // r real phases followed by d dummy phases, built as the structure editor does.
  static void MakePhases(int r, int d) {
    // Real phases take positions 0 to r - 1 and dummy phases the d positions after them, on which
    // the position numbers in the tests rest.
    for (int i = 0; i < r; ++i) ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
    for (int i = 0; i < d; ++i) ASSERT_NE(CDPhases::AppendDummyPhase(), nullptr);
  }
  static std::uint8_t CrcOf(CDConfigItem& item) {
    std::uint8_t crc = 0;
    item.CalculateCrc(&crc);
    return crc;
  }
  static std::uint8_t CrcOfAllPhases() {
    // One running checksum passes through the phases in turn, so the result covers the whole list
    // and not just the last phase.
    std::uint8_t crc = 0;
    for (int i = 0; i < CDPhases::NumPhases(); ++i) CDPhases::GetPhase(i)->CalculateCrc(&crc);
    return crc;
  }
  static QByteArray SaveAllPhases() {
    return WriteSectionBytes([](TextLineFile& file) {
      for (int i = 0; i < CDPhases::NumPhases(); ++i) ASSERT_EQ(CDPhases::GetPhase(i)->Save(file), 0);
    });
  }
  static std::vector<int> LoadPhases(const QString& text) {
    // The text goes through the file writer first, so the reader gets bytes as a saved file would
    // hold them. Each "[Phase]" header asks CDPhases::New for a phase to fill, and the vector has
    // one result per section, 0 for a good one.
    return ReadSections(WriteSectionBytes([&](TextLineFile& file) { file.WriteString(text); }),
                        {{CDPhase::GetSectionHeader(), [] { return CDPhases::New(); }}});
  }
  // A minimal section: the phase's number, its flag and whatever else is given.
  static QString Section(int phaseNo, int real, const QString& more = {}) {
    // The extra text stands directly before the end mark, so it must end with its own line break
    // or "**EOO" would join its last line.
    return QStringLiteral("[Phase]\nPhaseNo:%1\nRealPhase:%2\n%3**EOO\n").arg(phaseNo).arg(real).arg(more);
  }
  static ByteArray AssociatedOf(int position) { return CDPhases::GetPhase(position)->GetAssociatedPhases(); }
};

TEST_F(PhaseTest, PositionsAreNamedAToZThenA2ToF2) {
  const QStringList expected =
      QStringLiteral("A B C D E F G H I J K L M N O P Q R S T U V W X Y Z A2 B2 C2 D2 E2 F2")
          .split(QLatin1Char(' '));
  for (int position = 0; position < 32; ++position) {
    EXPECT_EQ(CDPhases::PhaseName(position), expected[position]);
    // The name and the position convert both ways. The 26 letters take positions 0 to 25, so A2 is
    // 26 and F2 is 31, the last one.
    EXPECT_EQ(CDPhases::PhaseFromName(expected[position]), position);
    // Lower case is accepted when reading a name, though names are written in upper case.
    EXPECT_EQ(CDPhases::PhaseFromName(expected[position].toLower()), position);
  }
  EXPECT_EQ(CDPhases::PhaseName(32), QString());
  // Near misses give -1: names past F2, doubled letters, a digit alone, and stray spaces before or
  // after.
  for (const char* other : {"", "G2", "A3", "AA", "2", " A", "B2 "})
    EXPECT_EQ(CDPhases::PhaseFromName(QLatin1String(other)), -1) << other;
}

TEST_F(PhaseTest, ThirtyTwoPhasesRefuseEveryAddAndThirtyOneAcceptOneMore) {
  MakePhases(30, 1);
  // The list goes from 31 to 32 here, which shows that the limit refuses only a 33rd phase.
  ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
  ASSERT_EQ(CDPhases::NumPhases(), 32);
  EXPECT_EQ(CDPhases::New(), nullptr);
  EXPECT_EQ(CDPhases::NewAt(0), nullptr);
  // Position 32 is the place just past the end, where an insertion would be allowed if the list
  // were not full.
  EXPECT_EQ(CDPhases::NewAt(32), nullptr);
  EXPECT_EQ(CDPhases::AppendRealPhase(), nullptr);
  EXPECT_EQ(CDPhases::AppendDummyPhase(), nullptr);
  EXPECT_EQ(CDPhases::NewRealPhase(0), nullptr);
  EXPECT_EQ(CDPhases::NewDummyPhase(31), nullptr);
  EXPECT_EQ(CDPhases::NumPhases(), 32);
  EXPECT_EQ(CDPhases::NumRealPhases(), 31);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 1);
}

TEST_F(PhaseTest, RealAndDummyInsertionsStayInsideTheirGroups) {
  // N = 5, D = 2, R = 3.
  struct Case {
    const char* operation;
    int position;
    bool accepted;
  };
  // A real phase may go at 0 to 3, where 3 is the end of its group, and a dummy phase at 3 to 5.
  // Position 3 thus suits both kinds, and the kind asked for decides which group grows. NewAt
  // looks only at the list's length, so it takes 5 and refuses 6.
  const Case cases[] = {
      {"real", 0, true},  {"real", 1, true},   {"real", 2, true},  {"real", 3, true},
      {"real", 4, false}, {"dummy", 2, false}, {"dummy", 3, true}, {"dummy", 4, true},
      {"dummy", 5, true}, {"at", 5, true},     {"at", 6, false},
  };
  for (const Case& c : cases) {
    // Accepted cases change the list, so each case starts again from three real and two dummy
    // phases.
    CDPhases::DeleteAll();
    MakePhases(3, 2);
    const std::string operation = c.operation;
    CDPhase* phase = operation == "real"    ? CDPhases::NewRealPhase(c.position)
                     : operation == "dummy" ? CDPhases::NewDummyPhase(c.position)
                                            : CDPhases::NewAt(c.position);
    SCOPED_TRACE(operation + " " + std::to_string(c.position));
    EXPECT_EQ(phase != nullptr, c.accepted);
    // A refused insertion must leave the five phases as they were.
    EXPECT_EQ(CDPhases::NumPhases(), c.accepted ? 6 : 5);
    if (!c.accepted) continue;
    EXPECT_EQ(CDPhases::GetPhase(c.position), phase);
    // The group checks below would not hold for such a phase, as the two counts would still add up
    // to 5.
    if (operation == "at") continue;  // NewAt counts neither group
    EXPECT_EQ(CDPhases::NumRealPhases() + CDPhases::NumDummyPhases(), 6);
    // Real phases stay before dummy phases.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(CDPhases::GetPhase(i)->IsRealPhase(), i < CDPhases::NumRealPhases());
    // Every phase keeps one per-phase entry per phase.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(AssociatedOf(i).size(), 6u);
  }
}

TEST_F(PhaseTest, AppendedDummyPhaseIsNotDemandedLeavingFixedTimeButAnInsertedOneIs) {
  MakePhases(1, 1);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetDemandedLeavingFTMAN(), 0);
  ASSERT_NE(CDPhases::NewDummyPhase(1), nullptr);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetDemandedLeavingFTMAN(), 1);
  EXPECT_FALSE(CDPhases::GetPhase(1)->IsRealPhase());
}

// References are stored by position, so an insertion or deletion in front of the phase they name
// has to move them.
TEST_F(PhaseTest, PhaseReferencesFollowInsertsAndDeletes) {
  MakePhases(3, 0);
  CDPhase* a = CDPhases::GetPhase(0);
  CDPhase* c = CDPhases::GetPhase(2);
  a->SetAssociatedPhase(2, 1);
  // C now names A, at position 0, which the insertion at 1 must not move.
  c->SetRevDem(0);
  ASSERT_EQ(a->GetAssociatedPhases(), (ByteArray{0, 0, 1}));

  CDPhase* inserted = CDPhases::NewRealPhase(1);
  ASSERT_NE(inserted, nullptr);
  // The entry for C was third and is now fourth, because the new phase put an entry of 0 in at
  // position 1.
  EXPECT_EQ(a->GetAssociatedPhases(), (ByteArray{0, 0, 0, 1}));  // still C, now at position 3
  EXPECT_EQ(a->GetAssociatedPhase(), 3);
  EXPECT_EQ(inserted->GetAssociatedPhases(), (ByteArray{0, 0, 0, 0}));
  EXPECT_EQ(c->GetRevDems(), (ByteArray{1, 0, 0, 0}));

  ASSERT_EQ(CDPhases::Del_Phases(3), 0);  // C itself
  // With the phase it named gone, the reference reads 255, and the per-phase list loses that entry
  // and is three long again.
  EXPECT_EQ(a->GetAssociatedPhase(), 255);
  EXPECT_EQ(a->GetAssociatedPhases(), (ByteArray{0, 0, 0}));
  EXPECT_EQ(CDPhases::NumRealPhases(), 3);

  ASSERT_EQ(CDPhases::Del_Phases(0), 0);  // A: nothing names it any more
  EXPECT_EQ(CDPhases::NumPhases(), 2);
  // Two phases are left, at 0 and 1, so position 2 is refused with 1.
  EXPECT_EQ(CDPhases::Del_Phases(2), 1);  // past the end
}

TEST_F(PhaseTest, DeletingTheLastOfAGroup) {
  // With nothing to delete the result is still 0, so a caller cannot tell from it whether a phase
  // went.
  EXPECT_EQ(CDPhases::DelLastRealPhase(), 0);  // no list
  MakePhases(0, 2);
  EXPECT_EQ(CDPhases::DelLastRealPhase(), 0);  // R = 0: nothing done
  EXPECT_EQ(CDPhases::NumPhases(), 2);
  CDPhases::DeleteAll();

  MakePhases(3, 2);
  CDPhase* dummy = CDPhases::GetPhase(3);
  // The first phase names the last dummy phase, at 4, and the dummy phase at 3 names the real
  // phase at 1. Deleting position 2 must change the first reference and leave the second.
  CDPhases::GetPhase(0)->SetAssociatedPhase(4, 1);
  dummy->SetRevDem(1);
  ASSERT_EQ(CDPhases::DelLastRealPhase(), 0);
  EXPECT_EQ(CDPhases::NumRealPhases(), 2);
  EXPECT_EQ(CDPhases::GetPhase(2), dummy);  // the dummy phases moved down
  EXPECT_EQ(CDPhases::GetPhase(0)->GetAssociatedPhase(), 3);
  EXPECT_EQ(dummy->GetRevDem(), 1);

  ASSERT_EQ(CDPhases::DelLastDummyPhase(), 0);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 1);
  // The dummy phase just deleted was at 3, the one the first phase named, so that reference is
  // emptied.
  EXPECT_EQ(CDPhases::GetPhase(0)->GetAssociatedPhase(), 255);
  EXPECT_EQ(CDPhases::GetPhase(0)->GetAssociatedPhases().size(), 3u);
  ASSERT_EQ(CDPhases::DelLastDummyPhase(), 0);
  EXPECT_EQ(CDPhases::DelLastDummyPhase(), 0);  // D = 0
  // Only the two real phases remain, so the last call, with no dummy phase left, took none of
  // them.
  EXPECT_EQ(CDPhases::NumPhases(), 2);
}

TEST_F(PhaseTest, DefaultSectionText) {
  MakePhases(1, 0);
  const QString expected = QStringLiteral(
      "[Phase]\nPhaseNo:0\nRealPhase:1\nPhaseRef:A\nApproach:\nMinGreen:7\nBlackoutTime:0\nR/ATime:2\n"
      "ExtTimeInt:0\nExtTimeDec:0\nTypeDesc:\nTypeNo:0\nDirection:M\nAppearance:0\nTermination:0\n"
      "UnlDemStartMaxs:1\nDemandedOnStrtUp:1\nDemandedLeavingFT/MAN:1\nMinLimitMinGrn:3\nMaxLimitMinGrn:255\n"
      "RDL:255\nADL:255\nGDL:255\nFail Flash:255\nAssociatedPhase: 0,\nRevertiveDemand: 0,\n"
      "MaxGreens: 0, 0, 0, 0, 0, 0, 0, 0,\nLeavingTimes: 3, 3, 3, 3, 3, 3, 3, 3,\n"
      "LeavingTimesFractions: 0, 0, 0, 0, 0, 0, 0, 0,\nDemand By VA:,,,,\nExtended By VA:,,,,\n"
      "Demand By UTC:,,,,\nExtended By UTC:,,,,\nPushbuttonKerbside Associations:,,,,\n"
      "Phase Associations Defaulted:0\nOld Demands:,,,,\nPDD Time:0\nPDX Time Int:0\nPDX Time Dec:0\n"
      "CMX Time:0\nCDY0 Time:0\nCDY1 Time:0\nCRD Time:0\nPre-timed Max:0\nOn Crossing Detection:,,,,\n"
      "Kerbside Detection:,,,,\n**EOO\n");
  // The comparison is exact, so a changed default, field order or comma shows up here. The
  // associated phase and revertive demand lines have one entry because the list holds one phase.
  EXPECT_EQ(SectionText(SaveAllPhases()), expected);
}

TEST_F(PhaseTest, SaveWritesTheCurrentPositionAndName) {
  ASSERT_EQ(LoadPhases(Section(3, 1, QStringLiteral("PhaseRef:Q\n"))), std::vector<int>{0});
  // With the loaded phase these make 28, so the last position is 27. Names after Z start with A2
  // at 26, which makes this one B2.
  MakePhases(27, 0);
  const QString text =
      SectionText(WriteSectionBytes([](TextLineFile& f) { CDPhases::GetPhase(27)->Save(f); }));
  EXPECT_TRUE(text.contains(QLatin1String("\nPhaseNo:27\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QLatin1String("\nPhaseRef:B2\n"))) << text.toStdString();
}

// The same field holds either a character code or a small number: "N" is stored as the code of the
// letter, and "5" as the number 5, not as the code of the digit.
TEST_F(PhaseTest, DirectionReadsANumberOrACharacter) {
  ASSERT_EQ(LoadPhases(Section(0, 1, QStringLiteral("Direction:N\n")) +
                       Section(1, 1, QStringLiteral("Direction:5\n"))),
            (std::vector<int>{0, 0}));
  EXPECT_EQ(CDPhases::GetPhase(0)->GetDirection(), 'N');
  EXPECT_EQ(CDPhases::GetPhase(1)->GetDirection(), 5);
  EXPECT_EQ(CDPhases::GetPhase(0)->GetMinGreen(), 7);  // storing the character changes nothing else
}

TEST_F(PhaseTest, PhasesReadOutOfOrderEndInOrder) {
  ASSERT_EQ(LoadPhases(Section(2, 1, QStringLiteral("MinGreen:12\n")) +
                       Section(0, 1, QStringLiteral("MinGreen:10\n")) +
                       Section(1, 0, QStringLiteral("MinGreen:11\n"))),
            (std::vector<int>{0, 0, 0}));
  // The sections came as 2, 0, 1 with minimum greens 12, 10, 11, so position i must hold 10 + i.
  // Number 1 is the dummy phase and ends between two real ones, so loading orders by number and
  // not by group.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CDPhases::GetPhase(i)->GetMinGreen(), 10 + i);
  EXPECT_EQ(CDPhases::NumRealPhases(), 2);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 1);
}

TEST_F(PhaseTest, PhasesWithTheSameNumberKeepTheirFileOrderInTheFreeSlots) {
  ASSERT_EQ(LoadPhases(Section(1, 1, QStringLiteral("MinGreen:20\n")) +
                       Section(1, 1, QStringLiteral("MinGreen:21\n")) +
                       Section(1, 1, QStringLiteral("MinGreen:22\n"))),
            (std::vector<int>{0, 0, 0}));
  // Each load puts the list in order again: after the second section the
  // first phase waits for slot 0, after the third it waits again and the
  // second phase holds slot 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CDPhases::GetPhase(i)->GetMinGreen(), 20 + i);
}

TEST_F(PhaseTest, SectionWithoutItsEndIsNeitherCountedNorOrdered) {
  const std::vector<int> results = LoadPhases(QStringLiteral("[Phase]\nPhaseNo:0\nRealPhase:1\n"));
  // The end mark is missing, so the result is 1. The phase itself was added when its header was
  // read, which is why the list holds one phase while both group counts stay 0.
  EXPECT_EQ(results, std::vector<int>{1});
  EXPECT_EQ(CDPhases::NumPhases(), 1);
  EXPECT_EQ(CDPhases::NumRealPhases(), 0);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 0);
}

TEST_F(PhaseTest, UnmatchedLineIsReportedAndMakesTheResultOne) {
  EXPECT_EQ(LoadPhases(Section(0, 1, QStringLiteral("Nonsense\nMinGreen:\n"))), std::vector<int>{1});
  // Two lines are reported: one with an unknown key, and one with a known key but no value. The
  // second leaves the minimum green at its default of 7.
  EXPECT_EQ(Ui().CountShown(42049), 2);
  EXPECT_EQ(CDPhases::GetPhase(0)->GetMinGreen(), 7);
  EXPECT_EQ(CDPhases::NumRealPhases(), 1);  // the section still counts
}

TEST_F(PhaseTest, InputNameListsReadItemsWithOrWithoutTheirLastComma) {
  struct Case {
    const char* line;
    QStringList items;
  };
  // The list has four places whatever the line holds: missing names become empty ones, and names
  // after the fourth are dropped.
  const Case cases[] = {
      {"Demand By VA:X", {"X", "", "", ""}},    {"Demand By VA:P,Q,R,S,", {"P", "Q", "R", "S"}},
      {"Demand By VA:P,Q", {"P", "Q", "", ""}}, {"Demand By VA:P,Q,R,S,T,U,", {"P", "Q", "R", "S"}},
      {"Demand By VA:", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    CDPhases::DeleteAll();
    ASSERT_EQ(LoadPhases(Section(0, 1, QLatin1String(c.line) + QLatin1Char('\n'))), std::vector<int>{0});
    EXPECT_EQ(CDPhases::GetPhase(0)->GetVADemInputs(), c.items) << c.line;
  }
}

TEST_F(PhaseTest, ChecksumCountsLaterFieldsOnlyWhenSet) {
  struct Case {
    const char* what;
    std::function<void(CDPhase&)> change;
    int delta;
  };
  const Case cases[] = {
      {"RDL 0", [](CDPhase& p) { p.SetRedDriveLines(0); }, 1},
      {"Fail Flash 3", [](CDPhase& p) { p.SetFailFlash(3); }, 4},
      {"PDD Time 3", [](CDPhase& p) { p.SetPDDTime(3); }, 4},
      {"on-crossing name X", [](CDPhase& p) { p.SetOnCrossInput(1, QStringLiteral("X")); }, 'X' + 1},
      {"VA demand name X", [](CDPhase& p) { p.SetVADemInput(1, QStringLiteral("X")); }, 'X' + 1},
      {"approach ab", [](CDPhase& p) { p.SetApproach(QStringLiteral("ab")); }, 'a' + 'b' + 2},
      {"min green 8", [](CDPhase& p) { p.SetMinGreen(8); }, 1},
      {"pre-timed max", [](CDPhase& p) { p.SetPreTimedMax(1); }, 2},
  };
  for (const Case& c : cases) {
    CDPhases::DeleteAll();
    MakePhases(1, 0);
    CDPhase& phase = *CDPhases::GetPhase(0);
    const std::uint8_t before = CrcOf(phase);
    c.change(phase);
    // The checksum is one byte and may wrap, so both sides are cut to a byte before they are
    // compared.
    EXPECT_EQ(std::uint8_t(CrcOf(phase) - before), std::uint8_t(c.delta)) << c.what;
  }
  // Old Demands are not part of the checksum, but the pairs update rewrites them.
  CDPhase& phase = *CDPhases::GetPhase(0);
  // The new name differs from the stored old demand, which gives the update below something to
  // rewrite.
  phase.SetVADemInput(0, QStringLiteral("D1"));
  const std::uint8_t before = CrcOf(phase);
  const QStringList oldBefore = phase.GetOldDemands();
  phase.UpdatePushbuttonKerbsideAssocs();
  EXPECT_NE(phase.GetOldDemands(), oldBefore);
  EXPECT_EQ(CrcOf(phase), before);
  // Nothing here set Fail Flash, which a new phase saves as 255, yet the getter gives 0.
  EXPECT_EQ(phase.GetFailFlash(), 0);
}

TEST_F(PhaseTest, NamesThatWouldBreakTheSectionAreRefused) {
  MakePhases(1, 0);
  CDPhase& phase = *CDPhases::GetPhase(0);
  // A comma would split a list item, a line break would split the line and "**EOO" would end the
  // section, so loading would not give the same names back.
  for (const char* bad : {"a,b", "x\ny", "**EOO", "tab\there"}) {
    EXPECT_EQ(phase.SetVADemInput(0, QLatin1String(bad)), 1) << bad;
    EXPECT_FALSE(phase.SetPushbuttonKerbsideAssoc(0, QLatin1String(bad))) << bad;
  }
  // One bad name refuses the whole list, so the good "K1" is not stored either.
  EXPECT_EQ(phase.SetKerbsideInputs({QStringLiteral("K1"), QStringLiteral("K,2")}), 1);
  EXPECT_EQ(phase.GetKerbsideInputs(), QStringList(4, QString()));
  EXPECT_FALSE(phase.SetTypeDesc(QStringLiteral("two\nlines")));
  // A comma is allowed here because the description has its line to itself and is not a list item.
  EXPECT_TRUE(phase.SetTypeDesc(QStringLiteral("Main road, north")));
  EXPECT_EQ(phase.SetVADemInput(4, QStringLiteral("D")), 1);  // past the end
  // A bad position throws in this setter, while SetVADemInput returns 1 for the same position.
  EXPECT_THROW(phase.SetPushbuttonKerbsideAssoc(4, QStringLiteral("K")), std::invalid_argument);
}

TEST_F(PhaseTest, RenamedDemandInputLosesItsPairAndTakesTheKerbsideDetector) {
  MakePhases(1, 0);
  CDPhase& phase = *CDPhases::GetPhase(0);
  phase.SetVADemInputs({"PB1", "PB2", "", ""});
  phase.SetKerbsideInputs({"KB1", "KB2", "", ""});
  phase.UpdatePushbuttonKerbsideAssocs();
  // The first update pairs the demand inputs with the kerbside inputs place by place, and empty
  // places stay empty.
  EXPECT_EQ(phase.GetPushbuttonKerbsideAssocs(), (QStringList{"KB1", "KB2", "", ""}));
  EXPECT_FALSE(phase.IsPhaseAssocDefaulted());

  // The engineer pairs PB1 with no detector; renaming PB2 clears its pair and,
  // as no pairs were ever defaulted, gives it kerbside item 1 again.
  phase.SetPushbuttonKerbsideAssoc(0, CDPhase::kNoKerbside);
  phase.SetPushbuttonKerbsideAssoc(1, QStringLiteral("KB1"));
  // The update compares the demand names with the old demands it stored last time, so "PB2X"
  // against "PB2" is what marks this input as renamed.
  phase.SetVADemInput(1, QStringLiteral("PB2X"));
  phase.UpdatePushbuttonKerbsideAssocs();
  // The chosen "no detector" mark of PB1 is kept because its name did not change. Item 1 held
  // "KB1", is cleared by the renaming and then gets "KB2" from its own place.
  EXPECT_EQ(phase.GetPushbuttonKerbsideAssocs(), (QStringList{CDPhase::kNoKerbside, "KB2", "", ""}));
  EXPECT_EQ(phase.GetOldDemands(), (QStringList{"PB1", "PB2X", "", ""}));

  // A pair naming a detector that no longer exists is cleared.
  phase.SetPhaseAssocDefaulted();
  // The second detector changes from "KB2" to "KB9". As the pairs now count as defaulted, the
  // cleared one is not filled again with the new name.
  phase.SetKerbsideInputs({"KB1", "KB9", "", ""});
  phase.UpdatePushbuttonKerbsideAssocs();
  EXPECT_EQ(phase.GetPushbuttonKerbsideAssocs(), (QStringList{CDPhase::kNoKerbside, "", "", ""}));
}

// Every field away from its default, so that a field lost on the way shows.
void FillPhase(CDPhase& p, int i) {
  p.SetApproach(QStringLiteral("Approach %1").arg(i));
  p.SetMinGreen(static_cast<std::uint8_t>(5 + i));
  p.SetBlackoutTime(1);
  p.SetRATime(3);
  p.SetExtTimeInt(2);
  p.SetExtTimeDec(4);
  // The accented letter and the euro sign are not ASCII, so the round trip also tests how the text
  // is encoded.
  p.SetTypeDesc(QStringLiteral("Phase type %1 \u00e9\u20ac").arg(i));
  p.SetTypeNo(static_cast<std::uint8_t>(i % 8));
  p.SetAppearance(2);
  p.SetTermination(1);
  p.SetUnlDemStartMaxs(0);
  p.SetDemandedOnStrtUp(0);
  p.SetMinLimitMinGrn(4);
  p.SetMaxLimitMinGrn(60);
  p.SetRedDriveLines(2);
  p.SetFailFlash(1);
  // Names the next phase, and the last one names the first. The list must therefore be complete
  // before it is filled, as the number of phases is used here.
  p.SetAssociatedPhase(static_cast<std::uint8_t>((i + 1) % CDPhases::NumPhases()), 1);
  p.SetRevDem(static_cast<std::uint8_t>(i / 2));
  p.SetMaxGrn(7, 200);
  p.SetLatTim(0, 5);
  p.SetLatTimDec(1, 8);
  p.SetVADemInput(0, QStringLiteral("D%1").arg(i));
  p.SetUTCExtInput(3, QStringLiteral("UX%1").arg(i));
  p.SetOnCrossInput(2, QStringLiteral("OC"));
  p.SetKerbsideInput(0, QStringLiteral("KB"));
  // Must follow the demand and kerbside inputs set above, because the pairs and old demands are
  // worked out from them.
  p.UpdatePushbuttonKerbsideAssocs();
  p.SetPDXTimeDec(9);
  p.SetCRDTime(12);
  p.SetPreTimedMax(1);
}

TEST_F(PhaseTest, SectionsRoundTripByteForByteWithTheirChecksum) {
  // Covers a lone real phase, a lone dummy phase and a full list of 32.
  for (const auto& [real, dummy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{20, 12}}) {
    CDPhases::DeleteAll();
    MakePhases(real, dummy);
    for (int i = 0; i < CDPhases::NumPhases(); ++i) FillPhase(*CDPhases::GetPhase(i), i);
    const QByteArray saved = SaveAllPhases();
    const std::uint8_t crc = CrcOfAllPhases();

    // Loading adds phases to the list, so the saved ones have to go first; what is checked
    // afterwards then comes from the bytes alone.
    CDPhases::DeleteAll();
    const std::vector<int> results =
        ReadSections(saved, {{CDPhase::GetSectionHeader(), [] { return CDPhases::New(); }}});
    // The vector holds one 0 per section, so this checks the number of sections read as well as
    // their results.
    EXPECT_EQ(results, std::vector<int>(real + dummy, 0));
    EXPECT_EQ(CDPhases::NumRealPhases(), real);
    EXPECT_EQ(CDPhases::NumDummyPhases(), dummy);
    EXPECT_EQ(CrcOfAllPhases(), crc);
    // Saving the loaded list must give the same bytes, which would also catch a field that the
    // checksum does not count, such as the old demands.
    EXPECT_EQ(SaveAllPhases(), saved) << real << "+" << dummy;
    EXPECT_TRUE(Ui().Messages().empty());
  }
}

}  // namespace
