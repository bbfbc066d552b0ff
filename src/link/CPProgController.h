#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "link/CPSerialPort.h"
#include "link/HandsetGuardArguments.h"
#include "link/HandsetSession.h"
#include "link/ItemFormatDecoder.h"
#include "link/ItemRecords.h"
#include "link/SerialLinkSettings.h"
#include "link/TimingsIds.h"

class ControllerActivity;
class CPPromBlow;
class DifferencesView;

// The controller link: made for one controller command (Send, Retrieve,
// Convert, View Differences) and deleted when it ends. It owns the port to
// the controller's handset port, the handset exchange on it, the
// "Communicating with controller.." window and the PROM image reader, which
// it publishes (CPPromBlow::Current) while it exists.
//
// Every transfer goes: construct, ShowCommunicatingDialog, OpenPort,
// ConnectController, "PIC" and CheckControllerFirmware, the command's own
// steps ("CIC" and CheckConfigurationIdentity where identities are compared),
// then the port is closed and the link destroyed. Steps return 0 or 1 and
// show their own message where they fail, so callers only stop.
class CPProgController {
 public:
  // Shows the handset window modally on the link's port; the forms register
  // it at start-up. Without one nothing is shown.
  using HandsetWindowFunction = std::function<void(CPSerialPort* port)>;
  static void SetHandsetWindow(HandsetWindowFunction show);
  // Shows the text-entry dialog "Level 2 Handset Command:" modally, starting
  // empty: true with the text typed, false when the engineer cancelled. The
  // forms register it at start-up; without one the entry counts as cancelled.
  using TextEntryFunction = std::function<bool(QString& text)>;
  static void SetTextEntryDialog(TextEntryFunction ask);

  // Part numbers as ParseFirmwarePartNumber reads them.
  static constexpr int kPartKX512 = 512;
  // Send and the hex-dump retrieval need KX512 issue 5.
  static constexpr int kSendLowestIssue = 5;
  static constexpr int kFirmwareTooOldForSend = 41856;

  CPProgController();
  virtual ~CPProgController();
  CPProgController(const CPProgController&) = delete;
  CPProgController& operator=(const CPProgController&) = delete;

  // Opens the communicating window; moveDown places it lower (View Differences).
  void ShowCommunicatingDialog(bool moveDown);
  // 0 open, 1 failed (shown; the port is closed).
  int OpenPort();
  // 0 connected, 1 not.
  int ConnectController();
  // Judges the "PIC" reply: 0 passed, 1 refused (shown unless quiet). With
  // `compareWithImage` the firmware named by the image's item 1 must match.
  int CheckControllerFirmware(const QString& reply, int lowestIssue, int messageId, bool quiet,
                              bool compareWithImage);
  // Judges the "CIC" reply against the image's EM number text: 1 go on, 0 stop.
  int CheckConfigurationIdentity(const QString& imageText, const QString& reply, bool comparison);

  // Send configuration, in two halves. PrepareSend loads the image, checks
  // the controller and starts its load sequence: 1 ready (port left open),
  // 0 not (port closed, shown).
  int PrepareSend(const QString& emText, const QString& imagePath);
  // Sends the Intel-hex lines and judges the load: 0 loaded and taken into
  // use, non-zero otherwise. The port is closed afterwards.
  int SendConfiguration();
  // 0 when the load reply says success and the engineer wants it used, else 1.
  int ShowLoadResult(const QString& reply);
  // "USE=": 0 success, 1 failure (shown). `pressed`: the engineer has just
  // pressed the level 3 button, so no reminder is needed.
  int UseNewConfiguration(bool pressed);

  // The code of an item-format name of the comparison rules; 0 when unknown.
  static int ItemFormatCode(const QString& name);
  static int ItemFormatCount();

  // The texts kept by the firmware check, for the incompatibility message.
  QString ControllerPart() const { return controllerPart_; }
  QString ControllerIssue() const { return controllerIssue_; }
  QString ImagePart() const { return imagePart_; }
  QString ImageIssue() const { return imageIssue_; }

