#include "datamodel/BaseScreenNav.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "foundation/FileError.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

const QString kSectionHeader = QStringLiteral("[ScreenNav]");
const QString kScreenKey = QStringLiteral("Screen:");
const QString kCurrentScreenKey = QStringLiteral("CurrentScreenNo:");
const QString kFileFormatVersionKey = QStringLiteral("File Format Version:");

constexpr int kLaterFormatText = 40411;
constexpr int kEarlierFormatText = 40413;
constexpr int kNotVisitedText = 41672;

// Screens added in later file formats, left out of the checksum of files whose
// "CompatibilityNo:" is at most maxCompatibility (the lists add up downwards).
struct LaterScreens {
  int maxCompatibility;
  std::initializer_list<std::uint16_t> ids;
};
const LaterScreens kLaterScreens[] = {
    {2, {116, 60, 61, 62, 63}},
    {3, {64, 65}},
    {4, {66, 67}},
    {9, {68, 69, 70, 71}},
    {10, {72}},
    {11, {73, 74, 75, 120, 76, 77, 78, 79, 80, 81, 82}},
    {13, {83, 84}},
};

bool LeftOutOfChecksum(std::uint16_t id, int compatibility) {
  for (const LaterScreens& later : kLaterScreens) {
    if (compatibility > later.maxCompatibility) continue;
    for (std::uint16_t leftOut : later.ids) {
      if (leftOut == id) return true;
    }
  }
  return false;
}

}  // namespace

std::uint16_t CDBaseScreenNav::s_entryCount = 0;

CDBaseScreenNav::CDBaseScreenNav() = default;
CDBaseScreenNav::~CDBaseScreenNav() = default;

// ---------------------------------------------------------------- look-ups

int CDBaseScreenNav::FindScreen(std::uint16_t id) const {
  for (int i = 0; i < s_entryCount; ++i) {
    if (m_entries[i].screenId == id) return i;
  }
  return -1;
}

int CDBaseScreenNav::FindEnabledScreen(std::uint16_t id) const {
  for (int i = 0; i < s_entryCount; ++i) {
    if (m_entries[i].screenId == id && m_entries[i].enabled != 0) return i;
  }
  return -1;
}

const CDBaseScreenNav::SCREEN_ENTRY& CDBaseScreenNav::GetEntry(int index) const {
  if (index < 0 || index >= s_entryCount)
    throw std::invalid_argument("CDBaseScreenNav::GetEntry: index out of range");
  return m_entries[index];
}

std::uint16_t CDBaseScreenNav::GetScreenIndex(std::uint16_t id) const {
  const int index = FindScreen(id);
  return index < 0 ? s_entryCount : static_cast<std::uint16_t>(index);
}

bool CDBaseScreenNav::IsScreenVisited(std::uint16_t id) const {
  const int index = FindScreen(id);
  return index >= 0 && m_entries[index].notVisited == 0;
}

void CDBaseScreenNav::SetScreenVisited(std::uint16_t id) {
  const int index = FindScreen(id);
  if (index < 0) return;
  m_entries[index].notVisited = 0;
  m_notVisitedReasons[index] = 0;
  m_notVisitedArguments[index].clear();
}

int CDBaseScreenNav::GetNotVisitedReason(std::uint16_t id) const {
  const int index = FindScreen(id);
  return index >= 0 && m_entries[index].notVisited == 1 ? m_notVisitedReasons[index] : 0;
}

QStringList CDBaseScreenNav::GetNotVisitedArguments(std::uint16_t id) const {
  const int index = FindScreen(id);
  return index >= 0 && GetNotVisitedReason(id) != 0 ? m_notVisitedArguments[index] : QStringList();
}

QString CDBaseScreenNav::GetNotVisitedReasonText(std::uint16_t id) const {
  const int index = FindScreen(id);
  return index >= 0 && GetNotVisitedReason(id) != 0 ? ReasonText(index) : QString();
}

// The names a reason gives are the engineer's own text: arguments, never the format.
QString CDBaseScreenNav::ReasonText(int index) const {
  FormatArgs arguments;
  for (const QString& argument : m_notVisitedArguments[index]) arguments.emplace_back(argument);
  return StringTable::Instance().Format(m_notVisitedReasons[index], arguments);
}

void CDBaseScreenNav::SetAllNotVisited() {
  for (int i = 0; i < s_entryCount; ++i) m_entries[i].notVisited = 1;
}

void CDBaseScreenNav::SetAllOfferedNotVisited(int reason) {
  for (int i = 0; i < s_entryCount; ++i) {
    SCREEN_ENTRY& entry = m_entries[i];
    if (entry.enabled == 0 || entry.available == 0 || StandsUntilVisited(i)) continue;
    entry.notVisited = 1;
    m_notVisitedReasons[i] = reason;
    m_notVisitedArguments[i].clear();
  }
}

