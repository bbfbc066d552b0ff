/*
 * Shares out card outputs and lamp monitoring sensors among phase aspects and switched signs, as
 * the steps common to both allocator kinds. PerformOutputAllocation and the structure hooks branch
 * on m_configured: zero leads to a fresh allocation, anything else to adjusting or moving the
 * outputs held. The derived class keeps the output lists and is reached through virtual methods
 * and the place and adjust callbacks. No table of taken sensors exists: GetFirstFreeSensor asks
 * which outputs watch a sensor, so a new output must be in the derived lists before the next
 * sensor is sought. Sensor types and load types go straight into the CDLmu singleton.
 */
#include "facilities/LslsAllocator.h"

#include <algorithm>

#include "datamodel/LampSequence.h"
#include "datamodel/LineEntries.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"
#include "foundation/FileError.h"
#include "foundation/UiServices.h"

const QString CDLslsAllocator::kConfiguredKey = QStringLiteral("LslsConfigured:");

int CDLslsAllocator::LoadLines(
    TextLineFile& file, const char* className, const QString& listKey,
    const std::function<void(const std::vector<std::int64_t>& values, const QString& line)>& readList) {
  return LoadSection(
      file, className,
      [&](const QString& line) {
        const QString key = KeyOf(line);
        const QString value = line.mid(key.size());
        // Both key tests are substring matches tried in this order, so a line whose key contained
        // both texts would be taken as the flag.
        if (key.contains(kConfiguredKey)) {
          std::int64_t configured = 0;
          // The 32-bit limit makes the cast to int lossless. When the read fails, m_configured
          // keeps the value it had before the load.
          if (ReadWholeValue(line, key.size(), 32, configured))
            m_configured = static_cast<int>(configured);
          else
            NoteUnreadValue(line);
        } else if (key.contains(listKey) && !value.isEmpty()) {
          // A list of outputs is as long as the line: with a value that
          // cannot be read it has no place for the rest, so the list held is
          // kept whole and the load names the line.
          constexpr int kMostValues = 1 << 16;
          const LineEntries entries = LineEntries::Of(line, key.size(), kMostValues, 32);
          if (!entries.AllRead()) {
            entries.NoteUnread(line, true);
            return true;
          }
          readList(entries.values, line);
        } else {
          return false;  // no line of the allocator: a save would drop it
        }
        return true;
      },
      UnmatchedLine::DeveloperMessage);
}

// The caller must pass at least head values, with head and fields both 1 or more: values[head - 1]
// and the division by fields are not checked here. groups is written just on the way to returning
// true, so it means nothing after false.
bool CDLslsAllocator::CheckOutputs(const std::vector<std::int64_t>& values, const QString& line,
                                   std::size_t head, std::size_t fields, std::size_t& groups) {
  const QString key = KeyOf(line);
  const std::int64_t count = values[head - 1];
  if (count < 0) {
    NoteUnreadEntries(line, key, {int(head)}, {QString::number(count)}, true);
    return false;
  }
  // Each value of an output is a byte: one the byte cannot hold has no
  // output to go to, and the list held is kept whole.
  QList<int> places;
  QStringList texts;
  for (std::size_t i = head; i < values.size(); ++i) {
    // -1 passes besides 0 to 255; converted to a byte it becomes 255.
    if (values[i] >= -1 && values[i] <= 255) continue;
    // Places in the messages count from 1 over the whole line, the head values included, hence the
    // + 1.
    places.append(int(i) + 1);
    texts.append(QString::number(values[i]));
  }
  if (!places.isEmpty()) {
    NoteUnreadEntries(line, key, places, texts, true);
    return false;
  }
  const std::size_t given = values.size() - head;
  // With head 1, fields 5 and a count of 3, a line holding 12 values gives 11 after the head:
  // groups is min(3, 11 / 5) = 2, and as 11 is below 15 the line is noted as short. With 17
  // values, 16 follow the head: groups is 3 and the entry at place 17 is noted as left over.
  groups = std::min<std::size_t>(std::size_t(count), given / fields);
  if (given < std::size_t(count) * fields)
    NoteShortLine(line, key);
  else if (given > std::size_t(count) * fields)
    NoteUnreadEntries(line, key, {int(head + std::size_t(count) * fields) + 1},
                      {QString::number(values[head + std::size_t(count) * fields])});
  return true;
}

int CDLslsAllocator::SaveLines(TextLineFile& file, const char* className, const QStringList& lines) const {
  try {
    file.WriteString(kConfiguredKey + QString::number(m_configured) + QLatin1Char('\n'));
    for (const QString& line : lines) file.WriteString(line + QLatin1Char('\n'));
    return 0;
  } catch (const FileError& error) {
    ReportFileException(className, "Save");
    return error.Cause();
  }
}

