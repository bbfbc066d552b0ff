#pragma once

#include "linksim/SimulatedProgrammer.h"

// An Elan programmer's remote command line: each command ends with CR LF and
// is answered with one line after the busy time.
class SimulatedElan : public SimulatedProgrammer {
 public:
  ~SimulatedElan() override { StopThread(); }

 protected:
  void TakeByte(char byte) override;
};
