#include "foundation/UiServices.h"

#include "foundation/SilentUiServices.h"
#include "foundation/StringTable.h"

namespace {
UiServices* g_installed = nullptr;

SilentUiServices& Silent() {
  static SilentUiServices silent;
  return silent;
}
}  // namespace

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
  return UiServices::Get().ShowMessage(request);
}

int ShowComposedMessage(int stringId, const QString& text, MessageIcon icon) {
  MessageRequest request;
  request.stringId = stringId;
  request.text = text;
  request.icon = icon;
  return UiServices::Get().ShowMessage(request);
}

int ShowUserText(const QString& text, MessageButtons buttons, MessageIcon icon, int defaultButton,
                 const QString& caption) {
  MessageRequest request;
  request.text = text;
  request.buttons = buttons;
  request.icon = icon;
  request.defaultButton = defaultButton;
  request.caption = caption;
  return UiServices::Get().ShowMessage(request);
}

int ShowDeveloperText(const QString& text, DebugFlags::Gate gate, MessageButtons buttons) {
  if (!DebugFlags::Passes(gate)) return kAnswerNone;
  MessageRequest request;
  request.text = text;
  request.buttons = buttons;
  request.developer = true;
  return UiServices::Get().ShowMessage(request);
}
