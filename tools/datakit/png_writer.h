#pragma once
// PNG output for the data tools: 8-bit RGB when every pixel is opaque, RGBA
// with straight alpha otherwise; the rows filtered as deflate packs them
// best; the pixel data deflated by libdeflate in one IDAT chunk; and no
// time or colour-space chunk, so the same pixels always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace DataKit {

// `rgba` holds width x height pixels, rows from the top, bytes R, G, B, A.
std::string encodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace DataKit
