/*
 * Keeps the lamp outputs in one list, phase drives first and switched-sign drives behind them, and
 * rebuilds the sign part when the number of signs changes. The use texts mark the border: the
 * rebuild cuts the list at the first "Not Used" or "S1" and appends new drives from there. How
 * many signs get a triple of outputs instead of a single one depends on the spare outputs of the
 * lamp switch cards, on the integral lamp monitor and on the limit of 96 drives.
 */
#include "facilities/AspectDriveList.h"

#include <algorithm>
#include <new>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kPhaseText = 41776;  // "Phase"
constexpr int kSignText = 40358;   // "S%d"
const QString kNotUsed = QStringLiteral("Not Used");
constexpr int kDrivesPerPhase = 3;
constexpr int kDrivesPerCard = 24;
// Rask and Kelmo lamp switch cards: with option "SE" and without.
constexpr int kDrivesPerCardSE = 18;
constexpr int kDrivesPerCardSmall = 12;
// ELV controllers have 32 phases of three drives.
constexpr int kElvDrives = 32 * kDrivesPerPhase;
constexpr int kIntegralLmuChannelsPerCard = 4;

QString SignName(int sign) { return FormatText(LoadText(kSignText), {sign}); }

// Lamp switch cards of 24 drives needed for a number of drives.
int CardsFor24(int drives) { return drives == 0 ? 0 : (drives - 1) / kDrivesPerCard + 1; }

}  // namespace

void CAspectDriveList::Build() {
  m_drives.clear();
  const QString phase = LoadText(kPhaseText);
  for (int p = 0; p < CDPhases::NumRealPhases(); ++p)
    for (int colour = 0; colour < kDrivesPerPhase; ++colour)
      if (!Append(phase)) break;
  if (const CDSiteData* site = CDSiteData::GetPointer()) SetNumSwitchedSigns(site->GetNoSwitchedSigns());
  // The texts are emptied after the sign drives are made, so that those lose their names too.
  for (const auto& drive : m_drives)
    if (drive) drive->SetUse(QString());
}

