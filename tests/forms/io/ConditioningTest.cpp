/*
 * Checks the Special Conditioning text screen: editing in pages, validation, finding an error's
 * place, import, the outside editor, printing and the note shown while the screen is marked. Text
 * travels from the edit control to CDConditioning when the form is saved or the page is turned,
 * and a refused text keeps the form on its page. Form() makes and loads the form on first use, so
 * pages are set in the data before that call, or form_ is reset afterwards. Page and line numbers
 * in messages count from 1. Several sources and instances are shared by all forms and are put back
 * in TearDown().
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>

#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "forms/FormTestSupport.h"
#include "forms/LayoutCheck.h"
#include "forms/TextRecorder.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/framework/TextForm.h"
#include "forms/io/Conditioning.h"
#include "foundation/DebugFlags.h"
#include "foundation/TextLineFile.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// A file in memory that keeps what a data object saves.
class SavedText : public TextLineFile {
 public:
  // Reading reports the end at once, as this file serves for saving. Writes are joined in order
  // with nothing put between them, so a test can search the whole output.
  bool ReadString(QString&) override { return false; }
  void WriteString(const QString& text) override { written += text; }
  bool AtEndOfFile() const override { return true; }
  QString written;
};

class ConditioningTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    // The data folder must exist before the options name it. The import dialog starts there, and
    // the tests write their library files into it.
    QDir(folder_.path()).mkpath("data");
    options_ = std::make_unique<CDToolOptions>(folder_.path());
    options_->SetDataPath(DataFolder());
    data_ = CDConditioning::GetInstance();
  }
  void TearDown() override {
    // The form holds a plain pointer to options_, so it must go before the options do.
    form_.reset();
    CVSpecialTextBaseFrm::SetTextEditorSource({});
    CVBaseFrm::SetConditioningErrorsSource({});
    DebugFlags::Set(0);
    CDConditioning::DeleteInstance();
    CDConditioningErrors::DeleteInstance();
    CDToolOptions::DeleteInstance();
    options_.reset();
    ConfigurationTest::TearDown();
  }
  QString DataFolder() const { return folder_.path() + "/data/"; }
  // Loads once and then gives back the same form. Data changed later is not seen until form_ is
  // reset, and the helpers that use Edit() or Status() also cause the first load.
  CVConditioning& Form() {
    if (!form_) {
      form_ = std::make_unique<CVConditioning>();
      form_->m_pToolOptions = options_.get();
      form_->LoadFrmData();
    }
    return *form_;
  }
  CVSpecialEditViewControl& Edit() { return *Form().m_pEdit; }
  QString Status() { return CVBaseFrm::ControlText(Form().Control(CVSpecialTextBaseFrm::kStatusGroupBoxId)); }
  void PutCaretOnLine(int line) {
    QTextCursor cursor(Edit().document()->findBlockByNumber(line));
    // Puts the caret inside the line and not at its start. On an empty line with another below,
    // this step would land on the next line.
    cursor.movePosition(QTextCursor::Right);
    Edit().setTextCursor(cursor);
  }
  QString SelectedText() { return Edit().textCursor().selectedText(); }
  // Writes past the form, straight into the data, so it belongs before the first use of Form().
  void SetPages(const QStringList& pages) {
    for (int i = 0; i < pages.size(); ++i) {
      data_->GetPage(i + 1);  // makes the page
      data_->SetPage(i + 1, pages[i]);
    }
  }
  // Each call of PrintForm is a sheet; the rows printed on each, a blank row as "".
  QList<QStringList> PrintSheets(const QRect& area) {
    QList<QStringList> sheets;
    TextRecorder recorder;
    // PrintForm returns 0 after the last sheet. The limit of 20 sheets keeps a print that does not
    // end from hanging the test.
    for (int more = 1; more && sheets.size() < 20;) {
      recorder.Clear();
      QPainter painter(&recorder);
      more = Form().PrintForm(&painter, area, true, true);
      // The recorder is read once the painter has finished, and it can then take a new painter for
      // the next sheet.
      painter.end();
      sheets << RowsOf(recorder.Lines());
    }
    return sheets;
  }
  // The rows from the baselines: a row with no text drawn on it is "".
  QStringList RowsOf(const QList<TextRecorder::Line>& lines) {
    QStringList rows;
    for (const TextRecorder::Line& line : lines) {
      if (!rows.isEmpty() && lineHeight_ > 0) {
        // A blank row draws nothing and shows only as a wider gap. With a line height of 20,
        // baselines at 100 and 140 give 40 / 20 - 1, so one blank row is put in between. Blank
        // rows above the first text or below the last cannot be found this way.
        const int skipped = qRound((line.y - lastY_) / lineHeight_) - 1;
        for (int i = 0; i < skipped; ++i) rows << QString();
      }
      rows << line.text;
      lastY_ = line.y;
    }
    return rows;
  }
  // Prints two plain rows and takes the distance between their baselines; 0 means that two lines
  // were not recorded. It overwrites page 1 and drops the form before and after, so a caller must
  // set its own pages afterwards.
  qreal MeasureLineHeight() {
    form_.reset();
    data_->SetPage(1, "r1\r\nr2");
    TextRecorder recorder;
    {
      // The inner block ends the painter before the form is deleted and the recorder is read.
      QPainter painter(&recorder);
      Form().PrintForm(&painter, QRect(0, 0, 700, 900), true, true);
    }
    form_.reset();
    return recorder.Lines().size() == 2 ? recorder.Lines()[1].y - recorder.Lines()[0].y : 0;
  }

  QTemporaryDir folder_;
  std::unique_ptr<CDToolOptions> options_;
  std::unique_ptr<CVConditioning> form_;
  CDConditioning* data_ = nullptr;
  qreal lineHeight_ = 0;
  qreal lastY_ = 0;
};

TEST_F(ConditioningTest, TheScreenFactoryMakesThisFormForFormType4WithoutTheItemListButton) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(4));
  ASSERT_NE(dynamic_cast<CVConditioning*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 146);
  made->LoadFrmData();
  // The form is not on screen, so isVisible() would be false for both buttons. isHidden() tells
  // which one was hidden on purpose.
  EXPECT_TRUE(made->Control(CVSpecialTextBaseFrm::kItemListId)->isHidden());
  EXPECT_FALSE(made->Control(CVSpecialTextBaseFrm::kNextPageId)->isHidden());
}

TEST_F(ConditioningTest, TheStatusLineOfANewConfigurationAndAtTheLimit) {
  EXPECT_EQ(Status(), "Special Conditioning - Page 1 (of 1): Line 1  (0 bytes used of 65535 available) ");
  EXPECT_EQ(Edit().GetLimitText(), 65535);
  // Fills the page to exactly its limit, the point at which the status line gains its extra text.
  Edit().SetText(QString(65535, 'a'));
  EXPECT_EQ(Status(), "Special Conditioning - Page 1 (of 1): Line 1  (65535 bytes used of 65535 available) " +
                          LoadText(40285));
}

TEST_F(ConditioningTest, NextPageOnAnEmptyPageAndPreviousPageOnTheFirstStay) {
  auto click = [&](int id) { qobject_cast<QAbstractButton*>(Form().Control(id))->click(); };
  // An empty page has nothing to go on from, so no second page is made. Once page 1 has text, the
  // same button makes page 2.
  click(CVSpecialTextBaseFrm::kNextPageId);
  EXPECT_EQ(Form().m_nPage, 1);
  EXPECT_EQ(data_->GetPageCount(), 1);
  click(CVSpecialTextBaseFrm::kPreviousPageId);
  EXPECT_EQ(Form().m_nPage, 1);
  Edit().SetText("IF DET1 THEN");
  click(CVSpecialTextBaseFrm::kNextPageId);
  EXPECT_EQ(Form().m_nPage, 2);
  EXPECT_TRUE(Status().startsWith("Special Conditioning - Page 2 (of 2):"));
}

TEST_F(ConditioningTest, ThreePagesWithTheThirdEmptiedAgainSaveAsTwoSections) {
  for (const char* text : {"page one", "page two", "page three"}) {
    Edit().SetText(text);
    Form().OnNextPage();
  }
  // The last turn of the loop opened page 4, which is still empty, so going back one page shows
  // "page three".
  EXPECT_EQ(Form().m_nPage, 4);
  Form().OnPreviousPage();
  EXPECT_EQ(Edit().toPlainText(), "page three");
  Edit().SetText("");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(data_->GetPage(3), "");
  SavedText file;
  data_->Save(file);
  // Pages 3 and 4 are both empty by now, and empty pages at the end get no section in the file.
  EXPECT_EQ(file.written.count("[DConditioning]"), 2) << file.written.toStdString();
  EXPECT_TRUE(file.written.contains("page two"));
}

TEST_F(ConditioningTest, ValidationTurnsDashesIntoHyphensAndRefusesCharactersOutsideAscii) {
  const QString invalid = LoadText(40310) + LoadText(42268) + "\r\n";
  // Each row gives the typed text, whether it is accepted, and what the data and the control hold
  // afterwards. In the second row the tab after "a" runs to column 4 and becomes three blanks in
  // the data. A refused row leaves "kept" in the data and the typed text in the control, ready to
  // be corrected.
  const struct {
    QString typed;
    bool valid;
    QString stored;  // the page afterwards
    QString shown;   // the control afterwards
  } cases[] = {
      {QString("A") + QChar(0x2013) + "B" + QChar(0x2014) + "C", true, "A-B-C", "A-B-C"},
      // stored with trailing blanks gone and tabs at four-column stops; the control keeps the tabs
      {"x\r\na\tb  \r\n\r\n", true, "x\r\na   b", "x\na\tb  \n\n"},
      {QString("cost ") + QChar(0xA3) + "5", false, "kept", QString("cost ") + QChar(0xA3) + "5"},
      {"X**EOO", false, "kept", "X**EOO"},
  };
  for (const auto& c : cases) {
    form_.reset();
    // A known text must be in place before Edit() loads the form, so that a refusal can be seen to
    // have left it alone.
    data_->SetPage(1, "kept");
    Edit().SetText(c.typed);
    EXPECT_EQ(Form().SaveFrmData(), c.valid) << c.typed.toStdString();
    if (c.typed == "X**EOO")
      EXPECT_TRUE(Form().m_strErrorText.contains(LoadText(92601)));
    else
      EXPECT_EQ(Form().m_strErrorText, c.valid ? LoadText(40404) : invalid) << c.typed.toStdString();
    EXPECT_EQ(data_->GetPage(1), c.stored) << c.typed.toStdString();
    EXPECT_EQ(Edit().toPlainText(), c.shown) << c.typed.toStdString();
    // The accepted texts all differ from "kept", so here the change flag goes with acceptance.
    EXPECT_EQ(Form().IsDataChanged(), c.valid) << c.typed.toStdString();
  }
}

TEST_F(ConditioningTest, LeavingAnUnchangedPageSetsNoDataChangedFlag) {
  // The data keeps CR LF where the control has plain line ends, and this difference must not be
  // taken for an edit.
  data_->SetPage(1, "IF A THEN\r\n    B");
  EXPECT_TRUE(Form().SaveFrmData());
  Form().OnNextPage();
  Form().OnPreviousPage();
  EXPECT_FALSE(Form().IsDataChanged());
}

TEST_F(ConditioningTest, APageWithTheEndOfObjectMarkerStaysInTheControl) {
  SetPages({"one", "two"});
  Edit().SetText("X**EOO");
  // Turning the page and going to an error on another page both have to store the shown page
  // first. Each attempt is refused, which is why the message is counted twice below and page 1
  // stays open.
  Form().OnNextPage();
  Form().ShowErrorLocation("Page [2] line [1] error");
  EXPECT_EQ(Form().m_nPage, 1);
  EXPECT_EQ(Edit().toPlainText(), "X**EOO");
  EXPECT_EQ(Ui().CountShown(92601), 2);
  EXPECT_EQ(data_->GetPage(1), "one");
}

TEST_F(ConditioningTest, AnErrorLineOpensItsPageAndSelectsItsLine) {
  QString second;
  for (int i = 1; i <= 20; ++i) second += QString("line %1\r\n").arg(i);
  // Trimming takes off the last line end, so page 2 has exactly 20 lines.
  SetPages({"first page", second.trimmed()});

  Form().ShowErrorLocation("Page [2] line [17] Operand not recognised");
  EXPECT_EQ(Form().m_nPage, 2);
  EXPECT_EQ(SelectedText(), "line 17");
  EXPECT_TRUE(Status().startsWith("Special Conditioning - Page 2 (of 2): Line 17"));

  // Without brackets: the caret's line on the shown page.
  PutCaretOnLine(4);
  Form().ShowErrorLocation("no place here");
  EXPECT_EQ(Form().m_nPage, 2);
  EXPECT_EQ(SelectedText(), "line 5");

  // A page the configuration does not have is not made; a line past the end selects nothing new.
  Form().ShowErrorLocation("Page [99999999] line [1]");
  EXPECT_EQ(data_->GetPageCount(), 2);
  EXPECT_EQ(Form().m_nPage, 2);
  EXPECT_EQ(SelectedText(), "line 1");
  Form().ShowErrorLocation("Page [1] line [40]");
  EXPECT_EQ(Form().m_nPage, 1);
  EXPECT_EQ(SelectedText(), "");
}

TEST_F(ConditioningTest, TheStoredCompileReportShowsInTheErrorsWindowOfAnyFormAndADoubleClickFindsThePlace) {
  CDConditioningErrors::GetInstance()->SetText("Last configuration compilation\r\n\r\nPage [2] line [2] Bad");
  // The source is static, so one setting serves forms of different kinds; the plain number form
  // below shows the report too.
  CVBaseFrm::SetConditioningErrorsSource([] { return CDConditioningErrors::GetInstance()->GetText(); });
  NumberForm other;
  EXPECT_TRUE(other.GetErrorsText().endsWith("Page [2] line [2] Bad"));

  SetPages({"a", "b1\r\nb2"});
  CVNameReason::SetShiftStateSource([] { return false; });
  std::uint32_t basicScreensOnly = 1;
  nav_->UpdateAvailability(basicScreensOnly, 0);
  StartEditOn(4);
  // This form is made by the edit mode, not by Form(), so it is fetched from there and form_ stays
  // empty.
  auto* form = dynamic_cast<CVConditioning*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->GetErrorsText().endsWith("Page [2] line [2] Bad"));
  form->ShowErrorLocation("Page [2] line [2] Bad");
  EXPECT_EQ(form->m_nPage, 2);
  EXPECT_EQ(form->m_pEdit->textCursor().selectedText(), "b2");
}

TEST_F(ConditioningTest, ImportFileInsertsTheFileBeforeTheCaretsLineWithTrailingBlanksTrimmed) {
  WriteFile(DataFolder() + "lib.CC", "X  \t\r\nY\r\nZ \r\n");
  data_->SetPage(1, "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6");
  // This first use of the control also loads the page set above. The caret is on "l5", and the
  // file's lines go in ahead of it.
  PutCaretOnLine(4);
  Ui().ChooseNextFiles({DataFolder() + "lib.CC"});
  Form().OnImportFile();
  EXPECT_EQ(Edit().Text(), "l1\r\nl2\r\nl3\r\nl4\r\nX\r\nY\r\nZ\r\nl5\r\nl6");
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  EXPECT_EQ(Ui().FileDialogs()[0].title, LoadText(40086));
  EXPECT_EQ(Ui().FileDialogs()[0].folder, DataFolder());
  EXPECT_TRUE(Ui().FileDialogs()[0].filter.startsWith(
      "Conditioning Library Files (*.CC *.cc *.TXT *.txt *.QCL *.qcl *.LIB *.lib);;All Files"));
}

TEST_F(ConditioningTest, AnUnreadableFileLeavesTheTextAndSaysSoOnlyToTheDeveloper) {
  data_->SetPage(1, "kept");
  // The same failure is tried with the debug flags off and on: the first must be silent, the
  // second gives one developer message. The record is cleared in each round so that the counts
  // stand alone.
  for (std::uint32_t flags : {0u, 1u}) {
    Ui().ClearRecord();
    DebugFlags::Set(flags);
    Ui().ChooseNextFiles({DataFolder() + "missing.CC"});
    Form().OnImportFile();
    EXPECT_EQ(Edit().Text(), "kept");
    const auto& messages = Ui().Messages();
    if (flags) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].developer);
      EXPECT_EQ(messages[0].text, "Unable to open source file in CVConditioning::ImportFile");
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

// The editor is a script that writes down the arguments it was given.
TEST_F(ConditioningTest, OpenFileStartsTheTextEditorWithThePathAsItsOneArgument) {
  const QString script = folder_.path() + "/editor.sh";
  const QString record = folder_.path() + "/args.txt";
  // The script writes the number of its arguments and then each one on a line. It writes to a
  // temporary name and moves the result into place, so the file is complete once it can be seen.
  WriteFile(script, QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                        .arg(record)
                        .toUtf8());
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  CVSpecialTextBaseFrm::SetTextEditorSource([script] { return script; });
  // The blank and the shell characters in the name show that the path arrives whole and
  // unexpanded, as a single argument.
  const QString chosen = DataFolder() + "lib $(touch pwned).CC";
  Ui().ChooseNextFiles({chosen});
  Form().OnOpenFile();
  EXPECT_EQ(Ui().FileDialogs().back().title, LoadText(40107));
  // The editor runs as a process of its own, so the test looks for its record for up to ten
  // seconds.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(record) && waited.elapsed() < 10000) QThread::msleep(20);
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), "1\n" + chosen + "\n");
  EXPECT_TRUE(Ui().Messages().empty());

  // An editor that cannot be started gives one message, where the successful start above gave
  // none.
  CVSpecialTextBaseFrm::SetTextEditorSource([] { return QString("/nonexistent/editor"); });
  Ui().ChooseNextFiles({chosen});
  Form().OnOpenFile();
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].caption, LoadText(40108));
}

TEST_F(ConditioningTest, EachPagePrintsFromANewSheetWithNoteLinesLeftBlank) {
  // Must come before the cases: RowsOf() uses the height to find blank rows, and with 0 it would
  // leave them out unnoticed.
  lineHeight_ = MeasureLineHeight();
  ASSERT_GT(lineHeight_, 0);
  const QRect tall(0, 0, 700, 900);
  // In the second case ";* note" prints as a blank row and "shown;* tail" loses its tail. The last
  // note line is also blank, but as no text follows it no row is recorded for it.
  const struct {
    QStringList pages;
    QList<QStringList> sheets;
  } cases[] = {
      {{"A1", "B1", "C1"}, {{"A1"}, {"B1"}, {"C1"}}},
      {{"keep\r\n;* note\r\nshown;* tail\r\n;> more"}, {{"keep", "", "shown"}}},
      // an emptied page in the middle does not end the print
      {{"a", "", "c"}, {{"a"}, {"c"}}},
  };
  for (const auto& c : cases) {
    form_.reset();
    // Pages are kept by the shared instance, so the three pages of one case would still be there
    // for the next. The old pointer is no good after this and is fetched again.
    CDConditioning::DeleteInstance();
    data_ = CDConditioning::GetInstance();
    SetPages(c.pages);
    EXPECT_EQ(PrintSheets(tall), c.sheets) << c.pages.join("|").toStdString();
    EXPECT_EQ(data_->GetPageCount(), c.pages.size());
    // Going through the pages to print them must neither add a page nor count as an edit.
    EXPECT_FALSE(Form().IsDataChanged());
  }
}

// While a structure change's mark stands, the screen says above the text
// which operands to check and why: when the edit opens on it where it
// stopped, and when the engineer comes to it from another screen. Storing
// the screen (as a save or a build does) changes neither; leaving the screen
// ends the mark, and coming back shows no note.
TEST_F(ConditioningTest, WhileMarkedTheScreenNamesTheOperandsToCheckUntilTheEngineerLeavesIt) {
  constexpr std::uint16_t kOtherScreen = 5;  // Special Instructions
  area_->resize(1000, 640);
  // Gives null when there is no form, no label or a hidden one, so a single check covers them all.
  // It asks the edit mode at every call because the form changes with the screen.
  const auto note = [this]() -> QLabel* {
    CVBaseFrm* form = editMode_ ? editMode_->GetForm() : nullptr;
    QLabel* label = form ? ControlId::Find<QLabel>(form, CVConditioning::kMarkNoteId) : nullptr;
    return label && label->isVisibleTo(form) ? label : nullptr;
  };
  const struct {
    const char* what;
    int reason;
    QStringList operands;
    const char* shows;
  } cases[] = {
      {"operands moved",
       CDScreenNav::kReasonConditioningMoved,
       {QStringLiteral("PHASEC, DISFT1, STAGE3")},
       "PHASEC, DISFT1, STAGE3"},
      {"text that did not compile", CDScreenNav::kReasonConditioningUnread, {}, "does not compile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the edit of the previous case before the new mark is set, since leaving the screen
    // takes a mark away.
    editMode_.reset();
    FlushDeletes();
    nav_->SetScreenNotVisited(CVConditioning::kFormType, c.reason, c.operands);
    const QString reason = nav_->GetNotVisitedReasonText(CVConditioning::kFormType);
    // Makes sure the reason really names the operands or the cause; the later checks only compare
    // the label with this text.
    ASSERT_TRUE(reason.contains(QString::fromLatin1(c.shows)));

    StartEditOn(CVConditioning::kFormType);  // where the edit stopped
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), reason);
    CVBaseFrm* form = editMode_->GetForm();
    const QRect text = static_cast<CVConditioning*>(form)->m_pEdit->geometry();
    EXPECT_LT(note()->geometry().bottom(), text.top()) << "the note stands above the text";
    EXPECT_GT(text.height(), 100);
    EXPECT_TRUE(CheckLayout(*form).faults.empty());

    // Stores the form without leaving the screen, so both the mark and the note must still stand.
    ASSERT_TRUE(editMode_->ValidateForm());
    EXPECT_FALSE(nav_->IsScreenVisited(CVConditioning::kFormType)) << "stands until the screen is left";
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), reason);

    editMode_->GotoScreen(kOtherScreen);
    EXPECT_TRUE(nav_->IsScreenVisited(CVConditioning::kFormType));
    editMode_->GotoScreen(CVConditioning::kFormType);
    EXPECT_EQ(note(), nullptr);

    // Coming from another screen to a marked one.
    editMode_->GotoScreen(kOtherScreen);
    // Set while another screen is open, so the note must come up as the engineer arrives.
    nav_->SetScreenNotVisited(CVConditioning::kFormType, c.reason, c.operands);
    editMode_->GotoScreen(CVConditioning::kFormType);
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), reason);
    // Leaving once more ends the mark, so nothing is carried into the next case.
    editMode_->GotoScreen(kOtherScreen);
  }
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(ConditioningTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("special-conditioning.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  area_->resize(1000, 640);
  area_->show();
  nav_->SetCurrentScreen(4);
  SetPages(
      {";* Pedestrian demand held while the UTC force bit is on\r\n"
       "IF DET1 AND NOT UTCF1 THEN\r\n"
       "\tDEMAND B\r\n"
       "ENDIF\r\n"
       "TIMER 32 = 5.0",
       "Second page"});
  // First use of the form: it loads the pages set just above.
  Form().Resize(0, 0, 0);
  Form().show();
  PutCaretOnLine(2);
  Form().OnEditClick(0, 0, 0);
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
