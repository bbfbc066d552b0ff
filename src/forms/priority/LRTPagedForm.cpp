/*
 * Runs the cycle the paged light rail screens share: read the controls, check them, then either
 * take the page or keep it with its faults listed. ChangePage drives that cycle through the
 * virtual steps a screen supplies. SaveFrmData goes through it with the selection unchanged and
 * writes the working copy to the data objects after it passes. The static helpers translate
 * between phases and list entries and fit byte arrays to a fixed size.
 */
#include "forms/priority/LRTPagedForm.h"

#include <QComboBox>
#include <algorithm>

#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kPageErrorsHeading = 40648;   // "The following errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kFirstPhaseName = 40321;      // "A"; the phases follow in order
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

bool CVLRTPagedForm::IsUnitConfigured(int unit) const {
  if (!m_pLRTData || unit < 0 || unit >= static_cast<int>(m_pLRTData->m_lrtPhases.size())) return false;
  return m_pLRTData->m_lrtPhases[static_cast<std::size_t>(unit)] != CDLRTData::kNotConfigured;
}

bool CVLRTPagedForm::AnyUnitConfigured() const {
  for (int u = 0; u < kUnits; ++u)
    if (IsUnitConfigured(u)) return true;
  return false;
}

void CVLRTPagedForm::FillPhaseList(QComboBox* list, int phases) {
  if (!list) return;
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItem(QString());
  for (int p = 0; p < phases; ++p) list->addItem(LoadText(kFirstPhaseName + p));
}

int CVLRTPagedForm::PhaseListIndex(std::uint8_t phase, int phases) {
  return CDLRTStep::IsPhaseGiven(phase, phases) ? phase + 1 : 0;
}

// With 8 phases, entry 3 gives phase 2. The blank entry gives 12 back if the working value is 12,
// as the list cannot show it, but turns a working 5 into kNoPhase because the user must have
// cleared it.
std::uint8_t CVLRTPagedForm::ListPhase(int index, std::uint8_t working, int phases) {
  if (index > 0 && index <= phases) return static_cast<std::uint8_t>(index - 1);
  return working != kNoPhase && working >= phases ? working : kNoPhase;
}

ByteArray CVLRTPagedForm::Sized(const ByteArray& array, int size, std::uint8_t fill) {
  ByteArray sized(array.begin(), array.begin() + std::min<std::ptrdiff_t>(size, std::ssize(array)));
  sized.resize(static_cast<std::size_t>(size), fill);
  return sized;
}

bool CVLRTPagedForm::StoreArray(ByteArray& stored, const ByteArray& work) {
  if (stored.size() >= work.size() && !ByteArraysDiffer(stored, work)) return false;
  if (stored.size() < work.size()) stored.resize(work.size(), 0);
  std::copy(work.begin(), work.end(), stored.begin());
  return true;
}

void CVLRTPagedForm::AddPageError(const QString& line) {
  m_bValid = false;
  m_strErrorText += line + kLineEnd;
}

bool CVLRTPagedForm::ChangePage(int page, int timeSet) {
  m_bValid = true;
  m_strIntegerError.clear();
  m_strErrorText = LoadText(kPageErrorsHeading);
  ReadControls();
  CheckPage();
  // StorePage has to run before TakePage: it files the values under the page still shown, and
  // TakePage moves that selection on.
  if (m_bValid && ApplyPage()) {
    StorePage();
    TakePage(page, timeSet);
    ShowPage();
    return true;
  }
  m_bValid = false;
  KeepPage();
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
  return false;
}

bool CVLRTPagedForm::SaveFrmData() {
  m_bValid = true;
  if (!CheckFacilityEnabled(kLRTFacility)) return true;
  if (!IsLoaded()) return true;  // nothing was loaded: nothing to check or store
  if (ChangePage(kKeepSelection)) {
    m_strErrorText = LoadText(kNoValidationErrors);
    WriteData();
    return true;
  }
  // ChangePage empties m_strIntegerError at its start, so text found here belongs to this pass.
  if (!m_strIntegerError.isEmpty()) m_strErrorText += m_strIntegerError + kLineEnd;
  return false;
}
