#pragma once

#include <QString>

// The I/O line name of a crossing signal name as the engineer typed it: a
// leading "#" is a mark on the name, not part of the line's name, and a name
// of fewer than two characters ("#" alone included) names no line at all.
QString CrossingLineName(const QString& name);
