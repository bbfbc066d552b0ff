// The merge of controller changes: what Merge does with each row and each
// handler's result, what the handlers change, and Open and Close around them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/FieldModifications.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/Lmu.h"
#include "facilities/MOVAData.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "foundation/StringTable.h"
#include "link/CRMergeChanges.h"
#include "link/MergeDocument.h"
#include "support/TestFiles.h"

namespace {

// Numbers of the texts that Merge writes to the log ahead of a row's entry when the row was not
// taken over. The tests load the texts by number, so a change of wording does not break them.
constexpr int kNotInControllerText = 42170;
constexpr int kUseEditorText = 42171;
constexpr int kNotRecognisedText = 42172;
constexpr int kFailedText = 42173;
constexpr int kReadOnlyText = 42174;
constexpr int kExceptionText = 42176;
constexpr int kObjectOrIndexText = 42177;
// Logged with nine blanks in front, as an extra line after kExceptionText, when a handler ends in
// an exception.
constexpr int kSystemExceptionText = 42169;
// Not a log line: this is the text left in the row's own m_updateText when its code becomes
// kNotUpdated.
constexpr int kNotUpdatedText = 42167;

using Code = CIItemDifference::UpdateCode;

// The merge on a configuration of 3 phases (A to C), 2 stages and 1 stream.
class MergeTest : public ::testing::Test {
 protected:
  // A failed ASSERT in Reset returns from Reset alone. Called from here it still keeps the test
  // body from running, but when a test calls Reset in a loop the loop goes on after the failure.
  void SetUp() override { Reset(); }
  // The document, the global difference list and the installed MergeDocument outlive a single
  // test, so each is cleared here. Uninstalling matters most: the tests install a pointer to a
  // local DocumentForMerge, which is gone by the time TearDown runs.
  void TearDown() override {
    doc_.CloseSource();
    CIItemDifference::DeleteAll();
    MergeDocument::Install(nullptr);
  }

  // Brings the configuration back to the fixture's starting point. Tests that run a table of cases
  // call it before each one, so that values stored by one case, and rows it left in the global
  // list, are not seen by the next. The old configuration is closed before the new mandatory
  // objects are made.
  void Reset() {
    doc_.CloseSource();
    CIItemDifference::DeleteAll();
    next_ = 0;
    // CreateMandatoryObjects returns true, or non-zero, on failure, the reverse of the Append
    // calls below, hence ASSERT_FALSE.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    // Phases become A, B and C with indexes 0 to 2, so D is the first letter out of range. With
    // two stages, stage 2 is the first number out of range.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
    ASSERT_TRUE(StructureChanger::AppendStream());
    // Built again with each reset, after the phases, stages and stream exist, so every case starts
    // from a new table on the new configuration.
    merge_.BuildHandlerTable();
  }

  // A row of the global difference list, marked "Update Jyx" unless told.
  CIItemDifference& AddRow(int item, const char* mnemonic, const char* local, const char* controller,
                           int code = Code::kUpdateJyx) {
    // The row belongs to the global list, and the returned reference holds until the list is
    // emptied by Reset or TearDown. next_ gives each row its own running number, and the title
    // made from the item number is what the log entry shows unless a test sets another
    // description.
    CIItemDifference* row = CIItemDifference::Add(
        2, QString::number(item), QString::fromUtf8(mnemonic), QString::fromUtf8(local),
        QString::fromUtf8(controller), QStringLiteral("Item %1 title").arg(item), next_++, 0, 0, 0, 0, 0);
    // Set after the row is added, because Add takes no update code. Merge passes over rows with
    // any code but kUpdateJyx.
    row->m_updateCode = code;
    return *row;
  }

  // One row handled as Merge would, without the log.
  int Handle(int item, const char* mnemonic, const char* controller, const char* local = "") {
    // This row stands outside the global list, so the test sees the handler's result and its
    // effect on the configuration without a matching row being marked. The local value matters for
    // read-only items, which compare it with the controller's.
    CIItemDifference row;
    row.m_item = QString::number(item);
    row.m_mnemonic = QString::fromUtf8(mnemonic);
    row.m_controllerValue = QString::fromUtf8(controller);
    row.m_localValue = QString::fromUtf8(local);
    row.m_updateCode = Code::kUpdateJyx;
    return merge_.HandleRow(row);
  }

  // The log is part of the configuration, kept as the lines of CDFieldModifications. A Reset
  // therefore empties it, and Close saves it with the file.
  static QStringList Log() { return CDFieldModifications::GetInstance()->GetLines(); }
  static ByteArray& CallDelays() { return CDCallCancel::GetInstance()->m_callDelay; }
  // Builds the entry Merge should log: the mark, then mnemonic, old and new value, item and
  // description, as in "= [CCT 3 (3 => 5)]  // Item 87: ...". The five texts go to one arg call,
  // which fills all places in a single pass, so a percent sign and digit inside a value would not
  // be taken for a place.
  static QString Entry(const char* mark, const CIItemDifference& row) {
    return QString::fromUtf8(mark) +
           QStringLiteral(" [%1 (%2 => %3)]  // Item %4: %5")
               .arg(row.m_mnemonic, row.m_localValue, row.m_controllerValue, row.m_item, row.m_description);
  }

