// A facility configured without its data: the warning names the screen to
// visit only when the configuration offers it; otherwise it says at which
// complexity the screen is offered, or that this configuration has no such
// screen. Either way the item stays empty.
#include <gtest/gtest.h>

#include <functional>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "translation/BusandEv.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Sde.h"
#include "translation/UtcMova.h"

namespace {

// Expected when at least one screen that edits the item is offered, so the user can still go and
// fill it in.
const QString kNotVisited =
    QStringLiteral("facility configured but the screen(s) has/have not been visited during Edit");

// Builds the warning for a screen that a higher complexity would offer. The second argument is the
// list of complexities as worded in the message, for example "High or Maximum", and not a single
// level.
QString OfferedOnlyAt(const char* screen, const char* complexity) {
  return QStringLiteral(
             "facility configured, but the %1 screen is offered only at configuration complexity %2, "
             "so the item is left empty")
      .arg(QLatin1String(screen), QLatin1String(complexity));
}
// Used where raising the complexity would not help, because the hardware, the options or another
// facility rule the screen out.
QString NotOffered(const char* screen) {
  return QStringLiteral(
             "facility configured, but the %1 screen is not offered for this configuration, so the item "
             "is left empty")
      .arg(QLatin1String(screen));
}

// Adds nothing to the base fixture; it gives the tests a suite name of their own.
class ScreensNotOfferedTest : public TranslationTest {};

TEST_F(ScreensNotOfferedTest, AMissingFacilityScreenIsNamedAsTheConfigurationOffersIt) {
  // The values are what SetComplexity() takes, 0 for Low up to 3 for Maximum.
  enum Complexity : std::int16_t { kLow, kMedium, kHigh, kMaximum };
  // Each row describes one configuration, the facility switched on in it and the translator call
  // that then finds no data. Neighbouring rows often differ in a single setting: priority at
  // Medium and at High make the same call for item 420, and only the complexity turns the warning
  // from "offered only at" into "not been visited".
  const struct {
    const char* what;
    const char* hardware;
    const char* firmware;
    const char* options;
    std::int16_t complexity;
    // Runs after the complexity is set and before the screens are worked out again, so a row can
    // combine several facilities.
    std::function<void(CDSiteData&)> facilities;
    // Used only to build the expected line. The lambda below repeats the number in its own call,
    // so both must be changed together.
    unsigned item;
    // Wrapped in a function so that the translator is fetched only once the row's configuration is
    // complete.
    std::function<bool()> translate;  // true when the item is empty
    // The text after the item description, which the loop puts in front.
    QString warning;
  } cases[] = {
      {"priority at Medium", "Vimbo", "KX513 ISS 12", "", kMedium, [](CDSiteData& s) { s.SetBPReqd(1); }, 420,
       [] { return CTBusandEv::GetInstance()->GetandSetAllowEnforceDems(420, 0).empty(); },
       OfferedOnlyAt("Priority - Allowed and Enforced Demands", "High or Maximum")},
      {"emergency vehicles at Low", "Vimbo", "KX513 ISS 12", "", kLow, [](CDSiteData& s) { s.SetEVReqd(1); },
       421, [] { return CTBusandEv::GetInstance()->GetandSetAllowEnforceDems(421, 1).empty(); },
       OfferedOnlyAt("Priority - Allowed and Enforced Demands", "High or Maximum")},
      {"priority at High", "Vimbo", "KX513 ISS 12", "", kHigh, [](CDSiteData& s) { s.SetBPReqd(1); }, 420,
       [] { return CTBusandEv::GetInstance()->GetandSetAllowEnforceDems(420, 0).empty(); }, kNotVisited},
      {"extend all red at Medium", "Vimbo", "KX513 ISS 12", "", kMedium,
       [](CDSiteData& s) { s.SetExtendAllRedReqd(1); }, 552,
       [] { return CTPhase::GetInstance()->GetandSetIndependentIntergreens(552).empty(); },
       OfferedOnlyAt("Extend All Red - Independent Intergreens", "High or Maximum")},
      {"speed discrimination at Medium", "Vimbo", "KX513 ISS 12", "", kMedium,
       [](CDSiteData& s) { s.SetSdeSaReqd(1); }, 732,
       [] { return CTSde::GetInstance()->GetandSetExtraIntergreenPhases(732).empty(); },
       OfferedOnlyAt("SDE - Gaining Phase Delays Affected", "High or Maximum")},
      {"speed discrimination on a pedestrian kit", "Murv", "KX512 ISS 25", "KTD P", kMaximum,
       [](CDSiteData& s) { s.SetSdeSaReqd(1); }, 732,
       [] { return CTSde::GetInstance()->GetandSetExtraIntergreenPhases(732).empty(); },
       NotOffered("SDE - Gaining Phase Delays Affected")},
      {"MOVA at Low", "Pelko", "47514 ISS 8", "", kLow, [](CDSiteData& s) { s.SetMOVAMode(1); }, 914,
       [] { return CTUtcMova::GetInstance()->GetandSetMovaBits(914, 0).empty(); },
       OfferedOnlyAt("MOVA Stages", "Medium, High or Maximum")},
      {"cableless linking at Medium", "Vimbo", "KX513 ISS 12", "", kMedium,
       [](CDSiteData& s) { s.SetCLFReqd(1); }, 669,
       [] { return CTPhase::GetInstance()->GetandSetDemandsToConsider(669).empty(); },
       OfferedOnlyAt("CLF - Demand Dependent Moves", "High or Maximum")},
      {"UTC at Low", "Vimbo", "KX513 ISS 12", "", kLow, [](CDSiteData& s) { s.SetUTCReqd(1); }, 669,
       [] { return CTPhase::GetInstance()->GetandSetDemandsToConsider(669).empty(); },
       OfferedOnlyAt("UTC Demand Dependent Forces", "Medium, High or Maximum")},
      // Either screen edits the demands to consider: the UTC one is offered.
      {"cableless linking and UTC at Medium", "Vimbo", "KX513 ISS 12", "", kMedium,
       [](CDSiteData& s) {
         // Alone, linking needs at least High and UTC at least Medium. At Medium one of the two
         // screens is therefore within reach, and that is enough for the plain visit warning.
         s.SetCLFReqd(1);
         s.SetUTCReqd(1);
       },
       669, [] { return CTPhase::GetInstance()->GetandSetDemandsToConsider(669).empty(); }, kNotVisited},
      // Linking needs a timetable, which only the master time clock offers.
      {"cableless linking without the master time clock", "Vimbo", "KX513 ISS 12", "", kMaximum,
       [](CDSiteData& s) { s.SetCLFReqd(1); }, 111,
       [] { return CTSWandCLF::GetInstance()->GetandSetTimeTable(111).empty(); },
       NotOffered("MTC - Timetable")},
      {"the master time clock", "Vimbo", "KX513 ISS 12", "", kLow, [](CDSiteData& s) { s.SetMTCReqd(1); },
       111, [] { return CTSWandCLF::GetInstance()->GetandSetTimeTable(111).empty(); }, kNotVisited},
      {"fixed time to current maximum with linked fixed time", "Vimbo", "KX513 ISS 12", "", kMaximum,
       [](CDSiteData& s) {
         // The row already runs at Maximum, so the missing screen comes from the combination of
         // facilities and no complexity can be named.
         s.SetLinkedFTReqd(1);
         s.SetFTToCurMaxReqd(1);
       },
       828, [] { return CTPhase::GetInstance()->GetandSetFTmaxDemExt(828, 0).empty(); },
       NotOffered("Fixed Time")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture object, and SetUp() runs once per test, not once per row. Each
    // row therefore drops the previous document and builds its own mandatory objects.
    Release();
    // CreateMandatoryObjects() returns false on success.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    general.SetConHardware(QLatin1String(c.hardware));
    general.SetConType(QLatin1String(c.firmware));
    general.SetConOptions(QLatin1String(c.options));
    CDSiteData& site = *CDSiteData::GetInstance();
    site.SetComplexity(c.complexity);
    c.facilities(site);
    // Has to come last: the rows show that the screens on offer depend on the controller, the
    // complexity and the facilities together.
    site.UpdateScreenNav();
    {
      // The inner scope matters. The translators are singletons, and one left over from this row
      // could answer the next row's GetInstance(). The report texts outlive the scope and are read
      // after it.
      CTTranslate translation;  // its end ends the translators
      EXPECT_TRUE(c.translate());
    }
    // Looks for the line among all the warnings, so a row may raise others as well. The failure
    // message prints the whole list, since a slightly different wording is the likeliest mismatch.
    const QString line = GetItemIdDescription(c.item) + u' ' + c.warning;
    EXPECT_TRUE(WarningLines().contains(line)) << line.toStdString() << "\nnot among:\n"
                                               << WarningLines().join(u'\n').toStdString();
  }
}

}  // namespace
