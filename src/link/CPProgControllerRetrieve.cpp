// Retrieve Configuration (over the binary protocol or as an Intel-hex dump)
// and Convert outstation file: both end in one parser of the item stream,
// which checks, expands and saves the configuration source.
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <memory>
#include <new>

#include "foundation/ConfigurationFiles.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/SaveFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPProgController.h"
#include "link/ControllerActivity.h"
#include "link/HandsetTrace.h"
#include "prom/compression/CompressionRoundTrip.h"

namespace {

constexpr int kFamilyNotServed = 42371;
constexpr int kFirmwareTooOld = 41856;
constexpr int kEspLowestIssue = 19;
// "A controller handset interface is about to be displayed where the Dursa level 2 access code must be
// entered."
constexpr int kEnterLevel2 = 41882;
// "Configuration data has been successfully retrieved and saved on the PC."
constexpr int kRetrieved = 41884;
constexpr int kNotRetrieved = 41885;  // "No configuration data has been retrieved from the controller."
// "The controller has failed to respond to commands to start the configuration retrieval sequence. ..."
constexpr int kNoRetrieveStart = 41888;
// "Error has occurred during retrieval of the configuration data from the controller."
constexpr int kDumpError = 41836;
constexpr int kRecordLength = 41837;    // "Length of Intel Hex record is invalid"
constexpr int kConversion = 41838;      // "Error Converting Intel Hex record to Binary"
constexpr int kAddressShort = 41839;    // "Address specified in Intel Hex record is invalid"
constexpr int kLoadAddress = 41840;     // "Inconsistent Load Address in Intel Record"
constexpr int kRecordType = 41841;      // "Unknown Record type in intel hex record"
constexpr int kEndAddress = 41842;      // "Address invalid in end of file record (should be 0)"
constexpr int kDataShort = 41843;       // "Data Length in intel hex record is too short"
constexpr int kChecksumLength = 41844;  // "Length of Checksum Record is invalid"
constexpr int kChecksum = 41845;        // "Checksum Calculated for Intel Hex Record is invalid"
constexpr int kUnknownItem = 41846;     // "Unknown configuration item in retrieved data"
constexpr int kInvalidItem = 41847;     // "Invalid Configuration Item found in the retrieved data"
constexpr int kInvalidLength = 41848;   // "Invalid Configuration Item %d Length found in the retrieved data"
constexpr int kInvalidOffset = 41849;   // "Invalid Configuration Item %d offset found in the retrieved data"
constexpr int kInvalidDataLength = 41850;  // "Invalid Configuration Data Length found in the retrieved data"
// "Unable to uncompress the configuration data which resides in the controller."
constexpr int kCannotExpand = 41851;
// "The CRC generated when uncompressing the configuration data does not match the expected value."
constexpr int kCrcMismatch = 41852;
constexpr int kSaveTitle = 41853;   // "Save Retrieved Configuration data to required name"
constexpr int kDumpRecord = 41854;  // "Please wait - uploading configuration data - Record number %d"
// "The current controller configuration PROM does not contain any configuration data which can be retrieved."
constexpr int kNothingToRetrieve = 41890;
constexpr int kOutOfSequence = 41902;  // "Inconsistent data received, item id out of sequence."
constexpr int kNoDataAndCrc = 41903;   // "Unable to obtain both Data and a CRC."
// "Error: Configuration data save suspect.\n\nPlease retry using an alternative destination file or
// directory."
constexpr int kSaveSuspect = 40282;
constexpr int kSourceFilter = 42080;      // "Source Data File"
constexpr int kOutstationFilter = 42383;  // "QV27 Compressed Files"
constexpr int kSelectSource = 40240;      // "Select Existing Site Source Data"
// "The file %s holds %d bytes; an outstation file holds at most %d bytes. It has not been converted."
constexpr int kOutstationTooLarge = 90303;

constexpr int kFirstSourceItem = 480;
constexpr int kLastSourceItem = 499;
constexpr int kWholeSourceItem = 836;
constexpr int kCrcItem = 837;
constexpr int kOldCrcItem = 443;
constexpr int kReadRequestLength = 6;
constexpr int kDumpLineLength = 100;
constexpr int kShortestDumpLine = 10;  // a line this long or shorter ends the dump
constexpr char kEndRecord[] = ":00000001FF";
constexpr std::uint32_t kHexAddressLimit = 0x10000;

const QString kCrLf = QStringLiteral("\r\n");

// A field of upper-case hex digits.
enum class Field { Ok, Short, Bad };

Field ReadHex(const QString& line, qsizetype& at, int digits, unsigned& value) {
  value = 0;
  if (at + digits > line.size()) return Field::Short;
  for (int i = 0; i < digits; ++i) {
    const QChar c = line.at(at + i);
    unsigned digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c.unicode() - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c.unicode() - u'A' + 10;
    } else {
      return Field::Bad;
    }
    value = value * 16 + digit;
  }
  at += digits;
  return Field::Ok;
}

