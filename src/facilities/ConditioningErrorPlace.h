#pragma once

#include <QString>

// Where a line of the conditioning compile report points. The compiler's
// error lines begin "Page [p] line [l] ", both counted from 1; the
// conditioning form opens that page and selects that line. A line may come
// from a stored report or from the engineer's own text, so any text is read
// without harm.
namespace ConditioningErrorPlace {

// The number between the first "[" and the next "]" (after optional blanks
// and a sign, its leading digits; an overlong number stays at the int's
// limit); 0 without brackets or digits.
int GetErrorPage(const QString& line);
// The number between the second "[" and the next "]", less 1, so counted
// from 0; -1 without a second bracket or digits.
int GetErrorLine(const QString& line);

}  // namespace ConditioningErrorPlace
