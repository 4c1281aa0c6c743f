// The statistics overlay's font: printable ASCII rasterised once with
// FreeType from a system monospace face into one texture, drawn as quads of
// already transformed vertices; the device's state is put back afterwards.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "device_state.h"
#include "platform/gfx/helpers.h"

namespace Platform::Gfx {

namespace {

// Glyph index g is the character code minus kFirst, so the 96 glyphs cover codes 32 to 127, laid
// out kColumns to a row in 96 / 16 = 6 rows of cells.
constexpr Int kFirst = 32;
constexpr Int kGlyphs = 96;
constexpr Int kColumns = 16;

// Faces are tried in order and the first that opens is used; the bold list falls back to the
// regular face.
const char* const kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
const char* const kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};

// Matches Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1 field for field: an already transformed position
// with rhw 1, one ARGB colour and one uv pair, 28 bytes a vertex.
struct TextVertex {
  Float x, y, z, rhw;
  UInt color;
  Float u, v;
};

}  // namespace

// A font whose build fails is still handed out; without a texture, drawText only measures.
Result cStatsFont::create(cDevice* device, Int height, Bool bold, cStatsFont** out) {
  if (!device || !out || height <= 0 || height > 256) return Err::InvalidCall;
  auto* font = new cStatsFont(device, height);
  font->build(bold);
  *out = font;
  return Err::Ok;
}

cStatsFont::cStatsFont(cDevice* device, Int height) : m_device(device), m_height(height) {}

cStatsFont::~cStatsFont() {
  if (m_texture) m_texture->release();
}

// Deletes at once with no reference count and always answers 0.
UInt cStatsFont::release() {
  delete this;
  return 0;
}

