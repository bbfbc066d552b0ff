#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QSet>
#include <algorithm>

#include "ImportTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "import/DocumentImporters.h"
#include "import/LinsigImport.h"
#include "support/TestFiles.h"

// A valid rich site file and a valid junction-design export, imported as
// Data > Import does. V2001.ANS holds records of every screen handler, and
// each range row's field at both ends of its range and in every spelling of
// its "none" (the DFM times of a site without group monitoring are there but
// not read: the site has group monitoring), each record once: the ends of a
// field its one record cannot give are in V2003.ANS (the low ends) and
// V2004.ANS (the high ends); V2001.DAT every group at both ends. A range that depends on other fields is met
// at the ends those give: a minimum green at its phase's handset limits (3 to 255 unless the file sets them),
// a termination with the associated phase it needs. Neither may give an error line: a valid file is never
// refused. V2002.ANS (stages past 7, the facilities V2001 does not ask for) saves and reopens unchanged too.
namespace {

const QString kFixtures = QStringLiteral(JV_FIXTURES "/import/");

class ValidFilesImportTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    RegisterDocumentImporters();
    for (const char* name : {"V2001.ANS", "V2001.cc", "V2001.DAT", "V2002.ANS", "V2002.cc", "V2003.ANS",
                             "V2003.cc", "V2004.ANS", "V2004.cc"})
      WriteFile(PathOf(QLatin1String(name)), ReadFile(kFixtures + QLatin1String(name)));
  }
  void TearDown() override {
    CJyxDoc::SetImporterMaker({});
    ImportTest::TearDown();
  }

  // The report's lines after its header.
  static QString ReportBody() {
    const CDImportErrors* report = CDImportErrors::GetPointer();
    if (!report) return QString();
    const QString text = report->GetText();
    return text.mid(text.indexOf(QStringLiteral("\r\n\r\n")) + 4);
  }
};

TEST_F(ValidFilesImportTest, TheSiteFileHoldsRecordsOfEveryScreenHandlerAndEveryRangeRow) {
  QSet<int> screens;
  QStringList keywords;
  for (const QByteArray& line : ReadFile(kFixtures + QStringLiteral("V2001.ANS")).split('\n')) {
    bool number = false;
    const int screen = line.left(4).trimmed().toInt(&number);
    if (!number || line.mid(7, 10).trimmed() == "DUMMYHDR") continue;
    screens.insert(screen);
    keywords << QStringLiteral("%1 %2").arg(screen).arg(QString::fromLatin1(line.mid(7, 10)));
  }
  for (const CPimImport::ScreenEntry& entry : CPimImport::ScreenTable()) {
    if (!entry.handler) continue;
    const bool present = std::any_of(entry.screens.begin(), entry.screens.end(),
                                     [&](int screen) { return screens.contains(screen); });
    EXPECT_TRUE(present) << CPimImport::HandlerName(entry).toStdString();
  }
  for (const CPimImport::ValueField& row : CPimImport::ValueFields()) {
    const bool present = std::any_of(keywords.begin(), keywords.end(), [&](const QString& record) {
      const int screen = record.section(u' ', 0, 0).toInt();
      return screen >= row.firstScreen && screen <= row.lastScreen &&
             CPimImport::FindValueField(screen, record.mid(record.indexOf(u' ') + 1)) == &row;
    });
    EXPECT_TRUE(present) << row.firstScreen << " " << row.keyword;
  }
}

TEST_F(ValidFilesImportTest, AValidRichSiteFileImportsWithoutAnErrorLine) {
  // Only the warning that the Pim CLF data is not imported: the site asks for CLF.
  EXPECT_EQ(doc_.LoadImportObjects(PathOf(QStringLiteral("V2001.ANS"))), CJyxDoc::kImportWithWarnings);
  EXPECT_EQ(ReportBody().toStdString(),
            "Warnings generated during import\r\n\r\nPim CLF data has not been imported\r\n");
  // Both ends of the ranges went in.
  EXPECT_EQ(CDPhases::NumPhases(), 7);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 2), 199);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(1, 2), 255);
  QString time, description;
  std::uint8_t day = 0, function = 0, plan = 0;
  CDMtc::GetInstance()->GetTimeTableEntry(5, &day, time, description, &function, &plan);
  EXPECT_EQ(day, 200);
  EXPECT_EQ(plan, 31);
  EXPECT_EQ(CDUTCGeneral::GetInstance()->GetSyncConfirmTime(), QStringLiteral("23:59:59"));
  EXPECT_EQ(CDUTCGeneral::GetInstance()->m_replyWords, 14);
}

