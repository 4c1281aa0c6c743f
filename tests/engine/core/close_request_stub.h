#pragma once
// The tests' own close handler counts the requests.
extern int g_close_requests;