// Each cell is m_height pixels square and glyphs are rasterised at three quarters of that, leaving
// room above and below. For example, height 16 gives pixel size 12, 16 x 16 cells and a 256 x 96
// atlas.
Bool cStatsFont::build(Bool bold) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  for (const char* path : bold ? std::vector<const char*>(std::begin(kBold), std::end(kBold))
                               : std::vector<const char*>(std::begin(kRegular), std::end(kRegular)))
    if (FT_New_Face(library, path, 0, &face) == 0) break;
  if (!face) {
    FT_Done_FreeType(library);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_height * 3 / 4));
  // FreeType metrics are 26.6 fixed point, so shifting by 6 gives whole pixels; the baseline lies
  // that far below each cell's top.
  const Int ascender = static_cast<Int>(face->size->metrics.ascender >> 6);
  m_cell_height = m_height;
  m_cell_width = m_height;
  const Int rows = kGlyphs / kColumns;
  const UInt tw = static_cast<UInt>(m_cell_width * kColumns), th = static_cast<UInt>(m_cell_height * rows);
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(tw) * th, 0);
  for (Int g = 0; g < kGlyphs; ++g) {
    // A character that fails to load is skipped, and its cell stays fully transparent.
    if (FT_Load_Char(face, static_cast<FT_ULong>(kFirst + g), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    // The advance is clamped to the cell width, so a glyph never steps past its own cell.
    m_advance[g] = std::min<Int>(static_cast<Int>(slot->advance.x >> 6), m_cell_width);
    const Int ox = (g % kColumns) * m_cell_width + slot->bitmap_left;
    const Int oy = (g / kColumns) * m_cell_height + ascender - slot->bitmap_top;
    for (UInt y = 0; y < slot->bitmap.rows; ++y)
      for (UInt x = 0; x < slot->bitmap.width; ++x) {
        const Int px = ox + static_cast<Int>(x), py = oy + static_cast<Int>(y);
        // Pixels outside the glyph's own cell are dropped, so overhanging glyphs cannot bleed into
        // neighbouring cells.
        if (px < (g % kColumns) * m_cell_width || px >= (g % kColumns + 1) * m_cell_width) continue;
        if (py < (g / kColumns) * m_cell_height || py >= (g / kColumns + 1) * m_cell_height) continue;
        coverage[static_cast<std::size_t>(py) * tw + px] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (failed(m_device->createTexture(tw, th, 1, 0, Format::A8R8G8B8, Pool::Managed, &m_texture))) return false;
  LockedRect locked;
  m_texture->lockRect(0, &locked, nullptr, 0);
  for (UInt y = 0; y < th; ++y) {
    UInt* row = reinterpret_cast<UInt*>(static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch);
    // Every texel is white, with the glyph's coverage as alpha, so modulating by the vertex colour
    // gives text in that colour, blended by coverage.
    for (UInt x = 0; x < tw; ++x) row[x] = (static_cast<UInt>(coverage[static_cast<std::size_t>(y) * tw + x]) << 24) | 0xFFFFFFu;
  }
  m_texture->unlockRect(0);
  return true;
}

// The result is the text's height: newlines plus one, times the cell height. A negative count
// means the text is null-terminated, and the fourth argument is ignored. For example, "ab\nc" at
// height 16 returns 2 * 16 = 32.
Int cStatsFont::drawText(const wchar_t* text, Int count, const PixelRect* rect, UInt, UInt argb) {
  if (!text || !rect) return 0;
  const std::size_t length = count < 0 ? std::wcslen(text) : static_cast<std::size_t>(count);
  Int lines = 1;
  for (std::size_t i = 0; i < length; ++i) lines += text[i] == L'\n';
  if (!m_texture) return lines * m_cell_height;

  std::vector<TextVertex> vertices;
  const Float tw = static_cast<Float>(m_cell_width * kColumns);
  const Float th = static_cast<Float>(m_cell_height * (kGlyphs / kColumns));
  Int x = rect->left, y = rect->top;
  for (std::size_t i = 0; i < length; ++i) {
    const wchar_t c = text[i];
    if (c == L'\n') {
      x = rect->left;
      y += m_cell_height;
      continue;
    }
    // Characters outside 32..127 are drawn as '?'.
    const Int g = c >= kFirst && c < kFirst + kGlyphs ? static_cast<Int>(c) - kFirst : '?' - kFirst;
    // The cell's texture coordinates. For example, 'A' (65) is g = 33, column 1, row 2; at height
    // 16 that gives u0 = 16 / 256 = 0.0625 and v0 = 32 / 96.
    const Float u0 = (g % kColumns) * m_cell_width / tw, v0 = (g / kColumns) * m_cell_height / th;
    const Float u1 = u0 + m_cell_width / tw, v1 = v0 + m_cell_height / th;
    // The half-pixel shift lines texel edges up with pixel edges under Direct3D's pixel centres.
    // One texel then covers one pixel under point filtering.
    const Float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x0 + m_cell_width, y1 = y0 + m_cell_height;
    const TextVertex quad[6] = {{x0, y0, 0, 1, argb, u0, v0}, {x1, y0, 0, 1, argb, u1, v0}, {x0, y1, 0, 1, argb, u0, v1},
                                {x1, y0, 0, 1, argb, u1, v0}, {x1, y1, 0, 1, argb, u1, v1}, {x0, y1, 0, 1, argb, u0, v1}};
    vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
    // A glyph with no positive advance moves the pen half a cell.
    x += m_advance[g] > 0 ? m_advance[g] : m_cell_width / 2;
  }
  // Text made only of newlines, or empty text, draws nothing but is still measured.
  if (vertices.empty()) return lines * m_cell_height;

  // Save, set, draw, restore: callers keep their own view of the state.
  UInt render[RenderState::Count];
  // Every render state, every texture stage state, texture 0 and the vertex input are saved before
  // anything is changed.
  for (UInt s = 0; s < RenderState::Count; ++s) m_device->getRenderState(s, &render[s]);
  UInt stage[kStageCount][TextureStageState::Count];
  for (UInt t = 0; t < kStageCount; ++t)
    for (UInt s = 0; s < TextureStageState::Count; ++s) m_device->getTextureStageState(t, s, &stage[t][s]);
  cDeviceTexture* texture0 = nullptr;
  m_device->getTexture(0, &texture0);
  UInt shader = 0;
  m_device->getVertexShader(&shader);

  // Alpha blending is on, while depth, stencil, alpha test and culling are off, so the text is
  // laid over whatever is drawn regardless of the caller's state.
  m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
  m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  m_device->setRenderState(RenderState::BlendOp, BlendOp::Add);
  m_device->setRenderState(RenderState::AlphaTestEnable, 0);
  m_device->setRenderState(RenderState::StencilEnable, 0);
  m_device->setRenderState(RenderState::ZEnable, 0);
  m_device->setRenderState(RenderState::CullMode, Cull::None);
  m_device->setRenderState(RenderState::FillMode, Fill::Solid);
  m_device->setRenderState(RenderState::ColorWriteEnable, 0xF);
  // Colour and alpha are both texture times diffuse: a white texel of coverage a gives the argb
  // colour with its alpha scaled by a.
  m_device->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
  m_device->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
  m_device->setTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
  m_device->setTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
  m_device->setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
  m_device->setTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
  m_device->setTextureStageState(0, TextureStageState::TexCoordIndex, 0);
  m_device->setTextureStageState(0, TextureStageState::MagFilter, TexFilter::Point);
  m_device->setTextureStageState(0, TextureStageState::MinFilter, TexFilter::Point);
  // Stage 1 is disabled, so only stage 0 contributes.
  m_device->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
  m_device->setTexture(0, m_texture);
  m_device->setVertexShader(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
  // Six vertices per glyph, two triangles each, so the triangle count is the vertex count divided
  // by 3.
  m_device->drawPrimitiveUP(PrimitiveType::TriangleList, static_cast<UInt>(vertices.size() / 3), vertices.data(),
                            sizeof(TextVertex));

  // Every saved state is written back, including those this function did not touch.
  for (UInt s = 0; s < RenderState::Count; ++s) m_device->setRenderState(s, render[s]);
  for (UInt t = 0; t < kStageCount; ++t)
    for (UInt s = 0; s < TextureStageState::Count; ++s) m_device->setTextureStageState(t, s, stage[t][s]);
  m_device->setTexture(0, texture0);
  // Drops the reference getTexture handed out, now that stage 0 holds that texture again.
  if (texture0) texture0->release();
  m_device->setVertexShader(shader);
  return lines * m_cell_height;
}

}  // namespace Platform::Gfx
