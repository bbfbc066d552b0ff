/*
 * Edits the fixed-time settings: a next stage and a time for each stage, and the phases demanded
 * and extended under fixed time to current max. UpdateData moves data between the controls and the
 * value and check arrays; LoadFrmData fills those from CDFixedTime through the working byte
 * arrays, and SaveFrmData goes the other way, writing to CDFixedTime after FinishValidation has
 * passed. SetSectionFlags, run on loading, sets the two flags that decide which section is
 * enabled, checked and stored, so a save relies on an earlier load.
 */
#include "forms/timing/FixedTime.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <climits>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/FixedTime.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNextStageInvalid = 40124;    // "The Next Stage entered for Stage %d is invalid\r\n"
constexpr int kNextStageIsCurrent = 42406;  // "... for Stage %d cannot be the Current Stage."
constexpr int kNextStageOtherStream = 42407;
constexpr int kTimeInvalid = 40125;         // "The time value in set %d is invalid\r\n"
constexpr int kNextStageBlank = 42394;      // "The Next Stage for Stage(s) %s cannot be blank ..."
constexpr unsigned kBlankRefusedIssue = 1;  // of firmware 47514
constexpr int kMaxTime = static_cast<int>(CDFixedTime::kTimeRange.high);
const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 177, in pixels at the forms' font
constexpr int kStageColumns = 8;
constexpr int kStageRows = 4;
constexpr int kPhaseColumns = 16;
constexpr int kFormWidth = 780;
constexpr int kGroupLeft = 15;
constexpr int kGroupWidth = 750;
constexpr int kStageGroupTop = 25;
constexpr int kStageRowTop = 45;
// Each row holds three lines at offsets 0, 24 and 50; the last ends at 72, which leaves 14 pixels
// before the next row.
constexpr int kStageRowHeight = 86;
constexpr int kStageCaptionWidth = 95;
constexpr int kStageColumnLeft = 125;
constexpr int kStageColumnWidth = 78;
constexpr int kEditWidth = 50;
constexpr int kLineHeight = 22;
constexpr int kPhaseGroupTop = kStageGroupTop + 20 + kStageRows * kStageRowHeight + 15;
constexpr int kPhaseRowHeight = 80;
constexpr int kPhaseColumnLeft = 95;
constexpr int kPhaseColumnWidth = 41;
constexpr int kNoteTop = kPhaseGroupTop + 20 + 2 * kPhaseRowHeight + 15;

const char* const kRowCaptions[] = {"Current Stage", "Next Stage", "Time"};

void BuildStageSection(CVBaseFrm& form) {
  AddGroup(form, CVFixedTime::kStageMovesGroupId,
           QStringLiteral("Stage Moves && Times (Not Fixed Time to Current Max)"),
           QRect(kGroupLeft, kStageGroupTop, kGroupWidth, 20 + kStageRows * kStageRowHeight));
  for (int row = 0; row < kStageRows; ++row) {
    const int top = kStageRowTop + row * kStageRowHeight;
    const int lineTops[] = {top, top + 24, top + 50};
    // Label indices 0 to 11 go to the captions of the four rows and those from 12 to the stage
    // numbers: stage 9 has 3 x 4 + 9 = 21. EnableSections switches the labels by this index, so
    // the two ranges must not overlap.
    for (int line = 0; line < 3; ++line)
      AddLabel(form, CVFixedTime::SectionLabelId(3 * row + line), QString::fromLatin1(kRowCaptions[line]),
               QRect(kGroupLeft + 10, lineTops[line], kStageCaptionWidth, kLineHeight),
               Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < kStageColumns; ++column) {
      const int stage = row * kStageColumns + column;
      const int left = kStageColumnLeft + column * kStageColumnWidth;
      AddLabel(form, CVFixedTime::SectionLabelId(3 * kStageRows + stage), QString::number(stage),
               QRect(left, top, kEditWidth, kLineHeight), Qt::AlignCenter);
      AddDigitsEdit(form, CVFixedTime::NextStageId(stage), QRect(left, lineTops[1], kEditWidth, kLineHeight));
      AddDigitsEdit(form, CVFixedTime::TimeId(stage), QRect(left, lineTops[2], kEditWidth, kLineHeight));
    }
  }
}

