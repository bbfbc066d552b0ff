/*
 * Holds the 8 lamp sequences of a configuration in fixed slots, reads and writes each as a
 * "[LampSequence]" section, and can fill a slot from a table of built-in UK sequences. New creates
 * the collection and hands out a free slot; Load fills that object, marks it in use and reorders
 * the collection by sequence id. The static key tables drive both directions: the constructor maps
 * each key to a member for Load, and Save walks the same tables. Save may first put the UK
 * built-ins back into the collection, so it can change other slots besides its own object.
 */
#include "datamodel/LampSequence.h"

#include <QRegularExpression>
#include <algorithm>
#include <new>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/OrderByNumber.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "foundation/UiServices.h"

namespace {

// "This has been changed to a U.K. controller therefore the first 6 lamp sequences have been defaulted to
// U.K."
constexpr int kSixDefaultedText = 42207;
// "... the first 3 lamp sequences have been defaulted to U.K. and the second 3 Cleared"
constexpr int kThreeDefaultedText = 42208;
// The selection "G" that files of an earlier format held as 8.
constexpr std::uint8_t kOldGreenOnlyStates = 8;
// The UK green arrow built-in carries the same value, so a converted old file and a fresh built-in
// agree on this selection.
constexpr std::uint8_t kGreenOnlyStates = 29;
// Colour lists never hold more steps than this.
constexpr std::uint8_t kMaxSteps = 32;

// Indexed by Transition, so the order must match the enum. The texts are also the stems of the
// file keys: changing one means lines of existing files are no longer recognised.
const char* const kPrefixes[CDLampSequence::kTransitionCount] = {
    "NormTROW",   "NormTNROW", "PowUpTROW",  "PowUpTNROW", "LmpOnTROW",
    "LmpOnTNROW", "OutPTTROW", "OutPTTNROW", "InToPTFROW", "InToPTFNROW",
};

// Ties a file key to its byte in m_bytes. The constructor uses the key for the load map, and Save
// uses the table order as the line order.
struct ByteKey {
  const char* key;
  CDLampSequence::ByteField field;
  std::uint8_t initial;
};

// The byte fields written at the head of every section, in file order.
const ByteKey kHeadFields[] = {
    {"SequenceId:", CDLampSequence::kSequenceId, 0},   {"Traffic:", CDLampSequence::kTraffic, 1},
    {"Pedestrian:", CDLampSequence::kPedestrian, 0},   {"GreenArrow:", CDLampSequence::kGreenArrow, 0},
    {"PelVehicle:", CDLampSequence::kPelVehicle, 0},   {"PelPedestrian:", CDLampSequence::kPelPedestrian, 0},
    {"AmberIsWait:", CDLampSequence::kAmberIsWait, 0}, {"Flexible:", CDLampSequence::kFlexible, 0},
};
// The steady colours, written only when not 0.
const ByteKey kSteadyColours[] = {
    {"AROWColour:", CDLampSequence::kAROWColour, 0},
    {"ANROWColour:", CDLampSequence::kANROWColour, 0},
    {"STDBYColour:", CDLampSequence::kSTDBYColour, 0},
};
// Stands apart from the head fields because its line comes last in the section, after the
// transitions.
const ByteKey kLampStates = {"LampStatesToBeMonitoredSelection:", CDLampSequence::kLampStatesToBeMonitored,
                             1};

const QString kTitleKey = QStringLiteral("SequenceTitle:");

// Joins prefix and suffix, so transition 0 gives "NormTROWColours:". The constructor and Save both
// build the key here, which keeps the keys read and written identical.
QString ColoursKey(int transition) {
  return QLatin1String(kPrefixes[transition]) + QStringLiteral("Colours:");
}
QString ActionsKey(int transition) {
  return QLatin1String(kPrefixes[transition]) + QStringLiteral("Actions:");
}

}  // namespace

// ---- the built-in sequences

// One step: its colour and its time text ("" for none).
struct Step {
  // Bits of CDLampSequence::Colour, written in decimal in the tables below: 96 is 0x60, red with
  // amber; 34 is 0x22, amber with its flashing bit; 17 is 0x11, green with its flashing bit.
  std::uint8_t colour;
  const char* time;
};
using Steps = std::array<Step, CDLampSequence::kStepsPerTransition>;

