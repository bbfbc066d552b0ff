/*
 * Edits, for every stream, the pedestrian all-red times, the intergreen times and the PEV mode,
 * along with the limits those times must keep to. LoadFrmData copies the data model into working
 * members and then into the controls, and SaveFrmData takes the reverse path, with the checks
 * standing between the controls and WriteData. Number boxes travel through the exchange table
 * filled by the constructor, while the PEV lists need their own ExchangePevLists call beside each
 * UpdateData. Columns are closed by disabling their controls, and the checks read that enabled
 * state back to decide which streams to skip.
 */
#include "forms/priority/PelPufToucStreamTimes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "forms/controls/TemplateControls.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPelPufToucStreamTimes;
using PhaseFormTemplate::Kind;

constexpr unsigned kCrossingFacility = 14;
constexpr int kParRangeInvalid = 40578;  // "Pedestrian All Red - Invalid Handset Range Limit"
// "Pedestrian Intergreen 0 - Invalid Handset Range Limit", then 1 to 3 in the next strings.
constexpr int kPitRangeInvalid = 40579;
// "Invalid time entered for Ped All Red %d Stream %d- check within handset range limits "
constexpr int kParOutOfRange = 40583;
// "Invalid time entered for Ped Intergreen %d Stream %d- check within handset range limits "
constexpr int kPitOutOfRange = 40584;
// The PEV list in index order: "0-Disabled", "1-Enabled", "2-Forced".
constexpr int kPevTexts[] = {40588, 40589, 40629};
// The list index is itself the stored mode, so a mode added to the range without its text stops
// the build here.
static_assert(std::size(kPevTexts) == CDStream::kPelicanModeRange.high + 1, "one entry a mode");
// WriteData narrows times and limits to one byte. A limit of 256 would be stored as 0, so anything
// above 255 has to be refused beforehand.
constexpr int kMaxByte = 255;

// ---- template 223, in dialog units
constexpr int kColumnLeft = 206;
constexpr int kColumnPitch = 64;
constexpr int kListWidth = 60;  // room for the widest PEV entry
constexpr int kBoxWidth = 40;
constexpr int kRangePitch = 40;
constexpr int kRangeLeft = kColumnLeft + Form::kStreams * kColumnPitch + 16;
constexpr int kFormWidth = kRangeLeft + 2 * kRangePitch + 24;
constexpr int kPevTop = 48;
constexpr int kParTop = 80;
// Five PAR rows give 80 + 5 * 14 + 20 = 170. The 14 is the row pitch, which is declared just
// below, so the two must change together.
constexpr int kPitTop = kParTop + Form::kParTimes * 14 + 20;
constexpr int kRowPitch = 14;
constexpr int kFormHeight = kPitTop + Form::kPitTimes * kRowPitch + 18;

// Row n takes caption n, and the same n is the entry number used to read and write the stream's
// time. Changing the order here alone would label the wrong time.
const char* const kParCaptions[Form::kParTimes] = {"(PAR n 0)  VA  Gap Change", "(PAR n 1)  VA  Max Change",
                                                   "(PAR n 2)  FVP Change", "(PAR n 3)  UTC Change",
                                                   "(PAR n 4)  Local Link Change"};
const char* const kPitCaptions[Form::kPitTimes] = {
    "(PIT n 0)  Veh Red/Ped Flash Green  ", "(PIT n 1)  Veh Flash Amber/Ped Flash Green  ",
    "(PIT n 2)  Veh Flash Amber/Ped red ", "(PIT n 3)  Veh Flash Amber/Ped Red Quiescent"};

// The frames line up by arithmetic: the left groups end at 8 + kRangeLeft - 18, exactly where the
// limits group begins. That group starts at 50 and is 180 high, so it ends at 230, level with the
// bottom of the intergreen group (158 + 72).
const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Label, 0, "Streams", kColumnLeft, 14, Form::kStreams* kColumnPitch, 10},
    {Kind::Group, 0, "Pedestrian Enable VA Mode (PEV)", 8, kPevTop - 12, kRangeLeft - 18, 30},
    {Kind::Group, 0, "Pedestrian All Red Times (Vehicle to Pedestrian)", 8, kParTop - 12, kRangeLeft - 18,
     Form::kParTimes* kRowPitch + 16},
    {Kind::Group, 0, "Pelican Intergreen times", 8, kPitTop - 12, kRangeLeft - 18,
     Form::kPitTimes* kRowPitch + 16},
    {Kind::Group, 0, "Handset Range Limits", kRangeLeft - 10, kParTop - 30, 2 * kRangePitch + 20,
     kPitTop + Form::kPitTimes* kRowPitch - kParTop + 34},
    {Kind::Label, 0, "Min", kRangeLeft + 8, kParTop - 18, 20, 10},
    {Kind::Label, 0, "Max", kRangeLeft + kRangePitch + 8, kParTop - 18, 20, 10},
};

