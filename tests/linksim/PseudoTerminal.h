#pragma once

#include <QString>

// A pseudo-terminal pair in raw mode: the program under test opens the
// slave device by its path, a simulated peer talks through the master.
// The slave stays open here as well, so the pair lives on while the program
// opens and closes its side.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return master_ >= 0; }
  int MasterFd() const { return master_; }
  QString SlavePath() const { return slavePath_; }
  // Bytes the peer sent that wait in the device for the program to read.
  int WaitingAtSlave() const;
  // Bytes the program sent that wait in the device for the peer to read.
  int WaitingAtMaster() const;
  // Nanoseconds a character takes at the speed and character size the
  // program set on its side (start bit, data bits, parity bit, stop bits);
  // 0 when the speed is not one of the standard rates.
  qint64 CharacterTimeNs() const;
  // The peer goes: the program's side of the line hangs up.
  void CloseMaster();

 private:
  int master_ = -1;
  int slave_ = -1;
  QString slavePath_;
};
