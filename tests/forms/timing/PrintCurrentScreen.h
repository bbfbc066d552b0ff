#pragma once

#include <QString>
#include <QStringList>

#include "forms/PdfText.h"
#include "forms/PrintTestSupport.h"
#include "forms/framework/CPrinting.h"

// Prints the navigator's current screen as File > Print does, with or
// without "Required Data Only", on a PDF file, and reads its sheets back
// (blanks squeezed).
inline QStringList PrintCurrentScreen(const QString& pdf, bool requiredDataOnly) {
  PrintScript script;
  script.AnswerForms([requiredDataOnly](CVGotoDialog& dialog) {
    dialog.OnCurrentForm();
    PrintScript::Tick(dialog, CVGotoDialog::kPrintIssueHistoryId, false);
    PrintScript::Tick(dialog, CVGotoDialog::kRequiredDataOnlyId, requiredDataOnly);
    dialog.OnOK();
  });
  script.ChoosePdf(pdf);
  CPrinting printing(nullptr, CPrinting::kEditedConfiguration);
  if (!printing.IsReady()) return {};
  printing.OnTimer(CPrinting::kEditedConfiguration);
  QStringList sheets = PdfSheets(pdf);
  for (QString& sheet : sheets) sheet = Squeezed(sheet);
  return sheets;
}
