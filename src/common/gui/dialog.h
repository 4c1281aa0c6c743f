#pragma once
// The game's dialog window: widgets laid out from one XML element (usually
// the root of its own file), centred on the screen when asked, with a left
// and a right button whose clicks call callbacks. Confirmations, in-mission
// menus and the profile, options, shop, awards and credits windows are
// dialogs or derive from this class; derived dialogs add widgets with
// addWidget (ids 100 and up) and override setVisible to fill their texts.
// Whether a dialog is modal is its owner's choice.
//
// Layout: offset, autocenter (0 or 1), bounding_box (width height); child
// static, whose children are the static widgets with ids 3, 4, ... in child
// order (a text when its string is set, else a tiled image when its
// tile_size is set, else an image); child btnleft (a button, id 1) and
// child btnright (a button, id 2). The buttons are drawn over the statics.
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/point.h"
#include "math/vector2.h"
#include "system/gui/guimanager.h"

namespace Engine {
class iXML;
}

enum DialogWidgetId : Int {
  kDialogLeftButton = 1,
  kDialogRightButton = 2,
  kDialogFirstStatic = 3,
  kDialogFirstDerived = 100,
  // The statics a layout may hold (the data set's largest has 23); a
  // layout with more is refused as damaged and logged: the dialog stays
  // unloaded, and what a derived dialog adds from that layout too.
  kDialogMaxStatics = kDialogFirstDerived - kDialogFirstStatic,
};

class cDialog {
 public:
  using Callback = void (*)(void* user);

  // Empty and not loaded: it neither draws nor updates.
  cDialog() = default;
  explicit cDialog(Engine::iXML* element);
  // The document of that name through the resource manager; without one
  // the dialog stays unloaded.
  explicit cDialog(const char* file);
  virtual ~cDialog();
  cDialog(const cDialog&) = delete;
  cDialog& operator=(const cDialog&) = delete;

  // Replaces every widget, those a derived dialog added too. The dialog
  // stays hidden.
  void loadLayout(Engine::iXML* element);
  // The dialog owns the widget from now on. After a refused layout it is
  // kept for its maker but never drawn, updated or found: a refused
  // layout opens as nothing, not as the buttons a derived dialog adds.
  void addWidget(guiObject* widget);
  guiObject* findWidget(Int id) const;
  // Every static text that shows the string `key` shows `replacement`
  // instead (and answers to it from now on).
  void replaceText(const WString& key, const WString& replacement);
  void setLeftCallback(Callback callback, void* user);
  void setRightCallback(Callback callback, void* user);
  // With autocenter: the bounding box centred on the virtual screen, moved
  // by the offset.
  void center();

  virtual void draw();
  // True when a widget was clicked (its id in getResult); the buttons' own
  // callbacks have run by then. A callback may delete the dialog.
  virtual Bool update(Float dt);
  // Showing activates the widgets (edit boxes listen); hiding deactivates
  // them and clears the buttons' states.
  virtual void setVisible(Bool visible);
  // A dialog without its layout (refused, or missing) is never visible: it
  // opens as nothing, and whoever shows it goes on as if it were closed.
  virtual Bool isVisible() const { return m_visible && m_loaded; }

  Bool isLoaded() const { return m_loaded; }
  Int getResult() const { return m_result; }
  const Vector2& getOrigin() const { return m_origin; }
  const Point& getBoundingBox() const { return m_bounding_box; }
  guiManager* getManager() const { return m_manager.get(); }

 protected:
  Bool m_loaded = false;
  Bool m_visible = false;
  Vector2 m_offset;
  Vector2 m_origin;
  Bool m_autocenter = false;
  Point m_bounding_box;
  Int m_result = 0;
  Callback m_left_callback = nullptr;
  void* m_left_user = nullptr;
  Callback m_right_callback = nullptr;
  void* m_right_user = nullptr;
  std::unique_ptr<guiManager> m_manager;

 private:
  Bool m_refused = false;
  std::vector<std::unique_ptr<guiObject>> m_refused_widgets;
};