void BuildPhaseSection(CVBaseFrm& form) {
  AddGroup(form, CVFixedTime::kPhasesGroupId,
           QStringLiteral("Phases Demanded and Extended under Fixed Time to Current Max."),
           QRect(kGroupLeft, kPhaseGroupTop, kGroupWidth, 20 + 2 * kPhaseRowHeight));
  for (int row = 0; row < 2; ++row) {
    const int top = kPhaseGroupTop + 20 + row * kPhaseRowHeight;
    // The captions and phase letters of this section have id 0; EnableSections switches the check
    // boxes alone here.
    AddLabel(form, 0, QStringLiteral("Demand"), QRect(kGroupLeft + 10, top + 20, 70, kLineHeight),
             Qt::AlignLeft | Qt::AlignVCenter);
    AddLabel(form, 0, QStringLiteral("Extend"), QRect(kGroupLeft + 10, top + 44, 70, kLineHeight),
             Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < kPhaseColumns; ++column) {
      const int phase = row * kPhaseColumns + column;
      const int left = kPhaseColumnLeft + column * kPhaseColumnWidth;
      AddLabel(form, 0, CVBaseFrm::GetPhaseLetter(phase), QRect(left, top, 36, 18), Qt::AlignCenter);
      AddCheck(form, CVFixedTime::DemandId(phase), QString(), QRect(left + 10, top + 20, 22, kLineHeight));
      AddCheck(form, CVFixedTime::ExtendId(phase), QString(), QRect(left + 10, top + 44, 22, kLineHeight));
    }
  }
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Fixed Time"),
           QRect(5, 5, kFormWidth - 10, kNoteTop + 70));
  BuildStageSection(form);
  BuildPhaseSection(form);
  auto* note = AddLabel(
      form, CVFixedTime::kNoteId,
      QStringLiteral(
          "Note:\nFixed Time mode may be used by the Reserve State, therefore, the Stage Moves and Times "
          "section should always be configured (unless Linked Fixed Time is selected instead)."),
      QRect(kGroupLeft, kNoteTop, kGroupWidth, 50));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Stays hidden until LoadFrmData finds m_bFirmware47514Iss1 set.
  note->hide();
  form.resize(kFormWidth, kNoteTop + 80);
}

}  // namespace

CVFixedTime::CVFixedTime()
    : CVBaseFrm(kTemplateId, BuildTemplate),
      m_nextStage(kEntries, CDFixedTime::kNoStage),
      m_time(kEntries, 0),
      m_demandPhase(kEntries, 0),
      m_extendPhase(kEntries, 0) {
  // INT_MAX stands for a blank box; CheckStage turns it into "no value".
  m_nextStageValues.fill(INT_MAX);
  m_timeValues.fill(INT_MAX);
  // The stage count is taken once and capped at the array size; the phase count, by contrast, is
  // read afresh at each use.
  m_nStages = std::min<int>(CDStages::NumStages(), kEntries);
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  m_bFirmware47514Iss1 =
      general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kBlankRefusedIssue);
  for (int i = 0; i < kEntries; ++i) {
    m_exchange.Add(NextStageId(i), ExchangeKind::IntOrBlank, &m_nextStageValues[static_cast<std::size_t>(i)]);
    m_exchange.Add(TimeId(i), ExchangeKind::IntOrBlank, &m_timeValues[static_cast<std::size_t>(i)]);
    m_exchange.Add(DemandId(i), ExchangeKind::Check, &m_demandChecks[static_cast<std::size_t>(i)]);
    m_exchange.Add(ExtendId(i), ExchangeKind::Check, &m_extendChecks[static_cast<std::size_t>(i)]);
  }
}

