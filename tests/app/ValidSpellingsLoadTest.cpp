// A valid file is read whole however its lines are spelt, as long as the
// spelling is one the program or an earlier version wrote, or the file
// format allows: nothing is unread, nothing is told, and a save writes the
// file the program saved in the first place.
#include <QRegularExpression>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "BuildCommandsTestSupport.h"
#include "ExampleConfigurations.h"
#include "datamodel/SectionRegistry.h"
#include "datamodel/UnreadLines.h"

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

QStringList LinesOf(const QByteArray& bytes) {
  const QByteArray body = bytes.startsWith(kMark) ? bytes.mid(kMark.size()) : bytes;
  QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray FileOf(const QStringList& lines) {
  return kMark + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
}

// A field line whose value is a list of whole numbers, each ended by a comma.
const QRegularExpression kNumberList(QStringLiteral("^([^:]+:)((?: ?-?\\d+,)+)$"));

QStringList ListEntries(const QRegularExpressionMatch& list) {
  QStringList entries = list.captured(2).split(u',');
  entries.removeLast();
  for (QString& entry : entries) entry = entry.trimmed();
  return entries;
}

// One way of spelling the lines of a valid file.
struct Spelling {
  const char* what;
  // The file's lines spelt this way; `changed` counts the lines it changed.
  std::function<QStringList(const QStringList&, int& changed)> spell;
};

// Each field line of a section respelt by `respell` (which returns the line
// unchanged where the spelling does not apply).
Spelling EachLine(const char* what, std::function<QString(const QString&)> respell) {
  return {what, [respell](const QStringList& lines, int& changed) {
            QStringList out;
            bool inSection = false;
            for (const QString& line : lines) {
              if (SectionRegistry::Find(line)) {
                inSection = line != QLatin1String("[ConfigCrc]");
                out << line;
                continue;
              }
              const QString spelt = inSection && !line.startsWith(QLatin1String("**")) ? respell(line) : line;
              if (spelt != line) ++changed;
              out << spelt;
            }
            return out;
          }};
}

// The file's sections, each from its header to its "**EOO" line.
std::vector<QStringList> SectionsOf(const QStringList& lines) {
  std::vector<QStringList> sections;
  for (const QString& line : lines) {
    if (SectionRegistry::Find(line) || sections.empty()) sections.emplace_back();
    sections.back() << line;
  }
  return sections;
}

// The sections reordered by `order`, which is given them in file order.
Spelling Sections(const char* what,
                  std::function<std::vector<QStringList>(const std::vector<QStringList>&)> order) {
  return {what, [order](const QStringList& lines, int& changed) {
            QStringList out;
            for (const QStringList& section : order(SectionsOf(lines))) out << section;
            for (qsizetype i = 0; i < std::max(out.size(), lines.size()); ++i)
              if (i >= out.size() || i >= lines.size() || out[i] != lines[i]) ++changed;
            return out;
          }};
}

bool IsHeader(const QStringList& section, const char* header) {
  return !section.isEmpty() && section[0] == QLatin1String(header);
}

const std::vector<Spelling>& Spellings() {
  static const std::vector<Spelling> spellings = {
      EachLine(
          "no comma after the last number of a list",
          [](const QString& line) { return kNumberList.match(line).hasMatch() ? line.chopped(1) : line; }),
      EachLine("a blank before each number of a list",
               [](const QString& line) {
                 const QRegularExpressionMatch list = kNumberList.match(line);
                 if (!list.hasMatch()) return line;
                 QString spelt = list.captured(1);
                 for (const QString& entry : ListEntries(list)) spelt += u' ' + entry + u',';
                 return spelt;
               }),
      EachLine("no blank before the numbers of a list",
               [](const QString& line) {
                 const QRegularExpressionMatch list = kNumberList.match(line);
                 if (!list.hasMatch()) return line;
                 return list.captured(1) + ListEntries(list).join(u',') + u',';
               }),
      EachLine("a blank after the key and after a single number",
               [](const QString& line) {
                 static const QRegularExpression single(QStringLiteral("^([^:]+:)(0|-?[1-9]\\d*)$"));
                 const QRegularExpressionMatch one = single.match(line);
                 return one.hasMatch() ? one.captured(1) + u' ' + one.captured(2) + u' ' : line;
               }),
      Sections("the general configuration given twice, the later one the same",
               [](const std::vector<QStringList>& sections) {
                 std::vector<QStringList> out;
                 for (const QStringList& section : sections) {
                   out.push_back(section);
                   if (IsHeader(section, "[ConfigGeneral]")) out.push_back(section);
                 }
                 return out;
               }),
      Sections("the general configuration first",
               [](const std::vector<QStringList>& sections) {
                 std::vector<QStringList> out;
                 for (const QStringList& section : sections)
                   if (IsHeader(section, "[ConfigGeneral]")) out.push_back(section);
                 for (const QStringList& section : sections)
                   if (!IsHeader(section, "[ConfigGeneral]")) out.push_back(section);
                 return out;
               }),
      {"a blank line between sections and a line of text before the first",
       [](const QStringList& lines, int& changed) {
         QStringList out{QStringLiteral("Written by hand")};
         for (const QStringList& section : SectionsOf(lines)) {
           out << section << QString();
           ++changed;
         }
         return out;
       }},
      Sections("each section of one object given twice, the later the same",
               [](const std::vector<QStringList>& sections) {
                 std::vector<QStringList> out;
                 for (const QStringList& section : sections) {
                   out.push_back(section);
                   const SectionRow* row = section.isEmpty() ? nullptr : SectionRegistry::Find(section[0]);
                   if (row && row->kind == SectionKind::Singleton && !IsHeader(section, "[ConfigCrc]"))
                     out.push_back(section);
                 }
                 return out;
               }),
      EachLine("matrix row keys in small letters",
               [](const QString& line) {
                 static const QRegularExpression row(QStringLiteral("^ROW(\\d+):"));
                 return row.match(line).hasMatch() ? QStringLiteral("row") + line.mid(3) : line;
               }),
  };
  return spellings;
}

struct Round {
  int loaded = -1;
  std::vector<UnreadLine> unread;
  std::size_t messages = 0;
  QString firstMessage;
  QStringList saved;
};

class ValidSpellingsLoadTest : public BuildCommandsTest {
 protected:
  Round LoadAndSave(const QByteArray& bytes) {
    Round round;
    const QString path = PathOf(QStringLiteral("Spelt.QSD"));
    const QString savedPath = PathOf(QStringLiteral("SpeltSaved.QSD"));
    EXPECT_TRUE(Write(path, bytes));
    Ui().ClearRecord();
    document_.CloseSource();
    round.loaded = document_.Load(path);
    round.unread = document_.UnreadLines();
    round.messages = Ui().Messages().size();
    if (!Ui().Messages().empty()) round.firstMessage = Ui().Messages()[0].text;
    if (round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) {
      EXPECT_EQ(document_.SaveAs(savedPath), 0);
      round.saved = LinesOf(Bytes(savedPath));
    }
    document_.CloseSource();
    return round;
  }

  // Each spelling of the configuration's lines loads whole: nothing unread,
  // nothing told, and each line saves as the program wrote it, or, for a text
  // that only looks like numbers, as it was spelt (a text is kept as it stands).
  void ExpectEverySpellingReadWhole(const QString& name, const QStringList& lines, int& tried) {
    for (const Spelling& spelling : Spellings()) {
      SCOPED_TRACE(name.toStdString() + ": " + spelling.what);
      int changed = 0;
      const QStringList spelt = spelling.spell(lines, changed);
      if (changed == 0) continue;
      tried += changed;
      const Round round = LoadAndSave(FileOf(spelt));
      for (const UnreadLine& unread : round.unread) ADD_FAILURE() << unread.Description().toStdString();
      EXPECT_EQ(round.messages, 0u) << round.firstMessage.toStdString();
      ASSERT_EQ(round.saved.size(), lines.size());
      int keptAsText = 0;
      for (qsizetype i = 0; i < lines.size(); ++i) {
        if (round.saved[i] == lines[i] || lines[i].startsWith(QLatin1String("Crc:"))) continue;
        if (spelt.size() == lines.size() && round.saved[i] == spelt[i]) {
          ++keptAsText;
          continue;
        }
        ADD_FAILURE() << "line " << i + 1 << " saved as \"" << round.saved[i].toStdString() << "\", was \""
                      << lines[i].toStdString() << "\"";
      }
      // Texts spelt otherwise count in the checksum as they stand.
      if (keptAsText == 0) {
        EXPECT_EQ(round.loaded, kLoadOk);
        EXPECT_EQ(round.saved, lines);
      } else
        EXPECT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
    }
  }
};

TEST_F(ValidSpellingsLoadTest, EveryValidSpellingOfALineIsReadWhole) {
  std::vector<std::pair<QString, QStringList>> configurations;
  for (const QString& name : QDir(ExamplesFolder()).entryList({QStringLiteral("*.QSD")}, QDir::Files))
    configurations.push_back(
        {QStringLiteral("sample ") + name, LinesOf(Bytes(QDir(ExamplesFolder()).filePath(name)))});
  for (const RichCase& c : {RichCase{"Pelko ELV", "47514 ISS 6", RichCase::kIntegral},
                            RichCase{"Murv", "KX512 ISS 31", RichCase::kSerial}}) {
    const QString path = PathOf(QStringLiteral("Rich.QSD"));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {}, [&c] { SwitchEverythingOn(c); }), 0);
    configurations.push_back(
        {QStringLiteral("every facility on, ") + QLatin1String(c.hardware), LinesOf(Bytes(path))});
  }
  int tried = 0;
  for (const auto& [name, lines] : configurations) {
    const Round clean = LoadAndSave(FileOf(lines));
    ASSERT_EQ(clean.loaded, kLoadOk) << name.toStdString();
    ASSERT_EQ(clean.saved, lines) << name.toStdString() << ": the program's save writes its own file back";
    ExpectEverySpellingReadWhole(name, lines, tried);
  }
  std::cout << "[ spelt    ] " << tried << " lines respelt over " << configurations.size()
            << " configurations\n";
}

