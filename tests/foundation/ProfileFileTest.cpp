#include "foundation/ProfileFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr qsizetype kMegabyte = 1 << 20;

// The file is read a piece at a time: sizes around the pieces and the
// megabyte limit read whole up to the limit, never beyond it.
TEST(ProfileFileTest, AFileReadsWholeUpToTheFirstMegabyte) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("lists.ini"));
  const struct {
    qsizetype size;
    qsizetype read;
  } cases[] = {
      {0, 0},
      {20, 20},
      {16 * 1024, 16 * 1024},
      {16 * 1024 + 1, 16 * 1024 + 1},
      {40000, 40000},
      {kMegabyte - 1, kMegabyte - 1},
      {kMegabyte, kMegabyte},
      {kMegabyte + 10, kMegabyte},
  };
  for (const auto& c : cases) {
    // "[S]\n" then key lines, so that the last key read shows where reading stopped.
    QByteArray bytes = "[S]\n";
    for (int line = 0; bytes.size() < c.size; ++line) bytes += "k" + QByteArray::number(line) + "=v\n";
    bytes.truncate(c.size);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    EXPECT_EQ(ReadProfileFileText(path), QString::fromLatin1(bytes.left(c.read))) << c.size;
  }
}

}  // namespace
