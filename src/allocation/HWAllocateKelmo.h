#pragma once

#include "allocation/HWAllocateDursa.h"

// The allocator of the Kelmo: the Rask's board layout (without the notes on
// the CPU's X3 socket) and its own template, whose only rules are the PROM
// identification items 901 to 903.
class CAHWAllocateKelmo : public CAHWAllocateDursa {
 public:
  QString GetTemplateFileName() const override;
  QString GetItemQuantityText(std::uint16_t item) const override;
};
