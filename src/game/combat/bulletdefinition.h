#pragma once
// One bullet definition of "game/bullets.xml" (its layout: bulletbase.h and
// bulletfireball.h), read once so that making a bullet reads no text: the
// per-level numbers already held within their bounds, the sounds, the
// sprite each bullet copies, the kind of bullet and its trail. It never
// changes once read; the bullets manager keeps it no longer than the
// document it came from.
#include <optional>

#include "common/array.h"
#include "core/types.h"
#include "system/gfxsprite.h"

namespace Engine {
class iXML;
}

class cBulletDefinition {
 public:
  // A flame child wins over a fireball child.
  enum class eKind { kPlain, kFlame, kFireball };

  // A fireball trail: count emitters (each an effect of that name), delta
  // pixels apart across the flight.
  struct Trail {
    UInt count = 1;
    Float delta = 0.0f;
    String effect;
  };

  explicit cBulletDefinition(Engine::iXML& element);

  // Logs, with the file and the key, every definition's range, power or
  // speed that a bullet holds within its bounds or leaves at 0, whether or
  // not the bullet is ever fired.
  static void checkDefinitions(const Engine::iXML& document);

  eKind getKind() const { return m_kind; }
  // Per level; a level past the last value reads the first again.
  Float getBlastRadius(UInt level) const { return m_blast_radius[level]; }
  Float getPower(UInt level) const { return m_power[level]; }
  Float getSpeed(UInt level) const { return m_speed[level]; }

  Bool hasSound() const { return m_has_sound; }
  // The sound of a bullet fired while the battle runs sped up or not.
  const String& getSoundName(Bool fast) const { return fast ? m_sound_name_fast : m_sound_name; }
  Bool isSoundAtEnd() const { return m_sound_at_end; }

  // The picture of a bullet in flight; null without a "bullet" child.
  const gfxSprite* getSprite() const { return m_sprite ? &*m_sprite : nullptr; }
  Float getScaleMin() const { return m_scale_min; }
  Float getScaleMax() const { return m_scale_max; }
  Float getRotateSpeed() const { return m_rotate_speed; }

  // Null but for a fireball bullet.
  const Trail* getTrail() const { return m_trail ? &*m_trail : nullptr; }

 private:
  eKind m_kind = eKind::kPlain;
  cArray<Float, 3> m_blast_radius;
  cArray<Float, 3> m_power;
  cArray<Float, 3> m_speed;
  Bool m_has_sound = false;
  Bool m_sound_at_end = false;
  String m_sound_name;
  String m_sound_name_fast;
  std::optional<gfxSprite> m_sprite;
  Float m_scale_min = 1.0f;
  Float m_scale_max = 1.0f;
  Float m_rotate_speed = 0.0f;
  std::optional<Trail> m_trail;
};
