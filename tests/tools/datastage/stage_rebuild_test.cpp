// Determinism of the data build: every stage tool run again into a fresh
// folder writes the same files, byte for byte, as the build's own stage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "files.h"
#include "numbers.h"
#include "test_support.h"

namespace {

// Each search restarts after the inserted text, so a replacement that contains "from" is not
// replaced again. E.g. "a'b" becomes "a'\''b", and the next search starts at index 5.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Single-quotes the word for the shell. Each inner quote becomes '\'' (close, escaped quote,
// reopen), so spaces or $ in paths reach the tool unchanged.
std::string shellWord(const std::string& word) { return "'" + replaceAll(word, "'", "'\\''") + "'"; }

TEST(DataStage, RebuildsByteForByteIntoAnotherFolder) {
  // Each line holds a tool name, then tab-separated command words that may contain @LISTS@,
  // @STAGE@ and @GEN@, which are replaced by this run's folders.
  const std::string commands_file = std::string(STAGE_LISTS) + "/commands.txt";
  // Without the build's command list there is nothing to compare against, so the test is skipped.
  if (!TestSupport::fileExists(commands_file)) GTEST_SKIP() << "game_data not built";
  const std::string root = TestSupport::freshDir("rebuild");
  const std::string stage = root + "stage", gen = root + "gen", lists = root + "lists";
  std::filesystem::create_directories(stage);
  std::filesystem::create_directories(gen);
  std::filesystem::create_directories(lists);

  std::vector<std::string> tools;
  for (const std::string& line : DataKit::splitWords(DataKit::readFile(commands_file), '\n')) {
    const std::vector<std::string> words = DataKit::splitWords(line, '\t');
    ASSERT_GE(words.size(), 2u) << line;
    tools.push_back(words[0]);
    std::string command;
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string word = replaceAll(words[i], "@LISTS@", lists);
      word = replaceAll(word, "@STAGE@", stage);
      word = replaceAll(word, "@GEN@", gen);
      command += shellWord(word) + " ";
    }
    // std::system returns a wait status. WIFEXITED rejects a tool killed by a signal, and
    // WEXITSTATUS must be 0.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  }
  // An empty command list would otherwise pass without rebuilding anything.
  ASSERT_FALSE(tools.empty());

  for (const std::string& tool : tools) {
    SCOPED_TRACE(tool);
    const std::string manifest = DataKit::readFile(std::string(STAGE_LISTS) + "/" + tool + ".manifest");
    // Equal manifests mean both builds made the same set of files; each listed file is then
    // compared.
    ASSERT_EQ(DataKit::readFile(lists + "/" + tool + ".manifest"), manifest);
    for (const std::string& name : DataKit::splitWords(manifest, '\n')) {
      // rfind(prefix, 0) == 0 tests whether the name starts with "sys/"; no manifest may list such
      // a name.
      EXPECT_NE(name.rfind("sys/", 0), 0u) << name << ": sys/ stays loose";
      // readFile throws on a missing path, so a listed file absent from either folder also stops
      // the test.
      EXPECT_TRUE(DataKit::readFile(std::string(STAGE_DIR) + "/" + name) == DataKit::readFile(stage + "/" + name))
          << name << " differs between two builds";
    }
  }
}

}  // namespace