// Without site data the flags keep their former values. The phase section depends on the
// current-max setting alone, the stage moves on both settings and the firmware.
void CVFixedTime::SetSectionFlags() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return;
  const bool linked = site->GetLinkedFTReqd() != 0;
  const bool toCurrentMax = site->GetFTToCurMaxReqd() != 0;
  m_bStageMovesLive = CDFixedTime::StageMovesLive(linked, toCurrentMax, m_bFirmware47514Iss1);
  m_bPhasesLive = toCurrentMax;
}

// Uses the flags, so SetSectionFlags has to run first. A box is enabled when its section is live
// and its stage or phase exists; the section labels follow the flag alone, whatever the stage
// count.
void CVFixedTime::EnableSections() {
  const int phases = std::min<int>(CDPhases::NumPhases(), kEntries);
  for (int s = 0; s < kEntries; ++s) {
    const bool enabled = s < m_nStages && m_bStageMovesLive;
    for (int id : {NextStageId(s), TimeId(s)}) enabled ? EnableItem(id) : DisableItem(id);
  }
  for (int i = 0; i < kSectionLabels; ++i)
    m_bStageMovesLive ? EnableItem(SectionLabelId(i)) : DisableItem(SectionLabelId(i));
  for (int p = 0; p < kEntries; ++p) {
    const bool enabled = p < phases && m_bPhasesLive;
    for (int id : {DemandId(p), ExtendId(p)}) enabled ? EnableItem(id) : DisableItem(id);
  }
}

void CVFixedTime::LoadFrmData() {
  CDFixedTime* data = CDFixedTime::GetInstance();
  if (!data) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDFixedTime object in CVFixedTime::LoadFrmData"));
    return;
  }
  SetSectionFlags();
  EnableSections();
  // Loading can happen more than once, so an id is added just when it is not yet a
  // quiet-initialisation control. This has to precede ApplyQuietInitialisation below.
  if (m_bStageMovesLive)
    for (int s = 0; s < m_nStages; ++s)
      if (!IsQuietInitControl(NextStageId(s))) m_quietInitIds.append(NextStageId(s));
  if (m_bFirmware47514Iss1) ShowItem(kNoteId, true);

  const auto copy = [](const ByteArray& stored, ByteArray& working, std::uint8_t fill) {
    // The stored array may be shorter or longer than kEntries: with 20 stored bytes, entries 0 to
    // 19 are copied and the rest keep the fill value; bytes beyond kEntries are left out.
    working.assign(kEntries, fill);
    std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), kEntries), working.begin());
  };
  copy(data->m_nextStage, m_nextStage, CDFixedTime::kNoStage);
  copy(data->m_time, m_time, 0);
  copy(data->m_ftMaxDemPhase, m_demandPhase, 0);
  copy(data->m_ftMaxExtPhase, m_extendPhase, 0);
  for (std::size_t i = 0; i < kEntries; ++i) {
    // A stored kNoStage is shown as a blank box, while a time of 0 is shown as 0. A phase byte
    // other than 0 counts as checked.
    m_nextStageValues[i] = m_nextStage[i] == CDFixedTime::kNoStage ? INT_MAX : m_nextStage[i];
    m_timeValues[i] = m_time[i];
    m_demandChecks[i] = m_demandPhase[i] != 0;
    m_extendChecks[i] = m_extendPhase[i] != 0;
  }
  ApplyQuietInitialisation();
  UpdateData(false);
}

// Nothing is reloaded: the boxes show again what the form last loaded or read, as Edit > Undo's refresh
// of the controls does for a form whose Undo has nothing of its own to do.
void CVFixedTime::Undo() { UpdateData(false); }

