/*
 * Checks reading a text file line by line when lines exceed kMaxLineLength and when reading starts
 * over. ReadString delivers an overlong line in pieces, while ReadWholeLine delivers its first
 * piece, skips the rest and can report the full length. Each test writes its bytes to a temporary
 * folder, opens the file and reads forward, so each expected value depends on the reads before it.
 * SeekToBegin resets both the position and the end-of-file state.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "foundation/PlainTextFile.h"
#include "foundation/UnicodeFile.h"
#include "support/TestFiles.h"

// Reading a plain text file again from its start, where a read stands, and
// lines longer than a read delivers.
namespace {

class PlainTextFileReread : public testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("in.txt"));
    WriteFile(path, bytes);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(PlainTextFileReread, TheRestOfAnOverlongLineIsSkippedByTheWholeLineRead) {
  const QByteArray longLine(40000, 'a');
  // A line of exactly the maximum length has no rest to skip. Skipping here anyway would swallow
  // "next".
  const QByteArray exact(PlainTextFile::kMaxLineLength, 'b');
  const QString path = Write(longLine + "\r\n" + exact + "\r\nnext\r\n");
  PlainTextFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeRead));
  QString line;
  ASSERT_TRUE(file.ReadWholeLine(line));
  EXPECT_EQ(line, QString(PlainTextFile::kMaxLineLength, u'a'));
  ASSERT_TRUE(file.ReadWholeLine(line));
  EXPECT_EQ(line, QString::fromLatin1(exact));
  ASSERT_TRUE(file.ReadWholeLine(line));
  EXPECT_EQ(line, QStringLiteral("next"));
  EXPECT_FALSE(file.ReadWholeLine(line));

  // The line reader itself delivers the rest as a further line.
  ASSERT_TRUE(file.SeekToBegin());
  ASSERT_TRUE(file.ReadString(line));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, QString(40000 - PlainTextFile::kMaxLineLength, u'a'));
}

// The whole line's length tells a reader of records how much was skipped;
// white space at the end of the skipped rest holds nothing and is not counted.
TEST_F(PlainTextFileReread, TheWholeLineReadGivesTheLengthOfTheLineItCut) {
  // Two characters short of the limit, so the cut falls within the blanks and only blanks are
  // skipped. The reported length must then equal that of the delivered line.
  const QByteArray padded = QByteArray(PlainTextFile::kMaxLineLength - 2, 'p') + QByteArray(9000, ' ');
  // The skipped rest ends in three blanks after 50000 letters, so the expected length is 50000 and
  // not 50003.
  const QByteArray markedRest = QByteArray(50000, 'm') + "  \t";
  const QString path =
      Write(QByteArray(40000, 'a') + "\r\n" + padded + "\r\n" + markedRest + "\r\nshort\r\n");
  PlainTextFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeRead));
  QString line;
  // Starts at a value no line can have, so the first check proves that the call stored a length.
  qint64 length = -1;
  ASSERT_TRUE(file.ReadWholeLine(line, &length));
  EXPECT_EQ(length, 40000);
  ASSERT_TRUE(file.ReadWholeLine(line, &length));
  EXPECT_EQ(length, line.size()) << "only blanks were skipped";
  ASSERT_TRUE(file.ReadWholeLine(line, &length));
  EXPECT_EQ(line.size(), PlainTextFile::kMaxLineLength);
  EXPECT_EQ(length, 50000);
  ASSERT_TRUE(file.ReadWholeLine(line, &length));
  EXPECT_EQ(line, QStringLiteral("short"));
  EXPECT_EQ(length, 5);
}

TEST_F(PlainTextFileReread, AWholeLineReadAtTheEndOfAnOverlongLastLineEndsTheFile) {
  const QString path = Write(QByteArray(40000, 'c'));
  PlainTextFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeRead));
  QString line;
  EXPECT_TRUE(file.ReadWholeLine(line));
  // The first read has already consumed the unterminated rest while skipping it, so no empty or
  // partial line may follow.
  EXPECT_FALSE(file.ReadWholeLine(line));
  EXPECT_TRUE(file.AtEndOfFile());
}

TEST_F(PlainTextFileReread, SeekToBeginReadsTheFileAgainAndPositionsCountBytes) {
  const QString path = Write("first\r\nsecond\nthird");
  PlainTextFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeRead));
  // Terminators count as bytes: 5 + 2 for "first", 6 + 1 for "second" and 5 for "third" give
  // positions 7, 14 and 19.
  EXPECT_EQ(file.GetLength(), 19);
  EXPECT_EQ(file.GetPosition(), 0);
  QString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(file.GetPosition(), 7);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(file.GetPosition(), 14);
  ASSERT_TRUE(file.ReadString(line));
  // The last line has no terminator and is still delivered; only the read after it fails.
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_TRUE(file.AtEndOfFile());
  EXPECT_EQ(file.GetPosition(), 19);

  ASSERT_TRUE(file.SeekToBegin());
  EXPECT_FALSE(file.AtEndOfFile());
  EXPECT_EQ(file.GetPosition(), 0);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, QStringLiteral("first"));
}

TEST_F(PlainTextFileReread, AConfigurationFileIsReadAgainAfterItsByteOrderMark) {
  // The mark is three bytes and each é is two. If the second pass started at byte 0 without
  // skipping the mark, the first line would no longer compare equal.
  const QString path = Write("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nx\r\n");
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeRead));
  QString line;
  ASSERT_TRUE(file.ReadString(line));
  ASSERT_TRUE(file.ReadString(line));
  ASSERT_TRUE(file.SeekToBegin());
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, QStringLiteral(u"été"));
}

TEST_F(PlainTextFileReread, NothingOpenOrNothingToSeekGivesFalseAndNoLength) {
  PlainTextFile file;
  EXPECT_FALSE(file.SeekToBegin());
  EXPECT_EQ(file.GetLength(), 0);
  EXPECT_EQ(file.GetPosition(), 0);
}

}  // namespace
