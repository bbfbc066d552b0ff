#include "prom/PromDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <optional>

#include "datamodel/ConfigGeneral.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/DebugFlags.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FileError.h"
#include "foundation/SaveFile.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"
#include "prom/PromImage.h"

namespace {
// The item that holds the PROM identity (EM) number as text.
constexpr std::uint16_t kEMNumberItem = 513;

PromDocContext& StoredContext() {
  static PromDocContext context;
  return context;
}

void ShowDeveloperBox(const QString& text, const QString& caption) {
  if (!DebugFlags::Passes(DebugFlags::Gate::AnyNonZero)) return;
  MessageRequest request;
  request.text = text;
  request.caption = caption;
  request.developer = true;
  UiServices::Get().ShowMessage(request);
}

// The cause code of the failure just reported by the system; never 0 for a failure.
int CauseOfLastFailure() {
  const int cause = FileError::CauseFromErrno(errno);
  return cause == FileError::None ? FileError::Generic : cause;
}

// Opens a regular file for reading. Returns the cause code (0 when open) and the system error.
int OpenForReading(const QString& path, QFile& file, int& osError) {
  osError = 0;
  if (path.isEmpty()) return FileError::BadPath;
  // Non-blocking, so that a named pipe given as the path cannot hang the program.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    osError = errno;
    return FileError::CauseFromErrno(osError);
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    osError = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return FileError::AccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return FileError::Generic;
  }
  return FileError::None;
}

std::uint32_t ReadU32(const char* at) { return qFromLittleEndian<std::uint32_t>(at); }
}  // namespace

void CIPromDoc::SetContext(PromDocContext context) { StoredContext() = std::move(context); }

const PromDocContext& CIPromDoc::Context() { return StoredContext(); }

// --- Loading ---

int CIPromDoc::Load(const QString& path) {
  m_filePath = path;
  m_origin = {};
  QFile file;
  int osError = 0;
  const int cause = OpenForReading(path, file, osError);
  if (cause == FileError::None) {
    const int result = LoadFromDevice(file);
    if (result == 0) m_origin = ImageRecord::Read(path).value_or(ImageOrigin{});
    return result;
  }

  ShowDeveloperBox(osError ? qt_error_string(osError) : QStringLiteral("The path is empty."),
                   QStringLiteral("CIPromDoc::Load File Open Error"));
  const bool noImageYet = cause == FileError::FileNotFound || (cause == FileError::BadPath && path.isEmpty());
  if (!noImageYet) return kLoadFailed;
  // No image file yet: an empty image, keeping the items already in the table.
  if (!CIPromImage::CreateImage()) {
    ShowDeveloperText(QStringLiteral("Unable to create Object in CIPromDoc::Load"));
    return kLoadFailed;
  }
  return 0;
}

int CIPromDoc::LoadFromDevice(QIODevice& file) {
  PromItemTable* table = CIPromImage::CreateImage();
  if (!table) {
    ShowDeveloperText(QStringLiteral("Unable to create Object in CIPromDoc::Load"));
    return kLoadFailed;
  }
  char header[kHeaderSize];
  const bool headerRead = file.read(header, kHeaderSize) == kHeaderSize;
  for (std::size_t id = 0; id < table->size(); ++id) CIPromImage::DeleteItem(static_cast<std::uint16_t>(id));
  if (!headerRead) {
    m_totalSize = 0;
    m_checksum = 0;
    ShowDeveloperText(QStringLiteral("File shorter than its header in CIPromDoc::Load"));
    return kLoadSuspect;
  }
  m_totalSize = ReadU32(header);
  m_checksum = ReadU32(header + 4);

  // Bytes after the stated total are not part of the image; a total beyond the end
  // of the file means the file was cut short.
  const qint64 statedEnd = kHeaderSize + qint64{m_totalSize};
  const qint64 end = std::min(statedEnd, file.size());
  bool cutShort = statedEnd > end;
  while (file.pos() < end) {
    char idBytes[2];
    if (end - file.pos() < 2 || file.read(idBytes, 2) != 2) {
      cutShort = true;
      break;
    }
    const auto id = qFromLittleEndian<std::uint16_t>(idBytes);
    CIPromImage* item = CIPromImage::GetOrCreateItem(id);
    if (!item) return kLoadFailed;
    if (item->ReadFromFile(file, id, end) == CIPromImage::ReadOutcome::CutShort) {
      if (item->Size() == 0) CIPromImage::DeleteItem(id);
      cutShort = true;
      break;
    }
  }

  int result = 0;
  const std::uint32_t computed = ComputeChecksum();
  if (computed != m_checksum) {
    ShowDeveloperText(
        FormatText(QStringLiteral("File Checksum (%x), Calculated Checksum (%x)\nError in CIPromDoc::Load"),
                   {m_checksum, computed}));
    result = kLoadSuspect;
  }
  if (cutShort) {
    ShowDeveloperText(
        QStringLiteral("File ends inside a record or before its stated size in CIPromDoc::Load"));
    result = kLoadSuspect;
  }
  return result;
}

