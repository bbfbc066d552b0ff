#pragma once

#include <QString>

// The identity of a PROM image: its EM number, or "Not Defined" when the image cannot be read.
QString PromIdentity(const QString& imagePath);

// Asks the question `messageId` (with the source's issue and the image's
// identity) before an image is programmed or sent: true to go on. A source
// whose issue history cannot be read asks nothing.
bool ConfirmImageIssue(int messageId, const QString& imagePath, const QString& identity);
