/*
 * Checks that the UTC screens reach the general data, the bit name lists, the phases' UTC inputs,
 * the demands to consider and the clock times, and that a site without UTC takes none of them. The
 * fixture supplies the screen 0040 records of a site with a free-standing or an integral OTU, and
 * the tests put these ahead of the UTC screens in one Run. Results are read through General,
 * Names, PhaseNo, Line and Demand. Several tests import twice with StartAfresh between, to show
 * that counts and partly given times do not carry over.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "facilities/DemToCon.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"

// UTC general data, control and reply bits, F/G/SD bits, UTC demand and
// extend inputs, demands to consider and clock synchronisation.
namespace {

// Keeps the site records and the lookups in one place. The lookups fetch the current object on
// each call, so they can be used again after StartAfresh.
class PimUtcScreensTest : public PimScreenTest {
 protected:
  // Screen 40 of a site requiring UTC: a free-standing OTU, or an integral one.
  static QStringList UtcSite() { return Screen("0040", {{"UTC", "Y"}}); }
  static QStringList IntegralOtuSite() { return Screen("0040", {{"UTC", "Y"}, {"INTOTU", "Y"}}); }

  // This can be read on a site without UTC too, where it gives the defaults that the first test
  // compares with.
  static const CDUTCGeneral& General() { return *CDUTCGeneral::GetInstance(); }
  static const CDUTCSignals& Names() { return *CDUTCSignals::GetInstance(); }
  static CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
  // Null means that no I/O line has this name, which several tests expect of refused names and of
  // names that need no line.
  static CDInOut* Line(const char* name) {
    return CDInputsOutputs::GetPointer()->FindIOLine(QLatin1String(name));
  }
  // The stage comes first and the phase second, both counted from 0.
  static int Demand(int stage, int phase) { return CDDemToCon::GetInstance()->GetAt(stage, phase); }

  // One record of every UTC screen, some of them faulty.
  static QStringList EveryUtcScreen() {
    // CONWRD41 is the faulty one: it names control word 4, where only words 1 to 3 exist. On a UTC
    // site it would be reported, so an empty error text without UTC shows that the screens were
    // passed over before their digits were checked.
    return Screen("0710", {{"UTCDAT00", "316"}, {"UTCDAT10", "3"}, {"OTUADD", "5"}}) +
           Screen("0720", {{"CONWRD11", "DX"}, {"CONWRD41", "BAD"}}) + Screen("0730", {{"REPWRD12", "GX"}}) +
           Screen("0740", {{"FGSD10", "#F1"}}) + Screen("0760", {{"DBITD1", "#A"}}) +
           Screen("0770", {{"DEXTE1", "B"}}) + Screen("0790", {{"DDFOF1", "A"}}) +
           Screen("0795", {{"RTCDAY", "."}, {"RTCHR", "06"}, {"RTCMIN", "00"}, {"RTCSEC", "00"}});
  }
};

TEST_F(PimUtcScreensTest, ASiteWithoutUtcTakesNothing) {
  // No screen 0040 record is given here, so nothing asks for UTC.
  const CPimImport& import = Run(EveryUtcScreen());
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
  EXPECT_EQ(General().GetType(), CDUTCGeneral::kType106);
  EXPECT_EQ(General().m_controlWords, 0);
  EXPECT_EQ(General().GetSyncDay(), 0);
  EXPECT_EQ(General().GetSyncTime(), CDUTCGeneral::kMidnight);
  EXPECT_TRUE(Names().GetControlBitName(0, 1).isEmpty());
  EXPECT_TRUE(Names().GetFBitName(1).isEmpty());
  EXPECT_EQ(Line("DX"), nullptr);
  EXPECT_TRUE(PhaseNo(0).GetUTCDemInput(0).isEmpty());
  EXPECT_TRUE(PhaseNo(1).GetUTCExtInput(0).isEmpty());

  // The same records on a UTC site.
  StartAfresh();
  // The second import proves that the records are able to set these values, so the defaults above
  // come from the absence of UTC and not from records that do nothing.
  Run(UtcSite() + EveryUtcScreen());
  EXPECT_EQ(General().GetType(), CDUTCGeneral::kType316);
  EXPECT_EQ(Names().GetControlBitName(0, 1), QStringLiteral("DX"));
  // The input's name is D with the keyword's digit, and the record's own mark is kept: DBITD1 with
  // #A stores #D1 in phase A.
  EXPECT_EQ(PhaseNo(0).GetUTCDemInput(0), QStringLiteral("#D1"));
  EXPECT_EQ(General().GetSyncTime(), QStringLiteral("06:00:00"));
}

TEST_F(PimUtcScreensTest, GeneralData) {
  // An unset word count is 0 words; the integral OTU's reply count comes later.
  Run(IntegralOtuSite() + Screen("0710", {{"UTCDAT00", "316"},
                                          {"UTCDAT10", "4"},
                                          {"UTCDAT10", "."},
                                          {"UTCDAT15", "2"},
                                          {"UTCDAT20", "Y"},
                                          {"UTCPRIM", "Y"},
                                          {"OTUADD", "9"},
                                          {"OTUADD", "."}}));
  EXPECT_EQ(General().GetType(), CDUTCGeneral::kType316);
  // UTCDAT10 gave 4 and then a full stop, and the full stop put the count back to 0.
  EXPECT_EQ(General().m_controlWords, 0);
  // With an integral OTU the reply count comes from UTCDAT15, so it is 2 although the control
  // count is 0.
  EXPECT_EQ(General().m_replyWords, 2);
  EXPECT_EQ(General().GetTc(), 1);
  EXPECT_EQ(General().GetPriority(), 1);
  // A full stop after the address leaves the 9 in place, unlike the word count, where it counts as
  // a value.
  EXPECT_EQ(General().GetAddress(), 9);

  // Without an integral OTU the reply count stays that of UTCDAT10.
  StartAfresh();
  // UTCDAT15 asks for 1 here and is passed over, because the OTU is not integral. UTCDAT10 serves
  // both counts.
  Run(UtcSite() +
      Screen("0710", {{"UTCDAT00", "106"}, {"UTCDAT10", "2"}, {"UTCDAT15", "1"}, {"UTCDAT20", "N"}}));
  EXPECT_EQ(General().GetType(), CDUTCGeneral::kType106);
  EXPECT_EQ(General().m_controlWords, 2);
  EXPECT_EQ(General().m_replyWords, 2);
  EXPECT_EQ(General().GetTc(), 0);
}

// The interface type is named by its number, one of the two the screen
// offers; any other text is refused with a line and the type held (106
// unless the file gave 316 before) stays; the padding is not set.
TEST_F(PimUtcScreensTest, TheInterfaceTypeIsOneOfItsNumbers) {
  // The line has two places to fill, the refused text and the reason. Giving both to one arg call
  // keeps a percent sign within the text from being taken for a place.
  const auto line = [](const char* value, const char* why) {
    return QStringLiteral(
               "Unable to import for Pim screen [0710]  item [UTCDAT00  ]  data [%1]: %2, so the value "
               "held was kept\r\n")
        .arg(QLatin1String(value), QLatin1String(why));
  };
  // Cases that end in a refusal or padding begin with 316 where they must show that the held value
  // stays, since 106 could just as well be the default. 0316 is accepted because it is read as a
  // number, while 3160 and 1316 are refused although they contain 316.
  const struct {
    QStringList values;
    std::uint8_t type;
    QString errors;
  } cases[] = {
      {{QStringLiteral("316")}, CDUTCGeneral::kType316, {}},
      {{QStringLiteral("0316")}, CDUTCGeneral::kType316, {}},
      {{QStringLiteral("316"), QStringLiteral("106")},
       CDUTCGeneral::kType106,
       GivenAgain("0710", "UTCDAT00", QStringLiteral("316"), "the file", QStringLiteral("106"))},
      {{QStringLiteral("316"), QStringLiteral("....")},
       CDUTCGeneral::kType316,
       NoValueAfter("0710", "UTCDAT00", QStringLiteral("...."), QStringLiteral("316"), "the file")},
      {{QStringLiteral("316"), QStringLiteral("3160")},
       CDUTCGeneral::kType316,
       line("3160", "the value is outside 106 or 316")},
      {{QStringLiteral("TYPE 316")},
       CDUTCGeneral::kType106,
       line("TYPE 316", "the value is not a number, and the field takes 106 or 316")},
      {{QStringLiteral("316"), QStringLiteral("31.6")},
       CDUTCGeneral::kType316,
       line("31.6", "the value is not a whole number, and the field takes 106 or 316")},
      {{QStringLiteral("1316")}, CDUTCGeneral::kType106, line("1316", "the value is outside 106 or 316")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.join(u' ').toStdString());
    StartAfresh();
    // The records are built by hand, with a header that carries the number of values to come,
    // because one keyword is repeated as often as the case has values.
    QStringList records = UtcSite() + QStringList{Record(QStringLiteral("0710"), QStringLiteral("DUMMYHDR"),
                                                         QString::number(c.values.size()))};
    for (const QString& value : c.values)
      records << Record(QStringLiteral("0710"), QStringLiteral("UTCDAT00"), value);
    const CPimImport& import = Run(records);
    EXPECT_EQ(General().GetType(), c.type);
    // The whole text is compared, so an accepted value must also bring no line.
    EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
  }
}

TEST_F(PimUtcScreensTest, ControlAndReplyBitNames) {
  // The digits are word and bit. Words count from 1 in the file and from 0 in the list, while bits
  // are the same in both, so CONWRD37 becomes word 2, bit 7. The remaining control records each
  // break one rule, except CONWRD13, which is mere padding.
  const CPimImport& import = Run(UtcSite() +
                                 Screen("0720", {{"CONWRD11", "DX.."},
                                                 {"CONWRD37", "SF"},
                                                 {"CONWRD41", "TOO"},
                                                 {"CONWRD01", "NONE"},
                                                 {"CONWRD18", "BIT"},
                                                 {"CONWRD12", "A,B"},
                                                 {"CONWRD13", "...."}}) +
                                 Screen("0730", {{"REPWRD12", "GX"}, {"REPWRDG0", "X"}}) +
                                 Screen("0731", {{"REPWRDE7", "LAST"}, {"REPWRDF0", "PAST"}}));
  EXPECT_EQ(Names().GetControlBitName(0, 1), QStringLiteral("DX"));
  EXPECT_EQ(Names().GetControlBitName(2, 7), QStringLiteral("SF"));
  EXPECT_EQ(Names().GetReplyBitName(0, 2), QStringLiteral("GX"));
  // The word digit is hexadecimal: E is 14, stored as word 13, the last that has a place. Screen
  // 0731 carries on the words of screen 0730.
  EXPECT_EQ(Names().GetReplyBitName(13, 7), QStringLiteral("LAST"));
  // Words beyond the third control word, word 0, bit 8 and names the list
  // refuses are reported; nothing of them is stored.
  const QString refused[] = {
      KeywordOutside("0720", "CONWRD41", QStringLiteral("TOO"), QStringLiteral("word 4"),
                     QStringLiteral("words 1 to 3")),
      KeywordOutside("0720", "CONWRD01", QStringLiteral("NONE"), QStringLiteral("word 0"),
                     QStringLiteral("words 1 to 3")),
      KeywordOutside("0720", "CONWRD18", QStringLiteral("BIT"), QStringLiteral("bit 8"),
                     QStringLiteral("bits 0 to 7")),
      RecordError("0720 to 0730", "CONWRD12", QStringLiteral("A,B")),
      KeywordWithoutDigits("0730", "REPWRDG0", QStringLiteral("X"),
                           QStringLiteral("the hexadecimal digits of a word and a bit"))};
  for (const QString& line : refused)
    EXPECT_TRUE(import.Errors().contains(line)) << line.toStdString() << import.Errors().toStdString();
  // A report alone would not prove that the name was kept out of the list, so the list is searched
  // as well.
  EXPECT_FALSE(Names().HasControlBitName(QStringLiteral("TOO")));
  EXPECT_FALSE(Names().HasControlBitName(QStringLiteral("A,B")));
  EXPECT_EQ(Line("TOO"), nullptr);
  // The file's fifteenth reply word has no place: no name, no line, no report.
  EXPECT_FALSE(Names().HasReplyBitName(QStringLiteral("PAST")));
  EXPECT_EQ(Line("PAST"), nullptr);
  // Reply word F is passed over in silence, whereas a control word past the third gives a line.
  EXPECT_FALSE(import.Errors().contains(QStringLiteral("REPWRDF0")));

  // A free-standing OTU takes the bits on I/O lines: control bits as inputs, reply bits as outputs.
  for (const char* name : {"DX", "SF", "GX"}) {
    CDInOut* line = Line(name);
    // The type checks after the loop read the lines of DX and GX without a test of their own, so
    // the test has to stop here if one is missing.
    ASSERT_NE(line, nullptr) << name;
    EXPECT_TRUE(line->IsUsedAs(2)) << name;
  }
  EXPECT_EQ(Line("DX")->GetType(), 'I');
  EXPECT_EQ(Line("GX")->GetType(), 'O');
}

TEST_F(PimUtcScreensTest, AnIntegralOtuTakesNoBitLines) {
  // The bits travel within the integral OTU's data, so the names are stored as before but no line
  // is made for them.
  Run(IntegralOtuSite() + Screen("0720", {{"CONWRD11", "DX"}}) + Screen("0730", {{"REPWRD12", "GX"}}));
  EXPECT_EQ(Names().GetControlBitName(0, 1), QStringLiteral("DX"));
  EXPECT_EQ(Names().GetReplyBitName(0, 2), QStringLiteral("GX"));
  EXPECT_EQ(Line("DX"), nullptr);
  EXPECT_EQ(Line("GX"), nullptr);
}

TEST_F(PimUtcScreensTest, StageBitNames) {
  // The digits are a hexadecimal stage and a kind of bit, 0 for F, 1 for G and 2 for SD. FGSDF1 is
  // therefore the G bit of stage 15, and FGSD32 the SD bit of stage 3.
  const CPimImport& import = Run(UtcSite() + Screen("0740", {{"FGSD00", "#F0.."},
                                                             {"FGSDF1", "G15"},
                                                             {"FGSD32", "SD3"},
                                                             {"FGSD33", "BAD"},
                                                             {"FGSDX0", "HEX"},
                                                             {"FGSD40", "...."}}));
  // The padding at the end is cut off but the leading mark stays part of the name.
  EXPECT_EQ(Names().GetFBitName(0), QStringLiteral("#F0"));
  EXPECT_EQ(Names().GetGBit(15), QStringLiteral("G15"));
  EXPECT_EQ(Names().GetSDBit(3), QStringLiteral("SD3"));
  // A record of full stops alone leaves the stage without a name.
  EXPECT_TRUE(Names().GetFBitName(4).isEmpty());
  EXPECT_TRUE(import.Errors().contains(KeywordOutside("0740", "FGSD33", QStringLiteral("BAD"),
                                                      QStringLiteral("kind 3"),
                                                      QStringLiteral("kinds 0 (F), 1 (G) and 2 (SD)"))));
  EXPECT_TRUE(import.Errors().contains(
      KeywordWithoutDigits("0740", "FGSDX0", QStringLiteral("HEX"),
                           QStringLiteral("the hexadecimal digits of a stage and a kind of bit"))));
}

TEST_F(PimUtcScreensTest, DemandInputsKeepTheirMarkAndAtMostFourAPhase) {
  // Five inputs ask for phase A, some with the mark and some without, so both the limit and the
  // mark can be seen in one list.
  const CPimImport& import = Run(UtcSite() + Screen("0760", {{"DBITD1", "#A"},
                                                             {"DBITD2", "A"},
                                                             {"DBITD3", "A"},
                                                             {"DBITD4", "#A"},
                                                             {"DBITD5", "#A"},
                                                             {"DBITD6", "B"},
                                                             {"DBITD7", "E"},
                                                             {"DBITD8", "."}}));
  // The inputs stand in file order, and the mark follows the record's text: #A gives #D1, a plain
  // A gives D2.
  EXPECT_EQ(PhaseNo(0).GetUTCDemInputs(), (QStringList{QStringLiteral("#D1"), QStringLiteral("D2"),
                                                       QStringLiteral("D3"), QStringLiteral("#D4")}));
  EXPECT_TRUE(import.Errors().contains(QStringLiteral(
      "Input [D5] cannot Demand Phase A as a maximum of 4 inputs can be associated with a phase, "
      "use special conditioning\r\n")));
  // The limit is counted for each phase, so B still takes an input after A has turned one away.
  EXPECT_EQ(PhaseNo(1).GetUTCDemInput(0), QStringLiteral("D6"));
  // Phase E does not exist on a four-phase junction: nothing is stored and
  // the value is reported.
  EXPECT_TRUE(import.Errors().contains(RangeError("0760", "DBITD7", QStringLiteral("E"), "phases A to D")));
  // All four phases are searched, so that D7 cannot have gone to another phase in place of E.
  for (int phase = 0; phase < 4; ++phase)
    EXPECT_FALSE(PhaseNo(phase).GetUTCDemInputs().contains(QStringLiteral("D7"))) << phase;
  // A demand input is no I/O line.
  EXPECT_EQ(Line("D1"), nullptr);
}

TEST_F(PimUtcScreensTest, ExtendInputsAtMostFourAPhase) {
  const CPimImport& import = Run(UtcSite() + Screen("0770", {{"DEXTE1", "C"},
                                                             {"DEXTE2", "C"},
                                                             {"DEXTE3", "C"},
                                                             {"DEXTE4", "C"},
                                                             {"DEXTE5", "C"},
                                                             {"DEXTE6", "#D"}}));
  // Extend inputs are stored as bare names in file order, and E5 is missing because the four
  // places are taken.
  EXPECT_EQ(PhaseNo(2).GetUTCExtInputs(), (QStringList{QStringLiteral("E1"), QStringLiteral("E2"),
                                                       QStringLiteral("E3"), QStringLiteral("E4")}));
  EXPECT_TRUE(import.Errors().contains(QStringLiteral(
      "Input [E5] cannot Extend Phase C as a maximum of 4 inputs can be associated with a phase, "
      "use special conditioning\r\n")));
  // No mark on an extend input: "#D" names no phase.
  EXPECT_TRUE(PhaseNo(3).GetUTCExtInput(0).isEmpty());
}

TEST_F(PimUtcScreensTest, EachImportCountsTheInputsAfresh) {
  // Three inputs of each kind are below the limit of four. If the count of the first import
  // stayed, D1 of the second would be the fourth and D2 the fifth, which would be refused with a
  // line.
  const QStringList records = UtcSite() +
                              Screen("0760", {{"DBITD1", "A"}, {"DBITD2", "A"}, {"DBITD3", "A"}}) +
                              Screen("0770", {{"DEXTE1", "A"}, {"DEXTE2", "A"}, {"DEXTE3", "A"}});
  Run(records);
  StartAfresh();
  const CPimImport& import = Run(records);
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
  // Index 2 is the third input, so finding it there shows that the whole list was filled again.
  EXPECT_EQ(PhaseNo(0).GetUTCDemInput(2), QStringLiteral("D3"));
  EXPECT_EQ(PhaseNo(0).GetUTCExtInput(2), QStringLiteral("E3"));
}

TEST_F(PimUtcScreensTest, DemandsToConsiderGoToEveryStageOfTheFBit) {
  // The F bit names come first because the demands are matched to stages through them. F1 is given
  // to stages 0 and 2 and F2 to stage 1, so DDFOF1 with B reaches two stages at once. DDFOF2 names
  // no phase, DDFOF3 has no stage with its bit, and Z is no phase of the junction.
  Run(UtcSite() + Screen("0740", {{"FGSD00", "#F1"}, {"FGSD20", "#F1"}, {"FGSD10", "#F2"}}) +
      Screen("0790", {{"DDFOF1", "B"}, {"DDFOF2", "."}, {"DDFOF3", "C"}, {"DDFOF1", "Z"}}));
  // The later DDFOF1 with Z does not take away the demand for B that the first one made.
  EXPECT_EQ(Demand(0, 1), 1);
  EXPECT_EQ(Demand(2, 1), 1);
  EXPECT_EQ(Demand(1, 1), 0);
  EXPECT_EQ(Demand(3, 1), 0);
  // Phases A and C stay without demands on all stages; C was asked for only through F3, which no
  // stage has.
  for (int stage = 0; stage < 4; ++stage) {
    EXPECT_EQ(Demand(stage, 0), 0) << stage;
    EXPECT_EQ(Demand(stage, 2), 0) << stage;
  }
}

TEST_F(PimUtcScreensTest, ClockSynchronisation) {
  const CPimImport& import = Run(UtcSite() + Screen("0795", {{"RTCDAY", "."},
                                                             {"RTCHR", "06"},
                                                             {"RTCMIN", "00"},
                                                             {"RTCSEC", "00"},
                                                             {"RTCONDAY", "3"},
                                                             {"RTCONHR", "23"},
                                                             {"RTCONMIN", "59"},
                                                             {"RTCONSEC", "30"}}));
  // A full stop for the day is held as 7, whereas the default on a site without UTC is 0.
  EXPECT_EQ(General().GetSyncDay(), 7);
  EXPECT_EQ(General().GetSyncTime(), QStringLiteral("06:00:00"));
  // The RTCON keywords fill a second day and time of their own, apart from those of the RTC
  // keywords.
  EXPECT_EQ(General().GetSyncConfirmDay(), 3);
  EXPECT_EQ(General().GetSyncConfirmTime(), QStringLiteral("23:59:30"));
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
}

TEST_F(PimUtcScreensTest, ATimeStartsAtItsHourAndEachImportStartsWithNone) {
  // A day record leaves the time's parts as they were; each part is held
  // in two digits.
  const CPimImport& import = Run(UtcSite() + Screen("0795", {{"RTCHR", "01"},
                                                             {"RTCDAY", "2"},
                                                             {"RTCMIN", "15"},
                                                             {"RTCSEC", "00"},
                                                             {"RTCONHR", "07"},
                                                             {"RTCONMIN", "15**EOO"},
                                                             {"RTCONSEC", "00"}}));
  // The day record stands between the hour and the minute, so this and the next check show that it
  // was taken without breaking up the time.
  EXPECT_EQ(General().GetSyncDay(), 2);
  EXPECT_EQ(General().GetSyncTime(), QStringLiteral("01:15:00"));
  // A minute that goes on after its number is read as that number, with a
  // warning: the time holds its digits, never the text that would end the
  // configuration's section.
  EXPECT_EQ(General().GetSyncConfirmTime(), QStringLiteral("07:15:00"));
  // The odd minute is a matter for the warnings alone: the error text must be quite empty.
  EXPECT_EQ(import.Errors(), QString());
  // (The report breaks up the end-of-object marker it quotes.)
  EXPECT_TRUE(import.Warnings().startsWith(QStringLiteral("Pim screen [0795]  item [RTCONMIN  ]  data [15")));
  // Only the start and the end of the warning are compared, which leaves the quoted marker in the
  // middle out of the check.
  EXPECT_TRUE(import.Warnings().endsWith(
      QStringLiteral("]: the value is not written as a plain number, so it was read as 15\r\n")));

  // The hour and minute of one import never reach the next.
  StartAfresh();
  // An hour and a minute are left without seconds here, so that there is something to leak into
  // the next import.
  Run(UtcSite() + Screen("0795", {{"RTCHR", "06"}, {"RTCMIN", "30"}}));
  StartAfresh();
  // Had the earlier parts stayed, these seconds would complete them to 06:30:10.
  const CPimImport& alone = Run(UtcSite() + Screen("0795", {{"RTCSEC", "10"}}));
  // Seconds alone make no time: no hour or minutes are made up for them.
  EXPECT_EQ(General().GetSyncTime(), QStringLiteral("00:00:00"));
  // The line names both missing parts, and the time as a whole is refused, not just the seconds.
  EXPECT_EQ(
      alone.Errors().toStdString(),
      "Unable to import for Pim screen [0795]  item [RTCSEC    ]  data [10]: the sync time has no RTCHR, "
      "RTCMIN value, so it was not imported\r\n");
}

// The synchronise time's parts are numbers of their ranges held in two
// digits; a part given again and refused keeps the part taken before.
TEST_F(PimUtcScreensTest, ASynchroniseTimeHoldsTwoDigitsAPartAndItsLastAcceptedParts) {
  // Extra leading zeros are dropped, so 0005 becomes 05 and 030 becomes 30. The confirm hour is
  // given twice, and the second value is no whole number.
  const CPimImport& import = Run(UtcSite() + Screen("0795", {{"RTCHR", "0005"},
                                                             {"RTCMIN", "030"},
                                                             {"RTCSEC", "00"},
                                                             {"RTCONHR", "03"},
                                                             {"RTCONHR", "2.5"},
                                                             {"RTCONMIN", "04"},
                                                             {"RTCONSEC", "05"}}));
  EXPECT_EQ(General().GetSyncTime(), QStringLiteral("05:30:00"));
  // The hour is still 03: the refused 2.5 neither replaced it nor kept the rest of the time from
  // being put together.
  EXPECT_EQ(General().GetSyncConfirmTime(), QStringLiteral("03:04:05"));
  // The refusal is the only line; the second RTCONHR is not also reported as given again.
  EXPECT_EQ(import.Errors().toStdString(),
            "Unable to import for Pim screen [0795]  item [RTCONHR   ]  data [2.5]: the value is not a whole "
            "number, and the field takes 0 to 23, so the value held was kept\r\n");
}

TEST_F(PimUtcScreensTest, HeaderRecordsGiveNoReport) {
  // An empty list makes Screen give a screen with no settings, so this covers each UTC screen the
  // tests use in its barest form.
  const CPimImport& import = Run(UtcSite() + Screen("0710", {}) + Screen("0720", {}) + Screen("0730", {}) +
                                 Screen("0731", {}) + Screen("0740", {}) + Screen("0760", {}) +
                                 Screen("0770", {}) + Screen("0790", {}) + Screen("0795", {}));
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
  // Warnings are checked as well as errors, because a record that is merely read in an unusual way
  // is reported there.
  EXPECT_TRUE(import.Warnings().isEmpty()) << import.Warnings().toStdString();
}

}  // namespace
