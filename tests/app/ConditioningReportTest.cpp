/*
 * Starts the application object, then checks how a base form's error text ends before and after
 * the shared conditioning report is replaced.
 */
#include "AppTestSupport.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/ConditioningErrors.h"
#include "forms/framework/BaseFrm.h"

// The start-up hands the conditioning compile report to the forms' error text.
namespace {

class ConditioningReportTest : public ShellTest {
 protected:
  // The source is set on the class and the singletons outlive the test body, so all are reset
  // before the base teardown to keep this report out of later tests.
  void TearDown() override {
    CVBaseFrm::SetConditioningErrorsSource({});
    CDConditioningErrors::DeleteInstance();
    CDTranslateErrors::DeleteInstance();
    ShellTest::TearDown();
  }
};

TEST_F(ConditioningReportTest, EveryFormsErrorTextEndsWithTheStoredReport) {
  CJyxApp app(QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding")});
  ASSERT_TRUE(app.InitInstance());
  CVBaseFrm form(CVBaseFrm::kBaseTemplateId);
  EXPECT_TRUE(form.GetErrorsText().endsWith(QStringLiteral("\r\nSpecial Conditioning not yet Compiled.")))
      << "the report is made on first use";
  const QString report =
      QStringLiteral("Page [2] line [7] Unknown operand\r\nPage [3] line [1] Missing THEN");
  // The same form is asked again without being told of the change, so its text must pick up the
  // current report when called.
  CDConditioningErrors::GetInstance()->SetText(report);
  EXPECT_TRUE(form.GetErrorsText().endsWith(QStringLiteral("\r\n") + report));
}

}  // namespace
