// When a serial programmer's answers come, whether it echoes its commands
// and how it ends its lines must not change the outcome: every action of both
// programmers is answered at once, a little later, after the programmer has
// been busy or shortly before the action's bound, by a programmer that echoes
// each command line, some or none, rightly or wrongly, also where the echo
// reads like the right answer or the answer is the command's own text (with a
// status line behind it once the programmer has shown that it does not
// echo); with empty lines, a prompt, a banner or one to five lines of a page
// of format names before its answers, answers or echoes cut by a read's
// time-out or longer than a reply holds, and answers at the edge of what
// matches or ending with blanks. A reply line that begins like the response accepts the action
// whatever other lines come with it: a banner, a status or count line, an
// error line right behind the answer or well after it. A programmer that
// only echoes, or only sends empty lines, fails the action within its bound.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "linksim/ProgrammerLinkTest.h"

namespace {

constexpr int kSelectDeviceFailed = 42163;

enum class Peer { kElan, kDataMan };
enum class When { kAtOnce, kAfterFirstRead, kAfterBusyTime, kNearBound };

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

// The table's own bounds for the busy waits, far shorter than the
// programmers' (minutes for programming), each its own so that a row shows
// its action waits for its own; all well past kBusyMs.
CPPromBlow::ProgrammerTimes TableTimes() {
  CPPromBlow::ProgrammerTimes t = QuarterTimes();
  t.settingLimitMs = 400;
  t.clearRamLimitMs = 450;
  t.blankCheckLimitMs = 500;
  t.verifyLimitMs = 550;
  t.programLimitMs = 600;
  return t;
}

using Limit = int CPPromBlow::ProgrammerTimes::*;
using Times = CPPromBlow::ProgrammerTimes;

// One action as the table drives it.
struct Step {
  const char* name;
  const char* heard;     // the command as the programmer acts on it (and the options' command)
  const char* response;  // the options' response
  const char* right;     // an answer that matches the options' response
  const char* wrong;     // one that does not
  int message;           // shown when the action fails
  bool inLoop;           // blank check, programming or verification: OK would try another device
  // The latest answer the action's reads take in: after its busy wait, or
  // within its reads where it has none.
  int lateMs;
  // Without an answer: the action's busy wait ends at this bound (none: the
  // action has no busy wait), and its reads after it (or all its reads,
  // from the command, the end of the image for "Input Data") take this long.
  Limit limit;
  int readsMs;
};

// The Elan's command set: each command is answered with one line.
const Step kElanSteps[] = {
    {"CarriageReturn", "CR", "ELA", "ELAN 5000 REMOTE", "ERROR 01", kNotResponding, false, 150, nullptr, 225},
    {"SelectIntel", "F82", "FOR", "FORMAT INTEL 8086", "ERROR 02 FORMAT", kSelectIntelFailed, false, kBusyMs,
     &Times::settingLimitMs, 50},
    {"Device512", "D27C512", "DEV", "DEVICE 27C512", "ERROR 03 DEVICE", kSelect512Failed, false, kBusyMs,
     &Times::settingLimitMs, 150},
    {"ClearRam", "RF00", "RAM", "RAM FILLED", "ERROR 04 RAM", kClearRamFailed, false, kBusyMs,
     &Times::clearRamLimitMs, 150},
    {"InputData", "LH", "DON", "DONE", "ERROR 08 LOAD", kDownloadFailed, false, 100, nullptr, 150},
    {"BlankCheck", "BC", "BLA", "BLANK OK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs,
     &Times::blankCheckLimitMs, 150},
    {"ProgramProm", "PG", "PRO", "PROGRAMMED", "ERROR 05 PROGRAM", kProgramFailed, true, kBusyMs,
     &Times::programLimitMs, 150},
    {"Verify", "VF", "VER", "VERIFIED", "ERROR 06 VERIFY", kVerifyFailed, true, kBusyMs,
     &Times::verifyLimitMs, 150},
};

// The DataMan's: some commands go as their first two characters, the data
// format is paged to with blanks (each page must show within its reads), the
// device must come back whole, the device loop's answers end with "RAM=".
const Step kDataManSteps[] = {
    {"CarriageReturn", "H", "DAT", "DATAMAN S4", "ERROR 01", kNotResponding, false, 150, nullptr, 225},
    // Twenty pages of a blank, two reads and a pause after the first reads and pause.
    {"SelectIntel", "FI", "INTEL", "", "", kSelectIntelFailed, false, 37, nullptr, 2125},
    {"SelectDevice", "SD", "DEV", "DEVICE?", "ERROR 09", kSelectDeviceFailed, false, kBusyMs,
     &Times::settingLimitMs, 200},
    {"Device512", "0512", "27C512", "27C512", "27C256", kSelect512Failed, false, kBusyMs,
     &Times::settingLimitMs, 275},
    {"ClearRam", "RF", "RAM", "RAM FILLED FF", "ERROR 04", kClearRamFailed, false, kBusyMs,
     &Times::clearRamLimitMs, 200},
    {"InputData", "LI", "OK", "OK", "ERR 08", kDownloadFailed, false, kBusyMs, nullptr, 500},
    {"BlankCheck", "BC", "BLA", "BLANK OK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs,
     &Times::blankCheckLimitMs, 325},
    {"ProgramProm", "PG", "PRO", "PROGRAM OK", "ERROR 05", kProgramFailed, true, kBusyMs,
     &Times::programLimitMs, 325},
    {"Verify", "VF", "VER", "VERIFY OK", "ERROR 06", kVerifyFailed, true, kBusyMs, &Times::verifyLimitMs,
     325},
};

// Command sets whose responses begin like the commands, so that the echo of
// a command matches its response; the right answers read otherwise than the
// commands, except where a command goes as two characters and its answer
// must be those two.
const Step kElanAlikeSteps[] = {
    {"CarriageReturn", "IDN", "IDN", "IDN ELAN 5000 REMOTE", "ERROR 01", kNotResponding, false, 150, nullptr,
     225},
    {"SelectIntel", "F83", "F83", "F83 INTEL", "ERROR 02 FORMAT", kSelectIntelFailed, false, kBusyMs,
     &Times::settingLimitMs, 50},
    {"Device512", "DEV27C512", "DEV", "DEVICE 27C512", "ERROR 03 DEVICE", kSelect512Failed, false, kBusyMs,
     &Times::settingLimitMs, 150},
    {"ClearRam", "RAM FF", "RAM", "RAM FILLED", "ERROR 04 RAM", kClearRamFailed, false, kBusyMs,
     &Times::clearRamLimitMs, 150},
    {"InputData", "LOAD", "LOA", "LOADED", "ERROR 08 LOAD", kDownloadFailed, false, 100, nullptr, 150},
    {"BlankCheck", "BLANK", "BLA", "BLANK OK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs,
     &Times::blankCheckLimitMs, 150},
    {"ProgramProm", "PROG", "PRO", "PROGRAMMED", "ERROR 05 PROGRAM", kProgramFailed, true, kBusyMs,
     &Times::programLimitMs, 150},
    {"Verify", "VERIFY", "VER", "VERIFIED", "ERROR 06 VERIFY", kVerifyFailed, true, kBusyMs,
     &Times::verifyLimitMs, 150},
};

const Step kDataManAlikeSteps[] = {
    {"CarriageReturn", "DMS", "DMS", "DMS DATAMAN S4", "ERROR 01", kNotResponding, false, 150, nullptr, 225},
    {"SelectIntel", "INT", "INT", "", "", kSelectIntelFailed, false, 37, nullptr, 2125},
    {"SelectDevice", "SD", "SD", "SD", "ERROR 09", kSelectDeviceFailed, false, kBusyMs,
     &Times::settingLimitMs, 200},
    {"Device512", "27C512", "27C512", "27C512", "27C256", kSelect512Failed, false, kBusyMs,
     &Times::settingLimitMs, 275},
    {"ClearRam", "RF", "RF", "RF", "ERROR 04", kClearRamFailed, false, kBusyMs, &Times::clearRamLimitMs, 200},
    {"InputData", "LDI", "LDI", "LDI OK", "ERR 08", kDownloadFailed, false, kBusyMs, nullptr, 500},
    {"BlankCheck", "BLANK", "BLA", "BLANK OK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs,
     &Times::blankCheckLimitMs, 325},
    {"ProgramProm", "PROG", "PRO", "PROGRAM OK", "ERROR 05", kProgramFailed, true, kBusyMs,
     &Times::programLimitMs, 325},
    {"Verify", "VERIFY", "VER", "VERIFY OK", "ERROR 06", kVerifyFailed, true, kBusyMs, &Times::verifyLimitMs,
     325},
};

// Command sets whose right answers are the command texts themselves.
const Step kElanSelfSteps[] = {
    {"CarriageReturn", "IDN", "IDN", "IDN", "ERROR 01", kNotResponding, false, 150, nullptr, 225},
    {"SelectIntel", "F83", "F83", "F83", "ERROR 02 FORMAT", kSelectIntelFailed, false, kBusyMs,
     &Times::settingLimitMs, 50},
    {"Device512", "DEV27C512", "DEV27C512", "DEV27C512", "ERROR 03 DEVICE", kSelect512Failed, false, kBusyMs,
     &Times::settingLimitMs, 150},
    {"ClearRam", "RAM FF", "RAM FF", "RAM FF", "ERROR 04 RAM", kClearRamFailed, false, kBusyMs,
     &Times::clearRamLimitMs, 150},
    {"InputData", "LOAD", "LOAD", "LOAD", "ERROR 08 LOAD", kDownloadFailed, false, 100, nullptr, 150},
    {"BlankCheck", "BLANK", "BLANK", "BLANK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs,
     &Times::blankCheckLimitMs, 150},
    {"ProgramProm", "PROG", "PROG", "PROG", "ERROR 05 PROGRAM", kProgramFailed, true, kBusyMs,
     &Times::programLimitMs, 150},
    {"Verify", "VERIFY", "VERIFY", "VERIFY", "ERROR 06 VERIFY", kVerifyFailed, true, kBusyMs,
     &Times::verifyLimitMs, 150},
};

const Step kDataManSelfSteps[] = {
    {"CarriageReturn", "DMS", "DMS", "DMS", "ERROR 01", kNotResponding, false, 150, nullptr, 225},
    {"SelectIntel", "INT", "INT", "", "", kSelectIntelFailed, false, 37, nullptr, 2125},
    {"SelectDevice", "SD", "SD", "SD", "ERROR 09", kSelectDeviceFailed, false, kBusyMs,
     &Times::settingLimitMs, 200},
    {"Device512", "27C512", "27C512", "27C512", "27C256", kSelect512Failed, false, kBusyMs,
     &Times::settingLimitMs, 275},
    {"ClearRam", "RF", "RF", "RF", "ERROR 04", kClearRamFailed, false, kBusyMs, &Times::clearRamLimitMs, 200},
    {"InputData", "LDI", "LDI", "LDI", "ERR 08", kDownloadFailed, false, kBusyMs, nullptr, 500},
    {"BlankCheck", "BLANK", "BLANK", "BLANK", "NOT BLANK", kBlankCheckFailed, true, kBusyMs,
     &Times::blankCheckLimitMs, 325},
    {"ProgramProm", "PROG", "PROG", "PROG", "ERROR 05", kProgramFailed, true, kBusyMs, &Times::programLimitMs,
     325},
    {"Verify", "VERIFY", "VERIFY", "VERIFY", "ERROR 06", kVerifyFailed, true, kBusyMs, &Times::verifyLimitMs,
     325},
};

const QByteArrayList kFormats = {"MOTOROLA S", "TEKHEX", "INTEL 80806"};

// A page of the data formats a programmer may list before an answer; none
// begins like any response of the table.
const QByteArrayList kFormatPage = {"MOTOROLA S", "TEKHEX", "JEDEC", "BINARY", "ASCII HEX"};
// The first n lines of the page, each ended.
QByteArray PageLines(int n) {
  QByteArray lines;
  for (const QByteArray& line : kFormatPage.mid(0, n)) lines += line + "\r\n";
  return lines;
}
// A programmer's banner ahead of its first answer.
const QByteArray kBanner = "PROGRAMMER V3.21\r\n? FOR HELP\r\n>\r\n";

enum class Commands {
  kOwn,
  kAlike,
  kSelf,
  // The first action answered otherwise than its command, so that the
  // programmer has shown it does not echo; the others with their commands' own text.
  kSelfAfterNoEcho,
};

std::vector<Step> StepsOf(Peer peer, Commands commands = Commands::kOwn) {
  auto all = [](const auto& steps) { return std::vector<Step>(std::begin(steps), std::end(steps)); };
  if (commands == Commands::kAlike)
    return peer == Peer::kElan ? all(kElanAlikeSteps) : all(kDataManAlikeSteps);
  if (commands == Commands::kSelf) return peer == Peer::kElan ? all(kElanSelfSteps) : all(kDataManSelfSteps);
  if (commands == Commands::kSelfAfterNoEcho) {
    std::vector<Step> steps = StepsOf(peer, Commands::kSelf);
    steps.front() = StepsOf(peer).front();
    return steps;
  }
  return peer == Peer::kElan ? all(kElanSteps) : all(kDataManSteps);
}

int DelayMs(When when, const Step& step) {
  switch (when) {
    case When::kAtOnce: return 0;
    case When::kAfterFirstRead: return std::min(kAfterFirstReadMs, step.lateMs);
    case When::kAfterBusyTime: return step.lateMs;
    case When::kNearBound: return step.limit ? TableTimes().*step.limit - 75 : step.lateMs;
  }
  return 0;
}

// How the programmer sends its lines, all through the run.
enum class Style {
  kPlain,
  kEchoesFirstOnly,    // echoes its first command only
  kEchoesAllButFirst,  // echoes every command but its first
  kEchoEndsCr,         // its echoes end with CR alone, its other lines with CR LF
  kEchoCrLfAnswersLf,  // its echoes end with CR LF, its other lines with LF alone
  kSplitEcho,          // an echo's first two characters, the rest a while later
  kBlankLinesFirst,    // two empty lines before each answer
  kPromptFirst,        // a line ">" before each answer
  kSplitAnswer,        // an answer's first two characters, the rest a while later
  kSplitCrLf,          // the CR ending a line, its LF a while later
  kLongAnswer,         // each answer goes on past 49 characters
  // The answers at the edge of the response: a right one only the first
  // three characters of the response (all of it where it is shorter, or
  // compared whole), a wrong one differing from it in the third (one
  // character longer where compared whole).
  kEdgeOfMatch,
  kTrailingBlanksAndCr,  // each answer ends with blanks and a CR before its line end
  kPageFirst,            // a page of five format names before each answer (and each format shown)
  kBannerFirst,          // a banner of three lines before the first action's answer
};

// A pause within a reply, past the first read of an action.
constexpr int kSplitMs = 40;
constexpr char kSplitMark = '\x01';

// What the programmer does at the row's step.
enum class Fault {
  kWrong,       // answers wrongly
  kEchoOnly,    // echoes the command and answers nothing
  kBlankLines,  // sends empty lines only
  // Answers rightly and sends another line in the same reply (the DataMan:
  // with the Intel format's page, and before its prompt in the device loop).
  // A reply line that begins like the response accepts the action, whatever
  // the programmer's other lines say: each of these is accepted.
  kRightThenError,        // an error line right behind the right answer
  kRightThenLateError,    // an error line well after it: past some actions' reads, into the next action's
  kRightBesideOtherLine,  // one of kOtherLines, before or behind the right answer
  kRightAfterPage,        // the first lines of kFormatPage (one to five), then the right answer
  // A programmer still at work after its first lines: three lines of
  // kFormatPage, then nothing for kSilenceMs, longer than any of the step's
  // reads, then the right answer, within the step's bound.
  kRightAfterSilence,
  // The right answer's first two characters, then nothing for kSilenceMs, then its rest.
  kRightSplitBySilence,
};

// Whether the row's step is accepted.
bool Accepted(Fault fault) {
  return fault == Fault::kRightThenError || fault == Fault::kRightThenLateError ||
         fault == Fault::kRightBesideOtherLine || fault == Fault::kRightAfterPage ||
         fault == Fault::kRightAfterSilence || fault == Fault::kRightSplitBySilence;
}

// The error line a programmer sends behind a right answer.
const QByteArray kErrorLine = "ERROR 05 DEVICE";
// How long after the right answer the late error line follows (600 ms at the programmers' own times).
constexpr int kLateErrorMs = 150;
constexpr char kLateMark = '\x02';
// The programmer's quiet spell in the middle of its reply (1.2 s at the
// programmers' own times): past the step's longest read, within its bound.
constexpr int kSilenceMs = 300;
// Whether a quiet spell of kSilenceMs past the step's reads fits in its bound:
// a step with a busy wait, or whose reads last long enough (the DataMan's
// "Input Data"); not the data-format paging, whose rounds each take one page.
bool SilenceFits(const Step& step) {
  const int bound = step.limit ? TableTimes().*step.limit : step.readsMs;
  return bound >= kSilenceMs + 100 && QByteArray(step.name) != "SelectIntel";
}

// Lines working programmers send beside their answers: banners, prompts,
// status and count lines. Some hold words that could read as a failure.
struct OtherLine {
  const char* name;
  const char* text;
  bool before;  // sent before the answer, else behind it
};
const OtherLine kOtherLines[] = {
    {"ZeroErrorsBehind", "0 ERRORS", false},
    {"PressEscToAbortBehind", "PRESS ESC TO ABORT", false},
    {"HelpBannerBefore", "? FOR HELP", true},
    {"NoFaultFoundBehind", "NO FAULT FOUND", false},
    {"NotBusyBehind", "NOT BUSY", false},
    {"NoErrorsBehind", "NO ERRORS", false},
    {"ErrorCountBehind", "ERRORS: 0000", false},
    {"IllegalBitCheckOkBehind", "ILLEGAL BIT CHECK OK", false},
    {"FailPassCountsBehind", "FAIL 0000 PASS 0001", false},
    {"EscAbortsBehind", "ESC = ABORT", false},
};

class ProgrammerAnswersFixture : public ProgrammerLinkTest {
 public:
  SimulatedProgrammer& PeerOf(Peer peer) {
    return peer == Peer::kElan ? static_cast<SimulatedProgrammer&>(elan_) : dataMan_;
  }

