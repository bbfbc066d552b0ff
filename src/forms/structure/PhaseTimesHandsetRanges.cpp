/*
 * Edits pairs of low and high limits: a minimum-green pair for each phase and seven common pairs,
 * five in whole seconds and two in seconds and tenths. Tables tie each common pair to its boxes,
 * form members, messages and CDPhaseCom bytes, so filling, checking and storing are loops over the
 * same indexes. Fill copies the stored data into the members, and UpdateData moves values between
 * members and boxes. Saving reads the boxes, runs three checks that collect error lines, and calls
 * Store only when validation passes.
 */
#include "forms/structure/PhaseTimesHandsetRanges.h"

#include <QPushButton>

#include "datamodel/ConfigDocText.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "forms/structure/PhasePages.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPhaseTimesHandsetRanges;
using PhaseFormTemplate::Kind;

constexpr int kFirstPhaseName = 40321;  // "A"; the names run to "F2"
constexpr int kMinGreenLowOut =
    40010;  // "Min. Green Minimum Handset Range Limit, out of range for Phase %s."
constexpr int kMinGreenHighOut =
    40011;  // "Min. Green Maximum Handset Range Limit, out of range for Phase %s."
constexpr int kMinGreenLowAbove =
    40012;  // "...Minimum Handset Range Limit greater than Maximum Range Limit for Phase %s."
// The extension and leaving limits run from 0.0 to 31.8 s.
QString TimeText(long long seconds, long long tenths) {
  // The parts are joined without padding: 31 and 8 give "31.8". The tenths must therefore be a
  // single digit.
  return QStringLiteral("%1.%2").arg(seconds).arg(tenths);
}
// The bounds are built from the ranges of the stored seconds and tenths, so the check of the typed
// text cannot drift away from them.
const QString kLeastTime =
    TimeText(CDPhaseCom::kFifthSecondsLimitRange.low, CDPhaseCom::kFifthTenthsLimitRange.low);
const QString kMostTime =
    TimeText(CDPhaseCom::kFifthSecondsLimitRange.high, CDPhaseCom::kFifthTenthsLimitRange.high);

// The high minimum-green boxes of phases A to F2.
constexpr std::array<int, Form::kPhaseSlots> kMinGreenHighIds = {
    1409, 1411, 1413, 1414, 1415, 1416, 1417, 1418, 1419, 1420, 1421, 1422, 1423, 1424, 1426, 1427,
    1410, 1412, 1425, 1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435, 1436, 1437, 1438, 1439, 1440};

// A common range of whole seconds: its boxes, its values and its three messages.
struct IntegerRange {
  int lowId, highId;
  // Pointers to members let one static table serve whichever form object applies them with
  // this->*.
  int Form::*low;
  int Form::*high;
  // In order: the low limit is out of range, the high limit is out of range, the low limit is
  // above the high one.
  int lowMessage, highMessage, lowAboveMessage;
};
// Paired by index with kIntegerBytes: an entry added, removed or moved here needs the same change
// there.
const IntegerRange kIntegerRanges[] = {
    // "Max. Green Minimum/Maximum Handset Range Limit, out of range.", "Max Green Range - Min. Time is
    // greater than Max. Time."
    {Form::kMaxGreenLowId, Form::kMaxGreenHighId, &Form::m_maxGreenLow, &Form::m_maxGreenHigh, 40013, 40014,
     40079},
    // "Phase Delay ... out of range.", "Phase Delay Range - Min Time is greater than Max. Time."
    {Form::kPhaseDelayLowId, Form::kPhaseDelayHighId, &Form::m_phaseDelayLow, &Form::m_phaseDelayHigh, 40019,
     40020, 40080},
    // "Red/Amber ... out of range.", "Red/Amber Range - Min. Time is greater than Max. Time."
    {Form::kRedAmberLowId, Form::kRedAmberHighId, &Form::m_redAmberLow, &Form::m_redAmberHigh, 40070, 40071,
     40076},
    // "Starting I/G ... out of range.", "Starting I/G Range - Min. Time is greater than Max Time."
    {Form::kStartingIgLowId, Form::kStartingIgHighId, &Form::m_startingIgLow, &Form::m_startingIgHigh, 40072,
     40073, 40077},
    // "Ped Black Out ... out of range.", "Ped Black Out Range - Min. Time is greater than Max. Time."
    {Form::kPbtLowId, Form::kPbtHighId, &Form::m_pbtLow, &Form::m_pbtHigh, 40074, 40075, 40078},
};

