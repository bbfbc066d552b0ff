/*
 * Runs the maze game and draws it in first person. A key turns the player or goes through Move,
 * which checks the cell, redraws and takes a coin if one lies there; the last coin of a level
 * moves the remaining time into the score and starts the next level. Draw paints into a back
 * buffer that paintEvent only copies to the window. The remaining time is a file-level value that
 * the form's clock counts down and the coins raise.
 */
#include "forms/dialogs/XtraChild.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "forms/dialogs/MazeLevels.h"
#include "forms/dialogs/Xtra.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

int g_timeLeft = 0;
std::function<void()> g_soundPlayer;

// The step of each facing: north, east, south, west.
constexpr int kStepX[4] = {0, 1, 0, -1};
// y grows downwards, so north is -1 and south is +1.
constexpr int kStepY[4] = {-1, 0, 1, 0};

const QColor kFloorColour(0, 255, 0);
const QColor kWallColour(100, 40, 0);
const QColor kCoinColour(0, 0, 255);
constexpr int kOutlineWidth = 2;

// The blue part falls with the time: 15 seconds give 170, 0 seconds give 20, and from 24 seconds
// up it stays at 255.
QColor SkyColour(int secondsLeft) { return QColor(0, 0, std::clamp(10 * secondsLeft + 20, 0, 255)); }

void PlayAsteriskSound() {
  if (g_soundPlayer)
    g_soundPlayer();
  else
    QApplication::beep();
}

}  // namespace

int CVXtraChild::TimeLeft() { return g_timeLeft; }
void CVXtraChild::SetTimeLeft(int seconds) { g_timeLeft = seconds; }
void CVXtraChild::SetSoundPlayer(std::function<void()> player) { g_soundPlayer = std::move(player); }

CVXtraChild::CVXtraChild(CVXtra* form, QWidget* parent) : QWidget(parent), m_pForm(form) {
  setObjectName(QStringLiteral("Maze"));
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent covers the widget with the buffer, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Bit x of passages[y] is the cell (x, y). The range check also guards the array index and the
// shift, since the cells looked at while drawing may lie off the board.
bool CVXtraChild::IsFloor(int x, int y) const {
  if (x < 0 || y < 0 || x >= MazeLevel::kSize || y >= MazeLevel::kSize) return false;
  return (MazeLevels::Level(m_nLevel).passages[y] >> x) & 1u;
}

bool CVXtraChild::HasCoin(int x, int y) const {
  if (x < 0 || y < 0 || x >= MazeLevel::kSize || y >= MazeLevel::kSize) return false;
  return (m_coins[y] >> x) & 1u;
}

// The sideways step is the facing turned clockwise. Facing north at (1, 14), one ahead and one to
// the right is (2, 13).
QPoint CVXtraChild::CellAhead(int ahead, int side) const {
  const int right = (m_nDir + 1) % 4;
  return {m_nX + ahead * kStepX[m_nDir] + side * kStepX[right],
          m_nY + ahead * kStepY[m_nDir] + side * kStepY[right]};
}

// ---------------------------------------------------------------- the game

void CVXtraChild::StartLevel() {
  const MazeLevel& level = MazeLevels::Level(m_nLevel);
  // The clock of a level left behind must not run out while the title is shown.
  m_pForm->StopClock();
  ShowUserText(
      FormatText(QStringLiteral("Level %d...\n\n%s"), {m_nLevel + 1, QString::fromUtf8(level.title)}),
      MessageButtons::Ok, MessageIcon::None);
  m_nY = kStartY;
  m_nX = kStartX;
  m_nDir = kNorth;
  m_coins = level.coins;
  setFocus();
  // The first frame's sky shows this level's time, not the one before.
  SetTimeLeft(kStartSeconds);
  m_pForm->SetTime(kStartSeconds);
  Draw();
  m_nTaken = 0;
  m_pForm->SetCoins(0);
  m_pForm->SetLevel(m_nLevel + 1);
  m_pForm->StartClock();
}

void CVXtraChild::NextLevel() {
  // After the last level the last one is played again: the tables end there.
  m_nLevel = std::min(m_nLevel + 1, MazeLevels::kCount - 1);
  StartLevel();
}

void CVXtraChild::OnKey(int key) {
  switch (key) {
    case Qt::Key_Left:
      // Adding 3 modulo 4 turns left without going below 0: from north, 0, it gives 3, west.
      m_nDir = (m_nDir + 3) % 4;
      Draw();
      break;
    case Qt::Key_Right:
      m_nDir = (m_nDir + 1) % 4;
      Draw();
      break;
    case Qt::Key_Up: Move(m_nDir); break;
    case Qt::Key_Down: Move((m_nDir + 2) % 4); break;  // a step back keeps the facing
    default: break;
  }
}

void CVXtraChild::Move(int direction) {
  const int x = m_nX + kStepX[direction];
  const int y = m_nY + kStepY[direction];
  if (!IsFloor(x, y)) {
    PlayAsteriskSound();
    return;
  }
  m_nX = x;
  m_nY = y;
  Draw();
  if (HasCoin(m_nX, m_nY)) TakeCoinHere();
}

// The coin's bit is cleared so that the cell cannot pay twice. The last coin adds its 10 seconds
// before the time goes to the score: taken with 12 seconds left, it scores 22.
void CVXtraChild::TakeCoinHere() {
  m_coins[m_nY] = static_cast<std::uint16_t>(m_coins[m_nY] & ~(1u << m_nX));
  ++m_nTaken;
  m_pForm->SetCoins(m_nTaken);
  SetTimeLeft(TimeLeft() + kSecondsPerCoin);
  m_pForm->SetTime(TimeLeft());
  setFocus();
  if (m_nTaken < kCoinsPerLevel) return;
  m_pForm->StopClock();
  m_pForm->AddScore(TimeLeft());
  NextLevel();
}

void CVXtraChild::OnRightButton(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ShiftModifier)
    SetTimeLeft(TimeLeft() + kBonusSeconds);  // shown at the next tick
  else if (modifiers & Qt::ControlModifier)
    NextLevel();
}

