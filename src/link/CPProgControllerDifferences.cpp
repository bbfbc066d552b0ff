// View Differences: the comparison of a controller's data with the local PROM
// image, the rules file, the three data files of the last Refresh and the
// hand-off of differing items to the format decoders.
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "datamodel/ConfigDocText.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/DebugFlags.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/FileFailure.h"
#include "foundation/PlainTextFile.h"
#include "foundation/SaveFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPProgController.h"
#include "link/ControllerActivity.h"
#include "link/DifferencesView.h"
#include "prom/ItemDifference.h"
#include "prom/PromImage.h"

namespace {

// "The controller firmware fitted in this controller does not support this facility. ..."
constexpr int kFirmwareTooOldForDifferences = 41894;
constexpr int kDifferencesLowestIssue = 19;
constexpr int kOutOfMemory = 41907;  // "Cannot Allocate Memory\nError During Binary File Load"
// "The Number of Used IO Ports, Phases, Stages and Streams and the Lamp Sequence Set ... do not match, ..."
constexpr int kStructureDiffers = 41921;
constexpr int kFailedWithCode = 41922;  // "Controller View Differences failed with error code %d.  "
// "The default item length uploaded from the controller did not match the actual item length. The item %d
// ..."
constexpr int kDefaultLengthDiffers = 41923;
// "Some data which is required for the comparison is missing from the data that was uploaded ..."
constexpr int kDataMissing = 41924;
// "No data files for Viewing of Differences have been found for the configuration selected, ..."
constexpr int kNoDataFiles = 41925;
constexpr int kRulesOpenCaption = 42084;     // "Timings IDs File Open Error"
constexpr int kDefaultsOpenCaption = 42085;  // "Default Junction Data File (QDD) Open Error"
constexpr int kJunctionOpenCaption = 42086;  // "Junction Data File (QJD) Open Error"
constexpr int kGroupsCreateCaption = 42087;  // "Timing Data File (QTD) Create Error"
constexpr int kImageOpenCaption = 42088;     // "PROM File (QBN) Open Error"
// "File Checksum (%d), Calculated Checksum (%d)\n\nError during view differences. ..."
constexpr int kImageChecksum = 42089;
constexpr int kUnknownTimingItem = 42090;     // "Unknown Item; item cannot be found in TimingIds.txt."
constexpr int kDefaultsWriteCaption = 42096;  // "Timing Data File (QTD) Write Error"

constexpr int kConditioningItem = 823;  // uploaded chunk by chunk
constexpr int kPortItem = 514;          // first byte 12: the controller holds items this image lacks
constexpr int kPortItemMarker = 12;
constexpr int kModeItem = 601;
constexpr int kRlmItem = 774;
// CompareWithDefaults tests for this exact length: only a local record of item 774 with 52 bytes
// has the positions beyond its end read as 0.
constexpr int kRlmLocalLength = 52;
// Two 32-bit words open the image file: the length of the data that follows and its checksum.
constexpr int kImageHeader = 8;
// No image, upload or data file of a real controller comes near this; more is refused.
constexpr qsizetype kMaxDataBytes = 4 * 1024 * 1024;

// Items decoded element by element even when their chunk is equal.
bool AlwaysDecodedWithDefaults(int item) { return item == 371 || item == 372 || item == 432; }
bool AlwaysDecodedInGroup(int item) { return item == 374 || item == 375; }

// Reads four bytes, lowest first, by shifting them in from the highest down: 10 02 00 00 (hex)
// gives 0x210, or 528. All four positions must exist in the array, which is why LoadPromImage pads
// its header to full size first.
std::uint32_t ReadLong(const QByteArray& bytes, int at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

// Compares the first n positions. At() yields an optional, so a position without a value differs
// from one holding a byte, even a 0, and equals another without a value. With n of 0 or less the
// sides count as equal.
bool SidesDiffer(const ByteSide& local, const ByteSide& controller, int n) {
  for (int i = 0; i < n; ++i) {
    if (local.At(i) != controller.At(i)) return true;
  }
  return false;
}

QString LeftTrimmed(const QString& text) {
  qsizetype at = 0;
  while (at < text.size() && text.at(at).isSpace()) ++at;
  return text.mid(at);
}

}  // namespace

// --- Files and lists ---------------------------------------------------------

QString CPProgController::DataFilePath(const QString& extension) const {
  return ConfigurationFiles::SiblingOf(sourcePath_, extension);
}

// Works in two modes. With check 1 it answers whether the item is a timing or ignored item (1 or
// 0), loading the rules first if needed, and gives 3 if they cannot be loaded. With another check
// value it reloads the rules and gives 0 for success or 3 for failure, so a 0 means something
// different in each mode.
int CPProgController::ReadTimingsIds(int item, int check) {
  if (check == 1) {
    if (!rulesLoaded_ && ReadTimingsIds(0, 0) != 0) return 3;
    return rules_.IsTimingItem(item) || rules_.IsIgnoredItem(item) ? 1 : 0;
  }
  // The old rules go before the file is opened, so a failed open leaves rulesLoaded_ false and no
  // outdated rules in use.
  rules_ = {};
  rulesLoaded_ = false;
  const QString path = CDToolOptions::GetInstance()->GetWorkingPath() + QLatin1String(TimingsIds::kFileName);
  PlainTextFile file;
  int cause = 0;
  if (!file.Open(path, PlainTextFile::modeRead, &cause)) {
    ShowUserText(FileFailureLine(path, cause, file.OpenOsError()), MessageButtons::Ok, MessageIcon::Error, 0,
                 LoadText(kRulesOpenCaption));
    return 3;
  }
  QStringList lines;
  QString line;
  while (file.ReadWholeLine(line)) lines.append(line);
  rules_ = TimingsIds::Parse(lines);
  rulesLoaded_ = true;
  return 0;
}

// Replaces the image and rebuilds both lookup tables from it. The stored records hold positions
// within image_, so the bytes and the tables must change together. Where an item or chunk occurs
// twice, the first record is the one kept.
void CPProgController::SetImageBytes(const QByteArray& bytes) {
  image_ = bytes;
  firstRecordOfItem_.clear();
  firstRecordOfChunk_.clear();
  ItemRecordWalker walk(image_);
  ItemRecord record;
  while (walk.Next(record)) {
    if (!firstRecordOfItem_.contains(record.item)) firstRecordOfItem_.insert(record.item, record);
    // The item number goes above the low 16 bits and the chunk offset into them: item 823 at
    // offset 64 gives 823 * 65536 + 64 = 53936192. FindLocal has to build its key in the same way.
    const qint64 key = (static_cast<qint64>(record.item) << 16) | record.offset;
    if (!firstRecordOfChunk_.contains(key)) firstRecordOfChunk_.insert(key, record);
  }
}

// Returns 1 once the image is in place and 0 after telling the user why not. The previous image is
// dropped at the start, so after a failure there are no local items, while imagePath_ already
// names the new file.
int CPProgController::LoadPromImage(const QString& path) {
  imagePath_ = path;
  SetImageBytes({});
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowUserText(file.errorString(), MessageButtons::Ok, MessageIcon::Error, 0, LoadText(kImageOpenCaption));
    return 0;
  }
  QByteArray header = file.read(kImageHeader);
  // A file shorter than the header is filled up with zeros, so that both ReadLong calls stay
  // within the array.
  header.resize(kImageHeader, '\0');
  const std::uint32_t declared = ReadLong(header, 0);
  const std::uint32_t stored = ReadLong(header, 4);
  // Only what the file holds is read, and never more than an image can be.
  const qint64 available = std::max<qint64>(0, file.size() - kImageHeader);
  // The smaller of the declared and the real length wins. With 1000 declared and 508 bytes in the
  // file, 500 are read and the checksum has to match those; with 500 declared and 1008 in the
  // file, the last 500 are ignored.
  const qint64 wanted = std::min<qint64>(declared, available);
  if (wanted > kMaxDataBytes) {
    ShowUserMessage(kOutOfMemory);
    return 0;
  }
  QByteArray bytes;
  try {
    bytes = file.read(wanted);
  } catch (const std::bad_alloc&) {
    ShowUserMessage(kOutOfMemory);
    return 0;
  }
  const std::uint32_t computed = CIPromImage::Checksum(&bytes, 0, true);
  if (computed != stored) {
    ShowUserMessage(kImageChecksum, {static_cast<int>(stored), static_cast<int>(computed)});
    return 0;
  }
  SetImageBytes(bytes);
  return 1;
}

