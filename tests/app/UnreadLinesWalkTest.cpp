// What the load cannot read costs only what could not be read, and is named
// as the engineer knows it: a walk over every line of a configuration with
// every facility on, putting a bad entry in each number entry of each line.
#include <QRegularExpression>
#include <iostream>
#include <map>
#include <set>

#include "BuildCommandsTestSupport.h"
#include "ExampleConfigurations.h"
#include "app/UnreadLinesGuard.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SectionRegistry.h"
#include "datamodel/UnreadLines.h"
#include "foundation/StringTable.h"
#include "translation/Translate.h"

namespace {

constexpr int kUnreadLinesMessage = 93200;
constexpr int kUnmatchedLine = 42049;
constexpr int kLoadSuspect = 40270;
constexpr int kSaveOverQuestion = 93260;
constexpr int kRefusedOpen = 93265;
constexpr int kErrorLine = 93266;
constexpr int kViewErrors = 40467;  // "Translation Failure. Do you wish to view the errors now ?"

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

QByteArray FileOf(const QStringList& lines) {
  return kMark + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
}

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

// Another valid number for an entry: what a file may hold there instead.
QString Variant(const QString& entry) {
  const qint64 number = entry.trimmed().toLongLong();
  return QString::number(number == 0 ? 1 : number - 1);
}

// What one load of a text left unread, and what the save then wrote.
struct Round {
  int loaded = -1;
  std::vector<UnreadLine> unread;
  int messages = 0;   // the load's one window
  int unmatched = 0;  // the old message of one window a line
  QStringList saved;
};

class UnreadLinesWalkTest : public BuildCommandsTest {
 protected:
  Round LoadAndSave(const QStringList& text) {
    Round round;
    const QString path = PathOf(QStringLiteral("Walked.QSD"));
    const QString savedPath = PathOf(QStringLiteral("WalkedSaved.QSD"));
    EXPECT_TRUE(Write(path, FileOf(text)));
    Ui().ClearRecord();
    document_.CloseSource();
    round.loaded = document_.Load(path);
    round.unread = document_.UnreadLines();
    round.messages = Ui().CountShown(kUnreadLinesMessage);
    round.unmatched = Ui().CountShown(kUnmatchedLine);
    if (round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) {
      EXPECT_EQ(document_.SaveAs(savedPath), 0);
      round.saved = LinesOf(Bytes(savedPath));
    }
    document_.CloseSource();
    return round;
  }

  // The engineer's commands on a file holding lines the load could not read:
  // Compile > All writes and builds nothing; File > Save asks, Cancel leaves
  // the bytes as they were, OK saves and the build then goes on.
  void CommandsOn(const QStringList& text) {
    const QString path = PathOf(QStringLiteral("Commanded.QSD"));
    const QString image = DataFile(QStringLiteral("Commanded.QBN"));
    ASSERT_TRUE(Write(path, FileOf(text)));
    const QByteArray bytes = Bytes(path);
    Ui().ClearRecord();
    Ui().AnswerNext(kLoadSuspect, kAnswerOk);
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    ASSERT_FALSE(UnreadLinesGuard::Of(document_).empty());
    Ui().ClearRecord();
    Run(CommandId::kCompileAll);
    EXPECT_TRUE(Ui().WasShown(kRefusedOpen));
    EXPECT_EQ(Bytes(path), bytes);
    EXPECT_FALSE(QFile::exists(image));
    Ui().ClearRecord();
    Ui().AnswerNext(kSaveOverQuestion, kAnswerCancel);
    Run(CommandId::kFileSave);
    EXPECT_TRUE(Ui().WasShown(kSaveOverQuestion));
    EXPECT_EQ(Bytes(path), bytes);
    Ui().ClearRecord();
    Ui().AnswerNext(kSaveOverQuestion, kAnswerOk);
    Run(CommandId::kFileSave);
    EXPECT_NE(Bytes(path), bytes);
    EXPECT_TRUE(UnreadLinesGuard::Of(document_).empty());
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kViewErrors, kAnswerNo);
    Run(CommandId::kCompileAll);
    EXPECT_FALSE(Ui().WasShown(kRefusedOpen));
    const QString errors = CTTranslate::GetErrorText();
    EXPECT_FALSE(errors.contains(StringTable::Instance().Format(kErrorLine, {QString()}).left(40)))
        << errors.toStdString();
    // The build went on to its end: an image, or the translation's own errors.
    EXPECT_TRUE(QFile::exists(image) || Ui().WasShown(kViewErrors));
    view_->DeletePromDoc();
    commands_->OnFileEditClose();
    QFile::remove(image);
    Ui().ClearRecord();
  }
};

