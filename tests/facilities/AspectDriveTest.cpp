#include <gtest/gtest.h>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/SiteDataTestFile.h"
#include "facilities/AspectDriveList.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The aspect drives: one drive's "Aspect<n>:" text and checksum, and the
// list's phase and switched-sign drives.
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Save;

class AspectDriveTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDPhases::DeleteAll();
    CAspectDriveList::ResetAbsorbedPhases();
  }
  // A controller with real phases, the phase drives built for them and the
  // site data present (no signs yet).
  static void Controller(const char* hardware, int realPhases) {
    CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(hardware));
    for (int p = 0; p < realPhases; ++p) ASSERT_NE(CDPhases::AppendRealPhase(), nullptr);
    CDSiteData::GetInstance();
  }
  static CAspectDriveList PhaseDrives() {
    CAspectDriveList list;
    for (int d = 0; d < 3 * CDPhases::NumRealPhases(); ++d) {
      list.m_drives.push_back(std::make_unique<CDAspectDrive>());
      list.m_drives.back()->SetUse(QStringLiteral("Phase"));
    }
    return list;
  }
  static QStringList Uses(const CAspectDriveList& list, int from) {
    QStringList uses;
    for (std::size_t d = std::size_t(from); d < list.m_drives.size(); ++d)
      uses << (list.m_drives[d] ? list.m_drives[d]->GetUse() : QStringLiteral("<null>"));
    return uses;
  }
};

TEST_F(AspectDriveTest, ADriveSavesItsThreeElements) {
  CDAspectDrive drive;
  EXPECT_EQ(Save(drive), QStringLiteral(",,0,"));
  EXPECT_EQ(Crc(drive), 1);
  ASSERT_TRUE(drive.SetUse(QStringLiteral("Phase")));
  ASSERT_TRUE(drive.SetTermBlock(QStringLiteral("TB2")));
  drive.SetTermNo(4);
  MemoryLineFile file;
  file.WriteString(QStringLiteral("Aspect3:"));
  EXPECT_EQ(drive.Save(file), 0);
  file.WriteString(QStringLiteral("\n"));
  EXPECT_EQ(file.Written(), QStringLiteral("Aspect3:Phase,TB2,4,\n"));
  // "Phase" 5 + 80+104+97+115+101, "TB2" 3 + 84+66+50, 4 + 1
  EXPECT_EQ(Crc(drive), std::uint8_t(502 + 203 + 5));

  CDAspectDrive read;
  EXPECT_TRUE(read.LoadLine(QStringLiteral("Aspect3:Phase,TB2,4,")));
  EXPECT_EQ(Save(read), QStringLiteral("Phase,TB2,4,"));
  EXPECT_EQ(read.Load(file), 1) << "a drive is read by LoadLine";
}

TEST_F(AspectDriveTest, DriveLines) {
  struct Case {
    const char* line;
    bool result;
    const char* saved;
  };
  const Case cases[] = {
      // A terminal number that is not a whole number a byte holds keeps the
      // number held; what follows it is not read in its place.
      {"Aspect0:S1,TB1,300,extra,", true, "S1,TB1,0,"}, {"Aspect1:Not Used,,7", true, "Not Used,,7,"},
      {"Aspect2:Phase,TB2,x,", true, "Phase,TB2,0,"},   {"Aspect2:Phase,TB2,x,9,", true, "Phase,TB2,0,"},
      {"Aspect4:Phase,TB2", false, "Phase,TB2,0,"},     {"Aspect5:", false, ",,0,"},
  };
  for (const Case& c : cases) {
    CDAspectDrive drive;
    EXPECT_EQ(drive.LoadLine(QString::fromLatin1(c.line)), c.result) << c.line;
    EXPECT_EQ(Save(drive), QString::fromLatin1(c.saved)) << c.line;
  }
  EXPECT_TRUE(Ui().Messages().empty()) << "developer messages only with the debug flags set";

  DebugFlags::Set(1);
  CDAspectDrive drive;
  drive.SetTermNo(6);
  EXPECT_TRUE(drive.LoadLine(QStringLiteral("Aspect2:Phase,TB2,A,")));
  EXPECT_EQ(drive.GetTermNo(), 6) << "the number keeps its value";
  EXPECT_TRUE(Ui().WasShownText(
      QStringLiteral("Error converting input data during CDAspectDrive::Load \n Input Aspect2: element 2")));
  Ui().ClearRecord();
  EXPECT_FALSE(drive.LoadLine(QStringLiteral("Aspect9:Phase,TB2")));
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(
      Ui().Messages()[0].text,
      QStringLiteral("Incorrect number of source file elements \n for field Aspect9: Found 2 Elements"));
  EXPECT_TRUE(Ui().Messages()[0].developer);
}

