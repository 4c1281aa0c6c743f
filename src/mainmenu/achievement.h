#pragma once
// One row of the achievements list: a notification message's image, title
// and text, bright when the player earned it and dimmed otherwise. The text
// wraps beside the image within the row's width.
#include <memory>
#include <vector>

#include "math/vector2.h"
#include "system/gui/guiobject.h"

namespace Engine {
class iXML;
}

class cAchievement : public guiObject {
 public:
  static constexpr UInt kDimmed = 0x7D5A5A5Au;

  // item: a child of items in "common/notifications.xml" (image, title,
  // message).
  cAchievement(Int id, Engine::iXML* item, Int width, Bool earned);
  ~cAchievement() override;

  void draw() override;
  void update(Float dt) override;
  void setOrigin(const Vector2& origin) override;
  void setPosition(const Vector2& position) override;

  const Vector2& getPosition() const { return m_position; }
  // The image, the title and the message, in this order.
  const std::vector<std::unique_ptr<guiObject>>& parts() const { return m_parts; }

 private:
  Vector2 m_position;
  std::vector<std::unique_ptr<guiObject>> m_parts;
};
