/*
 * Drives the I/O map through name changes and reads the result back from its lines. A test builds
 * a controller with Make, puts signals on chosen lines with Place, makes one or more calls and
 * then checks names, use masks and the required flag. ChangeIOName takes the old name, the new
 * name, a use code and an index within that use, and answers 0 when done or 255 when refused. Use
 * code 2 sets a bit in the UTC mask, 3 in SDE, 5 in HC, 6 in CC, 7 in all-red and 11 in phase
 * extension. UpdateUtcSignals, SetFreestandingOtu and OnSdeSaChanged are instead judged against
 * settings and names stored in the other data objects, so those are filled in before the call.
 */
#include <gtest/gtest.h>

#include "facilities/InputsOutputsFixture.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"

// The signal names of the I/O data object: adding, renaming and removing a
// signal as the forms pass their changes, the UTC bit names that follow the
// OTU settings and the SDE/SA assessor lines that follow the SDE/SA arrangement.
namespace {

// Id of the string table text that warns of signals left without a line; LoadText fetches it and
// FormatText puts the list of names into it.
constexpr int kNoLineText = 40028;

class InputsOutputsSignalsTest : public InputsOutputsFixture {};

TEST_F(InputsOutputsSignalsTest, EqualOrEmptyNamesChangeNothing) {
  Make("Murv");
  Place(20, QStringLiteral("A"), 6, 0);
  const QString before = IOText();
  const char* const pairs[][2] = {{"", ""}, {"A", "A"}, {"B", "B"}};
  for (const auto& pair : pairs) {
    EXPECT_EQ(Io().ChangeIOName(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]), 6, 1, 'I', false,
                                false),
              0);
    EXPECT_EQ(IOText(), before) << pair[0];
  }
}

TEST_F(InputsOutputsSignalsTest, ANewNameThatWouldBreakTheSectionIsRefusedBeforeAnythingMoves) {
  Make("Murv");
  Place(20, QStringLiteral("A"), 6, 0);
  const QString before = IOText();
  for (const char* name : {"a,b", "x\ny", "tab\t", "**EOO"}) {
    EXPECT_EQ(Io().ChangeIOName(QString(), QString::fromLatin1(name), 5, 0, 'I', false, false), 255) << name;
    EXPECT_EQ(Io().ChangeIOName(QStringLiteral("A"), QString::fromLatin1(name), 6, 0, 'I', false, false), 255)
        << name;
    EXPECT_EQ(IOText(), before) << name;
  }
}

TEST_F(InputsOutputsSignalsTest, ANameAlreadyOnALineSharesItAndMarksItRequired) {
  Make("Murv");
  Place(20, QStringLiteral("HC"), 6, 1);
  // Cleared by hand so that the 1 expected below can come from nothing but the sharing call.
  Line(20).SetRequired(0);
  // The second use is added beside the first: HC index 2 gives mask 4, and the CC mask keeps the 2
  // it had from index 1.
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("HC"), 5, 2, 'I', false, false), 0);
  EXPECT_EQ(Line(20).GetUsedHC(), 1u << 2);
  EXPECT_EQ(Line(20).GetUsedCC(), 1u << 1);
  EXPECT_EQ(Line(20).GetRequired(), 1);
  EXPECT_EQ(Io().FindIOLineIndex(QStringLiteral("HC")), 20);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("HC")), Io().GetIOLine(20)) << "one line carries it";
  // An output name never shares an input.
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("HC"), 5, 3, 'O', false, false), 255);
}

TEST_F(InputsOutputsSignalsTest, RenamingInPlaceKeepsTheLine) {
  Make("Murv");
  Place(20, QStringLiteral("A"), 6, 1);
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("A"), QStringLiteral("Z"), 6, 1, 'I', false, false), 0);
  EXPECT_EQ(Name(20), QStringLiteral("Z"));
  EXPECT_EQ(Line(20).GetUsedCC(), 1u << 1);
  // An empty new name removes the use. CC index 1 was the last one on this line, so the line
  // becomes free as well.
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("Z"), QString(), 6, 1, 'I', false, false), 0);
  EXPECT_TRUE(IsFree(20));
}

