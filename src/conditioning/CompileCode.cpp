// Code generation: statements, expressions and operands into code words.
#include <algorithm>
#include <limits>

#include "conditioning/Compile.h"
#include "conditioning/ConditioningLanguage.h"
#include "conditioning/ConditioningOpcodeTable.h"
#include "conditioning/ConditioningOperandTable.h"
#include "conditioning/ExtendedIdFile.h"
#include "conditioning/IndexedMnemonicTable.h"

namespace {

using Lang = ConditioningLanguage;
using Op = ConditioningOpcodeTable;

// Far deeper than any page the check lets through; only keeps the compiler's
// own stack bounded on a page of thousands of brackets, "/" or IFT blocks.
constexpr int kDeepestExpression = 200;
constexpr int kDeepestIft = 200;

// Records never matched as indexed mnemonics.
bool IsSkippedRecord(int record) { return record == 10 || record == 73 || record == 74; }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::uint16_t Word(std::int32_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace

// ---------------------------------------------------------------- statements

int CCCompile::CompilePage() {
  m_pageWords.clear();
  m_fixups.clear();
  m_lineNumber = 0;
  m_position = 0;
  m_progressStep = 0;
  m_pageEnded = false;
  m_iftDepth = 0;
  m_lastExtendedFetch = -1;
  BlockEnd ending = BlockEnd::PageEnd;
  return CompileBlock(&ending);
}

// Compiles statements until the page ends or an ELS or END line closes the
// block of an open IFT (the line is consumed).
int CCCompile::CompileBlock(BlockEnd* ending) {
  const std::size_t start = m_pageWords.size();
  while (!m_pageEnded && !m_pageStopped) {
    bool endsBlock = false;
    CompileStatement(ending, &endsBlock);
    if (endsBlock) return WordsSince(start);
    if (!m_quiet && UpdateProgress()) {
      *ending = BlockEnd::Cancelled;
      return 0;
    }
  }
  *ending = m_pageStopped ? BlockEnd::Cancelled : BlockEnd::PageEnd;
  return WordsSince(start);
}

int CCCompile::CompileStatement(BlockEnd* ending, bool* endsBlock) {
  m_pageEnded = ReadLine(m_line, m_position, false) == 0;
  m_column = 0;
  const QString token = NextToken(m_line, Lang::kSeparators);
  // EQL and GRT compare only a fetch of their own statement.
  m_lastExtendedFetch = -1;

  switch (Lang::StatementOf(token)) {
    case Lang::Statement::Store:
      if (m_line.isEmpty()) return 0;
      if (!m_line.contains(Lang::kStore)) {
        AddError(kMissingStore, m_lineNumber);
        return 0;
      }
      m_column = 0;
      return CompileExpression(0);
    case Lang::Statement::Ift: return CompileIft();
    case Lang::Statement::Els:
    case Lang::Statement::End:
      if (m_iftDepth == 0) {
        // Closing an IFT that is not open: the lines after it would be read
        // as the rest of a block that does not exist.
        AddError(kNestingError, m_lineNumber);
        return 0;
      }
      *ending = Lang::StatementOf(token) == Lang::Statement::Els ? BlockEnd::Els : BlockEnd::End;
      *endsBlock = true;
      return 0;
    case Lang::Statement::Thn: return 0;
    case Lang::Statement::Lod: return CompileLod();
    case Lang::Statement::Inc: return CompileIncDec(Op::kInc);
    case Lang::Statement::Dec: return CompileIncDec(Op::kDec);
    case Lang::Statement::Run: return CompileTimer(Op::kRun);
    case Lang::Statement::Ran: return CompileTimer(Op::kRan);
    case Lang::Statement::Hld: return CompileTimer(Op::kHld);
    case Lang::Statement::Rel: return CompileTimer(Op::kRel);
    case Lang::Statement::Clr: return CompileTimer(Op::kClr);
  }
  return 0;
}

int CCCompile::CompileIft() {
  const std::size_t start = m_pageWords.size();
  if (m_iftDepth >= kDeepestIft) {
    AddError(kNestingError, m_lineNumber);
    m_pageStopped = true;  // the rest of the page cannot be placed
    return 0;
  }
  const qsizetype thn = m_line.indexOf(QStringLiteral(" THN"));
  if (thn >= 0) m_line.truncate(thn);
  CompileExpression(0);

  Emit(Op::kJumpIfFalse);
  m_fixups.push_back(m_pageWords.size());
  Emit(0);
  ++m_iftDepth;
  BlockEnd thenEnd = BlockEnd::PageEnd;
  const int thenWords = CompileBlock(&thenEnd);
  const bool hasElse = thenEnd == BlockEnd::Els;
  SetSkip(static_cast<std::uint16_t>(hasElse ? thenWords + 2 : thenWords));

  if (hasElse) {
    Emit(Op::kJump);
    m_fixups.push_back(m_pageWords.size());
    Emit(0);
    BlockEnd elseEnd = BlockEnd::PageEnd;
    const int elseWords = CompileBlock(&elseEnd);
    SetSkip(static_cast<std::uint16_t>(elseWords));
  }
  --m_iftDepth;
  return WordsSince(start);
}

void CCCompile::SetSkip(std::uint16_t skip) {
  if (m_fixups.empty()) {
    AddError(kFixupStackEmpty, m_lineNumber);
    return;
  }
  const std::size_t at = m_fixups.back();
  m_fixups.pop_back();
  if (at >= m_pageWords.size()) {
    AddError(kWriteFailure, m_lineNumber);
    return;
  }
  m_pageWords[at] = skip;
}

// The byte operand that LOD, INC and DEC store into: a scratch byte whose name
// begins with 1 or 2.
void CCCompile::EncodeByteTarget() {
  const QString target = NextToken(m_line, Lang::kSeparators);
  if (target.startsWith(u'1') || target.startsWith(u'2'))
    EncodeByteOperand(target);
  else
    AddError(kNotByteOperand, m_lineNumber, target);
}

int CCCompile::CompileLod() {
  const std::size_t start = m_pageWords.size();
  Emit(Op::kLod);
  const int value = ParseLiteral(0);
  if (value > Lang::kLargestLiteral) {
    AddError(kLiteralOutOfRange, m_lineNumber);
    return WordsSince(start);
  }
  EncodeByteTarget();
  return WordsSince(start);
}

int CCCompile::CompileIncDec(std::uint16_t opcode) {
  const std::size_t start = m_pageWords.size();
  Emit(opcode);
  EncodeByteTarget();
  return WordsSince(start);
}

int CCCompile::CompileTimer(std::uint16_t opcode) {
  const std::size_t start = m_pageWords.size();
  Emit(opcode);
  if (ParseLiteral(0) > m_highestTimer) AddError(kTimerOutOfRange, m_lineNumber);
  return WordsSince(start);
}

int CCCompile::CompileDup() {
  Emit(Op::kDup);
  return 1;
}

// ---------------------------------------------------------------- expressions

// Reads from the column, left to right without precedence, up to the end of
// the line, a ")" that closes this level, or the store.
int CCCompile::CompileExpression(int depth) {
  const std::size_t start = m_pageWords.size();
  if (depth > kDeepestExpression) {
    AddError(kNestingTooDeep, m_lineNumber);
    m_column = m_line.size();
    return 0;
  }
  while (m_column < m_line.size()) {
    const QChar c = m_line[m_column];
    if (c == u' ') {
      ++m_column;
    } else if (c == u'\n' || c == u'\r' || c == QChar(0)) {
      break;
    } else if (c == u'(') {
      ++m_column;
      CompileExpression(depth + 1);
    } else if (c == u')') {
      ++m_column;
      break;
    } else if (c == Lang::kUseDuplicate) {
      ++m_column;
    } else if (c == u'+') {
      ++m_column;
      CompileOperator(Op::kOr, depth + 1);
    } else if (c == u'.') {
      ++m_column;
      CompileOperator(Op::kAnd, depth + 1);
    } else if (c == u'/') {
      ++m_column;
      CompileOperator(Op::kNot, depth + 1);
    } else if (c == Lang::kDuplicate) {
      ++m_column;
      CompileDup();
    } else if (c == Lang::kLiteralOpen) {
      AddError(kInvalidSequence, m_lineNumber);
      break;
    } else if (c == Lang::kStore) {
      ++m_column;
      CompileStore();
      break;
    } else {
      const QString token = NextToken(m_line, Lang::kSeparators);
      if (token.isEmpty()) {
        // A separator no expression has a place for (">").
        AddError(kInvalidSequence, m_lineNumber);
        ++m_column;
        continue;
      }
      switch (FindKeyword(token, Lang::kExpressionKeywords)) {
        case 1:  // AND
          CompileOperator(Op::kAnd, depth + 1);
          break;
        case 9:  // NOT
          CompileOperator(Op::kNot, depth + 1);
          break;
        case 13:  // XOR
          CompileOperator(Op::kXor, depth + 1);
          break;
        case 17:  // EQL
          CompileComparison(Op::kEqual);
          break;
        case 21:  // GRT
          CompileComparison(Op::kGreater);
          break;
        default: CompileFetch(token); break;
      }
    }
  }
  return WordsSince(start);
}

// /, ., + and XOR: the next operand (a name, "*", a nested "/" or NOT, or a
// bracket), then the operator.
int CCCompile::CompileOperator(std::uint16_t opcode, int depth) {
  const std::size_t start = m_pageWords.size();
  if (depth > kDeepestExpression) {
    AddError(kNestingTooDeep, m_lineNumber);
    m_column = m_line.size();
    return 0;
  }
  QChar c = CharAt(m_line, m_column);
  while (c == u' ') c = CharAt(m_line, ++m_column);
  if (c == QChar(0)) return 0;

  if (c == Lang::kUseDuplicate) {
    ++m_column;
  } else if (c == u'/') {
    ++m_column;
    CompileOperator(Op::kNot, depth + 1);
  } else if (c == u'(') {
    ++m_column;
    CompileExpression(depth + 1);
  } else {
    const QString token = NextToken(m_line, Lang::kSeparators);
    if (token.isEmpty()) {
      AddError(kInvalidSequence, m_lineNumber);
      return 0;
    }
    if (token.contains(QStringLiteral("NOT"))) {
      CompileOperator(Op::kNot, depth + 1);
    } else if (FindKeyword(token, Lang::kOperatorKeywords) != 0) {
      AddError(kInvalidSequence, m_lineNumber);
      return 0;
    } else {
      CompileFetch(token);
    }
  }
  Emit(opcode);
  return WordsSince(start);
}

int CCCompile::CompileFetch(const QString& name) {
  const std::size_t start = m_pageWords.size();
  Emit(Op::kFetch);
  if (EncodeOperand(name) == 3) {
    m_pageWords[start] = Op::kExtendedFetch;
    m_lastExtendedFetch = static_cast<int>(start);
  } else {
    // Only a three-word fetch can be compared: an EQL or GRT after any other
    // operand would rewrite an earlier fetch.
    m_lastExtendedFetch = -1;
  }
  return WordsSince(start);
}

// After "=": STORE, or "+" for ORSTR, "." for ANDST, then the target's words.
int CCCompile::CompileStore() {
  const std::size_t start = m_pageWords.size();
  while (m_column < m_line.size() && m_line[m_column] == u' ') ++m_column;
  if (m_column >= m_line.size()) {
    AddError(kNothingAfterStore, m_lineNumber);
    return 0;
  }
  std::uint16_t opcode = Op::kStore;
  if (m_line[m_column] == Lang::kOrStoreMark) {
    opcode = Op::kOrStore;
    ++m_column;
  } else if (m_line[m_column] == Lang::kAndStoreMark) {
    opcode = Op::kAndStore;
    ++m_column;
  }
  qsizetype end = m_column;
  while (end < m_line.size() && Lang::IsNameChar(m_line[end])) ++end;
  const QString target = m_line.mid(m_column, end - m_column);
  m_column = end;
  Emit(opcode);

  const std::size_t targetStart = m_pageWords.size();
  const int words = EncodeOperand(target);
  if (words == 3) {
    AddError(kReadOnlyExtendedId, m_lineNumber, target);
    m_pageWords.resize(targetStart);
  }
  // Nothing may follow the target (an empty target is reported already).
  if (words != 0 && !m_line.mid(m_column).trimmed().isEmpty()) AddError(kInvalidSequence, m_lineNumber);
  m_column = m_line.size();
  return WordsSince(start);
}

// EQL and GRT turn the last three-word fetch of the statement into a
// comparison with the literal: the opcode and the mask word are rewritten.
int CCCompile::CompileComparison(std::uint16_t opcode) {
  if (m_lastExtendedFetch < 0) {
    AddError(kInvalidSequence, m_lineNumber);
    ParseLiteral(0, false);
    return 0;
  }
  const int size = static_cast<int>(m_pageWords.size());
  if (m_lastExtendedFetch < size)
    m_pageWords[static_cast<std::size_t>(m_lastExtendedFetch)] = opcode;
  else
    AddError(kWriteFailure, m_lineNumber);
  if (ParseLiteral(m_lastExtendedFetch - size + 3) > Lang::kLargestLiteral)
    AddError(kLiteralOutOfRange, m_lineNumber);
  return 0;
}

// ---------------------------------------------------------------- literals

// "<digits>" at the column, blanks allowed around it. A relative index of 0
// appends the value, a negative one writes it that far back from the end.
// Returns the value, 0 after a message.
int CCCompile::ParseLiteral(int relativeIndex, bool store) {
  while (m_column < m_line.size() && m_line[m_column] == u' ') ++m_column;
  if (m_column >= m_line.size() || m_line[m_column] != Lang::kLiteralOpen) {
    AddError(kNoLiteralOpen, m_lineNumber);
    return 0;
  }
  ++m_column;
  const qsizetype close = m_line.indexOf(Lang::kLiteralClose, m_column);
  const qsizetype end = close < 0 ? m_line.size() : close;
  const QString text = m_line.mid(m_column, end - m_column).trimmed();
  m_column = end;
  if (close < 0) {
    AddError(kNoLiteralClose, m_lineNumber);
    return 0;
  }
  ++m_column;

  const bool digitsOnly = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), IsDigit);
  if (!digitsOnly) {
    AddError(kInvalidLiteral, m_lineNumber);
    return 0;
  }
  // Anything beyond a code word is out of every range: held at the largest word.
  int value = 0;
  for (QChar c : text)
    value = std::min(value * 10 + (c.unicode() - u'0'), int(std::numeric_limits<std::uint16_t>::max()));
  if (store) StoreLiteral(relativeIndex, value);
  return value;
}

