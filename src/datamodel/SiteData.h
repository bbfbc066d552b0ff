#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/FieldTable.h"

// Section "[Site Data]:": which facilities and control modes the junction has,
// the priority level of each mode, the lamp monitoring correspondence checks,
// the build's defaults file, the flash timing, the complexity and a few mode
// switches. From these and the controller identity it derives which screens of
// the navigator apply (UpdateScreenNav).
class CDSiteData : public CDConfigItem, public ConfigSingleton<CDSiteData> {
 public:
  // The fields in the order Save writes them.
  enum Field : int {
    kNoSwitchedSigns,                // 1
    kVAReqd,                         // 2
    kMCReqd,                         // 3
    kCLFReqd,                        // 4
    kNBTCLFReqd,                     // 5
    kMTCReqd,                        // 6
    kUTCReqd,                        // 7
    kHCReqd,                         // 8
    kBPReqd,                         // 9
    kEVReqd,                         // 10
    kPTReqd,                         // 11
    kPTFlashingReqd,                 // 12
    kMSOReqd,                        // 13
    kSdeSaReqd,                      // 14
    kParallelStagesReqd,             // 15
    kLinkedFTReqd,                   // 16
    kFTToCurMaxReqd,                 // 17
    kGrpDFMReqd,                     // 18
    kRLMReqd,                        // 19
    kLastRedReqd,                    // 20
    kIntegLMUReqd,                   // 21
    kIntegOTUReqd,                   // 22
    kIntegOMUReqd,                   // 23
    kIntegUDReqd,                    // 24
    kStoredDemsIgnored,              // 25
    kFailToFlashReqd,                // 26
    kFlexibleLampSeqReqd,            // 27
    kLevel3DownloadReqd,             // 28
    kExtendAllRedReqd,               // 29
    kExportConfig,                   // 30
    kOnStreetConfig,                 // 31
    kPTPriorityLevel,                // 32
    kEVPriorityLevel,                // 33
    kHCPriorityLevel,                // 34
    kMCPriorityLevel,                // 35
    kUTCPriorityLevel,               // 36
    kMOVAPriorityLevel,              // 37
    kMSOPriorityLevel,               // 38
    kSelFTVAPriorityLevel,           // 39
    kCLFPriorityLevel,               // 40
    kBPPriorityLevel,                // 41
    kVAPriorityLevel,                // 42
    kFTPriorityLevel,                // 43
    kLRTPriorityLevel,               // 44
    kRedCorrespondenceReq,           // 45
    kAmberCorrespondenceReq,         // 46
    kSwitchSignCorrespondenceReq,    // 47
    kDefaultsFile,                   // 48
    kFlashOnTime,                    // 49
    kFlashOffTime,                   // 50
    kComplexity,                     // 51
    kRippleChangeReqd,               // 52
    kKerbsideMatTestOutput,          // 53
    kPuffinToucanReqd,               // 54
    kStandaloneManualReqd,           // 55
    kHolidayClockReqd,               // 56
    kSWFailFlashingReqd,             // 57
    kIgnoreRedsAmbersInSWFailFlash,  // 58
    kSerialMovaReqd,                 // 59
    kFreestandingOTUReqd,            // 60
    kAudChannel1,                    // 61
    kAudChannel2,                    // 62
    kSerialUTCReqd,                  // 63
    kMOVAMode,                       // 64
    kQuietInitialisation,            // 65
    kAutomaticAllocation,            // 66
    kAutoGAAppearance,               // 67
    kLRTModeRequired,                // 68
    kFieldCount
  };

  static QString GetSectionHeader();

