/*
 * Holds the rows that tie controls to form members, and keeps a stored value its control cannot
 * show from being lost on saving. After a control is filled, RememberLoaded reads it back and,
 * when the result differs from the member, leaves the value and a snapshot of the control's state
 * on the widget as dynamic properties. KeepStoredValue later compares that snapshot with the
 * present state and, if they match, puts the value back into the member. RememberUnshown and
 * KeptValue do the same for controls without a row.
 */
#include "forms/framework/ExchangeTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <climits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "forms/framework/BaseFrm.h"

namespace {

// ReadBack picks its result type from the kind, ValueOf and Assign from the member, so the two
// must agree for a value read back to be comparable with the stored one.
bool MemberSuitsKind(ExchangeKind kind, const ExchangeMember& member) {
  switch (kind) {
    case ExchangeKind::Text: return std::holds_alternative<QString*>(member);
    case ExchangeKind::IntOrBlank: return std::holds_alternative<int*>(member);
    case ExchangeKind::UInt: return std::holds_alternative<unsigned*>(member);
    case ExchangeKind::Byte: return std::holds_alternative<std::uint8_t*>(member);
    case ExchangeKind::Short: return std::holds_alternative<std::int16_t*>(member);
    case ExchangeKind::Check: return std::holds_alternative<bool*>(member);
  }
  return false;
}

bool MemberIsNull(const ExchangeMember& member) {
  return std::visit([](auto* pointer) { return pointer == nullptr; }, member);
}

}  // namespace

// Throws before the row is added, so a refused call leaves the table unchanged. The row holds a
// pointer into the form, which must stay valid as long as the row is used.
ExchangeTable& ExchangeTable::Add(int controlId, ExchangeKind kind, ExchangeMember member, long long minimum,
                                  long long maximum, int messageId) {
  if (controlId == 0 || MemberIsNull(member) || !MemberSuitsKind(kind, member))
    throw std::invalid_argument("ExchangeTable::Add: the member does not suit the control's kind");
  fields_.push_back({controlId, kind, member, minimum, maximum, messageId});
  return *this;
}

// With duplicate ids the first row added wins. The result points into the vector, so a later Add
// can invalidate it.
const ExchangeField* ExchangeTable::Find(int controlId) const {
  for (const ExchangeField& field : fields_)
    if (field.controlId == controlId) return &field;
  return nullptr;
}

namespace {

// Dynamic properties of the control: what loading put in and what it showed.
const char kLoadedValue[] = "jvLoadedValue";
const char kLoadedShown[] = "jvLoadedShown";

QVariant ValueOf(const ExchangeMember& member) {
  return std::visit([](auto* pointer) { return QVariant::fromValue(*pointer); }, member);
}

void Assign(const ExchangeMember& member, const QVariant& value) {
  std::visit(
      [&value](auto* pointer) {
        using T = std::remove_pointer_t<decltype(pointer)>;
        *pointer = value.value<T>();
      },
      member);
}

// A control's state as the user sees it (text, tick, entry of a list).
QString ShownState(const QWidget* control) {
  if (auto* button = qobject_cast<const QAbstractButton*>(control))
    return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // Index and text together tell apart two entries with equal text, and also notice text typed
  // into an editable list while its index stays the same.
  if (auto* combo = qobject_cast<const QComboBox*>(control))
    return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
  return CVBaseFrm::ControlText(control);
}

// The range is checked before the callers narrow the number: 300 for a Byte gives nothing here,
// where a plain cast would make it 44.
std::optional<long long> ReadNumber(const QString& text, long long minimum, long long maximum) {
  if (text.isEmpty() || !CVBaseFrm::IsIntegerText(text)) return std::nullopt;
  bool ok = false;
  const long long number = text.toLongLong(&ok);
  if (!ok || number < minimum || number > maximum) return std::nullopt;
  return number;
}

// What saving would read from the control, without telling the form of a
// text that does not read; nothing when it does not read.
std::optional<QVariant> ReadBack(const ExchangeField& field, const QWidget* control) {
  const QString text = CVBaseFrm::ControlText(control);
  std::optional<long long> number;
  switch (field.kind) {
    case ExchangeKind::Text: return QVariant::fromValue(text);
    case ExchangeKind::IntOrBlank:
      // A blank box equals a member holding INT_MAX, so that pair counts as shown correctly and
      // nothing is remembered for it.
      if (text.isEmpty()) return QVariant::fromValue(int{INT_MAX});
      if (text == QLatin1String("-")) return QVariant::fromValue(int{0});
      number = ReadNumber(text, INT_MIN, INT_MAX);
      if (!number) return std::nullopt;
      return QVariant::fromValue(static_cast<int>(*number));
    case ExchangeKind::UInt:
      number = ReadNumber(text, 0, UINT_MAX);
      if (!number) return std::nullopt;
      return QVariant::fromValue(static_cast<unsigned>(*number));
    case ExchangeKind::Byte:
      number = ReadNumber(text, 0, 255);
      if (!number) return std::nullopt;
      return QVariant::fromValue(static_cast<std::uint8_t>(*number));
    case ExchangeKind::Short:
      number = ReadNumber(text, SHRT_MIN, SHRT_MAX);
      if (!number) return std::nullopt;
      return QVariant::fromValue(static_cast<std::int16_t>(*number));
    case ExchangeKind::Check:
      if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return QVariant::fromValue(button->isChecked());
      // A control that is no button has no tick to read; returning the member's own value makes
      // the comparison in RememberLoaded succeed.
      return ValueOf(field.member);
  }
  return std::nullopt;
}

}  // namespace

