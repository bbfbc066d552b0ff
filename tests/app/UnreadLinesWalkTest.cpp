// What the load cannot read costs only what could not be read, and is named
// as the engineer knows it: a walk over every line of a configuration with
// every facility on, putting a bad entry in each number entry of each line.
#include <QRegularExpression>
#include <map>
#include <set>

#include "BuildCommandsTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SectionRegistry.h"
#include "datamodel/UnreadLines.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kUnreadLinesMessage = 93200;

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

const QByteArray kMark("\xEF\xBB\xBF");

// The lines of a file the program wrote (mark, CR LF line ends).
QStringList LinesOf(const QByteArray& bytes) {
  QByteArray body = bytes.startsWith(kMark) ? bytes.mid(kMark.size()) : bytes;
  QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray FileOf(const QStringList& lines) { return kMark + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8(); }

// A field line's entries: the value after the key split at its commas, what
// follows the last comma left out when it is blank.
QStringList EntriesOf(const QString& line) {
  const qsizetype colon = line.indexOf(u':');
  QStringList entries = line.mid(colon + 1).split(u',');
  if (entries.size() > 1 && entries.last().trimmed().isEmpty()) entries.removeLast();
  return entries;
}

QString WithEntries(const QString& line, const QStringList& entries) {
  const qsizetype colon = line.indexOf(u':');
  const bool commaEnded = line.trimmed().endsWith(u',');
  return line.left(colon + 1) + entries.join(u',') + (commaEnded ? QStringLiteral(",") : QString());
}

bool IsNumber(const QString& entry) {
  static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+\\s*$"));
  return number.match(entry).hasMatch();
}

// The ways an entry is made unreadable: a fraction, trailing text, a value
// past every field's width, a blank entry in the middle of a list.
enum class Bad { Fraction, Trailing, PastWidth, Blank };
constexpr Bad kBads[] = {Bad::Fraction, Bad::Trailing, Bad::PastWidth, Bad::Blank};

QString Spoilt(const QString& entry, Bad bad) {
  const QString number = entry.trimmed();
  switch (bad) {
    case Bad::Fraction: return u' ' + number + QStringLiteral(".5");
    case Bad::Trailing: return u' ' + number + QStringLiteral("x");
    case Bad::PastWidth: return QStringLiteral(" 99999999999999999999");
    case Bad::Blank: return QStringLiteral(" ");
  }
  return entry;
}

// A line the walk spoils: its place in the file, its section and entries.
struct WalkLine {
  int index;  // 0 first
  QString section;
  QStringList entries;
  std::vector<int> numberEntries;  // indexes of the entries that are numbers
};

// Every field line of the sections the registry knows, except the checksum
// section, which a load tests rather than reads.
std::vector<WalkLine> WalkLinesOf(const QStringList& lines) {
  std::vector<WalkLine> walk;
  QString section;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (const SectionRow* row = SectionRegistry::Find(line)) {
      section = QLatin1String(row->header);
      continue;
    }
    if (section.isEmpty() || section == QLatin1String("[ConfigCrc]") || !line.contains(u':') ||
        line.startsWith(QLatin1String("**")))
      continue;
    WalkLine each{i, section, EntriesOf(line), {}};
    for (int e = 0; e < each.entries.size(); ++e)
      if (IsNumber(each.entries[e])) each.numberEntries.push_back(e);
    if (!each.numberEntries.empty()) walk.push_back(each);
  }
  return walk;
}

class UnreadLinesWalkTest : public BuildCommandsTest {};

