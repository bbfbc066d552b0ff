/*
 * Gives a configuration file the checksum that the program's own load calculates, so no copy of
 * the checksum rule is kept here. The text is written with a checksum of 0 and loaded with a
 * listener in place of the installed UI services, then the original text is written again with the
 * number found.
 */
#include "support/ConfigurationChecksum.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include "datamodel/BaseDoc.h"
#include "datamodel/JyxDoc.h"
#include "foundation/DebugFlags.h"
#include "foundation/SilentUiServices.h"

namespace {

// Keeps the developer messages of a load, which name the checksum it calculated.
class ChecksumListener : public SilentUiServices {
 public:
  int ShowMessage(const MessageRequest& request) override {
    static const QRegularExpression calculated(QStringLiteral("Calculated CRC \\((\\d+)\\)"));
    const QRegularExpressionMatch match = calculated.match(request.text);
    // A later matching message replaces an earlier one; with no match the field stays -1, which
    // SetCorrectChecksum takes as failure.
    if (match.hasMatch()) checksum = match.captured(1).toInt();
    return SilentUiServices::ShowMessage(request);
  }
  int checksum = -1;
};

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The text without its checksum section, with one holding the checksum at its end.
QByteArray WithChecksum(QByteArray text, int checksum) {
  const QByteArray end = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
  const qsizetype section = text.indexOf("[ConfigCrc]");
  if (section >= 0) {
    const qsizetype close = text.indexOf("**EOO", section);
    const qsizetype after = close < 0 ? text.size() : text.indexOf('\n', close);
    // Cuts through the line feed after the "**EOO" line, or to the end of the text when either is
    // absent.
    text.remove(section, (after < 0 ? text.size() : after + 1) - section);
  }
  if (!text.isEmpty() && !text.endsWith('\n')) text += end;
  // The second number is the first taken from 255: a checksum of 37 gives "Crc:37,218".
  return text + "[ConfigCrc]" + end + "Crc:" + QByteArray::number(checksum) + ',' +
         QByteArray::number(255 - checksum) + end + "**EOO" + end;
}

}  // namespace

int SetCorrectChecksum(const QString& path) {
  const QByteArray text = Read(path);
  if (text.isEmpty() || !Write(path, WithChecksum(text, 0))) return -1;
  ChecksumListener listener;
  UiServices& previous = UiServices::Get();
  const auto flags = DebugFlags::Get();
  UiServices::Install(&listener);
  DebugFlags::Set(1);
  int checksum = -1;
  {
    CJyxDoc document;
    const int result = document.Load(path);
    // A load that accepts the 0 means that 0 is the right checksum.
    if (result == kLoadOk) checksum = 0;
    if (result == kLoadChecksumSuspect) checksum = listener.checksum;
    document.CloseSource();
  }
  DebugFlags::Set(flags);
  UiServices::Install(&previous);
  if (checksum < 0 || !Write(path, WithChecksum(text, checksum))) return -1;
  return checksum;
}
