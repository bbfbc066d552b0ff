#include <gtest/gtest.h>

#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

TEST(SignalNamesTest, RefusedNamesAreListedEachFollowedByABlankAndTrimmedInTheMessage) {
  RefusedSignalNames refused;
  EXPECT_FALSE(refused.AnyRefused());
  refused.Add(QString());  // a use that could not be cleared: refused, but no name to list
  EXPECT_TRUE(refused.AnyRefused());
  EXPECT_EQ(refused.Names(), QString());
  refused.Add(QStringLiteral("DET1"));
  refused.Add(QStringLiteral("#DET2"));
  EXPECT_EQ(refused.Names(), QStringLiteral("DET1 #DET2 "));
  EXPECT_EQ(refused.ErrorText(),
            LoadText(40310) + FormatText(LoadText(40028), {QStringLiteral("DET1 #DET2")}) + "\r\n");
  EXPECT_TRUE(refused.ErrorText().contains(QStringLiteral("line.\r\nDET1 #DET2\r\nThese must")));
}

TEST(SignalNamesTest, ChangesGoToTheStandInWhileOneIsSetAndAreRefusedWithoutAnIOObject) {
  QStringList calls;
  // The lambda holds calls by reference, so it must not stay set once this test returns.
  SetSignalNameChangerForTests([&calls](const QString& oldName, const QString& newName, int kind, int index,
                                        char letter, bool udPair, bool moved) -> std::uint8_t {
    // Both names go in through one arg call, and the flags print as 0 or 1: kind 12, index 3,
    // letter I, false, true becomes ">D1 12 3 I 0 1".
    calls.append(QStringLiteral("%1>%2 %3 %4 %5 %6 %7")
                     .arg(oldName, newName)
                     .arg(kind)
                     .arg(index)
                     .arg(QChar(QLatin1Char(letter)))
                     .arg(udPair)
                     .arg(moved));
    return newName == QStringLiteral("FULL") ? 255 : 0;
  });
  EXPECT_EQ(ChangeSignalName(nullptr, QString(), QStringLiteral("D1"), 12, 3, 'I', false, true), 0);
  EXPECT_EQ(ChangeSignalName(nullptr, QStringLiteral("D1"), QStringLiteral("FULL"), 11, 0, 'I', false, false),
            255);
  EXPECT_EQ(calls, QStringList({">D1 12 3 I 0 1", "D1>FULL 11 0 I 0 0"}));
  SetSignalNameChangerForTests({});
  EXPECT_EQ(ChangeSignalName(nullptr, QString(), QStringLiteral("D1"), 12, 3, 'I', false, false), 255);
}

}  // namespace
