#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <cstdint>

#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "forms/FormTestSupport.h"
#include "support/ScriptedUiServices.h"

// A Vimbo ELV configuration with lamp monitoring, to which the tests add
// phases whose drives the LSLS output allocation lays out on the cards.
class ElvFormTest : public ConfigurationTest {
 protected:
  // The lamp sequence slot whose amber is a wait indicator.
  static constexpr std::uint8_t kWaitSequence = 1;

  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    Ui().ClearRecord();
    ASSERT_TRUE(general_->SetConHardware(QStringLiteral("Vimbo ELV")));
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    site_->SetIntegLMUReqd(1);
    ASSERT_NE(CDLampSequence::New(), nullptr);  // all eight slots
    CDLampSequence::GetSequence(0)->SetAmberIsWait(0);
    CDLampSequence::GetSequence(kWaitSequence)->SetAmberIsWait(1);
    lmu_ = CDLmu::GetInstance();
  }
  void TearDown() override {
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }

  static CDLslsConfig& Lsls() { return *CDLslsConfig::GetInstance(); }
  // A real phase with that many red, amber and green drive lines (255: none).
  static CDPhase& AddPhase(std::uint8_t red, std::uint8_t amber, std::uint8_t green, std::uint8_t type = 0) {
    EXPECT_TRUE(StructureChanger::AppendRealPhase());
    CDPhase& phase = *CDPhases::GetPhase(CDPhases::NumRealPhases() - 1);
    phase.SetRedDriveLines(red);
    phase.SetAmberDriveLines(amber);
    phase.SetGreenDriveLines(green);
    phase.SetTypeNo(type);
    return phase;
  }
  // Phases of one red, amber and green drive each: three outputs a phase.
  static void AddPhases(int n) {
    for (int p = 0; p < n; ++p) AddPhase(1, 1, 1);
  }
  void SetSwitchedSigns(std::uint8_t signs) {
    site_->SetNoSwitchedSigns(signs);
    CDInputsOutputs::GetInstance()->m_aspectDrives.SetNumSwitchedSigns(signs);
  }
  // "A/Red" of an output (with "/S1" for a switched sign), "-" for none or a gap.
  static QString Describe(const CDLslsOutput* output) {
    if (!output || output->GetPhase() == 0) return QStringLiteral("-");
    QString text = output->GetDescription();
    if (output->IsSwitchedSign()) text += QLatin1Char('/') + output->GetSwitchedSignText();
    return text;
  }

  CJyxDoc doc_;
  CDLmu* lmu_ = nullptr;
};
