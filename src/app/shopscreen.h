#pragma once
// The shop as the mode machine drives it: the screen to return to and the
// continue flag go in before it loads; its update's "close" is the done
// result.
#include <memory>

#include "app/modescreen.h"
#include "shop/shop.h"

class cShopScreen : public iModeScreen {
 public:
  cResourceLoader& loader() override { return m_shop; }
  void draw() override { m_shop.draw(); }
  Bool hidesBelow() const override { return m_shop.hidesScreen(); }
  Int update(Float dt) override;
  void enter(const ModeEntry& entry) override;

  cShop& shop() { return m_shop; }

 private:
  cShop m_shop;
};

std::unique_ptr<iModeScreen> makeShopScreen();
