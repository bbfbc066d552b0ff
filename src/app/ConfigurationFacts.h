#pragma once

#include <functional>

// What the main frame needs to know of the open configuration for its
// command gating, its help mapping and its overwrite indicator. The data
// objects answer it through a provider registered at start-up, so the frame
// works (with nothing open) before they are connected.
struct ConfigurationFacts {
  bool generalDataExist = false;
  bool anyElv = false;                      // the general data drive an extra-low-voltage controller
  bool quietInitialisationOffered = false;  // general data exist, firmware neither KX512 nor KX513
  bool quietInitialisationOn = false;       // site data exist with their flag set
  int currentScreen = 0;                    // the screen navigator's current screen; 0 without a navigator

  using Provider = std::function<ConfigurationFacts()>;
  // The facts now; all empty while no provider is registered.
  static ConfigurationFacts Current();
  static void SetProvider(Provider provider);

  // The dialog template id of the most recently created form (0 before the
  // first), which help requests from an unmapped form fall back to.
  static int LastFormTemplateId();
  static void SetLastFormTemplateId(int templateId);
};
