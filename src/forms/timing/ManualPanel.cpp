/*
 * Moves the manual panel settings between CDManualMode and a form of edits, check boxes and
 * radios, and checks them before they are stored. The constructor binds the controls to members;
 * LoadValues fills those members and disables what the site data rules out, and ShowValues passes
 * them to the controls. SaveFrmData reads the controls back, collects an error line for each
 * broken rule, and calls WriteBack only once validation has passed. Called stages lie in one flat
 * array, button * 8 + stream, shared by loading, checking and storing. Radio groups are held as an
 * index, with -1 for none selected.
 */
#include "forms/timing/ManualPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <climits>
#include <vector>

#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/ManualMode.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/timing/RadioGroup.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kCalledStageNotInStream =
    40128;  // "Button no. %d, Called Stage for Stream %d is not in that Stream."
constexpr int kCalledStageMixed =
    40129;  // "Button no. %d, Called Stage defined for some but not ALL Streams."
constexpr int kTitleNotStorable = 92602;       // "The title of button no. %d cannot hold ..." (ours)
constexpr int kAskImmediateSignalsOn = 42278;  // "It is recommended that the signals always illuminate ..."
constexpr unsigned kManualFacility = 5;
// Ends each error line that SaveFrmData and ValidateCalledStages compose, so that the next message
// starts on a new line.
const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 194, in pixels at the forms' font
constexpr int kFormWidth = 800;
constexpr int kGroupLeft = 15;
constexpr int kGroupWidth = 770;
constexpr int kButtonsTop = 25;
constexpr int kButtonRowTop = 85;
constexpr int kRowHeight = 26;
constexpr int kLineHeight = 22;
constexpr int kTitleLeft = 80;
constexpr int kTitleWidth = 170;
constexpr int kStreamLeft = 275;
constexpr int kStreamWidth = 62;
constexpr int kCallWidth = 42;
// The three bands are stacked from here, each top derived from the band above: the height is 60 +
// 8 * 26 + 10 = 278, so the switches start at 25 + 278 + 10 = 313, the modes at 453, and the form
// is 583 high. A change to a row height moves everything below it.
constexpr int kButtonsHeight = kButtonRowTop - kButtonsTop + 8 * kRowHeight + 10;
constexpr int kSwitchTop = kButtonsTop + kButtonsHeight + 10;
constexpr int kSwitchHeight = 130;
constexpr int kModesTop = kSwitchTop + kSwitchHeight + 10;
constexpr int kModesHeight = 115;
constexpr int kFormHeight = kModesTop + kModesHeight + 15;

// The radios of one group, each set from the data as its own flag.
void AddRadioGroup(CVBaseFrm& form, const std::vector<std::pair<int, QRect>>& radios,
                   const std::vector<QString>& texts = {}) {
  // texts may be shorter than radios, or left out; a radio without a text gets an empty caption.
  // Only the radios of this call go into the group, so separate groups on the same form stay
  // independent.
  std::vector<QAbstractButton*> group;
  for (std::size_t i = 0; i < radios.size(); ++i) {
    group.push_back(
        AddRadio(form, radios[i].first, i < texts.size() ? texts[i] : QString(), radios[i].second));
  }
  MakeClickExclusive(group);
}

