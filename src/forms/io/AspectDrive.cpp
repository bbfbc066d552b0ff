/*
 * Shows the red, amber and green output of each phase, with its use and terminal, 36 rows to a
 * page in three groups of 12. The constructor ties the row arrays to their controls, and DrawPage
 * is the one place that fills them: it reads the drives from the inputs and outputs object, sets
 * captions and titles, then pushes the arrays to the screen. Loading, refreshing, the page buttons
 * and printing all go through it, sharing m_nPage. Nothing is written back to the drives. For a
 * print, PreparePrintPage must choose the page before PrintForm draws it.
 */
#include "forms/io/AspectDrive.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "datamodel/ConfigGeneral.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kCardTitle = 40146;           // "Phase Driver Card %d"
// The base of three consecutive string ids; RowLabel adds 0, 1 or 2 to it, so the colours must
// stay in this order.
constexpr int kFirstColour = 40355;         // "Red", "Amber", "Green"
constexpr int kFirstPhaseName = 40321;      // "A"
constexpr int kMonitored = 42265;           // "Monitored"
constexpr int kUnmonitoredBlock = 41755;    // "1TBB"
constexpr int kTerminalReferences = 40661;  // "For Tarvo/Kelmo terminal block references, ..."
// Phases 0 to 31 therefore fill cards 1 to 4.
constexpr int kPhasesPerCard = 8;

// ---------------------------------------------------------------- template 193, in dialog units

constexpr int kGroupLeft = 14;
constexpr int kGroupWidth = 190;
constexpr int kGroupTop = 36;
constexpr int kRowTop = 68;
constexpr int kRowHeight = 12;

QString Translated(const char* text) { return QCoreApplication::translate("CVAspectDrive", text); }

// A framed label rather than an edit box, so the user can read the value but not change it.
QLabel* Value(CVBaseFrm& form, int id, const QRect& place) {
  QLabel* label = AddLabel(form, id, QString(), place);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

void BuildTemplate(CVBaseFrm& form) {
  using T = CVAspectDrive;
  // Three groups with a gap of 6 between neighbours: 3 * 190 + 12 = 582 units.
  const int width = 3 * kGroupWidth + 2 * 6;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Translated(QT_TRANSLATE_NOOP("CVAspectDrive", "Aspect Drivers")),
           FromDialogUnits(7, 4, width + 14, kRowTop + T::kRowsPerGroup * kRowHeight + 50));
  const char* pages[] = {QT_TRANSLATE_NOOP("CVAspectDrive", "A-L"), QT_TRANSLATE_NOOP("CVAspectDrive", "M-X"),
                         QT_TRANSLATE_NOOP("CVAspectDrive", "Y-F2")};
  for (int p = 0; p < T::kPages; ++p)
    AddRadio(form, T::kPageAId + p, Translated(pages[p]),
             FromDialogUnits(kGroupLeft + 8 + p * 50, 18, 44, 10));
  const int groupIds[] = {T::kFirstGroupId, T::kSecondGroupId, T::kThirdGroupId};
  for (int g = 0; g < 3; ++g) {
    const int left = kGroupLeft + g * (kGroupWidth + 6);
    AddGroup(form, groupIds[g], QString(),
             FromDialogUnits(left, kGroupTop, kGroupWidth,
                             kRowTop - kGroupTop + T::kRowsPerGroup * kRowHeight + 4));
    // The third group's headings are controls 2374 to 2376, hidden with it.
    const int headingIds[] = {g == 2 ? 2374 : 0, g == 2 ? 2375 : 0, g == 2 ? 2376 : 0};
    AddLabel(form, headingIds[0], Translated(QT_TRANSLATE_NOOP("CVAspectDrive", "Used For")),
             FromDialogUnits(left + 62, kGroupTop + 22, 60, 9));
    AddLabel(form, headingIds[1], Translated(QT_TRANSLATE_NOOP("CVAspectDrive", "Term\nBlock")),
             FromDialogUnits(left + 126, kGroupTop + 13, 30, 18));
    AddLabel(form, headingIds[2], Translated(QT_TRANSLATE_NOOP("CVAspectDrive", "Term\nNo")),
             FromDialogUnits(left + 160, kGroupTop + 13, 26, 18));
    for (int r = 0; r < T::kRowsPerGroup; ++r) {
      // Rows count down one group before the next starts, so group 1 begins at row 12. The
      // constructor and DrawPage use the same numbering to find the controls.
      const int row = g * T::kRowsPerGroup + r;
      const int top = kRowTop + r * kRowHeight;
      AddLabel(form, T::LabelId(row), QString(), FromDialogUnits(left + 6, top + 1, 56, 9));
      Value(form, T::kFirstUseId + row, FromDialogUnits(left + 62, top, 60, 11));
      Value(form, T::kFirstTermBlockId + row, FromDialogUnits(left + 126, top, 30, 11));
      Value(form, T::kFirstTermNoId + row, FromDialogUnits(left + 160, top, 24, 11));
    }
  }
  auto* note = AddLabel(form, T::kNoteId, QString(),
                        FromDialogUnits(kGroupLeft, kRowTop + T::kRowsPerGroup * kRowHeight + 10, width, 28));
  note->setWordWrap(true);
  note->hide();
  form.resize(FromDialogUnits(0, 0, width + 28, kRowTop + T::kRowsPerGroup * kRowHeight + 60).size());
}