  CPSerialPort* Port() const { return port_.get(); }
  // Takes a port opened by the caller (a simulated device) in place of OpenPort's.
  void AttachPort(CPSerialPort* port);
  CPPromBlow& Reader() { return *reader_; }
  ControllerActivity& Activity();
  HandsetSession& Session() { return session_; }
  bool IsCancelled() const;

  // The wait after "LOD=" is eight pauses of this many ms (tests shorten it).
  void SetLoadPreparationPauseMs(int ms) { loadPauseMs_ = ms; }

  // --- The binary message protocol (ESP) ---------------------------------
  // Frame types, directions and destinations of received item data.
  enum EspType { kEspPing = 0, kEspItem = 1, kEspHandset = 4 };
  enum EspDirection { kEspReceived = 0, kEspOutgoing = 1 };
  // kDefaultRecord: the current default record of View Differences.
  enum EspDestination { kGroupItems = 0, kJunctionItems = 1, kRetrievedData = 2, kDefaultRecord = 3 };
  // Operations of a request and reply codes of an item message.
  enum ItemOperation { kWriteItem = 1, kReadItem = 2, kReadDefault = 3 };
  static constexpr int kReadReplyCode = 0x11;
  static constexpr int kWriteAccepted = 11;
  static constexpr int kOutOfLimits = 14;
  static constexpr int kTooMuchData = 15;
  static constexpr int kReadOnly = 16;
  static constexpr int kMaxFrameData = 1024;
  static constexpr int kMaxReceivedLength = kMaxFrameData + 4;  // L of a received frame
  static constexpr int kReceiveAreaSize = 1033;

  // Every wait of the binary link and the hex dump, in ms. Tests shorten them.
  struct ProtocolTimings {
    int frameWriteMs = 1000;
    int frameStartMs = 1000;        // the first three bytes of a frame
    int frameRestMs = 2500;         // the rest of it
    int binaryAnswerPauseMs = 500;  // after "UDP=", before its answer is read
    int binaryAnswerMs = 100;       // the answer line
    int binaryRetryPauseMs = 1000;  // before the next "UDP="
    int binaryStartPauseMs = 1000;  // after the switch to 19,200 baud
    int dumpLineMs = 1000;          // one line of the hex dump
  };
  void SetProtocolTimings(const ProtocolTimings& timings) { timings_ = timings; }
  const ProtocolTimings& Timings() const { return timings_; }

  // Builds and writes one frame; mode 1 splits a type-1 area into a five-byte
  // header (first frame only) and `length` chunk bytes. 1 sent, 0 not.
  int ESPTXRaw(const QByteArray& data, int type, int count, int length, int mode);
  // One whole frame with a correct checksum into `area` (at most
  // kReceiveAreaSize bytes): 1, else 0.
  int ReadESPMsg(QByteArray& area);
  // 1 when the next frame is the one described.
  int ExpectESPMsg(const QByteArray& data, int type, int count, int length);
  // 0 when a ping was answered, 1 otherwise.
  int SendPings();
  // A request in `area` (see the item message layout). The result: for writes
  // the bytes built (13 for item 870, else 12 before the caller's data), for
  // reads the length N.
  static int BuildItemMessage(QByteArray& area, int item, int n, bool read, int operation, int offset);
  // Appends to the received buffers (and a destination) or to the outgoing
  // message, followed there by a download group's data unless group < 0.
  void AppendToESPMsg(const QByteArray& data, int direction, int count, int destination, int group = -1);
  // Reads one item into a destination: 1 read, 0 not.
  int UploadData(const QByteArray& request, int destination);
  // Writes the outgoing message: 1 accepted, 0 not.
  int DownloadData();
  // 0 when the binary link is up, 1 otherwise.
  int StartBinaryLink();
  int WriteItem870();
  // 1 when the level-2 access command was entered and sent, 0 otherwise.
  int CheckLevel2Command();

  QByteArray& OutgoingMessage() { return outgoing_; }
  QByteArray& ReceivedMessage() { return wholeReceived_; }
  // The buffer of a destination; null for any other number.
  QByteArray* ItemBuffer(int destination);
  // The data of the download groups appended after an outgoing write.
  void SetDownloadGroupData(int group, const QByteArray& data) { groupData_.insert(group, data); }
  int RetryTotal() const { return retryTotal_; }
  void SetRetryTotal(int total) { retryTotal_ = total; }

