#include "facilities/ConditioningErrorPlace.h"

#include <climits>

namespace {

// The text between the n-th "[" (from 1) and the next "]"; empty when either is missing.
QString BracketedText(const QString& line, int n) {
  qsizetype open = -1;
  for (int i = 0; i < n; ++i) {
    open = line.indexOf(QLatin1Char('['), open + 1);
    if (open < 0) return {};
  }
  const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
  if (close < 0) return {};
  return line.mid(open + 1, close - open - 1);
}

// Blanks, an optional sign and leading digits, as a decimal number kept
// within the int's range; 0 when there are no digits.
int LeadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

int ConditioningErrorPlace::GetErrorPage(const QString& line) {
  return LeadingNumber(BracketedText(line, 1));
}

int ConditioningErrorPlace::GetErrorLine(const QString& line) {
  return LeadingNumber(BracketedText(line, 2)) - 1;  // at least -INT_MAX - 1
}
