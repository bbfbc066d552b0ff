/*
 * Sends the program's messages to the installed UiServices object, or to a silent one while none
 * is installed. User messages are packed into a MessageRequest and pass through one filter that
 * drops repeated notices; developer messages answer to a debug gate instead and skip that filter.
 * The scope objects steer the filter through two shared depth counters and a set of notices
 * already shown.
 */
#include "foundation/UiServices.h"

#include <QSet>

#include "foundation/SilentUiServices.h"
#include "foundation/StringTable.h"

namespace {
UiServices* g_installed = nullptr;

SilentUiServices& Silent() {
  static SilentUiServices silent;
  return silent;
}

// The command running (OneCommandScope), whether the current form is being
// checked (FormCheckScope), and the notices those checks have shown.
int g_commandDepth = 0;
int g_formCheckDepth = 0;
QSet<QString> g_noticesShown;

// Shows the message, unless it is a notice a check of the current form has
// already shown during the running command.
int Show(const MessageRequest& request) {
  // A box left at MessageIcon::Default does not count as a notice, so only an explicit Information
  // icon can be held back.
  const bool notice =
      request.buttons == MessageButtons::Ok && request.icon == MessageIcon::Information && !request.developer;
  if (notice && g_commandDepth > 0 && g_formCheckDepth > 0) {
    // The number is not part of the key: one string formatted with different arguments shows each
    // time.
    const QString key = request.caption + QLatin1Char('\n') + request.text;
    // Answers as if the only button had been pressed, so callers cannot tell a held-back notice
    // from a shown one.
    if (g_noticesShown.contains(key)) return kAnswerOk;
    g_noticesShown.insert(key);
  }
  return UiServices::Get().ShowMessage(request);
}
}  // namespace

OneCommandScope::OneCommandScope() { ++g_commandDepth; }

OneCommandScope::~OneCommandScope() {
  // Leaving a nested scope (depth 2 to 1) keeps the set; only the outermost exit (1 to 0) forgets
  // it.
  if (--g_commandDepth == 0) g_noticesShown.clear();
}

FormCheckScope::FormCheckScope() { ++g_formCheckDepth; }

FormCheckScope::~FormCheckScope() { --g_formCheckDepth; }

UiServices& UiServices::Get() { return g_installed ? *g_installed : Silent(); }

void UiServices::Install(UiServices* services) { g_installed = services; }

int ShowUserMessage(int stringId, const FormatArgs& args, MessageButtons buttons, MessageIcon icon,
                    int defaultButton, const QString& caption) {
  MessageRequest request;
  request.stringId = stringId;
  request.text = StringTable::Instance().Format(stringId, args);
  request.buttons = buttons;
  request.icon = icon;
  request.defaultButton = defaultButton;
  request.caption = caption;
  return Show(request);
}

int ShowComposedMessage(int stringId, const QString& text, MessageIcon icon) {
  MessageRequest request;
  request.stringId = stringId;
  request.text = text;
  request.icon = icon;
  return Show(request);
}

int ShowUserText(const QString& text, MessageButtons buttons, MessageIcon icon, int defaultButton,
                 const QString& caption) {
  MessageRequest request;
  request.text = text;
  request.buttons = buttons;
  request.icon = icon;
  request.defaultButton = defaultButton;
  request.caption = caption;
  return Show(request);
}

int ShowDeveloperText(const QString& text, DebugFlags::Gate gate, MessageButtons buttons) {
  if (!DebugFlags::Passes(gate)) return kAnswerNone;
  MessageRequest request;
  request.text = text;
  request.buttons = buttons;
  request.developer = true;
  return UiServices::Get().ShowMessage(request);
}
