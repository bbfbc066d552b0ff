#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include <QDir>
#include <QFile>

#include "PimScreenTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "import/DocumentImporters.h"
#include "import/LinsigImport.h"
#include "support/GarbageSiteFile.h"

// Bad input to the importers: values outside their fields' ranges, files
// cut short, files that are no site file at all, and hostile files whose
// report must stay bounded.
namespace {

CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }

class PimBadInputTest : public PimScreenTest {
 protected:
  void TearDown() override {
    CJyxDoc::SetImporterMaker({});
    CILinsigImport::DeleteInstance();
    PimScreenTest::TearDown();
  }

  static QString RangeError(const char* screen, const char* keyword, const QString& value,
                            const char* range = "0 to 255") {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, "
               "so the value held was kept\r\n")
        .arg(QLatin1String(screen), QString(QLatin1String(keyword)).leftJustified(10), value,
             QLatin1String(range));
  }

  QString WriteLines(const QString& name, const QStringList& lines) const {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
    WriteFile(PathOf(name), bytes);
    return PathOf(name);
  }
};

int MinGreenA() { return PhaseNo(0).GetMinGreen(); }
int AppearanceA() { return PhaseNo(0).GetAppearance(); }
int MaxGreenA0() { return PhaseNo(0).GetMaxGreen(0); }
int IntergreenAB() { return CDInterGreens::GetPointer()->GetAt(0, 1); }