  // Declared ahead of merge_, so it is made first and destroyed last.
  CJyxDoc doc_;
  CRMergeChanges merge_;
  int next_ = 0;
};

// The heading that opens each merge in the log, such as "26/12/2024 09:05:00 Merged". The anchors
// at both ends make sure nothing else stands on the line.
const QRegularExpression kMergedLine(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d Merged$"));

// ---------------------------------------------------------------- Merge

TEST_F(MergeTest, AnEmptyListWritesTheDatedMergedLineAndAnEmptyLine) {
  // The heading and the closing empty line are written even when there is no row to merge, so a
  // log of two lines means that nothing was taken over.
  EXPECT_EQ(merge_.Merge(CIItemDifference::GetList()), 0);
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(kMergedLine.match(log[0]).hasMatch()) << log[0].toStdString();
  EXPECT_EQ(log[1], QString());
}

// No list at all differs from an empty one: the merge stops before the heading is written, so the
// log stays as it was.
TEST_F(MergeTest, WithoutAListTheResultIs10AndNothingIsLogged) {
  EXPECT_EQ(merge_.Merge(nullptr), CRMergeChanges::kObjectOrIndex);
  EXPECT_TRUE(Log().isEmpty());
}

// Follows one row from start to end: unit 3 of the call delays goes to 5, the entry stands between
// the heading and the empty line, and the row keeps its code, since only rows that were not taken
// over are marked.
TEST_F(MergeTest, AMergedRowStoresTheControllerValueAndLogsItsEntry) {
  CIItemDifference& row = AddRow(87, "CCT 3", "3", "5");
  // Replaces the title that AddRow made up, so the expected entry can be written out in full.
  row.m_description = QStringLiteral("Call/Cancel Call Times");
  EXPECT_EQ(merge_.Merge(CIItemDifference::GetList()), 0);
  EXPECT_EQ(CallDelays()[3], 5);
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 3);
  EXPECT_EQ(log[1], QStringLiteral("= [CCT 3 (3 => 5)]  // Item 87: Call/Cancel Call Times"));
  EXPECT_EQ(log[2], QString());
  EXPECT_EQ(row.m_updateCode, Code::kUpdateJyx);
}

// Each case is a row followed by a row that merges when the merge goes on.
struct ResultCase {
  const char* what;
  int item;
  const char* mnemonic;
  const char* local;
  const char* controller;
  std::vector<int> lines;  // string numbers logged before the entry
  const char* mark;
  // The row's update code once Merge is done. It becomes kNotUpdated for the failures here except
  // the exception, which ends the merge before the row is marked.
  int codeAfter;
  // Two results end the merge and are returned by it: 5 for a read-only item that differs and 8
  // for an exception. The others are logged and the merge goes on, returning 0 at the end.
  int mergeResult;  // 0 when the merge goes on to the next row
};

// The cases pin two things for each handler result: what is written and whether the next row is
// reached. For "value too large", 300 does not fit the byte of a call delay, so the failed text
// and an X entry are logged, the row is marked, and the row behind still merges. For "index
// outside the array" the exception stops the merge and the row behind keeps its old value.
TEST_F(MergeTest, EachResultIsLoggedMarkedAndFollowedAsItsRuleSays) {
  const ResultCase cases[] = {
      {"no handler", 500, "XYZ 1", "1", "2", {kNotRecognisedText}, "X", Code::kNotUpdated, 0},
      {"not in the controller", 51, "SDE", "1", "2", {kNotInControllerText}, "-", Code::kNotUpdated, 0},
      {"use the editor", 342, "PHS", "1", "2", {kUseEditorText}, ">", Code::kNotUpdated, 0},
      {"read only, equal", 352, "INV 0", "1", "1", {}, "=", Code::kUpdateJyx, 0},
      {"read only, different", 352, "INV 0", "1", "0", {kReadOnlyText}, "X", Code::kNotUpdated, 5},
      {"value too large", 87, "CCT 1", "1", "300", {kFailedText}, "X", Code::kNotUpdated, 0},
      {"stage equal to the count", 55, "PWT 2", "1", "2", {kObjectOrIndexText}, "X", Code::kNotUpdated, 0},
      {"index outside the array", 87, "CCT 9", "1", "2", {kExceptionText}, "X", Code::kUpdateJyx, 8},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    CIItemDifference& row = AddRow(c.item, c.mnemonic, c.local, c.controller);
    // A row that is known to merge, 7 into cancel delay 0. Whether that value arrives shows
    // whether the merge went on after the row under test.
    CIItemDifference& behind = AddRow(88, "CCC 0", "0", "7");
    const int result = merge_.Merge(CIItemDifference::GetList());
    EXPECT_EQ(result, c.mergeResult);
    // The heading holds the time of the run, so it is copied from the log rather than worked out.
    // value(0) gives an empty text if the log is empty, and the comparison then fails instead of
    // reading past the end.
    QStringList expected{Log().value(0)};
    for (const int id : c.lines) expected.append(LoadText(id));
    // An exception has two lines ahead of its entry: its own text from the case, and this one.
    if (c.mergeResult == CRMergeChanges::kException)
      expected.append(QString(9, u' ') + LoadText(kSystemExceptionText));
    expected.append(Entry(c.mark, row));
    // The entry of the row behind is expected only when the merge went on. The empty line that
    // closes the log comes in both cases.
    if (c.mergeResult == 0) expected.append(Entry("=", behind));
    expected.append(QString());
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(row.m_updateCode, c.codeAfter);
    if (c.codeAfter == Code::kNotUpdated) {
      EXPECT_EQ(row.m_updateText, LoadText(kNotUpdatedText));
    }
    // The row behind is merged only when the merge went on.
    EXPECT_EQ(CDCallCancel::GetInstance()->m_cancelDelay[0], c.mergeResult == 0 ? 7 : 0);
    // The row behind keeps its code either way: it was merged, or it was not reached. Stopping
    // early does not mark the rows that are left.
    EXPECT_EQ(behind.m_updateCode, Code::kUpdateJyx);
  }
}

// Merge works on copies, while the dialog shows the global list, so a failed row has to be found
// again there and marked too. A read-only row that differs is marked in the copy alone. It stands
// last here because it ends the merge, and the two failures must have been handled before that.
TEST_F(MergeTest, FailedRowsAreAlsoNotUpdatedInTheGlobalListButAReadOnlyRowOnlyItself) {
  // The global list holds the rows as the dialog shows them; Merge is given copies.
  CIItemDifference& failed = AddRow(87, "CCT 1", "1", "300");
  // There are just two stages, so stage 7 does not exist and the row gives kObjectOrIndex, after
  // which the merge goes on.
  CIItemDifference& missing = AddRow(55, "PWT 7", "1", "2");
  CIItemDifference& readOnly = AddRow(383, "RO 1", "1", "2");
  // The list owns its rows, so each copy is a separate object. Marks made on a copy do not appear
  // in the global row unless Merge puts them there.
  DifferenceList copies;
  for (const CIItemDifference* original : {&failed, &missing, &readOnly})
    copies.push_back(std::make_unique<CIItemDifference>(*original));
  EXPECT_EQ(merge_.Merge(&copies), CRMergeChanges::kReadOnly);
  EXPECT_EQ(failed.m_updateCode, Code::kNotUpdated);
  EXPECT_EQ(failed.m_updateText, LoadText(kNotUpdatedText));
  EXPECT_EQ(missing.m_updateCode, Code::kNotUpdated);
  EXPECT_EQ(readOnly.m_updateCode, Code::kUpdateJyx);
  EXPECT_EQ(copies[2]->m_updateCode, Code::kNotUpdated);
}

// Every other code is passed over without a trace: the call delay stays 0, the log holds just the
// heading and the empty line, and the rows get no update text.
TEST_F(MergeTest, RowsNotMarkedUpdateJyxAreNeitherChangedNorLogged) {
  const int codes[] = {0, Code::kUpdateController, Code::kIgnore, Code::kReadOnly, Code::kNotUpdated};
  for (const int code : codes) AddRow(87, "CCT 2", "0", "9", code);
  EXPECT_EQ(merge_.Merge(CIItemDifference::GetList()), 0);
  EXPECT_EQ(CallDelays()[2], 0);
  EXPECT_EQ(Log().size(), 2);
  // An entry of the list may be null, so each is tested before it is read.
  for (const auto& row : *CIItemDifference::GetList())
    if (row) {
      EXPECT_TRUE(row->m_updateText.isEmpty());
    }
}

// The log is saved as a section of the file that ends at the marker **EOO. A value holding that
// text goes in with a blank after the stars, as "** EOO", or the section would be cut there when
// the file is read back.
TEST_F(MergeTest, AnEntryHoldingTheEndMarkerIsLoggedWithoutCuttingTheSection) {
  AddRow(87, "CCT 1", "**EOO", "4");
  EXPECT_EQ(merge_.Merge(CIItemDifference::GetList()), 0);
  ASSERT_EQ(Log().size(), 3);
  EXPECT_TRUE(Log()[1].startsWith(QStringLiteral("= [CCT 1 (** EOO => 4)]")));
}

// ---------------------------------------------------------------- handlers

struct HandlerCase {
  // One row given to a handler, with the state it starts from and what it must leave behind.
  const char* what;
  // Runs after the reset and before the first save, so what it sets counts as the state before the
  // row. It may be empty. Cases that must be refused often make the handler's object here, because
  // an object made during the handling would itself show up as a change in the saved text.
  std::function<void()> arrange;
  int item;
  const char* mnemonic;
  const char* controller;
  int expected;
  std::function<void()> check;  // after a merged row; a failed one must change nothing
};

// The first line of a saved configuration that differs, as "before | after".
std::string FirstChangedLine(const QByteArray& before, const QByteArray& after) {
  // Compares the saves line by line. Used for refused rows, where an empty result means that
  // nothing changed and any other result names the first culprit in the failure message.
  const QList<QByteArray> a = before.split('\n');
  const QList<QByteArray> b = after.split('\n');
  // Runs to the longer of the two, and value() gives an empty line past the end of the shorter, so
  // a section added at the end is reported as well.
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i)) return (a.value(i) + " | " + b.value(i)).trimmed().toStdString();
  return {};
}

// Shared by the two handler tables. Reset and handle come in as functions because this is not a
// member of the fixture and cannot reach them itself.
void RunHandlerCases(const std::vector<HandlerCase>& cases, const std::function<void()>& reset,
                     const std::function<int(const HandlerCase&)>& handle, CJyxDoc& doc) {
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // After the reset, which would otherwise wipe out what the case sets up.
    if (c.arrange) c.arrange();
    doc.SavedText();  // a save brings the screen navigator up to date
    const QByteArray before = doc.SavedText();
    EXPECT_EQ(handle(c), c.expected);
    // Holds for every refused row, so a handler must check all parts of the row before it stores
    // the first of them. Half a row stored and then refused fails here.
    if (c.expected != 0) {
      EXPECT_EQ(FirstChangedLine(before, doc.SavedText()), "") << "a refused row changed the configuration";
    }
    if (c.check) c.check();
  }
}

// Reads whether a priority unit is inhibited in one of the eight arrays. Item 334 sends all eight
// as the bits of one hexadecimal byte.
std::uint8_t Inhibited(int array, int unit) {
  return CDPriorityEmergency::GetInstance()->GetUnitInhibited(static_cast<std::uint8_t>(array),
                                                              static_cast<std::uint8_t>(unit));
}

// Just the time is wanted; the other outputs of the call are needed to make it and are dropped.
QString TimeOfEntry(int entry) {
  std::uint8_t dayType = 0, function = 0, plan = 0;
  QString time, description;
  CDMtc::GetInstance()->GetTimeTableEntry(static_cast<std::uint8_t>(entry), &dayType, time, description,
                                          &function, &plan);
  return time;
}

