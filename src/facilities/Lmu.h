#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The integral lamp monitoring unit, section "[Lmu]": the supply voltage,
// per sensor (1 to 96, indexed 0 to 95) the threshold, load type, red lamp
// monitoring flag, sensor type, CLS wait and LLF profile; the drives that
// the external sensors 33 to 48 watch; the CLS data; the last-red
// monitoring data; and eight lamp-load-failure (LLF) profiles, each value
// kept for the red, amber and green lamps (members and keys ending in Rs,
// As and Gs). The lamp monitoring screens, the LSLS output allocators, the
// I/O allocation and the translation use the members directly besides the
// bounds-checked accessors.
class CDLmu : public CDConfigItem, public ConfigSingleton<CDLmu> {
 public:
  static constexpr const char* kClassName = "CDLmu";
  static constexpr int kSensors = 96;
  static constexpr int kOnBoardSensors = 32;
  static constexpr int kExternalSensors = 16;
  static constexpr int kPhases = 32;
  static constexpr int kLastRedSensors = 48;
  static constexpr int kProfiles = 8;
  // "Voltage:" 3, "230 CLS".
  static constexpr std::uint8_t kCLSVoltage = 3;
  // "Load Types:" and "LLF Types:" entry of a sensor without one.
  static constexpr std::uint8_t kNoType = 255;
  // Sensor types ("Type:") that the LSLS output allocators set or test; the
  // screens offer the others.
  static constexpr std::uint8_t kSensorAsSequence = 254;
  static constexpr std::uint8_t kSensorNone = 255;
  static constexpr std::uint8_t kSensorRedGreen = 4;
  static constexpr std::uint8_t kSensorWait = 6;
  static constexpr std::uint8_t kSensorRegulatorySign = 7;
  static constexpr std::uint8_t kSensorSwitchedTube = 9;
  // On ELV hardware, the type of one of a used card's four external sensors
  // that no output uses: a regulatory sign, or none. The external sensors
  // screen offers these two and the translation asks this.
  static constexpr ValueRange kFreeExternalTypeRange =
      ValueRange{kSensorRegulatorySign, kSensorRegulatorySign}.OrNone(kSensorNone);
  // Every sensor type the lamp monitoring screens offer, in the order they
  // list them: an on-board sensor is offered the first kOnBoardSensorTypes
  // (and a switched sign's one also the switched tube and switched sign
  // types), an external sensor all: as sequence, none, the lamp states (4
  // is red and green), wait, regulatory sign, switched tube, switched sign.
  // The translation sends no other type.
  static constexpr std::array<std::uint8_t, 28> kSensorTypes = {254, 255, 1,  10, 29, 18, 23, 16, 24, 25,
                                                                26,  27,  28, 4,  17, 30, 31, 32, 33, 34,
                                                                35,  36,  37, 38, 6,  7,  9,  8};
  static constexpr int kOnBoardSensorTypes = 25;
  static constexpr bool IsSensorType(std::uint8_t type) {
    return std::find(kSensorTypes.begin(), kSensorTypes.end(), type) != kSensorTypes.end();
  }

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // ---- single values
  std::uint8_t GetVoltage() const { return m_voltage; }
  void SetVoltage(std::uint8_t value) { m_voltage = value; }
  std::uint8_t GetConfirmTime() const { return m_confirmTime; }
  void SetConfirmTime(std::uint8_t value) { m_confirmTime = value; }
  std::uint8_t GetDimChangeLimit() const { return m_dimChangeLimit; }
  void SetDimChangeLimit(std::uint8_t value) { m_dimChangeLimit = value; }
  // "CLS Signal:", one value for all phases, kept from older files.
  std::uint8_t GetCommonCLSSignal() const { return m_commonCLSSignal; }
  void SetCommonCLSSignal(std::uint8_t value) { m_commonCLSSignal = value; }
  std::uint8_t GetLastRedEnablePed() const { return m_lastRedEnablePed; }
  void SetLastRedEnablePed(std::uint8_t value) { m_lastRedEnablePed = value; }
  bool IsCLSVoltage() const { return m_voltage == kCLSVoltage; }

