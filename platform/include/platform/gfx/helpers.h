#pragma once
// The helper calls that go with the device layer: a texture from an image
// file in memory, the statistics font and the names of result codes. The
// matrix helpers sit with the Matrix type in types.h.
#include <memory>

#include "core/types.h"
#include "platform/gfx/device.h"

namespace Platform::Gfx {

struct ImageInfo {
  UInt width = 0;
  UInt height = 0;
};

// Decodes a PNG file held in memory (libpng) into a new one-level texture of
// the image's size in `format` (only A8R8G8B8) and `pool`. Other file kinds
// answer InvalidCall; images wider or taller than 8192 pixels are refused.
Result createTextureFromFileInMemory(cDevice* device, const void* data, UInt size, UInt format, UInt pool,
                                     ImageInfo* info, cDeviceTexture** out);

// The statistics overlay's text: a fixed ASCII bitmap font rasterised once
// from a system monospace font (nothing is drawn when none is found).
class cStatsFont {
 public:
  // height: the cell height in pixels; bold picks the bold face when there is one.
  static Result create(cDevice* device, Int height, Bool bold, cStatsFont** out);
  ~cStatsFont();
  cStatsFont(const cStatsFont&) = delete;
  cStatsFont& operator=(const cStatsFont&) = delete;
  UInt release();

  // Draws UTF-16 text from the top-left corner of rect (pixels), lines split
  // at "\n"; count -1 draws up to the terminating zero. Answers the height drawn.
  Int drawText(const wchar_t* text, Int count, const PixelRect* rect, UInt format, UInt argb);
  Bool hasGlyphs() const { return m_texture != nullptr; }

 private:
  cStatsFont(cDevice* device, Int height);
  Bool build(Bool bold);

  cDevice* m_device;
  Int m_height;
  Int m_cell_width = 0;
  Int m_cell_height = 0;
  Int m_advance[96] = {};
  cDeviceTexture* m_texture = nullptr;
};

// The name of a result code ("D3D_OK" style names of our own table).
const char* getErrorName(Result r);

}  // namespace Platform::Gfx
