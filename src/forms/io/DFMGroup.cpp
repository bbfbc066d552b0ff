/*
 * Edits the DFM active and inactive times of each input group in four time sets, with the handset
 * limits for both states. LoadFrmData reads the group objects and the shared CDGroupDFM object
 * into members, and the exchange moves those to and from the edit boxes. SaveFrmData reads the
 * boxes back, lets Validate collect every error, and calls WriteBack only when there is none. The
 * data objects hold bytes while the form holds ints with a separate blank value; ShownTime and
 * StoredTime convert between the two.
 */
#include "forms/io/DFMGroup.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "facilities/DFMGroup.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kActiveInvalid = 40485;    // "The Active time entered for Group %d Set %c is invalid."
constexpr int kInactiveInvalid = 40486;  // "The Inactive time entered for Group %d Set %c is invalid."
constexpr int kMinActiveInvalid = 40487;
constexpr int kMaxActiveInvalid = 40488;
constexpr int kMinInactiveInvalid = 40489;
constexpr int kMaxInactiveInvalid = 40490;
constexpr int kActiveMinAboveMax = 40491;
constexpr int kInactiveMinAboveMax = 40492;
// The stored "no monitoring" time.
constexpr auto kDisabled = static_cast<std::uint8_t>(CDDFMGroup::kTimeRange.none);

// ---------------------------------------------------------------- template 200, in dialog units

constexpr int kLeft = 16;
constexpr int kStateX = 66;
constexpr int kFirstSetX = 128;
constexpr int kSetWidth = 40;
constexpr int kHeadingTop = 18;
constexpr int kFirstRowTop = 30;
constexpr int kRowHeight = 12;

QString Translated(const char* text) { return QCoreApplication::translate("CVDFMGroup", text); }

QLabel* Label(CVBaseFrm& form, const char* text, const QRect& place) {
  return AddLabel(form, 0, Translated(text), place);
}

void BuildTemplate(CVBaseFrm& form) {
  using T = CVDFMGroup;
  const int width = kFirstSetX + T::kSets * kSetWidth + 10;
  // The limits box moves down with the number of groups: each group takes two 12 unit rows and a
  // gap of 2, which makes 26 units.
  const int limitsTop = kFirstRowTop + T::kGroups * (2 * kRowHeight + 2) + 4;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVDFMGroup", "I/O - DFM Group Timings")),
           FromDialogUnits(7, 4, width, limitsTop + 56));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "Input Group"), FromDialogUnits(kLeft, kHeadingTop, 48, 9));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "State"), FromDialogUnits(kStateX, kHeadingTop, 50, 9));
  // The four texts must match kSets: with a larger kSets the remaining entries would be null
  // pointers, and a smaller one would not compile.
  const char* setHeadings[T::kSets] = {
      QT_TRANSLATE_NOOP("CVDFMGroup", "SET A"), QT_TRANSLATE_NOOP("CVDFMGroup", "SET B"),
      QT_TRANSLATE_NOOP("CVDFMGroup", "SET C"), QT_TRANSLATE_NOOP("CVDFMGroup", "SET D")};
  for (int k = 0; k < T::kSets; ++k)
    Label(form, setHeadings[k], FromDialogUnits(kFirstSetX + k * kSetWidth + 4, kHeadingTop, 30, 9));
  for (int g = 0; g < T::kGroups; ++g) {
    // Group 1 starts at 30 + 24 + 2 = 56, with its active boxes on that line and its inactive
    // boxes 12 lower at 68.
    const int top = kFirstRowTop + g * 2 * kRowHeight + g * 2;
    // The number is put in after translation, so a translated text has to keep the %1. Groups
    // count from 0, as they do in the error lines.
    AddLabel(form, 0, Translated(QT_TRANSLATE_NOOP("CVDFMGroup", "Group %1")).arg(g),
             FromDialogUnits(kLeft, top + 7, 40, 9));
    Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "Active (Mins)"), FromDialogUnits(kStateX, top + 1, 56, 9));
    Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "InActive (Hrs)"),
          FromDialogUnits(kStateX, top + kRowHeight + 1, 56, 9));
    for (int k = 0; k < T::kSets; ++k) {
      AddEdit(form, T::ActiveBoxId(g, k), FromDialogUnits(kFirstSetX + k * kSetWidth, top, 30, 11));
      AddEdit(form, T::InactiveBoxId(g, k),
              FromDialogUnits(kFirstSetX + k * kSetWidth, top + kRowHeight, 30, 11));
    }
  }
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVDFMGroup", "Handset Limiting Values")),
           FromDialogUnits(kLeft, limitsTop, 170, 50));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "State"), FromDialogUnits(kLeft + 8, limitsTop + 12, 50, 9));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "Min"), FromDialogUnits(kLeft + 80, limitsTop + 12, 30, 9));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "Max"), FromDialogUnits(kLeft + 120, limitsTop + 12, 30, 9));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "Active (Mins)"),
        FromDialogUnits(kLeft + 8, limitsTop + 24, 60, 9));
  Label(form, QT_TRANSLATE_NOOP("CVDFMGroup", "InActive (Hrs)"),
        FromDialogUnits(kLeft + 8, limitsTop + 36, 60, 9));
  AddEdit(form, T::kHandsetMinActiveId, FromDialogUnits(kLeft + 80, limitsTop + 23, 30, 11));
  AddEdit(form, T::kHandsetMaxActiveId, FromDialogUnits(kLeft + 120, limitsTop + 23, 30, 11));
  AddEdit(form, T::kHandsetMinInactiveId, FromDialogUnits(kLeft + 80, limitsTop + 35, 30, 11));
  AddEdit(form, T::kHandsetMaxInactiveId, FromDialogUnits(kLeft + 120, limitsTop + 35, 30, 11));
  // The note fills the space to the right of the limits box. With four sets the width is 128 + 160
  // + 10 = 298, which leaves it 108 units, so it has to wrap.
  Label(form,
        QT_TRANSLATE_NOOP("CVDFMGroup",
                          "Note - 255 or blank disables DFM monitoring of that state (active "
                          "or inactive) during that timeset (A to D) "),
        FromDialogUnits(kLeft + 180, limitsTop + 4, width - 190, 48))
      ->setWordWrap(true);
  form.resize(FromDialogUnits(0, 0, width + 20, limitsTop + 62).size());
}

