/*
 * Tests the general junction data form: what it shows from the stored configuration, which entries
 * it refuses, what a save stores, and how choosing another controller model changes the rest of
 * the screen. A test fills the configuration through Configure and the setters, opens a new form
 * over it, works its controls, and then compares the form, the stored data and the recorded
 * messages. The order matters: data is set before Open, and answers to questions are queued before
 * the step that asks them. The remap and SDE calls are replaced by recorders in the fixture.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/UTCSignals.h"
#include "forms/FormTestSupport.h"
#include "forms/general/GeneralJunctionData.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVGeneralJunctionData;

// String table ids. Expected messages are loaded from the table by these ids, so the tests check
// which text appears and with which values, not its wording.
constexpr int kHeading = 40310;
constexpr int kEmSpaces = 42395;
constexpr int kEmAlternative = 42396;
constexpr int kPeakCurrentTooHigh = 42482;
constexpr int kLampPowerTooHigh = 42483;
constexpr int kLowInrushTooHigh = 42041;
constexpr int kFirmwareTypeError = 40232;
constexpr int kFirmwareIssueError = 40233;
constexpr int kRaskNeedsOption = 40652;
constexpr int kRaskTooManyPhases = 40660;
constexpr int kRaskLatestIssue = 42264;
constexpr int kMismatch = 40238;
constexpr int kNeedsKitted = 40653;
constexpr int kNoKitOptions = 40674;
// Heads the text when the remap fails; a save refused by a rule is headed by kHeading instead.
constexpr int kErrorsHeading = 40648;
constexpr int kRemapFailed = 40657;
constexpr int kPelkoFacilities = 42285;
constexpr int kPelkoExternalSde = 42286;
constexpr int kPelkoUpgrade = 42287;
constexpr int kNoPelkoDowngrade = 42288;
constexpr int kDowngrade = 41971;
constexpr int kNoPedestrianKit = 42018;
constexpr int kRackWithCpuIo = 42417;
constexpr int kValueOutOfRange = 92761;
constexpr int kTextNotStorable = 92762;
constexpr int kDescriptionNotStorable = 92763;

QString Format(int id, const FormatArgs& args = {}) { return StringTable::Instance().Format(id, args); }
// The error text of a save that failed one rule.
QString OneError(const QString& line) { return LoadText(kHeading) + line + "\r\n"; }

// Holds the document, one open form at a time and the records of the two replaced I/O calls. The
// records last for the whole test, so a test that saves several times sees remaps_ and sdeCalls_
// add up unless it resets them.
class GeneralJunctionDataTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // Both calls capture this fixture, so TearDown has to replace them before the fixture goes.
    // The first reports remapResult_ to the form, which lets a test play a remap that fails.
    Form::SetIoCalls(
        [this] {
          ++remaps_;
          return remapResult_;
        },
        [this](bool required, bool addBack) {
          sdeCalls_.push_back({required, addBack});
          // Reading the stored name at the moment of the call shows whether the form had already
          // stored its fields.
          customerNameAtSdeCall_ = general_->GetCustomerName();
        });
  }
  void TearDown() override {
    // The form goes first, while the calls and the configuration objects still exist.
    form_.reset();
    Form::SetIoCalls({}, {});
    CDLampSequence::DeleteAll();
    CDLslsConfig::DeleteInstance();
    CDLmu::DeleteInstance();
    CDInputsOutputs::DeleteInstance();
    CDUTCSignals::DeleteInstance();
    CDSdeSa::DeleteInstance();
    CDPhases::DeleteAll();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }

  // A configuration of the model that validates as it stands.
  void Configure(const QString& hardware) {
    // Dimming, low inrush, the customer name and the kit variant are not set here and keep what an
    // earlier case left, so a loop that depends on them has to set them itself.
    general_->SetConHardware(hardware);
    // Murv and Rask are matched whole, the models with an ELV form by a part of the name: Vimbo
    // ELV gets the same firmware as Vimbo. What is left is Pelko in its variants.
    if (hardware == u"Murv")
      general_->SetConType("KX512 ISS 25");
    else if (hardware == u"Rask")
      general_->SetConType("KX512 ISS 19");
    else if (hardware.contains("Vimbo"))
      general_->SetConType("KX513 ISS 12");
    else if (hardware.contains("Kelmo"))
      general_->SetConType("KX513 ISS 7");
    else
      general_->SetConType("47514 ISS 8");
    general_->SetConOptions("KTD SE");
    general_->SetEM("AB12");
    general_->SetVolts(230);
    general_->SetFreq(50);
    general_->SetPeakCurrent(5);
    general_->SetLampPower(900);
    general_->SetTotalPower(1200);
    general_->SetKitType(0);
    general_->SetCpuIo(0);
    // "UK-Std" is not offered on a Kelmo.
    general_->SetKitTypeOptions(hardware.contains("Kelmo") ? 2 : 0);
  }
  // Starts from a new form, so nothing typed in an earlier one survives and the controls show the
  // configuration as it stands now.
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  // False means the save was refused; the reason is then in Errors().
  bool Save() { return form_->SaveFrmData(); }
  QString Errors() const { return form_->m_strErrorText; }
  QComboBox* Combo(int id) const { return form_->Combo(id); }
  // The cast gives null when the id belongs to another kind of control, so Type and the text
  // checks need the id of a line edit.
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  QAbstractButton* Button(int id) const { return form_->Button(id); }
  // setText raises textChanged but not textEdited, so a slot on the latter does not run here.
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  // Chooses a list entry as the user does: the form reacts to the change.
  void Choose(int id, const QString& text) {
    // findText looks for the whole text, case included, and gives -1 when it is missing. A failed
    // assertion leaves only this helper, so the test goes on with the old choice. Choosing the
    // entry that is already current raises no index change.
    const int index = Combo(id)->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    Combo(id)->setCurrentIndex(index);
  }
  static void AddRealPhases(int count) {
    // A phase that cannot be added ends this helper, not the calling test.
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static void ExternalSdeCard() { CDSdeSa::GetInstance()->SetInternalSDE(0); }
  // Marks every screen, so that a screen found unvisited afterwards was cleared by the step under
  // test.
  void AllVisited() {
    for (int n = 0; n < CDBaseScreenNav::GetEntryCount(); ++n)
      nav_->SetScreenVisited(nav_->GetEntry(n).screenId);
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
  int remaps_ = 0;
  bool remapResult_ = true;
  // One entry for each SDE call: required first, then addBack.
  std::vector<std::pair<bool, bool>> sdeCalls_;
  QString customerNameAtSdeCall_;
};

// ---------------------------------------------------------------- loading

TEST_F(GeneralJunctionDataTest, TheCheckValueShowsItsBytesLeastSignificantFirst) {
  // 0x0A0B0C0D reads from its lowest byte: 0D, 0C, 0B, 0A. A byte takes two places, padded with a
  // blank and not a zero, and two blanks part the bytes. The second value is negative as a signed
  // number and still ends in a plain FF.
  EXPECT_EQ(Form::CheckValueText(0x0A0B0C0D), " D   C   B   A");
  EXPECT_EQ(Form::CheckValueText(static_cast<std::int32_t>(0xFF00A51Fu)), "1F  A5   0  FF");
  Configure("Murv");
  general_->SetPromCrc(0x0A0B0C0D);
  Open();
  EXPECT_EQ(Edit(Form::kCheckValueId)->text(), " D   C   B   A");
}

TEST_F(GeneralJunctionDataTest, AStatusOtherThanNewLoadsAsModificationAndIsStoredSo) {
  Configure("Murv");
  general_->SetStatus("NEW");
  Open();
  EXPECT_TRUE(Button(Form::kNewId)->isChecked());
  EXPECT_FALSE(Button(Form::kModificationId)->isChecked());

  // Altered is not NEW, so the modification radio is set; the save then writes the form's own word
  // over the old text.
  general_->SetStatus("Altered");
  Open();
  EXPECT_TRUE(Button(Form::kModificationId)->isChecked());
  EXPECT_FALSE(Button(Form::kNewId)->isChecked());
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(general_->GetStatus(), "MODIFICATION");
}

TEST_F(GeneralJunctionDataTest, AnEmptyCreationDateShowsTodayAndIsStoredAtTheFirstSave) {
  Configure("Murv");
  Open();
  const QString today = QDate::currentDate().toString("dd/MM/yyyy");
  EXPECT_EQ(Edit(Form::kCreationDateId)->text(), today);
  // Showing today's date does not touch the configuration. Only the save stores it, after which
  // the form reports changed data. A date already stored, as in the second half, is kept.
  EXPECT_EQ(general_->GetCreationDate(), "");
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(general_->GetCreationDate(), today);
  EXPECT_TRUE(form_->IsDataChanged());

  general_->SetCreationDate("01/02/2003");
  Open();
  ASSERT_TRUE(Save());
  EXPECT_EQ(general_->GetCreationDate(), "01/02/2003");
}

TEST_F(GeneralJunctionDataTest, UndoPutsBackOnlyTheStatus) {
  Configure("Murv");
  general_->SetStatus("NEW");
  Open();
  Button(Form::kModificationId)->click();
  Type(Form::kCustomerNameId, "Typed");
  // The status goes back to NEW as loaded while the typed customer name stays, so Undo is no way
  // to drop all edits.
  form_->Undo();
  EXPECT_TRUE(Button(Form::kNewId)->isChecked());
  EXPECT_EQ(Edit(Form::kCustomerNameId)->text(), "Typed");
}

// ---------------------------------------------------------------- checks

TEST_F(GeneralJunctionDataTest, FirmwareTypeAndIssueTests) {
  // type and issue are separate results, so a text can fail one test and pass the other.
  struct Case {
    const char* firmware;
    bool pelko;
    bool type;
    bool issue;
  };
  // The type test wants KX, an accepted number (KX099 fails) and exactly one blank before ISS, or
  // on a Pelko 47514 without the KX. The issue has to be 1 to 255, with no leading zero, no second
  // blank before it and no blank after it; KX512 ISS5 shows that the blank before the number may
  // be missing.
  const Case cases[] = {
      {"KX512 ISS 4", false, true, true},   {"KX512  ISS 4", false, false, true},
      {"KX512 ISS  4", false, true, false}, {"KX512 ISS 04", false, true, false},
      {"KX512 ISS 0", false, true, false},  {"KX512 ISS5", false, true, true},
      {"KX512 ISS 255", false, true, true}, {"KX512 ISS 256", false, true, false},
      {"KX099 ISS 4", false, false, true},  {"KX512ISS 4", false, false, true},
      {"512 ISS 4", false, false, true},    {"47514 ISS 3", true, true, true},
      {"KX513 ISS 7", true, false, true},   {"KX47514 ISS 3", true, false, true},
      {"47514 ISS", true, true, false},     {"KX512 ISS 4 ", false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Form::IsFirmwareTypeValid(c.firmware, c.pelko), c.type) << c.firmware;
    EXPECT_EQ(Form::IsFirmwareIssueValid(c.firmware), c.issue) << c.firmware;
  }
}

TEST_F(GeneralJunctionDataTest, BothFirmwareMessagesMayAppear) {
  Configure("Murv");
  Open();
  // The two blanks break the type and the leading zero breaks the issue, so a single save reports
  // both.
  Combo(Form::kFirmwareId)->setEditText("KX512  ISS 04");
  EXPECT_FALSE(Save());
  EXPECT_TRUE(Errors().contains(Format(kFirmwareTypeError, {"KX"})));
  EXPECT_TRUE(Errors().contains(Format(kFirmwareIssueError, {"ISS"})));
}

TEST_F(GeneralJunctionDataTest, OnPelkoABlankInTheEmNumberOffersADashedAlternative) {
  Configure("Pelko");
  general_->SetEM("AB C");
  Open();
  // The question comes up during the save, so its answer is queued first. OK stores the dashed
  // number; Cancel, further down, refuses the save and leaves the number alone.
  Ui().AnswerNext(kEmSpaces, kAnswerOk);
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(general_->GetEM(), "AB-C");
  const MessageRequest& asked = Ui().Messages().back();
  // The box joins two texts, the complaint about the blank and the offer of the alternative. The
  // error after Cancel holds the first one alone.
  EXPECT_EQ(asked.text, Format(kEmSpaces, {"AB C"}) + Format(kEmAlternative, {"AB-C"}));
  EXPECT_EQ(asked.buttons, MessageButtons::OkCancel);

  general_->SetEM("AB C");
  Open();
  Ui().AnswerNext(kEmSpaces, kAnswerCancel);
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), OneError(Format(kEmSpaces, {"AB C"})));
  EXPECT_EQ(general_->GetEM(), "AB C");
}

TEST_F(GeneralJunctionDataTest, LampFiguresAreCheckedAgainstTheModelAndDimming) {
  struct Case {
    const char* hardware;
    const char* dimming;
    int kitType;
    bool lowInrush;
    int peak;
    int lamp;
    int messageId;  // 0: the save passes
    // 0 where the message has no figure to fill in.
    int limit;
  };
  // The limits depend on model, kit type and dimming. On a Vimbo ELV, kit type 1 allows 960 W and
  // kit type 0 allows 1920 W, each refused one watt above. A mains Vimbo takes 7200 W, but with
  // dimming 120 only 7199 W. A peak of 200 A passes on the ELV until low inrush is set, which
  // brings the limit down to 20 A.
  const Case cases[] = {
      {"Vimbo ELV", "", 1, false, 5, 960, 0, 0},
      {"Vimbo ELV", "", 1, false, 5, 961, kLampPowerTooHigh, 960},
      {"Vimbo ELV", "", 0, false, 5, 1920, 0, 0},
      {"Vimbo ELV", "", 0, false, 5, 1921, kLampPowerTooHigh, 1920},
      {"Vimbo", "120", 0, false, 5, 7199, 0, 0},
      {"Vimbo", "120", 0, false, 5, 7200, kLampPowerTooHigh, 7199},
      {"Vimbo", "", 0, false, 5, 7200, 0, 0},
      {"Vimbo", "", 0, false, 31, 900, kPeakCurrentTooHigh, 30},
      {"Vimbo ELV", "", 0, false, 200, 900, 0, 0},
      {"Vimbo ELV", "", 0, true, 21, 900, kLowInrushTooHigh, 0},
      {"Vimbo ELV", "", 0, true, 20, 900, 0, 0},
      {"Pelko LED", "", 0, false, 11, 900, kPeakCurrentTooHigh, 10},
      {"Pelko LED", "", 0, false, 10, 2400, 0, 0},
      {"Pelko LED", "154", 0, false, 10, 2401, kLampPowerTooHigh, 2400},
  };
  for (const Case& c : cases) {
    // Configure comes first because it resets kit type, peak current and lamp power, which the
    // case then sets.
    Configure(c.hardware);
    general_->SetDimming(c.dimming);
    general_->SetKitType(c.kitType);
    general_->SetLowInrushTransformer(c.lowInrush ? 1 : 0);
    general_->SetPeakCurrent(static_cast<std::uint8_t>(c.peak));
    general_->SetLampPower(static_cast<std::uint16_t>(c.lamp));
    Open();
    const bool saved = Save();
    if (c.messageId == 0) {
      EXPECT_TRUE(saved) << c.hardware << " " << c.lamp << " W " << Errors().toStdString();
      continue;
    }
    const QString line = c.limit ? Format(c.messageId, {c.limit}) : LoadText(c.messageId);
    EXPECT_EQ(Errors(), OneError(line)) << c.hardware << " " << c.lamp << " W " << c.peak << " A";
  }
}

TEST_F(GeneralJunctionDataTest, ARaskNeedsItsOptionsAndFewEnoughPhases) {
  struct Case {
    const char* options;
    int phases;
    QString error;
  };
  // The options decide the phase limit: with P four phases pass and five are refused, with SE six
  // pass and seven are refused. KTD alone is refused even with one phase.
  const Case cases[] = {
      {"KTD P", 4, {}},
      {"KTD P", 5, Format(kRaskTooManyPhases, {4})},
      {"KTD SE", 6, {}},
      {"KTD SE", 7, Format(kRaskTooManyPhases, {6})},
      {"KTD", 1, LoadText(kRaskNeedsOption)},
  };
  for (const Case& c : cases) {
    // Phases stay in the document between rounds, so each round starts by deleting them; otherwise
    // the counts would add up.
    CDPhases::DeleteAll();
    AddRealPhases(c.phases);
    Configure("Rask");
    general_->SetConOptions(c.options);
    Open();
    const bool saved = Save();
    if (c.error.isEmpty())
      EXPECT_TRUE(saved) << c.options << " " << Errors().toStdString();
    else
      EXPECT_EQ(Errors(), OneError(c.error)) << c.options << " with " << c.phases;
  }
}

TEST_F(GeneralJunctionDataTest, AnOldRaskFirmwareIssueIsOnlyToldAbout) {
  Configure("Rask");
  // Issue 18 is one below the issue Configure uses. The save goes through with a message that has
  // only an OK button, and the issue is stored unchanged.
  general_->SetConType("KX512 ISS 18");
  Open();
  EXPECT_TRUE(Save()) << Errors().toStdString();
  ASSERT_TRUE(Ui().WasShown(kRaskLatestIssue));
  EXPECT_EQ(Ui().Messages().back().buttons, MessageButtons::Ok);
  EXPECT_EQ(general_->GetConType(), "KX512 ISS 18");
}

TEST_F(GeneralJunctionDataTest, FirmwareModelAndKitMustFit) {
  struct Case {
    const char* hardware;
    const char* firmware;
    int kitTypeOptions;
    bool noOtherOptions;
    int messageId;
  };
  // A Vimbo refuses KX512 firmware, a Murv and a Pelko refuse KX513, and a Kelmo accepts KX513 at
  // issue 7 but not at issue 5. The last two rows fail on the kit instead: no entry chosen in
  // Other Options, and kit options of -1.
  const Case cases[] = {
      {"Vimbo", "KX512 ISS 25", 0, false, kMismatch},
      {"Kelmo", "KX513 ISS 5", 2, false, kMismatch},
      {"Kelmo", "KX513 ISS 7", 2, false, 0},
      {"Pelko", "KX513 ISS 7", 0, false, kMismatch},
      {"Murv", "KX513 ISS 7", 0, false, kMismatch},
      {"Murv", "KX512 ISS 25", 0, true, kNeedsKitted},
      {"Vimbo", "KX513 ISS 12", -1, false, kNoKitOptions},
  };
  for (const Case& c : cases) {
    Configure(c.hardware);
    general_->SetConType(c.firmware);
    general_->SetKitTypeOptions(c.kitTypeOptions);
    Open();
    // Index -1 leaves the list without a choice, which the KTD SE stored by Configure would not
    // give.
    if (c.noOtherOptions) Combo(Form::kOtherOptionsId)->setCurrentIndex(-1);
    const bool saved = Save();
    // A row may break more than one rule, so the error text is searched and not compared whole.
    if (c.messageId == 0)
      EXPECT_TRUE(saved) << c.hardware << " " << c.firmware << Errors().toStdString();
    else
      EXPECT_TRUE(Errors().contains(LoadText(c.messageId) + "\r\n")) << c.hardware << " " << c.firmware;
  }
  // The one rule that fails, alone.
  Configure("Kelmo");
  general_->SetConType("KX513 ISS 5");
  Open();
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), OneError(LoadText(kMismatch)));
}

TEST_F(GeneralJunctionDataTest, ValuesPastTheirFieldsAndUnstorableTextsAreRefused) {
  struct Case {
    int id;
    const char* text;
    QString error;
  };
  // These number fields take 0 to 65535, and an empty box is refused with the same range message
  // rather than read as 0. A customer name holding **EOO is refused, while a tab in the tender is
  // accepted.
  const Case cases[] = {
      {Form::kPromVariantId, "65536", Format(kValueOutOfRange, {"PROM Variant", 0, 65535})},
      {Form::kPromVariantId, "", Format(kValueOutOfRange, {"PROM Variant", 0, 65535})},
      {Form::kPromNumberId, "", Format(kValueOutOfRange, {"PROM Number", 0, 65535})},
      {Form::kVoltsId, "70000", Format(kValueOutOfRange, {"Mains Supply Volts", 0, 65535})},
      {Form::kTotalPowerId, "65536", Format(kValueOutOfRange, {"Total Average Power", 0, 65535})},
      {Form::kCustomerNameId, "a**EOO", Format(kTextNotStorable, {"Customer Name"})},
      {Form::kTenderId, "a\tb", {}},
  };
  for (const Case& c : cases) {
    Configure("Murv");
    Open();
    Type(c.id, c.text);
    const bool saved = Save();
    if (c.error.isEmpty())
      EXPECT_TRUE(saved) << c.text;
    else
      EXPECT_EQ(Errors(), OneError(c.error)) << c.text;
  }
  // Peak current on an ELV model has no maximum of its own, but its field holds a byte.
  Configure("Vimbo ELV");
  Open();
  // 256 is the first value past a byte. The stored peak is still the 5 from Configure, so the
  // refused save has not stored a value cut down to 0.
  Type(Form::kPeakCurrentId, "256");
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), OneError(Format(kValueOutOfRange, {"Peak Lamp Current", 0, 255})));
  EXPECT_EQ(general_->GetPeakCurrent(), 5);

  Configure("Murv");
  Open();
  // The description is a multi-line box, and **EOO is refused on its second line too. After the
  // correction the same form saves, line break included.
  qobject_cast<QPlainTextEdit*>(form_->Control(Form::kDescriptionId))->setPlainText("line one\n**EOO");
  EXPECT_FALSE(Save());
  EXPECT_EQ(Errors(), OneError(LoadText(kDescriptionNotStorable)));
  qobject_cast<QPlainTextEdit*>(form_->Control(Form::kDescriptionId))->setPlainText("line one\nline two");
  EXPECT_TRUE(Save());
  EXPECT_EQ(general_->GetIntersectionDescription(), "line one\nline two");
}

// ---------------------------------------------------------------- saving

TEST_F(GeneralJunctionDataTest, TheModelChangeTableDecidesTheRemap) {
  struct Case {
    const char* previous;
    const char* now;
    bool remap;
  };
  // Direction counts: Vimbo to Kelmo ELV needs a remap, Kelmo ELV to Vimbo does not. So does the
  // supply: Pelko to Kelmo ELV needs none, Pelko to Kelmo does. Rask and Kelmo change into each
  // other without one.
  const Case cases[] = {
      {"Vimbo", "Kelmo", true},     {"Vimbo", "Kelmo ELV", true},  {"Vimbo", "Pelko", false},
      {"Vimbo ELV", "Rask", true},  {"Murv", "Vimbo", true},       {"Murv", "Pelko LED", true},
      {"Rask", "Kelmo", false},     {"Rask", "Kelmo ELV", true},   {"Rask", "Murv", true},
      {"Kelmo ELV", "Kelmo", true}, {"Kelmo ELV", "Vimbo", false}, {"Kelmo", "Kelmo ELV", true},
      {"Kelmo", "Rask", false},     {"Pelko", "Kelmo ELV", false}, {"Pelko", "Kelmo", true},
      {"Pelko ELV", "Murv", true},  {"Pelko", "Pelko ELV", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Form::IsRemapNeeded(c.previous, c.now), c.remap) << c.previous << " to " << c.now;
}

TEST_F(GeneralJunctionDataTest, SavingANewModelRemapsTheIo) {
  Configure("Vimbo");
  Open();
  // The downgrade question is asked as soon as the model is chosen, not at the save, so the answer
  // has to be waiting before Choose.
  Ui().AnswerNext(kDowngrade, kAnswerYes);
  Choose(Form::kHardwareId, "Kelmo");
  // The stored option 0, UK-Std, is not offered on a Kelmo, so the test picks one that is before
  // it saves.
  Button(Form::kSmallNonUkId)->click();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(remaps_, 1);
  EXPECT_EQ(general_->GetConHardware(), "Kelmo");
  // The form still knows the model it changed from after the save.
  EXPECT_EQ(form_->m_previousHardware, "Vimbo");
}

TEST_F(GeneralJunctionDataTest, CpuIoBecomingOneRemapsTheIo) {
  Configure("Pelko");
  general_->SetKitType(1);
  Open();
  // Kit type 1 shows as Rack. The choice below keeps it at 1 and only raises CPU I/O from 0 to 1,
  // which is enough for a remap although the model stays the same.
  ASSERT_EQ(Combo(Form::kCabinetId)->currentText(), "Rack");
  Ui().AnswerNext(kRackWithCpuIo, kAnswerYes);
  Choose(Form::kCabinetId, "Rack inc CPU I/O");
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(remaps_, 1);
  EXPECT_EQ(general_->GetCpuIo(), 1);
  EXPECT_EQ(general_->GetKitType(), 1);
}

TEST_F(GeneralJunctionDataTest, AFailedRemapPutsEverythingBack) {
  Configure("Vimbo");
  ExternalSdeCard();
  Open();
  Ui().AnswerNext(kDowngrade, kAnswerYes);
  Choose(Form::kHardwareId, "Kelmo");
  Button(Form::kSmallNonUkId)->click();
  Type(Form::kCustomerNameId, "Not stored");
  // With the remap failing, the save has to leave model, CPU I/O, customer name, kit options and
  // SDE flag at their old values. It must not make the SDE call either, although a Kelmo that
  // saves turns an external card internal.
  remapResult_ = false;
  EXPECT_FALSE(Save());
  EXPECT_EQ(remaps_, 1);
  EXPECT_EQ(Errors(), LoadText(kErrorsHeading) + LoadText(kRemapFailed) + "\r\n");
  EXPECT_EQ(general_->GetConHardware(), "Vimbo");
  EXPECT_EQ(general_->GetCpuIo(), 0);
  EXPECT_EQ(general_->GetCustomerName(), "");
  EXPECT_EQ(general_->GetKitTypeOptions(), 0);
  EXPECT_EQ(CDSdeSa::GetPointer()->GetInternalSDE(), 0);
  EXPECT_TRUE(sdeCalls_.empty());
  EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), "Vimbo");
}

// After a re-map that failed the screen shows the stored model again, and with
// it that model's own controller and cabinet options: its firmware list, the
// kit options it offers (a click on one is kept) and the settings the attempt
// changed, so that nothing the attempt cleared is lost by the next save.
TEST_F(GeneralJunctionDataTest, AFailedRemapShowsTheStoredModelWithItsOwnOptions) {
  // A row holds the stored state, the choices made for the new model, and what the screen has to
  // show after the failure. In the Vimbo row the user accepts Kelmo and clicks option 2, Small
  // Non-UK; afterwards UK-Std and Non-UK are enabled again, with UK-Std, the stored 0, checked.
  const struct {
    const char* stored;
    int kitType;
    int kitTypeOptions;
    const char* chosen;
    int question;                 // asked on choosing the model, answered Yes; 0 none
    int clicked;                  // the radio clicked for the chosen model, -1 none
    const char* firmware;         // typed for the chosen model, nullptr none
    std::array<bool, 4> enabled;  // UK-Std, Non-UK, Small Non-UK, Ped
    int checked;
    const char* otherOptions;
  } kCases[] = {
      {"Kelmo", 1, 2, "Vimbo", 0, 0, nullptr, {false, false, true, true}, 2, ""},
      {"Kelmo", 0, 3, "Pelko", kPelkoUpgrade, 1, "47514 ISS 8", {false, false, true, true}, 3, ""},
      {"Kelmo ELV", 1, 2, "Kelmo", 0, 3, nullptr, {false, false, true, true}, 2, ""},
      {"Vimbo", 0, 0, "Kelmo", kDowngrade, 2, nullptr, {true, true, false, false}, 0, ""},
      {"Murv", 0, 0, "Kelmo", 0, -1, "KX513 ISS 7", {false, false, false, false}, -1, "KTD SE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.stored, c.chosen).toStdString());
    Configure(c.stored);
    general_->SetKitType(c.kitType);
    general_->SetKitTypeOptions(c.kitTypeOptions);
    // The box is set only for a Vimbo, so the check further on notices if the attempt leaves it
    // cleared.
    const bool vessor = QString(c.stored).contains("Vimbo");
    general_->SetVessorFitted(vessor ? 1 : 0);
    Open();
    // Taken before the model is changed, as the list to expect once the stored model is back.
    const QStringList storedFirmwareList = form_->FirmwareListFor(c.stored);
    if (c.question != 0) Ui().AnswerNext(c.question, kAnswerYes);
    Choose(Form::kHardwareId, c.chosen);
    if (c.clicked >= 0) Button(Form::kKitOptionIds[static_cast<std::size_t>(c.clicked)])->click();
    if (c.firmware) Combo(Form::kFirmwareId)->setEditText(c.firmware);
    remapResult_ = false;
    ASSERT_FALSE(Save());
    ASSERT_EQ(Errors(), LoadText(kErrorsHeading) + LoadText(kRemapFailed) + "\r\n");

    EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), c.stored);
    QStringList firmwareList;
    for (int n = 0; n < Combo(Form::kFirmwareId)->count(); ++n)
      firmwareList << Combo(Form::kFirmwareId)->itemText(n);
    EXPECT_EQ(firmwareList, storedFirmwareList);
    EXPECT_EQ(Combo(Form::kFirmwareId)->currentText(), general_->GetConType());
    EXPECT_EQ(Combo(Form::kOtherOptionsId)->currentText(), c.otherOptions);
    // Only the Murv row expects an option text; in the other rows the box shows no choice and is
    // disabled.
    EXPECT_EQ(Combo(Form::kOtherOptionsId)->isEnabled(), !QString(c.otherOptions).isEmpty());
    EXPECT_EQ(Button(Form::kVessorId)->isChecked(), vessor);
    // An ELV supply offers two dimming entries, the other models here four.
    EXPECT_EQ(Combo(Form::kDimmingId)->count(), QString(c.stored).contains("ELV") ? 2 : 4);
    for (std::size_t n = 0; n < Form::kKitOptionIds.size(); ++n) {
      QAbstractButton* radio = Button(Form::kKitOptionIds[n]);
      EXPECT_EQ(radio->isEnabled(), c.enabled[n]) << radio->text().toStdString();
      EXPECT_EQ(radio->isChecked(), static_cast<int>(n) == c.checked) << radio->text().toStdString();
    }
    // This is a second loop because each click moves the check mark that the loop above compares.
    for (std::size_t n = 0; n < Form::kKitOptionIds.size(); ++n) {
      QAbstractButton* radio = Button(Form::kKitOptionIds[n]);
      if (!radio->isEnabled()) continue;
      radio->click();
      EXPECT_TRUE(radio->isChecked()) << radio->text().toStdString();
      EXPECT_TRUE(radio->isEnabled()) << radio->text().toStdString();
    }
    // The screen as it now stands saves as the stored model, nothing of the attempt kept.
    remapResult_ = true;
    remaps_ = 0;
    ASSERT_TRUE(Save()) << Errors().toStdString();
    EXPECT_EQ(remaps_, 0);
    EXPECT_EQ(general_->GetConHardware(), c.stored);
    EXPECT_EQ(general_->GetVessorFitted(), vessor ? 1 : 0);
  }
}

TEST_F(GeneralJunctionDataTest, OlderFirmwareStoresNoKitField) {
  Configure("Murv");
  general_->SetConType("KX512 ISS 25");
  general_->SetKitType(0);
  general_->SetKitTypeOptions(0);
  general_->SetKitVariant(1);
  general_->SetExtraOptions(6);
  Open();
  // Set directly, past the controls, to a kit option that differs from the stored 0. With KX512
  // firmware the save has to ignore it and leave the kit fields as they are, including the variant
  // 1 and the extra options 6 set above.
  form_->m_kitTypeOptions = 2;
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(general_->GetKitType(), 0);
  EXPECT_EQ(general_->GetKitTypeOptions(), 0);
  EXPECT_EQ(general_->GetKitVariant(), 1);
  EXPECT_EQ(general_->GetExtraOptions(), 6);
  EXPECT_EQ(general_->GetCpuIo(), 0);
}

TEST_F(GeneralJunctionDataTest, NewerFirmwareStoresTheKitFieldsShown) {
  Configure("Vimbo");
  // Kit type 1 is a rack, whose cuckoo list has the Peek entry; a cabinet offers None alone. A
  // rack's kit variant list has the single entry Automatic, hence the stored 0.
  general_->SetKitType(1);
  Open();
  Choose(Form::kCuckooId, "Cuckoo - Peek");
  Button(Form::kVessorId)->click();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(general_->GetKitVariant(), 0);
  EXPECT_EQ(general_->GetExtraOptions(), 9);
  EXPECT_EQ(general_->GetVessorFitted(), 1);
}

TEST_F(GeneralJunctionDataTest, TheDefaultsFileFollowsTheFirmware) {
  using F = Form::DefaultsFirmware;
  struct Case {
    const char* name;
    F firmware;
    const char* expected;
  };
  // The firmware's suffix goes between name and extension, replaces another firmware's suffix, and
  // is not doubled when it is already there, in capitals or not. Older firmware has no suffix, so
  // it is taken off. Only the last part of the path counts: the dot in v1.2 starts no extension
  // and the folder KX513 is no suffix. The name plain gets .QDF as well, and an empty name stays
  // empty.
  const Case cases[] = {
      {"standard.QDF", F::KX513, "standardKX513.QDF"},
      {"standardKX513.QDF", F::KX513, "standardKX513.QDF"},
      {"standardkx513.QDF", F::KX513, "standardkx513.QDF"},
      {"standard.QDF", F::F47514, "standard47514.QDF"},
      {"standardKX513.QDF", F::F47514, "standard47514.QDF"},
      {"standard47514.QDF", F::F47514, "standard47514.QDF"},
      {"standardKX513.QDF", F::Older, "standard.QDF"},
      {"standardkx513.QDF", F::Older, "standard.QDF"},
      {"standard.QDF", F::Older, "standard.QDF"},
      {"/a/v1.2/s.QDF", F::KX513, "/a/v1.2/sKX513.QDF"},
      {"/KX513/s.QDF", F::KX513, "/KX513/sKX513.QDF"},
      {"/KX513/s.QDF", F::Older, "/KX513/s.QDF"},
      {"C:\\v1.2\\sKX513.QDF", F::F47514, "C:\\v1.2\\s47514.QDF"},
      {"plain", F::KX513, "plainKX513.QDF"},
      {"", F::Older, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Form::DefaultsFileFor(c.name, c.firmware), c.expected) << c.name;
}

TEST_F(GeneralJunctionDataTest, SavingRenamesTheDefaultsFile) {
  Configure("Kelmo");
  site_->SetDefaultsFile("standard.QDF");
  Open();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(site_->GetDefaultsFile(), "standardKX513.QDF");

  // Begins with the name the first save left, standardKX513.QDF; the KX512 firmware of the Murv
  // takes the suffix off again.
  Configure("Murv");
  Open();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(site_->GetDefaultsFile(), "standard.QDF");
}

TEST_F(GeneralJunctionDataTest, SavingAKelmoMakesAnExternalSdeCardInternalAfterTheStores) {
  Configure("Kelmo");
  ExternalSdeCard();
  Open();
  Type(Form::kCustomerNameId, "County");
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(CDSdeSa::GetPointer()->GetInternalSDE(), 1);
  // One call, made after the fields were stored: the name read during the call is already County.
  ASSERT_EQ(sdeCalls_.size(), 1u);
  EXPECT_EQ(sdeCalls_[0], std::make_pair(true, true));
  EXPECT_EQ(customerNameAtSdeCall_, "County");

  Configure("Vimbo");
  ExternalSdeCard();
  Open();
  ASSERT_TRUE(Save());
  EXPECT_EQ(CDSdeSa::GetPointer()->GetInternalSDE(), 0);
  // Still the one call from the Kelmo, since saving a Vimbo leaves the card external and makes
  // none.
  EXPECT_EQ(sdeCalls_.size(), 1u);
}

TEST_F(GeneralJunctionDataTest, SavingAModelChangeMarksTheScreensItAffects) {
  // Lamp monitoring and the highest complexity: the screens apply before and after.
  site_->SetIntegLMUReqd(1);
  site_->SetComplexity(3);
  Configure("Vimbo");
  site_->UpdateScreenNav();
  Open();
  Choose(Form::kHardwareId, "Kelmo ELV");
  EXPECT_FALSE(Ui().WasShown(kDowngrade));
  // The ELV supply asks for its lamp figures again.
  Type(Form::kLampPowerId, "900");
  Type(Form::kPeakCurrentId, "5");
  Type(Form::kTotalPowerId, "1200");
  Button(Form::kPedId)->click();
  // Marked only now, after the choices, so that the marks missing below were cleared by the save
  // and not by choosing the model.
  AllVisited();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  for (int screen : {3, 14, 68, 10}) EXPECT_FALSE(nav_->IsScreenVisited(screen)) << screen;

  Configure("Murv");
  site_->UpdateScreenNav();
  Open();
  Choose(Form::kHardwareId, "Vimbo");
  // The KX512 firmware that Configure gave the Murv does not fit a Vimbo, and the save would be
  // refused with it. This time screen 11 loses its mark and screen 10 keeps it, unlike in the
  // change above.
  Combo(Form::kFirmwareId)->setEditText("KX513 ISS 12");
  AllVisited();
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_FALSE(nav_->IsScreenVisited(11));
  EXPECT_TRUE(nav_->IsScreenVisited(10));
}

// ---------------------------------------------------------------- model changes

TEST_F(GeneralJunctionDataTest, PelkoRefusesFacilitiesItDoesNotSupport) {
  Configure("Vimbo");
  site_->SetIntegOTUReqd(1);
  Open();
  Choose(Form::kHardwareId, "Pelko");
  // The refusal comes while choosing. Both the list and the form's own m_hardware have to be back
  // at Vimbo afterwards, so that the two agree.
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(Ui().Messages().back().stringId, kPelkoFacilities);
  EXPECT_EQ(Ui().Messages().back().text, LoadText(kPelkoFacilities));
  EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), "Vimbo");
  EXPECT_EQ(form_->m_hardware, "Vimbo");

  site_->SetIntegOTUReqd(0);
  site_->SetIntegOMUReqd(1);
  site_->SetSdeSaReqd(1);
  ExternalSdeCard();
  // Clears the message of the first refusal, so that the count of one shows that both reasons
  // share a single box, parted by a blank line.
  Ui().ClearRecord();
  Choose(Form::kHardwareId, "Pelko");
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages().back().text, LoadText(kPelkoFacilities) + "\n\n" + LoadText(kPelkoExternalSde));
  EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), "Vimbo");
}

TEST_F(GeneralJunctionDataTest, PelkoIsAOneWayUpgrade) {
  Configure("Vimbo");
  Open();
  // Going to Pelko is a question that No turns down. Leaving a Pelko is refused outright with a
  // message, so the second half queues no answer.
  Ui().AnswerNext(kPelkoUpgrade, kAnswerNo);
  Choose(Form::kHardwareId, "Pelko");
  EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), "Vimbo");

  Configure("Pelko");
  Open();
  Choose(Form::kHardwareId, "Vimbo");
  EXPECT_TRUE(Ui().WasShown(kNoPelkoDowngrade));
  EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), "Pelko");
  EXPECT_EQ(form_->m_hardware, "Pelko");
}

TEST_F(GeneralJunctionDataTest, AnElvPelkoTakesTheLoadTypesOfTheCardSensorsThatWatchNothing) {
  Configure("Pelko");
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  site_->SetIntegLMUReqd(1);
  ASSERT_NE(CDLampSequence::New(), nullptr);
  // 40 green drive lines: the outputs fill two switched-lamp-supply cards.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  CDPhase& phase = *CDPhases::GetPhase(0);
  phase.SetRedDriveLines(20);
  phase.SetAmberDriveLines(255);
  phase.SetGreenDriveLines(20);
  CDLslsConfig& lsls = *CDLslsConfig::GetInstance();
  // The sensor checks below count on two cards, so the test stops here if the drive lines do not
  // give that layout.
  ASSERT_EQ(lsls.GetNumCardsUsed(), 2);
  CDLmu& lmu = *CDLmu::GetInstance();
  // Which sensors watch an output, as the ELV model lays the cards out.
  general_->SetConHardware("Pelko ELV");
  // Indexed by sensor number from 1 to 96, so place 0 stays unused. The load types are indexed
  // from 0, hence sensor - 1 in the calls.
  std::vector<bool> watching(97, false);
  int moving = 0;
  for (int sensor = 1; sensor <= 96; ++sensor) {
    // Giving each sensor its own number as load type makes a moved value traceable to where it
    // came from.
    lmu.SetLoadType(sensor - 1, static_cast<std::uint8_t>(sensor));
    CDLslsAllocator::OutputList outputs;
    watching[sensor] = lsls.GetSensorOutputs(sensor, outputs, false) != 0;
    if (sensor >= 41 && sensor <= 48 && !watching[sensor]) ++moving;
  }
  // Without a sensor from 41 to 48 that watches nothing, the checks below would pass with no move
  // at all.
  ASSERT_GT(moving, 0);
  // Back to the plain model, as the ELV was set only to work out the layout; choosing it in the
  // form has to be a real change.
  general_->SetConHardware("Pelko");
  Open();
  AllVisited();
  Choose(Form::kHardwareId, "Pelko ELV");
  // The new model is in the configuration as soon as it is chosen, without a save.
  EXPECT_EQ(general_->GetConHardware(), "Pelko ELV");
  for (int sensor = 1; sensor <= 48; ++sensor) {
    // If sensor 41 watches nothing, its load type becomes 255 and sensor 89 takes over the 41;
    // otherwise the two keep 41 and 89. Sensors 1 to 40 and their partners 48 higher stay as they
    // are. Index sensor + 47 belongs to sensor + 48.
    const bool moved = sensor >= 41 && !watching[sensor];
    EXPECT_EQ(lmu.GetLoadType(sensor - 1), moved ? 255 : sensor) << sensor;
    EXPECT_EQ(lmu.GetLoadType(sensor + 47), moved ? sensor : sensor + 48) << sensor + 48;
  }
  for (int screen : {70, 84, 71}) EXPECT_FALSE(nav_->IsScreenVisited(screen)) << screen;
  EXPECT_TRUE(nav_->IsScreenVisited(10));
}

TEST_F(GeneralJunctionDataTest, KitOptionsComeFromTheOldOptionCodes) {
  struct Case {
    const char* options;
    const char* now;
    int kitType;
    int kitTypeOptions;
    bool pedestrianMessage;
  };
  // The old codes turn into kit type and kit option. On a Vimbo, KTD SE LO gives kit type 0 with
  // option 2, and KTD E gives 1 with 1. KTD P gives option 3, Ped, on a Kelmo; on a Vimbo it ends
  // at option 0 with a message that names the model.
  const Case cases[] = {
      {"KTD SE LO", "Vimbo", 0, 2, false}, {"KTD E", "Vimbo", 1, 1, false}, {"KTD", "Pelko", 1, 0, false},
      {"KTD P", "Vimbo", 1, 0, true},      {"KTD P", "Kelmo", 1, 3, false},
  };
  for (const Case& c : cases) {
    Configure("Rask");
    general_->SetConOptions(c.options);
    Open();
    Ui().ClearRecord();
    if (QString(c.now) == u"Pelko") Ui().AnswerNext(kPelkoUpgrade, kAnswerYes);
    Choose(Form::kHardwareId, c.now);
    EXPECT_EQ(form_->m_kitType, c.kitType) << c.options << " to " << c.now;
    EXPECT_EQ(form_->m_kitTypeOptions, c.kitTypeOptions) << c.options << " to " << c.now;
    // The codes now live in the kit fields, so the old list must show no choice.
    EXPECT_EQ(Combo(Form::kOtherOptionsId)->currentIndex(), -1) << c.options;
    EXPECT_EQ(Ui().WasShown(kNoPedestrianKit), c.pedestrianMessage) << c.options << " to " << c.now;
    if (c.pedestrianMessage) {
      EXPECT_EQ(Ui().Messages().back().text, Format(kNoPedestrianKit, {c.now}));
    }
  }
}

// An old file (format 4 or below) kept its option codes in the firmware
// text. Whatever the codes and wherever the old text put them, run together
// or apart, the conversion gives an entry the Other Options list holds, the
// screen shows it, and saves what the file then holds: an old file with
// "KTD SE" is kitted, and no "E" is read from inside the "SE".
TEST_F(GeneralJunctionDataTest, EveryOldOptionCodeAtEveryPlaceConvertsToAnEntryTheScreenLists) {
  const QStringList others = {"LO", "E", "M", "U", "SE", "P"};
  // KTD and one or two other codes, in every order, apart and run together.
  std::vector<QStringList> arrangements;
  // Each of the six codes alone with KTD has 2 orders and each of the 30 ordered pairs has 6, so
  // 12 + 180 = 192 arrangements are tried, with and without blanks. A pair comes up twice, once
  // with each code as first, which repeats work but does no harm.
  for (const QString& first : others) {
    for (const QString& second : QStringList{QString()} + others) {
      if (first == second) continue;
      QStringList codes{"KTD", first};
      if (!second.isEmpty()) codes.append(second);
      // next_permutation stops after the last order in sorting sequence, so it has to start from
      // the sorted one to give them all.
      std::sort(codes.begin(), codes.end());
      do {
        arrangements.push_back(codes);
      } while (std::next_permutation(codes.begin(), codes.end()));
    }
  }
  // One opened Murv form supplies the entries of its Other Options list, against which the
  // conversions are checked.
  Configure("Murv");
  Open();
  QStringList listed;
  for (int n = 0; n < Combo(Form::kOtherOptionsId)->count(); ++n)
    listed << Combo(Form::kOtherOptionsId)->itemText(n);
  for (const QStringList& codes : arrangements) {
    for (const QString& separator : {QStringLiteral(" "), QString()}) {
      const QString old = "KX512 ISS 25 " + codes.join(separator);
      SCOPED_TRACE(old.toStdString());
      // Puts the options back to KTD SE, so nothing of the round before is carried over and the
      // conversion has to replace them with the codes from the firmware text.
      Configure("Murv");
      general_->SetConType(old);
      general_->ConvertOldFormatConType();
      const QString options = general_->GetConOptions().trimmed();
      ASSERT_TRUE(listed.contains(options)) << options.toStdString();
      const QStringList kept = options.split(u' ');
      EXPECT_TRUE(kept.contains("KTD"));
      // A code the list has no place for goes; every other one is kept.
      if (!codes.contains("P")) {
        // M and U may go, and E goes beside SE: from KTD, E and SE the KTD and the SE have to
        // stay. Arrangements with P are not held to this.
        for (const QString& code : codes)
          if (code != "M" && code != "U" && !(code == "E" && codes.contains("SE")))
            EXPECT_TRUE(kept.contains(code)) << code.toStdString();
      }
      // Catches an E that was read wrongly: in KTDSE run together the E belongs to SE, so E may
      // appear only where it was given without SE or P.
      EXPECT_EQ(kept.contains("E"), codes.contains("E") && !codes.contains("SE") && !codes.contains("P"));
      Open();
      // Whatever else was kept beside the P, the screen shows KTD P.
      EXPECT_EQ(Combo(Form::kOtherOptionsId)->currentText(), options.contains("P") ? "KTD P" : options);
      ASSERT_TRUE(Save()) << Errors().toStdString();
    }
  }
}

TEST_F(GeneralJunctionDataTest, ADowngradeIsAskedOnlyWhereItLosesPorts) {
  struct Case {
    const char* previous;
    const char* now;
    bool asked;
  };
  // The supply matters here too: from a Vimbo the question comes for Kelmo but not for Kelmo ELV.
  // Kelmo ELV to Murv is asked, while Kelmo to Murv is not.
  const Case cases[] = {
      {"Vimbo", "Kelmo", true},
      {"Kelmo ELV", "Murv", true},
      {"Vimbo", "Kelmo ELV", false},
      {"Kelmo", "Murv", false},
  };
  for (const Case& c : cases) {
    Configure(c.previous);
    Open();
    Ui().ClearRecord();
    if (c.asked) Ui().AnswerNext(kDowngrade, kAnswerYes);
    Choose(Form::kHardwareId, c.now);
    EXPECT_EQ(Ui().WasShown(kDowngrade), c.asked) << c.previous << " to " << c.now;
    if (c.asked) {
      EXPECT_EQ(Ui().Messages().back().text, Format(kDowngrade, {c.now}));
    }
    EXPECT_EQ(form_->m_hardware, c.now);
  }
  // No keeps the old model and its firmware list.
  Configure("Vimbo");
  Open();
  Ui().AnswerNext(kDowngrade, kAnswerNo);
  Choose(Form::kHardwareId, "Kelmo");
  EXPECT_EQ(Combo(Form::kHardwareId)->currentText(), "Vimbo");
  EXPECT_EQ(form_->m_hardware, "Vimbo");
  // Five is the length of the Vimbo's firmware list and 0 its stored kit option, so neither was
  // left switched over to the Kelmo.
  EXPECT_EQ(Combo(Form::kFirmwareId)->count(), 5);
  EXPECT_EQ(form_->m_kitTypeOptions, 0);
}

TEST_F(GeneralJunctionDataTest, KelmoToElvResetsPelicanAmberAndBlanksTheLampFigures) {
  ASSERT_NE(CDLampSequence::New(), nullptr);
  // Sequence 2 is made a pelican vehicle sequence, so its amber setting goes from 0 to 2 when the
  // model is chosen. Sequence 3 is not made one here and keeps its 1.
  CDLampSequence::GetSequence(2)->SetPelVehicle();
  CDLampSequence::GetSequence(2)->SetAmberIsWait(0);
  CDLampSequence::GetSequence(3)->SetAmberIsWait(1);
  Configure("Kelmo");
  Open();
  Choose(Form::kHardwareId, "Kelmo ELV");
  EXPECT_EQ(CDLampSequence::GetSequence(2)->GetAmberIsWait(), 2);
  EXPECT_EQ(CDLampSequence::GetSequence(3)->GetAmberIsWait(), 1);
  for (int id : {Form::kLampPowerId, Form::kPeakCurrentId, Form::kTotalPowerId})
    EXPECT_EQ(Edit(id)->text(), "") << id;
  // The mains voltage is not among the blanked figures. The save is refused while the three others
  // are empty, so the user has to enter them anew for the ELV supply.
  EXPECT_EQ(Edit(Form::kVoltsId)->text(), "230");
  EXPECT_FALSE(Save());
}

TEST_F(GeneralJunctionDataTest, DimmingFollowsTheSupply) {
  Configure("Vimbo");
  // The value 160 belongs to the mains list, so it cannot be carried across: the ELV list picks
  // 27.5, and the return to mains chooses 160 again. None is in both lists and is carried over as
  // it is.
  general_->SetDimming("160");
  Open();
  EXPECT_EQ(Combo(Form::kDimmingId)->currentText(), "160");
  Choose(Form::kHardwareId, "Vimbo ELV");
  EXPECT_EQ(Combo(Form::kDimmingId)->count(), 2);
  EXPECT_EQ(Combo(Form::kDimmingId)->currentText(), "27.5");
  // Back on mains the dimming text last loaded chooses again.
  Choose(Form::kHardwareId, "Vimbo");
  EXPECT_EQ(Combo(Form::kDimmingId)->currentText(), "160");
  // No dimming chosen on the ELV supply stays none.
  Choose(Form::kHardwareId, "Vimbo ELV");
  Choose(Form::kDimmingId, "None");
  Choose(Form::kHardwareId, "Vimbo");
  EXPECT_EQ(Combo(Form::kDimmingId)->currentText(), "None");
}

TEST_F(GeneralJunctionDataTest, NoToRackWithCpuIoKeepsTheCabinetChoice) {
  Configure("Pelko");
  Open();
  ASSERT_EQ(Combo(Form::kCabinetId)->currentText(), "Cabinet");
  Ui().AnswerNext(kRackWithCpuIo, kAnswerNo);
  Choose(Form::kCabinetId, "Rack inc CPU I/O");
  // No puts the list back to Cabinet, so the save stores kit type 0 and CPU I/O 0 and has no
  // reason to remap.
  EXPECT_EQ(Combo(Form::kCabinetId)->currentText(), "Cabinet");
  ASSERT_TRUE(Save()) << Errors().toStdString();
  EXPECT_EQ(general_->GetKitType(), 0);
  EXPECT_EQ(general_->GetCpuIo(), 0);
  EXPECT_EQ(remaps_, 0);
}

TEST_F(GeneralJunctionDataTest, TheLowInrushBoxNeedsAnElvCabinetWithUkOptions) {
  Configure("Vimbo ELV");
  Open();
  EXPECT_TRUE(Button(Form::kLowInrushId)->isEnabled());
  Button(Form::kLowInrushId)->click();
  // Configure gives kit type 0, a cabinet, with option 0, UK-Std, which is why the box starts
  // enabled. Moving to a rack has to clear the tick as well as disable the box, as otherwise a
  // setting the user cannot reach would stay on.
  Choose(Form::kCabinetId, "Rack");
  EXPECT_FALSE(Button(Form::kLowInrushId)->isEnabled());
  EXPECT_FALSE(Button(Form::kLowInrushId)->isChecked());
}

TEST_F(GeneralJunctionDataTest, TheKitListsFollowTheChoices) {
  Configure("Vimbo");
  Open();
  const auto texts = [this](int id) {
    QStringList list;
    for (int n = 0; n < Combo(id)->count(); ++n) list << Combo(id)->itemText(n);
    return list;
  };
  EXPECT_EQ(texts(Form::kKitVariantId), QStringList({"Grey", "Black"}));
  EXPECT_EQ(texts(Form::kCuckooId), QStringList({"None"}));
  // A rack opens the cuckoo entries and the Small Non-UK option, and cuts the colour choice down
  // to Automatic. Clicking Non-UK then takes the cuckoos away again, so a rack alone is not enough
  // for them.
  Choose(Form::kCabinetId, "Rack");
  EXPECT_EQ(texts(Form::kKitVariantId), QStringList({"Automatic"}));
  EXPECT_EQ(texts(Form::kCuckooId),
            QStringList({"None", "Cuckoo - Jolv", "Cuckoo - Qurn", "Cuckoo - Microsense", "Cuckoo - Peek"}));
  EXPECT_TRUE(Button(Form::kSmallNonUkId)->isEnabled());
  EXPECT_FALSE(Button(Form::kPedId)->isEnabled());
  EXPECT_FALSE(Combo(Form::kOtherOptionsId)->isEnabled());
  Button(Form::kNonUkId)->click();
  EXPECT_EQ(texts(Form::kCuckooId), QStringList({"None"}));

  Configure("Murv");
  Open();
  // A Murv works the other way round: its cabinet and kit variant lists are off, and the old
  // option codes are chosen in Other Options.
  EXPECT_FALSE(Combo(Form::kCabinetId)->isEnabled());
  EXPECT_FALSE(Combo(Form::kKitVariantId)->isEnabled());
  EXPECT_TRUE(Combo(Form::kOtherOptionsId)->isEnabled());
  EXPECT_EQ(Combo(Form::kOtherOptionsId)->currentText(), "KTD SE");
}

// The kit options the model offers are the only ones enabled from the moment
// the screen opens, whichever option the file holds; a radio that is enabled
// keeps the click it takes.
TEST_F(GeneralJunctionDataTest, TheKitOptionsOfTheModelAreEnabledFromOpening) {
  // stored may name an option the model does not offer, such as 1 on a Kelmo or 3 on a Pelko. On a
  // Vimbo the kit type decides too: Small Non-UK is enabled for kit type 1 and not for 0.
  const struct {
    const char* hardware;
    int kitType;
    int stored;
    std::array<bool, 4> enabled;  // UK-Std, Non-UK, Small Non-UK, Ped
  } kCases[] = {
      {"Kelmo", 0, 2, {false, false, true, true}},     {"Kelmo", 0, 1, {false, false, true, true}},
      {"Kelmo", 1, 0, {false, false, true, true}},     {"Kelmo", 0, -1, {false, false, true, true}},
      {"Kelmo ELV", 1, 3, {false, false, true, true}}, {"Vimbo", 0, 0, {true, true, false, false}},
      {"Vimbo", 1, 2, {true, true, true, false}},      {"Vimbo ELV", 1, 1, {true, true, false, false}},
      {"Pelko", 0, 3, {true, true, false, false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(QStringLiteral("%1, kit type %2, options %3")
                     .arg(c.hardware)
                     .arg(c.kitType)
                     .arg(c.stored)
                     .toStdString());
    Configure(c.hardware);
    general_->SetKitType(c.kitType);
    general_->SetKitTypeOptions(c.stored);
    Open();
    for (std::size_t n = 0; n < Form::kKitOptionIds.size(); ++n) {
      QAbstractButton* radio = Button(Form::kKitOptionIds[n]);
      EXPECT_EQ(radio->isEnabled(), c.enabled[n]) << radio->text().toStdString();
      // An option that is not offered must not look chosen, even when it is the stored one.
      if (!c.enabled[n]) {
        EXPECT_FALSE(radio->isChecked()) << radio->text().toStdString();
      }
    }
    for (std::size_t n = 0; n < Form::kKitOptionIds.size(); ++n) {
      QAbstractButton* radio = Button(Form::kKitOptionIds[n]);
      if (!radio->isEnabled()) continue;
      // The click runs the form's own reaction, so the checks notice if that reaction moves the
      // choice elsewhere or disables the radio.
      radio->click();
      EXPECT_TRUE(radio->isChecked()) << radio->text().toStdString();
      EXPECT_TRUE(radio->isEnabled()) << radio->text().toStdString();
    }
  }
}

TEST_F(GeneralJunctionDataTest, ScreenshotOfAVimbo) {
  const QString path = ScreenshotPath("GeneralJunctionData.png");
  // Without a place to write the picture the test is skipped and does not fail.
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Configure("Vimbo");
  general_->SetCustomerName("County Council");
  general_->SetIntersectionDescription("High Street / Station Road");
  general_->SetDimming("160");
  area_->resize(920, 700);
  area_->show();
  Open();
  form_->show();
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
