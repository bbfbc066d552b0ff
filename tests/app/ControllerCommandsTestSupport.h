#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "BuildCommandsTestSupport.h"
#include "app/ControllerCommands.h"
#include "link/ControllerActivity.h"

// A control of a dialog by the id it carries.
template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  for (Widget* widget : parent.findChildren<Widget*>())
    if (widget->property("controlId").toInt() == id) return widget;
  return nullptr;
}

// The communicating window, counted when it opens and when it closes.
class CountedActivity : public ControllerActivity {
 public:
  CountedActivity(int* opened, int* closed) : closed_(closed) { ++*opened; }
  ~CountedActivity() override { ++*closed_; }
  void ShowProgress(const QString&, bool) override {}
  bool IsCancelled() const override { return false; }
  void SetRetryCount(int) override {}

 private:
  int* closed_;
};

// The shell with the controller commands connected as well as the build
// commands; the communicating windows the links open are counted.
class ControllerCommandsTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    controller_ = std::make_unique<ControllerCommands>(*frame_, *view_, *build_);
    controller_->Connect();
    ControllerActivity::SetFactory(
        [this](bool) { return std::make_unique<CountedActivity>(&windows_, &windowsClosed_); });
  }
  void TearDown() override {
    ControllerActivity::SetFactory(nullptr);
    controller_.reset();
    BuildCommandsTest::TearDown();
  }

  // Builds the PROM image of the clean case into the data folder ("Clean.QBN")
  // and leaves nothing loaded.
  void BuildCleanImage() {
    ASSERT_EQ(view_->LoadSource(CasePath(BuildCase::Clean), false), CJyxView::kLoaded);
    ASSERT_EQ(view_->StartCompile(QStringLiteral("Clean"), true), 0);
    ASSERT_EQ(view_->Translate(QStringLiteral("Clean")), 0);
    view_->DeletePromDoc();
    view_->CloseSource();
  }
  QString Image() const { return DataFile(QStringLiteral("Clean.QBN")); }

  std::unique_ptr<ControllerCommands> controller_;
  int windows_ = 0;
  int windowsClosed_ = 0;
};