// ---------------------------------------------------------------- drawing

void CVXtraChild::Draw() {
  ++m_nDraws;
  if (m_buffer.isNull()) return;
  const int w = m_rect.width();
  const int u = w / 30;
  // The edges of nested squares that shrink towards the middle; w serves for the height too. With
  // w = 300, near holds 0, 50, 90, 120, 140, 150 and far holds 300, 250, 210, 180, 160, 150.
  const int near[6] = {0, 5 * u, 9 * u, 12 * u, 14 * u, w / 2};
  const int far[6] = {w, w - 5 * u, w - 9 * u, w - 12 * u, w - 14 * u, w / 2};

  QPainter painter(&m_buffer);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(m_rect);
  painter.fillRect(QRect(QPoint(0, 0), QPoint(w, w / 2)), SkyColour(TimeLeft()));
  painter.fillRect(QRect(QPoint(0, w / 2), QPoint(w, w)), kFloorColour);

  painter.setPen(QPen(Qt::black, kOutlineWidth));
  painter.setBrush(kWallColour);
  // The farthest cell goes first, so that nearer walls are painted over what they hide.
  for (int i = 4; i >= 0; --i) {
    const QPoint ahead = CellAhead(i + 1, 0);
    if (!IsFloor(ahead.x(), ahead.y())) {
      painter.drawPolygon(
          QPolygon({{near[i], near[i]}, {far[i], near[i]}, {far[i], far[i]}, {near[i], far[i]}}));
    } else {
      const QPoint leftCell = CellAhead(i + 1, -1);
      const QPoint rightCell = CellAhead(i + 1, 1);
      const int a = IsFloor(leftCell.x(), leftCell.y()) ? 1 : 0;
      const int b = IsFloor(rightCell.x(), rightCell.y()) ? 1 : 0;
      // A closed side is a slanted wall, an open one the flat face seen past the opening. With w =
      // 300 and i = 0, the outer left edge runs from 0 to 300 when closed and from 50 to 250 when
      // open.
      painter.drawPolygon(QPolygon({{near[i], near[i + a]},
                                    {near[i + 1], near[i + 1]},
                                    {near[i + 1], far[i + 1]},
                                    {near[i], far[i + a]}}));
      painter.drawPolygon(QPolygon({{far[i], near[i + b]},
                                    {far[i + 1], near[i + 1]},
                                    {far[i + 1], far[i + 1]},
                                    {far[i], far[i + b]}}));
    }
    // Coins more than three cells ahead are not drawn.
    if (i <= 2 && HasCoin(ahead.x(), ahead.y())) {
      QRect coin;
      if (i == 0) coin = QRect(QPoint(near[3], far[1]), QPoint(far[3], far[1] + (far[3] - near[3])));
      if (i == 1)
        coin = QRect(QPoint(near[4], far[2] + 10), QPoint(far[4], far[2] + 10 + (far[4] - near[4])));
      if (i == 2)
        coin = QRect(QPoint(near[4] + 10, far[4] + 20),
                     QPoint(far[4] - 10, far[4] + 20 + (far[4] - near[4] - 20)));
      painter.setBrush(kCoinColour);
      painter.drawEllipse(coin);
      // The next pass draws its walls with this brush, so the wall colour is put back.
      painter.setBrush(kWallColour);
    }
  }
  painter.end();
  update();
}

void CVXtraChild::CreateBackBuffer() {
  m_rect = QRect(0, 0, width(), height());
  m_buffer = QImage(size(), QImage::Format_RGB32);
  m_buffer.fill(Qt::black);
}

void CVXtraChild::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The buffer already has this size, as after the form's own CreateBackBuffer call, so the
  // drawing is kept.
  if (m_rect.size() == size()) return;
  CreateBackBuffer();
  Draw();
}

void CVXtraChild::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, m_buffer);
}

void CVXtraChild::keyPressEvent(QKeyEvent* event) { OnKey(event->key()); }

void CVXtraChild::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) OnRightButton(event->modifiers());
}
