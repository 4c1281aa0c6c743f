/*
 * Checks Platform::scanCodeFromSdl, which turns an SDL scancode, taken as any Int, into a set-one
 * keyboard code, or into 0 when there is none. Extended keys come out 128 above their plain
 * counterparts, as RCTRL 157 against LCTRL 29 and RALT 184 against LALT 56 show.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/input/scancodes.h"

namespace {

struct Case {
  SDL_Scancode sdl;
  UInt code;
};

TEST(ScanCodes, MapsKeysToTheirSetOneCodes) {
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_1, 2},         {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_BACKSPACE, 14},   {SDL_SCANCODE_Q, 16},        {SDL_SCANCODE_RETURN, 28},
      {SDL_SCANCODE_LCTRL, 29},       {SDL_SCANCODE_A, 30},        {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},     {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_F1, 59},          {SDL_SCANCODE_F10, 68},      {SDL_SCANCODE_KP_PERIOD, 83},
      {SDL_SCANCODE_F11, 87},         {SDL_SCANCODE_F12, 88},      {SDL_SCANCODE_KP_ENTER, 156},
      {SDL_SCANCODE_RCTRL, 157},      {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183},
      {SDL_SCANCODE_RALT, 184},       {SDL_SCANCODE_PAUSE, 197},   {SDL_SCANCODE_HOME, 199},
      {SDL_SCANCODE_UP, 200},         {SDL_SCANCODE_LEFT, 203},    {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},       {SDL_SCANCODE_DELETE, 211},  {SDL_SCANCODE_LGUI, 219},
      {SDL_SCANCODE_APPLICATION, 221}, {SDL_SCANCODE_KP_COMMA, 179}, {SDL_SCANCODE_MEDIASELECT, 237},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::scanCodeFromSdl(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
}

TEST(ScanCodes, KeysWithoutACodeAndOutOfRangeValuesGiveZero) {
  // Negative values, SDL_NUM_SCANCODES and anything larger are out of range and give 0, just like
  // keys that have no code.
  for (const Int sdl : {Int(SDL_SCANCODE_UNKNOWN), Int(SDL_SCANCODE_F16), Int(SDL_SCANCODE_KP_HEXADECIMAL), -1,
                        Int(SDL_NUM_SCANCODES), 100000})
    EXPECT_EQ(Platform::scanCodeFromSdl(sdl), 0u) << sdl;
}

// Every key with a display name can be typed, except the few that exist only
// on keyboards SDL knows no scancode for.
TEST(ScanCodes, EveryNamedKeyHasAnSdlKey) {
  std::set<UInt> produced;
  // Gathers every code the mapping can produce across all SDL scancodes.
  for (Int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl)
    if (const UInt code = Platform::scanCodeFromSdl(sdl)) produced.insert(code);

  std::set<UInt> named;
  for (UInt code = 1; code <= 83; ++code) named.insert(code);
  for (const UInt code : {86, 87, 88, 100, 101, 102, 112, 115, 121, 123, 125, 126, 141, 144, 145, 146, 147, 148, 149,
                          150, 151, 153, 156, 157, 160, 161, 162, 164, 174, 176, 178, 179, 181, 183, 184, 197, 199,
                          200, 201, 203, 205, 207, 208, 209, 210, 211, 219, 220, 221, 222, 223, 227, 229, 230, 231,
                          232, 233, 234, 235, 236, 237})
    named.insert(code);
  // 83 plus the 61 listed codes make 144, so the count catches an entry that is lost or repeated
  // in the list.
  ASSERT_EQ(named.size(), 144u);
  const std::set<UInt> without_sdl_key = {126, 145, 146, 147, 150, 151, 227};

  // Checked in both directions: each named code is produced unless it is one of the seven
  // exceptions, and nothing outside the named set is produced.
  for (const UInt code : named) EXPECT_EQ(produced.count(code), without_sdl_key.count(code) ? 0u : 1u) << code;
  for (const UInt code : produced) EXPECT_EQ(named.count(code), 1u) << code;
}

}  // namespace
