#include "app/frontendscreens.h"

#include "common/appmode.h"
#include "mainmenu/comics.h"
#include "mainmenu/splash.h"

namespace {

class cSplashScreen : public iModeScreen {
 public:
  cResourceLoader& loader() override { return m_splash; }
  void draw() override { m_splash.draw(); }
  Int update(Float dt) override { return m_splash.update(dt) ? kResultDone : kResultNone; }

 private:
  cSplash m_splash;
};

class cComicsScreen : public iModeScreen {
 public:
  cResourceLoader& loader() override { return m_comics; }
  void draw() override { m_comics.draw(); }
  Int update(Float dt) override {
    m_comics.update(dt);
    return m_comics.isDone() ? kResultDone : kResultNone;
  }

 private:
  cComics m_comics;
};

}  // namespace

std::unique_ptr<iModeScreen> makeSplashScreen() { return std::make_unique<cSplashScreen>(); }

std::unique_ptr<iModeScreen> makeComicsScreen() { return std::make_unique<cComicsScreen>(); }
