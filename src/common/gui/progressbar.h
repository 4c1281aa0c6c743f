#pragma once
// The application's one loading bar: background images, a bar that fills
// from left to right, a frame over it and a line with a random tip. Every
// screen's loader shows or hides it, picks a tip and sets the fraction
// loaded. The layout is read the first time the bar is shown; until a
// showing finds it (a file with something in it), the bar draws nothing and
// ignores progress.
//
// File "progressbar/progressbar.xml": child background (each child an
// image), child tip (the text; each child's text attribute is one tip),
// child progress (the full bar, a sprite), child frame (a sprite).
#include <memory>
#include <vector>

#include "common/loadingbar.h"
#include "math/rect.h"
#include "system/gfxsprite.h"
#include "system/gui/guimanager.h"

class cProgressBar : public iLoadingBar {
 public:
  enum WidgetId : Int { kBackground = 0, kTip = 1 };

  cProgressBar();
  ~cProgressBar() override;
  cProgressBar(const cProgressBar&) = delete;
  cProgressBar& operator=(const cProgressBar&) = delete;

  // Showing reads the layout once; either way the next draw first clears
  // the screen.
  void setVisible(Bool visible) override;
  // A tip is drawn even while hidden, so the random sequence does not
  // depend on the bar.
  void showRandomTip() override;
  void setTipText(const WString& text);
  // Touches the bar only when the whole percentage changes, and at 100 %.
  void setProgress(Float fraction) override;
  virtual void draw();

  Bool isVisible() const { return m_visible; }
  Bool isLoaded() const { return m_loaded; }
  Int getLastPercent() const { return m_last_percent; }
  UInt getTipCount() const { return static_cast<UInt>(m_tips.size()); }
  const gfxSprite* getProgressSprite() const { return m_progress.get(); }
  guiManager& widgets() { return *m_widgets; }

 private:
  void readLayout();

  Bool m_visible = true;
  Bool m_loaded = false;
  Bool m_clear_pending = false;
  Int m_last_percent = 0;
  std::unique_ptr<guiManager> m_widgets;
  std::unique_ptr<gfxSprite> m_progress;
  std::unique_ptr<gfxSprite> m_frame;
  Rect m_full;
  std::vector<WString> m_tips;
};