void BuildButtons(CVBaseFrm& form) {
  AddGroup(form, 0, QStringLiteral("Stage Buttons and LEDs"),
           QRect(kGroupLeft, kButtonsTop, kGroupWidth, kButtonsHeight))
      ->lower();
  AddLabel(form, 0, QStringLiteral("Button\nNo."), QRect(kGroupLeft + 10, kButtonsTop + 20, 50, 36),
           Qt::AlignCenter);
  AddLabel(form, 0, QStringLiteral("Title"), QRect(kTitleLeft, kButtonsTop + 38, kTitleWidth, 18),
           Qt::AlignCenter);
  // The caption spans from the first box to the right edge of the last: 8 * 62 less the gap of 20
  // is 476, which ends at 751, as does the box of stream 7 at 275 + 7 * 62 + 42.
  AddLabel(form, 0, QStringLiteral("Called Stage for Stream"),
           QRect(kStreamLeft, kButtonsTop + 18, 8 * kStreamWidth - (kStreamWidth - kCallWidth), 18),
           Qt::AlignCenter);
  for (int s = 0; s < CVManualPanel::kStreams; ++s)
    AddLabel(form, 0, QString::number(s),
             QRect(kStreamLeft + s * kStreamWidth, kButtonsTop + 38, kCallWidth, 18), Qt::AlignCenter);
  // Buttons and streams are numbered from 0 on screen, the same numbers the error messages of a
  // save use. All 8 stream columns are built whatever the configuration holds; LoadValues disables
  // the surplus ones.
  for (int b = 0; b < CVManualPanel::kButtons; ++b) {
    const int top = kButtonRowTop + b * kRowHeight;
    AddLabel(form, 0, QString::number(b), QRect(kGroupLeft + 10, top, 50, kLineHeight), Qt::AlignCenter);
    AddEdit(form, CVManualPanel::TitleId(b), QRect(kTitleLeft, top, kTitleWidth, kLineHeight));
    for (int s = 0; s < CVManualPanel::kStreams; ++s)
      AddDigitsEdit(form, CVManualPanel::CalledStageId(b, s),
                    QRect(kStreamLeft + s * kStreamWidth, top, kCallWidth, kLineHeight));
  }
}

void BuildSwitches(CVBaseFrm& form) {
  const int ledWidth = 460;
  AddGroup(form, 0, QStringLiteral("General LEDs"), QRect(kGroupLeft, kSwitchTop, ledWidth, kSwitchHeight))
      ->lower();
  const char* const auxCaptions[] = {"AUX 1", "AUX 2", "AUX 3", "AUX 4\n(Hurry Call)",
                                     "AUX 5\n(Higher Priority)"};
  const int auxLeft = kGroupLeft + 85;
  const int auxWidth = 70;
  AddLabel(form, 0, QStringLiteral("Conditioned"), QRect(kGroupLeft + 8, kSwitchTop + 80, 85, kLineHeight),
           Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < CVManualPanel::kAuxLeds; ++i) {
    AddLabel(form, 0, QString::fromLatin1(auxCaptions[i]),
             QRect(auxLeft + i * auxWidth + 1, kSwitchTop + 18, auxWidth - 2, 54), Qt::AlignCenter)
        ->setWordWrap(true);
    // The ids in kAuxIds are not consecutive, so the position in that array is what ties a caption
    // to its box and to m_aux.
    AddCheck(form, CVManualPanel::kAuxIds[i], QString(),
             QRect(auxLeft + i * auxWidth + 24, kSwitchTop + 80, 22, kLineHeight));
  }

  const int left = kGroupLeft + ledWidth + 20;
  AddGroup(form, 0, QStringLiteral("General Buttons"),
           QRect(left, kSwitchTop, kGroupWidth - ledWidth - 20, kSwitchHeight))
      ->lower();
  const int columnLeft = left + 95;
  const int columnWidth = 48;
  const char* const columns[] = {"None", "SW1", "SW2", "SW3"};
  for (int c = 0; c < 4; ++c)
    AddLabel(form, 0, QString::fromLatin1(columns[c]),
             QRect(columnLeft + c * columnWidth, kSwitchTop + 20, 46, 18), Qt::AlignCenter);
  const int rowTops[] = {kSwitchTop + 42, kSwitchTop + 68, kSwitchTop + 94};
  const char* const rows[] = {"Momentary", "Dim Override", "RR"};
  for (int r = 0; r < 3; ++r)
    AddLabel(form, 0, QString::fromLatin1(rows[r]), QRect(left + 10, rowTops[r], 95, kLineHeight),
             Qt::AlignLeft | Qt::AlignVCenter);
  // Column 0 is "None" and switch sw stands in column sw + 1. For example, cell(2, 1) is SW2 in
  // the "Dim Override" row.
  const auto cell = [&](int column, int row) {
    return QRect(columnLeft + column * columnWidth + 14, rowTops[row], 22, kLineHeight);
  };
  // These are check boxes, so more than one switch may be momentary, and the "None" column stays
  // empty in this row.
  for (int sw = 0; sw < CVManualPanel::kSwitches; ++sw)
    AddCheck(form, CVManualPanel::kMomentaryIds[sw], QString(), cell(sw + 1, 0));
  // "None" comes first here but has an id and a flag outside the switch arrays, so index 0 of
  // kDimOverrideIds is SW1. The next group follows the same pattern.
  AddRadioGroup(form, {{CVManualPanel::kDimOverrideNoneId, cell(0, 1)},
                       {CVManualPanel::kDimOverrideIds[0], cell(1, 1)},
                       {CVManualPanel::kDimOverrideIds[1], cell(2, 1)},
                       {CVManualPanel::kDimOverrideIds[2], cell(3, 1)}});
  AddRadioGroup(form, {{CVManualPanel::kRemoteReconnectNoneId, cell(0, 2)},
                       {CVManualPanel::kRemoteReconnectIds[0], cell(1, 2)},
                       {CVManualPanel::kRemoteReconnectIds[1], cell(2, 2)},
                       {CVManualPanel::kRemoteReconnectIds[2], cell(3, 2)}});
}

