#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/TranslatorSingleton.h"

// Translates the hurry calls and the call/cancel units into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and
// returns it, valid until the next call that fills the same array.
//
// A signal is an I/O line (its port plus the item's base address, and its
// bit mask) or, for a name holding "*", a conditioning operand (its byte
// index and mask).
class CTHurryandCallCan : public TranslatorSingleton<CTHurryandCallCan> {
 public:
  virtual ~CTHurryandCallCan() = default;

  // ---- hurry calls (empty unless hurry calls are required)
  // Items 81 (type 0, delay times), 82 (1, hold), 83 (2, prevent), 609 (3,
  // delay limits), 610 (4, hold limits), 611 (5, prevent limits), 697 (6,
  // units in use), 600 (7, handset range of the units).
  ByteArray& GetandSetHurryTimes(unsigned itemId, int type);
  // Items 698 (type 0, call), 700 (2, cancel), 702 (4, confirm): the address
  // of each unit's signal.
  WordArray& GetandSetHurryInputs(unsigned itemId, int type);
  // Items 699 (type 1, call), 701 (3, cancel), 703 (5, confirm): the bit mask
  // of each unit's signal.
  ByteArray& GetandSetHurryIPmask(unsigned itemId, int type);
  // Item 704: per unit the bit of its stage; 0 for none.
  UIntArray& GetandSetHurryStages(unsigned itemId);

  // ---- call/cancel
  // Items 564 (type 0) and 566 (2, a scratch bit read as its rough bit): the
  // address of each entry's signal.
  WordArray& GetandSetCallCancelInputs(unsigned itemId, int type);
  // Items 565 and 567: the bit mask of each entry's signal.
  ByteArray& GetandSetCallCancelMasks(unsigned itemId);
  // Items 87 (type 0, call delays), 88 (1, cancel delays), 745 (2, demanded
  // phases), 569 (3, entries in use), 568 (4, the last entry in use), 599 (5,
  // handset range of the entries).
  ByteArray& GetandSetCallCancelTimes(unsigned itemId, int type);

  // The name item 566 looks up for a call/cancel signal: "*SCRn" and
  // "*SCRTn" become the rough bit "*RGHn"; another "*" name is kept, with
  // error text 41621.
  static QString RoughBitName(const QString& name);

 private:
  friend class TranslatorSingleton<CTHurryandCallCan>;
  CTHurryandCallCan() = default;

  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
};
