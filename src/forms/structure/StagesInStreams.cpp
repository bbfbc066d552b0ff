/*
 * Edits the settings of up to eight streams in a table of edits and check boxes, and the stages
 * belonging to each stream in a grid below it. The constructor takes the counts from the data
 * model, ties the table to member arrays through m_exchange and creates the grid; LoadFrmData then
 * fills arrays and cells from the streams. The arrays follow the screen only after UpdateData,
 * whereas the grid's cells are read directly through IsStageInStream. SaveFrmData runs its checks
 * over both, and WriteBack changes the streams only once FinishValidation has passed.
 */
#include "forms/structure/StagesInStreams.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <climits>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/StageGridLayout.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kStagesTitle = 42223;           // "Stages", above the grid
constexpr int kInStreamTitle = 42224;         // "In Stream", left of the grid
constexpr int kStageInStreams = 40094;        // "Stage %d is in more than one Stream\r\n"
constexpr int kReversionStage = 40095;        // "The Reversion Stage ... for Stream %d ..."
constexpr int kReversionPhase = 40096;        // "The Reversion Phase ... for Stream %d ..."
constexpr int kStartUpNotInStream = 40097;    // "The Startup Stage ... for Stream %d ..."
constexpr int kSwitchOffNotInStream = 40098;  // "The Switch Off Stage ... for Stream %d ..."
constexpr int kPedestrianController = 40606;  // "... Controller %s and Can only have max %d Streams, ..."
constexpr int kUnallocatedStage = 40631;      // "There is one or more stage which is not allocated ..."
// A pedestrian kit runs at most this many streams, all standalone.
constexpr int kPedestrianMaxStreams = 2;
// Standalone pedestrian streams came with this issue of the KX512 firmware.
constexpr unsigned kStandaloneIssue = 6;
// A stream stores a stage number in one byte, with 255 for no stage. The arrays of the form use
// INT_MAX for the same thing, so LoadFrmData has to convert.
constexpr std::uint8_t kNoStage = 255;

// The template's fixed places, in pixels.
constexpr int kLabelX = 16;
constexpr int kLabelWidth = 296;
constexpr int kColumnX = 320;
// Eight columns fit the template: the last box starts at 320 + 7 * 52 = 684 and ends at 728,
// inside the width of 760.
constexpr int kColumnStep = 52;
constexpr int kBoxWidth = 44;
constexpr int kHeadingY = 28;
constexpr int kRowY[] = {46, 74, 100, 124};  // reversion, start-up, switch-off, standalone
constexpr int kRowHeight = 22;
constexpr int kNoteY = 146;
constexpr int kTemplateWidth = 760;
// The grid keeps room for a few rows however small the view.
constexpr int kMinGridHeight = 160;
constexpr int kTemplateHeight = 520;

const char* const kRowLabels[] = {
    QT_TRANSLATE_NOOP("CVStagesInStreams", "Phase or Stage to revert to in absence of demands/extensions"),
    QT_TRANSLATE_NOOP("CVStagesInStreams", "Startup Stage"),
    QT_TRANSLATE_NOOP("CVStagesInStreams", "Switch Off Stage"),
    QT_TRANSLATE_NOOP("CVStagesInStreams", "Standalone Pedestrian"),
};

