#pragma once
// What a control looks like: a picture (possibly an atlas sub-texture) cut
// into animation frames, or a mesh with a skeletal animation, plus the
// timing of the frame animation. Every resource it keeps holds one reference.
#include <vector>

#include "core/types.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "resource/resourcemanager.h"

namespace Engine {

class iXML;
class cTexture;
class iMesh;
class cAnimation;

// One explicit frame: its rectangle in the picture (texture pixels) and the
// shift of its drawn rectangle, subtracted from its centre.
struct AnimFrame {
  Vector2 offset;
  Rect rect;
};

class cState {
 public:
  cState();
  cState(const cState& other);
  cState& operator=(const cState& other);
  virtual ~cState();

  virtual void load(iXML* element);
  virtual cTexture* getPicture() { return m_picture; }
  // Releases the current mesh and keeps the new one (null allowed).
  virtual void setMesh(iMesh* mesh);
  virtual void setAnimation(cAnimation* animation);

  void setPictureByName(const String& name);
  // An atlas texture must be chosen by sub-texture name instead.
  void setPicture(cTexture* texture);
  void updateAtlasInfo(const String& name);
  String getPictureName() const;
  Bool isInAtlas() const { return m_atlas_info.atlasIndex >= 0; }
  void resizeFrames(UInt count) { m_animframe_list.resize(count); }
  // The frame list and the atlas place are not compared.
  Bool operator!=(const cState& other) const;

  iMesh* getMesh() const { return m_mesh; }
  cAnimation* getAnimation() const { return m_animation; }
  const SubTextureInfo& getAtlasInfo() const { return m_atlas_info; }
  const std::vector<AnimFrame>& getFrames() const { return m_animframe_list; }
  const Vector2& getFrameSize() const { return m_frame_size; }
  Float getAnimLength() const { return m_anim_length; }
  UInt getAnimFramesCount() const { return m_anim_frames_count; }
  UInt getAnimColumns() const { return m_anim_columns; }
  UInt getAnimRows() const { return m_anim_rows; }
  Bool getPlayAnimation() const { return m_play_animation; }
  Bool getAnimLoop() const { return m_anim_loop; }

 protected:
  SubTextureInfo m_atlas_info;
  std::vector<AnimFrame> m_animframe_list;
  Vector2 m_frame_size;
  Float m_anim_length = 1.0f;
  UInt m_anim_frames_count = 1;
  UInt m_anim_columns = 1;
  UInt m_anim_rows = 1;
  Bool m_play_animation = false;
  Bool m_anim_loop = true;
  cAnimation* m_animation = nullptr;
  iMesh* m_mesh = nullptr;
  cTexture* m_picture = nullptr;

 private:
  // Reads the frame-description document; false (state untouched) when it
  // is refused.
  Bool loadFrameDocument(const String& name, String& picture_name);
  void releasePicture();
};

}  // namespace Engine
