#include <gtest/gtest.h>

#include <atomic>

#include "link/ProgrammerReplies.h"
#include "linksim/ProgrammerLinkTest.h"

namespace {

constexpr int kNotConnected = 42151;
constexpr int kCommandNotSet = 90310;
const QByteArray kReset("\x1b\r\x1b\r");

using Reply = CPPromBlow::ProgrammerReply;

class SerialProgrammersTest : public ProgrammerLinkTest {};

TEST(ProgrammerReplies, CleanReplyBlanksLineEndsAndBackspacesThenDropsLeadingBlanks) {
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"\r\n\bOK", "OK"}, {"  A\rB\n", "A B "}, {"", ""},
      {"\b\b\b", ""},     {"RAM=", "RAM="},     {QByteArray("\0OK", 3), QByteArray("\0OK", 3)},
  };
  for (const auto& [raw, cleaned] : cases) {
    QByteArray text = raw;
    CPPromBlow::CleanReply(text);
    EXPECT_EQ(text, cleaned) << raw.toHex().toStdString();
  }
}

TEST(ProgrammerReplies, MatchesCompareThreeCharactersOrTheWholeTextOfAReplyThatCame) {
  struct Case {
    Reply reply;
    QByteArray response;
    bool start;
    bool whole;
  };
  const Case cases[] = {
      {{"VERIFIED", true}, "VERIFIED", true, true},
      {{"VERxyz", true}, "VERIFIED", true, false},  // the rest may differ
      {{"VE", true}, "VERIFIED", false, false},
      {{"OK", true}, "OK", true, true},
      {{"OKAY", true}, "OK", false, false},  // a shorter response ends the compared text
      {{"", true}, "", true, true},          // an empty line the programmer sent
      {{"", false}, "", false, false},       // nothing came: no option matches
      {{"", false}, "OK", false, false},
      {{"OK", true}, "", false, false},
      {{QByteArray("OK\0X", 4), true}, "OK", true, true},  // compared as text, up to a zero byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.text.toStdString() + " / " + c.response.toStdString());
    EXPECT_EQ(CPPromBlow::ReplyMatches(c.reply, c.response), c.start);
    EXPECT_EQ(CPPromBlow::ReplyEquals(c.reply, c.response), c.whole);
  }
}

