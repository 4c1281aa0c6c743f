#include "particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace PyroParticles {

CPyroParticleEmitter::CPyroParticleEmitter(std::shared_ptr<FileData> file, const EmitterPrototype& prototype,
                                           std::uint64_t seed)
    : m_random(seed), m_root(prototype), m_file(std::move(file)), m_drawRandom(mixSeed(seed, 1)) {}

CPyroParticleEmitter::~CPyroParticleEmitter() { leaveLibraryFigures(); }

void CPyroParticleEmitter::leaveLibraryFigures() {
  m_file->holdMore(-(m_root.weight() + m_stillborn), -m_root.area());
  m_stillborn = 0;
}

void CPyroParticleEmitter::Restart() {
  leaveLibraryFigures();
  m_root.restart();
  m_hasPrevious = false;
  m_restingPlace = false;
}

inline void CPyroParticleEmitter::placeAt(float px, float py, float pz, float& x, float& y) const {
  const float(&m)[3][4] = m_transform;
  x = m[0][0] * px + m[0][1] * py + m[0][2] * pz + m[0][3];
  y = m[1][0] * px + m[1][1] * py + m[1][2] * pz + m[1][3];
}

inline void CPyroParticleEmitter::settleRestingPlace() {
  if (!m_restingPlace) return;
  placeAt(m_restingPoint[0], m_restingPoint[1], m_restingPoint[2], m_previousX, m_previousY);
  m_restingPlace = false;
}

inline void CPyroParticleEmitter::step(float time, float dt) {
  const float px = m_origin[0] + m_offset[0], py = m_origin[1] + m_offset[1], pz = m_origin[2] + m_offset[2];
  // A step with nothing to move or bear only leaves where the emitter stood,
  // which the next step that bears starts its births from: that point is
  // kept, and placed through the transform only if such a step comes (an
  // effect waiting out its grace after its last particle mostly ends first).
  if (m_root.restsAt(time, dt, m_emit)) {
    m_restingPoint[0] = px;
    m_restingPoint[1] = py;
    m_restingPoint[2] = pz;
    m_restingPlace = true;
    m_hasPrevious = true;
    return;
  }
  settleRestingPlace();
  const float(&m)[3][4] = m_transform;
  Placement place;
  placeAt(px, py, pz, place.x, place.y);
  place.previousX = m_hasPrevious ? m_previousX : place.x;
  place.previousY = m_hasPrevious ? m_previousY : place.y;
  place.angle = m_angle + m_transformAngle;
  place.m00 = m[0][0];
  place.m01 = m[0][1];
  place.m10 = m[1][0];
  place.m11 = m[1][1];
  // The library's figures hold this emitter's own from its last step. The
  // births that did not live stay in its weight until its next step, so the
  // births all the emitters try, one step each, stay within the library's
  // room too, not only those that live.
  LibraryCore& core = *m_file->core;
  const int weight = m_root.weight();
  const std::int64_t area = m_root.area();
  Room room;
  room.births = std::min(kMaxLiveParticles - weight, kMaxLibraryParticles - (core.liveWeight - m_stillborn));
  room.area = core.areaBound - core.liveArea;
  room.wholeArea = core.areaBound;
  m_root.step(time, dt, m_emit, place, m_random, room);
  m_file->holdMore(m_root.weight() + room.stillborn - weight - m_stillborn, m_root.area() - area);
  core.birthsTried += static_cast<std::uint64_t>(room.tried);
  m_stillborn = room.stillborn;
  // A birth no library could hold is its own file's doing; any other was
  // dropped for the room the live emitters hold, and their files are named.
  if (room.alone) {
    m_file->noteLimited();
  } else if (room.limited) {
    core.roomShort = true;
  }
  m_previousX = place.x;
  m_previousY = place.y;
  m_hasPrevious = true;
}

void CPyroParticleEmitter::AdvanceTo(float time, float dt, float x, float y, float z, bool emit) {
  m_origin[0] = x;
  m_origin[1] = y;
  m_origin[2] = z;
  m_emit = emit;
  step(time, dt);
}

void CPyroParticleEmitter::Advance(float time, float dt) { step(time, dt); }

void CPyroParticleEmitter::BeginStep(float, float) {}

bool CPyroParticleEmitter::HasParticles() const { return m_root.particleCount() > 0; }

int CPyroParticleEmitter::GetParticleCount() const { return m_root.particleCount(); }

void CPyroParticleEmitter::DrawAll() { draw(DrawPicker{}); }

void CPyroParticleEmitter::DrawSome(int budget, int random) {
  const int count = m_root.particleCount();
  if (budget >= count) return draw(DrawPicker{});
  if (budget <= 0) return;
  DrawPicker picker;
  picker.share = static_cast<float>(budget) / static_cast<float>(count);
  picker.random = random ? &m_drawRandom : nullptr;
  draw(picker);
}

void CPyroParticleEmitter::draw(DrawPicker picker) {
  DrawContext context{m_file->core->batch, {m_factor[0], m_factor[1], m_factor[2], m_factor[3]}, picker};
  m_root.draw(context);
}

void CPyroParticleEmitter::SetTransform(const float matrix[3][4]) {
  // A point kept at rest is placed through the transform of its own step.
  settleRestingPlace();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) m_transform[row][column] = matrix[row][column];
  }
  m_transformAngle = std::atan2(m_transform[1][0], m_transform[0][0]);
}

void CPyroParticleEmitter::SetOffset(float x, float y, float z) {
  m_offset[0] = x;
  m_offset[1] = y;
  m_offset[2] = z;
}

void CPyroParticleEmitter::SetAngle(float radians) { m_angle = radians; }

void CPyroParticleEmitter::SetColorFactor(float r, float g, float b, float a) {
  m_factor[0] = r;
  m_factor[1] = g;
  m_factor[2] = b;
  m_factor[3] = a;
}

}  // namespace PyroParticles