  // The programmer's command set in the options and the simulator, each
  // action answered after delayMs(step), the one named `faulty` as `fault`
  // says. With `alone` only the faulty action and those it needs are set
  // (see Row); the others have no command, so they are skipped.
  void Arrange(Peer peer, bool echo, const std::function<int(const Step&)>& delayMs, const char* faulty = "",
               Fault fault = Fault::kWrong, Commands commands = Commands::kOwn, bool alone = false) {
    Attach(PeerOf(peer));
    options_->SetProgrammerType(peer == Peer::kElan ? CPPromBlow::kElan5000 : CPPromBlow::kDataMan);
    SetTexts("", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "");
    SimulatedDataMan::Commands heard;
    for (const Step& step : StepsOf(peer, commands)) {
      const QByteArray name = step.name;
      const bool needed =
          name == faulty || name == "CarriageReturn" || name == "InputData" || name == "ProgramProm";
      if (!alone || needed) SetAction(step, heard);
    }
    if (peer == Peer::kDataMan) dataMan_.SetCommands(heard);
    SimulatedProgrammer& programmer = PeerOf(peer);
    programmer.SetEchoCommands(echo);
    for (const Step& step : StepsOf(peer, commands)) {
      const bool faultHere = QByteArray(step.name) == faulty;
      const QByteArray answer = !faultHere               ? Shaped(peer, step, RightOf(peer, step))
                                : fault == Fault::kWrong ? Shaped(peer, step, WrongOf(peer, step))
                                : Accepted(fault) ? Beside(Shaped(peer, step, RightOf(peer, step)), fault)
                                : fault == Fault::kEchoOnly ? QByteArray()
                                                            : QByteArray("");
      programmer.SetCommandBusyMs(step.heard, delayMs(step));
      if (faultHere && fault == Fault::kBlankLines) {
        // One every busy slice, all through the action's waits.
        const int forMs = (step.limit ? TableTimes().*step.limit : 0) + step.readsMs;
        programmer.SetBlankLines(step.heard, TableTimes().busySliceMs, forMs);
      }
      if (QByteArray(step.name) == "SelectIntel" && peer == Peer::kDataMan) {
        QByteArrayList formats = !faultHere                    ? kFormats
                                 : fault == Fault::kWrong      ? kFormats.mid(0, 2)
                                 : Accepted(fault)             ? kFormats
                                 : fault == Fault::kBlankLines ? QByteArrayList{""}
                                                               : QByteArrayList{};
        if (style_ == Style::kEdgeOfMatch && (!faultHere || fault == Fault::kWrong))
          formats = kFormats.mid(0, 2) << (faultHere ? WrongOf(peer, step) : RightOf(peer, step));
        if (style_ == Style::kSplitAnswer && !faultHere) {
          // The Intel format first shows cut: where its rest comes only after
          // the next blank has gone, the format then shown is another; the
          // Intel format shows whole later.
          formats = {kFormats.at(0), Shaped(peer, step, kFormats.at(2)), kFormats.at(1), kFormats.at(2)};
        } else if (!faultHere || fault == Fault::kWrong || Accepted(fault)) {
          for (QByteArray& format : formats) format = Shaped(peer, step, format);
        }
        if (faultHere && Accepted(fault)) formats.last() = Beside(formats.last(), fault);
        dataMan_.SetFormats(formats);
      } else if (QByteArray(step.name) == "InputData") {
        programmer.SetInputData(step.heard, answer, "ERROR 07 CHECKSUM");
      } else {
        programmer.SetAnswer(step.heard, {answer});
      }
    }
    if (fault == Fault::kRightThenLateError) programmer.SplitRepliesAt(kLateMark, kLateErrorMs);
    if (fault == Fault::kRightAfterSilence || fault == Fault::kRightSplitBySilence)
      programmer.SplitRepliesAt(kLateMark, kSilenceMs);
  }

