#pragma once

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <deque>
#include <functional>

#include "forms/dialogs/GotoDialog.h"
#include "forms/framework/CPrinting.h"
#include "forms/framework/ControlId.h"

// The answers a test gives to the two questions of a print job: what to
// print (the "Print Form(s)" dialog) and on which printer (the print dialog,
// answered with a PDF file). A question that nothing scripted fails the test,
// and so does a scripted answer that nothing asked for.
class PrintScript {
 public:
  using FormsChoice = std::function<void(CVGotoDialog& dialog)>;

  PrintScript() {
    CPrinting::SetPrintFormsDialogRunner([this](CVGotoDialog& dialog) {
      ++formsQuestions_;
      if (choices_.empty()) {
        ADD_FAILURE() << "unscripted Print Form(s) dialog";
        dialog.OnCancel();
        return;
      }
      const FormsChoice choice = choices_.front();
      choices_.pop_front();
      dialog.show();
      choice(dialog);
      dialog.hide();
    });
    CPrinting::SetPrinterDialogRunner([this](QPrinter& printer) {
      ++printerQuestions_;
      if (printers_.empty()) {
        ADD_FAILURE() << "unscripted print dialog";
        return false;
      }
      const QString path = printers_.front();
      printers_.pop_front();
      if (path.isEmpty()) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      printer.setResolution(resolution_);
      printer.setPageLayout(layout_);
      return true;
    });
  }
  ~PrintScript() {
    for (std::size_t i = 0; i < choices_.size(); ++i)
      ADD_FAILURE() << "a Print Form(s) answer was never asked for";
    for (const QString& p : printers_)
      ADD_FAILURE() << "a printer answer was never asked for: " << p.toStdString();
    CPrinting::SetPrintFormsDialogRunner({});
    CPrinting::SetPrinterDialogRunner({});
    CPrinting::ReleasePrintDialog();
  }
  PrintScript(const PrintScript&) = delete;
  PrintScript& operator=(const PrintScript&) = delete;

  // The next Print Form(s) dialog gets these clicks (which end with OK or Cancel).
  void AnswerForms(FormsChoice choice) { choices_.push_back(std::move(choice)); }
  // The next print dialog chooses a PDF file (empty: cancelled).
  void ChoosePdf(const QString& path) { printers_.push_back(path); }
  // The sheets of the PDF printers chosen from now on.
  void SetPageLayout(const QPageLayout& layout) { layout_ = layout; }
  const QPageLayout& PageLayout() const { return layout_; }
  // The dots an inch of the PDF printers chosen from now on (600 unless set).
  void SetResolution(int dotsPerInch) { resolution_ = dotsPerInch; }

  int FormsQuestions() const { return formsQuestions_; }
  int PrinterQuestions() const { return printerQuestions_; }

  // Common answers of the Print Form(s) dialog.
  static void Tick(CVGotoDialog& dialog, int id, bool on) {
    auto* box = ControlId::Find<QCheckBox>(&dialog, id);
    ASSERT_TRUE(box);
    box->setChecked(on);
    if (id == CVGotoDialog::kPrintDataId) dialog.OnPrintData();
    if (id == CVGotoDialog::kPrintIssueHistoryId) dialog.OnPrintIssueHistory();
    if (id == CVGotoDialog::kRequiredDataOnlyId) dialog.OnRequiredDataOnly();
  }

 private:
  std::deque<FormsChoice> choices_;
  std::deque<QString> printers_;
  QPageLayout layout_{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                      QPageLayout::Millimeter};
  int resolution_ = 600;
  int formsQuestions_ = 0;
  int printerQuestions_ = 0;
};
