#include "app/ConfigurationFacts.h"

namespace {
ConfigurationFacts::Provider g_provider;
int g_lastFormTemplateId = 0;
}  // namespace

ConfigurationFacts ConfigurationFacts::Current() { return g_provider ? g_provider() : ConfigurationFacts{}; }

void ConfigurationFacts::SetProvider(Provider provider) { g_provider = std::move(provider); }

int ConfigurationFacts::LastFormTemplateId() { return g_lastFormTemplateId; }

void ConfigurationFacts::SetLastFormTemplateId(int templateId) { g_lastFormTemplateId = templateId; }
