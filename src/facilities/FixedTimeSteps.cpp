/*
 * Keeps 32 step times and a matrix of stages with a row per stream, and saves and checksums them
 * with the step times first. Two hook objects keep the matrix in line with the junction: one adds
 * and removes rows as streams come and go, the other rewrites the cells when stage numbers shift.
 * The stream methods are static, look up the object themselves and expect the stream count to have
 * changed already.
 */
#include "facilities/FixedTimeSteps.h"

#include <algorithm>

#include "datamodel/PhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[LinkedFixedTime]");
const QString kStepTimesKey = QStringLiteral("StepTimes:");
constexpr const char* kClassName = "CDFixedTimeSteps";

int Streams() { return CDStreams::NumStreams(); }

class StreamHooks final : public StructureChange {
 public:
  void AddStream() override { CDFixedTimeSteps::AddStream(); }
  void AddStreamAt(std::uint8_t position) override { CDFixedTimeSteps::AddStreamAt(position); }
  void DelStreamAt(std::uint8_t position) override { CDFixedTimeSteps::DelStreamAt(position); }
  void DelLastStream() override { CDFixedTimeSteps::DelLastStream(); }
};

void RenumberCells(std::uint8_t position, bool inserted) {
  CDFixedTimeSteps* steps = CDFixedTimeSteps::GetPointer();
  if (!steps) return;
  for (int row = 0; row < steps->GetRowCount(); ++row) {
    // The row is changed as a copy, so nothing is stored until SetRow puts it back.
    ByteArray cells = steps->GetRow(row);
    for (std::uint8_t& stage : cells) stage = RenumberedItem(stage, position, inserted);
    steps->SetRow(row, cells);
  }
}

}  // namespace

CDFixedTimeSteps::CDFixedTimeSteps() : m_stepTimes(kSteps, 0) {
  // The rows follow the stream count at the moment of creation, capped at 8; later changes reach
  // the matrix through the stream hooks.
  SetSize(std::min(Streams(), kMaxStreams), int(kSteps), kNoStage);
  m_fields.insert(kStepTimesKey, &m_stepTimes);
}

QString CDFixedTimeSteps::GetSectionHeader() { return kHeader; }

StructureChange& CDFixedTimeSteps::StructureHooks() {
  static StreamHooks hooks;
  return hooks;
}

StructureChange& CDFixedTimeSteps::StageRenumbering() {
  // An appended stage is ignored because it changes no existing stage number, so the cells still
  // name the right stages.
  static StageRenumberingHooks<&RenumberCells, OnAppendedStage::Ignore> hooks;
  return hooks;
}

// ---- step times

int CDFixedTimeSteps::SetStepTimes(const ByteArray& times) {
  // Only the shared length is copied: 10 given times replace steps 0 to 9 and leave steps 10 to 31
  // unchanged.
  std::copy_n(times.begin(), std::min(times.size(), m_stepTimes.size()), m_stepTimes.begin());
  return 0;
}

int CDFixedTimeSteps::SetStepTime(std::uint8_t step, std::uint8_t value) {
  if (step >= m_stepTimes.size()) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Index for Step Time to be Set in CDFixedTimeSteps::SetStepTime is "
                                  "outside of current array boundaries:\n\nIndex %d, Upper Bound %d"),
                   {int(step), int(m_stepTimes.size()) - 1}));
    return 1;
  }
  m_stepTimes[step] = value;
  return 0;
}

std::uint8_t CDFixedTimeSteps::GetStepTime(std::uint8_t step) const {
  return step < m_stepTimes.size() ? m_stepTimes[step] : 0;
}

// ---- stream hooks

void CDFixedTimeSteps::AddStream() {
  CDFixedTimeSteps* steps = GetPointer();
  if (!steps) return;
  if (steps->GetRowCount() >= kMaxStreams) {
    ShowDeveloperText(QStringLiteral(
        "Cannot Add Stream as Number Of Streams is Already At the MAX CDFixedTimeSteps::AddStream"));
    return;
  }
  steps->AddRow(kNoStage);
}

int CDFixedTimeSteps::AddStreamAt(std::uint8_t position) {
  CDFixedTimeSteps* steps = GetPointer();
  if (!steps) return 1;
  // Streams() already counts the new stream, so inserting into 2 streams gives 3, and positions 0
  // to 2 pass.
  if (position > Streams() - 1) {
    ShowDeveloperText(
        QStringLiteral("Cannot Insert Stream as Position is not within the Group of current "
                       "Streams CDFixedTimeSteps::AddStreamAt"));
    return 1;
  }
  if (steps->GetRowCount() >= kMaxStreams) {
    ShowDeveloperText(QStringLiteral(
        "Cannot Add Stream as Number Of Streams is Already At the MAX CDFixedTimeSteps::AddStreamAt"));
    return 1;
  }
  return steps->InsertRowAt(position, kNoStage);
}

void CDFixedTimeSteps::DelLastStream() {
  // If a ninth stream was refused a row, deleting it leaves 8 streams and 8 rows, and the
  // comparison below then keeps the eighth row.
  CDFixedTimeSteps* steps = GetPointer();
  // A row more than there are streams: also when the only stream went.
  if (steps && steps->GetRowCount() > 0 && steps->GetRowCount() > Streams())
    steps->DeleteRow(steps->GetRowCount() - 1);
}

int CDFixedTimeSteps::DelStreamAt(std::uint8_t position) {
  CDFixedTimeSteps* steps = GetPointer();
  if (!steps || position >= steps->GetRowCount()) return 1;
  return steps->DeleteRow(position);
}

// ---- section

void CDFixedTimeSteps::CalculateCrc(std::uint8_t* crc) {
  for (const std::uint8_t& time : m_stepTimes) AddByteToCrc(crc, &time);
  AddArrayToCrc(crc);
}

int CDFixedTimeSteps::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this, &file](const QString& line) {
        if (LoadByteArrayField(line, m_fields, kSteps, true, false)) return true;
        if (!line.contains(kStartOfArray)) return false;
        // The line found only marks the start of the matrix; LoadArray is given the file to read
        // the rows, and the line counts as matched so that no message is shown for it.
        LoadArray(file, kHeader);
        return true;
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDFixedTimeSteps::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteByteArrayField(out, kStepTimesKey, m_stepTimes, ElementStyle::BlankBefore);
    SaveArray(out);
  });
}
