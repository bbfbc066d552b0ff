#pragma once

#include "datamodel/BaseScreenNav.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "support/SectionText.h"

// The three objects of the identity, site data and navigator tests, fresh for
// every test and released after it.
struct FreshConfigObjects {
  FreshConfigObjects() { Release(); }
  ~FreshConfigObjects() { Release(); }
  static void Release() {
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDScreenNav::DeleteInstance();
    CDLampSequence::DeleteAll();
    CDScreenNav::SetFrameModeSource(nullptr);
  }
};
