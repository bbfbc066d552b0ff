/*
 * Edits the detector names of the phases on a two-page grid and carries the changes to both the
 * phase objects and the I/O lines. Names live at two levels: working arrays for all phase slots,
 * and page holders for the rows on screen, which the boxes exchange with; m_pages moves text
 * between the two. LoadFrmData must run first, since it fills the working arrays and finds the I/O
 * object that saving depends on. A page change checks the page being left, while saving takes in
 * the page shown, checks all slots and then writes phase by phase.
 */
#include "forms/priority/OnCrossAndKerbData.h"

#include <QLineEdit>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/CrossingSignalName.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/io/SignalNames.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVOnCrossAndKerbData;
using PhaseFormTemplate::Kind;

// The kind passed to CheckFacilityEnabled; while that facility is off, SaveFrmData stores nothing.
constexpr unsigned kCrossingFacility = 14;
constexpr int kFirstPhaseName = 40321;  // "A"; the names run to "F2"
// "Phase %s On Crossing Detector name entry %d contains invalid characters."
constexpr int kInvalidOnCross = 40576;
// "Phase %s Kerbside Detector name entry %d contains invalid characters."
constexpr int kInvalidKerbside = 40577;

// ---- template 222, in dialog units
constexpr int kRowTop = 58;
constexpr int kRowPitch = 13;
constexpr int kBoxPitch = 44;
constexpr int kBoxWidth = 40;
constexpr int kOnCrossLeft = 40;
// Four boxes at a pitch of 44 take 176 units, so the kerbside boxes start at 40 + 176 + 16 = 232
// and the form is 232 + 176 + 14 = 422 wide.
constexpr int kKerbsideLeft = kOnCrossLeft + Form::kPositions * kBoxPitch + 16;
constexpr int kGroupHeight = Form::kRows * kRowPitch + 32;
constexpr int kFormWidth = kKerbsideLeft + Form::kPositions * kBoxPitch + 14;
constexpr int kFormHeight = kRowTop + Form::kRows * kRowPitch + 16;

const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Radio, Form::kFirstPageId, "Phases A to P", 10, 15, 78, 10},
    {Kind::Radio, Form::kSecondPageId, "Phases Q to F2", 92, 15, 78, 10},
    {Kind::Label, 0, "Phase", 8, kRowTop - 12, 26, 10},
    {Kind::Group, 0, "On Crossing", kOnCrossLeft - 6, 30, Form::kPositions* kBoxPitch + 8, kGroupHeight},
    {Kind::Group, 0, "Kerbside", kKerbsideLeft - 6, 30, Form::kPositions* kBoxPitch + 8, kGroupHeight},
};

QString PhaseName(int phase) { return LoadText(kFirstPhaseName + phase); }

// A detector name: printable, no leading blank, a "*" reference of any kind,
// and nothing that would break the stored lists of names ("," or "**EOO").
bool IsValidDetectorName(const QString& name) {
  return CVBaseFrm::ValidateFieldReference(name, true, true, true, true) && IsStorableListItem(name);
}

}  // namespace

// Applied only to the names handed to the I/O lines; the phase itself stores the name with its
// prefix.
QString CVOnCrossAndKerbData::StripDetectorName(const QString& name) { return CrossingLineName(name); }

// Static because it is handed to the base class constructor, at a time when no member of this
// class has been constructed yet.
void CVOnCrossAndKerbData::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) PhaseFormTemplate::Place(form, control);
  for (int p = 0; p < kPositions; ++p) {
    const QString number = QString::number(p + 1);
    PhaseFormTemplate::Place(form, Kind::Label, 0, number,
                             QRect(kOnCrossLeft + p * kBoxPitch + 16, 44, 10, 10));
    PhaseFormTemplate::Place(form, Kind::Label, 0, number,
                             QRect(kKerbsideLeft + p * kBoxPitch + 16, 44, 10, 10));
  }
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowPitch;
    PhaseFormTemplate::Place(form, Kind::RowLabel, RowLabelId(row), QString(), QRect(8, y, 22, 12));
    for (int p = 0; p < kPositions; ++p) {
      // Ids run down a column before moving to the next position: on-crossing row 3 at position
      // index 2 is 2562 + 32 + 3 = 2597. With 16 rows the on-crossing ids end at 2625 and the
      // kerbside ids begin at 2626, so another row or position would make them collide.
      for (const auto& [id, left] :
           {std::pair{OnCrossId(row, p), kOnCrossLeft}, {KerbsideId(row, p), kKerbsideLeft}}) {
        QWidget* box = PhaseFormTemplate::Place(form, Kind::Edit, id, QString(),
                                                QRect(left + p * kBoxPitch, y, kBoxWidth, 12));
        SetUpperCaseStyle(qobject_cast<QLineEdit*>(box));
      }
    }
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

