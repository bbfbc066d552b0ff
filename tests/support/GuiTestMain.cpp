#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <cstdlib>

#include "facilities/FacilityRegistration.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
  TestEnvironment::Prepare();
  RegisterFacilities();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  TestEnvironment::InstallPerTestListener();
  const int result = RUN_ALL_TESTS();
  QDir(TestEnvironment::HomeFolder()).removeRecursively();
  return result;
}
