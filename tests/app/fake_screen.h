#pragma once
// Screens that record what the mode machine asks of them, into one shared
// list of calls ("precache 2", "draw 0", ...), and answer their update with
// the result the test sets.
#include <memory>
#include <string>
#include <vector>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/resourceloader.h"

namespace AppTest {

std::vector<std::string>& calls();
// The result each mode's screen gives at its next update (then 0).
extern Int g_results[kModeCount];
// Whether each mode's screen says it hides the screen beneath it.
extern Bool g_hides[kModeCount];

class cFakeScreen : public iModeScreen, public cResourceLoader {
 public:
  explicit cFakeScreen(Int mode) : m_mode(mode) {}

  cResourceLoader& loader() override { return *this; }
  void precache() override { record("precache"); }
  void purge() override { record("purge"); }
  Bool load() override {
    record("load");
    return true;
  }
  void draw() override { record("draw"); }
  Bool hidesBelow() const override { return g_hides[m_mode]; }
  Int update(Float) override {
    record("update");
    const Int result = g_results[m_mode];
    g_results[m_mode] = kResultNone;
    return result;
  }
  void enter(const ModeEntry& entry) override {
    record("enter " + std::to_string(entry.m_return_mode) + " " + std::to_string(entry.m_continue) + " " +
           std::to_string(entry.m_from_battlefield) + " " + std::to_string(entry.m_sub_screen));
  }
  void onAppPause() override { record("pause"); }
  void beforeExit() override { record("before exit"); }

 private:
  void record(const std::string& what) { calls().push_back(what + " " + std::to_string(m_mode)); }

  Int m_mode;
};

template <Int kMode>
std::unique_ptr<iModeScreen> makeFake() {
  return std::make_unique<cFakeScreen>(kMode);
}

// Every mode with its fake screen.
inline void useFakeScreens() {
  setScreenFactory(kModeSplash, &makeFake<kModeSplash>);
  setScreenFactory(kModeMainMenu, &makeFake<kModeMainMenu>);
  setScreenFactory(kModeSelection, &makeFake<kModeSelection>);
  setScreenFactory(kModeBattlefield, &makeFake<kModeBattlefield>);
  setScreenFactory(kModeShop, &makeFake<kModeShop>);
  setScreenFactory(kModeOptions, &makeFake<kModeOptions>);
  setScreenFactory(kModeComics, &makeFake<kModeComics>);
}

inline void useNoScreens() {
  for (Int mode = 0; mode < kModeCount; ++mode) setScreenFactory(mode, nullptr);
}

}  // namespace AppTest
