/*
 * Exercises the dialog that picks a form, either to go to (constructed with true) or to print
 * (constructed with false). The fixture's helpers find controls by id, read the list and call the
 * dialog's handlers directly, while other tests send real clicks and keys. Results are read from
 * m_nSelection, from the current screen of nav_ and, for the technicians' print list, from the
 * stored profile. That profile outlives a dialog, so SetUp clears its print section before each
 * test.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>

#include "forms/FormTestSupport.h"
#include "forms/dialogs/GotoDialog.h"
#include "support/ScriptedUiServices.h"

namespace {

// Each call opens the settings anew. QSettings objects with the same organisation and application
// names share their values within a process, so what one temporary sets the next one reads.
QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }
const QString kPrintListKey = QStringLiteral("PrintSpec/Technicians Print List");

class GotoDialogTest : public ConfigurationTest {
 protected:
  // Removes the whole group, so that a print list stored by an earlier test cannot replace the
  // default list that several tests expect.
  void SetUp() override {
    ConfigurationTest::SetUp();
    Profile().remove(QStringLiteral("PrintSpec"));
  }
  template <typename T>
  static T* Find(CVGotoDialog& dialog, int id) {
    return ControlId::Find<T>(&dialog, id);
  }
  static QStringList ListTexts(CVGotoDialog& dialog) {
    QStringList texts;
    auto* list = Find<QListWidget>(dialog, CVGotoDialog::kListId);
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
  }
  // Gives an empty string when nothing is selected, so tests can compare the result without
  // checking for an entry first.
  static QString Chosen(CVGotoDialog& dialog) {
    const auto items = Find<QListWidget>(dialog, CVGotoDialog::kListId)->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
  }
  // Calls the handler after setting the text, so the search has run by the time this returns.
  static void Type(CVGotoDialog& dialog, const QString& text) {
    Find<QLineEdit>(dialog, CVGotoDialog::kTypedTextId)->setText(text);
    dialog.OnTypedTextChanged();
  }
  // Exactly one entry must match; a missing or repeated title fails. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  static void Choose(CVGotoDialog& dialog, const QString& entry) {
    auto* list = Find<QListWidget>(dialog, CVGotoDialog::kListId);
    const auto items = list->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << entry.toStdString();
    list->setCurrentItem(items.front());
  }
  static void ChooseGroup(CVGotoDialog& dialog, const QString& group) {
    auto* combo = Find<QComboBox>(dialog, CVGotoDialog::kGroupId);
    const int index = combo->findText(group);
    // findText gives -1 for an unknown group, which must not reach setCurrentIndex, where it would
    // clear the choice.
    ASSERT_GE(index, 0) << group.toStdString();
    combo->setCurrentIndex(index);
    dialog.OnSubsetOfForms();
  }
  // The titles of the forms whose opened flag is set, sorted as the list sorts them.
  QStringList OpenedFormTitles() const {
    QStringList titles;
    for (int i = 0; i < CDBaseScreenNav::GetEntryCount(); ++i) {
      const auto& entry = nav_->GetEntry(i);
      // A form counts only if it is enabled, available and has a title. Entries without a title
      // are left out, as the list is expected to leave them out.
      if (entry.enabled && entry.available && !entry.title.isEmpty()) titles.append(entry.title);
    }
    // Case is ignored so that the order matches the list's; a plain comparison would put capitals
    // before small letters.
    std::sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) {
      return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return titles;
  }
  // Sets bit 0 of the mask alone, after which "Lamp Sequence(s)" is expected to be missing from
  // the filtered lists.
  void OnlyBasicScreensApply() {
    std::uint32_t mask = 1;
    nav_->UpdateAvailability(mask, 0);
  }
};

TEST_F(GotoDialogTest, GoToModeListsEveryOpenedFormAlphabeticallyWithoutPrintOptions) {
  OnlyBasicScreensApply();
  CVGotoDialog dialog(true);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Go To Form");
  EXPECT_TRUE(Find<QRadioButton>(dialog, CVGotoDialog::kAllFormsId)->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(dialog, CVGotoDialog::kCurrentFormId)->isVisible());
  EXPECT_FALSE(Find<QRadioButton>(dialog, CVGotoDialog::kSpecificFormId)->isVisible());
  for (int id :
       {CVGotoDialog::kPrintDataId, CVGotoDialog::kRequiredDataOnlyId, CVGotoDialog::kPrintIssueHistoryId})
    EXPECT_FALSE(Find<QCheckBox>(dialog, id)->isVisible());
  EXPECT_EQ(Find<QLabel>(dialog, CVGotoDialog::kListCaptionId)->text(),
            "Click on the form you wish to go to:");
  const QStringList titles = ListTexts(dialog);
  // The expected titles are worked out from the navigation table, so this check follows the table
  // when forms are added. The fixed titles below guard against both sides being wrong together.
  EXPECT_EQ(titles, OpenedFormTitles());
  EXPECT_TRUE(titles.contains("Administration"));
  EXPECT_FALSE(titles.contains("Lamp Sequence(s)"));  // applies from complexity 10 only
  EXPECT_EQ(Find<QComboBox>(dialog, CVGotoDialog::kGroupId)->findText("Technicians Print List"), -1);
}

TEST_F(GotoDialogTest, ScreensThatApplyUnderAHeadingThatDoesNotAreListedAndReached) {
  MakeSmallestStructure();
  StartEditOn(2);
  // The crossings: their heading applies from complexity 1 only, their screens from 0.
  std::uint32_t mask = 1u | (1u << 17);
  // The mask has bits 0 and 17 set, which is 0x20001.
  nav_->UpdateAvailability(mask, 0);
  const QString streamTimes = QStringLiteral("Stream - Pelican/Puffin/Toucan Times");
  CVGotoDialog dialog(true);
  dialog.show();
  const QStringList titles = ListTexts(dialog);
  EXPECT_EQ(titles, OpenedFormTitles()) << "every form that Next reaches";
  for (const char* title :
       {"Phase - On Crossing and Kerbside Detector Definitions", "Stream - Pelican/Puffin/Toucan Times",
        "Phase - Pelican, Puffin and Toucan Times", "IO and Link - Pelican/Puffin/Toucan Times"})
    EXPECT_TRUE(titles.contains(QString::fromLatin1(title))) << title;
  Choose(dialog, streamTimes);
  dialog.OnOK();
  // OK must both report the screen in m_nSelection and move the navigation to it.
  EXPECT_EQ(dialog.m_nSelection, 61);
  EXPECT_EQ(nav_->GetCurrentScreen(), 61);
}

TEST_F(GotoDialogTest, TypingSelectsTheFirstTitleBeginningSoFromTheSecondEntryRound) {
  CVGotoDialog dialog(true);
  dialog.show();
  const QStringList titles = ListTexts(dialog);
  // The search below starts at the second entry, so the list needs more than one title for it to
  // mean anything.
  ASSERT_GT(titles.size(), 2);
  Type(dialog, "ph");
  // Repeats the search the dialog is expected to make: from index 1 onwards, ignoring case, so
  // "ph" finds "Ph...".
  const auto firstPh = std::find_if(titles.begin() + 1, titles.end(),
                                    [](const QString& t) { return t.startsWith("Ph", Qt::CaseInsensitive); });
  ASSERT_NE(firstPh, titles.end());
  EXPECT_EQ(Chosen(dialog), *firstPh);
  // Text that begins no title puts the choice on the first entry.
  Type(dialog, "zzz");
  EXPECT_EQ(Chosen(dialog), titles.front());
  ASSERT_EQ(titles.front(), "Administration");
  Type(dialog, "adm");  // only the first entry begins so: found on the way round
  EXPECT_EQ(Chosen(dialog), "Administration");
}

TEST_F(GotoDialogTest, OkGoesToTheChosenFormAndCancelGivesMinusOne) {
  MakeSmallestStructure();
  StartEditOn(2);
  {
    // The block destroys the first dialog before the second one is made.
    CVGotoDialog dialog(true);
    dialog.show();
    Choose(dialog, "Administration");
    dialog.OnOK();
    EXPECT_EQ(dialog.m_nSelection, 1);
    EXPECT_EQ(dialog.PrintList(), nullptr);
  }
  EXPECT_EQ(nav_->GetCurrentScreen(), 1);
  {
    CVGotoDialog dialog(true);
    dialog.show();
    Choose(dialog, "Phase Type and Conditions");
    dialog.OnCancel();
    EXPECT_EQ(dialog.m_nSelection, -1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  // The screen is still the one the first dialog went to, so Cancel has moved nothing.
  EXPECT_EQ(nav_->GetCurrentScreen(), 1);
}

TEST_F(GotoDialogTest, EnterInTheFilterPressesOkAndOpensTheChosenForm) {
  MakeSmallestStructure();
  StartEditOn(2);
  CVGotoDialog dialog(true);
  dialog.show();
  // Lets the events caused by show() run before any key is sent.
  QApplication::processEvents();
  auto* filter = Find<QLineEdit>(dialog, CVGotoDialog::kTypedTextId);
  for (QChar c : QStringLiteral("adm")) {
    // The key code is 0 because a line edit inserts the text an event carries, not its code.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(filter, &press);
  }
  EXPECT_EQ(filter->text(), "adm");
  EXPECT_EQ(Chosen(dialog), "Administration");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The Return is sent to the filter, not to the OK button, so it has to find its way from the
  // line edit to OK.
  QApplication::sendEvent(filter, &enter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(nav_->GetCurrentScreen(), 1);
}

TEST_F(GotoDialogTest, OkWithAGroupChosenAndNoEntrySelectedStaysPut) {
  StartEditOn(2);
  CVGotoDialog dialog(true);
  dialog.show();
  // Choosing a group refills the list and leaves no entry selected. OK then still accepts the
  // dialog, but with -1, and the navigation stays on screen 2.
  ChooseGroup(dialog, "Phases");
  EXPECT_TRUE(ListTexts(dialog).contains("Phase Type and Conditions"));
  EXPECT_FALSE(ListTexts(dialog).contains("Administration"));
  dialog.OnOK();
  EXPECT_EQ(dialog.m_nSelection, -1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(nav_->GetCurrentScreen(), 2);
}

TEST_F(GotoDialogTest, PrintModeOpensOnTheCurrentFormWhoseEntryCannotBeChosen) {
  // The current screen is set before the dialog is made, as the dialog opens on it: screen 14 is
  // "Phase Type and Conditions".
  nav_->SetCurrentScreen(14);
  CVGotoDialog dialog(false);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Print Form(s)");
  EXPECT_TRUE(Find<QRadioButton>(dialog, CVGotoDialog::kCurrentFormId)->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(dialog, CVGotoDialog::kPrintDataId)->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(dialog, CVGotoDialog::kRequiredDataOnlyId)->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, CVGotoDialog::kPrintIssueHistoryId)->isChecked());
  EXPECT_EQ(Find<QLabel>(dialog, CVGotoDialog::kListCaptionId)->text(), "List of forms to be printed:");
  EXPECT_EQ(ListTexts(dialog), QStringList{"Phase Type and Conditions"});
  Choose(dialog, "Phase Type and Conditions");
  // In this mode the list only shows what will be printed, so the click handler takes the
  // selection away again.
  dialog.OnListClicked();
  EXPECT_EQ(Chosen(dialog), "");

  // click() acts as the user does and emits clicked, which setChecked() would not. The flag for
  // printing data must keep its value.
  Find<QCheckBox>(dialog, CVGotoDialog::kPrintIssueHistoryId)->click();
  EXPECT_TRUE(dialog.m_bPrintIssueHistory);
  EXPECT_TRUE(dialog.m_bPrintData);
  dialog.OnOK();
  EXPECT_EQ(dialog.m_nSelection, 14);
  EXPECT_EQ(dialog.m_nFormsChoice, CVGotoDialog::kCurrentForm);
}

// SetUp has removed the stored list, so the default one appears. The dialog shows its titles
// alphabetically, while the ids keep the list's own order: 14 comes second there, but its title
// fourth.
TEST_F(GotoDialogTest, TheTechniciansPrintListIsListedAndReturnedAndWrittenBack) {
  {
    CVGotoDialog dialog(false);
    dialog.show();
    ChooseGroup(dialog, "Technicians Print List");
    EXPECT_EQ(ListTexts(dialog), QStringList({"Administration", "Aspect Drives", "Inputs and Outputs",
                                              "Phase Type and Conditions", "Special Instructions"}));
    dialog.OnOK();
    EXPECT_EQ(dialog.m_nSelection, CVGotoDialog::kPrintListSelection);
    // The caller now owns the list. It is declared after the dialog and so destroyed before it,
    // and the profile is read once both are gone.
    const std::unique_ptr<CShortcutTemplate> list = dialog.TakePrintList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Ids(), (std::vector<std::uint16_t>{1, 14, 5, 51, 50}));
  }
  EXPECT_EQ(Profile().value(kPrintListKey).toString(), "1,14,5,51,50");
}

TEST_F(GotoDialogTest, PrintListIdsAreThePositiveNumbersOfTheProfileText) {
  // Only 3 and 7 are kept: x is no number, and 0 and -2 are not positive.
  Profile().setValue(kPrintListKey, "3, x, 0, -2, 7");
  {
    CShortcutTemplate list(QStringLiteral("Technicians Print List"));
    EXPECT_EQ(list.GetName(), "Technicians Print List");
    EXPECT_EQ(list.Ids(), (std::vector<std::uint16_t>{3, 7}));
  }
  // The text is still as it was stored, so reading a list and destroying it does not rewrite the
  // text in tidied form.
  EXPECT_EQ(Profile().value(kPrintListKey).toString(), "3, x, 0, -2, 7");
  EXPECT_TRUE(CShortcutTemplate::ParseIds("").empty());
  // A leading blank, a plus sign and trailing letters are allowed, so the first item gives 12.
  // 65535 is the largest id that fits in 16 bits; 65536 is dropped, not wrapped to 0.
  EXPECT_EQ(CShortcutTemplate::ParseIds(" +12abc,65536,99999999999,65535"),
            (std::vector<std::uint16_t>{12, 65535}));
}

TEST_F(GotoDialogTest, RequiredDataOnlyFiltersTheListsAndUntickingItShowsEveryForm) {
  OnlyBasicScreensApply();
  CVGotoDialog dialog(false);
  dialog.show();
  Find<QRadioButton>(dialog, CVGotoDialog::kAllFormsId)->click();
  EXPECT_FALSE(ListTexts(dialog).contains("Lamp Sequence(s)"));
  // The box starts ticked in print mode, so one click unticks it.
  Find<QCheckBox>(dialog, CVGotoDialog::kRequiredDataOnlyId)->click();
  EXPECT_FALSE(dialog.m_bRequiredDataOnly);
  EXPECT_TRUE(ListTexts(dialog).contains("Lamp Sequence(s)"));
  Find<QRadioButton>(dialog, CVGotoDialog::kSpecificFormId)->click();
  EXPECT_EQ(Find<QLabel>(dialog, CVGotoDialog::kListCaptionId)->text(),
            "Click on the form you wish to print:");
  Choose(dialog, "Lamp Sequence(s)");
  dialog.OnOK();
  EXPECT_EQ(dialog.m_nSelection, 13);
}

TEST_F(GotoDialogTest, CancelInPrintModeGivesMinusOneAndReleasesThePrintList) {
  CVGotoDialog dialog(false);
  dialog.show();
  Find<QRadioButton>(dialog, CVGotoDialog::kAllFormsId)->click();
  dialog.OnCancel();
  EXPECT_EQ(dialog.m_nSelection, -1);
  EXPECT_EQ(dialog.PrintList(), nullptr);
  // The dialog still exists here, so the default list, which SetUp had removed, was written before
  // the dialog's destructor runs.
  EXPECT_EQ(Profile().value(kPrintListKey).toString(), "1,14,5,51,50");
}

}  // namespace
