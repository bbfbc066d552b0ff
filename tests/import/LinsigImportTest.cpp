#include <gtest/gtest.h>

#include <stdexcept>

#include "ImportTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/StringTable.h"
#include "import/LinsigImport.h"

// The junction-design data export import: the header pass, the record
// reader, the field handlers and the run step.
namespace {

// An intergreen cell nothing was stored in.
constexpr int kNoIntergreen = 255;

class LinsigImportTest : public ImportTest {
 protected:
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    PlainTextFile::SetPlainCodePage(1252);
    ImportTest::TearDown();
  }

  // The header of a junction of six phases, five stages and three streams.
  static QStringList Header() {
    return {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 6")};
  }

  // Prepares the importer on the lines (CR LF ends) and imports them.
  // The lines end with the EOF line that ends every export.
  CILinsigImport& Run(const QStringList& lines) {
    return RunBytes(Bytes(lines + QStringList{QStringLiteral("EOF")}));
  }
  CILinsigImport& RunBytes(const QByteArray& bytes) {
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    CILinsigImport* import = CILinsigImport::GetInstance();
    EXPECT_TRUE(import->Prepare(file));
    result_ = import->Import(QStringLiteral("SITE.DAT"), file);
    return *import;
  }
  static QByteArray Bytes(const QStringList& lines, const char* end = "\r\n") {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + end;
    return bytes;
  }

  // A configuration as fresh as the one the fixture starts with.
  void StartAfresh() {
    CILinsigImport::DeleteInstance();
    file_.Close();
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }

  static CDPhase& Phase(int index) { return *(*CDPhases::GetPointer())[static_cast<std::size_t>(index)]; }
  static CDStage& Stage(int index) { return *(*CDStages::GetPointer())[static_cast<std::size_t>(index)]; }
  static QString Description() { return CDConfigGeneral::GetInstance()->GetIntersectionDescription(); }
  static QString RecordError(const QString& item, const QString& value) {
    return QStringLiteral("Unable to import for Linsig item [%1]  data [%2]\r\n").arg(item, value);
  }
  // A record whose record number is not written as its group writes it.
  static QString NumberError(const QString& item, const QString& value, const char* form) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the record number is not written as %3, so "
               "the "
               "record was not imported\r\n")
        .arg(item, value, QLatin1String(form));
  }
  static QString RangeError(const QString& item, const QString& value, const QString& range) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is outside %3, so the value held "
               "was kept\r\n")
        .arg(item, value, range);
  }

  static QString NotWholeError(const QString& item, const QString& value, const QString& range) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is not a whole number, and the "
               "field takes %3, so the value held was kept\r\n")
        .arg(item, value, range);
  }
  static QString ReadAsWarning(const QString& item, const QString& value, const QString& number) {
    return QStringLiteral(
               "Linsig item [%1]  data [%2]: the value is not written as a plain number, so it was read as "
               "%3\r\n")
        .arg(item, value, number);
  }
  // A phase delay row that names only some of its phase and stages: the
  // stages as numbers or "none".
  static QString PartialRowError(const QString& item, const QString& value, const QString& row,
                                 const QString& phase, const QString& from, const QString& to) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: phase delay row %3 names phase %4, from "
               "stage "
               "%5 and to stage %6, and a phase delay names all three or none of them, so nothing of the row "
               "was imported\r\n")
        .arg(item, value, row, phase, from, to);
  }
  static QString NoNumberError(const QString& item, const QString& value, const QString& range) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the value is not a number, and the field "
               "takes %3, so the value held was kept\r\n")
        .arg(item, value, range);
  }

  int result_ = -1;
};

// ---------------------------------------------------------------- header

TEST_F(LinsigImportTest, TheHeaderGivesRealPhasesOnlyOneStageMoreThanItSaysAndTheStreams) {
  CILinsigImport& import = Run(Header());
  EXPECT_EQ(import.RealPhases(), 6);
  EXPECT_EQ(import.DummyPhases(), 0);
  EXPECT_EQ(import.TotalPhases(), 6);
  EXPECT_EQ(import.Stages(), 5);
  EXPECT_EQ(import.Streams(), 3);
  EXPECT_EQ(CDPhases::NumPhases(), 6);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 0);
  EXPECT_EQ(CDStages::NumStages(), 5);
  EXPECT_EQ(CDStreams::NumStreams(), 3);
}

