#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "datamodel/FieldTable.h"
#include "datamodel/ValueRange.h"

// One phase (signal group) of the junction: section "[Phase]". Its position
// in the phase list (CDPhases) is its number and gives its name; the section
// carries both, rewritten at every save.
class CDPhase : public CDConfigItem {
 public:
  // The appearance and termination types a phase can have.
  static constexpr ValueRange kAppearanceRange{0, 3};
  static constexpr ValueRange kTerminationRange{0, 2};
  // The minimum green and the maximum greens, in seconds.
  static constexpr ValueRange kMinGreenRange = kByteRange;
  static constexpr ValueRange kMaxGreenRange = kByteRange;
  // The starting period (red/amber time), in seconds.
  static constexpr ValueRange kRedAmberTimeRange = kByteRange;
  // The minimum pedestrian clearance (blackout time), in seconds.
  static constexpr ValueRange kBlackoutTimeRange = kByteRange;
  // The vehicle extension and the leaving (amber) times: seconds and tenths, in steps of 0.2 s.
  static constexpr ValueRange kExtensionSecondsRange = kFifthSecondsRange;
  static constexpr ValueRange kExtensionTenthsRange = kFifthTenthsRange;
  static constexpr ValueRange kLeavingSecondsRange = kFifthSecondsRange;
  static constexpr ValueRange kLeavingTenthsRange = kFifthTenthsRange;
  // The handset limits of the phase's minimum green, in seconds.
  static constexpr ValueRange kMinGreenLimitRange = kByteRange;
  // The termination types that need an associated phase (1 and 2).
  static constexpr ValueRange kTerminationNeedingAssociationRange{1, 2};

  // ---- ranges that depend on other fields. The screens that edit the
  // fields, both importers and the translation all ask these.
  // The minimum green of a phase lies within its own handset limits (kept
  // on the Phase Timing Handset Ranges screen): crossed limits leave none.
  static constexpr ValueRange MinGreenRange(long long lowLimit, long long highLimit) {
    return {lowLimit, highLimit};
  }
  ValueRange MinGreenRange() const { return MinGreenRange(GetMinLimitMinGrn(), GetMaxLimitMinGrn()); }
  // The low handset limit of the minimum green may not lie above the high
  // one; equal limits are a valid pair.
  static constexpr bool MinGreenLimitsInOrder(long long lowLimit, long long highLimit) {
    return lowLimit <= highLimit;
  }
  // What the low limit may be, the high one given: the range a crossed
  // pair is refused with.
  static constexpr ValueRange MinGreenLowLimitRange(long long highLimit) {
    return {kMinGreenLimitRange.low, std::min(highLimit, kMinGreenLimitRange.high)};
  }
  // The associated phase: one of the junction's phases, or none (255),
  // which a phase may have only when its termination type needs no
  // associated phase.
  static constexpr ValueRange AssociatedPhaseRange(long long phases, long long termination) {
    const ValueRange phaseRange{0, phases - 1};
    return kTerminationNeedingAssociationRange.Contains(termination) ? phaseRange
                                                                     : phaseRange.OrNone(kNoReference);
  }
  // A phase's hardware fail flash: 1 its red aspect flashes on a fail, 2 its
  // amber one; any other value (0 none, 255 not set) flashes nothing. Its
  // fail-flash drive outputs are then its red or its amber drive outputs.
  static constexpr std::uint8_t kFailFlashRed = 1;
  static constexpr std::uint8_t kFailFlashAmber = 2;
  static constexpr long long FailFlashOutputs(long long failFlash, long long redDrives,
                                              long long amberDrives) {
    return failFlash == kFailFlashRed ? redDrives : failFlash == kFailFlashAmber ? amberDrives : 0;
  }
  // A stored drive count above 192 (255 is "not set", a new phase's) shows
  // and counts as 1.
  static constexpr std::uint8_t kDriveCountNotSet = 255;
  static constexpr long long kLargestShownDriveCount = 192;
  static constexpr long long DriveCountAsShown(long long stored) {
    return stored > kLargestShownDriveCount ? 1 : stored;
  }
  // With fail to hardware flashing, the fail-flash drive outputs of the real
  // phases together: at most 32 (one card), and on an extra-low-voltage
  // controller, whose outputs the fail flash drives, at least 1. The Phase
  // Type and Conditions screen and the translation ask this.
  static constexpr ValueRange FailFlashOutputsRange(bool extraLowVoltage) {
    return {extraLowVoltage ? 1 : 0, 32};
  }
  // Byte and flag fields, in no particular order (the field table gives the file order).
  enum ByteField {
    kPhaseNo,
    kRealPhase,  // 1 real phase, 0 dummy phase
    kMinGreen,
    kBlackoutTime,
    kRATime,
    kExtTimeInt,
    kExtTimeDec,
    kTypeNo,  // the lamp sequence slot the phase uses
    kAppearance,
    kTermination,
    kUnlDemStartMaxs,
    kDemandedOnStrtUp,
    kDemandedLeavingFTMAN,
    kMinLimitMinGrn,
    kMaxLimitMinGrn,
    kRedDriveLines,    // 255: not set
    kAmberDriveLines,  // 255: not set
    kGreenDriveLines,  // 255: not set
    kFailFlash,        // 255: not set
    kPhaseAssocDefaulted,
    kPDDTime,
    kPDXTimeInt,
    kPDXTimeDec,
    kCMXTime,
    kCDY0Time,
    kCDY1Time,
    kCRDTime,
    kPreTimedMax,
    kByteFieldCount
  };
  enum TextField { kPhaseRef, kApproach, kTypeDesc, kTextFieldCount };
  enum ByteArrayField {
    kAssociatedPhase,  // one entry per phase
    kRevertiveDemand,  // one entry per phase
    kMaxGreens,
    kLeavingTimes,
    kLeavingTimesFractions,
    kByteArrayCount
  };
  enum TextListField {
    kDemandByVA,
    kExtendedByVA,
    kDemandByUTC,
    kExtendedByUTC,
    kPushbuttonKerbside,
    kOldDemands,
    kOnCrossing,
    kKerbside,
    kTextListCount
  };

