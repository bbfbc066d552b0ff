#pragma once

#include <QString>
#include <cstdint>

#include "allocation/HWAllocateVimbo.h"

// The allocator of the extra-low-voltage Vimbo, and the base of the Kelmo
// ELV and Pelko ELV allocators. The serial I/O cards are placed as on the
// Vimbo; backplanes fill rack 2 first (2 LT1 to 2 LT6), then rack 1, as far
// as the serial cards leave room. The aspect drives keep their terminal
// blocks: these controllers drive the lamps from LSLS cards.
class CAHWAllocateVimboElv : public CAHWAllocateVimbo {
 public:
  std::uint8_t AllocateIO() override;
  QString GetTemplateFileName() const override;
  int GetKitIndex(int variant) const override;
  // Used "Intelligent Backplane 16/0" cards.
  int CountBackplaneCards() const;

 protected:
  // The LSLS cards in use (running the output allocation); -1 without the
  // LSLS configuration.
  int LslsCardsInUse() const;
  // The kit index of a cabinet (T = 0) on the ELV models.
  int ElvCabinetKitIndex(int variant) const;
  // "Intelligent Backplane 16/0" cards whether used or not, with "Vessor
  // Fitted:" for two of them: the option of item 19.
  bool NeedsBackplaneItem() const;
  // The LSLS cards but one when it applies and there are two or more;
  // "Error" without the LSLS configuration.
  QString LslsQuantity(bool applies) const;

 private:
  QString ItemQuantity(std::uint16_t item) const override;
};

// The allocator of the Kelmo ELV: the ELV placement; its items list takes
// only the PROM identification texts.
class CAHWAllocateKelmoElv : public CAHWAllocateVimboElv {
 public:
  QString GetTemplateFileName() const override;
  QString GetItemQuantityText(std::uint16_t item) const override;
};

// The allocator of the Pelko ELV: the ELV placement with Pelko's counters,
// kit indices and item rules.
class CAHWAllocatePelkoElv : public CAHWAllocateVimboElv {
 public:
  QString GetTemplateFileName() const override;
  int GetKitIndex(int variant) const override;
  int CountSerialIO24_4Cards() const override;
  int CountSerialIO24_16Cards() const override;

 private:
  QString ItemQuantity(std::uint16_t item) const override;
};
