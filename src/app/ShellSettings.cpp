/*
 * Gives the shared settings their values until other code overwrites them.
 */
#include "app/ShellSettings.h"

int ShellSettings::stealth = 0;
int ShellSettings::testTimeEnable = 0;
int ShellSettings::controlMode = 0;
QString ShellSettings::textEditor = QStringLiteral("xdg-open");
