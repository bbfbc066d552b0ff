// When a serial programmer's answers come, and whether it echoes its
// commands, must not change the outcome: every action of both programmers
// is answered at once, a little later, or after the programmer has been busy,
// by a programmer that echoes each command line or not, rightly or wrongly.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "linksim/ProgrammerLinkTest.h"

namespace {

constexpr int kSelectDeviceFailed = 42163;

enum class Peer { kElan, kDataMan };
enum class When { kAtOnce, kAfterFirstRead, kAfterBusyTime };

// The programmers' own waits at a quarter of their length, so that the table
// runs in reasonable time; the answer times below are scaled alike.
CPPromBlow::ProgrammerTimes QuarterTimes() {
  CPPromBlow::ProgrammerTimes t;
  t.replyMs = 25;
  t.midReplyMs = 50;
  t.longReplyMs = 125;
  t.briefReplyMs = 5;
  t.pauseMs = 50;
  t.shortPauseMs = 25;
  t.busySliceMs = 25;
  t.settleMs = 500;
  t.charWriteMs = 5;
  return t;
}

// An answer 250 ms after the command at the programmers' own times: past the
// first read of every action.
constexpr int kAfterFirstReadMs = 62;
// A busy time well past the reads before a busy wait (a second at the programmers' own times).
constexpr int kBusyMs = 250;

// One action as the table drives it.
struct Step {
  const char* name;
  const char* heard;  // the command as the programmer acts on it
  const char* right;  // an answer that matches the options' response
  const char* wrong;  // one that does not
  int message;        // shown when the action fails
  bool inLoop;        // blank check, programming or verification: OK would try another device
  // The latest answer the action's reads take in: after its busy wait, or
  // within its reads where it has none.
  int lateMs;
};

// The Elan's command set: each command is answered with one line.
const Step kElanSteps[] = {
    {"CarriageReturn", "CR", "ELAN 5000 REMOTE", "ERROR 01", kNotResponding, false, 150},
    {"SelectIntel", "F82", "FORMAT INTEL 8086", "ERROR 02 FORMAT", kSelectIntelFailed, false, kBusyMs},
    {"Device512", "D27C512", "DEVICE 27C512", "ERROR 03 DEVICE", kSelect512Failed, false, kBusyMs},
    {"ClearRam", "RF00", "RAM FILLED", "ERROR 04 RAM", kClearRamFailed, false, kBusyMs},
    {"InputData", "LH", "DONE", "ERROR 08 LOAD", kDownloadFailed, false, 100},
    {"BlankCheck", "BC", "BLANK OK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs},
    {"ProgramProm", "PG", "PROGRAMMED", "ERROR 05 PROGRAM", kProgramFailed, true, kBusyMs},
    {"Verify", "VF", "VERIFIED", "ERROR 06 VERIFY", kVerifyFailed, true, kBusyMs},
};

// The DataMan's: some commands go as their first two characters, the data
// format is paged to with blanks (each page must show within its reads), the
// device must come back whole, the device loop's answers end with "RAM=".
const Step kDataManSteps[] = {
    {"CarriageReturn", "H", "DATAMAN S4", "ERROR 01", kNotResponding, false, 150},
    {"SelectIntel", "FI", "", "", kSelectIntelFailed, false, 37},
    {"SelectDevice", "SD", "DEVICE?", "ERROR 09", kSelectDeviceFailed, false, kBusyMs},
    {"Device512", "0512", "27C512", "27C256", kSelect512Failed, false, kBusyMs},
    {"ClearRam", "RF", "RAM FILLED FF", "ERROR 04", kClearRamFailed, false, kBusyMs},
    {"InputData", "LI", "OK", "ERR 08", kDownloadFailed, false, kBusyMs},
    {"BlankCheck", "BC", "BLANK OK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs},
    {"ProgramProm", "PG", "PROGRAM OK", "ERROR 05", kProgramFailed, true, kBusyMs},
    {"Verify", "VF", "VERIFY OK", "ERROR 06", kVerifyFailed, true, kBusyMs},
};

const QByteArrayList kFormats = {"MOTOROLA S", "TEKHEX", "INTEL 80806"};

std::vector<Step> StepsOf(Peer peer) {
  return peer == Peer::kElan ? std::vector<Step>(std::begin(kElanSteps), std::end(kElanSteps))
                             : std::vector<Step>(std::begin(kDataManSteps), std::end(kDataManSteps));
}

int DelayMs(When when, const Step& step) {
  switch (when) {
    case When::kAtOnce: return 0;
    case When::kAfterFirstRead: return std::min(kAfterFirstReadMs, step.lateMs);
    case When::kAfterBusyTime: return step.lateMs;
  }
  return 0;
}

class ProgrammerAnswersFixture : public ProgrammerLinkTest {
 public:
  SimulatedProgrammer& PeerOf(Peer peer) {
    return peer == Peer::kElan ? static_cast<SimulatedProgrammer&>(elan_) : dataMan_;
  }

  // The programmer's command set in the options and the simulator, each
  // action answered after delayMs(step), the one named `wrong` wrongly.
  void Arrange(Peer peer, bool echo, const std::function<int(const Step&)>& delayMs, const char* wrong = "") {
    if (peer == Peer::kElan) {
      Attach(elan_);
      options_->SetProgrammerType(CPPromBlow::kElan5000);
      SetTexts("CR", "ELA", "F82", "FOR", "", "", "D27C512", "DEV", "RF00", "RAM", "LH", "DON", "BC", "BLA",
               "PG", "PRO", "VF", "VER");
    } else {
      Attach(dataMan_);
      options_->SetProgrammerType(CPPromBlow::kDataMan);
      SetTexts("H", "DAT", "FI", "INTEL", "SD", "DEV", "0512", "27C512", "RF", "RAM", "LI", "OK", "BC", "BLA",
               "PG", "PRO", "VF", "VER");
      dataMan_.SetCommands({"H", "FI", "SD", "0512", "RF", "LI", "BC", "PG", "VF"});
    }
    SimulatedProgrammer& programmer = PeerOf(peer);
    programmer.SetEchoCommands(echo);
    for (const Step& step : StepsOf(peer)) {
      const bool right = QByteArray(step.name) != wrong;
      const QByteArray answer = right ? step.right : step.wrong;
      programmer.SetCommandBusyMs(step.heard, delayMs(step));
      if (QByteArray(step.heard) == "FI") {
        dataMan_.SetFormats(right ? kFormats : kFormats.mid(0, 2));
      } else if (QByteArray(step.name) == "InputData") {
        programmer.SetInputData(step.heard, answer, "ERROR 07 CHECKSUM");
      } else {
        programmer.SetAnswer(step.heard, {answer});
      }
    }
  }

  void ExpectProgrammed(Peer peer, const QByteArray& file) {
    EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
    EXPECT_EQ(PeerOf(peer).LoadedFile(), file);
    EXPECT_FALSE(PeerOf(peer).ImageFaulty());
  }
};

// --- The table ---------------------------------------------------------------

struct Row {
  Peer peer;
  bool echo;
  When when;
  std::optional<Step> wrong;  // none: every answer is right
};

std::vector<Row> AllRows() {
  std::vector<Row> rows;
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    for (const bool echo : {false, true}) {
      for (const When when : {When::kAtOnce, When::kAfterFirstRead, When::kAfterBusyTime}) {
        rows.push_back({peer, echo, when, std::nullopt});
        for (const Step& step : StepsOf(peer)) rows.push_back({peer, echo, when, step});
      }
    }
  }
  return rows;
}

std::string NameOf(const Row& row) {
  const char* when[] = {"AtOnce", "AfterFirstRead", "AfterBusyTime"};
  return std::string(row.peer == Peer::kElan ? "Elan" : "DataMan") + (row.echo ? "Echoing" : "") + "_" +
         when[static_cast<int>(row.when)] + "_" +
         (row.wrong ? std::string("Wrong") + row.wrong->name : "AllRight");
}
std::string RowName(const ::testing::TestParamInfo<Row>& info) { return NameOf(info.param); }
void PrintTo(const Row& row, std::ostream* os) { *os << NameOf(row); }

class ProgrammerAnswers : public ProgrammerAnswersFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(ProgrammerAnswers, RightAnswersProgramTheImageAndAWrongOneFailsItsAction) {
  const Row& row = GetParam();
  Arrange(
      row.peer, row.echo, [&row](const Step& step) { return DelayMs(row.when, step); },
      row.wrong ? row.wrong->name : "");
  const QByteArray file = WriteImage(300);
  // A device-loop failure asks whether to try another device: Cancel ends the run.
  if (row.wrong && row.wrong->inLoop) Ui().AnswerNext(row.wrong->message, kAnswerCancel);
  const std::uint8_t result = RunDriver(QuarterTimes());
  if (!row.wrong) {
    EXPECT_EQ(result, 0);
    ExpectProgrammed(row.peer, file);
  } else {
    EXPECT_EQ(result, 255);
    std::vector<int> expected{row.wrong->message};
    if (row.wrong->inLoop) expected.push_back(kMayNotBeProgrammed);
    EXPECT_EQ(Shown(), expected);
    Ui().CheckAllAnswersUsed();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ProgrammerAnswers, ::testing::ValuesIn(AllRows()), RowName);

// --- At the programmers' own times ----------------------------------------------

class ProgrammersAtTheirOwnTimes : public ProgrammerAnswersFixture {};

// An Elan that sends the data-format command line back at once and answers
// 410 ms later; a DataMan that answers the carriage return once, within the
// first read. Both program the image.
TEST_F(ProgrammersAtTheirOwnTimes, AnEchoThenALateAnswerAndAnEarlyAnswerBothProgramTheImage) {
  Arrange(Peer::kElan, true, [](const Step& step) { return QByteArray(step.heard) == "F82" ? 410 : 0; });
  QByteArray file = WriteImage(300);
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kElan, file);

  Ui().ClearRecord();
  Arrange(Peer::kDataMan, false, [](const Step&) { return 0; });
  file = WriteImage(300);
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kDataMan, file);
}

// A programmer that never answers fails at the first action once its reads
// have run out, whether it echoes the command or not: 900 ms of reads and
// pauses (the DataMan first rests 200 ms after its reset).
TEST_F(ProgrammersAtTheirOwnTimes, AProgrammerThatNeverAnswersFailsAtTheFirstActionInItsTime) {
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    for (const bool echo : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << (peer == Peer::kElan ? "Elan" : "DataMan") << (echo ? " echoing" : ""));
      Arrange(peer, echo, [](const Step&) { return 0; });
      PeerOf(peer).SetAnswer(peer == Peer::kElan ? "CR" : "H", {QByteArray()});
      WriteImage();
      PeerOf(peer).ClearReceived();
      Ui().ClearRecord();
      const qint64 start = SerialClock::Current().NowMs();
      EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 255);
      const qint64 took = SerialClock::Current().NowMs() - start;
      EXPECT_EQ(Shown(), std::vector<int>{kNotResponding});
      const qint64 expected = peer == Peer::kElan ? 900 : 1100;
      EXPECT_GE(took, expected);
      EXPECT_LT(took, expected + 200);
      EXPECT_FALSE(PeerOf(peer).Received().contains(peer == Peer::kElan ? "F82" : "FI"));
    }
  }
}

}  // namespace