// Row layout of the built-in tables. These are positional aggregates, so a new member in the
// middle shifts the values of every table below.
struct CDLampSequence::BuiltIn {
  const char* title;
  ByteField type;
  std::uint8_t amberIsWait;
  std::uint8_t arowColour;  // steady colours at ROW and not at ROW; part-time is always 0
  std::uint8_t anrowColour;
  std::uint8_t lampStates;
  // The first eight transitions; the two into part-time are blank in every built-in.
  std::array<Steps, 8> steps;
};

namespace {

constexpr Step kNone = {0, ""};
constexpr Steps kBlankSteps = {kNone, kNone, kNone};

// The steps follow the Transition order: the first entry is NormTROW with red and amber for "2",
// the second NormTNROW with amber for "3". A step of colour 0 with a time is a real step with no
// lamp lit, unlike kNone, which has no time either.
const CDLampSequence::BuiltIn kUKTraffic = {
    "UK Traffic",
    CDLampSequence::kTraffic,
    0,
    16,
    64,
    1,
    {Steps{{{96, "2"}, kNone, kNone}}, Steps{{{32, "3"}, kNone, kNone}},
     Steps{{{0, "2"}, {0, "3"}, {0, "IGS"}}}, Steps{{{0, "2"}, {32, "3"}, kNone}},
     Steps{{{0, "7"}, {0, "3"}, {0, "IGS"}}}, Steps{{{0, "7"}, {32, "3"}, kNone}},
     Steps{{{0, "7"}, {0, "3"}, {0, "IGS"}}}, Steps{{{0, "7"}, {32, "3"}, kNone}}}};

const CDLampSequence::BuiltIn kUKPedestrian = {
    "UK Pedestrian",
    CDLampSequence::kPedestrian,
    1,
    16,
    64,
    10,
    {kBlankSteps, Steps{{{0, "PBT"}, kNone, kNone}}, Steps{{{0, "2"}, {64, "3"}, {64, "IGS"}}},
     Steps{{{0, "2"}, {64, "3"}, kNone}}, Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}},
     Steps{{{0, "7"}, {64, "3"}, kNone}}, Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}},
     Steps{{{0, "7"}, {64, "3"}, kNone}}}};

// Green is the only colour here: the steady colour not at ROW is 0 and no step lights a lamp, so
// the power-up steps carry times alone.
const CDLampSequence::BuiltIn kUKGreenArrow = {
    "UK GreenArrow",
    CDLampSequence::kGreenArrow,
    0,
    16,
    0,
    29,
    {kBlankSteps, kBlankSteps, Steps{{{0, "2"}, {0, "3"}, {0, "IGS"}}}, Steps{{{0, "2"}, {0, "3"}, kNone}},
     Steps{{{0, "7"}, {0, "3"}, {0, "IGS"}}}, Steps{{{0, "7"}, {0, "3"}, kNone}},
     Steps{{{0, "7"}, {0, "3"}, {0, "IGS"}}}, Steps{{{0, "7"}, {0, "3"}, kNone}}}};

const CDLampSequence::BuiltIn kUKFarSidePedestrian = {
    "UK Far Side Pedestrian",
    CDLampSequence::kPedestrian,
    1,
    16,
    64,
    10,
    {Steps{{{64, "PAR"}, kNone, kNone}}, Steps{{{0, "PBT"}, {0, "CMX"}, {64, "CRD"}}},
     Steps{{{0, "2"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "2"}, {64, "3"}, kNone}},
     Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "7"}, {64, "3"}, kNone}},
     Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "7"}, {64, "3"}, kNone}}}};

// Differs from the far side table only in its title and in NormTNROW: red shows from the "PBT"
// step on, where the far side has two dark steps before its red one.
const CDLampSequence::BuiltIn kUKNearSidePedestrian = {
    "UK Near Side Pedestrian",
    CDLampSequence::kPedestrian,
    1,
    16,
    64,
    10,
    {Steps{{{64, "PAR"}, kNone, kNone}}, Steps{{{64, "PBT"}, {64, "CMX"}, kNone}},
     Steps{{{0, "2"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "2"}, {64, "3"}, kNone}},
     Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "7"}, {64, "3"}, kNone}},
     Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "7"}, {64, "3"}, kNone}}}};