TEST_F(AspectDriveTest, TextsThatWouldBreakTheLineAreRefused) {
  CDAspectDrive drive;
  ASSERT_TRUE(drive.SetUse(QStringLiteral("S1")));
  ASSERT_TRUE(drive.SetTermBlock(QStringLiteral("TB1")));
  for (const char* text : {"TB,2", "a\nb", "a\rb", "x**EOO"}) {
    EXPECT_FALSE(drive.SetUse(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(drive.SetTermBlock(QString::fromLatin1(text))) << text;
  }
  EXPECT_EQ(Save(drive), QStringLiteral("S1,TB1,0,"));
}

TEST_F(AspectDriveTest, AWriteErrorFailsTheSectionSave) {
  DebugFlags::Set(1);
  CDAspectDrive drive;
  FailingLineFile file(13);
  EXPECT_THROW(drive.Save(file), FileError);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CFileException in CDAspectDrive::Save")));
  const int result = CDConfigItem::SaveSection(file, "CDInputsOutputs", QStringLiteral("[I/O]"),
                                               [&](TextLineFile& out) { drive.Save(out); });
  EXPECT_EQ(result, 13);
}

TEST_F(AspectDriveTest, SignDrivesFollowThePhaseDrives) {
  struct Case {
    const char* what;
    const char* hardware;
    int realPhases;
    std::uint8_t signs;
    bool integralLmu;
    std::uint8_t result;
    QStringList signDrives;  // the drives after the phase drives
    int triples;
  };
  const QString nu = QStringLiteral("Not Used");
  const Case cases[] = {
      {"Vimbo, 4 phases, 2 signs", "Vimbo", 4, 2, false, 0, {nu, nu, "S1", nu, nu, "S2"}, 2},
      {"ELV, 4 phases, 2 signs", "Vimbo ELV", 4, 2, false, 0, {nu, "S1", nu, nu, "S2", nu}, 2},
      {"Vimbo, 31 phases, 4 signs", "Vimbo", 31, 4, false, 1, {}, 0},
      {"Vimbo, 31 phases, 3 signs fit 96", "Vimbo", 31, 3, false, 0, {"S1", "S2", "S3"}, 0},
      {"no signs", "Vimbo", 4, 0, false, 0, {}, 0},
      {"Vimbo, 10 phases, 230 signs", "Vimbo", 10, 230, false, 1, {}, 0},
      {"ELV, 2 phases, 90 signs", "Pelko ELV", 2, 90, false, 0, {}, 0},
      {"ELV, 2 phases, 91 signs", "Pelko ELV", 2, 91, false, 1, {}, 0},
      {"Rask without SE, 30 phases, 3 signs", "Rask", 30, 3, false, 0, {nu, nu, "S1", "S2", "S3"}, 1},
      {"Vimbo, 7 phases, 3 signs", "Vimbo", 7, 3, false, 0, {"S1", "S2", "S3"}, 0},
      {"the same with an integral lamp monitor",
       "Vimbo",
       7,
       3,
       true,
       0,
       {nu, nu, "S1", nu, nu, "S2", nu, nu, "S3"},
       3},
  };
  for (const Case& c : cases) {
    Release();
    Controller(c.hardware, c.realPhases);
    CDSiteData::GetPointer()->SetIntegLMUReqd(c.integralLmu ? 1 : 0);
    CAspectDriveList list = PhaseDrives();
    EXPECT_EQ(list.SetNumSwitchedSigns(c.signs), c.result) << c.what;
    const int phaseDrives = 3 * c.realPhases;
    EXPECT_LE(list.m_drives.size(), 96u) << c.what;
    if (c.signDrives.isEmpty() && c.result == 0 && c.signs > 0) {
      ASSERT_EQ(int(list.m_drives.size()), phaseDrives + c.signs) << c.what;
      EXPECT_EQ(Uses(list, phaseDrives).last(), QStringLiteral("S%1").arg(c.signs)) << c.what;
    } else {
      EXPECT_EQ(Uses(list, phaseDrives), c.signDrives) << c.what;
    }
    if (c.result == 0) {
      EXPECT_EQ(list.GetSignTripleCount(), c.triples) << c.what;
    }
  }
}

TEST_F(AspectDriveTest, ARebuildReplacesTheOldSignDrives) {
  Controller("Vimbo", 4);
  CAspectDriveList list = PhaseDrives();
  ASSERT_EQ(list.SetNumSwitchedSigns(2), 0);
  ASSERT_EQ(list.SetNumSwitchedSigns(3), 0);
  EXPECT_EQ(Uses(list, 12), (QStringList{"Not Used", "Not Used", "S1", "Not Used", "Not Used", "S2",
                                         "Not Used", "Not Used", "S3"}));
  EXPECT_EQ(Uses(list, 0).count(QStringLiteral("Phase")), 12);
  // A refusal leaves no sign drives; so does the loss of the site data.
  Release();
  Controller("Vimbo", 4);
  list = PhaseDrives();
  ASSERT_EQ(list.SetNumSwitchedSigns(2), 0);
  CDSiteData::DeleteInstance();
  EXPECT_EQ(list.SetNumSwitchedSigns(2), 0);
  EXPECT_EQ(list.m_drives.size(), 12u);
}

TEST_F(AspectDriveTest, LampSwitchCards) {
  struct Case {
    const char* hardware;  // null: no general configuration
    int kitOptions;
    int drives;
    int cards;
  };
  const Case cases[] = {
      {"Vimbo", 0, 25, 2}, {"Rask", 0, 25, 3}, {"Rask", 2, 25, 2},      {"Kelmo", 0, 24, 2},
      {"Kelmo", 2, 37, 3}, {"Vimbo", 0, 0, 0}, {"Vimbo ELV", 0, 25, 0}, {"Kelmo ELV", 0, 25, 0},
      {nullptr, 0, 25, 0}, {"Murv", 0, 48, 2},
  };
  for (const Case& c : cases) {
    Release();
    if (c.hardware) {
      CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(c.hardware));
      CDConfigGeneral::GetInstance()->SetKitTypeOptions(c.kitOptions);
    }
    CAspectDriveList list;
    list.m_drives.resize(std::size_t(c.drives));  // null entries count too
    EXPECT_EQ(list.GetNumLampSwitchCards(), c.cards) << (c.hardware ? c.hardware : "none") << c.drives;
  }
}

TEST_F(AspectDriveTest, TheStartingListHasEmptyUseTexts) {
  Controller("Vimbo", 2);
  CDSiteData::GetPointer()->SetNoSwitchedSigns(2);
  CAspectDriveList::SetAbsorbedRealPhases(7);
  CAspectDriveList list;
  list.Build();
  ASSERT_EQ(list.m_drives.size(), 6u + 6u) << "two phases, two sign triples";
  EXPECT_EQ(list.GetSignTripleCount(), 2);
  for (const auto& drive : list.m_drives) EXPECT_EQ(drive->GetUse(), QString());
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 7) << "construction leaves the absorbed counts";

  CDSiteData::DeleteInstance();
  list.Build();
  EXPECT_EQ(list.m_drives.size(), 6u) << "no site data, no sign drives";
}

