/*
 * Checks how imported signal records become I/O lines, phase inputs, priority inputs and
 * monitoring settings, and how call/cancel units, monitoring times, fault flags and output names
 * are stored. Most tests describe signals as Signal values, which Signals expands into ten screen
 * 0390 records apiece for one Run; the outcome is then read through Line, PhaseNo and the facility
 * objects. Because each signal uses the same keywords, record order alone tells one signal from
 * the next. Refusals are checked in the import's error and warning text.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "facilities/CallCancel.h"
#include "facilities/DFMGroup.h"
#include "facilities/FaultFlags.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"

// I/O signals, detector fault monitoring, call/cancel units, miscellaneous
// output names and fault flags.
namespace {

struct Signal {
  const char* name;
  const char* demand = ".";
  const char* extend = ".";
  const char* latched = "N";
  const char* upDown = "N";
  const char* inverted = "N";
  const char* dfm = "N";
  const char* speed = "N";
  const char* bus = ".";
};

class PimSignalScreensTest : public PimScreenTest {
 protected:
  // The records of each signal on screen 390, in the order the file gives them.
  static QStringList Signals(std::initializer_list<Signal> list) {
    QStringList records;
    const QString screen = QStringLiteral("0390");
    for (const Signal& s : list) {
      const auto add = [&](const char* keyword, const char* value) {
        records << Record(screen, QLatin1String(keyword), QLatin1String(value));
      };
      // The name record opens a signal's group and BUS01 closes it. The suffix 01 is the same for
      // every signal, so moving a record across these bounds would give it to another signal.
      add("INP01", s.name);
      add("INV01", s.inverted);
      add("PHD01", s.demand);
      add("PHE01", s.extend);
      add("LAT01", s.latched);
      add("UD01", s.upDown);
      add("DFM01", s.dfm);
      // The group is fixed at 3 for all signals, which is the value the test of D5 reads back from
      // its line.
      add("DFG01", "3");
      add("SPD01", s.speed);
      add("BUS01", s.bus);
    }
    return records;
  }

  // The result is null when no line bears the name. Tests use that to show a signal was not added,
  // and assert against null before they read a line's attributes.
  static CDInOut* Line(const char* name) {
    return CDInputsOutputs::GetPointer()->FindIOLine(QLatin1String(name));
  }
  static CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
};

TEST_F(PimSignalScreensTest, AFifthDemandForAPhaseIsRefusedButTheSignalIsStillCommitted) {
  // Four signals fill phase A's demand places, the first of them latched. D5 is the fifth, and
  // also carries an extension, inversion, monitoring and a bus number, to show which parts survive
  // the refusal.
  const CPimImport& import = Run(Signals({{"D1", "A", ".", "Y"},
                                          {"D2", "A"},
                                          {"D3", "A"},
                                          {"D4", "A"},
                                          {"D5", "A", "B", "N", "N", "Y", "I", "N", "2"}}));
  EXPECT_TRUE(import.Errors().contains(QStringLiteral(
      "Input [D5] cannot Demand Phase A as a maximum of 4 inputs can be associated with a phase, "
      "use special conditioning")));
  // Latched demands are stored bare, the others with "#".
  EXPECT_EQ(PhaseNo(0).GetVADemInputs().mid(0, 4),
            (QStringList{QStringLiteral("D1"), QStringLiteral("#D2"), QStringLiteral("#D3"),
                         QStringLiteral("#D4")}));
  // D5 is not latched, so it would have been stored with the mark; that is the form to look for.
  EXPECT_FALSE(PhaseNo(0).GetVADemInputs().contains(QStringLiteral("#D5")));
  // The refusal drops the demand alone: the extension of phase B is stored, as a bare name, and
  // BUS01 of 2 puts the signal at priority index 2.
  EXPECT_EQ(PhaseNo(1).GetVAExtInput(0), QStringLiteral("D5"));
  EXPECT_EQ(CDPriorityEmergency::GetPointer()->GetInputName(2), QStringLiteral("D5"));
  EXPECT_EQ(CDPriorityEmergency::GetPointer()->GetInputFromConditioning(), 1);
  CDInOut* line = Line("D5");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetInv(), 1);
  EXPECT_EQ(line->GetDFM(), 'I');
  EXPECT_EQ(line->GetDFMGroup(), 3);
  ASSERT_NE(Line("D1"), nullptr);
  EXPECT_TRUE(Line("D1")->IsUsedAs(12));
}

// A signal's detector fault monitoring letter is one the Inputs and Outputs
// screen takes (Y, N, A, I, upper-cased as it does); another letter, or more
// than one, is refused with a line and the signal keeps the letter it held
// (none, or one its records gave before); the padding, a blank or "-" is no
// monitoring.
TEST_F(PimSignalScreensTest, ADetectorFaultMonitoringLetterIsOneTheScreenTakes) {
  const auto refused = [](const char* value) {
    return QStringLiteral(
               "Unable to import for Pim screen [0390]  item [DFM01     ]  data [%1]: the value is not one "
               "of the "
               "detector fault monitoring letters Y, N, A, I, so the value held was kept\r\n")
        .arg(QLatin1String(value));
  };
  // The values are the DFM01 records in file order. Cases that begin with A show whether a later
  // value replaces the letter or leaves it: F is refused and A stays, N is taken and A goes. A
  // repeated DFM01 brings no line of its own.
  const struct {
    std::vector<const char*> values;
    char stored;
    QString errors;
  } cases[] = {
      {{"Y"}, 'Y', {}},
      {{"A"}, 'A', {}},
      {{"I"}, 'I', {}},
      {{"y"}, 'Y', {}},
      {{"N"}, 'N', {}},
      {{"...."}, 'N', {}},
      {{"-"}, 'N', {}},
      {{" "}, 'N', {}},
      {{"F"}, 'N', refused("F")},
      {{"B"}, 'N', refused("B")},
      {{"YES"}, 'N', refused("YES")},
      {{"1"}, 'N', refused("1")},
      {{"A", "F"}, 'A', refused("F")},
      {{"A", "N"}, 'N', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.back());
    StartAfresh();
    QStringList records = Signals({{"D1"}});
    // The letters in file order, before the signal's group and BUS records.
    const qsizetype at =
        records.indexOf(Record(QStringLiteral("0390"), QStringLiteral("DFM01"), QStringLiteral("N")));
    // indexOf gives -1 when the record is not found, so the test must stop here before removeAt
    // uses the position.
    ASSERT_GE(at, 0);
    records.removeAt(at);
    // Adding i keeps the letters in order; inserting each at the same place would reverse them.
    // DFM01 is the seventh record, so A and F go to positions 6 and 7 and the group record moves
    // to 8.
    for (std::size_t i = 0; i < c.values.size(); ++i)
      records.insert(at + static_cast<qsizetype>(i),
                     Record(QStringLiteral("0390"), QStringLiteral("DFM01"), QLatin1String(c.values[i])));
    const CPimImport& import = Run(records);
    EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
    const CDInOut* line = Line("D1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDFM(), c.stored);
  }
}

TEST_F(PimSignalScreensTest, SignalsThatAreNotCommittedOrNamedOddly) {
  // Each signal is a different case: speed set to Y, a name beginning with a digit, no phase at
  // all, a comma in the name, and an up/down signal with inversion and monitoring.
  const CPimImport& import = Run(Signals({{"SPEED", "A", "A", "N", "N", "N", "N", "Y"},
                                          {"1DET", "B"},
                                          {"PLAIN"},
                                          {"A,B", "C"},
                                          {"UPDN", ".", ".", "N", "Y", "Y", "A"}}));
  EXPECT_EQ(Line("SPEED"), nullptr);
  // A speed signal leaves no trace in the phase either, although its records name phase A for
  // demand and extension.
  EXPECT_TRUE(PhaseNo(0).GetVADemInput(0).isEmpty());
  EXPECT_EQ(Occurrences(
                import.Warnings(),
                QStringLiteral("The Input /Output data contains an input name beginning with '1', which Jyx "
                               "does not allow.")),
            1);
  EXPECT_NE(Line("1DET"), nullptr);
  // The leading digit brings a warning only: the line exists and the demand is stored as usual.
  EXPECT_EQ(PhaseNo(1).GetVADemInput(0), QStringLiteral("#1DET"));
  EXPECT_NE(Line("PLAIN"), nullptr);
  EXPECT_TRUE(import.Errors().contains(QStringLiteral("Unable to add signal [A,B] to controller I/O")));
  // A U/D signal's companion line gets the attributes too.
  for (const char* name : {"UPDN", "UPDNu"}) {
    CDInOut* line = Line(name);
    ASSERT_NE(line, nullptr) << name;
    EXPECT_EQ(line->GetInv(), 1) << name;
    EXPECT_EQ(line->GetDFM(), 'A') << name;
  }
}

TEST_F(PimSignalScreensTest, ASignalPastTheLastRecordIsReportedAndTakesNoRecordsPlace) {
  // 95 signals without a name fill records 0 to 94 and S95 the last; the
  // 97th has no record: it is reported and neither gets a line nor takes
  // the 96th's place.
  QStringList records;
  for (int n = 0; n < 95; ++n) records += Signals({{"...."}});
  // S95 is inverted so that its attributes, not just its name, can be checked after S96 has been
  // turned away.
  records += Signals({{"S95", ".", ".", "N", "N", "Y"}});
  records << Record(QStringLiteral("0440"), QStringLiteral("INP01"), QStringLiteral("S96"))
          << Record(QStringLiteral("0440"), QStringLiteral("BUS01"), QStringLiteral("."));
  const CPimImport& import = Run(records);
  ASSERT_NE(Line("S95"), nullptr);
  EXPECT_EQ(Line("S95")->GetInv(), 1);
  EXPECT_EQ(Line("S96"), nullptr);
  EXPECT_TRUE(
      import.Errors().contains(RangeError("0440", "INP01", QStringLiteral("S96"), "signals 1 to 96")));
}

TEST_F(PimSignalScreensTest, CallCancelUnits) {
  // The first digit of CCUNTS is the unit and the second the item: 0 is the signal name, 1 the
  // call delay and 2 the cancel delay, so item 3 is reported. PDEM counts one higher than the unit
  // it serves, so PDEM2 sets the phase of unit 1.
  const CPimImport& import = Run(Screen("0460", {{"CCUNTS10", "PB1.."},
                                                 {"CCUNTS11", "5"},
                                                 {"CCUNTS12", "6"},
                                                 {"CCUNTS13", "7"},
                                                 {"CCUNTS90", "PB9"},
                                                 {"PDEM2", "B"},
                                                 {"PDEM0", "C"},
                                                 {"PDEM9", "D"}}));
  const CDCallCancel& units = *CDCallCancel::GetPointer();
  ASSERT_NE(Line("PB1"), nullptr);
  EXPECT_TRUE(Line("PB1")->IsUsedAs(6));
  EXPECT_EQ(units.GetSignalName(1), QStringLiteral("PB1"));
  EXPECT_EQ(units.m_callDelay.at(1), 5);
  EXPECT_EQ(units.m_cancelDelay.at(1), 6);
  EXPECT_EQ(Line("PB9"), nullptr);
  EXPECT_EQ(units.GetDemandedPhase(1), QStringLiteral("B"));
  EXPECT_TRUE(import.Errors().contains(RecordError("0460", "CCUNTS13", QStringLiteral("7"))));
  EXPECT_TRUE(import.Errors().contains(RecordError("0460", "PDEM9", QStringLiteral("D"))));
  // PDEM0 is passed over without a report, unlike PDEM9.
  EXPECT_FALSE(import.Errors().contains(RecordError("0460", "PDEM0", QStringLiteral("C"))));
}

TEST_F(PimSignalScreensTest, DetectorFaultMonitoringTimes) {
  Run(Screen("0040", {{"GRPDFM", "Y"}}) +
      Screen("0451", {{"DFMST05C00", "7"}, {"DFMST04A00", "9"}, {"DFMST05G00", "8"}}) +
      Screen("0450", {{"DFMACT1", "40"}, {"DFMTIM", "6"}}));
  // For group 2 the digits 05 give inactive times and 04 active ones, and the letter picks the set
  // from A as 0, so DFMST05C00 is inactive time 2 and DFMST04A00 active time 0.
  EXPECT_EQ(CDDFMGroup::GetAt(2)->GetInactiveTime(2), 7);
  EXPECT_EQ(CDDFMGroup::GetAt(2)->GetActiveTime(0), 9);
  // DFMTIM is no record of group monitoring: group 0 keeps the time of the untouched groups.
  EXPECT_EQ(CDDFMGroup::GetAt(0)->GetInactiveTime(0), CDDFMGroup::GetAt(1)->GetInactiveTime(0));
  EXPECT_NE(CDDFMGroup::GetAt(0)->GetInactiveTime(0), 6);
  EXPECT_EQ(CDGroupDFM::GetPointer()->GetHSetMaxAct(), 40);

  StartAfresh();
  Run(Screen("0450", {{"DFMTIM", "6"}, {"DFM0", "3"}, {"DFM1", "4"}}) +
      Screen("0451", {{"DFMST05C00", "7"}}));
  // Without group monitoring the single time of DFMTIM goes to all four sets of group 0.
  for (int set = 0; set < 4; ++set) EXPECT_EQ(CDDFMGroup::GetAt(0)->GetInactiveTime(set), 6) << set;
  EXPECT_EQ(CDGroupDFM::GetPointer()->GetHSetMinInact(), 3);
  EXPECT_EQ(CDGroupDFM::GetPointer()->GetHSetMaxInact(), 4);
  // Group 3 is untouched, so equality with it shows that group 2 kept its default without writing
  // that default here; the next check rules out that both became 7.
  EXPECT_EQ(CDDFMGroup::GetAt(2)->GetInactiveTime(2), CDDFMGroup::GetAt(3)->GetInactiveTime(2));
  EXPECT_NE(CDDFMGroup::GetAt(2)->GetInactiveTime(2), 7);
}

TEST_F(PimSignalScreensTest, FaultFlagsAndOutputNames) {
  Run(Screen("0990", {{"FFLAG130", "Y"}, {"FFLAG030", "Y"}, {"FFLSH250", "Y"}, {"FFLAG250", "N"}}) +
      Screen("0500", {{"IONAME01", "LAMP.."}}));
  const CDFaultFlags& flags = *CDFaultFlags::GetPointer();
  // The keyword's first two digits fit blocks of 16 flags counted from 1: 130 gives 0 * 16 + 3 = 3
  // and 250 gives 1 * 16 + 5 = 21. Block 0 in FFLAG030 sets nothing, which the loop over the other
  // flags confirms.
  EXPECT_EQ(flags.IsFlagToSet(3), 1);
  EXPECT_EQ(flags.IsFlagToActivate(21), 1);
  EXPECT_EQ(flags.IsFlagToSet(21), 0);
  for (int flag = 0; flag < 64; ++flag) {
    if (flag != 3) {
      EXPECT_EQ(flags.IsFlagToSet(flag), 0) << flag;
    }
  }
  // The trailing full stops are padding and are not part of the line's name.
  EXPECT_NE(Line("LAMP"), nullptr);
}

}  // namespace
