#pragma once

#include <QString>
#include <QStringList>

class CBaseDoc;

// What the screens a configuration offers say of it, as lines of a build's report.
struct ScreenVerdict {
  // A refusal (the screen's own message), a question a screen asks when it is
  // left, or a value a screen would store otherwise than the configuration
  // holds: each names the screen and what it belongs to.
  QStringList errors;
  // What a screen only tells when it is left.
  QStringList warnings;
  bool IsRefused() const { return !errors.isEmpty(); }
};

// The screens are the authority on what a configuration may hold, so every
// build asks them first. Each screen the configuration offers is made, in the
// navigator's order, with no window shown, filled from the data and left, on
// every part it shows a part at a time and over every cell of its grids, as
// the engineer leaving it untouched would; each sees what the screens before
// it would have stored. Nothing is shown meanwhile: what a screen would say
// becomes a line of the verdict. Nothing the walk does is kept: the
// configuration's text is taken first and the objects are made again from it
// when the walk changed anything; the form on show is then made afresh, and
// the edit's change flags and the navigator's current screen stay as they were.
class ScreenJudging {
 public:
  static ScreenVerdict Judge(CBaseDoc& document);
};