// Within one action: which lines are the programmer's echo and which answer it.
TEST(ProgrammerReplies, AnEchoOfATextSentIsNoAnswerUnlessItMatchesTheResponse) {
  using Compare = ProgrammerReplies::Compare;
  struct Case {
    const char* name;
    QByteArray response;
    Compare compare;
    Reply reply;
    bool echo;
    bool answer;  // the action has its answer once this reply is in
    bool matches;
  };
  const Case cases[] = {
      {"the command line sent back", "FOR", Compare::kStart, {"F82", true}, true, false, false},
      {"sent back with blanks and a backspace",
       "FOR",
       Compare::kStart,
       {"\b F82  ", true},
       true,
       false,
       false},
      {"a wrong answer", "FOR", Compare::kStart, {"ERROR 02", true}, false, true, false},
      {"the right answer", "FOR", Compare::kStart, {"FORMAT INTEL 8086", true}, false, true, true},
      {"a blank line", "FOR", Compare::kStart, {"\b", true}, false, false, false},
      {"part of a line at a time-out", "FOR", Compare::kStart, {"ERR", true}, false, true, false},
      {"nothing", "FOR", Compare::kStart, {"", false}, false, false, false},
      // Where the answer reads like the command, the echo cannot be told from it.
      {"a response like the command", "F82", Compare::kStart, {"F82", true}, false, true, true},
      {"the device typed, answered whole",
       "27C512",
       Compare::kCleanedWhole,
       {"\b27C512", true},
       false,
       true,
       true},
      {"the RAM fill sent back", "RAM", Compare::kCleanedStart, {"FF", true}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgrammerReplies replies(c.response, c.compare);
    replies.Sent(c.response == "27C512" ? "27C512" : "F82");
    replies.Sent(QByteArray(10, ' ') + "FF");
    EXPECT_EQ(replies.IsEcho(c.reply), c.echo);
    replies.Add(c.reply);
    EXPECT_EQ(replies.HasAnswer(), c.answer);
    EXPECT_EQ(replies.AnyMatches(), c.matches);
  }
}

// Every read of an action is kept: a match in the first counts after later empty ones.
TEST(ProgrammerReplies, AMatchInAnyReadCounts) {
  ProgrammerReplies replies("DAT");
  replies.Add({"DATAMAN S4", true});
  replies.Add({"", false});
  replies.Add({"", false});
  EXPECT_TRUE(replies.AnyMatches());
  EXPECT_EQ(replies.At(0).text, QByteArray("DATAMAN S4"));
  EXPECT_FALSE(replies.At(5).received);
}

TEST_F(SerialProgrammersTest, ElanFullRunLeavesTheImageInTheProgrammer) {
  UseElan();
  const QByteArray file = WriteImage(200);
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
  EXPECT_EQ(elan_.LoadedFile(), file);
  EXPECT_FALSE(elan_.ImageFaulty());
  const QList<QByteArray> lines = elan_.LinesReceived();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), CPPromBlow::FormatHexRecord(8, 0, file.left(8)).toLatin1());
  EXPECT_EQ(lines.last(), QByteArray(":00000001FF"));
  for (const char* command : {"CR", "F83", "D27C512", "RF00", "LH", "BC", "PG", "VF"}) {
    EXPECT_EQ(elan_.CommandCount(command), 1) << command;
  }
  EXPECT_EQ(dialogs_->opened, 1);
  EXPECT_EQ(dialogs_->closed, 1);
}

TEST_F(SerialProgrammersTest, AFailedPreparationStepShowsItsMessageOnly) {
  const std::pair<const char*, int> cases[] = {
      {"CR", kNotResponding},    {"F83", kSelectIntelFailed}, {"D27C512", kSelect512Failed},
      {"RF00", kClearRamFailed}, {"LH", kDownloadFailed},
  };
  for (const auto& [command, message] : cases) {
    SCOPED_TRACE(command);
    UseElan();
    WriteImage();
    if (QByteArray(command) == "LH") {
      elan_.CorruptDataLine(2);  // the programmer finds the bad checksum and says so
    } else {
      elan_.SetAnswer(command, {"ERR"});
    }
    Ui().ClearRecord();
    EXPECT_EQ(RunDriver(), 255);
    EXPECT_EQ(Shown(), std::vector<int>{message});
    EXPECT_EQ(dialogs_->opened, 0);
    elan_.CorruptDataLine(-1);
  }
}

TEST_F(SerialProgrammersTest, OkAtABlankCheckFailureTriesTheNextDeviceWithTheImageAlreadyThere) {
  UseElan();
  const QByteArray file = WriteImage();
  elan_.SetAnswer("BC", {"NOT BLANK", "BLANK OK"});
  Ui().AnswerNext(kBlankCheckFailed, kAnswerOk);
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{kBlankCheckFailed, kProgrammingSuccessful}));
  EXPECT_EQ(elan_.CommandCount("LH"), 1);
  EXPECT_EQ(elan_.CommandCount("BC"), 2);
  EXPECT_EQ(elan_.LoadedFile(), file);
}

TEST_F(SerialProgrammersTest, CancelAtALoopFailureEndsTheRun) {
  for (const auto& [command, message] : {std::pair{"PG", kProgramFailed}, std::pair{"VF", kVerifyFailed}}) {
    SCOPED_TRACE(command);
    UseElan();
    WriteImage();
    elan_.SetAnswer(command, {"FAIL"});
    Ui().ClearRecord();
    Ui().AnswerNext(message, kAnswerCancel);
    EXPECT_EQ(RunDriver(), 255);
    EXPECT_EQ(Shown(), (std::vector<int>{message, kMayNotBeProgrammed}));
  }
}

