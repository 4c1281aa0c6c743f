/*
 * Shares particle bitmaps atlases by file name. Load reads a name once, keeps the result even when
 * the file is missing or damaged, and counts every hand-out, while Release counts down and deletes
 * the atlas at zero. All atlases draw on one byte allowance, m_bytes_left, which read lowers and
 * nothing here raises again.
 */
#include "common/pyrobitmapsfileloader.h"

#include "common/pyrobitmapsfile.h"
#include "files/file.h"
#include "files/file_manager.h"
#include "log/log.h"

namespace {

// The engine file of that name, or null (the file manager logs a broken one).
std::unique_ptr<Engine::iFile> openAtlas(const String& name) {
  Engine::iFileManager* files = Engine::iFileManager::instance();
  return std::unique_ptr<Engine::iFile>(files ? files->openFile(name) : nullptr);
}

}  // namespace

PyroBitmapsFileLoader::PyroBitmapsFileLoader(PyroParticles::PyroGraphics::IDevice* device, Int atlasBytes)
    : m_device(device), m_bytes_left(atlasBytes) {}

PyroBitmapsFileLoader::~PyroBitmapsFileLoader() = default;

PyroParticles::IPyroBitmapsFile* PyroBitmapsFileLoader::Load(const char* fileName, const char*) {
  const String name = fileName ? fileName : "";
  auto found = m_files.find(name);
  if (found == m_files.end()) {
    auto file = std::make_unique<PyroBitmapsFile>(name, m_device);
    const std::unique_ptr<Engine::iFile> source = openAtlas(name);
    if (source) {
      file->read(source.get(), m_bytes_left);
    } else {
      Engine::logMessage("(EE) Bitmaps atlas '%s' not found.", name.c_str());
    }
    // Stored even when unread, so a missing name is logged once and later Loads get the same empty
    // atlas.
    found = m_files.emplace(name, std::move(file)).first;
  }
  found->second->addReference();
  return found->second.get();
}

void PyroBitmapsFileLoader::Release(PyroParticles::IPyroBitmapsFile* file) {
  // Found by identity: a pointer this loader never handed out is not read.
  for (auto it = m_files.begin(); it != m_files.end(); ++it) {
    if (it->second.get() != file) continue;
    // At zero the atlas and its texture go, but its bytes stay spent from m_bytes_left.
    if (it->second->dropReference() <= 0) m_files.erase(it);
    return;
  }
}
