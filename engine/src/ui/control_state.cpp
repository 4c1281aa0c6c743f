/*
 * Holds the picture, mesh and animation a control draws, along with its frame grid, explicit frame
 * list and atlas placement. The three resources are reference counted through addReference and
 * releaseReference. The copy constructor takes one more reference of each, assignment and the
 * setters release the old one before taking the new, and the destructor gives all three back.
 * Atlas placement is recomputed from the picture's name whenever a picture is set by name or by
 * pointer, and an atlas index of -1 means the picture is drawn whole.
 */
#include "ui/control_state.h"

#include "core/assert.h"
#include "resource/texture.h"
#include "resource_refs.h"

namespace Engine {

// An index of -1 marks no sub-texture; placeGridFrame then uses the whole picture.
cState::cState() { m_atlas_info.atlasIndex = -1; }

cState::cState(const cState& other)
    : m_atlas_info(other.m_atlas_info),
      m_animframe_list(other.m_animframe_list),
      m_frame_size(other.m_frame_size),
      m_anim_length(other.m_anim_length),
      m_anim_frames_count(other.m_anim_frames_count),
      m_anim_columns(other.m_anim_columns),
      m_anim_rows(other.m_anim_rows),
      m_play_animation(other.m_play_animation),
      m_anim_loop(other.m_anim_loop),
      m_animation(other.m_animation),
      m_mesh(other.m_mesh),
      m_picture(other.m_picture) {
  // The copy shares the pointers, so it takes its own reference of each to match the release in
  // its destructor.
  addReference(m_picture);
  addReference(m_animation);
  addReference(m_mesh);
}

cState& cState::operator=(const cState& other) {
  if (this == &other) return *this;
  // The picture is swapped only when it differs, so an unchanged one is not released and taken
  // again.
  if (m_picture != other.m_picture) {
    releasePicture();
    m_picture = other.m_picture;
    addReference(m_picture);
  }
  setMesh(other.m_mesh);
  if (m_animation != other.m_animation) setAnimation(other.m_animation);
  m_anim_columns = other.m_anim_columns;
  m_anim_rows = other.m_anim_rows;
  m_anim_frames_count = other.m_anim_frames_count;
  m_anim_length = other.m_anim_length;
  m_anim_loop = other.m_anim_loop;
  m_play_animation = other.m_play_animation;
  m_atlas_info = other.m_atlas_info;
  m_animframe_list = other.m_animframe_list;
  m_frame_size = other.m_frame_size;
  return *this;
}

cState::~cState() {
  releasePicture();
  releaseReference(m_animation);
  releaseReference(m_mesh);
}

// Clearing the pointer keeps a later release from giving back the same reference twice.
void cState::releasePicture() {
  releaseReference(m_picture);
  m_picture = nullptr;
}

void cState::setMesh(iMesh* mesh) {
  releaseReference(m_mesh);
  m_mesh = mesh;
  addReference(m_mesh);
}

void cState::setAnimation(cAnimation* animation) {
  releaseReference(m_animation);
  m_animation = animation;
  addReference(m_animation);
}

void cState::setPictureByName(const String& name) {
  releasePicture();
  iResourceManager* resources = iResourceManager::instance();
  if (!name.empty() && resources) m_picture = resources->getTexture(name);
  updateAtlasInfo(name);
}

void cState::setPicture(cTexture* texture) {
  iResourceManager* resources = iResourceManager::instance();
  if (resources && resources->isAtlasTexture(texture)) ENGINE_ASSERT(false);
  releasePicture();
  if (!texture) return;
  m_picture = texture;
  addReference(m_picture);
  updateAtlasInfo(texture->getName());
}

void cState::updateAtlasInfo(const String& name) {
  iResourceManager* resources = iResourceManager::instance();
  // An atlas texture named by its own file name (not a sub-texture) is drawn
  // whole, like any plain texture.
  if (m_picture && m_picture->isAtlas() && resources && resources->isSubTexture(name)) {
    m_atlas_info = resources->getSubTextureInfo(name);
    return;
  }
  m_atlas_info = SubTextureInfo();
  m_atlas_info.atlasIndex = -1;
}

String cState::getPictureName() const {
  iResourceManager* resources = iResourceManager::instance();
  if (!m_picture || !resources) return String();
  return resources->getResourceName(m_picture);
}

Bool cState::operator!=(const cState& other) const {
  // Atlas placement and the explicit frame list are not compared.
  return m_picture != other.m_picture || m_animation != other.m_animation || m_mesh != other.m_mesh ||
         m_anim_columns != other.m_anim_columns || m_anim_rows != other.m_anim_rows ||
         m_anim_frames_count != other.m_anim_frames_count || m_anim_length != other.m_anim_length ||
         m_anim_loop != other.m_anim_loop || m_play_animation != other.m_play_animation ||
         m_frame_size != other.m_frame_size;
}

}  // namespace Engine
