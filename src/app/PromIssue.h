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
// image without its source beside it asks only what ConfirmImageWhole asks.
bool ConfirmImageCurrent(const QString& imagePath);

// Before an image is programmed or sent: an image that lacks the items every
// translation writes (one only a conditioning compile wrote) was never built
// from its configuration whatever its record or its time says, and asks as
// such an image does, unless the check against its source asks already.
// True to go on.
bool ConfirmImageWhole(const QString& imagePath);
