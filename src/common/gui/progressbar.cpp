/*
 * Builds the loading screen lazily. setVisible reads the layout the first time it shows the bar.
 * setProgress crops the bar sprite to the fraction loaded. draw clears the screen once after each
 * show or hide, then draws the widgets, the bar and the frame. Until the read succeeds, draw does
 * nothing at all, not even the clear.
 */
#include "common/gui/progressbar.h"

#include <cmath>

#include "math/convert.h"
#include "math/random.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gui/guiimage.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

cProgressBar::cProgressBar() : m_widgets(std::make_unique<guiManager>()) {}

cProgressBar::~cProgressBar() = default;

void cProgressBar::readLayout() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* root = resources ? resources->getXML("progressbar/progressbar.xml") : nullptr;
  // A file that could not be read comes back as an empty document.
  if (!root || root->getChildCount() == 0) return;
  Engine::iXML* background = nullptr;
  if (root->getChild("background", background)) {
    const UInt count = background->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* image = nullptr;
      // Every background child becomes an image, all with the same id kBackground.
      if (background->getChildAt(i, image, nullptr) && image) m_widgets->add(new guiImage(kBackground, image));
    }
  }
  Engine::iXML* tip = nullptr;
  if (root->getChild("tip", tip)) {
    m_widgets->add(new guiText(kTip, tip));
    const UInt count = tip->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      WString text;
      // A child with no text, or an empty one, adds no tip.
      if (tip->getChildAt(i, child, nullptr) && child) fromString(text, child->getAttribute(L"text"));
      if (!text.empty()) m_tips.push_back(text);
    }
  }
  m_progress = std::make_unique<gfxSprite>(root, "progress");
  // The full rectangle is kept so each crop starts from it, not from the last crop.
  m_full = m_progress->getRect();
  m_frame = std::make_unique<gfxSprite>(root, "frame");
  // Released only here, after every child has been read; the early return above skips the release.
  root->release();
  m_loaded = true;
}

void cProgressBar::setVisible(Bool visible) {
  if (visible && !m_loaded) readLayout();
  m_visible = visible;
  m_clear_pending = true;
}

void cProgressBar::showRandomTip() {
  if (m_tips.empty()) return;
  const Int i = randomInt(0, static_cast<Int>(m_tips.size()), 0);
  if (m_visible) setTipText(m_tips[static_cast<std::size_t>(i)]);
}

void cProgressBar::setTipText(const WString& text) {
  if (!m_visible) return;
  if (auto* tip = dynamic_cast<guiText*>(m_widgets->findById(kTip))) tip->setText(text);
}

void cProgressBar::setProgress(Float fraction) {
  if (!m_visible || !m_loaded) return;
  // Rounded up: 0.421 gives 43, so any progress above 0 counts as at least 1 %.
  const Int percent = static_cast<Int>(std::ceil(fraction * 100.0f));
  // Repeats below 100 are skipped; at 100 or more the crop is redone on every call.
  if (percent == m_last_percent && percent < 100) return;
  m_last_percent = percent;
  Rect rect = m_full;
  // Only the right edge scales: 0.5 of a full right edge of 300 is 150. The other edges stay as
  // read.
  rect.right = fraction * m_full.right;
  m_progress->setRect(rect);
}

void cProgressBar::draw() {
  if (!m_loaded) return;
  // The clear runs even while hidden, so hiding blanks the screen once.
  if (m_clear_pending) {
    m_clear_pending = false;
    gfxRenderer::instance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
  }
  if (!m_visible) return;
  m_widgets->draw();
  m_progress->draw();
  m_frame->draw();
}
