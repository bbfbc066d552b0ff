// The signal names of the I/O data object: every form that names a signal in
// its own data object passes the change here, and the signal is put on, kept
// on or taken off an I/O line marked with the usage it serves. Also the UTC
// bit names that follow the OTU settings, the re-placing of one signal and
// the SDE/SA assessor lines that follow the SDE/SA arrangement.
#include <QStringList>

#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCSignals.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kLinesPerPort = 8;
constexpr int kUtcKind = 2;
constexpr int kSdeKind = 3;
constexpr int kUDPartnerKind = 9;
// Kind that ReAddSignal passes for a signal that is neither SDE nor UTC. RemapLine and
// ReMaptoHardware then copy the old usage over the line found, so there it only serves to get a
// line.
constexpr int kMiscKind = 10;
// A kind for requests only: AddInternalAssessor and RenameInPlace mark the lines themselves with
// kSdeKind, so testing a line they named for this kind does not find an assessor.
constexpr int kSdePairKind = 13;
// The UTC words whose bits a free-standing OTU wires to I/O lines.
constexpr int kOtuWords = 2;
constexpr int kNoLineText =
    40028;  // "The following Signal Name(s) could not be allocated an I/O line.\r\n%s..."

bool IsExternalSdeRequired() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->IsSdeSaReqd(1) != 0;
}

