// The stream pedestrian, linked fixed time and manual step-on items of CTStage.
#include <algorithm>
#include <optional>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/ManStepOn.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Common.h"
#include "translation/Stage.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"
#include "translation/Utills.h"

namespace {

constexpr int kReadError = 41532;  // "Error Reading data from configuration source file"
constexpr int kNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kInvalidStage = 41561;  // "Invalid stage specified"
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. ..."
constexpr int kStandAloneStream =
    41594;  // "Stand Alone Ped Facilities have been configured on this Stream %d."
constexpr int kNoVehiclePhase =
    41595;  // "However there does not appear to be a Vehicle phase in this Stream."
constexpr int kNoPedestrianPhase =
    41596;                       // "However there does not appear to be a Pedestrian phase in this Stream."
constexpr int kPedTime = 41597;  // "A Stand Alone Ped Time has been configured on Stream %d."
constexpr int kPelicanLinkTime =
    41601;                           // "A Stand Alone Pelican Link Time has been configured on Stream %d."
constexpr int kPelicanMode = 41604;  // "A Stand Alone Pelican Mode has been configured on Stream %d."
constexpr int kStageNotInStream = 42275;  // "Cell %d, %d: Stage %d does not exist in Stream %d"
constexpr int kLinkedStagesNotFound =
    42276;  // "The following stages cannot be found in the associated stream ..."
constexpr int kLinkedFTEmpty =
    42418;  // "The Linked Fixed Time facility has been configured but no data has been entered ..."

constexpr int kStageOfStream = 92973;        // "one of the stages of stream %d (%s)"
constexpr int kStageOfStagesStream = 92975;  // "a stage of the stream of stage %d other than itself (%s)"
constexpr int kOrNone = 92972;               // "%s, or %s for none"

constexpr int kMaskBits = 32;
constexpr int kSteps = 32;
constexpr std::uint8_t kNoStage = 255;
constexpr int kPedARTimes = 5;
constexpr int kPedITTimes = 4;

// Stand-alone pedestrian streams and their times.
bool StandAloneSupported() { return FirmwareAtLeast(CDConfigGeneral::kPartKX512, 6); }

QString StreamText(int id, int stream) { return StringTable::Instance().Format(id, {stream}); }

// The stream's data the firmware cannot run: its line and the 41586 line.
void ReportUnsupported(int id, int stream) {
  CTTranslate::AddErrorText(StreamText(id, stream));
  CTTranslate::AddErrorText(LoadText(kNotSupported));
}

// Fixed time without linking, before 47514 issue 1, gives way to fixed time to current maximum.
bool FixedTimeGivesWay() { return SiteFlag(&CDSiteData::GetFTToCurMaxReqd) && !NewFirmware(); }

// The handset limits of a stream's pedestrian all-red times, and of its
// pedestrian intergreen n, as the crossing stream times screen checks them:
// only on a site with the crossing facilities, and only while the pair lies
// in order.
std::optional<ValueRange> CrossingLimits(long long min, long long max) {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site || site->GetPuffinToucanReqd() == 0 || !CDPhaseCom::LimitsInOrder(min, max)) return std::nullopt;
  return CDPhaseCom::LimitedTimeRange(min, max);
}
std::optional<ValueRange> PedestrianAllRedLimits() {
  const CDPhaseCom* common = CDPhaseCom::GetPointer();
  return common ? CrossingLimits(common->GetMinPelAR(), common->GetMaxPelAR()) : std::nullopt;
}
std::optional<ValueRange> PedestrianIntergreenLimits(int n) {
  const CDPhaseCom* common = CDPhaseCom::GetPointer();
  if (!common) return std::nullopt;
  const auto entry = static_cast<std::uint8_t>(n);
  return CrossingLimits(common->GetPitRangeMin(entry), common->GetPitRangeMax(entry));
}
// A stream's pedestrian time: one outside its limits (0 is off) is an error
// line naming the item and stream, and a 0 byte.
std::uint8_t CrossingTime(unsigned itemId, int stream, std::uint8_t time,
                          const std::optional<ValueRange>& limits) {
  if (!limits || CTCommon::SendableIn(CTCommon::ItemStream(itemId, stream), time, *limits)) return time;
  return 0;
}

