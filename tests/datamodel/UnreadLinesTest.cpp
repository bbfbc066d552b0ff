#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "facilities/ClfPlans.h"
#include "facilities/MOVAData.h"
#include "facilities/Mtc.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kUnreadLinesMessage = 93200;

QByteArray Sample() {
  QFile file(QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample with the n-th line (0 first) that starts with `start` replaced.
QByteArray WithLine(const QByteArray& file, const QByteArray& start, int n, const QByteArray& line) {
  qsizetype at = -1;
  for (int i = 0; i <= n; ++i) {
    at = file.indexOf("\r\n" + start, at + 1);
    if (at < 0) return {};
  }
  const qsizetype end = file.indexOf("\r\n", at + 2);
  return file.left(at + 2) + line + file.mid(end);
}

// The line number (1 first) of the n-th line that starts with `start`.
int LineNumberOf(const QByteArray& file, const QByteArray& start, int n) {
  qsizetype at = -1;
  for (int i = 0; i <= n; ++i) at = file.indexOf("\r\n" + start, at + 1);
  return int(file.left(at + 2).count("\r\n")) + 1;
}

// The file with `lines` put after the n-th line (0 first) that starts with `start`.
QByteArray WithLinesAfter(const QByteArray& file, const QByteArray& start, int n, const QByteArray& lines) {
  qsizetype at = -1;
  for (int i = 0; i <= n; ++i) {
    at = file.indexOf("\r\n" + start, at + 1);
    if (at < 0) return {};
  }
  const qsizetype end = file.indexOf("\r\n", at + 2) + 2;
  return file.left(end) + lines + file.mid(end);
}

// The file with `sections` put before its checksum section.
QByteArray WithSections(const QByteArray& file, const QByteArray& sections) {
  const qsizetype at = file.indexOf("[ConfigCrc]\r\n");
  return at < 0 ? QByteArray() : file.left(at) + sections + file.mid(at);
}

class UnreadLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    Ui().ClearRecord();
  }
  void TearDown() override { doc_.CloseSource(); }
  int Load(const QByteArray& bytes) {
    const QString path = folder_.filePath(QStringLiteral("edited.QSD"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    file.write(bytes);
    file.close();
    return doc_.Load(path);
  }

  QTemporaryDir folder_;
  CJyxDoc doc_;
};

ByteArray MaxGreens(int phase) {
  ByteArray values;
  for (std::uint8_t set = 0; set < 8; ++set) values.push_back(CDPhases::GetPhase(phase)->GetMaxGreen(set));
  return values;
}

// One bad entry costs that entry alone, and the load names the line as the
// engineer knows it: the screen, the phase or row, the field and entry, the
// text found, and its line in the file; never a class name.
TEST_F(UnreadLinesTest, OneBadEntryCostsThatEntryAloneAndIsNamedInTheScreensWords) {
  struct Case {
    const char* what;
    QByteArray start;
    int occurrence;
    QByteArray line;
    QStringList named;  // what the description holds
    std::function<void()> kept;
  };
  const Case cases[] = {
      {"a fraction among phase C's maximums",
       "MaxGreens:",
       2,
       "MaxGreens: 31, 32, 2.08, 34, 35, 36, 37, 38,",
       {"Phase Minimums, Maximums, Extensions, Ped Leaving Periods screen", "phase C", "MaxGreens entry 3",
        "\"2.08\""},
       [] {
         EXPECT_EQ(MaxGreens(2), ByteArray({31, 32, 0, 34, 35, 36, 37, 38}));
       }},
      {"a blank entry among phase A's maximums",
       "MaxGreens:",
       0,
       "MaxGreens: 40, 40, , 40, 40, 40, 40, 40,",
       {"phase A", "MaxGreens entry 3", "\"\""},
       [] {
         EXPECT_EQ(MaxGreens(0), ByteArray({40, 40, 0, 40, 40, 40, 40, 40}));
       }},
      {"a fraction in the intergreens from phase C",
       "ROW2:",
       5,
       "ROW2: 5, 5, 255, 255, 7.5, 7,",
       {"Phase Intergreen Times screen", "phase C", "ROW2 entry 5", "\"7.5\""},
       [] {
         const ByteArray& row = CDInterGreens::GetPointer()->GetRow(2);
         ASSERT_EQ(row.size(), 6u);
         EXPECT_EQ(ByteArray({row[0], row[1], row[2], row[3], row[5]}), ByteArray({5, 5, 255, 255, 7}));
       }},
      {"a port that is no number on an I/O line",
       "IOLine1:",
       0,
       "IOLine1:SDET,0,I,x,2,,,0,0,0,N,255,2,0,0,0,0,0,0,0,2,0,0,1,0,255,0,0,0,0,0,0,",
       {"Inputs and Outputs screen", "IOLine1 entry 4", "\"x\""},
       [] {}},
      {"a value past its field's width",
       "MinGreen:",
       1,
       "MinGreen:300",
       {"Phase Minimums, Maximums, Extensions, Ped Leaving Periods screen", "phase B", "MinGreen", "\"300\""},
       [] { EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 7); }},
  };
  const QByteArray sample = Sample();
  ASSERT_FALSE(sample.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ui().ClearRecord();
    const QByteArray edited = WithLine(sample, c.start, c.occurrence, c.line);
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_NE(Load(edited), kLoadFailed);
    ASSERT_EQ(doc_.UnreadLines().size(), 1u);
    const UnreadLine& unread = doc_.UnreadLines()[0];
    EXPECT_EQ(unread.line, QString::fromLatin1(c.line));
    EXPECT_EQ(unread.lineNumber, LineNumberOf(edited, c.start, c.occurrence));
    const QString description = unread.Description();
    for (const QString& part : c.named) EXPECT_TRUE(description.contains(part)) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("line %1 of the file").arg(unread.lineNumber)));
    EXPECT_FALSE(description.contains(QStringLiteral("::"))) << description.toStdString();
    c.kept();
    // Told once, in one window, which names it; no message for the line alone.
    EXPECT_EQ(Ui().CountShown(kUnreadLinesMessage), 1);
    EXPECT_EQ(Ui().CountShown(42049), 0);
    EXPECT_TRUE(Ui().Messages().back().text.contains(description));
    doc_.CloseSource();
    EXPECT_TRUE(doc_.UnreadLines().empty()) << "closing forgets the lines";
  }
}

