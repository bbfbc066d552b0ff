/*
 * Imports made-up conditioning text through CPimImport and compares the pages that CDConditioning
 * then holds. The fixture opens the lines as a file, runs the import and reads the pages back from
 * the CDConditioning singleton, which it deletes after each test so that no page reaches the next
 * one. The tests pin where a page is cut, how a closing FIN, a cancel and an empty file are
 * treated, and what is stored when one page is refused.
 */
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "facilities/Conditioning.h"

// The special conditioning file copied into the conditioning pages.
namespace {

// Lines of the same length, 20 characters and the line end: the first page
// closes after line 1490, the first at which it holds over 32767 characters.
constexpr int kLinesOfFirstPage = 1490;

// A line of 20 characters without trailing white space (which the import drops).
QString Padded(const QString& text) { return text.leftJustified(20, u'-'); }
// Line(7) gives "L00007 A:B*C -------". The number shows which line went astray, and the colon has
// its star on the same line, so a cut after it splits nothing.
QString Line(int n) { return Padded(QStringLiteral("L%1 A:B*C ").arg(n, 5, 10, QChar(u'0'))); }

class PimConditioningTest : public ImportTest {
 protected:
  void TearDown() override {
    CDConditioning::DeleteInstance();
    ImportTest::TearDown();
  }
  int ImportConditioning(const QStringList& lines) {
    PlainTextFile& file = OpenLines(lines, QStringLiteral("SITE.cc"));
    return import_->ImportConditioning(file);
  }
  static QStringList Lines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << Line(i);
    return lines;
  }
  static QString Page(int n) { return CDConditioning::GetInstance()->GetPage(n); }
  static int Pages() { return CDConditioning::GetInstance()->GetPageCount(); }
  // Lines as a page holds them.
  static QString Joined(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

  CPimImport* import_ = CPimImport::GetInstance();
};

TEST_F(PimConditioningTest, AShortProgramIsPageOneWithoutItsClosingFin) {
  // The result 0 means the import ran to its end. The empty line after FIN does not keep FIN in
  // the page, and the blanks after "THEN B" are dropped.
  EXPECT_EQ(ImportConditioning({QStringLiteral("IFT A THEN B   "), QStringLiteral("END ; done"),
                                QStringLiteral("FIN"), QString()}),
            0);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Page(1), QStringLiteral("IFT A THEN B\r\nEND ; done"));
  EXPECT_TRUE(ui_.captions.contains(QStringLiteral("Importing Pim special conditioning")));
}

TEST_F(PimConditioningTest, ALongProgramIsCutAfterTheLineThatFillsThePage) {
  const QStringList lines = Lines(2500);
  ImportConditioning(lines);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Page(1), Joined(lines.mid(0, kLinesOfFirstPage)));
  EXPECT_EQ(Page(2), Joined(lines.mid(kLinesOfFirstPage)));
}

TEST_F(PimConditioningTest, APageWithAnOpenConditionGrowsUntilItCloses) {
  QStringList lines = Lines(3000);
  lines[0] = Padded(QStringLiteral("IFT A ; opens"));
  lines[2000] = Padded(QStringLiteral("END"));
  ImportConditioning(lines);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Page(1), Joined(lines.mid(0, 2001)));
}

TEST_F(PimConditioningTest, APageIsNotCutBetweenAColonAndItsStar) {
  QStringList lines = Lines(2500);
  // Index 1489 is where page 1 would close. Its colon meets a star only at index 1490, so the page
  // takes that line too and holds 1491.
  lines[kLinesOfFirstPage - 1] = Padded(QStringLiteral("X:Y"));
  lines[kLinesOfFirstPage] = Padded(QStringLiteral("Z*W"));
  ImportConditioning(lines);
  ASSERT_EQ(Pages(), 2);
  EXPECT_EQ(Page(1), Joined(lines.mid(0, kLinesOfFirstPage + 1)));
}

TEST_F(PimConditioningTest, CommentsStayInThePageButAreNotCounted) {
  QStringList lines = Lines(2500);
  lines[0] = QStringLiteral("A ; IFT in a comment");
  lines[1] = Padded(QStringLiteral("B ; a lone : and *"));
  // Outside a comment this line has one END more than it has IFT; the surplus must not move the
  // cut.
  lines[2] = Padded(QStringLiteral("END END IFT"));
  ImportConditioning(lines);
  ASSERT_EQ(Pages(), 2);
  EXPECT_TRUE(Page(1).startsWith(QStringLiteral("A ; IFT in a comment\r\nB ; a lone : and *")));
  EXPECT_EQ(Page(1), Joined(lines.mid(0, kLinesOfFirstPage)));
}

TEST_F(PimConditioningTest, OnlyTheLastPageLosesItsClosingFin) {
  QStringList lines = Lines(2000);
  // The padding goes in front because blanks at the end would be dropped; with 20 characters the
  // line leaves the cut where it was.
  lines[kLinesOfFirstPage - 1] = QStringLiteral("FIN").rightJustified(20);
  lines << QStringLiteral("FIN");
  ImportConditioning(lines);
  ASSERT_EQ(Pages(), 2);
  EXPECT_TRUE(Page(1).endsWith(QStringLiteral("FIN")));
  EXPECT_EQ(Page(2), Joined(lines.mid(kLinesOfFirstPage, 2000 - kLinesOfFirstPage)));
}

TEST_F(PimConditioningTest, ACancelKeepsTheTextReadSoFar) {
  ui_.cancelAtStep = 1;
  const QStringList lines = Lines(200);
  EXPECT_EQ(ImportConditioning(lines), 1);
  const QString page = Page(1);
  EXPECT_FALSE(page.isEmpty());
  EXPECT_LT(page.size(), Joined(lines).size());
  // Being shorter is not enough: the kept text must be an unbroken start of the file.
  EXPECT_TRUE(Joined(lines).startsWith(page));
}

TEST_F(PimConditioningTest, AnEmptyFileStoresAnEmptyFirstPage) {
  CDConditioning::GetInstance()->SetPage(1, QStringLiteral("old"));
  EXPECT_EQ(ImportConditioning({}), 0);
  EXPECT_EQ(Page(1), QString());
}

TEST_F(PimConditioningTest, APageTheConfigurationCannotHoldIsReportedAndTheOthersAreStored) {
  QStringList lines = Lines(2000);
  // Index 1800 lies past the 1490 lines of page 1, so only page 2 is refused.
  lines[1800] = QStringLiteral("A ; **EOO");
  ImportConditioning(lines);
  EXPECT_EQ(import_->Errors(), QStringLiteral("Unable to create special conditioning \r\n"));
  EXPECT_EQ(Page(1), Joined(lines.mid(0, kLinesOfFirstPage)));
}

}  // namespace
