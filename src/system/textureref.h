#pragma once
// One counted reference on an engine texture, for the drawables: copies take
// a reference of their own, and giving back the last one deletes the texture
// (which makes the resource manager forget it).
#include <functional>

#include "core/types.h"
#include "platform/gfx/device.h"

namespace Engine {
class cTexture;
}

// Runs a load of the named picture; the engine reports a name held as
// another kind by throwing a text, which is logged as "(EE) Can't load
// texture '<name>': <text>" instead. False after a throw. (A broken picture
// gives an empty texture, which the engine logs itself.)
Bool loadTextureOrLog(const String& name, const std::function<void()>& load);

class cTextureRef {
 public:
  cTextureRef() = default;
  ~cTextureRef();
  cTextureRef(const cTextureRef& other);
  cTextureRef& operator=(const cTextureRef& other);

  // The resource manager's texture of that name, with the reference it
  // hands out. Null (logged with the name) when it cannot be had: no
  // resource manager or a name of another kind.
  static cTextureRef fetch(const String& name);

  Engine::cTexture* get() const { return m_texture; }
  // The device texture; null without a texture or a picture.
  Platform::Gfx::cDeviceTexture* device() const;
  explicit operator Bool() const { return m_texture != nullptr; }
  void reset();

 private:
  // Takes over one reference the caller holds.
  explicit cTextureRef(Engine::cTexture* adopted) : m_texture(adopted) {}

  Engine::cTexture* m_texture = nullptr;
};
