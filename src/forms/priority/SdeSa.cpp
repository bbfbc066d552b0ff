/*
 * Builds the speed equipment form and carries its values between the stored CDSdeSa data, the
 * form's members and the controls. LoadFrmData fills the members from the data and shows them
 * through UpdateData(false). A slot that edits values first pulls the boxes in with
 * UpdateData(true), changes the members and shows them again, so that other unsaved edits survive.
 * SaveFrmData pulls the boxes in as well, checks the members and calls WriteFormData only when the
 * checks pass. Which rows are enabled follows from the assessor count and from the phases named by
 * the assessors in use, so it has to be worked out again when either changes.
 */
#include "forms/priority/SdeSa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpDownControl.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/dialogs/PhaseListText.h"
#include "forms/dialogs/SelectPhases.h"
#include "forms/framework/ControlId.h"
#include "forms/io/SignalNames.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;      // "No Validation Errors currently reported for this form."
constexpr int kSelectAssociatedPhases = 40414;  // "Select associated phases"
constexpr int kTypeOutOfRange = 40417;          // "Assessor Type value Out of Range for assessor %d."
constexpr int kExtraIntergreenRange = 40419;    // "Phase Extra Intergreen Time Out of Range for Phase %s."
constexpr int kInvalidInputName = 40420;        // "Assessor Input Name invalid for assessor %d."
constexpr int kNoAssociatedPhase = 40533;       // "No Phase associated with assessor %d."
constexpr int kDuplicateNames = 40553;          // "Duplicate names defined for Assessors %d  and  %d."
constexpr int kInternalNotAllowed = 40574;      // "Internal SDE is selected but is not Allowed with the ..."
constexpr unsigned kSpeedFacility = 11;
constexpr unsigned kInternalSdeIssue = 5;  // of KX512: the first with internal SDE/SA
constexpr int kMaxExtraIntergreen = static_cast<int>(CDSdeSa::kExtraIntergreenRange.high);
// Bits 0 to 15 of a phase mask, one bit for each phase the card serves.
constexpr int kCardPhaseMask = 0xFFFF;

using Form = CVSdeSa;

CVSdeSa::PickerRunner g_pickerRunner;

int RunPicker(PickerDialog& picker) { return g_pickerRunner ? g_pickerRunner(picker) : picker.exec(); }

// ---------------------------------------------------------------- template 185, in dialog units

constexpr int kFormWidth = 470;
constexpr int kRowsTop = 100;
constexpr int kRowStep = 12;
constexpr int kAssessorX = 8;
// Left edges of the two blocks of 16 phases. A block's last heading ends 130 units in, so the 138
// units between the edges leave 8 clear.
constexpr int kPhaseBlockX[] = {194, 332};

// The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup falls back to the
// untranslated text.
QString Tr(const char* text) { return QCoreApplication::translate("CVSdeSa", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h = 9,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setWordWrap(true);
  label->setAlignment(alignment);
  return label;
}

// A group of two radio buttons, the first above the second.
void RadioPair(CVBaseFrm& form, const char* title, int x, int w, const char* first, int firstId,
               const char* second, int secondId) {
  AddGroup(form, 0, Tr(title), FromDialogUnits(x, 14, w, 40));
  // A button group for each pair keeps its choice independent of the other pairs. SetRadio also
  // relies on it, as it reaches the group through the first button.
  auto* group = new QButtonGroup(&form);
  group->addButton(AddRadio(form, firstId, Tr(first), FromDialogUnits(x + 6, 26, w - 10, 10)));
  group->addButton(AddRadio(form, secondId, Tr(second), FromDialogUnits(x + 6, 38, w - 10, 10)));
}

void BuildTop(CVBaseFrm& form) {
  RadioPair(form, QT_TRANSLATE_NOOP("CVSdeSa", "Equipment Type"), 8, 70, QT_TRANSLATE_NOOP("CVSdeSa", "SDE"),
            Form::kSdeId, QT_TRANSLATE_NOOP("CVSdeSa", "SA"), Form::kSaId);
  RadioPair(form, QT_TRANSLATE_NOOP("CVSdeSa", "Loop Spacing"), 84, 70, QT_TRANSLATE_NOOP("CVSdeSa", "3.05m"),
            Form::kSpacing305Id, QT_TRANSLATE_NOOP("CVSdeSa", "3.66m"), Form::kSpacing366Id);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "(3.05m is non-standard)")), 84, 57, 120);
  RadioPair(form, QT_TRANSLATE_NOOP("CVSdeSa", "Equipment"), 160, 90,
            QT_TRANSLATE_NOOP("CVSdeSa", "SDE/SA Card"), Form::kCardId,
            QT_TRANSLATE_NOOP("CVSdeSa", "Internal SDE/SA"), Form::kInternalId);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Number of Assessors")), 262, 28, 90);
  QLineEdit* count = AddDigitsEdit(form, Form::kCountId, FromDialogUnits(356, 27, 22, 12));
  auto* spin = AddUpDown(form, Form::kCountSpinId, FromDialogUnits(378, 27, 10, 12));
  spin->SetBuddy(count);
  spin->SetWrap(false);
  spin->SetRange(0, Form::kAssessors);
}

