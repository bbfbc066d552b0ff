/*
 * Works the aspect drive form through its own controls and checks what it shows against what the
 * LSLS cards, site data and general data hold. A test first sets phases and hardware, then calls
 * Open(), which makes the form by way of the screen factory and loads it. Card numbers typed into
 * the form count from 1, while Lsls().GetCard() counts from 0. Reversing a card reaches the data
 * at once, but HPU choices wait in the form until SaveFrmData() accepts it. m_bDataChanged then
 * tells whether anything was altered.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsManualAllocator.h"
#include "forms/controls/UpDownControl.h"
#include "forms/io/AspectDrivesVimboElv.h"
#include "forms/io/ElvFormTest.h"
#include "forms/io/ManageLslsOutputsDlg.h"
#include "support/TestFiles.h"

namespace {

using T = CVAspectDrivesVimboElv;

class AspectDrivesVimboElvTest : public ElvFormTest {
 protected:
  // The form goes first, while the data set up by the base fixture still stands. The arrange
  // runner is static, so one left in place would answer the button in later tests too.
  void TearDown() override {
    form_.reset();
    T::SetArrangeRunner({});
    ElvFormTest::TearDown();
  }
  T& Open() {
    // Create() runs before reset() deletes the previous form, so two forms exist for a moment when
    // a test opens the screen again. A second Open() is how a test sees settings changed since the
    // last load.
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->LoadFrmData();
    return *form_;
  }
  QString TextOf(int id) const { return CVBaseFrm::ControlText(form_->Control(id)); }
  // isVisibleTo() tells whether the control would show if the form did, so it gives a useful
  // answer although most tests here do not show the form.
  bool Shown(int id) const { return form_->Control(id)->isVisibleTo(form_.get()); }
  bool Enabled(int id) const { return form_->Control(id)->isEnabled(); }
  QCheckBox& Reversed() { return *qobject_cast<QCheckBox*>(form_->Control(T::kReversedId)); }
  QComboBox& Hpu() { return *qobject_cast<QComboBox*>(form_->Control(T::kHpuId)); }
  // Takes the number as the engineer sees it, from 1. Setting the text makes the form change card
  // through the box's change signal, which Qt does not send when the text is the same as before.
  void ShowCard(int card) {
    qobject_cast<QLineEdit*>(form_->Control(T::kCardBoxId))->setText(QString::number(card));
  }

  // Prints as the print driver does; the cards printed, in order, each
  // checked for the group title of its card and the selector hidden.
  QList<int> Print(bool requiredDataOnly) {
    QImage sheet(800, 600, QImage::Format_RGB32);
    QPainter painter(&sheet);
    QList<int> cards;
    // Pages count from 0 and cards from 1, so page 0 is noted as card 1. A result other than 2
    // ends the run before anything is painted; a 0 from PrintForm ends it after the page has been
    // noted.
    for (int page = 0; form_->PreparePrintPage(page, requiredDataOnly) == 2; ++page) {
      cards << page + 1;
      const bool more = form_->PrintForm(&painter, QRect(0, 0, 800, 400), true, true) != 0;
      // The closing "of" matters: without it, "LSLS 1" would also match a title that names card
      // 12.
      EXPECT_TRUE(TextOf(T::kCardGroupId).contains(QStringLiteral("LSLS %1 of").arg(page + 1))) << page;
      for (int id : {T::kCardBoxId, T::kSpinId, T::kCardLabelId, T::kArrangeId})
        EXPECT_FALSE(Shown(id)) << id;
      if (!more) break;
    }
    return cards;
  }

  std::unique_ptr<T> form_;
};

TEST_F(AspectDrivesVimboElvTest, ACardNotReversedListsItsOutputsFromTheLast) {
  AddPhases(2);
  Lsls().SetCardReversed(0, 0);
  Open();
  // The allocation fills a card that is not reversed from its last output.
  EXPECT_EQ(TextOf(T::kFirstOutputId), "32");
  // Row ids are consecutive, so adding 31 reaches the last of the card's 32 rows.
  EXPECT_EQ(TextOf(T::kFirstOutputId + 31), "1");
  EXPECT_EQ(TextOf(T::kFirstPhaseId), "A");
  EXPECT_EQ(TextOf(T::kFirstAspectId), "Red");
  EXPECT_EQ(TextOf(T::kFirstUseId), "Phase");
  // A phase made by AddPhases takes three outputs: rows 0 to 2 are A and rows 3 to 5 are B. Row 5
  // is therefore the last one in use.
  EXPECT_EQ(TextOf(T::kFirstPhaseId + 5), "B");
  for (int id : {T::kFirstPhaseId, T::kFirstAspectId, T::kFirstUseId}) EXPECT_EQ(TextOf(id + 31), "N/A");
  Reversed().click();
  EXPECT_EQ(Lsls().GetCard(0)->GetReversed(), 1) << "the box acts at once";
  EXPECT_TRUE(form_->m_bDataChanged);
  // The output numbers turn round while phase A stays in the first row, so reversing moves the
  // allocation along with the numbering.
  EXPECT_EQ(TextOf(T::kFirstOutputId), "1");
  EXPECT_EQ(TextOf(T::kFirstPhaseId), "A");
}

TEST_F(AspectDrivesVimboElvTest, TheTitleNamesTheCardItsCountAndTheKit) {
  // Three cards hold 96 outputs, so the last six need a fourth.
  for (int p = 0; p < 17; ++p) AddPhase(2, 2, 2);  // 102 outputs: four cards
  ASSERT_EQ(Lsls().GetNumCardsUsed(), 4);
  general_->SetKitType(0);
  Open();
  EXPECT_EQ(TextOf(T::kCardGroupId), "Aspect Drive Configuration for LSLS 1 of 4 cards (Cabinet 1)");
  struct Case {
    int kit;
    int card;
    const char* title;
    bool hpu;
  };
  // With kit 0 cards 1 to 3 are in cabinet 1 and card 4 begins cabinet 2; kit 1 has a rack and no
  // cabinet number. Cards 5 and 6 can be shown although four are in use, which gives titles such
  // as "5 of 4". Neighbouring rows name different cards, so that ShowCard() really changes the
  // box.
  const Case cases[] = {
      {0, 3, "Aspect Drive Configuration for LSLS 3 of 4 cards (Cabinet 1)", true},
      {0, 4, "Aspect Drive Configuration for LSLS 4 of 4 cards (Cabinet 2)", true},
      {0, 5, "Aspect Drive Configuration for LSLS 5 of 4 cards (Cabinet 2)", false},
      {1, 4, "Aspect Drive Configuration for LSLS 4 of 4 cards (Rack)", true},
      {1, 6, "Aspect Drive Configuration for LSLS 6 of 4 cards (Rack)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The kit changes under an open form; showing another card is what builds the title again.
    general_->SetKitType(c.kit);
    ShowCard(c.card);
    EXPECT_EQ(TextOf(T::kCardGroupId), c.title);
    EXPECT_EQ(Enabled(T::kHpuId), c.hpu) << "only a card in use has its HPU chosen";
  }
}

TEST_F(AspectDrivesVimboElvTest, TheSpinRunsOverTheModelsCards) {
  struct Case {
    const char* hardware;
    const char* afterStep;
  };
  // One step up from card 1 reaches card 2 on the first model. The second has a single card, so
  // the step must leave the box and m_nShownCard at 1.
  for (const Case& c : {Case{"Vimbo ELV", "2"}, Case{"Kelmo ELV", "1"}}) {
    SCOPED_TRACE(c.hardware);
    ASSERT_TRUE(general_->SetConHardware(QLatin1String(c.hardware)));
    AddPhases(1);
    Open();
    qobject_cast<UpDownControl*>(form_->Control(T::kSpinId))->StepUp();
    EXPECT_EQ(TextOf(T::kCardBoxId), c.afterStep);
    EXPECT_EQ(form_->m_nShownCard, QString::fromLatin1(c.afterStep).toInt());
  }
}

TEST_F(AspectDrivesVimboElvTest, HpuChoicesAreStoredOnSaveForCardsInUseOnly) {
  AddPhases(2);
  Open();
  Hpu().setCurrentIndex(1);
  // Changing card must not drop the choice just made for card 1, which has not been stored yet.
  // Two phases take six outputs, so card 2 is not in use and its own choice is to be left out of
  // the save.
  ShowCard(2);
  Hpu().setCurrentIndex(1);  // disabled, but a choice all the same
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Lsls().GetCard(0)->GetHPU(), 1);
  EXPECT_EQ(Lsls().GetCard(1)->GetHPU(), 0);
  EXPECT_TRUE(form_->m_bDataChanged);
}

TEST_F(AspectDrivesVimboElvTest, TheNotesAndTheArrangeButtonFollowTheSiteData) {
  AddPhases(1);
  site_->SetAutomaticAllocation(1);
  site_->SetFailToFlashReqd(0);
  Open();
  EXPECT_FALSE(Enabled(T::kArrangeId));
  EXPECT_FALSE(Shown(T::kManualNoteId));
  EXPECT_FALSE(Shown(T::kFailFlashNoteId));
  site_->SetAutomaticAllocation(0);
  site_->SetFailToFlashReqd(1);
  // The notes and the button are set when the form loads, so the changed site data needs a new
  // form.
  Open();
  EXPECT_TRUE(Enabled(T::kArrangeId));
  EXPECT_TRUE(Shown(T::kManualNoteId));
  EXPECT_TRUE(Shown(T::kFailFlashNoteId));
  int runs = 0;
  // The runner takes the place of running the dialog, so no window waits for an answer. Its
  // Accepted result is what makes the form count as changed.
  T::SetArrangeRunner([&runs](CVManageLslsOutputsDlg&) {
    ++runs;
    return int(QDialog::Accepted);
  });
  qobject_cast<QPushButton*>(form_->Control(T::kArrangeId))->click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(form_->m_bDataChanged);
}

TEST_F(AspectDrivesVimboElvTest, AKelmoElvWithOptionPOrSEHasItsCardForcedReversed) {
  struct Case {
    const char* hardware;
    int options;  // 1 "E", 2 "SE", 3 "P"
    bool forced;
  };
  const Case cases[] = {
      {"Kelmo ELV", 3, true}, {"Kelmo ELV", 2, true}, {"Kelmo ELV", 1, false}, {"Vimbo ELV", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hardware) + " options " + std::to_string(c.options));
    ASSERT_TRUE(general_->SetConHardware(QLatin1String(c.hardware)));
    general_->SetConType(QStringLiteral("KX513 ISS 1"));
    general_->SetKitTypeOptions(c.options);
    // Phases outlast a round of the loop, so they are added once.
    if (CDPhases::NumRealPhases() == 0) AddPhases(1);
    // Starts each round from a card that is not reversed; otherwise a forced reversal would change
    // nothing and could not be told apart.
    Lsls().SetCardReversed(0, 0);
    Open();
    EXPECT_EQ(Enabled(T::kReversedId), !c.forced);
    // Loading alone reverses the card: no save has been made at this point.
    EXPECT_EQ(Lsls().GetCard(0)->GetReversed(), c.forced ? 1 : 0);
    EXPECT_EQ(Reversed().isChecked(), c.forced);
    EXPECT_EQ(form_->m_bDataChanged, c.forced);
    if (!c.forced) continue;
    Open();
    EXPECT_FALSE(form_->m_bDataChanged) << "already reversed";
    EXPECT_EQ(TextOf(T::kFirstOutputId), "1");
  }
}

TEST_F(AspectDrivesVimboElvTest, HpuChoicesWaitForAFormThatReadsCorrectly) {
  AddPhases(2);
  Open();
  Hpu().setCurrentIndex(1);
  // "x" is no card number, so the whole save is refused, and the valid HPU choice for card 1 must
  // stay out of the data with it.
  qobject_cast<QLineEdit*>(form_->Control(T::kCardBoxId))->setText(QStringLiteral("x"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(form_->m_strErrorText.contains(LoadText(40118)));
  EXPECT_EQ(Lsls().GetCard(0)->GetHPU(), 0);
  EXPECT_FALSE(form_->m_bDataChanged);
  ShowCard(1);
  EXPECT_EQ(Hpu().currentIndex(), 1) << "the choice is kept while cards change";
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Lsls().GetCard(0)->GetHPU(), 1);
  EXPECT_TRUE(form_->m_bDataChanged);
}

// Hardware fail flash keeps card 1 for the fail-flash outputs: with no phase
// flashing it is empty and every output is on card 2. Both cards are fitted,
// and card 2, the one in use, has its HPU chosen like any other.
TEST_F(AspectDrivesVimboElvTest, WithCard1KeptForFailFlashCard2IsCountedAndHasItsHpu) {
  site_->SetFailToFlashReqd(1);
  AddPhases(6);  // 18 outputs, none of them flashing
  general_->SetKitType(1);
  Open();
  // Eighteen outputs would fit on one card of 32; the count is 2 because the card kept free is
  // counted as well.
  EXPECT_EQ(TextOf(T::kCardGroupId), "Aspect Drive Configuration for LSLS 1 of 2 cards (Rack)");
  EXPECT_EQ(TextOf(T::kFirstPhaseId), "N/A");
  EXPECT_TRUE(Enabled(T::kHpuId));
  ShowCard(2);
  EXPECT_EQ(TextOf(T::kCardGroupId), "Aspect Drive Configuration for LSLS 2 of 2 cards (Rack)");
  EXPECT_EQ(TextOf(T::kFirstPhaseId), "A") << "the outputs are on card 2";
  ASSERT_TRUE(Enabled(T::kHpuId));
  Hpu().setCurrentIndex(1);
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Lsls().GetCard(1)->GetHPU(), 1);
  EXPECT_TRUE(form_->m_bDataChanged);
}

// Outputs the engineer moves onto a further card with Arrange Allocations
// are counted when the screen shows the cards again.
TEST_F(AspectDrivesVimboElvTest, ACardFilledByArrangingIsCountedAndHasItsHpu) {
  AddPhases(2);
  site_->SetAutomaticAllocation(0);
  general_->SetKitType(1);
  Open();
  EXPECT_EQ(TextOf(T::kCardGroupId), "Aspect Drive Configuration for LSLS 1 of 1 cards (Rack)");
  T::SetArrangeRunner([](CVManageLslsOutputsDlg&) {
    // Phase B's outputs moved to the first outputs of card 3.
    auto* manual = dynamic_cast<CDLslsManualAllocator*>(Lsls().GetAllocator());
    if (!manual) return int(QDialog::Rejected);
    CDLslsOutput gap;
    // Starts with 64 entries, two cards' worth, that all point to the gap. Phase A's outputs go
    // back to their own positions, 0 to 2, and phase B's are added at the end, from 64 on, which
    // is where card 3 begins. A position put back must be below 64.
    CDLslsAllocator::OutputList list(2 * CDLslsCard::kOutputs, &gap);
    for (int position = 0; position < manual->GetNumManualOutputs(); ++position) {
      CDLslsOutput* output = manual->GetOutput(position);
      if (output->GetPhase() == 2)
        list.push_back(output);
      else
        list[std::size_t(position)] = output;
    }
    Lsls().SetManualOutputs(list);
    return int(QDialog::Accepted);
  });
  qobject_cast<QPushButton*>(form_->Control(T::kArrangeId))->click();
  // The count runs up to the last card that holds an output, so card 2 is counted although it is
  // empty.
  EXPECT_EQ(TextOf(T::kCardGroupId), "Aspect Drive Configuration for LSLS 1 of 3 cards (Rack)");
  ShowCard(3);
  EXPECT_EQ(TextOf(T::kCardGroupId), "Aspect Drive Configuration for LSLS 3 of 3 cards (Rack)");
  ASSERT_TRUE(Enabled(T::kHpuId));
  Hpu().setCurrentIndex(1);
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Lsls().GetCard(2)->GetHPU(), 1);
}

TEST_F(AspectDrivesVimboElvTest, PrintingGivesACardAPageWithoutTheCardSelector) {
  AddPhases(11);  // 33 outputs: two cards
  ASSERT_EQ(Lsls().GetNumCardsUsed(), 2);
  Open();
  // With 33 outputs, one more than a card holds, a print of required data stops after card 2. The
  // full print below goes through all six cards of the model, in use or not.
  EXPECT_EQ(Print(true), QList<int>({1, 2}));
  Open();
  EXPECT_EQ(Print(false), QList<int>({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(general_->SetConHardware(QStringLiteral("Kelmo ELV")));
  Open();
  // The model sets the number of pages here, not the 33 outputs: it has one card.
  EXPECT_EQ(Print(false), QList<int>({1}));
}

TEST_F(AspectDrivesVimboElvTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("aspect-drives-elv.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  AddPhases(4);
  site_->SetAutomaticAllocation(0);  // the button and its note
  site_->SetFailToFlashReqd(0);
  area_->resize(1000, 760);
  area_->show();
  Open();
  form_->show();
  // Lets the pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