bool OutsideByte(int value) { return value < 0 || value > kMaxByte; }

// A column's time box, centred under its PEV list.
QRect ColumnBox(int column, int top) {
  // Column 2, for example, starts at 206 + 2 * 64 = 334, and half the spare width, (60 - 40) / 2 =
  // 10, puts its box at 344.
  return QRect(kColumnLeft + column * kColumnPitch + (kListWidth - kBoxWidth) / 2, top, kBoxWidth, 12);
}
QRect RangeBox(int column, int top) { return QRect(kRangeLeft + column * kRangePitch, top, 34, 12); }

}  // namespace

// The control ids are not one continuous run, so each row has its own first id: ParId(3, 2) is
// 1301 + 2 = 1303. Only n is checked, with 0 returned for a bad one. The caller must keep stream
// in range, because ParId(0, 8) would already be 2480, the first box of row 1.
int CVPelPufToucStreamTimes::ParId(int n, int stream) {
  static constexpr int kFirst[kParTimes] = {2472, 2480, 2488, 1301, 1309};
  return n >= 0 && n < kParTimes ? kFirst[n] + stream : 0;
}

int CVPelPufToucStreamTimes::PitId(int n, int stream) {
  static constexpr int kFirst[kPitTimes] = {1325, 1373, 1381, 1389};
  return n >= 0 && n < kPitTimes ? kFirst[n] + stream : 0;
}

// Every id placed here comes from the same id functions and constants that the constructor binds
// to members, so a control and its value stay paired when a row is added.
void CVPelPufToucStreamTimes::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) PhaseFormTemplate::Place(form, control);
  for (int s = 0; s < kStreams; ++s) {
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::number(s),
                             QRect(kColumnLeft + s * kColumnPitch + kListWidth / 2 - 3, 26, 8, 10));
    PhaseFormTemplate::Place(form, Kind::List, PevId(s), QString(),
                             QRect(kColumnLeft + s * kColumnPitch, kPevTop, kListWidth, 12));
  }
  for (int n = 0; n < kParTimes; ++n) {
    const int top = kParTop + n * kRowPitch;
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::fromLatin1(kParCaptions[n]),
                             QRect(16, top + 2, kColumnLeft - 20, 10));
    for (int s = 0; s < kStreams; ++s)
      PhaseFormTemplate::Place(form, Kind::Digits, ParId(n, s), QString(), ColumnBox(s, top));
  }
  // One pair of limits serves all the PAR rows, so it is placed once, beside the first row. The
  // intergreen rows below each get a pair of their own.
  PhaseFormTemplate::Place(form, Kind::Digits, kParMinId, QString(), RangeBox(0, kParTop));
  PhaseFormTemplate::Place(form, Kind::Digits, kParMaxId, QString(), RangeBox(1, kParTop));
  for (int n = 0; n < kPitTimes; ++n) {
    const int top = kPitTop + n * kRowPitch;
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::fromLatin1(kPitCaptions[n]),
                             QRect(16, top + 2, kColumnLeft - 20, 10));
    for (int s = 0; s < kStreams; ++s)
      PhaseFormTemplate::Place(form, Kind::Digits, PitId(n, s), QString(), ColumnBox(s, top));
    PhaseFormTemplate::Place(form, Kind::Digits, PitMinId(n), QString(), RangeBox(0, top));
    PhaseFormTemplate::Place(form, Kind::Digits, PitMaxId(n), QString(), RangeBox(1, top));
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

// The exchange table is given the addresses of the working members, which is how UpdateData can
// fill or read every number box in one call. The stream count is taken here and LoadFrmData does
// not refresh it.
CVPelPufToucStreamTimes::CVPelPufToucStreamTimes()
    : CVBaseFrm(kTemplateId, &BuildTemplate), m_nStreams(CDStreams::NumStreams()) {
  for (int s = 0; s < kStreams; ++s) {
    const auto at = static_cast<std::size_t>(s);
    for (int n = 0; n < kParTimes; ++n) m_exchange.Add(ParId(n, s), ExchangeKind::IntOrBlank, &m_par[at][n]);
    for (int n = 0; n < kPitTimes; ++n) m_exchange.Add(PitId(n, s), ExchangeKind::IntOrBlank, &m_pit[at][n]);
  }
  m_exchange.Add(kParMinId, ExchangeKind::IntOrBlank, &m_parMin)
      .Add(kParMaxId, ExchangeKind::IntOrBlank, &m_parMax);
  for (int n = 0; n < kPitTimes; ++n)
    m_exchange.Add(PitMinId(n), ExchangeKind::IntOrBlank, &m_pitMin[static_cast<std::size_t>(n)])
        .Add(PitMaxId(n), ExchangeKind::IntOrBlank, &m_pitMax[static_cast<std::size_t>(n)]);
  EnableStreamColumns();
}