TEST_F(AspectDriveTest, DrivesAreFoundByTheirUse) {
  Controller("Vimbo", 4);
  CAspectDriveList list = PhaseDrives();
  ASSERT_EQ(list.SetNumSwitchedSigns(2), 0);
  list.m_drives[0].reset();
  EXPECT_EQ(list.FindAspectDriveIndex(QStringLiteral("Phase")), 1);
  EXPECT_EQ(list.FindAspectDriveIndex(QStringLiteral("S2")), 17);
  EXPECT_EQ(list.FindAspectDrivePhase(QStringLiteral("S2")), 5);
  EXPECT_EQ(list.FindAspectDriveColour(QStringLiteral("S2")), 2);
  EXPECT_EQ(list.FindAspectDriveIndex(QStringLiteral("s2")), 255);
  EXPECT_EQ(list.FindAspectDrivePhase(QStringLiteral("S9")), 255);
  EXPECT_EQ(list.FindAspectDriveColour(QStringLiteral("S9")), 255);
  EXPECT_TRUE(list.IsAspectDriveName(QStringLiteral("S1")));
  EXPECT_FALSE(list.IsAspectDriveName(QStringLiteral("S3")));
  EXPECT_EQ(list.GetAspectDrive(0), nullptr);
  EXPECT_EQ(list.GetAspectDrive(17), list.m_drives[17].get());
  EXPECT_EQ(list.GetAspectDrive(18), nullptr);
  EXPECT_EQ(list.GetAspectDrive(-1), nullptr);
}