// With an offset the exact chunk is looked up, without one the first record of the item. Junction
// records use the former; group chunks use the latter and add their own offset later. The
// dataOffset returned is a position in image_ and holds only until the next SetImageBytes.
CPProgController::LocalItem CPProgController::FindLocal(int item, std::optional<int> offset) const {
  const ItemRecord* record = nullptr;
  if (offset) {
    const auto found = firstRecordOfChunk_.constFind((static_cast<qint64>(item) << 16) | *offset);
    if (found != firstRecordOfChunk_.constEnd()) record = &found.value();
  } else {
    const auto found = firstRecordOfItem_.constFind(item);
    if (found != firstRecordOfItem_.constEnd()) record = &found.value();
  }
  if (!record) return {};
  return {true, record->length, static_cast<int>(record->data)};
}

void CPProgController::SetGroup(int slot, int number, const QByteArray& bytes) {
  if (slot < 0 || slot >= kGroupSlots) return;
  groups_[static_cast<std::size_t>(slot)] = {number, bytes};
}

// Several records can lack data in one run, but the user is told once. RefreshDifferences and
// CompareStoredData clear the flag when a new run begins.
void CPProgController::MissingDataShown() {
  if (missingDataShown_) return;
  missingDataShown_ = true;
  ShowUserMessage(kDataMissing, {}, MessageButtons::Ok, MessageIcon::Error);
}

// Returns true only with at least one byte read. An empty file always gives false; emptyIsMissing
// merely decides whether the user is told about it.
bool CPProgController::ReadDataFile(const QString& path, QByteArray& bytes, bool emptyIsMissing) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowUserMessage(kNoDataFiles, {}, MessageButtons::Ok, MessageIcon::Warning);
    return false;
  }
  if (file.size() > kMaxDataBytes) {
    MissingDataShown();
    return false;
  }
  bytes = file.readAll();
  if (bytes.isEmpty()) {
    if (emptyIsMissing) MissingDataShown();
    return false;
  }
  return true;
}