// Every number entry of every line at either end of a byte: 0, and 255, the
// "none" of a reference held in a byte, in a configuration with every
// facility on. Each is read; the one place 255 cannot stand is the card
// count of the I/O card line, as a chain holds at most one card a port. The
// navigator's "File Format Version:" is the program's own, not a value: it
// stays, or the load would rightly warn of another format. The place a line
// of a key the section gives many times holds first (a day type, a word, a
// unit, a screen) is where the line stands, not a value: it stays, or the
// lines would all stand in one place; an automatic LSLS list line's colour
// and count of outputs are its shape too. The LSLS cards' flags are one
// character a card, not a number.
TEST_F(ValidSpellingsLoadTest, EveryNumberAtEitherEndOfAByteIsRead) {
  const QString path = PathOf(QStringLiteral("Rich.QSD"));
  ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {},
                           [] {
                             SwitchEverythingOn({"Pelko ELV", "47514 ISS 6", RichCase::kIntegral});
                           }),
            0);
  const QStringList lines = LinesOf(Bytes(path));
  static const QRegularExpression number(QStringLiteral("([:,] ?)-?\\d+(?=,|$)"));
  // The keys given more than once in a section: their lines are placed by their first number.
  std::set<QString> placedKeys;
  {
    std::map<QString, int> counts;
    QString section;
    for (const QString& line : lines) {
      if (SectionRegistry::Find(line)) section = line;
      const QString key = section + u'|' + line.left(line.indexOf(u':') + 1);
      if (line.contains(u':') && ++counts[key] == 2) placedKeys.insert(key);
    }
  }
  int entries = 0;
  for (const char* value : {"0", "255"}) {
    SCOPED_TRACE(value);
    QStringList spelt;
    bool inSection = false;
    QString section;
    for (const QString& line : lines) {
      if (SectionRegistry::Find(line)) {
        inSection = line != QLatin1String("[ConfigCrc]");
        section = line;
        spelt << line;
        continue;
      }
      QString each = line;
      const bool cardCount = line.startsWith(QLatin1String("IOCardData:"));
      const bool format = line.startsWith(QLatin1String("File Format Version:"));
      const bool flags =
          line.startsWith(QLatin1String("Reversed:")) || line.startsWith(QLatin1String("HPU:"));
      if (inSection && !format && !flags && !line.startsWith(QLatin1String("**")) &&
          !(cardCount && value[0] != '0')) {
        const qsizetype colon = line.indexOf(u':');
        // A line placed by its first number keeps it.
        qsizetype from = colon;
        if (placedKeys.count(section + u'|' + line.left(colon + 1))) {
          // An automatic LSLS list line also keeps its colour and the count of
          // the outputs that follow: the shape of the line, not values.
          const int kept = line.startsWith(QLatin1String("LslsPhaseColour:")) ? 3 : 1;
          from = colon;
          for (int k = 0; k < kept && from < line.size(); ++k) {
            const qsizetype comma = line.indexOf(u',', from + 1);
            from = comma < 0 ? line.size() : comma;
          }
        }
        QString rest = line.mid(from);
        entries += int(rest.count(number));
        rest.replace(number, QStringLiteral("\\1") + QLatin1String(value));
        each = line.left(from) + rest;
      }
      spelt << each;
    }
    const Round round = LoadAndSave(FileOf(spelt));
    EXPECT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
    for (const UnreadLine& unread : round.unread) ADD_FAILURE() << unread.Description().toStdString();
    EXPECT_EQ(round.messages, 0u) << round.firstMessage.toStdString();
  }
  std::cout << "[ ends     ] " << entries << " number entries given 0 and 255\n";
}