void BuildModes(CVBaseFrm& form) {
  const int signalsWidth = 190;
  AddGroup(form, 0, QStringLiteral("Manual Signals On"),
           QRect(kGroupLeft, kModesTop, signalsWidth, kModesHeight))
      ->lower();
  AddRadioGroup(
      form,
      {{CVManualPanel::kImmediateSignalsOnId, QRect(kGroupLeft + 12, kModesTop + 30, 170, kLineHeight)},
       {CVManualPanel::kAsStartUpId, QRect(kGroupLeft + 12, kModesTop + 58, 170, kLineHeight)}},
      {QStringLiteral("Immediate Signals On"), QStringLiteral("As Start-Up")});

  const int enableLeft = kGroupLeft + signalsWidth + 10;
  const int enableWidth = 330;
  AddGroup(form, 0, QStringLiteral("Manual Mode Enable"),
           QRect(enableLeft, kModesTop, enableWidth, kModesHeight))
      ->lower();
  // The order matters: position i goes with kEnableIds[i] and m_enableChecks[i], and i is the
  // value stored in m_enable.
  const char* const enables[] = {"Always", "When Handset Plugged in (Note 1)", "When 'MND' Command Entered"};
  std::vector<std::pair<int, QRect>> radios;
  std::vector<QString> texts;
  for (int i = 0; i < 3; ++i) {
    radios.push_back({CVManualPanel::kEnableIds[static_cast<std::size_t>(i)],
                      QRect(enableLeft + 12, kModesTop + 22 + i * 26, 250, kLineHeight)});
    texts.push_back(QString::fromLatin1(enables[i]));
  }
  AddRadioGroup(form, radios, texts);

  const int modesLeft = enableLeft + enableWidth + 10;
  // Takes the width that is left up to the right edge of the other bands: 785 - 555 = 230.
  const int modesWidth = kGroupLeft + kGroupWidth - modesLeft;
  AddGroup(form, 0, QStringLiteral("Mode Select Switches Disabled"),
           QRect(modesLeft, kModesTop, modesWidth, 60))
      ->lower();
  const char* const modes[] = {"VA", "Fixed Time", "CLF"};
  const int modeLefts[] = {modesLeft + 12, modesLeft + 70, modesLeft + 165};
  for (int i = 0; i < 3; ++i)
    AddCheck(form, CVManualPanel::kModeSelectIds[static_cast<std::size_t>(i)], QString::fromLatin1(modes[i]),
             QRect(modeLefts[i], kModesTop + 26, i == 1 ? 95 : 55, kLineHeight));
  auto* note = AddLabel(form, CVManualPanel::kNoteId,
                        QStringLiteral("NOTE:\nFor this to operate Special Conditioning is required."),
                        QRect(modesLeft, kModesTop + 66, modesWidth, 46), Qt::AlignLeft | Qt::AlignTop);
  note->setWordWrap(true);
}