// One row per rule of a handler: how it reads the mnemonic's numbers and letters, how it splits or
// converts the value, and what it must leave alone. Several cases start from a set value, so that
// a handler which clears too little or too much is seen as well as one that stores the wrong
// thing.
TEST_F(MergeTest, HandlersStoreWhatTheControllerHolds) {
  // Gives an entry of the timetable a time to start from, so the cases for item 111 can show that
  // the parts they do not name stay as they were: 06:30:00 with minutes 45 becomes 06:45:00.
  const auto setTime = [](int entry, const char* time) {
    std::uint8_t dayType = 1, function = 1, plan = 2;
    CDMtc::GetInstance()->SetTimeTableEntry(static_cast<std::uint8_t>(entry), &dayType,
                                            QString::fromUtf8(time), QString(), &function, &plan);
  };
  const std::vector<HandlerCase> cases = {
      {"334 A5 sets unit 2 in inhibit arrays 0, 2, 5 and 7",
       [] { CDPriorityEmergency::GetInstance()->SetUnitInhibited(1, 2, 1); }, 334, "PUI 2", "A5", 0,
       [] {
         // A5 is 1010 0101 in binary, bits 0, 2, 5 and 7, and bit n belongs to array n. Array 1
         // was set beforehand and must come out as 0, so clear bits are stored too, not skipped.
         for (int array = 0; array < 8; ++array) {
           const bool set = array == 0 || array == 2 || array == 5 || array == 7;
           EXPECT_EQ(Inhibited(array, 2), set ? 1 : 0) << "array " << array;
         }
       }},
      {"413 keeps minutes and seconds",
       [] { CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("07:05:00")); }, 413, "BTH", "9", 0,
       [] { EXPECT_EQ(CDClfPlans::GetInstance()->GetBaseTime(), QStringLiteral("09:05:00")); }},
      {"415 sets the seconds", [] { CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("07:05:00")); },
       415, "BTS", "30", 0,
       [] { EXPECT_EQ(CDClfPlans::GetInstance()->GetBaseTime(), QStringLiteral("07:05:30")); }},
      {"413 on a base time that is no time",
       [] { CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("7.05")); }, 413, "BTH", "9",
       CRMergeChanges::kFailed, nullptr},
      {"111 part 1 with 88 empties the time", [&] { setTime(4, "06:30:00"); }, 111, "TSW 4 1", "88", 0,
       [] { EXPECT_EQ(TimeOfEntry(4), QString()); }},
      {"111 part 2 sets the minutes", [&] { setTime(4, "06:30:00"); }, 111, "TSW 4 2", "45", 0,
       [] { EXPECT_EQ(TimeOfEntry(4), QStringLiteral("06:45:00")); }},
      {"111 part 1 on an empty time", nullptr, 111, "TSW 4 1", "7", 0,
       [] { EXPECT_EQ(TimeOfEntry(4), QStringLiteral("07:00:00")); }},
      {"111 part 6 is no part", [&] { setTime(4, "06:30:00"); }, 111, "TSW 4 6", "7",
       CRMergeChanges::kObjectOrIndex, nullptr},
      {"450 with a date of 00 clears the day",
       [] {
         // A date and a day type are set first, so that the row with 00/00/00 has something to
         // clear.
         CDSpecialDays::GetInstance()->SetDate(5, QStringLiteral("25/12/24"));
         CDSpecialDays::GetInstance()->SetDayType(5, 3);
       },
       450, "HCD 5", "00/00/00 3", 0,
       [] {
         EXPECT_EQ(CDSpecialDays::GetInstance()->GetDate(5), QString());
         // 255 is what a day without a type reads as, so the 3 sent in the same row is not stored
         // when the date is zero.
         EXPECT_EQ(CDSpecialDays::GetInstance()->GetDayType(5), 255);
       }},
      {"450 with a date", nullptr, 450, "HCD 5", "26/12/24 4", 0,
       [] {
         EXPECT_EQ(CDSpecialDays::GetInstance()->GetDate(5), QStringLiteral("26/12/24"));
         EXPECT_EQ(CDSpecialDays::GetInstance()->GetDayType(5), 4);
       }},
      {"450 with a date that would break the list", nullptr, 450, "HCD 5", "26,12 4", CRMergeChanges::kFailed,
       nullptr},
      {"346 with 19 on the dim override switches",
       [] {
         // Starts with the first and third switch on. The value 19 must turn both off and the
         // second on, so the handler rewrites the whole set rather than adding to it.
         CDManualMode::GetInstance()->m_dimOverrideSws = {1, 0, 1};
       },
       346, "MPA 0", "19", 0,
       [] {
         EXPECT_EQ(CDManualMode::GetInstance()->m_dimOverrideSws, (ByteArray{0, 1, 0}));
       }},
      {"346 with 5 on the remote reconnect switches", nullptr, 346, "MPA 3", "5", 0,
       [] {
         // The number in the mnemonic picks the group of switches, 0 for dim override and 3 for
         // remote reconnect. The value picks the one switch that is on, here the third.
         EXPECT_EQ(CDManualMode::GetInstance()->m_remoteReconnectSws, (ByteArray{0, 0, 1}));
       }},
      {"461 on hardware neither CLS nor ELV",
       [] {
         // Item 461 depends on the controller hardware: with this name the row is refused, while
         // the ELV name in the next case lets the same row through.
         CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Rask"));
         // Made now so that it is in the save taken before the row. Otherwise its appearing could
         // be taken for a change by the refused row.
         CDLmu::GetInstance();
       },
       461, "LLT 1", "2", CRMergeChanges::kFailed, nullptr},
      {"461 on ELV hardware sets the load type",
       [] {
         CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo ELV"));
         CDLmu::GetInstance();
       },
       461, "LLT 1", "2", 0, [] { EXPECT_EQ(CDLmu::GetInstance()->GetLoadType(0), 2); }},
      {"242 normalises the time", nullptr, 242, "MDT", ".4", 0,
       [] { EXPECT_EQ(CDMOVAData::GetInstance()->GetMovaDeactTimer(), QStringLiteral("0.4")); }},
      {"242 with odd tenths", [] { CDMOVAData::GetInstance(); }, 242, "MDT", "3.1", CRMergeChanges::kFailed,
       nullptr},
      // The MOVA Stages screen's range: 0.2 to 31.6, no x.8 (the tenths go in three bits).
      {"242 at its highest", nullptr, 242, "MDT", "31.6", 0,
       [] { EXPECT_EQ(CDMOVAData::GetInstance()->GetMovaDeactTimer(), QStringLiteral("31.6")); }},
      {"242 past its highest", [] { CDMOVAData::GetInstance(); }, 242, "MDT", "31.8", CRMergeChanges::kFailed,
       nullptr},
      {"242 with eight tenths", [] { CDMOVAData::GetInstance(); }, 242, "MDT", "2.8", CRMergeChanges::kFailed,
       nullptr},
      {"418 sets intergreen A to B", [] { CDInterGreens::GetInstance(); }, 418, "IGN A B", "6", 0,
       [] {
         // The order of the letters counts: A B is from phase 0 to phase 1.
         EXPECT_EQ(CDInterGreens::GetInstance()->GetAt(0, 1), 6);
         // The opposite direction is a separate time and must not be given the same value.
         EXPECT_NE(CDInterGreens::GetInstance()->GetAt(1, 0), 6);
       }},
      {"402 takes the days Saturday first", nullptr, 402, "TDY 3", "1000001 (SSMTWTF)", 0,
       [] {
         // The controller lists the days from Saturday, as SSMTWTF, but GetDayTypeDays gives them
         // from Monday. 1000001 is therefore Saturday and Friday, which are entries 5 and 4 of the
         // result.
         int days[7] = {};
         CDMtc::GetInstance()->GetDayTypeDays(3, &days[0], &days[1], &days[2], &days[3], &days[4], &days[5],
                                              &days[6]);
         EXPECT_EQ(std::vector<int>(days, days + 7), (std::vector<int>{0, 0, 0, 0, 1, 1, 0}));
       }},
      {"47 with tenths", nullptr, 47, "CTM 12", "2.5", 0,
       [] {
         EXPECT_EQ(CDConditioningTimers::GetInstance()->GetCndtimersValue(12), QStringLiteral("2.5"));
         // A time with tenths also sets the timer's 200 ms flag. The next case starts with the
         // flag set and sends whole seconds, which must clear it again.
         EXPECT_EQ(CDConditioningTimers::GetInstance()->GetCndtimers200msSteps()[12], 1);
       }},
      {"47 in whole seconds", [] { CDConditioningTimers::GetInstance()->GetCndtimers200msSteps()[12] = 1; },
       47, "CTM 12", "3", 0,
       [] {
         EXPECT_EQ(CDConditioningTimers::GetInstance()->GetCndtimersValue(12), QStringLiteral("3"));
         EXPECT_EQ(CDConditioningTimers::GetInstance()->GetCndtimers200msSteps()[12], 0);
       }},
      {"47 with a text that would break the list", [] { CDConditioningTimers::GetInstance(); }, 47, "CTM 12",
       "2,5", CRMergeChanges::kFailed, nullptr},
      {"43 sets the extension of phase B", nullptr, 43, "EXT B", "4.6", 0,
       [] {
         // A time with tenths is stored as two whole numbers, 4 and 6 for 4.6. Phase B is index 1.
         EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeInt(), 4);
         EXPECT_EQ(CDPhases::GetPhase(1)->GetExtTimeDec(), 6);
       }},
      {"392 sets max green set 6 of phase C", nullptr, 392, "MXG C", "40", 0,
       [] { EXPECT_EQ(CDPhases::GetPhase(2)->GetMaxGreen(6), 40); }},
      {"396 sets leaving amber set 3 of the second phase", nullptr, 396, "LAT X B", "3.2", 0,
       [] {
         // The item number picks the leaving amber set, 396 being set 3, and the phase is the
         // second letter, B. The X before it does not matter here.
         EXPECT_EQ(CDPhases::GetPhase(1)->GetLatTim(3), 3);
         EXPECT_EQ(CDPhases::GetPhase(1)->GetLatTimDec(3), 2);
       }},
      {"55 sets the window of stage 1", nullptr, 55, "PWT 1", "12", 0,
       [] { EXPECT_EQ(CDStages::GetStage(1)->GetWindowTime(), 12); }},
      {"56 without linked fixed time sets the stage's time", nullptr, 56, "FTP 1", "20", 0,
       [] { EXPECT_EQ(CDFixedTime::GetInstance()->m_time[1], 20); }},
      {"56 with linked fixed time sets the step's time",
       [] { CDSiteData::GetInstance()->SetLinkedFTReqd(1); }, 56, "FTP 5", "20", 0,
       [] { EXPECT_EQ(CDFixedTimeSteps::GetInstance()->GetStepTime(5), 20); }},
      {"74 sets entry 2 of the stream's all-red times", nullptr, 74, "PAR 0 2", "5", 0,
       [] { EXPECT_EQ(CDStreams::GetStream(0)->GetPedARTime(2), 5); }},
      {"94 clears demand set 2 of unit 3 only", nullptr, 94, "PDM 3 2", "0", 0,
       [] {
         // The demand sets are read as unit 3, set 2. Set 1 of the same unit still holds 1, which
         // shows that the handler cleared one set and not the whole unit.
         EXPECT_EQ(CDPriorityEmergency::GetInstance()->GetUnitDemandSet2(3), 0);
         EXPECT_EQ(CDPriorityEmergency::GetInstance()->GetUnitDemandSet1(3), 1);
       }},
      {"94 with a fifth set", [] { CDPriorityEmergency::GetInstance(); }, 94, "PDM 3 4", "0",
       CRMergeChanges::kObjectOrIndex, nullptr},
      {"99 sets the compensation of set 2, unit 1, phase B", [] { CDPriorityTimeSets::New(); }, 99, "PCB 1 2",
       "9", 0,
       [] {
         // In PCB 1 2 the phase is the last letter of the mnemonic's name, the first number is the
         // unit and the second the time set. Set 1 is checked as well, to show that the value went
         // to a single set.
         EXPECT_EQ(CDPriorityTimeSets::GetSet(2)->GetAt(1, 1), 9);
         EXPECT_EQ(CDPriorityTimeSets::GetSet(1)->GetAt(1, 1), 0);
       }},
      {"209 sets an absence fault time", [] { CDDFMGroup::New(); }, 209, "DFA 1 3", "25", 0,
       [] { EXPECT_EQ(CDDFMGroup::GetAt(1)->GetInactiveTime(3), 25); }},
      {"325 sets group 5 of plan 2", nullptr, 325, "CGO 2 5", "40", 0,
       [] { EXPECT_EQ(CDClfPlans::GetInstance()->m_groupOffsets[2 * 32 + 5], 40); }},
      {"325 with group 32 never reaches the next plan", [] { CDClfPlans::GetInstance(); }, 325, "CGO 2 32",
       "40", CRMergeChanges::kException, nullptr},
      {"374 with 1 monitors the line as A", nullptr, 374, "DFS 4", "1", 0,
       [] { EXPECT_EQ(CDInputsOutputs::GetInstance()->GetIOLine(4)->GetDFM(), 'A'); }},
      {"373 with 0 enables monitoring", nullptr, 373, "DFE 4", "0", 0,
       [] { EXPECT_EQ(CDInputsOutputs::GetInstance()->GetIOLine(4)->GetDFM(), 'Y'); }},
      {"935 sets a stopline cleared delay of set C", nullptr, 935, "LSC 4 C", "11", 0,
       [] { EXPECT_EQ(CDLRTTimeSet::GetAt(2)->m_stoplineClearedDelays[4], 11); }},
      {"945 with Q sets the influence of step 2", nullptr, 945, "LRQ 5 2", "3", 0,
       [] {
         // The letter in the mnemonic picks the list: LRQ stores the influence and LRR, in the
         // next case, its phase. The phase must still read kNoPhase after a Q row.
         EXPECT_EQ(CDLRTStep::GetAt(2)->m_prepareInfluences[5], 3);
         EXPECT_EQ(CDLRTStep::GetAt(2)->m_prepareInfluencePhases[5], CDLRTStep::kNoPhase);
       }},
      {"945 with R sets the influence phase", nullptr, 945, "LRR 5 2", "1", 0,
       [] { EXPECT_EQ(CDLRTStep::GetAt(2)->m_prepareInfluencePhases[5], 1); }},
      {"962 sets the amber bright current of profile 2", nullptr, 962, "LBC 2 1", "350", 0,
       [] { EXPECT_EQ(CDLmu::GetInstance()->m_pBrightmAAs[2], 350u); }},
  };
  RunHandlerCases(
      cases, [this] { Reset(); },
      [this](const HandlerCase& c) { return Handle(c.item, c.mnemonic, c.controller); }, doc_);
}

