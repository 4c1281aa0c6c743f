#include "mainmenu/comics.h"

#include <cmath>

#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/fadeeffect.h"
#include "system/gfxanimation.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "comics/comics.xml";
const char* const kInsetTexture = "comics/background.png";
constexpr Float kHalfPi = 1.5707963267948966f;

// The view that frames the inset when the comics open.
const Vector2 kStartTopLeft(1015.0f, 485.0f);
const Vector2 kStartBottomRight(1366.0f, 684.0f);
// The inset's corners on the page: top-left, top-right, bottom-left,
// bottom-right.
const Vector2 kInsetCorners[4] = {{1070.0f, 485.0f}, {1366.0f, 474.0f}, {1015.0f, 682.0f}, {1366.0f, 684.0f}};

// The camera's clock runs at double rate up to this value: one second.
constexpr Float kCameraEnd = 2.0f;
// Float steps that should add up to the end may fall a hair short of it.
constexpr Float kClockSlack = 1e-4f;
// The hand plays for this many of its frames.
constexpr Float kHandFrames = 3.0f;

Vector2 lerp(const Vector2& a, const Vector2& b, Float t) {
  return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

}  // namespace

cComics::cComics() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!m_layout) Engine::logMessage("(EE) Can't open %s", kLayoutFile);
}

cComics::~cComics() {
  if (m_layout) m_layout->release();
}

void cComics::precache() {
  setShowProgress(false);
  // The virtual screen size: the graphics service's once the renderer has
  // framed with it.
  m_end_top_left =
      Vector2(kPageWidth - static_cast<Float>(g_screen_width), kPageHeight - static_cast<Float>(g_screen_height));
  m_end_bottom_right = Vector2(kPageWidth, kPageHeight);
  const char* const files[] = {kLayoutFile};
  requestResources(files, 1);
}

Bool cComics::load() {
  const Bool loaded = cResourceLoader::load();
  gfxRenderer::instance()->setProjection(kStartTopLeft, kStartBottomRight);
  m_page = std::make_unique<gfxSprite>(m_layout, "bg");
  buildInset();
  m_hand = std::make_unique<gfxAnimation>(m_layout, "hand");
  m_hand->setPlaying(true);
  // An animation without a positive rate never steps; its phase still ends.
  Engine::iXML* hand = nullptr;
  Float fps = 0.0f;
  if (m_layout && m_layout->getChild("hand", hand)) fromString(fps, hand->getAttribute(L"fps"));
  m_hand_frame_time = fps > 0.0f ? 1.0f / fps : 1.0f / 30.0f;
  m_time = 0.0f;
  m_phase = kCamera;
  fadeEffectHide(5.0f);
  return loaded;
}

void cComics::buildInset() {
  m_inset_texture = cTextureRef::fetch(kInsetTexture);
  m_inset = gfxQuad();
  m_inset.texture = m_inset_texture.get();
  m_inset.srcBlend = Platform::Gfx::Blend::SrcAlpha;
  m_inset.dstBlend = Platform::Gfx::Blend::InvSrcAlpha;
  m_inset.filter = true;
  const Float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
  for (Int i = 0; i < 4; ++i) {
    gfxVertex& vertex = m_inset.vertices[i];
    vertex.x = kInsetCorners[i].x;
    vertex.y = kInsetCorners[i].y;
    vertex.colour = 0xFFFFFFFFu;
    vertex.u = uv[i][0];
    vertex.v = uv[i][1];
  }
}

void cComics::update(Float dt) {
  m_time += dt;
  switch (m_phase) {
    case kCamera:
      m_time += dt;
      if (m_time > kCameraEnd - kClockSlack) m_time = kCameraEnd;
      if (m_time == kCameraEnd) {
        m_phase = kHand;
        m_time = 0.0f;
      }
      break;
    case kHand:
      if (m_hand) m_hand->update(dt);
      if (m_time > kHandFrames * m_hand_frame_time) {
        m_time = 0.0f;
        m_phase = kDone;
        fadeEffectShow(0.6f, 0.9f);
      }
      break;
    default:
      break;
  }
}

Bool cComics::isDone() const { return m_phase == kDone && fadeEffectIsDone(); }

void cComics::getView(Vector2& top_left, Vector2& bottom_right) const {
  Float t = 1.0f;
  if (m_phase == kCamera) t = 1.0f - std::cos(m_time * 0.5f * kHalfPi);
  top_left = lerp(kStartTopLeft, m_end_top_left, t);
  bottom_right = lerp(kStartBottomRight, m_end_bottom_right, t);
}

void cComics::draw() {
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->flush();
  Vector2 top_left, bottom_right;
  getView(top_left, bottom_right);
  renderer->setProjection(top_left, bottom_right);
  if (m_page) m_page->draw();
  if (m_hand) m_hand->draw();
  // Without its picture the inset would be a white patch.
  if (m_inset_texture.device()) renderer->addQuad(m_inset);
  renderer->flush();
  renderer->setProjection(Vector2(0.0f, 0.0f),
                          Vector2(static_cast<Float>(g_screen_width), static_cast<Float>(g_screen_height)));
}
