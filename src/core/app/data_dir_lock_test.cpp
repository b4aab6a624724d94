/*
 * Tests DataDirLock against real files and processes. Acquire is tried between two objects in one
 * process and across a forked child that holds the lock until it is killed. Try is run on
 * hand-written records with flock on and off. Two directories have their lock file copied from one
 * to the other. ProcessesForTest supplies a live and an ended process id for the no-flock cases,
 * and kNow fixes start times so that record ages are exact.
 */
#include "app/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// Two objects in one process conflict because each opens its own descriptor, and a flock belongs
// to the open file description, not to the process.
TEST(DataDirLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempDir temp;
  DataDirLock first;
  ASSERT_TRUE(first.Acquire(temp.path()).ok());
  EXPECT_TRUE(first.held());

  DataDirLock second;
  // The refusal must name the directory.
  const Status refused = second.Acquire(temp.path());
  EXPECT_EQ(refused.code(), Status::Code::kRefused);
  EXPECT_NE(refused.message().find(temp.path().string()), std::string::npos);
  EXPECT_FALSE(second.held());

  // Moving the lock keeps it held; only its last owner lets it go.
  DataDirLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_EQ(second.Acquire(temp.path()).code(), Status::Code::kRefused);
  // Release by the last owner clears the record and drops the flock, after which the second object
  // can take the lock.
  moved.Release();
  EXPECT_TRUE(second.Acquire(temp.path()).ok());
}

TEST(DataDirLockTest, MissingDirectoryIsNotFound) {
  TempDir temp;
  DataDirLock lock;
  // Acquire must not create a missing directory. Open fails with ENOENT, which becomes kNotFound.
  EXPECT_EQ(lock.Acquire(temp.path() / "missing").code(), Status::Code::kNotFound);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing"));
}

TEST(DataDirLockTest, HeldByAnotherProcessUntilItDies) {
  TempDir temp;
  // The pipe makes the parent wait until the child has tried the lock and reported y or n.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataDirLock lock;
    const char byte = lock.Acquire(temp.path()).ok() ? 'y' : 'n';
    (void)::write(ready[1], &byte, 1);
    ::pause();  // holds the lock until killed; never releases it itself
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  DataDirLock lock;
  EXPECT_EQ(lock.Acquire(temp.path()).code(), Status::Code::kRefused);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(lock.Acquire(temp.path()).ok());
  ::close(ready[0]);
  ::close(ready[1]);
}

// A process of this computer that is alive until killed, and the id of one that has ended.
class ProcessesForTest {
 public:
  // The first child pauses until the destructor kills it. The second exits at once and is reaped,
  // so its id is one that has ended.
  ProcessesForTest() {
    live_ = ::fork();
    if (live_ == 0) {
      ::pause();
      ::_exit(0);
    }
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    ended_ = ended;
  }
  ~ProcessesForTest() {
    ::kill(live_, SIGKILL);
    ::waitpid(live_, nullptr, 0);
  }
  int64_t live() const { return live_; }
  int64_t ended() const { return ended_; }

 private:
  pid_t live_ = -1;
  pid_t ended_ = -1;
};

// The start time of me, and the point from which the ages of other records are counted.
constexpr int64_t kNow = 1'800'000'000;

LockOwner Program(const std::string& host, int64_t pid, int64_t started = kNow) {
  return LockOwner{host, pid, started};
}

