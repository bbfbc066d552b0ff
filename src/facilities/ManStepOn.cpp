/*
 * Holds the manual step-on data, a list of step times and a matrix of stages with a row per
 * stream, and loads, saves and checksums both. When streams come or go, the structure change
 * reaches the adapter class below, which passes it to the static hooks; these find the single
 * object through GetPointer and add, insert or delete a matrix row. Stage changes leave the rows
 * alone and rewrite the cells instead. Some hooks compare against the current stream count, so
 * their result depends on whether that count has already changed.
 */
#include "facilities/ManStepOn.h"

#include <algorithm>

#include "datamodel/PhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[ManualStepOn]");
const QString kStepTimesKey = QStringLiteral("StepTimes:");

void ShowHookMessage(const char* text) {
  ShowDeveloperText(QLatin1String(text), DebugFlags::Gate::PhaseStructure);
}

// Turns the virtual calls of a structure change into the static hooks; the result codes of
// AddStreamAt and DelStreamAt are dropped here.
class ManStepOnStreamHooks final : public StructureChange {
 public:
  void AddStream() override { CDManStepOn::AddStream(); }
  void AddStreamAt(std::uint8_t position) override { CDManStepOn::AddStreamAt(position); }
  void DelStreamAt(std::uint8_t position) override { CDManStepOn::DelStreamAt(position); }
  void DelLastStream() override { CDManStepOn::DelLastStream(); }
};

}  // namespace

// The field map keeps the address of m_stepTimes, so a loaded line lands in the member itself. The
// row count is taken from the streams as they stand at construction, at most 8.
CDManStepOn::CDManStepOn() : m_stepTimes(kSteps, 0) {
  m_fields.insert(kStepTimesKey, &m_stepTimes);
  SetSize(std::min<int>(CDStreams::NumStreams(), kMaxStreams), kSteps, kNoStage);
}

QString CDManStepOn::GetSectionHeader() { return kHeader; }

// ---- step times

int CDManStepOn::SetStepTimes(const ByteArray& times) {
  // A shorter array leaves the later steps as they were: 10 times given change steps 0 to 9 only.
  std::copy_n(times.begin(), std::min(times.size(), m_stepTimes.size()), m_stepTimes.begin());
  return 0;
}

int CDManStepOn::SetStepTime(std::uint8_t step, std::uint8_t time) {
  if (step >= m_stepTimes.size()) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Index for Step Time to be Set in CDManStepOn::SetStepTime \n "
                                  "is outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(step), int(m_stepTimes.size()) - 1}));
    return 1;
  }
  m_stepTimes[step] = time;
  return 0;
}

std::uint8_t CDManStepOn::GetStepTime(std::uint8_t step) const {
  return step < m_stepTimes.size() ? m_stepTimes[step] : 0;
}

// ---- stream hooks

void CDManStepOn::AddStream() {
  CDManStepOn* stepOn = GetPointer();
  if (!stepOn) return;
  // The matrix's own rows are counted, so it does not matter here whether the stream count already
  // includes the new stream.
  if (stepOn->GetRowCount() >= kMaxStreams) {
    ShowHookMessage("Cannot Add Stream as Number Of Streams is Already At the MAX CDManStepOn::AddStream");
    return;
  }
  stepOn->AddRow(kNoStage);
}

int CDManStepOn::AddStreamAt(std::uint8_t position) {
  CDManStepOn* stepOn = GetPointer();
  if (!stepOn) return 1;
  // With 3 streams, positions 0 to 2 pass and 3 is refused; a row after the last is added by
  // AddStream.
  if (position > CDStreams::NumStreams() - 1) {
    ShowHookMessage(
        "Cannot Insert Stream as Position is not within the Group of current Streams "
        "CDManStepOn::AddStreamAt");
    return 1;
  }
  if (stepOn->GetRowCount() >= kMaxStreams) {
    ShowHookMessage("Cannot Add Stream as Number Of Streams is Already At the MAX CDManStepOn::AddStreamAt");
    return 1;
  }
  return stepOn->InsertRowAt(position, kNoStage);
}

void CDManStepOn::DelLastStream() {
  // The deleted stream's row goes, the only stream's included: the matrix
  // keeps one row per stream.
  CDManStepOn* stepOn = GetPointer();
  // Must run after the stream count has dropped: 3 rows and 2 streams lose a row, while 3 rows and
  // 3 streams stay as they are.
  if (stepOn && stepOn->GetRowCount() > CDStreams::NumStreams()) stepOn->DeleteLastRow();
}

int CDManStepOn::DelStreamAt(std::uint8_t position) {
  CDManStepOn* stepOn = GetPointer();
  if (!stepOn || position >= stepOn->GetRowCount()) return 1;
  return stepOn->DeleteRow(position);
}

StructureChange& CDManStepOn::StructureHooks() {
  static ManStepOnStreamHooks hooks;
  return hooks;
}

void CDManStepOn::RenumberStages(std::uint8_t position, bool inserted) {
  CDManStepOn* stepOn = GetPointer();
  if (!stepOn) return;
  for (auto& row : stepOn->m_rows)
    if (row)
      for (std::uint8_t& stage : *row) stage = RenumberedItem(stage, position, inserted);
}

// ---- section

int CDManStepOn::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this, &file](const QString& line) {
        // A line that is neither the step times nor the start of the matrix returns false and is
        // reported as unmatched. LoadArray reads on from the same file, which is why the lambda
        // captures it.
        if (LoadByteArrayField(line, m_fields, kSteps, true, false)) return true;
        if (line.contains(kStartOfArray)) {
          LoadArray(file, kHeader);
          return true;
        }
        return false;
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDManStepOn::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteByteArrayField(out, kStepTimesKey, m_stepTimes, ElementStyle::BlankBefore);
    SaveArray(out);
  });
}

void CDManStepOn::CalculateCrc(std::uint8_t* crc) {
  // The step times go in before the matrix; another order would give unchanged data a different
  // checksum.
  for (const std::uint8_t& time : m_stepTimes) AddByteToCrc(crc, &time);
  AddArrayToCrc(crc);
}
