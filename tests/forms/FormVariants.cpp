#include "forms/FormVariants.h"

#include <gtest/gtest.h>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"

void BuildFormVariant(const FormVariant& variant) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QString::fromLatin1(variant.hardware));
  general->SetConType(QString::fromLatin1(variant.firmware));
  const QString options = QString::fromLatin1(variant.options);
  general->SetConOptions(options);
  general->SetKitTypeOptions(options.endsWith(QLatin1String(" P"))    ? 3
                             : options.endsWith(QLatin1String(" SE")) ? 2
                                                                      : 0);
  for (int i = 0; i < variant.streams; ++i) ASSERT_TRUE(StructureChanger::AppendStream());
  for (int i = 0; i < variant.stages; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  for (int i = 0; i < variant.realPhases; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  for (int i = 0; i < variant.dummyPhases; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());

  CDSiteData* site = CDSiteData::GetInstance();
  for (void (CDSiteData::*set)(const std::uint8_t&) :
       {&CDSiteData::SetVAReqd, &CDSiteData::SetMCReqd, &CDSiteData::SetCLFReqd, &CDSiteData::SetMTCReqd,
        &CDSiteData::SetUTCReqd, &CDSiteData::SetHCReqd, &CDSiteData::SetBPReqd, &CDSiteData::SetEVReqd,
        &CDSiteData::SetMSOReqd, &CDSiteData::SetLinkedFTReqd, &CDSiteData::SetGrpDFMReqd,
        &CDSiteData::SetRLMReqd, &CDSiteData::SetLastRedReqd, &CDSiteData::SetIntegLMUReqd,
        &CDSiteData::SetExtendAllRedReqd, &CDSiteData::SetPuffinToucanReqd, &CDSiteData::SetHolidayClockReqd,
        &CDSiteData::SetSerialMovaReqd, &CDSiteData::SetSdeSaReqd})
    (site->*set)(1);
  if (variant.lightRail) site->SetLRTModeRequired(1);
  site->UpdateScreenNav();
}