TEST_F(AspectDriveTest, TerminalsAreDealtOutBlockByBlock) {
  CAspectDriveList list;
  for (int d = 0; d < 7; ++d) list.m_drives.push_back(std::make_unique<CDAspectDrive>());
  list.m_drives[1].reset();
  list.SetAspectDriveTerminals({QStringLiteral("TB1"), QStringLiteral("TB2"), QStringLiteral("TB3")}, 3);
  const char* blocks[] = {"TB1", nullptr, "TB1", "TB2", "TB2", "TB2", "TB3"};
  const int numbers[] = {1, 0, 3, 1, 2, 3, 1};
  for (int d = 0; d < 7; ++d) {
    if (!blocks[d]) continue;
    EXPECT_EQ(list.m_drives[d]->GetTermBlock(), QString::fromLatin1(blocks[d])) << d;
    EXPECT_EQ(list.m_drives[d]->GetTermNo(), numbers[d]) << d;
  }
  list.SetAspectDriveTerminals({QStringLiteral("TB9")}, 0);
  EXPECT_EQ(list.m_drives[0]->GetTermBlock(), QStringLiteral("TB1"));
}

TEST_F(AspectDriveTest, TheAbsorbedCountsFollowALoadedList) {
  Controller("Vimbo", 2);
  ASSERT_NE(CDPhases::AppendDummyPhase(), nullptr);
  CAspectDriveList list;
  for (const char* use : {"Phase", "PHASE", "phase", "Phase", "Phase", "S1", "Phase"}) {
    list.m_drives.push_back(std::make_unique<CDAspectDrive>());
    list.m_drives.back()->SetUse(QString::fromLatin1(use));
  }
  list.m_drives.push_back(nullptr);
  list.CountAbsorbedPhases();
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 2);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 1);
  CAspectDriveList::ResetAbsorbedPhases();
  EXPECT_EQ(CAspectDriveList::GetAbsorbedRealPhases(), 0);
  EXPECT_EQ(CAspectDriveList::GetAbsorbedDummyPhases(), 0);
}

}  // namespace
