/*
 * Reads one particle bitmaps atlas into memory and hands its frames to the particle kit. read
 * clears any previous atlas and checks the file's size against the shared byte allowance and the
 * hold budget. It then parses the bytes, uploads the pixels as one texture and keeps only the
 * frame rectangles. GetFrameCount and GetFrame answer from those rectangles and the texture, so
 * until a read succeeds every picture has no frames.
 */
#include "common/pyrobitmapsfile.h"

#include <vector>

#include "files/file.h"
#include "log/log.h"
#include "math/mathutil.h"

PyroBitmapsFile::PyroBitmapsFile(const String& name, PyroParticles::PyroGraphics::IDevice* device)
    : m_name(name), m_device(device) {}

PyroBitmapsFile::~PyroBitmapsFile() = default;

Bool PyroBitmapsFile::read(Engine::iFile* file, Int& bytesLeft) {
  // Cleared first, so any failure below leaves an atlas with no pictures and no texture.
  m_atlas = PyroParticles::BitmapsAtlas();
  m_texture.reset();
  m_charge.drop();
  // A null file gives size -1 and takes the refusal just below.
  const LongLong size = file ? file->getSize() : -1;
  if (size < 0 || size > kMaxAtlasBytes) {
    Engine::logMessage("(EE) Bitmaps atlas '%s' can't be read (%lld bytes).", m_name.c_str(),
                       static_cast<long long>(size));
    return false;
  }
  if (size > bytesLeft) {
    Engine::logMessage("(EE) Bitmaps atlas '%s' can't be read (%lld bytes): with the atlases read before, more than %d MiB.",
                       m_name.c_str(), static_cast<long long>(size), kMaxAtlasBytes >> 20);
    return false;
  }
  if (!m_charge.take(Engine::cHoldBudget::Bytes(size), m_name, Engine::eHeldKind::effect)) return false;
  // Within kMaxAtlasBytes from here on.
  bytesLeft -= static_cast<Int>(size);
  PyroParticles::BitmapsAtlas atlas;
  {
    // Held only until the atlas is read from them, not beside its texture.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and goes straight to the parser.
    if (size > 0 && file->read(bytes.data(), static_cast<Int>(size)) != size) {
      Engine::logMessage("(EE) Bitmaps atlas '%s' can't be read whole.", m_name.c_str());
      m_charge.drop();
      return false;
    }
    try {
      atlas = PyroParticles::readBitmapsAtlas(bytes.data(), bytes.size(), m_name);
    } catch (const PyroParticles::CPyroException& error) {
      Engine::logMessage("(EE) %s", error.what());
      m_charge.drop();
      return false;
    }
  }
  PyroParticles::PyroGraphics::CBitmap bitmap(atlas.pixels.data(), static_cast<int>(atlas.width),
                                             static_cast<int>(atlas.height), PyroParticles::PyroGraphics::kBitmapRgba);
  // Without a device the result is -1 and the failure path runs.
  const int result = m_device ? m_device->CreateTexture(m_texture, &bitmap, 0) : -1;
  if (result < 0 || !m_texture) {
    Engine::logMessage("(EE) Bitmaps atlas '%s': its texture can't be made (%d).", m_name.c_str(), result);
    m_texture.reset();
    m_charge.drop();
    return false;
  }
  // The pixels live on in the texture.
  atlas.pixels.clear();
  atlas.pixels.shrink_to_fit();
  m_atlas = std::move(atlas);
  return true;
}

int PyroBitmapsFile::GetFrameCount(const char* picture) const {
  const PyroParticles::BitmapsAtlasEntry* entry = picture ? m_atlas.find(picture) : nullptr;
  return entry ? static_cast<int>(entry->frames) : 0;
}

PyroParticles::PyroGraphics::ITexture* PyroBitmapsFile::GetFrame(const char* picture, std::uint32_t frame, int* width,
                                                                  int* height, float* u0, float* v0, float* u1,
                                                                  float* v1) {
  const PyroParticles::BitmapsAtlasEntry* entry = picture ? m_atlas.find(picture) : nullptr;
  if (!entry || frame >= entry->frames || !m_texture) return nullptr;
  // The frames of one picture sit next to each other from entry->first: first 10 with 3 frames
  // uses rects 10 to 12, and frame 3 was refused above. A rect from u0 0.25 to u1 0.5 in a
  // 1024-wide atlas reports width 256.
  const PyroParticles::BitmapsAtlasRect& rect = m_atlas.rects[entry->first + frame];
  *width = saturateToInt((rect.u1 - rect.u0) * static_cast<Float>(m_atlas.width));
  *height = saturateToInt((rect.v1 - rect.v0) * static_cast<Float>(m_atlas.height));
  *u0 = rect.u0;
  *v0 = rect.v0;
  *u1 = rect.u1;
  *v1 = rect.v1;
  return m_texture.get();
}
