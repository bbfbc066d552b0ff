#include <gtest/gtest.h>

#include <atomic>
#include <functional>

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

// Within one action: which lines are the programmer's echo, which answer it,
// and what the action's verdict is.
TEST(ProgrammerReplies, OnceALineThatIsNoEchoCameTheVerdictIsTakenFromSuchLines) {
  using Compare = ProgrammerReplies::Compare;
  struct Case {
    const char* name;
    QByteArray response;
    Compare compare;
    QByteArray sent;
    bool knownToEcho;  // an earlier action showed the programmer echoes
    std::vector<Reply> lines;
    bool answer;  // the busy wait ends
    bool passed;
    bool echoing;            // the lines show the programmer echoes
    QByteArray prompt = {};  // the programmer's prompt (the DataMan's device loop)
  };
  const QByteArray fill = QByteArray(10, ' ') + "FF";
  const Case cases[] = {
      {"the command line sent back",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}},
       false,
       false,
       true},
      {"sent back with blanks and a backspace",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"\b F82  ", true}},
       false,
       false,
       true},
      {"a wrong answer", "FOR", Compare::kStart, "F82", false, {{"ERROR 02", true}}, true, false, false},
      {"the right answer",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FORMAT INTEL 8086", true}},
       true,
       true,
       false},
      {"the echo, then the right answer",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}, {"FORMAT INTEL 8086", true}},
       true,
       true,
       true},
      {"a blank line", "FOR", Compare::kStart, "F82", false, {{"\b", true}}, false, false, false},
      {"part of a line at a time-out",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"ERR", true}},
       true,
       false,
       false},
      {"nothing", "FOR", Compare::kStart, "F82", false, {{"", false}}, false, false, false},
      // A line that begins like the response accepts the action, whatever
      // the programmer's other lines say before or behind it: also an error
      // line, a failure in small letters, a "?", a word of failure in the
      // rest of a long line.
      {"the right answer, then an error line",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FORMAT", true}, {"ERROR", true}},
       true,
       true,
       false},
      {"an error line, then the right answer",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"ERROR", true}, {"FORMAT", true}},
       true,
       true,
       false},
      {"the echo, the right answer, then an error line",
       "FOR",
       Compare::kStart,
       "F82",
       true,
       {{"F82", true}, {"FORMAT INTEL 8086", true}, {"ERROR 05 DEVICE", true}},
       true,
       true,
       true},
      {"the right answer, then a failure in small letters",
       "VER",
       Compare::kStart,
       "VF",
       false,
       {{"VERIFIED", true}, {"verify failed at 0010", true}},
       true,
       true,
       false},
      {"the right answer, then a question mark",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FORMAT INTEL 8086", true}, {"?", true}},
       true,
       true,
       false},
      {"the right answer, then a failure word in the rest of a long line",
       "BLA",
       Compare::kStart,
       "BC",
       false,
       {{"BLANK OK", true},
        {"DEVICE 27C512 ADDRESSES 0000 TO FFFF -------------", true},
        {"- NOT BLANK", true, false, true}},
       true,
       true,
       false},
      // Its other lines, before the answer or behind it: a banner, a status
      // or checksum line, its own prompt, a flow-control byte, the command
      // sent back in capitals.
      {"a banner, then the right answer",
       "ELA",
       Compare::kStart,
       "CR",
       false,
       {{"COPYRIGHT 1994", true}, {"ELAN 5000 REMOTE", true}},
       true,
       true,
       false},
      {"the right answer, then a checksum line",
       "VER",
       Compare::kStart,
       "VF",
       false,
       {{"VERIFIED", true}, {"SUM=1A2B", true}},
       true,
       true,
       false},
      {"the right answer, then the programmer's own prompt",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FORMAT INTEL 8086", true}, {"ELAN>", true, true}},
       true,
       true,
       false},
      {"the right answer, then XON",
       "DON",
       Compare::kStart,
       "LH",
       false,
       {{"DONE", true}, {"\x11", true, true}},
       true,
       true,
       false},
      {"the command sent back in capitals, then the right answer",
       "PRO",
       Compare::kStart,
       "pg",
       false,
       {{"PG", true}, {"PROGRAMMED", true}},
       true,
       true,
       false},
      {"a response that is the command line's prompt",
       ">",
       Compare::kStart,
       "F82",
       false,
       {{">", true, true}},
       true,
       true,
       false},
      // A command line's prompt, empty lines and the rest of a line too long
      // for a reply are no answer: the rest of a line does not begin it.
      {"the right answer, an empty line, then the command line's prompt",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FORMAT INTEL 8086", true}, {"", true}, {" > ", true}},
       true,
       true,
       false},
      {"the right answer too long for a reply, then its rest",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FORMAT INTEL 8086 " + QByteArray(31, '-'), true}, {"----- 80 COLUMNS", true, false, true}},
       true,
       true,
       false},
      {"an error too long for a reply, then its rest",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"ERROR 02 " + QByteArray(40, '-'), true}, {"FORMAT", true, false, true}},
       true,
       false,
       false},
      // Where the response reads like the command, the echo cannot be told
      // from the answer while nothing else comes...
      {"a response like the command, alone",
       "F82",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}},
       true,
       true,
       false},
      {"a response like the command, behind a banner",
       "F82",
       Compare::kStart,
       "F82",
       false,
       {{"? FOR HELP", true}, {"F82", true}},
       true,
       true,
       false},
      // ... but once another line comes, the first was the echo.
      {"a response like the command: the echo, then a wrong answer",
       "F82",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}, {"ERROR 02 FORMAT", true}},
       true,
       false,
       true},
      {"a response like the command: the echo, a blank line, a wrong answer",
       "F82",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}, {"", true}, {"ERROR 02 FORMAT", true}},
       true,
       false,
       true},
      {"a response like the command: the echo, then the right answer",
       "F82",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}, {"F82 INTEL", true}},
       true,
       true,
       true},
      {"the command's text twice: the echo and the answer",
       "F82",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}, {"F82", true}},
       true,
       true,
       true},
      // A programmer known to echo: its echo alone is no answer.
      {"known to echo: the echo alone",
       "F82",
       Compare::kStart,
       "F82",
       true,
       {{"F82", true}},
       false,
       false,
       true},
      {"known to echo: the command's text once more",
       "F82",
       Compare::kStart,
       "F82",
       true,
       {{"F82", true}, {"F82", true}},
       true,
       true,
       true},
      {"the device typed, answered whole",
       "27C512",
       Compare::kCleanedWhole,
       "27C512",
       false,
       {{"", true}, {"\b27C512", true}},
       true,
       true,
       false},
      {"the device typed, echoed, answered whole",
       "27C512",
       Compare::kCleanedWhole,
       "27C512",
       true,
       {{"27C512", true}, {"", true}, {"\b27C512", true}},
       true,
       true,
       true},
      {"the RAM fill sent back",
       "RAM",
       Compare::kCleanedStart,
       fill,
       false,
       {{"FF", true}},
       false,
       false,
       true},
      {"an empty response: an empty line",
       "",
       Compare::kStart,
       "F82",
       false,
       {{"", true}},
       true,
       true,
       false},
      {"an empty response: only the echo",
       "",
       Compare::kStart,
       "F82",
       false,
       {{"F82", true}},
       false,
       false,
       true},
      // A read's time-out may cut a line: its beginning, where it could still
      // be the echo, is no answer yet; the next read gives the whole line.
      {"the beginning of the echo, cut by a time-out",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"F8", true, true}},
       false,
       false,
       false},
      {"the beginning of the answer, then the whole line",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"FO", true, true}, {"", false}, {"FORMAT INTEL", true}},
       true,
       true,
       false},
      {"the beginning of a wrong answer, then the whole line",
       "FOR",
       Compare::kStart,
       "F82",
       false,
       {{"ER", true, true}, {"ERROR 02", true}},
       true,
       false,
       false},
      {"the echo cut by a time-out, then the whole echo",
       "F82",
       Compare::kStart,
       "F82",
       true,
       {{"F8", true, true}, {"F82", true}},
       false,
       false,
       true},
      // The DataMan's prompt follows its answer: it makes no echo of a line
      // like the command, and says the programmer has done.
      {"a response like the command, then the prompt",
       "PG",
       Compare::kStart,
       "PG",
       false,
       {{"PG", true}, {"RAM=", true, true}},
       true,
       true,
       false,
       "RAM="},
      {"a response like the command: the echo, a wrong answer, the prompt",
       "PG",
       Compare::kStart,
       "PG",
       false,
       {{"PG", true}, {"ERROR 05", true}, {"RAM=", true, true}},
       true,
       false,
       true,
       "RAM="},
      {"the answer, then an error line and the prompt",
       "PRO",
       Compare::kStart,
       "PG",
       false,
       {{"PROGRAMMED", true}, {"ERROR 05 DEVICE", true}, {"RAM=", true, true}},
       true,
       true,
       false,
       "RAM="},
      {"known to echo: the echo, then the prompt",
       "PG",
       Compare::kStart,
       "PG",
       true,
       {{"PG", true}, {"RAM=", true, true}},
       true,
       false,
       true,
       "RAM="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgrammerReplies replies(c.response, c.compare);
    replies.Sent(c.sent);
    if (c.knownToEcho) replies.AssumeEchoing();
    if (!c.prompt.isEmpty()) replies.ExpectPrompt(c.prompt);
    for (const Reply& line : c.lines) replies.Add(line);
    EXPECT_EQ(replies.HasAnswer(), c.answer);
    EXPECT_EQ(replies.Passed(), c.passed);
    EXPECT_EQ(replies.ShowsEchoing(), c.echoing);
  }
}