  // A right answer with what the row's programmer sends beside it.
  QByteArray Beside(const QByteArray& right, Fault fault) const {
    switch (fault) {
      case Fault::kRightThenError: return right + "\r\n" + kErrorLine;
      case Fault::kRightThenLateError: return right + "\r\n" + kLateMark + kErrorLine;
      case Fault::kRightBesideOtherLine:
        return other_.before ? other_.text + QByteArray("\r\n") + right : right + "\r\n" + other_.text;
      case Fault::kRightAfterPage: return PageLines(pageLines_) + right;
      case Fault::kRightAfterSilence: return PageLines(3) + kLateMark + right;
      case Fault::kRightSplitBySilence: return right.left(2) + kLateMark + right.mid(2);
      default: return right;
    }
  }

  // The DataMan's device must come back whole.
  static bool ComparedWhole(Peer peer, const Step& step) {
    return peer == Peer::kDataMan && QByteArray(step.name) == "Device512";
  }

  // The row's right and wrong answers to the step.
  QByteArray RightOf(Peer peer, const Step& step) const {
    if (style_ != Style::kEdgeOfMatch) return step.right;
    const QByteArray response = step.response;
    return ComparedWhole(peer, step) ? response : response.left(3);
  }
  QByteArray WrongOf(Peer peer, const Step& step) const {
    if (style_ != Style::kEdgeOfMatch) return step.wrong;
    const QByteArray response = step.response;
    // A response of fewer than three characters ends the text its answer is held against.
    if (ComparedWhole(peer, step) || response.size() < 3) return response + "A";
    return response.left(2) + (response.at(2) == 'X' ? "Y" : "X");
  }

