/*
 * Maps SDL keycodes to a numbering of its own: contiguous key ranges by offset, the rest one by
 * one, and 0 for any key it does not know.
 */
#include "platform/virtual_keys.h"

#include <SDL.h>

namespace Platform {

UInt virtualKeyFromSdl(Int sdl_keycode) {
  const SDL_Keycode key = sdl_keycode;
  // SDL's letter keycodes are the lowercase characters, so a letter key always gives its uppercase
  // one: SDLK_c gives 'A' + 2 = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<UInt>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<UInt>(key - SDLK_0);
  // F1 to F12 run in a row: F3 gives 0x70 + 2 = 0x72; F13 and above return 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<UInt>(key - SDLK_F1);
  // Keypad 0 follows keypad 9 in SDL's order, not keypad 1, so it has its own case below; keypad 4
  // gives 0x61 + 3 = 0x64.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + static_cast<UInt>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return 0x0D;
    // Keypad Enter shares Return's code, and below both Shift keys share one code, as do both Ctrl
    // keys.
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0;
  }
}

}  // namespace Platform
