#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <QScrollArea>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/StructureChanger.h"
#include "forms/controls/FormPalette.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/ScreenFactory.h"
#include "forms/io/InOut.h"
#include "support/TestFiles.h"

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
  const auto linear = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr int kEditMode = 1;
constexpr double kDisabledMinimum = 3.0;
constexpr double kEnabledMinimum = 4.5;

TEST(FormPalette, DisabledTextReadsAtLeastThreeToOneAndEnabledFourAndAHalfOnEveryBackground) {
  const QPalette colours = FormPalette::ForFrameMode(QApplication::palette(), kEditMode);
  EXPECT_EQ(colours.color(QPalette::Window), QColor(192, 192, 192));
  struct Pair {
    const char* what;
    QPalette::ColorRole text;
    QPalette::ColorRole background;
  };
  // Labels, group box titles, check boxes and radios on the form; edit boxes
  // and combo boxes on their own field; button captions on the button face.
  const Pair pairs[] = {{"caption on the form", QPalette::WindowText, QPalette::Window},
                        {"text in an edit box", QPalette::Text, QPalette::Base},
                        {"caption on a button", QPalette::ButtonText, QPalette::Button},
                        {"text of a combo box", QPalette::ButtonText, QPalette::Button}};
  for (const Pair& pair : pairs) {
    const double disabled = Contrast(colours.color(QPalette::Disabled, pair.text),
                                     colours.color(QPalette::Disabled, pair.background));
    const double enabled = Contrast(colours.color(QPalette::Active, pair.text),
                                    colours.color(QPalette::Active, pair.background));
    EXPECT_GE(disabled, kDisabledMinimum) << pair.what;
    EXPECT_GE(enabled, kEnabledMinimum) << pair.what;
    // Disabled still looks disabled: lighter than the enabled text.
    EXPECT_GT(Luminance(colours.color(QPalette::Disabled, pair.text)),
              Luminance(colours.color(QPalette::Active, pair.text)))
        << pair.what;
  }
}

// A scrolling view that hosts the forms and takes the palette as the
// program's view does in a frame mode.
class PaletteView {
 public:
  explicit PaletteView(int frameMode) : host_(&area_) {
    FormHost::Install(&host_);
    const QPalette colours = FormPalette::ForFrameMode(area_.palette(), frameMode);
    area_.setPalette(colours);
    area_.viewport()->setPalette(colours);
    area_.viewport()->setAutoFillBackground(true);
  }
  ~PaletteView() { FormHost::Install(nullptr); }
  QScrollArea& Area() { return area_; }
  // The view enters another frame mode, as opening or closing a file makes it.
  void SetFrameMode(int frameMode) {
    const QPalette colours = FormPalette::ForFrameMode(area_.palette(), frameMode);
    area_.setPalette(colours);
    area_.viewport()->setPalette(colours);
  }

 private:
  QScrollArea area_;
  ScrollAreaFormHost host_;
};

// The darkest pixel of a control's picture against its most common one (its background).
double DrawnContrast(QWidget& control, QString* colours = nullptr) {
  const QImage picture = control.grab().toImage();
  std::map<QRgb, int> counts;
  QRgb darkest = qRgb(255, 255, 255);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
      ++counts[pixel];
      if (Luminance(QColor(pixel)) < Luminance(QColor(darkest))) darkest = pixel;
    }
  QRgb background = darkest;
  int most = 0;
  for (const auto& [pixel, count] : counts)
    if (count > most) most = count, background = pixel;
  if (colours) *colours = QColor(darkest).name() + QStringLiteral(" on ") + QColor(background).name();
  return Contrast(QColor(darkest), QColor(background));
}

// The style draws disabled captions from the palette that the view gives the
// forms: a disabled label, check box, radio, group box, combo box and edit
// box on the edit mode's background read as the palette says (the view of
// the program gives its forms the palette the same way).
TEST(FormPalette, TheStyleDrawsDisabledCaptionsOfTheFormsInTheViewWithIt) {
  {
    PaletteView palette(kEditMode);
    QScrollArea& view = palette.Area();
    view.resize(600, 400);
    QWidget* canvas = FormHost::Get()->FormParent();
    ASSERT_NE(canvas, nullptr);
    auto* form = new QWidget(canvas);
    form->setGeometry(0, 0, 560, 360);
    // Large and bold, so that the strokes of the letters carry the text colour itself, not a blend.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    form->setFont(font);
    std::vector<std::pair<const char*, QWidget*>> controls;
    const auto place = [&](const char* what, QWidget* control, int y) {
      control->setParent(form);
      control->setGeometry(10, y, 300, 34);
      controls.push_back({what, control});
    };
    place("label", new QLabel(QStringLiteral("Vehicle Actuated")), 10);
    place("check box", new QCheckBox(QStringLiteral("Master Time Clock")), 50);
    place("radio", new QRadioButton(QStringLiteral("Phases Q to F2")), 90);
    auto* group = new QGroupBox(QStringLiteral("Drive channels"));
    place("group box", group, 130);
    group->setGeometry(10, 130, 300, 70);
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("0-Dis"));
    place("combo box", combo, 210);
    place("edit box", new QLineEdit(QStringLiteral("12345")), 250);
    view.show();
    QApplication::processEvents();
    for (bool enabled : {true, false}) {
      for (auto& [what, control] : controls) {
        control->setEnabled(enabled);
        QString colours;
        const double contrast = DrawnContrast(*control, &colours);
        EXPECT_GE(contrast, enabled ? kEnabledMinimum : kDisabledMinimum)
            << what << (enabled ? " enabled" : " disabled") << " drawn at " << contrast << ":1, "
            << colours.toStdString();
      }
    }
    delete form;
  }
}

