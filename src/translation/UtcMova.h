#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "datamodel/ConfigItem.h"
#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

class CDInputsOutputs;
class CDUTCGeneral;
class CDUTCSignals;

// Translates the UTC interface and MOVA data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and
// returns it, valid until the next call that fills the same array.
//
// A UTC signal is addressed by a pair of 16-bit words, mask then address:
// a control or reply bit b of word w is (1 << b, base + w), an I/O line is
// (its bit mask, base + its port), and a conditioning symbol (a name holding
// "*", a leading "#" dropped) is (its mask, its byte index) with no base.
// The base of an item is a value of the item's defaults record, chosen by
// the kind of UTC outstation.
class CTUtcMova : public CTCommon, public TranslatorSingleton<CTUtcMova> {
 public:
  // Kinds of UTC target (the selectors of GetandSetUTCTargetBits).
  static constexpr int kTargetTC = 14;
  static constexpr int kTargetTS = 18;
  static constexpr int kTargetKinds = 20;
  // The integral OTU's configuration block (item 768).
  static constexpr std::size_t kOtuBlockSize = 1100;

  struct BitAddress {
    std::uint16_t mask = 0;
    std::uint16_t address = 0;
    bool operator==(const BitAddress&) const = default;
  };

  virtual ~CTUtcMova() = default;

  // ---- UTC (all but items 388, 724 and 768 empty unless a UTC outstation
  // applies: an integral OTU, UTC, a serial UTC OTU or a free-standing OTU)
  // Item 670: the UTC type + 1.
  ByteArray& GetandSetUTCType(unsigned itemId);
  // Item 671: the reporting flags of the UTC signals, 4 bytes.
  ByteArray& GetandSetUTCFlags(unsigned itemId);
  // Item 672: (255, base + w) for each control word w; checks the bit names
  // against the I/O lines.
  WordArray& GetandSetUTCControlWords(unsigned itemId);
  // Items 673 (kind 0, F bits), 674 (1, G bits), 675 (2, SD bits): the pair
  // of each name found, from the front, in 64 words.
  WordArray& GetandSetUTCbits(unsigned itemId, int kind);
  // Items 676-692, 734 and 735: the pair of each name of the target (kind as
  // GetTargetName).
  WordArray& GetandSetUTCTargetBits(unsigned itemId, int kind);
  // Item 693: all bits set but those of F bits named "#..."; item 694: the
  // bits of the SD bits named.
  UIntArray& GetandSetFBitMask(unsigned itemId);
  UIntArray& GetandSetSDBitMask(unsigned itemId);
  // Item 724 (with UTC only): 255 when priority keeps UTC out, else 0.
  ByteArray& GetandSetUTCPriority(unsigned itemId);
  // Item 733: the time synchronisation input, the TS bit or the RTC input.
  WordArray& GetandSetTSBits(unsigned itemId);
  // Items 736 (kind 0, synchronise) and 737 (1, confirm): day, hours,
  // minutes, seconds; 88 ("X") for a field of "XX".
  ByteArray& GetandSetRTCsyncTimes(unsigned itemId, int kind);
  // Item 849: the pair of each stream's stand-alone pedestrian input.
  WordArray& GetandSetStreamPVInputs(unsigned itemId);
  // Item 388: 1 with an integral OTU.
  ByteArray& GetandSetIntegOTU(unsigned itemId);
  // Item 768: the integral OTU's configuration block, with its checksum.
  ByteArray& GetandSetIntegOTUConfig(unsigned itemId);

  // The names of a UTC target ("SF1,SF2" is two); empty for an unknown kind.
  static QString GetTargetName(int kind);
  // The "[IntOut]" section of the emulator I/O file: empty unless an
  // integral or serial UTC OTU is required.
  static QString GetSimulatorIntOutText();

  // ---- MOVA (47514 issue 1 and later, MOVA mode on)
  // Items 914 (kind 0, F bits), 915 (1, G bits): the pair of every bit.
  WordArray& GetandSetMovaBits(unsigned itemId, int kind);
  // Item 916: the MOVA reporting flags, 2 bytes.
  ByteArray& GetandSetMovaFlags(unsigned itemId);
  // Items 240 (kind 0, compatibility mode), 241 (1, control timer), 242 (2,
  // deactivate timer), 243 (3, release timer): one byte.
  ByteArray& GetandSetMovaReporting(unsigned itemId, int kind);

  // The whole and tenths parts of a time text read as "%d.%d" reads it:
  // false when the text does not give both numbers (or one overflows).
  static bool ParseDeactivateTimer(const QString& text, int& whole, int& tenths);

 private:
  friend class TranslatorSingleton<CTUtcMova>;
  CTUtcMova() = default;

  // What the UTC items share.
  static bool UtcOutstationApplies();
  // The base of the item's bit addresses (item warning 40678 and 0 when the
  // defaults record lacks the value the outstation chooses).
  static std::uint16_t UtcBase(unsigned itemId);
  // The UTC data, or null after the item's warning 41544.
  static const CDUTCGeneral* UtcGeneralOrWarn(unsigned itemId);
  static const CDUTCSignals* UtcSignalsOrWarn(unsigned itemId);
  // The I/O data, or null after the item's error 41546.
  static const CDInputsOutputs* IoOrReport(unsigned itemId);
  // What the bit items read: the UTC signals, the UTC data and the I/O
  // data; nothing after the report of the first one missing.
  struct BitItemData {
    const CDUTCSignals& utcSignals;
    const CDUTCGeneral& general;
    const CDInputsOutputs& io;
  };
  static std::optional<BitItemData> BitItemDataOrReport(unsigned itemId);
  // A control bit (then, with replies, a reply bit) of the name, among the
  // words in use.
  // An address past the image's 16 bits is an error line of the item and nothing.
  static std::optional<BitAddress> FindUtcBit(unsigned itemId, const CDUTCSignals& utcSignals,
                                              const CDUTCGeneral& general, const QString& name,
                                              std::uint16_t base, bool replies);
  static std::optional<BitAddress> FindLine(unsigned itemId, const CDInputsOutputs& io, const QString& name,
                                            std::uint16_t base);
  static std::optional<BitAddress> FindSymbol(const QString& name);
  // Items 693 and 694 (kind as the stage bit lists of GetandSetUTCbits).
  UIntArray& GetandSetStageBitMask(unsigned itemId, int kind);
  void CheckControlWordNames(const CDUTCSignals& utcSignals, const CDUTCGeneral& general,
                             const CDInputsOutputs& io, bool freestanding) const;
  // The numbers of control and reply words, as items 672 and 768 send them:
  // a count the site's UTC interface does not take (CDUTCGeneral's ranges,
  // which the UTC screen and the import ask) is an error line naming the
  // item, the count and the range. False after such a line.
  static bool CheckWordCounts(unsigned itemId, const CDUTCGeneral& general);

  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
};
