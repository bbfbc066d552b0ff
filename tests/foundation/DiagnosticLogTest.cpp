/*
 * Checks the diagnostic log by writing through Debug_Output and reading the resulting file back,
 * together with RegReadDword, which reports missing keys to that log. Debug_Initialise chooses the
 * file and turns logging on or off, and it also reads the console echo switch, so a test that
 * cares about the echo sets the switch first. The settings, the log files and the Documents folder
 * are shared between tests, so the fixture clears or restores them around each one.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include "foundation/DiagnosticLog.h"
#include "foundation/RegistryValues.h"
#include "support/TestEnvironment.h"

namespace {

// The registry-style path of the same values that CommonSettings holds: Console under this key is
// "Debug/Console" there.
const QString kDebugKey = QStringLiteral("Software\\Veltrix plc\\Common\\Debug");

class DiagnosticLogTest : public testing::Test {
 protected:
  void SetUp() override {
    CommonSettings().clear();
    // Log files left from an earlier run would add to the line counts, so both possible places are
    // cleaned.
    for (const char* name : {"Jyx.dbg", "VeltrixTraffic_Default.dbg"}) QFile::remove(DocumentsFile(name));
    for (const char* name : {"later", "capped"}) QDir(DocumentsFile(name)).removeRecursively();
    QFile::remove(HomeFile("VeltrixTraffic_Default.dbg"));
  }
  void TearDown() override {
    // Logging is switched off first, so that later tests in the same program do not write to this
    // log.
    Debug_Initialise(QString(), 0);
    CommonSettings().clear();
    // One test moves Documents aside and relies on this line to bring it back, which also works
    // when an assertion ends that test early.
    if (QDir(Away()).exists()) QDir().rename(Away(), Documents());
  }

  static QSettings& CommonSettings() {
    static QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Common"));
    return settings;
  }
  static void SetConsole(int value) {
    CommonSettings().setValue(QStringLiteral("Debug/Console"), value);
    // Writes the value out at once instead of leaving it for QSettings to save later.
    CommonSettings().sync();
  }
  static QString Documents() { return TestEnvironment::HomeFolder() + QStringLiteral("/Documents"); }
  static QString Away() { return Documents() + QStringLiteral(".away"); }
  static QString DocumentsFile(const char* name) {
    return Documents() + QLatin1Char('/') + QLatin1String(name);
  }
  static QString HomeFile(const char* name) {
    return TestEnvironment::HomeFolder() + QLatin1Char('/') + QLatin1String(name);
  }
  // A missing file gives an empty list. The text must use plain newlines and end with one.
  static QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QLatin1Char('\n')));
    // Removes the final newline, which would otherwise add an empty last entry to the split.
    text.chop(1);
    return text.split(QLatin1Char('\n'));
  }
  // The message part of a log line.
  static QString MessageOf(const QString& line) { return line.section(QStringLiteral(" | "), 3); }
};

TEST_F(DiagnosticLogTest, NothingIsWrittenWhenNotEnabled) {
  // Zero as the second argument keeps logging off even though a file name is given.
  Debug_Initialise(QStringLiteral("Jyx.dbg"), 0);
  Debug_Output(QStringLiteral("hello"));
  EXPECT_FALSE(QFile::exists(DocumentsFile("Jyx.dbg")));
}

TEST_F(DiagnosticLogTest, EachLineHoldsTimeIdsAndMessage) {
  Debug_Initialise(QStringLiteral("Jyx.dbg"), 1);
  Debug_Output(QStringLiteral("Loaded [Phase] \u00e9"));
  const QStringList lines = Lines(DocumentsFile("Jyx.dbg"));
  ASSERT_EQ(lines.size(), 2);
  // Without the "Debug" key, reading the echo switch is logged first.
  EXPECT_EQ(MessageOf(lines[0]),
            QStringLiteral("Error: Opening registry key '") + kDebugKey + QLatin1Char('\''));
  // The time is laid out as by ctime, 24 characters with the day padded by a space, so the first
  // separator stands at index 24. Group 3 is the first of the two hexadecimal ids, compared below
  // with the process id, and group 4 is the message.
  const QRegularExpression form(QStringLiteral(
      "^(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
      "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4} \\| ([0-9A-F]{8}) \\| [0-9A-F]{8} \\| (.*)$"));
  const QRegularExpressionMatch match = form.match(lines[1]);
  ASSERT_TRUE(match.hasMatch()) << lines[1].toStdString();
  EXPECT_EQ(lines[1].indexOf(QStringLiteral(" | ")), 24);
  EXPECT_EQ(match.captured(3).toUInt(nullptr, 16), static_cast<unsigned>(::getpid()));
  EXPECT_EQ(match.captured(4), QStringLiteral("Loaded [Phase] \u00e9"));
}

TEST_F(DiagnosticLogTest, EmptyNameGivesTheDefaultFileAndNoDocumentsFolderTheHomeFolder) {
  // Creates the Debug key, so no error line about it is logged and the file holds exactly the one
  // message.
  SetConsole(0);
  Debug_Initialise(QString(), 1);
  Debug_Output(QStringLiteral("one"));
  EXPECT_EQ(Lines(DocumentsFile("VeltrixTraffic_Default.dbg")).size(), 1);

  // With Documents out of the way, the second Debug_Initialise has to settle on the home folder.
  ASSERT_TRUE(QDir().rename(Documents(), Away()));
  Debug_Initialise(QString(), 1);
  Debug_Output(QStringLiteral("two"));
  const QStringList lines = Lines(HomeFile("VeltrixTraffic_Default.dbg"));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(MessageOf(lines[0]), QStringLiteral("two"));
}

TEST_F(DiagnosticLogTest, ConsoleEchoOnlyForTheValueOne) {
  // The value 2 is tried first: any value other than zero would turn the echo on if the test were
  // merely for non-zero.
  for (const int value : {2, 1}) {
    SetConsole(value);
    Debug_Initialise(QStringLiteral("Jyx.dbg"), 1);
    testing::internal::CaptureStderr();
    Debug_Output(QStringLiteral("echo test"));
    const std::string echoed = testing::internal::GetCapturedStderr();
    if (value == 1) {
      EXPECT_NE(echoed.find(" | echo test\n"), std::string::npos) << echoed;
    } else {
      EXPECT_EQ(echoed, "");
    }
  }
}

TEST_F(DiagnosticLogTest, LinesThatCouldNotBeWrittenComeLaterInOneBlock) {
  SetConsole(1);
  const QString folder = Documents() + QStringLiteral("/later");
  // The folder "later" does not exist yet, so the file cannot be opened and the lines are kept in
  // memory.
  Debug_Initialise(QStringLiteral("later/Jyx.dbg"), 1);
  testing::internal::CaptureStderr();
  for (const char* text : {"first", "second", "third"}) Debug_Output(QString::fromLatin1(text));
  const std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_NE(echoed.find(" | third\n"), std::string::npos);  // held lines are echoed too
  QDir().mkpath(folder);
  // The first output after the folder appears writes the held lines between two marker lines, then
  // its own line: 1 + 3 + 1 + 1 = 6.
  Debug_Output(QStringLiteral("fourth"));
  const QStringList lines = Lines(folder + QStringLiteral("/Jyx.dbg"));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("**Delayed Output"));
  EXPECT_EQ(MessageOf(lines[1]), QStringLiteral("first"));
  EXPECT_EQ(MessageOf(lines[3]), QStringLiteral("third"));
  EXPECT_EQ(lines[4], QStringLiteral("**EODO"));
  EXPECT_EQ(MessageOf(lines[5]), QStringLiteral("fourth"));
}

TEST_F(DiagnosticLogTest, HeldLinesAreCappedAndTheDropIsSaid) {
  SetConsole(0);
  const QString folder = Documents() + QStringLiteral("/capped");
  Debug_Initialise(QStringLiteral("capped/Jyx.dbg"), 1);
  // Five more than the 1000 lines that can be held, so messages 0 to 4 are dropped.
  for (int i = 0; i < 1005; ++i) Debug_Output(QString::number(i));
  QDir().mkpath(folder);
  Debug_Output(QStringLiteral("now"));
  const QStringList lines = Lines(folder + QStringLiteral("/Jyx.dbg"));
  // The four extra lines are the opening marker, the notice of the drop, the closing marker and
  // "now". Messages 5 to 1004 therefore stand at indexes 2 to 1001.
  ASSERT_EQ(lines.size(), 1000 + 4);
  EXPECT_EQ(lines[0], QStringLiteral("**Delayed Output"));
  EXPECT_EQ(lines[1], QStringLiteral("5 earlier lines could not be held and were dropped"));
  EXPECT_EQ(MessageOf(lines[2]), QStringLiteral("5"));  // the oldest went first
  EXPECT_EQ(MessageOf(lines[1001]), QStringLiteral("1004"));
  EXPECT_EQ(lines[1002], QStringLiteral("**EODO"));
}

TEST_F(DiagnosticLogTest, RegReadDwordReadsWritesBackAndLogs) {
  // Started before SetConsole creates the key, so the failed read of the echo switch is logged.
  // The count of 2 at the end includes that line.
  Debug_Initialise(QStringLiteral("Jyx.dbg"), 1);
  SetConsole(1);
  // A value that exists wins over the default of 7.
  EXPECT_EQ(RegReadDword(RegistryHive::CurrentUser, kDebugKey, QStringLiteral("Console"), 7, false), 1u);
  EXPECT_EQ(RegReadDword(RegistryHive::CurrentUser, kDebugKey, QStringLiteral("Missing"), 7, false), 7u);
  // Checked between the two reads: the last argument decides whether a missing value is written
  // back, and the next call does write it.
  EXPECT_FALSE(CommonSettings().contains(QStringLiteral("Debug/Missing")));
  EXPECT_EQ(RegReadDword(RegistryHive::CurrentUser, kDebugKey, QStringLiteral("Missing"), 7, true), 7u);
  CommonSettings().sync();
  EXPECT_EQ(CommonSettings().value(QStringLiteral("Debug/Missing")).toUInt(), 7u);
  // The key itself is missing here, so the default 3 comes back and an error naming the key is
  // logged.
  EXPECT_EQ(RegReadDword(RegistryHive::CurrentUser, kDebugKey + QStringLiteral("\\None"), QStringLiteral("x"),
                         3, true),
            3u);
  // The user's own Console value is 1, so the answer 4 shows that the system-wide read does not
  // fall back on it.
  EXPECT_EQ(RegReadDword(RegistryHive::LocalMachine, kDebugKey, QStringLiteral("Console"), 4, true), 4u);
  QStringList messages;
  for (const QString& line : Lines(DocumentsFile("Jyx.dbg"))) messages << MessageOf(line);
  EXPECT_TRUE(messages.contains(QStringLiteral("Error: Opening registry key '") + kDebugKey +
                                QStringLiteral("\\None'")));
  // Once when the log started, once for the system-wide settings, which hold no such key.
  EXPECT_EQ(messages.count(QStringLiteral("Error: Opening registry key '") + kDebugKey + QLatin1Char('\'')),
            2);
}

}  // namespace
