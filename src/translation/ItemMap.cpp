/*
 * Maps each configuration item id to the code that builds its content. Small builder functions
 * share one signature, so the table can hold their addresses next to an id range, a label, a
 * storage form and one selector per id. A builder fetches the translator instances it needs, calls
 * an operation with the item id and often the selector, and puts the result in the field of
 * ItemBuild that suits its type. Lookups go through an index made once from the table, which turns
 * an id into its entry and selector. A builder that cannot get its translator leaves the build as
 * it was.
 */
#include "translation/ItemMap.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "translation/BusandEv.h"
#include "translation/General.h"
#include "translation/HurryandCallCan.h"
#include "translation/InputOutput.h"
#include "translation/LRT.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Sde.h"
#include "translation/Stage.h"
#include "translation/UtcMova.h"
#include "translation/Utills.h"
#include "translation/ZipConfiguration.h"

namespace {

// ---------------------------------------------------------------- builders

void Take(ItemBuild& build, const ByteArray& result) { build.bytes = result; }
// The overload is picked at compile time from the operation's return type, so the builder
// templates need no knowledge of storage forms. An entry whose store column says Words, such as
// item 564, therefore needs an operation that returns a WordArray. Only this one field is assigned
// and the other fields of the build keep what they had.
void Take(ItemBuild& build, const WordArray& result) { build.words = result; }
// Serves entries marked Dwords, such as item 383. Changing the return type of a translator
// operation moves its result to another field without any edit here, so the entry's store column
// has to be changed together with it or the two will name different fields.
void Take(ItemBuild& build, const UIntArray& result) { build.dwords = result; }
// Takes a single number instead of an array, as for items 528 to 531, which are stored as
// DwordValue. A narrower unsigned return type also lands here through the normal integer
// conversion, so the width that gets stored is decided by the entry's store column and not by this
// overload.
void Take(ItemBuild& build, std::uint32_t result) { build.value = result; }

// An operation that takes the item id alone.
template <class Translator, auto Operation>
void Plain(unsigned itemId, ItemSelector /*selector*/, ItemBuild& build) {
  // The operation is a template argument, so each pairing of class and method becomes its own
  // plain function whose address fits the table. The id is the only thing that tells calls apart:
  // items 565 and 567 both run GetandSetCallCancelMasks, one with 565 and the other with 567. With
  // no translator instance nothing is taken and the build stays untouched.
  if (Translator* translator = Translator::GetInstance()) Take(build, (translator->*Operation)(itemId));
}

// An operation that takes the item id and the selector's kind.
template <class Translator, auto Operation>
void Typed(unsigned itemId, ItemSelector selector, ItemBuild& build) {
  // The kind separates items that share one operation. Item 36 is the second id of the range 35 to
  // 37, so it gets the second selector and the call is GetandStoreStreamPelTimesData(36, 3). Kinds
  // may repeat inside a range: items 570 and 571 both pass 1, and there the id is the only
  // difference between the two calls.
  if (Translator* translator = Translator::GetInstance())
    Take(build, (translator->*Operation)(itemId, selector.kind));
}

// An operation that takes the selector's kind before the item id.
template <class Translator, auto Operation>
void KindFirst(unsigned itemId, ItemSelector selector, ItemBuild& build) {
  // Exists because GetandStoreExtRedTimes and GetandSetPhaseDelays take their arguments the other
  // way round. Item 330 has kind 1, so the call is GetandSetPhaseDelays(1, 330). Both arguments
  // are numbers, so choosing Typed for such an operation could still compile and would swap id and
  // kind; check the parameter order before adding an entry.
  if (Translator* translator = Translator::GetInstance())
    Take(build, (translator->*Operation)(selector.kind, itemId));
}

// CTPhase::GetPhaseData: the selector's kind and index.
void PhaseData(unsigned itemId, ItemSelector selector, ItemBuild& build) {
  // The item id sits between the kind and the index in this call. Kind 1 runs over two separate id
  // ranges: items 260 to 263 use indexes 0 to 3, and items 390 to 393 carry on with 4 to 7. The
  // range 390 to 400 then switches to kind 3 at item 394 with index 1, while index 0 of that kind
  // belongs to item 338.
  if (CTPhase* phase = CTPhase::GetInstance())
    build.bytes = phase->GetPhaseData(selector.kind, itemId, selector.index);
}

// Item 515: CTInputOutput::GetandSetOutputPorts as a dword from KX513 issue
// 1, CTInputOutput::GetandSetPortDirections as a word before it.
void OutputPorts(unsigned itemId, ItemSelector /*selector*/, ItemBuild& build) {
  // One item id has two layouts, so the storage form cannot be fixed in the table alone. The entry
  // declares Dwords, and this builder replaces that when the older layout applies. Both layouts
  // come from the same translator, which is why it is fetched before the firmware is looked at.
  CTInputOutput* io = CTInputOutput::GetInstance();
  // Leaving here comes before any change to the store, so without a translator the build keeps
  // both its declared form and its content.
  if (!io) return;
  // The firmware is asked for directly because the limit here is for part KX513, whereas the other
  // version-dependent builders in this table use the newFirmware flag for part 47514. The two
  // conditions are separate and must not be exchanged.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // The pointer is tested first because the version check is a call on that object. A missing
  // general configuration counts as older firmware and so takes the word layout in the other
  // branch.
  if (general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 1)) {
    // No store change is needed in this branch, since the entry for item 515 already says Dwords.
    build.dwords = io->GetandSetOutputPorts(itemId);
  } else {
    // Form and field have to change together. The result below goes into words while dwords is not
    // filled, so leaving the store at the table's Dwords would make the build point at the field
    // that holds nothing from this call.
    build.store = ItemStore::Words;
    // Calls a different operation from the branch above, though with the same item id, so the
    // older layout is a separate set of values and not a narrowed copy of the dwords.
    build.words = io->GetandSetPortDirections(itemId);
  }
}

// Items 536-538: the phases' demand flags (CTPhase::GetandSetDemands), then
// the stages' (CTStage::GetandSetDemands), both of the selector's kind.
void StageDemands(unsigned itemId, ItemSelector selector, ItemBuild& build) {
  // Two translators contribute to one item, so the Typed template, which knows a single class and
  // a single operation, cannot serve here. The kind follows the position in the range: item 536
  // passes 0, item 537 passes 1 and item 538 passes 2, and both translators receive the same one.
  CTPhase* phase = CTPhase::GetInstance();
  // Fetched before either operation runs, so that the test below can decide on both instances at
  // once.
  CTStage* stage = CTStage::GetInstance();
  // Requires both instances, so the item gets either two dwords or nothing; a lone value would
  // leave the reader unable to tell a phase mask from a stage mask. The position is the meaning:
  // element 0 comes from the phases and element 1 from the stages. A braced list is evaluated from
  // left to right, so the phase operation also runs first. Swapping the two calls would change the
  // stored layout and the order of the calls.
  if (phase && stage)
    build.dwords = {phase->GetandSetDemands(itemId, selector.kind),
                    stage->GetandSetDemands(itemId, selector.kind)};
}

// Item 925 from 47514 issue 1: the exceptional stages.
void ExceptionalStages(unsigned itemId, ItemSelector selector, ItemBuild& build) {
  // On older firmware the builder returns before the translator is touched, so GetandSetDemands is
  // not run for this item and the dwords stay unset. The flag must therefore be set in the build
  // before the builder is called.
  if (!build.newFirmware) return;
  // Uses the same stage operation as items 536 to 538, but with kind 3, which those items do not
  // use. The braces turn the single result into a list of one element, so the item is stored as an
  // array like its Dwords entry says, and not through the value field.
  if (CTStage* stage = CTStage::GetInstance())
    build.dwords = {stage->GetandSetDemands(itemId, selector.kind)};
}

