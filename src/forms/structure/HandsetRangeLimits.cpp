/*
 * Edits the HIGH limit and a phase-by-phase grid of limits, both held in CDInterGreenRanges. The
 * constructor binds the HIGH box to m_nHighLimit and sizes the grid by the phase count of that
 * moment; LoadFrmData then fills both. Copying the intergreen times changes the grid only, so
 * nothing reaches the stored limits until SaveFrmData has validated the box and the grid.
 */
#include "forms/structure/HandsetRangeLimits.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phases.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixForms.h"
#include "foundation/UiServices.h"

namespace {

// "HIGH limit out of range (valid limit is 0-199)\r\n"
constexpr int kHighOutOfRange = 40091;
// "This will overwrite any data that has already been entered. Do you wish to continue?"
constexpr int kOverwriteQuestion = 42262;
// The intergreen times mark a pair without a time by 255, whereas the stored limits use 0 for a
// blank.
constexpr int kNoIntergreen = 255;
// A pair without a limit of its own.
constexpr std::uint8_t kBlank = 0;

}  // namespace

void CVHandsetRangeLimits::BuildTemplate(CVBaseFrm& form) {
  GridFormTemplate::AddFrame(form, QStringLiteral("Intergreen Handset Limits"));
  AddLabel(form, 0, QStringLiteral("HIGH"), QRect(30, 42, 40, 20));
  AddEdit(form, kHighLimitId, QRect(72, 38, 60, 24));
  AddButton(form, kCopyIntergreensId, QStringLiteral("Copy Intergreen Values"), QRect(160, 36, 180, 28));
}

// The base builds the template first, so the controls looked up below already exist.
CVHandsetRangeLimits::CVHandsetRangeLimits() : CVGridForm(kTemplateId, &BuildTemplate, kGridTopInset) {
  m_exchange.Add(kHighLimitId, ExchangeKind::UInt, &m_nHighLimit, 0, kMaxHighLimit, kHighOutOfRange);
  m_nPhases = CDPhases::NumPhases();
  if (auto* button = qobject_cast<QPushButton*>(Control(kCopyIntergreensId)))
    ConnectSlot(button, &QPushButton::clicked, "CVHandsetRangeLimits::OnCopyIntergreens",
                [this] { OnCopyIntergreens(); });
  m_pGrid = new CVGridContainer(GridFormTemplate::MakeInit(
      *this, m_nPhases, m_nPhases, CVGridContainer::kNumeric, CVGridContainer::kPhaseLetters,
      CVGridContainer::kPhaseLetters, kGridTopInset));
  m_pGrid->SetAxisTitles(PhaseMatrixForms::kToPhaseTitle, PhaseMatrixForms::kFromPhaseTitle);
  GridFormTemplate::FitToView(*this);
}

void CVHandsetRangeLimits::BlockDiagonal() {
  m_bDiagonalBlocked = true;
  m_pGrid->SetDiagonalBlocked(true);
  GridFormTemplate::FitToView(*this);
}

void CVHandsetRangeLimits::LoadFrmData() {
  if (const CDInterGreenRanges* ranges = CDInterGreenRanges::GetPointer()) {
    m_nHighLimit = ranges->GetMaxLimit();
    ShowNumbers(*ranges, m_nPhases, m_nPhases, kBlank);
    UpdateData(false);
  } else {
    ShowDeveloperText(QStringLiteral("No CDInterGreenRanges object!"));
  }
  BlockDiagonal();
}

void CVHandsetRangeLimits::OnCopyIntergreens() {
  if (ShowUserMessage(kOverwriteQuestion, {}, MessageButtons::OkCancel, MessageIcon::Warning) != kAnswerOk)
    return;
  const CDInterGreens* times = CDInterGreens::GetPointer();
  // Checked before the grid is cleared, so the present entries stay when there are no times to
  // copy.
  if (!times) {
    ShowDeveloperText(QStringLiteral("Failed to Read Intergreen Data"));
    return;
  }
  // Clearing first keeps old limits from standing beside the copied times where a pair has no
  // time.
  m_pGrid->ClearCells();
  // A time of 0 appears as 0 here, while LoadFrmData shows a stored 0 as a blank; StoreRows writes
  // 0 for both.
  ShowNumbers(*times, m_nPhases, m_nPhases, kNoIntergreen);
  m_pGrid->repaint();
}

bool CVHandsetRangeLimits::SaveFrmData() {
  StartValidation();
  // The result is kept rather than acted on at once, so the HIGH box is still checked when the
  // grid refuses its entry.
  const bool edited = PhaseMatrixForms::EndEdit(*m_pGrid);
  // The exchange reads the HIGH box and adds the out-of-range line above 199.
  UpdateData(true);
  if (m_nHighLimit > kMaxHighLimit || !edited || !m_bValid) {
    m_bValid = false;
    return FinishValidation();
  }
  FinishValidation();
  CDInterGreenRanges* ranges = CDInterGreenRanges::GetPointer();
  // Without a ranges object the entries count as valid and nothing is stored.
  if (!ranges) return true;
  // The limit is stored whenever the form validates; only the pairs' limits count as a change.
  ranges->SetMaxLimit(static_cast<std::uint8_t>(m_nHighLimit));
  StoreRows(*ranges, m_nPhases, m_nPhases, kBlank, CellNumber);
  return true;
}
