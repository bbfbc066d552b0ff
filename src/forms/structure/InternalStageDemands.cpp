/*
 * Shows and edits four yes/no flags and a window time for each stage. The flags go through a table
 * of control ids, getters and setters, while the window times are typed as text and need checking.
 * Saving therefore runs in two passes: the first reads the times and collects the errors, the
 * second writes to the stages once the check has passed. Loading also disables the exceptional
 * stage boxes on firmware that lacks them, and this has to happen before quiet initialisation is
 * applied.
 */
#include "forms/structure/InternalStageDemands.h"

#include <QCheckBox>
#include <QLineEdit>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVInternalStageDemands;
using PhaseFormTemplate::Kind;

constexpr int kInvalidWindowTime = 40068;  // "Invalid window time entered for Stage %d.\r\n"
// Taken from the data object's own range, so the form and the stored stage share one upper limit.
constexpr int kMaxWindowTime = static_cast<int>(CDStage::kWindowTimeRange.high);

// The four flags of a stage, each with its column of check boxes.
struct StageFlag {
  // Gives the control id of the flag's box for a stage; BuildTemplate uses the same functions to
  // place the boxes.
  int (*id)(int stage);
  std::uint8_t (CDStage::*get)() const;
  void (CDStage::*set)(std::uint8_t);
};
const StageFlag kFlags[] = {
    {&Form::StartUpId, &CDStage::GetDemandedOnStartUp, &CDStage::SetDemandedOnStartUp},
    {&Form::LeavingManualId, &CDStage::GetDemandedOnLeavingManOrFT, &CDStage::SetDemandedOnLeavingManOrFT},
    {&Form::UnlatchedMaxId, &CDStage::GetUnlDemToStartMaxs, &CDStage::SetUnlDemToStartMaxs},
    {&Form::ExceptionalId, &CDStage::GetExceptionalStage, &CDStage::SetExceptionalStage},
};

// ---- the template, in dialog units: five groups, each two rows of 16 stages
constexpr int kFormWidth = 420;
// The first group starts below the frame's title line.
constexpr int kFirstGroupTop = 16;
constexpr int kGroupHeight = 58;
constexpr int kGroupPitch = 62;
// The last column starts at 16 + 15 * 24 = 376 and a 22 wide number box ends at 398, inside the
// group's right edge at 412.
constexpr int kColumnPitch = 24;

void AddDemandGroup(CVBaseFrm& form, const char* title, int top, int (*id)(int), Kind kind) {
  PhaseFormTemplate::Place(form, Kind::Group, 0, QString::fromLatin1(title),
                           QRect(8, top, kFormWidth - 16, kGroupHeight));
  for (int stage = 0; stage < Form::kStageSlots; ++stage) {
    const int x = 16 + (stage % 16) * kColumnPitch;
    const int y = top + 12 + (stage / 16) * 22;
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::number(stage), QRect(x + 2, y, 20, 8));
    if (kind == Kind::Digits)
      PhaseFormTemplate::Place(form, kind, id(stage), QString(), QRect(x, y + 8, 22, 12));
    else
      PhaseFormTemplate::Place(form, kind, id(stage), QString(), QRect(x + 2, y + 9, 12, 10));
  }
}

// The number a window time box holds: 0 when it is empty, -1 when it holds no number a byte could take.
int WindowTimeOf(const QString& text) {
  // Spaces around the number are ignored, so " 12 " gives 12. Text such as "1.5", or a number too
  // long for 64 bits, fails to convert and gives -1, as a negative number does.
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  bool ok = false;
  const qlonglong value = trimmed.toLongLong(&ok);
  return ok && value >= 0 && value <= kMaxWindowTime ? static_cast<int>(value) : -1;
}

}  // namespace

void CVInternalStageDemands::BuildTemplate(CVBaseFrm& form) {
  AddDemandGroup(form, "Start-up Vehicle Responsive Demands", kFirstGroupTop, &StartUpId, Kind::Check);
  AddDemandGroup(form, "Demands Inserted When Leaving Manual and Fixed Time Modes",
                 kFirstGroupTop + kGroupPitch, &LeavingManualId, Kind::Check);
  AddDemandGroup(form, "Unlatched Demands that Start Maximum Timers", kFirstGroupTop + 2 * kGroupPitch,
                 &UnlatchedMaxId, Kind::Check);
  AddDemandGroup(form, "Window Times", kFirstGroupTop + 3 * kGroupPitch, &WindowTimeId, Kind::Digits);
  AddDemandGroup(form, "Exceptional Stages", kFirstGroupTop + 4 * kGroupPitch, &ExceptionalId, Kind::Check);
  // The last group ends at 16 + 4 * 62 + 58 = 322 and the frame is 334 high, which leaves a margin
  // of 12.
  PhaseFormTemplate::Frame(form, kFormWidth, kFirstGroupTop + 8 + 5 * kGroupPitch);
}

