#include "facilities/InputsOutputs.h"

#include <algorithm>
#include <new>
#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChange.h"
#include "datamodel/UnreadLines.h"
#include "facilities/CrossingSignalName.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kUnmatchedLineText =
    42049;                         // "Load failed to find match for (or failed to load) the following: "
constexpr int kPhaseText = 41776;  // "Phase"
constexpr int kDrivesPerPhase = 3;
constexpr int kLinesPerPort = 8;
// More named outputs than this ask for a 24/16 card in the default layout.
constexpr int kOutputsOfSmallCards = 4;
const QString kLineKey = QStringLiteral("IOLine");
const QString kAspectKey = QStringLiteral("Aspect");
const QString kCardDataKey = QStringLiteral("IOCardData");
const QString kManualAllocKey = QStringLiteral("ManualAlloc");
const QString kLinesNotCreated =
    QStringLiteral("Failed to Create ALL of I/O Array CDInputsOutputs Construction");

// The messages of the line reader name the class as it always has.
// Shown under the number of its main text; the line is only an argument.
void ReportUnmatchedIOLine(const QString& line) {
  // A line of a place the section has not is lost to a save: the load names it.
  if (UnreadLineLog* log = UnreadLineLog::Active())
    log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
  if (!DebugFlags::Passes(DebugFlags::Gate::AnyNonZero)) return;
  MessageRequest request;
  request.stringId = kUnmatchedLineText;
  request.text = QStringLiteral("CDInputOutputs::") + LoadText(kUnmatchedLineText) + line;
  request.developer = true;
  UiServices::Get().ShowMessage(request);
}

const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

bool IsRaskOrKelmo(const CDConfigGeneral& general) { return general.IsRask() || general.IsKelmoNotElv(); }

// The number in key = prefix + number + ":", written as "%d" writes it
// (so "IOLine05:" names no line); -1 when the key is not of that form.
int IndexInKey(const QString& key, const QString& prefix, int limit) {
  if (!key.startsWith(prefix) || !key.endsWith(u':')) return -1;
  const QStringView digits = QStringView(key).mid(prefix.size(), key.size() - prefix.size() - 1);
  if (digits.isEmpty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == u'0')) return -1;
  int value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value < limit ? value : -1;
}

// The position p as the mask of its p + 1 low bits.
std::uint32_t PositionMask(std::uint8_t position) {
  return position >= 31 ? 0xFFFFFFFFu : (std::uint32_t(1) << (position + 1)) - 1;
}

// Reads the values of a card line one after another: each is the text up
// to the next "," read as "%d"; a value whose text is missing or holds no
// number keeps the value read before.
class CardValueReader {
 public:
  CardValueReader(const QString& line, qsizetype from) : line_(line), pos_(from) {}
  std::int64_t Next(std::int64_t previous) {
    if (pos_ >= line_.size()) {
      // The line ends before this value: it takes the one read before.
      cut_ = true;
      return previous;
    }
    qsizetype end = line_.indexOf(u',', pos_);
    if (end < 0) end = line_.size();
    std::int64_t value = previous;
    const QString item = line_.mid(pos_, end - pos_);
    pos_ = end + 1;
    ++place_;
    if (CDConfigItem::ReadWholeEntry(item, 32, value)) return value;
    // A value that is not a whole number keeps the one before; the load names it.
    places_.append(place_);
    texts_.append(item.trimmed());
    return previous;
  }
  // Notes the values not read, each in its place on the line (1 first; the
  // first of the line is `firstPlace`).
  // A line cut short is named as read in part.
  void NoteUnread(int firstPlace) const {
    QList<int> places;
    for (int place : places_) places.append(place + firstPlace - 1);
    if (!places.isEmpty()) CDConfigItem::NoteUnreadEntries(line_, CDConfigItem::KeyOf(line_), places, texts_);
    if (cut_) CDConfigItem::NoteShortLine(line_, CDConfigItem::KeyOf(line_));
  }

 private:
  const QString& line_;
  qsizetype pos_;
  int place_ = 0;
  bool cut_ = false;
  QList<int> places_;
  QStringList texts_;
};

}  // namespace

QString CDInputsOutputs::GetSectionHeader() { return QStringLiteral("[I/O]"); }

// ---------------------------------------------------------------- life

