/*
 * File helpers for the tests: per-test folders under ORV_TEST_HOME, the source and build folders
 * read from the environment, whole-file reads and writes that throw std::runtime_error when a file
 * cannot be opened, and a way to make a save fail by occupying its temporary path.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace TestSupport {

static std::string env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

std::string freshDir(const std::string& name) {
  fs::path dir = fs::path(env("ORV_TEST_HOME", "/tmp/orvanta-test")) / name;
  // Clears whatever an earlier run left, so every call starts empty; the path returned ends in
  // "/".
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string() + "/";
}

std::string sourceDir() { return env("ORV_SOURCE_DIR", "."); }
std::string binDir() { return env("ORV_BIN_DIR", "."); }

void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeSparseFile(const std::string& path, std::uint64_t size) {
  writeFile(path, std::string());
  // Sets the length without writing any data bytes.
  fs::resize_file(path, size);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

static fs::path temporaryOf(const std::string& path) {
  const fs::path file(path);
  return file.parent_path() / ("." + file.filename().string() + ".tmp");
}

// Puts a folder where the save's temporary file would go, so writing that file fails:
// "saves/game.sav" blocks "saves/.game.sav.tmp". unblockSave removes the folder only while it is
// empty.
void blockSave(const std::string& path) { fs::create_directories(temporaryOf(path)); }

void unblockSave(const std::string& path) { fs::remove(temporaryOf(path)); }

}  // namespace TestSupport
