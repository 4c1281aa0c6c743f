#pragma once
// One node of a tower type's upgrade tree on a tab of the shop: the node's
// picture (greyed while it is not available), its shop icon, one medium
// rank icon per sublevel bought, an arrow towards its children (bright once
// the node is complete) and a selection frame. It keeps the node's title and
// descriptions for the page, plays the purchase and unlock effects, and
// fades with its tab; the root of a tree never fades. A press selects it at
// once (no click sound, no pressed picture).
//
// The node's level is its maximum sublevel: -1 not available, 0 available,
// 1 to 3 sublevels bought.
//
// Element: the child of the tab's towers named by the node's icon name, a
// button with title, description, description_1, description_2 (text keys),
// button/grayed (sprite) and child arrow (sprite, color_disabled). From the
// tab (loadExtras): selection (sprite), rank_delta, particles with stars and
// icons (the names of the purchase and unlock effects, also sound names).
#include <memory>

#include "system/gui/guibutton.h"

class cNode;
class gfxAnimation2;

class cTowerLevelButton : public guiButton {
 public:
  enum Fade : Int { kStill = 0, kFadingIn = 1, kFadingOut = 2 };
  static constexpr Int kComplete = 3;

  cTowerLevelButton(Int id, cNode* node, Engine::iXML* towers, const char* icon_name, Bool root);
  ~cTowerLevelButton() override;

  void draw() override;
  void update(Float dt) override;
  void activate() override;
  void deactivate() override;
  // Reports every change of the pointer over it, the press included.
  Bool setPressed(Bool pressed) override;

  virtual void loadExtras(Engine::iXML* tab);
  virtual void setSelected(Bool selected) { m_selected = selected; }
  // The node became available: the unlock effect, then level 0.
  virtual void unlock();
  // Also the node's maximum sublevel; with effects, a bought sublevel plays
  // the purchase effect at its new rank icon.
  virtual void setLevel(Int level, Bool effects);
  virtual cNode* getNode() const { return m_node; }
  virtual const WString& getTitle() const { return m_title; }
  // Description 0 below 0, else min(d, 2).
  virtual const WString& getDescription(Int d) const;
  // Rank icon i of the node: one icon width apart, around the picture plus
  // the rank delta.
  virtual void getRankIconPosition(Int i, Vector2* out) const;

  Int getLevel() const;
  Bool isSelected() const { return m_selected; }
  Bool isActive() const { return m_active; }
  Bool isRoot() const { return m_root; }
  Float getAlpha() const { return m_alpha; }
  Int getFade() const { return m_fade; }
  gfxSprite* getGrayedSprite() const { return m_grayed.get(); }
  gfxSprite* getArrowSprite() const { return m_arrow.get(); }
  gfxSprite* getSelectionSprite() const { return m_selection.get(); }
  const String& getStarsEffect() const { return m_stars_effect; }
  const String& getIconsEffect() const { return m_icons_effect; }

 private:
  // The picture's position plus the origin.
  Vector2 picturePosition() const;
  void playEffect(const String& name, const Vector2& at) const;

  cNode* m_node;
  Bool m_root;
  Bool m_selected = false;
  Bool m_active = false;
  UInt m_arrow_colour = 0xFFFFFFFFu;
  UInt m_arrow_disabled_colour = 0xFFFFFFFFu;
  Int m_fade = kStill;
  Float m_alpha = 1.0f;
  Vector2 m_rank_delta;
  WString m_title;
  WString m_descriptions[3];
  std::unique_ptr<gfxSprite> m_grayed;
  std::unique_ptr<gfxSprite> m_selection;
  std::unique_ptr<gfxSprite> m_arrow;
  String m_stars_effect;
  String m_icons_effect;
  gfxAnimation2* m_shop_icon = nullptr;
  gfxAnimation2* m_rank_icon = nullptr;
};
