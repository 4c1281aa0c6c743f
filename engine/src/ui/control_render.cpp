// Frame timing of a control and the quads it builds from its state.
#include <algorithm>
#include <cmath>

#include "math/matrix3.h"
#include "resource/texture.h"
#include "ui/control.h"

namespace Engine {

// Maps the animation time onto frame indices by the share of the length passed, times the count,
// rounded down. With a length of 2, 8 frames and a time of 0.6, that is 0.6 / 2 * 8 = 2.4, so
// frame 2; a time at or past the length gives the last frame.
UInt cControl::getFrame() {
  const UInt count = frameCount();
  // Without a length there is no time to place frames in.
  if (!hasLength() || m_anim_time <= 0.0f) return 0;
  if (m_anim_length <= m_anim_time) return count - 1;
  const UInt frame = static_cast<UInt>(m_anim_time / m_anim_length * static_cast<Float>(count));
  return std::min(frame, count - 1);
}

// The inverse of getFrame: frame 3 of 8 over a length of 2 becomes time 0.75, clamped into the
// length. Nothing changes when the frame is already current; otherwise the dirty flag makes the
// next refresh rebuild the quads.
void cControl::setFrame(const UInt& frame) {
  const UInt target = frame;
  if (target == getFrame()) return;
  Float time = 0.0f;
  if (hasLength())
    time = std::clamp(static_cast<Float>(target) * m_anim_length / static_cast<Float>(frameCount()), 0.0f,
                      m_anim_length);
  m_anim_time = time;
  m_dirty = true;
}

// A looping time is folded back into the length by whole lengths, and a one-shot time is held at
// an end. With length 2, 5.5 becomes 5.5 - 2 * 2 = 1.5, and -0.5 becomes -0.5 - 2 * (0 - 1) = 1.5.
Float cControl::wrapTime(Float time) {
  if (!hasLength()) return 0.0f;
  const Float length = m_anim_length;
  if (time > length) return m_anim_loop ? time - length * std::trunc(time / length) : length;
  if (time < 0.0f) return m_anim_loop ? time - length * (std::trunc(time / length) - 1.0f) : 0.0f;
  return time;
}

// Frame 8 of 8 wraps to 0 when looping and stays at 7 otherwise.
UInt cControl::wrapFrame(UInt frame) {
  const UInt count = frameCount();
  if (frame < count) return frame;
  return m_anim_loop ? frame % count : count - 1;
}

void cControl::refresh() {
  if (!m_dirty) return;
  // The end of a one-shot animation is checked before wrapTime runs, because wrapTime clamps the
  // time to the length and the check could then never pass.
  if (m_anim_time > m_anim_length && !m_anim_loop) hookA();
  m_anim_time = wrapTime(m_anim_time);
  if (m_mesh) {
    getMeshRenderInfo(m_mesh_item);
  } else {
    const UInt frame = getFrame();
    if (m_double_anim_render) {
      // The current frame stays opaque for the first half of its time and
      // fades out over the second, while the next one fades in over the first.
      const Float duration = hasLength() ? m_anim_length / static_cast<Float>(frameCount()) : 0.0f;
      // With a frame duration of 0.25, frame 2 and a time of 0.6, progress is 0.4, so the current
      // frame keeps weight 1 and the next one gets 0.8.
      const Float progress =
          duration > 0.0f ? (m_anim_time - static_cast<Float>(frame) * duration) / duration : 0.0f;
      render(m_quad, frame, std::min(2.0f * (1.0f - progress), 1.0f));
      render(m_next_quad, wrapFrame(frame + 1), std::min(2.0f * progress, 1.0f));
    } else if (m_multi_sprites) {
      renderSprites(m_sprites, frame, 1.0f);
    } else {
      render(m_quad, frame, 1.0f);
    }
  }
  m_dirty = false;
}

void cControl::renderSprites(std::vector<QuadDesc>& sprites, UInt frame, Float weight) {
  // The list is cut or grown to a single quad on each call.
  sprites.resize(1);
  render(sprites.front(), frame, weight);
}

Vector2 cControl::pictureSize() const {
  if (!m_picture) return Vector2();
  return Vector2(static_cast<Float>(m_picture->getTextureWidth()), static_cast<Float>(m_picture->getTextureHeight()));
}

namespace {

// A divisor of 0 (no picture, no frame size) gives 0 instead of infinity.
Float ratio(Float a, Float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

// Texture coordinates are the frame's rect divided by the picture size, and the corners center
// that rect on the control, shifted by the frame offset and scaled by control size over frame
// size. A 64 by 32 rect with a frame size of 64 by 32 on a 128 by 64 control gives scales of 2.
// render calls this only when the list is not empty.
void cControl::placeExplicitFrame(UInt frame, Vector2 corners[4], Float uv[4]) const {
  const UInt count = static_cast<UInt>(m_animframe_list.size());
  // A frame past the list (the frame count may have changed since the list
  // was read) is wrapped or held instead of reading beyond it.
  if (frame >= count) frame = m_anim_loop ? frame % count : count - 1;
  const AnimFrame& record = m_animframe_list[frame];
  const Vector2 picture = pictureSize();
  const Float width = record.rect.getWidth();
  const Float height = record.rect.getHeight();
  uv[0] = ratio(record.rect.left, picture.x);
  uv[1] = ratio(record.rect.top, picture.y);
  uv[2] = ratio(width, picture.x);
  uv[3] = ratio(height, picture.y);
  // Without a frame size the frame is drawn at its own size.
  const Float sx = m_frame_size.x != 0.0f ? m_size.x / m_frame_size.x : 1.0f;
  const Float sy = m_frame_size.y != 0.0f ? m_size.y / m_frame_size.y : 1.0f;
  const Vector2 o = record.offset;
  corners[0] = Vector2((-width / 2 - o.x) * sx, (-height / 2 - o.y) * sy);
  corners[1] = Vector2((width / 2 - o.x) * sx, (-height / 2 - o.y) * sy);
  corners[2] = Vector2((-width / 2 - o.x) * sx, (height / 2 - o.y) * sy);
  corners[3] = Vector2((width / 2 - o.x) * sx, (height / 2 - o.y) * sy);
}

// Frames run row by row through a grid laid over the span: the whole picture, the atlas sub-rect,
// or the tile repeat count. With 4 columns, 2 rows and a span of 1, frame 6 sits in column 2, row
// 1, so its uv starts at 0.5, 0.5 and measures 0.25 by 0.5.
void cControl::placeGridFrame(UInt frame, Vector2 corners[4], Float uv[4]) const {
  const UInt columns = columnCount();
  const UInt column = frame % columns;
  const UInt row = frame / columns;
  Vector2 origin;
  Vector2 span(1.0f, 1.0f);
  if (m_atlas_info.atlasIndex >= 0) {
    const Vector2 picture = pictureSize();
    origin = Vector2(ratio(m_atlas_info.position.x, picture.x), ratio(m_atlas_info.position.y, picture.y));
    span = Vector2(ratio(m_atlas_info.size.x, picture.x), ratio(m_atlas_info.size.y, picture.y));
  } else if (m_tile.x > 0.0f && m_tile.y > 0.0f) {
    span = Vector2(m_size.x / m_tile.x, m_size.y / m_tile.y);
  }
  uv[2] = span.x / static_cast<Float>(columns);
  uv[3] = span.y / static_cast<Float>(rowCount());
  uv[0] = origin.x + static_cast<Float>(column) * uv[2];
  uv[1] = origin.y + static_cast<Float>(row) * uv[3];
  const Float hx = m_size.x / 2;
  const Float hy = m_size.y / 2;
  corners[0] = Vector2(-hx, -hy);
  corners[1] = Vector2(hx, -hy);
  corners[2] = Vector2(-hx, hy);
  corners[3] = Vector2(hx, hy);
}

void cControl::render(QuadDesc& quad, UInt frame, Float weight) {
  Vector2 corners[4];
  Float uv[4];
  if (!m_animframe_list.empty())
    placeExplicitFrame(frame, corners, uv);
  else
    placeGridFrame(frame, corners, uv);
  // A mirrored axis swaps the two ends of its texture range instead of moving the corners.
  quad.u0 = m_inverce_x ? uv[0] + uv[2] : uv[0];
  quad.u1 = m_inverce_x ? uv[0] : uv[0] + uv[2];
  quad.v0 = m_inverce_y ? uv[1] + uv[3] : uv[1];
  quad.v1 = m_inverce_y ? uv[1] : uv[1] + uv[3];

  Matrix3 rotation;
  rotation.makeRotation(m_angle);
  // The weight from the blend of two frames scales only the alpha, together with the view's
  // effective transparency.
  const UInt color =
      DXColor(m_color.r, m_color.g, m_color.b, *m_alpha * getEffectiveTransparency() * weight).toARGB();
  for (Int i = 0; i < 4; ++i) {
    const Vector2 placed = corners[i] * rotation + m_position;
    quad.corners[i].x = placed.x;
    quad.corners[i].y = placed.y;
    quad.corners[i].color = color;
  }
}

const QuadDesc& cControl::getSprite() {
  // Each getter refreshes first, so the returned quads or mesh item match the state as it has
  // changed since the last call.
  refresh();
  if (m_multi_sprites && !m_sprites.empty()) return m_sprites.front();
  return m_quad;
}

std::vector<QuadDesc>& cControl::getSprites() {
  refresh();
  return m_sprites;
}

MeshDrawItem& cControl::getMeshItem() {
  refresh();
  return m_mesh_item;
}

}  // namespace Engine
