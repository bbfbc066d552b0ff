/*
 * Checks the lamp monitoring object: its default text, reading and saving, index limits, checksum,
 * conversion of older formats and the way its drives and flags follow the phases. Expected
 * sections are built as text, read with Load and compared with Save, while Crc results are
 * compared with sums worked out by hand. The object is a single instance that GetInstance creates
 * on demand and CloseSource removes, so each test starts from defaults. The hardware model and
 * format number are held in CDConfigGeneral and have to be set before Crc, which depends on both.
 * The document tests at the end run the same data through real files.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "datamodel/UnreadLines.h"
#include "facilities/Lmu.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The lamp monitoring data ("[Lmu]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

// The section a new object writes.
QString DefaultSection() {
  // Lines stand in the exact order of a save, since the whole text is compared. Lists per sensor
  // have 96 entries whatever the hardware model, even where the checksum counts only 48.
  QString text = QStringLiteral("[Lmu]\nVoltage:0\nConfirm Time:12\nDim Change Limit:64\n");
  // The first 32 sensors are on board and have other defaults than the 64 after them, here 40
  // against 7. "Type:" below is split at the same place.
  text += QStringLiteral("Thresholds:") + Repeat("40,", 32) + Repeat("7,", 64) + u'\n';
  text += QStringLiteral("Load Types:") + Repeat("255,", 96) + u'\n';
  text += QStringLiteral("RLM Enable:") + Repeat("0,", 96) + u'\n';
  text += QStringLiteral("Type:") + Repeat("254,", 32) + Repeat("7,", 64) + u'\n';
  text += QStringLiteral("Drive:") + Repeat("0,", 16) + u'\n';
  text += QStringLiteral("Solvik CLS:") + Repeat("0,", 32) + u'\n';
  text += QStringLiteral("CLS Signal:1\n");
  text += QStringLiteral("CLS Signals:") + Repeat("255,", 48) + u'\n';
  text += QStringLiteral("Last Red Watts:") + Repeat("255,", 48) + u'\n';
  text += QStringLiteral("Last Red LF Disable:") + Repeat("0,", 48) + u'\n';
  text += QStringLiteral("Last Red Enable Ped:0\n");
  text += QStringLiteral("CLSWaits:") + Repeat("0,", 96) + u'\n';
  text += QStringLiteral("LLF Types:") + Repeat("255,", 96) + u'\n';
  text += QStringLiteral("LLF Names:") + Repeat(",", 8) + u'\n';
  // From here each line holds eight profiles for one colour. Watts and breakdown voltages are kept
  // as text, so "0.0" and "0.00" must keep their number of decimals, while ohms, milliamperes and
  // the rest are whole numbers. That is why the groups cannot be merged into one loop.
  for (const char* colour : {"Rs", "As", "Gs"})
    text += QStringLiteral("LLF BrightW%1:").arg(QLatin1String(colour)) + Repeat("0.0,", 8) + u'\n';
  for (const char* table : {"BrightOhm", "BrightmA"})
    for (const char* colour : {"Rs", "As", "Gs"})
      text += QStringLiteral("LLF %1%2:").arg(QLatin1String(table), QLatin1String(colour)) + Repeat("0,", 8) +
              u'\n';
  for (const char* colour : {"Rs", "As", "Gs"})
    text += QStringLiteral("LLF BDVolt%1:").arg(QLatin1String(colour)) + Repeat("0.00,", 8) + u'\n';
  for (const char* colour : {"Rs", "As", "Gs"})
    text += QStringLiteral("LLF DimW%1:").arg(QLatin1String(colour)) + Repeat("0.0,", 8) + u'\n';
  for (const char* table : {"DimOhm", "DimmA", "Delay", "Confirm", "FaultAction", "LLFOnly"})
    for (const char* colour : {"Rs", "As", "Gs"})
      text += QStringLiteral("LLF %1%2:").arg(QLatin1String(table), QLatin1String(colour)) + Repeat("0,", 8) +
              u'\n';
  return text + QStringLiteral("**EOO\n");
}

QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

// Gives each test an empty document, cleared debug flags and an empty message record, and holds
// the helpers for changing the configuration and measuring checksums.
class LmuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    DebugFlags::Set(0);
    Ui().ClearRecord();
  }
  void TearDown() override {
    DebugFlags::Set(0);
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  // Creates the object when there is none, so calling this is enough to make one with defaults. A
  // test that must show that no object exists has to ask CDLmu::GetPointer instead.
  static CDLmu& Lmu() { return *CDLmu::GetInstance(); }
  // The model decides how many sensors the checksum counts: 48 for "Vimbo ELV" and 96 for "Pelko
  // ELV".
  static void SetHardware(const char* model) {
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(model)));
  }
  // Sets the format number by loading a section with just this one line, as if it had come from a
  // file.
  static void SetCompatibility(int number) {
    ASSERT_EQ(
        Load(*CDConfigGeneral::GetInstance(), QStringLiteral("CompatibilityNo:%1\n**EOO\n").arg(number)), 0);
  }
  // The difference is cut to one byte, so it stays right when the sum wraps: from 250 to 4 gives
  // 10. Calling Crc can convert values of older formats, so the format number has to be current
  // for the difference to come from the change alone.
  static std::uint8_t CrcChangeOf(const std::function<void()>& change) {
    const std::uint8_t before = Crc(Lmu());
    change();
    return static_cast<std::uint8_t>(Crc(Lmu()) - before);
  }
  QString PathOf(const char* name) const { return folder_.filePath(QLatin1String(name)); }
  // The checksum the document calculated for a file, as its load reports it.
  int CalculatedChecksumOf(const QString& path) {
    // Debug flag 1 makes the load report the checksum it calculated, which is the only way used
    // here to get at it. The flag is cleared and the document closed again, so the caller gets a
    // number and no loaded data.
    DebugFlags::Set(1);
    Ui().ClearRecord();
    doc_.Load(path);
    DebugFlags::Set(0);
    doc_.CloseSource();
    static const QRegularExpression calculated(QStringLiteral("Calculated CRC \\((\\d+)\\)"));
    for (const MessageRequest& message : Ui().Messages()) {
      const QRegularExpressionMatch match = calculated.match(message.text);
      if (match.hasMatch()) return match.captured(1).toInt();
    }
    // No message with a calculated checksum was shown.
    return -1;
  }
  // The file with its stored checksum replaced by the one the document calculates.
  void FixChecksum(const QString& path) {
    // Tests that edit a saved file by hand need this, as the edit changes the sum and the load
    // would no longer accept the file.
    QByteArray bytes = ReadFile(path);
    static const QRegularExpression stored(QStringLiteral("Crc:\\d+,\\d+"));
    const QByteArray old = stored.match(QString::fromLatin1(bytes)).captured().toLatin1();
    ASSERT_FALSE(old.isEmpty());
    // The replacement works on a copy, because replace changes the array it is called on and the
    // stored text is looked for again in bytes further down.
    WriteFile(path, QByteArray(bytes).replace(old, "Crc:0,255"));
    const int crc = CalculatedChecksumOf(path);
    if (crc < 0) {
      WriteFile(path, bytes);  // already right
      return;
    }
    // The second number is the first one's complement to 255, so a checksum of 143 is stored as
    // "Crc:143,112".
    WriteFile(path,
              bytes.replace(old, "Crc:" + QByteArray::number(crc) + "," + QByteArray::number(255 - crc)));
  }

  QTemporaryDir folder_;
  CJyxDoc doc_;
};

// The second half loads the default text into the same object, which must change nothing and show
// that each default can be read back.
TEST_F(LmuTest, ANewObjectSavesItsDefaultsAndLoadsThemBack) {
  SetHardware("Vimbo ELV");
  EXPECT_EQ(Save(Lmu()), DefaultSection());
  // Voltage 1, confirm time 13, dim change limit 65; 48 sensors: thresholds
  // 32 × 41 + 16 × 8, RLM flags 48 × 1, sensor types 32 × 255 + 16 × 8;
  // 16 drives of 1: 9871, which is 143 modulo 256.
  EXPECT_EQ(Crc(Lmu()), 143);
  ASSERT_EQ(Load(Lmu(), Body(DefaultSection())), 0);
  EXPECT_EQ(Save(Lmu()), DefaultSection());
  EXPECT_FALSE(Lmu().IsCLSVoltage());
  EXPECT_EQ(Lmu().CountExternalSensorsInUse(), 0);
}

// The text would be the same for both models; only the number of sensors added differs. Each extra
// sensor adds 8 + 1 + 8, which makes 10687 in all, or 191 in one byte.
TEST_F(LmuTest, PelkoElvHardwareChecksumsNinetySixSensors) {
  SetHardware("Pelko ELV");
  // 48 more sensors of threshold 7, RLM flag 0 and type 7: 48 × 17 on top of 9871.
  EXPECT_EQ(Crc(Lmu()), std::uint8_t(9871 + 48 * 17));
}

// Starts from the default text and replaces single lines, then expects exactly this text back. The
// replaced lists must keep their full length, because a save writes whole lists and a shorter line
// would come back longer.
TEST_F(LmuTest, EverySettingRoundTrips) {
  QString section = DefaultSection();
  // The line break before the key makes it match only at the start of a line. A key that is not
  // found would give start 0 and overwrite the header, so keys must be spelled as DefaultSection
  // writes them.
  const auto set = [&section](const QString& key, const QString& values) {
    const qsizetype start = section.indexOf(u'\n' + key) + 1;
    const qsizetype end = section.indexOf(u'\n', start);
    section.replace(start, end - start, key + values);
  };
  set(QStringLiteral("Voltage:"), QStringLiteral("3"));
  set(QStringLiteral("Confirm Time:"), QStringLiteral("20"));
  set(QStringLiteral("Dim Change Limit:"), QStringLiteral("30"));
  set(QStringLiteral("Thresholds:"), QStringLiteral("1,2,") + Repeat("40,", 30) + Repeat("7,", 63) + "200,");
  set(QStringLiteral("Load Types:"), QStringLiteral("0,11,") + Repeat("255,", 94));
  set(QStringLiteral("RLM Enable:"), QStringLiteral("1,") + Repeat("0,", 95));
  set(QStringLiteral("Type:"),
      QStringLiteral("1,4,6,") + Repeat("254,", 29) + QStringLiteral("9,") + Repeat("7,", 63));
  set(QStringLiteral("Drive:"), QStringLiteral("5,252,") + Repeat("0,", 14));
  set(QStringLiteral("Solvik CLS:"), QStringLiteral("0,1,") + Repeat("0,", 30));
  set(QStringLiteral("CLS Signal:"), QStringLiteral("2"));
  set(QStringLiteral("CLS Signals:"), QStringLiteral("7,") + Repeat("255,", 47));
  set(QStringLiteral("Last Red Watts:"), QStringLiteral("0,120,") + Repeat("255,", 46));
  set(QStringLiteral("Last Red LF Disable:"), Repeat("0,", 47) + "1,");
  set(QStringLiteral("Last Red Enable Ped:"), QStringLiteral("1"));
  set(QStringLiteral("CLSWaits:"), QStringLiteral("1,") + Repeat("0,", 95));
  set(QStringLiteral("LLF Types:"), QStringLiteral("7,0,") + Repeat("255,", 94));
  set(QStringLiteral("LLF Names:"), QStringLiteral("LED 1,,,,,,,Halogen,"));
  set(QStringLiteral("LLF BrightWAs:"), QStringLiteral("12.5,") + Repeat("0.0,", 7));
  set(QStringLiteral("LLF BrightOhmGs:"), QStringLiteral("4294967295,") + Repeat("0,", 7));
  set(QStringLiteral("LLF BDVoltRs:"), Repeat("0.00,", 7) + "1.25,");
  set(QStringLiteral("LLF DimWGs:"), QStringLiteral("3.0,") + Repeat("0.0,", 7));
  set(QStringLiteral("LLF ConfirmRs:"), QStringLiteral("1500,") + Repeat("0,", 7));
  set(QStringLiteral("LLF LLFOnlyGs:"), Repeat("0,", 7) + "1,");
  // The lines above put values at both ends of the lists and at the limits of their kinds, such as
  // 4294967295, the largest 32-bit number, and a drive of 252, which needs an unsigned byte.
  ASSERT_EQ(Load(Lmu(), Body(section)), 0);
  EXPECT_FALSE(Ui().WasShown(42049));
  EXPECT_EQ(Save(Lmu()), section);
  EXPECT_TRUE(Lmu().IsCLSVoltage());
  EXPECT_EQ(Lmu().GetThreshold(95), 200);
  EXPECT_EQ(Lmu().GetLoadType(1), 11);
  EXPECT_EQ(Lmu().GetDrive(1), 252);
  EXPECT_EQ(Lmu().GetCommonCLSSignal(), 2);
  EXPECT_EQ(Lmu().GetLastRedLFDisable(47), 1);
  EXPECT_EQ(Lmu().GetProfileText(&CDLmu::m_pNames, 7), QStringLiteral("Halogen"));
  EXPECT_EQ(Lmu().GetProfileValue(&CDLmu::m_pBrightOhmGs, 0), 4294967295u);
  EXPECT_EQ(Lmu().GetProfileFlag(&CDLmu::m_pLLFOnlyGs, 7), 1);
}

// Reading and saving have limits of their own, and they differ by kind of list. The loads build on
// each other: after 100 nines fill all 96 thresholds, ten threes replace only the first ten, so
// entry 10 still holds 9.
TEST_F(LmuTest, ArrayLinesAreBoundedAndShortLinesSetTheirFirstEntries) {
  ASSERT_EQ(Load(Lmu(), QStringLiteral("Thresholds:") + Repeat("9,", 100) + QStringLiteral("\n**EOO\n")), 0);
  EXPECT_EQ(Lmu().m_pThresholds.size(), 96u);
  EXPECT_EQ(Lmu().GetThreshold(95), 9);
  ASSERT_EQ(Load(Lmu(), QStringLiteral("Thresholds:") + Repeat("3,", 10) + QStringLiteral("\n**EOO\n")), 0);
  EXPECT_EQ(Lmu().GetThreshold(9), 3);
  EXPECT_EQ(Lmu().GetThreshold(10), 9);

  ASSERT_EQ(Load(Lmu(), QStringLiteral("Drive:") + Repeat("2,", 20) + QStringLiteral("\n**EOO\n")), 0);
  // Drives past the sixteenth are kept in memory but left out of the save. The longer list also
  // makes index 19 readable, which a new object with its 16 drives would refuse.
  EXPECT_EQ(Lmu().GetDrive(19), 2);
  EXPECT_TRUE(Save(Lmu()).contains(QStringLiteral("\nDrive:") + Repeat("2,", 16) + u'\n'));
  // A switched sign's drive, kept above 127, was written by earlier versions
  // as the signed byte it was: it reads as the same byte.
  ASSERT_EQ(
      Load(Lmu(), QStringLiteral("Drive:5,-3,-128,253,") + Repeat("0,", 12) + QStringLiteral("\n**EOO\n")),
      0);
  // A negative entry stands for the value plus 256, so -3 reads as 253 and -128 as 128. The fourth
  // entry, written as 253, gives the same byte as -3.
  EXPECT_EQ(Lmu().GetDrive(1), 253);
  EXPECT_EQ(Lmu().GetDrive(2), 128);
  EXPECT_EQ(Lmu().GetDrive(3), 253);
  EXPECT_TRUE(Ui().Messages().empty());

  // An integer array takes at most 32 values, and the save writes 8.
  ASSERT_EQ(Load(Lmu(), QStringLiteral("LLF DelayRs:") + Repeat("5,", 40) + QStringLiteral("\n**EOO\n")), 0);
  EXPECT_EQ(Lmu().m_pDelayRs.size(), 32u);
  EXPECT_TRUE(Save(Lmu()).contains(QStringLiteral("\nLLF DelayRs:") + Repeat("5,", 8) + u'\n'));

  // Texts: at most the eight profiles; text after the last comma is not taken.
  ASSERT_EQ(Load(Lmu(), QStringLiteral("LLF Names:a,b,c,d,e,f,g,h,i,j\n**EOO\n")), 0);
  // Ten texts are given: "j" has no comma after it, and "i" is past the eighth profile, so "h" is
  // the last one kept.
  EXPECT_EQ(Lmu().m_pNames.size(), 8);
  EXPECT_EQ(Lmu().GetProfileText(&CDLmu::m_pNames, 7), QStringLiteral("h"));
}

// A list key with nothing after it counts as read and leaves the old values, unlike a single-value
// key such as "CLS Signal:", which is reported when its value is missing.
TEST_F(LmuTest, EmptyValueListsChangeNothingAndShowNothing) {
  const QString before = Save(Lmu());
  ASSERT_EQ(Load(Lmu(), QStringLiteral("Thresholds:\nLLF Names:\nLLF DelayRs:\n**EOO\n")), 0);
  EXPECT_EQ(Save(Lmu()), before);
  EXPECT_TRUE(Ui().Messages().empty());
  // Entries that are not numbers are no empty list: the load records the
  // line and its entries, which keep their values.
  UnreadLineLog log;
  // Recording lasts as long as this object lives. It is declared after the log, so it ends before
  // the log it refers to is destroyed.
  const UnreadLineLog::Scope recording(log);
  ASSERT_EQ(Load(Lmu(), QStringLiteral("Type:x,y,\n**EOO\n")), 0);
  EXPECT_EQ(Save(Lmu()), before);
  ASSERT_EQ(log.Lines().size(), 1u);
  // Entries are counted from 1, so x and y are 1 and 2.
  EXPECT_EQ(log.Lines()[0].entries, QList<int>({1, 2}));
}

// Covers an unknown key, a known key with a word for its number and a known key with no value.
// Each shows one message with the line unchanged, percent signs included, and the load still
// returns 0, so the result alone does not tell that a line was skipped.
TEST_F(LmuTest, UnknownLinesAreShownWithoutDebugFlagsAndLoadingGoesOn) {
  const QString lines[] = {QStringLiteral("Colour:%s%n"), QStringLiteral("Voltage:high"),
                           QStringLiteral("CLS Signal:")};
  for (const QString& line : lines) {
    Ui().ClearRecord();
    ASSERT_EQ(Load(Lmu(), line + QStringLiteral("\nConfirm Time:30\n**EOO\n")), 0);
    ASSERT_EQ(Ui().Messages().size(), 1u) << line.toStdString();
    EXPECT_EQ(Ui().Messages()[0].stringId, 42049);
    EXPECT_EQ(Ui().Messages()[0].text,
              QStringLiteral("CDLmu::") + StringTable::Instance().Text(42049) + line);
    EXPECT_EQ(Lmu().GetConfirmTime(), 30);
    // Puts the default back, so that the next round proves again that the line after the bad one
    // was read.
    Lmu().SetConfirmTime(12);
  }
  // A value that could not be read leaves the field at its default and does not become 0 by
  // accident, which the CLS signal of 1 shows.
  EXPECT_EQ(Lmu().GetVoltage(), 0);
  EXPECT_EQ(Lmu().GetCommonCLSSignal(), 1);
  // Without "**EOO" the load ends at the end of the file.
  EXPECT_EQ(Load(Lmu(), QStringLiteral("Voltage:2\n")), 1);
  EXPECT_EQ(Lmu().GetVoltage(), 2);
}

// The index is cut to a byte before it is checked, so 256 reaches entry 0 while 96 is still
// refused. Each refusal below uses the first index past its list: 96 sensors, 16 drives, 32 CLS
// flags, 48 signals and 8 profiles.
TEST_F(LmuTest, IndexedAccessTakesTheIndexModulo256AndRefusesThePastTheArray) {
  Lmu().SetThreshold(0, 33);
  EXPECT_EQ(Lmu().GetThreshold(256), 33);
  EXPECT_THROW(Lmu().GetThreshold(96), std::invalid_argument);
  EXPECT_THROW(Lmu().SetThreshold(96, 1), std::invalid_argument);
  EXPECT_THROW(Lmu().GetDrive(16), std::invalid_argument);
  EXPECT_THROW(Lmu().SetSolvikCLS(32, 1), std::invalid_argument);
  EXPECT_THROW(Lmu().GetCLSSignal(48), std::invalid_argument);
  EXPECT_THROW(Lmu().SetLastRedWatts(48, 1), std::invalid_argument);
  EXPECT_THROW(Lmu().SetProfileValue(&CDLmu::m_pDelayGs, 8, 1), std::invalid_argument);
  EXPECT_THROW(Lmu().SetProfileFlag(&CDLmu::m_pFaultActionAs, 8, 1), std::invalid_argument);
  EXPECT_THROW(Lmu().SetProfileText(&CDLmu::m_pNames, 8, QStringLiteral("x")), std::invalid_argument);
  // None of the refused writes may have landed in the first entry.
  EXPECT_EQ(Lmu().GetThreshold(0), 33);
  Lmu().SetLLFType(95, 3);
  Lmu().SetCLSWaits(95, 1);
  EXPECT_EQ(Lmu().GetLLFType(95), 3);
  EXPECT_EQ(Lmu().GetCLSWaits(95), 1);
}

// Names share one line and are divided by commas, so a comma would shift the entries after it and
// a line break or "**EOO" would end the line or the section early. Such texts are refused with
// false and not with an exception, and the old text stays.
TEST_F(LmuTest, ProfileTextsThatWouldBreakTheListAreRefused) {
  const QString before = Save(Lmu());
  for (const char* text : {"a,b", "two\nlines", "x\rLLF Names:", "end**EOO", "bell\x07"}) {
    EXPECT_FALSE(Lmu().SetProfileText(&CDLmu::m_pNames, 0, QString::fromLatin1(text))) << text;
    EXPECT_FALSE(Lmu().SetProfileText(&CDLmu::m_pBrightWRs, 7, QString::fromLatin1(text))) << text;
  }
  EXPECT_EQ(Save(Lmu()), before);
  EXPECT_TRUE(Lmu().SetProfileText(&CDLmu::m_pBDVoltGs, 3, QStringLiteral("2.50")));
  EXPECT_EQ(Lmu().GetProfileText(&CDLmu::m_pBDVoltGs, 3), QStringLiteral("2.50"));
}

// Each case starts from defaults and states how much one change adds. A field that adds nothing at
// its default then adds its value plus one: a CLS flag of 1 adds 2, and a common CLS signal of 3
// adds 4 although its default is 1.
TEST_F(LmuTest, ChecksumWidthsFollowTheFieldKinds) {
  SetHardware("Vimbo ELV");
  struct Case {
    const char* what;
    std::function<void()> change;
    int added;
  };
  // A 16-bit value adds its low and high byte, each plus one, so profile 2 gives 2 + 0 + 2 = 4. A
  // text adds each character plus one. A drive of 9 adds only 9, because the 0 it replaces already
  // counted as 1.
  const Case cases[] = {
      // "LLF Types:" counts only entries 0 to 7, each as a 16-bit value.
      {"profile on sensor 20", [] { Lmu().SetLLFType(19, 2); }, 0},
      {"profile 2 on sensor 3", [] { Lmu().SetLLFType(2, 2); }, 4},
      // 300 is 0x012C: 0x2C + 0x01 + 2.
      {"bright ohms 300", [] { Lmu().SetProfileValue(&CDLmu::m_pBrightOhmRs, 0, 300); }, 47},
      // Only the low 16 bits count: 0x10001 adds as 1.
      {"delay 65537", [] { Lmu().SetProfileValue(&CDLmu::m_pDelayAs, 1, 65537); }, 3},
      {"name", [] { Lmu().SetProfileText(&CDLmu::m_pNames, 4, QStringLiteral("AB")); }, 65 + 66 + 2},
      {"bright watts at default",
       [] { Lmu().SetProfileText(&CDLmu::m_pBrightWGs, 0, QStringLiteral("0.0")); }, 0},
      {"bright watts 1", [] { Lmu().SetProfileText(&CDLmu::m_pBrightWGs, 0, QStringLiteral("1")); }, 49 + 1},
      {"fault action", [] { Lmu().SetProfileFlag(&CDLmu::m_pFaultActionGs, 5, 1); }, 2},
      {"load type of sensor 5", [] { Lmu().SetLoadType(4, 3); }, 4},
      {"load type of sensor 49", [] { Lmu().SetLoadType(48, 3); }, 0},
      {"CLS wait", [] { Lmu().SetCLSWaits(0, 1); }, 2},
      {"Solvik CLS", [] { Lmu().SetSolvikCLS(31, 1); }, 2},
      {"CLS signal", [] { Lmu().SetCommonCLSSignal(3); }, 4},
      {"CLS signals", [] { Lmu().SetCLSSignal(47, 0); }, 1},
      {"last red watts", [] { Lmu().SetLastRedWatts(0, 10); }, 11},
      {"last red only", [] { Lmu().SetLastRedLFDisable(0, 1); }, 2},
      {"last red pedestrians", [] { Lmu().SetLastRedEnablePed(1); }, 2},
      {"drive", [] { Lmu().SetDrive(15, 9); }, 9},
  };
  for (const Case& c : cases) {
    // Without a fresh object the changes would pile up, and a later case could start from a value
    // that is no longer the default. The hardware model is held elsewhere and survives this.
    CDLmu::DeleteInstance();
    EXPECT_EQ(CrcChangeOf(c.change), std::uint8_t(c.added)) << c.what;
  }
}

// External sensors are numbers 33 to 48, and drive i belongs to sensor 33 + i. Three count: 33
// through its drive alone, and 36 and 48 through their types. Types 255 and 7 do not count, and
// sensors 32 and 49 lie just outside the range.
TEST_F(LmuTest, ExternalSensorsInUseHaveADriveOrAWatchingType) {
  EXPECT_EQ(Lmu().CountExternalSensorsInUse(), 0);
  Lmu().SetDrive(0, 5);          // sensor 33
  Lmu().SetSensorType(33, 255);  // sensor 34: none
  Lmu().SetSensorType(34, 7);    // sensor 35: regulatory sign
  Lmu().SetSensorType(35, 4);    // sensor 36
  Lmu().SetSensorType(47, 254);  // sensor 48
  Lmu().SetSensorType(48, 4);    // sensor 49: not an external sensor
  Lmu().SetSensorType(31, 4);    // sensor 32: on board
  EXPECT_EQ(Lmu().CountExternalSensorsInUse(), 3);
}

// A drive value holds both the phase and its drive as 4 × position + drive + 1, so phase B
// (position 1) with drive 1 is 6, and 0 means none. Moving a phase by one position therefore
// changes the value by 4, while 255, a switched sign, belongs to no phase and must stay.
TEST_F(LmuTest, DrivesAndCLSFlagsFollowTheirPhases) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  Lmu().SetDrive(0, 6);    // phase B, drive 1
  Lmu().SetDrive(1, 1);    // phase A
  Lmu().SetDrive(2, 255);  // switched sign 1
  Lmu().SetDrive(3, 16);   // phase D, drive 3
  Lmu().SetSolvikCLS(1, 1);
  // Each phase moves up one position: 6 becomes 10, 1 becomes 5 and 16 becomes 20. The CLS flag,
  // which is indexed by phase, moves from entry 1 to 2.
  ASSERT_TRUE(StructureChanger::InsertRealPhase(0));
  EXPECT_EQ(Lmu().GetDrive(0), 10);
  EXPECT_EQ(Lmu().GetDrive(1), 5);
  EXPECT_EQ(Lmu().GetDrive(2), 255);
  EXPECT_EQ(Lmu().GetDrive(3), 20);
  EXPECT_EQ(Lmu().GetSolvikCLS(1), 0);
  EXPECT_EQ(Lmu().GetSolvikCLS(2), 1);
  // Position 2 is now the former phase B. Its drive 10 is cleared to 0, 20 falls back to 16, and 5
  // belongs to position 1 and stays.
  ASSERT_TRUE(StructureChanger::DeletePhase(2));
  EXPECT_EQ(Lmu().GetDrive(0), 0);
  EXPECT_EQ(Lmu().GetDrive(1), 5);
  EXPECT_EQ(Lmu().GetDrive(2), 255);
  EXPECT_EQ(Lmu().GetDrive(3), 16);
  // Phase B went with its CLS flag.
  EXPECT_EQ(Lmu().GetSolvikCLS(1), 0);
  EXPECT_EQ(Lmu().GetSolvikCLS(2), 0);
  // The dummy phase comes after the real ones at position 4, so no drive moves. It also makes the
  // next deletion take a phase that is not the last in the list.
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_EQ(Lmu().GetDrive(3), 16);
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());  // phase D, at position 3
  EXPECT_EQ(Lmu().GetDrive(3), 0);
  EXPECT_EQ(Lmu().GetDrive(1), 5);
}

// The phase events go through the pointer that may be null. If they used GetInstance, a document
// without lamp data would gain a section just by having its phases edited.
TEST_F(LmuTest, StructureEventsWithoutTheObjectCreateNothing) {
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::InsertRealPhase(0));
  ASSERT_TRUE(StructureChanger::DeletePhase(0));
  EXPECT_EQ(CDLmu::GetPointer(), nullptr);
}

// Crc does more than add: for an older format it also converts the values, after adding them as
// they were read. It goes by the format number at the time of the call, so the number can be
// changed after the load, as is done here.
TEST_F(LmuTest, OlderFormatsConvertOnTheChecksumPass) {
  SetCompatibility(13);
  ASSERT_EQ(Load(Lmu(), QStringLiteral("Solvik CLS:0,1,\nCLS Signal:2\nLoad Types:255,3,\n**EOO\n")), 0);
  // This call converts, so the getters below must come after it. Sensor 2 has its CLS flag set and
  // takes over the common signal 2; sensor 1 has none and stays at 255.
  const std::uint8_t asRead = Crc(Lmu());
  EXPECT_EQ(Lmu().GetCLSSignal(1), 2);
  EXPECT_EQ(Lmu().GetCLSSignal(0), 255);
  EXPECT_EQ(Lmu().GetLoadType(1), 3) << "load types changed before format 12 only";
  CDLmu::DeleteInstance();
  ASSERT_EQ(Load(Lmu(), QStringLiteral("Solvik CLS:0,1,\nCLS Signal:2\nLoad Types:255,3,\n**EOO\n")), 0);
  SetCompatibility(11);
  EXPECT_EQ(Crc(Lmu()), asRead) << "the values are added as read";
  // Before format 12 load type 3 was numbered one lower, so it becomes 4. The value 255 is no load
  // type and must not be raised.
  EXPECT_EQ(Lmu().GetLoadType(1), 4);
  EXPECT_EQ(Lmu().GetLoadType(0), 255);
  // With the current format number a further pass leaves the 4 alone; otherwise each checksum
  // would raise it again.
  SetCompatibility(14);
  Crc(Lmu());
  EXPECT_EQ(Lmu().GetLoadType(1), 4);
}

// LmuTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class LmuDocumentTest : public LmuTest, public ::testing::WithParamInterface<const char*> {};

// Threshold 90 and sensor type 60 lie past the 48 sensors that "Vimbo ELV" counts, so they show
// that the file keeps them all the same. The confirm value 70000 does not fit in 16 bits and must
// still come back whole.
TEST_P(LmuDocumentTest, TheSectionRoundTripsInAWholeConfiguration) {
  const QString path = PathOf("lmu.QSD");
  SetHardware(GetParam());
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  Lmu().SetVoltage(1);
  Lmu().SetThreshold(90, 21);
  Lmu().SetSensorType(60, 9);
  Lmu().SetDrive(7, 200);
  Lmu().SetProfileText(&CDLmu::m_pNames, 1, QStringLiteral("LED"));
  Lmu().SetProfileValue(&CDLmu::m_pConfirmGs, 7, 70000);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // The first load settles the screen navigator for the model; from then on
  // a load and a save give the same bytes.
  doc_.CloseSource();
  EXPECT_EQ(CDLmu::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // Taken after the second save, as this is the file that the last save has to reproduce.
  const QByteArray saved = ReadFile(path);
  EXPECT_TRUE(saved.contains("\r\n[Lmu]\r\nVoltage:1\r\n"));
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(Lmu().GetThreshold(90), 21);
  EXPECT_EQ(Lmu().GetSensorType(60), 9);
  EXPECT_EQ(Lmu().GetDrive(7), 200);
  EXPECT_EQ(Lmu().GetProfileText(&CDLmu::m_pNames, 1), QStringLiteral("LED"));
  EXPECT_EQ(Lmu().GetProfileValue(&CDLmu::m_pConfirmGs, 7), 70000u);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
}

INSTANTIATE_TEST_SUITE_P(ElvModels, LmuDocumentTest, ::testing::Values("Vimbo ELV", "Pelko ELV"));

// Makes an old file from a current one by lowering its format number. Load type 3 must become 4
// once and stay there through the save and the next load; a second conversion would show as 5.
TEST_F(LmuTest, AnOldFileIsCheckedAsWrittenAndConvertedOnce) {
  const QString path = PathOf("old.QSD");
  SetHardware("Vimbo ELV");
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  Lmu().SetLoadType(4, 3);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  doc_.CloseSource();
  QByteArray bytes = ReadFile(path);
  // Without this text the replacement would do nothing, and the test would run on a file in the
  // current format.
  ASSERT_TRUE(bytes.contains("CompatibilityNo:14"));
  WriteFile(path, bytes.replace("CompatibilityNo:14", "CompatibilityNo:11"));
  // The format number is part of the checksummed data, so the stored checksum has to be made to
  // fit the edited file before it can load.
  FixChecksum(path);

  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(Lmu().GetLoadType(4), 4);
  // Saving also calculates the checksum, and thus could convert again. The file is written with
  // format 14, which keeps the next load from converting it.
  ASSERT_EQ(doc_.Save(), 0);
  EXPECT_EQ(Lmu().GetLoadType(4), 4);
  doc_.CloseSource();
  const QByteArray saved = ReadFile(path);
  EXPECT_TRUE(saved.contains("CompatibilityNo:14"));
  EXPECT_TRUE(saved.contains("\r\nLoad Types:255,255,255,255,4,255,"));
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(Lmu().GetLoadType(4), 4);
}

}  // namespace
