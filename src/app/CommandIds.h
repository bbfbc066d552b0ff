#pragma once

// The command ids of the main frame's menu, toolbars and accelerators. The
// numbers are those of the menu and toolbar resources and of the prompts in
// the string table.
namespace CommandId {
enum : int {
  kDataRecover = 32771,
  kDataDelete = 32772,
  kDataImport = 32773,
  kDataExport = 32774,
  kGoTo = 32775,
  kCompileIo = 32778,
  kCompileConditioning = 32779,
  kCompileTranslation = 32780,
  kProgramProm = 32781,
  kEditToolbar = 32784,
  kDataArchive = 32787,
  kPreviousScreen = 32791,
  kNextScreen = 32792,
  kCompileAll = 32799,
  kOptions = 32804,
  kFileClose = 32822,
  kFileSave = 32823,
  kFileSaveAs = 32824,
  kFilePrint = 32825,
  kViewErrors = 32828,
  kLastScreen = 32830,
  kViewImport = 32834,
  kPreviewIssue = 32837,
  kTestConfiguration = 32838,
  kPrinterSetup = 32841,
  kFileSaveAsTemplate = 32842,
  kMultiPrint = 32850,
  kControllerRetrieve = 32851,
  kControllerSend = 32852,
  kToggleInsert = 32854,
  kViewDifferences = 32856,
  kMergeLog = 32863,
  kPrintAspectLabels = 32878,
  kEmulate = 32882,
  kMultiEmulatorBuild = 32883,
  kConvertQulFile = 32884,
  kLanguageAuto = 32886,
  kLanguageEnglish = 32887,
  kLanguageChinese = 32888,
  kIssueHistory = 32889,
  kQuietInitialisation = 32890,
  kFileNew = 57600,
  kFileOpen = 57601,
  kFrameworkPrint = 57607,
  kRecentFileFirst = 57616,  // the recent-file entries follow on
  kEditCopy = 57634,
  kEditCut = 57635,
  kEditPaste = 57637,
  kEditUndo = 57643,
  kAppAbout = 57664,
  kAppExit = 57665,
  kHelpTopics = 57667,
  kContextHelp = 57669,
  kHelp = 57670,
  kDefaultHelp = 57671,
  kViewMainToolbar = 59392,
  kViewStatusBar = 59393,
};
}  // namespace CommandId

// Ids of the frame's bars and status panes.
namespace FrameId {
enum : int {
  kMainToolbar = 59392,
  kEditToolbar = 32784,
  kStatusBar = 59393,
  kIndicatorCaps = 59137,
  kIndicatorNum = 59138,
  kIndicatorScroll = 59139,
  kIndicatorOverwrite = 59140,
};
}  // namespace FrameId

// The frame modes: what the program is doing. They gate the commands and show in the title.
namespace FrameMode {
enum : int {
  kNone = 0,
  kEdit = 1,
  kCompileConditioning = 2,
  kIoAllocation = 3,
  kTranslation = 4,
  kTransfer = 5,  // PROM programming or sending a configuration
  kMain = 10,     // View Differences and its rebuild
};
}  // namespace FrameMode

// Bits of the installation's control mode ("Jyx Control Mode").
namespace ControlModeBit {
enum : int {
  kNoSave = 1 << 0,        // Save, Save As, Save As Template
  kNoNewOpen = 1 << 1,     // New, Open
  kNoController = 1 << 3,  // PROM, Send, Retrieve, View Differences
  kNoDataFiles = 1 << 4,   // Archive, Recover, Delete, Import, Convert qul File
};
}  // namespace ControlModeBit
