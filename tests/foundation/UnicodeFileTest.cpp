/*
 * Checks how CUnicodeFile and PlainTextFile turn text into bytes and back. Tests write raw bytes
 * with WriteBytes and read them through the class, or write through the class and compare what
 * ReadBytes finds on disk. ReadAll turns a run of reads into one list, with nullopt for a refused
 * read, so a whole sequence is compared at once. TrickleDevice replaces the file where block
 * boundaries matter. The plain-text code page is static state that outlives a test, so a test that
 * changes it must put 1252 back.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>

#include "foundation/FileError.h"
#include "foundation/UnicodeFile.h"

namespace {

// Hands out one byte a read, so that every sequence and line end is split
// across the reader's blocks.
class TrickleDevice : public QIODevice {
 public:
  explicit TrickleDevice(const QByteArray& bytes) : bytes_(bytes) { open(QIODevice::ReadOnly); }
  // A sequential device cannot seek, so QIODevice treats these bytes as a stream and not as a file
  // of known size.
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    // The size check comes before the write through data, because a request for zero bytes leaves
    // no room for even one. Past the last byte the answer is 0 bytes, not an error.
    if (pos_ >= bytes_.size() || maxSize <= 0) return 0;
    *data = bytes_[pos_++];
    return 1;
  }
  // QIODevice declares this pure virtual, so it must exist even for a device opened read-only; -1
  // is its error value.
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
  qsizetype pos_ = 0;
};

// gtest builds a new fixture for each test, so every test starts with an empty folder and the
// default name in.qsd cannot clash between tests. Within one test, a second WriteBytes with the
// default name replaces the first file.
class UnicodeFileTest : public testing::Test {
 protected:
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  QString WriteBytes(const QByteArray& bytes, const char* name = "in.qsd") const {
    const QString path = PathOf(name);
    QFile file(path);
    // EXPECT is used because ASSERT returns from the function without a value and so compiles only
    // in void functions. The QFile destructor closes and flushes the file before the caller gets
    // the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // A file that cannot be opened gives the same empty array as an empty file. Callers therefore
  // compare with bytes that are not empty, so a missing file fails the check.
  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Every read until the real end of the file: a line, or nullopt for a false read.
  static std::vector<std::optional<QString>> ReadAll(CUnicodeFile& file) {
    std::vector<std::optional<QString>> reads;
    QString line;
    // The limit of 100 entries ends the loop if a reader neither delivers the end nor moves on;
    // the comparison then fails instead of the test hanging.
    while (!file.AtEndOfFile() && reads.size() < 100) {
      // A line is kept even when reading it reached the end of the file. A false read counts as a
      // refusal only while the end is not reached, so the false read that merely announces the end
      // adds nothing.
      if (file.ReadString(line))
        reads.emplace_back(line);
      else if (!file.AtEndOfFile())
        reads.emplace_back(std::nullopt);
    }
    return reads;
  }

  QTemporaryDir dir_;
};

TEST_F(UnicodeFileTest, WritesMarkThenEachCodeUnitByItselfWithCarriageReturnLineFeed) {
  const QString path = PathOf("out.qsd");
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite));
  const QString text =
      QStringLiteral("A\u00e9\u20ac") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\n");
  file.WriteString(text);
  file.Commit();
  // U+1F600 is the pair D83D DE00, and each half is encoded as its own three bytes, ED A0 BD and
  // ED B8 80, not as one four-byte sequence. The literal is split after \xBF because the A that
  // follows is a hex digit and would be taken into the escape.
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                        "A\xC3\xA9\xE2\x82\xAC"
                                        "\xED\xA0\xBD\xED\xB8\x80\r\n"));

  CUnicodeFile reader;
  ASSERT_TRUE(reader.Open(path, CUnicodeFile::modeRead));
  EXPECT_TRUE(reader.IsUtf8());
  QString line;
  ASSERT_TRUE(reader.ReadString(line));
  EXPECT_EQ(line, text.chopped(1));
  EXPECT_EQ(line.size(), 5);  // the pair comes back as its two code units
  // Nothing follows the only line end, so the next read is false and just this read makes the end
  // of the file certain.
  EXPECT_FALSE(reader.ReadString(line));
  EXPECT_TRUE(reader.AtEndOfFile());
}

TEST_F(UnicodeFileTest, EveryCodeUnitRoundTripsIncludingLoneSurrogatesAndZero) {
  QString all;
  // The counter is wider than 16 bits on purpose: a char16_t would wrap from FFFF to 0 and the
  // loop would not end. Line feed and carriage return are left out because reading treats them as
  // line ends. In the resulting order only DBFF DC00 forms a valid pair; the other surrogates
  // stand alone.
  for (char32_t u = 0; u <= 0xFFFF; ++u)
    if (u != '\n' && u != '\r') all += QChar(char16_t(u));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenDevice(&buffer, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite));
    file.WriteString(all + QLatin1Char('\n'));
    file.Commit();
  }
  // The writer is out of scope by now, and the buffer has to be closed before it can be opened in
  // the other direction. Opening it again puts the position back at the first byte.
  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  ASSERT_TRUE(file.OpenDevice(&buffer, CUnicodeFile::modeRead));
  QString read;
  // The 65534 characters exceed the 32768 that one read delivers, so they arrive as pieces of
  // 32768 and 32766 and have to be joined before the comparison.
  QString line;
  while (file.ReadString(line)) read += line;
  EXPECT_EQ(read, all);
}

TEST_F(UnicodeFileTest, LineEndsOnReading) {
  // A carriage return directly before a line feed is dropped; any other stays.
  const QString path = WriteBytes(
      "\xEF\xBB\xBF"
      "a\rb\r\n\r\r\nc\n\n");
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(path, CUnicodeFile::modeRead));
  const auto reads = ReadAll(file);
  // The input splits as a\rb + \r\n, \r + \r\n, c + \n and a lone \n. The last gives an empty
  // line, which QString() matches because a null and an empty QString compare equal.
  const std::vector<std::optional<QString>> expected = {QStringLiteral("a\rb"), QStringLiteral("\r"),
                                                        QStringLiteral("c"), QString()};
  EXPECT_EQ(reads, expected);
}

TEST_F(UnicodeFileTest, MarkDecidesBetweenUtf8AndPlainText) {
  struct Case {
    QByteArray bytes;
    bool utf8;
    QString first;
    QString second;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF[ConfigCrc]\r\n\xC3\xA9\r\n", true, QStringLiteral("[ConfigCrc]"),
       QStringLiteral("\u00e9")},
      // Without the mark every byte is one Windows-1252 character, from the first byte.
      {"[ConfigCrc]\r\n\xE9\x80\x81\r\n", false, QStringLiteral("[ConfigCrc]"),
       QStringLiteral("\u00e9\u20ac\u0081")},
      {"\xEF\xBB[x]\r\nz\r\n", false, QStringLiteral("\u00ef\u00bb[x]"), QStringLiteral("z")},
  };
  for (const Case& c : cases) {
    const QString path = WriteBytes(c.bytes);
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::modeRead));
    EXPECT_EQ(file.IsUtf8(), c.utf8) << c.bytes.toHex().toStdString();
    QString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, c.first);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, c.second);
  }
}

// A refused byte costs the characters already gathered on its line: the x before the bad bytes
// never appears, while "after" comes as a line of its own. The count of false reads tells how many
// bytes were refused separately.
TEST_F(UnicodeFileTest, RefusedBytesEachGiveOneFalseReadAndReadingGoesOnAfterThem) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int falseReads;
  };
  // C0 is refused by itself and 80 is then a stray continuation, which makes 2. F0 9F 98 80 gives
  // 4 because no byte of it starts an accepted sequence. E2 82 Z is one broken sequence and gives
  // 1, with Z lost.
  const Case cases[] = {
      {"overlong zero", QByteArray("\xC0\x80", 2), 2},
      {"four-byte sequence", QByteArray("\xF0\x9F\x98\x80"), 4},
      {"stray continuation", QByteArray("\xBF"), 1},
      {"byte above F5", QByteArray("\xFE"), 1},
      // The byte that breaks a sequence is used up with it.
      {"lead without continuation", QByteArray("\xC3Z"), 1},
      {"three-byte lead cut short", QByteArray("\xE2\x82Z"), 1},
  };
  for (const Case& c : cases) {
    const QString path = WriteBytes(QByteArray("\xEF\xBB\xBF"
                                               "before\r\nx") +
                                    c.bytes + "after\r\nlast\r\n");
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::modeRead));
    std::vector<std::optional<QString>> expected = {QStringLiteral("before")};
    for (int i = 0; i < c.falseReads; ++i) expected.emplace_back(std::nullopt);
    expected.emplace_back(QStringLiteral("after"));
    expected.emplace_back(QStringLiteral("last"));
    EXPECT_EQ(ReadAll(file), expected) << c.name;
  }
}

TEST_F(UnicodeFileTest, ReadingByteByByteGivesTheSameLines) {
  // The inputs put carriage returns, multi-byte sequences, refused bytes and a lead byte cut off
  // by a line end where a one-byte block splits them, both with and without the mark.
  const QByteArray inputs[] = {
      "\xEF\xBB\xBF"
      "a\r\nb\r\r\n\xC3\xA9\xE2\x82\xAC\r\nx\xC0\x80y\r\nend\r\n",
      "\xEF\xBB\xBF"
      "\xE2\r\nz\r\n",
      "plain\r\n\xE9\r\r\n",
  };
  for (const QByteArray& bytes : inputs) {
    QBuffer whole;
    whole.setData(bytes);
    whole.open(QIODevice::ReadOnly);
    CUnicodeFile fromWhole;
    ASSERT_TRUE(fromWhole.OpenDevice(&whole, CUnicodeFile::modeRead));
    // Declared before the reader, so the device is destroyed after it.
    TrickleDevice trickle(bytes);
    CUnicodeFile fromTrickle;
    ASSERT_TRUE(fromTrickle.OpenDevice(&trickle, CUnicodeFile::modeRead));
    const auto expected = ReadAll(fromWhole);
    // Only equality is checked below, so this guards against two readers that agree because both
    // deliver nothing.
    EXPECT_GE(expected.size(), 2u);
    EXPECT_EQ(ReadAll(fromTrickle), expected) << bytes.toHex().toStdString();
  }
}

TEST_F(UnicodeFileTest, LongLineComesInTwoParts) {
  const QByteArray text(40000, 'q');
  const QString path = WriteBytes("\xEF\xBB\xBF" + text + "\r\nnext\r\n");
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(path, CUnicodeFile::modeRead));
  QString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.size(), 32768);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.size(), 7232);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, QStringLiteral("next"));
}

// Long lines, line by line: a read delivers at most 32768 characters and the
// rest of a longer line as a line of its own, but a line of exactly 32768
// characters has no rest (its line end goes with it, whichever it is). With
// whole lines on, every line comes whole. Both the UTF-8 and the plain file.
TEST_F(UnicodeFileTest, ALineOfTheLongestLengthHasNoRestAndWholeLinesComeWhole) {
  struct Case {
    int length;
    const char* lineEnd;
    std::vector<int> pieces;  // the lengths delivered in pieces
  };
  // The limits sit around 32768: one character less, exactly that, and one more, which leaves a
  // piece of length 1. 65536 gives two full pieces and no empty third, while 65537 adds a piece of
  // 1.
  const Case cases[] = {
      {32767, "\r\n", {32767}},         {32768, "\r\n", {32768}},       {32768, "\n", {32768}},
      {32769, "\r\n", {32768, 1}},      {40000, "\r\n", {32768, 7232}}, {65536, "\r\n", {32768, 32768}},
      {65537, "\n", {32768, 32768, 1}},
  };
  for (const Case& c : cases) {
    for (const bool marked : {true, false}) {
      for (const bool whole : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << c.length << (marked ? " UTF-8" : " plain") << (whole ? " whole" : ""));
        const QByteArray text = QByteArray(c.length, 'q') + c.lineEnd + "next\r\n";
        CUnicodeFile file;
        ASSERT_TRUE(file.Open(WriteBytes(marked ? "\xEF\xBB\xBF" + text : text), CUnicodeFile::modeRead));
        file.SetWholeLines(whole);
        std::vector<int> lengths;
        QString line;
        // Stops at the marker line or at a false read. The check after the loop tells the two
        // apart, so a refused read cannot pass for the end of the long line.
        while (file.ReadString(line) && line != QStringLiteral("next")) {
          EXPECT_EQ(line, QString(line.size(), u'q'));
          lengths.push_back(int(line.size()));
        }
        EXPECT_EQ(line, QStringLiteral("next"));
        EXPECT_EQ(lengths, whole ? std::vector<int>{c.length} : c.pieces);
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_TRUE(file.AtEndOfFile());
      }
    }
  }
}

// The tail is lost without any sign but the end of the file: the read is false and AtEndOfFile is
// true, exactly as after a complete last line. This holds with and without the mark.
TEST_F(UnicodeFileTest, LastLineWithoutLineEndIsNotDelivered) {
  for (const char* bytes : {"\xEF\xBB\xBF"
                            "**EOO\r\ntail",
                            "plain\r\ntail"}) {
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(WriteBytes(bytes), CUnicodeFile::modeRead));
    QString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_FALSE(file.ReadString(line)) << bytes;
    EXPECT_TRUE(file.AtEndOfFile());
  }
  // A plain text file delivers it.
  PlainTextFile plain;
  ASSERT_TRUE(plain.Open(WriteBytes("one\r\ntail"), PlainTextFile::modeRead));
  QString line;
  ASSERT_TRUE(plain.ReadString(line));
  ASSERT_TRUE(plain.ReadString(line));
  EXPECT_EQ(line, QStringLiteral("tail"));
  EXPECT_FALSE(plain.ReadString(line));
}

TEST_F(UnicodeFileTest, BufferReadStopsAfterLineFeedOrAtTheCount) {
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(WriteBytes("\xEF\xBB\xBF"
                                   "abcdef\r\ng\r\n"),
                        CUnicodeFile::modeRead));
  // Room for the four characters asked for plus the terminating zero, which fromUtf16 needs
  // because it gets no length.
  char16_t buffer[5];
  ASSERT_NE(file.ReadString(buffer, 4), nullptr);
  EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("abcd"));
  ASSERT_NE(file.ReadString(buffer, 4), nullptr);
  // Unlike the QString overload, this one keeps the line end, as a single line feed with the
  // carriage return dropped. Here it stops after 3 characters although 4 were allowed.
  EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("ef\n"));
}

// Tries the three ways a save can end: Close without Commit, destruction without either, and
// Commit. Only the last may change target.qsd, so a caller that forgets Commit loses the new text,
// not the old.
TEST_F(UnicodeFileTest, WholeFileWriteReplacesTheOldFileOnlyWhenCommitted) {
  const QString path = WriteBytes("old", "target.qsd");
  {
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite));
    file.WriteString(QStringLiteral("new\n"));
    file.Close();  // a save that stopped part-way
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("old"));
  {
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite));
    file.WriteString(QStringLiteral("new\n"));
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("old"));
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite));
  file.WriteString(QStringLiteral("new\n"));
  file.Commit();
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBFnew\r\n"));
  // Abandoned and finished saves alike must leave no other listed file in the folder.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("target.qsd")});
}

TEST_F(UnicodeFileTest, AppendingKeepsWhatIsThereAndWritesNoMark) {
  const QString path = WriteBytes(
      "\xEF\xBB\xBF"
      "a\r\n");
  CUnicodeFile file;
  ASSERT_TRUE(
      file.Open(path, CUnicodeFile::modeCreate | CUnicodeFile::modeNoTruncate | CUnicodeFile::modeWrite));
  file.WriteString(QStringLiteral("\u00e9\n"));
  // Close is enough here, unlike in a whole-file write: with modeNoTruncate the text goes to the
  // existing file and no Commit has to put a new one in its place.
  file.Close();
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                        "a\r\n\xC3\xA9\r\n"));
}

TEST_F(UnicodeFileTest, WriteFailureRaisesFileErrorWithItsCause) {
  // /dev/full is a Linux device that opens normally but fails writes with "no space left", so the
  // test is skipped on systems that lack it.
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(QStringLiteral("/dev/full"), CUnicodeFile::modeWrite | CUnicodeFile::modeNoTruncate));
  // This stands outside the try block: the short line must be accepted here, and the failure must
  // come out of Commit.
  file.WriteString(QStringLiteral("line\n"));
  try {
    file.Commit();
    FAIL() << "a failed write was reported as success";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Cause(), FileError::DiskFull);
    EXPECT_EQ(error.FileName(), QStringLiteral("/dev/full"));
  }
}

TEST_F(UnicodeFileTest, OpenFailureGivesTheCause) {
  CUnicodeFile file;
  int cause = 0;
  EXPECT_FALSE(file.Open(PathOf("missing.qsd"), CUnicodeFile::modeRead, &cause));
  EXPECT_EQ(cause, FileError::FileNotFound);
  EXPECT_FALSE(
      file.Open(PathOf("no/such/folder/x.qsd"), CUnicodeFile::modeCreate | CUnicodeFile::modeWrite, &cause));
  EXPECT_NE(cause, 0);
  EXPECT_THROW(file.SetFilePath(QString()), std::invalid_argument);
}

TEST_F(UnicodeFileTest, RawAccessIsDisabled) {
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(WriteBytes("\xEF\xBB\xBF"
                                   "abc\r\n"),
                        CUnicodeFile::modeRead));
  char bytes[4] = {};
  // The raw read must return 0 and also leave the position alone; the following ReadString still
  // gets all of abc.
  EXPECT_EQ(file.Read(bytes, 3), 0u);
  QString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, QStringLiteral("abc"));
}

TEST_F(UnicodeFileTest, PlainTextFileWritesWindows1252) {
  const QString path = PathOf("plain.txt");
  PlainTextFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite));
  file.WriteString(QStringLiteral("\u00e9\u20ac\u4e2d\n"));
  file.Commit();
  EXPECT_EQ(ReadBytes(path), QByteArray("\xE9\x80?\r\n"));
}

TEST_F(UnicodeFileTest, PlainTextInCodePage936) {
  ASSERT_TRUE(PlainTextFile::SetPlainCodePage(936));
  const QString path = PathOf("chinese.txt");
  {
    PlainTextFile file;
    ASSERT_TRUE(file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite));
    file.WriteString(QStringLiteral("\u4e2d\u20aca\u0e01\n"));
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("\xD6\xD0\x80"
                                        "a?\r\n"));
  // A file without the mark; a lead byte without its trail byte keeps the line end.
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(WriteBytes("\xD6\xD0\x80"
                                   "a\r\n\xD6\r\nz\r\n"),
                        CUnicodeFile::modeRead));
  const std::vector<std::optional<QString>> expected = {QStringLiteral("\u4e2d\u20aca"), QStringLiteral("?"),
                                                        QStringLiteral("z")};
  EXPECT_EQ(ReadAll(file), expected);
  // 65001 is the UTF-8 code page. A refused number must leave the page set before it in force.
  EXPECT_FALSE(PlainTextFile::SetPlainCodePage(65001));
  EXPECT_EQ(PlainTextFile::PlainCodePage(), 936);
  // The page is static and also decides how CUnicodeFile reads files without the mark. Left at
  // 936, it would break tests that expect Windows-1252 and happen to run later.
  ASSERT_TRUE(PlainTextFile::SetPlainCodePage(1252));
}

}  // namespace
