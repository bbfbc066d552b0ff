#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

#include "link/CPPromBlow.h"

class CPSerialPort;

// The lines a serial device programmer sends, read one at a time whatever
// ends them: CR LF, LF or CR alone. So a command line sent back and the
// answer after it are two lines however they arrive, and a line that a
// read's time-out cut is read on by the next read.
class ProgrammerLines {
 public:
  using Reply = CPPromBlow::ProgrammerReply;

  // A reply holds at most this many characters (a buffer of 50 with its
  // terminating zero); the rest of a longer line is the next reply.
  static constexpr int kMaxReply = 49;

  explicit ProgrammerLines(CPSerialPort& port) : port_(port) {}

  // The next line within the time-out, without its line end: received when
  // a line ended (also an empty one) or characters came before the time-out.
  // A line the time-out cut is partial; the next call goes on with it and
  // gives it from its start. The rest of a line longer than kMaxReply comes
  // as the next reply, marked as going on with it.
  Reply Next(int timeoutMs);
  // The receive queue was emptied: what came of a line before is gone.
  void Forget();

 private:
  CPSerialPort& port_;
  QByteArray partial_;             // a line the last time-out cut
  bool partialContinues_ = false;  // ... which goes on with a line cut at kMaxReply
  bool afterCr_ = false;           // the last line ended with a CR: an LF next is its own
  bool afterFull_ = false;         // the last line was cut at kMaxReply: a line end next is its own
};

// What a serial device programmer said during one of its actions, every line
// in the order read. It also keeps the texts the driver sent in the action,
// because some programmers send each command line back before they answer:
// such a line is the programmer's echo, not its answer, while from one that
// does not echo a line equal to the command is its answer. The action is
// accepted when a line that is no echo begins like its response, whatever
// other lines come with it: what those say (a banner, a status or count
// line, an error line) is not the programmer's answer to the command, as
// one driver serves programmers with different command sets.
class ProgrammerReplies {
 public:
  using Reply = CPPromBlow::ProgrammerReply;

  // How a reply is held against the action's response option.
  enum class Compare {
    kStart,         // the first three characters, as read
    kCleanedStart,  // the first three characters, once cleaned (CleanReply)
    kCleanedWhole,  // the whole text, once cleaned, without blanks at its end
  };

  explicit ProgrammerReplies(const QByteArray& response, Compare compare = Compare::kStart);

  // What earlier actions have shown of whether the programmer sends back
  // the command lines it is sent.
  enum class Echoes {
    kUnknown,  // nothing yet: a line equal to a text sent that another line
               // follows is the echo; alone it may be the answer
    kYes,      // a line equal to a text sent is its echo, even where it would
               // match the response; only a further such line can be the answer
    kNo,       // a line equal to a text sent is its answer
  };

  // A text the driver wrote during the action; the time it went (serial clock).
  void Sent(const QByteArray& text);
  qint64 LastSentMs() const { return lastSentMs_; }
  void Assume(Echoes echoes) { echoes_ = echoes; }
  void AssumeEchoing() { Assume(Echoes::kYes); }
  // The programmer shows this text at the start of a line once it has done
  // the action and waits for the next (the DataMan's "RAM="): such a line
  // says it has finished, but is no answer. A line holding only a command
  // line's prompt ">" is read so with every programmer, unless ">" is the
  // response.
  void ExpectPrompt(const QByteArray& prompt) { prompt_ = prompt; }
  // A line read; one that goes on with the partial line read last takes its place.
  void Add(const Reply& reply);

  // The last line read says nothing yet: an echo, or an empty line where
  // the response is not empty. The read goes on for the answer.
  bool LastSaysNothing() const;
  // A line of this action can only have been an echo: the programmer echoes.
  // Also from a programmer taken not to echo: a text sent came back before
  // an answer unlike it.
  bool ShowsEchoing() const;
  // The answer came while no text sent came back before it: the programmer
  // does not echo. An answer equal to a text sent shows nothing (it may
  // have been the echo), nor an action that sent nothing it could echo.
  bool ShowsNotEchoing() const;
  // The programmer has answered: a line that is not an echo and not blank,
  // or one that matches the response where an echo cannot be told from it,
  // or its prompt. The beginning of a line that could still become the
  // echo is not yet an answer.
  bool HasAnswer() const;
  // The verdict: a line that is no echo matches the response, whatever the
  // other lines say. A line like a text sent that matches it counts where
  // it cannot be told from an answer: nothing but a prompt follows it (an
  // echo comes before the answer) and the programmer is not known to echo.
  // Echoes, prompts and the rest of a line too long for a reply are no
  // answer; an empty line is one only where the response is empty.
  bool Passed() const;
  // The last read got a line, or part of one: the programmer was still
  // sending. (After a read that got nothing it has said what it had to.)
  bool LastReadHeard() const { return lastLine_ != kNone; }
  // The programmer has shown its prompt (ExpectPrompt): it has done the
  // action and waits for the next; nothing more comes for this one.
  bool ShowsPrompt() const { return !prompt_.isEmpty() && AnyHolds(prompt_); }
  // The last line read was cut by the time-out of the read (the last read
  // gave it, also where it went on with a line an earlier read cut).
  bool EndsCut() const { return lastLine_ != kNone && replies_[lastLine_].partial; }
  // A reply holds this text (the DataMan's prompt).
  bool AnyHolds(const QByteArray& text) const;
  // The n-th line read (0 = the first); an empty one when there were fewer.
  Reply At(std::size_t n) const;
  std::size_t Count() const { return replies_.size(); }

 private:
  enum class Kind {
    kNothing,  // nothing came within the read
    kBlank,    // an empty line, or only blanks and backspaces
    kEcho,     // a text sent, sent back
    kAlike,    // equal to a text sent and matching the response: echo or answer
    kBegun,    // the beginning of a text sent, cut by a time-out: echo or answer
    kPrompt,   // the programmer's prompt
    kRest,     // the rest of a line too long for one reply
    kAnswer,   // anything else
  };
  std::vector<Kind> Kinds() const;
  bool Matches(const Reply& reply) const;
  // The first line that passes the action (see Passed); none: Count().
  std::size_t FirstPassing(const std::vector<Kind>& kinds) const;
  // The line is a text sent, whole, or (cut by a time-out) its beginning.
  bool LikeSent(const Reply& reply) const;

  QByteArray response_;
  Compare compare_;
  QByteArray prompt_;
  QList<QByteArray> sent_;  // as compared with echoes (see Plain)
  qint64 lastSentMs_ = -1;
  Echoes echoes_ = Echoes::kUnknown;
  std::vector<Reply> replies_;
  // The line the last read gave (the place of a cut line it ended), or none
  // when the last read got nothing.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lastLine_ = kNone;
};
