/*
 * Lets the user edit, check, store and print the demand and extension names of the phases. The
 * controls hold one page of sixteen phases, while m_demands and m_extends hold all 32: SavePage
 * carries the controls into the arrays and ShowPage fills the controls from them, both for the
 * page in m_nPage. LoadFrmData fills the arrays from the phases and must run before a save,
 * because it also fetches m_pIO and the lists of loaded names. SaveFrmData reads the page shown,
 * checks the names and then lets WriteData pass them to the I/O lines, where that handling is on,
 * and to the phases.
 */
#include "forms/timing/DemandExtendFrm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCSignals.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The phase names are consecutive string ids, so a phase's index is added to this one: phase 26
// gives 40347, "A2".
constexpr int kFirstPhaseName = 40321;  // "A" to "Z", then "A2" to "F2"
constexpr int kExtendInvalid = 40451;   // "Phase %s extension name entry %d contains invalid characters."
constexpr int kDemandInvalid = 40452;   // "Phase %s demand name entry %d contains invalid characters."
constexpr int kDemandNotControl =
    40455;  // "Phase %s demand name entry %d not defined as a UTC Control Signal."
constexpr int kExtendNotControl =
    40456;  // "Phase %s extension name entry %d not defined as a UTC Control Signal."
// Usage kinds of the I/O lines.
constexpr int kExtensionInput = 11;
constexpr int kDemandInput = 12;
const QString kLineEnd = QStringLiteral("\r\n");

// ---- the templates, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kPagesTop = 26;
constexpr int kGroupTop = 60;
constexpr int kFirstRowTop = kGroupTop + 60;
constexpr int kLabelLeft = 22;
constexpr int kLabelWidth = 44;
constexpr int kNameWidth = 90;
constexpr int kNamePitch = 96;
constexpr int kGroupWidth = CVDemandExtendFrm::kEntries * kNamePitch + 14;
constexpr int kDemandLeft = kLabelLeft + kLabelWidth + 12;
constexpr int kExtendLeft = kDemandLeft + kGroupWidth + 12;
constexpr int kGroupHeight = kFirstRowTop - kGroupTop + CVDemandExtendFrm::kRows * kRowPitch + 6;
constexpr int kFormWidth = kExtendLeft + kGroupWidth + 20;
constexpr int kFormHeight = kGroupTop + kGroupHeight + 18;

void BuildNames(CVBaseFrm& form, const DemandExtendTemplate& layout) {
  AddGroup(form, 0, QStringLiteral("Demands"), QRect(kDemandLeft, kGroupTop, kGroupWidth, kGroupHeight))
      ->lower();
  AddGroup(form, 0, QStringLiteral("Extensions"), QRect(kExtendLeft, kGroupTop, kGroupWidth, kGroupHeight))
      ->lower();
  auto* note = AddLabel(
      form, 0,
      QString::fromLatin1(layout.noteLines[0]) + QLatin1Char('\n') + QString::fromLatin1(layout.noteLines[1]),
      QRect(kDemandLeft + 8, kGroupTop + 22, kGroupWidth - 16, 36));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AddLabel(form, 0, QStringLiteral("Phase"), QRect(kLabelLeft, kFirstRowTop - 22, kLabelWidth, 18));
  for (int row = 0; row < CVDemandExtendFrm::kRows; ++row) {
    const int top = kFirstRowTop + row * kRowPitch;
    AddEdit(form, layout.rowLabelId(row), QRect(kLabelLeft, top, kLabelWidth, kLineHeight))
        ->setReadOnly(true);
    for (int n = 0; n < CVDemandExtendFrm::kEntries; ++n) {
      SetUpperCaseStyle(AddEdit(form, layout.demandId(row, n),
                                QRect(kDemandLeft + 8 + n * kNamePitch, top, kNameWidth, kLineHeight)));
      SetUpperCaseStyle(AddEdit(form, layout.extendId(row, n),
                                QRect(kExtendLeft + 8 + n * kNamePitch, top, kNameWidth, kLineHeight)));
    }
  }
}

