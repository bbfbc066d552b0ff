#pragma once

#include <functional>

// What the main frame needs to know of the open configuration for its
// command gating, its help mapping and its overwrite indicator, read from the
// data objects of the open configuration (all empty while none exist). Tests
// set a provider of their own.
struct ConfigurationFacts {
  bool generalDataExist = false;
  bool anyElv = false;                      // the general data drive an extra-low-voltage controller
  bool quietInitialisationOffered = false;  // general data exist, firmware neither KX512 nor KX513
  bool quietInitialisationOn = false;       // site data exist with their flag set
  int currentScreen = 0;                    // the screen navigator's current screen; 0 without a navigator

  using Provider = std::function<ConfigurationFacts()>;
  // The facts now.
  static ConfigurationFacts Current();
  // Null goes back to the data objects.
  static void SetProvider(Provider provider);

  // The dialog template id of the most recently created form (0 before the
  // first), which help requests from an unmapped form fall back to.
  static int LastFormTemplateId();
  static void SetLastFormTemplateId(int templateId);
};