  // --- Retrieve Configuration and Convert outstation file -----------------
  // The whole Retrieve command, with its final message: 0 saved, 1 not.
  int UploadController();
  // The two transports; the naming text is the "CIC" reply. 0 saved.
  int RetrieveConfigurationESPP(const QString& naming);
  int RetrieveHexDump(const QString& naming);
  // One dump line into the retrieved data: 0 good (or not a record), 1 bad (shown).
  int DecodeHexRecord(const QString& line);
  void ResetHexDecoder();
  struct StreamRecord {
    int item = 0;
    int offset = 0;
    int length = 0;
    QByteArray data;
    bool end = false;
    bool error = false;
  };
  // The next record of the retrieved data at the read position.
  StreamRecord ReadStreamRecord();
  // Checks, expands and offers to save the retrieved item stream: 0 saved, 1 not.
  int ParseRetrievedStream(const QString& naming, bool fileName);
  int SaveRetrievedSource(const QString& naming, const QByteArray& source, bool fileName);
  // Convert: a .QUL file chosen by the engineer through the same parser.
  void ConvertOutstationFile();
  // The file name a retrieval or conversion proposes, safe to use as one.
  static QString ProposedSourceName(const QString& naming, bool fileName);

  QByteArray& RetrievedData() { return retrieved_; }
  void SetReadPosition(int position) { readPosition_ = position; }
  const QStringList& DumpLines() const { return textArray_; }

  static constexpr int kMaxOutstationFile = 49152;
  static constexpr int kMaxDumpLines = 65536;

  // The copy of a send's lines, in the current folder.
  static constexpr char kSendCopyName[] = "download.dmp";

  // --- View Differences: the comparison engine --------------------------
  // Controller data of the last Refresh, beside the configuration source.
  static constexpr int kGroupSlots = 12;
  // Error codes of a failed Refresh (shown as 41922 with the debug-flags word set).
  enum DifferencesError {
    kNoError = 0,  // also: port not opened, or stopped by the configuration check
    kGroupsFailed = 1,
    kDefaultsNotEmptied = 3,
    kNoRulesFile = 5,
    kIdentityDeclined = 8,
    kNoConnection = 11,
    kListNotShown = 13,
    kJunctionFailed = 15,
  };
  // The Refresh: uploads the controller's data, stores the three data files
  // and compares. 1 when the lists were shown, else 0 (ErrorCode() says why).
  int RefreshDifferences(const QString& identity, DifferencesView* view);
  // The comparison from the data files of the last Refresh: the result of showing the list.
  int CompareStoredData(const QString& identity, DifferencesView* view);
  // Reads the local PROM image (.QBN): 1 read and its checksum right, else 0 (shown).
  int LoadPromImage(const QString& path);
  // check 0: reads the rules file's lists (0, or 3 when it cannot be opened,
  // shown). check 1: 1 when the item is a timing or an ignored item.
  int ReadTimingsIds(int item, int check);
  bool IsGroupItem(int item) const { return rules_.IsGroupItem(item); }
  bool IsIgnoredItem(int item) const { return rules_.IsIgnoredItem(item); }
  bool IsPelicanItem(int item) const { return rules_.IsPelicanItem(item); }
  bool IsReadOnlyItem(const QString& itemText) const { return rules_.IsReadOnlyItem(itemText); }
  const TimingsIds& Rules() const { return rules_; }

  // The configuration source, whose name the data files take.
  void SetSourcePath(const QString& path) { sourcePath_ = path; }
  const QString& SourcePath() const { return sourcePath_; }
  // The controller data file beside the source, named after it, with the extension.
  QString DataFilePath(const QString& extension) const;