// Many lines not read are told in one window: the first ten of each cause,
// then how many more and where the first of them is; the record keeps them all.
TEST_F(UnreadLinesTest, ManyLinesAreToldOnceWithTheFirstOfEachCauseAndACount) {
  QByteArray lines;
  for (int i = 0; i < 25; ++i) lines += "MinGreen:2.08\r\n";
  for (int i = 0; i < 12; ++i) lines += "no field at all\r\n";
  const QByteArray sample = Sample();
  const qsizetype at = sample.indexOf("\r\nMinGreen:") + 2;
  const QByteArray edited = sample.left(at) + lines + sample.mid(at);
  EXPECT_NE(Load(edited), kLoadFailed);
  EXPECT_EQ(doc_.UnreadLines().size(), 37u);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  const QString text = Ui().Messages()[0].text;
  EXPECT_EQ(text.count(QStringLiteral("\"2.08\"")), 10);
  EXPECT_EQ(text.count(QStringLiteral("no field at all")), 10);
  const int first = LineNumberOf(edited, "MinGreen:", 10);
  EXPECT_TRUE(
      text.contains(StringTable::Instance().Format(93205, {QStringLiteral("15"), QString::number(first)})))
      << text.toStdString();
  EXPECT_TRUE(text.contains(
      StringTable::Instance().Format(93205, {QStringLiteral("2"), QString::number(first + 25)})))
      << text.toStdString();
  doc_.SettleUnreadLines();
  EXPECT_TRUE(doc_.UnreadLines().empty());
}

// Lines a load passes over on purpose are not lines it could not read: a
// navigator line of a screen this program does not have, the checksum
// section's other lines.
TEST_F(UnreadLinesTest, LinesPassedOverOnPurposeAreNotUnread) {
  QByteArray edited = Sample();
  edited.replace("[ScreenNav]\r\n", "[ScreenNav]\r\nScreen:500,1,0,9999\r\nScreen:x,1,0,100\r\n");
  edited.replace("[ConfigCrc]\r\n", "[ConfigCrc]\r\nNot a checksum line\r\n");
  EXPECT_NE(Load(edited), kLoadFailed);
  EXPECT_TRUE(doc_.UnreadLines().empty()) << doc_.UnreadLines()[0].Description().toStdString();
  EXPECT_TRUE(Ui().Messages().empty());
}

