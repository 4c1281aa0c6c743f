#pragma once
// A texture the particle kit made through the device adapter: it holds one
// reference on the device texture and gives it back when deleted.
#include "platform/gfx/device.h"
#include "platform/particles/pyro.h"

namespace PyroParticles {

class CTexture_D3D8 : public PyroGraphics::ITexture {
 public:
  // Takes over the reference the caller holds.
  explicit CTexture_D3D8(Platform::Gfx::cDeviceTexture* texture) : m_texture(texture) {}
  ~CTexture_D3D8() override;
  CTexture_D3D8(const CTexture_D3D8&) = delete;
  CTexture_D3D8& operator=(const CTexture_D3D8&) = delete;

  Platform::Gfx::cDeviceTexture* getTexture() const { return m_texture; }

 private:
  Platform::Gfx::cDeviceTexture* m_texture;
};

}  // namespace PyroParticles