void BuildAssessors(CVBaseFrm& form) {
  const int head = kRowsTop - 20;
  Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Assessor")), kAssessorX - 2, head, 36, 20, Qt::AlignBottom);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Assessor Input Name")), kAssessorX + 36, head, 50, 20,
        Qt::AlignHCenter | Qt::AlignBottom);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Type")), kAssessorX + 90, head, 20, 20,
        Qt::AlignHCenter | Qt::AlignBottom);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Associated Phases")), kAssessorX + 114, head, 66, 20,
        Qt::AlignHCenter | Qt::AlignBottom);
  for (int a = 0; a < Form::kAssessors; ++a) {
    const int top = kRowsTop + a * kRowStep;
    Label(form, QString::number(a), kAssessorX, top + 1, 20);
    auto* name = AddEdit(form, Form::NameId(a), FromDialogUnits(kAssessorX + 36, top, 50, 11));
    SetUpperCaseStyle(name);
    AddDigitsEdit(form, Form::TypeId(a), FromDialogUnits(kAssessorX + 90, top, 20, 11));
    // Read-only because the list is chosen in the picker that eventFilter opens. The form itself
    // writes this text with PhaseMaskToString, which lets PhaseListToMask turn it back into a
    // mask.
    auto* phases = AddEdit(form, Form::AssociatedPhasesId(a), FromDialogUnits(kAssessorX + 114, top, 66, 11));
    phases->setReadOnly(true);
  }
  const int keyTop = kRowsTop + Form::kAssessors * kRowStep + 6;
  const char* const key[] = {QT_TRANSLATE_NOOP("CVSdeSa", "1 = Double SDE"),
                             QT_TRANSLATE_NOOP("CVSdeSa", "2 = Triple SDE Inner"),
                             QT_TRANSLATE_NOOP("CVSdeSa", "3 = Triple SDE Outer"),
                             QT_TRANSLATE_NOOP("CVSdeSa", "4 = Speed Assessment")};
  // The key fills two columns row by row: k = 3 lands in the second column of the second row, 100
  // units right and 10 down.
  for (int k = 0; k < 4; ++k)
    Label(form, Tr(key[k]), kAssessorX + 36 + (k % 2) * 100, keyTop + (k / 2) * 10, 100);
}

void BuildPhases(CVBaseFrm& form) {
  for (int b = 0; b < 2; ++b) {
    const int x = kPhaseBlockX[b];
    const int head = kRowsTop - 34;
    Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Phase")), x - 4, head, 24, 32, Qt::AlignBottom);
    Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Extra Intergreen")), x + 20, head, 44, 32,
          Qt::AlignHCenter | Qt::AlignBottom);
    Label(form, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "Curtailed VA Extensions to Force Extra IGN")), x + 64, head,
          66, 32, Qt::AlignHCenter | Qt::AlignBottom);
    for (int row = 0; row < Form::kCardPhases; ++row) {
      // Block 1, row 3 is phase 19. Its label is then string 40340, as the phase labels are
      // consecutive strings.
      const int phase = b * Form::kCardPhases + row;
      const int top = kRowsTop + row * kRowStep;
      Label(form, LoadText(40321 + phase), x + 2, top + 1, 16);
      AddDigitsEdit(form, Form::ExtraIntergreenId(phase), FromDialogUnits(x + 28, top, 24, 11));
      AddCheck(form, Form::CurtailedBoxId(phase), QString(), FromDialogUnits(x + 90, top, 12, 11));
    }
  }
}

