// Device objects for resources, the failure report, and the two image
// utilities that read whole image files into CPU-side data.
#include <cstring>

#include "core/assert.h"
#include "core/platform.h"
#include "files/file_bytes.h"
#include "graphics/cgraphics.h"
#include "log/loadprofiler.h"
#include "log/log.h"
#include "math/color.h"
#include "platform/gfx/helpers.h"
#include "resource/image.h"

namespace Engine {

using namespace Platform::Gfx;

// Replaces lastErrorText with three lines: a fixed heading, the failed expression, and the name
// getErrorName gives for the result code.
void reportDirectXError(Int result, const String& expression) {
  lastErrorText() = "Direct3D function call failed\n" + expression + "\n" + getErrorName(result);
}

// Allocates 2 bytes per index to match Format::Index16, so 300 indices take 600 bytes. A
// default-pool request that runs out of video memory is retried once in the managed pool. Any
// other failure, and any failure in another pool, is returned as it is.
Result cGraphics::createIndexBuffer(UInt index_count, cIndexBuffer** out, UInt pool) {
  Result r = m_device->createIndexBuffer(index_count * 2, Usage::WriteOnly, Format::Index16, pool, out);
  if (r == Err::OutOfVideoMemory && pool == Pool::Default)
    r = m_device->createIndexBuffer(index_count * 2, Usage::WriteOnly, Format::Index16, Pool::Managed, out);
  return r;
}

// Uses the same retry rule as createIndexBuffer; the size is vertex_count times stride, so 100
// vertices of 32 bytes take 3200 bytes.
Result cGraphics::createVertexBuffer(UInt vertex_count, UInt stride, UInt fvf, cVertexBuffer** out, UInt pool) {
  Result r = m_device->createVertexBuffer(vertex_count * stride, Usage::WriteOnly, fvf, pool, out);
  if (r == Err::OutOfVideoMemory && pool == Pool::Default)
    r = m_device->createVertexBuffer(vertex_count * stride, Usage::WriteOnly, fvf, Pool::Managed, out);
  return r;
}

// Every shader made here reads stream 0 through one fixed declaration: a Float3 in register 0, a
// Color in register 5 and a Float2 in register 7.
Result cGraphics::createVertexShader(const UInt* code, UInt, UInt* handle) {
  const UInt declaration[] = {VertexDecl::Stream0, VertexDecl::reg(0, VertexDecl::Float3),
                              VertexDecl::reg(5, VertexDecl::Color), VertexDecl::reg(7, VertexDecl::Float2),
                              VertexDecl::End};
  return m_device->createVertexShader(declaration, code, handle, 0);
}

// A null handle is ignored.
void cGraphics::deleteVertexShader(const UInt* handle) {
  if (handle) m_device->deleteVertexShader(*handle);
}

// Works in two modes. With data, the bytes go to decodeImageToTexture, and the return value is the
// decode time in milliseconds. Without data, an empty width by height A8R8G8B8 texture is created
// and zeroed, and the return value is a device result. image_size is passed on only in the decode
// path.
Int cGraphics::createTexture(const void* data, UInt* data_size, cDeviceTexture** out, UInt pool, UInt image_size[2],
                             UInt width, UInt height) {
  if (data) {
    const UInt start = getTimeMs();
    // A decode that fails is counted too: its work was done.
    const auto counted = [start] {
      const UInt ms = getTimeMs() - start;
      LoadProfiler::m_texture_ms += ms;
      ++LoadProfiler::m_texture_count;
      return static_cast<Int>(ms);
    };
    try {
      // A null data_size passes a size of 0 to the decoder.
      decodeImageToTexture(data, data_size ? *data_size : 0, out, image_size);
    } catch (...) {
      counted();
      throw;
    }
    return counted();
  }
  Result r = m_device->createTexture(width, height, 1, 0, Format::A8R8G8B8, pool, out);
  // Same fallback as the buffers: a default-pool request short of video memory is retried once as
  // managed.
  if (r == Err::OutOfVideoMemory && pool == Pool::Default)
    r = m_device->createTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, out);
  if (failed(r)) {
    reportDirectXError(r, "CreateTexture(...)");
    return r;
  }
  LockedRect locked;
  // A failed lock is reported as Err::InvalidCall rather than with the lock's own result.
  if (failed((*out)->lockRect(0, &locked, nullptr, 0))) return Err::InvalidCall;
  // Clears height rows of pitch bytes each, so any padding at the row ends is zeroed as well; 64
  // rows with a pitch of 256 clear 16384 bytes.
  std::memset(locked.bits, 0, static_cast<std::size_t>(height) * locked.pitch);
  return (*out)->unlockRect(0);
}