// A common range of seconds and tenths.
struct DecimalRange {
  int lowId, highId;
  // The members hold the text of the boxes and not numbers, so that text which is no valid time
  // can still be checked and shown again.
  QString Form::*low;
  QString Form::*high;
  int lowMessage, highMessage, lowAboveMessage;
};
const DecimalRange kDecimalRanges[] = {
    // "Phase Leaving Minimum/Maximum Handset Range Limit, invalid value.", "Phase Leaving Range - Min. Time
    // is greater than Max. Time."
    {Form::kLeavingLowId, Form::kLeavingHighId, &Form::m_leavingLow, &Form::m_leavingHigh, 40015, 40016,
     40081},
    // "Green Extension ... invalid value.", "Extension Ranges - Min. Time is greater than Max Time."
    {Form::kExtensionLowId, Form::kExtensionHighId, &Form::m_extensionLow, &Form::m_extensionHigh, 40017,
     40018, 40082},
};

// The byte pairs of "[PhaseCommonItems]" behind each common range, in the order of the tables above.
struct CommonBytes {
  // The getters and setters of one low and high pair, so that Fill and Store can reach the bytes
  // by table index.
  std::uint8_t (CDPhaseCom::*getLow)() const;
  std::uint8_t (CDPhaseCom::*getHigh)() const;
  void (CDPhaseCom::*setLow)(std::uint8_t);
  void (CDPhaseCom::*setHigh)(std::uint8_t);
};
const CommonBytes kIntegerBytes[] = {
    {&CDPhaseCom::GetMinMax, &CDPhaseCom::GetMaxMax, &CDPhaseCom::SetMinMax, &CDPhaseCom::SetMaxMax},
    {&CDPhaseCom::GetMinPDly, &CDPhaseCom::GetMaxPDly, &CDPhaseCom::SetMinPDly, &CDPhaseCom::SetMaxPDly},
    {&CDPhaseCom::GetMinRA, &CDPhaseCom::GetMaxRA, &CDPhaseCom::SetMinRA, &CDPhaseCom::SetMaxRA},
    {&CDPhaseCom::GetMinSIG, &CDPhaseCom::GetMaxSIG, &CDPhaseCom::SetMinSIG, &CDPhaseCom::SetMaxSIG},
    {&CDPhaseCom::GetMinPBT, &CDPhaseCom::GetMaxPBT, &CDPhaseCom::SetMinPBT, &CDPhaseCom::SetMaxPBT},
};
// Seconds and tenths of the low and the high limit of each decimal range.
struct DecimalBytes {
  // A decimal limit is spread over two bytes: a low limit of 12.4 is 12 behind seconds.getLow and
  // 4 behind tenths.getLow.
  CommonBytes seconds;
  CommonBytes tenths;
};
// Follows the order of kDecimalRanges, leaving first and extension second. Both entries have the
// same type, so the compiler would not notice a swap, and each range would be stored as the other.
const DecimalBytes kDecimalBytes[] = {
    {{&CDPhaseCom::GetMinLATInt, &CDPhaseCom::GetMaxLATInt, &CDPhaseCom::SetMinLATInt,
      &CDPhaseCom::SetMaxLATInt},
     {&CDPhaseCom::GetMinLATDec, &CDPhaseCom::GetMaxLATDec, &CDPhaseCom::SetMinLATDec,
      &CDPhaseCom::SetMaxLATDec}},
    {{&CDPhaseCom::GetMinExtInt, &CDPhaseCom::GetMaxExtInt, &CDPhaseCom::SetMinExtInt,
      &CDPhaseCom::SetMaxExtInt},
     {&CDPhaseCom::GetMinExtDec, &CDPhaseCom::GetMaxExtDec, &CDPhaseCom::SetMinExtDec,
      &CDPhaseCom::SetMaxExtDec}},
};

// The index is not checked here; the callers in this form stay below the phase count.
QString PhaseName(int phase) { return LoadText(kFirstPhaseName + phase); }

