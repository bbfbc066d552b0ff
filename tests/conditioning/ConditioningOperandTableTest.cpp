/*
 * Checks the table of conditioning operands and two choices that depend on the controller: whether
 * an operand exists on a firmware, and which byte order applies. The first tests take the table as
 * a whole, by its counts, names and byte ranges, and the next ones look up single entries by name.
 * The later tests change the shared configuration, debug flags and PROM context, so their fixture
 * resets all three afterwards; one of them requires that no configuration exists when it starts.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "conditioning/ConditioningByteOrder.h"
#include "conditioning/ConditioningOperandTable.h"
#include "datamodel/ConfigGeneral.h"
#include "foundation/DebugFlags.h"
#include "prom/PromDoc.h"

namespace {

TEST(ConditioningOperandTable, HoldsDistinctNamesOfAtMostThirteenCharacters) {
  const auto entries = ConditioningOperandTable::Entries();
  ASSERT_EQ(entries.size(), std::size_t(ConditioningOperandTable::kNameCount));
  QSet<QString> names;
  for (const CONDITIONING_OPERAND& entry : entries) {
    // An empty name has to be caught here, since it would pass both the length limit and the
    // character loop.
    EXPECT_FALSE(entry.name.isEmpty());
    EXPECT_LE(entry.name.size(), 13) << entry.name.toStdString();
    for (QChar c : entry.name)
      EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) << entry.name.toStdString();
    EXPECT_TRUE(entry.byte >= 0 && entry.byte <= 1113) << entry.name.toStdString();
    names.insert(entry.name);
  }
  EXPECT_EQ(names.size(), ConditioningOperandTable::kNameCount);
  EXPECT_EQ(ConditioningOperandTable::SingleNameCount(), 79);
}

// Every family as built agrees with its description: member count and byte range.
TEST(ConditioningOperandTable, FamiliesHaveTheirDescribedMembersAndBytes) {
  const auto checks = ConditioningOperandTable::FamilyChecks();
  EXPECT_EQ(checks.size(), 149u);
  int members = 0;
  for (const auto& family : checks) {
    SCOPED_TRACE(family.pattern.toStdString());
    EXPECT_EQ(family.builtCount, family.describedCount);
    EXPECT_EQ(family.builtFirstByte, family.describedFirstByte);
    EXPECT_EQ(family.builtLastByte, family.describedLastByte);
    members += family.builtCount;
  }
  // The comparisons above hold each family against its own description, so a change made to both
  // would pass them; the fixed total catches one that alters the number of members.
  EXPECT_EQ(members, 5311);
}

struct EntryCase {
  const char* name;
  int byte;
  // One bit for a bit operand, 255 for a whole byte such as 1SCRTCH0, and 0 for the first letter
  // of a set: MAXSETA has no bit, and B to H take 1 to 64.
  int mask;
  // Added to the byte in the most-significant-first layout: PHASEI goes from 69 to 70, 1LIMFLD0
  // from 326 to 327. With 0 the byte stays where it is.
  int orderAdjustment;
};

// The rows show how a number becomes a byte and a bit. 1SCRT255 is at 404 + 255 / 8 = 435, bit 255
// % 8 = 7, mask 128. MOVADET counts from 1, so 64 is 63 bits on from the start of 594: byte 601,
// mask 128. TIP uses its tens digit for the byte, so TIP97 is at 12 + 9 = 21. SESYN is split: 7 is
// at 137, but 8 is at 938.
TEST(ConditioningOperandTable, EntriesGiveTheirByteMaskAndOrderAdjustment) {
  const EntryCase cases[] = {
      {"PHASEA", 68, 1, 3},        {"PHASEI", 69, 1, 1},       {"PHASEF2", 71, 128, -3},
      {"TIP97", 21, 128, 0},       {"TIP00", 12, 1, 0},        {"1SCRT0", 404, 1, 0},
      {"1SCRTCH0", 404, 255, 0},   {"1SCRT255", 435, 128, 0},  {"MAXSETA", 162, 0, 0},
      {"MAXSETB", 162, 1, 0},      {"MAXSETH", 162, 64, 0},    {"FORCEMAXB", 162, 128, 0},
      {"ALTDFMA", 321, 0, 0},      {"ALTDFMD", 321, 4, 0},     {"MIL05", 212, 32, 0},
      {"MIL17", 213, 128, 0},      {"MIL23", 214, 8, 0},       {"SESYN7", 137, 255, 0},
      {"SESYN8", 938, 255, 0},     {"SESYN31", 961, 255, 0},   {"CFF1023", 937, 128, 0},
      {"1LIMFLD0", 326, 1, 1},     {"1LIMFLD", 326, 255, 1},   {"2LIMFLD7", 327, 128, -1},
      {"XSTGDISLRT", 1070, 2, -1}, {"XSTGDISFT", 1068, 2, 3},  {"AATROW", 84, 1, 0},
      {"FROMF2", 115, 2, 0},       {"1AUXCMDC5", 364, 32, 0},  {"MOVADET1", 594, 1, 0},
      {"MOVADET64", 601, 128, 0},  {"MOVA3CRB", 1067, 1, 0},   {"LRT15DISUNIT", 1087, 128, 0},
      {"LRT9TRIGREQ", 1105, 2, 1}, {"PHDLAY119", 526, 128, 0}, {"USEDIO95", 586, 128, 0},
      {"CNDTER95", 283, 128, -3},  {"DMIO2", 154, 4, 0},       {"PREV31", 83, 128, -3},
      {"PREVF2", 79, 128, -3},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CONDITIONING_OPERAND* entry = ConditioningOperandTable::Find(QString::fromLatin1(c.name));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->byte, c.byte);
    EXPECT_EQ(entry->mask, c.mask);
    EXPECT_EQ(entry->orderAdjustment, c.orderAdjustment);
  }
}

// The phase bits fill bytes 68 to 71, which swap end for end: 68 + 3 = 71 for PHASEA and 71 - 3 =
// 68 for PHASEF2. With true the table's byte comes back unchanged.
TEST(ConditioningOperandTable, MostSignificantFirstLayoutReversesTheBytesOfAWord) {
  const CONDITIONING_OPERAND* a = ConditioningOperandTable::Find(u"PHASEA");
  const CONDITIONING_OPERAND* f2 = ConditioningOperandTable::Find(u"PHASEF2");
  ASSERT_TRUE(a && f2);
  EXPECT_EQ(a->ByteFor(false), 71);
  EXPECT_EQ(f2->ByteFor(false), 68);
  EXPECT_EQ(a->ByteFor(true), 68);
  EXPECT_EQ(f2->ByteFor(true), 71);
}

// The names are near misses: lower case, a blank at either end, a number just past a family's end
// such as SESYN32, and a units digit of 8 where the digit selects one of eight bits, as in TIP08.
TEST(ConditioningOperandTable, LookupsAreExactAndCaseSensitive) {
  const char* unknown[] = {"TIP08",   "TIP98",   "phasea",   "PhaseA", "PHASEA ",
                           " PHASEA", "PHASEG2", "MIL06",    "FIP8",   "MAXSETI",
                           "SESYN32", "CFF1024", "1SCRT256", "",       "PHASEA2X"};
  for (const char* name : unknown)
    EXPECT_EQ(ConditioningOperandTable::Find(QString::fromLatin1(name)), nullptr) << name;
  // The longest names have 13 characters; a 14th never matches.
  ASSERT_NE(ConditioningOperandTable::Find(u"LRT15DISPREVT"), nullptr);
  // The first 13 characters are a real name, so a lookup that cut its input to that length would
  // find it.
  EXPECT_EQ(ConditioningOperandTable::Find(u"LRT15DISPREVTX"), nullptr);
  EXPECT_EQ(ConditioningOperandTable::Find(QString(200, u'A')), nullptr);
}

class ConditioningFirmwareTest : public testing::Test {
 protected:
  void TearDown() override {
    CDConfigGeneral::DeleteInstance();
    DebugFlags::Set(0);
    CIPromDoc::SetContext({});
  }
  static const CDConfigGeneral* WithFirmware(const char* conType) {
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConType(QString::fromLatin1(conType));
    return general;
  }
};

struct AvailabilityCase {
  const char* name;
  const char* conType;
  bool available;
};

// Some rows stand on both sides of a limit: PHDLAY065 is missing at KX512 ISS 3 and present at ISS
// 4. A range can also close, as FIP00 is there at KX512 ISS 23 and gone at KX513 ISS 1.
TEST_F(ConditioningFirmwareTest, OperandsExistWithinTheirFirmwareRange) {
  const AvailabilityCase cases[] = {
      {"MOVACONT", "KX513 ISS 23", false},  {"MOVACONT", "47514 ISS 1", true},
      {"FIP00", "KX512 ISS 1", true},       {"FIP00", "KX512 ISS 23", true},
      {"FIP00", "KX513 ISS 1", false},      {"FIP00", "47514 ISS 1", false},
      {"PHDLAY064", "KX512 ISS 1", true},   {"PHDLAY065", "KX512 ISS 3", false},
      {"PHDLAY065", "KX512 ISS 4", true},   {"SCELLBRD3", "KX512 ISS 1", true},
      {"SCELLBRD5", "KX512 ISS 23", false}, {"SCELLBRD5", "KX513 ISS 1", true},
      {"XSTGDISLRT", "47514 ISS 5", false}, {"XSTGDISLRT", "47514 ISS 6", true},
      {"SESYN7", "KX512 ISS 1", true},      {"SESYN8", "KX513 ISS 12", false},
      {"SESYN8", "47514 ISS 1", true},      {"CFF0", "KX513 ISS 11", false},
      {"CFF0", "KX513 ISS 12", true},       {"PHASEA", "", true},
  };
  for (const AvailabilityCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + c.conType);
    const CONDITIONING_OPERAND* entry = ConditioningOperandTable::Find(QString::fromLatin1(c.name));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->firmware.IsAvailableOn(WithFirmware(c.conType)), c.available);
  }
}

TEST_F(ConditioningFirmwareTest, WithoutAGeneralConfigurationOnlyFirstIssueOperandsExist) {
  ASSERT_EQ(CDConfigGeneral::GetPointer(), nullptr);
  EXPECT_TRUE(ConditioningOperandTable::Find(u"PHASEA")->firmware.IsAvailableOn(nullptr));
  EXPECT_FALSE(ConditioningOperandTable::Find(u"MOVACONT")->firmware.IsAvailableOn(nullptr));
  EXPECT_FALSE(ConditioningOperandTable::Find(u"LMPANY0")->firmware.IsAvailableOn(nullptr));
  // No "at least" test passes, so no withdrawal applies either.
  EXPECT_TRUE(ConditioningOperandTable::Find(u"FIP00")->firmware.IsAvailableOn(nullptr));
  EXPECT_FALSE(ConditioningByteOrder::UsesIntelLayout(nullptr));
}

TEST_F(ConditioningFirmwareTest, IntelLayoutForPelkoEmulatorOrTheDebugBit) {
  EXPECT_FALSE(ConditioningByteOrder::UsesIntelLayout(nullptr));
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  const struct {
    const char* hardware;
    bool intel;
  } models[] = {{"Pelko", true},  {"Pelko ELV", true},  {"Pelko LED", true},
                {"Vimbo", false}, {"Kelmo ELV", false}, {"Rask", false}};
  for (const auto& m : models) {
    general->SetConHardware(QString::fromLatin1(m.hardware));
    EXPECT_EQ(ConditioningByteOrder::UsesIntelLayout(general), m.intel) << m.hardware;
  }
  // Vimbo gives false by itself, so a true result below comes from the debug bit or the emulator
  // callback alone.
  general->SetConHardware(QStringLiteral("Vimbo"));
  DebugFlags::Set(0xFB);  // every bit but the one that forces the layout
  EXPECT_FALSE(ConditioningByteOrder::UsesIntelLayout(general));
  DebugFlags::Set(4);
  EXPECT_TRUE(ConditioningByteOrder::UsesIntelLayout(general));
  // The bit needs no configuration: the null that gave false at the start of the test now gives
  // true.
  EXPECT_TRUE(ConditioningByteOrder::UsesIntelLayout(nullptr));
  // Cleared before the callback is tried, since the bit alone would give true and hide what the
  // callback does.
  DebugFlags::Set(0);
  PromDocContext context;
  context.isEmulatorBuild = [] { return true; };
  CIPromDoc::SetContext(context);
  EXPECT_TRUE(ConditioningByteOrder::UsesIntelLayout(general));
  context.isEmulatorBuild = [] { return false; };
  CIPromDoc::SetContext(context);
  EXPECT_FALSE(ConditioningByteOrder::UsesIntelLayout(general));
}

}  // namespace