  // Entries of the max green and leaving time arrays, and items of the input name lists.
  static constexpr int kTimeSets = 8;
  static constexpr int kInputNames = 4;
  // The push button has no kerbside detector.
  static const QString kNoKerbside;  // "<blank>"

  static QString GetSectionHeader();

  // A phase with its defaults; its two per-phase arrays hold one 0 for every
  // phase that exists now.
  CDPhase();
  ~CDPhase() override;
  CDPhase(const CDPhase&) = delete;
  CDPhase& operator=(const CDPhase&) = delete;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // The phase's own list parser: items end with ",", carriage return or line
  // feed, so the last item needs no ",". See the source for the rule.
  static bool LoadStringArrayField(const QString& line, const StringArrayFieldMap& map, int count,
                                   bool allowFewer, bool allowMore);

  // ---- per-phase arrays, kept in step with the phase list by CDPhases
  // Appends a 0 to each per-phase array shorter than the phase count.
  void Add_PhaseRef();
  // Inserts a 0 at the position in each per-phase array shorter than the phase count. 1 when refused.
  int Add_PhaseRefAt(std::uint8_t position);
  // Removes the entry at the position from both per-phase arrays. 1 when refused.
  int Del_PhaseRef(std::uint8_t position);
  void Del_LastPhaseRef();

