#include "foundation/DotQZPFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "foundation/DiagnosticLog.h"

std::unique_ptr<DotQZPFile> DotQZPFile::OpenOrCreate(const QString& path, bool create) {
  if (create) {
    std::unique_ptr<DotQZPFile> package(new DotQZPFile(path));
    package->Create(path);
    return package;
  }
  if (!path.endsWith(QLatin1String(".QZP"), Qt::CaseInsensitive)) return nullptr;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return nullptr;
  file.close();
  std::unique_ptr<DotQZPFile> package(new DotQZPFile(path));
  package->Open();
  return package;
}

DotQZPFile::DotQZPFile(const QString& path) : packagePath_(path) {}

// A package being written takes its name here unless Close already did.
DotQZPFile::~DotQZPFile() {
  if (!Close()) Debug_Output(QStringLiteral("DotQZPFile::~DotQZPFile() - rename() .zip -> .qzp failed!"));
}

std::unique_ptr<QTemporaryDir> DotQZPFile::CreateTemporaryFolder() {
  auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/JyxVorn-XXXXXX"));
  if (!folder->isValid()) throw std::runtime_error("CreateTemporaryFolder() - _tmkdir() failed!");
  return folder;
}

bool DotQZPFile::Open() {
  if (packagePath_.isEmpty()) return false;
  ZipFile::Open(packagePath_);
  std::unique_ptr<QTemporaryDir> folder = CreateTemporaryFolder();
  const bool unpacked = UncompressAllTo(folder->path());
  ZipFile::Close();  // the members are all in the folder now
  if (!unpacked) throw std::runtime_error("DotQZPFile::DotQZPFile() - ZipFile::UncompressAllTo() failed!");
  temporaryFolder_ = std::move(folder);
  return true;
}

QString DotQZPFile::GetFilename(const QString& extension) const {
  if (temporaryFolder_) {
    const QDir folder(temporaryFolder_->path());
    const QStringList found = folder.entryList({QStringLiteral("*.") + extension},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    if (!found.isEmpty()) return folder.filePath(found.first());
  }
  throw std::runtime_error("DotQZPFile::GetFilename() - ::FindFirstFile() failed!");
}

void DotQZPFile::CloseWithoutSave() {
  if (!temporaryFolder_) return;
  if (!temporaryFolder_->remove())
    throw std::runtime_error("DotQZPFile::CloseWithoutSave() - ::SHFileOperation() failed!");
  temporaryFolder_.reset();
}
