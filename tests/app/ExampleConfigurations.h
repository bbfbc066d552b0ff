#pragma once

#include <QString>
#include <functional>
#include <vector>

// The sample configurations of examples/, made through the program's own data
// objects and saved by the document, never typed by hand.
struct ExampleConfiguration {
  const char* fileName;
  int phases;
  int stages;
  int streams;
  // Fills the open (empty) configuration.
  std::function<void()> build;
};

const std::vector<ExampleConfiguration>& ExampleConfigurations();
// The examples folder of the source tree.
QString ExamplesFolder();
// Builds one example and saves it at the path: the document's save result.
int WriteExample(const ExampleConfiguration& example, const QString& path);

// Four-arm junctions for the build commands' tests, each made to end one
// build step a known way. Clean: every screen visited and every facility's
// data there, so that with the standard defaults file it allocates,
// compiles and translates without a message. ConditioningError: a
// conditioning page "A OR B = C", whose names are no operands.
// TranslationError: no screen visited. TranslationWarning: the manual panel
// configured without its data (41544).
enum class BuildCase { Clean, ConditioningError, TranslationError, TranslationWarning };
// Builds the case and saves it at the path (an empty model keeps the sample's
// Murv; `adjust`, when given, changes the built objects before the save):
// the document's save result.
int WriteBuildCase(BuildCase kind, const QString& path, const QString& conHardware = {},
                   const std::function<void()>& adjust = {});
// Writes "standard.QDF", the defaults file a clean translation reads, into the folder.
bool WriteStandardDefaults(const QString& folder);

// The defaults file the program names for a firmware text.
QString DefaultsFileFor(const QString& firmware);

// Every facility a configuration can switch on, with the data each facility's
// screens leave, on a controller model of each firmware and with each kind
// of UTC outstation.
struct RichCase {
  const char* hardware;
  const char* firmware;
  enum Outstation { kFreestanding, kIntegral, kSerial } outstation;
};
// Switches everything on in the open configuration (an `adjust` of WriteBuildCase).
void SwitchEverythingOn(const RichCase& c);
// Every mode that is on given a priority level of its own, in the order the
// modes claim their levels, as the engineer sets them on Modes and Facilities.
void GiveEachModeOnALevelOfItsOwn();
