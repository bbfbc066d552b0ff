/*
 * Keeps a byte matrix as a list of separately allocated rows, with the row count, column count and
 * size held beside it and adjusted as the shape changes. The shape methods test first and change
 * rows and counts afterwards, so a refusal leaves the matrix as it was. Loading goes line by line
 * from LoadArray through RowIndexOfKey and LoadRowLine to LoadRow, and ends in FinishLoad at the
 * end marker. Loading can leave empty places in the row list; CloseUpRows drops them on the way
 * out, since methods such as Add use each row without testing for one.
 */
#include "datamodel/32X32Array.h"

#include <algorithm>
#include <stdexcept>

#include "datamodel/UnreadLines.h"
#include "foundation/DebugFlags.h"
#include "foundation/FileError.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The cells a row line holds, as the array reader counts them: each entry
// ended by a comma, and a last one without it when it is not blank.
int CellsOnLine(const QString& line, qsizetype from, int most) {
  const QStringView value = QStringView(line).mid(from);
  int cells = 0;
  qsizetype pos = 0;
  // Counting stops at most, so a line with more entries gives exactly most.
  while (cells < most) {
    const qsizetype comma = value.indexOf(u',', pos);
    if (comma < 0) return value.mid(pos).trimmed().isEmpty() ? cells : cells + 1;
    ++cells;
    pos = comma + 1;
  }
  return cells;
}

constexpr auto kMatrixGate = DebugFlags::Gate::Matrix;

std::unique_ptr<ByteArray> MakeRow(int cells, std::uint8_t value) {
  return std::make_unique<ByteArray>(std::size_t(cells), value);
}

}  // namespace

CD32X32Array::CD32X32Array() {
  m_rows.reserve(kMaxCells);
  m_work.reserve(kMaxCells);
  // The keys are built once and serve both ways: RowIndexOfKey matches lines against them and
  // SaveArray writes them.
  for (int i = 0; i < kMaxCells; ++i) m_rowKeys.append(QStringLiteral("ROW%1:").arg(i));
}

// ---- checks

bool CD32X32Array::IsCellOfEveryRow(int index) const {
  if (index < 0) return false;
  // With no rows this is true for every index of 0 or more, so a caller that needs a real cell
  // must test for rows as well, as DeleteCol does.
  return std::all_of(m_rows.begin(), m_rows.end(),
                     [index](const auto& row) { return row && index < int(row->size()); });
}

bool CD32X32Array::FitsEveryRow(int index) const {
  if (index < 0) return false;
  // Equality is allowed because an insert may go just behind the last cell: index 8 fits a row of
  // 8 cells.
  return std::all_of(m_rows.begin(), m_rows.end(),
                     [index](const auto& row) { return row && index <= int(row->size()); });
}

bool CD32X32Array::HasLastCol() const {
  // The test for rows is needed because all_of is true on an empty list.
  return !m_rows.empty() &&
         std::all_of(m_rows.begin(), m_rows.end(), [](const auto& row) { return row && !row->empty(); });
}

bool CD32X32Array::AnyCountAtMax() const {
  // Add and InsertAt raise all three counts together, so one of them at 32 is enough to refuse: a
  // matrix of 32 rows and 5 columns cannot take another row and column.
  return m_colCount >= kMaxCells || m_rowCount >= kMaxCells || m_size >= kMaxCells;
}

void CD32X32Array::ReportFull(const char* operation) {
  ShowDeveloperText(QStringLiteral("Unable to Add in CD32X32Array::%1 as Array ALREADY AT ITS MAX")
                        .arg(QLatin1String(operation)),
                    kMatrixGate);
}

void CD32X32Array::CloseUpRows() {
  // Rows behind a gap move up: if only ROW0 and ROW2 were read, the latter becomes row 1 and is
  // saved under ROW1.
  std::erase_if(m_rows, [](const auto& row) { return !row; });
  m_rowCount = static_cast<std::uint8_t>(m_rows.size());
}

// ---- shape

