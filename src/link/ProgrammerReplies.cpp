#include "link/ProgrammerReplies.h"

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

ProgrammerReplies::ProgrammerReplies(const QByteArray& response, Compare compare)
    : response_(response), compare_(compare) {}

void ProgrammerReplies::Sent(const QByteArray& text) {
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

bool ProgrammerReplies::IsEcho(const Reply& reply) const {
  if (!reply.received || Matches(reply)) return false;
  const QByteArray plain = Plain(reply.text);
  return !plain.isEmpty() && sent_.contains(plain);
}

void ProgrammerReplies::Add(const Reply& reply) { replies_.push_back(reply); }

bool ProgrammerReplies::HasAnswer() const {
  for (const Reply& reply : replies_) {
    if (Matches(reply)) return true;
    if (reply.received && !IsEcho(reply) && !Plain(reply.text).isEmpty()) return true;
  }
  return false;
}

bool ProgrammerReplies::AnyMatches() const {
  for (const Reply& reply : replies_) {
    if (Matches(reply)) return true;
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