CVInternalStageDemands::CVInternalStageDemands() : CVBaseFrm(kTemplateId, &BuildTemplate) {}

QCheckBox* CVInternalStageDemands::Box(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

// Used for loading and for undo. Slots from NumStages() upwards are not touched here; LoadFrmData
// disables them.
void CVInternalStageDemands::SetControls() {
  for (int stage = 0; stage < CDStages::NumStages(); ++stage) {
    const CDStage* data = CDStages::GetStage(stage);
    if (!data) continue;
    for (const StageFlag& flag : kFlags)
      if (QCheckBox* box = Box(flag.id(stage))) box->setChecked((data->*flag.get)() != 0);
    SetControlText(Control(WindowTimeId(stage)), QString::number(data->GetWindowTime()));
    for (int id : {StartUpId(stage), ExceptionalId(stage)})
      if (!m_quietInitIds.contains(id)) m_quietInitIds.append(id);
  }
}

void CVInternalStageDemands::LoadFrmData() {
  if (CDStages::GetPointer())
    SetControls();
  else
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDStage object(s) in CVInternalStageDemands::LoadFrmData"));
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without a general configuration object the firmware counts as too old.
  if (!general || !general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1))
    for (int stage = 0; stage < CDStages::NumStages(); ++stage) {
      // Exceptional stages need 47514 firmware: quiet initialisation must not enable their boxes.
      DisableItem(ExceptionalId(stage));
      m_quietInitIds.removeAll(ExceptionalId(stage));
    }
  // With 10 stages, the five controls of slots 10 to 31 are disabled.
  for (int stage = CDStages::NumStages(); stage < kStageSlots; ++stage)
    for (int id : {StartUpId(stage), LeavingManualId(stage), UnlatchedMaxId(stage), WindowTimeId(stage),
                   ExceptionalId(stage)})
      DisableItem(id);
  // Acts on the id list as edited above, so it has to follow the removal of the exceptional stage
  // ids.
  ApplyQuietInitialisation();
}

void CVInternalStageDemands::Undo() { SetControls(); }

bool CVInternalStageDemands::SaveFrmData() {
  StartValidation();
  const int stages = CDStages::NumStages();
  // Sized and zeroed anew on each save, so no time from an earlier check is left over and the
  // index is the stage number.
  m_windowTimes.assign(static_cast<std::size_t>(stages), 0);
  for (int stage = 0; stage < stages; ++stage) {
    const int time = WindowTimeOf(ControlText(Control(WindowTimeId(stage))));
    // A bad time adds its message and the loop goes on, so the user sees the errors of all stages
    // at once.
    if (time < 0)
      AddErrorLine(StringTable::Instance().Format(kInvalidWindowTime, {stage}));
    else
      m_windowTimes[static_cast<std::size_t>(stage)] = static_cast<std::uint8_t>(time);
  }
  // Leaving here keeps the stored stages as they were: nothing has been written yet.
  if (!FinishValidation()) return false;

  m_bDataChanged = false;
  for (int stage = 0; stage < stages; ++stage) {
    CDStage* data = CDStages::GetStage(stage);
    if (!data) continue;
    for (const StageFlag& flag : kFlags) {
      const QCheckBox* box = Box(flag.id(stage));
      // Compared as yes or no, so a non-zero stored byte other than 1 is not rewritten when the
      // box is still ticked.
      if (!box || box->isChecked() == ((data->*flag.get)() != 0)) continue;
      (data->*flag.set)(box->isChecked() ? 1 : 0);
      m_bDataChanged = true;
    }
    const std::uint8_t time = m_windowTimes[static_cast<std::size_t>(stage)];
    if (time == data->GetWindowTime()) continue;
    data->SetWindowTime(time);
    m_bDataChanged = true;
  }
  return true;
}

// Gives 2 as soon as one stage has a window time other than zero or a ticked box. With nothing set
// it still gives 2 when the printout is not limited to required data; otherwise page 0 gives 1 and
// later pages 0.
int CVInternalStageDemands::PreparePrintPage(int page, bool requiredDataOnly) {
  for (int stage = 0; stage < CDStages::NumStages(); ++stage) {
    const CDStage* data = CDStages::GetStage(stage);
    if (data && data->GetWindowTime() != 0) return 2;
    for (const StageFlag& flag : kFlags)
      if (const QCheckBox* box = Box(flag.id(stage)); box && box->isChecked()) return 2;
  }
  if (!requiredDataOnly) return 2;
  return page == 0 ? 1 : 0;
}
