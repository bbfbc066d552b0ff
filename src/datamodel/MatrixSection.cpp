/*
 * Keeps a square matrix in step with the phase or stage list and reads and writes it as one
 * section of the configuration file. The description given at construction picks the index, the
 * fill and the message texts. The phase hooks count on CDPhases having its new counters while the
 * matrix still has its old size, and their index arithmetic rests on that order.
 */
#include "datamodel/MatrixSection.h"

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/UnreadLines.h"
#include "foundation/FileError.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

// "Load failed to find match for (or failed to load) the following: "
constexpr int kUnmatchedLineText = 42049;

int RealPhases() { return CDPhases::NumRealPhases(); }

}  // namespace

// The description is held by reference, so it must outlive the section.
CDMatrixSection::CDMatrixSection(const MatrixSectionDescription& description) : m_description(description) {
  if (description.byStage) {
    SetSize(CDStages::NumStages());
  } else if (description.affectedByEveryPhase) {
    SetSize(CDPhases::NumPhases(), 1);
    for (int i = 0; i < GetSize(); ++i) SetAt(i, i, 0);
  } else {
    SetSize(CDPhases::NumPhases());
  }
}

// ---- section

int CDMatrixSection::Load(TextLineFile& file) {
  const bool quiet = m_description.affectedByEveryPhase;
  try {
    QString line;
    while (file.ReadString(line)) {
      if (IsEndOfObject(line)) return 0;
      if (ExtraFieldFirst() && LoadExtraField(line)) continue;
      if (line.contains(kStartOfArray)) {
        LoadArray(file, QLatin1String(m_description.header));
        continue;
      }
      if (!ExtraFieldFirst() && LoadExtraField(line)) continue;
      // A line no field takes is named while a configuration loads, as a
      // save would drop it; outside a load this section keeps quiet.
      if (!quiet || UnreadLineLog::Active()) ReportUnknownLine(line);
    }
    // Running out of lines before the end marker is a failure, even where the message is held
    // back.
    if (!quiet) ReportEndOfFile(m_description.className);
    return 1;
  } catch (const FileError& error) {
    ReportFileException(m_description.className, "Load");
    return error.Cause();
  }
}

void CDMatrixSection::ReportUnknownLine(const QString& line) const {
  if (UnreadLineLog* log = UnreadLineLog::Active()) {
    log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
    return;
  }
  ShowComposedMessage(kUnmatchedLineText,
                      QLatin1String(m_description.linePrefix) + LoadText(kUnmatchedLineText) + line);
}

int CDMatrixSection::Save(TextLineFile& file) {
  return SaveSection(file, m_description.className, QLatin1String(m_description.header),
                     [this](TextLineFile& f) {
                       SaveBeforeBlock(f);
                       SaveArray(f);
                       SaveAfterBlock(f);
                     });
}

// ---- phase hooks

void CDMatrixSection::ShowGroupMessage(const char* group, const char* hook) const {
  ShowDeveloperText(
      QStringLiteral("Position is not with the Group of current %1 Phases %2::%3")
          .arg(QLatin1String(group), QLatin1String(m_description.className), QLatin1String(hook)));
}

int CDMatrixSection::InsertPhase(int index) {
  // The row and column go in as 0 here, so skipping j == index below leaves the diagonal cell at
  // 0.
  const std::uint8_t fill = m_description.affectedByEveryPhase ? 0 : m_description.fill;
  if (InsertAt(index, fill) != 0) return 1;
  if (m_description.affectedByEveryPhase)
    for (int j = 0; j < GetSize(); ++j)
      if (j != index) {
        SetAt(index, j, 1);
        SetAt(j, index, 1);
      }
  return 0;
}

void CDMatrixSection::OnAppendDummyPhase() {
  if (m_description.affectedByEveryPhase)
    InsertPhase(GetRowCount());
  else
    Add(m_description.fill);
}

int CDMatrixSection::OnAddDummyPhaseAt(std::uint8_t position) {
  // Dummy phases follow the real ones: with 8 real phases and a matrix of 10, positions 8 and 9
  // pass, while 10 is refused because adding at the end is OnAppendDummyPhase's work.
  if (position < RealPhases() || position > GetSize() - 1) {
    ShowGroupMessage("Dummy", "AddDummyPhaseAt");
    return 1;
  }
  return InsertPhase(position);
}

void CDMatrixSection::OnDelLastDummyPhase() {
  const int size = GetSize();
  // A matrix no larger than the real phase count holds no dummy row to drop.
  if (size > 0 && size > RealPhases()) DeleteAt(size - 1);
}

// The counter already includes the new phase: going from 5 to 6 real phases inserts at 5, ahead of
// the first dummy.
void CDMatrixSection::OnAppendRealPhase() { InsertPhase(RealPhases() - 1); }

int CDMatrixSection::OnAddRealPhase(std::uint8_t position) {
  // Going from 5 to 6 real phases, only 0 to 4 pass, the places of the phases held before.
  if (position >= RealPhases() - 1) {
    ShowGroupMessage("Real", "AddRealPhase");
    return 1;
  }
  return InsertPhase(position);
}

void CDMatrixSection::OnDelLastRealPhase() {
  const int size = GetSize();
  // The counter has already dropped, so it is the index of the phase to remove: going from 6 to 5
  // deletes row 5. The last test keeps that index inside the matrix.
  if (size > 0 && size > CDPhases::NumDummyPhases() && RealPhases() <= size - 1) DeleteAt(RealPhases());
}

int CDMatrixSection::OnDelPhaseAt(std::uint8_t position) {
  if (position > GetSize() - 1) return 1;
  return DeleteAt(position);
}

void CDMatrixSection::OnDelLastStage() {
  if (GetRowCount() > 0 && HasLastCol()) DeleteLast();
}
