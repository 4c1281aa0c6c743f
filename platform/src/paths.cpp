/*
 * Finds the program's own path and the user's data folder, and makes nested folders that only
 * their owner may open.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Platform {

String programPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // A failed read gives an empty string; n bounds the copy, since readlink writes no terminator.
  if (n <= 0) return String();
  return String(buffer, static_cast<std::size_t>(n));
}

String userDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return String(home && *home ? home : "/tmp") + "/.local/share";
}

Bool createFolders0700(const String& path) {
  if (path.empty()) return false;
  // Each prefix that ends at a slash is made, then the whole path: "/a/b" makes "/a", then "/a/b".
  // Folders that already exist keep their mode.
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const String part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace Platform
