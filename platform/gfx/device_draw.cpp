// Draws: the device's state is handed to GL's fixed function right before
// each draw, and the vertices and indices come from the CPU copies.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "device_state.h"
#include "log/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/helpers.h"
#include "rectangles.h"
#include "vertex_layout.h"

namespace Platform::Gfx {

namespace {

// Turns the device's recorded state into GL fixed-function calls and issues draws from CPU-side
// vertex and index memory. The drawPrimitive entry points check the bound stream or the caller's
// pointers and all lead into draw. draw may swap a shader handle for the sprite format, may blend
// vertices on the CPU, then calls applyState before drawing either through the rectangle path or
// through glDrawElements/glDrawArrays. applyState reads the dirty flags in the shared DeviceState
// so that render, stage, light and transform state reach GL only after they change, and
// setVertexArrays caches the client array pointers in that same state. The small helpers map
// device enum values to GL enums; any value they do not list falls to a default such as GL_ALWAYS
// for comparisons.
GLenum glCompare(UInt cmp) {
  switch (cmp) {
    case Cmp::Never: return GL_NEVER;
    case Cmp::Less: return GL_LESS;
    case Cmp::Equal: return GL_EQUAL;
    case Cmp::LessEqual: return GL_LEQUAL;
    case Cmp::Greater: return GL_GREATER;
    case Cmp::NotEqual: return GL_NOTEQUAL;
    case Cmp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Maps a blend factor to GL; every value not listed here yields GL_ONE.
GLenum glBlendFactor(UInt blend) {
  switch (blend) {
    case Blend::Zero: return GL_ZERO;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// BlendOp::Add is not listed, so it reaches GL_FUNC_ADD through the default, as unknown values
// also do.
GLenum glBlendEquationOf(UInt op) {
  switch (op) {
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The saturating operations map to GL_INCR/GL_DECR, which clamp, while plain Incr/Decr map to the
// wrapping variants; any other value keeps the stencil value.
GLenum glStencilOpOf(UInt op) {
  switch (op) {
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::Decr: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

// TriangleList and unknown types both give GL_TRIANGLES; vertexCountOf returns 0 for unknown
// types, so draw returns before such a draw is issued.
GLenum glPrimitive(UInt type) {
  switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Vertices used by `count` primitives; 0 for an unknown type.
UInt vertexCountOf(UInt type, UInt count) {
  // Example for 10 primitives: a point list uses 10 vertices, a line list 20, a line strip 11, a
  // triangle list 30, and a strip or fan 12.
  switch (type) {
    case PrimitiveType::PointList: return count;
    case PrimitiveType::LineList: return count * 2;
    case PrimitiveType::LineStrip: return count + 1;
    case PrimitiveType::TriangleList: return count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return count + 2;
    default: return 0;
  }
}

// Reorders packed ARGB into GL's RGBA and scales each channel to 0..1; e.g. 0x80FF0000 gives {1,
// 0, 0, 0.502}.
void toGlColor(UInt argb, Float out[4]) {
  out[0] = ((argb >> 16) & 0xFF) / 255.0f;
  out[1] = ((argb >> 8) & 0xFF) / 255.0f;
  out[2] = (argb & 0xFF) / 255.0f;
  out[3] = (argb >> 24) / 255.0f;
}

// Direct3D's projection followed by the half-pixel shift (pixel centres at
// integer coordinates) and the depth remap 0..1 -> -1..1.
Matrix glProjection(const Matrix& projection, UInt width, UInt height) {
  // Row-vector convention: adjust multiplies on the right, so z' = 2z - w maps clip depth 0..w to
  // -w..w, and x moves by w/width; a pixel spans 2/width in NDC, so for a width of 640 the shift
  // of 1/640 is half a pixel.
  Matrix adjust;
  matrixIdentity(&adjust);
  adjust.m[2][2] = 2.0f;
  adjust.m[3][0] = 1.0f / static_cast<Float>(width);
  adjust.m[3][1] = -1.0f / static_cast<Float>(height);
  adjust.m[3][2] = -1.0f;
  Matrix out;
  matrixMultiply(&out, &projection, &adjust);
  return out;
}

// Points source slot index (0..2, it indexes the tables) of the active unit at the argument's
// source and operand. Current on unit 0 has no earlier stage, so it reads the primary colour;
// unrecognised selectors such as diffuse also read the primary colour.
void setCombinerSource(UInt unit, UInt index, UInt arg, Bool alpha) {
  static const GLenum src[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
  static const GLenum src_alpha[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
  static const GLenum operand[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
  static const GLenum operand_alpha[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
  GLenum source = GL_PRIMARY_COLOR;
  switch (arg & TextureArg::SelectMask) {
    case TextureArg::Current: source = unit == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS; break;
    case TextureArg::Texture: source = GL_TEXTURE; break;
    case TextureArg::TFactor: source = GL_CONSTANT; break;
    default: source = GL_PRIMARY_COLOR; break;
  }
  // Complement selects the one-minus operand; AlphaReplicate makes the colour combiner read the
  // source's alpha into all three channels.
  const Bool complement = (arg & TextureArg::Complement) != 0;
  const Bool replicate = (arg & TextureArg::AlphaReplicate) != 0;
  if (alpha) {
    glTexEnvi(GL_TEXTURE_ENV, src_alpha[index], source);
    glTexEnvi(GL_TEXTURE_ENV, operand_alpha[index], complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, src[index], source);
    GLenum op = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    if (replicate) op = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    glTexEnvi(GL_TEXTURE_ENV, operand[index], op);
  }
}

// One combiner (colour or alpha) of a texture unit from a stage operation.
void setCombiner(UInt unit, UInt op, UInt arg1, UInt arg2, Bool alpha) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  GLenum mode = GL_MODULATE;
  Float factor = 1.0f;
  UInt blend_source = 0;
  Bool interpolate = false;
  // The modulate variants keep GL_MODULATE and differ only in scale; the Blend*Alpha ops become
  // GL_INTERPOLATE, arg1*a + arg2*(1-a) with the weight a read from source slot 2.
  switch (op) {
    case TextureOp::SelectArg1: mode = GL_REPLACE; break;
    // GL_REPLACE reads only slot 0, so SelectArg2 is expressed by moving arg2 into arg1.
    case TextureOp::SelectArg2: mode = GL_REPLACE; arg1 = arg2; break;
    case TextureOp::Modulate2x: factor = 2.0f; break;
    case TextureOp::Modulate4x: factor = 4.0f; break;
    case TextureOp::Add: mode = GL_ADD; break;
    case TextureOp::AddSigned: mode = GL_ADD_SIGNED; break;
    case TextureOp::AddSigned2x: mode = GL_ADD_SIGNED; factor = 2.0f; break;
    case TextureOp::Subtract: mode = GL_SUBTRACT; break;
    case TextureOp::BlendDiffuseAlpha: interpolate = true; blend_source = TextureArg::Diffuse; break;
    case TextureOp::BlendTextureAlpha: interpolate = true; blend_source = TextureArg::Texture; break;
    case TextureOp::BlendFactorAlpha: interpolate = true; blend_source = TextureArg::TFactor; break;
    case TextureOp::BlendCurrentAlpha: interpolate = true; blend_source = TextureArg::Current; break;
    // applyTextureStage switches a unit off before reaching here when its colour op is Disable, so
    // this case takes effect for the alpha combiner, passing the previous alpha through.
    case TextureOp::Disable: mode = GL_REPLACE; arg1 = TextureArg::Current; break;
    default: break;
  }
  if (interpolate) mode = GL_INTERPOLATE;
  glTexEnvi(GL_TEXTURE_ENV, combine, mode);
  // The scale applies after the combine; with Modulate2x a product of 0.4 and 0.75 becomes 0.6,
  // and GL clamps results above 1.
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
  setCombinerSource(unit, 0, arg1, alpha);
  // Under GL_REPLACE slot 1 is left as it was, since GL does not read it.
  if (mode != GL_REPLACE) setCombinerSource(unit, 1, arg2, alpha);
  if (interpolate) {
    // Slot 2 carries the interpolation weight; for the colour combiner its RGB operand is then
    // forced to GL_SRC_ALPHA so the colour also interpolates by the chosen source's alpha.
    setCombinerSource(unit, 2, blend_source, true);
    if (!alpha) {
      setCombinerSource(unit, 2, blend_source, false);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
  }
}

// Only Linear and Anisotropic give linear filtering; every other value is nearest, and no
// mipmapped minification mode is ever produced.
GLint glFilter(UInt filter) { return filter == TexFilter::Linear || filter == TexFilter::Anisotropic ? GL_LINEAR : GL_NEAREST; }

// Wrap, Mirror and Border map directly; every other mode clamps to the edge.
GLint glAddress(UInt address) {
  switch (address) {
    case TexAddress::Wrap: return GL_REPEAT;
    case TexAddress::Mirror: return GL_MIRRORED_REPEAT;
    case TexAddress::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_CLAMP_TO_EDGE;
  }
}

// Vertex blending on the CPU (GL's fixed function has none): each vertex's
// position and normal become the weighted sum of the vertex through the
// blend matrices, in world space. `blend` is the number of weights used
// (VERTEXBLEND); the last weight is 1 minus the others. With indexed
// blending the last beta holds four matrix indices, one byte each.
void blendVertices(const std::uint8_t* in, UInt count, UInt stride, const VertexLayout& layout, UInt blend,
                   Bool indexed, const Matrix* world, std::vector<std::uint8_t>& out) {
  // out starts as a full copy so diffuse, texture coordinates and the betas survive; only the
  // position and normal are rewritten below.
  out.assign(in, in + static_cast<std::size_t>(count) * stride);
  // With indexed blending the last beta float holds the matrix indices rather than a weight.
  const UInt weight_floats = indexed ? layout.betas - 1 : layout.betas;
  // blend weights use blend + 1 matrices, at most four; e.g. blend 2 uses three matrices.
  const UInt matrices = std::min<UInt>(blend + 1, 4);
  for (UInt v = 0; v < count; ++v) {
    const std::uint8_t* src = in + static_cast<std::size_t>(v) * stride;
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(v) * stride;
    Float p[3], weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The position is read as three floats at offset 0, with the betas following from byte 12.
    std::memcpy(p, src, sizeof(p));
    Float sum = 0.0f;
    // Only matrices - 1 weights are read, and a weight the layout lacks stays 0; e.g. blend 2 with
    // weights 0.25 and 0.5 leaves 0.25 for the third matrix.
    for (UInt k = 0; k + 1 < matrices; ++k) {
      if (k < weight_floats) std::memcpy(&weights[k], src + 12 + 4 * k, sizeof(Float));
      sum += weights[k];
    }
    weights[matrices - 1] = 1.0f - sum;
    // Without indexing, weight k uses world[k], so up to world[3] is read.
    std::uint8_t bones[4] = {0, 1, 2, 3};
    // Each of the four bytes picks a world[] entry directly, in memory byte order.
    if (indexed) std::memcpy(bones, src + 12 + 4 * (layout.betas - 1), 4);
    Float n[3] = {0.0f, 0.0f, 0.0f};
    if (layout.has_normal) std::memcpy(n, src + layout.normal, sizeof(n));
    Float p_out[3] = {0.0f, 0.0f, 0.0f}, n_out[3] = {0.0f, 0.0f, 0.0f};
    for (UInt k = 0; k < matrices; ++k) {
      const Float w = weights[k];
      // A zero weight skips its matrix, so its bone index is never dereferenced.
      if (w == 0.0f) continue;
      const Matrix& m = world[bones[k]];
      for (Int j = 0; j < 3; ++j) {
        // The position includes the translation row m[3]; the normal uses only the 3x3 part, so a
        // scaled matrix leaves it unnormalised unless GL_NORMALIZE is enabled in applyState.
        p_out[j] += w * (p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j]);
        n_out[j] += w * (n[0] * m.m[0][j] + n[1] * m.m[1][j] + n[2] * m.m[2][j]);
      }
    }
    std::memcpy(dst, p_out, sizeof(p_out));
    if (layout.has_normal) std::memcpy(dst + layout.normal, n_out, sizeof(n_out));
  }
}

// The vertices the indices reach: the highest index plus one.
UInt reachedVertices(const void* indices, UInt index_format, UInt count) {
  UInt highest = 0;
  for (UInt i = 0; i < count; ++i)
    highest = std::max<UInt>(highest, index_format == Format::Index32 ? static_cast<const UInt*>(indices)[i]
                                                                      : static_cast<const UInt16*>(indices)[i]);
  // Example: indices {0, 5, 3} give 6; no indices give 0 rather than 1. Any format other than
  // Index32 is read as 16-bit.
  return count == 0 ? 0 : highest + 1;
}

}  // namespace

// Sampler parameters live in the GL texture object, so the texture remembers what it last received
// and unchanged values cost no call. It works on whatever texture is bound to the active unit, so
// it must follow the glBindTexture in applyTextureStage.
void cDevice::applySampler(UInt stage) {
  cDeviceTexture* t = m_state->texture[stage];
  if (!t) return;
  const UInt* s = m_state->stage[stage];
  const UInt mag = s[TextureStageState::MagFilter], min = s[TextureStageState::MinFilter];
  const UInt u = s[TextureStageState::AddressU], v = s[TextureStageState::AddressV];
  if (t->m_applied_mag != mag) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(mag));
  if (t->m_applied_min != min) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(min));
  if (t->m_applied_u != u) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glAddress(u));
  if (t->m_applied_v != v) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glAddress(v));
  t->m_applied_mag = mag;
  t->m_applied_min = min;
  t->m_applied_u = u;
  t->m_applied_v = v;
}

// A disabled stage 0 turns every later stage off too; a later disabled stage turns off only
// itself.
void cDevice::applyTextureStage(UInt stage) {
  const UInt* s = m_state->stage[stage];
  glActiveTexture(GL_TEXTURE0 + stage);
  const Bool disabled = s[TextureStageState::ColorOp] == TextureOp::Disable ||
                        (stage > 0 && m_state->stage[0][TextureStageState::ColorOp] == TextureOp::Disable);
  cDeviceTexture* t = m_state->texture[stage];
  // Stage 0 without a texture passes the vertex colour on; a later stage
  // still combines (with the texture factor, say), on a white texture.
  if (disabled || (!t && stage == 0)) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  // The white texture makes a texture argument read as 1, so the stage's other arguments pass
  // through a modulate unchanged.
  glBindTexture(GL_TEXTURE_2D, t ? t->glName() : m_white_texture);
  applySampler(stage);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  Float factor[4];
  // The texture factor becomes the unit's env colour, which the GL_CONSTANT source in
  // setCombinerSource reads; env colour is per unit, so each enabled unit gets it.
  toGlColor(m_state->render[RenderState::TextureFactor], factor);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
  // The colour combiner is set before the alpha one, so the alpha call has the last word on the
  // alpha source slots that the colour call also writes.
  setCombiner(stage, s[TextureStageState::ColorOp], s[TextureStageState::ColorArg1], s[TextureStageState::ColorArg2],
              false);
  setCombiner(stage, s[TextureStageState::AlphaOp], s[TextureStageState::AlphaArg1], s[TextureStageState::AlphaArg2],
              true);
}

// The row-vector, row-major matrices have the memory layout glLoadMatrixf expects, so they load
// without transposing, and world * view is the order GL applies them in.
void cDevice::applyTransforms() {
  const DeviceState& s = *m_state;
  const Matrix projection = glProjection(s.projection, m_params.backBufferWidth, m_params.backBufferHeight);
  glMatrixMode(GL_PROJECTION);
  // Only world[0] reaches GL; other world matrices are used just by CPU blending in draw.
  glLoadMatrixf(&projection.m[0][0]);
  Matrix model_view;
  matrixMultiply(&model_view, &s.world[0], &s.view);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&model_view.m[0][0]);
}

void cDevice::applyLights() {
  const DeviceState& s = *m_state;
  Float ambient[4];
  toGlColor(s.render[RenderState::Ambient], ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  const Material& m = s.material;
  // Each glMaterialfv reads four floats starting at .r, so every colour's r, g, b and a must lie
  // contiguously.
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.diffuse.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.ambient.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.specular.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.emissive.r);
  // GL accepts shininess only in 0..128, hence the clamp.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
  // Light positions are given in world space: set them under the view matrix.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(&s.view.m[0][0]);
  UInt unit = 0;
  // Enabled lights fill GL units in the map's iteration order; once kLightCount units are used,
  // the remaining lights are skipped.
  for (const auto& [index, enabled] : s.light_enabled) {
    if (!enabled || unit >= kLightCount) continue;
    // at() throws if an enabled index has no stored light.
    const Light& l = s.lights.at(index);
    const GLenum gl = GL_LIGHT0 + unit++;
    glEnable(gl);
    glLightfv(gl, GL_DIFFUSE, &l.diffuse.r);
    glLightfv(gl, GL_SPECULAR, &l.specular.r);
    glLightfv(gl, GL_AMBIENT, &l.ambient.r);
    if (l.type == LightType::Directional) {
      // GL takes a directional light as a position with w = 0 pointing toward the light, hence the
      // negated direction.
      const Float position[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
      glLightfv(gl, GL_POSITION, position);
      glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
    } else {
      const Float position[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
      glLightfv(gl, GL_POSITION, position);
      glLightf(gl, GL_CONSTANT_ATTENUATION, l.attenuation0);
      glLightf(gl, GL_LINEAR_ATTENUATION, l.attenuation1);
      glLightf(gl, GL_QUADRATIC_ATTENUATION, l.attenuation2);
      if (l.type == LightType::Spot) {
        const Float direction[3] = {l.direction.x, l.direction.y, l.direction.z};
        glLightfv(gl, GL_SPOT_DIRECTION, direction);
        // phi is the full outer cone angle in radians, while GL wants the half angle in degrees
        // within 0..90; phi 1.0 gives about 28.6 degrees.
        glLightf(gl, GL_SPOT_CUTOFF, std::clamp(l.phi * 0.5f * 57.29578f, 0.0f, 90.0f));
        glLightf(gl, GL_SPOT_EXPONENT, std::clamp(l.falloff, 0.0f, 128.0f));
      } else {
        glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
      }
    }
  }
  // The remaining units are disabled so lights switched off since the last call stop contributing.
  for (; unit < kLightCount; ++unit) glDisable(GL_LIGHT0 + unit);
  // Restores the model-view that applyTransforms or the pretransformed path loaded.
  glPopMatrix();
}

void cDevice::applyState(UInt fvf) {
  DeviceState& s = *m_state;
  const UInt* r = s.render;
  // Any render-state change resends the whole block below.
  if (s.dirty_render) {
    if (r[RenderState::AlphaBlendEnable]) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    glBlendFunc(glBlendFactor(r[RenderState::SrcBlend]), glBlendFactor(r[RenderState::DestBlend]));
    glBlendEquation(glBlendEquationOf(r[RenderState::BlendOp]));
    // Dropping the fragments of alpha 0 changes nothing when they blend
    // as source alpha over the rest and write no depth or stencil; llvmpipe
    // fills faster without the test.
    const Bool redundant_test = !m_reference_path && r[RenderState::AlphaFunc] == Cmp::Greater &&
                                (r[RenderState::AlphaRef] & 0xFF) == 0 && r[RenderState::AlphaBlendEnable] &&
                                r[RenderState::SrcBlend] == Blend::SrcAlpha &&
                                r[RenderState::DestBlend] == Blend::InvSrcAlpha &&
                                r[RenderState::BlendOp] == BlendOp::Add && !r[RenderState::StencilEnable] &&
                                !(r[RenderState::ZEnable] && r[RenderState::ZWriteEnable]);
    // The test stays on for the reference path, and whenever the reference byte, the blend setup,
    // stencil or depth writing differs from that case.
    if (r[RenderState::AlphaTestEnable] && !redundant_test) glEnable(GL_ALPHA_TEST); else glDisable(GL_ALPHA_TEST);
    // Only the reference's low byte counts; 128 becomes 0.502.
    glAlphaFunc(glCompare(r[RenderState::AlphaFunc]), (r[RenderState::AlphaRef] & 0xFF) / 255.0f);
    if (r[RenderState::ZEnable]) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDepthFunc(glCompare(r[RenderState::ZFunc]));
    glDepthMask(r[RenderState::ZWriteEnable] ? GL_TRUE : GL_FALSE);
    if (r[RenderState::StencilEnable]) glEnable(GL_STENCIL_TEST); else glDisable(GL_STENCIL_TEST);
    // The stencil reference likewise uses only its low byte.
    glStencilFunc(glCompare(r[RenderState::StencilFunc]), static_cast<GLint>(r[RenderState::StencilRef] & 0xFF),
                  r[RenderState::StencilMask]);
    glStencilOp(glStencilOpOf(r[RenderState::StencilFail]), glStencilOpOf(r[RenderState::StencilZFail]),
                glStencilOpOf(r[RenderState::StencilPass]));
    glStencilMask(r[RenderState::StencilWriteMask]);
    // Direct3D's front faces are clockwise on screen; the projection does not
    // mirror, so they are clockwise in GL's window too.
    glFrontFace(GL_CW);
    if (r[RenderState::CullMode] == Cull::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // With GL_CW as front, Ccw culling drops counter-clockwise triangles, which are GL's back
      // faces.
      glCullFace(r[RenderState::CullMode] == Cull::Ccw ? GL_BACK : GL_FRONT);
    }
    const UInt fill = r[RenderState::FillMode];
    glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Wireframe ? GL_LINE : fill == Fill::Point ? GL_POINT : GL_FILL);
    if (r[RenderState::DitherEnable]) glEnable(GL_DITHER); else glDisable(GL_DITHER);
    if (r[RenderState::NormalizeNormals]) glEnable(GL_NORMALIZE); else glDisable(GL_NORMALIZE);
    const UInt mask = r[RenderState::ColorWriteEnable];
    // The write-enable bits are taken as red 4, green 2, blue 1, alpha 8; e.g. 0x7 writes colour
    // but not alpha.
    glColorMask(mask & 4 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 1 ? GL_TRUE : GL_FALSE,
                mask & 8 ? GL_TRUE : GL_FALSE);
    s.dirty_render = false;
  }
  // Texture uploads and creation put the previous binding back, so the
  // stages need GL calls only when a stage state or texture changed.
  if (s.dirty_stage) {
    for (UInt stage = 0; stage < kStageCount; ++stage) applyTextureStage(stage);
    glActiveTexture(GL_TEXTURE0);
    s.dirty_stage = false;
  }
  // Pretransformed XyzRhw vertices are never lit.
  const Bool lighting = r[RenderState::Lighting] != 0 && (fvf & Fvf::PositionMask) != Fvf::XyzRhw;
  // Mode 0 is unlit, 1 lit with material colours only, and 2 lit with the vertex diffuse feeding
  // the material diffuse. s.lighting caches the mode, so a value of -1 forces a resend.
  const Int lighting_mode = !lighting ? 0 : (fvf & Fvf::Diffuse) && r[RenderState::ColorVertex] ? 2 : 1;
  if (lighting_mode != s.lighting) {
    if (lighting_mode == 0) {
      glDisable(GL_LIGHTING);
      glDisable(GL_COLOR_MATERIAL);
    } else {
      glEnable(GL_LIGHTING);
      if (lighting_mode == 2) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
      } else {
        glDisable(GL_COLOR_MATERIAL);
      }
    }
    s.lighting = lighting_mode;
  }
  // dirty_lights stays set through unlit draws, so the next lit draw picks up changes made
  // meanwhile.
  if (lighting && s.dirty_lights) {
    applyLights();
    s.dirty_lights = false;
  }
  if ((fvf & Fvf::PositionMask) == Fvf::XyzRhw) {
    // Already transformed: screen pixels and depth 0..1.
    Matrix ortho;
    // Maps x from 0..width to -1..1 and flips y, so row 0 is the top of the back buffer.
    matrixOrthoOffCenterLH(&ortho, 0.0f, static_cast<Float>(m_params.backBufferWidth),
                           static_cast<Float>(m_params.backBufferHeight), 0.0f, 0.0f, 1.0f);
    const Matrix projection = glProjection(ortho, m_params.backBufferWidth, m_params.backBufferHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The real matrices were just overwritten, so the next untransformed draw must reload them.
    s.dirty_transform = true;
  } else if (s.dirty_transform) {
    applyTransforms();
    s.dirty_transform = false;
  }
}

Result cDevice::draw(UInt type, UInt count, const std::uint8_t* vertices, UInt stride, UInt fvf, const void* indices,
                     UInt index_format) {
  UInt format = fvf;
  // Odd values are taken as shader handles rather than vertex formats, and only handles present in
  // shaders are accepted.
  if (format & 1u) {
    // A vertex shader: drawn by fixed function over the sprite vertex.
    if (!m_state->shaders.count(format)) return Err::InvalidCall;
    if (!m_warned_shader) {
      Engine::logMessage("(WW) Vertex shaders are drawn by fixed function.");
      m_warned_shader = true;
    }
    format = Fvf::Sprite;
  }
  const VertexLayout layout = layoutOf(format);
  // A stride below the layout's size would make one vertex's attributes run into the next.
  if (!layout.valid || stride < layout.size) return Err::InvalidCall;
  const UInt vertex_count = vertexCountOf(type, count);
  // A zero count or an unknown type draws nothing and still succeeds.
  if (vertex_count == 0) return Err::Ok;
  DeviceState& s = *m_state;
  const UInt blend = s.render[RenderState::VertexBlend];
  std::vector<std::uint8_t> blended;
  Matrix world0;
  const Bool blending = layout.betas > 0 && blend >= VertexBlendMode::Weights1 && blend <= VertexBlendMode::Weights3;
  if (blending) {
    const Bool indexed = s.render[RenderState::IndexedVertexBlendEnable] != 0;
    // Indexed draws blend every vertex up to the highest index; unindexed ones blend just the
    // vertices drawn.
    const UInt reached = indices ? reachedVertices(indices, index_format, vertex_count) : vertex_count;
    blendVertices(vertices, reached, stride, layout, blend, indexed, s.world, blended);
    // vertices now points into blended, which lives until draw returns.
    vertices = blended.data();
    // The blended vertices are in world space already.
    world0 = s.world[0];
    // world[0] is set to identity so GL does not transform the already blended vertices a second
    // time.
    matrixIdentity(&s.world[0]);
    s.dirty_transform = true;
  }
  if (m_reference_path) {
    // The reference path resends every piece of state on each draw, bypassing every cache.
    s.dirty_render = s.dirty_stage = s.dirty_transform = s.dirty_lights = true;
    s.arrays.known = false;
    s.lighting = -1;
  }
  if (s.render[RenderState::ZEnable] || s.render[RenderState::StencilEnable]) needDepthStencil();
  bindBackBuffer();
  applyState(format);
  QuadPath quad_path;
  // The rectangle path needs 16-bit indices and a triangle list, and quadPathFor must accept the
  // current state and layout.
  if (m_direct && !m_reference_path && !blending && type == PrimitiveType::TriangleList && indices &&
      index_format == Format::Index16 &&
      quadPathFor(s, m_params.backBufferWidth, m_params.backBufferHeight, layout, quad_path)) {
    drawRectangleRuns(static_cast<const UInt16*>(indices), count, vertices, stride, layout, quad_path);
  } else {
    setVertexArrays(vertices, stride, layout);
    if (indices)
      glDrawElements(glPrimitive(type), vertex_count,
                     index_format == Format::Index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indices);
    else
      glDrawArrays(glPrimitive(type), 0, vertex_count);
  }
  ++m_draw_calls;
  if (blending) {
    // world[0] is restored and marked dirty so the next draw reloads the model-view.
    s.world[0] = world0;
    s.dirty_transform = true;
  }
  return Err::Ok;
}

void cDevice::setVertexArrays(const std::uint8_t* base, UInt stride, const VertexLayout& layout) {
  DeviceState::Arrays& a = m_state->arrays;
  // Pointers are handed over again when they or the stride changed; an
  // array that goes off leaves a current value that GL then uses.
  const Bool all = !a.known || a.stride != stride;
  // The vertex array is turned on once and never turned off here.
  if (!a.known) glEnableClientState(GL_VERTEX_ARRAY);
  if (all || a.position != base) glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), base);
  const void* normal = layout.has_normal ? base + layout.normal : nullptr;
  if (all || a.normal != normal) {
    if (normal) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), normal);
    } else {
      glDisableClientState(GL_NORMAL_ARRAY);
      // A zero current normal applies while no normal array is enabled.
      glNormal3f(0.0f, 0.0f, 0.0f);
    }
  }
  const void* diffuse = layout.has_diffuse ? base + layout.diffuse : nullptr;
  if (all || a.diffuse != diffuse) {
    if (diffuse) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), diffuse);
    } else {
      glDisableClientState(GL_COLOR_ARRAY);
      // A white current colour leaves the texture's colour unchanged under modulation.
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
  }
  for (UInt stage = 0; stage < kStageCount; ++stage) {
    // The low 16 bits of TexCoordIndex pick the coordinate set; each set is two floats, so set 1
    // starts 8 bytes after set 0, and a set the layout lacks disables the array.
    const UInt set = m_state->stage[stage][TextureStageState::TexCoordIndex] & 0xFFFF;
    const void* tex = set < layout.tex_count ? base + layout.tex + set * 8 : nullptr;
    if (!all && a.tex[stage] == tex) continue;
    // Texture coordinate arrays are per client unit; the unit is switched back to 0 afterwards.
    glClientActiveTexture(GL_TEXTURE0 + stage);
    if (tex) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), tex);
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
    a.tex[stage] = tex;
  }
  a.position = base;
  a.normal = normal;
  a.diffuse = diffuse;
  a.stride = stride;
  a.known = true;
}

