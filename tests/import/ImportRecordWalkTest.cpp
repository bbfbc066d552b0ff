#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <map>

#include "ImportTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "import/DocumentImporters.h"
#include "import/ImportRanges.h"
#include "import/LinsigImport.h"
#include "support/TestFiles.h"

// A walk over every record both importers handle in the valid rich site files
// (V2002.ANS holds the keywords that need a junction or site of their own)
// and junction-design export, each in turn given the spellings a hand-written
// file holds, in a file that is otherwise valid, imported as Data > Import
// does. The records are those the importers' own dispatch takes: every
// record of a screen the Pim screen table gives a handler, every record of a
// group the junction-design dispatch takes (group B, which the format
// ignores, aside). Each spelling either gives a line quoting it, or is
// stored as the screen stores it: a whole number with leading zeros as the
// number, "-0" as 0; a spelling of a number field that is not a whole number
// never goes in without a line; the site file's padding adds no line.
namespace {

const QString kFixtures = QStringLiteral(JV_FIXTURES "/import/");

// A junction-design importer that remembers which records its dispatch took.
class WalkedLinsigImport : public CILinsigImport {
 public:
  std::vector<int> taken;  // the line of each record taken
  int line = 0;

 protected:
  bool HandleRecord(const QString& group, const QString& record, const QString& value) override {
    ++line;
    const bool known = CILinsigImport::HandleRecord(group, record, value);
    // Group B is taken and ignored on purpose.
    if (known && group != QLatin1String("B")) taken.push_back(line);
    return known;
  }
};

struct Totals {
  int records = 0;
  int spellings = 0;
  int stored = 0;
  int refused = 0;
};

class ImportRecordWalkTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    RegisterDocumentImporters();
    WriteFile(PathOf(QStringLiteral("WALK.cc")), ReadFile(kFixtures + QStringLiteral("V2001.cc")));
  }
  void TearDown() override {
    CJyxDoc::SetImporterMaker({});
    CILinsigImport::DeleteInstance();
    ImportTest::TearDown();
  }

  struct Outcome {
    QByteArray saved;
    QSet<QString> lines;
  };
  // Imports the lines as Data > Import does: the configuration as saved and
  // the report's lines.
  Outcome Import(const QStringList& lines, const QString& name) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    WriteFile(PathOf(name), bytes);
    doc_.CloseSource();
    Outcome outcome;
    const int result = doc_.LoadImportObjects(PathOf(name));
    EXPECT_TRUE(result == 0 || result == CJyxDoc::kImportWithErrors || result == CJyxDoc::kImportWithWarnings)
        << result;
    outcome.saved = doc_.SavedText();
    if (const CDImportErrors* report = CDImportErrors::GetPointer())
      for (const QString& line : report->GetText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        outcome.lines.insert(line);
    doc_.CloseSource();
    return outcome;
  }

  // The spellings every record is given.
  static QStringList Spellings() {
    return {QStringLiteral("2.5"), QStringLiteral("12."),  QStringLiteral("5x"),
            QStringLiteral("+5"),  QStringLiteral("-0"),   QStringLiteral("0005"),
            QStringLiteral("1e2"), QString(QChar(0x0663)), QString()};
  }
  // The spelling a screen reads a whole number as: "0005" as 5, "-0" as 0.
  static QString Canonical(const QString& spelling) {
    if (spelling == QLatin1String("0005")) return QStringLiteral("5");
    if (spelling == QLatin1String("-0")) return QStringLiteral("0");
    // A reader of times takes a full stop after the seconds.
    if (spelling == QLatin1String("12.")) return QStringLiteral("12");
    return {};
  }

  // Walks one record (the line at index of lines, its value from column
  // valueAt) through every spelling; failures are collected, totals counted.
  // extra: the field's valid ends; pastEnd: one past its range, which a line refuses.
  // numberField: a field of the importer's range table, which takes only
  // whole numbers; wholeNumber: a field the valid file gives a whole number,
  // which reads "0005" as 5 and "-0" as 0 wherever it takes them.
  void Walk(const QStringList& lines, int index, qsizetype valueAt, bool numberField, bool wholeNumber,
            const QStringList& extra, const QString& pastEnd, const QString& key, const Outcome& baseline,
            const QString& padding, Totals& totals, QStringList& failures, const QString& name,
            QSet<qsizetype>* reached = nullptr, QByteArray* notSet = nullptr) {
    ++totals.records;
    const QString head = lines[index].left(valueAt);
    std::map<QString, Outcome> canonical;
    const auto withValue = [&](const QString& value) {
      QStringList changed = lines;
      changed[index] = head + value;
      return changed;
    };
    QStringList spellings = Spellings() + extra;
    if (!pastEnd.isEmpty()) spellings << pastEnd;
    if (!padding.isEmpty()) spellings << padding;
    for (const QString& spelling : spellings) {
      ++totals.spellings;
      const Outcome outcome = Import(withValue(spelling), name);
      if (reached) *reached += ChangedSettings(outcome, baseline);
      const QString quoted = u'[' + spelling + u']';
      bool quoting = false;
      // A line quoting the value, or naming the record (a character the file
      // does not encode as written is quoted as the file's bytes read).
      for (const QString& line : outcome.lines)
        if (!baseline.lines.contains(line) && (line.contains(quoted) || line.contains(key))) quoting = true;
      const QString where = QStringLiteral("%1 [%2]").arg(lines[index].left(valueAt).simplified(), spelling);
      if (!padding.isEmpty() && spelling == padding) {
        if (notSet) *notSet = outcome.saved;
        // The padding is "not set": no line refuses it (a field left unset
        // may leave another without what it needs, which the report tells).
        for (const QString& line : outcome.lines)
          if (!baseline.lines.contains(line) && line.contains(quoted))
            failures << where + QStringLiteral(": padding gave ") + line;
        ++totals.stored;
        continue;
      }
      if (quoting) {
        ++totals.refused;
        continue;
      }
      const QString number = numberField || wholeNumber ? Canonical(spelling) : QString();
      if (!number.isEmpty() && (spelling != QLatin1String("12.") || outcome.saved != baseline.saved)) {
        if (!canonical.count(number)) canonical[number] = Import(withValue(number), name);
        if (canonical[number].saved != outcome.saved)
          failures << where + QStringLiteral(": stored otherwise than ") + number +
                          QStringLiteral(", with no line");
        ++totals.stored;
        continue;
      }
      // A number field takes only whole numbers within its range (and its
      // blank "none"): any other spelling gives a line.
      // A record the format ignores here (a facility the site does not take
      // that way) changes nothing, whatever it holds.
      const bool changed = outcome.saved != baseline.saved;
      if (changed && ((!pastEnd.isEmpty() && spelling == pastEnd) ||
                      (numberField && !spelling.isEmpty() && !extra.contains(spelling)))) {
        failures << where + QStringLiteral(": taken with no line");
        continue;
      }
      ++totals.stored;
    }
  }

  // The junction a junction-design export's header gives.
  struct Header {
    int phases = 0;
    int stages = 0;
  };
  static Header HeaderOf(const QStringList& lines) {
    Header header;
    for (const QString& line : lines) {
      if (line.startsWith(QLatin1String("A004 "))) header.phases = line.mid(5).trimmed().toInt();
      if (line.startsWith(QLatin1String("A003 "))) header.stages = line.mid(5).trimmed().toInt() + 1;
    }
    return header;
  }
  // A record number naming a phase, stage or delay row outside the
  // junction, as the record's group writes it (zero-padded to the width the
  // record gives): 0, and one past the last. silent: the format leaves the
  // record out without a word (a phase past the count).
  struct RecordNumber {
    QString record;
    bool silent = false;
  };
  static std::vector<RecordNumber> OutsideRecordNumbers(const QString& group, const QString& record,
                                                        const Header& header) {
    const auto padded = [](int number, qsizetype width) {
      return QString::number(number).rightJustified(width, u'0');
    };
    const QChar g = group.isEmpty() ? QChar() : group[0];
    if (g == u'D' || g == u'E' || g == u'F' || g == u'G' || g == u'M')
      return {{padded(0, record.size())}, {padded(header.phases + 1, record.size()), true}};
    // Group C numbers stages from 0: only one past the last is outside.
    if (g == u'C') return {{padded(header.stages, record.size())}};
    if ((g == u'H' || g == u'K') && record.size() == 4) {
      const int last = g == u'H' ? header.phases : header.stages;
      return {{QStringLiteral("00") + record.mid(2)},
              {record.left(2) + QStringLiteral("00")},
              {padded(last + 1, 2) + record.mid(2), g == u'H'}};
    }
    if (g == u'J' && record.size() >= 2) {
      const qsizetype width = record.size() - 1;
      return {{padded(0, width) + record.right(1)}, {padded(121, width) + record.right(1)}};
    }
    return {};
  }

  // The records of a site file fixture, line ends aside.
  static QStringList FixtureLines(const QString& name) {
    QStringList lines;
    for (const QByteArray& line : ReadFile(kFixtures + name).split('\n'))
      if (!line.trimmed().isEmpty()) lines << QString::fromLatin1(line).remove(u'\r');
    return lines;
  }

  // Walks every record of a screen with a handler in the site file fixture.
  void WalkPimFixture(const QString& fixture, Totals& totals, QStringList& failures) {
    const QStringList lines = FixtureLines(fixture);
    const QString name = QStringLiteral("WALK.ANS");
    const Outcome baseline = Import(lines, name);
    for (int i = 0; i < lines.size(); ++i) {
      bool isNumber = false;
      const int screen = lines[i].left(4).trimmed().toInt(&isNumber);
      const QString keyword = lines[i].mid(7, 10);
      if (!isNumber || keyword.contains(QLatin1String("DUMMYHDR"))) continue;
      const CPimImport::ScreenEntry* entry = CPimImport::FindScreen(screen);
      if (!entry || !entry->handler) continue;
      // The record's range: its valid ends and one past it.
      QStringList extra;
      QString pastEnd;
      const CPimImport::ValueField* field = CPimImport::FindValueField(screen, keyword);
      const bool wholeValue = ImportRanges::ReadNumberText(ImportRanges::Number(kByteRange), lines[i].mid(17),
                                                           ImportRanges::Padding::kDots)
                                  .form == ImportRanges::NumberForm::kWhole;
      if (field && field->check.kind == ImportRanges::ValueKind::kNumber && !field->check.rangeOf) {
        const ValueRange range = field->check.range;
        const long long scale = field->check.scale;
        extra << QString::number(range.low / scale) << QString::number(range.high / scale);
        const long long past = range.high + scale;
        if (!range.IsNone(past) && !field->check.also.Contains(past) && !field->check.alsoToo.Contains(past))
          pastEnd = QString::number(past / scale);
      }
      // "1" (or "0") outside the range rows marks a cell or a flag, found by
      // substring search: no number.
      const QString given = lines[i].mid(17).trimmed();
      const bool mark = !field && (given == QLatin1String("1") || given == QLatin1String("0"));
      QSet<qsizetype> reached;
      QByteArray notSet;
      Walk(lines, i, 17, field != nullptr, wholeValue && !mark, extra, pastEnd,
           QStringLiteral("item [%1]").arg(keyword), baseline, QStringLiteral("....."), totals, failures,
           name, &reached, &notSet);
      // The record left out of its screen (an entry without its hour, a
      // phase delay row without its delay, a time without its minutes): a
      // line says so, or it is as its padding (not set) is, or what changes
      // is the record's own field alone (what its spellings reach), never an
      // entry, a row or a signal that other records gave.
      const Outcome absent = Import(WithoutRecord(lines, i), name);
      ++totals.spellings;
      if (NewLines(absent, baseline)) {
        ++totals.refused;
      } else if (const QSet<qsizetype> changed = ChangedSettings(absent, baseline);
                 absent.saved != notSet && (changed.contains(-1) || !reached.contains(changed))) {
        failures << lines[i].left(17).simplified() +
                        QStringLiteral(" left out: changed more than its own field, with no line");
      } else {
        ++totals.stored;
      }
    }
  }

  // The record at index given again right after itself (with the value
  // again, or blank): the record given again is named, by a line quoting
  // its item; a blank given after it changes no value. A record refused as
  // the file gives it is named already, and its copy is refused alike.
  struct AgainTotals {
    int records = 0;
    int named = 0;
  };
  void WalkGivenAgain(const QStringList& lines, int index, qsizetype valueAt, const QString& key,
                      const Outcome& baseline, const QString& name, bool siteFile, AgainTotals& totals,
                      QStringList& failures) {
    ++totals.records;
    const QString where = lines[index].left(valueAt).simplified();
    const auto named = [&](const Outcome& outcome) {
      return std::any_of(outcome.lines.begin(), outcome.lines.end(), [&](const QString& line) {
        return line.contains(key) &&
               (!baseline.lines.contains(line) || line.startsWith(QLatin1String("Unable")));
      });
    };
    const auto again = [&](const QString& line) {
      return siteFile ? WithRecordAgain(lines, index, line) : WithLineAfter(lines, index, line);
    };
    const Outcome twice = Import(again(lines[index]), name);
    if (named(twice))
      ++totals.named;
    else
      failures << where + QStringLiteral(": given twice, the record given again is not named");
    // A site file's line holds its value from column 17: a blank is one blank.
    const Outcome blank =
        Import(again(lines[index].left(valueAt) + (siteFile ? QStringLiteral(" ") : QString())), name);
    if (named(blank))
      ++totals.named;
    else
      failures << where + QStringLiteral(": given again blank, the blank record is not named");
    if (!ChangedSettings(blank, baseline).isEmpty())
      failures << where + QStringLiteral(": given again blank, the blank changed a value");
  }
  // The lines with line inserted after the one at index, and, in a site
  // file, its screen's header counting one record more.
  static QStringList WithLineAfter(const QStringList& lines, int index, const QString& line) {
    QStringList with = lines;
    with.insert(index + 1, line);
    return with;
  }
  static QStringList WithRecordAgain(const QStringList& lines, int index, const QString& line) {
    QStringList with = WithLineAfter(lines, index, line);
    const QString screen = lines[index].left(4);
    for (int h = index - 1; h >= 0; --h) {
      if (lines[h].left(4) != screen) break;
      if (lines[h].mid(7, 10).trimmed() != QLatin1String("DUMMYHDR")) continue;
      with[h] = lines[h].left(17) + QString::number(lines[h].mid(17).trimmed().toInt() + 1);
      break;
    }
    return with;
  }

  // The site file's lines without the record at index, its screen's header
  // counting one record fewer, so that the count check stays quiet.
  static QStringList WithoutRecord(const QStringList& lines, int index) {
    QStringList without = lines;
    const QString screen = lines[index].left(4);
    for (int h = index - 1; h >= 0; --h) {
      if (lines[h].left(4) != screen) break;
      if (lines[h].mid(7, 10).trimmed() != QLatin1String("DUMMYHDR")) continue;
      without[h] = lines[h].left(17) + QString::number(lines[h].mid(17).trimmed().toInt() - 1);
      break;
    }
    without.removeAt(index);
    return without;
  }

  // The lines of the saved configuration that differ from the baseline's,
  // by place; -1 when the configuration has a line more or fewer.
  static QSet<qsizetype> ChangedSettings(const Outcome& outcome, const Outcome& baseline) {
    const QList<QByteArray> a = Settings(outcome.saved), b = Settings(baseline.saved);
    if (a.size() != b.size()) return {-1};
    QSet<qsizetype> changed;
    for (qsizetype i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) changed.insert(i);
    return changed;
  }
  // The saved lines without the import report and the checksum that covers
  // it, which name the report's own lines.
  static QList<QByteArray> Settings(const QByteArray& saved) {
    QList<QByteArray> kept;
    bool skip = false;
    for (const QByteArray& line : saved.split('\n')) {
      if (line.contains("[DImportErrors]") || line.contains("[ConfigCrc]"))
        skip = true;
      else if (line.startsWith('[') || line.startsWith("\xEF\xBB\xBF["))
        skip = false;
      if (!skip) kept << line;
    }
    return kept;
  }

  // Whether the import gave a line the baseline did not.
  static bool NewLines(const Outcome& outcome, const Outcome& baseline) {
    return std::any_of(outcome.lines.begin(), outcome.lines.end(),
                       [&](const QString& line) { return !baseline.lines.contains(line); });
  }
};