  // The data files. Writing goes to the Refresh's staged set, which replaces
  // the files on disk only when the whole Refresh succeeded (CommitDataFiles).
  // Each gives 1 on success, 0 on failure (shown).
  int SaveUploadedItems(bool defaults);
  int AppendGroupFile(int group);
  int LoadGroupFile();
  int LoadUploadedItems(bool defaults);
  int EmptyDefaultsFile(const QString& path);
  int StoreGroupData(int group, int slot);
  int FetchDefaultRecord(int item);
  int FindDefaultRecord(int item);
  // Puts the staged .QJD, .QDD and .QTD in place: 0, or the error code of the
  // file that could not be written (shown).
  int CommitDataFiles();

  // The steps of a comparison (1 success, 0 failure).
  int UploadConfigCheckItems();
  int UploadJunctionItems();
  int UploadGroups();
  int CompareGroups(bool live);
  int CompareJunctionItems(bool live, bool checkOnly);

  // Splits an item by its format and adds a row per differing element; the
  // controller bytes are those of the group slot from `controllerPosition`,
  // the local ones the current default record (defaultsFlag) or the local
  // image from dataOffset + u, never past the local record.
  void AddItemDifferences(const QString& mnemonic, const QString& format, const QString& description,
                          int slot, int item, int n, int controllerPosition, int dataOffset, int localLength,
                          int kind, int defaultsFlag, int u);
  static QString GetPhaseName(int index) { return ItemFormatDecoder::PhaseName(index); }
  static QString GetLetter(int index) { return ItemFormatDecoder::Letter(index); }
  static QString GetMonthName(int month) { return ItemFormatDecoder::MonthName(month); }
  static QString FormatHalfUnits(int value) { return ItemFormatDecoder::FormatHalfUnits(value); }

  int ErrorCode() const { return errorCode_; }
  int RowCount() const { return rowCount_; }
  // The state of the comparison, for Update Controller and tests.
  struct GroupSlot {
    int number = 0;
    QByteArray bytes;
  };
  const GroupSlot& Group(int slot) const { return groups_.at(slot); }
  void SetGroup(int slot, int number, const QByteArray& bytes);
  const QByteArray& ImageBytes() const { return image_; }
  void SetImageBytes(const QByteArray& bytes);
  QByteArray& DefaultData() { return defaultData_; }
  QByteArray& CurrentDefaultRecord() { return defaultRecord_; }
  QByteArray& JunctionData() { return junctionItems_; }
  void ResetDecoders() { decoder_.Reset(); }

  // --- View Differences: Update Controller --------------------------------
  // One item to write: the first row marked "Update Controller" for it.
  struct DownloadEntry {
    int item = 0;
    int localOffset = 0;  // of the local data; 0 without a local record
    int controllerLength = 0;
    int defaults = 0;
  };
  // One group's write: its [Groups] item (0: nothing to write), its items and
  // the item records built for them.
  struct DownloadSlot {
    int group = 0;
    std::vector<DownloadEntry> items;
    QByteArray bytes;
  };
  // Writes the marked differences into the controller: 1 when every group
  // was written, else 0.
  int UpdateController(const QString& identity, DifferencesView* view);
  // 0 when a Handset row is marked "Update Controller", else 1 (shown).
  int CheckUpdateSelection();
  // Reads items 377 and 378 again: 1 when they are as at the last Refresh.
  int UploadHandsetCheckItems();
  int CheckHandsetDataUnchanged();
  // Fills the download table from the marked rows: 1 ready, 0 to stop.
  int BuildDownloadData();
  // Builds the table and writes each group: 1 when every group was written.
  int UpdateControllerItems();
  void ClearDownloadTable();
  const DownloadSlot& DownloadGroup(int slot) const { return download_.at(slot); }

 private:
  void ClosePort();
  int FailSend();
  void ShowHandsetWindow();
  // The registered handset window alone, without its announcement.
  void OpenHandsetWindow();
  // "PIC:" with a bare part number: a controller family this program does not serve.
  static bool IsFamilyNotServed(const QString& picReply);
  // Step 3 of the firmware check: the image's part and issue from its item 1.
  bool ReadImageFirmware(int& imagePart);
  // Sends every line, keeping a copy; false when a line could not be sent.
  bool SendLines(QStringList& copy, bool& cancelled);
  void WriteSendCopy(const QStringList& copy);
  QString ReadLoadReply();

