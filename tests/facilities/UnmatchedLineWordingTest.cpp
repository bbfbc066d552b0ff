/*
 * Feeds one stray line to the section loader of each object in a table and checks the single
 * message that results. A row pairs a class name and its expected word order with two plain
 * functions, one that obtains the object and one that destroys it, so one loop serves otherwise
 * unrelated classes. The scripted UI services record the messages, and that record is shared by
 * all rows.
 */
#include <gtest/gtest.h>

#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/DemToCon.h"
#include "facilities/FaultFlags.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/GroupDFM.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The message for a line that no field of an object takes, word for word: the
// facility objects and a few others put "<class>::" before the text, the
// framework's rule puts the text first.
namespace {

const QString kText = QStringLiteral("Load failed to find match for (or failed to load) the following: ");
const QString kLine = QStringLiteral("Stray: yes");

struct Case {
  const char* className;
  // True expects "CDRlm::Load failed ... following: Stray: yes"; false expects "Load failed ...
  // following: CDPhaseDelays::Stray: yes".
  bool classFirst;
  CDConfigItem* (*object)();
  void (*drop)();
};

// Fits classes with GetInstance and DeleteInstance; CDDFMGroup has its row written out because it
// goes through New and DeleteAll. The lambdas capture nothing, which lets them convert to the
// plain function pointers of Case.
template <typename T>
Case Singleton(const char* className, bool classFirst) {
  return {className, classFirst, [] { return static_cast<CDConfigItem*>(T::GetInstance()); },
          [] { T::DeleteInstance(); }};
}

TEST(UnmatchedLineWordingTest, EachObjectWordsTheMessageAsItsSectionDoes) {
  const Case cases[] = {
      Singleton<CDFaultFlags>("CDFaultFlags", true),
      Singleton<CDGroupDFM>("CDGroupDFM", true),
      {"CDDFMGroup", true, [] { return static_cast<CDConfigItem*>(CDDFMGroup::New()); },
       [] { CDDFMGroup::DeleteAll(); }},
      Singleton<CDConditioningTimers>("CDConditioningTimers", true),
      Singleton<CDFixedTime>("CDFixedTime", true),
      Singleton<CDFixedTimeSteps>("CDFixedTimeSteps", true),
      Singleton<CDAllowedEnforcedDemands>("CDAllowedEnforcedDemands", true),
      Singleton<CDDemToCon>("CDDemToCon", true),
      Singleton<CDSpecialDays>("CDSpecialDays", true),
      Singleton<CDSpecialWeeks>("CDSpecialWeeks", true),
      Singleton<CDTimeSwitchParams>("CDTimeSwitchParams", true),
      Singleton<CDRlm>("CDRlm", true),
      Singleton<CDSdeSa>("CDSdeSa", true),
      Singleton<CDPhaseCom>("CDPhaseCom", true),
      Singleton<CDPhaseDelays>("CDPhaseDelays", false),
      Singleton<CDPriorityEmergency>("CDPriorityEmergency", false),
  };
  for (const Case& c : cases) {
    // Messages left from the previous row would break the count of one below.
    Ui().ClearRecord();
    c.drop();
    SectionRoundTrip::Load(*c.object(), kLine + QStringLiteral("\n**EOO\n"));
    const QString owner = QLatin1String(c.className) + QStringLiteral("::");
    // Stops the test on a wrong count, since the next checks index the first message.
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.className;
    EXPECT_EQ(Ui().Messages()[0].stringId, 42049) << c.className;
    EXPECT_EQ(Ui().Messages()[0].text, c.classFirst ? owner + kText + kLine : kText + owner + kLine)
        << c.className;
    c.drop();
  }
}

}  // namespace
