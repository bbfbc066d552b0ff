/*
 * Checks how ItemFormatDecoder turns the bytes of one item, held locally and by the controller,
 * into difference rows: the name, both texts and the offsets of an element that differs. The
 * Decode helper makes a Call into a Request and runs it on the test's own decoder or on a fresh
 * one. A table covers formats that yield a single row; the tests after it cover several rows,
 * short data and kinds. Tests of paired items keep one decoder for both calls, since the first
 * call's bytes wait there for the partner.
 */
#include "link/ItemFormatDecoder.h"

#include <gtest/gtest.h>

#include "foundation/StringTable.h"
#include "link/DifferencesTestSupport.h"

namespace {

constexpr int kFunctionText = 42475;
constexpr int kPhaseText = 41776;

// A decode request in short form. The fields from mnemonic on have defaults, so a case gives just
// the format and two byte arrays unless it is about the rest.
struct Call {
  QString format;
  QByteArray local;
  QByteArray controller;
  QString mnemonic = QStringLiteral("M");
  QString description = QStringLiteral("D");
  // With 0 a differing element gives a row with its values, with 1 the item gives one row without
  // them, and 3 gives no row. The XCDT pair is sent with 2 and its rows come back with 0.
  int kind = 0;
  // Offset of this chunk within the item. FXFINT takes its row letter from it: 64 / 32 bytes a row
  // is row 2, so the name starts at C.
  int u = 0;
};

QList<DifferenceRow> Decode(ItemFormatDecoder& decoder, const Call& call) {
  ItemFormatDecoder::Request request;
  request.mnemonic = call.mnemonic;
  request.format = call.format;
  request.description = call.description;
  request.kind = call.kind;
  request.item = 371;
  // The number of bytes to compare is the controller's, with the local length passed separately
  // below. Two controller bytes against one local byte therefore still give a row for the second,
  // with an empty local text.
  request.n = static_cast<int>(call.controller.size());
  request.local = ByteSide::Of(call.local, 0, call.local.size());
  request.controller = ByteSide::Of(call.controller, 0, call.controller.size());
  request.dataOffset = 100;
  request.localLength = static_cast<int>(call.local.size());
  request.chunkOffset = call.u;
  return decoder.Decode(request);
}

// A new decoder for each call, so nothing kept from an earlier item affects the result. Paired
// formats need the other overload, with one decoder for both halves.
QList<DifferenceRow> Decode(const Call& call) {
  ItemFormatDecoder decoder;
  return Decode(decoder, call);
}

// Bytes of n zeros with some set.
QByteArray Zeros(int n, std::initializer_list<std::pair<int, int>> set = {}) {
  QByteArray bytes(n, '\0');
  // Positions are byte offsets, so a 16-bit value takes two entries, low byte first: 0x39 at 0 and
  // 0x30 at 1 make 0x3039 = 12345.
  for (const auto& [at, value] : set) bytes[at] = static_cast<char>(value);
  return bytes;
}

struct OneRowCase {
  const char* name;
  Call call;
  QString mnemonic;
  QString local;
  QString controller;
  // For NX3DEC1 this is the byte offset, 2 for the second 16-bit value. XTSD gives 3, the last
  // byte of its four-byte record, even where the differing year is byte 2.
  int element;
};

class OneRow : public ::testing::TestWithParam<OneRowCase> {};

TEST_P(OneRow, GivesTheElementsNameAndBothValues) {
  const OneRowCase& c = GetParam();
  const QList<DifferenceRow> rows = Decode(c.call);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].mnemonic, c.mnemonic);
  EXPECT_EQ(rows[0].local, c.local);
  EXPECT_EQ(rows[0].controller, c.controller);
  EXPECT_EQ(rows[0].element, c.element);
  EXPECT_EQ(rows[0].item, QStringLiteral("371"));
  EXPECT_EQ(rows[0].length, c.call.controller.size());
}

