/*
 * Drives the reader and the main loop of the Pim import with small made-up files. Lines are opened
 * as a file, Prepare reads it for the junction's header counts, and Import then reads it again and
 * hands each record to the handler of its screen. RecordingPimImport keeps the handled records, so
 * the tests can compare them with the errors, the warnings and the result, which is 0 for a full
 * run and 1 after a cancel. The last fixture runs the real importer instead, from opening the
 * files to the finished report.
 */
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"

// The Pim site file reader and the main loop: records, screens, the screen
// header counts, the progress and cancel steps and the screen mask.
namespace {

using Rec = RecordingPimImport::Record;

// Base of the tests that watch single records. Its importer is an object of its own and not the
// singleton, so each test starts with no records, errors or warnings.
class PimImportTest : public ImportTest {
 protected:
  // Prepares the importer on the lines (after a header of 2 real phases, no
  // dummy phase, 2 stages and 1 stream) and imports every screen.
  int ImportLines(const QStringList& lines) {
    // The check on Prepare is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value; Import therefore runs even if Prepare failed.
    PlainTextFile& file = OpenLines(Header(2, 0, 2, 1) + lines);
    EXPECT_TRUE(import_.Prepare(file));
    return import_.Import(QStringLiteral("SITE.PIM"));
  }
  // The junction header that ImportLines puts in front does not show up here, so index 0 is the
  // first record of the test's own lines.
  const std::vector<Rec>& Handled() const { return import_.records; }
  // Counts by the fixed start of the text, whatever the screen. The warning about a file that ends
  // inside a screen is worded differently and is not counted.
  int IncompleteWarnings() const {
    return static_cast<int>(import_.Warnings().count(QStringLiteral("Not all data from Pim screen")));
  }

  RecordingPimImport import_;
};

TEST_F(PimImportTest, AnEighteenCharacterLineIsARecordWithAOneCharacterValue) {
  // A record has 4 characters of screen, 3 blanks, 10 of keyword and then the value: 4 + 3 + 10 =
  // 17, so 18 is the shortest line that has a value. The keyword keeps its padding when it is
  // handed on.
  const QString line = QStringLiteral("0020   ORDNUM    7");
  ASSERT_EQ(line.size(), 18);
  ImportLines({line});
  EXPECT_EQ(Handled(), (std::vector<Rec>{{20, QStringLiteral("ORDNUM    "), QStringLiteral("7")}}));
  EXPECT_TRUE(import_.Errors().isEmpty());
}

TEST_F(PimImportTest, AShortLineIsReportedOnceThoughBothPassesReadIt) {
  // Exactly 17 characters: screen and keyword are whole, but no value follows. Prepare and Import
  // both meet the line, and the report must still name it once.
  const QString shortLine = QStringLiteral("0020   ORDNUM    ").left(17);
  ImportLines({shortLine, Record(QStringLiteral("0020"), QStringLiteral("ORDNUM"), QStringLiteral("5"))});
  EXPECT_EQ(import_.Errors(), QStringLiteral("Pim file line [0020   ORDNUM    ] too short\r\n"));
}

TEST_F(PimImportTest, LeadingZerosAndBlanksReadAsTheSameScreen) {
  // The count of 1 is met only if "  20" is taken as screen 20. Read as another screen, it would
  // end screen 20 with no record after its header and bring the warning.
  ImportLines({Record(QStringLiteral("0020"), QStringLiteral("DUMMYHDR"), QStringLiteral("1")),
               Record(QStringLiteral("  20"), QStringLiteral("WO"), QStringLiteral("1")),
               Record(QStringLiteral("0030"), QStringLiteral("FREQ"), QStringLiteral("50"))});
  EXPECT_EQ(Handled().at(1), (Rec{20, QStringLiteral("WO        "), QStringLiteral("1")}));
  EXPECT_EQ(IncompleteWarnings(), 0);
}

TEST_F(PimImportTest, SupplementaryLinesBelongToTheScreenBeforeThem) {
  ImportLines({Record(QStringLiteral("0040"), QStringLiteral("DUMMYHDR"), QStringLiteral("2")),
               Record(QStringLiteral("0040"), QStringLiteral("MC"), QStringLiteral("Y")),
               Record(QStringLiteral("SUPP"), QStringLiteral("UTC"), QStringLiteral("Y")),
               Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("0"))});
  EXPECT_EQ(Handled().at(2), (Rec{40, QStringLiteral("UTC       "), QStringLiteral("Y")}));
  EXPECT_EQ(IncompleteWarnings(), 0);
  EXPECT_TRUE(import_.Errors().isEmpty());
}

