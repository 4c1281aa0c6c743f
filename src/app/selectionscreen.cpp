#include "app/selectionscreen.h"

std::unique_ptr<iModeScreen> makeSelectionScreen() { return std::make_unique<cSelectionScreen>(); }