void BuildTemplate(CVBaseFrm& form) {
  // 100 + 16 * 12 + 34 = 326 units. The last line of the key ends at 317, inside the frame, which
  // ends at 324.
  const int height = kRowsTop + Form::kAssessors * kRowStep + 34;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Tr(QT_TRANSLATE_NOOP("CVSdeSa", "SDE/SA")),
           FromDialogUnits(2, 2, kFormWidth - 4, height - 4));
  BuildTop(form);
  BuildAssessors(form);
  BuildPhases(form);
  form.resize(FromDialogUnits(0, 0, kFormWidth, height).size());
}

QString Message(int id, std::initializer_list<FormatArg> args) {
  return StringTable::Instance().Format(id, args);
}

// Reads a stored array that may be shorter than the form's rows: an index past the end gives the
// type's zero value. A negative index becomes a huge unsigned one and ends the same way.
template <typename Array>
auto At(const Array& array, int index) -> typename Array::value_type {
  return static_cast<std::size_t>(index) < array.size() ? array[static_cast<std::size_t>(index)]
                                                        : typename Array::value_type{};
}

// Answers true only when the array was altered, which the caller uses to mark the data as changed.
// A zero past the end is not stored, so saving an untouched form does not lengthen a short array;
// a 3 at index 6 of a 4-element array grows it to 7.
template <typename Array, typename Value>
bool StoreAt(Array& array, int index, Value value) {
  const auto at = static_cast<std::size_t>(index);
  if (at < array.size() && array[at] == value) return false;
  if (at >= array.size()) {
    if (value == Value{}) return false;  // past the end counts as 0
    array.resize(at + 1);
  }
  array[at] = value;
  return true;
}

QAbstractButton* Button(const CVBaseFrm& form, int id) {
  return qobject_cast<QAbstractButton*>(form.Control(id));
}

void SetRadio(const CVBaseFrm& form, int firstId, int secondId, int index) {
  QAbstractButton* first = Button(form, firstId);
  QAbstractButton* second = Button(form, secondId);
  if (!first || !second) return;
  // A stored value that is neither shows no button ticked.
  first->group()->setExclusive(false);
  // Qt ignores an attempt to untick the checked button of an exclusive group, so without the
  // switch above an index of 2 would leave the previous choice on show.
  first->setChecked(index == 0);
  second->setChecked(index == 1);
  first->group()->setExclusive(true);
}

// With neither button ticked the current value is kept, so a stored value that matches no button
// passes through a show and a read unchanged.
int ReadRadio(const CVBaseFrm& form, int firstId, int secondId, int current) {
  QAbstractButton* first = Button(form, firstId);
  QAbstractButton* second = Button(form, secondId);
  if (first && first->isChecked()) return 0;
  if (second && second->isChecked()) return 1;
  return current;
}

}  // namespace

// The ids are not one run: assessors 1 to 5 take 2323 to 2327 and 6 to 15 take 2358 to 2367. The
// gap holds the extra intergreen and curtailed boxes of phases 1 to 15, so a change to one formula
// must be checked against the others.
int CVSdeSa::NameId(int a) { return a == 0 ? 2322 : a <= 5 ? 2322 + a : 2352 + a; }
int CVSdeSa::TypeId(int a) { return a == 0 ? 2289 : 2304 + a; }
int CVSdeSa::AssociatedPhasesId(int a) { return a == 0 ? 2288 : 2289 + a; }
// Each phase takes two ids, the number box and then its check box. Phase 15 has 2356 and 2357, and
// phase 16 goes on at 2368, after the last assessor name.
int CVSdeSa::ExtraIntergreenId(int p) {
  return p == 0 ? 2320 : p < 16 ? 2328 + 2 * (p - 1) : 2368 + 2 * (p - 16);
}
int CVSdeSa::CurtailedBoxId(int p) { return ExtraIntergreenId(p) + 1; }

