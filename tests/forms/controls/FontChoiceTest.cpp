#include <gtest/gtest.h>

#include "forms/controls/FontChoice.h"

namespace {

struct ChoiceCase {
  QStringList installed;
  const char* sans;
  const char* fixed;
};

TEST(FontChoice, TheFirstInstalledFamilyOfEachOrderStandsIn) {
  const ChoiceCase cases[] = {
      {{"Arial", "Liberation Sans", "DejaVu Sans", "Elite"}, "Arial", "Elite"},
      {{"Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Sans Mono"},
       "Liberation Sans",
       "Liberation Mono"},
      {{"Arimo", "DejaVu Sans", "DejaVu Sans Mono"}, "Arimo", "DejaVu Sans Mono"},
      {{"DejaVu Sans", "DejaVu Sans Mono"}, "DejaVu Sans", "DejaVu Sans Mono"},
      // Nothing of either list: the last of each, which the system resolves as best it can.
      {{"Noto Serif"}, "DejaVu Sans", "DejaVu Sans Mono"},
  };
  for (const ChoiceCase& c : cases) {
    const auto installed = [&](const QString& family) { return c.installed.contains(family); };
    EXPECT_EQ(FontChoice::FirstInstalled(FontChoice::SansFamilies(), installed), QLatin1String(c.sans))
        << c.installed.join(',').toStdString();
    EXPECT_EQ(FontChoice::FirstInstalled(FontChoice::FixedFamilies(), installed), QLatin1String(c.fixed))
        << c.installed.join(',').toStdString();
  }
}

TEST(FontChoice, ThisMachineHasTheFamilyChosen) {
  // The chosen family is one the font database lists, unless none of the order is.
  EXPECT_TRUE(FontChoice::SansFamilies().contains(FontChoice::SansFamily()));
  EXPECT_TRUE(FontChoice::FixedFamilies().contains(FontChoice::FixedFamily()));
}

}  // namespace
