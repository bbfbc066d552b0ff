/*
 * Drives loading, saving and checksumming of a data object from one list of bound rows, each
 * pairing a static field definition with a pointer to the member that holds the value. Binding
 * comes first and fixes the row numbers, which set the order of both the written lines and the
 * checksum. LoadLine finds a row by its key and stores the value at once, except for Number rows,
 * whose text waits for StoreLoadedNumbers. A load therefore runs as ClearLoadedNumbers, LoadLine
 * for the lines, then StoreLoadedNumbers.
 */
#include "datamodel/FieldTable.h"

#include <algorithm>

namespace {

// Merges several lambdas into one callable, so std::visit picks the branch by the pointer type a
// row holds. A new alternative in FieldValue fails to compile until each visit handles it.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

QString DefaultText(const FieldDef& def) {
  return def.initial.text == nullptr ? QString() : QString::fromUtf16(def.initial.text);
}

}  // namespace

// ---------------------------------------------------------------- binding

void FieldBinding::Add(const FieldDef& row, FieldValue value) {
  // The index is taken before the push, so it is the number the new row is about to get. An array
  // or list row must be bound to a member of that type, because std::get throws on a mismatch. If
  // a key is bound twice, loading reaches the later row, while saving writes both.
  const QString key = QString::fromUtf16(row.key);
  m_rowOfKey.insert(key, m_rows.size());
  if (row.kind == FieldKind::ByteArray) m_arrays.insert(key, std::get<ByteArray*>(value));
  if (row.kind == FieldKind::TextList) m_textLists.insert(key, std::get<QStringList*>(value));
  m_rows.push_back({&row, value, key, {}});
}

void FieldBinding::Bind(const FieldDef& row, FieldValue value) {
  Add(row, value);
  SetDefault(m_rows.back());
}

void FieldBinding::BindShared(const FieldDef& row, FieldValue value) { Add(row, value); }

// The type of the member, not the kind of the row, picks the conversion: a default of -1 becomes
// 255 in a byte and stays -1 in a 32-bit member. Arrays and lists are filled at their present
// size, so one that is still empty stays empty.
void FieldBinding::SetDefault(const Bound& row) {
  const int number = row.def->initial.number;
  std::visit(
      Overloaded{
          [number](std::uint8_t* v) { *v = static_cast<std::uint8_t>(number); },
          [number](std::uint16_t* v) { *v = static_cast<std::uint16_t>(number); },
          [number](std::int32_t* v) { *v = number; },
          [number](char* v) { *v = static_cast<char>(number); },
          [&row](QString* v) { *v = DefaultText(*row.def); },
          [number](ByteArray* v) { std::fill(v->begin(), v->end(), static_cast<std::uint8_t>(number)); },
          [&row](QStringList* v) { v->fill(DefaultText(*row.def)); },
      },
      row.value);
}

// ---------------------------------------------------------------- load

