/*
 * Builds the text of ten configuration sections and puts them through the document twice to show
 * that nothing changes on the way. The sections are first written in reverse order, so the first
 * load and save must sort them and add a checksum. That saved file becomes the reference: it is
 * loaded again, one value per section is read back through the section's own singleton, and a
 * further save must give the same bytes. The order of the list that holds the sections is
 * therefore part of the expectation, not just input.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/DemToCon.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/ToolOptions.h"
#include "support/TestFiles.h"

// The demand, fixed time, cableless linking and clock sections as the
// document reads and writes them.
namespace {

QString Repeat(const QString& item, int times) { return item.repeated(times); }

// Each row must bring its own trailing comma; this adds the row number, counted from 0, and the
// line end. An empty list gives the two markers with nothing between them.
QString MatrixBlock(const QStringList& rows) {
  QString text = QStringLiteral("**SOA\n");
  for (int i = 0; i < rows.size(); ++i) text += QStringLiteral("ROW%1:").arg(i) + rows[i] + u'\n';
  return text + QStringLiteral("**EOA\n");
}

// Each section with values other than its defaults, as the system writes it, in save order.
QStringList Sections() {
  QStringList units;
  // Unit 2 is the odd one out: its second value, 2, is what GetAt(2, 1) later reads back as
  // kEnforced.
  for (int u = 0; u < 8; ++u) units << (u == 2 ? QStringLiteral(" 1, 2, 0,") : QStringLiteral(" 0, 0, 0,"));
  const QString cells = QStringLiteral(" 0, 1,") + Repeat(QStringLiteral(" 255,"), 30);
  QString plans = QStringLiteral("[ClfPlans]\n");
  // A plan line holds the plan number and 32 offsets. Plan 1 alone differs, with 0 and 12 ahead of
  // 30 entries of 255.
  for (int plan = 0; plan < 16; ++plan)
    plans += QStringLiteral("Group Offset:%1").arg(plan) +
             (plan == 1 ? QStringLiteral(",0,12") : QStringLiteral(",255,255")) +
             Repeat(QStringLiteral(",255"), 30) + u'\n';
  // These lists have 16 entries, one for each plan. The changed values sit at different places,
  // such as the 9 at entry 15 of Smooth Slow and the 1 at entry 1 of Set, so a shifted or
  // shortened list would not match.
  plans += QStringLiteral("Offset (mins):1,") + Repeat(QStringLiteral("0,"), 15) +
           QStringLiteral("\nOffset (secs):") + Repeat(QStringLiteral("0,"), 16) +
           QStringLiteral("\nCycle Time:80,") + Repeat(QStringLiteral("0,"), 15) +
           QStringLiteral("\nEntry Point:") + Repeat(QStringLiteral("255,"), 16) +
           QStringLiteral("\nExit Point:") + Repeat(QStringLiteral("255,"), 16) +
           QStringLiteral("\nSmooth Slow:") + Repeat(QStringLiteral("0,"), 15) +
           QStringLiteral("9,\nSmooth Fast:") + Repeat(QStringLiteral("0,"), 16) +
           QStringLiteral("\nSet:0,1,") + Repeat(QStringLiteral("0,"), 14) +
           QStringLiteral(
               "\nReentry Time (mins):2\nReentry Time (secs):0\nReentry Req:1\nBase Time:06:00:00\n"
               "Base Date:14/12/26\nOffsetMinMinutes:0\nOffsetMinSeconds:0\nOffsetMaxMinutes:255\n"
               "OffsetMaxSeconds:59\nGroupOffsetMin:0\nGroupOffsetMax:255\n**EOO\n");
  QString sets = QStringLiteral("[ClfInfluenceSets]\n");
  // Set 1 is filled with 3. The sets lie end to end, 32 entries each, so its first influence is at
  // 1 x 32 + 0 = 32, the index the test reads.
  for (int set = 0; set < 16; ++set)
    sets += QStringLiteral("Influence:%1").arg(set) +
            Repeat(set == 1 ? QStringLiteral(",3") : QStringLiteral(",255"), 32) +
            QStringLiteral("\nStages:%1").arg(set) +
            Repeat(set == 1 ? QStringLiteral(",0") : QStringLiteral(",255"), 32) + u'\n';
  sets += QStringLiteral("**EOO\n");
  QString mtc = QStringLiteral("[DMtc]\n");
  // The first seven masks are single bits and the next four combine them: 127 is all seven, 63 is
  // 127 without 64, 31 is 63 without 32, and 96 is 32 + 64.
  const int masks[] = {32, 64, 1, 2, 4, 8, 16, 127, 63, 31, 96, 0, 0, 0, 0, 0};
  for (int n = 0; n < 16; ++n) mtc += QStringLiteral("DayType:%1,%2\n").arg(n).arg(masks[n]);
  // Entry 2 has a comma inside its function text, so the loader must keep what follows the entry
  // number as one text and not split it like a list.
  for (int n = 0; n < 64; ++n)
    mtc += n == 2 ? QStringLiteral(
                        "TimeTable:2,10,1,3\nTimeTableTime:2,07:30:00\nTimeTableFunction:2,Morning, peak\n")
                  : QStringLiteral("TimeTable:%1,0,0,0\nTimeTableTime:%1,\nTimeTableFunction:%1,\n").arg(n);
  mtc += QStringLiteral("**EOO\n");
  QString switches =
      QStringLiteral("[TimeSwitchParams]\nEventTypeNums: 2,") + Repeat(QStringLiteral(" 15,"), 31) + u'\n';
  // Event 0 has a colon inside its text, so the line may be divided at its first colon only.
  for (int n = 0; n < 32; ++n)
    switches +=
        QStringLiteral("Event%1:").arg(n) + (n == 0 ? QStringLiteral("Night: quiet") : QString()) + u'\n';
  QStringList rows;
  for (int n = 0; n < 32; ++n)
    rows << (n == 0 ? QStringLiteral(" 1,") : QStringLiteral(" 0,")) + Repeat(QStringLiteral(" 0,"), 31);
  switches += MatrixBlock(rows) + QStringLiteral("**EOO\n");
  // The list is in save order. The test compares positions in the saved file against it, so a new
  // section has to go in at the place where the document writes it.
  return {
      mtc,
      plans,
      sets,
      QStringLiteral("[LinkedFixedTime]\nStepTimes: 7, 8,") + Repeat(QStringLiteral(" 0,"), 30) + u'\n' +
          MatrixBlock({cells}) + QStringLiteral("**EOO\n"),
      switches,
      QStringLiteral("[UTC/CLF DemandsToConsider]\n") +
          MatrixBlock({QStringLiteral(" 1, 0, 1,"), QStringLiteral(" 0, 1, 1,")}) + QStringLiteral("**EOO\n"),
      QStringLiteral("[PriorityAllowedEnforcedDems]\n") + MatrixBlock(units) + QStringLiteral("**EOO\n"),
      QStringLiteral("[FixedTime]\nNext Stage: 1, 0,") + Repeat(QStringLiteral(" 255,"), 30) +
          QStringLiteral("\nTime: 12, 20,") + Repeat(QStringLiteral(" 0,"), 30) +
          QStringLiteral("\nFTmax Dem Phase: 1,") + Repeat(QStringLiteral(" 0,"), 31) +
          QStringLiteral("\nFTmax Ext Phase:") + Repeat(QStringLiteral(" 0,"), 31) +
          QStringLiteral(" 1,\n**EOO\n"),
      QStringLiteral("[SpecialDays]\nDay Types: 10,") + Repeat(QStringLiteral(" 255,"), 63) +
          QStringLiteral("\nDates:25/12/xx,") + Repeat(QStringLiteral(","), 63) + QStringLiteral("\n**EOO\n"),
      QStringLiteral("[SpecialWeeks]\nStart Dates:01/08/27,") + Repeat(QStringLiteral(","), 31) +
          QStringLiteral("\nEnd Dates:31/08/27,") + Repeat(QStringLiteral(","), 31) +
          QStringLiteral("\n**EOO\n"),
  };
}

class TimingSectionsInTheDocument : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override {
    doc.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }

  // Members are destroyed in reverse order, so the document goes before the folder that holds its
  // file.
  QTemporaryDir folder;
  CJyxDoc doc;
};

TEST_F(TimingSectionsInTheDocument, EverySectionRoundTripsByteForByteWithTheChecksum) {
  const QString path = folder.filePath(QStringLiteral("timing.QSD"));
  const QStringList sections = Sections();
  // Out of save order and without a checksum: the load is suspect, the save writes it.
  QString reversed;
  // Prepending turns the save order round, so the first section of the list ends up last in the
  // file.
  for (const QString& section : sections) reversed.prepend(section);
  WriteConfigurationText(path, reversed);
  ASSERT_EQ(doc.Load(path), kLoadChecksumSuspect);
  ASSERT_EQ(doc.Save(), 0);
  const QByteArray saved = ReadFile(path);
  doc.CloseSource();
  // Null pointers here prove that closing released the objects, so the values checked after the
  // next load come from the file and are not left over.
  EXPECT_EQ(CDDemToCon::GetPointer(), nullptr);
  EXPECT_EQ(CDAllowedEnforcedDemands::GetPointer(), nullptr);
  EXPECT_EQ(CDFixedTime::GetPointer(), nullptr);
  EXPECT_EQ(CDClfPlans::GetPointer(), nullptr);
  EXPECT_EQ(CDMtc::GetPointer(), nullptr);
  EXPECT_EQ(CDTimeSwitchParams::GetPointer(), nullptr);
  EXPECT_EQ(CDSpecialDays::GetPointer(), nullptr);
  EXPECT_EQ(CDSpecialWeeks::GetPointer(), nullptr);
  EXPECT_EQ(CDClfInfluenceSets::GetPointer(), nullptr);
  EXPECT_EQ(CDFixedTimeSteps::GetPointer(), nullptr);

  ASSERT_EQ(doc.Load(path), kLoadOk);
  EXPECT_EQ(CDAllowedEnforcedDemands::GetPointer()->GetAt(2, 1), CDAllowedEnforcedDemands::kEnforced);
  EXPECT_EQ(CDDemToCon::GetPointer()->GetAt(1, 2), 1);
  EXPECT_EQ(CDFixedTime::GetPointer()->m_time[0], 12);
  EXPECT_EQ(CDClfPlans::GetPointer()->GetBaseDate(), QStringLiteral("14/12/26"));
  EXPECT_TRUE(CDMtc::GetPointer()->IsDayTypeUsed(10));
  EXPECT_EQ(CDTimeSwitchParams::GetPointer()->GetEvent(0), QStringLiteral("Night: quiet"));
  EXPECT_EQ(CDSpecialDays::GetPointer()->GetDate(0), QStringLiteral("25/12/xx"));
  EXPECT_EQ(CDSpecialWeeks::GetPointer()->GetDate2(0), QStringLiteral("31/08/27"));
  EXPECT_EQ(CDClfInfluenceSets::GetPointer()->m_influence[32], 3);
  EXPECT_EQ(CDFixedTimeSteps::GetPointer()->GetStepTime(1), 8);
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_EQ(ReadFile(path), saved);

  // The first three bytes are skipped, and carriage returns are removed because the expected
  // sections use plain line feeds.
  const QString text = QString::fromUtf8(saved.mid(3)).remove(u'\r');
  // Starting at -1 lets the first section stand at position 0. A section that is not found gives
  // -1, which is never greater than the previous position, so one comparison checks both presence
  // and order.
  qsizetype previous = -1;
  for (const QString& section : sections) {
    const qsizetype at = text.indexOf(section);
    EXPECT_GT(at, previous) << section.left(30).toStdString();
    previous = at;
  }
}

}  // namespace
