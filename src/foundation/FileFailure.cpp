#include "foundation/FileFailure.h"

#include <cerrno>

#include "foundation/FileError.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kCauseLine = 91204;  // "%s: %s"

struct CauseText {
  int key;
  int stringId;
};

// System errors a user meets when reading or writing configuration files.
constexpr CauseText kOsErrorTexts[] = {
    {ENOENT, 91210},                        // "No such file or folder"
    {ENOTDIR, 91211},                       // "A part of the path is not a folder"
    {ENAMETOOLONG, 91212},                  // "The path is too long"
    {EACCES, 91213},                        // "Permission denied"
    {EPERM, 91213},        {EROFS, 91214},  // "Read-only file system"
    {ENOSPC, 91215},                        // "The disk is full"
#ifdef EDQUOT
    {EDQUOT, 91216},  // "The disk quota is used up"
#endif
    {EISDIR, 91217},                      // "It is a folder, not a file"
    {EMFILE, 91218},                      // "Too many files are open"
    {ENFILE, 91218},       {EIO, 91219},  // "Input/output error"
};

// The file-error cause codes, for failures that carry no system error.
constexpr CauseText kCauseTexts[] = {
    {FileError::FileNotFound, 91210}, {FileError::BadPath, 91211},  {FileError::TooManyOpenFiles, 91218},
    {FileError::AccessDenied, 91213}, {FileError::DiskFull, 91215}, {FileError::HardIO, 91219},
    {FileError::EndOfFile, 91220},  // "The file ends too early"
};

constexpr int kUnknownCause = 91221;  // "The file could not be read or written"

}  // namespace

QString FileFailureCause(int cause, int osError) {
  if (osError != 0) {
    for (const CauseText& text : kOsErrorTexts)
      if (text.key == osError) return LoadText(text.stringId);
  }
  for (const CauseText& text : kCauseTexts)
    if (text.key == cause) return LoadText(text.stringId);
  return LoadText(kUnknownCause);
}

QString FileFailureLine(const QString& path, int cause, int osError) {
  return FormatText(LoadText(kCauseLine), {path, FileFailureCause(cause, osError)});
}

int ShowUserMessageWithCause(int stringId, const QString& causeLine, MessageButtons buttons, MessageIcon icon,
                             int defaultButton, const QString& caption) {
  MessageRequest request;
  request.stringId = stringId;
  request.text = LoadText(stringId);
  if (!causeLine.isEmpty()) request.text += QStringLiteral("\n\n") + causeLine;
  request.buttons = buttons;
  request.icon = icon;
  request.defaultButton = defaultButton;
  request.caption = caption;
  return UiServices::Get().ShowMessage(request);
}
