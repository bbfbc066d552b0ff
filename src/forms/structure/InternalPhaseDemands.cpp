/*
 * Shows and edits four settings per phase: three yes/no demand flags as check boxes and one
 * revertive phase picked from a list. A table pairs the boxes of each flag with its getter and
 * setter, so loading and saving loop over that table. Loading fills the lists before it selects
 * entries in them, then disables the slots of phases the configuration does not have. Saving
 * compares the controls with the stored values and writes back just the differences.
 */
#include "forms/structure/InternalPhaseDemands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QListView>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "forms/controls/TemplateControls.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVInternalPhaseDemands;
using PhaseFormTemplate::Kind;

// The three flags of a phase, each with its column of check boxes.
struct DemandFlag {
  // Gives the control id of the flag's box for a phase; BuildTemplate places the boxes with the
  // same functions, so both sides agree on the ids.
  int (*id)(int phase);
  std::uint8_t (CDPhase::*get)() const;
  void (CDPhase::*set)(std::uint8_t);
};
const DemandFlag kFlags[] = {
    {&Form::StartUpId, &CDPhase::GetDemandedOnStrtUp, &CDPhase::SetDemandedOnStrtUp},
    {&Form::LeavingManualId, &CDPhase::GetDemandedLeavingFTMAN, &CDPhase::SetDemandedLeavingFTMAN},
    {&Form::UnlatchedMaxId, &CDPhase::GetUnlDemStartMaxs, &CDPhase::SetUnlDemStartMaxs},
};

// ---- the template, in dialog units: four groups, each two rows of 16 phases
constexpr int kFormWidth = 490;
// The first group starts below the frame's title line.
constexpr int kFirstGroupTop = 16;
// In the second row a list starts at 12 + 22 + 8 = 42 and is 12 high, so it ends at 54, inside the
// 58. The pitch of 62 leaves 4 units between groups.
constexpr int kGroupHeight = 58;
constexpr int kGroupPitch = 62;
// Wide enough for a drop-down list that shows "D2".
constexpr int kColumnPitch = 29;

void AddDemandGroup(CVBaseFrm& form, const char* title, int top, int (*id)(int), bool list) {
  PhaseFormTemplate::Place(form, Kind::Group, 0, QString::fromLatin1(title),
                           QRect(8, top, kFormWidth - 16, kGroupHeight));
  for (int phase = 0; phase < Form::kPhaseSlots; ++phase) {
    // Phase 17 lands in column 1 of the second row: x = 16 + 29 = 45, y = top + 12 + 22.
    const int x = 16 + (phase % 16) * kColumnPitch;
    const int y = top + 12 + (phase / 16) * 22;
    PhaseFormTemplate::Place(form, Kind::Label, 0, CVBaseFrm::GetPhaseLetter(phase), QRect(x + 2, y, 20, 8));
    if (list)
      PhaseFormTemplate::Place(form, Kind::List, id(phase), QString(), QRect(x, y + 8, 28, 12));
    else
      PhaseFormTemplate::Place(form, Kind::Check, id(phase), QString(), QRect(x + 2, y + 9, 12, 10));
  }
}

}  // namespace

void CVInternalPhaseDemands::BuildTemplate(CVBaseFrm& form) {
  AddDemandGroup(form, "Start-up Vehicle Responsive Demands", kFirstGroupTop, &StartUpId, false);
  AddDemandGroup(form, "Demands Inserted When Leaving Manual and Fixed Time Modes",
                 kFirstGroupTop + kGroupPitch, &LeavingManualId, false);
  AddDemandGroup(form, "Unlatched Demands that Start Max Timers", kFirstGroupTop + 2 * kGroupPitch,
                 &UnlatchedMaxId, false);
  AddDemandGroup(form, "Revertive Phase Demands", kFirstGroupTop + 3 * kGroupPitch, &RevertiveId, true);
  PhaseFormTemplate::Frame(form, kFormWidth, kFirstGroupTop + 8 + 4 * kGroupPitch);
}

CVInternalPhaseDemands::CVInternalPhaseDemands() : CVBaseFrm(kTemplateId, &BuildTemplate) {}

QCheckBox* CVInternalPhaseDemands::Box(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

QComboBox* CVInternalPhaseDemands::List(int phase) const {
  return qobject_cast<QComboBox*>(Control(RevertiveId(phase)));
}

// The lists must be filled before SetControls runs, because setting a current index on an empty
// list selects nothing.
void CVInternalPhaseDemands::FillRevertiveLists() {
  const QStringList entries = PhaseFormTemplate::PhaseEntries();
  for (int phase = 0; phase < kPhaseSlots; ++phase)
    if (QComboBox* list = List(phase)) SetListEntries(list, entries);
}

// Copies the stored values into the controls, for loading and for undo alike. The revertive byte
// is shifted by one and cut back to a byte: 255 + 1 wraps to entry 0, and phase 4 gives entry 5.
void CVInternalPhaseDemands::SetControls() {
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase) {
    const CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    for (const DemandFlag& flag : kFlags)
      if (QCheckBox* box = Box(flag.id(phase))) box->setChecked((data->*flag.get)() != 0);
    // Undo comes through here again, so the id is added just once.
    if (!m_quietInitIds.contains(StartUpId(phase))) m_quietInitIds.append(StartUpId(phase));
    // None (255) selects the blank entry, phase k entry k + 1.
    if (QComboBox* list = List(phase))
      list->setCurrentIndex(static_cast<std::uint8_t>(data->GetRevDem() + 1));
  }
}

void CVInternalPhaseDemands::LoadFrmData() {
  if (CDPhases::GetPointer()) {
    FillRevertiveLists();
    SetControls();
  } else {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhase object(s) in CVInternalPhaseDemands::LoadFrmData"));
  }
  // With 20 phases, the controls of slots 20 to 31 are disabled.
  for (int phase = CDPhases::NumPhases(); phase < kPhaseSlots; ++phase)
    for (int id : {StartUpId(phase), LeavingManualId(phase), UnlatchedMaxId(phase), RevertiveId(phase)})
      DisableItem(id);
  // Comes last because it needs the ids that SetControls has gathered.
  ApplyQuietInitialisation();
}

// The stored values stay untouched until a save, so reading them again drops the edits.
void CVInternalPhaseDemands::Undo() { SetControls(); }

bool CVInternalPhaseDemands::SaveFrmData() {
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    for (const DemandFlag& flag : kFlags) {
      const QCheckBox* box = Box(flag.id(phase));
      if (!box) continue;
      // Compared as yes or no: a stored byte of 2 with the box ticked counts as unchanged and is
      // kept.
      if (box->isChecked() == ((data->*flag.get)() != 0)) continue;
      (data->*flag.set)(box->isChecked() ? 1 : 0);
      m_bDataChanged = true;
    }
    const QComboBox* list = List(phase);
    // A list that could not show the stored demand (no selection) keeps it.
    if (!list || list->currentIndex() < 0) continue;
    const auto demand =
        static_cast<std::uint8_t>(list->currentIndex() - 1);  // the blank entry gives 255, none
    if (demand == data->GetRevDem()) continue;
    data->SetRevDem(demand);
    m_bDataChanged = true;
  }
  m_bValid = true;
  return true;
}
