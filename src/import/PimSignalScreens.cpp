#include "datamodel/Phase.h"
#include "datamodel/PriorityEmergency.h"
#include "facilities/CallCancel.h"
#include "facilities/DFMGroup.h"
#include "facilities/FaultFlags.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "import/PimImport.h"

// I/O signal, detector-fault, call/cancel and fault-flag screens of a Pim
// site file. Screens 390 to 440 give the junction's signals one after
// another, each as a run of records ending with its BUS record, on which
// the signal is committed: its I/O line, its VA demand and extend phases,
// its priority-unit input, its inversion and its detector fault monitoring.
// The others fill the monitoring times (450, 451), the call/cancel units
// (460), the miscellaneous output names (500) and the fault flags (990 to 1000).

namespace {

// Usage kinds of the I/O lines the signals go on.
enum IoUsage {
  kPriorityUnitInput = 4,
  kCallCancelInput = 6,
  kPlainInput = 10,
  kVaExtendInput = 11,
  kVaDemandInput = 12,
};
constexpr char kInputLine = 'I';
constexpr char kOutputLine = 'O';
// A phase takes at most four VA demand and four VA extend inputs.
constexpr std::uint8_t kInputsPerPhase = 4;
// The U/D signal's companion line is named after it with this suffix.
constexpr QChar kUpDownSuffix = u'u';
constexpr int kDfmTimeSets = 4;
constexpr int kFaultFlags = 64;
constexpr int kFlagsPerRow = 16;

QString PhaseLetter(int phase) { return QString(QChar(u'A' + phase)); }

}  // namespace

// ---------------------------------------------------------------- I/O signals

