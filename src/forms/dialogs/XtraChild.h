#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class CVXtra;

// The maze view of the hidden game: draws the corridor ahead in first
// person and takes the keys that turn and move the player.
class CVXtraChild : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kStartX = 1;
  static constexpr int kStartY = 14;
  static constexpr int kStartSeconds = 15;
  static constexpr int kSecondsPerCoin = 10;
  static constexpr int kCoinsPerLevel = 8;
  static constexpr int kBonusSeconds = 50;
  enum Direction { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };

  CVXtraChild(CVXtra* form, QWidget* parent);

  // Shows the level's title, puts the player at the start facing north with
  // the level's coins, 15 seconds and no coins taken, and starts the clock.
  void StartLevel();
  // The arrow keys: turn left or right, step forward or back.
  void OnKey(int key);
  // The right button: with Shift 50 more seconds, else with Ctrl the next level.
  void OnRightButton(Qt::KeyboardModifiers modifiers);
  // Draws the view into the back buffer and onto the window.
  void Draw();
  // m_rect := the view's rectangle at the origin, with a back buffer of its size.
  void CreateBackBuffer();

  // The remaining time, shared by the form's clock and the view.
  static int TimeLeft();
  static void SetTimeLeft(int seconds);

  // The system's "asterisk" sound; tests replace it.
  static void SetSoundPlayer(std::function<void()> player);

  int m_nX = 1;
  int m_nY = 15;
  int m_nLevel = 0;
  int m_nDir = kNorth;
  int m_nTaken = 0;
  std::array<std::uint16_t, 16> m_coins{};
  CVXtra* m_pForm = nullptr;

  // Floor at a cell; everything outside the board is wall.
  bool IsFloor(int x, int y) const;
  bool HasCoin(int x, int y) const;
  const QImage& BackBuffer() const { return m_buffer; }
  int DrawCount() const { return m_nDraws; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Move(int direction);
  // The cell `ahead` steps in the facing direction and `side` steps to its right (negative: left).
  QPoint CellAhead(int ahead, int side) const;
  void TakeCoinHere();
  void NextLevel();

  QRect m_rect;
  QImage m_buffer;
  int m_nDraws = 0;
};