// A time in tenths of a second; false when the text does not read as "%d.%d".
bool ReadTenths(const QString& text, long long* tenths) {
  int seconds = 0, fraction = 0;
  // Both parts are required: "31.8" gives 318, while "31" is refused although its seconds can be
  // read.
  if (ScanSecondsAndTenths(text, &seconds, &fraction) < 2) return false;
  *tenths = 10LL * seconds + fraction;
  return true;
}

// ---- the template, in dialog units
constexpr int kFormWidth = 420;
// Leaves 8 units under the groups, which end at 262.
constexpr int kFormHeight = 270;
constexpr int kRowTop = 52;
// Boxes are 12 high, so a pitch of 13 leaves 1 unit between rows. Row 15 runs from 247 to 259,
// just inside the group box that ends at 262.
constexpr int kRowPitch = 13;

// Called once for phases 0 to 15 and once for 16 to 31, so all 32 phases are on the form at once
// and it needs no paging.
void AddMinGreenGroup(CVBaseFrm& form, int firstPhase, int left) {
  PhaseFormTemplate::Place(form, Kind::Group, 0, QStringLiteral("Min. Green"), QRect(left, 28, 92, 234));
  PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("Min."),
                           QRect(left + 24, kRowTop - 12, 30, 10));
  PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("Max."),
                           QRect(left + 58, kRowTop - 12, 30, 10));
  for (int row = 0; row < 16; ++row) {
    const int phase = firstPhase + row;
    const int y = kRowTop + row * kRowPitch;
    // The letter is 10 high and starts 2 lower, so it ends level with its box.
    PhaseFormTemplate::Place(form, Kind::Label, 0, CVBaseFrm::GetPhaseLetter(phase),
                             QRect(left + 6, y + 2, 16, 10));
    PhaseFormTemplate::Place(form, Kind::Digits, Form::MinGreenLowId(phase), QString(),
                             QRect(left + 24, y, 30, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, Form::MinGreenHighId(phase), QString(),
                             QRect(left + 58, y, 30, 12));
  }
}

void AddCommonGroup(CVBaseFrm& form, const char* title, int lowId, int highId, bool decimal, int top) {
  // The minimum-green groups cover 8 to 100 and 106 to 198; the common groups start to the right
  // of them and end at 412, within the form's width of 420.
  constexpr int kLeft = 206;
  PhaseFormTemplate::Place(form, Kind::Group, 0, QString::fromLatin1(title), QRect(kLeft, top, 206, 30));
  // A digits-only box would refuse the decimal point, so ranges with tenths need a plain edit box.
  const Kind kind = decimal ? Kind::Edit : Kind::Digits;
  PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("Min."), QRect(kLeft + 8, top + 15, 22, 10));
  PhaseFormTemplate::Place(form, kind, lowId, QString(), QRect(kLeft + 32, top + 13, 40, 12));
  PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("Max."),
                           QRect(kLeft + 104, top + 15, 22, 10));
  PhaseFormTemplate::Place(form, kind, highId, QString(), QRect(kLeft + 128, top + 13, 40, 12));
}

}  // namespace

// Phase 0 stands apart from the run of ids: phase 0 is 1814, phase 1 is 1817 and phase 31 is 1847.
// The phase is not checked, so callers must keep it within 0 to 31.
int CVPhaseTimesHandsetRanges::MinGreenLowId(int phase) { return phase == 0 ? 1814 : 1816 + phase; }

int CVPhaseTimesHandsetRanges::MinGreenHighId(int phase) {
  // These ids follow no formula, hence the table: phase 0 is 1409, phase 1 is 1411 and phase 16 is
  // 1410. A phase outside the table gives 0, the id that stands for no control.
  return phase >= 0 && phase < kPhaseSlots ? kMinGreenHighIds[static_cast<std::size_t>(phase)] : 0;
}