int Word(const QByteArray& bytes, qsizetype at) {
  return static_cast<std::uint8_t>(bytes.at(at)) | (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

// A name proposed from outside text loses what could lead it elsewhere.
QString SafeFileName(QString name) {
  QString kept;
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/' || c == u'\\') continue;
    kept.append(c);
  }
  while (kept.contains(QLatin1String(".."))) kept.remove(QLatin1String(".."));
  return kept;
}

}  // namespace

// --- The command ------------------------------------------------------------

int CPProgController::UploadController() {
  ResetHexDecoder();
  if (OpenPort() != 0) return 1;
  auto fail = [this] {
    ClosePort();
    ShowUserMessage(kNotRetrieved);
    return 1;
  };
  if (ConnectController() != 0) return fail();
  QString reply;
  if (session_.SendCommand(QStringLiteral("PIC"), reply, 0, 0, false) != 0) return fail();
  if (IsFamilyNotServed(reply)) {
    ShowUserMessage(kFamilyNotServed);
    return fail();
  }
  const bool useEsp = CheckControllerFirmware(reply, kEspLowestIssue, kFirmwareTooOld, true, false) == 0;
  if (!useEsp) {
    Debug_Output(
        QStringLiteral("UploadController: No ESP (Robust) protocol support, checking for alternative.\n"));
    if (CheckControllerFirmware(reply, kSendLowestIssue, kFirmwareTooOld, false, false) != 0) return fail();
  }
  ShowUserMessage(kEnterLevel2);
  OpenHandsetWindow();
  if (session_.SendCommand(QStringLiteral("CIC"), reply, 0, 0, false) != 0) return fail();
  int result = 1;
  if (useEsp) {
    Debug_Output(QStringLiteral("UploadController: Using ESP (robust) protocol.\n"));
    result = RetrieveConfigurationESPP(reply);
  } else {
    Debug_Output(QStringLiteral("UploadController: Using original Hex Dump (less robust) protocol.\n"));
    result = RetrieveHexDump(reply);
  }
  ClosePort();
  ShowUserMessage(result == 0 ? kRetrieved : kNotRetrieved);
  return result == 0 ? 0 : 1;
}

int CPProgController::RetrieveConfigurationESPP(const QString& naming) {
  wholeReceived_.clear();
  retrieved_.clear();
  if (StartBinaryLink() != 0) return 1;
  retryTotal_ = 0;
  for (int item = kFirstSourceItem; item <= kLastSourceItem; ++item) {
    wholeReceived_.clear();
    Debug_Output(
        QStringLiteral("RetrieveConfigurationESPP: Attempting to upload data item no %1\r\n").arg(item));
    QByteArray request;
    BuildItemMessage(request, item, kReadRequestLength, true, kReadItem, 0);
    if (UploadData(request, kRetrievedData) != 1) return 1;
    Debug_Output(QStringLiteral("RetrieveConfigurationESPP: Uploaded data item no %1\r\n").arg(item));
  }
  readPosition_ = 0;
  return ParseRetrievedStream(naming, false);
}

