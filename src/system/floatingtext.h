#pragma once
// The short-lived numbers that rise from killed enemies and fade out (the
// money they pay), drawn in the battlefield's world pass.
//
// Attributes of its element: speed (pixels a second upward, 1), speed_alpha
// (alpha lost a second, 1), string_before and string_after (shown as
// written), and the child "font".
#include <memory>
#include <vector>

#include "math/vector2.h"
#include "system/gfxfont.h"
#include "system/runbound.h"

class cFloatingText {
 public:
  // Texts shown at once: one past it is not shown (logged once).
  // The shipped game's busiest is far below (docs/files.md).
  static constexpr std::size_t kMaxItems = 512;

  explicit cFloatingText(Engine::iXML* element);

  // string_before, the value in decimal, string_after, rising from position.
  void addNumber(Int value, const Vector2& position);
  void addText(const char* text, const Vector2& position);
  void update(Float dt);
  void draw();
  std::size_t getCount() const { return m_items.size(); }
  // The most texts shown at once since it was made.
  std::size_t getMostShown() const { return m_shown.peak(); }

 private:
  struct Item {
    Float alpha = 1.0f;
    WString text;
    Vector2 position;
  };

  void add(WString text, const Vector2& position);

  Float m_speed = 1.0f;
  Float m_speed_alpha = 1.0f;
  std::unique_ptr<gfxFont> m_font;
  WString m_string_before;
  WString m_string_after;
  std::vector<Item> m_items;
  cRunBound m_shown{kMaxItems, "floating texts are shown, the most a mission may hold; further ones are not shown."};
};