// Amber control 2 sets this apart from the ordinary traffic table. Its flashing amber steps use
// the time "PIT1" that the pelican pedestrian table uses for flashing green, so the two tables
// should be changed together.
const CDLampSequence::BuiltIn kUKPelicanVehicle = {
    "UK Pelican Vehicle",
    CDLampSequence::kPelVehicle,
    2,
    16,
    64,
    1,
    {Steps{{{64, "PIT0"}, {34, "PIT1"}, {34, "PIT2"}}}, Steps{{{32, "3"}, kNone, kNone}},
     Steps{{{0, "2"}, {34, "PIT1"}, {34, "PIT2"}}}, Steps{{{0, "2"}, {32, "3"}, kNone}},
     Steps{{{0, "7"}, {34, "PIT1"}, {34, "PIT2"}}}, Steps{{{0, "7"}, {32, "3"}, kNone}},
     Steps{{{0, "7"}, {34, "PIT1"}, {34, "PIT2"}}}, Steps{{{0, "7"}, {32, "3"}, kNone}}}};

const CDLampSequence::BuiltIn kUKPelicanPedestrian = {
    "UK Pelican Pedestrian",
    CDLampSequence::kPelPedestrian,
    1,
    16,
    64,
    10,
    {Steps{{{64, "PAR"}, kNone, kNone}}, Steps{{{17, "PIT0"}, {17, "PIT1"}, kNone}},
     Steps{{{0, "2"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "2"}, {17, "PIT1"}, kNone}},
     Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "7"}, {17, "PIT1"}, kNone}},
     Steps{{{0, "7"}, {64, "3"}, {64, "IGS"}}}, Steps{{{0, "7"}, {17, "PIT1"}, kNone}}}};

// Traffic type, amber control 0, no title, no colours, no steps.
const CDLampSequence::BuiltIn kBlank = {
    "",
    CDLampSequence::kTraffic,
    0,
    0,
    0,
    1,
    {kBlankSteps, kBlankSteps, kBlankSteps, kBlankSteps, kBlankSteps, kBlankSteps, kBlankSteps, kBlankSteps}};

}  // namespace

// ---- collection

QString CDLampSequence::GetSectionHeader() { return QStringLiteral("[LampSequence]"); }

QString CDLampSequence::TransitionPrefix(Transition transition) {
  return QLatin1String(kPrefixes[transition]);
}

const QStringList& CDLampSequence::ValidTimes() {
  // The position of an entry is the code ValidateTimeString returns, so "PBT" is 4 and "CRD" is
  // 13. The empty entry holds place 3; removing it or inserting a name would renumber the entries
  // after it.
  static const QStringList times = {
      QStringLiteral("A Blank"), QStringLiteral("0 - 255"), QStringLiteral("MIN"), QString(),
      QStringLiteral("PBT"),     QStringLiteral("IGS"),     QStringLiteral("RAT"), QStringLiteral("PIT0"),
      QStringLiteral("PIT1"),    QStringLiteral("PIT2"),    QStringLiteral("PAR"), QStringLiteral("CMX"),
      QStringLiteral("LAT"),     QStringLiteral("CRD"),
  };
  return times;
}

CDLampSequence* CDLampSequence::New() {
  Array* list = GetPointer();
  if (!list) {
    list = CreateArray();
    try {
      if (list)
        while (list->size() < kSlots) list->push_back(std::make_unique<CDLampSequence>());
    } catch (const std::bad_alloc&) {
      // An allocation failure while filling takes the same way out as a failed CreateArray.
      list = nullptr;
    }
    if (!list) {
      // A partly filled list must not stay: the next call tests only whether a list exists, not
      // whether it has all its slots.
      DeleteAll();
      ShowDeveloperText(QStringLiteral("Unable to create Pointer array in CDLampSequence::New"));
      return nullptr;
    }
  }
  // Only a successful Load sets the flag, so a slot whose section failed to load is offered again.
  for (auto& sequence : *list)
    if (!sequence->m_inUse) return sequence.get();
  // With all slots in use, a ninth section is read over the object in the last slot.
  return list->back().get();
}

