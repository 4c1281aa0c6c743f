// The engine's own batcher: quads queued into the frame's sprite buffers and
// grouped into batches by texture, flags, shader and constants; meshes queued
// as entries of their own; the flush that draws them in order, and the
// statistics overlay.
#include <algorithm>
#include <locale>
#include <sstream>

#include "core/logic.h"
#include "core/timer.h"
#include "graphics/cgraphics.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "resource/shader.h"
#include "resource/texture.h"

namespace Engine {

using namespace Platform::Gfx;

// Pushes the current batch even when empty; an empty batch still reaches drawSpriteBatch, which
// sets its states and draws nothing. The next batch starts right after the closed one's vertices
// (firstVertex 8 with 4 vertices gives 12) and at the frame's current index count; a mesh entry
// has no vertices, so the batch after it starts where the one before it ended.
RenderBatch cGraphics::closeBatch() {
  m_batches.push_back(m_current_batch);
  RenderBatch next;
  next.firstVertex = m_current_batch.firstVertex + m_current_batch.vertexCount;
  next.firstIndex = m_frame_index_count;
  return next;
}

void cGraphics::startBatch(cDeviceTexture* texture, UInt flags, UInt shader,
                           const std::vector<ShaderConstant>* constants) {
  RenderBatch next = closeBatch();
  next.texture = texture;
  next.flags = flags;
  next.shader = shader;
  next.constants = constants;
  m_current_batch = next;
}

void cGraphics::drawQuad(const QuadDesc* quad, cTexture* texture, UInt flags) {
  // Quads are ignored unless beginFrame has locked the sprite buffers.
  if (!m_frame_open || !quad) return;
  const UInt n = quad->subdivisions;
  if (n == 0) return;
  // Worked in 64 bits so (n + 1)² and 6n² cannot wrap. n = 1 needs 4 vertices and 6 indices, one
  // reserved sprite; n = 3 needs 16 vertices and 54 indices, the room of several.
  const std::uint64_t vertex_count = (static_cast<std::uint64_t>(n) + 1) * (n + 1);
  const std::uint64_t index_count = 6ull * n * n;
  if (m_frame_vertex_count + vertex_count > m_vertex_capacity ||
      m_frame_index_count + index_count > m_index_capacity) {
    // Writing on would run past the sprite buffers: the quad is dropped.
    if (!m_overflow_logged)
      logMessage("(WW) A frame asked for more than %u reserved sprites; quads beyond them are not drawn.",
                 m_reserve_sprite_count);
    m_overflow_logged = true;
    return;
  }
  cDeviceTexture* device_texture = texture ? texture->getTexture() : nullptr;
  const UInt shader = quad->shader ? quad->shader->getHandle() : 0;
  RenderBatch& current = m_current_batch;
  // The first quad of a frame adopts the empty starting batch; after that any change of texture,
  // flags, shader or constants table (compared by pointer) starts a new batch.
  if (m_frame_vertex_count > 0 || current.mesh) {
    // A mesh entry never takes sprite triangles: its drawing would lose them.
    if (current.mesh || current.texture != device_texture || current.flags != flags || current.shader != shader ||
        current.constants != quad->constants)
      startBatch(device_texture, flags, shader, quad->constants);
  } else {
    current.texture = device_texture;
    current.flags = flags;
    current.shader = shader;
    current.constants = quad->constants;
  }

  const QuadDesc::Corner* c = quad->corners;
  // Texture coordinates are multiplied by the texture's UV scale; without a texture they pass
  // unscaled.
  const Float su = texture ? texture->getUVScale()[0] : 1.0f;
  const Float sv = texture ? texture->getUVScale()[1] : 1.0f;
  // The vertex at row fraction fr and column fraction fc of the grid.
  const auto vertexAt = [&](Float fr, Float fc, UInt color) {
    // Bilinear in the corners: c[0] at the top-left, c[1] at the end of the first row, c[2] at the
    // start of the last row, c[3] opposite; at fr = fc = 1 the terms sum to c[3].
    Float x = c[0].x + fc * (c[1].x - c[0].x) + fr * (c[2].x - c[0].x) + fc * fr * (c[3].x - c[2].x - c[1].x + c[0].x);
    Float y = c[0].y + fc * (c[1].y - c[0].y) + fr * (c[2].y - c[0].y) + fc * fr * (c[3].y - c[2].y - c[1].y + c[0].y);
    // Full screen puts the vertex straight into back-buffer pixels through the fit; a window
    // shifts it half a pixel so texel centres land on pixel centres.
    if (m_fullscreen) {
      x = x * m_fit_scale[0] + m_fit_offset[0];
      y = y * m_fit_scale[1] + m_fit_offset[1];
    } else {
      x -= 0.5f;
      y -= 0.5f;
    }
    // u runs from u0 to u1 across the columns, v from v0 to v1 down the rows.
    return SpriteVertex{x, y, 0.0f, color, su * (quad->u0 + fc * (quad->u1 - quad->u0)),
                        sv * (quad->v0 + fr * (quad->v1 - quad->v0))};
  };
  const UInt first = m_frame_vertex_count;
  SpriteVertex* out = m_locked_vertices + first;
  UInt16* index = m_locked_indices + m_frame_index_count;
  if (n == 1 && c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color) {
    // One cell of one colour (nearly every quad): the grid's four vertices
    // and six indices written directly. The colour is the one given, which
    // is what weighting four equal colours gives back.
    out[0] = vertexAt(0.0f, 0.0f, c[0].color);
    out[1] = vertexAt(0.0f, 1.0f, c[0].color);
    out[2] = vertexAt(1.0f, 0.0f, c[0].color);
    out[3] = vertexAt(1.0f, 1.0f, c[0].color);
    // These are the indices the general loop writes for n = 1 (a, b = a + 2, a + 1, ...), so both
    // paths wind the same way.
    const UInt16 a = static_cast<UInt16>(first);
    const UInt16 cell[6] = {a, static_cast<UInt16>(a + 2), static_cast<UInt16>(a + 1),
                            static_cast<UInt16>(a + 1), static_cast<UInt16>(a + 2), static_cast<UInt16>(a + 3)};
    std::copy(cell, cell + 6, index);
  } else {
    const DXColor colors[4] = {DXColor().fromARGB(c[0].color), DXColor().fromARGB(c[1].color),
                               DXColor().fromARGB(c[2].color), DXColor().fromARGB(c[3].color)};
    for (UInt r = 0; r <= n; ++r) {
      const Float fr = static_cast<Float>(r) / static_cast<Float>(n);
      for (UInt col = 0; col <= n; ++col) {
        const Float fc = static_cast<Float>(col) / static_cast<Float>(n);
        // Each vertex weights the four corner colours by its position: at n = 2 the centre vertex
        // takes a quarter of each.
        const DXColor color = colors[0] * ((1.0f - fr) * (1.0f - fc)) + colors[1] * ((1.0f - fr) * fc) +
                              colors[2] * (fr * (1.0f - fc)) + colors[3] * (fr * fc);
        *out++ = vertexAt(fr, fc, color.toARGB());
      }
    }
    for (UInt r = 0; r < n; ++r)
      for (UInt col = 0; col < n; ++col) {
        // a is the vertex at row r, column col, and b the one below it, rows being n + 1 vertices
        // apart. For n = 2 from vertex 0, cell (1, 1) has a = 4, b = 7 and triangles 4, 7, 5 and
        // 5, 7, 8.
        const UInt a = first + r * (n + 1) + col;
        const UInt b = a + n + 1;
        for (const UInt i : {a, b, a + 1, a + 1, b, b + 1}) *index++ = static_cast<UInt16>(i);
      }
  }
  m_current_batch.vertexCount += static_cast<UInt>(vertex_count);
  m_current_batch.triangleCount += 2 * n * n;
  m_frame_vertex_count += static_cast<UInt>(vertex_count);
  m_frame_index_count += static_cast<UInt>(index_count);
}

// An empty name, or one the resource manager does not resolve, draws the quad untextured. The
// texture reference is released once the quad is queued; the batch holds only the device texture
// pointer.
void cGraphics::drawQuadWithTexture(const QuadDesc* quad, const String& texture_name, UInt flags) {
  if (texture_name.empty()) {
    drawQuad(quad, nullptr, flags);
    return;
  }
  iResourceManager* resources = iResourceManager::instance();
  cTexture* texture = resources ? resources->getTexture(texture_name) : nullptr;
  drawQuad(quad, texture, flags);
  if (texture) texture->release();
}

// Closes the sprite batch and makes the mesh an entry of its own with no vertices or triangles;
// the next quad always starts a new batch after it. Null items are ignored.
void cGraphics::drawMesh(MeshDrawItem* item, UInt flags) {
  if (!item) return;
  RenderBatch entry = closeBatch();
  entry.flags = flags;
  entry.mesh = item;
  m_current_batch = entry;
}

// Every piece ends in a line break; endFrame looks for anything else before making the font.
void cGraphics::addDebugText(const WString& text) { m_debug_text += text + L"\n"; }

void cGraphics::setWireframe(Bool on) {
  setRenderState(RenderState::FillMode, on ? Fill::Wireframe : Fill::Solid);
  // While set, flushBatches binds no texture.
  m_wireframe = on;
}

void cGraphics::setOverlay(Bool fps, Bool triangles, Bool cursor, Bool texture_memory) {
  m_show_fps = fps;
  m_show_triangles = triangles;
  m_show_cursor_pos = cursor;
  m_show_texture_memory = texture_memory;
}

void cGraphics::setFilter(UInt flags) {
  // Linear wins when both Linear and Anisotropic are set; neither gives point filtering.
  const UInt filter = (flags & QuadFlag::Linear)        ? TexFilter::Linear
                      : (flags & QuadFlag::Anisotropic) ? TexFilter::Anisotropic
                                                        : TexFilter::Point;
  setStageState(0, TextureStageState::MagFilter, filter);
  setStageState(0, TextureStageState::MinFilter, filter);
}

void cGraphics::applyBatchStates(UInt flags) {
  // A stencil-test batch draws only where an earlier stencil-write batch left 1. A stencil-write
  // batch keeps stencil off here, as flushBatches turned it off after its marking pass; only the
  // other batches set the alpha reference, 160 or 0.
  if (flags & QuadFlag::StencilTest) {
    setRenderState(RenderState::StencilEnable, 1);
    setRenderState(RenderState::StencilRef, 1);
    setRenderState(RenderState::StencilFunc, Cmp::Equal);
    setRenderState(RenderState::StencilPass, StencilOp::Keep);
  } else if (!(flags & QuadFlag::StencilWrite)) {
    setRenderState(RenderState::StencilEnable, 0);
    setRenderState(RenderState::AlphaRef, (flags & QuadFlag::AlphaRef160) ? 160 : 0);
  }
  // Either dest-colour flag multiplies the source by the colour already on screen and adds the
  // screen weighted by source alpha.
  const Bool dest_color = (flags & (QuadFlag::DestColor | QuadFlag::DestColorPoint)) != 0;
  setRenderState(RenderState::SrcBlend, dest_color ? Blend::DestColor : Blend::SrcAlpha);
  setRenderState(RenderState::DestBlend, dest_color ? Blend::SrcAlpha : Blend::InvSrcAlpha);
  // NoBlend turns off the alpha test with blending, so transparent texels are drawn too.
  const UInt blend = (flags & QuadFlag::NoBlend) ? 0 : 1;
  setRenderState(RenderState::AlphaBlendEnable, blend);
  setRenderState(RenderState::AlphaTestEnable, blend);
}

void cGraphics::drawSpriteBatch(const RenderBatch& batch) {
  // These states are set before the empty-batch check, so an empty batch still leaves its filter,
  // addressing and shader in place.
  setFilter(batch.flags);
  const UInt address = (batch.flags & QuadFlag::Mirror) ? TexAddress::Mirror : TexAddress::Clamp;
  setStageState(0, TextureStageState::AddressU, address);
  setStageState(0, TextureStageState::AddressV, address);
  if (batch.shader) {
    m_device->setVertexShader(batch.shader);
    // The view-projection fills registers 0 to 3; the batch's own constants then go to their own
    // registers.
    m_device->setVertexShaderConstant(0, m_shader_view_projection.m, 4);
    if (batch.constants)
      for (const ShaderConstant& constant : *batch.constants)
        m_device->setVertexShaderConstant(constant.first, constant.data, constant.count);
  } else {
    m_device->setVertexShader(Fvf::Sprite);
  }
  // In full screen the fit scales every quad, so magnification is anisotropic unless
  // DestColorPoint asks for point, replacing setFilter's choice.
  if (m_fullscreen)
    setStageState(0, TextureStageState::MagFilter,
                  (batch.flags & QuadFlag::DestColorPoint) ? TexFilter::Point : TexFilter::Anisotropic);
  if (batch.triangleCount == 0) return;
  m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, batch.firstVertex, batch.vertexCount, batch.firstIndex,
                                 batch.triangleCount);
  // Summed for the statistics overlay; endFrame resets it after reading.
  m_triangle_count += batch.triangleCount;
}

