// Reading a page into logical lines, the page check, the report and the progress.
#include <algorithm>

#include "conditioning/Compile.h"
#include "conditioning/ConditioningLanguage.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Lang = ConditioningLanguage;

// "Page [%d] line [%d] "
constexpr int kMessageHeader = 41664;
constexpr int kUnknownError = 41661;
constexpr int kUnknownOperandWithSuffix = 41670;

// A comment after a continuation mark may run this far into the logical line.
constexpr qsizetype kLongestLine = 512;
// The page check looks this far for the other bracket of a literal.
constexpr qsizetype kLiteralCloseWithin = 5;
constexpr qsizetype kLiteralOpenWithin = 6;

struct MessageText {
  int code;
  int stringId;
  bool header;
};
constexpr MessageText kMessageTexts[] = {
    {CCCompile::kIllegalCharacter, 41631, true},  {CCCompile::kIllegalContinuation, 41630, true},
    {CCCompile::kLineTooLong, 41632, true},       {CCCompile::kIncompleteStatement, 41633, true},
    {CCCompile::kNestingError, 41634, true},      {CCCompile::kTooManyItems, 41648, false},
    {CCCompile::kBracketNesting, 41636, true},    {CCCompile::kDuplicateNesting, 41635, true},
    {CCCompile::kUnknownOperand, 41637, true},    {CCCompile::kFirmwareOperand, 41645, true},
    {CCCompile::kUnknownOperator, 41646, true},   {CCCompile::kInvalidSequence, 41647, true},
    {CCCompile::kNotByteOperand, 41639, true},    {CCCompile::kInvalidLiteral, 41642, true},
    {CCCompile::kTimerOutOfRange, 41643, true},   {CCCompile::kReadOnlyExtendedId, 41641, true},
    {CCCompile::kLiteralOutOfRange, 41644, true}, {CCCompile::kNestingTooDeep, 41649, true},
    {CCCompile::kMissingStore, 41650, true},      {CCCompile::kWriteFailure, 41653, true},
    {CCCompile::kNoLiteralClose, 41655, true},    {CCCompile::kNoLiteralOpen, 41656, true},
    {CCCompile::kFixupStackEmpty, 41657, true},   {CCCompile::kNothingAfterStore, 41658, true},
    {CCCompile::kCancelled, 41659, false},        {CCCompile::kNoExtendedIdFile, 41660, false},
    {CCCompile::kCannotCreateItem, 41665, false},
};

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString TrimmedLeft(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  return text.mid(start);
}

QString TrimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

}  // namespace

bool CCCompile::IsLegalChar(QChar c) { return Lang::IsLegalChar(c == u'\t' ? QChar(u' ') : c); }

int CCCompile::FindKeyword(QStringView token, QStringView keywords) {
  return Lang::FindKeyword(token, keywords);
}

bool CCCompile::IsKeywordAt(QStringView line, qsizetype position, QStringView keyword) {
  if (position < 0 || line.mid(position, keyword.size()) != keyword) return false;
  const qsizetype after = position + keyword.size();
  return position == 0 || line[position - 1] == u' ' || after == line.size() || line[after] == u' ';
}

// Reads the next logical line from the page text at the position: comments
// and continuation marks taken out, stripped of blanks at both ends. Returns
// 1 while the page text has more characters, 0 at its end.
int CCCompile::ReadLine(QString& line, qsizetype& position, bool bracketCheck) {
  ++m_lineNumber;
  const QString& text = m_pageText;
  const qsizetype length = text.size();
  const qsizetype logicalStart = position;
  QString raw;
  int openings = 0;
  int closings = 0;
  int deepest = 0;
  bool closedBeforeOpened = false;
  bool inComment = false;

  qsizetype i = position;
  while (i < length) {
    QChar c = text[i++];
    if (c == u'\n') break;
    if (c == u'\t') c = u' ';
    if (inComment) {
      raw += c;
      continue;
    }
    if (!IsLegalChar(c)) {
      m_illegalChar = c;
      AddError(kIllegalCharacter, m_lineNumber);
    }
    if (c == Lang::kContinuation) {
      while (i < length && (IsBlank(text[i]) || text[i] == u'\r')) ++i;
      if (i < length && text[i] != u'\n') {
        // Only a comment may follow the mark on its line; anything else is
        // reported and passed over like one.
        if (text[i] != Lang::kComment) AddError(kIllegalContinuation, m_lineNumber);
        while (i < length && text[i] != u'\n') ++i;
        if (i - logicalStart >= kLongestLine) AddError(kLineTooLong, m_lineNumber);
      }
      if (i < length) ++i;  // the line feed
      ++m_lineNumber;
      openings = closings = deepest = 0;
      closedBeforeOpened = false;
      continue;
    }
    if (c == Lang::kComment) {
      inComment = true;
    } else if (c == u'(') {
      ++openings;
      deepest = std::max(deepest, openings - closings);
    } else if (c == u')') {
      ++closings;
      if (closings > openings) closedBeforeOpened = true;
    }
    raw += c;
  }

  // A ")" before its "(" would end the expression early and drop the rest
  // of the line without a word: it counts as unbalanced too.
  if (bracketCheck && (openings != closings || closedBeforeOpened)) AddError(kBracketNesting, m_lineNumber);
  m_deepestBracket = deepest;

  raw = TrimmedLeft(raw);
  const qsizetype comment = raw.indexOf(Lang::kComment);
  line = TrimmedRight(comment >= 0 ? raw.left(comment) : raw);
  position = i;
  return i < length ? 1 : 0;
}

