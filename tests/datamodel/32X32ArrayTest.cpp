/*
 * Checks a byte matrix of at most 32 rows and 32 columns: how it grows, shrinks and refuses, and
 * how its cells pass through a text block and back. BlockOnly supplies the smallest section that
 * can hold one, and SectionRoundTrip drives its Load, Save and checksum on strings. Rows, columns
 * and size are tracked apart, with size the smaller of the two counts. Operations that return a
 * code give 0 for success and 1 for refusal. Tests that expect a shown message set a debug flag
 * first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/32X32Array.h"
#include "datamodel/UnreadLines.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

// The smallest section around a matrix: its block between a header and "**EOO".
class BlockOnly : public CD32X32Array {
 public:
  // Stays -1 until LoadArray has run, so a test can tell a block that was never reached from one
  // that gave 0 or 1.
  int loadResult = -1;
  void CalculateCrc(std::uint8_t* crc) override { AddArrayToCrc(crc); }
  int Load(TextLineFile& file) override {
    return LoadSection(file, "BlockOnly", [this, &file](const QString& line) {
      // Returning false leaves the line to LoadSection. Once the start marker is seen, LoadArray
      // reads on from the same file, and the line is claimed even if the block fails; that failure
      // is visible only in loadResult.
      if (!line.contains(kStartOfArray)) return false;
      loadResult = LoadArray(file, QStringLiteral("[BlockOnly]"));
      return true;
    });
  }
  int Save(TextLineFile& file) override {
    return SaveSection(file, "BlockOnly", QStringLiteral("[BlockOnly]"),
                       [this](TextLineFile& f) { SaveArray(f); });
  }
};

using Rows = std::vector<ByteArray>;

// The cells of Numbered3x3.
const Rows kNumbered = {{0, 1, 2}, {10, 11, 12}, {20, 21, 22}};

Rows CellsOf(BlockOnly& m) {
  Rows rows;
  for (int i = 0; i < m.GetRowCount(); ++i) rows.push_back(m.GetRow(i));
  return rows;
}

void ExpectShape(const BlockOnly& m, int rows, int cols, int size) {
  EXPECT_EQ(m.GetRowCount(), rows);
  EXPECT_EQ(m.GetColCount(), cols);
  EXPECT_EQ(m.GetSize(), size);
}

// A 3 x 3 matrix whose cell (i, j) is 10 i + j.
BlockOnly Numbered3x3() {
  BlockOnly m;
  m.SetSize(3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.SetAt(i, j, std::uint8_t(10 * i + j));
  return m;
}

TEST(MatrixBase, AddGrowsByALastRowAndColumn) {
  BlockOnly m;
  ASSERT_EQ(m.SetSize(4), 0);
  m.Add(255);
  ExpectShape(m, 5, 5, 5);
  // The new row and column meet in cell (4, 4), and both hold the given value. Old cells keep the
  // 0 that SetSize gave them.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.GetAt(i, 4), 255);
    EXPECT_EQ(m.GetAt(4, i), 255);
    if (i < 4) {
      EXPECT_EQ(m.GetAt(i, 0), 0);
    }
  }
}

TEST(MatrixBase, InsertAtMovesTheCellsOnePlaceFromTheIndex) {
  BlockOnly m = Numbered3x3();
  ASSERT_EQ(m.InsertAt(1, 7), 0);
  ExpectShape(m, 4, 4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Maps a new position back to the old one: (2, 3) came from (1, 2) and must hold 12. For the
      // inserted row and column the mapped value is not used.
      const int oldI = i > 1 ? i - 1 : i, oldJ = j > 1 ? j - 1 : j;
      EXPECT_EQ(m.GetAt(i, j), (i == 1 || j == 1) ? 7 : 10 * oldI + oldJ) << i << "," << j;
    }
}

TEST(MatrixBase, InsertAtPastTheEndIsRefusedAndAtTheEndAppends) {
  BlockOnly m = Numbered3x3();
  // Valid positions run from 0 to the count, here 3, where inserting appends. A refused call must
  // leave both cells and shape as they were.
  EXPECT_EQ(m.InsertAt(4, 0), 1);
  EXPECT_EQ(m.InsertAt(-1, 0), 1);
  EXPECT_EQ(CellsOf(m), kNumbered);
  ExpectShape(m, 3, 3, 3);
  EXPECT_EQ(m.InsertAt(3, 9), 0);
  ExpectShape(m, 4, 4, 4);
  EXPECT_EQ(m.GetRow(3), ByteArray(4, 9));
  EXPECT_EQ(m.GetAt(0, 3), 9);
  EXPECT_EQ(m.GetAt(2, 2), 22);
}

TEST(MatrixBase, DeleteAtRemovesRowAndColumnOrRefuses) {
  BlockOnly m = Numbered3x3();
  // Deleting needs an existing index, so 3 is refused here although InsertAt accepts it for the
  // same matrix.
  EXPECT_EQ(m.DeleteAt(3), 1);
  EXPECT_EQ(m.DeleteAt(-1), 1);
  ASSERT_EQ(m.DeleteAt(1), 0);
  EXPECT_EQ(CellsOf(m), (Rows{{0, 2}, {20, 22}}));
  ExpectShape(m, 2, 2, 2);

  BlockOnly one;
  one.SetSize(1);
  EXPECT_EQ(one.DeleteAt(0), 0);
  ExpectShape(one, 0, 0, 0);
  EXPECT_EQ(one.DeleteAt(1), 1);
}

TEST(MatrixBase, TheLastOperationsRaiseTheInvalidArgumentErrorOnAnEmptyMatrix) {
  BlockOnly m;
  // Unlike the indexed deletions, which return 1, these raise an exception on an empty matrix, so
  // a caller has to check for rows first.
  EXPECT_THROW(m.DeleteLast(), std::invalid_argument);
  EXPECT_THROW(m.DeleteLastRow(), std::invalid_argument);
  EXPECT_THROW(m.DeleteLastCol(), std::invalid_argument);
  BlockOnly n = Numbered3x3();
  n.DeleteLast();
  EXPECT_EQ(CellsOf(n), (Rows{{0, 1}, {10, 11}}));
}

TEST(MatrixBase, AMatrixAtItsLimitRefusesToGrow) {
  DebugFlags::Set(0x20);
  BlockOnly m;
  ASSERT_EQ(m.SetSize(32), 0);
  m.Add(1);
  ExpectShape(m, 32, 32, 32);
  // Add's refusal is read from the unchanged shape and from this message.
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("Unable to Add in CD32X32Array::Add as Array ALREADY AT ITS MAX")));
  EXPECT_EQ(m.InsertAt(0, 1), 1);
  // The cell is still 0, so the refused insertion wrote nothing before it gave up.
  EXPECT_EQ(m.GetAt(0, 0), 0);
  EXPECT_EQ(m.SetSize(33), 1);
  EXPECT_EQ(m.SetSize(33, 1), 1);
  // One dimension over the limit is enough: 8 rows would fit, but 33 columns do not.
  EXPECT_EQ(m.SetSize(8, 33, 1), 1);
  ExpectShape(m, 32, 32, 32);
}

TEST(MatrixBase, CellsOutsideTheMatrixReadMinusOneAndAreNotStored) {
  BlockOnly m = Numbered3x3();
  // Cells are bytes, so -1 can only mean a position outside the matrix; a stored 255 reads back as
  // 255.
  EXPECT_EQ(m.GetAt(5, 0), -1);
  EXPECT_EQ(m.GetAt(0, 3), -1);
  EXPECT_EQ(m.GetAt(-1, 0), -1);
  m.SetAt(5, 0, 9);
  m.SetAt(0, -1, 9);
  EXPECT_EQ(CellsOf(m), kNumbered);
  EXPECT_TRUE(m.GetRow(3).empty());
}

TEST(MatrixBase, GetColFollowsTheRowCount) {
  BlockOnly m = Numbered3x3();
  EXPECT_EQ(m.GetCol(1), (ByteArray{1, 11, 21}));
  // Removing the last row also removes the last column, so column 1 shrinks to two cells and
  // column 2 no longer exists.
  m.DeleteAt(2);
  EXPECT_EQ(m.GetCol(1), (ByteArray{1, 11}));
  EXPECT_TRUE(m.GetCol(2).empty());
}

TEST(MatrixBase, RowAndColumnOperationsKeepTheSizeAtTheSmallerCount) {
  BlockOnly m = Numbered3x3();
  m.AddRow(0);
  // With 4 rows and 3 columns the size is 3. It reaches 4 only when a column follows, and a fifth
  // column leaves it at 4.
  ExpectShape(m, 4, 3, 3);
  m.AddCol(0);
  ExpectShape(m, 4, 4, 4);
  ASSERT_EQ(m.InsertColAt(0, 5), 0);
  ExpectShape(m, 4, 5, 4);
  EXPECT_EQ(m.GetCol(0), ByteArray(4, 5));
  EXPECT_EQ(m.InsertColAt(6, 5), 1);
  ASSERT_EQ(m.DeleteCol(0), 0);
  // Taking away the inserted column and the added row leaves the original cells plus one extra
  // column, which DeleteLastCol then removes.
  ASSERT_EQ(m.DeleteRow(3), 0);
  ExpectShape(m, 3, 4, 3);
  m.DeleteLastCol();
  EXPECT_EQ(CellsOf(m), kNumbered);
  ASSERT_EQ(m.InsertRowAt(0, 4), 0);
  EXPECT_EQ(m.GetRow(0), ByteArray(3, 4));
  // There are now 4 rows, so 4 is the last position an insertion accepts, and also the first index
  // that DeleteRow refuses.
  EXPECT_EQ(m.InsertRowAt(5, 4), 1);
  EXPECT_EQ(m.DeleteRow(4), 1);
  EXPECT_EQ(m.DeleteCol(3), 1);
}

TEST(MatrixBase, SetRowSetColAndCopyFromKeepTheShape) {
  BlockOnly m = Numbered3x3();
  // A shorter list replaces the whole row, so row 0 reads back as two cells, not as 7, 7, 2.
  m.SetRow(0, {7, 7});
  EXPECT_EQ(m.GetRow(0), (ByteArray{7, 7}));
  m.SetRow(1, {1, 2, 3, 4});  // longer than the row: ignored
  m.SetRow(1, {});
  EXPECT_EQ(m.GetRow(1), (ByteArray{10, 11, 12}));
  // A list longer than the column is not ignored as it is for a row: the cells that fit are stored
  // and the fourth is dropped.
  m.SetCol(2, {9, 9, 9, 9});
  EXPECT_EQ(m.GetAt(1, 2), 9);
  EXPECT_EQ(m.GetAt(2, 2), 9);
  BlockOnly other;
  other.SetSize(2, 4, 3);
  m.CopyFrom(other);
  // The 2 x 4 source replaces rows 0 and 1 at its own width. Row 2 lies beyond it and keeps three
  // cells, the last being the 9 from SetCol.
  EXPECT_EQ(CellsOf(m), (Rows{{3, 3, 3, 3}, {3, 3, 3, 3}, {20, 21, 9}}));
}

TEST(MatrixBase, SaveWritesTheBlockAndAReloadGivesTheSameCells) {
  BlockOnly m;
  m.SetSize(3);
  m.SetRow(0, {0, 255, 5});
  m.SetRow(2, {7, 8, 9});
  const QString saved = SectionRoundTrip::Save(m);
  EXPECT_EQ(saved, QStringLiteral("[BlockOnly]\n**SOA\nROW0: 0, 255, 5,\nROW1: 0, 0, 0,\nROW2: 7, 8, 9,\n"
                                  "**EOA\n**EOO\n"));
  BlockOnly again;
  // Loading starts after the section header, so the first saved line is cut off.
  ASSERT_EQ(SectionRoundTrip::Load(again, saved.section(u'\n', 1)), 0);
  EXPECT_EQ(again.loadResult, 0);
  EXPECT_EQ(CellsOf(again), CellsOf(m));
  ExpectShape(again, 3, 3, 3);
  // The sum is 293 and the checksum is one byte, so it wraps to 37.
  EXPECT_EQ(SectionRoundTrip::Crc(again), std::uint8_t(0 + 255 + 5 + 7 + 8 + 9 + 9));
}

struct RowLineCase {
  const char* line;
  ByteArray cells;
};

TEST(MatrixBase, RowLinesAreReadAsTheSystemWroteThem) {
  ByteArray forty;
  QString fortyLine = QStringLiteral("ROW0:");
  for (int i = 0; i < 40; ++i) fortyLine += QStringLiteral(" %1,").arg(i);
  // Only the first 32 of the 40 written cells are expected: the row is cut at the column limit,
  // not rejected.
  for (int i = 0; i < 32; ++i) forty.push_back(std::uint8_t(i));
  const std::vector<RowLineCase> cases = {
      {"row0: 1, 2, 3,", {1, 2, 3}},         // key case ignored
      {"Row0: 255, 0, -1,", {255, 0, 255}},  // -1 is the 255 of "none"
      // A cell no byte holds costs that cell alone: in a new row it is 0,
      // every other cell is read into its place.
      {"Row0: 256, 300, -1,", {0, 0, 255}},
      {"Row0: 1, 2.08, 3,", {1, 0, 3}},
      {"Row0: 5, , 7,", {5, 0, 7}},
      {"ROW0:4,5", {4, 5}},  // no blanks, no last comma
      {"ROW0:", {}},
  };
  // Each case needs a fresh matrix, since loading into an existing row would keep the old cells
  // that the line does not mention.
  for (const RowLineCase& c : cases) {
    BlockOnly m;
    ASSERT_EQ(
        SectionRoundTrip::Load(m, QStringLiteral("**SOA\n%1\n**EOA\n**EOO\n").arg(QLatin1String(c.line))), 0);
    EXPECT_EQ(m.GetRow(0), c.cells) << c.line;
  }
  BlockOnly m;
  ASSERT_EQ(
      SectionRoundTrip::Load(m, QStringLiteral("**SOA\n") + fortyLine + QStringLiteral("\n**EOA\n**EOO\n")),
      0);
  EXPECT_EQ(m.GetRow(0), forty);
  ExpectShape(m, 1, 32, 1);
}

// A full matrix of 32 rows of 32 cells, with the ends of a byte and the -1
// of "none", as the system writes it (CR LF line ends, a blank before each
// cell), reads back whole, saves the same and leaves no line out.
TEST(MatrixBase, AFullMatrixOfExtremeCellsComesBackAsWritten) {
  QString body = QStringLiteral("**SOA\n");
  std::vector<ByteArray> rows(32);
  for (int r = 0; r < 32; ++r) {
    body += QStringLiteral("ROW%1:").arg(r);
    for (int c = 0; c < 32; ++c) {
      // The pattern shifts by one cell per row, so a row read into its neighbour's place would not
      // compare equal.
      const int kind = (r + c) % 3;
      body += kind == 0   ? QStringLiteral(" 0,")
              : kind == 1 ? QStringLiteral(" 255,")
                          : QStringLiteral(" -1,");
      // Both 255 and -1 are stored as 255, so two of the three kinds expect the same byte.
      rows[r].push_back(kind == 0 ? 0 : 255);
    }
    body += QLatin1Char('\n');
  }
  body += QStringLiteral("**EOA\n**EOO\n");
  UnreadLineLog log;
  // The log has to be recording before the load for the check at the end to mean anything.
  const UnreadLineLog::Scope recording(log);
  BlockOnly m;
  ASSERT_EQ(SectionRoundTrip::Load(m, body), 0);
  ExpectShape(m, 32, 32, 32);
  for (int r = 0; r < 32; ++r) EXPECT_EQ(m.GetRow(r), rows[r]) << r;
  const QString saved = SectionRoundTrip::Save(m);
  BlockOnly again;
  ASSERT_EQ(SectionRoundTrip::Load(again, saved.mid(saved.indexOf(u'\n') + 1)), 0);
  // The second save is compared with the first and not with the input text, because a -1 is stored
  // as 255 and cannot come back as -1.
  EXPECT_EQ(SectionRoundTrip::Save(again), saved);
  EXPECT_TRUE(log.IsEmpty()) << log.Lines()[0].line.toStdString();
  EXPECT_EQ(Ui().CountShown(42049), 0);
}

TEST(MatrixBase, LoadingOverwritesTheCellsOfExistingRowsOnly) {
  BlockOnly m = Numbered3x3();
  ASSERT_EQ(SectionRoundTrip::Load(m, QStringLiteral("**SOA\nROW1: 5,\n**EOA\n**EOO\n")), 0);
  // Only the first cell was on the line, so 11 and 12 stay, and the rows not named are untouched.
  EXPECT_EQ(m.GetRow(1), (ByteArray{5, 11, 12}));
  ExpectShape(m, 3, 3, 3);
}

TEST(MatrixBase, MissingRowsCloseUpAndAreReported) {
  DebugFlags::Set(1);
  BlockOnly m;
  ASSERT_EQ(SectionRoundTrip::Load(m, QStringLiteral("**SOA\nROW0: 1, 2,\nROW2: 5, 6,\n**EOA\n**EOO\n")), 0);
  // ROW2 ends up at index 1: the gap is closed, so a row's number in the text is not always its
  // index after loading.
  EXPECT_EQ(CellsOf(m), (Rows{{1, 2}, {5, 6}}));
  ExpectShape(m, 2, 2, 2);
  EXPECT_TRUE(Ui().WasShownText(
      QStringLiteral("There were Rows missing when this array \n [BlockOnly]Was Loaded \n")));
}

TEST(MatrixBase, AnUnknownLineInTheBlockEndsItAndTheRestGoesBackToTheSection) {
  DebugFlags::Set(1);
  BlockOnly m;
  const int result = SectionRoundTrip::Load(
      m, QStringLiteral("**SOA\nROW0: 1, 2,\nROW3: 5, 6,\nNonsense\nROW1: 3, 4,\n**EOA\n**EOO\n"));
  // The block fails with 1 while the section as a whole still loads with 0. The rows read before
  // the unknown line are kept and closed up, so ROW3 becomes row 1.
  EXPECT_EQ(m.loadResult, 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(CellsOf(m), (Rows{{1, 2}, {5, 6}}));
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("An Unknown Item Nonsense\n Was Read and could not be Stored")));
  // The lines after it are the section's: each reported as not loaded.
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("BlockOnly::ROW1: 3, 4,")));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("BlockOnly::**EOA")));
}

TEST(MatrixBase, TheEndOfTheFileInsideTheBlockLeavesNoEmptyRowPlaces) {
  BlockOnly m;
  // Here the section fails too, because the text ends before the end markers. The two rows already
  // read are kept, with ROW4 moved to index 1.
  EXPECT_EQ(SectionRoundTrip::Load(m, QStringLiteral("**SOA\nROW0: 1,\nROW4: 2,\n")), 1);
  EXPECT_EQ(m.loadResult, 1);
  EXPECT_EQ(CellsOf(m), (Rows{{1}, {2}}));
  m.Add(0);  // every row is there to grow
  EXPECT_EQ(m.GetRowCount(), 3);
}

}  // namespace
