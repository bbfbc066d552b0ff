// Feeds text to the decoders the merge of controller changes reads a
// difference row with: the input up to its first line feed is the mnemonic,
// the rest the controller value.
#include <cstddef>
#include <cstdint>

#include "link/MergeDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype split = text.indexOf(u'\n');
  const QString mnemonic = split < 0 ? text : text.left(split);
  const QString value = split < 0 ? QString() : text.mid(split + 1);
  using namespace MergeDecoders;
  (void)MnemonicNumber(mnemonic);
  (void)MnemonicSecondNumber(mnemonic);
  (void)MnemonicPhase(mnemonic);
  (void)MnemonicSecondPhase(mnemonic);
  (void)MnemonicSecondLetter(mnemonic);
  (void)MnemonicThirdLetter(mnemonic);
  (void)MnemonicThirdChar(mnemonic);
  (void)MnemonicPhasePair(mnemonic);
  (void)ValueInteger(value);
  (void)ValueTenths(value);
  (void)ValueHexadecimal(value);
  (void)ValueFirstWord(value);
  (void)ValueIntegerAfterFirstWord(value);
  (void)ValuePhase(value);
  if (const auto time = ReadClockTime(value)) (void)ClockTimeText(*time);
  return 0;
}
