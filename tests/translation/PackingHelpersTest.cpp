#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "TranslationTestSupport.h"
#include "translation/Common.h"
#include "translation/General.h"

namespace {

const QString kWhere = QStringLiteral("Item, phase B");
const QString kSent = QStringLiteral(" cannot be sent to the controller: it must be from ");

// The error line of a value that does not fit: "<where> - <value> cannot be
// sent to the controller: it must be from <range>."
QString Refused(const char* value, const char* range) {
  return kWhere + QStringLiteral(" - ") + QString::fromUtf8(value) + kSent + QString::fromUtf8(range) + u'.';
}

template <class T>
std::optional<long long> Widened(const std::optional<T>& packed) {
  if (!packed) return std::nullopt;
  return static_cast<long long>(*packed);
}

class PackingHelpersTest : public TranslationTest {};

// Every helper that packs a value into an item, at both ends of what its
// field holds and one past each end: a value that fits is packed with no
// line; one past an end gives its error line and nothing to write.
TEST_F(PackingHelpersTest, EachHelperPacksBothEndsAndRefusesOnePastEitherEnd) {
  const QString time = QStringLiteral("0.0 to 31.8 in steps of 0.2");
  const auto encodeTime = [](long long seconds, long long tenths) {
    return [=] { return Widened(CTCommon::EncodeTime(kWhere, seconds, tenths)); };
  };
  const auto timer = [](const char* text, bool steps200ms) {
    return [=] { return Widened(CTGeneral::EncodeTimerText(kWhere, QString::fromUtf8(text), steps200ms)); };
  };
  const auto toByte = [](long long value) {
    return [=] { return Widened(CTCommon::ToByte(kWhere, value)); };
  };
  const auto toWord = [](long long value) {
    return [=] { return Widened(CTCommon::ToWord(kWhere, value)); };
  };
  const auto address = [](long long base, long long offset) {
    return [=] { return Widened(CTCommon::AddressWord(kWhere, base, offset)); };
  };
  const auto maskBit = [](long long n) { return [=] { return Widened(CTCommon::MaskBit(kWhere, n)); }; };
  const auto sendable = [](long long value) {
    return [=] {
      return CTCommon::Sendable(kWhere, value, 3, 9) ? std::optional<long long>(value) : std::nullopt;
    };
  };
  const auto textBytes = [](char16_t c) {
    return [=]() -> std::optional<long long> {
      const std::optional<ByteArray> bytes = CTCommon::TextBytes(kWhere, QString(QChar(c)));
      if (!bytes) return std::nullopt;
      EXPECT_EQ(bytes->size(), 1u);
      return bytes->empty() ? -1 : (*bytes)[0];
    };
  };
  const struct {
    const char* what;
    std::function<std::optional<long long>()> pack;
    std::optional<long long> packed;  // nothing: refused
    QString line;
  } cases[] = {
      // The time byte: seconds x 8 + tenths / 2, 0.0 to 31.8 s in 0.2 s steps.
      {"time 0.0", encodeTime(0, 0), 0, {}},
      {"time 0.2", encodeTime(0, 2), 1, {}},
      {"time 3.4", encodeTime(3, 4), 26, {}},
      {"time 31.8", encodeTime(31, 8), 252, {}},
      {"time 32.0", encodeTime(32, 0), {}, kWhere + " - 32.0" + kSent + time + u'.'},
      {"time -1.0", encodeTime(-1, 0), {}, kWhere + " - -1.0" + kSent + time + u'.'},
      {"time 31.9", encodeTime(31, 9), {}, kWhere + " - 31.9" + kSent + time + u'.'},
      {"time 0.-1", encodeTime(0, -1), {}, kWhere + " - 0.-1" + kSent + time + u'.'},
      {"time 2.5", encodeTime(2, 5), {}, kWhere + " - 2.5" + kSent + time + u'.'},
      {"time 40.12", encodeTime(40, 12), {}, kWhere + " - 40.12" + kSent + time + u'.'},
      // Conditioning timers: the time byte in 200 ms steps, whole seconds otherwise.
      {"timer 0.0", timer("0.0", true), 0, {}},
      {"timer 31.8", timer("31.8", true), 252, {}},
      {"timer 32", timer("32", true), {}, kWhere + " - 32.0" + kSent + time + u'.'},
      {"timer 31.9", timer("31.9", true), {}, kWhere + " - 31.9" + kSent + time + u'.'},
      {"timer 2.5 in 200 ms steps", timer("2.5", true), {}, kWhere + " - 2.5" + kSent + time + u'.'},
      {"timer -1.0 in 200 ms steps", timer("-1.0", true), {}, kWhere + " - -1.0" + kSent + time + u'.'},
      // Texts the conditioning timers screen accepts, read as it reads them.
      {"timer .4", timer(".4", true), 2, {}},
      {"timer 2.", timer("2.", true), 16, {}},
      {"timer with blanks", timer(" 31.8 ", true), 252, {}},
      {"timer of blanks", timer("  ", true), 0, {}},
      {"timer -0.4", timer("-0.4", true), {}, kWhere + " - -0.4" + kSent + time + u'.'},
      {"timer -0 s", timer("-0", false), 0, {}},
      {"timer 5 with a blank after", timer("5 ", false), 5, {}},
      {"timer 7 s", timer("7", false), 7, {}},
      {"timer 0 s", timer("0", false), 0, {}},
      {"timer 255 s", timer("255", false), 255, {}},
      {"timer 256 s", timer("256", false), {}, Refused("256", "0 to 255 in steps of 1")},
      {"timer -1 s", timer("-1", false), {}, Refused("-1", "0 to 255 in steps of 1")},
      {"timer 2.5 s", timer("2.5", false), {}, Refused("2.5", "0 to 255 in steps of 1")},
      // Bytes, words, word addresses and the bits of a 32-bit mask.
      {"byte 0", toByte(0), 0, {}},
      {"byte 255", toByte(255), 255, {}},
      {"byte -1", toByte(-1), {}, Refused("-1", "0 to 255")},
      {"byte 256", toByte(256), {}, Refused("256", "0 to 255")},
      {"word 0", toWord(0), 0, {}},
      {"word 65535", toWord(65535), 65535, {}},
      {"word -1", toWord(-1), {}, Refused("-1", "0 to 65535")},
      {"word 65536", toWord(65536), {}, Refused("65536", "0 to 65535")},
      {"address 0 + 0", address(0, 0), 0, {}},
      {"address 65504 + 31", address(65504, 31), 65535, {}},
      {"address 65505 + 31", address(65505, 31), {}, Refused("65536", "0 to 65535")},
      {"bit 0", maskBit(0), 0x1, {}},
      {"bit 31", maskBit(31), 0x80000000LL, {}},
      {"bit -1", maskBit(-1), {}, Refused("-1", "0 to 31")},
      {"bit 32", maskBit(32), {}, Refused("32", "0 to 31")},
      {"range 3", sendable(3), 3, {}},
      {"range 9", sendable(9), 9, {}},
      {"range 2", sendable(2), {}, Refused("2", "3 to 9")},
      {"range 10", sendable(10), {}, Refused("10", "3 to 9")},
      // Names, a byte a character.
      {"character U+0000", textBytes(0x0000), 0, {}},
      {"character U+00FF", textBytes(0x00FF), 255, {}},
      {"character U+0100",
       textBytes(0x0100),
       {},
       kWhere + QStringLiteral(" - ") + QChar(0x0100) +
           " cannot be sent to the controller: each character must be from U+0000 to U+00FF."},
  };
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    EXPECT_EQ(c.pack(), c.packed) << c.what;
    EXPECT_EQ(ErrorLines(), c.line.isEmpty() ? QStringList() : QStringList{c.line}) << c.what;
    EXPECT_TRUE(WarningLines().isEmpty()) << c.what;
  }
}

// A timer text that does not read is the caller's to report (once for the
// item): the helper gives nothing and adds no line of its own.
TEST_F(PackingHelpersTest, ATimerTextThatDoesNotReadIsLeftToTheCaller) {
  for (const char* text : {"abc", "x.4", "-.4", " -"}) {
    bool unreadable = false;
    EXPECT_EQ(CTGeneral::EncodeTimerText(kWhere, QString::fromUtf8(text), true, &unreadable), std::nullopt)
        << text;
    EXPECT_TRUE(unreadable) << text;
  }
  bool unreadable = true;
  EXPECT_EQ(CTGeneral::EncodeTimerText(kWhere, QString(), true, &unreadable), 0);
  EXPECT_FALSE(unreadable);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

}  // namespace
