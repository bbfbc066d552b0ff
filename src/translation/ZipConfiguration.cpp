#include "translation/ZipConfiguration.h"

#include "datamodel/ConfigGeneral.h"
#include "foundation/UiServices.h"
#include "prom/PromDoc.h"
#include "prom/compression/CompressionRoundTrip.h"
#include "translation/Translate.h"

namespace {

constexpr int kNotCompressed = 41573;  // "Failed to compress configuration data into PROM"
// "- source data has not been stored in PROM, as old firmware issue has been specified."
constexpr int kOldFirmwareWarning = 41574;
constexpr int kCannotOpen = 41575;      // "- Error opening configuration file"
constexpr int kNoMemory = 41576;        // "- Insufficient Memory"
constexpr int kSourceTooLarge = 41577;  // "- Source File is too Large to be stored in PROM, ..."
constexpr int kExpandFailed = 41578;    // "- Failed to uncompress configuration data"
constexpr int kCrcMismatch = 41579;     // "- Compressed CRC's do not match"
constexpr int kPackedTooLarge =
    41580;  // "Compressed source File is too large to be stored in PROM (max 48K), ..."
constexpr int kCompressionFailed = 41581;  // "Failed to compress configuration data"
// "The configuration source file has not been stored in the PROM \nThis means that ..."
constexpr int kOldFirmwareBox = 41582;

constexpr unsigned kFirstStoringIssue = 4;

bool StoresSource(const CDConfigGeneral& general) {
  return general.IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kFirstStoringIssue);
}

}  // namespace

bool CTZipConfiguration::SourceWanted() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1)) return false;
  const auto& isEmulatorBuild = CIPromDoc::Context().isEmulatorBuild;
  return !(isEmulatorBuild && isEmulatorBuild());
}

ByteArray& CTZipConfiguration::ZipConfig(unsigned itemId) {
  m_bytes.clear();
  if (!SourceWanted()) return m_bytes;
  if (!StoresSource(*CDConfigGeneral::GetPointer())) {
    CTTranslate::ReportItemWarning(itemId, kOldFirmwareWarning);
    ShowUserMessage(kOldFirmwareBox, {}, MessageButtons::Ok, MessageIcon::Information);
    return m_bytes;
  }
  // The view tells which file the open document was loaded from: never a
  // package itself, whose members are kept unpacked.
  const auto& sourceFileName = CIPromDoc::Context().sourceFileName;
  const QString path = sourceFileName ? sourceFileName() : QString();
  if (path.isEmpty()) {
    ShowDeveloperText(QStringLiteral("No View pointer in CTZipConfiguration::ZipConfig"));
    return m_bytes;
  }
  QByteArray packed;
  const int code = CompressAndVerifyFile(path, packed, m_crc);
  ReportCompression(itemId, code);
  m_bytes.assign(packed.cbegin(), packed.cend());
  return m_bytes;
}

void CTZipConfiguration::ReportCompression(unsigned itemId, int code) const {
  const auto error = [itemId](int messageId) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, messageId);
  };
  switch (code) {
    case kCompressDone: break;
    case kCompressCannotOpen: error(kCannotOpen); break;
    case kCompressNoMemory: error(kNoMemory); break;
    case kCompressFileTooLarge: CTTranslate::ReportItemWarning(itemId, kSourceTooLarge); break;
    case kCompressExpandFailed: error(kExpandFailed); break;
    case kCompressCrcMismatch: error(kCrcMismatch); break;
    case kCompressPackedTooLarge: CTTranslate::ReportItemWarning(itemId, kPackedTooLarge); break;
    case kCompressFailed: error(kCompressionFailed); break;
    default: error(kNotCompressed); break;
  }
}

UIntArray& CTZipConfiguration::GetandSetConfigCrc(unsigned /*itemId*/) {
  m_dwords.clear();
  if (SourceWanted() && StoresSource(*CDConfigGeneral::GetPointer())) m_dwords = {m_crc};
  return m_dwords;
}