// The site file fixtures the walk takes its records from: the rich file,
// and one of the records that need a junction or site of their own (stages
// past 7, the facilities that the rich file does not ask for).
const char* const kWalkedSiteFiles[] = {"V2001.ANS", "V2002.ANS"};

// The rich site files: every record of a screen with a handler.
TEST_F(ImportRecordWalkTest, EveryPimRecordStoresWhatTheScreenWouldOrGivesALine) {
  Totals totals;
  QStringList failures;
  for (const char* fixture : kWalkedSiteFiles) WalkPimFixture(QLatin1String(fixture), totals, failures);
  std::cout << "Pim walk: records " << totals.records << ", spellings " << totals.spellings << ", stored "
            << totals.stored << ", refused with a line " << totals.refused << std::endl;
  EXPECT_GT(totals.records, 300);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << failures.join(u'\n').toStdString();
}

// Every record the site-file dispatch takes in the walked fixtures, given
// twice and given again blank: the record given again is named, and a blank
// never changes a value the file gave before it.
TEST_F(ImportRecordWalkTest, EveryPimRecordGivenAgainIsNamedAndABlankChangesNothing) {
  AgainTotals totals;
  QStringList failures;
  for (const char* fixture : kWalkedSiteFiles) {
    const QStringList lines = FixtureLines(QLatin1String(fixture));
    const QString name = QStringLiteral("WALK.ANS");
    const Outcome baseline = Import(lines, name);
    for (int i = 0; i < lines.size(); ++i) {
      bool isNumber = false;
      const int screen = lines[i].left(4).trimmed().toInt(&isNumber);
      const QString keyword = lines[i].mid(7, 10);
      if (!isNumber || keyword.contains(QLatin1String("DUMMYHDR"))) continue;
      const CPimImport::ScreenEntry* entry = CPimImport::FindScreen(screen);
      if (!entry || !entry->handler) continue;
      WalkGivenAgain(lines, i, 17, QStringLiteral("item [%1]").arg(keyword), baseline, name, true, totals,
                     failures);
    }
  }
  std::cout << "Pim walk given again: records " << totals.records << ", named " << totals.named << std::endl;
  EXPECT_GT(totals.records, 300);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << failures.join(u'\n').toStdString();
}