// Eighths print as the whole part and twice the remainder: 12 = 8 + 4 gives 1.8 and 13 gives 1.10.
// Phase 26 is A2, so XPCA at chunk offset 26 * 32 turns PCX into PA2, replacing two letters,
// against PCB for phase 1. Day bits run from the left, 0x41 setting the first and the last. Bit 2
// of NFZBIT byte 1 is bit 10, hence K.
const OneRowCase kOneRowCases[] = {
    {"Nx3Dec2",
     {"NX3DEC2", Zeros(6, {{0, 0x39}, {1, 0x30}}), Zeros(6, {{0, 0x3A}, {1, 0x30}})},
     "M 0 0",
     "123.45",
     "123.46",
     0},
    {"Nx3Dec1",
     {"NX3DEC1", Zeros(6, {{2, 0x39}, {3, 0x30}}), Zeros(6, {{2, 0x3A}, {3, 0x30}})},
     "M 0 1",
     "1234.5",
     "1234.6",
     2},
    {"Nx4DecEighths", {"NX4DEC", Zeros(4, {{0, 12}}), Zeros(4, {{0, 13}})}, "M 0 0", "1.8", "1.10", 0},
    {"FxfIntStartsAtTheChunksRow",
     {"FXFINT", Zeros(32), Zeros(32, {{0, 4}}), "M", "D", 0, 64},
     "M C A",
     "0",
     "4",
     0},
    {"XpcaTwoLetterPhase",
     {"XPCA", Zeros(32), Zeros(32, {{0, 1}}), "PCX", "D", 0, 26 * 32},
     "PA2 0 0",
     "0",
     "1",
     0},
    {"XpcaOneLetterPhase",
     {"XPCA", Zeros(32), Zeros(32, {{5, 1}}), "PCX", "D", 0, 32},
     "PCB 1 1",
     "0",
     "1",
     5},
    {"XtdyDayBits",
     {"XTDY", Bytes({0x41}), Bytes({0x01})},
     "M 0",
     "1-----1 (SSMTWTF)",
     "1------ (SSMTWTF)",
     0},
    {"XtsdYears",
     {"XTSD", Bytes({31, 12, 99, 5}), Bytes({31, 12, 0, 5})},
     "M 0",
     "31/12/1999 05",
     "31/12/2000 05",
     3},
    {"XtsdYearAbove99",
     {"XTSD", Bytes({1, 2, 120, 5}), Bytes({1, 2, 3, 5})},
     "M 0",
     "01/02/XXXX 05",
     "01/02/2003 05",
     3},
    {"XtsdDayZeroKeepsTheYearByte",
     {"XTSD", Bytes({0, 2, 7, 5}), Bytes({1, 2, 7, 5})},
     "M 0",
     "00/02/0007 05",
     "01/02/2007 05",
     3},
    {"XtshYearAbove99",
     {"XTSH", Bytes({1, 1, 1, 2, 2, 150}), Bytes({1, 1, 1, 2, 2, 5})},
     "M 0 1",
     "02/02/XXXX",
     "02/02/2005",
     5},
    {"Nx8aIntWithItsBlank", {"NX8AINT ", Zeros(8), Zeros(8, {{2, 9}})}, "M 0 C", "0", "9", 2},
    {"Nx8aIntWithoutItsBlankIsFixed", {"NX8AINT", Zeros(8), Zeros(8, {{2, 9}})}, "M", "0", "9", 2},
    {"UnknownNameIsFixed", {"NOSUCH", Bytes({1, 2}), Bytes({1, 3})}, "M", "2", "3", 1},
    {"UnknownFormatNamesTheByte", {"UNKNOWN", Bytes({1, 2}), Bytes({1, 3})}, "Byte[1]", "2", "3", 1},
    {"FazIntPhase", {"FAZINT", Zeros(28), Zeros(28, {{27, 5}})}, "M B2", "0", "5", 27},
    {"IntFazValueIsAPhase", {"INTFAZ", Bytes({0}), Bytes({26})}, "M 0", "A", "A2", 0},
    {"IntHex", {"INTHEX", Bytes({0x0A}), Bytes({0xFF})}, "M 0", "0A", "FF", 0},
    {"XkrtHalfUnits", {"XKRT", Bytes({255}), Bytes({3})}, "M 0", "Auto", "1.5", 0},
    {"XkrtNone", {"XKRT", Bytes({0}), Bytes({241})}, "M 0", "None", "", 0},
    {"NfzBit", {"NFZBIT", Zeros(4), Zeros(4, {{1, 0x04}})}, "M 0 K", "0", "1", 1},
    {"LlfIntBitLowBitsOnly", {"LLFINTBIT", Bytes({0xF0}), Bytes({0xF2})}, "M 0 1", "0", "1", 0},
    {"XdateWholeTexts", {"XDATE", Bytes({3, 13, 120}), Bytes({3, 12, 99})}, "M", "03-XXX-XX", "03-DEC-99", 3},
    {"XdgpDetectorGroup", {"XDGP", Zeros(24, {{0, 1}}), Zeros(24, {{12, 1}})}, "M 0", "0", "1", 0},
    {"RlmDataWithoutDefaults", {"RLMDATA", Bytes({0, 4}), Bytes({0, 5})}, "M sen1", "4", "5", 1},
    {"LocalByteMissingIsAnEmptyText", {"INTINT", Bytes({1}), Bytes({1, 2})}, "M 1", "", "2", 1},
};

