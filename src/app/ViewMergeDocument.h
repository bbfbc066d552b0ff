#pragma once

#include "link/MergeDocument.h"

// The merge of controller changes opens, saves and closes its configuration
// through the program's view: its messages, its checks of damaged files and
// its PROM image steps.
class ViewMergeDocument : public MergeDocument {
 public:
  // A configuration that holds lines its load could not read is refused,
  // naming each line, and closed again: the merge's save would write over them.
  bool LoadSource(const QString& path) override;
  // Saves as the view does, with the PROM image (where the firmware keeps one
  // beside the source) named after the path rather than the frame's file.
  int SaveSourceAs(const QString& path) override;
  void CloseSource() override;

  // Installs the one instance for the merge.
  static void Install();
};