// Every record the junction-design dispatch takes (group B, which the format
// ignores, and the header counts, which have their own lines, aside), given
// twice and given again blank, as the site file's are.
TEST_F(ImportRecordWalkTest, EveryJunctionDesignRecordGivenAgainIsNamedAndABlankChangesNothing) {
  QStringList lines;
  for (const QByteArray& line : ReadFile(kFixtures + QStringLiteral("V2001.DAT")).split('\n'))
    if (!line.trimmed().isEmpty()) lines << QString::fromLatin1(line).remove(u'\r');
  const QString name = QStringLiteral("WALK.DAT");
  const Outcome baseline = Import(lines, name);
  AgainTotals totals;
  QStringList failures;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString group = line.left(1);
    const QString record = line.mid(1, line.indexOf(u' ') - 1);
    if (line == QLatin1String("EOF") || group == QLatin1String("B") ||
        (group == QLatin1String("A") && record != QLatin1String("001")))
      continue;
    WalkGivenAgain(lines, i, line.indexOf(u' ') + 1, QStringLiteral("[%1]").arg(group + record), baseline,
                   name, false, totals, failures);
  }
  std::cout << "Junction-design walk given again: records " << totals.records << ", named " << totals.named
            << std::endl;
  EXPECT_GT(totals.records, 40);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << failures.join(u'\n').toStdString();
}

