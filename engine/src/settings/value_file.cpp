/*
 * Loads group/key value files into a cValueStore, either by name or from an open file, and checks
 * what the writable folder holds under a name. The check first asks the file manager's index and
 * reads an indexed file whole to prove it can be read. A name not in the index is looked up on the
 * disk, beneath the writable folder's handle.
 */
#include "value_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "files/beneath.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "xml/xml.h"

namespace Engine {

Bool loadValueFile(const String& file_name, cValueStore& store) {
  const cXML doc(file_name, cXML::eHold::OwnBound);
  store.merge(doc);
  // The by-name reader reports failure through the last error text rather than by throwing, so
  // success needs that text to be empty and at least one group to be present.
  return lastErrorText().empty() && doc.getChildrenCount() > 0;
}

Bool loadValueFile(iFile& file, const String& name, cValueStore& store) {
  try {
    const cXML doc(&file, name);
    store.merge(doc);
    return doc.getChildrenCount() > 0;
  } catch (const cString<String>& error) {
    logMessage("(EE) XML error: %s, filename: %s.", error.c_str(), name.c_str());
    return false;
  }
}

WritableCopy checkWritableCopy(const String& file_name, std::uint64_t largest) {
  using eState = WritableCopy::eState;
  iFileManager* files = iFileManager::instance();
  if (!files) return {};
  // The name is lowered before every lookup, so "Save.XML" and "save.xml" name the same file.
  const String key = toLowerAscii(file_name);
  if (files->isWritableFile(key)) {
    const std::unique_ptr<iFile> file(files->openFile(key));
    if (!file) return {eState::Unreadable, files->describeFile(key), "it cannot be opened"};
    const auto size = file->getSize();
    if (size > 0 && static_cast<std::uint64_t>(size) > largest)
      return {eState::Oversized, files->describeFile(key),
              "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(largest) +
                  " of any file the game writes there"};
    std::vector<char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    // A size of zero or less reads nothing and counts as readable.
    if (!bytes.empty() && file->read(bytes.data(), static_cast<Int>(size)) != size)
      return {eState::Unreadable, files->describeFile(key), "it cannot be read whole"};
    return {};
  }
  // The index holds regular files only: a FIFO or a folder at the name is
  // found on the disk, where the save would replace it.
  const cFileManager* disk = dynamic_cast<const cFileManager*>(files);
  if (!disk) return {};
  const String path = disk->getWritablePath() + key;
  struct stat info;
  String cause;
  if (statBeneath(disk->getWritableHandle(), key, info) != 0)
    cause = errno == ENOENT || errno == ENOTDIR ? String() : String(std::strerror(errno));
  else if (S_ISDIR(info.st_mode))
    cause = "a folder lies in its place";
  else if (!S_ISREG(info.st_mode))
    cause = "it is not a file";
  if (cause.empty()) return {};
  return {eState::Unreadable, "'" + path + "'", cause};
}

}  // namespace Engine