// The case's name becomes the end of the test's name, so gtest needs it to be unique and without
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Formats, OneRow, ::testing::ValuesIn(kOneRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemFormatDecoder, LrtSixRowsNameFunctionAndPhaseByElement) {
  // Bytes 6 and 7 are the two halves of pair 3 in row 0. The even byte puts Q in place of the
  // dash, the odd one R.
  QByteArray controller = Zeros(12, {{7, 1}, {6, 2}});
  const QList<DifferenceRow> rows =
      Decode({"LRTNX6INTINT", Zeros(12), controller, QStringLiteral("LRT-"), QStringLiteral("Unit - data")});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].mnemonic, QStringLiteral("LRTQ 0 3"));
  EXPECT_EQ(rows[0].description, QStringLiteral("Unit ") + LoadText(kFunctionText) + QStringLiteral(" data"));
  EXPECT_EQ(rows[1].mnemonic, QStringLiteral("LRTR 0 3"));
  EXPECT_EQ(rows[1].description, QStringLiteral("Unit Phase data"));
  EXPECT_EQ(LoadText(kPhaseText), QStringLiteral("Phase"));
  EXPECT_EQ(rows[1].element, 7);
}

TEST(ItemFormatDecoder, LrtEightRowsTakeTheRowLetter) {
  // Byte 16 = 2 * 6 + 4 is row 2, column 4; the row's letter C replaces the dash in the mnemonic
  // and in the description.
  const QList<DifferenceRow> rows = Decode({"LRTNX8X6INT", Zeros(48), Zeros(48, {{6 * 2 + 4, 1}}),
                                            QStringLiteral("L-T"), QStringLiteral("Row -")});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].mnemonic, QStringLiteral("LCT 0 4"));
  EXPECT_EQ(rows[0].description, QStringLiteral("Row C"));
}

// The arrays are one byte short of a row, 31 of 32 or 3 of 4. The changed byte lies inside the
// incomplete row and must still give nothing.
TEST(ItemFormatDecoder, OnlyWholeRowsAreCompared) {
  EXPECT_TRUE(Decode({"FXFINT", Zeros(31), Zeros(31, {{0, 1}})}).isEmpty());
  EXPECT_TRUE(Decode({"NFZBIT", Zeros(3), Zeros(3, {{0, 1}})}).isEmpty());
  EXPECT_TRUE(Decode({"XPCA", Zeros(31), Zeros(31, {{0, 1}})}).isEmpty());
  // The whole row before the trailing part is still compared.
  EXPECT_EQ(Decode({"NX2INT", Zeros(3), Zeros(3, {{0, 1}, {2, 1}})}).size(), 1);
}

