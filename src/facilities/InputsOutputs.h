#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "facilities/AspectDriveList.h"
#include "facilities/CardIOConfig.h"
#include "facilities/CardInfo.h"
#include "facilities/InOut.h"

class StructureChange;

// The controller's I/O, section "[I/O]": the I/O lines sized to the
// controller model (92 on a Murv, 96 on a Rask or Kelmo, 248 on the Vimbo,
// Kelmo ELV and Pelko families), the port table that gives every 8-line port
// its type letter and fitted lines, the card layout of the 248-line hardware
// and the aspect drives. Every signal another data object names sits on one
// of these lines.
//
// Line and port numbers are 8-bit: line = port x 8 + bit, and 255 means none
// in every query. The line edits answer 0 when done and 255 when refused.
class CDInputsOutputs : public CDConfigItem, public ConfigSingleton<CDInputsOutputs> {
 public:
  static constexpr const char* kClassName = "CDInputsOutputs";
  static constexpr std::uint8_t kNone = 255;
  static constexpr std::uint8_t kDone = 0;
  static constexpr std::uint8_t kRefused = 255;
  // Ports of the port table; a line array never holds more than 248 lines.
  static constexpr int kPorts = 31;
  static constexpr int kLines248 = 248;
  static constexpr int kLines96 = 96;
  static constexpr int kLines92 = 92;
  // The card count a "IOCardData" line may give: at most one card a port.
  static constexpr int kMaxCards = kPorts;

  static QString GetSectionHeader();
  ~CDInputsOutputs() override;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // ---- hardware size
  // 248 on the 248-line models, 96 on the others, 0 without a general configuration.
  static int GetMaxNumIOLines();
  // GetMaxNumIOLines / 8: 31, 12 or 0.
  static int GetNumPorts() { return GetMaxNumIOLines() / 8; }
  static bool Is248LineHardware();
  // Lines in the array.
  int GetNumIOLines() const { return static_cast<int>(m_lines.size()); }
  // Resizes the line array to the controller model; nothing without a
  // general configuration. Lines past the new size are deleted, new ones empty.
  void SizeIOLines();
  // Rebuilds the port table and every line's port, bit, mask, letter,
  // availability and card type; the signals stay. Mode 1 lays out the
  // model's default cards first on 248-line hardware. A line whose port has
  // no record is left unmapped (port 255, not available).
  void BuildPortTable(int mode);
  // A copy of port n's record; n past the table raises the invalid-argument error.
  CPortLookup GetPortEntry(int n) const;
  const PortTable& GetPortTable() const { return m_ports; }
  // Line n, or null past the end.
  CDInOut* GetIOLine(int n) const;
  // Takes the lines of the array given (the same line objects, reordered)
  // in place of the present array; null changes nothing.
  void ReplaceIOLines(IOLineArray* lines);
  // Cards of 24 drives needed for n drives.
  static std::uint8_t GetNumCardsFor24(int n) {
    return n == 0 ? 0 : static_cast<std::uint8_t>((n - 1) / 24 + 1);
  }
  std::uint8_t GetUDCount() const { return m_udCount; }

  // ---- phase structure (static: without the object the appends only
  // raise the absorbed counts, the deletions do nothing). The new mask bit
  // opens at the phase's own position.
  static void AppendRealPhase();
  static void AddRealPhase(std::uint8_t position);
  static void DelPhaseAt(std::uint8_t position);
  static void DelLastRealPhase();
  static void AppendDummyPhase();
  static void AddDummyPhaseAt(std::uint8_t position);
  static void DeleteDummyPhaseAt(std::uint8_t position);
  static void DelLastDummyPhase();
  // The hooks the structure changer calls; a deletion at a position is
  // routed by the changer itself (DeleteDummyPhaseAt or DelPhaseAt).
  static StructureChange& StructureHooks();

  // ---- line lookup and counting
  // The line named exactly name (the last when several are); null when none.
  CDInOut* FindIOLine(const QString& name) const;
  // The index of the first such line; 255 when none.
  std::uint8_t FindIOLineIndex(const QString& name) const;
  bool IsPortType(int port, char letter) const;
  // mode not 0: lines of the port used or named (required unless notRequiredToo;
  // used as kind when kind is not 0); mode 0: the free lines of the port.
  int CountPortLines(int port, int mode, int kind, bool notRequiredToo) const;
  std::uint8_t GetPortUsedMask(int port, int kind, bool notRequiredToo) const;
  // One more than the highest port with a used or named line; GetNumPorts when none.
  int GetNumPortsInUse() const;
  std::uint8_t GetNthAvailableLine(int n, char letter, int start) const;
  static bool IsLineInUTCPorts(int line, int lastUtcPort);
  std::uint8_t GetUTCFirstLine() const;
  // First of the two input lines of SDE/SA detector n; 255 when there is no
  // such line (no SDE card on 248-line hardware, or past the lines).
  std::uint8_t GetSdeDetectorLine(int n) const;

