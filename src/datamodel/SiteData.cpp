/*
 * Reads, writes and checksums the site data section, and turns its settings into what the screens
 * and the priority modes need. A table describes the fields, and the constructor ties each to a
 * slot in a byte, short or text array under the same index, so loading, saving and the checksum
 * all work through the field map. Saving follows the table, while the checksum has an order of its
 * own. CalculateCrc also has side effects: it corrects fields of old files and then refreshes the
 * screen navigator. Several answers depend on the general configuration or the speed
 * discrimination data, which may be absent and are tested for null first.
 */
#include "datamodel/SiteData.h"

#include <functional>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteDataRanges.h"
#include "datamodel/StorableText.h"
#include "foundation/UiServices.h"

namespace {

// The colon is part of the header, and the section registry finds the section by the same text, so
// the two have to be changed together.
const QString kSectionHeader = QStringLiteral("[Site Data]:");

using Kind = FieldKind;
using Crc = FieldCrc;

// One row per field, in the order Save writes them (CDSiteData::Field).
const std::array<FieldDef, CDSiteData::kFieldCount> kFields = {{
    {u"No Switched Signs:", Kind::Byte, 0, Crc::Always},
    {u"VA Req'd:", Kind::Flag, 1, Crc::Always},
    {u"MC Req'd:", Kind::Flag, 0, Crc::Always},
    {u"CLF Req'd:", Kind::Flag, 0, Crc::Always},
    {u"NBT CLF Req'd:", Kind::Flag, 0, Crc::Always},
    {u"MTC Req'd:", Kind::Flag, 0, Crc::Always},
    {u"UTC Req'd:", Kind::Flag, 0, Crc::Always},
    {u"HC Req'd:", Kind::Flag, 0, Crc::Always},
    {u"BP Req'd:", Kind::Flag, 0, Crc::Always},
    {u"EV Req'd:", Kind::Flag, 0, Crc::Always},
    {u"PT Req'd:", Kind::Flag, 0, Crc::Always},
    {u"PT Flashing Req'd:", Kind::Flag, 0, Crc::Always},
    {u"MSO Req'd:", Kind::Flag, 0, Crc::Always},
    {u"SDE/SA Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Parallel Stages Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Linked FT Req'd:", Kind::Flag, 0, Crc::Always},
    {u"FT To Cur Max Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Grp DFM Req'd:", Kind::Flag, 1, Crc::Always},
    {u"RLM Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Last Red Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Integ LMU Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Integ OTU Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Integ OMU Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Integ U/D Req'd:", Kind::Flag, 1, Crc::Always},
    {u"Stored Dems Ignored:", Kind::Flag, 0, Crc::Always},
    {u"Fail to Flash req'd:", Kind::Flag, 0, Crc::Always},
    {u"Flexible Lamp Seq req'd:", Kind::Flag, 0, Crc::Always},
    {u"Level 3 Download req'd:", Kind::Flag, 0, Crc::Always},
    {u"Extend All Red Req'd:", Kind::Flag, 0, Crc::Always},
    {u"Export Config:", Kind::Flag, 0, Crc::Always},
    {u"On Street Config:", Kind::Flag, 0, Crc::Always},
    {u"PT priority Level:", Kind::Byte, 0, Crc::Always},
    {u"EV priority Level:", Kind::Byte, 0, Crc::Always},
    {u"HC priotity Level:", Kind::Byte, 0, Crc::Always},
    {u"MC priority Level:", Kind::Byte, 0, Crc::Always},
    {u"UTC priority Level:", Kind::Byte, 0, Crc::Always},
    {u"MOVA priority Level:", Kind::Byte, 0, Crc::IfChanged},
    {u"MSO priority Level:", Kind::Byte, 0, Crc::Always},
    {u"Sel FT/VA priority Level:", Kind::Byte, 0, Crc::Always},
    {u"CLF priority Level:", Kind::Byte, 0, Crc::Always},
    {u"BP priority Level:", Kind::Byte, 0, Crc::Always},
    {u"VA priority Level:", Kind::Byte, 0, Crc::Always},
    {u"FT priority Level:", Kind::Byte, 0, Crc::Always},
    {u"LRT priority Level:", Kind::Byte, 0, Crc::IfChanged},
    {u"RedCorrespondenceReq:", Kind::Flag, 1, Crc::Always},
    {u"AmberCorrespondenceReq:", Kind::Flag, 0, Crc::Always},
    {u"SwitchSignCorrespondenceReq:", Kind::Flag, 1, Crc::Always},
    {u"DefaultsFile:", Kind::Text, u"standard.QDF", Crc::Always},
    {u"FlashOnTime:", Kind::Short, 400, Crc::Always},
    {u"FlashOffTime:", Kind::Short, 400, Crc::Always},
    {u"Complexity:", Kind::Short, 0, Crc::Always},
    {u"Ripple Change Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Kerbside Mat Test Output Signal:", Kind::Text, 0, Crc::IfChanged},
    {u"Puffin/Toucan Facilities Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Standalone Manual Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Holiday Clock Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Software Fail Flashing Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Ignore Reds and Ambers during SW Fail Flash:", Kind::Flag, 0, Crc::IfChanged},
    {u"Serial Mova Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Freestanding OTU Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"Aud Channel 1:", Kind::Flag, 0, Crc::IfChanged},
    {u"Aud Channel 2:", Kind::Flag, 0, Crc::IfChanged},
    {u"Serial UTC Req'd:", Kind::Flag, 0, Crc::IfChanged},
    {u"MOVAMode:", Kind::Flag, 0, Crc::IfChanged},
    {u"QuietInitialisation:", Kind::Flag, 0, Crc::IfChanged},
    {u"Automatic Allocation:", Kind::Flag, 1, Crc::IfChanged},
    {u"Auto GA Appearance:", Kind::Flag, 0, Crc::IfChanged},
    {u"LRT Mode Required:", Kind::Flag, 0, Crc::IfChanged},
}};

// The order in which CalculateCrc adds the fields: fields added to the section
// later were put at the end of the list.
constexpr std::array<int, CDSiteData::kFieldCount> kCrcOrder = [] {
  // The array starts filled with zeros, and the runs below have to name each field exactly once.
  // One field too many would write past the end, which stops compilation because the array is a
  // constant; one too few would leave a zero at the end and add field 0 a second time.
  std::array<int, CDSiteData::kFieldCount> order{};
  int n = 0;
  // Both ends are included, so a run with the same first and last field adds that one field.
  auto run = [&](int first, int last) {
    for (int f = first; f <= last; ++f) order[n++] = f;
  };
  using F = CDSiteData;
  // Stops at the RLM flag because Last Red, the next field in the file, is added much later.
  run(F::kNoSwitchedSigns, F::kRLMReqd);
  // From here to the complexity field the order is the same as in the file.
  run(F::kIntegLMUReqd, F::kUTCPriorityLevel);
  run(F::kMOVAPriorityLevel, F::kMOVAPriorityLevel);
  run(F::kMSOPriorityLevel, F::kFTPriorityLevel);
  run(F::kLRTPriorityLevel, F::kLRTPriorityLevel);
  run(F::kRedCorrespondenceReq, F::kSwitchSignCorrespondenceReq);
  run(F::kDefaultsFile, F::kDefaultsFile);
  run(F::kFlashOnTime, F::kComplexity);
  // These two stand near the end of the file but enter the checksum before the ripple change flag.
  // Putting them in file order would change the checksum of configurations that hold them.
  run(F::kAutomaticAllocation, F::kAutoGAAppearance);
  run(F::kRippleChangeReqd, F::kKerbsideMatTestOutput);
  run(F::kPuffinToucanReqd, F::kSerialUTCReqd);
  // The field left out between the first two runs is added here.
  run(F::kLastRedReqd, F::kLastRedReqd);
  run(F::kMOVAMode, F::kQuietInitialisation);
  run(F::kLRTModeRequired, F::kLRTModeRequired);
  return order;
}();

}  // namespace

QString CDSiteData::GetSectionHeader() { return kSectionHeader; }

// Gives the field map the address of the slot for each field. The index is the same in the table
// and in all three arrays, so a Field value works for both, provided the array matches the kind of
// the field. The addresses point into this object and are good only as long as it lives at the
// same place.
CDSiteData::CDSiteData() {
  for (int f = 0; f < kFieldCount; ++f) {
    switch (kFields[f].kind) {
      case Kind::Text: m_fields.Bind(kFields[f], &m_texts[f]); break;
      case Kind::Short: m_fields.Bind(kFields[f], &m_shorts[f]); break;
      // A new kind that is not stored in a byte needs a case of its own above, or it would be
      // bound to a byte slot here.
      default: m_fields.Bind(kFields[f], &m_bytes[f]); break;  // flags and bytes
    }
  }
}

CDSiteData::~CDSiteData() = default;

// ---------------------------------------------------------------- getters

std::uint8_t CDSiteData::GetMaxSwitchedSigns() {
  // The limit has to fit in a byte, as the cast would drop anything above 255.
  return static_cast<std::uint8_t>(SwitchedSignsRange().high);
}

ValueRange CDSiteData::SwitchedSignsRange() {
  // Without a general configuration the range is the one for firmware other than 47514.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return SiteDataRanges::SwitchedSignsRange(general != nullptr && general->IsFirmware47514());
}

// Kind 1 asks for external equipment, kind 2 for the internal function, and other values for
// either. With the flag at 1 and internal SDE on, kind 1 gives 0 while kinds 2 and 0 give 1; with
// internal SDE off, kinds 1 and 2 change places.
std::uint8_t CDSiteData::IsSdeSaReqd(int kind) const {
  // The internal-SDE flag of the speed discrimination data; a missing object
  // counts as external equipment.
  const CDSdeSa* sdeSa = CDSdeSa::GetPointer();
  const bool internalSde = sdeSa != nullptr && sdeSa->GetInternalSDE() != 0;
  // Only the low byte of the kind counts, so 257 is treated as 1.
  switch (static_cast<std::uint8_t>(kind)) {
    case 1: return internalSde ? 0 : m_bytes[kSdeSaReqd];
    case 2: return internalSde ? m_bytes[kSdeSaReqd] : 0;
    default: return m_bytes[kSdeSaReqd];
  }
}

// Works on the current site data object and gives 0 when that or the general configuration is
// missing. The stored flag counts only when the type and the firmware both allow it; otherwise it
// is hidden, not cleared, and shows again once they do.
std::uint8_t CDSiteData::IsLastRedReqdMurv() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDSiteData* site = GetPointer();
  if (site == nullptr || general == nullptr) return 0;
  const bool applies = general->IsMurv() && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 28);
  return applies ? site->m_bytes[kLastRedReqd] : 0;
}

