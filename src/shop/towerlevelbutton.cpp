/*
 * Draws and animates one node of an upgrade tree as a shop button, following the node's max
 * sublevel. The constructor reads the picture, texts, greyed picture and arrow from the node's
 * element and stores its id on the node, so the tab can map children back to buttons; loadExtras
 * then adds what the tab supplies. activate and deactivate start an alpha fade that update
 * advances at 5 per second, and draw applies that alpha to each part it paints. setLevel and
 * unlock change the node's level and play the named effect and sound.
 */
#include "shop/towerlevelbutton.h"

#include <algorithm>

#include "common/explodingmanager.h"
#include "common/node.h"
#include "common/perks.h"
#include "log/log.h"
#include "math/color.h"
#include "math/convert.h"
#include "sound/soundmanager.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

constexpr Float kFadeSpeed = 5.0f;  // alpha per second: a fade takes 0.2 s
// The perks' rank icon of the shop's level buttons.
constexpr UInt kMediumRankIcon = 1;

}  // namespace

cTowerLevelButton::cTowerLevelButton(Int id, cNode* node, Engine::iXML* towers, const char* icon_name, Bool root)
    : guiButton(id, towers, icon_name ? icon_name : ""), m_node(node), m_root(root) {
  // The node keeps the button id, from which the tab finds a child's button number as id - 3.
  if (m_node) m_node->setShopButtonId(id);
  if (!m_out_sprite) {
    Engine::logMessage("(EE) Tower icon '%s' can't be loaded", icon_name ? icon_name : "");
  } else {
    // The button takes its position from its picture's position in the layout.
    guiButton::setPosition(*m_out_sprite->getPosition());
  }
  Engine::iXML* element = nullptr;
  if (towers && icon_name && towers->getChild(icon_name, element) && element) {
    m_title = element->getAttribute(L"title");
    m_descriptions[0] = element->getAttribute(L"description");
    m_descriptions[1] = element->getAttribute(L"description_1");
    m_descriptions[2] = element->getAttribute(L"description_2");
    Engine::iXML* states = nullptr;
    Engine::iXML* grayed = nullptr;
    if (element->getChild("button", states) && states->getChild("grayed", grayed)) {
      m_grayed = std::make_unique<gfxSprite>(grayed);
      // The greyed picture stands where the picture does.
      if (m_out_sprite) m_grayed->setPosition(*m_out_sprite->getPosition());
    }
    Engine::iXML* arrow = nullptr;
    if (element->getChild("arrow", arrow)) {
      m_arrow = std::make_unique<gfxSprite>(arrow);
      m_arrow_colour = m_arrow->getColor();
      // Opaque white is the starting value before color_disabled is read into it.
      DXColor disabled(1.0f, 1.0f, 1.0f, 1.0f);
      fromString(disabled, arrow->getAttribute(L"color_disabled"));
      m_arrow_disabled_colour = disabled.toARGB();
    }
  }
  if (g_perks && icon_name) {
    m_shop_icon = g_perks->getShopIcon(icon_name);
    // The button holds both icons as plain pointers and never deletes them.
    m_rank_icon = g_perks->getRankIcon(icon_name, kMediumRankIcon);
  }
}

cTowerLevelButton::~cTowerLevelButton() = default;

void cTowerLevelButton::loadExtras(Engine::iXML* tab) {
  if (!tab) return;
  Engine::iXML* selection = nullptr;
  if (tab->getChild("selection", selection)) m_selection = std::make_unique<gfxSprite>(selection);
  fromString(m_rank_delta, tab->getAttribute(L"rank_delta"));
  Engine::iXML* particles = nullptr;
  if (tab->getChild("particles", particles)) {
    fromString(m_stars_effect, particles->getAttribute(L"stars"));
    fromString(m_icons_effect, particles->getAttribute(L"icons"));
  }
}

Int cTowerLevelButton::getLevel() const { return m_node ? m_node->getMaxSublevel() : -1; }

Vector2 cTowerLevelButton::picturePosition() const {
  return m_out_sprite ? *m_out_sprite->getPosition() + m_origin : m_origin;
}

const WString& cTowerLevelButton::getDescription(Int d) const {
  // Out-of-range indices are clamped: -1 gives 0 and 3 gives 2.
  return m_descriptions[d < 0 ? 0 : std::min(d, 2)];
}

void cTowerLevelButton::getRankIconPosition(Int i, Vector2* out) const {
  if (!out) return;
  // X steps one icon width per index, starting one width left of picture plus delta plus origin:
  // with a width of 20, icon 0 sits at that sum - 20 and icon 2 at + 20; y is the same for all
  // icons.
  const Float w = m_rank_icon ? static_cast<Float>(m_rank_icon->getWidth()) : 0.0f;
  const Vector2 p = m_out_sprite ? *m_out_sprite->getPosition() : Vector2();
  *out = Vector2(w * static_cast<Float>(i) + m_origin.x + m_rank_delta.x + p.x - w, m_origin.y + m_rank_delta.y + p.y);
}

