/*
 * Turns an output's stored numbers into the controller's colour code and into display texts,
 * nearly all taken from the string table by number. Zero fields read as not applicable or as empty
 * text, and numbers out of range read as unknown.
 */
#include "facilities/LslsOutput.h"

#include "foundation/StringTable.h"

namespace {

constexpr int kNotApplicableText = 42054;  // "N/A"
constexpr int kUnknownText = 42072;        // "Unknown"
constexpr int kFirstPhaseName = 40321;     // "A"; the names run to "F2" (40352)
constexpr int kPhaseText = 41776;          // "Phase"
constexpr int kSignText = 40358;           // "S%d"
constexpr int kRedText = 40355;            // "Red"
constexpr int kAmberText = 40356;          // "Amber"
constexpr int kGreenText = 40357;          // "Green"

}  // namespace

void CDLslsOutput::Clear() { *this = CDLslsOutput(); }

std::uint8_t CDLslsOutput::GetColourCode() const {
  switch (m_colour) {
    case kGreen: return 2;
    case kAmber: return 1;
    default: return 0;
  }
}

QString CDLslsOutput::GetColourText() const {
  switch (m_colour) {
    case kNoColour: return LoadText(kNotApplicableText);
    case kGreen: return LoadText(kGreenText);
    case kRed: return LoadText(kRedText);
    case kAmber: return LoadText(kAmberText);
    default: return LoadText(kUnknownText);
  }
}

QString CDLslsOutput::GetPhaseText() const {
  if (m_phase == 0) return LoadText(kNotApplicableText);
  if (m_phase > kLastPhase) return LoadText(kUnknownText);
  // The name texts are numbered consecutively from phase 1: phase 1 takes 40321, phase 27 takes
  // 40347 (A2) and phase 32 takes 40352 (F2).
  return LoadText(kFirstPhaseName + m_phase - 1);
}

QString CDLslsOutput::GetSensorText() const { return QString::number(m_sensor); }

QString CDLslsOutput::GetSwitchedSignText() const {
  return StringTable::Instance().Format(kSignText, {m_signNumber});
}

QString CDLslsOutput::GetDescription() const {
  if (m_phase == 0) return QString();
  return GetPhaseText() + QLatin1Char('/') + GetColourText();
}

QString CDLslsOutput::GetUsedForText() const {
  // The sign flag is tested first, because an output for a switched sign carries a phase as well.
  if (m_switchedSign != 0) return GetSwitchedSignText();
  if (m_phase != 0) return LoadText(kPhaseText);
  return QString();
}
