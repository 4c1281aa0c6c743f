// Animation resources: the file reader and the skeletal pose.
#include "resource/animation.h"

#include <algorithm>
#include <cmath>

#include "core/assert.h"
#include "files/file_bytes.h"
#include "files/file_reader.h"
#include "mesh_bytes.h"
#include "resource/mesh.h"

namespace Engine {

using MeshBytes::readU32;

namespace {

constexpr const char* kInvalid = "Invalid resource format";
constexpr const char* kTruncated = "Unexpected end of source";
constexpr const char* kLargerThanItsTracks = "the file is larger than its tracks can need";
// Key count, parent and the closing magic of a track without keys.
constexpr std::uint64_t kEmptyTrackBytes = 12;
constexpr std::uint64_t kKeyBytes = 68;
constexpr const char* kTooManyTracks = "more tracks than an animation may hold";
constexpr const char* kTooManyKeys = "more keys than an animation may hold";

// What an animation may hold: a skinned vertex names its bones by byte, so
// a few hundred tracks serve any skeleton; the keys allow every one of
// 1,024 tracks a key for each of 256 frames.
constexpr std::uint64_t kMaxTracks = 0x400;
constexpr std::uint64_t kMaxKeys = 0x40000;

void need(std::uint64_t available, std::uint64_t wanted) {
  if (available < wanted) throw kTruncated;
}

// Parents must name another track, and following them must reach a root.
// Linear in the track count: each track is walked once.
void checkHierarchy(const std::vector<AnimationTrack>& tracks) {
  const std::size_t n = tracks.size();
  for (const AnimationTrack& track : tracks)
    if (track.parent < -1 || (track.parent >= 0 && static_cast<std::size_t>(track.parent) >= n)) throw kInvalid;
  enum : std::uint8_t { Unseen, OnPath, Done };
  std::vector<std::uint8_t> state(n, Unseen);
  std::vector<std::size_t> path;
  for (std::size_t start = 0; start < n; ++start) {
    path.clear();
    Int i = static_cast<Int>(start);
    while (i != -1 && state[static_cast<std::size_t>(i)] != Done) {
      if (state[static_cast<std::size_t>(i)] == OnPath) throw kInvalid;
      state[static_cast<std::size_t>(i)] = OnPath;
      path.push_back(static_cast<std::size_t>(i));
      i = tracks[static_cast<std::size_t>(i)].parent;
    }
    for (const std::size_t p : path) state[p] = Done;
  }
}

}  // namespace

std::uint64_t animationContentBytes(cFileReader& reader) {
  std::uint8_t header[12], track[8];
  if (!reader.read(header, sizeof header)) return 0;
  // Tracks and keys past what an animation may hold are not followed: such
  // a file is refused, and what it may need is no more than the largest
  // animation needs.
  std::uint64_t content = sizeof header, keys_left = kMaxKeys + 1;
  const std::uint64_t tracks = std::min<std::uint64_t>(readU32(header + 4), kMaxTracks + 1);
  for (std::uint64_t count = tracks; count > 0 && reader.read(track, sizeof track); --count) {
    const std::uint64_t keys = std::min<std::uint64_t>(readU32(track), keys_left);
    keys_left -= keys;
    content += sizeof track + kKeyBytes * keys + 4;
    if (!reader.skip(kKeyBytes * std::uint64_t{readU32(track)} + 4)) break;
  }
  return content;
}

cAnimation::cAnimation(const String& name) : cResource(name) {
  std::vector<std::uint8_t> bytes;
  const FileBytes read = readFileBytesWithin(name, bytes, animationContentBytes);
  if (read == FileBytes::larger) throw kLargerThanItsTracks;
  if (read == FileBytes::unreadable) throw kInvalid;
  parse(bytes.data(), bytes.size());
}

cAnimation::cAnimation(const String& name, const std::uint8_t* bytes, std::size_t size) : cResource(name) {
  parse(bytes, size);
}

void cAnimation::parse(const std::uint8_t* bytes, std::size_t size) {
  need(size, 4);
  if (readU32(bytes) != kMeshMagic) throw kInvalid;
  need(size, 12);
  const UInt count = readU32(bytes + 4);
  m_duration = MeshBytes::readFloat(bytes + 8);
  // Every track takes at least 12 bytes: refuse a count the file cannot hold
  // before making room for it.
  need(size - 12, kEmptyTrackBytes * count);
  if (count > kMaxTracks) throw kTooManyTracks;
  m_tracks.resize(count);
  m_current_frame.assign(count, Matrix4().scaled(0.0f));
  m_computed.assign(count, false);
  std::size_t at = 12;
  std::uint64_t keys_held = 0;
  for (AnimationTrack& track : m_tracks) {
    need(size - at, 8);
    const UInt keys = readU32(bytes + at);
    track.parent = static_cast<Int>(readU32(bytes + at + 4));
    at += 8;
    need(size - at, kKeyBytes * keys);
    keys_held += keys;
    if (keys_held > kMaxKeys) throw kTooManyKeys;
    track.keys.resize(keys);
    for (AnimationKey& key : track.keys) {
      key.matrix = MeshBytes::readMatrix(bytes + at);
      key.time = MeshBytes::readFloat(bytes + at + 64);
      at += kKeyBytes;
    }
    need(size - at, 4);
    if (readU32(bytes + at) != kMeshMagic) throw kInvalid;
    at += 4;
  }
  checkHierarchy(m_tracks);
}

void cAnimation::setTime(Float time, const std::vector<Matrix4>* bind_pose) {
  if (!bind_pose || time == m_last_time) return;
  // A duration that is not positive has nowhere to wrap to: the pose stays
  // at the start.
  Float wrapped = 0.0f;
  if (m_duration > 0.0f && std::isfinite(m_duration)) {
    wrapped = std::fmod(time, m_duration);
    if (wrapped < 0.0f) wrapped += m_duration;
  }
  m_last_time = wrapped;
  for (std::size_t i = 0; i < m_tracks.size(); ++i) {
    m_computed[i] = false;
    const std::vector<AnimationKey>& keys = m_tracks[i].keys;
    if (keys.empty()) {
      m_current_frame[i].makeIdentity();
      continue;
    }
    std::size_t later = 0;
    while (later < keys.size() && !(keys[later].time > wrapped)) ++later;
    if (later == keys.size()) {
      m_current_frame[i] = keys.back().matrix;
    } else if (later == 0) {
      m_current_frame[i] = keys.front().matrix;
    } else {
      const AnimationKey& h = keys[later - 1];
      const AnimationKey& g = keys[later];
      const Float span = g.time - h.time;
      const Float wh = 1.0f - (wrapped - h.time) / span;
      const Float wg = 1.0f - (g.time - wrapped) / span;
      const Matrix4 a = h.matrix.scaled(wh), b = g.matrix.scaled(wg);
      Matrix4 blended = a + b;
      blended.setScale(a.getScale() + b.getScale());
      m_current_frame[i] = blended;
    }
  }
  for (std::size_t i = 0; i < m_tracks.size(); ++i) composeBone(static_cast<UInt>(i));
  const std::size_t posed = std::min(m_tracks.size(), bind_pose->size());
  for (std::size_t i = 0; i < posed; ++i)
    if (!m_tracks[i].keys.empty()) m_current_frame[i] = (*bind_pose)[i].inverse() * m_current_frame[i];
}

void cAnimation::composeBone(UInt index) {
  if (index >= m_computed.size() || m_computed[index]) return;
  // Up to the first composed ancestor, then down again: no recursion, so a
  // long chain of bones cannot exhaust the stack.
  m_chain.clear();
  for (Int i = static_cast<Int>(index); i != -1 && !m_computed[static_cast<std::size_t>(i)];
       i = m_tracks[static_cast<std::size_t>(i)].parent)
    m_chain.push_back(static_cast<UInt>(i));
  for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it) {
    const Int parent = m_tracks[*it].parent;
    if (parent != -1) m_current_frame[*it] = m_current_frame[*it] * m_current_frame[static_cast<std::size_t>(parent)];
    m_computed[*it] = true;
  }
}

Matrix4* cAnimation::getFrameMatrix(UInt _index) {
  ENGINE_ASSERT(_index < m_current_frame.size());
  return &m_current_frame[_index];
}

}  // namespace Engine
