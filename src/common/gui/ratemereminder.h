#pragma once
// The rate-me reminder as the screens outside the battlefield see it: the
// application holds the battlefield's reminder and publishes it here, typed
// as the dialog base, so the free-stars dialog can show it without knowing
// the battlefield. Null while there is none.
class cDialog;

extern cDialog* g_rate_me;
