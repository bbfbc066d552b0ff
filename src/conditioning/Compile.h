#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

#include "conditioning/ConditioningFirmware.h"
#include "conditioning/ConditioningOperandTable.h"

class CDConditioning;
class CDConfigGeneral;
class CDInputsOutputs;
class CDSiteData;
class CDUTCGeneral;
class CDUTCSignals;
class ProgressWindow;

// One name of the configuration's I/O lines as conditioning knows it.
struct IO_SYMBOL {
  QString name;
  std::int32_t selector = -1;  // -1: a two-word operand (mask, byte index)
  std::uint16_t code = 0;      // byte index of a two-word operand, index of a three-word one
  std::uint8_t mask = 0;
};

// One named UTC control or reply bit.
struct UTC_SYMBOL {
  QString name;
  std::uint16_t code = 0;  // byte index
  std::uint8_t mask = 0;
};

// An operand of the special conditioning that names a phase, a stage or a
// stream of the junction by its letter or number (PHASEB, STAGE3, MINSECC,
// DISFT1).
struct StructureOperand {
  QString name;
  NamedPosition names;
};

// The conditioning compiler: checks the special conditioning pages and turns
// them into the code words of the controller's conditioning machine, stored
// in PROM item 823. An object is made for one compile run (DoCompile); its
// symbol tables hold the configuration's own names (I/O lines, UTC bits) as
// they were at construction. One shared object serves the translation, which
// looks names up through LookupOperand and ReadExtendedId.
//
// Everything talks to the user through the UI services: the progress window
// with Cancel, the message boxes and developer messages.
class CCCompile {
 public:
  // Message codes of the compile report.
  enum Message {
    kIllegalCharacter = -3,
    kIllegalContinuation = -4,
    kLineTooLong = -5,
    kIncompleteStatement = -6,
    kNestingError = -7,
    kTooManyItems = -8,
    kBracketNesting = -9,
    kDuplicateNesting = -10,
    kUnknownOperand = -20,
    kFirmwareOperand = -21,
    kUnknownOperator = -22,
    kInvalidSequence = -23,
    kNotByteOperand = -25,
    kInvalidLiteral = -26,
    kTimerOutOfRange = -27,
    kReadOnlyExtendedId = -29,
    kLiteralOutOfRange = -30,
    kNestingTooDeep = -31,
    kMissingStore = -32,
    kWriteFailure = -36,
    kNoLiteralClose = -38,
    kNoLiteralOpen = -39,
    kFixupStackEmpty = -40,
    kNothingAfterStore = -41,
    kCancelled = -42,
    kNoExtendedIdFile = -43,
    kCannotCreateItem = -44,
  };

  // The PROM item the code words are stored in.
  static constexpr std::uint16_t kConditioningItem = 823;
  // Words per record of item 823 (3000 bytes).
  static constexpr int kWordsPerRecord = 1500;
  // The I/O symbol table: seven columns (name, primed name, _EXT, _USED,
  // _FIP, _ADF, _DFM) of at most 248 lines each, searched column by column.
  static constexpr int kIoColumns = 7;
  static constexpr int kMostIoLines = 248;
  // Only the first UTC symbols are searched.
  static constexpr int kUtcSearched = 136;
  // Code words the firmware accepts, including the final EXIT.
  static constexpr int kMostWordsStandard = 8000;
  static constexpr int kMostWordsExtended = 16000;
  // Below 47514 issue 1 more words than this take too long for one conditioning cycle.
  static constexpr int kWordsPerCycle = 4000;
  // Progress steps per page phase (the check, then the code).
  static constexpr int kProgressSteps = 5;

  CCCompile();
  virtual ~CCCompile();
  CCCompile(const CCCompile&) = delete;
  CCCompile& operator=(const CCCompile&) = delete;

  // One compile run over every page of CDConditioning; quiet 0 shows a
  // progress window per page with Cancel. 0 when the code was stored in item
  // 823 without a message, 1 otherwise. The report goes to CDConditioningErrors.
  int DoCompile(int quiet);

  // The operands of the special conditioning pages that name a phase, a
  // stage or a stream, each name once, in the order of the pages. The pages are compiled
  // quietly for this: nothing is stored, no report written, nobody asked.
  // False when they do not compile: what they name is then not known.
  static bool ReadStructureOperands(std::vector<StructureOperand>* operands);

  // Adds "Error Saving PROM data file <name>." to the compile report.
  static void WritePromSaveError(const QString& fileName);

  // The process-wide compiler of the translation, made on first use (null
  // when it cannot be made), and its deletion.
  static CCCompile* GetShared();
  static void DeleteShared();

  // Exact, case-sensitive look-up in the operand table: 1 with the byte index
  // (for the Intel layout) and the mask, 0 when the name is not there.
  static int LookupOperand(QStringView name, int* byteIndex, int* mask);
  // Looks the name up in the extended-identifier file of the working folder:
  // true with the words (the index adjusted for the controller's byte order)
  // and the firmware range. The outputs may be null.
  static bool ReadExtendedId(QStringView name, int* index, int* mask, int* selector = nullptr,
                             int* part = nullptr, int* issue = nullptr, int* withdrawnPart = nullptr,
                             int* withdrawnIssue = nullptr);

  // What the constructor chose from the configuration.
  int GetHighestTimer() const { return m_highestTimer; }
  int GetMnemonicsSearched() const { return m_mnemonicsSearched; }
  int GetMostWords() const { return m_mostWords; }
  const std::vector<IO_SYMBOL>& GetIoSymbols() const { return m_ioSymbols; }
  const std::vector<UTC_SYMBOL>& GetUtcSymbols() const { return m_utcSymbols; }