// The same scheme as for the Murv type, with another type test and another firmware part and
// threshold.
std::uint8_t CDSiteData::IsLastRedReqdPelko() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDSiteData* site = GetPointer();
  if (site == nullptr || general == nullptr) return 0;
  const bool applies = general->IsAnyPelko() && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 6);
  return applies ? site->m_bytes[kLastRedReqd] : 0;
}

// ---------------------------------------------------------------- setters

void CDSiteData::SetExportConfig(const std::uint8_t& value) {
  // The reset depends on the new value only, so storing 0 again resets the sequence again and
  // loses changes made to it in between. It runs before the flag is stored, so code reached from
  // the reset still sees the old flag.
  if (value == 0) ResetLampSequencesToUk(true);
  m_bytes[kExportConfig] = value;
}

void CDSiteData::SetExportConfigQuiet(const std::uint8_t& value) {
  // Has the same effect on the data as SetExportConfig but passes false for telling the user.
  if (value == 0) ResetLampSequencesToUk(false);
  m_bytes[kExportConfig] = value;
}

// A refused text leaves the old value in place and gives false. The field has to be one of the
// text kind, since only those slots of the text array are tied to a line of the file.
bool CDSiteData::SetText(Field field, const QString& value) {
  if (!IsStorableLineText(value)) return false;
  m_texts[field] = value;
  return true;
}

