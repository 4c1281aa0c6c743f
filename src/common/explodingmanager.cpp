#include "common/explodingmanager.h"

#include <algorithm>

#include "common/pyrobitmapsfileloader.h"
#include "common/pyrofile.h"
#include "platform/particles/pyro_format.h"
#include "core/platform.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "resource/image.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "system/gfxparticle_d3d8.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

cExplodingManager* g_exploding_manager = nullptr;

namespace {

// How far ahead of the emitter stepping updateAll asks for an emitter, and
// for an emitter's kit emitter.
constexpr std::size_t kFetchAhead = 8;
constexpr std::size_t kFetchKitAhead = 4;

const char* const kEffectList = "particles/particles.xml";
// A battle's wave ends only once every spawned effect that is not endless
// has played out: its runs and the pauses between them stay a few seconds'
// worth, as fxgen writes them.
constexpr Int kMaxLoops = 10;
constexpr Float kMaxPeriod = 10.0f;

// The caller-owned emitters updateAll advances; no manager owns the list.
std::vector<cEmitter*> s_created;
// The manager whose batch the renderer's hook flushes.
cExplodingManager* s_flushing = nullptr;

// The engine's PNG, JNG and MNG decoder, for pictures inside effect files.
bool decodePicture(const std::uint8_t* data, std::size_t size, PyroParticles::DecodedImage& out) {
  try {
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    Engine::decodeMngImage(data, static_cast<UInt>(size), width, height, pixels);
    out.width = width;
    out.height = height;
    out.order = PyroParticles::DecodedImage::Order::Bgra;
    out.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return true;
  } catch (const char*) {
    return false;
  }
}

template <class T>
void readAttribute(Engine::iXML& element, const wchar_t* name, T& out) {
  if (element.getAttributes().count(name)) fromString(out, element.getAttribute(name));
}

// Removes the entry at index by moving the last one into its place.
template <class T>
void removeAt(std::vector<T>& list, std::size_t index) {
  list[index] = std::move(list.back());
  list.pop_back();
}

// Charges the effect its open file's size, which the kit's records of it
// follow, before the kit reads a byte of it; false when it would pass the
// budget (logged there), and the effect stays without a file. The kit keeps
// no more than its bound of all effects: a larger file is charged that, and
// the kit refuses it unread with its own text.
Bool chargeEffect(PyroParticles::cPyroFile& source, const String& fileName, cParticleEffect& effect) {
  const std::int64_t size = source.Seek(0, PyroParticles::kSeekEnd);
  source.Seek(0, PyroParticles::kSeekStart);
  const std::uint64_t kept = std::min<std::uint64_t>(std::max<std::int64_t>(size, 0), PyroParticles::kMaxEffectMemory);
  return effect.charge.take(kept, fileName, Engine::eHeldKind::effect);
}

// The effect file with its place (and pack), as the log names it.
String describeFile(const String& fileName) {
  Engine::iFileManager* files = Engine::iFileManager::instance();
  return files ? files->describeFile(fileName) : "'" + fileName + "'";
}

}  // namespace

cExplodingManager::cExplodingManager() {
  m_library = PyroParticles::createLibrary(PyroParticles::kPyroSdkVersion,
                                           PyroParticles::kLibraryUntransformedVertices);
  m_device = std::make_unique<PyroParticles::CGraphicsDevice_D3D8>(gfxRenderer::instance(),
                                                                   m_library->GetBatchQuadCapacity());
  m_loader = std::make_unique<PyroBitmapsFileLoader>(m_device.get());
  m_library->Init(m_device.get(), m_loader.get(), decodePicture);
  s_flushing = this;
  gfxRenderer::setParticleFlushHook(&cExplodingManager::flushHook);
  loadEffects();
}

cExplodingManager::~cExplodingManager() {
  gfxRenderer::setParticleFlushHook(nullptr);
  if (s_flushing == this) s_flushing = nullptr;
  removeAll();
  for (auto& entry : m_effects) {
    if (entry.second->file) entry.second->file->ReleaseTextures();
  }
  m_effects.clear();
  m_library->ReleaseDeviceObjects();
  m_library.reset();
  // The atlases' textures were made through the adapter: both go after the kit.
  m_loader.reset();
  m_device.reset();
}

