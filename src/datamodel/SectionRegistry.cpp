/*
 * Keeps one table of the configuration's sections and derives from it the lists by which the
 * document creates, visits and releases their objects. The table and the extra releases are built
 * on first use and shared by all callers. Facility rows start without functions, and BindFacility
 * fills them in place. Each list is a fresh copy of the function pointers bound at that moment, so
 * binding has to come before the list is made. HeaderMap, MandatoryList and the visit lists pass
 * over rows that are not built. The visit lists keep the table order, while the delete and
 * mandatory lists are sorted by numbers of their own.
 */
#include "datamodel/SectionRegistry.h"

#include <algorithm>
#include <cstring>

#include "datamodel/ConfigCrc.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/FieldModifications.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/LampSequence.h"
#include "datamodel/NameReason.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/SpecialInstructions.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Streams.h"
#include "datamodel/TranslateErrors.h"

// To add the section of a class that has become part of the program: replace
// NotBuiltYet() in its row by Singleton<CDClass>(), Collection<CListClass>()
// (the class that has New, GetPointer and DeleteAll), or for "[LslsConfig]"
// SingletonAlwaysSaved<>(); the section of a facility object keeps
// Facility() here and is bound where the facility objects register
// themselves. The mandatory list, the delete list, the header map and the
// save and checksum passes all follow from the row.

