/*
 * Runs the label printing from start to end and judges it by the messages shown, the times a
 * printer was asked for and the text of the resulting PDF. The fixture points the working path at
 * a temporary folder, where both the label work and the PDF can go without touching real files. A
 * PrintScript has to exist, with its answer set, before AspectDriveLabelling() runs, because the
 * print dialog is answered from it during that call.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "allocation/AspectDriveLabels.h"
#include "facilities/LslsTestSupport.h"
#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/io/AspectDrivePrinting.h"

// Printing the aspect-drive labels: a page per LSLS card, or the reason why not.
namespace {

constexpr int kPrinted = CAspectDrivePrinting::kPrinted;
constexpr int kNoAspects = CAspectDrivePrinting::kNoAspects;
constexpr int kFileNotOpened = AspectDriveLabels::kFileNotOpened;

class AspectDrivePrintingTest : public LslsTest {
 protected:
  void SetUp() override {
    LslsTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    previous_ = CDToolOptions::GetInstance()->GetWorkingPath();
    CDToolOptions::GetInstance()->SetWorkingPath(folder_.path() + u'/');
  }
  void TearDown() override {
    // The options object is a singleton that outlives the fixture, so the old path goes back
    // before folder_ deletes its directory.
    CDToolOptions::GetInstance()->SetWorkingPath(previous_);
    LslsTest::TearDown();
  }
  // Messages shown, by number, in order.
  static std::vector<int> Shown() {
    std::vector<int> ids;
    for (const MessageRequest& m : Ui().Messages()) ids.push_back(m.stringId);
    return ids;
  }
  QString Pdf() const { return folder_.filePath(QStringLiteral("labels.pdf")); }

  QTemporaryDir folder_;
  QString previous_;
};

TEST_F(AspectDrivePrintingTest, TwoCardsPrintTwoPagesOfTheirLabelsAndSaySo) {
  AddPhase(20, kNone, 20);
  Lsls().GetCard(0);
  Lsls().SetCardReversed(0, 1);
  // The two cards get opposite values, so one sheet counts from 1 up to 32 and the other from 32
  // down to 1.
  Lsls().SetCardReversed(1, 0);
  PrintScript script;
  script.ChoosePdf(Pdf());
  CAspectDrivePrinting printing;
  printing.AspectDriveLabelling();

  EXPECT_EQ(Shown(), std::vector<int>{kPrinted});
  EXPECT_EQ(Ui().Messages().back().icon, MessageIcon::Information);
  const QStringList sheets = PdfSheets(Pdf());
  // Fatal on a mismatch, since both sheets are indexed below.
  ASSERT_EQ(sheets.size(), 2);
  const QString first = Squeezed(sheets[0]);
  EXPECT_TRUE(first.startsWith(QStringLiteral("1 A/R 2 A/R"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("9 A/R 10A/R"))) << first.toStdString();
  EXPECT_TRUE(first.endsWith(QStringLiteral("31A/G 32A/G"))) << first.toStdString();
  const QString second = Squeezed(sheets[1]);
  EXPECT_TRUE(second.startsWith(QStringLiteral("32A/G 31A/G"))) << second.toStdString();
  // An output with no aspect still prints its number, followed by a dash.
  EXPECT_TRUE(second.endsWith(QStringLiteral("2 - 1 -"))) << second.toStdString();
  // Two cards of 32 outputs each, unused ones included.
  EXPECT_EQ(printing.Lines().size(), 64);
}

TEST_F(AspectDrivePrintingTest, NothingIsPrintedWithoutAnyLabel) {
  struct Case {
    const char* what;
    bool fileMissing;
    std::vector<int> shown;
  };
  // The order matters: the second case adds a phase and moves the working path, and neither is
  // undone inside the loop, while the first needs a setup with no phase.
  const Case cases[] = {
      {"no phase output", false, {kNoAspects}},
      {"label file cannot be created", true, {kFileNotOpened, kNoAspects}},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    if (c.fileMissing) {
      // With a phase present, kNoAspects can only follow from the label file that could not be
      // created.
      AddPhase(1, 1, 1);
      CDToolOptions::GetInstance()->SetWorkingPath(folder_.filePath(QStringLiteral("gone")) + u'/');
    }
    PrintScript script;  // any print dialog would fail the test
    CAspectDrivePrinting printing;
    printing.AspectDriveLabelling();
    EXPECT_EQ(Shown(), c.shown) << c.what;
    EXPECT_EQ(Ui().Messages().back().icon, MessageIcon::Warning) << c.what;
    EXPECT_EQ(script.PrinterQuestions(), 0) << c.what;
  }
}

TEST_F(AspectDrivePrintingTest, ACancelledPrintDialogPrintsAndSaysNothing) {
  AddPhase(1, 1, 1);
  PrintScript script;
  script.ChoosePdf(QString());
  CAspectDrivePrinting printing;
  printing.AspectDriveLabelling();
  // One question asked sets a cancelled print apart from the case without labels, where the dialog
  // is never reached.
  EXPECT_EQ(script.PrinterQuestions(), 1);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_FALSE(QFile::exists(Pdf()));
}

}  // namespace
