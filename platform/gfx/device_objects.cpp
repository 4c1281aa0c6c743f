// Counted device objects: vertex and index buffers and textures, each with a
// CPU copy that locks hand out.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "gl_formats.h"
#include "platform/gfx/device.h"

namespace Platform::Gfx {

UInt cDeviceObject::release() {
  const UInt left = --m_refs;
  if (left == 0) delete this;
  return left;
}

cDeviceBuffer::cDeviceBuffer(const BufferDesc& desc) : m_data(desc.size), m_desc(desc) {}

Result cDeviceBuffer::lock(UInt offset, UInt size, void** data, UInt) {
  if (!data) return Err::InvalidCall;
  if (size == 0) size = offset <= m_data.size() ? static_cast<UInt>(m_data.size()) - offset : 0;
  if (static_cast<std::uint64_t>(offset) + size > m_data.size()) return Err::InvalidCall;
  *data = m_data.data() + offset;
  m_locked = true;
  return Err::Ok;
}

Result cDeviceBuffer::unlock() {
  if (!m_locked) return Err::InvalidCall;
  m_locked = false;
  return Err::Ok;
}

Result cDeviceBuffer::getDesc(BufferDesc* desc) const {
  if (!desc) return Err::InvalidCall;
  *desc = m_desc;
  return Err::Ok;
}

cVertexBuffer::cVertexBuffer(UInt length, UInt usage, UInt fvf, UInt pool)
    : cDeviceBuffer(BufferDesc{Format::Unknown, pool, usage, length, fvf}) {}

cIndexBuffer::cIndexBuffer(UInt length, UInt usage, UInt format, UInt pool)
    : cDeviceBuffer(BufferDesc{format, pool, usage, length, 0}) {}

cDeviceTexture::cDeviceTexture(cDevice* device, UInt width, UInt height, UInt format, UInt pool, UInt gl_name,
                               Bool swizzle)
    : m_device(device), m_swizzle(swizzle), m_gl_name(gl_name) {
  m_desc.format = format;
  m_desc.pool = pool;
  m_desc.width = width;
  m_desc.height = height;
  m_desc.size = width * height * glFormatOf(format, swizzle).bytes_per_pixel;
  m_pixels.assign(m_desc.size, 0);
}

cDeviceTexture::~cDeviceTexture() {
  if (m_device) m_device->textureDeleted(this);
}

Result cDeviceTexture::getLevelDesc(UInt level, SurfaceDesc* desc) const {
  if (level != 0 || !desc) return Err::InvalidCall;
  *desc = m_desc;
  return Err::Ok;
}

Result cDeviceTexture::lockRect(UInt level, LockedRect* locked, const PixelRect* rect, UInt flags) {
  if (level != 0 || !locked || m_locked) return Err::InvalidCall;
  const UInt bpp = glFormatOf(m_desc.format, m_swizzle).bytes_per_pixel;
  const Int pitch = static_cast<Int>(m_desc.width * bpp);
  std::size_t offset = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<Int>(m_desc.width) ||
        rect->bottom > static_cast<Int>(m_desc.height) || rect->left > rect->right || rect->top > rect->bottom)
      return Err::InvalidCall;
    offset = static_cast<std::size_t>(rect->top) * pitch + static_cast<std::size_t>(rect->left) * bpp;
  }
  locked->pitch = pitch;
  locked->bits = m_pixels.data() + offset;
  m_locked = true;
  m_lock_read_only = (flags & Lock::ReadOnly) != 0;
  return Err::Ok;
}

Result cDeviceTexture::unlockRect(UInt level) {
  if (level != 0 || !m_locked) return Err::InvalidCall;
  m_locked = false;
  if (!m_lock_read_only) upload();
  return Err::Ok;
}

void cDeviceTexture::upload() {
  if (!m_device || m_desc.width == 0 || m_desc.height == 0) return;
  m_device->makeCurrent();
  const GlFormat f = glFormatOf(m_desc.format, m_swizzle);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, m_gl_name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_desc.width, m_desc.height, f.format, f.type, m_pixels.data());
  glBindTexture(GL_TEXTURE_2D, previous);
}

}  // namespace Platform::Gfx
