/*
 * Runs the form that gives each stage its three UTC bit names and sets the mode replies.
 * LoadFrmData copies the signal object into the member arrays and then has UpdateData(false) show
 * them. SaveFrmData goes the other way: it fetches the typed values, turns them to upper case,
 * checks every stage and writes back only when the whole form passes. Loading has to come first,
 * because it sets the signals pointer that the checks and writes use. The mode boxes are tied to
 * their flags by a running index, so each walk over the box table must keep the same order.
 */
#include "forms/timing/UTCStageData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "datamodel/Stages.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The stage number put into these messages counts from 0, as do the row labels on the form.
constexpr int kFInvalid = 40460;     // "UTC - Stage %d F bit definition contains invalid characters."
constexpr int kGInvalid = 40461;     // "UTC - Stage %d G bit definition contains invalid characters."
constexpr int kSDInvalid = 40462;    // "UTC - Stage %d SD bit definition contains invalid characters."
constexpr int kFNotControl = 40463;  // "UTC - Stage %d F bit not defined as a UTC Control Signal."
constexpr int kGNotReply = 40464;    // "UTC - Stage %d G bit not defined as a UTC Reply Signal."
constexpr int kSDNotReply = 40465;   // "UTC - Stage %d SD bit not defined as a UTC Reply Signal."
constexpr unsigned kUtcFacility = 4;
constexpr int kStages = CVUTCStageData::kStages;
// Two blocks share the stages evenly, so kStages has to be even; with an odd count the last stage
// would get no row.
constexpr int kBlockRows = kStages / 2;

// Entry r labels row r of kModeBoxes, so the two tables must be reordered together.
const char* const kConditions[] = {
    "Manual Mode Operative:",
    "Manual Mode Selected:",
    "No Lamp Power, or Lamps Off due to RLM or Part Time:",
    "Detector Fault:",
    "Normal NOT selected on the\nManual Panel:",
    "RR Button Selected:",
};
// Column captions for the three boxes of a kModeBoxes row, in the same order.
const char* const kReplyCaptions[] = {"G1/G2", "RR", "DF"};

// ---- template 166, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 25;
constexpr int kStageWidth = 44;
constexpr int kBitWidth = 96;
constexpr int kBitPitch = 102;
constexpr int kBlockWidth = kStageWidth + 6 + 3 * kBitPitch;
// A block is 44 + 6 + 3 * 102 = 356 wide, so the second starts at 24 + 356 + 30 = 410 and the form
// is 410 + 356 + 24 = 790 wide.
constexpr int kBlockLeft[] = {24, 24 + kBlockWidth + 30};
constexpr int kHeadingTop = 30;
constexpr int kFirstRowTop = kHeadingTop + 40;
constexpr int kModeGroupTop = kFirstRowTop + kBlockRows * kRowPitch + 14;
constexpr int kModeRowPitch = 30;
constexpr int kModeGroupHeight = 30 + 6 * kModeRowPitch + 10;
constexpr int kNoteTop = kModeGroupTop + kModeGroupHeight + 10;
constexpr int kFormWidth = kBlockLeft[1] + kBlockWidth + 24;
constexpr int kFormHeight = kNoteTop + 50;

// Block 0 holds the lower half of the stages and block 1 the upper half, both running downwards.
void BuildStageBlock(CVBaseFrm& form, int block) {
  const int left = kBlockLeft[block];
  const int bitLeft = left + kStageWidth + 6;
  AddLabel(form, 0, QStringLiteral("Stage"), QRect(left, kHeadingTop + 18, kStageWidth, 18));
  const char* const headings[] = {"Force\nBit", "Green\nConfirm Bit", "Demand\nConfirm Bit"};
  for (int column = 0; column < 3; ++column)
    AddLabel(form, 0, QString::fromLatin1(headings[column]),
             QRect(bitLeft + column * kBitPitch, kHeadingTop, kBitWidth, 36));
  for (int row = 0; row < kBlockRows; ++row) {
    const int stage = block * kBlockRows + row;
    const int top = kFirstRowTop + row * kRowPitch;
    AddLabel(form, 0, QString::number(stage), QRect(left + 8, top, kStageWidth - 8, kLineHeight));
    const int ids[] = {CVUTCStageData::FBitId(stage), CVUTCStageData::GBitId(stage),
                       CVUTCStageData::SDBitId(stage)};
    for (int column = 0; column < 3; ++column) {
      SetUpperCaseStyle(
          AddEdit(form, ids[column], QRect(bitLeft + column * kBitPitch, top, kBitWidth, kLineHeight)));
    }
  }
}

