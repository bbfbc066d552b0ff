#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "allocation/HWAllocate.h"

// The allocator of the 96-line controllers Rask and Murv (and, through
// CAHWAllocateKelmo, Kelmo): a fixed map where line n lies on port n / 8 and
// port 11 is the CPU board's output port, used as two groups of four. Every
// line of the fixed map gets its terminal block and number by the board
// layout of the model, the aspect drives twelve a block, and the report lists
// the boards row by row. The layouts and item rules are those of the
// controllers built with the KTD option, as every 96-line controller is.
class CAHWAllocateDursa : public CAHWAllocate {
 public:
  // Aspect drives a terminal block.
  static constexpr int kDrivesPerBlock = 12;

  int Init() override;
  std::uint8_t AllocateIO() override;
  QString GetItemQuantityText(std::uint16_t item) const override;

 protected:
  // The number of I/O boards the lines need (CDInputsOutputs::GetNumIOBoardsRequired).
  virtual int CountIOBoards() const;

  // Option flags, set by Init from "Con Options:" (case-sensitive substring
  // tests, so "SE" sets E too) and the site data.
  bool m_bOptLO = false;
  // More than two lamp switch cards.
  bool m_bManyLampSwitchCards = false;
  // Non-UK kit, or the site fails to hardware flashing.
  bool m_bOptE = false;
  bool m_bOptP = false;
  bool m_bOptSE = false;

 private:
  // Terminal blocks for a run of ports (CDInputsOutputs::AssignTerminals);
  // firstNumber is where the first block's numbering starts.
  void Blocks(const QStringList& names, int perBlock, int firstLine, int ports, int skippedPorts,
              int furtherPorts, int firstNumber);
  // The same walk with every name empty: the lines lose block and number.
  void NoBlocks(int names, int perBlock, int firstLine, int ports, int skippedPorts, int furtherPorts,
                int firstNumber);
  void Row(int stringId);
  void LayOutRaskOrKelmo();
  std::uint8_t LayOutMurv();
  void LayOutAspectDrives();

  QString ItemQuantity(std::uint16_t item) const;
  int LampSupplyQuantity(std::uint16_t item) const;
};
