/*
 * Tests the site data object on its own, without a document: its section text, checksum, feature
 * mask, and the screens it makes available in the navigator. Results often depend on the hardware
 * and firmware held by the general configuration object, so a test sets those first, then the site
 * flags, and then asks for the mask or refreshes the screens. All three are shared instances, and
 * a test that loops over cases releases and fetches them again so that no case inherits values
 * from the one before.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

#include "datamodel/SiteData.h"
#include "datamodel/SiteDataTestFile.h"
#include "support/ScriptedUiServices.h"

namespace {

// The raw pointers do not own the shared objects. After FreshConfigObjects::Release they dangle
// until SetUp is called again, which is why the loops below call the two as a pair.
class SiteDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    general_ = CDConfigGeneral::GetInstance();
    nav_ = CDScreenNav::GetInstance();
    site_ = CDSiteData::GetInstance();
  }
  // Takes a screen id, not a position: the navigator first turns the id into the index of its
  // entry.
  bool Available(std::uint16_t id) const { return nav_->GetEntry(nav_->GetScreenIndex(id)).available != 0; }

  FreshConfigObjects fresh_;
  CDConfigGeneral* general_ = nullptr;
  CDScreenNav* nav_ = nullptr;
  CDSiteData* site_ = nullptr;
};

// n must be 0 to 31. The shift is done on an unsigned 32-bit value, so Bit(31) is well defined.
constexpr std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// A whole "[Site Data]:" section as this program writes it, every field away
// from its default.
const QString kSavedSection = QStringLiteral(
    "[Site Data]:\n"
    "No Switched Signs:5\n"
    "VA Req'd:0\n"
    "MC Req'd:1\n"
    "CLF Req'd:1\n"
    "NBT CLF Req'd:1\n"
    "MTC Req'd:1\n"
    "UTC Req'd:1\n"
    "HC Req'd:1\n"
    "BP Req'd:1\n"
    "EV Req'd:1\n"
    "PT Req'd:1\n"
    "PT Flashing Req'd:1\n"
    "MSO Req'd:1\n"
    "SDE/SA Req'd:1\n"
    "Parallel Stages Req'd:1\n"
    "Linked FT Req'd:1\n"
    "FT To Cur Max Req'd:1\n"
    "Grp DFM Req'd:0\n"
    "RLM Req'd:1\n"
    "Last Red Req'd:1\n"
    "Integ LMU Req'd:1\n"
    "Integ OTU Req'd:1\n"
    "Integ OMU Req'd:1\n"
    "Integ U/D Req'd:0\n"
    "Stored Dems Ignored:1\n"
    "Fail to Flash req'd:1\n"
    "Flexible Lamp Seq req'd:1\n"
    "Level 3 Download req'd:1\n"
    "Extend All Red Req'd:1\n"
    "Export Config:1\n"
    "On Street Config:1\n"
    "PT priority Level:1\n"
    "EV priority Level:2\n"
    "HC priotity Level:3\n"
    "MC priority Level:4\n"
    "UTC priority Level:5\n"
    "MOVA priority Level:6\n"
    "MSO priority Level:7\n"
    "Sel FT/VA priority Level:8\n"
    "CLF priority Level:9\n"
    "BP priority Level:10\n"
    "VA priority Level:11\n"
    "FT priority Level:12\n"
    "LRT priority Level:200\n"
    "RedCorrespondenceReq:0\n"
    "AmberCorrespondenceReq:1\n"
    "SwitchSignCorrespondenceReq:0\n"
    "DefaultsFile:standard47514.QDF\n"
    "FlashOnTime:-1\n"
    "FlashOffTime:500\n"
    "Complexity:3\n"
    "Ripple Change Req'd:1\n"
    "Kerbside Mat Test Output Signal: MAT:1 \n"
    "Puffin/Toucan Facilities Req'd:1\n"
    "Standalone Manual Req'd:1\n"
    "Holiday Clock Req'd:1\n"
    "Software Fail Flashing Req'd:1\n"
    "Ignore Reds and Ambers during SW Fail Flash:1\n"
    "Serial Mova Req'd:1\n"
    "Freestanding OTU Req'd:1\n"
    "Aud Channel 1:1\n"
    "Aud Channel 2:1\n"
    "Serial UTC Req'd:1\n"
    "MOVAMode:1\n"
    "QuietInitialisation:1\n"
    "Automatic Allocation:0\n"
    "Auto GA Appearance:1\n"
    "LRT Mode Required:1\n"
    "**EOO\n");

TEST_F(SiteDataTest, ANewSiteHasTheDefaults) {
  EXPECT_EQ(site_->GetVAReqd(), 1);
  EXPECT_EQ(site_->GetGrpDFMReqd(), 1);
  EXPECT_EQ(site_->GetIntegUDReqd(), 1);
  EXPECT_EQ(site_->GetRedCorrespondenceReq(), 1);
  EXPECT_EQ(site_->GetAmberCorrespondenceReq(), 0);
  EXPECT_EQ(site_->GetSwitchSignCorrespondenceReq(), 1);
  EXPECT_EQ(site_->GetAutomaticAllocation(), 1);
  // 400 is 0x0190, the value from which the flash time case of the checksum test starts.
  EXPECT_EQ(site_->GetFlashOnTime(), 400);
  EXPECT_EQ(site_->GetFlashOffTime(), 400);
  EXPECT_EQ(site_->GetDefaultsFile(), QStringLiteral("standard.QDF"));
  EXPECT_TRUE(site_->GetKerbsideMatTestOutput()->isEmpty());
  EXPECT_EQ(CDSiteData::GetSectionHeader(), QStringLiteral("[Site Data]:"));
}

TEST_F(SiteDataTest, ASavedSectionLoadsAndSavesByteForByte) {
  // SectionBody removes the header line, since Load starts with the first line after it.
  ASSERT_EQ(LoadSectionText(*site_, SectionBody(kSavedSection)), 0);
  // -1 shows that the flash time is read as a signed number, while the LRT level of 200 needs a
  // field that reaches beyond 127.
  EXPECT_EQ(site_->GetFlashOnTime(), -1);
  EXPECT_EQ(site_->GetLRTPriorityLevel(), 200);
  // The value begins right after the colon of its label and runs to the line end, so its blanks
  // and its own colon are kept.
  EXPECT_EQ(*site_->GetKerbsideMatTestOutput(), QStringLiteral(" MAT:1 "));
  EXPECT_EQ(SaveSectionText(*site_), kSavedSection);
  EXPECT_TRUE(Ui().Messages().empty());
}

// Four kinds of bad line: 300 is above the 255 a byte can hold, 65538 would wrap to 2 in 16 bits,
// one number is missing, and one line has no label the section knows.
TEST_F(SiteDataTest, ValuesTheirFieldCannotHoldAndUnreadableLinesAreReported) {
  const QString body = QStringLiteral(
      "No Switched Signs:300\n"
      "Complexity:65538\n"
      "MOVA priority Level:\n"
      "Nonsense\n"
      "**EOO\n");
  // Read before the load, because a refused line must leave its field at the value it had.
  const std::uint8_t signs = site_->GetNoSwitchedSigns();
  const auto complexity = site_->GetComplexity();
  EXPECT_EQ(LoadSectionText(*site_, body), 1);
  EXPECT_EQ(site_->GetNoSwitchedSigns(), signs);
  EXPECT_EQ(site_->GetComplexity(), complexity);
  // One message for each bad line: the load goes on after the first error and reports failure
  // through its return value at the end.
  EXPECT_EQ(Ui().CountShown(42049), 4);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDSiteData::No Switched Signs:300")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDSiteData::MOVA priority Level:")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDSiteData::Nonsense")));
}

// A later field adds nothing while it holds its start value, otherwise its value plus one.
// Automatic Allocation starts at 1, so 0 adds 1 and 2 adds 3. This keeps the checksum of a section
// unchanged where such a field was never touched.
TEST_F(SiteDataTest, ChecksumAddsLaterFieldsOnlyWhenTheyDifferFromTheirStartValues) {
  struct Case {
    const char* what;
    std::function<void(CDSiteData&)> change;
    int added;
  };
  // Text adds each character code plus one, so "AB" gives 65 + 66 + 2 = 133. The flash time is
  // summed byte by byte: 0x01 + 0x90 becomes 0x02 + 0x90, which is 1 more, whereas adding the low
  // byte alone would show no change.
  const std::vector<Case> cases = {
      {"MOVA priority 3", [](CDSiteData& s) { s.SetMOVAPriorityLevel(3); }, 4},
      {"LRT priority 7", [](CDSiteData& s) { s.SetLRTPriorityLevel(7); }, 8},
      {"Automatic Allocation 0", [](CDSiteData& s) { s.SetAutomaticAllocation(0); }, 1},
      {"Automatic Allocation 2", [](CDSiteData& s) { s.SetAutomaticAllocation(2); }, 3},
      {"Auto GA Appearance", [](CDSiteData& s) { s.SetAutoGAAppearance(1); }, 2},
      {"Ripple Change", [](CDSiteData& s) { s.SetRippleChangeReqd(1); }, 2},
      {"Kerbside mat", [](CDSiteData& s) { s.SetKerbsideMatTestOutput("AB"); }, 'A' + 'B' + 2},
      {"Last Red", [](CDSiteData& s) { s.SetLastRedReqd(1); }, 2},
      {"LRT Mode", [](CDSiteData& s) { s.SetLRTModeRequired(1); }, 2},
      {"Aud Channel 2", [](CDSiteData& s) { s.SetAudChannel2(1); }, 2},
      {"Quiet Initialisation", [](CDSiteData& s) { s.SetQuietInitialisation(1); }, 2},
      // Fields counted every time change the sum by their value only.
      {"MC Req'd", [](CDSiteData& s) { s.SetMCReqd(1); }, 1},
      {"Amber correspondence", [](CDSiteData& s) { s.SetAmberCorrespondenceReq(1); }, 1},
      {"Flash on time 0x0190 to 0x0290", [](CDSiteData& s) { s.SetFlashOnTime(0x0290); }, 1},
      {"Defaults file one letter longer", [](CDSiteData& s) { s.SetDefaultsFile("standard.QDFX"); }, 'X' + 1},
  };
  for (const Case& c : cases) {
    // Each change is measured from the defaults, so the cases do not add up.
    FreshConfigObjects::Release();
    SetUp();
    const int before = ChecksumOf(*site_);
    c.change(*site_);
    // The checksum wraps at 256, so the difference is compared in its low 8 bits: from 250, adding
    // 8 gives 2, and (2 - 250) & 0xFF is 8 again.
    EXPECT_EQ((ChecksumOf(*site_) - before) & 0xFF, c.added & 0xFF) << c.what;
  }
}

// The conversion needs all three conditions: a compatibility number below 5, UTC required, and no
// integral OTU. The cases 4 and 5 mark the boundary, and the others each take one condition away.
TEST_F(SiteDataTest, OldFilesWithUtcAndNoIntegralOtuMeantAFreeStandingOtu) {
  struct Case {
    int compatibility;
    int utc;
    int integralOtu;
    int freestanding;
  };
  const std::vector<Case> cases = {
      {4, 1, 0, 1}, {3, 1, 0, 1}, {5, 1, 0, 0}, {4, 0, 0, 0}, {4, 1, 1, 0}, {14, 1, 0, 0},
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    // The compatibility number lives in the general configuration, so that section has to be
    // loaded before the site data is checked.
    ASSERT_EQ(LoadSectionText(*general_, QStringLiteral("CompatibilityNo:%1\n**EOO\n").arg(c.compatibility)),
              0);
    ASSERT_EQ(LoadSectionText(
                  *site_,
                  QStringLiteral("UTC Req'd:%1\nInteg OTU Req'd:%2\n**EOO\n").arg(c.utc).arg(c.integralOtu)),
              0);
    // Calculating the checksum is also what carries out the conversion, so the flag is read only
    // after this call.
    const std::uint8_t crc = ChecksumOf(*site_);
    EXPECT_EQ(site_->GetFreestandingOTUReqd(), c.freestanding)
        << c.compatibility << " " << c.utc << c.integralOtu;
    // The correction follows the checksum: the file is checked as it was written.
    if (c.freestanding) {
      // A second calculation differs because the flag, now 1, is counted as a changed field.
      EXPECT_NE(ChecksumOf(*site_), crc);
    }
  }
}

// The limit is 8 for the default firmware and 32 for 47514, and falls back to 8 when there is no
// general configuration to ask. general_ must not be used after the DeleteInstance call.
TEST_F(SiteDataTest, MaxSwitchedSignsFollowTheFirmware) {
  EXPECT_EQ(CDSiteData::GetMaxSwitchedSigns(), 8);
  general_->SetConType(QStringLiteral("47514 ISS 1"));
  EXPECT_EQ(CDSiteData::GetMaxSwitchedSigns(), 32);
  CDConfigGeneral::DeleteInstance();
  EXPECT_EQ(CDSiteData::GetMaxSwitchedSigns(), 8);
}

// Murv needs at least KX512 ISS 28, and 47514 counts as later than that; Pelko, including its LED
// model, needs 47514 ISS 6. No case answers 1 to both questions, and Vimbo answers 0 to both.
TEST_F(SiteDataTest, LastRedMonitoringDependsOnModelAndFirmware) {
  struct Case {
    const char* hardware;
    const char* firmware;
    int murv;
    int pelko;
  };
  const std::vector<Case> cases = {
      {"Murv", "KX512 ISS 27", 0, 0}, {"Murv", "KX512 ISS 28", 1, 0},     {"Murv", "47514 ISS 6", 1, 0},
      {"Pelko", "47514 ISS 5", 0, 0}, {"Pelko LED", "47514 ISS 6", 0, 1}, {"Vimbo", "47514 ISS 6", 0, 0},
  };
  // Set once for all cases, so the differences between them come from the model and firmware
  // alone.
  site_->SetLastRedReqd(1);
  for (const Case& c : cases) {
    general_->SetConHardware(QString::fromUtf8(c.hardware));
    general_->SetConType(QString::fromUtf8(c.firmware));
    EXPECT_EQ(CDSiteData::IsLastRedReqdMurv(), c.murv) << c.hardware << " " << c.firmware;
    EXPECT_EQ(CDSiteData::IsLastRedReqdPelko(), c.pelko) << c.hardware << " " << c.firmware;
  }
  // Without a general configuration the model is unknown and the answer is 0, even though the site
  // flag is still set.
  CDConfigGeneral::DeleteInstance();
  EXPECT_EQ(CDSiteData::IsLastRedReqdMurv(), 0);
}

TEST_F(SiteDataTest, WithoutSpeedDiscriminationDataTheSdeKindsFollowTheMissingObjectRule) {
  site_->SetSdeSaReqd(1);
  EXPECT_EQ(site_->IsSdeSaReqd(0), 1);
  EXPECT_EQ(site_->IsSdeSaReqd(1), 1);
  EXPECT_EQ(site_->IsSdeSaReqd(2), 0);
  // 258 is 0x102, whose low byte is 2, so it must give the same answer as kind 2 above.
  EXPECT_EQ(site_->IsSdeSaReqd(258), 0);  // only the low 8 bits of the kind count
  EXPECT_EQ(site_->IsSdeSaReqd(7), 1);
}

// Only 2 and 3 are translated, to levels 5 and 10; other values pass through unchanged. So 4 ranks
// below 3, and negative values stay negative down to the 16-bit minimum.
TEST_F(SiteDataTest, ComplexityLevels) {
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1},   {2, 5},          {3, 10},
                                                  {4, 4}, {-1, -1}, {-32768, -32768}};
  for (auto [complexity, level] : cases) {
    site_->SetComplexity(static_cast<std::int16_t>(complexity));
    EXPECT_EQ(site_->ComplexityLevel(), level) << complexity;
  }
}

// Every bit in "on" must be set and every bit in "off" clear. Bits named in neither are not
// checked, so a case states only what it is about.
TEST_F(SiteDataTest, FeatureMaskBitsFollowFacilitiesModelAndFirmware) {
  struct Case {
    const char* what;
    const char* hardware;
    const char* firmware;
    std::function<void(CDSiteData&)> set;
    std::uint32_t on;
    std::uint32_t off;
  };
  // Neighbouring cases differ in one condition. ELV hardware moves the LMU from bits 8 and 22 to
  // 20 and 23; crossings add bit 21 from KX513; linked FT clears bit 1 unless the firmware is
  // 47514 and the current maximum option is set. Bit 19 has several sources: serial UTC from
  // 47514, MOVA mode, and serial MOVA even on KX512.
  const std::vector<Case> cases = {
      {"defaults", "Murv", "KX512 ISS 25", [](CDSiteData&) {}, Bit(1) | Bit(14) | Bit(22), Bit(0) | Bit(23)},
      {"linked FT with KX513", "Murv", "KX513 ISS 1",
       [](CDSiteData& s) { s.SetLinkedFTReqd(1), s.SetFTToCurMaxReqd(1); }, Bit(6), Bit(1)},
      {"linked FT with 47514", "Murv", "47514 ISS 1",
       [](CDSiteData& s) { s.SetLinkedFTReqd(1), s.SetFTToCurMaxReqd(1); }, Bit(1) | Bit(6), 0},
      {"linked FT with 47514 no cur max", "Murv", "47514 ISS 1", [](CDSiteData& s) { s.SetLinkedFTReqd(1); },
       Bit(6), Bit(1)},
      {"last red on Murv", "Murv", "KX512 ISS 28", [](CDSiteData& s) { s.SetLastRedReqd(1); }, Bit(24),
       Bit(28)},
      {"last red on Pelko", "Pelko", "47514 ISS 6", [](CDSiteData& s) { s.SetLastRedReqd(1); },
       Bit(25) | Bit(28), Bit(24)},
      {"last red on Vimbo", "Vimbo", "47514 ISS 6", [](CDSiteData& s) { s.SetLastRedReqd(1); }, 0,
       Bit(24) | Bit(28) | Bit(25)},
      {"LMU on ELV", "Vimbo ELV", "KX513 ISS 1", [](CDSiteData& s) { s.SetIntegLMUReqd(1); },
       Bit(20) | Bit(23), Bit(8) | Bit(22)},
      {"LMU not ELV", "Vimbo", "KX513 ISS 1", [](CDSiteData& s) { s.SetIntegLMUReqd(1); }, Bit(8) | Bit(22),
       Bit(20) | Bit(23)},
      {"crossings before KX513", "Murv", "KX512 ISS 28", [](CDSiteData& s) { s.SetPuffinToucanReqd(1); },
       Bit(17), Bit(21)},
      {"crossings from KX513", "Murv", "KX513 ISS 1", [](CDSiteData& s) { s.SetPuffinToucanReqd(1); },
       Bit(17) | Bit(21), 0},
      {"serial UTC before 47514", "Murv", "KX513 ISS 12", [](CDSiteData& s) { s.SetSerialUTCReqd(1); }, 0,
       Bit(19)},
      {"serial UTC from 47514", "Murv", "47514 ISS 1", [](CDSiteData& s) { s.SetSerialUTCReqd(1); }, Bit(19),
       0},
      {"MOVA mode", "Murv", "47514 ISS 1", [](CDSiteData& s) { s.SetMOVAMode(1); }, Bit(19) | Bit(26), 0},
      {"serial MOVA", "Murv", "KX512 ISS 1", [](CDSiteData& s) { s.SetSerialMovaReqd(1); }, Bit(19), 0},
      {"modes", "Murv", "",
       [](CDSiteData& s) {
         // Fourteen flags are set together against fourteen expected bits. A bit that is never set
         // shows up here, but two bits exchanged with each other would not.
         s.SetCLFReqd(1), s.SetNBTCLFReqd(1), s.SetMTCReqd(1), s.SetUTCReqd(1), s.SetRLMReqd(1);
         s.SetExtendAllRedReqd(1), s.SetBPReqd(1), s.SetEVReqd(1), s.SetSdeSaReqd(1), s.SetHCReqd(1);
         s.SetMSOReqd(1), s.SetExportConfigQuiet(1), s.SetHolidayClockReqd(1), s.SetLRTModeRequired(1);
       },
       Bit(2) | Bit(3) | Bit(4) | Bit(5) | Bit(7) | Bit(9) | Bit(10) | Bit(11) | Bit(12) | Bit(13) | Bit(15) |
           Bit(16) | Bit(18) | Bit(27),
       Bit(29) | Bit(30) | Bit(31)},
  };
  for (const Case& c : cases) {
    FreshConfigObjects::Release();
    SetUp();
    general_->SetConHardware(QString::fromUtf8(c.hardware));
    general_->SetConType(QString::fromUtf8(c.firmware));
    c.set(*site_);
    const std::uint32_t mask = site_->FeatureMask();
    // Comparing with c.on rather than with zero demands all of the bits, not just one of them.
    EXPECT_EQ(mask & c.on, c.on) << c.what;
    EXPECT_EQ(mask & c.off, 0u) << c.what;
  }
}

// A screen has to pass two tests: the complexity level must reach its threshold, and the feature
// bit it asks for must be set. With the defaults, screens 13 and 16 fail both and screen 30 fails
// the first.
TEST_F(SiteDataTest, VaOnlyAtComplexityZeroHidesTheExportScreens) {
  site_->UpdateScreenNav();
  EXPECT_FALSE(Available(13));  // "Lamp Sequence(s)": threshold 10, bit 16
  EXPECT_FALSE(Available(16));  // "Phase Starting and Leaving Periods": threshold 5, bit 16
  EXPECT_TRUE(Available(15));
  EXPECT_FALSE(Available(30));  // threshold 5

  site_->SetExportConfigQuiet(1);
  // Complexity 3 is level 10, just enough for the highest threshold used here.
  site_->SetComplexity(3);
  site_->UpdateScreenNav();
  EXPECT_TRUE(Available(13));
  EXPECT_TRUE(Available(16));
  EXPECT_TRUE(Available(30));
}

// "Complexity:" is a signed field: -1 from a file is level -1, below every
// screen's threshold, not 65535 above them all.
TEST_F(SiteDataTest, ComplexityMinusOneIsLevelMinusOneAndReachesNoThreshold) {
  // With the export bit supplied, screens 13 and 16 can only be held back by the level.
  site_->SetExportConfigQuiet(1);
  ASSERT_EQ(LoadSectionText(*site_, QStringLiteral("Complexity:-1\n**EOO\n")), 0);
  EXPECT_EQ(site_->GetComplexity(), -1);
  EXPECT_EQ(site_->ComplexityLevel(), -1);
  // The line breaks on both sides make sure the whole line matches, not the start of a longer
  // value.
  EXPECT_TRUE(SaveSectionText(*site_).contains(QStringLiteral("\nComplexity:-1\n")));
  site_->UpdateScreenNav();
  EXPECT_FALSE(Available(15));  // threshold 0
  EXPECT_FALSE(Available(34));  // threshold 1
  EXPECT_FALSE(Available(16));  // threshold 5
  EXPECT_FALSE(Available(13));  // threshold 10

  // Level 0 brings back the screen with threshold 0, so reaching a threshold means being equal to
  // it or above.
  site_->SetComplexity(0);
  site_->UpdateScreenNav();
  EXPECT_TRUE(Available(15));
  EXPECT_FALSE(Available(13));
}

// Complexity 2 counts as level 5: screen 16 is reached only because the level, not the raw 2, is
// compared with its threshold, while 10 stays out of reach.
TEST_F(SiteDataTest, ComplexityTwoReachesThresholdsUpToFive) {
  site_->SetExportConfigQuiet(1);
  site_->SetComplexity(2);
  site_->UpdateScreenNav();
  EXPECT_TRUE(Available(15));   // threshold 0
  EXPECT_TRUE(Available(34));   // threshold 1
  EXPECT_TRUE(Available(16));   // threshold 5
  EXPECT_FALSE(Available(13));  // threshold 10
}

TEST_F(SiteDataTest, APedestrianKitDropsItsScreensAndSwitchingBackRestoresThem) {
  general_->SetConType(QStringLiteral("KX513 ISS 1"));
  site_->SetExportConfigQuiet(1);
  site_->SetUTCReqd(1);
  site_->SetCLFReqd(1);
  site_->SetRLMReqd(1);
  site_->SetSdeSaReqd(1);
  site_->SetComplexity(3);
  site_->UpdateScreenNav();
  // The flags and complexity set above make all five screens available first, so their loss below
  // is due to the kit type alone.
  const std::vector<std::uint16_t> pedestrianDrops = {16, 19, 20, 37, 49};
  for (std::uint16_t id : pedestrianDrops) EXPECT_TRUE(Available(id)) << id;

  general_->SetKitTypeOptions(3);  // pedestrian
  // The kit type lives in the general configuration, so the screens are worked out again after
  // each change to it.
  site_->UpdateScreenNav();
  for (std::uint16_t id : pedestrianDrops) EXPECT_FALSE(Available(id)) << id;
  // Screens 18 and 35 stay, so the pedestrian kit removes particular screens and not the whole
  // set.
  EXPECT_TRUE(Available(18));
  EXPECT_TRUE(Available(35));

  general_->SetKitTypeOptions(0);
  site_->UpdateScreenNav();
  // The site flags were not touched by the switch, so a refresh is enough to bring the screens
  // back.
  for (std::uint16_t id : pedestrianDrops) EXPECT_TRUE(Available(id)) << id;
}

TEST_F(SiteDataTest, TheChecksumRefreshesTheScreens) {
  site_->SetHCReqd(1);
  // Setting the flag alone does not touch the navigator; the screen appears only once the checksum
  // is calculated, as a side effect. Code that reads the screens after changing a flag needs a
  // refresh first.
  EXPECT_FALSE(Available(42));
  ChecksumOf(*site_);
  EXPECT_TRUE(Available(42));
  // Becoming available does not mark a screen as visited.
  EXPECT_FALSE(nav_->IsScreenVisited(42));
}

// Storing 0 resets the lamp sequences even if the value was already 0; storing 1 leaves them
// alone. The quiet setter resets them in the same way but shows no message.
TEST_F(SiteDataTest, AUkConfigurationResetsTheLampSequencesEveryTime) {
  site_->SetExportConfig(0);  // no lamp sequences: nothing to reset
  EXPECT_TRUE(Ui().Messages().empty());

  general_->SetConType(QStringLiteral("KX512 ISS 25"));
  ASSERT_NE(CDLampSequence::New(), nullptr);
  CDLampSequence& first = *CDLampSequence::GetSequence(0);
  // Takes the expected title from the sequence itself by applying the UK defaults once, so the
  // test does not depend on the wording.
  const QString ukTitle = [&] {
    first.SetUKDefaults(false);
    return first.GetSequenceTitle();
  }();
  struct Case {
    std::uint8_t value;
    bool quiet;
    bool reset;
  };
  // The second case repeats the first: it would fail if the setter did nothing for an unchanged
  // value.
  const std::vector<Case> cases = {{0, false, true}, {0, false, true}, {1, false, false}, {0, true, true}};
  for (const Case& c : cases) {
    Ui().ClearRecord();
    // Gives the sequence a title that differs from the default before every case, so that a reset
    // can be seen each time.
    ASSERT_TRUE(first.SetSequenceTitle(QStringLiteral("Changed")));
    c.quiet ? site_->SetExportConfigQuiet(c.value) : site_->SetExportConfig(c.value);
    EXPECT_EQ(site_->GetExportConfig(), c.value);
    EXPECT_EQ(first.GetSequenceTitle(), c.reset ? ukTitle : QStringLiteral("Changed"))
        << int{c.value} << c.quiet;
    // Message 42207 is expected only when a reset happens through the setter that is not quiet.
    EXPECT_EQ(Ui().WasShown(42207), c.reset && !c.quiet) << int{c.value} << c.quiet;
  }
}

}  // namespace

// A line break or the end marker inside a value would end its line or section early on reload, so
// both setters refuse them, the marker even in the middle of a word. Control characters such as
// 0x07 and 0x7F are refused as well.
TEST_F(SiteDataTest, TextsThatWouldBreakTheSectionAreRefusedAndNothingIsStored) {
  // The comma, blank and dots in this name show that ordinary punctuation is accepted.
  const QString kept = QStringLiteral("standard, 2.QDF");
  ASSERT_TRUE(site_->SetDefaultsFile(kept));
  ASSERT_TRUE(site_->SetKerbsideMatTestOutput(kept));
  for (const char* text : {"x.QDF\n**EOO", "x.QDF\r", "**EOO", "a**EOOb", "bell\x07", "del\x7F"}) {
    const QString unsafe = QString::fromLatin1(text);
    EXPECT_FALSE(site_->SetDefaultsFile(unsafe)) << text;
    EXPECT_FALSE(site_->SetKerbsideMatTestOutput(unsafe)) << text;
    EXPECT_EQ(site_->GetDefaultsFile(), kept) << text;
    EXPECT_EQ(*site_->GetKerbsideMatTestOutput(), kept) << text;
  }
  // The section reloads with every field it was saved with.
  const QString saved = SaveSectionText(*site_);
  // The text is loaded into new objects, so the values compared below can only have come from it.
  FreshConfigObjects::Release();
  SetUp();
  ASSERT_EQ(LoadSectionText(*site_, SectionBody(saved)), 0);
  EXPECT_EQ(site_->GetDefaultsFile(), kept);
  EXPECT_EQ(SaveSectionText(*site_), saved);
}
