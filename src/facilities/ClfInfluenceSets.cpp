/*
 * Keeps an influence value and a related stage for each group of each set in two parallel flat
 * arrays, and loads, saves and checksums them. Both arrays start at "none" and share one index, so
 * entry i of one belongs with entry i of the other. Stage insertions and removals reach the stage
 * array through a renumbering hook.
 */
#include "facilities/ClfInfluenceSets.h"

#include "datamodel/PhaseDelays.h"
#include "datamodel/Stages.h"
#include "facilities/IndexedLine.h"

namespace {

const QString kHeader = QStringLiteral("[ClfInfluenceSets]");
const QString kInfluenceKey = QStringLiteral("Influence:");
const QString kStagesKey = QStringLiteral("Stages:");
constexpr const char* kClassName = "CDClfInfluenceSets";

void RenumberStages(std::uint8_t position, bool inserted) {
  // The hook is a plain function without an object, so it fetches the singleton and does nothing
  // when there is none.
  CDClfInfluenceSets* sets = CDClfInfluenceSets::GetPointer();
  if (!sets) return;
  for (std::uint8_t& stage : sets->m_stages) stage = RenumberedItem(stage, position, inserted);
}

}  // namespace

CDClfInfluenceSets::CDClfInfluenceSets()
    : m_influence(std::size_t(kSets) * kGroups, kNone), m_stages(std::size_t(kSets) * kGroups, kNone) {}

QString CDClfInfluenceSets::GetSectionHeader() { return kHeader; }

StructureChange& CDClfInfluenceSets::StageRenumbering() {
  // A function-local static, so every call returns the same hooks object. A stage appended at the
  // end shifts no existing number and is ignored.
  static StageRenumberingHooks<&RenumberStages, OnAppendedStage::Ignore> hooks;
  return hooks;
}

void CDClfInfluenceSets::CalculateCrc(std::uint8_t* crc) {
  for (std::size_t i = 0; i < m_stages.size() && i < m_influence.size(); ++i) {
    // The first 8 x 32 = 256 entries always count, even when 255. From index 256 on, stage and
    // influence are tested separately, so a later set left at "none" does not alter the checksum.
    // Here the stage precedes the influence, the reverse of the file order.
    const bool always = i < std::size_t(kFirstLaterSet) * kGroups;
    if (always || m_stages[i] != kNone) AddByteToCrc(crc, &m_stages[i]);
    if (always || m_influence[i] != kNone) AddByteToCrc(crc, &m_influence[i]);
  }
}

QString CDClfInfluenceSets::LineIdentity(const QString& line) const {
  const QString key = KeyOf(line);
  return key == kInfluenceKey || key == kStagesKey ? RepeatedByPlace(line) : key;
}

int CDClfInfluenceSets::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        return LoadIndexedLine(line, kStagesKey, m_stages, kSets) ||
               LoadIndexedLine(line, kInfluenceKey, m_influence, kSets);
      },
      UnmatchedLine::DeveloperMessage);
}

int CDClfInfluenceSets::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (int set = 0; set < kSets; ++set) {
      out.WriteString(IndexedLine(kInfluenceKey, m_influence, set));
      out.WriteString(IndexedLine(kStagesKey, m_stages, set));
    }
  });
}
