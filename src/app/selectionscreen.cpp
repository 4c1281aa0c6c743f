#include "app/selectionscreen.h"

#include "missionselector/selectionmanager.h"

namespace {

class cSelectionScreen : public iModeScreen {
 public:
  cResourceLoader& loader() override { return m_selection; }
  void draw() override { m_selection.draw(); }
  Int update(Float dt) override { return m_selection.update(dt); }
  void enter(const ModeEntry& entry) override { m_selection.m_requested = entry.m_sub_screen; }

 private:
  cSelectionManager m_selection;
};

}  // namespace

std::unique_ptr<iModeScreen> makeSelectionScreen() { return std::make_unique<cSelectionScreen>(); }