// --- Saving ---

int CIPromDoc::SaveTo(const QString& path) {
  if (!path.isEmpty()) m_filePath = path;
  return Save();
}

int CIPromDoc::Save() {
  const PromDocContext& context = Context();
  m_checksum = ComputeChecksum();
  m_totalSize = GetTotalSize();
  const QByteArray bytes = ImageFileBytes();
  const bool emulatorBuild = context.isEmulatorBuild && context.isEmulatorBuild();
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();

  // A packaged configuration's image and its record live in the package only:
  // they go into it from memory, and the package is replaced whole, so that
  // nothing is ever written beside it.
  if (!emulatorBuild && general && general->IsAnyPelko() && !m_filePath.isEmpty()) {
    if (const int result = PackIntoPackage(bytes); result != 0) return result;
    general->SetPromCrc(static_cast<std::int32_t>(m_checksum));
    return 0;
  }

  // The record goes in place first, so that no image is ever beside a record
  // older than itself; the folder flush of the image keeps both renames.
  // Should the image then fail to be written, the old record comes back.
  const bool recorded = !emulatorBuild && !m_filePath.isEmpty();
  const QString recordPath = ImageRecord::PathOf(m_filePath);
  QFile oldRecordFile(recordPath);
  const std::optional<QByteArray> oldRecord = recorded && oldRecordFile.open(QIODevice::ReadOnly)
                                                  ? std::optional(oldRecordFile.readAll())
                                                  : std::nullopt;
  oldRecordFile.close();
  if (recorded) {
    if (const int result = WriteRecord(bytes); result != 0) return result;
  }
  if (const int result = WriteImageFile(bytes); result != 0) {
    if (recorded) PutBackRecord(recordPath, oldRecord);
    return result;
  }

  if (emulatorBuild || !general) return 0;
  // Recorded only once the image is safely in place, so that the configuration never
  // names an image that was not written.
  general->SetPromCrc(static_cast<std::int32_t>(m_checksum));
  return 0;
}

QByteArray CIPromDoc::ImageFileBytes() const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  char header[kHeaderSize];
  qToLittleEndian(m_totalSize, header);
  qToLittleEndian(m_checksum, header + 4);
  buffer.write(header, kHeaderSize);
  if (const PromItemTable* table = CIPromImage::GetImage()) {
    for (const auto& item : *table) {
      if (item) item->WriteToFile(buffer);
    }
  }
  return buffer.data();
}

void CIPromDoc::PutBackRecord(const QString& recordPath, const std::optional<QByteArray>& old) {
  if (!old) {
    QFile::remove(recordPath);
    return;
  }
  SaveFile file(recordPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(*old) != old->size() || !file.commit())
    QFile::remove(recordPath);
}

