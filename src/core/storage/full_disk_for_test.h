#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

// Test support: a disk that takes no more. While a FullDisk lives, no file of this process may
// grow beyond `bytes`; a write past it fails (EFBIG) as a write to a full disk does, instead of
// stopping the process. Writes within that size still succeed.
namespace mirubo {

class FullDisk {
 public:
  explicit FullDisk(uint64_t bytes = 0) {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace mirubo
