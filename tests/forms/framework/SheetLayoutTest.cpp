#include <gtest/gtest.h>
#include <QPageLayout>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "forms/FormTestSupport.h"
#include "forms/FormVariants.h"
#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/framework/CPrinting.h"
#include "foundation/TextFormat.h"
#include "support/TestFiles.h"

namespace {

constexpr int kHeaderLines[] = {42178, 42179, 42180, 42181};  // "Works Order     : %s" ...
constexpr double kPointsPerInch = 72.0;
constexpr double kTolerance = 0.5;  // points

// Where a printed sheet keeps its parts, in points from the sheet's top left,
// worked out from the page layout as the printing lays a sheet out: the
// header above the rule (the top line of the form's box, ten sixths of an
// inch below the printable area's top), the form inside the box (two thirds
// of the printable height), the footer below it.
struct SheetGeometry {
  double left = 0, rule = 0, right = 0, bottom = 0;

  SheetGeometry(const QPageLayout& layout, int printerDpi, int screenDpiX, int screenDpiY) {
    const QRect printable = layout.paintRectPixels(printerDpi);
    const int pageWidth = printable.width() * screenDpiX * 10 / (printerDpi * 10);
    const int pageHeight = printable.height() * screenDpiY * 10 / (printerDpi * 10);
    const QRectF paint = layout.paintRectPoints();
    const double perPixelX = kPointsPerInch / screenDpiX, perPixelY = kPointsPerInch / screenDpiY;
    left = paint.left();
    rule = paint.top() + (screenDpiY * 10 / 6) * perPixelY;
    right = left + (pageWidth - 5) * perPixelX;
    bottom = rule + (2 * (pageHeight - 5) / 3) * perPixelY;
  }
};

QStringList Words(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Words a footer may hold: its fixed words, a date, an issue, a section and a sheet number.
bool IsFooterWord(const QString& word) {
  static const QStringList fixed = Words(LoadText(42182) + QLatin1Char(' ') + LoadText(42194)) +
                                   Words(QString(LoadText(42183)).remove(QStringLiteral("%s")));
  static const QRegularExpression numbers(QStringLiteral("^[0-9./(),]+$"));
  return fixed.contains(word) || numbers.match(word).hasMatch();
}

class SheetLayoutTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
    BuildFormVariant(FormVariants().front());
    general_->SetWO(QStringLiteral("WO-4711"));
    general_->SetEM(QStringLiteral("EM12345"));
    general_->SetConfiguredBy(QStringLiteral("J Smith"));
    general_->SetIntersectionDescription(QStringLiteral("High St and Low Rd"));
  }
  void TearDown() override {
    CPrinting::SetShellHooks({});
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  QStringList HeaderWords(const QString& title) const {
    const QString values[] = {general_->GetWO(), general_->GetEM(), general_->GetConfiguredBy(),
                              general_->GetIntersectionDescription()};
    QStringList words;
    for (int i = 0; i < 4; ++i) words += Words(StringTable::Instance().Format(kHeaderLines[i], {values[i]}));
    return words + Words(title);
  }
  // Prints the current screen's form alone and lists what lies out of its place on each sheet.
  QStringList MisplacedWords(std::uint16_t screen, int printerDpi) {
    nav_->SetCurrentScreen(screen);
    const QString title = nav_->GetCurrentScreenTitle();
    const QString pdf = folder_.filePath(QStringLiteral("sheet.pdf"));
    QFile::remove(pdf);
    script_.SetResolution(printerDpi);
    script_.AnswerForms([](CVGotoDialog& dialog) {
      dialog.OnCurrentForm();
      PrintScript::Tick(dialog, CVGotoDialog::kPrintIssueHistoryId, false);
      PrintScript::Tick(dialog, CVGotoDialog::kRequiredDataOnlyId, false);
      PrintScript::Tick(dialog, CVGotoDialog::kPrintDataId, true);
      dialog.OnOK();
    });
    script_.ChoosePdf(pdf);
    {
      CPrinting printing(nullptr, CPrinting::kEditedConfiguration);
      if (!printing.IsReady()) return {QStringLiteral("the job did not start")};
      printing.OnTimer(CPrinting::kEditedConfiguration);
    }
    QWidget screenWidget;
    const SheetGeometry sheet(script_.PageLayout(), printerDpi, screenWidget.logicalDpiX(),
                              screenWidget.logicalDpiY());
    // A sheet for a person to look at: Administration as a PDF printer prints it.
    if (const QString keep = ScreenshotPath(QStringLiteral("sheet-administration.pdf"));
        !keep.isEmpty() && screen == 1 && printerDpi == 1200) {
      QFile::remove(keep);
      QFile::copy(pdf, keep);
    }
    const std::vector<PdfSheetWords> sheets = PdfWords(pdf);
    if (sheets.empty()) return {QStringLiteral("no sheet printed")};
    QStringList misplaced;
    for (std::size_t n = 0; n < sheets.size(); ++n) {
      QStringList header = HeaderWords(title);
      const auto note = [&](const PdfWord& word, const char* where) {
        misplaced << QStringLiteral("sheet %1: \"%2\" %3 (%4..%5 pt down, %6..%7 across)")
                         .arg(n + 1)
                         .arg(word.text, QString::fromLatin1(where))
                         .arg(word.yMin, 0, 'f', 1)
                         .arg(word.yMax, 0, 'f', 1)
                         .arg(word.xMin, 0, 'f', 1)
                         .arg(word.xMax, 0, 'f', 1);
      };
      for (const PdfWord& word : sheets[n].words) {
        if (word.yMax <= sheet.rule + kTolerance) {
          if (!header.removeOne(word.text)) note(word, "above the header rule");
        } else if (word.yMin >= sheet.bottom - kTolerance) {
          if (!IsFooterWord(word.text)) note(word, "below the form's box");
        } else if (word.yMin < sheet.rule - kTolerance) {
          note(word, "across the header rule");
        } else if (word.yMax > sheet.bottom + kTolerance) {
          note(word, "across the bottom of the form's box");
        } else if (word.xMin < sheet.left - kTolerance || word.xMax > sheet.right + kTolerance) {
          note(word, "beside the form's box");
        }
      }
    }
    return misplaced;
  }

  CJyxDoc doc_;
  QTemporaryDir folder_;
  PrintScript script_;
};

// Every screen prints its form inside the box below the header's rule and
// above the footer, on every sheet, at a coarse and at a fine printer
// resolution (a PDF printer's own is 1200 dots an inch).
TEST_F(SheetLayoutTest, EveryFormPrintsBelowTheHeaderRuleAndAboveTheFooterOnEverySheet) {
  int printed = 0;
  for (const FormTypeRow& row : ScreenFactory::Table()) {
    if (!row.create || nav_->GetScreenIndex(row.formType) >= CDBaseScreenNav::GetEntryCount()) continue;
    for (int dpi : {300, 1200}) {
      const QStringList misplaced = MisplacedWords(row.formType, dpi);
      EXPECT_TRUE(misplaced.isEmpty()) << row.formType << " " << row.className << " at " << dpi << " dpi:\n"
                                       << misplaced.join(QLatin1Char('\n')).toStdString();
      ++printed;
    }
  }
  EXPECT_GT(printed, 150);
}

}  // namespace
