/*
 * Holds the manual panel settings and moves them between the section's text lines, the members and
 * the checksum. The constructor sets the defaults and fills maps from line key to member address,
 * through which Load writes straight into the members. A loaded array may be longer or shorter
 * than its default size, so saving, checksumming and the checks on switches and calls bound their
 * reads by the actual length. Static functions keep the arrays in line with stage, phase and
 * stream changes, and do nothing when the object does not exist. Two further checks tell the
 * screen which switch uses and button calls it may accept.
 */
#include "facilities/ManualMode.h"

#include "datamodel/PhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "datamodel/Streams.h"

namespace {

const QString kHeader = QStringLiteral("[ManualMode]");
const QString kAppearanceKey = QStringLiteral("Phase Appearance:");
const QString kAuxLedsKey = QStringLiteral("Cond. AUX LEDs:");
const QString kCondSwsKey = QStringLiteral("Cond. SWs:");
const QString kDimOverrideKey = QStringLiteral("Dim Override SWs:");
const QString kMomentaryKey = QStringLiteral("Momentary Sws:");
const QString kRemoteReconnectKey = QStringLiteral("Remote Reconnect SWs:");
// A line of an array field stores at most this many entries.
constexpr std::uint8_t kMaxArrayEntries = 32;

// Pairs a line key with a member, so that the constructor, Save and CalculateCrc all walk one
// table. A new row therefore joins loading, saving and the checksum together, and moving a row
// changes the checksum.
struct SingleByte {
  const char* key;
  std::uint8_t CDManualMode::*member;
};

// In file and checksum order.
const SingleByte kSingleBytes[] = {
    {"Enable:", &CDManualMode::m_enable},
    {"Signals On:", &CDManualMode::m_signalsOn},
    {"Switch VA Disable:", &CDManualMode::m_switchVADisable},
    {"Switch FT Disable:", &CDManualMode::m_switchFTDisable},
    {"Switch CLF Disable:", &CDManualMode::m_switchCLFDisable},
};

// The first count entries of an array (a line may have made it longer).
ByteArray FirstEntries(const ByteArray& array, std::size_t count) {
  // A shorter array is returned whole, without padding: 2 entries with a count of 3 give 2.
  return ByteArray(array.begin(), array.begin() + std::min(count, array.size()));
}

// Applies the same limit as FirstEntries but reads in place, so entries past the fixed size, which
// Save leaves out, do not affect the checksum either.
void AddFirstEntriesToCrc(std::uint8_t* crc, const ByteArray& array, std::size_t count) {
  for (std::size_t i = 0; i < count && i < array.size(); ++i) CDConfigItem::AddByteToCrc(crc, &array[i]);
}

}  // namespace

CDManualMode::CDManualMode() {
  CreateByteArrays();
  for (int button = 0; button < kButtons; ++button) {
    // Keys count buttons from 0, "Button 0 Title:" to "Button 7 Title:", so the number in the key
    // is also the index into the arrays.
    m_titleKeys.append(QStringLiteral("Button %1 Title:").arg(button));
    m_callKeys.append(QStringLiteral("Button %1 Calls:").arg(button));
  }
  // The maps hold addresses of this object's members, so they are valid only while the object
  // stays where it was built. Resizing an array does not disturb them, because the address is that
  // of the array object and not of its entries.
  m_arrayFields.insert(kAppearanceKey, &m_phaseAppearance);
  for (int button = 0; button < kButtons; ++button) {
    m_arrayFields.insert(m_callKeys[button], &m_buttonCalls[button]);
    m_titleFields.insert(m_titleKeys[button], &m_buttonTitles[button]);
  }
  m_arrayFields.insert(kAuxLedsKey, &m_condAuxLeds);
  m_arrayFields.insert(kCondSwsKey, &m_condSws);
  m_arrayFields.insert(kDimOverrideKey, &m_dimOverrideSws);
  m_arrayFields.insert(kMomentaryKey, &m_momentarySws);
  m_arrayFields.insert(kRemoteReconnectKey, &m_remoteReconnectSws);
  for (const SingleByte& field : kSingleBytes)
    m_byteFields.insert(QLatin1String(field.key), &(this->*field.member));
}

QString CDManualMode::GetSectionHeader() { return kHeader; }

