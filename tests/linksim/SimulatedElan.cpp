/*
 * Gathers bytes up to CR, ignores LF, and hands over the line.
 */
#include "linksim/SimulatedElan.h"

void SimulatedElan::TakeByte(char byte) {
  if (byte == '\n') return;
  if (byte != '\r') {
    line_.append(byte);
    return;
  }
  const QByteArray command = line_;
  line_.clear();
  Act(command);
}