void cDevice::drawRectangleRuns(const UInt16* indices, UInt triangles, const std::uint8_t* vertices, UInt stride,
                                const VertexLayout& layout, const QuadPath& path) {
  // Consecutive rectangles go as one GL_QUADS draw of their corners copied
  // in order around each; the pairs between them keep their triangles. The
  // order of the pairs, and so the blending, stays as given.
  const UInt pairs = triangles / 2;
  // The scratch buffer only grows, so it is reused across draws.
  if (m_quad_vertices.size() < static_cast<std::size_t>(pairs) * 4 * stride)
    m_quad_vertices.resize(static_cast<std::size_t>(pairs) * 4 * stride);
  UInt run_start = 0, written = 0;
  Bool run_quads = false;
  // Draws pairs run_start..end-1: a quad run from the copied corners, or a triangle run straight
  // from the indices at six per pair.
  const auto flush = [&](UInt end) {
    if (end == run_start) return;
    if (run_quads) {
      // Pointing the arrays at the scratch buffer changes the cached pointers, so the next
      // triangle run rebinds them.
      setVertexArrays(m_quad_vertices.data(), stride, layout);
      glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(written));
      m_quad_path_rectangles += written / 4;
    } else {
      setVertexArrays(vertices, stride, layout);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - run_start) * 6), GL_UNSIGNED_SHORT,
                     indices + static_cast<std::size_t>(run_start) * 6);
    }
  };
  UInt16 corners[4];
  for (UInt pair = 0; pair < pairs; ++pair) {
    const Bool rectangle = rectangleCorners(indices + static_cast<std::size_t>(pair) * 6, vertices, stride, layout,
                                            path, corners);
    // Example: pairs R R T R flush quads for pairs 0..1 (8 corners), then triangles for pair 2,
    // and quads for pair 3 at the final flush.
    if (rectangle != run_quads) {
      flush(pair);
      run_start = pair;
      run_quads = rectangle;
      written = 0;
    }
    if (!rectangle) continue;
    for (const UInt16 corner : corners)
      std::memcpy(m_quad_vertices.data() + static_cast<std::size_t>(written++) * stride,
                  vertices + static_cast<std::size_t>(corner) * stride, stride);
  }
  flush(pairs);
  if (triangles % 2) {
    setVertexArrays(vertices, stride, layout);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, indices + static_cast<std::size_t>(pairs) * 6);
  }
}

