/*
 * Checks CommandRule, which works out from a CommandState whether a command is enabled and, for
 * some commands, whether it is checked. The first test crosses every row of a gating table with a
 * list of modes and control-mode values and computes the expected answer from the row. The later
 * tests set the state fields that the table test leaves at their defaults, such as a running multi
 * print, the chosen language or a switch. Each test builds its own CommandState and the tables are
 * const, so the tests can run in any order.
 */
#include "app/CommandGating.h"

#include <gtest/gtest.h>

#include <set>

#include "app/CommandIds.h"

namespace {

// One row of the gating table as it reads: the modes in which the command is
// offered, whether the read-only flag takes it away, and the control-mode bit
// that takes it away (0: none).
struct GateCase {
  const char* name;
  std::vector<int> ids;
  std::set<int> modes;
  bool offAtReadOnly;
  // Used as a mask on the control mode, so 0 can never match and the row ignores the control mode.
  int controlBit;
};

// The modes tried come from kModes, so a mode added here alone is never exercised.
const std::set<int> kAllModes = {0, 1, 2, 3, 4, 5, 10};

// The ids are written as numbers, so a row does not follow a renumbering in CommandIds.h.
const GateCase kGates[] = {
    {"New and Open", {57600, 57601}, {0}, false, 2},
    {"Save", {32823}, {1}, true, 1},
    {"Save As and Save As Template", {32824, 32842}, {1}, false, 1},
    {"Close", {32822}, {1}, false, 0},
    {"Print", {32825}, kAllModes, false, 0},
    {"Printer Setup", {32841}, kAllModes, false, 0},
    {"Multi Print", {32850}, {0}, false, 0},
    {"Exit", {57665}, {0}, false, 0},
    {"edit-mode commands", {57643, 32775, 32792, 32791, 32830, 32828, 32834}, {1}, false, 0},
    {"Merge Log", {32863}, kAllModes, false, 0},
    {"Edit Toolbar", {32784}, {1}, false, 0},
    {"Preview - Issue", {32837}, kAllModes, false, 0},
    {"Options", {32804}, {0}, false, 0},
    {"PROM, Retrieve, Send, View Differences", {32781, 32851, 32852, 32856}, {0}, false, 8},
    {"Archive, Recover, Delete, Import, Convert", {32787, 32771, 32772, 32773, 32884}, {0}, false, 16},
    {"Issue History", {32889}, {0, 1}, false, 0},
    // A compile saves the configuration it builds: a read-only edit is not built.
    {"compile", {32778, 32779, 32780, 32799}, {0, 1}, true, 0},
    // So does the emulator build of the configuration being edited.
    {"emulate and test", {32882, 32883, 32838}, {0, 1}, true, 0},
};

struct ModeCase {
  int mode;
  bool readOnly;
};
// Read-only is paired with mode 1 alone, so offAtReadOnly is put to the test only there.
const ModeCase kModes[] = {{0, false}, {1, false}, {1, true},  {2, false},
                           {3, false}, {4, false}, {5, false}, {10, false}};
// 0x1B is 1 + 2 + 8 + 16, every bit the table uses at once; 4 is in no row and must change
// nothing.
const int kControlModes[] = {0, 1, 2, 4, 8, 16, 0x1B};

}  // namespace

TEST(CommandGating, EveryRuleFollowsTheGatingTableInEveryModeAndControlMode) {
  for (const GateCase& gate : kGates) {
    for (const int id : gate.ids) {
      for (const ModeCase& mode : kModes) {
        for (const int control : kControlModes) {
          CommandState state;
          state.frameMode = mode.mode;
          state.readOnly = mode.readOnly;
          state.controlMode = control;
          // For Save in mode 1 without read-only, control 0x1B & 1 is 1, so it is expected off;
          // control 4 & 1 is 0, so it stays on. With read-only it is off whatever the control
          // mode.
          const bool expected = gate.modes.count(mode.mode) && !(gate.offAtReadOnly && mode.readOnly) &&
                                !(gate.controlBit && (control & gate.controlBit));
          EXPECT_EQ(CommandRule(id, state).enabled, expected)
              << gate.name << " id " << id << " mode " << mode.mode << (mode.readOnly ? " read-only" : "")
              << " control " << control;
        }
      }
    }
  }
}

