#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/controls/GridContainer.h"
#include "support/ScriptedUiServices.h"

// A configuration of streams, stages and phases for the stage grid forms,
// with helpers that drive a grid as the user does.
class StageGridTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(900, 700);
  }
  void TearDown() override {
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // streams streams, stages stages and phases real phases; no stage is in a stream yet.
  static void Build(int streams, int stages, int phases) {
    for (int t = 0; t < streams; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static void Click(CVGridContainer& grid, int col, int row) {
    grid.OnLButtonUp(grid.CellWindowRect(col, row).center(), false);
  }
  // Opens the editor of a numeric cell and types the text into it, leaving the edit open.
  static void Type(CVGridContainer& grid, int col, int row, const QString& text) {
    Click(grid, col, row);
    CVCell* cell = grid.m_pCurrentCell;
    if (!cell || !cell->Editor()) {
      ADD_FAILURE() << "no editor at " << col << "," << row;
      return;
    }
    cell->Editor()->setText(text);
  }
  static QString CellText(const CVGridContainer& grid, int col, int row) {
    const CVCell* cell = grid.FindCell(col, row);
    return cell ? cell->m_strText : QString();
  }
  // Prints a form's first page on a white page and saves it as a picture when
  // JV_SCREENSHOT_DIR names a folder (looked at by hand).
  static void SavePrintedPage(CVBaseFrm& form, const QString& name) {
    const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    // An A4 page at 300 dots per inch, printed on the upper two thirds as the printing does.
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    QPainter painter(&page);
    form.show();  // the printing shows a form while it prints it
    form.PrintForm(&painter, QRect(0, 0, 2400, 2300), true, true);
    painter.end();
    page.save(folder + "/" + name + ".png");
  }
  // Saves the view with the form in it when JV_SCREENSHOT_DIR names a folder.
  void SaveScreenshot(CVBaseFrm& form, const QString& name) {
    const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
    area_->show();
    form.show();
    form.Resize(0, area_->viewport()->width(), area_->viewport()->height());
    QApplication::processEvents();
    ASSERT_TRUE(area_->grab().save(folder + "/" + name + ".png"));
  }

  CJyxDoc doc_;
};
