#pragma once
// Image files made in memory for the tests that load pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// The PNG file of an RGBA image: four bytes a pixel, rows from the top.
std::string pngOf(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba);
// The PNG file of an image of one colour (0xAARRGGBB).
std::string solidPng(unsigned width, unsigned height, std::uint32_t argb = 0xFFFFFFFFu);
// A PNG file's pixels read by libpng as RGBA, four bytes a pixel, rows from
// the top; empty (the sizes 0) when libpng refuses the file.
std::vector<std::uint8_t> rgbaOfPng(const std::string& png, unsigned& width, unsigned& height);

// A number as PNG, JNG and MNG files store it: four bytes, the highest first.
std::string be32(std::uint32_t value);
// Appends one chunk of a PNG, JNG or MNG file: its length, the four letters
// of its type, the data and the check sum of type and data.
void appendChunk(std::string& file, const char* type, const std::string& data);

}  // namespace TestSupport