namespace {

// Short names that keep each row of the table on one line.
constexpr SectionKind kCollection = SectionKind::Collection;
constexpr SectionKind kSingleton = SectionKind::Singleton;

// In save order, which is also the checksum order; the comment is the
// position. Columns: header, class, kind, registration, mandatory, binding.
// Made on first use, so that the facility objects can bind their rows from
// any start-up code.
std::vector<SectionRow>& Table() {
  // clang-format off
  static std::vector<SectionRow> rows = {
    {"[NameReason]",                 "CDNameReason",               kCollection, 1,  0,  Collection<CDNameReason>()},  // 1
    {"[Phase]",                      "CDPhase",                    kCollection, 9,  0,  Collection<CDPhases>()},  // 2
    {"[Stage]",                      "CDStage",                    kCollection, 7,  0,  Collection<CDStages>()},  // 3
    {"[Stream]",                     "CDStream",                   kCollection, 6,  0,  Collection<CDStreams>()},  // 4
    {"[ProAltIgnore]",               "CDProAltIgnore",             kCollection, 23, 8,  Collection<CDProAltIgnore>()},  // 5
    {"[PriorityTimeSets]",           "CDPriorityTimeSets",         kCollection, 32, 0,  Collection<CDPriorityTimeSets>()},  // 6
    {"[LampSequence]",               "CDLampSequence",             kCollection, 44, 12, Collection<CDLampSequence>()},  // 7
    {"[DFMGroup]",                   "CDDFMGroup",                 kCollection, 48, 0,  Facility()},  // 8
    {"[SerialMova]",                 "CDUtcMovaDetectors",         kCollection, 54, 0,  Facility()},  // 9
    {"[LRTTimeSet]",                 "CDLRTTimeSet",               kCollection, 58, 0,  Facility()},  // 10
    {"[LRTStepData]",                "CDLRTStep",                  kCollection, 59, 0,  Facility()},  // 11
    {"[ScreenNav]",                  "CDScreenNav",                kSingleton,  2,  1,  Singleton<CDScreenNav>()},  // 12
    {"[ConfigGeneral]",              "CDConfigGeneral",            kSingleton,  3,  2,  Singleton<CDConfigGeneral>()},  // 13
    {"[Site Data]:",                 "CDSiteData",                 kSingleton,  4,  3,  Singleton<CDSiteData>()},  // 14
    {"[DMtc]",                       "CDMtc",                      kSingleton,  10, 0,  Facility()},  // 15
    {"[DConditioning]",              "CDConditioning",             kSingleton,  13, 0,  Facility()},  // 16
    {"[DSpecialInstructions]",       "CDSpecialInstructions",      kSingleton,  14, 0,  Singleton<CDSpecialInstructions>()},  // 17
    {"[ClfPlans]",                   "CDClfPlans",                 kSingleton,  11, 0,  Facility()},  // 18
    {"[ClfInfluenceSets]",           "CDClfInfluenceSets",         kSingleton,  12, 0,  Facility()},  // 19
    {"[Lmu]",                        "CDLmu",                      kSingleton,  15, 0,  Facility()},  // 20
    {"[Rlm]",                        "CDRlm",                      kSingleton,  16, 0,  Singleton<CDRlm>()},  // 21
    {"[DConditioningErrors]",        "CDConditioningErrors",       kSingleton,  17, 9,  Facility()},  // 22
    {"[DTranslateErrors]",           "CDTranslateErrors",          kSingleton,  18, 10, Singleton<CDTranslateErrors>()},  // 23
    {"[InterGreenRanges]",           "CDInterGreenRanges",         kSingleton,  19, 5,  Singleton<CDInterGreenRanges>()},  // 24
    {"[InterGreens]",                "CDInterGreens",              kSingleton,  20, 6,  Singleton<CDInterGreens>()},  // 25
    {"[OppConPhases]",               "CDOppConPhases",             kSingleton,  21, 7,  Singleton<CDOppConPhases>()},  // 26
    {"[LinkedFixedTime]",            "CDFixedTimeSteps",           kSingleton,  22, 0,  Facility()},  // 27
    {"[RLF1PhaseDelays]",            "CDRLF1PhaseDelays",          kSingleton,  24, 0,  Singleton<CDRLF1PhaseDelays>()},  // 28
    {"[RLF2PhaseInhibits]",          "CDRLF2PhaseInhibits",        kSingleton,  25, 0,  Singleton<CDRLF2PhaseInhibits>()},  // 29
    {"[TimeSwitchParams]",           "CDTimeSwitchParams",         kSingleton,  26, 0,  Facility()},  // 30
    {"[PhaseDelays]",                "CDPhaseDelays",              kSingleton,  27, 0,  Singleton<CDPhaseDelays>()},  // 31
    {"[UTC/CLF DemandsToConsider]",  "CDDemToCon",                 kSingleton,  28, 0,  Facility()},  // 32
    {"[SdeSaAffectedPhaseDelays]",   "CDSdeSaAffectedPhaseDelays", kSingleton,  29, 0,  Singleton<CDSdeSaAffectedPhaseDelays>()},  // 33
    {"[ManualStepOn]",               "CDManStepOn",                kSingleton,  30, 0,  Facility()},  // 34
    {"[ExtAllRedIndependIntrgrns]",  "CDIndependIntrgrns",         kSingleton,  31, 0,  Facility()},  // 35
    {"[PriorityAllowedEnforcedDems]","CDAllowedEnforcedDemands",   kSingleton,  33, 0,  Facility()},  // 36
    {"[ExtAllRedStgToStgMoves]",     "CDStgToStgMoves",            kSingleton,  34, 0,  Singleton<CDStgToStgMoves>()},  // 37
    {"[UTCSignals]",                 "CDUTCSignals",               kSingleton,  35, 0,  Facility()},  // 38
    {"[UTCGeneral]",                 "CDUTCGeneral",               kSingleton,  36, 0,  Facility()},  // 39
    {"[PriorityEmergency]",          "CDPriorityEmergency",        kSingleton,  37, 0,  Singleton<CDPriorityEmergency>()},  // 40
    {"[FixedTime]",                  "CDFixedTime",                kSingleton,  38, 0,  Facility()},  // 41
    {"[ExtendAllRed]",               "CDExtendAllRed",             kSingleton,  39, 0,  Facility()},  // 42
    {"[SdeSa]",                      "CDSdeSa",                    kSingleton,  40, 0,  Singleton<CDSdeSa>()},  // 43
    {"[I/O]",                        "CDInputsOutputs",            kSingleton,  41, 11, Facility()},  // 44
    {"[ManualMode]",                 "CDManualMode",               kSingleton,  42, 0,  Facility()},  // 45
    {"[HurryCall]",                  "CDHurryCall",                kSingleton,  43, 0,  Facility()},  // 46
    {"[ConditioningTimers]",         "CDConditioningTimers",       kSingleton,  45, 0,  Facility()},  // 47
    {"[FaultFlagCombinations]",      "CDFaultFlags",               kSingleton,  46, 0,  Facility()},  // 48
    {"[GroupDFM]",                   "CDGroupDFM",                 kSingleton,  47, 0,  Facility()},  // 49
    {"[PhaseCommonItems]",           "CDPhaseCom",                 kSingleton,  8,  13, Singleton<CDPhaseCom>()},  // 50
    {"[CallCancel]",                 "CDCallCancel",               kSingleton,  49, 0,  Facility()},  // 51
    {"[DFieldModifications]",        "CDFieldModifications",       kSingleton,  51, 0,  Singleton<CDFieldModifications>()},  // 52
    {"[DImportErrors]",              "CDImportErrors",             kSingleton,  50, 14, Singleton<CDImportErrors>()},  // 53
    {"[SpecialDays]",                "CDSpecialDays",              kSingleton,  52, 0,  Facility()},  // 54
    {"[SpecialWeeks]",               "CDSpecialWeeks",             kSingleton,  53, 0,  Facility()},  // 55
    {"[LslsConfig]",                 "CDLslsConfig",               kSingleton,  55, 0,  Facility()},  // 56
    {"[MOVAData]",                   "CDMOVAData",                 kSingleton,  56, 0,  Facility()},  // 57
    {"[LRTData]",                    "CDLRTData",                  kSingleton,  57, 0,  Facility()},  // 58
    {"[ConfigCrc]",                  "CDConfigCrc",                kSingleton,  5,  4,  ChecksumSection<CDConfigCrc>()},  // 59
  };
  // clang-format on
  return rows;
}

// The lamp load-type tables are released with the configuration, between
// "[LslsConfig]" (registration 55) and "[MOVAData]". They are facility
// objects: their release functions are bound with the facility sections.
std::vector<ExtraRelease>& ExtraTable() {
  // Both entries carry 55, so they are released in the order given here, CLVLoadTypes before
  // CELVLoadTypes. The null pointers stay until BindFacilityRelease replaces them, and DeleteList
  // passes over an entry that is still null.
  static std::vector<ExtraRelease> releases = {
      {"CLVLoadTypes", 55, nullptr},
      {"CELVLoadTypes", 55, nullptr},
  };
  // The reference is to the one shared list, which is how BindFacilityRelease can change an entry
  // that DeleteList later reads.
  return releases;
}

// The create function alone decides. A binding that has a release or visit function but no create
// function counts as not built, and its other functions are never listed.
bool IsBuiltRow(const SectionRow& row) { return row.binding.IsBuilt(); }

}  // namespace