// A programmer that answers at once: its answers arrive within the reads
// before the busy waits. The busy wait waits for something to arrive, so
// with the answer already read it would never end; the answer read first
// must count.
TEST_F(SerialProgrammersTest, AnAnswerReadBeforeTheBusyWaitEndsTheAction) {
  for (const bool dataMan : {false, true}) {
    SCOPED_TRACE(dataMan);
    dataMan ? UseDataMan() : UseElan();
    SimulatedProgrammer& peer = dataMan ? static_cast<SimulatedProgrammer&>(dataMan_) : elan_;
    const QByteArray file = WriteImage();
    peer.SetBusyMs(0);
    for (const char* command : {"27C512", "RF", "PG", "VF"}) peer.SetCommandBusyMs(command, 0);
    CPPromBlow::ProgrammerTimes times = FastTimes();
    times.replyMs = 300;  // far longer than the programmer takes to answer
    times.briefReplyMs = 300;
    Ui().ClearRecord();
    const qint64 start = SerialClock::Current().NowMs();
    EXPECT_EQ(RunDriver(times), 0);
    EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
    EXPECT_EQ(peer.LoadedFile(), file);
    EXPECT_EQ(peer.CommandCount("VF"), 1);
    EXPECT_LT(SerialClock::Current().NowMs() - start, kStuckMs / 2);
  }
}

TEST_F(SerialProgrammersTest, ACancelInABusyWaitRunsTheRemainingStepsButNoDeviceLoop) {
  UseElan();
  WriteImage();
  elan_.SetBusyMs(50);  // several slices of each busy wait
  // Steps 2 and 3 make four steps of the "Checking programmer" window; the fifth, in step 4, cancels.
  Ui().CancelProgressAfter(5);
  RunDriver();
  EXPECT_EQ(elan_.CommandCount("RF00"), 1);
  EXPECT_EQ(elan_.CommandCount("LH"), 1);
  EXPECT_EQ(elan_.CommandCount("BC"), 0);
  EXPECT_EQ(dialogs_->opened, 0);
  EXPECT_EQ(Shown(), std::vector<int>{kMayNotBeProgrammed});
}

TEST_F(SerialProgrammersTest, CancelInTheProgrammingDialogEndsWithTheActionsMessage) {
  UseElan();
  WriteImage();
  dialogs_->cancelAfterAnimations = 1;
  Ui().AnswerNext(kBlankCheckFailed, kAnswerOk);  // OK cannot undo the cancel
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{kBlankCheckFailed, kMayNotBeProgrammed}));
  EXPECT_EQ(elan_.CommandCount("PG"), 0);
}

TEST_F(SerialProgrammersTest, ClearToSendOffAtTheStartAsksUntilItComesOn) {
  UseElan();
  const QByteArray file = WriteImage();
  auto asks = std::make_shared<std::atomic<int>>(0);
  CPSerialPort::SetModemLineSource([this, asks] { return ++*asks <= 2 ? 0 : elan_.ModemLines(); });
  Ui().AnswerNext(kNotConnected, kAnswerOk);
  Ui().AnswerNext(kNotConnected, kAnswerOk);
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{kNotConnected, kNotConnected, kProgrammingSuccessful}));
  EXPECT_EQ(elan_.LoadedFile(), file);
}

TEST_F(SerialProgrammersTest, CancelWhileClearToSendIsOffRunsNoAction) {
  for (const bool dataMan : {false, true}) {
    SCOPED_TRACE(dataMan);
    dataMan ? UseDataMan() : UseElan();
    SimulatedProgrammer& peer = dataMan ? static_cast<SimulatedProgrammer&>(dataMan_) : elan_;
    WriteImage();
    peer.SetCts(false);
    Ui().ClearRecord();
    Ui().AnswerNext(kNotConnected, kAnswerCancel);
    RunDriver();
    EXPECT_EQ(Shown(), (std::vector<int>{kNotConnected, kMayNotBeProgrammed}));
    // The DataMan's way back to its menu is all it gets.
    EXPECT_EQ(ReceivedEndingWith(peer, dataMan ? kReset : QByteArray()), dataMan ? kReset : QByteArray());
  }
}

