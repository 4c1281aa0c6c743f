#include "rectangles.h"

#include <cmath>
#include <cstring>

#include "platform/gfx/device.h"

namespace Platform::Gfx {

namespace {

struct Corner {
  Float x, y, z;
  UInt color;
  Float u, v;
};

Corner cornerAt(const std::uint8_t* vertices, UInt stride, UInt16 index, const VertexLayout& layout,
                const QuadPath& path) {
  const std::uint8_t* p = vertices + static_cast<std::size_t>(index) * stride;
  Corner c{};
  std::memcpy(&c.x, p, 3 * sizeof(Float));
  std::memcpy(&c.color, p + layout.diffuse, sizeof(UInt));
  if (path.textured) std::memcpy(&c.u, p + path.uv, 2 * sizeof(Float));
  return c;
}

Bool oneTexelPerPixel(Float pixels, Float texels) {
  pixels = std::fabs(pixels);
  return std::fabs(pixels - std::fabs(texels)) <= 1e-4f * pixels;
}

}  // namespace

Bool quadPathFor(DeviceState& state, UInt width, UInt height, const VertexLayout& layout, QuadPath& out) {
  const UInt* r = state.render;
  if (!layout.valid || layout.rhw || layout.betas > 0 || !layout.has_diffuse) return false;
  // Wireframe would show the diagonal, culling would keep one triangle of
  // each pair (their windings differ), and lighting has no place here.
  if (r[RenderState::Lighting] || r[RenderState::FillMode] != Fill::Solid || r[RenderState::CullMode] != Cull::None)
    return false;
  const Bool stage0 = state.stage[0][TextureStageState::ColorOp] != TextureOp::Disable;
  if (stage0 && state.stage[1][TextureStageState::ColorOp] != TextureOp::Disable) return false;
  out = QuadPath();
  const UInt set = state.stage[0][TextureStageState::TexCoordIndex] & 0xFFFF;
  if (stage0 && state.texture[0] && set < layout.tex_count) {
    SurfaceDesc desc;
    state.texture[0]->getLevelDesc(0, &desc);
    out.textured = true;
    out.uv = layout.tex + set * 8;
    out.texels_x = static_cast<Float>(desc.width);
    out.texels_y = static_cast<Float>(desc.height);
  }
  DeviceState::RectangleTransform& t = state.rectangle_transform;
  if (t.changes != state.transform_changes) {
    // x and y must each map by themselves, without perspective.
    Matrix world_view, m;
    matrixMultiply(&world_view, &state.world[0], &state.view);
    matrixMultiply(&m, &world_view, &state.projection);
    t.aligned = m.m[0][1] == 0.0f && m.m[1][0] == 0.0f && m.m[0][3] == 0.0f && m.m[1][3] == 0.0f &&
                m.m[2][3] == 0.0f && m.m[3][3] == 1.0f;
    t.pixels_x = std::fabs(m.m[0][0]) * static_cast<Float>(width) * 0.5f;
    t.pixels_y = std::fabs(m.m[1][1]) * static_cast<Float>(height) * 0.5f;
    t.changes = state.transform_changes;
  }
  out.pixels_x = t.pixels_x;
  out.pixels_y = t.pixels_y;
  return t.aligned;
}

Bool rectangleCorners(const UInt16* indices, const std::uint8_t* vertices, UInt stride, const VertexLayout& layout,
                      const QuadPath& path, UInt16 corners[4]) {
  // The second triangle shares the first one's last two corners: those are
  // one diagonal, the first and last corners the other.
  const UInt16 a = indices[0], b = indices[1], c = indices[2], d = indices[5];
  if (!((indices[3] == b && indices[4] == c) || (indices[3] == c && indices[4] == b))) return false;
  const Corner pa = cornerAt(vertices, stride, a, layout, path), pb = cornerAt(vertices, stride, b, layout, path);
  const Corner pc = cornerAt(vertices, stride, c, layout, path), pd = cornerAt(vertices, stride, d, layout, path);
  if (pa.color != pb.color || pa.color != pc.color || pa.color != pd.color) return false;
  if (!(pa.z == pb.z && pa.z == pc.z && pa.z == pd.z)) return false;
  // One of b and c shares a's row, the other a's column.
  UInt16 row = 0, column = 0;
  const Corner* on_row = nullptr;
  const Corner* on_column = nullptr;
  if (pb.y == pa.y && pb.x == pd.x && pc.x == pa.x && pc.y == pd.y) {
    row = b, column = c, on_row = &pb, on_column = &pc;
  } else if (pc.y == pa.y && pc.x == pd.x && pb.x == pa.x && pb.y == pd.y) {
    row = c, column = b, on_row = &pc, on_column = &pb;
  } else {
    return false;
  }
  if (!(pa.x != pd.x && pa.y != pd.y)) return false;
  if (path.textured) {
    // u follows x and v follows y, one texel to a pixel.
    if (on_row->u != pd.u || on_column->u != pa.u || on_row->v != pa.v || on_column->v != pd.v) return false;
    if (!oneTexelPerPixel((pd.x - pa.x) * path.pixels_x, (pd.u - pa.u) * path.texels_x) ||
        !oneTexelPerPixel((pd.y - pa.y) * path.pixels_y, (pd.v - pa.v) * path.texels_y))
      return false;
  }
  corners[0] = a;
  corners[1] = row;
  corners[2] = d;
  corners[3] = column;
  return true;
}

}  // namespace Platform::Gfx
