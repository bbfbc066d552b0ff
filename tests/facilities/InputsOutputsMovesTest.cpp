/*
 * Exercises the ways a signal changes its line: a move asked for by the user, the placing of U/D
 * partners, moves to and from the backplane, and the re-laying of the whole map after the hardware
 * model changes. Tests place signals, run one operation, and then compare either single lines or
 * the complete saved section, which shows that a refused or undone operation left no trace. The
 * shared fixture supplies the singletons and their cleanup. Message numbers shown through the
 * scripted UI tell which failure was reported.
 */
#include <gtest/gtest.h>

#include "facilities/InputsOutputsFixture.h"
#include "support/ScriptedUiServices.h"

// Moving signals between I/O lines: the I/O form's move, U/D pairs, moves to
// and from the backplane and the re-laying of every signal on new hardware.
namespace {

// Numbers under which the scripted UI records the messages, so a test can ask for a message
// without depending on its wording.
constexpr int kNoLineForSignalText = 42053;
constexpr int kRemapFailedText = 42205;
constexpr int kNoLineToRemapText = 42206;

class InputsOutputsMovesTest : public InputsOutputsFixture {
 protected:
  // A 24/4 (inputs 0-23, outputs 24-31) and a backplane (inputs 32-47).
  static void MakeWithBackplane() {
    Make("Vimbo");
    SetCards({CCardInfo::kSerial24_4, CCardInfo::kBackplane16_0});
  }
  // Counts only lines that are available on the current model, so it is the number of input
  // signals that model can hold.
  static int CountInputs() {
    int inputs = 0;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (Line(n).IsAvailable() && Line(n).IsType('I')) ++inputs;
    return inputs;
  }
};

TEST_F(InputsOutputsMovesTest, MovingOntoAnotherDetectorMovesThatOneToTheFirstFreeInput) {
  Make("Murv");
  Place(0, QStringLiteral("D1"), 11, 0);
  Place(1, QStringLiteral("D2"), 11, 1);
  EXPECT_EQ(Io().MoveLine(0, 1), 0);
  EXPECT_TRUE(IsFree(0));
  EXPECT_EQ(Name(1), QStringLiteral("D1"));
  EXPECT_EQ(Line(1).GetUsedPhaseExt(), 1u);
  EXPECT_EQ(Name(2), QStringLiteral("D2"));
  EXPECT_EQ(Line(2).GetUsedPhaseExt(), 2u);
}

TEST_F(InputsOutputsMovesTest, MovesThatWouldBreakTheWiringAreRefused) {
  MakeWithBackplane();
  Place(0, QStringLiteral("A"), 11, 0);
  Place(1, QStringLiteral("U1"), 2, 0);
  Place(2, QStringLiteral("U2"), 2, 1);
  Place(4, QStringLiteral("UD"));
  ASSERT_EQ(Io().SetUDPair(4, true), 0);
  Place(33, QStringLiteral("B"), 11, 1);
  struct Case {
    int from, to;
    const char* why;
  };
  const Case cases[] = {
      {0, 32, "serial input onto a backplane input"},
      {33, 6, "backplane input onto a serial input"},
      {1, 6, "from a UTC line"},
      {0, 2, "onto a UTC line"},
      {4, 6, "from a U/D line"},
      {0, 5, "onto a U/D partner"},
      {0, 24, "an input onto an output"},
      {0, 248, "past the lines"},
  };
  // The whole section is compared after each refusal, so a half-done move, such as a target
  // cleared before the check, would show.
  const QString before = IOText();
  for (const Case& c : cases) {
    EXPECT_EQ(Io().MoveLine(c.from, c.to), 255) << c.why;
    EXPECT_EQ(IOText(), before) << c.why;
  }
  // The placement rules may move a UTC signal.
  EXPECT_EQ(Io().MoveSignalTo(1, 6, false), 0);
  EXPECT_EQ(Name(6), QStringLiteral("U1"));
  EXPECT_EQ(Io().MoveLine(0, 7), 0);
}

// Switching the pair on names the next line after the signal with a trailing u and raises the
// count. Doing it twice must not add a second partner or count twice, and switching it off frees
// the partner again.
TEST_F(InputsOutputsMovesTest, AUDPairNamesItsPartnerOnceAndFollowsTheCount) {
  Make("Murv");
  Place(6, QStringLiteral("UD"));
  EXPECT_EQ(Io().SetUDPair(6, true), 0);
  EXPECT_EQ(Name(7), QStringLiteral("UDu"));
  EXPECT_EQ(Line(7).GetRequired(), 1);
  // This field holds a running number, not a bit mask: the count of existing pairs plus one.
  EXPECT_EQ(Line(7).GetUsedUD(), 1u) << "U/D count 0, plus 1";
  EXPECT_EQ(Line(6).GetUDSet(), 1);
  EXPECT_EQ(Io().GetUDCount(), 1);
  const QString made = IOText();
  EXPECT_EQ(Io().SetUDPair(6, true), 0);
  EXPECT_EQ(IOText(), made);

  EXPECT_EQ(Io().SetUDPair(6, false), 0);
  EXPECT_TRUE(IsFree(7));
  EXPECT_EQ(Line(6).GetUDSet(), 0);
  EXPECT_EQ(Io().GetUDCount(), 0);
  EXPECT_EQ(Io().SetUDPair(6, false), 255) << "no partner";
}

// A signal already on the partner's line is moved to the first free input, here from 7 to 0. If it
// may not move, or the line is not an input, the pair is refused.
TEST_F(InputsOutputsMovesTest, ThePartnerLineIsClearedForTheU_DSignal) {
  Make("Murv");
  Place(6, QStringLiteral("UD"));
  Place(7, QStringLiteral("D7"), 11, 3);
  EXPECT_EQ(Io().SetUDPair(6, true), 0);
  EXPECT_EQ(Name(7), QStringLiteral("UDu"));
  EXPECT_EQ(Name(0), QStringLiteral("D7"));
  Place(14, QStringLiteral("UD2"));
  Place(15, QStringLiteral("U"), 2, 0);
  EXPECT_EQ(Io().SetUDPair(14, true), 255) << "a UTC bit does not give way";
  Place(1, QStringLiteral("OUT"));
  Line(1).SetType('O');
  EXPECT_EQ(Io().SetUDPair(1, true), 255) << "not an input";
}

// The ninth request must fail without leaving a partner behind. The chosen lines are even, so each
// line and its partner share a port.
TEST_F(InputsOutputsMovesTest, NoMoreThanEightU_DLines) {
  Make("Murv");
  const int lines[] = {0, 2, 4, 8, 10, 12, 16, 18, 20};
  for (int i = 0; i < 9; ++i) {
    Place(lines[i], QStringLiteral("UD%1").arg(i));
    EXPECT_EQ(Io().SetUDPair(lines[i], true), i < 8 ? 0 : 255) << i;
  }
  EXPECT_EQ(Line(5).GetUsedUD(), 3u) << "the third pair: count 2, plus 1";
  EXPECT_TRUE(IsFree(21));
}

TEST_F(InputsOutputsMovesTest, ANewU_DSignalGetsAPairInsideOnePort) {
  Make("Murv");
  for (int n = 0; n < 7; ++n) Place(n, QStringLiteral("D%1").arg(n), 11, n);
  EXPECT_EQ(Io().ChangeIOName(QString(), QStringLiteral("V"), 11, 8, 'I', true, false), 0);
  EXPECT_EQ(Name(8), QStringLiteral("V"));
  EXPECT_EQ(Line(8).GetUDSet(), 1);
  EXPECT_EQ(Name(9), QStringLiteral("Vu"));
  EXPECT_EQ(Io().ChangeIOName(QStringLiteral("V"), QStringLiteral("W"), 11, 8, 'I', true, false), 0);
  EXPECT_EQ(Name(8), QStringLiteral("W"));
  EXPECT_EQ(Name(9), QStringLiteral("Wu")) << "the partner follows the rename";
}

TEST_F(InputsOutputsMovesTest, RemappingUnchangedHardwareLeavesEverySignalWhereItWas) {
  // These settings are made before the I/O object exists because they influence how its ports are
  // laid out.
  Site().SetSdeSaReqd(1);
  Site().SetUTCReqd(1);
  Site().SetFreestandingOTUReqd(1);
  Make("Vimbo");
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("S1"), 3, 0, 'I', false, false), 0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("GO"), 2, 0, 'I', false, false), 0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("G1"), 2, 0, 'O', false, false), 0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("UDX"), 11, 0, 'I', true, false), 0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("D1"), 11, 1, 'I', false, false), 0);
  ASSERT_EQ(Io().ChangeIOName(QString(), QStringLiteral("OUT"), 10, 0, 'O', false, false), 0);
  // Placed directly on a line of the test's choosing, so the re-mapping must also keep a position
  // that the placement rules did not pick.
  Place(120, QStringLiteral("D120"), 12, 2);
  const QString before = IOText();
  EXPECT_EQ(Io().ReMaptoHardware(0), 1);
  EXPECT_EQ(IOText(), before);
  EXPECT_EQ(Io().GetUDCount(), 1);
  EXPECT_TRUE(Ui().Messages().empty());
}

