#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "datamodel/ConfigItem.h"

// Section text in memory, written and read through the configuration file
// class, so that tests see the bytes a file on disk would hold.

// The bytes (with the byte-order mark and CR LF line ends) that write produces.
QByteArray WriteSectionBytes(const std::function<void(TextLineFile&)>& write);

// The text of the lines, without the byte-order mark, with "\n" line ends.
QString SectionText(const QByteArray& bytes);

// Reads the bytes as the document does: each header line hands its section to
// the object its creator returns. Returns the result of every Load in order.
using SectionCreator = std::function<CDConfigItem*()>;
std::vector<int> ReadSections(const QByteArray& bytes, const QHash<QString, SectionCreator>& creators);