// A start-up or switch-off stage must be one of its stream's stages, as the
// Stages in Streams screen shows them; any other is an error line and a 0 byte.
std::uint8_t StageOfStream(unsigned itemId, int stream, std::uint8_t stage) {
  const ByteArray stages = CDStreams::StagesShownInStream(stream);
  if (CDStream::IsStageIn(stages, stage)) return stage;
  CTCommon::ReportUnsendableAs(
      CTCommon::ItemStream(itemId, stream), QString::number(stage),
      StringTable::Instance().Format(kStageOfStream, {stream, CTCommon::StageListText(stages)}));
  return 0;
}

// The stage mask of column j of the manual step-on matrix, every stream's
// row. A cell is a stage of the junction or 255 for none; any other stage
// (only from a hand-edited file) has no bit, and an error line with the
// screen's range when reportItem is given.
std::uint32_t StepStages(const CD32X32Array& matrix, int step, std::optional<unsigned> reportItem = {}) {
  const ValueRange range = CDManStepOn::StageRange(CDStages::NumStages());
  std::uint32_t mask = 0;
  for (int t = 0; t < matrix.GetRowCount(); ++t) {
    const int cell = matrix.GetAt(t, step);
    if (cell < 0 || range.IsNone(cell)) continue;
    if (range.Contains(cell) && cell < kMaskBits)
      mask |= std::uint32_t{1} << cell;
    else if (reportItem)
      CTCommon::SendableIn(CTCommon::ItemStreamStep(*reportItem, t, step), cell, range);
  }
  return mask;
}

}  // namespace

// ---------------------------------------------------------------- stream data

ByteArray& CTStage::GetandStoreStreamData(unsigned itemId, int type) {
  m_bytes.clear();
  if (!CDStreams::GetPointer() || !CDSiteData::GetPointer()) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
    return m_bytes;
  }
  const int streams = CDStreams::NumStreams();
  if (type < 0 || type > 4) {
    ShowDeveloperText(QStringLiteral("CTStage::GetandStoreStreamData - Error Default switch case"));
    return m_bytes;
  }
  if (type == 1 && !SiteFlag(&CDSiteData::GetPTReqd) && !NewFirmware()) return m_bytes;
  const bool supported = StandAloneSupported();
  if (type >= 2 && !supported) {
    if (type == 2)
      for (int t = 0; t < streams; ++t)
        if (const CDStream* stream = CDStreams::GetStream(t); stream && stream->GetStandalonePedestrian())
          ReportUnsupported(kStandAloneStream, t);
    return m_bytes;
  }
  for (int t = 0; t < streams; ++t) {
    const CDStream* stream = CDStreams::GetStream(t);
    std::uint8_t byte = 0;
    if (stream) switch (type) {
        case 0: byte = StageOfStream(itemId, t, stream->GetStartUpStage()); break;
        case 1:
          byte = stream->GetPartTimeOffStage();
          if (byte == kNoStage) {
            CTTranslate::ReportError(itemId, static_cast<std::uint8_t>(CTTranslate::kFirstStreamSubject + t),
                                     kInvalidStage);
            byte = 0;
          } else {
            byte = StageOfStream(itemId, t, byte);
          }
          break;
        case 2:
          // A flag: any other value (only from a hand-edited file) is an
          // error line and a 0 byte.
          byte = stream->GetStandalonePedestrian();
          if (!CTCommon::SendableIn(CTCommon::ItemStream(itemId, t), byte,
                                    CDStream::kStandalonePedestrianRange))
            byte = 0;
          break;
        default: {
          if (!stream->GetStandalonePedestrian()) break;
          const bool vehicle = type == 3;
          byte = stream->GetFirstPhaseType(vehicle ? CDStream::kTrafficOrPelicanVehicle
                                                   : CDStream::kPedestrianOrPelicanPedestrian);
          if (byte == kNoStage) {
            byte = 0;
            CTTranslate::AddErrorText(StreamText(kStandAloneStream, t));
            CTTranslate::AddErrorText(LoadText(vehicle ? kNoVehiclePhase : kNoPedestrianPhase));
          }
          break;
        }
      }
    m_bytes.push_back(byte);
  }
  return m_bytes;
}