int CPProgController::RetrieveHexDump(const QString& naming) {
  QString reply;
  if (session_.SendCommand(guards_.RetrieveCommand(), reply, 2, 1, true) != 0) {
    ShowUserMessage(kNoRetrieveStart);
    return 1;
  }
  // The program paces the controller line by line with RTS.
  port_->UseRtsCts(false);
  port_->SetRts(false);
  textArray_.clear();
  bool failed = false;
  bool cancelled = false;
  for (;;) {
    port_->ClearError();
    port_->SetRts(true);
    QByteArray line;
    const int status = CPSerialPort::ReadStringTimed(*port_, line, kDumpLineLength + 1, kTerminatorCrLf,
                                                     timings_.dumpLineMs);
    port_->SetRts(false);
    if (line.size() > kShortestDumpLine) {
      if (status != kSerialOk || textArray_.size() >= kMaxDumpLines) {
        ShowUserMessage(kDumpError);
        failed = true;
        break;
      }
      textArray_.append(QString::fromLatin1(line));
    } else {
      if (textArray_.isEmpty() || !textArray_.constLast().contains(QLatin1String(kEndRecord))) {
        ShowUserMessage(kDumpError);
        failed = true;
      }
      break;
    }
    const int records = static_cast<int>(textArray_.size());
    Activity().ShowProgress(FormatText(LoadText(kDumpRecord), {records}), true);
    if (IsCancelled()) {
      cancelled = true;
      break;
    }
  }
  port_->UseRtsCts(true);
  if (failed || cancelled) return 1;
  for (const QString& line : textArray_) {
    if (DecodeHexRecord(line) != 0) return 1;
  }
  readPosition_ = 0;
  return ParseRetrievedStream(naming, false);
}

// --- Intel-hex dump lines -----------------------------------------------------

void CPProgController::ResetHexDecoder() {
  lastRecordAddress_ = 0;
  lastRecordCount_ = 0;
}

int CPProgController::DecodeHexRecord(const QString& line) {
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  if (colon < 0) return 0;
  qsizetype at = colon + 1;
  auto show = [&line](int message) {
    ShowComposedMessage(message, LoadText(message) + kCrLf + line);
    return 1;
  };
  auto field = [&](int digits, int shortMessage, unsigned& value) {
    const Field result = ReadHex(line, at, digits, value);
    if (result == Field::Short) return shortMessage;
    if (result == Field::Bad) return kConversion;
    return 0;
  };
  unsigned count = 0, address = 0, type = 0;
  if (const int m = field(2, kRecordLength, count)) return show(m);
  if (const int m = field(4, kAddressShort, address)) return show(m);
  if (const int m = field(2, kRecordLength, type)) return show(m);
  unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
  if (type == 1) {
    if (address != 0 || count != 0) return show(kEndAddress);
    ResetHexDecoder();
  } else if (type != 0) {
    return show(kRecordType);
  } else {
    if (address != static_cast<unsigned>(lastRecordAddress_) + lastRecordCount_) return show(kLoadAddress);
    // The data must all be there and convert before any of it is stored.
    qsizetype check = at;
    for (unsigned i = 0; i < count; ++i) {
      unsigned byte = 0;
      const Field result = ReadHex(line, check, 2, byte);
      if (result == Field::Short) return show(kDataShort);
      if (result == Field::Bad) return show(kConversion);
    }
    // Addresses are 16-bit: the retrieved data grow, zero-filled, to at most 64 KB and a record.
    const qsizetype end = static_cast<qsizetype>(address) + count;
    if (retrieved_.size() < end) retrieved_.resize(end, '\0');
    for (unsigned i = 0; i < count; ++i) {
      unsigned byte = 0;
      ReadHex(line, at, 2, byte);
      retrieved_[static_cast<qsizetype>(address + i)] = static_cast<char>(byte);
      sum += byte;
    }
    lastRecordAddress_ = static_cast<std::uint16_t>(address);
    lastRecordCount_ = static_cast<std::uint16_t>(count);
    if (address + count >= kHexAddressLimit) {
      // No record can follow this one: the next address does not exist.
      lastRecordAddress_ = 0xFFFF;
      lastRecordCount_ = 0xFFFF;
    }
  }
  unsigned checksum = 0;
  if (const int m = field(2, kChecksumLength, checksum)) return show(m);
  if (((sum & 0xFF) + checksum) & 0xFF) return show(kChecksum);
  return 0;
}

