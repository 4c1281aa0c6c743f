#pragma once
// The simulation of one emitter prototype: its layers' particles and the
// nested emitters they carry. pyro_semantics.h gives the rules; this is the
// arithmetic.
#include <memory>
#include <vector>

#include "file_data.h"
#include "particle_list.h"

namespace PyroParticles {

// Where and how an emitter emits during one step.
struct Placement {
  float previousX = 0, previousY = 0;  // emission point at the start of the step
  float x = 0, y = 0;                  // and at its end
  float angle = 0;                     // added to the emission direction
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;  // turns the birth rectangle
};

// Which particles a draw takes: all, or a share of them evenly or at random.
struct DrawPicker {
  float share = 1.0f;
  Random* random = nullptr;  // null: every n-th
  float due = 0.0f;

  bool take() {
    if (share >= 1.0f) return true;
    if (random) return random->unit() < share;
    due += share;
    if (due < 1.0f) return false;
    due -= 1.0f;
    return true;
  }
};

// What an emitter tree may still grow by in one step: the births (a birth
// takes 1 and each nested emitter it carries its own cost) and the pixels
// its particles may cover (a birth takes its layer's birthArea).
struct Room {
  int births = 0;
  std::int64_t area = 0;
  // The area all the library's particles may cover.
  std::int64_t wholeArea = 0;
  // The births tried, the step's work, and those of them that did not live.
  int tried = 0;
  int stillborn = 0;
  // Set once a birth is dropped for want of either, and when that birth
  // alone takes more than an emitter or the library may hold.
  bool limited = false;
  bool alone = false;
};

struct DrawContext {
  VertexBatch& batch;
  float factor[4];  // colour factor r, g, b, a
  DrawPicker picker;
};

class EmitterInstance {
 public:
  explicit EmitterInstance(const EmitterPrototype& prototype);
  ~EmitterInstance();
  EmitterInstance(const EmitterInstance&) = delete;
  EmitterInstance& operator=(const EmitterInstance&) = delete;

  void restart();
  // Whether a step has nothing to do: no particle anywhere in the tree and
  // none to bear. Such a step changes nothing that is read before the next
  // one that does something.
  bool restsAt(float time, float dt, bool emit) const {
    if (!(dt >= 0.0f)) dt = 0.0f;
    return m_count == 0 && !(emit && runsAt(time - dt));
  }
  // room: what this whole emitter tree may still grow by.
  void step(float time, float dt, bool emit, const Placement& place, Random& random, Room& room);
  // All three as the last step (or restart) left them.
  int particleCount() const { return m_count; }
  // Particles plus the cost of the nested emitters, the measure of room.
  int weight() const { return m_weight; }
  // The pixels the tree's particles may cover, the other measure of room.
  std::int64_t area() const { return m_area; }
  void draw(DrawContext& context) const;

 private:
  // The nested emitters of a layer that carries some, held apart so that
  // the state of a layer that carries none (most) fits one cache line.
  struct NestedState {
    // One instance per nested prototype for each carrying particle.
    std::vector<std::vector<std::unique_ptr<EmitterInstance>>> carried;
    std::vector<std::int32_t> freeCarried;
    std::vector<std::unique_ptr<EmitterInstance>> orphans;
  };

  // What a step reads of a layer first, then its particles.
  struct LayerState {
    float pending = 0.0f;
    bool burstDone = false;
    std::unique_ptr<NestedState> nested;  // made with the first carrier
    ParticleList particles;

    void clear() {
      pending = 0.0f;
      burstDone = false;
      nested.reset();
      particles.clear();
    }
  };

  void moveParticles(const LayerPrototype& layer, LayerState& state, float dt, bool emit, const Placement& place,
                     Random& random, Room& room);
  template <bool kCarries, LayerMotion kMotion>
  void moveLayer(const LayerPrototype& layer, LayerState& state, float dt, bool emit, const Placement& place,
                 Random& random, Room& room);
  // Births of a step within the run with emission on.
  void emitParticles(const LayerPrototype& layer, LayerState& state, float time, float dt, const Placement& place,
                     Random& random, Room& room);
  // Whether a step starting at start is still within the run.
  bool runsAt(float start) const {
    const float runTime = m_prototype.runTime();
    return !(runTime > 0.0f && !(start < runTime));
  }
  void bear(const LayerPrototype& layer, LayerState& state, float birthTime, float age, float x, float y,
            const Placement& place, Random& random, Room& room);
  void stepOrphans(NestedState& nested, float dt, Random& random, Room& room);
  // Adds the counts, weights and areas of a layer's nested emitters, all
  // stepped.
  static void countNested(const NestedState& nested, int& count, int& weight, std::int64_t& area);
  void drawLayer(const LayerPrototype& layer, const LayerState& state, DrawContext& context) const;

  // The few layers most prototypes have are held inside the instance, so
  // that a step does not wait for a block of their own before it reaches
  // the particles.
  static constexpr std::size_t kInlineLayers = 2;

  const EmitterPrototype& m_prototype;
  LayerState* m_layers;  // the inline ones, or m_moreLayers for more
  std::size_t m_layerCount;
  float m_time = 0.0f;
  float m_x = 0.0f, m_y = 0.0f;  // emission point after the last step
  // Kept by every step, so that asking costs nothing: the room for births
  // and whether an effect has ended are asked of every emitter every step.
  int m_count = 0;
  int m_weight = 0;
  std::int64_t m_area = 0;
  std::unique_ptr<LayerState[]> m_moreLayers;
  LayerState m_inlineLayers[kInlineLayers];
};

}  // namespace PyroParticles
