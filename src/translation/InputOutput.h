#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "translation/Common.h"
#include "translation/TranslatorSingleton.h"

// Translates the I/O ports, cards, lines and signals and the demand,
// extension and detector inputs into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and returns
// it, valid until the next call that fills the same array.
class CTInputOutput : public CTCommon, public TranslatorSingleton<CTInputOutput> {
 public:
  virtual ~CTInputOutput() = default;

  // Ports in use: one more than the highest port holding a used or named
  // line, at least 12 (12 without the I/O data).
  static int GetNumUsedPorts();
  // Some line has a DFM letter other than 'N'.
  static bool IsDFMUsed();

  // ---- ports and cards
  // Item 514.
  ByteArray& GetandSetNumPorts(unsigned itemId);
  // Item 515 from KX513 issue 1: one dword, bit n for every port whose first line is an output.
  UIntArray& GetandSetOutputPorts(unsigned itemId);
  // Item 515 before it: one word, the fixed port directions.
  WordArray& GetandSetPortDirections(unsigned itemId);
  // Item 516: the function code of every port in use.
  ByteArray& GetandSetPortFunctions(unsigned itemId);
  // Items 602 and 603 (from KX513 issue 1): the last line / last port, then 0.
  ByteArray& GetandSetLastLine(unsigned itemId);
  ByteArray& GetandSetLastPort(unsigned itemId);
  // Item 891 (248-line models): the type of every numbered I/O card.
  ByteArray& GetandSetCardTypes(unsigned itemId);
  // Item 352: a bit for every I/O board or card in use.
  ByteArray& GetandSetIOBoards(unsigned itemId);
  // The card rules of the Kelmo ELV; false (after its error texts) when broken.
  bool CheckKelmoElvCards();

  // ---- lines (line i is bit i mod 8 of byte i div 8)
  // Item 353: the inverted lines.
  ByteArray& GetandSetInvertedLines(unsigned itemId);
  // Item 342: the indexes of the U/D lines, at most 8.
  ByteArray& GetandSetUDLines(unsigned itemId);
  // Item 373: bits cleared for the monitored lines.
  ByteArray& GetandSetDFMLines(unsigned itemId);
  // Items 374 (kind 0, 'I' lines cleared from all set) and 375 (kind 1, 'A' lines set).
  ByteArray& GetandSetDFMTypeMasks(unsigned itemId, int kind);
  // Item 345 (before KX513 issue 1): per DFM group the lines of each port.
  ByteArray& GetandSetDFMGroupPortMasks(unsigned itemId);
  // Item 460 (from KX513 issue 1): the DFM group of every line.
  ByteArray& GetandSetLineDFMGroups(unsigned itemId);
  // Items 208 (kind 0, active) and 209 (kind 1, inactive): 4 time bytes per DFM group.
  ByteArray& GetandSetDFMGroupTimes(unsigned itemId, int kind);
  // Items 748 (kind 0, active) and 749 (kind 1, inactive): handset maximum, minimum.
  ByteArray& GetandSetHandsetDFMLimits(unsigned itemId, int kind);
  // Item 389: the DFM groups of the pedestrian phases' demand pushbuttons.
  ByteArray& GetandSetPedDemandDFMGroups(unsigned itemId);
  // Item 433: the extension time byte of every line.
  ByteArray& GetandSetExtensionTimes(unsigned itemId);
  // Item 434: i for a required line i, else 255.
  ByteArray& GetandSetRequiredLines(unsigned itemId);
  // Item 838: 8 bytes of the name of every line.
  ByteArray& GetandSetSignalNames(unsigned itemId);

  // ---- demand, extension and detector inputs
  // Items 572 (type 0, demand) and 570, 571 (type 1, extension): per phase
  // 4 pairs of (bit mask, address) of its VA and UTC inputs.
  WordArray& GetandSetDemExtInputs(unsigned itemId, int type);
  // Items 847 (type 2, on-crossing) and 848 (type 3, kerbside): per phase
  // the lines of its 4 detectors, 255 for none.
  ByteArray& GetandSetOncrossKerbs(unsigned itemId, int type);
  // Item 850: per stream the line of its PV1 input, 255 for none.
  ByteArray& GetandSetPVInputs(unsigned itemId);
  // Item 853: the line of the kerbside mat test output, 255 for none.
  ByteArray& GetandSetMatTestOutput(unsigned itemId);
  // Items 865 (set 0) and 917-920 (sets 1-4): per serial MOVA detector its
  // bit mask and address.
  WordArray& GetandSetSerialMovaDetectors(unsigned itemId, int set);

  // The input slots of one phase: 0-3 its VA inputs (kind 0), 4-7 its UTC inputs (kind 1).
  struct InputSlot {
    QString name;
    std::uint8_t port = 0;  // the port, or the UTC control word
    std::uint8_t mask = 0;
    std::uint8_t kind = 0;
    std::uint8_t pair = 0xFF;
  };
  static constexpr int kSlots = 8;
  // Fills the slots with the phase's demand (type 0) or extension (type 1)
  // input names; names holding "#" are left out.
  void GetDemExtInputNames(unsigned itemId, int phase, int type);
  // The port and mask of every named VA slot; an unknown name is reported and cleared.
  void ResolveIOInputs();
  // The control word and mask (or the line) of every named UTC slot.
  void ResolveUTCInputs();
  // Numbers the pairs: ports first, then UTC control words. True when more
  // than 4 pairs are needed.
  bool AssignPortIndexes();
  // The 8 words of the slots' pairs.
  WordArray SetDemandExtArray(unsigned itemId, std::uint16_t utcBase, std::uint16_t inputBase);
  const std::array<InputSlot, kSlots>& Slots() const { return m_slots; }

  // ---- services
  // The conditioning operand a "*" signal name stands for ("*SCR5" and
  // "*SCRT5" are SCRT5, "*RGH3" ROUGH3): non-zero with its byte index and
  // bit mask when the operand table holds it; 0 otherwise.
  static int GetSymbolAddress(const QString& name, int& address, int& mask);
  // The "[I/O]" section of the emulator I/O file: the quoted line names, a
  // "Port : " line before every eight.
  static QString GetSimulatorIOText();

  // The two words of a time switch event (item 709): what the facility name
  // stands for in the event's type. A conditioning operand gives its mask
  // and byte index (a stage or phase to delete its bit across both words),
  // an input line its bit mask and port, an output line its bit mask and
  // port plus the output base. 0, 0 when nothing applies; a name that does
  // not suit the type also adds an error text naming the type.
  struct TSEventValues {
    std::uint16_t mask = 0;
    std::uint16_t address = 0;
  };
  static TSEventValues GetTSEventFacility(unsigned itemId, int eventType, const QString& name);

 private:
  friend class TranslatorSingleton<CTInputOutput>;
  CTInputOutput() = default;

  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
  std::array<InputSlot, kSlots> m_slots{};
};
