// What the load cannot read costs only what could not be read, and is named
// as the engineer knows it: a walk over every line of a configuration with
// every facility on, putting a bad entry in each number entry of each line.
#include <QRegularExpression>
#include <algorithm>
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
#include "support/StandInUiServices.h"
#include "translation/Translate.h"

namespace {

constexpr int kUnreadLinesMessage = 93200;
constexpr int kUnmatchedLine = 42049;
constexpr int kLoadSuspect = 40270;
constexpr int kSaveOverQuestion = 93260;
constexpr int kRefusedOpen = 93265;
constexpr int kErrorLine = 93266;
constexpr int kViewErrors = 40467;  // "Translation Failure. Do you wish to view the errors now ?"
constexpr int kConditioningErrors =
    40415;  // "Conditioning Compilation Failure. Do you wish to view the errors now?"

// The build's questions answered No (optimise the I/O, view the errors); the
// rest to the scripted services, which record each.
class BuildQuestionsDeclined : public StandInUiServices {
 public:
  int ShowMessage(const MessageRequest& request) override {
    if (request.stringId == kViewErrors || request.stringId == kConditioningErrors ||
        request.stringId == 42195)
      Ui().AnswerNext(request.stringId, kAnswerNo);
    return Ui().ShowMessage(request);
  }
};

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

// Where two texts part, for a failure message: the first line of each that differs.
std::string FirstDifference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i))
      return "line " + std::to_string(i + 1) + ": \"" + a.value(i).toStdString() + "\" against \"" +
             b.value(i).toStdString() + "\", after \"" +
             a.mid(std::max<qsizetype>(0, i - 4), 4).join(u'|').toStdString() + "\"";
  return {};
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
// A negative number: -100 is no value of a field the program writes without
// sign (8 and 16 bits), which takes -1 as its top value; a field written
// with its sign keeps either (a 32-bit one may keep the bits).
enum class Bad { Fraction, Trailing, PastWidth, Blank, Negative, MinusOne };
constexpr Bad kBads[] = {Bad::Fraction, Bad::Trailing, Bad::PastWidth,
                         Bad::Blank,    Bad::Negative, Bad::MinusOne};

// The byte fields earlier versions wrote as signed bytes (the external
// sensors' drives, a switched sign's as a negative number): a negative number
// there reads as the same byte.
bool WrittenSignedByEarlierVersions(const QString& line) { return line.startsWith(QLatin1String("Drive:")); }

