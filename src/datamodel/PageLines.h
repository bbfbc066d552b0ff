#pragma once

#include <QString>
#include <QStringList>

// The text of a page with the given lines put before its line `line`
// (counted from 0; lines end at line feeds). Each inserted line loses its
// trailing white space and ends with carriage return and line feed. A line
// past the page's end puts them after its last line.
QString InsertLinesBefore(const QString& page, int line, const QStringList& lines);