QString Text(int id) { return LoadText(id); }

}  // namespace

// The caption ids are not one run: row 11 is 2372, row 12 jumps to 2385 and row 24 is 2397. Go
// through this function instead of adding the row to a base id.
int CVAspectDrive::LabelId(int row) {
  if (row < kRowsPerGroup) return 2361 + row;
  if (row < 2 * kRowsPerGroup) return 2385 + row - kRowsPerGroup;
  return 2397 + row - 2 * kRowsPerGroup;
}

CVAspectDrive::CVAspectDrive() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_termNoArr.fill(kBlank);
  for (int row = 0; row < kRows; ++row) {
    // The exchange keeps the addresses of these array elements, so the arrays must stay in place
    // for as long as the form uses it.
    m_phaseLabelIds[row] = LabelId(row);
    m_exchange.Add(kFirstUseId + row, ExchangeKind::Text, &m_useArr[row])
        .Add(kFirstTermBlockId + row, ExchangeKind::Text, &m_termBlockArr[row])
        .Add(kFirstTermNoId + row, ExchangeKind::IntOrBlank, &m_termNoArr[row]);
  }
  for (int p = 0; p < kPages; ++p)
    if (auto* button = qobject_cast<QRadioButton*>(Control(kPageAId + p)))
      ConnectSlot(button, &QRadioButton::clicked, "CVAspectDrive::OnPage", [this, p] { DrawPage(p); });
}

CVAspectDrive::~CVAspectDrive() = default;

void CVAspectDrive::LoadFrmData() {
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to Aspect Drive data in CVAspectDrive::LoadFrmData"));
    return;
  }
  DrawPage(0);
}

// Three rows make a phase, and phases after Z start again at A with a 2 added. On page 2, row 7
// gives q = 24 + 2 = 26 and colour 7 % 3 = 1, hence "A2 - Amber". From phase 32 on the caption is
// a blank.
QString CVAspectDrive::RowLabel(int page, int row) {
  const int q = kRowsPerGroup * page + row / 3;
  if (q >= 32) return QStringLiteral(" ");
  const QString phase = q < 26 ? QString(QChar(u'A' + q)) : QString(QChar(u'A' + q - 26)) + u'2';
  return phase + QStringLiteral(" - ") + Text(kFirstColour + row % 3);
}

