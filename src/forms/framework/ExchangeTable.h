#pragma once

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// How a control and a form member exchange their value.
enum class ExchangeKind {
  Text,        // QString: the control's text as it stands
  IntOrBlank,  // int: a blank box is INT_MAX
  UInt,        // unsigned int, refused when it does not read as one
  Byte,        // 0 to 255
  Short,       // -32768 to 32767
  Check,       // bool: a check box or radio button
};

using ExchangeMember = std::variant<QString*, int*, unsigned*, std::uint8_t*, std::int16_t*, bool*>;

// One row of a form's exchange table: which control shows which member, how
// the text reads, the limits a stored value must keep and the message that
// names the field when it does not.
struct ExchangeField {
  int controlId = 0;
  ExchangeKind kind = ExchangeKind::Text;
  ExchangeMember member;
  long long minimum = 0;
  long long maximum = -1;  // limits apply only when minimum <= maximum
  int messageId = 0;       // string-table line added to the error text when outside the limits

  bool HasLimits() const { return minimum <= maximum; }
};

// A form's one description of its fields. Loading the controls, the checks
// of saving, undo and printing all read it, so a form file says only what is
// special about its screen.
class ExchangeTable {
 public:
  // The member's type must suit the kind (a programming error raises
  // std::invalid_argument).
  ExchangeTable& Add(int controlId, ExchangeKind kind, ExchangeMember member, long long minimum = 0,
                     long long maximum = -1, int messageId = 0);
  const std::vector<ExchangeField>& Fields() const { return fields_; }
  // The row of a control, null when the table has none.
  const ExchangeField* Find(int controlId) const;
  bool IsEmpty() const { return fields_.empty(); }

 private:
  std::vector<ExchangeField> fields_;
};
