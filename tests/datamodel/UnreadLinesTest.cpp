#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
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
       [] { EXPECT_EQ(MaxGreens(2), ByteArray({31, 32, 0, 34, 35, 36, 37, 38})); }},
      {"a blank entry among phase A's maximums",
       "MaxGreens:",
       0,
       "MaxGreens: 40, 40, , 40, 40, 40, 40, 40,",
       {"phase A", "MaxGreens entry 3", "\"\""},
       [] { EXPECT_EQ(MaxGreens(0), ByteArray({40, 40, 0, 40, 40, 40, 40, 40})); }},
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
  EXPECT_TRUE(text.contains(StringTable::Instance().Format(93205, {QStringLiteral("15"), QString::number(first)})))
      << text.toStdString();
  EXPECT_TRUE(text.contains(StringTable::Instance().Format(93205, {QStringLiteral("2"), QString::number(first + 25)})))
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

}  // namespace
