#pragma once
// The screen as the player sees it, for tests that compare it with a stored
// picture: the back buffer read and averaged down over square blocks, PNG
// files of it, and the comparison within a tolerance (renderers differ by a
// little everywhere and by much at a few edges).
//
//   const Harness::cPicture shot = Harness::takePicture(512);
//   EXPECT_TRUE(Harness::matchesReference(shot, "tests/screens/reference/menu.png", taken_path));
//
// When a screen's look changes on purpose, the picture taken (written
// beside the test's files) becomes the new reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

namespace Harness {

struct cPicture {
  UInt width = 0;
  UInt height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};

// The current back buffer averaged over blocks so that it is about
// `scaled_width` wide; empty when there is no graphics device.
cPicture takePicture(UInt scaled_width);
// The number of different colours: an empty or one-colour screen has few.
std::size_t countColours(const cPicture& picture);

Bool readPicture(const std::string& path, cPicture& out);
Bool writePicture(const std::string& path, const cPicture& picture);

// Mean channel difference at most 3 and at most 2 % of channels off by
// more than 48. `reference` is relative to the source tree. The picture
// taken is written to `taken` first, whatever the outcome.
::testing::AssertionResult matchesReference(const cPicture& picture, const std::string& reference,
                                            const std::string& taken);

}  // namespace Harness