QString Spoilt(const QString& entry, Bad bad) {
  const QString number = entry.trimmed();
  switch (bad) {
    case Bad::Fraction: return u' ' + number + QStringLiteral(".5");
    case Bad::Trailing: return u' ' + number + QStringLiteral("x");
    case Bad::PastWidth: return QStringLiteral(" 99999999999999999999");
    case Bad::Blank: return QStringLiteral(" ");
    case Bad::Negative: return QStringLiteral(" -100");
    case Bad::MinusOne: return QStringLiteral(" -1");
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
    // Lines that take no part in the checksum leave it as it was.
    document_.CloseSource();
    const bool suspect = document_.Load(path) == kLoadChecksumSuspect;
    document_.CloseSource();
    Ui().ClearRecord();
    if (suspect) Ui().AnswerNext(kLoadSuspect, kAnswerOk);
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
    {
      // What the save wrote may not compile (a list of conditioning cut
      // short): the build's questions on errors are answered No.
      BuildQuestionsDeclined declined;
      Run(CommandId::kCompileAll);
    }
    EXPECT_FALSE(Ui().WasShown(kRefusedOpen));
    const QString errors = CTTranslate::GetErrorText();
    EXPECT_FALSE(errors.contains(StringTable::Instance().Format(kErrorLine, {QString()}).left(40)))
        << errors.toStdString();
    // The build went on to its end: an image, or the build's own errors.
    EXPECT_TRUE(QFile::exists(image) || Ui().WasShown(kViewErrors) || Ui().WasShown(kConditioningErrors));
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
  int signKept = 0;
  int top = 0;
  int reshaped = 0;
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
        if (bad == Bad::MinusOne && line.entries[entry].trimmed() == QLatin1String("-1")) continue;
        QStringList entries = line.entries;
        entries[entry] = Spoilt(entries[entry], bad);
        spoilt[line.index] = WithEntries(lines[line.index], entries);
        spoiltAt[line.index] = {entry, entries[entry].trimmed()};
      }
      if (spoiltAt.empty()) continue;
      SCOPED_TRACE(QStringLiteral("bad kind %1, number entry %2").arg(int(bad)).arg(place).toStdString());
      const Round round = LoadAndSave(spoilt);
      ASSERT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
      if (bad == Bad::MinusOne && round.saved.size() != lines.size()) {
        // -1 is the top of a byte, taken as written: where it stands in a
        // count or flag that shapes the configuration (a phase's realness),
        // the configuration saved has another shape. What is named is a
        // spoilt line (a count of 32 bits, which -1 cannot be).
        for (const UnreadLine& unread : round.unread)
          EXPECT_TRUE(spoiltAt.count(int(unread.lineNumber) - 1))
              << "named but not spoilt: " << unread.Description().toStdString();
        ++reshaped;
        continue;
      }
      ASSERT_EQ(round.saved.size(), lines.size()) << FirstDifference(round.saved, lines);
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
          // Or a field written with its sign keeps it (a 32- or 64-bit mask
          // its bits), and -1 in one written without sign is its top value.
          const QString savedEntry = EntriesOf(saved).value(entry).trimmed();
          if (bad == Bad::Negative &&
              (savedEntry == QLatin1String("-100") || savedEntry == QLatin1String("4294967196") ||
               savedEntry == QLatin1String("18446744073709551516") ||
               (WrittenSignedByEarlierVersions(saved) && savedEntry == QLatin1String("156")))) {
            ++signKept;
            continue;
          }
          // The top of a flag written as 0 or 1 is 1.
          if (bad == Bad::MinusOne &&
              QStringList{QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("255"),
                          QStringLiteral("65535"), QStringLiteral("4294967295"),
                          QStringLiteral("18446744073709551615")}
                  .contains(savedEntry)) {
            ++top;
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
      for (int i = 0; i < lines.size() && i < asHeld.saved.size(); ++i) {
        EXPECT_EQ(round.saved[i].toStdString(), asHeld.saved[i].toStdString())
            << "line " << i + 1 << " spoilt: " << spoilt[i].toStdString();
      }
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
            << ", entries the load takes no value from " << notTaken << ", -100 kept with its bits "
            << signKept << ", -1 read as the top " << top << " (in " << reshaped
            << " rounds a -1 reshaped the configuration)\n";
  RecordProperty("named", named);
  RecordProperty("keptAsText", keptAsText);
  RecordProperty("notTaken", notTaken);
}

// What the walk of one kind of line saw: lines named, kept as text by their
// field, and lines a field takes by design (fewer entries, or given again).
struct Tally {
  int lines = 0;
  int named = 0;
  int keptAsText = 0;
  int byDesign = 0;
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
  return out << t.lines << " lines: named " << t.named << ", kept as text " << t.keptAsText << ", by design "
             << t.byDesign;
}

// The fields whose lines may hold fewer entries than the program writes:
// the phase delay rows, the priority unit lines (which take their missing
// last values from the line before), the priority time sets' times, and the
// navigator's lines as earlier versions wrote them.
bool TakesFewerByDesign(const QString& line) {
  static const QStringList keys = {QStringLiteral("Delay Phase:"),     QStringLiteral("From Stage:"),
                                   QStringLiteral("To Stage:"),        QStringLiteral("By (X) Seconds:"),
                                   QStringLiteral("Unit :"),           QStringLiteral("PriMaxTimes:"),
                                   QStringLiteral("PriExtIntTimes:"),  QStringLiteral("PriExtDecTimes:"),
                                   QStringLiteral("PriInhibitTimes:"), QStringLiteral("Screen:")};
  for (const QString& key : keys)
    if (line.startsWith(key)) return true;
  return false;
}

// The lines of a list that add to it however many there are.
bool RepeatsByDesign(const QString& line) { return line.startsWith(QLatin1String("LslsPhaseColour:")); }

// Of such a list line, the entry that counts the outputs after it: the save
// writes the number of outputs read, so a line cut inside its outputs is
// saved with the count of the whole ones it gave.
constexpr int kOutputCountEntry = 2;

// The sections of the registry a file holds, each from its header up to and
// including its end line, by the index of the header line.
std::map<int, int> SectionEnds(const QStringList& lines) {
  std::map<int, int> ends;
  int header = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (SectionRegistry::Find(lines[i])) header = i;
    if (header >= 0 && lines[i].contains(QLatin1String("**EOO"))) {
      ends[header] = i;
      header = -1;
    }
  }
  return ends;
}

// A text no line of the file holds: `base` and a number.
QString Unheld(const QStringList& lines, const QString& base) {
  for (int n = 7;; n += 10) {
    const QString text = base + QString::number(n);
    if (!lines.contains(text)) return text;
  }
}

