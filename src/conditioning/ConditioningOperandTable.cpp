/*
 * Expands compact descriptions of operand families and a list of single names into one flat table
 * of conditioning operands, each with its byte, mask, byte-order move and firmware range. Build
 * turns the family rows into entries through MemberExists, MemberText and MemberEntry, appends the
 * singles, then indexes the names. TheTable runs it once, on first use, and the public lookups
 * read that one constant result. Beside the entries it keeps a check record per family, so that
 * the described count and byte range can be compared with the built ones.
 */
#include "conditioning/ConditioningOperandTable.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <climits>

#include "datamodel/ConfigGeneral.h"

namespace {

struct Issue {
  std::int32_t part = 0;
  std::int32_t issue = 0;
};
// These three helpers let a table row read as part and issue; the cast is there because the issue
// numbers are held signed, as in FirmwareRange.
constexpr Issue KX512(int issue) { return {static_cast<std::int32_t>(CDConfigGeneral::kPartKX512), issue}; }
constexpr Issue KX513(int issue) { return {static_cast<std::int32_t>(CDConfigGeneral::kPartKX513), issue}; }
constexpr Issue F47514(int issue) { return {static_cast<std::int32_t>(CDConfigGeneral::kPart47514), issue}; }
// Part 0 with issue 0 is what FirmwareRange::IsWithdrawable takes as no withdrawal.
constexpr Issue kNever{};

// How a member is written in the name.
enum class Member : std::uint8_t {
  // PREV appears twice in the table, by phase and by stage; PREVA and PREV0 cannot clash, because
  // one form starts with a letter and the other with a digit.
  Phase,        // A to Z, then A2 to F2 (phase index 0 to 31): names the junction's phase
  // Shares its text with Phase in MemberText; the separate value keeps MemberEntry from attaching
  // a phase to the operand.
  Letter,       // A, B, C ... as a phase is written, but a set or a group, not a phase
  // Stage, Stream and Number give the same text and differ only in what MemberEntry puts in names.
  Stage,        // decimal, no leading zeros: names the junction's stage
  Stream,       // decimal, 0 to 7: names the junction's stream
  Number,       // decimal, no leading zeros
  // The form does not decide which numbers exist: under the Digits rule 08, 09, 18 and so on are
  // skipped, but USEDIO pairs this form with Bits and has them.
  TwoDigits,    // 00, 01 ... 97
  ThreeDigits,  // 000 to 119
};

// Where member k (its phase index, or its number minus the first number) lies.
enum class Rule : std::uint8_t {
  // MOVADET10 is k = 9, as its family starts at 1: byte 594 + 1 = 595, bit 1, mask 2.
  Bits,           // bit k mod 8 of byte first + k div 8
  // MIL17 lies at byte 212 + 1 = 213, bit 7, mask 128. The number itself counts here, not k.
  Digits,         // tens digit added to the first byte, units digit (0 to 7) the bit
  // FROMB is k = 1: byte 84 + 1 = 85 with mask 2. Families with different masks can share bytes
  // this way.
  BytePerMember,  // byte first + k with the family's mask
  // MAXSETA has mask 0, MAXSETB 1 and MAXSETH 64; the top bit of that byte, mask 128, belongs to
  // the single name FORCEMAXB.
  FirstMaskZero,  // one byte: the first member mask 0, the next bits 0, 1, 2 ...
};

// The move of a byte for a controller that stores values most significant byte first.
enum class Order : std::uint8_t {
  None,
  // Adding the move reverses each group of four: bytes 52, 53, 54 and 55 become 55, 54, 53 and 52.
  Word32,  // position 0, 1, 2, 3 in a group of four bytes from the first: +3, +1, -1, -3
  // Plus1 and Minus1 together swap a pair: 1LIMFLD moves from 326 to 327 and 2LIMFLD from 327 to
  // 326.
  Plus1,   // the low byte of a 16-bit value
  Minus1,  // the high byte of a 16-bit value
};

// One row stands for a run of names that follow one rule. Rows are written by position, so a new
// field belongs at the end with a default, or the values of the existing rows shift.
struct Family {
  // Stem, member text and suffix are joined in that order; with an empty stem the member leads, as
  // in AATROW for phase A.
  const char16_t* stem;
  const char16_t* suffix;
  Member member;
  int first;  // first and last member (phases: index)
  int last;
  // Builds nothing: it goes into FamilyCheck beside the built count. For TIP it is 80, not 98,
  // because each ten from 0 to 9 has only the units 0 to 7.
  int count;  // the member count as described
  // The rules count bytes from here, and Word32 also takes its groups of four from it, so in a
  // Word32 row it must be the first byte of a 32-bit value.
  int firstByte;
  // Goes only into FamilyCheck; the rules arrive at the real last byte by themselves.
  int lastByte;
  Rule rule;
  int mask;  // BytePerMember only
  Order order;
  Issue from;
  // Covers the whole family, later members included.
  Issue withdrawn;
  // Members from this number on exist from later firmware and, when
  // laterByte is not 0, are bytes from laterByte on.
  int laterFrom = INT_MAX;
  // Read only for members from laterFrom on; the INT_MAX default of laterFrom puts no member
  // there.
  Issue laterIssue{};
  // With 0 the bytes run on from firstByte: PHDLAY065 is byte 512 + 8 = 520, mask 2. SESYN jumps
  // to 938 instead.
  int laterByte = 0;
  // Only these members exist (empty: every member from first to last).
  std::span<const int> only{};
};

// Has static storage because the MIL row keeps a span over it, not a copy. The five numbers have
// units of 0 to 7, as the Digits rule needs, and fall in bytes 212 to 214.
constexpr std::array<int, 5> kMilMembers{5, 7, 17, 22, 23};

using M = Member;
using R = Rule;
using O = Order;

// The families in table order.
const Family kFamilies[] = {
    {u"DMIO", u"", M::Number, 2, 7, 6, 154, 154, R::Digits, 0, O::None, KX512(1), kNever},
    {u"CCTO", u"", M::Number, 0, 7, 8, 128, 128, R::Bits, 0, O::None, KX512(1), kNever},
    {u"CCFO", u"", M::Number, 0, 7, 8, 129, 129, R::Bits, 0, O::None, KX512(1), kNever},
    {u"EXO", u"", M::Phase, 0, 31, 32, 52, 55, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"EXC", u"", M::Phase, 0, 31, 32, 56, 59, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"LCPH", u"", M::Phase, 0, 31, 32, 36, 39, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"LCST", u"", M::Stage, 0, 31, 32, 40, 43, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"UCPH", u"", M::Phase, 0, 31, 32, 44, 47, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"UCST", u"", M::Stage, 0, 31, 32, 48, 51, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"IGEO", u"", M::Number, 1, 7, 7, 156, 156, R::Digits, 0, O::None, KX512(1), kNever},
    {u"IGEC", u"", M::Number, 1, 7, 7, 157, 157, R::Digits, 0, O::None, KX512(1), kNever},
    {u"PHASE", u"", M::Phase, 0, 31, 32, 68, 71, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"STAGE", u"", M::Stage, 0, 31, 32, 72, 75, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"UTCF", u"", M::Number, 0, 7, 8, 175, 175, R::Bits, 0, O::None, KX512(1), kNever},
    {u"MAXSET", u"", M::Letter, 0, 7, 8, 162, 162, R::FirstMaskZero, 0, O::None, KX512(1), kNever},
    {u"MTCF", u"", M::Number, 0, 7, 8, 155, 155, R::Bits, 0, O::None, KX512(1), kNever},
    {u"PRVPH", u"", M::Phase, 0, 31, 32, 60, 63, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"PRVST", u"", M::Stage, 0, 31, 32, 64, 67, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"TERM", u"", M::Phase, 0, 31, 32, 116, 119, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"MIN", u"", M::Phase, 0, 31, 32, 120, 123, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"MXA", u"", M::Phase, 0, 31, 32, 124, 127, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"EXTA", u"", M::Phase, 0, 31, 32, 138, 141, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"SDEXOP", u"", M::Phase, 0, 31, 32, 252, 255, R::Bits, 0, O::Word32, KX512(1), kNever},
    // SESYN0 to SESYN7 are bytes 130 to 137; SESYN8 to SESYN31 bytes 938 to 961 from 47514 issue 1.
    {u"SESYN", u"", M::Number, 0, 31, 32, 130, 961, R::BytePerMember, 255, O::None, KX512(1), kNever, 8,
     F47514(1), 938},
    {u"MDELP", u"", M::Phase, 0, 31, 32, 204, 207, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"MDELS", u"", M::Stage, 0, 31, 32, 208, 211, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"PREV", u"", M::Phase, 0, 31, 32, 76, 79, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"PREV", u"", M::Stage, 0, 31, 32, 80, 83, R::Bits, 0, O::Word32, KX512(1), kNever},
    // A bit per stream: part time, and the CNDFLF flags.
    {u"1PTSTRM", u"", M::Stream, 0, 7, 8, 177, 177, R::Bits, 0, O::None, KX512(1), kNever},
    {u"CNDFLF", u"", M::Stream, 0, 7, 8, 250, 250, R::Bits, 0, O::None, KX512(1), kNever},
    {u"UFRC", u"", M::Number, 0, 31, 32, 158, 161, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"MIL",
     u"",
     M::TwoDigits,
     5,
     23,
     5,
     212,
     214,
     R::Digits,
     0,
     O::None,
     KX512(1),
     kNever,
     INT_MAX,
     {},
     0,
     kMilMembers},
    // The per-phase rows share the byte of their phase.
    {u"", u"ATROW", M::Phase, 0, 31, 32, 84, 115, R::BytePerMember, 1, O::None, KX512(1), kNever},
    {u"FROM", u"", M::Phase, 0, 31, 32, 84, 115, R::BytePerMember, 2, O::None, KX512(1), kNever},
    {u"", u"NOROW", M::Phase, 0, 31, 32, 84, 115, R::BytePerMember, 4, O::None, KX512(1), kNever},
    {u"", u"TOROW", M::Phase, 0, 31, 32, 84, 115, R::BytePerMember, 8, O::None, KX512(1), kNever},
    // A byte per control mode, the bit of a stream disabling the mode in that stream.
    {u"DISFT", u"", M::Stream, 0, 7, 8, 257, 257, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISVA", u"", M::Stream, 0, 7, 8, 258, 258, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISCLF", u"", M::Stream, 0, 7, 8, 259, 259, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISMAN", u"", M::Stream, 0, 7, 8, 260, 260, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISHRY", u"", M::Stream, 0, 7, 8, 261, 261, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISUTC", u"", M::Stream, 0, 7, 8, 262, 262, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISPT", u"", M::Stream, 0, 7, 8, 263, 263, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISSLS", u"", M::Stream, 0, 7, 8, 267, 267, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISEV", u"", M::Stream, 0, 7, 8, 268, 268, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISBUS", u"", M::Stream, 0, 7, 8, 269, 269, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISMOVA", u"", M::Stream, 0, 7, 8, 978, 978, R::Bits, 0, O::None, KX512(1), kNever},
    {u"DISLRT", u"", M::Stream, 0, 7, 8, 979, 979, R::Bits, 0, O::None, KX512(1), kNever},
    {u"CNDTER", u"", M::Number, 0, 95, 96, 272, 283, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"CNDTMA", u"", M::Number, 0, 95, 96, 288, 299, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"CNDPRV", u"", M::Number, 0, 95, 96, 304, 315, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"TIP", u"", M::TwoDigits, 0, 97, 80, 12, 21, R::Digits, 0, O::None, KX512(1), KX513(1)},
    {u"TIPA", u"", M::Number, 0, 7, 8, 22, 22, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"TIPB", u"", M::Number, 0, 7, 8, 23, 23, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"FIP", u"", M::TwoDigits, 0, 97, 80, 0, 9, R::Digits, 0, O::None, KX512(1), KX513(1)},
    {u"FIPA", u"", M::Number, 0, 7, 8, 10, 10, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"FIPB", u"", M::Number, 0, 7, 8, 11, 11, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"LIP", u"", M::TwoDigits, 0, 97, 80, 24, 33, R::Digits, 0, O::None, KX512(1), KX513(1)},
    {u"LIPA", u"", M::Number, 0, 7, 8, 34, 34, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"LIPB", u"", M::Number, 0, 7, 8, 35, 35, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"GPOUT", u"", M::TwoDigits, 0, 97, 80, 142, 151, R::Digits, 0, O::None, KX512(1), KX513(1)},
    {u"GPOUTA", u"", M::Number, 0, 7, 8, 152, 152, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"GPOUTB", u"", M::Number, 0, 7, 8, 153, 153, R::Bits, 0, O::None, KX512(1), KX513(1)},
    {u"UTCAIN", u"", M::TwoDigits, 0, 97, 80, 163, 172, R::Digits, 0, O::None, KX512(1), kNever},
    {u"UTCAINA", u"", M::Number, 0, 7, 8, 173, 173, R::Bits, 0, O::None, KX512(1), kNever},
    {u"UTCAINB", u"", M::Number, 0, 7, 8, 174, 174, R::Bits, 0, O::None, KX512(1), kNever},
    {u"PDOINP", u"", M::Number, 0, 7, 8, 320, 320, R::Bits, 0, O::None, KX512(1), kNever},
    {u"SCRT", u"", M::Number, 0, 15, 16, 400, 401, R::Bits, 0, O::None, KX512(1), kNever},
    {u"ROUGH", u"", M::Number, 0, 15, 16, 402, 403, R::Bits, 0, O::None, KX512(1), kNever},
    // 1SCRTCH/1SCRT and 2SCRTCH/2SCRT name the same bytes, byte by byte and bit by bit.
    {u"1SCRTCH", u"", M::Number, 0, 31, 32, 404, 435, R::BytePerMember, 255, O::None, KX512(1), kNever},
    {u"2SCRTCH", u"", M::Number, 0, 31, 32, 436, 467, R::BytePerMember, 255, O::None, KX512(1), kNever},
    {u"1SCRT", u"", M::Number, 0, 255, 256, 404, 435, R::Bits, 0, O::None, KX512(1), kNever},
    {u"2SCRT", u"", M::Number, 0, 255, 256, 436, 467, R::Bits, 0, O::None, KX512(1), kNever},
    {u"ALTDFM", u"", M::Letter, 0, 3, 4, 321, 321, R::FirstMaskZero, 0, O::None, KX512(1), kNever},
    {u"1PEDFLF", u"", M::Number, 0, 7, 8, 323, 323, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1LRTFLF", u"", M::Number, 0, 7, 8, 324, 324, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1LIMFLF", u"", M::Number, 0, 7, 8, 325, 325, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1LIMFLD", u"", M::Number, 0, 7, 8, 326, 326, R::Bits, 0, O::Plus1, KX512(1), kNever},
    {u"2LIMFLD", u"", M::Number, 0, 7, 8, 327, 327, R::Bits, 0, O::Minus1, KX512(1), kNever},
    {u"1HRYFLF", u"", M::Number, 0, 7, 8, 330, 330, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1CN1FLF", u"", M::Number, 0, 7, 8, 331, 331, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1CN2FLF", u"", M::Number, 0, 7, 8, 332, 332, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1CN1FLD", u"", M::Number, 0, 7, 8, 333, 333, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1CN2FLD", u"", M::Number, 0, 7, 8, 334, 334, R::Bits, 0, O::None, KX512(1), kNever},
    {u"SCINH", u"", M::Phase, 0, 31, 32, 336, 339, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"1LLDMD", u"", M::Phase, 0, 31, 32, 340, 343, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"1NOWAIT", u"", M::Phase, 0, 31, 32, 344, 347, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"1PELDFM", u"", M::Number, 0, 7, 8, 357, 357, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1CLU5MN", u"", M::Number, 0, 7, 8, 358, 358, R::Bits, 0, O::None, KX512(1), kNever},
    {u"1CNDPF", u"", M::TwoDigits, 0, 17, 16, 360, 361, R::Digits, 0, O::None, KX512(1), kNever},
    // The eight auxiliary-command families share the byte of their phase; digit d is bit d.
    {u"1AUXCMD", u"0", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 1, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"1", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 2, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"2", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 4, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"3", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 8, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"4", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 16, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"5", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 32, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"6", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 64, O::None, KX512(1), kNever},
    {u"1AUXCMD", u"7", M::Phase, 0, 31, 32, 362, 393, R::BytePerMember, 128, O::None, KX512(1), kNever},
    {u"1WTCTRL", u"", M::Phase, 0, 31, 32, 394, 397, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"OTUREP", u"", M::TwoDigits, 0, 37, 32, 215, 218, R::Digits, 0, O::None, KX512(1), kNever},
    {u"OTUCON", u"", M::TwoDigits, 0, 27, 24, 230, 232, R::Digits, 0, O::None, KX512(1), kNever},
    {u"LSTRED1", u"", M::Phase, 0, 31, 32, 500, 503, R::Bits, 0, O::Word32, KX512(1), kNever},
    {u"LSTRED2", u"", M::Phase, 0, 31, 32, 504, 507, R::Bits, 0, O::Word32, KX512(1), kNever},
    // SCELLBRD4 and SCELLBRD5 exist from KX513 issue 1.
    {u"SCELLBRD", u"", M::Number, 0, 5, 6, 510, 510, R::Bits, 0, O::None, KX512(1), kNever, 4, KX513(1), 0},
    // PHDLAY065 to PHDLAY119 exist from KX512 issue 4.
    {u"PHDLAY", u"", M::ThreeDigits, 0, 119, 120, 512, 526, R::Bits, 0, O::None, KX512(1), kNever, 65,
     KX512(4), 0},
    {u"LMPANY", u"", M::Number, 0, 7, 8, 528, 528, R::Bits, 0, O::None, KX512(4), kNever},
    {u"LMPARED", u"", M::Number, 0, 7, 8, 529, 529, R::Bits, 0, O::None, KX512(4), kNever},
    {u"LMP1RED", u"", M::Number, 0, 7, 8, 530, 530, R::Bits, 0, O::None, KX512(4), kNever},
    {u"LMP2RED", u"", M::Number, 0, 7, 8, 531, 531, R::Bits, 0, O::None, KX512(4), kNever},
    {u"ALMP", u"", M::Phase, 0, 31, 32, 532, 535, R::Bits, 0, O::Word32, KX512(5), kNever},
    {u"RLMP", u"", M::Phase, 0, 31, 32, 536, 539, R::Bits, 0, O::Word32, KX512(5), kNever},
    {u"EXIP", u"", M::TwoDigits, 0, 97, 80, 540, 549, R::Digits, 0, O::None, KX512(5), KX513(1)},
    {u"EXIPA", u"", M::Number, 0, 7, 8, 550, 550, R::Bits, 0, O::None, KX512(5), KX513(1)},
    {u"EXIPB", u"", M::Number, 0, 7, 8, 551, 551, R::Bits, 0, O::None, KX512(5), KX513(1)},
    {u"ESPRX", u"", M::Number, 0, 15, 16, 552, 553, R::Bits, 0, O::None, KX512(5), kNever},
    {u"ESPTX", u"", M::Number, 0, 15, 16, 554, 555, R::Bits, 0, O::None, KX512(5), kNever},
    {u"ONCACT", u"", M::Phase, 0, 31, 32, 556, 559, R::Bits, 0, O::Word32, KX512(6), kNever},
    {u"KBSACT", u"", M::Phase, 0, 31, 32, 560, 563, R::Bits, 0, O::Word32, KX512(6), kNever},
    {u"PBNACT", u"", M::Phase, 0, 31, 32, 564, 567, R::Bits, 0, O::Word32, KX512(6), kNever},
    {u"PTMREQ", u"", M::Phase, 0, 31, 32, 568, 571, R::Bits, 0, O::Word32, KX512(6), kNever},
    {u"LLDISABLE", u"", M::Number, 0, 7, 8, 573, 573, R::Bits, 0, O::None, KX512(6), kNever},
    {u"USEDIO", u"", M::TwoDigits, 0, 95, 96, 575, 586, R::Bits, 0, O::None, KX512(6), KX513(1)},
    // The Pelican modes, disabled per stream as the others.
    {u"DISPELFPV", u"", M::Stream, 0, 7, 8, 265, 265, R::Bits, 0, O::None, KX512(6), kNever},
    {u"DISPELVA", u"", M::Stream, 0, 7, 8, 270, 270, R::Bits, 0, O::None, KX512(6), kNever},
    {u"AUDDIS", u"", M::Number, 0, 7, 8, 587, 587, R::Bits, 0, O::None, KX512(9), kNever},
    {u"CONDFLASH", u"", M::Number, 0, 7, 8, 590, 590, R::Bits, 0, O::None, KX512(9), kNever},
    {u"MOVADET", u"", M::Number, 1, 64, 64, 594, 601, R::Bits, 0, O::None, KX512(12), kNever},
    {u"MOVACON", u"", M::Number, 1, 32, 32, 608, 611, R::Bits, 0, O::None, KX512(12), kNever},
    {u"SUTCCON", u"", M::Number, 1, 32, 32, 608, 611, R::Bits, 0, O::None, KX512(12), kNever},
    {u"PBNLAT", u"", M::Phase, 0, 31, 32, 806, 809, R::Bits, 0, O::Word32, KX513(1), kNever},
    {u"CFF", u"", M::Number, 0, 1023, 1024, 810, 937, R::Bits, 0, O::None, KX513(12), kNever},
    {u"MOVA0CON", u"", M::Number, 1, 32, 32, 1012, 1015, R::Bits, 0, O::Word32, F47514(1), kNever},
    {u"MOVA1CON", u"", M::Number, 1, 32, 32, 1016, 1019, R::Bits, 0, O::Word32, F47514(1), kNever},
    {u"MOVA2CON", u"", M::Number, 1, 32, 32, 1020, 1023, R::Bits, 0, O::Word32, F47514(1), kNever},
    {u"MOVA3CON", u"", M::Number, 1, 32, 32, 1024, 1027, R::Bits, 0, O::Word32, F47514(1), kNever},
    {u"MOVA0DET", u"", M::Number, 1, 64, 64, 1028, 1035, R::Bits, 0, O::None, F47514(1), kNever},
    {u"MOVA1DET", u"", M::Number, 1, 64, 64, 1036, 1043, R::Bits, 0, O::None, F47514(1), kNever},
    {u"MOVA2DET", u"", M::Number, 1, 64, 64, 1044, 1051, R::Bits, 0, O::None, F47514(1), kNever},
    {u"MOVA3DET", u"", M::Number, 1, 64, 64, 1052, 1059, R::Bits, 0, O::None, F47514(1), kNever},
    {u"MOVA", u"CRB", M::Number, 0, 3, 4, 1064, 1067, R::BytePerMember, 1, O::None, F47514(1), kNever},
    // The LRT unit families share byte 1072 + unit.
    {u"LRT", u"DISPREVT", M::Number, 0, 15, 16, 1072, 1087, R::BytePerMember, 1, O::None, F47514(1), kNever},
    {u"LRT", u"DISADEVT", M::Number, 0, 15, 16, 1072, 1087, R::BytePerMember, 2, O::None, F47514(1), kNever},
    {u"LRT", u"DISSPEVT", M::Number, 0, 15, 16, 1072, 1087, R::BytePerMember, 4, O::None, F47514(1), kNever},
    {u"LRT", u"DISSCEVT", M::Number, 0, 15, 16, 1072, 1087, R::BytePerMember, 8, O::None, F47514(1), kNever},
    {u"LRT", u"DISCLEVT", M::Number, 0, 15, 16, 1072, 1087, R::BytePerMember, 16, O::None, F47514(1), kNever},
    {u"LRT", u"DISUNIT", M::Number, 0, 15, 16, 1072, 1087, R::BytePerMember, 128, O::None, F47514(1), kNever},
    {u"LRT", u"TRIGREQ", M::Number, 0, 15, 16, 1104, 1105, R::Bits, 0, O::Word32, F47514(1), kNever},
    {u"LRT", u"RESET", M::Number, 0, 15, 16, 1108, 1109, R::Bits, 0, O::Word32, F47514(1), kNever},
    {u"LRT", u"IGD", M::Number, 0, 15, 16, 1112, 1113, R::Bits, 0, O::Word32, F47514(1), kNever},
};

// Lists byte before mask, the reverse of CONDITIONING_OPERAND, so Build passes the fields one by
// one. There is no field for a withdrawal; Build fills in 0 and 0.
struct Single {
  const char16_t* name;
  int byte;
  int mask;
  // Written by hand because a single has no family to count from. The XSTG names follow the Word32
  // pattern from byte 1068: +3, +1 and -1 for 1068, 1069 and 1070.
  int orderAdjustment;
  Issue from;
};

// The names that stand alone, in table order.
const Single kSingles[] = {
    {u"TRUE", 154, 2, 0, KX512(1)},           {u"FALSE", 154, 1, 0, KX512(1)},
    {u"UTCFOP", 176, 255, 0, KX512(1)},       {u"FORCEMAXB", 162, 128, 0, KX512(1)},
    {u"NTNORM", 178, 255, 0, KX512(1)},       {u"FMOVER", 196, 255, 0, KX512(1)},
    {u"FTCONT", 181, 16, 0, KX512(1)},        {u"VACONT", 182, 16, 0, KX512(1)},
    {u"CLCONT", 183, 2, 0, KX512(1)},         {u"MNCONT", 184, 16, 0, KX512(1)},
    {u"HYCONT", 185, 16, 0, KX512(1)},        {u"UTCONT", 186, 16, 0, KX512(1)},
    {u"PTCONT", 187, 16, 0, KX512(1)},        {u"STARTUP", 188, 16, 0, KX512(1)},
    {u"MSCONT", 190, 16, 0, KX512(1)},        {u"SSCONT", 191, 16, 0, KX512(1)},
    {u"EVCONT", 192, 16, 0, KX512(1)},        {u"BUSCONT", 193, 16, 0, KX512(1)},
    {u"FAIL", 195, 16, 0, KX512(1)},          {u"MOVACONT", 962, 16, 0, F47514(1)},
    {u"LRTCONT", 963, 16, 0, F47514(1)},      {u"SBYENB", 177, 255, 0, KX512(1)},
    {u"RESDFM", 198, 255, 0, KX512(1)},       {u"ACPDFM", 199, 255, 0, KX512(1)},
    {u"SOLBRGHT", 244, 255, 0, KX512(1)},     {u"SOFCND", 249, 255, 0, KX512(1)},
    {u"CABLMP", 251, 255, 0, KX512(1)},       {u"MANSELO", 247, 255, 0, KX512(1)},
    {u"DFMR", 198, 1, 0, KX512(1)},           {u"1SSOCND", 322, 255, 0, KX512(1)},
    {u"1PEDFLF", 323, 255, 0, KX512(1)},      {u"1LRTFLF", 324, 255, 0, KX512(1)},
    {u"1LIMFLF", 325, 255, 0, KX512(1)},      {u"1LIMFLD", 326, 255, +1, KX512(1)},
    {u"2LIMFLD", 327, 255, -1, KX512(1)},     {u"1HRYFLF", 330, 255, 0, KX512(1)},
    {u"1CN1FLF", 331, 255, 0, KX512(1)},      {u"1CN2FLF", 332, 255, 0, KX512(1)},
    {u"1CN1FLD", 333, 255, 0, KX512(1)},      {u"1CN2FLD", 334, 255, 0, KX512(1)},
    {u"1DIMOVR", 359, 255, 0, KX512(1)},      {u"1REQPLN", 398, 255, 0, KX512(1)},
    {u"1CALCKP", 399, 255, 0, KX512(1)},      {u"OTUTXCON", 240, 255, 0, KX512(1)},
    {u"OTURUN", 243, 255, 0, KX512(1)},       {u"NEWFAULT", 197, 255, 0, KX512(1)},
    {u"NWFLTCONT", 197, 1, 0, KX512(1)},      {u"NWCLRCONT", 197, 2, 0, KX512(1)},
    {u"NWFLTANC", 197, 4, 0, KX512(1)},       {u"NWCLRANC", 197, 8, 0, KX512(1)},
    {u"PFAIL1MIN", 509, 128, 0, KX512(1)},    {u"FAILFL", 511, 255, 0, KX512(1)},
    {u"UTCTOCCONF", 572, 1, 0, KX512(6)},     {u"UTCTOCACT", 572, 2, 0, KX512(6)},
    {u"MANDOORSW", 574, 255, 0, KX512(6)},    {u"REMRECON", 588, 255, 0, KX512(9)},
    {u"DIMOVER", 589, 255, 0, KX512(9)},      {u"MANBTN", 591, 255, 0, KX512(9)},
    {u"ALLREDBTN", 592, 255, 0, KX512(9)},    {u"STPONBTN", 593, 255, 0, KX512(9)},
    {u"MOVACRB", 607, 1, 0, KX512(12)},       {u"UWDAVL", 612, 1, 0, KX512(23)},
    {u"UWDACT", 612, 2, 0, KX512(23)},        {u"UWDDIS", 612, 4, 0, KX512(23)},
    {u"SUTCCRB", 607, 1, 0, KX512(12)},       {u"XSTGDISFT", 1068, 2, +3, F47514(6)},
    {u"XSTGDISVA", 1068, 4, +3, F47514(6)},   {u"XSTGDISCLF", 1068, 8, +3, F47514(6)},
    {u"XSTGDISMAN", 1068, 16, +3, F47514(6)}, {u"XSTGDISHRY", 1068, 32, +3, F47514(6)},
    {u"XSTGDISUTC", 1068, 64, +3, F47514(6)}, {u"XSTGDISPT", 1068, 128, +3, F47514(6)},
    {u"XSTGDISFVP", 1069, 2, +1, F47514(6)},  {u"XSTGDISMS", 1069, 4, +1, F47514(6)},
    {u"XSTGDISEV", 1069, 16, +1, F47514(6)},  {u"XSTGDISBUS", 1069, 32, +1, F47514(6)},
    {u"XSTGDISPVA", 1069, 64, +1, F47514(6)}, {u"XSTGDISMOVA", 1070, 1, -1, F47514(6)},
    {u"XSTGDISLRT", 1070, 2, -1, F47514(6)},
};

// Writes the member part of a name. It takes the member's own number, or the phase index, not the
// distance from the first member.
QString MemberText(Member form, int number) {
  switch (form) {
    case Member::Phase:
    case Member::Letter:
      // Index 27 gives 'A' + 1 followed by 2, so "B2".
      return number < 26 ? QString(QChar(u'A' + number)) : QString(QChar(u'A' + number - 26)) + u'2';
    case Member::Stage:
    case Member::Stream:
    case Member::Number: return QString::number(number);
    // Width 2, base 10, filled with 0: 7 becomes 07.
    case Member::TwoDigits: return QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
    case Member::ThreeDigits: return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new form lacks its case.
  return {};
}

// Decides which numbers between first and last become entries. MemberEntry relies on it: with a
// units digit of 8 or 9 the Digits mask would no longer fit a byte.
bool MemberExists(const Family& family, int number) {
  // A list replaces the digits test below, so a list for a Digits family must itself hold only
  // units 0 to 7.
  if (!family.only.empty())
    return std::find(family.only.begin(), family.only.end(), number) != family.only.end();
  // With the digits rule a units digit of 8 or 9 has no bit.
  return family.rule != Rule::Digits || number % 10 < 8;
}

// Gives the number to add to a byte for a controller of the other byte order; the byte in the
// entry itself stays unmoved.
std::int32_t OrderAdjustment(const Family& family, int byte) {
  switch (family.order) {
    case Order::None: return 0;
    // Positions count from the family's first byte, since groups need not start at a multiple of
    // four: EXTA begins at 138, which moves by +3 to 141, while 141 moves by -3 to 138. In a
    // longer family each fourth byte starts a new group, as 276 does in CNDTER.
    case Order::Word32: return 3 - 2 * ((byte - family.firstByte) % 4);
    case Order::Plus1: return 1;
    case Order::Minus1: return -1;
  }
  return 0;
}

// Builds the finished operand for one member. It expects a number that MemberExists has accepted
// and does not test it again.
CONDITIONING_OPERAND MemberEntry(const Family& family, int number) {
  // Zero for the first member even where numbering starts at 1, so MOVADET1 is byte 594, mask 1.
  const int k = number - family.first;
  CONDITIONING_OPERAND entry;
  entry.name =
      QString::fromUtf16(family.stem) + MemberText(family.member, number) + QString::fromUtf16(family.suffix);
  const bool later = number >= family.laterFrom;
  // Moves the base back by the members before laterFrom, so that firstByte + k still fits: for
  // SESYN it is 938 - (8 - 0) = 930, and SESYN8 lands on 930 + 8 = 938.
  const int firstByte = later && family.laterByte != 0 ? family.laterByte - (family.laterFrom - family.first)
                                                       : family.firstByte;
  switch (family.rule) {
    case Rule::Bits:
      // CFF1023 has k = 1023: byte 810 + 127 = 937, bit 7, mask 128.
      entry.byte = firstByte + k / 8;
      entry.mask = 1 << (k % 8);
      break;
    case Rule::Digits:
      // The digits as written pick the place, so number is used and not k: IGEO1 is byte 156, mask
      // 2, although it is the first of its family.
      entry.byte = firstByte + number / 10;
      entry.mask = 1 << (number % 10);
      break;
    case Rule::BytePerMember:
      // The per-phase rows meet here on one byte and differ in mask: AATROW, FROMA, ANOROW and
      // ATOROW are bits 0 to 3 of byte 84.
      entry.byte = firstByte + k;
      entry.mask = family.mask;
      break;
    case Rule::FirstMaskZero:
      entry.byte = firstByte;
      // ALTDFMA to ALTDFMD get masks 0, 1, 2 and 4. The case of k == 0 must be split off, since a
      // shift by -1 is undefined.
      entry.mask = k == 0 ? 0 : 1 << (k - 1);
      break;
  }
  // Needs the final byte, so it has to follow the switch.
  entry.orderAdjustment = OrderAdjustment(family, entry.byte);
  // Links the operand to the junction's phase by index, so A is 0 and F2 is 31. Forms other than
  // phase, stage and stream keep the default names.
  if (family.member == Member::Phase) entry.names = {StructureItem::Phase, number};
  if (family.member == Member::Stage) entry.names = {StructureItem::Stage, number};
  if (family.member == Member::Stream) entry.names = {StructureItem::Stream, number};
  // SCELLBRD3 takes KX512 issue 1 from the family, SCELLBRD4 takes KX513 issue 1 from laterIssue.
  const Issue from = later ? family.laterIssue : family.from;
  entry.firmware = {from.part, from.issue, family.withdrawn.part, family.withdrawn.issue};
  return entry;
}

// The braces mark the place of the member, giving PHASE{} or {}ATROW as the label of the family's
// check record.
QString Pattern(const Family& family) {
  return QString::fromUtf16(family.stem) + QStringLiteral("{}") + QString::fromUtf16(family.suffix);
}

// Build fills the three parts together, and they stay fixed afterwards. byName holds positions in
// entries, so reordering or removing entries later would make it point at the wrong operands.
struct Table {
  std::vector<CONDITIONING_OPERAND> entries;
  QHash<QString, int> byName;
  std::vector<ConditioningOperandTable::FamilyCheck> checks;
};

// Fixes the table order: families as listed, their members in rising order, then the singles. The
// index comes last because it stores final positions.
Table Build() {
  Table table;
  // Only spares reallocations; the vector would still grow past this number.
  table.entries.reserve(ConditioningOperandTable::kNameCount);
  for (const Family& family : kFamilies) {
    // The extreme start values let the first member set both byte limits through min and max.
    ConditioningOperandTable::FamilyCheck check{
        Pattern(family), family.count, family.firstByte, family.lastByte, 0, INT_MAX, INT_MIN};
    for (int number = family.first; number <= family.last; ++number) {
      if (!MemberExists(family, number)) continue;
      table.entries.push_back(MemberEntry(family, number));
      // This is the byte before the order move, which is also how the row's firstByte and lastByte
      // are given.
      const int byte = table.entries.back().byte;
      ++check.builtCount;
      check.builtFirstByte = std::min(check.builtFirstByte, byte);
      check.builtLastByte = std::max(check.builtLastByte, byte);
    }
    table.checks.push_back(check);
  }
  // The mask comes before the byte here, as CONDITIONING_OPERAND orders them; both are plain
  // numbers, so swapping them would still compile. A single gets the default NamedPosition, as no
  // phase, stage or stream is set for it.
  for (const Single& single : kSingles)
    table.entries.push_back({QString::fromUtf16(single.name), single.mask, single.byte,
                             single.orderAdjustment, FirmwareRange{single.from.part, single.from.issue, 0, 0},
                             NamedPosition{}});
  // The first of two equal names would win; the table holds none.
  for (int i = int(table.entries.size()) - 1; i >= 0; --i) table.byName.insert(table.entries[i].name, i);
  return table;
}

// The local static is built on the first call, and C++ makes concurrent first calls wait for that
// one build. Later calls return the same constant table.
const Table& TheTable() {
  static const Table table = Build();
  return table;
}

}  // namespace

// The span views the vector inside the static table, so nothing is copied and it does not expire
// while the program runs.
std::span<const CONDITIONING_OPERAND> ConditioningOperandTable::Entries() { return TheTable().entries; }

// Looks a name up exactly as given, with case and leading zeros counting: TIP07 is found, TIP7 is
// not. The result points into the static table and says nothing about firmware, so a caller still
// has to ask the entry's range.
const CONDITIONING_OPERAND* ConditioningOperandTable::Find(QStringView name) {
  // Turns away impossible lengths before name.toString() has to allocate a string.
  if (name.isEmpty() || name.size() > kLongestName) return nullptr;
  const Table& table = TheTable();
  const auto found = table.byName.constFind(name.toString());
  return found == table.byName.cend() ? nullptr : &table.entries[std::size_t(*found)];
}

// Returns a copy with one record per row of kFamilies, in that order; singles have none.
std::vector<ConditioningOperandTable::FamilyCheck> ConditioningOperandTable::FamilyChecks() {
  return TheTable().checks;
}

// Counts the rows of kSingles, which are also the last entries of the table.
int ConditioningOperandTable::SingleNameCount() { return int(std::size(kSingles)); }
