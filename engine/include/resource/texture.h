#pragma once
// A texture resource: a device texture made from an image file, with the
// sizes and texture-coordinate scale drawing needs.
#include "core/assert.h"
#include "core/types.h"
#include "platform/gfx/device.h"
#include "resource/hold_budget.h"
#include "resource/resource.h"

namespace Engine {

class cTexture : public cResource {
 public:
  // Loads the file; a file that cannot be opened gives an empty texture.
  // So does a picture that does not decode, logged once as "(EE) Texture
  // <where the file lies>: <the decoder's text> ..." and remembered by the
  // resource manager, so that no texture of its name decodes it again in
  // this run. A picture whose header promises more than the budget of what
  // the game holds has room for is refused before it is decoded (the
  // budget logs the one line) and remembered the same way; running out of
  // memory while one loads leaves that texture alone empty.
  explicit cTexture(const String& name);
  // Wraps a texture made by the caller (taking over its reference and its
  // share of the budget, given back with the texture): no name, sizes 0,
  // not counted in the texture memory.
  explicit cTexture(Platform::Gfx::cDeviceTexture* texture, cHoldCharge charge = cHoldCharge());
  ~cTexture() override;

  eResourceType getType() const override { return RT_TEXTURE; }
  void unload() override;
  void reload() override;
  void loadFromFile(const String& name);

  Platform::Gfx::cDeviceTexture* getTexture() const { return m_texture; }
  const Float* getUVScale() const { return m_uv_scale; }
  const Float* getHalfTexel() const { return m_half_texel; }
  const UInt* getTextureSize() const { return m_texture_size; }
  UInt getTextureWidth() const { return m_texture_size[0]; }
  UInt getTextureHeight() const { return m_texture_size[1]; }
  // An atlas texture has no image size of its own for a sub-texture.
  const UInt* getImageSize() const {
    ENGINE_ASSERT(!isAtlas());
    return m_image_size;
  }
  Bool isAtlas() const { return m_is_atlas; }
  void setAtlas() { m_is_atlas = true; }

 private:
  UInt countedBytes() const { return m_texture_size[0] * m_texture_size[1] * 4; }

  Platform::Gfx::cDeviceTexture* m_texture = nullptr;
  Float m_uv_scale[2] = {1.0f, 1.0f};
  Float m_half_texel[2] = {0.0f, 0.0f};
  UInt m_texture_size[2] = {0, 0};
  UInt m_image_size[2] = {0, 0};
  Bool m_is_atlas = false;
  // The texture-memory counter holds this texture's bytes.
  Bool m_counted = false;
  // The same bytes in the budget of what the game holds, taken from the
  // picture's header before it is decoded (or the wrapped texture's).
  cHoldCharge m_charge;
};

}  // namespace Engine