// For each way of spoiling an entry and each place n: the n-th number entry
// of every line at once is spoilt, the file loaded and saved. Each spoilt line
// is either named by the load (its screen or section, the entry's place and
// the text found, its line in the file), with every other entry of it read
// into its place, or it is a text the field keeps as it stands (a name, a
// free text): the save writes it back unchanged. Nothing else is named.
TEST_F(UnreadLinesWalkTest, EveryNumberEntryOfEveryLineCostsThatEntryAloneAndIsNamed) {
  const QString clean = CasePath(BuildCase::Clean);
  const QByteArray original = Bytes(clean);
  const QStringList lines = LinesOf(original);
  const std::vector<WalkLine> walk = WalkLinesOf(lines);
  ASSERT_FALSE(walk.empty());
  std::size_t mostEntries = 0;
  std::set<QString> sectionsWalked;
  for (const WalkLine& line : walk) {
    mostEntries = std::max(mostEntries, line.numberEntries.size());
    sectionsWalked.insert(line.section);
  }
  const QString spoiltPath = PathOf(QStringLiteral("Spoilt.QSD"));
  const QString savedPath = PathOf(QStringLiteral("SpoiltSaved.QSD"));
  int named = 0;
  int keptAsText = 0;
  for (const Bad bad : kBads) {
    for (std::size_t place = 0; place < mostEntries; ++place) {
      QStringList spoilt = lines;
      // The line index of each spoilt line, with the entry spoilt and its text.
      std::map<int, std::pair<int, QString>> spoiltAt;
      for (const WalkLine& line : walk) {
        if (place >= line.numberEntries.size()) continue;
        const int entry = line.numberEntries[place];
        // A blank entry is one in the middle of a list.
        if (bad == Bad::Blank && (line.entries.size() < 2 || entry == line.entries.size() - 1)) continue;
        QStringList entries = line.entries;
        entries[entry] = Spoilt(entries[entry], bad);
        spoilt[line.index] = WithEntries(lines[line.index], entries);
        spoiltAt[line.index] = {entry, entries[entry].trimmed()};
      }
      if (spoiltAt.empty()) continue;
      SCOPED_TRACE(QStringLiteral("bad kind %1, number entry %2").arg(int(bad)).arg(place).toStdString());
      ASSERT_TRUE(Write(spoiltPath, FileOf(spoilt)));
      Ui().ClearRecord();
      document_.CloseSource();
      const int loaded = document_.Load(spoiltPath);
      ASSERT_TRUE(loaded == kLoadOk || loaded == kLoadChecksumSuspect) << loaded;
      // Told once, in one window.
      EXPECT_EQ(Ui().CountShown(kUnreadLinesMessage), document_.UnreadLines().empty() ? 0 : 1);
      EXPECT_EQ(Ui().CountShown(42049), 0);
      std::map<int, const UnreadLine*> namedAt;
      for (const UnreadLine& unread : document_.UnreadLines()) {
        const int index = int(unread.lineNumber) - 1;
        EXPECT_TRUE(spoiltAt.count(index)) << "named but not spoilt: " << unread.Description().toStdString();
        namedAt[index] = &unread;
      }
      ASSERT_EQ(document_.SaveAs(savedPath), 0);
      const QStringList saved = LinesOf(Bytes(savedPath));
      for (const auto& [index, what] : spoiltAt) {
        const auto& [entry, text] = what;
        const auto found = namedAt.find(index);
        if (found == namedAt.end()) {
          // A navigator line whose screen cannot be told is of a screen the
          // program does not have: passed over on purpose.
          if (lines[index].startsWith(QLatin1String("Screen:")) && (entry == 0 || entry == 3)) continue;
          // Not named: the field keeps text as it stands and the save writes
          // it back, or it takes a blank entry as its empty value.
          EXPECT_TRUE(saved.contains(spoilt[index]) || (bad == Bad::Blank && saved.contains(lines[index])))
              << "neither named nor kept: " << spoilt[index].toStdString();
          ++keptAsText;
          continue;
        }
        ++named;
        const UnreadLine& unread = *found->second;
        EXPECT_EQ(unread.line, spoilt[index]);
        EXPECT_TRUE(unread.entries.isEmpty() || unread.entries == QList<int>{entry + 1})
            << unread.Description().toStdString();
        EXPECT_TRUE(unread.found.join(u',').contains(text)) << unread.Description().toStdString();
        const QString description = unread.Description();
        EXPECT_TRUE(description.contains(QStringLiteral("line %1 of the file").arg(index + 1)))
            << description.toStdString();
        EXPECT_TRUE(description.contains(unread.screen.isEmpty() ? unread.section : unread.screen))
            << description.toStdString();
        EXPECT_FALSE(description.contains(QStringLiteral("::"))) << description.toStdString();
        // Every other entry of the line was read into its place: the save
        // writes them back as they were (the spoilt one keeps what it held).
        if (saved.size() == lines.size() && unread.cause == UnreadCause::Entries) {
          const QStringList before = EntriesOf(lines[index]);
          const QStringList after = EntriesOf(saved[index]);
          ASSERT_EQ(after.size(), before.size()) << saved[index].toStdString();
          for (int e = 0; e < before.size(); ++e)
            if (e != entry)
              EXPECT_EQ(after[e].trimmed(), before[e].trimmed())
                  << "entry " << e + 1 << " of " << spoilt[index].toStdString();
        }
      }
    }
  }
  // The walk reached the sections of every facility the configuration has on.
  EXPECT_GE(sectionsWalked.size(), 40u);
  EXPECT_GT(named, 1000);
  RecordProperty("named", named);
  RecordProperty("keptAsText", keptAsText);
}

}  // namespace
