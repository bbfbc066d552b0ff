/*
 * Checks the controller items that the translator makes from hurry call and call/cancel data:
 * input addresses, bit masks, times, limits, stage masks and phase numbers. Most tests fill the
 * shared singletons (lines, hurry call, call/cancel, site data), then call one writer with an item
 * id and, for most writers, a selector, and compare the returned array and the report lines. The
 * last test instead runs the whole translation and reads the stored bytes back from the image,
 * which proves that the walk pairs each id with the right writer and selector. Because the data
 * lives in singletons, a test sets it before the call that reads it.
 */
#include <gtest/gtest.h>

#include "TranslationTestSupport.h"
#include "conditioning/Compile.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/CallCancel.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "prom/PromImage.h"
#include "translation/HurryandCallCan.h"

namespace {

// Fixture for calling the writers directly. The helpers are static and work on the singletons, so
// a change made through one is seen by the next translator call without being passed along.
class HurryCallCancelItemsTest : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    SetController("Vimbo", "KX513 ISS 1");
    // False is the result required here, the reverse of the setters, which must return true.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    // With this flag at 0 the hurry call and call/cancel items come out empty, so tests of content
    // need it on.
    CDSiteData::GetInstance()->SetHCReqd(1);
  }
  void TearDown() override {
    CTHurryandCallCan::DeleteInstance();
    TranslationTest::TearDown();
  }

  // A fresh translator, as a new run makes one.
  static CTHurryandCallCan& Translator() {
    // The old instance is destroyed here, so a reference kept from an earlier Translator() call
    // must not be used after the next one.
    CTHurryandCallCan::DeleteInstance();
    return *CTHurryandCallCan::GetInstance();
  }
  static void SetController(const char* model, const char* firmware) {
    CDConfigGeneral& general = *CDConfigGeneral::GetInstance();
    // A failed ASSERT leaves only this helper, not the test that called it. It also needs a void
    // function, which is why the helpers that return a value use EXPECT instead.
    ASSERT_TRUE(general.SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(general.SetConType(QString::fromLatin1(firmware)));
  }
  static CDInputsOutputs& Io() {
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    // Lines are built only when there are none, so later calls in a test keep the names already
    // given.
    if (io.GetNumIOLines() == 0) {
      io.SizeIOLines();
      io.BuildPortTable(0);
    }
    return io;
  }
  // The first line of the port, named.
  static CDInOut& NameLineOnPort(int port, const QString& name) {
    for (int i = 0; i < Io().GetNumIOLines(); ++i) {
      CDInOut& line = *Io().GetIOLine(i);
      // Lines that already have a name are passed over, so two calls for the same port take two
      // different lines.
      if (line.GetPort() == port && line.GetName().isEmpty()) {
        EXPECT_TRUE(line.SetName(name));
        return line;
      }
    }
    // Records the failure without leaving the function, since a reference still has to be
    // returned.
    ADD_FAILURE() << "no free line on port " << port;
    return *Io().GetIOLine(0);
  }
  // A junction of all the phases or stages there can be, so that every
  // phase name or stage number is one of the junction's.
  static void AddAllPhases() {
    while (CDPhases::NumPhases() < CDPhases::MaxPhases) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Thirty-two stages, 0 to 31, match the bits of the 32-bit word that item 704 gives for each
  // unit.
  static void AddAllStages() {
    while (CDStages::NumStages() < 32) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  static CDHurryCall& Hurry() { return *CDHurryCall::GetInstance(); }
  static CDCallCancel& CallCancel() { return *CDCallCancel::GetInstance(); }
  // Looks up the address and mask at run time, so the tests compare with the operand table instead
  // of fixed numbers. The name is passed without the leading star that signal names use.
  static std::pair<int, int> Operand(const char* name) {
    int address = 0, mask = 0;
    EXPECT_NE(CCCompile::LookupOperand(QString::fromLatin1(name), &address, &mask), 0) << name;
    return {address, mask};
  }
  static QString Format(int id, const QString& name) { return StringTable::Instance().Format(id, {name}); }
};

// Empty means the writer gave no item at all, which differs from an item filled with zeros such as
// WordArray(8, 0).
const ByteArray kNoBytes;
const WordArray kNoWords;

// ---------------------------------------------------------------- hurry calls

TEST_F(HurryCallCancelItemsTest, HurryCallSignalsTakeTheirPortsPlusTheBaseOfTheirDirection) {
  // The port numbers matter as well as the names: an address is the port plus a base, so port 4
  // with base 645 gives 649. The confirm signal is on another port and has a base of its own, 709.
  const CDInOut& call = NameLineOnPort(4, QStringLiteral("HC2"));
  const CDInOut& confirm = NameLineOnPort(3, QStringLiteral("HCC"));
  ASSERT_TRUE(Hurry().SetCallInput(2, QStringLiteral("HC2")));
  ASSERT_TRUE(Hurry().SetConfirmInput(2, QStringLiteral("HCC")));
  CTHurryandCallCan& translator = Translator();
  // No defaults record for 698: the input base of KX513 issue 1.
  EXPECT_EQ(translator.GetandSetHurryInputs(698, 0), (WordArray{0, 0, 649, 0, 0, 0, 0, 0}));
  EXPECT_EQ(translator.GetandSetHurryIPmask(699, 1), (ByteArray{0, 0, call.GetBitMask(), 0, 0, 0, 0, 0}));
  EXPECT_EQ(translator.GetandSetHurryInputs(702, 4)[2], 3 + 709);
  EXPECT_EQ(translator.GetandSetHurryIPmask(703, 5)[2], confirm.GetBitMask());
  // No signal was set for this item, yet it still has its eight words, all 0.
  EXPECT_EQ(translator.GetandSetHurryInputs(700, 2), WordArray(8, 0));

  // Other firmware brings other bases for the same lines: 3 + 142 = 145 for the confirm signal and
  // 4 + 12 = 16 for the call signal.
  SetController("Vimbo", "KX512 ISS 25");
  EXPECT_EQ(Translator().GetandSetHurryInputs(702, 4)[2], 145);
  EXPECT_EQ(Translator().GetandSetHurryInputs(698, 0)[2], 16);
  // A keyed defaults record overrides the firmware's base.
  WriteDefaults("*\n698\n1\n100\n*\n");
  // Port 4 plus the base of 100 from the record gives 104.
  EXPECT_EQ(Translator().GetandSetHurryInputs(698, 0)[2], 104);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

TEST_F(HurryCallCancelItemsTest, ConditioningSignalsGiveTheOperandAndUnknownNamesAnError) {
  const auto [address, mask] = Operand("SCRT5");
  // The star marks a conditioning name. Without it the name is looked for among the lines, so
  // NOLINE below is reported as unknown.
  ASSERT_TRUE(Hurry().SetCallInput(0, QStringLiteral("*SCRT5")));
  ASSERT_TRUE(Hurry().SetCallInput(1, QStringLiteral("NOLINE")));
  CTHurryandCallCan& translator = Translator();
  const WordArray words = translator.GetandSetHurryInputs(698, 0);
  EXPECT_EQ(words[0], address) << "no base added to an operand";
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(translator.GetandSetHurryIPmask(699, 1)[0], mask);
  // Two lines for one bad name: the address item and the mask item each look the signal up and
  // each report it.
  EXPECT_EQ(ErrorLines(), QStringList(2, Format(41547, QStringLiteral("NOLINE"))));
}

// Units in use is the highest unit with a call signal plus one, so gaps count: units 0 and 5 give
// 6. The range holds that highest unit and then 0. With no signal it is 0 and 1, which keeps it
// distinct from the 0 and 0 of unit 0 alone.
TEST_F(HurryCallCancelItemsTest, UnitsInUseAndHandsetRangeFollowTheLastCallSignal) {
  NameLineOnPort(0, QStringLiteral("A"));
  const struct {
    std::vector<int> units;
    ByteArray inUse, range;
  } cases[] = {
      {{0, 5}, {6}, {5, 0}},
      {{}, {0}, {0, 1}},
      {{0}, {1}, {0, 0}},
  };
  for (const auto& c : cases) {
    CDHurryCall::DeleteInstance();
    // Creates the object again. The case without units sets nothing, and with no hurry call object
    // the items would be empty instead of zero.
    Hurry();
    for (int unit : c.units) ASSERT_TRUE(Hurry().SetCallInput(std::uint8_t(unit), QStringLiteral("A")));
    EXPECT_EQ(Translator().GetandSetHurryTimes(697, 6), c.inUse) << c.units.size();
    EXPECT_EQ(Translator().GetandSetHurryTimes(600, 7), c.range) << c.units.size();
  }
}

TEST_F(HurryCallCancelItemsTest, TimesLimitsAndStagesAreCopiedInOrder) {
  AddAllStages();
  Hurry().m_delayLimits = {30, 5};
  Hurry().m_holdLimits = {7};  // short, as a hand-edited file may leave it
  Hurry().m_delay = {1, 2, 3, 4, 5, 6, 7, 8};
  Hurry().m_stage = {3, 255, 31, 40};  // short: the units past it have no stage
  CTHurryandCallCan& translator = Translator();
  EXPECT_EQ(translator.GetandSetHurryTimes(609, 3), (ByteArray{30, 5}));
  // The missing second limit is filled with 0, so the item keeps its two bytes.
  EXPECT_EQ(translator.GetandSetHurryTimes(610, 4), (ByteArray{7, 0}));
  EXPECT_EQ(translator.GetandSetHurryTimes(81, 0), (ByteArray{1, 2, 3, 4, 5, 6, 7, 8}));
  // Each stage becomes one bit: stage 3 gives 8 and stage 31 gives 0x80000000. The value 255 means
  // no stage and gives 0 without an error line, and the units past the short list give 0 too.
  EXPECT_EQ(translator.GetandSetHurryStages(704), (UIntArray{8, 0, 0x80000000u, 0, 0, 0, 0, 0}));
  // Stage 40 (only from a hand-edited file) has no bit, and says so.
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(704) +
                        ", unit 3 - 40 cannot be sent to the controller: it must be from 0 to 31."});
}

// A base from the defaults file that takes a line's address past 16 bits is
// an error line of the item and the address is 0, never its low bits.
TEST_F(HurryCallCancelItemsTest, AnAddressPastSixteenBitsIsAnErrorNotItsLowBits) {
  NameLineOnPort(4, QStringLiteral("HC2"));
  ASSERT_TRUE(Hurry().SetCallInput(2, QStringLiteral("HC2")));
  WriteDefaults("*\n698\n1\n65531\n*\n");
  // 65531 + 4 = 65535, the largest value that fits in 16 bits.
  EXPECT_EQ(Translator().GetandSetHurryInputs(698, 0), (WordArray{0, 0, 65535, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(ErrorLines().isEmpty());
  // One more, 65532 + 4 = 65536, would wrap to 0 in 16 bits, so the error line is what tells it
  // from a unit with no signal.
  WriteDefaults("*\n698\n1\n65532\n*\n");
  EXPECT_EQ(Translator().GetandSetHurryInputs(698, 0), WordArray(8, 0));
  EXPECT_EQ(ErrorLines(),
            QStringList{GetItemIdDescription(698) +
                        " - 65536 cannot be sent to the controller: it must be from 0 to 65535."});
}

TEST_F(HurryCallCancelItemsTest, HurryItemsNeedTheFlagAndWarnWithoutTheirData) {
  // The flag is still on here, so missing data is worth a warning.
  CDHurryCall::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetHurryTimes(697, 6), kNoBytes);
  EXPECT_EQ(Translator().GetandSetHurryInputs(698, 0), kNoWords);
  // Report texts outlive the translator: each of the two calls above used a new one, and both
  // warnings are still here.
  ASSERT_EQ(WarningLines().size(), 2);
  EXPECT_TRUE(WarningLines()[0].endsWith(LoadText(41544)));
  // Clears the two warnings so that the last check covers only the calls made with the flag off.
  CTTranslate::ClearReportTexts();
  CDSiteData::GetInstance()->SetHCReqd(0);
  // The data exists this time, which shows that the flag alone suppresses the items, and does so
  // without a warning.
  Hurry().m_delay = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(Translator().GetandSetHurryTimes(81, 0), kNoBytes);
  EXPECT_EQ(Translator().GetandSetHurryStages(704), UIntArray());
  EXPECT_TRUE(WarningLines().isEmpty());
}

// ---------------------------------------------------------------- call/cancel

TEST_F(HurryCallCancelItemsTest, AScratchBitSignalIsReadAsItsRoughBitByItem566) {
  const auto [scratch, mask] = Operand("SCRT7");
  const auto rough = Operand("ROUGH7").first;
  // Both spellings must reach the same bit. Item 564 gives the scratch address and item 566 the
  // rough address of the same number, while the mask is that of the scratch bit.
  for (const char* name : {"*SCRT7", "*SCR7"}) {
    ASSERT_TRUE(CallCancel().SetSignalName(0, QString::fromLatin1(name)));
    CTHurryandCallCan& translator = Translator();
    EXPECT_EQ(translator.GetandSetCallCancelInputs(564, 0)[0], scratch) << name;
    EXPECT_EQ(translator.GetandSetCallCancelInputs(566, 2)[0], rough) << name;
    EXPECT_EQ(translator.GetandSetCallCancelMasks(565)[0], mask) << name;
  }
  EXPECT_TRUE(ErrorLines().isEmpty());

  // Another conditioning name is looked up unchanged, with a warning text.
  const auto [other, otherMask] = Operand("ROUGH3");
  ASSERT_TRUE(CallCancel().SetSignalName(0, QStringLiteral("*RGH3")));
  EXPECT_EQ(Translator().GetandSetCallCancelInputs(566, 2)[0], other);
  EXPECT_EQ(ErrorLines(), QStringList{Format(41621, QStringLiteral("*RGH3"))});
}

TEST_F(HurryCallCancelItemsTest, EntriesInUseSizeTheTimeItemsButNotTheSignalItems) {
  const CDInOut& line = NameLineOnPort(2, QStringLiteral("CC"));
  // Entry 1 is left without a signal to make a gap. Entries in use run to the last named one, so
  // the count is 3, not 2.
  for (std::uint8_t i = 0; i < 3; ++i) ASSERT_TRUE(CallCancel().SetSignalName(i, i == 1 ? QString() : "CC"));
  CallCancel().m_callDelay = {10, 11, 12, 13, 14, 15, 16, 17};
  CallCancel().m_cancelDelay = {20, 21, 22};
  CTHurryandCallCan& translator = Translator();
  // Eight delays are stored, but only the first three are sent, one for each entry in use.
  EXPECT_EQ(translator.GetandSetCallCancelTimes(87, 0), (ByteArray{10, 11, 12}));
  EXPECT_EQ(translator.GetandSetCallCancelTimes(88, 1), (ByteArray{20, 21, 22}));
  EXPECT_EQ(translator.GetandSetCallCancelTimes(569, 3), ByteArray{3});
  // Item 568 is the highest entry in use, one less than the count in item 569.
  EXPECT_EQ(translator.GetandSetCallCancelTimes(568, 4), ByteArray{2});
  EXPECT_EQ(translator.GetandSetCallCancelTimes(599, 5), (ByteArray{2, 0}));
  // The signal items keep all eight places: 2 + 645 = 647 for entries 0 and 2, and 0 for the gap
  // and the unused entries.
  EXPECT_EQ(translator.GetandSetCallCancelInputs(564, 0), (WordArray{647, 0, 647, 0, 0, 0, 0, 0}));
  const std::uint8_t m = line.GetBitMask();
  EXPECT_EQ(translator.GetandSetCallCancelMasks(567), (ByteArray{m, 0, m, 0, 0, 0, 0, 0}));

  // The same translator can be used again, as the writers read the names on each call.
  for (std::uint8_t i = 0; i < 3; ++i) ASSERT_TRUE(CallCancel().SetSignalName(i, QString()));
  EXPECT_EQ(translator.GetandSetCallCancelTimes(569, 3), ByteArray{0});
  // Zero also stands for entry 0 alone, so only the count in item 569 tells the two cases apart.
  EXPECT_EQ(translator.GetandSetCallCancelTimes(568, 4), ByteArray{0});
  // Unlike hurry call item 600, which gives 0 and 1 when no unit has a signal, this range is left
  // out altogether.
  EXPECT_EQ(translator.GetandSetCallCancelTimes(599, 5), kNoBytes);
  EXPECT_EQ(translator.GetandSetCallCancelTimes(87, 0), kNoBytes);
  EXPECT_EQ(translator.GetandSetCallCancelInputs(564, 0), kNoWords);
  EXPECT_TRUE(ErrorLines().isEmpty());
}

// A to Z are 0 to 25 and the names ending in 2 go on from 26, so C2 is 26 + 2 = 28 and F2 is 31.
// An empty name means no phase and gives 255.
TEST_F(HurryCallCancelItemsTest, DemandedPhasesAreNumberedFromA) {
  AddAllPhases();
  NameLineOnPort(0, QStringLiteral("CC"));
  const struct {
    const char* phase;
    std::uint8_t number;
  } cases[] = {{"", 255}, {"A", 0}, {"Z", 25}, {"A2", 26}, {"C2", 28}, {"F2", 31}};
  for (std::uint8_t i = 0; i < 6; ++i) {
    // Each entry needs a signal, because the phase item is only as long as the entries in use.
    ASSERT_TRUE(CallCancel().SetSignalName(i, QStringLiteral("CC")));
    CallCancel().m_demandedPhase[i] = QString::fromLatin1(cases[i].phase);
  }
  const ByteArray phases = Translator().GetandSetCallCancelTimes(745, 2);
  ASSERT_EQ(phases.size(), 6u);
  for (std::uint8_t i = 0; i < 6; ++i) EXPECT_EQ(phases[i], cases[i].number) << cases[i].phase;
}

// A demanded phase that names no phase (only from a hand-edited file) is an
// error line and no phase, never a number made from its first letter.
TEST_F(HurryCallCancelItemsTest, ADemandedPhaseThatIsNoPhaseNameIsAnError) {
  AddAllPhases();
  NameLineOnPort(0, QStringLiteral("CC"));
  // G2 would be 32, one past the last phase F2, and a lower-case letter is not accepted as a
  // phase. B shows that a good row after bad ones is still converted.
  const char* names[] = {"G2", "a", "B"};
  for (std::uint8_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(CallCancel().SetSignalName(i, QStringLiteral("CC")));
    CallCancel().m_demandedPhase[i] = QString::fromLatin1(names[i]);
  }
  EXPECT_EQ(Translator().GetandSetCallCancelTimes(745, 2), (ByteArray{255, 255, 1}));
  const QString title = GetItemIdDescription(745);
  const QString range = QStringLiteral(" cannot be sent to the controller: it must be from A to F2.");
  EXPECT_EQ(ErrorLines(), (QStringList{title + ", row 0 - G2" + range, title + ", row 1 - a" + range}));
}

TEST_F(HurryCallCancelItemsTest, CallCancelItemsWithoutTheirData) {
  // Call/cancel data is missing while the flag is on, which is a warning and not an error.
  CDCallCancel::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetCallCancelTimes(87, 0), kNoBytes);
  EXPECT_EQ(WarningLines().size(), 1);
  EXPECT_EQ(Translator().GetandSetCallCancelInputs(564, 0), kNoWords);
  EXPECT_TRUE(ErrorLines().isEmpty());
  // Missing line data is more serious: it adds an error line, where the missing call/cancel data
  // added none.
  CDInputsOutputs::DeleteInstance();
  EXPECT_EQ(Translator().GetandSetCallCancelMasks(565), kNoBytes);
  EXPECT_EQ(ErrorLines().size(), 1);
  CTTranslate::ClearReportTexts();
  CDSiteData::GetInstance()->SetHCReqd(0);
  EXPECT_EQ(Translator().GetandSetCallCancelTimes(569, 3), kNoBytes);
  EXPECT_TRUE(WarningLines().isEmpty());
}

}  // namespace

// The walk stores each hurry call and call/cancel item with the selector and
// writer its map entry names.
class HurryCallCancelWalkTest : public TranslationTest {
 protected:
  // The whole translation runs here, so this fixture starts from a complete clean configuration
  // instead of the mandatory objects alone.
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo")));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX513 ISS 1")));
    MakeCleanConfiguration();
    // Call/cancel entry 0 demands phase A.
    ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static QByteArray Payload(unsigned id) {
    QByteArray data;
    // An item that was not stored gives an empty array, which matches none of the expected
    // payloads, so a missing item fails the test.
    if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id)))
      item->GetPayload(data);
    return data;
  }
};

