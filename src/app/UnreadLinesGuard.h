#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/UiServices.h"

class CBaseDoc;

// The lines of the open configuration that its load could not read, as the
// commands that write the configuration's source see them. A save writes what
// the screens show in place of such a line, so the line as the file holds it
// is lost: a save asks the engineer first, naming each line and what will be
// written in its place, and a command that would save or build by itself
// stops before it writes anything, with an error line for each.
class UnreadLinesGuard {
 public:
  struct Line {
    QString description;    // the line named as the engineer knows it: screen, owner, field, text
    QString text;           // the line as the file holds it
    qint64 lineNumber = 0;  // its line in the file, 1 first; 0 when not known
    // The place of its object among the objects of its section (as the save
    // writes them); -1 for a section of one object.
    int place = -1;
  };

  // The unread lines of the open configuration, in file order: the first
  // `most` of them.
  static std::vector<Line> Of(const CBaseDoc& document, std::size_t most = SIZE_MAX);
  // After a save the engineer agreed to: the lines are written over, and what
  // the screens show is the configuration from now on.
  static void Settle(CBaseDoc& document);

  // The build's error line for one such line.
  static QString ErrorLine(const Line& line);

  // A command that would write over the lines stops: when the configuration
  // holds any, the message textId is shown with their error lines (the first
  // ones, then a count of the rest) as its last argument, after `leading`,
  // and its answer is returned. 0 when there are none and the command goes on.
  static int Refuse(const CBaseDoc& document, int textId, MessageButtons buttons = MessageButtons::Ok,
                    const QStringList& leading = {});

  // Before a save of the configuration: true when it holds no unread line or
  // the engineer answered OK to the question naming each line, as it stands
  // in the file at sourceOnDisk, and what the save writes in its place.
  static bool AgreeToSave(CBaseDoc& document, const QString& sourceOnDisk);

  // How many lines a message names; the rest are counted.
  static constexpr int kNamedInMessage = 10;
};
