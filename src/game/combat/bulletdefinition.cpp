#include "game/combat/bulletdefinition.h"

#include "common/arrayrange.h"
#include "math/convert.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

// A definition's per-level numbers and the largest sound value of each; a
// value outside [0, high] is held at the nearer bound, and one that is no
// number leaves the three at 0.
struct LevelValue {
  const wchar_t* key;
  Float high;
};
constexpr LevelValue kBlastRadius{L"range", 1000.0f};
constexpr LevelValue kPower{L"power", 100000.0f};
constexpr LevelValue kSpeed{L"speed", 10000.0f};

// The fireballs of one trail and the spacing between them, in pixels.
constexpr UInt kMaxFireballs = 64;
constexpr Float kMaxDelta = 1000.0f;

cArray<Float, 3> readLevels(const Engine::iXML& definition, const LevelValue& value) {
  cArray<Float, 3> values;
  readInRange(definition, value.key, values, 0.0f, value.high, definition.getFileName().c_str());
  return values;
}

// Each fireball of the trail is an emitter of its own.
cBulletDefinition::Trail readTrail(const Engine::iXML& fireball) {
  cBulletDefinition::Trail trail;
  const char* const file = fireball.getFileName().c_str();
  readInRange(fireball, L"count", trail.count, 0u, kMaxFireballs, file);
  readInRange(fireball, L"delta", trail.delta, -kMaxDelta, kMaxDelta, file);
  fromString(trail.effect, fireball.getAttribute(L"name"));
  return trail;
}

}  // namespace

cBulletDefinition::cBulletDefinition(Engine::iXML& element)
    : m_blast_radius(readLevels(element, kBlastRadius)),
      m_power(readLevels(element, kPower)),
      m_speed(readLevels(element, kSpeed)) {
  Engine::iXML* child = nullptr;
  if (element.getChild("sound", child) && child) {
    m_has_sound = true;
    fromString(m_sound_name, child->getAttribute(L"name"));
    fromString(m_sound_name_fast, child->getAttribute(L"name_fast"));
    if (m_sound_name_fast.empty()) m_sound_name_fast = m_sound_name;
    fromString(m_sound_at_end, child->getAttribute(L"sound_at_end"));
  }
  child = nullptr;
  if (element.getChild("bullet", child) && child) {
    m_sprite.emplace(child);
    fromString(m_scale_min, child->getAttribute(L"scale_min"));
    fromString(m_scale_max, child->getAttribute(L"scale_max"));
    fromString(m_rotate_speed, child->getAttribute(L"rotate_speed"));
  }
  // A flame bullet has no trail: its fireball child is never read.
  child = nullptr;
  if (element.getChild("flame", child)) {
    m_kind = eKind::kFlame;
  } else if (element.getChild("fireball", child)) {
    m_kind = eKind::kFireball;
    if (child) m_trail = readTrail(*child);
  }
}

void cBulletDefinition::checkDefinitions(const Engine::iXML& document) {
  for (UInt i = 0; i < document.getChildCount(); ++i) {
    Engine::iXML* definition = nullptr;
    if (!document.getChildAt(i, definition, nullptr) || !definition) continue;
    for (const LevelValue* value : {&kBlastRadius, &kPower, &kSpeed}) readLevels(*definition, *value);
  }
}