TEST_F(PimImportTest, AScreenWithoutAHandlerIsSkippedAndNotCounted) {
  ImportLines({Record(QStringLiteral("0210"), QStringLiteral("DUMMYHDR"), QStringLiteral("1")),
               Record(QStringLiteral("0210"), QStringLiteral("REV"), QStringLiteral("A")),
               Record(QStringLiteral("0215"), QStringLiteral("ANY"), QStringLiteral("1")),
               Record(QStringLiteral("0215"), QStringLiteral("ANY"), QStringLiteral("2")),
               Record(QStringLiteral("0220"), QStringLiteral("FTOMAX"), QStringLiteral("1"))});
  for (const Rec& r : Handled()) EXPECT_NE(r.screen, 215);
  // The three are DUMMYHDR and REV of screen 210 and FTOMAX of screen 220; both records of screen
  // 215 are passed over without a warning.
  EXPECT_EQ(Handled().size(), 3u);
  EXPECT_EQ(IncompleteWarnings(), 0);
}

TEST_F(PimImportTest, ANonNumericScreenIsReportedAndGoesToTheScreenBefore) {
  ImportLines({Record(QStringLiteral("0030"), QStringLiteral("FREQ"), QStringLiteral("50")),
               Record(QStringLiteral("AB10"), QStringLiteral("VOLTAGE"), QStringLiteral("230 "))});
  EXPECT_EQ(import_.Errors(),
            QStringLiteral(
                "Unable to import for Pim screen [AB10]  item [VOLTAGE   ]  data [230 ]: the screen field "
                "is not a screen number, so the record was read as one of screen 30\r\n"));
  EXPECT_EQ(Handled().back(), (Rec{30, QStringLiteral("VOLTAGE   "), QStringLiteral("230 ")}));
}

TEST_F(PimImportTest, AFirstRecordWithoutAScreenNumberCountsAsScreenTen) {
  // The header is written out here instead of taken from Header, because the record without a
  // number has to be the first in the file. Prepare must still find the four counts behind it.
  PlainTextFile& file =
      OpenLines({Record(QStringLiteral("XXXX"), QStringLiteral("SITE"), QStringLiteral("North")),
                 Record(QStringLiteral("0010"), QStringLiteral("REALPHAS"), QStringLiteral("1")),
                 Record(QStringLiteral("0010"), QStringLiteral("DUMPHAS"), QStringLiteral("0")),
                 Record(QStringLiteral("0010"), QStringLiteral("STAGES"), QStringLiteral("1")),
                 Record(QStringLiteral("0010"), QStringLiteral("NUMSTRM"), QStringLiteral("1"))});
  ASSERT_TRUE(import_.Prepare(file));
  import_.Import(QStringLiteral("SITE.PIM"));
  ASSERT_FALSE(import_.records.empty());
  EXPECT_EQ(import_.records.front(), (Rec{10, QStringLiteral("SITE      "), QStringLiteral("North")}));
}

TEST_F(PimImportTest, TheScreenHeaderCountIsCheckedWhenTheNextScreenBegins) {
  // Builds screen 40 with a header that announces 3 records and the given number after it. The
  // header does not count itself: 3 further records are complete, 2 are too few.
  const auto screen40 = [](int further) {
    QStringList lines = {Record(QStringLiteral("0040"), QStringLiteral("DUMMYHDR"), QStringLiteral("3"))};
    for (int i = 0; i < further; ++i)
      lines << Record(QStringLiteral("0040"), QStringLiteral("MC"), QStringLiteral("Y"));
    return lines;
  };
  // The check runs when the screen changes, so a record of another screen must follow.
  const QString next = Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("0"));
  {
    // Each case has its own importer, so the second cannot see warnings of the first.
    RecordingPimImport import;
    PlainTextFile& file = OpenLines(Header(1, 0, 1, 1) + screen40(3) + QStringList{next});
    ASSERT_TRUE(import.Prepare(file));
    import.Import(QStringLiteral("SITE.PIM"));
    EXPECT_TRUE(import.Warnings().isEmpty());
  }
  {
    RecordingPimImport import;
    PlainTextFile& file = OpenLines(Header(1, 0, 1, 1) + screen40(2) + QStringList{next});
    ASSERT_TRUE(import.Prepare(file));
    import.Import(QStringLiteral("SITE.PIM"));
    EXPECT_EQ(import.Warnings(),
              QStringLiteral("Not all data from Pim screen 40 found, so check information imported\r\n"));
  }
}