  // An answer as the row's style sends it.
  QByteArray Shaped(Peer peer, const Step& step, const QByteArray& answer) const {
    switch (style_) {
      case Style::kBlankLinesFirst: return "\r\n\r\n" + answer;
      case Style::kPromptFirst: return ">\r\n" + answer;
      case Style::kSplitAnswer: return answer.left(2) + kSplitMark + answer.mid(2);
      case Style::kLongAnswer:
        // The DataMan's device must come back whole; a response of fewer than
        // three characters ends the text its answer is held against.
        if (ComparedWhole(peer, step) || qstrlen(step.response) < 3) return answer;
        return answer + " " + QByteArray(60, '-');
      case Style::kTrailingBlanksAndCr:
        // A response of fewer than three characters ends the text its answer is held against.
        return qstrlen(step.response) < 3 ? answer : answer + "  \r";
      case Style::kPageFirst: return PageLines(5) + answer;
      case Style::kBannerFirst: return QByteArray(step.name) == "CarriageReturn" ? kBanner + answer : answer;
      default: return answer;
    }
  }

  // The row's style, after its line ends.
  void ApplyStyle(Peer peer, Commands commands) {
    SimulatedProgrammer& programmer = PeerOf(peer);
    const std::vector<Step> steps = StepsOf(peer, commands);
    QByteArrayList heard;
    for (const Step& step : steps) heard.append(step.heard);
    switch (style_) {
      case Style::kEchoesFirstOnly: programmer.SetEchoCommands(true, heard.mid(0, 1)); break;
      case Style::kEchoesAllButFirst: programmer.SetEchoCommands(true, heard.mid(1)); break;
      case Style::kEchoEndsCr: programmer.SendEchoesEndingWith("\r"); break;
      case Style::kEchoCrLfAnswersLf:
        programmer.SendEchoesEndingWith("\r\n");
        programmer.SendLinesEndingWith("\n");
        break;
      case Style::kSplitAnswer: programmer.SplitRepliesAt(kSplitMark, kSplitMs); break;
      case Style::kSplitEcho:
        programmer.SplitRepliesAt(kSplitMark, kSplitMs);
        programmer.SplitEchoes(true);
        break;
      case Style::kSplitCrLf:
        programmer.SendLinesEndingWith(QByteArray("\r") + kSplitMark + "\n");
        programmer.SplitRepliesAt(kSplitMark, kSplitMs);
        break;
      default: break;
    }
  }