CDLampSequence* CDLampSequence::GetSequence(int slot) {
  const Array* list = GetPointer();
  // Out-of-range slots and a collection not yet created both give null, so callers must test the
  // result.
  if (!list || slot < 0 || slot >= int(list->size())) return nullptr;
  return (*list)[slot].get();
}

void CDLampSequence::OrderBySequenceId() {
  if (Array* list = GetPointer())
    OrderByNumber(*list, [](const CDLampSequence& sequence) { return sequence.GetSequenceId(); });
}

std::uint8_t CDLampSequence::ValidateTimeString(const QString& text) {
  if (text.isEmpty()) return 0;
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  if (digits.match(text).hasMatch()) {
    QString significant = text;
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0'))) significant.remove(0, 1);
    // The length test comes first because toInt gives 0 for a number too large for an int, which
    // would then pass as valid. "007" is cut to "7" and accepted, "256" fails on its value, "1000"
    // on its length.
    return significant.size() <= 3 && significant.toInt() <= 255 ? 1 : kInvalidTime;
  }
  const QStringList& times = ValidTimes();
  // Names match in any case, so "igs" gives 5. The empty entry is skipped and its code is not
  // returned.
  for (int i = 0; i < times.size(); ++i)
    if (!times[i].isEmpty() && times[i].compare(text, Qt::CaseInsensitive) == 0)
      return static_cast<std::uint8_t>(i);
  return kInvalidTime;
}

// Searches by address, as the object does not record its slot and ordering can move it.
int CDLampSequence::Slot() const {
  if (const Array* list = GetPointer())
    for (std::size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].get() == this) return int(i);
  return -1;
}

// ---- object

CDLampSequence::CDLampSequence() {
  for (const ByteKey& field : kHeadFields) {
    m_bytes[field.field] = field.initial;
    // The maps hold addresses of this object's own members, so it must not be copied or moved. The
    // collection owns it through a pointer, which lets reordering leave the object where it is in
    // memory.
    m_byteMap.insert(QLatin1String(field.key), &m_bytes[field.field]);
  }
  for (const ByteKey& field : kSteadyColours)
    m_byteMap.insert(QLatin1String(field.key), &m_bytes[field.field]);
  m_bytes[kLampStates.field] = kLampStates.initial;
  m_byteMap.insert(QLatin1String(kLampStates.key), &m_bytes[kLampStates.field]);
  m_textMap.insert(kTitleKey, &m_title);
  for (int t = 0; t < kTransitionCount; ++t) {
    // Three blank steps are the starting state, and they remain for a transition whose lines are
    // missing from the section.
    m_colours[t].assign(kStepsPerTransition, 0);
    m_actions[t] = QStringList(kStepsPerTransition, QString());
    m_colourMap.insert(ColoursKey(t), &m_colours[t]);
    m_actionMap.insert(ActionsKey(t), &m_actions[t]);
  }
}

CDLampSequence::~CDLampSequence() = default;

int CDLampSequence::Load(TextLineFile& file) {
  const int result = LoadSection(file, "CDLampSequence", [this](const QString& line) {
    // The first loader that accepts the line ends the chain; a line none accepts makes the handler
    // return false.
    return LoadStringField(line, m_textMap) || LoadByteField(line, m_byteMap) ||
           LoadByteArrayField(line, m_colourMap, kMaxSteps, true, false) ||
           LoadStringArrayField(line, m_actionMap);
  });
  if (result != 0) return result;
  // 8 is not among kMonitoredStates, so without this step an old file would leave a selection the
  // screen does not list.
  if (m_bytes[kLampStatesToBeMonitored] == kOldGreenOnlyStates)
    m_bytes[kLampStatesToBeMonitored] = kGreenOnlyStates;
  m_inUse = true;
  // The object may now sit in a different slot from the one New took it from; the pointer stays
  // good, but a remembered slot number may not.
  OrderBySequenceId();
  return 0;
}

