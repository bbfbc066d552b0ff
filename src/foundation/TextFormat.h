#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

// One typed argument of a printf-style text from the string table.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Real, Text };

  FormatArg(int v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(long v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(long long v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(short v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(signed char v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(unsigned short v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(unsigned char v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(char v) : kind_(Kind::Unsigned), unsigned_(static_cast<unsigned char>(v)) {}
  FormatArg(QChar v) : kind_(Kind::Unsigned), unsigned_(v.unicode()) {}
  FormatArg(double v) : kind_(Kind::Real), real_(v) {}
  FormatArg(const QString& v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v ? v : "")) {}

  Kind kind() const { return kind_; }
  long long AsSigned() const;
  unsigned long long AsUnsigned() const;
  double AsReal() const;
  QString AsText() const;

 private:
  Kind kind_;
  long long signed_ = 0;
  unsigned long long unsigned_ = 0;
  double real_ = 0.0;
  QString text_;
};

using FormatArgs = std::vector<FormatArg>;

// Fills a printf-style format ("%s", "%d", "%hd", "%c", "%u", "%X", "%5.1f"…)
// from typed arguments. The format may come from a language file, so it is
// treated as outside input: a specifier without an argument gives nothing,
// "%n" writes nothing, and no memory is read beyond the arguments given.
QString FormatText(const QString& format, const FormatArgs& args);
inline QString FormatText(const QString& format, std::initializer_list<FormatArg> args) {
  return FormatText(format, FormatArgs(args));
}
