/*
 * Feeds single records of the general screens through an import and checks what arrives in the
 * site data, the general configuration, the lamp sequences and the sign drives. Run imports the
 * given records and returns the importer, whose errors and warnings are compared as whole texts,
 * so their order counts as well. The data model lives in singletons; a test that imports more than
 * once calls StartAfresh in between, or values of the import before would decide the result.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"

// The general data of a Pim site file: customer and site texts, references
// and people, supply and lamp load, facilities and switched signs.
namespace {

using PimGeneralScreensTest = PimScreenTest;

// Fetched anew at each call, so no reference is held across a StartAfresh. The object must exist
// by then, because the pointer is dereferenced unchecked.
CDConfigGeneral& General() { return *CDConfigGeneral::GetPointer(); }
CDSiteData& Site() { return *CDSiteData::GetPointer(); }

// Whole warning texts, so that Occurrences can count how often an import added each of them.
const QString kRlmWarning = QStringLiteral("Pim Red Lamp Monitoring data has not been imported");
const QString kClfWarning = QStringLiteral("Pim CLF data has not been imported");

TEST_F(PimGeneralScreensTest, TextRecordsStoreTheirNamesWithoutThePaddingDots) {
  // Each row names the getter to read back through a pointer to member, so one loop serves all the
  // texts. Most rows lose only the dots at the end, and a single dot inside stays, as in
  // "DRG/12.A". SITE differs: each run of dots becomes one blank, the last run too, which leaves a
  // blank at the end. EM differs as well: the letters EM in front of the number are dropped.
  const struct {
    const char* screen;
    const char* keyword;
    const char* value;
    QString (CDConfigGeneral::*get)() const;
    const char* stored;
  } cases[] = {
      {"0010", "CUSTNAME", "COUNTY COUNCIL....", &CDConfigGeneral::GetCustomerName, "COUNTY COUNCIL"},
      {"0010", "SITE", "MAIN...ROAD..JUNCTION....", &CDConfigGeneral::GetIntersectionDescription,
       "MAIN ROAD JUNCTION "},
      {"0010", "DRNG", "DRG/12.A...", &CDConfigGeneral::GetCustomerDrawing, "DRG/12.A"},
      {"0010", "CENG", "J SMITH..", &CDConfigGeneral::GetCustomerEng, "J SMITH"},
      {"0010", "TEL", "0123 456...", &CDConfigGeneral::GetCustomerTel, "0123 456"},
      {"0020", "ORDNUM", "PO77....", &CDConfigGeneral::GetOrder, "PO77"},
      {"0020", "WO", "W42.", &CDConfigGeneral::GetWO, "W42"},
      {"0020", "EM", "EM1234....", &CDConfigGeneral::GetEM, "1234"},
      {"0020", "INSTBY", "FITTERS..", &CDConfigGeneral::GetInstalledBy, "FITTERS"},
      {"0020", "RDBY", "CIVILS..", &CDConfigGeneral::GetCivilsBy, "CIVILS"},
      {"0020", "PENG", "A JONES..", &CDConfigGeneral::GetConfiguredBy, "A JONES"},
  };
  for (const auto& c : cases) {
    StartAfresh();
    Run(Screen(c.screen, {{c.keyword, QLatin1String(c.value)}}));
    EXPECT_EQ((General().*c.get)(), QLatin1String(c.stored)) << c.keyword;
    EXPECT_TRUE(CPimImport::GetPointer()->Errors().isEmpty()) << c.keyword;
  }
}

TEST_F(PimGeneralScreensTest, ALeadingRunOfDotsInTheSiteBecomesOneBlank) {
  // A single dot between two words becomes a blank too, unlike the dot inside a drawing number.
  Run(Screen("0010", {{"SITE", "....HIGH.STREET"}}));
  EXPECT_EQ(General().GetIntersectionDescription(), QStringLiteral(" HIGH STREET"));
}

TEST_F(PimGeneralScreensTest, TheLaterOfCrefAndContidGivesTheSerialNumber) {
  // Both orders are run, since either keyword alone would fill the same field; the record read
  // last wins, whichever keyword it has.
  Run(Screen("0020", {{"CONTID", "C1.."}, {"CREF", "R2.."}}));
  EXPECT_EQ(General().GetSerialNo(), QStringLiteral("R2"));
  StartAfresh();
  Run(Screen("0020", {{"CREF", "R2.."}, {"CONTID", "C1.."}}));
  EXPECT_EQ(General().GetSerialNo(), QStringLiteral("C1"));
}

TEST_F(PimGeneralScreensTest, ATextThatWouldBreakTheFileIsReportedAndNotStored) {
  // A value set beforehand shows that a refused text leaves the old one in place instead of
  // clearing it.
  General().SetCustomerName(QStringLiteral("KEPT"));
  const CPimImport& import =
      Run(Screen("0010", {{"CUSTNAME", "A**EOO"}}) + Screen("0020", {{"PENG", "x**EOO"}}));
  EXPECT_EQ(General().GetCustomerName(), QStringLiteral("KEPT"));
  // The error quotes the value with a blank after the stars, so the report itself does not contain
  // the refused sequence.
  EXPECT_EQ(import.Errors(), RecordError("0010", "CUSTNAME", QStringLiteral("A** EOO")) +
                                 RecordError("0020", "PENG", QStringLiteral("x** EOO")));
}

TEST_F(PimGeneralScreensTest, SupplyFiguresAreNumbersWhenSet) {
  // The two values set here must survive: the voltage is met by a record of dots and by one that
  // is no number, the peak current by one above 255.
  General().SetVolts(1);
  General().SetPeakCurrent(9);
  const CPimImport& import = Run(Screen(
      "0030",
      {{"FREQ", "50"}, {"PWR", " 1200"}, {"VOLTAGE", "....."}, {"MAXCURR", "300"}, {"VOLTAGE", "ABC"}}));
  // The blank in front of 1200 does not stop it from being read as a number. The errors come in
  // record order, and the dots add none.
  EXPECT_EQ(General().GetFreq(), 50);
  EXPECT_EQ(General().GetTotalPower(), 1200);
  EXPECT_EQ(General().GetVolts(), 1) << "dots mean no value";
  EXPECT_EQ(General().GetPeakCurrent(), 9) << "300 does not fit the peak current";
  EXPECT_EQ(import.Errors(), RangeError("0030", "MAXCURR", QStringLiteral("300"), "0 to 255") +
                                 NoNumberError("0030", "VOLTAGE", QStringLiteral("ABC"), "0 to 65535"));
}

TEST_F(PimGeneralScreensTest, TheDimmingTextIsStoredOnlyAfterADimRecordWithYes) {
  // The old text must be gone after the import, although neither DV record follows a DIM record
  // with Y.
  General().SetDimming(QStringLiteral("OLD"));
  Run(Screen("0030", {{"DV", "NIGHT.."}, {"DIM", "N"}, {"DV", "NIGHT.."}}));
  EXPECT_EQ(General().GetDimming(), QString());

  StartAfresh();
  Run(Screen("0030", {{"DIM", "Y"}, {"DV", "140"}}));
  EXPECT_EQ(General().GetDimming(), QStringLiteral("140"));

  // The dimming voltage is one of those the General Junction Data screen
  // offers, or a line; the padding of an unset field is no dimming.
  const auto refused = [](const char* value) {
    // Builds the whole error line for one refused value. The adjacent literals join into one
    // string, in which %1 is the only place to fill.
    return QStringLiteral(
               "Unable to import for Pim screen [0030]  item [DV        ]  data [%1]: the dimming voltage is "
               "none of "
               "160, 140, 120, 154, 27.5, so no dimming voltage was imported\r\n")
        .arg(QLatin1String(value));
  };
  // These are refused for different reasons: some are no numbers, the others are numbers that are
  // not on the offered list. Each leaves the dimming empty and gives one error.
  for (const char* value : {"NIGHT..", "abc", "-5", "99999", "2.5"}) {
    StartAfresh();
    const CPimImport& import = Run(Screen("0030", {{"DIM", "Y"}, {"DV", value}}));
    EXPECT_EQ(General().GetDimming(), QString()) << value;
    EXPECT_EQ(import.Errors(), refused(value));
  }
  // "0154" is accepted as 154 and stored without its zero, while the dots store nothing and raise
  // no error.
  for (const auto& [value, stored] :
       {std::pair{"27.5", "27.5"}, std::pair{"0154", "154"}, std::pair{".....", ""}}) {
    StartAfresh();
    const CPimImport& import = Run(Screen("0030", {{"DIM", "Y"}, {"DV", value}}));
    EXPECT_EQ(General().GetDimming(), QLatin1String(stored)) << value;
    EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
  }

  // A new import starts without the flag.
  StartAfresh();
  Run(Screen("0030", {{"DV", "NIGHT.."}}));
  EXPECT_EQ(General().GetDimming(), QString());
}

TEST_F(PimGeneralScreensTest, EachFacilityKeywordWithYesSetsItsOwnFlagOnly) {
  using Getter = std::uint8_t (CDSiteData::*)() const;
  // Pairs each keyword with the one flag it may set. FAILTF shares its flag with the LMU keywords,
  // which have a test of their own.
  const struct {
    const char* keyword;
    Getter flag;
  } facilities[] = {
      {"MC", &CDSiteData::GetMCReqd},           {"HCM", &CDSiteData::GetHCReqd},
      {"BP", &CDSiteData::GetBPReqd},           {"EV", &CDSiteData::GetEVReqd},
      {"PT", &CDSiteData::GetPTReqd},           {"MANSTPON", &CDSiteData::GetMSOReqd},
      {"MTCREQ", &CDSiteData::GetMTCReqd},      {"FLASH", &CDSiteData::GetPTFlashingReqd},
      {"LFTREQ", &CDSiteData::GetLinkedFTReqd}, {"FAILTF", &CDSiteData::GetIntegLMUReqd},
  };
  for (const auto& facility : facilities) {
    StartAfresh();
    Run(Screen("0040", {{facility.keyword, "N"}}));
    // With N all flags must read 0, so a keyword that ignored its value would show up here.
    for (const auto& other : facilities) EXPECT_EQ((Site().*other.flag)(), 0) << facility.keyword << " N";
    StartAfresh();
    Run(Screen("0040", {{facility.keyword, "Y"}}));
    // Both loops walk the same array by reference, so equal addresses mean the same row: that flag
    // must be 1 and each other one 0.
    for (const auto& other : facilities)
      EXPECT_EQ((Site().*other.flag)(), &other == &facility ? 1 : 0)
          << facility.keyword << " sets " << other.keyword;
  }
  StartAfresh();
  Run(Screen("0040", {{"SMD", "Y"}}));
  // This getter takes an index and so does not fit the Getter type of the table.
  EXPECT_EQ(Site().IsSdeSaReqd(0), 1);
}

TEST_F(PimGeneralScreensTest, AKeywordSearchedWithItsBlankDoesNotMatchALongerKeyword) {
  // The keyword field is padded with blanks to ten characters, so MC is found as "MC" and a blank.
  // "MCXX" and "EVM" begin like known keywords but lack the blank there.
  Run(Screen("0040", {{"MCXX", "Y"}, {"EVM", "Y"}}));
  EXPECT_EQ(Site().GetMCReqd(), 0);
  EXPECT_EQ(Site().GetEVReqd(), 0);
}

TEST_F(PimGeneralScreensTest, LampMonitoringKeywords) {
  const struct {
    const char* keyword;
    const char* value;
    // The last column serves twice, as the expected flag and as the expected number of warnings.
    // The integral LMU flag is 1 in each row, even for LMU with N; only LMU with Y also asks for
    // red lamp monitoring and warns.
    int redLampMonitoring;
  } cases[] = {{"LMU", "N", 0}, {"LMU2", "Y", 0}, {"LMU", "Y", 1}};
  for (const auto& c : cases) {
    StartAfresh();
    const CPimImport& import = Run(Screen("0040", {{c.keyword, QLatin1String(c.value)}}));
    EXPECT_EQ(Site().GetIntegLMUReqd(), 1) << c.keyword << c.value;
    EXPECT_EQ(Site().GetRLMReqd(), c.redLampMonitoring) << c.keyword << c.value;
    EXPECT_EQ(Occurrences(import.Warnings(), kRlmWarning), c.redLampMonitoring) << c.keyword << c.value;
  }
  StartAfresh();
  const CPimImport& twice = Run(Screen("0040", {{"LMU", "Y"}, {"LMU", "Y"}}));
  EXPECT_EQ(Occurrences(twice.Warnings(), kRlmWarning), 2)
      << "the warning is added each time its record occurs";
}

TEST_F(PimGeneralScreensTest, ClfIsNonBaseTimeUntilAnAltclfRecordTurnsItIntoBaseTime) {
  const CPimImport& import = Run(Screen("0040", {{"CLF", "Y"}}));
  EXPECT_EQ(Site().GetNBTCLFReqd(), 1);
  EXPECT_EQ(Site().GetCLFReqd(), 0);
  EXPECT_EQ(Occurrences(import.Warnings(), kClfWarning), 1);

  StartAfresh();
  // ALTCLF changes what an earlier CLF record set, so the order of the records decides. In the
  // reverse order below, CLF comes last and the result is non-base time again.
  Run(Screen("0040", {{"CLF", "Y"}}) + Screen("0615", {{"ALTCLF", "Y"}}));
  EXPECT_EQ(Site().GetNBTCLFReqd(), 0);
  EXPECT_EQ(Site().GetCLFReqd(), 1);

  StartAfresh();
  Run(Screen("0615", {{"ALTCLF", "Y"}}) + Screen("0040", {{"CLF", "Y"}}));
  EXPECT_EQ(Site().GetNBTCLFReqd(), 1);
  EXPECT_EQ(Site().GetCLFReqd(), 0);
}

TEST_F(PimGeneralScreensTest, AnIntegralOtuReplacesTheFreeStandingOneThatUtcAskedFor) {
  Run(Screen("0040", {{"UTC", "Y"}}));
  EXPECT_EQ(Site().GetUTCReqd(), 1);
  EXPECT_EQ(Site().GetFreestandingOTUReqd(), 1);
  EXPECT_EQ(Site().GetIntegOTUReqd(), 0);

  StartAfresh();
  // UTC alone sets the free-standing flag; the INTOTU record after it clears that flag and sets
  // its own, while UTC itself stays on.
  Run(Screen("0040", {{"UTC", "Y"}, {"INTOTU", "Y"}}));
  EXPECT_EQ(Site().GetUTCReqd(), 1);
  EXPECT_EQ(Site().GetFreestandingOTUReqd(), 0);
  EXPECT_EQ(Site().GetIntegOTUReqd(), 1);
}

TEST_F(PimGeneralScreensTest, GroupDfmAndFlexibleLampSequences) {
  const CPimImport& import = Run(Screen("0040", {{"GRPDFM", "Y"}, {"FLMPSEQ", "Y"}}));
  EXPECT_TRUE(import.IsGroupDfm());
  const CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  ASSERT_NE(sequences, nullptr);
  // Without this check the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(sequences->empty());
  for (const auto& sequence : *sequences) EXPECT_EQ(sequence->IsFlexible(), 1);
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(PimGeneralScreensTest, SwitchedSignsRebuildTheSignDrives) {
  const CPimImport& import = Run(Screen("0050", {{"SS", " 2"}}));
  // A count of 2 must give a drive S2 and no S3, so the drives follow the count and not just the
  // stored number.
  EXPECT_EQ(Site().GetNoSwitchedSigns(), 2);
  const CAspectDriveList& drives = CDInputsOutputs::GetPointer()->m_aspectDrives;
  EXPECT_NE(drives.FindAspectDriveIndex(QStringLiteral("S2")), CAspectDriveList::kNone);
  EXPECT_EQ(drives.FindAspectDriveIndex(QStringLiteral("S3")), CAspectDriveList::kNone);
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(PimGeneralScreensTest, ASwitchedSignCountThatCannotBeHeldIsReported) {
  // Only the first count is valid. The three after it are refused one by one, and none of them may
  // disturb the count of 1 or its drive S1.
  const CPimImport& import = Run(Screen("0050", {{"SS", "1"}, {"SS", "TWO"}, {"SS", "-1"}, {"SS", "95"}}));
  EXPECT_EQ(Site().GetNoSwitchedSigns(), 1) << "the last count the drives could take";
  const CAspectDriveList& drives = CDInputsOutputs::GetPointer()->m_aspectDrives;
  EXPECT_NE(drives.FindAspectDriveIndex(QStringLiteral("S1")), CAspectDriveList::kNone);
  // An import chooses no firmware: the most any firmware takes, 32 switched signs.
  EXPECT_EQ(import.Errors(), NoNumberError("0050", "SS", QStringLiteral("TWO"), "0 to 32") +
                                 RangeError("0050", "SS", QStringLiteral("-1"), "0 to 32") +
                                 RangeError("0050", "SS", QStringLiteral("95"), "0 to 32"));
}

}  // namespace
