#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

class CDConfigGeneral;
class CDLmu;
class CDRlm;
class CDSiteData;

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
  void SensorTypesFromLmu(bool& missing);
  void SensorPhasesFromLmu(unsigned itemId);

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
};