TEST_F(InputsOutputsSignalsTest, RenamingASharedLineLeavesTheOtherUseItsNameAndGivesTheNewNameALine) {
  Make("Murv");
  Place(20, QStringLiteral("CC"), 6, 0);
  Line(20).SetUsage(7, 3);  // the same detector extends the all-red
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("CC"), QStringLiteral("CC2"), 6, 0, 'I', false, false), 0);
  EXPECT_EQ(Name(20), QStringLiteral("CC"));
  EXPECT_EQ(Line(20).GetUsedAllRed(), 1u << 3);
  EXPECT_EQ(Line(20).GetUsedCC(), 0u);
  const std::uint8_t n = Io().FindIOLineIndex(QStringLiteral("CC2"));
  // 255 is the index for a name that was not found; it has to stop the test here, before n is used
  // to address a line.
  ASSERT_NE(n, 255);
  EXPECT_NE(n, 20);
  EXPECT_EQ(Line(n).GetUsedCC(), 1u);
  EXPECT_EQ(Line(n).GetRequired(), 1);
}

TEST_F(InputsOutputsSignalsTest, RenamingToANameAnotherLineCarriesMergesTheUse) {
  Make("Murv");
  Place(20, QStringLiteral("A"), 6, 1);
  Place(21, QStringLiteral("B"), 5, 0);
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("A"), QStringLiteral("B"), 6, 1, 'I', false, false), 0);
  EXPECT_EQ(Line(21).GetUsedCC(), 1u << 1);
  EXPECT_EQ(Line(21).GetUsedHC(), 1u);
  EXPECT_TRUE(IsFree(20));
  // Kept: the old name keeps its line and use (a name moved between two uses of a form).
  Place(22, QStringLiteral("C"), 6, 2);
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("C"), QStringLiteral("B"), 6, 2, 'I', false, true), 0);
  EXPECT_EQ(Line(21).GetUsedCC(), (1u << 1) | (1u << 2));
  EXPECT_EQ(Line(22).GetUsedCC(), 1u << 2);
  EXPECT_EQ(Name(22), QStringLiteral("C"));
}

TEST_F(InputsOutputsSignalsTest, AUtcBitTakesItsWiredLineAndMovesAnOrdinarySignalAside) {
  Make("Murv");
  // Inputs from line 16: ports 2 and 3; index 11 is line 27.
  ASSERT_EQ(Io().GetNthAvailableLine(11, 'I', Io().GetUTCFirstLine()), 27);
  // An ordinary detector signal occupies the line where UTC bit 11 is wired. A UTC bit cannot take
  // another line instead, so this signal has to give way.
  Place(27, QStringLiteral("DET"), 11, 4);
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("U11"), 2, 11, 'I', false, false), 0);
  EXPECT_EQ(Name(27), QStringLiteral("U11"));
  EXPECT_EQ(Line(27).GetUsedUTC(), 1u << 11);
  EXPECT_EQ(Line(27).GetRequired(), 1);
  EXPECT_EQ(Name(0), QStringLiteral("DET")) << "the first free input";
  // The displaced signal takes its use along: phase extension index 4 is still mask 16 on the new
  // line.
  EXPECT_EQ(Line(0).GetUsedPhaseExt(), 1u << 4);
  // The same name for another bit moves to that bit's line.
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("U11"), 2, 12, 'I', false, false), 0);
  EXPECT_TRUE(IsFree(27));
  EXPECT_EQ(Name(28), QStringLiteral("U11"));
  EXPECT_EQ(Line(28).GetUsedUTC(), 1u << 12);
  // Renamed where it is wired.
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("U11"), QStringLiteral("U12"), 2, 12, 'I', false, false), 0);
  EXPECT_EQ(Name(28), QStringLiteral("U12"));
}

TEST_F(InputsOutputsSignalsTest, AnExternalAssessorTakesItsFixedPairOrIsRefused) {
  CDSiteData::GetInstance()->SetSdeSaReqd(1);
  Make("Murv");
  ASSERT_EQ(Io().GetSdeDetectorLine(0), 48);
  // An assessor named S1 needs the two names S1a and S1b. With S1a already on an ordinary input
  // the request is refused as a whole, and D48 must not have been moved aside by then.
  Place(5, QStringLiteral("S1a"), 11, 0);
  Place(48, QStringLiteral("D48"), 11, 1);
  const QString before = IOText();
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("S1"), 3, 0, 'I', false, false), 255);
  EXPECT_EQ(IOText(), before);

  // Frees the name S1a, which was the one obstacle; D48 on the fixed line does not prevent the
  // next call.
  Line(5).Clear();
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("S1"), 3, 0, 'I', false, false), 0);
  EXPECT_EQ(Name(48), QStringLiteral("S1a"));
  EXPECT_EQ(Name(49), QStringLiteral("S1b"));
  for (int n : {48, 49}) {
    EXPECT_EQ(Line(n).GetUsedSDE(), 1u) << n;
    EXPECT_EQ(Line(n).GetRequired(), 1) << n;
  }
  EXPECT_NE(Io().FindIOLine(QStringLiteral("D48")), nullptr) << "moved aside, not lost";
  // Renamed in place, and re-placed from a copy of one of its lines.
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("S1"), QStringLiteral("S2"), 3, 0, 'I', false, false), 0);
  EXPECT_EQ(Name(49), QStringLiteral("S2b"));
  // A copy by value, because both lines are cleared next. It is taken from the second line of the
  // pair, yet ReAddSignal has to restore both halves from it.
  const CDInOut copy = Line(49);
  Line(48).Clear();
  Line(49).Clear();
  EXPECT_EQ(Io().ReAddSignal(copy), 0);
  EXPECT_EQ(Name(48), QStringLiteral("S2a"));
  EXPECT_EQ(Name(49), QStringLiteral("S2b"));
}

