#pragma once

#include <QString>

#include "forms/general/PagedTextFrm.h"

class CDSpecialInstructions;

// The "Special Instructions" screen (screen 5, form type 5): free text of the
// configuration in numbered pages, shown one page at a time. Only printable
// ASCII, tabs and line breaks may be stored; text files can be inserted
// (among them the items lists the I/O allocation writes) or opened in the
// user's text editor, and the pages print one or more sheets each.
class CVSpecialInstructions : public CVPagedTextFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 5;
  // 7.8 points, weight 500 on paper.
  static constexpr double kPrintPointSize = 7.8;

  CVSpecialInstructions();
  ~CVSpecialInstructions() override;

  void OnInsertItemlist();
  // Inserts the lines of a text file into m_strPage before the caret's line;
  // with checkEm, the file's first line must be the configuration's EM number.
  void ImportFile(const QString& path, bool checkEm);

  CDSpecialInstructions* m_pData = nullptr;

 protected:
  bool HasPages() const override { return m_pData != nullptr; }
  int PageCount() const override;
  QString PageText(int n) override;
  bool StorePageText(int n, const QString& text) override;
  bool FindData() override;

 private:
  // Reads the control into m_strPage, inserts the file, and puts it back.
  void InsertFile(const QString& path, bool checkEm);
};