TEST_F(PimImportTest, ALaterScreenUsesTheLastCountReadAndALastScreenCutShortIsReported) {
  // The count stays in force until another header replaces it. Screen 50 has more records than it
  // allows, which warns just as too few do. Screen 60 announces 9, which makes 10 with its header,
  // and the file ends after 2 of them.
  ImportLines({Record(QStringLiteral("0040"), QStringLiteral("DUMMYHDR"), QStringLiteral("1")),
               Record(QStringLiteral("0040"), QStringLiteral("MC"), QStringLiteral("Y")),
               // No header of its own: three records against the count of screen 40.
               Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("1")),
               Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("2")),
               Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("3")),
               Record(QStringLiteral("0060"), QStringLiteral("DUMMYHDR"), QStringLiteral("9")),
               Record(QStringLiteral("0060"), QStringLiteral("NAMES0"), QStringLiteral("North"))});
  EXPECT_EQ(
      import_.Warnings(),
      QStringLiteral("Not all data from Pim screen 50 found, so check information imported\r\n"
                     "The Pim file ends inside screen 60 after 2 of its 10 records: the file is incomplete, "
                     "so check the screens after it\r\n"));
}

TEST_F(PimImportTest, TheEndOfAppendMarkerIsNoRecord) {
  // The marker has 17 characters, one fewer than the shortest record, yet it must not be reported
  // as too short. It must not end the import either, since screen 50 follows it.
  ImportLines({Record(QStringLiteral("0040"), QStringLiteral("DUMMYHDR"), QStringLiteral("1")),
               Record(QStringLiteral("0040"), QStringLiteral("MC"), QStringLiteral("Y")),
               QStringLiteral("***ENDOFAPPEND***"),
               Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("0"))});
  EXPECT_EQ(Handled(), (std::vector<Rec>{{40, QStringLiteral("DUMMYHDR  "), QStringLiteral("1")},
                                         {40, QStringLiteral("MC        "), QStringLiteral("Y")},
                                         {50, QStringLiteral("SS        "), QStringLiteral("0")}}));
  EXPECT_TRUE(import_.Errors().isEmpty());
  EXPECT_TRUE(import_.Warnings().isEmpty());
}

// The marker line as a file kept by hand may give it: padded with blanks or
// a tab, which make it as long as a record.
TEST_F(PimImportTest, TheEndOfAppendMarkerPaddedWithWhiteSpaceIsNoRecordEither) {
  // The marker with one tab has exactly 18 characters, the shortest length of a record, so the
  // length alone cannot tell the two apart. Blanks in front would also shift it against the screen
  // and keyword columns.
  for (const QString& marker :
       {QStringLiteral("***ENDOFAPPEND***   "), QStringLiteral("  ***ENDOFAPPEND***"),
        QStringLiteral("***ENDOFAPPEND***\t"), QStringLiteral(" ***ENDOFAPPEND*** ")}) {
    // Adds the marker in use to any failure message, since all rounds of the loop share the same
    // checks.
    SCOPED_TRACE(marker.toStdString());
    RecordingPimImport import;
    PlainTextFile& file = OpenLines(
        Header(2, 0, 2, 1) +
        QStringList{Record(QStringLiteral("0040"), QStringLiteral("DUMMYHDR"), QStringLiteral("1")),
                    Record(QStringLiteral("0040"), QStringLiteral("MC"), QStringLiteral("Y")), marker,
                    Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("0"))});
    ASSERT_TRUE(import.Prepare(file));
    import.Import(QStringLiteral("SITE.PIM"));
    EXPECT_EQ(import.records, (std::vector<Rec>{{40, QStringLiteral("DUMMYHDR  "), QStringLiteral("1")},
                                                {40, QStringLiteral("MC        "), QStringLiteral("Y")},
                                                {50, QStringLiteral("SS        "), QStringLiteral("0")}}));
    EXPECT_EQ(import.Errors().toStdString(), "");
    EXPECT_EQ(import.Warnings().toStdString(), "");
    file_.Close();
  }
}

