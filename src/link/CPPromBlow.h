#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class CDToolOptions;
class CPSerialPort;
class DatamanRemote;
class QIODevice;
class ProgressWindow;
class WaitClock;

// The PROM image reader: the raw bytes of one PROM image file (.QBN), checked
// against the checksum the file carries, and turned into Intel-hex lines for
// a controller or a serial device programmer.
//
// The file is an 8-byte header (the declared length of the image bytes, then
// the checksum, both 32-bit little-endian) followed by the image bytes, kept
// as they are. They fill the first store up to 32,767 bytes, then the second;
// a reader holds at most 65,534 image bytes. Producing lines takes bytes from
// the front of the stores, so a loaded image gives its lines once.
//
// The same reader drives the serial device programmers: ProgramProm checks
// and loads an image and hands it to the driver of the programmer type the
// tool options name.
class CPPromBlow {
 public:
  // The waits of the serial programmers' exchanges in ms, as the programmers
  // need them; tests shorten them.
  struct ProgrammerTimes {
    int replyMs = 100;       // most reply reads
    int midReplyMs = 200;    // the DataMan's longer reads
    int longReplyMs = 500;   // the last read of an action
    int briefReplyMs = 20;   // the DataMan's first read after "512 Device"
    int pauseMs = 200;       // before each action
    int shortPauseMs = 100;  // between the DataMan's data-format rounds
    int busySliceMs = 100;   // one round of a busy wait
    int settleMs = 2000;     // the DataMan's rest before its programming loop
    int charWriteMs = 5;     // a single character written with a time-out
    // The longest a busy wait waits for the programmer's answer, from the
    // last text sent in the action: past it the programmer is not at work on
    // the action (it only echoed, sent empty lines or nothing) and the action
    // fails. Each is the slowest answer the action needs on a real
    // programmer with a 64 KiB device, with room to spare.
    int settingLimitMs = 10000;      // data format, device selection, device type: taken at once
    int clearRamLimitMs = 30000;     // filling 64 KiB of programmer RAM: well under a second
    int blankCheckLimitMs = 120000;  // reading 64 KiB back: seconds
    int verifyLimitMs = 120000;      // reading 64 KiB back, on some programmers at two supply voltages
    int programLimitMs = 600000;     // programming 64 KiB: up to minutes with the slower algorithms
  };

  // One reply of a programmer: the text read, and whether anything came at
  // all (a line, also an empty one, or characters before a time-out).
  struct ProgrammerReply {
    QByteArray text;
    bool received = false;
    // The line had not ended when the read timed out: the next read goes on
    // with it and gives the line from its start.
    bool partial = false;
    // The rest of a line longer than a reply holds: it belongs to the line
    // read before it, not a line of its own.
    bool continues = false;
  };

  // Programmer types of the tool option "ProgrammerType".
  enum ProgrammerType : std::uint8_t { kElan5000 = 0, kDataMan = 1, kElanC41 = 2, kDatamanProUsb = 3 };

  static constexpr qsizetype kStoreSize = 32767;
  static constexpr int kFileHeaderSize = 8;
  static constexpr int kMaxLineBytes = 16;
  static constexpr std::uint16_t kFirstDataAddress = 8;
  static constexpr char kEndLine[] = ":00000001FF";
  static constexpr std::uint8_t kFailed = 255;

  CPPromBlow() = default;
  virtual ~CPPromBlow();
  CPPromBlow(const CPPromBlow&) = delete;
  CPPromBlow& operator=(const CPPromBlow&) = delete;

  // Reads and checks the file: 0 loaded and verified, 255 failed or
  // cancelled (the failure has been shown; a cancel shows nothing). Steps the
  // progress window set with SetProgressWindow and honours its Cancel.
  std::uint8_t Load(const QString& path);
  // Load from a device open for reading, positioned at the file's start.
  std::uint8_t LoadFromDevice(QIODevice& file);
  // Load under a progress window of its own: 0 loaded, non-zero failed.
  int LoadWithProgress(const QString& path);

  // The first (false) or second (true) store; null before a byte went there.
  const QByteArray* GetStore(bool second) const;