ByteArray& CTStage::GetandStoreStreamPelTimesData(unsigned itemId, int type) {
  m_bytes.clear();
  if (!CDStreams::GetPointer() || !CDSiteData::GetPointer()) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kReadError);
    return m_bytes;
  }
  if (type < 0 || type > 6) {
    ShowDeveloperText(QStringLiteral("CTStage::GetandStoreStreamPelTimesData - Error Default switch case"));
    return m_bytes;
  }
  const bool supported = StandAloneSupported();
  for (int t = 0; t < CDStreams::NumStreams(); ++t) {
    const CDStream* stream = CDStreams::GetStream(t);
    ByteArray bytes;
    switch (type) {
      case 0:
        for (int n = 0; n < kPedARTimes; ++n)
          bytes.push_back(CrossingTime(itemId, t, stream ? stream->GetPedARTime(std::uint8_t(n)) : 0,
                                       supported ? PedestrianAllRedLimits() : std::nullopt));
        break;
      case 1:
        for (int n = 0; n < kPedITTimes; ++n)
          bytes.push_back(CrossingTime(itemId, t, stream ? stream->GetPedITTime(std::uint8_t(n)) : 0,
                                       supported ? PedestrianIntergreenLimits(n) : std::nullopt));
        break;
      case 2:
      case 3:
      case 4: bytes.push_back(stream ? stream->GetPV1Time(std::uint8_t(type - 2)) : 0); break;
      case 5: bytes.push_back(stream ? stream->GetPVIOWindowTime() : 0); break;
      default: {
        // A mode the screen's list cannot show (only from a hand-edited file)
        // is an error line, not a mode the controller does not have.
        const std::uint8_t mode = stream ? stream->GetPelicanMode() : 0;
        const bool sendable = !supported || CTCommon::SendableIn(CTCommon::ItemStream(itemId, t), mode,
                                                                 CDStream::kPelicanModeRange);
        bytes.push_back(sendable ? mode : 0);
        break;
      }
    }
    if (supported) {
      m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
      continue;
    }
    const int message = type <= 1 ? kPedTime : type == 6 ? kPelicanMode : kPelicanLinkTime;
    for (std::uint8_t value : bytes)
      if (value != 0) ReportUnsupported(message, t);
  }
  return m_bytes;
}

// ---------------------------------------------------------------- linked fixed time and fixed time

ByteArray& CTStage::GetandSetLinkedFT(unsigned itemId, int type) {
  m_bytes.clear();
  const bool linked = SiteFlag(&CDSiteData::GetLinkedFTReqd);
  switch (type) {
    case 0: {
      if (linked) {
        m_linkedFTEntered = false;
        const CDFixedTimeSteps* steps = CDFixedTimeSteps::GetPointer();
        if (!steps) {
          CTTranslate::ReportItemWarning(itemId, kNotVisited);
          break;
        }
        m_bytes = steps->GetStepTimes();
        m_linkedFTEntered =
            std::any_of(m_bytes.begin(), m_bytes.end(), [](std::uint8_t t) { return t != 0; });
        break;
      }
      if (FixedTimeGivesWay()) break;
      const CDFixedTime* fixedTime = CDFixedTime::GetPointer();
      if (!fixedTime) {
        CTTranslate::ReportItemWarning(itemId, kNotVisited);
        break;
      }
      for (int s = 0; s < CDStages::NumStages(); ++s) m_bytes.push_back(EntryOf(fixedTime->m_time, s));
      break;
    }
    case 1: {
      if (!linked) break;
      CDFixedTimeSteps* steps = CDFixedTimeSteps::GetPointer();
      if (!steps) {
        CTTranslate::ReportItemWarning(itemId, kNotVisited);
        break;
      }
      QString notInStream;
      for (int t = 0; t < CDStreams::NumStreams(); ++t) {
        ByteArray row = steps->GetRow(t);
        row.resize(kSteps, kNoStage);
        const CDStream* stream = CDStreams::GetStream(t);
        for (int step = 0; step < kSteps; ++step) {
          const std::uint8_t stage = row[std::size_t(step)];
          if (stage == kNoStage) continue;
          m_linkedFTEntered = true;
          if (!stream || EntryOf(stream->GetStages(), stage) != 1)
            notInStream += StringTable::Instance().Format(kStageNotInStream, {step, t, int(stage), t}) +
                           QStringLiteral("\r\n");
        }
        m_bytes.insert(m_bytes.end(), row.begin(), row.end());
      }
      if (!notInStream.isEmpty()) {
        notInStream.chop(2);  // the error text ends the last line
        CTTranslate::AddErrorText(LoadText(kLinkedStagesNotFound) + QStringLiteral("\r\n") + notInStream);
      }
      if (!m_linkedFTEntered) CTTranslate::AddWarningText(LoadText(kLinkedFTEmpty));
      break;
    }
    case 2: {
      if (!linked) break;
      CDFixedTimeSteps* steps = CDFixedTimeSteps::GetPointer();
      if (!steps) {
        CTTranslate::ReportItemWarning(itemId, kNotVisited);
        break;
      }
      std::uint8_t last = 0;
      for (int step = 0; step < kSteps; ++step)
        if (const int cell = steps->GetAt(0, step); cell >= 0 && cell != kNoStage) last = std::uint8_t(step);
      m_bytes = {last, 0};
      break;
    }
    case 3: {
      if (linked || FixedTimeGivesWay()) break;
      const CDFixedTime* fixedTime = CDFixedTime::GetPointer();
      if (!fixedTime) {
        CTTranslate::ReportItemWarning(itemId, kNotVisited);
        break;
      }
      // 255 (none) goes as 0; a next stage the Fixed Time screen refuses (a
      // stage of another stream, the stage itself, none from firmware 47514
      // issue 1 on) is an error line and 0, never sent as if it were stage 0.
      for (int s = 0; s < CDStages::NumStages(); ++s) {
        const std::uint8_t next = EntryOf(fixedTime->m_nextStage, s);
        const std::optional<long long> stored =
            next == CDFixedTime::kNoStage ? std::nullopt : std::optional<long long>(next);
        if (CDFixedTime::CheckNextStage(s, stored, NewFirmware()) != CDFixedTime::NextStageFault::kNone) {
          const ByteArray allowed = CDFixedTime::AllowedNextStages(s);
          QString range =
              StringTable::Instance().Format(kStageOfStagesStream, {s, CTCommon::StageListText(allowed)});
          if (!NewFirmware())
            range = StringTable::Instance().Format(kOrNone, {range, QString::number(CDFixedTime::kNoStage)});
          CTCommon::ReportUnsendableAs(CTCommon::ItemRow(itemId, s), QString::number(next), range);
          m_bytes.push_back(0);
          continue;
        }
        m_bytes.push_back(next < kMaskBits ? next : 0);
      }
      break;
    }
    default:
      ShowDeveloperText(QStringLiteral("CTStage::GetandSetLinkedFT - Error Default switch case"));
      break;
  }
  return m_bytes;
}