  // ---- hardware needs
  bool IsIOBoardRequired(int board) const;
  int GetNumIOBoardsRequired() const;
  bool IsSDEBoardRequired() const;
  int CountBackplaneLines() const;
  int GetNumBackplanePorts() const;
  int GetNumBackplaneCards() const;

  // ---- free lines
  std::uint8_t FindFreeLine(char letter, int first, int last, std::uint32_t cardKind) const;
  CDInOut* FindFreeLineInRange(char letter, int first, int last, std::uint32_t cardKind) const;
  CDInOut* FindFreeLineOfType(char letter, std::uint32_t cardKind) const;
  CDInOut* FindLineFreeOfKind(char letter, int first, int last, int kind, std::uint32_t cardKind) const;
  std::uint8_t FindLineFreeOfKindIndex(char letter, int first, int last, int kind,
                                       std::uint32_t cardKind) const;
  std::uint8_t FindLineUsedAsKindIndex(char letter, int first, int last, int kind,
                                       std::uint32_t cardKind) const;
  std::uint8_t FindFreeLinePair(char letter, int first, int last, std::uint32_t cardKind) const;
  std::uint8_t FindFreeInputPair(int first, int last, std::uint32_t cardKind) const;
  CDInOut* FindOrFreeLine(const QString& name, char letter, std::uint32_t cardKind) const;

  // ---- line edits
  // The I/O form's Add: refuses a name another line carries, a name that
  // could break the section line, a missing or already named line.
  std::uint8_t AddIOLine(int n, const QString& name);
  std::uint8_t DeleteIOLine(int n);
  std::uint8_t ClearUsedBy(int n);
  void ClearIOLine(int n);
  // Both lines must exist (else the invalid-argument error).
  void MoveIOLine(int from, int to);
  std::uint8_t RelocateIOLine(int n, const QString& name);
  // The line name is to occupy within first..last; kept is set to 1 when
  // the name stays where it is.
  CDInOut* GetLineForName(const QString& name, char letter, int first, int last, int kind, std::uint8_t& kept,
                          std::uint32_t cardKind);
  std::uint8_t RemoveIOName(const QString& name, int kind, int n, char letter);
  // Eight new lines holding the signals of lines index to index + 7, which
  // are cleared; an empty array when a line is missing.
  IOLineArray SavePort(int index);

  // ---- signal names (one way: the forms name a signal in their own data
  // object, then pass the change here). kind is the usage kind, index the
  // item of that facility, letter 'I' or 'O'. 0 done, 255 refused.
  // Equal names, or both empty, do nothing. A new name that could break the
  // section (",", a control character, "**EOO") is refused before anything moves.
  std::uint8_t ChangeIOName(const QString& oldName, const QString& newName, int kind, int index, char letter,
                            bool udPair, bool keep);
  std::uint8_t AddIOName(const QString& name, int kind, int index, char letter, bool udPair, bool externalSde,
                         bool notRequired);
  std::uint8_t RenameIOName(const QString& oldName, const QString& newName, int kind, int index, char letter,
                            bool externalSde, bool keep);
  // The UTC bit names of the first two words on or off their lines after
  // the free-standing OTU setting changed: 1 done, 0 no card can carry the OTU.
  int SetFreestandingOtu(bool on);
  // After the integral OTU, serial UTC or serial MOVA setting changed.
  void UpdateUtcSignals();
  // Places the signal of a line copy again (0 / 255); an empty name places nothing.
  std::uint8_t ReAddSignal(const CDInOut& copy);
  // After the SDE/SA requirement or arrangement changed: the assessors' lines
  // follow the new arrangement, and the map follows the hardware.
  void OnSdeSaChanged(bool sdeSaRequired, bool addBack);
  // After the switched-sign count changed: the sign drives are built again
  // (CAspectDriveList::SetNumSwitchedSigns, whose result this is).
  std::uint8_t SetNumSwitchedSigns(std::uint8_t signs) { return m_aspectDrives.SetNumSwitchedSigns(signs); }

  // ---- moves
  // The I/O form's move of a signal to another line.
  std::uint8_t MoveLine(int from, int to);
  // The move of the placement rules: UTC signals may move; with overwrite the
  // target's own signal is replaced instead of moved aside.
  std::uint8_t MoveSignalTo(int from, int to, bool overwrite);
  // First line of an input pair (inside one port) made free for a U/D
  // signal, away from the lines near avoid; 255 when none.
  std::uint8_t VacateInputPair(int avoid, std::uint32_t cardKind);
  // Moves the U/D pair holding the line to a new input pair: its first line, 255 when none.
  std::uint8_t MoveUDPairAside(int line);
  // Makes (on) or removes (off) the U/D partner line after the line.
  std::uint8_t SetUDPair(int line, bool on);
  // Mode 2 moves the line's signal to a free backplane input; any other mode
  // places a backplane signal on an ordinary line again.
  std::uint8_t RemapLine(int line, int mode);
  // Re-lays every signal onto the lines of the present controller model and
  // card layout (mode as BuildPortTable's). 1 done; 0 when a signal found no
  // line, after one message for each such signal, with the whole old map back.
  std::uint8_t ReMaptoHardware(int mode);

