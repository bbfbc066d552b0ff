#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "facilities/LslsOutput.h"

class CDLslsCard;
class CDPhase;

// An LSLS output allocator of the ELV controllers: decides which card output
// drives which phase aspect or switched sign, and which lamp monitoring
// sensor watches it. The LSLS configuration owns one, automatic or manual by
// the site data's automatic-allocation setting. Both kinds write sensor types
// and load types into the lamp monitoring data as they take and free sensors.
class CDLslsAllocator : public CDConfigItem {
 public:
  // References to outputs the allocator owns; the caller never deletes them.
  using OutputList = std::vector<CDLslsOutput*>;
  using OwnedOutputs = std::vector<std::unique_ptr<CDLslsOutput>>;

  // Colour indexes of the per-phase lists.
  static constexpr int kRedIndex = 0;
  static constexpr int kAmberIndex = 1;
  static constexpr int kGreenIndex = 2;
  static constexpr int kColours = 3;
  // Phase indexes an output can name (phase numbers 1 to 32).
  static constexpr int kPhases = 32;
  // Cards an allocator lays out.
  static constexpr int kCards = 6;
  // GetPhaseSensor's colour index meaning any colour.
  static constexpr int kAnyColour = 255;
  // A phase's drive-line count that was never set.
  static constexpr std::uint8_t kCountNotSet = 255;

  // ---- structure hooks (real phases only; the phase list has already changed)
  virtual void DelLastRealPhase() = 0;
  // The other three, for both kinds: a fresh allocation while not configured,
  // else the phase's outputs move with it and the switched signs follow.
  void DelPhaseAt(std::uint8_t position);
  void AppendRealPhase();
  void AddRealPhaseAt(std::uint8_t position);

  // Appends the outputs that sensor (1 first) watches to list: only the first
  // one unless all. The phase number of the last one appended, 0 when none,
  // or when the sensor is 0 or above CDLslsConfig::GetMaxSensors.
  virtual std::uint8_t GetSensorOutputs(int sensor, OutputList& list, bool all) = 0;
  // The manual allocator's list length, gaps included; 0 for the automatic one.
  virtual int GetNumManualOutputs() const = 0;
  // Fills card n (0 to 5) with references to the outputs it carries, in
  // slot order when inOrder, from slot 31 down otherwise. Runs the
  // allocation first while the allocate-on-fill flag is set.
  virtual void FillCardOutputs(CDLslsCard& card, int n, bool inOrder) = 0;
  virtual void ClearOutputs() = 0;
  // Brings the outputs in line with the phases' drive lines and the site
  // data's switched signs: afresh while not configured, else adjusting.
  void PerformOutputAllocation();
  // An output for switched sign n on its aspect drive "S<n>"; false (no
  // output, no sensor taken) when the drive is missing or names no phase
  // an output can carry.
  virtual bool AddSwitchedSignOutput(int n) = 0;
  virtual bool RemoveSwitchedSignOutput(int n) = 0;
  virtual std::uint8_t GetNumSwitchedSignOutputs() const = 0;
  // Puts every switched-sign output on the phase and colour of its drive.
  virtual void UpdateSwitchedSignOutputs() = 0;
  virtual bool IsManual() const = 0;
  // Takes over the outputs of an allocator of the other kind, as that one
  // lays them out on the cards; other is left without outputs. Outputs it
  // lays out on no card are deleted.
  virtual void CopyFrom(CDLslsAllocator& other) = 0;
  // The order the output allocation dialog arranged: each non-null entry is
  // copied, in order; the caller keeps the entries it made. Only the manual
  // allocator acts on it.
  virtual void SetManualOutputs(const OutputList& list) = 0;
  virtual void ResetToDefaults() {}
  // The first sensor from 1 to CDLslsConfig::GetMaxSensors that watches no
  // output; 0 when every one does.
  std::uint8_t GetFirstFreeSensor();
  // The first sensor other than 0 of phase index p's outputs of colour index
  // c (any colour for kAnyColour); 0 when none.
  virtual std::uint8_t GetPhaseSensor(int p, int c) = 0;

  int GetConfigured() const { return m_configured; }
  // The next allocation lays the cards out afresh.
  void ClearConfigured() { m_configured = 0; }
  int GetAllocateOnFill() const { return m_allocateOnFill; }
  void SetAllocateOnFill(int flag) { m_allocateOnFill = flag; }

  // Colour index of a per-phase list to colour: 0 Red, 1 Amber, 2 Green, else 0.
  static std::uint8_t IndexToColour(int index);
  // Colour to colour index: Green 2, Amber 1, Red and anything else 0.
  static int ColourToIndex(std::uint8_t colour);

 protected:
  // The checksum bytes of one output: sensor, phase, colour, switched-sign flag, sign number.
  static void AddOutputToCrc(std::uint8_t* crc, const CDLslsOutput& output);
  // A phase was deleted at index a: its outputs go (their sensors freed), the
  // later phases' outputs move down one phase.
  virtual void RemovePhase(int a) = 0;
  // A phase was inserted at index a: the outputs from a move up one phase.
  virtual void InsertPhase(int a) = 0;
  // Gives up every output it owns (emptying its lists), for CopyFrom.
  virtual OwnedOutputs TakeOutputs() = 0;
  // TakeOutputs of another allocator.
  static OwnedOutputs TakeOutputsOf(CDLslsAllocator& other) { return other.TakeOutputs(); }
  // The six cards of another allocator, in slot order, from one allocation:
  // an allocation between two cards could replace outputs of the first.
  static std::vector<CDLslsCard> CardsOf(CDLslsAllocator& other);