// --- The item stream ----------------------------------------------------------

CPProgController::StreamRecord CPProgController::ReadStreamRecord() {
  StreamRecord record;
  const qsizetype size = retrieved_.size();
  auto left = [&] { return size - readPosition_; };
  if (readPosition_ < 0 || readPosition_ > size) readPosition_ = static_cast<int>(size);
  if (left() < 2) {
    if (left() == 0) {
      record.end = true;
    } else {
      ShowUserMessage(kInvalidItem);
      record.error = true;
    }
    return record;
  }
  record.item = Word(retrieved_, readPosition_);
  readPosition_ += 2;
  if (record.item == 0) {
    record.end = true;
    return record;
  }
  if (left() < 2) {
    ShowUserMessage(kInvalidOffset, {record.item});
    record.error = true;
    return record;
  }
  record.offset = Word(retrieved_, readPosition_);
  readPosition_ += 2;
  if (left() < 2) {
    ShowUserMessage(kInvalidLength, {record.item});
    record.error = true;
    return record;
  }
  record.length = Word(retrieved_, readPosition_);
  readPosition_ += 2;
  if (record.length > left()) {
    ShowUserMessage(kInvalidDataLength);
    record.error = true;
    return record;
  }
  record.data = retrieved_.mid(readPosition_, record.length);
  readPosition_ += record.length;
  return record;
}

int CPProgController::ParseRetrievedStream(const QString& naming, bool fileName) {
  readPosition_ = 0;
  QByteArray assembly;
  QByteArray packed;
  bool haveCrc = false;
  bool haveSource = false;
  std::uint32_t storedCrc = 0;
  int expected = 0;
  int lastItem = 0;
  auto noDataAndCrc = [] {
    ShowUserMessage(kNoDataAndCrc);
    return 1;
  };
  while (!haveSource) {
    const StreamRecord record = ReadStreamRecord();
    if (record.error) return noDataAndCrc();
    if (record.end) {
      if (lastItem != kLastSourceItem) return noDataAndCrc();
      packed = assembly;
      haveSource = true;
      break;
    }
    if (record.item == kOldCrcItem || record.item == kCrcItem) {
      if (record.length < 4) return noDataAndCrc();
      storedCrc = static_cast<std::uint32_t>(Word(record.data, 0)) |
                  (static_cast<std::uint32_t>(Word(record.data, 2)) << 16);
      haveCrc = true;
      expected = kFirstSourceItem - 1;
    } else if (record.item == kWholeSourceItem) {
      packed = record.data;
      haveSource = true;
    } else if (record.item >= kFirstSourceItem && record.item <= kLastSourceItem) {
      const bool next = record.item == expected + 1 && record.offset == 0;
      const bool more = record.item == expected && record.offset != 0;
      if (!next && !more) {
        ShowUserMessage(kOutOfSequence);
        return noDataAndCrc();
      }
      expected = record.item;
      lastItem = record.item;
      if (record.length == 0) {
        if (assembly.isEmpty()) return noDataAndCrc();
        packed = assembly;
        haveSource = true;
      } else {
        assembly.append(record.data);
      }
    } else {
      ShowUserMessage(kUnknownItem);
      return noDataAndCrc();
    }
  }
  if (!haveCrc) return noDataAndCrc();

  const qint64 capacity = CDToolOptions::GetInstance()->GetControllerFileBufSize();
  std::unique_ptr<std::uint8_t[]> work;
  if (capacity > 0) work.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(capacity)]);
  std::uint32_t crc = 0;
  std::uint32_t length = 0;
  if (!work || packed.isEmpty() ||
      !ExplodeBuffer(crc, reinterpret_cast<const std::uint8_t*>(packed.constData()),
                     static_cast<std::uint32_t>(packed.size()), work.get(),
                     static_cast<std::uint32_t>(capacity), length)) {
    ShowUserMessage(packed.isEmpty() ? kNothingToRetrieve : kCannotExpand);
    return 1;
  }
  if (crc != storedCrc) {
    ShowUserMessage(kCrcMismatch);
    return 1;
  }
  const QByteArray source(reinterpret_cast<const char*>(work.get()), static_cast<qsizetype>(length));
  work.reset();
  return SaveRetrievedSource(naming, source, fileName);
}