  Style style_ = Style::kPlain;
  OtherLine other_ = kOtherLines[0];  // the line beside the answer (kRightBesideOtherLine)
  int pageLines_ = 0;                 // the lines before the answer (kRightAfterPage)

  // The step's command and response in the options; its command as the DataMan hears it.
  void SetAction(const Step& step, SimulatedDataMan::Commands& heard) {
    const QString command = QString::fromLatin1(step.heard);
    const QString response = QString::fromLatin1(step.response);
    CDToolOptions& o = *options_;
    const QByteArray name = step.name;
    if (name == "CarriageReturn") {
      o.SetCarriageReturnCmd(command), o.SetCarriageReturnRes(response), heard.carriageReturn = step.heard;
    } else if (name == "SelectIntel") {
      o.SetSelectIntelCmd(command), o.SetSelectIntelRes(response), heard.selectIntel = step.heard;
    } else if (name == "SelectDevice") {
      o.SetSelectDeviceCmd(command), o.SetSelectDeviceRes(response), heard.selectDevice = step.heard;
    } else if (name == "Device512") {
      o.Set512DeviceCmd(command), o.Set512DeviceRes(response), heard.device512 = step.heard;
    } else if (name == "ClearRam") {
      o.SetClearRamCmd(command), o.SetClearRamRes(response), heard.clearRam = step.heard;
    } else if (name == "InputData") {
      o.SetInputDataCmd(command), o.SetInputDataRes(response), heard.inputData = step.heard;
    } else if (name == "BlankCheck") {
      o.SetBlankCheckCmd(command), o.SetBlankCheckRes(response), heard.blankCheck = step.heard;
    } else if (name == "ProgramProm") {
      o.SetProgPromCmd(command), o.SetProgPromRes(response), heard.progProm = step.heard;
    } else if (name == "Verify") {
      o.SetVerifyCmd(command), o.SetVerifyRes(response), heard.verify = step.heard;
    }
  }