void CCCompile::StoreLiteral(int relativeIndex, int value) {
  const auto size = static_cast<long long>(m_pageWords.size());
  if (relativeIndex == 0) {
    Emit(Word(value));
  } else if (relativeIndex < 0 && size + relativeIndex >= 0) {
    m_pageWords[static_cast<std::size_t>(size + relativeIndex)] = Word(value);
  } else {
    AddError(kWriteFailure, m_lineNumber);
  }
}

// ---------------------------------------------------------------- opcodes

std::uint16_t CCCompile::GetOpcode(QStringView name) {
  if (const auto code = Op::Find(name)) return *code;
  AddError(kUnknownOperator, m_lineNumber, name.toString());
  return 0;
}

void CCCompile::EmitOpcode(QStringView name) { Emit(GetOpcode(name)); }

// ---------------------------------------------------------------- operands

void CCCompile::CheckFirmware(const QString& name, const FirmwareRange& range) {
  if (!range.MeetsIntroduction(m_general)) AddError(kFirmwareOperand, m_lineNumber, name);
  if (!range.MeetsWithdrawal(m_general)) AddError(kFirmwareOperand, m_lineNumber, name);
}

void CCCompile::ReportUnknownOperand(const QString& name) { AddError(kUnknownOperand, m_lineNumber, name); }

