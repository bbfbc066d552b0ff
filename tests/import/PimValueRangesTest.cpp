#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/HurryCall.h"
#include "import/ImportRanges.h"

// Every number, phase, stage and stream a Pim screen stores is checked
// against its field's range and the junction being built: a value outside
// is reported with the range allowed and the field keeps what it held.
namespace {

CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
CDStream& StreamNo(int index) { return *(*CDStreams::GetPointer())[static_cast<std::size_t>(index)]; }

class PimValueRangesTest : public PimScreenTest {
 protected:
  static QString RangeError(const QString& screen, const QString& keyword, const QString& value,
                            const QString& range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, "
               "so the value held was kept\r\n")
        .arg(screen, keyword.leftJustified(10), value, range);
  }
};

// ---------------------------------------------------------------- the cases found

TEST_F(PimValueRangesTest, ValuesOnceWrappedOrTakenSilentlyAreReportedAndTheFieldKeepsWhatItHeld) {
  const Structure threeStages{4, 0, 3, 2};
  // Stage 1 in stream 0, as a start-up stage must be.
  const QStringList site = Screen("0040", {{"HCM", "Y"}, {"BP", "Y"}}) + Screen("0130", {{"STRM1X1", "Y"}});
  const struct {
    const char* name;
    const char* screen;
    const char* keyword;
    const char* held;
    const char* value;
    const char* range;
    int (*stored)();
    int expected;
  } cases[] = {
      {"hurry call delay below 0", "0520", "HURCAL04", "5", "-3", "0 to 255",
       [] { return int(CDHurryCall::GetInstance()->m_delay[0]); }, 5},
      {"hurry call stage past the stages", "0520", "HURCAL00", "2", "40", "stages 0 to 2 (or 255 for none)",
       [] { return int(CDHurryCall::GetInstance()->m_stage[0]); }, 2},
      {"priority unit DFM time below 0", "0810", "EVDATA02", "7", "-3", "0 to 255",
       [] { return int(CDPriorityEmergency::GetInstance()->GetUnitDFMTime(0)); }, 7},
      {"start-up stage past the stages", "0130", "SWST0", "1", "40", "stages 0 to 2",
       [] { return int(StreamNo(0).GetStartUpStage()); }, 1},
      {"associated phase past the phases", "0080", "PHASIN22", "D", "Z", "phases A to D",
       [] { return int(PhaseNo(2).GetAssociatedPhase()); }, 3},
      {"revertive demand past the phases", "0210", "REV0", "B", "Z", "phases A to D",
       [] { return int(PhaseNo(0).GetRevDem()); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    const QString screen = QLatin1String(c.screen);
    const CPimImport& import = Run(
        site + Screen(c.screen, {{c.keyword, QLatin1String(c.held)}, {c.keyword, QLatin1String(c.value)}}),
        threeStages);
    EXPECT_EQ(c.stored(), c.expected);
    EXPECT_EQ(import.Errors(),
              RangeError(screen, QLatin1String(c.keyword), QLatin1String(c.value), QLatin1String(c.range)));
  }
}

TEST_F(PimValueRangesTest, ASignalsDemandOrExtendPhasePastThePhasesLeavesTheOneItHad) {
  const CPimImport& import = Run(Screen("0390", {{"INP01", "DETB...."},
                                                 {"PHD01", "A"},
                                                 {"PHD01", "Z"},
                                                 {"PHE01", "B"},
                                                 {"PHE01", "Z"},
                                                 {"LAT01", "Y"},
                                                 {"BUS01", "."}}));
  EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QStringLiteral("DETB"));
  EXPECT_EQ(PhaseNo(1).GetVAExtInput(0), QStringLiteral("DETB"));
  EXPECT_EQ(import.Errors(), RangeError("0390", "PHD01", "Z", "phases A to D") +
                                 RangeError("0390", "PHE01", "Z", "phases A to D"));
}

// ---------------------------------------------------------------- references past the junction

TEST_F(PimValueRangesTest, ReferencesPastTheJunctionAreReportedAndChangeNothing) {
  const Structure threeStages{4, 0, 3, 2};
  const struct {
    const char* name;
    const char* screen;
    const char* keyword;
    const char* held;
    const char* value;
    const char* range;
  } cases[] = {
      {"stage 40 on three stages", "0130", "PSWST1", "2", "40", "stages 0 to 2 (or 255 for none)"},
      {"stage 3 on three stages", "0270", "REVERT0", "1", "3", "stages 0 to 2 (or 255 for none)"},
      {"phase delay from a stage past the last", "0160", "APHDE111", "0", "3",
       "stages 0 to 2 (or 255 for none)"},
      {"phase delay of phase Z", "0160", "APHDE110", "B", "Z", "phases A to D"},
      {"alternative stage past the last", "0350", "ALTM012", "1", "3", "stages 0 to 2 (or 255 for none)"},
      {"UTC demand input of phase Z", "0760", "DBITAB", "#C", "#Z", "phases A to D"},
      {"speed assessor phase Z", "0940", "SPDASS01", "A", "Z", "phases A to D"},
  };
  // Stage 1 in stream 0, as a reversion stage must be; phase delay row 1
  // whole (phase A from stage 0 to 1, with its delay), so that a refused
  // value of it leaves it whole.
  const QStringList site =
      Screen("0040", {{"UTC", "Y"}, {"SMD", "Y"}}) + Screen("0130", {{"STRM1X1", "Y"}}) +
      Screen("0160", {{"APHDE110", "A"}, {"APHDE111", "0"}, {"APHDE112", "1"}, {"APHDE113", "5"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    Run(site + Screen(c.screen, {{c.keyword, QLatin1String(c.held)}}), threeStages);
    const QByteArray held = doc_.SavedText();
    StartAfresh();
    const CPimImport& import = Run(
        site + Screen(c.screen, {{c.keyword, QLatin1String(c.held)}, {c.keyword, QLatin1String(c.value)}}),
        threeStages);
    // A record the site gives too is given again by the held value: the
    // site's value it replaced is named.
    QString replaced;
    for (const QString& record : site)
      if (record.startsWith(QLatin1String(c.screen)) &&
          record.mid(7, 10).trimmed() == QLatin1String(c.keyword))
        replaced = GivenAgain(c.screen, c.keyword, record.mid(17), "the file", QLatin1String(c.held));
    EXPECT_EQ(import.Errors(), replaced + RangeError(QLatin1String(c.screen), QLatin1String(c.keyword),
                                                     QLatin1String(c.value), QLatin1String(c.range)));
    EXPECT_EQ(doc_.SavedText(), held);
  }
}

TEST_F(PimValueRangesTest, ASignalPastTheLastTheIOTakesIsReportedAndStoredNowhere) {
  QStringList records;
  for (int i = 0; i < 96; ++i)
    records << Record(QStringLiteral("0390"), QStringLiteral("INP"), QStringLiteral("D%1").arg(i))
            << Record(QStringLiteral("0390"), QStringLiteral("PHD"), QStringLiteral("A"))
            << Record(QStringLiteral("0390"), QStringLiteral("BUS"), QStringLiteral("."));
  // The 97th signal would have taken the place of the 96th.
  records << Record(QStringLiteral("0390"), QStringLiteral("INP"), QStringLiteral("EXTRA"))
          << Record(QStringLiteral("0390"), QStringLiteral("BUS"), QStringLiteral("."));
  const CPimImport& import = Run(records);
  EXPECT_TRUE(import.Errors().contains(RangeError("0390", "INP", "EXTRA", "signals 1 to 96")));
  EXPECT_TRUE(import.Errors().contains(RangeError("0390", "BUS", ".", "signals 1 to 96")));
  // The first four signals are the demand inputs of phase A; no later one displaced them.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(PhaseNo(0).GetVADemInput(static_cast<std::uint8_t>(i)), QStringLiteral("#D%1").arg(i));
}

TEST_F(PimValueRangesTest, NoneValuesStayAllowed) {
  const struct {
    const char* screen;
    const char* keyword;
    const char* value;
  } cases[] = {
      {"0345", "ALTSET00", "-1"},   // no alternative move set
      {"0350", "ALTM012", "-1"},    // no alternative stage
      {"0130", "PSWST0", "255"},    // no switch-off stage (the start-up stage takes none)
      {"0080", "PHASIN02", "   "},  // no associated phase
      {"0210", "REV0", "."},        // unset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    StartAfresh();
    EXPECT_EQ(Run(Screen(c.screen, {{c.keyword, QLatin1String(c.value)}})).Errors(), QString());
  }
}

}  // namespace
