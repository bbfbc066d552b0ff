/*
 * Checks the issue history of a configuration: a ring of at most ten records, read from sections
 * or stamped by AddIssue, with the current issue and the latest issue date derived from them. All
 * of this is reached through static members of CDNameReason, so it outlives a single test and is
 * cleared before and after each one. The tests feed records in a chosen order and then read the
 * static getters, because slot reuse, the current issue and the newest-first walk depend on that
 * order.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/NameReason.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

class IssueHistory : public ::testing::Test {
 protected:
  // The general configuration is a single shared object that AddIssue also writes to, so it is
  // dropped along with the records. A test that wants one creates it through GetInstance.
  void SetUp() override {
    CDNameReason::DeleteAll();
    CDConfigGeneral::DeleteInstance();
  }
  void TearDown() override {
    CDNameReason::DeleteAll();
    CDConfigGeneral::DeleteInstance();
  }

  // Reads one "[NameReason]" section with this issue, as the document does.
  static CDNameReason* LoadRecord(const QString& issue, const QString& name = QStringLiteral("N")) {
    // New adds a record or, once ten exist, hands back one already in use, so the pointer can
    // equal that of an earlier call. The collection keeps ownership.
    CDNameReason* record = CDNameReason::New();
    EXPECT_NE(record, nullptr);
    const QString body =
        QStringLiteral("Issue:%1\nName:%2\nReason:R\nDate:01/02/10 10:00:00\n**EOO\n").arg(issue, name);
    EXPECT_EQ(SectionRoundTrip::Load(*record, body), 0);
    return record;
  }

  static QString CurrentIssue() {
    return QStringLiteral("%1.%2.%3")
        .arg(CDNameReason::GetCurrentMajorIssue())
        .arg(CDNameReason::GetCurrentMinorIssue())
        .arg(CDNameReason::GetCurrentPointIssue());
  }

  // Lists the records in slot order, not by age or issue. GetPointer is null until a first record
  // exists, so call this only after loading one.
  static std::vector<CDNameReason*> AllRecords() {
    std::vector<CDNameReason*> records;
    for (const auto& record : *CDNameReason::GetPointer()) records.push_back(record.get());
    return records;
  }

  static QStringList Issues(const std::vector<CDNameReason*>& records) {
    QStringList issues;
    for (const CDNameReason* record : records) issues << record->GetIssue();
    return issues;
  }
};

TEST_F(IssueHistory, TwelveSectionsKeepTenRecordsReusingTheLowestIssue) {
  // 2.5.1 and 2.3.3 both count 2006; the earlier of equal values is reused first.
  const QStringList firstTen = {"4.0.0", "2.5.1", "7.0.0", "2.3.3", "9.0.0",
                                "5.0.0", "6.0.0", "8.0.0", "3.0.0", "10.0.0"};
  for (const QString& issue : firstTen) LoadRecord(issue);
  // All ten slots are full here. The eleventh record takes slot 1, where 2.5.1 stood, which leaves
  // 2.3.3 in slot 3 as the lowest for the twelfth.
  CDNameReason* eleventh = LoadRecord(QStringLiteral("11.0.0"), QStringLiteral("Eleventh"));
  CDNameReason* twelfth = LoadRecord(QStringLiteral("12.0.0"), QStringLiteral("Twelfth"));

  ASSERT_EQ(CDNameReason::GetPointer()->size(), 10u);
  EXPECT_EQ(CDNameReason::GetAt(1), eleventh);
  EXPECT_EQ(CDNameReason::GetAt(3), twelfth);
  EXPECT_EQ(Issues(AllRecords()), (QStringList{"4.0.0", "11.0.0", "7.0.0", "12.0.0", "9.0.0", "5.0.0",
                                               "6.0.0", "8.0.0", "3.0.0", "10.0.0"}));
  EXPECT_EQ(twelfth->GetName(), QStringLiteral("Twelfth"));
}

TEST_F(IssueHistory, TheEmptyFirstRecordIsReusedBeforeALowestSecond) {
  // An empty issue ranks below the 1.0.0 in slot 1, so with all ten slots taken New must return
  // slot 0.
  LoadRecord(QString());
  for (int i = 1; i < 10; ++i) LoadRecord(QStringLiteral("%1.0.0").arg(i));
  EXPECT_EQ(CDNameReason::New(), CDNameReason::GetAt(0));
}

TEST_F(IssueHistory, CurrentIssueFollowsTheRecordsAsTheyLoad) {
  // Issues are loaded from left to right, and currentAfterEach[i] is the current issue expected
  // once issues[i] has been read, so both lists need the same length.
  struct Case {
    QStringList issues;
    QStringList currentAfterEach;
  };
  // Dotted issues compare part by part: 3.1.1 replaces 3.0.4 although its point is lower, while
  // 3.1.1 read after 3.1.4 changes nothing. Text without a number leaves 0.0.0.
  const Case cases[] = {
      // A dotted issue resets the single-number ones.
      {{"3", "5", "1.0.0"}, {"3.0.0", "5.0.0", "1.0.0"}},
      {{"3.0.4", "3.1.1"}, {"3.0.4", "3.1.1"}},
      {{"3.1.1", "3.1.4"}, {"3.1.1", "3.1.4"}},
      {{"3.1.4", "3.1.1"}, {"3.1.4", "3.1.4"}},
      // Once dotted issues were seen, single numbers are left out.
      {{"2.0.0", "7"}, {"2.0.0", "2.0.0"}},
      // Without a point the point last read in the record counts.
      {{"4.2"}, {"4.2.0"}},
      {{"x", "no number"}, {"0.0.0", "0.0.0"}},
  };
  for (const Case& c : cases) {
    // Whether a single number counts depends on the issues read before it, so each case starts
    // with the records cleared.
    CDNameReason::DeleteAll();
    for (int i = 0; i < c.issues.size(); ++i) {
      LoadRecord(c.issues[i]);
      EXPECT_EQ(CurrentIssue(), c.currentAfterEach[i]) << c.issues.join(u',').toStdString() << " at " << i;
    }
  }
}

TEST_F(IssueHistory, DeleteAllClearsTheCurrentIssue) {
  LoadRecord(QStringLiteral("6.1.2"));
  CDNameReason::DeleteAll();
  EXPECT_EQ(CurrentIssue(), QStringLiteral("0.0.0"));
  // Releasing the records removes the collection itself, so callers get null here and not an empty
  // list.
  EXPECT_EQ(CDNameReason::GetPointer(), nullptr);
}

TEST_F(IssueHistory, AddIssueStampsTheRecordAndTheGeneralConfiguration) {
  for (const bool upIssued : {false, true}) {
    CDNameReason::DeleteAll();
    CDConfigGeneral::DeleteInstance();
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    // The starting values differ from the stamped ones, so a number AddIssue sets can be told from
    // one it leaves alone: 3 becomes the major 4, and 9 becomes the point 1.
    general.SetPromIssue(3);
    general.SetAnswerFileIssue(7);
    general.SetEditIssue(9);
    // AddIssue takes the reason by reference and changes the caller's string too. Each line-break
    // character becomes one space, so "\r\n" leaves two, and the value stays on one line of its
    // section.
    QString reason = QStringLiteral("Two\r\nlines");
    ASSERT_TRUE(CDNameReason::AddIssue(QStringLiteral("A\nB"), reason, 4, 0, 1, upIssued));

    const CDNameReason* record = CDNameReason::GetAt(0);
    EXPECT_EQ(record->GetIssue(), QStringLiteral("4.0.1"));
    EXPECT_EQ(record->GetReason(), QStringLiteral("Two  lines"));
    EXPECT_EQ(reason, QStringLiteral("Two  lines"));
    EXPECT_EQ(record->GetName(), QStringLiteral("A B"));
    EXPECT_EQ(CurrentIssue(), QStringLiteral("4.0.1"));
    EXPECT_EQ(general.GetPromIssue(), 4);
    EXPECT_EQ(general.GetEditIssue(), 1);
    // Without the up-issue the answer-file issue is raised at the next save instead.
    EXPECT_EQ(general.GetAnswerFileIssue(), upIssued ? 0 : 7);
    EXPECT_EQ(general.IsUpIssuePending(), !upIssued);
    // The stamp comes from the clock, so it is parsed back and may be up to five seconds off
    // instead of being compared as text.
    const QDateTime stamped = CDNameReason::ParseIssueDate(record->GetDate());
    EXPECT_TRUE(stamped.isValid()) << record->GetDate().toStdString();
    EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(CDNameReason::GetCurrentIssue(), record);
  }
}

TEST_F(IssueHistory, AddIssueWithoutAGeneralConfigurationStampsOnlyTheRecord) {
  QString reason = QStringLiteral("r");
  ASSERT_TRUE(CDNameReason::AddIssue(QStringLiteral("n"), reason, 2, 1, 3, true));
  // GetPointer does not create the object as GetInstance does, so null shows that AddIssue did not
  // create it either.
  EXPECT_EQ(CDConfigGeneral::GetPointer(), nullptr);
  EXPECT_EQ(CurrentIssue(), QStringLiteral("2.1.3"));
}

TEST_F(IssueHistory, AddIssueRefusesTextThatWouldEndTheSection) {
  // A section ends at **EOO, so text holding it, even in the middle, would cut the record short at
  // the next load. The refusal leaves no record behind and the current issue at 0.0.0.
  QString reason = QStringLiteral("Fix **EOO here");
  EXPECT_FALSE(CDNameReason::AddIssue(QStringLiteral("Ann"), reason, 1, 0, 1, false));
  QString plain = QStringLiteral("Fix");
  EXPECT_FALSE(CDNameReason::AddIssue(QStringLiteral("**EOO"), plain, 1, 0, 1, false));
  EXPECT_EQ(CDNameReason::GetPointer(), nullptr);
  EXPECT_EQ(CurrentIssue(), QStringLiteral("0.0.0"));
}

TEST_F(IssueHistory, DatesReadDayFirstWithOrWithoutTheWordAt) {
  EXPECT_EQ(CDNameReason::ParseIssueDate(QStringLiteral("05/06/09 14:20:00")),
            QDateTime(QDate(2009, 6, 5), QTime(14, 20, 0)));
  // Two-digit years turn over between 68 and 69: 68 is read as 2068 and 69 as 1969.
  EXPECT_EQ(CDNameReason::ParseIssueDate(QStringLiteral("31/12/68 23:59:59")).date(), QDate(2068, 12, 31));
  EXPECT_EQ(CDNameReason::ParseIssueDate(QStringLiteral("01/01/69 00:00:00")).date(), QDate(1969, 1, 1));
  for (const char* bad : {"", "32/01/09 10:00:00", "05/13/09", "05/06/09 25:00:00", "yesterday"})
    EXPECT_FALSE(CDNameReason::ParseIssueDate(QString::fromLatin1(bad)).isValid()) << bad;

  CDNameReason* record = CDNameReason::New();
  // Loading keeps the date text as written, with its word "at". Saving rewrites it, in the record
  // as well as in the output, so GetDate is checked on both sides of the save.
  ASSERT_EQ(SectionRoundTrip::Load(*record, QStringLiteral("Date:05/06/09 at 14:20:00\n**EOO\n")), 0);
  EXPECT_EQ(record->GetDate(), QStringLiteral("05/06/09 at 14:20:00"));
  EXPECT_TRUE(SectionRoundTrip::Save(*record).contains(QStringLiteral("\nDate:05/06/09 14:20:00\n")));
  EXPECT_EQ(record->GetDate(), QStringLiteral("05/06/09 14:20:00"));
}

TEST_F(IssueHistory, TheLatestIssueDateOnlyMovesLater) {
  CDNameReason* record = CDNameReason::New();
  SectionRoundTrip::Load(*record, QStringLiteral("Date:31/12/68 at 23:59:58\n**EOO\n"));
  const QDateTime latest = CDNameReason::GetLatestIssueDate();
  EXPECT_EQ(latest, QDateTime(QDate(2068, 12, 31), QTime(23, 59, 58)));
  // An earlier date and an unreadable one follow; neither may lower or clear the latest date.
  SectionRoundTrip::Load(*CDNameReason::New(), QStringLiteral("Date:05/06/09 at 14:20:00\n**EOO\n"));
  SectionRoundTrip::Load(*CDNameReason::New(), QStringLiteral("Date:not a date\n**EOO\n"));
  EXPECT_EQ(CDNameReason::GetLatestIssueDate(), latest);
}

// The latest issue date belongs to the configuration whose records gave it:
// once they are released, the next configuration's records alone set it, so
// that a sheet printed from an older configuration shows its own date.
TEST_F(IssueHistory, ReleasingTheRecordsForgetsTheirLatestIssueDate) {
  SectionRoundTrip::Load(*CDNameReason::New(), QStringLiteral("Date:14/12/26 09:05:01\n**EOO\n"));
  CDNameReason::DeleteAll();
  // Without records the getter must give nothing later than 30/12/1899. After that 03/11/25 is
  // accepted, although it lies before the released 14/12/26.
  EXPECT_FALSE(CDNameReason::GetLatestIssueDate() > QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  SectionRoundTrip::Load(*CDNameReason::New(), QStringLiteral("Date:03/11/25 10:00:00\n**EOO\n"));
  EXPECT_EQ(CDNameReason::GetLatestIssueDate(), QDateTime(QDate(2025, 11, 3), QTime(10, 0)));
}

TEST_F(IssueHistory, ARecordRoundTripsByteForByteWithItsChecksum) {
  const QString section = QStringLiteral(
      "[NameReason]\nIssue:2.1.7\nName:J. Smith\nReason:Issue: timings for phase B: changed\n"
      "Date:14/12/26 09:05:01\n**EOO\n");
  CDNameReason* record = CDNameReason::New();
  // The header line is cut off first, because Load is given the section from its first key on.
  ASSERT_EQ(SectionRoundTrip::Load(*record, section.mid(section.indexOf(u'\n') + 1)), 0);
  // Keys count only at the start of a line, so the reason keeps its "Issue:".
  EXPECT_EQ(record->GetReason(), QStringLiteral("Issue: timings for phase B: changed"));
  // The first three bytes of FileBytes come before the section text, and the record does not write
  // them itself.
  EXPECT_EQ(SectionRoundTrip::SaveBytes(*record), SectionRoundTrip::FileBytes(section).mid(3));

  // The checksum takes the four values in file order, starting from 0, and leaves out the keys.
  std::uint8_t expected = 0;
  for (const QString& value :
       {QStringLiteral("2.1.7"), QStringLiteral("J. Smith"),
        QStringLiteral("Issue: timings for phase B: changed"), QStringLiteral("14/12/26 09:05:01")})
    CDConfigItem::AddStringToCrc(&expected, value);
  EXPECT_EQ(SectionRoundTrip::Crc(*record), expected);
}

TEST_F(IssueHistory, ARecordCutShortByTheEndOfTheFileKeepsWhatItRead) {
  DebugFlags::Set(1);
  CDNameReason* record = CDNameReason::New();
  // Without the **EOO line Load returns 1 instead of 0, yet the values read up to there stay in
  // the record.
  EXPECT_EQ(SectionRoundTrip::Load(*record, QStringLiteral("Issue:1.0.0\nName:Ann\n")), 1);
  EXPECT_EQ(record->GetName(), QStringLiteral("Ann"));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDNameReason::Load")));
}

TEST_F(IssueHistory, NewestFirstWalksTheRingBackFromTheHighestIssue) {
  // Twelve stamps: the last two took the slots of 1.0.1 and 1.0.2.
  for (int point = 1; point <= 12; ++point) {
    QString reason = QStringLiteral("r");
    ASSERT_TRUE(CDNameReason::AddIssue(QStringLiteral("n"), reason, 1, 0, point, false));
  }
  // Issue 1.0.12 sits in slot 1 and 1.0.11 in slot 0. From there the walk wraps to slot 9 with
  // 1.0.10 and ends at slot 2 with 1.0.3.
  EXPECT_EQ(Issues(CDNameReason::GetNewestFirst()),
            (QStringList{"1.0.12", "1.0.11", "1.0.10", "1.0.9", "1.0.8", "1.0.7", "1.0.6", "1.0.5", "1.0.4",
                         "1.0.3"}));
}

TEST_F(IssueHistory, NewestFirstLeavesOutRecordsWithoutAnIssue) {
  LoadRecord(QStringLiteral("1.0.0"));
  // This record lies between the two others, so the walk has to step over it and go on rather than
  // stop there.
  LoadRecord(QString());
  LoadRecord(QStringLiteral("1.0.2"));
  EXPECT_EQ(Issues(CDNameReason::GetNewestFirst()), (QStringList{"1.0.2", "1.0.0"}));
}

TEST_F(IssueHistory, GetAtChecksItsIndex) {
  // Null comes back while no records exist, and also for 10, one past the last slot of a full
  // ring. With two records held, 2 and -1 throw instead.
  EXPECT_EQ(CDNameReason::GetAt(0), nullptr);
  LoadRecord(QStringLiteral("1.0.0"));
  LoadRecord(QStringLiteral("1.0.1"));
  EXPECT_NE(CDNameReason::GetAt(1), nullptr);
  EXPECT_EQ(CDNameReason::GetAt(10), nullptr);
  EXPECT_THROW(CDNameReason::GetAt(2), std::invalid_argument);
  EXPECT_THROW(CDNameReason::GetAt(-1), std::invalid_argument);
}

TEST_F(IssueHistory, CurrentIssueRecordIsTheLastWithTheCurrentMajor) {
  LoadRecord(QStringLiteral("3.0.1"));
  CDNameReason* second = LoadRecord(QStringLiteral("3.0.0"));
  LoadRecord(QStringLiteral("2.0.9"));
  // The current issue is 3.0.1, but only the major is matched and the last match wins, so the
  // record with 3.0.0 is returned.
  EXPECT_EQ(CDNameReason::GetCurrentIssue(), second);
  CDNameReason::DeleteAll();
  // A single number sets the current major to 3, but its record does not count as a match, so none
  // is found.
  LoadRecord(QStringLiteral("3"));
  EXPECT_EQ(CDNameReason::GetCurrentIssue(), nullptr);
}

}  // namespace
