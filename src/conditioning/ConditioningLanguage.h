#pragma once

#include <QChar>
#include <QStringView>

// The characters, separators and keyword texts of the special conditioning
// language. Pages are upper-cased before they are compiled, so everything here
// is in capitals.
class ConditioningLanguage {
 public:
  // Outside comments only these characters may appear (a tab counts as a space).
  static constexpr QStringView kLegalCharacters =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 &'()*+-./:;<=>_$\r\n";
  // A token runs up to the next of these.
  static constexpr QStringView kSeparators = u"\n\r\t .+/():=*<>";
  // The target of a store is the run of these.
  static constexpr QStringView kNameCharacters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

  // The first token of a logical line, looked up in this text, decides the statement.
  static constexpr QStringView kStatementKeywords = u"IFT,THN,ELS,END,LOD,INC,DEC,RUN,RAN,HLD,REL,CLR";
  // Keywords within an expression.
  static constexpr QStringView kExpressionKeywords = u"AND,OR ,NOT,XOR,EQL,GRT";
  // A token of these after an operator is a misplaced operator.
  static constexpr QStringView kOperatorKeywords = u"AND,OR ,XOR";

  static constexpr QChar kComment = u';';
  static constexpr QChar kContinuation = u'$';
  static constexpr QChar kLiteralOpen = u'<';
  static constexpr QChar kLiteralClose = u'>';
  static constexpr QChar kDuplicate = u':';
  static constexpr QChar kUseDuplicate = u'*';
  static constexpr QChar kStore = u'=';
  static constexpr QChar kOrStoreMark = u'+';   // "=+": OR the result into the target
  static constexpr QChar kAndStoreMark = u'.';  // "=.": AND the result into the target

  // Literals of LOD, EQL and GRT.
  static constexpr int kLargestLiteral = 255;
  // The deepest bracket level plus the duplicates still open.
  static constexpr int kDeepestNesting = 14;
  // Highest conditioning timer number: 95, or 479 on the newest firmware.
  static constexpr int kHighestTimerStandard = 95;
  static constexpr int kHighestTimerExtended = 479;

  // The statements, in the order of kStatementKeywords.
  enum class Statement { Store, Ift, Thn, Els, End, Lod, Inc, Dec, Run, Ran, Hld, Rel, Clr };

  static bool IsLegalChar(QChar c) { return kLegalCharacters.contains(c); }
  static bool IsSeparator(QChar c) { return kSeparators.contains(c); }
  static bool IsNameChar(QChar c) { return kNameCharacters.contains(c); }

  // 0 when the token has fewer than three characters or does not occur in the
  // keyword text; otherwise its position in the text plus 1.
  static int FindKeyword(QStringView token, QStringView keywords);
  // The statement a line's first token starts: the keyword at the token's
  // position divided by four; a store when the token is no keyword.
  static Statement StatementOf(QStringView firstToken);
};