// What the lines of one action show of whether the programmer echoes, both
// ways, and how a line equal to the command is read once that is known: a
// command that came back before its answer shows it echoes, one that did not
// although its answer came shows it does not; a line equal to the command
// shows neither (it may be the echo or the answer). Known not to echo, such
// a line is its answer whatever follows it.
TEST(ProgrammerReplies, WhetherTheProgrammerEchoesIsLearntBothWays) {
  using Echoes = ProgrammerReplies::Echoes;
  struct Case {
    const char* name;
    QByteArray response;
    QByteArray sent;  // none: the action sent nothing it could echo
    Echoes known;
    std::vector<Reply> lines;
    bool passed;
    bool echoing;
    bool notEchoing;
    bool answer = true;  // the busy wait ends
  };
  const Case cases[] = {
      {"not known: the command's text, then a status line",
       "F83",
       "F83",
       Echoes::kUnknown,
       {{"F83", true}, {"NOT BUSY", true}},
       false,
       true,
       false},
      {"known not to echo: the command's text, then a status line",
       "F83",
       "F83",
       Echoes::kNo,
       {{"F83", true}, {"NOT BUSY", true}},
       true,
       false,
       false},
      {"known to echo: the command's text, then a status line",
       "F83",
       "F83",
       Echoes::kYes,
       {{"F83", true}, {"NOT BUSY", true}},
       false,
       true,
       false},
      {"known not to echo: the command's text alone",
       "BC",
       "BC",
       Echoes::kNo,
       {{"BC", true}},
       true,
       false,
       false},
      {"not known: an answer without the command before it",
       "FOR",
       "F82",
       Echoes::kUnknown,
       {{"FORMAT INTEL", true}},
       true,
       false,
       true},
      {"known to echo: an answer without the command before it",
       "FOR",
       "F82",
       Echoes::kYes,
       {{"FORMAT INTEL", true}},
       true,
       false,
       true},
      {"not known: the command, then the answer",
       "FOR",
       "F82",
       Echoes::kUnknown,
       {{"F82", true}, {"FORMAT INTEL", true}},
       true,
       true,
       false},
      {"known not to echo: the command, then an answer unlike it",
       "FOR",
       "F82",
       Echoes::kNo,
       {{"F82", true}, {"FORMAT INTEL", true}},
       true,
       true,
       false},
      // ... where the answer is still to come, the command's line is no answer: the wait goes on.
      {"known not to echo: the command alone, unlike the response",
       "FOR",
       "F82",
       Echoes::kNo,
       {{"F82", true}},
       false,
       false,
       false,
       false},
      {"not known: the command cut by a time-out, then the answer",
       "FOR",
       "F82",
       Echoes::kUnknown,
       {{"F8", true, true}, {"FORMAT INTEL", true}},
       true,
       true,
       false},
      {"not known: the command's text alone",
       "F83",
       "F83",
       Echoes::kUnknown,
       {{"F83", true}},
       true,
       false,
       false},
      {"not known: a wrong answer",
       "FOR",
       "F82",
       Echoes::kUnknown,
       {{"ERROR 02", true}},
       false,
       false,
       false},
      {"not known: an empty line answering an empty response",
       "",
       "CR",
       Echoes::kUnknown,
       {{"", true}},
       true,
       false,
       false},
      {"nothing sent: an answer", "DON", "", Echoes::kUnknown, {{"DONE", true}}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgrammerReplies replies(c.response);
    if (!c.sent.isEmpty()) replies.Sent(c.sent);
    replies.Assume(c.known);
    for (const Reply& line : c.lines) replies.Add(line);
    EXPECT_EQ(replies.Passed(), c.passed);
    EXPECT_EQ(replies.ShowsEchoing(), c.echoing);
    EXPECT_EQ(replies.ShowsNotEchoing(), c.notEchoing);
    EXPECT_EQ(replies.HasAnswer(), c.answer);
  }
}

// Every read of an action is kept: a match in the first counts after later empty ones.
TEST(ProgrammerReplies, AMatchInAnyReadCounts) {
  ProgrammerReplies replies("DAT");
  replies.Add({"DATAMAN S4", true});
  replies.Add({"", false});
  replies.Add({"", false});
  EXPECT_TRUE(replies.Passed());
  EXPECT_EQ(replies.At(0).text, QByteArray("DATAMAN S4"));
  EXPECT_FALSE(replies.At(5).received);
}

// The reads end inside a line only while the last read cut it: a later read
// that gets nothing, or ends the line, leaves none cut, also where a line cut
// by one read is ended by a later one after a read that got nothing.
TEST(ProgrammerReplies, TheReadsEndInsideALineOnlyWhileTheLastReadCutIt) {
  ProgrammerReplies replies("PRO");
  replies.Sent("PG");
  replies.Add({"PR", true, true});
  EXPECT_TRUE(replies.EndsCut());
  EXPECT_FALSE(replies.Passed()) << "too little of the line to match";
  replies.Add({});
  EXPECT_FALSE(replies.EndsCut());
  replies.Add({"PROGRAMMED", true});
  EXPECT_FALSE(replies.EndsCut()) << "the line the last read ended";
  EXPECT_TRUE(replies.Passed());
  EXPECT_EQ(replies.Count(), 2u) << "the cut line's place";
  replies.Add({"ERROR 05 DEV", true, true});
  EXPECT_TRUE(replies.EndsCut());
  replies.Add({});
  replies.Add({"ERROR 05 DEVICE", true});
  EXPECT_FALSE(replies.EndsCut());
  EXPECT_TRUE(replies.Passed());
}

// Bytes as they have come from a programmer, read by the lines reader.
class ArrivedBytes : public SerialDriver {
 public:
  explicit ArrivedBytes(QByteArray* bytes) : bytes_(bytes) {}
  int ReadChar() override {
    if (bytes_->isEmpty()) return kSerialNoData;
    const int c = static_cast<unsigned char>(bytes_->front());
    bytes_->remove(0, 1);
    return c;
  }
  int RxUsed() override { return static_cast<int>(bytes_->size()); }
  void WaitForInput(int) override {}

 private:
  QByteArray* bytes_;
};

TEST(ProgrammerLines, ALineEndsAtCrLfAtLfOrAtCrAlone) {
  const std::pair<QByteArray, QList<QByteArray>> cases[] = {
      {"ID\r\nRDY\r\n", {"ID", "RDY"}},
      {"ID\nRDY\n", {"ID", "RDY"}},
      {"ID\rRDY\r", {"ID", "RDY"}},
      {"A\r\n\r\nB\n", {"A", "", "B"}},  // an empty line between
      {"A\n\rB\r", {"A", "", "B"}},      // LF then CR: two line ends
      {"ID\r\nRD", {"ID", "RD"}},        // part of a line at the time-out
      {QByteArray(60, 'x') + "\r\n", {QByteArray(49, 'x'), QByteArray(11, 'x')}},  // 49 characters a reply
      // The line end of a line of 49 characters ends that line, not an empty one.
      {QByteArray(49, 'x') + "\r\nB\r\n", {QByteArray(49, 'x'), "B"}},
      {QByteArray(49, 'x') + "\nB\n", {QByteArray(49, 'x'), "B"}},
      {QByteArray(49, 'x') + "\r\n\r\n", {QByteArray(49, 'x'), ""}},
      // NUL fill after a line end, XOFF and XON pacing the line: no characters of a line.
      {QByteArray("ID\r\n\0\0\0RDY\r\0\0\n", 13), {"ID", "RDY"}},
      {"\x13\x11OK\x13\x11\r\n", {"OK"}},
  };
  for (const auto& [arrived, lines] : cases) {
    SCOPED_TRACE(arrived.toStdString());
    QByteArray bytes = arrived;
    SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<ArrivedBytes>(&bytes)));
    ProgrammerLines reader(*port);
    QList<QByteArray> read;
    for (Reply line = reader.Next(0); line.received; line = reader.Next(0)) read.append(line.text);
    EXPECT_EQ(read, lines);
  }
}

