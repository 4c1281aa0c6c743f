#pragma once
// The selection screen as the mode machine drives it: the transition's
// sub-screen becomes the screen's requested one before it loads.
#include <memory>

#include "app/modescreen.h"
#include "missionselector/selectionmanager.h"

class cSelectionScreen : public iModeScreen {
 public:
  cResourceLoader& loader() override { return m_selection; }
  void draw() override { m_selection.draw(); }
  Int update(Float dt) override { return m_selection.update(dt); }
  void enter(const ModeEntry& entry) override { m_selection.m_requested = entry.m_sub_screen; }

  cSelectionManager& selection() { return m_selection; }

 private:
  cSelectionManager m_selection;
};

std::unique_ptr<iModeScreen> makeSelectionScreen();