  // formatChosen: the DataMan's data format was chosen (its action was not skipped).
  void ExpectProgrammed(Peer peer, const QByteArray& file, bool formatChosen = true) {
    EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
    if (peer == Peer::kDataMan && formatChosen) {
      // The carriage return took the Intel format, not one shown after it.
      QByteArray taken = dataMan_.TakenFormat().replace(QByteArray(1, kSplitMark), {});
      CPPromBlow::CleanReply(taken);
      EXPECT_TRUE(taken.contains("INT")) << taken.toStdString();
    }
    EXPECT_EQ(PeerOf(peer).LoadedFile(), file);
    EXPECT_FALSE(PeerOf(peer).ImageFaulty());
  }
};

// --- The table ---------------------------------------------------------------

enum class LineEnds { kCrLf, kLf, kCr };

struct Row {
  Peer peer;
  bool echo;
  When when;
  std::optional<Step> step;  // the step at fault; none: every answer is right
  Fault fault = Fault::kWrong;
  Commands commands = Commands::kOwn;
  LineEnds ends = LineEnds::kCrLf;
  // The step at fault runs with only the actions it needs: the first, which
  // shows whether the programmer echoes, and the image and programming,
  // without which no run starts (the others are skipped); only the step at
  // fault answers at `when`, the others at once.
  bool alone = false;
  Style style = Style::kPlain;
  OtherLine other = kOtherLines[0];  // the line beside the answer (Fault::kRightBesideOtherLine)
  int pageLines = 0;                 // the lines before the answer (Fault::kRightAfterPage)
};

Row Styled(Row row, Style style) {
  row.style = style;
  return row;
}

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
  // A right answer and an error line behind it in the same reply, on every
  // step of both programmers, echoed or not, at once or after the programmer
  // has been busy (where a step has no busy wait, the answer then comes in
  // its last read, and the error line only behind it): the right answer
  // accepts the step, and the image is programmed.
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    for (const bool echo : {false, true}) {
      for (const When when : {When::kAtOnce, When::kAfterBusyTime}) {
        for (const Step& step : StepsOf(peer))
          rows.push_back({peer, echo, when, step, Fault::kRightThenError});
      }
    }
    // ... whatever ends the lines: the first step after the carriage return and the last.
    for (const LineEnds ends : {LineEnds::kLf, LineEnds::kCr}) {
      for (const Step& step : StepsOf(peer)) {
        const QByteArray name = step.name;
        if (name != "SelectIntel" && name != "Verify") continue;
        rows.push_back({peer, true, When::kAtOnce, step, Fault::kRightThenError, Commands::kOwn, ends, true});
      }
    }
  }
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    for (const Step& step : StepsOf(peer)) {
      // ... and where the error line comes well after the right answer: it
      // neither fails the step nor the next one, which answers rightly too.
      rows.push_back({peer, false, When::kAtOnce, step, Fault::kRightThenLateError, Commands::kOwn,
                      LineEnds::kCrLf, true});
      // A working programmer's other lines beside the right answer, on every step.
      for (const OtherLine& other : kOtherLines) {
        Row row{peer,           false,           When::kAtOnce, step, Fault::kRightBesideOtherLine,
                Commands::kOwn, LineEnds::kCrLf, true};
        row.other = other;
        rows.push_back(row);
      }
    }
  }
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    // One to five lines of a page of format names before the right answer,
    // on every step: however many come, the answer behind them accepts the
    // step (also after the echo, the page and the answer coming once the
    // programmer has been busy).
    for (const Step& step : StepsOf(peer)) {
      for (int lines = 1; lines <= 5; ++lines) {
        Row row{peer,           false,           When::kAtOnce, step, Fault::kRightAfterPage,
                Commands::kOwn, LineEnds::kCrLf, true};
        row.pageLines = lines;
        rows.push_back(row);
      }
      Row row{peer, true, When::kAfterBusyTime, step, Fault::kRightAfterPage, Commands::kOwn, LineEnds::kCrLf,
              true};
      row.pageLines = 5;
      rows.push_back(row);
    }
    // Three lines at once, then a quiet spell longer than any of the step's
    // reads, then the right answer within the step's bound, echoed or not;
    // and a right answer cut by such a spell: each accepts the step.
    for (const Step& step : StepsOf(peer)) {
      if (!SilenceFits(step)) continue;
      for (const bool echo : {false, true}) {
        for (const Fault fault : {Fault::kRightAfterSilence, Fault::kRightSplitBySilence}) {
          rows.push_back({peer, echo, When::kAtOnce, step, fault, Commands::kOwn, LineEnds::kCrLf, true});
        }
      }
    }
    // A programmer that has shown it does not echo (its first answer is no
    // echo of the command) answers with the command's own text and a status
    // line behind it, on every step after the first: the answer accepts the step.
    for (const OtherLine& other : kOtherLines) {
      const QByteArray name = other.name;
      if (name != "NotBusyBehind" && name != "ZeroErrorsBehind") continue;
      for (const Step& step : StepsOf(peer, Commands::kSelfAfterNoEcho)) {
        if (QByteArray(step.name) == "CarriageReturn") continue;
        Row row{peer,
                false,
                When::kAtOnce,
                step,
                Fault::kRightBesideOtherLine,
                Commands::kSelfAfterNoEcho,
                LineEnds::kCrLf,
                true};
        row.other = other;
        rows.push_back(row);
      }
    }
  }
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    // Responses that begin like their commands: right answers after the
    // busy time program, a wrong one after the echo fails, at once or after
    // the busy time.
    for (const bool echo : {false, true}) {
      rows.push_back({peer, echo, When::kAfterBusyTime, std::nullopt, Fault::kWrong, Commands::kAlike});
    }
    for (const When when : {When::kAtOnce, When::kAfterBusyTime}) {
      for (const Step& step : StepsOf(peer, Commands::kAlike)) {
        rows.push_back({peer, true, when, step, Fault::kWrong, Commands::kAlike, LineEnds::kCrLf, true});
      }
    }
    // Only the echo, or only empty lines: each action fails within its bound.
    // The first action's echo, where it reads like the answer, cannot be
    // told from a programmer that answers with its command's text (nothing
    // has shown yet that it echoes): that row uses the own command set.
    for (const Step& step : StepsOf(peer, Commands::kAlike)) {
      const bool first = QByteArray(step.name) == "CarriageReturn";
      const Commands commands = first ? Commands::kOwn : Commands::kAlike;
      const Step at = first ? StepsOf(peer).front() : step;
      rows.push_back({peer, true, When::kAtOnce, at, Fault::kEchoOnly, commands, LineEnds::kCrLf, true});
    }
    for (const Step& step : StepsOf(peer)) {
      rows.push_back(
          {peer, false, When::kAtOnce, step, Fault::kBlankLines, Commands::kOwn, LineEnds::kCrLf, true});
    }
    // Lines ended by LF or CR alone, echoed or not: the echo and the answer
    // come in one read. A wrong answer at the first action with a busy wait.
    for (const LineEnds ends : {LineEnds::kLf, LineEnds::kCr}) {
      for (const bool echo : {false, true}) {
        rows.push_back({peer, echo, When::kAtOnce, std::nullopt, Fault::kWrong, Commands::kOwn, ends});
        for (const Step& step : StepsOf(peer)) {
          if (!step.limit) continue;
          rows.push_back({peer, echo, When::kAtOnce, step, Fault::kWrong, Commands::kOwn, ends, true});
          break;
        }
      }
    }
  }
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    // Programmers as real ones may send their lines: each programs.
    for (const Style style : {Style::kEchoesFirstOnly, Style::kEchoesAllButFirst, Style::kEchoEndsCr,
                              Style::kEchoCrLfAnswersLf, Style::kSplitEcho}) {
      for (const When when : {When::kAtOnce, When::kAfterBusyTime}) {
        rows.push_back(Styled({peer, true, when, std::nullopt}, style));
      }
    }
    for (const Style style : {Style::kBlankLinesFirst, Style::kPromptFirst, Style::kSplitAnswer,
                              Style::kSplitCrLf, Style::kLongAnswer, Style::kEdgeOfMatch,
                              Style::kTrailingBlanksAndCr, Style::kPageFirst, Style::kBannerFirst}) {
      // A line before the answer takes one of the reads of an action without
      // a busy wait ("Input Data" has two): the answer must come with them.
      const When late = style == Style::kPromptFirst ? When::kAtOnce : When::kAfterBusyTime;
      rows.push_back(Styled({peer, false, When::kAtOnce, std::nullopt}, style));
      rows.push_back(Styled({peer, true, late, std::nullopt}, style));
    }
    // ... and a wrong answer after the echo still fails each action: after a
    // prompt or a page of format names, cut by a read's time-out, or
    // differing from the response in its third character (the DataMan's
    // device: one character too many), or ending with blanks.
    for (const Style style : {Style::kPromptFirst, Style::kSplitAnswer, Style::kEdgeOfMatch,
                              Style::kTrailingBlanksAndCr, Style::kPageFirst}) {
      for (const Step& step : StepsOf(peer)) {
        rows.push_back(Styled(
            {peer, true, When::kAtOnce, step, Fault::kWrong, Commands::kOwn, LineEnds::kCrLf, true}, style));
      }
    }
    // Right answers that are the command texts themselves program, echoed or
    // not; a wrong one fails, echoed or not.
    for (const bool echo : {false, true}) {
      rows.push_back({peer, echo, When::kAfterBusyTime, std::nullopt, Fault::kWrong, Commands::kSelf});
      for (const Step& step : StepsOf(peer, Commands::kSelf)) {
        rows.push_back(
            {peer, echo, When::kAtOnce, step, Fault::kWrong, Commands::kSelf, LineEnds::kCrLf, true});
      }
    }
    // A slow echoing programmer: each answer comes shortly before its
    // action's bound; a wrong one then still fails.
    for (const Commands commands : {Commands::kOwn, Commands::kAlike}) {
      rows.push_back({peer, true, When::kNearBound, std::nullopt, Fault::kWrong, commands});
    }
    for (const Step& step : StepsOf(peer)) {
      if (!step.limit) continue;
      rows.push_back(
          {peer, true, When::kNearBound, step, Fault::kWrong, Commands::kOwn, LineEnds::kCrLf, true});
    }
  }
  return rows;
}

