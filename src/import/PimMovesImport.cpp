#include <algorithm>

#include "import/PimImport.h"

// The prohibited moves of each control mode (screens 280 to 341). The
// records fill the importer's own per-mode matrices; the alternative-move
// screens complete them and copy them into the configuration's move sets.

namespace {

struct MoveMode {
  const char* keyword;  // the keyword's mode name, followed by the from- and to-stage digits
  int failureMessage;   // the mode's moves cannot be imported
};

// In the order of the matrices.
constexpr MoveMode kMoveModeTable[CPimImport::kMoveModes] = {
    {"PROVA", kPimVaMovesFailed},        {"PROCLF", kPimClfMovesFailed},
    {"PROMAN", kPimManualMovesFailed},   {"PROHC", kPimHurryCallMovesFailed},
    {"PROUTC", kPimUtcMovesFailed},      {"PROEVM", kPimEmergencyMovesFailed},
    {"PROBPM", kPimPriorityMovesFailed}, {"PROPTM", kPimPartTimeMovesFailed},
};

enum MoveModeIndex { kVa, kClf, kManual, kHurryCall, kUtc, kEmergency, kBus, kPartTime };

}  // namespace

void CPimImport::InitialiseProMoves(MoveMatrix& matrix) {
  for (MoveRow& row : matrix) row.fill(kNoMove);
}

bool CPimImport::HasAnyMove(const MoveMatrix& matrix) {
  return std::any_of(matrix.begin(), matrix.end(), [](const MoveRow& row) {
    return std::any_of(row.begin(), row.end(), [](std::uint8_t cell) { return cell != kNoMove; });
  });
}

void CPimImport::ReportModeMovesFailure(int mode) {
  if (mode < 0 || mode >= kMoveModes) return;
  AddError(kMoveModeTable[mode].failureMessage);
}

void CPimImport::ProhibitedMoveRecord(int mode, const QString& keyword, const QString& value) {
  const MoveMode& row = kMoveModeTable[mode];
  if (!keyword.contains(QLatin1String(row.keyword))) return;
  // The keyword ends in the from- and to-stage as hexadecimal digits (PROVA13: stage 1 to stage 3).
  const int from = HexDigitFromRight(keyword, 2);
  const int to = HexDigitFromRight(keyword, 1);
  if (from >= kMoveStages || to >= kMoveStages) {
    ReportKeywordWithoutDigits(keyword, value,
                               QStringLiteral("the hexadecimal digits of a from-stage and a to-stage"));
    return;
  }
  // "1" marks the move prohibited; a record given again without it takes
  // the mark back, the later record being held.
  if (value.contains(u'1'))
    m_proMoves[mode][from][to] = kProhibitedMove;
  else if (m_bGivenAgain && m_proMoves[mode][from][to] == kProhibitedMove)
    m_proMoves[mode][from][to] = kNoMove;
}

void CPimImport::Screen280import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kVa, keyword, value);
}
void CPimImport::Screen290import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kClf, keyword, value);
}
void CPimImport::Screen300import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kManual, keyword, value);
}
void CPimImport::Screen310import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kHurryCall, keyword, value);
}
void CPimImport::Screen320import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kUtc, keyword, value);
}
void CPimImport::Screen330import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kEmergency, keyword, value);
}
void CPimImport::Screen340import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kBus, keyword, value);
}
void CPimImport::Screen341import(const QString& keyword, const QString& value) {
  ProhibitedMoveRecord(kPartTime, keyword, value);
}