// One row per item the merge takes into the configuration: the row the
// controller sends and the saved fields that change, each as
// "<section> <key> <value>" (see FieldChanges).
struct MergedItem {
  // Where HandlerCase checks chosen values through getters, this lists every saved field that
  // changes, so a handler that also writes to a neighbouring field fails.
  int item;
  const char* mnemonic;
  const char* controller;
  std::function<void()> arrange;  // makes the objects the item lands in
  // In the order the fields stand in the file. A time with tenths gives two entries, for whole
  // seconds and tenths, and one row for item 334 gives four.
  std::vector<std::string> changed;
};

template <typename T>
std::function<void()> Make() {
  // Calling the result makes the object if it is not there yet. This has to happen before the
  // first save: otherwise its section would appear in the second save alone, and FieldChanges
  // would report that instead of the field.
  return [] { T::GetInstance(); };
}

// A saved line's key: its text up to the first colon (empty without one).
QByteArray KeyOf(const QByteArray& line) {
  // Cuts at the first colon and keeps it, so a value with colons of its own stays whole: "Base
  // Time: 09:05:00" has the key "Base Time:".
  const qsizetype colon = line.indexOf(':');
  return colon < 0 ? QByteArray() : line.left(colon + 1);
}

// The fields of two saves of the same configuration that differ, each as its
// section header (with "#n" for the n-th of a repeated section, from 0), its
// key (with "#n" for the n-th line of a key the section repeats), the entry
// of a list ("[i]") and the value after the change, the checksum left out:
// "[Phase]#1 MinGreen: 11", "[CallCancel] Call Delay:[3] 5".
std::vector<std::string> FieldChanges(const QByteArray& before, const QByteArray& after) {
  // Works in two passes. The first counts how often each section and key occurs, and the second
  // walks the lines again, numbering those that repeat and noting the ones that differ.
  QList<QByteArray> a = before.split('\n');
  QList<QByteArray> b = after.split('\n');
  // The lines are compared by position, so one line more or less would shift all that follow and
  // report nonsense. This single text is returned instead, and matches no row of the table.
  if (a.size() != b.size()) return {"a section came or went"};
  for (QList<QByteArray>* lines : {&a, &b})
    for (QByteArray& line : *lines) {
      // The byte order mark stands in front of the first line, which would otherwise not be seen
      // to start with a bracket.
      if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
      line = line.trimmed();
    }
  // Each line's section and key, numbered where they repeat.
  std::vector<QByteArray> sections(a.size()), keys(a.size());
  // Totals for the whole file, needed before the second pass, because the first of several
  // sections also gets a number: the phases are #0, #1 and #2.
  std::map<QByteArray, int> sectionCount;
  std::map<std::pair<qsizetype, QByteArray>, int> keyCount;  // (section's first line, key)
  qsizetype sectionStart = -1;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i].startsWith('[')) {
      sectionStart = i;
      ++sectionCount[a[i]];
    }
    // Keyed by the section's first line, not by its name, so each phase's MinGreen counts on its
    // own and needs no number.
    ++keyCount[{sectionStart, KeyOf(a[i])}];
  }
  std::map<QByteArray, int> sectionSeen;
  std::map<std::pair<qsizetype, QByteArray>, int> keySeen;
  QByteArray section;
  sectionStart = -1;
  std::vector<std::string> changed;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i].startsWith('[')) {
      sectionStart = i;
      section = a[i];
      // Counts from 0 and moves on for every section of this name, so "[Phase]#1" is phase B.
      const int n = sectionSeen[a[i]]++;
      if (sectionCount[a[i]] > 1) section += '#' + QByteArray::number(n);
    }
    QByteArray key = KeyOf(a[i]);
    // Taken before a number is added to the key below, since the counts were made with the plain
    // key.
    const std::pair<qsizetype, QByteArray> where{sectionStart, key};
    // Counted before equal lines are skipped. If it came after, the number would tell the n-th
    // changed line rather than the n-th line, and unit 2 would show as #0.
    const int n = keySeen[where]++;
    // The checksum changes with any field.
    if (a[i] == b[i] || section == "[ConfigCrc]") continue;
    if (keyCount[where] > 1) key += '#' + QByteArray::number(n);
    // The value is what follows the key, split at commas into the entries of a list. Both lines
    // are cut at the length of the old key, which is right only when the keys agree, and that is
    // checked next.
    const QList<QByteArray> was = a[i].mid(KeyOf(a[i]).size()).split(',');
    const QList<QByteArray> is = b[i].mid(KeyOf(a[i]).size()).split(',');
    const std::string prefix = (section + ' ' + key).toStdString();
    // The entries cannot be matched one to one when there is no key, the key has changed or the
    // list has another length. The whole new line is given then, after a bar.
    if (KeyOf(a[i]).isEmpty() || KeyOf(b[i]) != KeyOf(a[i]) || was.size() != is.size()) {
      changed.push_back(prefix + " | " + b[i].toStdString());
    } else if (was.size() == 1) {
      changed.push_back(prefix + ' ' + is[0].trimmed().toStdString());
    } else {
      // Entries are numbered from 0 and blanks around them are ignored. For the line "Call Delay:"
      // with the fourth entry now 5 this gives "[CallCancel] Call Delay:[3] 5".
      for (qsizetype e = 0; e < was.size(); ++e)
        if (was[e].trimmed() != is[e].trimmed())
          changed.push_back(prefix + '[' + std::to_string(e) + "] " + is[e].trimmed().toStdString());
    }
  }
  return changed;
}

