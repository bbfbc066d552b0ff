#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The View Differences rules file "TimingsIDs.txt" in the working folder: which
// controller items are uploaded as groups, which are compared first as the
// junction structure, which are never compared, which Update Controller must
// not write, which are Pelican items, and how each timing item is decoded.
//
// A section starts at the first line that contains its header; a list section
// is the one line after it, decimal values each followed by a comma. The
// [TimingItems] lines run from its header to the next line that starts with
// "[" (or the end of the file).
class TimingsIds {
 public:
  static constexpr char kFileName[] = "TimingsIDs.txt";

  // How one timing item is shown: its first [TimingItems] line.
  struct TimingItem {
    int kind = 2;  // 0 Handset Data, 1 Junction Data, 2 Other Data; -1 for any other character
    QString mnemonic;
    QString format;
    QString description;
  };

  // Reads the lines of a rules file. A missing section is an empty list; a
  // value that is not a number of 0 to 65535 is left out of a number list.
  static TimingsIds Parse(const QStringList& lines);

  const QList<int>& Groups() const { return groups_; }
  const QList<int>& ConfigCheckItems() const { return configCheck_; }
  const QList<int>& IgnoredItems() const { return ignored_; }
  const QStringList& ReadOnlyItems() const { return readOnly_; }
  const QList<int>& PelicanItems() const { return pelican_; }

  bool IsGroupItem(int item) const { return groups_.contains(item); }
  bool IsIgnoredItem(int item) const { return ignored_.contains(item); }
  bool IsPelicanItem(int item) const { return pelican_.contains(item); }
  bool IsReadOnlyItem(const QString& itemText) const { return readOnly_.contains(itemText); }
  bool IsTimingItem(int item) const { return timingItems_.contains(item); }
  // The item's first [TimingItems] line; null when it has none.
  const TimingItem* FindTimingItem(int item) const;

  // One [TimingItems] line; false when it has no comma (such lines are skipped).
  static bool ParseTimingLine(const QString& line, int& item, TimingItem& timing);

 private:
  QList<int> groups_;
  QList<int> configCheck_;
  QList<int> ignored_;
  QStringList readOnly_;
  QList<int> pelican_;
  QHash<int, TimingItem> timingItems_;
};