int CPProgController::LoadUploadedItems(bool defaults) {
  const QString path = DataFilePath(defaults ? QStringLiteral("QDD") : QStringLiteral("QJD"));
  // The three files are put in place together by a Refresh that went through,
  // so an empty defaults file is a Refresh that needed no default record (the
  // usual case when the image is as the controller runs it); a record that a
  // comparison or an update needs and lacks is reported where it is looked for.
  if (defaults && QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
    defaultData_.clear();
    return 1;
  }
  QByteArray bytes;
  if (!ReadDataFile(path, bytes, true)) return 0;
  ItemRecordWalker walk(bytes);
  ItemRecord record;
  while (walk.Next(record)) {
  }
  // The empty loop above takes the walker to its end, so this check covers the whole file. The
  // members are replaced only after it, so a refused file leaves the earlier data as it was.
  if (walk.CutShort()) {
    MissingDataShown();
    return 0;
  }
  if (defaults) {
    defaultData_ = bytes;
  } else {
    // Both copies are needed: the first pass of CompareJunctionItems walks junctionItems_, and the
    // second restores it from junctionFile_ to learn which items the controller has.
    junctionItems_ = bytes;
    junctionFile_ = bytes;
  }
  return 1;
}

// Splits the file into group slots. A word that is a group item opens the next slot, and the item
// records after it belong to that slot until another group word comes. This is the layout
// AppendGroupFile builds.
int CPProgController::LoadGroupFile() {
  QByteArray bytes;
  if (!ReadDataFile(DataFilePath(QStringLiteral("QTD")), bytes, false)) return 0;
  qsizetype at = 0;
  int slot = -1;
  while (at < bytes.size()) {
    if (bytes.size() - at < 2) {
      MissingDataShown();
      return 0;
    }
    const int word = ReadWord(bytes, at);
    if (IsGroupItem(word)) {
      if (++slot >= kGroupSlots) break;  // the first twelve groups are compared
      groups_[static_cast<std::size_t>(slot)] = {word, {}};
      at += 2;
      continue;
    }
    // A record before the first group word has no slot to go to. The header size is tested before
    // the length word is read, and the length then has to fit into what remains after the header.
    if (slot < 0 || bytes.size() - at < ItemRecordWalker::kHeaderSize ||
        ReadWord(bytes, at + 4) > bytes.size() - at - ItemRecordWalker::kHeaderSize) {
      MissingDataShown();
      return 0;
    }
    const qsizetype size = ItemRecordWalker::kHeaderSize + ReadWord(bytes, at + 4);
    // The record is kept with its header, because CompareGroups walks the slot's bytes as a chain
    // of records.
    groups_[static_cast<std::size_t>(slot)].bytes += bytes.mid(at, size);
    at += size;
  }
  return 1;
}

// Nothing reaches the disk here. Default records are added one after another to the staged set,
// while the junction data is replaced as a whole; CommitDataFiles writes both out later.
int CPProgController::SaveUploadedItems(bool defaults) {
  if (defaults) {
    stagedDefaults_ += defaultRecord_;
  } else {
    junctionFile_ = junctionItems_;
  }
  return 1;
}

// Puts the group number in front of the group's records, as LoadGroupFile expects to find them.
// The first group of the rules starts the staged file afresh.
int CPProgController::AppendGroupFile(int group) {
  if (!rules_.Groups().isEmpty() && group == rules_.Groups().first()) stagedGroups_.clear();
  AppendWord(stagedGroups_, group);
  stagedGroups_ += groupItems_;
  return 1;
}

// A group beyond the last slot is not stored but still counts as success, so UploadGroups goes on
// to stage it for the file although it will not be compared.
int CPProgController::StoreGroupData(int group, int slot) {
  if (slot >= 0 && slot < kGroupSlots) groups_[static_cast<std::size_t>(slot)] = {group, groupItems_};
  return 1;
}

// The .QDD of the last Refresh stays until the new set is committed; here it
// is only made sure that it can be replaced then.
int CPProgController::EmptyDefaultsFile(const QString& path) {
  // The configuration check may already have staged default records for Pelican items. They are
  // dropped here, before the full junction upload stages its own.
  stagedDefaults_.clear();
  if (!QFileInfo::exists(path)) return 1;
  QFile file(path);
  // Opening for reading and writing tests access without truncating, so the stored defaults
  // survive if the Refresh fails later.
  if (!file.open(QIODevice::ReadWrite)) {
    ShowUserText(file.errorString(), MessageButtons::Ok, MessageIcon::Error, 0,
                 LoadText(kDefaultsWriteCaption));
    return 0;
  }
  return 1;
}

