/*
 * Holds the fixed list of indexed mnemonics and gives each record a base, its start in one number
 * range that the records share. The bases are not written out: the first call of Records copies
 * the typed list, runs ComputeBases over the copy and keeps the result for later calls. ReadIndex
 * turns a written index into a number without knowing the record's count, so the check against
 * IndexLimit is a separate step.
 */
#include "conditioning/IndexedMnemonicTable.h"

#include <array>

namespace {

using F = MnemonicIndexForm;

// The order matters twice: a base is the sum of the counts before it, and the header's constants
// name records by position (CD3 is record 61, LDA record 75). A record inserted in the middle
// would shift both. The third value stays 0 here until ComputeBases fills it in.
constexpr std::array<INDEXED_MNEMONIC, IndexedMnemonicTable::kCount> kTyped{{
    {u"MIN", 32, 0, F::PhaseLetter, false},  {u"EXT", 32, 0, F::PhaseLetter, false},
    {u"MAX", 32, 0, F::PhaseLetter, false},  {u"DEL", 32, 0, F::PhaseLetter, false},
    {u"SEQ", 32, 0, F::PhaseLetter, false},  {u"IGN", 32, 0, F::PhaseLetter, false},
    {u"IGN2", 32, 0, F::PhaseLetter, false}, {u"HURDEL", 8, 0, F::OneDigit, false},
    {u"HURHLD", 8, 0, F::OneDigit, false},   {u"HURPRV", 8, 0, F::OneDigit, false},
    {u"SP1", 0, 0, F::None, true},           {u"CCU", 8, 0, F::OneDigit, false},
    {u"PRIEXT", 8, 0, F::OneDigit, false},   {u"PRIMAX", 8, 0, F::OneDigit, false},
    {u"PRIINH", 8, 0, F::OneDigit, false},   {u"GTM", 5, 0, F::OneDigit, false},
    {u"FAZ", 32, 0, F::PhaseLetter, false},  {u"FIX", 8, 0, F::OneDigit, false},
    {u"WIN", 8, 0, F::OneDigit, false},      {u"IGMAX", 8, 0, F::OneDigit, false},
    {u"IGEXT", 8, 0, F::OneDigit, false},    {u"IG2EXT", 8, 0, F::OneDigit, false},
    {u"LMUMAX", 8, 0, F::OneDigit, false},   {u"CD0", 32, 0, F::TwoDigits, false},
    {u"CD1", 32, 0, F::TwoDigits, false},    {u"CD2", 32, 0, F::TwoDigits, false},
    {u"STP", 8, 0, F::OneDigit, false},      {u"IPX0", 8, 0, F::OneDigit, false},
    {u"IPX1", 8, 0, F::OneDigit, false},     {u"IPX2", 8, 0, F::OneDigit, false},
    {u"IPX3", 8, 0, F::OneDigit, false},     {u"IPX4", 8, 0, F::OneDigit, false},
    {u"IPX5", 8, 0, F::OneDigit, false},     {u"IPX6", 8, 0, F::OneDigit, false},
    {u"IPX7", 8, 0, F::OneDigit, false},     {u"IPX8", 8, 0, F::OneDigit, false},
    {u"IPX9", 8, 0, F::OneDigit, false},     {u"IPX10", 8, 0, F::OneDigit, false},
    {u"IPX11", 8, 0, F::OneDigit, false},    {u"IPX12", 8, 0, F::OneDigit, false},
    {u"IPX13", 8, 0, F::OneDigit, false},    {u"IPX14", 8, 0, F::OneDigit, false},
    {u"IPX15", 8, 0, F::OneDigit, false},    {u"IPX16", 8, 0, F::OneDigit, false},
    {u"IPX17", 8, 0, F::OneDigit, false},    {u"IPX18", 8, 0, F::OneDigit, false},
    {u"IPX19", 8, 0, F::OneDigit, false},    {u"IPX20", 8, 0, F::OneDigit, false},
    {u"IPX21", 8, 0, F::OneDigit, false},    {u"IPX22", 8, 0, F::OneDigit, false},
    {u"IPX23", 8, 0, F::OneDigit, false},    {u"IPX24", 8, 0, F::OneDigit, false},
    {u"IPX25", 8, 0, F::OneDigit, false},    {u"IPX26", 8, 0, F::OneDigit, false},
    {u"IPX27", 8, 0, F::OneDigit, false},    {u"IPX28", 8, 0, F::OneDigit, false},
    {u"IPX29", 8, 0, F::OneDigit, false},    {u"IPX30", 8, 0, F::OneDigit, false},
    {u"IPX31", 8, 0, F::OneDigit, false},    {u"PDX", 32, 0, F::PhaseLetter, false},
    {u"PDD", 32, 0, F::PhaseLetter, false},  {u"CD3", 32, 0, F::TwoDigits, false},
    {u"CD4", 32, 0, F::TwoDigits, false},    {u"CD5", 32, 0, F::TwoDigits, false},
    {u"CD6", 32, 0, F::TwoDigits, false},    {u"CD7", 32, 0, F::TwoDigits, false},
    {u"CD8", 32, 0, F::TwoDigits, false},    {u"CD9", 32, 0, F::TwoDigits, false},
    {u"CD10", 32, 0, F::TwoDigits, false},   {u"CD11", 32, 0, F::TwoDigits, false},
    {u"CD12", 32, 0, F::TwoDigits, false},   {u"CD13", 32, 0, F::TwoDigits, false},
    {u"CD14", 32, 0, F::TwoDigits, false},   {u"FIXP", 8, 0, F::OneDigit, true},
    {u"MOVA", 4, 0, F::OneDigit, true},      {u"LDA", 32, 0, F::TwoDigits, false},
    {u"LDC", 32, 0, F::TwoDigits, false},    {u"LDP", 32, 0, F::TwoDigits, false},
    {u"LSC", 32, 0, F::TwoDigits, false},    {u"LSP", 32, 0, F::TwoDigits, false},
    {u"LEC", 32, 0, F::TwoDigits, false},    {u"LOW", 32, 0, F::TwoDigits, false},
    {u"LPP", 32, 0, F::TwoDigits, false},    {u"LAP", 32, 0, F::TwoDigits, false},
    {u"LSI", 32, 0, F::TwoDigits, false},
}};

std::array<INDEXED_MNEMONIC, IndexedMnemonicTable::kCount> WithBases() {
  auto records = kTyped;
  IndexedMnemonicTable::ComputeBases(records);
  return records;
}

// ASCII digits only, which the subtractions of u'0' in ReadIndex rely on.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::span<const INDEXED_MNEMONIC> IndexedMnemonicTable::Records() {
  // Built once, at the first call, so the span handed out stays valid until the program ends.
  static const auto records = WithBases();
  return records;
}

