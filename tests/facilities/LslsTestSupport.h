#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
// The section round-trip helpers (SectionRoundTrip::Load, Save, Crc), in
// whichever test support file holds them.
#if __has_include("support/SectionText.h")
#include "support/SectionText.h"
#else
#include "datamodel/SectionRoundTrip.h"
#endif

// A Vimbo ELV configuration with its mandatory objects and the lamp
// monitoring data, to which the tests add phases and the LSLS configuration.
class LslsTest : public ::testing::Test {
 protected:
  // The lamp sequence slot whose amber is a wait indicator.
  static constexpr std::uint8_t kWaitSequence = 1;
  static constexpr std::uint8_t kNone = 255;

  void SetUp() override {
    doc_.CloseSource();
    DebugFlags::Set(0);
    Ui().ClearRecord();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo ELV")));
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    ASSERT_NE(CDLmu::GetInstance(), nullptr);
    ASSERT_NE(CDLampSequence::New(), nullptr);  // all eight slots
    ASSERT_NE(CDLampSequence::GetSequence(kWaitSequence), nullptr);
    CDLampSequence::GetSequence(0)->SetAmberIsWait(0);
    CDLampSequence::GetSequence(kWaitSequence)->SetAmberIsWait(1);
  }
  void TearDown() override {
    DebugFlags::Set(0);
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }

  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDLmu& Lmu() { return *CDLmu::GetInstance(); }
  static CDLslsConfig& Lsls() { return *CDLslsConfig::GetInstance(); }
  static CDLslsAllocator& Allocator() {
    Lsls();
    CDLslsConfig::SelectAllocator();
    return *Lsls().GetAllocator();
  }

  // A real phase appended with its drive-line counts (255: not set).
  static CDPhase& AddPhase(std::uint8_t red, std::uint8_t amber, std::uint8_t green, std::uint8_t type = 0,
                           std::uint8_t failFlash = 0) {
    EXPECT_TRUE(StructureChanger::AppendRealPhase());
    CDPhase& phase = *CDPhases::GetPhase(CDPhases::NumRealPhases() - 1);
    SetDriveLines(phase, red, amber, green);
    phase.SetTypeNo(type);
    phase.SetFailFlash(failFlash);
    return phase;
  }
  static void SetDriveLines(CDPhase& phase, std::uint8_t red, std::uint8_t amber, std::uint8_t green) {
    phase.SetRedDriveLines(red);
    phase.SetAmberDriveLines(amber);
    phase.SetGreenDriveLines(green);
  }
  // The site's switched signs, with their aspect drives.
  static void SetSwitchedSigns(std::uint8_t signs) {
    Site().SetNoSwitchedSigns(signs);
    CDInputsOutputs::GetInstance()->m_aspectDrives.SetNumSwitchedSigns(signs);
  }

  // "A/Red" for an output of phase A on red, "-" for a gap, with "@<sensor>"
  // and "/S<n>" for a switched sign.
  static QString Describe(const CDLslsOutput* output) {
    if (output == nullptr) return QStringLiteral("null");
    if (output->GetPhase() == 0) return QStringLiteral("-");
    QString text = output->GetDescription() + QStringLiteral("@") + QString::number(output->GetSensor());
    if (output->IsSwitchedSign()) text += QLatin1Char('/') + output->GetSwitchedSignText();
    return text;
  }
  // The slots of a card from the first, empty ones left out unless all.
  static QStringList CardSlots(int n, bool all = false) {
    QStringList positions;
    const CDLslsCard* card = Lsls().GetCard(n);
    for (int slot = 0; card != nullptr && slot < CDLslsCard::kOutputs; ++slot)
      if (all || card->GetOutput(slot) != nullptr) positions << Describe(card->GetOutput(slot));
    return positions;
  }

  CJyxDoc doc_;
};
