/*
 * Tests the manual panel form, where each stream has three signal names: pedestrian demand,
 * vehicle extension and VA mode. Tests append streams, open the form, type names into its boxes by
 * row and stream, and save; a save puts each name in its stream and gives it an input line in
 * CDInputsOutputs. Streams have to exist before Open, because the boxes of missing ones are
 * disabled. One test replaces the function that changes signal names in order to record its calls.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/io/IOManualPanel.h"
#include "forms/io/SignalNames.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kOptionP = 3;  // the option code of "P" after KX512

class IOManualPanelTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // Hardware, firmware and option together enable the panel, so tests that do not choose their
    // own controller can type into the boxes.
    general_->SetConHardware(QStringLiteral("Murv"));
    general_->SetConType(QStringLiteral("KX513 ISS 1"));
    general_->SetKitTypeOptions(kOptionP);
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    // An empty function removes the recorder a test may have installed. That one refers to a local
    // variable of the test, which is gone by now.
    SetSignalNameChangerForTests({});
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // A failing ASSERT leaves this helper but not the test that called it; the test goes on and is
  // reported as failed.
  static void MakeStreams(int count) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStream());
  }
  CVIOManualPanel& Open() {
    // Destroys the old form before the factory makes the next. With the reset below alone, the new
    // form would be built while the old one still existed.
    form_.reset();
    form_.reset(dynamic_cast<CVIOManualPanel*>(ScreenFactory::Create(CVIOManualPanel::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Box(int row, int stream) const {
    return qobject_cast<QLineEdit*>(form_->Control(CVIOManualPanel::NameId(row, stream)));
  }
  void Type(int row, int stream, const QString& text) { Box(row, stream)->setText(text); }
  // The stored name of a row (0 pedestrian demand, 1 vehicle extension, 2 VA mode).
  static QString Stored(int row, int stream) {
    const CDStream* data = CDStreams::GetStream(stream);
    return *(row == 0   ? data->GetContPedDemand()
             : row == 1 ? data->GetContVehDemand()
                        : data->GetSelectVAMode());
  }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  QString Errors() const { return form_->m_strErrorText; }

  CJyxDoc doc_;
  std::unique_ptr<CVIOManualPanel> form_;
};

TEST_F(IOManualPanelTest, TheBoxesOfStreamsTheJunctionLacksAreDisabled) {
  MakeStreams(3);
  Open();
  EXPECT_EQ(form_->TemplateId(), 232);
  // The ids of this row are not consecutive. Streams 0 to 6 use 2556 to 2562, but 2563 already
  // starts the vehicle row, so stream 7 has 2579, just after the VA mode row ends at 2578.
  const int pedestrianRow[] = {2556, 2557, 2558, 2559, 2560, 2561, 2562, 2579};
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(CVIOManualPanel::NameId(0, s), pedestrianRow[s]);
    EXPECT_EQ(CVIOManualPanel::NameId(1, s), 2563 + s);
    EXPECT_EQ(CVIOManualPanel::NameId(2, s), 2571 + s);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Box(row, s)->isEnabled(), s < 3) << row << " " << s;
  }
}

// On KX512 the options are letters; later firmware keeps one option code.
TEST_F(IOManualPanelTest, ThePanelNeedsKx512IssueTwoHundredOrLaterAndOptionP) {
  // On KX512 the issue must reach 200, compared as a number (199 and 25 fail), and the letters
  // must contain P; the option code of 0 does not matter there. On the other firmware the code
  // decides alone: 47514 with the letter P but code 2 stays disabled.
  const struct {
    const char* firmware;
    const char* options;
    int kitTypeOptions;
    bool enabled;
  } cases[] = {{"KX512 ISS199", "P", 0, false},     {"KX512 ISS 25", "P", 0, false},
               {"KX512 ISS200", "P", 0, true},      {"KX512 ISS250", "SE", 0, false},
               {"KX513 ISS 1", "", kOptionP, true}, {"47514 ISS 6", "", kOptionP, true},
               {"47514 ISS 6", "P", 2, false}};
  // All eight streams exist, so a disabled box can come from the controller alone.
  MakeStreams(8);
  for (const auto& c : cases) {
    general_->SetConType(QString::fromLatin1(c.firmware));
    general_->SetConOptions(QString::fromLatin1(c.options));
    general_->SetKitTypeOptions(c.kitTypeOptions);
    Open();
    for (int row = 0; row < 3; ++row)
      for (int s = 0; s < 8; ++s)
        EXPECT_EQ(Box(row, s)->isEnabled(), c.enabled) << c.firmware << " " << c.options;
  }
}

TEST_F(IOManualPanelTest, EachBoxStoresItsStreamsNameAndGivesItAnInputOfItsOwn) {
  MakeStreams(8);
  std::vector<QString> calls;
  // Records each real change as text, such as ">R0S0 10 0 I00": an empty old name, the new name,
  // kind 10, stream 0, letter I, and both flags off. Returning 0 lets the save go on and store the
  // names.
  SetSignalNameChangerForTests([&calls](const QString& oldName, const QString& newName, int kind, int index,
                                        char letter, bool udPair, bool moved) -> std::uint8_t {
    // Calls that change nothing are left out, which makes the expected count exactly 3 rows * 8
    // streams = 24.
    if (oldName != newName)
      calls.push_back(QStringLiteral("%1>%2 %3 %4 %5%6%7")
                          .arg(oldName, newName)
                          .arg(kind)
                          .arg(index)
                          .arg(QChar(QLatin1Char(letter)))
                          .arg(udPair)
                          .arg(moved));
    return 0;
  });
  Open();
  for (int row = 0; row < 3; ++row)
    for (int s = 0; s < 8; ++s) Type(row, s, QStringLiteral("R%1S%2").arg(row).arg(s));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_TRUE(form_->IsDataChanged());
  ASSERT_EQ(calls.size(), 24u);
  EXPECT_EQ(calls.front(), ">R0S0 10 0 I00");
  EXPECT_EQ(calls[1], ">R1S0 10 0 I00") << "stream by stream, the three rows in turn";
  EXPECT_EQ(calls.back(), ">R2S7 10 7 I00");
  for (int row = 0; row < 3; ++row)
    for (int s = 0; s < 8; ++s) EXPECT_EQ(Stored(row, s), QStringLiteral("R%1S%2").arg(row).arg(s));
}

TEST_F(IOManualPanelTest, AClearedNameLeavesItsLineAndIsStoredEmpty) {
  MakeStreams(2);
  Open();
  Type(0, 1, QStringLiteral("CPD"));
  Type(2, 0, QStringLiteral("VAM"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  ASSERT_NE(Io().FindIOLine(QStringLiteral("CPD")), nullptr);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("CPD"))->GetType(), 'I');
  // A new form has to show the stored name before it is cleared, so the next save starts from the
  // data and not from leftover text.
  Open();
  EXPECT_EQ(Box(0, 1)->text(), "CPD");
  Type(0, 1, QString());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stored(0, 1), QString());
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("CPD")), nullptr);
  // The other name keeps its line, so clearing one box frees just the input of that box.
  EXPECT_NE(Io().FindIOLine(QStringLiteral("VAM")), nullptr);
}

TEST_F(IOManualPanelTest, NamesThatFindNoInputAreListedWhileTheOthersAreStored) {
  MakeStreams(2);
  // Every input line but one carries a signal.
  bool keptOne = false;
  // Names every free input line except the first one that is available and unused, so that the
  // save finds room for a single new signal.
  for (int n = 0; n < Io().GetNumIOLines(); ++n) {
    CDInOut* line = Io().GetIOLine(n);
    if (!line || !line->IsType('I') || !line->GetName().isEmpty()) continue;
    if (!keptOne && line->IsAvailable() && !line->IsUsed()) {
      keptOne = true;
      continue;
    }
    ASSERT_TRUE(line->SetName(QStringLiteral("BUSY%1").arg(n)));
    line->SetRequired(1);
  }
  ASSERT_TRUE(keptOne);
  Open();
  // Names are handled stream by stream, so row 0 of stream 0 comes first and gets the input; row 1
  // of the same stream then finds none left.
  Type(0, 0, QStringLiteral("FIRST"));  // takes the one free input
  Type(1, 0, QStringLiteral("SECOND"));
  Type(2, 1, QStringLiteral("A,B"));  // a name the I/O lines refuse
  EXPECT_FALSE(form_->SaveFrmData());
  // Both refused names share one message, separated by a blank. The save reports failure although
  // FIRST has been stored.
  EXPECT_EQ(Errors(), LoadText(40310) + FormatText(LoadText(40028), {QStringLiteral("SECOND A,B")}) + "\r\n");
  EXPECT_EQ(Stored(0, 0), "FIRST");
  EXPECT_EQ(Stored(1, 0), QString());
  EXPECT_EQ(Stored(2, 1), QString());
  EXPECT_EQ(Box(1, 0)->text(), "SECOND") << "the refused names stay on the form";
}

TEST_F(IOManualPanelTest, WithoutStreamsStoringSucceedsAndWritesNothing) {
  Open();
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(Box(row, 0)->isEnabled());
  // Kept to show that a save without streams leaves the first I/O line as it was.
  const QString before = Io().GetIOLine(0)->GetName();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Io().GetIOLine(0)->GetName(), before);
}

TEST_F(IOManualPanelTest, UndoShowsTheStoredNamesAgain) {
  MakeStreams(1);
  // Written straight to the stream, so undo has one stored name to bring back and one empty name
  // to restore.
  ASSERT_TRUE(CDStreams::GetStream(0)->SetContVehDemand(QStringLiteral("CVE")));
  Open();
  Type(1, 0, QStringLiteral("OTHER"));
  Type(0, 0, QStringLiteral("NEW"));
  form_->Undo();
  EXPECT_EQ(Box(1, 0)->text(), "CVE");
  EXPECT_EQ(Box(0, 0)->text(), QString());
  // After the undo the boxes match the data again, so the save succeeds without marking a change.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

// A picture of the panel with three streams, when JV_SCREENSHOT_DIR names a folder.
TEST_F(IOManualPanelTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("IOManualPanel.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakeStreams(3);
  // Names for streams 1 and 2 are stored before Open loads them. The picture thus shows filled,
  // blank and disabled boxes together.
  ASSERT_TRUE(CDStreams::GetStream(1)->SetContPedDemand(QStringLiteral("CPD1")));
  ASSERT_TRUE(CDStreams::GetStream(2)->SetSelectVAMode(QStringLiteral("VAM2")));
  area_->resize(900, 300);
  area_->show();
  Open().show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
