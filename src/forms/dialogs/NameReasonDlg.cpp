/*
 * Asks for an engineer's name and a reason, and hands them with the issue, version and edit
 * numbers to CDNameReason::AddIssue when OK is accepted. The public members hold the state and the
 * controls mirror it, with UpdateData copying in either direction. The constructor fills the
 * numbers from the general configuration, OnUpIssue changes them and adjusts the site data, and
 * OnOK checks the text before it records anything.
 */
#include "forms/dialogs/NameReasonDlg.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/NameReason.h"
#include "datamodel/SiteData.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"
#include "foundation/DebugFlags.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNameAndReasonRequired = 40409;
constexpr int kUpIssueWarning = 42039;
constexpr int kNoUpIssue = 42040;
constexpr int kTextNotStorable = 92004;
constexpr int kTitleBarRoom = 140;  // pixels of the title bar that its icon and buttons take

// Shared by every instance of the dialog; while it is empty, the real keyboard is asked.
std::function<bool()> g_shiftStateSource;

bool ShiftHeld() {
  if (g_shiftStateSource) return g_shiftStateSource();
  // Asks the window system for the keys held at this moment, not the state as of the last event Qt
  // delivered.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

QLineEdit* NumberBox(QWidget* parent, int id) {
  auto* box = new QLineEdit(parent);
  box->setReadOnly(true);
  // Keeps the number boxes out of the Tab order; their text changes only through UpdateData.
  box->setFocusPolicy(Qt::NoFocus);
  box->setMaximumWidth(70);
  ControlId::Set(box, id);
  return box;
}

QLabel* Label(const QString& text, QWidget* parent, int id) {
  auto* label = new QLabel(text, parent);
  ControlId::Set(label, id);
  return label;
}

}  // namespace

void CVNameReason::SetShiftStateSource(std::function<bool()> source) {
  g_shiftStateSource = std::move(source);
}

CVNameReason::CVNameReason(QWidget* parent)
    : QDialog(parent ? parent : (FormHost::Get() ? FormHost::Get()->FormParent() : nullptr)) {
  setWindowTitle(tr("Enter Your Name and Reason for Edit"));
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  name_ = new QLineEdit(this);
  ControlId::Set(name_, kNameId);
  reason_ = new QPlainTextEdit(this);  // Enter makes a new line
  // Tab leaves the box instead of being typed into the reason.
  reason_->setTabChangesFocus(true);
  ControlId::Set(reason_, kReasonId);

  auto* numbers = new QGroupBox(tr("Configuration"), this);
  ControlId::Set(numbers, kConfigurationLabelId);
  issue_ = NumberBox(numbers, kIssueId);
  version_ = NumberBox(numbers, kVersionId);
  edit_ = NumberBox(numbers, kEditId);
  auto* numbersLayout = new QGridLayout(numbers);
  numbersLayout->addWidget(Label(tr("Issue"), numbers, kIssueLabelId), 0, 0);
  numbersLayout->addWidget(Label(tr("Version"), numbers, kVersionLabelId), 0, 1);
  numbersLayout->addWidget(Label(tr("Edit"), numbers, kEditLabelId), 0, 2);
  numbersLayout->addWidget(issue_, 1, 0);
  numbersLayout->addWidget(version_, 1, 1);
  numbersLayout->addWidget(edit_, 1, 2);

  auto* upIssue = DialogControls::AddButton(this, kUpIssueId, tr("Up Issue "));
  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  connect(upIssue, &QPushButton::clicked, this, &CVNameReason::OnUpIssue);
  connect(ok, &QPushButton::clicked, this, &CVNameReason::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(upIssue);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label(tr("Engineers Name"), this, kNameLabelId));
  layout->addWidget(name_);
  layout->addWidget(Label(tr("Reason for Edit"), this, kReasonLabelId));
  layout->addWidget(reason_);
  layout->addWidget(numbers);
  layout->addLayout(buttons);
  // Never narrower than its title, which the title bar shows beside the window's own buttons.
  setMinimumWidth(
      std::max(minimumSizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarRoom));

  // Without a configuration the three numbers stay 0, and an issue of 0 also lets OnOK accept an
  // empty name and reason. The edit shown is the one about to be made: a stored edit issue of 6
  // appears as 7.
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    m_nIssue = general->GetPromIssue();
    m_nVersion = general->GetAnswerFileIssue();
    m_nEdit = general->GetEditIssue() + 1;
  }
  UpdateData(false);
}

