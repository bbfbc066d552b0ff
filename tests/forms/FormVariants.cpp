/*
 * Writes one variant into the configuration singletons: identity first, then structure, phase
 * titles and finally the site's facility flags. The structure calls append, so the counts come out
 * as given only when the configuration starts empty. A failed ASSERT returns from this function
 * alone, leaving the variant half built while the caller runs on unless it checks for the failure.
 */
#include "forms/FormVariants.h"

#include <gtest/gtest.h>

#include <iterator>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"

void BuildFormVariant(const FormVariant& variant) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QString::fromLatin1(variant.hardware));
  general->SetConType(QString::fromLatin1(variant.firmware));
  const QString options = QString::fromLatin1(variant.options);
  general->SetConOptions(options);
  // The blank belongs to the suffix: "KTD P" gives 3, "KTD SE" gives 2 and plain "KTD" gives 0.
  general->SetKitTypeOptions(options.endsWith(QLatin1String(" P"))    ? 3
                             : options.endsWith(QLatin1String(" SE")) ? 2
                                                                      : 0);
  for (int i = 0; i < variant.streams; ++i) ASSERT_TRUE(StructureChanger::AppendStream());
  for (int i = 0; i < variant.stages; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  for (int i = 0; i < variant.realPhases; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  for (int i = 0; i < variant.dummyPhases; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // Titles as long as an engineer gives them (those of the four-arm junction sample).
  const char* const titles[] = {"North approach",
                                "South approach",
                                "East approach",
                                "West approach",
                                "Puffin crossing, nearside",
                                "Puffin crossing, far side"};
  // Relies on the real phases holding the first indexes, as they are appended before the dummy
  // ones. Titles repeat after six: index 6 is "North approach" again.
  for (int i = 0; i < variant.realPhases; ++i)
    ASSERT_TRUE(CDPhases::GetPhase(i)->SetTypeDesc(QString::fromLatin1(titles[i % std::size(titles)])));

  CDSiteData* site = CDSiteData::GetInstance();
  // Each setter listed must share this exact signature for the loop to call it.
  for (void (CDSiteData::*set)(const std::uint8_t&) :
       {&CDSiteData::SetVAReqd, &CDSiteData::SetMCReqd, &CDSiteData::SetCLFReqd, &CDSiteData::SetMTCReqd,
        &CDSiteData::SetUTCReqd, &CDSiteData::SetHCReqd, &CDSiteData::SetBPReqd, &CDSiteData::SetEVReqd,
        &CDSiteData::SetMSOReqd, &CDSiteData::SetLinkedFTReqd, &CDSiteData::SetGrpDFMReqd,
        &CDSiteData::SetRLMReqd, &CDSiteData::SetLastRedReqd, &CDSiteData::SetIntegLMUReqd,
        &CDSiteData::SetExtendAllRedReqd, &CDSiteData::SetPuffinToucanReqd, &CDSiteData::SetHolidayClockReqd,
        &CDSiteData::SetSerialMovaReqd, &CDSiteData::SetSdeSaReqd})
    (site->*set)(1);
  if (variant.lightRail) site->SetLRTModeRequired(1);
  // Called after the last flag is set, so it works from the final site data.
  site->UpdateScreenNav();
}
