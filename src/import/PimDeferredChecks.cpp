#include <QStringList>
#include <algorithm>

#include "import/PimImport.h"

// Values whose range depends on fields the site file may give later: stored
// as they come, checked once the file is read.

namespace {

using Unit = CPimImport::DeferredUnit;

int LastActive(const Unit& unit) {
  for (auto record = unit.records.rbegin(); record != unit.records.rend(); ++record)
    if (!record->refused) return record->sequence;
  return 0;
}

// Gives back the value the unit holds now: of each of its fields (an end of
// a time has its seconds and its tenths), the latest record not yet given
// back. An earlier record of the same field, which the latest replaced, is
// then the field's value again, as if the latest had been absent. The
// records it gave back, in file order.
std::vector<CPimImport::RevertibleRecord*> GiveBack(Unit& unit) {
  std::vector<CPimImport::RevertibleRecord*> given;
  QStringList fields;
  for (auto record = unit.records.rbegin(); record != unit.records.rend(); ++record) {
    const QString field = record->keyword.trimmed();
    if (record->refused || fields.contains(field)) continue;
    fields << field;
    record->refused = true;
    record->restore();
    given.insert(given.begin(), &*record);
  }
  return given;
}

// Stores the records again, in file order.
void Reapply(const std::vector<CPimImport::RevertibleRecord*>& records) {
  for (CPimImport::RevertibleRecord* record : records) {
    record->refused = false;
    record->apply();
  }
}

}  // namespace

CPimImport::DeferredUnit& CPimImport::DeferredUnitOf(const QString& key, const QString& partner,
                                                     const DeferredCheck& check) {
  for (DeferredUnit& unit : m_deferredUnits)
    if (unit.key == key) return unit;
  m_deferredUnits.push_back({key, partner, check, {}});
  return m_deferredUnits.back();
}

void CPimImport::StoreDeferred(const QString& keyword, const QString& value, const QString& unit,
                               const std::function<std::uint8_t()>& get,
                               const std::function<void(std::uint8_t)>& set, std::uint8_t stored,
                               const DeferredCheck& check) {
  const std::uint8_t held = get();
  StoreDeferred(
      keyword, value, unit, [set, stored] { set(stored); }, [set, held] { set(held); }, check);
}

void CPimImport::StoreDeferred(const QString& keyword, const QString& value, const QString& unit,
                               const std::function<void()>& store, const std::function<void()>& restore,
                               const DeferredCheck& check) {
  store();
  DeferredUnitOf(unit, QString(), check)
      .records.push_back({++m_nDeferredSequence, m_strScreenText, keyword, Written(value), store, restore,
                          false, TakeReadAs(keyword)});
}

QString CPimImport::TakeReadAs(const QString& keyword) {
  for (auto note = m_pendingReadAs.begin(); note != m_pendingReadAs.end(); ++note) {
    if (note->keyword != keyword) continue;
    const QString number = note->number;
    m_pendingReadAs.erase(note);
    return number;
  }
  return QString();
}

void CPimImport::StoreLimit(const QString& keyword, const QString& value, const QString& unit,
                            const QString& partner, const std::function<std::uint8_t()>& get,
                            const std::function<void(std::uint8_t)>& set, std::uint8_t stored,
                            const DeferredCheck& check) {
  const std::uint8_t held = get();
  set(stored);
  DeferredUnitOf(unit, partner, check)
      .records.push_back({++m_nDeferredSequence, m_strScreenText, keyword, Written(value),
                          [set, stored] { set(stored); }, [set, held] { set(held); }, false,
                          TakeReadAs(keyword)});
}

void CPimImport::CheckDeferredValues() {
  struct Line {
    int sequence;
    int messageId;
    FormatArgs args;
  };
  std::vector<Line> lines;
  const auto report = [&lines](const std::vector<RevertibleRecord*>& records, const DeferredFault& fault) {
    for (const RevertibleRecord* record : records) {
      FormatArgs args{record->screenText, record->keyword, record->value};
      int id = fault.messageId;
      // A value read as its leading number says what it was read as.
      if (id == kImportValueOutOfRange && !record->readAs.isEmpty()) {
        id = kImportReadAsOutOfRange;
        args.push_back(record->readAs);
      }
      for (const QString& arg : fault.args) args.push_back(arg);
      lines.push_back({record->sequence, id, args});
    }
  };
  // Each pass gives back at least one record, so the passes end.
  for (bool refused = true; refused;) {
    refused = false;
    std::vector<DeferredUnit*> order;
    for (DeferredUnit& unit : m_deferredUnits)
      if (LastActive(unit) != 0) order.push_back(&unit);
    std::stable_sort(order.begin(), order.end(), [](const DeferredUnit* a, const DeferredUnit* b) {
      return LastActive(*a) > LastActive(*b);
    });
    for (DeferredUnit* unit : order) {
      if (LastActive(*unit) == 0) continue;
      const std::optional<DeferredFault> fault = unit->check();
      if (!fault) continue;
      refused = true;
      if (unit->partner.isEmpty()) {
        // A field gives back its last record.
        for (auto record = unit->records.rbegin(); record != unit->records.rend(); ++record) {
          if (record->refused) continue;
          record->refused = true;
          record->restore();
          report({&*record}, *fault);
          break;
        }
        continue;
      }
      // An end of a crossed pair, read later than the other (the order gives
      // it first): it alone, else the other end alone, else both.
      DeferredUnit* partner = nullptr;
      for (DeferredUnit& candidate : m_deferredUnits)
        if (candidate.key == unit->partner) partner = &candidate;
      const std::vector<RevertibleRecord*> later = GiveBack(*unit);
      if (unit->check() && partner && LastActive(*partner) != 0) {
        Reapply(later);
        const std::vector<RevertibleRecord*> earlier = GiveBack(*partner);
        report(earlier, *fault);
        if (!unit->check()) continue;
        GiveBack(*unit);
      }
      report(later, *fault);
    }
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.sequence < b.sequence; });
  for (const Line& line : lines) AddErrorWith(line.messageId, line.args);
  // A value read as its leading number and kept is told so; one refused
  // has had its line above, and no warning besides.
  std::vector<const RevertibleRecord*> taken;
  for (const DeferredUnit& unit : m_deferredUnits)
    for (const RevertibleRecord& record : unit.records)
      if (!record.refused && !record.readAs.isEmpty()) taken.push_back(&record);
  std::stable_sort(taken.begin(), taken.end(), [](const RevertibleRecord* a, const RevertibleRecord* b) {
    return a->sequence < b->sequence;
  });
  for (const RevertibleRecord* record : taken)
    AddWarningWith(kImportValueReadAs, {record->screenText, record->keyword, record->value, record->readAs});
}

std::optional<CPimImport::DeferredFault> CPimImport::CrossedLimits(bool inOrder, const QString& low,
                                                                   const QString& high) {
  if (inOrder) return std::nullopt;
  return DeferredFault{kImportLimitsCrossed, {low, high}};
}

std::optional<CPimImport::DeferredFault> CPimImport::OutsideRange(bool inRange, const QString& range) {
  if (inRange) return std::nullopt;
  return DeferredFault{kImportValueOutOfRange, {range}};
}

QString CPimImport::StreamStagesText(int stream, const ByteArray& flags) {
  QStringList stages;
  for (std::size_t j = 0; j < flags.size(); ++j)
    if (flags[j] != 0) stages << QString::number(j);
  return QStringLiteral("the stages of stream %1 (%2)")
      .arg(stream)
      .arg(stages.isEmpty() ? QStringLiteral("none") : stages.join(QStringLiteral(", ")));
}
