/*
 * Drives the form as a user would, with clicks and a save, and checks what reaches the site data,
 * phase, UTC and screen navigation objects, or the form's error text. A test usually writes stored
 * values first, then calls Open to build the form from them, clicks, and calls Save or Undo. The
 * stores are singletons shared with the form, so their values are set before Open. Calls that the
 * save makes to the inputs and outputs go to recorders in the fixture, which are installed before
 * each test and removed after it. The radio table is checked without a fixture.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <set>

#include "datamodel/JyxDoc.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Stream.h"
#include "facilities/UTCGeneral.h"
#include "forms/FormTestSupport.h"
#include "forms/structure/ModesAndFacilities.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVModesAndFacilities;

// String table ids of messages. The level messages take the mode's name, and kLevelTaken also the
// level; kStartingIGOutside takes the low and high limits.
constexpr int kLevelNotSet = 40099;
constexpr int kLevelTaken = 40100;
constexpr int kStartingIGOutside = 40033;
constexpr int kPedestrianLampMonitoring = 42045;
constexpr int kNoSioCard = 42238;

// Expected messages are built from the string table, so a change of wording there needs no change
// in the tests.
QString Format(int id, const FormatArgs& args = {}) { return StringTable::Instance().Format(id, args); }

// Owns the document, the open form and the recorders' results. gtest builds a new fixture for each
// test, so the counters start at zero and otuResult_ at 1 every time.
class ModesAndFacilitiesTest : public ConfigurationTest {
 protected:
  // The order matters: an earlier document is closed before the base class sets up, and the
  // singletons are fetched only once the mandatory objects exist. CreateMandatoryObjects returns
  // false on success. A fatal failure here makes gtest skip the test body but still run TearDown.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
    Configure("Murv", "KX512 ISS 25");
    // A configuration that saves as it stands: VA at level 2, fixed time at 3.
    site_->SetVAPriorityLevel(2);
    site_->SetFTPriorityLevel(3);
    // The recorders are held by the form class, not by one form, and capture this fixture, so
    // TearDown has to take them out before the fixture is destroyed.
    Form::SetIoCalls({[this](bool required, bool addBack) {
                        sdeCalls_.push_back({required, addBack});
                      },
                      [this] { ++utcCalls_; },
                      [this](bool on) {
                        otuCalls_.push_back(on);
                        return otuResult_;
                      }});
  }
  // Deletes the form while the document is still open, then drops the recorders that point into
  // this fixture. The use-defaults setting is static as well and would carry over into the next
  // test if it were not put back to 0.
  void TearDown() override {
    form_.reset();
    Form::SetIoCalls({});
    CDStream::SetUseDefaults(0);
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Firmware after KX512 takes the option codes from the Kit Type Options.
  void Configure(const QString& hardware, const QString& firmware, const QString& options = "KTD") {
    general_->SetConHardware(hardware);
    general_->SetConType(firmware);
    general_->SetConOptions(options);
    // The leading space is part of the match: "KTD P" gives 3, "KTD SE" gives 2 and plain "KTD"
    // gives 0. Only the stores change here, so a form has to be opened afterwards to follow the
    // new hardware and firmware.
    general_->SetKitTypeOptions(options.endsWith(" P") ? 3 : options.endsWith(" SE") ? 2 : 0);
  }
  // Builds a new form that loads the present stored values. The old form is deleted first so that
  // two never exist at once; a reference kept from an earlier Open is no longer valid.
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The cast gives null for a control that is not a button, and the callers use the result
  // directly, so the id must belong to a button of the open form.
  QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(form_->Control(id)); }
  bool Checked(int id) const { return Button(id)->isChecked(); }
  // Qt reports a control as disabled also when one of its parents is disabled.
  bool Enabled(int id) const { return form_->Control(id)->isEnabled(); }
  // click() toggles the button and sends its signals as a mouse click would, but does nothing on a
  // disabled button. A mode's box therefore has to be ticked before Level can choose in its row.
  void Click(int id) { Button(id)->click(); }
  void Level(Form::Row row, int level) { Button(Form::RadioId(row, level))->click(); }
  bool Save() { return form_->SaveFrmData(); }
  QString Errors() const { return form_->m_strErrorText; }
  // Gives the whole error text: the heading, then each line ended by "\r\n". Tests compare it
  // exactly, so the order of the lines counts, and an additional message fails the test too.
  QString ErrorsOf(const QStringList& lines) const {
    QString text = LoadText(40310);
    for (const QString& line : lines) text += line + "\r\n";
    return text;
  }
  // Entries are held by index, so the screen id is translated first.
  bool Available(std::uint16_t screenId) const {
    return nav_->GetEntry(nav_->GetScreenIndex(screenId)).available != 0;
  }
  // Marks every screen as visited, so that a screen found unvisited after a save was reset by that
  // save.
  void AllVisited() {
    for (int n = 0; n < CDBaseScreenNav::GetEntryCount(); ++n)
      nav_->SetScreenVisited(nav_->GetEntry(n).screenId);
  }

  CJyxDoc doc_;
  // Declared after doc_ and so destroyed before it, should TearDown not have deleted the form
  // already.
  std::unique_ptr<Form> form_;
  // One (required, addBack) pair for each call, in call order.
  std::vector<std::pair<bool, bool>> sdeCalls_;
  int utcCalls_ = 0;
  std::vector<bool> otuCalls_;
  // The answer given to the form when it asks for the OTU. With 0 the save refuses the box and
  // shows the no-card message; it has to be set before Save.
  int otuResult_ = 1;
};

// ---------------------------------------------------------------- the radio table

TEST(ModesAndFacilitiesRadios, TheTableHoldsOneDistinctControlForEveryRowAndLevel) {
  // 183 entries are 182 radio buttons and a closing entry with an empty name and id 0.
  const auto table = Form::RadioTable();
  ASSERT_EQ(table.size(), 183u);
  EXPECT_TRUE(table.back().name.isEmpty());
  EXPECT_EQ(table.back().id, 0);
  std::set<int> ids;
  std::set<QString> names;
  // Stops one short of the end to leave out the closing entry.
  for (std::size_t n = 0; n + 1 < table.size(); ++n) {
    ids.insert(table[n].id);
    names.insert(table[n].name);
    EXPECT_LE(table[n].name.size(), 30) << table[n].name.toStdString();
  }
  // A set drops duplicates, so reaching 182 shows that no id and no name occurs twice.
  EXPECT_EQ(ids.size(), 182u);
  EXPECT_EQ(names.size(), 182u);
  // Levels 0 and 14 lie just outside the range and give id 0, as does an empty name. The CL_NBT
  // and CL names begin alike but must lead to different controls.
  const struct {
    const char* name;
    int id;
  } cases[] = {{"IDC_PT_1_RADIO", 1008},     {"IDC_FT_13_RADIO", 1194},
               {"IDC_CL_NBT_1_RADIO", 1113}, {"IDC_CL_1_RADIO", 1111},
               {"IDC_MOVA_10_RADIO", 1179},  {"IDC_PT_0_RADIO", 0},
               {"IDC_PT_14_RADIO", 0},       {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(Form::FindRadioId(c.name), c.id) << c.name;
  // Level 0 means no level chosen, so it has no button and gives 0.
  EXPECT_EQ(Form::RadioId(Form::kUTC, 0), 0);
  EXPECT_EQ(Form::RadioId(Form::kSEL, 4), 1164);
}

TEST_F(ModesAndFacilitiesTest, EveryControlOfTheFormHasItsOwnId) {
  Open();
  std::set<int> seen;
  for (QWidget* child : form_->findChildren<QWidget*>()) {
    const int id = ControlId::Of(child);
    // Id 0 marks a child without an id of its own; many children may share it.
    if (id == 0) continue;
    // insert reports false in second when the id was already there, which is how a duplicate
    // shows.
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  for (std::size_t n = 0; n + 1 < Form::RadioTable().size(); ++n)
    EXPECT_TRUE(seen.count(Form::RadioTable()[n].id)) << Form::RadioTable()[n].id;
  // The factory has to build this same class from the form type; any other class, or null, makes
  // the cast give null.
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(Form::kFormType));
  EXPECT_NE(dynamic_cast<Form*>(made.get()), nullptr);
}

TEST_F(ModesAndFacilitiesTest, OnStreetConfigurationShowsOnlyWithStealthOne) {
  const struct {
    int stealth;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    // The reader is asked while the form is being opened, so it is set before Open.
    Form::SetStealthReader([&c] { return c.stealth; });
    Open();
    // isHidden tells whether the control itself was hidden. isVisible would be false too whenever
    // a parent window is not on screen.
    EXPECT_EQ(!form_->Control(Form::kOnStreetId)->isHidden(), c.shown) << c.stealth;
  }
  // The reader belongs to the class and refers to a loop variable, so it is removed here. Without
  // a reader the control stays hidden.
  Form::SetStealthReader({});
  Open();
  EXPECT_TRUE(form_->Control(Form::kOnStreetId)->isHidden());
}

// ---------------------------------------------------------------- priority levels

TEST_F(ModesAndFacilitiesTest, AnUnchangedSaveStoresNothing) {
  Open();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
  // A successful save leaves this text in place of an error list, not an empty string.
  EXPECT_EQ(Errors(), LoadText(40404));
}

TEST_F(ModesAndFacilitiesTest, ALevelTakenByAnEarlierModeIsReportedForEachLaterMode) {
  // Three modes hold level 1. The first one in the form's order keeps it and draws no message;
  // Hurry Call and Fixed Time each get one, both naming level 1, in that order.
  site_->SetPTReqd(1);
  site_->SetHCReqd(1);
  site_->SetPTPriorityLevel(1);
  site_->SetHCPriorityLevel(1);
  site_->SetFTPriorityLevel(1);
  Open();
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), ErrorsOf({Format(kLevelTaken, {QString("Hurry Call"), 1}),
                                Format(kLevelTaken, {QString("Fixed Time"), 1})}));
  EXPECT_EQ(site_->GetHCPriorityLevel(), 1);
}

TEST_F(ModesAndFacilitiesTest, FixedTimeWithoutALevelIsNotSet) {
  // A stored 0 means that no level was chosen, so no button of the row is checked and the save
  // refuses. Fixed Time needs a level without any box being ticked for it.
  site_->SetFTPriorityLevel(0);
  Open();
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), ErrorsOf({Format(kLevelNotSet, {QString("Fixed Time")})}));
}

TEST_F(ModesAndFacilitiesTest, AModeTurnedOffStoresLevelZero) {
  site_->SetHCReqd(1);
  site_->SetHCPriorityLevel(4);
  Open();
  EXPECT_TRUE(Checked(Form::RadioId(Form::kHC, 4)));
  // Unticking the box clears and closes its row at once; the store keeps level 4 until the save
  // writes 0.
  Click(Form::kHurryCallId);
  EXPECT_FALSE(Checked(Form::RadioId(Form::kHC, 4)));
  EXPECT_FALSE(Enabled(Form::RadioId(Form::kHC, 4)));
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(site_->GetHCReqd(), 0);
  EXPECT_EQ(site_->GetHCPriorityLevel(), 0);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(ModesAndFacilitiesTest, TheTwoClfRowsShareOneLevel) {
  Open();
  Click(Form::kClfNonBaseTimeId);
  // Chosen in the non-base-time row, 6 is stored in the one CLF level, and the flags alone tell
  // which row it belongs to when it is loaded again.
  Level(Form::kCL_NBT, 6);
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(site_->GetCLFPriorityLevel(), 6);
  EXPECT_EQ(site_->GetNBTCLFReqd(), 1);
  EXPECT_EQ(site_->GetMTCReqd(), 1);  // CLF needs the master time clock

  // Loaded, the level shows in the non-base-time row; the base-time row is off and cleared.
  Open();
  EXPECT_TRUE(Checked(Form::RadioId(Form::kCL_NBT, 6)));
  EXPECT_FALSE(Checked(Form::RadioId(Form::kCL, 6)));
  EXPECT_FALSE(Enabled(Form::RadioId(Form::kCL, 6)));
  // With the base-time box instead, the base-time row shows it.
  site_->SetNBTCLFReqd(0);
  site_->SetCLFReqd(1);
  Open();
  EXPECT_TRUE(Checked(Form::RadioId(Form::kCL, 6)));
  EXPECT_FALSE(Checked(Form::RadioId(Form::kCL_NBT, 6)));
}

TEST_F(ModesAndFacilitiesTest, TheStartingIntergreenIsCheckedAgainstTheHandsetLimitsUnlessZero) {
  CDPhaseCom* phaseCom = CDPhaseCom::GetInstance();
  // The limits are read from the phase data, so the cases follow them. For low - 1 to be a refused
  // value, low must not be 1, as 0 is always accepted.
  const int low = phaseCom->GetMinSIG();
  const int high = phaseCom->GetMaxSIG();
  const QString outside = Format(kStartingIGOutside, {low, high});
  const struct {
    QString typed;
    bool valid;
    int stored;
  } cases[] = {{"0", true, 0},
               {"", false, 9},
               {QString::number(low - 1), false, 9},
               {QString::number(high + 1), false, 9},
               {QString::number(high), true, high}};
  for (const auto& c : cases) {
    // A known 9 is stored before each case, so a refused save can be seen to have left it alone.
    // An empty field is refused and not taken as 0.
    phaseCom->SetStartingIG(9);
    Open();
    qobject_cast<QLineEdit*>(form_->Control(Form::kStartingIntergreenId))->setText(c.typed);
    EXPECT_EQ(Save(), c.valid) << c.typed.toStdString();
    if (!c.valid) {
      EXPECT_EQ(Errors(), ErrorsOf({outside})) << c.typed.toStdString();
    }
    EXPECT_EQ(phaseCom->GetStartingIG(), c.stored) << c.typed.toStdString();
  }
}

// ---------------------------------------------------------------- facility rules

TEST_F(ModesAndFacilitiesTest, OlderFirmwareClearsHolidayClockAndOffersNoFailToPartTime) {
  const struct {
    const char* hardware;
    const char* firmware;
    bool offered;
  } cases[] = {{"Murv", "KX512 ISS 8", false}, {"Vimbo", "KX513 ISS 1", true}};
  for (const auto& c : cases) {
    Configure(c.hardware, c.firmware);
    // Stored as on for both firmwares, so the unticked box on the older one shows that loading the
    // form dropped the flag.
    site_->SetHolidayClockReqd(1);
    Open();
    EXPECT_EQ(Checked(Form::kHolidayClockId), c.offered) << c.firmware;
    EXPECT_EQ(Enabled(Form::kHolidayClockId), c.offered) << c.firmware;
    EXPECT_EQ(Enabled(Form::kFailToPartTimeId), c.offered) << c.firmware;
    // The holiday clock needs the master time clock.
    EXPECT_EQ(Checked(Form::kMasterClockId), c.offered) << c.firmware;
  }
}

TEST_F(ModesAndFacilitiesTest, SerialMovaBringsUtcAndUncheckingUtcClearsTheOtuBoxes) {
  Open();
  // One click sets off a chain: serial MOVA ticks UTC and serial UTC, locks serial UTC for as long
  // as it is needed, and opens the UTC level row.
  Click(Form::kSerialMovaId);
  EXPECT_TRUE(Checked(Form::kUtcId));
  EXPECT_TRUE(Checked(Form::kSerialUtcId));
  EXPECT_FALSE(Enabled(Form::kSerialUtcId));
  EXPECT_TRUE(Enabled(Form::RadioId(Form::kUTC, 1)));
  Click(Form::kIntegralOtuId);
  EXPECT_TRUE(Checked(Form::kIntegralOtuId));
  // Unticking UTC takes back the whole chain, including the serial UTC box that a user could not
  // click at that moment.
  Click(Form::kUtcId);
  for (int id : {Form::kUtcId, Form::kSerialMovaId, Form::kSerialUtcId, Form::kIntegralOtuId,
                 Form::kFreestandingOtuId})
    EXPECT_FALSE(Checked(id)) << id;
  EXPECT_FALSE(Enabled(Form::RadioId(Form::kUTC, 1)));
}

// A change of the UTC interface brings the stored numbers of control and
// reply words within what the new interface takes (an integral OTU 0 to 3
// and 0 to 14, serial UTC 0 to 4 and 0 to 4, UTC alone 0 to 2 and 0 to 2),
// as the UTC screen's up-down controls would, and asks for the UTC screen
// to be visited again when a count changed.
TEST_F(ModesAndFacilitiesTest, ChangingTheUtcInterfaceBringsTheWordCountsWithinItsRange) {
  constexpr std::uint16_t kUtcGeneralScreen = 21;
  // With the integral OTU ticked, 4 control words drop to its limit of 3 while 4 reply words fit
  // below 14 and stay. Unticked, 3 and 14 both drop to 2. The last two cases already fit, so
  // nothing changes.
  const struct {
    const char* what;
    bool integral, serial;
    int control, reply;
    int box;  // the box clicked
    int controlAfter, replyAfter;
  } cases[] = {
      {"serial UTC's 4 and 4, integral OTU ticked", false, true, 4, 4, Form::kIntegralOtuId, 3, 4},
      {"integral OTU's 3 and 14, unticked", true, false, 3, 14, Form::kIntegralOtuId, 2, 2},
      {"serial UTC's 2 and 2, integral OTU ticked", false, true, 2, 2, Form::kIntegralOtuId, 2, 2},
      {"UTC alone's 2 and 2, serial UTC ticked", false, false, 2, 2, Form::kSerialUtcId, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    site_->SetUTCReqd(1);
    site_->SetUTCPriorityLevel(4);
    site_->SetIntegOTUReqd(c.integral ? 1 : 0);
    site_->SetSerialUTCReqd(c.serial ? 1 : 0);
    CDUTCGeneral& utc = *CDUTCGeneral::GetInstance();
    utc.m_controlWords = std::uint8_t(c.control);
    utc.m_replyWords = std::uint8_t(c.reply);
    // Which screens apply is settled first and all are marked visited after that, so the missing
    // mark checked below comes from the save.
    site_->UpdateScreenNav();
    AllVisited();
    Open();
    Click(c.box);
    ASSERT_TRUE(Save()) << Errors().toStdString();
    EXPECT_EQ(utc.m_controlWords, c.controlAfter);
    EXPECT_EQ(utc.m_replyWords, c.replyAfter);
    // One changed count is enough for the screen to be asked for again.
    const bool changed = c.controlAfter != c.control || c.replyAfter != c.reply;
    EXPECT_EQ(nav_->IsScreenVisited(kUtcGeneralScreen), !changed);
  }
}

TEST_F(ModesAndFacilitiesTest, BelowTheFirst47514IssueFixedTimeToMaxAndLinkedFixedTimeExcludeEachOther) {
  const struct {
    const char* hardware;
    const char* firmware;
    bool both;
  } cases[] = {
      {"Murv", "KX512 ISS 25", false}, {"Vimbo", "KX513 ISS 12", false}, {"Pelko", "47514 ISS 1", true}};
  for (const auto& c : cases) {
    Configure(c.hardware, c.firmware);
    Open();
    Click(Form::kFtToCurrentMaxId);
    Click(Form::kLinkedFixedTimeId);
    // The box clicked last wins: where the two exclude each other, ticking linked fixed time
    // unticks the other one.
    EXPECT_TRUE(Checked(Form::kLinkedFixedTimeId)) << c.firmware;
    EXPECT_EQ(Checked(Form::kFtToCurrentMaxId), c.both) << c.firmware;
  }
}

TEST_F(ModesAndFacilitiesTest, OnAMurvOfIssue28LastLampFailedMonitoringNeedsNonUkAndTakesOverRed) {
  Configure("Murv", "KX512 ISS 28");
  site_->SetRLMReqd(1);
  Open();
  EXPECT_TRUE(form_->LastRedPossible());
  EXPECT_FALSE(Enabled(Form::kLastLampFailedId));
  // Red lamp monitoring off is not enough; last lamp failed opens only once non-UK is ticked too.
  Click(Form::kRedLampMonitoringId);  // off
  EXPECT_FALSE(Enabled(Form::kLastLampFailedId));
  Click(Form::kNonUkId);
  EXPECT_TRUE(Enabled(Form::kLastLampFailedId));
  Click(Form::kRedLampMonitoringId);  // on again: last lamp failed is closed
  EXPECT_FALSE(Enabled(Form::kLastLampFailedId));
  Click(Form::kRedLampMonitoringId);
  // Ticking last lamp failed also ticks lamp monitoring, and keeps the red box unticked and closed
  // until last lamp failed goes off again.
  Click(Form::kLastLampFailedId);
  EXPECT_TRUE(Checked(Form::kLastLampFailedId));
  EXPECT_FALSE(Checked(Form::kRedLampMonitoringId));
  EXPECT_FALSE(Enabled(Form::kRedLampMonitoringId));
  EXPECT_TRUE(Checked(Form::kLampMonitoringId));
  Click(Form::kNonUkId);  // UK again: no last lamp failed monitoring
  EXPECT_FALSE(Checked(Form::kLastLampFailedId));
  EXPECT_FALSE(Enabled(Form::kLastLampFailedId));
  EXPECT_TRUE(Enabled(Form::kRedLampMonitoringId));

  Configure("Murv", "KX512 ISS 25");
  Open();
  EXPECT_FALSE(form_->LastRedPossible());
  Click(Form::kNonUkId);
  EXPECT_FALSE(Enabled(Form::kLastLampFailedId));
}

TEST_F(ModesAndFacilitiesTest, APedestrianKitClosesItsBoxesAndNeedsRedOrLastRedMonitoringWhenNonUk) {
  Configure("Pelko", "47514 ISS 8", "KTD P");
  Open();
  for (int id : {Form::kHurryCallId, Form::kPriorityVehicleId, Form::kEmergencyId, Form::kLinkedFixedTimeId,
                 Form::kFtToCurrentMaxId, Form::kDownloadLevel3Id, Form::kExtendAllRedId,
                 Form::kManualStepOnId, Form::kLampMonitoringId})
    EXPECT_FALSE(Enabled(id)) << id;
  // The lamp monitoring box is closed yet ticked: this kit has it on without a choice, and the
  // save below stores it as 1.
  EXPECT_TRUE(Checked(Form::kLampMonitoringId));
  EXPECT_TRUE(Checked(Form::kRedLampMonitoringId));
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(site_->GetIntegLMUReqd(), 1);

  site_->SetExportConfig(1);
  // The earlier save wrote the monitoring flags, so both are cleared before the non-UK case is
  // loaded.
  site_->SetRLMReqd(0);
  site_->SetLastRedReqd(0);
  Configure("Pelko", "47514 ISS 8", "KTD P");
  Open();
  Click(Form::kRedLampMonitoringId);
  // The error below depends on the box being off, so the test stops here if the click left it
  // ticked.
  ASSERT_FALSE(Checked(Form::kRedLampMonitoringId));
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), ErrorsOf({LoadText(kPedestrianLampMonitoring)}));
}

// ---------------------------------------------------------------- storing

TEST_F(ModesAndFacilitiesTest, AFreeStandingOtuWithoutACardIsRefusedAndTheSaveGoesOn) {
  otuResult_ = 0;
  Open();
  Click(Form::kFreestandingOtuId);
  // The OTU box has ticked UTC, which now needs a level. 4 is free, as the fixture uses 2 and 3;
  // without it the save would fail for another reason.
  Level(Form::kUTC, 4);
  Click(Form::kHurryCallId);
  Level(Form::kHC, 5);
  // The refusal costs only the OTU: its flag is stored as 0 and its box unticked, while UTC and
  // Hurry Call are stored and the save still succeeds.
  EXPECT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(otuCalls_, std::vector<bool>{true});
  EXPECT_TRUE(Ui().WasShown(kNoSioCard));
  EXPECT_EQ(site_->GetFreestandingOTUReqd(), 0);
  EXPECT_FALSE(Checked(Form::kFreestandingOtuId));
  EXPECT_EQ(site_->GetUTCReqd(), 1);
  EXPECT_EQ(site_->GetHCReqd(), 1);
  EXPECT_EQ(site_->GetHCPriorityLevel(), 5);
}

TEST_F(ModesAndFacilitiesTest, ChangedFlagsTellTheInputsAndOutputs) {
  Open();
  Click(Form::kSpeedMeasurementId);
  Click(Form::kIntegralOtuId);
  Level(Form::kUTC, 4);
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(sdeCalls_, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_EQ(site_->IsSdeSaReqd(0), 1);
  EXPECT_EQ(utcCalls_, 1);
  // The integral OTU is reported through the UTC call; the OTU recorder hears only of the
  // free-standing one.
  EXPECT_TRUE(otuCalls_.empty());
  // Saved again unchanged, nothing is told.
  ASSERT_TRUE(Save());
  // The recorders are never reset, so unchanged counts show that the second save made no further
  // call.
  EXPECT_EQ(sdeCalls_.size(), 1u);
  EXPECT_EQ(utcCalls_, 1);
}

// A flag a file holds as another number than 1 shows ticked and is stored
// as 1, the box open or not (a pedestrian kit closes "Linked Fixed Time"):
// the build sends some flags as they stand. The facility stays on, so
// nothing is told.
TEST_F(ModesAndFacilitiesTest, AFlagHeldAsAnotherNumberIsStoredAsOneWithNothingTold) {
  Configure("Pelko", "47514 ISS 8", "KTD P");
  site_->SetLinkedFTReqd(255);
  site_->SetSdeSaReqd(2);
  // A flag of 0 stands beside the odd values to show that only flags that are on become 1.
  site_->SetMSOReqd(0);
  Open();
  EXPECT_TRUE(Checked(Form::kLinkedFixedTimeId));
  EXPECT_FALSE(Enabled(Form::kLinkedFixedTimeId));
  EXPECT_TRUE(Checked(Form::kSpeedMeasurementId));
  ASSERT_TRUE(Save()) << Errors().toStdString();
  // Writing 1 over 255 and 2 counts as a data change, though both facilities were on before and
  // after.
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(site_->GetLinkedFTReqd(), 1);
  EXPECT_EQ(site_->IsSdeSaReqd(0), 1);
  EXPECT_EQ(site_->GetMSOReqd(), 0);
  EXPECT_TRUE(sdeCalls_.empty());
  EXPECT_EQ(utcCalls_, 0);
}

TEST_F(ModesAndFacilitiesTest, RedLampMonitoringChangedMarksReserveStateWhenItsDefaultsAreInUse) {
  const struct {
    const char* hardware;
    const char* firmware;
    int useDefaults;
    bool marked;
  } cases[] = {{"Pelko", "47514 ISS 3", 1, true},
               {"Pelko", "47514 ISS 3", 0, false},
               {"Murv", "KX512 ISS 25", 1, false}};
  for (const auto& c : cases) {
    Configure(c.hardware, c.firmware);
    CDStream::SetUseDefaults(static_cast<std::uint8_t>(c.useDefaults));
    // The save in the previous case stored 1; from 0 the click ticks the box, which makes the
    // change the test needs.
    site_->SetRLMReqd(0);
    site_->SetComplexity(1);  // the reserve state screen applies from "Medium"
    Open();
    // Marked after Open and before the save, so opening the form cannot disturb the marks. Screen
    // 75 is the reserve state screen.
    AllVisited();
    Click(Form::kRedLampMonitoringId);
    ASSERT_TRUE(Save()) << Errors().toStdString();
    EXPECT_EQ(site_->GetRLMReqd(), 1);
    EXPECT_EQ(!nav_->IsScreenVisited(75), c.marked) << c.firmware << " " << c.useDefaults;
  }
}

TEST_F(ModesAndFacilitiesTest, StoringDecidesWhichScreensApply) {
  site_->SetComplexity(1);
  site_->UpdateScreenNav();
  // Screen 42 comes with Hurry Call, which is still off here.
  ASSERT_FALSE(Available(42));
  AllVisited();
  Open();
  Click(Form::kHurryCallId);
  Level(Form::kHC, 5);
  Click(Form::kLowId);
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_TRUE(Available(42));
  // Although all screens were marked visited, one that starts to apply is asked for again.
  EXPECT_FALSE(nav_->IsScreenVisited(42));
  EXPECT_FALSE(Available(5));    // special instructions
  EXPECT_FALSE(Available(103));  // stage movements
  // The same form is used on after a save. The second save has to bring back the screens that
  // "Low" took away and remove the Hurry Call one.
  Click(Form::kMediumId);
  Click(Form::kHurryCallId);
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(site_->GetComplexity(), 1);
  EXPECT_TRUE(Available(5));
  EXPECT_TRUE(Available(103));
  EXPECT_FALSE(Available(42));
}

TEST_F(ModesAndFacilitiesTest, UndoShowsTheStoredFlagsAndLevelsAgain) {
  site_->SetPTReqd(1);
  site_->SetPTPriorityLevel(7);
  Open();
  // Unticking clears level 7 from the row, so Undo has to restore the level as well as the box.
  Click(Form::kPartTimeId);
  Click(Form::kUtcId);
  Level(Form::kUTC, 2);
  // Nothing was saved, so the stores still hold the old values for Undo to load.
  form_->Undo();
  EXPECT_TRUE(Checked(Form::kPartTimeId));
  EXPECT_TRUE(Checked(Form::RadioId(Form::kPT, 7)));
  EXPECT_FALSE(Checked(Form::kUtcId));
  EXPECT_FALSE(Checked(Form::RadioId(Form::kUTC, 2)));
  EXPECT_FALSE(Enabled(Form::RadioId(Form::kUTC, 2)));
}

// Every button of the form by id: whether it is checked and whether it is enabled.
std::map<int, std::pair<bool, bool>> ButtonStates(QWidget& form) {
  // Keyed by id, two snapshots can be compared as a whole, whatever order the children come in.
  // Buttons without an id are left out.
  std::map<int, std::pair<bool, bool>> states;
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
    if (const int id = ControlId::Of(button); id != 0)
      states[id] = {button->isChecked(), button->isEnabled()};
  return states;
}

TEST_F(ModesAndFacilitiesTest, UndoAfterABoxThatTicksOthersPutsEveryBoxBackAsItWas) {
  const int boxes[] = {Form::kClfBaseTimeId, Form::kClfNonBaseTimeId, Form::kHolidayClockId,
                       Form::kRedLampMonitoringId};
  for (int box : boxes) {
    Open();
    const auto before = ButtonStates(*form_);
    Click(box);
    // Makes sure that the click changed something, as otherwise the comparison after Undo would
    // prove nothing.
    ASSERT_NE(ButtonStates(*form_), before) << box;
    form_->Undo();
    EXPECT_EQ(ButtonStates(*form_), before) << box;
    // These two can be ticked and closed by the boxes clicked above, so Undo has to open them
    // again too.
    EXPECT_TRUE(Enabled(Form::kMasterClockId)) << box;
    EXPECT_TRUE(Enabled(Form::kLampMonitoringId)) << box;
  }
}

TEST_F(ModesAndFacilitiesTest, TheDefaultsFileIsStoredByNameWhenTheWorkingFolderHoldsIt) {
  QTemporaryDir working;
  QTemporaryDir elsewhere;
  ASSERT_TRUE(working.isValid() && elsewhere.isValid());
  // The path lives in a singleton that outlasts the test, so it is kept here and put back at the
  // end.
  const QString previousWorking = CDToolOptions::GetInstance()->GetWorkingPath();
  CDToolOptions::GetInstance()->SetWorkingPath(working.path());
  // SITE.QDF is created in both folders and OTHER.QDF only in the second, which sets the two cases
  // apart.
  for (const QString& folder : {working.path(), elsewhere.path()}) {
    QFile file(QDir(folder).filePath("SITE.QDF"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFile only(QDir(elsewhere.path()).filePath("OTHER.QDF"));
  ASSERT_TRUE(only.open(QIODevice::WriteOnly));
  // Both files are chosen from the other folder. SITE.QDF is stored by name alone because the
  // working folder has a file of that name; OTHER.QDF is not found there and keeps its full path.
  const struct {
    QString chosen;
    QString stored;
  } cases[] = {{QDir(elsewhere.path()).filePath("SITE.QDF"), "SITE.QDF"},
               {QDir(elsewhere.path()).filePath("OTHER.QDF"), QDir(elsewhere.path()).filePath("OTHER.QDF")}};
  for (const auto& c : cases) {
    Open();
    // The answer is queued before the click, because the dialog asks for it while the click is
    // being handled.
    Ui().ChooseNextFiles({c.chosen});
    Click(Form::kDefaultsButtonId);
    ASSERT_FALSE(Ui().FileDialogs().empty());
    EXPECT_EQ(Ui().FileDialogs().back().title, "Select Default PROM data file");
    // Compared as folders and not as text, so that a different spelling of the same path does not
    // matter.
    EXPECT_EQ(QDir(Ui().FileDialogs().back().folder), QDir(working.path()));
    EXPECT_TRUE(Ui().FileDialogs().back().filter.startsWith("PROM Default Data Files (*.QDF"));
    ASSERT_TRUE(Save()) << Errors().toStdString();
    EXPECT_EQ(site_->GetDefaultsFile(), c.stored);
  }
  CDToolOptions::GetInstance()->SetWorkingPath(previousWorking);
}

TEST_F(ModesAndFacilitiesTest, Screenshot) {
  const QString path = ScreenshotPath("ModesAndFacilities.png");
  // The picture is made only on request: without a folder for it the path is empty and the test is
  // skipped.
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  site_->SetPTReqd(1);
  site_->SetPTPriorityLevel(1);
  site_->SetUTCReqd(1);
  site_->SetUTCPriorityLevel(4);
  site_->SetFlashOffTime(400);
  site_->SetFlashOnTime(600);
  site_->SetDefaultsFile("JYXVORN.QDF");
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(920, 570);
  area_->show();
  Open();
  form_->show();
  // Lets the pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
