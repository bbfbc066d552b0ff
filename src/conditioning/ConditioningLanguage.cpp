/*
 * Finds keywords by their position in a comma-separated text and turns that position into a
 * statement.
 */
#include "conditioning/ConditioningLanguage.h"

int ConditioningLanguage::FindKeyword(QStringView token, QStringView keywords) {
  if (token.size() < 3) return 0;
  const qsizetype at = keywords.indexOf(token);
  return at < 0 ? 0 : int(at) + 1;
}

ConditioningLanguage::Statement ConditioningLanguage::StatementOf(QStringView firstToken) {
  const int found = FindKeyword(firstToken, kStatementKeywords);
  if (found == 0) return Statement::Store;
  // Each keyword takes four characters with its comma: RUN is at position 28, found is 29, and 1 +
  // 28 / 4 = 8 is Run.
  return static_cast<Statement>(1 + (found - 1) / 4);
}
