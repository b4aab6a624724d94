// mirubo-floor: the least a process can do to make what a mirubo-data command makes, the floor the
// whole-process benchmarks measure each command beside. It starts, reads each file given once,
// whole, makes each write given (the same number of bytes at the same place, the file flushed;
// a link as a link) and writes as many bytes as asked to standard output.
//
//   mirubo-floor [-r FILE]... [-w FILE OFFSET LENGTH]... [-l FROM TO]... [-o LENGTH]
//   mirubo-floor -m PROGRAM [ARGUMENT]...
//
// With -m it runs PROGRAM and prints on standard error its largest resident size in KiB, then its
// exit code: a program started straight from a large benchmark process is charged with that
// process's size.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const char* what, const char* name) {
  std::fprintf(stderr, "mirubo-floor: %s %s: %s\n", what, name, std::strerror(errno));
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "-m") {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execv(argv[2], argv + 2);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) Die("cannot run", argv[2]);
    std::fprintf(stderr, "%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
  }
  std::vector<char> buffer(1 << 16);
  for (int i = 1; i < argc; ++i) {
    const std::string op = argv[i];
    if (op == "-r" && i + 1 < argc) {
      const char* name = argv[++i];
      const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;  // a file the command found missing
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      ::close(fd);
    } else if (op == "-w" && i + 3 < argc) {
      const char* name = argv[i + 1];
      off_t offset = std::strtoll(argv[i + 2], nullptr, 10);
      size_t left = std::strtoull(argv[i + 3], nullptr, 10);
      i += 3;
      const int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) Die("cannot open", name);
      while (left > 0) {
        const size_t n = std::min(left, buffer.size());
        const ssize_t done = ::pwrite(fd, buffer.data(), n, offset);
        if (done <= 0) Die("cannot write", name);
        left -= static_cast<size_t>(done);
        offset += done;
      }
      if (::fsync(fd) != 0) Die("cannot flush", name);
      ::close(fd);
    } else if (op == "-l" && i + 2 < argc) {
      if (::link(argv[i + 1], argv[i + 2]) != 0) Die("cannot link", argv[i + 2]);
      i += 2;
    } else if (op == "-o" && i + 1 < argc) {
      size_t left = std::strtoull(argv[++i], nullptr, 10);
      while (left > 0) {
        const size_t n = std::min(left, buffer.size());
        const ssize_t done = ::write(1, buffer.data(), n);
        if (done <= 0) Die("cannot write", "standard output");
        left -= static_cast<size_t>(done);
      }
    } else {
      std::fprintf(stderr, "mirubo-floor: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  return 0;
}