// Checks one stage and copies acceptable entries to the working arrays; CDFixedTime is not touched
// here. Refused blanks are collected in blankStages so that SaveFrmData can name them in one
// message.
void CVFixedTime::CheckStage(int s, QStringList& blankStages) {
  const auto at = static_cast<std::size_t>(s);
  const int next = m_nextStageValues[at];
  const std::optional<long long> typed = next == INT_MAX ? std::nullopt : std::optional<long long>(next);
  using Fault = CDFixedTime::NextStageFault;
  switch (CDFixedTime::CheckNextStage(s, typed, m_bFirmware47514Iss1)) {
    case Fault::kBlank:
      blankStages << QString::number(s);
      // Set here because the error line for blanks is added after the loop over the stages.
      m_bValid = false;
      break;
    case Fault::kNoSuchStage: AddErrorLine(FormatText(LoadText(kNextStageInvalid), {s})); break;
    case Fault::kItself: AddErrorLine(FormatText(LoadText(kNextStageIsCurrent), {s}) + kLineEnd); break;
    case Fault::kOtherStream:
      AddErrorLine(FormatText(LoadText(kNextStageOtherStream), {s}) + kLineEnd);
      break;
    case Fault::kNone:
      // A blank that passes the check is kept as kNoStage. A typed number is taken only while the
      // form is valid: after a refused blank at stage 3, the number of stage 4 is still checked
      // but not copied.
      if (!typed)
        m_nextStage[at] = CDFixedTime::kNoStage;
      else if (m_bValid)
        m_nextStage[at] = static_cast<std::uint8_t>(next);
      break;
  }
  const int time = m_timeValues[at];
  // A blank time is an error, whereas a blank next stage may pass. The range test has to precede
  // the cast to a byte, which would turn 300 into 44.
  if (time == INT_MAX || time < 0 || time > kMaxTime)
    AddErrorLine(FormatText(LoadText(kTimeInvalid), {s}) + kLineEnd);
  else
    m_time[at] = static_cast<std::uint8_t>(time);
}

// Copies as many bytes as both arrays have, so the stored array keeps its size. Equal arrays
// return early and do not mark the data as changed.
void CVFixedTime::StoreIfDiffer(ByteArray& stored, const ByteArray& working) {
  if (!ByteArraysDiffer(stored, working)) return;
  std::copy_n(working.begin(), std::min(stored.size(), working.size()), stored.begin());
  m_bDataChanged = true;
}

bool CVFixedTime::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  // A section that is not live is left out of the checks here and of the storing below, so its
  // stored data stays as it is.
  if (m_bStageMovesLive) {
    QStringList blankStages;
    for (int s = 0; s < m_nStages; ++s) CheckStage(s, blankStages);
    if (!blankStages.isEmpty())
      AddErrorLine(FormatText(LoadText(kNextStageBlank), {blankStages.join(QStringLiteral(", "))}) +
                   kLineEnd);
  }
  if (m_bPhasesLive) {
    const int phases = std::min<int>(CDPhases::NumPhases(), kEntries);
    // Phases beyond the count keep the bytes they were loaded with. For the others a box gives 0
    // or 1, so a loaded 5 shows as checked and, left so, is saved as 1.
    for (std::size_t p = 0; p < static_cast<std::size_t>(phases); ++p) {
      m_demandPhase[p] = m_demandChecks[p] ? 1 : 0;
      m_extendPhase[p] = m_extendChecks[p] ? 1 : 0;
    }
  }
  // A box that does not hold a number makes the form invalid without a line of its own.
  m_strIntegerError.clear();
  if (!FinishValidation()) return false;

  CDFixedTime* data = CDFixedTime::GetInstance();
  if (!data) return true;
  if (m_bStageMovesLive) {
    StoreIfDiffer(data->m_nextStage, m_nextStage);
    StoreIfDiffer(data->m_time, m_time);
  }
  if (m_bPhasesLive) {
    StoreIfDiffer(data->m_ftMaxDemPhase, m_demandPhase);
    StoreIfDiffer(data->m_ftMaxExtPhase, m_extendPhase);
  }
  return true;
}
