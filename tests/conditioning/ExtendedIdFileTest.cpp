/*
 * Checks how a text file of extended identifiers is searched by name and how the matching line
 * becomes a mask, a selector, an index and a firmware range. Lookup searches the fixture on disk,
 * while LookupIn searches bytes in memory, which lets a test fix line ends and lengths exactly.
 * Both turn a miss into an empty optional. The tests that use the shared configuration or tool
 * options delete that instance at the end, so its state does not reach a later test.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "conditioning/ConditioningByteOrder.h"
#include "conditioning/ExtendedIdFile.h"
#include "datamodel/ConfigGeneral.h"
#include "foundation/ToolOptions.h"

namespace {

const QString kFixture = QStringLiteral(JV_FIXTURES "/conditioning/ExtendedIds.txt");

std::optional<ExtendedIdentifier> Lookup(const QString& name, bool intelLayout) {
  ExtendedIdentifier found;
  if (!CCExtendedIdFile(kFixture).Find(name, intelLayout, &found)) return std::nullopt;
  return found;
}

std::optional<ExtendedIdentifier> LookupIn(const QByteArray& text, const QString& name) {
  // QBuffer works on the array it is given a pointer to, so this local copy has to outlive the
  // buffer.
  QByteArray bytes = text;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  ExtendedIdentifier found;
  // The Intel layout is fixed to true here, so LookupIn returns the index without the order mask
  // applied.
  if (!CCExtendedIdFile::FindIn(buffer, name, true, &found)) return std::nullopt;
  return found;
}

TEST(ExtendedIdFile, ADataLineGivesItsWordsAndFirmware) {
  const auto id = Lookup(QStringLiteral("CAPNAME"), false);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->mask, 1);
  EXPECT_EQ(id->selector, 0xA4);
  EXPECT_EQ(id->index, 0x10 ^ 3);
  // The last two numbers are the withdrawal pair and stay 0 when the line gives no withdrawal.
  EXPECT_EQ(id->firmware, (FirmwareRange{512, 1, 0, 0}));
  const auto tabs = Lookup(QStringLiteral("LATER"), false);
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->mask, 8);
  EXPECT_EQ(tabs->selector, 0xA6);
  EXPECT_EQ(tabs->index, 0x40 ^ 3);
  EXPECT_EQ(tabs->firmware, (FirmwareRange{47514, 2, 0, 0}));
}

TEST(ExtendedIdFile, TheIndexIsXoredWithTheOrderMaskOnlyOutsideTheIntelLayout) {
  // With an index of 0x10 and an order mask of 3, the Intel layout gives 0x10 and the other gives
  // 0x10 ^ 3 = 0x13.
  EXPECT_EQ(Lookup(QStringLiteral("CAPNAME"), true)->index, 0x10);
  EXPECT_EQ(Lookup(QStringLiteral("CAPNAME"), false)->index, 0x13);
  // An order mask of 0 leaves the index as written.
  EXPECT_EQ(Lookup(QStringLiteral("ZEROMASK"), false)->index, 7);
  EXPECT_EQ(Lookup(QStringLiteral("ZEROMASK"), true)->index, 7);
}

TEST(ExtendedIdFile, APelkoControllerReadsTheIndexAsWritten) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  // The hardware name alone switches the layout between the two lookups, which otherwise read the
  // same line.
  general->SetConHardware(QStringLiteral("Pelko ELV"));
  EXPECT_EQ(Lookup(QStringLiteral("CAPNAME"), ConditioningByteOrder::UsesIntelLayout(general))->index, 0x10);
  general->SetConHardware(QStringLiteral("Kelmo"));
  EXPECT_EQ(Lookup(QStringLiteral("CAPNAME"), ConditioningByteOrder::UsesIntelLayout(general))->index, 0x13);
  CDConfigGeneral::DeleteInstance();
}

TEST(ExtendedIdFile, NamesMatchExactlyAndIgnoredLinesNeverMatch) {
  // The source is upper-cased before lookup, so a lower-case name in the file never matches it.
  EXPECT_FALSE(Lookup(QStringLiteral("LOWNAME"), true));
  EXPECT_TRUE(Lookup(QStringLiteral("lowname"), true));
  EXPECT_FALSE(Lookup(QStringLiteral("CAPNAM"), true));
  EXPECT_FALSE(Lookup(QStringLiteral("CAPNAMEX"), true));
  // Lines that begin with a blank or a tab are ignored, whatever follows.
  EXPECT_FALSE(Lookup(QStringLiteral("INDENTED"), true));
  EXPECT_FALSE(Lookup(QStringLiteral("Extended"), true));
  EXPECT_FALSE(Lookup(QStringLiteral("A"), true));
  EXPECT_FALSE(Lookup(QString(), true));
}

TEST(ExtendedIdFile, OnlyALineLongerThan36CharactersIsWithdrawn) {
  // Line length decides whether the withdrawal pair is read: at 36 characters it stays 0, 0, and
  // at 37 it becomes 513, 1.
  const struct {
    const char* name;
    FirmwareRange firmware;
  } cases[] = {
      {"SHORTW", {513, 1, 0, 0}},
      {"EDGE36", {512, 1, 0, 0}},
      {"EDGE37", {512, 1, 513, 1}},
      {"LONGWITHDRAWN", {512, 1, 513, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lookup(QString::fromLatin1(c.name), true)->firmware, c.firmware) << c.name;
  // The line end does not count: CR LF leaves a 36-character line short.
  const QByteArray line36 = "EDGE36 4 A4 20 3 512 1 513         1";
  // The sample does contain 513 and 1, so only its length keeps them out. Counting the CR would
  // make it 37 characters and turn the result into {512, 1, 513, 1}.
  ASSERT_EQ(line36.size(), 36);
  EXPECT_EQ(LookupIn(line36 + "\r\n", QStringLiteral("EDGE36"))->firmware, (FirmwareRange{512, 1, 0, 0}));
  EXPECT_EQ(LookupIn(line36, QStringLiteral("EDGE36"))->firmware, (FirmwareRange{512, 1, 0, 0}));
}

TEST(ExtendedIdFile, TheFirstOfTwoLinesWins) {
  const auto id = Lookup(QStringLiteral("DUPL"), true);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->mask, 1);
  EXPECT_EQ(id->selector, 0xA4);
  EXPECT_EQ(id->index, 5);
}

TEST(ExtendedIdFile, HexadecimalValuesReadWithOrWithoutPrefix) {
  const auto id = Lookup(QStringLiteral("HEXFORMS"), true);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->mask, 31);      // "0x1F"
  EXPECT_EQ(id->selector, 31);  // "1F"
  EXPECT_EQ(id->index, 0);      // "zz"
}

TEST(ExtendedIdFile, NumbersReadAsTheRuntimeReadsThem) {
  // Reading stops at the first character that is no digit of the base, and no digits at all give
  // 0. A value outside 32 bits also gives 0 instead of the nearest limit: 80000000 in base 16 is
  // one above the maximum, while -80000000 just fits.
  const struct {
    const char16_t* text;
    int base;
    std::int32_t value;
  } cases[] = {
      {u"0x1F", 16, 31},
      {u"0X1f", 16, 31},
      {u"1F", 16, 31},
      {u"zz", 16, 0},
      {u"1Fzz", 16, 31},
      {u"0x", 16, 0},
      {u"", 16, 0},
      {u"-1", 16, -1},
      {u"+A", 16, 10},
      {u"7FFFFFFF", 16, 2147483647},
      {u"80000000", 16, 0},
      {u"-80000000", 16, INT32_MIN},
      {u"FFFFFFFFF", 16, 0},
      {u"47514", 10, 47514},
      {u"1F", 10, 1},
      {u"x", 10, 0},
      {u"99999999999", 10, 0},
      {u"-", 10, 0},
      {u"0x10", 10, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CCExtendedIdFile::ReadNumber(c.text, c.base), c.value)
        << QString::fromUtf16(c.text).toStdString();
}

TEST(ExtendedIdFile, MissingValuesReadAsZero) {
  // The line with only a name comes first to show that it does not stop the search for the next
  // one.
  const auto id = LookupIn("BARE\nHALF 3 A4\n", QStringLiteral("HALF"));
  ASSERT_TRUE(id);
  EXPECT_EQ(id->mask, 3);
  EXPECT_EQ(id->selector, 0xA4);
  EXPECT_EQ(id->index, 0);
  EXPECT_EQ(id->firmware, FirmwareRange{});
  // A bare name still counts as found, so a caller cannot take all-zero values as a sign of a
  // miss.
  EXPECT_TRUE(LookupIn("BARE\n", QStringLiteral("BARE")));
}

TEST(ExtendedIdFile, TheRestOfAnOverlongLineIsNeverReadAsALine) {
  QByteArray text(40000, 'X');
  text += " CAPNAME 1 A4 10 3 512 1\nNEXT 2 A4 11 0 512 1\n";
  EXPECT_FALSE(LookupIn(text, QStringLiteral("CAPNAME")));
  // Searching resumes after the line feed that ends the overlong line.
  EXPECT_TRUE(LookupIn(text, QStringLiteral("NEXT")));
  // The filler is exactly 32768 bytes, so the name would stand first in a second block of that
  // size. It must still count as the tail of one line.
  QByteArray cut(32768, 'Y');
  cut += "CAPNAME 1 A4 10 3 512 1\n";
  EXPECT_FALSE(LookupIn(cut, QStringLiteral("CAPNAME")));
}

TEST(ExtendedIdFile, AMissingFileGivesFalse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const CCExtendedIdFile missing(folder.filePath(CCExtendedIdFile::FileName()));
  EXPECT_FALSE(missing.CanOpen());
  ExtendedIdentifier found;
  // The 77 is a marker: it shows that a failed lookup leaves the caller's record untouched.
  found.mask = 77;
  EXPECT_FALSE(missing.Find(u"CAPNAME", true, &found));
  EXPECT_EQ(found.mask, 77);
  // A folder in place of a file also counts as not found.
  EXPECT_FALSE(CCExtendedIdFile(folder.path()).Find(u"CAPNAME", true, &found));
  EXPECT_TRUE(CCExtendedIdFile(kFixture).CanOpen());
}

TEST(ExtendedIdFile, TheFileIsLookedForInTheWorkingFolderByItsExactName) {
  EXPECT_EQ(CCExtendedIdFile::FileName(), QStringLiteral("EXT_IDDursa.TXT"));
  // Only the end of the path is compared, because the working folder differs between machines.
  EXPECT_TRUE(CCExtendedIdFile::DefaultPath().endsWith(QStringLiteral("/EXT_IDDursa.TXT")));
  CDToolOptions::DeleteInstance();
}

// The file shipped with the program holds only its header, every line of it
// beginning with a blank, so it adds no identifier.
TEST(ExtendedIdFile, TheShippedFileIsOnlyAHeader) {
  const QString shipped = QStringLiteral(JV_FIXTURES "/../../resources/EXT_IDDursa.TXT");
  QFile file(shipped);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Splitting at the line feed leaves a lone CR for a blank CR LF line and an empty piece after
  // the last line end, so the loop accepts both.
  const QList<QByteArray> lines = file.readAll().split('\n');
  // Without a minimum number of lines, an empty file would pass the loop below.
  EXPECT_GT(lines.size(), 3);
  for (const QByteArray& line : lines)
    EXPECT_TRUE(line.isEmpty() || line == "\r" || line.startsWith(' ')) << line.constData();
  ExtendedIdentifier found;
  EXPECT_FALSE(CCExtendedIdFile(shipped).Find(u"PHASEA", true, &found));
}

}  // namespace
