#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "datamodel/ValueRange.h"

class CVBaseFrm;
class QPainter;
class QRect;

// Reads a time typed as seconds and tenths the way "%d.%d" does: the seconds,
// then, after a ".", the tenths. Returns how many of the two were read (0
// when not even the seconds were); what is not read keeps its value.
int ScanSecondsAndTenths(const QString& text, int* seconds, int* tenths);

// The check of a box of seconds and tenths against the field's ranges of
// seconds and of tenths (0 to 31.8 in steps of 0.2 for the phase times); the
// text loses its leading blanks, and ".4" becomes "0.4".
struct EvenTenthsCheck {
  bool read = false;        // the text gives at least the seconds
  bool inRange = false;     // the seconds lie in their range
  bool evenTenths = false;  // the tenths lie in theirs, steps included
};
EvenTenthsCheck CheckEvenTenths(QString& text, const ValueRange& secondsRange, const ValueRange& tenthsRange);

// The paging of the per-phase forms. Each shows 16 phases a page, "Phases A
// to P" (phase indexes 0 to 15) and "Phases Q to F2" (16 to 31), and keeps
// every column's values for all 32 phase indexes in its working arrays; the
// controls of page row r exchange their values with that row's page holder
// only. A form adds each column once (its working array and its holders);
// storing and showing a page copy between them.
class PhasePages {
 public:
  static constexpr int kRows = 16;
  static constexpr int kPhaseSlots = 32;

  // The two page radio buttons and the 16 row labels of the form's template.
  PhasePages(CVBaseFrm& form, int firstPageId, int secondPageId, const std::array<int, kRows>& labelIds);
  // The row label ids of a form, from its id of a row.
  static std::array<int, kRows> LabelIds(int (*rowLabelId)(int row));

  // A column of perPhase values per phase: working holds 32 x perPhase
  // entries (phase n at perPhase x n), holders 16 x perPhase (row r at perPhase x r).
  template <typename T>
  void AddColumn(T* working, T* holders, int perPhase = 1) {
    const int span = kRows * perPhase;
    columns_.push_back(
        {[working, holders, span](int page) { std::copy(holders, holders + span, working + page * span); },
         [working, holders, span](int page) {
           std::copy(working + page * span, working + (page + 1) * span, holders);
         }});
  }
  // Runs the handler (through the form's command guard) on a click on either page button.
  void ConnectPageButtons(const char* slotName, const std::function<void()>& handler);

  // The phase count when the form was built; the form never reads it again for its rows.
  std::uint8_t Phases() const { return m_nPhases; }
  int Page() const { return m_nPage; }
  int Choice() const { return m_nPageChoice; }
  // The phase index of a row of the page shown.
  int PhaseAt(int row) const { return kRows * m_nPage + row; }
  // Rows of the page shown that hold a phase.
  int RowsInUse() const { return std::clamp(static_cast<int>(m_nPhases) - kRows * m_nPage, 0, kRows); }
  int LabelId(int row) const { return labelIds_[static_cast<std::size_t>(row)]; }

  // The controls into the page holders (the form's exchange), the page
  // choice from the radio buttons, the holders into the working arrays.
  void StorePage();
  // The working entries of the page shown into the holders and the row labels.
  void LoadHolders();
  // Checks the radio button of the page choice and unchecks the other.
  void SetPageRadios();
  // With 16 phases or fewer there is no second page to choose.
  void DisableSecondPageWhenUnused();

  // A page change without checks: the page chosen is shown.
  void ChangePage(const std::function<void()>& showPage);
  // A page change that first checks every phase of the page being left (the
  // form's error text tells the result); on failure the page stays, with its
  // button checked again. The edit mode's Errors window shows the result.
  // True when the page changed.
  bool ChangePageChecked(const std::function<bool(int phase)>& check, const std::function<void()>& showPage);
  // For a form that checks a page change itself: the page chosen becomes
  // the page shown, or, when the change was refused, the choice goes back.
  void AcceptChoice(bool accept) {
    if (accept)
      m_nPage = m_nPageChoice;
    else
      m_nPageChoice = m_nPage;
  }

  // The pages the screen offers: the second only with more than 16 phases.
  int PageCount() const { return m_nPhases > kRows ? 2 : 1; }
  // Shows page `page` of a form just loaded, as its page button does but
  // with nothing checked or stored (what the judging of a screen asks).
  void ShowPageUnchecked(int page, const std::function<void()>& showPage);
  // The page as its button names it ("Phases Q to F2").
  QString PageName(int page) const;

  // Printing: the first call of a job prints the first page and, with more
  // than 16 phases, asks for another call, which prints the second page.
  void BeginPrintPage();
  // Non-zero while the second page is still to be printed.
  int EndPrintPage();
  // A page of the form's printing: the page due shown by showPage, then the
  // form printed as every form prints. Non-zero while the second page is
  // still to be printed.
  int PrintPage(const std::function<void()>& showPage, QPainter* painter, const QRect& area, bool withValues,
                bool saveState);

 private:
  struct Column {
    std::function<void(int page)> store;
    std::function<void(int page)> show;
  };

  CVBaseFrm& form_;
  int firstPageId_;
  int secondPageId_;
  std::array<int, kRows> labelIds_;
  std::vector<Column> columns_;
  std::uint8_t m_nPhases = 0;
  int m_nPage = 0;
  int m_nPageChoice = 0;
  // Set while the second printed page is pending. The printing builds a form
  // for each screen it prints, so the flag lives with the form: a print job
  // that stopped after the first page leaves nothing behind for the next one.
  bool m_bPrintSecondPage = false;
};
