#include "foundation/ZipFile.h"

#include <zip.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "foundation/SaveFile.h"

namespace {

// Bounds on what one archive may unpack to: far beyond any configuration and
// its PROM image, well short of filling a disk.
constexpr long long kMaxMembers = 10000;
constexpr long long kMaxUnpackedBytes = 64LL * 1024 * 1024;
constexpr long long kChunkBytes = 64 * 1024;

constexpr zip_uint32_t kUnixTypeMask = 0170000;
constexpr zip_uint32_t kUnixRegularFile = 0100000;
constexpr zip_uint32_t kDosDirectory = 0x10;

[[noreturn]] void Raise(const char* text) { throw std::runtime_error(text); }

// A member's name without any folder part and without control characters;
// empty when nothing usable is left.
QString MemberBaseName(const QString& name) {
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  QString base = name.mid(cut + 1);
  base.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
  if (base == QLatin1String(".") || base == QLatin1String("..")) return {};
  return base;
}

}  // namespace

ZipFile::ZipFile() = default;

ZipFile::~ZipFile() { Discard(); }

const QByteArray& ZipFile::EmptyArchive() {
  static const QByteArray record = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
  return record;
}

void ZipFile::Discard() {
  if (archive_) zip_discard(archive_);
  if (buffer_) zip_source_free(buffer_);
  archive_ = nullptr;
  buffer_ = nullptr;
  spoiled_ = false;
}

void ZipFile::Create(const QString& path) {
  Discard();
  archivePath_ = path;
  zip_error_t error;
  zip_error_init(&error);
  buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer_) {
    zip_source_keep(buffer_);  // read back after the archive is closed
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
  }
  zip_error_fini(&error);
  if (!archive_) {
    Discard();
    Raise("ZipFile::ZipFile() - IShellDispatch::NameSpace() failed!");
  }
}

void ZipFile::Open(const QString& path) {
  Discard();
  archivePath_ = path;
  int error = 0;
  archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  if (!archive_) Raise("ZipFile::ZipFile() - IShellDispatch::NameSpace() failed!");
}

int ZipFile::ItemCount() const {
  if (!archive_) return 0;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  return count < 0 ? 0 : static_cast<int>(std::min<zip_int64_t>(count, kMaxMembers + 1));
}

bool ZipFile::Compress(const QString& filePath) {
  if (!archive_ || !buffer_) Raise("ZipFile::Compress() - Folder::CopyHere() failed!");
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    spoiled_ = true;
    return false;
  }
  const QFileInfo info(filePath);
  return AddMember(info.fileName(), file.readAll(), info.lastModified());
}

bool ZipFile::AddMember(const QString& name, const QByteArray& bytes, const QDateTime& modified) {
  if (!archive_ || !buffer_) Raise("ZipFile::Compress() - Folder::CopyHere() failed!");
  const int before = ItemCount();
  // libzip takes the copy over and frees it.
  void* copy = std::malloc(std::max<qsizetype>(bytes.size(), 1));
  if (!copy) {
    spoiled_ = true;  // a package missing a member must never replace the old one
    Raise("ZipFile::Compress() - Folder::CopyHere() failed!");
  }
  std::memcpy(copy, bytes.constData(), bytes.size());
  zip_source_t* source = zip_source_buffer(archive_, copy, bytes.size(), 1);
  if (!source) {
    std::free(copy);
    spoiled_ = true;
    Raise("ZipFile::Compress() - Folder::CopyHere() failed!");
  }
  const zip_int64_t index =
      zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    spoiled_ = true;
    Raise("ZipFile::Compress() - Folder::CopyHere() failed!");
  }
  zip_file_set_mtime(archive_, index, modified.toSecsSinceEpoch(), 0);
  if (ItemCount() == before + 1) return true;
  spoiled_ = true;  // a member of that name was already there
  return false;
}

bool ZipFile::Close() {
  if (!archive_) return true;
  if (!buffer_) {
    Discard();
    return true;
  }
  const bool written = !spoiled_ && WriteArchive();
  Discard();
  return written;
}