void cGraphics::flushBatches() {
  // The sprite buffers are bound once per flush; batches differ only in ranges and states.
  m_device->setIndices(m_sprite_index_buffer, 0);
  m_device->setStreamSource(0, m_sprite_vertex_buffer, sizeof(SpriteVertex));
  for (const RenderBatch& batch : m_batches) {
    m_device->setTexture(0, m_wireframe ? nullptr : batch.texture);
    // A stencil-write batch is drawn twice: a marking pass whose Zero and One blending leaves the
    // colour unchanged while the stencil gets 1, then the normal pass below.
    if (batch.flags & QuadFlag::StencilWrite) {
      // Marks the pixels whose alpha passes 136 with 1, leaving the colour.
      setRenderState(RenderState::StencilEnable, 1);
      setRenderState(RenderState::StencilFunc, Cmp::Always);
      setRenderState(RenderState::StencilRef, 1);
      setRenderState(RenderState::StencilMask, 0xFFFFFFFFu);
      setRenderState(RenderState::StencilWriteMask, 0xFFFFFFFFu);
      setRenderState(RenderState::StencilZFail, StencilOp::Keep);
      setRenderState(RenderState::StencilFail, StencilOp::Keep);
      setRenderState(RenderState::StencilPass, StencilOp::Replace);
      setRenderState(RenderState::AlphaRef, 136);
      setRenderState(RenderState::SrcBlend, Blend::Zero);
      setRenderState(RenderState::DestBlend, Blend::One);
      // A mesh entry without a mesh is skipped in the marking pass.
      if (batch.mesh) {
        if (batch.mesh->mesh) drawMeshGeometry(*batch.mesh, true);
      } else {
        drawSpriteBatch(batch);
      }
      setRenderState(RenderState::AlphaRef, 0);
      setRenderState(RenderState::StencilEnable, 0);
    }
    applyBatchStates(batch.flags);
    if (batch.mesh)
      drawMeshEntry(batch);
    else
      drawSpriteBatch(batch);
  }
}

