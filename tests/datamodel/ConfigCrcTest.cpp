/*
 * Tests the checksum section: the line it writes, the way it reads a stored value back, and that
 * it stays out of the sum it carries.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/ConfigCrc.h"
#include "foundation/UnicodeFile.h"

namespace {

TEST(ConfigCrc, SavesTheChecksumAndItsComplementAndAddsNothingToTheChecksum) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("crc.QSD"));
  CDConfigCrc* crc = CDConfigCrc::GetInstance();
  // The complement is 255 - 12 = 243, the second number in the saved line.
  std::uint8_t value = 12;
  crc->SetCrc(&value);
  // If the section counted itself, storing a new checksum would change the checksum.
  std::uint8_t running = 77;
  crc->CalculateCrc(&running);
  EXPECT_EQ(running, 77);
  {
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite));
    EXPECT_EQ(crc->Save(file), 0);
    file.Commit();
    file.Close();
  }
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBF[ConfigCrc]\r\nCrc:12,243\r\n**EOO\r\n"));
  std::uint8_t stored = 0;
  EXPECT_TRUE(crc->GetCrc(&stored));
  EXPECT_EQ(stored, 12);
  // The object is shared by the process, so it is deleted for the test that expects a fresh one.
  CDConfigCrc::DeleteInstance();
}

TEST(ConfigCrc, AFreshObjectHoldsNoValidChecksum) {
  std::uint8_t stored = 1;
  EXPECT_FALSE(CDConfigCrc::GetInstance()->GetCrc(&stored));
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(CDConfigCrc::GetSectionHeader(), QStringLiteral("[ConfigCrc]"));
  CDConfigCrc::DeleteInstance();
}

}  // namespace