void BuildTemplate(CVBaseFrm& form) {
  auto* frame = AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Manual Panel"),
                         QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildButtons(form);
  BuildSwitches(form);
  BuildModes(form);
  // Must come after the three builders. Each of them lowers its own group boxes, and the widget
  // lowered last ends up at the bottom; lowering the frame earlier would leave it above those
  // boxes.
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

bool AnySet(const std::array<bool, CVManualPanel::kSwitches>& flags) {
  for (bool flag : flags)
    if (flag) return true;
  return false;
}

// Stored arrays may be shorter than the screen expects; an index past the end yields the fallback
// instead of a read out of bounds.
std::uint8_t Entry(const ByteArray& array, std::size_t index, std::uint8_t fallback) {
  return index < array.size() ? array[index] : fallback;
}

}  // namespace

CVManualPanel::CVManualPanel() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Taken once, when the form is built. Loading, checking and storing all use this count, so they
  // agree on which stream columns are in use.
  m_nStreams = std::min<int>(CDStreams::NumStreams(), kStreams);
  // The id and pointer lists have to be filled before the exchange loop below reads them.
  SetCalledStageFieldList();
  SetCalledStagePtrArray();
  for (int b = 0; b < kButtons; ++b)
    m_exchange.Add(TitleId(b), ExchangeKind::Text, &m_titles[static_cast<std::size_t>(b)]);
  // IntOrBlank lets an empty box travel as INT_MAX, which keeps "no stage" apart from stage 0.
  for (std::size_t i = 0; i < kCalledStages; ++i)
    m_exchange.Add(m_calledStageIds[i], ExchangeKind::IntOrBlank, m_calledStagePtrs[i]);
  for (std::size_t i = 0; i < kAuxLeds; ++i) m_exchange.Add(kAuxIds[i], ExchangeKind::Check, &m_aux[i]);
  for (std::size_t i = 0; i < kSwitches; ++i) {
    m_exchange.Add(kMomentaryIds[i], ExchangeKind::Check, &m_momentary[i]);
    m_exchange.Add(kDimOverrideIds[i], ExchangeKind::Check, &m_dimOverride[i]);
    m_exchange.Add(kRemoteReconnectIds[i], ExchangeKind::Check, &m_remoteReconnect[i]);
  }
  // The "None" radios are bound like the others, so that showing the values also sets or clears
  // them, but they have no counterpart in the data.
  m_exchange.Add(kDimOverrideNoneId, ExchangeKind::Check, &m_dimOverrideNone);
  m_exchange.Add(kRemoteReconnectNoneId, ExchangeKind::Check, &m_remoteReconnectNone);
  m_exchange.Add(kImmediateSignalsOnId, ExchangeKind::Check, &m_signalsOnChecks[0]);
  m_exchange.Add(kAsStartUpId, ExchangeKind::Check, &m_signalsOnChecks[1]);
  for (std::size_t i = 0; i < 3; ++i) {
    m_exchange.Add(kEnableIds[i], ExchangeKind::Check, &m_enableChecks[i]);
    m_exchange.Add(kModeSelectIds[i], ExchangeKind::Check, &m_modeSelectDisabled[i]);
  }
  if (auto* immediate = qobject_cast<QAbstractButton*>(Control(kImmediateSignalsOnId)))
    ConnectSlot(immediate, &QAbstractButton::clicked, "CVManualPanel::OnImmediateSignalsOn",
                [this] { OnImmediateSignalsOn(); });
}

void CVManualPanel::SetCalledStageFieldList() {
  // Gives the same ids as CalledStageId: button 2, stream 3 is entry 19, and 1285 + 19 = 1304 =
  // 1285 + 8 * 2 + 3.
  for (int i = 0; i < kCalledStages; ++i) m_calledStageIds[static_cast<std::size_t>(i)] = 1285 + i;
}

void CVManualPanel::SetCalledStagePtrArray() {
  for (std::size_t i = 0; i < kCalledStages; ++i) m_calledStagePtrs[i] = &m_calledStages[i];
}

