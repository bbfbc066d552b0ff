#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Replaces the placeholders of one items-list template line in place. A
// placeholder is "@" and the item number in the three characters after it
// ("@042" is item 42). Only the characters the line holds count, and only
// their leading digits: "@4x" is item 4, "@" at the line end item 0. The
// quantity text overwrites the line from the "@" on, one character for one,
// cut at the line end, so the line keeps its length. Placeholders are
// replaced left to right.
void FillItemPlaceholders(QString& line, const std::function<QString(std::uint16_t)>& quantityText);