  // What the allocation reads of phase index i.
  struct PhaseDrives {
    std::uint8_t counts[kColours] = {kCountNotSet, kCountNotSet, kCountNotSet};  // red, amber, green
    bool waitIndicator = false;  // its lamp sequence uses amber as a wait indicator
    int failFlashIndex = -1;     // colour index of the fail-flash aspect; -1 none
  };
  static PhaseDrives DrivesOf(const CDPhase& phase);
  // DrivesOf the phase at index i as the allocation takes it: a real phase
  // whose three counts were never set (the Phase Type and Conditions screen
  // has not been stored since it was added) has the one output per colour
  // that the screen shows for it and stores at its next store.
  static PhaseDrives DrivesToAllocate(int i, const CDPhase& phase);

  // The two ways of PerformOutputAllocation, once the lamp monitoring data is there.
  virtual void AllocateAfresh() = 0;
  virtual void AdjustAll() = 0;
  // Where an output of a fresh allocation goes: phase index i, colour index c.
  using PlaceOutput =
      std::function<void(int i, int c, const PhaseDrives& drives, std::unique_ptr<CDLslsOutput> output)>;
  // The fresh allocation of every phase, in phase order: its sensors taken
  // and typed, each of its outputs handed to place, red, amber then green;
  // then an output for each of the site data's switched signs.
  void AllocatePhasesAfresh(const PlaceOutput& place);
  // The adjusting step of one colour of one phase, to wanted outputs.
  using AdjustColour = std::function<void(int i, int c, std::uint8_t wanted, bool waitIndicator)>;
  // Adjusts every colour that a phase's drives count, then brings the
  // switched signs in line with the site data and their drives.
  void AdjustPhases(const AdjustColour& adjust);
  static int FailFlashIndexOf(int phaseIndex);
  static bool HardwareFailFlash();
  static std::uint8_t SiteSwitchedSigns();

  // Sensor 0 (none) and sensors the lamp monitoring data has no entry for
  // are left alone.
  static void SetSensorType(std::uint8_t sensor, std::uint8_t type);
  static void FreeSensorLoad(std::uint8_t sensor);
  // The lamp monitoring data the allocation writes to, created when missing;
  // false (with the developer message) when it cannot be had.
  static bool HasLampMonitoringData();

  // The sensor of a new output of phase index i and colour index c in the
  // adjusting step: the phase's sensor, for a wait indicator's amber the
  // amber sensor, else a free one with its sensor type set.
  std::uint8_t SensorForNewOutput(int i, int c, bool waitIndicator);

  // The aspect drive of sign n: its phase index (below 32) and colour index.
  static bool FindSignDrive(int n, int& phaseIndex, int& colourIndex);

  static std::unique_ptr<CDLslsOutput> MakeOutput(int phaseIndex, int colourIndex, std::uint8_t sensor);
  // The output of switched sign n on a free sensor (now a switched tube's),
  // and the phase and colour indexes of its drive; null, no sensor taken,
  // as AddSwitchedSignOutput refuses a sign.
  std::unique_ptr<CDLslsOutput> MakeSignOutput(int n, int& phaseIndex, int& colourIndex);
  // As many switched-sign outputs as the site data has signs: the missing
  // ones added, those past the last sign removed. Nothing without site data.
  void BringSwitchedSignsToSite();
  // The phases the allocation runs over.
  static int PhasesInList();

  // ---- section lines shared by both kinds
  static const QString kConfiguredKey;  // "LslsConfigured:"
  // The values of a line: each up to the next ',' read as "%d"; reading
  // stops at the first that is not a number.
  static std::vector<std::int64_t> ReadValues(const QString& value);
  // The common body of Load: the configured flag's line, and each line of
  // listKey that holds anything, its values given to readList.
  int LoadLines(
      TextLineFile& file, const char* className, const QString& listKey,
      const std::function<void(const std::vector<std::int64_t>& values, const QString& line)>& readList);
  // The outputs of a list line, `fields` values each after the `head`
  // values that place the list (the last of them the count): each output
  // value must be a whole number a byte holds. False, with the line named
  // and the list held kept whole, when one is not or the count is negative.
  // Otherwise the complete outputs the line holds, at most the count, are
  // `groups`; a line ending before the count's last output is named as read
  // in part, and values past it as entries no output takes.
  static bool CheckOutputs(const std::vector<std::int64_t>& values, const QString& line, std::size_t head,
                           std::size_t fields, std::size_t& groups);
  // Writes the configured flag's line, then the lines; 0, or the cause of
  // the file error after its report.
  int SaveLines(TextLineFile& file, const char* className, const QStringList& lines) const;

  int m_configured = 0;
  int m_allocateOnFill = 1;
};
