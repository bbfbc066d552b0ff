/*
 * Checks the text of single aspect-drive labels, then the complete label list and file produced
 * for a set of phases. The line test builds a card by hand, while the file tests let the LSLS
 * fixture's phases fill the cards. Those tests point the shared working path at a temporary
 * folder, so the file can be read back and compared byte for byte with the returned labels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "allocation/AspectDriveLabels.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsOutput.h"
#include "facilities/LslsTestSupport.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

// The aspect-drive label file of the extra-low-voltage controllers.
namespace {

TEST(AspectDriveLabelLineTest, EachOutputSaysWhatItDrives) {
  CDLslsOutput phaseBRed;
  phaseBRed.SetPhase(2);
  phaseBRed.SetColour(CDLslsOutput::kRed);
  CDLslsOutput phaseB2Green;
  phaseB2Green.SetPhase(28);
  phaseB2Green.SetColour(CDLslsOutput::kGreen);
  CDLslsOutput sign3;
  sign3.SetSwitchedSign(1);
  sign3.SetSignNumber(3);
  CDLslsOutput cleared;
  CDLslsCard card;
  card.SetOutput(8, &phaseBRed);
  card.SetOutput(9, &phaseBRed);
  card.SetOutput(11, &phaseB2Green);
  card.SetOutput(4, &sign3);
  card.SetOutput(30, &cleared);
  struct Case {
    int index;
    const char* line;
  };
  // The index counts from 0 and the printed number from 1, padded to two characters so that the
  // texts line up. Phase letters start again after 26 with a 2 appended: phase 2 is B and phase 28
  // is B2. Index 30 holds an output that drives nothing and must read the same as 6 and 29, where
  // no output was set.
  const Case cases[] = {
      {8, "9 B/R"}, {9, "10B/R"}, {11, "12B2/G"}, {4, "5 S3"}, {6, "7  -"}, {29, "30 -"}, {30, "31 -"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AspectDriveLabels::LabelLine(card, c.index, c.index + 1), QLatin1String(c.line)) << c.index;
}

class AspectDriveLabelsTest : public LslsTest {
 protected:
  void SetUp() override {
    LslsTest::SetUp();
    ASSERT_TRUE(working_.isValid());
    previous_ = CDToolOptions::GetInstance()->GetWorkingPath();
    CDToolOptions::GetInstance()->SetWorkingPath(working_.path() + u'/');
  }
  // The tool options are shared and outlive the test, so the path saved in SetUp is put back
  // before the base fixture is torn down.
  void TearDown() override {
    CDToolOptions::GetInstance()->SetWorkingPath(previous_);
    LslsTest::TearDown();
  }
  // The marker text keeps a file that could not be opened distinct from one that exists but is
  // empty.
  QByteArray File() const {
    QFile file(working_.filePath(QStringLiteral("AspectDriveLabel.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  static QString Label(int number, const char* text) {
    return FormatText(QStringLiteral("%d"), {number}).leftJustified(2, u' ') + QLatin1String(text);
  }

  QTemporaryDir working_;
  QString previous_;
};

TEST_F(AspectDriveLabelsTest, EveryCardInUseGetsItsHeadingAndThirtyTwoLabelsInItsOwnOrder) {
  AddPhase(20, kNone, 20);  // 40 outputs: card 1 full, 8 on card 2
  Lsls().GetCard(0);
  Lsls().SetCardReversed(0, 1);
  Lsls().SetCardReversed(1, 0);
  QStringList labels;
  ASSERT_EQ(AspectDriveLabels::Write(labels), 2);

  QStringList card1;
  // The 20 reds come first, leaving 12 places on card 1 for greens; the other 8 greens take
  // outputs 32 down to 25 of card 2.
  for (int n = 1; n <= 20; ++n) card1 << Label(n, "A/R");
  for (int n = 21; n <= 32; ++n) card1 << Label(n, "A/G");
  // Not reversed: the card is filled from its last output down, and listed so.
  QStringList card2;
  for (int n = 32; n >= 25; --n) card2 << Label(n, "A/G");
  for (int n = 24; n >= 1; --n) card2 << Label(n, " -");
  EXPECT_EQ(labels, card1 + card2);
  // Literal texts pin the padding independently of the Label helper, which built the other
  // expectations.
  EXPECT_EQ(card1[8], QStringLiteral("9 A/R"));
  EXPECT_EQ(card2.last(), QStringLiteral("1  -"));

  // The returned labels carry no headings; only the file has them. The empty last element, with
  // the line end appended after the join, makes the file finish with a blank line, just as a blank
  // line separates the cards.
  const QStringList fileLines =
      QStringList{"Card 1"} + card1 + QStringList{"", "Card 2"} + card2 + QStringList{""};
  EXPECT_EQ(File(), (fileLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// Hardware fail flash keeps card 1 for the fail-flash outputs: with no phase
// flashing it is empty and the outputs are on card 2. Both cards are fitted
// and labelled; the labels of card 2 are those of its outputs.
TEST_F(AspectDriveLabelsTest, WithCard1KeptForFailFlashBothCardsAreLabelled) {
  Site().SetFailToFlashReqd(1);
  AddPhase(1, 1, 1);
  Lsls().GetCard(0);
  Lsls().SetCardReversed(0, 1);
  Lsls().SetCardReversed(1, 1);
  QStringList labels;
  ASSERT_EQ(AspectDriveLabels::Write(labels), 2);
  QStringList card1;
  for (int n = 1; n <= 32; ++n) card1 << Label(n, " -");
  // One red, one amber and one green output of phase A, in that order; the rest of the card is
  // unused.
  QStringList card2 = {Label(1, "A/R"), Label(2, "A/A"), Label(3, "A/G")};
  for (int n = 4; n <= 32; ++n) card2 << Label(n, " -");
  EXPECT_EQ(labels, card1 + card2);
  EXPECT_TRUE(File().contains("\r\nCard 2\r\n1 A/R\r\n"));
}

TEST_F(AspectDriveLabelsTest, NoPhaseOutputLeavesAnEmptyFileAndNoCard) {
  QStringList labels;
  EXPECT_EQ(AspectDriveLabels::Write(labels), 0);
  EXPECT_TRUE(labels.isEmpty());
  EXPECT_EQ(File(), QByteArray());
  EXPECT_FALSE(Ui().WasShown(AspectDriveLabels::kFileNotOpened));
}

TEST_F(AspectDriveLabelsTest, AFileThatCannotBeCreatedIsReportedWithItsName) {
  AddPhase(1, 1, 1);
  // The subfolder is never created, so opening the file in it fails. The phase added above ensures
  // that there are labels to write, and the zero result therefore comes from the failed opening.
  const QString missing = working_.filePath(QStringLiteral("gone")) + u'/';
  CDToolOptions::GetInstance()->SetWorkingPath(missing);
  QStringList labels;
  EXPECT_EQ(AspectDriveLabels::Write(labels), 0);
  ASSERT_TRUE(Ui().WasShown(AspectDriveLabels::kFileNotOpened));
  EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(AspectDriveLabels::kFileNotOpened),
                                                    {missing + QStringLiteral("AspectDriveLabel.txt")}));
}

}  // namespace
