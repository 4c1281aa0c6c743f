// Reading a visual state from a control's element and from its optional
// frame-description document.
#include <cstdint>

#include "log/log.h"
#include "math/convert.h"
#include "resource/texture.h"
#include "resource_refs.h"
#include "ui/control_state.h"
#include "xml/xml.h"

namespace Engine {

Bool cState::loadFrameDocument(const String& name, String& picture_name) {
  iResourceManager* resources = iResourceManager::instance();
  if (!resources) return false;
  cXML* document = resources->getXML(name);
  Vector2 frame_size = m_frame_size;
  UInt count = m_anim_frames_count;
  fromString(frame_size, document->getAttribute(L"frame_size"));
  fromString(count, document->getAttribute(L"count"));
  const UInt children = document->getChildCount();
  Bool accepted = children == count;
  if (accepted) {
    m_frame_size = frame_size;
    picture_name = wideToUtf8(document->getAttribute(L"texture"));
    m_anim_frames_count = count;
    m_anim_columns = 1;
    m_anim_rows = 1;
    m_animframe_list.resize(children);
    for (UInt i = 0; i < children; ++i) {
      iXML* child = nullptr;
      if (!document->getChildAt(i, child, nullptr) || !child) continue;
      fromString(m_animframe_list[i].offset, child->getAttribute(L"frame_offset"));
      fromString(m_animframe_list[i].rect, child->getAttribute(L"rect"));
    }
  } else {
    // A document that disagrees with itself (or is missing) would index
    // frames it does not have.
    logMessage("(EE) Frame description \"%s\" has %u frames for a count of %u: not used.", name.c_str(), children,
               count);
  }
  // The document is only needed while the state reads it.
  document->cResource::release();
  return accepted;
}

void cState::load(iXML* element) {
  const String anim_xml = wideToUtf8(element->getAttribute(L"AnimXML"));
  const String mesh_name = wideToUtf8(element->getAttribute(L"Mesh"));
  const String animation_name = wideToUtf8(element->getAttribute(L"Animation"));
  String picture_name;
  if (anim_xml.empty() || !loadFrameDocument(anim_xml, picture_name)) {
    picture_name = wideToUtf8(element->getAttribute(L"Picture"));
    fromString(m_anim_frames_count, element->getAttribute(L"frames_count"));
    fromString(m_anim_columns, element->getAttribute(L"anim_columns"));
    fromString(m_anim_rows, element->getAttribute(L"anim_rows"));
    const std::uint64_t grid = static_cast<std::uint64_t>(m_anim_columns) * m_anim_rows;
    if (m_anim_frames_count > grid) m_anim_frames_count = static_cast<UInt>(grid);
  }

  // Each field is cleared before the resource manager is asked, so a getter
  // that throws leaves no released pointer behind.
  iResourceManager* resources = iResourceManager::instance();
  releasePicture();
  if (!picture_name.empty() && resources) m_picture = resources->getTexture(picture_name);
  updateAtlasInfo(picture_name);

  releaseReference(m_mesh);
  m_mesh = nullptr;
  if (!mesh_name.empty() && resources) m_mesh = resources->getMesh(mesh_name);

  releaseReference(m_animation);
  m_animation = nullptr;
  if (!animation_name.empty() && resources) m_animation = resources->getAnimation(animation_name);

  fromString(m_anim_length, element->getAttribute(L"anim_length"));
  fromString(m_play_animation, element->getAttribute(L"PlayAnimation"));
  fromString(m_anim_loop, element->getAttribute(L"anim_loop"));
}

}  // namespace Engine
