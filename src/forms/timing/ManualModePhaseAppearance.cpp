/*
 * Lets the user pick one of three choices for each of up to 32 phases, which CDManualMode keeps as
 * one byte per phase. BuildTemplate lays out the radios and the constructor binds each one to a
 * flag in m_checks. A load copies the stored bytes into m_appearance, from which ShowValues sets
 * the flags and then the controls; a save goes the other way through ReadValues before it writes.
 * The value -1 stands for no choice, and a save leaves the stored byte of such a phase alone.
 */
#include "forms/timing/ManualModePhaseAppearance.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <vector>

#include "datamodel/Phases.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/ManualMode.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/timing/RadioGroup.h"
#include "foundation/UiServices.h"

namespace {

constexpr unsigned kManualFacility = 5;

// ---- template 195, in pixels at the forms' font
constexpr int kFormWidth = 780;
constexpr int kBlockTop = 30;
constexpr int kBlockHeight = 130;
constexpr int kCaptionWidth = 135;
constexpr int kColumnLeft = 160;
constexpr int kColumnWidth = 37;
constexpr int kPerBlock = 16;
// Indexed by choice, which is also the stored value, so the order here must follow the data;
// BuildTemplate reads entries 0 to kChoices - 1.
const char* const kChoiceCaptions[] = {"Never Appears", "Demand Dependant", "Always Appears"};

void BuildTemplate(CVBaseFrm& form) {
  const int height = kBlockTop + 2 * kBlockHeight + 20;
  QGroupBox* frame =
      AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Manual Mode - Optional Phases Appearance"),
               QRect(5, 5, kFormWidth - 10, height - 10));
  // The upper block holds phases 0 to 15, the lower one 16 to 31. Block 1, column 4 is phase 20,
  // with left 160 + 4 * 37 = 308 and top 30 + 130 = 160.
  for (int block = 0; block < 2; ++block) {
    const int top = kBlockTop + block * kBlockHeight;
    for (int choice = 0; choice < CVManualModePhaseAppearance::kChoices; ++choice) {
      AddLabel(form, 0, QString::fromLatin1(kChoiceCaptions[choice]),
               QRect(20, top + 26 + choice * 26, kCaptionWidth, 22));
    }
    for (int column = 0; column < kPerBlock; ++column) {
      const int phase = block * kPerBlock + column;
      const int left = kColumnLeft + column * kColumnWidth;
      auto* letter =
          AddLabel(form, 0, CVBaseFrm::GetPhaseLetter(phase), QRect(left, top, kColumnWidth - 4, 20));
      letter->setAlignment(Qt::AlignCenter);
      std::vector<QAbstractButton*> group;
      for (int choice = 0; choice < CVManualModePhaseAppearance::kChoices; ++choice) {
        auto* radio = AddRadio(form, CVManualModePhaseAppearance::RadioId(phase, choice), QString(),
                               QRect(left + 9, top + 26 + choice * 26, 22, 22));
        group.push_back(radio);
      }
      // One group per phase, since the radios of all phases share the form and a click for one
      // phase must not clear another's.
      MakeClickExclusive(group);
    }
  }
  frame->lower();
  form.resize(kFormWidth, height);
}

}  // namespace

CVManualModePhaseAppearance::CVManualModePhaseAppearance() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Zero would already mean the first choice, so "none selected" needs a value of its own.
  m_appearance.fill(-1);
  SetRadioIdList();
  SetAppearancePtrArray();
  // Needs m_radioIds, so SetRadioIdList has to run first. The ids are indexed choice first, the
  // flags phase first.
  for (std::size_t p = 0; p < kPhases; ++p)
    for (std::size_t c = 0; c < kChoices; ++c)
      m_exchange.Add(m_radioIds[c][p], ExchangeKind::Check, &m_checks[p][c]);
}

void CVManualModePhaseAppearance::SetRadioIdList() {
  for (int c = 0; c < kChoices; ++c)
    for (int p = 0; p < kPhases; ++p)
      m_radioIds[static_cast<std::size_t>(c)][static_cast<std::size_t>(p)] = RadioId(p, c);
}