int CDLampSequence::Save(TextLineFile& file) {
  const CDSiteData* siteData = CDSiteData::GetPointer();
  // Runs before anything is written and works on the whole collection, so edits to slots 0-5 are
  // replaced whichever sequence is being saved.
  if (siteData && siteData->GetExportConfig() == 0) SetUKDefaults(false);
  // The slot decides the id, not the reverse: an object in slot 3 with id 0 is written as 3, which
  // brings it back to slot 3 on loading. An object outside the collection keeps its id.
  if (const int slot = Slot(); slot >= 0) m_bytes[kSequenceId] = static_cast<std::uint8_t>(slot);
  return SaveSection(file, "CDLampSequence", GetSectionHeader(), [this](TextLineFile& out) {
    for (const ByteKey& field : kHeadFields)
      WriteNumberField(out, QLatin1String(field.key), m_bytes[field.field]);
    if (!m_title.isEmpty()) WriteStringField(out, kTitleKey, m_title);
    for (const ByteKey& field : kSteadyColours)
      if (m_bytes[field.field] != 0) WriteNumberField(out, QLatin1String(field.key), m_bytes[field.field]);
    for (int t = 0; t < kTransitionCount; ++t) {
      const ByteArray& colours = m_colours[t];
      // Colours and times are judged separately. The green arrow built-in has no colours, yet its
      // power-up times "2", "3" and "IGS" are still written.
      if (std::any_of(colours.begin(), colours.end(), [](std::uint8_t c) { return c != 0; }))
        WriteByteArrayField(out, ColoursKey(t), colours, ElementStyle::BlankBefore);
      const QStringList& actions = m_actions[t];
      if (std::any_of(actions.begin(), actions.end(), [](const QString& a) { return !a.isEmpty(); }))
        WriteStringArrayField(out, ActionsKey(t), actions);
    }
    if (m_bytes[kLampStatesToBeMonitored] != 0)
      WriteNumberField(out, QLatin1String(kLampStates.key), m_bytes[kLampStatesToBeMonitored]);
  });
}

// The order of the fields is part of the result and differs from the file order. Blank steps count
// too, although Save leaves out blank lists, so the length of a list matters.
void CDLampSequence::CalculateCrc(std::uint8_t* crc) {
  const auto addByte = [&](ByteField field) { AddByteToCrc(crc, &m_bytes[field]); };
  for (ByteField field : {kSequenceId, kTraffic, kPedestrian, kGreenArrow, kAmberIsWait, kFlexible})
    addByte(field);
  // The Pelican types came later: they count only when set.
  for (ByteField field : {kPelVehicle, kPelPedestrian})
    if (m_bytes[field] != 0) addByte(field);
  AddStringToCrc(crc, m_title);
  for (ByteField field : {kAROWColour, kANROWColour, kSTDBYColour}) addByte(field);
  for (int t = 0; t < kTransitionCount; ++t) {
    for (const std::uint8_t& colour : m_colours[t]) AddByteToCrc(crc, &colour);
    for (const QString& time : m_actions[t]) AddStringToCrc(crc, time);
  }
  addByte(kLampStatesToBeMonitored);
}

void CDLampSequence::SetUKDefaults(bool tell) {
  // Skips a slot that does not exist, so nothing happens before the collection has been created.
  const auto apply = [](int slot, void (CDLampSequence::*set)()) {
    if (CDLampSequence* sequence = GetSequence(slot)) (sequence->*set)();
  };
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without a general section the firmware counts as older, and the shorter set below applies.
  if (general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    apply(0, &CDLampSequence::SetUKTraffic);
    apply(1, &CDLampSequence::SetUKFarSidePedestrian);
    apply(2, &CDLampSequence::SetUKGreenArrow);
    apply(3, &CDLampSequence::SetUKNearSidePedestrian);
    apply(4, &CDLampSequence::SetUKPelicanVehicle);
    apply(5, &CDLampSequence::SetUKPelicanPedestrian);
    if (tell) ShowUserMessage(kSixDefaultedText);
    return;
  }
  apply(0, &CDLampSequence::SetUKTraffic);
  apply(1, &CDLampSequence::SetUKPedestrian);
  apply(2, &CDLampSequence::SetUKGreenArrow);
  if (tell) ShowUserMessage(kThreeDefaultedText);
  // Slots 6 and 7 are left alone in both branches.
  for (int slot = 3; slot <= 5; ++slot) apply(slot, &CDLampSequence::SetBlank);
}