// Every keyword a site-file handler reads, found in the handlers' own
// sources (the keywords they search for and those their tables' rows name),
// is held by a record of
// one of its screens in a walked fixture; every group the junction-design
// dispatch hands to a handler by a record of the walked export.
TEST_F(ImportRecordWalkTest, EveryKeywordTheHandlersReadIsWalked) {
  const QDir sources(QStringLiteral(JV_FIXTURES "/../../src/import"));
  // The walked records: screen and keyword.
  std::vector<std::pair<int, QString>> walked;
  for (const char* fixture : kWalkedSiteFiles)
    for (const QString& line : FixtureLines(QLatin1String(fixture))) {
      bool isNumber = false;
      const int screen = line.left(4).trimmed().toInt(&isNumber);
      if (isNumber && line.size() >= 18) walked.emplace_back(screen, line.mid(7, 10));
    }
  const QRegularExpression handler(QStringLiteral(R"(void CPimImport::(Screen\d+import)\()"));
  // A keyword a handler searches for, or one a row of its tables names.
  const QRegularExpression read(
      QStringLiteral(R"re((?:keyword|trimmed)\.(?:contains|startsWith)\(QLatin1String\("([^"]+)"\))re"));
  const QRegularExpression tableRow(QStringLiteral(R"re(^\s*\{.*$)re"), QRegularExpression::MultilineOption);
  const QRegularExpression named(QStringLiteral(R"re("([A-Z][A-Z0-9 ]+)")re"));
  QStringList unwalked;
  int keywords = 0;
  for (const QString& file : sources.entryList({QStringLiteral("Pim*.cpp")}, QDir::Files)) {
    const QString text = QString::fromUtf8(ReadFile(sources.filePath(file)));
    // The screens of the handlers the file holds.
    QSet<int> screens;
    for (auto match = handler.globalMatch(text); match.hasNext();) {
      const QString name = match.next().captured(1);
      for (const CPimImport::ScreenEntry& entry : CPimImport::ScreenTable())
        if (entry.handler && CPimImport::HandlerName(entry) == name)
          for (const int screen : entry.screens) screens.insert(screen);
    }
    if (screens.isEmpty()) continue;
    QStringList found;
    for (auto match = read.globalMatch(text); match.hasNext();) found << match.next().captured(1);
    for (auto row = tableRow.globalMatch(text); row.hasNext();)
      for (auto match = named.globalMatch(row.next().captured(0)); match.hasNext();)
        found << match.next().captured(1);
    QSet<QString> seen;
    for (const QString& keyword : found) {
      if (seen.contains(keyword)) continue;
      seen.insert(keyword);
      ++keywords;
      const bool held = std::any_of(walked.begin(), walked.end(), [&](const auto& record) {
        return screens.contains(record.first) && record.second.contains(keyword);
      });
      if (!held) unwalked << file + QStringLiteral(": ") + keyword;
    }
  }
  EXPECT_GT(keywords, 100);
  EXPECT_TRUE(unwalked.isEmpty()) << "keywords read but walked in no record:\n"
                                  << unwalked.join(u'\n').toStdString();
  // The junction-design groups the dispatch hands to a field handler.
  const QString linsig = QString::fromUtf8(ReadFile(sources.filePath(QStringLiteral("LinsigImport.cpp"))));
  const QRegularExpression dispatched(
      QStringLiteral(R"(case u'([A-Z])': handler = &CILinsigImport::Field([A-Z])import)"));
  QString groups;
  for (auto match = dispatched.globalMatch(linsig); match.hasNext();) groups += match.next().captured(1);
  EXPECT_GE(groups.size(), 10);
  const QByteArray exported = ReadFile(kFixtures + QStringLiteral("V2001.DAT"));
  for (const QChar group : groups)
    EXPECT_TRUE(exported.startsWith(group.toLatin1()) ||
                exported.contains("\n" + QByteArray(1, group.toLatin1())))
        << "group " << group.toLatin1() << " read but walked in no record";
}

// The rich junction-design export: every record its dispatch takes.
TEST_F(ImportRecordWalkTest, EveryJunctionDesignRecordStoresWhatTheScreenWouldOrGivesALine) {
  QStringList lines;
  for (const QByteArray& line : ReadFile(kFixtures + QStringLiteral("V2001.DAT")).split('\n'))
    if (!line.trimmed().isEmpty()) lines << QString::fromLatin1(line).remove(u'\r');
  // The records the dispatch takes, by line.
  {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
    PlainTextFile& file = OpenBytes(bytes, QStringLiteral("SEEN.DAT"));
    auto* seen = new WalkedLinsigImport;
    ASSERT_TRUE(seen->Prepare(file));
    seen->Import(QStringLiteral("SEEN.DAT"), file);
    file_.Close();
    const std::vector<int> taken = seen->taken;
    delete seen;
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    const QString name = QStringLiteral("WALK.DAT");
    const Outcome baseline = Import(lines, name);
    const Header header = HeaderOf(lines);
    Totals totals;
    QStringList failures;
    for (const int taken1 : taken) {
      const int i = taken1 - 1;
      const QString& line = lines[i];
      const QString group = line.left(1);
      const QString record = line.mid(1, line.indexOf(u' ') - 1);
      // The header counts have their own walk (a count that is not a whole number makes no junction).
      if (group == QLatin1String("A") && record != QLatin1String("001")) continue;
      const CILinsigImport::ValueField* field = CILinsigImport::FindValueField(group, record);
      QStringList extra;
      QString pastEnd;
      if (field && field->check.kind == ImportRanges::ValueKind::kNumber) {
        const ValueRange range = field->check.range;
        extra << QString::number(range.low) << QString::number(range.high);
        if (range.high + 1 != range.none) pastEnd = QString::number(range.high + 1);
      }
      const bool wholeValue =
          ImportRanges::ReadNumberText(ImportRanges::Number(kByteRange), line.mid(line.indexOf(u' ') + 1),
                                       ImportRanges::Padding::kNone)
              .form == ImportRanges::NumberForm::kWhole;
      Walk(lines, i, line.indexOf(u' ') + 1, field != nullptr, wholeValue, extra, pastEnd,
           QStringLiteral("[%1]").arg(group + record), baseline, QString(), totals, failures, name);
      const QString where = group + record;
      // The record left out: a phase delay row without one of its records
      // gives a line or is not written at all; any other record fills its
      // own field alone.
      QStringList without = lines;
      without.removeAt(i);
      const Outcome absent = Import(without, name);
      ++totals.spellings;
      if (NewLines(absent, baseline)) {
        ++totals.refused;
      } else if (group == QLatin1String("J")) {
        QStringList withoutRow;
        for (const QString& other : lines)
          if (!other.startsWith(u'J') ||
              other.mid(1, other.indexOf(u' ') - 1).chopped(1) != record.chopped(1))
            withoutRow << other;
        if (absent.saved != Import(withoutRow, name).saved)
          failures << where + QStringLiteral(" left out: its row was written without it, with no line");
        else
          ++totals.stored;
      } else {
        ++totals.stored;
      }
      // Record numbers 0 and one past the last: stored nowhere, and a line
      // says so, except for a phase past the count, which the format leaves
      // out without a word (as it leaves out the record itself).
      for (const RecordNumber& number : OutsideRecordNumbers(group, record, header)) {
        QStringList changed = lines;
        changed[i] = group + number.record + line.mid(1 + record.size());
        const Outcome outside = Import(changed, name);
        ++totals.spellings;
        const QString at = QStringLiteral("%1 as %2").arg(where, group + number.record);
        if (NewLines(outside, baseline)) {
          ++totals.refused;
        } else if (number.silent && outside.saved == absent.saved) {
          ++totals.stored;
        } else {
          failures << at + (outside.saved == absent.saved ? QStringLiteral(": no line")
                                                          : QStringLiteral(": stored, with no line"));
        }
      }
    }
    std::cout << "Junction-design walk: records " << totals.records << ", spellings " << totals.spellings
              << ", stored " << totals.stored << ", refused with a line " << totals.refused << std::endl;
    EXPECT_GT(totals.records, 40);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n"
                                    << failures.join(u'\n').toStdString();
  }
}

}  // namespace