// Returns 0 for success and otherwise the error code of the file that failed, unlike the
// neighbouring methods, where 1 is success. RefreshSteps passes the value straight into
// errorCode_.
int CPProgController::CommitDataFiles() {
  struct Output {
    const char* extension;
    const QByteArray* bytes;
    int caption;
    int errorCode;
  };
  const Output outputs[] = {
      {"QJD", &junctionFile_, kJunctionOpenCaption, kJunctionFailed},
      {"QDD", &stagedDefaults_, kDefaultsOpenCaption, kDefaultsNotEmptied},
      {"QTD", &stagedGroups_, kGroupsCreateCaption, kGroupsFailed},
  };
  // All three are written aside first; only then do they replace the old set.
  std::vector<std::unique_ptr<SaveFile>> files;
  for (const Output& output : outputs) {
    auto file = std::make_unique<SaveFile>(DataFilePath(QString::fromLatin1(output.extension)));
    if (!file->open(QIODevice::WriteOnly) || file->write(*output.bytes) != output.bytes->size()) {
      ShowUserText(file->errorString(), MessageButtons::Ok, MessageIcon::Error, 0, LoadText(output.caption));
      return output.errorCode;
    }
    files.push_back(std::move(file));
  }
  // Each output has added exactly one file in order, or the method has returned by now, so
  // files[i] and outputs[i] belong together.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]->commit()) {
      ShowUserText(files[i]->errorString(), MessageButtons::Ok, MessageIcon::Error, 0,
                   LoadText(outputs[i].caption));
      return outputs[i].errorCode;
    }
  }
  return 0;
}

// --- Uploads -----------------------------------------------------------------

bool CPProgController::UploadedTooMuch() const {
  // Checked after every message, so a controller that keeps sending cannot grow a buffer without
  // end. Exactly 4194304 bytes still pass.
  return junctionItems_.size() > kMaxDataBytes || groupItems_.size() > kMaxDataBytes ||
         defaultRecord_.size() > kMaxDataBytes || stagedDefaults_.size() > kMaxDataBytes ||
         stagedGroups_.size() > kMaxDataBytes;
}

// Sends one request and has the reply collected in the buffer that destination selects. The count
// matters only for item 823; for other items 6 is sent whatever the caller passed. Returns 0 if
// the transfer fails or a buffer has grown past the limit.
int CPProgController::UploadItem(int item, int operation, int destination, int offset, int count) {
  QByteArray request;
  BuildItemMessage(request, item, item == kConditioningItem ? count : 6, true, operation, offset);
  wholeReceived_.clear();  // one message's bytes, not the whole command's
  if (UploadData(request, destination) != 1) return 0;
  return UploadedTooMuch() ? 0 : 1;
}

// Reads an item's default record from the controller and stages a copy for the defaults file. The
// copy is taken before CompareWithDefaults lays local bytes over defaultRecord_, so the file
// receives the controller's own defaults.
int CPProgController::FetchDefaultRecord(int item) {
  if (port_) CPSerialPort::ClearRxBuffer(*port_);
  defaultRecord_.clear();
  if (UploadItem(item, kReadDefault, kDefaultRecord) != 1) return 0;
  SaveUploadedItems(true);
  return defaultRecord_.size() >= ItemRecordWalker::kHeaderSize ? 1 : 0;
}

// The counterpart of FetchDefaultRecord for stored data. The record is copied out of defaultData_,
// so the overlay in CompareWithDefaults changes the copy and not the loaded file.
int CPProgController::FindDefaultRecord(int item) {
  const std::optional<ItemRecord> record = FindItemRecord(defaultData_, item);
  if (!record) return 0;
  defaultRecord_ = defaultData_.mid(record->start, ItemRecordWalker::kHeaderSize + record->length);
  return 1;
}

// This is the length the record's header states, not the number of bytes held; CompareWithDefaults
// therefore limits its overlay by both. A record without a full header counts as length 0.
int CPProgController::DefaultLength() const {
  return defaultRecord_.size() >= ItemRecordWalker::kHeaderSize ? ReadWord(defaultRecord_, 4) : 0;
}

ByteSide CPProgController::DefaultSide() const {
  return ByteSide::Of(defaultRecord_, ItemRecordWalker::kHeaderSize, DefaultLength());
}

// Compares only the items that must agree before anything else makes sense, and ends the Refresh
// if one differs. The result is taken from the number of Junction Data rows, so the shared list
// has to be empty beforehand; RefreshSteps sees to that.
int CPProgController::UploadConfigCheckItems() {
  junctionItems_.clear();
  // A check that could not read every item has checked nothing.
  for (const int item : rules_.ConfigCheckItems()) {
    if (UploadItem(item, kReadItem, kJunctionItems) != 1) return 0;
  }
  const int result = CompareJunctionItems(true, true);
  if (CIItemDifference::GetCount(CIItemDifference::kJunctionData) >= 1) {
    ShowUserMessage(kStructureDiffers, {}, MessageButtons::Ok, MessageIcon::Error);
    if (view_) view_->ShowDifferences(CIItemDifference::kJunctionData);
    return 0;
  }
  return result;
}

