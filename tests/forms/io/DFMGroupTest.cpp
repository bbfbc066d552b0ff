/*
 * Drives the DFM group timings form through load, edit and save, and checks what reaches the
 * CDDFMGroup objects and the handset limits in CDGroupDFM, or which errors the form gives instead.
 * Open builds a new form from what is stored at that moment, so a second Open after a save shows
 * how stored values come back. Box and Errors work on that form and need an Open before them.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>

#include "datamodel/JyxDoc.h"
#include "facilities/DFMGroup.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/io/DFMGroup.h"
#include "foundation/TextFormat.h"
#include "support/TestFiles.h"

namespace {

using T = CVDFMGroup;

class DFMGroupTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    // The source is closed before the base fixture sets up and again before it tears down, so no
    // test starts from a document left open by another.
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  T& Open() {
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->LoadFrmData();
    return *form_;
  }
  QLineEdit& Box(int id) { return *qobject_cast<QLineEdit*>(form_->Control(id)); }
  QString Errors() const { return form_->m_strErrorText; }
  static CDDFMGroup& Group(int g) { return *CDDFMGroup::GetAt(g); }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
};

// Builds the complete error text: the heading 40310, then each message with its CR LF. Tests
// compare it as a whole, so an unexpected extra message fails them.
QString Lines(std::initializer_list<QString> lines) {
  QString text = LoadText(40310);
  for (const QString& line : lines) text += line + "\r\n";
  return text;
}

TEST_F(DFMGroupTest, TheEightGroupsExistOnceTheFormLoads) {
  Open();
  for (int g = 0; g < 8; ++g) ASSERT_NE(CDDFMGroup::GetAt(g), nullptr) << g;
  // Group 7, set 3 is the last of the eight groups of four sets, so its box shows that the load
  // reached the end.
  EXPECT_EQ(Box(T::ActiveBoxId(7, 3)).text(), QString::number(CDDFMGroup::kDefaultActiveTime));
  EXPECT_EQ(T::ActiveBoxId(1, 0), 1341);
  EXPECT_EQ(T::InactiveBoxId(7, 3), 1348 + 48);
}

TEST_F(DFMGroupTest, AVisitLeavesEightGroupSectionsInTheSavedConfiguration) {
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  const QByteArray before = doc_.SavedText();
  // An empty text would also hold no group sections, and the count of 0 below would then prove
  // nothing.
  ASSERT_FALSE(before.isEmpty());
  EXPECT_EQ(before.count("[DFMGroup]"), 0);
  Open();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(doc_.SavedText().count("[DFMGroup]\r\n"), 8);
}

// A blank box is stored as 255 and a typed 255 stays 255, so the two cannot be told apart after a
// save: both come back blank.
TEST_F(DFMGroupTest, BlankAnd255BothMeanNoMonitoring) {
  Open();
  Box(T::ActiveBoxId(0, 0)).clear();
  Box(T::InactiveBoxId(3, 2)).setText("255");
  Box(T::ActiveBoxId(5, 1)).setText("7");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Group(0).GetActiveTime(0), 255);
  EXPECT_EQ(Group(3).GetInactiveTime(2), 255);
  EXPECT_EQ(Group(5).GetActiveTime(1), 7);
  EXPECT_TRUE(form_->m_bDataChanged);
  Open();
  EXPECT_EQ(Box(T::ActiveBoxId(0, 0)).text(), QString());
  EXPECT_EQ(Box(T::InactiveBoxId(3, 2)).text(), QString());
  EXPECT_EQ(Box(T::ActiveBoxId(5, 1)).text(), "7");
  // The blank boxes are read as 255 again, which equals the stored value, so this save must find
  // no change.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->m_bDataChanged) << "nothing differed";
}

TEST_F(DFMGroupTest, TheHandsetLimitsShow255AsANumber) {
  // Unlike the group times, a handset limit of 255 is shown in its box and not blanked.
  CDGroupDFM::GetInstance()->SetHSetMaxAct(255);
  Open();
  EXPECT_EQ(Box(T::kHandsetMaxActiveId).text(), "255");
}

TEST_F(DFMGroupTest, WrongValuesNameTheirBoxAndStoreNothing) {
  struct Case {
    int id;
    QString text;
    QString errors;
  };
  // Sets 0 to 3 appear as A to D in the messages, so box (6, 3) is named Group 6 Set D. A maximum
  // of -5 gives two messages, a minimum of -5 just one.
  const Case cases[] = {
      {T::ActiveBoxId(0, 0), "0", Lines({"The Active time entered for Group 0 Set A is invalid."})},
      {T::InactiveBoxId(6, 3), "256", Lines({"The Inactive time entered for Group 6 Set D is invalid."})},
      {T::kHandsetMinActiveId, "", Lines({LoadText(40491)})},
      {T::kHandsetMaxInactiveId, "-5", Lines({LoadText(40490), LoadText(40492)})},
      {T::kHandsetMinActiveId, "-5", Lines({LoadText(40487)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SCOPED_TRACE(c.text.toStdString());
    Open();
    // A valid edit that differs from the stored 254. Finding 254 afterwards shows that one wrong
    // box holds back the good ones as well.
    Box(T::kHandsetMaxActiveId).setText("100");
    Box(c.id).setText(c.text);
    EXPECT_FALSE(form_->SaveFrmData());
    EXPECT_EQ(Errors(), c.errors);
    EXPECT_EQ(Group(0).GetActiveTime(0), CDDFMGroup::kDefaultActiveTime);
    EXPECT_EQ(CDGroupDFM::GetInstance()->GetHSetMaxAct(), 254) << "nothing stored";
  }
}

TEST_F(DFMGroupTest, ABlankMaximumNeverFailsTheComparison) {
  Open();
  // 256 is out of range and gives its own message; with the maximum blank, no message about
  // minimum against maximum may join it.
  Box(T::kHandsetMinActiveId).setText("256");
  Box(T::kHandsetMaxActiveId).clear();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({LoadText(40487)}));
  Box(T::kHandsetMinActiveId).setText("20");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(CDGroupDFM::GetInstance()->GetHSetMinAct(), 20);
  // The blank maximum is stored as 255, with the minimum of 20 accepted beside it.
  EXPECT_EQ(CDGroupDFM::GetInstance()->GetHSetMaxAct(), 255);
}

TEST_F(DFMGroupTest, TextThatIsNoNumberFailsTheForm) {
  Open();
  Box(T::ActiveBoxId(2, 2)).setText("1x");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains(LoadText(40118)));
}

// The form has one page, so page 1 answers 0. Page 0 answers 2 when all pages are wanted; for used
// pages it does so once a line has both a name and a DFM letter other than N in either case, and
// otherwise 1.
TEST_F(DFMGroupTest, OnlyAConfigurationWithADFMLineIsPrintedWhenUsedPagesOnly) {
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  io->SizeIOLines();
  ASSERT_GT(io->GetNumIOLines(), 0);
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  io->GetIOLine(0)->SetDFM('A');
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1) << "a line without a name";
  ASSERT_TRUE(io->GetIOLine(0)->SetName("DET1"));
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
  io->GetIOLine(0)->SetDFM('N');
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  io->GetIOLine(0)->SetDFM('n');
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1)
      << "\"n\" is no monitoring, as the Inputs and Outputs screen reads it";
}

TEST_F(DFMGroupTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("dfm-group-timings.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  area_->resize(800, 760);
  area_->show();
  // Nothing is stored beforehand, so the picture shows the default times.
  Open();
  form_->show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
