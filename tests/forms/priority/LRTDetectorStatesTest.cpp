/*
 * Checks the form that assigns input names to units, where a name lives both in the data object
 * and, for a plain signal, on an I/O line. Leaving a page checks its names and updates the I/O
 * lines of that page, whereas the data object changes at the save. The tests therefore count lines
 * by name after page changes and read the data object separately. Names starting with an asterisk
 * are references and occupy no line.
 */
#include <QImage>
#include <QWheelEvent>

#include "forms/priority/LRTDetectorStates.h"
#include "forms/priority/LRTTestSupport.h"

namespace {

using D = CVLRTDetectorStates;
// These values serve as the column on the form, as the offset from D::kFirstUsage and as
// CDLRTData::Event, so the three orders have to agree.
constexpr int kPrepare = 0;
constexpr int kCancel = 4;

class LRTDetectorStatesTest : public LRTFormTest<D> {
 public:
  // Counting instead of searching lets a test notice a name left on two lines as well as one that
  // is gone.
  static int LinesNamed(const QString& name) {
    int count = 0;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (const CDInOut* line = Io().GetIOLine(n); line && line->GetName() == name) ++count;
    return count;
  }
  static const CDInOut* LineNamed(const QString& name) {
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (const CDInOut* line = Io().GetIOLine(n); line && line->GetName() == name) return line;
    return nullptr;
  }
  // The unit's names as the data object stores them, with their signals on the I/O lines.
  static void Store(int unit, int event, const QString& name) {
    // A failed assertion ends this helper but not the calling test, which goes on to its own
    // checks.
    ASSERT_TRUE(Lrt().SetInput(static_cast<CDLRTData::Event>(event), static_cast<std::uint8_t>(unit), name));
    if (!name.startsWith('*')) {
      ASSERT_EQ(Io().ChangeIOName(QString(), name, D::kFirstUsage + event, unit, 'I', false, false), 0);
    }
  }
  // Changing the index triggers the form's page change, including its checks, so the page may be
  // refused and the old one kept.
  void ShowPage(int page) { List(D::kPageListId).setCurrentIndex(page); }
  // The row counts within the page of eight, so unit 12 is row 4 on the second page.
  QLineEdit& Input(int event, int row) { return Box(D::InputId(event, row)); }
};

TEST_F(LRTDetectorStatesTest, AFreshConfigurationShowsTheFirstPageWithEmptyDisabledRows) {
  // Unit 9 lies on the second page, so the whole first page is disabled and row 1 of the next is
  // enabled.
  Configure({{9, 0}});
  Open();
  EXPECT_EQ(form_->TemplateId(), 270);
  EXPECT_EQ(List(D::kPageListId).currentText(), "0-7");
  for (int r = 0; r < D::kRows; ++r)
    for (int e = 0; e < D::kEvents; ++e) {
      EXPECT_EQ(Input(e, r).text(), "");
      EXPECT_FALSE(Enabled(D::InputId(e, r)));
      EXPECT_FALSE(Button(D::InvertId(e, r)).isChecked());
      EXPECT_FALSE(Enabled(D::DebounceId(e, r)));
    }
  ShowPage(1);
  EXPECT_EQ(form_->ShownPage(), 1);
  EXPECT_EQ(form_->Control(D::kFirstRowLabelId + 1)->property("text").toString(), "9");
  EXPECT_TRUE(Enabled(D::InputId(kCancel, 1)));
}

TEST_F(LRTDetectorStatesTest, InputNamesAreCheckedAsSignalsOrReferences) {
  // For *SCR the number 15 is accepted and 16 refused. A leading space, a comma and a double
  // asterisk are refused too. Of the valid entries, the plain name alone takes an I/O line.
  const struct {
    const char* typed;
    bool valid;
    int lines;  // I/O lines named so after the save
  } cases[] = {
      {"*SCR15", true, 0}, {"*2SCRT255", true, 0}, {"*SCR16", false, 0}, {" D1", false, 0},
      {"D,1", false, 0},   {"**EOO", false, 0},    {"LRTP", true, 1},
  };
  Configure({{3, 0}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    Input(kPrepare, 3).setText(c.typed);
    EXPECT_EQ(form_->SaveFrmData(), c.valid);
    if (!c.valid) {
      EXPECT_EQ(Errors(), PageLines({"Prepare Input invalid for Unit 3"}));
    }
    EXPECT_EQ(LinesNamed(c.typed), c.lines);
    EXPECT_EQ(Lrt().GetPrepareInput(3), c.valid ? QString(c.typed) : QString());
    // Clears the stored name and saves a freshly opened form, so the next case does not start from
    // this one's input.
    Lrt().SetInput(CDLRTData::Event::Prepare, 3, QString());
    Open();
    ASSERT_TRUE(form_->SaveFrmData());
  }
}

TEST_F(LRTDetectorStatesTest, AnInvalidNameKeepsThePageAndNamesTheGroupAndUnit) {
  Configure({{10, 0}});
  Open();
  ShowPage(1);
  Input(kCancel, 2).setText("*RGH99");
  ShowPage(0);
  EXPECT_EQ(form_->ShownPage(), 1);
  // The list had already moved to the first page, so the form has to set it back to match the page
  // it kept.
  EXPECT_EQ(List(D::kPageListId).currentIndex(), 1);
  EXPECT_EQ(Input(kCancel, 2).text(), "*RGH99");
  EXPECT_EQ(Errors(), PageLines({"Cancel Input invalid for Unit 10"}));
}

TEST_F(LRTDetectorStatesTest, ARenameReachesTheIOLinesAtAPageChangeForThatPageOnlyAndAtTheSaveForAll) {
  Configure({{1, 0}, {12, 1}});
  Store(1, kPrepare, "P1");
  Store(12, kPrepare, "P12");
  Open();
  Input(kPrepare, 1).setText("Q1");
  // Leaving the first page renames the line of unit 1, although the data object still says P1.
  ShowPage(1);
  EXPECT_EQ(LinesNamed("Q1"), 1);
  EXPECT_EQ(LinesNamed("P1"), 0);
  EXPECT_TRUE(LineNamed("Q1")->IsUsedAs(D::kFirstUsage));
  Input(kPrepare, 4).setText("Q12");
  EXPECT_EQ(Lrt().GetPrepareInput(1), "P1") << "a page change stores nothing";
  // The save covers the page on show too: row 4 is unit 12, whose line still has its old name
  // until now.
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("Q12"), 1);
  EXPECT_EQ(LinesNamed("P12"), 0);
  EXPECT_EQ(Lrt().GetPrepareInput(1), "Q1");
  EXPECT_EQ(Lrt().GetPrepareInput(12), "Q12");
}

TEST_F(LRTDetectorStatesTest, AReferenceInPlaceOfANameFreesItsLine) {
  Configure({{0, 0}});
  Store(0, kCancel, "C0");
  Open();
  Input(kCancel, 0).setText("*SCR3");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("C0"), 0);
  EXPECT_EQ(Lrt().GetCancelInput(0), "*SCR3");
}

