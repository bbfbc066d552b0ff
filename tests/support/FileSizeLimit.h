#pragma once

#include <sys/resource.h>
#include <csignal>

// Lets the files this process writes grow to at most `bytes` for as long as
// the object lives, so that a write fails part way as on a full disk. The
// signal such a write raises is ignored meanwhile: the write only fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    if (getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit holds.
  bool Active() const { return active_; }

 private:
  void (*handler_)(int);
  rlimit previous_{};
  bool active_ = false;
};