TEST_F(PimImportTest, AnIndexErrorInAHandlerBecomesThatRecordsErrorAndTheImportGoesOn) {
  // Makes the handler of screen 60 throw. The record is then reported without a reason, and the
  // next screen must still be handled.
  import_.throwingScreen = 60;
  ImportLines({Record(QStringLiteral("0060"), QStringLiteral("NAMESF"), QStringLiteral("North")),
               Record(QStringLiteral("0070"), QStringLiteral("TYPES0"), QStringLiteral("T"))});
  EXPECT_EQ(import_.Errors(),
            QStringLiteral("Unable to import for Pim screen [0060]  item [NAMESF    ]  data [North]\r\n"));
  EXPECT_EQ(Handled().back().screen, 70);
}

TEST_F(PimImportTest, TheRestOfAnOverlongLineIsNeverARecord) {
  // A value longer than a read delivers: its rest would look like a record of screen 20.
  const QString longLine =
      Record(QStringLiteral("0030"), QStringLiteral("FREQ"),
             QString(PlainTextFile::kMaxLineLength, u'x') + QStringLiteral("0020   WO        1"));
  // The text after the filler is 18 characters long and would pass as a record. Only screens 30
  // and 40 may arrive, and the part passed over is not reported as an error.
  ImportLines({longLine, Record(QStringLiteral("0040"), QStringLiteral("MC"), QStringLiteral("Y"))});
  ASSERT_EQ(Handled().size(), 2u);
  EXPECT_EQ(Handled().at(0).screen, 30);
  EXPECT_EQ(Handled().at(1).screen, 40);
  EXPECT_TRUE(import_.Errors().isEmpty());
}

TEST_F(PimImportTest, TheBarShowsTheShareOfTheFileReadAndNeverGoesBack) {
  // Screens in the hundreds, over and over, as a long site file has them.
  QStringList lines;
  // The numbers fall from 1000 back to 20 at the start of each further round, so a bar that
  // followed the screen number would jump back. The 4 rounds of 14 screens give 56 records, enough
  // for the 50 moves asked for below.
  for (int round = 0; round < 4; ++round)
    for (int screen : {20, 100, 145, 150, 200, 300, 400, 500, 600, 700, 800, 900, 990, 1000})
      lines << Record(QString::number(screen).rightJustified(4, u'0'), QStringLiteral("X"),
                      QStringLiteral("1"));
  EXPECT_EQ(ImportLines(lines), 0);
  EXPECT_TRUE(ui_.captions.contains(QStringLiteral("Importing Pim data file")));
  const std::vector<int>& bar = ui_.bars[QStringLiteral("Importing Pim data file")];
  ASSERT_FALSE(bar.empty());
  // Strictly rising: a move to the value already shown would fail as well as a move back.
  for (std::size_t i = 1; i < bar.size(); ++i) EXPECT_LT(bar[i - 1], bar[i]) << "move " << i;
  EXPECT_EQ(bar.back(), 100);
  EXPECT_GE(bar.size(), 50u) << "the bar follows the file record by record";
}

TEST_F(PimImportTest, ACancelStopsAtTheNextScreenChangeAndTheMaskStepStillRuns) {
  CDScreenNav* nav = CDScreenNav::GetPointer();
  ASSERT_NE(nav, nullptr);
  // Marks each screen as visited, so that the check at the end can only pass if the import has
  // reset them all.
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
  // Cancel is clicked while screen 200 is read.
  ui_.onMove = [this] {
    // The emptiness test comes first because back() on an empty vector is undefined, and the bar
    // may move before a record is handled.
    if (!Handled().empty() && Handled().back().screen == 200) ui_.cancelled = true;
  };
  const int result =
      ImportLines({Record(QStringLiteral("0100"), QStringLiteral("OPPOPH0"), QStringLiteral("1")),
                   Record(QStringLiteral("0200"), QStringLiteral("WINDOW0"), QStringLiteral("1")),
                   Record(QStringLiteral("0200"), QStringLiteral("WINDOW1"), QStringLiteral("2")),
                   Record(QStringLiteral("0210"), QStringLiteral("REV0"), QStringLiteral("A"))});
  EXPECT_EQ(result, 1);
  // WINDOW1 is the second record of screen 200: the screen is read to its end after the click, and
  // the REV0 record of screen 210 is not handled.
  EXPECT_EQ(Handled().back(), (Rec{200, QStringLiteral("WINDOW1   "), QStringLiteral("2")}));
  // Rewound: the next record read is the file's first.
  QString screen, keyword, value;
  EXPECT_EQ(import_.ReadRecord(screen, keyword, value), CPimImport::kRecord);
  EXPECT_EQ(keyword, QStringLiteral("REALPHAS  "));
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) EXPECT_EQ(nav->GetEntry(i).notVisited, 1) << i;
}

