/*
 * Puts the same value through three routes, a form, the translation and the site file importer,
 * and compares their verdicts at every grid point. A point starts with Fresh; as a rule the values
 * are then typed into a form, written straight into the data objects for the translation, and
 * finally written to a small site file. The import comes last because ImportErrors starts a
 * document of its own and so discards what Fresh and the test set up. Each route yields a text,
 * and finding the expected message in it counts as a refusal. The tests also count the screen's
 * refusals, since routes that accepted everything would agree without showing anything.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "datamodel/ConfigDocText.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Stage.h"
#include "facilities/CallCancel.h"
#include "facilities/HurryCall.h"
#include "forms/FormTestSupport.h"
#include "forms/io/CallCancel.h"
#include "forms/io/SignalNames.h"
#include "forms/priority/HurryCall.h"
#include "forms/structure/ModesAndFacilities.h"
#include "forms/structure/PhaseIntergreenTimes.h"
#include "forms/structure/PhaseTimesHandsetRanges.h"
#include "forms/structure/PhaseTimesMin.h"
#include "forms/structure/PhaseTypeandCondition.h"
#include "foundation/PlainTextFile.h"
#include "foundation/TextFormat.h"
#include "import/PimImport.h"
#include "support/TestFiles.h"
#include "translation/HurryandCallCan.h"
#include "translation/Phase.h"
#include "translation/Translate.h"

// For every field whose range depends on other fields, on a grid of values
// and of the fields it depends on: the screen that edits it (its own
// SaveFrmData), the site file importer and the translation take or refuse
// the value alike. Each asks the data object's range function; this shows
// that none of them restates it differently.
namespace {

// Phases are numbered from 0, so 1 is B. With an index other than 0, code that looked at the first
// phase by mistake would miss the value under test.
constexpr int kPhaseB = 1;

// Holds the document, a temporary folder for the site files and the helpers that turn a route into
// text. Tests compare whether a message is present, not the whole text, so errors about other
// fields do not disturb a grid point.
class DependentRangesCrossCheckTest : public ConfigurationTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so ImportErrors can count on a
  // folder to write to.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
  }
  // The signal name changer, the translators and the report texts live outside the fixture and
  // would carry over into the next test, so they are reset before the base class tears down.
  void TearDown() override {
    SetSignalNameChangerForTests({});
    CTPhase::DeleteInstance();
    CTHurryandCallCan::DeleteInstance();
    CTTranslate::ClearReportTexts();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }

  // A new configuration of four phases A to D, four stages 0 to 3 and one
  // stream, for hurry calls, on the hardware the screens check against.
  void Fresh() {
    // Fresh runs once for each grid point, so the source of the previous point is closed before
    // new objects are made. The result wanted from CreateMandatoryObjects is false.
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Murv"));
    CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX513 ISS 1"));
    CDSiteData::GetInstance()->SetHCReqd(1);
    // Levels the Facilities/Modes screen takes: VA 2, fixed time 3, hurry call 1.
    CDSiteData::GetInstance()->SetVAPriorityLevel(2);
    CDSiteData::GetInstance()->SetFTPriorityLevel(3);
    CDSiteData::GetInstance()->SetHCPriorityLevel(1);
    ASSERT_TRUE(StructureChanger::AppendStream());
    // Each turn adds one phase and one stage, so both are numbered 0 to 3. The tests that use
    // phase E or stage 4 as the first value past the junction depend on this count.
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(StructureChanger::AppendRealPhase());
      ASSERT_TRUE(StructureChanger::AppendStage());
    }
    // The translator instances go with the old document, so that the next GetInstance starts anew
    // for this grid point.
    CTPhase::DeleteInstance();
    CTHurryandCallCan::DeleteInstance();
    CTTranslate::ClearReportTexts();
  }

  // The screen's validation text after its boxes are filled.
  template <typename F>
  QString ScreenErrors(const std::function<void(F&)>& fill) {
    std::unique_ptr<F> form(dynamic_cast<F*>(ScreenFactory::Create(F::kFormType)));
    // A function that returns a value cannot use the fatal ASSERT macros, so the check is an
    // EXPECT and the early return keeps a null form from being used.
    EXPECT_NE(form, nullptr);
    if (!form) return {};
    // The order matters: fill runs after ShowForm, so that loading the form does not replace the
    // typed values, and before SaveFrmData, whose checks leave their findings in m_strErrorText.
    // The result of SaveFrmData is not used, because an error in an unrelated field could decide
    // it.
    form->ShowForm(true, 1);
    fill(*form);
    form->SaveFrmData();
    return form->m_strErrorText;
  }
  // The id must belong to a line edit of this form, as the cast is not checked.
  static void Type(CVBaseFrm& form, int id, const QString& text) {
    qobject_cast<QLineEdit*>(form.Control(id))->setText(text);
  }
  // The id must belong to a combo box. Setting the index in code does not emit activated, which Qt
  // keeps for a choice made by the user.
  static void Choose(CVBaseFrm& form, int id, int index) {
    qobject_cast<QComboBox*>(form.Control(id))->setCurrentIndex(index);
  }

  // The import report's error lines of a site file of these records on the
  // junction of Fresh.
  QString ImportErrors(const QStringList& records) {
    // Whatever Fresh and the test put into the data objects does not count here: the phases,
    // stages and stream come from the four records written in front of the caller's. Anything else
    // the importer should know has to be in the records too.
    doc_.CloseSource();
    EXPECT_FALSE(doc_.CreateMandatoryObjects());
    // Pads the screen to 4 columns and the keyword to 10, with 3 blanks between them, so that a
    // value starts after 17 columns. REALPHAS has 8 letters and is therefore followed by two
    // blanks before its 4.
    const auto line = [](const char* screen, const QString& keyword, const QString& value) {
      return QString::fromLatin1(screen).leftJustified(4) + QStringLiteral("   ") +
             keyword.leftJustified(10) + value;
    };
    QByteArray bytes;
    for (const QString& record : QStringList{line("0001", "REALPHAS", "4"), line("0001", "DUMPHAS", "0"),
                                             line("0001", "STAGES", "4"), line("0001", "NUMSTRM", "1")} +
                                     records)
      bytes += record.toLatin1() + "\r\n";
    const QString path = folder_.filePath(QStringLiteral("SITE.PIM"));
    WriteFile(path, bytes);
    PlainTextFile file;
    EXPECT_TRUE(file.Open(path, PlainTextFile::modeRead));
    CPimImport* import = CPimImport::GetInstance();
    EXPECT_TRUE(import->Prepare(file));
    import->Import(path);
    // The errors are fetched before the instance is deleted. Deleting it keeps the errors of this
    // grid point out of the next one.
    const QString errors = import->Errors();
    CPimImport::DeleteInstance();
    file.Close();
    return errors;
  }
  // A record of a screen (its first four columns, its keyword, its value).
  static QString Record(const char* screen, const QString& keyword, const QString& value) {
    // The screen is not padded here, so it must have exactly four characters. A keyword of more
    // than 10 would not be cut either and would push the value out of its column.
    return QString::fromLatin1(screen) + QStringLiteral("   ") + keyword.leftJustified(10) + value;
  }

  // The translation's error lines after the item's values were sent.
  static QString TranslationErrors(const std::function<void()>& send) {
    // Clearing first limits the returned text to what send itself causes.
    CTTranslate::ClearReportTexts();
    send();
    return CTTranslate::GetErrorText();
  }

  // The reference belongs to the current document and should not be kept across Fresh or
  // ImportErrors, which both start another.
  static CDPhase& Phase(int p) { return *CDPhases::GetPhase(p); }
  static QString Number(long long n) { return QString::number(n); }

  // Asserts that the three agree, naming the grid point.
  static void ExpectAgreement(const QString& point, bool screen, bool import, bool translation) {
    // True means refused for all three arguments. The screen is the yardstick: the importer and
    // the translation are each compared with it, which settles the comparison between those two as
    // well.
    SCOPED_TRACE(point.toStdString());
    EXPECT_EQ(import, screen) << "the importer " << (import ? "refuses" : "takes") << " what the screen "
                              << (screen ? "refuses" : "takes");
    EXPECT_EQ(translation, screen) << "the translation " << (translation ? "refuses" : "sends")
                                   << " what the screen " << (screen ? "refuses" : "takes");
  }

  CJyxDoc doc_;
  QTemporaryDir folder_;
};

TEST_F(DependentRangesCrossCheckTest, AMinimumGreenWithinItsPhasesHandsetLimits) {
  // Besides ordinary ranges there are the widest one a byte can hold, a range of the single value
  // 10 and one of two neighbours. For 3 to 60 the values tried are 0, 7, 255, 2, 3, 4, 59, 60 and
  // 61, of which 7, 3, 4, 59 and 60 lie inside.
  const std::pair<int, int> limits[] = {{0, 255}, {3, 60}, {10, 10}, {3, 255}, {60, 61}};
  int refused = 0;
  for (const auto& [low, high] : limits) {
    QList<int> values{0, 7, 255, low - 1, low, low + 1, high - 1, high, high + 1};
    for (const int value : values) {
      // A step past an end can leave the byte range: 0 - 1 is -1 and 255 + 1 is 256. Cast to
      // std::uint8_t they would become 255 and 0, and the data object would hold another value
      // than the one typed.
      if (value < 0 || value > 255) continue;
      const QString point = QStringLiteral("limits %1 to %2, minimum green %3").arg(low).arg(high).arg(value);
      Fresh();
      Phase(kPhaseB).SetMinLimitMinGrn(std::uint8_t(low));
      Phase(kPhaseB).SetMaxLimitMinGrn(std::uint8_t(high));
      // The limits are already in the data object when the form opens; only the value is typed.
      // The message is filled with the phase and both limits, so a refusal that quoted other
      // limits would not match.
      const bool screen = ScreenErrors<CVPhaseTimesMin>([&](CVPhaseTimesMin& form) {
                            Type(form, CVPhaseTimesMin::MinGreenId(kPhaseB), Number(value));
                          }).contains(FormatText(LoadText(40432), {QStringLiteral("B"), low, high}));
      // Set directly, so that the translation meets the value even where the screen refused to
      // store it.
      Phase(kPhaseB).SetMinGreen(std::uint8_t(value));
      // The translation's error lines name the phase, so complaints about the other three phases
      // do not count.
      const bool translation = TranslationErrors([] {
                                 CTPhase::GetInstance()->GetPhaseData(CTPhase::kMinGreen, 41, 0);
                               }).contains(QStringLiteral(", phase B - "));
      // The importer's new document lacks the limits set above, so they travel as records of their
      // own, here ahead of the value. It names a refused record by its keyword in brackets, padded
      // to 10 characters, hence the two blanks after BMETIM11.
      const bool import =
          ImportErrors({Record("0110", "MNMG10", Number(low)), Record("0110", "MXMG10", Number(high)),
                        Record("0110", "BMETIM11", Number(value))})
              .contains(QStringLiteral("[BMETIM11  ]"));
      ExpectAgreement(point, screen, import, translation);
      refused += screen;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, TheHandsetLimitsOfAMinimumGreenInOrder) {
  // Each end is paired with each, 25 pairs in all: 10 have the low limit above the high one, such
  // as 60 and 10, and 5 have equal limits, which is the edge of the rule.
  const int ends[] = {0, 3, 10, 60, 255};
  int refused = 0;
  for (const int low : ends)
    for (const int high : ends) {
      const QString point = QStringLiteral("limits %1 to %2").arg(low).arg(high);
      Fresh();
      const bool screen = ScreenErrors<CVPhaseTimesHandsetRanges>([&](CVPhaseTimesHandsetRanges& form) {
                            Type(form, CVPhaseTimesHandsetRanges::MinGreenLowId(kPhaseB), Number(low));
                            Type(form, CVPhaseTimesHandsetRanges::MinGreenHighId(kPhaseB), Number(high));
                          }).contains(FormatText(LoadText(40012), {QStringLiteral("B")}));
      // Limits refused by the screen cannot be expected in the data object, so both are set by
      // hand before the translation runs.
      Phase(kPhaseB).SetMinLimitMinGrn(std::uint8_t(low));
      Phase(kPhaseB).SetMaxLimitMinGrn(std::uint8_t(high));
      const bool translation = TranslationErrors([] {
                                 CTPhase::GetInstance()->GetPhaseData(CTPhase::kMinLimitMinGreen, 621, 0);
                               }).contains(QStringLiteral(", phase B - "));
      // The rule concerns two records together, so the match is on the wording of the message and
      // not on one keyword in brackets.
      const bool import =
          ImportErrors({Record("0110", "MNMG10", Number(low)), Record("0110", "MXMG10", Number(high))})
              .contains(QStringLiteral("is above the maximum limit"));
      ExpectAgreement(point, screen, import, translation);
      refused += screen;
    }
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, AnIntergreenOnlyBetweenPhasesThatShareNoStage) {
  int refused = 0;
  // With 0 both phases belong to stage 0 and share it; with 1 they have no stage in common. Each
  // case is tried with four stored intergreens, because the verdict can depend on the value as
  // well as on the stages.
  for (const int stageOfB : {0, 1})
    for (const int seconds : {0, 5, 199, 255}) {
      const QString point =
          QStringLiteral("A in stage 0, B in stage %1, %2 s from A to B").arg(stageOfB).arg(seconds);
      Fresh();
      CDStages::GetStage(0)->SetPhase(0, 1);
      CDStages::GetStage(stageOfB)->SetPhase(kPhaseB, 1);
      CDInterGreens::GetInstance()->SetAt(0, kPhaseB, std::uint8_t(seconds));
      // Nothing is typed: the stages and the intergreen are already in the data objects, the form
      // loads them, and SaveFrmData checks what it loaded.
      const bool screen =
          ScreenErrors<CVPhaseIntergreenTimes>([](CVPhaseIntergreenTimes&) {
          }).contains(FormatText(LoadText(40087), {QStringLiteral("A"), QStringLiteral("B"), 0}));
      const bool translation = TranslationErrors([] {
                                 CTPhase::GetInstance()->GetandSetIntergreens(418);
                               }).contains(QStringLiteral(", phase A - "));
      // The screen's verdict is passed in the importer's place too, so that half of the comparison
      // always holds and only the translation is tested. The importer is compared below, for the
      // values it has a verdict on.
      ExpectAgreement(point, screen, screen, translation);
      // A zero intergreen in a site file is not stored, so it has no refusal to agree with.
      if (seconds != 0 && seconds != 255) {
        // The digits after PHI are the stage and then the phase, matching the SetPhase calls
        // above: PHI00 puts A in stage 0, and B gets PHI01 when the stage is shared or PHI11 when
        // it is not. The intergreen record stands ahead of the stage records it depends on.
        const bool import =
            ImportErrors({Record("0140", "IGR01", Number(seconds)),
                          Record("0180", "PHI00", QStringLiteral("1")),
                          Record("0180", QStringLiteral("PHI%1").arg(stageOfB) + u'1', QStringLiteral("1"))})
                .contains(QStringLiteral("[IGR01     ]"));
        ExpectAgreement(point, screen, import, translation);
      }
      refused += screen;
    }
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, TheStartingIntergreenWithinItsLimitsOrNone) {
  const std::pair<int, int> limits[] = {{2, 20}, {0, 255}, {4, 12}, {10, 10}};
  int refused = 0;
  CVModesAndFacilities::SetIoCalls({[](bool, bool) {}, [] {}, [](bool) { return 1; }});
  for (const auto& [low, high] : limits) {
    // The list may name a value twice, as low - 1 is again 1 for the limits 2 to 20; that only
    // repeats a point. Values outside a byte, which arise for 0 to 255, are skipped.
    for (const int value : {0, 1, 255, low - 1, low, low + 1, high - 1, high, high + 1}) {
      if (value < 0 || value > 255) continue;
      const QString point =
          QStringLiteral("limits %1 to %2, starting intergreen %3").arg(low).arg(high).arg(value);
      Fresh();
      CDPhaseCom::GetInstance()->SetMinSIG(std::uint8_t(low));
      CDPhaseCom::GetInstance()->SetMaxSIG(std::uint8_t(high));
      const bool screen = ScreenErrors<CVModesAndFacilities>([&](CVModesAndFacilities& form) {
                            Type(form, CVModesAndFacilities::kStartingIntergreenId, Number(value));
                          }).contains(FormatText(LoadText(40033), {low, high}));
      CDPhaseCom::GetInstance()->SetStartingIG(std::uint8_t(value));
      // Any text at all counts as a refusal here, so the configuration made by Fresh must
      // translate this item without an error of its own.
      const bool translation =
          !TranslationErrors([] { CTPhase::GetInstance()->GetandSetStartingIntergreen(54); }).isEmpty();
      // The value stands ahead of its limits in the file, the reverse of the minimum green test,
      // so agreement here also needs the limits that follow to be taken into account.
      const bool import =
          ImportErrors({Record("0150", "STRTIG", Number(value)), Record("0201", "MNV010", Number(low)),
                        Record("0201", "MXV011", Number(high))})
              .contains(QStringLiteral("[STRTIG    ]"));
      ExpectAgreement(point, screen, import, translation);
      refused += screen;
    }
  }
  CVModesAndFacilities::SetIoCalls({});
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, TheDemandedPhaseOfACallCancelUnit) {
  int refused = 0;
  for (const char* signal : {"", "PB1"})
    for (const char* phase : {"", "A", "D", "E", "Z", "B2", "F2"}) {
      // The junction ends at D, so D is the last phase it has and E the first it lacks. B2 and F2
      // try names of two characters.
      const QString point = QStringLiteral("signal \"%1\", phase \"%2\"").arg(signal, phase);
      Fresh();
      SetSignalNameChangerForTests(
          [](const QString&, const QString&, int, int, char, bool, bool) { return std::uint8_t{0}; });
      const QString screenText = ScreenErrors<CVCallCancel>([&](CVCallCancel& form) {
        Type(form, CVCallCancel::kNameIds[0], QLatin1String(signal));
        Type(form, CVCallCancel::kPhaseIds[0], QLatin1String(phase));
      });
      // The screen has two messages for this field, and either one is a refusal.
      const bool screenRefuses = screenText.contains(FormatText(LoadText(40137), {0})) ||
                                 screenText.contains(FormatText(LoadText(40139), {0}));
      SetSignalNameChangerForTests({});
      CDCallCancel& units = *CDCallCancel::GetInstance();
      // The setters must accept even a phase the junction lacks, such as E, or the translation
      // would have nothing to refuse.
      ASSERT_TRUE(units.SetSignalName(0, QLatin1String(signal)));
      ASSERT_TRUE(units.SetDemandedPhase(0, QLatin1String(phase)));
      // A later unit with a signal, so that unit 0 is sent whatever its own.
      ASSERT_TRUE(units.SetSignalName(1, QStringLiteral("PB2")));
      // Matching row 0 leaves out unit 1, which has a signal but was given no phase by this test.
      const bool translation = TranslationErrors([] {
                                 CTHurryandCallCan::GetInstance()->GetandSetCallCancelTimes(745, 2);
                               }).contains(QStringLiteral(", row 0 - "));
      QStringList records;
      // The signal record is written only when there is a signal. The phase record is always
      // written, because the refusal is looked up under its keyword.
      if (*signal) records << Record("0460", "CCUNTS00", QLatin1String(signal));
      records << Record("0460", "PDEM1", QLatin1String(phase));
      const bool import = ImportErrors(records).contains(QStringLiteral("[PDEM1     ]"));
      ExpectAgreement(point, screenRefuses, import, translation);
      refused += screenRefuses;
    }
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, TheStageOfAHurryCall) {
  int refused = 0;
  for (const char* call : {"", "HC1"})
    for (const char* stage : {"", "0", "3", "4"}) {
      // The stages are 0 to 3, so 3 is the last valid one and 4 is one past the end.
      const QString point = QStringLiteral("call \"%1\", stage \"%2\"").arg(call, stage);
      Fresh();
      SetSignalNameChangerForTests(
          [](const QString&, const QString&, int, int, char, bool, bool) { return std::uint8_t{0}; });
      const QString screenText = ScreenErrors<CVHurryCall>([&](CVHurryCall& form) {
        Type(form, CVHurryCall::BoxId(0, CVHurryCall::kCall), QLatin1String(call));
        Type(form, CVHurryCall::BoxId(0, CVHurryCall::kStage), QLatin1String(stage));
      });
      const bool screen = screenText.contains(FormatText(LoadText(40134), {0})) ||
                          screenText.contains(FormatText(LoadText(40140), {0}));
      SetSignalNameChangerForTests({});
      CDHurryCall& units = *CDHurryCall::GetInstance();
      ASSERT_TRUE(units.SetCallInput(0, QLatin1String(call)));
      // Converting a blank text would give 0, which is a real stage, so a missing stage is stored
      // as kNoStage.
      units.m_stage[0] = *stage ? std::uint8_t(QString::fromLatin1(stage).toInt()) : CDHurryCall::kNoStage;
      const bool translation = TranslationErrors([] {
                                 CTHurryandCallCan::GetInstance()->GetandSetHurryStages(704);
                               }).contains(QStringLiteral(", unit 0 - "));
      // The import does not see the SetHCReqd of Fresh, so a record has to take its place in the
      // file.
      QStringList records{Record("0040", "HCM", QStringLiteral("Y"))};
      if (*stage) records << Record("0520", "HURCAL00", QLatin1String(stage));
      if (*call) records << Record("0520", "HURCAL01", QLatin1String(call));
      const QString importText = ImportErrors(records);
      // With HC1 and no stage, no HURCAL00 record is written, so a refusal cannot quote that
      // keyword and has to show in the line that names the unit.
      const bool import = importText.contains(QStringLiteral("[HURCAL00  ]")) ||
                          importText.contains(QStringLiteral("Hurry call unit 0 "));
      ExpectAgreement(point, screen, import, translation);
      refused += screen;
    }
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, TheHandsetLimitsOfAHurryCallTimeInOrder) {
  const int ends[] = {0, 5, 30, 255};
  int refused = 0;
  for (const int minimum : ends)
    for (const int maximum : ends) {
      const QString point = QStringLiteral("minimum %1, maximum %2").arg(minimum).arg(maximum);
      Fresh();
      // Only the pair of the delay time is typed. Of the 16 pairs tried, 6 have the minimum above
      // the maximum and 4 have both equal.
      const bool screen = ScreenErrors<CVHurryCall>([&](CVHurryCall& form) {
                            Type(form, CVHurryCall::kMinIds[CVHurryCall::kDelayTime], Number(minimum));
                            Type(form, CVHurryCall::kMaxIds[CVHurryCall::kDelayTime], Number(maximum));
                          }).contains(LoadText(40131));
      // The maximum comes first in m_delayLimits, the other way round from the loops; swapped, the
      // pair 5 and 30 would be refused and 30 and 5 taken.
      CDHurryCall::GetInstance()->m_delayLimits = {std::uint8_t(maximum), std::uint8_t(minimum)};
      const bool translation =
          !TranslationErrors([] { CTHurryandCallCan::GetInstance()->GetandSetHurryTimes(609, 3); }).isEmpty();
      const bool import = ImportErrors({Record("0040", "HCM", QStringLiteral("Y")),
                                        Record("0520", "HCDELMAX", Number(maximum)),
                                        Record("0520", "HCDELMIN", Number(minimum))})
                              .contains(QStringLiteral("is above the maximum limit"));
      ExpectAgreement(point, screen, import, translation);
      refused += screen;
    }
  EXPECT_GT(refused, 0);
}

TEST_F(DependentRangesCrossCheckTest, TheAssociatedPhaseATerminationNeeds) {
  int refused = 0;
  // No associated phase takes a different form on each route: -1 in this loop, entry 0 of the
  // screen's list, 255 in the data object and no PHASIN12 record in the file. Phases move up by
  // one entry in the list, so D, index 3, is entry 4.
  for (const int termination : {0, 1, 2})
    for (const int associated : {-1, 0, 3}) {
      const QString point =
          QStringLiteral("termination %1, associated phase %2").arg(termination).arg(associated);
      Fresh();
      const bool screen = ScreenErrors<CVPhaseTypeandCondition>([&](CVPhaseTypeandCondition& form) {
                            Choose(form, CVPhaseTypeandCondition::TerminationId(kPhaseB), termination);
                            Choose(form, CVPhaseTypeandCondition::AssociatedPhaseId(kPhaseB), associated + 1);
                          }).contains(FormatText(LoadText(40085), {termination, QStringLiteral("B")}));
      Phase(kPhaseB).SetTermination(std::uint8_t(termination));
      Phase(kPhaseB).SetAssociatedPhase(associated < 0 ? 255 : std::uint8_t(associated), 1);
      const bool translation = TranslationErrors([] {
                                 CTPhase::GetInstance()->GetPhaseData(CTPhase::kAssociatedPhase, 527, 0);
                               }).contains(QStringLiteral(", phase B - "));
      QStringList records{Record("0080", "PHASIN11", Number(termination))};
      if (associated >= 0) records << Record("0080", "PHASIN12", QString(QChar(u'A' + associated)));
      // The record of the associated phase may be absent, so the match is on a line about the
      // phase and not on a keyword.
      const bool import = ImportErrors(records).contains(QStringLiteral("Phase B has termination"));
      ExpectAgreement(point, screen, import, translation);
      refused += screen;
    }
  EXPECT_GT(refused, 0);
}

}  // namespace
