/*
 * Checks how file errors and exceptions become text for the user. An errno is first mapped to a
 * cause code, then cause and errno together select the wording, and that wording is joined to the
 * file name and placed under a numbered message. The last test runs commands that throw and checks
 * that the exception ends as a shown message and a false result. The message tests read what was
 * shown back through Ui(), where the newest message is last.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <stdexcept>

#include "foundation/CommandGuard.h"
#include "foundation/FileError.h"
#include "foundation/FileFailure.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"

namespace {

TEST(FileError, CauseCodesFollowErrno) {
  // Several errno values share one cause, for example EACCES, EPERM and EROFS all give 5. EIO and
  // EINVAL give the general cause 1.
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EACCES, 5}, {EPERM, 5},
      {EROFS, 5},  {ENOSPC, 13}, {EDQUOT, 13},      {EIO, 1},    {EINVAL, 1},
  };
  for (const auto& [err, cause] : cases) EXPECT_EQ(FileError::CauseFromErrno(err), cause) << err;
  const FileError error = FileError::FromErrno(ENOSPC, QStringLiteral("/data/x.qsd"));
  EXPECT_EQ(error.Cause(), FileError::DiskFull);
  EXPECT_EQ(error.OsError(), ENOSPC);
  EXPECT_EQ(error.FileName(), QStringLiteral("/data/x.qsd"));
}

TEST(FileFailure, CauseLineNamesTheSystemErrorBeforeTheCauseCode) {
  struct Case {
    int cause;
    int osError;
    const char* words;
  };
  // The errno refines the cause: AccessDenied reads differently for EROFS and EACCES. With errno 0
  // the cause alone selects the words, and 12345 with Generic gives the general sentence.
  const Case cases[] = {
      {FileError::AccessDenied, EROFS, "Read-only file system"},
      {FileError::AccessDenied, EACCES, "Permission denied"},
      {FileError::AccessDenied, 0, "Permission denied"},
      {FileError::DiskFull, ENOSPC, "The disk is full"},
      {FileError::DiskFull, 0, "The disk is full"},
      {FileError::FileNotFound, ENOENT, "No such file or folder"},
      {FileError::BadPath, ENOTDIR, "A part of the path is not a folder"},
      {FileError::EndOfFile, 0, "The file ends too early"},
      {FileError::Generic, 12345, "The file could not be read or written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(FileFailureCause(c.cause, c.osError), QString::fromLatin1(c.words));
  }
  EXPECT_EQ(FileFailureLine(QStringLiteral("/ro/%s.QSD"), FileError::AccessDenied, EROFS),
            QStringLiteral("/ro/%s.QSD: Read-only file system"))
      << "a path is an argument, never a format";
}

TEST(FileFailure, CauseLineFollowsTheMessageTextAfterAnEmptyLine) {
  ShowUserMessageWithCause(40412, QStringLiteral("/d/x.QSD: No such file or folder"));
  ASSERT_TRUE(Ui().WasShown(40412));
  EXPECT_EQ(Ui().Messages().back().text,
            LoadText(40412) + QStringLiteral("\n\n/d/x.QSD: No such file or folder"));
  // A null cause must add neither the text nor the empty line before it.
  ShowUserMessageWithCause(40281, QString());
  EXPECT_EQ(Ui().Messages().back().text, LoadText(40281)) << "no cause, no second line";
}

TEST(RunCommand, ShowsEscapingErrorsAndReturnsFalse) {
  EXPECT_TRUE(RunCommand("Nothing", [] {}));
  // The exception's type selects the message: a standard exception gives 90001, a FileError 90002
  // and anything else, here an int, 90003.
  EXPECT_FALSE(RunCommand("Get Phase", [] { throw std::invalid_argument("index 40 outside 0..31"); }));
  EXPECT_TRUE(Ui().WasShown(90001));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("index 40 outside 0..31")));
  EXPECT_FALSE(RunCommand(
      "Save", [] { throw FileError(FileError::AccessDenied, EACCES, QStringLiteral("/ro/a.qsd")); }));
  EXPECT_TRUE(Ui().WasShown(90002));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("/ro/a.qsd")));
  EXPECT_FALSE(RunCommand("Other", [] { throw 42; }));
  EXPECT_TRUE(Ui().WasShown(90003));
}

}  // namespace