void CVAspectDrive::DrawPage(int page) {
  m_nPage = std::clamp(page, 0, kPages - 1);
  // Checking the button in code does not emit clicked, so this does not call DrawPage again.
  if (auto* button = qobject_cast<QRadioButton*>(Control(kPageAId + m_nPage))) button->setChecked(true);
  const int groupIds[] = {kFirstGroupId, kSecondGroupId, kThirdGroupId};
  for (int g = 0; g < 3; ++g) {
    // The hidden third group of page 2 keeps the last card's title.
    const int phase = std::min(kRowsPerGroup * m_nPage + g * (kRowsPerGroup / 3), 31);
    // Each group spans four phases and takes the card of its first one: on page 1, group 1 starts
    // at phase 16, and 16 / 8 + 1 gives card 3. Without the limit of 31, phase 32 would name a
    // fifth card.
    SetControlText(Control(groupIds[g]),
                   StringTable::Instance().Format(kCardTitle, {phase / kPhasesPerCard + 1}));
  }
  for (int row = 0; row < kRows; ++row) {
    // Row 5 of page 1 reads drive 36 + 5 = 41. Without the data object or the drive, the row is
    // emptied so that nothing stays from the page shown before.
    const CDAspectDrive* drive =
        m_pIO ? m_pIO->m_aspectDrives.GetAspectDrive(kRows * m_nPage + row) : nullptr;
    m_useArr[row] = drive ? drive->GetUse() : QStringLiteral(" ");
    m_termBlockArr[row] = drive ? drive->GetTermBlock() : QStringLiteral(" ");
    m_termNoArr[row] = drive ? drive->GetTermNo() : kBlank;
    SetControlText(Control(LabelId(row)), RowLabel(m_nPage, row));
  }
  // Page 2's third group would hold phases 32 to 35, which no controller has.
  const bool thirdGroup = kRowsPerGroup * m_nPage + kRows / 3 - 1 < 32;
  for (int id = kThirdGroupId; id <= kThirdGroupId + 3; ++id) ShowItem(id, thirdGroup);

  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  QString note;
  // Must follow the general fill, whose values it replaces. Only page 0 qualifies, because rows 12
  // to 23 stand for phases E to H there alone.
  if (general && m_nPage == 0 && general->IsMurv() && HasOptionP()) {
    // The red outputs of phases E to H drive the unmonitored reds of A and C.
    const QString phases[] = {Text(kFirstPhaseName), Text(kFirstPhaseName), QStringLiteral("C"),
                              QStringLiteral("C")};
    for (int k = 0; k < 4; ++k) {
      // Steps through the red rows 12, 15, 18 and 21, which get terminals 1, 4, 7 and 10.
      const int row = 12 + 3 * k;
      m_useArr[row] = Text(kMonitored);
      m_termBlockArr[row] = Text(kUnmonitoredBlock);
      m_termNoArr[row] = 1 + 3 * k;
      SetControlText(Control(LabelId(row)), phases[k] + QStringLiteral(" - ") + Text(kFirstColour) +
                                                (k % 2 == 0 ? QStringLiteral(" 1") : QStringLiteral(" 2")));
      SetControlText(Control(LabelId(row + 1)), QString());
      SetControlText(Control(LabelId(row + 2)), QString());
    }
    note = Translated(QT_TRANSLATE_NOOP("CVAspectDrive",
                                        "Note: On an Dursa P, the Outputs noted in this first column for "
                                        "Phases A, B, C and D are UNMONITORED"));
  } else if (general && (general->IsRask() || general->IsKelmoNotElv())) {
    note = Text(kTerminalReferences);
  }
  SetControlText(Control(kNoteId), note);
  ShowItem(kNoteId, !note.isEmpty());
  // Comes last, when the arrays hold their final values, including the replaced rows.
  UpdateData(false);
}

void CVAspectDrive::RefreshPage() { DrawPage(m_nPage); }

// The screen only displays, so there is nothing to check or store and leaving it always succeeds.
bool CVAspectDrive::SaveFrmData() {
  m_bValid = true;
  m_strErrorText = LoadText(kNoValidationErrors);
  return true;
}

// Returns 2 for a page to print, 1 to pass over it with pages still to come, and 0 at the end.
// With 40 drives and required data only, page 1 gives 2 since 36 <= 39, and page 2 gives 0 since
// 72 > 39.
int CVAspectDrive::PreparePrintPage(int page, bool requiredDataOnly) {
  if (auto* button = qobject_cast<QRadioButton*>(Control(kPageAId + m_nPage))) button->setChecked(false);
  m_nPage = std::clamp(page, 0, kPages - 1);
  const int drives = m_pIO ? static_cast<int>(m_pIO->m_aspectDrives.m_drives.size()) : 0;
  if (page < kPages && kRows * page <= drives - 1) return 2;
  if (!requiredDataOnly && page < kPages) return 2;
  return page < kPages - 1 ? 1 : 0;
}

// Redraws first, because PreparePrintPage changes m_nPage without filling the rows. Returns 1
// while a later page remains.
int CVAspectDrive::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  DrawPage(m_nPage);
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return m_nPage < kPages - 1 ? 1 : 0;
}
