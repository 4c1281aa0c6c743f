#pragma once
// The shop (mode 4), where stars buy tower upgrades. It opens over the
// screen it was called from (the selection screen or the battlefield),
// which stays drawn below it, and closes back to it. It shows its
// background, the tower page with a tab button per tower type, a close
// button, a continue button when the battlefield opened it before the next
// mission, and a button that opens the free-stars dialog over the shop.
// It reopens on the tower type last shown, but on the first while the
// tutorial's shop step is not done. Its backdrop is drawn around the shown
// tab's opaque panel, not under it (but for that panel's frame and
// corners), unless the panel fades.
//
// Layout "shop/shop.xml" (read once, by the constructor): a dialog layout
// with background, btnback (id 1), btncontinue (id 1), btntower_a .. d
// (ids 2 .. 5), btn_free_stars (id 7) and page_towers. A shop that no
// button can close (no layout, or none in it) closes at once.
#include <memory>
#include <optional>

#include "common/gui/dialog.h"
#include "common/resourceloader.h"
#include "math/rect.h"

namespace Engine {
class cXML;
}
class cFreeStars;
class cPageTower;
class gfxSprite;

class cShop : public cDialog, public cResourceLoader {
 public:
  enum WidgetId : Int { kClose = 1, kFirstTab = 2, kLastTab = 5, kFreeStars = 7 };

  cShop();
  ~cShop() override;

  void precache() override;
  void purge() override;
  Bool load() override;

  void draw() override;
  // Shown with a backdrop that covers the whole screen opaquely.
  Bool hidesScreen() const;
  // True when the shop is to close.
  Bool update(Float dt) override;
  // Shows the upgrades of that tower type and remembers it.
  void selectPage(Int index);

  cPageTower* page() const { return m_page.get(); }
  cFreeStars* freeStars() const { return m_free_stars.get(); }

  // Written by the mode machine before it opens the shop.
  Int m_return_mode = 0;
  Bool m_continue = false;

 private:
  Bool hasWayOut() const;
  // Where the shown tab's panel hides the backdrop; nothing while the panel
  // fades or is not drawn plainly.
  std::optional<Rect> shownPanel() const;

  Engine::cXML* m_layout = nullptr;
  std::unique_ptr<gfxSprite> m_background;
  std::unique_ptr<cPageTower> m_page;
  std::unique_ptr<cFreeStars> m_free_stars;
};
