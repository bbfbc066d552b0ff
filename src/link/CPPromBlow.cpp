/*
 * Reads a PROM image file into memory, checks it, and gives it out again as hexadecimal text
 * records, either line by line to a caller or straight to a serial port. A load takes the length
 * and checksum from the file header, fills two byte stores in order and compares the computed
 * checksum with the header's. The output side then draws from the same stores, so a load has to
 * come first; the declared length bounds both directions. Loading and sending report through one
 * optional progress window, whose cancel flag they poll.
 */
#include "link/CPPromBlow.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>

#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/CPSerialPort.h"
#include "prom/PromImage.h"

namespace {

constexpr int kOutOfMemory = 41907;       // "Cannot Allocate Memory\nError During Binary File Load"
constexpr int kFileTooLarge = 41908;      // "Binary PROM file is too Large\nThis application will terminate"
constexpr int kOpenErrorCaption = 42088;  // "PROM File (QBN) Open Error"
// "File Checksum (%d), Calculated Checksum (%d)\n\nError during view differences. ..."
constexpr int kChecksumMismatch = 42089;
const QString kLoadingCaption = QStringLiteral("Loading configuration File");

constexpr qint64 kReadChunk = 4096;
constexpr int kLineWriteTimeoutMs = 50;
constexpr int kDrainPauseMs = 5;

// Not owned; a reader that is destroyed while registered here withdraws itself.
CPPromBlow* g_current = nullptr;

// Needs four bytes from at onwards. The bytes 10 27 00 00 give 0x2710, which is 10000.
std::uint32_t ReadLittleEndian32(const QByteArray& bytes, int at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

void AppendLittleEndian32(QByteArray& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

CPPromBlow::~CPPromBlow() {
  if (g_current == this) g_current = nullptr;
}

CPPromBlow* CPPromBlow::Current() { return g_current; }

void CPPromBlow::SetCurrent(CPPromBlow* reader) { g_current = reader; }

// Null until a byte has gone into that store. The pointer refers into this object and must not
// outlive it.
const QByteArray* CPPromBlow::GetStore(bool second) const {
  const std::optional<QByteArray>& store = second ? second_ : first_;
  return store ? &*store : nullptr;
}

// The window stays the caller's, who must pass null before destroying it.
void CPPromBlow::SetProgressWindow(ProgressWindow* window) {
  progress_ = window;
  progressSteps_ = 0;
}

// A total below 10 has no tenths to step through.
int CPPromBlow::UpdateProgress(std::uint32_t total, std::uint32_t done) {
  if (!progress_) return 0;
  if (progress_->IsCancelled()) return 1;
  const std::uint32_t tenth = total / 10;
  // With a total of 1000 the first step falls due at 100 and the second at 200. A call makes one
  // step at most, so after a large jump later calls catch up.
  if (tenth > 0 && progressSteps_ < done / tenth) {
    ++progressSteps_;
    progress_->StepIt();
  }
  return 0;
}

// The stores come into being with their first byte, so an image that fits the first leaves the
// second absent rather than empty.
CPPromBlow::StoreResult CPPromBlow::StoreByte(char byte) {
  if (!first_) {
    first_.emplace();
    first_->reserve(kStoreSize);
  }
  if (first_->size() < kStoreSize) {
    first_->append(byte);
    return StoreResult::Stored;
  }
  if (!second_) {
    second_.emplace();
    second_->reserve(kStoreSize);
  }
  if (second_->size() >= kStoreSize) return StoreResult::TooLarge;
  second_->append(byte);
  return StoreResult::Stored;
}

std::uint8_t CPPromBlow::Load(const QString& path) {
  path_ = path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowUserText(file.errorString(), MessageButtons::Ok, MessageIcon::Information, 0,
                 LoadText(kOpenErrorCaption));
    return kFailed;
  }
  const std::uint8_t result = LoadFromDevice(file);
  file.close();
  return result;
}

std::uint8_t CPPromBlow::LoadFromDevice(QIODevice& file) {
  QByteArray header = file.read(kFileHeaderSize);
  header.resize(kFileHeaderSize, '\0');  // a short file stores no byte and fails below
  declaredLength_ = ReadLittleEndian32(header, 0);
  storedChecksum_ = ReadLittleEndian32(header, 4);

  bool cancelled = false;
  bool failed = false;
  qint64 stored = 0;
  try {
    // Bytes beyond the declared length are not read. A file that ends early leaves the loop
    // through the empty chunk, and the checksum has to tell.
    while (!cancelled && !failed && stored < declaredLength_) {
      const QByteArray chunk = file.read(std::min<qint64>(kReadChunk, declaredLength_ - stored));
      if (chunk.isEmpty()) break;
      for (const char byte : chunk) {
        if (StoreByte(byte) == StoreResult::TooLarge) {
          ShowUserMessage(kFileTooLarge);
          failed = true;
          // Leaves only the inner loop; the flag ends the outer one.
          break;
        }
        ++stored;
        if (UpdateProgress(declaredLength_, static_cast<std::uint32_t>(stored))) {
          cancelled = true;
          break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ShowUserMessage(kOutOfMemory);
    return kFailed;
  }
  if (failed) return kFailed;
  // Also protects the checksum step, which dereferences the first store unconditionally.
  if (stored == 0) {
    ShowDeveloperText(QStringLiteral("Prom Image Binary File Contained No Data"));
    return kFailed;
  }
  // A cancelled load passes the verification without a mismatch message, so it has to be turned
  // into a failure separately.
  if (!VerifyChecksum(cancelled) || cancelled) return kFailed;
  return 0;
}

bool CPPromBlow::VerifyChecksum(bool cancelled) {
  std::uint32_t running = computedChecksum_;
  running = CIPromImage::Checksum(&*first_, running, false);
  if (second_) running = CIPromImage::Checksum(&*second_, running, false);
  // The sum runs through both stores in order; this closing call adds no bytes, and only its
  // result is comparable with the header's.
  computedChecksum_ = CIPromImage::Checksum(static_cast<const QByteArray*>(nullptr), running, true);
  if (computedChecksum_ == storedChecksum_ || cancelled) return true;
  ShowUserMessage(kChecksumMismatch,
                  {static_cast<int>(storedChecksum_), static_cast<int>(computedChecksum_)});
  return false;
}

int CPPromBlow::LoadWithProgress(const QString& path) {
  std::unique_ptr<ProgressWindow> window = UiServices::Get().OpenWait(kLoadingCaption);
  SetProgressWindow(window.get());
  if (window) {
    window->SetRange(0, 100);
    window->SetStep(10);
  }
  const int result = Load(path);
  // The window is destroyed on return, so the pointer to it is dropped first.
  SetProgressWindow(nullptr);
  return result;
}

// Count 2, address 0x0010 and bytes 01 02 add up to 0x15, so the checksum is EB and the line
// :020010000102EB. The count field holds only eight bits, which limits a record to 255 bytes.
QString CPPromBlow::FormatHexRecord(std::uint16_t count, std::uint16_t address, const QByteArray& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  QString line;
  line.reserve(11 + 2 * bytes.size());
  std::uint8_t sum = 0;
  auto put = [&](std::uint8_t value) {
    line.append(QLatin1Char(kDigits[value >> 4]));
    line.append(QLatin1Char(kDigits[value & 0x0F]));
    sum = static_cast<std::uint8_t>(sum + value);
  };
  line.append(QLatin1Char(':'));
  put(static_cast<std::uint8_t>(count & 0xFF));
  put(static_cast<std::uint8_t>(address >> 8));
  put(static_cast<std::uint8_t>(address & 0xFF));
  put(0);  // record type: data
  for (const char byte : bytes) put(static_cast<std::uint8_t>(byte));
  // Taken before put adds to the sum again; all bytes of the record then total zero modulo 256.
  const std::uint8_t checksum = static_cast<std::uint8_t>(-sum);
  put(checksum);
  return line;
}

QString CPPromBlow::HeaderLine() const {
  QByteArray header;
  AppendLittleEndian32(header, declaredLength_);
  AppendLittleEndian32(header, storedChecksum_);
  return FormatHexRecord(kFileHeaderSize, 0, header);
}

// A line never mixes the two stores: the first one's last line may be short. Each call moves the
// read position on, and an empty result means both are used up.
QByteArray CPPromBlow::TakeLineBytes() {
  auto take = [](const std::optional<QByteArray>& store, qsizetype& taken) -> QByteArray {
    if (!store || taken >= store->size()) return {};
    const qsizetype count = std::min<qsizetype>(kMaxLineBytes, store->size() - taken);
    const QByteArray bytes = store->mid(taken, count);
    taken += count;
    return bytes;
  };
  QByteArray bytes = take(first_, firstTaken_);
  if (bytes.isEmpty()) bytes = take(second_, secondTaken_);
  return bytes;
}

void CPPromBlow::StartLines() {
  nextAddress_ = kFirstDataAddress;
  produced_ = 0;
}

// Addresses are 16-bit, as the controllers read them.
QString CPPromBlow::NextDataLine() {
  if (produced_ >= declaredLength_) return {};
  const QByteArray bytes = TakeLineBytes();
  if (bytes.isEmpty()) return {};
  const auto count = static_cast<std::uint16_t>(bytes.size());
  const QString line = FormatHexRecord(count, nextAddress_, bytes);
  nextAddress_ = static_cast<std::uint16_t>(nextAddress_ + count);
  produced_ += count;
  return line;
}

// The first call must pass true to set the start address and reset the count; an empty string
// afterwards marks the end.
QString CPPromBlow::GetNextHexLine(bool firstLine) {
  if (firstLine) {
    StartLines();
    return HeaderLine();
  }
  return NextDataLine();
}

// Sends the header line, the data lines and the end line, which goes out even after a cancel.
// Returns kFailed for a cancel, otherwise 0.
std::uint8_t CPPromBlow::TransferImage(CPSerialPort& port) {
  std::uint8_t result = 0;
  CPSerialPort::WriteString(port, HeaderLine().toLatin1(), kTerminatorCrLf);
  StartLines();
  while (produced_ < declaredLength_ && result == 0) {
    if (UpdateProgress(declaredLength_, produced_)) {
      result = kFailed;
      break;
    }
    const QByteArray line = NextDataLine().toLatin1();
    if (line.isEmpty()) break;
    // Waits for room in the transmit queue; a port that cannot tell its room
    // (it failed) will not make any, so the wait ends there as well.
    for (;;) {
      // The extra two bytes are the carriage return and line feed.
      const int free = port.TxFree();
      if (free < 0 || free >= line.size() + 2) break;
      UiServices::Get().ProcessEvents();
      if (UpdateProgress(declaredLength_, produced_)) {
        result = kFailed;
        // Ends only the wait: the current line is still written, then dropped with the rest of the
        // queue below.
        break;
      }
      CPSerialPort::WaitMs(&port, kDrainPauseMs);
    }
    CPSerialPort::WriteStringTimed(port, line, kTerminatorCrLf, kLineWriteTimeoutMs);
  }
  // After a cancel what the port still queues of the image is dropped: the
  // end line follows at once instead of after the rest of the image.
  if (result == kFailed) port.ClearTxBuffer();
  CPSerialPort::WriteStringTimed(port, kEndLine, kTerminatorCrLf, kLineWriteTimeoutMs);
  // Let the queue drain while the peer takes bytes (a byte is queued until it
  // can have left the wire); a failed port ends the wait. A cancel meanwhile
  // drops the rest of the image in the same way.
  while (CPSerialPort::IsTxEmpty(port) == 0 && CPSerialPort::IsCtsOn(port) > 0) {
    // Testing result keeps a cancel from being handled twice, which would clear the queue and send
    // the end line again on every pass.
    if (result == 0 && UpdateProgress(declaredLength_, produced_)) {
      result = kFailed;
      port.ClearTxBuffer();
      CPSerialPort::WriteStringTimed(port, kEndLine, kTerminatorCrLf, kLineWriteTimeoutMs);
    }
    CPSerialPort::WaitMs(&port, kDrainPauseMs);
  }
  return result;
}
