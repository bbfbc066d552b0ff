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