void CVManualModePhaseAppearance::SetAppearancePtrArray() {
  for (std::size_t p = 0; p < kPhases; ++p) m_appearancePtrs[p] = &m_appearance[p];
}

void CVManualModePhaseAppearance::ShowValues() {
  // A value that matches no choice leaves all flags of its phase false, and no radio is selected.
  for (std::size_t p = 0; p < kPhases; ++p)
    for (std::size_t c = 0; c < kChoices; ++c) m_checks[p][c] = m_appearance[p] == static_cast<int>(c);
  UpdateData(false);
}

void CVManualModePhaseAppearance::ReadValues() {
  UpdateData(true);
  for (std::size_t p = 0; p < kPhases; ++p) {
    m_appearance[p] = -1;
    for (std::size_t c = 0; c < kChoices; ++c)
      if (m_checks[p][c]) {
        m_appearance[p] = static_cast<int>(c);
        break;
      }
  }
}

void CVManualModePhaseAppearance::LoadFrmData() {
  CDManualMode* data = CDManualMode::GetInstance();
  if (!data) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDManualMode object in CVManualModePhaseAppearance::LoadFrmData"));
    return;
  }
  const int phases = std::min<int>(CDPhases::NumPhases(), kPhases);
  for (int p = 0; p < kPhases; ++p) {
    const auto at = static_cast<std::size_t>(p);
    if (p < phases && at < data->m_phaseAppearance.size()) {
      m_appearance[at] = data->m_phaseAppearance[at];
      continue;
    }
    // Reached when the configuration lacks the phase or the stored array is too short for it;
    // m_appearance keeps what it held, -1 on a first load.
    for (int c = 0; c < kChoices; ++c) DisableItem(RadioId(p, c));
  }
  ShowValues();
}

// The screen has nothing of its own to undo.
void CVManualModePhaseAppearance::Undo() {}

bool CVManualModePhaseAppearance::SaveFrmData() {
  StartValidation();
  // Read before the facility test, so m_appearance follows the controls even when nothing gets
  // stored.
  ReadValues();
  if (!CheckFacilityEnabled(kManualFacility)) return true;
  // The screen has no rule of its own.
  if (!FinishValidation()) return false;
  CDManualMode* data = CDManualMode::GetInstance();
  if (!data) return true;
  const int phases = std::min<int>(CDPhases::NumPhases(), kPhases);
  for (std::size_t p = 0; p < static_cast<std::size_t>(phases) && p < data->m_phaseAppearance.size(); ++p) {
    const int choice = m_appearance[p];
    // nothing selected: the stored choice stays
    if (!CDManualMode::kAppearanceRange.Contains(choice)) continue;
    // The range test has to come before this cast, which would turn -1 into 255.
    StoreIfChanged(data->m_phaseAppearance[p], static_cast<std::uint8_t>(choice));
  }
  return true;
}

int CVManualModePhaseAppearance::PreparePrintPage(int page, bool requiredDataOnly) {
  if (!requiredDataOnly) return 2;
  const int phases = std::min<int>(CDPhases::NumPhases(), kPhases);
  for (int s = 0; s < CDStages::NumStages(); ++s) {
    const CDStage* stage = CDStages::GetStage(s);
    if (!stage) continue;
    const ByteArray& in = stage->GetPhases();
    const ByteArray& fixed = stage->GetFixedPhases();
    for (std::size_t p = 0; p < static_cast<std::size_t>(phases); ++p) {
      // An entry beyond the end of either array counts as 0. With 1 in the stage's phases and a
      // fixed array too short for that phase, 1 differs from 0 and the phase is optional; with 1
      // in both it is not.
      const std::uint8_t a = p < in.size() ? in[p] : 0;
      const std::uint8_t b = p < fixed.size() ? fixed[p] : 0;
      if (a != b) return 2;  // an optional phase
    }
  }
  return page == 0 ? 1 : 0;
}
