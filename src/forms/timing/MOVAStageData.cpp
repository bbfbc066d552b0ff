/*
 * Builds, fills, checks and stores the screen that ties stages to MOVA force and confirm bits,
 * together with the mode reply boxes and three timers. The constructor registers a member for each
 * input control, and UpdateData then moves values between the members and the controls in either
 * direction. Loading must find the data object first, since it sets the pointer that saving tests
 * and writes through. A save reads the controls, turns the bit texts to upper case, checks
 * everything and collects error lines, and writes only when no check has failed.
 */
#include "forms/timing/MOVAStageData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <climits>

#include "datamodel/ConfigDocText.h"
#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kForceInvalid = 42304;    // "Invalid Force Bit defined for stage %d"
constexpr int kConfirmInvalid = 42305;  // "Invalid Confirm Bit defined for stage %d"
// "MOVA Deactivate Timer invalid. Range is %s - %s (in increments of %s; the tenths must be %s)."
constexpr int kDeactivateInvalid = 93860;
constexpr int kControlTimerInvalid = 42307;  // "MOVA Control Timer invalid. Range is 1 - 255."
constexpr int kReleaseTimerInvalid = 42308;  // "MOVA Release Timer invalid. Range is 0 - 255."
constexpr unsigned kMovaModeFacility = 17;
constexpr int kStages = CVMOVAStageData::kStages;
// The stages are shown in two side-by-side blocks of this many rows, and the id functions below
// switch formula at the same boundary.
constexpr int kBlockRows = kStages / 2;
// The kernels 0 to 3 and their bits 1 to 32.
constexpr int kMaxKernel = 3;
constexpr int kMaxKernelBit = 32;

// One caption per row of kModeBoxes, in the same order. BuildModeGroup pairs them by index, so
// moving a row in one table alone would put a caption beside the wrong boxes.
const char* const kConditions[] = {
    "Manual Mode Operative:",
    "Manual Mode Selected:",
    "No Lamp Power, or Lamps Off\ndue to RLM or Part Time:",
    "Normal NOT selected on the\nManual Panel:",
    "RR Button Selected:",
};
const char* const kReplyCaptions[] = {"G1/G2", "RR/CRB"};

// ---- template 264, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 25;
constexpr int kStageWidth = 44;
constexpr int kBitWidth = 110;
constexpr int kBitPitch = 116;
constexpr int kBlockWidth = kStageWidth + 6 + 2 * kBitPitch;
// A block is 44 + 6 + 2 * 116 = 282 pixels wide, so the second starts at 24 + 282 + 40 = 346 and
// the form comes to 346 + 282 + 24 = 652.
constexpr int kBlockLeft[] = {24, 24 + kBlockWidth + 40};
constexpr int kHeadingTop = 30;
constexpr int kFirstRowTop = kHeadingTop + 40;
constexpr int kNoteTop = kFirstRowTop + kBlockRows * kRowPitch + 6;
constexpr int kModeGroupTop = kNoteTop + 34;
constexpr int kModeRowPitch = 34;
constexpr int kModeGroupHeight = 30 + 5 * kModeRowPitch + 6;
constexpr int kTimersTop = kModeGroupTop + kModeGroupHeight + 12;
constexpr int kFormWidth = kBlockLeft[1] + kBlockWidth + 24;
// The four 30-pixel rows are the UTC box and the three timers below it; a further timer needs
// another row here.
constexpr int kFormHeight = kTimersTop + 4 * 30 + 20;

