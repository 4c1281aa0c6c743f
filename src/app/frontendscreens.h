#pragma once
// The mode machine's adapters of the front end's screens (splash, main
// menu, options, comics): each factory makes the screen and reduces its
// update to the mode machine's result code.
#include <memory>

#include "app/modescreen.h"

class cComics;
class cMainMenu;
class cOptions;
class cSplash;

std::unique_ptr<iModeScreen> makeSplashScreen();
std::unique_ptr<iModeScreen> makeMainMenuScreen();
std::unique_ptr<iModeScreen> makeOptionsScreen();
std::unique_ptr<iModeScreen> makeComicsScreen();

// The front end's screens the mode machine holds now; null when it holds
// none (or another kind of screen) for that mode.
cSplash* getSplashScreen();
cMainMenu* getMainMenuScreen();
cOptions* getOptionsScreen();
cComics* getComicsScreen();