// Writes the archive under a temporary name beside the target and renames it
// into place after a clean write.
bool ZipFile::WriteArchive() {
  QByteArray bytes;
  if (zip_get_num_entries(archive_, 0) == 0) {
    bytes = EmptyArchive();  // libzip writes nothing for an archive without members
  } else {
    if (zip_close(archive_) < 0) return false;
    archive_ = nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer_, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
    if (zip_source_open(buffer_) < 0) return false;
    bytes.resize(static_cast<qsizetype>(stat.size));
    zip_uint64_t done = 0;
    while (done < stat.size) {
      const zip_int64_t read = zip_source_read(buffer_, bytes.data() + done, stat.size - done);
      if (read <= 0) break;
      done += static_cast<zip_uint64_t>(read);
    }
    zip_source_close(buffer_);
    if (done != stat.size) return false;
  }
  SaveFile file(archivePath_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool ZipFile::UncompressAllTo(const QString& folder) {
  if (!archive_ || !QFileInfo(folder).isDir()) return false;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0 || count > kMaxMembers) return false;
  long long bytesLeft = kMaxUnpackedBytes;
  for (zip_int64_t index = 0; index < count; ++index)
    if (!ExtractMember(index, folder, bytesLeft)) return false;
  return true;
}

// Folders end in a separator or carry the folder attribute of the other
// systems; links, devices and pipes carry their Unix file type.
bool ZipFile::IsRegularMember(long long index, const QString& name) const {
  if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) return false;
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) < 0) return false;
  if (system == ZIP_OPSYS_UNIX) {
    const zip_uint32_t type = (attributes >> 16) & kUnixTypeMask;
    return type == 0 || type == kUnixRegularFile;
  }
  return (attributes & kDosDirectory) == 0;
}

bool ZipFile::ExtractMember(long long index, const QString& folder, long long& bytesLeft) {
  const char* rawName = zip_get_name(archive_, index, ZIP_FL_ENC_GUESS);
  if (!rawName) return false;
  const QString name = QString::fromUtf8(rawName);
  if (!IsRegularMember(index, name)) return true;
  const QString base = MemberBaseName(name);
  if (base.isEmpty()) return true;
  const QString target = folder + QLatin1Char('/') + base;
  const QFileInfo existing(target);
  if (existing.exists() || existing.isSymLink()) return true;

  zip_file_t* member = zip_fopen_index(archive_, index, 0);
  if (!member) return false;
  // The folder is a fresh temporary one of this process, removed with all it
  // holds (at the next start after a kill): no save of its own is listed.
  QSaveFile file(target);
  bool ok = file.open(QIODevice::WriteOnly);
  QByteArray chunk(kChunkBytes, '\0');
  while (ok) {
    const zip_int64_t read = zip_fread(member, chunk.data(), chunk.size());
    if (read == 0) break;
    ok = read > 0 && read <= bytesLeft && file.write(chunk.constData(), read) == read;
    if (ok) bytesLeft -= read;
  }
  zip_fclose(member);
  if (!ok) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // The member keeps the time it was last written before it was packed: View
  // Differences judges a package's PROM image out of date by that time.
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME)) {
    QFile unpacked(target);
    if (unpacked.open(QIODevice::ReadWrite))
      unpacked.setFileTime(QDateTime::fromSecsSinceEpoch(stat.mtime), QFileDevice::FileModificationTime);
  }
  return true;
}

ZipFile::Problem ZipFile::Diagnose(const QString& path, const QString& extension, QString& member) {
  member.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kDamaged;
  if (file.size() == 0) return kEmptyFile;
  const QByteArray start = file.read(4);
  file.close();
  if (start != QByteArray("PK\x03\x04", 4) && start != QByteArray("PK\x05\x06", 4)) return kNotZip;

  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) return kDamaged;
  const auto close = [archive] { zip_discard(archive); };
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) {
    close();
    return kDamaged;
  }
  if (count > kMaxMembers) {
    member = QString::number(count);
    close();
    return kTooLarge;
  }
  const QString suffix = QLatin1Char('.') + extension;
  long long total = 0;
  bool found = false;
  QString unsafe;
  QByteArray chunk(kChunkBytes, '\0');
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!rawName) {
      close();
      return kDamaged;
    }
    const QString name = QString::fromUtf8(rawName);
    const bool wanted = name.endsWith(suffix, Qt::CaseInsensitive);
    // The same test as unpacking: folders, links and devices are never unpacked.
    bool regular = !name.endsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('\\'));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (regular && zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0) {
      if (system == ZIP_OPSYS_UNIX) {
        const zip_uint32_t type = (attributes >> 16) & kUnixTypeMask;
        regular = type == 0 || type == kUnixRegularFile;
      } else {
        regular = (attributes & kDosDirectory) == 0;
      }
    }
    if (!regular || MemberBaseName(name).isEmpty()) {
      if (wanted && unsafe.isEmpty()) unsafe = name;
      continue;
    }
    // Every byte is read, as unpacking does: a cut or damaged member shows here.
    zip_file_t* data = zip_fopen_index(archive, index, 0);
    if (!data) {
      close();
      return kDamaged;
    }
    for (;;) {
      const zip_int64_t read = zip_fread(data, chunk.data(), chunk.size());
      if (read == 0) break;
      if (read < 0) {
        zip_fclose(data);
        close();
        return kDamaged;
      }
      total += read;
      if (total > kMaxUnpackedBytes) {
        zip_fclose(data);
        close();
        member = name;
        return kTooLarge;
      }
    }
    zip_fclose(data);
    if (wanted) found = true;
  }
  close();
  if (found) return kUsable;
  if (!unsafe.isEmpty()) {
    member = unsafe;
    return kUnsafeMember;
  }
  return kNoMember;
}
