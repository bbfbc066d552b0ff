#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"

// One lamp-drive output of the controller: one of the red, amber and green
// outputs of a phase, or the output of a switched sign. The I/O data object
// keeps the drives in one list and writes each as an "Aspect<n>:" line of
// the "[I/O]" section.
class CDAspectDrive : public CDConfigItem {
 public:
  void CalculateCrc(std::uint8_t* crc) override;
  // A drive is read by LoadLine: this reads nothing and returns 1.
  int Load(TextLineFile& file) override;
  // Writes "use,block,number," without the key or a line end. A write error
  // shows the developer message and goes on to the section, so that the
  // save fails.
  int Save(TextLineFile& file) override;
  // Reads one "Aspect<n>:" line. False (with a developer message) when it
  // holds fewer than three readable elements; what was read stays.
  bool LoadLine(const QString& line);

  // "Phase", "Not Used" or a sign ("S1" ...): what the output is used for.
  // The texts refuse what would break the line (",", control characters,
  // "**EOO"): false, nothing stored.
  QString GetUse() const { return m_use; }
  bool SetUse(const QString& use);
  QString GetTermBlock() const { return m_termBlock; }
  bool SetTermBlock(const QString& block);
  std::uint8_t GetTermNo() const { return m_termNo; }
  void SetTermNo(std::uint8_t number) { m_termNo = number; }

 private:
  QString m_use;
  QString m_termBlock;
  std::uint8_t m_termNo = 0;
};
