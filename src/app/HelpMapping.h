#pragma once

#include <QString>
#include <cstdint>

// Maps the help requests of the frame onto the help folder of the language
// in use: the introduction for the help finder, else a context id taken from
// the dialog or screen help maps. Each context id is one HTML topic.
namespace HelpMapping {
// Added to a dialog template id in a help request from a dialog or form.
constexpr std::uint32_t kDialogBase = 0x20000;
// The template the eleven grid screens share: their help follows the current screen.
constexpr int kGridFormTemplate = 170;
constexpr char kIntroductionTopic[] = "jyx_introduction.html";

struct Target {
  bool introduction = false;  // the introduction topic
  int contextId = 0;          // otherwise this context (0 when no map has an entry)
};

// The help target of a request, given the navigator's current screen and the
// template of the most recently created form.
Target Resolve(std::uint32_t data, int currentScreen, int lastFormTemplate);
// The context of a dialog template; 0 when the map has none.
int DialogContext(int templateId);
bool HasDialogContext(int templateId);
// The context of a screen; 0 when the map has none.
int ScreenContext(int screen);
// The topic file of a target in a help folder.
QString TopicPath(const QString& helpFolder, const Target& target);
}  // namespace HelpMapping