TEST_F(PimBadInputTest, AValueOutsideItsFieldIsReportedAndTheFieldKeepsWhatItHeld) {
  const QString twenty = QStringLiteral("12345678901234567890");
  const struct {
    const char* name;
    const char* screen;
    const char* keyword;
    const char* held;  // the value a first record stores
    QString value;     // the value of the record under test
    int (*stored)();
    int expected;
    bool reported;
    const char* range = "0 to 255";  // the field's range the error line names
    const char* readAs = nullptr;    // the number a value that goes on after it is read as, with a warning
  } cases[] = {
      {"in range", "0110", "BMETIM01", "7", QStringLiteral("12"), MinGreenA, 12, false},
      {"top of the byte", "0110", "BMETIM01", "7", QStringLiteral("255"), MinGreenA, 255, false},
      // The minimum green names the one range it takes, its phase's limits.
      {"out of range high", "0110", "BMETIM01", "7", QStringLiteral("300"), MinGreenA, 7, true,
       "3 to 255, the minimum green handset limits of phase A"},
      {"negative", "0080", "PHASIN00", "2", QStringLiteral("-7"), AppearanceA, 2, true, "0 to 3"},
      {"past the appearance types", "0080", "PHASIN00", "2", QStringLiteral("4"), AppearanceA, 2, true,
       "0 to 3"},
      // The byte parser reads -1 as 255, which the intergreen cell takes as no intergreen.
      {"minus one for no intergreen", "0140", "IGR01", "9", QStringLiteral("-1"), IntergreenAB, 255, false},
      {"minus two", "0140", "IGR01", "9", QStringLiteral("-2"), IntergreenAB, 9, true,
       "0 to 199 (or 255 for none)"},
      {"twenty digits", "0120", "MAX00", "30", twenty, MaxGreenA0, 30, true},
      {"digits then text as the parser reads them, with a warning", "0110", "BMETIM01", "7",
       QStringLiteral("12AB"), MinGreenA, 12, false, "0 to 255", "12"},
      {"unset", "0110", "BMETIM01", "7", QStringLiteral("..."), MinGreenA, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    const CPimImport& import =
        Run(Screen(c.screen, {{c.keyword, QLatin1String(c.held)}, {c.keyword, c.value}}));
    EXPECT_EQ(c.stored(), c.expected);
    const QString error = RangeError(c.screen, c.keyword, c.value, c.range);
    // A value taken replaces the one given before, which is named; one
    // unset gives none and is named, the earlier held.
    const QString taken = c.value.startsWith(u'.')
                              ? NoValueAfter(c.screen, c.keyword, c.value, QLatin1String(c.held), "the file")
                              : GivenAgain(c.screen, c.keyword, QLatin1String(c.held), "the file", c.value);
    // A minimum green is judged once the file is read, and its line says what was kept.
    EXPECT_EQ(import.Errors(),
              !c.reported ? taken
              : QByteArray(c.keyword) != "BMETIM01"
                  ? error
                  : QString(error).replace(QStringLiteral("the value held was kept"),
                                           QStringLiteral("the value kept is %1").arg(c.held)));
    // The bad record still counts as one of its screen: no count warning.
    EXPECT_EQ(import.Warnings(),
              c.readAs
                  ? QStringLiteral("Pim screen [%1]  item [%2]  data [%3]: the value is not written as a "
                                   "plain number, so it was read as %4\r\n")
                        .arg(QLatin1String(c.screen), QString(QLatin1String(c.keyword)).leftJustified(10),
                             c.value, QLatin1String(c.readAs))
                  : QString());
  }
}

TEST_F(PimBadInputTest, MinusOneWhereTheScreenGivesItTheMeaningNoneStays) {
  // The alternative move set of a mode, one of the file's sets 0 to 4: -1 (255) is no set.
  const CPimImport& import = Run(Screen("0345", {{"ALTSET00", QStringLiteral("-1")}}));
  EXPECT_EQ(import.Errors(), QString());
  const CPimImport& second = (StartAfresh(), Run(Screen("0345", {{"ALTSET00", QStringLiteral("-2")}})));
  EXPECT_EQ(second.Errors(),
            RangeError("0345", "ALTSET00", QStringLiteral("-2"), "0 to 4 (or 255 for none)"));
}

TEST_F(PimBadInputTest, AFileCutInsideAScreenIsReportedWhereItEnds) {
  QStringList records = Screen("0140", {{"IGR01", "9"}, {"IGR12", "6"}, {"IGR21", "6"}});
  records.removeLast();  // cut at a line end inside screen 140
  CPimImport& import = Run(records);
  EXPECT_EQ(
      import.Warnings(),
      QStringLiteral("The Pim file ends inside screen 140 after 3 of its 4 records: the file is incomplete, "
                     "so check the screens after it\r\n"));
  EXPECT_EQ(import.CheckforanyErrors(), CBaseImport::kWarningsOnly);

  // A whole screen at the end gives no warning.
  StartAfresh();
  const CPimImport& whole = Run(Screen("0140", {{"IGR01", "9"}, {"IGR12", "6"}}));
  EXPECT_EQ(whole.Warnings(), QString());
}

TEST_F(PimBadInputTest, AJunctionDesignFileWithoutItsEofLineIsReportedAsCut) {
  RegisterDocumentImporters();
  const QStringList whole = {QStringLiteral("A002 1"), QStringLiteral("A003 1"), QStringLiteral("A004 2"),
                             QStringLiteral("G1 7"),   QStringLiteral("G2 8"),   QStringLiteral("EOF")};
  EXPECT_EQ(doc_.LoadImportObjects(WriteLines(QStringLiteral("WHOLE.DAT"), whole)), 0);

  const QStringList cut = whole.mid(0, 4);
  EXPECT_EQ(doc_.LoadImportObjects(WriteLines(QStringLiteral("CUT.DAT"), cut)), CJyxDoc::kImportWithWarnings);
  EXPECT_TRUE(CDImportErrors::GetPointer()->GetText().contains(
      QStringLiteral("The Linsig file ends at line 4 without its EOF line")));
}

TEST_F(PimBadInputTest, AFailedImportSaysWhy) {
  RegisterDocumentImporters();
  QByteArray binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  WriteFile(PathOf(QStringLiteral("BINARY.PIM")), binary);
  WriteFile(PathOf(QStringLiteral("EMPTY.PIM")), QByteArray());
  QStringList header = Header(4, 0, 4, 2);
  // Counts beyond 32 bits, or at their very end, are out of range like any other.
  QStringList twentyDigits = header;
  twentyDigits[0] =
      Record(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QStringLiteral("12345678901234567890"));
  QStringList largestDummies = header;
  largestDummies[1] = Record(QStringLiteral("0001"), QStringLiteral("DUMPHAS"), QStringLiteral("2147483647"));
  const struct {
    const char* name;
    QString path;
    QString cause;
  } cases[] = {
      {"missing", PathOf(QStringLiteral("MISSING.PIM")),
       PathOf(QStringLiteral("MISSING.PIM")) + ": No such file or folder"},
      {"empty", PathOf(QStringLiteral("EMPTY.PIM")), PathOf(QStringLiteral("EMPTY.PIM")) + " is empty."},
      {"binary", PathOf(QStringLiteral("BINARY.PIM")),
       PathOf(QStringLiteral("BINARY.PIM")) + " holds no Pim site file records."},
      {"cut before the header counts", WriteLines(QStringLiteral("CUT.PIM"), header.mid(0, 2)),
       QStringLiteral("The header record NUMSTRM was not found: the file ends at line 2.")},
      {"forty phases", WriteLines(QStringLiteral("FORTY.PIM"), Header(40, 0, 4, 2)),
       QStringLiteral("The header record REALPHAS on line 1 gives 40, outside 1 to 32.")},
      {"negative phases", WriteLines(QStringLiteral("NEGATIVE.PIM"), Header(-5, 0, 4, 2)),
       QStringLiteral("The header record REALPHAS on line 1 gives -5, outside 1 to 32.")},
      {"too many dummy phases", WriteLines(QStringLiteral("DUMMY.PIM"), Header(30, 3, 4, 2)),
       QStringLiteral("The header record DUMPHAS on line 2 gives 3, outside 0 to 2.")},
      {"twenty digits of phases", WriteLines(QStringLiteral("TWENTY.PIM"), twentyDigits),
       QStringLiteral("The header record REALPHAS on line 1 gives 12345678901234567890, outside 1 to 32.")},
      {"the largest number of dummy phases", WriteLines(QStringLiteral("LARGEST.PIM"), largestDummies),
       QStringLiteral("The header record DUMPHAS on line 2 gives 2147483647, outside 0 to 28.")},
      {"junction design with eleven digits of phases",
       WriteLines(QStringLiteral("ELEVEN.DAT"),
                  {QStringLiteral("A002 1"), QStringLiteral("A003 1"), QStringLiteral("A004 99999999999")}),
       QStringLiteral("The header record A004 on line 3 gives 99999999999, outside 1 to 32.")},
      {"junction design with a last stage far below zero",
       WriteLines(QStringLiteral("BELOW.DAT"),
                  {QStringLiteral("A002 1"), QStringLiteral("A003 -99999999999"), QStringLiteral("A004 2")}),
       QStringLiteral("The header record A003 on line 2 gives -99999999999, outside 0 to 31.")},
      {"junction design without its phase count",
       WriteLines(QStringLiteral("NOPHASES.DAT"), {QStringLiteral("A002 1"), QStringLiteral("A003 1")}),
       QStringLiteral("The header record A004 was not found: the file ends at line 2.")},
      {"junction design with nine streams",
       WriteLines(QStringLiteral("STREAMS.DAT"),
                  {QStringLiteral("A002 9"), QStringLiteral("A003 1"), QStringLiteral("A004 2")}),
       QStringLiteral("The header record A002 on line 1 gives 9, outside 1 to 8.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc_.LoadImportObjects(c.path), kLoadFailed);
    EXPECT_EQ(doc_.LastFailureCause(), c.cause);
  }
}

// A header count is read as the screens read a number: a whole number, or
// the import fails naming the record, its text and the range. None of these
// makes a junction of another size than the file says, and a count of 0
// (which makes no junction) is named with the range that holds.
TEST_F(PimBadInputTest, AHeaderCountNotWrittenAsAWholeNumberIsNamedWithItsRange) {
  RegisterDocumentImporters();
  const auto pim = [this](const char* name, int at, const QString& text) {
    QStringList lines = Header(4, 0, 4, 2);
    const QString keyword = lines[at].mid(7, 10).trimmed();
    lines[at] = Record(QStringLiteral("0001"), keyword, text);
    return WriteLines(QLatin1String(name), lines);
  };
  const auto dat = [this](const char* name, const QString& phases, const QString& stages) {
    return WriteLines(QLatin1String(name), {QStringLiteral("A002 1"), QStringLiteral("A003 ") + stages,
                                            QStringLiteral("A004 ") + phases});
  };
  const auto notWhole = [](const char* record, int line, const char* text, const char* range) {
    return QStringLiteral(
               "The header record %1 on line %2 gives %3, which is not a whole number: the count must be %4.")
        .arg(QLatin1String(record))
        .arg(line)
        .arg(QLatin1String(text), QLatin1String(range));
  };
  const struct {
    QString path;
    QString cause;
  } cases[] = {
      {pim("P1.PIM", 0, QStringLiteral("12.")), notWhole("REALPHAS", 1, "12.", "1 to 32")},
      {pim("P2.PIM", 0, QStringLiteral("2.5")), notWhole("REALPHAS", 1, "2.5", "1 to 32")},
      {pim("P3.PIM", 0, QStringLiteral("5x")), notWhole("REALPHAS", 1, "5x", "1 to 32")},
      {pim("P4.PIM", 0, QStringLiteral("+5")), notWhole("REALPHAS", 1, "+5", "1 to 32")},
      {pim("P5.PIM", 0, QStringLiteral("1e2")), notWhole("REALPHAS", 1, "1e2", "1 to 32")},
      {pim("P6.PIM", 1, QStringLiteral("-0")), notWhole("DUMPHAS", 2, "-0", "0 to 28")},
      {pim("P7.PIM", 2, QStringLiteral("2.5")), notWhole("STAGES", 3, "2.5", "1 to 32")},
      {pim("P8.PIM", 3, QStringLiteral("x")), notWhole("NUMSTRM", 4, "x", "1 to 8")},
      {pim("P9.PIM", 0, QStringLiteral("0")),
       QStringLiteral("The header record REALPHAS on line 1 gives 0, outside 1 to 32.")},
      {pim("P10.PIM", 3, QStringLiteral("0")),
       QStringLiteral("The header record NUMSTRM on line 4 gives 0, outside 1 to 8.")},
      {pim("P11.PIM", 2, QStringLiteral("33")),
       QStringLiteral("The header record STAGES on line 3 gives 33, outside 1 to 32.")},
      {dat("D1.DAT", QStringLiteral("12."), QStringLiteral("1")), notWhole("A004", 3, "12.", "1 to 32")},
      {dat("D2.DAT", QStringLiteral("5x"), QStringLiteral("1")), notWhole("A004", 3, "5x", "1 to 32")},
      {dat("D3.DAT", QStringLiteral("4"), QStringLiteral("+1")), notWhole("A003", 2, "+1", "0 to 31")},
      {dat("D4.DAT", QStringLiteral("0"), QStringLiteral("1")),
       QStringLiteral("The header record A004 on line 3 gives 0, outside 1 to 32.")},
      {dat("D5.DAT", QStringLiteral("4"), QStringLiteral("-1")),
       QStringLiteral("The header record A003 on line 2 gives -1, outside 0 to 31.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(doc_.LoadImportObjects(c.path), kLoadFailed);
    EXPECT_EQ(doc_.LastFailureCause(), c.cause);
  }
  // Leading zeros are a whole number as a screen reads them.
  EXPECT_NE(doc_.LoadImportObjects(pim("P12.PIM", 0, QStringLiteral("0004"))), kLoadFailed);
  EXPECT_EQ(CDPhases::NumPhases(), 4);
}

// The processor time this thread has used, in milliseconds: unlike the time on the
// clock it does not grow when other programs keep the machine busy.
qint64 ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The bound is set for a release build, which takes under a second; the
// sanitizers make the same work some sixty times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kSlowdown = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr qint64 kSlowdown = 4;
#else
constexpr qint64 kSlowdown = 1;
#endif
#else
constexpr qint64 kSlowdown = 1;
#endif

QByteArray GarbageSiteFile(qint64 size) {
  QByteArray bytes;
  bytes.reserve(size + 256);
  MakeGarbageSiteFile(size, [&bytes](const QByteArray& piece) { bytes += piece; });
  return bytes;
}

TEST_F(PimBadInputTest, AHostileFileGivesABoundedReportQuicklyThatStillSaysTheConditioningFileIsMissing) {
  RegisterDocumentImporters();
  WriteFile(PathOf(QStringLiteral("GARBAGE.PIM")), GarbageSiteFile(8 * 1024 * 1024));
  const qint64 started = ThreadMilliseconds();
  EXPECT_EQ(doc_.LoadImportObjects(PathOf(QStringLiteral("GARBAGE.PIM"))), CJyxDoc::kImportWithErrors);
  const QString report = CDImportErrors::GetPointer()->GetText();
  // The header and its headings, 200 lines of each of the three kinds of
  // garbage line, the count of the rest of each, and the line of the missing
  // conditioning file.
  EXPECT_LE(report.count(u'\n'), 3 * 200 + 3 + 12);
  EXPECT_LT(report.size(), 200 * 1000);
  const struct {
    const char* message;
    int lines;
  } cases[] = {
      {"Pim file line [", 200},
      {"Unable to import for Pim screen [0110]  item [BMETIM01  ]  data [", 200},
      {"Unable to import for Pim screen [X", 200},
      {"further lines of the message \"Pim file line [...] too short\" were left out of this list.", 1},
      {"further lines of the message \"Unable to import for Pim screen [...]  item [...]  data [...]: the "
       "value",
       1},
      {"further lines of the message \"Unable to import for Pim screen [...]  item [...]  data [...]: the "
       "screen field is not a screen number",
       1},
  };
  const QStringList lines = report.split(QStringLiteral("\r\n"));
  for (const auto& c : cases) {
    // A kept line begins with its message; a count line quotes it.
    const bool countLine = QByteArray(c.message).startsWith("further");
    const auto starts = [&c](const QString& line) { return line.startsWith(QLatin1String(c.message)); };
    EXPECT_EQ(countLine ? lines.filter(QLatin1String(c.message)).size()
                        : std::count_if(lines.begin(), lines.end(), starts),
              c.lines)
        << c.message;
  }
  EXPECT_TRUE(
      report.contains(QStringLiteral("Unable to import Special conditioning as file %1 does not exist")
                          .arg(PathOf(QStringLiteral("GARBAGE.cc")))));
  EXPECT_LT(ThreadMilliseconds() - started, kSlowdown * 60 * 1000);
}

}  // namespace
