/*
 * Feeds the static rule functions of several data classes with combinations that are allowed and
 * expects no fault from any of them. Depending on the function, no fault is an empty list, a zero
 * or a level reported as free. No document or stored object is set up, since the rules work on
 * their arguments alone. Refused values are not tried here, so a rule that became too lax would
 * still pass.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "datamodel/SiteDataRanges.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InOut.h"
#include "facilities/LRTStep.h"
#include "facilities/ManualMode.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"

// What the screens refuse is decided beside the data objects, for the screens
// and the build alike. Every combination the screens allow, at the ends of
// what they allow, must pass: a rule that refuses one refuses a valid
// configuration on its screen and in the build.
namespace {

TEST(ScreenRulesTakeValidValuesTest, GeneralButtonsEachUsedForOneFunctionOrNone) {
  // Dim Override and Remote Reconnect on one switch each (-1: none), any
  // other switches momentary.
  int combinations = 0;
  for (int dim = -1; dim < CDManualMode::kSwitches; ++dim)
    for (int reconnect = -1; reconnect < CDManualMode::kSwitches; ++reconnect) {
      // One switch cannot serve both functions. The test for dim >= 0 keeps the pair -1 and -1,
      // where neither function has a switch.
      if (dim >= 0 && dim == reconnect) continue;
      for (int momentary = 0; momentary < (1 << CDManualMode::kSwitches); ++momentary) {
        CDManualMode::SwitchUses uses;
        for (int sw = 0; sw < CDManualMode::kSwitches; ++sw) {
          const auto at = static_cast<std::size_t>(sw);
          uses.dimOverride[at] = sw == dim;
          uses.remoteReconnect[at] = sw == reconnect;
          // A switch taken by one of the two functions is masked out of the momentary ones. Some
          // passes therefore repeat the same uses, and the count below is of passes, not of
          // distinct uses.
          uses.momentary[at] = (momentary & (1 << sw)) != 0 && sw != dim && sw != reconnect;
        }
        EXPECT_TRUE(CDManualMode::SwitchUseFaults(uses).empty())
            << "dim override " << dim << ", remote reconnect " << reconnect << ", momentary " << momentary;
        ++combinations;
      }
    }
  // With three switches there are 4 × 4 pairs less the 3 on a shared switch, so 13, each with 2 ×
  // 2 × 2 momentary masks: 104 passes. A change in the number of switches fails here and asks for
  // a new look at the loops.
  EXPECT_EQ(combinations, 13 * 8);
}

TEST(ScreenRulesTakeValidValuesTest, IntergreenDelaysFromAndToEveryPhaseOfTheJunction) {
  for (const int phases : {2, 6, 31, 32}) {
    // Shifting a 32-bit value by 32 is undefined, so 32 phases take all bits directly. For 6
    // phases the mask is 64 - 1 = 63.
    const std::uint32_t all = phases >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << phases) - 1;
    for (int losing = 0; losing < phases; ++losing) {
      const std::uint32_t others = all & ~(std::uint32_t{1} << losing);
      const int last = phases - 1;
      // A single gaining phase at the far end of the range, or phase 0 when the last one is
      // losing, as a phase has no delay to itself. With 6 phases, losing 2 gives the masks 59 and
      // 32, and losing 5 gives 31 and 1.
      const std::uint32_t lastOrFirst = std::uint32_t{1} << (losing == last ? 0 : last);
      for (const std::uint32_t gaining : {others, lastOrFirst})
        EXPECT_TRUE(
            CDExtendAllRed::IGRowPhaseFaults(static_cast<std::uint32_t>(losing), gaining, phases).empty())
            << phases << " phases, losing " << losing << ", gaining " << gaining;
    }
  }
}

// Years run from 1999 to 2069 and day types from 0 to 99. A date may have single digits, and x or
// X in place of the year; 29 February is then accepted although not every year has it. An empty
// date goes with the day type for not used.
TEST(ScreenRulesTakeValidValuesTest, SpecialDaysAtTheEndsOfTheirDatesAndDayTypes) {
  const struct {
    const char* date;
    int dayType;
  } entries[] = {
      {"", CDSpecialDays::kNotUsed},
      {"29/02/2028", 0},
      {"29/02/2000", 1},
      {"01/01/1999", 99},
      {"31/12/2069", 0},
      {"1/1/2005", 50},
      {"31/12/2027", 7},
      {"29/02/xxxx", 0},
      {"31/12/XXXX", 99},
      {"01/01/xxxx", 1},
      {"28/2/2029", 2},
      {"30/04/2030", 3},
  };
  for (const auto& entry : entries)
    EXPECT_EQ(CDSpecialDays::EntryFault(QString::fromLatin1(entry.date), entry.dayType), 0)
        << entry.date << " day type " << entry.dayType;
}

// The end may equal the start, which makes a period of one day, and two empty dates are a period
// not in use. Single digits are taken here too.
TEST(ScreenRulesTakeValidValuesTest, HolidayPeriodsOfOneDayAcrossAYearEndAndOverTheWholeSpan) {
  const struct {
    const char* start;
    const char* end;
  } periods[] = {
      {"", ""},
      {"15/08/2027", "15/08/2027"},
      {"24/12/2010", "02/01/2011"},
      {"31/12/2027", "01/01/2028"},
      {"01/01/1999", "31/12/2069"},
      {"29/02/2028", "29/02/2028"},
      {"28/2/2028", "1/3/2028"},
      {"31/12/2068", "31/12/2069"},
  };
  for (const auto& period : periods)
    EXPECT_EQ(CDSpecialWeeks::PeriodFault(QString::fromLatin1(period.start), QString::fromLatin1(period.end)),
              0)
        << period.start << " to " << period.end;
}

TEST(ScreenRulesTakeValidValuesTest, DetectorFaultMonitoringWithAGroupOrNone) {
  const struct {
    const char* dfm;
    int group;
  } lines[] = {
      {"Y", 0}, {"Y", 7},   {"A", 0},       {"A", 7},  {"I", 3},      {"y", 0},
      {"i", 7}, {"N", 255}, {"N", INT_MAX}, {"", 255}, {"", INT_MAX}, {"n", 255},
  };
  for (const auto& line : lines)
    EXPECT_TRUE(CDInOut::DfmFaults(QString::fromLatin1(line.dfm), line.group).empty())
        << "\"" << line.dfm << "\" group " << line.group;
}

TEST(ScreenRulesTakeValidValuesTest, LightRailInfluencesWithThePhaseTheyNeed) {
  for (const int influence : {CDLRTStep::kRevokeLRTRequest, CDLRTStep::kHold, CDLRTStep::kInsertLRTRequest})
    for (const bool phase : {false, true})
      EXPECT_TRUE(CDLRTStep::InfluenceFaults(influence, phase).empty()) << influence << " phase " << phase;
  // These influences are tried with a phase alone, while the three above pass with or without one.
  for (const int influence :
       {CDLRTStep::kImmediateMove, CDLRTStep::kDemandDependentMove, CDLRTStep::kAllowMove,
        CDLRTStep::kAddImmediateMove, CDLRTStep::kAddDemandDependentMove, CDLRTStep::kAddLatchedDemand,
        CDLRTStep::kAddAllowMove})
    EXPECT_TRUE(CDLRTStep::InfluenceFaults(influence, true).empty()) << influence;
}

// Levels must differ between modes that are on, so both arrays give each mode its own by counting
// from one end of the range. The lowest number is the highest priority.
TEST(ScreenRulesTakeValidValuesTest, ModesAtLevelsOfTheirOwnFromTheFirstToTheLastOrOffWithNone) {
  using namespace SiteDataRanges;
  const auto check = [](const std::array<ModeLevel, kPriorityModes>& modes, const char* what) {
    for (const LevelCheck result : CheckPriorityLevels(modes)) EXPECT_EQ(result, LevelCheck::kFree) << what;
  };
  std::array<ModeLevel, kPriorityModes> up{}, down{}, off{};
  for (int m = 0; m < kPriorityModes; ++m) {
    up[static_cast<std::size_t>(m)] = {true, static_cast<int>(kPriorityLevelRange.low) + m};
    down[static_cast<std::size_t>(m)] = {true, static_cast<int>(kPriorityLevelRange.high) - m};
    off[static_cast<std::size_t>(m)] = {false, static_cast<int>(kPriorityLevelRange.none)};
  }
  // This replaces what the loop stored: fixed time stays on and holds a level while the other
  // modes are off with none.
  off[kPriorityFT] = {true, static_cast<int>(kPriorityLevelRange.high)};
  check(up, "every mode on, the first at the highest priority");
  check(down, "every mode on, the first at the lowest priority");
  check(off, "every mode off with no level but fixed time");
}

}  // namespace