// Set 0 is A and set 3 is D, matching the column headings.
QChar SetLetter(int k) { return QChar(u'A' + k); }

// The stored "no monitoring" time appears as an empty box, so a loaded time that is switched off
// never shows as a number.
int ShownTime(std::uint8_t stored) { return stored == kDisabled ? CVDFMGroup::kBlank : stored; }
// The cast keeps just the low byte, so 300 would become 44. Call this only on values that Validate
// has passed.
std::uint8_t StoredTime(int shown) { return shown == CVDFMGroup::kBlank ? kDisabled : std::uint8_t(shown); }

}  // namespace

// Each box is bound to its member by the id functions that BuildTemplate used to create it.
// IntOrBlank lets an empty box arrive as a value of its own, apart from a typed 0.
CVDFMGroup::CVDFMGroup() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < kSets; ++k)
      m_exchange.Add(ActiveBoxId(g, k), ExchangeKind::IntOrBlank, &m_active[g][k])
          .Add(InactiveBoxId(g, k), ExchangeKind::IntOrBlank, &m_inactive[g][k]);
  m_exchange.Add(kHandsetMinActiveId, ExchangeKind::IntOrBlank, &m_hsMinActive)
      .Add(kHandsetMaxActiveId, ExchangeKind::IntOrBlank, &m_hsMaxActive)
      .Add(kHandsetMinInactiveId, ExchangeKind::IntOrBlank, &m_hsMinInactive)
      .Add(kHandsetMaxInactiveId, ExchangeKind::IntOrBlank, &m_hsMaxInactive);
}

CVDFMGroup::~CVDFMGroup() = default;

void CVDFMGroup::LoadFrmData() {
  m_pGroupDFM = CDGroupDFM::GetInstance();
  // The groups are read with GetAt only after New has succeeded. On failure the boxes are left as
  // they were.
  if (!CDDFMGroup::New()) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDDFMGroup object in CVDFMGroup::LoadFrmData"));
    return;
  }
  for (int g = 0; g < kGroups; ++g) {
    // A group that does not exist shows blank boxes, and WriteBack passes over it.
    const CDDFMGroup* group = CDDFMGroup::GetAt(g);
    for (int k = 0; k < kSets; ++k) {
      m_active[g][k] = group ? ShownTime(group->GetActiveTime(k)) : kBlank;
      m_inactive[g][k] = group ? ShownTime(group->GetInactiveTime(k)) : kBlank;
    }
  }
  // The handset limits show 255 as a number.
  if (m_pGroupDFM) {
    // The limits do not go through ShownTime, though WriteBack does use StoredTime for them. A
    // limit saved blank therefore comes back as the stored number on the next load.
    m_hsMinActive = m_pGroupDFM->GetHSetMinAct();
    m_hsMaxActive = m_pGroupDFM->GetHSetMaxAct();
    m_hsMinInactive = m_pGroupDFM->GetHSetMinInact();
    m_hsMaxInactive = m_pGroupDFM->GetHSetMaxInact();
  }
  UpdateData(false);
}

