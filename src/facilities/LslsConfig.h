#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "facilities/LslsAllocator.h"
#include "facilities/LslsCard.h"

class StructureChange;

// The LSLS configuration of the ELV controllers (Vimbo ELV, Kelmo ELV, Pelko
// ELV), section "[LslsConfig]": six LSLS cards of 32 outputs, which phase
// aspect or switched sign each output drives being decided by the current
// output allocator, automatic or manual by the site data's
// automatic-allocation setting. The object owns that allocator, asks it to
// lay out a card, and passes the structure hooks and the queries of the
// screens and the configuration build on to it. On the other models it
// writes, reads and checksums nothing.
class CDLslsConfig : public CDConfigItem, public ConfigSingleton<CDLslsConfig> {
 public:
  static constexpr const char* kClassName = "CDLslsConfig";
  static constexpr int kCards = 6;
  // Reversal kit types ("ReversalKitType:").
  static constexpr int kCabinetKit = 0;  // "CAB"
  static constexpr int kRackKit = 1;     // "RACK"
  static constexpr int kKitNotSet = 2;   // "Unknown"
  // The cards argument of the queries meaning the cards in use.
  static constexpr int kCardsInUse = 255;

  static QString GetSectionHeader();
  ~CDLslsConfig() override;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // An allocator's list lines add to their list however many there are.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  // ---- sensor limits, by controller model
  // The highest sensor number an LSLS output may use: 96 on Pelko ELV
  // hardware, 48 on the other models.
  static std::uint8_t GetMaxSensors();
  // The configuration build checks the sensor numbers below this: 97 on
  // Pelko ELV hardware, 52 on the other models.
  static std::uint8_t GetSensorCheckBound();

  // ---- allocator
  // Makes the allocator match the site data's automatic-allocation setting
  // (automatic when set or without site data): a new one, or on a change
  // one of the other kind that takes over the old one's outputs. Nothing
  // without the object.
  static void SelectAllocator();
  CDLslsAllocator* GetAllocator() const { return m_allocator.get(); }
  // Card n (0 to 5) with its outputs laid out by the allocator; null past
  // card 6. The reversed flags follow the general configuration's kit type
  // first when it changed.
  CDLslsCard* GetCard(int n);
  // Kit 0 (cabinet): cards 3 and 6 reversed, the others not; kit 1 (rack):
  // none reversed; another value leaves the flags. The kit is stored.
  void ApplyKitType(int kit);
  void SetCardReversed(int n, int flag);
  int GetReversalKitType() const { return m_reversalKitType; }
  // After an allocation: the cards in use, counted from card 1 to the last
  // card that carries an output with a phase (an empty card before it is
  // fitted too). Every walk over the cards in use goes over cards 1 to this.
  int GetNumCardsUsed();
  // The outputs sensor (1 first) watches, appended to list (only the first
  // unless all); the phase number of the last one, 0 when none.
  std::uint8_t GetSensorOutputs(int sensor, CDLslsAllocator::OutputList& list, bool all);
  // The order the output allocation dialog arranged (the manual allocator only).
  void SetManualOutputs(const CDLslsAllocator::OutputList& list);
  // The automatic allocator lays the cards out afresh.
  void ResetAllocation();

  // ---- queries of the configuration build; 0 without an allocator
  // Over the cards in use, slot by slot: the outputs of that phase number
  // and colour (CDLslsOutput's numbers) with a sensor, counting each change
  // of sensor from the previous one counted (the first counts).
  std::uint8_t CountPhaseColourSensors(std::uint8_t phase, std::uint8_t colour);
  // The outputs on the first cards (kCardsInUse: the cards in use) with the
  // same sensor, colour and phase as output.
  int CountMatchingOutputs(const CDLslsOutput& output, int cards);
  // True when sensor lies above GetMaxSensors - 4 x cards (kCardsInUse:
  // the cards in use).
  bool IsSensorAboveCardRange(int sensor, int cards);

  // ---- structure hooks of real phases, passed to the allocator when there is one
  static void DelLastRealPhase();
  static void DelPhaseAt(std::uint8_t position);
  static void AppendRealPhase();
  static void AddRealPhaseAt(std::uint8_t position);
  static StructureChange& StructureHooks();

 private:
  friend class ConfigSingleton<CDLslsConfig>;
  CDLslsConfig();

  static bool IsElvModel();
  static bool AutomaticAllocationWanted();
  static std::unique_ptr<CDLslsAllocator> MakeAllocator(bool manual);
  void DeleteAllocator();
  // Skips the rest of the section; 0 at "**EOO", 1 at the end of the file.
  int SkipToEndOfObject(TextLineFile& file);
  void WriteLines(TextLineFile& file);
  int CardsOrInUse(int cards);

  std::array<CDLslsCard, kCards> m_cards;
  std::unique_ptr<CDLslsAllocator> m_allocator;
  int m_reversalKitType = kKitNotSet;
};
