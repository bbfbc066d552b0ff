/*
 * Builds the navigator's flat list of screens from the fixed table and decides which of them a
 * configuration offers. Entry 0 is the root, so table row n becomes entry n + 1, and m_masks runs
 * parallel to the entries by the same index. The constructor builds the list first and then makes
 * a first availability pass. Each later pass compares its result with the one stored before, which
 * is how a newly offered screen is recognised and marked for a visit.
 */
#include "datamodel/ScreenNav.h"

#include <QStringList>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ScreenTable.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kSectionHeader = QStringLiteral("[ScreenNav]");
constexpr std::uint16_t kScreen84 = 84;

std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

CDScreenNav::FrameModeSource g_frameModeSource = nullptr;

}  // namespace

QString CDScreenNav::GetSectionHeader() { return kSectionHeader; }

void CDScreenNav::SetFrameModeSource(FrameModeSource source) { g_frameModeSource = source; }

CDScreenNav::CDScreenNav() {
  BuildTable();
  if (DebugFlags::Get() != 0) {
    for (const QString& problem : CheckTable(m_entries.data(), s_entryCount)) ShowDeveloperText(problem);
  }
  // Only the base bit and level 0 are used at the start, so the first pass offers just the screens
  // that need no configured facility. The mask is a variable because the call writes bit 0 back to
  // it.
  std::uint32_t mask = 1;
  UpdateAvailability(mask, 0);
}

CDScreenNav::~CDScreenNav() = default;

void CDScreenNav::BuildTable() {
  m_entries.fill(SCREEN_ENTRY{});
  m_masks.fill(0);
  // The root is neither enabled nor waiting for a visit, so the search for the first screen below
  // passes over it.
  SCREEN_ENTRY& root = m_entries[0];
  root.enabled = 0;
  root.notVisited = 0;
  for (int row = 0; row < kScreenRowCount; ++row) {
    const ScreenRow& def = kScreenTable[row];
    SCREEN_ENTRY& entry = m_entries[row + 1];
    entry.title = LoadText(def.titleId);
    entry.level = def.level;
    entry.enabled = def.heading ? 0 : 1;
    entry.screenId = def.screenId;
    entry.threshold = def.threshold;
    m_masks[row + 1] |= def.mask;
    // Formatting the line costs more than the entry: only when the log is on.
    if (Debug_Enabled()) {
      Debug_Output(FormatText(def.heading
                                  ? QStringLiteral("CDScreenNav::CDScreenNav: Group Heading %d, Level %d, %s")
                                  : QStringLiteral("CDScreenNav::CDScreenNav: Screen %d, Level %d, %s"),
                              {row + 1, int{def.level}, entry.title}));
    }
  }
  s_entryCount = kMaxEntries;
  // Headings are not enabled, so the navigator starts on the first entry that is a real form.
  for (int i = 0; i < s_entryCount; ++i) {
    if (m_entries[i].enabled != 0) {
      m_currentIndex = static_cast<std::uint16_t>(i);
      break;
    }
  }
  m_previousIndex = m_currentIndex;
  m_fileFormatVersion = kFileFormatVersion;
}

QStringList CDScreenNav::CheckTable(const SCREEN_ENTRY* entries, int count) {
  QStringList problems;
  bool anyScreen = false;
  // The second limit keeps the scan inside kMaxEntries when the count is too large; the excess is
  // reported below instead of being read.
  for (int i = 0; i < count && i < kMaxEntries; ++i) anyScreen = anyScreen || entries[i].enabled != 0;
  if (!anyScreen) problems << QStringLiteral("No Screens in CDScreenNav::CDScreenNav");
  if (count > kMaxEntries) problems << QStringLiteral("Too many screen entries in CDScreenNav::CDScreenNav");
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    for (int j = i + 1; j < count && j < kMaxEntries; ++j) {
      // Id 0 is never treated as a duplicate. Matches are reported in pairs, so an id used three
      // times gives three messages.
      if (entries[i].screenId != 0 && entries[i].screenId == entries[j].screenId) {
        problems << FormatText(QStringLiteral("Duplicate screen ref (%d) at %d and %d"),
                               {int{entries[i].screenId}, i, j});
      }
    }
  }
  return problems;
}

