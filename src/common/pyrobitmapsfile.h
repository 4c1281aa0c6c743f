#pragma once
// One particle bitmaps atlas in memory with its texture (the file's layout
// is in platform/particles/pyro_bitmaps.h). A file that cannot be read or
// whose texture cannot be made is logged and holds no pictures, so the shapes
// that ask for it simply have no frames.
#include <memory>

#include "core/types.h"
#include "platform/particles/pyro.h"
#include "resource/hold_budget.h"

namespace Engine {
class iFile;
}

// The bytes of the atlas files one loader reads, all together: the largest
// side squared in pixels, with room. The atlas shipped takes 0.26 MB.
constexpr Int kMaxAtlasBytes = 64 << 20;

class PyroBitmapsFile : public PyroParticles::IPyroBitmapsFile {
 public:
  PyroBitmapsFile(const String& name, PyroParticles::PyroGraphics::IDevice* device);
  ~PyroBitmapsFile() override;

  // Reads the whole file and makes the atlas texture; false, logged with the
  // file's name, when the file is damaged or the texture cannot be made.
  // bytesLeft: what the atlases read before left of kMaxAtlasBytes; a file
  // larger is not read, and a file read takes its size from it. The file's
  // size, nearly all pixels that its texture then holds, is charged to the
  // budget of what the game holds before it is read, for as long as this
  // atlas lives; a file past that budget is not read (the budget logs it).
  Bool read(Engine::iFile* file, Int& bytesLeft);

  const char* GetName() const override { return m_name.c_str(); }
  int GetFrameCount(const char* picture) const override;
  PyroParticles::PyroGraphics::ITexture* GetFrame(const char* picture, std::uint32_t frame, int* width, int* height,
                                                  float* u0, float* v0, float* u1, float* v1) override;

  // Holders counted by the loader.
  Int addReference() { return ++m_ref_count; }
  Int dropReference() { return --m_ref_count; }

 private:
  String m_name;
  PyroParticles::PyroGraphics::IDevice* m_device;
  Int m_ref_count = 0;
  PyroParticles::BitmapsAtlas m_atlas;
  std::unique_ptr<PyroParticles::PyroGraphics::ITexture> m_texture;
  Engine::cHoldCharge m_charge;
};