CDInputsOutputs::CDInputsOutputs() {
  // The lines are sized and mapped by the controller model, so the general
  // configuration must exist first.
  CDConfigGeneral::GetInstance();
  CreateLines(0, kLines92, false);
  SizeIOLines();
  BuildPortTable(1);
  m_aspectDrives.Build();
  // The drives and the lines' phase masks now cover the phases there are.
  CAspectDriveList::SetAbsorbedRealPhases(CDPhases::NumRealPhases());
  CAspectDriveList::SetAbsorbedDummyPhases(CDPhases::NumDummyPhases());
}

CDInputsOutputs::~CDInputsOutputs() {
  m_lines.clear();
  m_aspectDrives.m_drives.clear();
  CAspectDriveList::ResetAbsorbedPhases();
}

bool CDInputsOutputs::CreateLines(int from, int to, bool alwaysReport) {
  try {
    if (static_cast<int>(m_lines.size()) < to) m_lines.resize(std::size_t(to));
    for (int i = from; i < to; ++i)
      if (!m_lines[i]) m_lines[i] = std::make_unique<CDInOut>();
    return true;
  } catch (const std::bad_alloc&) {
    ShowDeveloperText(kLinesNotCreated,
                      alwaysReport ? DebugFlags::Gate::Always : DebugFlags::Gate::AnyNonZero);
    return false;
  }
}

// ---------------------------------------------------------------- hardware

bool CDInputsOutputs::Is248LineHardware() {
  const CDConfigGeneral* general = General();
  return general && general->IsAnyVimboOrKelmoElvOrAnyPelko();
}

int CDInputsOutputs::GetMaxNumIOLines() {
  if (!General()) return 0;
  return Is248LineHardware() ? kLines248 : kLines96;
}

void CDInputsOutputs::SizeIOLines() {
  const CDConfigGeneral* general = General();
  if (!general) return;
  const int count = GetNumIOLines();
  if (Is248LineHardware()) {
    if (count <= kLines248 + 1) {
      m_lines.resize(std::min(count, kLines248));
      CreateLines(count, kLines248, true);
    }
  } else if (IsRaskOrKelmo(*general)) {
    if (count <= kLines92 + 1)
      CreateLines(count, kLines96, false);
    else if (count > kLines96)
      m_lines.resize(kLines96);
  } else if (count > kLines92) {
    m_lines.resize(kLines92);
  }
}

void CDInputsOutputs::BuildPortTable(int mode) {
  m_ports.resize(kPorts);
  if (!General()) return;
  if (!Is248LineHardware())
    BuildFixedPortTable();
  else if (mode == 1)
    BuildDefaultCardLayout();
  else {
    m_ports.clear();
    for (const CCardInfo& card : m_cards.Cards()) card.AddPorts(m_ports);
  }
  MapLinesToPorts();
}

void CDInputsOutputs::MapLinesToPorts() {
  const bool lines248 = Is248LineHardware();
  const int lines = std::min(GetNumIOLines(), kPorts * kLinesPerPort);
  for (int k = 0; k < lines; ++k) {
    CDInOut* line = m_lines[k].get();
    if (!line) continue;
    const int port = k / kLinesPerPort;
    if (port >= static_cast<int>(m_ports.size())) {
      // No card gives this port: the line is on no hardware.
      line->SetPort(kNone);
      line->SetBit(kNone);
      line->SetBitMask(0);
      line->SetAvailable(0);
      line->SetCardType(kNone);
      continue;
    }
    const CPortLookup& record = m_ports[port];
    const auto bit = static_cast<std::uint8_t>(k % kLinesPerPort);
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    line->SetType(record.m_type);
    line->SetPort(static_cast<std::uint8_t>(port));
    line->SetBit(bit);
    line->SetBitMask(mask);
    line->SetAvailable(static_cast<std::uint8_t>(mask & record.m_lines));
    line->SetCardType(lines248 ? static_cast<std::uint8_t>(record.m_cardType) : kNone);
  }
}