// Walks the image to decide what to ask the controller for. Item 823 is requested chunk by chunk
// with the image's offsets and lengths. Timing and ignored items are left out, except Pelican
// items, which are compared here rather than in the groups.
int CPProgController::UploadJunctionItems() {
  if (port_) CPSerialPort::ClearRxBuffer(*port_);
  junctionItems_.clear();
  if (!rulesLoaded_) return 0;
  // Each item is read once: a whole-item read brings all its chunks.
  QSet<int> uploaded;
  ItemRecordWalker walk(image_);
  ItemRecord record;
  while (walk.Next(record)) {
    if (record.item == kConditioningItem) {
      if (UploadItem(record.item, kReadItem, kJunctionItems, record.offset, record.length) != 1) return 0;
      continue;
    }
    if (ReadTimingsIds(record.item, 1) == 1 && !IsPelicanItem(record.item)) continue;
    if (uploaded.contains(record.item)) continue;
    uploaded.insert(record.item);
    if (UploadItem(record.item, kReadItem, kJunctionItems) != 1) return 0;
  }
  // Pelican items the image does not contain are read as well, so that those found only in the
  // controller can be compared with its defaults.
  for (const int item : rules_.PelicanItems()) {
    if (item == 0 || uploaded.contains(item)) continue;
    uploaded.insert(item);
    if (UploadItem(item, kReadItem, kJunctionItems) != 1) return 0;
  }
  // Has to come before the comparison, which reloads junctionItems_ from the copy saved here.
  SaveUploadedItems(false);
  return CompareJunctionItems(true, false);
}

// Reads every group before comparing any, since the comparison may itself fetch default records
// over the same port. The first failed upload ends the loop and gives 0. A group number of 0 is
// skipped but keeps its slot.
int CPProgController::UploadGroups() {
  const QList<int>& groups = rules_.Groups();
  bool uploaded = true;
  for (int slot = 0; slot < groups.size() && uploaded; ++slot) {
    const int group = groups.at(slot);
    if (group == 0) continue;
    if (port_) CPSerialPort::ClearRxBuffer(*port_);
    groupItems_.clear();
    uploaded = UploadItem(group, kReadItem, kGroupItems) == 1 && StoreGroupData(group, slot) == 1 &&
               AppendGroupFile(group) == 1;
  }
  if (port_) CPSerialPort::ClearRxBuffer(*port_);
  groupItems_.clear();
  return uploaded ? CompareGroups(true) : 0;
}

// --- Refresh and the stored comparison ----------------------------------------

void CPProgController::ShowFailureCode() const {
  if (errorCode_ == kNoError || DebugFlags::Get() == 0) return;
  MessageRequest request;
  request.stringId = kFailedWithCode;
  request.text = StringTable::Instance().Format(kFailedWithCode, {errorCode_});
  request.developer = true;
  UiServices::Get().ShowMessage(request);
}

// The steps build on each other: the text commands PIC and CIC come before the binary link starts,
// the identity and firmware checks before any upload, and the files are committed only when all
// uploads and comparisons have succeeded.
int CPProgController::RefreshSteps(const QString& identity) {
  QString pic;
  QString cic;
  if (ConnectController() != 0 || session_.SendCommand(QStringLiteral("PIC"), pic, 0, 0, false) != 0 ||
      session_.SendCommand(QStringLiteral("CIC"), cic, 0, 0, false) != 0) {
    errorCode_ = kNoConnection;
    return 0;
  }
  if (CheckConfigurationIdentity(identity, cic, true) == 0) {
    errorCode_ = kIdentityDeclined;
    return 0;
  }
  if (CheckControllerFirmware(pic, kDifferencesLowestIssue, kFirmwareTooOldForDifferences, false, false) !=
          0 ||
      StartBinaryLink() != 0) {
    errorCode_ = kNoConnection;
    return 0;
  }
  // AddRows numbers its rows from rowCount_, so the counter restarts together with the emptied
  // list.
  rowCount_ = 0;
  CIItemDifference::DeleteAll();
  if (UploadConfigCheckItems() == 0) return 0;
  if (EmptyDefaultsFile(DataFilePath(QStringLiteral("QDD"))) == 0) {
    errorCode_ = kDefaultsNotEmptied;
    return 0;
  }
  if (UploadJunctionItems() == 0) {
    errorCode_ = kJunctionFailed;
    return 0;
  }
  if (UploadGroups() == 0) {
    errorCode_ = kGroupsFailed;
    return 0;
  }
  if (const int failed = CommitDataFiles(); failed != 0) {
    errorCode_ = failed;
    return 0;
  }
  // The new files are already in place at this point, so a list that cannot be shown fails the
  // Refresh without undoing them.
  if (view_) {
    view_->SetControllerId(cic);
    view_->LoadUpdateChoices();
    if (view_->ShowDifferences(CIItemDifference::kHandsetData) == 0) {
      errorCode_ = kListNotShown;
      return 0;
    }
  }
  return 1;
}

// Clears what an earlier run left behind, then runs RefreshSteps between opening and closing the
// port. The staged buffers must be empty here, because default records are appended to them.
int CPProgController::RefreshDifferences(const QString& identity, DifferencesView* view) {
  errorCode_ = kNoError;
  retryTotal_ = 0;
  decoder_.Reset();
  groups_ = {};
  view_ = view;
  missingDataShown_ = false;
  junctionFile_.clear();
  stagedDefaults_.clear();
  stagedGroups_.clear();
  // The rules are read before the controller is spoken to: without them
  // nothing can be compared, and the link's start already writes to the
  // controller (item 870).
  if (ReadTimingsIds(0, 0) != 0) {
    errorCode_ = kNoRulesFile;
    ShowFailureCode();
    return 0;
  }
  if (OpenPort() != 0) return 0;
  ShowCommunicatingDialog(false);
  const int result = RefreshSteps(identity);
  // RefreshSteps returns from many places, but they all meet here, so the port is closed whichever
  // step failed.
  ClosePort();
  activity_.reset();
  if (result == 0) ShowFailureCode();
  return result;
}