// A line is read only as the file format writes it, read whole, or named:
// each case is a line of a kind the load once took without a word.
TEST_F(UnreadLinesTest, ALineNotReadWholeIsNamedAndHeld) {
  struct Case {
    const char* what;
    std::function<QByteArray(const QByteArray&)> edit;
    QByteArray line;  // the line named
    UnreadCause cause;
    QStringList named;  // what its description holds
    std::function<void()> kept;
  };
  const auto after = [](QByteArray start, int n, QByteArray lines) {
    return [=](const QByteArray& file) { return WithLinesAfter(file, start, n, lines); };
  };
  const auto replaced = [](QByteArray start, int n, QByteArray line) {
    return [=](const QByteArray& file) { return WithLine(file, start, n, line); };
  };
  const auto section = [](QByteArray text) {
    return [=](const QByteArray& file) { return WithSections(file, text); };
  };
  const QString minimums = QStringLiteral("Phase Minimums, Maximums, Extensions, Ped Leaving Periods screen");
  const Case cases[] = {
      // A byte is written without sign: -100 is no value of it (it was read as 156).
      {"a negative minimum",
       replaced("MinGreen:", 1, "MinGreen:-100"),
       "MinGreen:-100",
       UnreadCause::Value,
       {minimums, "phase B", "MinGreen", "\"-100\""},
       [] { EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 7); }},
      // A line cut in the middle of its list: the entries given are read.
      {"a list cut short",
       replaced("MaxGreens:", 0, "MaxGreens: 30, 30, 3"),
       "MaxGreens: 30, 30, 3",
       UnreadCause::Short,
       {minimums, "phase A", "MaxGreens"},
       // the others keep what they held before the line: the phase's defaults
       [] {
         EXPECT_EQ(MaxGreens(0), ByteArray({30, 30, 3, 0, 0, 0, 0, 0}));
       }},
      // A key given twice in one phase: the last value is held, the first named.
      {"a key given twice",
       after("MinGreen:", 1, "MinGreen:30\r\n"),
       "MinGreen:7",
       UnreadCause::Repeated,
       {minimums, "phase B", "MinGreen", "\"7\""},
       [] { EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 30); }},
      // A line of a key no reader of the section takes, in each section whose
      // reader once passed such lines over, and in a phase.
      {"a foreign line in a phase",
       after("MinGreen:", 0, "WindowTime:5\r\n"),
       "WindowTime:5",
       UnreadCause::UnknownLine,
       {"phase A"},
       [] {}},
      {"a foreign line among the inputs and outputs",
       after("IOLine1:", 0, "WindowTime:5\r\n"),
       "WindowTime:5",
       UnreadCause::UnknownLine,
       {"Inputs and Outputs screen"},
       [] {}},
      {"a foreign line among the UTC signals",
       after("Control:1,", 0, "MinGreen:7\r\n"),
       "MinGreen:7",
       UnreadCause::UnknownLine,
       {"UTC"},
       [] {}},
      {"a foreign line in the master time clock",
       section("[DMtc]\r\nDayType:3,2\r\nWindowTime:5\r\n**EOO\r\n"),
       "WindowTime:5",
       UnreadCause::UnknownLine,
       {"MTC"},
       [] {}},
      {"a foreign line among the linking plans",
       section("[ClfPlans]\r\nWindowTime:5\r\n**EOO\r\n"),
       "WindowTime:5",
       UnreadCause::UnknownLine,
       {"CLF"},
       [] {}},
      {"a foreign line among the influence sets",
       section("[ClfInfluenceSets]\r\nMinGreen:7\r\n**EOO\r\n"),
       "MinGreen:7",
       UnreadCause::UnknownLine,
       {"CLF"},
       [] {}},
      {"a foreign line in the MOVA data",
       section("[MOVAData]\r\nWindowTime:5\r\n**EOO\r\n"),
       "WindowTime:5",
       UnreadCause::UnknownLine,
       {"MOVA"},
       [] {}},
      {"a line between two sections",
       after("**EOO", 0, "MinGreen:9\r\n"),
       "MinGreen:9",
       UnreadCause::UnknownLine,
       {"outside the sections, after [NameReason]"},
       [] {}},
      // A day type's line is named on the screen of the day types.
      {"a day type's mask that is no number",
       section("[DMtc]\r\nDayType:3,9x\r\n**EOO\r\n"),
       "DayType:3,9x",
       UnreadCause::Entries,
       {"MTC - Day Type screen", "\"9x\""},
       [] { EXPECT_EQ(CDMtc::GetPointer()->GetControllerDayTypes().size(), 16u); }},
  };
  const QByteArray sample = Sample();
  ASSERT_FALSE(sample.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ui().ClearRecord();
    const QByteArray edited = c.edit(sample);
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_NE(Load(edited), kLoadFailed);
    // Each row on its own: a row whose line is not named fails alone.
    if (doc_.UnreadLines().size() != 1u) {
      ADD_FAILURE() << doc_.UnreadLines().size() << " lines named, not 1: " << c.what;
      doc_.CloseSource();
      continue;
    }
    const UnreadLine& unread = doc_.UnreadLines()[0];
    EXPECT_EQ(unread.line, QString::fromLatin1(c.line));
    EXPECT_EQ(unread.cause, c.cause);
    const QList<QByteArray> lines = edited.split('\n');
    ASSERT_GT(unread.lineNumber, 0);
    EXPECT_EQ(lines.value(unread.lineNumber - 1).trimmed(), c.line.trimmed());
    const QString description = unread.Description();
    for (const QString& part : c.named) EXPECT_TRUE(description.contains(part)) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("line %1 of the file").arg(unread.lineNumber)));
    c.kept();
    EXPECT_EQ(Ui().CountShown(kUnreadLinesMessage), 1);
    doc_.CloseSource();
  }
}

