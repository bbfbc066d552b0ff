#pragma once

#include <QByteArray>
#include <cstdint>

// The answer flags of the USB programmer's remote control: 0 not yet known,
// 1 good, -1 refused or failed. The server's callbacks set them while the
// waits let events run; each wait resets the flag it reads first. They are
// process-wide and keep their values between runs.
struct UsbAnswerFlags {
  std::int32_t connected = 0;
  std::int32_t disconnected = 0;
  std::int32_t clientReady = 0;
  std::int32_t deviceSelected = 0;
  std::int32_t fileLoaded = 0;
  std::int32_t blankCheck = 0;
  std::int32_t programming = 0;
  std::int32_t insertionError = 0;

  // Sets the flags an answer line of the application stands for: whole
  // texts, compared with case; anything else changes nothing.
  void Apply(const QByteArray& answer);

  static UsbAnswerFlags& Get();
};
