/*
 * Builds a dialog from a layout element. A guiManager gets one widget per child of "static", under
 * consecutive ids from kDialogFirstStatic, plus optional left and right buttons, and derived
 * dialogs add theirs through addWidget. A layout with more statics than the bound is refused:
 * nothing of it is built, and widgets added later are held but never shown. Each frame, draw
 * recenters on a screen-size change and draws, and update runs the manager and calls the callback
 * of the button pressed.
 */
#include "common/gui/dialog.h"

#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gui/guibutton.h"
#include "system/gui/guiimage.h"
#include "system/gui/guitext.h"
#include "system/gui/guitiledimage.h"
#include "xml/xml.h"

namespace {

// A text when the element has a string, else a tiled image when it has a
// tile size, else an image.
guiObject* makeStatic(Int id, Engine::iXML* element) {
  String word;
  fromString(word, element->getAttribute(L"string"));
  if (!word.empty()) return new guiText(id, element);
  fromString(word, element->getAttribute(L"tile_size"));
  if (!word.empty()) return new guiTiledImage(id, element);
  return new guiImage(id, element);
}

// The statics' ids run below the derived dialogs' own: a layout with more
// is damaged, and refused whole.
Bool staticsWithinBound(const Engine::iXML& element) {
  Engine::iXML* statics = nullptr;
  // A layout without a "static" element passes.
  if (!element.getChild("static", statics) || !statics ||
      statics->getChildCount() <= static_cast<UInt>(kDialogMaxStatics))
    return true;
  Engine::logMessage("(EE) Layout '%s' is refused as damaged: it has %u statics, above the bound of %d.",
                     element.getFileName().c_str(), statics->getChildCount(), static_cast<Int>(kDialogMaxStatics));
  return false;
}

}  // namespace

cDialog::cDialog(Engine::iXML* element) { loadLayout(element); }

cDialog::cDialog(const char* file) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources && file ? resources->getXML(file) : nullptr;
  if (!document) return;
  loadLayout(document);
  document->release();
}

cDialog::~cDialog() {
  // A visible dialog deactivates its manager on the way out, as setVisible(false) would.
  if (isVisible() && m_manager) m_manager->deactivate();
}

void cDialog::loadLayout(Engine::iXML* element) {
  m_manager = std::make_unique<guiManager>();
  // Every field that loadLayout sets is reset first, and the manager is replaced by an empty one,
  // so a second call builds from scratch.
  m_refused_widgets.clear();
  m_offset = Vector2();
  m_autocenter = false;
  m_refused = element && !staticsWithinBound(*element);
  if (element && !m_refused) {
    fromString(m_offset, element->getAttribute(L"offset"));
    fromString(m_autocenter, element->getAttribute(L"autocenter"));
    fromString(m_bounding_box, element->getAttribute(L"bounding_box"));
    Engine::iXML* statics = nullptr;
    if (element->getChild("static", statics)) {
      const UInt count = statics->getChildCount();
      for (UInt i = 0; i < count; ++i) {
        Engine::iXML* child = nullptr;
        if (statics->getChildAt(i, child, nullptr) && child)
          m_manager->add(makeStatic(kDialogFirstStatic + static_cast<Int>(i), child));
      }
    }
    Engine::iXML* button = nullptr;
    if (element->getChild("btnleft", button)) m_manager->add(new guiButton(kDialogLeftButton, button));
    if (element->getChild("btnright", button)) m_manager->add(new guiButton(kDialogRightButton, button));
  }
  // Centering runs for a refused layout too, but with m_autocenter left false it returns at once.
  center();
  m_loaded = !m_refused;
}

void cDialog::addWidget(guiObject* widget) {
  if (m_refused) {
    // The widget is kept aside rather than added to the manager, so it is neither drawn nor
    // updated.
    m_refused_widgets.emplace_back(widget);
    return;
  }
  if (!m_manager) m_manager = std::make_unique<guiManager>();
  m_manager->add(widget);
  // The origin is set again after each add, so the new widget takes the dialog's current position.
  m_manager->setOrigin(m_origin);
}

guiObject* cDialog::findWidget(Int id) const { return m_manager ? m_manager->findById(id) : nullptr; }

void cDialog::replaceText(const WString& key, const WString& replacement) {
  // Scans every id reserved for statics, not only those the layout made; an id with no widget
  // gives null and is skipped.
  for (Int id = kDialogFirstStatic; id < kDialogFirstDerived; ++id) {
    auto* text = dynamic_cast<guiText*>(findWidget(id));
    if (text && text->getKey() == key) text->setText(replacement);
  }
}

void cDialog::setLeftCallback(Callback callback, void* user) {
  m_left_callback = callback;
  m_left_user = user;
}

void cDialog::setRightCallback(Callback callback, void* user) {
  m_right_callback = callback;
  m_right_user = user;
}

void cDialog::center() {
  if (!m_autocenter || !m_manager) return;
  // E.g. a screen width of 1024, a box width of 600 and an offset of 10 give an origin x of 222.
  m_origin.x = m_offset.x + static_cast<Float>((g_screen_width - m_bounding_box.x) / 2);
  m_origin.y = m_offset.y + static_cast<Float>((g_screen_height - m_bounding_box.y) / 2);
  m_manager->setOrigin(m_origin);
}

void cDialog::draw() {
  if (g_screen_size_changed) center();
  if (m_loaded && m_visible) m_manager->draw();
}

Bool cDialog::update(Float dt) {
  // A hidden or unloaded dialog reports no result, so a stale button id is never read later.
  if (!m_loaded || !m_visible) {
    m_result = 0;
    return false;
  }
  m_result = m_manager->update(dt);
  if (m_result == 0) return false;
  // The callback may delete this dialog: nothing of it is touched after.
  if (m_result == kDialogLeftButton && m_left_callback) {
    m_left_callback(m_left_user);
  } else if (m_result == kDialogRightButton && m_right_callback) {
    m_right_callback(m_right_user);
  }
  return true;
}

void cDialog::setVisible(Bool visible) {
  // The flag is kept even when nothing is loaded, but the manager is activated or deactivated only
  // for a loaded layout.
  m_visible = visible;
  if (!m_manager || !m_loaded) return;
  if (visible)
    m_manager->activate();
  else
    m_manager->deactivate();
}