void CDInputsOutputs::BuildFixedPortTable() {
  const CDSiteData* site = CDSiteData::GetPointer();
  const bool externalSde = site && site->IsSdeSaReqd(1) != 0;
  const int ports = site ? kPorts : kLines96 / kLinesPerPort;
  for (int port = 0; port < ports; ++port) {
    const bool output = externalSde ? (port == 4 || port == 5 || port == 10 || port == 11)
                                    : (port == 4 || port == 5 || port == 8 || port == 9 || port == 11);
    m_ports[port] = {output ? 'O' : 'I', 0xFF, CCardInfo::kUnused};
  }
}

void CDInputsOutputs::AddCard(std::uint32_t type, std::uint32_t sde, std::uint32_t utc) {
  CCardInfo card;
  card.m_type = type;
  card.m_sde = sde;
  card.m_utc = utc;
  m_cards.Add(card);
  card.AddPorts(m_ports);
}

void CDInputsOutputs::BuildDefaultCardLayout() {
  m_cards.RemoveAll();
  m_ports.clear();
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDConfigGeneral* general = General();
  if (!site || !general) return;
  const int backplaneCards = GetNumBackplaneCards();
  const bool utcNeeded = site->GetUTCReqd() == 1 && site->GetFreestandingOTUReqd() == 1;

  bool sdeTaken = true;
  if (site->IsSdeSaReqd(1) != 0)
    AddCard(CCardInfo::kExternalSde32_0, 1, 0);
  else if (general->IsKelmoElv())
    AddCard(CCardInfo::kSerial24_4, 1, 0);
  else {
    sdeTaken = false;
    if (general->IsAnyPelko() && general->GetCpuIo() != 0) AddCard(CCardInfo::kSerial24_4, 0, 0);
  }
  for (int i = 0; i < backplaneCards; ++i) AddCard(CCardInfo::kBackplane16_0, 0, 0);

  int remaining = kPorts - static_cast<int>(m_ports.size());
  if (remaining != 0) {
    int namedOutputs = 0;
    for (const auto& line : m_lines)
      if (line && line->IsType('O') && !line->GetName().isEmpty()) ++namedOutputs;
    bool manyOutputs = namedOutputs > kOutputsOfSmallCards;
    bool utcCardMade = false;
    for (;;) {
      CCardInfo card;
      if ((!utcCardMade && utcNeeded) || manyOutputs) {
        card.m_type = CCardInfo::kSerial24_16;
        card.m_utc = 1;
        utcCardMade = true;
        manyOutputs = false;
      } else {
        card.m_type = CCardInfo::kSerial24_4;
        if (!sdeTaken) card.m_sde = 1;
      }
      if (card.GetNumPorts() >= remaining) break;
      if (card.m_sde != 0) sdeTaken = true;
      AddCard(card.m_type, card.m_sde, card.m_utc);
      remaining -= card.GetNumPorts();
    }
  }
  while (static_cast<int>(m_ports.size()) < kPorts) AddCard(CCardInfo::kUnused, 0, 0);
}

CPortLookup CDInputsOutputs::GetPortEntry(int n) const {
  if (n < 0 || n >= static_cast<int>(m_ports.size()))
    ThrowIndexOutsideArray(n, static_cast<long long>(m_ports.size()));
  return m_ports[n];
}

CDInOut* CDInputsOutputs::GetIOLine(int n) const {
  if (n < 0 || n >= GetNumIOLines()) return nullptr;
  return m_lines[n].get();
}

void CDInputsOutputs::ReplaceIOLines(IOLineArray* lines) {
  if (lines) m_lines = std::move(*lines);
}

// ---------------------------------------------------------------- section

void CDInputsOutputs::CalculateCrc(std::uint8_t* crc) {
  for (const auto& line : m_lines)
    if (line) line->CalculateCrc(crc);
  for (const auto& drive : m_aspectDrives.m_drives)
    if (drive) drive->CalculateCrc(crc);
  if (!Is248LineHardware()) return;
  for (const CCardInfo& card : m_cards.Cards()) {
    const auto type = static_cast<std::uint8_t>(card.m_type);
    AddByteToCrc(crc, &type);
  }
}

