/*
 * Turns a help request number into a topic file in two steps. Resolve picks either the
 * introduction or a context id, and TopicPath makes a file path of that result. Two fixed tables,
 * one keyed by dialog template and one by screen, supply the ids through a shared lookup in which
 * 0 means no entry. Nothing is kept between calls, so the caller passes in the current screen and
 * the last form's template.
 */
#include "app/HelpMapping.h"

#include <map>

namespace {

// Dialog template id → help context id.
const std::map<int, int>& DialogHelpMap() {
  static const std::map<int, int> map = {
      {3, 399},   {105, 155}, {130, 456}, {131, 13},  {133, 34},  {136, 8},   {137, 21},  {138, 7},
      {140, 45},  {142, 15},  {146, 31},  {147, 21},  {148, 21},  {149, 21},  {150, 202}, {151, 32},
      {152, 63},  {153, 129}, {154, 401}, {155, 200}, {157, 17},  {158, 1},   {159, 156}, {160, 348},
      {161, 208}, {162, 402}, {164, 61},  {165, 366}, {166, 449}, {168, 72},  {169, 26},  {172, 455},
      {173, 59},  {174, 28},  {175, 11},  {176, 5},   {177, 18},  {178, 54},  {179, 3},   {182, 48},
      {183, 36},  {184, 453}, {185, 23},  {186, 30},  {189, 137}, {192, 22},  {193, 27},  {194, 119},
      {195, 152}, {196, 170}, {197, 175}, {198, 37},  {199, 19},  {200, 16},  {201, 60},  {203, 10},
      {206, 56},  {207, 50},  {211, 14},  {218, 58},  {221, 443}, {222, 64},  {223, 168}, {224, 434},
      {226, 344}, {227, 358}, {229, 364}, {230, 365}, {234, 363}, {237, 112}, {238, 440}, {248, 203},
      {249, 355}, {250, 356}, {251, 349}, {254, 65},  {255, 188}, {258, 188}, {259, 454}, {260, 458},
      {263, 465}, {264, 466}, {266, 467}, {267, 469}, {268, 470}, {270, 471}, {271, 472}, {273, 473},
      {274, 479}, {275, 480},
  };
  return map;
}

// Screen number → help context id.
const std::map<int, int>& ScreenHelpMap() {
  static const std::map<int, int> map = {
      {19, 350}, {25, 359}, {35, 362}, {36, 354}, {37, 361}, {39, 357},
      {45, 351}, {46, 352}, {47, 360}, {49, 353}, {82, 474},
  };
  return map;
}

// No table entry has the value 0, so 0 can stand for a missing key; keep it that way when adding
// entries.
int Lookup(const std::map<int, int>& map, int key) {
  const auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

}  // namespace

namespace HelpMapping {

int DialogContext(int templateId) { return Lookup(DialogHelpMap(), templateId); }
bool HasDialogContext(int templateId) { return DialogHelpMap().count(templateId) != 0; }
int ScreenContext(int screen) { return Lookup(ScreenHelpMap(), screen); }

Target Resolve(std::uint32_t data, int currentScreen, int lastFormTemplate) {
  Target target;
  if (data == 0 || data == kDialogBase) {
    target.introduction = true;
    return target;
  }
  // This test must precede the dialog lookup: template 170 has no entry there, so its help comes
  // from the screen, for example screen 19 gives context 350.
  if (data == kDialogBase + kGridFormTemplate) {
    target.contextId = ScreenContext(currentScreen);
    return target;
  }
  // Request 0x20069 less the base is 105, which gives context 155. A number without an entry,
  // including one below the base, falls back to the last form's template.
  int templateId = static_cast<int>(data - kDialogBase);
  if (!HasDialogContext(templateId)) templateId = lastFormTemplate;
  target.contextId = DialogContext(templateId);
  return target;
}

QString TopicPath(const QString& helpFolder, const Target& target) {
  // Context 0 has no topic of its own: the introduction stands for it.
  const QString topic = target.introduction || target.contextId == 0
                            ? QString::fromLatin1(kIntroductionTopic)
                            : QString::number(target.contextId) + QStringLiteral(".html");
  // Context 155 gives "155.html" in the help folder; whether the file exists is not checked here.
  return helpFolder + QLatin1Char('/') + topic;
}

}  // namespace HelpMapping