// Passed to the base constructor, so it must work through CVBaseFrm and static constants and not
// rely on members of the derived form, which are not constructed yet at that point.
void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           QCoreApplication::translate("CVStagesInStreams", "Stages in Streams"),
           QRect(StageGridLayout::kFrameInset, StageGridLayout::kFrameInset,
                 kTemplateWidth - 2 * StageGridLayout::kFrameInset,
                 kTemplateHeight - 2 * StageGridLayout::kFrameInset));
  for (int row = 0; row < 4; ++row) {
    // The first caption is long and wraps, so its label is raised by 5 and made 32 high. It covers
    // 41 to 73 and ends just above the second row at 74.
    auto* label =
        AddLabel(form, 0, QCoreApplication::translate("CVStagesInStreams", kRowLabels[row]),
                 QRect(kLabelX, kRowY[row] - (row == 0 ? 5 : 0), kLabelWidth, row == 0 ? 32 : kRowHeight));
    label->setWordWrap(true);
  }
  // Builds the eight columns whatever the number of streams. EnableStreamColumns later disables
  // those that have no stream.
  for (int s = 0; s < CVStagesInStreams::kStreamColumns; ++s) {
    auto* heading =
        AddLabel(form, 0, QString::number(s), QRect(kColumnX + s * kColumnStep, kHeadingY, kBoxWidth, 18));
    heading->setAlignment(Qt::AlignCenter);
    // The reversion ids do not run in sequence, so they come from a table; the other three rows
    // add the column to a first id. This edit takes free text, because a reversion may be to a
    // phase as well as a stage.
    AddEdit(form, CVStagesInStreams::kReversionIds[static_cast<std::size_t>(s)],
            QRect(kColumnX + s * kColumnStep, kRowY[0], kBoxWidth, kRowHeight));
    AddDigitsEdit(form, CVStagesInStreams::kFirstStartUpId + s,
                  QRect(kColumnX + s * kColumnStep, kRowY[1], kBoxWidth, kRowHeight));
    AddDigitsEdit(form, CVStagesInStreams::kFirstSwitchOffId + s,
                  QRect(kColumnX + s * kColumnStep, kRowY[2], kBoxWidth, kRowHeight));
    AddCheck(form, CVStagesInStreams::kFirstStandaloneId + s, QString(),
             QRect(kColumnX + s * kColumnStep + (kBoxWidth - 18) / 2, kRowY[3], 20, kRowHeight));
  }
  auto* note = AddLabel(
      form, CVStagesInStreams::kNoteId,
      QCoreApplication::translate("CVStagesInStreams",
                                  "Note: For a Stand-Alone Stream, the reversion must be to All Red stage or "
                                  "Traffic stage/phase to meet the relevant standard or specification."),
      QRect(kLabelX, kNoteY, kTemplateWidth - 2 * kLabelX, 34));
  note->setWordWrap(true);
  form.resize(kTemplateWidth, kTemplateHeight);
}

// Accepts the ten ASCII digits and no others, unlike QChar::isDigit, which also takes the digits
// of other scripts.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// The counts and m_bSwitchOffDisabled have to be set before EnableStreamColumns reads them, and
// the counts before the grid is made, which takes its size from them. The counts are not read
// again later, so the form keeps the structure it was built with.
CVStagesInStreams::CVStagesInStreams() : CVBaseFrm(kTemplateId, BuildTemplate) {
  ClearState();
  m_nStreams = CDStreams::NumStreams();
  m_nStages = CDStages::NumStages();
  m_nPhases = CDPhases::NumPhases();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  // Switching off to a stage came with part time; the 47514 firmware has it always.
  const bool from47514 = general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1);
  // Without general data the firmware counts as something other than 47514, and without site data
  // part time counts as not required. Lacking both, the switch-off row is therefore disabled.
  m_bSwitchOffDisabled = !from47514 && !(site && site->GetPTReqd() != 0);
  // The exchange is given the addresses of the array elements, so these must stay where they are
  // while the form lives.
  for (int s = 0; s < kStreamColumns; ++s) {
    m_exchange.Add(kReversionIds[static_cast<std::size_t>(s)], ExchangeKind::Text,
                   &m_reversionTexts[static_cast<std::size_t>(s)]);
    m_exchange.Add(kFirstStartUpId + s, ExchangeKind::IntOrBlank,
                   &m_startUpStages[static_cast<std::size_t>(s)]);
    m_exchange.Add(kFirstSwitchOffId + s, ExchangeKind::IntOrBlank,
                   &m_switchOffStages[static_cast<std::size_t>(s)]);
    m_exchange.Add(kFirstStandaloneId + s, ExchangeKind::Check, &m_standalone[static_cast<std::size_t>(s)]);
  }
  EnableStreamColumns();

  GRID_INIT init;
  init.parent = this;
  init.SetArea(rect().adjusted(StageGridLayout::kGridInset, kGridTopAtConstruction,
                               -StageGridLayout::kGridInset, -StageGridLayout::kGridInset));
  // Columns are stages and rows are streams. The headers count from 0 but the cells are addressed
  // from 1, which is why stage j of stream s is cell (j + 1, s + 1) throughout.
  init.columns = m_nStages;
  init.rows = m_nStreams;
  init.defaultType = CVGridContainer::kFilledSquare;
  init.colHeaderStyle = CVGridContainer::kNumbersFromZero;
  init.rowHeaderStyle = CVGridContainer::kNumbersFromZero;
  m_pGrid = new CVGridContainer(init);
  m_pGrid->setFocus();
  m_pGrid->SetAxisTitles(kStagesTitle, kInStreamTitle);
  GridFormTemplate::FitToView(*this);
}

