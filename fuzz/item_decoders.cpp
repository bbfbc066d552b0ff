// Feeds bytes to the item format decoders: each call takes a format (one of
// the map's names or an unknown one), a kind, a chunk offset, the defaults
// flag and a length from the input, then local and controller bytes; the
// calls share one decoder, so the paired formats meet their partners.
#include <cstddef>
#include <cstdint>

#include "link/CPProgController.h"
#include "prom/ItemDifference.h"

namespace {

const char* const kFormats[] = {
    "FAZBIT",  "FAZDEC",    "FAZINT",   "FIXED",  "FX2INT",      "FXFINT",       "IGNORE1", "INTBIT",
    "INTDEC",  "INTFAZ",    "INTHEX",   "INTINT", "NFZBIT",      "NONINT",       "NX2INT",  "NX4DEC",
    "NX4INT",  "NX32INT",   "XCDT",     "XDATE",  "XDGP",        "XDETF0",       "XDETF1",  "XPCA",
    "XTDY",    "XTSD",      "XTSH",     "XTTB",   "RLMDATA",     "NX5INT",       "UNKNOWN", "XCDT1",
    "XKRT",    "NONDEC",    "NX8AINT ", "NXPINT", "LRTNX8X6INT", "LRTNX6INTINT", "NX3INT",  "NX3DEC1",
    "NX3DEC2", "LLFINTBIT", "NOSUCH",
};
constexpr std::size_t kFormatCount = sizeof(kFormats) / sizeof(kFormats[0]);
constexpr std::size_t kCallHeader = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPProgController link;
  std::size_t at = 0;
  while (size - at >= kCallHeader) {
    const std::uint8_t* call = data + at;
    const char* format = kFormats[call[0] % kFormatCount];
    const int kind = call[1] % 4;
    const int u = call[2] * 8;
    const int defaults = call[3] & 1;
    const int n = call[4] | ((call[5] & 0x03) << 8);
    at += kCallHeader;
    // Local and controller bytes of the same length, as far as the input goes.
    const std::size_t half = std::min<std::size_t>((size - at) / 2, static_cast<std::size_t>(n) + 8);
    const QByteArray local(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(half));
    const QByteArray controller(reinterpret_cast<const char*>(data + at + half),
                                static_cast<qsizetype>(half));
    at += 2 * half;

    link.SetImageBytes(QByteArray(6, '\0') + local);
    link.SetGroup(0, 900, controller);
    link.CurrentDefaultRecord() = QByteArray(4, '\0') + QByteArray(1, static_cast<char>(half & 0xFF)) +
                                  QByteArray(1, static_cast<char>(half >> 8)) + local;
    link.AddItemDifferences(QStringLiteral("M-X"), QString::fromLatin1(format), QStringLiteral("D-"),
                            call[3] >> 4, 371, n, call[2], 6, static_cast<int>(half), kind, defaults, u);
  }
  CIItemDifference::DeleteAll();
  return 0;
}
