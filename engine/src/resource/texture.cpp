// Texture resources and their share of the texture-memory counter.
#include "resource/texture.h"

#include <new>
#include <utility>
#include <vector>

#include "files/file_bytes.h"
#include "files/file_manager.h"
#include "graphics/cgraphics.h"
#include "image_chunks.h"
#include "log/log.h"
#include "resource/image.h"
#include "resource/resourcemanager.h"

namespace Engine {

using namespace Platform::Gfx;

namespace {

cGraphics* graphics() { return static_cast<cGraphics*>(iGraphics::instance()); }

}  // namespace

iResource* asResource(cTexture* texture) { return texture; }

cTexture::cTexture(const String& name) : cResource(name) { loadFromFile(name); }

cTexture::cTexture(cDeviceTexture* texture, cHoldCharge charge)
    : cResource(String()), m_texture(texture), m_charge(std::move(charge)) {}

cTexture::~cTexture() { unload(); }

void cTexture::unload() {
  if (!m_texture) return;
  if (m_counted && graphics()) graphics()->subTextureMemory(countedBytes());
  m_counted = false;
  m_charge.drop();
  m_texture->release();
  m_texture = nullptr;
}

void cTexture::reload() { loadFromFile(getName()); }

void cTexture::loadFromFile(const String& name) {
  iResourceManager* resources = iResourceManager::instance();
  // Decoding it again would fail again, after as long and as much memory.
  if (resources && resources->isBrokenFile(name)) return;
  std::vector<std::uint8_t> bytes;
  const FileBytes read = readFileBytesWithin(name, bytes, pictureContentBytes);
  if (read == FileBytes::unreadable) return;
  UInt byte_count = static_cast<UInt>(bytes.size());
  iGraphResourceCreator* creator = iGraphResourceCreator::instance();
  if (!creator) return;
  unload();
  UInt image_size[2] = {0, 0};
  // Never a null pointer: an empty file goes to the decoder and is refused
  // like any other broken image, instead of asking for a 0 x 0 texture.
  static const std::uint8_t kNoBytes = 0;
  const void* data = bytes.empty() ? &kNoBytes : bytes.data();
  try {
    // Not read at all, and told as a picture that does not decode.
    if (read == FileBytes::larger) throw kPictureFileTooLarge;
    // Charged from the headers it is decoded from, so a layout naming many
    // large pictures costs no decoding past the budget.
    const cHoldBudget::Bytes promised_bytes = chargedBytes(promisedSides(data, byte_count));
    if (promised_bytes > 0 && !m_charge.take(promised_bytes, name, eHeldKind::picture)) {
      if (resources) resources->rememberBrokenFile(name, cHoldCharge());
      return;
    }
    creator->createTexture(data, &byte_count, &m_texture, Pool::Managed, image_size, 0, 0);
  } catch (const std::bad_alloc&) {
    logMessage("(EE) Texture \"%s\": out of memory. It stays empty.", name.c_str());
    if (m_texture) m_texture->release();
    m_texture = nullptr;
    m_charge.drop();
    return;
  } catch (const char* error) {
    // Named with its place (and pack), so the log says which picture is
    // broken; drawn without it like a missing picture.
    iFileManager* files = iFileManager::instance();
    const String where = files ? files->describeFile(name) : "'" + name + "'";
    logMessage("(EE) Texture %s: %s It stays empty for the rest of the run.", where.c_str(), error);
    // Its decoding was paid for: the charge stays, so that pictures found
    // broken cost no more work together than the budget lets good ones.
    if (resources) resources->rememberBrokenFile(name, std::move(m_charge));
    m_charge.drop();
    return;
  }
  if (!m_texture) {
    logMessage("(EE) Can't create the texture \"%s\": %s", name.c_str(), lastErrorText().c_str());
    m_charge.drop();
    return;
  }
  SurfaceDesc desc;
  m_texture->getLevelDesc(0, &desc);
  // A texture made larger than what was charged for the picture decoded:
  // refused, it keeps that charge for the run, as a picture found broken
  // does, so that such pictures cost no more decoding together than the
  // budget lets good ones.
  const cHoldBudget::Bytes made = textureBytes(desc.width, desc.height);
  if (m_charge.bytes() < cHoldBudget::chargeFor(made, eHeldKind::picture) &&
      !m_charge.take(made, name, eHeldKind::picture)) {
    m_texture->release();
    m_texture = nullptr;
    if (resources) resources->rememberBrokenFile(name, std::move(m_charge));
    m_charge.drop();
    return;
  }
  m_uv_scale[0] = static_cast<Float>(image_size[0]) / static_cast<Float>(desc.width);
  m_uv_scale[1] = static_cast<Float>(image_size[1]) / static_cast<Float>(desc.height);
  m_image_size[0] = image_size[0];
  m_image_size[1] = image_size[1];
  m_texture_size[0] = desc.width;
  m_texture_size[1] = desc.height;
  m_half_texel[0] = 0.5f / desc.width;
  m_half_texel[1] = 0.5f / desc.height;
  if (graphics()) {
    graphics()->addTextureMemory(countedBytes());
    m_counted = true;
  }
}

}  // namespace Engine
