#include "forms/io/SignalNames.h"

#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kNoLineText =
    40028;  // "The following Signal Name(s) could not be allocated an I/O line.\r\n%s..."
constexpr std::uint8_t kRefused = 255;

SignalNameChanger g_testChanger;

}  // namespace

std::uint8_t ChangeSignalName(CDInputsOutputs* io, const QString& oldName, const QString& newName, int kind,
                              int index, char letter, bool udPair, bool moved) {
  if (g_testChanger) return g_testChanger(oldName, newName, kind, index, letter, udPair, moved);
  if (!io) return kRefused;
  return io->ChangeIOName(oldName, newName, kind, index, letter, udPair, moved);
}

void SetSignalNameChangerForTests(SignalNameChanger changer) { g_testChanger = std::move(changer); }

void RefusedSignalNames::Add(const QString& name) {
  // Set before the empty-name return, so AnyRefused can be true while Names is empty.
  refused_ = true;
  if (name.isEmpty()) return;
  names_ += name + QLatin1Char(' ');
}

QString RefusedSignalNames::ErrorText() const {
  // Names "A" and "B" are held as "A B " and shown as "A B".
  return LoadText(kValidationHeading) + FormatText(LoadText(kNoLineText), {names_.trimmed()}) +
         QStringLiteral("\r\n");
}