void CVManualPanel::ShowValues() {
  // An index with no matching flag, such as -1, clears the whole group. The flags have to be set
  // before UpdateData(false) passes them to the controls.
  for (std::size_t i = 0; i < m_signalsOnChecks.size(); ++i)
    m_signalsOnChecks[i] = m_signalsOn == static_cast<int>(i);
  for (std::size_t i = 0; i < m_enableChecks.size(); ++i) m_enableChecks[i] = m_enable == static_cast<int>(i);
  UpdateData(false);
}

void CVManualPanel::ReadValues() {
  UpdateData(true);
  // Returns the position of the first flag set, or -1 when there is none, which WriteBack takes as
  // "keep the stored value".
  const auto index = [](const auto& checks) {
    for (std::size_t i = 0; i < checks.size(); ++i)
      if (checks[i]) return static_cast<int>(i);
    return -1;
  };
  m_signalsOn = index(m_signalsOnChecks);
  m_enable = index(m_enableChecks);
}

void CVManualPanel::LoadValues(CDManualMode& data) {
  // Without site data both flags are false, which leads to the last block below, where most
  // controls are disabled.
  const CDSiteData* site = CDSiteData::GetPointer();
  const bool standalone = site && site->GetStandaloneManualReqd() != 0;
  const bool manual = site && site->GetMCReqd() != 0;

  for (int b = 0; b < kButtons; ++b) {
    m_titles[static_cast<std::size_t>(b)] = data.GetButtonTitle(static_cast<std::uint8_t>(b));
    const ByteArray* calls = data.GetButtonCalls(static_cast<std::uint8_t>(b));
    for (int s = 0; s < kStreams; ++s) {
      const std::size_t at = static_cast<std::size_t>(b * kStreams + s);
      if (s >= m_nStreams) {
        // A placeholder that is neither checked nor stored, since ValidateCalledStages and
        // WriteBack stop at m_nStreams.
        m_calledStages[at] = 0;
        DisableItem(CalledStageId(b, s));
        continue;
      }
      // A button without a calls array, or one too short for this stream, counts as calling no
      // stage and shows a blank box.
      const std::uint8_t stage =
          calls ? Entry(*calls, static_cast<std::size_t>(s), CDManualMode::kNoStage) : CDManualMode::kNoStage;
      m_calledStages[at] = stage == CDManualMode::kNoStage ? INT_MAX : stage;
      if (standalone) DisableItem(CalledStageId(b, s));
    }
    if (standalone) DisableItem(TitleId(b));
  }

  m_signalsOn = data.m_signalsOn;
  m_enable = data.m_enable;
  m_modeSelectDisabled = {data.m_switchVADisable != 0, data.m_switchFTDisable != 0,
                          data.m_switchCLFDisable != 0};
  for (std::size_t i = 0; i < kAuxLeds; ++i) m_aux[i] = Entry(data.m_condAuxLeds, i, 0) != 0;
  for (std::size_t i = 0; i < kSwitches; ++i) {
    m_dimOverride[i] = Entry(data.m_dimOverrideSws, i, 0) != 0;
    m_momentary[i] = Entry(data.m_momentarySws, i, 0) != 0;
    m_remoteReconnect[i] = Entry(data.m_remoteReconnectSws, i, 0) != 0;
  }
  // Derived from the switches on each load, so the "None" radio is selected exactly when no switch
  // of that row is set.
  m_dimOverrideNone = !AnySet(m_dimOverride);
  m_remoteReconnectNone = !AnySet(m_remoteReconnect);

  // A standalone manual panel locks the titles, the called stages and the three mode groups, but
  // leaves the AUX LEDs and the general switches open to editing.
  if (standalone) {
    for (int id : kEnableIds) DisableItem(id);
    for (int id : kModeSelectIds) DisableItem(id);
    DisableItem(kImmediateSignalsOnId);
    DisableItem(kAsStartUpId);
    DisableItem(kNoteId);
  } else {
    // LoadValues runs again on Undo and on every further load, so an id is appended only if
    // IsQuietInitControl does not already report it.
    for (int id : {kImmediateSignalsOnId, kAsStartUpId})
      if (!IsQuietInitControl(id)) m_quietInitIds.append(id);
  }

  // With neither kind of manual control required, everything is disabled except the two "Manual
  // Signals On" radios, which stay usable.
  if (!manual && !standalone) {
    for (int id : kEnableIds) DisableItem(id);
    for (int id : kModeSelectIds) DisableItem(id);
    DisableItem(kNoteId);
    for (int b = 0; b < kButtons; ++b) {
      DisableItem(TitleId(b));
      for (int s = 0; s < kStreams; ++s) DisableItem(CalledStageId(b, s));
    }
    for (int id : kAuxIds) DisableItem(id);
    for (int id : kMomentaryIds) DisableItem(id);
    for (int id : {kDimOverrideNoneId, kRemoteReconnectNoneId}) DisableItem(id);
    for (int id : kDimOverrideIds) DisableItem(id);
    for (int id : kRemoteReconnectIds) DisableItem(id);
  }
}

