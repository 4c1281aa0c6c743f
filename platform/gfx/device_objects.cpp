// Counted device objects: vertex and index buffers, each with a CPU copy
// that locks hand out, and textures, whose 32-bit texels GL alone keeps.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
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
  if (keepsCopy()) m_copy.assign(m_desc.size, 0);
}

Bool cDeviceTexture::keepsCopy() const {
  // GL keeps 32-bit texels at 8 bits a channel and gives them back as they
  // were handed in; the other formats it may keep at fewer bits, or without
  // the bits they leave unused, so their textures keep a copy for locks.
  return m_desc.format != Format::A8R8G8B8;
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
  PixelRect area{0, 0, static_cast<Int>(m_desc.width), static_cast<Int>(m_desc.height)};
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > area.right || rect->bottom > area.bottom ||
        rect->left > rect->right || rect->top > rect->bottom)
      return Err::InvalidCall;
    area = *rect;
  }
  const UInt bpp = glFormatOf(m_desc.format, m_swizzle).bytes_per_pixel;
  const std::size_t pitch = static_cast<std::size_t>(m_desc.width) * bpp;
  const UInt rows = static_cast<UInt>(area.bottom - area.top);
  if (keepsCopy()) {
    m_lock_first_row = m_copy.data() + pitch * static_cast<std::size_t>(area.top);
  } else {
    // The texels live in GL alone: a lock holds the rows of its rect until
    // the unlock, so a picture written or read a band at a time never needs
    // a block of its whole size. A discarding lock's rect is written whole
    // by its caller: nothing is fetched.
    m_lock_rows.reset(new std::uint8_t[pitch * rows]);
    if ((flags & Lock::Discard) == 0) fetchRows(static_cast<UInt>(area.top), rows, m_lock_rows.get());
    m_lock_first_row = m_lock_rows.get();
  }
  locked->pitch = static_cast<Int>(pitch);
  locked->bits = m_lock_first_row + static_cast<std::size_t>(area.left) * bpp;
  m_lock_area = area;
  m_locked = true;
  m_lock_read_only = (flags & Lock::ReadOnly) != 0;
  return Err::Ok;
}

Result cDeviceTexture::unlockRect(UInt level) {
  if (level != 0 || !m_locked) return Err::InvalidCall;
  m_locked = false;
  if (!m_lock_read_only) upload();
  m_lock_rows.reset();
  m_lock_first_row = nullptr;
  return Err::Ok;
}

void cDeviceTexture::upload() {
  const Int width = m_lock_area.right - m_lock_area.left, height = m_lock_area.bottom - m_lock_area.top;
  if (!m_device || width == 0 || height == 0) return;
  m_device->makeCurrent();
  const GlFormat f = glFormatOf(m_desc.format, m_swizzle);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, m_gl_name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(m_desc.width));
  glTexSubImage2D(GL_TEXTURE_2D, 0, m_lock_area.left, m_lock_area.top, width, height, f.format, f.type,
                  m_lock_first_row + static_cast<std::size_t>(m_lock_area.left) * f.bytes_per_pixel);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, previous);
  m_uploaded = true;
}

void cDeviceTexture::fetchRows(UInt top, UInt rows, std::uint8_t* to) const {
  const GlFormat f = glFormatOf(m_desc.format, m_swizzle);
  const std::size_t pitch = static_cast<std::size_t>(m_desc.width) * f.bytes_per_pixel;
  if (!m_uploaded || !m_device) {
    std::memset(to, 0, pitch * rows);
    return;
  }
  m_device->makeCurrent();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  if (rows != m_desc.height && m_device->readsTextureRows()) {
    glGetTextureSubImage(m_gl_name, 0, 0, static_cast<GLint>(top), 0, static_cast<GLsizei>(m_desc.width),
                         static_cast<GLsizei>(rows), 1, f.format, f.type, static_cast<GLsizei>(pitch * rows), to);
    return;
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, m_gl_name);
  if (rows == m_desc.height) {
    glGetTexImage(GL_TEXTURE_2D, 0, f.format, f.type, to);
  } else {
    const std::unique_ptr<std::uint8_t[]> level(new std::uint8_t[m_desc.size]);
    glGetTexImage(GL_TEXTURE_2D, 0, f.format, f.type, level.get());
    std::memcpy(to, level.get() + pitch * top, pitch * rows);
  }
  glBindTexture(GL_TEXTURE_2D, previous);
}

void cDeviceTexture::clearTexels() {
  // GL leaves a new texture's texels undefined; they start as zeros, given
  // in bands of rows from one small block rather than a whole copy.
  constexpr std::size_t kBand = 256 * 1024;
  const GlFormat f = glFormatOf(m_desc.format, m_swizzle);
  const std::size_t row = static_cast<std::size_t>(m_desc.width) * f.bytes_per_pixel;
  const std::vector<std::uint8_t> zeros(std::max(row, kBand), 0);
  const UInt rows = static_cast<UInt>(zeros.size() / row);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, m_gl_name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (UInt y = 0; y < m_desc.height; y += rows)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), m_desc.width, std::min(rows, m_desc.height - y),
                    f.format, f.type, zeros.data());
  glBindTexture(GL_TEXTURE_2D, previous);
}

}  // namespace Platform::Gfx
