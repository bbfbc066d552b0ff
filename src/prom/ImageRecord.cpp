#include "prom/ImageRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/ConfigurationFiles.h"
#include "foundation/SaveFile.h"
#include "foundation/UiServices.h"
#include "translation/ItemMap.h"

namespace {

// "The Source File - %s - is more recent than the Translated Data File - %s. ..."
constexpr int kSourceNewer = 42083;
// Ours: "The Translated Data File - %s - was not built from the Source File - %s - as it now is. ..."
constexpr int kNotBuiltFromSource = 93550;
// Ours: "The record of what the Translated Data File - %s - was built from is damaged or was made for
// other data, ..."
constexpr int kRecordUnusable = 93552;

// The first line of a record says how its fingerprints were made: of the
// configuration's data alone, or (an earlier version's) of the source file's
// place and data.
constexpr QByteArrayView kFirstLine = "Jyx Vorn PROM image record, fingerprints of the data alone";
constexpr QByteArrayView kFirstLineWithPlace = "Jyx Vorn PROM image record";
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
// The screen navigator's line naming the screen a configuration opens at: an
// editing session rewrites it by moving from screen to screen, and no build
// step reads it (which screens were visited, on the lines before, they do).
constexpr QByteArrayView kScreenNavSection = "[ScreenNav]";
constexpr QByteArrayView kShownScreenKey = "CurrentScreenNo:";
// Every section ends with this line, which no text a user types may hold, so
// the line after it is always the next section's header.
constexpr QByteArrayView kEndOfObject = "**EOO";
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

// Which lines a fingerprint takes. Records made before the screen shown at
// the next opening was left out (an earlier version's, and the first of those
// of the data alone) have fingerprints that take it in.
enum class ShownScreen { LeftOut, TakenIn };

// Feeds the lines of a configuration text to a hash, leaving out the lines
// that do not count. Takes the text in pieces of any size.
class DataLines {
 public:
  DataLines(QCryptographicHash& hash, ShownScreen shownScreen) : hash_(hash), shownScreen_(shownScreen) {}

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
      inScreenNav_ = line == kScreenNavSection;
      atHeader_ = false;
    } else if (line == kEndOfObject) {
      atHeader_ = true;
    }
    const bool leftOutLine =
        (inGeneral_ && std::any_of(kLeftOutGeneralKeys.begin(), kLeftOutGeneralKeys.end(),
                                   [line](QByteArrayView key) { return line.startsWith(key); })) ||
        (inScreenNav_ && shownScreen_ == ShownScreen::LeftOut && line.startsWith(kShownScreenKey));
    if (!leftOut_ && !leftOutLine) {
      hash_.addData(line);
      hash_.addData(QByteArrayView("\n"));
    }
    partial_.clear();
  }

  QCryptographicHash& hash_;
  const ShownScreen shownScreen_;
  QByteArray partial_;
  bool first_ = true;
  bool atHeader_ = true;
  bool leftOut_ = false;
  bool inGeneral_ = false;
  bool inScreenNav_ = false;
};

// The source's place as an earlier version took it: the file itself wherever
// links lead.
QByteArray IdentityOf(const QString& sourcePath) {
  const QFileInfo info(sourcePath);
  const QString canonical = info.canonicalFilePath();
  return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8();
}

void StartFingerprintWithPlace(QCryptographicHash& hash, const QString& sourcePath) {
  hash.addData(IdentityOf(sourcePath));
  hash.addData(QByteArrayView("\0", 1));
}

// The fingerprints of a source file's data as a record may hold them: as
// records are made now, and as earlier ones were, which take in the screen
// shown (and, asked for, the file's place first). Empty when the file cannot
// be read.
struct FileFingerprints {
  QByteArray now;
  QByteArray earlier;
};

FileFingerprints ReadFingerprints(const QString& sourcePath, bool withPlace) {
  QFile source(sourcePath);
  if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash nowHash(QCryptographicHash::Sha256);
  QCryptographicHash earlierHash(QCryptographicHash::Sha256);
  if (withPlace) StartFingerprintWithPlace(earlierHash, sourcePath);
  DataLines now(nowHash, ShownScreen::LeftOut);
  DataLines earlier(earlierHash, ShownScreen::TakenIn);
  for (;;) {
    const QByteArray piece = source.read(kReadChunk);
    if (piece.isEmpty()) break;
    now.Add(piece);
    earlier.Add(piece);
  }
  if (source.error() != QFileDevice::NoError) return {};
  now.Finish();
  earlier.Finish();
  return {nowHash.result().toHex(), earlierHash.result().toHex()};
}

