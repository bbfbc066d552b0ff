/*
 * Puts the same values to three deciders, a form's SaveFrmData, CPimImport and a translator item,
 * and checks that their yes or no answers agree. The configuration is shared state reached through
 * GetInstance() calls, so each decision helper begins with Fresh() and only then applies the
 * case's values. ScreenTakes and TranslationTakes run a Configure function that writes the values
 * straight into the data objects; ImportTakes writes them as records to a file and imports that.
 * ExpectAgree then holds the answers against each other and against the answer worked out in the
 * test.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/FixedTime.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "forms/FormTestSupport.h"
#include "forms/controls/Cell.h"
#include "forms/controls/GridContainer.h"
#include "forms/io/ConditioningTimers.h"
#include "forms/io/DFMGroup.h"
#include "forms/priority/PelPufToucPhaseTimes.h"
#include "forms/priority/PelPufToucStreamTimes.h"
#include "forms/priority/PriorityEmergency.h"
#include "forms/priority/PriorityEmergencyDelays.h"
#include "forms/structure/PhaseTimesHandsetRanges.h"
#include "forms/structure/StagesInStreams.h"
#include "forms/structure/StreamsStagesPhasesFrm.h"
#include "forms/timing/ClfBaseTime.h"
#include "forms/timing/ClfPlans.h"
#include "forms/timing/FixedTime.h"
#include "forms/timing/ManStepOn.h"
#include "forms/timing/ManualPanel.h"
#include "forms/timing/MtcTimeTable.h"
#include "foundation/PlainTextFile.h"
#include "import/PimImport.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"
#include "translation/BusandEv.h"
#include "translation/General.h"
#include "translation/InputOutput.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Stage.h"
#include "translation/Translate.h"

// For every field whose range another field gives it, on a grid of values
// and of the fields it depends on: the screen that edits the field (its
// SaveFrmData on the configuration as stored), the site-file import (the
// records that give the same values) and the translation (the item that
// sends the field) take and refuse the same values. Where the import cannot
// know what the range depends on (the firmware), it takes what any firmware
// takes, as the screens then narrow it.
namespace {

// A configuration as a case sets it up: the firmware, the structure and the
// values; the same for the three.
using Configure = std::function<void()>;

// The decision helpers return a plain bool, so a test can combine them with its own rule. They
// share the one document and the static instances, which means decisions must run one after
// another, with no state carried from one to the next.
class StageAndLimitRangesCrossCheckTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // ImportTakes writes its site file into this folder, so a test without a usable folder stops
    // here.
    ASSERT_TRUE(folder_.isValid());
    Ui().ClearRecord();
  }
  void TearDown() override {
    // The translators and the import are static instances that would outlive the fixture, so they
    // are deleted before the document they worked on is closed.
    CTTranslate::DeleteTranslators();
    CPimImport::DeleteInstance();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }

  // A fresh configuration: its mandatory objects on a Vimbo of the firmware.
  void Fresh(const char* firmware = "KX513 ISS 1") {
    // Closing first drops what the previous decision stored; a test calls this many times on the
    // same doc_. A failed ASSERT in here returns from Fresh() only, so the caller still goes on,
    // with the failure already recorded.
    doc_.CloseSource();
    // A false result is the good one here, unlike the two setters after it, which return true when
    // they take the value.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(firmware)));
  }

  // The screen's decision on the stored configuration.
  bool ScreenTakes(int formType, const char* firmware, const Configure& setup) {
    // The firmware is chosen before setup runs, so a setup can rely on the mandatory objects and
    // the firmware being there.
    Fresh(firmware);
    setup();
    // The form is made only after the setup, so it meets the values already stored and not those
    // of a fresh configuration.
    std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(formType));
    EXPECT_NE(form, nullptr);
    if (!form) return false;
    // LoadFrmData brings the stored values into the controls and SaveFrmData judges them from
    // there. Nothing is typed in between, so the answer is about the stored values alone.
    form->LoadFrmData();
    const bool valid = form->SaveFrmData();
    // The answer is already held in valid, so the form can go now. It is destroyed before
    // FlushDeletes so that nothing of it is left when the next decision closes the document.
    form.reset();
    FlushDeletes();
    return valid;
  }

  // The manual step-on screen's decision on a stage typed into stream 1's
  // cell of step 2 (blank for none), on two streams whose all-red stages are 0.
  bool StepGridTakes(int stage) {
    // This does not go through ScreenTakes because the value under test has to be typed into an
    // open cell between showing the form and saving it.
    Fresh();
    TwoStreams();
    CDSiteData::GetInstance()->SetMSOReqd(1);
    // The result is not used; the call is there so that the object exists before the form is
    // created.
    CDManStepOn::GetInstance();
    // Both all-red stages get a valid number, so a refusal can come only from the typed cell.
    for (int t = 0; t < 2; ++t) CDStreams::GetStream(t)->SetAllRedStage(0);
    // The cell is picked below by its pixel position, so the area gets a definite size before the
    // form is shown in it.
    area_->resize(900, 700);
    // The cast gives null if the factory returns another type, and the check below then reports it
    // and the decision is false.
    std::unique_ptr<CVManStepOn> form(
        dynamic_cast<CVManStepOn*>(ScreenFactory::Create(CVManStepOn::kFormType)));
    EXPECT_NE(form, nullptr);
    if (!form) return false;
    form->ShowForm(true, 1);
    CVGridContainer& grid = *form->StepsGrid();
    // Releasing the mouse button at the centre of the cell is what makes it the current cell. The
    // lines below depend on that, as they type into that cell's editor.
    grid.OnLButtonUp(grid.CellWindowRect(3, 2).center(), false);
    EXPECT_NE(grid.m_pCurrentCell, nullptr);
    if (!grid.m_pCurrentCell || !grid.m_pCurrentCell->Editor()) return false;
    grid.m_pCurrentCell->Editor()->setText(stage < 0 ? QString() : QString::number(stage));
    // The form is saved while the cell is still being edited, so the typed text must count without
    // the cell being left first.
    const bool valid = form->SaveFrmData();
    form.reset();
    FlushDeletes();
    return valid;
  }

  // The import's decision on the records, after the four header counts of
  // a junction of four phases, four stages and two streams; afterPrepare
  // sets what a site file cannot give (the base-time CLF, an I/O line's
  // fault monitoring).
  bool ImportTakes(const QStringList& records, const Configure& afterPrepare = {}, int streams = 2) {
    // The records are the whole input: no Configure function is applied before the import, and the
    // firmware is the default one of Fresh(). A test that varies the firmware therefore cannot
    // expect the import to follow it.
    Fresh();
    QByteArray bytes;
    // Builds one fixed-column line: the screen number padded to 4, three blanks, the keyword
    // padded to 10, then the value. "0050 SS 9" puts the 9 after 17 characters. leftJustified does
    // not cut, so a keyword longer than 10 would push the value out of its column.
    const auto line = [&bytes](const QString& screen, const QString& keyword, const QString& value) {
      bytes +=
          (screen.leftJustified(4) + QStringLiteral("   ") + keyword.leftJustified(10) + value).toLatin1() +
          "\r\n";
    };
    line(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QStringLiteral("4"));
    line(QStringLiteral("0001"), QStringLiteral("DUMPHAS"), QStringLiteral("0"));
    // Four stages make 0 to 3 the numbers in use, so 4 is the first one past the end in the cases
    // below.
    line(QStringLiteral("0001"), QStringLiteral("STAGES"), QStringLiteral("4"));
    line(QStringLiteral("0001"), QStringLiteral("NUMSTRM"), QString::number(streams));
    for (const QString& record : records) {
      // A record is split at its blanks and only three parts are used: "0130 STRM1X0 Y" gives
      // screen 0130, keyword STRM1X0 and value Y. A value with a blank in it would lose its tail,
      // and a missing one becomes an empty text.
      const QStringList fields = record.split(u' ');
      line(fields.value(0), fields.value(1), fields.value(2));
    }
    // The same file name serves for each import of a test, which works because the file is closed
    // again before the function returns.
    const QString path = folder_.filePath(QStringLiteral("SITE.PIM"));
    WriteFile(path, bytes);
    PlainTextFile file;
    EXPECT_TRUE(file.Open(path, PlainTextFile::modeRead));
    CPimImport* import = CPimImport::GetInstance();
    EXPECT_TRUE(import->Prepare(file));
    // The hook runs between Prepare and Import, so what it sets is in place when Import judges the
    // records. An empty Configure is false here and is skipped.
    if (afterPrepare) afterPrepare();
    import->Import(path);
    // The text is copied out before DeleteInstance ends the object that holds it.
    const QString errors = import->Errors();
    CPimImport::DeleteInstance();
    file.Close();
    // Any error text counts as a refusal, whichever record caused it. The other records of a case
    // must therefore be acceptable on their own, or the answer says nothing about the value under
    // test.
    return errors.isEmpty();
  }

  // The translation's decision: no error line from the item.
  bool TranslationTakes(const char* firmware, const Configure& setup, const std::function<void()>& build) {
    Fresh(firmware);
    setup();
    // The report texts are static and add up across translations. An error left over from an
    // earlier decision would make this one look like a refusal, so they are cleared both before
    // and after.
    CTTranslate::ClearReportTexts();
    // Without this, build could get a translator instance that was made for the previous
    // configuration.
    CTTranslate::DeleteTranslators();
    build();
    // The answer is read before the texts are cleared below; after that it would be true for any
    // input.
    const bool clean = CTTranslate::GetErrorText().isEmpty();
    CTTranslate::ClearReportTexts();
    CTTranslate::DeleteTranslators();
    return clean;
  }

  // Two streams: stages 0 and 1 in stream 0, 2 and 3 in stream 1; four phases.
  static void TwoStreams() {
    // Phases, stages and streams are appended first, since the lines below address stages and
    // streams by number and need them to exist.
    for (int p = 0; p < 4; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int s = 0; s < 4; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int t = 0; t < 2; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    // Integer division shares the stages out: 0 and 1 give stream 0, 2 and 3 give stream 1.
    // SetStage returns 0 when it takes the stage.
    for (int s = 0; s < 4; ++s) ASSERT_EQ(CDStreams::GetStream(s / 2)->SetStage(std::uint8_t(s), 1), 0);
    for (int t = 0; t < 2; ++t) {
      // Stream t gets its own first stage, 0 or 2, for both fields. The structure is thus valid as
      // it stands, and a test that runs this first can overwrite just the one field it is about.
      CDStreams::GetStream(t)->SetStartUpStage(std::uint8_t(2 * t));
      CDStreams::GetStream(t)->SetPartTimeOffStage(std::uint8_t(2 * t));
    }
  }
  // The second stream's start-up stage is given by the caller where it is the value under test: a
  // record given twice is itself named by the import.
  static QStringList TwoStreamRecords(const QString& secondStartUp = QStringLiteral("2")) {
    // STRM counts streams from 1 and SWST counts them from 0: STRM2X3 puts stage 3 into the stream
    // whose start-up stage is SWST1. In the data objects that stream is number 1.
    return {QStringLiteral("0130 STRM1X0 Y"), QStringLiteral("0130 STRM1X1 Y"),
            QStringLiteral("0130 STRM2X2 Y"), QStringLiteral("0130 STRM2X3 Y"),
            QStringLiteral("0130 SWST0 0"),   QStringLiteral("0130 SWST1 ") + secondStartUp};
  }
  // The two forms of "none" belong together: a site file says -1 where the data objects hold the
  // byte 255. A case passes the same int to both functions, so -1 means no stage on every path.
  static QString Value(int value) { return value < 0 ? QStringLiteral("-1") : QString::number(value); }
  // Values from 0 to 254 pass through unchanged, so 254 stays an ordinary, if far too large, stage
  // number.
  static std::uint8_t Stored(int value) { return value < 0 ? 255 : std::uint8_t(value); }

  // The three decisions agree, and the screen's is the expected one.
  static void ExpectAgree(bool screen, bool imported, bool translated, bool expected) {
    // Only the screen is held against the expected answer; the other two are held against the
    // screen. If all three are wrong in the same way, this line alone fails; if one path differs,
    // its own line names it.
    EXPECT_EQ(screen, expected) << "the screen";
    EXPECT_EQ(imported, screen) << "the import";
    EXPECT_EQ(translated, screen) << "the translation";
  }

  // For a field the site-file import does not give.
  static void ExpectAgree(bool screen, bool translated, bool expected) {
    // The number of arguments picks the overload: three bools leave the import out, four include
    // it. Dropping an argument by mistake still compiles and changes what is compared.
    EXPECT_EQ(screen, expected) << "the screen";
    EXPECT_EQ(translated, screen) << "the translation";
  }

  CJyxDoc doc_;
  // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so no site
  // file outlives its test.
  QTemporaryDir folder_;
};

// ---------------------------------------------------------------- pairs of handset limits

TEST_F(StageAndLimitRangesCrossCheckTest, PhaseTimingHandsetLimitPairs) {
  // 10 to 10 shows that equal limits are taken and 11 to 10 that one too many is refused; 0 and
  // 255 are the ends of the stored byte.
  for (int min : {0, 10, 11, 255})
    for (int max : {0, 10, 255}) {
      SCOPED_TRACE(QStringLiteral("max green %1 to %2").arg(min).arg(max).toStdString());
      // The values are captured by copy, and the same function object is run once for the screen
      // and once for the translation, each time on a fresh configuration.
      const Configure setup = [=] {
        TwoStreams();
        CDPhaseCom::GetInstance()->SetMinMax(std::uint8_t(min));
        CDPhaseCom::GetInstance()->SetMaxMax(std::uint8_t(max));
      };
      // C++ does not fix the order in which these arguments are evaluated. That does no harm,
      // because each decision rebuilds the configuration itself and hands back only a bool.
      ExpectAgree(
          ScreenTakes(CVPhaseTimesHandsetRanges::kFormType, "KX513 ISS 1", setup),
          ImportTakes({QStringLiteral("0201 MNV030 %1").arg(min), QStringLiteral("0201 MXV031 %1").arg(max)}),
          TranslationTakes("KX513 ISS 1", setup,
                           [] { CTPhase::GetInstance()->GetandSetHSRanges(606, CTPhase::kRangeMaxGreen); }),
          min <= max);
    }
  // 32 against 30 has the same whole seconds, so only the tenths can tell that 3.2 to 3.0 is the
  // wrong way round. 318 is 31.8 s.
  const int times[] = {0, 30, 32, 318};  // tenths
  for (int min : times)
    for (int max : times) {
      SCOPED_TRACE(QStringLiteral("leaving %1 to %2 tenths").arg(min).arg(max).toStdString());
      const Configure setup = [=] {
        TwoStreams();
        CDPhaseCom& common = *CDPhaseCom::GetInstance();
        // A time is stored as two bytes, whole seconds and tenths: 318 becomes 31 and 8. A limit
        // pair is in order only if the two parts are compared together.
        common.SetMinLATInt(std::uint8_t(min / 10));
        common.SetMinLATDec(std::uint8_t(min % 10));
        common.SetMaxLATInt(std::uint8_t(max / 10));
        common.SetMaxLATDec(std::uint8_t(max % 10));
      };
      ExpectAgree(ScreenTakes(CVPhaseTimesHandsetRanges::kFormType, "KX513 ISS 1", setup),
                  ImportTakes({QStringLiteral("0201 MNAMBINT %1").arg(min / 10),
                               QStringLiteral("0201 MNAMBDEC %1").arg(min % 10),
                               QStringLiteral("0201 MXAMBINT %1").arg(max / 10),
                               QStringLiteral("0201 MXAMBDEC %1").arg(max % 10)}),
                  TranslationTakes(
                      "KX513 ISS 1", setup,
                      [] { CTPhase::GetInstance()->GetandSetHSRanges(764, CTPhase::kRangeLeavingAmber); }),
                  min <= max);
    }
}

TEST_F(StageAndLimitRangesCrossCheckTest, ClfDfmAndPriorityLimitPairs) {
  // Three separate limit pairs are put through the same grid, each with its own setup, because the
  // same rule holds for them: the minimum may equal the maximum but not exceed it.
  for (int min : {0, 100, 101, 255})
    for (int max : {0, 100, 255}) {
      SCOPED_TRACE(QStringLiteral("limits %1 to %2").arg(min).arg(max).toStdString());
      const bool inOrder = min <= max;
      // CLF group offsets, on a site with non-base-time CLF.
      const Configure clf = [=] {
        // The facility is switched on and both of its objects are brought into being, since the
        // screen and the translation are to judge the limits of a site that really uses them.
        CDSiteData::GetInstance()->SetNBTCLFReqd(1);
        CDClfInfluenceSets::GetInstance();
        CDClfPlans::GetInstance()->m_groupOffsetMin = std::uint8_t(min);
        CDClfPlans::GetInstance()->m_groupOffsetMax = std::uint8_t(max);
      };
      ExpectAgree(ScreenTakes(CVClfPlans::kFormType, "KX513 ISS 1", clf),
                  ImportTakes({QStringLiteral("0040 CLF Y"), QStringLiteral("0201 MNV020 %1").arg(min),
                               QStringLiteral("0201 MXV021 %1").arg(max)}),
                  TranslationTakes("KX513 ISS 1", clf,
                                   [] { CTSWandCLF::GetInstance()->GetandSetGroupOffsetLimits(612); }),
                  inOrder);
      // DFM handset limits, on a site whose lines use DFM.
      const Configure dfm = [=] {
        CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
        io.SizeIOLines();
        io.BuildPortTable(0);
        io.GetIOLine(0)->SetDFM('A');
        CDDFMGroup::New();
        CDGroupDFM::GetInstance()->SetHSetMinAct(std::uint8_t(min));
        CDGroupDFM::GetInstance()->SetHSetMaxAct(std::uint8_t(max));
      };
      ExpectAgree(ScreenTakes(CVDFMGroup::kFormType, "KX513 ISS 1", dfm),
                  ImportTakes({QStringLiteral("0040 GRPDFM Y"), QStringLiteral("0450 DFMACT0 %1").arg(min),
                               QStringLiteral("0450 DFMACT1 %1").arg(max)}),
                  TranslationTakes("KX513 ISS 1", dfm,
                                   [] { CTInputOutput::GetInstance()->GetandSetHandsetDFMLimits(748, 0); }),
                  inOrder);
      // The first priority delay's limits, on a bus priority site.
      const Configure priority = [=] {
        CDSiteData::GetInstance()->SetBPReqd(1);
        CDInputsOutputs::GetInstance();
        CDPriorityEmergency::GetInstance()->Set1stPriDelayMin(std::uint8_t(min));
        CDPriorityEmergency::GetInstance()->Set1stPriDelayMax(std::uint8_t(max));
      };
      // The numbering runs against that of the DFM records: here 001 carries the minimum and 000
      // the maximum. Swapping them would turn the pair round and make the import disagree wherever
      // the limits differ.
      ExpectAgree(ScreenTakes(CVPriorityEmergencyDelays::kFormType, "KX513 ISS 1", priority),
                  ImportTakes({QStringLiteral("0040 BP Y"), QStringLiteral("0815 PDLM001 %1").arg(min),
                               QStringLiteral("0815 PDLM000 %1").arg(max)}),
                  TranslationTakes("KX513 ISS 1", priority,
                                   [] { CTBusandEv::GetInstance()->GetandSetPvDelayRange(624, 14); }),
                  inOrder);
    }
}

TEST_F(StageAndLimitRangesCrossCheckTest, ClfPlanOffsetHandsetLimits) {
  // 599 is 9:59 and 600 is 10:00. From 9:59 to 10:00 is in order although 59 is more than 0, so a
  // check of the seconds on their own would wrongly refuse it. The last value is 255:59, the
  // largest that the minutes byte can hold.
  const int limits[] = {0, 599, 600, 255 * 60 + 59};  // minutes x 60 + seconds
  for (int min : limits)
    for (int max : limits) {
      SCOPED_TRACE(QStringLiteral("offset limits %1 s to %2 s").arg(min).arg(max).toStdString());
      // The screen that edits them is the base-time CLF's.
      const Configure setup = [=] {
        CDSiteData::GetInstance()->SetCLFReqd(1);
        CDClfPlans& plans = *CDClfPlans::GetInstance();
        // Each limit is split into a minutes byte and a seconds byte, so 599 is stored as 9 and
        // 59.
        plans.m_offsetMinMinutes = std::uint8_t(min / 60);
        plans.m_offsetMinSeconds = std::uint8_t(min % 60);
        plans.m_offsetMaxMinutes = std::uint8_t(max / 60);
        plans.m_offsetMaxSeconds = std::uint8_t(max % 60);
      };
      ExpectAgree(ScreenTakes(CVClfBaseTime::kFormType, "KX513 ISS 1", setup),
                  ImportTakes({QStringLiteral("0040 CLF Y"), QStringLiteral("0205 MINGO0 %1").arg(min / 60),
                               QStringLiteral("0205 MINGO1 %1").arg(min % 60),
                               QStringLiteral("0205 MAXG00 %1").arg(max / 60),
                               QStringLiteral("0205 MAXG01 %1").arg(max % 60)},
                              [] { CDSiteData::GetInstance()->SetCLFReqd(1); }),
                  TranslationTakes("KX513 ISS 1", setup,
                                   [] { CTSWandCLF::GetInstance()->GetandSetClfOffHSData(618, 2); }),
                  min <= max);
    }
}

// A timer's time or limit: its text and the tenths of a second it reads as.
struct TimerText {
  const char* text;
  // Written by hand next to the text and not computed from it, so the expected answer does not
  // lean on the number reading that is being tested.
  int tenths;
};
// Both ends belong to the range: with limits of 5 and 60, a time of 60 (600 tenths) is taken and
// 61 (610) refused. Limits that are the wrong way round refuse every time.
bool TimerTakes(const TimerText& minimum, const TimerText& maximum, const TimerText& time) {
  return minimum.tenths <= maximum.tenths && minimum.tenths <= time.tenths && time.tenths <= maximum.tenths;
}

// The site-file import gives a timer's time only, within the limits a new
// timer has (whole seconds, 0 to 255): on the grid of limits the
// conditioning timers screen and the translation alone.
TEST_F(StageAndLimitRangesCrossCheckTest, AConditioningTimersTimeAndItsHandsetLimits) {
  // The steps flag applies to a whole grid because it changes which texts are readable: without it
  // a timer takes whole seconds, with it multiples of 0.2 s. The limits list serves for both the
  // minimum and the maximum.
  struct Grid {
    bool steps;
    std::vector<TimerText> limits;
    std::vector<TimerText> times;
  };
  // Besides plain numbers, texts the screen reads as numbers: a blank is 0,
  // blanks round a number go, "5." and "-0" are 5 and 0, ".2" is 0.2, and
  // zeros after the tenths are taken ("10.00"). Texts that read as no time
  // are refused whatever the limits (the next test).
  const Grid grids[] = {
      {false,
       {{"0", 0}, {"5", 50}, {"60", 600}, {"255", 2550}, {" 5", 50}, {"10.00", 100}},
       {{"0", 0}, {"5", 50}, {"60", 600}, {"61", 610}, {"", 0}, {"-0", 0}, {"10.00", 100}, {"2.0", 20}}},
      {true,
       {{"0.2", 2}, {"1.0", 10}, {"31.8", 318}, {"", 0}, {"2.40", 24}},
       {{"0.0", 0},
        {"0.2", 2},
        {"1.0", 10},
        {"1.2", 12},
        {".2", 2},
        {" 1.", 10},
        {"2.0", 20},
        {"1.20", 12}}}};
  // Each limit is paired with each limit, itself included, and with each time: 6 x 6 x 8 = 288
  // cases in whole seconds and 5 x 5 x 8 = 200 in steps. Each one loads a form and runs a
  // translation, so a longer list costs time quickly.
  for (const Grid& grid : grids)
    for (const TimerText& minimum : grid.limits)
      for (const TimerText& maximum : grid.limits)
        for (const TimerText& time : grid.times) {
          SCOPED_TRACE(QStringLiteral("%1 within %2 to %3%4")
                           .arg(QLatin1String(time.text), QLatin1String(minimum.text),
                                QLatin1String(maximum.text),
                                QLatin1String(grid.steps ? " in 0.2 s steps" : ""))
                           .toStdString());
          // Capturing by reference is sound here because the function is used only within this
          // pass of the loops. If it were kept for later, the loop variables would be gone.
          const Configure setup = [&] {
            TwoStreams();
            CDConditioningTimers& timers = *CDConditioningTimers::GetInstance();
            timers.SetCndtimersMinValue(3, QLatin1String(minimum.text));
            timers.SetCndtimersMaxValue(3, QLatin1String(maximum.text));
            timers.SetCndtimersValue(3, QLatin1String(time.text));
            timers.GetCndtimers200msSteps()[3] = grid.steps ? 1 : 0;
          };
          ExpectAgree(ScreenTakes(CVConditioningTimers::kFormType, "KX513 ISS 1", setup),
                      TranslationTakes("KX513 ISS 1", setup,
                                       [] {
                                         // Both items are built in one decision, so an error line
                                         // from either of them makes the translation refuse.
                                         CTGeneral::GetInstance()->GetandSetPIRtimers(47, 0);
                                         CTGeneral::GetInstance()->GetandSetPIRtimers(830, 3);
                                       }),
                      TimerTakes(minimum, maximum, time));
        }
}

// One reading of a timer's text, whole seconds with an optional fraction in
// the timer's units and trailing zeros: the screen, the site-file import (a
// new timer's time: whole seconds within 0 to 255) and the translation take
// and refuse the same texts. The import cannot give a timer 0.2 s steps, nor
// a text with a full stop (a site file's unset value).
TEST_F(StageAndLimitRangesCrossCheckTest, ATimersTextReadsAlikeOnAllThreePaths) {
  // In 0.2 s steps "2.4" is taken, "2.5" falls between two steps, and "2.08" has a second decimal
  // that is not zero. In whole seconds "2.0" is taken and "2.5" is not. "256" and "32" read well
  // but lie just outside the limits set below.
  const struct {
    bool steps;
    const char* text;
    bool taken;
  } cases[] = {
      {false, "10.00", true},   {false, "2.0", true},   {false, "10", true},     {false, "0", true},
      {false, "255", true},     {false, "255.0", true}, {false, "256", false},   {false, "-1", false},
      {false, "2.5", false},    {false, "2.08", false}, {false, "1.04", false},  {false, "5x", false},
      {false, "2.4abc", false}, {false, ".", false},    {false, "12abc", false}, {false, "2x5", false},
      {true, "10.00", true},    {true, "2.0", true},    {true, "10", true},      {true, "31.8", true},
      {true, "31.80", true},    {true, "2.4", true},    {true, "2.5", false},    {true, "32", false},
      {true, "2.08", false},    {true, "1.04", false},  {true, "5x", false},     {true, "2.4abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.steps ? " in 0.2 s steps" : ""));
    const Configure setup = [&c] {
      TwoStreams();
      CDConditioningTimers& timers = *CDConditioningTimers::GetInstance();
      // The limits are opened as wide as the units allow, 255 s or 31.8 s, so that they do not
      // refuse a text which the reading itself takes.
      timers.SetCndtimersMinValue(3, QStringLiteral("0"));
      timers.SetCndtimersMaxValue(3, QLatin1String(c.steps ? "31.8" : "255"));
      timers.SetCndtimersValue(3, QLatin1String(c.text));
      timers.GetCndtimers200msSteps()[3] = c.steps ? 1 : 0;
    };
    const bool screen = ScreenTakes(CVConditioningTimers::kFormType, "KX513 ISS 1", setup);
    const bool translated = TranslationTakes("KX513 ISS 1", setup, [] {
      CTGeneral::GetInstance()->GetandSetPIRtimers(47, 0);
      CTGeneral::GetInstance()->GetandSetPIRtimers(830, 3);
    });
    // "10" in whole seconds is compared on all three paths, "10.00" only on two. The screen and
    // translation answers are worked out beforehand because both branches need them.
    if (c.steps || QLatin1String(c.text).contains(u'.'))
      ExpectAgree(screen, translated, c.taken);
    else
      ExpectAgree(screen, ImportTakes({QStringLiteral("0700 CONDT130 %1").arg(QLatin1String(c.text))}),
                  translated, c.taken);
  }
}

// The site-file import gives no crossing data: the crossing screens and the
// translation alone.
TEST_F(StageAndLimitRangesCrossCheckTest, CrossingLimitsAndTheTimesWithinThem) {
  for (const bool crossings : {false, true})
    for (int min : {0, 5, 6})
      for (int max : {5, 20})
        for (int time : {0, 4, 5, 20, 21}) {
          SCOPED_TRACE(QStringLiteral("%1 crossing facilities, limits %2 to %3, time %4")
                           .arg(crossings ? "with" : "without")
                           .arg(min)
                           .arg(max)
                           .arg(time)
                           .toStdString());
          // Without crossing facilities anything is taken, even limits of 6 to 5. With them the
          // limits must be in order whatever the time is, and the time must lie within them or be
          // 0: for 5 to 20, the times 0, 5 and 20 pass, while 4 and 21 do not.
          const bool expected = !crossings || (min <= max && (time == 0 || (time >= min && time <= max)));
          // A phase's demand delay (PDD) and its limits.
          const Configure phase = [=] {
            TwoStreams();
            // This flag is what switches the checks on. The limits and the time are stored either
            // way, so the cases without facilities show that bad values are then left alone.
            CDSiteData::GetInstance()->SetPuffinToucanReqd(crossings ? 1 : 0);
            CDPhaseCom::GetInstance()->SetMinPDD(std::uint8_t(min));
            CDPhaseCom::GetInstance()->SetMaxPDD(std::uint8_t(max));
            CDPhases::GetPhase(1)->SetPDDTime(std::uint8_t(time));
          };
          const bool screen = ScreenTakes(CVPelPufToucPhaseTimes::kFormType, "KX513 ISS 1", phase);
          EXPECT_EQ(screen, expected) << "the phase times screen";
          EXPECT_EQ(TranslationTakes("KX513 ISS 1", phase,
                                     [] {
                                       // The limits and the time are sent by two different items.
                                       // Both are built, since a bad pair of limits and a time
                                       // outside them may be reported by different ones.
                                       CTPhase::GetInstance()->GetandSetHSRanges(846, CTPhase::kRangePDD);
                                       CTPhase::GetInstance()->GetPhaseData(CTPhase::kPDD, 435, 0);
                                     }),
                    screen)
              << "the translation";
          // A stream's pedestrian intergreen 2 and its limits.
          const Configure stream = [=] {
            TwoStreams();
            CDSiteData::GetInstance()->SetPuffinToucanReqd(crossings ? 1 : 0);
            // The last argument picks the intergreen, and it has to be the same 2 for the two
            // limits and for the time. Otherwise the time would be judged against limits that this
            // case did not set.
            CDPhaseCom::GetInstance()->SetPitRangeMin(std::uint8_t(min), 2);
            CDPhaseCom::GetInstance()->SetPitRangeMax(std::uint8_t(max), 2);
            CDStreams::GetStream(1)->SetPedITTime(std::uint8_t(time), 2);
            // A stand-alone crossing: the screen's column of the stream is open.
            CDStreams::GetStream(1)->SetStandalonePedestrian(1);
          };
          const bool streamScreen = ScreenTakes(CVPelPufToucStreamTimes::kFormType, "KX513 ISS 1", stream);
          // The same expected answer serves for the phase and the stream: both fields follow one
          // rule, with 0 as the value that is free of the limits.
          EXPECT_EQ(streamScreen, expected) << "the stream times screen";
          EXPECT_EQ(TranslationTakes("KX513 ISS 1", stream,
                                     [] {
                                       CTPhase::GetInstance()->GetandSetHSRanges(637, CTPhase::kRangePIT);
                                       CTStage::GetInstance()->GetandStoreStreamPelTimesData(436, 1);
                                     }),
                    streamScreen)
              << "the translation";
        }
}

// ---------------------------------------------------------------- stages of a stream

TEST_F(StageAndLimitRangesCrossCheckTest, StartUpSwitchOffAndReversionStagesOfAStream) {
  // Stages 0 and 1 exist but belong to stream 0, so they show that a stage must be the stream's
  // own and not merely a valid number.
  for (int stage : {-1, 0, 1, 2, 3}) {
    SCOPED_TRACE(QStringLiteral("stage %1 of stream 1 (2, 3)").arg(stage).toStdString());
    const bool ofStream = stage == 2 || stage == 3;
    const Configure startUp = [=] {
      TwoStreams();
      // This overwrites the valid stage 2 that TwoStreams() gave the stream, so the order of the
      // two lines matters.
      CDStreams::GetStream(1)->SetStartUpStage(Stored(stage));
    };
    // The import gets the stage through the argument of TwoStreamRecords and not as an extra
    // record, so that SWST1 appears just once.
    ExpectAgree(ScreenTakes(CVStagesInStreams::kFormType, "KX513 ISS 1", startUp),
                ImportTakes(TwoStreamRecords(Value(stage))),
                TranslationTakes("KX513 ISS 1", startUp,
                                 [] { CTStage::GetInstance()->GetandStoreStreamData(558, 0); }),
                ofStream);
    // The switch-off stage, checked and sent with part time.
    const Configure switchOff = [=] {
      TwoStreams();
      // The facility must be on for the field to count; without it the wrong stages would not be
      // expected to be refused.
      CDSiteData::GetInstance()->SetPTReqd(1);
      CDStreams::GetStream(1)->SetPartTimeOffStage(Stored(stage));
    };
    // Stream 0's own switch-off stage is given as a valid 0, which leaves stream 1's as the only
    // one that can be refused.
    ExpectAgree(ScreenTakes(CVStagesInStreams::kFormType, "KX513 ISS 1", switchOff),
                ImportTakes(TwoStreamRecords() + QStringList{QStringLiteral("0040 PT Y"),
                                                             QStringLiteral("0130 PSWST0 0"),
                                                             QStringLiteral("0130 PSWST1 ") + Value(stage)}),
                TranslationTakes("KX513 ISS 1", switchOff,
                                 [] { CTStage::GetInstance()->GetandStoreStreamData(559, 1); }),
                ofStream);
    // The reversion stage; none is no reversion.
    const Configure reversion = [=] {
      TwoStreams();
      // The reversion is a mark on a stage and not a stage number in the stream, so "none" means
      // setting no mark at all. Casting -1 would instead ask for stage 255.
      if (stage >= 0) CDStreams::GetStream(1)->SetStageArtRev(std::uint8_t(stage), 1);
    };
    // This is the one field of the three that may be left unset: -1 is taken here but refused for
    // the start-up and switch-off stages.
    ExpectAgree(ScreenTakes(CVStagesInStreams::kFormType, "KX513 ISS 1", reversion),
                ImportTakes(TwoStreamRecords() + QStringList{QStringLiteral("0270 REVERT1 ") + Value(stage)}),
                TranslationTakes("KX513 ISS 1", reversion,
                                 [] { CTStage::GetInstance()->GetandSetArterialReversion(557); }),
                ofStream || stage < 0);
  }
}

TEST_F(StageAndLimitRangesCrossCheckTest, AFixedTimeNextStage) {
  for (const char* firmware : {"KX513 ISS 1", "47514 ISS 1"})
    for (int next : {-1, 0, 1, 2, 3}) {
      SCOPED_TRACE(
          QStringLiteral("%1: stage 1 followed by %2").arg(QLatin1String(firmware)).arg(next).toStdString());
      // The firmware name decides whether a stage may be left without a successor, so the expected
      // answer depends on it.
      const bool firmware47514 = QLatin1String(firmware).startsWith(QLatin1String("47514"));
      // The other stages follow within their streams.
      const Configure setup = [=] {
        TwoStreams();
        CDFixedTime& fixedTime = *CDFixedTime::GetInstance();
        // Stages 0, 2 and 3 get a valid successor from their own stream, so that only stage 1's
        // can be refused.
        fixedTime.SetNextStage(0, 1);
        fixedTime.SetNextStage(1, Stored(next));
        fixedTime.SetNextStage(2, 3);
        fixedTime.SetNextStage(3, 2);
      };
      const bool screen = ScreenTakes(CVFixedTime::kFormType, firmware, setup);
      // Stage 0 is the only good successor: 1 is the stage itself, and 2 and 3 belong to the other
      // stream. Having none passes on KX513 but not on 47514.
      EXPECT_EQ(screen, next == 0 || (next < 0 && !firmware47514)) << "the screen";
      EXPECT_EQ(TranslationTakes(firmware, setup, [] { CTStage::GetInstance()->GetandSetLinkedFT(554, 3); }),
                screen)
          << "the translation";
      // An import chooses no firmware: none as before 47514.
      const bool imported = ImportTakes(
          TwoStreamRecords() + QStringList{QStringLiteral("0230 FTORD0 1"),
                                           QStringLiteral("0230 FTORD1 ") + Value(next),
                                           QStringLiteral("0230 FTORD2 3"), QStringLiteral("0230 FTORD3 2")});
      // Held against its own rule and not against the screen, because the two differ on purpose:
      // with 47514 and no next stage the screen refuses while the import takes it.
      EXPECT_EQ(imported, next == 0 || next < 0) << "the import";
    }
}

TEST_F(StageAndLimitRangesCrossCheckTest, AManualPanelButtonsCalls) {
  for (int first : {-1, 0, 1, 2})
    for (int second : {-1, 2, 0}) {
      SCOPED_TRACE(QStringLiteral("button 0 calls %1 and %2").arg(first).arg(second).toStdString());
      // A button must call a stage in each of the two streams or in none. 0 with 2 and 1 with 2
      // pass, and so does -1 with -1. 0 with -1 leaves a stream out, and 2 with 2 gives stream 0 a
      // stage that it does not have.
      const bool calls = (first == 0 || first == 1) && second == 2;
      const Configure setup = [=] {
        TwoStreams();
        CDSiteData::GetInstance()->SetMCReqd(1);
        // Taken by reference, so the assignments below change the stored calls themselves; a copy
        // would leave the configuration as it was. The index is the stream.
        ByteArray& buttonCalls = *CDManualMode::GetInstance()->GetButtonCalls(0);
        buttonCalls[0] = Stored(first);
        buttonCalls[1] = Stored(second);
      };
      ExpectAgree(
          ScreenTakes(CVManualPanel::kFormType, "KX513 ISS 1", setup),
          ImportTakes(TwoStreamRecords() + QStringList{QStringLiteral("0040 MC Y"),
                                                       QStringLiteral("0255 MAPSTG00 ") + Value(first),
                                                       QStringLiteral("0255 MAPSTG01 ") + Value(second)}),
          TranslationTakes("KX513 ISS 1", setup,
                           [] { CTGeneral::GetInstance()->GetandSetManPanelButtonStages(583); }),
          calls || (first < 0 && second < 0));
    }
}

TEST_F(StageAndLimitRangesCrossCheckTest, AManualStepOnStage) {
  // 3 is the last of the four stages and 4 the first that does not exist; -1 stands for no stage.
  for (int stage : {-1, 0, 3, 4}) {
    SCOPED_TRACE(QStringLiteral("stage %1 of four").arg(stage).toStdString());
    // A stream's all-red stage: the screen's box shows a stream without one as 0.
    const Configure allRed = [=] {
      TwoStreams();
      CDSiteData::GetInstance()->SetMSOReqd(1);
      CDManStepOn::GetInstance();
      CDStreams::GetStream(1)->SetAllRedStage(Stored(stage));
    };
    // Any of the four stages will do, also one of the other stream: stage 0 passes for stream 1
    // here, while as its start-up stage it is refused. No stage passes too, since -1 is below 4.
    ExpectAgree(
        ScreenTakes(CVManStepOn::kFormType, "KX513 ISS 1", allRed),
        ImportTakes(TwoStreamRecords() + QStringList{QStringLiteral("0040 MANSTPON Y"),
                                                     QStringLiteral("0266 STEP0033 ") + Value(stage)}),
        TranslationTakes("KX513 ISS 1", allRed, [] { CTStage::GetInstance()->GetandSetManStepOn(753, 1); }),
        stage < 4);
    // The stage a stream steps to; the screen's grid takes a cell as it is typed.
    const Configure step = [=] {
      TwoStreams();
      CDSiteData::GetInstance()->SetMSOReqd(1);
      // Stream 1 and step 2, the same cell that StepGridTakes types into, so the answers are about
      // the same value.
      CDManStepOn::GetInstance()->SetAt(1, 2, Stored(stage));
    };
    const bool expected = stage < 4;
    // These three are compared with the expected answer one by one, because the screen's answer
    // comes from typing and not from ScreenTakes.
    EXPECT_EQ(ImportTakes(TwoStreamRecords() + QStringList{QStringLiteral("0040 MANSTPON Y"),
                                                           QStringLiteral("0266 STEP0019 ") + Value(stage)}),
              expected)
        << "the import";
    EXPECT_EQ(
        TranslationTakes("KX513 ISS 1", step, [] { CTStage::GetInstance()->GetandSetManStepOn(752, 0); }),
        expected)
        << "the translation";
    EXPECT_EQ(StepGridTakes(stage), expected) << "the screen's grid";
  }
}

// The site-file import gives no CLF plans: the CLF plans screen and the translation alone.
TEST_F(StageAndLimitRangesCrossCheckTest, AClfPlansCycleTime) {
  // 253 is the largest offset that still calls for a cycle time; 254 and 255 do without one.
  for (int offset : {0, 253, 254, 255})
    for (int cycle : {0, 1, 255}) {
      SCOPED_TRACE(
          QStringLiteral("plan 5 group offset %1, cycle time %2").arg(offset).arg(cycle).toStdString());
      const Configure setup = [=] {
        TwoStreams();
        CDSiteData::GetInstance()->SetNBTCLFReqd(1);
        CDClfInfluenceSets::GetInstance();
        CDClfPlans& plans = *CDClfPlans::GetInstance();
        // The offsets lie in one flat array, plan by plan, so this is group 7 of plan 5. The cycle
        // time below must be that of the same plan for the two to be judged together.
        plans.m_groupOffsets[5 * CDClfPlans::kGroups + 7] = std::uint8_t(offset);
        plans.m_cycleTime[5] = std::uint8_t(cycle);
      };
      // A cycle time of 0 is refused as soon as the plan has a real offset: 253 with 0 fails, and
      // so does offset 0 with 0, while 254 with 0 passes. With a cycle time of 1 or 255 each of
      // the offsets passes.
      ExpectAgree(
          ScreenTakes(CVClfPlans::kFormType, "KX513 ISS 1", setup),
          TranslationTakes("KX513 ISS 1", setup, [] { CTSWandCLF::GetInstance()->GetandSetCLFdata(326, 4); }),
          cycle != 0 || offset >= 254);
    }
}

// The site-file import gives no CLF plans: the CLF plans screen and the translation alone.
TEST_F(StageAndLimitRangesCrossCheckTest, AClfInfluenceSetsRelatedStage) {
  // 254 is next to the stored 255 that means no stage, and it must still be refused: only 255
  // itself counts as none.
  for (int stage : {-1, 0, 3, 4, 254}) {
    SCOPED_TRACE(QStringLiteral("related stage %1 of four").arg(stage).toStdString());
    const Configure setup = [=] {
      TwoStreams();
      CDSiteData::GetInstance()->SetNBTCLFReqd(1);
      CDClfPlans::GetInstance();
      CDClfInfluenceSets& sets = *CDClfInfluenceSets::GetInstance();
      sets.m_influence[0] = 1;
      sets.m_stages[5] = Stored(stage);
    };
    // With four stages, -1, 0 and 3 are taken and 4 and 254 refused. No stream comes into it, so
    // the only test is whether the stage exists.
    ExpectAgree(
        ScreenTakes(CVClfPlans::kFormType, "KX513 ISS 1", setup),
        TranslationTakes("KX513 ISS 1", setup, [] { CTSWandCLF::GetInstance()->GetandSetCLFdata(380, 12); }),
        stage < 4);
  }
}

// ---------------------------------------------------------------- by firmware

// The site-file import gives no self-reset: the priority units screen and the translation alone.
TEST_F(StageAndLimitRangesCrossCheckTest, APriorityUnitsDfmSelfReset) {
  // Both firmwares take 0 and 1; the values 2 and 255 tell them apart.
  for (const char* firmware : {"KX512 ISS 30", "KX513 ISS 1"})
    for (int reset : {0, 1, 2, 255}) {
      SCOPED_TRACE(QStringLiteral("%1: self-reset %2").arg(QLatin1String(firmware)).arg(reset).toStdString());
      const Configure setup = [=] {
        CDSiteData::GetInstance()->SetBPReqd(1);
        CDPriorityEmergency::GetInstance()->SetUnitDFMSelfReset(3, std::uint8_t(reset));
      };
      // KX512 knows the self-reset only as off or on, so 2 and 255 pass on KX513 alone.
      ExpectAgree(
          ScreenTakes(CVPriorityEmergency::kFormType, firmware, setup),
          TranslationTakes(firmware, setup, [] { CTBusandEv::GetInstance()->GetandSetPriTimes(333, 2); }),
          reset <= 1 || QLatin1String(firmware).startsWith(QLatin1String("KX513")));
    }
}

TEST_F(StageAndLimitRangesCrossCheckTest, ATimetableEntrysDayTypeAndPlan) {
  // The list holds no expected answers. This test asks only that the three paths agree, with the
  // screen as the measure.
  const struct {
    int dayType, plan;
  } entries[] = {{0, 0},   {9, 7},   {15, 7},  {16, 7},  {99, 7}, {100, 7}, {109, 7},
                 {112, 7}, {116, 7}, {209, 7}, {216, 7}, {3, 8},  {3, 15},  {3, 16}};
  for (const auto& e : entries) {
    SCOPED_TRACE(QStringLiteral("day type %1, plan %2").arg(e.dayType).arg(e.plan).toStdString());
    // Collects the screen's answers over two firmwares, each with and without days for the day
    // types. It is reset for each entry, so the import is judged on that entry alone.
    bool anyFirmwareAndWeekdays = false;
    for (const char* firmware : {"KX512 ISS 8", "KX512 ISS 12"})
      for (const bool everyDay : {false, true}) {
        SCOPED_TRACE(
            QStringLiteral("%1, %2")
                .arg(QLatin1String(firmware), everyDay ? "every day type with days" : "the day types as made")
                .toStdString());
        const Configure setup = [=] {
          CDSiteData::GetInstance()->SetMTCReqd(1);
          CDMtc& mtc = *CDMtc::GetInstance();
          // A single day is enough: the point is that no day type is left without one, so that an
          // entry is not refused merely because its type never occurs.
          if (everyDay)
            for (std::uint8_t& days : mtc.m_dayTypes) days = CDMtc::kMonday;
          // The entry is passed by pointers, so the three values need named variables that live
          // until the call below returns.
          const std::uint8_t dayType = std::uint8_t(e.dayType), function = CDMtc::kIntroducePlan,
                             plan = std::uint8_t(e.plan);
          // The time matches the hour, minute and second records that the import gets below. An
          // ASSERT may stand here because the function returns nothing; a failure would leave only
          // this setup.
          ASSERT_TRUE(
              mtc.SetTimeTableEntry(0, &dayType, QStringLiteral("07:30:00"), QString(), &function, &plan));
        };
        const bool screen = ScreenTakes(CVMtcTimeTable::kFormType, firmware, setup);
        EXPECT_EQ(
            TranslationTakes(firmware, setup, [] { CTSWandCLF::GetInstance()->GetandSetTimeTable(111); }),
            screen)
            << "the translation";
        // One yes among the four runs is enough. An entry that only the later firmware takes, or
        // that needs days for its type, must still get through the import.
        anyFirmwareAndWeekdays = anyFirmwareAndWeekdays || screen;
      }
    // An import chooses no firmware, and a site file gives no day type's
    // weekdays: what any firmware takes with any weekdays.
    EXPECT_EQ(ImportTakes({QStringLiteral("0040 MTCREQ Y"), QStringLiteral("0570 HOUR 07"),
                           QStringLiteral("0570 MIN 30"), QStringLiteral("0570 SEC 00"),
                           QStringLiteral("0570 DAY %1").arg(e.dayType), QStringLiteral("0570 FNUM 1"),
                           QStringLiteral("0570 PLAN110 %1").arg(e.plan)}),
              anyFirmwareAndWeekdays)
        << "the import";
  }
}

TEST_F(StageAndLimitRangesCrossCheckTest, SwitchedSignsByFirmware) {
  // 8 and 32 are the largest counts taken on the two firmwares, and 9 and 33 the first ones beyond
  // them.
  for (const char* firmware : {"KX513 ISS 1", "47514 ISS 1"})
    for (int signs : {0, 8, 9, 32, 33}) {
      SCOPED_TRACE(QStringLiteral("%1 signs on %2").arg(signs).arg(QLatin1String(firmware)).toStdString());
      const bool firmware47514 = QLatin1String(firmware).startsWith(QLatin1String("47514"));
      // The screen's count box takes what its spin box offers.
      Fresh(firmware);
      MakeSmallestStructure();
      CDInputsOutputs::GetInstance();
      std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(CVStreamsStagesPhasesFrm::kFormType));
      form->LoadFrmData();
      // Setting the text is meant to act as typing does, with the screen passing an acceptable
      // count on to the site data at once.
      qobject_cast<QLineEdit*>(form->Control(CVStreamsStagesPhasesFrm::kSignsId))
          ->setText(QString::number(signs));
      // SaveFrmData is not called here. A count is taken if it has arrived in the site data; a
      // refused one leaves a different number there, so 9 on KX513 does not read back as 9.
      const bool screen = CDSiteData::GetInstance()->GetNoSwitchedSigns() == signs;
      form.reset();
      FlushDeletes();
      EXPECT_EQ(screen, signs <= (firmware47514 ? 32 : 8)) << "the screen";
      EXPECT_EQ(TranslationTakes(
                    firmware,
                    [=] {
                      // The count is written straight into the site data, past the box that limits
                      // it on the screen. This way the translation item really meets values such
                      // as 33 and has to refuse them itself.
                      CDInputsOutputs::GetInstance();
                      CDSiteData::GetInstance()->SetNoSwitchedSigns(std::uint8_t(signs));
                    },
                    [] { CTPhase::GetInstance()->GetandSetSwitchSigns(592, 0); }),
                screen)
          << "the translation";
      // An import chooses no firmware: what any firmware takes.
      EXPECT_EQ(ImportTakes({QStringLiteral("0050 SS %1").arg(signs)}), signs <= 32) << "the import";
    }
}

}  // namespace