void CVPhaseTimesHandsetRanges::BuildTemplate(CVBaseFrm& form) {
  PhaseFormTemplate::Place(form, Kind::Button, kInitialiseId, QStringLiteral("Initialise Min Green Limits"),
                           QRect(8, 15, 110, 12));
  // Boxes are made for all 32 phases whatever the phase count; LoadFrmData disables the ones not
  // in use.
  AddMinGreenGroup(form, 0, 8);
  AddMinGreenGroup(form, 16, 106);
  // The seven common groups are 30 high and 34 apart, from 28 to 232, so the last ends at 262,
  // level with the minimum-green groups.
  AddCommonGroup(form, "Max. Green", kMaxGreenLowId, kMaxGreenHighId, false, 28);
  AddCommonGroup(form, "Vehicle Extension", kExtensionLowId, kExtensionHighId, true, 62);
  AddCommonGroup(form, "Phase Delay", kPhaseDelayLowId, kPhaseDelayHighId, false, 96);
  AddCommonGroup(form, "Starting I/G", kStartingIgLowId, kStartingIgHighId, false, 130);
  AddCommonGroup(form, "Min Pedestrian Clearance (PBT)", kPbtLowId, kPbtHighId, false, 164);
  AddCommonGroup(form, "Traffic Phase Leaving", kLeavingLowId, kLeavingHighId, true, 198);
  AddCommonGroup(form, "Traffic Phase Red/Amber", kRedAmberLowId, kRedAmberHighId, false, 232);
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

// The base class gets BuildTemplate and is constructed first, so the boxes and the button exist
// when the body refers to them by id. The exchange receives the addresses of the members, which
// must therefore stay in place as long as the form lives.
CVPhaseTimesHandsetRanges::CVPhaseTimesHandsetRanges() : CVBaseFrm(kTemplateId, &BuildTemplate) {
  for (int phase = 0; phase < kPhaseSlots; ++phase) {
    m_exchange.Add(MinGreenLowId(phase), ExchangeKind::IntOrBlank,
                   &m_minGreenLow[static_cast<std::size_t>(phase)]);
    m_exchange.Add(MinGreenHighId(phase), ExchangeKind::IntOrBlank,
                   &m_minGreenHigh[static_cast<std::size_t>(phase)]);
  }
  for (const IntegerRange& range : kIntegerRanges) {
    m_exchange.Add(range.lowId, ExchangeKind::IntOrBlank, &(this->*range.low));
    m_exchange.Add(range.highId, ExchangeKind::IntOrBlank, &(this->*range.high));
  }
  for (const DecimalRange& range : kDecimalRanges) {
    // Exchanged as text, unlike the whole seconds above, because the decimal check works on what
    // was typed.
    m_exchange.Add(range.lowId, ExchangeKind::Text, &(this->*range.low));
    m_exchange.Add(range.highId, ExchangeKind::Text, &(this->*range.high));
    FilterTenths(range.lowId);
    FilterTenths(range.highId);
  }
  if (auto* button = qobject_cast<QPushButton*>(Control(kInitialiseId)))
    ConnectSlot(button, &QPushButton::clicked, "CVPhaseTimesHandsetRanges::OnInitialiseMinGreenLimits",
                [this] { OnInitialiseMinGreenLimits(); });
}

// Copies the stored limits into the members only; the boxes change when the caller runs
// UpdateData(false). It returns false before touching a member when the common record or the
// phases are not there.
bool CVPhaseTimesHandsetRanges::Fill() {
  const CDPhaseCom* common = CDPhaseCom::GetPointer();
  if (!common || !CDPhases::GetPointer()) return false;
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase) {
    const CDPhase* data = CDPhases::GetPhase(phase);
    // A phase without a record keeps the values its members already hold.
    if (!data) continue;
    m_minGreenLow[static_cast<std::size_t>(phase)] = data->GetMinLimitMinGrn();
    m_minGreenHigh[static_cast<std::size_t>(phase)] = data->GetMaxLimitMinGrn();
  }
  // One index picks the members from the first table and the matching getters from the second.
  for (std::size_t i = 0; i < std::size(kIntegerRanges); ++i) {
    this->*kIntegerRanges[i].low = (common->*kIntegerBytes[i].getLow)();
    this->*kIntegerRanges[i].high = (common->*kIntegerBytes[i].getHigh)();
  }
  // Bytes 0 and 4 become "0.4", the same form in which the check leaves a typed ".4".
  const auto time = [](int seconds, int tenths) { return QStringLiteral("%1.%2").arg(seconds).arg(tenths); };
  for (std::size_t i = 0; i < std::size(kDecimalRanges); ++i) {
    const DecimalBytes& bytes = kDecimalBytes[i];
    this->*kDecimalRanges[i].low = time((common->*bytes.seconds.getLow)(), (common->*bytes.tenths.getLow)());
    this->*kDecimalRanges[i].high =
        time((common->*bytes.seconds.getHigh)(), (common->*bytes.tenths.getHigh)());
  }
  return true;
}

