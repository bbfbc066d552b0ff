#pragma once

#include <QRect>
#include <QTimer>

#include "forms/framework/BaseFrm.h"

class CVXtraChild;

// The hidden screen (form type 59): a maze walked in first person, coins
// collected against the clock over five levels. The level, coins, time and
// score are shown under the maze view.
class CVXtra : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 202;
  static constexpr int kFormType = 59;
  enum ControlIds { kLevelId = 2423, kCoinsId = 2424, kTimeId = 2425, kViewId = 2426, kScoreId = 2427 };
  static constexpr int kTimerPeriodMs = 1000;

  CVXtra();
  ~CVXtra() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  void Undo() override {}
  void UpdateData(bool saving) override;

  void SetLevel(int level);
  void SetCoins(int coins);
  void SetTime(int seconds);
  void AddScore(int points);

  // Timer 1: (re)started at each level, stopped when it is won or the time runs out.
  void StartClock();
  void StopClock();
  bool IsClockRunning() const { return m_timer.isActive(); }
  // One second of the clock.
  void OnTimer();

  CVXtraChild* View() const { return m_pView; }

  int m_nLevel = 1;
  int m_nCoins = 0;
  int m_nTime = 0;
  int m_nScore = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CVXtraChild* m_pView = nullptr;
  QRect m_rectView;
  QTimer m_timer;
};
