/*
 * Checks the screen that names the UTC control bits (4 words) and reply bits (14 words) of 8 bits
 * each. Names are typed into the boxes and saved, after which the tests look at the stored names,
 * the exact error text and the calls made to the I/O lines. A save has two stages that fail
 * differently: a bad or duplicate name stops everything before the first write, while a name that
 * gets no I/O line leaves just its own bit unnamed. Some tests record the I/O calls with
 * RecordedSignalNames; others let them reach the real lines.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <set>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/RecordedSignalNames.h"
#include "forms/timing/UTCDataFormat.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kUtcNotEnabled = 41798;
// The texts for a refused name take two arguments, word and bit. The three for duplicates take
// four, the word and bit of both places. All count from 1.
constexpr int kControlInvalid = 40453;
constexpr int kReplyInvalid = 40454;
constexpr int kControlDuplicate = 40457;
constexpr int kControlReplyDuplicate = 40458;
constexpr int kReplyDuplicate = 40459;
// Kind passed with the I/O call for control and reply bits alike; the letter 'I' or 'O' tells the
// two groups apart.
constexpr int kUtcBits = 2;

using Form = CVUTCDataFormat;

// A bit as the screen shows it, word and bit from 1.
struct Bit {
  // True for a control bit, whose I/O line is an input; false for a reply bit, whose line is an
  // output.
  bool control;
  // 1 to 4 for control words, 1 to 14 for reply words.
  int word;
  int bit;
};

class UTCDataFormatTest : public ConfigurationTest {
 protected:
  // UTC has to be required, or a save stores nothing. The free-standing OTU flag is not touched
  // here; tests that expect I/O calls set it themselves.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    site_->SetUTCReqd(1);
    area_->resize(900, 700);
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Each call builds a new form from the store. Tests use it to drop what was typed and to start
  // again with a lowered changed flag.
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The form counts words and bits from 0, the tests from 1. {true, 2, 1} becomes ControlBitId(1,
  // 0), which is 1837.
  static int Id(const Bit& b) {
    return b.control ? Form::ControlBitId(b.word - 1, b.bit - 1) : Form::ReplyBitId(b.word - 1, b.bit - 1);
  }
  // Also finds boxes that are disabled; setText works on those as well, which some tests rely on.
  QLineEdit* Edit(const Bit& b) const { return qobject_cast<QLineEdit*>(form_->Control(Id(b))); }
  void Type(const Bit& b, const QString& text) const { Edit(b)->setText(text); }
  static CDUTCSignals& Signals() { return *CDUTCSignals::GetInstance(); }
  static QString StoredName(const Bit& b) {
    return b.control ? Signals().GetControlBitName(b.word - 1, b.bit - 1)
                     : Signals().GetReplyBitName(b.word - 1, b.bit - 1);
  }
  // Writes past the form, straight into the store, and an empty name clears the bit. A failing
  // ASSERT ends this helper, not the test that called it.
  static void StoreName(const Bit& b, const QString& name) {
    ASSERT_TRUE(b.control ? Signals().SetControlBitName(b.word - 1, b.bit - 1, name)
                          : Signals().SetReplyBitName(b.word - 1, b.bit - 1, name));
  }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  QString Errors() const { return form_->m_strErrorText; }
  // One line of the error text, with the line end the screen puts after each of them. A complete
  // error is text 40310 followed by such lines.
  static QString Line(int id, FormatArgs args) {
    return FormatText(LoadText(id), args) + QStringLiteral("\r\n");
  }
  // The whole error text when names got no I/O line: the heading and a single line that lists
  // them.
  static QString NoLineText(const QString& names) {
    return LoadText(40310) + FormatText(LoadText(40028), {names}) + QStringLiteral("\r\n");
  }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};

// ---------------------------------------------------------------- words in use

TEST_F(UTCDataFormatTest, WordsPastTheCountsAreDisabledButTheirNamesAreShownCheckedAndCompared) {
  // The counts are set before Open, as they decide which boxes are enabled.
  CDUTCGeneral::GetInstance()->m_controlWords = 2;
  CDUTCGeneral::GetInstance()->m_replyWords = 4;
  // Both names lie in words past the counts, control word 3 of 2 and reply word 14 of 4.
  StoreName({true, 3, 2}, QStringLiteral("C32"));
  StoreName({false, 14, 8}, QStringLiteral("R148"));
  Open();
  for (int word = 1; word <= 4; ++word)
    for (int bit = 1; bit <= 8; ++bit) EXPECT_EQ(Edit({true, word, bit})->isEnabled(), word <= 2) << word;
  for (int word = 1; word <= 14; ++word)
    for (int bit = 1; bit <= 8; ++bit) EXPECT_EQ(Edit({false, word, bit})->isEnabled(), word <= 4) << word;
  EXPECT_EQ(Edit({true, 3, 2})->text(), "C32");
  EXPECT_EQ(Edit({false, 14, 8})->text(), "R148");

  // Clashes with the name in a disabled reply box, so words that are out of use still take part in
  // the duplicate check.
  Type({true, 1, 1}, QStringLiteral("R148"));
  // The leading space makes the name invalid, and this box is disabled too. The refused name is
  // listed before the duplicate pair, although its box comes later on the screen.
  Type({true, 4, 8}, QStringLiteral(" X"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(),
            LoadText(40310) + Line(kControlInvalid, {4, 8}) + Line(kControlReplyDuplicate, {1, 1, 14, 8}));
}

// ---------------------------------------------------------------- names

TEST_F(UTCDataFormatTest, NamesAreUpperCasedAndCheckedByGroup) {
  struct Case {
    Bit bit;
    const char* typed;
    const char* stored;  // null: refused with the group's message
  };
  // Control names may not begin with '*'. Reply names may when a valid flag follows: *SCR3 and
  // *1SCRT200 pass, *SCR16 and a bare '*' do not. A leading space and a comma are refused in both
  // groups.
  const Case cases[] = {
      {{true, 1, 1}, "ab", "AB"},        {{true, 2, 5}, "*SCR1", nullptr},
      {{true, 4, 8}, " A", nullptr},     {{true, 1, 2}, "A,B", nullptr},
      {{true, 3, 3}, "X**EOO", nullptr}, {{true, 1, 3}, "A\x01", nullptr},
      {{false, 1, 1}, "*scr3", "*SCR3"}, {{false, 2, 2}, "*SCR16", nullptr},
      {{false, 14, 8}, " A", nullptr},   {{false, 7, 4}, "*1SCRT200", "*1SCRT200"},
      {{false, 3, 3}, "R,1", nullptr},   {{false, 9, 1}, "*", nullptr},
  };
  // Records the I/O calls so that saving these names claims no real lines.
  RecordedSignalNames io;
  for (const Case& c : cases) {
    Open();
    Type(c.bit, QString::fromLatin1(c.typed));
    // A good name beside the one under test. When that one is refused, this must not be stored
    // either.
    Type({true, 1, 8}, QStringLiteral("OTHER"));
    const bool saved = form_->SaveFrmData();
    EXPECT_EQ(saved, c.stored != nullptr) << c.typed;
    if (c.stored) {
      EXPECT_EQ(StoredName(c.bit), QString::fromLatin1(c.stored)) << c.typed;
      // Cleared again so that the next case meets no name left from this one; a leftover could
      // show up as a duplicate.
      StoreName(c.bit, QString());
    } else {
      const int message = c.bit.control ? kControlInvalid : kReplyInvalid;
      EXPECT_EQ(Errors(), LoadText(40310) + Line(message, {c.bit.word, c.bit.bit})) << c.typed;
      EXPECT_EQ(StoredName(c.bit), QString()) << c.typed;
      EXPECT_EQ(StoredName({true, 1, 8}), QString()) << c.typed << ": nothing is stored";
    }
    // Needed after the accepted cases, where "OTHER" was stored. A later refused case expects this
    // bit to be empty.
    StoreName({true, 1, 8}, QString());
  }
}

TEST_F(UTCDataFormatTest, EachPairOfEqualNamesIsReportedOnceWithBothPlaces) {
  struct Case {
    std::vector<Bit> bits;
    const char* name;
    std::vector<std::pair<int, FormatArgs>> lines;
  };
  // Equal names are reported pair by pair, so three of them give three lines: first with second,
  // first with third, second with third. The order comes from the bits and not from the typing. In
  // the third case 14/8 is typed before 1/1, yet 1/1 is named first.
  const Case cases[] = {
      {{{true, 1, 1}, {false, 2, 3}}, "GO", {{kControlReplyDuplicate, {1, 1, 2, 3}}}},
      {{{true, 1, 2}, {true, 2, 1}, {true, 4, 8}},
       "GO",
       {{kControlDuplicate, {1, 2, 2, 1}},
        {kControlDuplicate, {1, 2, 4, 8}},
        {kControlDuplicate, {2, 1, 4, 8}}}},
      {{{false, 14, 8}, {false, 1, 1}}, "*SCR3", {{kReplyDuplicate, {1, 1, 14, 8}}}},
      {{{true, 3, 3}, {false, 5, 5}, {false, 6, 6}},
       "X",
       {{kControlReplyDuplicate, {3, 3, 5, 5}},
        {kControlReplyDuplicate, {3, 3, 6, 6}},
        {kReplyDuplicate, {5, 5, 6, 6}}}},
  };
  for (const Case& c : cases) {
    Open();
    for (const Bit& b : c.bits) Type(b, QString::fromLatin1(c.name));
    EXPECT_FALSE(form_->SaveFrmData()) << c.name;
    QString expected = LoadText(40310);
    for (const auto& [id, args] : c.lines) expected += Line(id, args);
    EXPECT_EQ(Errors(), expected) << c.name;
    // Since nothing is ever stored here, the cases need no clean-up between them.
    for (const Bit& b : c.bits) EXPECT_EQ(StoredName(b), QString());
  }
}

TEST_F(UTCDataFormatTest, NamesTypedInEitherCaseAreDuplicates) {
  Open();
  // Names are compared after upper-casing, so "ab" and "AB" clash.
  Type({true, 1, 1}, QStringLiteral("ab"));
  Type({true, 1, 2}, QStringLiteral("AB"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(kControlDuplicate, {1, 1, 1, 2}));
  // Written out in full, because the check above loads the same text as the screen and would still
  // pass if the wording changed.
  EXPECT_EQ(Errors(),
            LoadText(40310) +
                QStringLiteral("Duplicate names defined for Control Words 1, bit 1 and 1, bit 2.\r\n"));
}

TEST_F(UTCDataFormatTest, WithUtcNotRequiredTheScreenWarnsAndStoresNothing) {
  site_->SetUTCReqd(0);
  Open();
  // This name would be refused if it were checked. The save returns true, so the test for UTC
  // comes before the checks on the names.
  Type({true, 1, 1}, QStringLiteral(" BAD"));
  Type({false, 1, 1}, QStringLiteral("GOOD"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kUtcNotEnabled));
  // 40404 is the text the form holds when a save has no error to report.
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_EQ(StoredName({false, 1, 1}), QString());
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- the I/O lines

TEST_F(UTCDataFormatTest, WithoutAFreeStandingOtuNoIOLineChanges) {
  RecordedSignalNames io;
  Open();
  Type({true, 1, 1}, QStringLiteral("F1"));
  Type({false, 3, 4}, QStringLiteral("G1"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Names are stored as usual; just the I/O lines are left alone when the OTU is not
  // free-standing.
  EXPECT_TRUE(io.calls.empty());
  EXPECT_EQ(StoredName({true, 1, 1}), "F1");
  EXPECT_EQ(StoredName({false, 3, 4}), "G1");
  EXPECT_TRUE(form_->IsDataChanged());
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged()) << "an unchanged screen changes nothing";
}

TEST_F(UTCDataFormatTest, EveryBitGoesToTheIOLinesWithItsKindIndexLetterAndMovedFlag) {
  // With this flag set, a save passes the bits on to the I/O lines.
  site_->SetFreestandingOTUReqd(1);
  // Stored before Open, since the moved flag depends on the names the form loaded.
  StoreName({true, 1, 1}, QStringLiteral("C0"));
  StoreName({true, 1, 2}, QStringLiteral("C1"));
  StoreName({false, 1, 1}, QStringLiteral("R0"));
  RecordedSignalNames io;
  Open();
  Type({true, 1, 1}, QString());              // cleared
  Type({true, 4, 8}, QStringLiteral("C0"));   // the loaded name of control bit 0: moved
  Type({true, 1, 2}, QStringLiteral("C1"));   // unchanged
  Type({false, 2, 1}, QStringLiteral("R0"));  // a reply takes a name the replies held: moved
  Type({false, 1, 1}, QStringLiteral("*SCR3"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // One call per bit, changed or not: 4 x 8 control bits first, then 14 x 8 reply bits, 144 in
  // all.
  ASSERT_EQ(io.calls.size(), 32u + 112u);
  for (int i = 0; i < 144; ++i) {
    const SignalNameCall& call = io.calls[static_cast<std::size_t>(i)];
    EXPECT_EQ(call.kind, kUtcBits);
    // The index starts again at 0 for the replies. Call 40 is reply index 8, which is word 2, bit
    // 1.
    EXPECT_EQ(call.index, i < 32 ? i : i - 32);
    EXPECT_EQ(call.letter, i < 32 ? 'I' : 'O');
  }
  // Each entry gives old name, new name, kind, index, letter and two flags, the last being the
  // moved flag. Control 4/8 has index 3 * 8 + 7 = 31. Only the bit that takes over a loaded name
  // is marked as moved; the bit that gives it up is not. A flag such as *SCR3 is passed on as
  // typed.
  const std::vector<SignalNameCall> expected{
      {"C0", "", kUtcBits, 0, 'I', false, false},
      {"", "C0", kUtcBits, 31, 'I', false, true},
      {"R0", "*SCR3", kUtcBits, 0, 'O', false, false},
      {"", "R0", kUtcBits, 8, 'O', false, true},
  };
  EXPECT_EQ(io.Changes(), expected);
  // Changes() leaves out calls whose old and new names are equal, so the unchanged bit is looked
  // up in the full list.
  EXPECT_EQ(io.calls[1], (SignalNameCall{"C1", "C1", kUtcBits, 1, 'I', false, false}));
}

TEST_F(UTCDataFormatTest, WithoutSiteDataTheOtuCountsAsFreeStanding) {
  RecordedSignalNames io;
  Open();
  // Deleted after the form has opened, so it is the save that has to cope without site data. Calls
  // are made as if the OTU were free-standing.
  CDSiteData::DeleteInstance();
  Type({true, 2, 2}, QStringLiteral("N"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(io.calls.size(), 144u);
  // Control word 2, bit 2 is index 1 * 8 + 1 = 9.
  EXPECT_EQ(io.Changes(), (std::vector<SignalNameCall>{{"", "N", kUtcBits, 9, 'I', false, false}}));
}

TEST_F(UTCDataFormatTest, ARefusedNameKeepsTheBitUnnamedAndASecondSaveRetriesOnlyIt) {
  site_->SetFreestandingOTUReqd(1);
  // The recorder refuses the names in this list, as if no line were free for them.
  auto io = std::make_unique<RecordedSignalNames>(QStringList{QStringLiteral("NOLINE")});
  Open();
  Type({true, 1, 3}, QStringLiteral("NOLINE"));
  Type({true, 1, 4}, QStringLiteral("FINE"));
  // The save reports failure and yet stores "FINE". A refused line affects its own bit alone,
  // unlike an invalid name, which holds back the whole screen.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLineText(QStringLiteral("NOLINE")));
  EXPECT_EQ(StoredName({true, 1, 3}), QString());
  EXPECT_EQ(StoredName({true, 1, 4}), "FINE");
  // The old recorder has to be gone before the new one is made. Assigning directly would construct
  // the second while the first was still active.
  io.reset();
  io = std::make_unique<RecordedSignalNames>();
  // Nothing is typed again: the box still holds "NOLINE", and the bit is still unnamed in the
  // store, so this save sees it as a change.
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(StoredName({true, 1, 3}), "NOLINE");
  // "FINE" is absent, as the first save stored it and its old and new names now agree.
  EXPECT_EQ(io->Changes(), (std::vector<SignalNameCall>{{"", "NOLINE", kUtcBits, 2, 'I', false, false}}));
}

TEST_F(UTCDataFormatTest, NamingAControlBitWithNoFreeInputIsListedAndClearingANameFreesItsLine) {
  // No recorder in this test, so names claim and release real I/O lines.
  site_->SetFreestandingOTUReqd(1);
  Open();
  Type({true, 1, 1}, QStringLiteral("FORCE1"));
  Type({false, 1, 1}, QStringLiteral("CONF1"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  ASSERT_NE(Io().FindIOLine(QStringLiteral("FORCE1")), nullptr);
  EXPECT_TRUE(Io().FindIOLine(QStringLiteral("FORCE1"))->IsType('I'));
  ASSERT_NE(Io().FindIOLine(QStringLiteral("CONF1")), nullptr);
  EXPECT_TRUE(Io().FindIOLine(QStringLiteral("CONF1"))->IsType('O'));

  Open();
  // An emptied box clears the stored name and also removes it from its output line.
  Type({false, 1, 1}, QString());
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("CONF1")), nullptr);
  EXPECT_EQ(StoredName({false, 1, 1}), QString());

  // Uses up the inputs that are left, so that the next control name finds none.
  NameEveryFreeInput(Io());
  Open();
  Type({true, 2, 1}, QStringLiteral("FORCE2"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLineText(QStringLiteral("FORCE2")));
  EXPECT_EQ(StoredName({true, 2, 1}), QString());
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("FORCE2")), nullptr);
  // The name stored earlier keeps its place when a later one is refused.
  EXPECT_EQ(StoredName({true, 1, 1}), "FORCE1");
}

// ---------------------------------------------------------------- control ids

TEST_F(UTCDataFormatTest, EveryBoxHasAnIdOfItsOwnAndStoresItsOwnBit) {
  RecordedSignalNames io;
  Open();
  std::set<int> ids;
  for (int i = 0; i < 144; ++i) {
    // Splits a running number into group, word and bit. i = 40 is past the 32 control bits, so 8 /
    // 8 + 1 gives reply word 2, and 40 % 8 + 1 gives bit 1.
    const Bit b{i < 32, (i < 32 ? i : i - 32) / 8 + 1, i % 8 + 1};
    ids.insert(Id(b));
    // A different name for each bit: two boxes that swapped or shared a bit would show up in the
    // comparison below, and no duplicate stops the save.
    Type(b, QStringLiteral("N%1").arg(i));
  }
  // A set drops repeated ids, so 144 entries mean that no two boxes share one.
  EXPECT_EQ(ids.size(), 144u);
  EXPECT_EQ(ids.count(CVBaseFrm::kFrameGroupBoxId), 0u);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  for (int i = 0; i < 144; ++i) {
    const Bit b{i < 32, (i < 32 ? i : i - 32) / 8 + 1, i % 8 + 1};
    EXPECT_EQ(StoredName(b), QStringLiteral("N%1").arg(i));
  }
  // Fixed samples, because the ids are not a plain run in bit order: the two reply bits below lie
  // 94 bits apart but only 66 ids apart.
  EXPECT_EQ(Form::ControlBitId(1, 0), 1837);
  EXPECT_EQ(Form::ReplyBitId(2, 1), 1874);
  EXPECT_EQ(Form::ReplyBitId(13, 7), 1940);
}

// A picture of the screen with two control and four reply words, when JV_SCREENSHOT_DIR names a folder.
TEST_F(UTCDataFormatTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("UTCDataFormat.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // Fewer words than the screen has boxes for, so the picture shows enabled and disabled ones.
  CDUTCGeneral::GetInstance()->m_controlWords = 2;
  CDUTCGeneral::GetInstance()->m_replyWords = 4;
  const char* control[] = {"F0", "F1", "F2", "F3", "DX", "SF1", "TS", "TC"};
  for (int bit = 0; bit < 8; ++bit) StoreName({true, 1, bit + 1}, QString::fromLatin1(control[bit]));
  const char* reply[] = {"G0", "G1", "G2", "G3", "SD0", "MC", "RR", "DF"};
  for (int bit = 0; bit < 8; ++bit) StoreName({false, 1, bit + 1}, QString::fromLatin1(reply[bit]));
  StoreName({false, 2, 1}, QStringLiteral("*SCR3"));
  // Word 9 is past the four in use, so this name appears in a disabled box.
  StoreName({false, 9, 4}, QStringLiteral("OLDNAME"));
  nav_->SetCurrentScreen(Form::kFormType);
  area_->show();
  Open().show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
