#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "../../engine/core/fake_clock.h"
#include "platform/single_instance.h"
#include "test_support.h"

namespace {

using Platform::cSingleInstance;

// A listening Unix socket at `path`, or -1.
int listenAt(const std::string& path, int backlog) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int connectTo(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool said(const cSingleInstance& instance, const std::string& part) {
  for (const String& note : instance.notes())
    if (note.find(part) != String::npos) return true;
  return false;
}

// Whether someone holds a flock on the file at `path`.
bool isLocked(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return locked;
}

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
    EXPECT_TRUE(second.notes().empty());
  }
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(first.notes().empty());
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
  {
    cSingleInstance first(dir, "orvanta_test");
    ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
  }
  cSingleInstance next(dir, "orvanta_test");
  EXPECT_EQ(next.acquire(), cSingleInstance::eResult::First);
}

// Whatever lies at the lock's or the socket's name when the first starts,
// a second start on the folder is refused and brings the first forward
// when the name could be cleared, and says why when it could not; nothing
// is followed or written outside the folder.
TEST(SingleInstance, WhateverLiesAtItsNamesTheGuardStaysAndNothingOutsideIsTouched) {
  // What the folder beside the guarded one holds afterwards.
  enum class Outside { Nothing, Kept };
  struct Case {
    const char* what;
    const char* name;  // "lock" or "sock"
    // Lays the thing at `at`; `outside` is a folder beside the guarded one.
    std::function<void(const std::string& at, const std::string& outside)> lay;
    bool brought_forward;
    const char* first_says;   // "" for nothing
    const char* second_says;  // "" for nothing
    Outside outside;
  };
  const auto symlink_to_file = [](const std::string& at, const std::string& outside) {
    TestSupport::writeFile(outside + "target", "keep");
    ASSERT_EQ(symlink((outside + "target").c_str(), at.c_str()), 0);
  };
  const auto dangling_symlink = [](const std::string& at, const std::string& outside) {
    ASSERT_EQ(symlink((outside + "target").c_str(), at.c_str()), 0);
  };
  const auto hard_link = [](const std::string& at, const std::string& outside) {
    TestSupport::writeFile(outside + "target", "keep");
    ASSERT_EQ(link((outside + "target").c_str(), at.c_str()), 0);
  };
  const auto fifo = [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); };
  const auto empty_folder = [](const std::string& at, const std::string&) { ASSERT_EQ(mkdir(at.c_str(), 0700), 0); };
  const auto full_folder = [](const std::string& at, const std::string&) {
    TestSupport::writeFile(at + "/inside", "keep");
  };
  const auto socket_file = [](const std::string& at, const std::string&) {
    const int fd = listenAt(at, 1);
    ASSERT_GE(fd, 0);
    close(fd);
  };
  const Case cases[] = {
      {"a link to a file outside", "lock", symlink_to_file, true, "was not a lock file", "", Outside::Kept},
      {"a link to nothing", "lock", dangling_symlink, true, "was not a lock file", "", Outside::Nothing},
      {"a hard link to a file outside", "lock", hard_link, true, "", "", Outside::Kept},
      {"a FIFO", "lock", fifo, true, "was not a lock file", "", Outside::Nothing},
      {"a socket", "lock", socket_file, true, "was not a lock file", "", Outside::Nothing},
      {"an empty folder", "lock", empty_folder, true, "was not a lock file", "", Outside::Nothing},
      {"a folder with a file", "lock", full_folder, true, "the folder itself is locked instead",
       "the folder itself is locked instead", Outside::Nothing},
      {"a link to a file outside", "sock", symlink_to_file, true, "was not a socket", "", Outside::Kept},
      {"a link to nothing", "sock", dangling_symlink, true, "was not a socket", "", Outside::Nothing},
      {"a FIFO", "sock", fifo, true, "was not a socket", "", Outside::Nothing},
      {"an empty folder", "sock", empty_folder, true, "was not a socket", "", Outside::Nothing},
      {"a folder with a file", "sock", full_folder, false, "cannot be made", "could not be asked", Outside::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at the " + c.name + "'s name");
    const std::string dir = TestSupport::freshDir("single-laid");
    const std::string outside = TestSupport::freshDir("single-laid-outside");
    const std::string at = dir + "orvanta_test." + c.name;
    c.lay(at, outside);
    FakeClock clock;
    int activations = 0;
    {
      cSingleInstance first(dir, "orvanta_test");
      ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
      EXPECT_EQ(first.notes().size(), *c.first_says ? 1u : 0u);
      if (*c.first_says) {
        EXPECT_TRUE(said(first, c.first_says));
      }
      {
        cSingleInstance second(dir, "orvanta_test");
        EXPECT_EQ(second.acquire(), cSingleInstance::eResult::OtherRunning);
        EXPECT_EQ(second.notes().size(), *c.second_says ? 1u : 0u);
        if (*c.second_says) {
          EXPECT_TRUE(said(second, c.second_says));
        }
      }
      first.poll([&] { ++activations; });
    }
    EXPECT_EQ(activations, c.brought_forward ? 1 : 0);
    // Nothing outside was written, created or left locked through a link.
    if (c.outside == Outside::Nothing) {
      EXPECT_FALSE(TestSupport::fileExists(outside + "target"));
    }
    if (c.outside == Outside::Kept) {
      EXPECT_EQ(TestSupport::readFile(outside + "target"), "keep");
      EXPECT_FALSE(isLocked(outside + "target"));
    }
    // A folder that stayed keeps what it holds.
    if (TestSupport::fileExists(at + "/inside")) {
      EXPECT_EQ(TestSupport::readFile(at + "/inside"), "keep");
    }
  }
}

