#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
  TestEnvironment::Prepare();
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  TestEnvironment::InstallPerTestListener();
  const int result = RUN_ALL_TESTS();
  QDir(TestEnvironment::HomeFolder()).removeRecursively();
  return result;
}