  // ---- scalar fields
  std::uint8_t GetPhaseNo() const { return m_bytes[kPhaseNo]; }
  bool IsRealPhase() const { return m_bytes[kRealPhase] != 0; }
  void SetRealPhase(std::uint8_t v) { m_bytes[kRealPhase] = v; }
  QString GetPhaseRef() const { return m_texts[kPhaseRef]; }
  QString GetApproach() const { return m_texts[kApproach]; }
  bool SetApproach(const QString& text);
  std::uint8_t GetMinGreen() const { return m_bytes[kMinGreen]; }
  void SetMinGreen(std::uint8_t v) { m_bytes[kMinGreen] = v; }
  std::uint8_t GetBlackoutTime() const { return m_bytes[kBlackoutTime]; }
  void SetBlackoutTime(std::uint8_t v) { m_bytes[kBlackoutTime] = v; }
  std::uint8_t GetRATime() const { return m_bytes[kRATime]; }
  void SetRATime(std::uint8_t v) { m_bytes[kRATime] = v; }
  std::uint8_t GetExtTimeInt() const { return m_bytes[kExtTimeInt]; }
  void SetExtTimeInt(std::uint8_t v) { m_bytes[kExtTimeInt] = v; }
  std::uint8_t GetExtTimeDec() const { return m_bytes[kExtTimeDec]; }
  void SetExtTimeDec(std::uint8_t v) { m_bytes[kExtTimeDec] = v; }
  QString GetTypeDesc() const { return m_texts[kTypeDesc]; }
  // False (and nothing stored) for a text that would break the section.
  bool SetTypeDesc(const QString& text);
  std::uint8_t GetTypeNo() const { return m_bytes[kTypeNo]; }
  void SetTypeNo(std::uint8_t v) { m_bytes[kTypeNo] = v; }
  char GetDirection() const { return m_direction; }
  std::uint8_t GetAppearance() const { return m_bytes[kAppearance]; }
  void SetAppearance(std::uint8_t v) { m_bytes[kAppearance] = v; }
  std::uint8_t GetTermination() const { return m_bytes[kTermination]; }
  void SetTermination(std::uint8_t v) { m_bytes[kTermination] = v; }
  std::uint8_t GetUnlDemStartMaxs() const { return m_bytes[kUnlDemStartMaxs]; }
  void SetUnlDemStartMaxs(std::uint8_t v) { m_bytes[kUnlDemStartMaxs] = v; }
  std::uint8_t GetDemandedOnStrtUp() const { return m_bytes[kDemandedOnStrtUp]; }
  void SetDemandedOnStrtUp(std::uint8_t v) { m_bytes[kDemandedOnStrtUp] = v; }
  std::uint8_t GetDemandedLeavingFTMAN() const { return m_bytes[kDemandedLeavingFTMAN]; }
  void SetDemandedLeavingFTMAN(std::uint8_t v) { m_bytes[kDemandedLeavingFTMAN] = v; }
  std::uint8_t GetMinLimitMinGrn() const { return m_bytes[kMinLimitMinGrn]; }
  void SetMinLimitMinGrn(std::uint8_t v) { m_bytes[kMinLimitMinGrn] = v; }
  std::uint8_t GetMaxLimitMinGrn() const { return m_bytes[kMaxLimitMinGrn]; }
  void SetMaxLimitMinGrn(std::uint8_t v) { m_bytes[kMaxLimitMinGrn] = v; }
  std::uint8_t GetRedDriveLines() const { return m_bytes[kRedDriveLines]; }
  void SetRedDriveLines(std::uint8_t v) { m_bytes[kRedDriveLines] = v; }
  std::uint8_t GetAmberDriveLines() const { return m_bytes[kAmberDriveLines]; }
  void SetAmberDriveLines(std::uint8_t v) { m_bytes[kAmberDriveLines] = v; }
  std::uint8_t GetGreenDriveLines() const { return m_bytes[kGreenDriveLines]; }
  void SetGreenDriveLines(std::uint8_t v) { m_bytes[kGreenDriveLines] = v; }
  // 0 while the setting is not set (255).
  std::uint8_t GetFailFlash() const;
  void SetFailFlash(std::uint8_t v) { m_bytes[kFailFlash] = v; }
  bool IsPhaseAssocDefaulted() const { return m_bytes[kPhaseAssocDefaulted] != 0; }
  void SetPhaseAssocDefaulted() { m_bytes[kPhaseAssocDefaulted] = 1; }
  std::uint8_t GetPDDTime() const { return m_bytes[kPDDTime]; }
  void SetPDDTime(std::uint8_t v) { m_bytes[kPDDTime] = v; }
  std::uint8_t GetPDXTimeInt() const { return m_bytes[kPDXTimeInt]; }
  void SetPDXTimeInt(std::uint8_t v) { m_bytes[kPDXTimeInt] = v; }
  std::uint8_t GetPDXTimeDec() const { return m_bytes[kPDXTimeDec]; }
  void SetPDXTimeDec(std::uint8_t v) { m_bytes[kPDXTimeDec] = v; }
  std::uint8_t GetCMXTime() const { return m_bytes[kCMXTime]; }
  void SetCMXTime(std::uint8_t v) { m_bytes[kCMXTime] = v; }
  std::uint8_t GetCDY0Time() const { return m_bytes[kCDY0Time]; }
  void SetCDY0Time(std::uint8_t v) { m_bytes[kCDY0Time] = v; }
  std::uint8_t GetCDY1Time() const { return m_bytes[kCDY1Time]; }
  void SetCDY1Time(std::uint8_t v) { m_bytes[kCDY1Time] = v; }
  std::uint8_t GetCRDTime() const { return m_bytes[kCRDTime]; }
  void SetCRDTime(std::uint8_t v) { m_bytes[kCRDTime] = v; }
  std::uint8_t GetPreTimedMax() const { return m_bytes[kPreTimedMax]; }
  void SetPreTimedMax(std::uint8_t v) { m_bytes[kPreTimedMax] = v; }