void CVPhaseTimesHandsetRanges::LoadFrmData() {
  // Without data the form still opens, but the button that would copy from the phases is taken
  // away. The steps below run in either case.
  if (!Fill()) {
    ShowItem(kInitialiseId, false);
    DisableItem(kInitialiseId);
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDPhase/CDPhaseCom object(s) in CVPhaseTimesHandsetRanges::LoadFrmData"));
  }
  // With 20 phases the boxes of phases 20 to 31 are disabled; CheckMinGreens and Store leave those
  // phases out as well.
  for (int phase = CDPhases::NumPhases(); phase < kPhaseSlots; ++phase) {
    DisableItem(MinGreenLowId(phase));
    DisableItem(MinGreenHighId(phase));
  }
  UpdateData(false);
}

// Replaces what was typed by the stored limits. If there is no data to read, the boxes go back to
// what the members last held.
void CVPhaseTimesHandsetRanges::Undo() {
  Fill();
  UpdateData(false);
}

void CVPhaseTimesHandsetRanges::OnInitialiseMinGreenLimits() {
  // Reads the boxes first, because UpdateData(false) below rewrites them from the members and
  // would otherwise drop other edits not yet saved.
  UpdateData(true);
  // Only the low limits are set, each to its phase's current minimum green: a minimum green of 7
  // gives a low limit of 7. The high limits stay, so a low limit may now exceed its high one; that
  // shows when the form is saved, and nothing is stored until then.
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase)
    if (const CDPhase* data = CDPhases::GetPhase(phase))
      m_minGreenLow[static_cast<std::size_t>(phase)] = data->GetMinGreen();
  UpdateData(false);
}

// Each test adds its own line and none ends the loop, so one phase can give several lines and all
// phases in use are reported together.
void CVPhaseTimesHandsetRanges::CheckMinGreens() {
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase) {
    const int low = m_minGreenLow[static_cast<std::size_t>(phase)];
    const int high = m_minGreenHigh[static_cast<std::size_t>(phase)];
    if (!CDPhase::kMinGreenLimitRange.Contains(low))
      AddErrorLine(FormatText(LoadText(kMinGreenLowOut), {PhaseName(phase)}));
    if (!CDPhase::kMinGreenLimitRange.Contains(high))
      AddErrorLine(FormatText(LoadText(kMinGreenHighOut), {PhaseName(phase)}));
    // Judged even when one of the limits is out of range, so this line can appear beside the two
    // above.
    if (!CDPhase::MinGreenLimitsInOrder(low, high))
      AddErrorLine(FormatText(LoadText(kMinGreenLowAbove), {PhaseName(phase)}));
  }
}

void CVPhaseTimesHandsetRanges::CheckIntegerRanges() {
  // A blank box holds the largest int: out of range, and above any high limit.
  for (const IntegerRange& range : kIntegerRanges) {
    const int low = this->*range.low;
    const int high = this->*range.high;
    if (!CDPhaseCom::kSecondsLimitRange.Contains(low)) AddErrorLine(LoadText(range.lowMessage));
    if (!CDPhaseCom::kSecondsLimitRange.Contains(high)) AddErrorLine(LoadText(range.highMessage));
    // Equal limits pass. The comparison does not depend on the two range tests, so a blank low box
    // beside a high limit of 60 gives both the range message and this one.
    if (high < low) AddErrorLine(LoadText(range.lowAboveMessage));
  }
}