QString CPProgController::ProposedSourceName(const QString& naming, bool fileName) {
  QString name;
  if (fileName) {
    const qsizetype slash =
        std::max(naming.lastIndexOf(QLatin1Char('/')), naming.lastIndexOf(QLatin1Char('\\')));
    name = naming.mid(slash + 1);
  } else {
    name = naming.mid(naming.indexOf(QLatin1Char(':')) + 1);
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
      // Controllers give the EM number with its "E" ("CIC:E1001 1.0") or without it.
      const QString em = name.left(blank);
      name = em.startsWith(QLatin1Char('E'), Qt::CaseInsensitive) ? em : QStringLiteral("E") + em;
    }
  }
  return SafeFileName(name);
}

int CPProgController::SaveRetrievedSource(const QString& naming, const QByteArray& source, bool fileName) {
  FileDialogRequest request;
  request.save = true;
  request.title = LoadText(kSaveTitle);
  request.folder = CDToolOptions::GetInstance()->GetDataPath();
  request.fileName = ProposedSourceName(naming, fileName);
  request.defaultSuffix = QStringLiteral("QSD");
  request.filter = LoadText(kSourceFilter) + QStringLiteral(" (*.QSD)");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return 1;
  SaveFile file(chosen.first());
  bool written = file.open(QIODevice::WriteOnly) && file.write(source) == source.size();
  written = written && file.commit();
  if (!written) {
    file.cancelWriting();
    ShowUserMessage(kSaveSuspect, {}, MessageButtons::Ok, MessageIcon::Warning);
    return 1;
  }
  return 0;
}

void CPProgController::ConvertOutstationFile() {
  FileDialogRequest request;
  request.title = LoadText(kSelectSource);
  request.folder = CDToolOptions::GetInstance()->GetDataPath();
  request.filter = LoadText(kOutstationFilter) + QStringLiteral(" (*.QUL)");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  const QString path = chosen.first();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowUserMessage(kSaveSuspect, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  // Never more than an outstation file can hold is read.
  const qint64 size = file.size();
  if (size > kMaxOutstationFile) {
    ShowUserMessage(kOutstationTooLarge, {path, static_cast<long long>(size), kMaxOutstationFile},
                    MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  QByteArray bytes = file.read(kMaxOutstationFile);
  if (file.error() != QFileDevice::NoError || bytes.size() != size) {
    ShowUserMessage(kSaveSuspect, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  retrieved_ = bytes;
  readPosition_ = 0;
  // Named after the outstation file's whole name: a "." of a folder on the
  // way ("/home/j.smith/...") or inside the name is no extension.
  ParseRetrievedStream(ConfigurationFiles::NameOf(path), true);
}