// Leaves open only the columns of existing streams marked as stand-alone pedestrian crossings. It
// can only disable, so a column closed here is not opened again by a later load.
void CVPelPufToucStreamTimes::EnableStreamColumns() {
  for (int s = 0; s < kStreams; ++s) {
    const CDStream* stream = s < m_nStreams ? CDStreams::GetStream(s) : nullptr;
    if (stream && stream->GetStandalonePedestrian() != 0) continue;
    DisableItem(PevId(s));
    for (int n = 0; n < kParTimes; ++n) DisableItem(ParId(n, s));
    for (int n = 0; n < kPitTimes; ++n) DisableItem(PitId(n, s));
  }
}

// Must run before the stored mode is selected, since ExchangePevLists compares the mode with the
// number of entries.
void CVPelPufToucStreamTimes::FillPevList(int id) {
  auto* list = qobject_cast<QComboBox*>(Control(id));
  if (!list) return;
  QStringList entries;
  for (int text : kPevTexts) entries.append(LoadText(text));
  SetListEntries(list, entries);
}

void CVPelPufToucStreamTimes::ExchangePevLists(bool saving) {
  for (int s = 0; s < kStreams; ++s) {
    auto* list = qobject_cast<QComboBox*>(Control(PevId(s)));
    if (!list) continue;
    int& value = m_pev[static_cast<std::size_t>(s)];
    // A list with no entries, as for a stream that does not exist, gets index -1. So does a mode
    // beyond the entries: with three entries, a stored 5 shows nothing selected and is still 5
    // after saving.
    if (!saving)
      list->setCurrentIndex(value < list->count() ? value : -1);
    else if (list->currentIndex() >= 0)  // a stored mode the list cannot show is kept
      value = list->currentIndex();
  }
}

