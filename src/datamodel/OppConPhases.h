#pragma once

#include "datamodel/MatrixSection.h"

// The relation of phase i to phase j: 0 none, 1 opposing, 2 or 3
// conflicting; and whether amber conflicts are monitored.
class CDOppConPhases : public CDMatrixSection, public MatrixSectionOf<CDOppConPhases> {
 public:
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDOppConPhases>::GetSectionHeader;
  // "AmberConflict:" not chosen yet.
  static constexpr std::uint8_t kAmberConflictUnset = 2;

  CDOppConPhases();

  std::uint8_t GetAmberConflict() const { return m_amberConflict; }
  void SetAmberConflict(std::uint8_t value) { m_amberConflict = value; }
  // Cell (a, b) is 2 or 3. The invalid-argument error for a cell outside the matrix.
  bool IsConflicting(int a, int b) const;
  // Amber conflict monitoring is on and phase n's lamp sequence times its
  // amber itself (amber control 0). False when the phase or its lamp
  // sequence slot does not exist.
  bool IsAmberConflictMonitored(int phase) const;

  void CalculateCrc(std::uint8_t* crc) override;

 protected:
  bool LoadExtraField(const QString& line) override { return LoadByteField(line, m_fields); }
  bool ExtraFieldFirst() const override { return false; }
  void SaveAfterBlock(TextLineFile& file) override;

 private:
  ByteFieldMap m_fields;
  std::uint8_t m_amberConflict = kAmberConflictUnset;
};