  // True for the characters the language allows outside comments.
  static bool IsLegalChar(QChar c);
  // 0 when the token has fewer than three characters or does not occur in
  // the keyword text; otherwise its position there plus 1.
  static int FindKeyword(QStringView token, QStringView keywords);
  // True when the keyword stands at the position as a word of the page check:
  // at the start of the line or after a blank, or at its end or before a blank.
  static bool IsKeywordAt(QStringView line, qsizetype position, QStringView keyword);

 private:
  // The base codes, which move with KX513 issue 1.
  struct BaseCodes {
    std::uint16_t outputByte;
    std::uint16_t inputByte;
    std::uint16_t primedInputByte;
    std::uint16_t usedIndex;
  };
  // How a statement block ended.
  enum class BlockEnd { PageEnd, Els, End, Cancelled };

  // tellUser false: a compiler that reads the pages for another purpose
  // shows nothing when the configuration lacks what the symbols need.
  explicit CCCompile(bool tellUser);

  // --- Symbol tables (CompileSymbols.cpp)
  void ChooseLimits();
  bool IsFirmwareAtLeast(unsigned part, unsigned issue) const;
  void BuildIoSymbols(const CDInputsOutputs& io, const CDSiteData& site, const CDUTCSignals* utcSignals,
                      const CDUTCGeneral* utcGeneral);
  int UtcControlWordOf(const QString& lineName, const CDUTCSignals* utcSignals,
                       const CDUTCGeneral* utcGeneral) const;
  void BuildUtcSymbols(const CDSiteData& site, const CDUTCSignals& utcSignals,
                       const CDUTCGeneral& utcGeneral);
  const IO_SYMBOL* FindIoSymbol(const QString& name) const;
  const UTC_SYMBOL* FindUtcSymbol(const QString& name) const;

  // --- Reading and the page check (CompileReader.cpp)
  int ReadLine(QString& line, qsizetype& position, bool bracketCheck);
  QString NextToken(QStringView line, QStringView separators);
  QChar CharAt(QStringView line, qsizetype column);
  int CheckPage();
  void AddError(int code, int lineNumber, const QString& text = {});
  int UpdateProgress();

  // --- Code generation (CompileCode.cpp); each returns the words it added.
  int CompilePage();
  int CompileBlock(BlockEnd* ending);
  int CompileStatement(BlockEnd* ending, bool* endsBlock);
  int CompileIft();
  int CompileExpression(int depth);
  int CompileOperator(std::uint16_t opcode, int depth);
  int CompileFetch(const QString& name);
  int CompileStore();
  int CompileComparison(std::uint16_t opcode);
  int CompileLod();
  int CompileIncDec(std::uint16_t opcode);
  int CompileTimer(std::uint16_t opcode);
  int CompileDup();
  void SetSkip(std::uint16_t skip);
  int EncodeOperand(const QString& name);
  void EncodeByteOperand(const QString& name);
  void EncodeByteTarget();
  int EncodeIndexedMnemonic(const QString& name);
  int ParseLiteral(int relativeIndex, bool store = true);
  void StoreLiteral(int relativeIndex, int value);
  std::uint16_t GetOpcode(QStringView name);
  void EmitOpcode(QStringView name);
  void Emit(std::uint16_t word) { m_pageWords.push_back(word); }
  int WordsSince(std::size_t start) const { return static_cast<int>(m_pageWords.size() - start); }
  void CheckFirmware(const QString& name, const FirmwareRange& range);
  // Notes an operand that names a phase, a stage or a stream, when asked to.
  void NoteStructureOperand(const QString& name, const NamedPosition& names);
  void ReportUnknownOperand(const QString& name);

  // --- The run (Compile.cpp)
  void CompileAllPages(CDConditioning& conditioning);
  void CheckSize();
  void StoreCode();

  // Chosen by the constructor.
  int m_quiet = 1;
  const CDConfigGeneral* m_general = nullptr;
  int m_highestTimer = 95;
  int m_mnemonicsSearched = 26;
  int m_mostWords = kMostWordsStandard;
  int m_warningWords = 0;  // 0: no size warning
  bool m_skipLaterDetectors = false;
  BaseCodes m_bases{};
  std::vector<IO_SYMBOL> m_ioSymbols;  // column by column
  std::vector<UTC_SYMBOL> m_utcSymbols;
  QHash<QString, int> m_ioIndex;   // upper-cased name: the first entry of that name
  QHash<QString, int> m_utcIndex;  // the same over the searched UTC entries

  // The state of one run.
  bool m_intelLayout = false;
  QString m_extendedIdPath;
  QString m_messages;
  std::vector<std::uint16_t> m_code;  // every page's words, then EXIT
  std::unique_ptr<ProgressWindow> m_progress;
  int m_progressStep = 0;
  int m_pageNumber = 0;
  bool m_pageStopped = false;  // cancelled, or nested too deep to go on
  bool m_cancelReported = false;
  // Where ReadStructureOperands collects the operands; null in a compile run.
  std::vector<StructureOperand>* m_structureOperands = nullptr;

  // The page being read.
  QString m_pageText;
  qsizetype m_position = 0;
  QString m_line;
  qsizetype m_column = 0;
  int m_lineNumber = 0;
  int m_deepestBracket = 0;
  QChar m_illegalChar;
  bool m_pageEnded = false;
  std::vector<std::uint16_t> m_pageWords;
  std::vector<std::size_t> m_fixups;  // positions of skip words still open
  int m_lastExtendedFetch = -1;       // -1: no EQL or GRT may follow
  int m_iftDepth = 0;
};