// Only sequence 0 is reset, and nothing happens when it does not exist.
void CDSiteData::ResetLampSequencesToUk(bool tellUser) {
  // A UK configuration starts from the UK built-in sequences, whatever it was before.
  if (CDLampSequence* first = CDLampSequence::GetSequence(0)) first->SetUKDefaults(tellUser);
}

// ---------------------------------------------------------------- screens

std::uint32_t CDSiteData::FeatureMask() const {
  // Without a general configuration all the type and firmware tests below are false, so the
  // equipment counts as not ELV and bits 22 and 8 follow that case.
  const CDConfigGeneral* g = CDConfigGeneral::GetPointer();
  auto on = [this](Field f) { return m_bytes[f] != 0; };
  const bool elv = g != nullptr && g->IsAnyElv();
  const bool murv = g != nullptr && g->IsMurv();
  const bool pelko = g != nullptr && g->IsAnyPelko();
  const bool from47514 = g != nullptr && g->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1);
  // The position in the list below is the bit number, so a condition inserted in the middle would
  // shift all later bits. Pairs such as 8 and 20, or 22 and 23, split one question by the ELV type
  // and are never both set.
  const bool fromKX513 = g != nullptr && g->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 1);

  // Bit n of the mask is set when condition n holds; bit 0 is set by the navigator.
  const std::array<bool, 29> conditions = {
      false,
      !on(kLinkedFTReqd) || (from47514 && on(kFTToCurMaxReqd)),
      on(kCLFReqd),
      on(kNBTCLFReqd),
      on(kMTCReqd),
      on(kUTCReqd),
      on(kLinkedFTReqd),
      on(kRLMReqd),
      !elv && on(kIntegLMUReqd),
      on(kExtendAllRedReqd),
      on(kBPReqd),
      on(kEVReqd),
      on(kSdeSaReqd),
      on(kHCReqd),
      true,
      on(kMSOReqd),
      on(kExportConfig),
      on(kPuffinToucanReqd),
      on(kHolidayClockReqd),
      on(kSerialMovaReqd) || (from47514 && (on(kSerialUTCReqd) || on(kMOVAMode))),
      elv && on(kIntegLMUReqd),
      fromKX513 && on(kPuffinToucanReqd),
      !elv,
      elv,
      murv && on(kLastRedReqd),
      pelko,
      on(kMOVAMode),
      on(kLRTModeRequired),
      !murv && pelko && on(kLastRedReqd),
  };
  // With all flags at 0 and no general configuration, bits 1, 14 and 22 are set, which gives
  // 0x404002. Bit 1 is set there because linked fixed time is off.
  std::uint32_t mask = 0;
  for (std::size_t bit = 0; bit < conditions.size(); ++bit) {
    // The one is widened to 32 unsigned bits before the shift. The 29 conditions fit, and there is
    // room for three more before the mask type has to grow.
    if (conditions[bit]) mask |= std::uint32_t{1} << bit;
  }
  return mask;
}