TEST_F(HurryCallCancelWalkTest, EachItemGetsItsOwnSelectorAndWriter) {
  CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
  CDInOut* line = nullptr;
  // Stops at the first line on port 4, whose address is 4 + 645 = 649.
  for (int i = 0; i < io.GetNumIOLines() && !line; ++i)
    if (io.GetIOLine(i)->GetPort() == 4) line = io.GetIOLine(i);
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->SetName(QStringLiteral("HC")));
  line->SetRequired(1);
  CDSiteData::GetInstance()->SetHCReqd(1);
  CDHurryCall& hurry = *CDHurryCall::GetInstance();
  ASSERT_TRUE(hurry.SetCallInput(1, QStringLiteral("HC")));
  // Every list has values of its own, so a wrong selector shows up as the wrong numbers: item 82
  // must hold 11 to 18, not the delays 1 to 8.
  hurry.m_delay = {1, 2, 3, 4, 5, 6, 7, 8};
  hurry.m_hold = {11, 12, 13, 14, 15, 16, 17, 18};
  hurry.m_prevent = {21, 22, 23, 24, 25, 26, 27, 28};
  hurry.m_delayLimits = {30, 5};
  hurry.m_holdLimits = {31, 6};
  hurry.m_preventLimits = {32, 7};
  // Only unit 1 has a stage, stage 0, so its word in item 704 is 1 and the others are 0.
  hurry.m_stage = {255, 0, 255, 255, 255, 255, 255, 255};
  CDCallCancel& callCancel = *CDCallCancel::GetInstance();
  ASSERT_TRUE(callCancel.SetSignalName(0, QStringLiteral("HC")));
  callCancel.m_callDelay = {9};
  callCancel.m_cancelDelay = {19};
  callCancel.m_demandedPhase[0] = QStringLiteral("A");
  CTTranslate translate;
  translate.DoTranslate(QStringLiteral("JUNCTION1"));

  const char m = char(line->GetBitMask());
  // Payload bytes are stored low byte first: 649 is 0x0289 and appears as 89 02. The lengths are
  // given explicitly because the data contains zero bytes, at which a plain string would end.
  // Items 564 and 566 agree here because the signal is a line and not a scratch bit.
  const struct {
    unsigned item;
    QByteArray payload;
  } cases[] = {
      {81, QByteArray("\1\2\3\4\5\6\7\x08", 8)},
      {82, QByteArray("\x0b\x0c\x0d\x0e\x0f\x10\x11\x12", 8)},
      {83, QByteArray("\x15\x16\x17\x18\x19\x1a\x1b\x1c", 8)},
      {609, QByteArray("\x1e\x05", 2)},
      {610, QByteArray("\x1f\x06", 2)},
      {611, QByteArray("\x20\x07", 2)},
      {697, QByteArray("\x02", 1)},
      {600, QByteArray("\x01\x00", 2)},
      {698, QByteArray("\0\0\x89\x02\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
      {699, QByteArray(1, '\0') + QByteArray(1, m) + QByteArray(6, '\0')},
      {700, QByteArray(16, '\0')},
      {704, QByteArray("\0\0\0\0\1\0\0\0", 8) + QByteArray(24, '\0')},
      {87, QByteArray("\x09", 1)},
      {88, QByteArray("\x13", 1)},
      {745, QByteArray("\x00", 1)},
      {569, QByteArray("\x01", 1)},
      {568, QByteArray("\x00", 1)},
      {599, QByteArray("\x00\x00", 2)},
      {564, QByteArray("\x89\x02", 2) + QByteArray(14, '\0')},
      {566, QByteArray("\x89\x02", 2) + QByteArray(14, '\0')},
      {565, QByteArray(1, m) + QByteArray(7, '\0')},
      {567, QByteArray(1, m) + QByteArray(7, '\0')},
  };
  // Compared as hex so that a failure prints readable bytes, along with the item id.
  for (const auto& c : cases) EXPECT_EQ(Payload(c.item).toHex(), c.payload.toHex()) << c.item;
}
