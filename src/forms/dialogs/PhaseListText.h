#pragma once

#include <QString>

// Sets of phases or LRT units kept in an edit box as a comma list: phases by
// name (A to Z, then A2 to F2 for phases 26 to 31), units by number. Bit i of
// a mask is phase or unit i. Anything a list holds that cannot be read is
// skipped; line breaks separate items like commas.
QString PhaseMaskToString(int mask);
int PhaseListToMask(const QString& text);
QString LrtUnitMaskToString(int mask);
int LrtUnitListToMask(const QString& text);