TEST_F(PimImportTest, ALongImportLetsEventsRunEveryFiftyMillisecondsOfWorkAndStopsSoonAfterACancel) {
  // Reading a record costs a millisecond of work; Cancel is clicked once a
  // second of work has passed and is seen when events next run.
  qint64 workMs = 0;
  // The clock stands still between calls and goes one millisecond further with each, so the test
  // does not depend on the speed of the machine.
  CBaseImport::SetWorkClock([&workMs] { return workMs++; });
  constexpr qint64 kClickMs = 1000;
  constexpr qint64 kIntervalMs = 50;
  std::vector<qint64> eventTimes;
  // Notes when events ran and clicks Cancel at the first run from 1000 on. The click goes through
  // the event step, as a user's would.
  ui_.onEvents = [&] {
    eventTimes.push_back(workMs);
    if (workMs >= kClickMs) ui_.cancelled = true;
  };
  QStringList lines;
  // All records belong to screen 20, so no screen change can bring the cancel to light and only
  // the timed step can. The 5000 records would last far beyond the click.
  for (int i = 0; i < 5000; ++i)
    lines << Record(QStringLiteral("0020"), QStringLiteral("ORDNUM"), QString::number(i % 10));
  EXPECT_EQ(ImportLines(lines), 1);

  ASSERT_FALSE(eventTimes.empty());
  qint64 last = 0;
  for (qint64 at : eventTimes) {
    // Each gap is measured from the event run before, the first one from 0. One extra millisecond
    // is allowed because the clock has already moved on when the time is noted.
    EXPECT_LE(at - last, kIntervalMs + 1) << "events ran at " << at;
    last = at;
  }
  EXPECT_GE(eventTimes.back(), kClickMs);
  const auto handled = static_cast<qint64>(Handled().size());
  // At one millisecond a record, a click at 1000 must leave between 950 and 1050 records handled.
  EXPECT_GE(handled, kClickMs - kIntervalMs);
  EXPECT_LE(handled, kClickMs + kIntervalMs) << "records read after the click";
}

TEST_F(PimImportTest, TheScreensOfTheImportedFacilitiesApplyEachToBeVisited) {
  PlainTextFile& file = OpenLines(Header(2, 0, 2, 1));
  ASSERT_TRUE(import_.Prepare(file));
  CDSiteData* site = CDSiteData::GetPointer();
  // All flags are set by hand after Prepare, so the mask rests on the two that are on, UTC and HC,
  // and not on what was there before. The file holds only the header, so the import changes none
  // of them.
  site->SetLinkedFTReqd(0);
  site->SetCLFReqd(0);
  site->SetNBTCLFReqd(0);
  site->SetMTCReqd(0);
  site->SetRLMReqd(0);
  site->SetIntegLMUReqd(0);
  site->SetExtendAllRedReqd(0);
  site->SetBPReqd(0);
  site->SetEVReqd(0);
  site->SetSdeSaReqd(0);
  site->SetMCReqd(0);
  site->SetMSOReqd(0);
  site->SetUTCReqd(1);
  site->SetHCReqd(1);
  EXPECT_EQ(import_.ScreenFeatureMask(), 0x2023u);

  CDScreenNav* nav = CDScreenNav::GetPointer();
  // Visited everywhere beforehand, so that the import must be what sets notVisited below.
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
  import_.Import(QStringLiteral("SITE.PIM"));
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const auto& entry = nav->GetEntry(i);
    // One bit in common with the mask is enough: a screen mask of 0x0021 gives 0x0021 and applies,
    // while 0x0100 gives 0 and does not. A threshold above 0 also rules the screen out.
    const bool applies = (nav->GetScreenMask(i) & 0x2023u) != 0 && entry.threshold <= 0;
    EXPECT_EQ(entry.available, applies ? 1 : 0) << i;
    EXPECT_EQ(entry.notVisited, 1) << i;
  }
}