int CD32X32Array::SetSize(int n) {
  if (n < 0 || n > kMaxCells) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Unable To Set Size in CD32X32Array as sizes are too large \n Elements %d"),
                   {n}),
        kMatrixGate);
    return 1;
  }
  return SetSize(n, n, 0);
}

int CD32X32Array::SetSize(int n, std::uint8_t value) {
  if (n < 0 || n > kMaxCells) {
    ShowDeveloperText(
        FormatText(QStringLiteral(
                       "Unable To Set Size and Init in CD32X32Array as sizes are too large \n Elements %d"),
                   {n}),
        kMatrixGate);
    return 1;
  }
  return SetSize(n, n, value);
}

int CD32X32Array::SetSize(int rows, int columns, std::uint8_t value) {
  if (rows < 0 || columns < 0 || rows > kMaxCells || columns > kMaxCells) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Unable To Set Size in CD32X32Array as sizes are too large \n "
                                  "Rows %d, Cols %d"),
                   {rows, columns}),
        kMatrixGate);
    return 1;
  }
  // The old rows go only after the range check, so a refused size loses nothing.
  m_rows.clear();
  for (int i = 0; i < rows; ++i) m_rows.push_back(MakeRow(columns, value));
  m_rowCount = static_cast<std::uint8_t>(rows);
  m_colCount = static_cast<std::uint8_t>(columns);
  m_size = static_cast<std::uint8_t>(std::max(rows, columns));
  return 0;
}

void CD32X32Array::Add(std::uint8_t value) {
  if (AnyCountAtMax()) {
    ReportFull("Add");
    return;
  }
  // The new row is made with the old column count because the loop below lengthens it along with
  // the others: in a 3 by 3 matrix it starts with 3 cells and ends with 4.
  m_rows.push_back(MakeRow(m_colCount, value));
  for (auto& row : m_rows) row->push_back(value);
  ++m_colCount;
  ++m_rowCount;
  ++m_size;
}

int CD32X32Array::InsertAt(int index, std::uint8_t value) {
  if (AnyCountAtMax()) {
    ReportFull("InsertAt");
    return 1;
  }
  // An index equal to the row count appends. Row and column positions are both checked before the
  // first insert.
  if (index < 0 || index > m_rowCount || index > int(m_rows.size()) || !FitsEveryRow(index)) return 1;
  m_rows.insert(m_rows.begin() + index, MakeRow(m_colCount, value));
  // The new row has m_colCount cells, while the check above measured the rows already there, and
  // loaded rows may differ in length. The clamp keeps the insert position inside the new row.
  for (auto& row : m_rows) row->insert(row->begin() + std::min<std::size_t>(index, row->size()), value);
  ++m_colCount;
  ++m_rowCount;
  ++m_size;
  return 0;
}

int CD32X32Array::DeleteAt(int index) {
  // The index must name both a row and a cell of every row, since the two are removed together:
  // after DeleteAt(1), cell (2, 3) is found at (1, 2).
  if (!IsRow(index) || !IsCellOfEveryRow(index)) return 1;
  m_rows.erase(m_rows.begin() + index);
  for (auto& row : m_rows) row->erase(row->begin() + index);
  // The counts are unsigned bytes, so lowering one from 0 would wrap to 255.
  if (m_colCount > 0) --m_colCount;
  if (m_rowCount > 0) --m_rowCount;
  if (m_size > 0) --m_size;
  return 0;
}

void CD32X32Array::DeleteLast() {
  if (m_rows.empty()) ThrowIndexOutsideMatrix("DeleteLast");
  // Every row that stays must have a last cell to lose.
  for (std::size_t i = 0; i + 1 < m_rows.size(); ++i)
    if (m_rows[i]->empty()) ThrowIndexOutsideMatrix("DeleteLast");
  // The last row goes first and whole, which is why the check above leaves it out.
  m_rows.pop_back();
  for (auto& row : m_rows) row->pop_back();
  if (m_colCount > 0) --m_colCount;
  if (m_rowCount > 0) --m_rowCount;
  if (m_size > 0) --m_size;
}