// -1 in a field the program writes without sign is its top value, as a
// "none" held wider is written: taken without a word.
TEST_F(UnreadLinesTest, MinusOneIsTheTopOfAFieldWrittenWithoutSign) {
  EXPECT_NE(Load(WithLine(Sample(), "MinGreen:", 1, "MinGreen:-1")), kLoadFailed);
  EXPECT_TRUE(doc_.UnreadLines().empty());
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 255);
}

// The sections of a file load whatever their order: the sample with its
// sections in reverse order, and with the general configuration last,
// loads with nothing unread and saves as the sample does.
TEST_F(UnreadLinesTest, SectionsLoadWhateverTheirOrder) {
  const QByteArray sample = Sample();
  const QString path = folder_.filePath(QStringLiteral("sample.QSD"));
  const QString saved = folder_.filePath(QStringLiteral("saved.QSD"));
  ASSERT_NE(Load(sample), kLoadFailed);
  ASSERT_EQ(doc_.SaveAs(saved), 0);
  QFile savedFile(saved);
  ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
  const QByteArray asSaved = savedFile.readAll();
  savedFile.close();
  doc_.CloseSource();
  // The sections, each from its header to its end line.
  QList<QByteArray> sections;
  const QByteArray body = sample.mid(3);
  for (const QByteArray& line : body.split('\n')) {
    if (line.startsWith('[')) sections.append(QByteArray());
    if (!sections.isEmpty()) sections.last() += line + '\n';
  }
  ASSERT_GT(sections.size(), 10);
  const QByteArray checksum = sections.takeLast();
  QList<QByteArray> reversed(sections.rbegin(), sections.rend());
  QList<QByteArray> generalLast;
  for (const QByteArray& s : sections)
    if (!s.startsWith("[ConfigGeneral]")) generalLast.append(s);
  for (const QByteArray& s : sections)
    if (s.startsWith("[ConfigGeneral]")) generalLast.append(s);
  for (const auto& [what, order] :
       {std::pair{"reversed", reversed}, std::pair{"general last", generalLast}}) {
    SCOPED_TRACE(what);
    Ui().ClearRecord();
    EXPECT_EQ(Load(sample.left(3) + order.join() + checksum), kLoadOk);
    for (const UnreadLine& unread : doc_.UnreadLines()) ADD_FAILURE() << unread.Description().toStdString();
    EXPECT_TRUE(Ui().Messages().empty());
    const QString resaved = folder_.filePath(QStringLiteral("resaved.QSD"));
    ASSERT_EQ(doc_.SaveAs(resaved), 0);
    QFile file(resaved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), asSaved);
    doc_.CloseSource();
  }
}

}  // namespace