bool FieldBinding::LoadLine(const QString& line) {
  // The key's length also marks where the value starts in the line. False comes back for an
  // unknown key as well as for a value that could not be read; in the second case the member keeps
  // what it had.
  const QString key = CDConfigItem::KeyOf(line);
  const auto found = m_rowOfKey.constFind(key);
  if (found == m_rowOfKey.constEnd()) return false;
  Bound& row = m_rows[*found];
  std::int64_t number = 0;
  // A number that is not whole or does not fit its field leaves the line unread.
  const auto readWhole = [&](int bits) {
    if (CDConfigItem::ReadWholeValue(line, key.size(), bits, number)) return true;
    CDConfigItem::NoteUnreadValue(line);
    return false;
  };
  switch (row.def->kind) {
    case FieldKind::Flag:
    case FieldKind::Byte:
      if (!readWhole(8)) return false;
      // A wider member receives the byte without sign extension, so 255 is stored as 255 and not
      // as -1.
      if (auto* byte = std::get_if<std::uint8_t*>(&row.value))
        **byte = static_cast<std::uint8_t>(number);
      else
        *std::get<std::int32_t*>(row.value) = static_cast<std::uint8_t>(number);
      return true;
    case FieldKind::Short:
      // A short is written with its sign, and read so.
      if (!CDConfigItem::ReadSignedValue(line, key.size(), 16, number)) {
        CDConfigItem::NoteUnreadValue(line);
        return false;
      }
      *std::get<std::uint16_t*>(row.value) = static_cast<std::uint16_t>(number);
      return true;
    case FieldKind::Number: {
      const int bits = std::holds_alternative<std::uint8_t*>(row.value)    ? 8
                       : std::holds_alternative<std::uint16_t*>(row.value) ? 16
                                                                           : 32;
      if (!readWhole(bits)) return false;
      // The number just parsed served only as a check. The member stays untouched until
      // StoreLoadedNumbers, and a repeated line replaces the text of the earlier one.
      row.loadedNumber = line.mid(key.size());
      return true;
    }
    case FieldKind::Char: {
      // One character as written, or its code as a whole number a byte
      // holds; anything more is not a character the field holds.
      char* c = std::get<char*>(row.value);
      const QStringView value = QStringView(line).mid(key.size());
      // The numeric reading is tried first, so a value of 7 is stored as code 7 and not as the
      // digit character, whose code is 55.
      if (CDConfigItem::ReadWholeValue(line, key.size(), 8, number)) {
        *c = static_cast<char>(static_cast<std::uint8_t>(number));
        return true;
      }
      if (value.size() == 1 && value[0].unicode() <= 0xFF) {
        *c = static_cast<char>(value[0].unicode());
        return true;
      }
      CDConfigItem::NoteUnreadValue(line);
      return false;
    }
    case FieldKind::Text: *std::get<QString*>(row.value) = line.mid(key.size()); return true;
    case FieldKind::ByteArray:
      return CDConfigItem::LoadByteArrayField(line, m_arrays, kMaxEntriesPerLine, true, false);
    case FieldKind::TextList: return false;
  }
  return false;
}

// Without this, a row missing from the next section would get the number of the previous load
// again.
void FieldBinding::ClearLoadedNumbers() {
  for (Bound& row : m_rows) row.loadedNumber.clear();
}

