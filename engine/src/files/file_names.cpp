/*
 * Helpers for path text: the part after the last '.' or '/' with ASCII letters lowered, character
 * replacement, ASCII lowering, and creation with mode 0700 of every folder a path names before its
 * last '/', either by path or beneath an open folder. makeOwnFolderPrivate narrows a folder the
 * current user owns to owner-only bits.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/beneath.h"
#include "files/file_manager.h"
#include "path_text.h"

namespace Engine {

namespace {

template <class S>
S afterLast(const S& name, typename S::value_type mark, Bool whole_when_missing) {
  const std::size_t at = name.rfind(mark);
  // A missing mark gives an empty extension but the whole name as the file name; "Data.PAK" gives
  // the extension "pak", and "a/B.txt" gives the file name "b.txt".
  S result = at == S::npos ? (whole_when_missing ? name : S()) : name.substr(at + 1);
  for (auto& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<typename S::value_type>(c - 'A' + 'a');
  return result;
}

// Calls `make` on the text before every '/'.
template <class Make>
void eachFolder(const String& path, Make make) {
  // For "a/b/c" this makes "a" and then "a/b"; a '/' at the very front is skipped so that no empty
  // name is made.
  for (std::size_t at = path.find('/'); at != String::npos; at = path.find('/', at + 1))
    if (at != 0) make(path.substr(0, at));
}

}  // namespace

String getExtension(const String& name) { return afterLast(name, '.', false); }
WString getExtensionW(const WString& name) { return afterLast(name, L'.', false); }
String getFileName(const String& name) { return afterLast(name, '/', true); }
WString getFileNameW(const WString& name) { return afterLast(name, L'/', true); }

void replaceChar(String& text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
}

void replaceChar(WString& text, wchar_t from, wchar_t to) {
  for (wchar_t& c : text)
    if (c == from) c = to;
}

String toLowerAscii(const String& text) {
  String result = text;
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// Only this user may read or plant files in the game's folders.
void createFolders(const String& path) {
  eachFolder(path, [](const String& folder) { ::mkdir(folder.c_str(), 0700); });
}

void createFoldersAt(Int folder, const String& path) {
  eachFolder(path, [folder](const String& name) { mkdirBeneath(folder, name, 0700); });
}

void createFolders(const WString& path) { createFolders(pathToUtf8(path)); }

void makeOwnFolderPrivate(const String& path) {
  struct stat info;
  // lstat does not follow a link, so only a real folder owned by this user is changed.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return;
  // Group and other bits are cleared, so 0755 becomes 0700.
  if ((info.st_mode & 077) != 0) ::chmod(path.c_str(), info.st_mode & 0700);
}

}  // namespace Engine
