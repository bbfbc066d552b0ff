#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <ostream>
#include <vector>

#include "facilities/InputsOutputs.h"
#include "forms/io/SignalNames.h"

// One change of a signal name as a screen passed it to the I/O lines.
struct SignalNameCall {
  QString oldName;
  QString newName;
  int kind;
  int index;
  char letter;
  bool udPair;
  bool moved;
  bool operator==(const SignalNameCall&) const = default;
};

inline void PrintTo(const SignalNameCall& c, std::ostream* os) {
  *os << '{' << c.oldName.toStdString() << " -> " << c.newName.toStdString() << ", kind " << c.kind
      << ", index " << c.index << ", '" << c.letter << "', " << c.udPair << ", moved " << c.moved << '}';
}

// Stands in for the I/O object while it lives: records every change and
// refuses the new names listed.
class RecordedSignalNames {
 public:
  explicit RecordedSignalNames(QStringList refuse = {}) {
    SetSignalNameChangerForTests([this, refuse](const QString& oldName, const QString& newName, int kind,
                                                int index, char letter, bool udPair,
                                                bool moved) -> std::uint8_t {
      calls.push_back({oldName, newName, kind, index, letter, udPair, moved});
      return refuse.contains(newName) ? 255 : 0;
    });
  }
  ~RecordedSignalNames() { SetSignalNameChangerForTests({}); }
  RecordedSignalNames(const RecordedSignalNames&) = delete;
  RecordedSignalNames& operator=(const RecordedSignalNames&) = delete;

  // The calls that changed a name.
  std::vector<SignalNameCall> Changes() const {
    std::vector<SignalNameCall> changes;
    for (const SignalNameCall& c : calls)
      if (c.oldName != c.newName) changes.push_back(c);
    return changes;
  }

  std::vector<SignalNameCall> calls;
};

// Names every input line that is free, so that no new input signal finds a line.
inline void NameEveryFreeInput(CDInputsOutputs& io) {
  for (int n = 0; n < io.GetNumIOLines(); ++n) {
    CDInOut* line = io.GetIOLine(n);
    if (line && line->IsType('I') && line->GetName().isEmpty()) {
      line->SetName(QStringLiteral("BUSY%1").arg(n));
      line->SetRequired(1);
    }
  }
}
