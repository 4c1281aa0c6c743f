#pragma once
// Animation resources: one track of timed key matrices per bone of a
// skeleton, read from the engine's binary animation file, and the pose they
// give at a time against the bind pose of a skinned mesh.
//
// The file ("tovk" is the magic, numbers little-endian): magic, UInt track
// count N, Float duration, then N tracks, each: UInt key count K, Int parent
// track (-1 for a root), K keys of a Matrix4 (16 Floats, row by row) and a
// Float time, and a magic.
#include <cstdint>
#include <vector>

#include "core/types.h"
#include "math/matrix4.h"
#include "resource/resource.h"

namespace Engine {

class cFileReader;

// How many bytes an animation file can need (files/file_bytes.h's
// ContentBytes): every track its count gives, each with the keys its own
// count gives.
std::uint64_t animationContentBytes(cFileReader& reader);

struct AnimationKey {
  // The bone's transform relative to its parent at that moment.
  Matrix4 matrix;
  Float time = 0.0f;
};

struct AnimationTrack {
  // In file order; times are expected to rise.
  std::vector<AnimationKey> keys;
  // The parent track, -1 for a root bone.
  Int parent = -1;
};

class cAnimation : public cResource {
 public:
  // Reads the file through the file manager. Throws the narrow texts
  // "Invalid resource format" (a missing magic, an unreadable file, a parent
  // out of range or in a cycle), "Unexpected end of source" or, for a file
  // more than 16 MiB larger than animationContentBytes, which is not read,
  // "the file is larger than its tracks can need".
  explicit cAnimation(const String& name);
  // The same from bytes already read.
  cAnimation(const String& name, const std::uint8_t* bytes, std::size_t size);

  eResourceType getType() const override { return RT_ANIMATION; }

  // Evaluates the pose at `time` (wrapped into the duration) against the
  // bind-pose matrices; nothing happens without a bind pose or when the
  // wrapped time equals the last one exactly. Each bone's result maps a
  // vertex of the bind pose to its animated place.
  void setTime(Float time, const std::vector<Matrix4>* bind_pose);
  // Composes one bone with its ancestors, once per evaluation.
  void composeBone(UInt index);
  // The bone's matrix of the last evaluation; the index must be below the
  // track count.
  Matrix4* getFrameMatrix(UInt index);

  // The pose of the last evaluation, one matrix per track.
  const std::vector<Matrix4>& getCurrentFrame() const { return m_current_frame; }
  const std::vector<AnimationTrack>& getTracks() const { return m_tracks; }
  Float getDuration() const { return m_duration; }
  Float getLastTime() const { return m_last_time; }

 private:
  void parse(const std::uint8_t* bytes, std::size_t size);

  Float m_last_time = -1.0f;
  std::vector<Bool> m_computed;
  std::vector<Matrix4> m_current_frame;
  std::vector<AnimationTrack> m_tracks;
  Float m_duration = 1.0f;
  // Scratch of composeBone: the bones still to compose, child first.
  std::vector<UInt> m_chain;
};

}  // namespace Engine
