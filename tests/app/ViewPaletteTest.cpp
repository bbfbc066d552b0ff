#include <gtest/gtest.h>
#include <QLabel>

#include "app/JyxView.h"
#include "datamodel/JyxDoc.h"
#include "forms/controls/FormPalette.h"
#include "forms/framework/FormHost.h"

namespace {

// The forms in the view take its palette: in the edit mode the grey
// background and the disabled text that reads on it; out of it, the disabled
// text stays readable on the plain background too.
TEST(ViewPalette, FormsInTheViewTakeTheEditModesBackgroundAndReadableDisabledText) {
  CJyxDoc document;
  CJyxView view(document);
  for (int frameMode : {1, 0}) {
    view.UpdateBackground(frameMode);
    QWidget* canvas = FormHost::Get()->FormParent();
    ASSERT_NE(canvas, nullptr);
    QLabel label(QStringLiteral("Vehicle Actuated"), canvas);
    label.setEnabled(false);
    EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), FormPalette::kDisabledText)
        << frameMode;
    if (frameMode == 1) {
      EXPECT_EQ(label.palette().color(QPalette::Window), FormPalette::kEditBackground);
    }
  }
}

}  // namespace