void BuildStageBlock(CVBaseFrm& form, int block) {
  const int left = kBlockLeft[block];
  const int bitLeft = left + kStageWidth + 6;
  AddLabel(form, 0, QStringLiteral("Stage"), QRect(left, kHeadingTop + 18, kStageWidth, 18));
  AddLabel(form, 0, QStringLiteral("Force Bit"), QRect(bitLeft, kHeadingTop + 18, kBitWidth, 18));
  AddLabel(form, 0, QStringLiteral("Green\nConfirm Bit"),
           QRect(bitLeft + kBitPitch, kHeadingTop, kBitWidth, 36));
  for (int row = 0; row < kBlockRows; ++row) {
    // Block 0 holds the first kBlockRows stages and block 1 the rest, so the first row of block 1
    // shows stage kBlockRows.
    const int stage = block * kBlockRows + row;
    const int top = kFirstRowTop + row * kRowPitch;
    AddLabel(form, 0, QString::number(stage), QRect(left + 8, top, kStageWidth - 8, kLineHeight));
    SetUpperCaseStyle(
        AddEdit(form, CVMOVAStageData::ForceBitId(stage), QRect(bitLeft, top, kBitWidth, kLineHeight)));
    SetUpperCaseStyle(AddEdit(form, CVMOVAStageData::ConfirmBitId(stage),
                              QRect(bitLeft + kBitPitch, top, kBitWidth, kLineHeight)));
  }
}

void BuildModeGroup(CVBaseFrm& form) {
  AddGroup(form, 0, QStringLiteral("Mode Data Definitions"),
           QRect(kBlockLeft[0] - 9, kModeGroupTop, kFormWidth - 2 * (kBlockLeft[0] - 9), kModeGroupHeight))
      ->lower();
  const int labelLeft = kBlockLeft[0] + 6;
  const int boxLeft = labelLeft + 300;
  for (int row = 0; row < 5; ++row) {
    const int top = kModeGroupTop + 28 + row * kModeRowPitch;
    AddLabel(form, 0, QString::fromLatin1(kConditions[row]), QRect(labelLeft, top - 6, 290, 34))
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The column picks both the box id and its caption, so kReplyCaptions must keep the G1/G2
    // entry before RR/CRB, as each row of kModeBoxes does.
    for (int column = 0; column < 2; ++column) {
      AddCheck(form, CVMOVAStageData::kModeBoxes[row][column].id, QString::fromLatin1(kReplyCaptions[column]),
               QRect(boxLeft + column * 120, top, 110, kLineHeight));
    }
  }
}

void BuildTimers(CVBaseFrm& form) {
  const int left = kBlockLeft[0];
  AddCheck(form, CVMOVAStageData::kReportAsUtcId, QStringLiteral("Report as UTC Mode"),
           QRect(left, kTimersTop, 250, kLineHeight));
  // The deactivate timer takes a plain edit because its value is a text with tenths; a digits-only
  // box would refuse the decimal point.
  const struct {
    const char* caption;
    int id;
    bool digitsOnly;
  } timers[] = {
      {"MOVA Control Timer (x10)", CVMOVAStageData::kControlTimerId, true},
      {"MOVA Deactivate Timer", CVMOVAStageData::kDeactivateTimerId, false},
      {"MOVA Release Timer", CVMOVAStageData::kReleaseTimerId, true},
  };
  for (int n = 0; n < 3; ++n) {
    const int top = kTimersTop + 30 * (n + 1);
    AddLabel(form, 0, QString::fromLatin1(timers[n].caption), QRect(left, top, 220, kLineHeight));
    const QRect place(left + 230, top, 70, kLineHeight);
    timers[n].digitsOnly ? AddDigitsEdit(form, timers[n].id, place) : AddEdit(form, timers[n].id, place);
  }
}

