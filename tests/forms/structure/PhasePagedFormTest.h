#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/TextForm.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The set-up the per-phase paged forms share: phases, the form made by the
// screen factory, typing and reading its boxes, printing a page.
template <typename Form>
class PhasePagedFormTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    Ui().ClearRecord();
  }
  void TearDown() override {
    if (g_pErrorsWindow) g_pErrorsWindow->close();
    form_.reset();
    ConfigurationTest::TearDown();
  }
  static void MakePhases(int count) {
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The form of an edit started on the screen (its page changes report to the Errors window).
  Form& Edit() {
    StartEditOn(Form::kFormType);
    auto* form = dynamic_cast<Form*>(editMode_->GetForm());
    EXPECT_NE(form, nullptr);
    return *form;
  }
  static QLineEdit* Box(Form& form, int id) { return qobject_cast<QLineEdit*>(form.Control(id)); }
  QLineEdit* Box(int id) const { return Box(*form_, id); }
  static QRadioButton* Radio(Form& form, int id) { return qobject_cast<QRadioButton*>(form.Control(id)); }
  void Type(int id, const QString& text) { Box(id)->setText(text); }
  // A text as a box holds it, past the tenths filter (which cuts "3.3" to "3."):
  // the checks must stand on their own.
  void Place(int id, const QString& text) {
    const QSignalBlocker quiet(Box(id));
    Box(id)->setText(text);
  }
  QString Errors() const { return form_->m_strErrorText; }
  static QString Line(int id, const FormatArgs& args) {
    return FormatText(LoadText(id), args) + QStringLiteral("\r\n");
  }
  // Prints the next page on a picture; non-zero when another page follows.
  int PrintOnImage() {
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    return form_->PrintForm(&painter, QRect(0, 0, 1200, 900), true, true);
  }
  void SaveScreenshot(const QString& name) {
    const QString path = ScreenshotPath(name);
    if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
    nav_->SetCurrentScreen(Form::kFormType);
    area_->resize(900, 600);
    area_->show();
    Open();
    form_->show();
    QApplication::processEvents();
    ASSERT_TRUE(form_->grab().save(path));
  }

  std::unique_ptr<Form> form_;
};