namespace StoredValues {

void RememberLoaded(const ExchangeField& field, QWidget* control) {
  if (!control) return;
  const QVariant value = ValueOf(field.member);
  const std::optional<QVariant> read = ReadBack(field, control);
  // Example: a member of 1234 in a box that takes three digits shows "123"; 123 is not 1234, so
  // 1234 is remembered together with the shown "123".
  if (read && *read == value) {  // shown as it is: read as it stands
    // Setting an invalid QVariant removes a dynamic property, which clears what an earlier load of
    // the same control left behind.
    control->setProperty(kLoadedValue, QVariant());
    control->setProperty(kLoadedShown, QVariant());
    return;
  }
  control->setProperty(kLoadedValue, value);
  control->setProperty(kLoadedShown, ShownState(control));
}

// Writes to the member only when it returns true; on false the member is untouched and the caller
// has to read the control.
bool KeepStoredValue(const ExchangeField& field, QWidget* control) {
  if (!control) return false;
  const QVariant value = control->property(kLoadedValue);
  const QVariant shown = control->property(kLoadedShown);
  if (!value.isValid() || !shown.isValid() || ShownState(control) != shown.toString()) return false;
  Assign(field.member, value);
  return true;
}

bool KeepsStoredValue(const CVBaseFrm& form, int controlId) {
  return KeptValue(form.Control(controlId)).isValid();
}

void RememberUnshown(QWidget* control, const QVariant& stored) {
  if (!control) return;
  control->setProperty(kLoadedValue, stored);
  control->setProperty(kLoadedShown, stored.isValid() ? QVariant(ShownState(control)) : QVariant());
}

QVariant KeptValue(const QWidget* control) {
  if (!control) return {};
  const QVariant shown = control->property(kLoadedShown);
  // Compares states, not edits: a control changed and then set back to what it showed counts as
  // unchanged again.
  if (!shown.isValid() || ShownState(control) != shown.toString()) return {};
  return control->property(kLoadedValue);
}

void ShowIndex(QComboBox* list, int stored) {
  if (!list) return;
  const bool shown = stored >= 0 && stored < list->count();
  // The entry is set first because RememberUnshown takes its snapshot from the list as it stands.
  list->setCurrentIndex(shown ? stored : -1);
  RememberUnshown(list, shown ? QVariant() : QVariant(stored));
}

// With five entries and a stored 7, ShowIndex selects nothing and this returns 7 until an entry is
// chosen; a stored 2 is simply the current index.
int ChosenIndex(const QComboBox* list) {
  if (!list) return -1;
  const QVariant kept = KeptValue(list);
  return kept.isValid() ? kept.toInt() : list->currentIndex();
}

}  // namespace StoredValues