void CVSdeSa::SetPickerRunner(PickerRunner runner) { g_pickerRunner = std::move(runner); }

CVSdeSa::CVSdeSa() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Type 1 is "Double SDE" in the key, so the rows start with a type that can be chosen rather
  // than with 0.
  m_types.fill(1);
  // The exchange is given the addresses of the members, which ties each box to its value. The
  // radio buttons are not registered here; UpdateData handles them itself.
  m_exchange.Add(kCountId, ExchangeKind::IntOrBlank, &m_numAssessors);
  for (int a = 0; a < kAssessors; ++a) {
    m_exchange.Add(NameId(a), ExchangeKind::Text, &m_names[a])
        .Add(TypeId(a), ExchangeKind::IntOrBlank, &m_types[a])
        .Add(AssociatedPhasesId(a), ExchangeKind::Text, &m_associated[a]);
    if (QWidget* field = Control(AssociatedPhasesId(a))) field->installEventFilter(this);
  }
  for (int p = 0; p < kPhases; ++p)
    m_exchange.Add(ExtraIntergreenId(p), ExchangeKind::IntOrBlank, &m_extras[p])
        .Add(CurtailedBoxId(p), ExchangeKind::Check, &m_curtailed[p]);
  // The clicked signal comes from a click and not from setChecked, so showing loaded values
  // through SetRadio does not run these slots.
  ConnectSlot(Button(*this, kSdeId), &QAbstractButton::clicked, "CVSdeSa::OnSde", [this] { OnSde(); });
  ConnectSlot(Button(*this, kSaId), &QAbstractButton::clicked, "CVSdeSa::OnSa", [this] { OnSa(); });
  ConnectSlot(Button(*this, kInternalId), &QAbstractButton::clicked, "CVSdeSa::OnInternalSdeSa",
              [this] { OnInternalSdeSa(); });
  ConnectSlot(Button(*this, kCardId), &QAbstractButton::clicked, "CVSdeSa::OnSdeSaCard",
              [this] { OnSdeSaCard(); });
  // Unlike clicked, textChanged is also sent when the form fills the box itself, which is why the
  // slot looks at m_bRefreshing.
  if (auto* count = qobject_cast<QLineEdit*>(Control(kCountId)))
    ConnectSlot(count, &QLineEdit::textChanged, "CVSdeSa::OnAssessorCountChange",
                [this] { OnAssessorCountChange(); });
}

CVSdeSa::~CVSdeSa() = default;

void CVSdeSa::UpdateData(bool saving) {
  // The earlier state is put back at the end instead of false, so a call made during a refresh
  // does not end the outer one's protection.
  const bool refreshing = m_bRefreshing;
  m_bRefreshing = !saving;
  CVBaseFrm::UpdateData(saving);
  if (saving) {
    m_typeSA = ReadRadio(*this, kSdeId, kSaId, m_typeSA);
    m_spacing = ReadRadio(*this, kSpacing305Id, kSpacing366Id, m_spacing);
    m_internal = ReadRadio(*this, kCardId, kInternalId, m_internal);
  } else {
    SetRadio(*this, kSdeId, kSaId, m_typeSA);
    SetRadio(*this, kSpacing305Id, kSpacing366Id, m_spacing);
    SetRadio(*this, kCardId, kInternalId, m_internal);
  }
  m_bRefreshing = refreshing;
}

bool CVSdeSa::eventFilter(QObject* watched, QEvent* event) {
  // The picker opens when the engineer moves into the field, not when the
  // focus comes back to it as the picker closes.
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Only a click or a tab key counts as moving into the field. Other reasons, such as the window
    // becoming active again, leave the picker closed.
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
      for (int a = 0; a < kAssessors; ++a)
        if (watched == Control(AssociatedPhasesId(a)) && static_cast<QWidget*>(watched)->isEnabled()) {
          RunCommand("CVSdeSa::SelectAssociatedPhases", [this, a] { SelectAssociatedPhases(a); });
          break;
        }
  }
  return CVBaseFrm::eventFilter(watched, event);
}

