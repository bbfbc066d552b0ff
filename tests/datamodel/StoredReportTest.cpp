/*
 * Checks the three stored reports, for import, translation and conditioning errors, first as
 * single sections and then inside a whole configuration file. Text given to SetText is limited in
 * lines and width, while text read by Load is kept in full, and an end marker quoted in a report
 * is stored in a changed form that Load turns back. The StoredReports cases mostly run on each
 * kind through Reports() and compare text, saved section and checksum. The StoredReportFiles cases
 * save, close and reopen a document, and one helper edits a saved file by hand and corrects its
 * checksum. The reports are single shared instances, so the first fixture deletes them around each
 * test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/ImportErrors.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/ConditioningErrors.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

namespace {

class StoredReports : public ::testing::Test {
 protected:
  void SetUp() override { DeleteAll(); }
  void TearDown() override { DeleteAll(); }
  static void DeleteAll() {
    CDImportErrors::DeleteInstance();
    CDTranslateErrors::DeleteInstance();
    CDConditioningErrors::DeleteInstance();
  }
  // Every kind, so every case runs on each.
  static std::vector<std::pair<StoredReport*, QString>> Reports() {
    // The pointers belong to the report classes and hold only until DeleteAll, so a test must
    // fetch them again after deleting.
    return {{CDImportErrors::GetInstance(), QStringLiteral("[DImportErrors]")},
            {CDTranslateErrors::GetInstance(), QStringLiteral("[DTranslateErrors]")},
            {CDConditioningErrors::GetInstance(), QStringLiteral("[DConditioningErrors]")}};
  }
};

TEST_F(StoredReports, ANewConfigurationHasItsStartTexts) {
  // Only the translation report starts with a sentence; the import report starts empty.
  EXPECT_EQ(CDTranslateErrors::GetInstance()->GetText(), QStringLiteral("Configuration not yet Translated."));
  EXPECT_EQ(CDImportErrors::GetInstance()->GetText(), QString());
  EXPECT_EQ(CDImportErrors::GetSectionHeader(), QStringLiteral("[DImportErrors]"));
  EXPECT_EQ(CDTranslateErrors::GetSectionHeader(), QStringLiteral("[DTranslateErrors]"));
}

TEST_F(StoredReports, TrailingWhiteSpaceIsDroppedOnSaveAndTheBodyReloads) {
  for (auto& [report, header] : Reports()) {
    report->SetText(QStringLiteral("A\nB\n\n  "));
    const QString saved = SectionRoundTrip::Save(*report);
    EXPECT_EQ(saved, header + QStringLiteral("\nA\nB\n**EOO\n"));
    // Taken while the report still holds its trailing white space, yet it must equal the checksum
    // after the reload at the end of the loop. The checksum therefore leaves out what the save
    // drops.
    const std::uint8_t crc = SectionRoundTrip::Crc(*report);

    // Load expects the text behind the header line, so everything up to and including the first
    // line break is cut off.
    ASSERT_EQ(SectionRoundTrip::Load(*report, saved.mid(saved.indexOf(u'\n') + 1)), 0);
    EXPECT_EQ(report->GetText(), QStringLiteral("A\nB"));
    EXPECT_EQ(SectionRoundTrip::Crc(*report), crc);
    EXPECT_EQ(SectionRoundTrip::Save(*report), saved);
  }
}

TEST_F(StoredReports, EmptyReportsRoundTrip) {
  for (auto& [report, header] : Reports()) {
    report->SetText(QString());
    // An empty report still writes one empty line between its header and the end marker.
    EXPECT_EQ(SectionRoundTrip::Save(*report), header + QStringLiteral("\n\n**EOO\n"));
    // The body loads as empty with or without that empty line. The old text is set first to show
    // that a load replaces it rather than adding to it.
    for (const QString& body : {QStringLiteral("\n**EOO\n"), QStringLiteral("**EOO\n")}) {
      report->SetText(QStringLiteral("old"));
      ASSERT_EQ(SectionRoundTrip::Load(*report, body), 0);
      EXPECT_EQ(report->GetText(), QString());
    }
  }
}

TEST_F(StoredReports, CarriageReturnLineFeedReportsKeepTheirLineBreaks) {
  // The file drops only the carriage return directly before a line end, so a
  // report written with CR LF comes back with CR LF.
  for (auto& [report, header] : Reports()) {
    report->SetText(QStringLiteral("Phase A: error\r\nError Saving PROM data file X.QBN."));
    const std::uint8_t crc = SectionRoundTrip::Crc(*report);
    ASSERT_EQ(SectionRoundTrip::Load(*report, QStringLiteral("Phase A: error\r\nError Saving PROM data file "
                                                             "X.QBN.\n**EOO\n")),
              0);
    EXPECT_EQ(SectionRoundTrip::Crc(*report), crc);
  }
}

// A line that quotes the end marker is kept as it was said; its section
// holds it in a form that ends nothing, today or under a rule that ends a
// section only at a line that is the marker, and reads it back as it was.
TEST_F(StoredReports, ALineQuotingTheEndMarkerIsKeptAndReadsBackLineForLine) {
  // Holds the marker once behind other words and once as a line of its own, since both would
  // otherwise end the section early.
  const QString text = QStringLiteral("first\nimported name **EOO\n**EOO\nlast");
  for (auto& [report, header] : Reports()) {
    SCOPED_TRACE(header.toStdString());
    report->SetText(text);
    EXPECT_EQ(report->GetText(), text);
    const std::uint8_t crc = SectionRoundTrip::Crc(*report);
    const QString saved = SectionRoundTrip::Save(*report);
    EXPECT_EQ(saved, header + QStringLiteral("\nfirst\nimported name **EO\\O\n**EO\\O\nlast\n**EOO\n"));
    ASSERT_EQ(SectionRoundTrip::Load(*report, SectionBody(saved)), 0);
    EXPECT_EQ(report->GetText(), text);
    EXPECT_EQ(SectionRoundTrip::Crc(*report), crc);
    // Load has taken the added backslash away again, so a second save adds just one and gives the
    // same text. Without that step the run of backslashes would grow with each save.
    EXPECT_EQ(SectionRoundTrip::Save(*report), saved);
  }
}

// The stored form: "**EO", a run of backslashes and "O" takes one backslash
// more, so that a line saying a stored form itself reads back as it was said.
// Every other text, whatever an earlier version wrote, stands as it is.
TEST_F(StoredReports, TheStoredFormAddsABackslashToEachQuotedMarkerAndToNothingElse) {
  struct Case {
    const char* what;
    QString said;
    QString stored;
  };
  // The literals double each backslash. In the second case the report says **EO\O with one
  // backslash and the section holds two; loading takes one away. The near misses lack an asterisk
  // or a letter, or have the backslash in another place, and must pass unchanged.
  const Case cases[] = {
      {"the marker", QStringLiteral("or \"**EOO\"."), QStringLiteral("or \"**EO\\O\".")},
      {"its stored form", QStringLiteral("**EO\\O"), QStringLiteral("**EO\\\\O")},
      {"a longer run", QStringLiteral("x**EO\\\\Oy"), QStringLiteral("x**EO\\\\\\Oy")},
      {"twice on a line", QStringLiteral("**EOO and **EOO"), QStringLiteral("**EO\\O and **EO\\O")},
      {"after a third asterisk", QStringLiteral("***EOO"), QStringLiteral("***EO\\O")},
      {"two markers run together", QStringLiteral("**EOO**EOO"), QStringLiteral("**EO\\O**EO\\O")},
      {"a folder", QStringLiteral("C:\\Data\\JUNCTION.QSD"), QStringLiteral("C:\\Data\\JUNCTION.QSD")},
      {"near misses", QStringLiteral("**EO *EOO **E\\OO EOO **EOA **SOA **EO\\"),
       QStringLiteral("**EO *EOO **E\\OO EOO **EOA **SOA **EO\\")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Checks the table itself: a stored form that still held the marker would end its section
    // early.
    EXPECT_FALSE(c.stored.contains(CDConfigItem::kEndOfObject));
    const QString text = QStringLiteral("first\n") + c.said + QStringLiteral("\nlast");
    for (auto& [report, header] : Reports()) {
      report->SetText(text);
      const QString saved = SectionRoundTrip::Save(*report);
      EXPECT_EQ(saved, header + QStringLiteral("\nfirst\n") + c.stored + QStringLiteral("\nlast\n**EOO\n"));
      ASSERT_EQ(SectionRoundTrip::Load(*report, SectionBody(saved)), 0);
      EXPECT_EQ(report->GetText(), text);
    }
  }
}

TEST_F(StoredReports, AReportCutShortByTheEndOfTheFileKeepsWhatItRead) {
  DebugFlags::Set(1);
  StoredReport* report = CDTranslateErrors::GetInstance();
  // Without an end marker the result is 1. The line break after the last line stays in the text
  // here, while a section that ends properly loses it.
  EXPECT_EQ(SectionRoundTrip::Load(*report, QStringLiteral("partial\n")), 1);
  EXPECT_EQ(report->GetText(), QStringLiteral("partial\n"));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDTranslateErrors::Load")));
}

}  // namespace

namespace {

TEST_F(StoredReports, AReportThisProgramWritesKeepsItsFirstLinesAndCountsTheRestButALoadedOneKeepsEveryLine) {
  QString text;
  // The lines are numbered from 0, so the last one kept is kMaxLines - 1 and the 500 above the
  // limit are only counted.
  const int lines = static_cast<int>(StoredReport::kMaxLines) + 500;
  for (int n = 0; n < lines; ++n) text += QStringLiteral("line %1\r\n").arg(n);
  const QString kept = QStringLiteral("line %1\r\n").arg(StoredReport::kMaxLines - 1);
  const QString count = QStringLiteral("500 further lines were left out of this list.");
  for (auto& [report, header] : Reports()) {
    report->SetText(text);
    // The kept lines and the line with the count each end in a line feed, which makes kMaxLines +
    // 1. The count line ends in a line feed alone, although the lines before it have CR LF.
    EXPECT_EQ(report->GetText().count(u'\n'), StoredReport::kMaxLines + 1);
    EXPECT_TRUE(report->GetText().endsWith(kept + count + u'\n'));

    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ASSERT_EQ(SectionRoundTrip::Load(*report, body + QStringLiteral("**EOO\n")), 0);
    // A load does not apply the limit. It drops only the line break in front of the end marker,
    // hence one character less than the body.
    EXPECT_EQ(report->GetText(), body.chopped(1));
  }
}

TEST_F(StoredReports, AWideLineThisProgramWritesIsCutButALoadedOneIsKeptWhole) {
  const qsizetype width = StoredReport::kMaxLineWidth;
  struct Case {
    qsizetype length;
    QString kept;
  };
  // A line of exactly the limit stays whole; one character more is cut and counted. The last case
  // expects 20000 - 19000 = 1000 characters kept, so it holds only while kMaxLineWidth is 1000.
  const Case cases[] = {
      {width, QString(width, u'x')},
      {width + 1, QString(width, u'x') + QStringLiteral("[... 1 more characters]")},
      {20000, QString(width, u'x') + QStringLiteral("[... 19000 more characters]")},
  };
  for (const Case& c : cases) {
    const QString line(c.length, u'x');
    for (auto& [report, header] : Reports()) {
      SCOPED_TRACE(header.toStdString() + " " + std::to_string(c.length));
      report->SetText(QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast\r\n"));
      // The carriage return does not count towards the width: the line of exactly the limit also
      // ends in CR LF and is still not cut.
      EXPECT_EQ(report->GetText(), QStringLiteral("first\r\n") + c.kept + QStringLiteral("\r\nlast\r\n"));
      ASSERT_EQ(SectionRoundTrip::Load(*report,
                                       QStringLiteral("first\n") + line + QStringLiteral("\nlast\n**EOO\n")),
                0);
      EXPECT_EQ(report->GetText(), QStringLiteral("first\n") + line + QStringLiteral("\nlast"));
    }
  }
}

TEST_F(StoredReports, AWindowShowsTheFirstLinesNarrowedAndHowManyMoreThereAre) {
  const qsizetype width = StoredReport::kMaxLineWidth;
  struct Case {
    const char* what;
    QString text;
    QString shown;
  };
  QString many;
  QString firstOfMany;
  for (qsizetype n = 0; n < StoredReport::kMaxLines + 7; ++n) {
    many += QStringLiteral("line %1\n").arg(n);
    if (n < StoredReport::kMaxLines) firstOfMany += QStringLiteral("line %1\n").arg(n);
  }
  // ShownText works on any text without changing a report, so a long loaded report can be shown
  // briefly and still be saved whole. The last text has kMaxLines + 7 lines; its final line break
  // is cut off, so exactly 7 lines remain to be counted.
  const Case cases[] = {
      {"short", QStringLiteral("A\r\nB"), QStringLiteral("A\r\nB")},
      {"wide line", QStringLiteral("A\n") + QString(width + 500, u'y') + QStringLiteral("\nB"),
       QStringLiteral("A\n") + QString(width, u'y') + QStringLiteral("[... 500 more characters]\nB")},
      {"many lines", many.chopped(1), firstOfMany + QStringLiteral("[... 7 further lines not shown]\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredReport::ShownText(c.text), c.shown) << c.what;
}

// ---------------------------------------------------------------- in a whole configuration

class StoredReportFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override { doc.CloseSource(); }

  // What a text adds to the checksum: the low byte of each character and its length.
  static int CrcOf(const QString& text) {
    // For "ab" this gives 2 + 97 + 98 = 197. The sum is not yet cut to a byte; FileWithReport does
    // that once at the end.
    int sum = static_cast<int>(text.size());
    for (const QChar c : text) sum += c.unicode() & 0xFF;
    return sum;
  }

  // A configuration of the default objects whose report section holds the
  // lines, with the checksum a program that keeps every line gives it.
  QByteArray FileWithReport(const QString& header, const QStringList& lines) {
    const QString path = folder.filePath(QStringLiteral("made.QSD"));
    EXPECT_FALSE(doc.CreateMandatoryObjects());
    // Read before the save, because what this text added to the checksum has to be taken out again
    // below.
    const QString startText = header == CDImportErrors::GetSectionHeader()
                                  ? CDImportErrors::GetInstance()->GetText()
                                  : CDTranslateErrors::GetInstance()->GetText();
    EXPECT_EQ(doc.SaveAs(path), 0);
    doc.CloseSource();
    // Loading settles what the default objects write (the screens that apply).
    EXPECT_EQ(doc.Load(path), kLoadOk);
    EXPECT_EQ(doc.Save(), 0);
    doc.CloseSource();
    QByteArray text = ReadFile(path);

    const QByteArray start = header.toUtf8() + "\r\n";
    // The body begins behind the header line and ends at the first end marker after it. Searching
    // from the body matters, as earlier sections have end markers of their own.
    const qsizetype body = text.indexOf(start) + start.size();
    const qsizetype end = text.indexOf("**EOO\r\n", body);
    text.replace(body, end - body, lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");

    // The last section holds the checksum as two numbers, the sum and 255 less the sum, separated
    // by a comma.
    const qsizetype crcLine = text.lastIndexOf("Crc:") + 4;
    const QList<QByteArray> numbers = text.mid(crcLine, text.indexOf("\r\n", crcLine) - crcLine).split(',');
    // Takes the start text out of the sum and puts the new lines in, joined by a single line feed
    // as they will be after loading. The mask also handles a negative result: 10 - 300 + 40 = -250
    // becomes 6.
    const int crc = (numbers[0].toInt() - CrcOf(startText) + CrcOf(lines.join(u'\n'))) & 0xFF;
    // Replaces everything from the numbers to the end of the file, which relies on the checksum
    // section being the last one.
    text.replace(crcLine, text.size() - crcLine,
                 QByteArray::number(crc) + "," + QByteArray::number(255 - crc) + "\r\n**EOO\r\n");
    return text;
  }

  // Declared before the document, so the document is destroyed first and the folder is removed
  // after it.
  QTemporaryDir folder;
  CJyxDoc doc;
};

// The lines an import of a garbage site file writes, each naming its own record.
QStringList ImportLines(int count, int width = 60) {
  // These four lines come before the counted ones, so callers pass their total less 4.
  QStringList lines{QStringLiteral("Pim data imported from GARBAGE.PIM"), QString(),
                    QStringLiteral("Import errors detected"), QString()};
  // The screen number repeats after 1000 lines, but the key is n in base 36 and differs on each
  // line: n = 1035 gives X35 and KEYsr.
  for (int n = 0; n < count; ++n)
    lines << QStringLiteral("Unable to import for Pim screen [X%1]  item [KEY%2]  data [%3]")
                 .arg(n % 1000)
                 .arg(n, 0, 36)
                 .arg(QString(width, u'x'));
  return lines;
}

TEST_F(StoredReportFiles, AReportOfAnySizeLoadsCleanAndSavesByteForByte) {
  struct Case {
    const char* what;
    QStringList lines;
  };
  // These reach the document by loading, not through SetText, so the line of 1,500 characters must
  // stay whole although it is wider than SetText allows. The last case holds texts close to the
  // marker that must not change on saving.
  const Case cases[] = {
      {"2,000 lines", ImportLines(2000 - 4)},
      {"2,200 lines", ImportLines(2200 - 4)},
      {"a line of 999 characters", {QStringLiteral("first"), QString(999, u'w'), QStringLiteral("last")}},
      {"a line of 1,500 characters", {QStringLiteral("first"), QString(1500, u'w'), QStringLiteral("last")}},
      {"lines near the end marker's stored form",
       {QStringLiteral("Error Saving PROM data file C:\\Data\\X."), QStringLiteral("**EO"),
        QStringLiteral("*EOO"), QStringLiteral("**E\\OO"), QStringLiteral("**EOA **SOA"),
        QStringLiteral("ends in a backslash **EO\\")}},
  };
  const QString path = folder.filePath(QStringLiteral("report.QSD"));
  for (const Case& c : cases) {
    for (const QString& header :
         {CDImportErrors::GetSectionHeader(), CDTranslateErrors::GetSectionHeader()}) {
      SCOPED_TRACE(std::string(c.what) + " in " + header.toStdString());
      const QByteArray file = FileWithReport(header, c.lines);
      WriteFile(path, file);
      // A clean load also confirms the checksum that FileWithReport worked out by hand.
      EXPECT_EQ(doc.Load(path), kLoadOk);
      // The two classes differ, so one branch is cast to the common base to give the conditional
      // expression a single type.
      const StoredReport* report = header == CDImportErrors::GetSectionHeader()
                                       ? static_cast<StoredReport*>(CDImportErrors::GetPointer())
                                       : CDTranslateErrors::GetPointer();
      ASSERT_NE(report, nullptr);
      EXPECT_EQ(report->GetText(), c.lines.join(u'\n'));
      ASSERT_EQ(doc.Save(), 0);
      EXPECT_TRUE(ReadFile(path) == file) << "the save wrote other bytes than the file held";
      doc.CloseSource();
    }
  }
}

// Every text of the string table that quotes the end marker, as a line of
// each report: the configuration saves, opens again with a clean checksum and
// every line as it was said, and saves byte for byte; in the file no line but
// a section's end holds the marker.
TEST_F(StoredReportFiles, EveryTextThatQuotesTheEndMarkerReadsBackLineForLineAfterSaveAndReopen) {
  QFile table(QStringLiteral(":/strings/en.txt"));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  QStringList quoting;
  for (const QString& entry : QString::fromUtf8(table.readAll()).split(u'\n')) {
    bool number = false;
    // An entry starts with its number and a tab; lines without a number in front are passed over.
    const int id = entry.section(u'\t', 0, 0).toInt(&number);
    if (number && LoadText(id).contains(CDConfigItem::kEndOfObject))
      quoting << FormatText(LoadText(id), {1, 2, 3});
  }
  // With no such text in the table the rest of the test would pass without checking anything.
  ASSERT_FALSE(quoting.isEmpty());
  const QString report =
      QStringLiteral("Last configuration translation performed at 10:00:00 on 5 March 2026\r\n\r\n") +
      quoting.join(QStringLiteral("\r\n"));

  const QString path = folder.filePath(QStringLiteral("quoting.QSD"));
  EXPECT_FALSE(doc.CreateMandatoryObjects());
  // Set after the mandatory objects are made and before the save, so the file carries the same
  // report in all three sections.
  CDImportErrors::GetInstance()->SetText(report);
  CDTranslateErrors::GetInstance()->SetText(report);
  CDConditioningErrors::GetInstance()->SetText(report);
  ASSERT_EQ(doc.SaveAs(path), 0);
  doc.CloseSource();
  const QByteArray saved = ReadFile(path);
  for (const QString& line : QString::fromUtf8(saved).split(QStringLiteral("\r\n")))
    if (line.contains(CDConfigItem::kEndOfObject)) EXPECT_EQ(line, CDConfigItem::kEndOfObject);

  // Opening the file again has to bring back the reports from its sections, including the CR LF
  // line breaks they were set with.
  ASSERT_EQ(doc.Load(path), kLoadOk);
  for (const StoredReport* stored : std::initializer_list<const StoredReport*>{
           CDImportErrors::GetPointer(), CDTranslateErrors::GetPointer(),
           CDConditioningErrors::GetPointer()}) {
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetText(), report);
  }
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_TRUE(ReadFile(path) == saved) << "the save wrote other bytes than the file held";
}

}  // namespace
