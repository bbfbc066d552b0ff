#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/controls/GridContainer.h"
#include "forms/structure/PhaseMatrixForms.h"

// A configuration of real and dummy phases, stages and streams around one
// phase matrix form: cells are addressed by phase index (from 0) as the
// matrices are, from phase = row, to phase = column.
template <class Form>
class PhaseMatrixTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(900, 700);
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // stageStreams[s] is the stream of stage s, -1 for none.
  void Build(int real, int dummy, const std::vector<int>& stageStreams = {}) {
    int streams = 0;
    for (int stream : stageStreams) streams = std::max(streams, stream + 1);
    for (int t = 0; t < streams; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (std::size_t s = 0; s < stageStreams.size(); ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < real; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int p = 0; p < dummy; ++p) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
    for (std::size_t s = 0; s < stageStreams.size(); ++s)
      if (stageStreams[s] >= 0)
        CDStreams::GetStream(stageStreams[s])->SetStage(static_cast<std::uint8_t>(s), 1);
  }
  static void RunIn(int stage, std::initializer_list<int> phases) {
    for (int p : phases) CDStages::GetStage(stage)->SetPhase(static_cast<std::uint8_t>(p), 1);
  }
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  CVGridContainer& Grid() { return *form_->m_pGrid; }
  // A left click on the cell from phase `from` to phase `to`.
  void Click(int from, int to) {
    Grid().OnLButtonUp(Grid().CellWindowRect(to + 1, from + 1).center(), false);
  }
  // Clicks a numeric cell and types into its editor; the entry ends at the next click or validation.
  void Type(int from, int to, const QString& text) {
    Click(from, to);
    ASSERT_NE(Grid().m_pCurrentCell, nullptr);
    ASSERT_NE(Grid().m_pCurrentCell->Editor(), nullptr);
    Grid().m_pCurrentCell->Editor()->setText(text);
  }
  // The text of the cell, empty when there is none.
  QString Text(int from, int to) {
    const CVCell* cell = Grid().FindCell(to + 1, from + 1);
    return cell ? cell->m_strText : QString();
  }
  void ClickStream(int id, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto* button = qobject_cast<QRadioButton*>(form_->Control(id));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->setChecked(true);
    form_->OnStreamButton(modifiers);
  }
  std::vector<int> Row(const CD32X32Array& matrix, int row) const {
    std::vector<int> values;
    for (int c = 0; c < matrix.GetColCount(); ++c) values.push_back(matrix.GetAt(row, c));
    return values;
  }

  // The print job's sheets (as text) of the current form of a screen, with the data, printed to a PDF;
  // JV_SCREENSHOT_DIR keeps the PDF there for a look.
  QStringList PrintScreen(std::uint16_t screen, const QString& name) {
    std::uint32_t basicScreensOnly = 1;
    nav_->UpdateAvailability(basicScreensOnly, 0);
    nav_->SetCurrentScreen(screen);
    QTemporaryDir folder;
    const QString keep = qEnvironmentVariable("JV_SCREENSHOT_DIR");
    const QString pdf = (keep.isEmpty() ? folder.path() : keep) + "/" + name + ".pdf";
    PrintScript script;
    script.AnswerForms([](CVGotoDialog& dialog) {
      dialog.OnCurrentForm();
      PrintScript::Tick(dialog, CVGotoDialog::kPrintIssueHistoryId, false);
      dialog.OnOK();
    });
    script.ChoosePdf(pdf);
    {
      CPrinting printing(nullptr, CPrinting::kEditedConfiguration);
      if (!printing.IsReady()) return {};
      printing.OnTimer(CPrinting::kEditedConfiguration);
    }
    return PdfSheets(pdf);
  }
  // A picture of the form in the view when JV_SCREENSHOT_DIR names a folder.
  void Screenshot(std::uint16_t screen, const QString& name) {
    const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
    nav_->SetCurrentScreen(screen);
    area_->resize(760, 620);
    area_->show();
    Open();
    form_->show();
    form_->Resize(0, area_->viewport()->width(), area_->viewport()->height());
    QApplication::processEvents();
    ASSERT_TRUE(area_->grab().save(folder + "/" + name + ".png"));
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};