// Pairs each priority mode with whether it is in use and its level. Callers can tell the modes
// apart only by position, so the order must not change. Fixed time is the last entry and is in use
// whatever the flags say.
std::array<SiteDataRanges::ModeLevel, SiteDataRanges::kPriorityModes> SiteDataRanges::PriorityModeLevels(
    const CDSiteData& site) {
  // One flag governs two entries, manual control and the selected FT/VA mode, each with its own
  // level.
  const bool manual = site.GetMCReqd() != 0;
  return {{{site.GetPTReqd() != 0, site.GetPTPriorityLevel()},
           {site.GetEVReqd() != 0, site.GetEVPriorityLevel()},
           {site.GetHCReqd() != 0, site.GetHCPriorityLevel()},
           {manual, site.GetMCPriorityLevel()},
           {site.GetUTCReqd() != 0, site.GetUTCPriorityLevel()},
           {site.GetMOVAMode() != 0, site.GetMOVAPriorityLevel()},
           {site.GetMSOReqd() != 0, site.GetMSOPriorityLevel()},
           {manual, site.GetSelFTVAPriorityLevel()},
           {site.GetCLFReqd() != 0 || site.GetNBTCLFReqd() != 0, site.GetCLFPriorityLevel()},
           {site.GetBPReqd() != 0, site.GetBPPriorityLevel()},
           {site.GetVAReqd() != 0, site.GetVAPriorityLevel()},
           {site.GetLRTModeRequired() != 0, site.GetLRTPriorityLevel()},
           {true, site.GetFTPriorityLevel()}}};
}

