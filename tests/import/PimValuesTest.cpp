/*
 * Runs tables of literal values through the importer's shared helpers: whether a value is set,
 * stripping of padding and hashes, and the codes for kind letters and phase digits. Most checks
 * need no junction. The phase digit test uses the import fixture, because its answer depends on
 * the phases that Prepare has set up.
 */
#include <gtest/gtest.h>

#include "ImportTestSupport.h"

// The value conventions the screen handlers share.
namespace {

// A value holding a full stop or an at-sign is unset, unless it begins with
// a number: "1.2" and " 3@" are numbers its field's check refuses.
TEST(PimValues, AValueWithAFullStopOrAnAtSignIsNotSet) {
  const struct {
    const char* value;
    bool set;
  } cases[] = {{"12", true},    {"", true},   {"Y", true},   {"1.2", true},    {"Y.", false},
               {"....", false}, {"@", false}, {" 3@", true}, {"NAME..", false}};
  const CPimImport* import = CPimImport::GetInstance();
  for (const auto& c : cases) EXPECT_EQ(import->IsSet(QString::fromLatin1(c.value)), c.set) << c.value;
  // This test has no fixture to tidy up after it, so it deletes the importer it used.
  CPimImport::DeleteInstance();
}

TEST(PimValues, NamesLoseTheirPaddingOfFullStops) {
  // Only full stops at the very end go: "A.B.." keeps its inner one, and the space after "X.. "
  // shields both of its.
  const struct {
    const char* text;
    const char* stripped;
  } cases[] = {{"NORTH.....", "NORTH"}, {"....", ""}, {"A.B..", "A.B"}, {"NONE", "NONE"}, {"X.. ", "X.. "}};
  for (const auto& c : cases)
    EXPECT_EQ(CPimImport::StripDots(QString::fromLatin1(c.text)), QLatin1String(c.stripped)) << c.text;
}

TEST(PimValues, APhaseKindLetterGivesItsCode) {
  // Code 0 does not prove that a T was given, since "X" and empty text yield it too.
  const struct {
    const char* value;
    int code;
  } cases[] = {{"T", 0}, {"P", 1}, {"G", 2}, {"PT", 0}, {"GP", 1}, {"X", 0}, {"", 0}, {" G  ", 2}};
  for (const auto& c : cases)
    EXPECT_EQ(CPimImport::PhaseKindCode(QString::fromLatin1(c.value)), c.code) << c.value;
}

TEST(PimValues, AHashIsDroppedOnlyFromATextOfTwoCharactersOrMore) {
  // A single character gives empty text even when it is no hash, as "A" shows; "##A" loses just
  // one.
  const struct {
    const char* text;
    const char* stripped;
  } cases[] = {{"#A", "A"}, {"#", ""}, {"  #AB", "AB"}, {"AB", "AB"},
               {"A", ""},   {"", ""},  {" #", ""},      {"##A", "#A"}};
  for (const auto& c : cases)
    EXPECT_EQ(CPimImport::StripHash(QString::fromLatin1(c.text)), QLatin1String(c.stripped)) << c.text;
}

class PimPhaseDigits : public ImportTest {};

TEST_F(PimPhaseDigits, APhaseDigitNamesOnlyAPhaseThatExists) {
  CPimImport* import = CPimImport::GetInstance();
  EXPECT_EQ(import->PhaseFromHexDigit(QStringLiteral("PHI0"), 1), 255) << "no phases yet";
  ASSERT_TRUE(import->Prepare(OpenLines(Header(3, 0, 1, 1))));
  // Three phases have the indexes 0 to 2, so digit 3 gives 255. The count runs back from the end
  // of the field: 2 on "PHI20" picks the "2", and 0 picks nothing.
  const struct {
    const char* field;
    int n;
    int phase;
  } cases[] = {{"PHI2", 1, 2}, {"PHI3", 1, 255}, {"PHI20", 2, 2}, {"PHIZ", 1, 255}, {"PHI0", 0, 255}};
  for (const auto& c : cases)
    EXPECT_EQ(import->PhaseFromHexDigit(QString::fromLatin1(c.field), c.n), c.phase) << c.field << " " << c.n;
}

}  // namespace