// Works on the members alone, so UpdateData(true) has to run first. It does not stop at the first
// error; within a group the active times of all sets are reported before the inactive ones.
void CVDFMGroup::Validate() {
  // Blank is accepted before the range is asked, since an empty box is a valid way to switch
  // monitoring off.
  auto timeValid = [](int value) { return value == kBlank || CDDFMGroup::kTimeRange.Allows(value); };
  for (int g = 0; g < kGroups; ++g) {
    for (int k = 0; k < kSets; ++k)
      if (!timeValid(m_active[g][k]))
        AddErrorLine(StringTable::Instance().Format(kActiveInvalid, {g, SetLetter(k)}));
    for (int k = 0; k < kSets; ++k)
      if (!timeValid(m_inactive[g][k]))
        AddErrorLine(StringTable::Instance().Format(kInactiveInvalid, {g, SetLetter(k)}));
  }
  // A handset limit is a byte: below 0 is as wrong as above 255.
  auto limitValid = [](int value) { return value == kBlank || CDGroupDFM::kLimitRange.Contains(value); };
  if (!limitValid(m_hsMinActive)) AddErrorLine(LoadText(kMinActiveInvalid));
  if (!limitValid(m_hsMaxActive)) AddErrorLine(LoadText(kMaxActiveInvalid));
  if (!limitValid(m_hsMinInactive)) AddErrorLine(LoadText(kMinInactiveInvalid));
  if (!limitValid(m_hsMaxInactive)) AddErrorLine(LoadText(kMaxInactiveInvalid));
  // A blank box counts as the largest value here.
  if (!CDGroupDFM::LimitsInOrder(m_hsMinActive, m_hsMaxActive)) AddErrorLine(LoadText(kActiveMinAboveMax));
  if (!CDGroupDFM::LimitsInOrder(m_hsMinInactive, m_hsMaxInactive))
    AddErrorLine(LoadText(kInactiveMinAboveMax));
}

// The order matters: the boxes are read before the checks, and nothing is stored until all checks
// pass, so a refused save leaves the data objects unchanged.
bool CVDFMGroup::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  Validate();
  if (!FinishValidation()) return false;
  WriteBack();
  return true;
}

// Compares in stored form, after blank has become the "no monitoring" byte. An untouched blank box
// thus equals what is stored and does not mark the data as changed.
void CVDFMGroup::WriteBack() {
  for (int g = 0; g < kGroups; ++g) {
    CDDFMGroup* group = CDDFMGroup::GetAt(g);
    if (!group) continue;
    for (int k = 0; k < kSets; ++k) {
      const std::uint8_t active = StoredTime(m_active[g][k]);
      const std::uint8_t inactive = StoredTime(m_inactive[g][k]);
      if (group->GetActiveTime(k) != active) {
        group->SetActiveTime(k, active);
        m_bDataChanged = true;
      }
      if (group->GetInactiveTime(k) != inactive) {
        group->SetInactiveTime(k, inactive);
        m_bDataChanged = true;
      }
    }
  }
  // The group times above are stored even when the object holding the handset limits is absent.
  if (!m_pGroupDFM) return;
  StoreIfChanged(m_pGroupDFM->m_hSetMinAct, StoredTime(m_hsMinActive));
  StoreIfChanged(m_pGroupDFM->m_hSetMaxAct, StoredTime(m_hsMaxActive));
  StoreIfChanged(m_pGroupDFM->m_hSetMinInact, StoredTime(m_hsMinInactive));
  StoreIfChanged(m_pGroupDFM->m_hSetMaxInact, StoredTime(m_hsMaxInactive));
}

// Whether the form counts as used depends on the I/O lines, not on the times entered here: one
// named line with a DFM letter other than 'N' is enough for 2, whatever the page.
int CVDFMGroup::PreparePrintPage(int page, bool requiredDataOnly) {
  if (const CDInputsOutputs* io = CDInputsOutputs::GetInstance())
    for (int n = 0; n < io->GetNumIOLines(); ++n)
      if (const CDInOut* line = io->GetIOLine(n);
          line && line->GetDfmLetter() != 'N' && !line->GetName().isEmpty())
        return 2;
  if (!requiredDataOnly) return 2;
  // With no such line, or no I/O data at all, page 0 gives 1 and any other page 0.
  return page == 0 ? 1 : 0;
}