CVStagesInStreams::~CVStagesInStreams() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

// Blanks the whole table, including columns without a stream, so that LoadFrmData need only fill
// in what the data model holds.
void CVStagesInStreams::ClearState() {
  for (int s = 0; s < kStreamColumns; ++s) {
    const auto at = static_cast<std::size_t>(s);
    m_reversionTexts[at].clear();
    m_startUpStages[at] = INT_MAX;
    m_switchOffStages[at] = INT_MAX;
    m_standalone[at] = false;
  }
}

// Sorts the controls into those disabled and those put on the quiet initialisation list. A
// disabled control must stay off that list, which would enable it again. With 3 streams, columns 3
// to 7 lose their four controls and columns 0 to 2 go on the list.
void CVStagesInStreams::EnableStreamColumns() {
  for (int s = 0; s < kStreamColumns; ++s) {
    const int reversion = kReversionIds[static_cast<std::size_t>(s)];
    if (s >= m_nStreams) {
      for (int id : {reversion, kFirstStartUpId + s, kFirstSwitchOffId + s, kFirstStandaloneId + s})
        DisableItem(id);
      continue;
    }
    // The reversion edit stays usable while the site initialises quietly.
    m_quietInitIds.append(kFirstStartUpId + s);
    m_quietInitIds.append(kFirstStandaloneId + s);
    if (m_bSwitchOffDisabled)
      DisableItem(kFirstSwitchOffId + s);
    else
      m_quietInitIds.append(kFirstSwitchOffId + s);
  }
}

// The base class draws the table and the grid is then printed into the same area. The last
// argument is ignored: the base is given false for it.
int CVStagesInStreams::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  // The form is scaled into the area, so that a form as wide as a large view still fits the sheet.
  CVBaseFrm::PrintForm(painter, area, withValues, false);
  GridFormTemplate::PrintGrid(painter, *m_pGrid, area, withValues);
  return 0;
}

void CVStagesInStreams::Resize(unsigned, int cx, int cy) {
  // The smallest size passed on is 760 by 360, the height being the 200 above the grid plus 160
  // for the grid itself.
  StageGridLayout::Layout(*this, {m_pGrid}, cx, cy, kGridTop,
                          QSize(kTemplateWidth, kGridTop + kMinGridHeight));
}

