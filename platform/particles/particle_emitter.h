#pragma once
// A live emitter: one top-level prototype's simulation with the placement and
// drawing state the program gives it.
#include <memory>

#include "emitter_instance.h"

namespace PyroParticles {

class CPyroParticleEmitter final : public IPyroParticleEmitter {
 public:
  CPyroParticleEmitter(std::shared_ptr<FileData> file, const EmitterPrototype& prototype, std::uint64_t seed);
  ~CPyroParticleEmitter() override;
  CPyroParticleEmitter(const CPyroParticleEmitter&) = delete;
  CPyroParticleEmitter& operator=(const CPyroParticleEmitter&) = delete;

  void Restart() override;
  void AdvanceTo(float time, float dt, float x, float y, float z, bool emit) override;
  void Advance(float time, float dt) override;
  void BeginStep(float time, float dt) override;
  bool HasParticles() const override;
  int GetParticleCount() const override;
  void DrawAll() override;
  void DrawSome(int budget, int random) override;
  void SetTransform(const float matrix[3][4]) override;
  void SetOffset(float x, float y, float z) override;
  void SetAngle(float radians) override;
  void SetColorFactor(float r, float g, float b, float a) override;

 private:
  void step(float time, float dt);
  // Takes this emitter's particles out of the library's figures.
  void leaveLibraryFigures();
  // The point (origin and offset) placed through the transform.
  void placeAt(float px, float py, float pz, float& x, float& y) const;
  // Places a point kept at rest as the last place, if one is kept.
  void settleRestingPlace();
  void draw(DrawPicker picker);

  // What a step reads first and together, then what only drawing reads.
  Random m_random;
  float m_transform[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  // The transform's turn, worked out when it is set rather than every step.
  float m_transformAngle = 0.0f;
  float m_origin[3] = {0, 0, 0};
  float m_offset[3] = {0, 0, 0};
  float m_angle = 0.0f;
  bool m_emit = true;
  bool m_hasPrevious = false;
  float m_previousX = 0.0f, m_previousY = 0.0f;
  // The point of the last step when it rested, not yet placed.
  bool m_restingPlace = false;
  float m_restingPoint[3] = {0, 0, 0};
  // Its first layers' particles lie inside it: it comes last of what a step
  // reads.
  EmitterInstance m_root;
  // The births of the last step that did not live, still in the library's
  // weight.
  int m_stillborn = 0;
  std::shared_ptr<FileData> m_file;
  Random m_drawRandom;
  float m_factor[4] = {1, 1, 1, 1};
};

}  // namespace PyroParticles