// A file of each earlier format the program converts on load ("CompatibilityNo:"
// from 0 up) is read whole: nothing unread and no message. The samples, and
// configurations with every facility on.
TEST_F(ValidSpellingsLoadTest, FilesOfEarlierFormatsAreReadWhole) {
  std::vector<std::pair<QString, QStringList>> configurations;
  for (const QString& name : QDir(ExamplesFolder()).entryList({QStringLiteral("*.QSD")}, QDir::Files))
    configurations.push_back({name, LinesOf(Bytes(QDir(ExamplesFolder()).filePath(name)))});
  for (const RichCase& c : {RichCase{"Pelko ELV", "47514 ISS 6", RichCase::kIntegral},
                            RichCase{"Vimbo", "KX513 ISS 8", RichCase::kFreestanding},
                            RichCase{"Murv", "KX512 ISS 31", RichCase::kSerial}}) {
    const QString path = PathOf(QStringLiteral("Rich.QSD"));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {}, [&c] { SwitchEverythingOn(c); }), 0);
    configurations.push_back(
        {QStringLiteral("every facility on, ") + QLatin1String(c.hardware), LinesOf(Bytes(path))});
  }
  int files = 0;
  for (const auto& [name, lines] : configurations) {
    for (int format = 0; format <= 14; ++format) {
      ++files;
      SCOPED_TRACE(name.toStdString() + " of format " + std::to_string(format));
      QStringList spelt = lines;
      for (QString& line : spelt)
        if (line.startsWith(QLatin1String("CompatibilityNo:")))
          line = QStringLiteral("CompatibilityNo:%1").arg(format);
      const Round round = LoadAndSave(FileOf(spelt));
      EXPECT_TRUE(round.loaded == kLoadOk || round.loaded == kLoadChecksumSuspect) << round.loaded;
      for (const UnreadLine& unread : round.unread) ADD_FAILURE() << unread.Description().toStdString();
      EXPECT_EQ(round.messages, 0u) << round.firstMessage.toStdString();
    }
  }
  std::cout << "[ formats  ] " << files << " files of the formats 0 to 14 read whole\n";
}

}  // namespace
