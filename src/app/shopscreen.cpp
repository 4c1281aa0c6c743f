#include "app/shopscreen.h"

#include "common/appmode.h"

Int cShopScreen::update(Float dt) { return m_shop.update(dt) ? kResultDone : kResultNone; }

void cShopScreen::enter(const ModeEntry& entry) {
  m_shop.m_return_mode = entry.m_return_mode;
  m_shop.m_continue = entry.m_continue;
}

std::unique_ptr<iModeScreen> makeShopScreen() { return std::make_unique<cShopScreen>(); }