int CDSiteData::ComplexityLevel() const { return LevelOfComplexity(GetComplexity()); }

// Stored values 2 and 3 stand for levels 5 and 10; others are taken as the level itself. So 1
// stays 1 and 7 stays 7, while 2 and 5 both give level 5.
int CDSiteData::LevelOfComplexity(int complexity) {
  // The field is signed: "Complexity:-1" is level -1, below every threshold.
  switch (complexity) {
    case 2: return 5;
    case 3: return 10;
    default: return complexity;
  }
}

// Does nothing unless both the general configuration and the navigator exist. SetExportConfig and
// SetText do not call it, so the screens follow a change made through them only after the next
// call.
void CDSiteData::UpdateScreenNav() {
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  CDScreenNav* nav = CDScreenNav::GetPointer();
  if (general == nullptr || nav == nullptr) return;
  std::uint32_t mask = FeatureMask();
  nav->SetSpecialScreenMasks(general->HasOptionP());
  nav->UpdateAvailability(mask, ComplexityLevel());
}

// ---------------------------------------------------------------- file

void CDSiteData::CorrectOldFormat() {
  // Files of that age had no free-standing OTU flag: UTC without an integral
  // OTU meant a free-standing one.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Compatibility numbers up to and including 4 are corrected. With no general configuration the
  // age is unknown and the fields are left alone.
  if (general == nullptr || general->GetCompatibilityNo() > 4) return;
  // The flag is only ever set here, never cleared, so running the correction again changes nothing
  // more. For an old file with UTC at 1 and integral OTU at 0, a flag cleared by hand comes back
  // at the next checksum.
  if (m_bytes[kUTCReqd] != 0 && m_bytes[kIntegOTUReqd] == 0) m_bytes[kFreestandingOTUReqd] = 1;
}

void CDSiteData::CalculateCrc(std::uint8_t* crc) {
  // The checksum has to come before the correction, so that it covers the fields as they were
  // read. A flag that the correction sets enters the sum only at the next calculation.
  m_fields.AddToCrc(crc, kCrcOrder);
  CorrectOldFormat();
  // Comes last so that the navigator is given the corrected fields.
  UpdateScreenNav();
}

// Takes the lines as they stand and corrects nothing: an old file keeps its missing OTU flag until
// CalculateCrc runs.
int CDSiteData::Load(TextLineFile& file) {
  return LoadSection(
      file, "CDSiteData", [this](const QString& line) { return m_fields.LoadLine(line); },
      UnmatchedLine::UserMessageAndResult1);
}

// Writes the current values in table order, so the correction for old files is in the output only
// if a checksum was calculated before.
int CDSiteData::Save(TextLineFile& file) {
  return SaveSection(file, "CDSiteData", kSectionHeader,
                     [this](TextLineFile& out) { m_fields.WriteAll(out); });
}