cExplodingManager* cExplodingManager::instance() { return g_exploding_manager; }

void cExplodingManager::flushHook() {
  if (s_flushing) s_flushing->flush();
}

void cExplodingManager::loadEffects() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kEffectList) : nullptr;
  if (!document) return;
  Engine::iXML* list = nullptr;
  if (document->getChild("particles", list) && list) {
    readAttribute(*list, L"max_particles", m_max_particles);
    PyroParticles::cPyroFile source;
    const UInt count = list->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* element = nullptr;
      if (!list->getChildAt(i, element, nullptr) || !element) continue;
      const String name = wideToUtf8(element->getAttribute(L"name"));
      if (m_effects.count(name)) {
        Engine::logMessage("** Particle '%s' already exist", name.c_str());
        continue;
      }
      auto effect = std::make_unique<cParticleEffect>();
      readAttribute(*element, L"position", effect->position);
      readAttribute(*element, L"offset", effect->offset);
      readInRange(*element, L"loop", effect->loop, -1, kMaxLoops, kEffectList);
      readInRange(*element, L"period", effect->period, 0.0f, kMaxPeriod, kEffectList);
      readAttribute(*element, L"random", effect->random);
      String& fileName = effect->file_name;
      readAttribute(*element, L"filename", fileName);
      if (source.Open(fileName.c_str()) && chargeEffect(source, fileName, *effect)) {
        try {
          m_device->setFrameSource(fileName);
          effect->file = m_library->LoadEffectFile(&source);
          effect->file->CreateTextures();
        } catch (const PyroParticles::CPyroException& error) {
          Engine::logMessage("** Particle '%s' can't be loaded: %s.", name.c_str(), error.what());
          // Which file it was, with its place (and pack), on a line of its own.
          Engine::logMessage("** Particle '%s': effect file %s", name.c_str(), describeFile(fileName).c_str());
          // Read and found broken, it keeps its charge while listed, as a
          // picture found broken does: names of broken effects cost no more
          // reading together than the budget lets good ones.
          effect->file.reset();
        }
      }
      m_effects.emplace(name, std::move(effect));
    }
  }
  document->release();
}

cParticleEffect* cExplodingManager::findEffect(const char* name) {
  const String key = name ? name : "";
  const auto found = m_effects.find(key);
  if (found == m_effects.end()) {
    Engine::logMessage("** Particle '%s' not found", key.c_str());
    return nullptr;
  }
  return found->second.get();
}

template <class Pointer, class Make>
Pointer cExplodingManager::makeEmitter(cParticleEffect& effect, const Vector2* position, Bool managerOwned,
                                       Make make) {
  if (!effect.file) return nullptr;
  const PyroParticles::IPyroParticleEmitterPrototype* prototype = effect.file->GetEmitterPrototype(0);
  if (!prototype) return nullptr;
  Pointer emitter =
      make(effect.file->CreateEmitter(prototype->GetName()), position ? position : &effect.position, !managerOwned);
  emitter->setRuns(effect.loop, saturateToInt(effect.period), effect.random);
  emitter->getKitEmitter()->SetOffset(effect.offset.x, effect.offset.y, 0.0f);
  return emitter;
}

cEmitter* cExplodingManager::spawnEffect(const char* name, const Vector2* position) {
  if (Engine::getDevicePerformance() < kMinDevicePerformance) return nullptr;
  cParticleEffect* effect = findEffect(name);
  if (!effect || !m_spawned_bound.admits(m_spawned.size())) return nullptr;
  // Made shared in one block with its count, which handles read.
  std::shared_ptr<cEmitter> emitter =
      makeEmitter<std::shared_ptr<cEmitter>>(*effect, position, true, [](auto kit, const Vector2* at, Bool owned) {
        return std::make_shared<cEmitter>(std::move(kit), at, owned);
      });
  if (!emitter) return nullptr;
  m_spawned.push_back(std::move(emitter));
  m_spawned_bound.held(m_spawned.size());
  return m_spawned.back().get();
}

