/*
 * Builds PROM test data in memory: pattern bytes, optionally led by a firmware record, become file
 * contents once an eight-byte header is put before them.
 */
#include "linksim/PromImageFiles.h"

#include "prom/PromImage.h"

namespace {
void AppendLittleEndian32(QByteArray& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

QByteArray PromImageFile(const QByteArray& image) {
  // The first sum is carried into a second call that has no bytes and passes true; that result
  // goes into the header.
  std::uint32_t checksum = CIPromImage::Checksum(&image, 0, false);
  checksum = CIPromImage::Checksum(static_cast<const QByteArray*>(nullptr), checksum, true);
  QByteArray file;
  AppendLittleEndian32(file, static_cast<std::uint32_t>(image.size()));
  AppendLittleEndian32(file, checksum);
  return file + image;
}

QByteArray PatternBytes(int n) {
  QByteArray bytes(n, '\0');
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

QByteArray ImageWithFirmware(const QByteArray& part, int issue, int size) {
  // Item 1 at offset 0: six data bytes, the part text and the issue.
  QByteArray image("\x01\x00\x00\x00\x06\x00", 6);
  // Padded or cut to five bytes, so the record is 12 bytes long: size 64 adds 52 filler bytes,
  // size 10 still returns 12.
  image += part.leftJustified(5, ' ', true);
  image += static_cast<char>(issue);
  if (image.size() < size) image += PatternBytes(size - static_cast<int>(image.size()));
  return image;
}
