#include "foundation/PlainTextFile.h"

#include <iconv.h>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/FileError.h"
#include "foundation/SaveFile.h"

namespace {

constexpr qsizetype kBlockSize = 64 * 1024;
constexpr qsizetype kSmallBlockSize = 4 * 1024;
// Characters of a line read in one run by the line reader; a run stopped by
// refused bytes delivers only the runs completed before it.
constexpr qsizetype kRunLength = 128;

int g_plainCodePage = 1252;

// Windows-1252 at 0x80 to 0x9F; the five unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t DecodeCp1252(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// The Windows-1252 byte of a character; "?" when the code page has none.
char EncodeCp1252(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i)
    if (kCp1252High[i] == unit) return static_cast<char>(0x80 + i);
  return '?';
}

// Code page 936 (simplified Chinese): ASCII in one byte, a lead byte 0x81 to
// 0xFE and a trail byte 0x40 to 0xFE (not 0x7F) for the rest. The system's
// converter does the table look-ups.
class Cp936 {
 public:
  Cp936() : toUnicode_(iconv_open("UTF-16LE", "CP936")), fromUnicode_(iconv_open("CP936", "UTF-16LE")) {}
  ~Cp936() {
    if (toUnicode_ != kNone) iconv_close(toUnicode_);
    if (fromUnicode_ != kNone) iconv_close(fromUnicode_);
  }
  bool Usable() const { return toUnicode_ != kNone && fromUnicode_ != kNone; }

