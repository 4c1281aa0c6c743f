#pragma once
// The file the particle kit reads an effect through: an engine file of the
// game's packs and folders, with the number of bytes moved since it opened.
#include <memory>

#include "core/types.h"
#include "platform/particles/pyro.h"

namespace Engine {
class iFile;
}

namespace PyroParticles {

class cPyroFile : public IPyroFileIO {
 public:
  // Opens path when given.
  explicit cPyroFile(const char* path = nullptr);
  ~cPyroFile() override;
  cPyroFile(const cPyroFile&) = delete;
  cPyroFile& operator=(const cPyroFile&) = delete;

  // 0 without a file.
  int Read(void* buffer, int size) override;
  int Write(const void* buffer, int size) override;
  // -1 without a file; otherwise the engine's new position, which Tell then
  // reports too (origin 1 current, 2 end, anything else the start).
  std::int64_t Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() override { return m_position; }

  // Closes the current file and opens path (null: none); true when a file
  // is open.
  Bool Open(const char* path);
  Bool IsOpen() const { return m_file != nullptr; }

 private:
  std::unique_ptr<Engine::iFile> m_file;
  LongLong m_position = 0;
};

}  // namespace PyroParticles