QByteArray TextFingerprint(const QByteArray& configurationText, ShownScreen shownScreen) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  DataLines lines(hash, shownScreen);
  lines.Add(configurationText);
  lines.Finish();
  return hash.result().toHex();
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

QByteArray Fingerprint(const QByteArray& configurationText) {
  return TextFingerprint(configurationText, ShownScreen::LeftOut);
}

QByteArray FingerprintOfFile(const QString& sourcePath) { return ReadFingerprints(sourcePath, false).now; }

QByteArray FingerprintWithShownScreen(const QByteArray& configurationText) {
  return TextFingerprint(configurationText, ShownScreen::TakenIn);
}

QByteArray FingerprintWithPlace(const QString& sourcePath, const QByteArray& configurationText) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  StartFingerprintWithPlace(hash, sourcePath);
  DataLines lines(hash, ShownScreen::TakenIn);
  lines.Add(configurationText);
  lines.Finish();
  return hash.result().toHex();
}

void NoteStepBuilt(ImageOrigin& origin, QByteArray ImageOrigin::*step, const QString& sourcePath,
                   const QByteArray& configurationText) {
  const QByteArray now = Fingerprint(configurationText);
  // The other step's fingerprint, made the earlier way, stays known only when
  // it was made from this configuration as it now is.
  const QByteArray earlier = origin.withPlace ? FingerprintWithPlace(sourcePath, configurationText)
                                              : FingerprintWithShownScreen(configurationText);
  for (QByteArray ImageOrigin::*each : {&ImageOrigin::conditioning, &ImageOrigin::translation}) {
    if (origin.*each == earlier && !earlier.isEmpty())
      origin.*each = now;
    else if (origin.withPlace)
      origin.*each = QByteArray();
  }
  origin.withPlace = false;
  origin.*step = now;
}

QByteArray DigestOf(const QByteArray& imageBytes) {
  return QCryptographicHash::hash(imageBytes, QCryptographicHash::Sha256).toHex();
}

QByteArray Text(const QByteArray& imageDigest, const ImageOrigin& origin) {
  QByteArray text = (origin.withPlace ? kFirstLineWithPlace : kFirstLine).toByteArray() + '\n';
  text += kImageKey.toByteArray() + imageDigest + '\n';
  text += kConditioningKey.toByteArray() + origin.conditioning + '\n';
  text += kTranslationKey.toByteArray() + origin.translation + '\n';
  return text;
}

bool Write(const QString& recordPath, const QByteArray& imageDigest, const ImageOrigin& origin) {
  const QByteArray text = Text(imageDigest, origin);
  SaveFile file(recordPath);
  // The image is saved next to it, and its folder flush keeps this rename too.
  file.FlushFolderOnCommit(false);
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
  if (lines.size() < 4) return std::nullopt;
  const QByteArrayView first(lines[0]);
  if (first != kFirstLine && first != kFirstLineWithPlace) return std::nullopt;
  const auto value = [&lines](int index, QByteArrayView key) -> std::optional<QByteArray> {
    if (!lines[index].startsWith(key)) return std::nullopt;
    return lines[index].sliced(key.size());
  };
  const std::optional<QByteArray> image = value(1, kImageKey);
  const std::optional<QByteArray> conditioning = value(2, kConditioningKey);
  const std::optional<QByteArray> translation = value(3, kTranslationKey);
  if (!image || !conditioning || !translation || image->isEmpty()) return std::nullopt;
  if (*image != ReadImageDigest(imagePath)) return std::nullopt;
  return ImageOrigin{*conditioning, *translation, first == kFirstLineWithPlace};
}

