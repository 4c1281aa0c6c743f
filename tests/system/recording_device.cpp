/*
 * Keeps every device call instead of drawing: each override stores what it sets in a map or field,
 * appends a "name arg ..." line to calls and returns Ok. Each draw copies the current state from
 * those maps into a DrawRecord. render and stage read the state back, giving 0 for anything never
 * set. forget empties draws, clears, calls and the projection count but keeps the state maps,
 * textures and fvf, so state set before it still shows on later draws.
 */
#include "recording_device.h"

#include <cstring>

using namespace Platform::Gfx;

namespace SystemTest {

namespace {

// For example, "setRenderState" with 7 and 1 gives "setRenderState 7 1".
std::string call(const char* name, std::initializer_list<UInt> args) {
  std::string text = name;
  for (UInt a : args) text += " " + std::to_string(a);
  return text;
}

}  // namespace

Result cRecordingDevice::beginScene() {
  ++scenes;
  calls.push_back("beginScene");
  return Err::Ok;
}

Result cRecordingDevice::endScene() {
  // Counts down, so matched begin and end calls bring scenes back to 0.
  --scenes;
  calls.push_back("endScene");
  return Err::Ok;
}

Result cRecordingDevice::clear(UInt count, const PixelRect* rects, UInt flags, UInt argb, Float, UInt stencil) {
  ClearRecord record;
  record.flags = flags;
  record.argb = argb;
  record.stencil = stencil;
  // A clear with no rectangles covers everything; otherwise only the first rectangle is kept.
  record.whole = count == 0 || !rects;
  if (!record.whole) record.rect = rects[0];
  clears.push_back(record);
  calls.push_back(call("clear", {flags, argb, stencil}));
  return Err::Ok;
}

Result cRecordingDevice::setRenderState(UInt state, UInt value) {
  renderStates[state] = value;
  calls.push_back(call("setRenderState", {state, value}));
  return Err::Ok;
}

Result cRecordingDevice::setTextureStageState(UInt stage, UInt type, UInt value) {
  stageStates[{stage, type}] = value;
  calls.push_back(call("setTextureStageState", {stage, type, value}));
  return Err::Ok;
}

Result cRecordingDevice::setTexture(UInt stage, cDeviceTexture* texture) {
  textures[stage & 1] = texture;
  // The line records only whether a texture was given (1 or 0), not which one.
  calls.push_back(call("setTexture", {stage, texture ? 1u : 0u}));
  return Err::Ok;
}

Result cRecordingDevice::setTransform(UInt state, const Matrix* matrix) {
  // Only the projection is stored and counted; other transforms are only logged.
  if (state == TransformState::Projection) {
    projection = *matrix;
    ++projectionSets;
  }
  calls.push_back(call("setTransform", {state}));
  return Err::Ok;
}

Result cRecordingDevice::setVertexShader(UInt format) {
  fvf = format;
  calls.push_back(call("setVertexShader", {format}));
  return Err::Ok;
}

Result cRecordingDevice::drawIndexedPrimitiveUP(UInt, UInt, UInt vertex_count, UInt count, const void* indices, UInt,
                                                const void* vertices, UInt stride) {
  DrawRecord d;
  d.texture = textures[0];
  // Each state is read as it stands at draw time, so a record shows what that draw was drawn with.
  d.srcBlend = render(RenderState::SrcBlend);
  d.dstBlend = render(RenderState::DestBlend);
  d.alphaBlend = render(RenderState::AlphaBlendEnable);
  d.magFilter = stage(0, TextureStageState::MagFilter);
  d.minFilter = stage(0, TextureStageState::MinFilter);
  d.fvf = fvf;
  d.stage1ColorOp = stage(1, TextureStageState::ColorOp);
  d.textureFactor = render(RenderState::TextureFactor);
  d.stencilEnable = render(RenderState::StencilEnable);
  d.stencilRef = render(RenderState::StencilRef);
  d.vertexCount = vertex_count;
  d.triangleCount = count;
  d.projection = projection;
  d.vertices.resize(vertex_count);
  // Vertices are copied only when the stride is that of gfxVertex; otherwise they stay as resize
  // left them.
  if (stride == sizeof(gfxVertex)) std::memcpy(d.vertices.data(), vertices, vertex_count * sizeof(gfxVertex));
  const auto* i = static_cast<const UInt16*>(indices);
  // Reads three 16-bit indices for each triangle.
  d.indices.assign(i, i + count * 3);
  draws.push_back(std::move(d));
  calls.push_back(call("draw", {vertex_count, count}));
  return Err::Ok;
}

Result cRecordingDevice::createTexture(UInt width, UInt height, UInt format, UInt pool, cDeviceTexture** out) {
  *out = nullptr;
  calls.push_back(call("createTexture", {width, height, format, pool}));
  // Forwards the request to textureSource with one level and usage 0; without a source, creation
  // fails with NotAvailable.
  return textureSource ? textureSource->createTexture(width, height, 1, 0, format, pool, out) : Err::NotAvailable;
}

UInt cRecordingDevice::render(UInt state) const {
  const auto it = renderStates.find(state);
  // A state that was never set reads as 0.
  return it == renderStates.end() ? 0 : it->second;
}

UInt cRecordingDevice::stage(UInt s, UInt type) const {
  const auto it = stageStates.find({s, type});
  return it == stageStates.end() ? 0 : it->second;
}

std::vector<std::string> cRecordingDevice::callsNamed(const std::string& name) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c == name || c.rfind(name + " ", 0) == 0) out.push_back(c);
  return out;
}

void cRecordingDevice::forget() {
  draws.clear();
  clears.clear();
  calls.clear();
  // The state maps, textures and fvf are kept, so later draws still see state set before forget.
  projectionSets = 0;
}

}  // namespace SystemTest