// Calling this again discards loaded or edited arrays; the titles and the single-byte settings are
// not touched.
int CDManualMode::CreateByteArrays() {
  m_phaseAppearance.assign(kPhases, kAlwaysShown);
  for (ByteArray& calls : m_buttonCalls) calls.assign(kStreams, kNoStage);
  // AUX 1 to AUX 3 start as driven by special conditioning, the hurry call and higher priority
  // LEDs do not.
  m_condAuxLeds = {1, 1, 1, 0, 0};
  for (ByteArray* switches : {&m_condSws, &m_dimOverrideSws, &m_momentarySws, &m_remoteReconnectSws})
    switches->assign(kSwitches, 0);
  return 1;
}

QString CDManualMode::GetButtonTitle(std::uint8_t button) const {
  return button < kButtons ? m_buttonTitles[button] : QString();
}

bool CDManualMode::SetButtonTitle(std::uint8_t button, const QString& title) {
  // Both checks come before the store, so a refused title leaves the old one in place.
  if (button >= kButtons || !IsStorableLineText(title)) return false;
  m_buttonTitles[button] = title;
  return true;
}

// The pointer leads to the stored array itself, so writes through it take effect at once. Check
// its size before indexing, since a loaded line can change the length.
ByteArray* CDManualMode::GetButtonCalls(std::uint8_t button) {
  return button < kButtons ? &m_buttonCalls[button] : nullptr;
}

CDManualMode::SwitchUses CDManualMode::GetSwitchUses() const {
  SwitchUses uses;
  // A switch missing from a short array counts as not used, which keeps the read within bounds.
  const auto flag = [](const ByteArray& array, std::size_t sw) {
    return sw < array.size() && array[sw] != 0;
  };
  for (std::size_t sw = 0; sw < kSwitches; ++sw) {
    uses.momentary[sw] = flag(m_momentarySws, sw);
    uses.dimOverride[sw] = flag(m_dimOverrideSws, sw);
    uses.remoteReconnect[sw] = flag(m_remoteReconnectSws, sw);
  }
  return uses;
}

// Works on the uses passed in and not on the stored switches, so a choice can be checked before it
// is stored.
std::vector<int> CDManualMode::SwitchUseFaults(const SwitchUses& uses) {
  // "General button SW1 must not be momentary when being used for Dim
  // override." and the lines of SW2 and SW3 after it; the same for Remote
  // Reconnect; "General button SW1 cannot be used for Dim Override and Remote
  // Reconnect." and so on.
  constexpr int kDimOverrideMomentary = 40205;
  // The index of the switch is added to the base, so each base needs three consecutive strings.
  // Here 40623 to 40625 are followed directly by 40626 to 40628.
  constexpr int kRemoteReconnectMomentary = 40623;
  constexpr int kDimOverrideAndReconnect = 40626;
  // Gives the index of the first switch that breaks a rule, or -1 for none. With SW2 and SW3 both
  // momentary and used for Dim Override, the index is 1 and only 40206 is reported. If SW1 has all
  // three uses, the result is 40205, 40623 and 40626.
  const auto firstSwitch = [](auto breaks) {
    for (std::size_t sw = 0; sw < kSwitches; ++sw)
      if (breaks(sw)) return static_cast<int>(sw);
    return -1;
  };
  std::vector<int> faults;
  if (const int sw = firstSwitch([&](std::size_t i) { return uses.dimOverride[i] && uses.momentary[i]; });
      sw >= 0)
    faults.push_back(kDimOverrideMomentary + sw);
  if (const int sw = firstSwitch([&](std::size_t i) { return uses.remoteReconnect[i] && uses.momentary[i]; });
      sw >= 0)
    faults.push_back(kRemoteReconnectMomentary + sw);
  if (const int sw =
          firstSwitch([&](std::size_t i) { return uses.dimOverride[i] && uses.remoteReconnect[i]; });
      sw >= 0)
    faults.push_back(kDimOverrideAndReconnect + sw);
  return faults;
}

// Judges the call already stored for the button, so a new value has to be in the array before this
// is asked.
bool CDManualMode::IsCallAllowed(int button, int stream, int streams) const {
  if (button < 0 || button >= kButtons || stream < 0) return false;
  const ByteArray& calls = m_buttonCalls[static_cast<std::size_t>(button)];
  // A stream past the end of a short array reads as calling no stage.
  const auto call = [&calls](int s) {
    return s < static_cast<int>(calls.size()) ? calls[static_cast<std::size_t>(s)] : kNoStage;
  };
  // A stage is judged on its own stream alone; the other streams matter only when this one calls
  // none. With calls of 3 and 255 in two streams, stream 0 passes if it holds stage 3, while
  // stream 1 fails because stream 0 calls a stage.
  if (call(stream) != kNoStage) {
    const CDStream* data = CDStreams::GetStream(stream);
    return data && data->HoldsStage(call(stream));
  }
  // A button calls a stage in every stream or in none.
  for (int s = 0; s < streams; ++s)
    if (call(s) != kNoStage) return false;
  return true;
}

