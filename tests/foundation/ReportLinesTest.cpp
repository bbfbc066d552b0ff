/*
 * Checks a list that joins its lines with CRLF and closes with a count of those left out once the
 * bound is passed. By default a repeated line is dropped, whereas kKeepRepeats stores repeats
 * until the same bound is reached.
 */
#include <gtest/gtest.h>

#include "foundation/ReportLines.h"

// A report list keeps its first 1,000 distinct lines and counts the rest.
namespace {

TEST(ReportLines, ALineAlreadyKeptIsNotAddedAgain) {
  ReportLines lines;
  EXPECT_TRUE(lines.Add(QStringLiteral("one")));
  EXPECT_FALSE(lines.Add(QStringLiteral("one")));
  // "on" is contained in "one" but is still new, because whole lines are compared.
  EXPECT_TRUE(lines.Add(QStringLiteral("on")));
  EXPECT_EQ(lines.Text(), QStringLiteral("one\r\non\r\n"));
}

TEST(ReportLines, PastTheFirstThousandDistinctLinesOnlyTheirCountIsKept) {
  ReportLines lines;
  // The second round offers the same 5000 lines again. The first 1000 are already kept and the
  // other 4000 already counted, so neither number changes.
  for (int round = 0; round < 2; ++round)
    for (int n = 0; n < 5000; ++n) lines.Add(QStringLiteral("line %1").arg(n));
  EXPECT_EQ(lines.KeptCount(), ReportLines::kMaxLines);
  EXPECT_EQ(lines.LeftOutCount(), 4000u) << "a line left out twice is counted once";
  const QString text = lines.Text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("line 0\r\nline 1\r\n")));
  EXPECT_TRUE(
      text.endsWith(QStringLiteral("line 999\r\n4000 further lines were left out of this list.\r\n")));
  // 1000 kept lines plus the closing note.
  EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1001);
}

TEST(ReportLines, AListOfOccurrencesKeepsRepeatsWithinTheSameBound) {
  ReportLines lines(ReportLines::kKeepRepeats);
  for (int n = 0; n < 1500; ++n) lines.Add(QStringLiteral("same"));
  EXPECT_EQ(lines.KeptCount(), ReportLines::kMaxLines);
  EXPECT_EQ(lines.LeftOutCount(), 500u);
  EXPECT_TRUE(lines.Text().startsWith(QStringLiteral("same\r\nsame\r\n")));
  EXPECT_TRUE(
      lines.Text().endsWith(QStringLiteral("same\r\n500 further lines were left out of this list.\r\n")));
}

TEST(ReportLines, ATextIsTakenLineByLine) {
  ReportLines lines;
  // Both CRLF and a bare LF end a line. The empty line is dropped, and so is the second "a" as a
  // repeat.
  lines.AddText(QStringLiteral("a\r\nb\n\r\na\r\n"));
  EXPECT_EQ(lines.Text(), QStringLiteral("a\r\nb\r\n"));
  lines.Clear();
  EXPECT_TRUE(lines.IsEmpty());
  EXPECT_EQ(lines.Text(), QString());
}

}  // namespace
