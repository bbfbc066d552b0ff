#pragma once

#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "foundation/StringTable.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"

namespace lamp_mon_test {

inline constexpr int kNotVisited = 41544;
inline constexpr std::uint8_t kNone = 255;

inline QString Text(int id, const FormatArgs& args = {}) { return StringTable::Instance().Format(id, args); }

class LampMonItemsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX513 ISS 8");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    ASSERT_NE(CDLampSequence::New(), nullptr);
  }
  void TearDown() override {
    CTLampMon::DeleteInstance();
    CTPhase::DeleteInstance();
    TranslationTest::TearDown();
  }

  // A fresh translator, as a new run makes one (it takes the data objects then).
  static CTLampMon& Translator() {
    CTLampMon::DeleteInstance();
    return *CTLampMon::GetInstance();
  }
  static void SetController(const char* model, const char* firmware) {
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    ASSERT_TRUE(general.SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(general.SetConType(QString::fromLatin1(firmware)));
  }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDLmu& Lmu() { return *CDLmu::GetInstance(); }
  static CDRlm& Rlm() { return *CDRlm::GetInstance(); }
  static void AddPhases(int n) {
    for (int p = 0; p < n; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Real phases, the I/O data made after them (three aspect drives each) and
  // the LMU Sensors screen visited: what the sensor items read.
  static void MakeLmuSite(int phases) {
    AddPhases(phases);
    CDInputsOutputs::GetInstance();
    CDScreenNav::GetInstance()->SetScreenVisited(10);
    Site().SetIntegLMUReqd(1);
    Lmu();
  }
  static ByteArray Bytes(std::initializer_list<std::pair<int, int>> set, std::size_t size,
                         std::uint8_t fill) {
    ByteArray bytes(size, fill);
    for (const auto& [at, value] : set) bytes[std::size_t(at)] = std::uint8_t(value);
    return bytes;
  }
};

inline const ByteArray kNoBytes;

// A Vimbo ELV (or Pelko ELV) site with an integral LMU and phases whose
// outputs the automatic allocator lays out.
class LampMonElvTest : public LampMonItemsTest {
 protected:
  void SetUp() override {
    LampMonItemsTest::SetUp();
    SetController("Vimbo ELV", "KX513 ISS 8");
    Site().SetIntegLMUReqd(1);
    CDInputsOutputs::GetInstance();
    Lmu();
  }
  static CDPhase& AddPhase(std::uint8_t red, std::uint8_t amber, std::uint8_t green) {
    EXPECT_TRUE(StructureChanger::AppendRealPhase());
    CDPhase& phase = *CDPhases::GetPhase(CDPhases::NumRealPhases() - 1);
    phase.SetRedDriveLines(red);
    phase.SetAmberDriveLines(amber);
    phase.SetGreenDriveLines(green);
    return phase;
  }
  static CDLslsConfig& Lsls() { return *CDLslsConfig::GetInstance(); }
  // The sensors of phase p's outputs (0-based phase, any colour).
  static std::uint8_t SensorOf(int phase) {
    for (int c = 0; c < CDLslsConfig::kCards; ++c)
      for (int o = 0; o < CDLslsCard::kOutputs; ++o)
        if (const CDLslsOutput* out = Lsls().GetCard(c)->GetOutput(o); out && out->GetPhase() == phase + 1)
          return out->GetSensor();
    return 0;
  }
};

}  // namespace lamp_mon_test