void BuildModeGroup(CVBaseFrm& form) {
  AddGroup(form, 0, QStringLiteral("Mode Data Definitions"),
           QRect(kBlockLeft[0] - 9, kModeGroupTop, kFormWidth - 2 * (kBlockLeft[0] - 9), kModeGroupHeight))
      ->lower();
  const int labelLeft = kBlockLeft[0] + 6;
  const int boxLeft = labelLeft + 380;
  for (int row = 0; row < 6; ++row) {
    const int top = kModeGroupTop + 28 + row * kModeRowPitch;
    AddLabel(form, 0, QString::fromLatin1(kConditions[row]), QRect(labelLeft, top - 6, 370, 34))
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < 3; ++column) {
      const CVUTCStageData::ModeBox& mode = CVUTCStageData::kModeBoxes[row][column];
      auto* box = AddCheck(form, mode.id, QString::fromLatin1(kReplyCaptions[column]),
                           QRect(boxLeft + column * 110, top, 100, kLineHeight));
      // A reply the controller never gives in this condition.
      if (!mode.flag) box->setEnabled(false);
    }
  }
}

void BuildTemplate(CVBaseFrm& form) {
  QGroupBox* frame =
      AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("UTC Stage and Mode Data Definitions"),
               QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildStageBlock(form, 0);
  BuildStageBlock(form, 1);
  BuildModeGroup(form);
  auto* note =
      AddLabel(form, 0,
               QStringLiteral("If UTC Reply Confirms are required for a Controller Fault (CF) OR for "
                              "separate MC and RR replies, Conditioning must be used."),
               QRect(kBlockLeft[0], kNoteTop, kFormWidth - 2 * kBlockLeft[0], 36));
  note->setWordWrap(true);
  // The mode group was lowered beneath everything built before it, this frame included. Lowering
  // the frame last puts it at the very back again, behind the group and the edits.
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

}  // namespace

// Only entries with a flag take a place in m_modeFlags, counted row by row: the rows hold 2, 2, 1,
// 1, 2 and 2 of them, ten in all. The DF box for a detector fault is thus index 5. Binding another
// box means raising kBoundFlags too, or the walks would run past the end of the array.
const std::array<std::array<CVUTCStageData::ModeBox, 3>, 6> CVUTCStageData::kModeBoxes{{
    {{{1350, &CDUTCSignals::m_manOpG1}, {1351, &CDUTCSignals::m_manOpRR}, {1352, nullptr}}},
    {{{1353, &CDUTCSignals::m_manSelG1}, {1354, &CDUTCSignals::m_manSelRR}, {1355, nullptr}}},
    {{{1356, &CDUTCSignals::m_noLampG1}, {1357, nullptr}, {1358, nullptr}}},
    {{{1359, nullptr}, {1360, nullptr}, {1361, &CDUTCSignals::m_detFltDF}}},
    {{{1362, &CDUTCSignals::m_notNormalG1}, {1363, &CDUTCSignals::m_notNormalRR}, {1364, nullptr}}},
    {{{1365, &CDUTCSignals::m_remoteReconnectG1},
      {1366, &CDUTCSignals::m_remoteReconnectRR},
      {1367, nullptr}}},
}};

// Both branches form one run: stage 29 gives 2371 and stage 30 gives 2372.
int CVUTCStageData::FBitId(int stage) { return stage < 30 ? 2342 + stage : 2372 + (stage - 30); }

