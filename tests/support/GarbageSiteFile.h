#pragma once

#include <QByteArray>
#include <QtGlobal>

// A site file of distinct garbage lines after a valid header: short lines,
// lines whose screen is no number, and records of handled screens whose
// values are out of range, each line different from every other. The text,
// at least `size` bytes, is handed to `take` a piece of about a megabyte at a
// time, so that a large file need never sit in memory whole.
template <typename Take>
void MakeGarbageSiteFile(qint64 size, Take&& take) {
  constexpr qsizetype kPiece = 1024 * 1024;
  QByteArray bytes;
  for (const char* line :
       {"0001   REALPHAS  4", "0001   DUMPHAS   0", "0001   STAGES    4", "0001   NUMSTRM   2"})
    bytes += QByteArray(line) + "\r\n";
  qint64 taken = 0;
  quint64 state = 88172645463325252ULL;
  for (qint64 n = 0; taken + bytes.size() < size; ++n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    switch (n % 3) {
      case 0: bytes += "g" + QByteArray::number(n, 36) + "\r\n"; break;
      case 1:
        bytes += "X" + QByteArray::number(state % 1000) + "   KEY" + QByteArray::number(n, 36) + " junk\r\n";
        break;
      default: bytes += "0110   BMETIM01  " + QByteArray::number(300 + n) + "\r\n"; break;
    }
    if (bytes.size() > kPiece) {
      taken += bytes.size();
      take(bytes);
      bytes.clear();
    }
  }
  take(bytes);
}
