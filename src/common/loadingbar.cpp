/*
 * Holds the single definition of the shared loading-bar pointer, null at start.
 */
#include "common/loadingbar.h"

iLoadingBar* g_loading_bar = nullptr;