void BuildTemplate(CVBaseFrm& form) {
  QGroupBox* frame = AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("MOVA Stages"),
                              QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildStageBlock(form, 0);
  BuildStageBlock(form, 1);
  AddLabel(form, 0,
           QStringLiteral(
               "NOTE: If a MOVA Kernel does not map to the same numbered stream (0-3), refer to the help."),
           QRect(kBlockLeft[0], kNoteTop, kFormWidth - 2 * kBlockLeft[0], kLineHeight));
  BuildModeGroup(form);
  BuildTimers(form);
  // Lowered last, so that the frame ends up beneath the mode group, which BuildModeGroup has
  // already lowered. The other way round, the frame would lie above that group.
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

// Reads a whole number as the C library's "%d" does: blanks, an optional
// sign, then at least one digit. Moves `at` past it; false when no digit
// follows or the number does not fit an int.
bool ScanNumber(const QString& text, int& at, int& value) {
  while (at < text.size() && text.at(at).isSpace()) ++at;
  bool negative = false;
  if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
    negative = text.at(at++) == QLatin1Char('-');
  const int first = at;
  long long number = 0;
  for (; at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'); ++at) {
    number = number * 10 + (text.at(at).unicode() - '0');
    // Testing after each digit keeps number at INT_MAX or less before the next multiplication, so
    // the long long cannot overflow however many digits follow. The test is on the size without
    // the sign, so INT_MIN is refused as well.
    if (number > INT_MAX) return false;
  }
  if (at == first) return false;
  value = static_cast<int>(negative ? -number : number);
  return true;
}

// "MOVA", the kernel 0 to 3, the separator, the bit 1 to 32; what follows is not looked at.
bool IsKernelBit(const QString& text, const QString& separator) {
  // With separator "F", "MOVA1F5" reads kernel 1 at position 4, finds the separator at 5 and reads
  // bit 5 at 6. "MOVA4F5" fails on the kernel and "MOVA1F33" on the bit. The comparison is
  // case-sensitive, which is why SaveFrmData turns the texts to upper case first.
  const QString prefix = QStringLiteral("MOVA");
  if (!text.startsWith(prefix)) return false;
  int at = prefix.size();
  int kernel = 0;
  int bit = 0;
  // ScanNumber skips blanks before a number but not after it, so "MOVA 1F5" passes while "MOVA1
  // F5" does not match the separator.
  if (!ScanNumber(text, at, kernel) || text.mid(at, separator.size()) != separator) return false;
  at += separator.size();
  if (!ScanNumber(text, at, bit)) return false;
  return kernel >= 0 && kernel <= kMaxKernel && bit >= 1 && bit <= kMaxKernelBit;
}

// The bit texts are stored in comma-terminated lists and must reach the
// controller as plain characters: a ",", "**EOO" or a character outside 32
// to 126 fails whatever else the text holds.
bool IsStorableBitText(const QString& text) {
  return IsPrintableAscii(text, false, false) && IsStorableListItem(text);
}

bool IsFlag(const QString& text) {
  // Drops the leading "*", which both callers have already found, and accepts the rest if either
  // kind of reference matches.
  const QString rest = text.mid(1);
  return CVBaseFrm::IsScrReference(rest) || CVBaseFrm::IsScrtSetReference(rest, true, true);
}

}  // namespace

// Each entry joins a control id to the CDMOVAData flag behind it. The constructor, LoadFrmData and
// WriteData all walk this table row by row with a running index into m_modeFlags, so the three
// loops must keep the same order. Another row also needs a larger m_modeFlags.
const std::array<std::array<CVMOVAStageData::ModeBox, 2>, 5> CVMOVAStageData::kModeBoxes{{
    {{{1350, &CDMOVAData::m_manOpG1}, {1351, &CDMOVAData::m_manOpRR}}},
    {{{1353, &CDMOVAData::m_manSelG1}, {1354, &CDMOVAData::m_manSelRR}}},
    {{{1356, &CDMOVAData::m_noLampG1}, {1357, &CDMOVAData::m_noLampRR}}},
    {{{1362, &CDMOVAData::m_notNormalG1}, {1363, &CDMOVAData::m_notNormalRR}}},
    {{{1365, &CDMOVAData::m_remoteReconnectG1}, {1366, &CDMOVAData::m_remoteReconnectRR}}},
}};

int CVMOVAStageData::ForceBitId(int stage) {
  // Force ids run on in the first block and take every second number in the second, where confirm
  // ids fill the gaps: stage 15 gives 3174, stage 16 gives 3191 and stage 17 gives 3193. The fixed
  // 16 fits the kBlockRows test only while there are 32 stages.
  return stage < kBlockRows ? 3159 + stage : 3191 + 2 * (stage - 16);
}

int CVMOVAStageData::ConfirmBitId(int stage) {
  // Stage 0 gives 3175, right after the last force id of the first block, and stage 16 gives 3192,
  // between the force ids 3191 and 3193.
  return stage < kBlockRows ? 3175 + stage : 3192 + 2 * (stage - 16);
}

