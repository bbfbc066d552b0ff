// The lamp sequence items of CTPhase (584-591): each sequence as the state
// table the controller steps through, and the conversion of step times.
#include <algorithm>
#include <iterator>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/SiteData.h"
#include "foundation/StringTable.h"
#include "translation/LampSequenceRows.h"
#include "translation/Phase.h"
#include "translation/Translate.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kTooLongToRightOfWay =
    41554;  // "Total No Right of Way to Right of Way exceeds maximum of 255 seconds"
constexpr int kUsingCommand = 41593;  // "Lamp Sequence %d is using the command "
// "Lamp Sequence %d: Invalid time specified for Normal to ROW step %d.", the
// next nine for the other transitions in their order.
constexpr int kFirstInvalidTime = 40047;
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. Data not translated."

// Time codes of CDLampSequence::ValidateTimeString.
constexpr std::uint8_t kNumberCode = 1;
constexpr std::uint8_t kRedAmberTimeCode = 6;  // "RAT"
constexpr std::uint8_t kFlexibleBit = 0x80;

// Header bytes.
constexpr int kAmberIsWaitByte = 0;
constexpr int kRedAmberStepByte = 1;
constexpr int kTimeToRightOfWayByte = 2;
constexpr int kSequenceTypeByte = 3;
constexpr int kMonitoredStatesByte = 4;
constexpr int kStandbyRowByte = 9;
constexpr int kLampsOffRowByte = 10;
constexpr std::uint8_t kFirstStandbyRow = 14;
constexpr std::uint8_t kFirstLampsOffRow = 28;
// The steps of the normal transition to right of way.
constexpr std::uint8_t kFirstToRightOfWayRow = 37;
constexpr std::uint8_t kLastToRightOfWayRow = 39;

// The pedestrian time names that need KX512 issue 6: those whose use is an
// error, and those whose use is only a warning.
const char* const kPedestrianIntergreens[] = {"PIT0", "PIT1", "PIT2"};
const char* const kPedestrianClearances[] = {"PAR", "CMX", "CRD"};

using Row = LampSequenceRow;
using Source = LampSequenceRow::Source;
constexpr std::uint8_t E = Row::kExportFlag;
constexpr std::uint8_t P = Row::kPedestrianFlag;
constexpr std::uint8_t T = Row::kTrafficFlag;
constexpr std::uint8_t kStep = Row::kStepRow;

#define JV_STEP(group, row, transition, step, rowClass, flags, timeRun)                                     \
  {                                                                                                         \
    group, row, Source::Step, CDLampSequence::transition, step, 0, 0, rowClass, flags, 0, 0, 0, timeRun, 0, \
        0                                                                                                   \
  }
#define JV_STEPS(group, row, transition, rowClass, flags, next0, next1, next2) \
  JV_STEP(group, row, transition, 0, rowClass, flags, next0),                  \
      JV_STEP(group, row + 1, transition, 1, rowClass, flags, next1),          \
      JV_STEP(group, row + 2, transition, 2, rowClass, flags, next2)

// clang-format off
// group, row, source, transition, step, code, value, class, flags,
// links: lamps off, part time, entry next, time run, towards no right of way, towards right of way
const LampSequenceRow kRows[] = {
    {"power-up entry", 0, Source::Blank, 0, 0, 0, 0, kStep, 0, 0, 0, 1, 0, 0, 0},
    {"power-up entry", 1, Source::Blank, 0, 0, 0, 0, kStep, 0, 0, 0, 0, 0, 5, 2},
    JV_STEPS("power-up to right of way", 2, kPowUpTROW, kStep, E, 3, 4, 40),
    JV_STEPS("power-up to no right of way", 5, kPowUpTNROW, kStep, E, 6, 7, 36),
    JV_STEPS("into part time from right of way", 8, kInToPTFROW, kStep, E, 9, 10, 14),
    JV_STEPS("into part time from no right of way", 11, kInToPTFNROW, kStep, E, 12, 13, 14),
    {"standby", 14, Source::Standby, 0, 0, 0, 0, kStep, E, 0, 0, 15, 0, 0, 0},
    {"standby", 15, Source::Standby, 0, 0, 0, 0, kStep, E, 0, 0, 0, 0, 19, 16},
    JV_STEPS("out of part time to right of way", 16, kOutPTTROW, kStep, E, 17, 18, 40),
    JV_STEPS("out of part time to no right of way", 19, kOutPTTNROW, kStep, E, 20, 21, 36),
    {"right of way to lamps off", 22, Source::Blank, 0, 0, 1, 0, kStep, E, 0, 0, 0, 23, 0, 0},
    {"right of way to lamps off", 23, Source::Blank, 0, 0, 1, 0, kStep, E, 0, 0, 0, 24, 0, 0},
    {"right of way to lamps off", 24, Source::Blank, 0, 0, 1, 0, kStep, E, 0, 0, 0, 28, 0, 0},
    {"no right of way to lamps off", 25, Source::Blank, 0, 0, 1, 0, kStep, E, 0, 0, 0, 26, 0, 0},
    {"no right of way to lamps off", 26, Source::Blank, 0, 0, 1, 0, kStep, E, 0, 0, 0, 27, 0, 0},
    {"no right of way to lamps off", 27, Source::Blank, 0, 0, 1, 0, kStep, E, 0, 0, 0, 28, 0, 0},
    {"lamps off", 28, Source::Blank, 0, 0, 0, 0, kStep, E, 0, 0, 29, 0, 0, 0},
    {"lamps off", 29, Source::Blank, 0, 0, 0, 0, kStep, E, 0, 0, 0, 0, 33, 30},
    JV_STEPS("lamps on to right of way", 30, kLmpOnTROW, kStep, E, 31, 32, 40),
    JV_STEPS("lamps on to no right of way", 33, kLmpOnTNROW, kStep, E, 34, 35, 36),
    {"steady no right of way", 36, Source::NoRightOfWay, 0, 0, 0, 0, Row::kSteadyNoRightOfWay, E | P | T, 25, 11, 0, 0, 0, 37},
    JV_STEPS("normal to right of way", 37, kNormTROW, Row::kTowardsRightOfWay, E | P, 38, 39, 40),
    {"steady right of way", 40, Source::RightOfWay, 0, 0, 2, 0, Row::kSteadyRightOfWay, E | P | T, 22, 8, 0, 0, 41, 0},
    JV_STEPS("normal to no right of way", 41, kNormTNROW, Row::kTowardsNoRightOfWay, E | P, 42, 43, 36),
};
// clang-format on