// Brings any count into 0 to 16: a blank box, held as INT_MAX, counts as 16 and a negative number
// as 0. Loops over the rows in use can therefore index the arrays directly.
int CVSdeSa::AssessorsInUse() const { return std::clamp(m_numAssessors, 0, kAssessors); }

// Reading the stored data again replaces the members and the boxes, which drops the edits not yet
// saved.
void CVSdeSa::Undo() { LoadFrmData(); }

void CVSdeSa::LoadFrmData() {
  m_pData = CDSdeSa::GetPointer();
  if (!m_pData) {
    // Remembered for WriteFormData, which then updates the I/O lines even if the internal choice
    // still equals the stored one.
    m_bCreatedHere = true;
    m_pData = CDSdeSa::GetInstance();
  }
  if (!m_pData) {
    ShowDeveloperText(QStringLiteral("Unable to get pointer to CDSdeSa object in CVSdeSa::LoadFrmData"));
    return;
  }
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVSdeSa::LoadFrmData"));
    return;
  }
  m_typeSA = m_pData->m_isTypeSA;
  m_spacing = m_pData->GetLoopSpacing366();
  // Any stored value other than 0 counts as internal, so the member holds 0 or 1 and matches one
  // of the two buttons.
  m_internal = m_pData->GetInternalSDE() != 0 ? 1 : 0;
  m_numAssessors = m_pData->GetNumberOfAssessors();
  for (int a = 0; a < kAssessors; ++a) {
    const auto at = static_cast<std::size_t>(a);
    m_names[at] = m_pData->GetAssessorInputName(a);
    m_types[at] = At(m_pData->m_assessorTypes, a);
    m_associated[at] = PhaseMaskToString(static_cast<int>(At(m_pData->m_associatedPhasesMasks, a)));
  }
  for (int p = 0; p < kPhases; ++p) {
    const auto at = static_cast<std::size_t>(p);
    m_curtailed[at] = At(m_pData->m_shouldNonSdeUseExt, p) != 0;
    m_extras[at] = At(m_pData->m_extraIntergreenTimes, p);
  }
  // Both are enabled first because an earlier load may have disabled one of them, and the
  // conditions below only disable.
  EnableItem(kCardId);
  EnableItem(kInternalId);
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    // A form already set to internal keeps that button enabled on older firmware. SaveFrmData
    // reports the combination until the card is chosen.
    if (!general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kInternalSdeIssue) && m_internal == 0)
      DisableItem(kInternalId);
    if (general->IsRask() || general->IsKelmoNotElv() || general->IsKelmoElv() || general->IsAnyPelko()) {
      // These controllers are shown as internal whatever is stored. Only the member changes here;
      // the data follows at the next successful save.
      m_internal = 1;
      DisableItem(kCardId);
      OnInternalSdeSa();
    }
  }
  // These steps work on the loaded members, and the first clears names while the last may replace
  // values. They must therefore come before UpdateData(false), which puts the results into the
  // boxes.
  EnableAssessorRows();
  EnableExtraIntergreens();
  SettleRowsNobodyCanChange();
  UpdateData(false);
}

// Besides enabling, this clears the names of the rows beyond the count, so that saving gives up
// their input signals. Lowering the count from 5 to 3 empties rows 3 and 4, and raising it again
// does not bring the names back. Types and phases are kept. The caller has to show the members
// afterwards.
void CVSdeSa::EnableAssessorRows() {
  const int inUse = AssessorsInUse();
  for (int a = 0; a < kAssessors; ++a) {
    const bool enable = a < inUse;
    for (const int id : {NameId(a), TypeId(a), AssociatedPhasesId(a)})
      enable ? EnableItem(id) : DisableItem(id);
    if (!enable) m_names[static_cast<std::size_t>(a)].clear();
  }
}

