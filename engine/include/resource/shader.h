#pragma once
// A compiled vertex shader resource and the owned byte block it keeps.
#include <cstdint>
#include <memory>

#include "core/types.h"
#include "resource/resource.h"

namespace Engine {

// An owned copy of a block of bytes.
struct ByteBuffer {
  ByteBuffer(const void* bytes, UInt byte_count);
  std::unique_ptr<std::uint8_t[]> data;
  UInt size = 0;
};

class cShader : public cResource {
 public:
  // Reads the whole file and creates the device shader; a missing file
  // leaves an empty shader without a handle.
  explicit cShader(const String& name);

  eResourceType getType() const override { return RT_VERTEX_SHADER; }
  void unload() override;
  void reload() override;
  UInt getHandle() const { return m_handle; }
  const ByteBuffer* getByteCode() const { return m_byte_code.get(); }

 private:
  UInt m_handle = 0;
  std::unique_ptr<ByteBuffer> m_byte_code;
};

}  // namespace Engine