WString cGraphics::buildStatistics() const {
  std::wostringstream text;
  // The classic locale keeps numbers free of digit grouping.
  text.imbue(std::locale::classic());
  if (m_show_texture_memory) {
    const UInt m = m_texture_memory;
    text << L"Tex mem: ";
    // Bytes up to 1023, KBytes up to 1048575 (shown as 1023), MBytes up to 1 GByte, GBytes above,
    // each truncated: 5000000 bytes prints 4 MBytes.
    if (m <= 1023)
      text << m << L" Bytes\n";
    else if (m <= 0xFFFFFu)
      text << (m >> 10) << L" KBytes\n";
    else if (m > 0x40000000u)  // exactly 1 GByte still prints 1024 MBytes
      text << (m >> 30) << L" GBytes\n";
    else
      text << (m >> 20) << L" MBytes\n";
  }
  if (m_show_fps) {
    iLogic* logic = iLogic::instance();
    iTime* time = iTime::instance();
    text << L"FPS: " << m_fps << L"\n";
    // A missing logic or time service prints 0.
    text << L"PPS: " << (logic ? logic->m_fps : 0.0f) << L"\n";
    text << L"TPS: " << (time ? time->getFps() : 0.0f) << L"\n";
  }
  if (m_show_triangles) text << L"Triangles: " << m_triangle_count << L"\n";
  if (m_show_cursor_pos)
    if (iLogic* logic = iLogic::instance())
      if (const Vector2* cursor = logic->getCursorPosition())
        text << L"X: " << cursor->x << L"\nY: " << cursor->y << L"\n";
  return text.str();
}

}  // namespace Engine