std::string NameOf(const Row& row) {
  const char* when[] = {"AtOnce", "AfterFirstRead", "AfterBusyTime", "NearItsBound"};
  const char* styles[] = {"",
                          "EchoesFirstOnly_",
                          "EchoesAllButFirst_",
                          "EchoEndsCr_",
                          "EchoCrLfAnswersLf_",
                          "SplitEcho_",
                          "BlankLinesFirst_",
                          "PromptFirst_",
                          "SplitAnswer_",
                          "SplitCrLf_",
                          "LongAnswer_",
                          "EdgeOfMatch_",
                          "TrailingBlanksAndCr_",
                          "PageFirst_",
                          "BannerFirst_"};
  const char* ends[] = {"", "LF_", "CR_"};
  std::string name = std::string(row.peer == Peer::kElan ? "Elan" : "DataMan") + (row.echo ? "Echoing" : "") +
                     "_" +
                     (row.commands == Commands::kAlike             ? "Alike_"
                      : row.commands == Commands::kSelf            ? "AnswerIsCommand_"
                      : row.commands == Commands::kSelfAfterNoEcho ? "NoEchoShown_AnswerIsCommand_"
                                                                   : "") +
                     ends[static_cast<int>(row.ends)] + styles[static_cast<int>(row.style)];
  if (row.step && row.fault == Fault::kEchoOnly) return name + "EchoOnly_" + row.step->name;
  if (row.step && row.fault == Fault::kBlankLines) return name + "BlankLinesOnly_" + row.step->name;
  if (row.step && row.fault == Fault::kRightThenError)
    return name + when[static_cast<int>(row.when)] + "_RightThenError" + row.step->name;
  if (row.step && row.fault == Fault::kRightThenLateError)
    return name + "RightThenLateError_" + row.step->name;
  if (row.step && row.fault == Fault::kRightBesideOtherLine)
    return name + "Right" + row.other.name + "_" + row.step->name;
  if (row.step && row.fault == Fault::kRightAfterSilence)
    return name + "RightAfterLinesAndSilence_" + row.step->name;
  if (row.step && row.fault == Fault::kRightSplitBySilence)
    return name + "RightCutBySilence_" + row.step->name;
  if (row.step && row.fault == Fault::kRightAfterPage)
    return name + when[static_cast<int>(row.when)] + "_RightAfter" + std::to_string(row.pageLines) +
           "Lines_" + row.step->name;
  return name + when[static_cast<int>(row.when)] + "_" +
         (row.step ? std::string("Wrong") + row.step->name : "AllRight");
}
std::string RowName(const ::testing::TestParamInfo<Row>& info) { return NameOf(info.param); }
void PrintTo(const Row& row, std::ostream* os) { *os << NameOf(row); }

class ProgrammerAnswers : public ProgrammerAnswersFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(ProgrammerAnswers, RightAnswersProgramTheImageAndAWrongOneFailsItsAction) {
  const Row& row = GetParam();
  style_ = row.style;
  other_ = row.other;
  pageLines_ = row.pageLines;
  const char* faulty = row.step ? row.step->name : "";
  Arrange(
      row.peer, row.echo,
      [&row, faulty](const Step& step) {
        return !row.alone || QByteArray(step.name) == faulty ? DelayMs(row.when, step) : 0;
      },
      faulty, row.fault, row.commands, row.alone);
  const char* ends[] = {"\r\n", "\n", "\r"};
  PeerOf(row.peer).SendLinesEndingWith(ends[static_cast<int>(row.ends)]);
  ApplyStyle(row.peer, row.commands);
  const QByteArray file = WriteImage(300);
  const bool fails = row.step && !Accepted(row.fault);
  // A device-loop failure asks whether to try another device: Cancel ends the run.
  if (fails && row.step->inLoop) Ui().AnswerNext(row.step->message, kAnswerCancel);
  const std::uint8_t result = RunDriver(TableTimes());
  const qint64 endMs = SerialClock::Current().NowMs();
  if (!fails) {
    EXPECT_EQ(result, 0);
    ExpectProgrammed(row.peer, file, !row.alone || QByteArray(faulty) == "SelectIntel");
    return;
  }
  EXPECT_EQ(result, 255);
  std::vector<int> expected{row.step->message};
  if (row.step->inLoop) expected.push_back(kMayNotBeProgrammed);
  EXPECT_EQ(Shown(), expected);
  Ui().CheckAllAnswersUsed();
  if (row.fault == Fault::kWrong) return;
  // Nothing but the echo or empty lines: the action ends at its bound, on
  // the serial clock from the command (the image's end line for "Input
  // Data"), and its last reads.
  const qint64 took = endMs - PeerOf(row.peer).CommandAtMs(row.step->heard);
  const int bound = row.step->limit ? TableTimes().*row.step->limit : 0;
  if (row.step->limit) {
    EXPECT_GE(took, bound);
  }
  // The data-format paging's twenty rounds each take a little longer than
  // their waits, the more so on a loaded machine (runs side by side under the
  // sanitizers took up to 17 ms a round). A run held till the user cancels
  // takes many times as long.
  EXPECT_LE(took, bound + row.step->readsMs + 100 + row.step->readsMs / 5);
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

// The simulated Elan's own data-format command and response are alike
// ("F83"), so its echo matches the response: the error that follows it, at
// once or after the programmer has been busy, fails the action.
TEST_F(ProgrammersAtTheirOwnTimes, AnErrorAfterAnEchoLikeTheResponseFailsTheAction) {
  for (const int busyMs : {0, 300}) {
    SCOPED_TRACE(busyMs);
    UseElan();
    elan_.SetEchoCommands(true);
    elan_.SetAnswer("F83", {"ERROR 02 FORMAT"});
    elan_.SetCommandBusyMs("F83", busyMs);
    WriteImage();
    Ui().ClearRecord();
    EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 255);
    EXPECT_EQ(Shown(), std::vector<int>{kSelectIntelFailed});
    EXPECT_EQ(elan_.CommandCount("D27C512"), 0);
  }
}