// Repeats the comparison from the three files without a controller. The defaults are loaded before
// the groups are compared, because FindDefaultRecord searches them. The first step to fail ends
// the chain, and the rows found up to then are still shown.
int CPProgController::CompareStoredData(const QString& /*identity*/, DifferencesView* view) {
  decoder_.Reset();
  groups_ = {};
  view_ = view;
  missingDataShown_ = false;
  if (ReadTimingsIds(0, 0) == 0) {
    rowCount_ = 0;
    CIItemDifference::DeleteAll();
    (void)(LoadGroupFile() == 1 && LoadUploadedItems(true) == 1 && CompareGroups(false) == 1 &&
           LoadUploadedItems(false) == 1 && CompareJunctionItems(false, false) == 1);
  }
  if (!view_) return 1;
  view_->LoadUpdateChoices();
  return view_->ShowDifferences(CIItemDifference::kHandsetData);
}

// --- Comparisons ---------------------------------------------------------------

int CPProgController::CompareGroups(bool live) {
  const int count = std::min<int>(static_cast<int>(rules_.Groups().size()), kGroupSlots);
  int result = 1;
  for (int slot = 0; slot < count && result != 0; ++slot) {
    const QByteArray& bytes = groups_[static_cast<std::size_t>(slot)].bytes;
    ItemRecordWalker walk(bytes);
    ItemRecord chunk;
    while (result != 0 && walk.Next(chunk)) result = CompareGroupChunk(slot, chunk, live);
  }
  return result;
}

// Chooses what a group chunk is compared with. A local record at least as long as the chunk is
// compared directly, for example 40 local bytes against 24. With 16 local bytes against 24, or no
// local record, the item's defaults are needed to fill the rest. Returns 0 only if those cannot be
// had.
int CPProgController::CompareGroupChunk(int slot, const ItemRecord& chunk, bool live) {
  const int item = chunk.item;
  if (IsIgnoredItem(item)) return 1;
  const LocalItem local = FindLocal(item);
  if (local.present && local.length >= chunk.length) {
    CompareItemGroup(slot, item, chunk, local);
    return 1;
  }
  if (!local.present && chunk.length == 0) return 1;
  if ((live ? FetchDefaultRecord(item) : FindDefaultRecord(item)) != 1) {
    if (!live) MissingDataShown();
    return 0;
  }
  const ByteSide controller =
      ByteSide::Of(groups_[static_cast<std::size_t>(slot)].bytes, chunk.data, chunk.length);
  CompareWithDefaults(slot, item, chunk.length, controller, local, chunk.offset, false);
  return 1;
}

// Makes two passes: the controller's records against the image, then the image's items against the
// set the controller returned. A failed record does not stop the first pass; it only turns the
// result to 0.
int CPProgController::CompareJunctionItems(bool live, bool checkOnly) {
  bool skipControllerOnly = false;
  int result = 1;
  {
    ItemRecordWalker walk(junctionItems_);
    ItemRecord record;
    while (walk.Next(record)) {
      if (CompareJunctionRecord(record, live, skipControllerOnly) != 1) result = 0;
    }
  }
  // During the configuration check junctionItems_ holds the check items alone, so the second pass
  // would report other items of the image as absent from the controller.
  if (checkOnly) return result;
  junctionItems_ = junctionFile_;
  QSet<int> controllerItems;
  {
    ItemRecordWalker walk(junctionItems_);
    ItemRecord record;
    while (walk.Next(record)) controllerItems.insert(record.item);
  }
  // An item the controller lacks: one Junction Data row, unless it is only
  // read in groups, never compared, or a Pelican item.
  QSet<int> reported;
  ItemRecordWalker walk(image_);
  ItemRecord record;
  while (walk.Next(record)) {
    const int item = record.item;
    if (controllerItems.contains(item) || reported.contains(item) || IsPelicanItem(item) ||
        ReadTimingsIds(item, 1) == 1) {
      continue;
    }
    // An item may have many chunks in the image but gets one row. The call below passes a
    // controller length of 0, so any local record with data counts as differing, while an empty
    // one adds nothing.
    reported.insert(item);
    CompareItemWhole(item, 0, ByteSide{}, 0, {true, record.length, static_cast<int>(record.data)});
  }
  return result;
}

int CPProgController::CompareJunctionRecord(const ItemRecord& record, bool live, bool& skipControllerOnly) {
  const int item = record.item;
  const LocalItem local = FindLocal(item, record.offset);
  const ByteSide controller = ByteSide::Of(junctionItems_, record.data, record.length);
  if (local.present) {
    if (IsPelicanItem(item)) return ComparePelicanItem(record, local, live);
    if (!IsIgnoredItem(item)) CompareItemWhole(item, record.offset, controller, record.length, local);
    return 1;
  }
  // Reached only when the image lacks this record. Once the marker is seen, this record and all
  // later ones found only in the controller are passed over; the caller holds the flag for the
  // whole walk.
  if (item == kPortItem && record.length >= 1 &&
      static_cast<std::uint8_t>(junctionItems_.at(record.data)) == kPortItemMarker) {
    skipControllerOnly = true;
  }
  if (skipControllerOnly || IsIgnoredItem(item)) return 1;
  if (IsPelicanItem(item)) return ComparePelicanItem(record, {}, live);
  CompareItemWhole(item, record.offset, controller, record.length, {});
  return 1;
}

