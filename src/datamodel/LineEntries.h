#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigItem.h"

// The entries of a list line read by a section's own parser, each in its own
// place between the commas and each read as a whole number of its width. An
// entry that is not such a number is left unread (read[i] false) and noted,
// with the others, by NoteUnread: the load names the line and those places.
struct LineEntries {
  QStringList texts;                 // each entry as written, blanks around it
  std::vector<std::int64_t> values;  // 0 where not read
  std::vector<bool> read;

  // The entries from position `from` of the line on: at most `most`, what
  // follows the last comma left out when blank. `bits` is the width of every
  // entry's field.
  static LineEntries Of(const QString& line, qsizetype from, int most, int bits) {
    LineEntries entries;
    QStringList texts = line.mid(from).split(u',');
    if (texts.size() > 1 && texts.last().trimmed().isEmpty()) texts.removeLast();
    if (texts.size() == 1 && texts[0].trimmed().isEmpty()) texts.clear();
    while (texts.size() > most) texts.removeLast();
    for (const QString& text : texts) {
      std::int64_t value = 0;
      const bool ok = CDConfigItem::ReadWholeEntry(text, bits, value);
      entries.texts.append(text);
      entries.values.push_back(ok ? value : 0);
      entries.read.push_back(ok);
    }
    return entries;
  }
  int Size() const { return int(values.size()); }
  bool AllRead() const {
    for (bool each : read)
      if (!each) return false;
    return true;
  }
  // Notes the entries not read (places 1 first) in the record of the load;
  // `listKept` when the list held was kept whole for them.
  void NoteUnread(const QString& line, bool listKept = false) const {
    QList<int> places;
    QStringList found;
    for (int i = 0; i < Size(); ++i) {
      if (read[std::size_t(i)]) continue;
      places.append(i + 1);
      found.append(texts[i].trimmed());
    }
    if (!places.isEmpty())
      CDConfigItem::NoteUnreadEntries(line, CDConfigItem::KeyOf(line), places, found, listKept);
  }
};
