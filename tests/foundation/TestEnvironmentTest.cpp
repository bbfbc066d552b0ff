/*
 * Checks that the test program runs with a home folder and a time zone of its own, so that
 * settings and documents never land in the real user's profile, and that copies run side by side
 * do not see each other's settings.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <ctime>

#include "support/TestEnvironment.h"

namespace {

TEST(TestEnvironment, ProfileAndFoldersLieInThisProgramsOwnHome) {
  const QString home = TestEnvironment::HomeFolder();
  ASSERT_FALSE(home.isEmpty());
  EXPECT_EQ(QDir::homePath(), home);
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  EXPECT_TRUE(settings.fileName().startsWith(home)) << settings.fileName().toStdString();
  EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).startsWith(home));
  EXPECT_STREQ(std::getenv("TZ"), "UTC");
}

// Run twice at once by ctest: each copy sees only what it wrote itself.
TEST(TestEnvironment, SettingsStayWithinThisProgram) {
  const qint64 me = QCoreApplication::applicationPid();
  {
    QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
    EXPECT_FALSE(settings.contains(QStringLiteral("Isolation/Writer")));
    settings.setValue(QStringLiteral("Isolation/Writer"), me);
  }
  // The wait gives a second copy time to write its own process id. In a shared profile that id
  // could replace this one, and the comparison below would fail.
  QThread::msleep(300);
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  EXPECT_EQ(settings.value(QStringLiteral("Isolation/Writer")).toLongLong(), me);
  settings.remove(QStringLiteral("Isolation"));
}

}  // namespace
