#include "prom/ImageRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>

#include "foundation/ConfigurationFiles.h"

namespace {

constexpr QByteArrayView kFirstLine = "Jyx Vorn PROM image record";
constexpr QByteArrayView kImageKey = "Image:";
constexpr QByteArrayView kConditioningKey = "Conditioning:";
constexpr QByteArrayView kTranslationKey = "Translation:";
// A record is a few short lines; anything longer is not one.
constexpr qint64 kMostRecordBytes = 4096;
constexpr qint64 kReadChunk = 65536;

// Sections that every build or save rewrites by itself and that no build step
// reads: the file checksum, the build's and the import's reports, the issue
// history and the field-change log.
constexpr std::array<QByteArrayView, 6> kLeftOutSections = {
    "[ConfigCrc]",     "[DConditioningErrors]", "[DTranslateErrors]",
    "[DImportErrors]", "[NameReason]",          "[DFieldModifications]",
};
constexpr QByteArrayView kGeneralSection = "[ConfigGeneral]";
// Lines of the general data that no build step reads and that a save
// rewrites by itself: the checksum of the image last saved for the
// configuration, and the edit number of the history of edits, raised by the
// first save of every editing session.
constexpr std::array<QByteArrayView, 2> kLeftOutGeneralKeys = {"Prom CRC:", "EDIT Issue:"};
// Every section ends with this line, which no text a user types may hold, so
// the line after it is always the next section's header.
constexpr QByteArrayView kEndOfObject = "**EOO";
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

// Feeds the lines of a configuration text to a hash, leaving out the lines
// that do not count. Takes the text in pieces of any size.
class DataLines {
 public:
  explicit DataLines(QCryptographicHash& hash) : hash_(hash) {}

  void Add(QByteArrayView piece) {
    qsizetype start = 0;
    for (qsizetype at = piece.indexOf('\n'); at >= 0; at = piece.indexOf('\n', start)) {
      partial_.append(piece.sliced(start, at - start));
      TakeLine();
      start = at + 1;
    }
    partial_.append(piece.sliced(start));
  }
  void Finish() {
    if (!partial_.isEmpty()) TakeLine();
  }

 private:
  void TakeLine() {
    QByteArrayView line(partial_);
    if (first_ && line.startsWith(kByteOrderMark)) line = line.sliced(kByteOrderMark.size());
    first_ = false;
    if (line.endsWith('\r')) line.chop(1);
    if (atHeader_) {
      leftOut_ = std::find(kLeftOutSections.begin(), kLeftOutSections.end(), line) != kLeftOutSections.end();
      inGeneral_ = line == kGeneralSection;
      atHeader_ = false;
    } else if (line == kEndOfObject) {
      atHeader_ = true;
    }
    const bool leftOutLine =
        inGeneral_ && std::any_of(kLeftOutGeneralKeys.begin(), kLeftOutGeneralKeys.end(),
                                  [line](QByteArrayView key) { return line.startsWith(key); });
    if (!leftOut_ && !leftOutLine) {
      hash_.addData(line);
      hash_.addData(QByteArrayView("\n"));
    }
    partial_.clear();
  }

  QCryptographicHash& hash_;
  QByteArray partial_;
  bool first_ = true;
  bool atHeader_ = true;
  bool leftOut_ = false;
  bool inGeneral_ = false;
};

// The source's place: the file itself wherever links lead, so that two
// configurations of one name in two folders never share a fingerprint.
QByteArray IdentityOf(const QString& sourcePath) {
  const QFileInfo info(sourcePath);
  const QString canonical = info.canonicalFilePath();
  return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8();
}

void StartFingerprint(QCryptographicHash& hash, const QString& sourcePath) {
  hash.addData(IdentityOf(sourcePath));
  hash.addData(QByteArrayView("\0", 1));
}

QByteArray ReadImageDigest(const QString& imagePath) {
  QFile image(imagePath);
  if (!image.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&image)) return {};
  return hash.result().toHex();
}

}  // namespace

namespace ImageRecord {

QString PathOf(const QString& imagePath) {
  return ConfigurationFiles::SiblingOf(imagePath, QStringLiteral("QBR"));
}

QByteArray Fingerprint(const QString& sourcePath, const QByteArray& configurationText) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  StartFingerprint(hash, sourcePath);
  DataLines lines(hash);
  lines.Add(configurationText);
  lines.Finish();
  return hash.result().toHex();
}

QByteArray FingerprintOfFile(const QString& sourcePath) {
  QFile source(sourcePath);
  if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  StartFingerprint(hash, sourcePath);
  DataLines lines(hash);
  for (;;) {
    const QByteArray piece = source.read(kReadChunk);
    if (piece.isEmpty()) break;
    lines.Add(piece);
  }
  if (source.error() != QFileDevice::NoError) return {};
  lines.Finish();
  return hash.result().toHex();
}

QByteArray DigestOf(const QByteArray& imageBytes) {
  return QCryptographicHash::hash(imageBytes, QCryptographicHash::Sha256).toHex();
}

bool Write(const QString& recordPath, const QByteArray& imageDigest, const ImageOrigin& origin) {
  QByteArray text = kFirstLine.toByteArray() + '\n';
  text += kImageKey.toByteArray() + imageDigest + '\n';
  text += kConditioningKey.toByteArray() + origin.conditioning + '\n';
  text += kTranslationKey.toByteArray() + origin.translation + '\n';
  QSaveFile file(recordPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::optional<ImageOrigin> Read(const QString& imagePath) {
  QFile file(PathOf(imagePath));
  if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.read(kMostRecordBytes + 1);
  if (text.size() > kMostRecordBytes) return std::nullopt;
  const QList<QByteArray> lines = text.split('\n');
  if (lines.size() < 4 || QByteArrayView(lines[0]) != kFirstLine) return std::nullopt;
  const auto value = [&lines](int index, QByteArrayView key) -> std::optional<QByteArray> {
    if (!lines[index].startsWith(key)) return std::nullopt;
    return lines[index].sliced(key.size());
  };
  const std::optional<QByteArray> image = value(1, kImageKey);
  const std::optional<QByteArray> conditioning = value(2, kConditioningKey);
  const std::optional<QByteArray> translation = value(3, kTranslationKey);
  if (!image || !conditioning || !translation || image->isEmpty()) return std::nullopt;
  if (*image != ReadImageDigest(imagePath)) return std::nullopt;
  return ImageOrigin{*conditioning, *translation};
}

BuiltFrom Compare(const QString& imagePath, const QString& sourcePath) {
  const std::optional<ImageOrigin> origin = Read(imagePath);
  // A record that does not vouch for the image as it is (damaged, or made for
  // other bytes) tells nothing of what the image was built from: only an
  // image with no record at all is left to the file times.
  if (!origin) return QFileInfo::exists(PathOf(imagePath)) ? BuiltFrom::OtherSource : BuiltFrom::Unrecorded;
  const QByteArray now = FingerprintOfFile(sourcePath);
  const bool same = !now.isEmpty() && origin->conditioning == now && origin->translation == now;
  return same ? BuiltFrom::ThisSource : BuiltFrom::OtherSource;
}

bool IsOutOfDate(const QString& imagePath, const QString& sourcePath) {
  switch (Compare(imagePath, sourcePath)) {
    case BuiltFrom::ThisSource: return false;
    case BuiltFrom::OtherSource: return true;
    case BuiltFrom::Unrecorded: break;
  }
  return QFileInfo(imagePath).lastModified() < QFileInfo(sourcePath).lastModified();
}

}  // namespace ImageRecord