cEmitterHandle cExplodingManager::keep(const cEmitter* spawned) const {
  for (const auto& emitter : m_spawned) {
    if (emitter.get() == spawned) return cEmitterHandle(emitter);
  }
  return cEmitterHandle();
}

std::unique_ptr<cEmitter> cExplodingManager::createEmitter(const char* name, const Vector2* position) {
  if (gfxRenderer::instance()->getFps() < kMinFpsForCreated) return nullptr;
  if (Engine::getDevicePerformance() < kMinDevicePerformance) return nullptr;
  cParticleEffect* effect = findEffect(name);
  if (!effect || !m_created_bound.admits(s_created.size())) return nullptr;
  std::unique_ptr<cEmitter> emitter =
      makeEmitter<std::unique_ptr<cEmitter>>(*effect, position, false, [](auto kit, const Vector2* at, Bool owned) {
        return std::make_unique<cEmitter>(std::move(kit), at, owned);
      });
  if (emitter) s_created.push_back(emitter.get());
  m_created_bound.held(s_created.size());
  return emitter;
}

void cExplodingManager::updateAll(Float dt) {
  for (std::size_t i = 0; i < m_spawned.size();) {
    // The emitters lie apart in memory and each step goes on to its kit
    // emitter: both are asked for a few emitters ahead, so that they arrive
    // while the ones before them step.
    if (i + kFetchAhead < m_spawned.size()) __builtin_prefetch(m_spawned[i + kFetchAhead].get());
    if (i + kFetchKitAhead < m_spawned.size()) m_spawned[i + kFetchKitAhead]->prefetchKit();
    if (m_spawned[i]->update(dt)) {
      ++i;
    } else {
      // The emitter moved into this slot is advanced in this pass too.
      removeAt(m_spawned, i);
    }
  }
  for (std::size_t i = 0; i < s_created.size(); ++i) s_created[i]->update(dt);
  if (m_library->TakeLimited()) logLimitedEffects();
}

void cExplodingManager::logLimitedEffects() {
  for (const auto& entry : m_effects) {
    if (!entry.second->file || !entry.second->file->TakeLimited()) continue;
    Engine::logMessage(
        "** Particle '%s' is limited to what one screen holds (%d particles covering %lld pixels): "
        "effect file %s",
        entry.first.c_str(), PyroParticles::kMaxLibraryParticles,
        static_cast<long long>(PyroParticles::kMaxLibraryArea), describeFile(entry.second->file_name).c_str());
  }
}

void cExplodingManager::setDrawScale(Float largest) {
  m_draw_scale = largest;
  m_library->SetDrawScale(largest);
}

void cExplodingManager::drawAll() {
  for (const auto& emitter : m_spawned) emitter->draw(-1);
}

std::size_t cExplodingManager::getEndingCount() const {
  return static_cast<std::size_t>(std::count_if(m_spawned.begin(), m_spawned.end(),
                                                [](const auto& emitter) { return emitter->getLoops() != -1; }));
}

void cExplodingManager::removeAll() { m_spawned.clear(); }

void cExplodingManager::removeEmitter(const cEmitter* emitter) {
  for (std::size_t i = 0; i < m_spawned.size(); ++i) {
    if (m_spawned[i].get() == emitter) return removeAt(m_spawned, i);
  }
}

void cExplodingManager::unregisterEmitter(const cEmitter* emitter) {
  const auto found = std::find(s_created.begin(), s_created.end(), emitter);
  if (found != s_created.end()) removeAt(s_created, static_cast<std::size_t>(found - s_created.begin()));
}

std::size_t cExplodingManager::getCreatedCount() { return s_created.size(); }

Int cExplodingManager::getParticleCount() const {
  Int count = 0;
  for (const auto& emitter : m_spawned) count += emitter->getKitEmitter()->GetParticleCount();
  for (const cEmitter* emitter : s_created) count += emitter->getKitEmitter()->GetParticleCount();
  return count;
}

void cExplodingManager::flush() { m_library->FlushBatch(); }
