#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "datamodel/ConfigItem.h"

// Translates the junction-wide parts of the configuration into PROM items:
// the firmware identity, the EM number and issues, the configured facilities,
// the mode tables, the manual panel, the conditioning timers and their
// handset limits, the fault log flags, the flash cycle, the audible masks and
// the improved green arrow appearance. Each operation takes the item id it
// builds (for its reports) and, where one operation builds several items, a
// type number; it fills one of the class's result arrays and returns it,
// valid until the next call.
class CTGeneral {
 public:
  // Modes of the mode tables (items 580 to 582).
  enum Mode : std::uint8_t {
    kModeFixedTime = 1,
    kModeVA = 2,
    kModeCLF = 3,
    kModeManual = 4,
    kModeHurryCall = 5,
    kModeUTC = 6,
    kModePartTime = 7,
    kModePedestrianStream = 9,
    kModeManualStepOn = 10,
    kModeSelectedFTorVA = 11,
    kModeEmergencyVehicle = 12,
    kModeBusPriority = 13,
    kModePedestrianStreamOther = 14,
    kModeFailure = 15,
    kModeMOVA = 16,
    kModeLightRail = 17,
  };
  static constexpr int kModePriorityBytes = 32;
  static constexpr int kFacilityBytes = 60;

  static CTGeneral* GetInstance();
  static void DeleteInstance();
  virtual ~CTGeneral() = default;

  ByteArray& GetandSetFirmwareId(unsigned itemId);  // 1
  // Items 47 (type 0), 601 (1), 831 (2), 830 (3), 832 (4).
  ByteArray& GetandSetPIRtimers(unsigned itemId, int type);
  ByteArray& GetandSetManSelectEnable(unsigned itemId);           // 174
  ByteArray& GetandSetManPanelAllocations(unsigned itemId);       // 346
  ByteArray& GetandSetEMNumber(unsigned itemId);                  // 513
  ByteArray& GetandSetManPanelType(unsigned itemId);              // 573
  ByteArray& GetandSetManPanelButton(unsigned itemId);            // 574
  ByteArray& GetandSetManPanelStageButtons(unsigned itemId);      // 575
  ByteArray& GetandSetAuxButtons(unsigned itemId, int type);      // 576 (0), 577 (1)
  ByteArray& GetandSetModePriority(unsigned itemId);              // 580
  ByteArray& GetandSetConfiguredModes(unsigned itemId);           // 581
  ByteArray& GetandSetModeDisabledPerStream(unsigned itemId);     // 582
  UIntArray& GetandSetManPanelButtonStages(unsigned itemId);      // 583
  ByteArray& GetandSetFacilities(unsigned itemId);                // 712
  UIntArray& GetandSetManPhaseAppear(unsigned itemId, int type);  // 738 (0), 739 (1)
  ByteArray& GetandSetStartupAfterManual(unsigned itemId);        // 740
  ByteArray& GetandSetFlashTimes(unsigned itemId, int type);      // 741 (0), 742 (1)
  ByteArray& GetandSetFaultLogFlags(unsigned itemId, int type);   // 743 (0), 744 (1)
  UIntArray& GetandSetAudGreenRed(unsigned itemId, int type);     // 854 (1), 855 (2)
  UIntArray& GetandSetImprovedGAAppearance(unsigned itemId);      // 905, 906

  // A conditioning timer text as the controller's byte: the time byte in 200
  // ms steps (0.0 to 31.8 s), else the whole seconds (0 to 255, no tenths).
  // The text reads as the conditioning timers screen and the site-file
  // import read it (CDConditioningTimers::ReadTime). Nothing, with
  // `unreadable` set, when it is no time (the caller reports the item);
  // nothing, after the error line naming `where` and the text, when the time
  // is not one of the timer's steps or does not fit.
  static std::optional<std::uint8_t> EncodeTimerText(const QString& where, const QString& text,
                                                     bool steps200ms, bool* unreadable = nullptr);

  int GetTimerCount() const { return m_timerCount; }
  int GetModeCount() const { return m_modeCount; }

 private:
  CTGeneral();
  CTGeneral(const CTGeneral&) = delete;
  CTGeneral& operator=(const CTGeneral&) = delete;

  // Which of a timer's handset limits a value must keep to: a time lies
  // within them, a minimum is not above the maximum (a crossed pair is
  // refused on its minimum). A refusal is an error line naming the item and
  // the timer.
  enum class TimerLimits { kNone, kTimeWithin, kMinimumNotAbove };
  static bool TimerWithinLimits(unsigned itemId, int timer, TimerLimits limits);
  ByteArray& TimerTimes(unsigned itemId, const QStringList& texts, TimerLimits limits = TimerLimits::kNone);
  ByteArray& TimerRangeLimit();
  // With fail to hardware flashing: the fail-flash drive outputs of the real
  // phases within CDPhase::FailFlashOutputsRange, as the Phase Type and
  // Conditions screen checks them; otherwise false, after that screen's
  // line (41964 or 42030) after the item's title.
  static bool FailFlashOutputsSendable(unsigned itemId);

  int m_timerCount = 96;
  int m_modeCount = 16;

  static inline CTGeneral* s_instance = nullptr;
  static inline ByteArray s_bytes;
  static inline UIntArray s_dwords;
};
