/*
 * Drives the base form through small subclasses and checks what it does with slot errors, the
 * screen title, the related-screens menu, facility warnings, quiet initialisation, keys, the
 * joined errors text and leading blanks. Messages are read back through Ui(), and menus through a
 * popup runner: a callback that gets the finished QMenu and returns the action to treat as chosen,
 * or null for none. Titles, visited screens and facilities come from shared objects such as nav_
 * and site_, so a test sets these before it builds the form or makes the call that reads them.
 * Singletons and callbacks outlive a single form, which is why some tests delete or reset them at
 * the end.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <vector>

#include "datamodel/ElementAccess.h"
#include "datamodel/TranslateErrors.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/TextForm.h"
#include "support/ScriptedUiServices.h"

namespace {

// Menu texts, with "+" before a checked item and a submenu's items in brackets.
QString Describe(const QMenu& menu) {
  QStringList items;
  for (const QAction* action : menu.actions()) {
    // The brackets matter: without them the + would bind to the "" branch alone, and a checked
    // item would lose its text.
    QString item = (action->isChecked() ? "+" : "") + action->text();
    // Recurses, so a heading H over a and a checked b reads "H [a, +b]".
    if (action->menu()) item += " [" + Describe(*action->menu()) + "]";
    items << item;
  }
  return items.join(", ");
}

// Searches depth first for the action whose data is kNavigationCommandBase plus the screen number.
// An entry is tested before its submenu, and null means that no level holds the screen.
QAction* FindAction(QMenu& menu, int screenId) {
  for (QAction* action : menu.actions()) {
    if (action->data().toInt() == CVBaseFrm::kNavigationCommandBase + screenId) return action;
    if (action->menu())
      if (QAction* found = FindAction(*action->menu(), screenId)) return found;
  }
  return nullptr;
}

QString Title(int stringId) { return LoadText(stringId); }

class BaseFormTest : public ConfigurationTest {};

// A number form with a button whose slot reads past the end of an array.
class OutOfRangeButtonForm : public NumberForm {
 public:
  static constexpr int kButtonId = 1002;
  OutOfRangeButtonForm() {
    auto* button = new QPushButton(QStringLiteral("Go"), this);
    ControlId::Set(button, kButtonId);
    // The name given here is what the error message quotes, as the test below expects.
    ConnectSlot(button, &QPushButton::clicked, "OutOfRangeButtonForm::OnGo", [this] {
      // Counted before the failing read, so a click counts even when the rest of the slot is not
      // reached.
      ++clicks;
      const std::vector<int> three = {1, 2, 3};
      // Three elements allow indexes 0 to 2; 7 is outside, and both numbers have to appear in the
      // message.
      value = GetElement(three, std::uint8_t{7});
    });
  }
  void Click() { qobject_cast<QPushButton*>(Control(kButtonId))->click(); }
  int clicks = 0;
};

TEST_F(BaseFormTest, AnOutOfRangeErrorInAButtonSlotIsShownAndTheProgramGoesOn) {
  OutOfRangeButtonForm form;
  form.show();
  form.Click();
  ASSERT_TRUE(Ui().WasShown(90001));
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("OutOfRangeButtonForm::OnGo")));
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("index 7 outside an array of 3 elements")));
  EXPECT_EQ(Ui().Messages().back().icon, MessageIcon::Error);

  // The form and its slots still work.
  Ui().ClearRecord();
  // The record was just cleared, so the 90001 found below can come from this click alone, and a
  // count of 2 shows that the connection outlived the first error.
  form.Click();
  EXPECT_EQ(form.clicks, 2);
  EXPECT_TRUE(Ui().WasShown(90001));
  form.SetBoxText(QStringLiteral("4"));
  EXPECT_TRUE(form.SaveFrmData());
  EXPECT_EQ(form.stored, 4);
}

TEST_F(BaseFormTest, TheFrameCarriesTheCurrentScreensTitle) {
  // Set before the form is built, because the title is expected to be in the frame straight after
  // construction.
  nav_->SetCurrentScreen(14);
  CVBaseFrm form(CVBaseFrm::kBaseTemplateId);
  EXPECT_EQ(CVBaseFrm::ControlText(form.Control(CVBaseFrm::kFrameGroupBoxId)), Title(40372));
  EXPECT_EQ(form.parentWidget(), host_->FormParent());
  EXPECT_EQ(form.m_strErrorText, LoadText(40404));
  // The widget that hosts the form takes on the form's size.
  EXPECT_EQ(host_->FormParent()->size(), form.size());
}

TEST_F(BaseFormTest, WithoutANavigatorTheFormKeepsItsTemplateTitle) {
  // The navigator has to go before the form is built: it is the constructor that misses it,
  // reports that by name and leaves the title as it was.
  CDScreenNav::DeleteInstance();
  DebugFlags::Set(1);
  CVBaseFrm form(CVBaseFrm::kBaseTemplateId);
  EXPECT_EQ(CVBaseFrm::ControlText(form.Control(CVBaseFrm::kFrameGroupBoxId)), "Base Form");
  EXPECT_TRUE(Ui().WasShownText("No Navigator object in CVBaseFrm::CVBaseFrm"));
}

TEST_F(BaseFormTest, TheRelatedScreensMenuChecksWhatWasVisitedAndLeavesOutWhatDoesNotApply) {
  // These five make up the whole first heading, so the heading itself is expected to be checked as
  // well.
  for (std::uint16_t screen : {1, 2, 3, 25, 24}) nav_->SetScreenVisited(screen);
  nav_->SetCurrentScreen(14);
  CVBaseFrm form(CVBaseFrm::kBaseTemplateId);
  QString described;
  int runs = 0;
  CVBaseFrm::SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    ++runs;
    // The flag is up just while the popup runs; it is checked again after ShowNavigationMenu
    // returns.
    EXPECT_TRUE(CVBaseFrm::IsNavigationPopupOpen());
    described = Describe(menu);
    return nullptr;
  });
  form.ShowNavigationMenu(Qt::RightButton, QPoint(5, 5));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(CVBaseFrm::IsNavigationPopupOpen());
  // The first heading has every screen visited; the second has unvisited
  // ones; the lamp sequences screen (13) does not apply at complexity 0.
  const QString junction = "+" + Title(40253) + " [+" + Title(40260) + ", +" + Title(40275) + ", +" +
                           Title(40261) + ", +" + Title(40385) + ", +" + Title(40386) + "]";
  EXPECT_TRUE(described.startsWith(junction)) << described.toStdString();
  // There is no "+" before the heading or its first screen, so a check mark on either would break
  // the match. That first screen is 14, the current one: being current does not count as visited.
  const QString phases = ", " + Title(40254) + " [" + Title(40372) + ", ";
  EXPECT_NE(described.indexOf(phases), -1) << described.toStdString();
  EXPECT_EQ(described.indexOf(Title(40371)), -1);
}

TEST_F(BaseFormTest, ChoosingAScreenInTheMenuGoesThere) {
  MakeSmallestStructure();
  StartEditOn(2);
  CVBaseFrm::SetPopupRunner([](QMenu& menu, const QPoint&) {
    QAction* action = FindAction(menu, 14);
    // An EXPECT and not an ASSERT, since ASSERT macros return without a value and this lambda has
    // to return an action.
    EXPECT_NE(action, nullptr);
    return action;
  });
  editMode_->GetForm()->ShowNavigationMenu(Qt::RightButton, QPoint());
  EXPECT_EQ(nav_->GetCurrentScreen(), 2);  // the move waits for the popup's handling to end
  // Lets the pending move run; up to here screen 2 is still current although 14 was chosen.
  QApplication::processEvents();
  EXPECT_EQ(nav_->GetCurrentScreen(), 14);
}

// A navigator tree with more headings than the menu has popups.
class ManyHeadingsForm : public CVBaseFrm {
 public:
  ManyHeadingsForm() : CVBaseFrm(kBaseTemplateId) {}
  int Popups() const { return MenuCount(); }

 protected:
  // Stands in for the navigator's tree. Parent 0 lists 120 headings; a heading n has the one
  // screen n + 1000, so 1001 to 1120 cannot clash with the headings' own 1 to 120. The return
  // value is the number of records appended.
  std::uint16_t ListChildScreens(std::uint16_t parent,
                                 std::vector<CDBaseScreenNav::ChildScreen>& records) override {
    if (parent != 0) {
      records.push_back({static_cast<std::uint16_t>(parent + 1000), "Screen", 1, 1, 0});
      return 1;
    }
    for (std::uint16_t i = 1; i <= 120; ++i) records.push_back({i, QString("Heading %1").arg(i), 0, 100, 0});
    return 120;
  }
};

TEST_F(BaseFormTest, HeadingsPastOneHundredPopupsAreLeftOutWithAMessage) {
  ManyHeadingsForm form;
  int headings = 0;
  CVBaseFrm::SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    // Stays 0 unless the runner is called, so the 99 expected below also shows that the menu still
    // opens when the limit is hit.
    headings = menu.actions().size();
    return nullptr;
  });
  form.ShowNavigationMenu(Qt::RightButton, QPoint());
  // 100 entries are listed; the top menu and 99 headings make the 100 popups.
  EXPECT_EQ(headings, 99);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].text, "Max number of menus exceeded!");
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Error);
}

// A screen whose data decide which others apply, with an invalid entry.
class DecidingForm : public NumberForm {
 public:
  // Answering with screen 3 is what puts this form among the deciding screens; everything else is
  // NumberForm.
  std::uint16_t GetScreenId() override { return 3; }
};

TEST_F(BaseFormTest, AnInvalidDecidingScreenShowsItsErrorsInsteadOfTheMenu) {
  editMode_ = std::make_unique<CVEditMode>();
  DecidingForm form;
  // Not a number, so the box cannot be saved and the menu must not open.
  form.SetBoxText("x");
  int runs = 0;
  CVBaseFrm::SetPopupRunner([&](QMenu&, const QPoint&) -> QAction* {
    ++runs;
    return nullptr;
  });
  // Sent as a real right-button press, so that the way from the mouse event to the menu is covered
  // too, not just ShowNavigationMenu. The same event serves for both presses.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), form.mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &press);
  EXPECT_EQ(runs, 0);
  // Must stop the test when the window is missing, because the next line dereferences the pointer.
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());

  form.SetBoxText("2");
  QApplication::sendEvent(&form, &press);
  EXPECT_EQ(runs, 1);
  // The test never calls SaveFrmData here, so the 2 was stored by the press itself, on its way to
  // the menu.
  EXPECT_EQ(form.stored, 2);
}

TEST_F(BaseFormTest, FacilityWarningsFollowTheSiteData) {
  CVBaseFrm form(CVBaseFrm::kBaseTemplateId);
  EXPECT_FALSE(form.CheckFacilityEnabled(2));
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].stringId, 41796);
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::Information);
  // One site setting opens both facility 2 and facility 19.
  site_->SetHCReqd(1);
  EXPECT_TRUE(form.CheckFacilityEnabled(2));
  EXPECT_TRUE(form.CheckFacilityEnabled(19));

  EXPECT_FALSE(form.CheckFacilityEnabled(16));
  EXPECT_TRUE(Ui().WasShown(41809));
  general_->SetConHardware("Pelko");
  site_->SetSerialUTCReqd(1);
  EXPECT_TRUE(form.CheckFacilityEnabled(16));
  // Serial UTC opens 16 but not 1, which waits for its own setting below.
  EXPECT_FALSE(form.CheckFacilityEnabled(1));
  site_->SetNBTCLFReqd(1);
  EXPECT_TRUE(form.CheckFacilityEnabled(1));

  // Without site data nothing is refused. This comes last because the steps above work on the site
  // data deleted here.
  CDSiteData::DeleteInstance();
  EXPECT_TRUE(form.CheckFacilityEnabled(0));
}

TEST_F(BaseFormTest, QuietInitialisationDisablesTheListedControls) {
  NumberForm form;
  form.m_quietInitIds.append(NumberForm::kBoxId);
  site_->SetQuietInitialisation(1);
  // Applying works in both directions: with the setting on it disables the listed controls, and
  // after the setting is cleared a second call enables them again.
  form.ApplyQuietInitialisation();
  EXPECT_FALSE(form.Control(NumberForm::kBoxId)->isEnabled());
  EXPECT_TRUE(form.IsQuietInitControl(NumberForm::kBoxId));
  site_->SetQuietInitialisation(0);
  form.ApplyQuietInitialisation();
  EXPECT_TRUE(form.Control(NumberForm::kBoxId)->isEnabled());
}

TEST_F(BaseFormTest, EnterMovesToTheNextFieldAndEscapeLeavesTheFormOpen) {
  // The callback fills the form in place of a template, here with two edit boxes, 1 and 2, in that
  // tab order.
  CVBaseFrm form(900, [](CVBaseFrm& f) {
    auto* layout = new QVBoxLayout(&f);
    for (int id : {1, 2}) {
      auto* edit = new QLineEdit(&f);
      ControlId::Set(edit, id);
      layout->addWidget(edit);
    }
  });
  // Makes the form a window of its own, which can be activated and hold the focus. Qt hides a
  // widget when its parent changes, so show() has to come after this.
  form.setParent(nullptr);
  form.show();
  form.activateWindow();
  form.Control(1)->setFocus();
  // Lets the activation and the focus change arrive before the key is sent.
  QApplication::processEvents();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form.Control(1), &enter);
  EXPECT_EQ(QApplication::focusWidget(), form.Control(2));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(form.Control(2), &escape);
  EXPECT_TRUE(form.isVisible());
}

// The form's own text, then the translation report, then the compile report;
// the form's "no errors" line is left out while a report below it holds
// error lines, so that it never reads as if it spoke for them.
TEST_F(BaseFormTest, TheErrorsTextJoinsTheFormsTranslationAndConditioningErrors) {
  const QString noErrors = LoadText(40404);
  const QString formErrors = LoadText(40310) + "Phase A: bad\r\n";
  const QString translated = "Last configuration translation performed at 10:00:00 on 5 March 2026\r\n\r\n";
  const QString compiled = "Last compilation\r\n\r\n" + LoadText(41666);
  const QString screenErrors = translated + LoadText(93070) + "\r\n\r\nPhase Type and Conditions: bad\r\n";
  const QString translationErrors = translated + LoadText(41564) + "\r\n\r\nItem 1 - bad\r\n";
  const QString warnings = translated + LoadText(41560) + "\r\n\r\nItem 1 - odd\r\n";
  const QString compileErrors = "Last compilation\r\n\r\nPage [1] line [1] Unknown operand";
  struct Case {
    const char* what;
    QString form;
    QString translation;
    QString conditioning;
    bool formShown;
  };
  // The first three rows count as reports without errors, even where no report has been made; an
  // abandoned translation counts as an error. The last row shows that the form's own errors are
  // kept whatever the reports hold.
  const Case cases[] = {
      {"no report errors", noErrors, "Translate error", compiled, true},
      {"warnings only", noErrors, warnings, compiled, true},
      {"reports not yet made", noErrors, LoadText(40431), LoadText(40405), true},
      {"the screens' errors", noErrors, screenErrors, compiled, false},
      {"the translation's errors", noErrors, translationErrors, compiled, false},
      {"the compile's errors", noErrors, warnings, compileErrors, false},
      {"a translation abandoned", noErrors, LoadText(41669), compiled, false},
      {"the form's own errors", formErrors, translationErrors, compileErrors, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVBaseFrm::SetConditioningErrorsSource([&c] { return c.conditioning; });
    CDTranslateErrors::GetInstance()->SetText(c.translation);
    CVBaseFrm form(CVBaseFrm::kBaseTemplateId);
    // Replaces the text the constructor put there, so it must follow construction.
    form.m_strErrorText = c.form;
    // The two reports are always joined, with two blank lines between them; the form's part goes
    // in front with the same gap or is missing together with its gap.
    const QString reports = c.translation + "\r\n\r\n\r\n" + c.conditioning;
    EXPECT_EQ(form.GetErrorsText(), c.formShown ? c.form + "\r\n\r\n\r\n" + reports : reports);
  }
  // The source refers to a row of the local table, so it must be gone before the table is.
  CVBaseFrm::SetConditioningErrorsSource({});
  CDTranslateErrors::DeleteInstance();
}

TEST_F(BaseFormTest, IndentAndTrimChangeTheLeadingBlanks) {
  NumberForm form;
  QWidget* box = form.Control(NumberForm::kBoxId);
  form.SetBoxText("5");
  // Puts three blanks in front: "5" becomes "   5".
  form.IndentText(box);
  EXPECT_EQ(CVBaseFrm::ControlText(box), "   5");
  form.SetBoxText(" \t 5 ");
  // Takes blanks and tabs off the front and leaves the end alone, so " \t 5 " becomes "5 ".
  form.TrimText(box);
  EXPECT_EQ(CVBaseFrm::ControlText(box), "5 ");
  // Id 0 and an id that no control has are answered with false.
  EXPECT_FALSE(form.EnableItem(0));
  EXPECT_FALSE(form.DisableItem(4242));
  EXPECT_TRUE(form.ShowItem(NumberForm::kBoxId, false));
  // The form was never shown, so isVisible() would be false in either case; isHidden() tells that
  // the box itself was hidden.
  EXPECT_TRUE(form.Control(NumberForm::kBoxId)->isHidden());
}

}  // namespace