unsigned CVSdeSa::PhasesOfAssessorsInUse() const {
  int used = 0;
  for (int a = 0; a < AssessorsInUse(); ++a)
    used |= PhaseListToMask(m_associated[static_cast<std::size_t>(a)]);
  // The masks are joined as int but returned unsigned, so that shifting right with phase 31 set
  // does not drag the sign bit along.
  return static_cast<unsigned>(used);
}

// Works from the members, not the boxes. If assessor 0 names phase 0 and assessor 1 names phases 0
// and 2, the mask is 5 and only the boxes of phases 0 and 2 are enabled. The values in disabled
// boxes are left as they are.
void CVSdeSa::EnableExtraIntergreens() {
  const unsigned used = PhasesOfAssessorsInUse();
  for (int p = 0; p < kPhases; ++p) {
    const bool enable = (used >> p & 1U) != 0;
    for (const int id : {ExtraIntergreenId(p), CurtailedBoxId(p)}) enable ? EnableItem(id) : DisableItem(id);
  }
}

// A row nobody can change here (an assessor not in use, the extra intergreen
// of a phase no assessor in use names) shows what a file brought there as the
// screen would store it: a type the chosen equipment takes, as choosing the
// equipment gives every row, and an extra intergreen within its range, 0
// otherwise. Leaving the screen stores that, the build names the value the
// screen would not keep, and no refusal names a box the engineer cannot mend.
void CVSdeSa::SettleRowsNobodyCanChange() {
  // Starts after the last row in use: a wrong type in a row the engineer can edit is kept, for
  // ValidateAssessorTypes to report.
  for (int a = AssessorsInUse(); a < kAssessors; ++a) {
    int& type = m_types[static_cast<std::size_t>(a)];
    if (m_typeSA == 1)
      type = CDSdeSa::kSpeedAssessment;
    else if (type < CDSdeSa::kDoubleSde || type > CDSdeSa::kTripleSdeOuter)
      type = CDSdeSa::kDoubleSde;
  }
  const unsigned used = PhasesOfAssessorsInUse();
  for (int p = 0; p < kPhases; ++p) {
    int& extra = m_extras[static_cast<std::size_t>(p)];
    // The shift binds tighter than the &, so this tests bit p. An out-of-range time of a phase in
    // use is left for ValidateExtraIntergreens.
    if ((used >> p & 1U) == 0 && !CDSdeSa::kExtraIntergreenRange.Contains(extra)) extra = 0;
  }
}

void CVSdeSa::OnAssessorCountChange() {
  // UpdateData(false) fills the count box and so sends textChanged again. Without this return, the
  // slot would read boxes that are only partly filled back into the members.
  if (m_bRefreshing) return;
  UpdateData(true);
  // A typed 20 becomes 16, and the refresh below writes the 16 back into the box.
  if (m_numAssessors > kAssessors) m_numAssessors = kAssessors;  // a blank box too
  EnableAssessorRows();
  EnableExtraIntergreens();
  UpdateData(false);
}

void CVSdeSa::OnSde() {
  UpdateData(true);
  // Types above the SDE range go to double SDE, and so does a blank box, held as INT_MAX. A type
  // below the range stays for the check on saving.
  for (int& type : m_types)
    if (type > CDSdeSa::kTripleSdeOuter) type = CDSdeSa::kDoubleSde;
  EnableAssessorRows();
  UpdateData(false);
}

void CVSdeSa::OnSa() {
  UpdateData(true);
  // Overwrites the types of all 16 rows, in use or not. The SDE types chosen before are lost, and
  // OnSde does not restore them.
  m_types.fill(CDSdeSa::kSpeedAssessment);
  EnableAssessorRows();
  UpdateData(false);
}

// Must not pull the boxes in: LoadFrmData calls it before the loaded members are shown, and
// UpdateData(true) would overwrite them with the old contents. After a click, the next
// UpdateData(true) reads the choice.
void CVSdeSa::OnInternalSdeSa() { EnableExtraIntergreens(); }