// The boxes of Inputs and Outputs that only show a line's number, bit, type
// and name have the face of the form behind them, whether the form was made
// before the view took the edit mode's colours (the first screen after a file
// is opened) or after (reached by Next or Go To).
TEST(FormPalette, DisplayOnlyBoxesLookTheSameHoweverTheScreenIsReached) {
  constexpr std::uint16_t kInputsAndOutputs = 51;
  constexpr int kNoMode = 0;
  for (bool madeBeforeEditMode : {true, false}) {
    SCOPED_TRACE(madeBeforeEditMode ? "made before the edit mode" : "made in the edit mode");
    CJyxDoc document;
    ASSERT_FALSE(document.CreateMandatoryObjects());
    CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Murv"));
    CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 25"));
    {
      PaletteView palette(madeBeforeEditMode ? kNoMode : kEditMode);
      CDScreenNav::GetInstance()->SetCurrentScreen(kInputsAndOutputs);
      std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(kInputsAndOutputs));
      ASSERT_NE(form, nullptr);
      form->ShowForm(false, 1);
      if (madeBeforeEditMode) palette.SetFrameMode(kEditMode);
      const QColor background = FormPalette::kEditBackground;
      ASSERT_EQ(form->palette().color(QPalette::Window), background);
      for (int r = 0; r < CVInOut::kRows; ++r) {
        for (int id : {CVInOut::DetNoId(r), CVInOut::BitNoId(r), CVInOut::TypeId(r), CVInOut::NameId(r)}) {
          QWidget* box = form->Control(id);
          ASSERT_NE(box, nullptr) << id;
          for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(box->palette().color(group, QPalette::Base),
                      box->palette().color(group, QPalette::Window))
                << "box " << id << " in colour group " << group;
          EXPECT_EQ(box->palette().color(QPalette::Base), background) << id;
        }
      }
      form.reset();
    }
    document.CloseSource();
  }
}

// Pictures of screens in the view in the edit mode, for a person to look at:
// Modes and Facilities with its disabled mode rows, Phase Type and
// Conditions, Inputs and Outputs on a Pelko, Speed Discrimination.
TEST(FormPalette, ScreenshotsOfScreensInTheEditMode) {
  if (ScreenshotPath(QStringLiteral("x.png")).isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  const QFont before = QApplication::font();
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(9);
  QApplication::setFont(font);
  struct Shot {
    std::uint16_t formType;
    const char* hardware;
    const char* firmware;
    const char* file;
  };
  const Shot shots[] = {{3, "Murv", "KX512 ISS 25", "palette-modes-and-facilities.png"},
                        {14, "Murv", "KX512 ISS 25", "palette-phase-type.png"},
                        {51, "Pelko", "47514 ISS 8", "palette-inputs-outputs-pelko.png"},
                        {41, "Murv", "KX512 ISS 25", "palette-speed-discrimination.png"}};
  for (const Shot& shot : shots) {
    CJyxDoc document;
    ASSERT_FALSE(document.CreateMandatoryObjects());
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QString::fromLatin1(shot.hardware));
    general->SetConType(QString::fromLatin1(shot.firmware));
    general->SetConOptions(QStringLiteral("KTD"));
    ASSERT_TRUE(StructureChanger::AppendStream());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    {
      PaletteView palette(kEditMode);
      QScrollArea& view = palette.Area();
      view.resize(1400, 900);
      CDScreenNav::GetInstance()->SetCurrentScreen(shot.formType);
      std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(shot.formType));
      form->ShowForm(false, 1);
      view.show();
      QApplication::processEvents();
      EXPECT_TRUE(view.grab().save(ScreenshotPath(QString::fromLatin1(shot.file)))) << shot.file;
      form.reset();
    }
    document.CloseSource();
  }
  QApplication::setFont(before);
}

}  // namespace
