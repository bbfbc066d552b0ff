#include "forms/framework/ExchangeTable.h"

#include <stdexcept>

namespace {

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

ExchangeTable& ExchangeTable::Add(int controlId, ExchangeKind kind, ExchangeMember member, long long minimum,
                                  long long maximum, int messageId) {
  if (controlId == 0 || MemberIsNull(member) || !MemberSuitsKind(kind, member))
    throw std::invalid_argument("ExchangeTable::Add: the member does not suit the control's kind");
  fields_.push_back({controlId, kind, member, minimum, maximum, messageId});
  return *this;
}

const ExchangeField* ExchangeTable::Find(int controlId) const {
  for (const ExchangeField& field : fields_)
    if (field.controlId == controlId) return &field;
  return nullptr;
}
