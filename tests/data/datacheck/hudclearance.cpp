// C20: the HUD's pieces keep clear of each other. The corner buttons, the
// statistics panel and the towers bar are laid out in files of their own,
// each against its own edge or the screen's middle, so they close in on
// each other as the screen narrows: on no screen the design supports may a
// piece of one file lie on a piece of another (the wave counter with its
// widest text beside the first tower button, above all).
#include "checks.h"
#include "hudlayout.h"
#include "layoutgeometry.h"

namespace DataCheck {

void checkHudClearance(const cDataSet& data, cFindings& findings) {
  for (double width : kScreenWidths) {
    const cHud hud(data, width);
    const std::vector<HudItem>& items = hud.items();
    for (std::size_t i = 0; i < items.size(); ++i)
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (items[i].file != items[j].file && items[i].box.overlaps(items[j].box))
          findings.error("C20", items[i].file, items[i].name,
                         "lies on the " + items[j].name + " of " + items[j].file + on(width));
  }
}

}  // namespace DataCheck