// Hands out the live table, not a copy, with the unbuilt rows included. A caller that holds the
// reference sees later bindings, and has to check IsBuilt before it calls a row's functions.
const std::vector<SectionRow>& SectionRegistry::Rows() { return Table(); }

// Also a live reference: a release pointer in it can be null now and set later.
const std::vector<ExtraRelease>& SectionRegistry::ExtraReleases() { return ExtraTable(); }

// The whole header has to match, case and punctuation included: "[Site Data]:" is found only with
// its colon. A row is returned even when it is not built, so a non-null result does not mean that
// the section can be created.
const SectionRow* SectionRegistry::Find(const QString& header) {
  const std::vector<SectionRow>& rows = Table();
  // A linear search is enough for a table of this size, and it leaves the order of the rows free
  // to mean the save order.
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const SectionRow& row) { return header == QLatin1String(row.header); });
  // The pointer leads into the shared table. It stays valid because rows are changed in place and
  // none is added or removed after the table is made.
  return found != rows.end() ? &*found : nullptr;
}

// Only the binding changes; the kind, registration and mandatory numbers come from the table and
// cannot be set by the facility code. Binding the same header again replaces the earlier
// functions.
bool SectionRegistry::BindFacility(const char* header, const SectionBinding& binding) {
  for (SectionRow& row : Table()) {
    // The text is compared, not the pointer, since the caller's literal may lie at another address
    // than the one in the table. Neither pointer may be null.
    if (std::strcmp(row.header, header) != 0) continue;
    // The binding is replaced as a whole, so an empty one would turn the row back into an unbuilt
    // one.
    row.binding = binding;
    return true;
  }
  // A false result means that nothing was bound, for example because of a misspelt header. The
  // section would then go on being treated as unknown, so the result is worth checking at
  // start-up.
  return false;
}