// ---- fields

bool CDLampSequence::SetSequenceTitle(const QString& title) {
  if (!IsStorableLineText(title)) return false;
  m_title = title;
  return true;
}

void CDLampSequence::SetType(ByteField type) {
  // Writes all five flags in one pass, so exactly one is 1 afterwards, provided the argument is
  // one of these five fields.
  for (ByteField flag : {kTraffic, kPedestrian, kGreenArrow, kPelVehicle, kPelPedestrian})
    m_bytes[flag] = flag == type ? 1 : 0;
}

std::uint8_t CDLampSequence::GetColour(Transition transition, std::uint8_t step) const {
  const ByteArray& colours = m_colours[transition];
  return step < colours.size() ? colours[step] : 0;
}

QString CDLampSequence::GetAction(Transition transition, std::uint8_t step) const {
  const QStringList& actions = m_actions[transition];
  return step < actions.size() ? actions[step] : QString();
}

void CDLampSequence::SetColour(Transition transition, std::uint8_t step, std::uint8_t colour) {
  ByteArray& colours = m_colours[transition];
  // Steps between the old end and the new one become colour 0: setting step 4 of a three-step list
  // gives five entries. The list of times is not grown with it.
  if (step >= colours.size()) colours.resize(step + 1, 0);
  colours[step] = colour;
}

bool CDLampSequence::SetAction(Transition transition, std::uint8_t step, const QString& time) {
  if (!IsStorableListItem(time)) return false;
  QStringList& actions = m_actions[transition];
  while (actions.size() <= step) actions.append(QString());
  actions[step] = time;
  return true;
}

// ---- built-ins

void CDLampSequence::Apply(const BuiltIn& builtIn) {
  SetType(builtIn.type);
  m_bytes[kAmberIsWait] = builtIn.amberIsWait;
  m_title = QLatin1String(builtIn.title);
  m_bytes[kAROWColour] = builtIn.arowColour;
  m_bytes[kANROWColour] = builtIn.anrowColour;
  m_bytes[kSTDBYColour] = 0;
  m_bytes[kLampStatesToBeMonitored] = builtIn.lampStates;
  for (int t = 0; t < kTransitionCount; ++t) {
    // The tables cover eight transitions, so indexes 8 and 9 take the blank steps.
    const Steps& steps = t < int(builtIn.steps.size()) ? builtIn.steps[t] : kBlankSteps;
    // Cuts the list back to three steps as well, so extra steps read from a file do not survive a
    // built-in.
    m_colours[t].assign(kStepsPerTransition, 0);
    m_actions[t] = QStringList(kStepsPerTransition, QString());
    for (int s = 0; s < kStepsPerTransition; ++s) {
      m_colours[t][s] = steps[s].colour;
      m_actions[t][s] = QLatin1String(steps[s].time);
    }
  }
}

void CDLampSequence::SetUKTraffic() { Apply(kUKTraffic); }
void CDLampSequence::SetUKPedestrian() { Apply(kUKPedestrian); }
void CDLampSequence::SetUKGreenArrow() { Apply(kUKGreenArrow); }
void CDLampSequence::SetUKFarSidePedestrian() { Apply(kUKFarSidePedestrian); }
void CDLampSequence::SetUKNearSidePedestrian() { Apply(kUKNearSidePedestrian); }
void CDLampSequence::SetUKPelicanVehicle() { Apply(kUKPelicanVehicle); }
void CDLampSequence::SetUKPelicanPedestrian() { Apply(kUKPelicanPedestrian); }

// Blanking does not free the slot: New still passes over a sequence that was in use.
void CDLampSequence::SetBlank() { Apply(kBlank); }