// ---------------------------------------------------------------- manual step-on

ByteArray& CTStage::GetandSetManStepOnTimes(unsigned itemId) {
  m_bytes.clear();
  if (!SiteFlag(&CDSiteData::GetMSOReqd)) return m_bytes;
  CDManStepOn* stepOn = CDManStepOn::GetPointer();
  if (!stepOn) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_bytes;
  }
  m_bytes = stepOn->GetStepTimes();
  m_bytes.resize(kSteps, 0);
  return m_bytes;
}

UIntArray& CTStage::GetandSetManStepOn(unsigned itemId, int type) {
  m_dwords.clear();
  if (!SiteFlag(&CDSiteData::GetMSOReqd)) return m_dwords;
  const CDManStepOn* stepOn = CDManStepOn::GetPointer();
  if (!stepOn) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_dwords;
  }
  if (type == 0) {
    for (int step = 0; step < kSteps; ++step) m_dwords.push_back(StepStages(*stepOn, step, itemId));
  } else if (type == 1) {
    // 255 is no all-red stage; a stage past the junction's (only from a
    // hand-edited file) is an error line and no bit.
    const ValueRange range = CDManStepOn::StageRange(CDStages::NumStages());
    ByteArray allRedStages;
    for (int t = 0; t < CDStreams::NumStreams(); ++t)
      if (const CDStream* stream = CDStreams::GetStream(t)) {
        const std::uint8_t stage = stream->GetAllRedStage();
        if (CTCommon::SendableIn(CTCommon::ItemStream(itemId, t), stage, range))
          allRedStages.push_back(stage);
      }
    m_dwords.push_back(CTUtills::ConvertListToMask(allRedStages));
  }
  return m_dwords;
}

ByteArray& CTStage::GetandSetManStepOnLastStep(unsigned itemId) {
  m_bytes.clear();
  if (!SiteFlag(&CDSiteData::GetMSOReqd)) return m_bytes;
  const CDManStepOn* stepOn = CDManStepOn::GetPointer();
  if (!stepOn) {
    CTTranslate::ReportItemWarning(itemId, kNotVisited);
    return m_bytes;
  }
  std::uint8_t last = 0;
  for (int step = 0; step < kSteps; ++step)
    if (StepStages(*stepOn, step) != 0) last = std::uint8_t(step);
  m_bytes = {last, 0};
  return m_bytes;
}
