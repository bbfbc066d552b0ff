/*
 * Keeps the columns of a byte matrix in step with the phase list, and loads and saves the matrix
 * block. When a hook runs, the phase counters already hold their new values while the matrix still
 * has its old columns, so the bounds compare new counts with old columns. Hooks that insert at a
 * given place refuse one outside their group with a developer text and the result 1.
 */
#include "facilities/PhaseColumnMatrix.h"

#include "datamodel/Phases.h"
#include "foundation/UiServices.h"

namespace {

int RealPhases() { return CDPhases::NumRealPhases(); }

}  // namespace

CDPhaseColumnMatrix::CDPhaseColumnMatrix(const PhaseColumnMatrixDescription& description)
    : m_description(description) {}

int CDPhaseColumnMatrix::Load(TextLineFile& file) {
  return LoadSection(
      file, m_description.className,
      [this, &file](const QString& line) {
        if (!line.contains(kStartOfArray)) return false;
        LoadArray(file, QLatin1String(m_description.header));
        return true;
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDPhaseColumnMatrix::Save(TextLineFile& file) {
  return SaveSection(file, m_description.className, QLatin1String(m_description.header),
                     [this](TextLineFile& out) { SaveArray(out); });
}

void CDPhaseColumnMatrix::OnAppendDummyPhase() { AddCol(0); }

int CDPhaseColumnMatrix::OnAddDummyPhaseAt(std::uint8_t position) {
  if (position < RealPhases() || position > GetColCount() - 1) {
    ShowDeveloperText(QLatin1String(m_description.dummyGroupMessage));
    return 1;
  }
  return InsertColAt(position, 0);
}

void CDPhaseColumnMatrix::OnDelLastDummyPhase() {
  const int columns = GetColCount();
  if (columns > 0 && RealPhases() < columns) DeleteCol(columns - 1);
}

void CDPhaseColumnMatrix::OnAppendRealPhase() {
  // Going from 4 to 5 real phases, the count is already 5, so the new column goes in at 4, ahead
  // of the dummy columns.
  if (RealPhases() > 0) InsertColAt(RealPhases() - 1, 0);
}

int CDPhaseColumnMatrix::OnAddRealPhase(std::uint8_t position) {
  // The last real place belongs to the append hook: with a new count of 5, only 0 to 3 pass.
  if (position >= RealPhases() - 1) {
    ShowDeveloperText(QLatin1String(m_description.realGroupMessage));
    return 1;
  }
  return InsertColAt(position, 0);
}

void CDPhaseColumnMatrix::OnDelLastRealPhase() {
  const int columns = GetColCount();
  // Going from 5 to 4 real phases, the column to drop is at 4. The dummy count test spares the
  // dummy columns when no real column is left.
  if (columns > 0 && CDPhases::NumDummyPhases() < columns && RealPhases() <= columns - 1)
    DeleteCol(RealPhases());
}

int CDPhaseColumnMatrix::OnDelPhaseAt(std::uint8_t position) {
  if (position > GetColCount() - 1) return 1;
  return DeleteCol(position);
}