std::uint32_t CDScreenNav::GetScreenMask(int index) const {
  GetEntry(index);  // bounds
  return m_masks[index];
}

void CDScreenNav::SetScreenNotVisited(std::uint16_t id, int reason, const QStringList& arguments) {
  const int index = FindScreen(id);
  if (index < 0) return;
  m_entries[index].notVisited = 1;
  // Without a reason the mark is set, but a reason and arguments stored earlier stay in place.
  if (reason == 0) return;
  m_notVisitedReasons[index] = reason;
  m_notVisitedArguments[index] = arguments;
}

void CDScreenNav::SetMaskOfScreen(std::uint16_t id, std::uint32_t mask, bool replace) {
  const int index = FindScreen(id);
  if (index < 0) return;
  m_masks[index] = replace ? mask : (m_masks[index] | mask);
}

void CDScreenNav::SetSpecialScreenMasks(bool pedestrianKit) {
  if (pedestrianKit) {
    // An empty mask shares no bit with any feature mask, so these screens drop out at the next
    // UpdateAvailability; nothing changes before that.
    for (std::uint16_t id : {16, 19, 20, 37, 49}) SetMaskOfScreen(id, 0, true);
    return;
  }
  // Restores the masks of the table.
  SetMaskOfScreen(16, Bit(16), false);
  // From here on bits are only added, so other bits already in a mask survive and repeating the
  // call does no harm.
  SetMaskOfScreen(18, Bit(5), false);
  SetMaskOfScreen(20, Bit(5), false);
  SetMaskOfScreen(19, Bit(2) | Bit(3), false);
  SetMaskOfScreen(35, Bit(7) | Bit(24), false);
  SetMaskOfScreen(37, Bit(7), false);
  SetMaskOfScreen(49, Bit(12), false);
}

bool CDScreenNav::KeepsScreen84Visited() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const int frameMode = g_frameModeSource != nullptr ? g_frameModeSource() : 0;
  // Without general settings the answer is false, and screen 84 is then marked like any other.
  return general != nullptr && general->GetCompatibilityNo() < CDConfigGeneral::kCompatibilityNo &&
         frameMode == 0;
}

int CDScreenNav::LowestLevelOffering(std::uint16_t id, std::uint32_t featureMask) const {
  const int index = FindScreen(id);
  // Bit 0 is added here as in UpdateAvailability, so both agree on the facilities. A screen with
  // only bit 5 in its mask gives -1 for feature mask 0 and its threshold for feature mask 32.
  if (index < 0 || (m_masks[std::size_t(index)] & (featureMask | 1)) == 0) return -1;
  return m_entries[std::size_t(index)].threshold;
}

void CDScreenNav::UpdateAvailability(std::uint32_t& featureMask, int level) {
  // The caller's mask is changed, and entries with bit 0 in their mask depend on the level alone.
  featureMask |= 1;
  for (int i = 0; i < s_entryCount; ++i) {
    SCREEN_ENTRY& entry = m_entries[i];
    // Both conditions are needed: a screen with mask 32 and threshold 2 is refused at feature mask
    // 33 and level 1, and offered at level 2.
    const bool applies = (m_masks[i] & featureMask) != 0 && level >= entry.threshold;
    if (!applies) {
      // The conditioning's mark waits for the screen to be offered again.
      if (!StandsUntilVisited(i)) entry.notVisited = 0;
    } else if (entry.available == 0 && entry.enabled != 0) {
      if (!(entry.screenId == kScreen84 && KeepsScreen84Visited())) entry.notVisited = 1;
    }
    // Stored last, because the test above needs the result of the previous pass.
    entry.available = applies ? 1 : 0;
  }
}