void cTowerLevelButton::playEffect(const String& name, const Vector2& at) const {
  if (name.empty()) return;
  // The same name selects both the particle effect and the sound.
  if (cExplodingManager* effects = cExplodingManager::instance()) effects->spawnEffect(name.c_str(), &at);
  if (Engine::cSoundManager* sound = Engine::cSoundManager::instance()) sound->playByName(name);
}

void cTowerLevelButton::setLevel(Int level, Bool effects) {
  if (m_node) m_node->setMaxSublevel(level);
  // The node always takes the level; the effect plays only for a bought sublevel, at rank icon
  // level - 1, e.g. level 2 sparkles at icon 1, the second one drawn.
  if (level <= 0 || !effects) return;
  Vector2 at;
  getRankIconPosition(level - 1, &at);
  playEffect(m_stars_effect, at);
}

void cTowerLevelButton::unlock() {
  playEffect(m_icons_effect, picturePosition());
  // The effect plays at the picture first, then the level becomes 0 with no purchase effect.
  setLevel(0, false);
}

void cTowerLevelButton::draw() {
  if (m_alpha <= 0.0f) return;
  // A root never fades, and every tab is drawn with the roots at one place:
  // a hidden tab's root would cover the shown one's picture and rank icons.
  if (m_root && !m_active) return;
  const Int level = getLevel();
  const Vector2 p = picturePosition();
  if (m_selected && m_selection) m_selection->drawAt(p.x, p.y);
  // The arrow shows only while active: bright at level 3, and in the disabled colour below that.
  if (m_arrow && m_active) {
    m_arrow->setColor(level == kComplete ? m_arrow_colour : m_arrow_disabled_colour);
    m_arrow->setAlpha(m_alpha);
    m_arrow->drawAt(p.x, p.y);
  }
  if (m_shop_icon) {
    // Frame 1 marks an unavailable node; frame 0 is used otherwise.
    m_shop_icon->setFrame(level < 0 ? 1 : 0);
    m_shop_icon->setAlpha(m_alpha);
    m_shop_icon->drawAt(p.x, p.y);
  }
  m_current_sprite = level < 0 ? m_grayed.get() : m_out_sprite.get();
  // Alpha goes into the top byte over white, e.g. alpha 0.5 gives 127 and the colour 0x7FFFFFFF.
  if (m_current_sprite) m_current_sprite->setColor((static_cast<UInt>(m_alpha * 255.0f) << 24) | 0x00FFFFFFu);
  // A node that is not available shows no sparkle.
  std::unique_ptr<iWidgetEffect> kept;
  // The particle is moved out for the base draw and moved back afterwards, so it is kept for when
  // the node becomes available.
  if (level < 0) kept = std::move(m_particle);
  guiButton::draw();
  if (kept) m_particle = std::move(kept);
  if (level < 0 || !m_rank_icon) return;
  // One rank icon is drawn per bought sublevel, with frame i for icon i; level 0 draws none.
  for (Int i = 0; i < level; ++i) {
    Vector2 at;
    getRankIconPosition(i, &at);
    m_rank_icon->setFrame(i);
    m_rank_icon->drawAt(at.x, at.y);
  }
}

void cTowerLevelButton::update(Float dt) {
  guiButton::update(dt);
  if (m_fade == kFadingIn) {
    // At 5 per second, a dt of 0.1 moves alpha by 0.5; alpha clamps at the end and the fade stops.
    m_alpha += kFadeSpeed * dt;
    if (m_alpha >= 1.0f) {
      m_alpha = 1.0f;
      m_fade = kStill;
    }
  } else if (m_fade == kFadingOut) {
    m_alpha -= kFadeSpeed * dt;
    if (m_alpha <= 0.0f) {
      m_alpha = 0.0f;
      m_fade = kStill;
    }
  }
  // Selection and rank icons get their alpha here, since draw sets alpha only on the arrow, shop
  // icon and picture.
  if (m_selection) m_selection->setAlpha(m_alpha);
  if (m_rank_icon) m_rank_icon->setAlpha(m_alpha);
}

void cTowerLevelButton::activate() {
  if (!m_root) {
    m_alpha = 0.0f;
    m_fade = kFadingIn;
    // A non-root button restarts its fade from 0, and the zero update passes that alpha to its
    // sprites at once.
    update(0.0f);
  }
  m_active = true;
}

void cTowerLevelButton::deactivate() {
  if (!m_root) {
    m_alpha = 1.0f;
    m_fade = kFadingOut;
    update(0.0f);
  }
  m_active = false;
}

Bool cTowerLevelButton::setPressed(Bool pressed) {
  (void)pressed;
  return true;
}
