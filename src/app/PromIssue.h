#pragma once

#include <QString>

// The identity of a PROM image: its EM number, or "Not Defined" when the image cannot be read.
QString PromIdentity(const QString& imagePath);

// Asks the question `messageId` (with the source's issue and the image's
// identity) before an image is programmed or sent: true to go on. A source
// whose issue history cannot be read asks nothing.
bool ConfirmImageIssue(int messageId, const QString& imagePath, const QString& identity);

// Before an image is sent: when it was not built from the source beside it as
// that now is (told by the image's record; without one, by a source written
// later than the image), asks whether to go on anyway. True to go on; an
// image without its source beside it asks nothing here.
bool ConfirmImageCurrent(const QString& imagePath);
