/*
 * Checks the fixed vocabulary of the conditioning language against values written out by hand:
 * opcode codes, the bases of the indexed mnemonics, the reading of an index, and the character and
 * keyword classes. The tables are compared both by position and by name, so a record that is
 * moved, renamed or added fails a test. The tests call the vocabulary directly, change nothing
 * that outlives them and so depend on no order. The constant list of bases is an independent copy
 * of sums that the table computes for itself.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "conditioning/ConditioningLanguage.h"
#include "conditioning/ConditioningOpcodeTable.h"
#include "conditioning/IndexedMnemonicTable.h"

namespace {

TEST(ConditioningOpcodeTable, EachCodeEqualsItsPosition) {
  const auto records = ConditioningOpcodeTable::Records();
  ASSERT_EQ(records.size(), 34u);
  // A record's code must equal its index, so inserting or reordering a record shifts the codes
  // after it and fails here.
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].code, i);
    EXPECT_LE(QStringView(records[i].name).size(), 6);
  }
  // A sample only: codes 7 to 9, 12 and 20 to 26 are covered by the position check above but not
  // by name.
  const struct {
    const char16_t* name;
    int code;
  } cases[] = {{u"EXIT", 0},  {u"FETCH", 1},   {u".", 2},      {u"+", 3},    {u"XOR", 4},  {u"/", 5},
               {u"STORE", 6}, {u"ANDST", 10},  {u"ORSTR", 11}, {u"JIF", 13}, {u"DUP", 14}, {u"RUN", 15},
               {u"JUMP", 16}, {u"EFETCH", 17}, {u"EQL", 18},   {u"GRT", 19}, {u"LOD", 27}, {u"INC", 28},
               {u"DEC", 29},  {u"RAN", 30},    {u"HLD", 31},   {u"REL", 32}, {u"CLR", 33}};
  for (const auto& c : cases) {
    const auto code = ConditioningOpcodeTable::Find(c.name);
    // This has to be an ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(code.has_value()) << QString::fromUtf16(c.name).toStdString();
    EXPECT_EQ(*code, c.code);
  }
  EXPECT_EQ(ConditioningOpcodeTable::Find(u"FETCH"), ConditioningOpcodeTable::kFetch);
  EXPECT_EQ(ConditioningOpcodeTable::Find(u"CLR"), ConditioningOpcodeTable::kClr);
}

TEST(ConditioningOpcodeTable, NamesMatchExactly) {
  // Lookup neither folds case, trims blanks nor accepts a prefix: a wrong case, a trailing blank,
  // a missing letter or an extra one each gives no code.
  for (const char16_t* name : {u"eql", u"Eql", u"EQL ", u"EQ", u"EXITS", u"", u"NOTUSD"})
    EXPECT_FALSE(ConditioningOpcodeTable::Find(name).has_value()) << QString::fromUtf16(name).toStdString();
}

// The bases as the table of indexed mnemonics lists them, record by record.
constexpr int kListedBases[IndexedMnemonicTable::kCount] = {
    0,    32,   64,   96,   128,  160,  192,  224,  232,  240,  248,  248,  256,  264,  272,  280,  285,
    317,  325,  333,  341,  349,  357,  365,  397,  429,  461,  469,  477,  485,  493,  501,  509,  517,
    525,  533,  541,  549,  557,  565,  573,  581,  589,  597,  605,  613,  621,  629,  637,  645,  653,
    661,  669,  677,  685,  693,  701,  709,  717,  725,  757,  789,  821,  853,  885,  917,  949,  981,
    1013, 1045, 1077, 1109, 1141, 1173, 1181, 1185, 1217, 1249, 1281, 1313, 1345, 1377, 1409, 1441, 1473};

// A record's base is the sum of the counts before it. GTM at 15 has base 280 and count 5, so
// record 16 starts at 285. Record 10 adds nothing, which is why records 10 and 11 share base 248.
TEST(IndexedMnemonicTable, BasesAreTheRunningSumsOfTheCounts) {
  const auto records = IndexedMnemonicTable::Records();
  ASSERT_EQ(records.size(), std::size_t(IndexedMnemonicTable::kCount));
  for (int i = 0; i < IndexedMnemonicTable::kCount; ++i)
    EXPECT_EQ(records[std::size_t(i)].base, kListedBases[i])
        << QString::fromUtf16(records[i].name).toStdString();
  const struct {
    int record;
    const char16_t* name;
    int base;
  } named[] = {
      {10, u"SP1", 248}, {11, u"CCU", 248}, {39, u"IPX12", 565}, {70, u"CD12", 1077}, {84, u"LSI", 1473}};
  for (const auto& n : named) {
    EXPECT_EQ(QStringView(records[std::size_t(n.record)].name), QStringView(n.name));
    EXPECT_EQ(records[std::size_t(n.record)].base, n.base);
  }
  // Recomputing from scratch gives the same bases.
  std::vector<INDEXED_MNEMONIC> copy(records.begin(), records.end());
  // Overwriting the bases first keeps the copied values from passing the comparison if
  // ComputeBases leaves a record alone.
  for (INDEXED_MNEMONIC& record : copy) record.base = -1;
  IndexedMnemonicTable::ComputeBases(copy);
  for (std::size_t i = 0; i < copy.size(); ++i) EXPECT_EQ(copy[i].base, records[i].base);
}

TEST(IndexedMnemonicTable, SkippedRecordsAndIndexLimits) {
  const auto records = IndexedMnemonicTable::Records();
  // The skip flag does not remove a record from the running sums: 73 and 74 are skipped, yet they
  // still take 8 and 4 places (1173, 1181, 1185).
  for (int i = 0; i < IndexedMnemonicTable::kCount; ++i)
    EXPECT_EQ(records[std::size_t(i)].skip, i == 10 || i == 73 || i == 74) << i;
  EXPECT_EQ(records[10].type, MnemonicIndexForm::None);
  // These records reserve 32 places each but accept only 16 indexes. Their bases still advance by
  // the count, from 1185 to 1217, so the limit must not be used to compute bases.
  for (int i = 75; i <= 84; ++i) {
    EXPECT_EQ(records[std::size_t(i)].count, 32);
    EXPECT_EQ(IndexedMnemonicTable::IndexLimit(i), 16) << i;
  }
  EXPECT_EQ(IndexedMnemonicTable::IndexLimit(0), 32);
  EXPECT_EQ(IndexedMnemonicTable::IndexLimit(15), 5);  // GTM
  EXPECT_EQ(IndexedMnemonicTable::IndexLimit(74), 4);  // MOVA
  // The listed records end at 84, so 85 is past the table and yields a limit of 0.
  EXPECT_EQ(IndexedMnemonicTable::IndexLimit(85), 0);
  EXPECT_EQ(QStringView(records[61].name), u"CD3");
  EXPECT_EQ(QStringView(records[72].name), u"CD14");
}

TEST(IndexedMnemonicTable, IndexesAreReadByTheirForm) {
  // A to Z read as 0 to 25, and A2 to F2 continue as 26 to 31: F2 is 26 + 5. G2 would be 32, so
  // only the G is taken. Two digits must both be there, and text after the index is left unread.
  const struct {
    MnemonicIndexForm form;
    const char16_t* text;
    int taken;
    int index;
  } cases[] = {
      {MnemonicIndexForm::PhaseLetter, u"A", 1, 0},   {MnemonicIndexForm::PhaseLetter, u"Z", 1, 25},
      {MnemonicIndexForm::PhaseLetter, u"A2", 2, 26}, {MnemonicIndexForm::PhaseLetter, u"F2B3", 2, 31},
      {MnemonicIndexForm::PhaseLetter, u"G2", 1, 6},  {MnemonicIndexForm::PhaseLetter, u"1", 0, 0},
      {MnemonicIndexForm::PhaseLetter, u"", 0, 0},    {MnemonicIndexForm::OneDigit, u"3B5", 1, 3},
      {MnemonicIndexForm::OneDigit, u"X", 0, 0},      {MnemonicIndexForm::TwoDigits, u"07", 2, 7},
      {MnemonicIndexForm::TwoDigits, u"99", 2, 99},   {MnemonicIndexForm::TwoDigits, u"7", 0, 0},
      {MnemonicIndexForm::TwoDigits, u"7A", 0, 0},    {MnemonicIndexForm::None, u"1", 0, 0},
  };
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_EQ(IndexedMnemonicTable::ReadIndex(c.form, c.text, &index), c.taken)
        << QString::fromUtf16(c.text).toStdString();
    // When nothing is taken, the test makes no demand on the value left in index.
    if (c.taken > 0) {
      EXPECT_EQ(index, c.index) << QString::fromUtf16(c.text).toStdString();
    }
  }
}

TEST(ConditioningLanguage, LegalCharactersSeparatorsAndNameCharacters) {
  for (QChar c : QStringView(u"AZ09 &'()*+-./:;<=>_$\r\n")) EXPECT_TRUE(ConditioningLanguage::IsLegalChar(c));
  for (QChar c : QStringView(u"a\t,!\"#%?@[]{}|~^`\x00e9"))
    EXPECT_FALSE(ConditioningLanguage::IsLegalChar(c));
  // A tab separates tokens although the check above rejects it as a legal character; the two
  // classes do not nest.
  for (QChar c : QStringView(u"\n\r\t .+/():=*<>")) EXPECT_TRUE(ConditioningLanguage::IsSeparator(c));
  // A primed name or one with a suffix stays one token.
  for (QChar c : QStringView(u"_'&-A1")) EXPECT_FALSE(ConditioningLanguage::IsSeparator(c));
  EXPECT_TRUE(ConditioningLanguage::IsNameChar(u'Q'));
  EXPECT_FALSE(ConditioningLanguage::IsNameChar(u'_'));
}

TEST(ConditioningLanguage, StatementsAreFoundByTheirKeyword) {
  using S = ConditioningLanguage::Statement;
  // A token that is no statement keyword yields Store, even an empty one, so StatementOf cannot be
  // used to detect a bad token.
  const struct {
    const char16_t* token;
    S statement;
  } cases[] = {{u"IFT", S::Ift},      {u"THN", S::Thn},  {u"ELS", S::Els},  {u"END", S::End},
               {u"LOD", S::Lod},      {u"INC", S::Inc},  {u"DEC", S::Dec},  {u"RUN", S::Run},
               {u"RAN", S::Ran},      {u"HLD", S::Hld},  {u"REL", S::Rel},  {u"CLR", S::Clr},
               {u"PHASEA", S::Store}, {u"IF", S::Store}, {u"ft", S::Store}, {u"", S::Store}};
  for (const auto& c : cases)
    EXPECT_EQ(ConditioningLanguage::StatementOf(c.token), c.statement)
        << QString::fromUtf16(c.token).toStdString();
  // Keywords count only from three characters: OR is no operator.
  EXPECT_EQ(ConditioningLanguage::FindKeyword(u"OR", ConditioningLanguage::kExpressionKeywords), 0);
  EXPECT_EQ(ConditioningLanguage::FindKeyword(u"XOR", ConditioningLanguage::kExpressionKeywords), 13);
  EXPECT_EQ(ConditioningLanguage::FindKeyword(u"AND", ConditioningLanguage::kOperatorKeywords), 1);
  EXPECT_EQ(ConditioningLanguage::FindKeyword(u"NOT", ConditioningLanguage::kOperatorKeywords), 0);
}

}  // namespace
