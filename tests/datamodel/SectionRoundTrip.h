#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class CDConfigItem;

// Section texts for the data-object tests, through the configuration file's
// own encoding: "\n" in the texts here is CR LF in the file's bytes.
namespace SectionRoundTrip {
// The bytes of the configuration file holding this text (byte-order mark first).
QByteArray FileBytes(const QString& text);
// Lets the object read the lines of body (its section without the header)
// from such a file; returns the object's Load result.
int Load(CDConfigItem& item, const QString& body);
// The bytes the object's Save writes, without the byte-order mark.
QByteArray SaveBytes(CDConfigItem& item);
// The same as text, CR LF read as "\n".
QString Save(CDConfigItem& item);
// The object's contribution to the checksum, from 0.
std::uint8_t Crc(CDConfigItem& item);
}  // namespace SectionRoundTrip
