/*
 * Lays out the maze screen and keeps its clock and its four shown values. The constructor puts the
 * maze view where the template's placeholder frame lies and starts the first level; from then on
 * the view reports back through the setters, which store a value and refresh the labels. Once a
 * second OnTimer takes a second off the time held by the view class, redraws the view and restarts
 * the level when no time is left.
 */
#include "forms/dialogs/Xtra.h"

#include <QFrame>
#include <QLabel>

#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/XtraChild.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

void BuildTemplate(CVBaseFrm& form) {
  auto* placeholder = new QFrame(&form);
  placeholder->setFrameStyle(QFrame::Box | QFrame::Plain);
  placeholder->setGeometry(FromDialogUnits(7, 41, 170, 158));
  ControlId::Set(placeholder, CVXtra::kViewId);
  AddLabel(form, 0, QString(), FromDialogUnits(43, 0, 100, 34));  // the picture above the maze
  auto* frame = new QFrame(&form);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setGeometry(FromDialogUnits(7, 211, 172, 34));
  AddLabel(form, 0, QObject::tr("Level :"), FromDialogUnits(9, 215, 28, 9));
  AddLabel(form, CVXtra::kLevelId, QObject::tr("Level"), FromDialogUnits(39, 215, 22, 9));
  AddLabel(form, 0, QObject::tr("Coins :"), FromDialogUnits(123, 215, 30, 9));
  AddLabel(form, CVXtra::kCoinsId, QObject::tr("Coins"), FromDialogUnits(155, 215, 22, 9));
  AddLabel(form, 0, QObject::tr("Time Remaining :"), FromDialogUnits(9, 230, 74, 9));
  AddLabel(form, CVXtra::kTimeId, QObject::tr("Time"), FromDialogUnits(85, 230, 22, 9));
  AddLabel(form, 0, QObject::tr("Score :"), FromDialogUnits(123, 230, 30, 9));
  AddLabel(form, CVXtra::kScoreId, QObject::tr("Score"), FromDialogUnits(155, 230, 22, 9));
  form.setFixedSize(FromDialogUnits(0, 0, 186, 253).size());
}

}  // namespace

CVXtra::CVXtra() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_exchange.Add(kLevelId, ExchangeKind::IntOrBlank, &m_nLevel)
      .Add(kCoinsId, ExchangeKind::IntOrBlank, &m_nCoins)
      .Add(kTimeId, ExchangeKind::IntOrBlank, &m_nTime)
      .Add(kScoreId, ExchangeKind::IntOrBlank, &m_nScore);
  if (FormHost* host = FormHost::Get()) host->SetScrollSizes(QSize(0, 0));  // no scrolling

  m_rectView = Control(kViewId)->geometry();
  m_pView = new CVXtraChild(this, this);
  m_pView->setGeometry(m_rectView);
  m_pView->show();
  // The buffer takes the view's size, so it is made after setGeometry; without a buffer Draw
  // returns before drawing anything.
  m_pView->CreateBackBuffer();

  m_timer.setInterval(kTimerPeriodMs);
  ConnectSlot(&m_timer, &QTimer::timeout, "CVXtra::OnTimer", [this] { OnTimer(); });
  UpdateData(false);
  // Comes last: it shows a message and calls back into the form, which needs the view, the timer
  // and the labels ready.
  m_pView->StartLevel();
}

CVXtra::~CVXtra() {
  m_timer.stop();
  delete m_pView;
  m_pView = nullptr;
}

void CVXtra::UpdateData(bool saving) {
  // The four values are only shown.
  if (!saving) CVBaseFrm::UpdateData(false);
}

void CVXtra::LoadFrmData() {
  if (m_pView) m_pView->setFocus();
}

// Nothing is entered on this screen, so no error line is added and the result is true.
bool CVXtra::SaveFrmData() {
  StartValidation();
  return FinishValidation();
}

void CVXtra::SetLevel(int level) {
  m_nLevel = level;
  UpdateData(false);
}

void CVXtra::SetCoins(int coins) {
  m_nCoins = coins;
  UpdateData(false);
}

void CVXtra::SetTime(int seconds) {
  m_nTime = seconds;
  UpdateData(false);
}

void CVXtra::AddScore(int points) {
  m_nScore += points;
  UpdateData(false);
}

void CVXtra::StartClock() { m_timer.start(); }

void CVXtra::StopClock() { m_timer.stop(); }

// With 1 second left the tick brings the time to 0, shows it and then stops the clock. Stopping
// before the message keeps further ticks from arriving while it is open.
void CVXtra::OnTimer() {
  CVXtraChild::SetTimeLeft(CVXtraChild::TimeLeft() - 1);
  SetTime(CVXtraChild::TimeLeft());
  if (m_pView) m_pView->Draw();  // the sky darkens with the time
  if (CVXtraChild::TimeLeft() > 0) return;
  StopClock();
  ShowUserText(QStringLiteral("Out of time."), MessageButtons::Ok, MessageIcon::None);
  if (m_pView) m_pView->StartLevel();  // the same level again, score unchanged
}

void CVXtra::paintEvent(QPaintEvent* event) {
  CVBaseFrm::paintEvent(event);
  // A repaint returns the focus to the maze, so that the arrow keys keep reaching it.
  if (m_pView) m_pView->setFocus();
}