// None of these may end in "PROM Programming successful".
TEST_F(SerialProgrammersTest, InjectedFaultsNeverReportSuccess) {
  struct Fault {
    const char* name;
    bool dataManDriver;
    std::function<void(SerialProgrammersTest&)> inject;
    std::vector<int> shown;
  };
  const Fault faults[] = {
      {"silence", false, [](SerialProgrammersTest& t) { t.elan_.SetSilent(true); }, {kNotResponding}},
      {"garbled replies",
       false,
       [](SerialProgrammersTest& t) { t.elan_.SetGarbled(true); },
       {kNotResponding}},
      {"a bad line", false, [](SerialProgrammersTest& t) { t.elan_.CorruptDataLine(1); }, {kDownloadFailed}},
      {"disconnect while programming",
       false,
       [](SerialProgrammersTest& t) { t.elan_.DisconnectOn("PG"); },
       {kProgramFailed, kMayNotBeProgrammed}},
      {"a DataMan answering the Elan driver",
       false,
       [](SerialProgrammersTest& t) { t.Attach(t.dataMan_); },
       {kNotResponding}},
      {"DataMan silence",
       true,
       [](SerialProgrammersTest& t) { t.dataMan_.SetSilent(true); },
       {kNotResponding}},
      {"DataMan garbled",
       true,
       [](SerialProgrammersTest& t) { t.dataMan_.SetGarbled(true); },
       {kNotResponding}},
      {"a bad line to the DataMan",
       true,
       [](SerialProgrammersTest& t) { t.dataMan_.CorruptDataLine(3); },
       {kDownloadFailed}},
      {"DataMan gone at the verification",
       true,
       [](SerialProgrammersTest& t) { t.dataMan_.DisconnectOn("VF"); },
       {kVerifyFailed, kMayNotBeProgrammed}},
      {"an Elan answering the DataMan driver",
       true,
       [](SerialProgrammersTest& t) { t.Attach(t.elan_); },
       {kNotResponding}},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    fault.dataManDriver ? UseDataMan() : UseElan();
    WriteImage();
    fault.inject(*this);
    Ui().ClearRecord();
    // A device-loop failure is a question: Cancel ends the run.
    if (fault.shown.size() > 1) Ui().AnswerNext(fault.shown.front(), kAnswerCancel);
    RunDriver();
    EXPECT_EQ(Shown(), fault.shown);
    Ui().CheckAllAnswersUsed();
    elan_.SetSilent(false);
    elan_.SetGarbled(false);
    elan_.CorruptDataLine(-1);
    elan_.DisconnectOn({});
    elan_.SetCts(true);
    dataMan_.SetSilent(false);
    dataMan_.SetGarbled(false);
    dataMan_.CorruptDataLine(-1);
    dataMan_.DisconnectOn({});
    dataMan_.SetCts(true);
  }
}

TEST_F(SerialProgrammersTest, WithoutTheInputOrProgramCommandNothingIsSent) {
  UseElan();
  WriteImage();
  SetTexts("", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "");
  EXPECT_EQ(RunDriver(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kCommandNotSet});
  EXPECT_TRUE(Ui().Messages().front().text.contains(QStringLiteral("\"Input Data\"")));
  EXPECT_TRUE(elan_.Received().isEmpty());

  Ui().ClearRecord();
  UseDataMan();
  options_->SetProgPromCmd({});
  EXPECT_EQ(RunDriver(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kCommandNotSet});
  EXPECT_TRUE(Ui().Messages().front().text.contains(QStringLiteral("\"Program PROM\"")));
  EXPECT_TRUE(dataMan_.Received().isEmpty());
}

