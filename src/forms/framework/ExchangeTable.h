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

class CVBaseFrm;
class QComboBox;
class QVariant;
class QWidget;

// A stored value can lie outside what its control can show (a text longer
// than the box takes, a name a drop-down list does not hold, a number with
// more digits than the box): imported and hand-edited files reach them.
// Loading remembers, on each exchanged control, the value it put in and what
// the control then showed; while the control still shows that, saving keeps
// the stored value instead of what the control reads, and checks it against
// the field's limits as a typed value is checked.
// Once the control changes (by the user or by the form's own rules), it is
// read as it stands.
namespace StoredValues {

// After loading field `field` into `control`.
void RememberLoaded(const ExchangeField& field, QWidget* control);
// Before saving: true when the field keeps its stored value (the member then holds it).
bool KeepStoredValue(const ExchangeField& field, QWidget* control);
// True while the control shows something else than the value loaded into it
// and nobody has changed it.
bool KeepsStoredValue(const CVBaseFrm& form, int controlId);

// The same rule for a control the form loads itself, outside the table.
// After loading: `stored` is the value the control could not show (an
// invalid value when it shows the stored one).
void RememberUnshown(QWidget* control, const QVariant& stored);
// The value remembered while the control still shows what it showed then;
// an invalid value once it changed (read the control as it stands).
QVariant KeptValue(const QWidget* control);

// A drop-down list whose entry n stands for the stored number n: shows
// `stored`, or no entry when the list has none for it.
void ShowIndex(QComboBox* list, int stored);
// The number to store: the one ShowIndex was given while the list still
// shows what it showed then, otherwise the entry chosen (-1 for none).
int ChosenIndex(const QComboBox* list);

}  // namespace StoredValues
