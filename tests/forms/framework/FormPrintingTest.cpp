/*
 * Checks how a form goes onto paper: which controls appear, with or without their values, in what
 * shade, where a box sits beside its caption, and at what scale. One sample form feeds the tests,
 * which look at it at three depths: text read back from a PDF, pixels of an image, and the control
 * lists gathered before drawing. The pixel tests first ask the form for its print mapping on a
 * scratch painter, then print and use that mapping to find a control on the sheet. A form has to
 * be shown before it is printed or its controls collected, since controls of a hidden form are
 * left out.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/controls/FormPalette.h"
#include "forms/framework/BaseFrm.h"
#include "support/ScriptedUiServices.h"

namespace {

// A form with one control of every printed kind, each placed where the test can find it.
class SampleForm : public CVBaseFrm {
 public:
  enum Ids {
    kEditId = 1101,
    kLockedEditId,
    kQuietEditId,
    kComboId,
    kLockedComboId,
    kLockedRadioId,
    kLockedTickId,
    kTickId,
    kLeftTickId,
  };

  // Runs after the base constructor. The quiet list is what separates the two disabled edits:
  // kQuietEditId is on it and still prints its value, while kLockedEditId is not and is dropped.
  SampleForm() : CVBaseFrm(901, [](CVBaseFrm& form) { Build(form); }) {
    m_quietInitIds = {kQuietEditId};
    setFixedSize(400, 300);
  }

 private:
  // Returns the control in its own type so that a caller can go on to disable or tick it in the
  // same statement. The form becomes its parent and so owns it, and the rectangle is in form
  // coordinates. An id of 0 leaves the control without one.
  template <typename T>
  static T* Place(CVBaseFrm& form, T* control, int id, const QRect& where) {
    control->setParent(&form);
    control->setGeometry(where);
    if (id) ControlId::Set(control, id);
    return control;
  }
  static QLineEdit* Edit(const QString& text) { return new QLineEdit(text); }
  static QComboBox* Combo(const QString& text) {
    auto* combo = new QComboBox;
    // The blank first entry means that the printed text has to come from the selected entry, not
    // simply from the first in the list.
    combo->addItems({QString(), text});
    combo->setCurrentIndex(1);
    return combo;
  }
  // The rectangles of "Radio caption" and "Ticked open" are repeated in the pixel tests below, so
  // moving either control here means changing them there too. The value texts are distinct words,
  // so finding one in the printed text points to a single control.
  static void Build(CVBaseFrm& form) {
    Place(form, new QGroupBox(QStringLiteral("Timings")), 0, {5, 5, 390, 290});
    Place(form, new QLabel(QStringLiteral("Junction name")), 0, {20, 20, 120, 20});
    Place(form, Edit(QStringLiteral("EDITVALUE")), kEditId, {150, 20, 120, 22});
    Place(form, Edit(QStringLiteral("HIDDENVALUE")), kLockedEditId, {150, 50, 120, 22})->setEnabled(false);
    Place(form, Edit(QStringLiteral("QUIETVALUE")), kQuietEditId, {150, 80, 120, 22})->setEnabled(false);
    Place(form, Combo(QStringLiteral("COMBOVALUE")), kComboId, {150, 110, 120, 22});
    Place(form, Combo(QStringLiteral("OFFCOMBO")), kLockedComboId, {150, 140, 120, 22})->setEnabled(false);
    auto* radio =
        Place(form, new QRadioButton(QStringLiteral("Radio caption")), kLockedRadioId, {20, 170, 150, 20});
    radio->setChecked(true);
    radio->setEnabled(false);
    auto* locked =
        Place(form, new QCheckBox(QStringLiteral("Ticked locked")), kLockedTickId, {20, 200, 150, 20});
    locked->setChecked(true);
    locked->setEnabled(false);
    Place(form, new QCheckBox(QStringLiteral("Ticked open")), kTickId, {200, 200, 150, 20})->setChecked(true);
    auto* left = Place(form, new QCheckBox(QStringLiteral("Box at right")), kLeftTickId, {200, 230, 150, 20});
    // Right-to-left layout puts the caption on the left and the box on the right; the other check
    // box and the radio button keep the default.
    left->setLayoutDirection(Qt::RightToLeft);
    Place(form, new QPushButton(QStringLiteral("Apply")), 0, {20, 250, 80, 26});
  }
};

class FormPrintingTest : public ConfigurationTest {
 protected:
  // Prints the form on one A4 sheet of a PDF at 600 dots an inch and reads the text back.
  QString PrintToText(CVBaseFrm& form, bool withValues) {
    const QString path = folder_.filePath(QStringLiteral("form.pdf"));
    {
      // The inner scope matters: the painter is destroyed first, then the writer, so the PDF is
      // complete before it is read.
      QPdfWriter writer(path);
      writer.setResolution(600);
      QPainter painter(&writer);
      const int dpi = form.logicalDpiX();
      const QRect area(0, 0, 8 * dpi, 6 * dpi);
      // Makes one logical inch equal 600 dots, in step with the writer's resolution. At 96 dots an
      // inch the window is 960 units wide over 6000 dots, or 6.25 dots a unit.
      painter.setWindow(0, 0, 10 * dpi, 10 * form.logicalDpiY());
      painter.setViewport(0, 0, 6000, 6000);
      EXPECT_EQ(form.PrintForm(&painter, area, withValues, true), 0);
    }
    const QStringList sheets = PdfSheets(path);
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value;
    // the next line therefore copes with an empty list.
    EXPECT_EQ(sheets.size(), 1);
    return sheets.isEmpty() ? QString() : Squeezed(sheets.first());
  }

  QTemporaryDir folder_;
};

TEST_F(FormPrintingTest, PrintsTheControlsThatApplyWithOrWithoutTheirValues) {
  SampleForm form;
  form.show();
  const QString withValues = PrintToText(form, true);
  // Printing the same form a second time overwrites the first PDF, whose text has already been
  // read, and also shows that the first run left the form printable.
  const QString blank = PrintToText(form, false);
  struct Case {
    const char* text;
    bool withValues;
    bool blank;
  };
  const Case cases[] = {
      {"Timings", true, true},       {"Junction name", true, true}, {"Apply", true, true},
      {"EDITVALUE", true, false},    {"COMBOVALUE", true, false},   {"QUIETVALUE", true, false},
      {"HIDDENVALUE", false, false}, {"OFFCOMBO", false, false},    {"Radio caption", true, true},
      {"Ticked locked", true, true}, {"Ticked open", true, true},   {"Box at right", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withValues.contains(QLatin1String(c.text)), c.withValues) << c.text << " with values";
    EXPECT_EQ(blank.contains(QLatin1String(c.text)), c.blank) << c.text << " without values";
  }
  EXPECT_FALSE(form.m_bPrinting);
}

TEST_F(FormPrintingTest, LeavesOutDisabledBoxesButKeepsQuietInitialisationOnes) {
  SampleForm form;
  form.show();
  form.CollectPrintControls(true);
  QStringList edits;
  for (const auto& edit : form.m_editList) edits << edit->m_pCaption->m_strText;
  // The order counts as well as the content: the entries follow the order in which Build creates
  // the edits.
  EXPECT_EQ(edits, QStringList({"EDITVALUE", "QUIETVALUE"}));
  ASSERT_EQ(form.m_comboList.size(), 1u);
  EXPECT_EQ(form.m_comboList.front()->m_pCaption->m_strText, "COMBOVALUE");
  form.FreePrintControls();
  EXPECT_TRUE(form.m_editList.empty());
}

// A button that cannot be changed keeps its text on paper, in grey as on the
// screen; the text of one that can is black.
TEST_F(FormPrintingTest, ADisabledButtonPrintsItsTextInGrey) {
  SampleForm form;
  form.show();
  EXPECT_TRUE(PrintToText(form, true).contains(QLatin1String("Radio caption")));

  QImage sheet(2000, 2000, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  // Qt keeps image resolution in dots per metre, so 300 dots an inch becomes 300 / 0.0254, rounded
  // to 11811.
  sheet.setDotsPerMeterX(qRound(300 / 0.0254));
  sheet.setDotsPerMeterY(qRound(300 / 0.0254));
  const QRect area(0, 0, 700, 700);
  QTransform mapping;
  {
    // Only the transform is wanted from this painter. It has to end before the real one starts, as
    // an image takes one active painter at a time.
    QPainter scratch(&sheet);
    ASSERT_TRUE(form.ApplyPrintMapping(&scratch, area));
    mapping = scratch.combinedTransform();
  }
  {
    QPainter painter(&sheet);
    form.PrintForm(&painter, area, true, true);
  }
  // The darkest dot of a caption, right of its box.
  const auto darkest = [&](const QRect& control) {
    // Skipping 17 units clears the 12-unit box, whose dark outline or tick would otherwise pass
    // for text. Clipping to the sheet keeps the pixel reads in range.
    const QRect caption = mapping.mapRect(control.adjusted(17, 0, 0, 0)).intersected(sheet.rect());
    int gray = 255;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x) gray = std::min(gray, qGray(sheet.pixel(x, y)));
    return gray;
  };
  const int locked = darkest({20, 170, 150, 20});  // "Radio caption", disabled
  const int open = darkest({200, 200, 150, 20});   // "Ticked open"
  const int grey = qGray(FormPalette::kDisabledText.rgb());
  EXPECT_LT(open, grey / 2) << "enabled text is black";
  EXPECT_GE(locked, grey - 8) << "disabled text is in the screen's grey";
  EXPECT_LT(locked, grey + 48) << "disabled text is there";
}

TEST_F(FormPrintingTest, AHiddenFormPrintsNothing) {
  SampleForm form;
  // The form is deliberately not shown, so even the enabled controls and those without values are
  // passed over.
  form.CollectPrintControls(true);
  EXPECT_TRUE(form.m_staticList.empty());
  EXPECT_TRUE(form.m_editList.empty());
  EXPECT_TRUE(form.m_groupBoxList.empty());
}

TEST_F(FormPrintingTest, ACheckBoxWithTextOnTheLeftHasItsBoxAtTheRight) {
  SampleForm form;
  form.show();
  form.CollectPrintControls(true);
  for (const auto& button : form.m_checkList) {
    const QRect control = button->m_rect;
    const QRect box = button->m_rcBox;
    const QRect caption = button->m_pCaption->m_rect;
    if (button->m_strText == "Box at right") {
      // Edges are compared as x plus width because QRect::right() is one less than that.
      EXPECT_EQ(box.x() + box.width(), control.x() + control.width());
      EXPECT_LT(caption.x() + caption.width(), box.x());
    } else {
      EXPECT_EQ(box.x(), control.x()) << button->m_strText.toStdString();
      EXPECT_GT(caption.x(), box.x() + box.width());
    }
    EXPECT_EQ(box.size(), QSize(12, 12));
  }
}

// The tick or dot of a button is drawn inside its box only when printed with values.
TEST_F(FormPrintingTest, ButtonsPrintUncheckedWithoutValues) {
  SampleForm form;
  form.show();
  for (bool withValues : {true, false}) {
    QImage sheet(2000, 2000, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    sheet.setDotsPerMeterX(qRound(300 / 0.0254));
    sheet.setDotsPerMeterY(qRound(300 / 0.0254));
    const QRect area(0, 0, 700, 700);
    QTransform mapping;
    {
      QPainter scratch(&sheet);
      ASSERT_TRUE(form.ApplyPrintMapping(&scratch, area));
      mapping = scratch.combinedTransform();
    }
    {
      QPainter painter(&sheet);
      form.PrintForm(&painter, area, withValues, true);
    }
    for (const QRect& control : {QRect(200, 200, 150, 20), QRect(20, 170, 150, 20)}) {
      // Taking 3 units off each side of the 12 by 12 box leaves its middle 6 by 6, so the outline,
      // which prints either way, is not counted as a mark.
      const QRect inside = mapping.mapRect(QRect(control.topLeft(), QSize(12, 12)).adjusted(3, 3, -3, -3));
      int dark = 0;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) dark += qGray(sheet.pixel(x, y)) < 128;
      EXPECT_EQ(dark > 0, withValues) << "box at " << control.x() << "," << control.y();
    }
  }
}

TEST_F(FormPrintingTest, ScalesByTheTighterSideUpTo120Percent) {
  struct Case {
    QSize form;
    QRect area;
    int scale;
  };
  // Scales are whole tenths, rounded down, and the smaller side wins. For 400 by 1000 in 800 by
  // 650 the width gives 20 and the height 6.5, so the result is 6. A width of 0 yields 0 instead
  // of a division by zero.
  const Case cases[] = {
      {{400, 300}, {0, 0, 1000, 1000}, 12},  // room to spare: never above 120 %
      {{1000, 300}, {0, 0, 800, 800}, 8},    // too wide: the width decides
      {{400, 1000}, {0, 0, 800, 650}, 6},    // too tall: the height decides
      {{0, 300}, {0, 0, 800, 800}, 0},       // nothing to scale
  };
  for (const Case& c : cases) EXPECT_EQ(CVBaseFrm::PrintScale(c.form, c.area), c.scale) << c.form.width();

  SampleForm form;
  // The sheet can be far smaller than the area because nothing is drawn; only its resolution
  // affects the transform.
  QImage sheet(100, 100, QImage::Format_RGB32);
  sheet.setDotsPerMeterX(qRound(600 / 0.0254));
  sheet.setDotsPerMeterY(qRound(600 / 0.0254));
  QPainter painter(&sheet);
  ASSERT_TRUE(
      form.ApplyPrintMapping(&painter, QRect(0, 0, 600, 400)));  // 400 by 300: 400 / 300 gives 13, so 12
  // Dots per form pixel: the sheet's resolution over the screen's, times the scale in tenths. At
  // 96 dots an inch that is 7200 / 960, or 7.5.
  EXPECT_DOUBLE_EQ(painter.combinedTransform().m11(), 600.0 * 12 / (form.logicalDpiX() * 10));
}

}  // namespace
