/*
 * Shows progress for a caller that works on the user-interface thread and moves the bar through
 * SetPos or StepIt. Both run the waiting events first, which is how a press of Cancel reaches
 * m_bCancel for the caller to poll. Range, step and the hiding of Cancel are kept in members, so
 * they may be set before Create builds the controls. Create disables the owner window and
 * DestroyWindow, also run by the destructor, enables it again.
 */
#include "forms/dialogs/ProgressDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

// The bar itself holds both ends as 16-bit values.
int BarValue(int value) { return std::clamp(value, 0, 65535); }

// The top-level window that owns a parent; the main window when there is none.
QWidget* SafeOwner(QWidget* parent) {
  if (parent) return parent->window();
  FormHost* host = FormHost::Get();
  return host && host->FormParent() ? host->FormParent()->window() : nullptr;
}

}  // namespace

CProgressDlg::CProgressDlg(unsigned captionId)
    : m_nCaptionID(captionId == 0 ? kDefaultCaptionId : captionId) {}

CProgressDlg::~CProgressDlg() {
  if (created_) DestroyWindow();
}

bool CProgressDlg::Create(QWidget* parent) {
  owner_ = SafeOwner(parent);
  // An owner that is already disabled is left alone and not noted, so with two progress windows
  // nested the inner one does not enable it too early.
  if (owner_ && owner_->isEnabled()) {
    owner_->setEnabled(false);
    m_bParentDisabled = true;
  }
  // The customised flags give a title bar without a close box. Changing the parent hides the
  // widget, so show() has to come later.
  setParent(parent ? parent : owner_.data(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setEnabled(true);  // a window of its own stays usable under its disabled owner
  ControlId::SetTemplate(this, kTemplateId);

  message_ = new QLabel(this);
  message_->hide();
  percent_ = new QLabel(QStringLiteral(" 0 %"), this);
  ControlId::Set(percent_, kPercentId);
  percent_->setAlignment(Qt::AlignCenter);
  m_Progress = new QProgressBar(this);
  ControlId::Set(m_Progress, kBarId);
  m_Progress->setTextVisible(false);
  cancel_ = new QPushButton(tr("Cancel"), this);
  ControlId::Set(cancel_, kCancelId);
  // Keeps Enter from pressing Cancel by way of the dialog's automatic default button.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
  // HideCancel may have been called before the button existed.
  if (cancelHidden_) cancel_->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_);
  layout->addWidget(percent_);
  layout->addWidget(m_Progress);
  layout->addLayout(buttons);
  setMinimumWidth(320);

  // The range comes before the value, as the bar ignores a value outside its range.
  ApplyRangeToBar();
  m_Progress->setValue(BarValue(m_nLower));
  setWindowTitle(LoadText(static_cast<int>(m_nCaptionID)));
  created_ = true;
  show();
  return true;
}

bool CProgressDlg::DestroyWindow() {
  // Enabled before this window is hidden, so that the owner can become active again. The QPointer
  // is null if the owner has been deleted meanwhile.
  if (m_bParentDisabled && owner_) owner_->setEnabled(true);
  m_bParentDisabled = false;
  if (!created_) return false;
  created_ = false;
  hide();
  return true;
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
  // The window has no close box; only DestroyWindow takes it down.
  if (created_) event->ignore();
}

// The bar gets clamped ends, so -5 to 70000 becomes 0 to 65535, while the percentage is worked out
// from the unclamped members.
void CProgressDlg::ApplyRangeToBar() {
  if (m_Progress) m_Progress->setRange(BarValue(m_nLower), BarValue(m_nUpper));
}

void CProgressDlg::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  ApplyRangeToBar();
}

void CProgressDlg::SetStep(int step) { m_nStep = step; }

// Events run before the old position is read, so a handler that moves the bar is taken into
// account. Handlers can run inside this call.
int CProgressDlg::SetPos(int pos) {
  PumpMessages();
  const int previous = m_Progress ? m_Progress->value() : 0;
  if (m_Progress)
    m_Progress->setValue(std::clamp(BarValue(pos), m_Progress->minimum(), m_Progress->maximum()));
  UpdatePercent(pos);
  return previous;
}

int CProgressDlg::StepIt() {
  PumpMessages();
  const int previous = m_Progress ? m_Progress->value() : m_nLower;
  if (m_Progress) {
    // Past the upper end the bar starts over from the lower end.
    long long next = static_cast<long long>(previous) + m_nStep;
    const int span = m_Progress->maximum() - m_Progress->minimum();
    // Wraps by the width of the range: from 95 in 0 to 100 with step 10, 105 becomes 5. An empty
    // range has no width to subtract and stays at its lower end.
    if (next > m_Progress->maximum()) next = span > 0 ? next - span : m_Progress->minimum();
    m_Progress->setValue(
        static_cast<int>(std::clamp<long long>(next, m_Progress->minimum(), m_Progress->maximum())));
  }
  UpdatePercent(previous + m_nStep);
  return previous;
}

void CProgressDlg::PumpMessages() {
  QApplication::sendPostedEvents();
  QApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDlg::HideCancel() {
  cancelHidden_ = true;
  // OnCancel also tests cancelHidden_, so a later Esc cannot set the flag again.
  m_bCancel = false;  // an Esc pressed before the button went
  if (cancel_) cancel_->hide();
}

void CProgressDlg::SetMessageText(const QString& text) {
  // There is no label before Create, so text given earlier is dropped.
  if (!message_) return;
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
}

void CProgressDlg::UpdatePercent(int pos) {
  // Widened so that neither the span nor the product with 100 overflows an int. Position 300 in
  // 200 to 600 gives 100 * 100 / 400 = 25.
  const long long span = static_cast<long long>(m_nUpper) - m_nLower;
  long long percent = 0;
  if (span != 0)
    percent = (static_cast<long long>(pos) - m_nLower) * 100 / span;
  else
    percent = pos >= m_nUpper ? 100 : 0;  // an empty range is done once the position reaches it
  // Beyond the end the figure starts over like the bar: 105 shows as 5, while exactly 100 is kept.
  if (percent != 100) percent %= 100;
  const QString text = FormatText(QStringLiteral("%d%c"), {percent, QChar(u'%')});
  if (percent_ && percent_->text() != text) percent_->setText(text);
}
