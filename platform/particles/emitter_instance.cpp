/*
 * Steps and draws one running instance of an emitter prototype. Each layer keeps its particles in
 * a ParticleList window that is aged and moved each step, with expired particles dropped off the
 * front or copied over, before births from a one-off burst and from the rate are appended.
 * Particles of layers with nested emitters carry their own instance trees, which step with them
 * and become orphans when they die, running out with emission off. Every birth draws on one shared
 * Room, which caps births and area for the whole tree and records when it had to cut them. step()
 * sums the tree into m_count, m_weight and m_area, which a parent reads back through countNested.
 */
#include "emitter_instance.h"

#include <algorithm>
#include <cmath>

namespace PyroParticles {
namespace {

// Births one layer may have in one step, whatever its rate says.
constexpr float kMaxBirthsPerStep = 65536.0f;

// Space for the births to come (as many as the room allows, in particles and
// in pixels) in one step of growth, rather than a reallocation at every
// doubling on the way; births the room drops take none.
void makeRoom(ParticleList& particles, std::uint32_t births, const LayerPrototype& layer, const Room& room) {
  // Nothing is reserved when there are no births or no room. Example: 100 births, room.births 40,
  // room.area 300 and birthArea 10 give fit = min(40, 300 / 10) = 30.
  if (births == 0 || room.births <= 0) return;
  std::int64_t fit = std::min<std::int64_t>(births, room.births);
  // A layer whose birthArea is 0 is not limited by area.
  if (layer.birthArea > 0) fit = std::min(fit, room.area / layer.birthArea);
  if (fit > 0) particles.makeRoom(static_cast<std::size_t>(fit));
}

// NaN and infinite birth values are stored as 0.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// NaN fails both comparisons and clamps to 0.
float unitClamp(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

// Rounds to nearest: 0.5 gives 0.5 * 255 + 0.5 = 128, and 1 gives 255.
std::uint32_t colourByte(float value) { return static_cast<std::uint32_t>(unitClamp(value) * 255.0f + 0.5f); }

// Alpha goes in the top byte and green in the second byte. The ABGR order puts blue in bits 16 to
// 23 and red in the low byte; any other order swaps the two. Opaque pure red packs as 0xFF0000FF
// in ABGR and 0xFFFF0000 otherwise.
std::uint32_t packColour(float r, float g, float b, float a, int order) {
  const std::uint32_t high = colourByte(a) << 24 | colourByte(g) << 8;
  return order == PyroGraphics::kColorOrderAbgr ? high | colourByte(b) << 16 | colourByte(r)
                                                : high | colourByte(r) << 16 | colourByte(b);
}

}  // namespace

// Layer states live in the inline array up to kInlineLayers; more layers get a heap array, and
// m_layers points at whichever is in use.
EmitterInstance::EmitterInstance(const EmitterPrototype& prototype)
    : m_prototype(prototype), m_layers(m_inlineLayers), m_layerCount(prototype.layers().size()) {
  if (m_layerCount > kInlineLayers) {
    m_moreLayers = std::make_unique<LayerState[]>(m_layerCount);
    m_layers = m_moreLayers.get();
  }
}

EmitterInstance::~EmitterInstance() = default;

// Resets every layer's state and the tree counts, so the next step starts from time 0 with no
// particles.
void EmitterInstance::restart() {
  for (std::size_t i = 0; i < m_layerCount; ++i) m_layers[i].clear();
  m_time = 0.0f;
  m_count = 0;
  m_weight = 0;
  m_area = 0;
}

// Picks one moveLayer instantiation, so the per-particle loop branches on nothing at run time. A
// carrying layer with kSpeedOverLife takes the kOverLife path, which evaluates the wind and
// gravity curves as well.
inline void EmitterInstance::moveParticles(const LayerPrototype& layer, LayerState& state, float dt, bool emit,
                                           const Placement& place, Random& random, Room& room) {
  // Most layers carry nothing and move steadily: their loop calls nothing.
  if (!layer.nested.empty()) {
    if (layer.motion == LayerMotion::kSteady) {
      return moveLayer<true, LayerMotion::kSteady>(layer, state, dt, emit, place, random, room);
    }
    return moveLayer<true, LayerMotion::kOverLife>(layer, state, dt, emit, place, random, room);
  }
  switch (layer.motion) {
    case LayerMotion::kSteady:
      return moveLayer<false, LayerMotion::kSteady>(layer, state, dt, emit, place, random, room);
    case LayerMotion::kSpeedOverLife:
      return moveLayer<false, LayerMotion::kSpeedOverLife>(layer, state, dt, emit, place, random, room);
    case LayerMotion::kOverLife:
      return moveLayer<false, LayerMotion::kOverLife>(layer, state, dt, emit, place, random, room);
  }
}

template <bool kCarries, LayerMotion kMotion>
void EmitterInstance::moveLayer(const LayerPrototype& layer, LayerState& state, float dt, bool emit,
                                const Placement& place, Random& random, Room& room) {
  const bool follows = layer.followsEmitter;
  // Locals, which the particles' stores cannot alias, so they stay in registers.
  const float steadySpeed = layer.steadySpeed, steadyWind = layer.steadyWind, steadyGravity = layer.steadyGravity;
  // Copied to a local for the same reason as the steady values.
  const TwoKeys speedKeys = layer.speedKeys;
  ParticleList& list = state.particles;
  ParticleMotion* const motion = list.motion();
  ParticleLook* const look = list.look();
  std::size_t begin = list.begin();
  const std::size_t end = list.end();
  // Moves the live particle i to kept (at or before it), stepping the
  // emitters it carries.
  const auto move = [&](std::size_t i, std::size_t kept, float age) {
    const ParticleMotion& p = motion[i];
    // The steady values are the constant curves' own: the same results.
    float speedScale = steadySpeed, wind = steadyWind, gravity = steadyGravity;
    // Only speed varies, through the two-key form. f = age / life lies in [0, 1) because live
    // particles have age < life.
    if (kMotion == LayerMotion::kSpeedOverLife) speedScale = speedKeys.at(age / p.life);
    if (kMotion == LayerMotion::kOverLife) {
      const float f = age / p.life;
      speedScale = layer.at(kLayerSpeedOverLife, f);
      wind = layer.at(kLayerWind, f);
      gravity = layer.at(kLayerGravity, f);
    }
    // Velocity takes wind and gravity first, and the new velocity then moves the position;
    // speedScale scales only the displacement, never the stored velocity.
    const float vx = p.vx + wind * dt;
    const float vy = p.vy + gravity * dt;
    const float x = p.x + vx * speedScale * dt;
    const float y = p.y + vy * speedScale * dt;
    const float angle = p.angle + p.spin * dt;
    // Carried emitters are placed at the particle's previous and new positions, made absolute by
    // adding the emitter's own place when the layer follows the emitter.
    if (kCarries && look[i].carried >= 0) {
      Placement at = place;
      at.previousX = follows ? place.previousX + p.x : p.x;
      at.previousY = follows ? place.previousY + p.y : p.y;
      at.x = follows ? place.x + x : x;
      at.y = follows ? place.y + y : y;
      for (auto& instance : state.nested->carried[static_cast<std::size_t>(look[i].carried)]) {
        // Each carried instance runs on the particle's age as its time.
        instance->step(age, dt, emit, at, random, room);
      }
    }
    // Stored whole, never read back after (a load of what was just stored
    // in parts stalls).
    motion[kept] = ParticleMotion{x, y, vx, vy, age, p.life, angle, p.spin};
  };
  // A dying carrier hands its instances to orphans, so that their particles run out, and frees its
  // slot index for bear() to reuse.
  const auto die = [&](std::size_t i) {
    if (!kCarries || look[i].carried < 0) return;
    const std::int32_t index = look[i].carried;
    NestedState& nested = *state.nested;
    auto& carried = nested.carried[static_cast<std::size_t>(index)];
    for (auto& instance : carried) nested.orphans.push_back(std::move(instance));
    carried.clear();
    nested.freeCarried.push_back(index);
  };
  // The oldest die first: the window's start moves past them, no copy; and
  // until one dies behind a live one, each moves in place.
  std::size_t i = begin;
  // Example: in window [0, 5), particles 0, 1 and 3 expire while 2 and 4 live. begin moves to 2,
  // particle 2 moves in place, and the loop breaks at 3. The second loop drops 3, moves 4 down to
  // slot 3, and the window becomes [2, 4).
  for (; i < end; ++i) {
    const float age = motion[i].age + dt;
    // Written as a negation, so a NaN age or life also counts as expired.
    if (!(age < motion[i].life)) {
      if (i != begin) break;
      die(i);
      ++begin;
      continue;
    }
    move(i, i, age);
  }
  // The rest, past a death, copied down.
  std::size_t kept = i;
  for (; i < end; ++i) {
    const float age = motion[i].age + dt;
    if (!(age < motion[i].life)) {
      die(i);
      continue;
    }
    move(i, kept, age);
    // Only here do looks move; in the first loop each particle keeps its slot.
    look[kept++] = look[i];
  }
  list.setWindow(begin, kept);
}

inline void EmitterInstance::emitParticles(const LayerPrototype& layer, LayerState& state, float time, float dt,
                                           const Placement& place, Random& random, Room& room) {
  // The step covers the time from start to time.
  const float start = time - dt;
  // The burst fires once, until the state is cleared. Its particles are born at the step's start,
  // with age dt, at the previous position.
  if (!state.burstDone) {
    state.burstDone = true;
    makeRoom(state.particles, layer.burst, layer, room);
    std::uint32_t k = 0;
    for (; k < layer.burst && room.births > 0; ++k) {
      bear(layer, state, start, dt, place.previousX, place.previousY, place, random, room);
    }
    if (k < layer.burst) room.limited = true;
  }
  const float runTime = m_prototype.runTime();
  const float from = std::max(start, 0.0f);
  // Births are confined to the part of the step that lies in [0, runTime], or in [0, ∞) when
  // runTime is not positive.
  const float to = runTime > 0.0f ? std::min(time, runTime) : time;
  if (!(to > from)) return;
  const float rate = layer.at(kLayerRate, time) * m_prototype.at(kEmitterRate, time);
  if (!(rate > 0.0f)) return;
  // Fractional births carry over between steps. Example: a rate of 30 over 0.05 s gives 1.5, so 1
  // birth now and 0.5 kept; the next such step reaches 2.0 and gives 2.
  state.pending = std::min(state.pending + rate * (to - from), kMaxBirthsPerStep);
  const int births = static_cast<int>(state.pending);
  state.pending -= static_cast<float>(births);
  makeRoom(state.particles, static_cast<std::uint32_t>(births), layer, room);
  int k = 0;
  for (; k < births && room.births > 0; ++k) {
    // Births sit at the midpoints of equal slices of [from, to]; two births over [0, 0.1] fall at
    // 0.025 and 0.075. Each birth's position is interpolated along the emitter's move, and its age
    // is what is left of the step.
    const float birthTime = from + (to - from) * (static_cast<float>(k) + 0.5f) / static_cast<float>(births);
    const float along = dt > 0.0f ? (birthTime - start) / dt : 1.0f;
    const float x = place.previousX + (place.x - place.previousX) * along;
    const float y = place.previousY + (place.y - place.previousY) * along;
    bear(layer, state, birthTime, time - birthTime, x, y, place, random, room);
  }
  if (k < births) room.limited = true;
}

void EmitterInstance::bear(const LayerPrototype& layer, LayerState& state, float birthTime, float age, float x, float y,
                           const Placement& place, Random& random, Room& room) {
  const int cost = layer.birthCost;
  // One birth that does not fit ends all births for this step. alone records that the birth would
  // not fit even an empty room: its cost is above kMaxLiveParticles, or its area is above the
  // whole area.
  if (room.births < cost || room.area < layer.birthArea) {
    room.births = 0;
    room.limited = true;
    room.alone = cost > kMaxLiveParticles || layer.birthArea > room.wholeArea;
    return;
  }
  ++room.tried;
  BirthValues atBirth;
  // Steady layers use values computed once; other layers evaluate them at the moment of birth.
  if (!layer.steadyBirth) atBirth = m_prototype.birthValuesAt(layer, birthTime);
  const BirthValues& v = layer.steadyBirth ? layer.steadyBirthValues : atBirth;
  const float life = (v.life + random.spread(v.lifeRandom)) * v.emitterLife;
  // Refused when life is not positive or not finite, or when the particle would already have died
  // within this step.
  if (!(life > 0.0f) || !std::isfinite(life) || !(age < life)) {
    // A birth that fails still takes room for this step, so that a layer
    // whose particles can never live costs no more than one that fills up.
    --room.births;
    ++room.stillborn;
    return;
  }
  ParticleMotion p;
  ParticleLook look;
  p.life = life;
  p.age = age;
  look.size = finiteOrZero((v.size + random.spread(v.sizeRandom)) * v.emitterSize);
  const float speed = finiteOrZero((v.speed + random.spread(v.speedRandom)) * v.emitterSpeed);
  // The cone's spread is added to the emitter's angle plus the placement's angle.
  const float direction = finiteOrZero(v.emitterAngle + place.angle + (random.unit() - 0.5f) * v.cone);
  p.spin = finiteOrZero((v.spin + random.spread(v.spinRandom)) * v.emitterSpin);
  // The angle is advanced by spin over the time since birth, as the position is below.
  p.angle = finiteOrZero(v.startAngle + random.unit() * v.startAngleRandom + p.spin * age);
  const float lx = (random.unit() - 0.5f) * v.areaWidth;
  const float ly = (random.unit() - 0.5f) * v.areaHeight;
  // The offset within the birth area is turned by the placement's matrix.
  const float dx = finiteOrZero(place.m00 * lx + place.m01 * ly);
  const float dy = finiteOrZero(place.m10 * lx + place.m11 * ly);
  p.vx = std::cos(direction) * speed;
  p.vy = std::sin(direction) * speed;
  // A particle of a following layer stores its offset from the emitter; any other stores an
  // absolute position from the interpolated x and y.
  if (layer.followsEmitter) {
    p.x = dx + p.vx * age;
    p.y = dy + p.vy * age;
  } else {
    p.x = x + dx + p.vx * age;
    p.y = y + dy + p.vy * age;
  }
  const std::size_t frames = layer.shape ? layer.shape->frames.size() : 0;
  // Frames over life are picked at draw time from the particle's age; otherwise one frame is drawn
  // at random here.
  look.frame = layer.framesOverLife ? 0 : random.below(static_cast<std::uint32_t>(frames));
  look.carried = -1;
  if (!layer.nested.empty()) {
    if (!state.nested) state.nested = std::make_unique<NestedState>();
    NestedState& nestedState = *state.nested;
    // Freed slot indices are reused before the carried list grows. The slot then gets one new
    // instance per nested prototype.
    if (nestedState.freeCarried.empty()) {
      look.carried = static_cast<std::int32_t>(nestedState.carried.size());
      nestedState.carried.emplace_back();
    } else {
      look.carried = nestedState.freeCarried.back();
      nestedState.freeCarried.pop_back();
    }
    auto& carried = nestedState.carried[static_cast<std::size_t>(look.carried)];
    for (const auto& nested : layer.nested) carried.push_back(std::make_unique<EmitterInstance>(*nested));
  }
  state.particles.push(p, look);
  // Room is charged only for a birth that lands.
  room.births -= cost;
  room.area -= layer.birthArea;
}

void EmitterInstance::stepOrphans(NestedState& nested, float dt, Random& random, Room& room) {
  // An orphan with no particles left is replaced by the last one and removed, so i stays put; the
  // orphans' order is not kept.
  for (std::size_t i = 0; i < nested.orphans.size();) {
    EmitterInstance& orphan = *nested.orphans[i];
    // An orphan bears nothing (emit is off down its whole tree), so only
    // where it stands is read of its placement.
    Placement still;
    still.previousX = still.x = orphan.m_x;
    still.previousY = still.y = orphan.m_y;
    // Each orphan advances from its own time.
    orphan.step(orphan.m_time + dt, dt, false, still, random, room);
    if (orphan.particleCount() == 0) {
      nested.orphans[i] = std::move(nested.orphans.back());
      nested.orphans.pop_back();
    } else {
      ++i;
    }
  }
}

// Each carried instance and each orphan adds its count and its area, and its weight plus the
// prototype's instanceCost, so every nested instance weighs something even when it is empty.
void EmitterInstance::countNested(const NestedState& nested, int& count, int& weight, std::int64_t& area) {
  const auto add = [&](const EmitterInstance& instance) {
    count += instance.m_count;
    weight += instance.m_prototype.instanceCost() + instance.m_weight;
    area += instance.m_area;
  };
  for (const auto& carried : nested.carried) {
    for (const auto& instance : carried) add(*instance);
  }
  for (const auto& orphan : nested.orphans) add(*orphan);
}

void EmitterInstance::step(float time, float dt, bool emit, const Placement& place, Random& random, Room& room) {
  // A negative or NaN dt is treated as 0.
  if (!(dt >= 0.0f)) dt = 0.0f;
  m_time = time;
  m_x = place.x;
  m_y = place.y;
  // An empty tree that bears nothing this step has nothing to move or count
  // (an effect between its runs, or waiting out its grace after the last).
  const bool bears = emit && runsAt(time - dt);
  if (m_count == 0 && !bears) return;
  // Locals: the calls below could change what they would be read from.
  const LayerPrototype* const layers = m_prototype.layers().data();
  const std::size_t layerCount = m_layerCount;
  // The tree is counted as it goes: a layer's nested emitters have all been
  // stepped once the layer is done.
  int particles = 0;
  int nestedCount = 0;
  int nestedWeight = 0;
  std::int64_t area = 0;
  for (std::size_t i = 0; i < layerCount; ++i) {
    LayerState& state = m_layers[i];
    // Particles move before births, so that new particles, already born with their age, are not
    // moved a second time.
    if (!state.particles.empty()) moveParticles(layers[i], state, dt, emit, place, random, room);
    if (bears) emitParticles(layers[i], state, time, dt, place, random, room);
    const std::size_t size = state.particles.size();
    particles += static_cast<int>(size);
    // Area is each particle's birthArea times the layer's count.
    area += static_cast<std::int64_t>(size) * layers[i].birthArea;
    if (!state.nested) continue;
    if (!state.nested->orphans.empty()) stepOrphans(*state.nested, dt, random, room);
    countNested(*state.nested, nestedCount, nestedWeight, area);
  }
  m_count = particles + nestedCount;
  // Weight differs from count by the instanceCost that countNested adds for every nested instance.
  m_weight = particles + nestedWeight;
  m_area = area;
}

void EmitterInstance::draw(DrawContext& context) const {
  const std::vector<LayerPrototype>& layers = m_prototype.layers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const LayerState& state = m_layers[i];
    drawLayer(layers[i], state, context);
    if (!state.nested) continue;
    for (const auto& carried : state.nested->carried) {
      for (const auto& instance : carried) instance->draw(context);
    }
    for (const auto& orphan : state.nested->orphans) orphan->draw(context);
  }
}

void EmitterInstance::drawLayer(const LayerPrototype& layer, const LayerState& state, DrawContext& context) const {
  const ShapeRuntime* shape = layer.shape;
  // Layers with no particles, or with a shape that has no frames, draw nothing.
  if (state.particles.empty() || (shape && shape->frames.empty())) return;
  // The emitter's alpha curve at its current time, scaled by the context's alpha factor.
  const float alpha = m_prototype.at(kEmitterAlpha, m_time) * context.factor[3];
  const int order = context.batch.colorOrder();
  const std::size_t frameCount = shape ? shape->frames.size() : 0;
  const ParticleList& list = state.particles;
  for (std::size_t i = list.begin(); i < list.end(); ++i) {
    // Particles that the picker does not take are skipped.
    if (!context.picker.take()) continue;
    const ParticleMotion& p = list.motion()[i];
    const ParticleLook& look = list.look()[i];
    const float f = p.age / p.life;
    PyroGraphics::ITexture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1, halfW = 0.5f, halfH = 0.5f;
    if (shape) {
      // With 4 frames and f = 0.6, the index is 2. The min below keeps an index that reaches the
      // frame count within range.
      std::size_t index = layer.framesOverLife ? static_cast<std::size_t>(f * static_cast<float>(frameCount)) : look.frame;
      const ShapeFrame& frame = shape->frames[std::min(index, frameCount - 1)];
      // Frames without a texture are skipped.
      if (!frame.texture) continue;
      texture = frame.texture;
      u0 = frame.u0;
      v0 = frame.v0;
      u1 = frame.u1;
      v1 = frame.v1;
      // Keeps the frame's aspect with its longest side scaled to 1: a 64×32 frame gives halfW 0.5
      // and halfH 0.25 before size is applied.
      const float longest = std::max(frame.width, frame.height);
      if (longest > 0.0f) {
        halfW = 0.5f * frame.width / longest;
        halfH = 0.5f * frame.height / longest;
      }
    }
    BatchVertex* v = context.batch.addQuad(texture, layer.source, layer.destination);
    // When the batch gives no quad, the rest of this layer is not drawn.
    if (!v) return;
    const float size = look.size * layer.at(kLayerSizeOverLife, f);
    halfW *= size;
    halfH *= size;
    const std::uint32_t colour =
        packColour(layer.at(kLayerRed, f) * context.factor[0], layer.at(kLayerGreen, f) * context.factor[1],
                   layer.at(kLayerBlue, f) * context.factor[2], layer.at(kLayerAlpha, f) * alpha, order);
    const float cx = layer.followsEmitter ? m_x + p.x : p.x;
    const float cy = layer.followsEmitter ? m_y + p.y : p.y;
    // Aligned layers add the direction of motion to the particle's own angle.
    const float angle = layer.alignToMotion ? p.angle + std::atan2(p.vy, p.vx) : p.angle;
    // Corners around the quad: top left, top right, bottom right, bottom left.
    const float cornerX[4] = {-halfW, halfW, halfW, -halfW};
    const float cornerY[4] = {-halfH, -halfH, halfH, halfH};
    const float cornerU[4] = {u0, u1, u1, u0};
    const float cornerV[4] = {v0, v0, v1, v1};
    // An angle of 0 skips the trigonometry.
    const float c = angle == 0.0f ? 1.0f : std::cos(angle);
    const float s = angle == 0.0f ? 0.0f : std::sin(angle);
    for (int k = 0; k < 4; ++k) {
      // Each corner is rotated by the angle about the particle's centre.
      v[k].x = cx + c * cornerX[k] - s * cornerY[k];
      v[k].y = cy + s * cornerX[k] + c * cornerY[k];
      v[k].z = 0.0f;
      v[k].color = colour;
      v[k].u = cornerU[k];
      v[k].v = cornerV[k];
    }
  }
}

}  // namespace PyroParticles