void CPimImport::Screen390import(const QString& keyword, const QString& value) {
  // A signal past the last one the I/O takes is reported, record by record,
  // and stored nowhere.
  if (m_nSignal >= kSignals) {
    if (!keyword.contains(QLatin1String("DUMMYHDR")))
      ReportOutOfRange(keyword, value, QStringLiteral("signals 1 to %1").arg(kSignals));
    return;
  }
  SignalRecord& signal = m_signals[static_cast<std::size_t>(m_nSignal)];
  if (keyword.contains(QLatin1String("INP"))) {
    // A signal is a run of records ended by its BUS record: a name before
    // that begins the next signal, and the one before it, never ended, is
    // not committed. The next signal takes nothing of it.
    if (m_signalBegun) {
      AddErrorWith(kPimNoBusRecord,
                   {m_signalBegun->screenText, m_signalBegun->keyword, m_signalBegun->written});
      signal = SignalRecord();
    }
    m_signalBegun.reset();
    m_bInpSinceBus = true;
    signal.name = StripDots(value);
    if (!signal.name.isEmpty()) m_signalBegun = CurrentRecord();
    // Kept as it is: the user renames it.
    if (signal.name.startsWith(u'1')) AddWarning(kPimNameBeginsWithOne);
  } else if (keyword.contains(QLatin1String("INV"))) {
    signal.inverted = FlagSaysYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("PHD"))) {
    if (Accepts(keyword, value)) signal.demandPhase = LetterToIndex(value);
  } else if (keyword.contains(QLatin1String("PHE"))) {
    if (Accepts(keyword, value)) signal.extendPhase = LetterToIndex(value);
  } else if (keyword.contains(QLatin1String("LAT"))) {
    signal.latched = FlagSaysYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("UD"))) {
    signal.upDown = FlagSaysYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("DFM"))) {
    // One of the letters the Inputs and Outputs screen takes, upper-cased
    // as it does; a blank or "-" is no monitoring. Another letter (or more
    // than one) is refused and the signal keeps what it held.
    const QString letter = value.trimmed().toUpper();
    const QString letters = QString::fromLatin1(CDInOut::kDfmLetters);
    if (!IsSet(value) || ImportRanges::SpellsNone(letter)) {
      signal.dfmLetter = 0;
    } else if (letter.size() == 1 && letters.contains(letter)) {
      signal.dfmLetter = letter.at(0).toLatin1();
    } else {
      QStringList named;
      for (const QChar c : letters) named << QString(c);
      AddErrorWith(kPimNotADfmLetter,
                   {m_strScreenText, keyword, Written(value), named.join(QStringLiteral(", "))});
    }
  } else if (keyword.contains(QLatin1String("DFG"))) {
    if (Accepts(keyword, value)) signal.dfmGroup = IsSet(value) ? ParseByte(value) : 0;
  } else if (keyword.contains(QLatin1String("SPD"))) {
    signal.speed = FlagSaysYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("BUS"))) {
    // A BUS record ends the signal its INP record began: one with no INP
    // record before it (since the last BUS record) ends none.
    if (!m_bInpSinceBus) {
      AddErrorWith(kPimBusWithoutInp, {m_strScreenText, keyword, Written(value)});
      return;
    }
    m_bInpSinceBus = false;
    // Speed inputs are committed by the speed assessment screens, and a
    // signal without a name is not committed.
    m_signalBegun.reset();
    const bool commits = !StripDots(signal.name).isEmpty() && signal.speed == 0;
    // A unit past the priority units leaves the signal without a priority
    // unit input; the signal itself is committed all the same.
    const ImportRanges::Checked unit = Reads(keyword, value);
    if (unit.reading == ImportRanges::Reading::kOutside) {
      const bool fraction = unit.form == ImportRanges::NumberForm::kFraction;
      const int refused = unit.noNumber ? (commits    ? kImportSignalWithoutBusNoNumber
                                           : fraction ? kImportValueNotWhole
                                                      : kImportValueNotANumber)
                                        : (commits ? kImportSignalWithoutBus : kImportValueOutOfRange);
      AddErrorWith(refused, {m_strScreenText, keyword, Written(value),
                             ImportRanges::RangeText(FindValueField(m_nScreen, keyword)->check,
                                                     JunctionBeingBuilt())});
      signal.bus = 0;
      signal.busUnit = 0;
    } else {
      WarnIfReadAs(keyword, value, unit);
      signal.bus = IsSet(value) ? 1 : 0;
      signal.busUnit = IsSet(value) ? ParseByte(value) : 0;
    }
    if (commits) {
      AddVAInputs();
      AddBusInput();
      AddSignalInput();
      SetSignalInversion();
      SetSignalDFM();
    }
    ++m_nSignal;
  }
}

bool CPimImport::AddSignalName(const QString& name, int kind, int index, char letter, bool upDown) {
  if (m_pInputsOutputs &&
      m_pInputsOutputs->ChangeIOName(QString(), name, kind, index, letter, upDown, false) == 0)
    return true;
  AddError(kPimSignalNotAdded, name);
  return false;
}

void CPimImport::AddVAInputs() {
  const SignalRecord& signal = m_signals[static_cast<std::size_t>(m_nSignal)];
  const bool upDown = signal.upDown != 0;
  CDPhase* demanded = signal.demandPhase < m_vaDemandInputs.size() ? PhaseAt(signal.demandPhase) : nullptr;
  if (CDPhase* phase = demanded) {
    std::uint8_t& count = m_vaDemandInputs[signal.demandPhase];
    if (count >= kInputsPerPhase) {
      AddError(kPimTooManyDemandInputs, signal.name, PhaseLetter(signal.demandPhase));
    } else {
      AddSignalName(signal.name, kVaDemandInput, signal.demandPhase, kInputLine, upDown);
      // An unlatched demand is marked with "#".
      phase->SetVADemInput(count, signal.latched ? signal.name : QLatin1Char('#') + signal.name);
      ++count;
    }
  }
  CDPhase* extended = signal.extendPhase < m_vaExtendInputs.size() ? PhaseAt(signal.extendPhase) : nullptr;
  if (CDPhase* phase = extended) {
    std::uint8_t& count = m_vaExtendInputs[signal.extendPhase];
    if (count >= kInputsPerPhase) {
      AddError(kPimTooManyExtendInputs, signal.name, PhaseLetter(signal.extendPhase));
    } else {
      phase->SetVAExtInput(count, signal.name);
      ++count;
      AddSignalName(signal.name, kVaExtendInput, signal.extendPhase, kInputLine, upDown);
    }
  }
}

