/*
 * Walks the shown controls in ascending depth order, hands each visible one to a callback, and
 * drops the invisible ones from the draw set once the walk is done. renderControl draws one
 * control as a mesh, as a list of sprites, or as one or two quads.
 */
#include "ui/control_draw.h"

#include <vector>

#include "ui/control.h"

namespace Engine {

void drawControls(ControlDrawCallback callback) {
  ControlDrawSet& set = controlDrawSet();
  // A snapshot: drawing a control may show or hide others.
  const std::vector<cControl*> walk(set.begin(), set.end());
  std::vector<cControl*> hidden;
  for (cControl* control : walk) {
    if (control->isVisible()) {
      if (callback) callback(control);
    } else {
      hidden.push_back(control);
    }
  }
  for (cControl* control : hidden) set.erase(control);
}

void renderControl(cControl* control) {
  if (iGraphics* graphics = iGraphics::instance()) renderControl(control, *graphics);
}

void renderControl(cControl* control, iGraphics& graphics) {
  cTexture* texture = control->getPicture();
  const UInt flags = control->getRenderType();
  if (control->getMesh()) {
    graphics.drawMesh(&control->getMeshItem(), flags);
  } else if (control->getMultiSprites()) {
    for (const QuadDesc& quad : control->getSprites()) graphics.drawQuad(&quad, texture, flags);
  } else {
    graphics.drawQuad(&control->getSprite(), texture, flags);
    // With double animation rendering, the next frame's sprite is drawn after the current one,
    // with the same texture and flags.
    if (control->getDoubleAnimRender()) graphics.drawQuad(&control->getNextSprite(), texture, flags);
  }
}

}  // namespace Engine
