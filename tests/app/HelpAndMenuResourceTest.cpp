/*
 * Checks help lookup and menu data through direct calls, with no frame or document. One test
 * resolves help requests to context numbers and those to page paths. Another holds the built-in
 * menus and toolbars against the list of commands with enable rules, and the last parses a small
 * menu text and then lays translated texts over it.
 */
#include <gtest/gtest.h>

#include "app/CommandGating.h"
#include "app/HelpMapping.h"
#include "app/MenuResource.h"

TEST(HelpMapping, RequestsMapToContextsByFormTemplateAndScreen) {
  struct Case {
    std::uint32_t data;
    int screen;
    int lastForm;
    bool introduction;
    int context;
  };
  // Form 131 has context 13 in the third row, yet the grid template 170 with screen 3 and last
  // form 131 gives 0. The fall-back to the last form is therefore for unmapped templates such as
  // 999, not for a screen without an entry.
  const Case cases[] = {
      {0, 0, 0, true, 0},
      {0x20000, 0, 0, true, 0},
      {0x20000 + 131, 0, 0, false, 13},      // a mapped form template
      {0x20000 + 275, 0, 0, false, 480},     // the last entry of the dialog map
      {0x20000 + 170, 82, 131, false, 474},  // the grid template follows the current screen
      {0x20000 + 170, 3, 131, false, 0},     // a screen without an entry
      {0x20000 + 999, 0, 105, false, 155},   // unmapped: the most recent form's context
      {0x20000 + 999, 0, 999, false, 0},     // and 0 when that has none either
      {0x20000 + 128, 0, 0, false, 0},       // the frame itself
  };
  for (const Case& c : cases) {
    const HelpMapping::Target target = HelpMapping::Resolve(c.data, c.screen, c.lastForm);
    EXPECT_EQ(target.introduction, c.introduction) << c.data;
    EXPECT_EQ(target.contextId, c.context) << c.data;
  }
  EXPECT_EQ(HelpMapping::TopicPath(QStringLiteral("/h"), {false, 13}), QStringLiteral("/h/13.html"));
  EXPECT_EQ(HelpMapping::TopicPath(QStringLiteral("/h"), {true, 0}),
            QStringLiteral("/h/jyx_introduction.html"));
}

TEST(MenuResource, EveryMenuCommandHasAnEnableRuleOrIsKnownToHaveNoHandler) {
  const std::vector<int> noHandler = {57634, 57635, 57637, 32774};
  const std::vector<int> withRules = CommandsWithRules();
  const MenuResource menus = MenuResource::BuiltIn();
  // Without a lower bound, the loop below would pass on an empty menu.
  ASSERT_GT(menus.CommandIds().size(), 40u);
  for (const int id : menus.CommandIds()) {
    const bool ruled = std::find(withRules.begin(), withRules.end(), id) != withRules.end();
    const bool unhandled = std::find(noHandler.begin(), noHandler.end(), id) != noHandler.end();
    // Exactly one of the two must hold: a command in both lists fails just as one in neither does.
    EXPECT_NE(ruled, unhandled) << id;
  }
  for (const auto& bar : {menus.MainToolbar(), menus.EditToolbar()}) {
    for (const auto& button : bar) {
      if (button.id == 0) continue;
      // Toolbar buttons get no exemption through noHandler, unlike the menu items.
      EXPECT_NE(std::find(withRules.begin(), withRules.end(), button.id), withRules.end()) << button.id;
    }
  }
}

TEST(MenuResource, LanguageLinesReplaceItemAndMenuTextsAndNothingElse) {
  // A single \t in these literals is the tab between fields, while \\t reaches the parser as a
  // backslash and a t, which it turns into a tab within the item's text. The lines "broken line"
  // and "bad" must add nothing.
  MenuResource menus = MenuResource::Parse(
      QStringLiteral(
          "POPUP\t&File\n57600\t&New\\tCtrl+N\nPOPUP\tSub\n32886\t&Auto\nEND\nSEPARATOR\nEND\nbroken line\n"),
      QStringLiteral("Ctrl+N\t57600\nbad\n"), QStringLiteral("57600\tnew\nSEPARATOR\n"), QString());
  ASSERT_EQ(menus.Menus().size(), 1u);
  EXPECT_EQ(menus.CommandText(57600), QStringLiteral("&New\tCtrl+N"));
  // Paths count from zero at each level: File is 0 and Sub is its second child, hence 0.1.
  EXPECT_EQ(menus.Menus()[0].children[1].path, QStringLiteral("0.1"));
  ASSERT_EQ(menus.Accelerators().size(), 1u);
  ASSERT_EQ(menus.MainToolbar().size(), 2u);
  // M lines are matched by command id and P lines by menu path. The 40244 and M99999 lines match
  // nothing here, so the File text stays as it was.
  menus.ApplyLanguageText(QStringLiteral("M32886\tAutomatisch\nP0.1\tUnter\n40244\tHaupt\nM99999\tnone\n"));
  EXPECT_EQ(menus.CommandText(32886), QStringLiteral("Automatisch"));
  EXPECT_EQ(menus.Menus()[0].children[1].text, QStringLiteral("Unter"));
  EXPECT_EQ(menus.Menus()[0].text, QStringLiteral("&File"));
  EXPECT_EQ(menus.CommandText(57600), QStringLiteral("&New\tCtrl+N"));
}