void CVPhaseTimesHandsetRanges::CheckDecimalRanges() {
  for (const DecimalRange& range : kDecimalRanges) {
    // Bound by reference so that a text normalised by the check stays in the member, where the
    // order test below, Store and the boxes pick it up.
    QString& low = this->*range.low;
    QString& high = this->*range.high;
    if (ValidateDecimalTime(low, kLeastTime, kMostTime, true, 1) != kDecimalTimeValid)
      AddErrorLine(LoadText(range.lowMessage));
    if (ValidateDecimalTime(high, kLeastTime, kMostTime, true, 1) != kDecimalTimeValid)
      AddErrorLine(LoadText(range.highMessage));
    // Compared as whole tenths: 9.8 is 98 and 10.2 is 102, in the right order, whereas as text
    // "9.8" would sort after "10.2". If either text lacks a part, the order is not judged.
    long long lowTenths = 0, highTenths = 0;
    if (ReadTenths(low, &lowTenths) && ReadTenths(high, &highTenths) && highTenths < lowTenths)
      AddErrorLine(LoadText(range.lowAboveMessage));
  }
}

bool CVPhaseTimesHandsetRanges::SaveFrmData() {
  // Validation is started before the boxes are read, so that a failure during the exchange counts
  // too.
  StartValidation();
  UpdateData(true);
  // All three checks run before the result is asked for, so the user sees the faults of the whole
  // form at once.
  CheckMinGreens();
  CheckIntegerRanges();
  CheckDecimalRanges();
  // The data model is untouched up to here, so a refused save changes nothing in it.
  if (!FinishValidation()) return false;
  Store();
  return true;
}

// Expects values that have passed the checks, because the casts to a byte keep only the low 8
// bits: 256 would become 0, and the largest int of a blank box 255.
void CVPhaseTimesHandsetRanges::Store() {
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    const auto low = static_cast<std::uint8_t>(m_minGreenLow[static_cast<std::size_t>(phase)]);
    const auto high = static_cast<std::uint8_t>(m_minGreenHigh[static_cast<std::size_t>(phase)]);
    // The comparison has to come before the setters, which overwrite the old limits.
    if (low != data->GetMinLimitMinGrn() || high != data->GetMaxLimitMinGrn()) m_bDataChanged = true;
    data->SetMinLimitMinGrn(low);
    data->SetMaxLimitMinGrn(high);
  }
  CDPhaseCom* common = CDPhaseCom::GetPointer();
  // The limits of the phases are already stored at this point; only the common ones are left out.
  if (!common) return;
  // Every stored change raises the data-changed flag, the common limits' too, so the issue is incremented.
  const auto store = [this, common](std::uint8_t (CDPhaseCom::*get)() const,
                                    void (CDPhaseCom::*set)(std::uint8_t), int value) {
    const auto byte = static_cast<std::uint8_t>(value);
    // An equal byte returns early, so saving an unedited form does not raise the flag.
    if ((common->*get)() == byte) return;
    (common->*set)(byte);
    m_bDataChanged = true;
  };
  for (std::size_t i = 0; i < std::size(kIntegerRanges); ++i) {
    store(kIntegerBytes[i].getLow, kIntegerBytes[i].setLow, this->*kIntegerRanges[i].low);
    store(kIntegerBytes[i].getHigh, kIntegerBytes[i].setHigh, this->*kIntegerRanges[i].high);
  }
  for (std::size_t i = 0; i < std::size(kDecimalRanges); ++i) {
    const DecimalBytes& bytes = kDecimalBytes[i];
    // Each range takes two rounds, the low limit and then the high one, and each round stores two
    // bytes.
    for (const bool lowEnd : {true, false}) {
      // A part the scan does not read stays 0, so "7" would be stored as 7 and 0.
      int seconds = 0, tenths = 0;
      ScanSecondsAndTenths(lowEnd ? this->*kDecimalRanges[i].low : this->*kDecimalRanges[i].high, &seconds,
                           &tenths);
      // Seconds and tenths are compared and written separately: a change from 12.4 to 12.6 writes
      // only the tenths byte.
      store(lowEnd ? bytes.seconds.getLow : bytes.seconds.getHigh,
            lowEnd ? bytes.seconds.setLow : bytes.seconds.setHigh, seconds);
      store(lowEnd ? bytes.tenths.getLow : bytes.tenths.getHigh,
            lowEnd ? bytes.tenths.setLow : bytes.tenths.setHigh, tenths);
    }
  }
  UpdateData(false);  // the times as normalised: ".4" shows as "0.4"
}