#undef JV_STEPS
#undef JV_STEP

bool IsOneOf(const QString& text, const char* const (&names)[3]) {
  for (const char* name : names)
    if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Header byte 3: tested from the Pelican pedestrian type down; 0 for traffic or none.
std::uint8_t HeaderSequenceType(const CDLampSequence& sequence) {
  if (sequence.IsPelPedestrian()) return 4;
  if (sequence.IsPelVehicle()) return 3;
  if (sequence.IsGreenArrow()) return 2;
  if (sequence.IsPedestrian()) return 1;
  return 0;
}

// The bit each flag of a row's flag set stands for in this sequence.
struct FlexibleBits {
  std::uint8_t exportBit = 0;
  std::uint8_t pedestrianBit = 0;
  std::uint8_t trafficBit = 0;

  std::uint8_t For(std::uint8_t flags) const {
    return static_cast<std::uint8_t>(((flags & Row::kExportFlag) ? exportBit : 0) |
                                     ((flags & Row::kPedestrianFlag) ? pedestrianBit : 0) |
                                     ((flags & Row::kTrafficFlag) ? trafficBit : 0));
  }
};

FlexibleBits FlexibleBitsOf(const CDLampSequence& sequence) {
  FlexibleBits bits;
  if (!sequence.IsFlexible()) return bits;
  const CDSiteData* site = CDSiteData::GetPointer();
  if (site && site->GetExportConfig())
    bits.exportBit = kFlexibleBit;
  else if (sequence.IsPedestrian())
    bits.pedestrianBit = kFlexibleBit;
  else
    bits.trafficBit = kFlexibleBit;
  return bits;
}

std::uint8_t StoredRowColour(const CDLampSequence& sequence, const Row& row) {
  switch (row.source) {
    case Source::Step:
      return sequence.GetColour(static_cast<CDLampSequence::Transition>(row.transition), row.step);
    case Source::Standby: return sequence.GetSTDBYColour();
    case Source::NoRightOfWay: return sequence.GetANROWColour();
    case Source::RightOfWay: return sequence.GetAROWColour();
    case Source::Blank: break;
  }
  return 0;
}

// Where a row's colour is kept, for its error line: the step of its
// transition, or the key of its steady colour.
QString RowColourPlace(unsigned itemId, const Row& row) {
  switch (row.source) {
    case Source::Step:
      return CTCommon::ItemSequenceStep(
          itemId, CDLampSequence::TransitionPrefix(static_cast<CDLampSequence::Transition>(row.transition)),
          row.step + 1);
    case Source::Standby: return CTCommon::ItemKeyed(itemId, QStringLiteral("STDBYColour"));
    case Source::NoRightOfWay: return CTCommon::ItemKeyed(itemId, QStringLiteral("ANROWColour"));
    case Source::RightOfWay: return CTCommon::ItemKeyed(itemId, QStringLiteral("AROWColour"));
    case Source::Blank: break;
  }
  return GetItemIdDescription(itemId);
}

// A row's colour as it is sent. A colour the lamp sequence screen does not
// list (only from a hand-edited file) is an error line naming the step or
// the steady colour, once a sequence, and the row's colour is sent as 0.
std::uint8_t RowColour(unsigned itemId, const CDLampSequence& sequence, const Row& row) {
  const std::uint8_t colour = StoredRowColour(sequence, row);
  if (CDLampSequence::IsListedColour(colour)) return colour;
  const QString where = RowColourPlace(itemId, row);
  const QString value = QString::number(colour);
  if (!CTTranslate::GetErrorText().contains(where + QStringLiteral(" - ") + value + QStringLiteral(" ")))
    CTCommon::ReportUnsendableAs(where, value, CTCommon::ValueListWords(CDLampSequence::kListedColours));
  return 0;
}

}  // namespace