// The stored name remains D1 through all the page changes, while the line goes from D1 to D2, D3
// and back. Each pass must rename from the name the line holds at that moment; starting from the
// stored D1 would miss the line and leave D2 or D3 behind.
TEST_F(LRTDetectorStatesTest, RepeatedPassesFollowTheNameTheLineHolds) {
  Configure({{2, 0}});
  Store(2, kPrepare, "D1");
  Open();
  Input(kPrepare, 2).setText("D2");
  ShowPage(1);
  ShowPage(0);
  Input(kPrepare, 2).setText("D3");
  ShowPage(1);
  EXPECT_EQ(LinesNamed("D3"), 1);
  EXPECT_EQ(LinesNamed("D2"), 0);
  EXPECT_EQ(LinesNamed("D1"), 0);
  ShowPage(0);
  Input(kPrepare, 2).setText("D1");
  ShowPage(1);
  EXPECT_EQ(LinesNamed("D1"), 1);
  EXPECT_EQ(LinesNamed("D3"), 0);
  // Undo reloads D1 from the data object, which the line also holds again, so the save must
  // neither add a second line nor free this one.
  form_->Undo();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("D1"), 1);
}

TEST_F(LRTDetectorStatesTest, AUnitThatLostItsPhaseLosesItsSignalsWhenItsPageIsLeftAndItsNamesAtTheSave) {
  // No unit is configured here, so unit 5 has names and signals but no phase.
  Store(5, kPrepare, "LP5");
  Store(5, kCancel, "LC5");
  Lrt().m_prepareInverts[5] = 1;
  Open();
  EXPECT_EQ(Input(kPrepare, 5).text(), "") << "a unit without a phase shows no names";
  EXPECT_EQ(LinesNamed("LP5"), 1);
  // Leaving the page frees the lines at once; the names in the data object last until the save.
  ShowPage(1);
  EXPECT_EQ(LinesNamed("LP5"), 0);
  EXPECT_EQ(LinesNamed("LC5"), 0);
  EXPECT_EQ(Lrt().GetPrepareInput(5), "LP5");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Lrt().GetPrepareInput(5), "");
  EXPECT_EQ(Lrt().GetCancelInput(5), "");
  EXPECT_EQ(Lrt().GetPrepareInvert(5), 1) << "the flags stay";
}

