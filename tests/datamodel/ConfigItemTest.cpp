/*
 * Exercises the shared text format of configuration objects: parsing "Key:value" lines, saving and
 * reloading sections, checksums, text and mask helpers, bounds-checked element access and the
 * single-instance helper. The load and save tests run CDTestItem, which ties keys to its own
 * fields through maps of pointers, against MemoryLines or a CUnicodeFile over a buffer. Other
 * tests call the static parsers directly with a map built on the spot. What a load could not read
 * is checked in two places: an UnreadLineLog when a Scope is open, otherwise the messages recorded
 * by Ui(). That record and the print page are shared state, so several tests clear them before
 * counting or comparing.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <cerrno>
#include <deque>
#include <stdexcept>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/UnreadLines.h"
#include "foundation/DebugFlags.h"
#include "foundation/FileError.h"
#include "foundation/UnicodeFile.h"
#include "support/ScriptedUiServices.h"

namespace {

// Lines in memory; a file error can be made to strike at a given read or write.
class MemoryLines : public TextLineFile {
 public:
  // The list holds lines without their line ends, in the order ReadString will hand them out.
  explicit MemoryLines(QStringList lines = {}) : lines_(lines.begin(), lines.end()) {}
  bool ReadString(QString& line) override {
    // Counting starts at 0, so failAtRead_ = 1 strikes on the second call. The throw comes before
    // the queue is touched, so the line that failed is still in lines_. The default of -1 never
    // matches, because the counter starts at 0 and goes up.
    if (failAtRead_ == reads_++) throw FileError(FileError::Generic, EIO, QStringLiteral("mem"));
    if (lines_.empty()) {
      // The end is noted by the read that finds nothing, not by the one that takes the last line.
      // After the final line has been handed out AtEndOfFile() is still false until ReadString is
      // called once more.
      atEnd_ = true;
      return false;
    }
    line = lines_.front();
    lines_.pop_front();
    return true;
  }
  void WriteString(const QString& text) override {
    // As with reads, the index counts calls from 0, and a failing call adds nothing to written_.
    if (failAtWrite_ == writes_++) throw FileError(FileError::DiskFull, ENOSPC, QStringLiteral("mem"));
    // Text is joined exactly as passed, with no line end added here, so line breaks in written_
    // come from the code that saves.
    written_ += text;
  }
  bool AtEndOfFile() const override { return atEnd_; }

  int failAtRead_ = -1;
  int failAtWrite_ = -1;
  QString written_;
  // Public so that a test can see how many lines a load left unread.
  std::deque<QString> lines_;

 private:
  int reads_ = 0;
  int writes_ = 0;
  bool atEnd_ = false;
};

// A small data object with one field of each kind.
class CDTestItem : public CDConfigItem, public ConfigSingleton<CDTestItem> {
 public:
  // Each map ties a key, colon included, to the address of a member of this same object. A parser
  // that finds the key writes straight through that pointer. A member-wise copy of the item would
  // therefore still point at the fields of the original, which is why the tests build fresh items
  // instead of copying one.
  CDTestItem() {
    bytes_.insert(QStringLiteral("MinGreen:"), &minGreen);
    shorts_.insert(QStringLiteral("Level:"), &level);
    chars_.insert(QStringLiteral("Name:"), &name);
    strings_.insert(QStringLiteral("Title:"), &title);
    stringArrays_.insert(QStringLiteral("Times:"), &times);
    byteArrays_.insert(QStringLiteral("Colours:"), &colours);
    uintArrays_.insert(QStringLiteral("Masks:"), &masks);
    wordArrays_.insert(QStringLiteral("Words:"), &words);
  }
  // Takes in just two of the fields, so a change to any other field does not alter this checksum.
  void CalculateCrc(std::uint8_t* crc) override {
    AddByteToCrc(crc, &minGreen);
    AddStringToCrc(crc, title);
  }
  int Load(TextLineFile& file) override {
    return LoadSection(file, "CDTestItem", [this](const QString& line) {
      // The parsers are tried in turn and the chain stops at the first that takes the line. A
      // parser returns false both for a key outside its map and for a single number it cannot
      // read. As no key is in two maps, "MinGreen:300" is turned down by the whole chain and
      // LoadSection is told that the line was not taken. The array arguments are the count,
      // whether fewer entries are allowed and whether more are; a count of 0 stands for the
      // array's present size.
      return LoadByteField(line, bytes_) || LoadShortField(line, shorts_) || LoadCharField(line, chars_) ||
             LoadStringField(line, strings_) || LoadStringArrayField(line, stringArrays_) ||
             LoadByteArrayField(line, byteArrays_, 3, false, false) ||
             LoadUIntArrayField(line, uintArrays_, 0, true, false) ||
             LoadWordArrayField(line, wordArrays_, 2, true, true);
    });
  }
  // The keys written here must match those registered in the constructor, colon included, or a
  // saved line would find no field when loaded. SaveSection puts the header before these lines and
  // the **EOO line after them.
  int Save(TextLineFile& file) override {
    return SaveSection(file, "CDTestItem", QStringLiteral("[Test]"), [this](TextLineFile& f) {
      WriteNumberField(f, QStringLiteral("MinGreen:"), minGreen);
      WriteNumberField(f, QStringLiteral("Level:"), level);
      WriteCharField(f, QStringLiteral("Name:"), name);
      WriteStringField(f, QStringLiteral("Title:"), title);
      WriteStringArrayField(f, QStringLiteral("Times:"), times);
      WriteByteArrayField(f, QStringLiteral("Colours:"), colours);
      WriteUIntArrayField(f, QStringLiteral("Masks:"), masks);
      // BlankBefore puts a blank in front of each element, giving "Words: 7, 8," where the other
      // arrays give "1,2,3,". The number parsers accept both forms.
      WriteWordArrayField(f, QStringLiteral("Words:"), words, ElementStyle::BlankBefore);
    });
  }

  // Starts at 7 rather than 0, so a test can tell a field left alone from one that was overwritten
  // with zero.
  std::uint8_t minGreen = 7;
  std::uint16_t level = 0;
  char name = 'A';
  QString title = QStringLiteral("untitled");
  // The length matters: a list of texts is filled up to its present size and not extended by a
  // load.
  QStringList times = QStringList(5, QStringLiteral("-"));
  ByteArray colours = ByteArray(3, 0);
  UIntArray masks = UIntArray(2, 0);
  // Starts empty and takes its length from the line, since its parser is called with more entries
  // allowed.
  WordArray words;

  ByteFieldMap bytes_;
  ShortFieldMap shorts_;
  CharFieldMap chars_;
  StringFieldMap strings_;
  StringArrayFieldMap stringArrays_;
  ByteArrayFieldMap byteArrays_;
  UIntArrayFieldMap uintArrays_;
  WordArrayFieldMap wordArrays_;
};

// Adds the end marker, so that a load of a few lines ends with result 0 and not with the
// end-of-file result 1.
int Load(CDTestItem& item, QStringList lines) {
  lines << QStringLiteral("**EOO");
  MemoryLines file(lines);
  return item.Load(file);
}

// Runs one adder on a running checksum that begins at start and returns the sum. The checksum is a
// single byte, so totals wrap at 256.
std::uint8_t Crc(const std::function<void(std::uint8_t*)>& add, std::uint8_t start = 0) {
  std::uint8_t crc = start;
  add(&crc);
  return crc;
}

TEST(ConfigItemCrc, PrimitivesAddContentAndWidth) {
  const std::uint8_t byte0 = 0, byte200 = 200;
  const char charMinus1 = -1;
  const std::uint16_t word = 0x1234;
  const std::uint32_t dword = 0x01020304;
  const std::int32_t minus1 = -1;
  // The characters add 97 + 98 + 99 = 294 and the length adds 3. 297 - 256 = 41, which is 0x29.
  EXPECT_EQ(Crc([](auto c) { CDConfigItem::AddStringToCrc(c, QStringLiteral("abc")); }), 0x29);
  EXPECT_EQ(Crc([](auto c) { CDConfigItem::AddStringToCrc(c, QString()); }), 0);
  // Only the low byte of a unit above 255 counts: U+0161 adds 0x61, then the length 1.
  EXPECT_EQ(Crc([](auto c) { CDConfigItem::AddStringToCrc(c, QStringLiteral("\u0161")); }), 0x62);
  EXPECT_EQ(Crc([&](auto c) { CDConfigItem::AddByteToCrc(c, &byte0); }), 1);
  // Starting from 100 shows that the adder adds to the checksum it is given: 100 + 200 + 1 = 301,
  // which wraps to 45.
  EXPECT_EQ(Crc([&](auto c) { CDConfigItem::AddByteToCrc(c, &byte200); }, 100), (100 + 200 + 1) % 256);
  EXPECT_EQ(Crc([&](auto c) { CDConfigItem::AddCharToCrc(c, &charMinus1); }), 0);  // 255 + 1
  // The two bytes are added separately, followed by the width 2: 0x12 + 0x34 + 2 = 0x48. The sum
  // does not depend on byte order.
  EXPECT_EQ(Crc([&](auto c) { CDConfigItem::AddWordToCrc(c, &word); }), 0x12 + 0x34 + 2);
  EXPECT_EQ(Crc([&](auto c) { CDConfigItem::AddDWordToCrc(c, &dword); }), 1 + 2 + 3 + 4 + 4);
  // Four bytes of 255 and the width 4 make 1024, a multiple of 256, so the result is 0.
  EXPECT_EQ(Crc([&](auto c) { CDConfigItem::AddDWordToCrc(c, &minus1); }), (4 * 255 + 4) % 256);
}

TEST(ConfigItemParsers, NumberFields) {
  struct Case {
    const char* line;
    bool taken;
    // The value held after the call. For a line that is turned down this is the default 7, which
    // shows that nothing was stored.
    int stored;
  };
  const Case cases[] = {
      // A value is a whole number the field holds, or the line is not taken.
      {"MinGreen:300", false, 7},
      {"MinGreen:  12 seconds", false, 7},
      {"MinGreen: 12 ", true, 12},
      {"MinGreen:12,", true, 12},
      {"MinGreen:2.08", false, 7},
      {"MinGreen:255", true, 255},
      {"MinGreen:-1", true, 255},
      {"MinGreen:", false, 7},
      {"MinGreen:x5", false, 7},
      {"MinGreen: +5", true, 5},
      {"mingreen:5", false, 7},
      {" MinGreen:5", false, 7},
      {"MinGreen:99999999999", false, 7},
      {"MinGreen:4294967295", false, 7},
      // The program writes a byte without sign: -1 is its top, as a "none"
      // held wider is written; any other negative number is no value of it.
      {"MinGreen:-128", false, 7},
      {"MinGreen:-2", false, 7},
      {"MinGreen:-129", false, 7},
      {"MinGreen:-100", false, 7},
  };
  for (const Case& c : cases) {
    // A fresh item for each case, so a value stored by an earlier line cannot pass for the
    // default.
    CDTestItem item;
    EXPECT_EQ(CDConfigItem::LoadByteField(QString::fromLatin1(c.line), item.bytes_), c.taken) << c.line;
    EXPECT_EQ(item.minGreen, c.stored) << c.line;
  }
  CDTestItem item;
  const std::uint16_t level = item.level;
  // 70000 lies above the 16-bit top of 65535. The line is refused, not cut down to 70000 - 65536 =
  // 4464.
  EXPECT_FALSE(CDConfigItem::LoadShortField(QStringLiteral("Level:70000"), item.shorts_));
  EXPECT_EQ(item.level, level);
  EXPECT_TRUE(CDConfigItem::LoadShortField(QStringLiteral("Level:65535"), item.shorts_));
  EXPECT_EQ(item.level, 65535);
  EXPECT_TRUE(CDConfigItem::LoadCharField(QStringLiteral("Name: B"), item.chars_));
  EXPECT_EQ(item.name, ' ');  // "%c" takes the very next character
  // With nothing after the colon there is no character to take, so the line is refused.
  EXPECT_FALSE(CDConfigItem::LoadCharField(QStringLiteral("Name:"), item.chars_));
}

TEST(ConfigItemParsers, UnreadableNumberIsReportedByLoadAndKeepsTheValue) {
  CDTestItem item;
  // An unread line does not make the load fail: the result is still 0. No recording scope is open
  // here, so the line is reported by message 42049 straight away.
  EXPECT_EQ(Load(item, {QStringLiteral("MinGreen:")}), 0);
  EXPECT_EQ(item.minGreen, 7);
  ASSERT_EQ(Ui().CountShown(42049), 1);
  EXPECT_EQ(Ui().Messages()[0].text,
            QStringLiteral(
                "Load failed to find match for (or failed to load) the following: CDTestItem::MinGreen:"));
}

// Within a load, each entry that is not a whole number its field can hold
// costs that entry alone: it keeps the value it held, every other entry is
// read into its own place, and the record of the load names the line, the
// places and the texts found. A list whose length is what the line holds
// ("Words:", more allowed) keeps the list it held whole. Nothing is shown
// while the load runs: the document tells of the record once.
TEST(ConfigItemParsers, AnEntryThatCannotBeReadCostsThatEntryAlone) {
  struct Case {
    const char* line;
    std::uint8_t minGreen;
    ByteArray colours;
    UIntArray masks;
    WordArray words;
    // Value marks a single number that could not be read, Entries an array that was read in part,
    // and ListKept a list that was left as it was.
    UnreadCause cause;
    // Places count from 1, so the x in "Colours:1,x,3," is place 2. For a single number the list
    // is empty.
    QList<int> places;
    // The texts as found, without the blanks around them and in the same order as places. An empty
    // entry appears as an empty text.
    QStringList found;
  };
  const Case cases[] = {
      {"MinGreen:2.08", 7, {9, 9, 9}, {9, 9}, {9, 9}, UnreadCause::Value, {}, {"2.08"}},
      {"MinGreen:300", 7, {9, 9, 9}, {9, 9}, {9, 9}, UnreadCause::Value, {}, {"300"}},
      {"MinGreen:12 seconds", 7, {9, 9, 9}, {9, 9}, {9, 9}, UnreadCause::Value, {}, {"12 seconds"}},
      {"Colours:1,x,3,", 7, {1, 9, 3}, {9, 9}, {9, 9}, UnreadCause::Entries, {2}, {"x"}},
      {"Colours: 1, , 3,", 7, {1, 9, 3}, {9, 9}, {9, 9}, UnreadCause::Entries, {2}, {""}},
      {"Colours:1,2.5,300,", 7, {1, 9, 9}, {9, 9}, {9, 9}, UnreadCause::Entries, {2, 3}, {"2.5", "300"}},
      {"Colours:4,5,6x,", 7, {4, 5, 9}, {9, 9}, {9, 9}, UnreadCause::Entries, {3}, {"6x"}},
      {"Colours:0x10,5,1e3,", 7, {9, 5, 9}, {9, 9}, {9, 9}, UnreadCause::Entries, {1, 3}, {"0x10", "1e3"}},
      {"Masks:4294967296,5,", 7, {9, 9, 9}, {9, 5}, {9, 9}, UnreadCause::Entries, {1}, {"4294967296"}},
      {"Words: 1, x, 3,", 7, {9, 9, 9}, {9, 9}, {9, 9}, UnreadCause::ListKept, {2}, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Ui().ClearRecord();
    UnreadLineLog log;
    // Recording lasts as long as this object. It is declared after the log, so it is destroyed
    // first and does not outlive the log it refers to.
    const UnreadLineLog::Scope recording(log);
    CDTestItem item;
    // Nines differ from the numbers in the lines, so a 9 left afterwards marks an entry that kept
    // its value. "Colours:1,2.5,300," gives {1, 9, 9}: place 1 is stored, places 2 and 3 are kept.
    item.colours = {9, 9, 9};
    item.masks = {9, 9};
    item.words = {9, 9};
    // The extra line with an unknown key adds a second record in each case, which also shows that
    // loading goes on after the line that could not be fully read.
    EXPECT_EQ(Load(item, {QString::fromLatin1(c.line), QStringLiteral("Unknown:5")}), 0);
    EXPECT_EQ(item.minGreen, c.minGreen);
    EXPECT_EQ(item.colours, c.colours);
    EXPECT_EQ(item.masks, c.masks);
    EXPECT_EQ(item.words, c.words);
    // Must hold before the two records are indexed below, hence ASSERT and not EXPECT.
    ASSERT_EQ(log.Lines().size(), 2u);
    const UnreadLine& unread = log.Lines()[0];
    EXPECT_EQ(unread.cause, c.cause);
    EXPECT_EQ(unread.line, QString::fromLatin1(c.line));
    // The recorded key is the text up to the first colon with the colon itself, the same form as
    // in the field maps.
    EXPECT_EQ(unread.key, QString::fromLatin1(c.line).section(u':', 0, 0) + u':');
    EXPECT_EQ(unread.entries, c.places);
    EXPECT_EQ(unread.found, c.found);
    // A key no field has is a line the section does not know, left out whole.
    EXPECT_EQ(log.Lines()[1].cause, UnreadCause::UnknownLine);
    EXPECT_EQ(log.Lines()[1].line, QStringLiteral("Unknown:5"));
    EXPECT_TRUE(Ui().Messages().empty());
  }
}

// Outside a load nothing is recorded, and a line no parser takes is told at once.
TEST(ConfigItemParsers, OutsideALoadALineNotReadIsToldAtOnce) {
  Ui().ClearRecord();
  // The test only means something with no recording in force, so this is checked before anything
  // is loaded.
  ASSERT_EQ(UnreadLineLog::Active(), nullptr);
  CDTestItem item;
  EXPECT_EQ(Load(item, {QStringLiteral("MinGreen:2.08"), QStringLiteral("Colours:1,x,3,"),
                        QStringLiteral("Unknown:5"), QStringLiteral("MinGreen:12")}),
            0);
  EXPECT_EQ(item.minGreen, 12);
  // The middle entry keeps the 0 that the field starts with, while 1 and 3 reach their own places.
  EXPECT_EQ(item.colours, ByteArray({1, 0, 3}));
  // The two messages are for "MinGreen:2.08" and "Unknown:5". The Colours line was taken, though
  // one entry was unreadable, so it causes no message.
  EXPECT_EQ(Ui().CountShown(42049), 2);
}

// Every spelling of a number this program or an earlier one writes is read,
// with its line end as a file edited elsewhere leaves it (CR LF read as a
// lone CR before the line's end), and nothing is noted as left out.
TEST(ConfigItemParsers, EverySpellingTheProgramWritesIsRead) {
  struct Case {
    const char* line;
    std::uint8_t minGreen;
    std::uint16_t level;
    ByteArray colours;
    UIntArray masks;
    WordArray words;
  };
  const Case cases[] = {
      {"MinGreen:0", 0, 0, {0, 0, 0}, {0, 0}, {}},
      {"MinGreen:255", 255, 0, {0, 0, 0}, {0, 0}, {}},
      {"MinGreen:-1", 255, 0, {0, 0, 0}, {0, 0}, {}},  // "none" held wider, written with its sign
      {"MinGreen: 12 ", 12, 0, {0, 0, 0}, {0, 0}, {}},
      {"MinGreen:007", 7, 0, {0, 0, 0}, {0, 0}, {}},
      {"Level:65535", 7, 65535, {0, 0, 0}, {0, 0}, {}},
      {"Level:-1", 7, 65535, {0, 0, 0}, {0, 0}, {}},
      {"Colours:0,255,7,", 7, 0, {0, 255, 7}, {0, 0}, {}},
      {"Colours: 0, 255, -1,", 7, 0, {0, 255, 255}, {0, 0}, {}},  // blank before each
      {"Colours:1,2,3", 7, 0, {1, 2, 3}, {0, 0}, {}},             // no last comma
      {"Colours: 1, 2, 3, ", 7, 0, {1, 2, 3}, {0, 0}, {}},
      {"Masks:4294967295,0,", 7, 0, {0, 0, 0}, {0xFFFFFFFFu, 0}, {}},
      {"Masks:-1,-2147483648,", 7, 0, {0, 0, 0}, {0xFFFFFFFFu, 0x80000000u}, {}},
      {"Masks: 2147483647,0,", 7, 0, {0, 0, 0}, {0x7FFFFFFFu, 0}, {}},
      {"Words: 65535, 0,", 7, 0, {0, 0, 0}, {0, 0}, {65535, 0}},
      {"Words:-1,32768,1,", 7, 0, {0, 0, 0}, {0, 0}, {65535, 32768, 1}},
  };
  for (const Case& c : cases) {
    // Each spelling is loaded twice, once as it stands and once with a trailing CR. The CR must
    // neither spoil the last number nor count as one more entry.
    for (const char* end : {"", "\r"}) {
      const QString line = QString::fromLatin1(c.line) + QString::fromLatin1(end);
      SCOPED_TRACE(line.toStdString());
      Ui().ClearRecord();
      UnreadLineLog log;
      const UnreadLineLog::Scope recording(log);
      CDTestItem item;
      EXPECT_EQ(Load(item, {line}), 0);
      EXPECT_EQ(item.minGreen, c.minGreen);
      EXPECT_EQ(item.level, c.level);
      EXPECT_EQ(item.colours, c.colours);
      EXPECT_EQ(item.masks, c.masks);
      EXPECT_EQ(item.words, c.words);
      // Both outlets are checked: nothing in the log, and nothing shown in its place.
      EXPECT_TRUE(log.IsEmpty());
      EXPECT_EQ(Ui().CountShown(42049), 0);
    }
  }
}

// The values at both ends of every width come back as they were saved.
TEST(ConfigItemParsers, TheEndsOfEveryWidthComeBackAsSaved) {
  for (const bool top : {true, false}) {
    SCOPED_TRACE(top ? "top" : "bottom");
    Ui().ClearRecord();
    UnreadLineLog log;
    const UnreadLineLog::Scope recording(log);
    CDTestItem saved;
    saved.minGreen = top ? 255 : 0;
    saved.level = top ? 65535 : 0;
    saved.colours = top ? ByteArray{255, 255, 255} : ByteArray{0, 0, 0};
    // 0x7FFFFFFF and 0x80000000 are neighbours on either side of the sign bit, as are 32767 and
    // 32768 for words. A save or load that handled them as signed numbers would show up here.
    saved.masks = top ? UIntArray{0xFFFFFFFFu, 0x80000000u} : UIntArray{0, 0x7FFFFFFFu};
    saved.words = top ? WordArray{65535, 32768} : WordArray{0, 32767};
    MemoryLines out;
    ASSERT_EQ(saved.Save(out), 0);
    QStringList lines = out.written_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Load begins after the header, which its caller is expected to have read already. Left in,
    // the header would be handed to the parsers as if it were a field line.
    lines.removeFirst();  // the section header
    MemoryLines in(lines);
    CDTestItem loaded;
    EXPECT_EQ(loaded.Load(in), 0);
    EXPECT_EQ(loaded.minGreen, saved.minGreen);
    EXPECT_EQ(loaded.level, saved.level);
    EXPECT_EQ(loaded.colours, saved.colours);
    EXPECT_EQ(loaded.masks, saved.masks);
    EXPECT_EQ(loaded.words, saved.words);
    // Name, Title and Times were saved with their defaults, so this also shows that those lines
    // were taken on the way back.
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(Ui().CountShown(42049), 0);
  }
}

TEST(ConfigItemParsers, TextKeepsEverythingAfterTheFirstColon) {
  CDTestItem item;
  EXPECT_TRUE(CDConfigItem::LoadStringField(QStringLiteral("Title:  a: b :c  "), item.strings_));
  // Blanks at both ends and the later colons belong to the value. Text is not trimmed, unlike
  // numbers.
  EXPECT_EQ(item.title, QStringLiteral("  a: b :c  "));
  // Keys are compared whole, so "Titles:" does not match the registered "Title:".
  EXPECT_FALSE(CDConfigItem::LoadStringField(QStringLiteral("Titles:x"), item.strings_));
  EXPECT_EQ(CDConfigItem::KeyOf(QStringLiteral("no colon")), QString());
}

TEST(ConfigItemParsers, ByteArrayCounts) {
  struct Case {
    const char* line;
    // These two flags go to the parser as its last two arguments here. With allowMore the array
    // may grow to the length of the line; without it, entries past the required count are dropped.
    bool allowFewer;
    bool allowMore;
    bool taken;
    ByteArray after;
  };
  const Case cases[] = {
      {"Colours:1,2,3,", false, false, true, {1, 2, 3}},
      {"Colours: 1, 2, 3", false, false, true, {1, 2, 3}},
      // A line of fewer entries than the array takes them (the load names it
      // as read in part), the others keep their values.
      {"Colours:1,2,", false, false, true, {1, 2, 9}},
      {"Colours:1,2,", true, false, true, {1, 2, 9}},
      {"Colours:1,2,3,4,", false, false, true, {1, 2, 3}},
      {"Colours:1,2,3,4,", false, true, true, {1, 2, 3, 4}},
      {"Colours:", true, false, true, {9, 9, 9}},
      {"Colours:255,-1,", true, false, true, {255, 255, 9}},
      // An entry that is not a whole number a byte holds costs that entry
      // alone: it keeps its value, the others are read into their places.
      {"Colours:1,x,3,", true, false, true, {1, 9, 3}},
      {"Colours:1,,3,", true, false, true, {1, 9, 3}},
      {"Colours:1,2.08,3,", true, false, true, {1, 9, 3}},
      {"Colours:256,-1,", true, false, true, {9, 255, 9}},
      {"Colours:1,-100,3,", true, false, true, {1, 9, 3}},  // a byte is written without sign
      {"Colours:1,2,3,x", true, false, true, {1, 2, 3}},    // entries past the count are not read
      // A list as long as the line has no place for it: the list is kept whole.
      {"Colours:1,2,3,x", true, true, true, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    // Three nines, so entries that keep their value are easy to tell from the ones read. The map
    // points at this local array, so both have to be rebuilt for each case.
    ByteArray array(3, 9);
    const ByteArrayFieldMap map{{QStringLiteral("Colours:"), &array}};
    EXPECT_EQ(
        CDConfigItem::LoadByteArrayField(QString::fromLatin1(c.line), map, 3, c.allowFewer, c.allowMore),
        c.taken)
        << c.line;
    EXPECT_EQ(array, c.after) << c.line;
  }
}

TEST(ConfigItemParsers, ArrayCountMessageIsForDevelopers) {
  DebugFlags::Set(1);
  ByteArray array(3, 0);
  const ByteArrayFieldMap map{{QStringLiteral("Colours:"), &array}};
  // ByDesign changes what happens to a short line. Without it, a line with too few entries is
  // taken and the rest keep their values; here the line is refused and the counts are reported in
  // a developer message.
  EXPECT_FALSE(CDConfigItem::LoadByteArrayField(QStringLiteral("Colours:1,"), map, 3, false, false,
                                                CDConfigItem::ShortLines::ByDesign));
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_TRUE(Ui().Messages()[0].developer);
  EXPECT_EQ(
      Ui().Messages()[0].text,
      QStringLiteral(
          "Incorrect number of source file array elements\n(3 required, 1 found), for field\nColours:"));
}

// The count of 0 makes the array's own size the limit: 10 elements for the small array. For the
// large one the limit per line of 255 is reached first.
TEST(ConfigItemParsers, ArrayOfTheArraysSizeStoresAtMost255ElementsALine) {
  QString line = QStringLiteral("Flags:");
  // Entry i holds i % 200 + 1, so the numbers run from 1 to 200 and start again. Each fits a byte
  // and is never 0, so a 0 in the array means not written.
  for (int i = 0; i < 300; ++i) line += QString::number(i % 200 + 1) + QLatin1Char(',');
  ByteArray small(10, 0);
  ByteArray large(300, 0);
  const ByteArrayFieldMap map{{QStringLiteral("Flags:"), &small}};
  EXPECT_TRUE(CDConfigItem::LoadByteArrayField(line, map, 0, true, false));
  EXPECT_EQ(small, ByteArray({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // With more allowed the line stops at 255 elements: element 0 is never written twice.
  const ByteArrayFieldMap largeMap{{QStringLiteral("Flags:"), &large}};
  EXPECT_TRUE(CDConfigItem::LoadByteArrayField(line, largeMap, 0, true, true));
  EXPECT_EQ(large[0], 1);
  // Index 254 is the 255th and last element stored: 254 % 200 + 1 = 55. Index 255 would have
  // received 56 but keeps its 0.
  EXPECT_EQ(large[254], 55);
  EXPECT_EQ(large[255], 0);
  // Allowing more entries lets an array grow but does not shrink it to the number that was read.
  EXPECT_EQ(large.size(), 300u);
}

TEST(ConfigItemParsers, WideArraysHoldWhatTheirWidthHolds) {
  UIntArray masks(2, 0);
  WordArray words;
  const UIntArrayFieldMap uintMap{{QStringLiteral("Masks:"), &masks}};
  const WordArrayFieldMap wordMap{{QStringLiteral("Words:"), &words}};
  EXPECT_TRUE(
      CDConfigItem::LoadUIntArrayField(QStringLiteral("Masks:-1,4294967295,"), uintMap, 0, true, false));
  // Two spellings of the same 32 bits: -1 and 4294967295 both store 0xFFFFFFFF.
  EXPECT_EQ(masks, UIntArray({0xFFFFFFFFu, 0xFFFFFFFFu}));
  // A list as long as the line with an entry its width cannot hold keeps the list it held.
  EXPECT_TRUE(CDConfigItem::LoadWordArrayField(QStringLiteral("Words:65537,2,3,"), wordMap, 2, true, true));
  // 65537 is two above the top of a word. The good entries 2 and 3 are not stored either, because
  // the list is kept as a whole.
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(CDConfigItem::LoadWordArrayField(QStringLiteral("Words:65535,2,3,"), wordMap, 2, true, true));
  EXPECT_EQ(words, WordArray({65535, 2, 3}));  // enlarged because more are allowed
}

TEST(ConfigItemParsers, ListOfTextsNeverGrowsAndNeedsTheFinalComma) {
  struct Case {
    const char* line;
    // Size of the list before the call, which is also its size afterwards.
    int size;
    QStringList after;
  };
  const QString d = QStringLiteral("-");
  const Case cases[] = {
      {"Times:A,B,C", 5, {"A", "B", d, d, d}},
      {"Times:A,B,C,", 5, {"A", "B", "C", d, d}},
      {"Times:A,B,C,", 2, {"A", "B"}},
      {"Times: x , ,", 3, {" x ", " ", d}},
      {"Times:", 2, {d, d}},
  };
  for (const Case& c : cases) {
    QStringList times(c.size, d);
    const StringArrayFieldMap map{{QStringLiteral("Times:"), &times}};
    // An entry counts once its comma is found, so the C in "A,B,C" is dropped. Blanks are kept as
    // text: " x , ," yields " x " and " ". The call returns true even for a line with no entries.
    EXPECT_TRUE(CDConfigItem::LoadStringArrayField(QString::fromLatin1(c.line), map)) << c.line;
    EXPECT_EQ(times, c.after) << c.line;
  }
}

TEST(ConfigItemLoad, StopsAtTheFirstLineHoldingEndOfObject) {
  CDTestItem item;
  MemoryLines file({QStringLiteral("MinGreen:3"), QStringLiteral("Title:see **EOO here"),
                    QStringLiteral("MinGreen:4"), QStringLiteral("**EOO")});
  EXPECT_EQ(item.Load(file), 0);
  EXPECT_EQ(item.minGreen, 3);
  // The marker is looked for anywhere in a line, so the Title line ends the object though it has a
  // key in front. Two of the four lines were read and the other two stay in the queue for whoever
  // reads next.
  EXPECT_EQ(file.lines_.size(), 2u);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST(ConfigItemLoad, EndOfFileAndFileErrorsBecomeResults) {
  DebugFlags::Set(1);
  CDTestItem item;
  MemoryLines shortFile({QStringLiteral("MinGreen:3")});
  // Running out of lines before the end marker gives result 1, distinct from the 0 of a complete
  // load.
  EXPECT_EQ(item.Load(shortFile), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDTestItem::Load")));

  MemoryLines failing({QStringLiteral("MinGreen:3"), QStringLiteral("**EOO")});
  // The first line is read normally and the second read, which would fetch the end marker, throws.
  // Load catches the error and returns its code, so no exception reaches the caller.
  failing.failAtRead_ = 1;
  EXPECT_EQ(item.Load(failing), FileError::Generic);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in CDTestItem::Load")));

  MemoryLines full;
  // The third write fails, so the error strikes partway through the save and comes back as a
  // result in the same way.
  full.failAtWrite_ = 2;
  EXPECT_EQ(item.Save(full), FileError::DiskFull);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in CDTestItem::Save")));
}

TEST(ConfigItemLoad, SaveWritesEveryKindAndLoadReadsItBack) {
  CDTestItem item;
  item.minGreen = 200;
  item.level = 65535;
  item.name = 'Q';
  // Leading and trailing blanks, a second colon and a character outside ASCII must all survive the
  // round trip.
  item.title = QStringLiteral(" Crossing: \u00e9 ");
  item.times = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                QStringLiteral("5")};
  item.colours = {1, 2, 3};
  item.masks = {0xFFFFFFFFu, 5};
  item.words = {7, 8};
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenDevice(&buffer, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite));
    ASSERT_EQ(item.Save(file), 0);
    // Done before the block closes the file object, so that the buffer can be compared in full
    // afterwards.
    file.Commit();
  }
  // The exact bytes of a saved section: the UTF-8 byte order mark, the header, CR LF line ends, é
  // as the two bytes C3 A9, a comma after each array element and the end marker last. Changing any
  // of this changes the format on disk.
  EXPECT_EQ(buffer.data(), QByteArray("\xEF\xBB\xBF[Test]\r\nMinGreen:200\r\nLevel:65535\r\nName:Q\r\n"
                                      "Title: Crossing: \xC3\xA9 \r\nTimes:1,2,3,4,5,\r\nColours:1,2,3,\r\n"
                                      "Masks:4294967295,5,\r\nWords: 7, 8,\r\n**EOO\r\n"));
  // A QBuffer has to be closed before it can be opened in another mode. Opening it for reading
  // starts again at the first byte.
  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  ASSERT_TRUE(file.OpenDevice(&buffer, CUnicodeFile::modeRead));
  QString header;
  // Takes the [Test] line, leaving the file at the first field, where Load starts.
  ASSERT_TRUE(file.ReadString(header));
  CDTestItem copy;
  EXPECT_EQ(copy.Load(file), 0);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(copy.minGreen, 200);
  EXPECT_EQ(copy.level, 65535);
  EXPECT_EQ(copy.name, 'Q');
  EXPECT_EQ(copy.title, item.title);
  EXPECT_EQ(copy.times, item.times);
  EXPECT_EQ(copy.colours, item.colours);
  EXPECT_EQ(copy.masks, item.masks);
  EXPECT_EQ(copy.words, item.words);
}

TEST(ConfigItemText, NewlinesAndDots) {
  const QString text = QStringLiteral("a\r\nb\nc");
  // CR becomes 0x06 and LF becomes 0x07, so the text fits on one line and can be turned back
  // exactly. The literal is split because b and c are hex digits: "\x07b" would be read as the
  // single character 0x7B.
  EXPECT_EQ(CDConfigItem::EscapeNewlines(text), QStringLiteral("a\x06\x07"
                                                               "b\x07"
                                                               "c"));
  EXPECT_EQ(CDConfigItem::UnescapeNewlines(CDConfigItem::EscapeNewlines(text)), text);
  // The run of dots just before the first semicolon, or at the end if there is none, turns into
  // the same number of blanks. Dots inside the text and those after the semicolon stay, as in
  // "Green....;x..".
  const std::pair<const char*, const char*> dots[] = {
      {"Green....;x..", "Green    ;x.."}, {"a.b...", "a.b   "}, {"...", "   "}, {".;.", " ;."}, {"a;", "a;"}};
  for (const auto& [in, out] : dots)
    EXPECT_EQ(CDConfigItem::BlankTrailingDots(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ConfigItemText, PrintPageGrowsAndAppends) {
  // The page is shared by its callers, so it is emptied first for the comparison and again at the
  // end to leave nothing behind.
  CDConfigItem::PrintPage().clear();
  CDConfigItem::AddPrintLine(2, QStringLiteral("Timers..."));
  CDConfigItem::AddPrintLine(2, QStringLiteral("more"));
  EXPECT_EQ(CDConfigItem::PrintPage(), QStringList({QString(), QString(), QStringLiteral("Timers   more")}));
  // A negative line number raises an error, while one past the end makes the page longer.
  EXPECT_THROW(CDConfigItem::AddPrintLine(-1, QStringLiteral("x")), std::invalid_argument);
  CDConfigItem::PrintPage().clear();
}

// Removing a bit moves the higher bits down one place: 1011 without bit 1 keeps the low 1 and
// brings 10 down, giving 101. Inserting opens a 0 at the position and moves the bits from there
// up: 1011 at bit 2 gives 10 0 11. Bit 31 drops out when pushed up, so 0x80000001 with a bit
// inserted at 31 becomes 1. A position past 31 leaves the mask unchanged.
TEST(ConfigItemMasks, RemoveAndInsertBits) {
  struct Case {
    bool insert;
    std::uint32_t mask;
    int bit;
    std::uint32_t after;
  };
  const Case cases[] = {
      {false, 0b1011, 1, 0b101},           {false, 0b1011, 0, 0b101},
      {false, 0x80000001u, 31, 1},         {false, 0xFFFFFFFFu, 0, 0x7FFFFFFFu},
      {true, 0b1011, 0, 0b10110},          {true, 0b1011, 2, 0b10011},
      {true, 0x80000001u, 31, 1},          {true, 0xFFFFFFFFu, 32, 0xFFFFFFFFu},
      {true, 0xC0000000u, 0, 0x80000000u}, {false, 0b1011, 40, 0b1011},
  };
  for (const Case& c : cases) {
    std::uint32_t mask = c.mask;
    if (c.insert)
      CDConfigItem::InsertMaskBit(&mask, static_cast<std::uint8_t>(c.bit));
    else
      CDConfigItem::RemoveMaskBit(&mask, static_cast<std::uint8_t>(c.bit));
    EXPECT_EQ(mask, c.after) << (c.insert ? "insert " : "remove ") << c.mask << " at " << c.bit;
  }
}

TEST(ElementAccess, IndexesOutsideTheArrayRaiseInvalidArgument) {
  const ByteArray bytes = {10, 11, 12};
  const QStringList names = {QStringLiteral("A"), QStringLiteral("B")};
  int index = 256;  // taken as 8 bits: element 0
  // The cast cuts 256 to 0 before the call, so the bounds check sees a valid index and returns the
  // first element.
  EXPECT_EQ(GetElement(bytes, static_cast<std::uint8_t>(index)), 10);
  EXPECT_EQ(GetElement(bytes, 2), 12);
  EXPECT_THROW(GetElement(bytes, 3), std::invalid_argument);
  EXPECT_THROW(GetElement(bytes, 255), std::invalid_argument);
  EXPECT_EQ(GetElement(names, 1), QStringLiteral("B"));
  EXPECT_THROW(GetElement(names, 2), std::invalid_argument);
  EXPECT_EQ(GetElementAt(bytes, 1), 11);
  EXPECT_THROW(GetElementAt(bytes, -1), std::invalid_argument);
  // GetElementAt checks the index at full width, so 256 is rejected here instead of wrapping to
  // element 0, and so is -1.
  EXPECT_THROW(GetElementAt(bytes, 256), std::invalid_argument);
  const std::vector<ByteArray> table = {{1, 2}, {3}};
  EXPECT_EQ(GetTableElement(table, 1, 0), 3);
  // Each row is checked against its own length: row 1 has one element, so column 1 is outside it
  // although row 0 has two.
  EXPECT_THROW(GetTableElement(table, 1, 1), std::invalid_argument);
  EXPECT_THROW(GetTableElement(table, 2, 0), std::invalid_argument);
  ByteArray grid(64, 0);
  grid[33] = 5;
  // A grid is a flat array with 32 elements to a row: row 1, column 1 is 1 * 32 + 1 = 33. Row 2
  // would start at 64, just past the end of this array.
  EXPECT_EQ(GetGridElement(grid, 1, 1), 5);
  EXPECT_THROW(GetGridElement(grid, 2, 0), std::invalid_argument);
}

TEST(ConfigInstances, SingletonIsCreatedOnceAndDeleted) {
  // GetPointer reports the instance without creating one; GetInstance creates it when there is
  // none. This first check relies on no earlier test leaving an instance alive.
  EXPECT_EQ(CDTestItem::GetPointer(), nullptr);
  CDTestItem* item = CDTestItem::GetInstance();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(CDTestItem::GetInstance(), item);
  EXPECT_EQ(CDTestItem::GetPointer(), item);
  CDTestItem::DeleteInstance();
  EXPECT_EQ(CDTestItem::GetPointer(), nullptr);
  // Deleting when there is no instance is allowed and does nothing.
  CDTestItem::DeleteInstance();
}

}  // namespace