// Lines arriving in pieces, read after each piece: a line ended by CR is
// taken at once and the LF of its CR LF, coming later, is no line of its own;
// a line cut by a read's time-out is given as far as it came, then whole by
// the read that gets its end.
TEST(ProgrammerLines, ALineArrivingInPiecesIsReadWhole) {
  struct Line {
    QByteArray text;
    bool partial;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<QByteArray, std::vector<Line>>> pieces;  // each piece, and the lines read after it
  };
  const Case cases[] = {
      {"the LF of a CR LF later", {{"OK\r", {{"OK", false}}}, {"\nNEXT\r\n", {{"NEXT", false}}}}},
      {"an answer cut", {{"PR", {{"PR", true}}}, {"", {}}, {"OGRAMMED\r\n", {{"PROGRAMMED", false}}}}},
      {"an answer cut before its CR LF",
       {{"DONE", {{"DONE", true}}}, {"\r\nNEXT\r\n", {{"DONE", false}, {"NEXT", false}}}}},
      {"a full line, its CR LF later", {{QByteArray(49, 'x'), {{QByteArray(49, 'x'), false}}}, {"\r\n", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes;
    SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<ArrivedBytes>(&bytes)));
    ProgrammerLines reader(*port);
    for (const auto& [piece, lines] : c.pieces) {
      bytes += piece;
      std::vector<Line> read;
      for (Reply line = reader.Next(0); line.received; line = reader.Next(0)) {
        read.push_back({line.text, line.partial});
        if (line.partial) break;  // the rest is still to come
      }
      ASSERT_EQ(read.size(), lines.size()) << piece.toStdString();
      for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].text, lines[i].text);
        EXPECT_EQ(read[i].partial, lines[i].partial);
      }
    }
  }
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
    // The programmers' own bounds, so that a busy wait that never ends shows.
    const CPPromBlow::ProgrammerTimes own;
    times.settingLimitMs = own.settingLimitMs;
    times.clearRamLimitMs = own.clearRamLimitMs;
    times.blankCheckLimitMs = own.blankCheckLimitMs;
    times.verifyLimitMs = own.verifyLimitMs;
    times.programLimitMs = own.programLimitMs;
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
    EXPECT_EQ(ReceivedWhole(peer), dataMan ? kReset : QByteArray());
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
      // A line of 49 characters and its line end are one line, not that line
      // and an empty one, which would match an empty response.
      {"an error of 49 characters where an empty line is the response",
       false,
       [](SerialProgrammersTest& t) {
         t.options_->SetVerifyRes({});
         t.elan_.SetAnswer("VF", {"ERROR 06 VERIFY FAILED AT 0000" + QByteArray(19, '.')});
       },
       {kVerifyFailed, kMayNotBeProgrammed}},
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

