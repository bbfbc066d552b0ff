#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/TextLineFile.h"

class QIODevice;
class SaveFile;

// A buffered text file: lines end with carriage return and line feed on disk
// (a carriage return directly before a line feed is dropped on reading), and
// the text is in the plain code page: Windows-1252 (one character a byte),
// or 936 when the user-interface language is Chinese.
//
// Opening with modeCreate without modeNoTruncate writes the whole file anew:
// the text goes to a temporary file that Commit() puts in place of the old
// one. Close() or destruction without Commit() leaves the old file as it was.
// Any other writing mode appends to the file.
class PlainTextFile : public TextLineFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };

  // The longest line delivered at once; the rest of a longer physical line
  // comes with the next read. A line of exactly this length has no rest: its
  // line end goes with it.
  static constexpr int kMaxLineLength = 32768;

  PlainTextFile();
  ~PlainTextFile() override;
  PlainTextFile(const PlainTextFile&) = delete;
  PlainTextFile& operator=(const PlainTextFile&) = delete;

  // A null path raises the invalid-argument error.
  virtual void SetFilePath(const QString& path);
  QString GetFilePath() const { return path_; }

  // Opens the file; false on failure, with the file-error cause in *cause.
  virtual bool Open(const QString& path, unsigned flags, int* cause = nullptr);
  // The system error (errno) of the last Open that failed, 0 when it gave none.
  int OpenOsError() const { return openOsError_; }
  // Works on a device that is already open (not owned), for text held in
  // memory; a write-only device is written, any other read.
  virtual bool OpenDevice(QIODevice* device, unsigned flags);
  bool IsOpen() const { return device_ != nullptr; }

  // Puts everything written in place: writes out the buffer and, for a file
  // written anew, replaces the old file and flushes its folder (a folder
  // that cannot be flushed is only logged). Raises FileError on failure.
  void Commit();
  // Closes the file. Text appended is written out (FileError on failure); a
  // file written anew that was not committed is discarded.
  void Close();

  // Raw byte access.
  virtual unsigned Read(void* buffer, unsigned count);
  virtual void Write(const void* buffer, unsigned count);

  bool ReadString(QString& line) override;
  // With whole lines on, ReadString delivers every physical line whole,
  // however long: for the configuration file, whose long lines (a report
  // line, a free text, a section this program does not read) must load as
  // they were written so that its checksum holds and a save writes them back
  // unchanged. A line is then bounded only by the length of the file.
  void SetWholeLines(bool on) { wholeLines_ = on; }
  bool WholeLines() const { return wholeLines_; }
  // Reads a line as ReadString does, except that of a physical line longer
  // than kMaxLineLength characters the rest is skipped: it is never delivered
  // as a line of its own. For readers of records, where such a rest would
  // read as a record that the file does not hold. wholeLength, when given,
  // receives the length the whole line had up to its last character that
  // is not white space, or the length delivered when the rest held nothing
  // else: more than the line's size only when something was skipped.
  bool ReadWholeLine(QString& line, qint64* wholeLength = nullptr);
  // Reads at most maxCount characters into buffer (which holds maxCount + 1),
  // stopping after a line feed, and ends them with a zero. Null when no
  // character could be delivered.
  virtual char16_t* ReadString(char16_t* buffer, unsigned maxCount);
  void WriteString(const QString& text) override;
  bool AtEndOfFile() const override { return endOfFile_; }
  // True once a read met a line feed since the file was opened (or read again
  // from its beginning): a text whose lines end in carriage returns alone, or
  // whose only line has no line end, never does.
  bool MetLineFeed() const { return metLineFeed_; }

  // The length of the open file in bytes; 0 when nothing is open or the
  // device has no length.
  qint64 GetLength() const;
  // The offset in bytes of what the next read takes (of what the next write
  // adds); 0 when nothing is open.
  qint64 GetPosition() const;
  // Goes back to the beginning of a file opened for reading, so that it is
  // read again from its first line (after the byte-order mark of a UTF-8
  // file). False when nothing is open for reading or the device cannot seek.
  bool SeekToBegin();

  // The code page of plain text, 1252 or 936, for every plain text file of the
  // process. False (and no change) for a page this program cannot convert.
  static bool SetPlainCodePage(int codePage);
  static int PlainCodePage();
  // Bytes of the plain code page as text, decoded as a line read decodes
  // them (a byte the code page cannot take reads as "?"), for readers that
  // take the file's bytes raw.
  static QString DecodePlain(const QByteArray& bytes);

 protected:
  enum class Encoding { Plain, Utf8 };
  // How a run of characters read ended.
  enum class RunEnd { LineFeed, Full, EndOfFile, Refused };

  // Decodes at most maxCount characters into out, stopping after a line feed.
  RunEnd ReadRun(char16_t* out, qsizetype maxCount, qsizetype& stored);
  // Reads a line as the line reader does; the text keeps what was read.
  RunEnd ReadLineRun(QString& line);
  void WriteEncoded(const QString& text);
  void WriteBytes(const char* data, qsizetype size);
  // The next byte with the line-end translation, or -1 at the end of the file.
  int NextByte();
  // The next bytes, without consuming them; fewer at the end of the file.
  QByteArray PeekBytes(qsizetype count);
  void SkipBytes(qsizetype count);
  bool Writing() const { return writing_; }

  Encoding encoding_ = Encoding::Plain;

 private:
  bool Refill();
  int NextRawByte();
  RunEnd ReadPlainRun(char16_t* out, qsizetype maxCount, qsizetype& stored);
  RunEnd ReadUtf8Run(char16_t* out, qsizetype maxCount, qsizetype& stored);
  char16_t ReadCp936(int lead);
  // After a run that filled the longest line: takes the line end that
  // follows at once; false when the line goes on.
  bool TakeLineEndAfterFullRun();
  void Flush();
  [[noreturn]] void RaiseError(int errnoValue) const;
  void Reset();

  QString path_;
  int openOsError_ = 0;
  QIODevice* device_ = nullptr;
  std::unique_ptr<QIODevice> ownedDevice_;
  SaveFile* saveFile_ = nullptr;  // the owned device when the file is written anew
  bool writing_ = false;
  bool endOfFile_ = false;
  bool metLineFeed_ = false;
  bool wholeLines_ = false;
  QByteArray in_;
  qsizetype inPos_ = 0;
  qsizetype inEnd_ = 0;
  QByteArray out_;
  std::vector<char16_t> lineBuffer_;
};