void CD32X32Array::AddRow(std::uint8_t value) {
  if (m_rowCount >= kMaxCells) {
    ReportFull("AddRow");
    return;
  }
  m_rows.push_back(MakeRow(m_colCount, value));
  ++m_rowCount;
  // The size rises only while rows do not outnumber columns: a sixth row beside 8 columns raises
  // it, a ninth does not. AddCol, InsertRowAt and InsertColAt follow the same rule.
  if (m_rowCount <= m_colCount) ++m_size;
}

void CD32X32Array::AddCol(std::uint8_t value) {
  if (m_colCount >= kMaxCells) {
    ReportFull("AddCol");
    return;
  }
  for (auto& row : m_rows) row->push_back(value);
  // The count rises even when there are no rows, so the next AddRow makes a row of this width.
  ++m_colCount;
  if (m_colCount <= m_rowCount) ++m_size;
}

int CD32X32Array::InsertRowAt(int index, std::uint8_t value) {
  if (m_rowCount >= kMaxCells) {
    ReportFull("InsertRowAt");
    return 1;
  }
  if (index < 0 || index > int(m_rows.size())) return 1;
  m_rows.insert(m_rows.begin() + index, MakeRow(m_colCount, value));
  ++m_rowCount;
  if (m_rowCount <= m_colCount) ++m_size;
  return 0;
}

int CD32X32Array::InsertColAt(int index, std::uint8_t value) {
  if (m_colCount >= kMaxCells) {
    ReportFull("InsertColAt");
    return 1;
  }
  if (!FitsEveryRow(index)) return 1;
  for (auto& row : m_rows) row->insert(row->begin() + index, value);
  ++m_colCount;
  if (m_colCount <= m_rowCount) ++m_size;
  return 0;
}

int CD32X32Array::DeleteRow(int index) {
  if (!IsRow(index)) return 1;
  m_rows.erase(m_rows.begin() + index);
  if (m_rowCount > 0) --m_rowCount;
  // The reverse of the rule in AddRow, tested after the count was lowered: going from 8 to 7 rows
  // beside 8 columns lowers the size, going from 9 to 8 does not.
  if (m_rowCount < m_colCount && m_size > 0) --m_size;
  return 0;
}

void CD32X32Array::DeleteLastRow() {
  if (m_rows.empty()) ThrowIndexOutsideMatrix("DeleteLastRow");
  m_rows.pop_back();
  if (m_rowCount > 0) --m_rowCount;
  if (m_rowCount < m_colCount && m_size > 0) --m_size;
}

int CD32X32Array::DeleteCol(int index) {
  // Without rows there is no cell to remove and no column count to lower.
  if (!IsCellOfEveryRow(index) || (m_rows.empty() && index >= m_colCount)) return 1;
  for (auto& row : m_rows) row->erase(row->begin() + index);
  if (m_colCount > 0) --m_colCount;
  if (m_colCount < m_rowCount && m_size > 0) --m_size;
  return 0;
}

void CD32X32Array::DeleteLastCol() {
  if (m_rows.empty()) ThrowIndexOutsideMatrix("DeleteLastCol");
  // All rows are checked before any is shortened, so the error never leaves some rows a cell
  // shorter than others.
  for (const auto& row : m_rows)
    if (row->empty()) ThrowIndexOutsideMatrix("DeleteLastCol");
  for (auto& row : m_rows) row->pop_back();
  if (m_colCount > 0) --m_colCount;
  if (m_colCount < m_rowCount && m_size > 0) --m_size;
}

void CD32X32Array::ThrowIndexOutsideMatrix(const char* operation) {
  throw std::invalid_argument(std::string("CD32X32Array::") + operation +
                              " on a matrix without rows or cells");
}

// ---- cells

void CD32X32Array::SetAt(int row, int column, std::uint8_t value) {
  // The limit is the row's own length, not m_colCount, because rows can differ in length after a
  // load or SetRow.
  if (!IsRow(row) || column < 0 || column >= int(m_rows[row]->size())) return;
  (*m_rows[row])[column] = value;
}