int CPProgController::ComparePelicanItem(const ItemRecord& record, const LocalItem& local, bool live) {
  const int item = record.item;
  if (local.present && local.length > 0) {
    CompareWithDefaults(0, item, record.length, ByteSide::Of(junctionItems_, record.data, record.length),
                        local, 0, true);
    return 1;
  }
  // The controller's bytes are set aside before the default record is fetched, so the comparison
  // does not depend on what that upload does to the buffers.
  savedPelican_ = junctionItems_.mid(record.data, record.length);
  // A failed live read makes the junction comparison fail. With stored data the user is told, and
  // the remaining records are still compared.
  if ((live ? FetchDefaultRecord(item) : FindDefaultRecord(item)) != 1) {
    if (live) return 0;
    MissingDataShown();
    return 1;
  }
  CompareWithDefaults(0, item, record.length, ByteSide::Of(savedPelican_, 0, record.length), {}, 0, true);
  return 1;
}

// Here o is the controller's length and u the chunk's offset within the item. Group chunks are
// compared with the defaults overlaid by local bytes; Pelican items with the local bytes alone or,
// without any, with the plain defaults.
int CPProgController::CompareWithDefaults(int slot, int item, int o, const ByteSide& controller,
                                          const LocalItem& local, int u, bool pelican) {
  const int defaultLength = DefaultLength();
  if (!pelican) {
    // Unequal lengths cannot be matched byte by byte, so the item goes to the decoder without a
    // comparison.
    if (defaultLength != o) {
      Debug_Output(QStringLiteral("Default Length does not match the uploaded controller length\n"));
      return DecodeItem(slot, item, o, controller, DefaultSide(), local.dataOffset, local.length, true, u);
    }
    if (local.present && local.length > 0) {
      // The local bytes from the chunk's offset lie over the defaults' start.
      const qsizetype from = static_cast<qsizetype>(local.dataOffset) + u;
      const qsizetype count =
          std::min<qsizetype>({static_cast<qsizetype>(local.length) - u, defaultLength,
                               defaultRecord_.size() - ItemRecordWalker::kHeaderSize, image_.size() - from});
      // With 16 local bytes, offset 0 and 24 default bytes, the first 16 are replaced and the last
      // 8 stay defaults. At offset 8 only 8 local bytes remain to be laid over. A chunk starting
      // at or past the local end gives a count of 0 or less and keeps the defaults whole.
      if (count > 0) defaultRecord_.replace(ItemRecordWalker::kHeaderSize, count, image_.mid(from, count));
    }
    const ByteSide defaults = DefaultSide();
    if (SidesDiffer(defaults, controller, o) || AlwaysDecodedWithDefaults(item)) {
      return DecodeItem(slot, item, o, controller, defaults, local.dataOffset, local.length, true, u);
    }
    return 1;
  }
  if (local.present && local.length > 0) {
    // Item 774 of 52 local bytes: the controller's bytes beyond them are compared with 0.
    const ByteSide localSide = ByteSide::Of(image_, local.dataOffset, local.length,
                                            item == kRlmItem && local.length == kRlmLocalLength);
    if (SidesDiffer(localSide, controller, o)) {
      return DecodeItem(slot, item, o, controller, localSide, local.dataOffset, local.length, false, 0);
    }
    return 1;
  }
  if (defaultLength == o) {
    if (SidesDiffer(DefaultSide(), controller, o)) {
      return DecodeItem(slot, item, o, controller, DefaultSide(), 0, 0, true, 0);
    }
    return 1;
  }
  ShowUserMessage(kDefaultLengthDiffers, {item}, MessageButtons::Ok, MessageIcon::Information);
  return DecodeItem(slot, item, o, controller, DefaultSide(), 0, 0, true, 0);
}