int CIPromDoc::WriteRecord(const QByteArray& imageBytes) const {
  if (ImageRecord::Write(ImageRecord::PathOf(m_filePath), ImageRecord::DigestOf(imageBytes), m_origin))
    return 0;
  const int cause = CauseOfLastFailure();
  ShowDeveloperText(QStringLiteral("Unable to write the record of the PROM image in CIPromDoc::Save"));
  return cause;
}

int CIPromDoc::WriteImageFile(const QByteArray& imageBytes) {
  SaveFile file(m_filePath);
  if (m_filePath.isEmpty() || !file.open(QIODevice::WriteOnly)) {
    const int cause = m_filePath.isEmpty() ? int{FileError::BadPath} : CauseOfLastFailure();
    ShowDeveloperText(QStringLiteral("Unable to open/create source file in CIPromDoc::Save"));
    return cause;
  }
  const bool written = file.write(imageBytes) == imageBytes.size();
  if (!written || !file.commit()) {
    const int cause = CauseOfLastFailure();
    file.cancelWriting();
    ShowDeveloperText(QStringLiteral("Unable to write the PROM image file in CIPromDoc::Save"));
    return cause;
  }
  return 0;
}

int CIPromDoc::PackIntoPackage(const QByteArray& imageBytes) {
  const PromDocContext& context = Context();
  const QString sourcePath = context.sourceFileName ? context.sourceFileName() : QString();
  const bool packed = !sourcePath.isEmpty() && PackWithSource(sourcePath, imageBytes);
  // Loose copies beside the package (an earlier version's, or left by a run
  // that was killed) would never be read.
  QFile::remove(m_filePath);
  QFile::remove(ImageRecord::PathOf(m_filePath));
  if (!packed)
    ShowDeveloperText(QStringLiteral("Unable to pack the PROM image into the package in CIPromDoc::Save"));
  return packed ? 0 : 1;
}

bool CIPromDoc::PackWithSource(const QString& sourcePath, const QByteArray& imageBytes) const {
  // The new package is written under a temporary name beside the old one and
  // renamed over it only when it is complete (the source, the image and its
  // record in it, written out): a failure or a kill at any moment leaves the
  // old package, or the new one, whole.
  const QString packagePath = ConfigurationFiles::SiblingOf(m_filePath, QStringLiteral("QZP"));
  const QDateTime built = QDateTime::currentDateTime();
  const QByteArray record = ImageRecord::Text(ImageRecord::DigestOf(imageBytes), m_origin);
  try {
    std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(packagePath, true);
    return package && package->Compress(sourcePath) &&
           package->AddMember(QFileInfo(m_filePath).fileName(), imageBytes, built) &&
           package->AddMember(QFileInfo(ImageRecord::PathOf(m_filePath)).fileName(), record, built) &&
           package->Close();
  } catch (const std::exception& error) {
    ShowDeveloperText(QString::fromUtf8(error.what()));
    return false;
  }
}

void CIPromDoc::Reset() {
  CIPromImage::DeleteAll();
  m_filePath.clear();
  m_origin = {};
}

// --- The image as a whole ---

std::uint32_t CIPromDoc::GetTotalSize() {
  std::uint64_t total = 0;
  if (const PromItemTable* table = CIPromImage::GetImage()) {
    for (const auto& item : *table) {
      if (item) total += static_cast<std::uint64_t>(item->Size());
    }
  }
  return static_cast<std::uint32_t>(total);
}

std::uint32_t CIPromDoc::ComputeChecksum() {
  const PromItemTable* table = CIPromImage::GetImage();
  if (!table) return 0;
  std::uint32_t running = 0;
  for (const auto& item : *table) {
    if (item) item->AddToChecksum(running, false);
  }
  return CIPromImage::Checksum(nullptr, running, true);
}

void CIPromDoc::GetEMNumber(QString& text) {
  const CIPromImage* item = CIPromImage::GetItem(kEMNumberItem);
  if (!item) return;
  QByteArray payload;
  item->GetPayload(payload);
  text = QString::fromLatin1(payload);
}
