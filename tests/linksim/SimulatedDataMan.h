#pragma once

#include <QByteArrayList>

#include "linksim/SimulatedProgrammer.h"

// A DataMan programmer's remote menu. Commands come as the driver types
// them: some with CR LF, some as their first two characters only, the data
// format chosen by paging through a list with blanks and taking it with a
// carriage return, the RAM fill as ten blanks and "FF". ESC CR ESC CR takes
// it back to its main menu. Device-loop answers end with the prompt "RAM=".
class SimulatedDataMan : public SimulatedProgrammer {
 public:
  ~SimulatedDataMan() override { StopThread(); }
  struct Commands {
    QByteArray carriageReturn, selectIntel, selectDevice, device512, clearRam, inputData, blankCheck,
        progProm, verify;
  };
  // The commands it knows. Clearing the RAM, programming and verifying take
  // longer than the reads the driver makes before its busy waits; the blank
  // check answers at once with its prompt.
  void SetCommands(const Commands& commands);
  // The data formats shown one after another; the first with the command,
  // each after the command's busy time (none unless set).
  void SetFormats(const QByteArrayList& formats);
  // What followed "Clear RAM"'s two characters up to its carriage return.
  QByteArray ClearRamFill() const;
  int FormatBlanks() const;
  bool FormatTaken() const;
  // The data format shown when the carriage return took it, as set (empty: none taken).
  QByteArray TakenFormat() const;

 protected:
  void TakeByte(char byte) override;

 private:
  enum class Mode { Menu, Formats, ClearRam };
  bool Ends(const QByteArray& text) const { return !text.isEmpty() && pending_.endsWith(text); }
  // The command (not empty) followed by its line end has come.
  bool Ends(const QByteArray& command, const QByteArray& end) const {
    return !command.isEmpty() && pending_.endsWith(command + end);
  }
  void Fire(const QByteArray& command, const QByteArray& prefix = {}, const QByteArray& suffix = "\r\n");

  Commands commands_;
  QByteArrayList formats_;
  QByteArray pending_;
  Mode mode_ = Mode::Menu;
  int format_ = 0;
  int formatBlanks_ = 0;
  bool formatTaken_ = false;
  QByteArray takenFormat_;
  QByteArray clearRamFill_;
};