TEST_F(InputsOutputsSignalsTest, AFreeStandingOtuWarnsOfTheBitsThatFoundNoLine) {
  CDSiteData::GetInstance()->SetSdeSaReqd(1);
  Make("Murv");
  Site().SetUTCReqd(1);
  Site().SetFreestandingOTUReqd(1);
  // Lines 17 and 18, where control bits 1 and 2 are wired, hold the external unit's assessor.
  Place(17, QStringLiteral("S0a"), 3, 0);
  Place(18, QStringLiteral("S0b"), 3, 0);
  CDUTCSignals& utc = *CDUTCSignals::GetInstance();
  const char* const names[] = {"C0", "C1", "C2"};
  for (int b = 0; b < 3; ++b) utc.SetControlBitName(0, b, QString::fromLatin1(names[b]));
  utc.SetControlBitName(1, 7, QStringLiteral("C15"));
  utc.SetControlBitName(2, 0, QStringLiteral("W2"));  // past the OTU's two words
  utc.SetReplyBitName(0, 0, QStringLiteral("R0"));
  Io().UpdateUtcSignals();
  // One message names both bits that failed, rather than one message for each. Unlike an ordinary
  // signal, an assessor is not moved aside for a UTC bit, so C1 and C2 have nowhere to go.
  ASSERT_EQ(Ui().CountShown(kNoLineText), 1);
  EXPECT_EQ(Ui().Messages().back().text, QStringLiteral("WARNING!\nNON Integral OTU has been selected.\n") +
                                             FormatText(LoadText(kNoLineText), {QStringLiteral("C1, C2")}));
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("\r\nC1, C2\r\n")));
  EXPECT_EQ(Name(16), QStringLiteral("C0"));
  EXPECT_EQ(Name(31), QStringLiteral("C15"));
  EXPECT_EQ(Name(32), QStringLiteral("R0")) << "the first output from the UTC lines on";
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("W2")), nullptr);
  EXPECT_EQ(Name(17), QStringLiteral("S0a"));
}

TEST_F(InputsOutputsSignalsTest, AnIntegralOrSerialOtuTakesTheUtcBitsOffTheLines) {
  struct Case {
    int integral, serial, freeStanding;
  };
  // The last case requires an integral and a free-standing OTU together; the bits must leave the
  // lines there too.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 0, 1}}) {
    Release();
    Make("Murv");
    Site().SetIntegOTUReqd(c.integral);
    Site().SetSerialUTCReqd(c.serial);
    Site().SetFreestandingOTUReqd(c.freeStanding);
    Place(10, QStringLiteral("U10"), 2, 0);  // below the UTC lines
    Place(20, QStringLiteral("U20"), 2, 1);
    Place(60, QStringLiteral("U60"), 2, 2);
    // A signal without a UTC use in the middle of the UTC lines, to show that removal goes by use
    // and not by line number.
    Place(21, QStringLiteral("D"), 11, 0);
    Io().UpdateUtcSignals();
    EXPECT_EQ(Name(10), QStringLiteral("U10"));
    EXPECT_TRUE(IsFree(20));
    EXPECT_TRUE(IsFree(60));
    EXPECT_EQ(Name(21), QStringLiteral("D"));
    EXPECT_FALSE(Ui().WasShown(kNoLineText));
  }
}