int CDInputsOutputs::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, GetSectionHeader(), [this](TextLineFile& out) {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      if (!m_lines[i]) continue;
      out.WriteString(kLineKey + QString::number(i) + u':');
      m_lines[i]->Save(out);
      out.WriteString(QStringLiteral("\n"));
    }
    for (std::size_t j = 0; j < m_aspectDrives.m_drives.size(); ++j) {
      if (!m_aspectDrives.m_drives[j]) continue;
      out.WriteString(kAspectKey + QString::number(j) + u':');
      m_aspectDrives.m_drives[j]->Save(out);
      out.WriteString(QStringLiteral("\n"));
    }
    if (!Is248LineHardware()) return;
    QString cards = kCardDataKey + u':' + QString::number(m_cards.GetSize()) + u',';
    QString manual = kManualAllocKey + u':';
    for (const CCardInfo& card : m_cards.Cards()) {
      cards += QStringLiteral("%1,%2,%3,").arg(card.m_type).arg(card.m_sde).arg(card.m_utc);
      manual += QString::number(card.m_manualAlloc) + u',';
    }
    out.WriteString(cards + u'\n');
    out.WriteString(manual + u'\n');
  });
}

int CDInputsOutputs::Load(TextLineFile& file) {
  const bool lines248 = Is248LineHardware();
  // The cards of the section's "IOCardData" line; kNoCardData until one is read.
  int loadedCards = kNoCardData;
  const int result = LoadSection(
      file, kClassName, [&](const QString& line) { return TakeLoadedLine(line, lines248, loadedCards); },
      UnmatchedLine::Ignore);
  if (result != 0) return result;
  // A line's port, bit, type letter and card type follow from the port table;
  // the values its IOLine text gave are those of the hardware it was saved
  // for. On 248-line hardware the cards decide: a section without a card
  // layout (a file whose model was changed by hand from a 96-line one) keeps
  // the default layout the object was made with, and a card line read before
  // the lines is applied to them too. Otherwise the lines would be saved with
  // ports of other hardware beside a card layout that remaps them on the next
  // load. A layout of no cards leaves the table, and the lines, as they were.
  if (lines248 && loadedCards != 0) MapLinesToPorts();
  for (const auto& line : m_lines)
    if (line && line->GetUDSet() != 0) ++m_udCount;
  m_aspectDrives.CountAbsorbedPhases();
  return 0;
}

bool CDInputsOutputs::TakeLoadedLine(const QString& line, bool lines248, int& loadedCards) {
  const QString key = KeyOf(line);
  if (key.contains(kLineKey)) {
    const int index = IndexInKey(key, kLineKey, GetNumIOLines());
    if (index < 0)
      ReportUnmatchedIOLine(line);
    else if (!m_lines[index])
      ShowDeveloperText(
          QStringLiteral("Tried To Load An Object Which did not exist During CDInputOutputs::Load"));
    else
      m_lines[index]->LoadLine(line, lines248);
  } else if (key.contains(kAspectKey)) {
    const int index = IndexInKey(key, kAspectKey, CAspectDriveList::kMaxDrives);
    if (index < 0) {
      ReportUnmatchedIOLine(line);
      return true;
    }
    auto& drives = m_aspectDrives.m_drives;
    try {
      if (static_cast<int>(drives.size()) <= index) drives.resize(std::size_t(index) + 1);
      if (!drives[index]) drives[index] = std::make_unique<CDAspectDrive>();
      drives[index]->LoadLine(line);
    } catch (const std::bad_alloc&) {
      ShowDeveloperText(QStringLiteral("Failed to Create ALL of Aspect Objects in CDInputsOutputs Load"));
    }
  } else if (key.contains(kCardDataKey)) {
    LoadCardData(line, loadedCards);
  } else if (key.contains(kManualAllocKey)) {
    LoadManualAlloc(line, loadedCards);
  } else {
    // A line of none of the four kinds is no line of the section: a save
    // would drop it, so the load names it.
    ReportUnmatchedIOLine(line);
  }
  return true;
}

