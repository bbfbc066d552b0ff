/*
 * Provides the fixture template shared by tests of priority forms: it prepares a configuration,
 * creates the form through the screen factory and reaches its controls by id. A test changes the
 * configuration first and then calls Open(); Box(), Button() and Errors() use form_ and so need an
 * open form. Further helpers build the expected error texts from the string table and occupy the
 * input lines.
 */
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <initializer_list>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// A configuration with bus priority, emergency vehicles and hurry call
// enabled, and the form of type F made by the screen factory.
template <typename F>
class PriorityFormTest : public ConfigurationTest {
 public:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    general_->SetConType(QStringLiteral("KX513 ISS 1"));
    site_->SetBPReqd(1);
    site_->SetEVReqd(1);
    site_->SetHCReqd(1);
  }
  void TearDown() override {
    // The form goes first, while the configuration it works on still stands.
    form_.reset();
    // An empty changer removes whatever a test installed, so that it does not reach the next test.
    SetSignalNameChangerForTests({});
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  static void MakePhases(int count) {
    // A failing ASSERT leaves only this helper; the calling test runs on, though it is marked as
    // failed.
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static void MakeStages(int count) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  F& Open() {
    // Destroys the old form before the new one is created, so that two never exist together.
    form_.reset();
    form_.reset(dynamic_cast<F*>(ScreenFactory::Create(F::kFormType)));
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit& Box(int id) { return *qobject_cast<QLineEdit*>(form_->Control(id)); }
  QAbstractButton& Button(int id) { return *qobject_cast<QAbstractButton*>(form_->Control(id)); }
  QString Errors() const { return form_->m_strErrorText; }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  // The validation text with these lines.
  static QString Lines(std::initializer_list<QString> lines) {
    QString text = LoadText(40310);
    // Some texts already end with a line break; each line must end with exactly one.
    for (const QString& line : lines) text += line.endsWith("\r\n") ? line : line + "\r\n";
    return text;
  }
  static QString Unit(int id, int unit) { return FormatText(LoadText(id), {unit}); }
  static QString NoLine(const QString& names) {
    return LoadText(40310) + FormatText(LoadText(40028), {names}) + "\r\n";
  }
  // Names every free input line, so that no new input signal finds one.
  static void FillEveryInput() {
    CDInputsOutputs& io = Io();
    for (int n = 0; n < io.GetNumIOLines(); ++n) {
      CDInOut* line = io.GetIOLine(n);
      if (line && line->IsType('I') && line->GetName().isEmpty()) {
        line->SetName(QStringLiteral("BUSY%1").arg(n));
        line->SetRequired(1);
      }
    }
  }
  void SaveScreenshot(const QString& name, int width, int height) {
    const QString target = ScreenshotPath(name + ".png");
    if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
    area_->resize(width, height);
    area_->show();
    form_->show();
    form_->Resize(0, area_->viewport()->width(), area_->viewport()->height());
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(area_->grab().save(target));
  }

  CJyxDoc doc_;
  // Declared after doc_, so it is destroyed before it.
  std::unique_ptr<F> form_;
};
