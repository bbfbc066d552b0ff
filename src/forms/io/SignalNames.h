#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class CDInputsOutputs;

// What the screens that name controller inputs and outputs share: the one
// way a change of a signal name reaches the I/O lines, and the names that
// found no line, reported in one text.

// A change of one use's signal name, with the arguments of
// CDInputsOutputs::ChangeIOName: 0 when made (or nothing to do), else refused.
using SignalNameChanger = std::function<std::uint8_t(const QString& oldName, const QString& newName, int kind,
                                                     int index, char letter, bool udPair, bool moved)>;

// Passes the change to the I/O object (or to the stand-in a test put in its
// place). Without an I/O object the change is refused: the name has no line.
std::uint8_t ChangeSignalName(CDInputsOutputs* io, const QString& oldName, const QString& newName, int kind,
                              int index, char letter, bool udPair, bool moved);
// Tests put a recording stand-in in place of the I/O object; an empty function removes it.
void SetSignalNameChangerForTests(SignalNameChanger changer);

// The names a screen could not give an I/O line while it was stored.
class RefusedSignalNames {
 public:
  // Notes a refused change; its new name is listed unless empty (a use that
  // could not be cleared still makes the screen invalid).
  void Add(const QString& name);
  bool AnyRefused() const { return refused_; }
  // Each name followed by a blank, in the order refused.
  const QString& Names() const { return names_; }
  // The screen's error text: the validation heading, then the message that
  // lists the names (trimmed at both ends) and a line break.
  QString ErrorText() const;

 private:
  QString names_;
  bool refused_ = false;
};
