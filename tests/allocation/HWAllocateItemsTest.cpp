/*
 * Checks single item texts of the Vimbo, Pelko, Pelko LED and extra-low-voltage allocators against
 * tables of configurations. Check walks a table; for each row Allocate resets the shared data,
 * builds the cabinet that the Config describes, runs the allocator once and hands it back, and
 * Check then asks it for the one item. The order inside Allocate matters: cards before the port
 * table, the port table before the signals, the whole configuration before the run. The allocator
 * answers from shared data, so a result has to be read before the next Allocate call resets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation/AllocationFixture.h"
#include "allocation/HWAllocateVimbo.h"
#include "allocation/HWAllocateVimboElv.h"
#include "datamodel/Phase.h"
#include "facilities/CardIOConfig.h"
#include "facilities/LslsConfig.h"

// The item rules of the card-based and extra-low-voltage allocators: each
// case sets one configuration and reads one item of the items list, most in
// pairs where one condition moves the item on or off.
namespace {

// Short names for the card types, so that a card list fits on one row of the tables.
constexpr std::uint32_t k24_4 = CCardInfo::kSerial24_4;
constexpr std::uint32_t k24_16 = CCardInfo::kSerial24_16;
constexpr std::uint32_t k24_0 = CCardInfo::kSerial24_0;
constexpr std::uint32_t kBackplane = CCardInfo::kBackplane16_0;
// The text of an item that is not needed. Short quantities are right-aligned in four places, so a
// blank has the same width as a one.
const QString kFour = QStringLiteral("    ");
const QString kOne = QStringLiteral("   1");

// One configuration; the defaults are a UK-standard cabinet ("Cabinet",
// "UK-Std", "Automatic") with no lamp switch card, no phase and one used
// serial card.
struct Config {
  // The tables use designated initialisers, which C++ accepts only in the order of declaration. A
  // field moved up or down here breaks the rows that name it, and a new field has to be named in
  // its place.
  const char* hardware = "Vimbo";
  int kitType = 0;  // T
  int options = 0;  // O
  int variant = 0;  // V
  int extra = 0;    // X
  int drives = 0;   // 24 to a lamp switch card (N)
  int phases = 0;   // R
  std::vector<std::uint32_t> cards{k24_0};
  // Counted from the end of the cards list: three cards with one unused leave the first two in
  // use. The filler cards that Allocate adds do not count.
  int unusedCards = 0;  // the last cards have no used line
  bool cls = false;     // lamp monitoring on the 230 V CLS voltage
  bool ftf = false;
  bool lmu = false;
  bool mc = false;
  bool otu = false;
  bool omu = false;
  bool sde = false;
  bool cpuIo = false;
  bool vessor = false;
  const char* dimming = "";
  int volts = 230;  // with 230 V the lamp load is the lamp power
  int watts = 0;
  // Three phases make 120 outputs, which need four cards of 32; one phase makes 40 and needs two.
  int lslsPhases = 0;  // phases of 40 outputs: 1 gives two LSLS cards, 3 four
};

// The Dursa test has a struct of the same name with other fields. Both stand in unnamed
// namespaces, which keeps the two definitions apart when the tests are linked into one program.
struct ItemCase {
  const char* what;
  Config config;
  std::uint16_t item;
  QString text;
};

class HWAllocateItemsTest : public AllocationFixture {
 protected:
  // The LSLS configuration is a singleton of its own, so this class deletes it, before the fixture
  // takes down the rest.
  void TearDown() override {
    CDLslsConfig::DeleteInstance();
    AllocationFixture::TearDown();
  }

  // The configuration, allocated once (answering No).
  std::unique_ptr<CAHWAllocate> Allocate(const Config& s) {
    // Rows run one after another in the same test, so all that the previous row left is dropped
    // first, the LSLS singleton and the recorded dialogs included.
    Release();
    ReleaseMore();
    CDLslsConfig::DeleteInstance();
    Ui().ClearRecord();
    Controller(s.hardware, s.phases);
    // The cards that come with the controller are replaced, so that a row's list alone decides
    // which cards are fitted.
    Io().m_cards.RemoveAll();
    int ports = 0;
    for (std::uint32_t type : s.cards) {
      CCardInfo card;
      card.m_type = type;
      Io().m_cards.Add(card);
      ports += card.GetNumPorts();
    }
    // Fills the list up to 31 ports with default cards, counting one port for each. A row with
    // larger cards gets fewer fillers.
    for (; ports < 31; ++ports) Io().m_cards.Add(CCardInfo());
    // Has to wait until the card list is complete and has to come before the first Place, which
    // relies on the lines of these cards.
    Io().BuildPortTable(0);
    const int used = static_cast<int>(s.cards.size()) - s.unusedCards;
    for (int n = 0; n < used; ++n) Place(Io().m_cards.GetFirstPort(n) * 8, QStringLiteral("C%1").arg(n));
    SetDriveCount(s.drives);

    CDConfigGeneral& general = General();
    general.SetKitType(s.kitType);
    general.SetKitTypeOptions(s.options);
    general.SetKitVariant(s.variant);
    general.SetExtraOptions(s.extra);
    general.SetCpuIo(s.cpuIo ? 1 : 0);
    general.SetVessorFitted(s.vessor ? 1 : 0);
    // This function returns a value, so the ASSERT macros, which return void, cannot be used in
    // it. A wrong dimming text is reported and the run goes on.
    EXPECT_TRUE(general.SetDimming(QLatin1String(s.dimming)));
    general.SetVolts(static_cast<std::uint16_t>(s.volts));
    general.SetLampPower(static_cast<std::uint16_t>(s.watts));
    // Only set for a CLS row; other rows keep the voltage that a fresh instance starts with.
    if (s.cls) CDLmu::GetInstance()->SetVoltage(CDLmu::kCLSVoltage);
    CDSiteData& site = Site();
    site.SetFailToFlashReqd(s.ftf ? 1 : 0);
    site.SetIntegLMUReqd(s.lmu ? 1 : 0);
    site.SetMCReqd(s.mc ? 1 : 0);
    site.SetIntegOTUReqd(s.otu ? 1 : 0);
    site.SetIntegOMUReqd(s.omu ? 1 : 0);
    site.SetSdeSaReqd(s.sde ? 1 : 0);
    for (int p = 0; p < s.lslsPhases; ++p) {
      // Added behind the phases that Controller made from the phases field, so the new one is
      // found at the last index. A row that sets both fields gets the sum.
      CDPhases::AppendRealPhase();
      CDPhase& phase = *CDPhases::GetPhase(CDPhases::NumRealPhases() - 1);
      // 20 red and 20 green lines make the 40 outputs that the card count below reckons with; the
      // amber value adds none to it.
      phase.SetRedDriveLines(20);
      phase.SetAmberDriveLines(255);
      phase.SetGreenDriveLines(20);
    }

    // The allocator is chosen by the hardware name, and it also supplies the template name, so it
    // is created before the template can be written.
    std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    if (!allocator) {
      // Reported by hand because the function still has to return something. Check stops on the
      // null pointer.
      ADD_FAILURE() << "no allocator for " << s.hardware;
      return nullptr;
    }
    // An empty template is enough: the quantities are asked from the allocator itself and not read
    // from the printed list.
    WriteTemplate(allocator->GetTemplateFileName(), "");
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    EXPECT_EQ(allocator->Run(), 0) << s.hardware;
    if (s.lslsPhases > 0) {
      // Tests the setup rather than the allocator: the rows speak of two or four cards, and the
      // rounding up must agree, (40 + 31) / 32 = 2 and (120 + 31) / 32 = 4.
      EXPECT_EQ(CDLslsConfig::GetInstance()->GetNumCardsUsed(), (40 * s.lslsPhases + 31) / 32);
    }
    return allocator;
  }

  // Taking the array by reference lets the compiler deduce the number of rows, so a table can grow
  // without a count to keep in step.
  template <std::size_t N>
  void Check(const ItemCase (&cases)[N]) {
    for (const ItemCase& c : cases) {
      // Several rows share the same description, so the trace adds the hardware and the item
      // number to tell them apart.
      SCOPED_TRACE(std::string(c.config.hardware) + ", item " + std::to_string(c.item) + ": " + c.what);
      const std::unique_ptr<CAHWAllocate> allocator = Allocate(c.config);
      // Ends the whole table, as a missing allocator means a wrong hardware name; a wrong text
      // only marks its own row and the loop goes on.
      ASSERT_TRUE(allocator);
      // Compared as standard strings so that a failure prints the texts in readable form, blanks
      // included.
      EXPECT_EQ(allocator->GetItemQuantityText(c.item).toStdString(), c.text.toStdString());
    }
  }
};

// ---------------------------------------------------------------- Vimbo

TEST_F(HWAllocateItemsTest, VimboKitItemsTakeTheKitIndexAndTheLampMonitoringVoltage) {
  // Up to 48 drives fill two lamp switch cards and give the small kit; 49 need a third card and
  // give the large one, so K 13 becomes K 14. CLS moves the kit to an item of its own: K 13 leaves
  // item 2 blank and fills item 81. The small non-UK rack has no large kit, so 49 drives give K 0
  // and no kit item.
  const ItemCase cases[] = {
      {"cabinet, K 13", {}, 2, kOne},
      {"cabinet, K 13, CLS", {.cls = true}, 2, kFour},
      {"cabinet, K 13, CLS", {.cls = true}, 81, kOne},
      {"cabinet, K 14", {.drives = 49}, 3, kOne},
      {"cabinet, K 14, CLS", {.drives = 49, .cls = true}, 82, kOne},
      {"cabinet, K 15", {.variant = 1}, 4, kOne},
      {"cabinet, K 16", {.variant = 1, .drives = 72}, 5, kOne},
      {"cabinet, K 16, CLS", {.variant = 1, .drives = 72, .cls = true}, 84, kOne},
      {"rack, K 17", {.kitType = 1}, 8, kOne},
      {"rack, K 18", {.kitType = 1, .drives = 49}, 9, kOne},
      {"rack, K 18, CLS", {.kitType = 1, .drives = 49, .cls = true}, 86, kOne},
      {"non-UK cabinet, K 19", {.options = 1}, 61, kOne},
      {"non-UK cabinet, K 20", {.options = 1, .drives = 49}, 62, kOne},
      {"non-UK cabinet, K 19, CLS", {.options = 1, .cls = true}, 61, kFour},
      {"non-UK cabinet, K 19, CLS", {.options = 1, .cls = true}, 88, kOne},
      {"non-UK cabinet, K 20, CLS", {.options = 1, .drives = 49, .cls = true}, 89, kOne},
      {"non-UK rack, K 21", {.kitType = 1, .options = 1}, 64, kOne},
      {"non-UK rack, K 22", {.kitType = 1, .options = 1, .drives = 49}, 65, kOne},
      {"non-UK rack, K 21, CLS", {.kitType = 1, .options = 1, .cls = true}, 90, kOne},
      {"non-UK rack, K 22, CLS", {.kitType = 1, .options = 1, .drives = 49, .cls = true}, 91, kOne},
      {"small non-UK rack, K 23", {.kitType = 1, .options = 2}, 66, kOne},
      {"small non-UK rack, K 23, CLS", {.kitType = 1, .options = 2, .cls = true}, 92, kOne},
      {"small non-UK rack, K 0", {.kitType = 1, .options = 2, .drives = 49}, 66, kFour},
  };
  Check(cases);
}

TEST_F(HWAllocateItemsTest, VimboLampSwitchCardItemsFollowTheKitSizeAndFailFlash) {
  // Item 13 stands for the last card of a full kit: needed at 48 drives in a small kit and at 96
  // in a large one, but not at 72. Fail to flash drops it in the large kit. CLS moves it to item
  // 93, a non-UK kit to item 69, and both together to item 94. Item 12 applies to the small kit
  // with two cards only.
  const ItemCase cases[] = {
      {"small kit, two cards", {.drives = 48}, 12, kOne},
      {"small kit, one card", {.drives = 24}, 12, kFour},
      {"large kit, four cards", {.drives = 96}, 12, kFour},
      {"small kit, two cards", {.drives = 48}, 13, kOne},
      {"large kit, four cards", {.drives = 96}, 13, kOne},
      {"large kit, four cards, fail to flash", {.drives = 96, .ftf = true}, 13, kFour},
      {"large kit, three cards", {.drives = 72}, 13, kFour},
      {"non-UK, small kit, two cards", {.options = 1, .drives = 48}, 13, kFour},
      {"small kit, two cards, CLS", {.drives = 48, .cls = true}, 13, kFour},
      {"small kit, two cards, CLS", {.drives = 48, .cls = true}, 93, kOne},
      {"large kit, four cards, fail to flash, CLS", {.drives = 96, .cls = true, .ftf = true}, 93, kFour},
      {"non-UK, small kit, two cards", {.options = 1, .drives = 48}, 69, kOne},
      {"non-UK, small kit, one card", {.options = 1, .drives = 24}, 69, kFour},
      {"non-UK, large kit, four cards", {.options = 1, .drives = 96}, 69, kOne},
      {"non-UK, large kit, three cards", {.options = 1, .drives = 72}, 69, kFour},
      {"small non-UK rack with lamp monitoring", {.kitType = 1, .options = 2, .lmu = true}, 69, kOne},
      {"small non-UK rack with lamp monitoring, CLS",
       {.kitType = 1, .options = 2, .cls = true, .lmu = true},
       69,
       kFour},
      {"non-UK, large kit, four cards, CLS", {.options = 1, .drives = 96, .cls = true}, 94, kOne},
      {"non-UK, large kit, four cards", {.options = 1, .drives = 96}, 94, kFour},
  };
  Check(cases);
}

TEST_F(HWAllocateItemsTest, VimboSingleConditionItems) {
  // Both notes are loaded from the text resources, so the rows follow a change of wording. In
  // these rows a note has the number of its kit or card item plus 500: K 13 is item 2 and its note
  // is item 502.
  const QString largeKit = LoadText(42019);
  const QString seWithLmu = LoadText(42020);
  // Many rows come in pairs that differ in one setting, and the limits are tested on both sides:
  // 16 and 17 phases for the large kit note, 8 and 9 in the small non-UK rack, four and five
  // phases for items 70 and 71. The backplane row has two fitted and one without a signal and
  // still expects 2, so item 23 counts fitted cards, not used ones.
  const ItemCase cases[] = {
      {"SDE/SA required", {.sde = true}, 21, kOne},
      {"no SDE/SA", {}, 21, kFour},
      {"integral OTU", {.otu = true}, 22, kOne},
      {"no integral OTU", {}, 22, kFour},
      {"two backplanes, one unused",
       {.cards = {k24_0, kBackplane, kBackplane}, .unusedCards = 1},
       23,
       "   2"},
      {"no backplane", {}, 23, kFour},
      {"always", {}, 39, kOne},
      {"manual control in a rack", {.kitType = 1, .mc = true}, 42, kOne},
      {"manual control in a rack, option 2", {.kitType = 1, .extra = 2, .mc = true}, 42, kFour},
      {"manual control in a rack, option 8", {.kitType = 1, .extra = 8, .mc = true}, 42, kFour},
      {"manual control in a cabinet", {.mc = true}, 42, kFour},
      {"no manual control", {.kitType = 1}, 42, kFour},
      {"rack, option 6", {.kitType = 1, .extra = 6}, 46, kOne},
      {"cabinet, option 6", {.extra = 6}, 46, kFour},
      {"rack, option 7", {.kitType = 1, .extra = 7}, 47, kOne},
      {"rack, option 13", {.kitType = 1, .extra = 13}, 48, kOne},
      {"rack, option 9", {.kitType = 1, .extra = 9}, 49, kOne},
      {"small non-UK, four phases", {.kitType = 1, .options = 2, .phases = 4}, 70, kOne},
      {"small non-UK, four phases, lamp monitoring",
       {.kitType = 1, .options = 2, .phases = 4, .lmu = true},
       70,
       kFour},
      {"small non-UK, five phases", {.kitType = 1, .options = 2, .phases = 5}, 70, kFour},
      {"small non-UK, five phases", {.kitType = 1, .options = 2, .phases = 5}, 71, kOne},
      {"small non-UK, four phases", {.kitType = 1, .options = 2, .phases = 4}, 71, kFour},
      {"integral OMU", {.omu = true}, 73, kOne},
      {"no integral OMU", {}, 73, kFour},
      {"K 13, 17 phases", {.phases = 17}, 502, largeKit},
      {"K 13, 16 phases", {.phases = 16}, 502, kFour},
      {"K 15, 17 phases", {.variant = 1, .phases = 17}, 504, largeKit},
      {"K 19, 17 phases", {.options = 1, .phases = 17}, 561, largeKit},
      {"K 21, 17 phases", {.kitType = 1, .options = 1, .phases = 17}, 564, largeKit},
      {"K 23, 9 phases", {.kitType = 1, .options = 2, .phases = 9}, 566, largeKit},
      {"K 23, 8 phases", {.kitType = 1, .options = 2, .phases = 8}, 566, kFour},
      {"small non-UK with lamp monitoring", {.kitType = 1, .options = 2, .lmu = true}, 569, seWithLmu},
      {"small non-UK with lamp monitoring, CLS",
       {.kitType = 1, .options = 2, .cls = true, .lmu = true},
       569,
       seWithLmu},
      {"small non-UK without lamp monitoring", {.kitType = 1, .options = 2}, 569, kFour},
  };
  Check(cases);
}

// Lamp supply: with 230 V the load is the lamp power. Band 1 (item 26) needs
// a kit that is not a UK cabinet; band 2 (item 27) widens downwards on a
// small cabinet kit.
TEST_F(HWAllocateItemsTest, LampSupplyBandsFollowTheDimmingKindAndTheLoad) {
  // The load is the power scaled by 230 over the voltage: 6296 at 460 V gives 3148, inside band 1
  // for kind 160, and 6302 gives 3151, outside it. Lower limits belong to a band and upper limits
  // do not, so band 2 runs from 4158 to 5732. The kind "160/120" at 4000 is past the 160 limit of
  // 3150 but below the 120 limit of 4725, and one match is enough. No dimming, power or voltage
  // means no item.
  const ItemCase cases[] = {
      {"160, band 1", {.options = 1, .dimming = "160", .watts = 3149}, 26, kOne},
      {"160, band 1 ends", {.options = 1, .dimming = "160", .watts = 3150}, 26, kFour},
      {"140, band 1", {.options = 1, .dimming = "140", .watts = 3716}, 26, kOne},
      {"140, band 1 ends", {.options = 1, .dimming = "140", .watts = 3717}, 26, kFour},
      {"120, band 1", {.options = 1, .dimming = "120", .watts = 4724}, 26, kOne},
      {"120, band 1 ends", {.options = 1, .dimming = "120", .watts = 4725}, 26, kFour},
      {"either kind", {.options = 1, .dimming = "160/120", .watts = 4000}, 26, kOne},
      {"a UK cabinet", {.dimming = "160", .watts = 100}, 26, kFour},
      {"a UK rack", {.kitType = 1, .dimming = "160", .watts = 100}, 26, kOne},
      {"no dimming", {.options = 1, .watts = 100}, 26, kFour},
      {"no lamp power", {.options = 1, .dimming = "160", .watts = 0}, 26, kFour},
      {"no voltage", {.options = 1, .dimming = "160", .volts = 0, .watts = 100}, 26, kFour},
      {"load 3148 from power and voltage",
       {.options = 1, .dimming = "160", .volts = 460, .watts = 6296},
       26,
       kOne},
      {"load 3151 from power and voltage",
       {.options = 1, .dimming = "160", .volts = 460, .watts = 6302},
       26,
       kFour},
      // Band 2 on a large cabinet kit (K 14): no widening.
      {"160, below band 2", {.drives = 49, .dimming = "160", .watts = 4157}, 27, kFour},
      {"160, band 2", {.drives = 49, .dimming = "160", .watts = 4158}, 27, kOne},
      {"160, band 2 ends", {.drives = 49, .dimming = "160", .watts = 5733}, 27, kFour},
      {"140, band 2", {.drives = 49, .dimming = "140", .watts = 4800}, 27, kOne},
      {"140, below band 2", {.drives = 49, .dimming = "140", .watts = 4799}, 27, kFour},
      {"140, band 2 ends", {.drives = 49, .dimming = "140", .watts = 6993}, 27, kFour},
      {"120, band 2", {.drives = 49, .dimming = "120", .watts = 7199}, 27, kOne},
      {"120, band 2 ends", {.drives = 49, .dimming = "120", .watts = 7200}, 27, kFour},
      // A small cabinet kit (K 13) takes band 2 from the end of band 1.
      {"small cabinet, 160", {.dimming = "160", .watts = 3150}, 27, kOne},
      {"small cabinet, 160, band 1", {.dimming = "160", .watts = 3149}, 27, kFour},
      {"small cabinet, 140", {.dimming = "140", .watts = 3717}, 27, kOne},
      {"small cabinet, 120", {.dimming = "120", .watts = 4725}, 27, kOne},
      {"small cabinet, 120, band 1", {.dimming = "120", .watts = 4724}, 27, kFour},
      {"small rack (K 17) is no cabinet", {.kitType = 1, .dimming = "160", .watts = 3150}, 27, kFour},
      {"no dimming", {.drives = 49, .watts = 5000}, 27, kFour},
      {"Pelko, band 1", {.hardware = "Pelko", .options = 1, .dimming = "160", .watts = 3149}, 26, kOne},
      {"Pelko, band 2", {.hardware = "Pelko", .dimming = "160", .watts = 3150}, 27, kOne},
      {"Pelko LED, band 1",
       {.hardware = "Pelko LED", .options = 1, .dimming = "160", .watts = 3149},
       26,
       kFour},
      {"Pelko LED, band 2", {.hardware = "Pelko LED", .dimming = "160", .watts = 3150}, 27, kFour},
      // The LED rule of Pelko LED.
      {"154 below 2400", {.hardware = "Pelko LED", .options = 1, .dimming = "154", .watts = 2399}, 25, kOne},
      {"154 at 2400", {.hardware = "Pelko LED", .options = 1, .dimming = "154", .watts = 2400}, 25, kFour},
      {"154 in a UK rack", {.hardware = "Pelko LED", .kitType = 1, .dimming = "154", .watts = 100}, 25, kOne},
      {"154 in a UK cabinet", {.hardware = "Pelko LED", .dimming = "154", .watts = 100}, 25, kFour},
      {"160 is no LED kind",
       {.hardware = "Pelko LED", .options = 1, .dimming = "160", .watts = 100},
       25,
       kFour},
      {"no lamp power", {.hardware = "Pelko LED", .options = 1, .dimming = "154", .watts = 0}, 25, kFour},
      {"Pelko", {.hardware = "Pelko", .options = 1, .dimming = "154", .watts = 100}, 25, kFour},
      {"Vimbo", {.options = 1, .dimming = "154", .watts = 100}, 25, kFour},
  };
  // The closing rows cover item 25, which only the Pelko LED fills: kind 154, a load below 2400
  // and, as for band 1, anything but a UK cabinet. The Pelko LED in turn leaves items 26 and 27
  // blank, where the Pelko follows the same bands as the Vimbo.
  Check(cases);
}

// ---------------------------------------------------------------- Pelko

TEST_F(HWAllocateItemsTest, PelkoItemsFollowTheirOwnRules) {
  const QString largeKit = LoadText(42019);
  const QString seWithLmu = LoadText(42020);
  // Several item numbers mean something else than on a Vimbo: fitted backplanes are counted in
  // item 22 instead of 23, and the integral OTU has no part in it. Item 69 carries the number of
  // lamp switch cards, 3 for 72 drives, and still 1 for no drives at all; CLS moves that count to
  // item 89. The Pelko LED puts its lamp monitoring note in item 589 where the Pelko uses 569.
  // Options 17 and 18 suppress the manual control item here, while option 2 does not.
  const ItemCase cases[] = {
      {"UK cabinet, K 13", {.hardware = "Pelko"}, 2, kOne},
      {"K 13, Pelko LED", {.hardware = "Pelko LED"}, 2, kFour},
      {"K 13, Pelko LED", {.hardware = "Pelko LED"}, 81, kOne},
      {"large kit, four cards", {.hardware = "Pelko", .drives = 96}, 12, kOne},
      {"small kit, two cards", {.hardware = "Pelko", .drives = 48}, 12, kOne},
      {"large kit, three cards", {.hardware = "Pelko", .drives = 72}, 12, kFour},
      {"rack using the CPU I/O", {.hardware = "Pelko", .kitType = 1, .cpuIo = true}, 19, kOne},
      {"rack using the CPU I/O", {.hardware = "Pelko", .kitType = 1, .cpuIo = true}, 20, kOne},
      {"cabinet, CPU I/O set", {.hardware = "Pelko", .cpuIo = true}, 19, kFour},
      {"rack without the CPU I/O", {.hardware = "Pelko", .kitType = 1}, 20, kFour},
      {"SDE/SA required", {.hardware = "Pelko", .sde = true}, 21, kFour},
      {"two backplanes, one unused",
       {.hardware = "Pelko", .cards = {k24_0, kBackplane, kBackplane}, .unusedCards = 1},
       22,
       "   2"},
      {"integral OTU", {.hardware = "Pelko", .otu = true}, 22, kFour},
      {"backplanes", {.hardware = "Pelko", .cards = {k24_0, kBackplane}}, 23, kFour},
      {"never", {.hardware = "Pelko"}, 39, kFour},
      {"manual control in a rack", {.hardware = "Pelko", .kitType = 1, .mc = true}, 42, kOne},
      {"manual control in a rack, option 2",
       {.hardware = "Pelko", .kitType = 1, .extra = 2, .mc = true},
       42,
       kOne},
      {"manual control in a rack, option 17",
       {.hardware = "Pelko", .kitType = 1, .extra = 17, .mc = true},
       42,
       kFour},
      {"manual control in a rack, option 18",
       {.hardware = "Pelko", .kitType = 1, .extra = 18, .mc = true},
       42,
       kFour},
      {"rack, option 17", {.hardware = "Pelko", .kitType = 1, .extra = 17}, 46, kOne},
      {"rack, option 6", {.hardware = "Pelko", .kitType = 1, .extra = 6}, 46, kFour},
      {"rack, option 20", {.hardware = "Pelko", .kitType = 1, .extra = 20}, 49, kOne},
      {"rack, option 21", {.hardware = "Pelko", .kitType = 1, .extra = 21}, 50, kOne},
      {"rack, option 22", {.hardware = "Pelko", .kitType = 1, .extra = 22}, 51, kOne},
      {"cabinet, option 22", {.hardware = "Pelko", .extra = 22}, 51, kFour},
      {"non-UK cabinet, K 24", {.hardware = "Pelko", .options = 1}, 61, kOne},
      {"non-UK cabinet, K 24, Pelko LED", {.hardware = "Pelko LED", .options = 1}, 61, kOne},
      {"non-UK cabinet, K 25", {.hardware = "Pelko", .options = 1, .drives = 49}, 62, kOne},
      {"non-UK rack, K 26", {.hardware = "Pelko", .kitType = 1, .options = 1}, 64, kOne},
      {"non-UK rack, K 27", {.hardware = "Pelko", .kitType = 1, .options = 1, .drives = 49}, 65, kOne},
      {"small non-UK rack, K 28", {.hardware = "Pelko", .kitType = 1, .options = 2}, 66, kOne},
      {"non-UK, small kit", {.hardware = "Pelko", .options = 1}, 69, kOne},
      {"non-UK, small kit, two cards", {.hardware = "Pelko", .options = 1, .drives = 48}, 69, "   2"},
      {"non-UK, large kit", {.hardware = "Pelko", .options = 1, .drives = 72}, 69, "   3"},
      {"non-UK, large kit, four cards", {.hardware = "Pelko", .options = 1, .drives = 96}, 69, "   4"},
      {"small non-UK with lamp monitoring",
       {.hardware = "Pelko", .kitType = 1, .options = 2, .lmu = true},
       69,
       kOne},
      {"non-UK, large kit, four cards, CLS",
       {.hardware = "Pelko", .options = 1, .drives = 96, .cls = true},
       69,
       kFour},
      {"non-UK, large kit, four cards, CLS",
       {.hardware = "Pelko", .options = 1, .drives = 96, .cls = true},
       89,
       "   4"},
      {"non-UK, large kit, four cards", {.hardware = "Pelko", .options = 1, .drives = 96}, 89, kFour},
      {"integral OMU", {.hardware = "Pelko", .omu = true}, 73, kFour},
      {"Pelko LED, small kit, two cards", {.hardware = "Pelko LED", .drives = 48}, 88, kOne},
      {"small kit, two cards", {.hardware = "Pelko", .drives = 48}, 88, kFour},
      {"Pelko LED, large kit, four cards, fail to flash",
       {.hardware = "Pelko LED", .drives = 96, .ftf = true},
       88,
       kFour},
      {"K 24, 17 phases", {.hardware = "Pelko", .options = 1, .phases = 17}, 561, largeKit},
      {"K 26, 17 phases", {.hardware = "Pelko", .kitType = 1, .options = 1, .phases = 17}, 564, largeKit},
      {"K 28, 9 phases", {.hardware = "Pelko", .kitType = 1, .options = 2, .phases = 9}, 566, largeKit},
      {"small non-UK with lamp monitoring",
       {.hardware = "Pelko", .kitType = 1, .options = 2, .lmu = true},
       569,
       seWithLmu},
      {"small non-UK with lamp monitoring, Pelko LED",
       {.hardware = "Pelko LED", .kitType = 1, .options = 2, .lmu = true},
       569,
       kFour},
      {"small non-UK with lamp monitoring, Pelko LED",
       {.hardware = "Pelko LED", .kitType = 1, .options = 2, .lmu = true},
       589,
       seWithLmu},
      {"small non-UK with lamp monitoring",
       {.hardware = "Pelko", .kitType = 1, .options = 2, .lmu = true},
       589,
       kFour},
  };
  Check(cases);
}

// ---------------------------------------------------------------- extra-low voltage

TEST_F(HWAllocateItemsTest, ElvItemsCountTheLslsCardsBeyondTheFirst) {
  // The first LSLS card is not counted, so four cards give 3 and a single card gives a blank. A
  // rack uses another item for the extra cards, 74 on the Vimbo ELV and 68 on the Pelko ELV. Item
  // 31 of the Vimbo ELV needs four cards and a cabinet that is not the small non-UK one; on the
  // Pelko ELV the kit index decides between items 30, 31 and 33.
  const ItemCase cases[] = {
      {"one card", {.hardware = "Vimbo ELV"}, 9, kFour},
      {"two cards", {.hardware = "Vimbo ELV", .lslsPhases = 1}, 9, kOne},
      {"four cards", {.hardware = "Vimbo ELV", .lslsPhases = 3}, 10, "   3"},
      {"four cards in a rack", {.hardware = "Vimbo ELV", .kitType = 1, .lslsPhases = 3}, 74, "   3"},
      {"four cards in a cabinet", {.hardware = "Vimbo ELV", .lslsPhases = 3}, 74, kFour},
      {"four cards, UK cabinet", {.hardware = "Vimbo ELV", .lslsPhases = 3}, 31, kOne},
      {"four cards, non-UK cabinet", {.hardware = "Vimbo ELV", .options = 1, .lslsPhases = 3}, 31, kOne},
      {"four cards, small non-UK cabinet",
       {.hardware = "Vimbo ELV", .options = 2, .lslsPhases = 3},
       31,
       kFour},
      {"four cards in a rack", {.hardware = "Vimbo ELV", .kitType = 1, .lslsPhases = 3}, 31, kFour},
      {"two cards, UK cabinet", {.hardware = "Vimbo ELV", .lslsPhases = 1}, 31, kFour},
      {"Pelko ELV, two cards", {.hardware = "Pelko ELV", .lslsPhases = 1}, 10, kOne},
      {"Pelko ELV, four cards in a rack",
       {.hardware = "Pelko ELV", .kitType = 1, .lslsPhases = 3},
       68,
       "   3"},
      {"Pelko ELV, four cards in a cabinet", {.hardware = "Pelko ELV", .lslsPhases = 3}, 68, kFour},
      {"Pelko ELV, four cards", {.hardware = "Pelko ELV", .kitType = 1, .lslsPhases = 3}, 74, kFour},
      // Pelko ELV items 30, 31 and 33: four cards in a cabinet, by kit index.
      {"K 3", {.hardware = "Pelko ELV", .lslsPhases = 3}, 31, kOne},
      {"K 3", {.hardware = "Pelko ELV", .lslsPhases = 3}, 30, kFour},
      {"K 5", {.hardware = "Pelko ELV", .variant = 1, .lslsPhases = 3}, 30, kOne},
      {"K 5", {.hardware = "Pelko ELV", .variant = 1, .lslsPhases = 3}, 31, kFour},
      {"K 5", {.hardware = "Pelko ELV", .variant = 1, .lslsPhases = 3}, 33, kOne},
      {"K 9", {.hardware = "Pelko ELV", .options = 1, .lslsPhases = 3}, 31, kOne},
      {"K 9", {.hardware = "Pelko ELV", .options = 1, .lslsPhases = 3}, 33, kOne},
      {"K 9, two cards", {.hardware = "Pelko ELV", .options = 1, .lslsPhases = 1}, 33, kFour},
      {"rack", {.hardware = "Pelko ELV", .kitType = 1, .lslsPhases = 3}, 33, kFour},
  };
  Check(cases);
}

TEST_F(HWAllocateItemsTest, ElvSingleConditionItems) {
  // The serial card comes first, so an unused card taken from the end is a backplane.
  const std::vector<std::uint32_t> threeBackplanes{k24_0, kBackplane, kBackplane, kBackplane};
  const std::vector<std::uint32_t> twoBackplanes{k24_0, kBackplane, kBackplane};
  // On the Vimbo ELV the 24/16 card also counts in item 11, which gives 3; the Pelko ELV lists it
  // in item 12 and leaves 2, and a rack using the CPU I/O takes one more off. Item 18 counts used
  // backplanes, 2 of 3, whereas item 19 goes by the fitted ones and stays at 1 when the third is
  // unused. With only two backplanes item 19 needs a Vessor as well.
  const ItemCase cases[] = {
      {"24/4, 24/0 and a 24/16 that could be a 24/4",
       {.hardware = "Vimbo ELV", .cards = {k24_4, k24_0, k24_16}},
       11,
       "   3"},
      {"24/4, 24/0 and a 24/16", {.hardware = "Pelko ELV", .cards = {k24_4, k24_0, k24_16}}, 11, "   2"},
      {"24/4, 24/0 and a 24/16", {.hardware = "Pelko ELV", .cards = {k24_4, k24_0, k24_16}}, 12, kOne},
      {"24/4, 24/0 and a 24/16, rack using the CPU I/O",
       {.hardware = "Pelko ELV", .kitType = 1, .cards = {k24_4, k24_0, k24_16}, .cpuIo = true},
       11,
       kOne},
      {"rack using the CPU I/O", {.hardware = "Pelko ELV", .kitType = 1, .cpuIo = true}, 13, kOne},
      {"rack using the CPU I/O", {.hardware = "Pelko ELV", .kitType = 1, .cpuIo = true}, 14, kOne},
      {"cabinet, CPU I/O set", {.hardware = "Pelko ELV", .cpuIo = true}, 14, kFour},
      {"rack using the CPU I/O", {.hardware = "Vimbo ELV", .kitType = 1, .cpuIo = true}, 13, kFour},
      {"integral OTU", {.hardware = "Vimbo ELV", .otu = true}, 16, kOne},
      {"integral OTU", {.hardware = "Pelko ELV", .otu = true}, 16, kFour},
      {"SDE/SA required", {.hardware = "Vimbo ELV", .sde = true}, 17, kOne},
      {"no SDE/SA", {.hardware = "Vimbo ELV"}, 17, kFour},
      {"SDE/SA required", {.hardware = "Pelko ELV", .sde = true}, 17, kFour},
      {"two used backplanes, one unused",
       {.hardware = "Vimbo ELV", .cards = threeBackplanes, .unusedCards = 1},
       18,
       "   2"},
      {"three backplanes", {.hardware = "Vimbo ELV", .cards = threeBackplanes}, 19, kOne},
      {"three backplanes, one unused",
       {.hardware = "Vimbo ELV", .cards = threeBackplanes, .unusedCards = 1},
       19,
       kOne},
      {"three backplanes, option 6",
       {.hardware = "Vimbo ELV", .extra = 6, .cards = threeBackplanes},
       19,
       kFour},
      {"three backplanes, option 1",
       {.hardware = "Vimbo ELV", .extra = 1, .cards = threeBackplanes},
       19,
       kFour},
      {"three backplanes, option 3",
       {.hardware = "Vimbo ELV", .extra = 3, .cards = threeBackplanes},
       19,
       kOne},
      {"two backplanes", {.hardware = "Vimbo ELV", .cards = twoBackplanes}, 19, kFour},
      {"two backplanes and a Vessor",
       {.hardware = "Vimbo ELV", .cards = twoBackplanes, .vessor = true},
       19,
       kOne},
      {"Pelko ELV, three backplanes, option 6",
       {.hardware = "Pelko ELV", .extra = 6, .cards = threeBackplanes},
       19,
       kOne},
      {"Pelko ELV, three backplanes, option 17",
       {.hardware = "Pelko ELV", .extra = 17, .cards = threeBackplanes},
       19,
       kFour},
      {"manual control in a rack", {.hardware = "Vimbo ELV", .kitType = 1, .mc = true}, 36, kOne},
      {"manual control in a rack, option 3",
       {.hardware = "Vimbo ELV", .kitType = 1, .extra = 3, .mc = true},
       36,
       kFour},
      {"manual control in a cabinet", {.hardware = "Vimbo ELV", .mc = true}, 36, kFour},
      {"Pelko ELV, manual control in a rack, option 3",
       {.hardware = "Pelko ELV", .kitType = 1, .extra = 3, .mc = true},
       36,
       kOne},
      {"Pelko ELV, manual control in a rack, option 18",
       {.hardware = "Pelko ELV", .kitType = 1, .extra = 18, .mc = true},
       36,
       kFour},
      {"always", {.hardware = "Vimbo ELV"}, 40, kOne},
      {"never", {.hardware = "Pelko ELV"}, 40, kFour},
      {"rack, option 1", {.hardware = "Vimbo ELV", .kitType = 1, .extra = 1}, 42, kOne},
      {"rack, option 5", {.hardware = "Vimbo ELV", .kitType = 1, .extra = 5}, 46, kOne},
      {"cabinet, option 5", {.hardware = "Vimbo ELV", .extra = 5}, 46, kFour},
      {"rack, option 6", {.hardware = "Vimbo ELV", .kitType = 1, .extra = 6}, 46, kFour},
      {"Pelko ELV, rack, option 17", {.hardware = "Pelko ELV", .kitType = 1, .extra = 17}, 42, kOne},
      {"Pelko ELV, rack, option 1", {.hardware = "Pelko ELV", .kitType = 1, .extra = 1}, 42, kFour},
      {"Pelko ELV, rack, option 22", {.hardware = "Pelko ELV", .kitType = 1, .extra = 22}, 47, kOne},
      {"rack, option 22", {.hardware = "Vimbo ELV", .kitType = 1, .extra = 22}, 47, kFour},
      {"Pelko ELV, non-UK cabinet, K 9", {.hardware = "Pelko ELV", .options = 1}, 65, kOne},
      {"Pelko ELV, non-UK cabinet, K 10", {.hardware = "Pelko ELV", .options = 1, .watts = 961}, 66, kOne},
      {"Pelko ELV, non-UK cabinet, K 9", {.hardware = "Pelko ELV", .options = 1}, 67, kFour},
      {"Pelko ELV, rack, K 12", {.hardware = "Pelko ELV", .kitType = 1}, 67, kOne},
      {"Pelko ELV, non-UK rack, K 12", {.hardware = "Pelko ELV", .kitType = 1, .options = 1}, 67, kOne},
      {"Pelko ELV, small non-UK rack, K 0", {.hardware = "Pelko ELV", .kitType = 1, .options = 2}, 67, kFour},
      {"non-UK cabinet, K 9", {.hardware = "Vimbo ELV", .options = 1}, 65, kFour},
      {"integral OMU", {.hardware = "Vimbo ELV", .omu = true}, 76, kOne},
      {"integral OMU", {.hardware = "Pelko ELV", .omu = true}, 76, kFour},
  };
  // In the rows near the end K 9 becomes K 10 through the lamp power alone, with 961 watts and no
  // lamp drives, and the kit moves from item 65 to item 66.
  Check(cases);
}

// Kelmo ELV lists take nothing but the PROM identification, whatever the
// configuration asks for.
TEST_F(HWAllocateItemsTest, AKelmoElvListFillsOnlyThePromIdentification) {
  // Switches on conditions that fill items on the other ELV controllers, such as three backplanes,
  // manual control in a rack, OTU, OMU, SDE and a second LSLS card. A blank item then shows that
  // the Kelmo ELV ignores the condition, not that the condition was absent.
  const Config busy{.hardware = "Kelmo ELV",
                    .kitType = 1,
                    .options = 1,
                    .extra = 1,
                    .cards = {k24_4, k24_0, kBackplane, kBackplane, kBackplane},
                    .mc = true,
                    .otu = true,
                    .omu = true,
                    .sde = true,
                    .dimming = "160",
                    .watts = 1000,
                    .lslsPhases = 1};
  const std::unique_ptr<CAHWAllocate> allocator = Allocate(busy);
  ASSERT_TRUE(allocator);
  // Set after the run, as the allocation itself does not need it, but before the first text is
  // asked for.
  General().SetPromNum(42);
  // Goes through all numbers from 1 to 999, so an item that starts to answer for this controller
  // fails here even if no table names it.
  for (int item = 1; item < 1000; ++item) {
    const QString text = allocator->GetItemQuantityText(static_cast<std::uint16_t>(item));
    // The three identification items need only differ from four blanks here; their exact texts are
    // checked for a Kelmo in the Dursa tests.
    if (item >= 901 && item <= 903)
      EXPECT_NE(text, kFour) << item;
    else
      EXPECT_EQ(text, kFour) << item;
  }
}

}  // namespace