// Item 774: the red lamp monitoring sensors, else under last red on a Murv
// the LF disable flags, else empty.
void RlmSensors(unsigned itemId, ItemSelector /*selector*/, ItemBuild& build) {
  // The lamp monitor supplies both possible contents of this item, so one instance check covers
  // the two branches further down. Which operation runs depends on the site data, and at most one
  // of them is called for a build.
  CTLampMon* lampMon = CTLampMon::GetInstance();
  // Without the translator neither operation can run, so the site settings are not read and the
  // bytes stay as they were.
  if (!lampMon) return;
  // The pointer may be null and is checked where it is used, not here with an early return. That
  // matters because the last red test is a static call that does not need this pointer, so it is
  // still made when there is no site data object.
  const CDSiteData* site = CDSiteData::GetPointer();
  // The order of the two tests sets the priority: when red lamp monitoring is required, its
  // sensors are stored even if the last red condition also holds. Reversing the tests would give
  // such a site the LF disable flags under the same item id. If neither test passes, no operation
  // is called and no bytes are assigned.
  if (site && site->GetRLMReqd())
    build.bytes = lampMon->GetandSetRlmSensors(itemId);
  else if (CDSiteData::IsLastRedReqdMurv())
    build.bytes = lampMon->GetandSetLastRedLFDisable(itemId);
}

// Item 880: the PHS conflict table, from the phase translator's conflicts.
void PhsConflictData(unsigned itemId, ItemSelector /*selector*/, ItemBuild& build) {
  // The lamp monitor makes the table but takes the conflicts from another translator, which is why
  // this item has its own builder and does not use the Plain template.
  CTLampMon* lampMon = CTLampMon::GetInstance();
  // Passed on to the lamp monitor below, which makes this builder the place where the two
  // translators meet; neither instance is kept after the call.
  CTPhase* phase = CTPhase::GetInstance();
  // Both checks are needed before the call, because the phase translator is handed over by
  // reference and a null pointer must not be dereferenced. If either instance is missing, the item
  // receives no bytes.
  if (lampMon && phase) build.bytes = lampMon->GetandSetPhsConflictData(itemId, *phase);
}

// Fixed content from firmware 47514 issue 1 on; empty before it.
template <std::uint8_t... kBytes>
void NewFirmwareBytes(unsigned /*itemId*/, ItemSelector /*selector*/, ItemBuild& build) {
  // The template arguments become the bytes in the order written, so NewFirmwareBytes<41, 0>
  // stores two bytes, 41 and then 0, and the same pair is given to items 810, 811 and 812. Four
  // zeros, as for item 864, are real content of four bytes and differ from an empty item. The
  // arguments are 8-bit, so a constant above 255 is rejected by the compiler and has to be split
  // into bytes by hand.
  if (build.newFirmware) build.bytes = {kBytes...};
}

// The counts of the configuration's collections; "last" values are the count
// less 1, modulo 256.
void PhaseCount(unsigned, ItemSelector, ItemBuild& build) { build.value = CDPhases::NumPhases(); }
// The collection counts come from static calls, so unlike the translator builders this one has no
// instance to test and sets the value each time it runs.
void LastPhase(unsigned, ItemSelector, ItemBuild& build) {
  // The cast keeps the result within the one byte that the entry stores. With 12 phases the value
  // is 11. With none, the subtraction wraps and the cast gives 255, so an empty collection does
  // not look like a last phase of 0, which is the result for exactly one phase.
  build.value = std::uint8_t(CDPhases::NumPhases() - 1);
}
// Kept apart from RealPhaseMask because items 520 and 521 differ only in which count they start
// from: this one takes the total that item 518 also reports.
void PhaseMask(unsigned, ItemSelector, ItemBuild& build) {
  // The helper is given the number of phases and not the last phase number, so the subtraction
  // used in LastPhase must not be repeated here. The entry stores the result as a DwordValue, one
  // 32-bit number and not an array.
  build.value = CTUtills::GetLowBitsMask(CDPhases::NumPhases());
}
// Feeds item 521, which leaves out the dummy phases. A configuration without dummies gives equal
// counts, and then items 520 and 521 hold the same mask.
void RealPhaseMask(unsigned, ItemSelector, ItemBuild& build) {
  // Relies on a count alone, so the mask carries no information about which phases are real. It
  // can only match the real phases if they are numbered before the dummy ones.
  build.value = CTUtills::GetLowBitsMask(CDPhases::NumRealPhases());
}
// Item 541 holds the plain count and item 542 the number of the last stage. Both come from
// NumStages, so a change to what counts as a stage moves the two items together.
void StageCount(unsigned, ItemSelector, ItemBuild& build) { build.value = CDStages::NumStages(); }
// Separate from CTStage::GetandSetLastStage, which fills item 596 through the translator; this
// builder works from the collection's size alone.
void LastStage(unsigned, ItemSelector, ItemBuild& build) {
  // With 8 stages this gives 7, and with 1 stage it gives 0. With no stages it gives 255, so a
  // reader of item 542 should look at the count in item 541 before using this as a stage number.
  build.value = std::uint8_t(CDStages::NumStages() - 1);
}
// Fills item 543. The value field is a 32-bit number, while the entry asks for a ByteValue, so the
// count is expected to fit in one byte.
void StreamCount(unsigned, ItemSelector, ItemBuild& build) { build.value = CDStreams::NumStreams(); }
// Works from the number of streams and does not call CTStage::GetandSetLastStream, which is the
// source of item 604. A change to one of the two items does not carry over to the other.
void LastStream(unsigned, ItemSelector, ItemBuild& build) {
  // Streams are numbered from 0 here, as the subtraction shows: 2 streams give 1 as the last one.
  // A count of 0 wraps to 255.
  build.value = std::uint8_t(CDStreams::NumStreams() - 1);
}

// The version of the item layout this translation writes.
constexpr std::uint8_t kCompatibilityNumber = 5;
// Set for every firmware, with no test of newFirmware, so a reader can find the layout number in
// item 806 before it interprets items whose content depends on the version. Raise the constant
// when the layout of the written items changes.
void CompatibilityNumber(unsigned, ItemSelector, ItemBuild& build) { build.value = kCompatibilityNumber; }

// ---------------------------------------------------------------- the map

