/*
 * Checks the complexity figure that CTestTime computes from the site's facility flags and from the
 * size of the conditioning program. Run returns 0 on success and leaves the figure for GetFigure.
 * A reader function supplies the enable value that decides whether the figure is also written into
 * the special instructions.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/SiteData.h"
#include "datamodel/SpecialInstructions.h"
#include "support/ScriptedUiServices.h"
#include "translation/TestTime.h"

namespace {

class TestTimeTest : public TranslationTest {
 protected:
  void TearDown() override {
    // The reader is set on the class and captures a local variable of the test, so it must be
    // emptied before the next test runs.
    CTestTime::SetTestTimeEnableReader({});
    TranslationTest::TearDown();
  }

  // Two flags are cleared so that each case starts from the same base of 24.
  static CDSiteData& Site() {
    CDSiteData& site = *CDSiteData::GetInstance();
    site.SetVAReqd(0);
    site.SetGrpDFMReqd(0);
    return site;
  }

  static int Figure() {
    CTestTime run;
    EXPECT_EQ(run.Run(), 0);
    return run.GetFigure();
  }

  static void SetConditioningPayload(int bytes) {
    CIPromImage::CreateImage();
    ASSERT_TRUE(CIPromImage::GetOrCreateItem(823)->WriteBytes(823, 0, QByteArray(bytes, '\x01')));
  }
};

TEST_F(TestTimeTest, EveryConfigurationStartsAt24) {
  Site();
  EXPECT_EQ(Figure(), 24);
}

TEST_F(TestTimeTest, EachFacilityAddsItsWeightOnce) {
  using Setter = void (CDSiteData::*)(const std::uint8_t&);
  const struct {
    std::vector<Setter> flags;
    int figure;
  } cases[] = {
      {{&CDSiteData::SetRLMReqd, &CDSiteData::SetMTCReqd}, 37},
      {{&CDSiteData::SetCLFReqd, &CDSiteData::SetNBTCLFReqd}, 27},
      {{&CDSiteData::SetEVReqd, &CDSiteData::SetBPReqd}, 27},
      {{&CDSiteData::SetExtendAllRedReqd, &CDSiteData::SetFailToFlashReqd}, 31},
      {{&CDSiteData::SetMCReqd, &CDSiteData::SetMSOReqd, &CDSiteData::SetUTCReqd, &CDSiteData::SetHCReqd,
        &CDSiteData::SetPTReqd, &CDSiteData::SetIntegLMUReqd, &CDSiteData::SetSdeSaReqd,
        &CDSiteData::SetLevel3DownloadReqd, &CDSiteData::SetIntegOTUReqd},
       24 + 9 * 3},
      // Not weighed.
      {{&CDSiteData::SetVAReqd, &CDSiteData::SetIntegOMUReqd, &CDSiteData::SetLinkedFTReqd}, 24},
  };
  // Closing the document drops the previous case's flags. CLF and NBTCLF share one weight, so both
  // together give 24 + 3 = 27.
  for (const auto& c : cases) {
    doc_.CloseSource();
    CDSiteData& site = Site();
    for (Setter flag : c.flags) (site.*flag)(1);
    EXPECT_EQ(Figure(), c.figure) << c.figure;
  }
}

TEST_F(TestTimeTest, TheConditioningProgramAddsByItsCodeWords) {
  const struct {
    int payloadBytes;
    int figure;
  } cases[] = {{0, 24}, {1, 24}, {3, 54}, {801, 54}, {803, 114}, {1202, 114}, {1203, 174}};
  // The figures fit a count of (bytes - 1) / 2 words: 801 bytes make 400 and add 30, 803 make 401
  // and add 90, and 1203 make 601 and add 150.
  for (const auto& c : cases) {
    Site();
    SetConditioningPayload(c.payloadBytes);
    EXPECT_EQ(Figure(), c.figure) << c.payloadBytes;
  }
}

TEST_F(TestTimeTest, TheSpecialInstructionsTakeTheFigureOnlyWhileTestTimeIsEnabled) {
  Site();
  CDSpecialInstructions& notes = *CDSpecialInstructions::GetInstance();
  ASSERT_TRUE(notes.SetPage(1, QStringLiteral("Site notes")));
  EXPECT_EQ(Figure(), 24);
  EXPECT_EQ(notes.GetPage(1), QStringLiteral("Site notes"));

  int enable = 0;
  CTestTime::SetTestTimeEnableReader([&enable] { return enable; });
  EXPECT_EQ(Figure(), 24);
  EXPECT_EQ(notes.GetPage(1), QStringLiteral("Site notes"));

  enable = 1;
  EXPECT_EQ(Figure(), 24);
  EXPECT_TRUE(notes.GetPage(1).contains(QStringLiteral("\r\nConfiguration Complexity Number is 24\r\n")))
      << notes.GetPage(1).toStdString();
  EXPECT_TRUE(notes.GetPage(1).startsWith(QStringLiteral("Site notes")));
}

TEST_F(TestTimeTest, WithoutSiteDataNothingIsComputed) {
  // No site data has been created, so Run returns 1 and must not create the special instructions
  // as a side effect.
  CTestTime run;
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(CDSpecialInstructions::GetPointer(), nullptr);
}

}  // namespace