Result cDevice::drawPrimitive(UInt type, UInt start_vertex, UInt count) {
  const cVertexBuffer* vb = m_state->stream;
  const UInt stride = m_state->stream_stride;
  if (!vb || stride == 0) return Err::InvalidCall;
  // The bound is computed in 64 bits so the product cannot wrap; e.g. start 10, 4 listed triangles
  // and stride 32 need (10 + 12) * 32 = 704 bytes.
  const std::uint64_t end = (static_cast<std::uint64_t>(start_vertex) + vertexCountOf(type, count)) * stride;
  if (end > vb->size()) return Err::InvalidCall;
  return draw(type, count, vb->data() + static_cast<std::size_t>(start_vertex) * stride, stride,
              m_state->vertex_shader, nullptr, 0);
}

// Index buffers are read as 16-bit here, two bytes per index.
Result cDevice::drawIndexedPrimitive(UInt type, UInt, UInt, UInt start_index, UInt count) {
  const cVertexBuffer* vb = m_state->stream;
  const cIndexBuffer* ib = m_state->indices;
  const UInt stride = m_state->stream_stride;
  if (!vb || !ib || stride == 0) return Err::InvalidCall;
  const UInt index_count = vertexCountOf(type, count);
  if ((static_cast<std::uint64_t>(start_index) + index_count) * 2 > ib->size()) return Err::InvalidCall;
  const UInt16* indices = reinterpret_cast<const UInt16*>(ib->data()) + start_index;
  // Client arrays read what the indices name: refuse indices beyond the buffer.
  UInt16 highest = 0;
  for (UInt i = 0; i < index_count; ++i) highest = std::max(highest, indices[i]);
  const std::uint64_t base = m_state->base_vertex;
  // Example: base 100, highest index 20 and stride 24 need 121 * 24 = 2904 bytes.
  if ((base + highest + 1) * stride > vb->size()) return Err::InvalidCall;
  return draw(type, count, vb->data() + base * stride, stride, m_state->vertex_shader, indices, Format::Index16);
}

Result cDevice::drawPrimitiveUP(UInt type, UInt count, const void* vertices, UInt stride) {
  // Caller memory has no known size, so only a null pointer or a zero stride is refused.
  if (!vertices || stride == 0) return Err::InvalidCall;
  return draw(type, count, static_cast<const std::uint8_t*>(vertices), stride, m_state->vertex_shader, nullptr, 0);
}

Result cDevice::drawIndexedPrimitiveUP(UInt type, UInt, UInt, UInt count, const void* indices, UInt index_format,
                                       const void* vertices, UInt stride) {
  if (!vertices || !indices || stride == 0) return Err::InvalidCall;
  // Any other format is refused, since draw and reachedVertices read only 16- or 32-bit indices.
  if (index_format != Format::Index16 && index_format != Format::Index32) return Err::InvalidCall;
  return draw(type, count, static_cast<const std::uint8_t*>(vertices), stride, m_state->vertex_shader, indices,
              index_format);
}

}  // namespace Platform::Gfx