void CPimImport::AddBusInput() {
  const SignalRecord& signal = m_signals[static_cast<std::size_t>(m_nSignal)];
  if (signal.bus != 1) return;
  CDPriorityEmergency* priority = CDPriorityEmergency::GetInstance();
  if (!priority) {
    ReportMissingObject("CPimImport", "AddBusInput");
    return;
  }
  // A unit beyond the priority units is refused by the setter.
  priority->SetInputName(signal.busUnit, signal.name);
  AddSignalName(signal.name, kPriorityUnitInput, signal.busUnit, kInputLine, signal.upDown != 0);
  priority->SetInputFromConditioning(1);
}

void CPimImport::AddSignalInput() {
  const SignalRecord& signal = m_signals[static_cast<std::size_t>(m_nSignal)];
  if (m_pInputsOutputs && m_pInputsOutputs->FindIOLine(signal.name)) return;
  AddSignalName(signal.name, kPlainInput, signal.busUnit, kInputLine, signal.upDown != 0);
}

// The signal's line and, for a U/D signal, its companion line; the lines
// that do not exist are left out.
std::vector<CDInOut*> CPimImport::SignalLines() const {
  std::vector<CDInOut*> lines;
  if (!m_pInputsOutputs) return lines;
  const SignalRecord& signal = m_signals[static_cast<std::size_t>(m_nSignal)];
  if (CDInOut* line = m_pInputsOutputs->FindIOLine(signal.name)) lines.push_back(line);
  if (signal.upDown == 1)
    if (CDInOut* line = m_pInputsOutputs->FindIOLine(signal.name + kUpDownSuffix)) lines.push_back(line);
  return lines;
}

void CPimImport::SetSignalInversion() {
  if (m_signals[static_cast<std::size_t>(m_nSignal)].inverted != 1) return;
  for (CDInOut* line : SignalLines()) line->SetInv(1);
}

void CPimImport::SetSignalDFM() {
  const SignalRecord& signal = m_signals[static_cast<std::size_t>(m_nSignal)];
  if (signal.dfmLetter == 0 || signal.dfmLetter == 'N') return;
  for (CDInOut* line : SignalLines()) {
    line->SetDFM(signal.dfmLetter);
    line->SetDFMGroup(signal.dfmGroup);
  }
}

// ---------------------------------------------------------------- detector fault monitoring

