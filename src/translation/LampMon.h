#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

class CDConfigGeneral;
class CDLmu;
class CDLslsConfig;
class CDLslsOutput;
class CDRlm;
class CDSiteData;
class CTPhase;

// Translates the lamp monitoring unit, red lamp monitoring and LSLS output
// data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and returns
// it, valid until the next call that fills the same array.
//
// Most items are sensor tables: byte n belongs to LMU sensor n (1 first).
// Sensors 1 to 32 are the on-board sensors of phases 0 to 31, 33 to 48 the
// external sensors; a Pelko ELV controller's LSLS outputs may use sensors up
// to 96, and its tables are 97 bytes long, every other controller's 52.
// Byte 0 and the bytes past the last sensor keep the item's fill value.
class CTLampMon : public CTCommon, public TranslatorSingleton<CTLampMon> {
 public:
  virtual ~CTLampMon() = default;

  // Items 422 (kind 0, integral LMU fitted), 424 (1, dimming), 778 (2, LMU
  // voltage) and 782 (3, scaled red lamp threshold): one byte or none.
  ByteArray& GetandSetLMU(unsigned itemId, int kind);
  // Item 776: each sensor's current threshold, scaled by the bulb or tube factor.
  ByteArray& GetandSetSensorThresholds(unsigned itemId);
  // Item 461: the lamp load type of each sensor (ELV), or the 230 V CLS
  // signal number of each sensor (other hardware).
  ByteArray& GetandSetLoadTypes(unsigned itemId);
  // Item 237: each sensor's CLS wait.
  ByteArray& GetandSetCLSWaits(unsigned itemId);
  // Item 773: each sensor's type.
  ByteArray& GetandSetSensorTypes(unsigned itemId);
  // Item 775: what each sensor watches: the 0-based phase (plus 32 or 64 for
  // the second and third aspect drive of an external sensor), or a switched
  // sign's colour code x 32 + its phase.
  ByteArray& GetandSetSensorPhases(unsigned itemId);
  // Items 958-966 (kinds 0-8): one value of the eight LLF profiles, red,
  // amber and green of each.
  WordArray& GetandSetLLFProfileData(unsigned itemId, int kind);
  // Items 969 (kind 9, fault actions) and 967 (10, LLF only): a flag byte per
  // profile; 968 (11): each sensor's LLF profile.
  ByteArray& GetandSetLLFData(unsigned itemId, int kind);

  // Items 761 (kind 0, RLF2 cancel), 759 (1, RLF1 clear), 760 (2, RLF2
  // clear) and 763 (3, the handset range of the red lamp phase delays:
  // maximum, minimum), under red lamp monitoring or last red on a Murv.
  ByteArray& GetandSetRLMdata(unsigned itemId, int kind);
  // Item 455: the red lamp fault speed (from KX512 issue 21).
  ByteArray& GetandSetRedLampFaultSpeed(unsigned itemId);
  // Item 387: 32 bytes per phase, its row of the RLF1 phase delays.
  ByteArray& GetandSetRLF1PhaseDelays(unsigned itemId);
  // Item 758: per phase the phases its second red lamp failure inhibits.
  UIntArray& GetandSetRLF2PhaseInhibits(unsigned itemId);
  // Item 762: one word, the phases of the streams that black out on the
  // second red lamp failure.
  UIntArray& GetandSetRLF2Blackout(unsigned itemId);
  // Item 774 under red lamp monitoring: 1 for each sensor that counts red
  // lamp failures (from the LSLS outputs on ELV hardware).
  ByteArray& GetandSetRlmSensors(unsigned itemId);
  // Item 774 under last red on a Murv: twice each sensor's LF disable flag.
  ByteArray& GetandSetLastRedLFDisable(unsigned itemId);
  // Item 249: each sensor's last-red wattage on a Murv.
  ByteArray& GetandSetLastRedWatts(unsigned itemId);
  // Items 875, 876 and 877: for each output of the six LSLS cards its phase
  // (1 first), colour or sensor; 875 and 876 hold 192 bytes from 47514
  // issue 1 whatever the hardware. 877 also checks how the sensors share
  // the outputs.
  ByteArray& GetandSetLslsOutputPhases(unsigned itemId);
  ByteArray& GetandSetLslsOutputColours(unsigned itemId);
  ByteArray& GetandSetLslsOutputSensors(unsigned itemId);
  // Item 880: the lamp supply (PHS) conflict table of the LSLS outputs on
  // ELV hardware, from the phase translator's conflict table; 4640 bytes on
  // a Pelko, checksummed after its first four bytes.
  ByteArray& GetandSetPhsConflictData(unsigned itemId, CTPhase& phases);

  // A text of tenths ("12.5") as a whole number of tenths (125): every "."
  // removed, then read as a decimal number; 0 for an empty or non-numeric text.
  static int TenthsTextToInt(const QString& text);
  // The number of the highest set bit plus one; 0 for 0.
  static int GetBitLength(std::uint32_t value);

 private:
  friend class TranslatorSingleton<CTLampMon>;
  CTLampMon();

  // The ELV forms of items 773 and 775, from the LSLS outputs.
  ByteArray& GetandSetLslsSensorTypes(unsigned itemId);
  ByteArray& GetandSetLslsSensorPhases(unsigned itemId);
  // Item 461 on ELV hardware and with the 230 V CLS voltage.
  void ElvLoadTypes();
  void ClsSignals();
  // Item 773 and 775 on other hardware, with and without the LMU data.
  void SensorTypesFromLmu(unsigned itemId, bool& missing);
  void SensorPhasesFromLmu(unsigned itemId);

  ByteArray& GetandSetLslsRlmSensors(unsigned itemId);
  // Items 875 and 876 on ELV hardware: the field of each output of the six
  // cards; FitOutputBytes makes them 192 bytes from 47514 issue 1.
  void AppendOutputBytes(std::uint8_t (*field)(const CDLslsOutput&));
  void FitOutputBytes();
  // The warnings of item 877 on sensors shared by too many outputs or
  // watching one red phase twice.
  void CheckSensorOutputs(CDLslsConfig& lsls);
  // Item 880 on ELV hardware; false when the phase translator has no conflict table.
  bool BuildPhsConflictTable(CDLslsConfig& lsls, CTPhase& phases);

  bool IsElv() const;
  bool IntegralLmu() const;
  // A Rask, or a Kelmo that is not ELV.
  bool IsRaskOrKelmo() const;

  // The data objects as they were when the translator was made.
  const CDLmu* m_pLmu = nullptr;
  const CDRlm* m_pRlm = nullptr;
  const CDConfigGeneral* m_pGeneral = nullptr;
  const CDSiteData* m_pSite = nullptr;

  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
};
