// Feeds bytes as the View Differences rules file "TimingsIDs.txt": the five
// lists and the timing lines are read, then every item of them looked up.
#include <cstddef>
#include <cstdint>

#include "link/TimingsIds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  const TimingsIds ids = TimingsIds::Parse(lines);
  for (const QList<int>* list :
       {&ids.Groups(), &ids.ConfigCheckItems(), &ids.IgnoredItems(), &ids.PelicanItems()}) {
    for (const int item : *list) {
      if (item < 0 || item > 0xFFFF) __builtin_trap();
      (void)ids.FindTimingItem(item);
    }
  }
  for (const QString& line : lines) {
    int item = 0;
    TimingsIds::TimingItem timing;
    if (TimingsIds::ParseTimingLine(line, item, timing) && (timing.kind < -1 || timing.kind > 9))
      __builtin_trap();
  }
  return 0;
}