// A Rask has 96 lines, so D5 can keep a line number that still exists, while the signals at 100,
// 200 and the chosen output have to find new lines of the same type.
TEST_F(InputsOutputsMovesTest, ASmallerModelTakesTheSignalsOfTheLinesItLoses) {
  Make("Vimbo");
  Place(5, QStringLiteral("D5"), 11, 2);
  Place(100, QStringLiteral("D100"), 11, 0);
  Place(200, QStringLiteral("D200"), 12, 1);
  // The search starts at 96 so that the output found is one the smaller model does not have.
  int output = 96;
  while (output < 248 && !(Line(output).IsType('O') && Line(output).IsAvailable())) ++output;
  ASSERT_LT(output, 248);
  Place(output, QStringLiteral("OUT"), 10, 0);
  SetHardware("Rask");
  EXPECT_EQ(Io().ReMaptoHardware(1), 1);
  EXPECT_EQ(Io().GetNumIOLines(), 96);
  struct Expect {
    const char* name;
    char letter;
    int kind;
  };
  for (const Expect& e :
       {Expect{"D5", 'I', 11}, Expect{"D100", 'I', 11}, Expect{"D200", 'I', 12}, Expect{"OUT", 'O', 10}}) {
    const CDInOut* line = Io().FindIOLine(QString::fromLatin1(e.name));
    ASSERT_NE(line, nullptr) << e.name;
    EXPECT_TRUE(line->IsType(e.letter)) << e.name;
    // Kind 10 is read through GetMisc; the other kinds here are asked for with IsUsedAs.
    EXPECT_TRUE(e.kind == 10 ? line->GetMisc() != 0 : line->IsUsedAs(e.kind)) << e.name;
    EXPECT_TRUE(line->IsAvailable()) << e.name;
  }
  EXPECT_FALSE(Ui().WasShown(kNoLineForSignalText));
}

