#pragma once

#include "datamodel/ConfigItem.h"
#include "translation/TranslatorSingleton.h"

// Translates the speed discrimination and assessment data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and
// returns it, valid until the next call that fills the same array.
//
// The equipment is "required" when the site asks for it, "internal" when its
// assessors are wired to the controller's own serial I/O cards and "on a
// card" otherwise. Every item is empty when it is not required.
class CTSde : public TranslatorSingleton<CTSde> {
 public:
  virtual ~CTSde() = default;

  // Item 50: the extra clearance time of each phase (at most 16 phases with
  // an SDE/SA card).
  ByteArray& GetandSetExtraClearanceTimes(unsigned itemId);
  // One byte: items 729 (kind 0, the assessors in use; also checks the
  // internal assessors' cards), 730 (1, SA multiplier), 731 (2, SA offset),
  // 368 (3, SA or SDE), 839 (4, internal loop spacing).
  ByteArray& SdeSaMisc(unsigned itemId, int kind);
  // Item 445 (KX512 issue 6 and later): the type of each assessor.
  ByteArray& GetandSetTypePerAssessor(unsigned itemId);
  // One fixed byte (KX512 issue 6 and later): items 658 (kind 0), 659 (1),
  // 660 (2), 657 (3) thresholds; 662 (4), 663 (5), 664 (6), 661 (7)
  // extension times.
  ByteArray& PelicanSdeSaMisc(unsigned itemId, int kind);
  // Item 725: the phases whose curtailed VA extensions force the extra intergreen.
  UIntArray& GetandSetExtraIntergreenFromVA(unsigned itemId);
  // Item 726: per assessor its associated phases.
  UIntArray& GetandSetAssessorPhases(unsigned itemId);
  // Item 727: per assessor its speed threshold.
  ByteArray& GetandSetAssessorThresholds(unsigned itemId);
  // Item 728: per assessor its extension time.
  ByteArray& GetandSetAssessorExtensions(unsigned itemId);
  // Item 732: per phase the phases whose gaining delay it affects;
  // 0xFFFFFFFF for a phase the firmware cannot take.
  UIntArray& GetandSetExtraIntergreenPhases(unsigned itemId);
  // Item 840 (internal, KX512 issue 5 and later): per assessor the line
  // indexes of its two loop inputs.
  ByteArray& GetandSetInternalInputMap(unsigned itemId);
  // Item 841 (KX512 issue 5 and later): the last assessor and 0.
  ByteArray& GetandSetInternalSpeRange(unsigned itemId);

  // Adds error text 41963 for every internal assessor whose two loop inputs
  // lie on different I/O cards (a missing line counts as card 255).
  static void CheckInternalAssessorCards();

 private:
  friend class TranslatorSingleton<CTSde>;
  CTSde() = default;

  // Per assessor a byte by its type (the item's table), or empty after
  // error 41545 for an assessor without a type of 1 to 4.
  ByteArray& ByAssessorType(unsigned itemId, const std::uint8_t (&byType)[4]);

  ByteArray m_bytes;
  UIntArray m_dwords;
};
