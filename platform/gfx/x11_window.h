#pragma once
// The window's size as the X server has it, apart from the rest: Xlib's
// headers define macros (Bool, None, Status) that clash with our names.
struct SDL_Window;

namespace Platform::Gfx {

// False when the window is not an X window; SDL then is all there is to ask.
// Under X, SDL answers with the size it asked for, granted or not.
bool x11WindowSize(SDL_Window* window, int& width, int& height);

}  // namespace Platform::Gfx