void CVStagesInStreams::Undo() {
  // The cells have to be cleared first, because LoadFrmData sets cells but removes none; a stage
  // ticked since the last load would otherwise stay.
  m_pGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVStagesInStreams::LoadFrmData() {
  ClearState();
  for (int s = 0; s < m_nStreams && s < kStreamColumns; ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    // A missing stream keeps the blank column that ClearState gave it.
    if (!stream) continue;
    const auto at = static_cast<std::size_t>(s);
    m_reversionTexts[at] = stream->GetArtRevText();
    m_startUpStages[at] = stream->GetStartUpStage() == kNoStage ? INT_MAX : stream->GetStartUpStage();
    m_switchOffStages[at] =
        stream->GetPartTimeOffStage() == kNoStage ? INT_MAX : stream->GetPartTimeOffStage();
    m_standalone[at] = stream->GetStandalonePedestrian() != 0;
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && !general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kStandaloneIssue)) {
    // Out of the quiet-initialisation list too, which would enable them again.
    for (int s = 0; s < kStreamColumns; ++s) {
      // The boxes are disabled but still show the stored flags, so saving reads the same values
      // back.
      DisableItem(kFirstStandaloneId + s);
      m_quietInitIds.removeAll(kFirstStandaloneId + s);
    }
  }
  UpdateData(false);

  // A single stream with no stage allocated yet holds them all.
  for (int s = 0; s < m_nStreams; ++s) {
    // One byte for each stage, where nonzero means set. If the array is shorter than the number of
    // stages, the remaining cells stay empty.
    const ByteArray shown = CDStreams::StagesShownInStream(s);
    for (int j = 0; j < m_nStages && j < static_cast<int>(shown.size()); ++j)
      if (shown[static_cast<std::size_t>(j)] != 0) m_pGrid->FindOrAddCell(j + 1, s + 1, true, 0);
  }

  m_quietInitIds.append(CVGridContainer::kControlId);
  ApplyQuietInitialisation();
}

bool CVStagesInStreams::IsStageInStream(int stage, int stream) const {
  // This range test also answers for a blank number: INT_MAX is past the last stage and gives
  // false. It must come before the + 1 below, which would overflow for INT_MAX.
  if (stage < 0 || stage >= m_nStages || stream < 0 || stream >= m_nStreams) return false;
  const CVCell* cell = m_pGrid->FindCell(stage + 1, stream + 1);
  return cell && cell->IsSet();
}

// Reads the grid alone, so it can run before UpdateData. A stage in streams 0, 1 and 3 counts 3
// rows and gives one error line, not three. A stage in no stream passes here and is left to the
// warning in WriteBack.
void CVStagesInStreams::CheckStagesInOneStream() {
  for (int j = 0; j < m_nStages; ++j) {
    int rows = 0;
    for (int s = 0; s < m_nStreams; ++s) rows += IsStageInStream(j, s) ? 1 : 0;
    if (rows > 1) AddErrorLine(FormatText(LoadText(kStageInStreams), {j}));
  }
}

// The text is read as the store reads it, so that what passes here is what is stored.
void CVStagesInStreams::CheckReversion(int s) {
  const QString text = m_reversionTexts[static_cast<std::size_t>(s)].trimmed();
  // A reversion is optional, so a blank text is no error.
  if (text.isEmpty()) return;
  const std::optional<CDStream::ArtRevTarget> target = CDStream::ParseArtRevText(text);
  // Chooses the wording of the message and has no part in the verdict: text that starts with a
  // digit is reported as a stage unless it parses as a phase.
  const bool isStage = IsAsciiDigit(text.at(0)) && !(target && target->kind == CDStream::ArtRevTarget::Phase);
  // The flags come from the grid as it stands, not from the stored stream, so a reversion is
  // judged against the membership about to be saved.
  ByteArray stageFlags(static_cast<std::size_t>(m_nStages), 0);
  for (int j = 0; j < m_nStages; ++j) stageFlags[static_cast<std::size_t>(j)] = IsStageInStream(j, s) ? 1 : 0;
  if (!CDStream::IsReversionIn(target, stageFlags))
    AddErrorLine(FormatText(LoadText(isStage ? kReversionStage : kReversionPhase), {s}));
}

bool CVStagesInStreams::SaveFrmData() {
  StartValidation();
  CheckStagesInOneStream();
  // The loop below reads the arrays, so the edits must be brought into them first.
  UpdateData(true);
  int standalone = 0;
  for (int s = 0; s < m_nStreams && s < kStreamColumns; ++s) {
    const auto at = static_cast<std::size_t>(s);
    CheckReversion(s);
    // A blank start-up stage fails too, since INT_MAX is in no stream; the field is in effect
    // required.
    if (!IsStageInStream(m_startUpStages[at], s))
      AddErrorLine(FormatText(LoadText(kStartUpNotInStream), {s}));
    if (!m_bSwitchOffDisabled && !IsStageInStream(m_switchOffStages[at], s))
      AddErrorLine(FormatText(LoadText(kSwitchOffNotInStream), {s}));
    if (m_standalone[at]) ++standalone;
  }
  // Under option P the streams have to be standalone: with 2 streams and one box ticked, 1 < 2
  // adds the error.
  if (HasOptionP() && standalone < m_nStreams)
    AddErrorLine(FormatText(LoadText(kPedestrianController), {QStringLiteral("P"), kPedestrianMaxStreams}));
  if (!FinishValidation()) return false;
  WriteBack();
  return true;
}