void CPimImport::Screen450import(const QString& keyword, const QString& value) {
  if (!IsSet(value)) return;
  const std::uint8_t time = ParseByte(value);
  // Each limit is an end of the active or the inactive pair, whose order is
  // checked once the file is read, as the DFM Group Timings screen checks it.
  const auto handsetLimit = [&](std::uint8_t CDGroupDFM::*limit, bool active, bool lowEnd) {
    CDGroupDFM* limits = CDGroupDFM::GetInstance();
    if (!limits) {
      ReportScreenError("0450", keyword, value);
      return;
    }
    if (!Accepts(keyword, value)) return;
    std::uint8_t& field = limits->*limit;
    const DeferredCheck check = [limits, active] {
      const long long min = active ? limits->m_hSetMinAct : limits->m_hSetMinInact;
      const long long max = active ? limits->m_hSetMaxAct : limits->m_hSetMaxInact;
      return CrossedLimits(CDGroupDFM::LimitsInOrder(min, max), QString::number(min), QString::number(max));
    };
    const auto end = [active](bool low) {
      return QStringLiteral("0450 %1 %2").arg(active ? u'A' : u'I').arg(low ? u'L' : u'H');
    };
    StoreLimit(
        keyword, value, end(lowEnd), end(!lowEnd), [&field] { return field; },
        [&field](std::uint8_t v) { field = v; }, time, check);
  };
  if (m_bGroupDfm == 1) {
    if (keyword.contains(QLatin1String("DFMACT0")))
      handsetLimit(&CDGroupDFM::m_hSetMinAct, true, true);
    else if (keyword.contains(QLatin1String("DFMACT1")))
      handsetLimit(&CDGroupDFM::m_hSetMaxAct, true, false);
    else if (keyword.contains(QLatin1String("DFMINA0")))
      handsetLimit(&CDGroupDFM::m_hSetMinInact, false, true);
    else if (keyword.contains(QLatin1String("DFMINA1")))
      handsetLimit(&CDGroupDFM::m_hSetMaxInact, false, false);
    return;
  }
  if (keyword.contains(QLatin1String("DFMTIM"))) {
    CDDFMGroup::New();
    CDDFMGroup* group = CDDFMGroup::GetAt(0);
    if (!group) {
      ReportScreenError("450", keyword, value);
      return;
    }
    if (!Accepts(keyword, value)) return;
    for (int set = 0; set < kDfmTimeSets; ++set) group->SetInactiveTime(set, time);
  } else if (keyword.contains(QLatin1String("DFM0"))) {
    handsetLimit(&CDGroupDFM::m_hSetMinInact, false, true);
  } else if (keyword.contains(QLatin1String("DFM1"))) {
    handsetLimit(&CDGroupDFM::m_hSetMaxInact, false, false);
  }
}

void CPimImport::Screen451import(const QString& keyword, const QString& value) {
  if (m_bGroupDfm != 1 || !keyword.contains(QLatin1String("DFMST")) || !IsSet(value)) return;
  CDDFMGroup::New();
  // Two records a group: the active time (even), then the inactive time (odd).
  const int n = ParseInt(keyword, 6, kDecimal);
  CDDFMGroup* group = n >= 0 && n != kNoNumber ? CDDFMGroup::GetAt(n / 2) : nullptr;
  if (!group) {
    ReportScreenError("0451", keyword, value);
    return;
  }
  // The set letter A to D is the hexadecimal digit 10 to 13.
  const int set = HexDigitFromRight(keyword, 3) - 10;
  if (set < 0 || set >= kDfmTimeSets || !Accepts(keyword, value)) return;
  if (n % 2 == 1)
    group->SetInactiveTime(set, ParseByte(value));
  else
    group->SetActiveTime(set, ParseByte(value));
}

// ---------------------------------------------------------------- call/cancel units

