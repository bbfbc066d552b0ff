/*
 * Runs a program's GoogleTest tests without widgets; the environment is prepared first, and the
 * home folder is removed once the last test has run.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

#include "support/TestEnvironment.h"
#ifdef JV_REGISTER_FACILITIES
#include "facilities/FacilityRegistration.h"
#include "support/ConfigurationObjectsReset.h"
#endif

int main(int argc, char** argv) {
  TestEnvironment::Prepare();
#ifdef JV_REGISTER_FACILITIES
  RegisterFacilities();
#endif
  // Takes GoogleTest's own options out of argv before Qt reads it.
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  TestEnvironment::InstallPerTestListener();
#ifdef JV_REGISTER_FACILITIES
  ResetConfigurationObjectsBeforeEachTest();
#endif
  const int result = RUN_ALL_TESTS();
  QDir(TestEnvironment::HomeFolder()).removeRecursively();
  return result;
}