// The items whose handler changes the configuration, found by sending each
// item a row: the fixed results and the read-only items are left out.
std::set<int> ItemsTheMergeChanges(CRMergeChanges& merge) {
  // The row sent is the same for all items and fits few of them, so many handlers refuse it. That
  // is enough: a refusal still shows that there is a handler, unlike the three fixed results. Rows
  // that do fit change the configuration, so a test should not rely on its values afterwards.
  std::set<int> items;
  for (int item = 0; item < 1000; ++item) {
    CIItemDifference row;
    row.m_item = QString::number(item);
    row.m_mnemonic = QStringLiteral("XYZ 1 1");
    row.m_controllerValue = QStringLiteral("1");
    row.m_localValue = QStringLiteral("1");
    row.m_updateCode = Code::kUpdateJyx;
    const int result = merge.HandleRow(row);
    const bool fixed = result == CRMergeChanges::kNotRecognised ||
                       result == CRMergeChanges::kNotInController || result == CRMergeChanges::kUseEditor;
    // The three read-only items have to be named, since equal local and controller values make
    // them return 0, just as a handler that stored something would.
    if (!fixed && item != 352 && item != 383 && item != 454) items.insert(item);
  }
  return items;
}

const std::vector<MergedItem>& MergedItems() {
  // Built on the first call and kept. The arrange functions are stored and not run here, as the
  // objects they make would be lost at the next Reset.
  static const std::vector<MergedItem> items = {
      // call/cancel, hurry call, extend all red
      {87, "CCT 3", "5", Make<CDCallCancel>(), {"[CallCancel] Call Delay:[3] 5"}},
      {88, "CCC 2", "6", Make<CDCallCancel>(), {"[CallCancel] Cancel Delay:[2] 6"}},
      {81, "HCD 1", "7", Make<CDHurryCall>(), {"[HurryCall] Delay:[1] 7"}},
      {82, "HCH 1", "8", Make<CDHurryCall>(), {"[HurryCall] Hold:[1] 8"}},
      {83, "HCP 1", "9", Make<CDHurryCall>(), {"[HurryCall] Prevent:[1] 9"}},
      {244, "IGM 0", "12", Make<CDExtendAllRed>(), {"[ExtendAllRed] IG Max Times:[0] 12"}},
      {321,
       "ARE 0",
       "2.4",
       Make<CDExtendAllRed>(),
       {"[ExtendAllRed] ARExtIntTimes:[0] 2", "[ExtendAllRed] ARExtDecTimes:[0] 4"}},
      {322, "ARM 0", "14", Make<CDExtendAllRed>(), {"[ExtendAllRed] AR Max Time:[0] 14"}},
      // I/O lines
      {433, "IEX 4", "3.2", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[21] 3", "[I/O] IOLine4:[22] 2"}},
      {353, "INV 4", "1", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[7] 1"}},
      {373, "DFE 4", "0", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[10] Y"}},
      {374, "DFS 4", "1", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[10] A"}},
      {375, "DFF 4", "0", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[10] I"}},
      {345, "DFG 4", "3", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[11] 3"}},
      {460, "DGI 4", "2", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[11] 2"}},
      {434, "IOR 4", "0", Make<CDInputsOutputs>(), {"[I/O] IOLine4:[23] 1"}},
      // general
      {424, "DIM", "1", nullptr, {"[ConfigGeneral] Dimming: 160"}},
      {174, "MSE", "1", Make<CDManualMode>(), {"[ManualMode] Enable: 2"}},
      {346, "MPA 0", "19", Make<CDManualMode>(), {"[ManualMode] Dim Override SWs:[1] 1"}},
      {54, "SIG", "5", nullptr, {"[PhaseCommonItems] StartingIG: 5"}},
      {455, "RLS", "9", Make<CDRlm>(), {"[Rlm] Red Lamp Fault Speed: 9"}},
      {47,
       "CTM 12",
       "2.5",
       Make<CDConditioningTimers>(),
       {"[ConditioningTimers] TimerTimes:[12] 2.5", "[ConditioningTimers] Timer 200ms steps:[12] 1"}},
      {50,
       "SDE B",
       "4",
       [] {
         // The site is marked as needing SDE/SA before the object is made. The letter in the
         // mnemonic is the phase, so B lands in entry 1 of the list.
         CDSiteData::GetInstance()->SetSdeSaReqd(1);
         CDSdeSa::GetInstance();
       },
       {"[SdeSa] Extra Intergreen Times:[1] 4"}},
      {445, "SDT 1", "2", Make<CDSdeSa>(), {"[SdeSa] Assessor Types:[1] 2"}},
      {240, "MCM", "1", Make<CDMOVAData>(), {"[MOVAData] MOVA Compat Mode: 1"}},
      {241, "MCT", "7", Make<CDMOVAData>(), {"[MOVAData] MOVA Ctrl Timer: 7"}},
      {242, "MDT", "2.4", Make<CDMOVAData>(), {"[MOVAData] MOVA Deact Timer: 2.4"}},
      {243, "MRT", "9", Make<CDMOVAData>(), {"[MOVAData] MOVA RelTimer: 9"}},
      // stages, streams, fixed time, manual step-on
      {55, "PWT 1", "12", nullptr, {"[Stage]#1 WindowTime: 12"}},
      {56, "FTP 1", "20", Make<CDFixedTime>(), {"[FixedTime] Time:[1] 20"}},
      {340, "FTQ 1", "21", Make<CDFixedTime>(), {"[FixedTime] Time:[1] 21"}},
      {341, "MSO 1", "6", Make<CDManStepOn>(), {"[ManualStepOn] StepTimes:[1] 6"}},
      {35, "SAL 0", "7", nullptr, {"[Stream] PV1 Link Times:[0] 7"}},
      {36, "SAM 0", "8", nullptr, {"[Stream] PV1 Link Times:[1] 8"}},
      {37, "SAN 0", "9", nullptr, {"[Stream] PV1 Link Times:[2] 9"}},
      {74, "PAR 0 2", "5", nullptr, {"[Stream] Pedestrian All Red Stream Times:[2] 5"}},
      {362, "PVW 0", "6", nullptr, {"[Stream] PV IO Window Times: 6"}},
      {436, "PIT 0 1", "7", nullptr, {"[Stream] Pedestrian Intergreen Stream Times:[1] 7"}},
      {448, "PEL 0", "1", nullptr, {"[Stream] Pelican Mode: 1"}},
      // phases
      {43, "EXT B", "4.6", nullptr, {"[Phase]#1 ExtTimeInt: 4", "[Phase]#1 ExtTimeDec: 6"}},
      {442, "PDX B", "3.4", nullptr, {"[Phase]#1 PDX Time Int: 3", "[Phase]#1 PDX Time Dec: 4"}},
      {41, "MIN B", "11", nullptr, {"[Phase]#1 MinGreen: 11"}},
      {46, "BLK B", "3", nullptr, {"[Phase]#1 BlackoutTime: 3"}},
      {260, "MXA B", "30", nullptr, {"[Phase]#1 MaxGreens:[0] 30"}},
      {261, "MXB B", "31", nullptr, {"[Phase]#1 MaxGreens:[1] 31"}},
      {262, "MXC B", "32", nullptr, {"[Phase]#1 MaxGreens:[2] 32"}},
      {263, "MXD B", "33", nullptr, {"[Phase]#1 MaxGreens:[3] 33"}},
      {390, "MXE B", "34", nullptr, {"[Phase]#1 MaxGreens:[4] 34"}},
      {391, "MXF B", "35", nullptr, {"[Phase]#1 MaxGreens:[5] 35"}},
      {392, "MXG B", "36", nullptr, {"[Phase]#1 MaxGreens:[6] 36"}},
      {393, "MXH B", "37", nullptr, {"[Phase]#1 MaxGreens:[7] 37"}},
      {313, "RAT B", "3", nullptr, {"[Phase]#1 R/ATime: 3"}},
      {437, "CMX B", "4", nullptr, {"[Phase]#1 CMX Time: 4"}},
      {438, "CDY B 1", "5", nullptr, {"[Phase]#1 CDY1 Time: 5"}},
      {438, "CDY B 0", "5", nullptr, {"[Phase]#1 CDY0 Time: 5"}},
      {446, "CRD B", "6", nullptr, {"[Phase]#1 CRD Time: 6"}},
      {338,
       "LAT X B",
       "5.2",
       nullptr,
       {"[Phase]#1 LeavingTimes:[0] 5", "[Phase]#1 LeavingTimesFractions:[0] 2"}},
      {394,
       "LAT X B",
       "5.4",
       nullptr,
       {"[Phase]#1 LeavingTimes:[1] 5", "[Phase]#1 LeavingTimesFractions:[1] 4"}},
      {395,
       "LAT X B",
       "5.6",
       nullptr,
       {"[Phase]#1 LeavingTimes:[2] 5", "[Phase]#1 LeavingTimesFractions:[2] 6"}},
      {396,
       "LAT X B",
       "5.8",
       nullptr,
       {"[Phase]#1 LeavingTimes:[3] 5", "[Phase]#1 LeavingTimesFractions:[3] 8"}},
      {397,
       "LAT X B",
       "4.2",
       nullptr,
       {"[Phase]#1 LeavingTimes:[4] 4", "[Phase]#1 LeavingTimesFractions:[4] 2"}},
      {398,
       "LAT X B",
       "4.4",
       nullptr,
       {"[Phase]#1 LeavingTimes:[5] 4", "[Phase]#1 LeavingTimesFractions:[5] 4"}},
      {399,
       "LAT X B",
       "4.6",
       nullptr,
       {"[Phase]#1 LeavingTimes:[6] 4", "[Phase]#1 LeavingTimesFractions:[6] 6"}},
      {400,
       "LAT X B",
       "4.8",
       nullptr,
       {"[Phase]#1 LeavingTimes:[7] 4", "[Phase]#1 LeavingTimesFractions:[7] 8"}},
      {435, "PDD B", "7", nullptr, {"[Phase]#1 PDD Time: 7"}},
      {447, "PTM B", "1", nullptr, {"[Phase]#1 Pre-timed Max: 1"}},
      {330, "DPH 1", "C", Make<CDPhaseDelays>(), {"[PhaseDelays] Delay Phase:[1] 2"}},
      {331, "DLY 1", "9", Make<CDPhaseDelays>(), {"[PhaseDelays] By (X) Seconds:[1] 9"}},
      {336, "DFR 1", "1", Make<CDPhaseDelays>(), {"[PhaseDelays] From Stage:[1] 1"}},
      {337, "DTO 1", "1", Make<CDPhaseDelays>(), {"[PhaseDelays] To Stage:[1] 1"}},
      {387,
       "RLD A B",
       "3",
       [] {
         // As with item 50, the site's requirement is set first and the object made next. RLD A B
         // then lands in row 0, entry 1, for the two phases.
         CDSiteData::GetInstance()->SetRLMReqd(1);
         CDRLF1PhaseDelays::GetInstance();
       },
       {"[RLF1PhaseDelays] ROW0:[1] 3"}},
      {418, "IGN A B", "6", Make<CDInterGreens>(), {"[InterGreens] ROW0:[1] 6"}},
      // priority and emergency units; a "Unit :" line holds the unit, its type,
      // phase, DFM time, gap time, demands in sets 0-3, revertive demands in
      // sets 0-3, inhibit timer starts in sets 0-3 and DFM self reset
      {317, "PD1 2", "4", Make<CDPriorityEmergency>(), {"[PriorityEmergency] 1st Pri Delay Unit:[2] 4"}},
      {318, "PD2 2", "5", Make<CDPriorityEmergency>(), {"[PriorityEmergency] 2nd Pri Delay Unit:[2] 5"}},
      {332, "PUD 2", "6", Make<CDPriorityEmergency>(), {"[PriorityEmergency] Unit :#2[3] 6"}},
      {333, "PUR 2", "1", Make<CDPriorityEmergency>(), {"[PriorityEmergency] Unit :#2[17] 1"}},
      {334,
       "PUI 2",
       "A5",
       Make<CDPriorityEmergency>(),
       {"[PriorityEmergency] Priority Units Inhibited[0]:[2] 1",
        "[PriorityEmergency] Priority Units Inhibited[2]:[2] 1",
        "[PriorityEmergency] Priority Units Inhibited[5]:[2] 1",
        "[PriorityEmergency] Priority Units Inhibited[7]:[2] 1"}},
      {335, "PUG 2", "7", Make<CDPriorityEmergency>(), {"[PriorityEmergency] Unit :#2[4] 7"}},
      {91,
       "PEX 2 1",
       "3.4",
       [] { CDPriorityTimeSets::New(); },
       {"[PriorityTimeSets]#1 PriExtIntTimes:[2] 3", "[PriorityTimeSets]#1 PriExtDecTimes:[2] 4"}},
      {92, "PMX 2 1", "20", [] { CDPriorityTimeSets::New(); }, {"[PriorityTimeSets]#1 PriMaxTimes:[2] 20"}},
      {93, "PIN 2 1", "9", [] { CDPriorityTimeSets::New(); }, {"[PriorityTimeSets]#1 PriInhibitTimes:[2] 9"}},
      {94, "PDM 3 2", "0", Make<CDPriorityEmergency>(), {"[PriorityEmergency] Unit :#3[7] 0"}},
      {95, "PRV 3 2", "0", Make<CDPriorityEmergency>(), {"[PriorityEmergency] Unit :#3[11] 0"}},
      {96, "PIT 3 2", "1", Make<CDPriorityEmergency>(), {"[PriorityEmergency] Unit :#3[15] 1"}},
      {99, "PCB 1 2", "9", [] { CDPriorityTimeSets::New(); }, {"[PriorityTimeSets]#2 ROW1:[1] 9"}},
      {420, "PAL 1 B", "1", Make<CDAllowedEnforcedDemands>(), {"[PriorityAllowedEnforcedDems] ROW1:[1] 1"}},
      {421, "PEN 1 B", "1", Make<CDAllowedEnforcedDemands>(), {"[PriorityAllowedEnforcedDems] ROW1:[1] 2"}},
      // detector fault monitoring
      {208, "DFP 1 3", "24", [] { CDDFMGroup::New(); }, {"[DFMGroup]#1 ActiveTimes:[3] 24"}},
      {209, "DFA 1 3", "25", [] { CDDFMGroup::New(); }, {"[DFMGroup]#1 InactiveTimes:[3] 25"}},
      // cableless linking, clocks
      {127, "CPO 2 1", "4", Make<CDClfPlans>(), {"[ClfPlans] Offset (mins):[2] 4"}},
      {127, "CPO 2 0", "4", Make<CDClfPlans>(), {"[ClfPlans] Offset (secs):[2] 4"}},
      {247, "CSS 2", "5", Make<CDClfPlans>(), {"[ClfPlans] Smooth Slow:[2] 5"}},
      {248, "CSF 2", "6", Make<CDClfPlans>(), {"[ClfPlans] Smooth Fast:[2] 6"}},
      {312, "CIS 2", "3", Make<CDClfPlans>(), {"[ClfPlans] Set:[2] 3"}},
      {325, "CGO 2 5", "40", Make<CDClfPlans>(), {"[ClfPlans] Group Offset:#2[6] 40"}},
      {326, "CCY 2", "90", Make<CDClfPlans>(), {"[ClfPlans] Cycle Time:[2] 90"}},
      {327, "CEN 2", "10", Make<CDClfPlans>(), {"[ClfPlans] Entry Point:[2] 10"}},
      {328, "CEX 2", "20", Make<CDClfPlans>(), {"[ClfPlans] Exit Point:[2] 20"}},
      {379, "CIT 1 4", "2", Make<CDClfInfluenceSets>(), {"[ClfInfluenceSets] Influence:#1[5] 2"}},
      {380, "CIG 1 4", "1", Make<CDClfInfluenceSets>(), {"[ClfInfluenceSets] Stages:#1[5] 1"}},
      {413,
       "BTH",
       "9",
       [] { CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("07:05:00")); },
       {"[ClfPlans] Base Time: 09:05:00"}},
      {414,
       "BTM",
       "20",
       [] { CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("07:05:00")); },
       {"[ClfPlans] Base Time: 07:20:00"}},
      {415,
       "BTS",
       "30",
       [] { CDClfPlans::GetInstance()->SetBaseTime(QStringLiteral("07:05:00")); },
       {"[ClfPlans] Base Time: 07:05:30"}},
      {402, "TDY 3", "1000001 (SSMTWTF)", Make<CDMtc>(), {"[DMtc] DayType:#3[1] 48"}},
      {111, "TSW 4 2", "45", Make<CDMtc>(), {"[DMtc] TimeTableTime:#4[1] 00:45:00"}},
      {450,
       "HCD 5",
       "26/12/24 4",
       Make<CDSpecialDays>(),
       {"[SpecialDays] Day Types:[5] 4", "[SpecialDays] Dates:[5] 26/12/24"}},
      {451, "HCW 2 1", "03/01/25", Make<CDSpecialWeeks>(), {"[SpecialWeeks] End Dates:[2] 03/01/25"}},
      // lamp monitoring
      {237,
       "CLW 2",
       "3",
       [] {
         // The hardware is named before the object is made, as for item 461. Sensors count from 1
         // in the mnemonic and from 0 in the list, so CLW 2 changes entry 1.
         CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo ELV"));
         CDLmu::GetInstance();
       },
       {"[Lmu] CLSWaits:[1] 3"}},
      {249, "LRW 2", "60", Make<CDLmu>(), {"[Lmu] Last Red Watts:[1] 60"}},
      {461,
       "LLT 2",
       "2",
       [] {
         // The same hardware as in the HandlerCase that succeeds, because a load type is refused
         // on hardware of another kind. LLT 2 is sensor 2, entry 1 of the list. The LLF profiles
         // further down, in contrast, count from 0: LBW 2 1 changes entry 2.
         CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo ELV"));
         CDLmu::GetInstance();
       },
       {"[Lmu] Load Types:[1] 2"}},
      {968, "LLF 2", "1", Make<CDLmu>(), {"[Lmu] LLF Types:[1] 1"}},
      {958, "LBW 2 1", "25", Make<CDLmu>(), {"[Lmu] LLF BrightWAs:[2] 25"}},
      {959, "LDW 2 1", "15", Make<CDLmu>(), {"[Lmu] LLF DimWAs:[2] 15"}},
      {960, "LBO 2 1", "100", Make<CDLmu>(), {"[Lmu] LLF BrightOhmAs:[2] 100"}},
      {961, "LDO 2 1", "200", Make<CDLmu>(), {"[Lmu] LLF DimOhmAs:[2] 200"}},
      {962, "LBC 2 1", "350", Make<CDLmu>(), {"[Lmu] LLF BrightmAAs:[2] 350"}},
      {963, "LDC 2 1", "150", Make<CDLmu>(), {"[Lmu] LLF DimmAAs:[2] 150"}},
      {964, "LBV 2 1", "230", Make<CDLmu>(), {"[Lmu] LLF BDVoltAs:[2] 230"}},
      {965, "LDE 2 1", "4", Make<CDLmu>(), {"[Lmu] LLF DelayAs:[2] 4"}},
      {966, "LCF 2 1", "5", Make<CDLmu>(), {"[Lmu] LLF ConfirmAs:[2] 5"}},
      {967, "LLO 2 1", "1", Make<CDLmu>(), {"[Lmu] LLF LLFOnlyAs:[2] 1"}},
      {969, "LFA 2 1", "1", Make<CDLmu>(), {"[Lmu] LLF FaultActionAs:[2] 1"}},
      // light rail
      {931, "LPD 4 C", "11", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Prepare Delays:[4] 11"}},
      {932, "LAD 4 C", "12", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Advance Delays:[4] 12"}},
      {933, "LSP 4 C", "13", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Stopline Presence Delays:[4] 13"}},
      {934,
       "LSI 4 C",
       "14",
       [] { CDLRTTimeSet::New(); },
       {"[LRTTimeSet]#2 Stopline Influence Periods:[4] 14"}},
      {935, "LSC 4 C", "15", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Stopline Cleared Delays:[4] 15"}},
      {936, "LCD 4 C", "16", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Cancel Delays:[4] 16"}},
      {937, "LCT 4 C", "17", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Cancel Timeouts:[4] 17"}},
      {938, "LFI 4 C", "18", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Follow Inhibits:[4] 18"}},
      {939, "LOW 4 C", "19", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Overlap Windows:[4] 19"}},
      {940, "LOI 4 C", "20", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 Overlap Inhibits:[4] 20"}},
      {942,
       "LPB 3 2",
       "21",
       [] { CDLRTStep::New(); },
       {"[LRTStepData]#2 Prepare Influence Periods[1]:[3] 21"}},
      {943,
       "LAB 3 2",
       "22",
       [] { CDLRTStep::New(); },
       {"[LRTStepData]#2 Advance Influence Periods[1]:[3] 22"}},
      {945, "LRQ 5 2", "3", [] { CDLRTStep::New(); }, {"[LRTStepData]#2 Prepare Influences:[5] 3"}},
      {946, "LAQ 5 2", "4", [] { CDLRTStep::New(); }, {"[LRTStepData]#2 Advance Influences:[5] 4"}},
      {947, "LCA 2 C", "31", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#0 ROW2:[2] 31"}},
      {948, "LCB 2 C", "32", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#1 ROW2:[2] 32"}},
      {949, "LCC 2 C", "33", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 ROW2:[2] 33"}},
      {950, "LCD 2 C", "34", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#3 ROW2:[2] 34"}},
      {951, "LCA 2 B", "35", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#0 ROW2:[1] 35"}},
      {952, "LCB 2 B", "36", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#1 ROW2:[1] 36"}},
      {953, "LCC 2 B", "37", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#2 ROW2:[1] 37"}},
      {954, "LCD 2 B", "38", [] { CDLRTTimeSet::New(); }, {"[LRTTimeSet]#3 ROW2:[1] 38"}},
  };
  return items;
}

// Checks the table in both directions: each row must change exactly the fields listed, and the
// items in the table must be exactly those the merge has handlers for. An item given a new handler
// fails the test until a row is added for it.
TEST_F(MergeTest, EveryItemTheMergeTakesLandsInItsOwnField) {
  std::set<int> tabled;
  for (const MergedItem& m : MergedItems()) {
    SCOPED_TRACE(std::to_string(m.item) + " " + m.mnemonic + " = " + m.controller);
    // Noted before the row is handled, so the set holds every item the loop has reached.
    tabled.insert(m.item);
    Reset();
    // Makes the object first, so that the two saves have the same sections.
    if (m.arrange) m.arrange();
    doc_.SavedText();  // a save brings the screen navigator up to date
    const QByteArray before = doc_.SavedText();
    // An ASSERT, so the first refused row ends the whole test; comparing fields after a refusal
    // would say nothing more.
    ASSERT_EQ(Handle(m.item, m.mnemonic, m.controller), 0);
    EXPECT_EQ(FieldChanges(before, doc_.SavedText()), m.changed);
  }
  // The probing below starts from a new configuration, not from what the last row left.
  Reset();
  const std::set<int> handled = ItemsTheMergeChanges(merge_);
  std::vector<int> untabled;
  // set_difference needs both ranges sorted, which a std::set gives. The second call swaps them,
  // to find items that have a row in the table but no handler.
  std::set_difference(handled.begin(), handled.end(), tabled.begin(), tabled.end(),
                      std::back_inserter(untabled));
  EXPECT_EQ(untabled, std::vector<int>{}) << "items the merge changes that the table lacks";
  std::vector<int> unhandled;
  std::set_difference(tabled.begin(), tabled.end(), handled.begin(), handled.end(),
                      std::back_inserter(unhandled));
  EXPECT_EQ(unhandled, std::vector<int>{});
}

// The code tells what kind of bound was broken. A phase, stage or sensor that does not exist gives
// kObjectOrIndex, an index outside a plain array gives kException, and a number that cannot be
// read into its type gives kFailed. In each of these cases the saved configuration must stay the
// same; the one accepted case shows where a bound moves with the hardware.
TEST_F(MergeTest, ElementsOutsideTheirBoundsGiveTheirCodeAndChangeNothing) {
  const std::vector<HandlerCase> cases = {
      {"a phase one past the last", nullptr, 41, "MIN D", "9", CRMergeChanges::kObjectOrIndex, nullptr},
      {"a phase letter that is no letter", nullptr, 41, "MIN 3", "9", CRMergeChanges::kObjectOrIndex,
       nullptr},
      {"a stage equal to the stage count", nullptr, 55, "PWT 2", "9", CRMergeChanges::kObjectOrIndex,
       nullptr},
      {"a second phase one past the last", [] { CDInterGreens::GetInstance(); }, 418, "IGN A D", "6",
       CRMergeChanges::kObjectOrIndex, nullptr},
      {"sensor 49 on hardware that is not ELV", [] { CDLmu::GetInstance(); }, 968, "LLF 49", "1",
       CRMergeChanges::kObjectOrIndex, nullptr},
      {"a negative value for a sensor", [] { CDLmu::GetInstance(); }, 968, "LLF 3", "-1",
       CRMergeChanges::kObjectOrIndex, nullptr},
      {"sensor 49 on ELV hardware with 47514 firmware",
       [] {
         // Sensor 49 is refused on other hardware, as the case above shows. With this hardware and
         // firmware it exists and lands in entry 48, since sensors count from 1.
         CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko ELV"));
         CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("47514 ISS 2"));
         CDLmu::GetInstance();
       },
       968, "LLF 49", "1", 0, [] { EXPECT_EQ(CDLmu::GetInstance()->GetLLFType(48), 1); }},
      {"a unit outside the call delays", [] { CDCallCancel::GetInstance(); }, 87, "CCT 8", "1",
       CRMergeChanges::kException, nullptr},
      {"a unit past 255 never wraps to unit 0", [] { CDCallCancel::GetInstance(); }, 87, "CCT 256", "1",
       CRMergeChanges::kException, nullptr},
      {"a unit that overflows", [] { CDCallCancel::GetInstance(); }, 87, "CCT 99999999999", "1",
       CRMergeChanges::kFailed, nullptr},
      {"a value that overflows", [] { CDCallCancel::GetInstance(); }, 87, "CCT 1", "99999999999",
       CRMergeChanges::kFailed, nullptr},
      {"a negative value for a byte", [] { CDCallCancel::GetInstance(); }, 87, "CCT 1", "-1",
       CRMergeChanges::kFailed, nullptr},
      {"an LLF text that would break the list", [] { CDLmu::GetInstance(); }, 958, "LBW 2 1", "x**EOO",
       CRMergeChanges::kFailed, nullptr},
      {"an LLF colour that is none of red, amber and green", [] { CDLmu::GetInstance(); }, 960, "LBO 2 3",
       "5", CRMergeChanges::kObjectOrIndex, nullptr},
      {"starting intergreen without the common items", [] { CDPhaseCom::DeleteInstance(); }, 54, "SIG", "5",
       CRMergeChanges::kObjectOrIndex, nullptr},
  };
  // The refused cases rest on the comparison of saves in RunHandlerCases, so they need no check of
  // their own.
  RunHandlerCases(
      cases, [this] { Reset(); },
      [this](const HandlerCase& c) { return Handle(c.item, c.mnemonic, c.controller); }, doc_);
}

// The item and the mnemonic disagree on purpose. With matching ones, as in the table, it could not
// be told which of the two the handler goes by.
TEST_F(MergeTest, LrtCompensationTakesItsTimeSetFromTheMnemonicNotFromTheItem) {
  ASSERT_NE(CDLRTTimeSet::New(), nullptr);
  // Item 950 is the compensation of time set D; the mnemonic names set B.
  EXPECT_EQ(Handle(950, "LCB 2 C", "17"), 0);
  // The B in LCB is time set 1, and "2 C" is row 2, column 2.
  EXPECT_EQ(CDLRTTimeSet::GetAt(1)->GetAt(2, 2), 17);
  // Set 3 is the one the item number would have picked, and set 0 the one a handler would reach if
  // it ignored both.
  for (const int other : {0, 3}) EXPECT_EQ(CDLRTTimeSet::GetAt(other)->GetAt(2, 2), 0);
}

// These items have a result that does not depend on the row's values. The row is marked
// kNotUpdated twice, in the copy that was handled and in the global list, so the dialog shows it
// as well.
TEST_F(MergeTest, TheFixedResultItemsGiveTheirResultsAndLeaveTheRowNotUpdated) {
  const struct {
    // The first list ends with 0 and 999, numbers that belong to no item in this test's tables, so
    // an unknown number is treated like a listed one.
    std::vector<int> items;
    int result;
  } lists[] = {
      {{38,  39,  166, 175, 176, 238, 239, 246, 258, 259, 323, 324, 343, 344, 354,
        355, 356, 361, 364, 365, 371, 372, 376, 381, 382, 384, 385, 417, 423, 425,
        428, 432, 444, 449, 452, 453, 463, 470, 475, 774, 778, 872, 0,   999},
       CRMergeChanges::kNotRecognised},
      {{51,  101, 177, 178, 314, 315, 316, 348, 349, 350, 351,
        368, 377, 378, 388, 389, 401, 411, 412, 419, 422},
       CRMergeChanges::kNotInController},
      {{342}, CRMergeChanges::kUseEditor},
  };
  for (const auto& list : lists) {
    for (const int item : list.items) {
      CIItemDifference& row = AddRow(item, "M 1", "1", "2");
      // A copy is handled, so that a mark on the global row can come only from HandleRow looking
      // it up. The rows pile up in the list, but each has its own item number.
      CIItemDifference copy = row;
      EXPECT_EQ(merge_.HandleRow(copy), list.result) << "item " << item;
      EXPECT_EQ(copy.m_updateCode, Code::kNotUpdated) << "item " << item;
      EXPECT_EQ(row.m_updateCode, Code::kNotUpdated) << "item " << item << " in the global list";
    }
  }
  // Read-only items are compared and not stored: equal values count as merged, with result 0, and
  // different ones give kReadOnly, which ends a merge.
  for (const int item : {352, 383, 454}) {
    EXPECT_EQ(Handle(item, "R 1", "7", "7"), 0) << item;
    EXPECT_EQ(Handle(item, "R 1", "7", "8"), CRMergeChanges::kReadOnly) << item;
  }
}

// ---------------------------------------------------------------- Open and Close

// The document steps as the view takes them, on the test's document.
class DocumentForMerge : public MergeDocument {
 public:
  // Keeps a reference to the fixture's document, which outlives it. Merging through it changes the
  // same configuration the test looks at.
  explicit DocumentForMerge(CBaseDoc& doc) : doc_(doc) {}
  bool LoadSource(const QString& path) override {
    // As the view: a load that failed outright leaves the document as the
    // loader left it; any other failure closes it.
    const int status = doc_.Load(path);
    // Closing after kLoadFailed as well would hide the case the next test needs, in which the old
    // configuration is still in the document after a failed load.
    if (status != 0 && status != kLoadFailed) doc_.CloseSource();
    return status == 0;
  }
  // Passes on the document's own result, 0 when the file was saved.
  int SaveSourceAs(const QString& path) override { return doc_.SaveAs(path); }
  void CloseSource() override { doc_.CloseSource(); }

 private:
  CBaseDoc& doc_;
};

// Takes the steps in the order the program would, going on after the failed Open. Close has to
// know that Open failed: the document is not empty, so a save would succeed and replace the file.
TEST_F(MergeTest, AFailedOpenLeavesTheSourceFileAsItWas) {
  // A package that does not open fails the load before anything is read, so
  // the configuration open before (this test's) is still in the document:
  // saving it would write it over the file that could not be read.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Broken.QZP"));
  // The file starts with the signature of a ZIP archive but holds none, so it is taken for a
  // package and then fails to open.
  const QByteArray bytes("PK\x03\x04 not a package");
  WriteFile(path, bytes);
  DocumentForMerge document(doc_);
  MergeDocument::Install(&document);
  EXPECT_EQ(merge_.Open(path), 1);
  // Merging still works, on the configuration left in the document, and even changes its log. None
  // of that may reach the file.
  merge_.Merge(CIItemDifference::GetList());
  // Returns 1 and does not save, since no source was opened. The comparison below shows the file
  // byte for byte as it was.
  EXPECT_EQ(merge_.Close(path), 1);
  EXPECT_EQ(ReadFile(path), bytes);
}

// The fixture's configuration is in the document here too, and there is no file at the path, so a
// Close that saved would leave one behind.
TEST_F(MergeTest, CloseWithoutOpenWritesNothing) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Never.QSD"));
  DocumentForMerge document(doc_);
  MergeDocument::Install(&document);
  EXPECT_EQ(merge_.Close(path), 1);
  EXPECT_FALSE(QFile::exists(path));
}

// The whole run: a file is saved and closed, opened through the merge, changed by two rows, saved
// by Close and then read again. The values are checked after the second load, so they come from
// the file and not from memory.
TEST_F(MergeTest, OpenMergeAndCloseSaveTheMergedValuesAndTheLog) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Junction.QSD"));
  // Makes the object so that it is part of the file. Its call delays are then there for the row
  // with item 87.
  CDCallCancel::GetInstance();
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // Closed so that Open has to load the configuration from the file instead of finding it in the
  // document.
  doc_.CloseSource();

  DocumentForMerge document(doc_);
  // Open and Close reach the document through the installed object, so it has to be in place
  // before Open. TearDown takes it out again.
  MergeDocument::Install(&document);
  ASSERT_EQ(merge_.Open(path), 0);
  AddRow(87, "CCT 3", "0", "5");
  AddRow(41, "MIN B", "7", "11");
  EXPECT_EQ(merge_.Merge(CIItemDifference::GetList()), 0);
  EXPECT_EQ(merge_.Close(path), 0);
  // GetPointer is used because GetInstance would make a new object, and the check could then not
  // tell whether Close had removed the old one.
  EXPECT_EQ(CDCallCancel::GetPointer(), nullptr) << "Close closes the configuration";

  // Reads back the file that Close wrote. Both values and the log must have been saved with it.
  ASSERT_EQ(doc_.Load(path), 0);
  EXPECT_EQ(CallDelays()[3], 5);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 11);
  const QStringList log = Log();
  // The heading, one entry for each of the two rows and the empty line that ends the merge.
  ASSERT_EQ(log.size(), 4);
  EXPECT_TRUE(kMergedLine.match(log[0]).hasMatch());
  EXPECT_TRUE(log[1].startsWith(QStringLiteral("= [CCT 3 (0 => 5)]  // Item 87: ")));
  EXPECT_TRUE(log[2].startsWith(QStringLiteral("= [MIN B (7 => 11)]  // Item 41: ")));
}

}  // namespace
