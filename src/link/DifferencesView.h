#pragma once

#include <QString>

// What the View Differences comparison asks of its dialog. The dialog lives
// with the forms; the link reaches it only through this interface.
class DifferencesView {
 public:
  virtual ~DifferencesView() = default;
  // Keeps the controller's configuration id from the "CIC" reply.
  virtual void SetControllerId(const QString& cicReply) = 0;
  // Gives the Handset Data rows the update choices stored for them.
  virtual void LoadUpdateChoices() = 0;
  // Shows the rows of one tab (0 Handset, 1 Junction, 2 Other): 1, or 0 for another tab.
  virtual int ShowDifferences(int tab) = 0;
};
