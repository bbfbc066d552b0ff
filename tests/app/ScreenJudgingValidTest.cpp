// The screens judge every build, and a configuration they would take as it
// stands builds: with every facility on, on each model family, whatever
// spelling of a value the load and the build read alike the file holds, the
// judging says nothing and Compile > All writes the image the program's own
// spelling builds.
#include <QDir>
#include <QFile>
#include <functional>
#include <map>

#include "SampleControllerModelsTestSupport.h"
#include "datamodel/SiteData.h"
#include "datamodel/SiteDataRanges.h"
#include "facilities/ClfPlans.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "forms/judging/ScreenJudging.h"

namespace {

// The items of an image file by id, less the configuration file the image
// carries (836) and its CRC (837): each record is the item's id, a word, the
// length of its data and the data, after the file's size and checksum.
std::map<unsigned, QByteArray> ItemsOf(const QByteArray& image) {
  std::map<unsigned, QByteArray> items;
  qsizetype at = 8;
  while (at + 6 <= image.size()) {
    const auto* record = reinterpret_cast<const uchar*>(image.constData() + at);
    const unsigned id = record[0] | (record[1] << 8);
    const qsizetype length = record[4] | (record[5] << 8);
    if (id != 836 && id != 837) items[id] += image.mid(at, 6 + length);
    at += 6 + length;
  }
  return items;
}

}  // namespace

class ScreenJudgingValidTest : public SampleControllerModelsTest {
 protected:
  // A configuration with every facility on, on a Murv with a serial
  // outstation, its screens left as the engineer leaves them, then changed
  // by `change` as a text editor would and saved by the program as stem.QSD.
  QString WriteRich(const QString& stem, const std::function<void()>& change) {
    const QString path = PathOf(stem + QStringLiteral(".QSD"));
    const RichCase c{"Murv", "KX512 ISS 31", RichCase::kSerial};
    EXPECT_EQ(WriteBuildCase(BuildCase::Clean, path, {},
                             [&] {
                               SwitchEverythingOn(c);
                               GiveEachModeOnALevelOfItsOwn();
                             }),
              0);
    EXPECT_EQ(document_.Load(path), 0);
    change();
    EXPECT_EQ(document_.SaveAs(path), 0);
    document_.CloseSource();
    return path;
  }
  // What the screens say of the file, opened for editing, then Compile > All
  // of it, every question of the build answered No: the image's items, none
  // when no image was written.
  std::map<unsigned, QByteArray> JudgeAndBuild(const QString& path, const QString& stem, QStringList& said) {
    Open(path);
    EXPECT_EQ(frame_->FrameMode(), 1);
    const ScreenVerdict verdict = ScreenJudging::Judge(document_);
    said = verdict.errors + verdict.warnings;
    for (const char* extension : {".QBN", ".QBR", ".QZP", ".QSB"})
      QFile::remove(DataFile(stem + QLatin1String(extension)));
    CTTranslate::ClearReportTexts();
    {
      ErrorsNotViewed services;
      services.DeclineQuestions();
      Run(CommandId::kCompileAll);
      view_->DeletePromDoc();
    }
    said += CTTranslate::GetErrorText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    CloseWithoutSaving();
    QFile image(DataFile(stem + QStringLiteral(".QBN")));
    return image.open(QIODevice::ReadOnly) ? ItemsOf(image.readAll()) : std::map<unsigned, QByteArray>{};
  }
};