// Phases beyond the 32nd are left out, because an output cannot name them.
int CDLslsAllocator::PhasesInList() { return std::min<int>(CDPhases::NumPhases(), kPhases); }

void CDLslsAllocator::PerformOutputAllocation() {
  if (!HasLampMonitoringData()) return;
  if (m_configured != 0) {
    AdjustAll();
  } else {
    AllocateAfresh();
  }
}

// place must store each output where GetSensorOutputs finds it before it returns. Otherwise the
// next search for a free sensor would give the same sensor again and unrelated outputs would share
// it.
void CDLslsAllocator::AllocatePhasesAfresh(const PlaceOutput& place) {
  for (int i = 0; i < PhasesInList(); ++i) {
    const CDPhase* phase = CDPhases::GetPhase(i);
    if (phase == nullptr) continue;
    const PhaseDrives drives = DrivesToAllocate(i, *phase);
    // This does not reserve the sensor. A phase that ends up with no outputs leaves s free, and
    // the next phase takes it and sets its type again. When no sensor is free, s is 0: the outputs
    // are still made, and SetSensorType ignores it.
    const std::uint8_t s = GetFirstFreeSensor();
    SetSensorType(s, CDLmu::kSensorAsSequence);
    const std::uint8_t red = drives.counts[kRedIndex];
    if (red != 255) {
      for (int k = 0; k < red; ++k) place(i, kRedIndex, drives, MakeOutput(i, kRedIndex, s));
      if (red != 0 && drives.waitIndicator) SetSensorType(s, CDLmu::kSensorRedGreen);
    }
    const std::uint8_t amber = drives.counts[kAmberIndex];
    if (amber != 255) {
      // Taken after the red outputs, so another sensor than s when there are any.
      const std::uint8_t w = GetFirstFreeSensor();
      // For a phase with one output per colour and sensors 1 to 4 in use, s is 5. With a wait
      // indicator, red and green go on sensor 5 (type 4) and amber on sensor 6 (type 6); without
      // one, all three share sensor 5 (type 254).
      for (int k = 0; k < amber; ++k)
        place(i, kAmberIndex, drives, MakeOutput(i, kAmberIndex, drives.waitIndicator ? w : s));
      if (amber != 0 && drives.waitIndicator) SetSensorType(w, CDLmu::kSensorWait);
    }
    const std::uint8_t green = drives.counts[kGreenIndex];
    if (green != 255) {
      for (int k = 0; k < green; ++k) place(i, kGreenIndex, drives, MakeOutput(i, kGreenIndex, s));
      if (green != 0 && drives.waitIndicator) SetSensorType(s, CDLmu::kSensorRedGreen);
    }
    // Set inside the loop, so a run that finds no phase leaves the flag as it was and the next run
    // allocates afresh again.
    m_configured = 1;
  }
  const std::uint8_t signs = SiteSwitchedSigns();
  for (int k = 1; k <= signs; ++k) AddSwitchedSignOutput(k);
}

void CDLslsAllocator::AdjustPhases(const AdjustColour& adjust) {
  for (int i = 0; i < PhasesInList(); ++i) {
    const CDPhase* phase = CDPhases::GetPhase(i);
    if (phase == nullptr) continue;
    const PhaseDrives drives = DrivesToAllocate(i, *phase);
    for (int c = 0; c < kColours; ++c)
      if (drives.counts[c] != 255) adjust(i, c, drives.counts[c], drives.waitIndicator);
  }
  // Signs are added or removed first, so that the update after it puts the new and the kept sign
  // outputs alike on their present drives.
  BringSwitchedSignsToSite();
  UpdateSwitchedSignOutputs();
}

std::unique_ptr<CDLslsOutput> CDLslsAllocator::MakeSignOutput(int n, int& phaseIndex, int& colourIndex) {
  // The drive is looked up before a sensor is sought, so a refused sign changes no sensor type.
  if (!FindSignDrive(n, phaseIndex, colourIndex)) return nullptr;
  const std::uint8_t sensor = GetFirstFreeSensor();
  SetSensorType(sensor, CDLmu::kSensorSwitchedTube);
  auto output = MakeOutput(phaseIndex, colourIndex, sensor);
  output->SetSwitchedSign(1);
  output->SetSignNumber(static_cast<std::uint8_t>(n));
  return output;
}