TEST_F(LinsigImportTest, AHeaderWithoutAllThreeUsableCountsBuildsNothing) {
  const struct {
    const char* why;
    QStringList lines;
  } cases[] = {
      {"no phase count", {QStringLiteral("A002 3"), QStringLiteral("A003 4")}},
      {"a phase count in words",
       {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 six")}},
      {"a count of another group",
       {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("D004 7")}},
      {"the data end first",
       {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("EOF"), QStringLiteral("A004 6")}},
      // The lists hold 32 phases, 32 stages and 8 streams.
      {"33 stages", {QStringLiteral("A002 3"), QStringLiteral("A003 32"), QStringLiteral("A004 6")}},
      {"33 phases", {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 33")}},
      {"9 streams", {QStringLiteral("A002 9"), QStringLiteral("A003 4"), QStringLiteral("A004 6")}},
      {"negative phases", {QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 -1")}},
      {"negative stages", {QStringLiteral("A002 3"), QStringLiteral("A003 -2"), QStringLiteral("A004 6")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StartAfresh();
    PlainTextFile& file = OpenBytes(Bytes(c.lines), QStringLiteral("SITE.DAT"));
    EXPECT_FALSE(CILinsigImport::GetInstance()->Prepare(file));
    EXPECT_EQ(CDPhases::NumPhases(), 0);
    EXPECT_EQ(CDStages::NumStages(), 0);
    EXPECT_EQ(CDStreams::NumStreams(), 0);
  }
}

TEST_F(LinsigImportTest, TheLimitsThemselvesAreTaken) {
  CILinsigImport& import =
      Run({QStringLiteral("A002 8"), QStringLiteral("A003 31"), QStringLiteral("A004 32")});
  EXPECT_EQ(import.TotalPhases(), 32);
  EXPECT_EQ(CDStages::NumStages(), 32);
  EXPECT_EQ(CDStreams::NumStreams(), 8);
}

// ---------------------------------------------------------------- phases and stages

TEST_F(LinsigImportTest, EachLetterOfAStageRecordIsAFixedPhaseOfThatStageIndex) {
  Run(Header() + QStringList{QStringLiteral("C1 AC"), QStringLiteral("C5 B"), QStringLiteral("C2 aG?")});
  EXPECT_EQ(Stage(1).GetFixedPhase(0), 1);
  EXPECT_EQ(Stage(1).GetFixedPhase(1), 0);
  EXPECT_EQ(Stage(1).GetFixedPhase(2), 1);
  // A letter past the phases (G of six) is reported and left out; other
  // characters name no phase and are reported once a record.
  for (int stage : {0, 2, 3, 4})
    for (int phase = 0; phase < 6; ++phase) EXPECT_EQ(Stage(stage).GetFixedPhase(phase), 0) << stage << phase;
  EXPECT_EQ(
      CILinsigImport::GetPointer()->Errors(),
      QStringLiteral(
          "Unable to import for Linsig item [C5]  data [B]: the record number names stage 5, outside stages "
          "0 to "
          "4, so the record was not imported\r\n"
          "Unable to import for Linsig item [C2]  data [aG?]: phase G is outside phases A to F, so "
          "only that phase was left out\r\n"
          "Unable to import for Linsig item [C2]  data [aG?]: the characters a? name no phase, so only the "
          "phases of the letters were imported\r\n"));
  StartAfresh();
  Run(Header() + QStringList{QStringLiteral("C2 a?B")});
  EXPECT_EQ(Stage(2).GetFixedPhase(1), 1);
  EXPECT_EQ(CILinsigImport::GetPointer()->Errors().toStdString(),
            "Unable to import for Linsig item [C2]  data [a?B]: the characters a? name no phase, so only the "
            "phases "
            "of the letters were imported\r\n");
}

TEST_F(LinsigImportTest, ThePhaseTypeComesFromCapitalLettersOfTheValue) {
  const struct {
    const char* value;
    int type;
  } cases[] = {{"Pedestrian", 1},       {"Filter", 2}, {"Traffic", 0}, {"pedestrian", 0},
               {"Indicative arrow", 2}, {"PT", 0},     {"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CILinsigImport::PhaseTypeCode(QLatin1String(c.value)), c.type) << c.value;

  Run(Header() + QStringList{QStringLiteral("E1 Filter"), QStringLiteral("E2 Pedestrian"),
                             QStringLiteral("E3 Filter"), QStringLiteral("E4 Traffic"),
                             QStringLiteral("E1 pedestrian")});
  EXPECT_EQ(Phase(0).GetTypeNo(), 0);
  EXPECT_EQ(Phase(1).GetTypeNo(), 1);
  EXPECT_EQ(Phase(2).GetTypeNo(), 2);
  EXPECT_EQ(Phase(3).GetTypeNo(), 0);
}

TEST_F(LinsigImportTest, PhaseRecordsSetTheirPhaseCountingFromOne) {
  Run(Header() + QStringList{QStringLiteral("D1 Main Road North"), QStringLiteral("F2 C"),
                             QStringLiteral("G3 7"), QStringLiteral("M4 40")});
  EXPECT_EQ(Phase(0).GetTypeDesc(), QStringLiteral("Main Road North"));
  EXPECT_EQ(Phase(1).GetAssociatedPhases().at(2), 1);
  EXPECT_EQ(Phase(1).GetAssociatedPhases().at(0), 0);
  EXPECT_EQ(Phase(2).GetMinGreen(), 7);
  EXPECT_EQ(Phase(3).GetMaxGreen(0), 40);
  EXPECT_TRUE(CILinsigImport::GetPointer()->Errors().isEmpty());
}

// A phase past the count is one the export may give: left out without a
// word. Phase 0 names none, which is said.
TEST_F(LinsigImportTest, PhaseNumbersOutsideThePhasesStoreNothingAndPhaseZeroIsSaid) {
  // 257 would name phase 1 if it were cut to a byte.
  Run(Header() + QStringList{QStringLiteral("D0 Zero"), QStringLiteral("D7 Seven"),
                             QStringLiteral("D257 Wrapped"), QStringLiteral("G0 9"), QStringLiteral("G7 9"),
                             QStringLiteral("G257 9"), QStringLiteral("M-255 9"), QStringLiteral("F1 G"),
                             QStringLiteral("E7 Pedestrian")});
  for (int phase = 0; phase < 6; ++phase) {
    EXPECT_EQ(Phase(phase).GetTypeDesc(), QString()) << phase;
    EXPECT_NE(Phase(phase).GetMinGreen(), 9) << phase;
    EXPECT_NE(Phase(phase).GetMaxGreen(0), 9) << phase;
    EXPECT_EQ(Phase(phase).GetTypeNo(), 0) << phase;
  }
  for (std::uint8_t associated : Phase(0).GetAssociatedPhases()) EXPECT_EQ(associated, 0);
  // Phase 0, the associated phase G, a value past the six phases, and the
  // record number "-255", which is no phase number at all, are reported.
  const auto phaseZero = [](const char* item, const char* value) {
    return QStringLiteral(
               "Unable to import for Linsig item [%1]  data [%2]: the record number names phase 0, and "
               "the phases are numbered from 1, so the record was not imported\r\n")
        .arg(QLatin1String(item), QLatin1String(value));
  };
  EXPECT_EQ(CILinsigImport::GetPointer()->Errors(),
            phaseZero("D0", "Zero") + phaseZero("G0", "9") +
                NumberError(QStringLiteral("M-255"), QStringLiteral("9"), "a phase number (digits alone)") +
                RangeError(QStringLiteral("F1"), QStringLiteral("G"), QStringLiteral("phases A to F")));
  EXPECT_TRUE(CILinsigImport::GetPointer()->Warnings().isEmpty());
}

TEST_F(LinsigImportTest, ATimeThatDoesNotFitAByteIsReportedNotCut) {
  CILinsigImport& import = Run(Header() + QStringList{QStringLiteral("G1 6"), QStringLiteral("G1 300"),
                                                      QStringLiteral("M1 -1"), QStringLiteral("H0102 260")});
  EXPECT_EQ(Phase(0).GetMinGreen(), 6);
  EXPECT_EQ(Phase(0).GetMaxGreen(0), 0);
  EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), kNoIntergreen);
  EXPECT_EQ(import.Errors(),
            RangeError(QStringLiteral("G1"), QStringLiteral("300"),
                       QStringLiteral("3 to 255, the minimum green handset limits of phase A")) +
                RangeError(QStringLiteral("M1"), QStringLiteral("-1"), QStringLiteral("0 to 255")) +
                RangeError(QStringLiteral("H0102"), QStringLiteral("260"),
                           QStringLiteral("0 to 199 (or 255 for none)")));
}

TEST_F(LinsigImportTest, ADescriptionTheDataRefusesIsThatRecordsError) {
  CILinsigImport& import =
      Run(Header() + QStringList{QStringLiteral("D1 Kept"), QStringLiteral("D1 A**EOOB")});
  EXPECT_EQ(Phase(0).GetTypeDesc(), QStringLiteral("Kept"));
  EXPECT_EQ(import.Errors(), RecordError(QStringLiteral("D1"), QStringLiteral("A** EOOB")));
}

// ---------------------------------------------------------------- intergreens

TEST_F(LinsigImportTest, AnIntergreenIsStoredBetweenTwoPhasesWhenNotZero) {
  CILinsigImport& import = Run(Header() + QStringList{QStringLiteral("H0102 5"), QStringLiteral("H0101 5"),
                                                      QStringLiteral("H0103 0"), QStringLiteral("H0601 8"),
                                                      QStringLiteral("H0107 5"), QStringLiteral("H01 5")});
  CDInterGreens* intergreens = CDInterGreens::GetInstance();
  EXPECT_EQ(intergreens->GetAt(0, 1), 5);
  EXPECT_EQ(intergreens->GetAt(5, 0), 8);
  EXPECT_EQ(intergreens->GetAt(0, 0), kNoIntergreen);
  EXPECT_EQ(intergreens->GetAt(0, 2), kNoIntergreen);
  EXPECT_EQ(
      import.Errors(),
      QStringLiteral(
          "Unable to import for Linsig item [H0101]  data [5]: an intergreen from a phase to itself "
          "is not held, so the record was not imported\r\n") +
          QStringLiteral(
              "Unable to import for Linsig item [H01]  data [5]: the record number names one phase only, "
              "and an intergreen record names two digits of the phase it is from and two of the phase it "
              "is to, so the record was not imported\r\n"));
}

// ---------------------------------------------------------------- phase delays

TEST_F(LinsigImportTest, TheDelayRecordWritesTheRowWithTheValuesBeforeIt) {
  CILinsigImport& import = Run(Header() + QStringList{QStringLiteral("J011 2"), QStringLiteral("J012 3"),
                                                      QStringLiteral("J013 C"), QStringLiteral("J014 4"),
                                                      QStringLiteral("J015 9"), QStringLiteral("J004 6")});
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetFromStage(0), 2);
  EXPECT_EQ(delays->GetToStage(0), 3);
  EXPECT_EQ(delays->GetDelayPhase(0), 2);
  EXPECT_EQ(delays->GetDelay(0), 4);
  // Row 00 names none, and says so.
  for (int row = 1; row < static_cast<int>(CDPhaseDelays::kRows); ++row)
    EXPECT_EQ(delays->GetDelay(static_cast<std::uint8_t>(row)), 0) << row;
  EXPECT_EQ(import.Errors(),
            QStringLiteral("Unable to import for Linsig item [J015]  data [9]: the last digit of the record "
                           "number, 5, is no kind of phase delay record (1 from-stage, 2 to-stage, 3 delayed "
                           "phase, 4 delay), so the record was not imported\r\n"
                           "Unable to import for Linsig item [J004]  data [6]: the record number names phase "
                           "delay row 0, outside rows 1 to 120, so the record was not imported\r\n"));
}

TEST_F(LinsigImportTest, ADelayedPhaseOutsideThePhasesWritesNoRow) {
  Run(Header() + QStringList{QStringLiteral("J013 G"), QStringLiteral("J014 4")});
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(0), 0);
}

TEST_F(LinsigImportTest, ASecondImportStartsItsDelayRowsAfresh) {
  Run(Header() + QStringList{QStringLiteral("J011 2"), QStringLiteral("J012 3"), QStringLiteral("J013 C"),
                             QStringLiteral("J014 4")});
  StartAfresh();
  // The row takes nothing of the first import's: it names no phase, and says so.
  CILinsigImport& second = Run(Header() + QStringList{QStringLiteral("J014 7")});
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetFromStage(0), CDPhaseDelays::kNone);
  EXPECT_EQ(delays->GetToStage(0), CDPhaseDelays::kNone);
  EXPECT_EQ(delays->GetDelayPhase(0), CDPhaseDelays::kNone);
  EXPECT_EQ(delays->GetDelay(0), 0);
  EXPECT_EQ(
      second.Errors().toStdString(),
      "Unable to import for Linsig item [J014]  data [7]: phase delay row 1 names no delayed phase, so the "
      "phase delay row was not written\r\n");

  // The same importer run again starts afresh too.
  StartAfresh();
  CILinsigImport* import = CILinsigImport::GetInstance();
  PlainTextFile& file =
      OpenBytes(Bytes(Header() + QStringList{QStringLiteral("J013 C")}), QStringLiteral("A.DAT"));
  ASSERT_TRUE(import->Prepare(file));
  // A row whose delay record never comes is reported at the end, and the
  // next run gathers nothing of it.
  const QString unfinished = QStringLiteral(
      "Unable to import for Linsig item [J013]  data [C]: no delay record of phase delay row 1 follows it, "
      "so the "
      "record was not imported\r\n");
  import->Import(QStringLiteral("A.DAT"), file);
  EXPECT_EQ(import->PendingDelay().phase, CDPhaseDelays::kNone);
  EXPECT_EQ(import->Errors(), unfinished);
  import->Import(QStringLiteral("A.DAT"), file);
  EXPECT_EQ(import->PendingDelay().phase, CDPhaseDelays::kNone);
  EXPECT_EQ(import->Errors(), unfinished);
}

// ---------------------------------------------------------------- moves

TEST_F(LinsigImportTest, AMoveMarkedPIsAnIgnoredMoveOfSetZeroInVaMode) {
  CILinsigImport& import = Run(Header() + QStringList{QStringLiteral("K0203 xPx")});
  CDProAltIgnore* set = CDProAltIgnore::GetSet(0);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetAt(1, 2), CDProAltIgnore::kIgnored);
  EXPECT_EQ(set->GetAppliesToVA(), 1);
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(LinsigImportTest, AMoveWithoutPOrOutsideTheStagesIsNotEntered) {
  CILinsigImport& import = Run(Header() + QStringList{QStringLiteral("K0203 X"), QStringLiteral("K0209 P"),
                                                      QStringLiteral("K0002 P"), QStringLiteral("K02 P")});
  CDProAltIgnore* set = CDProAltIgnore::GetSet(0);
  ASSERT_NE(set, nullptr);
  for (int from = 0; from < 5; ++from)
    for (int to = 0; to < 5; ++to)
      EXPECT_EQ(set->GetAt(from, to), CDProAltIgnore::kNoRestriction) << from << to;
  EXPECT_EQ(set->GetAppliesToVA(), 0);
  // A move marked P between stages the junction does not have is said.
  EXPECT_EQ(
      import.Errors(),
      QStringLiteral("Unable to import for Linsig item [K0209]  data [P]: the record number names stage 9, "
                     "outside stages 1 to 5, so the record was not imported\r\n"
                     "Unable to import for Linsig item [K0002]  data [P]: the record number names stage 0, "
                     "outside stages 1 to 5, so the record was not imported\r\n"
                     "Unable to import for Linsig item [K02]  data [P]: the record number names one stage "
                     "only, and a stage move record names two digits of the stage it is from and two of the "
                     "stage it is to, so the record was not imported\r\n"));
}

TEST_F(LinsigImportTest, AMissingMoveSetIsThatRecordsError) {
  PlainTextFile& file =
      OpenBytes(Bytes(Header() + QStringList{QStringLiteral("K0203 P")}), QStringLiteral("S.DAT"));
  CILinsigImport* import = CILinsigImport::GetInstance();
  ASSERT_TRUE(import->Prepare(file));
  CDProAltIgnore::DeleteAll();
  import->Import(QStringLiteral("S.DAT"), file);
  EXPECT_EQ(import->Errors(), RecordError(QStringLiteral("K0203"), QStringLiteral("P")));
}

// ---------------------------------------------------------------- records

TEST_F(LinsigImportTest, EachRunOfAnUnknownGroupIsWarnedOnce) {
  CILinsigImport& import = Run(
      Header() + QStringList{QStringLiteral("X1 a"), QStringLiteral("X2 b"), QStringLiteral("Y1 c"),
                             QStringLiteral("X3 d"), QStringLiteral("B1 ignored"), QStringLiteral("B2 too")});
  EXPECT_EQ(import.Warnings(),
            QStringLiteral("Unknown data field [X1], so data [a] has not been imported\r\n"
                           "Unknown data field [Y1], so data [c] has not been imported\r\n"
                           "Unknown data field [X3], so data [d] has not been imported\r\n"));
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(LinsigImportTest, AnUnknownGroupComingBackIsWarnedAgain) {
  const QString x = QStringLiteral("Unknown data field [X1], so data [a] has not been imported\r\n");
  const QString y = QStringLiteral("Unknown data field [Y1], so data [b] has not been imported\r\n");
  CILinsigImport& import =
      Run(Header() + QStringList{QStringLiteral("X1 a"), QStringLiteral("Y1 b"), QStringLiteral("X1 a")});
  EXPECT_EQ(import.Warnings(), x + y + x);
}

TEST_F(LinsigImportTest, AlternatingUnknownGroupsAreEachWarnedWithinTheReportsBound) {
  const QString x = QStringLiteral("Unknown data field [X1], so data [a] has not been imported\r\n");
  const QString y = QStringLiteral("Unknown data field [Y1], so data [b] has not been imported\r\n");
  QStringList lines = Header();
  for (int n = 0; n < 1000; ++n) lines << QStringLiteral("X1 a") << QStringLiteral("Y1 b");
  CILinsigImport& flooded = Run(lines);
  EXPECT_EQ(flooded.WarningLines().KeptCount(), 200);
  EXPECT_TRUE(flooded.Warnings().startsWith(x + y + x + y));
  EXPECT_TRUE(flooded.Warnings().endsWith(QStringLiteral(
      "1800 further lines of the message \"Unknown data field [...], so data [...] has not been "
      "imported\" were left out of this list.\r\n")));
}

TEST_F(LinsigImportTest, ARecordWithoutANumberIsReportedAndStillHandled) {
  // Group C names no stage without a number: nothing is read as stage 0.
  CILinsigImport& import = Run(Header() + QStringList{QStringLiteral("C AB")});
  EXPECT_EQ(
      import.Errors(),
      QStringLiteral("Unable to import for Linsig item [C]  data [AB]: the record has no record number after "
                     "its group letter, where the record takes a stage number (digits alone), so the "
                     "record was not imported\r\n"));
  EXPECT_EQ(Stage(0).GetFixedPhase(0), 0);
  EXPECT_EQ(Stage(0).GetFixedPhase(1), 0);
}

TEST_F(LinsigImportTest, OnlyBlanksSeparateTheRecordNumberFromTheValue) {
  PlainTextFile& file = OpenBytes(Bytes({QStringLiteral("A001\tMain Road"), QStringLiteral(""),
                                         QStringLiteral("   "), QStringLiteral("G12   7 s  ")}));
  CILinsigImport* import = CILinsigImport::GetInstance();
  import->Prepare(file);
  QString group, record, value;
  ASSERT_EQ(import->ReadRecord(group, record, value), CILinsigImport::kRecord);
  EXPECT_EQ(group, QStringLiteral("A"));
  EXPECT_EQ(record, QStringLiteral("001\tMain"));
  EXPECT_EQ(value, QStringLiteral("Road"));
  // The blank lines are skipped.
  ASSERT_EQ(import->ReadRecord(group, record, value), CILinsigImport::kRecord);
  EXPECT_EQ(group, QStringLiteral("G"));
  EXPECT_EQ(record, QStringLiteral("12"));
  EXPECT_EQ(value, QStringLiteral("7 s"));
  EXPECT_EQ(import->ReadRecord(group, record, value), CILinsigImport::kEndOfData);
}

TEST_F(LinsigImportTest, ALineEndingInEofEndsTheDataWhateverTheLineEnds) {
  const struct {
    const char* why;
    const char* end;
    const char* eof;
  } cases[] = {{"CR LF", "\r\n", "EOF"},
               {"LF", "\n", "EOF"},
               {"text before", "\r\n", "Data EOF"},
               {"LF, text before", "\n", "XEOF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    StartAfresh();
    CILinsigImport& import =
        RunBytes(Bytes(Header() + QStringList{QStringLiteral("A001 Before"), QLatin1String(c.eof),
                                              QStringLiteral("A001 After"), QStringLiteral("X1 unread")},
                       c.end));
    EXPECT_EQ(Description(), QStringLiteral("Before"));
    EXPECT_TRUE(import.Warnings().isEmpty());
  }
  // "EOF" inside a line is data.
  StartAfresh();
  Run(Header() + QStringList{QStringLiteral("A001 EOF Road")});
  EXPECT_EQ(Description(), QStringLiteral("EOF Road"));
}

TEST_F(LinsigImportTest, TheTextIsReadInThePlainCodePage) {
  Run(Header() + QStringList{QString::fromLatin1("A001 Caf\xE9 \x80")});
  EXPECT_EQ(Description(), QString::fromUtf8("Caf\u00E9 \u20AC"));
  StartAfresh();
  if (!PlainTextFile::SetPlainCodePage(936)) GTEST_SKIP() << "no code page 936 converter";
  RunBytes(Bytes(Header()) + QByteArray("A001 \xD6\xD0\xCE\xC4\r\n"));
  EXPECT_EQ(Description(), QString::fromUtf8("\u4E2D\u6587"));
}

// A junction-design importer whose group G handler raises the
// invalid-argument error, as a data object given an index out of range does.
class ThrowingLinsigImport : public CILinsigImport {
 protected:
  bool HandleRecord(const QString& group, const QString& record, const QString& value) override {
    if (group == QLatin1String("G")) throw std::invalid_argument("index out of range");
    return CILinsigImport::HandleRecord(group, record, value);
  }
};

TEST_F(LinsigImportTest, AnIndexErrorInAHandlerIsThatRecordsErrorAndTheImportGoesOn) {
  PlainTextFile& file =
      OpenBytes(Bytes(Header() + QStringList{QStringLiteral("G1 7"), QStringLiteral("D1 After")}),
                QStringLiteral("S.DAT"));
  ThrowingLinsigImport import;
  ASSERT_TRUE(import.Prepare(file));
  EXPECT_EQ(import.Import(QStringLiteral("S.DAT"), file), 0);
  EXPECT_EQ(import.Errors(), RecordError(QStringLiteral("G1"), QStringLiteral("7")));
  EXPECT_EQ(Phase(0).GetTypeDesc(), QStringLiteral("After"));
}

// ---------------------------------------------------------------- run

TEST_F(LinsigImportTest, TheRunReadsTheHeaderAgainAndStoresOnlyTheDescription) {
  CILinsigImport& import = Run(QStringList{QStringLiteral("A001 Main Road / High Street")} + Header());
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(Description(), QStringLiteral("Main Road / High Street"));
  EXPECT_EQ(import.CheckforanyErrors(), CBaseImport::kClean);
  EXPECT_EQ(import.Header(), QStringLiteral("Linsig file SITE.DAT imported at 14:07:09 on 5 March 2026"));
  EXPECT_TRUE(ui_.captions.contains(QStringLiteral("Importing Linsig data file")));
  EXPECT_TRUE(CDImportErrors::GetPointer()->GetText().endsWith(QStringLiteral("Import of data successful")));
}

TEST_F(LinsigImportTest, TheRunLeavesEveryScreenToVisitAtComplexityZero) {
  CDScreenNav* nav = CDScreenNav::GetPointer();
  ASSERT_NE(nav, nullptr);
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
  CDSiteData::GetInstance()->SetComplexity(3);
  CDSiteData::GetInstance()->SetUTCReqd(1);
  CILinsigImport& import = Run(Header());
  EXPECT_EQ(CDSiteData::GetPointer()->GetComplexity(), 0);
  const std::uint32_t mask = import.ScreenFeatureMask();
  EXPECT_NE(mask & 0x20u, 0u);
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const auto& entry = nav->GetEntry(i);
    const bool applies = (nav->GetScreenMask(i) & mask) != 0 && entry.threshold <= 0;
    EXPECT_EQ(entry.available, applies ? 1 : 0) << i;
    EXPECT_EQ(entry.notVisited, 1) << i;
  }
}

TEST_F(LinsigImportTest, ACancelStopsAtOnceAndTheFileIsRewound) {
  QStringList lines = Header();
  for (int i = 0; i < 200; ++i) lines << QStringLiteral("D1 Name%1").arg(i);
  // Cancel is clicked once the bar shows a tenth of the file read.
  ui_.onMove = [this] {
    if (ui_.bars[QStringLiteral("Importing Linsig data file")].back() >= 10) ui_.cancelled = true;
  };
  CILinsigImport& import = Run(lines);
  EXPECT_EQ(result_, 1);
  const QString last = Phase(0).GetTypeDesc();
  ASSERT_TRUE(last.startsWith(QStringLiteral("Name")));
  // Stopped at the first record after the click: a tenth of the file in.
  EXPECT_LT(last.mid(4).toInt(), 40);
  QString group, record, value;
  ASSERT_EQ(import.ReadRecord(group, record, value), CILinsigImport::kRecord);
  EXPECT_EQ(group + record, QStringLiteral("A002"));
}

}  // namespace

namespace {

// ---------------------------------------------------------------- value ranges

// The range a refused value is quoted with: a minimum green's is its phase's
// handset limits, as the phase holds them.
QString QuotedRange(const CILinsigImport::ValueField& field, const ImportRanges::Junction& junction) {
  if (field.group != 'G') return ImportRanges::RangeText(field.check, junction);
  const ValueRange range = CDPhases::GetPointer()->at(0)->MinGreenRange();
  return StringTable::Instance().Format(
      93130, {QString::number(range.low), QString::number(range.high), QStringLiteral("A")});
}

// For each row of the table of stored numbers: values just outside its
// range are reported with the range; a record of its own changes nothing,
// and a phase delay row with such a record is written with the value it
// held in the refused field and the file's values in the others, unless
// that leaves it without its phase or a stage: then nothing of it is
// written. (Group C's letters are each checked on their own:
// ImportRefusalCasesTest.)
TEST_F(LinsigImportTest, EveryStoredNumberOutsideItsRangeIsReportedAndChangesNothingElse) {
  using ImportRanges::ValueKind;
  const ImportRanges::Junction junction{6, 5, 3};
  // A whole phase delay row 1, which every run writes.
  const QStringList rowOne = {QStringLiteral("J011 0"), QStringLiteral("J012 1"), QStringLiteral("J013 A"),
                              QStringLiteral("J014 4")};
  for (const CILinsigImport::ValueField& field : CILinsigImport::ValueFields()) {
    if (field.group == 'C') continue;
    const bool delayRow = field.group == 'J';
    const QString item = QLatin1Char(field.group) + (delayRow ? QStringLiteral("02%1").arg(field.kind)
                                                     : field.group == 'H' ? QStringLiteral("0102")
                                                                          : QStringLiteral("1"));
    SCOPED_TRACE(item.toStdString());
    const ImportRanges::FieldCheck& check = field.check;
    QString held;
    QStringList outside;
    if (check.kind == ValueKind::kPhase) {
      held = QStringLiteral("B");
      outside = {QStringLiteral("G"), QStringLiteral("Z")};
    } else {
      const long long top = check.kind == ValueKind::kStage ? junction.stages - 1 : check.range.high;
      const long long bottom = check.kind == ValueKind::kStage ? 0 : check.range.low;
      held = QString::number(top > bottom ? top - 1 : top);
      for (const long long value : {top + 1, bottom - 1, bottom - 2})
        if (ImportRanges::Check(check, QString::number(value), junction, ImportRanges::Padding::kNone)
                .reading == ImportRanges::Reading::kOutside)
          outside << QString::number(value);
    }
    ASSERT_FALSE(outside.isEmpty());
    // Delay row 2 in its order, the other records valid.
    const auto rowTwo = [&](const QString& value) {
      QStringList records;
      for (int kind = 1; kind <= 4; ++kind)
        records << (kind == field.kind ? item + u' ' + value
                                       : QStringLiteral("J02%1 %2").arg(kind).arg(kind == 3 ? "C" : "2"));
      return records;
    };
    StartAfresh();
    Run(Header() + rowOne);
    // Row 2 of a configuration whose file gave it nothing.
    const CDPhaseDelays* freshDelays = CDPhaseDelays::GetInstance();
    const int fresh[] = {freshDelays->GetFromStage(1), freshDelays->GetToStage(1),
                         freshDelays->GetDelayPhase(1), freshDelays->GetDelay(1)};
    for (const QString& value : outside) {
      SCOPED_TRACE(value.toStdString());
      StartAfresh();
      QStringList lines = Header() + rowOne;
      if (delayRow)
        lines << rowTwo(value);
      else
        lines << item + u' ' + held << item + u' ' + value;
      const CILinsigImport& import = Run(lines);
      // A row whose refused phase leaves it none is not written, and the
      // report says so; one whose refused stage leaves it without that
      // stage names only some of its phase and stages, and is refused whole.
      const QString notWritten =
          field.kind == 3 ? QStringLiteral(
                                "Unable to import for Linsig item [J024]  data [2]: the delayed phase "
                                "of the row was refused and the row held none, so the phase delay "
                                "row was not written\r\n")
          : field.kind == 1
              ? PartialRowError(QStringLiteral("J024"), QStringLiteral("2"), QStringLiteral("2"),
                                QStringLiteral("C"), QStringLiteral("none"), QStringLiteral("2"))
          : field.kind == 2
              ? PartialRowError(QStringLiteral("J024"), QStringLiteral("2"), QStringLiteral("2"),
                                QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("none"))
              : QString();
      // A refused delay leaves its row unwritten, and its line says so.
      const QString refusedLine =
          field.kind == 4 && delayRow
              ? QStringLiteral(
                    "Unable to import for Linsig item [J024]  data [%1]: the value is outside 0 to 255, "
                    "so phase delay row 2 was not imported\r\n")
                    .arg(value)
              : RangeError(item, value, QuotedRange(field, junction));
      EXPECT_EQ(import.Errors().toStdString(), (refusedLine + notWritten).toStdString());
      if (delayRow) {
        // Row 2 (index 1): never written with a field refused, a row
        // without its delay, its delayed phase or a stage.
        const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
        const bool written = false;
        EXPECT_EQ(delays->GetFromStage(1), field.kind == 1 || !written ? fresh[0] : 2);
        EXPECT_EQ(delays->GetToStage(1), field.kind == 2 || !written ? fresh[1] : 2);
        EXPECT_EQ(delays->GetDelayPhase(1), !written ? fresh[2] : 2);
        EXPECT_EQ(delays->GetDelay(1), field.kind == 4 || !written ? fresh[3] : 2);
        // Row 1 as the file gave it.
        EXPECT_EQ(delays->GetDelayPhase(0), 0);
        EXPECT_EQ(delays->GetDelay(0), 4);
      } else {
        StartAfresh();
        Run(Header() + rowOne + QStringList{item + u' ' + held});
        const QByteArray stored = doc_.SavedText();
        StartAfresh();
        Run(lines);
        EXPECT_EQ(doc_.SavedText(), stored) << "the record changed the configuration";
      }
    }
  }
}

// For each number or stage row: a value that begins with no number is
// refused with a line naming the record, its value and what the field
// takes, and never read as 0; the field keeps what it held, the rest of a
// phase delay row and the records after it are stored. A blank or "-" is
// the field's "none" where its range has one (stored as its number
// spelling is), and refused as text where it has none.
TEST_F(LinsigImportTest, EveryStoredNumberRefusesTextAndReadsABlankOrDashAsItsNone) {
  using ImportRanges::ValueKind;
  const ImportRanges::Junction junction{6, 5, 3};
  for (const CILinsigImport::ValueField& field : CILinsigImport::ValueFields()) {
    const ImportRanges::FieldCheck& check = field.check;
    if (check.kind == ValueKind::kPhase) continue;
    const bool delayRow = field.group == 'J';
    const QString item = QLatin1Char(field.group) + (delayRow ? QStringLiteral("01%1").arg(field.kind)
                                                     : field.group == 'H' ? QStringLiteral("0102")
                                                                          : QStringLiteral("1"));
    SCOPED_TRACE(item.toStdString());
    const QString valid =
        QString::number(check.kind == ValueKind::kStage ? junction.stages - 1 : check.range.high);
    // The record's values in its place: a whole phase delay row 1, or the record alone.
    const auto lines = [&](const QStringList& values) {
      QStringList records;
      for (int kind = 1; kind <= 4; ++kind) {
        if (delayRow && kind != field.kind)
          records << QStringLiteral("J01%1 %2").arg(kind).arg(kind == 3 ? "C" : "2");
        if (kind == (delayRow ? field.kind : 1))
          for (const QString& value : values) records << (item + u' ' + value).trimmed();
      }
      return Header() + records;
    };
    const auto imported = [&](const QStringList& values, QString* errors) {
      StartAfresh();
      *errors = Run(lines(values)).Errors();
      return doc_.SavedText();
    };
    QString errors;
    const QByteArray stored = imported({valid}, &errors);
    ASSERT_EQ(errors.toStdString(), "");

    QStringList refused = {QStringLiteral("ABC"), QStringLiteral("?"), QStringLiteral("x5"),
                           QStringLiteral("N/A")};
    const long long none = check.range.none;
    if (none == kNoNone) {
      refused << QStringLiteral("-") << QString();
    } else {
      const QByteArray asNumber = imported({QString::number(none)}, &errors);
      // A stage of none leaves the phase delay row without that stage: the
      // row is refused whole, however the none is spelled.
      const QString noneErrors =
          !delayRow ? QString()
                    : PartialRowError(QStringLiteral("J014"), QStringLiteral("2"), QStringLiteral("1"),
                                      QStringLiteral("C"),
                                      field.kind == 1 ? QStringLiteral("none") : QStringLiteral("2"),
                                      field.kind == 2 ? QStringLiteral("none") : QStringLiteral("2"));
      EXPECT_EQ(errors.toStdString(), noneErrors.toStdString());
      for (const QString& value : {QStringLiteral("-"), QString()}) {
        SCOPED_TRACE(("none spelled [" + value + "]").toStdString());
        EXPECT_EQ(imported({value}, &errors), asNumber) << "not stored as the field's none";
        EXPECT_EQ(errors.toStdString(), noneErrors.toStdString());
      }
    }
    for (const QString& value : refused) {
      SCOPED_TRACE(("[" + value + "]").toStdString());
      EXPECT_EQ(imported({value, valid}, &errors), stored)
          << "the refused record changed the configuration or the next was lost";
      EXPECT_EQ(errors.toStdString(), NoNumberError(item, value, QuotedRange(field, junction)).toStdString());
    }
  }
}

// For each number or stage row, as its screen reads the text: a number
// holding a full stop ("2.5", "12.") is refused with a line quoting the
// value, never stored as 0, and the field keeps what it held (a phase delay
// row takes the rest of its records); full stops alone are no number here,
// since the export pads nothing; a value that goes on after its number
// ("5x") or begins with "+" is read as that number, with a warning quoting
// the value and the number taken.
TEST_F(LinsigImportTest, EveryStoredNumberRefusesAFractionAndWarnsOfANumberThatGoesOnAfterIt) {
  using ImportRanges::ValueKind;
  const ImportRanges::Junction junction{6, 5, 3};
  for (const CILinsigImport::ValueField& field : CILinsigImport::ValueFields()) {
    const ImportRanges::FieldCheck& check = field.check;
    if (check.kind == ValueKind::kPhase) continue;
    const bool delayRow = field.group == 'J';
    const QString item = QLatin1Char(field.group) + (delayRow ? QStringLiteral("01%1").arg(field.kind)
                                                     : field.group == 'H' ? QStringLiteral("0102")
                                                                          : QStringLiteral("1"));
    SCOPED_TRACE(item.toStdString());
    const QString valid =
        QString::number(check.kind == ValueKind::kStage ? junction.stages - 1 : check.range.high - 1);
    const auto lines = [&](const QStringList& values) {
      QStringList records;
      for (int kind = 1; kind <= 4; ++kind) {
        if (delayRow && kind != field.kind)
          records << QStringLiteral("J01%1 %2").arg(kind).arg(kind == 3 ? "C" : "2");
        if (kind == (delayRow ? field.kind : 1))
          for (const QString& value : values) records << (item + u' ' + value).trimmed();
      }
      return Header() + records;
    };
    QString errors, warnings;
    const auto imported = [&](const QStringList& values) {
      StartAfresh();
      const CILinsigImport& import = Run(lines(values));
      errors = import.Errors();
      warnings = import.Warnings();
      return doc_.SavedText();
    };
    const QByteArray stored = imported({valid});
    ASSERT_EQ(errors.toStdString(), "");
    const QString range = QuotedRange(field, junction);
    for (const QString& value : {valid + QStringLiteral(".5"), valid + u'.'}) {
      SCOPED_TRACE(("[" + value + "]").toStdString());
      EXPECT_EQ(imported({valid, value}), stored) << "the refused record changed the configuration";
      EXPECT_EQ(errors.toStdString(), NotWholeError(item, value, range).toStdString());
    }
    EXPECT_EQ(imported({valid, QStringLiteral("...")}), stored);
    EXPECT_EQ(errors.toStdString(), NoNumberError(item, QStringLiteral("..."), range).toStdString());
    for (const QString& value : {valid + u'x', u'+' + valid}) {
      SCOPED_TRACE(("[" + value + "]").toStdString());
      EXPECT_EQ(imported({value}), stored) << "not read as its leading number";
      EXPECT_EQ(errors.toStdString(), "");
      EXPECT_EQ(warnings.toStdString(), ReadAsWarning(item, value, valid).toStdString());
    }
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- record numbers and delay rows

class LinsigRecordNumberTest : public ImportTest {
 protected:
  void TearDown() override {
    CILinsigImport::DeleteInstance();
    ImportTest::TearDown();
  }
  CILinsigImport& Run(const QStringList& records) {
    QByteArray bytes;
    for (const QString& line :
         QStringList{QStringLiteral("A002 3"), QStringLiteral("A003 4"), QStringLiteral("A004 6")} + records +
             QStringList{QStringLiteral("EOF")})
      bytes += line.toLatin1() + "\r\n";
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SITE.DAT"));
    CILinsigImport* import = CILinsigImport::GetInstance();
    EXPECT_TRUE(import->Prepare(file));
    import->Import(QStringLiteral("SITE.DAT"), file);
    return *import;
  }
  static CDPhase& PhaseAt(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
};

// A record number is digits alone, zero-padded as the export writes it: a
// sign, a fraction or trailing text names no phase, and the record is
// reported, never read as the number it begins with.
TEST_F(LinsigRecordNumberTest, ARecordNumberNotWrittenAsDigitsIsReportedAndStoresNothing) {
  const QString line = QStringLiteral(
      "Unable to import for Linsig item [%1]  data [%2]: the record number is not written as a phase number "
      "(digits alone), so the record was not imported\r\n");
  CILinsigImport& import =
      Run({QStringLiteral("G01x 12"), QStringLiteral("G+1 12"), QStringLiteral("G1.5 12"),
           QStringLiteral("G4DNGGPRL892SCAJILSJ-9VB 8#L"), QStringLiteral("G004 9"), QStringLiteral("G7 9")});
  EXPECT_EQ(PhaseAt(0).GetMinGreen(), CDPhase().GetMinGreen());
  EXPECT_EQ(PhaseAt(1).GetMinGreen(), CDPhase().GetMinGreen());
  EXPECT_EQ(PhaseAt(3).GetMinGreen(), 9);
  EXPECT_EQ(import.Errors().toStdString(),
            (line.arg(QStringLiteral("G01x"), QStringLiteral("12")) +
             line.arg(QStringLiteral("G+1"), QStringLiteral("12")) +
             line.arg(QStringLiteral("G1.5"), QStringLiteral("12")) +
             line.arg(QStringLiteral("G4DNGGPRL892SCAJILSJ-9VB"), QStringLiteral("8#L")))
                .toStdString());
}

// Every digit of a delay row's number is read: J1201 to J1204 are row 120.
TEST_F(LinsigRecordNumberTest, AThreeDigitDelayRowIsThatRow) {
  CILinsigImport& import = Run({QStringLiteral("J1201 1"), QStringLiteral("J1202 2"),
                                QStringLiteral("J1203 C"), QStringLiteral("J1204 5")});
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetDelay(119), 5);
  EXPECT_EQ(delays->GetDelayPhase(119), 2);
  EXPECT_EQ(delays->GetDelayPhase(11), CDPhaseDelays::kNone);
  EXPECT_EQ(delays->GetDelay(11), 0);
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
}

// A delay row's fields come from its own records: a row without its
// to-stage or phase record is refused whole with a line, never given the
// row before's values; a row of "-" in every field is the empty row.
TEST_F(LinsigRecordNumberTest, ADelayRowTakesNoFieldFromAnotherRow) {
  const QStringList rowOne = {QStringLiteral("J011 1"), QStringLiteral("J012 2"), QStringLiteral("J013 A"),
                              QStringLiteral("J014 4")};
  CILinsigImport& noToStage =
      Run(rowOne + QStringList{QStringLiteral("J021 3"), QStringLiteral("J023 B"), QStringLiteral("J024 6")});
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetDelay(0), 4);
  EXPECT_EQ(delays->GetToStage(1), CDPhaseDelays::kNone);
  EXPECT_EQ(delays->GetDelay(1), 0);
  EXPECT_EQ(
      noToStage.Errors().toStdString(),
      "Unable to import for Linsig item [J024]  data [6]: phase delay row 2 names phase B, from stage 3 and "
      "to stage none, and a phase delay names all three or none of them, so nothing of the row was "
      "imported\r\n");

  CILinsigImport::DeleteInstance();
  file_.Close();
  doc_.CloseSource();
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  CILinsigImport& noPhase =
      Run(rowOne + QStringList{QStringLiteral("J021 3"), QStringLiteral("J022 1"), QStringLiteral("J024 6")});
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), CDPhaseDelays::kNone);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(1), 0);
  EXPECT_TRUE(
      noPhase.Errors().contains(QStringLiteral("[J024]  data [6]: phase delay row 2 names no delayed phase")))
      << noPhase.Errors().toStdString();

  CILinsigImport::DeleteInstance();
  file_.Close();
  doc_.CloseSource();
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  CILinsigImport& dashes = Run(rowOne + QStringList{QStringLiteral("J021 -"), QStringLiteral("J022 -"),
                                                    QStringLiteral("J023 -"), QStringLiteral("J024 -")});
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetToStage(1), CDPhaseDelays::kNone);
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(1), CDPhaseDelays::kNone);
  EXPECT_TRUE(dashes.Errors().isEmpty()) << dashes.Errors().toStdString();
}

}  // namespace
