/*
 * Types rows into the call/cancel form, saves, and checks the error text, the stored unit data and
 * the I/O lines. A save goes through three steps: the rows are checked, the signal names are
 * changed in the I/O lines, and then the values are stored. A failure in either of the first two
 * leaves the stored data as it was, though renames already made in the I/O lines stay. Units count
 * from 0 and share the CDCallCancel and CDInputsOutputs instances, so a test that needs a clean
 * row must empty it itself.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/CallCancel.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/io/CallCancel.h"
#include "forms/io/SignalNames.h"
#include "foundation/TextFormat.h"
#include "support/TestFiles.h"

namespace {

using T = CVCallCancel;

class CallCancelTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    general_->SetConType(QStringLiteral("KX513 ISS 1"));
    data_ = CDCallCancel::GetInstance();
  }
  // The name changer set for a test is shared by all forms, so it is put back here; otherwise a
  // refusal made up for one test would reach the next.
  void TearDown() override {
    form_.reset();
    SetSignalNameChangerForTests({});
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  static void MakePhases(int count) {
    // A failed ASSERT leaves this helper, not the test that called it.
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  T& Open() {
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->LoadFrmData();
    return *form_;
  }
  QLineEdit& Box(int id) { return *qobject_cast<QLineEdit*>(form_->Control(id)); }
  // Fills a unit's row: name, call delay, cancel delay, phase.
  void Type(int unit, const QString& name, const QString& call, const QString& cancel, const QString& phase) {
    // Delays are passed as text so that a test can type a blank or a number out of range. Nothing
    // is judged until SaveFrmData().
    Box(T::kNameIds[unit]).setText(name);
    Box(T::kCallDelayIds[unit]).setText(call);
    Box(T::kCancelDelayIds[unit]).setText(cancel);
    Box(T::kPhaseIds[unit]).setText(phase);
  }
  QString Errors() const { return form_->m_strErrorText; }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
  CDCallCancel* data_ = nullptr;
};

// Builds the whole expected message: the heading, then one line per error, each ended by CR LF.
// Tests compare it in full, so the order and number of the errors count.
QString Lines(std::initializer_list<QString> lines) {
  QString text = LoadText(40310);
  for (const QString& line : lines) text += line + "\r\n";
  return text;
}
QString Unit(int id, int unit) { return StringTable::Instance().Format(id, {unit}); }

TEST_F(CallCancelTest, EachRowIsCheckedAndEveryFailureListed) {
  MakePhases(2);
  struct Case {
    const char* what;
    QString name, call, cancel, phase;
    QString errors;  // empty: valid
  };
  // With two phases, A and B are valid and C is one too many. A delay may be 0 to 255, and two
  // wrong delays in one row give the same line twice. A phase needs a name, but a name may stand
  // without a phase.
  const Case cases[] = {
      {"phase beyond the configured ones", "CC", "1", "1", "C", Lines({Unit(40137, 3)})},
      {"a phase without a name", "", "1", "1", "B", Lines({Unit(40139, 3)})},
      {"a name without a phase", "CC", "1", "1", "", {}},
      {"a leading blank", " CC", "1", "1", "", Lines({Unit(40136, 3)})},
      {"a comma", "A,B", "1", "1", "", Lines({Unit(40136, 3)})},
      {"the end-of-object marker", "X**EOO", "1", "1", "", Lines({Unit(40136, 3)})},
      {"a blank delay", "CC", "", "1", "", Lines({Unit(40138, 3)})},
      {"the largest delay", "CC", "255", "255", "", {}},
      {"256", "CC", "256", "0", "", Lines({Unit(40138, 3)})},
      {"two wrong delays", "CC", "256", "", "", Lines({Unit(40138, 3), Unit(40138, 3)})},
      {"a reference", "*SCR1", "1", "1", "A", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    Type(3, c.name, c.call, c.cancel, c.phase);
    EXPECT_EQ(form_->SaveFrmData(), c.errors.isEmpty());
    // A good save leaves a message too, so success does not mean an empty error text.
    EXPECT_EQ(Errors(), c.errors.isEmpty() ? LoadText(40404) : c.errors);
    EXPECT_EQ(data_->GetSignalName(3), c.errors.isEmpty() ? c.name : QString());
    // Opening again drops what a refused save left in the boxes, and saving an empty row clears
    // what a good one stored. Without this the next refused case would find an old name where it
    // expects none.
    Open();
    Type(3, QString(), "0", "0", QString());
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  }
}

TEST_F(CallCancelTest, APhaseNamesOneOfTheConfiguredPhases) {
  // The third phase makes "C" valid here, where two phases would have it refused.
  MakePhases(3);
  Open();
  Type(0, "CC", "0", "0", "C");
  EXPECT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(data_->GetDemandedPhase(0), "C");
}

TEST_F(CallCancelTest, ANameGetsAnInputLineOfItsUnitAndAReferenceNone) {
  Open();
  Type(5, "CC5", "10", "20", "");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  const CDInOut* line = Io().FindIOLine("CC5");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetType(), 'I');
  // The line marks its users with one bit per unit, so unit 5 gives 1 << 5, or 32.
  EXPECT_EQ(line->GetUsedCC(), 1u << 5);
  EXPECT_EQ(data_->m_callDelay[5], 10);
  EXPECT_EQ(data_->m_cancelDelay[5], 20);
  EXPECT_TRUE(form_->m_bDataChanged);

  Open();
  // A name that begins with an asterisk refers to something else, so the line made for "CC5" must
  // go and no new one may come.
  Box(T::kNameIds[5]).setText("*SCR1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(data_->GetSignalName(5), "*SCR1");
  EXPECT_EQ(Io().FindIOLine("CC5"), nullptr) << "the reference replaced the signal";
  EXPECT_EQ(Io().FindIOLine("*SCR1"), nullptr);
}

TEST_F(CallCancelTest, OnlyDifferingValuesCountAsAChange) {
  Open();
  // Saving what was just loaded must not count as a change. The same open form is then saved again
  // with a single delay altered.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->m_bDataChanged);
  Box(T::kCancelDelayIds[7]).setText("9");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->m_bDataChanged);
  EXPECT_EQ(data_->m_cancelDelay[7], 9);
}

TEST_F(CallCancelTest, NamesWithoutAnInputAreListedAndNothingIsStored) {
  std::vector<QString> calls;
  // Stands in for the change of names in the I/O lines and notes down each call. The answer 255
  // means refused and 0 accepted; units 2 and 5 are refused, and just when they are given a name.
  SetSignalNameChangerForTests([&calls](const QString& oldName, const QString& newName, int kind, int index,
                                        char letter, bool, bool) -> std::uint8_t {
    calls.push_back(QStringLiteral("%1>%2 %3 %4 %5").arg(oldName, newName).arg(kind).arg(index).arg(letter));
    return (index == 2 || index == 5) && !newName.isEmpty() ? 255 : 0;
  });
  Open();
  Type(0, "D0", "1", "1", "");
  Type(2, "D2", "1", "1", "");
  Type(5, "D5", "1", "1", "");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + FormatText(LoadText(40028), {QStringLiteral("D2 D5")}) + "\r\n");
  EXPECT_EQ(calls.front(), ">D0 6 0 I");
  // Eight calls, as many as there are units: the refusal for unit 2 does not stop the run, which
  // is how unit 5 comes to be listed as well.
  EXPECT_EQ(calls.size(), 8u);
  // Unit 0 was accepted by the changer, yet its name is not stored either.
  for (int unit = 0; unit < 8; ++unit) EXPECT_EQ(data_->GetSignalName(unit), QString()) << unit;
}

// A save refused for one unit leaves the renames of the others made; the
// next save renames from the name the line holds now.
TEST_F(CallCancelTest, ANameTypedBackAfterARefusedSaveRenamesTheLineBack) {
  Open();
  Type(0, "D1", "1", "1", "");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  Open();
  Box(T::kNameIds[0]).setText("D2");
  Box(T::kNameIds[5]).setText("A**EOO");
  EXPECT_FALSE(form_->SaveFrmData());
  // The refusal came from the checks: nothing was renamed yet. Now one from the I/O lines.
  SetSignalNameChangerForTests([](const QString& oldName, const QString& newName, int kind, int index,
                                  char letter, bool udPair, bool moved) -> std::uint8_t {
    if (index == 5 && !newName.isEmpty()) return 255;
    return Io().ChangeIOName(oldName, newName, kind, index, letter, udPair, moved);
  });
  Box(T::kNameIds[5]).setText("D5");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_NE(Io().FindIOLine("D2"), nullptr) << "unit 0's rename stays made";
  EXPECT_EQ(data_->GetSignalName(0), "D1") << "nothing is stored";
  // The stored name is still "D1" while the line is called "D2". A comparison with the stored name
  // would find nothing to do and leave the line as "D2".
  Box(T::kNameIds[0]).setText("D1");
  // An empty name for unit 5 is let through by the changer above, so this save can succeed.
  Box(T::kNameIds[5]).clear();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_NE(Io().FindIOLine("D1"), nullptr);
  EXPECT_EQ(Io().FindIOLine("D2"), nullptr);
}

TEST_F(CallCancelTest, AFormWithoutNamesIsLeftOutOfAUsedPagesPrint) {
  Open();
  // For a print of used pages, 1 leaves the page out, 2 prints it and 0 says there is no such
  // page. Without that limit the empty form is printed.
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  ASSERT_TRUE(data_->SetSignalName(6, "CC6"));
  // The name went straight into the data, so the form is opened again to load it.
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

TEST_F(CallCancelTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("call-cancel.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakePhases(4);
  // Unit 0 is filled through the data, which Open() below then loads.
  data_->SetSignalName(0, "CC0");
  data_->SetDemandedPhase(0, "B");
  data_->m_callDelay[0] = 5;
  data_->m_cancelDelay[0] = 12;
  area_->resize(700, 400);
  area_->show();
  Open();
  form_->show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
