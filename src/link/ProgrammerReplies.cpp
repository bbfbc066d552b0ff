#include "link/ProgrammerReplies.h"

#include <algorithm>

#include "link/CPSerialPort.h"
#include "link/SerialClock.h"

namespace {

// A text as the programmer's screen shows it: line ends and backspaces
// blanked, cut at a zero byte, without blanks at either end.
QByteArray Plain(const QByteArray& text) {
  QByteArray plain = text;
  const qsizetype zero = plain.indexOf('\0');
  if (zero >= 0) plain.truncate(zero);
  CPPromBlow::CleanReply(plain);
  while (!plain.isEmpty() && plain.endsWith(' ')) plain.chop(1);
  return plain;
}

// Bytes a programmer may send between its characters: NUL fill after a line
// end, XON and XOFF when it paces the line in software.
constexpr int kNul = 0x00;
constexpr int kXon = 0x11;
constexpr int kXoff = 0x13;

// A command line's prompt: the programmer waits for a command.
const QByteArray kCommandLinePrompt(">");

}  // namespace

ProgrammerLines::Reply ProgrammerLines::Next(int timeoutMs) {
  const SerialDeadline deadline(timeoutMs);
  Reply reply;
  reply.text = partial_;
  // What follows a line cut at its full length goes on with that line.
  reply.continues = partial_.isEmpty() ? afterFull_ : partialContinues_;
  partial_.clear();
  const qsizetype had = reply.text.size();
  for (;;) {
    const int c = CPSerialPort::ReadCharTimed(port_, std::max(0, deadline.Left()));
    if (c < 0) {  // nothing more within the time-out, or the port failed
      partial_ = reply.text;
      partialContinues_ = reply.continues;
      if (reply.text.size() == had) return {};  // nothing more of the line
      reply.received = true;
      reply.partial = true;
      return reply;
    }
    // Fill characters and software flow control are no part of a line.
    if (c == kNul || c == kXon || c == kXoff) continue;
    const bool lineEnd = c == '\r' || c == '\n';
    const bool endOfCrLf = c == '\n' && afterCr_;
    const bool endOfFull = lineEnd && afterFull_;
    afterCr_ = c == '\r';
    afterFull_ = false;
    // The LF of a CR LF, or the line end of a line cut at its full length, ends no line of its own.
    if (endOfFull) reply.continues = false;  // what comes next is a line of its own
    if (endOfCrLf || endOfFull) continue;
    if (lineEnd) {
      reply.received = true;
      return reply;
    }
    reply.text.append(static_cast<char>(c));
    if (reply.text.size() >= kMaxReply) {
      afterFull_ = true;
      reply.received = true;
      return reply;
    }
  }
}

void ProgrammerLines::Forget() {
  partial_.clear();
  partialContinues_ = false;
  afterFull_ = false;
}

ProgrammerReplies::ProgrammerReplies(const QByteArray& response, Compare compare)
    : response_(response), compare_(compare) {}

void ProgrammerReplies::Sent(const QByteArray& text) {
  lastSentMs_ = SerialClock::Current().NowMs();
  const QByteArray plain = Plain(text);
  if (!plain.isEmpty()) sent_.append(plain);
}

bool ProgrammerReplies::Matches(const Reply& reply) const {
  if (compare_ == Compare::kStart) return CPPromBlow::ReplyMatches(reply, response_);
  Reply cleaned = reply;
  CPPromBlow::CleanReply(cleaned.text);
  if (compare_ == Compare::kCleanedStart) return CPPromBlow::ReplyMatches(cleaned, response_);
  // Blanks at the end of the line (a CR before its line end among them),
  // or of the option, show nothing: the whole text is the one shown.
  while (cleaned.text.endsWith(' ')) cleaned.text.chop(1);
  QByteArray response = response_;
  while (response.endsWith(' ')) response.chop(1);
  return CPPromBlow::ReplyEquals(cleaned, response);
}

void ProgrammerReplies::Add(const Reply& reply) {
  if (reply.received) {
    for (auto last = replies_.rbegin(); last != replies_.rend(); ++last) {
      if (!last->received) continue;  // reads that got nothing in between
      if (last->partial && reply.text.startsWith(last->text)) {
        *last = reply;
        lastLine_ = replies_.size() - 1 - static_cast<std::size_t>(last - replies_.rbegin());
        return;
      }
      break;
    }
  }
  replies_.push_back(reply);
  lastLine_ = reply.received ? replies_.size() - 1 : kNone;
}

