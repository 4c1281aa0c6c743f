/*
 * Gets and swaps SDL's current mouse cursor.
 */
#include "platform/input/cursor.h"

#include <SDL.h>

namespace Platform {

CursorHandle currentCursor() { return SDL_GetCursor(); }

CursorHandle applyCursor(CursorHandle cursor) {
  CursorHandle previous = SDL_GetCursor();
  // A null cursor keeps the current one in place; the previous cursor is returned either way.
  if (cursor) SDL_SetCursor(cursor);
  return previous;
}

}  // namespace Platform
