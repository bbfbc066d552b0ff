/*
 * Checks the speed discrimination items in two ways: by calling CTSde methods directly on hand-set
 * data, and by running a whole translation and reading the stored items back. A direct case
 * changes the shared singletons, takes a fresh translator from Translator(), then compares the
 * returned arrays together with the error and warning lines. Those lines pile up from case to
 * case, so loops that count them clear them first. The walk test catches what direct calls cannot:
 * an item stored with another item's selector or in the wrong element width.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "translation/Sde.h"

namespace {

// Typed empty results, so that EXPECT_EQ compares like with like for byte items and for word
// items.
const ByteArray kNoBytes;
const UIntArray kNoWords;

class SdeItemsTest : public TranslationTest {
 protected:
  // Switches the facility on for every test here, because without it the items are empty. A test
  // that needs the opposite turns it off again itself.
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX512 ISS 6");
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDSiteData::GetInstance()->SetSdeSaReqd(1);
  }
  // The translator goes before the base fixture clears up, so none is carried over into the next
  // test.
  void TearDown() override {
    CTSde::DeleteInstance();
    TranslationTest::TearDown();
  }

  // Deletes the old translator first, so the new one starts from the controller and data as they
  // are now. A reference from an earlier call must not be used afterwards.
  static CTSde& Translator() {
    CTSde::DeleteInstance();
    return *CTSde::GetInstance();
  }
  // Sets the hardware before the firmware, in the same order as the other fixtures. It returns
  // void because the ASSERT macros require that; a failure leaves this helper, not the calling
  // test.
  static void SetController(const char* model, const char* firmware) {
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    ASSERT_TRUE(general.SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(general.SetConType(QString::fromLatin1(firmware)));
  }
  static CDSdeSa& Data() { return *CDSdeSa::GetInstance(); }
  // Entries past the given types keep their old values and only the count hides them. The list
  // must fit into m_assessorTypes, so a test that wants too large a count sets m_numberOfAssessors
  // directly.
  static void Assessors(std::initializer_list<std::uint8_t> types) {
    Data().m_numberOfAssessors = static_cast<std::uint8_t>(types.size());
    std::copy(types.begin(), types.end(), Data().m_assessorTypes.begin());
  }
  // Appends to whatever phases exist. The mandatory objects bring none, so Phases(20) leaves
  // exactly 20.
  static void Phases(int count) {
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // Sizes the lines and builds the ports only while there are none, so repeated calls keep the
    // names already given. After DeleteInstance() the next call builds them afresh.
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(1);
    }
    return io;
  }
  static void NameLine(int index, const char* name) {
    ASSERT_TRUE(Io().GetIOLine(index)->SetName(QString::fromLatin1(name)));
  }
  // One report that takes two error lines, joined with the same bar the tests use to join
  // ErrorLines().
  static QString Pair() { return LoadText(41583) + QStringLiteral("|") + LoadText(41584); }

  // The size of every item of the translator, by the item map's selectors.
  static std::vector<std::size_t> AllSizes(CTSde& t) {
    // Gives 22 sizes: nine items with a method of their own, five kinds of SdeSaMisc() and eight
    // of PelicanSdeSaMisc().
    std::vector<std::size_t> sizes = {
        t.GetandSetExtraClearanceTimes(50).size(),    t.GetandSetTypePerAssessor(445).size(),
        t.GetandSetExtraIntergreenFromVA(725).size(), t.GetandSetAssessorPhases(726).size(),
        t.GetandSetAssessorThresholds(727).size(),    t.GetandSetAssessorExtensions(728).size(),
        t.GetandSetExtraIntergreenPhases(732).size(), t.GetandSetInternalInputMap(840).size(),
        t.GetandSetInternalSpeRange(841).size()};
    for (const auto& [item, kind] :
         std::initializer_list<std::pair<unsigned, int>>{{729, 0}, {730, 1}, {731, 2}, {368, 3}, {839, 4}})
      sizes.push_back(t.SdeSaMisc(item, kind).size());
    // The item id stays at 657 throughout, since the kind selects the value.
    for (int kind = 0; kind < 8; ++kind) sizes.push_back(t.PelicanSdeSaMisc(657, kind).size());
    return sizes;
  }
};

TEST_F(SdeItemsTest, NotRequiredEveryItemIsEmptyAndSilent) {
  // Fills in everything the items could draw on, so that only the switched-off facility can
  // explain empty results. On ISS 4 the internal setting would otherwise raise errors, which makes
  // the silence worth checking there too.
  Phases(3);
  Assessors({1, 0, 4});
  Data().SetInternalSDE(1);
  CDSdeSaAffectedPhaseDelays::GetInstance();
  Io();
  CDSiteData::GetInstance()->SetSdeSaReqd(0);
  for (const char* firmware : {"KX512 ISS 4", "KX512 ISS 6"}) {
    SetController("Vimbo", firmware);
    for (std::size_t size : AllSizes(Translator())) EXPECT_EQ(size, 0u) << firmware;
  }
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(SdeItemsTest, AssessorItemsFollowTheTypesAndTheLoopSpacing) {
  // The threshold depends on the assessor's type and on the loop spacing: type 1 gives 114
  // normally and 137 with the 366 flag. The extension depends on the type alone: 60, 70, 70 and
  // 100 for types 1 to 4. The equipment value is 2, or 1 when m_isTypeSA is set.
  const struct {
    std::initializer_list<std::uint8_t> types;
    std::uint8_t loops366, isTypeSA;
    ByteArray thresholds, extensions, multiplier, spacing, equipment;
  } cases[] = {
      {{1, 4}, 0, 0, {114, 122}, {60, 100}, {235}, {10}, {2}},
      {{2, 3, 1, 4}, 1, 1, {117, 91, 137, 147}, {70, 70, 60, 100}, {196}, {12}, {1}},
      {{3, 2}, 0, 1, {76, 98}, {70, 70}, {235}, {10}, {1}},
  };
  for (const auto& c : cases) {
    Assessors(c.types);
    Data().m_isLoopSpacing366 = c.loops366;
    Data().m_isTypeSA = c.isTypeSA;
    CTSde& translator = Translator();
    EXPECT_EQ(translator.GetandSetAssessorThresholds(727), c.thresholds);
    EXPECT_EQ(translator.GetandSetAssessorExtensions(728), c.extensions);
    EXPECT_EQ(translator.GetandSetTypePerAssessor(445), ByteArray(c.types));
    EXPECT_EQ(translator.SdeSaMisc(729, 0), ByteArray{std::uint8_t(c.types.size())});
    EXPECT_EQ(translator.SdeSaMisc(730, 1), c.multiplier);
    EXPECT_EQ(translator.SdeSaMisc(731, 2), ByteArray{100});
    EXPECT_EQ(translator.SdeSaMisc(368, 3), c.equipment);
    EXPECT_EQ(translator.SdeSaMisc(839, 4), c.spacing);
    // The first byte is the index of the last assessor, so two assessors give 1 and 0.
    EXPECT_EQ(translator.GetandSetInternalSpeRange(841), (ByteArray{std::uint8_t(c.types.size() - 1), 0}));
  }
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(SdeItemsTest, AnAssessorWithoutATypeEmptiesTheTypedItems) {
  // Valid types run from 1 to 4, so 0 and 5 are the nearest values outside. Each of the three
  // typed items reports its own error. On ISS 5 item 445 is empty without one, which leaves two.
  const struct {
    const char* what;
    const char* firmware;
    std::uint8_t assessors;
    std::uint8_t secondType;
    int errors;
  } cases[] = {
      {"type 0", "KX512 ISS 6", 2, 0, 3},
      {"type 5", "KX512 ISS 6", 2, 5, 3},
      {"past the type list", "KX512 ISS 6", 17, 1, 3},
      {"type 0 before item 445 exists", "KX512 ISS 5", 2, 0, 2},
  };
  for (const auto& c : cases) {
    // Without this the counts would add up, 3 after the first case and 6 after the second.
    CTTranslate::ClearReportTexts();
    SetController("Vimbo", c.firmware);
    Assessors({1, 1});
    // Overrides what Assessors() has just set. With 17 assessors the second type is valid, so the
    // error must come from the count.
    Data().m_assessorTypes[1] = c.secondType;
    Data().m_numberOfAssessors = c.assessors;
    CTSde& translator = Translator();
    EXPECT_EQ(translator.GetandSetAssessorThresholds(727), kNoBytes) << c.what;
    EXPECT_EQ(translator.GetandSetAssessorExtensions(728), kNoBytes) << c.what;
    EXPECT_EQ(translator.GetandSetTypePerAssessor(445), kNoBytes) << c.what;
    const QStringList errors = ErrorLines();
    ASSERT_EQ(errors.size(), c.errors) << c.what;
    for (const QString& line : errors) EXPECT_TRUE(line.endsWith(LoadText(41545))) << line.toStdString();
    // Item 727 is translated first, so its report opens the list.
    EXPECT_TRUE(errors[0].startsWith(LoadText(41365))) << errors[0].toStdString();
  }
}

TEST_F(SdeItemsTest, ZeroAssessors) {
  Assessors({});
  CTSde& translator = Translator();
  EXPECT_EQ(translator.SdeSaMisc(729, 0), ByteArray{0});
  // The last index is worked out as 0 - 1 and wraps to 255 in a byte. Having no assessors is not
  // an error.
  EXPECT_EQ(translator.GetandSetInternalSpeRange(841), (ByteArray{255, 0}));
  EXPECT_EQ(translator.GetandSetAssessorPhases(726), kNoWords);
  EXPECT_EQ(translator.GetandSetAssessorThresholds(727), kNoBytes);
  EXPECT_EQ(translator.GetandSetAssessorExtensions(728), kNoBytes);
  EXPECT_EQ(translator.GetandSetTypePerAssessor(445), kNoBytes);
  EXPECT_EQ(translator.GetandSetInternalInputMap(840), kNoBytes);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(SdeItemsTest, AssessorPhasesAndTheVAExtensionPhases) {
  Phases(20);
  Assessors({1, 1, 1});
  // Two masks for three assessors: the third word is filled with 0 rather than read past the end
  // of the list.
  Data().m_associatedPhasesMasks = {0x5, 0x80000000};  // a list a file left short
  Data().m_shouldNonSdeUseExt.assign(20, 0);           // a list a file left long
  Data().m_shouldNonSdeUseExt[1] = 1;
  // Any non-zero entry sets its phase's bit. Entries 1 and 15 give 0x0002 + 0x8000 = 0x8002, while
  // entry 17 lies past the sixteenth phase and is left out even with internal SDE.
  Data().m_shouldNonSdeUseExt[15] = 7;
  Data().m_shouldNonSdeUseExt[17] = 1;
  Data().SetInternalSDE(1);
  CTSde& translator = Translator();
  EXPECT_EQ(translator.GetandSetAssessorPhases(726), (UIntArray{0x5, 0x80000000, 0}));
  EXPECT_EQ(translator.GetandSetExtraIntergreenFromVA(725), UIntArray{0x8002});
}

TEST_F(SdeItemsTest, ExtraClearanceAndIntergreenPhasesPastTheSixteenth) {
  // Twenty phases go past the sixteen that have extra clearance times. Internal SDE lengthens item
  // 50 to one byte per phase, and the bytes past the sixteenth are 0. Rows for the later phases in
  // item 732 need internal SDE and at least ISS 5; asking for them on ISS 4 reports the pair of
  // errors.
  const struct {
    const char* firmware;
    std::uint8_t internal;
    std::size_t clearanceBytes;
    bool rowsForAll;
    int pairs;
  } cases[] = {
      {"KX512 ISS 6", 0, 16, false, 0},
      {"KX512 ISS 4", 0, 16, false, 0},
      {"KX512 ISS 4", 1, 20, false, 1},
      {"KX512 ISS 5", 1, 20, true, 0},
  };
  Phases(20);
  CDSdeSaAffectedPhaseDelays& delays = *CDSdeSaAffectedPhaseDelays::GetInstance();
  delays.SetAt(18, 3, 0);
  Data().m_extraIntergreenTimes.assign(20, 9);  // a list a file left long
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    SetController("Vimbo", c.firmware);
    Data().SetInternalSDE(c.internal);
    CTSde& translator = Translator();
    ByteArray clearance(c.clearanceBytes, 9);
    // With 16 bytes the range is empty and nothing is cleared; with 20 the last four become 0,
    // although the stored list holds a 9 for them.
    std::fill(clearance.begin() + std::min<std::size_t>(16, c.clearanceBytes), clearance.end(), 0);
    EXPECT_EQ(translator.GetandSetExtraClearanceTimes(50), clearance) << c.firmware;
    const UIntArray phases = translator.GetandSetExtraIntergreenPhases(732);
    ASSERT_EQ(phases.size(), 20u);
    // A row has one bit for each of the 20 phases, with the phase's own bit cleared: 0xFFFFF
    // without bit 0 is 0xFFFFE.
    EXPECT_EQ(phases[0], 0xFFFFEu);
    EXPECT_EQ(phases[15], 0xF7FFFu);
    // Row 18 loses its own bit 18 and bit 3, cleared by SetAt() above: 0xFFFFF - 0x40000 - 0x8 =
    // 0xBFFF7. A row that is not supported has all 32 bits set.
    EXPECT_EQ(phases[18], c.rowsForAll ? 0xBFFF7u : 0xFFFFFFFFu) << c.firmware;
    EXPECT_EQ(phases[19], c.rowsForAll ? 0x7FFFFu : 0xFFFFFFFFu) << c.firmware;
    EXPECT_EQ(ErrorLines().join(u'|'), c.pairs ? Pair() : QString()) << c.firmware;
  }
}

TEST_F(SdeItemsTest, InternalSdeOnOldFirmwareIsReportedByEachItemThatNeedsIt) {
  Phases(20);
  Assessors({1});
  Data().SetInternalSDE(1);
  CDSdeSaAffectedPhaseDelays::GetInstance();
  SetController("Vimbo", "KX512 ISS 4");
  CTSde& translator = Translator();
  const UIntArray phases = translator.GetandSetExtraIntergreenPhases(732);
  // The four phases past the sixteenth fall back to all ones; the item itself keeps its full
  // length.
  EXPECT_EQ(UIntArray(phases.begin() + 16, phases.end()), UIntArray(4, 0xFFFFFFFF));
  EXPECT_EQ(translator.SdeSaMisc(839, 4), kNoBytes);
  EXPECT_EQ(translator.GetandSetInternalInputMap(840), kNoBytes);
  EXPECT_EQ(translator.GetandSetInternalSpeRange(841), kNoBytes);
  // Four items need newer firmware, 732, 839, 840 and 841, and each adds the pair once, so repeats
  // are not merged.
  EXPECT_EQ(ErrorLines().join(u'|'), QStringList(4, Pair()).join(u'|'));
  EXPECT_TRUE(WarningLines().isEmpty());
  EXPECT_EQ(LoadText(41584).at(0), u' ') << "the second line of the pair starts with a blank";
}

TEST_F(SdeItemsTest, InternalInputMapGivesTheLinesOfEachAssessorsLoops) {
  Assessors({1, 1, 1, 1});
  Data().m_assessorInputNames[0] = QStringLiteral("SD1");
  Data().m_assessorInputNames[2] = QStringLiteral("SD3");
  Data().m_assessorInputNames[3] = QStringLiteral("SD4");
  Data().SetInternalSDE(1);
  NameLine(10, "SD1a");
  NameLine(11, "SD1b");
  NameLine(30, "SD3a");
  NameLine(31, "SD3b");
  NameLine(40, "SD4b");
  // Two bytes per assessor, the line indexes of its "a" and "b" loops. The second assessor has no
  // input name and gives 0, 0 without an error. SD4 is named but has no "a" line, so that byte is
  // 0 and the missing line is reported.
  EXPECT_EQ(Translator().GetandSetInternalInputMap(840), (ByteArray{10, 11, 0, 0, 30, 31, 0, 40}));
  EXPECT_EQ(ErrorLines(), QStringList{StringTable::Instance().Format(41547, {QStringLiteral("SD4a")})});

  CTTranslate::ClearReportTexts();
  // Without any inputs and outputs the whole item is empty and there is one error, not one per
  // loop.
  CDInputsOutputs::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetInternalInputMap(840), kNoBytes);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].endsWith(LoadText(41546)));

  CTTranslate::ClearReportTexts();
  Data().SetInternalSDE(0);
  CDInputsOutputs::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetInternalInputMap(840), kNoBytes) << "an SDE/SA card has no input map";
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(SdeItemsTest, InternalAssessorLoopsMustShareASerialCard) {
  Assessors({1});
  Data().m_assessorInputNames[0] = QStringLiteral("SPD");
  Data().SetInternalSDE(1);
  CDInputsOutputs& io = Io();
  // Finds the first line on each of the first two cards by asking the card table, so the test does
  // not depend on how many lines a card holds.
  int first = -1, second = -1;
  for (int i = 0; i < io.GetNumIOLines(); ++i) {
    if (first < 0 && io.m_cards.FindCardOfLine(i) == 0) first = i;
    if (second < 0 && io.m_cards.FindCardOfLine(i) == 1) second = i;
  }
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  const QString differ =
      StringTable::Instance().Format(41963, {QStringLiteral("SPDa"), QStringLiteral("SPDb")});
  const struct {
    const char* model;
    int a, b;  // line indexes; -1: no such line
    // Vimbo and Pelko report loops on different cards and Kelmo does not. A lone "b" loop on the
    // second card is reported too, while two missing loops are not.
    QStringList errors;
  } cases[] = {
      {"Vimbo", first, second, {differ}}, {"Vimbo", first, first + 1, {}},    {"Vimbo", -1, -1, {}},
      {"Vimbo", -1, second, {differ}},    {"Pelko", first, second, {differ}}, {"Kelmo", first, second, {}},
  };
  for (const auto& c : cases) {
    CTTranslate::ClearReportTexts();
    SetController(c.model, "KX512 ISS 6");
    // All cases use the same lines, so names left by the previous case have to be wiped before new
    // ones are given.
    for (int i = 0; i < io.GetNumIOLines(); ++i) ASSERT_TRUE(io.GetIOLine(i)->SetName(QString()));
    if (c.a >= 0) NameLine(c.a, "SPDa");
    if (c.b >= 0) NameLine(c.b, "SPDb");
    EXPECT_EQ(Translator().SdeSaMisc(729, 0), ByteArray{1}) << "the check changes no item";
    EXPECT_EQ(ErrorLines(), c.errors) << c.model << " " << c.a << " " << c.b;
  }
}

TEST_F(SdeItemsTest, CrossingThresholdsAreFixed) {
  // Deleting the data shows that these values do not come from it; they are fixed per kind and
  // exist on ISS 6 but not on ISS 5.
  CDSdeSa::DeleteInstance();
  const ByteArray expected[] = {{182}, {156}, {121}, {196}, {60}, {70}, {70}, {100}};
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(Translator().PelicanSdeSaMisc(658, kind), expected[kind]);
  SetController("Vimbo", "KX512 ISS 5");
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(Translator().PelicanSdeSaMisc(658, kind), kNoBytes);
  EXPECT_TRUE(ErrorLines().isEmpty());
  EXPECT_TRUE(WarningLines().isEmpty());
}

TEST_F(SdeItemsTest, MissingScreensAreWarnedUnderTheirItems) {
  // A complexity that offers every screen of the facility, so each warning asks for a visit.
  CDSiteData::GetInstance()->SetComplexity(3);
  CDSdeSa::DeleteInstance();
  CTSde& translator = Translator();
  EXPECT_EQ(translator.GetandSetExtraClearanceTimes(50), kNoBytes);
  EXPECT_EQ(translator.GetandSetTypePerAssessor(445), kNoBytes);
  EXPECT_EQ(translator.GetandSetExtraIntergreenFromVA(725), kNoWords);
  EXPECT_EQ(translator.GetandSetAssessorPhases(726), kNoWords);
  EXPECT_EQ(translator.GetandSetAssessorThresholds(727), kNoBytes);
  EXPECT_EQ(translator.GetandSetAssessorExtensions(728), kNoBytes);
  EXPECT_EQ(translator.SdeSaMisc(729, 0), kNoBytes);
  EXPECT_EQ(translator.SdeSaMisc(368, 3), kNoBytes);
  EXPECT_EQ(translator.GetandSetExtraIntergreenPhases(732), kNoWords);
  EXPECT_EQ(translator.SdeSaMisc(839, 4), kNoBytes) << "no warning: not internal";
  EXPECT_EQ(translator.GetandSetInternalInputMap(840), kNoBytes) << "no warning: not internal";
  EXPECT_EQ(translator.GetandSetInternalSpeRange(841), kNoBytes);
  // In the order of the calls above, as the warnings are compared by position. Items 839 and 840
  // are called too but stay silent, so twelve calls give ten warnings.
  const int titled[] = {50, 445, 725, 726, 727, 728, 729, 368, 732, 841};
  const QStringList warnings = WarningLines();
  ASSERT_EQ(warnings.size(), int(std::size(titled)));
  for (std::size_t i = 0; i < std::size(titled); ++i)
    EXPECT_EQ(warnings[int(i)], GetItemIdDescription(unsigned(titled[i])) + u' ' + LoadText(41544));
  EXPECT_TRUE(ErrorLines().isEmpty());
}

}  // namespace

// The walk stores each speed discrimination item with the selector and writer
// its map entry names.
class SdeItemWalkTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 31")));
    // Fills in the complete configuration that a full translation needs. The three phases added
    // afterwards set the length of items 50 and 732.
    MakeCleanConfiguration();
    for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // A missing item gives an empty array, which cannot match a case below because each of them
  // expects at least one byte.
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
  // Takes ints and casts them, so that values above 127 such as 235 can be written plainly.
  static QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray data;
    for (int v : values) data += char(v);
    return data;
  }
};

TEST_F(SdeItemWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  CDSiteData::GetInstance()->SetSdeSaReqd(1);
  CDSdeSa& data = *CDSdeSa::GetInstance();
  // Only the second assessor is changed where possible, so a value stored in the wrong position
  // shows. The first keeps its type 1, which is why item 445 expects 1, 4.
  data.m_numberOfAssessors = 2;
  data.m_assessorTypes[1] = CDSdeSa::kSpeedAssessment;
  data.m_isLoopSpacing366 = 0;
  data.m_associatedPhasesMasks[1] = 0x6;
  data.m_extraIntergreenTimes[2] = 5;
  data.m_shouldNonSdeUseExt[1] = 1;
  data.m_assessorInputNames[1] = QStringLiteral("SPD");
  data.SetInternalSDE(1);
  CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
  ASSERT_TRUE(io.GetIOLine(20)->SetName(QStringLiteral("SPDa")));
  ASSERT_TRUE(io.GetIOLine(21)->SetName(QStringLiteral("SPDb")));
  CDSdeSaAffectedPhaseDelays::GetInstance()->SetAt(0, 2, 0);
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));
  EXPECT_TRUE(CTTranslate::GetErrorText().isEmpty()) << CTTranslate::GetErrorText().toStdString();

  // Word items take four little-endian bytes per value: the mask 0x6 of the second assessor gives
  // 6, 0, 0, 0 after four zeros. In item 732 the first of three phases has 0x7 without its own bit
  // 0 and without bit 2, cleared by SetAt(), which leaves 2. Items 657 to 664 each expect one
  // crossing value, and their order differs from that of the kinds.
  const struct {
    unsigned item;
    QByteArray payload;
  } cases[] = {
      {50, Bytes({0, 0, 5})},
      {368, Bytes({2})},
      {445, Bytes({1, 4})},
      {657, Bytes({196})},
      {658, Bytes({182})},
      {659, Bytes({156})},
      {660, Bytes({121})},
      {661, Bytes({100})},
      {662, Bytes({60})},
      {663, Bytes({70})},
      {664, Bytes({70})},
      {725, Bytes({2, 0, 0, 0})},
      {726, Bytes({0, 0, 0, 0, 6, 0, 0, 0})},
      {727, Bytes({114, 122})},
      {728, Bytes({60, 100})},
      {729, Bytes({2})},
      {730, Bytes({235})},
      {731, Bytes({100})},
      {732, Bytes({2, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0})},
      {839, Bytes({10})},
      {840, Bytes({0, 0, 20, 21})},
      {841, Bytes({1, 0})},
  };
  // Compared as hex so that a failure shows readable bytes.
  for (const auto& c : cases) EXPECT_EQ(Payload(c.item).toHex(), c.payload.toHex()) << c.item;
}
