#pragma once

#include <QString>
#include <functional>

#include "forms/controls/SpecialEditViewControl.h"
#include "forms/framework/BaseFrm.h"

class CVSpecialEditViewControl;

// The base of the screens whose content is free text in numbered pages
// (special instructions, special conditioning), on the shared template 146.
// It puts the rich-text control in place of the template's plain edit box,
// passes the control's notifications on, and offers the two text operations
// that both screens use to store and print pages. The page model, the
// buttons' behaviour and the data object belong to the screen built on it.
class CVSpecialTextBaseFrm : public CVBaseFrm, public CVSpecialEditOwner {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 146;
  enum ControlIds {
    kStatusGroupBoxId = 1008,  // frame round the text; its caption is the status line
    kPlainEditId = 1007,       // the template's edit box, hidden in favour of the control
    kPreviousPageId = 2398,
    kNextPageId = 2397,
    kImportFileId = 2395,
    kOpenFileId = 2396,
    kFindTextId = 2399,
    kFindReplaceId = 2400,
    kItemListId = 2444,
  };
  // GetTextLine results.
  enum LineKind { kNoSuchLine = 0, kLineFound = 1, kHiddenLine = 3, kPageThrowLine = 4 };

  CVSpecialTextBaseFrm();
  ~CVSpecialTextBaseFrm() override;

  // Notifications from the control, after its own handling.
  void OnEditClick(unsigned flags, int x, int y) override;
  void OnEditKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnEditUpdate() override;
  void OnEditSetFocus() override;

  // Line n (from 0, lines end at line feeds) of a page text as printed:
  // carriage returns dropped, a tab as four blanks, and ";*" or ";>" after
  // text hiding the rest of the line. A line starting with ";*" is hidden
  // (kHiddenLine), one starting with ";>" throws a page (kPageThrowLine).
  static int GetTextLine(int n, const QString& text, QString& line);
  // The text with its tabs as blanks: four in the first line, up to the next
  // multiple of four columns in the lines after it.
  static QString ExpandTabs(const QString& text);

  // The program the "Text Editor" setting names. The shell registers where
  // the setting is kept; without it the setting is read from the profile.
  static void SetTextEditorSource(std::function<QString()> source);
  static QString TextEditor();
  // Starts the text editor on a file, given as its one argument and never
  // through a shell. False, with the system's reason, when it cannot start.
  static bool StartTextEditor(const QString& path, QString* error);

  // The rich-text control; null when it could not be made.
  CVSpecialEditViewControl* m_pEdit = nullptr;
};