// Every available input of the larger model is filled, so exactly the surplus over the smaller
// model's inputs has nowhere to go. The re-mapping must report each of those signals and then undo
// everything.
TEST_F(InputsOutputsMovesTest, WithoutRoomEveryHomelessSignalIsReportedAndTheWholeMapComesBack) {
  Make("Rask");
  const int raskInputs = CountInputs();
  Release();
  Make("Vimbo");
  int named = 0;
  int last = 0;
  for (int n = 0; n < Io().GetNumIOLines(); ++n) {
    if (!Line(n).IsAvailable() || !Line(n).IsType('I')) continue;
    // The remainder keeps the bit within 0 to 31 however many lines there are.
    Place(n, QStringLiteral("I%1").arg(n), 11, n % 32);
    ++named;
    last = n;
  }
  ASSERT_GT(named, raskInputs);
  const QString before = IOText();
  SetHardware("Rask");
  EXPECT_EQ(Io().ReMaptoHardware(1), 0);
  EXPECT_EQ(Ui().CountShown(kNoLineForSignalText), named - raskInputs);
  // The last message names the signal from the highest line.
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("for signal I%1. The IO map").arg(last)));
  // All 248 lines are back although the configuration still says Rask. The undo covers the I/O
  // map, not the model setting, so the text is compared after that is reset too.
  EXPECT_EQ(Io().GetNumIOLines(), 248);
  // The caller puts the old model back.
  SetHardware("Vimbo");
  EXPECT_EQ(IOText(), before);
}

TEST_F(InputsOutputsMovesTest, RemappingFromTheBackplaneReportsWhatItCannotDo) {
  MakeWithBackplane();
  EXPECT_EQ(Io().RemapLine(248, 0), 255);
  EXPECT_TRUE(Ui().WasShown(kNoLineToRemapText));

  Place(32, QStringLiteral("BP"), 11, 0);
  // All 24 serial inputs are taken, so the signal from the backplane has no target.
  for (int n = 0; n < 24; ++n) Place(n, QStringLiteral("F%1").arg(n));
  EXPECT_EQ(Io().RemapLine(32, 0), 255);
  EXPECT_TRUE(Ui().WasShown(kRemapFailedText));
  EXPECT_EQ(Name(32), QStringLiteral("BP")) << "the signal is kept where it was";
  EXPECT_TRUE(Line(32).IsUsedAs(11));

  Line(3).Clear();
  EXPECT_EQ(Io().RemapLine(32, 0), 0);
  EXPECT_EQ(Name(3), QStringLiteral("BP"));
  EXPECT_TRUE(Line(3).IsUsedAs(11));
  EXPECT_TRUE(IsFree(32));
}

// The second argument gives the direction: 2 asks for a backplane input, whereas 0 in the test
// above asks for a serial one.
TEST_F(InputsOutputsMovesTest, ToTheBackplaneMeansTheFirstFreeBackplaneInput) {
  MakeWithBackplane();
  Place(32, QStringLiteral("B0"));
  Place(3, QStringLiteral("X"), 11, 0);
  EXPECT_EQ(Io().RemapLine(3, 2), 0);
  EXPECT_EQ(Name(33), QStringLiteral("X"));
  EXPECT_TRUE(IsFree(3));
  // With the backplane card gone there is no target of that kind, so the call is refused and the
  // signal stays on its line.
  SetCards({CCardInfo::kSerial24_4});
  Place(4, QStringLiteral("Y"));
  EXPECT_EQ(Io().RemapLine(4, 2), 255);
  EXPECT_EQ(Name(4), QStringLiteral("Y"));
}

}  // namespace
