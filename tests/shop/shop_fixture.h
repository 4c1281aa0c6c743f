#pragma once
// The shop's classes on the engine's services with data of the test's own:
// a towers hierarchy of two types (type 0: a root and two branches, shop
// prices 0 4 6 and 8 10 12; type 1: a root alone, 0 3 5), their perks, a
// shop layout with plain rectangles for every picture (two tabs), the
// free-stars layout, fourteen notifications and three hints; the player's
// progress with a tutorial that the test steers, the pointer fed with
// synthetic events and the virtual screen at 1024 x 768. The shop's box
// (800 x 600) is centred: its origin is (112, 84).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "core/types.h"
#include "game_services.h"
#include "math/rect.h"
#include "shop/shop.h"
#include "test_pointer.h"

class guiObject;

namespace ShopTest {

// What the shop asks of the tutorial; the test says whether the shop step
// is done and whether a new step is given.
class cFakeTutorial : public iTutorialManager {
 public:
  void update(Float) override {}
  void draw() override {}
  cTutorial* createStep(UInt type) override;
  void removeStep(Int type) override { removed.push_back(type); }
  Bool isStepDone(Int type) const override { return type == 4 && shop_step_done; }
  void loadDoneMask() override {}
  void saveDoneMask() override {}

  Bool shop_step_done = false;
  Bool gives_steps = true;
  std::vector<UInt> created;
  std::vector<Int> removed;
};

struct ShopData {
  std::string shop_layout;       // empty: the test's own layout
  Bool write_shop = true;
  std::string freestars_layout;  // empty: the test's own layout
};

class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void start(const ShopData& data = ShopData(), const char* player = nullptr);
  // A new run on the same folders: the services, progress and managers anew.
  void restart();
  cFakeTutorial& tutorial();

  // One frame each of the application's pointer, then `update`.
  using Update = std::function<Bool(Float)>;
  Bool press(const Update& update, Float x, Float y);
  Bool release(const Update& update);
  Bool idle(const Update& update);
  Bool tap(const Update& update, Float x, Float y);
  Bool tap(const Update& update, const Rect& on);

  // The screen rectangle a button or image is hit in.
  static Rect hitRect(guiObject* widget);

  // A shop loaded as the mode machine loads it (purging the last one), its
  // update in m_update.
  cShop& openShop(Bool offer_continue = false);
  // Where the shop's nth widget of that id is hit.
  Rect shopWidget(Int id, UInt nth = 0) const;

  static constexpr Float kFrame = 1.0f / 60.0f;

  Harness::cGameServices m_services;
  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
  std::unique_ptr<cGameState> m_progress;
  std::unique_ptr<cTowersHierarchy> m_hierarchy;
  std::unique_ptr<cPerks> m_perks;
  std::unique_ptr<cToolTip> m_tips;
  std::unique_ptr<cShop> m_shop;
  Update m_update;
};

std::string shopLayout();
std::string freeStarsLayout();

}  // namespace ShopTest
