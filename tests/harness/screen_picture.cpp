/*
 * Makes small pictures of the back buffer and compares them with stored PNGs. takePicture averages
 * square blocks of the device's ARGB pixels into packed RGB bytes; readPicture and writePicture
 * use libpng's simplified API in the same layout. matchesReference writes the picture taken first,
 * so a missing or differing reference still leaves a file to look at or adopt, then checks the
 * size and measures two things over every channel byte: the mean difference and the share of bytes
 * that differ a lot.
 */
#include "screen_picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "graphics/cgraphics.h"
#include "platform/gfx/device.h"
#include "test_support.h"

namespace Harness {

namespace {

// Bound on the mean absolute difference over all channel bytes.
constexpr double kMeanLimit = 3.0;
// A channel byte that differs by more than this counts as far off.
constexpr Int kFarDifference = 48;
// Share of far-off channel bytes allowed.
constexpr double kFarShareLimit = 0.02;

}  // namespace

cPicture takePicture(UInt scaled_width) {
  // Without the engine's graphics class there is no device to read, and the picture stays empty.
  auto* graphics = dynamic_cast<Engine::cGraphics*>(Engine::iGraphics::instance());
  cPicture picture;
  if (!graphics || scaled_width == 0) return picture;
  std::vector<UInt> argb;
  UInt width = 0, height = 0;
  graphics->getDevice()->readBackBuffer(argb, width, height);
  // A buffer shorter than its stated size gives an empty picture rather than a read past its end.
  if (argb.size() < static_cast<std::size_t>(width) * height) return picture;
  // Width 1280 at 512 gives blocks of 2 and a picture 640 wide; a buffer narrower than the asked
  // width keeps block 1. Pixels beyond the last whole block are left out: width 1025 gives 512
  // columns.
  const UInt block = std::max(1u, width / scaled_width);
  picture.width = width / block;
  picture.height = height / block;
  picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
  for (UInt y = 0; y < picture.height; ++y)
    for (UInt x = 0; x < picture.width; ++x) {
      UInt sum[3] = {0, 0, 0};
      for (UInt dy = 0; dy < block; ++dy)
        for (UInt dx = 0; dx < block; ++dx) {
          // Alpha, the top byte, is ignored.
          const UInt c = argb[static_cast<std::size_t>(y * block + dy) * width + x * block + dx];
          sum[0] += (c >> 16) & 0xFFu;
          sum[1] += (c >> 8) & 0xFFu;
          sum[2] += c & 0xFFu;
        }
      // The average is truncated toward zero.
      for (UInt channel : sum) picture.rgb.push_back(static_cast<std::uint8_t>(channel / (block * block)));
    }
  return picture;
}

std::size_t countColours(const cPicture& picture) {
  std::set<UInt> colours;
  // A trailing partial pixel is skipped; each colour packs into 24 bits.
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    colours.insert(static_cast<UInt>(picture.rgb[i]) << 16 | static_cast<UInt>(picture.rgb[i + 1]) << 8 |
                   picture.rgb[i + 2]);
  return colours.size();
}

Bool readPicture(const std::string& path, cPicture& out) {
  png_image image;
  // The simplified API needs a zeroed struct with its version set.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for RGB after the header is read makes libpng convert the file to 8-bit RGB, the layout
  // of cPicture.
  image.format = PNG_FORMAT_RGB;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  const Bool read = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

Bool writePicture(const std::string& path, const cPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_RGB;
  // A stride of 0 means rows packed without padding.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

::testing::AssertionResult matchesReference(const cPicture& picture, const std::string& reference,
                                            const std::string& taken) {
  if (picture.rgb.empty()) return ::testing::AssertionFailure() << "no picture was taken";
  if (!writePicture(taken, picture)) return ::testing::AssertionFailure() << "cannot write " << taken;
  const std::string stored = TestSupport::sourceDir() + "/" + reference;
  cPicture expected;
  if (!readPicture(stored, expected))
    return ::testing::AssertionFailure() << "no reference at " << stored << "; the picture taken is " << taken;
  // Equal sizes make the two byte arrays equal in length for the loop below.
  if (expected.width != picture.width || expected.height != picture.height)
    return ::testing::AssertionFailure() << reference << " is " << expected.width << " x " << expected.height
                                         << ", the picture taken " << picture.width << " x " << picture.height
                                         << " (" << taken << ")";
  double sum = 0.0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
    const Int difference = std::abs(static_cast<Int>(picture.rgb[i]) - static_cast<Int>(expected.rgb[i]));
    sum += difference;
    far += difference > kFarDifference;
  }
  const double mean = sum / static_cast<double>(picture.rgb.size());
  const double far_share = static_cast<double>(far) / static_cast<double>(picture.rgb.size());
  // With 100 channel bytes of which 2 differ by 100: mean 2.0 and far share 0.02, both within the
  // limits, since only greater values fail.
  if (mean > kMeanLimit || far_share > kFarShareLimit)
    return ::testing::AssertionFailure() << reference << " differs: mean " << mean << " (at most " << kMeanLimit
                                         << "), far share " << far_share << " (at most " << kFarShareLimit
                                         << "); the picture taken is " << taken;
  return ::testing::AssertionSuccess();
}

}  // namespace Harness
