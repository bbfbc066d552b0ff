#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "forms/framework/BaseFrm.h"

// The screen "Fixed Time" (form type 31): per stage the stage that follows
// it and the stage's time, per phase whether fixed time to current maximum
// demands and extends it. Each of its two sections is live or dead by the
// site's fixed-time choices and the firmware; a dead section is shown
// disabled and its stored values stay as they are.
class CVFixedTime : public CVBaseFrm {
 public:
  static constexpr int kFormType = 31;
  static constexpr int kTemplateId = 177;
  static constexpr int kEntries = 32;
  static constexpr int kSectionLabels = 44;  // the twelve row captions, then the stage numbers

  // Control ids of template 177.
  static constexpr int kStageMovesGroupId = 2174;
  static constexpr int kPhasesGroupId = 2173;
  static constexpr int kFirstSectionLabelId = 2176;
  static constexpr int kNoteId = 3330;
  static int NextStageId(int stage) { return stage < 5 ? 2046 + 2 * stage : 2088 + 2 * (stage - 5); }
  static int TimeId(int stage) { return NextStageId(stage) - 1; }
  static int DemandId(int phase) { return phase < 16 ? 2141 + phase : 2279 + (phase - 16); }
  static int ExtendId(int phase) { return phase < 16 ? 2157 + phase : 2295 + (phase - 16); }
  static int SectionLabelId(int index) { return kFirstSectionLabelId + index; }

  CVFixedTime();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // Whether a section was live when the form was loaded.
  bool IsStageMovesLive() const { return m_bStageMovesLive; }
  bool IsPhasesLive() const { return m_bPhasesLive; }

  // Working copies of the four stored arrays.
  ByteArray m_nextStage;
  ByteArray m_time;
  ByteArray m_demandPhase;
  ByteArray m_extendPhase;
  // What the edits and boxes show: a stage number or time, INT_MAX for a blank box.
  std::array<int, kEntries> m_nextStageValues{};
  std::array<int, kEntries> m_timeValues{};
  std::array<bool, kEntries> m_demandChecks{};
  std::array<bool, kEntries> m_extendChecks{};

  int m_nStages = 0;                  // when the form was built
  bool m_bFirmware47514Iss1 = false;  // firmware 47514 issue 1 or later, when the form was built

 private:
  void SetSectionFlags();
  void EnableSections();
  // The checks of one stage's next stage and time; the stages left blank
  // where blanks are refused are collected for one line after the others.
  void CheckStage(int stage, QStringList& blankStages);
  void StoreIfDiffer(ByteArray& stored, const ByteArray& working);

  bool m_bStageMovesLive = false;
  bool m_bPhasesLive = false;
};