// The plain run ends at 1629 for stage 29, since 1630 begins the SD ids. From stage 30 the two
// kinds alternate, G on the even ids: 1660 for stage 30, 1662 for stage 31.
int CVUTCStageData::GBitId(int stage) { return stage < 30 ? 1600 + stage : 1660 + 2 * (stage - 30); }

// The plain run ends at 1659, just below the G id of stage 30; after that SD takes the odd ids,
// 1661 for stage 30 and 1663 for stage 31.
int CVUTCStageData::SDBitId(int stage) { return stage < 30 ? 1630 + stage : 1661 + 2 * (stage - 30); }

// Binds each control to an array element of this object. The arrays have a fixed size, so the
// addresses handed over stay good as long as the form lives.
CVUTCStageData::CVUTCStageData() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int stage = 0; stage < kStages; ++stage) {
    m_exchange.Add(FBitId(stage), ExchangeKind::Text, &m_fBits[stage]);
    m_exchange.Add(GBitId(stage), ExchangeKind::Text, &m_gBits[stage]);
    m_exchange.Add(SDBitId(stage), ExchangeKind::Text, &m_sdBits[stage]);
  }
  std::size_t flag = 0;
  for (const auto& row : kModeBoxes)
    for (const ModeBox& mode : row)
      if (mode.flag) m_exchange.Add(mode.id, ExchangeKind::Check, &m_modeFlags[flag++]);
}

void CVUTCStageData::Undo() {}

// ---------------------------------------------------------------- loading

void CVUTCStageData::LoadFrmData() {
  CDUTCSignals* utcSignals = CDUTCSignals::GetInstance();
  if (!utcSignals) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDUTCSignals object in CVUTCStageData::LoadFrmData"));
    return;
  }
  m_pSignals = utcSignals;
  // With 8 stages in the model, stages 0 to 7 can be edited, while 8 and above are disabled and
  // blank.
  const int stagesInUse = std::min<int>(CDStages::NumStages(), kStages);
  for (int stage = 0; stage < kStages; ++stage) {
    const bool inUse = stage < stagesInUse;
    for (int id : {FBitId(stage), GBitId(stage), SDBitId(stage)}) inUse ? EnableItem(id) : DisableItem(id);
    // Stages that do not exist show blanks, which storing the screen writes back.
    m_fBits[stage] = inUse ? utcSignals->GetFBitName(stage) : QString();
    m_gBits[stage] = inUse ? utcSignals->GetGBit(stage) : QString();
    m_sdBits[stage] = inUse ? utcSignals->GetSDBit(stage) : QString();
  }
  std::size_t flag = 0;
  for (const auto& row : kModeBoxes)
    for (const ModeBox& mode : row)
      if (mode.flag) m_modeFlags[flag++] = utcSignals->*mode.flag != 0;
  // Has to follow the filling of all the arrays, as it is their contents that reach the controls.
  UpdateData(false);
}

// ---------------------------------------------------------------- checks

bool CVUTCStageData::SaveFrmData() {
  // A form that could not be filled checks and writes nothing.
  if (!m_pSignals) return true;
  StartValidation();
  UpdateData(true);
  // When this check fails, the save ends here with the current validity and nothing is written.
  if (!CheckFacilityEnabled(kUtcFacility)) return m_bValid;
  // Comes before the checks, so that the text looked up among the signals is the same text that is
  // stored later.
  MakeBitsUpper();
  // A failing stage does not stop the loop, so one save gathers the error lines of all stages.
  for (int stage = 0; stage < kStages; ++stage) ValidateStage(stage);
  if (!FinishValidation()) return false;
  // Bits and modes are written only after every stage has passed, so a refused form leaves the
  // signals as they were.
  WriteBitData();
  WriteModeData();
  return true;
}

void CVUTCStageData::MakeBitsUpper() {
  for (auto* texts : {&m_fBits, &m_gBits, &m_sdBits})
    for (QString& text : *texts) text = text.toUpper();
}