  // ---- indexed values. The index is taken modulo 256; one at or beyond the
  // array's size raises the invalid-argument error.
  std::uint8_t GetThreshold(int n) const;
  void SetThreshold(int n, std::uint8_t value);
  std::uint8_t GetLoadType(int n) const;
  void SetLoadType(int n, std::uint8_t value);
  std::uint8_t GetRlmEnable(int n) const;
  void SetRlmEnable(int n, std::uint8_t value);
  std::uint8_t GetSensorType(int n) const;
  void SetSensorType(int n, std::uint8_t value);
  // External sensor 33 + n: 0 none; v from 1 to 127 drive (v - 1) mod 4 of
  // phase (v - 1) / 4; as a signed byte, -s is switched sign s.
  std::uint8_t GetDrive(int n) const;
  void SetDrive(int n, std::uint8_t value);
  std::uint8_t GetSolvikCLS(int n) const;
  void SetSolvikCLS(int n, std::uint8_t value);
  std::uint8_t GetCLSSignal(int n) const;
  void SetCLSSignal(int n, std::uint8_t value);
  std::uint8_t GetLastRedWatts(int n) const;
  void SetLastRedWatts(int n, std::uint8_t value);
  std::uint8_t GetLastRedLFDisable(int n) const;
  void SetLastRedLFDisable(int n, std::uint8_t value);
  std::uint8_t GetCLSWaits(int n) const;
  void SetCLSWaits(int n, std::uint8_t value);
  std::uint8_t GetLLFType(int n) const;
  void SetLLFType(int n, std::uint8_t value);

  // ---- LLF profile values, by table member (&CDLmu::m_pBrightOhmRs and so
  // on) and profile 0 to 7, with the same index rule. A text that could
  // break the list (",", a control character, "**EOO") is refused: false,
  // nothing stored.
  QString GetProfileText(QStringList CDLmu::*table, int profile) const;
  bool SetProfileText(QStringList CDLmu::*table, int profile, const QString& text);
  std::uint32_t GetProfileValue(UIntArray CDLmu::*table, int profile) const;
  void SetProfileValue(UIntArray CDLmu::*table, int profile, std::uint32_t value);
  std::uint8_t GetProfileFlag(ByteArray CDLmu::*table, int profile) const;
  void SetProfileFlag(ByteArray CDLmu::*table, int profile, std::uint8_t value);

  // The external sensors in use: those with a drive, or with a sensor type
  // other than 255 (none) and 7 (regulatory sign).
  std::uint8_t CountExternalSensorsInUse() const;

  // The drives name phases: a drive of a phase at or above an inserted
  // position moves up one phase (4 values), one of a deleted phase becomes
  // 0, one above it moves down one phase. Switched signs stay. The CLS
  // flags are kept per phase and follow their phases, a new phase unflagged.
  static void RenumberPhases(std::uint8_t position, bool inserted);

  // ---- single values
  std::uint8_t m_voltage = 0;
  std::uint8_t m_confirmTime = 12;
  std::uint8_t m_dimChangeLimit = 64;
  std::uint8_t m_commonCLSSignal = 1;
  std::uint8_t m_lastRedEnablePed = 0;

  // ---- per sensor
  ByteArray m_pThresholds;
  ByteArray m_pLoadTypes;
  ByteArray m_pRlmEnable;
  ByteArray m_pLMUType;
  ByteArray m_pDriveObject;  // per external sensor
  ByteArray m_pSolvikCLS;    // per phase
  ByteArray m_pCLSSignals;
  ByteArray m_pLastRedWatts;  // half watts; 255 automatic, 0 none
  ByteArray m_pLastRedOnly;
  ByteArray m_pCLSWaits;
  ByteArray m_pLLFTypes;

  // ---- LLF profiles
  QStringList m_pNames;
  QStringList m_pBrightWRs, m_pBrightWAs, m_pBrightWGs;
  UIntArray m_pBrightOhmRs, m_pBrightOhmAs, m_pBrightOhmGs;
  UIntArray m_pBrightmARs, m_pBrightmAAs, m_pBrightmAGs;
  QStringList m_pBDVoltRs, m_pBDVoltAs, m_pBDVoltGs;
  QStringList m_pDimWRs, m_pDimWAs, m_pDimWGs;
  UIntArray m_pDimOhmRs, m_pDimOhmAs, m_pDimOhmGs;
  UIntArray m_pDimmARs, m_pDimmAAs, m_pDimmAGs;
  UIntArray m_pDelayRs, m_pDelayAs, m_pDelayGs;
  UIntArray m_pConfirmRs, m_pConfirmAs, m_pConfirmGs;
  ByteArray m_pFaultActionRs, m_pFaultActionAs, m_pFaultActionGs;
  ByteArray m_pLLFOnlyRs, m_pLLFOnlyAs, m_pLLFOnlyGs;

 private:
  friend class ConfigSingleton<CDLmu>;
  CDLmu();

  void AddSensorsToCrc(std::uint8_t* crc);
  void AddProfilesToCrc(std::uint8_t* crc);
  void ConvertOldLoadTypes(std::uint16_t compatibility);
  void ConvertOldCLSSignals(std::uint16_t compatibility);

  ByteFieldMap m_byteFields;
  ByteArrayFieldMap m_byteArrayFields;
  StringArrayFieldMap m_textArrayFields;
  UIntArrayFieldMap m_uintArrayFields;
};
