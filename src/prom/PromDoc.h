#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "prom/ImageRecord.h"

class QIODevice;

// What the image document needs of the view. The document cannot reach the view
// itself (it lies above the build), so the view registers these at start-up; an
// unset function counts as "no emulator build" / "no source file".
struct PromDocContext {
  // True while an emulator build runs: the image is then neither recorded nor packed.
  std::function<bool()> isEmulatorBuild;
  // The open configuration's source file, packed beside the image.
  std::function<QString()> sourceFileName;
};

// Loads and saves the process-wide PROM image (CIPromImage's table) as a file:
// [u32 total size][u32 checksum], then every item's records in ascending id order.
class CIPromDoc {
 public:
  // Load results besides the file-open causes.
  static constexpr int kLoadFailed = 4096;
  static constexpr int kLoadSuspect = 8192;
  static constexpr int kHeaderSize = 8;

  CIPromDoc() = default;
  virtual ~CIPromDoc() = default;

  // Reads the file into the item table: 0 loaded (a missing file is an empty image),
  // 4096 failed, 8192 read but the checksum does not match or the file is cut short
  // (the items read are kept). A clean load also takes what the record beside the
  // file says the image was built from.
  int Load(const QString& path);
  // Reads an image from an open device positioned at its start (the body of Load).
  int LoadFromDevice(QIODevice& file);
  // Writes the file at the document's path with the record of what it was built
  // from beside it (no record for an emulator build); for the models that keep
  // the image in the .QZP, the image and its record go from memory into the
  // package beside that path, which is replaced whole, and nothing is written at
  // the path. Then records its checksum as "Prom CRC:" in the general
  // configuration: 0 saved, 1 packing failed, otherwise the cause of the file
  // error.
  int Save();
  // Makes a non-empty path the document's path, then saves.
  int SaveTo(const QString& path);
  // Discards the whole image and forgets the path and the origin.
  void Reset();

  // What the image held was built from. A build step sets its own part when
  // it has made its items; a save of the image as it is keeps what was read or
  // set, so that a save never makes an image pass for one built from later data.
  const ImageOrigin& Origin() const { return m_origin; }
  void SetOrigin(const ImageOrigin& origin) { m_origin = origin; }

  // The sum of the byte lengths of all items (0 without a table).
  static std::uint32_t GetTotalSize();
  // The image checksum over all items in id order (0 without a table).
  static std::uint32_t ComputeChecksum();
  // The text held in item 513, one character per data byte; unchanged when the item is absent.
  static void GetEMNumber(QString& text);

  std::uint32_t TotalSize() const { return m_totalSize; }
  std::uint32_t StoredChecksum() const { return m_checksum; }
  const QString& FilePath() const { return m_filePath; }

  static void SetContext(PromDocContext context);
  static const PromDocContext& Context();

 private:
  QByteArray ImageFileBytes() const;
  int WriteRecord(const QByteArray& imageBytes) const;
  static void PutBackRecord(const QString& recordPath, const std::optional<QByteArray>& old);
  int WriteImageFile(const QByteArray& imageBytes);
  int PackIntoPackage(const QByteArray& imageBytes);
  bool PackWithSource(const QString& sourcePath, const QByteArray& imageBytes) const;

  std::uint32_t m_totalSize = 0;
  std::uint32_t m_checksum = 0;
  QString m_filePath;
  ImageOrigin m_origin;
};