void IndexedMnemonicTable::ComputeBases(std::span<INDEXED_MNEMONIC> records) {
  std::int32_t base = 0;
  for (INDEXED_MNEMONIC& record : records) {
    // The base is written before the record's own count is added: MIN gets 0, EXT 32, MAX 64. SP1
    // has a count of 0, so CCU after it gets the same base, 248.
    record.base = base;
    base += record.count;
  }
}

int IndexedMnemonicTable::IndexLimit(int record) {
  // A limit of 0 leaves no index acceptable, and the test keeps the subscript below inside the
  // list.
  if (record < 0 || record >= kCount) return 0;
  // MOVA gives its count, 4; LDA gives 16, although ComputeBases still sets 32 places aside for
  // it.
  return record >= kFirstLoopDetectorRecord ? kLoopDetectorIndexLimit : Records()[std::size_t(record)].count;
}

int IndexedMnemonicTable::ReadIndex(MnemonicIndexForm form, QStringView text, int* index) {
  *index = 0;
  switch (form) {
    case MnemonicIndexForm::PhaseLetter:
      // Lower-case letters are refused. The two-character form is tried first, as A2 would
      // otherwise be taken for A (0) instead of 26; G2 is read as G (6) with one character taken.
      if (text.isEmpty() || text[0] < u'A' || text[0] > u'Z') return 0;
      // A letter A to F followed by 2 is one of the phases A2 to F2.
      if (text.size() > 1 && text[1] == u'2' && text[0] <= u'F') {
        *index = 26 + (text[0].unicode() - u'A');
        return 2;
      }
      *index = text[0].unicode() - u'A';
      return 1;
    case MnemonicIndexForm::OneDigit:
      // Only the first digit is read: 12 gives 1 and leaves the 2 to the caller. A 9 is read too,
      // even where the record's count is 8.
      if (text.isEmpty() || !IsDigit(text[0])) return 0;
      *index = text[0].unicode() - u'0';
      return 1;
    case MnemonicIndexForm::TwoDigits:
      // Both digits must be there: 07 gives 7, while 7 alone is no index.
      if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return 0;
      *index = (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
      return 2;
    case MnemonicIndexForm::None: return 0;
  }
  return 0;
}