void BuildTemplate(CVBaseFrm& form, const DemandExtendTemplate& layout) {
  QGroupBox* frame = AddGroup(form, layout.frameId, QString::fromLatin1(layout.groupTitle),
                              QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  const char* const pages[] = {"Phases A to P", "Phases Q to F2"};
  for (int page = 0; page < CVDemandExtendFrm::kPages; ++page) {
    AddRadio(form, layout.pageIds[static_cast<std::size_t>(page)], QString::fromLatin1(pages[page]),
             QRect(kDemandLeft + page * 170, kPagesTop, 160, kLineHeight));
  }
  BuildNames(form, layout);
  // lower() puts a widget beneath its siblings, and BuildNames has just lowered the two name
  // groups, so the frame must be lowered after them or it would lie over them.
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

}  // namespace

// The layout is kept by reference and must outlive the form. The phase count is taken once, here,
// and capped at kPhases because the name arrays have a fixed size; loading, paging and saving rely
// on this copy.
CVDemandExtendFrm::CVDemandExtendFrm(const DemandExtendTemplate& layout, bool utc)
    : CVBaseFrm(layout.templateId, [&layout](CVBaseFrm& form) { BuildTemplate(form, layout); }),
      m_layout(layout),
      m_bUtc(utc),
      m_nPhases(std::min<std::uint8_t>(CDPhases::NumPhases(), kPhases)) {
  for (int row = 0; row < kRows; ++row)
    m_exchange.Add(m_layout.rowLabelId(row), ExchangeKind::Text, &m_rowLabels[row]);
  for (int page = 0; page < kPages; ++page) {
    auto* button = ControlId::Find<QRadioButton>(this, m_layout.pageIds[static_cast<std::size_t>(page)]);
    ConnectSlot(button, &QRadioButton::clicked, "CVDemandExtendFrm::OnPageButton",
                [this, page] { OnPageButton(page); });
  }
}

// Takes off one "#" at most: "#AB" gives "AB", "##A" gives "#A", and "#" alone stays as it is.
QString CVDemandExtendFrm::StripHashPrefix(const QString& text) {
  return text.size() >= 2 && text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
}

// ---------------------------------------------------------------- loading and paging

void CVDemandExtendFrm::LoadFrmData() {
  const bool listMissing = m_nPhases > 0 && !CDPhases::GetPhase(0);
  if (listMissing) {
    ShowDeveloperText(QStringLiteral("Unable to get the phase list in CVDemandExtendFrm::LoadFrmData"));
    if (!m_bUtc) return;  // the UTC screen goes on with empty names
  }
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVDemandExtendFrm::LoadFrmData"));
    return;
  }
  // The loaded lists are built by appending, so a reload has to empty them first. A phase without
  // data still adds empty entries, which keeps position phase x 4 + entry the same in the lists
  // and the arrays.
  m_loadedDemands.clear();
  m_loadedExtends.clear();
  m_demands.fill(QString());
  m_extends.fill(QString());
  for (int phase = 0; phase < m_nPhases; ++phase) {
    const CDPhase* data = CDPhases::GetPhase(phase);
    for (int n = 0; n < kEntries; ++n) {
      const QString demand = data ? StoredDemand(*data, n) : QString();
      const QString extend = data ? StoredExtend(*data, n) : QString();
      m_loadedDemands.append(StripHashPrefix(demand));
      m_loadedExtends.append(extend);
      m_demands[static_cast<std::size_t>(phase * kEntries + n)] = demand;
      m_extends[static_cast<std::size_t>(phase * kEntries + n)] = extend;
    }
  }
  if (m_nPhases <= kRows) DisableItem(m_layout.pageIds[1]);
  ShowPage();
}

void CVDemandExtendFrm::Undo() { LoadFrmData(); }

void CVDemandExtendFrm::ShowPage() {
  // With 20 phases, page 0 uses 16 rows and page 1 uses 20 - 16 = 4; with 10 phases, page 1 would
  // give -6, which the clamp turns into 0.
  const int rowsInUse = std::clamp(m_nPhases - m_nPage * kRows, 0, kRows);
  for (int row = 0; row < kRows; ++row) {
    const bool inUse = row < rowsInUse;
    QList<int> ids{m_layout.rowLabelId(row)};
    for (int n = 0; n < kEntries; ++n) ids << m_layout.demandId(row, n) << m_layout.extendId(row, n);
    for (int id : ids) inUse ? EnableItem(id) : DisableItem(id);
    m_rowLabels[static_cast<std::size_t>(row)] = LoadText(kFirstPhaseName + m_nPage * kRows + row);
    for (int n = 0; n < kEntries; ++n) {
      const auto at = static_cast<std::size_t>((m_nPage * kRows + row) * kEntries + n);
      SetItemText(m_layout.demandId(row, n), m_demands[at]);
      SetItemText(m_layout.extendId(row, n), m_extends[at]);
    }
  }
  UpdateData(false);
  CheckPageButton();
}

