#pragma once

#include <QString>

// A configuration text written by a test stands for a file the program saved
// itself only when its "[ConfigCrc]" section holds the checksum the program
// calculates on loading it. A hand-written file without that checksum loads
// as changed outside the program, and every screen it offers must be visited
// before it builds; a test fixture that is to build gets its checksum here,
// never by relaxing that rule.
//
// Rewrites the file at path with that checksum in place of any checksum
// section it holds (keeping the file's line ends) and returns it; -1 when the
// file does not load as a configuration. The data objects are closed
// afterwards; messages the load gives are not recorded.
int SetCorrectChecksum(const QString& path);
