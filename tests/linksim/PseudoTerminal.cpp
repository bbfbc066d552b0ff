/*
 * Opens a raw terminal pair and lets the peer's end ask how many bytes wait on either side and how
 * long one character lasts. Both descriptors belong to the object, and -1 marks one that is not
 * open. After a failed open or a closed master, the queries that need the lost descriptor return 0
 * instead of failing.
 */
#include "linksim/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace {
// The standard speeds a terminal's settings name.
constexpr std::pair<speed_t, long> kSpeeds[] = {
    {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800},
};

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
  // Only the master is non-blocking: a read there with nothing waiting returns at once.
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

qint64 PseudoTerminal::CharacterTimeNs() const {
  termios settings{};
  // Terminal settings belong to the device, not the descriptor, so this slave descriptor sees what
  // the program set through its own.
  if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) return 0;
  const speed_t speed = cfgetospeed(&settings);
  long baud = 0;
  for (const auto& [code, rate] : kSpeeds) {
    if (code == speed) baud = rate;
  }
  if (baud == 0) return 0;
  int dataBits = 8;
  switch (settings.c_cflag & CSIZE) {
    case CS5: dataBits = 5; break;
    case CS6: dataBits = 6; break;
    case CS7: dataBits = 7; break;
    default: break;
  }
  const int bits =
      1 + dataBits + ((settings.c_cflag & PARENB) ? 1 : 0) + ((settings.c_cflag & CSTOPB) ? 2 : 1);
  // At 9600 baud with 8 data bits, no parity and one stop bit, 10 bits give 1041666 ns, rounded
  // down.
  return bits * 1000000000LL / baud;
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  // Keeps the destructor from closing the same descriptor number again, and makes IsOpen() false.
  master_ = -1;
}

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}
