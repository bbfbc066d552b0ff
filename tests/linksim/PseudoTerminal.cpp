#include "linksim/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
void MakeRaw(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return;
  cfmakeraw(&settings);
  tcsetattr(fd, TCSANOW, &settings);
}
}  // namespace

PseudoTerminal::PseudoTerminal() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  MakeRaw(master_);
  MakeRaw(slave_);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  slavePath_ = QString::fromLocal8Bit(name);
}

int PseudoTerminal::WaitingAtSlave() const {
  int waiting = 0;
  if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &waiting) != 0) return 0;
  return waiting;
}

int PseudoTerminal::WaitingAtMaster() const {
  int waiting = 0;
  if (master_ < 0 || ::ioctl(master_, FIONREAD, &waiting) != 0) return 0;
  return waiting;
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}
