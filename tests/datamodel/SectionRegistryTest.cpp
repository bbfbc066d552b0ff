/*
 * Compares the section registry with fixed lists of headers and then uses its functions to create,
 * save, load and release the objects. A row ties a header to its kind, its registration and
 * mandatory numbers and a binding, and the header map and the create, visit and release lists are
 * checked against those rows. The objects are shared, so the tests that create them also run the
 * release list. The last test takes sections through the helpers of SectionRoundTrip, with the
 * mandatory objects present, since a section is saved and loaded beside them.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "datamodel/ConfigCrc.h"
#include "datamodel/SectionRegistry.h"
#include "datamodel/UnreadLines.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

// The order in which a configuration's sections are written.
const QStringList kSaveOrder = {"[NameReason]",
                                "[Phase]",
                                "[Stage]",
                                "[Stream]",
                                "[ProAltIgnore]",
                                "[PriorityTimeSets]",
                                "[LampSequence]",
                                "[DFMGroup]",
                                "[SerialMova]",
                                "[LRTTimeSet]",
                                "[LRTStepData]",
                                "[ScreenNav]",
                                "[ConfigGeneral]",
                                "[Site Data]:",
                                "[DMtc]",
                                "[DConditioning]",
                                "[DSpecialInstructions]",
                                "[ClfPlans]",
                                "[ClfInfluenceSets]",
                                "[Lmu]",
                                "[Rlm]",
                                "[DConditioningErrors]",
                                "[DTranslateErrors]",
                                "[InterGreenRanges]",
                                "[InterGreens]",
                                "[OppConPhases]",
                                "[LinkedFixedTime]",
                                "[RLF1PhaseDelays]",
                                "[RLF2PhaseInhibits]",
                                "[TimeSwitchParams]",
                                "[PhaseDelays]",
                                "[UTC/CLF DemandsToConsider]",
                                "[SdeSaAffectedPhaseDelays]",
                                "[ManualStepOn]",
                                "[ExtAllRedIndependIntrgrns]",
                                "[PriorityAllowedEnforcedDems]",
                                "[ExtAllRedStgToStgMoves]",
                                "[UTCSignals]",
                                "[UTCGeneral]",
                                "[PriorityEmergency]",
                                "[FixedTime]",
                                "[ExtendAllRed]",
                                "[SdeSa]",
                                "[I/O]",
                                "[ManualMode]",
                                "[HurryCall]",
                                "[ConditioningTimers]",
                                "[FaultFlagCombinations]",
                                "[GroupDFM]",
                                "[PhaseCommonItems]",
                                "[CallCancel]",
                                "[DFieldModifications]",
                                "[DImportErrors]",
                                "[SpecialDays]",
                                "[SpecialWeeks]",
                                "[LslsConfig]",
                                "[MOVAData]",
                                "[LRTData]",
                                "[ConfigCrc]"};

// The objects every configuration must have, in the order they are created.
const QStringList kMandatory = {
    "[ScreenNav]",   "[ConfigGeneral]", "[Site Data]:",       "[ConfigCrc]",           "[InterGreenRanges]",
    "[InterGreens]", "[OppConPhases]",  "[ProAltIgnore]",     "[DConditioningErrors]", "[DTranslateErrors]",
    "[I/O]",         "[LampSequence]",  "[PhaseCommonItems]", "[DImportErrors]"};

TEST(SectionRegistry, RowsStandInSaveOrderWithTheChecksumSectionLast) {
  QStringList headers;
  for (const SectionRow& row : SectionRegistry::Rows()) headers << QString::fromLatin1(row.header);
  EXPECT_EQ(headers, kSaveOrder);
  const auto& rows = SectionRegistry::Rows();
  // Everything from the first singleton row to the end must be a singleton, which means that the
  // collections stand together at the front. A collection row added behind a singleton fails here.
  const auto firstSingleton = std::find_if(
      rows.begin(), rows.end(), [](const SectionRow& r) { return r.kind == SectionKind::Singleton; });
  EXPECT_TRUE(std::all_of(firstSingleton, rows.end(),
                          [](const SectionRow& r) { return r.kind == SectionKind::Singleton; }));
}

TEST(SectionRegistry, RegistrationAndMandatoryPlacesAreEachUsedOnce) {
  std::vector<int> registrations;
  // One empty slot per mandatory section. The numbers in the rows count from 1, and 0 marks a
  // section that is not mandatory, so number n fills slot n - 1.
  QStringList mandatory(kMandatory.size());
  for (const SectionRow& row : SectionRegistry::Rows()) {
    registrations.push_back(row.registration);
    if (row.mandatory > 0) {
      // This must stop the test, because a larger number would index past the end of the list on
      // the next lines.
      ASSERT_LE(row.mandatory, mandatory.size()) << row.header;
      // A slot already filled means that two rows carry the same number. A number that no row uses
      // leaves its slot empty, and the comparison at the end then fails.
      EXPECT_TRUE(mandatory[row.mandatory - 1].isEmpty()) << row.header;
      mandatory[row.mandatory - 1] = QString::fromLatin1(row.header);
    }
  }
  std::sort(registrations.begin(), registrations.end());
  // After sorting, the numbers must read 1, 2, 3 and so on. A duplicate or a gap breaks this: 1,
  // 2, 2 has 2 where 3 is due.
  for (int i = 0; i < static_cast<int>(registrations.size()); ++i) EXPECT_EQ(registrations[i], i + 1);
  EXPECT_EQ(mandatory, kMandatory);
}

TEST(SectionRegistry, ListsHoldOnlyTheSectionsOfBuiltClasses) {
  int built = 0;
  int builtMandatory = 0;
  int builtSingletons = 0;
  int builtCollections = 0;
  for (const SectionRow& row : SectionRegistry::Rows()) {
    if (!row.binding.IsBuilt()) continue;
    ++built;
    // Counted before the visit check, because a section without a visit function can still be
    // mandatory. It belongs to the mandatory list but to neither the singleton nor the collection
    // list.
    if (row.mandatory > 0) ++builtMandatory;
    if (row.binding.visit == nullptr) continue;
    ++(row.kind == SectionKind::Singleton ? builtSingletons : builtCollections);
  }
  // The map is keyed by header, so two built rows with the same header would make it smaller than
  // the count.
  EXPECT_EQ(SectionRegistry::HeaderMap().size(), built);
  EXPECT_EQ(static_cast<int>(SectionRegistry::MandatoryList().size()), builtMandatory);
  EXPECT_EQ(static_cast<int>(SectionRegistry::SingletonList().size()), builtSingletons);
  EXPECT_EQ(static_cast<int>(SectionRegistry::CollectionList().size()), builtCollections);
  // Only a lower bound: the release list may hold more functions than there are built sections.
  EXPECT_GE(SectionRegistry::DeleteList().size(), static_cast<size_t>(built));
}

TEST(SectionRegistry, TheChecksumSectionIsCreatedAndReleasedButNotSavedThroughTheLists) {
  const SectionRow* row = SectionRegistry::Find(QStringLiteral("[ConfigCrc]"));
  ASSERT_NE(row, nullptr);
  // Without a visit function the section is in neither list used for saving, yet its row, its
  // create function and its release function exist.
  EXPECT_EQ(row->binding.visit, nullptr);
  CDConfigItem* created = SectionRegistry::HeaderMap().value(QStringLiteral("[ConfigCrc]"))();
  EXPECT_NE(created, nullptr);
  EXPECT_EQ(created, CDConfigCrc::GetPointer());
  // The whole list is run, whether or not the objects exist, so a release function has to cope
  // with an absent object.
  for (ReleaseFunction release : SectionRegistry::DeleteList()) release();
  EXPECT_EQ(CDConfigCrc::GetPointer(), nullptr);
  // Headers are matched with regard to upper and lower case.
  EXPECT_EQ(SectionRegistry::Find(QStringLiteral("[configcrc]")), nullptr);
}

}  // namespace

namespace {

// Every section of the registry, as a new object of its class saves it,
// reads back into a new object with no line left out and saves the same.
TEST(SectionRegistry, EverySectionANewObjectSavesReadsBackWithNoLineLeftOut) {
  const auto releaseAll = [] {
    for (ReleaseFunction release : SectionRegistry::DeleteList()) release();
  };
  int walked = 0;
  for (const SectionRow& row : SectionRegistry::Rows()) {
    // Rows without a class have nothing to create, and rows without a visit function, such as the
    // checksum section, are not saved through the lists.
    if (!row.binding.IsBuilt() || row.binding.visit == nullptr) continue;
    SCOPED_TRACE(row.header);
    releaseAll();
    // The mandatory objects are created before the one under test, so that both the saving and the
    // loading half start from the same surroundings.
    for (CreateFunction create : SectionRegistry::MandatoryList()) create();
    CDConfigItem* made = row.binding.create();
    ASSERT_NE(made, nullptr);
    const QString saved = SectionRoundTrip::Save(*made);
    if (saved.isEmpty()) continue;  // a new object with nothing to keep writes no section
    ++walked;
    // The load below drops everything up to the first line break, which is right only if the text
    // begins with the header line.
    ASSERT_TRUE(saved.startsWith(QLatin1String(row.header))) << saved.left(40).toStdString();
    // The loaded object must get its values from the text alone, so the first set of objects is
    // released. Only the saved text is used from here on, not the made pointer.
    releaseAll();
    for (CreateFunction create : SectionRegistry::MandatoryList()) create();
    // Messages from creating and saving are forgotten here, so the count below covers the second
    // half only.
    Ui().ClearRecord();
    UnreadLineLog log;
    // Recording lasts as long as this object lives, to the end of the loop pass, so it has to
    // stand before the load.
    const UnreadLineLog::Scope recording(log);
    CDConfigItem* loaded = row.binding.create();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SectionRoundTrip::Load(*loaded, saved.mid(saved.indexOf(u'\n') + 1)), 0);
    // The streamed text is evaluated only when the check fails, so the first line is fetched only
    // from a log that has one.
    EXPECT_TRUE(log.IsEmpty()) << log.Lines()[0].line.toStdString();
    EXPECT_EQ(Ui().CountShown(42049), 0);
    EXPECT_EQ(SectionRoundTrip::Save(*loaded), saved);
  }
  // The objects of the last pass are still alive and would otherwise be found by the tests that
  // follow.
  releaseAll();
  // Every section of the file format but a few that a new object leaves out.
  EXPECT_GE(walked, 50) << walked;
}

}  // namespace