int CD32X32Array::GetAt(int row, int column) const {
  // The result is an int so that -1 stays distinct from every byte value, 0 to 255.
  if (!IsRow(row) || column < 0 || column >= int(m_rows[row]->size())) return -1;
  return (*m_rows[row])[column];
}

const ByteArray& CD32X32Array::GetRow(int row) {
  if (IsRow(row)) return *m_rows[row];
  // The work array is shared with GetCol. A reference to it holds its cells only until the next
  // GetCol, or the next GetRow for a missing row.
  m_work.clear();
  return m_work;
}

const ByteArray& CD32X32Array::GetCol(int column) {
  m_work.clear();
  if (!IsCellOfEveryRow(column)) return m_work;
  for (const auto& row : m_rows) m_work.push_back((*row)[column]);
  return m_work;
}

void CD32X32Array::SetRow(int row, const ByteArray& cells) {
  // The row also takes the length of cells: 5 cells given to a row of 8 leave it 5 long, and
  // m_colCount stays as it was.
  if (!IsRow(row) || cells.empty() || cells.size() > m_rows[row]->size()) return;
  *m_rows[row] = cells;
}

void CD32X32Array::SetCol(int column, const ByteArray& cells) {
  if (column < 0) return;
  // The shorter of the two lists ends the loop: 3 cells for a matrix of 5 rows leave rows 3 and 4
  // alone.
  for (std::size_t i = 0; i < m_rows.size() && i < cells.size(); ++i)
    if (m_rows[i] && column < int(m_rows[i]->size())) (*m_rows[i])[column] = cells[i];
}

void CD32X32Array::CopyFrom(const CD32X32Array& other) {
  // An empty other changes nothing here; it does not clear this matrix. Rows this matrix has
  // beyond those of other keep their cells too.
  if (other.m_rows.empty() || other.m_rows.size() > std::size_t(kMaxCells) || &other == this) return;
  for (std::size_t i = 0; i < other.m_rows.size(); ++i)
    if (other.m_rows[i] && other.m_rows[i]->size() <= std::size_t(kMaxCells) && IsRow(int(i)))
      *m_rows[i] = *other.m_rows[i];
}

// ---- file and checksum

bool CD32X32Array::LoadRow(const QString& line, ByteArray& row, std::uint8_t expected, bool allowFewer,
                           bool allowMore) {
  const QString key = KeyOf(line);
  // A line never holds more cells than a matrix row can; a cell that is not
  // a whole number a byte holds keeps the value it held (0 in a new row),
  // and every other cell is read into its place. The row is as long as the
  // line, or as it was when that is longer.
  const std::uint8_t most = std::uint8_t(allowMore ? kMaxCells : std::min<int>(expected, kMaxCells));
  // The line is read into a copy, so a failed read leaves row untouched.
  ByteArray cells = row;
  ByteArrayFieldMap map{{key, &cells}};
  if (!LoadByteArrayField(line, map, most, true, false, ShortLines::NamedNow)) return false;
  const int stored = CellsOnLine(line, key.size(), most);
  // The cells are taken over before their number is judged: a false result from the count check
  // below still means that row was changed.
  row = std::move(cells);
  if (stored == expected || (stored < expected && allowFewer) || (stored > expected && allowMore))
    return true;
  ShowDeveloperText(
      FormatText(QStringLiteral("Incorrect number of source file array elements when Loading 32X32 "
                                "Array\n(%d required, %d found), for field\n%s"),
                 {int(expected), stored, key}),
      kMatrixGate);
  return false;
}