// Every other kind of line a load once took without a word (the walk above
// gives each number entry a negative value), put in every section of the
// registry a configuration with every facility on saves (found from the
// registry, as the walk above): each list cut short, lines of foreign keys,
// each field line given twice, and a line after each section. Each such line
// is named and held (nothing writes over it without the engineer's word:
// Compile > All writes nothing, a cancelled save leaves the bytes), or its
// field keeps it as text, or the field takes it by design.
TEST_F(UnreadLinesWalkTest, EveryKindOfLineNotReadWholeIsNamedAndHeld) {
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
    ASSERT_EQ(clean.saved, lines);
  }
  const std::map<int, int> sections = SectionEnds(lines);
  std::map<std::string, Tally> tallies;

  // The named lines of a round, by their index in the text loaded.
  const auto namedOf = [](const Round& round) {
    std::map<int, const UnreadLine*> named;
    for (const UnreadLine& unread : round.unread) named[int(unread.lineNumber) - 1] = &unread;
    return named;
  };
  const auto expectNamedAsLoaded = [](const UnreadLine& unread, const QStringList& text, int index) {
    EXPECT_EQ(unread.line, text[index]);
    EXPECT_TRUE(unread.Description().contains(QStringLiteral("line %1 of the file").arg(index + 1)))
        << unread.Description().toStdString();
  };

  // ---- every list cut short: the first half of its entries, no comma after
  {
    Tally& tally = tallies["cut short"];
    QStringList spoilt = lines;
    std::map<int, int> cutAt;  // line index -> entries kept
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
      if (SectionRegistry::Find(lines[i])) {
        section = lines[i];
        continue;
      }
      if (section.isEmpty() || section == QLatin1String("[ConfigCrc]") ||
          lines[i].startsWith(QLatin1String("**")) || !lines[i].contains(u':'))
        continue;
      const QStringList entries = EntriesOf(lines[i]);
      if (entries.size() < 2) continue;
      const int kept = int((entries.size() + 1) / 2);
      spoilt[i] = lines[i].left(lines[i].indexOf(u':') + 1) + entries.mid(0, kept).join(u',');
      cutAt[i] = kept;
    }
    const Round round = LoadAndSave(spoilt);
    ASSERT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
    ASSERT_EQ(round.saved.size(), lines.size());
    const std::map<int, const UnreadLine*> named = namedOf(round);
    for (const auto& [index, unread] : named)
      EXPECT_TRUE(cutAt.count(index)) << "named but not cut: " << unread->Description().toStdString();
    for (const auto& [index, kept] : cutAt) {
      ++tally.lines;
      const auto found = named.find(index);
      if (found != named.end()) {
        ++tally.named;
        expectNamedAsLoaded(*found->second, spoilt, index);
        // The entries the line gives were read.
        if (found->second->cause == UnreadCause::Short) {
          const QStringList given = EntriesOf(spoilt[index]);
          const QStringList saved = EntriesOf(round.saved[index]);
          for (int e = 0; e < given.size() && e < saved.size(); ++e)
            if (!(RepeatsByDesign(spoilt[index]) && e == kOutputCountEntry))
              EXPECT_EQ(saved[e].trimmed(), given[e].trimmed()) << spoilt[index].toStdString();
        }
      } else if (TakesFewerByDesign(spoilt[index])) {
        ++tally.byDesign;
      } else if (round.saved[index] == spoilt[index]) {
        ++tally.keptAsText;
      } else {
        ADD_FAILURE() << "cut short and not named: " << spoilt[index].toStdString() << " saved as "
                      << round.saved[index].toStdString();
      }
    }
    CommandsOn(spoilt);
  }

  // ---- lines inserted: foreign keys after each header, each field line
  // given twice, a line after each section
  const auto walkInserted = [&](const char* kind, const std::function<QStringList(int index)>& before,
                                const std::function<QStringList(int index)>& after) {
    Tally& tally = tallies[kind];
    QStringList spoilt;
    std::map<int, int> insertedAt;  // index in the spoilt text -> index of the line it goes with
    for (int i = 0; i < lines.size(); ++i) {
      for (const QString& line : before(i)) {
        insertedAt[int(spoilt.size())] = i;
        spoilt << line;
      }
      spoilt << lines[i];
      for (const QString& line : after(i)) {
        insertedAt[int(spoilt.size())] = i;
        spoilt << line;
      }
    }
    ASSERT_FALSE(insertedAt.empty());
    const Round round = LoadAndSave(spoilt);
    ASSERT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
    const std::map<int, const UnreadLine*> named = namedOf(round);
    for (const auto& [index, unread] : named)
      EXPECT_TRUE(insertedAt.count(index))
          << kind << ": named but not inserted: " << unread->Description().toStdString();
    QStringList saved = round.saved;
    for (const auto& [index, original] : insertedAt) {
      ++tally.lines;
      const auto found = named.find(index);
      if (found != named.end()) {
        ++tally.named;
        expectNamedAsLoaded(*found->second, spoilt, index);
      } else if (round.saved.count(spoilt[index]) > lines.count(spoilt[index])) {
        // A field that keeps text as it stands (a page of text, a report).
        ++tally.keptAsText;
        saved.removeOne(spoilt[index]);
      } else {
        ADD_FAILURE() << kind << ": neither named nor kept: " << spoilt[index].toStdString() << " (line "
                      << index + 1 << ")";
      }
    }
    // The values the file gives in its own lines are those the save writes:
    // a line named is held, never written over the value given last. (A
    // text kept trims its blank lines at its end.)
    QStringList given = lines;
    saved.removeAll(QString());
    given.removeAll(QString());
    ASSERT_EQ(saved.size(), given.size()) << kind << ": " << FirstDifference(saved, given);
    for (int i = 0; i < given.size(); ++i) {
      if (given[i].startsWith(QLatin1String("Crc:"))) continue;
      EXPECT_EQ(saved[i].toStdString(), given[i].toStdString()) << kind << ", line " << i + 1;
    }
    CommandsOn(spoilt);
  };
  const QString foreignStage = Unheld(lines, QStringLiteral("WindowTime:"));
  const QString foreignPhase = Unheld(lines, QStringLiteral("MinGreen:"));
  const QString foreignLmu = Unheld(lines, QStringLiteral("Voltage:"));
  walkInserted(
      "foreign keys", [](int) { return QStringList(); },
      [&](int i) {
        if (!sections.count(i) || lines[i] == QLatin1String("[ConfigCrc]")) return QStringList();
        // Two keys of other sections: a stage's window time, and a phase's
        // minimum or the lamp monitoring's voltage.
        QStringList keys;
        keys << (lines[i] == QLatin1String("[Stage]") ? foreignPhase : foreignStage);
        keys << (lines[i] == QLatin1String("[Phase]") || lines[i] == QLatin1String("[Stage]") ? foreignLmu
                                                                                              : foreignPhase);
        if (lines[i] == QLatin1String("[Lmu]")) keys[1] = foreignStage + QStringLiteral("0");
        return keys;
      });
  {
    QString section;
    std::vector<bool> field(std::size_t(lines.size()), false);
    for (int i = 0; i < lines.size(); ++i) {
      if (SectionRegistry::Find(lines[i])) {
        section = lines[i];
        continue;
      }
      if (lines[i].contains(QLatin1String("**EOO"))) section.clear();
      // The allocator's line hands the rest of the section to the allocator:
      // given twice, the second would be a line of the allocator.
      field[std::size_t(i)] = !section.isEmpty() && section != QLatin1String("[ConfigCrc]") &&
                              lines[i].contains(u':') && !lines[i].startsWith(QLatin1String("**")) &&
                              !lines[i].startsWith(QLatin1String("LslsAllocator:"));
    }
    // A list that adds its lines together takes a line given twice by design.
    for (int i = 0; i < lines.size(); ++i)
      if (field[std::size_t(i)] && RepeatsByDesign(lines[i])) {
        field[std::size_t(i)] = false;
        ++tallies["given twice"].byDesign;
      }
    walkInserted(
        "given twice", [&](int i) { return field[std::size_t(i)] ? QStringList{lines[i]} : QStringList(); },
        [](int) { return QStringList(); });
  }
  const QString between = Unheld(lines, QStringLiteral("MinGreen:"));
  walkInserted(
      "between sections", [](int) { return QStringList(); },
      [&](int i) {
        for (const auto& [header, end] : sections)
          if (end == i) return QStringList{between};
        return QStringList();
      });

  int named = 0;
  for (const auto& [kind, tally] : tallies) {
    std::cout << "[ walk     ] " << kind << ": " << tally << "\n";
    named += tally.named;
    RecordProperty(kind, tally.named);
  }
  std::cout << "[ walk     ] " << sections.size() << " sections of the registry in the file\n";
  EXPECT_GT(named, 1000);
}

}  // namespace
