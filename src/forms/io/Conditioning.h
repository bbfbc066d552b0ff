#pragma once

#include <QString>

#include "forms/general/PagedTextFrm.h"

class CDConditioning;
class QLabel;

// The "Special Conditioning" screen (form type 4): the engineer's program in
// the conditioning language, in numbered pages shown one at a time. Besides
// what every paged text screen does, a line of the compile report (from the
// Errors window or from the text itself) opens the page and selects the line
// it names. While a structure change has marked the screen, a note above the
// text names the operands to check and why; leaving the screen ends the
// mark, and the note with it.
class CVConditioning : public CVPagedTextFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 4;
  // The note of the structure change's mark.
  static constexpr int kMarkNoteId = 2445;
  // 7.9 points, weight 500 on paper.
  static constexpr double kPrintPointSize = 7.9;

  CVConditioning();
  ~CVConditioning() override;

  void LoadFrmData() override;
  void Resize(unsigned type, int cx, int cy) override;
  // "Page [p] line [l] ...": shows page p (when the configuration has it)
  // and selects its line l (when the page has it). Without a line number the
  // caret's line is selected.
  void ShowErrorLocation(const QString& line) override;
  // From an empty page there is no next page.
  void OnNextPage() override;

  CDConditioning* m_pData = nullptr;

 protected:
  bool HasPages() const override { return m_pData != nullptr; }
  int PageCount() const override;
  QString PageText(int n) override;
  bool StorePageText(int n, const QString& text) override;
  bool FindData() override;

 private:
  void SelectLine(int line);
  // The note goes where the text starts, and the text below it.
  void PlaceMarkNote();

  QLabel* m_pMarkNote = nullptr;
};
