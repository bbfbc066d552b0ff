/*
 * Shows 32 phase slots through 16 rows of controls. Storing moves values from the controls into
 * the page holders and on into the working arrays; loading copies a page of the working arrays
 * back into the holders. m_nPage is the page the holders belong to and m_nPageChoice the one the
 * radio buttons ask for, so a page change has to store before m_nPage moves, or the values would
 * land in the other page's phases.
 */
#include "forms/structure/PhasePages.h"

#include <QRadioButton>

#include "datamodel/ConfigDocText.h"
#include "datamodel/Phases.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"

// "12.4" gives 12 and 4 and returns 2; "12" returns 1 and leaves the tenths alone. The digits
// after the point are read as a whole number, so "3.14" gives 14 tenths, which the caller's range
// check has to judge.
int ScanSecondsAndTenths(const QString& text, int* seconds, int* tenths) {
  qsizetype pos = 0;
  long long value = 0;
  if (!ScanDecimalInteger(text, pos, value)) return 0;
  *seconds = static_cast<int>(value);
  if (pos >= text.size() || text.at(pos) != QLatin1Char('.')) return 1;
  ++pos;
  if (!ScanDecimalInteger(text, pos, value)) return 1;
  *tenths = static_cast<int>(value);
  return 2;
}

EvenTenthsCheck CheckEvenTenths(QString& text, const ValueRange& secondsRange,
                                const ValueRange& tenthsRange) {
  int blanks = 0;
  while (blanks < text.size() && text.at(blanks).isSpace()) ++blanks;
  text.remove(0, blanks);
  // Without the leading zero the scan would find no seconds and read nothing.
  if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
  // Parts that are not read stay 0 and are judged as such: "7" counts as 7.0. For unreadable text
  // the two range results are therefore meaningless without `read`.
  int seconds = 0;
  int tenths = 0;
  EvenTenthsCheck check;
  check.read = !text.isEmpty() && ScanSecondsAndTenths(text, &seconds, &tenths) != 0;
  check.inRange = secondsRange.Contains(seconds);
  check.evenTenths = tenthsRange.Contains(tenths);
  return check;
}

std::array<int, PhasePages::kRows> PhasePages::LabelIds(int (*rowLabelId)(int row)) {
  std::array<int, kRows> ids{};
  for (int row = 0; row < kRows; ++row) ids[static_cast<std::size_t>(row)] = rowLabelId(row);
  return ids;
}

PhasePages::PhasePages(CVBaseFrm& form, int firstPageId, int secondPageId,
                       const std::array<int, kRows>& labelIds)
    : form_(form),
      firstPageId_(firstPageId),
      secondPageId_(secondPageId),
      labelIds_(labelIds),
      m_nPhases(CDPhases::NumPhases()) {}

void PhasePages::ConnectPageButtons(const char* slotName, const std::function<void()>& handler) {
  for (int id : {firstPageId_, secondPageId_})
    if (auto* button = ControlId::Find<QRadioButton>(&form_, id))
      form_.ConnectSlot(button, &QRadioButton::clicked, slotName, handler);
}

void PhasePages::StorePage() {
  // The exchange must come first, as it fills the holders that the columns then copy.
  form_.UpdateData(true);
  if (auto* second = ControlId::Find<QRadioButton>(&form_, secondPageId_))
    m_nPageChoice = second->isChecked() ? 1 : 0;
  for (const Column& column : columns_) column.store(m_nPage);
}

void PhasePages::LoadHolders() {
  for (const Column& column : columns_) column.show(m_nPage);
  // On page 1, row 3 shows the letter of phase 19.
  for (int row = 0; row < kRows; ++row)
    CVBaseFrm::SetControlText(form_.Control(LabelId(row)), CVBaseFrm::GetPhaseLetter(PhaseAt(row)));
}

void PhasePages::SetPageRadios() {
  if (auto* first = ControlId::Find<QRadioButton>(&form_, firstPageId_))
    first->setChecked(m_nPageChoice == 0);
  if (auto* second = ControlId::Find<QRadioButton>(&form_, secondPageId_))
    second->setChecked(m_nPageChoice == 1);
}

void PhasePages::DisableSecondPageWhenUnused() {
  if (m_nPhases <= kRows) form_.DisableItem(secondPageId_);
}

void PhasePages::ChangePage(const std::function<void()>& showPage) {
  StorePage();
  m_nPage = m_nPageChoice;
  showPage();
  SetPageRadios();
}

bool PhasePages::ChangePageChecked(const std::function<bool(int phase)>& check,
                                   const std::function<void()>& showPage) {
  form_.StartValidation();
  StorePage();
  // Starts from the flag as the exchange in StorePage left it.
  bool valid = form_.m_bValid;
  // The check stands before the && so that it runs for every phase even after a failure. It covers
  // all 16 rows, so it must also accept phases beyond those in use.
  for (int phase = kRows * m_nPage; phase < kRows * (m_nPage + 1); ++phase) valid = check(phase) && valid;
  if (!valid) form_.m_bValid = false;
  valid = form_.FinishValidation();
  if (valid) {
    m_nPage = m_nPageChoice;
    showPage();
  } else {
    // The refused values are already in the working arrays; only the page stays.
    m_nPageChoice = m_nPage;
  }
  SetPageRadios();
  // The Errors window is updated only while the edit mode is showing this form.
  if (g_pEditMode && g_pEditMode->GetForm() == &form_) g_pEditMode->UpdateErrorsWindow(valid);
  return valid;
}

void PhasePages::ShowPageUnchecked(int page, const std::function<void()>& showPage) {
  if (page < 0 || page >= PageCount()) return;
  m_nPage = page;
  m_nPageChoice = page;
  showPage();
  SetPageRadios();
}

QString PhasePages::PageName(int page) const {
  return CVBaseFrm::ControlText(form_.Control(page == 0 ? firstPageId_ : secondPageId_));
}

void PhasePages::BeginPrintPage() {
  m_nPage = m_bPrintSecondPage ? 1 : 0;
  m_nPageChoice = m_nPage;
}

int PhasePages::PrintPage(const std::function<void()>& showPage, QPainter* painter, const QRect& area,
                          bool withValues, bool saveState) {
  BeginPrintPage();
  showPage();
  SetPageRadios();
  // The qualified call skips virtual dispatch, so a form whose own PrintForm calls this function
  // is not entered again.
  form_.CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return EndPrintPage();
}

// With 20 phases the first call returns 1 and the second returns 0 and resets the flag; with 12
// the first already returns 0.
int PhasePages::EndPrintPage() {
  if (!m_bPrintSecondPage && m_nPhases > kRows) {
    m_bPrintSecondPage = true;
    return 1;
  }
  m_bPrintSecondPage = false;
  return 0;
}