namespace {

// The whole file, or false (logged) when it cannot be read or is larger
// than its picture can need.
Bool readImageFile(const String& name, std::vector<std::uint8_t>& bytes) {
  // pictureContentBytes is the size limit; a file over it yields FileBytes::larger and its own
  // message.
  const FileBytes read = readFileBytesWithin(name, bytes, pictureContentBytes);
  if (read == FileBytes::read) return true;
  if (read == FileBytes::larger)
    logMessage("(EE) %s: %s", name.c_str(), kPictureFileTooLarge);
  else
    logMessage("(EE) Can't read the image \"%s\".", name.c_str());
  return false;
}

// True for files of at least 48 bytes whose bytes 44 to 47 hold the tag. The length test keeps
// memcmp inside the buffer.
Bool isPowerVr(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 48 && std::memcmp(bytes.data() + 44, "PVR!", 4) == 0;
}

}  // namespace

// Fills mask with one flag per pixel, indexed mask[x][y], true where the unpacked alpha is above
// 0.001. An unreadable file, a file that isPowerVr accepts, or a decoder that throws a C string
// leaves mask untouched. Once a texture exists, mask is resized to width by height and set all
// false, so a non-A8R8G8B8 format or a failed lock leaves it all false.
void cGraphics::buildAlphaMask(const String& file_name, std::vector<std::vector<Bool>>& mask) {
  std::vector<std::uint8_t> bytes;
  if (!readImageFile(file_name, bytes) || isPowerVr(bytes)) return;
  cDeviceTexture* texture = nullptr;
  UInt size[2] = {0, 0};
  try {
    decodeImageToTexture(bytes.data(), static_cast<UInt>(bytes.size()), &texture, size);
  } catch (const char* error) {
    logMessage("(EE) %s: %s", file_name.c_str(), error);
    return;
  }
  if (!texture) return;
  // size[0] is used as the width and size[1] as the height, matching the loops below.
  mask.assign(size[0], std::vector<Bool>(size[1], false));
  SurfaceDesc desc;
  texture->getLevelDesc(0, &desc);
  LockedRect locked;
  if (succeeded(texture->lockRect(0, &locked, nullptr, Lock::ReadOnly))) {
    // Only 32-bit pixels carry the alpha read here.
    if (desc.format == Format::A8R8G8B8) {
      const UInt* pixels = static_cast<const UInt*>(locked.bits);
      for (UInt y = 0; y < size[1]; ++y)
        for (UInt x = 0; x < size[0]; ++x)
          mask[x][y] = DXColor::unpackChannel(pixels[x + y * desc.width] >> 24) > 0.001f;
    }
    texture->unlockRect(0);
  }
  // Reached on every path that produced a texture, so each decoded texture is released here.
  texture->release();
}

// Not reentrant: the static flag asserts that no call is already running, and Unmark's destructor
// clears it on every return. Files starting with the signature tested below go through
// decodeImageToTexture; all others go through createTextureFromFileInMemory as A8R8G8B8 in system
// memory. width, height and pixels are written only once a texture exists.
void cGraphics::readImagePixels(const String& file_name, std::vector<DXColor>& pixels, UInt& width, UInt& height) {
  static Bool used = false;
  ENGINE_ASSERT(!used);
  used = true;
  struct Unmark {
    ~Unmark() { used = false; }
  } unmark;
  std::vector<std::uint8_t> bytes;
  if (!readImageFile(file_name, bytes) || isPowerVr(bytes)) return;
  cDeviceTexture* texture = nullptr;
  UInt w = 0, h = 0;
  const UInt size = static_cast<UInt>(bytes.size());
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "\x8BJNG", 4) == 0) {
    UInt image_size[2] = {0, 0};
    try {
      decodeImageToTexture(bytes.data(), size, &texture, image_size);
    } catch (const char* error) {
      logMessage("(EE) %s: %s", file_name.c_str(), error);
      return;
    }
    w = image_size[0];
    h = image_size[1];
  } else {
    ImageInfo info;
    if (failed(createTextureFromFileInMemory(m_device, bytes.data(), size, Format::A8R8G8B8, Pool::SystemMem, &info,
                                             &texture))) {
      logMessage("(EE) Can't decode the image \"%s\".", file_name.c_str());
      return;
    }
    w = info.width;
    h = info.height;
  }
  if (!texture) return;
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * h, DXColor());
  SurfaceDesc desc;
  texture->getLevelDesc(0, &desc);
  LockedRect locked;
  if (succeeded(texture->lockRect(0, &locked, nullptr, Lock::ReadOnly))) {
    const UInt* texels = static_cast<const UInt*>(locked.bits);
    for (UInt y = 0; y < h; ++y)
      for (UInt x = 0; x < w; ++x) pixels[x + y * w].fromARGB(texels[x + y * desc.width]);
    texture->unlockRect(0);
  }
  texture->release();
}

}  // namespace Engine