BuiltFrom Compare(const QString& imagePath, const QString& sourcePath) {
  const std::optional<ImageOrigin> origin = Read(imagePath);
  // A record that does not vouch for the image as it is (damaged, or made for
  // other bytes) tells nothing of what the image was built from: only an
  // image with no record at all is left to the file times.
  if (!origin) return QFileInfo::exists(PathOf(imagePath)) ? BuiltFrom::OtherSource : BuiltFrom::Unrecorded;
  const FileFingerprints now = ReadFingerprints(sourcePath, origin->withPlace);
  // A record of the data alone may be one made before the screen shown was
  // left out: its fingerprints count only while that line is as it was too.
  const auto matches = [&now, withPlace = origin->withPlace](const QByteArray& recorded) {
    return !recorded.isEmpty() && (recorded == now.earlier || (!withPlace && recorded == now.now));
  };
  if (matches(origin->conditioning) && matches(origin->translation)) return BuiltFrom::ThisSource;
  // An earlier version's fingerprints change with the folder: a pair moved
  // together no longer matches, and only the times can tell.
  return origin->withPlace && !now.earlier.isEmpty() ? BuiltFrom::Unrecorded : BuiltFrom::OtherSource;
}

bool HoldsTranslatedItems(const QString& imagePath) {
  QFile file(imagePath);
  // An image holds a few hundred kilobytes; a file far beyond that is no
  // image, and its load says so.
  constexpr qint64 kMostRead = 64 * 1024 * 1024;
  if (!QFileInfo(imagePath).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMostRead)
    return true;
  const QByteArray bytes = file.readAll();
  // The header (total size, checksum), then records: item id, offset, length
  // and that many bytes of data, up to the size the header states.
  constexpr qsizetype kHeader = 8;
  constexpr qsizetype kRecordHeader = 6;
  if (bytes.size() < kHeader) return true;
  const auto word = [&bytes](qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
  };
  const qint64 stated = static_cast<qint64>(word(0)) | static_cast<qint64>(word(2)) << 16;
  if (kHeader + stated != bytes.size()) return true;
  const qsizetype end = bytes.size();
  std::vector<bool> held(kLastMappedItem + 1, false);
  for (qsizetype at = kHeader; at < end;) {
    const qsizetype next = at + kRecordHeader + (at + kRecordHeader <= end ? word(at + 4) : 0);
    if (next > end) return true;
    const std::uint16_t id = word(at);
    if (id <= kLastMappedItem) held[id] = true;
    at = next;
  }
  // Every translation writes the items of its map, whatever the
  // configuration holds, and only a translation does.
  for (const ItemMapEntry& entry : ItemMapEntries())
    for (unsigned id = entry.first; id <= entry.last; ++id)
      if (id != kConditioningItem && id < held.size() && held[id]) return true;
  return false;
}

Verdict Judge(const QString& imagePath, const QString& sourcePath) {
  switch (Compare(imagePath, sourcePath)) {
    case BuiltFrom::ThisSource: return Verdict::Current;
    case BuiltFrom::OtherSource: return Read(imagePath) ? Verdict::NotBuiltFromIt : Verdict::Unvouched;
    case BuiltFrom::Unrecorded: break;
  }
  return QFileInfo(imagePath).lastModified() < QFileInfo(sourcePath).lastModified() ? Verdict::SourceNewer
                                                                                    : Verdict::Current;
}

bool ConfirmUse(const QString& imagePath, const QString& sourcePath) {
  switch (Judge(imagePath, sourcePath)) {
    case Verdict::Current: return true;
    case Verdict::NotBuiltFromIt:
      return ShowUserMessage(kNotBuiltFromSource, {imagePath, sourcePath}, MessageButtons::OkCancel) ==
             kAnswerOk;
    case Verdict::Unvouched:
      return ShowUserMessage(kRecordUnusable, {imagePath, sourcePath}, MessageButtons::OkCancel) == kAnswerOk;
    case Verdict::SourceNewer:
      return ShowUserMessage(kSourceNewer, {sourcePath, imagePath}, MessageButtons::OkCancel) == kAnswerOk;
  }
  return true;
}

bool ConfirmTranslated(const QString& imagePath, const QString& sourcePath) {
  if (HoldsTranslatedItems(imagePath)) return true;
  return ShowUserMessage(kNotBuiltFromSource, {imagePath, sourcePath}, MessageButtons::OkCancel) == kAnswerOk;
}

}  // namespace ImageRecord