void CDInputsOutputs::LoadCardData(const QString& line, int& loadedCards) {
  const qsizetype from = KeyOf(line).size();
  qsizetype end = line.indexOf(u',', from);
  if (end < 0) end = line.size();
  std::int64_t count = 0;
  // A chain holds at most one card a port: a larger count is no layout.
  if (!ReadWholeEntry(QStringView(line).mid(from, end - from), 32, count) || count < 0 || count > kMaxCards) {
    // The count is the length of the list: without it no card has its place,
    // and the layout held is kept whole.
    NoteUnreadEntries(line, KeyOf(line), {1}, {line.mid(from, end - from).trimmed()}, true);
    loadedCards = kCardDataUnread;
    return;
  }
  loadedCards = static_cast<int>(count);
  m_cards.RemoveAll();
  CardValueReader values(line, end + 1);
  std::int64_t type = 0, sde = 0, utc = 0;
  for (int i = 0; i < loadedCards; ++i) {
    type = values.Next(type);
    sde = values.Next(sde);
    utc = values.Next(utc);
    CCardInfo card;
    card.m_type = static_cast<std::uint32_t>(type);
    card.m_sde = static_cast<std::uint32_t>(sde);
    card.m_utc = static_cast<std::uint32_t>(utc);
    m_cards.Add(card);
  }
  values.NoteUnread(2);
  if (loadedCards > 0) BuildPortTable(0);
}

void CDInputsOutputs::LoadManualAlloc(const QString& line, int loadedCards) {
  if (loadedCards == kCardDataUnread) {
    // The cards these flags belong to could not be read: the layout held is
    // kept whole, with its own flags, and this line is left out.
    NoteUnreadEntries(line, KeyOf(line), {}, {}, true);
    return;
  }
  CardValueReader values(line, KeyOf(line).size());
  std::int64_t flag = 0;
  for (int i = 0; i < loadedCards && i < m_cards.GetSize(); ++i) {
    flag = values.Next(flag);
    m_cards.ElementAt(i).m_manualAlloc = static_cast<std::uint32_t>(flag);
  }
  values.NoteUnread(1);
}

// ---------------------------------------------------------------- crossing signals

namespace {

// The usage kind of the crossing signals, whose bits stand in the phase mask.
constexpr int kCrossingKind = 12;

// The line names of the crossing signals that hold a stream number: the PV1
// link input of each stream (a "*" reference names no line) and the kerbside
// mat test output, whose number is the stream count.
QStringList StreamNumberedNames() {
  QStringList names;
  for (int t = 0; t < CDStreams::NumStreams(); ++t) {
    const CDStream* stream = CDStreams::GetStream(t);
    const QString name = stream ? *stream->GetPV1IONames() : QString();
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('*'))) names.append(name);
  }
  if (const CDSiteData* site = CDSiteData::GetPointer()) {
    const QString mat = CrossingLineName(*site->GetKerbsideMatTestOutput());
    if (!mat.isEmpty()) names.append(mat);
  }
  return names;
}

// The lines of those signals.
std::vector<CDInOut*> StreamNumberedLines(const CDInputsOutputs& io) {
  std::vector<CDInOut*> lines;
  for (const QString& name : StreamNumberedNames()) {
    CDInOut* line = io.FindIOLine(name);
    if (line && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  return lines;
}

// Whether a line name is that of an input of a phase.
bool NamesPhaseInput(const QString& lineName) {
  for (int p = 0; p < CDPhases::NumPhases(); ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) continue;
    for (const QStringList* names :
         {&phase->GetVADemInputs(), &phase->GetVAExtInputs(), &phase->GetUTCDemInputs(),
          &phase->GetUTCExtInputs(), &phase->GetOnCrossInputs(), &phase->GetKerbsideInputs()})
      for (const QString& name : *names)
        if (!name.isEmpty() && (name == lineName || CrossingLineName(name) == lineName)) return true;
  }
  return false;
}

void SetStreamNumbers(CDInOut& line, std::uint32_t mask) {
  line.ClearUsageKind(kCrossingKind);
  line.AddUsageBits(kCrossingKind, mask);
}

// Keeps the stream numbers of the crossing signals through a phase event.
class KeptStreamNumbers {
 public:
  explicit KeptStreamNumbers(const CDInputsOutputs& io) : m_lines(StreamNumberedLines(io)) {
    for (const CDInOut* line : m_lines) m_masks.push_back(line->GetUsedPhase());
  }
  ~KeptStreamNumbers() {
    for (std::size_t i = 0; i < m_lines.size(); ++i) SetStreamNumbers(*m_lines[i], m_masks[i]);
  }
  KeptStreamNumbers(const KeptStreamNumbers&) = delete;
  KeptStreamNumbers& operator=(const KeptStreamNumbers&) = delete;

 private:
  std::vector<CDInOut*> m_lines;
  std::vector<std::uint32_t> m_masks;
};

// The stream events: the crossing signals that hold a stream number follow
// the streams; the deleted stream's PV1 input keeps no usage of it.
void FollowStreams(int position, bool inserted) {
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || position < 0 || position >= 32) return;
  const auto bit = static_cast<std::uint8_t>(position);
  const std::vector<CDInOut*> lines = StreamNumberedLines(*io);
  if (!inserted) {
    // The deleted stream's PV1 input: a named input that still holds the
    // stream's number and that no crossing signal or phase names now.
    for (const auto& line : io->m_lines) {
      if (!line || !line->IsType('I') || line->GetName().isEmpty() ||
          (line->GetUsedPhase() >> bit & 1u) == 0 ||
          std::find(lines.begin(), lines.end(), line.get()) != lines.end() ||
          NamesPhaseInput(line->GetName()))
        continue;
      line->ClearUsage(kCrossingKind, bit);
    }
  }
  for (CDInOut* line : lines) {
    std::uint32_t mask = line->GetUsedPhase();
    if (inserted)
      CDConfigItem::InsertMaskBit(&mask, bit);
    else
      CDConfigItem::RemoveMaskBit(&mask, bit);
    SetStreamNumbers(*line, mask);
  }
}

}  // namespace

