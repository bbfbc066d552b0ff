#pragma once

#include <QString>
#include <array>

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

// The screen "Stages in Streams" (form type 24): a table of the eight stream
// columns (the phase or stage to revert to, the start-up and switch-off
// stages, the standalone pedestrian flag) above a grid with one column per
// stage and one row per stream, a set cell putting the stage in the stream.
// Streams and stages are numbered from 0 on the screen and in its messages.
// Nothing is written back until the whole form validates.
class CVStagesInStreams : public CVBaseFrm {
 public:
  static constexpr int kFormType = 24;
  static constexpr int kTemplateId = 176;
  static constexpr int kStreamColumns = 8;
  // Control ids of the stream columns 0 to 7.
  static constexpr std::array<int, kStreamColumns> kReversionIds = {1846, 1847, 1279, 1848,
                                                                    1849, 1282, 1283, 1284};
  static constexpr int kFirstStartUpId = 1285;     // to 1292
  static constexpr int kFirstSwitchOffId = 1293;   // to 1300
  static constexpr int kFirstStandaloneId = 1350;  // to 1357
  static constexpr int kNoteId = 2411;
  // The grid keeps this far below the top of the form's frame.
  static constexpr int kGridTop = 200;
  // Where the constructor first puts the grid, below the top of the form.
  static constexpr int kGridTopAtConstruction = 250;
  // The screen that follows the standalone flags while its defaults are used.
  static constexpr std::uint16_t kReserveStateScreen = 75;

  CVStagesInStreams();
  ~CVStagesInStreams() override;

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CVGridContainer* Grid() const { return m_pGrid; }
  bool IsSwitchOffDisabled() const { return m_bSwitchOffDisabled; }

  // The form state of the stream columns; a blank stage number is INT_MAX.
  std::array<QString, kStreamColumns> m_reversionTexts;
  std::array<int, kStreamColumns> m_startUpStages{};
  std::array<int, kStreamColumns> m_switchOffStages{};
  std::array<bool, kStreamColumns> m_standalone{};
  int m_nStreams = 0;
  int m_nStages = 0;
  int m_nPhases = 0;
  bool m_bSwitchOffDisabled = false;
  CVGridContainer* m_pGrid = nullptr;

 private:
  void ClearState();
  void EnableStreamColumns();
  // True when the stage (0-based, or INT_MAX for none) is set in the stream's row.
  bool IsStageInStream(int stage, int stream) const;
  void CheckStagesInOneStream();
  void CheckReversion(int stream);
  void WriteBack();
  void WriteStream(int s, bool& reserveStateMarked);
};