// Turns a failed allocation into false, so that the callers can stop; the drives appended before
// it stay in the list.
bool CAspectDriveList::Append(const QString& use) {
  try {
    auto drive = std::make_unique<CDAspectDrive>();
    drive->SetUse(use);
    m_drives.push_back(std::move(drive));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::uint8_t CAspectDriveList::FindAspectDriveIndex(const QString& use) const {
  // The search stops before index 255, because that value means "not found" in the byte returned.
  for (std::size_t i = 0; i < m_drives.size() && i < kNone; ++i)
    if (m_drives[i] && m_drives[i]->GetUse() == use) return static_cast<std::uint8_t>(i);
  return kNone;
}

std::uint8_t CAspectDriveList::FindAspectDrivePhase(const QString& use) const {
  const std::uint8_t index = FindAspectDriveIndex(use);
  // Three drives make a phase, so index 7 belongs to phase 2, and by the remainder 7 % 3 = 1 it is
  // that phase's amber.
  return index == kNone ? kNone : static_cast<std::uint8_t>(index / kDrivesPerPhase);
}

std::uint8_t CAspectDriveList::FindAspectDriveColour(const QString& use) const {
  const std::uint8_t index = FindAspectDriveIndex(use);
  return index == kNone ? kNone : static_cast<std::uint8_t>(index % kDrivesPerPhase);
}

CDAspectDrive* CAspectDriveList::GetAspectDrive(int n) const {
  if (n < 0 || n >= static_cast<int>(m_drives.size())) return nullptr;
  return m_drives[n].get();
}

void CAspectDriveList::SetAspectDriveTerminals(const QStringList& blocks, int n) {
  if (n <= 0) return;
  std::size_t index = 0;
  for (const QString& block : blocks) {
    // The index runs on across the blocks: with n = 3 and five drives, the first block gets the
    // numbers 1 to 3 and the second 1 and 2.
    for (int number = 1; number <= n; ++number, ++index) {
      if (index >= m_drives.size()) return;
      if (CDAspectDrive* drive = m_drives[index].get()) {
        drive->SetTermBlock(block);
        drive->SetTermNo(static_cast<std::uint8_t>(number));
      }
    }
  }
}

int CAspectDriveList::GetNumLampSwitchCards() const {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || general->IsAnyElv()) return 0;
  int perCard = kDrivesPerCard;
  if (general->IsRask() || general->IsKelmoNotElv())
    perCard = general->HasConOption(QStringLiteral("SE")) ? kDrivesPerCardSE : kDrivesPerCardSmall;
  const int drives = static_cast<int>(m_drives.size());
  // Rounds up, so that 25 drives at 24 a card need two cards.
  return (drives + perCard - 1) / perCard;
}

// Each triple takes two outputs more than the single drive its sign needs anyway, so the result is
// half of what is left after one output per sign. It may exceed the number of signs; the caller
// limits it. The caller must also have checked that the general configuration and the site data
// exist.
int CAspectDriveList::SignTriples(int phaseDrives, int signs) const {
  if (CDConfigGeneral::GetPointer()->IsAnyElv()) {
    const int spare = kElvDrives - phaseDrives;
    if (spare < signs) return 0;
    const int left = spare - signs;
    return left >= 2 ? left / 2 : 0;
  }
  const int used = phaseDrives + signs;
  // The card count comes from the current list, so the old sign drives must be gone before this
  // runs. With 30 phase drives and 5 signs, two cards give 48 outputs, 35 are used, and the 13
  // spare ones allow 6 triples.
  int capacity = GetNumLampSwitchCards() * kDrivesPerCard;
  while (capacity < used && used < kMaxDrives) capacity += kDrivesPerCard;
  int spare = capacity - used;
  int triples = spare >= 2 ? spare / 2 : 0;
  if (CDSiteData::GetPointer()->GetIntegLMUReqd() != 0) {
    // The integral lamp monitor takes four channels a card; the spare
    // outputs of the triples count towards them.
    int channels = kIntegralLmuChannelsPerCard * CardsFor24(capacity) - signs + triples - 2;
    // Too few monitor channels means more cards, whose outputs then allow more triples. With 18
    // phase drives and 5 signs on one card there are 4 - 5 + 0 - 2 = -3 channels; a second card
    // brings them to 1 and the spare outputs from 1 to 25, which gives 12 triples.
    if (channels < 0) {
      while (channels < 0 && capacity < kMaxDrives) {
        capacity += kDrivesPerCard;
        channels += kIntegralLmuChannelsPerCard;
      }
      spare = capacity - used;
      triples = spare >= 2 ? spare / 2 : 0;
    }
  }
  return triples;
}

std::uint8_t CAspectDriveList::SetNumSwitchedSigns(std::uint8_t signs) {
  // The sign drives start at the first spare output of a triple or at S1.
  const std::uint8_t notUsed = FindAspectDriveIndex(kNotUsed);
  const std::uint8_t firstSign = FindAspectDriveIndex(SignName(1));
  // A name that is not found gives 255, so the smaller index is the one that was found; when
  // neither is, 255 lies past the end of a list of up to 96 and nothing is erased.
  const std::size_t from = std::min(notUsed, firstSign);
  if (from < m_drives.size())
    m_drives.erase(m_drives.begin() + static_cast<std::ptrdiff_t>(from), m_drives.end());

  // The old sign drives are already removed here. Without the two objects that SignTriples reads,
  // no new ones are made and the result is still "done".
  if (!CDSiteData::GetPointer() || !CDConfigGeneral::GetPointer()) return kSignsDone;
  // The phase drives are 3R; a list that holds more keeps them all.
  const int phaseDrives = std::max<int>(kDrivesPerPhase * CDPhases::NumRealPhases(), int(m_drives.size()));
  if (phaseDrives + signs > kMaxDrives) return kSignsRefused;
  int triples = std::min<int>(SignTriples(kDrivesPerPhase * CDPhases::NumRealPhases(), signs), signs);
  // Every triple adds two outputs: make no more than the list can hold.
  triples = std::max(0, std::min(triples, (kMaxDrives - phaseDrives - signs) / 2));
  m_signTriples = static_cast<std::uint8_t>(triples);

  const bool elv = CDConfigGeneral::GetPointer()->IsAnyElv();
  bool made = true;
  for (int sign = 1; sign <= triples && made; ++sign) {
    const QString name = SignName(sign);
    // The sign takes the second output of its triple on ELV hardware and the third elsewhere. The
    // first append that fails ends the chain and both loops.
    made = Append(kNotUsed) && Append(elv ? name : kNotUsed) && Append(elv ? kNotUsed : name);
  }
  // The numbering runs on from the triples: of five signs with two triples, S3 to S5 get a single
  // drive.
  for (int sign = triples + 1; sign <= signs && made; ++sign) made = Append(SignName(sign));
  if (!made) {
    ShowDeveloperText(
        QStringLiteral("Failed to Create ALL of Aspect Objects in CDInputsOutputs Construction"));
    return kSignsNotCreated;
  }
  return kSignsDone;
}

void CAspectDriveList::CountAbsorbedPhases() {
  const QString phase = LoadText(kPhaseText);
  int phaseDrives = 0;
  for (const auto& drive : m_drives)
    if (drive && drive->GetUse().compare(phase, Qt::CaseInsensitive) == 0) ++phaseDrives;
  // An incomplete group of three is dropped: 25 "Phase" drives count as 8 phases.
  s_absorbedRealPhases = static_cast<std::uint8_t>(phaseDrives / kDrivesPerPhase);
  s_absorbedDummyPhases = CDPhases::NumDummyPhases();
}