bool CDBaseScreenNav::IsKnownReason(int reason) {
  for (int known : {kReasonChangedOutside, kReasonLaterVersion, kReasonUnreadSections,
                    kReasonConditioningMoved, kReasonConditioningUnread})
    if (reason == known) return true;
  return false;
}

QString CDBaseScreenNav::GetScreenTitle(int index) const { return GetEntry(index).title; }

QString CDBaseScreenNav::GetCurrentScreenTitle() const { return m_entries[m_currentIndex].title; }

// ---------------------------------------------------------------- navigation

void CDBaseScreenNav::SetCurrentScreen(const std::uint16_t& id) {
  // Made current again (an edit opening where it stopped), a screen has not
  // been left: a mark that stands until a visit stays.
  const bool notLeft = m_entries[m_currentIndex].screenId == id && StandsUntilVisited(m_currentIndex);
  if (!notLeft) {
    m_entries[m_currentIndex].notVisited = 0;
    m_notVisitedReasons[m_currentIndex] = 0;
    m_notVisitedArguments[m_currentIndex].clear();
  }
  m_previousIndex = m_currentIndex;
  MakeCurrent(id);
}

void CDBaseScreenNav::MakeCurrent(std::uint16_t id) {
  const int index = FindEnabledScreen(id);
  if (index < 0) return;
  m_previousIndex = m_currentIndex;
  m_currentIndex = static_cast<std::uint16_t>(index);
  m_entries[index].available = 1;
}

void CDBaseScreenNav::SetPlace(std::uint16_t currentIndex, std::uint16_t previousIndex) {
  if (currentIndex >= s_entryCount || previousIndex >= s_entryCount) return;
  m_currentIndex = currentIndex;
  m_previousIndex = previousIndex;
}

void CDBaseScreenNav::DropChangedOutsideMarks() {
  for (int i = 0; i < s_entryCount; ++i) {
    if (m_notVisitedReasons[i] != kReasonChangedOutside) continue;
    m_entries[i].notVisited = 0;
    m_notVisitedReasons[i] = 0;
    m_notVisitedArguments[i].clear();
  }
}

std::uint16_t CDBaseScreenNav::GetCurrentScreen() {
  // Only screens go to the screen factory: the root (id 0) and the headings
  // (the first of which has id 100) give way to the next screen of the table.
  if (m_entries[m_currentIndex].enabled == 0 || m_entries[m_currentIndex].screenId > kLastScreenId) {
    int next = -1;
    for (int i = m_currentIndex + 1; i < s_entryCount && next < 0; ++i) {
      if (m_entries[i].enabled != 0 && m_entries[i].screenId <= kLastScreenId) next = i;
    }
    for (int i = 0; i < m_currentIndex && next < 0; ++i) {
      if (m_entries[i].enabled != 0 && m_entries[i].screenId <= kLastScreenId) next = i;
    }
    if (next >= 0) m_currentIndex = static_cast<std::uint16_t>(next);
  }
  return m_entries[m_currentIndex].screenId;
}

std::uint16_t CDBaseScreenNav::GetPreviousScreen() const { return m_entries[m_previousIndex].screenId; }

std::uint16_t CDBaseScreenNav::GetNextScreen(const bool& availableOnly) const {
  for (int i = m_currentIndex + 1; i < s_entryCount; ++i) {
    if (m_entries[i].enabled != 0 && (!availableOnly || m_entries[i].available != 0))
      return m_entries[i].screenId;
  }
  return m_entries[m_currentIndex].screenId;
}

std::uint16_t CDBaseScreenNav::GetPrevScreen(const bool& availableOnly) const {
  for (int i = m_currentIndex - 1; i >= 0; --i) {
    if (m_entries[i].enabled != 0 && (!availableOnly || m_entries[i].available != 0))
      return m_entries[i].screenId;
  }
  return m_entries[m_currentIndex].screenId;
}

std::uint16_t CDBaseScreenNav::GetChildScreens(const std::uint16_t& parent, std::vector<ChildScreen>& records,
                                               const bool& availableOnly) const {
  const SCREEN_ENTRY& parentEntry = GetEntry(parent);
  const int childLevel = parent == 0 ? 0 : parentEntry.level + 1;
  std::uint16_t count = 0;
  for (int i = parent + 1; i < s_entryCount && m_entries[i].level >= childLevel; ++i) {
    const SCREEN_ENTRY& entry = m_entries[i];
    if (entry.level != childLevel || (availableOnly && entry.available == 0)) continue;
    records.push_back(
        {static_cast<std::uint16_t>(i), entry.title, entry.enabled, entry.screenId, entry.notVisited});
    ++count;
  }
  return count;
}