  // ---- relations to other phases (one entry per phase, at most one set)
  // The position of the associated phase, 255 when none.
  std::uint8_t GetAssociatedPhase() const;
  // Clears every entry, then sets entry index to value (an index past the end only clears).
  void SetAssociatedPhase(std::uint8_t index, std::uint8_t value);
  // The position of the phase demanded revertively, 255 when none.
  std::uint8_t GetRevDem() const;
  // Clears every entry, then sets entry index to 1 (an index past the end only
  // clears; 254 means none).
  void SetRevDem(std::uint8_t index);
  const ByteArray& GetAssociatedPhases() const { return m_arrays[kAssociatedPhase]; }
  const ByteArray& GetRevDems() const { return m_arrays[kRevertiveDemand]; }

  // ---- the 8 time sets; element getters give 0 past the end, setters 1
  const ByteArray& GetMaxGreens() const { return m_arrays[kMaxGreens]; }
  std::uint8_t GetMaxGreen(std::uint8_t index) const { return ArrayElement(kMaxGreens, index); }
  int SetMaxGreens(const ByteArray& source) { return CopyArray(kMaxGreens, source); }
  int SetMaxGrn(std::uint8_t index, std::uint8_t value);
  const ByteArray& GetLatTims() const { return m_arrays[kLeavingTimes]; }
  std::uint8_t GetLatTim(std::uint8_t index) const { return ArrayElement(kLeavingTimes, index); }
  int SetLatTims(const ByteArray& source) { return CopyArray(kLeavingTimes, source); }
  int SetLatTim(std::uint8_t index, std::uint8_t value);
  const ByteArray& GetLatDecTims() const { return m_arrays[kLeavingTimesFractions]; }
  std::uint8_t GetLatTimDec(std::uint8_t index) const { return ArrayElement(kLeavingTimesFractions, index); }
  int SetLatDecTims(const ByteArray& source) { return CopyArray(kLeavingTimesFractions, source); }
  int SetLatTimDec(std::uint8_t index, std::uint8_t value);

