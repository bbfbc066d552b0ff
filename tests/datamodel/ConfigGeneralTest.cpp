/*
 * Tests the general section of a configuration: the questions asked of its firmware and hardware
 * texts, the way it is written and read line by line, its share in the checksum, and the
 * conversion of old files. The section is a single shared object, so a test that needs a second,
 * untouched one releases the objects and asks again. The checksum pass does more than add up:
 * after an old file is loaded, it is the step that splits the options out of the firmware text.
 * The setters guard the file format by refusing texts that would break the section.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteDataTestFile.h"
#include "datamodel/UnreadLines.h"
#include "foundation/DebugFlags.h"
#include "foundation/UnicodeFile.h"
#include "support/ScriptedUiServices.h"

namespace {

// The gates compare part numbers by size, so the tables below depend on the order KX512, KX513,
// 47514.
constexpr unsigned KX512 = CDConfigGeneral::kPartKX512;
constexpr unsigned KX513 = CDConfigGeneral::kPartKX513;
constexpr unsigned P47514 = CDConfigGeneral::kPart47514;

// Base of the tests in this group, which all work on the one shared object.
class ConfigGeneralTest : public ::testing::Test {
 protected:
  // The object is asked for at each call and not kept, because a test may call
  // FreshConfigObjects::Release() half way; a reference taken before that must not be used after
  // it.
  CDConfigGeneral& General() { return *CDConfigGeneral::GetInstance(); }
  // Made before the test body runs and destroyed after it, so it frames the use of the shared
  // objects.
  FreshConfigObjects fresh_;
};

// A whole "[ConfigGeneral]" section as this program writes it.
const QString kSavedSection = QStringLiteral(
    "[ConfigGeneral]\n"
    "Customer Name:County Council\n"
    "Customer Drawing:DR-101 rev: B \n"
    "Intersection Description:High St\x06\x07Low St\n"
    "Status:ISSUED\n"
    "Specification:TR2500\n"
    "Tender:T1\n"
    "Quote:Q2\n"
    "Order:O3\n"
    "W/O:W4\n"
    "EM:EM5\n"
    "Serial No:S6\n"
    "Installed By:Inst\n"
    "Slot By:Slot\n"
    "Civils By:Civ\n"
    "Customer Eng:Eng\n"
    "Customer Tel:01234 567890\n"
    "Configured By:AB\n"
    "Dimming:160V\n"
    "Con Type:47514 ISS 6\n"
    "Con Hardware:Pelko ELV\n"
    "Con Options:E \n"
    "Creation Date:01/02/2026\n"
    "Prom ID:3\n"
    "Prom NUM:16261\n"
    "Prom CRC:-123456\n"
    "Volts:230\n"
    "Freq:50\n"
    "Total Power:1200\n"
    "Lamp Power:800\n"
    "Peak Current:12\n"
    "Answer File Issue:4\n"
    "PROM Issue:2\n"
    "EDIT Issue:7\n"
    "CompatibilityNo:14\n"
    "Hi Signals:1\n"
    "Kit Type:3\n"
    "CPU I/O:1\n"
    "Kit Type Options:2\n"
    "Kit Variant:255\n"
    "Extra Options:4\n"
    "Vessor Fitted:1\n"
    "Low Inrush Transformer:1\n"
    "**EOO\n");

// ---------------------------------------------------------------- firmware

TEST_F(ConfigGeneralTest, ParseFirmwarePartNumberReadsThePrefixedOrLeadingNumber) {
  struct Case {
    const char* text;
    bool parses;
    int number;
  };
  // The prefix may stand anywhere, and a blank between it and the number is passed over, so "KX 12
  // ISS 3" gives 12. Once the prefix is there, a text without digits after it fails. Without the
  // prefix the number must be in the first five characters, which may be fewer: "12" is enough.
  const std::vector<Case> cases = {
      {"", false, 0},
      {"KX512 ISS 25", true, 512},
      {"47514 ISS 6", true, 47514},
      {"KX513", true, 513},
      {"xx KX512", true, 512},
      {"KX 12 ISS 3", true, 12},
      {"ABCDE ISS 3", false, 0},
      {"KXabc", false, 0},
      {"12", true, 12},
  };
  for (const Case& c : cases) {
    int number = -1;
    EXPECT_EQ(ParseFirmwarePartNumber(QString::fromUtf8(c.text), &number), c.parses) << c.text;
    // The number means something only when the call succeeds, so it is not compared otherwise.
    if (c.parses) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

TEST_F(ConfigGeneralTest, ThePartNumberIsReadAfterThePrefixOrFromTheFirstFiveCharacters) {
  struct Case {
    const char* text;
    unsigned atLeast;  // the highest part the text passes; 0 when it does not parse
  };
  // The prefix is followed by three digits at most and a bare number has five, so the surplus
  // digit of "KX5123" and of "475149" is left out.
  const std::vector<Case> cases = {
      {"", 0},
      {"KX512 ISS 25", 512},
      {"47514 ISS 6", 47514},
      {"xx KX513", 513},
      {"KX 12 ISS 3", 12},
      {"ABCDE ISS 3", 0},
      {"KXabc", 0},
      {"12", 12},
      {"KX5123", 512},
      {"475149", 47514},
  };
  for (const Case& c : cases) {
    General().SetConType(QString::fromUtf8(c.text));
    // A text that does not parse fails even the gate for part 0, so it is not treated as part
    // number 0.
    EXPECT_EQ(General().IsFirmwarePartAtLeast(0), c.atLeast != 0) << c.text;
    if (c.atLeast != 0) {
      // The object does not give out its part number here; passing at one number and failing at
      // the next one pins it down.
      EXPECT_TRUE(General().IsFirmwarePartAtLeast(c.atLeast)) << c.text;
      EXPECT_FALSE(General().IsFirmwarePartAtLeast(c.atLeast + 1)) << c.text;
    }
  }
}

TEST_F(ConfigGeneralTest, FirmwareGatesCompareThePartThenTheIssue) {
  struct Case {
    const char* conType;
    unsigned part;
    unsigned issue;
    bool passes;
  };
  // A higher part passes whatever the issue: 47514 ISS 6 passes the gate KX513 issue 12. The issue
  // counts only when the parts are equal. Without "ISS" the gate fails even for issue 0, while
  // "ISS x" has the marker and reads as issue 0, so it passes 0 and fails 1. Text behind the
  // issue, such as "KTD", does not disturb it, and the blank after "ISS" may be missing.
  const std::vector<Case> cases = {
      {"47514 ISS 6", P47514, 6, true},
      {"47514 ISS 6", KX513, 12, true},
      {"47514 ISS 6", P47514, 7, false},
      {"47514 ISS 6", P47514, 1, true},
      {"47514 ISS 6", KX512, 28, true},
      {"KX512", KX512, 0, false},
      {"KX512", KX512, 1, false},
      {"KX512 ISS 25", KX512, 25, true},
      {"KX512 ISS 25", KX512, 28, false},
      {"KX512 ISS 25", KX513, 1, false},
      {"KX512 ISS25", KX512, 25, true},
      {"KX512 ISS 6 KTD", KX512, 6, true},
      {"KX512 ISS 6 KTD", KX512, 7, false},
      {"KX513 ISS 12", KX513, 12, true},
      {"KX513 ISS 11", KX513, 12, false},
      {"KX513 ISS 12", P47514, 1, false},
      {"", KX512, 0, false},
      {"KX512 ISS x", KX512, 0, true},
      {"KX512 ISS x", KX512, 1, false},
  };
  for (const Case& c : cases) {
    General().SetConType(QString::fromUtf8(c.conType));
    EXPECT_EQ(General().IsFirmwareAtLeast(c.part, c.issue), c.passes)
        << c.conType << " against " << c.part << " issue " << c.issue;
  }
}

// Features that came with some KX512 issue are also in the later part, so a gate must not compare
// issue 1 of the KX513 with issue 28 of the KX512.
TEST_F(ConfigGeneralTest, TheFirstKX513IssuePassesEveryKX512Gate) {
  General().SetConType(QStringLiteral("KX513 ISS 1"));
  for (unsigned issue : {0u, 1u, 4u, 5u, 6u, 9u, 12u, 21u, 25u, 28u, 255u}) {
    EXPECT_TRUE(General().IsFirmwareAtLeast(KX512, issue)) << issue;
  }
  EXPECT_TRUE(General().IsFirmwareAtLeast(KX513, 1));
  EXPECT_FALSE(General().IsFirmwareAtLeast(KX513, 12));
}

// The part test and the issue test are separate questions, and a missing marker spoils the second
// one alone.
TEST_F(ConfigGeneralTest, AFirmwareTextWithoutIssueMarkerPassesOnlyThePartTest) {
  General().SetConType(QStringLiteral("KX512"));
  EXPECT_TRUE(General().IsFirmwarePartAtLeast(KX512));
  EXPECT_FALSE(General().IsFirmwareIssueAtLeast(0));
}

TEST_F(ConfigGeneralTest, FirmwareTypeTestsAndSplitFollowTheText) {
  struct Case {
    const char* conType;
    bool kx512, kx513, is47514;
    const char* type;
    const char* issue;
  };
  // The text is split at "ISS". Without the marker the type is empty and the whole text becomes
  // the issue, and a marker with nothing behind it also gives the whole text as the issue. The
  // three type tests look at the part and hold in both cases.
  const std::vector<Case> cases = {
      {"KX512 ISS 25", true, false, false, "KX512", "25"},
      {"KX513 ISS 1", false, true, false, "KX513", "1"},
      {"47514 ISS 6", false, false, true, "47514", "6"},
      {"", false, false, false, "", ""},
      {"KX512", true, false, false, "", "KX512"},
      {"KX512 ISS", true, false, false, "KX512", "KX512 ISS"},
  };
  for (const Case& c : cases) {
    General().SetConType(QString::fromUtf8(c.conType));
    EXPECT_EQ(General().IsFirmwareKX512(), c.kx512) << c.conType;
    EXPECT_EQ(General().IsFirmwareKX513(), c.kx513) << c.conType;
    EXPECT_EQ(General().IsFirmware47514(), c.is47514) << c.conType;
    // Both strings start with a value that no case expects, so a call that left one of them
    // untouched would be noticed; an empty firmware text has to clear them.
    QString type = QStringLiteral("old");
    QString issue = QStringLiteral("old");
    General().GetFirmwareTypeAndIssue(type, issue);
    EXPECT_EQ(type, QString::fromUtf8(c.type)) << c.conType;
    EXPECT_EQ(issue, QString::fromUtf8(c.issue)) << c.conType;
  }
}

// ---------------------------------------------------------------- models

TEST_F(ConfigGeneralTest, ModelPredicatesForEveryHardwareText) {
  // Columns: Rask, Murv, RaskOrMurv, AnyVimbo, VimboNotElv, VimboElv, KelmoNotElv,
  // KelmoElv, AnyPelko, PelkoNotElv, PelkoElv, PelkoLed, AnyElv, AnyLed,
  // AnyVimboOrKelmoElvOrAnyPelko.
  struct Case {
    const char* hardware;
    std::vector<bool> expected;
  };
  // The texts are compared exactly, with their case, so "murv" is no model. "Pelko LED" counts as
  // a Pelko that is not ELV and as an LED type at once. The last column takes in Kelmo ELV but not
  // plain Kelmo, while for Vimbo and Pelko it takes in each variant listed.
  const std::vector<Case> cases = {
      {"Rask", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Murv", {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Vimbo", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"Vimbo ELV", {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
      {"Kelmo", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Kelmo ELV", {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1}},
      {"Pelko", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1}},
      {"Pelko ELV", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1}},
      {"Pelko LED", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"murv", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    General().SetConHardware(QString::fromUtf8(c.hardware));
    const CDConfigGeneral& g = General();
    // The order here has to match the column list above, since the rows are compared by position.
    const std::vector<bool> actual = {
        g.IsRask(),        g.IsMurv(),        g.IsRaskOrMurv(),
        g.IsAnyVimbo(),    g.IsVimboNotElv(), g.IsVimboElv(),
        g.IsKelmoNotElv(), g.IsKelmoElv(),    g.IsAnyPelko(),
        g.IsPelkoNotElv(), g.IsPelkoElv(),    g.IsPelkoLed(),
        g.IsAnyElv(),      g.IsAnyLed(),      g.IsAnyVimboOrKelmoElvOrAnyPelko(),
    };
    EXPECT_EQ(actual, c.expected) << c.hardware;
  }
}

TEST_F(ConfigGeneralTest, OptionCodesComeFromTheOptionsTextOnlyWithKX512) {
  struct Case {
    const char* conType;
    const char* options;
    int kitTypeOptions;
    const char* code;
    bool has;
  };
  // Firmware other than KX512 takes the answer from the kit number, where 1 means E, 2 means SE
  // and 3 means P, and ignores the options text: "P " with kit 0 has no P. KX512 does the reverse
  // and ignores the kit number. Its text is searched for the code as it stands, so "SE " is also
  // found to have "E". The empty firmware case has both sources in agreement.
  const std::vector<Case> cases = {
      {"KX513 ISS 1", "", 2, "SE", true},     {"KX513 ISS 1", "", 2, "E", false},
      {"KX513 ISS 1", "", 1, "E", true},      {"47514 ISS 6", "", 3, "P", true},
      {"47514 ISS 6", "P ", 0, "P", false},   {"", "SE ", 2, "SE", true},
      {"KX512 ISS 25", "SE ", 0, "SE", true}, {"KX512 ISS 25", "SE ", 0, "E", true},
      {"KX512 ISS 25", "", 3, "P", false},
  };
  for (const Case& c : cases) {
    General().SetConType(QString::fromUtf8(c.conType));
    General().SetConOptions(QString::fromUtf8(c.options));
    General().SetKitTypeOptions(c.kitTypeOptions);
    EXPECT_EQ(General().HasConOption(QString::fromUtf8(c.code)), c.has)
        << c.conType << " options '" << c.options << "' kit " << c.kitTypeOptions << " code " << c.code;
  }
}

// ---------------------------------------------------------------- issues

TEST_F(ConfigGeneralTest, AnswerFileIssueRisesOnlyWhenAnUpIssueIsDue) {
  // Without a reason the first call changes nothing. Starting from the highest value lets the next
  // call show the wrap from 65535 to 0.
  General().SetAnswerFileIssue(0xFFFF);
  General().UpIssueAnswerFile();
  EXPECT_EQ(General().GetAnswerFileIssue(), 0xFFFF);

  // Two marks can ask for a new issue, one held by the object and one shared by the class. A call
  // that raises the issue also clears the mark, so calling it again for the same change does not
  // raise the issue twice.
  General().SetUpIssuePending();
  General().UpIssueAnswerFile();
  EXPECT_EQ(General().GetAnswerFileIssue(), 0);  // 16 bits, wrapping
  EXPECT_FALSE(General().IsUpIssuePending());

  // This mark is static and outlives the object, so it has to be cleared by the call that uses it.
  CDConfigGeneral::SetRebuiltAfterChange(true);
  General().UpIssueAnswerFile();
  EXPECT_EQ(General().GetAnswerFileIssue(), 1);
  EXPECT_FALSE(CDConfigGeneral::IsRebuiltAfterChange());
  General().UpIssueAnswerFile();
  EXPECT_EQ(General().GetAnswerFileIssue(), 1);
}

// ---------------------------------------------------------------- section

TEST_F(ConfigGeneralTest, ANewConfigurationHasTheDefaults) {
  // Later tests compare against these values, for example to show that a number was not read.
  EXPECT_EQ(General().GetConHardware(), QStringLiteral("Murv"));
  EXPECT_EQ(General().GetStatus(), QStringLiteral("NEW"));
  EXPECT_EQ(General().GetPromNum(), 16260);
  EXPECT_EQ(General().GetCompatibilityNo(), 14);
  EXPECT_EQ(CDConfigGeneral::GetSectionHeader(), QStringLiteral("[ConfigGeneral]"));
}

TEST_F(ConfigGeneralTest, ASavedSectionLoadsAndSavesByteForByte) {
  // SectionBody gives the text without its header line, because Load expects to start on the line
  // after the header.
  ASSERT_EQ(LoadSectionText(General(), SectionBody(kSavedSection)), 0);
  // In the file the two characters 06 and 07 stand for the carriage return and the line feed, so a
  // description of several lines fits on one.
  EXPECT_EQ(General().GetIntersectionDescription(), QStringLiteral("High St\r\nLow St"));
  // The value runs from the first colon to the end of the line: a second colon and the blank at
  // the end belong to it.
  EXPECT_EQ(General().GetCustomerDrawing(), QStringLiteral("DR-101 rev: B "));
  EXPECT_EQ(General().GetPromCrc(), -123456);
  EXPECT_EQ(General().GetKitVariant(), 255);
  EXPECT_EQ(SaveSectionText(General()), kSavedSection);
  // A line that no key matched would have been reported, so silence means that the whole section
  // was understood.
  EXPECT_TRUE(Ui().Messages().empty());
}

// The kit fields are bytes in the file, held in wider members: a value
// outside a byte is saved as its low byte, which is what a load gives back,
// so a saved file loads back as it was saved. A "-1" that a file already
// holds still reads as 255.
TEST_F(ConfigGeneralTest, KitFieldsComeBackAsTheirLowByte) {
  // -1 has the low byte 255, and 300 - 256 = 44.
  General().SetKitVariant(-1);
  General().SetKitType(300);
  // The checksum is taken while the members still hold -1 and 300. It equals the one after the
  // reload, where they hold 255 and 44, so it must work on the low byte as well; otherwise the
  // saved file would load as suspect.
  std::uint8_t crc = 0;
  General().CalculateCrc(&crc);
  const QString saved = SaveSectionText(General());
  EXPECT_TRUE(saved.contains(QStringLiteral("\nKit Variant:255\n")));
  EXPECT_TRUE(saved.contains(QStringLiteral("\nKit Type:44\n")));

  FreshConfigObjects::Release();
  ASSERT_EQ(LoadSectionText(General(), SectionBody(saved)), 0);
  EXPECT_EQ(General().GetKitVariant(), 255);
  EXPECT_EQ(General().GetKitType(), 44);
  EXPECT_EQ(SaveSectionText(General()), saved);
  std::uint8_t reloaded = 0;
  General().CalculateCrc(&reloaded);
  EXPECT_EQ(reloaded, crc);

  FreshConfigObjects::Release();
  ASSERT_EQ(LoadSectionText(General(), QStringLiteral("Kit Variant:-1\n**EOO\n")), 0);
  EXPECT_EQ(General().GetKitVariant(), 255);
}

// Loading keeps the number found in the file, since the conversion of old files depends on it.
// Saving raises it, in the object as well as in the file, because the section is then written in
// the present format.
TEST_F(ConfigGeneralTest, SaveAlwaysWritesCompatibilityNumber14) {
  ASSERT_EQ(LoadSectionText(General(), QStringLiteral("CompatibilityNo:9\n**EOO\n")), 0);
  EXPECT_EQ(General().GetCompatibilityNo(), 9);
  EXPECT_TRUE(SaveSectionText(General()).contains(QStringLiteral("\nCompatibilityNo:14\n")));
  EXPECT_EQ(General().GetCompatibilityNo(), 14);
}

TEST_F(ConfigGeneralTest, NumbersTheirFieldCannotHoldAreNotReadAndAreReported) {
  // Two values are beyond their fields, which end at 65535 and 255, and one is no number.
  // 4294967295 is accepted: it is the same 32-bit pattern as -1, so this field takes both the
  // signed and the unsigned spelling.
  const QString body = QStringLiteral(
      "Prom NUM:70000\n"
      "Peak Current:260\n"
      "Volts:abc\n"
      "Prom CRC:4294967295\n"
      "**EOO\n");
  UnreadLineLog log;
  // Lines that could not be read go to this log for as long as the scope object lives.
  const UnreadLineLog::Scope recording(log);
  // The values before the load are kept, since a refused line must leave its field as it was and
  // not set it to 0 or to a cut-off number.
  const auto promNum = General().GetPromNum();
  const auto peakCurrent = General().GetPeakCurrent();
  const auto volts = General().GetVolts();
  EXPECT_EQ(LoadSectionText(General(), body), 1);
  EXPECT_EQ(General().GetPromNum(), promNum);
  EXPECT_EQ(General().GetPeakCurrent(), peakCurrent);
  EXPECT_EQ(General().GetVolts(), volts);
  EXPECT_EQ(General().GetPromCrc(), -1);
  // Three of the four numbers were refused, and the result 1 above stands for the section as a
  // whole.
  ASSERT_EQ(log.Lines().size(), 3u);
  for (const UnreadLine& line : log.Lines())
    EXPECT_EQ(line.cause, UnreadCause::Value) << line.line.toStdString();
  // Emptied so that the second load, with the highest values the fields can hold, is judged by
  // itself.
  log.Clear();
  ASSERT_EQ(LoadSectionText(General(), QStringLiteral("Prom NUM:65535\nPeak Current:255\n**EOO\n")), 0);
  EXPECT_EQ(General().GetPromNum(), 65535);
  EXPECT_EQ(General().GetPeakCurrent(), 255);
  EXPECT_TRUE(log.IsEmpty());
}

TEST_F(ConfigGeneralTest, UnmatchedLinesAreReportedAndMakeTheResultOne) {
  // A known key with nothing after it is treated like an unknown key. Both are reported and
  // skipped, and loading goes on to the end line, so one bad line does not cost the rest of the
  // section.
  const QString body = QStringLiteral(
      "Customer Name:A\n"
      "Kit Type:\n"
      "Unknown Key:1\n"
      "**EOO\n");
  // Set to a value other than the default, so that a reset would be told apart from a field left
  // alone.
  General().SetKitType(5);
  EXPECT_EQ(LoadSectionText(General(), body), 1);
  EXPECT_EQ(Ui().CountShown(42049), 2);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDConfigGeneral::Kit Type:")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDConfigGeneral::Unknown Key:1")));
  EXPECT_EQ(General().GetKitType(), 5);
  EXPECT_EQ(General().GetCustomerName(), QStringLiteral("A"));
}

// Texts go into the object as their lines are read, but numbers are taken over only when "**EOO"
// is reached. A section that breaks off therefore keeps its earlier numbers, while the status has
// already changed.
TEST_F(ConfigGeneralTest, TheEndOfTheFileBeforeTheEndLineGivesOneAndSetsNoNumbers) {
  EXPECT_EQ(LoadSectionText(General(), QStringLiteral("Prom NUM:5\nStatus:X\n")), 1);
  EXPECT_EQ(General().GetPromNum(), 16260);
  EXPECT_EQ(General().GetStatus(), QStringLiteral("X"));
}

TEST_F(ConfigGeneralTest, AMultiLineDescriptionIsKeptOnOneLine) {
  General().SetIntersectionDescription(QStringLiteral("North arm\r\nSouth arm\nEast"));
  const QString saved = SaveSectionText(General());
  // The literal is split before "East" because E is a hexadecimal digit and would otherwise be
  // read as part of the escape \x07. Carriage return and line feed are replaced one by one, so a
  // lone line feed becomes 07 alone and the kind of line break survives the round trip.
  EXPECT_TRUE(
      saved.contains(QStringLiteral("Intersection Description:North arm\x06\x07South arm\x07"
                                    "East\n")));
  FreshConfigObjects::Release();
  ASSERT_EQ(LoadSectionText(General(), SectionBody(saved)), 0);
  EXPECT_EQ(General().GetIntersectionDescription(), QStringLiteral("North arm\r\nSouth arm\nEast"));
}

TEST_F(ConfigGeneralTest, TextsBeyondAsciiSurviveTheConfigurationFile) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("general.QSD"));
  General().SetCustomerName(QStringLiteral("Caf\u00e9 \u20ac \U0001F6A6"));
  {
    CUnicodeFile file;
    ASSERT_TRUE(file.Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite));
    ASSERT_EQ(General().Save(file), 0);
    file.Commit();
  }
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  // The last character lies beyond 16 bits. The byte ED shows that it is written as two surrogate
  // halves of three bytes each, where plain UTF-8 would use one group of four bytes starting with
  // F0. Another reader of these files has to expect this form.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[ConfigGeneral]\r\nCustomer Name:Caf\xC3\xA9 \xE2\x82\xAC \xED"));
  EXPECT_TRUE(bytes.endsWith("**EOO\r\n"));

  FreshConfigObjects::Release();
  CUnicodeFile file;
  ASSERT_TRUE(file.Open(path, PlainTextFile::modeRead));
  QString header;
  // The header has to be read first: the caller uses it to find the object, and Load begins with
  // the line after it.
  ASSERT_TRUE(file.ReadString(header));
  EXPECT_EQ(header, CDConfigGeneral::GetSectionHeader());
  ASSERT_EQ(General().Load(file), 0);
  EXPECT_EQ(General().GetCustomerName(), QStringLiteral("Caf\u00e9 \u20ac \U0001F6A6"));
}

TEST_F(ConfigGeneralTest, FileErrorsEndLoadAndSaveWithTheirCause) {
  DebugFlags::Set(1);
  // This file fails with the given error, which stands for a disk that fills up in the middle of a
  // section.
  FailingLineFile file(FileError::DiskFull);
  CDConfigItem* objects[] = {CDConfigGeneral::GetInstance(), CDSiteData::GetInstance(),
                             CDScreenNav::GetInstance()};
  // The three classes are called through their common base and must behave alike: the exception
  // does not leave Save or Load but becomes the return value, and a developer message names the
  // class.
  for (CDConfigItem* object : objects) {
    EXPECT_EQ(object->Save(file), FileError::DiskFull);
    EXPECT_EQ(object->Load(file), FileError::DiskFull);
  }
  for (const char* name : {"CDConfigGeneral", "CDSiteData", "CDScreenNav"}) {
    EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in %1::Save").arg(QLatin1String(name))))
        << name;
    EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in %1::Load").arg(QLatin1String(name))))
        << name;
  }
}

// ---------------------------------------------------------------- checksum

TEST_F(ConfigGeneralTest, ChecksumAddsLaterFieldsOnlyWhenTheyDifferFromTheirStartValues) {
  struct Case {
    const char* what;
    void (*change)(CDConfigGeneral&);
    int added;  // to the checksum, modulo 256
  };
  // A byte adds its value and 1, so kit type 3 adds 4. A word adds its two bytes and 2, so 0x0102
  // adds 1 + 2 + 2 = 5 and issue 7 adds 9. A text adds its characters and its length. Start values
  // add nothing, as "Murv" shows. Kit type and Vessor are left out with KX512. Kit variant -1
  // counts as 255 + 1 = 256, which is 0 modulo 256. A change in these rules would make files saved
  // earlier load as suspect.
  const std::vector<Case> cases = {
      {"Kit Type 3 with KX512", [](CDConfigGeneral& g) { g.SetConType("KX512 ISS 25"), g.SetKitType(3); }, 0},
      {"Kit Type 3 with KX513", [](CDConfigGeneral& g) { g.SetConType("KX513 ISS 1"), g.SetKitType(3); }, 4},
      {"Kit Type 3 with 47514", [](CDConfigGeneral& g) { g.SetConType("47514 ISS 1"), g.SetKitType(3); }, 4},
      {"Kit Variant -1 with 47514",
       [](CDConfigGeneral& g) { g.SetConType("47514 ISS 1"), g.SetKitVariant(-1); }, 256},
      {"Vessor with KX512", [](CDConfigGeneral& g) { g.SetConType("KX512 ISS 25"), g.SetVessorFitted(1); },
       0},
      {"Vessor with KX513", [](CDConfigGeneral& g) { g.SetConType("KX513 ISS 1"), g.SetVessorFitted(1); }, 2},
      {"CPU I/O with KX513", [](CDConfigGeneral& g) { g.SetConType("KX513 ISS 1"), g.SetCpuIo(1); }, 2},
      {"Low inrush with KX512",
       [](CDConfigGeneral& g) { g.SetConType("KX512 ISS 25"), g.SetLowInrushTransformer(1); }, 2},
      {"Hi Signals", [](CDConfigGeneral& g) { g.SetHiSignals(1); }, 2},
      {"EDIT Issue 7", [](CDConfigGeneral& g) { g.SetEditIssue(7); }, 9},
      {"Lamp Power 0x0102", [](CDConfigGeneral& g) { g.SetLampPower(0x0102); }, 5},
      {"Con Hardware Murv", [](CDConfigGeneral& g) { g.SetConHardware("Murv"); }, 0},
      {"Con Hardware Rask", [](CDConfigGeneral& g) { g.SetConHardware("Rask"); }, 'R' + 'a' + 's' + 'k' + 4},
      {"Con Options E", [](CDConfigGeneral& g) { g.SetConOptions("E "); }, 'E' + ' ' + 2},
      {"Creation Date", [](CDConfigGeneral& g) { g.SetCreationDate("1"); }, '1' + 1},
  };
  for (const Case& c : cases) {
    // The change is made once on a fresh object just to learn which firmware text it sets. A
    // second fresh object then gets that text before the starting checksum is taken, and the
    // change is made again.
    FreshConfigObjects::Release();
    // The same firmware text on both sides, so that only the field differs.
    c.change(General());
    const QString conType = General().GetConType();
    FreshConfigObjects::Release();
    General().SetConType(conType);
    const int before = ChecksumOf(General());
    c.change(General());
    // The checksum is one byte, so the difference can be negative: from 250 to 3 it is -247, and
    // the mask turns that into 9.
    EXPECT_EQ((ChecksumOf(General()) - before) & 0xFF, c.added % 256) << c.what;
  }
}

// In contrast to the fields above, these two count even at their start values. The changes
// therefore add only the difference, and not the whole field with its length.
TEST_F(ConfigGeneralTest, PeakCurrentCountsAsAWordAndTheStatusAsAText) {
  const int before = ChecksumOf(General());
  General().SetPeakCurrent(9);  // 9 + 0 + 2 in place of 0 + 0 + 2
  EXPECT_EQ((ChecksumOf(General()) - before) & 0xFF, 9);
  General().SetStatus(QStringLiteral("NEWER"));  // 'E' + 'R' and two more characters
  EXPECT_EQ((ChecksumOf(General()) - before) & 0xFF, (9 + 'E' + 'R' + 2) & 0xFF);
}

// ---------------------------------------------------------------- old files

TEST_F(ConfigGeneralTest, AnOldFileSplitsTheOptionsOutOfTheFirmwareAfterItsChecksum) {
  // The two bodies differ only in the compatibility number. With 3 the file is old and is
  // converted, with 5 it is not.
  const QString oldBody = QStringLiteral("Con Type:KX512 ISS 25 KTD LO\nCompatibilityNo:3\n**EOO\n");
  const QString sameAsNewer = QStringLiteral("Con Type:KX512 ISS 25 KTD LO\nCompatibilityNo:5\n**EOO\n");
  ASSERT_EQ(LoadSectionText(General(), sameAsNewer), 0);
  // This is the sum over the unsplit text, the form in which an old file was written and summed.
  const std::uint8_t asWritten = ChecksumOf(General());
  EXPECT_EQ(General().GetConType(), QStringLiteral("KX512 ISS 25 KTD LO"));

  FreshConfigObjects::Release();
  ASSERT_EQ(LoadSectionText(General(), oldBody), 0);
  // The first pass must return the sum for the text as it stood in the file and convert
  // afterwards. If it converted first, the stored checksum of an old file would no longer match.
  EXPECT_EQ(ChecksumOf(General()), asWritten);
  EXPECT_EQ(General().GetConType(), QStringLiteral("KX512 ISS 25"));
  EXPECT_EQ(General().GetConOptions(), QStringLiteral("KTD LO "));
}

TEST_F(ConfigGeneralTest, AnOldFileIsConvertedOnceWhateverTheChecksumPassesThatFollow) {
  ASSERT_EQ(
      LoadSectionText(General(), QStringLiteral("Con Type:KX512 ISS 25 KTD LO\nCompatibilityNo:3\n**EOO\n")),
      0);
  ChecksumOf(General());  // the pass that follows the load converts
  const std::uint8_t converted = ChecksumOf(General());
  // The number in the object is still 3, so it cannot by itself show that the conversion was done.
  // A second conversion would find no codes in "KX512 ISS 25" and set the options to an empty
  // text, so later passes have to leave both texts alone.
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(ChecksumOf(General()), converted) << pass;
    EXPECT_EQ(General().GetConType(), QStringLiteral("KX512 ISS 25"));
    EXPECT_EQ(General().GetConOptions(), QStringLiteral("KTD LO "));
  }
  EXPECT_EQ(General().GetCompatibilityNo(), 3) << "the format number changes only on save";
  EXPECT_TRUE(SaveSectionText(General()).contains(QStringLiteral("\nCon Options:KTD LO \n")));
}

TEST_F(ConfigGeneralTest, OldFormatConversionCases) {
  struct Case {
    const char* before;
    const char* conType;
    const char* options;
  };
  // Two characters are kept after "ISS ", so an issue of one digit keeps the blank behind it:
  // "KX512 ISS 6 SE" leaves "KX512 ISS 6 ". What follows is searched for known codes, and the
  // result is rebuilt with a blank after each one. The set of codes depends on the issue: U and M
  // are dropped for issue 25 and kept for issue 12.
  const std::vector<Case> cases = {
      {"KX512 ISS 25 KTD", "KX512 ISS 25", "KTD "},
      // The "E" within "SE" is no "E".
      {"KX512 ISS 6 SE", "KX512 ISS 6 ", "SE "},
      {"KX512 ISS 25 KTD SE", "KX512 ISS 25", "KTD SE "},
      {"KX512 ISS 25 KTD E", "KX512 ISS 25", "KTD E "},
      // Codes an old text ran together, or gave in another order, are read
      // whole and written as the screen lists them.
      {"KX512 ISS 25 KTDSELO", "KX512 ISS 25", "KTD SE LO "},
      {"KX512 ISS 25 LO SE KTD", "KX512 ISS 25", "KTD SE LO "},
      {"KX512 ISS 25 KTDLOESE", "KX512 ISS 25", "KTD SE LO "},
      // A pedestrian kit comes first, as the screen takes it; codes it no
      // longer lists go.
      {"KX512 ISS 25 KTD SE P", "KX512 ISS 25", "KTD P "},
      {"KX512 ISS 25 KTD M U", "KX512 ISS 25", "KTD "},
      {"KX512 ISS 12 U M P LO", "KX512 ISS 12", "LO M U P "},
      {"KX512 ISS 3", "KX512 ISS 3", ""},
      {"KX512", "KX512", ""},
      {"", "", ""},
      // Without the prefix the part is the five-digit number, never dropped.
      {"47514 ISS 6 E", "47514 ISS 6 ", "E "},
  };
  for (const Case& c : cases) {
    General().SetConType(QString::fromUtf8(c.before));
    // The earlier options are replaced and not added to, even when no code is found.
    General().SetConOptions(QStringLiteral("old"));
    General().ConvertOldFormatConType();
    EXPECT_EQ(General().GetConType(), QString::fromUtf8(c.conType)) << c.before;
    EXPECT_EQ(General().GetConOptions(), QString::fromUtf8(c.options)) << c.before;
  }
}

TEST_F(ConfigGeneralTest, AFileWithoutCompatibilityNumberIsNeverConverted) {
  // A missing number leaves the default of 14, so the file counts as one in the present format and
  // its firmware text stays as it is, codes included.
  ASSERT_EQ(LoadSectionText(General(), QStringLiteral("Con Type:KX512 ISS 25 KTD\n**EOO\n")), 0);
  ChecksumOf(General());
  EXPECT_EQ(General().GetCompatibilityNo(), 14);
  EXPECT_EQ(General().GetConType(), QStringLiteral("KX512 ISS 25 KTD"));
}

}  // namespace

// The section is plain text with one key to a line, so a value with a line break could add a line
// of its own, and "**EOO" could end the section early. Setters refuse such a text and report it
// with false, which a caller has to check.
TEST_F(ConfigGeneralTest, TextsThatWouldBreakTheSectionAreRefusedAndNothingIsStored) {
  struct Setter {
    const char* key;
    bool (CDConfigGeneral::*set)(const QString&);
    QString (CDConfigGeneral::*get)() const;
  };
  // The key serves to name the setter when a check fails; the calls go through the member
  // pointers.
  const Setter setters[] = {
      {"Customer Name", &CDConfigGeneral::SetCustomerName, &CDConfigGeneral::GetCustomerName},
      {"Customer Drawing", &CDConfigGeneral::SetCustomerDrawing, &CDConfigGeneral::GetCustomerDrawing},
      {"Status", &CDConfigGeneral::SetStatus, &CDConfigGeneral::GetStatus},
      {"ContractSection", &CDConfigGeneral::SetContractSection, &CDConfigGeneral::GetContractSection},
      {"Tender", &CDConfigGeneral::SetTender, &CDConfigGeneral::GetTender},
      {"Quote", &CDConfigGeneral::SetQuote, &CDConfigGeneral::GetQuote},
      {"Order", &CDConfigGeneral::SetOrder, &CDConfigGeneral::GetOrder},
      {"W/O", &CDConfigGeneral::SetWO, &CDConfigGeneral::GetWO},
      {"EM", &CDConfigGeneral::SetEM, &CDConfigGeneral::GetEM},
      {"Serial No", &CDConfigGeneral::SetSerialNo, &CDConfigGeneral::GetSerialNo},
      {"Installed By", &CDConfigGeneral::SetInstalledBy, &CDConfigGeneral::GetInstalledBy},
      {"Slot By", &CDConfigGeneral::SetSlotBy, &CDConfigGeneral::GetSlotBy},
      {"Civils By", &CDConfigGeneral::SetCivilsBy, &CDConfigGeneral::GetCivilsBy},
      {"Customer Eng", &CDConfigGeneral::SetCustomerEng, &CDConfigGeneral::GetCustomerEng},
      {"Customer Tel", &CDConfigGeneral::SetCustomerTel, &CDConfigGeneral::GetCustomerTel},
      {"Configured By", &CDConfigGeneral::SetConfiguredBy, &CDConfigGeneral::GetConfiguredBy},
      {"Dimming", &CDConfigGeneral::SetDimming, &CDConfigGeneral::GetDimming},
      {"Con Type", &CDConfigGeneral::SetConType, &CDConfigGeneral::GetConType},
      {"Con Hardware", &CDConfigGeneral::SetConHardware, &CDConfigGeneral::GetConHardware},
      {"Con Options", &CDConfigGeneral::SetConOptions, &CDConfigGeneral::GetConOptions},
      {"Creation Date", &CDConfigGeneral::SetCreationDate, &CDConfigGeneral::GetCreationDate},
  };
  // The first text would read back as a customer engineer "Smith" and a works number "999". The
  // end mark is refused inside a text too, and so are control characters and DEL, but not the tab,
  // as the accepted text further down shows.
  const char* const unsafe[] = {"Smith\nW/O:999", "x\ry", "**EOO", "a**EOOb", "bell\x07", "del\x7F"};
  for (const Setter& s : setters) {
    SCOPED_TRACE(s.key);
    // Compared after each refusal, so a setter that stored a shortened or cleaned text would fail
    // as well.
    const QString before = (General().*s.get)();
    for (const char* text : unsafe) {
      EXPECT_FALSE((General().*s.set)(QString::fromLatin1(text))) << text;
      EXPECT_EQ((General().*s.get)(), before) << text;
    }
    EXPECT_TRUE((General().*s.set)(QStringLiteral("A, b\tc")));
    EXPECT_EQ((General().*s.get)(), QStringLiteral("A, b\tc"));
  }

  // The description keeps its line breaks, but not the characters that stand
  // for them in the file, nor an end-of-section text anywhere.
  ASSERT_TRUE(General().SetIntersectionDescription(QStringLiteral("North\r\nSouth\tEast")));
  // 06 and 07 must be refused here because they would come back as a carriage return and a line
  // feed. A real line break is allowed, but not one followed by the end mark.
  for (const char* text : {"a\n**EOO", "**EOO", "a\x06", "b\x07", "c\x01", "del\x7F"}) {
    EXPECT_FALSE(General().SetIntersectionDescription(QString::fromLatin1(text))) << text;
    EXPECT_EQ(General().GetIntersectionDescription(), QStringLiteral("North\r\nSouth\tEast")) << text;
  }
}

// Follows refused texts through to the file: the section still loads with the result 0, the
// engineer keeps the name accepted first, and the W/O field stays empty since no extra line got
// in.
TEST_F(ConfigGeneralTest, ARefusedTextLeavesTheSectionWhole) {
  ASSERT_TRUE(General().SetCustomerEng(QStringLiteral("Smith")));
  EXPECT_FALSE(General().SetCustomerEng(QStringLiteral("Smith\nW/O:999")));
  EXPECT_FALSE(General().SetIntersectionDescription(QStringLiteral("High St\n**EOO")));
  const QString saved = SaveSectionText(General());
  FreshConfigObjects::Release();
  ASSERT_EQ(LoadSectionText(General(), SectionBody(saved)), 0);
  EXPECT_EQ(General().GetCustomerEng(), QStringLiteral("Smith"));
  EXPECT_EQ(General().GetWO(), QString());
  EXPECT_EQ(SaveSectionText(General()), saved);
}