// Reads the controls into the array slots of m_nPage. The edits belong to that page even after a
// click has moved the radio button, so m_nPage must not change before this has run.
void CVDemandExtendFrm::SavePage() {
  m_nPageRadio = PageRadioFromButtons();
  UpdateData(true);
  for (int row = 0; row < kRows; ++row)
    for (int n = 0; n < kEntries; ++n) {
      const auto at = static_cast<std::size_t>((m_nPage * kRows + row) * kEntries + n);
      m_demands[at] = GetItemTextUpper(m_layout.demandId(row, n));
      m_extends[at] = GetItemTextUpper(m_layout.extendId(row, n));
    }
}

int CVDemandExtendFrm::PageRadioFromButtons() const {
  for (int page = 0; page < kPages; ++page)
    if (auto* button = ControlId::Find<QRadioButton>(const_cast<CVDemandExtendFrm*>(this),
                                                     m_layout.pageIds[static_cast<std::size_t>(page)]);
        button && button->isChecked())
      return page;
  return m_nPageRadio;
}

void CVDemandExtendFrm::CheckPageButton() {
  for (int page = 0; page < kPages; ++page)
    if (auto* button = ControlId::Find<QRadioButton>(this, m_layout.pageIds[static_cast<std::size_t>(page)]))
      button->setChecked(page == m_nPageRadio);
}

// At the click the radio button has already moved while m_nPage still names the page on screen.
// That page is therefore read back first and then checked; a failure sets m_nPageRadio back to
// m_nPage, and CheckPageButton moves the button back to match, leaving the typed names in place
// for correction.
void CVDemandExtendFrm::OnPageButton(int page) {
  SavePage();
  m_nPageRadio = page;
  StartValidation();
  bool valid = true;
  // ValidatePhase stands before the && so that it still runs after a failure and the errors of the
  // whole page are gathered in one go.
  for (int phase = m_nPage * kRows; phase < (m_nPage + 1) * kRows; ++phase)
    valid = ValidatePhase(phase) && valid;
  valid = FinishValidation() && valid;
  if (valid)
    m_nPage = m_nPageRadio;
  else
    m_nPageRadio = m_nPage;
  if (valid) ShowPage();
  CheckPageButton();
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(valid);
}

QString CVDemandExtendFrm::GetItemTextUpper(int id) const { return ControlText(Control(id)).toUpper(); }

void CVDemandExtendFrm::SetItemText(int id, const QString& text) { SetControlText(Control(id), text); }

// ---------------------------------------------------------------- checks

bool CVDemandExtendFrm::ValidateName(int phase, int entry, bool demand) {
  const auto at = static_cast<std::size_t>(phase * kEntries + entry);
  QString text = demand ? m_demands[at] : m_extends[at];
  // The UTC screen checks and looks up the bare signal name: "#D1" is tested as "D1". The array
  // keeps the "#", so the text to be stored is not affected.
  if (m_bUtc) text = StripHashPrefix(text);
  const QString phaseName = LoadText(kFirstPhaseName + phase);
  // The phase keeps its names in comma-terminated lists: a "," or "**EOO"
  // would break them, so such a name is refused like any invalid character.
  if (!ValidateFieldReference(text, true, true, true, true) || !IsStorableListItem(text)) {
    AddErrorLine(FormatText(LoadText(demand ? kDemandInvalid : kExtendInvalid), {phaseName, entry + 1}) +
                 kLineEnd);
    return false;
  }
  if (!m_bUtc || text.isEmpty()) return true;
  const CDUTCSignals* utcSignals = CDUTCSignals::GetPointer();
  // Without the UTC signals object there is nothing to look the name up in, so it passes.
  if (!utcSignals || utcSignals->HasControlBitName(text)) return true;
  AddErrorLine(FormatText(LoadText(demand ? kDemandNotControl : kExtendNotControl), {phaseName, entry + 1}) +
               kLineEnd);
  return false;
}

bool CVDemandExtendFrm::ValidatePhase(int phase) {
  bool valid = true;
  for (int n = 0; n < kEntries; ++n) {
    valid = ValidateName(phase, n, true) && valid;
    valid = ValidateName(phase, n, false) && valid;
  }
  return valid;
}

// ---------------------------------------------------------------- saving