void CDLslsAllocator::BringSwitchedSignsToSite() {
  // SiteSwitchedSigns gives 0 without site data, which would make the second loop below remove the
  // sign outputs present.
  if (CDSiteData::GetPointer() == nullptr) return;
  const int wanted = SiteSwitchedSigns();
  const int present = GetNumSwitchedSignOutputs();
  // At most one of the two loops runs, and they work by number: with 3 present and 5 wanted, signs
  // 4 and 5 are added; with 5 present and 3 wanted, signs 4 and 5 are removed. This takes the
  // present outputs to be signs 1 to present.
  for (int k = present + 1; k <= wanted; ++k) AddSwitchedSignOutput(k);
  for (int k = wanted + 1; k <= present; ++k) RemoveSwitchedSignOutput(k);
}

std::uint8_t CDLslsAllocator::IndexToColour(int index) {
  switch (index) {
    case kRedIndex: return CDLslsOutput::kRed;
    case kAmberIndex: return CDLslsOutput::kAmber;
    case kGreenIndex: return CDLslsOutput::kGreen;
    default: return CDLslsOutput::kNoColour;
  }
}

int CDLslsAllocator::ColourToIndex(std::uint8_t colour) {
  switch (colour) {
    case CDLslsOutput::kGreen: return kGreenIndex;
    case CDLslsOutput::kAmber: return kAmberIndex;
    default: return kRedIndex;
  }
}

std::uint8_t CDLslsAllocator::GetFirstFreeSensor() {
  const int sensors = CDLslsConfig::GetMaxSensors();
  OutputList watched;
  for (int sensor = 1; sensor <= sensors; ++sensor) {
    watched.clear();
    // The result is the phase number of an output found, and 0 means none. It works because
    // MakeOutput numbers phases from 1; an output with phase 0 would make its sensor look free.
    if (GetSensorOutputs(sensor, watched, false) == 0) return static_cast<std::uint8_t>(sensor);
  }
  return 0;
}

CDLslsAllocator::PhaseDrives CDLslsAllocator::DrivesOf(const CDPhase& phase) {
  PhaseDrives drives;
  drives.counts[kRedIndex] = phase.GetRedDriveLines();
  drives.counts[kAmberIndex] = phase.GetAmberDriveLines();
  drives.counts[kGreenIndex] = phase.GetGreenDriveLines();
  const CDLampSequence* sequence = CDLampSequence::GetSequence(phase.GetTypeNo());
  drives.waitIndicator = sequence != nullptr && sequence->GetAmberIsWait() == 1;
  // 1 the red aspect flashes, 2 the amber one; any other value flashes nothing.
  const std::uint8_t failFlash = phase.GetFailFlash();
  drives.failFlashIndex = failFlash == 1 || failFlash == 2 ? failFlash - 1 : -1;
  return drives;
}

CDLslsAllocator::PhaseDrives CDLslsAllocator::DrivesToAllocate(int i, const CDPhase& phase) {
  PhaseDrives drives = DrivesOf(phase);
  const bool neverSet = std::all_of(std::begin(drives.counts), std::end(drives.counts),
                                    [](std::uint8_t count) { return count == kCountNotSet; });
  // Counts of 255, 255, 255 on a real phase become 1, 1, 1. Counts of 255, 2, 255 stay, and the
  // allocation then skips red and green. A phase past the real ones keeps its 255s and so gets no
  // outputs.
  if (neverSet && i < CDPhases::NumRealPhases())
    for (std::uint8_t& count : drives.counts) count = 1;
  return drives;
}

int CDLslsAllocator::FailFlashIndexOf(int phaseIndex) {
  const CDPhase* phase = CDPhases::GetPhase(phaseIndex);
  return phase != nullptr ? DrivesOf(*phase).failFlashIndex : -1;
}

bool CDLslsAllocator::HardwareFailFlash() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site != nullptr && site->GetFailToFlashReqd() != 0;
}

std::uint8_t CDLslsAllocator::SiteSwitchedSigns() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site != nullptr ? site->GetNoSwitchedSigns() : 0;
}

void CDLslsAllocator::SetSensorType(std::uint8_t sensor, std::uint8_t type) {
  CDLmu* lmu = CDLmu::GetPointer();
  // Sensors are numbered from 1 and the array from 0. The size is tested first because the
  // accessor raises an error for an index outside the array.
  if (lmu != nullptr && sensor != 0 && sensor <= lmu->m_pLMUType.size()) lmu->SetSensorType(sensor - 1, type);
}

void CDLslsAllocator::FreeSensorLoad(std::uint8_t sensor) {
  CDLmu* lmu = CDLmu::GetPointer();
  if (lmu != nullptr && sensor != 0 && sensor <= lmu->m_pLoadTypes.size())
    lmu->SetLoadType(sensor - 1, CDLmu::kNoType);
}

bool CDLslsAllocator::HasLampMonitoringData() {
  if (CDLmu::GetInstance() != nullptr) return true;
  ShowDeveloperText(
      QStringLiteral("Unable to get pointer to CDLmu object in CDLslsConfig::PerformOutputAllocation"));
  return false;
}

