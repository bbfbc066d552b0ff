#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

#include "link/CPPromBlow.h"

// What a serial device programmer said during one of its actions: the reply
// of every read in the order read, none replacing another, so an answer
// counts whichever read brought it. It also keeps the texts the driver sent
// during the action, because some programmers send each command line back
// before they answer: such a line is the programmer's echo, not its answer.
class ProgrammerReplies {
 public:
  using Reply = CPPromBlow::ProgrammerReply;

  // How a reply is held against the action's response option.
  enum class Compare {
    kStart,         // the first three characters, as read
    kCleanedStart,  // the first three characters, once cleaned (CleanReply)
    kCleanedWhole,  // the whole text, once cleaned
  };

  explicit ProgrammerReplies(const QByteArray& response, Compare compare = Compare::kStart);

  // A text the driver wrote during the action.
  void Sent(const QByteArray& text);
  // The line is one of the texts sent, sent back: not an answer. A line that
  // matches the response is the answer even when it reads like a command.
  bool IsEcho(const Reply& reply) const;
  void Add(const Reply& reply);

  // The programmer has answered: a reply matches the response, or says
  // something that is not an echo. Blank lines are not answers.
  bool HasAnswer() const;
  bool AnyMatches() const;
  // A reply holds this text (the DataMan's prompt).
  bool AnyHolds(const QByteArray& text) const;
  // The reply of the n-th read (0 = the first); an empty one when there were fewer.
  Reply At(std::size_t n) const;
  std::size_t Count() const { return replies_.size(); }

 private:
  bool Matches(const Reply& reply) const;

  QByteArray response_;
  Compare compare_;
  QList<QByteArray> sent_;  // as compared with echoes (see Plain)
  std::vector<Reply> replies_;
};