// Right answers with an error line behind them in the same reply, at the
// programmers' own times: an Elan that answers the data format rightly and
// then reports an error; one that verifies and then reports an error, also
// in a line that begins like the response; a DataMan that programs, or
// verifies, and then reports an error before its prompt. A reply line that
// begins like the response accepts the step, whatever else comes with it:
// the image is programmed.
TEST_F(ProgrammersAtTheirOwnTimes, AnErrorLineBehindTheRightAnswerLeavesTheStepAccepted) {
  struct Case {
    Peer peer;
    const char* command;
    const char* reply;
  };
  const Case cases[] = {
      {Peer::kElan, "FMT INTEL", "FMT OK\r\nERROR 05 DEVICE"},
      {Peer::kElan, "VF", "VERIFIED\r\nERROR 06 VERIFY"},
      {Peer::kElan, "VF", "VERIFIED\r\nVERIFY ERROR AT 0010"},
      {Peer::kDataMan, "PG", "PROGRAMMED\r\nERROR 05 DEVICE"},
      {Peer::kDataMan, "VF", "VERIFIED\r\nERROR 06 VERIFY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    if (c.peer == Peer::kElan) {
      UseElan();
      options_->SetSelectIntelCmd(QStringLiteral("FMT INTEL"));
      options_->SetSelectIntelRes(QStringLiteral("FMT"));
      elan_.SetAnswer("FMT INTEL", {"FMT OK"});
    } else {
      UseDataMan();
    }
    PeerOf(c.peer).SetAnswer(c.command, {c.reply});
    const QByteArray file = WriteImage();
    Ui().ClearRecord();
    EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
    ExpectProgrammed(c.peer, file);
  }
}

// Answers that are the command's own text with a status line behind them,
// at the programmers' own times: the data format of the own Elan set-up
// ("F83") answered "F83" then "NOT BUSY", a DataMan's blank check "BC"
// answered "BC" then "0 ERRORS", each after the programmer has shown that
// it does not echo (its first answer came without the command before it).
// Each answer accepts its step: the image is programmed.
TEST_F(ProgrammersAtTheirOwnTimes, TheCommandsTextWithAStatusLineBehindFromAProgrammerThatDoesNotEcho) {
  UseElan();
  elan_.SetAnswer("F83", {"F83\r\nNOT BUSY"});
  QByteArray file = WriteImage();
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kElan, file);

  Ui().ClearRecord();
  UseDataMan();
  options_->SetBlankCheckRes(QStringLiteral("BC"));
  dataMan_.SetAnswer("BC", {"BC\r\n0 ERRORS"});
  file = WriteImage();
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kDataMan, file);
}

// At the programmers' own times: a banner of three lines before the first
// answer, and a page of five format names before every answer (the DataMan
// shows one before each data format it pages to): the image is programmed.
TEST_F(ProgrammersAtTheirOwnTimes, ABannerAndAPageOfFormatNamesBeforeEachAnswerProgramTheImage) {
  const QByteArray page = PageLines(5);
  UseElan();
  elan_.SetAnswer("CR", {kBanner + "ELAN 5000 REMOTE"});
  elan_.SetAnswer("F83", {page + "F83 INTEL"});
  elan_.SetAnswer("D27C512", {page + "DEV 27C512 SELECTED"});
  elan_.SetAnswer("RF00", {page + "RAM FILLED"});
  elan_.SetAnswer("BC", {page + "BLANK OK"});
  elan_.SetAnswer("PG", {page + "PROGRAMMED"});
  elan_.SetAnswer("VF", {page + "VERIFIED"});
  elan_.SetInputData("LH", page + "DONE 64 BYTES", "ERROR 07 CHECKSUM");
  QByteArray file = WriteImage();
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kElan, file);

  Ui().ClearRecord();
  UseDataMan();
  dataMan_.SetAnswer("H", {kBanner + "DATAMAN S4"});
  dataMan_.SetFormats({page + "MOTOROLA S", page + "TEKHEX", page + "INTEL 80806"});
  dataMan_.SetAnswer("SD", {page + "DEVICE?"});
  dataMan_.SetAnswer("27C512", {page + "27C512"});
  dataMan_.SetAnswer("RF", {page + "RAM FILLED FF"});
  dataMan_.SetInputData("LI", page + "OK", "ERR 07");
  dataMan_.SetAnswer("BC", {page + "BLANK OK"});
  dataMan_.SetAnswer("PG", {page + "PROGRAM OK"});
  dataMan_.SetAnswer("VF", {page + "VERIFY OK"});
  file = WriteImage();
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kDataMan, file);
}

// At the programmers' own times, on the actions without a busy wait: a
// banner of three lines at once after the carriage return, then the answer
// 850 ms after it (the action's reads last 900 ms); the Elan's "Input Data"
// answered with three lines at once after the image, then "DONE" 540 ms
// after it (its reads after the image last 600 ms). The answer comes after
// a quiet spell longer than any one read, within the action's reads: each
// programs the image.
TEST_F(ProgrammersAtTheirOwnTimes, LinesThenAQuietSpellThenTheAnswerWithinTheReadsProgramTheImage) {
  constexpr char kQuiet = '\x03';
  for (const Peer peer : {Peer::kElan, Peer::kDataMan}) {
    SCOPED_TRACE(peer == Peer::kElan ? "Elan" : "DataMan");
    peer == Peer::kElan ? UseElan() : UseDataMan();
    const QByteArray answer = peer == Peer::kElan ? "ELAN 5000 REMOTE" : "DATAMAN S4";
    PeerOf(peer).SetAnswer(peer == Peer::kElan ? "CR" : "H", {kBanner + kQuiet + answer});
    PeerOf(peer).SplitRepliesAt(kQuiet, 850);
    const QByteArray file = WriteImage();
    Ui().ClearRecord();
    EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
    ExpectProgrammed(peer, file);
  }
  UseElan();
  elan_.SetInputData("LH", PageLines(3) + kQuiet + "DONE 64 BYTES", "ERROR 07 CHECKSUM");
  elan_.SetCommandBusyMs("LH", 0);
  elan_.SplitRepliesAt(kQuiet, 540);
  const QByteArray file = WriteImage();
  Ui().ClearRecord();
  EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
  ExpectProgrammed(Peer::kElan, file);
}

// A programmer on a slow line (a byte every 20 ms) verifies, then sends a
// line that is still coming when the reads end, whatever it says at its end:
// the verification stands.
TEST_F(ProgrammersAtTheirOwnTimes, ALineStillComingBehindTheAnswerLeavesTheStepAccepted) {
  const QByteArray line = "DATA 0000-FFFF AGAINST RAM: ";
  for (const QByteArray end : {"MISMATCH AT 0010", "SUM 1A2B OF 1A2B"}) {
    SCOPED_TRACE(end.toStdString());
    UseElan();
    elan_.SetByteDelayMs(20);
    elan_.SetAnswer("CR", {"ELAN 5000 REMOTE"});
    elan_.SetAnswer("VF", {"VERIFIED\r\n" + line + end});
    const QByteArray file = WriteImage();
    Ui().ClearRecord();
    EXPECT_EQ(RunDriver(CPPromBlow::ProgrammerTimes()), 0);
    ExpectProgrammed(Peer::kElan, file);
  }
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