// A first instance that holds the lock but takes no request (stuck, or no
// game at all) holds no later start: each is refused after a bounded number
// of tries and says the first could not be asked.
TEST(SingleInstance, AHolderThatNeverAnswersHoldsNoStart) {
  const struct {
    const char* what;
    bool listens;
  } cases[] = {{"listening but never accepting, its queue full", true}, {"no listener", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = TestSupport::freshDir("single-holder");
    const int lock = open((dir + "orvanta_test.lock").c_str(), O_RDONLY | O_CREAT, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const int listener = c.listens ? listenAt(dir + "orvanta_test.sock", 0) : -1;
    int queued = -1;
    if (c.listens) {
      ASSERT_GE(listener, 0);
      queued = connectTo(dir + "orvanta_test.sock");
      ASSERT_GE(queued, 0);
    }
    FakeClock clock;
    for (int start = 0; start < 3; ++start) {
      clock.m_sleeps.clear();
      cSingleInstance later(dir, "orvanta_test");
      EXPECT_EQ(later.acquire(), cSingleInstance::eResult::OtherRunning);
      EXPECT_TRUE(said(later, "could not be asked"));
      EXPECT_EQ(clock.m_sleeps.size(), static_cast<std::size_t>(cSingleInstance::kAskTries - 1));
    }
    if (queued >= 0) close(queued);
    if (listener >= 0) close(listener);
    close(lock);
  }
}

// A folder whose path is longer than a Unix socket's address holds.
TEST(SingleInstance, AFolderOfALongPathStillBringsTheFirstForward) {
  std::string dir = TestSupport::freshDir("single-long");
  while (dir.size() < 2 * sizeof(sockaddr_un::sun_path)) dir += "a-folder-with-a-long-name/";
  ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
  cSingleInstance first(dir, "orvanta_test");
  ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
  EXPECT_TRUE(first.notes().empty());
  struct stat st {};
  EXPECT_EQ(lstat((dir + "orvanta_test.sock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  {
    cSingleInstance second(dir, "orvanta_test");
    EXPECT_EQ(second.acquire(), cSingleInstance::eResult::OtherRunning);
    EXPECT_TRUE(second.notes().empty());
  }
  int activations = 0;
  first.poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
}

}  // namespace
