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

}  // namespace

ProgrammerLines::Reply ProgrammerLines::Next(int timeoutMs) {
  const SerialDeadline deadline(timeoutMs);
  Reply reply;
  for (;;) {
    const int c = CPSerialPort::ReadCharTimed(port_, std::max(0, deadline.Left()));
    if (c < 0) {  // nothing more within the time-out, or the port failed
      reply.received = !reply.text.isEmpty();
      return reply;
    }
    const bool endOfCrLf = c == '\n' && afterCr_;
    afterCr_ = c == '\r';
    if (endOfCrLf) continue;
    if (c == '\r' || c == '\n') {
      reply.received = true;
      return reply;
    }
    reply.text.append(static_cast<char>(c));
    if (reply.text.size() >= kMaxReply) {
      reply.received = true;
      return reply;
    }
  }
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
  return compare_ == Compare::kCleanedStart ? CPPromBlow::ReplyMatches(cleaned, response_)
                                            : CPPromBlow::ReplyEquals(cleaned, response_);
}

void ProgrammerReplies::Add(const Reply& reply) { replies_.push_back(reply); }

std::vector<ProgrammerReplies::Kind> ProgrammerReplies::Kinds() const {
  QList<QByteArray> unechoed = sent_;  // each text sent comes back once at most
  std::vector<Kind> kinds;
  kinds.reserve(replies_.size());
  for (const Reply& reply : replies_) {
    const QByteArray plain = Plain(reply.text);
    if (!reply.received) {
      kinds.push_back(Kind::kNothing);
    } else if (plain.isEmpty()) {
      kinds.push_back(Kind::kBlank);
    } else if (unechoed.removeOne(plain)) {
      kinds.push_back(echoing_ || !Matches(reply) ? Kind::kEcho : Kind::kAlike);
    } else {
      kinds.push_back(Kind::kAnswer);
    }
  }
  // A programmer answers an action once: a line like the echo that another
  // line follows was the echo.
  bool later = false;
  for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
    if (*kind == Kind::kAlike && later) *kind = Kind::kEcho;
    if (*kind == Kind::kEcho || *kind == Kind::kAlike || *kind == Kind::kAnswer) later = true;
  }
  return kinds;
}

bool ProgrammerReplies::LastIsEcho() const { return !replies_.empty() && Kinds().back() == Kind::kEcho; }

bool ProgrammerReplies::ShowsEchoing() const {
  const std::vector<Kind> kinds = Kinds();
  return std::find(kinds.begin(), kinds.end(), Kind::kEcho) != kinds.end();
}

bool ProgrammerReplies::HasAnswer() const {
  const std::vector<Kind> kinds = Kinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == Kind::kAnswer) return true;
    if ((kinds[i] == Kind::kBlank || kinds[i] == Kind::kAlike) && Matches(replies_[i])) return true;
  }
  return false;
}

bool ProgrammerReplies::Passed() const {
  const std::vector<Kind> kinds = Kinds();
  const bool answered = std::find(kinds.begin(), kinds.end(), Kind::kAnswer) != kinds.end();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool counts =
        kinds[i] == Kind::kAnswer || kinds[i] == Kind::kBlank || (kinds[i] == Kind::kAlike && !answered);
    if (counts && Matches(replies_[i])) return true;
  }
  return false;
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
