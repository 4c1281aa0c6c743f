#include "files/file_bytes.h"

#include <memory>

#include "files/file.h"
#include "files/file_manager.h"

namespace Engine {

Bool readFileBytes(const String& name, std::vector<std::uint8_t>& bytes) {
  iFileManager* files = iFileManager::instance();
  const std::unique_ptr<iFile> file(files ? files->openFile(name) : nullptr);
  if (!file) return false;
  const Int size = file->getSize();
  bytes.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
  const Int read = size > 0 ? file->read(bytes.data(), size) : 0;
  if (read != (size > 0 ? size : 0)) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace Engine