std::span<const LampSequenceRow> LampSequenceRows() { return kRows; }

std::uint8_t CTPhase::ConvertLampSequenceTime(const QString& text, int /*transition*/, std::uint8_t& value,
                                              int sequence) {
  value = 0;
  if (text.isEmpty()) return kNumberCode;
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && !general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    const bool intergreen = IsOneOf(text, kPedestrianIntergreens);
    if (intergreen || IsOneOf(text, kPedestrianClearances)) {
      const QString line = StringTable::Instance().Format(kUsingCommand, {sequence}) + text;
      if (intergreen) {
        CTTranslate::AddErrorText(line);
        CTTranslate::AddErrorText(LoadText(kNotSupported));
      } else {
        CTTranslate::AddWarningText(line);
        CTTranslate::AddWarningText(LoadText(kNotSupported));
      }
      return kNumberCode;
    }
  }
  const std::uint8_t code = CDLampSequence::ValidateTimeString(text);
  if (code == kNumberCode) value = static_cast<std::uint8_t>(text.toUShort());
  return code;
}

ByteArray& CTPhase::GetandSetLampSequence(unsigned itemId, int n) {
  m_bytes.clear();
  const CDLampSequence* sequence = CDLampSequence::GetSequence(n);
  if (!sequence) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
    return m_bytes;
  }
  m_bytes.assign(kLampSequenceBytes, 0);
  m_bytes[kAmberIsWaitByte] = sequence->IsAmberIsWait() ? 1 : 0;
  m_bytes[kSequenceTypeByte] = HeaderSequenceType(*sequence);
  // Lamp states the screen does not offer (only from a hand-edited file) are
  // an error line and are sent as none.
  const std::uint8_t monitored = sequence->GetLampStatesToBeMonitored();
  if (CDLampSequence::IsMonitoredStatesChoice(monitored))
    m_bytes[kMonitoredStatesByte] = monitored;
  else
    CTCommon::ReportUnsendableAs(
        CTCommon::ItemKeyed(itemId, QStringLiteral("LampStatesToBeMonitoredSelection")),
        QString::number(monitored), CTCommon::ValueListWords(CDLampSequence::kMonitoredStates));
  m_bytes[kStandbyRowByte] = kFirstStandbyRow;
  m_bytes[kLampsOffRowByte] = kFirstLampsOffRow;

  const FlexibleBits flexible = FlexibleBitsOf(*sequence);
  unsigned timeToRightOfWay = 0;
  for (const Row& row : kRows) {
    std::uint8_t code = row.code;
    std::uint8_t value = row.value;
    if (row.source == Source::Step) {
      const QString text =
          sequence->GetAction(static_cast<CDLampSequence::Transition>(row.transition), row.step);
      code = ConvertLampSequenceTime(text, row.transition, value, n);
      if (code == CDLampSequence::kInvalidTime) {
        // A text that is no time (only from a hand-edited file: the screen
        // refuses it) is an error line, once a step, and sends no code.
        const QString line =
            StringTable::Instance().Format(kFirstInvalidTime + row.transition, {n, row.step + 1}) +
            QStringLiteral(" \"%1\"").arg(text);
        if (!CTTranslate::GetErrorText().contains(line)) CTTranslate::AddErrorText(line);
        code = 0;
        value = 0;
      }
    }
    if (row.row >= kFirstToRightOfWayRow && row.row <= kLastToRightOfWayRow) {
      if (code == kRedAmberTimeCode) m_bytes[kRedAmberStepByte] = 1;
      timeToRightOfWay += value;
    }
    std::uint8_t* bytes = m_bytes.data() + kLampSequenceHeaderBytes + row.row * kLampSequenceRowBytes;
    const std::uint8_t fields[] = {RowColour(itemId, *sequence, row),
                                   row.rowClass,
                                   static_cast<std::uint8_t>(code | flexible.For(row.flags)),
                                   value,
                                   row.lampsOff,
                                   row.partTime,
                                   row.entryNext,
                                   row.timeRun,
                                   row.towardsNoRightOfWay,
                                   row.towardsRightOfWay};
    std::copy(std::begin(fields), std::end(fields), bytes);
  }
  if (timeToRightOfWay > 255)
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTooLongToRightOfWay);
  else
    m_bytes[kTimeToRightOfWayByte] = static_cast<std::uint8_t>(timeToRightOfWay);
  return m_bytes;
}