TEST_F(SerialProgrammersTest, ASilentProgrammerNeverMatchesEmptyResponses) {
  UseElan();
  WriteImage();
  SetTexts("CR", "", "F83", "", "", "", "D27C512", "", "RF00", "", "LH", "", "BC", "", "PG", "", "VF", "");
  elan_.SetSilent(true);
  EXPECT_EQ(RunDriver(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kNotResponding});
}

TEST_F(SerialProgrammersTest, DataManFullRun) {
  UseDataMan();
  options_->SetSelectDeviceCmd(QStringLiteral("SDEV"));
  options_->SetClearRamCmd(QStringLiteral("RFILL"));
  const QByteArray file = WriteImage(100);
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
  EXPECT_EQ(dataMan_.LoadedFile(), file);
  EXPECT_FALSE(dataMan_.ImageFaulty());
  ASSERT_FALSE(dataMan_.LinesReceived().isEmpty());
  EXPECT_EQ(dataMan_.LinesReceived().last(), QByteArray(":00000001FF"));
  // Two blanks paged to the Intel format, a carriage return took it.
  EXPECT_EQ(dataMan_.FormatBlanks(), 2);
  EXPECT_TRUE(dataMan_.FormatTaken());
  const QByteArray received = ReceivedEndingWith(dataMan_, kReset);
  EXPECT_TRUE(received.contains("\x1b\r\x1b\rH\r\nFI  \r\r\nSD")) << received.toStdString();
  EXPECT_FALSE(received.contains("SDE"));
  EXPECT_TRUE(received.contains("27C512\r\n\rRF" + QByteArray(10, ' ') + "FF\r\r\nLI\r:"));
  EXPECT_FALSE(received.contains("RFI"));
  EXPECT_TRUE(received.endsWith("VF\r\n\r\r\n" + kReset));
  EXPECT_EQ(received.count(kReset), 2);
  EXPECT_EQ(dialogs_->opened, 1);
  EXPECT_EQ(dialogs_->closed, 1);
}

TEST_F(SerialProgrammersTest, DataManRetriesWithTheMenuResetAfterEveryPass) {
  UseDataMan();
  WriteImage();
  dataMan_.SetAnswer("VF", {"BAD", "VERIFY OK"});
  Ui().AnswerNext(kVerifyFailed, kAnswerOk);
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{kVerifyFailed, kProgrammingSuccessful}));
  EXPECT_EQ(ReceivedEndingWith(dataMan_, kReset).count(kReset), 3);
  EXPECT_EQ(dataMan_.CommandCount("LI"), 1);
}

TEST_F(SerialProgrammersTest, DataManFormatPagingStopsAfterTwentyBlanks) {
  UseDataMan();
  WriteImage();
  dataMan_.SetFormats({"MOTOROLA S", "TEKHEX"});
  EXPECT_EQ(RunDriver(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kSelectIntelFailed});
  // The simulator may still be reading the last blanks when the driver returns.
  const QByteArray received = ReceivedEndingWith(dataMan_, "FI" + QByteArray(20, ' '));
  EXPECT_TRUE(received.endsWith("FI" + QByteArray(20, ' '))) << received.toStdString();
  EXPECT_EQ(dataMan_.FormatBlanks(), 20);
  EXPECT_FALSE(dataMan_.FormatTaken());
}

TEST_F(SerialProgrammersTest, DataManDeviceReplyMustEqualTheWholeResponse) {
  for (const auto& [reply, passes] : {std::pair{"27C512", true}, std::pair{"27C512A", false}}) {
    SCOPED_TRACE(reply);
    UseDataMan();
    WriteImage();
    dataMan_.SetAnswer("27C512", {reply});
    Ui().ClearRecord();
    RunDriver();
    EXPECT_EQ(Ui().WasShown(kSelect512Failed), !passes);
    EXPECT_EQ(Ui().WasShown(kProgrammingSuccessful), passes);
  }
}

}  // namespace
