/*
 * Holds the program-wide pointer to the remote, null until installed.
 */
#include "link/DatamanRemote.h"

namespace {
DatamanRemote* installed = nullptr;
}

DatamanRemote* DatamanRemote::Installed() { return installed; }

void DatamanRemote::Install(DatamanRemote* remote) { installed = remote; }
