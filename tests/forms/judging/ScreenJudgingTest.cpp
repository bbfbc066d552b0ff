// Every build has the screens a configuration offers judge it first: each
// screen made with no window, filled from the data and left, on every part it
// shows and over every cell of its grids. What a screen refuses, asks or
// would store otherwise is a line of the verdict; nothing the walk does is kept.
#include <gtest/gtest.h>

#include "datamodel/JyxDoc.h"
#include "datamodel/PhaseDelays.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/judging/ScreenJudging.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr std::uint16_t kGeneralScreen = 1;
constexpr std::uint16_t kPhaseDelaysScreen = 28;
constexpr std::uint16_t kIntergreenDelaysScreen = 73;
constexpr int kNoDetectorName = 42295;    // "Detector Input Name not provided."
constexpr int kFromStageInvalid = 40122;  // "The From Stage for phase delay %d is invalid.\r\n"

class ScreenJudgingTest : public ConfigurationTest {
 protected:
  void TearDown() override {
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  void OpenSample(const char* fileName) {
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/") + QLatin1String(fileName)), 0)
        << fileName;
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
  }
  // The configuration's text as a save writes it, made into the objects again.
  void Reload() {
    const QByteArray text = doc_.SavedText();
    ASSERT_EQ(doc_.RestoreText(text), 0);
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
  }
  static bool AnyLineHolds(const QStringList& lines, const QString& words) {
    for (const QString& line : lines)
      if (line.contains(words)) return true;
    return false;
  }

  CJyxDoc doc_;
};

TEST_F(ScreenJudgingTest, TheSamplesAreJudgedWithNothingToSayAndLeftAsTheyWere) {
  for (const char* sample : {"FourArmJunction.QSD", "PelicanCrossing.QSD"}) {
    SCOPED_TRACE(sample);
    OpenSample(sample);
    const QByteArray before = doc_.SavedText();
    const std::uint16_t current = nav_->GetCurrentIndex();
    Ui().ClearRecord();
    const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
    EXPECT_TRUE(verdict.errors.isEmpty()) << verdict.errors.join(u'\n').toStdString();
    EXPECT_TRUE(verdict.warnings.isEmpty()) << verdict.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(Ui().Messages().empty()) << "nothing is shown while the screens judge";
    EXPECT_EQ(doc_.SavedText(), before);
    EXPECT_EQ(CDScreenNav::GetInstance()->GetCurrentIndex(), current);
  }
}

// A row on the second page of a paged screen is judged although the screen
// opens at its first page, and named with its page.
TEST_F(ScreenJudgingTest, ARowOnAPageNotOnShowIsRefusedWithItsPage) {
  OpenSample("FourArmJunction.QSD");
  // Intergreen delays are a Pelko's.
  general_->SetConHardware(QStringLiteral("Pelko"));
  general_->SetConType(QStringLiteral("47514 ISS 8"));
  site_->SetExtendAllRedReqd(1);
  site_->UpdateScreenNav();
  CDExtendAllRed* delays = CDExtendAllRed::GetInstance();
  delays->m_igFromPhases[20] = 0;
  delays->m_igToPhases[20] = 1u << 2;
  delays->m_igMaxTimes[20] = 10;
  Reload();
  const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
  ASSERT_TRUE(verdict.IsRefused());
  EXPECT_TRUE(AnyLineHolds(verdict.errors, LoadText(kNoDetectorName)))
      << verdict.errors.join(u'\n').toStdString();
  EXPECT_TRUE(AnyLineHolds(verdict.errors, QStringLiteral("Delays 16-31")))
      << verdict.errors.join(u'\n').toStdString();
  EXPECT_TRUE(AnyLineHolds(verdict.errors, FormatText(LoadText(42297), {20}).trimmed()))
      << verdict.errors.join(u'\n').toStdString();
}

// Phase Delays: the third page's row is refused as the first page's would be.
TEST_F(ScreenJudgingTest, EveryPageOfPhaseDelaysIsJudged) {
  OpenSample("FourArmJunction.QSD");
  general_->SetConType(QStringLiteral("KX512 ISS 25"));
  CDPhaseDelays::GetInstance()->SetDelayPhase(70, 0);
  Reload();
  const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
  EXPECT_TRUE(AnyLineHolds(verdict.errors, FormatText(LoadText(kFromStageInvalid), {70}).trimmed()))
      << verdict.errors.join(u'\n').toStdString();
  EXPECT_TRUE(AnyLineHolds(verdict.errors, QStringLiteral("Phase Delays 60-89")))
      << verdict.errors.join(u'\n').toStdString();
}

// The walk stores into the objects as the screens do, then makes them again
// from the text taken first: the text, the navigator's place and the edit's
// flags are as they were, and the form on show is made afresh from them.
TEST_F(ScreenJudgingTest, NothingTheWalkDoesIsKeptAndTheFormOnShowIsMadeAfresh) {
  OpenSample("FourArmJunction.QSD");
  general_->SetConHardware(QStringLiteral("Pelko"));
  general_->SetConType(QStringLiteral("47514 ISS 8"));
  site_->SetExtendAllRedReqd(1);
  site_->UpdateScreenNav();
  CDExtendAllRed* delays = CDExtendAllRed::GetInstance();
  delays->m_igFromPhases[20] = 0;
  delays->m_igToPhases[20] = 1u << 2;
  delays->m_igMaxTimes[20] = 10;
  Reload();
  StartEditOn(kGeneralScreen);
  editMode_->GetForm()->m_bDataChanged = true;
  g_bConfigDataChanged = true;
  g_bConditioningChanged = false;
  const QByteArray before = doc_.SavedText();
  const std::uint16_t current = nav_->GetCurrentIndex();
  const std::uint16_t previous = nav_->GetPreviousIndex();
  const CVBaseFrm* shown = editMode_->GetForm();
  const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
  EXPECT_TRUE(verdict.IsRefused());
  EXPECT_EQ(doc_.SavedText(), before);
  ASSERT_NE(CDScreenNav::GetPointer(), nullptr);
  EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentIndex(), current);
  EXPECT_EQ(CDScreenNav::GetPointer()->GetPreviousIndex(), previous);
  EXPECT_EQ(editMode_->Navigator(), CDScreenNav::GetPointer());
  ASSERT_NE(editMode_->GetForm(), nullptr);
  EXPECT_NE(editMode_->GetForm(), shown);
  EXPECT_TRUE(editMode_->GetForm()->m_bDataChanged);
  EXPECT_TRUE(g_bConfigDataChanged);
  EXPECT_FALSE(g_bConditioningChanged);
  g_bConfigDataChanged = false;
}

}  // namespace
