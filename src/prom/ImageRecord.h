#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a PROM image was built from. The image holds nothing of it (the
// controller and the programmer get the same bytes as ever); it is kept in a
// small text file beside the image, "<name>.QBR", which goes into the package
// with the image when the image is packed, and with the image into and out of
// the archive.
//
// Each build step makes its own part of the image: the conditioning compile
// item 823, the translation the rest. For each the record keeps the
// fingerprint of the configuration the step was built from: the
// configuration's data as a save writes them, leaving out what every build or
// save changes by itself (the image checksum "Prom CRC:", the file checksum,
// the stored reports, the issue history and the edit number it raises, the
// field-change log, and the screen the configuration opens at next, which
// moving from screen to screen changes). The folder the source lies in plays
// no part, so a configuration and its image copied together to another
// folder or machine stay each other's. An image is its configuration's when
// both steps were built from the source file's data as they now are: an edit
// saved since, or another configuration of the same name built over it,
// makes it not.
//
// The first line of a record says how its fingerprints were made. Records of
// an earlier version of this program have no such word: their fingerprints
// also cover the source file's place, so one that no longer matches may only
// have been moved, and such an image is judged by the file times. Those
// records, and the first ones of the data alone, also took in the screen the
// configuration opens at: they still vouch while that line is as it was.
//
// The record also keeps a digest of the image's own bytes: a record never
// vouches for an image that something else wrote after it (an earlier
// version of this program, a copy). Such an image, or one beside a damaged
// record, is not taken for its source's; only an image with no record at all
// (one an earlier version built), or with an earlier version's record that
// does not match, is judged by the file times.
struct ImageOrigin {
  // Fingerprints of the configuration each step was built from; empty: not known.
  QByteArray conditioning;
  QByteArray translation;
  // Fingerprints of a record of an earlier version, which cover the source
  // file's place as well as its data.
  bool withPlace = false;
};

namespace ImageRecord {

enum class BuiltFrom {
  Unrecorded,   // no record beside the image, or an earlier version's record
                // that does not match (the pair may have been moved): only
                // file times can tell
  ThisSource,   // both steps were built from the source file as it now is
  OtherSource,  // an edit since, another configuration, a step of unknown origin,
                // or a record that does not vouch for the image as it is
};

// The record file of an image: "<name>.QBR" beside it.
QString PathOf(const QString& imagePath);

// The fingerprint of a configuration whose text a save writes (or wrote) as
// configurationText.
QByteArray Fingerprint(const QByteArray& configurationText);
// The fingerprint of the source file as it now is; empty when it cannot be read.
QByteArray FingerprintOfFile(const QString& sourcePath);
// The fingerprint the first records of the data alone held: the screen the
// configuration opens at taken in.
QByteArray FingerprintWithShownScreen(const QByteArray& configurationText);
// The fingerprint an earlier version recorded for a configuration saved at
// sourcePath: of its place and its data, the screen it opens at taken in.
QByteArray FingerprintWithPlace(const QString& sourcePath, const QByteArray& configurationText);

// Notes in origin that one build step has just been built from the
// configuration saved at sourcePath as configurationText. Fingerprints of an
// earlier version's record are made anew first: the other step's stays known
// only when it was built from this configuration as it now is.
void NoteStepBuilt(ImageOrigin& origin, QByteArray ImageOrigin::*step, const QString& sourcePath,
                   const QByteArray& configurationText);

// The digest of an image file's bytes, as the record names its image.
QByteArray DigestOf(const QByteArray& imageBytes);

// The text of the record of the image whose bytes have imageDigest, as Write
// puts it in the file (and a package holds it as its member).
QByteArray Text(const QByteArray& imageDigest, const ImageOrigin& origin);
// Writes the record of the image whose bytes have imageDigest, in place by a
// rename; the image's save, which follows, flushes the folder for both. False
// when it could not be written (the old record, if any, stays).
bool Write(const QString& recordPath, const QByteArray& imageDigest, const ImageOrigin& origin);
// What the record beside the image file says it was built from, when that
// record was made for the image's bytes as they are.
std::optional<ImageOrigin> Read(const QString& imagePath);

// Whether the image at imagePath was built from the source at sourcePath as it now is.
BuiltFrom Compare(const QString& imagePath, const QString& sourcePath);

// Whether the image file holds the items a translation writes (those of its
// item map besides the conditioning item). An image only a conditioning
// compile wrote (its item 823 alone) does not: it was never translated,
// whatever its record and times say. A file that cannot be read or is no
// whole image gives true: its load tells what is wrong with it.
bool HoldsTranslatedItems(const QString& imagePath);

enum class Verdict {
  Current,         // built from the source as it now is, or not older than it
  NotBuiltFromIt,  // the record shows it was not built from the source as it now is
  Unvouched,       // a record lies beside it that does not vouch for it (damaged,
                   // or made for other bytes): what it was built from is not known
  SourceNewer,     // judged by the file times: the source was written after it
};

// Whether a command must warn that the image may not hold the source's data,
// and why: told by the record; an image without one (or beside an earlier
// version's record that does not match) is out of date when its last write
// is earlier than its source's.
Verdict Judge(const QString& imagePath, const QString& sourcePath);

// Before a command sends or programs the image: asks, OK or Cancel, when the
// image is not current, with the text that says why. True when the command
// may go on (the image is current, or the engineer chose OK).
bool ConfirmUse(const QString& imagePath, const QString& sourcePath);
// The question of an image not built from its source, asked when the image
// lacks the items every translation writes (HoldsTranslatedItems). True when
// the command may go on.
bool ConfirmTranslated(const QString& imagePath, const QString& sourcePath);

}  // namespace ImageRecord