// The next token of the line from the column: blanks are passed over, and so
// are characters that are neither letters, digits nor separators; the token
// runs up to the next separator. A separator where the token should begin
// gives an empty token and leaves the column there.
QString CCCompile::NextToken(QStringView line, QStringView separators) {
  qsizetype start = m_column;
  while (start < line.size() && line[start] == u' ') ++start;
  qsizetype letter = start;
  while (letter < line.size() && !separators.contains(line[letter]) && !line[letter].isLetterOrNumber())
    ++letter;
  if (letter < line.size() && line[letter].isLetterOrNumber()) start = letter;
  qsizetype end = start;
  while (end < line.size() && !separators.contains(line[end])) ++end;
  if (end == start) return {};
  m_column = end;
  return line.mid(start, end - start).toString();
}

QChar CCCompile::CharAt(QStringView line, qsizetype column) {
  if (column < 0 || column >= line.size()) {
    AddError(kIncompleteStatement, m_lineNumber);
    return QChar(0);
  }
  return line[column];
}

int CCCompile::CheckPage() {
  m_position = 0;
  m_lineNumber = 0;
  int ift = 0;
  int thn = 0;
  int els = 0;
  int end = 0;
  int colons = 0;
  int stars = 0;
  int errorFlag = 0;

  for (;;) {
    QString line;
    const int more = ReadLine(line, m_position, true);
    for (qsizetype k = 0; k < line.size(); ++k) {
      const QChar c = line[k];
      if (c == Lang::kUseDuplicate) {
        ++stars;
      } else if (c == Lang::kDuplicate) {
        ++colons;
      } else if (c == u'I') {
        if (IsKeywordAt(line, k, u"IFT")) ++ift;
      } else if (c == u'T') {
        if (IsKeywordAt(line, k, u"THN")) ++thn;
      } else if (c == u'E') {
        if (IsKeywordAt(line, k, u"ELS")) ++els;
        if (IsKeywordAt(line, k, u"END")) ++end;
      } else if (c == Lang::kLiteralOpen) {
        if (line.mid(k + 1, kLiteralCloseWithin).indexOf(Lang::kLiteralClose) < 0) {
          AddError(kNoLiteralClose, m_lineNumber);
          errorFlag = 1;
        }
      } else if (c == Lang::kLiteralClose) {
        const qsizetype from = std::max<qsizetype>(0, k - kLiteralOpenWithin);
        if (line.mid(from, k - from).indexOf(Lang::kLiteralOpen) < 0) {
          AddError(kNoLiteralOpen, m_lineNumber);
          errorFlag = 1;
        }
      }
      if (thn > ift || els > ift || end > ift) {
        AddError(kNestingError, m_lineNumber);
        return kNestingError;
      }
      if (stars > colons) {
        AddError(kDuplicateNesting, m_lineNumber);
        return kDuplicateNesting;
      }
      if (m_deepestBracket + colons - stars > Lang::kDeepestNesting) {
        AddError(kNestingTooDeep, m_lineNumber);
        return kNestingTooDeep;
      }
      if (!m_quiet && UpdateProgress()) return 1;
    }
    if (!more) break;
  }

  // A page whose structure does not add up is not compiled.
  if (ift != thn || ift != end || els > ift) {
    AddError(kNestingError, m_lineNumber);
    return kNestingError;
  }
  if (colons != stars) {
    AddError(kDuplicateNesting, m_lineNumber);
    return kDuplicateNesting;
  }
  return errorFlag;
}

void CCCompile::AddError(int code, int lineNumber, const QString& text) {
  const MessageText* found = nullptr;
  for (const MessageText& entry : kMessageTexts)
    if (entry.code == code) found = &entry;

  QString message;
  if (!found || found->header) message = FormatText(LoadText(kMessageHeader), {m_pageNumber, lineNumber});
  if (!found) {
    message += LoadText(kUnknownError);
  } else if (code == kIllegalCharacter) {
    message += FormatText(LoadText(found->stringId), {m_illegalChar});
  } else if (code == kUnknownOperand && text.contains(u'_')) {
    message += FormatText(LoadText(kUnknownOperandWithSuffix), {text});
  } else {
    message += FormatText(LoadText(found->stringId), {text});
  }
  m_messages += message + QStringLiteral("\r\n");
}

// 1 when the user cancelled the page (the cancel is reported once a page);
// otherwise advances the bar, at most five steps a page phase, and gives 0.
int CCCompile::UpdateProgress() {
  if (!m_progress) return 0;
  if (m_progress->IsCancelled()) {
    if (!m_cancelReported) AddError(kCancelled, m_lineNumber);
    m_cancelReported = true;
    m_pageStopped = true;
    return 1;
  }
  if (m_progressStep < kProgressSteps && m_position > m_pageText.size() / kProgressSteps * m_progressStep) {
    ++m_progressStep;
    m_progress->StepIt();
  }
  return 0;
}
