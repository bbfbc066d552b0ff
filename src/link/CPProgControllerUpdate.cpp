// Update Controller: writes the configuration's values of the differences the
// engineer marked "Update Controller" into the running controller, one item-871
// write per group.
#include <QSet>
#include <algorithm>
#include <exception>

#include "foundation/DebugFlags.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/CPProgController.h"
#include "link/ControllerActivity.h"
#include "link/DifferencesView.h"
#include "prom/ItemDifference.h"

namespace {

constexpr int kHandsetChanged = 41913;
constexpr int kNothingToUpdate = 41914;
constexpr int kNothingSelected = 41917;
constexpr int kPressLevel3 = 41918;
constexpr int kOtherRowsMarked = 41920;
constexpr int kFailedWithCode = 41922;
constexpr int kGroupFailed = 41934;
constexpr int kDefaultsMissing = 41935;
constexpr int kFirmwareTooOld = 41894;
constexpr int kLowestIssue = 19;
constexpr int kItem871 = 871;
// Error codes of a failed update (shown as 41922 with the debug-flags word set).
constexpr int kUpdateNoConnection = 11;
constexpr int kUpdateIdentityDeclined = 4;
constexpr int kUpdateNoRulesFile = 7;
// The handset data whose change since the last Refresh stops an update.
constexpr int kHandsetCheckItems[] = {377, 378};
// Items written with their local length when that is the longer.
constexpr int kLongerLocalItems[] = {99, 387, 418};

bool IsLongerLocalItem(int item) {
  return std::find(std::begin(kLongerLocalItems), std::end(kLongerLocalItems), item) !=
         std::end(kLongerLocalItems);
}

// The item whose record follows another's in the same block: 375 after 374, 372 after 371.
int PartnerItem(int item) { return item == 374 ? 375 : item == 371 ? 372 : 0; }

QByteArray RecordHeader(int item, int offset, int length) {
  QByteArray header;
  AppendWord(header, item);
  AppendWord(header, offset);
  AppendWord(header, length);
  return header;
}

}  // namespace

int CPProgController::CheckUpdateSelection() {
  bool marked = false;
  bool handset = false;
  if (const DifferenceList* list = CIItemDifference::GetPointer()) {
    for (const auto& row : *list) {
      if (!row) continue;
      marked = marked || row->m_updateCode == CIItemDifference::kUpdateController;
      handset = handset || row->m_tabKind == CIItemDifference::kHandsetData;
    }
  }
  if (marked && handset) return 0;
  ShowUserMessage(kNothingToUpdate, {}, MessageButtons::Ok, MessageIcon::Warning);
  return 1;
}

int CPProgController::UploadHandsetCheckItems() {
  if (port_) CPSerialPort::ClearRxBuffer(*port_);
  wholeReceived_.clear();
  junctionItems_.clear();
  // A check that could not read both items has checked nothing.
  for (const int item : kHandsetCheckItems) {
    if (UploadItem(item, kReadItem, kJunctionItems) != 1) return 0;
  }
  return CheckHandsetDataUnchanged();
}

int CPProgController::CheckHandsetDataUnchanged() {
  const int count = std::min<int>(static_cast<int>(rules_.Groups().size()), kGroupSlots);
  bool changed = false;
  ItemRecordWalker uploaded(junctionItems_);
  ItemRecord record;
  while (uploaded.Next(record)) {
    bool found = false;
    for (int slot = 0; slot < count && !found; ++slot) {
      const QByteArray& bytes = groups_[static_cast<std::size_t>(slot)].bytes;
      ItemRecordWalker walk(bytes);
      ItemRecord stored;
      while (walk.Next(stored)) {
        if (stored.item != record.item) continue;
        found = true;
        if (stored.length != record.length ||
            bytes.mid(stored.data, stored.length) != junctionItems_.mid(record.data, record.length)) {
          changed = true;
        }
        break;
      }
    }
  }
  if (!changed) return 1;
  ShowUserMessage(kHandsetChanged, {}, MessageButtons::Ok, MessageIcon::Error);
  return 0;
}

void CPProgController::ClearDownloadTable() { download_ = {}; }

