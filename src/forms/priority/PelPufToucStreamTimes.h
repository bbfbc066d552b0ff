#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDPhaseCom;

// "Stream - Pelican/Puffin/Toucan Times" (form type 61): per stream the
// Pedestrian Enable VA Mode (PEV), the five pedestrian all-red times PAR n
// 0 to 4 and the four Pelican intergreen times PIT n 0 to 3, with their
// handset range limits common to all streams (one pair for every PAR, one
// pair per PIT). Only the columns of stand-alone pedestrian streams can be
// edited, but every stream in use is checked and stored.
class CVPelPufToucStreamTimes : public CVBaseFrm {
 public:
  static constexpr int kFormType = 61;
  static constexpr int kTemplateId = 223;
  static constexpr int kStreams = 8;
  static constexpr int kParTimes = 5;
  static constexpr int kPitTimes = 4;
  enum TimeKind { kPar, kPit };
  static constexpr int kParMinId = 2496;
  static constexpr int kParMaxId = 2497;

  static int PevId(int stream) { return 2464 + stream; }
  static int ParId(int n, int stream);
  static int PitId(int n, int stream);
  static int PitMinId(int n) { return 2498 + 2 * n; }
  static int PitMaxId(int n) { return 2499 + 2 * n; }

  CVPelPufToucStreamTimes();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // ---- the values the controls exchange with
  std::array<int, kStreams> m_pev{};
  std::array<std::array<int, kParTimes>, kStreams> m_par{};
  std::array<std::array<int, kPitTimes>, kStreams> m_pit{};
  int m_parMin = 0;
  int m_parMax = 0;
  std::array<int, kPitTimes> m_pitMin{};
  std::array<int, kPitTimes> m_pitMax{};

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void EnableStreamColumns();
  void FillPevList(int id);
  // Checks PAR n or PIT n of every stream in use against its limits, or the
  // limits themselves when they are not a valid range; true when valid.
  bool ValidatePedData(int n, TimeKind kind);
  bool ValidateAllPedData();
  void WriteData();
  void ExchangePevLists(bool saving);

  int m_nStreams = 0;
  CDPhaseCom* m_pPhaseCom = nullptr;
};
