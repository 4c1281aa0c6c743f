#pragma once
// Sprites that fade out where something happened (marks and wrecks units
// leave on the ground): added by name, position and angle, each fading at the
// speed "game/dissolvings.xml" gives its name, then gone. Sprites of one name
// share one template sprite; at most max_count fade at once.
//
// "game/dissolvings.xml": root attribute max_count (10, at most 500); one
// child per name, the tag being the name: a sprite element plus timeout
// (seconds, 3, at most 60).
#include <map>
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

class gfxSprite;

namespace Engine {
class cXML;
}

// One fading sprite.
struct cDissolving {
  Float alpha = 1.0f;
  gfxSprite* sprite = nullptr;  // the template's; shared
  Float speed = 0.0f;
  Vector2 position;
  Float angle = 0.0f;
};

class cDissolvingManager {
 public:
  static constexpr const char* kFileName = "game/dissolvings.xml";
  static constexpr UInt kDefaultMaxCount = 10;
  static constexpr Float kDefaultTimeout = 3.0f;
  // Every live sprite is drawn each frame: beyond these the marks of a
  // long battle would pile up into thousands of quads. Out of range the
  // default is kept.
  static constexpr UInt kMaxCount = 500;
  static constexpr Float kMaxTimeout = 60.0f;

  // A missing file is logged; nothing is then ever added.
  cDissolvingManager();
  virtual ~cDissolvingManager();
  cDissolvingManager(const cDissolvingManager&) = delete;
  cDissolvingManager& operator=(const cDissolvingManager&) = delete;

  // Nothing when max_count sprites fade already, or the name has no element.
  void add(const Vector2& position, Float angle, const String& name);
  void update(Float dt);
  void draw();
  void clear();

  std::size_t getCount() const { return m_items.size(); }
  UInt getMaxCount() const { return m_max_count; }

 private:
  struct Template {
    std::unique_ptr<gfxSprite> sprite;
    Float speed = 0.0f;
  };
  const Template* findTemplate(const String& name);

  Engine::cXML* m_root = nullptr;
  UInt m_max_count = kDefaultMaxCount;
  std::map<String, Template> m_templates;
  std::vector<cDissolving> m_items;
};