void CVSdeSa::OnSdeSaCard() {
  UpdateData(true);
  // The card serves phases A to P only.
  for (QString& text : m_associated) text = PhaseMaskToString(PhaseListToMask(text) & kCardPhaseMask);
  // Has to follow the cut above, so that the boxes of phases 16 to 31 are disabled. Their values
  // are then reset, as nobody could edit them any more.
  EnableExtraIntergreens();
  for (int p = kCardPhases; p < kPhases; ++p) {
    m_extras[static_cast<std::size_t>(p)] = 0;
    m_curtailed[static_cast<std::size_t>(p)] = false;
  }
  UpdateData(false);
}

void CVSdeSa::SelectAssociatedPhases(int assessor) {
  // Brings in the equipment choice, which limits the phases offered below, and the other unsaved
  // edits, which UpdateData(false) would otherwise overwrite.
  UpdateData(true);
  auto& text = m_associated[static_cast<std::size_t>(assessor)];
  CVSelectPhases picker(this);
  picker.SetPrompt(kSelectAssociatedPhases);
  picker.SetMaxSelection(kMaxAssociatedPhases);
  picker.SetSelectedMask(PhaseListToMask(text));
  // With 20 phases configured, the card offers phases 0 to 15 and internal equipment 0 to 19.
  const int phases = std::min<int>(CDPhases::NumPhases(), m_internal == 1 ? kPhases : kCardPhases);
  picker.SetVisibleRange(0, phases - 1);
  // Cancelling keeps the old list; the other edits pulled in above stay in the members.
  if (RunPicker(picker) != QDialog::Accepted) return;
  text = PhaseMaskToString(picker.GetSelectedMask());
  UpdateData(false);
  EnableExtraIntergreens();
}

// ---------------------------------------------------------------- checks

void CVSdeSa::ValidateAssessorTypes() {
  // All 16 rows are checked, not just those in use, because WriteFormData stores the type of every
  // row.
  for (int a = 0; a < kAssessors; ++a) {
    const int type = m_types[static_cast<std::size_t>(a)];
    const bool valid = m_typeSA == 1 ? type == CDSdeSa::kSpeedAssessment
                                     : type >= CDSdeSa::kDoubleSde && type <= CDSdeSa::kTripleSdeOuter;
    if (!valid) AddErrorLine(Message(kTypeOutOfRange, {a}));
  }
}

// Every phase's extra intergreen is stored as a byte: the range applies to all 32.
void CVSdeSa::ValidateExtraIntergreens() {
  for (int p = 0; p < kPhases; ++p) {
    const int value = m_extras[static_cast<std::size_t>(p)];
    // A blank box, held as INT_MAX, fails the upper limit and is reported like a number that is
    // too large.
    if (value < 0 || value > kMaxExtraIntergreen)
      AddErrorLine(Message(kExtraIntergreenRange, {GetPhaseLetter(p)}));
  }
}

void CVSdeSa::ValidateInputNames() {
  // Rows beyond the count have had their names cleared, so there is nothing to check in them.
  for (int a = 0; a < AssessorsInUse(); ++a) {
    const QString& name = m_names[static_cast<std::size_t>(a)];
    // A comma or "**EOO" would break the stored list of names.
    if (!ValidateFieldReference(name, false, true, true, true) || !IsStorableListItem(name))
      AddErrorLine(Message(kInvalidInputName, {a}));
  }
}

void CVSdeSa::ValidateAssociatedPhases() {
  for (int a = 0; a < AssessorsInUse(); ++a)
    if (m_associated[static_cast<std::size_t>(a)].isEmpty()) AddErrorLine(Message(kNoAssociatedPhase, {a}));
}

void CVSdeSa::ValidateDuplicateNames() {
  for (int a = 0; a < kAssessors; ++a) {
    const QString& name = m_names[static_cast<std::size_t>(a)];
    if (name.isEmpty()) continue;
    // Each pair is reported from both sides: the same name in rows 2 and 5 gives a line for 2 and
    // 5 and another for 5 and 2.
    for (int b = 0; b < kAssessors; ++b)
      if (b != a && m_names[static_cast<std::size_t>(b)] == name)
        AddErrorLine(Message(kDuplicateNames, {a, b}));
  }
}