TEST_F(LRTDetectorStatesTest, PrintingBothPagesLeavesTheIOLinesAlone) {
  Configure({{8, 0}});
  // Unit 5 has no phase, so leaving its page on screen would free LP5. Printing passes through the
  // same page and must not do that.
  Store(5, kPrepare, "LP5");
  const QStringList sheets = Print(true);
  EXPECT_EQ(sheets.size(), 1) << "only the page with a configured unit";
  EXPECT_EQ(Print(false).size(), 2);
  EXPECT_EQ(LinesNamed("LP5"), 1);
  EXPECT_EQ(Lrt().GetPrepareInput(5), "LP5");
}

TEST_F(LRTDetectorStatesTest, ANameWithoutAFreeLineMakesTheFormInvalid) {
  Configure({{0, 0}});
  // With all inputs taken, a new name is valid as text but finds no line, so the save fails on the
  // assignment and not on the name check.
  FillEveryInput();
  Open();
  Input(kPrepare, 0).setText("NEWP");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40648) + FormatText(LoadText(40028), {QStringLiteral("NEWP")}) + "\r\n");
  EXPECT_EQ(Lrt().GetPrepareInput(0), "");
}

TEST_F(LRTDetectorStatesTest, TheMouseWheelMovesTheFocusToTheUnitsList) {
  Open();
  Box(D::InputId(kPrepare, 0)).setFocus();
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // The event goes straight to the form, so the test does not depend on where the pointer is.
  QApplication::sendEvent(form_.get(), &wheel);
  // focusWidget() gives the form's own focus child even when its window is not the active one.
  EXPECT_EQ(form_->focusWidget(), form_->Control(D::kPageListId));
}

TEST_F(LRTDetectorStatesTest, WithLRTModeOffTheFormWarnsAndStoresNothing) {
  Configure({{0, 0}});
  site_->SetLRTModeRequired(0);
  Open();
  Input(kPrepare, 0).setText("XP");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(42421));
  // Neither place may change: no line is taken and no name is stored.
  EXPECT_EQ(LinesNamed("XP"), 0);
  EXPECT_EQ(Lrt().GetPrepareInput(0), "");
}

TEST_F(LRTDetectorStatesTest, Screenshot) {
  Configure({{0, 0}, {1, 1}, {3, 2}});
  Store(0, kPrepare, "LRTP0");
  Store(1, kCancel, "*SCR2");
  Lrt().m_advanceDebounces[0] = 1;
  Open();
  SaveScreenshot("lrt-detector-states", 940, 360);
}

}  // namespace
