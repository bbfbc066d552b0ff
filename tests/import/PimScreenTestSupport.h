#pragma once

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "ImportTestSupport.h"

// Feeds records as a site file gives them through the importer's main loop,
// on a junction built by Prepare, for the tests of the screen handlers.
class PimScreenTest : public ImportTest {
 protected:
  struct Item {
    const char* keyword;
    QString value;
  };
  struct Structure {
    int real = 4;
    int dummy = 0;
    int stages = 4;
    int streams = 2;
  };

  // The records of one screen led by its DUMMYHDR record, so that the main
  // loop's count check stays quiet.
  static QStringList Screen(const char* screen, std::initializer_list<Item> items) {
    const QString number = QLatin1String(screen);
    QStringList lines{Record(number, QStringLiteral("DUMMYHDR"), QString::number(items.size()))};
    for (const Item& item : items) lines << Record(number, QLatin1String(item.keyword), item.value);
    return lines;
  }

  // Prepares the importer on the records after a header of the structure
  // and imports every screen.
  CPimImport& Run(const QStringList& records) { return Run(records, Structure()); }
  CPimImport& Run(const QStringList& records, Structure structure) {
    PlainTextFile& file =
        OpenLines(Header(structure.real, structure.dummy, structure.stages, structure.streams) + records);
    CPimImport* import = CPimImport::GetInstance();
    EXPECT_TRUE(import->Prepare(file));
    import->Import(QStringLiteral("SITE.PIM"));
    return *import;
  }

  // A configuration as fresh as the one the fixture starts with, for a
  // second import in one test.
  void StartAfresh() {
    CPimImport::DeleteInstance();
    file_.Close();
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
  }

  // One site file of a table: its whole error report and what was stored.
  struct RangeCase {
    const char* name;
    QStringList records;
    QString errors;                                     // the whole error report
    std::function<void()> check;                        // what was stored
    std::optional<Structure> structure = std::nullopt;  // the table's own when none
  };
  // Imports each case on a fresh configuration.
  void RunCases(const std::vector<RangeCase>& cases) { RunCases(cases, Structure()); }
  void RunCases(const std::vector<RangeCase>& cases, Structure structure) {
    for (const RangeCase& c : cases) {
      SCOPED_TRACE(c.name);
      StartAfresh();
      const CPimImport& import = Run(c.records, c.structure.value_or(structure));
      EXPECT_EQ(import.Errors().toStdString(), c.errors.toStdString());
      c.check();
    }
  }

  // The error line of a record that could not be imported.
  static QString RecordError(const char* screenText, const char* keyword, const QString& value) {
    return QStringLiteral("Unable to import for Pim screen [%1]  item [%2]  data [%3]\r\n")
        .arg(QLatin1String(screenText), QString(QLatin1String(keyword)).leftJustified(10), value);
  }

  // The error line of a record that could not be imported, with its reason.
  static QString ReasonedError(const char* screenText, const char* keyword, const QString& value,
                               const QString& reason) {
    return QStringLiteral("Unable to import for Pim screen [%1]  item [%2]  data [%3]: %4\r\n")
        .arg(QLatin1String(screenText), QString(QLatin1String(keyword)).leftJustified(10), value, reason);
  }
  // The error line of a record whose keyword names something outside what its screen takes.
  static QString KeywordOutside(const char* screenText, const char* keyword, const QString& value,
                                const QString& what, const QString& range) {
    return ReasonedError(
        screenText, keyword, value,
        QStringLiteral("the keyword names %1, outside %2, so the record was not imported").arg(what, range));
  }
  // The error line of a record whose keyword does not end in the digits it must.
  static QString KeywordWithoutDigits(const char* screenText, const char* keyword, const QString& value,
                                      const QString& digits) {
    return ReasonedError(
        screenText, keyword, value,
        QStringLiteral("the keyword does not end in %1, so the record was not imported").arg(digits));
  }

  // The error line of a value outside its field's range, naming the range.
  static QString RangeError(const char* screenText, const char* keyword, const QString& value,
                            const char* range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, "
               "so the value held was kept\r\n")
        .arg(QLatin1String(screenText), QString(QLatin1String(keyword)).leftJustified(10), value,
             QLatin1String(range));
  }

  // The error line of a number field whose value holds no number, naming
  // what the field takes.
  static QString NoNumberError(const char* screenText, const char* keyword, const QString& value,
                               const char* range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is not a number, and "
               "the "
               "field takes %4, so the value held was kept\r\n")
        .arg(QLatin1String(screenText), QString(QLatin1String(keyword)).leftJustified(10), value,
             QLatin1String(range));
  }

  // The line of a phase delay row that names only one or two of its phase
  // and stages ("none" for one it does not name).
  static QString PartialDelayError(int row, const char* phase, const char* from, const char* to) {
    return QStringLiteral(
               "Phase delay %1 names phase %2, from stage %3 and to stage %4: a phase delay names all three "
               "or none of them, so give it the rest on the Phase Delays screen, or clear it\r\n")
        .arg(row)
        .arg(QLatin1String(phase), QLatin1String(from), QLatin1String(to));
  }

  // The line of a record given again in its group ("the file", "the same
  // signal", "the same timetable entry"): the earlier value, replaced.
  static QString GivenAgain(const char* screenText, const char* keyword, const QString& earlier,
                            const char* group, const QString& later) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the record is given again later "
               "in %4, "
               "with the value [%5], which replaces this value\r\n")
        .arg(QLatin1String(screenText), QString(QLatin1String(keyword)).leftJustified(10), earlier,
             QLatin1String(group), later);
  }
  // The line of a record that gives no value after one that gave it.
  static QString NoValueAfter(const char* screenText, const char* keyword, const QString& written,
                              const QString& earlier, const char* group) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the record gives no value, and "
               "the "
               "value [%4] given before in %5 is held, so the record was not imported\r\n")
        .arg(QLatin1String(screenText), QString(QLatin1String(keyword)).leftJustified(10), written, earlier,
             QLatin1String(group));
  }

  // How many times the warning line occurs.
  static int Occurrences(const QString& report, const QString& line) {
    return static_cast<int>(report.count(line + QStringLiteral("\r\n")));
  }
};