TEST_F(PimImportTest, WithoutANavigatorTheImportRunsAndMakesNone) {
  // The import must cope with a null navigator. GetPointer only looks and creates nothing, so null
  // afterwards shows that the import made none either.
  CDScreenNav::DeleteInstance();
  EXPECT_EQ(ImportLines({Record(QStringLiteral("0040"), QStringLiteral("UTC"), QStringLiteral("Y"))}), 0);
  EXPECT_EQ(CDScreenNav::GetPointer(), nullptr);
}

TEST_F(PimImportTest, TheHeaderNamesTheFileTheTimeAndTheDate) {
  ImportLines({});
  // The clock parts have two digits each, while the day has no zero in front. The text can only
  // match with a fixed time.
  EXPECT_EQ(import_.Header(), QStringLiteral("Pim file SITE.PIM imported at 14:07:09 on 5 March 2026"));
}

// The document's import in its order, as far as the Pim importer goes.
class WholePimImport : public ImportTest {
 protected:
  // Runs one whole import and returns its report. It first closes the document's source and has
  // the mandatory objects created, where false means success, so that a second run starts like the
  // first.
  QString RunImport(const QString& sitePath) {
    doc_.CloseSource();
    EXPECT_FALSE(doc_.CreateMandatoryObjects());
    CPimImport* import = CPimImport::GetInstance();
    PlainTextFile site;
    EXPECT_TRUE(site.Open(sitePath, PlainTextFile::modeRead));
    // Swaps the extension, so SITE.PIM leads to SITE.cc in the same directory.
    const QString conditioningPath = sitePath.left(sitePath.lastIndexOf(u'.')) + QStringLiteral(".cc");
    PlainTextFile conditioning;
    // A missing conditioning file is no failure here: the result chooses between importing it and
    // adding the error that names its path.
    const bool haveConditioning = conditioning.Open(conditioningPath, PlainTextFile::modeRead);
    EXPECT_TRUE(import->Prepare(site));
    EXPECT_EQ(import->Import(sitePath), 0);
    if (haveConditioning)
      import->ImportConditioning(conditioning);
    else
      import->AddError(kImportNoConditioningFile, conditioningPath);
    import->CheckforanyErrors();
    // The importer goes only after its errors have been checked; the report is read from
    // CDImportErrors, which does not depend on it.
    CPimImport::DeleteInstance();
    return CDImportErrors::GetPointer()->GetText();
  }
};

TEST_F(WholePimImport, OneFileImportedTwiceGivesTheSameReport) {
  // The file brings several messages at once: a line that is too short, a screen field that is no
  // number and a screen 40 with fewer records than announced. No SITE.cc is written, so the
  // missing conditioning file is reported too.
  WriteFile(
      PathOf(QStringLiteral("SITE.PIM")),
      (Header(2, 0, 2, 1).join(QStringLiteral("\r\n")) + QStringLiteral("\r\nshort\r\n") +
       Record(QStringLiteral("0040"), QStringLiteral("DUMMYHDR"), QStringLiteral("4")) +
       QStringLiteral("\r\n") + Record(QStringLiteral("AB10"), QStringLiteral("MC"), QStringLiteral("Y")) +
       QStringLiteral("\r\n") + Record(QStringLiteral("0050"), QStringLiteral("SS"), QStringLiteral("0")) +
       QStringLiteral("\r\n"))
          .toLatin1());
  const QString first = RunImport(PathOf(QStringLiteral("SITE.PIM")));
  const QString second = RunImport(PathOf(QStringLiteral("SITE.PIM")));
  // Equal reports show that the first run leaves nothing behind that the second would add to or
  // suppress.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.count(QStringLiteral("too short")), 1);
  EXPECT_TRUE(first.contains(QStringLiteral("Unable to import Special conditioning as file ")));
}

}  // namespace