// Gives the index to use when a line's usage mask holds several: binary 1100 gives 2. An empty
// mask gives 0, the same as a mask with bit 0 set, so callers test for the usage first.
int LowestBit(std::uint32_t mask) {
  for (int bit = 0; bit < 32; ++bit)
    if (mask & (std::uint32_t(1) << bit)) return bit;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- helpers

bool CDInputsOutputs::IsExternalAssessorLine(const CDInOut& line) const {
  // With no SDE/SA object, a line marked as SDE counts as external, and IsMovable then keeps it
  // where it is.
  const CDSdeSa* sdeSa = CDSdeSa::GetPointer();
  return line.IsUsedAs(kSdeKind) && !(sdeSa && sdeSa->GetInternalSDE() != 0);
}

bool CDInputsOutputs::MoveAside(int n, int keepFirst, int keepLast) {
  CDInOut* line = GetIOLine(n);
  if (!line) return false;
  for (int k = 0; k < GetNumIOLines(); ++k) {
    if (k == n || (k >= keepFirst && k <= keepLast)) continue;
    CDInOut* spare = m_lines[k].get();
    if (IsFreeLine(spare) && spare->IsType(line->GetType()) &&
        IsCardTypeSuitable(spare->GetCardType(), line->GetCardType())) {
      spare->CopyUsageFrom(*line);
      line->Clear();
      return true;
    }
  }
  return false;
}

bool CDInputsOutputs::ClearOccupant(int n, int keepFirst, int keepLast) {
  CDInOut* line = GetIOLine(n);
  if (!line) return false;
  if (IsFreeLine(line)) return true;
  // Either half of a U/D pair takes the other half with it, because the partner must stay on the
  // line directly after its signal.
  if (line->GetUDSet() != 0 || line->IsUsedAs(kUDPartnerKind)) return MoveUDPairAside(n) != kNone;
  return MoveAside(n, keepFirst, keepLast);
}

void CDInputsOutputs::NameLine(CDInOut& line, const QString& name, int kind, int index, bool required) {
  line.SetName(name);
  line.SetUsage(kind, index);
  // The required mark is only ever set here. Passing false leaves a mark that is already on the
  // line.
  if (required) line.SetRequired(1);
}

// ---------------------------------------------------------------- names

std::uint8_t CDInputsOutputs::ChangeIOName(const QString& oldName, const QString& newName, int kind,
                                           int index, char letter, bool udPair, bool keep) {
  // Also covers two empty names, so clearing a name that was never set succeeds without touching
  // the map.
  if (oldName == newName) return kDone;
  if ((!newName.isEmpty() && !IsStorableListItem(newName)) || index < 0) return kRefused;
  const bool externalSde = IsExternalSdeRequired();
  // The pair of names selects the action: an empty old name adds, an empty new name removes, two
  // different names rename. The udPair argument counts only for adding, since a rename reads the
  // U/D state from the old line.
  if (oldName.isEmpty()) return AddIOName(newName, kind, index, letter, udPair, externalSde, false);
  if (newName.isEmpty()) return RemoveIOName(oldName, kind, index, letter);
  return RenameIOName(oldName, newName, kind, index, letter, externalSde, keep);
}

std::uint8_t CDInputsOutputs::AddIOName(const QString& name, int kind, int index, char letter, bool udPair,
                                        bool externalSde, bool notRequired) {
  if (name.isEmpty() || !IsStorableListItem(name) || index < 0) return kRefused;
  // Receives the line that is to get a U/D partner, and stays kNone where no candidate was noted.
  std::uint8_t noted = kNone;
  std::uint8_t result = kRefused;
  if (kind == kUtcKind) return AddUtcName(name, index, letter, externalSde, notRequired);
  if (kind == kSdeKind) return AddExternalAssessor(name, index);
  if (kind == kSdePairKind)
    result = AddInternalAssessor(name, index, letter, noted);
  else
    result = AddOtherName(name, kind, index, letter, udPair, noted);
  if (result != kDone) return result;
  // Must follow the naming of the line, because SetUDPair builds the partner's name from it: a
  // line named "D1" gets the partner "D1u".
  if (udPair && noted != kNone) return SetUDPair(noted, true);
  return kDone;
}

std::uint8_t CDInputsOutputs::AddUtcName(const QString& name, int index, char letter, bool externalSde,
                                         bool notRequired) {
  const std::uint8_t existing = FindIOLineIndex(name);
  // A UTC bit has no free choice of line: its index counts the available lines of its letter from
  // the first UTC line. The name is either put on that line or moved to it.
  const std::uint8_t target = GetNthAvailableLine(index, letter, GetUTCFirstLine());
  if (target == kNone) return kRefused;
  // This reference stays good through the moves below, since they copy usage between line objects
  // and do not replace the objects.
  CDInOut& line = *m_lines[target];
  if (existing == kNone || existing == target) {
    if (line.IsUsedAs(kUtcKind) || IsFreeLine(&line) || line.GetName() == name) {
      NameLine(line, name, kUtcKind, index, !notRequired);
      return kDone;
    }
    // Another signal sits where this bit is wired: it gives way, unless it
    // is an assessor of the external SDE/SA unit, which cannot move.
    if (line.IsUsedAs(kSdeKind) && externalSde) return kRefused;
    if (!ClearOccupant(target)) return kRefused;
    NameLine(line, name, kUtcKind, index, true);
    return kDone;
  }
  const CDInOut& carrier = *m_lines[existing];
  // A name already carried by a line without UTC use, or by one of the other letter, belongs to a
  // different signal and is not taken over.
  if (!carrier.IsUsedAs(kUtcKind) || carrier.GetType() != letter) return kRefused;
  // The last argument is the overwrite flag. A required bit makes the target's occupant move aside
  // first, while one that is not required replaces the occupant's usage.
  if (MoveSignalTo(existing, target, notRequired) != kDone) return kRefused;
  // The move brought the signal's earlier UTC index along, so it is cleared before the new one is
  // set. Otherwise the line would answer for two bits.
  line.ClearUsageKind(kUtcKind);
  line.SetUsage(kUtcKind, index);
  if (!notRequired) line.SetRequired(1);
  return kDone;
}

std::uint8_t CDInputsOutputs::AddExternalAssessor(const QString& name, int index) {
  // The index fixes the two lines: the "a" name goes on k and the "b" name on k + 1, so both must
  // exist.
  const std::uint8_t k = GetSdeDetectorLine(index);
  if (k == kNone || k + 1 >= GetNumIOLines()) return kRefused;
  const QString names[2] = {name + u'a', name + u'b'};
  for (int i = 0; i < 2; ++i) {
    // Both names are checked before any line is touched, so a name found elsewhere refuses the
    // request with the map unchanged.
    const std::uint8_t carrier = FindIOLineIndex(names[i]);
    if (carrier != kNone && carrier != k + i) return kRefused;
  }
  for (int i = 0; i < 2; ++i) {
    // A foreign occupant gives way, but not onto k or k + 1 when moved singly, as the other half
    // of the assessor needs that line.
    CDInOut& line = *m_lines[k + i];
    if (!line.IsUsedAs(kSdeKind) && !IsFreeLine(&line) && line.GetName() != names[i] &&
        !ClearOccupant(k + i, k, k + 1))
      return kRefused;
    line.SetName(names[i]);
    line.SetUsage(kSdeKind, index);
  }
  m_lines[k]->SetRequired(1);
  m_lines[k + 1]->SetRequired(1);
  return kDone;
}

std::uint8_t CDInputsOutputs::AddInternalAssessor(const QString& name, int index, char letter,
                                                  std::uint8_t& noted) {
  // Here the detector line is only where the search starts. Each of the two names gets its own
  // line from there to the last, and they need not be neighbours.
  const std::uint8_t k = GetSdeDetectorLine(index);
  if (k == kNone) return kRefused;
  const int last = GetNumIOLines() - 1;
  for (const QChar suffix : {QChar(u'a'), QChar(u'b')}) {
    const QString lineName = name + suffix;
    std::uint8_t kept = 0;
    CDInOut* line = GetLineForName(lineName, letter, k, last, kSdeKind, kept, CCardInfo::kAnySerialCard);
    if (!line) return kRefused;
    line->SetName(lineName);
    line->SetUsage(kSdeKind, index);
    line->SetBackplane(line->GetCardType() == CCardInfo::kBackplane16_0 ? 1 : 0);
    if (kept == 0) line->SetRequired(1);
    // Only the "a" line on 248-line hardware is offered for a U/D partner. AddIOName uses it only
    // if a pair was asked for.
    if (suffix == u'a' && Is248LineHardware()) noted = FindIOLineIndex(lineName);
  }
  return kDone;
}

std::uint8_t CDInputsOutputs::AddOtherName(const QString& name, int kind, int index, char letter, bool udPair,
                                           std::uint8_t& noted) {
  CDInOut* line = nullptr;
  if (udPair) {
    std::uint8_t n = FindIOLineIndex(name);
    if (n != kNone && m_lines[n]->GetType() != letter) return kRefused;
    if (n == kNone) n = VacateInputPair(0, CCardInfo::kAnySerialCard);
    // The partner is the next line of the same port.
    if (n == kNone || (n + 1) % kLinesPerPort == 0) return kRefused;
    line = m_lines[n].get();
    noted = n;
  } else if (CDInOut* carrier = FindIOLine(name)) {
    // A name already on a line is not given a second one. The new use is added to that line,
    // provided the letter agrees.
    if (carrier->GetType() != letter) return kRefused;
    line = carrier;
  } else {
    line = FindFreeLineOfType(letter, CCardInfo::kAnySerialCard);
    if (!line) return kRefused;
  }
  NameLine(*line, name, kind, index, true);
  return kDone;
}

std::uint8_t CDInputsOutputs::RenameIOName(const QString& oldName, const QString& newName, int kind,
                                           int index, char letter, bool externalSde, bool keep) {
  // An assessor is stored under its name plus "a" and "b", so the "a" line stands for the pair in
  // both lookups.
  const bool assessor = kind == kSdeKind || kind == kSdePairKind;
  const QString oldLookup = assessor ? oldName + u'a' : oldName;
  const QString newLookup = assessor ? newName + u'a' : newName;
  const CDInOut* oldLine = FindIOLine(oldLookup);
  // A missing old name is reported but does not stop the rename, which carries on by adding the
  // new name. Renaming in place is tried only while the new name has no line, so that two lines
  // never end up with one name.
  if (!oldLine)
    ShowDeveloperText(QStringLiteral("IO Name changed \n but Old IO Name not Found \n Name is ") + oldName);
  else if (!FindIOLine(newLookup) && RenameInPlace(oldName, newName, kind, index, letter))
    return kDone;
  const bool udPair = oldLine && oldLine->GetUDSet() != 0;
  // The new name is added before the old one is removed, so a refusal leaves the old signal in
  // place. With keep set, the old name stays and the new one is added as not required.
  const std::uint8_t added = AddIOName(newName, kind, index, letter, udPair, externalSde, keep);
  if (added != kDone || keep) return added;
  return RemoveIOName(oldName, kind, index, letter);
}

// False tells RenameIOName to add the new name on a line of its own and then deal with the old
// one.
bool CDInputsOutputs::RenameInPlace(const QString& oldName, const QString& newName, int kind, int index,
                                    char letter) {
  // Must run before the line itself is renamed, since it recognises the partner by the line's
  // current name plus "u". SetUDPair finds the partner by that name when the pair is switched off,
  // so the two names have to change together.
  const auto renamePartner = [this](int n, const QString& name) {
    CDInOut* line = m_lines[n].get();
    CDInOut* partner = GetIOLine(n + 1);
    if (line->GetUDSet() != 0 && partner && partner->GetName() == line->GetName() + u'u')
      partner->SetName(name + u'u');
  };
  if (kind == kUtcKind) {
    const std::uint8_t n = FindIOLineIndex(oldName);
    // A UTC signal may be renamed in place only if it already sits on the line its index is wired
    // to.
    if (n == kNone || n != GetNthAvailableLine(index, letter, GetUTCFirstLine())) return false;
    CDInOut& line = *m_lines[n];
    if (!line.IsUsedAs(kUtcKind) && line.IsUsed()) return false;
    renamePartner(n, newName);
    line.SetName(newName);
    line.SetUsage(kUtcKind, index);
    return true;
  }
  if (kind == kSdeKind) {
    const std::uint8_t k = GetSdeDetectorLine(index);
    if (k == kNone || FindIOLineIndex(oldName + u'a') != k || FindIOLineIndex(oldName + u'b') != k + 1)
      return false;
    for (int i = 0; i < 2; ++i) {
      CDInOut& line = *m_lines[k + i];
      if (!line.IsUsedAs(kSdeKind)) continue;
      line.SetName(newName + (i == 0 ? u'a' : u'b'));
      line.SetUsage(kSdeKind, index);
    }
    return true;
  }
  if (kind == kSdePairKind) {
    CDInOut* lines[2] = {FindIOLine(oldName + u'a'), FindIOLine(oldName + u'b')};
    if (!lines[0] || !lines[1]) return false;
    for (int i = 0; i < 2; ++i) {
      CDInOut& line = *lines[i];
      // The use being renamed is taken off first, so whatever IsUsed still reports must be another
      // use sharing the line.
      line.ClearUsage(kSdeKind, index);
      if (line.IsUsed() || line.GetType() != letter) {
        // Shared with another use: the line keeps its use and the new name
        // gets lines of its own.
        line.SetUsage(kSdeKind, index);
        return false;
      }
      line.SetName(newName + (i == 0 ? u'a' : u'b'));
      line.SetUsage(kSdeKind, index);
    }
    return true;
  }
  const std::uint8_t n = FindIOLineIndex(oldName);
  if (n == kNone) return false;
  CDInOut& line = *m_lines[n];
  // The same test as for assessors: with this use removed, any remaining use means the line is
  // shared. The use is then put back and the old name stays for the others.
  line.ClearUsage(kind, index);
  if (line.IsUsed() || line.GetType() != letter) {
    line.SetUsage(kind, index);
    return false;
  }
  renamePartner(n, newName);
  line.SetName(newName);
  line.SetUsage(kind, index);
  return true;
}

// ---------------------------------------------------------------- OTU

void CDInputsOutputs::AddUtcBitNames(bool control, QStringList* refused) {
  const CDUTCSignals* utc = CDUTCSignals::GetPointer();
  if (!utc) return;
  for (int word = 0; word < kOtuWords; ++word)
    for (int bit = 0; bit < CDUTCSignals::kBitsPerWord; ++bit) {
      const QString name = control ? utc->GetControlBitName(word, bit) : utc->GetReplyBitName(word, bit);
      // An unnamed bit is skipped but still counts in the index, so the bits after it keep their
      // wired lines. Bit 0 of word 1 has index kBitsPerWord, whether or not word 0 is fully named.
      if (name.isEmpty()) continue;
      const std::uint8_t result =
          ChangeIOName(QString(), name, kUtcKind, word * CDUTCSignals::kBitsPerWord + bit,
                       control ? 'I' : 'O', false, false);
      if (result != kDone && refused) refused->append(name);
    }
}

int CDInputsOutputs::SetFreestandingOtu(bool on) {
  if (on) {
    // On 248-line hardware the UTC card has to be allocated before names are placed. If that
    // fails, 0 is returned and no name has been added.
    if (Is248LineHardware() && m_cards.AllocateUtcCard(1, 1) == 0) return 0;
    AddUtcBitNames(true, nullptr);
    AddUtcBitNames(false, nullptr);
    return 1;
  }
  // Switching off goes by the bit names, so a line whose bit has since been renamed elsewhere is
  // not found here.
  if (const CDUTCSignals* utc = CDUTCSignals::GetPointer())
    for (int word = 0; word < kOtuWords; ++word)
      for (int bit = 0; bit < CDUTCSignals::kBitsPerWord; ++bit)
        for (const QString& name : {utc->GetControlBitName(word, bit), utc->GetReplyBitName(word, bit)})
          if (!name.isEmpty())
            if (CDInOut* line = FindIOLine(name)) line->Clear();
  return 1;
}

void CDInputsOutputs::UpdateUtcSignals() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return;
  // An integral OTU takes precedence even if a free-standing one is also set. Serial UTC clears
  // the lines only without a free-standing OTU, and with none of the three the map is left alone.
  if (site->GetIntegOTUReqd() != 0 ||
      (site->GetSerialUTCReqd() != 0 && site->GetFreestandingOTUReqd() == 0)) {
    // The OTU takes the UTC bits itself: no line carries them any more.
    for (int n = 16; n < GetNumIOLines(); ++n)
      if (m_lines[n] && m_lines[n]->IsUsedAs(kUtcKind)) m_lines[n]->Clear();
    return;
  }
  if (site->GetFreestandingOTUReqd() == 0) return;
  QStringList refused;
  // Refused control bits are gathered into one message, while refused reply bits are not reported.
  AddUtcBitNames(true, &refused);
  if (!refused.isEmpty())
    ShowComposedMessage(kNoLineText,
                        QStringLiteral("WARNING!\nNON Integral OTU has been selected.\n") +
                            FormatText(LoadText(kNoLineText), {refused.join(QStringLiteral(", "))}),
                        MessageIcon::Warning);
  AddUtcBitNames(false, nullptr);
}

