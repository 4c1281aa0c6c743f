/*
 * Opens, stats, unlinks, creates and renames names relative to a folder handle, keeping every
 * lookup below that folder. cParent resolves all but a name's last part to a folder handle,
 * refusing ".." parts and symbolic links. Each public call then applies the matching *at call to
 * that handle and the last part, without following a final link. The walk uses openat2 with
 * RESOLVE_BENEATH first; on ENOSYS the shared g_walk switches to opening one folder at a time, and
 * later calls skip the kernel attempt.
 */
#include "files/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace Engine {

namespace {

// Atomic because every cParent reads it and may switch it; only setBeneathWalk switches it back.
std::atomic<eBeneathWalk> g_walk{eBeneathWalk::Kernel};

// The parts of a name, "." and empty ones dropped; false for a ".." part,
// which could lead above the folder.
Bool splitName(const String& name, std::vector<String>& parts) {
  // For example, "a//./b/" yields a and b. Parts pushed before a ".." stay in the vector when
  // false is returned.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == String::npos) end = name.size();
    const String part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return true;
}

Int openFoldersByKernel(Int folder, const String& path) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    const long handle = ::syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how);
    // EAGAIN and EINTR are retried; any other failure returns -1 with errno kept, so the caller
    // can test for ENOSYS.
    if (handle >= 0 || (errno != EAGAIN && errno != EINTR)) return static_cast<Int>(handle);
  }
}

// A link among the folders fails as the kernel's walk fails on it.
Int openFoldersOneByOne(Int folder, const std::vector<String>& parts, std::size_t count) {
  Int current = folder;
  for (std::size_t i = 0; i < count; ++i) {
    // O_PATH with O_NOFOLLOW opens a link itself, so fstat sees it and ELOOP is reported.
    const Int next = ::openat(current, parts[i].c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    const Int error = next < 0 ? errno : ::fstat(next, &info) != 0 ? errno
                                       : S_ISLNK(info.st_mode)     ? ELOOP
                                       : !S_ISDIR(info.st_mode)    ? ENOTDIR
                                                                   : 0;
    // Each step closes the handle it walked from, except the caller's starting folder, which it
    // does not own.
    if (current != folder) ::close(current);
    if (error != 0) {
      if (next >= 0) ::close(next);
      // errno is set after the closes so that they cannot overwrite it.
      errno = error;
      return -1;
    }
    current = next;
  }
  return current;
}

// The folder that holds a name's last part, opened below `folder` (or
// `folder` itself), and that part ("." for the folder itself).
class cParent {
 public:
  // On failure m_handle stays -1 and errno gives the cause: EBADF for a negative handle other than
  // AT_FDCWD, EXDEV for a ".." part. For "a/b/c" the walk opens "a/b" and keeps "c"; for a name of
  // one part or none, the caller's folder is used and is not owned.
  cParent(Int folder, const String& name) {
    std::vector<String> parts;
    if (folder < 0 && folder != AT_FDCWD) {
      errno = EBADF;
      return;
    }
    if (!splitName(name, parts)) {
      errno = EXDEV;
      return;
    }
    m_last = parts.empty() ? String(".") : parts.back();
    if (parts.size() <= 1) {
      m_handle = folder;
      return;
    }
    if (g_walk == eBeneathWalk::Kernel) {
      String path;
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) path += (i ? "/" : "") + parts[i];
      m_handle = openFoldersByKernel(folder, path);
      // Only ENOSYS falls back to the folder-by-folder walk; any other kernel failure is final.
      if (m_handle >= 0 || errno != ENOSYS) {
        m_owned = m_handle >= 0;
        return;
      }
      g_walk = eBeneathWalk::OneFolderAtATime;
    }
    m_handle = openFoldersOneByOne(folder, parts, parts.size() - 1);
    m_owned = m_handle >= 0;
  }
  ~cParent() {
    if (m_owned) ::close(m_handle);
  }
  cParent(const cParent&) = delete;
  cParent& operator=(const cParent&) = delete;

  // AT_FDCWD is negative but still valid, since a short name under it keeps the caller's folder.
  Bool valid() const { return m_handle >= 0 || m_handle == AT_FDCWD; }
  Int handle() const { return m_handle; }
  const char* last() const { return m_last.c_str(); }

 private:
  Int m_handle = -1;
  Bool m_owned = false;
  String m_last;
};

}  // namespace

eBeneathWalk beneathWalk() { return g_walk; }

void setBeneathWalk(eBeneathWalk walk) { g_walk = walk; }

Int openBeneath(Int folder, const String& name, Int flags, mode_t mode) {
  const cParent parent(folder, name);
  // O_NOFOLLOW keeps a link at the last part from being followed.
  return parent.valid() ? ::openat(parent.handle(), parent.last(), flags | O_NOFOLLOW, mode) : -1;
}

Int statBeneath(Int folder, const String& name, struct stat& info) {
  const cParent parent(folder, name);
  return parent.valid() ? ::fstatat(parent.handle(), parent.last(), &info, AT_SYMLINK_NOFOLLOW) : -1;
}

Int unlinkBeneath(Int folder, const String& name, Int flags) {
  const cParent parent(folder, name);
  return parent.valid() ? ::unlinkat(parent.handle(), parent.last(), flags) : -1;
}

Int mkdirBeneath(Int folder, const String& name, mode_t mode) {
  const cParent parent(folder, name);
  return parent.valid() ? ::mkdirat(parent.handle(), parent.last(), mode) : -1;
}

Int renameBeneath(Int folder, const String& from, const String& to) {
  const cParent source(folder, from);
  if (!source.valid()) return -1;
  // The target's walk runs even when the source walk has left errno unchanged; each failure sets
  // its own errno.
  const cParent target(folder, to);
  return target.valid() ? ::renameat(source.handle(), source.last(), target.handle(), target.last()) : -1;
}

// Stats each prefix that ends at a slash up to the last one, without following links. For "a/b/c"
// it checks "a", then "a/b". It returns the first prefix that exists but is not a folder, or a
// link. It returns empty when every prefix is a folder, when a stat fails, or when the name has no
// slash.
String blockedFolderBeneath(Int folder, const String& name) {
  const std::size_t end = name.rfind('/');
  for (std::size_t at = name.find('/'); at != String::npos && end != String::npos && at <= end;
       at = name.find('/', at + 1)) {
    const String above = name.substr(0, at);
    struct stat info;
    // A leading slash gives an empty prefix, which is skipped.
    if (above.empty()) continue;
    if (statBeneath(folder, above, info) != 0) return String();
    if (!S_ISDIR(info.st_mode)) return above;
  }
  return String();
}

}  // namespace Engine
