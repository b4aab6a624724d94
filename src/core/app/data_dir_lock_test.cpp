#include "app/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(DataDirLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempDir temp;
  DataDirLock first;
  ASSERT_TRUE(first.Acquire(temp.path()).ok());
  EXPECT_TRUE(first.held());

  DataDirLock second;
  const Status refused = second.Acquire(temp.path());
  EXPECT_EQ(refused.code(), Status::Code::kRefused);
  EXPECT_NE(refused.message().find(temp.path().string()), std::string::npos);
  EXPECT_FALSE(second.held());

  // Moving the lock keeps it held; only its last owner lets it go.
  DataDirLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_EQ(second.Acquire(temp.path()).code(), Status::Code::kRefused);
  moved.Release();
  EXPECT_TRUE(second.Acquire(temp.path()).ok());
}

TEST(DataDirLockTest, MissingDirectoryIsNotFound) {
  TempDir temp;
  DataDirLock lock;
  EXPECT_EQ(lock.Acquire(temp.path() / "missing").code(), Status::Code::kNotFound);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing"));
}

TEST(DataDirLockTest, HeldByAnotherProcessUntilItDies) {
  TempDir temp;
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

}  // namespace
}  // namespace mirubo