std::vector<ProgrammerReplies::Kind> ProgrammerReplies::Kinds() const {
  QList<QByteArray> unechoed = sent_;  // each text sent comes back once at most
  auto begunOf = [&unechoed](const QByteArray& plain) {
    return std::any_of(unechoed.begin(), unechoed.end(),
                       [&plain](const QByteArray& sent) { return sent.startsWith(plain); });
  };
  std::vector<Kind> kinds;
  kinds.reserve(replies_.size());
  for (const Reply& reply : replies_) {
    const QByteArray plain = Plain(reply.text);
    if (!reply.received) {
      kinds.push_back(Kind::kNothing);
    } else if (reply.continues) {
      kinds.push_back(Kind::kRest);
    } else if (plain.isEmpty()) {
      kinds.push_back(Kind::kBlank);
    } else if ((!prompt_.isEmpty() && plain.startsWith(prompt_)) ||
               (plain == kCommandLinePrompt && !Matches(reply))) {  // unless ">" is the response
      kinds.push_back(Kind::kPrompt);
    } else if (unechoed.removeOne(plain)) {
      // Known not to echo, a line like the command that answers is the
      // answer; one that does not is no answer either way (an echo, or a
      // programmer that echoes only some commands): the read goes on.
      if (!Matches(reply) || echoes_ == Echoes::kYes) {
        kinds.push_back(Kind::kEcho);
      } else {
        kinds.push_back(echoes_ == Echoes::kNo ? Kind::kAnswer : Kind::kAlike);
      }
    } else if (reply.partial && begunOf(plain)) {
      kinds.push_back(Kind::kBegun);
    } else {
      kinds.push_back(Kind::kAnswer);
    }
  }
  // A programmer answers an action once: a line like the echo that another
  // line follows was the echo. Its prompt follows its answer.
  bool later = false;
  for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
    if (*kind == Kind::kAlike && later) *kind = Kind::kEcho;
    if (*kind == Kind::kEcho || *kind == Kind::kAlike || *kind == Kind::kBegun || *kind == Kind::kAnswer)
      later = true;
  }
  return kinds;
}

bool ProgrammerReplies::LastSaysNothing() const {
  if (replies_.empty()) return false;
  const Kind last = Kinds().back();
  return last == Kind::kEcho || (last == Kind::kBlank && !Matches(replies_.back()));
}

bool ProgrammerReplies::LikeSent(const Reply& reply) const {
  if (!reply.received || reply.continues) return false;
  const QByteArray plain = Plain(reply.text);
  if (plain.isEmpty()) return false;
  return std::any_of(sent_.begin(), sent_.end(), [&plain, &reply](const QByteArray& sent) {
    return sent == plain || (reply.partial && sent.startsWith(plain));
  });
}

std::size_t ProgrammerReplies::FirstPassing(const std::vector<Kind>& kinds) const {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool counts = kinds[i] == Kind::kAnswer || kinds[i] == Kind::kBlank || kinds[i] == Kind::kAlike;
    if (counts && Matches(replies_[i])) return i;
  }
  return kinds.size();
}

bool ProgrammerReplies::ShowsEchoing() const {
  const std::vector<Kind> kinds = Kinds();
  if (echoes_ != Echoes::kNo && std::find(kinds.begin(), kinds.end(), Kind::kEcho) != kinds.end())
    return true;
  // Taken not to echo, a line like a text sent may be the answer: it was the
  // echo where another line that is no such text answers after it.
  const std::size_t answer = FirstPassing(kinds);
  if (answer == kinds.size() || LikeSent(replies_[answer])) return false;
  for (std::size_t i = 0; i < answer; ++i) {
    if (LikeSent(replies_[i])) return true;
  }
  return false;
}

bool ProgrammerReplies::ShowsNotEchoing() const {
  if (sent_.isEmpty()) return false;
  const std::vector<Kind> kinds = Kinds();
  const std::size_t answer = FirstPassing(kinds);
  // An empty line may have come before an echo: only a line with text tells.
  if (answer == kinds.size() || kinds[answer] != Kind::kAnswer) return false;
  for (std::size_t i = 0; i <= answer; ++i) {
    if (LikeSent(replies_[i])) return false;
  }
  return true;
}

bool ProgrammerReplies::HasAnswer() const {
  const std::vector<Kind> kinds = Kinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == Kind::kAnswer || kinds[i] == Kind::kPrompt) return true;
    if ((kinds[i] == Kind::kBlank || kinds[i] == Kind::kAlike) && Matches(replies_[i])) return true;
  }
  return false;
}

bool ProgrammerReplies::Passed() const {
  const std::vector<Kind> kinds = Kinds();
  return FirstPassing(kinds) < kinds.size();
}

bool ProgrammerReplies::AnyHolds(const QByteArray& text) const {
  for (const Reply& reply : replies_) {
    if (reply.text.contains(text)) return true;
  }
  return false;
}

ProgrammerReplies::Reply ProgrammerReplies::At(std::size_t n) const {
  return n < replies_.size() ? replies_[n] : Reply{};
}
