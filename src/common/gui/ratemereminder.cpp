/*
 * The shared reminder pointer, null until the application sets it.
 */
#include "common/gui/ratemereminder.h"

cDialog* g_rate_me = nullptr;