// Takes the class name, not a section header, because these releases have no row in the section
// table.
bool SectionRegistry::BindFacilityRelease(const char* className, ReleaseFunction release) {
  // The loop does not stop at the first match, so a class listed at several places in the release
  // order would have all its entries bound by one call.
  bool bound = false;
  for (ExtraRelease& extra : ExtraTable()) {
    if (std::strcmp(extra.className, className) != 0) continue;
    extra.release = release;
    bound = true;
  }
  return bound;
}

// Maps a header line to the function that gives the object to read it. Headers of unbuilt sections
// are absent, so looking one up gives the same outcome as an unknown header.
QHash<QString, CreateFunction> SectionRegistry::HeaderMap() {
  QHash<QString, CreateFunction> map;
  for (const SectionRow& row : Table()) {
    // Headers have to be unique in the table: QHash::insert replaces the value of an existing key,
    // so of two rows with the same header the later one would win.
    if (IsBuiltRow(row)) map.insert(QString::fromLatin1(row.header), row.binding.create);
  }
  return map;
}

// Release follows the registration number, not the table position. "[ScreenNav]" is twelfth in the
// table but has registration 2, so it is released right after "[NameReason]" with 1, and well
// before "[Phase]", which is second in the table but has 9.
std::vector<ReleaseFunction> SectionRegistry::DeleteList() {
  // Pointers are sorted instead of the rows, since moving the rows would change the save and
  // checksum order.
  std::vector<const SectionRow*> rows;
  for (const SectionRow& row : Table()) rows.push_back(&row);
  // Rows that shared a number would keep their table order, so the result does not depend on the
  // sorting algorithm.
  std::stable_sort(rows.begin(), rows.end(), [](const SectionRow* a, const SectionRow* b) {
    return a->registration < b->registration;
  });
  std::vector<ReleaseFunction> list;
  for (const SectionRow* row : rows) {
    if (IsBuiltRow(*row)) list.push_back(row->binding.release);
    // This loop stands outside the test for a built row: the load-type tables are released at
    // place 55 even while "[LslsConfig]" itself is unbound. An entry whose number matched no row
    // would never be reached, so a renumbered row needs its extra releases renumbered too.
    for (const ExtraRelease& extra : ExtraTable()) {
      if (extra.after == row->registration && extra.release != nullptr) list.push_back(extra.release);
    }
  }
  return list;
}

// Gives the create functions of the sections that have a mandatory number, lowest first:
// "[ScreenNav]" 1, "[ConfigGeneral]" 2, "[Site Data]:" 3, then "[ConfigCrc]" 4, although the
// checksum row is the last of the table.
std::vector<CreateFunction> SectionRegistry::MandatoryList() {
  std::vector<const SectionRow*> rows;
  for (const SectionRow& row : Table()) {
    // Zero means not mandatory and must be dropped before the sort, or those rows would come
    // first. An unbuilt row leaves a gap that does no harm: while 9 is unbound, 10 simply follows
    // 8.
    if (row.mandatory > 0 && IsBuiltRow(row)) rows.push_back(&row);
  }
  // Only the order of the numbers counts, so they need not be consecutive.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SectionRow* a, const SectionRow* b) { return a->mandatory < b->mandatory; });
  std::vector<CreateFunction> list;
  for (const SectionRow* row : rows) list.push_back(row->binding.create);
  return list;
}

namespace {
// Collects the visit functions of one kind in table order without sorting. That order decides both
// the layout of the saved file and the checksum, so moving a row changes both.
std::vector<VisitFunction> VisitList(SectionKind kind) {
  std::vector<VisitFunction> list;
  for (const SectionRow& row : Table()) {
    // The visit pointer needs its own test because the checksum row is a built singleton with a
    // null visit function; listing it would make a pass call a null pointer.
    if (row.kind == kind && IsBuiltRow(row) && row.binding.visit != nullptr)
      list.push_back(row.binding.visit);
  }
  return list;
}
}  // namespace

// Runs from "[ScreenNav]" onwards and leaves out "[ConfigCrc]".
std::vector<VisitFunction> SectionRegistry::SingletonList() { return VisitList(SectionKind::Singleton); }

// The collection rows stand before all singleton rows in the table, so visiting this list first
// and the singleton list second gives the table order. A new collection row has to be placed among
// them to keep that true.
std::vector<VisitFunction> SectionRegistry::CollectionList() { return VisitList(SectionKind::Collection); }