// Compares before it writes, so that m_bDataChanged is raised for real differences and not for a
// mere save.
void CVStagesInStreams::WriteStream(int s, bool& reserveStateMarked) {
  CDStream* stream = CDStreams::GetStream(s);
  if (!stream) return;
  const auto at = static_cast<std::size_t>(s);
  const auto stored = CDStream::ParseArtRevText(stream->GetArtRevText());
  const auto typed = CDStream::ParseArtRevText(m_reversionTexts[at]);
  // Compares what the texts mean and not how they are spelt. A target of kind None has no index
  // worth comparing. If either text does not parse they count as different, and SetArtRevFromText
  // decides whether anything changes.
  const bool sameReversion = stored && typed && stored->kind == typed->kind &&
                             (typed->kind == CDStream::ArtRevTarget::None || stored->index == typed->index);
  if (!sameReversion && stream->SetArtRevFromText(m_reversionTexts[at])) m_bDataChanged = true;

  // Validation left only stage numbers of this stream here.
  const auto startUp = static_cast<std::uint8_t>(m_startUpStages[at]);
  if (startUp != stream->GetStartUpStage()) {
    stream->SetStartUpStage(startUp);
    m_bDataChanged = true;
  }
  // A disabled switch-off stage was not validated, so the stored one is left as it is.
  if (!m_bSwitchOffDisabled) {
    const auto switchOff = static_cast<std::uint8_t>(m_switchOffStages[at]);
    if (switchOff != stream->GetPartTimeOffStage()) {
      stream->SetPartTimeOffStage(switchOff);
      m_bDataChanged = true;
    }
  }
  const std::uint8_t standalone = m_standalone[at] ? 1 : 0;
  if (standalone != stream->GetStandalonePedestrian()) {
    stream->SetStandalonePedestrian(standalone);
    m_bDataChanged = true;
    // The flag is shared by the whole save, so the screen is marked at most once however many
    // streams change type.
    if (!reserveStateMarked) {
      reserveStateMarked = true;
      // The reserve state's defaults follow the stream types.
      const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
      CDScreenNav* nav = CDScreenNav::GetPointer();
      if (nav && general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1) &&
          CDStream::GetUseDefaults() != 0)
        nav->SetScreenNotVisited(kReserveStateScreen);
    }
  }
}

void CVStagesInStreams::WriteBack() {
  bool reserveStateMarked = false;
  for (int s = 0; s < m_nStreams && s < kStreamColumns; ++s) WriteStream(s, reserveStateMarked);

  // Covers all the streams and is not capped at eight like the table, because the grid has a row
  // for each stream.
  for (int s = 0; s < m_nStreams; ++s) {
    CDStream* stream = CDStreams::GetStream(s);
    if (!stream) continue;
    ByteArray stages(static_cast<std::size_t>(m_nStages), 0);
    for (int j = 0; j < m_nStages; ++j) stages[static_cast<std::size_t>(j)] = IsStageInStream(j, s) ? 1 : 0;
    if (ByteArraysDiffer(stages, stream->GetStages())) {
      stream->SetStages(stages);
      m_bDataChanged = true;
    }
  }

  // This is advice after the data has been stored, not a refusal. The first unallocated stage ends
  // the search, so one message stands for them all.
  for (int j = 0; j < m_nStages; ++j) {
    bool inAny = false;
    for (int s = 0; s < m_nStreams && !inAny; ++s) inAny = IsStageInStream(j, s);
    if (!inAny) {
      ShowUserMessage(kUnallocatedStage, {}, MessageButtons::Ok, MessageIcon::Warning);
      break;
    }
  }
}
