#include <gtest/gtest.h>
#include <cerrno>
#include <stdexcept>

#include "foundation/CommandGuard.h"
#include "foundation/FileError.h"
#include "support/ScriptedUiServices.h"

namespace {

TEST(FileError, CauseCodesFollowErrno) {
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

TEST(RunCommand, ShowsEscapingErrorsAndReturnsFalse) {
  EXPECT_TRUE(RunCommand("Nothing", [] {}));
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