void FieldBinding::StoreLoadedNumbers() {
  for (const Bound& row : m_rows) {
    std::int64_t value = 0;
    // A text that does not scan as an integer leaves the member at its present value, which is the
    // default if nothing has changed it since Bind.
    if (row.def->kind != FieldKind::Number || !CDConfigItem::ScanInteger(row.loadedNumber, 0, value))
      continue;
    if (auto* byte = std::get_if<std::uint8_t*>(&row.value)) **byte = static_cast<std::uint8_t>(value);
    if (auto* word = std::get_if<std::uint16_t*>(&row.value)) **word = static_cast<std::uint16_t>(value);
    // Going through the unsigned type keeps the low 32 bits: 4294967295 ends up as -1.
    if (auto* wide = std::get_if<std::int32_t*>(&row.value))
      **wide = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
}

// ---------------------------------------------------------------- save

void FieldBinding::Write(TextLineFile& out, std::size_t index) const {
  const Bound& row = m_rows[index];
  // This case and the Short case must come before the visit, which sees only the member's type and
  // would write the full 32-bit value, or the 16-bit value unsigned.
  if (IsByteHeldWider(row)) {
    // The file holds a byte: "none" kept as -1 is written as the 255 a load gives back.
    CDConfigItem::WriteNumberField(out, row.key,
                                   static_cast<std::uint8_t>(*std::get<std::int32_t*>(row.value)));
    return;
  }
  // A stored 65535 is written as -1, matching the signed read in LoadLine.
  if (row.def->kind == FieldKind::Short) {
    CDConfigItem::WriteInt32Field(out, row.key,
                                  static_cast<std::int16_t>(*std::get<std::uint16_t*>(row.value)));
    return;
  }
  std::visit(Overloaded{
                 [&](const std::uint8_t* v) { CDConfigItem::WriteNumberField(out, row.key, *v); },
                 [&](const std::uint16_t* v) { CDConfigItem::WriteNumberField(out, row.key, *v); },
                 [&](const std::int32_t* v) { CDConfigItem::WriteInt32Field(out, row.key, *v); },
                 [&](const char* v) { CDConfigItem::WriteCharField(out, row.key, *v); },
                 [&](const QString* v) { CDConfigItem::WriteStringField(out, row.key, *v); },
                 [&](const ByteArray* v) {
                   CDConfigItem::WriteByteArrayField(out, row.key, *v,
                                                     CDConfigItem::ElementStyle::BlankBefore);
                 },
                 [&](const QStringList* v) { CDConfigItem::WriteStringArrayField(out, row.key, *v); },
             },
             row.value);
}

void FieldBinding::WriteAll(TextLineFile& out) const {
  for (std::size_t row = 0; row < m_rows.size(); ++row) Write(out, row);
}

// ---------------------------------------------------------------- checksum

void FieldBinding::AddToCrc(std::uint8_t* crc, std::size_t index) const {
  // The rule splits into two independent questions: whether values equal to the default are left
  // out, and whether a byte or 32-bit value counts as a word. Texts and characters ignore the
  // second one.
  const Bound& row = m_rows[index];
  const FieldCrc rule = row.def->crc;
  if (rule == FieldCrc::Never) return;
  const bool ifChanged = rule == FieldCrc::IfChanged || rule == FieldCrc::IfChangedAsWord;
  const bool asWord = rule == FieldCrc::AlwaysAsWord || rule == FieldCrc::IfChangedAsWord;
  const int initial = row.def->initial.number;
  const auto addNumber = [crc, asWord](std::uint32_t value) {
    if (asWord) {
      const std::uint16_t word = static_cast<std::uint16_t>(value);
      CDConfigItem::AddWordToCrc(crc, &word);
    } else {
      const std::uint8_t byte = static_cast<std::uint8_t>(value);
      CDConfigItem::AddByteToCrc(crc, &byte);
    }
  };
  std::visit(Overloaded{
                 [&](const std::uint8_t* v) {
                   if (!ifChanged || *v != static_cast<std::uint8_t>(initial)) addNumber(*v);
                 },
                 [&](const std::uint16_t* v) {
                   // A 16-bit member is added as a word under either width, so it bypasses
                   // addNumber, which could cut it to a byte.
                   if (!ifChanged || *v != static_cast<std::uint16_t>(initial))
                     CDConfigItem::AddWordToCrc(crc, v);
                 },
                 [&](const std::int32_t* v) {
                   // A byte held in a wider member counts as the byte the file holds.
                   const bool changed = IsByteHeldWider(row) ? static_cast<std::uint8_t>(*v) !=
                                                                   static_cast<std::uint8_t>(initial)
                                                             : *v != initial;
                   // With a default of -1, a byte row holding 255 counts as unchanged, since both
                   // have the low byte 255. A Number row compares all 32 bits and would count as
                   // changed.
                   if (!ifChanged || changed) addNumber(static_cast<std::uint32_t>(*v));
                 },
                 [&](const char* v) {
                   if (!ifChanged || *v != static_cast<char>(initial)) CDConfigItem::AddCharToCrc(crc, v);
                 },
                 [&](const QString* v) {
                   if (!ifChanged || *v != DefaultText(*row.def)) CDConfigItem::AddStringToCrc(crc, *v);
                 },
                 [&](const ByteArray* v) {
                   // The rule applies entry by entry: with IfChanged and a default of 0, the
                   // entries 0, 5, 0 add just the 5.
                   for (const std::uint8_t entry : *v)
                     if (!ifChanged || entry != static_cast<std::uint8_t>(initial)) addNumber(entry);
                 },
                 [&](const QStringList* v) {
                   const QString initialText = DefaultText(*row.def);
                   for (const QString& item : *v)
                     if (!ifChanged || item != initialText) CDConfigItem::AddStringToCrc(crc, item);
                 },
             },
             row.value);
}

// Follows the binding order, so rebinding rows in another order changes the checksum of the same
// data.
void FieldBinding::AddAllToCrc(std::uint8_t* crc) const {
  for (std::size_t row = 0; row < m_rows.size(); ++row) AddToCrc(crc, row);
}

// For objects whose checksum order differs from their file order. The numbers must be those of
// bound rows, as the lookup does not check them.
void FieldBinding::AddToCrc(std::uint8_t* crc, std::span<const int> rows) const {
  for (const int row : rows) AddToCrc(crc, static_cast<std::size_t>(row));
}