// ---------------------------------------------------------------- phases

void CDInputsOutputs::OpenPhaseBit(std::uint8_t position) {
  if (position >= 32) return;
  const KeptStreamNumbers kept(*this);
  for (const auto& line : m_lines)
    if (line) line->InsertPhaseBit(PositionMask(position));
}

void CDInputsOutputs::ClosePhaseBit(std::uint8_t position) {
  if (position >= 32) return;
  const KeptStreamNumbers kept(*this);
  for (const auto& line : m_lines)
    if (line) line->RemovePhaseBit(PositionMask(position));
}

namespace {

void RebuildSignDrives() {
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (io && site) io->m_aspectDrives.SetNumSwitchedSigns(site->GetNoSwitchedSigns());
}

void ReportOutsideGroup(const char* group, const char* operation) {
  ShowDeveloperText(FormatText(QStringLiteral("Position is not with the Group of current %s Phases %s::%s"),
                               {QString::fromLatin1(group), QString::fromLatin1(CDInputsOutputs::kClassName),
                                QString::fromLatin1(operation)}),
                    DebugFlags::Gate::PhaseStructure);
}

// Absorbs real phases up to the real count: three "Phase" drives at the
// front and a mask bit for each, the first bit at position, the others at
// the end of the real group.
void AbsorbRealPhases(std::uint8_t position) {
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const std::uint8_t real = CDPhases::NumRealPhases();
  bool first = true;
  while (CAspectDriveList::GetAbsorbedRealPhases() < real) {
    if (io) {
      auto& drives = io->m_aspectDrives.m_drives;
      try {
        for (int colour = 0; colour < kDrivesPerPhase; ++colour) {
          auto drive = std::make_unique<CDAspectDrive>();
          drive->SetUse(LoadText(kPhaseText));
          drives.insert(drives.begin(), std::move(drive));
        }
      } catch (const std::bad_alloc&) {
        ShowDeveloperText(
            QStringLiteral("Failed to Create ALL of Aspect Objects in CDInputsOutputs Construction"));
      }
    }
    CAspectDriveList::SetAbsorbedRealPhases(CAspectDriveList::GetAbsorbedRealPhases() + 1);
    if (io) {
      const std::uint8_t bit = first ? position : static_cast<std::uint8_t>(real - 1);
      const KeptStreamNumbers kept(*io);
      for (const auto& line : io->m_lines)
        if (line && bit < 32) line->InsertPhaseBit(PositionMask(bit));
    }
    first = false;
  }
  RebuildSignDrives();
}

// Takes the three phase drives of a deleted real phase off the front.
void RemovePhaseDrives(CDInputsOutputs& io) {
  auto& drives = io.m_aspectDrives.m_drives;
  drives.erase(drives.begin(),
               drives.begin() + std::min<std::ptrdiff_t>(kDrivesPerPhase, std::ptrdiff_t(drives.size())));
}

void AbsorbDummyPhases(std::uint8_t position) {
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  bool first = true;
  while (CAspectDriveList::GetAbsorbedDummyPhases() < CDPhases::NumDummyPhases()) {
    CAspectDriveList::SetAbsorbedDummyPhases(CAspectDriveList::GetAbsorbedDummyPhases() + 1);
    if (io) {
      const int phases = CDPhases::NumPhases();
      const std::uint8_t end = phases < 2 ? 0 : static_cast<std::uint8_t>(phases - 1);
      const std::uint8_t bit = first ? position : end;
      const KeptStreamNumbers kept(*io);
      for (const auto& line : io->m_lines)
        if (line && bit < 32) line->InsertPhaseBit(PositionMask(bit));
    }
    first = false;
  }
}

void DecreaseAbsorbed(bool real) {
  if (real) {
    const std::uint8_t count = CAspectDriveList::GetAbsorbedRealPhases();
    if (count > 0) CAspectDriveList::SetAbsorbedRealPhases(count - 1);
  } else {
    const std::uint8_t count = CAspectDriveList::GetAbsorbedDummyPhases();
    if (count > 0) CAspectDriveList::SetAbsorbedDummyPhases(count - 1);
  }
}

}  // namespace