// A sensor the phase already has is reused with its type untouched; a type is written just for a
// newly taken one. A wait amber looks among amber outputs alone, so that it does not join the red
// and green sensor.
std::uint8_t CDLslsAllocator::SensorForNewOutput(int i, int c, bool waitIndicator) {
  const bool waitAmber = waitIndicator && c == kAmberIndex;
  std::uint8_t sensor = GetPhaseSensor(i, waitAmber ? kAmberIndex : kAnyColour);
  if (sensor != 0) return sensor;
  sensor = GetFirstFreeSensor();
  const std::uint8_t type = waitAmber       ? CDLmu::kSensorWait
                            : waitIndicator ? CDLmu::kSensorRedGreen
                                            : CDLmu::kSensorAsSequence;
  SetSensorType(sensor, type);
  return sensor;
}

bool CDLslsAllocator::FindSignDrive(int n, int& phaseIndex, int& colourIndex) {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (io == nullptr) return false;
  // A temporary output builds the drive name, so the lookup uses the same text as a real sign
  // output would show.
  CDLslsOutput sign;
  sign.SetSignNumber(static_cast<std::uint8_t>(n));
  const QString name = sign.GetSwitchedSignText();
  if (!io->m_aspectDrives.IsAspectDriveName(name)) return false;
  phaseIndex = io->m_aspectDrives.FindAspectDrivePhase(name);
  colourIndex = io->m_aspectDrives.FindAspectDriveColour(name);
  // Both indexes may have been overwritten even when this returns false, so callers must use them
  // on true only.
  return phaseIndex < kPhases && colourIndex < kColours;
}

std::unique_ptr<CDLslsOutput> CDLslsAllocator::MakeOutput(int phaseIndex, int colourIndex,
                                                          std::uint8_t sensor) {
  auto output = std::make_unique<CDLslsOutput>();
  output->SetPhase(static_cast<std::uint8_t>(phaseIndex + 1));
  output->SetColour(IndexToColour(colourIndex));
  output->SetSensor(sensor);
  return output;
}

std::vector<std::int64_t> CDLslsAllocator::ReadValues(const QString& value) {
  std::vector<std::int64_t> values;
  qsizetype start = 0;
  while (start <= value.size()) {
    std::int64_t number = 0;
    if (!ScanInteger(value, start, number)) break;
    values.push_back(number);
    // Searching for the comma skips what follows a number, so "12x,7" gives 12 and 7, while
    // "4,x,9" stops after 4.
    const qsizetype comma = value.indexOf(QLatin1Char(','), start);
    if (comma < 0) break;
    start = comma + 1;
  }
  return values;
}

std::vector<CDLslsCard> CDLslsAllocator::CardsOf(CDLslsAllocator& other) {
  const int allocateOnFill = other.m_allocateOnFill;
  if (allocateOnFill != 0) other.PerformOutputAllocation();
  // With the flag cleared, FillCardOutputs does not allocate again; the one allocation above
  // serves all the cards. The cards refer to outputs that other still owns, so they are usable
  // only while those outputs live.
  other.m_allocateOnFill = 0;
  std::vector<CDLslsCard> cards(kCards);
  for (int n = 0; n < kCards; ++n) other.FillCardOutputs(cards[n], n, true);
  other.m_allocateOnFill = allocateOnFill;
  return cards;
}

void CDLslsAllocator::DelPhaseAt(std::uint8_t position) {
  if (m_configured == 0) {
    PerformOutputAllocation();
    return;
  }
  RemovePhase(position);
  UpdateSwitchedSignOutputs();
}

void CDLslsAllocator::AppendRealPhase() {
  if (m_configured == 0) {
    PerformOutputAllocation();
    return;
  }
  const int real = CDPhases::NumRealPhases();
  // The phase count already includes the new phase: when 8 real phases have become 9, the
  // insertion is at index 8, and outputs of phases listed after the real ones move up.
  if (real > 0 && CDPhases::GetPhase(real - 1) != nullptr) InsertPhase(real - 1);
  UpdateSwitchedSignOutputs();
}

void CDLslsAllocator::AddRealPhaseAt(std::uint8_t position) {
  if (m_configured == 0) {
    PerformOutputAllocation();
    return;
  }
  InsertPhase(position);
  UpdateSwitchedSignOutputs();
}

void CDLslsAllocator::AddOutputToCrc(std::uint8_t* crc, const CDLslsOutput& output) {
  // The checksum depends on these values and their order, so a change here alters it for unchanged
  // data.
  for (const std::uint8_t value : {output.GetSensor(), output.GetPhase(), output.GetColour(),
                                   output.IsSwitchedSign(), output.GetSignNumber()})
    AddByteToCrc(crc, &value);
}
