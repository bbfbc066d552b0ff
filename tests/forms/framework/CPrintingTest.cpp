/*
 * Runs print jobs into a PDF in a temporary folder and compares the text of the sheets read back
 * from it. A job asks first which forms to print and then for the printer, both while CPrinting is
 * constructed; script_ gives the answers, so they must be queued before PrintJob is called.
 * OnTimer then does the printing, and the finished file is split into sheets. Where a test needs a
 * form with a known number of sheets or known data, a test maker in ScreenFactory supplies it in
 * place of the screen's own. Shell hooks stand in for closing the configuration and for going on
 * with a multi-print.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>

#include "facilities/AspectDrive.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/controls/FontChoice.h"
#include "forms/framework/CPrinting.h"
#include "foundation/UnicodeFile.h"
#include "support/ScriptedUiServices.h"

namespace {

// A form that prints a numbered line on each of a given number of sheets.
class SheetsForm : public CVBaseFrm {
 public:
  explicit SheetsForm(int sheets) : CVBaseFrm(kBaseTemplateId), sheets_(sheets) {}
  // A non-zero result asks for another sheet. With three sheets the counter gives 1 < 3, 2 < 3 and
  // then 3 < 3, so the third call ends the form.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override {
    CVBaseFrm::PrintForm(painter, area, withValues, saveState);
    return ++printed_ < sheets_;
  }

 private:
  int sheets_;
  int printed_ = 0;
};

// A form with nothing to print.
class EmptyForm : public CVBaseFrm {
 public:
  EmptyForm() : CVBaseFrm(kBaseTemplateId) {}
  // Zero sheets: the form is left out of the print but keeps its line and number in the index.
  int PreparePrintPage(int, bool) override { return 0; }
};

constexpr std::uint16_t kAdministration = 1;  // "Administration", 1.1 of the navigator
constexpr std::uint16_t kPhaseType = 14;      // "Phase Type and Conditions"

class PrintingTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    // Comes first, since general_ and nav_ used below are set up by the base fixture.
    ConfigurationTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    general_->SetWO(QStringLiteral("WO-4711"));
    general_->SetEM(QStringLiteral("EM12345"));
    general_->SetConfiguredBy(QStringLiteral("J Smith"));
    // The tab and the line break are there on purpose: the tests look for "High St and Low Rd" on
    // one line.
    general_->SetIntersectionDescription(QStringLiteral("High St\tand\r\nLow Rd"));
    // Together with the two issues below this prints as "Issue 3.1.7".
    general_->SetPromIssue(3);
    general_->SetAnswerFileIssue(1);
    general_->SetEditIssue(7);
    std::uint32_t basicScreensOnly = 1;
    nav_->UpdateAvailability(basicScreensOnly, 0);
  }
  void TearDown() override {
    // The hooks may refer to local variables of the test that has just ended, so they must not
    // stay set.
    CPrinting::SetShellHooks({});
    // Drops the ports and drives a test added, so that the next one starts without them.
    CDInputsOutputs::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  QString Pdf() const { return folder_.filePath(QStringLiteral("job.pdf")); }
  // Runs a job of a kind as the view does, and reads its sheets back.
  QStringList PrintJob(int kind) {
    // Both questions are asked in here; a cancelled one leaves the object not ready.
    CPrinting printing(nullptr, kind);
    EXPECT_TRUE(printing.IsReady());
    // ASSERT macros cannot be used in a function that returns a value, so a job that is not ready
    // gives an empty list, which the callers' checks on the sheets then report.
    if (!printing.IsReady()) return {};
    // Called directly instead of waiting for a timer; the timer's id is the kind of job.
    printing.OnTimer(kind);
    // The jobs of a test share one path, so the sheets are read before the next job can replace
    // the file.
    QStringList sheets = PdfSheets(Pdf());
    for (QString& sheet : sheets) sheet = Squeezed(sheet);
    return sheets;
  }
  static void CurrentFormWithHistory(CVGotoDialog& dialog, bool history) {
    dialog.OnCurrentForm();
    // Ticked before OnOK, which ends the dialog and takes the choices as they stand.
    PrintScript::Tick(dialog, CVGotoDialog::kPrintIssueHistoryId, history);
    dialog.OnOK();
  }
  // Adds records 1 to count, oldest first, with issues 3.1.1, 3.1.2 and so on. A failed ASSERT
  // leaves just this helper, not the test that called it.
  static void AddIssues(int count) {
    for (int i = 1; i <= count; ++i) {
      QString reason = QStringLiteral("Reason %1").arg(i);
      ASSERT_TRUE(CDNameReason::AddIssue(QStringLiteral("Engineer %1").arg(i), reason, 3, 1, i, false));
    }
  }
  // Day first with a two-digit year, the form in which the sheets give their date.
  static QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yy")); }
  // An issue record as a file holds it, with its date.
  static void LoadIssue(const QString& date) {
    // Declared before the file that reads from it, so that it is destroyed after it.
    QBuffer buffer;
    buffer.setData(
        QStringLiteral("Issue:3.1.7\r\nName:N\r\nReason:R\r\nDate:%1\r\n**EOO\r\n").arg(date).toUtf8());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenDevice(&buffer, PlainTextFile::modeRead));
    CDNameReason* record = CDNameReason::New();
    ASSERT_NE(record, nullptr);
    // Load answers 0 when the record was read.
    ASSERT_EQ(record->Load(file), 0);
  }

  // Removed with the PDF in it when the fixture is destroyed.
  QTemporaryDir folder_;
  PrintScript script_;
};

TEST_F(PrintingTest, CurrentFormOnlyHasTheHeaderFrameAndFormReferenceAndNoIndex) {
  nav_->SetCurrentScreen(kAdministration);
  script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, false); });
  script_.ChoosePdf(Pdf());
  const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
  ASSERT_EQ(sheets.size(), 1);
  const QString& sheet = sheets.first();
  for (const char* line : {"Works Order : WO-4711", "EM Number : EM12345", "Engineer : J Smith",
                           "Intersection : High St and Low Rd", "Administration"})
    EXPECT_TRUE(sheet.contains(QLatin1String(line))) << line << "\n" << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QStringLiteral("Form Ref: 1.1"))) << sheet.toStdString();
  // A form of a single sheet has no sheet number after its reference.
  EXPECT_FALSE(sheet.contains(QStringLiteral("Form Ref: 1.1 ("))) << sheet.toStdString();
  // No issue record was added in this test, and the date expected is today's.
  EXPECT_TRUE(sheet.contains(QStringLiteral("Last Modified ") + Today() + QStringLiteral(", Issue 3.1.7")))
      << sheet.toStdString();
  EXPECT_FALSE(sheet.contains(QStringLiteral("Index")));
}

TEST_F(PrintingTest, TheLastModifiedDateIsDayFirstWhateverTheLocale) {
  // Day and month are both 12 or less, so a month-first format would give 11/03/25, a believable
  // but wrong date, and the test would notice.
  LoadIssue(QStringLiteral("03/11/25 10:00:00"));  // 3 November 2025, as the file stores it
  nav_->SetCurrentScreen(kAdministration);
  // A default-constructed QLocale copies the current default, which is put back after the loop
  // because the setting holds for the whole process.
  const QLocale before;
  for (const QLocale& locale :
       {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, false); });
    script_.ChoosePdf(Pdf());
    const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets.first().contains(QStringLiteral("Last Modified 03/11/25, Issue 3.1.7")))
        << sheets.first().toStdString();
  }
  QLocale::setDefault(before);
}

TEST_F(PrintingTest, ASheetIsPrintedInTheChosenSansFont) {
  nav_->SetCurrentScreen(kAdministration);
  script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, false); });
  script_.ChoosePdf(Pdf());
  ASSERT_EQ(PrintJob(CPrinting::kEditedConfiguration).size(), 1);
  // Font names in a PDF have no blanks, so they are taken out of the family name as well.
  // Comparing the start alone lets style endings such as "-Bold" pass.
  const QString chosen = FontChoice::SansFamily().remove(QLatin1Char(' '));
  const QStringList fonts = PdfFontNames(Pdf());
  // The loop below would pass without checking anything if no font were found.
  ASSERT_FALSE(fonts.isEmpty());
  for (const QString& font : fonts) EXPECT_TRUE(font.startsWith(chosen)) << font.toStdString();
}

TEST_F(PrintingTest, AFormOfThreeSheetsNumbersTheSheetsOfItsReference) {
  // Just the Administration screen is replaced; for other types the maker returns null and so
  // offers no form.
  ScreenFactory::SetTestMaker(
      [](std::uint16_t type) -> CVBaseFrm* { return type == kAdministration ? new SheetsForm(3) : nullptr; });
  nav_->SetCurrentScreen(kAdministration);
  script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, false); });
  script_.ChoosePdf(Pdf());
  const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
  ASSERT_EQ(sheets.size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(sheets[i].contains(QStringLiteral("Form Ref: 1.1 (%1)").arg(i + 1)))
        << sheets[i].toStdString();
}

TEST_F(PrintingTest, AllRequiredFormsAreIndexedAndNumberedAmongTheOpenedScreensOnly) {
  // "Phases in Stages" gives no sheet; "Lamp Sequence(s)" is not opened.
  ScreenFactory::SetTestMaker(
      [](std::uint16_t type) -> CVBaseFrm* { return type == 25 ? new EmptyForm : nullptr; });
  script_.AnswerForms([](CVGotoDialog& d) {
    d.OnAllForms();
    d.OnOK();
  });
  script_.ChoosePdf(Pdf());
  const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
  ASSERT_GE(sheets.size(), 3);
  // Finds a form's sheet by the title that directly follows the header's intersection line. The
  // titles also stand in the index, but not after that line, and the closing blank keeps a longer
  // title from matching. An unprinted form gives an empty string.
  const auto sheetOf = [&sheets](const QString& title) {
    for (const QString& sheet : sheets)
      if (sheet.contains(QStringLiteral("Intersection : High St and Low Rd ") + title + QLatin1Char(' ')))
        return sheet;
    return QString();
  };
  EXPECT_TRUE(sheetOf(QStringLiteral("Phase Type and Conditions")).contains(QStringLiteral("Form Ref: 2.1")));
  EXPECT_TRUE(sheetOf(QStringLiteral("Lamp Sequence(s)")).isEmpty());
  EXPECT_TRUE(sheetOf(QStringLiteral("Phases in Stages")).isEmpty());

  QString index;
  // The index may run over several sheets. They are joined with a blank, so that the last word of
  // one does not run into the first of the next.
  for (const QString& sheet : sheets)
    if (sheet.startsWith(QStringLiteral("Index "))) index += sheet + QLatin1Char(' ');
  ASSERT_FALSE(index.isEmpty());
  EXPECT_TRUE(index.contains(QStringLiteral("1 General Junction Data 1.1 Administration")));
  // The empty form still uses up number 1.4, so the index says why its sheet is missing.
  EXPECT_TRUE(index.contains(QStringLiteral("1.4 Phases in Stages (No configuration data to print)")));
  EXPECT_TRUE(index.contains(QStringLiteral("2 Phases 2.1 Phase Type and Conditions 2.2")));
  // A screen that is not opened is absent altogether, unlike one that has nothing to print.
  EXPECT_FALSE(index.contains(QStringLiteral("Lamp Sequence")));
  EXPECT_FALSE(index.contains(QStringLiteral("Administration (No configuration")));
}

TEST_F(PrintingTest, SixIssueRecordsFiveToASheetGiveTwoNumberedIssueHistorySheets) {
  AddIssues(6);
  // A sheet whose form area holds five blocks of five rows and not six.
  CVBaseFrm probe(CVBaseFrm::kBaseTemplateId);
  QFont font(QStringLiteral("Arial"));
  // Ten points in pixels: at 96 dots per inch 96 * 10 / 72 gives 13 in whole numbers.
  font.setPixelSize(probe.logicalDpiY() * 10 / 72);
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height() + metrics.leading();
  // Five blocks of five rows need 25 lines and six need 30; 27.5 lies half-way, so small rounding
  // differences do not change how many fit.
  const double formArea = 27.5 * lineHeight;
  // Works back from the form area to the sheet, taking the area as two thirds of the height less 6
  // pixels. With a line height of 16 the area is 440, the sheet 440 * 3 / 2 + 6 = 666 pixels, and
  // at 96 dots per inch about 6.94 inches.
  const double sheetInches = (formArea * 3 / 2 + 6) / probe.logicalDpiY();
  script_.SetPageLayout(QPageLayout(QPageSize(QSizeF(8, sheetInches), QPageSize::Inch), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  nav_->SetCurrentScreen(kAdministration);
  script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, true); });
  script_.ChoosePdf(Pdf());
  const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
  // One sheet for the form itself and two for the history.
  ASSERT_EQ(sheets.size(), 3);
  EXPECT_TRUE(sheets[1].contains(QStringLiteral("Issue History 1")));
  EXPECT_TRUE(sheets[2].contains(QStringLiteral("Issue History 2")));
  // Newest first: the sixth record, then down to the second on the first sheet; the first follows.
  EXPECT_TRUE(sheets[1].contains(QStringLiteral("NAME Engineer 6 REASON Reason 6 ISSUE 3.1.6")))
      << sheets[1].toStdString();
  EXPECT_TRUE(sheets[1].contains(QStringLiteral("Engineer 2")));
  // The blank after the 1 keeps the number whole, so that a longer one starting with 1 would not
  // match.
  EXPECT_FALSE(sheets[1].contains(QStringLiteral("Engineer 1 ")));
  EXPECT_TRUE(sheets[2].contains(QStringLiteral("NAME Engineer 1 REASON Reason 1 ISSUE 3.1.1")));
}

TEST_F(PrintingTest, WithoutDataBoxesAreEmpty) {
  // NumberForm shows its stored value, 7, when loaded.
  ScreenFactory::SetTestMaker([](std::uint16_t type) -> CVBaseFrm* {
    if (type != kPhaseType) return nullptr;
    // A new form for each job, already holding its value when the job loads it.
    auto* form = new NumberForm;
    form->stored = 7;
    return form;
  });
  nav_->SetCurrentScreen(kPhaseType);
  for (bool withData : {true, false}) {
    script_.AnswerForms([withData](CVGotoDialog& d) {
      // Must come before the helper below, which closes the dialog with OK.
      PrintScript::Tick(d, CVGotoDialog::kPrintDataId, withData);
      CurrentFormWithHistory(d, false);
    });
    script_.ChoosePdf(Pdf());
    const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
    ASSERT_EQ(sheets.size(), 1);
    // Keeps what follows the title, so that the header with its numbers is not searched.
    const QString formPart = sheets.first().section(QStringLiteral("Phase Type and Conditions"), 1);
    // The blanks around the 7 keep the "3.1.7" of the issue from matching.
    EXPECT_EQ(formPart.contains(QStringLiteral(" 7 ")), withData) << formPart.toStdString();
  }
}

TEST_F(PrintingTest, PrintKindsAskForThePrinterCloseTheConfigurationAndContinueMultiPrint) {
  int closed = 0;
  int continued = 0;
  // The first hook closes the configuration and answers true for done; the second goes on to the
  // next job of a multi-print.
  CPrinting::SetShellHooks({[&closed] {
                              ++closed;
                              return true;
                            },
                            [&continued] { ++continued; }});
  struct Case {
    int kind;
    bool asksWhat;
    bool asksPrinter;
    bool closes;
    bool continues;
  };
  // The order of the rows matters: the last one asks for no printer, so it has to follow a row
  // that has chosen the PDF.
  const Case cases[] = {
      {CPrinting::kEditedConfiguration, true, true, false, false},
      {CPrinting::kChosenConfiguration, true, true, true, false},
      {CPrinting::kFirstMultiPrint, false, true, true, true},
      {CPrinting::kLaterMultiPrint, false, false, true, true},
  };
  nav_->SetCurrentScreen(kAdministration);
  for (const Case& c : cases) {
    closed = continued = 0;
    // The script counts over its whole life, so each row compares with the count before its job.
    const int formsBefore = script_.FormsQuestions();
    const int printersBefore = script_.PrinterQuestions();
    if (c.asksWhat) script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, false); });
    if (c.asksPrinter) script_.ChoosePdf(Pdf());
    EXPECT_FALSE(PrintJob(c.kind).isEmpty()) << c.kind;
    EXPECT_EQ(script_.FormsQuestions() - formsBefore, c.asksWhat ? 1 : 0) << c.kind;
    EXPECT_EQ(script_.PrinterQuestions() - printersBefore, c.asksPrinter ? 1 : 0) << c.kind;
    EXPECT_EQ(closed, c.closes ? 1 : 0) << c.kind;
    EXPECT_EQ(continued, c.continues ? 1 : 0) << c.kind;
  }
}

TEST_F(PrintingTest, CancellingEitherQuestionLeavesNothingToRun) {
  script_.AnswerForms([](CVGotoDialog& d) { d.OnCancel(); });
  {
    CPrinting printing(nullptr, CPrinting::kEditedConfiguration);
    EXPECT_FALSE(printing.IsReady());
    // Cancelling the first question ends the matter, and the printer is not asked for.
    EXPECT_EQ(script_.PrinterQuestions(), 0);
  }
  // The forms question is answered this time, so the refusal has to come from the printer
  // question.
  script_.AnswerForms([](CVGotoDialog& d) { CurrentFormWithHistory(d, false); });
  script_.ChoosePdf(QString());
  CPrinting printing(nullptr, CPrinting::kEditedConfiguration);
  EXPECT_FALSE(printing.IsReady());
}

TEST_F(PrintingTest, TheTechniciansPrintListPrintsItsScreensInItsOrder) {
  // The Inputs and Outputs screen prints the ports that hold a signal: one here.
  ASSERT_TRUE(CDInputsOutputs::GetInstance()->GetIOLine(0)->SetName(QStringLiteral("D1")));
  // The Aspect Drives screen prints the pages that hold a drive: one here.
  CDInputsOutputs::GetInstance()->m_aspectDrives.m_drives.push_back(std::make_unique<CDAspectDrive>());
  script_.AnswerForms([](CVGotoDialog& d) {
    auto* groups = ControlId::Find<QComboBox>(&d, CVGotoDialog::kGroupId);
    // The group is picked before the subset is chosen and confirmed. findText gives -1 for an
    // unknown name, which would leave no group selected.
    groups->setCurrentIndex(groups->findText(QStringLiteral("Technicians Print List")));
    d.OnSubsetOfForms();
    d.OnOK();
  });
  script_.ChoosePdf(Pdf());
  const QStringList sheets = PrintJob(CPrinting::kEditedConfiguration);
  // Stops here on another count, because the loop below reads sheets 0 to 4.
  ASSERT_EQ(sheets.size(), 5);
  const char* titles[] = {"Administration", "Phase Type and Conditions", "Special Instructions",
                          "Inputs and Outputs", "Aspect Drives"};
  // Screens that the filtered index does not list have an empty form reference. The Inputs and
  // Outputs screen prints a sheet a port and the Aspect Drives screen a sheet a page of drives, so
  // their sheets are numbered.
  const char* references[] = {"Form Ref: 1.1", "Form Ref: 2.1", "Form Ref:", "Form Ref: 4.2 (1)",
                              "Form Ref: (1)"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(sheets[i].contains(QStringLiteral("Low Rd ") + QLatin1String(titles[i])))
        << titles[i] << "\n"
        << sheets[i].toStdString();
    // The reference is the last text on a sheet. Checking the end and not just the presence proves
    // that nothing follows "Form Ref:" where it should be empty, and no sheet number follows 1.1
    // or 2.1.
    EXPECT_TRUE(sheets[i].endsWith(QLatin1String(references[i]))) << titles[i] << "\n"
                                                                  << sheets[i].toStdString();
  }
}

}  // namespace
