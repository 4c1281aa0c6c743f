#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/single_instance.h"
#include "test_support.h"

namespace {

using Platform::cSingleInstance;

TEST(SingleInstance, SecondStartAsksTheFirstToShowItself) {
  const std::string dir = TestSupport::freshDir("single");
  cSingleInstance first(dir, "orvanta_test");
  ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
  struct stat st {};
  ASSERT_EQ(stat((dir + "orvanta_test.sock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  int activations = 0;
  {
    cSingleInstance second(dir, "orvanta_test");
    EXPECT_EQ(second.acquire(), cSingleInstance::eResult::OtherRunning);
  }
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, AnyOtherRequestIsIgnored) {
  const std::string dir = TestSupport::freshDir("single-other");
  cSingleInstance first(dir, "orvanta_test");
  ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir + "orvanta_test.sock";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(write(fd, "Xjunk", 5), 5);
  close(fd);
  int activations = 0;
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 0);
}

// The poll runs in the frame loop: a connection that has sent nothing yet
// must not hold it up, and its byte still counts when it comes later.
TEST(SingleInstance, AnIdleConnectionNeitherBlocksNorLosesItsLaterRequest) {
  const std::string dir = TestSupport::freshDir("single-idle");
  cSingleInstance first(dir, "orvanta_test");
  ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir + "orvanta_test.sock";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int activations = 0;
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(send(fd, "A", 1, MSG_NOSIGNAL), 1);
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
  close(fd);
}

TEST(SingleInstance, TheLockIsFreedWhenTheFirstEnds) {
  const std::string dir = TestSupport::freshDir("single-reuse");
  { cSingleInstance first(dir, "orvanta_test");
    ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First); }
  cSingleInstance next(dir, "orvanta_test");
  EXPECT_EQ(next.acquire(), cSingleInstance::eResult::First);
}

}  // namespace