TEST(ItemFormatDecoder, EqualElementsAndIgnoredFormatsGiveNoRow) {
  EXPECT_TRUE(Decode({"FAZINT", Bytes({1, 2, 3}), Bytes({1, 2, 3})}).isEmpty());
  EXPECT_TRUE(Decode({"IGNORE1", Bytes({1, 2, 3}), Bytes({4, 5, 6})}).isEmpty());
  // Years above 99 read "XXXX" on both sides, whatever the byte.
  EXPECT_TRUE(Decode({"XTSH", Bytes({1, 1, 1, 2, 2, 150}), Bytes({1, 1, 1, 2, 2, 101})}).isEmpty());
  // Three bits of one byte: three rows, each of its own phase.
  const QList<DifferenceRow> bits = Decode({"FAZBIT", Bytes({0, 0}), Bytes({0, 0x0B})});
  // 0x0B in byte 1 sets bits 8, 9 and 11, which are phases I, J and L; bit 10 is clear, so K is
  // skipped.
  ASSERT_EQ(bits.size(), 3);
  EXPECT_EQ(bits[0].mnemonic, QStringLiteral("M I"));
  EXPECT_EQ(bits[2].mnemonic, QStringLiteral("M L"));
  EXPECT_EQ(bits[2].element, 11);
}

TEST(ItemFormatDecoder, KindOneGivesOneRowWithoutValues) {
  const QList<DifferenceRow> rows =
      Decode({"FAZINT", Bytes({1, 2, 3, 4}), Bytes({5, 6, 7, 8}), "M", "D", 1, 8});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].kind, 1);
  EXPECT_TRUE(rows[0].mnemonic.isEmpty());
  EXPECT_TRUE(rows[0].local.isEmpty());
  EXPECT_TRUE(rows[0].controller.isEmpty());
  EXPECT_EQ(rows[0].length, 4);  // the local length
  EXPECT_EQ(rows[0].element, 8);
  EXPECT_EQ(rows[0].localOffset, 108);
  EXPECT_TRUE(Decode({"FAZINT", Bytes({1}), Bytes({2}), "M", "D", 3}).isEmpty());
}

// The chunk offset of 64 goes into FXFINT's row letter but not into its data offset, which stays
// 100. FAZINT adds it: 100 + 64 = 164.
TEST(ItemFormatDecoder, FxfintAndXpcaKeepTheDataOffsetWithoutTheChunkOffset) {
  EXPECT_EQ(Decode({"FXFINT", Zeros(32), Zeros(32, {{0, 4}}), "M", "D", 0, 64})[0].localOffset, 100);
  EXPECT_EQ(Decode({"FAZINT", Zeros(2), Zeros(2, {{0, 4}}), "M", "D", 0, 64})[0].localOffset, 164);
}

TEST(ItemFormatDecoder, TheXcdtPairDecodesInEitherOrderWithKindZero) {
  const QByteArray local = Bytes({10, 20, 30});
  const QByteArray controller = Bytes({10, 21, 31});
  // The local flags are all zero, yet the flagged row prints both sides in eighths, so the
  // controller's flags decide for both: 30 = 3 * 8 + 6 gives 3.12.
  const QByteArray flags = Bytes({0, 0, 1});
  for (const bool flagsFirst : {false, true}) {
    ItemFormatDecoder decoder;
    const Call xcdt{"XCDT", local, controller, "CD", "Countdown", 2};
    const Call xcdt1{"XCDT1", Zeros(3), flags, "CF", "Flags", 2};
    QList<DifferenceRow> rows = Decode(decoder, flagsFirst ? xcdt1 : xcdt);
    // Whichever half comes first gives no rows, because the flags decide how the values print. The
    // rows come with the second half and carry XCDT's name and description.
    EXPECT_TRUE(rows.isEmpty());
    rows = Decode(decoder, flagsFirst ? xcdt : xcdt1);
    ASSERT_EQ(rows.size(), 2) << flagsFirst;
    EXPECT_EQ(rows[0].kind, 0);
    EXPECT_EQ(rows[0].mnemonic, QStringLiteral("CD 1"));
    EXPECT_EQ(rows[0].local, QStringLiteral("20"));
    EXPECT_EQ(rows[0].description, QStringLiteral("Countdown"));
    EXPECT_EQ(rows[1].local, QStringLiteral("3.12"));  // flagged: decimal eighths
    EXPECT_EQ(rows[1].controller, QStringLiteral("3.14"));
  }
}

