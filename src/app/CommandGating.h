#pragma once

#include <optional>
#include <vector>

// What the enable rules of the frame's commands look at.
struct CommandState {
  int frameMode = 0;
  bool readOnly = false;
  int controlMode = 0;  // "Jyx Control Mode"
  bool multiPrintRunning = false;
  // The open configuration's general data exist and drive an extra-low-voltage controller.
  bool openConfigIsElv = false;
  // The general data exist and the firmware is neither KX512 nor KX513.
  bool quietInitialisationOffered = false;
  // The site data exist and their quiet-initialisation flag is set.
  bool quietInitialisationOn = false;
  bool editToolbarSwitch = true;
  bool issuePreviewSwitch = false;
  int applicationLanguage = 1024;
  bool mainToolbarVisible = true;
  bool statusBarVisible = true;
};

struct CommandUi {
  bool enabled = false;
  std::optional<bool> checked;  // empty: the command is no check item
};

// Each command's own enable and check rule, as the gating table states it.
// A command the table does not know (copy, cut, paste, Export) has no
// handler and stays disabled.
CommandUi CommandRule(int commandId, const CommandState& state);
// The commands that have a rule of their own.
std::vector<int> CommandsWithRules();
