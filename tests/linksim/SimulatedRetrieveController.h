#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "link/SerialDriver.h"
#include "linksim/SimulatedController.h"

// A controller that gives up its configuration source. "UDP=" switches it to
// the binary protocol (ESP): it answers pings, reads of items from its item
// table (each reply an item message split into frames of at most 1,024 data
// bytes, one per request count), writes with a reply code after the last
// frame, and the level-2 handset frame. "RET=" starts the Intel-hex dump of
// its item stream: one line per RTS pulse, the program having switched
// handshaking off. The handshake "/" between binary frames starts a new
// handset session, as the next command begins with it. Faults can be
// injected into each of these.
class SimulatedRetrieveController : public SimulatedController {
 public:
  SimulatedRetrieveController();
  ~SimulatedRetrieveController() override { StopThread(); }

  // --- What it holds ---
  // The reply records of each item (the message body after its five header bytes).
  void SetItemRecords(const QMap<int, QByteArray>& records);
  // The reply records of operation-3 reads (the controller's default data).
  void SetDefaultRecords(const QMap<int, QByteArray>& records);
  // The records of each item of an image (records of one item concatenated).
  static QMap<int, QByteArray> ItemsOfImage(const QByteArray& image);
  // Items that group others, as a controller groups its handset timings: a
  // read of a group item answers the records its member items hold at that
  // moment, member by member (a member it does not hold adds nothing).
  void SetGroups(const QMap<int, QList<int>>& groups);
  // A controller that keeps what Update Controller writes (item 871, answered
  // with the success code 11): each record written replaces the record of its
  // item at the same offset, or is added to the item.
  void KeepWrittenItems(bool keep);
  // The records it holds of one item.
  QByteArray ItemRecords(int item) const;
  // The item stream the dump prints (16 bytes a line, then the end record).
  void SetDumpStream(const QByteArray& stream);
  // Dump lines of the test's own, printed in place of those made from the stream.
  void SetDumpLines(const QList<QByteArray>& lines);

  // Items 480-499 of a compressed source: the CRC record first in 480, then
  // at most `perItem` bytes an item, each item in records of `perRecord` bytes;
  // items past the source hold one record of length 0.
  static QMap<int, QByteArray> SourceItems(const QByteArray& packed, std::uint32_t crc, int perItem = 2500,
                                           int perRecord = 2500);
  // The same as one stream: the CRC record, then one item-836 record.
  static QByteArray OutstationStream(const QByteArray& packed, std::uint32_t crc, int crcItem = 837);
  static QByteArray Record(int item, int offset, const QByteArray& data);
  // Compresses a source as the controller keeps it; crc gets its CRC-32.
  static QByteArray Pack(const QByteArray& source, std::uint32_t& crc);
  // An ESP frame as either side writes it.
  static QByteArray Frame(int type, int count, const QByteArray& data);

  // --- Faults ---
  enum class FrameFault { None, WrongStart, TooLong, BadChecksum };
  // The next `times` read-reply frames go out damaged (-1: every one), after
  // `after` good ones.
  void DamageReadFrames(FrameFault fault, int times, int after = 0);
  // After this many read-reply frames, nothing more is answered (-1: never).
  void SilentAfterReadFrames(int frames);
  // After this many read-reply frames the controller goes away (-1: never).
  void HangUpAfterReadFrames(int frames);
  void SetPingsAnswered(bool answered);
  // These bytes go out before the answer to the first ping (line noise).
  void SetNoiseBeforeFirstPing(const QByteArray& bytes);
  void SetBinaryAnswered(bool answered);
  // The reply message of this item carries a wrong sum.
  void BadSumForItem(int item);
  // This item is answered with a reply code other than 0x11 and no data.
  void UnknownItem(int item);
  // Write outcome: the reply code after the last frame; -1 never gives one.
  void SetWriteReplyCode(int code);
  // The reply codes of the next writes, one each; later writes get SetWriteReplyCode's.
  void SetWriteReplyCodes(const QList<int>& codes);
  // The write of this number (1: the first since the start or ClearWrites)
  // has its opening frame answered, then the controller falls silent for the
  // rest of that write, or goes away.
  enum class WriteFault { Silent, HangUp };
  void FailWrite(int write, WriteFault fault);
  // The level-2 handset frame's answer: its type, count and data.
  void SetLevel2Reply(int type, int count, const QByteArray& data);
  // After this many dump lines nothing more is printed (-1: never).
  void SilentAfterDumpLines(int lines);
  // The dump goes out line after line at the line rate as soon as "RET=" is
  // answered, whatever RTS says: a controller that does not wait for the
  // program's pacing. Its last line is the end record.
  void StreamDump(bool stream);
  // A line rate for the bytes it sends (10 bit times a character); 0: as fast
  // as it can. The bytes reach the line in pieces of `piece` bytes, each when
  // its last byte is due (1: byte by byte, as a UART gives them).
  void SetLineRate(long baud, int piece = 8);