CVOnCrossAndKerbData::CVOnCrossAndKerbData()
    : CVBaseFrm(kTemplateId, &BuildTemplate),
      m_pages(*this, kFirstPageId, kSecondPageId, PhasePages::LabelIds(&Form::RowLabelId)) {
  for (int row = 0; row < kRows; ++row)
    for (int p = 0; p < kPositions; ++p) {
      // Row 2 at position index 1 is entry 2 * 4 + 1 = 9. The exchange is given the addresses of
      // these entries, so the holder arrays must stay where they are while the form lives.
      const auto at = static_cast<std::size_t>(row * kPositions + p);
      m_exchange.Add(OnCrossId(row, p), ExchangeKind::Text, &m_onCross[at])
          .Add(KerbsideId(row, p), ExchangeKind::Text, &m_kerbside[at]);
    }
  // The width of four tells m_pages that each phase owns four consecutive entries; it has to match
  // the index formula used throughout this class.
  m_pages.AddColumn(m_pOnCross.data(), m_onCross.data(), kPositions);
  m_pages.AddColumn(m_pKerbside.data(), m_kerbside.data(), kPositions);
  m_pages.ConnectPageButtons("CVOnCrossAndKerbData::OnPageButton", [this] { OnPageButton(); });
}

// Also serves Undo, so it replaces the working names with the stored ones. Without the phase list
// it reports and goes on; without the I/O object it stops before reading names, and the null m_pIO
// later keeps SaveFrmData from storing.
void CVOnCrossAndKerbData::LoadFrmData() {
  if (!CDPhases::GetPointer())
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhase object(s) in CVOnCrossAndKerbData::LoadFrmData"));
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDInputsOutputs object in CVOnCrossAndKerbData::LoadFrmData"));
    return;
  }
  for (int phase = 0; phase < kPhaseSlots; ++phase) {
    // Slots past the configured phases are blanked as well, so that no text from an earlier load
    // stays in them.
    const CDPhase* data = phase < m_pages.Phases() ? CDPhases::GetPhase(phase) : nullptr;
    for (int p = 0; p < kPositions; ++p) {
      const auto at = static_cast<std::size_t>(phase * kPositions + p);
      m_pOnCross[at] = data ? data->GetOnCrossInput(static_cast<std::uint8_t>(p)) : QString();
      m_pKerbside[at] = data ? data->GetKerbsideInput(static_cast<std::uint8_t>(p)) : QString();
    }
  }
  m_pages.DisableSecondPageWhenUnused();
  ShowPage();
  m_pages.SetPageRadios();
}

void CVOnCrossAndKerbData::ShowPage() {
  // Holders are filled first and copied to the boxes at the end, which overwrites what was typed
  // there. Whoever wants to keep the typed text must store the page before calling this.
  m_pages.LoadHolders();
  for (int row = 0; row < kRows; ++row) {
    const bool used = row < m_pages.RowsInUse();
    used ? EnableItem(RowLabelId(row)) : DisableItem(RowLabelId(row));
    for (int p = 0; p < kPositions; ++p)
      for (int id : {OnCrossId(row, p), KerbsideId(row, p)}) used ? EnableItem(id) : DisableItem(id);
  }
  UpdateData(false);
}

void CVOnCrossAndKerbData::CapitalisePage() {
  // Page index 1 with 16 rows starts at 1 * 16 * 4 = 64 and covers entries 64 to 127.
  const int first = m_pages.Page() * kRows * kPositions;
  for (int at = first; at < first + kRows * kPositions; ++at) {
    m_pOnCross[static_cast<std::size_t>(at)] = m_pOnCross[static_cast<std::size_t>(at)].toUpper();
    m_pKerbside[static_cast<std::size_t>(at)] = m_pKerbside[static_cast<std::size_t>(at)].toUpper();
  }
}

void CVOnCrossAndKerbData::GetPageData() {
  // Storing comes first, because the capitals are applied to the working names and not to the
  // boxes.
  m_pages.StorePage();
  CapitalisePage();
}

void CVOnCrossAndKerbData::OnPageButton() {
  // The page's names are taken in capitals before its first phase is checked.
  bool capitalised = false;
  m_pages.ChangePageChecked(
      [this, &capitalised](int phase) {
        // The check receives one phase at a time, and the flag limits the capitals to the first of
        // them. The flag is a local captured by reference, so the check may not be kept for use
        // after this method returns.
        if (!capitalised) CapitalisePage();
        capitalised = true;
        return ValidateDetectorNames(phase);
      },
      [this] { ShowPage(); });
}

