/*
 * Puts up a grid of 64 pairs of check boxes and keeps it in step with the fault flag data object.
 * The constructor ties each box to a member through the exchange table. Loading copies the data
 * object into those members and then pushes them to the boxes; saving pulls the boxes back and
 * writes a flag list only if it differs from the stored one. There is no rule a user can break
 * here, so saving returns true on every path. Loading and saving both test the firmware for the
 * clearance option and must agree on it.
 */
#include "forms/io/FaultFlags.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

#include "datamodel/ConfigGeneral.h"
#include "facilities/FaultFlags.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr unsigned kClearanceIssue = 1;     // firmware 47514 issue 1 brought the clearance option

// ---------------------------------------------------------------- template 199, in dialog units

constexpr int kColumns = 4;
constexpr int kRowsPerColumn = 16;
constexpr int kColumnLeft = 16;
constexpr int kColumnWidth = 112;
constexpr int kHeadingTop = 20;
constexpr int kFirstRowTop = 32;
constexpr int kRowHeight = 11;

QString Translated(const char* text) { return QCoreApplication::translate("CVFaultFlags", text); }

void BuildTemplate(CVBaseFrm& form) {
  using T = CVFaultFlags;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVFaultFlags", "Fault Log Flags")),
           FromDialogUnits(7, 4, kColumns * kColumnWidth + 18, 290));
  for (int column = 0; column < kColumns; ++column) {
    const int left = kColumnLeft + column * kColumnWidth;
    AddLabel(form, 0, Translated(QT_TRANSLATE_NOOP("CVFaultFlags", "Fault")),
             FromDialogUnits(left, kHeadingTop, 24, 9));
    AddLabel(form, 0, Translated(QT_TRANSLATE_NOOP("CVFaultFlags", "Cond Flag")),
             FromDialogUnits(left + 26, kHeadingTop, 40, 9));
    AddLabel(form, 0, Translated(QT_TRANSLATE_NOOP("CVFaultFlags", "Act Flag")),
             FromDialogUnits(left + 70, kHeadingTop, 40, 9));
  }
  for (int k = 0; k < T::kFlags; ++k) {
    // Faults run down a column before moving right. Fault 17 has column 17 / 16 = 1 and row 17 %
    // 16 = 1, so left is 16 + 112 = 128 and top is 32 + 11 = 43.
    const int left = kColumnLeft + (k / kRowsPerColumn) * kColumnWidth;
    const int top = kFirstRowTop + (k % kRowsPerColumn) * kRowHeight;
    AddLabel(form, 0, QString::number(k), FromDialogUnits(left + 4, top + 1, 18, 9));
    // The two id series interleave, so both step by 2: fault 3 has 1356 here and 1357 for its
    // neighbour.
    AddCheck(form, T::kFirstCondFlagId + 2 * k, QString(), FromDialogUnits(left + 40, top, 10, 10));
    AddCheck(form, T::kFirstActFlagId + 2 * k, QString(), FromDialogUnits(left + 82, top, 10, 10));
  }
  // Comes to 32 + 16 * 11 + 6 = 214, so the note moves down by itself if rows are added.
  const int noteTop = kFirstRowTop + kRowsPerColumn * kRowHeight + 6;
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVFaultFlags", "Note:")),
           FromDialogUnits(kColumnLeft, noteTop, kColumns * kColumnWidth - 4, 52));
  auto* text = AddLabel(
      form, 0,
      Translated(QT_TRANSLATE_NOOP("CVFaultFlags",
                                   "Cond Flag - the fault sets a flag that special conditioning can test.\n"
                                   "Act Flag - the fault switches the signals off and sets a flag that "
                                   "special conditioning can test.")),
      FromDialogUnits(kColumnLeft + 8, noteTop + 12, kColumns * kColumnWidth - 20, 34));
  text->setWordWrap(true);
  auto* clearance =
      AddCheck(form, T::kClearanceId,
               Translated(QT_TRANSLATE_NOOP("CVFaultFlags", "Clearance of Special Conditioning Faults")),
               FromDialogUnits(kColumnLeft, noteTop + 58, 200, 10));
  // Stays hidden until LoadFrmData has found firmware that knows the option.
  clearance->hide();
  form.resize(FromDialogUnits(0, 0, kColumns * kColumnWidth + 32, 300).size());
}

}  // namespace

CVFaultFlags::CVFaultFlags() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int k = 0; k < kFlags; ++k) {
    m_condFlagIds[k] = kFirstCondFlagId + 2 * k;
    m_actFlagIds[k] = kFirstActFlagId + 2 * k;
    // The table is given the addresses of the array elements, so these members must not move while
    // the form is in use.
    m_exchange.Add(m_condFlagIds[k], ExchangeKind::Check, &m_condFlags[k])
        .Add(m_actFlagIds[k], ExchangeKind::Check, &m_actFlags[k]);
  }
  m_exchange.Add(kClearanceId, ExchangeKind::Check, &m_bClearance);
}

CVFaultFlags::~CVFaultFlags() = default;

void CVFaultFlags::LoadFrmData() {
  CDFaultFlags* data = CDFaultFlags::GetInstance();
  // Leaving here skips UpdateData, so the boxes keep what they showed before.
  if (!data) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDFaultFlags object in CVFaultFlags::LoadFrmData"));
    return;
  }
  for (int k = 0; k < kFlags; ++k) {
    m_condFlags[k] = data->IsFlagToSet(k) != 0;
    m_actFlags[k] = data->IsFlagToActivate(k) != 0;
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // A missing general configuration counts as firmware without the option.
  const bool clearanceKnown =
      general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kClearanceIssue);
  // Forced to false while the box is hidden, whatever value is stored.
  m_bClearance = clearanceKnown && data->m_autoSCClearance != 0;
  ShowItem(kClearanceId, clearanceKnown);
  UpdateData(false);
}

bool CVFaultFlags::SaveFrmData() {
  m_bValid = true;
  UpdateData(true);
  m_strErrorText = LoadText(kNoValidationErrors);
  CDFaultFlags* data = CDFaultFlags::GetInstance();
  if (!data) return true;
  // The clearance box is hidden below firmware 47514 issue 1, so 0 is stored there.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!(general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kClearanceIssue)))
    m_bClearance = false;
  // The flags are gathered into whole lists first, so each list can be compared and copied in one
  // go. An unchanged list is not written and does not mark the data as changed.
  ByteArray cond(kFlags), act(kFlags);
  for (int k = 0; k < kFlags; ++k) {
    cond[k] = m_condFlags[k] ? 1 : 0;
    act[k] = m_actFlags[k] ? 1 : 0;
  }
  if (ByteArraysDiffer(cond, data->GetFlagsToSet())) {
    data->CopyFlagsToSet(cond);
    m_bDataChanged = true;
  }
  if (ByteArraysDiffer(act, data->GetFlagsToActivate())) {
    data->CopyFlagsToActivate(act);
    m_bDataChanged = true;
  }
  StoreIfChanged(data->m_autoSCClearance, std::uint8_t(m_bClearance ? 1 : 0));
  return true;
}

// Judges by the form's members, so the form must have been loaded first. One set flag is enough
// for 2, as is a request that includes empty forms; otherwise page 0 gives 1 and other pages give
// 0.
int CVFaultFlags::PreparePrintPage(int page, bool requiredDataOnly) {
  for (int k = 0; k < kFlags; ++k)
    if (m_condFlags[k] || m_actFlags[k]) return 2;
  if (!requiredDataOnly) return 2;
  return page == 0 ? 1 : 0;
}