// For each way of spoiling an entry and each place n: the n-th number entry
// of every line at once is spoilt, the file loaded and saved. Each spoilt line
// is either named by the load (its screen or section, the entry's place and
// the text found, its line in the file), and the load went on as if the file
// held in that entry alone what the field held before, or it is a text the
// field keeps as it stands (a name, a free text), or an entry the load takes
// no value from (a valid number put there is not kept either). Nothing else
// is named, and all is told in one window.
TEST_F(UnreadLinesWalkTest, EveryNumberEntryOfEveryLineCostsThatEntryAloneAndIsNamed) {
  const QString rich = PathOf(QStringLiteral("Rich.QSD"));
  ASSERT_EQ(WriteBuildCase(BuildCase::Clean, rich, {},
                           [] {
                             SwitchEverythingOn({"Pelko ELV", "47514 ISS 6", RichCase::kIntegral});
                           }),
            0);
  const QStringList lines = LinesOf(Bytes(rich));
  {
    const Round clean = LoadAndSave(lines);
    ASSERT_EQ(clean.loaded, kLoadOk);
    ASSERT_TRUE(clean.unread.empty());
    ASSERT_EQ(clean.saved, lines) << "the walk starts from a file the program's save writes back the same";
  }
  const std::vector<WalkLine> walk = WalkLinesOf(lines);
  ASSERT_FALSE(walk.empty());
  std::size_t mostEntries = 0;
  std::set<QString> sectionsWalked;
  for (const WalkLine& line : walk) {
    mostEntries = std::max(mostEntries, line.numberEntries.size());
    sectionsWalked.insert(line.section);
  }
  // The sections of the registry the configuration saves.
  std::set<QString> sectionsSaved;
  for (const QString& line : lines)
    if (SectionRegistry::Find(line) && line != QLatin1String("[ConfigCrc]")) sectionsSaved.insert(line);
  int named = 0;
  int keptAsText = 0;
  int notTaken = 0;
  std::map<std::size_t, Round> variants;  // by place: every walked entry there given another valid number
  for (const Bad bad : kBads) {
    bool commanded = false;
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
      const Round round = LoadAndSave(spoilt);
      ASSERT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
      ASSERT_EQ(round.saved.size(), lines.size());
      // Told once, in one window.
      EXPECT_EQ(round.messages, round.unread.empty() ? 0 : 1);
      EXPECT_EQ(round.unmatched, 0);
      std::map<int, const UnreadLine*> namedAt;
      for (const UnreadLine& unread : round.unread) {
        const int index = int(unread.lineNumber) - 1;
        EXPECT_TRUE(spoiltAt.count(index)) << "named but not spoilt: " << unread.Description().toStdString();
        namedAt[index] = &unread;
      }
      // The file as the load took it: each named line with the value its
      // field held in place of the bad entry (the whole line, for a value or
      // a list kept whole).
      QStringList held = spoilt;
      for (const auto& [index, what] : spoiltAt) {
        const auto& [entry, text] = what;
        const auto found = namedAt.find(index);
        if (found == namedAt.end()) {
          const QString& saved = round.saved[index];
          // Not named: the field keeps text as it stands and the save writes
          // it back, or it takes a blank entry as its empty value.
          if (saved == spoilt[index] || (bad == Bad::Blank && saved == lines[index])) {
            ++keptAsText;
            continue;
          }
          // Or the load takes no value from this entry at all.
          auto variant = variants.find(place);
          if (variant == variants.end()) {
            QStringList other = lines;
            for (const WalkLine& line : walk) {
              if (place >= line.numberEntries.size()) continue;
              QStringList entries = line.entries;
              entries[line.numberEntries[place]] = Variant(entries[line.numberEntries[place]]);
              other[line.index] = WithEntries(lines[line.index], entries);
            }
            Round taken = LoadAndSave(other);
            taken.saved.prepend(other.join(u'\n'));  // the text given, first
            variant = variants.emplace(place, std::move(taken)).first;
          }
          const QStringList given = variant->second.saved.front().split(u'\n');
          const bool takesAValue = variant->second.saved.size() == lines.size() + 1 &&
                                   variant->second.saved[index + 1] == given[index];
          EXPECT_FALSE(takesAValue) << "neither named nor kept: " << spoilt[index].toStdString()
                                    << " saved as " << saved.toStdString();
          ++notTaken;
          continue;
        }
        ++named;
        const UnreadLine& unread = *found->second;
        EXPECT_EQ(unread.line, spoilt[index]);
        EXPECT_TRUE(unread.entries.isEmpty() || unread.entries == QList<int>{entry + 1})
            << unread.Description().toStdString();
        EXPECT_TRUE((unread.found.isEmpty() ? unread.line : unread.found.join(u',')).contains(text))
            << unread.Description().toStdString();
        const QString description = unread.Description();
        EXPECT_TRUE(description.contains(QStringLiteral("line %1 of the file").arg(index + 1)))
            << description.toStdString();
        EXPECT_TRUE(description.contains(unread.screen.isEmpty() ? unread.section : unread.screen))
            << description.toStdString();
        EXPECT_FALSE(description.contains(QStringLiteral("::"))) << description.toStdString();
        if (unread.cause == UnreadCause::Entries) {
          QStringList entries = EntriesOf(lines[index]);
          const QStringList savedEntries = EntriesOf(round.saved[index]);
          ASSERT_EQ(savedEntries.size(), entries.size()) << round.saved[index].toStdString();
          entries[entry] = savedEntries[entry];
          held[index] = WithEntries(lines[index], entries);
        } else {
          held[index] = round.saved[index];
        }
      }
      // Every other entry of every line was read into its place: the spoilt
      // file saves as the file holding the held values does.
      const Round asHeld = LoadAndSave(held);
      for (const UnreadLine& unread : asHeld.unread)
        ADD_FAILURE() << "the held file leaves unread: " << unread.Description().toStdString();
      for (int i = 0; i < lines.size(); ++i)
        if (i < asHeld.saved.size())
          EXPECT_EQ(round.saved[i].toStdString(), asHeld.saved[i].toStdString())
              << "line " << i + 1 << " spoilt: " << spoilt[i].toStdString();
      // Once for each way of spoiling: the engineer's commands on the file.
      if (!commanded && !round.unread.empty()) {
        commanded = true;
        CommandsOn(spoilt);
      }
    }
  }
  // The sections saved that hold no number entry hold texts alone (names, reasons, reports).
  for (const QString& section : sectionsSaved)
    if (!sectionsWalked.count(section)) std::cout << "text only: " << section.toStdString() << "\n";
  EXPECT_GE(sectionsWalked.size(), 25u);
  EXPECT_GT(named, 1000);
  std::cout << "sections walked " << sectionsWalked.size() << " of " << sectionsSaved.size() << " saved, "
            << SectionRegistry::Rows().size() << " known; named " << named << ", kept as text " << keptAsText
            << ", entries the load takes no value from " << notTaken << "\n";
  RecordProperty("named", named);
  RecordProperty("keptAsText", keptAsText);
  RecordProperty("notTaken", notTaken);
}

}  // namespace
