/*
 * Tests the numbered pages of special instructions: how they are stored, saved one section to a
 * page, and checked by a checksum, and how automatically made blocks are kept in them. A block
 * sits between a start and an end tag; inserting one first removes the earlier block of the same
 * kind and then appends the new one to the last page, or to an extra page when there is no room.
 * In memory lines end in CR LF, in the section text in LF, and the checksum has to survive the
 * trip between the two.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/SpecialInstructions.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

// The leading CR LF belongs to the block, so removing the block also removes the line break that
// set it off from the text before it.
const QString kComplexityStart = QStringLiteral(
    "\r\n;*(*A*G*T*S*)\"Marker for Start Of Auto Inserted Configuration Complexity DO NOT DELETE\"");
const QString kComplexityEnd =
    QStringLiteral(";*\"Marker for End Of Auto Inserted Configuration Complexity DO NOT DELETE\"(*A*G*T*E*)");

// The text the complexity calculation hands over.
QString ComplexityText(int number) {
  // The text brings its own line break on both sides; string 41766 supplies the sentence around
  // the number.
  return QStringLiteral("\r\n") + StringTable::Instance().Format(41766, {number}) + QStringLiteral("\r\n");
}

QString ComplexityBlock(int number) {
  // The breaks added here meet those of the text itself, which gives one empty line above and one
  // below the number.
  return kComplexityStart + QStringLiteral("\r\n") + ComplexityText(number) + QStringLiteral("\r\n") +
         kComplexityEnd;
}

class SpecialInstructions : public ::testing::Test {
 protected:
  void SetUp() override { CDSpecialInstructions::DeleteInstance(); }
  void TearDown() override { CDSpecialInstructions::DeleteInstance(); }
  // Fetches the instance on every call, so it stays valid after DeleteInstance; a reference kept
  // across ReloadFrom would not.
  static CDSpecialInstructions& Pages() { return *CDSpecialInstructions::GetInstance(); }

  // Loads every "[DSpecialInstructions]" section of a saved text into a fresh object.
  static void ReloadFrom(const QString& saved) {
    CDSpecialInstructions::DeleteInstance();
    const QString header = CDSpecialInstructions::GetSectionHeader() + u'\n';
    // Splitting at the header leaves the lines of one page with their end marker in each part. The
    // empty part before the first header is skipped, as loading it would fail for lack of a
    // marker.
    for (QString section : saved.split(header, Qt::SkipEmptyParts))
      ASSERT_EQ(SectionRoundTrip::Load(Pages(), section), 0);
  }
};

// Pages are counted from 1. With no text at all one empty section is still written, so the saved
// text is never without its header.
TEST_F(SpecialInstructions, ANewObjectHasOneEmptyPage) {
  EXPECT_EQ(Pages().GetPageCount(), 1);
  EXPECT_EQ(Pages().GetPage(1), QString());
  EXPECT_EQ(SectionRoundTrip::Save(Pages()), QStringLiteral("[DSpecialInstructions]\n**EOO\n"));
}

TEST_F(SpecialInstructions, EmptyPagesAreNotSavedAndEachPageIsItsOwnSection) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("A")));
  // Setting page 3 creates an empty page 2. It is not saved, so page 3 comes back as page 2; the
  // checksum stays the same because an empty page adds nothing to it.
  ASSERT_TRUE(Pages().SetPage(3, QStringLiteral("B")));
  EXPECT_EQ(Pages().GetPageCount(), 3);
  const std::uint8_t crc = SectionRoundTrip::Crc(Pages());
  const QString saved = SectionRoundTrip::Save(Pages());
  EXPECT_EQ(saved, QStringLiteral("[DSpecialInstructions]\nA\n**EOO\n[DSpecialInstructions]\nB\n**EOO\n"));

  ReloadFrom(saved);
  EXPECT_EQ(Pages().GetPageCount(), 2);
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("A"));
  EXPECT_EQ(Pages().GetPage(2), QStringLiteral("B"));
  EXPECT_EQ(SectionRoundTrip::Crc(Pages()), crc);
  EXPECT_EQ(SectionRoundTrip::Save(Pages()), saved);
}

// The empty line between the two texts has to survive as well: two CR LF pairs are saved as two
// line feeds and come back as pairs.
TEST_F(SpecialInstructions, LineBreaksAreSavedAsLineFeedsAndRestoredOnLoading) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("Install loop 1\r\n\r\nCheck pole 3")));
  const std::uint8_t crc = SectionRoundTrip::Crc(Pages());
  const QString saved = SectionRoundTrip::Save(Pages());
  EXPECT_EQ(saved, QStringLiteral("[DSpecialInstructions]\nInstall loop 1\n\nCheck pole 3\n**EOO\n"));
  ReloadFrom(saved);
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("Install loop 1\r\n\r\nCheck pole 3"));
  EXPECT_EQ(SectionRoundTrip::Crc(Pages()), crc);
}

TEST_F(SpecialInstructions, PagesTakeEveryLineBreakAsCarriageReturnLineFeed) {
  // A lone LF, a lone CR and a CR LF pair each count as one break, so the pair must not turn into
  // two.
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("a\nb\rc\r\nd")));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

// Blanks and empty lines at the end of a page do not come back from a load. The checksum of the
// page as entered must therefore already equal that of "Text", or the saved file would look
// changed.
TEST_F(SpecialInstructions, APageEndingInBlanksStillReloadsWithItsChecksum) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("Text\r\n\r\n  ")));
  const QString saved = SectionRoundTrip::Save(Pages());
  const std::uint8_t crc = SectionRoundTrip::Crc(Pages());
  ReloadFrom(saved);
  EXPECT_EQ(SectionRoundTrip::Crc(Pages()), crc);
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("Text"));
}

// The marker would end the section early when loaded, so it is refused anywhere in a line. The
// page keeps its former text, and a refused insertion leaves the pages as they were.
TEST_F(SpecialInstructions, ALineHoldingTheEndMarkerIsRefused) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("kept")));
  EXPECT_FALSE(Pages().SetPage(1, QStringLiteral("one\r\nimported **EOO line\r\ntwo")));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("kept"));
  EXPECT_FALSE(Pages().InsertAutoComplexity(QStringLiteral("**EOO")));
  EXPECT_FALSE(Pages().InsertAutoItems(QStringLiteral("**EOO")));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("kept"));
}

// Reading a page beyond the last one creates the pages up to it, so GetPage(4) turns one page into
// four. A number below 1 throws and leaves the count alone.
TEST_F(SpecialInstructions, GetPageGrowsThePagesAndRefusesNumbersBelowOne) {
  EXPECT_EQ(Pages().GetPage(4), QString());
  EXPECT_EQ(Pages().GetPageCount(), 4);
  EXPECT_THROW(Pages().GetPage(0), std::invalid_argument);
  EXPECT_THROW(Pages().GetPage(-3), std::invalid_argument);
  EXPECT_EQ(Pages().GetPageCount(), 4);
}

TEST_F(SpecialInstructions, TheComplexityBlockIsInsertedOnceHoweverOftenAsked) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("First page")));
  ASSERT_TRUE(Pages().SetPage(2, QStringLiteral("Notes")));
  // Each round replaces the block of the round before, so only the one with 42 is left, on the
  // last page.
  for (int number = 40; number <= 42; ++number)
    ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(number)));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("First page"));
  EXPECT_EQ(Pages().GetPage(2), QStringLiteral("Notes") + ComplexityBlock(42));
  // The block is seen as a start line, an empty line, the number, an empty line and an end line.
  EXPECT_TRUE(Pages().GetPage(2).endsWith(
      QStringLiteral("\r\n\r\nConfiguration Complexity Number is 42\r\n\r\n") + kComplexityEnd));
}

TEST_F(SpecialInstructions, ABlockOnAnEarlierPageIsMovedToTheLast) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("One")));
  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(7)));
  // Adding a second page leaves the block with 7 on page 1, which is no longer the last; the next
  // insertion has to search all pages, not just the last one.
  ASSERT_TRUE(Pages().SetPage(2, QStringLiteral("Two")));
  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(8)));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("One"));
  EXPECT_EQ(Pages().GetPage(2), QStringLiteral("Two") + ComplexityBlock(8));
}

// 63900 characters leave too little room below the limit of 64000 for the block, so it goes to
// page 2. The second insertion empties that page and fills it again; without this every
// recalculation would add a page.
TEST_F(SpecialInstructions, AFullLastPageSendsTheBlockToANewPageThatIsRefilledNextTime) {
  ASSERT_TRUE(Pages().SetPage(1, QString(63900, u'x')));
  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(1)));
  ASSERT_EQ(Pages().GetPageCount(), 2);
  EXPECT_EQ(Pages().GetPage(1), QString(63900, u'x'));
  EXPECT_EQ(Pages().GetPage(2), ComplexityBlock(1));

  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(2)));
  ASSERT_EQ(Pages().GetPageCount(), 2);
  EXPECT_EQ(Pages().GetPage(2), ComplexityBlock(2));
}

TEST_F(SpecialInstructions, TheBlockFitsWhenThePageStaysBelow64000Characters) {
  const int blockSize = static_cast<int>(ComplexityBlock(1).size());
  // The two sizes bring the total to 63999, which still fits, and to exactly 64000, which does
  // not.
  for (const int pageSize : {63999 - blockSize, 64000 - blockSize}) {
    CDSpecialInstructions::DeleteInstance();
    ASSERT_TRUE(Pages().SetPage(1, QString(pageSize, u'x')));
    ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(1)));
    EXPECT_EQ(Pages().GetPageCount(), pageSize + blockSize < 64000 ? 1 : 2) << pageSize;
  }
}

// The two characters after the end tag go with the block, as would a CR LF that follows it. Here
// they are X and Y, which shows that they are dropped whatever they are.
TEST_F(SpecialInstructions, RemovalDropsTwoCharactersAfterTheEndTag) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("Head") + ComplexityBlock(3) + QStringLiteral("XYtail")));
  ASSERT_TRUE(Pages().SetPage(2, QStringLiteral("Last")));
  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(4)));
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("Headtail"));
}

// Removal needs a start tag with an end tag after it on the same page. With only one tag, or the
// two in the wrong order, nothing is cut, so the user's text is not lost. The third page takes the
// new block and leaves the other two for comparison.
TEST_F(SpecialInstructions, APageWithOnlyOneTagOrAnEndTagFirstKeepsItsText) {
  const QString onlyStart = QStringLiteral("Intro") + kComplexityStart + QStringLiteral(" dangling");
  const QString endFirst = QStringLiteral("(*A*G*T*E*)") + QStringLiteral(" before") + kComplexityStart;
  ASSERT_TRUE(Pages().SetPage(1, onlyStart));
  ASSERT_TRUE(Pages().SetPage(2, endFirst));
  ASSERT_TRUE(Pages().SetPage(3, QStringLiteral("Last")));
  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(5)));
  EXPECT_EQ(Pages().GetPage(1), onlyStart);
  EXPECT_EQ(Pages().GetPage(2), endFirst);
  EXPECT_EQ(Pages().GetPage(3), QStringLiteral("Last") + ComplexityBlock(5));
}

TEST_F(SpecialInstructions, TheItemsBlockHasItsOwnTagsAndAnExtraLineBreak) {
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("Page")));
  ASSERT_TRUE(Pages().InsertAutoComplexity(ComplexityText(9)));
  ASSERT_TRUE(Pages().InsertAutoItems(QStringLiteral("Item 1")));
  ASSERT_TRUE(Pages().InsertAutoItems(QStringLiteral("Item 2")));
  const QString itemsBlock = QStringLiteral(
      "\r\n;*(*A*G*I*S*)\"Marker for Start Of Auto Inserted items DO NOT DELETE\"\r\n\r\nItem 2\r\n"
      ";*\"Marker for End Of Auto Inserted items DO NOT DELETE\"(*A*G*I*E*)");
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("Page") + ComplexityBlock(9) + itemsBlock);
}

// Unlike the complexity block, only the item text is counted, not its markers: 63990 + 9 = 63999
// stays on the page, 63990 + 10 = 64000 goes to a new one. With the markers, page 1 may therefore
// grow beyond 64000 characters.
TEST_F(SpecialInstructions, ItemsGoToANewPageOnlyWhenTheirTextAloneWouldFillThePage) {
  ASSERT_TRUE(Pages().SetPage(1, QString(63990, u'x')));
  ASSERT_TRUE(Pages().InsertAutoItems(QStringLiteral("123456789")));
  EXPECT_EQ(Pages().GetPageCount(), 1);
  ASSERT_TRUE(Pages().InsertAutoItems(QStringLiteral("1234567890")));
  EXPECT_EQ(Pages().GetPageCount(), 2);
}

TEST_F(SpecialInstructions, PagesRoundTripByteForByteWithTheirChecksum) {
  const QString saved = QStringLiteral(
      "[DSpecialInstructions]\nFit loop detectors\n  indented line\n\nLast line\n**EOO\n"
      "[DSpecialInstructions]\nPage two\n;*(*A*G*T*S*)\"Marker for Start Of Auto Inserted Configuration "
      "Complexity DO NOT DELETE\"\n\nConfiguration Complexity Number is 12\n\n;*\"Marker for End Of Auto "
      "Inserted "
      "Configuration Complexity DO NOT DELETE\"(*A*G*T*E*)\n**EOO\n");
  ReloadFrom(saved);
  ASSERT_EQ(Pages().GetPageCount(), 2);
  // Blanks at the start of a line are kept, unlike those at the end of a page.
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("Fit loop detectors\r\n  indented line\r\n\r\nLast line"));
  const std::uint8_t crc = SectionRoundTrip::Crc(Pages());
  EXPECT_EQ(SectionRoundTrip::Save(Pages()), saved);
  // Saving must not change the pages in a way that alters their checksum.
  EXPECT_EQ(SectionRoundTrip::Crc(Pages()), crc);

  // The checksum is one running sum over the pages in order, taken from the text with CR LF as it
  // is in memory, not from the line feeds of the saved form.
  std::uint8_t expected = 0;
  CDConfigItem::AddStringToCrc(&expected, Pages().GetPage(1));
  CDConfigItem::AddStringToCrc(&expected, Pages().GetPage(2));
  EXPECT_EQ(crc, expected);
}

// A page is stored only once its end marker has been read. Here the text stops after one line, so
// Load returns 1 and the earlier page stays whole.
TEST_F(SpecialInstructions, APageCutShortByTheEndOfTheFileIsNotStored) {
  DebugFlags::Set(1);
  ASSERT_TRUE(Pages().SetPage(1, QStringLiteral("kept")));
  EXPECT_EQ(SectionRoundTrip::Load(Pages(), QStringLiteral("partial\n")), 1);
  EXPECT_EQ(Pages().GetPage(1), QStringLiteral("kept"));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDSpecialInstructions::Load")));
}

}  // namespace
