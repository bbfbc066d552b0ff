/*
 * Checks the stage between reading a prohibited-move record and filling the move sets: the
 * importer's own matrix for each mode, indexed by from-stage and to-stage. Most tests send screens
 * 0280 to 0341 through Run and read the cells with ProMoves. The others call the matrix helpers
 * and the failure report directly, without any records.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"

// The prohibited moves of each control mode, collected in the importer's own
// per-mode move matrices.
namespace {

using PimMovesImportTest = PimScreenTest;

constexpr int kVa = 0;

// The last two characters of the keyword are the from-stage and to-stage in hexadecimal, so
// PROVAF0 marks row 15, column 0. The trailing space in "1 " does not stop it from counting as a
// one.
TEST_F(PimMovesImportTest, AOneMarksTheMoveProhibitedAndAnyOtherValueLeavesIt) {
  const CPimImport& import = Run(Screen("0280", {{"PROVA13", "1"}, {"PROVA24", "0"}, {"PROVAF0", "1 "}}));
  EXPECT_EQ(import.ProMoves(kVa)[1][3], CPimImport::kProhibitedMove);
  EXPECT_EQ(import.ProMoves(kVa)[2][4], CPimImport::kNoMove);
  EXPECT_EQ(import.ProMoves(kVa)[15][0], CPimImport::kProhibitedMove);
  EXPECT_TRUE(import.Errors().isEmpty());
}

TEST_F(PimMovesImportTest, EachScreenFillsTheMatrixOfItsOwnModeOnly) {
  // Each keyword marks row 1 at the column equal to its mode number, which gives every mode a
  // different cell. A record filed under the wrong mode would then show up as a mark in a place
  // where none is expected.
  const struct {
    const char* screen;
    const char* keyword;  // mode name, from-stage 1, to-stage = the mode number
  } modes[] = {{"0280", "PROVA10"},  {"0290", "PROCLF11"}, {"0300", "PROMAN12"}, {"0310", "PROHC13"},
               {"0320", "PROUTC14"}, {"0330", "PROEVM15"}, {"0340", "PROBPM16"}, {"0341", "PROPTM17"}};
  QStringList records;
  for (const auto& mode : modes) records << Screen(mode.screen, {{mode.keyword, "1"}});
  // Another mode's keyword on a screen is no record of that screen.
  records << Screen("0290", {{"PROVA22", "1"}});
  const CPimImport& import = Run(records);

  // The scan covers all cells of all modes, so it also catches a stray mark, such as cell 2,2 from
  // the VA keyword sent on the CLF screen.
  for (int mode = 0; mode < CPimImport::kMoveModes; ++mode) {
    for (int from = 0; from < CPimImport::kMoveStages; ++from) {
      for (int to = 0; to < CPimImport::kMoveStages; ++to) {
        const bool marked = from == 1 && to == mode;
        EXPECT_EQ(import.ProMoves(mode)[from][to], marked ? CPimImport::kProhibitedMove : CPimImport::kNoMove)
            << "mode " << mode << " cell " << from << "," << to;
      }
    }
  }
}

TEST_F(PimMovesImportTest, AStageDigitThatIsNoHexadecimalDigitIsReportedWithTheScreen) {
  const CPimImport& import = Run(Screen("0280", {{"PROVAG3", "1"}}) + Screen("0341", {{"PROPTM", "1"}}));
  const QString digits = QStringLiteral("the hexadecimal digits of a from-stage and a to-stage");
  // The whole text is compared, so the two messages must come in record order with nothing between
  // or after them.
  EXPECT_EQ(import.Errors(), KeywordWithoutDigits("0280", "PROVAG3", QStringLiteral("1"), digits) +
                                 KeywordWithoutDigits("0341", "PROPTM", QStringLiteral("1"), digits));
  EXPECT_FALSE(CPimImport::HasAnyMove(import.ProMoves(kVa)));
}

// An empty cell is told by kNoMove and not by zero, because 0 is a real stage number. A test for
// nonzero cells would lose alternative moves through stage 0.
TEST(PimMoveMatrix, OnlyAMatrixOfNoEntriesHasNoMove) {
  CPimImport::MoveMatrix matrix;
  CPimImport::InitialiseProMoves(matrix);
  EXPECT_FALSE(CPimImport::HasAnyMove(matrix));
  // A single entry in the corner cell has to be enough, so the search may not stop short of row 15
  // or column 15.
  matrix[15][15] = CPimImport::kProhibitedMove;
  EXPECT_TRUE(CPimImport::HasAnyMove(matrix));
  matrix[15][15] = 0;  // an alternative move through stage 0
  EXPECT_TRUE(CPimImport::HasAnyMove(matrix));
}

TEST_F(PimMovesImportTest, AModeWhoseMovesFailGetsItsOwnMessage) {
  const struct {
    int mode;
    const char* line;  // "" when nothing is added
  } cases[] = {
      {0, "Unable to import VA mode prohibit and alternate moves"},
      {5, "Unable to import Emergency Vehicle mode prohibit and alternate moves"},
      {6, "Unable to import Priority mode prohibit and alternate moves"},
      {7, "Unable to import Part Time mode prohibit and alternate moves"},
      {8, ""},
      {-1, ""},
  };
  // The instance is deleted after each case because the text is compared for equality, and
  // messages kept from an earlier mode would make it differ. Modes 8 and -1 lie outside 0 to 7 and
  // must leave the text empty.
  for (const auto& c : cases) {
    CPimImport* import = CPimImport::GetInstance();
    import->ReportModeMovesFailure(c.mode);
    const QString expected = *c.line ? QLatin1String(c.line) + QStringLiteral("\r\n") : QString();
    EXPECT_EQ(import->Errors(), expected) << c.mode;
    CPimImport::DeleteInstance();
  }
}

}  // namespace
