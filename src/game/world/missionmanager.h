#pragma once
// The per-mission container the world makes for every loaded mission: it
// owns the mission's waves and runs the current one against the wave's
// clock (scaled battle time since the wave started), the animated
// decorations placed on the background and the player's base (cBox).
//
// Mission file, children of the mission's background: objectslist (each
// child a strip: one prototype, playing at its own position) and objects
// (each child places prototype id, modulo their count, at position).
// Positions are in the play area and get the play offset.
//
// A mission without waves counts as done at once: the battlefield then
// ends it as won.
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;
class cBox;
class cWave;
class iBattleEvents;

class cMissionManager {
 public:
  // `events` (not owned, may be null) receives the waves' spawns and markers.
  explicit cMissionManager(iBattleEvents* events);
  virtual ~cMissionManager();
  cMissionManager(const cMissionManager&) = delete;
  cMissionManager& operator=(const cMissionManager&) = delete;

  // Clears, then reads the objects and the base from the background
  // element (null: none).
  void load(Engine::iXML* background, const Vector2& offset);
  // No waves, no objects; the base stays.
  void clear();
  void addWave(std::unique_ptr<cWave> wave);
  // Starts wave index modulo the count from its definitions and clears the
  // entry markers.
  void startWave(UInt index);
  // Animates the base and the objects and runs the current wave; true when
  // the wave is done (or there is none).
  Bool update(Float dt);
  // Whether the wave after the current one sends that kind; false after
  // the last.
  Bool hasNextWaveKind(Int kind) const;
  // The base was hit; `level` is the share of lives left (1 untouched).
  void hitBase(Float level);
  // The base, then every placed object.
  void draw();
  // The placed objects' prototypes and the base's pictures take the colour.
  void setTint(UInt colour);

  Int getWaveCount() const { return static_cast<Int>(m_waves.size()); }
  Int getCurrentWave() const { return m_current; }
  Float getWaveTime() const { return m_wave_time; }
  cBox& getBox() const { return *m_box; }
  UInt getPrototypeCount() const { return static_cast<UInt>(m_prototypes.size()); }
  UInt getObjectCount() const { return static_cast<UInt>(m_objects.size()); }

 private:
  iBattleEvents* m_events;
  Int m_current = 0;
  Float m_wave_time = 0.0f;
  Bool m_done = false;
  struct PlacedObject {
    UInt id = 0;
    Vector2 position;
  };
  std::vector<std::unique_ptr<gfxAnimation2>> m_prototypes;
  std::vector<PlacedObject> m_objects;
  std::vector<std::unique_ptr<cWave>> m_waves;
  std::unique_ptr<cBox> m_box;
};