QString CDBaseScreenNav::GetNotVisitedReport(std::uint16_t toldApart) const {
  QString report;
  for (int i = 0; i < s_entryCount; ++i) {
    const SCREEN_ENTRY& entry = m_entries[i];
    if (entry.enabled == 0 || entry.notVisited != 1 || i == m_currentIndex) continue;
    if (toldApart != 0 && entry.screenId == toldApart) continue;
    report += StringTable::Instance().Format(kNotVisitedText, {entry.title}) + QStringLiteral("\r\n");
    if (m_notVisitedReasons[i] != 0) report += ReasonText(i) + QStringLiteral("\r\n");
  }
  return report;
}

// ---------------------------------------------------------------- file

// Only a load's reason and the conditioning's are saved (and only such a
// reason is read back): a value cleared by a structure change is told while
// the configuration is open, but the conditioning's text is never rewritten,
// so what it names is still to be looked at in a later session.
bool CDBaseScreenNav::StandsUntilVisited(int index) const {
  const int reason = m_notVisitedReasons[index];
  return m_entries[index].notVisited == 1 &&
         (reason == kReasonConditioningMoved || reason == kReasonConditioningUnread);
}

int CDBaseScreenNav::SavedReason(int index) const {
  const int reason = m_notVisitedReasons[index];
  return m_entries[index].notVisited == 1 && IsKnownReason(reason) ? reason : 0;
}

namespace {

// The operands a conditioning reason names: names of letters and digits,
// each followed by ", " but the last.
bool IsOperandList(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QString& name : text.split(QStringLiteral(", "))) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
      if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
  }
  return true;
}

}  // namespace

QString CDBaseScreenNav::SavedArgument(int index) const {
  if (SavedReason(index) != kReasonConditioningMoved || m_notVisitedArguments[index].size() != 1) return {};
  const QString& operands = m_notVisitedArguments[index].front();
  return IsOperandList(operands) ? operands : QString();
}

void CDBaseScreenNav::CalculateCrc(std::uint8_t* crc) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without a general configuration nothing is left out.
  const int compatibility =
      general != nullptr ? general->GetCompatibilityNo() : CDConfigGeneral::kCompatibilityNo;
  int leftOut = 0;
  for (int i = 0; i < s_entryCount; ++i) {
    SCREEN_ENTRY& entry = m_entries[i];
    if (LeftOutOfChecksum(entry.screenId, compatibility)) {
      ++leftOut;
      continue;
    }
    const std::uint16_t index = static_cast<std::uint16_t>(i - leftOut);
    AddWordToCrc(crc, &index);
    AddByteToCrc(crc, &entry.available);
    AddByteToCrc(crc, &entry.notVisited);
    AddWordToCrc(crc, &entry.screenId);
    // Added after the first format: counts only when there is a reason.
    if (SavedReason(i) != 0) {
      const std::uint32_t reason = static_cast<std::uint32_t>(SavedReason(i));
      AddDWordToCrc(crc, &reason);
      for (QChar c : SavedArgument(i)) {
        const auto low = static_cast<std::uint8_t>(c.unicode());
        AddByteToCrc(crc, &low);
      }
    }
  }
  AddWordToCrc(crc, &m_currentIndex);
  AddWordToCrc(crc, &m_fileFormatVersion);
}