TEST_F(InputsOutputsSignalsTest, SwitchingTheFreeStandingOtuPutsTheFirstTwoWordsOnAndOff) {
  Site().SetUTCReqd(1);
  Site().SetFreestandingOTUReqd(1);
  Make("Vimbo");
  ASSERT_EQ(Io().m_cards.GetAt(0).m_type, CCardInfo::kSerial24_16);
  CDUTCSignals& utc = *CDUTCSignals::GetInstance();
  utc.SetControlBitName(0, 0, QStringLiteral("GO"));
  utc.SetReplyBitName(0, 1, QStringLiteral("G2"));
  utc.SetControlBitName(2, 0, QStringLiteral("W2"));
  EXPECT_EQ(Io().SetFreestandingOtu(true), 1);
  EXPECT_EQ(Name(0), QStringLiteral("GO"));
  EXPECT_EQ(Line(0).GetUsedUTC(), 1u);
  EXPECT_EQ(Name(25), QStringLiteral("G2")) << "the second output of the 24/16";
  EXPECT_EQ(Line(25).GetUsedUTC(), 1u << 1);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("W2")), nullptr);
  EXPECT_EQ(Io().SetFreestandingOtu(false), 1);
  EXPECT_TRUE(IsFree(0));
  EXPECT_TRUE(IsFree(25));
}

TEST_F(InputsOutputsSignalsTest, WithoutACardForTheOtuOnlyTheUtcFlagsAreCleared) {
  Make("Vimbo");
  Io().m_cards.RemoveAll();
  CCardInfo card;
  card.m_type = CCardInfo::kSerial24_0;
  // Set beforehand so that the clearing can be seen, even though the call itself answers 0.
  card.m_utc = 1;
  Io().m_cards.Add(card);
  Io().m_cards.Add(CCardInfo());
  // The port table is derived from the card list, so it has to be rebuilt after the cards are
  // replaced by hand.
  Io().BuildPortTable(0);
  CDUTCSignals::GetInstance()->SetControlBitName(0, 0, QStringLiteral("GO"));
  // Takes the text in front of the card data. The whole text would not do for the comparison,
  // since the cleared flag belongs to the cards.
  const QString lines = IOText().section(QStringLiteral("IOCardData"), 0, 0);
  EXPECT_EQ(Io().SetFreestandingOtu(true), 0);
  EXPECT_EQ(Io().m_cards.GetAt(0).m_utc, 0u);
  EXPECT_EQ(Io().m_cards.GetAt(0).m_type, CCardInfo::kSerial24_0);
  EXPECT_EQ(IOText().section(QStringLiteral("IOCardData"), 0, 0), lines);
}

TEST_F(InputsOutputsSignalsTest, AssessorsComeBackOnOrdinaryInputsWhenTheSdeBecomesInternal) {
  CDSiteData::GetInstance()->SetSdeSaReqd(1);
  CDSdeSa& sdeSa = *CDSdeSa::GetInstance();
  sdeSa.m_numberOfAssessors = 2;
  sdeSa.m_assessorInputNames = QStringList{QStringLiteral("S1"), QStringLiteral("S2")};
  Make("Vimbo");
  ASSERT_EQ(Io().m_cards.GetAt(0).m_type, CCardInfo::kExternalSde32_0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("S1"), 3, 0, 'I', false, false), 0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("S2"), 3, 1, 'I', false, false), 0);
  Place(40, QStringLiteral("D40"), 11, 0);

  // The new arrangement is stored first, then announced: OnSdeSaChanged acts on the state it
  // finds, here and again on the way back.
  sdeSa.SetInternalSDE(1);
  Io().OnSdeSaChanged(true, true);
  EXPECT_EQ(Io().m_cards.GetAt(0).m_type, CCardInfo::kSerial24_4);
  EXPECT_EQ(Site().IsSdeSaReqd(1), 0);
  const char* const names[] = {"S1a", "S1b", "S2a", "S2b"};
  for (int i = 0; i < 4; ++i) {
    // Looked up by name, because on ordinary inputs an assessor has no fixed line to expect.
    const CDInOut* line = Io().FindIOLine(QString::fromLatin1(names[i]));
    ASSERT_NE(line, nullptr) << names[i];
    // Both halves of a pair carry the same assessor bit: i of 0 and 1 gives mask 1, i of 2 and 3
    // gives mask 2.
    EXPECT_EQ(line->GetUsedSDE(), 1u << (i / 2)) << names[i];
    EXPECT_EQ(line->GetCardType(), CCardInfo::kSerial24_4) << names[i];
    EXPECT_EQ(line->GetBackplane(), 0) << names[i];
  }
  EXPECT_NE(Io().FindIOLine(QStringLiteral("D40")), nullptr);
  // Back to the card: the assessors leave the ordinary inputs for the unit's fixed pairs.
  sdeSa.SetInternalSDE(0);
  Io().OnSdeSaChanged(true, true);
  EXPECT_EQ(Io().m_cards.GetAt(0).m_type, CCardInfo::kExternalSde32_0);
  EXPECT_EQ(Name(0), QStringLiteral("S1a"));
  EXPECT_EQ(Name(3), QStringLiteral("S2b"));
}

}  // namespace