TEST(ItemFormatDecoder, AnXcdtWithAShortFlagsItemReadsMissingFlagsAsZero) {
  ItemFormatDecoder decoder;
  // One flag for two values: 8 is flagged at index 0 and prints as 1.0, while index 1 has no flag
  // and prints as 8.
  Decode(decoder, {"XCDT1", Zeros(1), Bytes({1})});
  const QList<DifferenceRow> rows = Decode(decoder, {"XCDT", Bytes({8, 8}), Bytes({9, 9}), "CD"});
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].local, QStringLiteral("1.0"));
  EXPECT_EQ(rows[1].local, QStringLiteral("8"));
}

TEST(ItemFormatDecoder, TheXdetfPairGivesEachBitItsState) {
  ItemFormatDecoder decoder;
  // Bit 0: set in XDETF1 locally (1), XDETF0 only in the controller (2).
  // Bit 1: set in XDETF0 on both sides: equal.
  EXPECT_TRUE(Decode(decoder, {"XDETF0", Bytes({0x02}), Bytes({0x03}), "DF"}).isEmpty());
  // A bit's state is 1 when set in XDETF1 and 2 when set in XDETF0. The first half gave nothing
  // although bit 0 already differs there; the row comes with the second half and takes its name
  // and description.
  const QList<DifferenceRow> rows =
      Decode(decoder, {"XDETF1", Bytes({0x01}), Bytes({0x00}), "DF1", "Faults"});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].mnemonic, QStringLiteral("DF1 0"));
  EXPECT_EQ(rows[0].local, QStringLiteral("1"));
  EXPECT_EQ(rows[0].controller, QStringLiteral("2"));
  EXPECT_EQ(rows[0].description, QStringLiteral("Faults"));
  // Without its partner, the other store reads as 0.
  EXPECT_TRUE(Decode(decoder, {"XDETF0", Bytes({0x00}), Bytes({0x00})}).isEmpty());
  // The earlier pair is used up by now, so bit 2 is judged on this store alone and gives state 2
  // for the controller.
  const QList<DifferenceRow> alone = Decode(decoder, {"XDETF0", Bytes({0x00}), Bytes({0x04})});
  ASSERT_EQ(alone.size(), 1);
  EXPECT_EQ(alone[0].controller, QStringLiteral("2"));
}

TEST(ItemFormatDecoder, TextFunctions) {
  EXPECT_EQ(ItemFormatDecoder::PhaseName(0), QStringLiteral("A"));
  EXPECT_EQ(ItemFormatDecoder::PhaseName(25), QStringLiteral("Z"));
  EXPECT_EQ(ItemFormatDecoder::PhaseName(26), QStringLiteral("A2"));
  EXPECT_EQ(ItemFormatDecoder::PhaseName(31), QStringLiteral("F2"));
  // Letter wraps round without a suffix, 27 - 26 = 1 giving B, whereas PhaseName adds a 2 in the
  // second alphabet.
  EXPECT_EQ(ItemFormatDecoder::Letter(27), QStringLiteral("B"));
  EXPECT_EQ(ItemFormatDecoder::MonthName(1), QStringLiteral("JAN"));
  EXPECT_EQ(ItemFormatDecoder::MonthName(13), QString());
  EXPECT_EQ(ItemFormatDecoder::DecimalEighths(11), QStringLiteral("1.6"));
  EXPECT_EQ(ItemFormatDecoder::FormatHalfUnits(240), QStringLiteral("120.0"));
  EXPECT_FLOAT_EQ(ItemFormatDecoder::ScaleByPowerOfTen(12345, 2), 123.45f);
}

}  // namespace