  // Adds the saved values to the checksum, corrects old files and refreshes
  // the screen navigator's availability.
  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // 32 with 47514 firmware, else 8 (also without a general configuration).
  static std::uint8_t GetMaxSwitchedSigns();

// Flag setters take the value by reference, the others by value.
#define JV_SITE_FLAG(Name)                                    \
  std::uint8_t Get##Name() const { return m_bytes[k##Name]; } \
  void Set##Name(const std::uint8_t& value) { m_bytes[k##Name] = value; }
#define JV_SITE_BYTE(Name)                                    \
  std::uint8_t Get##Name() const { return m_bytes[k##Name]; } \
  void Set##Name(std::uint8_t value) { m_bytes[k##Name] = value; }
#define JV_SITE_SHORT(Name)                                                               \
  std::int16_t Get##Name() const { return static_cast<std::int16_t>(m_shorts[k##Name]); } \
  void Set##Name(std::int16_t value) { m_shorts[k##Name] = static_cast<std::uint16_t>(value); }
  JV_SITE_BYTE(NoSwitchedSigns)
  JV_SITE_FLAG(VAReqd)
  JV_SITE_FLAG(MCReqd)
  JV_SITE_FLAG(CLFReqd)
  JV_SITE_FLAG(NBTCLFReqd)
  JV_SITE_FLAG(MTCReqd)
  JV_SITE_FLAG(UTCReqd)
  JV_SITE_FLAG(HCReqd)
  JV_SITE_FLAG(BPReqd)
  JV_SITE_FLAG(EVReqd)
  JV_SITE_FLAG(PTReqd)
  JV_SITE_FLAG(PTFlashingReqd)
  JV_SITE_FLAG(MSOReqd)
  JV_SITE_FLAG(ParallelStagesReqd)
  JV_SITE_FLAG(LinkedFTReqd)
  JV_SITE_FLAG(FTToCurMaxReqd)
  JV_SITE_FLAG(GrpDFMReqd)
  JV_SITE_FLAG(RLMReqd)
  JV_SITE_FLAG(IntegLMUReqd)
  JV_SITE_FLAG(IntegOTUReqd)
  JV_SITE_FLAG(IntegOMUReqd)
  JV_SITE_FLAG(IntegUDReqd)
  JV_SITE_FLAG(StoredDemsIgnored)
  JV_SITE_FLAG(FailToFlashReqd)
  JV_SITE_FLAG(FlexibleLampSeqReqd)
  JV_SITE_FLAG(Level3DownloadReqd)
  JV_SITE_FLAG(ExtendAllRedReqd)
  JV_SITE_FLAG(OnStreetConfig)
  JV_SITE_BYTE(PTPriorityLevel)
  JV_SITE_BYTE(EVPriorityLevel)
  JV_SITE_BYTE(HCPriorityLevel)
  JV_SITE_BYTE(MCPriorityLevel)
  JV_SITE_BYTE(UTCPriorityLevel)
  JV_SITE_BYTE(MOVAPriorityLevel)
  JV_SITE_BYTE(MSOPriorityLevel)
  JV_SITE_BYTE(SelFTVAPriorityLevel)
  JV_SITE_BYTE(CLFPriorityLevel)
  JV_SITE_BYTE(BPPriorityLevel)
  JV_SITE_BYTE(VAPriorityLevel)
  JV_SITE_BYTE(FTPriorityLevel)
  JV_SITE_BYTE(LRTPriorityLevel)
  JV_SITE_FLAG(RedCorrespondenceReq)
  JV_SITE_FLAG(AmberCorrespondenceReq)
  JV_SITE_FLAG(SwitchSignCorrespondenceReq)
  JV_SITE_SHORT(FlashOnTime)
  JV_SITE_SHORT(FlashOffTime)
  JV_SITE_SHORT(Complexity)
  JV_SITE_FLAG(RippleChangeReqd)
  JV_SITE_FLAG(PuffinToucanReqd)
  JV_SITE_FLAG(StandaloneManualReqd)
  JV_SITE_FLAG(HolidayClockReqd)
  JV_SITE_FLAG(SWFailFlashingReqd)
  JV_SITE_FLAG(IgnoreRedsAmbersInSWFailFlash)
  JV_SITE_FLAG(SerialMovaReqd)
  JV_SITE_FLAG(FreestandingOTUReqd)
  JV_SITE_FLAG(AudChannel1)
  JV_SITE_FLAG(AudChannel2)
  JV_SITE_FLAG(SerialUTCReqd)
  JV_SITE_FLAG(MOVAMode)
  JV_SITE_FLAG(QuietInitialisation)
  JV_SITE_FLAG(AutomaticAllocation)
  JV_SITE_FLAG(AutoGAAppearance)
  JV_SITE_FLAG(LRTModeRequired)
#undef JV_SITE_FLAG
#undef JV_SITE_BYTE
#undef JV_SITE_SHORT

  // kind 0: the flag; 1 (external equipment): 0 when the speed discrimination
  // data says the SDE is internal; 2 (internal equipment): 0 unless it says so.
  // Only the low 8 bits of kind count; any other kind gives the flag.
  std::uint8_t IsSdeSaReqd(int kind) const;
  void SetSdeSaReqd(const std::uint8_t& value) { m_bytes[kSdeSaReqd] = value; }

  std::uint8_t GetLastRedReqd() const { return m_bytes[kLastRedReqd]; }
  void SetLastRedReqd(const std::uint8_t& value) { m_bytes[kLastRedReqd] = value; }
  // The flag for a Murv controller from KX512 issue 28, else 0.
  static std::uint8_t IsLastRedReqdMurv();
  // The flag for any Pelko controller from 47514 issue 6, else 0.
  static std::uint8_t IsLastRedReqdPelko();

  std::uint8_t GetExportConfig() const { return m_bytes[kExportConfig]; }
  // Setting 0 first resets the first lamp sequences to the UK built-ins,
  // telling the user; the Quiet form does not tell (importers).
  void SetExportConfig(const std::uint8_t& value);
  void SetExportConfigQuiet(const std::uint8_t& value);

  // The text setters refuse a text that would break the section's lines (see
  // StorableText.h): they return false and keep the stored text.
  QString GetDefaultsFile() const { return m_texts[kDefaultsFile]; }
  bool SetDefaultsFile(const QString& value) { return SetText(kDefaultsFile, value); }
  const QString* GetKerbsideMatTestOutput() const { return &m_texts[kKerbsideMatTestOutput]; }
  bool SetKerbsideMatTestOutput(const QString& value) { return SetText(kKerbsideMatTestOutput, value); }

  // The feature mask of the screen navigator from the facilities and the
  // controller identity.
  std::uint32_t FeatureMask() const;
  // The complexity level of the screen thresholds: "Complexity:" 2 gives 5, 3
  // gives 10, any other value (negative ones too) is the level itself.
  int ComplexityLevel() const;
  // The level of a "Complexity:" value: the screens' thresholds count in levels.
  static int LevelOfComplexity(int complexity);
  // Hands the feature mask and complexity level to the screen navigator.
  void UpdateScreenNav();

 private:
  friend class ConfigSingleton<CDSiteData>;
  CDSiteData();
  ~CDSiteData();
  CDSiteData(const CDSiteData&) = delete;
  CDSiteData& operator=(const CDSiteData&) = delete;

  bool SetText(Field field, const QString& value);
  void ResetLampSequencesToUk(bool tellUser);
  void CorrectOldFormat();

  // Values by field; each field uses the array of its kind.
  std::array<std::uint8_t, kFieldCount> m_bytes{};
  std::array<std::uint16_t, kFieldCount> m_shorts{};  // 16-bit signed values
  std::array<QString, kFieldCount> m_texts;

  FieldBinding m_fields;
};