int CD32X32Array::LoadArray(TextLineFile& file, const QString& name) {
  try {
    QString line;
    while (file.ReadString(line)) {
      if (line.contains(kEndOfArray)) return FinishLoad(name);
      const int index = RowIndexOfKey(KeyOf(line));
      if (index < 0) {
        ShowDeveloperText(QStringLiteral("An Unknown Item ") + line +
                          QStringLiteral("\n Was Read and could not be Stored"));
        if (UnreadLineLog* log = UnreadLineLog::Active())
          log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
        // Each way out of the load closes the gaps, so that no empty place is left for the other
        // methods to meet.
        CloseUpRows();
        return 1;
      }
      LoadRowLine(line, index, name);
    }
    ShowDeveloperText(QStringLiteral("End Of File in CD32X32Array::Load"));
    CloseUpRows();
    return 1;
  } catch (const FileError& error) {
    ShowDeveloperText(QStringLiteral("CFileException in CD32X32Array::Load"), kMatrixGate);
    CloseUpRows();
    return error.Cause();
  }
}

int CD32X32Array::RowIndexOfKey(const QString& key) const {
  if (key.isEmpty()) return -1;
  for (int i = 0; i < kMaxCells; ++i)
    if (key.compare(m_rowKeys[i], Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void CD32X32Array::LoadRowLine(const QString& line, int index, const QString& name) {
  // A row the matrix did not hold yet is as long as its others: a line of
  // fewer cells ends early. (A row it held is its own measure.)
  bool cutNewRow = false;
  if (!IsRow(index)) {
    // Rows may come in any order. If ROW4 comes first, places 0 to 3 stay empty until their own
    // lines are read.
    if (int(m_rows.size()) <= index) m_rows.resize(index + 1);
    m_rows[index] = std::make_unique<ByteArray>();
    // Counts rows made, not places in the list. A second line for the same row reads into the
    // existing one and does not count again.
    ++m_rowCount;
    // The first row of a matrix without columns has nothing to be measured against and is never
    // called short.
    cutNewRow = m_colCount > 0 && CellsOnLine(line, KeyOf(line).size(), kMaxCells) < m_colCount;
  }
  ByteArray& row = *m_rows[index];
  // Any number of cells up to 32 is accepted here; the length is compared with the other rows
  // below.
  LoadRow(line, row, kMaxCells, true, false);
  if (cutNewRow) NoteShortLine(line, KeyOf(line));
  // The first row with cells sets the column count. A later row of another length is reported but
  // kept as read.
  if (m_colCount == 0) {
    m_colCount = static_cast<std::uint8_t>(row.size());
  } else if (row.size() != m_colCount) {
    ShowDeveloperText(
        QStringLiteral("One Row in this array is a different size than the others in this array") + name);
  }
}

int CD32X32Array::FinishLoad(const QString& name) {
  // Must run before CloseUpRows, which removes the gaps looked for here. With ROW0 and ROW2 read
  // the count is 2, and place 1 is reported as missing.
  for (int i = 0; i < m_rowCount; ++i)
    if (i >= int(m_rows.size()) || !m_rows[i])
      ShowDeveloperText(QStringLiteral("There were Rows missing when this array \n ") + name +
                        QStringLiteral("Was Loaded \n"));
  CloseUpRows();
  // The size is the smaller count, the largest square the matrix holds: 8 rows of 6 cells give 6.
  m_size = std::min(m_rowCount, m_colCount);
  return 0;
}

void CD32X32Array::SaveArray(TextLineFile& file) const {
  file.WriteString(kStartOfArray + QLatin1Char('\n'));
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (!m_rows[i]) continue;
    QString line = m_rowKeys[int(i)];
    // Every cell ends in a comma, the last one too, giving a line such as ROW0: 1, 2, which
    // CellsOnLine counts as 2 cells.
    for (std::uint8_t cell : *m_rows[i]) {
      line += QLatin1Char(' ');
      line += QString::number(cell);
      line += QLatin1Char(',');
    }
    line += QLatin1Char('\n');
    file.WriteString(line);
  }
  file.WriteString(kEndOfArray + QLatin1Char('\n'));
}

void CD32X32Array::AddArrayToCrc(std::uint8_t* crc) const {
  // Cells go in row by row, left to right, without keys or counts, so the checksum depends on this
  // order.
  for (const auto& row : m_rows)
    if (row)
      for (const std::uint8_t& cell : *row) AddByteToCrc(crc, &cell);
}
