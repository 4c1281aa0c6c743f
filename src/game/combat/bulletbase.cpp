#include "game/combat/bulletbase.h"

#include <algorithm>
#include <cmath>

#include "common/array.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "math/convert.h"
#include "math/random.h"
#include "system/datavalue.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

constexpr Float kPi = 3.14159265358979f;

// A definition's per-level numbers and the largest sound value of each; a
// value outside [0, high] is held at the nearer bound.
struct LevelValue {
  const wchar_t* key;
  const char* name;
  Float high;
};
constexpr LevelValue kBlastRadius{L"range", "range", 1000.0f};
constexpr LevelValue kPower{L"power", "power", 100000.0f};
constexpr LevelValue kSpeed{L"speed", "speed", 10000.0f};

cArray<Float, 3> readLevels(const Engine::iXML& definition, const LevelValue& value) {
  cArray<Float, 3> values;
  values.parse(definition.getAttribute(value.key));
  return values;
}

Float levelValue(const Engine::iXML& definition, const LevelValue& value, UInt level) {
  return std::clamp(readLevels(definition, value)[level], 0.0f, value.high);
}

void playSound(const String& name) {
  if (g_game_sounds && !name.empty()) g_game_sounds->play(name.c_str());
}

}  // namespace

cBulletBase::cBulletBase(Engine::iXML* definition, const Vector2& from, const Vector2& aim, Float power_factor)
    : m_position(from), m_aim(aim), m_fired_by_enemy(true) {
  load(definition, 0);
  m_power *= power_factor;
}

cBulletBase::cBulletBase(Engine::iXML* definition, const Vector2& from, const Vector2& aim, UInt level,
                         const cNode* node)
    : m_position(from), m_aim(aim), m_fired_by_enemy(false), m_node(node) {
  load(definition, level);
}

cBulletBase::~cBulletBase() = default;

void cBulletBase::checkDefinitions(const Engine::iXML& document, const char* file) {
  for (UInt i = 0; i < document.getChildCount(); ++i) {
    Engine::iXML* definition = nullptr;
    if (!document.getChildAt(i, definition, nullptr) || !definition) continue;
    for (const LevelValue* value : {&kBlastRadius, &kPower, &kSpeed}) {
      cArray<Float, 3> values = readLevels(*definition, *value);
      for (std::size_t level = 0; level < values.size(); ++level)
        if (!checkInRange(values[level], 0.0f, value->high, 0.0f, file, value->name, eOutOfRange::kClamp)) break;
    }
  }
}

void cBulletBase::load(Engine::iXML* definition, UInt level) {
  const Vector2 flight = m_aim - m_position;
  m_direction = flight.getAngle();
  m_rotation = m_direction;
  m_remaining = m_total = flight.getLength();
  if (!definition) return;
  m_blast_radius = levelValue(*definition, kBlastRadius, level);
  m_power = levelValue(*definition, kPower, level);
  m_speed = levelValue(*definition, kSpeed, level);

  Engine::iXML* sound = nullptr;
  if (definition->getChild("sound", sound) && sound) {
    if (g_game_state && g_game_state->m_speed_up) fromString(m_sound_name, sound->getAttribute(L"name_fast"));
    if (m_sound_name.empty()) fromString(m_sound_name, sound->getAttribute(L"name"));
    fromString(m_sound_at_end, sound->getAttribute(L"sound_at_end"));
    if (!m_sound_at_end) playSound(m_sound_name);
  }
  Engine::iXML* bullet = nullptr;
  if (definition->getChild("bullet", bullet) && bullet) {
    m_sprite = std::make_unique<gfxSprite>(bullet);
    Float scale_max = 1.0f;
    fromString(m_scale_min, bullet->getAttribute(L"scale_min"));
    fromString(scale_max, bullet->getAttribute(L"scale_max"));
    fromString(m_rotate_speed, bullet->getAttribute(L"rotate_speed"));
    // The spin's start is a look only: it comes from the engine's stream.
    if (m_rotate_speed > 0.0f) m_rotation = randomFloat(-kPi, kPi);
    m_scale_span = scale_max - m_scale_min;
  }
}

Bool cBulletBase::update(Float dt) {
  // A bullet without speed would never arrive: it arrives in its first step.
  const Float step = m_speed > 0.0f ? m_speed * dt : std::max(m_remaining, 0.0f);
  m_position = m_position + Vector2(std::cos(m_direction), std::sin(m_direction)).scaledBy(step);
  m_rotation += dt * m_rotate_speed;
  const Float moved = step;
  m_remaining -= moved;
  if (m_remaining > 0.0f && m_scale_span > 0.0f) {
    m_scale = std::sin(m_travelled / m_total * kPi) * m_scale_span + m_scale_min;
    m_travelled += moved;
  }
  if (m_remaining <= 0.0f && m_sound_at_end) {
    m_sound_at_end = false;
    playSound(m_sound_name);
  }
  return m_remaining <= 0.0f;
}

void cBulletBase::draw() {
  if (m_sprite) m_sprite->drawTransformed(m_position.x, m_position.y, m_rotation, m_scale, 0.0f);
}
