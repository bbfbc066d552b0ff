/*
 * Gathers the open configuration's facts on request, from a replaceable provider or else from the
 * data objects, and holds one form template id for the whole process.
 */
#include "app/ConfigurationFacts.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"

namespace {

// The facts as the data objects of the open configuration give them.
ConfigurationFacts FromDataObjects() {
  ConfigurationFacts facts;
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    facts.generalDataExist = true;
    facts.anyElv = general->IsAnyElv();
    facts.quietInitialisationOffered = !general->IsFirmwareKX512() && !general->IsFirmwareKX513();
  }
  // Each data object is checked by itself: a missing one leaves its facts at their defaults while
  // the others are still read.
  if (const CDSiteData* site = CDSiteData::GetPointer())
    facts.quietInitialisationOn = site->GetQuietInitialisation() != 0;
  if (CDScreenNav* navigator = CDScreenNav::GetPointer()) facts.currentScreen = navigator->GetCurrentScreen();
  return facts;
}

ConfigurationFacts::Provider g_provider;
int g_lastFormTemplateId = 0;

}  // namespace

// An empty std::function tests false, so a null provider leads back here to the data objects.
ConfigurationFacts ConfigurationFacts::Current() { return g_provider ? g_provider() : FromDataObjects(); }

void ConfigurationFacts::SetProvider(Provider provider) { g_provider = std::move(provider); }

int ConfigurationFacts::LastFormTemplateId() { return g_lastFormTemplateId; }

void ConfigurationFacts::SetLastFormTemplateId(int templateId) { g_lastFormTemplateId = templateId; }