bool CVSdeSa::SaveFrmData() {
  m_bValid = true;
  if (!m_pData || !m_pIO) return true;  // nothing was loaded: nothing to check or store
  StartValidation();
  UpdateData(true);
  // Taken before the checks add their errors, so it tells only whether the boxes could be read.
  const bool read = m_bValid && m_strIntegerError.isEmpty();
  // Without the facility nothing is checked or stored, and the result depends on the reading of
  // the boxes alone.
  if (!CheckFacilityEnabled(kSpeedFacility)) {
    m_bValid = read;
    return read;
  }
  ValidateAssessorTypes();
  ValidateExtraIntergreens();
  ValidateInputNames();
  ValidateAssociatedPhases();
  ValidateDuplicateNames();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && !general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kInternalSdeIssue) &&
      m_internal == 1)
    AddErrorLine(LoadText(kInternalNotAllowed));
  if (!FinishValidation()) return false;
  // Set before writing, because WriteFormData replaces this text when signal names are refused.
  m_strErrorText = LoadText(kNoValidationErrors);
  m_bValid = WriteFormData();
  return m_bValid;
}

bool CVSdeSa::WriteFormData() {
  StoreIfChanged(m_pData->m_isTypeSA, static_cast<std::uint8_t>(m_typeSA));
  StoreIfChanged(m_pData->m_isLoopSpacing366, static_cast<std::uint8_t>(m_spacing));
  StoreIfChanged(m_pData->m_numberOfAssessors, static_cast<std::uint8_t>(AssessorsInUse()));
  const auto internal = static_cast<std::uint8_t>(m_internal);
  // This has to come before the names are stored: the loop below uses the usage of the new choice,
  // so the lines must have moved to it first. For data the form created itself, the lines are
  // updated even without a change, but that alone does not mark the data as changed.
  if (internal != m_pData->GetInternalSDE() || m_bCreatedHere) {
    if (internal != m_pData->GetInternalSDE()) m_bDataChanged = true;
    m_pData->SetInternalSDE(internal);
    // The stored assessor names move to the lines of the new choice, and the card comes or goes.
    m_pIO->OnSdeSaChanged(true, true);
  }
  const int usage = m_internal == 1 ? kInternalUsage : kCardUsage;
  RefusedSignalNames refused;
  for (int a = 0; a < kAssessors; ++a) {
    const auto at = static_cast<std::size_t>(a);
    const QString stored = m_pData->GetAssessorInputName(a);
    const QString& name = m_names[at];
    // A result other than 0 is a refusal: the name is collected for the error text and the stored
    // one stays. The row's type and phases are still stored.
    if (ChangeSignalName(m_pIO, stored, name, usage, a, 'I', false, false) != 0) {
      refused.Add(name);
    } else if (name != stored) {
      while (m_pData->m_assessorInputNames.size() <= a) m_pData->m_assessorInputNames.append(QString());
      m_pData->m_assessorInputNames[a] = name;
      m_bDataChanged = true;
    }
    const int type = m_types[at];
    // The range test keeps the cast from wrapping, which would turn 260 into 4.
    if (type >= 0 && type <= 255 && StoreAt(m_pData->m_assessorTypes, a, static_cast<std::uint8_t>(type)))
      m_bDataChanged = true;
    const auto mask = static_cast<unsigned>(PhaseListToMask(m_associated[at]));
    if (StoreAt(m_pData->m_associatedPhasesMasks, a, mask)) m_bDataChanged = true;
  }
  for (int p = 0; p < kPhases; ++p) {
    const auto at = static_cast<std::size_t>(p);
    if (StoreAt(m_pData->m_shouldNonSdeUseExt, p, static_cast<std::uint8_t>(m_curtailed[at] ? 1 : 0)))
      m_bDataChanged = true;
    // No range test is needed before this cast, as ValidateExtraIntergreens has already refused
    // times outside the range.
    if (StoreAt(m_pData->m_extraIntergreenTimes, p, static_cast<std::uint8_t>(m_extras[at])))
      m_bDataChanged = true;
  }
  // Refused names make the save fail, although the other values have been stored by this point.
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}
