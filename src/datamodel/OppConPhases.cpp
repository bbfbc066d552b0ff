/*
 * Keeps the matrix of relations between phases together with one extra byte, the amber conflict
 * setting. The base class handles the matrix, and the overrides here write the extra field after
 * it and add it to the checksum. The queries combine these values with the phase list and the lamp
 * sequences.
 */
#include "datamodel/OppConPhases.h"

#include <stdexcept>
#include <string>

#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"

namespace {
const QString kAmberConflictKey = QStringLiteral("AmberConflict:");
}

const MatrixSectionDescription CDOppConPhases::kDescription = {
    "CDOppConPhases", "[OppConPhases]", "CDOppConPhases::", 0, false, false};

CDOppConPhases::CDOppConPhases() : CDMatrixSection(kDescription) {
  m_fields.insert(kAmberConflictKey, &m_amberConflict);
}

bool CDOppConPhases::IsConflicting(int a, int b) const {
  const int cell = GetAt(a, b);
  // A negative cell means the pair lies outside the matrix; unchecked, it would read as "not
  // conflicting".
  if (cell < 0)
    throw std::invalid_argument("phase pair " + std::to_string(a) + ", " + std::to_string(b) +
                                " outside the opposing and conflicting phases");
  return cell == 2 || cell == 3;
}

bool CDOppConPhases::IsAmberConflictMonitored(int phase) const {
  // Only 0 switches monitoring off: the unset value 2 counts as on.
  if (m_amberConflict == 0) return false;
  const CDPhase* entry = CDPhases::GetPhase(phase);
  if (!entry) return false;
  const CDLampSequence* sequence = CDLampSequence::GetSequence(entry->GetTypeNo());
  return sequence && sequence->GetAmberIsWait() == 0;
}

void CDOppConPhases::SaveAfterBlock(TextLineFile& file) {
  WriteNumberField(file, kAmberConflictKey, m_amberConflict);
}

void CDOppConPhases::CalculateCrc(std::uint8_t* crc) {
  AddArrayToCrc(crc);
  // Added after the first format: the unset value leaves older checksums as they were.
  if (m_amberConflict <= 1) {
    const std::uint16_t value = m_amberConflict;
    AddWordToCrc(crc, &value);
  }
}