int CPProgController::BuildDownloadData() {
  const QList<int>& groupList = rules_.Groups();
  const int count = std::min<int>(static_cast<int>(groupList.size()), kGroupSlots);
  DifferenceList* list = CIItemDifference::GetPointer();

  // One entry per item and group, from the first marked row of the item.
  if (list) {
    for (const auto& row : *list) {
      if (!row || row->m_updateCode != CIItemDifference::kUpdateController) continue;
      const int slot = row->m_group;
      if (slot < 0 || slot >= count) continue;
      bool ok = false;
      const int item = row->m_item.toInt(&ok);
      if (!ok) continue;
      DownloadSlot& target = download_[static_cast<std::size_t>(slot)];
      const bool known = std::any_of(target.items.begin(), target.items.end(),
                                     [item](const DownloadEntry& entry) { return entry.item == item; });
      if (known) continue;
      target.group = groupList.at(slot);
      target.items.push_back({item, static_cast<int>(row->m_dataPosition), row->m_number2, row->m_number3});
    }
  }

  bool otherRowsMarked = false;
  bool any = false;
  for (int slot = 0; slot < count; ++slot) {
    DownloadSlot& target = download_[static_cast<std::size_t>(slot)];
    if (target.group == 0) continue;
    any = true;
    Debug_Output(QStringLiteral("Building download data,  Group No %1\n").arg(slot));
    for (const DownloadEntry& entry : target.items) {
      const int appended = AppendDownloadRecord(target.bytes, entry);
      if (appended < 0) return 0;
      if (list) {
        const QString itemText = QString::number(entry.item);
        for (const auto& row : *list) {
          if (!row || row->m_item != itemText || row->m_updateCode == CIItemDifference::kUpdateController)
            continue;
          row->m_updateCode = CIItemDifference::kUpdateController;
          row->m_updateText =
              LoadText(CIItemDifference::UpdateTextStringId(CIItemDifference::kUpdateController));
          otherRowsMarked = true;
        }
      }
    }
  }
  if (!any) {
    ShowUserMessage(kNothingSelected, {}, MessageButtons::Ok, MessageIcon::Information);
    return 0;
  }
  const int shown = view_ ? view_->ShowDifferences(CIItemDifference::kHandsetData) : 1;
  if (otherRowsMarked && ShowUserMessage(kOtherRowsMarked, {}, MessageButtons::YesNo) != kAnswerYes) return 0;
  return shown;
}

int CPProgController::AppendDownloadRecord(QByteArray& out, const DownloadEntry& entry) {
  const int item = entry.item;
  const int o = entry.localOffset;
  // The local record, never read past: its start, its offset field and its length.
  bool local = false;
  qsizetype start = 0;
  int localOffsetField = 0;
  int localLength = 0;
  if (o >= ItemRecordWalker::kHeaderSize && o <= image_.size()) {
    start = o - ItemRecordWalker::kHeaderSize;
    localOffsetField = ReadWord(image_, start + 2);
    localLength = std::min<int>(ReadWord(image_, start + 4), static_cast<int>(image_.size() - o));
    local = true;
  }
  QByteArray header;
  QByteArray data;
  if (entry.defaults != 0) {
    if (FindDefaultRecord(item) != 1) {
      ShowUserMessage(kDefaultsMissing);
      return -1;
    }
    const int defaultLength = std::min<int>(
        ReadWord(defaultRecord_, 4), static_cast<int>(defaultRecord_.size()) - ItemRecordWalker::kHeaderSize);
    header = defaultRecord_.left(ItemRecordWalker::kHeaderSize);
    data = defaultRecord_.mid(ItemRecordWalker::kHeaderSize, defaultLength);
    // The local bytes lie over the start of the controller's default data.
    if (local) {
      const QByteArray bytes = image_.mid(o, localLength);
      data.replace(0, std::min(bytes.size(), data.size()), bytes.left(data.size()));
      if (bytes.size() > data.size()) data.append(bytes.mid(data.size()));
    }
  } else if (local) {
    header = RecordHeader(item, localOffsetField, localLength);
    data = image_.mid(o, localLength);
  } else {
    // Neither a local record nor a default record to take the values from.
    ShowUserMessage(kDefaultsMissing);
    return -1;
  }

  // The controller's length, or the local one where the controller keeps a
  // shorter list (the local length with no local record: the default record's own).
  int count = local ? entry.controllerLength : static_cast<int>(data.size());
  if (local && localLength > entry.controllerLength && IsLongerLocalItem(item)) count = localLength;
  count = std::clamp(count, 0, static_cast<int>(data.size()));
  Debug_Output(QStringLiteral("Number of bytes in first item are %1 bytes \n").arg(count));
  header[4] = static_cast<char>(count & 0xFF);
  header[5] = static_cast<char>((count >> 8) & 0xFF);
  const QByteArray record = header + data.left(count);
  if (DebugFlags::Get() != 0) {
    for (const char byte : record)
      Debug_Output(QStringLiteral("Databyte is %1").arg(static_cast<std::uint8_t>(byte), 0, 16));
  }
  out.append(record);

  // Item 374's record carries 375's (371's, 372's) in the same block.
  if (const int partner = PartnerItem(item); partner != 0) {
    if (entry.defaults != 0 && FindDefaultRecord(partner) == 1) {
      out.append(defaultRecord_);
    } else if (local) {
      ItemRecordWalker walk(image_, o + ReadWord(image_, start + 4));
      ItemRecord next;
      if (walk.Next(next) && next.item == partner)
        out.append(image_.mid(next.start, next.End() - next.start));
    }
  }
  return static_cast<int>(record.size());
}