  // ---- automatic map optimisation (asked for before the I/O allocation)
  // Packs the signals onto as few ports, and so boards, as they fit, by the
  // fixed strategy of the I/O size, the external SDE/SA unit and the
  // free-standing OTU. UTC lines never move, nor external SDE/SA assessor
  // lines; a signal that finds no line stays where it is, with one message
  // each. Nothing without the site data or the general configuration.
  void OptimiseIOMap();
  // Moves every movable signal of lines first..last into toFirst..toLast, a
  // U/D line with its partner onto a free input pair: 1 when every signal
  // moved, 0 when some stayed (after one message each).
  std::uint8_t MovePortRange(int first, int last, int toFirst, int toLast);
  // 96-line controllers: output signals down to the lowest free outputs,
  // then whole output ports into the CPU port's lines 88-91 where they fit.
  void PackOutputs96();
  // 248-line controllers: every signal but the UTC ones down to the first
  // free line of its letter on a card that suits it, never into a port that
  // holds a required UTC line.
  void Compact248();

  // ---- terminals
  // Numbers the terminals of a run of lines from start on: ports P, then
  // skipped ports S jumped over, then further ports F; block names in turn,
  // the first numbered from offset + 1, the others from 1, up to lastNumber.
  void AssignTerminals(const QStringList& blocks, int lastNumber, int start, int ports, int skippedPorts,
                       int furtherPorts, int firstNumberOffset);

  // ---- data the screens and the build read and write in place
  IOLineArray m_lines;
  CAspectDriveList m_aspectDrives;
  CCardIOConfig m_cards;

 private:
  friend class ConfigSingleton<CDInputsOutputs>;
  CDInputsOutputs();

  bool CreateLines(int from, int to, bool alwaysReport);
  void BuildFixedPortTable();
  void BuildDefaultCardLayout();
  void AddCard(std::uint32_t type, std::uint32_t sde, std::uint32_t utc);
  void MapLinesToPorts();
  // The card count of a section load before its "IOCardData" line is read.
  static constexpr int kNoCardData = -1;
  // An "IOCardData" line whose count could not be read: the layout held is kept.
  static constexpr int kCardDataUnread = -2;
  bool TakeLoadedLine(const QString& line, bool lines248, int& loadedCards);
  void LoadCardData(const QString& line, int& loadedCards);
  void LoadManualAlloc(const QString& line, int loadedCards);
  void OpenPhaseBit(std::uint8_t position);
  void ClosePhaseBit(std::uint8_t position);
  bool HoldsSignal(int line) const;
  bool IsFreeLine(const CDInOut* line) const;
  void FreeIfUnused(int n, bool withPartner);
  bool IsExternalAssessorLine(const CDInOut& line) const;
  // Moves the signal of line n to the first free line of its letter whose
  // card suits the line's card type, never onto lines keepFirst..keepLast;
  // false when there is none.
  bool MoveAside(int n, int keepFirst = -1, int keepLast = -1);
  // Moves what occupies line n aside: a U/D pair as a pair, another signal
  // alone (never onto keepFirst..keepLast). True when the line is free of it.
  bool ClearOccupant(int n, int keepFirst = -1, int keepLast = -1);
  void NameLine(CDInOut& line, const QString& name, int kind, int index, bool required);
  std::uint8_t AddUtcName(const QString& name, int index, char letter, bool externalSde, bool notRequired);
  std::uint8_t AddExternalAssessor(const QString& name, int index);
  std::uint8_t AddInternalAssessor(const QString& name, int index, char letter, std::uint8_t& noted);
  std::uint8_t AddOtherName(const QString& name, int kind, int index, char letter, bool udPair,
                            std::uint8_t& noted);
  bool RenameInPlace(const QString& oldName, const QString& newName, int kind, int index, char letter);
  void AddUtcBitNames(bool control, QStringList* refused);
  bool MoveChecked(int from, int to, bool backplaneTest, bool utcTests, bool overwrite);
  void CountUDLines();
  bool IsMovable(const CDInOut& line) const;
  // The optimisation's strategies: 96-line A (no external SDE/SA, no
  // free-standing OTU), B (the OTU only), C (both), D (the SDE/SA unit only)
  // and the 248-line one.
  void OptimiseStrategyA();
  void OptimiseStrategyB();
  void OptimiseStrategyC();
  void OptimiseStrategyD();
  void Optimise248Lines();
  // Moves the signal of line n to the lowest free line (a U/D pair to the
  // lowest free input pair) when that lies below it.
  void PullDown(int n);
  // Empties the port into lines 88-91 when it holds no required UTC line
  // and the CPU port has as many free lines as the port has required ones.
  void MovePortIntoCpuPort(int port);
  // The first free input pair (line) below line n on a card that suits the
  // card kind, passing over the ports that hold a required UTC line.
  std::uint8_t FindPairOutsideUtcPorts(int n, std::uint32_t cardKind) const;
  std::uint8_t FindLineOutsideUtcPorts(char letter, int n, std::uint32_t cardKind) const;

  PortTable m_ports;
  std::uint8_t m_udCount = 0;
};