// Fills the working members first and the controls last, so the two closing exchange calls show
// what was just read. A missing object is reported and the rest is still loaded.
void CVPelPufToucStreamTimes::LoadFrmData() {
  m_pPhaseCom = CDPhaseCom::GetInstance();
  if (m_pPhaseCom) {
    m_parMin = m_pPhaseCom->GetMinPelAR();
    m_parMax = m_pPhaseCom->GetMaxPelAR();
    for (int n = 0; n < kPitTimes; ++n) {
      m_pitMin[static_cast<std::size_t>(n)] = m_pPhaseCom->GetPitRangeMin(static_cast<std::uint8_t>(n));
      m_pitMax[static_cast<std::size_t>(n)] = m_pPhaseCom->GetPitRangeMax(static_cast<std::uint8_t>(n));
    }
  } else {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDPhase/CDPhaseCom object(s) in CVPelPufToucStreamTimes::LoadFrmData"));
  }
  // Both bounds are needed: m_nStreams keeps to streams that exist, kStreams to the columns and
  // arrays of this form.
  for (int s = 0; s < m_nStreams && s < kStreams; ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    if (!stream) {
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDStream object in CVPelPufToucStreamTimes::LoadFrmData"));
      continue;
    }
    const auto at = static_cast<std::size_t>(s);
    m_pev[at] = stream->GetPelicanMode();
    FillPevList(PevId(s));
    for (int n = 0; n < kParTimes; ++n) m_par[at][n] = stream->GetPedARTime(static_cast<std::uint8_t>(n));
    for (int n = 0; n < kPitTimes; ++n) m_pit[at][n] = stream->GetPedITTime(static_cast<std::uint8_t>(n));
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Missing general data is treated like older firmware: the values are shown, but every number
  // box, limits included, and every PEV list is disabled.
  if (!general || !general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    for (const ::ExchangeField& field : m_exchange.Fields()) DisableItem(field.controlId);
    for (int s = 0; s < kStreams; ++s) DisableItem(PevId(s));
  }
  UpdateData(false);
  ExchangePevLists(false);
}

// Drops unsaved edits by reading the data model again over the working members; nothing is
// written.
void CVPelPufToucStreamTimes::Undo() {
  LoadFrmData();
  show();
  setFocus();
  update();
}

// ---------------------------------------------------------------- checks

bool CVPelPufToucStreamTimes::ValidatePedData(int n, TimeKind kind) {
  const bool par = kind == kPar;
  if (n < 0 || n >= (par ? kParTimes : kPitTimes)) {
    ShowDeveloperText(QStringLiteral("Invalid Pit/Par no in CVPelPufToucStreamTimes::ValidatePedData"));
    return false;
  }
  const auto at = static_cast<std::size_t>(n);
  const int minimum = par ? m_parMin : m_pitMin[at];
  const int maximum = par ? m_parMax : m_pitMax[at];
  if (OutsideByte(minimum) || OutsideByte(maximum) || !CDPhaseCom::LimitsInOrder(minimum, maximum)) {
    // The PAR pair limits all five PAR times: its fault is told once.
    if (!par)
      AddErrorLine(LoadText(kPitRangeInvalid + n));
    else if (n == 0)
      AddErrorLine(LoadText(kParRangeInvalid));
    return false;
  }
  bool valid = true;
  for (int s = 0; s < m_nStreams && s < kStreams; ++s) {
    // A closed column (a stream that is no stand-alone crossing, or firmware
    // without the times) keeps what it holds: nobody could mend it here.
    if (const QWidget* box = Control(ParId(0, s)); box && !box->isEnabled()) continue;
    const auto column = static_cast<std::size_t>(s);
    const int value = par ? m_par[column][at] : m_pit[column][at];
    // 0 turns the time off; anything else must lie within the limits (a negative time is none).
    if (CDPhaseCom::LimitedTimeRange(minimum, maximum).Allows(value)) continue;
    AddErrorLine(StringTable::Instance().Format(par ? kParOutOfRange : kPitOutOfRange, {n, s}));
    valid = false;
  }
  return valid;
}

bool CVPelPufToucStreamTimes::ValidateAllPedData() {
  bool valid = true;
  // The call comes before "&& valid" on purpose: the other way round, the first failure would skip
  // the remaining rows and their messages would be lost.
  for (int n = 0; n < kParTimes; ++n) valid = ValidatePedData(n, kPar) && valid;
  for (int n = 0; n < kPitTimes; ++n) valid = ValidatePedData(n, kPit) && valid;
  return valid;
}

// Brings the controls into the members before anything is checked, so the working members hold the
// user's entries even when saving is refused.
bool CVPelPufToucStreamTimes::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  ExchangePevLists(true);
  // Without the facility, the times are neither checked nor written, and the answer is whatever
  // FinishValidation gives.
  if (!CheckFacilityEnabled(kCrossingFacility)) return FinishValidation();
  ValidateAllPedData();
  // The result of the row checks is not used directly; FinishValidation decides, and this return
  // keeps WriteData from running after a failure.
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// ---------------------------------------------------------------- storing

void CVPelPufToucStreamTimes::WriteData() {
  for (int s = 0; s < m_nStreams && s < kStreams; ++s) {
    CDStream* stream = CDStreams::GetStream(s);
    if (!stream) {
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDStream object in CVPelPufToucStreamTimes::WriteData"));
      continue;
    }
    const auto at = static_cast<std::size_t>(s);
    for (int n = 0; n < kParTimes; ++n) {
      const auto value = static_cast<std::uint8_t>(m_par[at][n]);
      const auto entry = static_cast<std::uint8_t>(n);
      // The setters take the value first and the entry second, and return 0 on success. A refused
      // value therefore leaves the changed flag alone.
      if (stream->GetPedARTime(entry) != value && stream->SetPedARTime(value, entry) == 0)
        m_bDataChanged = true;
    }
    for (int n = 0; n < kPitTimes; ++n) {
      const auto value = static_cast<std::uint8_t>(m_pit[at][n]);
      const auto entry = static_cast<std::uint8_t>(n);
      if (stream->GetPedITTime(entry) != value && stream->SetPedITTime(value, entry) == 0)
        m_bDataChanged = true;
    }
    const auto mode = static_cast<std::uint8_t>(m_pev[at]);
    if (stream->GetPelicanMode() != mode) {
      stream->SetPelicanMode(mode);
      m_bDataChanged = true;
    }
  }
  // The stream values are already stored at this point, so a missing common object leaves only the
  // limits unwritten.
  m_pPhaseCom = CDPhaseCom::GetInstance();
  if (!m_pPhaseCom) return;
  // Writes one limit if it differs. The small lambdas passed in hide the differing setter
  // signatures, as the PIT setters also need the entry number.
  const auto store = [this](std::uint8_t stored, int value, auto setter) {
    if (stored == value) return;
    setter(static_cast<std::uint8_t>(value));
    m_bDataChanged = true;
  };
  CDPhaseCom& com = *m_pPhaseCom;
  store(com.GetMinPelAR(), m_parMin, [&com](std::uint8_t v) { com.SetMinPelAR(v); });
  store(com.GetMaxPelAR(), m_parMax, [&com](std::uint8_t v) { com.SetMaxPelAR(v); });
  for (int n = 0; n < kPitTimes; ++n) {
    const auto entry = static_cast<std::uint8_t>(n);
    const auto at = static_cast<std::size_t>(n);
    store(com.GetPitRangeMin(entry), m_pitMin[at],
          [&com, entry](std::uint8_t v) { com.SetPitRangeMin(v, entry); });
    store(com.GetPitRangeMax(entry), m_pitMax[at],
          [&com, entry](std::uint8_t v) { com.SetPitRangeMax(v, entry); });
  }
}
