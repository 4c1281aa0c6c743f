/*
 * Builds one list row from three widgets read from a single item element. It dims them when the
 * item is not earned and narrows the message box beside the image. Drawing, updating and placement
 * are passed on to every part.
 */
#include "mainmenu/achievement.h"

#include "system/gui/guiimage.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

namespace {

// The message keeps this much of the row's width per pixel of the image.
constexpr Float kImageShare = 1.2f;

}  // namespace

cAchievement::cAchievement(Int id, Engine::iXML* item, Int width, Bool earned) : guiObject(id) {
  auto image = std::make_unique<guiImage>(0, item, "image");
  auto title = std::make_unique<guiText>(0, item, "title");
  auto message = std::make_unique<guiText>(0, item, "message");
  if (!earned) {
    image->setColor(kDimmed);
    title->setColor(kDimmed);
    message->setColor(kDimmed);
  }
  // With a 600-pixel row and a 100-pixel image the message box is 600 - 120 = 480 wide; its height
  // is kept.
  message->setTextBox(Vector2(static_cast<Float>(width) - kImageShare * static_cast<Float>(image->getWidth()),
                              message->getTextBox().y));
  m_parts.push_back(std::move(image));
  m_parts.push_back(std::move(title));
  m_parts.push_back(std::move(message));
}

cAchievement::~cAchievement() = default;

void cAchievement::draw() {
  for (const auto& part : m_parts) part->draw();
}

void cAchievement::update(Float dt) {
  for (const auto& part : m_parts) part->update(dt);
}

void cAchievement::setOrigin(const Vector2& origin) {
  // Re-applies the current position so that the parts follow the new origin.
  m_origin = origin;
  setPosition(m_position);
}

void cAchievement::setPosition(const Vector2& position) {
  m_position = position;
  // Every part gets the same point, the row's origin plus its position.
  for (const auto& part : m_parts) part->setOrigin(m_origin + position);
}
