#pragma once

#include <QIcon>
#include <QString>

// The toolbar pictures, drawn by the program itself from their names in the
// toolbar resources; an unknown name gives a plain badge.
QIcon ToolbarIcon(const QString& name);