// clang-format off
const ItemMapEntry kItemMap[] = {
    // Fixed and composite items.
    {518, 518, "Total Number of Phases", &PhaseCount, ItemStore::ByteValue, {}},
    {519, 519, "Last Phase Number", &LastPhase, ItemStore::ByteValue, {}},
    {520, 520, "Configured Phase Mask (Real and Dummy)", &PhaseMask, ItemStore::DwordValue, {}},
    {521, 521, "Configured Phase Mask (Real only)", &RealPhaseMask, ItemStore::DwordValue, {}},
    {541, 541, "Number of Stages Configured", &StageCount, ItemStore::ByteValue, {}},
    {542, 542, "Last Configured Stage", &LastStage, ItemStore::ByteValue, {}},
    {543, 543, "Number of Streams", &StreamCount, ItemStore::ByteValue, {}},
    {544, 544, "Last Configured Stream", &LastStream, ItemStore::ByteValue, {}},
    {806, 806, "Configuration Compatibility Number", &CompatibilityNumber, ItemStore::ByteValue, {}},
    {788, 788, "Error counters' increment size", &NewFirmwareBytes<2>, ItemStore::Bytes, {}},
    {789, 789, "Error counters' decrement size", &NewFirmwareBytes<1>, ItemStore::Bytes, {}},
    {797, 797, "Main (Primary) CPU value", &NewFirmwareBytes<23, 0>, ItemStore::Bytes, {}},
    {810, 812, "Phase Bus Processor's correspondence fail limit", &NewFirmwareBytes<41, 0>, ItemStore::Bytes, {}},
    {864, 864, "Greens Correspondence", &NewFirmwareBytes<0, 0, 0, 0>, ItemStore::Bytes, {}},
    {881, 881, "PHS Config Data 2", &NewFirmwareBytes<41, 0, 2, 1, 41, 0, 2, 1>, ItemStore::Bytes, {}},
    {882, 882, "LSLS Config Data 1", &NewFirmwareBytes<132, 3, 132, 3, 132, 3, 132, 3>, ItemStore::Bytes, {}},
    {896, 896, "Correspondence Fail Limit", &NewFirmwareBytes<31, 0>, ItemStore::Bytes, {}},
    // Written (or removed) by the safety checksum after the defaults overwrite.
    {898, 898, "Safety Data Checksum", nullptr, ItemStore::FreshHeader, {}},
    // From KX513 issue 1: CTInputOutput::GetandSetOutputPorts as 32-bit words;
    // before it CTInputOutput::GetandSetPortDirections as 16-bit words.
    {515, 515, "CTInputOutput::GetandSetOutputPorts / GetandSetPortDirections", &OutputPorts, ItemStore::Dwords, {}},
    // [0] CTPhase::GetandSetDemands, [1] CTStage::GetandSetDemands, both with the selector.
    {536, 538, "CTPhase::GetandSetDemands + CTStage::GetandSetDemands", &StageDemands, ItemStore::Dwords, {{{0}, {1}, {2}}}},
    // From 47514 issue 1 only.
    {925, 925, "CTStage::GetandSetDemands", &ExceptionalStages, ItemStore::Dwords, {{{3}}}},
    // Red lamp monitoring: GetandSetRlmSensors; else last red on a Murv controller:
    // GetandSetLastRedLFDisable; else empty.
    {774, 774, "CTLampMon::GetandSetRlmSensors / GetandSetLastRedLFDisable", &RlmSensors, ItemStore::Bytes, {}},
    {836, 836, "CTZipConfiguration::ZipConfig", &Plain<CTZipConfiguration, &CTZipConfiguration::ZipConfig>, ItemStore::BytesChunked, {}},
    {837, 837, "CTZipConfiguration::GetandSetConfigCrc", &Plain<CTZipConfiguration, &CTZipConfiguration::GetandSetConfigCrc>, ItemStore::Dwords, {}},
    {880, 880, "CTLampMon::GetandSetPhsConflictData", &PhsConflictData, ItemStore::Bytes, {}},

    // One translator call per item.
    {1, 1, "CTGeneral::GetandSetFirmwareId", &Plain<CTGeneral, &CTGeneral::GetandSetFirmwareId>, ItemStore::Bytes, {{}}},
    {35, 37, "CTStage::GetandStoreStreamPelTimesData", &Typed<CTStage, &CTStage::GetandStoreStreamPelTimesData>, ItemStore::Bytes, {{{2}, {3}, {4}}}},
    {41, 41, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{0, 0}}}},
    {43, 43, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{2, 0}}}},
    {46, 46, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{5, 0}}}},
    {47, 47, "CTGeneral::GetandSetPIRtimers", &Typed<CTGeneral, &CTGeneral::GetandSetPIRtimers>, ItemStore::Bytes, {{{0}}}},
    {50, 50, "CTSde::GetandSetExtraClearanceTimes", &Plain<CTSde, &CTSde::GetandSetExtraClearanceTimes>, ItemStore::Bytes, {{}}},
    {54, 54, "CTPhase::GetandSetStartingIntergreen", &Plain<CTPhase, &CTPhase::GetandSetStartingIntergreen>, ItemStore::Bytes, {{}}},
    {55, 55, "CTStage::GetandSetWindowTimes", &Plain<CTStage, &CTStage::GetandSetWindowTimes>, ItemStore::Bytes, {{}}},
    {56, 56, "CTStage::GetandSetLinkedFT", &Typed<CTStage, &CTStage::GetandSetLinkedFT>, ItemStore::Bytes, {{{0}}}},
    {74, 74, "CTStage::GetandStoreStreamPelTimesData", &Typed<CTStage, &CTStage::GetandStoreStreamPelTimesData>, ItemStore::Bytes, {{{0}}}},
    {81, 83, "CTHurryandCallCan::GetandSetHurryTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryTimes>, ItemStore::Bytes, {{{0}, {1}, {2}}}},
    {87, 88, "CTHurryandCallCan::GetandSetCallCancelTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelTimes>, ItemStore::Bytes, {{{0}, {1}}}},
    {91, 93, "CTBusandEv::GetandSetPriMaxInhExtTimes", &Typed<CTBusandEv, &CTBusandEv::GetandSetPriMaxInhExtTimes>, ItemStore::Bytes, {{{2}, {0}, {1}}}},
    {94, 96, "CTBusandEv::GetandSetPriDemands", &Typed<CTBusandEv, &CTBusandEv::GetandSetPriDemands>, ItemStore::Bytes, {{{7}, {8}, {9}}}},
    {99, 99, "CTBusandEv::GetandSetPriCompTimes", &Plain<CTBusandEv, &CTBusandEv::GetandSetPriCompTimes>, ItemStore::Bytes, {{}}},
    {111, 111, "CTSWandCLF::GetandSetTimeTable", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetTimeTable>, ItemStore::Bytes, {{}}},
    {127, 127, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{1}}}},
    {174, 174, "CTGeneral::GetandSetManSelectEnable", &Plain<CTGeneral, &CTGeneral::GetandSetManSelectEnable>, ItemStore::Bytes, {{}}},
    {208, 209, "CTInputOutput::GetandSetDFMGroupTimes", &Typed<CTInputOutput, &CTInputOutput::GetandSetDFMGroupTimes>, ItemStore::Bytes, {{{0}, {1}}}},
    {237, 237, "CTLampMon::GetandSetCLSWaits", &Plain<CTLampMon, &CTLampMon::GetandSetCLSWaits>, ItemStore::Bytes, {{}}},
    {240, 243, "CTUtcMova::GetandSetMovaReporting", &Typed<CTUtcMova, &CTUtcMova::GetandSetMovaReporting>, ItemStore::Bytes, {{{0}, {1}, {2}, {3}}}},
    {244, 244, "CTPhase::GetandSetIntergreenDelays", &Typed<CTPhase, &CTPhase::GetandSetIntergreenDelays>, ItemStore::Bytes, {{{2}}}},
    {246, 246, "CTStage::GetandSetReserveData", &Plain<CTStage, &CTStage::GetandSetReserveData>, ItemStore::Bytes, {{}}},
    {247, 248, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{5}, {6}}}},
    {249, 249, "CTLampMon::GetandSetLastRedWatts", &Plain<CTLampMon, &CTLampMon::GetandSetLastRedWatts>, ItemStore::Bytes, {{}}},
    {260, 263, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{1, 0}, {1, 1}, {1, 2}, {1, 3}}}},
    {312, 312, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{7}}}},
    {313, 313, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{4, 0}}}},
    {317, 318, "CTBusandEv::GetandSetPriTimes", &Typed<CTBusandEv, &CTBusandEv::GetandSetPriTimes>, ItemStore::Bytes, {{{3}, {4}}}},
    {321, 322, "CTPhase::GetandStoreExtRedTimes", &KindFirst<CTPhase, &CTPhase::GetandStoreExtRedTimes>, ItemStore::Bytes, {{{0}, {1}}}},
    {325, 328, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{0}, {4}, {2}, {3}}}},
    {330, 331, "CTPhase::GetandSetPhaseDelays", &KindFirst<CTPhase, &CTPhase::GetandSetPhaseDelays>, ItemStore::Bytes, {{{1}, {0}}}},
    {332, 335, "CTBusandEv::GetandSetPriTimes", &Typed<CTBusandEv, &CTBusandEv::GetandSetPriTimes>, ItemStore::Bytes, {{{0}, {2}, {5}, {1}}}},
    {336, 337, "CTPhase::GetandSetPhaseDelays", &KindFirst<CTPhase, &CTPhase::GetandSetPhaseDelays>, ItemStore::Bytes, {{{2}, {3}}}},
    {338, 338, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{3, 0}}}},
    {341, 341, "CTStage::GetandSetManStepOnTimes", &Plain<CTStage, &CTStage::GetandSetManStepOnTimes>, ItemStore::Bytes, {{}}},
    {342, 342, "CTInputOutput::GetandSetUDLines", &Plain<CTInputOutput, &CTInputOutput::GetandSetUDLines>, ItemStore::Bytes, {{}}},
    {345, 345, "CTInputOutput::GetandSetDFMGroupPortMasks", &Plain<CTInputOutput, &CTInputOutput::GetandSetDFMGroupPortMasks>, ItemStore::Bytes, {{}}},
    {346, 346, "CTGeneral::GetandSetManPanelAllocations", &Plain<CTGeneral, &CTGeneral::GetandSetManPanelAllocations>, ItemStore::Bytes, {{}}},
    {352, 352, "CTInputOutput::GetandSetIOBoards", &Plain<CTInputOutput, &CTInputOutput::GetandSetIOBoards>, ItemStore::Bytes, {{}}},
    {353, 353, "CTInputOutput::GetandSetInvertedLines", &Plain<CTInputOutput, &CTInputOutput::GetandSetInvertedLines>, ItemStore::Bytes, {{}}},
    {362, 362, "CTStage::GetandStoreStreamPelTimesData", &Typed<CTStage, &CTStage::GetandStoreStreamPelTimesData>, ItemStore::Bytes, {{{5}}}},
    {368, 368, "CTSde::SdeSaMisc", &Typed<CTSde, &CTSde::SdeSaMisc>, ItemStore::Bytes, {{{3}}}},
    {373, 373, "CTInputOutput::GetandSetDFMLines", &Plain<CTInputOutput, &CTInputOutput::GetandSetDFMLines>, ItemStore::Bytes, {{}}},
    {374, 375, "CTInputOutput::GetandSetDFMTypeMasks", &Typed<CTInputOutput, &CTInputOutput::GetandSetDFMTypeMasks>, ItemStore::Bytes, {{{0}, {1}}}},
    {379, 380, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{11}, {12}}}},
    {383, 383, "CTBusandEv::GetandSetPriPhases", &Plain<CTBusandEv, &CTBusandEv::GetandSetPriPhases>, ItemStore::Dwords, {{}}},
    {387, 387, "CTLampMon::GetandSetRLF1PhaseDelays", &Plain<CTLampMon, &CTLampMon::GetandSetRLF1PhaseDelays>, ItemStore::Bytes, {{}}},
    {388, 388, "CTUtcMova::GetandSetIntegOTU", &Plain<CTUtcMova, &CTUtcMova::GetandSetIntegOTU>, ItemStore::Bytes, {{}}},
    {389, 389, "CTInputOutput::GetandSetPedDemandDFMGroups", &Plain<CTInputOutput, &CTInputOutput::GetandSetPedDemandDFMGroups>, ItemStore::Bytes, {{}}},
    {390, 400, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{1, 4}, {1, 5}, {1, 6}, {1, 7}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}}},
    {402, 402, "CTSWandCLF::GetandSetDayTypes", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetDayTypes>, ItemStore::Bytes, {{}}},
    {413, 415, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{8}, {9}, {10}}}},
    {418, 418, "CTPhase::GetandSetIntergreens", &Plain<CTPhase, &CTPhase::GetandSetIntergreens>, ItemStore::Bytes, {{}}},
    {420, 421, "CTBusandEv::GetandSetAllowEnforceDems", &Typed<CTBusandEv, &CTBusandEv::GetandSetAllowEnforceDems>, ItemStore::Dwords, {{{0}, {1}}}},
    {422, 422, "CTLampMon::GetandSetLMU", &Typed<CTLampMon, &CTLampMon::GetandSetLMU>, ItemStore::Bytes, {{{0}}}},
    {424, 424, "CTLampMon::GetandSetLMU", &Typed<CTLampMon, &CTLampMon::GetandSetLMU>, ItemStore::Bytes, {{{1}}}},
    {433, 433, "CTInputOutput::GetandSetExtensionTimes", &Plain<CTInputOutput, &CTInputOutput::GetandSetExtensionTimes>, ItemStore::Bytes, {{}}},
    {434, 434, "CTInputOutput::GetandSetRequiredLines", &Plain<CTInputOutput, &CTInputOutput::GetandSetRequiredLines>, ItemStore::Bytes, {{}}},
    {435, 435, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{12, 0}}}},
    {436, 436, "CTStage::GetandStoreStreamPelTimesData", &Typed<CTStage, &CTStage::GetandStoreStreamPelTimesData>, ItemStore::Bytes, {{{1}}}},
    {437, 438, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{14, 0}, {15, 0}}}},
    {442, 442, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{13, 0}}}},
    {445, 445, "CTSde::GetandSetTypePerAssessor", &Plain<CTSde, &CTSde::GetandSetTypePerAssessor>, ItemStore::Bytes, {{}}},
    {446, 446, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{16, 0}}}},
    {447, 447, "CTPhase::GetandSetPreTimedMax", &Plain<CTPhase, &CTPhase::GetandSetPreTimedMax>, ItemStore::Dwords, {{}}},
    {448, 448, "CTStage::GetandStoreStreamPelTimesData", &Typed<CTStage, &CTStage::GetandStoreStreamPelTimesData>, ItemStore::Bytes, {{{6}}}},
    {450, 450, "CTSWandCLF::GetandSetSpecialDays", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetSpecialDays>, ItemStore::Bytes, {{}}},
    {451, 451, "CTSWandCLF::GetandSetSpecialWeeks", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetSpecialWeeks>, ItemStore::Bytes, {{}}},
    {455, 455, "CTLampMon::GetandSetRedLampFaultSpeed", &Plain<CTLampMon, &CTLampMon::GetandSetRedLampFaultSpeed>, ItemStore::Bytes, {{}}},
    {460, 460, "CTInputOutput::GetandSetLineDFMGroups", &Plain<CTInputOutput, &CTInputOutput::GetandSetLineDFMGroups>, ItemStore::Bytes, {{}}},
    {461, 461, "CTLampMon::GetandSetLoadTypes", &Plain<CTLampMon, &CTLampMon::GetandSetLoadTypes>, ItemStore::Bytes, {{}}},
    {513, 513, "CTGeneral::GetandSetEMNumber", &Plain<CTGeneral, &CTGeneral::GetandSetEMNumber>, ItemStore::Bytes, {{}}},
    {514, 514, "CTInputOutput::GetandSetNumPorts", &Plain<CTInputOutput, &CTInputOutput::GetandSetNumPorts>, ItemStore::Bytes, {{}}},
    {516, 516, "CTInputOutput::GetandSetPortFunctions", &Plain<CTInputOutput, &CTInputOutput::GetandSetPortFunctions>, ItemStore::Bytes, {{}}},
    {517, 517, "CTPhase::GetandSetPhaseDriverBoards", &Plain<CTPhase, &CTPhase::GetandSetPhaseDriverBoards>, ItemStore::Bytes, {{}}},
    {522, 522, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{8, 0}}}},
    {523, 523, "CTStage::GetandStoreStreamData", &Typed<CTStage, &CTStage::GetandStoreStreamData>, ItemStore::Bytes, {{{2}}}},
    {526, 527, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{10, 0}, {11, 0}}}},
    {528, 531, "CTPhase::GetandSetAppearance", &Typed<CTPhase, &CTPhase::GetandSetAppearance>, ItemStore::DwordValue, {{{1}, {2}, {3}, {4}}}},
    {532, 533, "CTPhase::GetandSetConOppPhases", &Typed<CTPhase, &CTPhase::GetandSetConOppPhases>, ItemStore::Dwords, {{{0}, {1}}}},
    {534, 534, "CTStage::GetandSetPhaseOtherStages", &Plain<CTStage, &CTStage::GetandSetPhaseOtherStages>, ItemStore::Dwords, {{}}},
    {535, 535, "CTPhase::GetandSetRevertiveDemands", &Plain<CTPhase, &CTPhase::GetandSetRevertiveDemands>, ItemStore::Dwords, {{}}},
    {539, 539, "CTStage::GetandSetStreamStages", &Plain<CTStage, &CTStage::GetandSetStreamStages>, ItemStore::Dwords, {{}}},
    {540, 540, "CTStage::GetandSetStreamPhases", &Plain<CTStage, &CTStage::GetandSetStreamPhases>, ItemStore::Dwords, {{}}},
    {545, 545, "CTStage::GetandSetModeSets", &Plain<CTStage, &CTStage::GetandSetModeSets>, ItemStore::Bytes, {{}}},
    {548, 548, "CTStage::GetandSetProAltIgnore", &Typed<CTStage, &CTStage::GetandSetProAltIgnore>, ItemStore::Bytes, {{{0}}}},
    {549, 551, "CTStage::GetandSetAllRedIgnExt", &Typed<CTStage, &CTStage::GetandSetAllRedIgnExt>, ItemStore::Dwords, {{{0}, {1}, {2}}}},
    {552, 552, "CTPhase::GetandSetIndependentIntergreens", &Plain<CTPhase, &CTPhase::GetandSetIndependentIntergreens>, ItemStore::Dwords, {{}}},
    {553, 553, "CTPhase::GetandSetAllRedAutoExtend", &Plain<CTPhase, &CTPhase::GetandSetAllRedAutoExtend>, ItemStore::Bytes, {{}}},
    {554, 554, "CTStage::GetandSetLinkedFT", &Typed<CTStage, &CTStage::GetandSetLinkedFT>, ItemStore::Bytes, {{{3}}}},
    {555, 556, "CTStage::GetandSetStagePhases", &Typed<CTStage, &CTStage::GetandSetStagePhases>, ItemStore::Dwords, {{{1}, {0}}}},
    {557, 557, "CTStage::GetandSetArterialReversion", &Plain<CTStage, &CTStage::GetandSetArterialReversion>, ItemStore::Dwords, {{}}},
    {558, 559, "CTStage::GetandStoreStreamData", &Typed<CTStage, &CTStage::GetandStoreStreamData>, ItemStore::Bytes, {{{0}, {1}}}},
    {564, 564, "CTHurryandCallCan::GetandSetCallCancelInputs", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelInputs>, ItemStore::Words, {{{0}}}},
    {565, 565, "CTHurryandCallCan::GetandSetCallCancelMasks", &Plain<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelMasks>, ItemStore::Bytes, {{}}},
    {566, 566, "CTHurryandCallCan::GetandSetCallCancelInputs", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelInputs>, ItemStore::Words, {{{2}}}},
    {567, 567, "CTHurryandCallCan::GetandSetCallCancelMasks", &Plain<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelMasks>, ItemStore::Bytes, {{}}},
    {568, 569, "CTHurryandCallCan::GetandSetCallCancelTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelTimes>, ItemStore::Bytes, {{{4}, {3}}}},
    {570, 572, "CTInputOutput::GetandSetDemExtInputs", &Typed<CTInputOutput, &CTInputOutput::GetandSetDemExtInputs>, ItemStore::Words, {{{1}, {1}, {0}}}},
    {573, 573, "CTGeneral::GetandSetManPanelType", &Plain<CTGeneral, &CTGeneral::GetandSetManPanelType>, ItemStore::Bytes, {{}}},
    {574, 574, "CTGeneral::GetandSetManPanelButton", &Plain<CTGeneral, &CTGeneral::GetandSetManPanelButton>, ItemStore::Bytes, {{}}},
    {575, 575, "CTGeneral::GetandSetManPanelStageButtons", &Plain<CTGeneral, &CTGeneral::GetandSetManPanelStageButtons>, ItemStore::Bytes, {{}}},
    {576, 577, "CTGeneral::GetandSetAuxButtons", &Typed<CTGeneral, &CTGeneral::GetandSetAuxButtons>, ItemStore::Bytes, {{{0}, {1}}}},
    {580, 580, "CTGeneral::GetandSetModePriority", &Plain<CTGeneral, &CTGeneral::GetandSetModePriority>, ItemStore::Bytes, {{}}},
    {581, 581, "CTGeneral::GetandSetConfiguredModes", &Plain<CTGeneral, &CTGeneral::GetandSetConfiguredModes>, ItemStore::Bytes, {{}}},
    {582, 582, "CTGeneral::GetandSetModeDisabledPerStream", &Plain<CTGeneral, &CTGeneral::GetandSetModeDisabledPerStream>, ItemStore::Bytes, {{}}},
    {583, 583, "CTGeneral::GetandSetManPanelButtonStages", &Plain<CTGeneral, &CTGeneral::GetandSetManPanelButtonStages>, ItemStore::Dwords, {{}}},
    {584, 591, "CTPhase::GetandSetLampSequence", &Typed<CTPhase, &CTPhase::GetandSetLampSequence>, ItemStore::Bytes, {{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}}},
    {592, 594, "CTPhase::GetandSetSwitchSigns", &Typed<CTPhase, &CTPhase::GetandSetSwitchSigns>, ItemStore::Bytes, {{{0}, {1}, {2}}}},
    {595, 595, "CTPhase::GetandSetSwitchedSignAspects", &Plain<CTPhase, &CTPhase::GetandSetSwitchedSignAspects>, ItemStore::Dwords, {{}}},
    {596, 596, "CTStage::GetandSetLastStage", &Plain<CTStage, &CTStage::GetandSetLastStage>, ItemStore::Bytes, {{}}},
    {598, 598, "CTPhase::GetandSetPhaseRangeLimit", &Plain<CTPhase, &CTPhase::GetandSetPhaseRangeLimit>, ItemStore::Bytes, {{}}},
    {599, 599, "CTHurryandCallCan::GetandSetCallCancelTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelTimes>, ItemStore::Bytes, {{{5}}}},
    {600, 600, "CTHurryandCallCan::GetandSetHurryTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryTimes>, ItemStore::Bytes, {{{7}}}},
    {601, 601, "CTGeneral::GetandSetPIRtimers", &Typed<CTGeneral, &CTGeneral::GetandSetPIRtimers>, ItemStore::Bytes, {{{1}}}},
    {602, 602, "CTInputOutput::GetandSetLastLine", &Plain<CTInputOutput, &CTInputOutput::GetandSetLastLine>, ItemStore::Bytes, {{}}},
    {603, 603, "CTInputOutput::GetandSetLastPort", &Plain<CTInputOutput, &CTInputOutput::GetandSetLastPort>, ItemStore::Bytes, {{}}},
    {604, 604, "CTStage::GetandSetLastStream", &Plain<CTStage, &CTStage::GetandSetLastStream>, ItemStore::Bytes, {{}}},
    {605, 608, "CTPhase::GetandSetHSRanges", &Typed<CTPhase, &CTPhase::GetandSetHSRanges>, ItemStore::Bytes, {{{0}, {1}, {2}, {3}}}},
    {609, 611, "CTHurryandCallCan::GetandSetHurryTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryTimes>, ItemStore::Bytes, {{{3}, {4}, {5}}}},
    {612, 612, "CTSWandCLF::GetandSetGroupOffsetLimits", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetGroupOffsetLimits>, ItemStore::Bytes, {{}}},
    {613, 613, "CTPhase::GetandSetHSRanges", &Typed<CTPhase, &CTPhase::GetandSetHSRanges>, ItemStore::Bytes, {{{4}}}},
    {616, 619, "CTSWandCLF::GetandSetClfOffHSData", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetClfOffHSData>, ItemStore::Bytes, {{{0}, {1}, {2}, {3}}}},
    {620, 621, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{7, 0}, {6, 0}}}},
    {622, 622, "CTPhase::GetandSetMaxIntergreenLimit", &Plain<CTPhase, &CTPhase::GetandSetMaxIntergreenLimit>, ItemStore::Bytes, {{}}},
    {623, 623, "CTPhase::GetandSetMinIntergreenRanges", &Plain<CTPhase, &CTPhase::GetandSetMinIntergreenRanges>, ItemStore::Bytes, {{}}},
    {624, 625, "CTBusandEv::GetandSetPvDelayRange", &Typed<CTBusandEv, &CTBusandEv::GetandSetPvDelayRange>, ItemStore::Bytes, {{{14}, {15}}}},
    {634, 634, "CTPhase::GetandSetHSRanges", &Typed<CTPhase, &CTPhase::GetandSetHSRanges>, ItemStore::Bytes, {{{8}}}},
    {637, 637, "CTPhase::GetandSetHSRanges", &Typed<CTPhase, &CTPhase::GetandSetHSRanges>, ItemStore::Bytes, {{{9}}}},
    {655, 656, "CTStage::GetandStoreStreamData", &Typed<CTStage, &CTStage::GetandStoreStreamData>, ItemStore::Bytes, {{{4}, {3}}}},
    {657, 664, "CTSde::PelicanSdeSaMisc", &Typed<CTSde, &CTSde::PelicanSdeSaMisc>, ItemStore::Bytes, {{{3}, {0}, {1}, {2}, {7}, {4}, {5}, {6}}}},
    {669, 669, "CTPhase::GetandSetDemandsToConsider", &Plain<CTPhase, &CTPhase::GetandSetDemandsToConsider>, ItemStore::Dwords, {{}}},
    {670, 670, "CTUtcMova::GetandSetUTCType", &Plain<CTUtcMova, &CTUtcMova::GetandSetUTCType>, ItemStore::Bytes, {{}}},
    {671, 671, "CTUtcMova::GetandSetUTCFlags", &Plain<CTUtcMova, &CTUtcMova::GetandSetUTCFlags>, ItemStore::Bytes, {{}}},
    {672, 672, "CTUtcMova::GetandSetUTCControlWords", &Plain<CTUtcMova, &CTUtcMova::GetandSetUTCControlWords>, ItemStore::Words, {{}}},
    {673, 675, "CTUtcMova::GetandSetUTCbits", &Typed<CTUtcMova, &CTUtcMova::GetandSetUTCbits>, ItemStore::Words, {{{0}, {1}, {2}}}},
    {676, 678, "CTUtcMova::GetandSetUTCTargetBits", &Typed<CTUtcMova, &CTUtcMova::GetandSetUTCTargetBits>, ItemStore::Words, {{{0}, {1}, {2}}}},
    {680, 692, "CTUtcMova::GetandSetUTCTargetBits", &Typed<CTUtcMova, &CTUtcMova::GetandSetUTCTargetBits>, ItemStore::Words, {{{4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}}}},
    {693, 693, "CTUtcMova::GetandSetFBitMask", &Plain<CTUtcMova, &CTUtcMova::GetandSetFBitMask>, ItemStore::Dwords, {{}}},
    {694, 694, "CTUtcMova::GetandSetSDBitMask", &Plain<CTUtcMova, &CTUtcMova::GetandSetSDBitMask>, ItemStore::Dwords, {{}}},
    {697, 697, "CTHurryandCallCan::GetandSetHurryTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryTimes>, ItemStore::Bytes, {{{6}}}},
    {698, 698, "CTHurryandCallCan::GetandSetHurryInputs", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryInputs>, ItemStore::Words, {{{0}}}},
    {699, 699, "CTHurryandCallCan::GetandSetHurryIPmask", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryIPmask>, ItemStore::Bytes, {{{1}}}},
    {700, 700, "CTHurryandCallCan::GetandSetHurryInputs", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryInputs>, ItemStore::Words, {{{2}}}},
    {701, 701, "CTHurryandCallCan::GetandSetHurryIPmask", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryIPmask>, ItemStore::Bytes, {{{3}}}},
    {702, 702, "CTHurryandCallCan::GetandSetHurryInputs", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryInputs>, ItemStore::Words, {{{4}}}},
    {703, 703, "CTHurryandCallCan::GetandSetHurryIPmask", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryIPmask>, ItemStore::Bytes, {{{5}}}},
    {704, 704, "CTHurryandCallCan::GetandSetHurryStages", &Plain<CTHurryandCallCan, &CTHurryandCallCan::GetandSetHurryStages>, ItemStore::Dwords, {{}}},
    {707, 707, "CTSWandCLF::GetandSetTSEventSwitches", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetTSEventSwitches>, ItemStore::Dwords, {{}}},
    {708, 708, "CTSWandCLF::GetandSetTSEventTypes", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetTSEventTypes>, ItemStore::Bytes, {{}}},
    {709, 709, "CTSWandCLF::GetandSetTSEvents", &Plain<CTSWandCLF, &CTSWandCLF::GetandSetTSEvents>, ItemStore::Words, {{}}},
    {712, 712, "CTGeneral::GetandSetFacilities", &Plain<CTGeneral, &CTGeneral::GetandSetFacilities>, ItemStore::Bytes, {{}}},
    {713, 716, "CTBusandEv::GetandSetNumPri", &Typed<CTBusandEv, &CTBusandEv::GetandSetNumPri>, ItemStore::Bytes, {{{10}, {11}, {12}, {13}}}},
    {717, 717, "CTBusandEv::GetandSetPriInputs", &Plain<CTBusandEv, &CTBusandEv::GetandSetPriInputs>, ItemStore::Words, {{}}},
    {720, 720, "CTBusandEv::GetandSetPriRangeLimits", &Plain<CTBusandEv, &CTBusandEv::GetandSetPriRangeLimits>, ItemStore::Bytes, {{}}},
    {722, 722, "CTBusandEv::GetandSetPriDemandOrderInputs", &Plain<CTBusandEv, &CTBusandEv::GetandSetPriDemandOrderInputs>, ItemStore::Words, {{}}},
    {723, 723, "CTBusandEv::GetandSetPriTimes", &Typed<CTBusandEv, &CTBusandEv::GetandSetPriTimes>, ItemStore::Bytes, {{{6}}}},
    {724, 724, "CTUtcMova::GetandSetUTCPriority", &Plain<CTUtcMova, &CTUtcMova::GetandSetUTCPriority>, ItemStore::Bytes, {{}}},
    {725, 725, "CTSde::GetandSetExtraIntergreenFromVA", &Plain<CTSde, &CTSde::GetandSetExtraIntergreenFromVA>, ItemStore::Dwords, {{}}},
    {726, 726, "CTSde::GetandSetAssessorPhases", &Plain<CTSde, &CTSde::GetandSetAssessorPhases>, ItemStore::Dwords, {{}}},
    {727, 727, "CTSde::GetandSetAssessorThresholds", &Plain<CTSde, &CTSde::GetandSetAssessorThresholds>, ItemStore::Bytes, {{}}},
    {728, 728, "CTSde::GetandSetAssessorExtensions", &Plain<CTSde, &CTSde::GetandSetAssessorExtensions>, ItemStore::Bytes, {{}}},
    {729, 731, "CTSde::SdeSaMisc", &Typed<CTSde, &CTSde::SdeSaMisc>, ItemStore::Bytes, {{{0}, {1}, {2}}}},
    {732, 732, "CTSde::GetandSetExtraIntergreenPhases", &Plain<CTSde, &CTSde::GetandSetExtraIntergreenPhases>, ItemStore::Dwords, {{}}},
    {733, 733, "CTUtcMova::GetandSetTSBits", &Plain<CTUtcMova, &CTUtcMova::GetandSetTSBits>, ItemStore::Words, {{{18}}}},
    {734, 735, "CTUtcMova::GetandSetUTCTargetBits", &Typed<CTUtcMova, &CTUtcMova::GetandSetUTCTargetBits>, ItemStore::Words, {{{19}, {17}}}},
    {736, 737, "CTUtcMova::GetandSetRTCsyncTimes", &Typed<CTUtcMova, &CTUtcMova::GetandSetRTCsyncTimes>, ItemStore::Bytes, {{{0}, {1}}}},
    {738, 739, "CTGeneral::GetandSetManPhaseAppear", &Typed<CTGeneral, &CTGeneral::GetandSetManPhaseAppear>, ItemStore::Dwords, {{{0}, {1}}}},
    {740, 740, "CTGeneral::GetandSetStartupAfterManual", &Plain<CTGeneral, &CTGeneral::GetandSetStartupAfterManual>, ItemStore::Bytes, {{}}},
    {741, 742, "CTGeneral::GetandSetFlashTimes", &Typed<CTGeneral, &CTGeneral::GetandSetFlashTimes>, ItemStore::Bytes, {{{0}, {1}}}},
    {743, 744, "CTGeneral::GetandSetFaultLogFlags", &Typed<CTGeneral, &CTGeneral::GetandSetFaultLogFlags>, ItemStore::Bytes, {{{0}, {1}}}},
    {745, 745, "CTHurryandCallCan::GetandSetCallCancelTimes", &Typed<CTHurryandCallCan, &CTHurryandCallCan::GetandSetCallCancelTimes>, ItemStore::Bytes, {{{2}}}},
    {746, 747, "CTStage::GetandSetLinkedFT", &Typed<CTStage, &CTStage::GetandSetLinkedFT>, ItemStore::Bytes, {{{1}, {2}}}},
    {748, 749, "CTInputOutput::GetandSetHandsetDFMLimits", &Typed<CTInputOutput, &CTInputOutput::GetandSetHandsetDFMLimits>, ItemStore::Bytes, {{{0}, {1}}}},
    {752, 753, "CTStage::GetandSetManStepOn", &Typed<CTStage, &CTStage::GetandSetManStepOn>, ItemStore::Dwords, {{{0}, {1}}}},
    {754, 754, "CTStage::GetandSetManStepOnLastStep", &Plain<CTStage, &CTStage::GetandSetManStepOnLastStep>, ItemStore::Bytes, {{}}},
    {758, 758, "CTLampMon::GetandSetRLF2PhaseInhibits", &Plain<CTLampMon, &CTLampMon::GetandSetRLF2PhaseInhibits>, ItemStore::Dwords, {{}}},
    {759, 761, "CTLampMon::GetandSetRLMdata", &Typed<CTLampMon, &CTLampMon::GetandSetRLMdata>, ItemStore::Bytes, {{{1}, {2}, {0}}}},
    {762, 762, "CTLampMon::GetandSetRLF2Blackout", &Plain<CTLampMon, &CTLampMon::GetandSetRLF2Blackout>, ItemStore::Dwords, {{}}},
    {763, 763, "CTLampMon::GetandSetRLMdata", &Typed<CTLampMon, &CTLampMon::GetandSetRLMdata>, ItemStore::Bytes, {{{3}}}},
    {764, 765, "CTPhase::GetandSetHSRanges", &Typed<CTPhase, &CTPhase::GetandSetHSRanges>, ItemStore::Bytes, {{{7}, {6}}}},
    {767, 767, "CTPhase::GetPhaseData", &PhaseData, ItemStore::Bytes, {{{9, 0}}}},
    {768, 768, "CTUtcMova::GetandSetIntegOTUConfig", &Plain<CTUtcMova, &CTUtcMova::GetandSetIntegOTUConfig>, ItemStore::Bytes, {{}}},
    {773, 773, "CTLampMon::GetandSetSensorTypes", &Plain<CTLampMon, &CTLampMon::GetandSetSensorTypes>, ItemStore::Bytes, {{}}},
    {775, 775, "CTLampMon::GetandSetSensorPhases", &Plain<CTLampMon, &CTLampMon::GetandSetSensorPhases>, ItemStore::Bytes, {{}}},
    {776, 776, "CTLampMon::GetandSetSensorThresholds", &Plain<CTLampMon, &CTLampMon::GetandSetSensorThresholds>, ItemStore::Bytes, {{}}},
    {778, 778, "CTLampMon::GetandSetLMU", &Typed<CTLampMon, &CTLampMon::GetandSetLMU>, ItemStore::Bytes, {{{2}}}},
    {782, 782, "CTLampMon::GetandSetLMU", &Typed<CTLampMon, &CTLampMon::GetandSetLMU>, ItemStore::Bytes, {{{3}}}},
    {783, 785, "CTStage::GetandSetProAltIgnore", &Typed<CTStage, &CTStage::GetandSetProAltIgnore>, ItemStore::Bytes, {{{1}, {2}, {3}}}},
    {791, 796, "CTPhase::GetandSetCorrespondence", &Typed<CTPhase, &CTPhase::GetandSetCorrespondence>, ItemStore::Dwords, {{{0}, {1}, {2}, {3}, {4}, {5}}}},
    {808, 808, "CTPhase::GetandSetConflictTable", &Plain<CTPhase, &CTPhase::GetandSetConflictTable>, ItemStore::Dwords, {{}}},
    {809, 809, "CTPhase::GetandSetLampSwitchCards", &Plain<CTPhase, &CTPhase::GetandSetLampSwitchCards>, ItemStore::Bytes, {{}}},
    {828, 829, "CTPhase::GetandSetFTmaxDemExt", &Typed<CTPhase, &CTPhase::GetandSetFTmaxDemExt>, ItemStore::Dwords, {{{0}, {1}}}},
    {830, 832, "CTGeneral::GetandSetPIRtimers", &Typed<CTGeneral, &CTGeneral::GetandSetPIRtimers>, ItemStore::Bytes, {{{3}, {2}, {4}}}},
    {833, 835, "CTSWandCLF::GetandSetCLFdata", &Typed<CTSWandCLF, &CTSWandCLF::GetandSetCLFdata>, ItemStore::Bytes, {{{13}, {14}, {15}}}},
    {838, 838, "CTInputOutput::GetandSetSignalNames", &Plain<CTInputOutput, &CTInputOutput::GetandSetSignalNames>, ItemStore::Bytes, {{}}},
    {839, 839, "CTSde::SdeSaMisc", &Typed<CTSde, &CTSde::SdeSaMisc>, ItemStore::Bytes, {{{4}}}},
    {840, 840, "CTSde::GetandSetInternalInputMap", &Plain<CTSde, &CTSde::GetandSetInternalInputMap>, ItemStore::Bytes, {{}}},
    {841, 841, "CTSde::GetandSetInternalSpeRange", &Plain<CTSde, &CTSde::GetandSetInternalSpeRange>, ItemStore::Bytes, {{}}},
    {842, 846, "CTPhase::GetandSetHSRanges", &Typed<CTPhase, &CTPhase::GetandSetHSRanges>, ItemStore::Bytes, {{{10}, {11}, {12}, {13}, {14}}}},
    {847, 848, "CTInputOutput::GetandSetOncrossKerbs", &Typed<CTInputOutput, &CTInputOutput::GetandSetOncrossKerbs>, ItemStore::Bytes, {{{2}, {3}}}},
    {849, 849, "CTUtcMova::GetandSetStreamPVInputs", &Plain<CTUtcMova, &CTUtcMova::GetandSetStreamPVInputs>, ItemStore::Words, {{}}},
    {850, 850, "CTInputOutput::GetandSetPVInputs", &Plain<CTInputOutput, &CTInputOutput::GetandSetPVInputs>, ItemStore::Bytes, {{}}},
    {853, 853, "CTInputOutput::GetandSetMatTestOutput", &Plain<CTInputOutput, &CTInputOutput::GetandSetMatTestOutput>, ItemStore::Bytes, {{}}},
    {854, 855, "CTGeneral::GetandSetAudGreenRed", &Typed<CTGeneral, &CTGeneral::GetandSetAudGreenRed>, ItemStore::Dwords, {{{1}, {2}}}},
    {861, 863, "CTPhase::GetandSetCorrespondence", &Typed<CTPhase, &CTPhase::GetandSetCorrespondence>, ItemStore::Dwords, {{{6}, {7}, {8}}}},
    {865, 865, "CTInputOutput::GetandSetSerialMovaDetectors", &Typed<CTInputOutput, &CTInputOutput::GetandSetSerialMovaDetectors>, ItemStore::Words, {{{0}}}},
    {875, 875, "CTLampMon::GetandSetLslsOutputPhases", &Plain<CTLampMon, &CTLampMon::GetandSetLslsOutputPhases>, ItemStore::Bytes, {{}}},
    {876, 876, "CTLampMon::GetandSetLslsOutputColours", &Plain<CTLampMon, &CTLampMon::GetandSetLslsOutputColours>, ItemStore::Bytes, {{}}},
    {877, 877, "CTLampMon::GetandSetLslsOutputSensors", &Plain<CTLampMon, &CTLampMon::GetandSetLslsOutputSensors>, ItemStore::Bytes, {{}}},
    {878, 878, "CTPhase::GetandSetYellowConflicts", &Plain<CTPhase, &CTPhase::GetandSetYellowConflicts>, ItemStore::Dwords, {{}}},
    {879, 879, "CTPhase::GetandSetKerbsidePushbuttons", &Plain<CTPhase, &CTPhase::GetandSetKerbsidePushbuttons>, ItemStore::Bytes, {{}}},
    {891, 891, "CTInputOutput::GetandSetCardTypes", &Plain<CTInputOutput, &CTInputOutput::GetandSetCardTypes>, ItemStore::Bytes, {{}}},
    {905, 906, "CTGeneral::GetandSetImprovedGAAppearance", &Plain<CTGeneral, &CTGeneral::GetandSetImprovedGAAppearance>, ItemStore::Dwords, {{}}},
    {908, 908, "CTPhase::GetandSetIntergreenDelayGainingPhases", &Plain<CTPhase, &CTPhase::GetandSetIntergreenDelayGainingPhases>, ItemStore::Dwords, {{}}},
    {909, 910, "CTPhase::GetandSetIntergreenDelays", &Typed<CTPhase, &CTPhase::GetandSetIntergreenDelays>, ItemStore::Bytes, {{{0}, {1}}}},
    {911, 911, "CTPhase::GetandSetIntergreenDelayInputOffsets", &Plain<CTPhase, &CTPhase::GetandSetIntergreenDelayInputOffsets>, ItemStore::Words, {{}}},
    {912, 912, "CTPhase::GetandSetIntergreenDelays", &Typed<CTPhase, &CTPhase::GetandSetIntergreenDelays>, ItemStore::Bytes, {{{3}}}},
    {913, 913, "CTPhase::GetandSetIntergreenDelayAutoExtend", &Plain<CTPhase, &CTPhase::GetandSetIntergreenDelayAutoExtend>, ItemStore::Dwords, {{}}},
    {914, 915, "CTUtcMova::GetandSetMovaBits", &Typed<CTUtcMova, &CTUtcMova::GetandSetMovaBits>, ItemStore::Words, {{{0}, {1}}}},
    {916, 916, "CTUtcMova::GetandSetMovaFlags", &Plain<CTUtcMova, &CTUtcMova::GetandSetMovaFlags>, ItemStore::Bytes, {{}}},
    {917, 920, "CTInputOutput::GetandSetSerialMovaDetectors", &Typed<CTInputOutput, &CTInputOutput::GetandSetSerialMovaDetectors>, ItemStore::Words, {{{1}, {2}, {3}, {4}}}},
    {921, 921, "CTStage::GetandSetStreamModes", &Plain<CTStage, &CTStage::GetandSetStreamModes>, ItemStore::Bytes, {{}}},
    {926, 928, "CTLRT::GetandSetLRTUnitData", &Typed<CTLRT, &CTLRT::GetandSetLRTUnitData>, ItemStore::Bytes, {{{0}, {1}, {2}}}},
    {929, 929, "CTLRT::GetandSetEventInputs", &Plain<CTLRT, &CTLRT::GetandSetEventInputs>, ItemStore::Words, {{}}},
    {930, 930, "CTLRT::GetandSetLRTUnitData", &Typed<CTLRT, &CTLRT::GetandSetLRTUnitData>, ItemStore::Bytes, {{{4}}}},
    {931, 940, "CTLRT::GetandSetTimeSetValues", &Typed<CTLRT, &CTLRT::GetandSetTimeSetValues>, ItemStore::Bytes, {{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}}},
    {941, 941, "CTLRT::GetandSetLRTUnitData", &Typed<CTLRT, &CTLRT::GetandSetLRTUnitData>, ItemStore::Bytes, {{{3}}}},
    {942, 943, "CTLRT::GetandSetInfluences", &Typed<CTLRT, &CTLRT::GetandSetInfluences>, ItemStore::Bytes, {{{0}, {1}}}},
    {944, 944, "CTLRT::GetandSetInhibitedUnits", &Plain<CTLRT, &CTLRT::GetandSetInhibitedUnits>, ItemStore::Dwords, {{}}},
    {945, 946, "CTLRT::GetandSetInfluences", &Typed<CTLRT, &CTLRT::GetandSetInfluences>, ItemStore::Bytes, {{{2}, {3}}}},
    {947, 954, "CTLRT::GetandSetCompensationTimes", &Typed<CTLRT, &CTLRT::GetandSetCompensationTimes>, ItemStore::Bytes, {{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}}},
    {955, 955, "CTLRT::GetandSetPhaseGroups", &Plain<CTLRT, &CTLRT::GetandSetPhaseGroups>, ItemStore::Dwords, {{}}},
    {958, 966, "CTLampMon::GetandSetLLFProfileData", &Typed<CTLampMon, &CTLampMon::GetandSetLLFProfileData>, ItemStore::Words, {{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}}}},
    {967, 969, "CTLampMon::GetandSetLLFData", &Typed<CTLampMon, &CTLampMon::GetandSetLLFData>, ItemStore::Bytes, {{{10}, {11}, {9}}}},
};
// clang-format on

// Entry position by item id, -1 for none.
using EntryIndex = std::array<std::int16_t, kLastMappedItem + 1>;

// Turns the table's id ranges into a direct lookup, one slot for each id from 0 to
// kLastMappedItem. This lets the table stay in a readable order, with the fixed and composite
// items ahead of the rest, because nothing in the lookup depends on the entries being sorted.
EntryIndex MakeIndex() {
  // Declared without an initializer, so its slots hold no defined values until the fill on the
  // next line. Nothing may read the array before that.
  EntryIndex index;
  // The marker has to be negative because 0 is a valid position: the first entry, for item 518,
  // sits there. This is also why the slots are signed. Ids that no range covers, such as 2, keep
  // the marker.
  index.fill(-1);
  // Both ends of a range are included. The entry for 810 to 812 is at position 12, so slots 810,
  // 811 and 812 all become 12. Ranges must not overlap, since a later entry would silently replace
  // an earlier one in the shared slots. No range may end above kLastMappedItem, because the write
  // is not bounds-checked; a new entry with a higher id needs that constant raised first.
  // Positions must also fit in 16 signed bits, which allows up to 32767.
  for (std::size_t e = 0; e < std::size(kItemMap); ++e)
    for (unsigned id = kItemMap[e].first; id <= kItemMap[e].last; ++id)
      index[id] = static_cast<std::int16_t>(e);
  // Returned by value, so the caller owns the finished array and nothing here keeps a reference to
  // it.
  return index;
}

}  // namespace