// Appends the operand's words, looked up in this order: the operand table,
// the I/O lines, the UTC bits, the extended-identifier file, the indexed
// mnemonics. Returns 2 or 3, or 0 after a message.
int CCCompile::EncodeOperand(const QString& name) {
  if (name.isEmpty() || Lang::IsSeparator(name[0])) {
    AddError(kInvalidSequence, m_lineNumber);
    return 0;
  }
  if (const CONDITIONING_OPERAND* operand = ConditioningOperandTable::Find(name)) {
    Emit(Word(operand->mask));
    Emit(Word(operand->ByteFor(m_intelLayout)));
    CheckFirmware(name, operand->firmware);
    NoteStructureOperand(name, operand->names);
    return 2;
  }
  if (const IO_SYMBOL* symbol = FindIoSymbol(name)) {
    if (symbol->selector == -1) {
      Emit(symbol->mask);
      Emit(symbol->code);
      return 2;
    }
    Emit(Word(symbol->selector));
    Emit(symbol->code);
    Emit(symbol->mask);
    return 3;
  }
  if (const UTC_SYMBOL* symbol = FindUtcSymbol(name)) {
    Emit(symbol->mask);
    Emit(symbol->code);
    return 2;
  }
  ExtendedIdentifier id;
  if (CCExtendedIdFile(m_extendedIdPath).Find(name, m_intelLayout, &id)) {
    Emit(Word(id.selector));
    Emit(Word(id.index));
    Emit(Word(id.mask));
    CheckFirmware(name, id.firmware);
    return 3;
  }
  if (EncodeIndexedMnemonic(name) == 3) return 3;
  ReportUnknownOperand(name);
  return 0;
}