// What a programmer says beside its answer: a banner, a status, menu or
// checksum line, its own prompt, NUL fill, flow-control bytes, its command
// sent back in capitals, also a word of failure or a "?" in the same reply,
// leave the run to its answers: it programs the device.
TEST_F(SerialProgrammersTest, LinesBesideTheAnswerLeaveTheRunToItsAnswers) {
  struct Row {
    const char* name;
    bool dataMan;
    std::function<void(SerialProgrammersTest&)> say;
    std::vector<int> shown;
  };
  const std::vector<int> programmed{kProgrammingSuccessful};
  const Row rows[] = {
      {"an Elan's banner of two lines", false,
       [](SerialProgrammersTest& t) { t.elan_.SetAnswer("CR", {"ELAN 5000 REMOTE\r\nFIRMWARE V2.31"}); },
       programmed},
      {"an Elan whose answer is its prompt", false,
       [](SerialProgrammersTest& t) {
         t.options_->SetSelectIntelRes(QStringLiteral(">"));
         t.elan_.SetAnswer("F83", {">"});
       },
       programmed},
      {"an Elan's own prompt behind its answer", false,
       [](SerialProgrammersTest& t) { t.elan_.SetAnswer("F83", {"F83 INTEL\r\nELAN>"}); }, programmed},
      {"an Elan's checksum of the image", false,
       [](SerialProgrammersTest& t) {
         t.elan_.SetInputData("LH", "DONE 64 BYTES\r\nCHECKSUM 3F2A", "ERROR 07 CHECKSUM");
       },
       programmed},
      {"an Elan's XON behind its answer", false,
       [](SerialProgrammersTest& t) {
         t.elan_.SetInputData("LH", "DONE 64 BYTES\r\n\x11", "ERROR 07 CHECKSUM");
       },
       programmed},
      {"an Elan's command sent back in capitals", false,
       [](SerialProgrammersTest& t) {
         t.options_->SetProgPromCmd(QStringLiteral("pg"));
         t.elan_.SetAnswer("pg", {"PG\r\nPROGRAMMED"});
       },
       programmed},
      {"an Elan's checksum behind the verification", false,
       [](SerialProgrammersTest& t) { t.elan_.SetAnswer("VF", {"VERIFIED\r\nSUM=1A2B"}); }, programmed},
      {"an Elan's failure in small letters behind the verification", false,
       [](SerialProgrammersTest& t) { t.elan_.SetAnswer("VF", {"VERIFIED\r\nverify failed at 0010"}); },
       programmed},
      {"an Elan's question mark behind the data format", false,
       [](SerialProgrammersTest& t) { t.elan_.SetAnswer("F83", {"F83 INTEL\r\n?"}); }, programmed},
      {"a DataMan's banner of two lines", true,
       [](SerialProgrammersTest& t) { t.dataMan_.SetAnswer("H", {"DATAMAN S4\r\nVERSION 3.02"}); },
       programmed},
      {"a DataMan's data formats shown with a hint line", true,
       [](SerialProgrammersTest& t) {
         t.dataMan_.SetFormats({"MOTOROLA S\r\nSPACE=NEXT CR=SELECT", "TEKHEX\r\nSPACE=NEXT CR=SELECT",
                                "INTEL 80806\r\nSPACE=NEXT CR=SELECT"});
       },
       programmed},
      {"a DataMan's device menu", true,
       [](SerialProgrammersTest& t) { t.dataMan_.SetAnswer("SD", {"MANUFACTURER ?\r\nDEVICE?"}); },
       programmed},
      {"a DataMan's RAM fill form", true,
       [](SerialProgrammersTest& t) {
         t.dataMan_.SetAnswer("RF", {"FILL FROM 0000 TO FFFF\r\nRAM FILLED FF"});
       },
       programmed},
      {"a DataMan's prompt behind the image's answer", true,
       [](SerialProgrammersTest& t) { t.dataMan_.SetInputData("LI", "OK\r\nRAM=", "ERR 07"); }, programmed},
      {"a DataMan's checksum behind the verification", true,
       [](SerialProgrammersTest& t) { t.dataMan_.SetAnswer("VF", {"VERIFY OK\r\nSUM=1A2B"}); }, programmed},
      {"an Elan's answer after NUL fill", false,
       [](SerialProgrammersTest& t) { t.elan_.SetAnswer("PG", {QByteArray("\0\0\0PROGRAMMED", 13)}); },
       programmed},
      // The answer's first characters in one read, its rest in a later one
      // after a read that got nothing: the whole line is the answer.
      {"an Elan's answer in two pieces, then an error line", false,
       [](SerialProgrammersTest& t) {
         t.elan_.SetAnswer("PG", {"PROGR\x01"
                                  "AMMED\r\nERROR 05 DEVICE"});
         t.elan_.SplitRepliesAt('\x01', 40);
       },
       programmed},
      {"an Elan pacing the line with XOFF, then XON and its answer after its busy time", false,
       [](SerialProgrammersTest& t) {
         t.elan_.SetCommandBusyMs("PG", 0);
         t.elan_.SetAnswer("PG", {"\x13\x01\x11PROGRAMMED"});
         t.elan_.SplitRepliesAt('\x01', 300);
       },
       programmed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dialogs_->animations = 0;  // each run's own dialog steps, before its Cancel in a stuck run
    row.dataMan ? UseDataMan() : UseElan();
    const QByteArray file = WriteImage();
    row.say(*this);
    Ui().ClearRecord();
    if (row.shown.size() > 1) Ui().AnswerNext(row.shown.front(), kAnswerCancel);
    const std::uint8_t result = RunDriver();
    EXPECT_EQ(Shown(), row.shown);
    Ui().CheckAllAnswersUsed();
    elan_.SplitRepliesAt(0, 0);
    if (row.shown != programmed) continue;
    EXPECT_EQ(result, 0);
    EXPECT_EQ((row.dataMan ? static_cast<SimulatedProgrammer&>(dataMan_) : elan_).LoadedFile(), file);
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
  const QByteArray received = ReceivedWhole(dataMan_);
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
  EXPECT_EQ(ReceivedWhole(dataMan_).count(kReset), 3);
  EXPECT_EQ(dataMan_.CommandCount("LI"), 1);
}

TEST_F(SerialProgrammersTest, DataManFormatPagingStopsAfterTwentyBlanks) {
  UseDataMan();
  WriteImage();
  dataMan_.SetFormats({"MOTOROLA S", "TEKHEX"});
  EXPECT_EQ(RunDriver(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kSelectIntelFailed});
  // The simulator may still be reading the last blanks when the driver returns.
  const QByteArray received = ReceivedWhole(dataMan_);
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