  static bool IsLead(int byte) { return byte >= 0x81 && byte <= 0xFE; }
  static bool IsTrail(int byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

  // The character of a two-byte sequence; "?" when it has none.
  char16_t Decode(unsigned char lead, unsigned char trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[4] = {};
    if (Convert(toUnicode_, in, 2, reinterpret_cast<char*>(out), sizeof out) != 2) return u'?';
    return char16_t(out[0] | (out[1] << 8));
  }
  // The bytes of a character (one or two) written to out; "?" when it has none.
  int Encode(char16_t unit, char* out) {
    const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const int made = Convert(fromUnicode_, in, 2, out, 2);
    if (made > 0) return made;
    out[0] = '?';
    return 1;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  // Converts one character; the number of bytes made, or 0.
  static int Convert(iconv_t converter, const char* in, std::size_t inSize, char* out, std::size_t outSize) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* source = const_cast<char*>(in);
    char* target = out;
    std::size_t left = outSize;
    if (iconv(converter, &source, &inSize, &target, &left) == std::size_t(-1) || inSize != 0) return 0;
    return int(outSize - left);
  }
  iconv_t toUnicode_;
  iconv_t fromUnicode_;
};

Cp936& Cp936Converter() {
  thread_local Cp936 converter;
  return converter;
}

bool IsContinuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

PlainTextFile::PlainTextFile() = default;

PlainTextFile::~PlainTextFile() {
  try {
    Close();
  } catch (const FileError&) {
    // Nobody is left to tell; a caller that cares calls Commit() or Close().
  }
}

void PlainTextFile::SetFilePath(const QString& path) {
  if (path.isNull()) throw std::invalid_argument("PlainTextFile::SetFilePath: no path");
  path_ = path;
}

bool PlainTextFile::SetPlainCodePage(int codePage) {
  if (codePage != 1252 && codePage != 936) return false;
  if (codePage == 936 && !Cp936Converter().Usable()) return false;
  g_plainCodePage = codePage;
  return true;
}

int PlainTextFile::PlainCodePage() { return g_plainCodePage; }

QString PlainTextFile::DecodePlain(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  for (qsizetype i = 0; i < size; ++i) {
    const unsigned char byte = data[i];
    if (g_plainCodePage == 1252) {
      text += QChar(DecodeCp1252(byte));
    } else if (byte < 0x80) {
      text += QChar(char16_t(byte));
    } else if (byte == 0x80) {
      text += QChar(char16_t(0x20AC));
    } else if (!Cp936::IsLead(byte) || i + 1 == size || !Cp936::IsTrail(data[i + 1])) {
      // A byte that cannot follow the lead is left for the next character.
      text += u'?';
    } else {
      text += QChar(Cp936Converter().Decode(byte, data[i + 1]));
      ++i;
    }
  }
  return text;
}

bool PlainTextFile::Open(const QString& path, unsigned flags, int* cause) {
  Close();
  SetFilePath(path);
  writing_ = (flags & (modeWrite | modeCreate)) != 0;
  const bool wholeFile = (flags & modeCreate) && !(flags & modeNoTruncate);
  std::unique_ptr<QIODevice> device;
  QIODevice::OpenMode mode = QIODevice::Unbuffered;
  if (wholeFile) {
    auto* saveFile = new SaveFile(path);
    device.reset(saveFile);
    mode |= QIODevice::WriteOnly;
  } else {
    device = std::make_unique<QFile>(path);
    mode |= writing_ ? (QIODevice::WriteOnly | QIODevice::Append) : QIODevice::ReadOnly;
  }
  openOsError_ = 0;
  errno = 0;
  if (!device->open(mode)) {
    const int error = errno;
    openOsError_ = error;
    if (cause) *cause = error ? FileError::CauseFromErrno(error) : int(FileError::Generic);
    writing_ = false;
    return false;
  }
  if (wholeFile) saveFile_ = static_cast<SaveFile*>(device.get());
  ownedDevice_ = std::move(device);
  device_ = ownedDevice_.get();
  endOfFile_ = false;
  metLineFeed_ = false;
  if (cause) *cause = FileError::None;
  return true;
}

bool PlainTextFile::OpenDevice(QIODevice* device, unsigned flags) {
  Close();
  if (!device || !device->isOpen()) return false;
  if (path_.isNull()) path_ = QStringLiteral("");
  device_ = device;
  writing_ = (flags & (modeWrite | modeCreate)) != 0;
  endOfFile_ = false;
  metLineFeed_ = false;
  return true;
}

void PlainTextFile::Commit() {
  if (!device_) return;
  Flush();
  if (saveFile_) {
    errno = 0;
    if (!saveFile_->commit()) {
      const int error = errno ? errno : EIO;
      Reset();
      RaiseError(error);
    }
  }
  Reset();
}

void PlainTextFile::Close() {
  if (!device_) return;
  if (saveFile_) {
    saveFile_->cancelWriting();
    Reset();
    return;
  }
  try {
    if (writing_) Flush();
  } catch (const FileError&) {
    Reset();
    throw;
  }
  Reset();
}

void PlainTextFile::Reset() {
  if (ownedDevice_ && !saveFile_) ownedDevice_->close();
  ownedDevice_.reset();  // a save not committed discards its temporary file
  saveFile_ = nullptr;
  device_ = nullptr;
  writing_ = false;
  in_.clear();
  inPos_ = inEnd_ = 0;
  out_.clear();
}

void PlainTextFile::RaiseError(int errnoValue) const { throw FileError::FromErrno(errnoValue, path_); }

// ---- reading

bool PlainTextFile::Refill() {
  if (!device_ || writing_) return false;
  // Large blocks, but no larger than what is left of a file; a file that
  // seems to be at its end is still asked for a small block (it may grow, or
  // not know its size).
  qint64 want = kBlockSize;
  if (!device_->isSequential())
    want = std::clamp<qint64>(device_->bytesAvailable(), kSmallBlockSize, kBlockSize);
  if (in_.size() < want) in_.resize(want);
  inPos_ = inEnd_ = 0;
  errno = 0;
  const qint64 got = device_->read(in_.data(), want);
  if (got < 0) RaiseError(errno ? errno : EIO);
  inEnd_ = got;
  return got > 0;
}

int PlainTextFile::NextRawByte() {
  if (inPos_ == inEnd_ && !Refill()) return -1;
  return static_cast<unsigned char>(in_[inPos_++]);
}

int PlainTextFile::NextByte() {
  const int byte = NextRawByte();
  if (byte != '\r') return byte;
  if (inPos_ == inEnd_ && !Refill()) return byte;
  if (in_[inPos_] != '\n') return byte;
  ++inPos_;
  return '\n';
}

QByteArray PlainTextFile::PeekBytes(qsizetype count) {
  if (!device_ || writing_) return {};
  if (inPos_ == inEnd_) Refill();
  if (inEnd_ - inPos_ < count) {
    // Keep the unread bytes and add behind them until enough are there.
    in_ = in_.mid(inPos_, inEnd_ - inPos_);
    inPos_ = 0;
    inEnd_ = in_.size();
    in_.resize(count);
    while (inEnd_ < count) {
      errno = 0;
      const qint64 got = device_->read(in_.data() + inEnd_, count - inEnd_);
      if (got < 0) RaiseError(errno ? errno : EIO);
      if (got == 0) break;
      inEnd_ += got;
    }
  }
  return QByteArray(in_.constData() + inPos_, std::min(count, inEnd_ - inPos_));
}

void PlainTextFile::SkipBytes(qsizetype count) {
  for (qsizetype i = 0; i < count && NextRawByte() >= 0; ++i) {
  }
}

PlainTextFile::RunEnd PlainTextFile::ReadRun(char16_t* out, qsizetype maxCount, qsizetype& stored) {
  stored = 0;
  if (!device_ || writing_) {
    endOfFile_ = true;
    return RunEnd::EndOfFile;
  }
  const RunEnd end =
      encoding_ == Encoding::Utf8 ? ReadUtf8Run(out, maxCount, stored) : ReadPlainRun(out, maxCount, stored);
  if (end == RunEnd::LineFeed) metLineFeed_ = true;
  return end;
}

PlainTextFile::RunEnd PlainTextFile::ReadPlainRun(char16_t* out, qsizetype maxCount, qsizetype& n) {
  const bool singleByte = g_plainCodePage == 1252;
  while (n < maxCount) {
    if (inPos_ == inEnd_ && !Refill()) {
      endOfFile_ = true;
      return RunEnd::EndOfFile;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(in_.constData());
    qsizetype pos = inPos_;
    while (pos < inEnd_ && n < maxCount && data[pos] != '\r' && (singleByte || data[pos] < 0x80)) {
      const unsigned char byte = data[pos++];
      out[n++] = DecodeCp1252(byte);
      if (byte == '\n') {
        inPos_ = pos;
        return RunEnd::LineFeed;
      }
    }
    inPos_ = pos;
    if (n == maxCount || pos == inEnd_) continue;
    const int byte = NextByte();
    if (byte < 0x80) {  // a carriage return, perhaps of a line end
      out[n++] = char16_t(byte);
      if (byte == '\n') return RunEnd::LineFeed;
    } else {
      out[n++] = ReadCp936(byte);
    }
  }
  return RunEnd::Full;
}

char16_t PlainTextFile::ReadCp936(int lead) {
  if (lead == 0x80) return 0x20AC;
  if (!Cp936::IsLead(lead)) return u'?';
  // A byte that cannot follow the lead is left for the next character.
  if (inPos_ == inEnd_ && !Refill()) return u'?';
  const auto trail = static_cast<unsigned char>(in_[inPos_]);
  if (!Cp936::IsTrail(trail)) return u'?';
  ++inPos_;
  return Cp936Converter().Decode(static_cast<unsigned char>(lead), trail);
}

PlainTextFile::RunEnd PlainTextFile::ReadUtf8Run(char16_t* out, qsizetype maxCount, qsizetype& n) {
  while (n < maxCount) {
    if (inPos_ == inEnd_ && !Refill()) {
      endOfFile_ = true;
      return RunEnd::EndOfFile;
    }
    // Plain ASCII goes straight across.
    const auto* data = reinterpret_cast<const unsigned char*>(in_.constData());
    qsizetype pos = inPos_;
    while (pos < inEnd_ && n < maxCount && data[pos] < 0x80 && data[pos] != '\r') {
      const unsigned char byte = data[pos++];
      out[n++] = byte;
      if (byte == '\n') {
        inPos_ = pos;
        return RunEnd::LineFeed;
      }
    }
    inPos_ = pos;
    if (n == maxCount || pos == inEnd_) continue;

    const int lead = NextByte();
    if (lead < 0x80) {  // a carriage return, perhaps of a line end
      out[n++] = char16_t(lead);
      if (lead == '\n') return RunEnd::LineFeed;
      continue;
    }
    // Continuation bytes, overlong two-byte leads and four-byte sequences are refused.
    if (lead < 0xC2 || lead >= 0xF0) return RunEnd::Refused;
    const int b1 = NextByte();
    if (!IsContinuation(b1)) return RunEnd::Refused;
    if (lead < 0xE0) {
      out[n++] = char16_t(((lead & 0x1F) << 6) | (b1 & 0x3F));
      continue;
    }
    const int b2 = NextByte();
    if (!IsContinuation(b2)) return RunEnd::Refused;
    // Overlong forms and surrogate halves are taken as they are.
    out[n++] = char16_t(((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
  }
  return RunEnd::Full;
}

PlainTextFile::RunEnd PlainTextFile::ReadLineRun(QString& line) {
  // The buffer grows with the longest line met, up to the longest delivered
  // (without bound when whole lines are read).
  if (lineBuffer_.empty()) lineBuffer_.resize(256);
  qsizetype n = 0;
  RunEnd end = RunEnd::Full;
  for (;;) {
    qsizetype got = 0;
    end = ReadRun(lineBuffer_.data() + n, qsizetype(lineBuffer_.size()) - n, got);
    n += got;
    if (end != RunEnd::Full || (!wholeLines_ && n == kMaxLineLength)) break;
    const std::size_t grown = lineBuffer_.size() * 2;
    lineBuffer_.resize(wholeLines_ ? grown : std::min<std::size_t>(grown, kMaxLineLength));
  }
  qsizetype keep = n;
  if (end == RunEnd::LineFeed) keep = n - 1;
  if (end == RunEnd::Refused) keep = n - n % kRunLength;
  // A line exactly as long as a read delivers has no rest to deliver: were
  // its line end left, the next read would make an empty line of it that the
  // file does not hold.
  if (end == RunEnd::Full && TakeLineEndAfterFullRun()) end = RunEnd::LineFeed;
  line.resize(keep);
  if (keep > 0)
    std::memcpy(static_cast<void*>(line.data()), lineBuffer_.data(), std::size_t(keep) * sizeof(char16_t));
  return end;
}

bool PlainTextFile::TakeLineEndAfterFullRun() {
  const QByteArray next = PeekBytes(2);
  qsizetype lineEnd = 0;
  if (next.startsWith('\n'))
    lineEnd = 1;
  else if (next == QByteArrayLiteral("\r\n"))
    lineEnd = 2;
  if (lineEnd == 0) return false;
  SkipBytes(lineEnd);
  metLineFeed_ = true;
  return true;
}

bool PlainTextFile::ReadString(QString& line) {
  const RunEnd end = ReadLineRun(line);
  // A last line without its line end is still a line of a plain text file.
  return end != RunEnd::EndOfFile || !line.isEmpty();
}

bool PlainTextFile::ReadWholeLine(QString& line, qint64* wholeLength) {
  RunEnd end = ReadLineRun(line);
  const bool delivered = end != RunEnd::EndOfFile || !line.isEmpty();
  // Whatever follows a full line up to its line feed is dropped; refused
  // bytes of a UTF-8 file end the skipping as they end a line. The rest is
  // only counted, up to its last character that is not white space.
  qint64 length = line.size();
  qint64 skipped = 0;
  QString rest;
  while (end == RunEnd::Full) {
    end = ReadLineRun(rest);
    qsizetype last = rest.size();
    while (last > 0 && rest[last - 1].isSpace()) --last;
    if (last > 0) length = line.size() + skipped + last;
    skipped += rest.size();
  }
  if (wholeLength) *wholeLength = length;
  return delivered;
}

qint64 PlainTextFile::GetLength() const {
  if (!device_ || device_->isSequential()) return 0;
  return device_->size() + (writing_ ? out_.size() : 0);
}

qint64 PlainTextFile::GetPosition() const {
  if (!device_) return 0;
  if (writing_) return device_->pos() + out_.size();
  return device_->pos() - (inEnd_ - inPos_);
}

bool PlainTextFile::SeekToBegin() {
  if (!device_ || writing_ || device_->isSequential() || !device_->seek(0)) return false;
  inPos_ = inEnd_ = 0;
  endOfFile_ = false;
  metLineFeed_ = false;
  static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
  if (encoding_ == Encoding::Utf8 && PeekBytes(kByteOrderMark.size()) == kByteOrderMark)
    SkipBytes(kByteOrderMark.size());
  return true;
}

char16_t* PlainTextFile::ReadString(char16_t* buffer, unsigned maxCount) {
  qsizetype n = 0;
  const RunEnd end = ReadRun(buffer, maxCount, n);
  if (end == RunEnd::Refused || n == 0) return nullptr;
  buffer[n] = 0;
  return buffer;
}

unsigned PlainTextFile::Read(void* buffer, unsigned count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  unsigned done = 0;
  for (int byte; done < count && (byte = NextRawByte()) >= 0;)
    bytes[done++] = static_cast<unsigned char>(byte);
  return done;
}

// ---- writing

void PlainTextFile::Write(const void* buffer, unsigned count) {
  WriteBytes(static_cast<const char*>(buffer), count);
}

void PlainTextFile::WriteString(const QString& text) { WriteEncoded(text); }

void PlainTextFile::WriteBytes(const char* data, qsizetype size) {
  if (!device_ || !writing_) RaiseError(EBADF);
  out_.append(data, size);
  if (out_.size() >= kBlockSize) Flush();
}

void PlainTextFile::WriteEncoded(const QString& text) {
  if (!device_ || !writing_) RaiseError(EBADF);
  const qsizetype start = out_.size();
  out_.resize(start + text.size() * 3);  // the longest encoding of a unit (a line feed takes two)
  char* p = out_.data() + start;
  const char16_t* unit = reinterpret_cast<const char16_t*>(text.utf16());
  const char16_t* const end = unit + text.size();
  if (encoding_ == Encoding::Utf8) {
    // Each 16-bit unit by itself, surrogate halves included, so that every
    // text comes back exactly as it was written.
    for (; unit != end; ++unit) {
      const char16_t c = *unit;
      if (c < 0x80) {
        if (c == '\n') *p++ = '\r';
        *p++ = static_cast<char>(c);
      } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  } else if (g_plainCodePage == 1252) {
    for (; unit != end; ++unit) {
      if (*unit == '\n') *p++ = '\r';
      *p++ = EncodeCp1252(*unit);
    }
  } else {
    for (; unit != end; ++unit) {
      if (*unit < 0x80) {
        if (*unit == '\n') *p++ = '\r';
        *p++ = static_cast<char>(*unit);
      } else {
        p += Cp936Converter().Encode(*unit, p);
      }
    }
  }
  out_.resize(p - out_.constData());
  if (out_.size() >= kBlockSize) Flush();
}

void PlainTextFile::Flush() {
  if (out_.isEmpty()) return;
  errno = 0;
  const qint64 written = device_->write(out_);
  const int error = errno;
  const bool complete = written == out_.size();
  out_.resize(0);
  if (!complete) RaiseError(error ? error : EIO);
}