void CCCompile::EncodeByteOperand(const QString& name) {
  if (const CONDITIONING_OPERAND* operand = ConditioningOperandTable::Find(name)) {
    Emit(Word(operand->ByteFor(m_intelLayout)));
    NoteStructureOperand(name, operand->names);
  } else {
    ReportUnknownOperand(name);
  }
}

// Mnemonic, SEC or STU, the index, and optionally B and a bit digit.
int CCCompile::EncodeIndexedMnemonic(const QString& name) {
  const auto records = IndexedMnemonicTable::Records();
  const int searched = std::min(m_mnemonicsSearched, static_cast<int>(records.size()));
  auto searchable = [&](int r) {
    if (IsSkippedRecord(r)) return false;
    return !(m_skipLaterDetectors && r >= IndexedMnemonicTable::kFirstLaterDetectorRecord &&
             r <= IndexedMnemonicTable::kLastLaterDetectorRecord);
  };
  // A match on a name that begins a later record's name (CD1 of CD10, IGN of
  // IGN2) is provisional: a later match replaces it.
  auto provisional = [&](int r) {
    const QStringView stem(records[std::size_t(r)].name);
    for (int later = r + 1; later < searched; ++later)
      if (QStringView(records[std::size_t(later)].name).startsWith(stem)) return true;
    return false;
  };
  int found = -1;
  for (int r = 0; r < searched; ++r) {
    if (!searchable(r) || !QStringView(name).startsWith(QStringView(records[std::size_t(r)].name))) continue;
    found = r;
    if (!provisional(r)) break;
  }
  if (found < 0) return 0;

  const INDEXED_MNEMONIC& record = records[std::size_t(found)];
  // SEC or STU stands right after the mnemonic: a misspelt name is never
  // read as another's index.
  QStringView rest = QStringView(name).mid(QStringView(record.name).size());
  std::uint16_t selector = 0;
  if (rest.startsWith(u"SEC"))
    selector = IndexedMnemonicTable::kSecSelector;
  else if (rest.startsWith(u"STU"))
    selector = IndexedMnemonicTable::kStuSelector;
  else
    return 0;
  rest = rest.mid(3);

  int index = 0;
  const int taken = IndexedMnemonicTable::ReadIndex(record.type, rest, &index);
  if (taken == 0 || index >= IndexedMnemonicTable::IndexLimit(found)) return 0;
  rest = rest.mid(taken);

  std::uint16_t mask = 0;
  if (rest.isEmpty())
    mask = IndexedMnemonicTable::kWholeByteMask;
  else if (rest.size() == 2 && rest[0] == u'B' && rest[1] >= u'0' && rest[1] <= u'7')
    mask = static_cast<std::uint16_t>(1u << (rest[1].unicode() - u'0'));
  else
    return 0;

  Emit(selector);
  Emit(Word(record.base + index));
  Emit(mask);
  if (record.type == MnemonicIndexForm::PhaseLetter)
    NoteStructureOperand(name, {StructureItem::Phase, index});
  return 3;
}

void CCCompile::NoteStructureOperand(const QString& name, const NamedPosition& names) {
  if (!m_structureOperands || names.item == StructureItem::None) return;
  const auto same = [&name](const StructureOperand& operand) { return operand.name == name; };
  if (std::none_of(m_structureOperands->begin(), m_structureOperands->end(), same))
    m_structureOperands->push_back({name, names});
}
