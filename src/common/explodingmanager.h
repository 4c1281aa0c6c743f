#pragma once
// Every particle effect of the game, by name: the effect list
// "particles/particles.xml" and its effect files are loaded once, and live
// emitters are handed out from them.
//
// Spawned emitters (spawnEffect) belong to the manager: updateAll advances
// them and deletes the finished ones, drawAll draws them. Created emitters
// (createEmitter) belong to the caller, which draws and deletes them; the
// manager still advances them in updateAll unless the caller took them out
// (unregisterEmitter). The renderer flushes the kit's batch through this
// manager before it draws, so both batches keep painter's order.
//
// The emitters alive at once are bounded, spawned and created each by its
// own: a spawn or creation past its bound gives null (logged once a run),
// as for an effect that is not shown.
//
// Created once the splash is left and deleted at shut-down; instance() is
// null outside that time.
#include <map>
#include <memory>
#include <vector>

#include "common/emitter.h"
#include "common/emitterhandle.h"
#include "common/particleeffect.h"
#include "core/types.h"
#include "system/runbound.h"

class PyroBitmapsFileLoader;

namespace PyroParticles {
class CGraphicsDevice_D3D8;
}

class cExplodingManager {
 public:
  // Below these figures no emitter is made.
  static constexpr Float kMinDevicePerformance = 3.2f;
  static constexpr Float kMinFpsForCreated = 20.0f;
  // Emitters alive at once, spawned and created each: one past it is not
  // made. The shipped game's busiest is far below (docs/files.md).
  static constexpr std::size_t kMaxSpawned = 4096;
  static constexpr std::size_t kMaxCreated = 4096;

  // Loads the effect list and every effect file it names (a file that fails
  // to load is logged and leaves its effect without a file).
  cExplodingManager();
  virtual ~cExplodingManager();
  cExplodingManager(const cExplodingManager&) = delete;
  cExplodingManager& operator=(const cExplodingManager&) = delete;

  static cExplodingManager* instance();

  // A manager-owned emitter at position (null: the effect's). Null when the
  // device is too slow, the name is unknown (logged) or the effect has no
  // file. The pointer is good until the effect ends, removeEmitter or
  // removeAll; keep() gives a handle that notices.
  cEmitter* spawnEffect(const char* name, const Vector2* position = nullptr);
  // A handle on a spawned emitter (empty for anything else).
  cEmitterHandle keep(const cEmitter* spawned) const;
  // As spawnEffect, but the caller owns it, and null while the renderer
  // measures fewer than 20 frames a second (also before its first figure).
  // Only the created emitters still registered count towards their bound.
  std::unique_ptr<cEmitter> createEmitter(const char* name, const Vector2* position = nullptr);

  // Advances the spawned emitters, deleting the finished ones, then the
  // created ones still registered.
  void updateAll(Float dt);
  void drawAll();
  void removeAll();
  // Deletes a spawned emitter; anything else is ignored.
  void removeEmitter(const cEmitter* emitter);
  // Takes a created emitter out of the list updateAll advances; anything
  // else (null too) is ignored.
  static void unregisterEmitter(const cEmitter* emitter);
  // Draws the particle quads collected since the last flush.
  void flush();
  // The largest zoom the screen draws its effects at (1 but in a battle's
  // view): what their particles may cover counts at it.
  void setDrawScale(Float largest);
  Float getDrawScale() const { return m_draw_scale; }
  // The effect of that name, or null after logging it.
  cParticleEffect* findEffect(const char* name);

  Int getMaxParticles() const { return m_max_particles; }
  std::size_t getSpawnedCount() const { return m_spawned.size(); }
  // Spawned emitters that end by themselves (all but the endless ones).
  std::size_t getEndingCount() const;
  static std::size_t getCreatedCount();
  // The most spawned and registered created emitters alive at once since
  // the manager was made.
  std::size_t getMostSpawned() const { return m_spawned_bound.peak(); }
  std::size_t getMostCreated() const { return m_created_bound.peak(); }
  // The live particles of every emitter updateAll advances.
  Int getParticleCount() const;
  PyroParticles::IPyroParticleLibrary* getLibrary() const { return m_library.get(); }

 private:
  void loadEffects();
  // An emitter of the effect made by make (kit emitter, position, caller-owned)
  // with the effect's runs and offset; null when the effect has no file.
  template <class Pointer, class Make>
  Pointer makeEmitter(cParticleEffect& effect, const Vector2* position, Bool managerOwned, Make make);
  static void flushHook();
  // One line for each effect file first limited to what one screen holds.
  void logLimitedEffects();

  std::unique_ptr<PyroParticles::IPyroParticleLibrary> m_library;
  std::unique_ptr<PyroParticles::CGraphicsDevice_D3D8> m_device;
  std::unique_ptr<PyroBitmapsFileLoader> m_loader;
  // Shared only so that handles can tell when one is gone.
  std::vector<std::shared_ptr<cEmitter>> m_spawned;
  Int m_max_particles = -1;
  Float m_draw_scale = 1.0f;
  cRunBound m_spawned_bound{kMaxSpawned,
                            "spawned effects are alive, the most the game may hold; further ones are not made."};
  cRunBound m_created_bound{kMaxCreated,
                            "created effects are alive, the most the game may hold; further ones are not made."};
  std::map<String, std::unique_ptr<cParticleEffect>> m_effects;
};

// The game-wide manager (set by the application while it exists).
extern cExplodingManager* g_exploding_manager;
