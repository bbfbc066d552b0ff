#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "allocation/HWAllocate.h"

class CCardIOConfig;

// The allocator of the card-based controller Vimbo, and the machinery its
// relatives share: the kit index, the card counters, the line-terminal
// setter and the card layout report. The I/O is a list of cards; every used
// card gets a place in the controller's racks, written into the terminal
// block of its lines. Serial I/O cards pair up in the I/O positions of
// racks 1 and 2, backplanes fill the LT positions, and a card that does not
// fit is left to special instructions ("S.I."), marked manually allocated.
class CAHWAllocateVimbo : public CAHWAllocate {
 public:
  // "There were some boards which could not be Allocated. ..."
  static constexpr int kBoardsNotAllocated = 42050;

  std::uint8_t AllocateIO() override;
  QString GetTemplateFileName() const override;
  QString GetItemQuantityText(std::uint16_t item) const override;

  // The kit index of the configuration for a cabinet colour variant; 0 when
  // no kit fits.
  virtual int GetKitIndex(int variant) const;
  // The kit index of the stored "Kit Variant:"; a value past the three
  // variants is the index itself.
  int GetKit() const;
  // Used "Serial IO 24/4" (and "24/0") cards, and those "24/16" cards that
  // could be 24/4s; one less on a rack that uses the CPU's own I/O.
  virtual int CountSerialIO24_4Cards() const;
  // Used "Serial IO 24/16" cards that cannot be 24/4s.
  virtual int CountSerialIO24_16Cards() const;
  // Block and number of one line, or of count lines from the first when all.
  void SetLineTerminals(int firstLine, const QString& block, const QString& number, int count, bool all);
  // The card by card layout: a row per port of every used card, then the
  // CPU and the integral OTU/OMU.
  QString BuildCardReport() const;

  // The rack position of every card, as the report shows it (one run).
  const QStringList& CardPositions() const { return m_arrCardPositions; }
  bool IsTwoRacks() const { return m_bTwoRacks; }

 protected:
  // The counters of pass 1, which the extra-low-voltage allocation takes over.
  struct SerialPass {
    int inPair = 0;         // serial cards in the current pair (J)
    int pairs = 0;          // completed pairs (P)
    bool leftToSi = false;  // a card was left to special instructions (S)
  };
  // Clears every card's lines and places the serial I/O cards and the
  // external SDE/SA unit.
  SerialPass PlaceSerialCards();
  void ShowNotAllocated() const;
  const CCardIOConfig& Cards() const;
  CCardIOConfig& EditCards();
  bool IsCardUsed(int n) const;
  int LampSwitchCards() const;
  int KitType() const;         // T
  int KitTypeOptions() const;  // O
  // The kit index by kit type and options and the number of lamp switch
  // cards; the kits of the options run on from firstOptionKit.
  int CardKitIndex(int variant, int firstOptionKit) const;
  // Item texts: "%4d" of a count, empty for 0.
  static QString Quantity(int count);
  // Numbers count lines of a backplane from firstLine in its block: A1 to A4,
  // then B1, and on; number runs on from the card before.
  void NumberBackplaneLines(int firstLine, int count, const QString& block, int& number);
  // Records the position of backplane n; one left to special instructions
  // gets "S.I." on its lines instead of its block. True when it was left.
  bool PlaceBackplane(int n, const QString& block);
  // The quantity text of an item (empty when the item is not needed); the
  // data objects are there. GetItemQuantityText blanks an empty text.
  virtual QString ItemQuantity(std::uint16_t item) const;
  // The lamp load "Lamp Power:" / "Volts:" x 230; false when either is 0.
  bool LampLoad(float& load) const;
  // Lamp-supply bands of items 26 and 27 (band 1 or 2) for kit index k.
  bool LampSupplyBand(int band, int k) const;
  // The used cards of a type.
  int CountUsedCards(std::uint32_t type) const;
  // The Pelko families' counters: types 0 and 3 as 24/4 (one less on a
  // rack that uses the CPU's own I/O), type 1 as 24/16, no downgrading.
  int CountPelkoSerialIO24_4Cards() const;
  int CountPelkoSerialIO24_16Cards() const;

  QStringList m_arrCardPositions;
  bool m_bTwoRacks = false;
};

// The allocator of Pelko and Pelko LED: Vimbo's placement with Pelko's kit
// indices, counters and item rules.
class CAHWAllocatePelko : public CAHWAllocateVimbo {
 public:
  CAHWAllocatePelko() { m_bTwoRacks = false; }
  QString GetTemplateFileName() const override;
  int GetKitIndex(int variant) const override;
  int CountSerialIO24_4Cards() const override;
  int CountSerialIO24_16Cards() const override;

 private:
  QString ItemQuantity(std::uint16_t item) const override;
};
