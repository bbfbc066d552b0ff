/*
 * Checks the speed assessment section through its text, its checksum share and its reaction to
 * phase changes. The object under test, the general configuration and the site data are shared
 * single instances, so the fixture releases all three before and after a test, and a test creates
 * just what it needs. Text goes into Load without its header line and comes back from Save with
 * it, which is why the round trip cuts the first line off. The checksum tests also need a general
 * configuration, because its format number decides whether the section counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The speed discrimination and assessment data, section "[SdeSa]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const QString& item, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += item;
  return text;
}

class SdeSaTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDSdeSa::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
  }
  // GetInstance creates the object when there is none, so the first call after Release starts from
  // the defaults. A test that needs the object to be absent must therefore not call this.
  static CDSdeSa& SdeSa() { return *CDSdeSa::GetInstance(); }
  // A general configuration loaded with the given format number.
  static void GeneralWithFormat(int compatibilityNo) {
    // An instance left from an earlier call is dropped first, so nothing but the given number is
    // set. A failed ASSERT_EQ leaves this helper only; the calling test goes on.
    CDConfigGeneral::DeleteInstance();
    ASSERT_EQ(Load(*CDConfigGeneral::GetInstance(),
                   QStringLiteral("CompatibilityNo:%1\n**EOO\n").arg(compatibilityNo)),
              0);
  }
};

TEST_F(SdeSaTest, ANewObjectSavesTheDefaults) {
  const QString expected =
      QStringLiteral("[SdeSa]\nIs Type SA: 0\nIs Loop Spacing 3.66m: 1\nNumber of Assessors: 0\n") +
      QStringLiteral("Associated Phases Masks:") + Repeat(QStringLiteral(" 0,"), 16) +
      QStringLiteral("\nAssessor Types:") + Repeat(QStringLiteral(" 1,"), 16) +
      QStringLiteral("\nAsessor Input Names:") + Repeat(QStringLiteral(","), 16) +
      QStringLiteral("\nExtra Intergreen Times:") + Repeat(QStringLiteral(" 0,"), 16) +
      QStringLiteral("\nShould Non SDE use ext:") + Repeat(QStringLiteral(" 0,"), 16) +
      QStringLiteral("\nInternal SDE: 0\n**EOO\n");
  EXPECT_EQ(Save(SdeSa()), expected);
}

TEST_F(SdeSaTest, TheSectionCountsFromFormatTwo) {
  struct Case {
    int compatibilityNo;  // 0: no general configuration
    int added;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 134}, Case{14, 134}}) {
    CDConfigGeneral::DeleteInstance();
    // Case 0 skips the load, so the checksum is taken with no general configuration at all, and
    // the section then adds nothing, just as with format 1.
    if (c.compatibilityNo > 0) GeneralWithFormat(c.compatibilityNo);
    EXPECT_EQ(Crc(SdeSa()), c.added) << c.compatibilityNo;
  }
  // Each field counts: the number of assessors as a 16-bit value, a mask as
  // four bytes, a name by its characters and length.
  GeneralWithFormat(14);
  SdeSa().m_numberOfAssessors = 3;
  SdeSa().m_associatedPhasesMasks[5] = 0x01020304;
  SdeSa().m_assessorInputNames[2] = QStringLiteral("abc");
  SdeSa().m_shouldNonSdeUseExt[15] = 1;
  // The mask adds 1 + 2 + 3 + 4 = 10. The name adds 97 + 98 + 99 for its characters and 3 for its
  // length, 297 in all, which is 0x29 in eight bits. With the 134 of the defaults the sum is 189.
  EXPECT_EQ(Crc(SdeSa()), std::uint8_t(134 + 3 + 10 + 0x29 + 1));
}

TEST_F(SdeSaTest, EveryFieldRoundTripsAndAMaskWithBit31IsKept) {
  QString names;
  for (int i = 0; i < 16; ++i) names += QStringLiteral("SD%1,").arg(i);
  const QString text = QStringLiteral(
                           "[SdeSa]\nIs Type SA: 1\nIs Loop Spacing 3.66m: 0\nNumber of Assessors: 16\n"
                           "Associated Phases Masks: -2147483648, -1, 11,") +
                       Repeat(QStringLiteral(" 0,"), 12) +
                       QStringLiteral(" 65535,\nAssessor Types: 4, 3, 2,") +
                       Repeat(QStringLiteral(" 1,"), 13) + QStringLiteral("\nAsessor Input Names:") + names +
                       QStringLiteral("\nExtra Intergreen Times: 5,") + Repeat(QStringLiteral(" 0,"), 14) +
                       QStringLiteral(" 255,\nShould Non SDE use ext:") + Repeat(QStringLiteral(" 1,"), 16) +
                       QStringLiteral("\nInternal SDE: 1\n**EOO\n");
  // Load expects the lines after the header, so the text is cut behind its first line break. Save
  // writes the header again, which lets its result be compared with the whole text below.
  ASSERT_EQ(Load(SdeSa(), text.mid(text.indexOf(u'\n') + 1)), 0);
  // Masks stand in the file as signed decimals but are held unsigned: -2147483648 is bit 31 alone
  // and -1 is all 32 bits. Saving must give the same negative numbers back.
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0x80000000u);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[1], 0xFFFFFFFFu);
  EXPECT_EQ(SdeSa().GetAssessorInputName(15), QStringLiteral("SD15"));
  EXPECT_EQ(Save(SdeSa()), text);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(SdeSaTest, ShortLinesLeaveTheOtherEntriesAndUnknownLinesAreReported) {
  // Entry 3 gets a value that the two-entry line does not reach. If Load cleared the list before
  // reading, the 7 would be lost.
  SdeSa().m_associatedPhasesMasks[3] = 7;
  ASSERT_EQ(Load(SdeSa(), QStringLiteral("Associated Phases Masks: 1, 2,\nAsessor Input Names:A,B,C\n"
                                         "Speed:40\n**EOO\n")),
            0);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 1u);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[1], 2u);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[3], 7u);
  EXPECT_EQ(SdeSa().GetAssessorInputName(1), QStringLiteral("B"));
  EXPECT_EQ(SdeSa().GetAssessorInputName(2), QString());  // no "," after C
  // The unknown "Speed" line gives one message and does not make Load fail, since the result above
  // is still 0.
  EXPECT_TRUE(Ui().WasShown(42049));
  EXPECT_EQ(Ui().Messages().size(), 1u);
}

TEST_F(SdeSaTest, InputNamesPastTheEndAreEmptyAndANegativeIndexIsAnError) {
  SdeSa().m_assessorInputNames[0] = QStringLiteral("Loop");
  EXPECT_EQ(SdeSa().GetAssessorInputName(0), QStringLiteral("Loop"));
  EXPECT_EQ(SdeSa().GetAssessorInputName(16), QString());
  EXPECT_THROW(SdeSa().GetAssessorInputName(-1), std::invalid_argument);
}

TEST_F(SdeSaTest, PhaseMasksAndPerPhaseEntriesFollowInsertedAndDeletedPhases) {
  // The entries are numbered 1 to 16, so the lists below show which one moved, which was dropped
  // and where a 0 came in.
  for (int i = 0; i < 16; ++i) SdeSa().m_extraIntergreenTimes[i] = static_cast<std::uint8_t>(i + 1);
  SdeSa().m_associatedPhasesMasks[0] = 0b1011;  // phases A, B and D
  // Inserting at index 2 leaves bits 0 and 1 alone and moves bit 3 to bit 4. In the list a 0
  // enters at index 2 and the last entry, 16, falls off the end.
  EXPECT_EQ(CDSdeSa::AddRealPhase(2), 0);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b10011u);  // A, B and E
  const ByteArray inserted = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes, inserted);

  EXPECT_EQ(CDSdeSa::DelPhaseAt(2), 0);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b1011u);
  // Deleting index 1 removes that bit and moves bit 3 down to bit 2. The list closes up and is
  // filled with 0 at the end; after two deletions there are two zeros, as the dropped 16 does not
  // come back.
  EXPECT_EQ(CDSdeSa::DelPhaseAt(1), 0);
  EXPECT_EQ(SdeSa().m_associatedPhasesMasks[0], 0b101u);
  const ByteArray deleted = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 0};
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes, deleted);
}

TEST_F(SdeSaTest, HooksAbovePhase15OrWithoutTheObject) {
  // With all mask bits set and a value in the last entry, a shift would show up in the saved text,
  // so equal text proves that an index above 15 changes nothing.
  SdeSa().m_associatedPhasesMasks[0] = 0xFFFFFFFF;
  SdeSa().m_shouldNonSdeUseExt[15] = 9;
  const QString before = Save(SdeSa());
  EXPECT_EQ(CDSdeSa::AddDummyPhaseAt(20), 0);
  EXPECT_EQ(CDSdeSa::AddRealPhase(16), 0);
  EXPECT_EQ(CDSdeSa::DelPhaseAt(16), 0);
  EXPECT_EQ(Save(SdeSa()), before);
  // From here on the object must stay absent, so SdeSa() is not used. The hooks report 1 instead
  // of 0, and the final check proves that none of them created it.
  CDSdeSa::DeleteInstance();
  EXPECT_EQ(CDSdeSa::AddDummyPhaseAt(20), 1);
  EXPECT_EQ(CDSdeSa::AddRealPhase(0), 1);
  EXPECT_EQ(CDSdeSa::DelPhaseAt(0), 1);
  CDSdeSa::AppendRealPhase();
  CDSdeSa::DelLastDummyPhase();
  EXPECT_EQ(CDSdeSa::GetPointer(), nullptr);
}

TEST_F(SdeSaTest, TheSiteDataAsksWhetherInternalSdeIsChosen) {
  CDSiteData& site = *CDSiteData::GetInstance();
  site.SetSdeSaReqd(1);
  struct Case {
    bool object;
    int internalSde;
    int external, internal;  // IsSdeSaReqd(1), IsSdeSaReqd(2)
  };
  // A missing object counts like one with internal SDE off: the external question gets 1 and the
  // internal one 0. Argument 0 gets 1 in all three cases.
  for (const Case& c : {Case{false, 0, 1, 0}, Case{true, 0, 1, 0}, Case{true, 1, 0, 1}}) {
    CDSdeSa::DeleteInstance();
    if (c.object) SdeSa().SetInternalSDE(static_cast<std::uint8_t>(c.internalSde));
    EXPECT_EQ(site.IsSdeSaReqd(1), c.external) << c.object << c.internalSde;
    EXPECT_EQ(site.IsSdeSaReqd(2), c.internal) << c.object << c.internalSde;
    EXPECT_EQ(site.IsSdeSaReqd(0), 1);
  }
}

}  // namespace

namespace {

TEST_F(SdeSaTest, ALongerPerPhaseLineIsKeptInMemoryButOnly16EntriesAreWrittenAndCounted) {
  GeneralWithFormat(14);
  const QString twenty = QStringLiteral(" 1,").repeated(16) + QStringLiteral(" 9,").repeated(4);
  ASSERT_EQ(Load(SdeSa(), QStringLiteral("Extra Intergreen Times:") + twenty + QStringLiteral("\n**EOO\n")),
            0);
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes.size(), 20u);
  EXPECT_TRUE(Save(SdeSa()).contains(QStringLiteral("\nExtra Intergreen Times:") +
                                     QStringLiteral(" 1,").repeated(16) + u'\n'));
  // Sixteen entries changed from 0 to 1 add 16 to the default 134. The four extra nines would add
  // another 36 if they were counted.
  EXPECT_EQ(Crc(SdeSa()), std::uint8_t(134 + 16));
  // The phase hooks keep the length.
  EXPECT_EQ(CDSdeSa::AddRealPhase(0), 0);
  EXPECT_EQ(SdeSa().m_extraIntergreenTimes.size(), 20u);
}

}  // namespace