void CDInputsOutputs::AppendRealPhase() {
  const std::uint8_t real = CDPhases::NumRealPhases();
  AbsorbRealPhases(real == 0 ? 0 : static_cast<std::uint8_t>(real - 1));
}

void CDInputsOutputs::AddRealPhase(std::uint8_t position) {
  if (position >= CDPhases::NumRealPhases()) {
    ReportOutsideGroup("Real", "AddRealPhaseAt");
    return;
  }
  AbsorbRealPhases(position);
}

void CDInputsOutputs::DelPhaseAt(std::uint8_t position) {
  CDInputsOutputs* io = GetPointer();
  if (!io) return;
  if (position > CDPhases::NumRealPhases()) {
    ReportOutsideGroup("Real", "DelPhaseAt");
    return;
  }
  RemovePhaseDrives(*io);
  io->ClosePhaseBit(position);
  DecreaseAbsorbed(true);
  RebuildSignDrives();
}

void CDInputsOutputs::DelLastRealPhase() {
  CDInputsOutputs* io = GetPointer();
  if (!io) return;
  RemovePhaseDrives(*io);
  io->ClosePhaseBit(CDPhases::NumRealPhases());
  DecreaseAbsorbed(true);
  RebuildSignDrives();
}

void CDInputsOutputs::AppendDummyPhase() {
  const int phases = CDPhases::NumPhases();
  AbsorbDummyPhases(phases < 2 ? 0 : static_cast<std::uint8_t>(phases - 1));
}

void CDInputsOutputs::AddDummyPhaseAt(std::uint8_t position) {
  if (position < CDPhases::NumRealPhases() || position >= CDPhases::NumPhases()) {
    ReportOutsideGroup("Dummy", "AddDummyPhaseAt");
    return;
  }
  AbsorbDummyPhases(position);
}

void CDInputsOutputs::DeleteDummyPhaseAt(std::uint8_t position) {
  CDInputsOutputs* io = GetPointer();
  if (!io) return;
  if (position < CDPhases::NumRealPhases() || position > CDPhases::NumPhases()) {
    ReportOutsideGroup("Dummy", "DeleteDummyPhaseAt");
    return;
  }
  io->ClosePhaseBit(position);
  DecreaseAbsorbed(false);
}

void CDInputsOutputs::DelLastDummyPhase() {
  CDInputsOutputs* io = GetPointer();
  if (!io) return;
  io->ClosePhaseBit(CDPhases::NumPhases());
  DecreaseAbsorbed(false);
}

namespace {

// The phase events of the lines and aspect drives, and the stream events of
// the crossing signals.
class InputsOutputsHooks final : public PhaseEventHooks<CDInputsOutputs> {
 public:
  void AddStream() override { FollowStreams(CDStreams::NumStreams() - 1, true); }
  void AddStreamAt(std::uint8_t position) override { FollowStreams(position, true); }
  void DelStreamAt(std::uint8_t position) override { FollowStreams(position, false); }
  void DelLastStream() override { FollowStreams(CDStreams::NumStreams(), false); }
};

}  // namespace

StructureChange& CDInputsOutputs::StructureHooks() {
  static InputsOutputsHooks hooks;
  return hooks;
}
