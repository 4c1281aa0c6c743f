/*
 * Wraps each front-end screen in an iModeScreen adapter that owns it, hands its resource loader to
 * the mode machine and turns its update into a result code; the getters reach the wrapped screen
 * back through the mode machine's screen for a mode.
 */
#include "app/frontendscreens.h"

#include "app/modemachine.h"
#include "common/appmode.h"
#include "mainmenu/comics.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/options.h"
#include "mainmenu/splash.h"

namespace {

class cSplashScreen : public iModeScreen {
 public:
  cSplash& screen() { return m_splash; }
  cResourceLoader& loader() override { return m_splash; }
  void draw() override { m_splash.draw(); }
  // A true update becomes kResultDone and a false one kResultNone; the options below do the same.
  Int update(Float dt) override { return m_splash.update(dt) ? kResultDone : kResultNone; }

 private:
  cSplash m_splash;
};

class cMainMenuScreen : public iModeScreen {
 public:
  cMainMenu& screen() { return m_menu; }
  cResourceLoader& loader() override { return m_menu; }
  void draw() override { m_menu.draw(); }
  // The menu's own update value goes to the mode machine unchanged.
  Int update(Float dt) override { return m_menu.update(dt); }

 private:
  cMainMenu m_menu;
};

// The options are a dialog over the screen they were opened from; the mode
// machine drives their loader base.
class cOptionsScreen : public iModeScreen {
 public:
  cOptions& screen() { return m_options; }
  cResourceLoader& loader() override { return m_options; }
  void draw() override { m_options.draw(); }
  Int update(Float dt) override { return m_options.update(dt) ? kResultDone : kResultNone; }
  // On entry the options learn which mode to return to and whether they were opened from the
  // battlefield.
  void enter(const ModeEntry& entry) override {
    m_options.setOpenedFrom(entry.m_return_mode, entry.m_from_battlefield);
  }

 private:
  cOptions m_options;
};

class cComicsScreen : public iModeScreen {
 public:
  cComics& screen() { return m_comics; }
  cResourceLoader& loader() override { return m_comics; }
  void draw() override { m_comics.draw(); }
  Int update(Float dt) override {
    // Done is read after this frame's update, so the frame that finishes the comics already
    // reports kResultDone.
    m_comics.update(dt);
    return m_comics.isDone() ? kResultDone : kResultNone;
  }

 private:
  cComics m_comics;
};

// The dynamic_cast yields null when the mode has no screen or holds a different adapter, so a
// getter asked for the wrong mode returns null rather than a miscast screen.
template <class Adapter>
auto* screenOf(Int mode) {
  auto* adapter = dynamic_cast<Adapter*>(getScreen(mode));
  return adapter ? &adapter->screen() : nullptr;
}

}  // namespace

std::unique_ptr<iModeScreen> makeSplashScreen() { return std::make_unique<cSplashScreen>(); }

std::unique_ptr<iModeScreen> makeMainMenuScreen() { return std::make_unique<cMainMenuScreen>(); }

std::unique_ptr<iModeScreen> makeOptionsScreen() { return std::make_unique<cOptionsScreen>(); }

std::unique_ptr<iModeScreen> makeComicsScreen() { return std::make_unique<cComicsScreen>(); }

cSplash* getSplashScreen() { return screenOf<cSplashScreen>(kModeSplash); }

cMainMenu* getMainMenuScreen() { return screenOf<cMainMenuScreen>(kModeMainMenu); }

cOptions* getOptionsScreen() { return screenOf<cOptionsScreen>(kModeOptions); }

cComics* getComicsScreen() { return screenOf<cComicsScreen>(kModeComics); }