// The other ends of the fields the rich file gives once, each in a valid
// file of its own: no line either.
TEST_F(ValidFilesImportTest, TheOtherEndsOfTheRichFilesFieldsImportWithoutALine) {
  for (const char* name : {"V2003.ANS", "V2004.ANS"}) {
    SCOPED_TRACE(name);
    doc_.CloseSource();
    EXPECT_EQ(doc_.LoadImportObjects(PathOf(QLatin1String(name))), 0);
    EXPECT_EQ(ReportBody().toStdString(), "Import of data successful");
  }
}

TEST_F(ValidFilesImportTest, AValidJunctionDesignFileImportsWithoutAMessage) {
  EXPECT_EQ(doc_.LoadImportObjects(PathOf(QStringLiteral("V2001.DAT"))), 0);
  EXPECT_EQ(ReportBody().toStdString(), "Import of data successful");
  // Row 2 names phase F but neither stages nor a delay: it holds nothing
  // back, so it is stored as no row, which builds.
  const CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  EXPECT_EQ(delays->GetFromStage(1), 255);
  EXPECT_EQ(delays->GetToStage(1), 255);
  EXPECT_EQ(delays->GetDelayPhase(1), 255);
  EXPECT_EQ(delays->GetDelay(1), 0);
  EXPECT_EQ(delays->GetDelayPhase(2), 2);
  EXPECT_EQ(delays->GetDelay(2), 3);
  // Every row is one the build takes: its phase and stages, or none of them.
  for (std::uint8_t r = 0; r < CDPhaseDelays::kRows; ++r)
    EXPECT_TRUE(
        CDPhaseDelays::RowComplete(delays->GetDelayPhase(r), delays->GetFromStage(r), delays->GetToStage(r)))
        << int(r);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(0, 2), 199);
}

// Each valid file, imported and saved, reopens with a valid checksum and
// holds what was saved.
TEST_F(ValidFilesImportTest, EachValidFileImportedSavesAndReopensUnchanged) {
  const auto FileBytes = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (const char* name : {"V2001.ANS", "V2001.DAT", "V2002.ANS", "V2003.ANS", "V2004.ANS"}) {
    SCOPED_TRACE(name);
    const int imported = doc_.LoadImportObjects(PathOf(QLatin1String(name)));
    EXPECT_TRUE(imported == 0 || imported == CJyxDoc::kImportWithWarnings) << imported;
    const QString saved = PathOf(QStringLiteral("SAVED.QSD"));
    ASSERT_EQ(doc_.SaveAs(saved), 0);
    const QByteArray held = doc_.SavedText();
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(saved), 0) << doc_.LastFailureCause().toStdString();
    EXPECT_EQ(doc_.SavedText().toStdString(), held.toStdString());
    // Saved again and reopened, it gives no warning and saves the same bytes.
    const QString again = PathOf(QStringLiteral("AGAIN.QSD"));
    ASSERT_EQ(doc_.SaveAs(again), 0);
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(again), 0);
    const QString third = PathOf(QStringLiteral("THIRD.QSD"));
    ASSERT_EQ(doc_.SaveAs(third), 0);
    EXPECT_EQ(FileBytes(third).toStdString(), FileBytes(again).toStdString());
    doc_.CloseSource();
  }
}

// The valid spellings of the records whose checks came last, each in the
// valid rich file: a record is replaced (or given twice, or moved to the end
// of the file), and the import must give no further line and store what the
// file with the plain spelling stores. Values of a site file's fixed-width
// line may carry its trailing blanks; a whole field of dots or "@" is "not
// set", and the field keeps what a new configuration holds; a lower-case
// detector fault letter is the screen's upper-case one. A record given twice
// keeps its last value (the plain file gives that value once), and one line
// names the record given again. The file is
// read with CR LF line ends, with line feeds alone and with no line end
// after its last line, and saved and reopened.
struct ValidSpelling {
  const char* file;     // the fixture
  const char* record;   // the start of the line replaced (its first line so starting)
  const char* written;  // the value as the row writes it
  const char* plain;    // the value as the plain file writes it
  const char* how;      // "" replaced, "twice" given again after itself, "last" moved to the
                        // end, "blanks" its screen number with blanks for its leading zeros
};

