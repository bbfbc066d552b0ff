#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// One place where a screen's text cannot be read as it stands.
struct LayoutFault {
  int controlId = 0;  // 0 for a control without an id
  QString kind;       // "label", "button", "check box", "radio", "group box", "combo box", "grid", ...
  QString text;       // the control's text (or the text that does not fit)
  QString problem;    // what is wrong, in a few words that stay the same while it lasts
  QString detail;     // the measurements behind it
  // "<kind> <id> \"<text>\": <problem>", one line.
  QString Line() const;
};

// What a check of one widget tree found.
struct LayoutReport {
  std::vector<LayoutFault> faults;
  int controlsChecked = 0;  // visible controls whose text was measured
};

// Checks a plain widget tree as a user sees it, whatever built it:
// - every visible label, button, check box, radio button, group box title,
//   combo box item and grid heading fits its control: the text's font
//   metrics (all its lines) against the control's contents rectangle with
//   the style's margins;
// - every visible edit box shows where its text starts (one scrolled to the
//   end of a text longer than the box shows only its tail);
// - no two visible sibling controls that show text overlap where they draw;
// - no visible control lies outside its parent's rectangle, and none that
//   sits in a group box crosses the box's frame or title.
LayoutReport CheckLayout(const QWidget& root);