void CVManualPanel::LoadFrmData() {
  CDManualMode* data = CDManualMode::GetInstance();
  if (!data) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDManualMode object in CVManualPanel::LoadFrmData"));
    return;
  }
  // The order counts: ShowValues displays what LoadValues has put into the members, and the quiet
  // initialisation follows once the controls hold their values and m_quietInitIds is filled.
  LoadValues(*data);
  ShowValues();
  ApplyQuietInitialisation();
}

void CVManualPanel::Undo() {
  CDManualMode* data = CDManualMode::GetInstance();
  if (!data) return;
  // Starts again from the stored data, so edits not yet saved are lost. Nothing in CDManualMode
  // changes.
  LoadValues(*data);
  ShowValues();
}

void CVManualPanel::OnImmediateSignalsOn() {
  // Picks up the other edits on the form first. ShowValues below rewrites every bound control from
  // the members, and without this read a refusal would put old values back over what the user has
  // typed.
  ReadValues();
  const int answer = ShowUserMessage(kAskImmediateSignalsOn, {}, MessageButtons::YesNo, MessageIcon::Warning);
  // Only an explicit Yes keeps the new choice; any other answer falls through to "As Start-Up".
  if (answer == kAnswerYes) return;
  m_signalsOn = 1;  // "As Start-Up"
  ShowValues();
}

// Besides checking, this fills m_blank for the stream, which SaveFrmData needs for its test of
// partly filled rows. It goes on after an error, so one save reports every wrong button.
bool CVManualPanel::ValidateCalledStages(int stream) {
  const CDStream* data = CDStreams::GetStream(stream);
  bool valid = true;
  for (int b = 0; b < kButtons; ++b) {
    const std::size_t at = static_cast<std::size_t>(b * kStreams + stream);
    const int stage = m_calledStages[at];
    m_blank[at] = stage == INT_MAX;
    if (m_blank[at]) continue;
    // If the stream cannot be found, any box with a number in it is reported; blank boxes have
    // already been passed over.
    if (data && data->HoldsStage(stage)) continue;
    AddErrorLine(FormatText(LoadText(kCalledStageNotInStream), {b, stream}) + kLineEnd);
    valid = false;
  }
  return valid;
}