class ValidSpellingsImportTest : public ValidFilesImportTest,
                                 public ::testing::WithParamInterface<ValidSpelling> {
 protected:
  // The fixture's lines (line ends aside) with the row's change.
  static QList<QByteArray> Changed(const QList<QByteArray>& lines, const QByteArray& record,
                                   const char* value, const char* how) {
    QList<QByteArray> out;
    QByteArray moved;
    bool done = false;
    for (const QByteArray& line : lines) {
      if (done || !line.startsWith(record)) {
        out << line;
        continue;
      }
      done = true;
      QByteArray changed = record + value;
      // The screen number with blanks for its leading zeros: " 710" is 0710.
      if (QByteArray(how) == "blanks")
        for (qsizetype i = 0; i < 3 && changed[i] == '0'; ++i) changed[i] = ' ';
      if (QByteArray(how) == "last") {
        moved = changed;
        continue;
      }
      if (QByteArray(how) == "twice") out << line;
      out << changed;
    }
    // The last record, before the end mark of an export.
    if (!moved.isEmpty())
      out.insert(!out.isEmpty() && out.last() == "EOF" ? out.size() - 1 : out.size(), moved);
    return out;
  }
  // The report without the count line of a screen given one record more or
  // fewer than its header says (a record given twice or moved to the end).
  static QString WithoutCountLines(const QString& body) {
    QStringList kept;
    for (const QString& line : body.split(QStringLiteral("\r\n")))
      if (!line.startsWith(QLatin1String("Not all data from Pim screen"))) kept << line;
    return kept.join(QStringLiteral("\r\n"));
  }
  // The report's message lines (headings and blank lines aside), without
  // the count lines.
  static QStringList MessageLines(const QString& body) {
    QStringList lines;
    for (const QString& line : WithoutCountLines(body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      if (line != QLatin1String("Errors detected during import ") &&
          line != QLatin1String("Warnings generated during import") &&
          line != QLatin1String("Import of data successful"))
        lines << line;
    return lines;
  }

  // The saved configuration without the import report and the checksum
  // that covers it (the report names the time of the import); the sections
  // that differ, line by line, are what a failure shows.
  static QStringList Sections(const QByteArray& saved) {
    QStringList kept;
    bool skip = false;
    for (const QString& line : QString::fromUtf8(saved).split(QStringLiteral("\r\n"))) {
      if (line.startsWith(u'[') || line.startsWith(QStringLiteral("\xFEFF[")))
        skip = line.contains(QLatin1String("[DImportErrors]")) || line.contains(QLatin1String("[ConfigCrc]"));
      if (!skip) kept << line;
    }
    return kept;
  }
  static std::string Differences(const QStringList& a, const QStringList& b) {
    std::string out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
      const QString x = i < a.size() ? a[i] : QString(), y = i < b.size() ? b[i] : QString();
      if (x != y) out += x.toStdString() + "  |  " + y.toStdString() + "\n";
    }
    return out;
  }
  struct Imported {
    int result = -1;
    QString body;
    QByteArray saved;
    QByteArray reopened;
  };
  // end: the line end; lastEnded: whether the last line has one too.
  Imported ImportLines(const QList<QByteArray>& lines, const QByteArray& end, const QString& name,
                       bool lastEnded = true) {
    WriteFile(PathOf(name), lines.join(end) + (lastEnded ? end : QByteArray()));
    doc_.CloseSource();
    Imported imported;
    imported.result = doc_.LoadImportObjects(PathOf(name));
    imported.body = ReportBody();
    imported.saved = doc_.SavedText();
    const QString saved = PathOf(QStringLiteral("SAVED.QSD"));
    if (doc_.SaveAs(saved) == 0) {
      doc_.CloseSource();
      if (doc_.Load(saved) == 0) imported.reopened = doc_.SavedText();
    }
    doc_.CloseSource();
    return imported;
  }
};

TEST_P(ValidSpellingsImportTest, StoresWhatThePlainSpellingStoresWithNoFurtherLine) {
  const ValidSpelling& row = GetParam();
  const QString file = QLatin1String(row.file);
  const QString name = QStringLiteral("SPELT.") + file.section(u'.', -1);
  QList<QByteArray> lines;
  for (const QByteArray& line : ReadFile(kFixtures + file).split('\n'))
    if (!line.isEmpty()) lines << QByteArray(line).replace("\r", "");
  const QByteArray record(row.record);
  ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QByteArray& l) {
    return l.startsWith(record);
  })) << row.record;
  const Imported plain = ImportLines(Changed(lines, record, row.plain, ""), "\r\n", name);
  // With the line ends of the file as given, with line feeds alone, and
  // with no line end after the last line.
  for (const int ends : {0, 1, 2}) {
    const QByteArray end = ends == 1 ? QByteArray("\n") : QByteArray("\r\n");
    SCOPED_TRACE(ends == 0 ? "CR LF" : ends == 1 ? "LF" : "no end to the last line");
    const Imported spelt = ImportLines(Changed(lines, record, row.written, row.how), end, name, ends != 2);
    if (*row.how == '\0') {
      EXPECT_EQ(spelt.result, plain.result);
    }
    if (QByteArray(row.how) == "twice") {
      // The record given again is named, once, and its later value held.
      QStringList lines = MessageLines(spelt.body);
      const QStringList again = lines.filter(QStringLiteral("the record is given again later"));
      ASSERT_EQ(again.size(), 1) << spelt.body.toStdString();
      EXPECT_TRUE(again[0].contains(record.startsWith('0') ? QString::fromLatin1(record.mid(7, 10)).trimmed()
                                                           : QString::fromLatin1(record).trimmed()))
          << again[0].toStdString();
      lines.removeAll(again[0]);
      EXPECT_EQ(lines.join(u'\n').toStdString(), MessageLines(plain.body).join(u'\n').toStdString());
    } else {
      EXPECT_EQ(WithoutCountLines(spelt.body).toStdString(), WithoutCountLines(plain.body).toStdString());
    }
    EXPECT_EQ(Differences(Sections(spelt.saved), Sections(plain.saved)), "");
    // Saved and reopened, it holds what was saved.
    EXPECT_EQ(spelt.reopened.toStdString(), spelt.saved.toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ValidSpellingsImportTest,
                         ::testing::Values(
                             // The UTC type, both numbers, with the line's blanks, padded, twice, last.
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "106", "106", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "106       ", "106", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "316       ", "316", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "0316", "316", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", ".....", "106", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "@", "106", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "106       ", "106", "twice"},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "316", "316", "last"},
                             // The loop spacing, both numbers; the padding is a no, as 10 is.
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "..", "10", ""},
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "10        ", "10", ""},
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "12        ", "12", ""},
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "@", "10", ""},
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "10  ", "10", "twice"},
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "10", "10", "last"},
                             // Detector fault monitoring letters, lower case and with the line's blanks.
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "Y         ", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "a", "A", ""},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "i", "I", ""},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "n", "N", ""},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "N", "N", ""},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", ".", "N", ""},
                             // The demanded phase of a call/cancel unit.
                             ValidSpelling{"V2001.ANS", "0460   PDEM1     ", "A         ", "A", ""},
                             ValidSpelling{"V2001.ANS", "0460   PDEM1     ", "B    ", "B", "twice"},
                             ValidSpelling{"V2001.ANS", "0460   PDEM1     ", "A", "A", "last"},
                             // Part-time and start-up stages, as the line pads them, twice, last.
                             ValidSpelling{"V2001.ANS", "0130   PSWST0    ", "0         ", "0", ""},
                             ValidSpelling{"V2001.ANS", "0130   PSWST1    ", "255       ", "255", ""},
                             ValidSpelling{"V2001.ANS", "0130   SWST0     ", "1         ", "1", ""},
                             ValidSpelling{"V2001.ANS", "0130   SWST1     ", "3   ", "3", "twice"},
                             ValidSpelling{"V2001.ANS", "0130   SWST1     ", "3", "3", "last"},
                             ValidSpelling{"V2001.ANS", "0130   PSWST0    ", "0", "0", "last"},
                             // The screen number with leading blanks instead of zeros.
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT00  ", "106", "106", "blanks"},
                             ValidSpelling{"V2001.ANS", "0940   LPSPAC    ", "10", "10", "blanks"},
                             ValidSpelling{"V2001.ANS", "0390   DFM       ", "a", "A", "blanks"},
                             ValidSpelling{"V2001.ANS", "0460   PDEM1     ", "A  ", "A", "blanks"},
                             ValidSpelling{"V2001.ANS", "0130   PSWST0    ", "0  ", "0", "blanks"},
                             ValidSpelling{"V2001.ANS", "0130   SWST1     ", "3", "3", "blanks"},
                             // Junction-design intergreens, stage moves and delay rows.
                             ValidSpelling{"V2001.DAT", "H0103 ", "199   ", "199", ""},
                             ValidSpelling{"V2001.DAT", "H0103 ", "5", "5", "twice"},
                             ValidSpelling{"V2001.DAT", "H0503 ", "6", "6", "last"},
                             ValidSpelling{"V2001.DAT", "K0102 ", "P   ", "P", ""},
                             ValidSpelling{"V2001.DAT", "K0403 ", "P  ", "P", "twice"},
                             ValidSpelling{"V2001.DAT", "K0403 ", "P", "P", "last"},
                             ValidSpelling{"V2001.DAT", "J034 ", "3   ", "3", ""},
                             ValidSpelling{"V2001.DAT", "J034 ", "7", "7", "twice"},
                             ValidSpelling{"V2001.DAT", "J033 ", "A", "A", "twice"},
                             ValidSpelling{"V2001.DAT", "G6 ", "5", "5", "last"},
                             ValidSpelling{"V2001.DAT", "G1 ", "9", "9", "twice"},
                             // The export's end line padded with white space ends the data as it does.
                             ValidSpelling{"V2001.DAT", "EOF", " ", "", ""},
                             ValidSpelling{"V2001.DAT", "EOF", "\t", "", ""},
                             // A delay, clock times and a conditioning timer as written by hand:
                             // one digit, leading zeros or blanks, the line's trailing blanks.
                             ValidSpelling{"V2001.ANS", "0160   APHDE113  ", "000", "0", ""},
                             ValidSpelling{"V2001.ANS", "0570   HOUR      07", "  ", "", ""},
                             ValidSpelling{"V2001.ANS", "0570   HOUR      07", "", "", "twice"},
                             ValidSpelling{"V2001.ANS", "0570   HOUR      ", "7", "07", ""},
                             ValidSpelling{"V2001.ANS", "0570   HOUR      ", " 0", "00", ""},
                             ValidSpelling{"V2001.ANS", "0570   SEC       ", "0", "00", ""},
                             ValidSpelling{"V2001.ANS", "0570   DAY       ", "0  ", "0", ""},
                             ValidSpelling{"V2001.ANS", "0795   RTCHR     ", "0", "00", ""},
                             ValidSpelling{"V2001.ANS", "0795   RTCONSEC  ", "59  ", "59", ""},
                             ValidSpelling{"V2001.ANS", "0700   CONDT110  ", "0005", "5", ""},
                             ValidSpelling{"V2001.ANS", "0700   CONDT110  ", "5.0", "5", ""},
                             // A yes flag written in lower case is the screen's yes.
                             ValidSpelling{"V2001.ANS", "0040   MC        ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0040   UTC       ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0040   MTCREQ    ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0040   GRPDFM    ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0220   FTOMAX    ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0250   DDPIFT0X  ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0255   MPSW11    ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0270   SIGSEQ    ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0390   INV       ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0390   LAT       ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0530   SSWVA     ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0530   MANSET    ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0540   REDEXT01  ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0710   UTCDAT20  ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0940   EXTIGR11  ", "y", "Y", ""},
                             ValidSpelling{"V2001.ANS", "0990   FFLAG100  ", "y  ", "Y", ""}));

}  // namespace
