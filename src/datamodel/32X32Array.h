#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "datamodel/ConfigItem.h"

// A byte matrix of at most 32 rows of at most 32 cells: the common base of
// the tables indexed by phase or stage (intergreens, moves, priority time
// sets...). It grows and shrinks by rows, columns or both as phases and
// stages come and go, reads and writes its "**SOA" ... "**EOA" block, and
// adds its cells to the checksum. The derived class adds the section, its
// fields and its structure hooks.
class CD32X32Array : public CDConfigItem {
 public:
  static constexpr int kMaxCells = 32;

  CD32X32Array();

  // ---- shape; 0 done, 1 refused (the matrix unchanged)
  // n rows of n cells of 0 (or of value); n above 32 refused.
  int SetSize(int n);
  int SetSize(int n, std::uint8_t value);
  // rows rows of columns cells of value; the size becomes the larger count.
  int SetSize(int rows, int columns, std::uint8_t value);
  // A new last row and a new last column of value.
  void Add(std::uint8_t value);
  // A new row and column of value at index (appended at index = row count).
  int InsertAt(int index, std::uint8_t value);
  // Removes row index and column index.
  int DeleteAt(int index);
  // Removes the last row and the last column. The invalid-argument error on an empty matrix.
  void DeleteLast();
  void AddRow(std::uint8_t value);
  void AddCol(std::uint8_t value);
  int InsertRowAt(int index, std::uint8_t value);
  int InsertColAt(int index, std::uint8_t value);
  int DeleteRow(int index);
  // The invalid-argument error when there is no row.
  void DeleteLastRow();
  int DeleteCol(int index);
  // The invalid-argument error when there is no row or a row without cells.
  void DeleteLastCol();

  // ---- cells
  // A cell outside the matrix is ignored.
  void SetAt(int row, int column, std::uint8_t value);
  // The cell, or -1 outside the matrix.
  int GetAt(int row, int column) const;
  // The row itself; an emptied work array for a row that does not exist.
  const ByteArray& GetRow(int row);
  // Cell (i, column) of every row i; emptied when some row has no such cell.
  const ByteArray& GetCol(int column);
  // The row becomes a copy of cells when cells has 1 to row-length entries.
  void SetRow(int row, const ByteArray& cells);
  // Cell (i, column) := cells[i] for every row that has the cell and every i cells has.
  void SetCol(int column, const ByteArray& cells);
  // Rows of other that are also rows of this matrix replace them.
  void CopyFrom(const CD32X32Array& other);

  // True when there is a row and every row has a last cell (DeleteLastCol may run).
  bool HasLastCol() const;

  std::uint8_t GetSize() const { return m_size; }
  std::uint8_t GetRowCount() const { return m_rowCount; }
  std::uint8_t GetColCount() const { return m_colCount; }

  // ---- file and checksum
  // Reads the block after its "**SOA" line up to "**EOA": 0 when "**EOA" was
  // reached, 1 at the end of the file or after an unknown line, else the
  // cause of a file error. name (the section header) goes into the messages.
  int LoadArray(TextLineFile& file, const QString& name);
  void SaveArray(TextLineFile& file) const;
  void AddArrayToCrc(std::uint8_t* crc) const;
  // Reads the values of one row line into row; true when their number fits.
  static bool LoadRow(const QString& line, ByteArray& row, std::uint8_t expected, bool allowFewer,
                      bool allowMore);
  // "ROW%d:" for 0 to 31.
  const QString& RowKey(int index) const { return m_rowKeys[index]; }

 protected:
  bool IsRow(int index) const { return index >= 0 && index < int(m_rows.size()) && m_rows[index]; }
  // True when index is a cell index of every row.
  bool IsCellOfEveryRow(int index) const;
  // True when no row is shorter than index (index may equal a row's length).
  bool FitsEveryRow(int index) const;
  bool AnyCountAtMax() const;
  // Drops the empty places LoadArray leaves in the row list.
  void CloseUpRows();
  static void ReportFull(const char* operation);
  [[noreturn]] static void ThrowIndexOutsideMatrix(const char* operation);
  // The row whose key ("ROW%d:", case ignored) the line key is; -1 for none.
  int RowIndexOfKey(const QString& key) const;
  // Reads a row line into row index, making the row when it does not exist.
  void LoadRowLine(const QString& line, int index, const QString& name);
  // The end of the block: reports missing rows, closes up, sets the size.
  int FinishLoad(const QString& name);

  std::uint8_t m_size = 0;
  std::uint8_t m_colCount = 0;
  std::uint8_t m_rowCount = 0;
  std::vector<std::unique_ptr<ByteArray>> m_rows;
  QStringList m_rowKeys;
  ByteArray m_work;
};