bool CVManualPanel::SaveFrmData() {
  StartValidation();
  ReadValues();
  if (!CheckFacilityEnabled(kManualFacility)) return m_bValid;

  // Has to cover all streams before the next loop, which counts the blanks that these calls
  // record.
  for (int s = 0; s < m_nStreams; ++s)
    if (!ValidateCalledStages(s)) m_bValid = false;
  for (int b = 0; b < kButtons; ++b) {
    int blanks = 0;
    for (int s = 0; s < m_nStreams; ++s)
      blanks += m_blank[static_cast<std::size_t>(b * kStreams + s)] ? 1 : 0;
    // A button must call a stage in every stream or in none. With 4 streams, 0 or 4 blanks pass,
    // while 1 to 3 blanks give one error line for the button.
    if (blanks != 0 && blanks != m_nStreams)
      AddErrorLine(FormatText(LoadText(kCalledStageMixed), {b}) + kLineEnd);
  }
  // One line per rule: the first switch, SW1 to SW3, that breaks it.
  CDManualMode::SwitchUses uses;
  // Only the switch flags are handed over, not the "None" radios, which say nothing the flags do
  // not.
  uses.momentary = m_momentary;
  uses.dimOverride = m_dimOverride;
  uses.remoteReconnect = m_remoteReconnect;
  for (int fault : CDManualMode::SwitchUseFaults(uses)) AddErrorLine(LoadText(fault) + kLineEnd);
  // A title the configuration file could not keep is refused here rather than dropped by the store.
  for (int b = 0; b < kButtons; ++b)
    if (!IsStorableLineText(m_titles[static_cast<std::size_t>(b)]))
      AddErrorLine(FormatText(LoadText(kTitleNotStorable), {b}) + kLineEnd);
  // The message of a box that does not hold a number comes last.
  if (!m_strIntegerError.isEmpty()) {
    AddErrorLine(m_strIntegerError);
    // Emptied once it has been added, so that the next save does not report the same text again.
    m_strIntegerError.clear();
  }
  // Stands between all the checks and WriteBack: a refused form leaves the stored data untouched.
  if (!FinishValidation()) return false;

  CDManualMode* data = CDManualMode::GetInstance();
  if (data) WriteBack(*data);
  return true;
}

void CVManualPanel::WriteBack(CDManualMode& data) {
  for (int b = 0; b < kButtons; ++b) {
    const auto button = static_cast<std::uint8_t>(b);
    const QString& title = m_titles[static_cast<std::size_t>(b)];
    // The change is flagged only if the title differs and SetButtonTitle accepts it; a title it
    // turns down does not mark the data as changed.
    if (title != data.GetButtonTitle(button) && data.SetButtonTitle(button, title)) m_bDataChanged = true;
    ByteArray* calls = data.GetButtonCalls(button);
    if (!calls) continue;
    // Bounded by the stream count and by the stored array, so bytes of streams that are not in use
    // keep their value and the array never grows.
    for (int s = 0; s < m_nStreams && s < static_cast<int>(calls->size()); ++s) {
      const int stage = m_calledStages[static_cast<std::size_t>(b * kStreams + s)];
      // INT_MAX has to be mapped back to kNoStage explicitly, because the cast alone would give
      // 255 whatever kNoStage is.
      StoreIfChanged((*calls)[static_cast<std::size_t>(s)],
                     stage == INT_MAX ? CDManualMode::kNoStage : static_cast<std::uint8_t>(stage));
    }
  }
  // With no radio selected the index is -1, which the cast would store as 255; the test keeps the
  // old value instead.
  if (m_signalsOn >= 0) StoreIfChanged(data.m_signalsOn, static_cast<std::uint8_t>(m_signalsOn));
  if (m_enable >= 0) StoreIfChanged(data.m_enable, static_cast<std::uint8_t>(m_enable));
  // Positions 0, 1 and 2 are VA, FT and CLF, the order in which LoadValues fills the array and
  // kModeSelectIds lists the boxes.
  StoreIfChanged(data.m_switchVADisable, static_cast<std::uint8_t>(m_modeSelectDisabled[0] ? 1 : 0));
  StoreIfChanged(data.m_switchFTDisable, static_cast<std::uint8_t>(m_modeSelectDisabled[1] ? 1 : 0));
  StoreIfChanged(data.m_switchCLFDisable, static_cast<std::uint8_t>(m_modeSelectDisabled[2] ? 1 : 0));
  // Writes each flag as 1 or 0 up to the end of the shorter array. Loading takes any non-zero byte
  // as set, so a stored 2 shows as ticked and is passed on as 1.
  const auto store = [this](ByteArray& stored, const auto& flags) {
    for (std::size_t i = 0; i < flags.size() && i < stored.size(); ++i)
      StoreIfChanged(stored[i], static_cast<std::uint8_t>(flags[i] ? 1 : 0));
  };
  store(data.m_condAuxLeds, m_aux);
  store(data.m_dimOverrideSws, m_dimOverride);
  store(data.m_momentarySws, m_momentary);
  store(data.m_remoteReconnectSws, m_remoteReconnect);
}