void CDManualMode::RenumberStages(std::uint8_t position, bool inserted) {
  CDManualMode* manual = GetPointer();
  if (!manual) return;
  // Goes through all stored entries, including those of streams not in use.
  for (ByteArray& calls : manual->m_buttonCalls)
    for (std::uint8_t& stage : calls) stage = RenumberedItem(stage, position, inserted);
}

// Here the index names the phase and the value does not, so entries are moved along rather than
// renumbered as in RenumberStages.
void CDManualMode::FollowPhases(std::uint8_t position, bool inserted) {
  if (CDManualMode* manual = GetPointer())
    structure_renumbering::FollowItems(manual->m_phaseAppearance, position, inserted, kAlwaysShown);
}

// Every button's array shifts at the same position, so entry n goes on meaning the same stream for
// all buttons.
void CDManualMode::FollowStreams(std::uint8_t position, bool inserted) {
  if (CDManualMode* manual = GetPointer())
    for (ByteArray& calls : manual->m_buttonCalls)
      structure_renumbering::FollowItems(calls, position, inserted, kNoStage);
}

// ---- section

int CDManualMode::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        // The loaders are tried in turn until one takes the line; if none does, the user is told.
        // The limit of 32 is shared by all array keys, so a switch line can leave more than 3
        // entries behind.
        return LoadByteArrayField(line, m_arrayFields, kMaxArrayEntries, true, false) ||
               LoadStringField(line, m_titleFields) || LoadByteField(line, m_byteFields);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDManualMode::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // Arrays are cut to their fixed sizes on the way out, so surplus entries from a loaded line
    // are not written back.
    WriteByteArrayField(out, kAppearanceKey, FirstEntries(m_phaseAppearance, kPhases));
    for (int button = 0; button < kButtons; ++button)
      WriteStringField(out, m_titleKeys[button], m_buttonTitles[button]);
    for (int button = 0; button < kButtons; ++button)
      WriteByteArrayField(out, m_callKeys[button], FirstEntries(m_buttonCalls[button], kStreams));
    for (const SingleByte& field : kSingleBytes)
      WriteNumberField(out, QLatin1String(field.key), this->*field.member);
    WriteByteArrayField(out, kAuxLedsKey, FirstEntries(m_condAuxLeds, kAuxLeds));
    WriteByteArrayField(out, kCondSwsKey, FirstEntries(m_condSws, kSwitches));
    WriteByteArrayField(out, kDimOverrideKey, FirstEntries(m_dimOverrideSws, kSwitches));
    WriteByteArrayField(out, kMomentaryKey, FirstEntries(m_momentarySws, kSwitches));
    WriteByteArrayField(out, kRemoteReconnectKey, FirstEntries(m_remoteReconnectSws, kSwitches));
  });
}

void CDManualMode::CalculateCrc(std::uint8_t* crc) {
  AddFirstEntriesToCrc(crc, m_phaseAppearance, kPhases);
  for (const QString& title : m_buttonTitles) AddStringToCrc(crc, title);
  // Calls are summed stream by stream, the entries of buttons 0 to 7 for stream 0 first and then
  // those for stream 1, although Save writes them button by button. Swapping the loops would
  // change the checksum.
  for (int stream = 0; stream < kStreams; ++stream)
    for (const ByteArray& calls : m_buttonCalls)
      if (std::size_t(stream) < calls.size()) AddByteToCrc(crc, &calls[stream]);
  for (const SingleByte& field : kSingleBytes) AddByteToCrc(crc, &(this->*field.member));
  // The LED flags go in as one block, but the switch flags after them alternate: conditioning, Dim
  // Override and momentary for SW1, then the same three for SW2 and SW3.
  AddFirstEntriesToCrc(crc, m_condAuxLeds, kAuxLeds);
  // "Remote Reconnect SWs:" is not part of the checksum.
  for (int sw = 0; sw < kSwitches; ++sw)
    for (const ByteArray* switches : {&m_condSws, &m_dimOverrideSws, &m_momentarySws})
      if (std::size_t(sw) < switches->size()) AddByteToCrc(crc, &(*switches)[sw]);
}
