/*
 * Checks the hurry call form: which entries it refuses, what it stores, and which I/O lines its
 * names take. A save validates every box, then changes the line names, and writes the data only if
 * both succeed. Line names already changed are not rolled back when a later one fails, so lines
 * and data can differ until the next good save; several tests depend on that order.
 */
#include <functional>

#include "facilities/HurryCall.h"
#include "forms/priority/HurryCall.h"
#include "forms/priority/PriorityTestSupport.h"

namespace {

using T = CVHurryCall;

class HurryCallTest : public PriorityFormTest<T> {
 public:
  void SetUp() override {
    PriorityFormTest<T>::SetUp();
    ASSERT_TRUE(StructureChanger::AppendStream());
    // Stages count from 0, so with six of them 5 is the highest accepted and 6 is refused.
    MakeStages(6);
  }
  static CDHurryCall& Data() { return *CDHurryCall::GetInstance(); }
  QLineEdit& Cell(int unit, T::Column column) { return Box(T::BoxId(unit, column)); }
  // A unit that calls a stage by its call input.
  void Call(int unit, const QString& name, const QString& stage = "1") {
    Cell(unit, T::kCall).setText(name);
    Cell(unit, T::kStage).setText(stage);
  }
  static int LinesNamed(const QString& name) {
    int count = 0;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (const CDInOut* line = Io().GetIOLine(n); line && line->GetName() == name) ++count;
    return count;
  }
};

TEST_F(HurryCallTest, WithoutAHurryCallSectionEveryStageIsBlankEveryTimeZeroAndTheLimitsOpen) {
  Open();
  EXPECT_EQ(form_->TemplateId(), 189);
  for (int u = 0; u < T::kUnits; ++u) {
    EXPECT_EQ(Cell(u, T::kStage).text(), "") << u;
    for (T::Column c : {T::kDelay, T::kHold, T::kPrevent}) EXPECT_EQ(Cell(u, c).text(), "0") << u;
  }
  for (int t = 0; t < T::kTimes; ++t) {
    EXPECT_EQ(Box(T::kMinIds[t]).text(), "0");
    EXPECT_EQ(Box(T::kMaxIds[t]).text(), "255");
  }
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
  // 255 stands for a blank stage box. The save above reports no change, so the data held it before
  // the form was stored.
  EXPECT_EQ(Data().m_stage[0], 255);
}

TEST_F(HurryCallTest, EveryUnitAndLimitIsCheckedAndNothingIsStoredWhileOneFails) {
  struct Case {
    const char* what;
    std::function<void(HurryCallTest&)> type;
    QString errors;  // empty: valid
  };
  // Each case edits an otherwise valid form and gives the exact error text. Several faults of one
  // kind in a unit share a line: delay 300 and hold 400 give a single 40135. Limits are reported
  // for each time separately, and a minimum equal to its maximum is allowed.
  const Case cases[] = {
      {"the last stage", [](auto& t) { t.Cell(2, T::kStage).setText("5"); }, {}},
      {"a stage past the last", [](auto& t) { t.Cell(2, T::kStage).setText("6"); }, Lines({Unit(40134, 2)})},
      {"a negative stage", [](auto& t) { t.Cell(2, T::kStage).setText("-1"); }, Lines({Unit(40134, 2)})},
      {"a blank stage with a call name", [](auto& t) { t.Call(2, "HC2", ""); }, Lines({Unit(40140, 2)})},
      {"delay 300 and hold 400",
       [](auto& t) {
         t.Cell(2, T::kDelay).setText("300");
         t.Cell(2, T::kHold).setText("400");
       },
       Lines({Unit(40135, 2)})},
      {"a blank prevent time", [](auto& t) { t.Cell(2, T::kPrevent).clear(); }, Lines({Unit(40135, 2)})},
      {"a call reference to SCR15", [](auto& t) { t.Call(2, "*SCR15"); }, {}},
      {"a call reference to SCR16", [](auto& t) { t.Call(2, "*SCR16"); }, Lines({Unit(40130, 2)})},
      {"a cancel reference to 2SCRT255", [](auto& t) { t.Cell(2, T::kCancel).setText("*2SCRT255"); }, {}},
      {"a confirm name beginning with *", [](auto& t) { t.Cell(2, T::kConfirm).setText("*SCR1"); },
       Lines({Unit(40130, 2)})},
      {"a comma in a cancel name", [](auto& t) { t.Cell(2, T::kCancel).setText("A,B"); },
       Lines({Unit(40130, 2)})},
      {"the end-of-object marker in a confirm name", [](auto& t) { t.Cell(2, T::kConfirm).setText("**EOO"); },
       Lines({Unit(40130, 2)})},
      {"delay limits minimum 10 and maximum 5",
       [](auto& t) {
         t.Box(T::kMinIds[T::kDelayTime]).setText("10");
         t.Box(T::kMaxIds[T::kDelayTime]).setText("5");
       },
       Lines({LoadText(40131)})},
      {"equal delay limits",
       [](auto& t) {
         t.Box(T::kMinIds[T::kDelayTime]).setText("10");
         t.Box(T::kMaxIds[T::kDelayTime]).setText("10");
       },
       {}},
      {"a blank hold maximum and a prevent minimum of 256",
       [](auto& t) {
         t.Box(T::kMaxIds[T::kHoldTime]).clear();
         t.Box(T::kMinIds[T::kPreventTime]).setText("256");
       },
       Lines({LoadText(40132), LoadText(40133)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    // Unit 0 is touched by none of the cases, so its 9 reaches the data only if the save as a
    // whole went through.
    Cell(0, T::kHold).setText("9");  // shows whether anything was stored
    c.type(*this);
    EXPECT_EQ(form_->SaveFrmData(), c.errors.isEmpty());
    EXPECT_EQ(Errors(), c.errors.isEmpty() ? LoadText(40404) : c.errors);
    EXPECT_EQ(Data().m_hold[0], c.errors.isEmpty() ? 9 : 0);
    // Only this marker is reset. Values from accepted cases stay in the data for later rounds, so
    // a new case must set everything its result depends on.
    Data().m_hold[0] = 0;
  }
}

TEST_F(HurryCallTest, ABlankStageIsStoredAs255AndTheValuesAsTyped) {
  Data().m_stage[4] = 3;
  Open();
  EXPECT_EQ(Cell(4, T::kStage).text(), "3");
  Cell(4, T::kStage).clear();
  Cell(1, T::kPrevent).setText("200");
  Box(T::kMinIds[T::kHoldTime]).setText("7");
  Box(T::kMaxIds[T::kHoldTime]).setText("70");
  Call(6, "*RGH3", "2");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Data().m_stage[4], 255);
  EXPECT_EQ(Data().m_prevent[1], 200);
  // The limits are kept with the maximum first: 70 and then 7, though the minimum was typed first.
  EXPECT_EQ(Data().m_holdLimits, ByteArray({70, 7}));
  EXPECT_EQ(Data().GetCallInput(6), "*RGH3") << "a reference is stored as typed";
  EXPECT_EQ(Io().FindIOLine("*RGH3"), nullptr) << "and takes no line";
  EXPECT_EQ(Data().m_stage[6], 2);
}

TEST_F(HurryCallTest, CallAndCancelNamesTakeInputLinesAndConfirmNamesOutputLinesOfTheirUnit) {
  Open();
  Call(3, "HCALL3");
  Cell(3, T::kCancel).setText("HCAN3");
  Cell(3, T::kConfirm).setText("HCON3");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  const struct {
    const char* name;
    char type;
  } expected[] = {{"HCALL3", 'I'}, {"HCAN3", 'I'}, {"HCON3", 'O'}};
  for (const auto& e : expected) {
    const CDInOut* line = Io().FindIOLine(e.name);
    ASSERT_NE(line, nullptr) << e.name;
    EXPECT_EQ(line->GetType(), e.type) << e.name;
    // Use is recorded as one bit for each unit, so unit 3 gives 1 << 3, which is 8.
    EXPECT_EQ(line->GetUsedHC(), 1u << 3) << e.name;
  }
  EXPECT_EQ(Data().GetConfirmInput(3), "HCON3");
}

TEST_F(HurryCallTest, ANameWithoutAFreeLineIsListedAndNothingIsStored) {
  FillEveryInput();
  Open();
  Call(1, "NEW1");
  Cell(1, T::kHold).setText("5");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("NEW1"));
  EXPECT_EQ(Data().GetCallInput(1), "");
  // The hold time was valid by itself, but one name without a line keeps back the whole form.
  EXPECT_EQ(Data().m_hold[1], 0);
}

// The I/O lines are changed from the names they hold, not from the stored
// names: a refused validation leaves the other names' changes made.
TEST_F(HurryCallTest, NamesAreChangedFromTheNamesTheLinesHoldAfterARefusedValidation) {
  Open();
  Call(0, "D1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Filled only after D1 has its line. That line can still be renamed, while a new name such as
  // NEW4 finds none free.
  FillEveryInput();

  Open();
  Call(0, "D2");
  Call(4, "NEW4");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("NEW4"));
  EXPECT_EQ(LinesNamed("D2"), 1) << "the rename stays made";
  EXPECT_EQ(Data().GetCallInput(0), "D1") << "nothing is stored";
  // The stage goes along with the name, so that unit 4 is wholly blank again.
  Cell(4, T::kCall).clear();
  Cell(4, T::kStage).clear();
  Call(0, "D3");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("D3"), 1);
  // The data still says D1 but the line says D2. A rename starting from the stored name would miss
  // that line and leave D2 behind.
  EXPECT_EQ(LinesNamed("D2"), 0);
  EXPECT_EQ(LinesNamed("D1"), 0);
  EXPECT_EQ(Data().GetCallInput(0), "D3");

  Open();
  Call(0, "D4");
  Call(4, "NEW4");
  EXPECT_FALSE(form_->SaveFrmData());
  // Undo puts the boxes back to D3, while the line keeps D4 until the save that follows.
  form_->Undo();
  EXPECT_EQ(Cell(0, T::kCall).text(), "D3");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("D3"), 1) << "Undo, then validation, names the line back";
  EXPECT_EQ(LinesNamed("D4"), 0);
}

TEST_F(HurryCallTest, WithTheFacilityOffTheFormWarnsCountsAsValidAndStoresNothing) {
  site_->SetHCReqd(0);
  Open();
  // Stage 99 would be refused with the facility on; here the save skips the checks as well as the
  // storing.
  Cell(0, T::kStage).setText("99");
  Cell(0, T::kHold).setText("9");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41796));
  EXPECT_EQ(Data().m_hold[0], 0);
}

TEST_F(HurryCallTest, Screenshot) {
  Data().m_stage[0] = 2;
  ASSERT_TRUE(Data().SetCallInput(0, "HC0"));
  ASSERT_TRUE(Data().SetConfirmInput(0, "HCCON0"));
  Data().m_delay[0] = 5;
  Open();
  SaveScreenshot("hurry-call", 760, 560);
}

}  // namespace