// The three checks share one result that they only ever turn to false, so a later text that passes
// cannot hide an earlier failure.
bool CVUTCStageData::ValidateStage(int stage) {
  bool valid = true;
  CheckFBit(stage, valid);
  CheckReplyBit(m_gBits[stage], stage, kGInvalid, kGNotReply, valid);
  CheckReplyBit(m_sdBits[stage], stage, kSDInvalid, kSDNotReply, valid);
  return valid;
}

// A force bit names a control bit, or follows a flag: "*" or "#*" and SCR, RGH, SCRT or ROUGH 0 to 15.
void CVUTCStageData::CheckFBit(int stage, bool& valid) {
  const QString& text = m_fBits[stage];
  // More than two characters are asked for so that something is left after "#*". A shorter text
  // such as "*A" is checked as an ordinary name.
  const bool flagForm =
      text.size() > 2 && (text.startsWith(QLatin1Char('*')) || text.startsWith(QLatin1String("#*")));
  // The cut is made after the "*" wherever it stands, so "*SCR3" and "#*SCR3" both hand on "SCR3".
  const bool passes = flagForm ? IsScrReference(text.mid(text.indexOf(QLatin1Char('*')) + 1))
                               : ValidateFieldReference(text, true, true, true, true);
  // A text gets one error line at most, as the name is looked up only when its form is right. Flag
  // forms and empty texts are not looked up, so a stage may go without a force bit.
  if (!passes) {
    AddErrorLine(FormatText(LoadText(kFInvalid), {stage}));
    valid = false;
  } else if (!flagForm && !text.isEmpty() && !m_pSignals->HasControlBitName(text)) {
    AddErrorLine(FormatText(LoadText(kFNotControl), {stage}));
    valid = false;
  }
}

// A confirm bit names a reply bit, or follows a flag: "*" and SCR, RGH, SCRT or ROUGH 0 to 15.
void CVUTCStageData::CheckReplyBit(const QString& text, int stage, int invalidMessage, int notReplyMessage,
                                   bool& valid) {
  // Only a leading "*" makes a flag here; "#*SCR3" is a flag for a force bit but is checked as an
  // ordinary name for a confirm bit.
  const bool flagForm = text.size() > 1 && text.startsWith(QLatin1Char('*'));
  const bool passes =
      flagForm ? IsScrReference(text.mid(1)) : ValidateFieldReference(text, true, true, true, true);
  if (!passes) {
    AddErrorLine(FormatText(LoadText(invalidMessage), {stage}));
    valid = false;
  } else if (!flagForm && !text.isEmpty() && !m_pSignals->HasReplyBitName(text)) {
    AddErrorLine(FormatText(LoadText(notReplyMessage), {stage}));
    valid = false;
  }
}

// ---------------------------------------------------------------- writing back

void CVUTCStageData::WriteBitData() {
  for (int stage = 0; stage < kStages; ++stage) {
    // Comparing first avoids a set call for an unchanged name, and the change mark is raised only
    // when the setter returns true.
    if (m_fBits[stage] != m_pSignals->GetFBitName(stage) && m_pSignals->SetFBitName(stage, m_fBits[stage]))
      m_bDataChanged = true;
    if (m_gBits[stage] != m_pSignals->GetGBit(stage) && m_pSignals->SetGBitName(stage, m_gBits[stage]))
      m_bDataChanged = true;
    if (m_sdBits[stage] != m_pSignals->GetSDBit(stage) && m_pSignals->SetSDBitName(stage, m_sdBits[stage]))
      m_bDataChanged = true;
  }
}

// Walks the table as LoadFrmData does, advancing the index only for bound boxes. A stored byte
// above 1 was loaded as ticked and is therefore passed on as 1.
void CVUTCStageData::WriteModeData() {
  std::size_t flag = 0;
  for (const auto& row : kModeBoxes)
    for (const ModeBox& mode : row)
      if (mode.flag)
        StoreIfChanged(m_pSignals->*mode.flag, static_cast<std::uint8_t>(m_modeFlags[flag++] ? 1 : 0));
}
