/*
 * Tests formatBounded's byte limit and cut points, the log manager's shared discarding log, and
 * cLog's file output. cLog files are created in a fresh folder that is made the working directory,
 * and the global line counter is reset before each test.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <regex>
#include <unistd.h>
#include <algorithm>

#include "core/cstring.h"
#include "log/log.h"
#include "test_support.h"

namespace {

// Packs the variadic arguments into a va_list for formatBounded.
String format(std::size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  String out = Engine::formatBounded(size, fmt, args);
  va_end(args);
  return out;
}

TEST(FormatBounded, KeepsWholeMessagesAndCutsLongOnesOnCharacterBoundaries) {
  const String exact(1023, 'x');
  EXPECT_EQ(format(1024, "%s", exact.c_str()), exact);
  // The result holds at most size - 1 bytes, so the 1025-byte input is cut back to the 1023 x's.
  EXPECT_EQ(format(1024, "%s", (exact + "yz").c_str()), exact);
  // "é" is two bytes; a cut inside it drops the whole character.
  const String accented = String(1022, 'x') + "\xC3\xA9";
  // The two-byte character would need bytes 1022 and 1023, one past the 1023-byte limit, so all of
  // it is dropped.
  EXPECT_EQ(format(1024, "%s", accented.c_str()), String(1022, 'x'));
  const String euro = String(1021, 'x') + "\xE2\x82\xAC";
  // Likewise the three-byte character starting at byte 1021 is dropped whole.
  EXPECT_EQ(format(1024, "%s", euro.c_str()), String(1021, 'x'));
  EXPECT_EQ(format(16, "%d-%s", 42, "ok"), "42-ok");
}

TEST(LogManager, EveryNameGetsTheSameDiscardingLog) {
  Engine::iLogManager* manager = Engine::iLogManager::instance();
  ASSERT_NE(manager, nullptr);
  Engine::iLog* syslog = manager->getLog(L"syslog", false);
  EXPECT_EQ(syslog, manager->getLog(L"error", false));
  EXPECT_EQ(syslog, manager->getLog(L"anything", true));
  Engine::logMessage("(II) %s", "nothing happens");
}

class FileLog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = TestSupport::freshDir("filelog");
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    // The line counter is shared by all logs, so it is reset to make numbering start at 00000.
    Engine::cLog::resetLineCounter();
  }
  std::string m_dir;
};

TEST_F(FileLog, WritesHeaderAndNumberedLinesSharedAcrossLogs) {
  {
    Engine::cLog a(L"first", true);
    Engine::cLog b(L"second", true);
    a.printf("hello %d", 1);
    b.printfW(L"wide %ls", L"text");
    a.printfW(L"%d", 3);
  }
  const std::string first = TestSupport::readFile(m_dir + "first.log");
  const std::string second = TestSupport::readFile(m_dir + "second.log");
  const std::regex header(R"(^\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d -{56}\n)");
  EXPECT_TRUE(std::regex_search(first, header)) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex(R"(\[\d\d:\d\d:\d\d - 00000\]\thello 1\n)"))) << first;
  // The counter runs across both logs: a gets 0, b gets 1, and a's second line gets 2.
  EXPECT_TRUE(std::regex_search(first, std::regex(R"(\[\d\d:\d\d:\d\d - 00002\]\t3\n$)"))) << first;
  EXPECT_TRUE(std::regex_search(second, std::regex(R"(\[\d\d:\d\d:\d\d - 00001\]\twide text\n$)"))) << second;
}

TEST_F(FileLog, AppendingKeepsOldLinesAndAddsAHeader) {
  { Engine::cLog(L"log", true).printf("one"); }
  { Engine::cLog(L"log", false).printf("two"); }
  const std::string text = TestSupport::readFile(m_dir + "log.log");
  EXPECT_NE(text.find("\tone\n"), std::string::npos);
  EXPECT_NE(text.find("\ttwo\n"), std::string::npos);
  // Two headers plus two lines make four newlines, so the second open appended instead of
  // truncating.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST_F(FileLog, OpenFailureThrowsNamingTheFile) {
  lastErrorText() = "";
  try {
    Engine::cLog log(L"missing/folder/name", true);
    FAIL() << "no exception";
  } catch (const Engine::cString<WString>& error) {
    // The message shows a "./" prefix and a ".log" suffix added to the name.
    EXPECT_EQ(error, L"Unable to open [./missing/folder/name.log] log file.\n");
  }
}

}  // namespace