  // One Intel-hex data record (type 00) in upper-case digits.
  static QString FormatHexRecord(std::uint16_t count, std::uint16_t address, const QByteArray& bytes);
  // The header line with the first-line flag, then the data lines; the empty
  // text once the image is done. The end line is the caller's.
  QString GetNextHexLine(bool firstLine);
  // Writes every line of the image and the end line to a device programmer's
  // port and waits until they can have left the wire: 0 sent, 255 cancelled
  // (the current line and the end line are still written; what the port
  // still queued of the image before the end line is dropped).
  std::uint8_t TransferImage(CPSerialPort& port);

  // The progress window of the running operation (not owned; null: none).
  // Setting it starts the step count again.
  void SetProgressWindow(ProgressWindow* window);
  // 1 when the progress window's Cancel was pressed, else 0; steps the bar
  // by a tenth once `done` has reached the next tenth of `total`.
  int UpdateProgress(std::uint32_t total, std::uint32_t done);

  // The PROM command's work: checks the image against its source's time,
  // loads it and runs the programmer of the tool options on it. 0 when the
  // programming run was started with a loaded image (the driver's own result
  // is not passed on), 255 when a check, the load or the setup failed.
  std::uint8_t ProgramProm(const QString& imagePath);
  // The command-and-reply driver of the Elan programmers (types 0 and 2) and
  // the DataMan driver (type 1), on the open programmer port: 0, or 255
  // after a failure. The image must be loaded.
  std::uint8_t ProgramElan(CPSerialPort& port);
  std::uint8_t ProgramDataMan(CPSerialPort& port);
  // The USB programmer (type 3) through its vendor's remote control, on the
  // loaded image's file: 0, or 255 after a failure or cancel. The clock
  // paces the waits (the real one in the program).
  std::uint8_t ProgramUsb(DatamanRemote& remote, WaitClock& clock);

  // Carriage returns, line feeds and backspaces become blanks, then the
  // leading blanks go.
  static void CleanReply(QByteArray& reply);
  // A reply that came matches when its first three characters are those of
  // the response; one that never came matches nothing.
  static bool ReplyMatches(const ProgrammerReply& reply, const QByteArray& response);
  // The same for the whole texts.
  static bool ReplyEquals(const ProgrammerReply& reply, const QByteArray& response);

  // The options the programmer drivers read (not owned; ProgramProm sets them).
  void SetToolOptions(const CDToolOptions* options) { toolOptions_ = options; }
  const CDToolOptions* ToolOptions() const { return toolOptions_; }
  void SetProgrammerTimes(const ProgrammerTimes& times) { times_ = times; }
  const ProgrammerTimes& Times() const { return times_; }

  std::uint32_t DeclaredLength() const { return declaredLength_; }
  std::uint32_t StoredChecksum() const { return storedChecksum_; }
  std::uint32_t ComputedChecksum() const { return computedChecksum_; }
  QString Path() const { return path_; }

  // The reader of the controller link that exists now (null: none).
  static CPPromBlow* Current();
  static void SetCurrent(CPPromBlow* reader);

 private:
  enum class StoreResult { Stored, TooLarge };
  StoreResult StoreByte(char byte);
  // The bytes of the next data line, taken from the stores; empty when both are drained.
  QByteArray TakeLineBytes();
  void StartLines();
  QString NextDataLine();
  QString HeaderLine() const;
  bool VerifyChecksum(bool cancelled);

  const CDToolOptions* toolOptions_ = nullptr;
  ProgrammerTimes times_;
  std::uint32_t declaredLength_ = 0;
  std::uint32_t storedChecksum_ = 0;
  QString path_;
  std::uint32_t computedChecksum_ = 0;
  std::optional<QByteArray> first_;
  std::optional<QByteArray> second_;
  // Where the line generator has got to in each store.
  qsizetype firstTaken_ = 0;
  qsizetype secondTaken_ = 0;
  std::uint16_t nextAddress_ = kFirstDataAddress;
  std::uint32_t produced_ = 0;
  ProgressWindow* progress_ = nullptr;
  std::uint32_t progressSteps_ = 0;
};
