#pragma once
// A texture the particle kit made through the device adapter: it holds one
// reference on the device texture and its share of the budget of what the
// game holds, and gives both back when deleted.
#include <utility>

#include "platform/gfx/device.h"
#include "platform/particles/pyro.h"
#include "resource/hold_budget.h"

namespace PyroParticles {

class CTexture_D3D8 : public PyroGraphics::ITexture {
 public:
  // Takes over the reference and the charge the caller holds.
  CTexture_D3D8(Platform::Gfx::cDeviceTexture* texture, Engine::cHoldCharge charge)
      : m_texture(texture), m_charge(std::move(charge)) {}
  ~CTexture_D3D8() override;
  CTexture_D3D8(const CTexture_D3D8&) = delete;
  CTexture_D3D8& operator=(const CTexture_D3D8&) = delete;

  Platform::Gfx::cDeviceTexture* getTexture() const { return m_texture; }

 private:
  Platform::Gfx::cDeviceTexture* m_texture;
  Engine::cHoldCharge m_charge;
};

}  // namespace PyroParticles
