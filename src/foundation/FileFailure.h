#pragma once

#include <QString>

#include "foundation/UiServices.h"

// Why a file could not be read or written, in words, for the line that
// follows the text of a file-failure message. The system error (errno) names
// the cause most closely ("Read-only file system" rather than "access
// denied"); without one the file-error cause code is described.
QString FileFailureCause(int cause, int osError = 0);
// The cause line of a file: "<path>: <cause>".
QString FileFailureLine(const QString& path, int cause, int osError = 0);

// A message by string number whose text is followed, after an empty line, by
// a cause line of ours; an empty cause line shows the message alone.
int ShowUserMessageWithCause(int stringId, const QString& causeLine,
                             MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::Default, int defaultButton = 0,
                             const QString& caption = {});
