/*
 * Exercises the conditioning pages and the compile report, two singletons that are filled from
 * section bodies, changed by calls and written back as section text with a checksum. Many tests
 * take a text round that loop: it is loaded or set, then saved, the instances are deleted, and the
 * saved body is loaded into new ones. Pages are numbered from 1 and hold "\r\n" between their
 * lines, while a section uses a bare "\n". The instances and the print page are static, so the
 * fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The conditioning pages, section "[DConditioning]", and the compile report,
// section "[DConditioningErrors]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class ConditioningTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  // Some tests also call this halfway, so that the next GetInstance starts with a new object and a
  // reload can't lean on what was in memory. The print page belongs to CDConfigItem and outlives
  // both instances, so it needs its own clearing.
  static void Release() {
    CDConditioning::DeleteInstance();
    CDConditioningErrors::DeleteInstance();
    CDConfigItem::PrintPage().clear();
  }
  static CDConditioning& Pages() { return *CDConditioning::GetInstance(); }
  static CDConditioningErrors& Report() { return *CDConditioningErrors::GetInstance(); }
  // Loads each body as one section.
  static void LoadPages(const QStringList& bodies) {
    // Each body adds a page after those already loaded, the first one filling page 1. A failed
    // ASSERT returns from this helper alone, and the calling test goes on.
    for (const QString& body : bodies) ASSERT_EQ(Load(Pages(), body), 0);
  }
  // Starting from zero gives the share of a single text, so shares can be added and cut to a byte
  // to get the checksum of several pages.
  static std::uint8_t CrcOfText(const QString& text) {
    std::uint8_t crc = 0;
    CDConfigItem::AddStringToCrc(&crc, text);
    return crc;
  }
};

TEST_F(ConditioningTest, ThreeSectionsLoadAsThreePagesAndSaveAsThreeSections) {
  LoadPages({QStringLiteral("IF A THEN B\n  C = 1\n\n\n**EOO\n"), QStringLiteral("; page two\n**EOO\n"),
             QStringLiteral("X\n   \n**EOO\n")});
  ASSERT_EQ(Pages().GetPageCount(), 3);
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("IF A THEN B\r\n  C = 1")) << "trailing blank lines go";
  EXPECT_EQ(Pages().GetPage(2), QStringLiteral("; page two"));
  EXPECT_EQ(Pages().GetPage(3), QStringLiteral("X"));
  const QString saved = QStringLiteral(
      "[DConditioning]\nIF A THEN B\n  C = 1\n**EOO\n"
      "[DConditioning]\n; page two\n**EOO\n"
      "[DConditioning]\nX\n**EOO\n");
  EXPECT_EQ(Save(Pages()), saved);
  // The sum is formed in int and may pass 255; the cast drops the carry just as byte-wide adding
  // does.
  EXPECT_EQ(Crc(Pages()),
            std::uint8_t(CrcOfText(Pages().GetPage(1)) + CrcOfText(QStringLiteral("; page two")) +
                         CrcOfText(QStringLiteral("X"))));
}

TEST_F(ConditioningTest, LineBreaksInsideALineBecomePageLineBreaks) {
  struct Case {
    const char* line;
    const char* page;
  };
  const Case cases[] = {
      {"A\rB", "A\r\nB"},        // a lone carriage return breaks the line
      {"A\r", "A"},              // one at the end is the line's own break
      {"A\r\rB", "A\r\n\r\nB"},  // two make an empty line between
  };
  for (const Case& c : cases) {
    // Without this, the page of the second case would load as page 2 and the check of page 1 would
    // still see the first case.
    Release();
    LoadPages({QString::fromLatin1(c.line) + QStringLiteral("\nEND\n**EOO\n")});
    EXPECT_EQ(Pages().GetPage(1), QString::fromLatin1(c.page) + QStringLiteral("\r\nEND")) << c.line;
  }
}

// The saved text leaves the empty pages out; the pages in memory keep them,
// so that the page on show can still be stored after a save.
TEST_F(ConditioningTest, GettingAPagePastTheEndGrowsTheListButSaveDropsEmptyPages) {
  LoadPages({QStringLiteral("ONE\n**EOO\n"), QStringLiteral("TWO\n**EOO\n")});
  // Reading page 5 of a two-page list returns an empty text and adds pages 3 to 5. That growth is
  // what lets SetPage(5) succeed further down, since storing doesn't extend the list itself.
  EXPECT_EQ(Pages().GetPage(5), QString());
  EXPECT_EQ(Pages().GetPageCount(), 5);
  const std::uint8_t crc = Crc(Pages());
  EXPECT_EQ(Save(Pages()), QStringLiteral("[DConditioning]\nONE\n**EOO\n[DConditioning]\nTWO\n**EOO\n"));
  EXPECT_EQ(Pages().GetPageCount(), 5);
  EXPECT_EQ(Crc(Pages()), crc);
  EXPECT_TRUE(Pages().SetPage(5, QStringLiteral("FIVE")));
  EXPECT_THROW(Pages().GetPage(0), std::invalid_argument);
  EXPECT_THROW(Pages().GetPage(-3), std::invalid_argument);
}

TEST_F(ConditioningTest, OnlyEmptyPagesSaveAsAnEmptySectionThatReloadsAsOneEmptyPage) {
  // Called for its side effect: the list now has three empty pages. They are saved as one section
  // with no line before the end marker, not as three.
  Pages().GetPage(3);
  EXPECT_EQ(Save(Pages()), QStringLiteral("[DConditioning]\n**EOO\n"));
  EXPECT_EQ(Crc(Pages()), 0);
  Release();
  LoadPages({QStringLiteral("**EOO\n")});
  EXPECT_EQ(Pages().GetPageCount(), 1);
  EXPECT_EQ(Pages().GetPage(1), QString());
  EXPECT_FALSE(Pages().HasText());
}

TEST_F(ConditioningTest, EmptyPagesBetweenOthersAreKept) {
  Pages().GetPage(3);
  ASSERT_TRUE(Pages().SetPage(3, QStringLiteral("LAST")));
  // Pages 1 and 2 must be written, or "LAST" would come back as page 1. Each is saved as one blank
  // line, which a load drops again as a trailing blank line, leaving the page empty.
  const QString saved = Save(Pages());
  EXPECT_EQ(saved, QStringLiteral(
                       "[DConditioning]\n\n**EOO\n[DConditioning]\n\n**EOO\n[DConditioning]\nLAST\n**EOO\n"));
  Release();
  LoadPages({QStringLiteral("\n**EOO\n"), QStringLiteral("\n**EOO\n"), QStringLiteral("LAST\n**EOO\n")});
  EXPECT_EQ(Pages().GetPageCount(), 3);
  EXPECT_EQ(Pages().GetPage(3), QStringLiteral("LAST"));
}

TEST_F(ConditioningTest, HasTextLooksBeyondWhiteSpace) {
  EXPECT_FALSE(Pages().HasText());
  Pages().GetPage(2);
  // Page 1 exists in a new object, but page 2 is there to be set because GetPage(2) has just added
  // it.
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("   \r\n\t")));
  EXPECT_FALSE(Pages().HasText());
  ASSERT_TRUE(Pages().SetPage(2, QStringLiteral("\n  X")));
  EXPECT_TRUE(Pages().HasText());
}

// Linux editors give bare line feeds; a page stored as given would be saved
// with its trailing blank lines and read back without them, and the file
// would then fail its checksum.
TEST_F(ConditioningTest, AStoredPageIsKeptAsALoadRebuildsIt) {
  // All three kinds of line break turn into "\r\n", and the spaces after D go together with the
  // blank lines at the end.
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("A\nB\rC\r\nD  \n\n\n")));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("A\r\nB\r\nC\r\nD"));
  const std::uint8_t crc = Crc(Pages());
  const QString saved = Save(Pages());
  Release();
  // Load takes the body without its header, so the text is cut after the first line feed, the one
  // that ends "[DConditioning]".
  LoadPages({saved.mid(saved.indexOf(u'\n') + 1)});
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("A\r\nB\r\nC\r\nD"));
  EXPECT_EQ(Crc(Pages()), crc);
}

TEST_F(ConditioningTest, APageThatWouldEndItsSectionIsRefused) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("KEEP")));
  // The marker is refused wherever it stands, even in the middle of a line, and the page keeps its
  // former text. Refused text gives false, while a page number outside the list throws.
  for (const char* text : {"**EOO", "A\n**EOO\nB", "X = 1 ; **EOO here"}) {
    EXPECT_FALSE(Pages().SetPage(1, QString::fromLatin1(text))) << text;
    EXPECT_EQ(Pages().GetPage(1), QStringLiteral("KEEP"));
  }
  EXPECT_THROW(Pages().SetPage(2, QStringLiteral("X")), std::invalid_argument);
  EXPECT_THROW(Pages().SetPage(0, QStringLiteral("X")), std::invalid_argument);
}

TEST_F(ConditioningTest, AFileThatEndsInsideAPageStoresNothingOfIt) {
  LoadPages({QStringLiteral("FIRST\n**EOO\n")});
  // The result 1 means that the text ran out before the end marker. Lines are not added to the
  // list until the marker is met, so the next complete section becomes page 2, with no gap and
  // nothing left over from SECOND.
  EXPECT_EQ(Load(Pages(), QStringLiteral("SECOND\nmore\n")), 1);
  EXPECT_EQ(Pages().GetPageCount(), 1);
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("FIRST"));
  LoadPages({QStringLiteral("THIRD\n**EOO\n")});
  EXPECT_EQ(Pages().GetPage(2), QStringLiteral("THIRD"));
}

TEST_F(ConditioningTest, PrintPutsTheScreenTitleAndEveryLineOnPrintLineThree) {
  Pages().GetPage(2);
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("A\nB")));
  ASSERT_TRUE(Pages().SetPage(2, QStringLiteral("C")));
  EXPECT_EQ(Pages().Print(), 0);
  // An ASSERT, because the next check indexes entry 3 and must not run on a shorter list.
  ASSERT_GE(CDConfigItem::PrintPage().size(), 4);
  // Inside page 1 the stored "\r\n" stays as it is, while a bare "\n" closes each page; the whole
  // print goes into a single entry.
  EXPECT_EQ(CDConfigItem::PrintPage()[3],
            QStringLiteral("$SCREEN Special Conditioning\n$GROUP GENERAL\nA\r\nB\nC\n"));
}

TEST_F(ConditioningTest, ANewReportSaysNotYetCompiled) {
  EXPECT_EQ(Report().GetText(), QStringLiteral("Special Conditioning not yet Compiled."));
  EXPECT_EQ(Save(Report()),
            QStringLiteral("[DConditioningErrors]\nSpecial Conditioning not yet Compiled.\n**EOO\n"));
  EXPECT_EQ(Crc(Report()), CrcOfText(QStringLiteral("Special Conditioning not yet Compiled.")));
}

TEST_F(ConditioningTest, AReportOfSeveralLinesSurvivesSaveAndReload) {
  // The blank line in the middle must survive, as it isn't a trailing one. The text ends without a
  // line break because the load gives none back after the last line.
  const QString report = QStringLiteral(
      "Last configuration compilation performed at 10:00:00 on 14/12/2026\r\n\r\n"
      "Page [1] line [3] Unknown operand\r\nPage [2] line [1] Missing THEN");
  Report().SetText(report);
  const std::uint8_t crc = Crc(Report());
  const QString saved = Save(Report());
  ASSERT_TRUE(saved.startsWith(QStringLiteral("[DConditioningErrors]\n")));
  CDConditioningErrors::DeleteInstance();
  ASSERT_EQ(Load(Report(), saved.mid(saved.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Report().GetText(), report);
  EXPECT_EQ(Crc(Report()), crc);
}

// A report whose line quotes the end marker replaces the last one whole and
// reads back as it was: its section holds the line in a form that ends nothing.
TEST_F(ConditioningTest, AReportQuotingTheEndMarkerReplacesTheLastOneAndReadsBack) {
  // An earlier text is set first so that a refused or partial replacement would show up as
  // "Compiled" or a mixture.
  Report().SetText(QStringLiteral("Compiled"));
  const QString report = QStringLiteral("Page [1] line [1] bad\r\n**EOO\r\nrest");
  Report().SetText(report);
  EXPECT_EQ(Report().GetText(), report);
  const QString saved = Save(Report());
  CDConditioningErrors::DeleteInstance();
  ASSERT_EQ(Load(Report(), saved.mid(saved.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Report().GetText(), report);
}

}  // namespace