// Only the local length is compared: with 4 local bytes and 6 from the controller, the last 2 are
// merely noted in the debug output. A controller record shorter than the local one, or an item
// without a local record, counts as differing without a look at the bytes.
void CPProgController::CompareItemWhole(int item, int chunkOffset, const ByteSide& controller, int o,
                                        const LocalItem& local) {
  const int localLength = local.length;
  bool differs = true;
  if (local.present && o >= localLength) {
    if (o > localLength) Debug_Output(QStringLiteral("Uploaded length is MORE than Jyx length\n"));
    const ByteSide localSide = ByteSide::Of(image_, local.dataOffset, localLength);
    if (item == kModeItem && localLength >= 1 && localLength <= 2) {
      // The controller may run a mode the image does not ask for: only a local
      // value above the controller's counts, unless the controller holds 0, 1.
      const int first = controller.At(0).value_or(0);
      if (first == 0 && controller.At(1) == std::optional<std::uint8_t>(1)) {
        differs =
            localSide.At(0) != controller.At(0) || (localLength == 2 && localSide.At(1) != controller.At(1));
      } else {
        // A local 3 against a controller 1 is a difference; a local 1 against a controller 3 is
        // not.
        differs = static_cast<std::int8_t>(localSide.At(0).value_or(0)) > first;
      }
    } else {
      differs = SidesDiffer(localSide, controller, localLength);
    }
  } else {
    Debug_Output(QStringLiteral("Uploaded length is LESS than Jyx length\n"));
  }
  if (!differs) return;
  // A junction row takes its description from the item number and not from the rules, and the
  // decoder is given positions and lengths but neither side's bytes.
  ItemFormatDecoder::Request request;
  request.kind = CIItemDifference::kJunctionData;
  request.item = item;
  request.description = GetItemIdDescription(static_cast<unsigned>(item));
  request.n = o;
  request.dataOffset = local.dataOffset;
  request.localLength = localLength;
  request.chunkOffset = chunkOffset;
  AddRows(decoder_.Decode(request));
}

// The local side starts at the chunk's offset within the item: with data at 1000, length 64 and
// offset 16 it begins at 1016 and has 48 bytes. Items 374 and 375 are decoded even when equal.
void CPProgController::CompareItemGroup(int slot, int item, const ItemRecord& chunk, const LocalItem& local) {
  const ByteSide controller =
      ByteSide::Of(groups_[static_cast<std::size_t>(slot)].bytes, chunk.data, chunk.length);
  const ByteSide localSide = ByteSide::Of(image_, static_cast<qsizetype>(local.dataOffset) + chunk.offset,
                                          static_cast<qsizetype>(local.length) - chunk.offset);
  if (SidesDiffer(localSide, controller, chunk.length) || AlwaysDecodedInGroup(item)) {
    DecodeItem(slot, item, chunk.length, controller, localSide, local.dataOffset, local.length, false,
               chunk.offset);
  }
}

// --- Decoding ------------------------------------------------------------------

int CPProgController::DecodeItem(int slot, int item, int n, const ByteSide& controller, const ByteSide& local,
                                 int dataOffset, int localLength, bool defaults, int u) {
  // Gives 3 without rules, the same value ReadTimingsIds uses for that case. Otherwise the result
  // is 1, whether or not the decoder produced rows; an item the rules do not list is still
  // decoded, under Other Data.
  if (!rulesLoaded_) return 3;
  ItemFormatDecoder::Request request;
  if (const TimingsIds::TimingItem* line = rules_.FindTimingItem(item)) {
    request.mnemonic = line->mnemonic;
    request.format = line->format;
    request.description = line->description;
    request.kind = line->kind;
  } else {
    request.mnemonic = QStringLiteral("???");
    request.format = QStringLiteral("UNKNOWN");
    request.description = LoadText(kUnknownTimingItem);
    request.kind = CIItemDifference::kOtherData;
  }
  request.slot = slot;
  request.item = item;
  request.n = n;
  request.controller = controller;
  request.local = local;
  request.dataOffset = dataOffset;
  request.localLength = localLength;
  request.defaults = defaults;
  request.chunkOffset = u;
  AddRows(decoder_.Decode(request));
  return 1;
}

void CPProgController::AddItemDifferences(const QString& mnemonic, const QString& format,
                                          const QString& description, int slot, int item, int n,
                                          int controllerPosition, int dataOffset, int localLength, int kind,
                                          int defaultsFlag, int u) {
  // A static empty array lets slotBytes stay a reference for a slot outside the range, where the
  // controller side is then built from no bytes.
  static const QByteArray kNoBytes;
  const QByteArray& slotBytes =
      slot >= 0 && slot < kGroupSlots ? groups_[static_cast<std::size_t>(slot)].bytes : kNoBytes;
  ItemFormatDecoder::Request request;
  request.mnemonic = LeftTrimmed(mnemonic);
  request.format = LeftTrimmed(format);
  request.description = LeftTrimmed(description);
  request.kind = kind;
  request.slot = slot;
  request.item = item;
  request.n = n;
  request.controller = ByteSide::Of(slotBytes, controllerPosition, n);
  // With the flag set, the local side is whatever defaultRecord_ holds at this moment, so the
  // right record has to be loaded beforehand.
  request.local = defaultsFlag != 0 ? DefaultSide()
                                    : ByteSide::Of(image_, static_cast<qsizetype>(dataOffset) + u,
                                                   static_cast<qsizetype>(localLength) - u);
  request.dataOffset = dataOffset;
  request.localLength = localLength;
  request.defaults = defaultsFlag != 0;
  request.chunkOffset = u;
  AddRows(decoder_.Decode(request));
}

// Adds the rows to the shared list that the view shows. The running number continues across calls,
// so rows keep the order in which the comparisons found them.
void CPProgController::AddRows(const QList<DifferenceRow>& rows) {
  for (const DifferenceRow& row : rows) {
    CIItemDifference::Add(row.kind, row.item, row.mnemonic, row.local, row.controller, row.description,
                          rowCount_++, static_cast<std::int16_t>(row.slot), row.localOffset,
                          static_cast<std::int16_t>(row.length), row.element, row.defaults);
  }
}
