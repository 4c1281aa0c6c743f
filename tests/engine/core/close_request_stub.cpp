/*
 * Counts close requests in a global that tests reset and read.
 */
#include "close_request_stub.h"

#include "core/engine.h"

int g_close_requests = 0;

void onCloseRequest() { ++g_close_requests; }