bool CVMOVAStageData::IsValidForceBit(const QString& text) {
  // Tests the text as typed, before trimming, because the untrimmed text is what WriteData stores.
  if (!IsStorableBitText(text)) return false;
  const QString bit = text.trimmed();
  if (bit.isEmpty()) return true;
  if (bit.startsWith(QLatin1Char('*'))) return IsFlag(bit);
  return IsKernelBit(bit, QStringLiteral("F"));
}

bool CVMOVAStageData::IsValidConfirmBit(const QString& text) {
  if (!IsStorableBitText(text)) return false;
  const QString bit = text.trimmed();
  // Covers the empty text and any single storable character. It has to come before the flag test,
  // or a lone "*" would be judged as a flag with no name.
  if (bit.size() <= 1) return true;
  if (bit.startsWith(QLatin1Char('*'))) return IsFlag(bit);
  return IsKernelBit(bit, QStringLiteral("CON"));
}

CVMOVAStageData::CVMOVAStageData() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int stage = 0; stage < kStages; ++stage) {
    // The exchange is given the addresses of the members, so they must stay in place for as long
    // as the form lives; the fixed-size arrays see to that.
    m_exchange.Add(ForceBitId(stage), ExchangeKind::Text, &m_forceBits[stage]);
    m_exchange.Add(ConfirmBitId(stage), ExchangeKind::Text, &m_confirmBits[stage]);
  }
  std::size_t flag = 0;
  for (const auto& row : kModeBoxes)
    for (const ModeBox& mode : row) m_exchange.Add(mode.id, ExchangeKind::Check, &m_modeFlags[flag++]);
  m_exchange.Add(kReportAsUtcId, ExchangeKind::Check, &m_bReportAsUtc)
      .Add(kControlTimerId, ExchangeKind::IntOrBlank, &m_nControlTimer)
      .Add(kDeactivateTimerId, ExchangeKind::Text, &m_strDeactivateTimer)
      .Add(kReleaseTimerId, ExchangeKind::IntOrBlank, &m_nReleaseTimer);
}

void CVMOVAStageData::Undo() {}

// ---------------------------------------------------------------- loading

void CVMOVAStageData::LoadFrmData() {
  CDMOVAData* mova = CDMOVAData::GetInstance();
  if (!mova) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDMOVAData object in CVMOVAStageData::LoadFrmData"));
    return;
  }
  // Set only once the data object is found; until then SaveFrmData returns at once and WriteData
  // is not reached.
  m_pMova = mova;
  // Capped at kStages, the size of the two text arrays and the number of rows on the screen.
  const int stagesInUse = std::min<int>(CDStages::NumStages(), kStages);
  for (int stage = 0; stage < kStages; ++stage) {
    const bool inUse = stage < stagesInUse;
    for (int id : {ForceBitId(stage), ConfirmBitId(stage)}) inUse ? EnableItem(id) : DisableItem(id);
    // Stages that do not exist show blanks, which storing the screen writes back.
    m_forceBits[stage] = inUse ? mova->GetFBit(stage) : QString();
    m_confirmBits[stage] = inUse ? mova->GetGBit(stage) : QString();
  }
  std::size_t flag = 0;
  for (const auto& row : kModeBoxes)
    for (const ModeBox& mode : row) m_modeFlags[flag++] = mova->*mode.flag != 0;
  m_bReportAsUtc = mova->m_movaCompatMode != 0;
  m_nControlTimer = mova->m_movaCtrlTimer;
  m_strDeactivateTimer = mova->GetMovaDeactTimer();
  m_nReleaseTimer = mova->m_movaRelTimer;
  // Comes last, since it shows what the members hold at this moment.
  UpdateData(false);
}

// ---------------------------------------------------------------- checks