bool CVDemandExtendFrm::SaveFrmData() {
  m_bValid = true;
  if (!IsFacilityEnabled()) return true;
  SavePage();
  StartValidation();
  // Both pages are checked, not just the one shown. The single results are not needed, because
  // FinishValidation decides whether anything is written.
  for (int phase = 0; phase < kPhases; ++phase) ValidatePhase(phase);
  if (!FinishValidation()) return false;
  m_bValid = WriteData();
  return m_bValid;
}

// The search uses the names as loaded, since WriteData overwrites the phases as it goes. If "X" in
// entry 0 and "Y" in entry 1 are swapped, entry 0 is stored as "Y" first; at entry 1, "X" is gone
// from the phase, but the loaded list still has it at entry 0, so it counts as moved. Position
// "at" is skipped because an entry's own loaded name is no move.
bool CVDemandExtendFrm::IsMovedName(const QStringList& loaded, int at, const QString& name) const {
  for (int i = 0; i < loaded.size(); ++i)
    if (i != at && loaded[i] == name) return true;
  return false;
}

// Handles one entry at a time, demand before extension. A refused name is noted and the loop goes
// on, so a false result can still mean that other names were stored.
bool CVDemandExtendFrm::WriteData() {
  const bool ioHandling = IsIOHandlingOn();
  RefusedSignalNames refused;
  for (int phase = 0; phase < m_nPhases; ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    for (int n = 0; n < kEntries; ++n) {
      const int at = phase * kEntries + n;
      for (const bool demand : {true, false}) {
        const QString& newText =
            demand ? m_demands[static_cast<std::size_t>(at)] : m_extends[static_cast<std::size_t>(at)];
        const QString oldText = demand ? StoredDemand(*data, n) : StoredExtend(*data, n);
        if (ioHandling) {
          // A demand's I/O line carries its name without the "#" of an unlatched demand.
          const QString newName = demand ? StripHashPrefix(newText) : newText;
          const QString oldName = demand ? StripHashPrefix(oldText) : oldText;
          // The name belonged to another entry when the screen was filled.
          const bool moved = newName != oldName && !newName.isEmpty() &&
                             IsMovedName(demand ? m_loadedDemands : m_loadedExtends, at, newName);
          // This has to come before the store: a non-zero result is a refusal, and the continue
          // then leaves the phase with its old name.
          if (ChangeSignalName(m_pIO, oldName, newName, demand ? kDemandInput : kExtensionInput, phase, 'I',
                               false, moved) != 0) {
            refused.Add(newText);
            continue;
          }
        }
        // The full texts are compared here, unlike the stripped names above: a change from "#D1"
        // to "D1" leaves the I/O name alone but must still reach the phase.
        if (newText == oldText) continue;
        if (demand ? StoreDemand(*data, n, newText) : StoreExtend(*data, n, newText)) m_bDataChanged = true;
      }
    }
  }
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}

// ---------------------------------------------------------------- printing

int CVDemandExtendFrm::PreparePrintPage(int page, bool requiredDataOnly) {
  // The screen has two pages; the print of page 0 says whether page 1 follows.
  if (page < 0 || page >= kPages) return 0;
  // Just selects the page; PrintForm fills the controls. The scan below covers the stored names of
  // both pages, so pages 0 and 1 get the same answer: 1 when only required data is wanted and no
  // name is stored, otherwise 2.
  m_nPage = page;
  m_nPageRadio = page;
  bool defined = false;
  for (int phase = 0; phase < m_nPhases && !defined; ++phase) {
    const CDPhase* data = CDPhases::GetPhase(phase);
    for (int n = 0; data && n < kEntries && !defined; ++n)
      defined = !StoredDemand(*data, n).isEmpty() || !StoredExtend(*data, n).isEmpty();
  }
  return defined || !requiredDataOnly ? 2 : 1;
}

int CVDemandExtendFrm::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // PreparePrintPage has set no more than the page number, so the controls must be filled here
  // before the base class prints them.
  ShowPage();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return m_nPage == 0 && m_nPhases > kRows ? 1 : 0;
}

// Fills the page from the arrays without reading back or checking the page it leaves, unlike
// OnPageButton. With 16 phases or fewer, page 1 is ignored.
void CVDemandExtendFrm::ShowFormPage(int page) {
  if (page < 0 || page >= FormPageCount()) return;
  m_nPage = page;
  m_nPageRadio = page;
  ShowPage();
}

QString CVDemandExtendFrm::FormPageName(int page) {
  if (page < 0 || page >= kPages) return {};
  return ControlText(Control(m_layout.pageIds[static_cast<std::size_t>(page)]));
}