void CPimImport::Screen460import(const QString& keyword, const QString& value) {
  if (keyword.contains(QLatin1String("CCUNTS"))) {
    const QString text = StripDots(value);
    if (text.isEmpty()) return;
    CDCallCancel* units = CDCallCancel::GetInstance();
    if (!units) {
      ReportScreenError("0460", keyword, value);
      return;
    }
    const int unit = HexDigitFromRight(keyword, 2);
    if (unit >= CDCallCancel::kUnits) return;
    const auto entry = static_cast<std::size_t>(unit);
    const int item = HexDigitFromRight(keyword, 1);
    switch (item) {
      case 0: {
        // A blank name gives the unit none, and says so.
        if (text.trimmed().isEmpty()) {
          AddErrorWith(kPimBlankSignalName,
                       {m_strScreenText, keyword, Written(value), QString::number(unit)});
          break;
        }
        // A name given again renames the unit's input: the later name is held.
        const QString held =
            m_bGivenAgain ? units->GetSignalName(static_cast<std::uint8_t>(unit)) : QString();
        if (!held.isEmpty() && m_pInputsOutputs &&
            m_pInputsOutputs->ChangeIOName(held, text, kCallCancelInput, unit, kInputLine, false, false) ==
                0) {
          units->SetSignalName(static_cast<std::uint8_t>(unit), text);
          break;
        }
        AddSignalName(text, kCallCancelInput, unit, kInputLine, false);
        units->SetSignalName(static_cast<std::uint8_t>(unit), text);
        break;
      }
      case 1:
        if (entry < units->m_callDelay.size() && Accepts(keyword, value))
          units->m_callDelay[entry] = ParseByte(value);
        break;
      case 2:
        if (entry < units->m_cancelDelay.size() && Accepts(keyword, value))
          units->m_cancelDelay[entry] = ParseByte(value);
        break;
      default:
        if (item == kNoIndex)
          ReportKeywordWithoutDigits(keyword, value,
                                     QStringLiteral("the hexadecimal digits of a unit and an item"));
        else
          ReportKeywordOutside(keyword, value, QStringLiteral("item %1").arg(item),
                               QStringLiteral("items 0 to 2"));
        break;
    }
  } else if (keyword.contains(QLatin1String("PDEM")) && IsSet(value)) {
    CDCallCancel* units = CDCallCancel::GetInstance();
    const int unit = HexDigitFromRight(keyword, 1);
    if (units && unit == 0) return;
    // A phase of the junction, for a unit with a signal name (CCUNTS#0),
    // which may come after it. A blank or "-" is the blank box, no phase;
    // the blanks around a letter are the line's, not the phase's.
    if (units && unit <= CDCallCancel::kUnits)
      Defer(DeferredField::kDemandedPhase, unit - 1, keyword,
            ImportRanges::SpellsNone(value) ? QString() : value.trimmed());
    else if (!units)
      ReportScreenError("0460", keyword, value);
    else if (unit == kNoIndex)
      ReportKeywordWithoutDigits(keyword, value, QStringLiteral("the hexadecimal digit of a unit, 1 to 8"));
    else
      ReportKeywordOutside(keyword, value, QStringLiteral("unit %1").arg(unit),
                           QStringLiteral("units 1 to 8"));
  }
}

// ---------------------------------------------------------------- miscellaneous output names

void CPimImport::Screen500import(const QString& keyword, const QString& value) {
  if (!keyword.contains(QLatin1String("IONAME"))) return;
  const QString name = StripDots(value);
  if (name.isEmpty()) return;
  // Each record names an output of its own: a blank names none, and a name
  // the I/O carries already is no second output.
  if (name.trimmed().isEmpty()) {
    AddWarningWith(kPimBlankReadAs, {m_strScreenText, keyword, Written(value), LoadText(kPimReadAsNoOutput)});
    return;
  }
  if (m_pInputsOutputs && m_pInputsOutputs->FindIOLine(name)) {
    AddErrorWith(kPimNameGivenBefore, {m_strScreenText, keyword, Written(value)});
    return;
  }
  AddSignalName(name, kPlainInput, 0, kOutputLine, false);
}

// ---------------------------------------------------------------- fault flags

void CPimImport::Screen990import(const QString& keyword, const QString& value) {
  if (!IsSet(value)) return;
  CDFaultFlags* flags = CDFaultFlags::GetInstance();
  if (!flags) {
    ReportScreenError("990", keyword, value);
    return;
  }
  const int flag = (HexDigitFromRight(keyword, 3) - 1) * kFlagsPerRow + HexDigitFromRight(keyword, 2);
  if (flag < 0 || flag >= kFaultFlags) return;
  const std::uint8_t on = FlagSaysYes(value) ? 1 : 0;
  if (keyword.contains(QLatin1String("FFLAG")))
    flags->SetFlagToSet(flag, on);
  else if (keyword.contains(QLatin1String("FFLSH")))
    flags->SetFlagToActivate(flag, on);
}
