/*
 * Drives the static list of detector sets, where one flag tells whether a single set is shared or
 * five separate ones exist. Setting the flag adds or removes sets, and closing the document
 * removes them all and returns the flag to 1. Single sets are saved and loaded as section text;
 * the last test takes all five through a configuration file. List and flag outlive a test, hence
 * the closing before and after.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "facilities/UtcMovaDetectors.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The serial MOVA detector sets ("[SerialMova]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

using Sets = CDUtcMovaDetectors;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

class SerialMovaTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  // The list does not exist until a set is made, so a null pointer counts as no sets.
  static int Count() { return Sets::GetPointer() ? int(Sets::GetPointer()->size()) : 0; }
  static QString Names(const QString& first) {
    QStringList names(64);
    names[0] = first;
    return names.join(u',') + u',';
  }

  CJyxDoc doc_;
};

TEST_F(SerialMovaTest, ANewSetSavesTheSharedFlagItsNumberAndEmptyNames) {
  Sets* set = Sets::New();
  ASSERT_NE(set, nullptr);
  const QString expected =
      QStringLiteral("[SerialMova]\nShared Selected:1\nMova Detector Set:0\nDetector Names:") +
      Repeat(",", 64) + QStringLiteral("\n**EOO\n");
  EXPECT_EQ(Save(*set), expected);
  // Set number 0, the flag at 1 and empty names all add nothing to the checksum.
  EXPECT_EQ(Crc(*set), 0);
  ASSERT_EQ(Load(*set, expected.mid(expected.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(*set), expected);
  // A name index outside 0 to 63 gives an empty text; it does not throw as a negative set number
  // does.
  EXPECT_EQ(set->GetDetectorName(64), QString());
  EXPECT_EQ(set->GetDetectorName(-1), QString());
}

TEST_F(SerialMovaTest, SwitchingBetweenSharedAndSeparateSets) {
  // Without a list, set 0 is made first.
  Sets::SetShared(0);
  ASSERT_EQ(Count(), 5);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Sets::GetSet(n)->GetSetNumber(), n);
  EXPECT_EQ(Sets::GetShared(), 0);
  // Five sets are the limit, and a further one is refused with null.
  EXPECT_EQ(Sets::New(), nullptr);
  ASSERT_TRUE(Sets::GetSet(0)->SetDetectorNames({"D1", "D2"}));
  ASSERT_TRUE(Sets::GetSet(3)->SetDetectorNames({"K2"}));
  // Set 3 writes no flag; the flag 0 counts once in every set.
  EXPECT_FALSE(Save(*Sets::GetSet(3)).contains(QStringLiteral("Shared Selected:")));
  EXPECT_TRUE(Save(*Sets::GetSet(0)).contains(QStringLiteral("\nShared Selected:0\n")));
  std::uint8_t crc = 0;
  // The checksum is carried on from set to set through the same byte, so it wraps at 256: the sum
  // of 385 below is compared as 129.
  for (int n = 0; n < 5; ++n) Sets::GetSet(n)->CalculateCrc(&crc);
  // "D1" 68+49+2, "D2" 68+50+2, "K2" 75+50+2; numbers 1 to 4 add 2 to 5; the flag 1 × 5.
  EXPECT_EQ(crc, std::uint8_t(119 + 120 + 127 + 14 + 5));
  Sets::SetShared(1);
  // Going back to shared drops sets 1 to 4 and keeps set 0 with its names.
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Sets::GetShared(), 1);
  EXPECT_EQ(Sets::GetSet(0)->GetDetectorName(1), QStringLiteral("D2"));
  // A number past the end of the list gives null, which callers must check; a negative one throws.
  EXPECT_EQ(Sets::GetSet(1), nullptr);
  EXPECT_THROW(Sets::GetSet(-1), std::invalid_argument);
}

TEST_F(SerialMovaTest, ThreeSetsSwitchedToSeparateGrowToFive) {
  // Sets can be added one by one while the flag is still at 1. The switch to separate then makes
  // just the missing ones, numbers 3 and 4.
  for (int n = 0; n < 3; ++n) ASSERT_NE(Sets::New(), nullptr);
  Sets::SetShared(0);
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(Sets::GetSet(4)->GetSetNumber(), 4);
  // Deleting the sets returns the flag to 1.
  Sets::DeleteAll();
  EXPECT_EQ(Sets::GetShared(), 1);
}

TEST_F(SerialMovaTest, UnsafeNamesAreRefusedAndLongListsTakeSixtyFour) {
  Sets* set = Sets::New();
  // A comma would split one name into two in the saved line, a line break could start a line of
  // its own, such as a false set number, and the end marker would cut the section short.
  const char* unsafe[] = {"D1,D2", "two\nlines", "x\rMova Detector Set:3", "end**EOO", "bell\x07"};
  for (const char* name : unsafe)
    EXPECT_FALSE(set->SetDetectorNames({"ok", QString::fromLatin1(name)})) << name;
  // The list is taken or refused as a whole: the good name before the bad one must not have been
  // stored.
  EXPECT_EQ(set->GetDetectorName(0), QString());
  QStringList many;
  for (int i = 0; i < 70; ++i) many.append(QStringLiteral("I%1").arg(i));
  // Of the seventy names the first sixty-four are kept, I0 to I63, and the call still succeeds.
  ASSERT_TRUE(set->SetDetectorNames(many));
  EXPECT_EQ(set->GetDetectorName(63), QStringLiteral("I63"));
  EXPECT_EQ(set->GetDetectorNames().size(), 64);
}

TEST_F(SerialMovaTest, AnUnmatchedLineIsShownAndFailsTheSection) {
  Sets* set = Sets::New();
  // The reading goes on after the unknown line, so the set number is stored although the result is
  // 1. The percent signs must reach the message unchanged, which shows that the line is not used
  // as a format.
  EXPECT_EQ(Load(*set, QStringLiteral("Colour:%s%n\nMova Detector Set:2\n**EOO\n")), 1);
  EXPECT_EQ(Ui().CountShown(42049), 1);
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(
      Ui().Messages().back().text,
      QStringLiteral("CDUtcMovaDetectors::Load failed to find match for (or failed to load) the following: "
                     "Colour:%s%n"));
  EXPECT_EQ(set->GetSetNumber(), 2);
  EXPECT_EQ(Load(*set, QStringLiteral("Mova Detector Set:1\n")), 1);
}

TEST_F(SerialMovaTest, FiveSetsRoundTripInAWholeConfigurationAndASixthFailsTheLoad) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("serial.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  Sets::SetShared(0);
  // The empty first name holds its place, so that MD2 is at index 1 before and after the file.
  Sets::GetSet(2)->SetDetectorNames({"", "MD2"});
  std::uint8_t crc = 0;
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  // With the list gone and the flag back at 1, the five sets and the flag 0 found after the load
  // can only come from the file.
  EXPECT_EQ(Sets::GetPointer(), nullptr);
  EXPECT_EQ(Sets::GetShared(), 1);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(Sets::GetShared(), 0);
  EXPECT_EQ(Sets::GetSet(2)->GetDetectorName(1), QStringLiteral("MD2"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // Saving what was loaded must give the same bytes, which also covers values not looked at one by
  // one.
  EXPECT_EQ(ReadFile(path), saved);
  doc_.CloseSource();
  // A sixth section: the load fails as a whole.
  QString text = QString::fromUtf8(saved);
  const QString sixth = QStringLiteral("[SerialMova]\r\nMova Detector Set:5\r\nDetector Names:") +
                        Repeat(",", 64) + QStringLiteral("\r\n**EOO\r\n");
  // The extra section goes before the first one, so the limit is passed when the last of the five
  // original sections is read.
  text.insert(text.indexOf(QStringLiteral("[SerialMova]")), sixth);
  {
    // The block ends the life of the file object, which closes it and writes out its buffer before
    // the document opens the same path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  }
  EXPECT_EQ(doc_.Load(path), 4096);
}

}  // namespace
