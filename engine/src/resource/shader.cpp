// Vertex shader resources.
#include "resource/shader.h"

#include <cstring>
#include <memory>
#include <vector>

#include "files/file.h"
#include "files/file_bytes.h"
#include "files/file_manager.h"
#include "graphics/graphics.h"
#include "log/log.h"
#include "resource/resourcemanager.h"

namespace Engine {

iResource* asResource(cShader* shader) { return shader; }

ByteBuffer::ByteBuffer(const void* bytes, UInt byte_count) : data(new std::uint8_t[byte_count]), size(byte_count) {
  if (byte_count > 0) std::memcpy(data.get(), bytes, byte_count);
}

namespace {

// A compiled vertex shader is a few hundred tokens, its comments included;
// a larger file is no shader the device could take.
constexpr std::uint64_t kMaxShaderBytes = std::uint64_t{1} << 20;

}  // namespace

cShader::cShader(const String& name) : cResource(name) {
  iFileManager* files = iFileManager::instance();
  const std::unique_ptr<iFile> file(files ? files->openFile(name) : nullptr);
  if (!file) return;
  // Its bound needs no header: a larger file is refused by its size, unread.
  std::vector<std::uint8_t> bytes;
  const FileBytes read = readFileBytesWithin(*file, bytes, [](cFileReader&) { return kMaxShaderBytes; }, 0);
  if (read == FileBytes::unreadable) return;
  if (read == FileBytes::larger) {
    logMessage("(EE) The vertex shader \"%s\" is refused: the file is larger than a shader can be.", name.c_str());
    return;
  }
  // Whole 32-bit tokens only.
  const std::size_t count = bytes.size() - bytes.size() % 4;
  m_byte_code = std::make_unique<ByteBuffer>(bytes.data(), static_cast<UInt>(count));
  reload();
}

void cShader::unload() {
  if (m_handle == 0) return;
  if (iGraphResourceCreator* creator = iGraphResourceCreator::instance()) creator->deleteVertexShader(&m_handle);
  m_handle = 0;
}

void cShader::reload() {
  iGraphResourceCreator* creator = iGraphResourceCreator::instance();
  if (!creator || !m_byte_code || m_handle != 0) return;
  // The end token after the code, so the device never reads past it.
  std::vector<UInt> tokens(m_byte_code->size / 4 + 1, 0x0000FFFFu);
  std::memcpy(tokens.data(), m_byte_code->data.get(), m_byte_code->size);
  creator->createVertexShader(tokens.data(), m_byte_code->size, &m_handle);
}

}  // namespace Engine
