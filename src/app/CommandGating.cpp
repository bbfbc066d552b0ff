/*
 * Decides from a snapshot of the program's state whether a command is enabled and whether it
 * carries a check mark. Each command id is paired in one table with a small rule function, and
 * CommandRule finds the row and calls its rule with the state. The rules only read the
 * CommandState passed in and keep nothing between calls, so the caller must supply current values
 * each time.
 */
#include "app/CommandGating.h"

#include <algorithm>

#include "app/CommandIds.h"

namespace {

using Rule = CommandUi (*)(const CommandState&);

// For plain commands: the empty check value says that the command is no check item, which differs
// from a check item that is off.
CommandUi Enabled(bool on) { return {on, std::nullopt}; }
// controlMode is a set of flags that can be on together, whereas frameMode below is a single value
// compared as a whole.
bool Bit(const CommandState& s, int bit) { return (s.controlMode & bit) != 0; }
bool Mode(const CommandState& s, int mode) { return s.frameMode == mode; }

CommandUi Always(const CommandState&) { return Enabled(true); }
// Looks at the mode alone, so these commands stay available for a read-only configuration.
CommandUi InEdit(const CommandState& s) { return Enabled(Mode(s, FrameMode::kEdit)); }
CommandUi NothingOpen(const CommandState& s) { return Enabled(Mode(s, FrameMode::kNone)); }
CommandUi NothingOpenOrEdit(const CommandState& s) {
  return Enabled(Mode(s, FrameMode::kNone) || Mode(s, FrameMode::kEdit));
}
// The compile commands save the configuration they build, so an edit that
// must not be written over (a package, an import, a file in use elsewhere)
// is not built.
CommandUi Compile(const CommandState& s) {
  // With nothing open, readOnly plays no part; it blocks only in edit mode.
  return Enabled(Mode(s, FrameMode::kNone) || (Mode(s, FrameMode::kEdit) && !s.readOnly));
}
CommandUi NewOrOpen(const CommandState& s) {
  // Needs both: no configuration open and the control flag clear. The flags in these rules only
  // take commands away, so a clear flag does not enable a command in the wrong mode.
  return Enabled(Mode(s, FrameMode::kNone) && !Bit(s, ControlModeBit::kNoNewOpen));
}
CommandUi Save(const CommandState& s) {
  return Enabled(Mode(s, FrameMode::kEdit) && !s.readOnly && !Bit(s, ControlModeBit::kNoSave));
}
CommandUi SaveAs(const CommandState& s) {
  // Differs from Save in not looking at readOnly, so a read-only configuration can still be saved
  // under another name. The kNoSave flag blocks both.
  return Enabled(Mode(s, FrameMode::kEdit) && !Bit(s, ControlModeBit::kNoSave));
}
// Open to every frame mode; just a running multiple print holds it back.
CommandUi Print(const CommandState& s) { return Enabled(!s.multiPrintRunning); }
CommandUi MultiPrint(const CommandState& s) {
  // Stricter than Print: it also needs nothing to be open.
  return Enabled(Mode(s, FrameMode::kNone) && !s.multiPrintRunning);
}
CommandUi AspectLabels(const CommandState& s) {
  // openConfigIsElv counts only in edit mode; with nothing open the command is offered whatever
  // its value.
  return Enabled(Mode(s, FrameMode::kNone) || (Mode(s, FrameMode::kEdit) && s.openConfigIsElv));
}
CommandUi ControllerCommand(const CommandState& s) {
  return Enabled(Mode(s, FrameMode::kNone) && !Bit(s, ControlModeBit::kNoController));
}
CommandUi DataFileCommand(const CommandState& s) {
  return Enabled(Mode(s, FrameMode::kNone) && !Bit(s, ControlModeBit::kNoDataFiles));
}
// The check mark follows the switch even outside edit mode, so the command can be disabled and
// still show as checked.
CommandUi EditToolbar(const CommandState& s) { return {Mode(s, FrameMode::kEdit), s.editToolbarSwitch}; }
CommandUi PreviewIssue(const CommandState& s) { return {true, s.issuePreviewSwitch}; }
CommandUi QuietInitialisation(const CommandState& s) {
  // Offered and on are independent here too: the site flag can be set while the command is not
  // offered.
  return {s.quietInitialisationOffered, s.quietInitialisationOn};
}
// The language in use is checked and cannot be chosen again; the others can be chosen only with
// nothing open. With applicationLanguage 2057 and nothing open, LanguageEnglish gives disabled and
// checked, while LanguageChinese gives enabled and unchecked. In edit mode all are disabled, but
// the check mark stays.
CommandUi Language(const CommandState& s, int language) {
  const bool checked = s.applicationLanguage == language;
  return {Mode(s, FrameMode::kNone) && !checked, checked};
}
CommandUi LanguageAuto(const CommandState& s) { return Language(s, 1024); }
CommandUi LanguageEnglish(const CommandState& s) { return Language(s, 2057); }
CommandUi LanguageChinese(const CommandState& s) { return Language(s, 2052); }
// Always enabled, with the check mark showing whether the bar is visible.
CommandUi MainToolbar(const CommandState& s) { return {true, s.mainToolbarVisible}; }
CommandUi StatusBar(const CommandState& s) { return {true, s.statusBarVisible}; }

// A new command needs a row with its id and a rule; without one, CommandRule reports it as
// disabled.
struct RuleRow {
  int id;
  Rule rule;
};

// The gating table. The compile, emulate and test commands run on a chosen
// file (mode 0) or on the open configuration (mode 1), so they are offered in
// those two modes; all of them save the configuration they build.
const RuleRow kRules[] = {
    {CommandId::kFileNew, NewOrOpen},
    {CommandId::kFileOpen, NewOrOpen},
    {CommandId::kFileSave, Save},
    {CommandId::kFileSaveAs, SaveAs},
    {CommandId::kFileSaveAsTemplate, SaveAs},
    {CommandId::kFileClose, InEdit},
    {CommandId::kFilePrint, Print},
    {CommandId::kPrinterSetup, Always},
    {CommandId::kMultiPrint, MultiPrint},
    {CommandId::kPrintAspectLabels, AspectLabels},
    {CommandId::kAppExit, NothingOpen},
    {CommandId::kEditUndo, InEdit},
    {CommandId::kGoTo, InEdit},
    {CommandId::kNextScreen, InEdit},
    {CommandId::kPreviousScreen, InEdit},
    {CommandId::kLastScreen, InEdit},
    {CommandId::kViewErrors, InEdit},
    {CommandId::kViewImport, InEdit},
    {CommandId::kMergeLog, Always},
    {CommandId::kEditToolbar, EditToolbar},
    {CommandId::kPreviewIssue, PreviewIssue},
    {CommandId::kOptions, NothingOpen},
    {CommandId::kProgramProm, ControllerCommand},
    {CommandId::kControllerRetrieve, ControllerCommand},
    {CommandId::kControllerSend, ControllerCommand},
    {CommandId::kViewDifferences, ControllerCommand},
    {CommandId::kDataArchive, DataFileCommand},
    {CommandId::kDataRecover, DataFileCommand},
    {CommandId::kDataDelete, DataFileCommand},
    {CommandId::kDataImport, DataFileCommand},
    {CommandId::kConvertQulFile, DataFileCommand},
    {CommandId::kIssueHistory, NothingOpenOrEdit},
    {CommandId::kLanguageAuto, LanguageAuto},
    {CommandId::kLanguageEnglish, LanguageEnglish},
    {CommandId::kLanguageChinese, LanguageChinese},
    {CommandId::kQuietInitialisation, QuietInitialisation},
    {CommandId::kCompileIo, Compile},
    {CommandId::kCompileConditioning, Compile},
    {CommandId::kCompileTranslation, Compile},
    {CommandId::kCompileAll, Compile},
    {CommandId::kEmulate, Compile},
    {CommandId::kMultiEmulatorBuild, Compile},
    {CommandId::kTestConfiguration, Compile},
    {CommandId::kAppAbout, Always},
    {CommandId::kHelpTopics, Always},
    {CommandId::kHelp, Always},
    {CommandId::kContextHelp, Always},
    {CommandId::kDefaultHelp, Always},
    {CommandId::kToggleInsert, Always},
    {CommandId::kViewMainToolbar, MainToolbar},
    {CommandId::kViewStatusBar, StatusBar},
    // The print command of the framework belongs to the view (no key leads to it).
    {CommandId::kFrameworkPrint, Always},
    // The recent-file entries open through the document, which checks the mode itself.
    {CommandId::kRecentFileFirst, Always},
    {CommandId::kRecentFileFirst + 1, Always},
    {CommandId::kRecentFileFirst + 2, Always},
    {CommandId::kRecentFileFirst + 3, Always},
};

}  // namespace

CommandUi CommandRule(int commandId, const CommandState& state) {
  // Searches from the top, so if an id were listed twice only the first row would count.
  const auto row = std::find_if(std::begin(kRules), std::end(kRules),
                                [commandId](const RuleRow& r) { return r.id == commandId; });
  // The default CommandUi is disabled and has no check mark, which is the answer for an id without
  // a row.
  if (row == std::end(kRules)) return {};
  return row->rule(state);
}

// Gives the ids in table order, each as often as it has a row.
std::vector<int> CommandsWithRules() {
  std::vector<int> ids;
  for (const RuleRow& row : kRules) ids.push_back(row.id);
  return ids;
}
