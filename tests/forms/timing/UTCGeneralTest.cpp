/*
 * Tests the screen for general UTC settings: word counts, OTU address, sync times and days,
 * priority, the TC bit and the RTC input name. The fixture opens the form on the stored object,
 * the tests move its controls and save, and the results are read from the store, the error text
 * and the I/O lines. The site's OTU flags decide the word limits and whether the address counts,
 * so they are set before Open. A field that fails its check keeps the whole screen from being
 * stored, whereas a signal that gets no input line is listed and the remaining fields are still
 * written.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <cstdlib>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "forms/FormTestSupport.h"
#include "forms/controls/UpDownControl.h"
#include "forms/timing/RecordedSignalNames.h"
#include "forms/timing/UTCGeneral.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kUtcNotEnabled = 41798;
// Texts for fields that fail their check. They take no arguments, so each one becomes a fixed line
// of the error text.
constexpr int kSyncTimeInvalid = 40470;
constexpr int kConfirmTimeInvalid = 40469;
constexpr int kAddressOutOfRange = 40473;
constexpr int kRtcNameInvalid = 40208;
// Kind passed with the I/O calls for the TC bit and the RTC input name.
constexpr int kMiscSignal = 10;

using Form = CVUTCGeneral;

class UTCGeneralTest : public ConfigurationTest {
 protected:
  // No OTU flag is set here. Tests that leave it so work with limits of 2 control and 2 reply
  // words and a disabled address box.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    site_->SetUTCReqd(1);
    area_->resize(700, 600);
    Ui().ClearRecord();
  }
  // The form is released before the document and the configuration under it are taken down.
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Reopening loads the store afresh and drops any edit that was not saved.
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  void Type(int id, const QString& text) const { Edit(id)->setText(text); }
  // Goes through QAbstractButton, so it would serve check boxes and radio buttons alike.
  // setChecked does not emit clicked(), so use click() where a handler waits for that.
  void Tick(int id, bool on) const { qobject_cast<QAbstractButton*>(form_->Control(id))->setChecked(on); }
  QComboBox* List(int id) const { return qobject_cast<QComboBox*>(form_->Control(id)); }
  // Steps an up-down control as often as asked and returns what its box then shows.
  QString Step(int spinId, int boxId, int steps) const {
    // The sign of steps gives the direction. Asking for more steps than the range has, as with 20
    // or -20, drives the count to its limit. The result is read from the text box, which proves
    // that the two controls are linked.
    auto* spin = ControlId::Find<UpDownControl>(form_.get(), spinId);
    for (int n = 0; n < std::abs(steps); ++n) steps > 0 ? spin->StepUp() : spin->StepDown();
    return Edit(boxId)->text();
  }
  static CDUTCGeneral& Stored() { return *CDUTCGeneral::GetInstance(); }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  QString Errors() const { return form_->m_strErrorText; }
  // Complete error text for a list of failed checks, in the order given: the heading 40310, then
  // one line per id.
  static QString Lines(std::initializer_list<int> ids) {
    QString text = LoadText(40310);
    for (int id : ids) text += LoadText(id) + QStringLiteral("\r\n");
    return text;
  }
  // Complete error text when the given signals got no input line.
  static QString NoLineText(const QString& names) {
    return LoadText(40310) + FormatText(LoadText(40028), {names}) + QStringLiteral("\r\n");
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};

// ---------------------------------------------------------------- words and address

TEST_F(UTCGeneralTest, TheWordLimitsAndTheAddressBoxFollowTheKindOfOtu) {
  struct Case {
    bool integral;
    bool serial;
    bool freestanding;
    int controlWords;
    int replyWords;
    bool addressEnabled;
  };
  // An integral OTU wins over the other flags: 3 control and 14 reply words, and the address box
  // is open. A serial link without a free-standing OTU gives 4 and 4. The remaining combinations
  // give 2 and 2.
  const Case cases[] = {
      {true, false, false, 3, 14, true}, {true, true, true, 3, 14, true},
      {false, true, false, 4, 4, false}, {false, true, true, 2, 2, false},
      {false, false, true, 2, 2, false}, {false, false, false, 2, 2, false},
  };
  for (const Case& c : cases) {
    site_->SetIntegOTUReqd(c.integral ? 1 : 0);
    site_->SetSerialUTCReqd(c.serial ? 1 : 0);
    site_->SetFreestandingOTUReqd(c.freestanding ? 1 : 0);
    Open();
    const std::string where =
        std::to_string(c.integral) + std::to_string(c.serial) + std::to_string(c.freestanding);
    EXPECT_EQ(form_->MaxControlWords(), c.controlWords) << where;
    EXPECT_EQ(Step(Form::kControlSpinId, Form::kControlWordsId, 20), QString::number(c.controlWords))
        << where;
    EXPECT_EQ(Step(Form::kReplySpinId, Form::kReplyWordsId, 20), QString::number(c.replyWords)) << where;
    // The replies stand at their upper limit from the step before; twenty steps down pass 0 for
    // any limit up to 14.
    EXPECT_EQ(Step(Form::kReplySpinId, Form::kReplyWordsId, -20), "0") << where << ": stops at 0";
    EXPECT_EQ(Edit(Form::kAddressId)->isEnabled(), c.addressEnabled) << where;
    // The count cannot be typed, so the up-down control is the user's way to change it and its
    // limits hold.
    EXPECT_TRUE(Edit(Form::kControlWordsId)->isReadOnly());
  }
}

TEST_F(UTCGeneralTest, AStoredCountAboveTheLimitIsShownAndWrittenBackUnchanged) {
  // Both counts are above the limit of 2 that applies with no OTU flag set.
  Stored().m_controlWords = 4;
  Stored().m_replyWords = 9;
  Open();
  EXPECT_EQ(Edit(Form::kControlWordsId)->text(), "4");
  EXPECT_EQ(Edit(Form::kReplyWordsId)->text(), "9");
  // Opening and saving must not cut the counts down to the limit, nor report a change.
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stored().m_controlWords, 4);
  EXPECT_EQ(Stored().m_replyWords, 9);
  EXPECT_FALSE(form_->IsDataChanged());
  // A step up from 9 lands on 2: the first move pulls the count into the range of 0 to 2, and only
  // then does the save store a new value.
  EXPECT_EQ(Step(Form::kReplySpinId, Form::kReplyWordsId, 1), "2") << "moving it brings it within the limit";
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stored().m_replyWords, 2);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(UTCGeneralTest, AnIntegralOtuNeedsAnAddressFromZeroToFourteen) {
  struct Case {
    const char* typed;
    int stored;  // -1: refused with 40473
  };
  // Both ends of the range, the first value past it, an empty box and a larger number. The empty
  // box is refused, not read as 0.
  const Case cases[] = {{"0", 0}, {"14", 14}, {"15", -1}, {"", -1}, {"255", -1}};
  site_->SetIntegOTUReqd(1);
  for (const Case& c : cases) {
    // Set again in each round, so that a refused address can be told from an accepted one by the 7
    // that stays.
    Stored().m_address = 7;
    Open();
    Type(Form::kAddressId, QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.stored >= 0) << c.typed;
    EXPECT_EQ(Stored().m_address, c.stored >= 0 ? c.stored : 7) << c.typed;
    EXPECT_EQ(Errors(), c.stored >= 0 ? LoadText(40404) : Lines({kAddressOutOfRange})) << c.typed;
  }
}

TEST_F(UTCGeneralTest, WithoutAnIntegralOtuTheAddressIsNeitherCheckedNorChanged) {
  // Outside 0 to 14, but the check applies to an integral OTU alone. The box is disabled, and the
  // stored 20 has to survive the save.
  Stored().m_address = 20;
  Open();
  EXPECT_FALSE(Edit(Form::kAddressId)->isEnabled());
  EXPECT_EQ(Edit(Form::kAddressId)->text(), "20");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stored().m_address, 20);
}

// ---------------------------------------------------------------- the other fields

TEST_F(UTCGeneralTest, TheStoredValuesShowAndEachControlStoresItsOwnField) {
  // Each value is seen on its own control first, then changed through it, so two fields wired to
  // the wrong control would be noticed.
  Stored().m_type = CDUTCGeneral::kType316;
  Stored().m_syncDay = 3;
  Stored().m_syncConfirmDay = CDUTCGeneral::kEveryDay;
  Stored().m_priority = 1;
  Stored().m_syncTime = QStringLiteral("xx:15:00");
  Open();
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form_->Control(Form::kType316Id))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form_->Control(Form::kType106Id))->isChecked());
  // The seven days and one more entry, "Time Only", which stands for kEveryDay.
  ASSERT_EQ(List(Form::kSyncDayId)->count(), 8);
  EXPECT_EQ(List(Form::kSyncDayId)->itemText(0), "Saturday");
  // Counted from Saturday as 0: Sunday 1, Monday 2, Tuesday 3.
  EXPECT_EQ(List(Form::kSyncDayId)->currentText(), "Tuesday");
  EXPECT_EQ(List(Form::kConfirmDayId)->currentText(), "Time Only");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(form_->Control(Form::kPriorityId))->isChecked());
  EXPECT_EQ(Edit(Form::kSyncTimeId)->text(), "xx:15:00");
  // Not set above, so this is what a fresh store holds.
  EXPECT_EQ(Edit(Form::kConfirmTimeId)->text(), "00:00:00");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged()) << "an unchanged screen changes nothing";

  // click() acts as the user would. Choosing this button has to switch the other off, and the
  // stored type follows.
  qobject_cast<QRadioButton*>(form_->Control(Form::kType106Id))->click();
  List(Form::kSyncDayId)->setCurrentIndex(6);
  List(Form::kConfirmDayId)->setCurrentIndex(0);
  Tick(Form::kPriorityId, false);
  Type(Form::kConfirmTimeId, QStringLiteral("23:59:59"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stored().m_type, CDUTCGeneral::kType106);
  EXPECT_EQ(Stored().m_syncDay, 6);
  EXPECT_EQ(Stored().m_syncConfirmDay, 0);
  EXPECT_EQ(Stored().m_priority, 0);
  // Its box was not touched, so the time stays as it was while the fields around it change.
  EXPECT_EQ(Stored().m_syncTime, "xx:15:00");
  EXPECT_EQ(Stored().m_syncConfirmTime, "23:59:59");
}

TEST_F(UTCGeneralTest, AStoredTypeOrDayNoControlShowsIsKept) {
  // Neither radio button stands for type 9, and day 12 is past the eight list entries, so no
  // button is on and the list has no selection. The save must treat that as "leave alone" and not
  // store the empty choice.
  Stored().m_type = 9;
  Stored().m_syncDay = 12;
  Open();
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form_->Control(Form::kType106Id))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form_->Control(Form::kType316Id))->isChecked());
  EXPECT_EQ(List(Form::kSyncDayId)->currentIndex(), -1);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stored().m_type, 9);
  EXPECT_EQ(Stored().m_syncDay, 12);
}

// ---------------------------------------------------------------- sync times

TEST_F(UTCGeneralTest, SyncTimesAreStoredOnTheTwentyFourHourClockWithTheirWildcardFields) {
  struct Case {
    const char* typed;
    const char* stored;  // null: refused
  };
  // Spaces work as separators, absent seconds become 00 and a one-digit hour gets its zero, so
  // "7:xx:00" is stored as "07:xx:00". A field may be the wildcard xx in lower case; XX is
  // refused, as are an empty box, hour 25, minute 60 and a PM suffix.
  const Case cases[] = {
      {"12 30 00", "12:30:00"}, {"xx:15:00", "xx:15:00"},
      {"7:xx:00", "07:xx:00"},  {"13:30", "13:30:00"},
      {"12:xx", "12:xx:00"},    {"xx:xx:xx", "xx:xx:xx"},
      {"25:00:00", nullptr},    {"1:30:00 PM", nullptr},
      {"XX:15:00", nullptr},    {"", nullptr},
      {"12:60", nullptr},
  };
  // British and American locales write the time differently. The results must be the same under
  // both, so the screen may not parse with the user's locale.
  for (const char* locale : {"en_GB", "en_US"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    for (const Case& c : cases) {
      for (const bool confirm : {false, true}) {
        // Both times start out valid, so the error text holds one line at most, from the box under
        // test.
        Stored().m_syncTime = Stored().m_syncConfirmTime = CDUTCGeneral::kMidnight;
        Open();
        const QString typed = QString::fromLatin1(c.typed);
        const int box = confirm ? Form::kConfirmTimeId : Form::kSyncTimeId;
        Type(box, typed);
        const std::string where = std::string(locale) + " " + c.typed;
        EXPECT_EQ(form_->SaveFrmData(), c.stored != nullptr) << where;
        const QString stored = confirm ? Stored().m_syncConfirmTime : Stored().m_syncTime;
        if (c.stored) {
          EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << where;
          // The store gets the normalised time, but the box keeps what was typed, for example "12
          // 30 00" beside a stored "12:30:00".
          EXPECT_EQ(Edit(box)->text(), typed) << where << ": the box is not rewritten";
        } else {
          EXPECT_EQ(Errors(), Lines({confirm ? kConfirmTimeInvalid : kSyncTimeInvalid})) << where;
          EXPECT_EQ(stored, CDUTCGeneral::kMidnight) << where;
          // The form's own field also keeps the refused text, unaltered, for the user to correct.
          EXPECT_EQ(confirm ? form_->m_strConfirmTime : form_->m_strSyncTime, typed) << where;
        }
      }
    }
  }
}

TEST_F(UTCGeneralTest, EveryFailedCheckAddsItsLineInOrderAndNothingIsStored) {
  // Without an integral OTU the address would not be checked, and its line would be absent from
  // the error text.
  site_->SetIntegOTUReqd(1);
  Open();
  Type(Form::kSyncTimeId, QStringLiteral("24:00"));
  Type(Form::kConfirmTimeId, QStringLiteral("ab"));
  Type(Form::kAddressId, QStringLiteral("15"));
  Type(Form::kRtcNameId, QStringLiteral(" SYNC"));
  // A valid change among four bad ones. It must not reach the store, so the checks all run before
  // any write.
  Tick(Form::kPriorityId, true);
  EXPECT_FALSE(form_->SaveFrmData());
  // Sync time, confirm time, address, RTC name: checking goes on after a failure, so the user sees
  // all the errors at once.
  EXPECT_EQ(Errors(), Lines({kSyncTimeInvalid, kConfirmTimeInvalid, kAddressOutOfRange, kRtcNameInvalid}));
  EXPECT_EQ(Stored().m_priority, 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- RTC input name

TEST_F(UTCGeneralTest, TheRtcInputNameMustBeASignalOrAFlagThatTheSectionCanHold) {
  struct Case {
    const char* typed;
    bool passes;
  };
  // A plain signal name, a flag reference or nothing at all will do. Refused are a leading space,
  // a flag such as *SCR16 that is not valid, a bare '*', a comma, the text **EOO and a control
  // character.
  const Case cases[] = {
      {"SYNC", true},    {"*SCR1", true}, {"*1SCRT200", true}, {"", true},       {" SYNC", false},
      {"*SCR16", false}, {"A,B", false},  {"X**EOO", false},   {"S\x01", false}, {"*", false},
  };
  // Records the calls, so the accepted names do not claim real input lines and every case starts
  // alike.
  RecordedSignalNames io;
  for (const Case& c : cases) {
    // A known old name in each round shows whether the save replaced it or left it.
    Stored().m_rtcInputName = QStringLiteral("OLD");
    Open();
    Type(Form::kRtcNameId, QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.passes) << c.typed;
    EXPECT_EQ(Stored().m_rtcInputName, c.passes ? QString::fromLatin1(c.typed) : QStringLiteral("OLD"))
        << c.typed;
    EXPECT_EQ(Errors(), c.passes ? LoadText(40404) : Lines({kRtcNameInvalid})) << c.typed;
  }
}

TEST_F(UTCGeneralTest, ChangingTheRtcInputToAFlagFreesTheOldSignalsLine) {
  Open();
  Type(Form::kRtcNameId, QStringLiteral("SYNC"));
  // There is no recorder here: saving a signal name claims a real input line, which the checks
  // below look up.
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  ASSERT_NE(Io().FindIOLine(QStringLiteral("SYNC")), nullptr);
  EXPECT_EQ(Stored().m_rtcInputName, "SYNC");
  Open();
  // A flag is not a signal on an input. Changing to one releases the line of "SYNC" and claims
  // none for itself, though the reference is still stored.
  Type(Form::kRtcNameId, QStringLiteral("*SCR1"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("SYNC")), nullptr);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("*SCR1")), nullptr);
  EXPECT_EQ(Stored().m_rtcInputName, "*SCR1");
}

// ---------------------------------------------------------------- the TC bit and the I/O calls

TEST_F(UTCGeneralTest, TickingTheTcBitWithNoFreeInputLeavesItClearListsTcAndWritesTheRest) {
  Open();
  // With every input taken, the TC bit cannot get a line.
  NameEveryFreeInput(Io());
  Tick(Form::kTcId, true);
  Tick(Form::kPriorityId, true);
  Type(Form::kSyncTimeId, QStringLiteral("6 0 0"));
  // The save returns false but is carried out in part: the TC bit stays clear, while priority and
  // sync time are stored and the changed flag goes up. This differs from a failed check, which
  // stores nothing.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLineText(QStringLiteral("TC")));
  EXPECT_EQ(Stored().m_tc, 0);
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("TC")), nullptr);
  EXPECT_EQ(Stored().m_priority, 1);
  // "6 0 0" is stored with two digits in each field.
  EXPECT_EQ(Stored().m_syncTime, "06:00:00");
}

TEST_F(UTCGeneralTest, TheTcBitTakesAnInputLineAndClearingTheBoxFreesIt) {
  Open();
  Tick(Form::kTcId, true);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stored().m_tc, 1);
  // The bit has no name box of its own; its input line goes by the fixed name "TC".
  const CDInOut* line = Io().FindIOLine(QStringLiteral("TC"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsType('I'));
  Open();
  // Clearing the tick gives the line back, so the input is free for another signal.
  Tick(Form::kTcId, false);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stored().m_tc, 0);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("TC")), nullptr);
}

TEST_F(UTCGeneralTest, TheIOCallsAreMiscellaneousInputsAndAFlagReferenceIsPassedAsEmpty) {
  Stored().m_rtcInputName = QStringLiteral("OLD");
  // Made before the first save and kept through both, so its list holds the calls of the two in
  // order.
  RecordedSignalNames io;
  Open();
  Tick(Form::kTcId, true);
  Type(Form::kRtcNameId, QStringLiteral("*SCR1"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  Open();
  Tick(Form::kTcId, false);
  Type(Form::kRtcNameId, QStringLiteral("NEW"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The first save claims TC and releases OLD; the new value *SCR1 is a flag, so the new name is
  // passed as empty. The second save releases TC and claims NEW, with an empty old name, because
  // the flag it replaces never had a line. The bit comes before the RTC name both times.
  const std::vector<SignalNameCall> expected{
      {"", "TC", kMiscSignal, 0, 'I', false, false},
      {"OLD", "", kMiscSignal, 0, 'I', false, false},
      {"TC", "", kMiscSignal, 0, 'I', false, false},
      {"", "NEW", kMiscSignal, 0, 'I', false, false},
  };
  // Compares all the calls, not just those with differing names, so a needless call would fail the
  // test.
  EXPECT_EQ(io.calls, expected);
  EXPECT_EQ(Stored().m_rtcInputName, "NEW");
}

TEST_F(UTCGeneralTest, ARefusedRtcNameKeepsTheStoredOneAndASecondSaveTriesAgain) {
  Stored().m_rtcInputName = QStringLiteral("OLD");
  // This recorder refuses "NEW", as though no input were free for it.
  auto io = std::make_unique<RecordedSignalNames>(QStringList{QStringLiteral("NEW")});
  Open();
  Type(Form::kRtcNameId, QStringLiteral("NEW"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLineText(QStringLiteral("NEW")));
  // The old name stays stored, so the store still agrees with the line that signal holds.
  EXPECT_EQ(Stored().m_rtcInputName, "OLD");
  // Released first so that the two recorders do not exist at the same time.
  io.reset();
  io = std::make_unique<RecordedSignalNames>();
  // The box still holds "NEW" and the store "OLD", so a second save without typing tries the
  // change again.
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stored().m_rtcInputName, "NEW");
  // One call and no more: the untouched TC bit makes none.
  ASSERT_EQ(io->calls.size(), 1u);
  // The old name is still passed, so that its line can be given up in exchange.
  EXPECT_EQ(io->calls[0].oldName, "OLD");
}

TEST_F(UTCGeneralTest, WithUtcNotRequiredTheScreenWarnsAndChangesNothing) {
  site_->SetUTCReqd(0);
  RecordedSignalNames io;
  Open();
  Tick(Form::kTcId, true);
  // Not a valid time. The save returns true all the same, so with UTC off the screen warns and
  // leaves before it checks a field.
  Type(Form::kSyncTimeId, QStringLiteral("99:99"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kUtcNotEnabled));
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_EQ(Stored().m_tc, 0);
  EXPECT_TRUE(io.calls.empty());
  EXPECT_FALSE(form_->IsDataChanged());
}

// A picture of the screen on an integral-OTU site, when JV_SCREENSHOT_DIR names a folder.
TEST_F(UTCGeneralTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("UTCGeneral.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // Opens the address box and allows 3 control and 14 reply words, so the counts 2 and 6 set below
  // are within the limits.
  site_->SetIntegOTUReqd(1);
  Stored().m_address = 3;
  Stored().m_controlWords = 2;
  Stored().m_replyWords = 6;
  Stored().m_tc = 1;
  // A wildcard hour, to show in the picture how such a time is displayed.
  Stored().m_syncTime = QStringLiteral("xx:15:00");
  Stored().m_syncConfirmDay = CDUTCGeneral::kEveryDay;
  Stored().m_rtcInputName = QStringLiteral("RTCSYNC");
  nav_->SetCurrentScreen(Form::kFormType);
  area_->show();
  Open().show();
  // Pending layout and painting must be done before the window is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