TEST(DataDirLockTest, TheWrittenHolderDecidesWhereFlockCannot) {
  const ProcessesForTest processes;
  const LockOwner me = Program("pc-a", 4242);
  struct Case {
    const char* what;
    std::string record;
    bool useFlock;
    bool takeOverStale;
    LockState expected;
  };
  // With flock off, an empty or malformed file or an ended process on this host is taken, while a
  // live process here blocks. A holder on another host blocks for under a day unless the user
  // confirms, and confirmation never overrides a recent holder.
  const Case cases[] = {
      {"no record", "", false, false, LockState::kHeld},
      {"not a record", "garbage\n", false, false, LockState::kHeld},
      {"this computer, process ended", EncodeLockOwner(Program("pc-a", processes.ended())), false,
       false, LockState::kHeld},
      {"this computer, process alive, no flock", EncodeLockOwner(Program("pc-a", processes.live())),
       false, false, LockState::kInUseHere},
      // flock() free on this computer means the holder is gone, whatever its id now names.
      {"this computer, process alive, flock free",
       EncodeLockOwner(Program("pc-a", processes.live())), true, false, LockState::kHeld},
      {"other computer, an hour ago", EncodeLockOwner(Program("pc-b", 7, kNow - 3600)), true, false,
       LockState::kInUseElsewhere},
      {"other computer, two days ago", EncodeLockOwner(Program("pc-b", 7, kNow - 2 * 86400)), true,
       false, LockState::kStaleElsewhere},
      {"other computer, two days ago, confirmed",
       EncodeLockOwner(Program("pc-b", 7, kNow - 2 * 86400)), true, true, LockState::kHeld},
      {"other computer, an hour ago, confirmation is no licence",
       EncodeLockOwner(Program("pc-b", 7, kNow - 3600)), false, true, LockState::kInUseElsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir temp;
    // Each case gets its own directory, with the record written before Try.
    WriteFileBytes(temp / kLockFileName, std::vector<uint8_t>(c.record.begin(), c.record.end()));
    DataDirLock lock;
    LockState state = LockState::kHeld;
    LockOwner holder;
    ASSERT_TRUE(lock.Try(temp.path(), me, c.takeOverStale, &state, &holder, c.useFlock).ok());
    EXPECT_EQ(state, c.expected);
    // A refused Try must keep no descriptor.
    EXPECT_EQ(lock.held(), c.expected == LockState::kHeld);
    if (c.expected == LockState::kHeld) {
      EXPECT_EQ(FileText(temp / kLockFileName), EncodeLockOwner(me));
      lock.Release();
      EXPECT_EQ(FileText(temp / kLockFileName), "");  // a lock let go says nobody is here
    } else {
      EXPECT_EQ(FileText(temp / kLockFileName), c.record);  // someone else's record is kept
      LockOwner written;
      ASSERT_TRUE(DecodeLockOwner(c.record, &written));
      EXPECT_EQ(holder.host, written.host);
      EXPECT_EQ(holder.started, written.started);
    }
  }
}

// Two computers sharing a folder through a synchronisation tool: each has its own copy, so
// flock() on one never reaches the other; the copied record does.
TEST(DataDirLockTest, TwoComputersSeeEachOthersRecordThroughTheCopy) {
  // Each directory has its own file, so the flocks never meet, and only the copied record carries
  // the holder.
  TempDir pcA, pcB;
  const auto sync = [](const TempDir& from, const TempDir& to) {
    std::filesystem::copy_file(from / kLockFileName, to / kLockFileName,
                               std::filesystem::copy_options::overwrite_existing);
  };
  DataDirLock onA;
  LockState state = LockState::kInUseHere;
  ASSERT_TRUE(onA.Try(pcA.path(), Program("pc-a", 100), false, &state).ok());
  ASSERT_EQ(state, LockState::kHeld);
  sync(pcA, pcB);

  DataDirLock onB;
  LockOwner holder;
  // pc-b starts 60 s after pc-a, far under a day, so pc-a's copied record means the lock is in use
  // elsewhere.
  ASSERT_TRUE(onB.Try(pcB.path(), Program("pc-b", 200, kNow + 60), false, &state, &holder).ok());
  EXPECT_EQ(state, LockState::kInUseElsewhere);
  EXPECT_EQ(holder.host, "pc-a");
  EXPECT_NE(LockOwnerText(holder).find("pc-a, 開始 "), std::string::npos);
  // Acquire, which has no one to ask, refuses and names the other computer.
  const Status refused = onB.Acquire(pcB.path());
  EXPECT_EQ(refused.code(), Status::Code::kRefused);
  EXPECT_NE(refused.message().find("pc-a"), std::string::npos);

  // Release truncates pc-a's file, so copying it makes pc-b's record empty, and the next Try holds
  // the lock.
  onA.Release();
  sync(pcA, pcB);
  ASSERT_TRUE(onB.Try(pcB.path(), Program("pc-b", 200, kNow + 120), false, &state).ok());
  EXPECT_EQ(state, LockState::kHeld);
}

}  // namespace
}  // namespace mirubo
