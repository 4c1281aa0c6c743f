#pragma once
// The mouse cursor's shape.
struct SDL_Cursor;

namespace Platform {

using CursorHandle = SDL_Cursor*;

CursorHandle currentCursor();
// Shows `cursor` (a null cursor leaves the shape as it is) and returns the
// one shown before.
CursorHandle applyCursor(CursorHandle cursor);

}  // namespace Platform
