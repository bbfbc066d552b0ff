/*
 * Prepare reads the header records for the counts of real phases, dummy phases, stages and
 * streams, and builds the junction from them before any screen is imported. The tests hold it to
 * all or nothing: a missing, unreadable or impossible count makes it return false with no
 * structure built. When it succeeds, the objects sized by phase or stage must agree with the new
 * lists, and the file must stand at its start again for the main loop.
 */
#include <gtest/gtest.h>

#include "ImportTestSupport.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phases.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/ToolOptions.h"

// The header pass and the junction structure built from it.
namespace {

class PimPrepareTest : public ImportTest {
 protected:
  // The tool options are shared between tests, so the current edit is put back after the base
  // class has finished and cannot be changed again by its clean-up.
  void TearDown() override {
    ImportTest::TearDown();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  // A refusal must leave the lists empty, not half filled.
  static void ExpectNoStructure() {
    EXPECT_EQ(CDPhases::NumPhases(), 0);
    EXPECT_EQ(CDStages::NumStages(), 0);
    EXPECT_EQ(CDStreams::NumStreams(), 0);
  }
};

TEST_F(PimPrepareTest, WithoutTheRealPhaseCountNothingIsBuilt) {
  // The header's first record is REALPHAS; mid(1) drops it and keeps the other counts.
  PlainTextFile& file = OpenLines(Header(3, 1, 2, 1).mid(1));
  EXPECT_FALSE(CPimImport::GetInstance()->Prepare(file));
  ExpectNoStructure();
}

TEST_F(PimPrepareTest, CountsBeyondTheListsOrBelowZeroBuildNothing) {
  // The first case has 30 real and 3 dummy phases, 33 together, so the sum is limited as well as
  // each count.
  const struct {
    int real, dummy, stages, streams;
  } cases[] = {{30, 3, 2, 1}, {33, 0, 2, 1}, {2, 0, 33, 1}, {2, 0, 2, 9},
               {-1, 0, 2, 1}, {2, -1, 2, 1}, {2, 0, 2, -3}};
  for (const auto& c : cases) {
    // A new importer for each case, so that no count is carried over from the one before.
    CPimImport::DeleteInstance();
    PlainTextFile& file = OpenLines(Header(c.real, c.dummy, c.stages, c.streams));
    EXPECT_FALSE(CPimImport::GetInstance()->Prepare(file)) << c.real << " " << c.dummy << " " << c.stages;
    ExpectNoStructure();
  }
}

TEST_F(PimPrepareTest, RealPhasesComeFirstThenDummyPhasesStagesAndStreams) {
  // Set to 1 beforehand so that the 0 expected below can only come from Prepare.
  CDSiteData::GetInstance()->SetExportConfig(1);
  PlainTextFile& file = OpenLines(Header(3, 1, 2, 1));
  CPimImport* import = CPimImport::GetInstance();
  ASSERT_TRUE(import->Prepare(file));

  EXPECT_EQ(CDPhases::NumRealPhases(), 3);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 1);
  EXPECT_EQ(import->TotalPhases(), 4);
  EXPECT_EQ(CDStages::NumStages(), 2);
  EXPECT_EQ(CDStreams::NumStreams(), 1);
  EXPECT_EQ(CDSiteData::GetPointer()->GetExportConfig(), 0);
  // The indexed objects followed every append.
  EXPECT_EQ(CDInterGreens::GetPointer()->GetSize(), 4);
  // One entry for each phase, dummy included: 3 + 1 = 4.
  for (int s = 0; s < 2; ++s) EXPECT_EQ(CDStages::GetStage(s)->GetPhases().size(), 4u) << s;
  EXPECT_EQ(CDStreams::GetStream(0)->GetStages().size(), 2u);
  for (const auto& set : *CDProAltIgnore::GetPointer()) EXPECT_EQ(set->GetSize(), 2);

  // A configuration whose objects agree on the structure saves and loads back whole.
  const QString path = PathOf(QStringLiteral("imported.qsd"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // The importer and the document are dropped first, so the counts after Load come from the saved
  // file.
  CPimImport::DeleteInstance();
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), 0);
  EXPECT_EQ(CDPhases::NumRealPhases(), 3);
  EXPECT_EQ(CDPhases::NumDummyPhases(), 1);
  EXPECT_EQ(CDStages::NumStages(), 2);
  EXPECT_EQ(CDStreams::NumStreams(), 1);
}

TEST_F(PimPrepareTest, TheTotalIsRealPlusDummyWhateverTheFileRepeats) {
  QStringList lines = Header(2, 1, 1, 1);
  // The file now gives 5 and then 2. The later value counts, and the total is 2 + 1 = 3; a running
  // sum would give more.
  lines.prepend(Record(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QStringLiteral("5")));
  PlainTextFile& file = OpenLines(lines);
  CPimImport* import = CPimImport::GetInstance();
  ASSERT_TRUE(import->Prepare(file));
  EXPECT_EQ(import->RealPhases(), 2);
  EXPECT_EQ(import->TotalPhases(), 3);
  EXPECT_EQ(CDPhases::NumPhases(), 3);
}

TEST_F(PimPrepareTest, TheHeaderPassRewindsTheFile) {
  QStringList lines = Header(1, 0, 1, 1);
  lines << Record(QStringLiteral("0020"), QStringLiteral("ORDNUM"), QStringLiteral("9"));
  PlainTextFile& file = OpenLines(lines);
  CPimImport* import = CPimImport::GetInstance();
  ASSERT_TRUE(import->Prepare(file));
  QString screen, keyword, value;
  ASSERT_EQ(import->ReadRecord(screen, keyword, value), CPimImport::kRecord);
  // The first record comes back although Prepare has already read it. The keyword keeps its
  // padding to ten characters.
  EXPECT_EQ(keyword, QStringLiteral("REALPHAS  "));
}

TEST_F(PimPrepareTest, AValueThatIsNoNumberLeavesItsCountMissing) {
  QStringList lines = Header(2, 0, 1, 1);
  // The word "two" is treated like an absent record, not as a count of zero.
  lines[0] = Record(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QStringLiteral("two"));
  PlainTextFile& file = OpenLines(lines);
  EXPECT_FALSE(CPimImport::GetInstance()->Prepare(file));
  ExpectNoStructure();
}

}  // namespace
