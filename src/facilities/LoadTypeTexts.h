#pragma once

#include <QString>

// The parts of the load-type texts that a language table translates.
namespace load_type_texts {

constexpr int kDisabled = 90601;   // "Disabled"
constexpr int kUndefined = 90602;  // "Undefined"
constexpr int kOriginal = 90603;   // "Original"

// "<code>: <name>".
inline QString Entry(int code, const QString& name) {
  return QString::number(code) + QStringLiteral(": ") + name;
}

}  // namespace load_type_texts