  // ---- input names; element getters give "" past the end; setters give 1
  // past the end and for a name that cannot be stored in a list field
  const QStringList& GetVADemInputs() const { return m_lists[kDemandByVA]; }
  QString GetVADemInput(std::uint8_t index) const { return ListItem(kDemandByVA, index); }
  int SetVADemInputs(const QStringList& source) { return CopyList(kDemandByVA, source); }
  int SetVADemInput(std::uint8_t index, const QString& name);
  const QStringList& GetVAExtInputs() const { return m_lists[kExtendedByVA]; }
  QString GetVAExtInput(std::uint8_t index) const { return ListItem(kExtendedByVA, index); }
  int SetVAExtInputs(const QStringList& source) { return CopyList(kExtendedByVA, source); }
  int SetVAExtInput(std::uint8_t index, const QString& name);
  const QStringList& GetUTCDemInputs() const { return m_lists[kDemandByUTC]; }
  QString GetUTCDemInput(std::uint8_t index) const { return ListItem(kDemandByUTC, index); }
  int SetUTCDemInputs(const QStringList& source) { return CopyList(kDemandByUTC, source); }
  int SetUTCDemInput(std::uint8_t index, const QString& name);
  const QStringList& GetUTCExtInputs() const { return m_lists[kExtendedByUTC]; }
  QString GetUTCExtInput(std::uint8_t index) const { return ListItem(kExtendedByUTC, index); }
  int SetUTCExtInputs(const QStringList& source) { return CopyList(kExtendedByUTC, source); }
  int SetUTCExtInput(std::uint8_t index, const QString& name);
  const QStringList& GetOnCrossInputs() const { return m_lists[kOnCrossing]; }
  QString GetOnCrossInput(std::uint8_t index) const { return ListItem(kOnCrossing, index); }
  int SetOnCrossInputs(const QStringList& source) { return CopyList(kOnCrossing, source); }
  int SetOnCrossInput(std::uint8_t index, const QString& name);
  const QStringList& GetKerbsideInputs() const { return m_lists[kKerbside]; }
  QString GetKerbsideInput(std::uint8_t index) const { return ListItem(kKerbside, index); }
  int SetKerbsideInputs(const QStringList& source) { return CopyList(kKerbside, source); }
  int SetKerbsideInput(std::uint8_t index, const QString& name);
  const QStringList& GetOldDemands() const { return m_lists[kOldDemands]; }

  // ---- push button / kerbside pairs
  const QStringList& GetPushbuttonKerbsideAssocs() const { return m_lists[kPushbuttonKerbside]; }
  // An index outside the list raises the invalid-argument error. False (and
  // nothing stored) for a name that cannot be stored in a list field.
  bool SetPushbuttonKerbsideAssoc(int index, const QString& name);
  // Keeps the pairs consistent with the VA demand inputs and the kerbside detectors.
  void UpdatePushbuttonKerbsideAssocs();
  // The same update on copies of a phase's pairs, old demands and defaulted
  // flag (a screen made for printing shows the pairs without changing the phase).
  static void UpdatePushbuttonKerbsideAssocs(const QStringList& demands, const QStringList& kerbside,
                                             QStringList& pairs, QStringList& oldDemands, bool& defaulted);

 private:
  // The member holding the value of a row of the field table.
  FieldValue ValueOf(const FieldDef& field);
  std::uint8_t ArrayElement(ByteArrayField array, std::uint8_t index) const;
  QString ListItem(TextListField list, std::uint8_t index) const;
  int CopyArray(ByteArrayField array, const ByteArray& source);
  int CopyList(TextListField list, const QStringList& source);
  // Sets one element; message names the setter in the out-of-range developer message.
  int SetArrayElement(ByteArrayField array, std::uint8_t index, std::uint8_t value, const char* message);
  int SetListItem(TextListField list, std::uint8_t index, const QString& name, const char* setter);
  int AddPerPhaseEntryAt(ByteArray& array, std::uint8_t position, const char* name);

  std::array<std::uint8_t, kByteFieldCount> m_bytes{};
  std::array<QString, kTextFieldCount> m_texts;
  std::array<ByteArray, kByteArrayCount> m_arrays;
  std::array<QStringList, kTextListCount> m_lists;
  char m_direction = 'M';

  FieldBinding m_fields;
};