// The span refers to the static table, so it stays valid while the program runs and the caller
// must not free or change anything. Entries come in table order and not by item id: 518 is first
// and item 1 follows only after the composite items. Code that needs ascending ids should step
// through the ids and use FindItemMapEntry. A caller that runs the builders must allow for the
// null one of item 898, whose content is written elsewhere.
std::span<const ItemMapEntry> ItemMapEntries() { return kItemMap; }

// Finds the entry that covers an id and picks out the selector that belongs to that id, which is
// the pair a builder needs. For item 36 the index gives position 26, the entry for 35 to 37, and
// the offset 36 - 35 = 1 selects kind 3. Finding an entry does not mean there is a builder to
// call, as item 898 shows.
ItemMapLookup FindItemMapEntry(unsigned itemId) {
  // Built on the first call and kept for later ones, so the walk over the table happens once. C++
  // guarantees that a local static is initialized only once even if several threads arrive
  // together, and as it is const afterwards, later lookups only read it.
  static const EntryIndex index = MakeIndex();
  // The range test must stay first, because the subscript that follows is not bounds-checked and a
  // larger id would read past the array. The id is unsigned, so a negative number converted to it
  // becomes very large and is caught by the same test. An id beyond the end and an id in a gap,
  // such as 0, both give the empty result, so callers cannot tell the two apart and need only one
  // check.
  if (itemId > kLastMappedItem || index[itemId] < 0) return {};
  // The position is known to be non-negative here, and MakeIndex stored it from a loop over this
  // same table, so it is a valid subscript. Binding by reference matters: the address returned
  // below must be that of the table entry and not of a local copy.
  const ItemMapEntry& entry = kItemMap[index[itemId]];
  // The offset cannot go below 0 or beyond the range, as the index holds this entry only for ids
  // from first to last. The widest range, 680 to 692, needs 13 selectors, and item 692 takes
  // offset 12 with kind 16. The selector list must be as long as the range and in id order
  // wherever the builder reads it. The ranges 810 to 812 and 905 to 906 list no values of their
  // own, which works because their builders ignore the selector. The entry pointer stays valid
  // because the table is static.
  return {&entry, entry.selectors[itemId - entry.first]};
}