// ---------------------------------------------------------------- re-placing

std::uint8_t CDInputsOutputs::ReAddSignal(const CDInOut& copy) {
  // Turns a saved line back into a request to add its signal. Callers clear the old line first, as
  // otherwise the name would be found there again. An unnamed line counts as done, so callers must
  // check for that case themselves.
  QString name = copy.GetName();
  if (name.isEmpty()) return kDone;
  int kind = kMiscKind;
  int index = 0;
  if (copy.IsUsedAs(kSdeKind)) {
    // The kind follows the arrangement required now, not the one in force when the copy was taken.
    // Removing the suffix turns "S1a" into "S1", and the add then places both "S1a" and "S1b".
    kind = IsExternalSdeRequired() ? kSdeKind : kSdePairKind;
    index = LowestBit(copy.GetUsedSDE());
    name.chop(1);  // the "a" or "b" of the assessor's two lines
  } else if (copy.IsUsedAs(kUtcKind)) {
    kind = kUtcKind;
    index = LowestBit(copy.GetUsedUTC());
  }
  // The U/D state is passed on so that the partner line is made again along with the signal.
  return ChangeIOName(QString(), name, kind, index, copy.GetType(), copy.GetUDSet() != 0, false);
}

void CDInputsOutputs::OnSdeSaChanged(bool sdeSaRequired, bool addBack) {
  const CDSdeSa* sdeSa = CDSdeSa::GetPointer();
  if (!sdeSa) return;
  const std::uint8_t internal = sdeSa->GetInternalSDE();
  QStringList names;
  for (int i = 0; i < sdeSa->GetNumberOfAssessors(); ++i) names << sdeSa->GetAssessorInputName(i);

  // Picks the arrangement whose lines must go. Internal 0 removes the internal pairs, internal 1
  // removes the external lines if SDE/SA is required and the pairs if not, and other values remove
  // nothing.
  int removeKind = 0;
  if (internal == 0 || (internal == 1 && !sdeSaRequired))
    removeKind = kSdePairKind;
  else if (internal == 1)
    removeKind = kSdeKind;
  if (removeKind != 0)
    for (int i = 0; i < names.size(); ++i)
      ChangeIOName(names[i], QString(), removeKind, i, 'I', false, false);

  const bool lines248 = Is248LineHardware();
  // The card change comes before the re-laying, which sizes the lines and builds the port table
  // for the new hardware.
  if (lines248) m_cards.UpdateSdeCard(sdeSaRequired, internal == 0);
  ReMaptoHardware(lines248 ? 0 : 1);

  // Names go back only after the re-laying, when the lines of the new arrangement exist. An empty
  // assessor name passes through ChangeIOName without effect.
  if (sdeSaRequired && addBack)
    for (int i = 0; i < names.size(); ++i)
      ChangeIOName(QString(), names[i], internal == 0 ? kSdeKind : kSdePairKind, i, 'I', false, false);
}