// Saving reads back only the name and the reason. The numbers are for display, so their members
// remain the source, and loading overwrites all five controls.
void CVNameReason::UpdateData(bool saving) {
  if (saving) {
    m_strReason = reason_->toPlainText();
    m_strName = name_->text();
    return;
  }
  reason_->setPlainText(m_strReason);
  name_->setText(m_strName);
  issue_->setText(QString::number(m_nIssue));
  version_->setText(QString::number(m_nVersion));
  edit_->setText(QString::number(m_nEdit));
}

void CVNameReason::OnOK() {
  UpdateData(true);
  if (ShiftHeld()) m_bShift = true;  // stays set, also when this OK is refused
  // Empty text is refused only with the debug flags at 0 and an issue above or below 0. Up Issue
  // from issue 0 therefore makes both texts compulsory, as the issue is then 1.
  const bool required = DebugFlags::Get() == 0 && m_nIssue != 0;
  if (required && (m_strName.isEmpty() || m_strReason.isEmpty())) {
    ShowUserMessage(kNameAndReasonRequired);
    return;
  }
  // A name or reason that would end the issue section early cannot be stored.
  if (!CDNameReason::IsStorableText(m_strName) || !CDNameReason::IsStorableText(m_strReason)) {
    ShowUserMessage(kTextNotStorable);
    return;
  }
  QString reason = m_strReason;
  CDNameReason::AddIssue(m_strName, reason, m_nIssue, m_nVersion, m_nEdit, m_bUpIssued);
  accept();
}

// The new numbers wait in the members until OK passes them on, while the site settings are written
// here directly. Each further press raises the issue by one more.
void CVNameReason::OnUpIssue() {
  CDSiteData* site = CDSiteData::GetPointer();
  if (!site) {
    ShowUserMessage(kNoUpIssue, {}, MessageButtons::Ok, MessageIcon::Information);
    return;
  }
  // The question is put only when both settings are on; any answer but Yes leaves members and site
  // as they were.
  if (site->GetAutomaticAllocation() && site->GetFailToFlashReqd()) {
    const int answer = ShowUserMessage(kUpIssueWarning, {}, MessageButtons::YesNo, MessageIcon::Question);
    if (answer != kAnswerYes) {
      ShowUserMessage(kNoUpIssue, {}, MessageButtons::Ok, MessageIcon::Information);
      return;
    }
  }
  // Fetches the typed text first, because the UpdateData(false) below rewrites the text boxes from
  // the members and would otherwise lose it.
  UpdateData(true);
  // Must be tested before the increment. Issue 0, version 3, edit 5 becomes 1, 0, 1, but issue 2,
  // version 3, edit 5 becomes 3, 0, 5: the edit restarts only when leaving issue 0.
  if (m_nIssue == 0) m_nEdit = 1;
  ++m_nIssue;
  m_nVersion = 0;
  m_bUpIssued = true;
  UpdateData(false);

  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && general->IsAnyElv() && !general->HasOptionP() && site->GetAutomaticAllocation()) {
    const std::uint8_t off = 0;
    site->SetAutomaticAllocation(off);
  }
  // Needs a configuration to tell the firmware; with none, neither site setting is touched.
  if (general && !general->IsFirmwareKX512() && !general->IsFirmwareKX513()) {
    const std::uint8_t on = 1;
    site->SetQuietInitialisation(on);
  }
}
