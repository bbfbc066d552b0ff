#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a PROM image was built from. The image holds nothing of it (the
// controller and the programmer get the same bytes as ever); it is kept in a
// small text file beside the image, "<name>.QBR", which goes into the package
// with the image when the image is packed.
//
// Each build step makes its own part of the image: the conditioning compile
// item 823, the translation the rest. For each the record keeps the
// fingerprint of the configuration the step was built from: the source
// file's place and the configuration's data as a save writes them, leaving
// out what every build or save changes by itself (the image checksum
// "Prom CRC:", the file checksum, the stored reports, the issue history and
// the edit number it raises, and the field-change log). An image is its
// configuration's when both steps were built from the source file as it now
// is: an edit saved since, or another configuration of the same name built
// over it, makes it not.
//
// The record also keeps a digest of the image's own bytes: a record never
// vouches for an image that something else wrote after it (an earlier
// version of this program, a copy). Such an image, or one beside a damaged
// record, is not taken for its source's; only an image with no record at all
// (one an earlier version built) is judged by the file times.
struct ImageOrigin {
  // Fingerprints of the configuration each step was built from; empty: not known.
  QByteArray conditioning;
  QByteArray translation;
};

namespace ImageRecord {

enum class BuiltFrom {
  Unrecorded,   // no record beside the image: only file times can tell
  ThisSource,   // both steps were built from the source file as it now is
  OtherSource,  // an edit since, another configuration, a step of unknown origin,
                // or a record that does not vouch for the image as it is
};

// The record file of an image: "<name>.QBR" beside it.
QString PathOf(const QString& imagePath);

// The fingerprint of a configuration saved at sourcePath whose text a save
// writes (or wrote) as configurationText.
QByteArray Fingerprint(const QString& sourcePath, const QByteArray& configurationText);
// The fingerprint of the source file as it now is; empty when it cannot be read.
QByteArray FingerprintOfFile(const QString& sourcePath);

// The digest of an image file's bytes, as the record names its image.
QByteArray DigestOf(const QByteArray& imageBytes);

// Writes the record of the image whose bytes have imageDigest, in place by a
// rename; the image's save, which follows, flushes the folder for both. False
// when it could not be written (the old record, if any, stays).
bool Write(const QString& recordPath, const QByteArray& imageDigest, const ImageOrigin& origin);
// What the record beside the image file says it was built from, when that
// record was made for the image's bytes as they are.
std::optional<ImageOrigin> Read(const QString& imagePath);

// Whether the image at imagePath was built from the source at sourcePath as it now is.
BuiltFrom Compare(const QString& imagePath, const QString& sourcePath);

// Whether a command must warn that the image may not hold the source's data:
// told by the record; an image without one is out of date when its last
// write is earlier than its source's.
bool IsOutOfDate(const QString& imagePath, const QString& sourcePath);

}  // namespace ImageRecord
