#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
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

// What a start refused because its holder took no request says.
const char* const kNoAnswer = "does not answer";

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

// The file type of what lies at `path` (a link itself, not its target); 0
// for nothing.
mode_t typeAt(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Whatever lies at the socket's name, or at the name of the lock file that
// earlier copies made, when the first starts (or goes from there while it
// runs), a second start on the folder is refused and brings the first
// forward when a socket could be made at the socket's name, and says why
// when it could not. The lock is the folder itself: nothing at the lock
// file's name is touched; at the socket's name only a socket left by a copy
// that crashed is replaced; nothing is followed or written outside the
// folder.
TEST(SingleInstance, WhateverLiesAtItsNamesTheGuardStaysAndNothingOutsideIsTouched) {
  // What the folder beside the guarded one holds afterwards.
  enum class Outside { Nothing, Kept };
  struct Case {
    const char* what;
    const char* name;  // "lock" or "sock"
    // Lays the thing at `at`; `outside` is a folder beside the guarded one.
    std::function<void(const std::string& at, const std::string& outside)> lay;
    // What changes at `at` while the first runs, before the second starts;
    // null for nothing.
    std::function<void(const std::string& at)> meanwhile;
    bool brought_forward;
    const char* first_says;   // "" for nothing
    const char* second_says;  // why it is refused; "" when it is not
    Outside outside;
    const char* first_says_at_end = "";  // "" for nothing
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
  const auto nothing = [](const std::string&, const std::string&) {};
  // Laid in the place of the first's socket while it runs.
  const auto replace_with_file = [](const std::string& at) {
    ASSERT_EQ(unlink(at.c_str()), 0);
    TestSupport::writeFile(at, "keep");
  };
  const auto replace_with_socket = [](const std::string& at) {
    ASSERT_EQ(unlink(at.c_str()), 0);
    const int fd = listenAt(at, 1);
    ASSERT_GE(fd, 0);
    close(fd);
  };
  // Nothing of the user's is removed to make the socket, nor at the end.
  const char* const kLeftAsItIs = "is not a socket: it is left as it is";
  const char* const kNotItsSocket = "is no longer the socket the game made: it is left as it is";
  // What a chmod or chown of the folder and what it holds does to the
  // socket: its change time moves, nothing else.
  const auto change_mode = [](const std::string& at) { ASSERT_EQ(chmod(at.c_str(), 0700), 0); };
  const auto change_owner = [](const std::string& at) { ASSERT_EQ(chown(at.c_str(), getuid(), getgid()), 0); };
  const auto remove_folder = [](const std::string& at) {
    ASSERT_EQ(system(("rm -r '" + at + "'").c_str()), 0);
  };
  const Case cases[] = {
      {"a lock file of an earlier copy", "lock", [](const std::string& at,
                                                    const std::string&) { TestSupport::writeFile(at, ""); },
       nullptr, true, "", "", Outside::Nothing},
      {"a link to a file outside", "lock", symlink_to_file, nullptr, true, "", "", Outside::Kept},
      {"a link to nothing", "lock", dangling_symlink, nullptr, true, "", "", Outside::Nothing},
      {"a hard link to a file outside", "lock", hard_link, nullptr, true, "", "", Outside::Kept},
      {"a FIFO", "lock", fifo, nullptr, true, "", "", Outside::Nothing},
      {"a socket", "lock", socket_file, nullptr, true, "", "", Outside::Nothing},
      {"an empty folder", "lock", empty_folder, nullptr, true, "", "", Outside::Nothing},
      {"a folder with a file", "lock", full_folder, nullptr, true, "", "", Outside::Nothing},
      {"a folder with a file, removed while the first runs", "lock", full_folder, remove_folder, true, "", "",
       Outside::Nothing},
      {"a socket of a copy that crashed", "sock", socket_file, nullptr, true, "", "", Outside::Nothing},
      {"a file", "sock", [](const std::string& at, const std::string&) { TestSupport::writeFile(at, "keep"); },
       nullptr, false, kLeftAsItIs, kNoAnswer, Outside::Nothing},
      {"a link to a file outside", "sock", symlink_to_file, nullptr, false, kLeftAsItIs, kNoAnswer, Outside::Kept},
      {"a link to nothing", "sock", dangling_symlink, nullptr, false, kLeftAsItIs, kNoAnswer, Outside::Nothing},
      {"a FIFO", "sock", fifo, nullptr, false, kLeftAsItIs, kNoAnswer, Outside::Nothing},
      {"an empty folder", "sock", empty_folder, nullptr, false, kLeftAsItIs, kNoAnswer, Outside::Nothing},
      {"a folder with a file", "sock", full_folder, nullptr, false, kLeftAsItIs, kNoAnswer, Outside::Nothing},
      {"nothing, a file laid in the socket's place while the first runs", "sock", nothing, replace_with_file, false,
       "", kNoAnswer, Outside::Nothing, kNotItsSocket},
      {"nothing, another program's socket laid in its place while the first runs", "sock", nothing,
       replace_with_socket, false, "", kNoAnswer, Outside::Nothing, kNotItsSocket},
      {"nothing, its socket's mode changed while the first runs", "sock", nothing, change_mode, true, "", "",
       Outside::Nothing},
      {"nothing, its socket's owner set again while the first runs", "sock", nothing, change_owner, true, "", "",
       Outside::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at the " + c.name + "'s name");
    const std::string dir = TestSupport::freshDir("single-laid");
    const std::string outside = TestSupport::freshDir("single-laid-outside");
    const std::string at = dir + "orvanta_test." + c.name;
    c.lay(at, outside);
    const mode_t before = typeAt(at);
    FakeClock clock;
    int activations = 0;
    mode_t laid = 0;
    {
      cSingleInstance first(dir, "orvanta_test");
      ASSERT_EQ(first.acquire(), cSingleInstance::eResult::First);
      EXPECT_EQ(first.notes().size(), *c.first_says ? 1u : 0u);
      if (*c.first_says) {
        EXPECT_TRUE(said(first, c.first_says));
      }
      if (c.meanwhile) c.meanwhile(at);
      laid = typeAt(at);
      {
        cSingleInstance second(dir, "orvanta_test");
        EXPECT_EQ(second.acquire(),
                  *c.second_says ? cSingleInstance::eResult::Refused : cSingleInstance::eResult::OtherRunning);
        EXPECT_TRUE(second.notes().empty());
        EXPECT_NE(second.refusal().find(c.second_says), String::npos) << second.refusal();
        EXPECT_EQ(second.refusal().empty(), !*c.second_says);
      }
      first.poll([&] { ++activations; });
      first.release();
      EXPECT_EQ(first.notes().size(), (*c.first_says ? 1u : 0u) + (*c.first_says_at_end ? 1u : 0u));
      if (*c.first_says_at_end) {
        EXPECT_TRUE(said(first, c.first_says_at_end));
      }
    }
    EXPECT_EQ(activations, c.brought_forward ? 1 : 0);
    // What lies at the lock file's name is the player's: it stays.
    if (std::string(c.name) == "lock") {
      EXPECT_EQ(typeAt(at), laid);
    }
    // So is anything but the socket the first made at the socket's name,
    // even laid there while it ran.
    if (std::string(c.name) == "sock") {
      const bool made_and_kept = !*c.first_says && !*c.first_says_at_end;
      EXPECT_EQ(typeAt(at), made_and_kept ? 0u : laid);
      EXPECT_EQ(laid, *c.first_says ? before : laid);
    }
    if (std::string(c.name) == "sock" && typeAt(at) == S_IFREG) {
      EXPECT_EQ(TestSupport::readFile(at), "keep");
    }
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

// Two starts at once: whatever lies at the lock file's name, and wherever
// in the first's steps the second comes in, one of them runs and the other
// is refused. A refused start that found the other listening brought it
// forward, and a later start brings forward the one that runs. What lay at
// the name is still there.
TEST(SingleInstance, TwoStartsAtOnceRunOneCopyWhereverTheyMeet) {
  const struct {
    const char* what;
    const char* laid;  // "" for nothing, "link", "folder"
  } laid_cases[] = {{"nothing", ""}, {"a link to nothing", "link"}, {"a folder with a file", "folder"}};
  const struct {
    const char* what;
    cSingleInstance::eStep step;
    bool first_runs;
    bool refused_asked;  // the refused start found a listener
  } step_cases[] = {
      {"the folder opened, not locked", cSingleInstance::eStep::FolderOpened, false, true},
      {"locked, not listening", cSingleInstance::eStep::Locked, true, false},
  };
  for (const auto& l : laid_cases) {
    for (const auto& s : step_cases) {
      SCOPED_TRACE(std::string(l.what) + " at the lock file's name, the second coming in " + s.what);
      const std::string dir = TestSupport::freshDir("single-race");
      const std::string at = dir + "orvanta_test.lock";
      if (std::string(l.laid) == "link") {
        ASSERT_EQ(symlink((dir + "nowhere").c_str(), at.c_str()), 0);
      }
      if (std::string(l.laid) == "folder") TestSupport::writeFile(at + "/inside", "keep");
      const mode_t laid = typeAt(at);
      FakeClock clock;
      cSingleInstance first(dir, "orvanta_test");
      cSingleInstance second(dir, "orvanta_test");
      cSingleInstance::eResult second_result = cSingleInstance::eResult::First;
      bool second_came = false;
      first.setStepHook([&](cSingleInstance::eStep reached) {
        if (reached != s.step || second_came) return;
        second_came = true;
        second_result = second.acquire();
      });
      const cSingleInstance::eResult first_result = first.acquire();
      ASSERT_TRUE(second_came);
      EXPECT_EQ(first_result == cSingleInstance::eResult::First, s.first_runs);
      EXPECT_EQ(second_result == cSingleInstance::eResult::First, !s.first_runs);
      cSingleInstance& running = s.first_runs ? first : second;
      const cSingleInstance& refused = s.first_runs ? second : first;
      EXPECT_EQ(s.first_runs ? second_result : first_result,
                s.refused_asked ? cSingleInstance::eResult::OtherRunning : cSingleInstance::eResult::Refused);
      EXPECT_EQ(refused.refusal().find(kNoAnswer) != String::npos, !s.refused_asked) << refused.refusal();
      {
        cSingleInstance later(dir, "orvanta_test");
        EXPECT_EQ(later.acquire(), cSingleInstance::eResult::OtherRunning);
        EXPECT_TRUE(later.notes().empty());
      }
      int activations = 0;
      running.poll([&] { ++activations; });
      EXPECT_EQ(activations, s.refused_asked ? 2 : 1);
      EXPECT_EQ(typeAt(at), laid);
      if (laid == S_IFDIR) {
        EXPECT_EQ(TestSupport::readFile(at + "/inside"), "keep");
      }
    }
  }
}

// A first instance that holds the lock but takes no request (stuck, or no
// game at all) holds no later start: each is refused after a bounded number
// of tries, and says that the folder is held by a process that does not
// answer, so that the player can be told. In a folder this user may not
// write no socket can ever be made there: the start is refused at once, and
// says so.
TEST(SingleInstance, AHolderThatNeverAnswersHoldsNoStart) {
  // As an ordinary user meets a read-only folder, which root never does.
  class cUnwritable : public cSingleInstance {
   public:
    explicit cUnwritable(const std::string& dir) : cSingleInstance(dir, "orvanta_test") {}

   protected:
    Int folderWriteError() const override { return EACCES; }
  };
  const struct {
    const char* what;
    bool listens;
    bool writable;
    const char* says;
    std::size_t sleeps;
  } cases[] = {
      {"listening but never accepting, its queue full", true, true, kNoAnswer, cSingleInstance::kAskTries - 1},
      {"no listener", false, true, kNoAnswer, cSingleInstance::kAskTries - 1},
      {"no listener in a folder that cannot be written", false, false,
       "' cannot be written (Permission denied):\nthe copy of the game that holds it has no socket there to be "
       "asked to show its window,\nand the game does not start beside it.",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = TestSupport::freshDir("single-holder");
    const int lock = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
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
      std::unique_ptr<cSingleInstance> later = c.writable ? std::make_unique<cSingleInstance>(dir, "orvanta_test")
                                                          : std::make_unique<cUnwritable>(dir);
      EXPECT_EQ(later->acquire(), cSingleInstance::eResult::Refused);
      EXPECT_TRUE(later->notes().empty());
      EXPECT_NE(later->refusal().find("'" + dir.substr(0, dir.size() - 1) + "'"), String::npos) << later->refusal();
      EXPECT_NE(later->refusal().find(c.says), String::npos) << later->refusal();
      EXPECT_EQ(clock.m_sleeps.size(), c.sleeps);
    }
    if (queued >= 0) close(queued);
    if (listener >= 0) close(listener);
    close(lock);
  }
}

// The socket is made private on itself: what lies at its name once it is
// bound (a link laid there in that moment) is never followed, and what the
// link leads to keeps its mode.
TEST(SingleInstance, TheSocketsModeIsNeverSetThroughALink) {
  const std::string dir = TestSupport::freshDir("single-bound");
  const std::string outside = TestSupport::freshDir("single-bound-outside");
  const std::string at = dir + "orvanta_test.sock";
  TestSupport::writeFile(outside + "target", "keep");
  ASSERT_EQ(chmod((outside + "target").c_str(), 0644), 0);
  FakeClock clock;
  {
    cSingleInstance first(dir, "orvanta_test");
    first.setStepHook([&](cSingleInstance::eStep reached) {
      if (reached != cSingleInstance::eStep::Bound) return;
      ASSERT_EQ(unlink(at.c_str()), 0);
      ASSERT_EQ(symlink((outside + "target").c_str(), at.c_str()), 0);
    });
    EXPECT_EQ(first.acquire(), cSingleInstance::eResult::First);
  }
  struct stat target {};
  ASSERT_EQ(stat((outside + "target").c_str(), &target), 0);
  EXPECT_EQ(target.st_mode & 07777, 0644u);
  EXPECT_EQ(TestSupport::readFile(outside + "target"), "keep");
  EXPECT_EQ(typeAt(at), static_cast<mode_t>(S_IFLNK));
}

// A folder that can be opened neither through the handle given (its mode
// lets it be written but not read) nor through its path (a parent that may
// not be searched, nothing or a file there): nothing tells whether another
// copy runs on it, so the start is refused, saying why, and leaves nothing.
TEST(SingleInstance, AFolderThatCannotBeOpenedRunsNoCopyOnIt) {
  // As an ordinary user meets the folder, which root never does.
  class cUnopenable : public cSingleInstance {
   public:
    cUnopenable(const std::string& dir, int handle, int error)
        : cSingleInstance(dir, "orvanta_test", handle), m_error(error) {}

   protected:
    Int openFolder() const override {
      errno = m_error;
      return -1;
    }

   private:
    int m_error;
  };
  const struct {
    const char* what;
    const char* below;  // the folder guarded, below a fresh one
    bool handed_over;   // the game hands over its handle of the folder
    int seam_error;     // 0: met for real
    const char* cause;
  } cases[] = {
      {"its mode 0311", "folder/", true, EACCES, "Permission denied"},
      {"its parent not searchable", "folder/", false, EACCES, "Permission denied"},
      {"nothing at its path", "missing/", false, 0, "No such file or directory"},
      {"a file at its path", "file/", false, 0, "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = TestSupport::freshDir("single-unopened");
    const std::string dir = base + c.below;
    if (std::string(c.below) == "folder/") {
      ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    }
    if (std::string(c.below) == "file/") TestSupport::writeFile(base + "file", "keep");
    const int handle = c.handed_over ? open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    FakeClock clock;
    {
      std::unique_ptr<cSingleInstance> start =
          c.seam_error ? std::make_unique<cUnopenable>(dir, handle, c.seam_error)
                       : std::make_unique<cSingleInstance>(dir, "orvanta_test", handle);
      EXPECT_EQ(start->acquire(), cSingleInstance::eResult::Refused);
      EXPECT_TRUE(start->notes().empty());
      const std::string expected =
          "The folder '" + dir.substr(0, dir.size() - 1) + "' cannot be opened (" + c.cause + ")";
      EXPECT_EQ(start->refusal().rfind(expected, 0), 0u) << start->refusal();
      EXPECT_TRUE(clock.m_sleeps.empty());
    }
    if (handle >= 0) close(handle);
    EXPECT_EQ(typeAt(dir + "orvanta_test.sock"), 0u);
    if (std::string(c.below) == "folder/") {
      EXPECT_FALSE(isLocked(dir));
    }
    if (std::string(c.below) == "file/") {
      EXPECT_EQ(TestSupport::readFile(base + "file"), "keep");
    }
  }
}

// The game hands over the writable folder it opened. When that folder was
// moved and another laid at its path meanwhile, the lock and the socket go
// to the folder handed over; the one at the path is neither locked, nor
// added to, nor taken from, and a start there runs beside the first.
TEST(SingleInstance, TheFolderHandedOverIsGuardedWhereverItLies) {
  const std::string dir = TestSupport::freshDir("single-handed");
  const std::string moved = TestSupport::freshDir("single-handed-moved") + "folder/";
  const int handle = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(handle, 0);
  ASSERT_EQ(rename(dir.c_str(), moved.c_str()), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const mode_t socket_type = S_IFSOCK;
  auto first = std::make_unique<cSingleInstance>(dir, "orvanta_test", handle);
  ASSERT_EQ(first->acquire(), cSingleInstance::eResult::First);
  EXPECT_TRUE(first->notes().empty());
  EXPECT_TRUE(isLocked(moved));
  EXPECT_FALSE(isLocked(dir));
  EXPECT_EQ(typeAt(moved + "orvanta_test.sock"), socket_type);
  EXPECT_EQ(typeAt(dir + "orvanta_test.sock"), 0u);
  {
    cSingleInstance second(moved, "orvanta_test");
    EXPECT_EQ(second.acquire(), cSingleInstance::eResult::OtherRunning);
  }
  int activations = 0;
  first->poll([&] { ++activations; });
  EXPECT_EQ(activations, 1);
  cSingleInstance beside(dir, "orvanta_test");
  EXPECT_EQ(beside.acquire(), cSingleInstance::eResult::First);
  first.reset();
  EXPECT_EQ(typeAt(moved + "orvanta_test.sock"), 0u);
  EXPECT_EQ(typeAt(dir + "orvanta_test.sock"), socket_type);
  close(handle);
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