int CVOnCrossAndKerbData::PreparePrintPage(int page, bool requiredDataOnly) {
  // Looks at the working names and not at the boxes, so names on the page that is not shown count
  // too. The result is 2 when there is a name or all data is wanted; otherwise it is 1 for pages
  // up to 1 and 0 beyond.
  bool anyName = false;
  for (int at = 0; at < m_pages.Phases() * kPositions && at < kPhaseSlots * kPositions; ++at)
    if (!m_pOnCross[static_cast<std::size_t>(at)].isEmpty() ||
        !m_pKerbside[static_cast<std::size_t>(at)].isEmpty())
      anyName = true;
  if (anyName || !requiredDataOnly) return 2;
  return page <= 1 ? 1 : 0;
}

int CVOnCrossAndKerbData::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  return m_pages.PrintPage([this] { ShowPage(); }, painter, area, withValues, saveState);
}

void CVOnCrossAndKerbData::ShowFormPage(int page) {
  m_pages.ShowPageUnchecked(page, [this] { ShowPage(); });
}

// ---------------------------------------------------------------- checks

bool CVOnCrossAndKerbData::ValidateDetectorNames(int phase) {
  bool valid = true;
  // Goes on after a failure so that each bad name gets its own error line. Messages count
  // positions from 1, hence p + 1.
  for (int p = 0; p < kPositions; ++p) {
    const auto at = static_cast<std::size_t>(phase * kPositions + p);
    if (!IsValidDetectorName(m_pOnCross[at])) {
      AddErrorLine(FormatText(LoadText(kInvalidOnCross), {PhaseName(phase), p + 1}));
      valid = false;
    }
    if (!IsValidDetectorName(m_pKerbside[at])) {
      AddErrorLine(FormatText(LoadText(kInvalidKerbside), {PhaseName(phase), p + 1}));
      valid = false;
    }
  }
  return valid;
}

// ---------------------------------------------------------------- storing

bool CVOnCrossAndKerbData::SaveFrmData() {
  StartValidation();
  // The page on screen may hold text that has not reached the working names yet, so it is taken in
  // before anything is checked.
  GetPageData();
  if (!m_pIO) return true;  // nothing was loaded: nothing to check or store
  if (!CheckFacilityEnabled(kCrossingFacility)) return FinishValidation();
  // Every slot is checked before the outcome is asked for, so a name in error anywhere leaves the
  // phases and lines untouched.
  for (int phase = 0; phase < kPhaseSlots; ++phase) ValidateDetectorNames(phase);
  if (!FinishValidation()) return false;
  return WriteData();
}

bool CVOnCrossAndKerbData::WriteData() {
  // Refusals are collected and the loop carries on, so one name without a line does not hold back
  // the others. Names stored before or after a refusal stay stored even though the result is then
  // false.
  RefusedSignalNames refused;
  for (int phase = 0; phase < m_pages.Phases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    for (int p = 0; p < kPositions; ++p) {
      const auto at = static_cast<std::size_t>(phase * kPositions + p);
      const auto position = static_cast<std::uint8_t>(p);
      // On-crossing detectors go to the lines without a leading "#"; kerbside names as typed.
      const QString& onCross = m_pOnCross[at];
      const QString storedOnCross = data->GetOnCrossInput(position);
      // The line is changed before the phase: only a result of 0 lets the new name reach the
      // phase, which keeps the two in step. The phase comparison uses the full names, so a change
      // from "#AB" to "AB" is still stored although the line name stays the same.
      if (ChangeSignalName(m_pIO, StripDetectorName(storedOnCross), StripDetectorName(onCross),
                           kOnCrossingUsage, phase, 'I', false, false) != 0) {
        refused.Add(onCross);
      } else if (onCross != storedOnCross && data->SetOnCrossInput(position, onCross) == 0) {
        m_bDataChanged = true;
      }
      const QString& kerbside = m_pKerbside[at];
      const QString storedKerbside = data->GetKerbsideInput(position);
      if (ChangeSignalName(m_pIO, storedKerbside, kerbside, kKerbsideUsage, phase, 'I', false, false) != 0) {
        refused.Add(kerbside);
      } else if (kerbside != storedKerbside && data->SetKerbsideInput(position, kerbside) == 0) {
        m_bDataChanged = true;
      }
    }
  }
  if (!refused.AnyRefused()) return true;
  // Validation had already passed, so the form is marked invalid again here and the error text is
  // replaced by the list of refused names.
  m_bValid = false;
  m_strErrorText = refused.ErrorText();
  return false;
}