  SerialLinkSettings settings_;
  int bufferSize_ = 300000;
  int uploadRetries_ = 8;
  int retryTotal_ = 0;
  SerialPortHandle port_;
  HandsetSession session_;
  std::unique_ptr<ControllerActivity> activity_;
  std::unique_ptr<CPPromBlow> reader_;
  HandsetGuardArguments guards_;
  int loadPauseMs_ = 1000;

  // Binary protocol buffers and times.
  bool LogBytes() const;
  // Before a retry of a frame exchange: drops what comes until the line has
  // been quiet for as long as an answer may take to begin (at least two
  // character times and a margin), at most as long as a whole frame may take
  // to come. True when the line went quiet; false while an earlier answer is
  // still arriving, when the request must not go out again: the controller
  // would answer it after that one, and the two would be read as one.
  bool AwaitQuietLine(const QString& step);
  ProtocolTimings timings_;
  QByteArray outgoing_;
  QByteArray wholeReceived_;
  QByteArray groupItems_;
  QByteArray junctionItems_;
  QHash<int, QByteArray> groupData_;

  // Retrieval state (hex dump and item stream).
  QStringList textArray_;
  QByteArray retrieved_;
  int readPosition_ = 0;
  std::uint16_t lastRecordCount_ = 0;
  std::uint16_t lastRecordAddress_ = 0;

  // View Differences.
  struct LocalItem {
    bool present = false;
    int length = 0;
    int dataOffset = 0;
  };
  LocalItem FindLocal(int item, std::optional<int> offset = std::nullopt) const;
  int UploadItem(int item, int operation, int destination, int offset = 0, int count = 0);
  bool UploadedTooMuch() const;
  int CompareGroupChunk(int slot, const ItemRecord& chunk, bool live);
  int CompareJunctionRecord(const ItemRecord& record, bool live, bool& skipControllerOnly);
  int ComparePelicanItem(const ItemRecord& record, const LocalItem& local, bool live);
  int CompareWithDefaults(int slot, int item, int o, const ByteSide& controller, const LocalItem& local,
                          int u, bool pelican);
  void CompareItemWhole(int item, int chunkOffset, const ByteSide& controller, int o, const LocalItem& local);
  void CompareItemGroup(int slot, int item, const ItemRecord& chunk, const LocalItem& local);
  // Decodes an item by its [TimingItems] line: 1, or 3 without rules.
  int DecodeItem(int slot, int item, int n, const ByteSide& controller, const ByteSide& local, int dataOffset,
                 int localLength, bool defaults, int u);
  void AddRows(const QList<DifferenceRow>& rows);
  ByteSide DefaultSide() const;
  void MissingDataShown();
  void ShowFailureCode() const;
  int RefreshSteps(const QString& identity);
  int UpdateSteps(const QString& identity);
  // Appends the record (and the partner record) of one entry: its size, or -1 to stop (shown).
  int AppendDownloadRecord(QByteArray& out, const DownloadEntry& entry);
  int DefaultLength() const;
  bool ReadDataFile(const QString& path, QByteArray& bytes, bool emptyIsMissing);
  void IndexImage();

  TimingsIds rules_;
  bool rulesLoaded_ = false;
  std::array<GroupSlot, kGroupSlots> groups_;
  std::array<DownloadSlot, kGroupSlots> download_;
  QByteArray image_;
  QString imagePath_;
  QHash<int, ItemRecord> firstRecordOfItem_;
  QHash<qint64, ItemRecord> firstRecordOfChunk_;
  QByteArray defaultData_;
  QByteArray defaultRecord_;
  QByteArray savedPelican_;
  QByteArray junctionFile_;  // the .QJD as last written or read
  QByteArray stagedDefaults_;
  QByteArray stagedGroups_;
  QString sourcePath_;
  DifferencesView* view_ = nullptr;
  ItemFormatDecoder decoder_;
  int rowCount_ = 0;
  int errorCode_ = 0;
  bool missingDataShown_ = false;

  QString controllerPart_;
  QString controllerIssue_;
  QString imagePart_;
  QString imageIssue_;
  QString imagePartText_;
};