// A time of day the file spells with one-digit fields reads, on the screen
// and in the build, as the time the program writes with two: the screen left
// untouched keeps the file's spelling, and the build is the one of the
// program's own spelling.
TEST_F(ScreenJudgingValidTest, ATimeOfDayInAnotherSpellingTheBuildReadsAlikeIsNoLineOfTheJudging) {
  struct Case {
    const char* what;
    std::function<void(bool asTheProgramWritesIt)> set;
  };
  const Case cases[] = {
      {"CLF - Base Time: the controller base time",
       [](bool written) {
         CDClfPlans::GetInstance()->SetBaseTime(written ? QStringLiteral("07:05:09")
                                                        : QStringLiteral("7:5:9"));
       }},
      {"UTC General Data: the sync time",
       [](bool written) {
         CDUTCGeneral::GetInstance()->m_syncTime =
             written ? QStringLiteral("06:30:00") : QStringLiteral("6:30:0");
       }},
      {"UTC General Data: the sync confirm time, its minutes a wildcard",
       [](bool written) {
         CDUTCGeneral::GetInstance()->m_syncConfirmTime =
             written ? QStringLiteral("08:xx:05") : QStringLiteral("8:xx:5");
       }},
      {"MTC - Timetable: the last entry of the last page",
       [](bool written) {
         const std::uint8_t everyDay = 7, introducePlan = 1, plan = 2;
         CDMtc::GetInstance()->SetTimeTableEntry(
             CDMtc::kEntries - 1, &everyDay, written ? QStringLiteral("09:05:00") : QStringLiteral("9:5:0"),
             QString(), &introducePlan, &plan);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList said;
    const auto spelt = JudgeAndBuild(WriteRich(QStringLiteral("Spelt"), [&c] { c.set(false); }),
                                     QStringLiteral("Spelt"), said);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
    QStringList saidOfWritten;
    const auto written = JudgeAndBuild(WriteRich(QStringLiteral("Written"), [&c] { c.set(true); }),
                                       QStringLiteral("Written"), saidOfWritten);
    EXPECT_TRUE(saidOfWritten.isEmpty()) << saidOfWritten.join(u'\n').toStdString();
    ASSERT_FALSE(written.empty()) << "no image of the program's own spelling";
    QStringList differing;
    for (const auto& [id, item] : written)
      if (const auto found = spelt.find(id); found == spelt.end() || found->second != item)
        differing << QString::number(id);
    for (const auto& [id, item] : spelt)
      if (!written.count(id)) differing << QString::number(id);
    EXPECT_TRUE(differing.isEmpty()) << "items built otherwise: " << differing.join(u' ').toStdString();
  }
}

// With every facility on, on every model family and each kind of outstation,
// the configuration being edited is judged with nothing to say, and the
// judging leaves it as it found it: the text a save writes, the form on show
// (not made again: nothing had to be undone), the navigator's place and
// every change flag.
TEST_F(ScreenJudgingValidTest, EveryFacilityOnIsJudgedWithNothingToSayAndLeftAsItWas) {
  for (const auto& [hardware, firmware] : {std::pair{"Murv", "KX512 ISS 31"},
                                           {"Rask", "KX512 ISS 25"},
                                           {"Vimbo", "KX513 ISS 8"},
                                           {"Vimbo ELV", "KX513 ISS 8"},
                                           {"Pelko", "47514 ISS 6"},
                                           {"Pelko ELV", "47514 ISS 6"}})
    for (const auto outstation : {RichCase::kFreestanding, RichCase::kIntegral, RichCase::kSerial}) {
      SCOPED_TRACE(std::string(hardware) + " on " + firmware + ", outstation " + std::to_string(outstation));
      const RichCase c{hardware, firmware, outstation};
      const QString path = PathOf(QStringLiteral("Rich.QSD"));
      ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {},
                               [&c] {
                                 SwitchEverythingOn(c);
                                 GiveEachModeOnALevelOfItsOwn();
                               }),
                0);
      Open(path);
      ASSERT_EQ(frame_->FrameMode(), 1);
      CVEditMode* edit = view_->EditMode();
      ASSERT_NE(edit, nullptr);
      const CVBaseFrm* shown = edit->GetForm();
      ASSERT_NE(shown, nullptr);
      for (const bool changed : {false, true}) {
        g_bConfigDataChanged = changed;
        g_bConditioningChanged = !changed;
        const QByteArray before = document_.SavedText();
        const std::uint16_t current = CDScreenNav::GetPointer()->GetCurrentIndex();
        const std::uint16_t previous = CDScreenNav::GetPointer()->GetPreviousIndex();
        const ScreenVerdict verdict = ScreenJudging::Judge(document_);
        EXPECT_TRUE(verdict.errors.isEmpty()) << verdict.errors.join(u'\n').toStdString();
        EXPECT_TRUE(verdict.warnings.isEmpty()) << verdict.warnings.join(u'\n').toStdString();
        EXPECT_EQ(document_.SavedText(), before);
        EXPECT_EQ(edit->GetForm(), shown) << "the objects were made again";
        EXPECT_FALSE(shown->m_bDataChanged);
        EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentIndex(), current);
        EXPECT_EQ(CDScreenNav::GetPointer()->GetPreviousIndex(), previous);
        EXPECT_EQ(g_bConfigDataChanged, changed);
        EXPECT_EQ(g_bConditioningChanged, !changed);
      }
      g_bConfigDataChanged = false;
      g_bConditioningChanged = false;
      CloseWithoutSaving();
    }
}