int CPProgController::UpdateControllerItems() {
  try {
    if (BuildDownloadData() != 1) return 0;
    if (CheckLevel2Command() != 1) return 0;
    ShowUserMessage(kPressLevel3);
    const int count = std::min<int>(static_cast<int>(rules_.Groups().size()), kGroupSlots);
    bool everyGroup = true;
    bool written = false;
    for (int slot = 0; slot < count; ++slot) {
      const DownloadSlot& target = download_[static_cast<std::size_t>(slot)];
      if (target.group == 0) continue;
      Debug_Output(QStringLiteral("Download Group %1 items \n").arg(slot));
      outgoing_.clear();
      QByteArray area;
      BuildItemMessage(area, kItem871, static_cast<int>(target.bytes.size()), false, kWriteItem, 0);
      SetDownloadGroupData(slot, target.bytes);
      AppendToESPMsg(area, kEspOutgoing, 0, 0, slot);
      const int result = DownloadData();
      Debug_Output(QStringLiteral("\nDownload Group %1 items \n").arg(slot));
      written = true;
      if (result == 1) continue;
      everyGroup = false;
      if (ShowUserMessage(kGroupFailed, {}, MessageButtons::YesNo) != kAnswerYes) break;
    }
    // One failed group fails the update, even when the engineer went on with the next.
    return written && everyGroup ? 1 : 0;
  } catch (const std::exception&) {
    ShowDeveloperText(QStringLiteral("Serious Problem with Jyx Download, you may have to restart Jyx"));
    return 0;
  }
}

int CPProgController::UpdateController(const QString& identity, DifferencesView* view) {
  errorCode_ = kNoError;
  retryTotal_ = 0;
  view_ = view;
  if (CheckUpdateSelection() != 0) return 0;
  ClearDownloadTable();
  // As for a Refresh, the rules are read before the controller is spoken to.
  int result = 0;
  if (ReadTimingsIds(0, 0) != 0) {
    errorCode_ = kUpdateNoRulesFile;
  } else if (OpenPort() == 0) {
    ShowCommunicatingDialog(true);
    result = UpdateSteps(identity);
    ClosePort();
    activity_.reset();
  }
  if (result == 0 && errorCode_ != kNoError && DebugFlags::Get() != 0) {
    MessageRequest request;
    request.stringId = kFailedWithCode;
    request.text = StringTable::Instance().Format(kFailedWithCode, {errorCode_});
    request.developer = true;
    UiServices::Get().ShowMessage(request);
  }
  return result;
}

int CPProgController::UpdateSteps(const QString& identity) {
  QString pic;
  QString cic;
  if (ConnectController() != 0 || session_.SendCommand(QStringLiteral("PIC"), pic, 0, 0, false) != 0 ||
      session_.SendCommand(QStringLiteral("CIC"), cic, 0, 0, false) != 0) {
    errorCode_ = kUpdateNoConnection;
    return 0;
  }
  if (CheckConfigurationIdentity(identity, cic, true) == 0) {
    errorCode_ = kUpdateIdentityDeclined;
    return 0;
  }
  if (CheckControllerFirmware(pic, kLowestIssue, kFirmwareTooOld, false, false) != 0 ||
      StartBinaryLink() != 0) {
    errorCode_ = kUpdateNoConnection;
    return 0;
  }
  if (UploadConfigCheckItems() == 0) return 0;
  // Without both items read the controller's handset data are not known to be
  // unchanged, and nothing is written.
  const int unchanged = UploadHandsetCheckItems();
  LoadUploadedItems(true);
  if (unchanged != 1) return 0;
  return UpdateControllerItems();
}