bool CVMOVAStageData::SaveFrmData() {
  // A form that could not be filled checks and writes nothing.
  if (!m_pMova) return true;
  StartValidation();
  UpdateData(true);
  // With the facility off, the boxes have been read but none of the checks below run and nothing
  // is written.
  if (!CheckFacilityEnabled(kMovaModeFacility)) return m_bValid;
  for (auto* texts : {&m_forceBits, &m_confirmBits})
    for (QString& text : *texts) text = text.toUpper();
  // Runs over all stages, including those not in use: their texts were loaded blank, and a blank
  // passes both checks.
  for (int stage = 0; stage < kStages; ++stage) {
    if (!IsValidForceBit(m_forceBits[stage])) AddErrorLine(FormatText(LoadText(kForceInvalid), {stage}));
    if (!IsValidConfirmBit(m_confirmBits[stage]))
      AddErrorLine(FormatText(LoadText(kConfirmInvalid), {stage}));
  }
  CheckTimers();
  // The message of a box that does not hold a number comes after the lines of the checks.
  const QString integerError = m_strIntegerError;
  // Emptied while FinishValidation runs, then added behind the check lines and put back in the
  // member if the save is refused.
  m_strIntegerError.clear();
  if (!FinishValidation()) {
    if (!integerError.isEmpty()) m_strErrorText += integerError;
    m_strIntegerError = integerError;
    return false;
  }
  WriteData();
  return true;
}

void CVMOVAStageData::CheckTimers() {
  if (!CDMOVAData::kCtrlTimerRange.Contains(m_nControlTimer)) AddErrorLine(LoadText(kControlTimerInvalid));
  if (m_strDeactivateTimer.startsWith(QLatin1Char('.'))) {
    // A typed ".5" becomes "0.5" in the member and in the box, so the check, the screen and the
    // stored text agree.
    m_strDeactivateTimer.prepend(QLatin1Char('0'));
    SetControlText(Control(kDeactivateTimerId), m_strDeactivateTimer);
  }
  if (!CDMOVAData::CheckDeactTimer(m_strDeactivateTimer)) {
    // The limits, the step and the allowed tenths in the message come from CDMOVAData, so the text
    // follows the range if that changes.
    constexpr ValueRange range = CDMOVAData::kDeactTimerRange;
    AddErrorLine(FormatText(LoadText(kDeactivateInvalid),
                            {CDMOVAData::DeactTimerText(range.low), CDMOVAData::DeactTimerText(range.high),
                             CDMOVAData::DeactTimerText(range.step), CDMOVAData::DeactTimerTenthsText()}));
  }
  // A blank box holds INT_MAX, so it fails too.
  if (m_nReleaseTimer < 0 || m_nReleaseTimer > 255) AddErrorLine(LoadText(kReleaseTimerInvalid));
}

// ---------------------------------------------------------------- writing back

void CVMOVAStageData::WriteData() {
  for (int stage = 0; stage < kStages; ++stage) {
    // The setter is called only for a text that differs, and the form counts as changed only if
    // the setter also returns true. Saving an untouched screen therefore leaves the flag alone.
    if (m_forceBits[stage] != m_pMova->GetFBit(stage) && m_pMova->SetFBit(stage, m_forceBits[stage]))
      m_bDataChanged = true;
    if (m_confirmBits[stage] != m_pMova->GetGBit(stage) && m_pMova->SetGBit(stage, m_confirmBits[stage]))
      m_bDataChanged = true;
  }
  std::size_t flag = 0;
  // Takes the flags in the order in which LoadFrmData filled them, storing 1 for a ticked box and
  // 0 for a clear one.
  for (const auto& row : kModeBoxes)
    for (const ModeBox& mode : row)
      StoreIfChanged(m_pMova->*mode.flag, static_cast<std::uint8_t>(m_modeFlags[flag++] ? 1 : 0));
  StoreIfChanged(m_pMova->m_movaCompatMode, static_cast<std::uint8_t>(m_bReportAsUtc ? 1 : 0));
  StoreIfChanged(m_pMova->m_movaCtrlTimer, static_cast<std::uint8_t>(m_nControlTimer));
  StoreIfChanged(m_pMova->m_movaDeactTimer, m_strDeactivateTimer);
  // CheckTimers has already refused anything outside 0 to 255, including the INT_MAX of a blank
  // box, so the cast to eight bits loses nothing.
  StoreIfChanged(m_pMova->m_movaRelTimer, static_cast<std::uint8_t>(m_nReleaseTimer));
}