// Bit two counts from zero, giving the value 4. The ids come from CommandsWithRules, not from the
// table, and the two answers are compared only with each other.
TEST(CommandGating, UnusedControlBitTwoRestrictsNothing) {
  for (const int id : CommandsWithRules()) {
    for (const ModeCase& mode : kModes) {
      CommandState plain;
      plain.frameMode = mode.mode;
      plain.readOnly = mode.readOnly;
      CommandState restricted = plain;
      restricted.controlMode = 4;
      EXPECT_EQ(CommandRule(id, plain).enabled, CommandRule(id, restricted).enabled) << id;
    }
  }
}

TEST(CommandGating, MultiPrintRunningHoldsBackPrintAndMultiPrint) {
  CommandState state;
  state.multiPrintRunning = true;
  EXPECT_FALSE(CommandRule(CommandId::kFilePrint, state).enabled);
  EXPECT_FALSE(CommandRule(CommandId::kMultiPrint, state).enabled);
  // Shows that the flag does not simply take away every print command.
  EXPECT_TRUE(CommandRule(CommandId::kPrinterSetup, state).enabled);
}

TEST(CommandGating, AspectLabelsInEditOnlyForExtraLowVoltageControllers) {
  CommandState state;
  EXPECT_TRUE(CommandRule(CommandId::kPrintAspectLabels, state).enabled);
  state.frameMode = 1;
  EXPECT_FALSE(CommandRule(CommandId::kPrintAspectLabels, state).enabled);
  state.openConfigIsElv = true;
  EXPECT_TRUE(CommandRule(CommandId::kPrintAspectLabels, state).enabled);
  // The extra-low-voltage flag is still set from the step before, so this shows that it does not
  // help in mode 2.
  state.frameMode = 2;
  EXPECT_FALSE(CommandRule(CommandId::kPrintAspectLabels, state).enabled);
}

TEST(CommandGating, LanguageItemsAreCheckedForTheChosenLanguageAndOfferedOnlyInModeZeroWhenNotChecked) {
  struct Case {
    int language;
    int mode;
    bool autoOn, englishOn, chineseOn;
  };
  // In mode 0 the chosen language's item is the one that is off; in mode 1 all three are off, yet
  // the chosen one stays checked.
  const Case cases[] = {{1024, 0, false, true, true},
                        {2057, 0, true, false, true},
                        {2052, 0, true, true, false},
                        {2057, 1, false, false, false}};
  for (const Case& c : cases) {
    CommandState state;
    state.applicationLanguage = c.language;
    state.frameMode = c.mode;
    EXPECT_EQ(CommandRule(CommandId::kLanguageAuto, state).enabled, c.autoOn) << c.language;
    EXPECT_EQ(CommandRule(CommandId::kLanguageEnglish, state).enabled, c.englishOn) << c.language;
    EXPECT_EQ(CommandRule(CommandId::kLanguageChinese, state).enabled, c.chineseOn) << c.language;
    EXPECT_EQ(*CommandRule(CommandId::kLanguageAuto, state).checked, c.language == 1024);
    EXPECT_EQ(*CommandRule(CommandId::kLanguageEnglish, state).checked, c.language == 2057);
    EXPECT_EQ(*CommandRule(CommandId::kLanguageChinese, state).checked, c.language == 2052);
  }
}

TEST(CommandGating, SwitchItemsAreCheckedWhileTheirSwitchIsOn) {
  CommandState state;
  // The two switches get opposite values, so a rule that read the other's switch would fail.
  state.editToolbarSwitch = false;
  state.issuePreviewSwitch = true;
  EXPECT_FALSE(*CommandRule(CommandId::kEditToolbar, state).checked);
  EXPECT_TRUE(*CommandRule(CommandId::kPreviewIssue, state).checked);
  state.quietInitialisationOffered = true;
  state.quietInitialisationOn = true;
  EXPECT_TRUE(CommandRule(CommandId::kQuietInitialisation, state).enabled);
  EXPECT_TRUE(*CommandRule(CommandId::kQuietInitialisation, state).checked);
}

TEST(CommandGating, CommandsWithoutHandlerStayDisabled) {
  for (const int id :
       {CommandId::kDataExport, CommandId::kEditCopy, CommandId::kEditCut, CommandId::kEditPaste})
    EXPECT_FALSE(CommandRule(id, CommandState{}).enabled) << id;
}
