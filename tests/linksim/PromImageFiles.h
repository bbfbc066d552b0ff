#pragma once

#include <QByteArray>

// PROM image files (.QBN) for link tests: the declared length and the image
// checksum, little-endian, then the image bytes.
QByteArray PromImageFile(const QByteArray& image);
// n image bytes of a repeating pattern that no run of equal bytes hides.
QByteArray PatternBytes(int n);
// An image whose first record is PROM item 1 naming the firmware part (five
// characters) and issue, followed by filler records up to `size` bytes.
QByteArray ImageWithFirmware(const QByteArray& part, int issue, int size = 64);
