#pragma once

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SectionRegistry.h"
#include "support/TestEnvironment.h"

// For the programs that link the configuration objects: before each test,
// every object of an open configuration is released, as when the document
// closes, with the process-wide facts that go with them. A test then starts
// with no configuration open, whatever the test before it left.
inline void ResetConfigurationObjectsBeforeEachTest() {
  TestEnvironment::AddResetBeforeEachTest([] {
    for (ReleaseFunction release : SectionRegistry::DeleteList()) release();
    CDScreenNav::SetFrameModeSource(nullptr);
    CDConfigGeneral::SetRebuiltAfterChange(false);
  });
}
