/*
 * Wraps a command so that exceptions end in a message and a false result instead of reaching the
 * caller.
 */
#include "foundation/CommandGuard.h"

#include <stdexcept>

#include "foundation/FileError.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {
// String numbers of the messages shown when a command stops.
constexpr int kInvalidArgumentStopped = 90001;
constexpr int kFileErrorStopped = 90002;
constexpr int kUnexpectedErrorStopped = 90003;
}  // namespace

bool RunCommand(const char* commandName, const std::function<void()>& body) {
  const QString name = QString::fromUtf8(commandName ? commandName : "");
  try {
    // An empty function throws std::bad_function_call here, which is reported as an unexpected
    // error.
    body();
    return true;
  } catch (const std::invalid_argument& error) {
    // This handler must stand before the one for std::exception, the base class, which would
    // otherwise take the error and show the general message.
    ShowUserMessage(kInvalidArgumentStopped, {name, QString::fromUtf8(error.what())}, MessageButtons::Ok,
                    MessageIcon::Error);
  } catch (const FileError& error) {
    ShowUserMessage(kFileErrorStopped, {name, error.Cause(), error.FileName()}, MessageButtons::Ok,
                    MessageIcon::Error);
  } catch (const std::exception& error) {
    ShowUserMessage(kUnexpectedErrorStopped, {name, QString::fromUtf8(error.what())}, MessageButtons::Ok,
                    MessageIcon::Error);
  } catch (...) {
    // Reached by thrown values not derived from std::exception, which offer no text to show.
    ShowUserMessage(kUnexpectedErrorStopped, {name, QStringLiteral("unknown error")}, MessageButtons::Ok,
                    MessageIcon::Error);
  }
  return false;
}
