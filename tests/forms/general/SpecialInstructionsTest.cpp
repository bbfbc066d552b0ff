/*
 * Drives the paged special-instructions text screen from its buttons through storing, validation
 * and file insertion to printing, using real page data and a temporary data folder. Pages are put
 * into a shared data instance, and the form loads them when a test first asks for it, so data has
 * to be set before that first call. Typed text goes the other way, from the edit control into the
 * pages, whenever the form stores or saves. Printing is checked twice, once by recording the texts
 * drawn by the form and once by reading the PDF that a whole print job makes.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>

#include "datamodel/SpecialInstructions.h"
#include "facilities/Conditioning.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/TextRecorder.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/dialogs/FindReplaceDialog.h"
#include "forms/framework/CPrinting.h"
#include "forms/framework/TextForm.h"
#include "forms/general/SpecialInstructions.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// Holds one form, its options and its page data for a test. The form is made on demand, so tests
// that run several cases reset form_ and let the next helper build a fresh one with cleared flags.
// The navigation, general data and edit mode come from the base fixture.
class SpecialInstructionsTest : public ConfigurationTest {
 protected:
  // The base fixture is set up first. If the folder check fails, the fatal assertion leaves this
  // method with options_ and data_ still null, and googletest then skips the test body but still
  // runs TearDown.
  void SetUp() override {
    ConfigurationTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    QDir(folder_.path()).mkpath("data");
    options_ = std::make_unique<CDToolOptions>(folder_.path());
    options_->SetDataPath(DataFolder());
    data_ = CDSpecialInstructions::GetInstance();
  }
  void TearDown() override {
    // The form goes first because it was handed options_.get() and must not outlive the object
    // behind it.
    form_.reset();
    // Drops an editor source that a test installed; it is set through a static method and would
    // otherwise stay in force for later tests in the same process.
    CVSpecialTextBaseFrm::SetTextEditorSource({});
    CDSpecialInstructions::DeleteInstance();
    CDToolOptions::DeleteInstance();
    options_.reset();
    ConfigurationTest::TearDown();
  }
  // The trailing slash matters: callers append file names directly, and the import test compares
  // the dialog's folder with this exact string.
  QString DataFolder() const { return folder_.path() + "/data/"; }
  // Builds the form at the first call and loads the current page then. A later SetPage on the data
  // is not what the edit control was filled from, hence the form_.reset() before each new case.
  // The options are attached before the load, not after it.
  CVSpecialInstructions& Form() {
    if (!form_) {
      form_ = std::make_unique<CVSpecialInstructions>();
      form_->m_pToolOptions = options_.get();
      form_->LoadFrmData();
    }
    return *form_;
  }
  CVSpecialEditViewControl& Edit() { return *Form().m_pEdit; }
  QString Status() { return CVBaseFrm::ControlText(Form().Control(CVSpecialTextBaseFrm::kStatusGroupBoxId)); }
  // Takes a line counted from 0, whereas the status line counts from 1. The caret ends one
  // character into the line, so tests can tell an insertion at the line's start from one at the
  // caret. On an empty line the step right would land on the following line.
  void PutCaretOnLine(int line) {
    QTextCursor cursor(Edit().document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right);
    Edit().setTextCursor(cursor);
  }
  // Each call of PrintForm is a sheet; the texts printed on each.
  QList<QStringList> PrintSheets(const QRect& area) {
    QList<QStringList> sheets;
    TextRecorder recorder;
    // PrintForm returns non-zero while there is more to print. It is called at least once, so a
    // form with nothing to print yields one empty sheet. The limit of 20 ends the loop if the form
    // never reports that it is done.
    for (int more = 1; more && sheets.size() < 20;) {
      recorder.Clear();
      QPainter painter(&recorder);
      more = Form().PrintForm(&painter, area, true, true);
      painter.end();
      QStringList texts;
      for (const TextRecorder::Line& line : recorder.Lines()) texts << line.text;
      sheets << texts;
    }
    return sheets;
  }
  // Pages are numbered from 1. Setting a page past the end adds it, but pages beyond the given
  // list are left alone, so a shorter list needs a fresh data instance.
  void SetPages(const QStringList& pages) {
    for (int i = 0; i < pages.size(); ++i) data_->SetPage(i + 1, pages[i]);
  }

  // Declared first so that it is destroyed last, after the form and options that work with its
  // path.
  QTemporaryDir folder_;
  std::unique_ptr<CDToolOptions> options_;
  std::unique_ptr<CVSpecialInstructions> form_;
  // Not owned here. It dangles after DeleteInstance, so a test that deletes the instance must
  // fetch it again.
  CDSpecialInstructions* data_ = nullptr;
};

TEST_F(SpecialInstructionsTest, TheScreenFactoryMakesThisFormForFormType5) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(5));
  EXPECT_NE(dynamic_cast<CVSpecialInstructions*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 146);
}

TEST_F(SpecialInstructionsTest, TheButtonsRunTheirHandlers) {
  // Clicking goes through the button's signal and so checks the wiring, which a direct call of the
  // handler would miss. A disabled button ignores click(), and the expectation after it would then
  // fail.
  auto click = [&](int id) { qobject_cast<QAbstractButton*>(Form().Control(id))->click(); };
  click(CVSpecialTextBaseFrm::kNextPageId);
  EXPECT_EQ(Form().m_nPage, 2);
  click(CVSpecialTextBaseFrm::kPreviousPageId);
  EXPECT_EQ(Form().m_nPage, 1);
  click(CVSpecialTextBaseFrm::kFindReplaceId);
  ASSERT_NE(Edit().FindDialog(), nullptr);
  EXPECT_FALSE(Edit().FindDialog()->IsFindOnly());
  click(CVSpecialTextBaseFrm::kFindTextId);
  EXPECT_TRUE(Edit().FindDialog()->IsFindOnly());
  // An empty choice plays a cancelled dialog. The dialog is still recorded, which is why two are
  // counted below.
  Ui().ChooseNextFiles({});
  click(CVSpecialTextBaseFrm::kImportFileId);
  Ui().ChooseNextFiles({});
  click(CVSpecialTextBaseFrm::kOpenFileId);
  EXPECT_EQ(Ui().FileDialogs().size(), 2u);
  // This controller model brings up message 42216, so seeing the message proves that the handler
  // ran.
  general_->SetConHardware("Rask");
  click(CVSpecialTextBaseFrm::kItemListId);
  EXPECT_TRUE(Ui().WasShown(42216));
}

TEST_F(SpecialInstructionsTest, TheStatusLineOfAnEmptyPage) {
  EXPECT_EQ(Status(), "Special Instructions - Page 1 (of 1): Line 1  (0 bytes used of 65535 available) ");
  EXPECT_EQ(Edit().GetLimitText(), 65535);
}

// The first visit of a paged text screen in an edit, shown in the view.
TEST_F(SpecialInstructionsTest, AnEmptyPageCountsNoBytesAtTheFirstVisit) {
  CDConditioning::GetInstance();
  area_->resize(1000, 760);
  area_->show();
  // Each screen gets an edit mode of its own, closed and flushed before the next starts, so both
  // passes are first visits.
  for (const std::uint16_t screen : {5, 4}) {
    StartEditOn(screen);
    QApplication::processEvents();
    CVBaseFrm* form = editMode_->GetForm();
    ASSERT_NE(form, nullptr);
    const QString status = CVBaseFrm::ControlText(form->Control(CVSpecialTextBaseFrm::kStatusGroupBoxId));
    // Only the end is compared, because the title in front differs from screen to screen.
    EXPECT_TRUE(status.endsWith(" - Page 1 (of 1): Line 1  (0 bytes used of 65535 available) "))
        << status.toStdString();
    editMode_->CloseForm();
    editMode_.reset();
    FlushDeletes();
  }
  CDConditioning::DeleteInstance();
}

TEST_F(SpecialInstructionsTest, TheStatusLineFollowsTheCaretAndWarnsAtTheLimit) {
  data_->SetPage(1, "one\r\ntwo\r\nthree");
  PutCaretOnLine(2);
  Form().OnEditClick(0, 0, 0);
  // A line break counts as one byte although the page stores two: 3 + 1 + 3 + 1 + 5 = 13, where
  // the stored string has 15 characters.
  EXPECT_EQ(Status(), "Special Instructions - Page 1 (of 1): Line 3  (13 bytes used of 65535 available) ");
  Edit().SetText(QString(65535, 'a'));
  EXPECT_EQ(Status(), "Special Instructions - Page 1 (of 1): Line 1  (65535 bytes used of 65535 available) " +
                          LoadText(40285));
}

TEST_F(SpecialInstructionsTest, StoringAPageTrimsAndExpandsTabsAndMarksAChangeOnlyWhenTheTextDiffers) {
  // Trailing blanks, tabs and line breaks are cut, and breaks become \r\n, before the comparison
  // with the stored page; so "same" with blanks after it is no change. The width of a tab depends
  // on where it stands: four blanks after "x", two after "ab".
  const struct {
    const char* stored;
    const char* typed;
    const char* expected;
    bool changed;
  } cases[] = {
      {"", "", "", false},
      {"same", "same  \n\n", "same", false},
      {"", "abc \t\n\n", "abc", true},
      {"", "x\ty\nab\tc", "x    y\r\nab  c", true},
      {"old\r\ntext", "old\ntext", "old\r\ntext", false},
  };
  for (const auto& c : cases) {
    form_.reset();
    data_->SetPage(1, c.stored);
    Form();
    Edit().SetText(c.typed);
    ASSERT_TRUE(Form().StorePage());
    EXPECT_EQ(data_->GetPage(1), c.expected) << c.typed;
    EXPECT_EQ(Form().IsDataChanged(), c.changed) << c.typed;
  }
  // Storing tidies only the page; the control keeps the text as typed.
  EXPECT_EQ(Edit().toPlainText(), "old\ntext");
}

TEST_F(SpecialInstructionsTest, NextPagePastTheEndAddsAPageAndPreviousStopsAtTheFirst) {
  Edit().SetText("first page");
  Form().OnNextPage();
  EXPECT_EQ(Form().m_nPage, 2);
  EXPECT_EQ(data_->GetPageCount(), 2);
  EXPECT_EQ(data_->GetPage(1), "first page");
  EXPECT_EQ(Edit().toPlainText(), "");
  EXPECT_TRUE(Status().startsWith("Special Instructions - Page 2 (of 2):"));

  Form().OnPreviousPage();
  EXPECT_EQ(Edit().toPlainText(), "first page");
  Edit().SetText("first page, edited");
  // On page 1 there is nowhere to go back to, yet the edit is still stored.
  Form().OnPreviousPage();
  EXPECT_EQ(Form().m_nPage, 1);
  EXPECT_EQ(data_->GetPage(1), "first page, edited");
  EXPECT_EQ(Edit().toPlainText(), "first page, edited");
}

TEST_F(SpecialInstructionsTest, ValidationAcceptsPrintableAsciiTabsAndLineBreaksAndTurnsDashesIntoHyphens) {
  const QString invalid = LoadText(40310) + LoadText(42269) + "\r\n";
  // Dashes are replaced in the control as well as in the page, while a tab is expanded only in the
  // page. A rejected text stays in the control for correction and leaves the page as it was, here
  // empty.
  const struct {
    QString typed;
    bool valid;
    QString stored;  // the page afterwards
    QString shown;   // the control afterwards
  } cases[] = {
      {QString("a") + QChar(0x2013) + "b" + QChar(0x2014) + "c", true, "a-b-c", "a-b-c"},
      {"tab\there\r\nnext line", true, "tab    here\r\nnext line", "tab\there\nnext line"},
      {QString("caf") + QChar(0xE9), false, "", QString("caf") + QChar(0xE9)},
      {"bell\x07", false, "", "bell\x07"},
  };
  for (const auto& c : cases) {
    form_.reset();
    data_->SetPage(1, "");
    Edit().SetText(c.typed);
    EXPECT_EQ(Form().SaveFrmData(), c.valid) << c.typed.toStdString();
    EXPECT_EQ(Form().m_strErrorText, c.valid ? LoadText(40404) : invalid) << c.typed.toStdString();
    EXPECT_EQ(data_->GetPage(1), c.stored) << c.typed.toStdString();
    EXPECT_EQ(Edit().toPlainText(), c.shown) << c.typed.toStdString();
  }
}

TEST_F(SpecialInstructionsTest, TheScreenCannotBeLeftUntilInvalidCharactersAreRemoved) {
  data_->SetPage(1, "old");
  std::uint32_t basicScreensOnly = 1;
  nav_->UpdateAvailability(basicScreensOnly, 0);
  CVNameReason::SetShiftStateSource([] { return false; });  // whatever keys earlier tests left held
  StartEditOn(5);
  auto* form = dynamic_cast<CVSpecialInstructions*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_pEdit->toPlainText(), "old");
  form->m_pEdit->SetText(QString("caf") + QChar(0xE9));
  // Leaving the screen saves the form first. The save fails on the accented letter, so the same
  // form stays open and the page keeps "old".
  editMode_->GotoScreen(1);
  EXPECT_EQ(editMode_->GetForm(), form);
  EXPECT_TRUE(g_pErrorsWindow && g_pErrorsWindow->Text().contains(LoadText(42269)));
  EXPECT_EQ(data_->GetPage(1), "old");

  form->m_pEdit->SetText("cafe");
  editMode_->GotoScreen(1);
  // Only the pointer is compared here. The form has been left and may be gone, so the result is
  // read from the data instead.
  EXPECT_NE(editMode_->GetForm(), form);
  EXPECT_EQ(data_->GetPage(1), "cafe");
}

TEST_F(SpecialInstructionsTest, APageHoldingTheEndOfObjectMarkerIsNeitherStoredNorLeft) {
  data_->SetPage(1, "kept");
  Edit().SetText("notes **EOO more");
  EXPECT_FALSE(Form().SaveFrmData());
  // SaveFrmData reports through the error text, whereas changing page shows the same text as a
  // message; both routes have to refuse.
  EXPECT_TRUE(Form().m_strErrorText.contains(LoadText(92601)));
  Form().OnNextPage();
  EXPECT_EQ(Form().m_nPage, 1);
  EXPECT_EQ(Edit().toPlainText(), "notes **EOO more");
  EXPECT_TRUE(Ui().WasShown(92601));
  EXPECT_EQ(data_->GetPage(1), "kept");
}

TEST_F(SpecialInstructionsTest, ImportFileInsertsTheFileBeforeTheCaretsLine) {
  WriteFile(DataFolder() + "notes.txt", "X  \t\r\nY\r\n");
  data_->SetPage(1, "line1\r\nline2\r\nline3");
  PutCaretOnLine(1);
  Ui().ChooseNextFiles({DataFolder() + "notes.txt"});
  Form().OnImportFile();
  // The caret stands inside line2, but the file goes in ahead of the whole line. Blanks at the end
  // of the file's lines are dropped, and its final break keeps Y apart from line2.
  EXPECT_EQ(Edit().Text(), "line1\r\nX\r\nY\r\nline2\r\nline3");
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  EXPECT_EQ(Ui().FileDialogs()[0].title, LoadText(40086));
  EXPECT_EQ(Ui().FileDialogs()[0].folder, DataFolder());
  EXPECT_TRUE(Ui().FileDialogs()[0].filter.startsWith("Special Instructions Files (*.txt"));

  Ui().ChooseNextFiles({});
  Form().OnImportFile();  // cancelled
  EXPECT_EQ(Edit().Text(), "line1\r\nX\r\nY\r\nline2\r\nline3");
}

TEST_F(SpecialInstructionsTest, ItemListInsertsTheFilesTheControllerModelAsksFor) {
  WriteFile(DataFolder() + "itemlist.txt", "EM12345\r\nCard A 2\r\n");
  WriteFile(DataFolder() + "ilistRask.txt", "Rask list\r\n");
  // Matches the first line of itemlist.txt, so the message about a differing number does not upset
  // the counts below.
  general_->SetEM("EM12345");
  const struct {
    const char* hardware;
    int note;
    const char* page;
  } cases[] = {
      // each insertion leaves the caret at the start, so the general list comes first
      {"Rask", 42216, "EM12345\r\nCard A 2\r\nRask list\r\nexisting"},
      {"Kelmo", 42217, "EM12345\r\nCard A 2\r\nexisting"},
      {"Kelmo ELV", 42217, "EM12345\r\nCard A 2\r\nexisting"},
      {"Vimbo", 0, "EM12345\r\nCard A 2\r\nexisting"},
  };
  for (const auto& c : cases) {
    // Messages are counted per case, so those of the previous model have to go.
    Ui().ClearRecord();
    form_.reset();
    general_->SetConHardware(c.hardware);
    data_->SetPage(1, "existing");
    Form().OnInsertItemlist();
    EXPECT_EQ(Edit().Text(), c.page) << c.hardware;
    EXPECT_EQ(Ui().Messages().size(), c.note ? 1u : 0u) << c.hardware;
    if (c.note) {
      EXPECT_TRUE(Ui().WasShown(c.note)) << c.hardware;
    }
  }
}

TEST_F(SpecialInstructionsTest, AnItemListOfAnotherEmNumberIsNamedAndInsertedAnyway) {
  WriteFile(DataFolder() + "itemlist.txt", "EM12345\r\nCard A 2\r\n");
  general_->SetEM("EM99999");
  general_->SetConHardware("Vimbo");
  Form().OnInsertItemlist();
  ASSERT_TRUE(Ui().WasShown(40565));
  EXPECT_TRUE(Ui().Messages().back().text.endsWith(
      "Items List EM number is EM12345\nThis Config is EM Number EM99999"));
  EXPECT_EQ(Edit().Text(), "EM12345\r\nCard A 2\r\n");
}

TEST_F(SpecialInstructionsTest, AMissingItemListInsertsNothingAndSaysNothing) {
  // This model has no message of its own, so any message could only come from the missing file.
  general_->SetConHardware("Vimbo");
  data_->SetPage(1, "existing");
  Form().OnInsertItemlist();
  EXPECT_EQ(Edit().Text(), "existing");
  EXPECT_TRUE(Ui().Messages().empty());
}

// The editor is a script that writes down the arguments it was given.
TEST_F(SpecialInstructionsTest, OpenFileStartsTheTextEditorWithTheFileAsItsOneArgument) {
  const QString script = folder_.path() + "/editor.sh";
  const QString record = folder_.path() + "/args.txt";
  // Writes the argument count and then each argument to a temporary name and renames it. The
  // waiting loop therefore never finds a half-written record.
  WriteFile(script, QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                        .arg(record)
                        .toUtf8());
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  CVSpecialTextBaseFrm::SetTextEditorSource([script] { return script; });
  // A shell would split this name at the blanks and semicolon and run the parts in $( ) and
  // backquotes. Handed over directly, it arrives whole, with an argument count of 1.
  const QString chosen = DataFolder() + "site notes; touch $(echo pwned) `x`.txt";
  Ui().ChooseNextFiles({chosen});
  Form().OnOpenFile();
  EXPECT_EQ(Ui().FileDialogs().back().title, LoadText(40107));

  // The editor is a separate process, so its record is polled for, up to ten seconds. If it never
  // comes, opening the file below fails the test.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(record) && waited.elapsed() < 10000) QThread::msleep(20);
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), "1\n" + chosen + "\n");
  EXPECT_FALSE(QFile::exists(DataFolder() + "pwned"));
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(SpecialInstructionsTest, AnEditorThatCannotStartIsReportedUnderOpenFileError) {
  CVSpecialTextBaseFrm::SetTextEditorSource([] { return QString("/nonexistent/editor"); });
  Ui().ChooseNextFiles({DataFolder() + "a.txt"});
  Form().OnOpenFile();
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].caption, LoadText(40108));
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Information);
  EXPECT_FALSE(Ui().Messages()[0].text.isEmpty());
}

TEST_F(SpecialInstructionsTest, PagesPrintOnSheetsOfTheirOwn) {
  // High enough for every case here, so each new sheet comes from a ";>" line or a new page, never
  // from lack of room.
  const QRect tall(0, 0, 700, 900);
  const struct {
    QStringList pages;
    QList<QStringList> sheets;
  } cases[] = {
      // a ";>" line starts a new sheet; every page starts a new sheet
      {{"A1\r\n;>\r\nA2", "B1"}, {{"A1"}, {"A2"}, {"B1"}}},
      // ";*" lines take no row, and ";*" after text hides the rest of the line
      {{"keep\r\n;* hidden\r\nshown;* tail"}, {{"keep", "shown"}}},
      // an empty page is passed over: the pages after it are printed
      {{"", "B1"}, {{"B1"}}},
      {{"A1", "", "C1"}, {{"A1"}, {"C1"}}},
      // nothing to print: the one sheet the printing started stays empty
      {{""}, {{}}},
  };
  for (const auto& c : cases) {
    form_.reset();
    // SetPages overwrites only as many pages as it is given; without a new instance, the third
    // page of one case would remain in the next.
    CDSpecialInstructions::DeleteInstance();
    data_ = CDSpecialInstructions::GetInstance();
    SetPages(c.pages);
    EXPECT_EQ(PrintSheets(tall), c.sheets) << c.pages.join("|").toStdString();
    EXPECT_EQ(data_->GetPageCount(), c.pages.size());  // printing adds no page
    // The print position is back at the start, so the form can be printed again.
    EXPECT_EQ(Form().m_nPrintPage, 0);
  }
}

TEST_F(SpecialInstructionsTest, PrintingLeavesTheStoredPagesAsTheyAre) {
  // Tabs and trailing blanks that storing would tidy away.
  const QString page = QStringLiteral("Col\tA   \r\nnext\t");
  data_->SetPage(1, page);
  PrintSheets(QRect(0, 0, 700, 900));
  // StorePage would have expanded the tab and cut the trailing blanks, so an untouched page shows
  // that printing does not store on its way.
  EXPECT_EQ(data_->GetPage(1), page);
  EXPECT_FALSE(Form().m_bDataChanged);
}

TEST_F(SpecialInstructionsTest, ALongPageRunsOverSheetsOfTheRowsThatFit) {
  // The line height, from the baselines of two rows.
  data_->SetPage(1, "r1\r\nr2");
  TextRecorder recorder;
  {
    QPainter painter(&recorder);
    Form().PrintForm(&painter, QRect(0, 0, 700, 900), true, true);
  }
  ASSERT_EQ(recorder.Lines().size(), 2);
  const int lineHeight = qRound(recorder.Lines()[1].y - recorder.Lines()[0].y);
  ASSERT_GT(lineHeight, 0);

  // On a finer device whose painter maps 96 units to the inch, as the print
  // job does, the lines keep their size in those units.
  form_.reset();
  TextRecorder fine(600);
  {
    QPainter painter(&fine);
    // Maps 800 by 1100 units onto 5000 by 6875 device pixels, since 600 / 96 is 6.25. Were the
    // lines spaced by device pixels, the distance measured below would be about 6.25 times too
    // large.
    painter.setWindow(0, 0, 800, 1100);
    painter.setViewport(0, 0, 800 * 600 / 96, 1100 * 600 / 96);
    Form().PrintForm(&painter, QRect(0, 0, 700, 900), true, true);
  }
  ASSERT_EQ(fine.Lines().size(), 2);
  EXPECT_NEAR(fine.Lines()[1].y - fine.Lines()[0].y, lineHeight, 2);

  // Row r fits while (r + 2) line heights fit: five line heights take four rows.
  const QRect fourRows(0, 0, 700, 5 * lineHeight);
  const struct {
    const char* page;
    QList<QStringList> sheets;
  } cases[] = {
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6", {{"1", "2", "3", "4"}, {"5", "6"}}},
      {"1\r\n2\r\n3\r\n4", {{"1", "2", "3", "4"}}},  // a full sheet that ends the page
      {"1\r\n2\r\n3\r\n4\r\n;* note", {{"1", "2", "3", "4"}}},
  };
  for (const auto& c : cases) {
    form_.reset();
    data_->SetPage(1, c.page);
    EXPECT_EQ(PrintSheets(fourRows), c.sheets) << c.page;
  }
  // An area lower than two rows still prints a row a sheet.
  form_.reset();
  data_->SetPage(1, "a\r\nb");
  // Even row 0 would need two line heights, but the first row of a sheet is printed regardless;
  // otherwise printing would never get past it.
  EXPECT_EQ(PrintSheets(QRect(0, 0, 700, lineHeight)), QList<QStringList>({{"a"}, {"b"}}));
}

// The whole road: the print job builds the form off-screen and asks it sheet by sheet.
TEST_F(SpecialInstructionsTest, ThePrintJobGivesEachPageItsOwnSheets) {
  const struct {
    QStringList pages;
    QList<QStringList> sheets;  // texts on each sheet
  } cases[] = {
      {{"Before the marker\r\n;>\r\nAfter the marker", "Second page"},
       {{"Before the marker"}, {"After the marker"}, {"Second page"}}},
      {{"", "Second page"}, {{"Second page"}}},
  };
  std::uint32_t basicScreensOnly = 1;
  nav_->UpdateAvailability(basicScreensOnly, 0);
  // Makes this screen the current one, which the scripted dialog then picks with OnCurrentForm.
  nav_->SetCurrentScreen(5);
  const QString pdf = folder_.filePath("job.pdf");
  for (const auto& c : cases) {
    CDSpecialInstructions::DeleteInstance();
    data_ = CDSpecialInstructions::GetInstance();
    SetPages(c.pages);
    PrintScript script;
    // Answers the dialog that the print job opens. Issue history is unticked so that the PDF holds
    // only the sheets of the form.
    script.AnswerForms([](CVGotoDialog& dialog) {
      dialog.OnCurrentForm();
      PrintScript::Tick(dialog, CVGotoDialog::kPrintIssueHistoryId, false);
      dialog.OnOK();
    });
    script.ChoosePdf(pdf);
    {
      // The inner scope destroys the print job before the PDF is read. OnTimer is called directly,
      // so the test need not wait for an event loop to start the job.
      CPrinting printing(nullptr, CPrinting::kEditedConfiguration);
      ASSERT_TRUE(printing.IsReady());
      printing.OnTimer(CPrinting::kEditedConfiguration);
    }
    const QStringList sheets = PdfSheets(pdf);
    ASSERT_EQ(sheets.size(), c.sheets.size()) << c.pages.join("|").toStdString();
    // Gathers the texts of all sheets, so that each sheet is checked both for the texts it should
    // carry and for the absence of those belonging to other sheets.
    QStringList allTexts;
    for (const QStringList& texts : c.sheets) allTexts << texts;
    for (int i = 0; i < sheets.size(); ++i) {
      const QString sheet = Squeezed(sheets[i]);
      for (const QString& text : allTexts)
        EXPECT_EQ(sheet.contains(text), c.sheets[i].contains(text))
            << text.toStdString() << " on sheet " << i;
    }
  }
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(SpecialInstructionsTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("special-instructions.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  area_->resize(1000, 640);
  area_->show();
  nav_->SetCurrentScreen(5);
  data_->SetPage(1,
                 "Installation notes for the junction of High Street and Mill Lane\r\n"
                 "\r\n"
                 "1.  Detector loops on the Mill Lane approach are to be cut\r\n"
                 "    at 40 m and 12 m from the stop line.\r\n"
                 "2.  Pedestrian push buttons:\tPB1, PB2\r\n"
                 ";* this line is a note and is not printed\r\n"
                 "3.  Lamp supply from the north-east pole.");
  data_->SetPage(2, "Second page");
  // First use of the form, after both pages are set, so it loads page 1 of 2.
  Form().Resize(0, 0, 0);
  Form().show();
  PutCaretOnLine(2);
  Form().OnEditClick(0, 0, 0);
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