void CDBaseScreenNav::LoadScreenLine(const QString& line) {
  if (!line.startsWith(kScreenKey)) return;
  // "Screen:<index>,<available>,<not visited>,<id>[,<reason>]": each number
  // has its place.
  const QStringList entries = line.mid(kScreenKey.size()).split(u',');
  const int count = std::min<int>(int(entries.size()), 5);
  constexpr int kBits[5] = {32, 8, 8, 32, 32};
  std::int64_t n[5] = {};
  bool read[5] = {};
  for (int i = 0; i < count; ++i) read[i] = CDConfigItem::ReadWholeEntry(entries[i], kBits[i], n[i]);
  // A line whose screen cannot be told (no index, an index past the table, an
  // id no screen has) is of a screen this program does not show: passed over.
  // As the line has always been read, a "," follows the index straight away.
  if (count < 2 || !read[0] || n[0] < 0 || n[0] >= s_entryCount || entries[0].back().isSpace() ||
      (count >= 4 && !read[3])) {
    CDConfigItem::PassOver();
    return;
  }
  int index = static_cast<int>(n[0]);
  if (count >= 4 && m_entries[index].screenId != n[3]) {
    // An older file may hold a screen at another index: match it by id.
    index = n[3] <= 0 || n[3] > 0xFFFF ? -1 : FindScreen(static_cast<std::uint16_t>(n[3]));
    if (index < 0) {
      CDConfigItem::PassOver();
      return;
    }
  }
  QList<int> unread;
  QStringList texts;
  if (read[1]) {
    m_entries[index].available = static_cast<std::uint8_t>(n[1]);
  } else {
    // Whether the screen is offered is worked out again once the load ends;
    // only a screen the file says was not offered becomes one to visit then.
    // An entry that cannot be read says nothing of the kind: the screen
    // keeps the visit the file gives it.
    m_entries[index].available = 1;
    unread.append(2);
    texts.append(entries[1].trimmed());
  }
  if (count >= 3) {
    if (read[2]) {
      m_entries[index].notVisited = static_cast<std::uint8_t>(n[2]);
    } else {
      unread.append(3);
      texts.append(entries[2].trimmed());
    }
  }
  // Why it is to be visited: only a reason this program gives, and only for
  // a screen still to be visited.
  if (count == 5) {
    if (!read[4]) {
      unread.append(5);
      texts.append(entries[4].trimmed());
    } else if (m_entries[index].notVisited == 1 && n[4] > 0 && n[4] <= INT32_MAX &&
               IsKnownReason(static_cast<int>(n[4]))) {
      m_notVisitedReasons[index] = static_cast<int>(n[4]);
      m_notVisitedArguments[index].clear();
      // The operands of a conditioning reason: the rest of the line after the
      // fifth number's comma, taken only when it is a list of names.
      qsizetype comma = kScreenKey.size() - 1;
      for (int field = 0; field < 5 && comma >= 0; ++field) comma = line.indexOf(u',', comma + 1);
      if (n[4] == kReasonConditioningMoved && comma >= 0) {
        const QString operands = line.mid(comma + 1).trimmed();
        if (IsOperandList(operands)) m_notVisitedArguments[index] = QStringList{operands};
      }
    }
  }
  if (!unread.isEmpty()) CDConfigItem::NoteUnreadEntries(line, kScreenKey, unread, texts);
}

QString CDBaseScreenNav::LineIdentity(const QString& line) const {
  const QString key = KeyOf(line);
  return key == kScreenKey ? RepeatedByPlace(line) : key;
}

int CDBaseScreenNav::Load(TextLineFile& file) {
  const int result = LoadSection(
      file, "CDScreenNav",
      [this](const QString& line) {
        std::int64_t value = 0;
        // A line of none of the section's keys is no line of it: a save
        // would drop it, so the load names it.
        if (line.startsWith(kScreenKey)) {
          LoadScreenLine(line);
        } else if (line.startsWith(kCurrentScreenKey)) {
          // A current index from a file is refused when negative or past the table.
          if (!CDConfigItem::ReadWholeValue(line, kCurrentScreenKey.size(), 32, value)) {
            CDConfigItem::NoteUnreadValue(line);
          } else if (value >= 0 && value < s_entryCount) {
            m_currentIndex = static_cast<std::uint16_t>(value);
          } else {
            CDConfigItem::PassOver();
          }
        } else if (line.startsWith(kFileFormatVersionKey)) {
          if (CDConfigItem::ReadWholeValue(line, kFileFormatVersionKey.size(), 16, value))
            m_loadedFileFormatVersion = static_cast<std::uint16_t>(value);
          else
            CDConfigItem::NoteUnreadValue(line);
        } else {
          return false;
        }
        return true;
      },
      UnmatchedLine::DeveloperMessage);
  if (result != 0) return result;
  if (m_loadedFileFormatVersion != m_fileFormatVersion) {
    ShowUserMessage(m_loadedFileFormatVersion > m_fileFormatVersion ? kLaterFormatText : kEarlierFormatText,
                    {}, MessageButtons::Ok, MessageIcon::Warning);
  }
  return 0;
}

int CDBaseScreenNav::Save(TextLineFile& file) {
  const int result = SaveSection(file, "CDScreenNav", kSectionHeader, [this](TextLineFile& out) {
    for (int i = 0; i < s_entryCount; ++i) {
      const SCREEN_ENTRY& entry = m_entries[i];
      QString text =
          kScreenKey +
          QStringLiteral("%1,%2,%3,%4").arg(i).arg(entry.available).arg(entry.notVisited).arg(entry.screenId);
      if (SavedReason(i) != 0) text += u',' + QString::number(SavedReason(i));
      if (!SavedArgument(i).isEmpty()) text += u',' + SavedArgument(i);
      out.WriteString(text + u'\n');
    }
    WriteNumberField(out, kCurrentScreenKey, m_currentIndex);
    WriteNumberField(out, kFileFormatVersionKey, m_fileFormatVersion);
  });
  if (result == 0) m_loadedFileFormatVersion = m_fileFormatVersion;
  return result;
}