  // --- What it saw ---
  // Told by the test's modem-line watcher what the program drives.
  void WatchLines(const SerialLineSettings& settings);
  bool InBinaryMode() const;
  QList<QByteArray> FramesReceived() const;  // whole frames, as they came
  QList<int> ItemsRead() const;
  QList<int> DefaultItemsRead() const;  // items read with operation 3
  QByteArray LastWrite() const;         // the last write message, as assembled
  QList<QByteArray> Writes() const;     // every write message, as assembled
  void ClearWrites();
  int PingsAnswered() const;
  int DumpLinesSent() const;
  bool HandshakingOn() const;
  bool DtrOn() const;
  int RtsPulses() const;
  // Bytes it has sent since the switch to the binary protocol or the dump began.
  qint64 BytesSent() const { return sentBytes_.load(); }
  // When its last byte went out, on the machine's steady clock.
  std::chrono::steady_clock::time_point LastByteSentAt() const {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastByteAt_.load()));
  }

 protected:
  void HandleByte(char byte) override;

 private:
  void HandleFrame(const QByteArray& frame);
  void KeepWrite();
  void SendReadFrame(int count);
  void SendPacedLocked(const QByteArray& bytes);
  QList<QByteArray> MakeDumpLines() const;

  QByteArray binaryCommand_;
  QByteArray retrieveCommand_;
  bool binary_ = false;
  bool binaryAnswered_ = true;
  QByteArray frameIn_;
  QList<QByteArray> frames_;
  QMap<int, QByteArray> items_;
  QMap<int, QByteArray> defaults_;
  QMap<int, QList<int>> groups_;
  bool keepWrites_ = false;
  bool writeKept_ = false;
  QList<int> itemsRead_;
  QList<int> defaultItemsRead_;
  QList<QByteArray> readChunks_;
  int readFramesSent_ = 0;
  FrameFault fault_ = FrameFault::None;
  int faultTimes_ = 0;
  int faultAfter_ = 0;
  int silentAfterRead_ = -1;
  int hangUpAfterRead_ = -1;
  bool silentNow_ = false;
  bool pingsAnswered_ = true;
  QByteArray pingNoise_;
  int pings_ = 0;
  int badSumItem_ = -1;
  int unknownItem_ = -1;
  int writeCode_ = 11;
  QList<int> nextWriteCodes_;
  int currentWriteCode_ = 11;
  QList<QByteArray> writes_;
  QByteArray write_;
  int writeExpected_ = 0;
  int writeItem_ = 0;
  int failingWrite_ = -1;
  WriteFault writeFault_ = WriteFault::Silent;
  int level2Type_ = 4;
  int level2Count_ = 1;
  QByteArray level2Data_ = "QTA:615\r\n";
  QByteArray dumpStream_;
  QList<QByteArray> dumpLines_;
  bool ownDumpLines_ = false;
  bool dumping_ = false;
  std::atomic<bool> streamDump_{false};
  int dumpNext_ = 0;
  int silentAfterDump_ = -1;
  long lineRate_ = 0;
  int linePiece_ = 8;
  bool rts_ = false;
  bool rtsCts_ = true;
  bool dtr_ = false;
  int rtsPulses_ = 0;
  std::atomic<qint64> sentBytes_{0};
  std::atomic<std::chrono::steady_clock::rep> lastByteAt_{0};
};
