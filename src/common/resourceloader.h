#pragma once
// The base of every screen: it turns the screen's layout files into a queue
// of resource names, loads the queue one name per frame (or all at once
// when progress is off), drives the loading bar meanwhile, and releases
// what it loaded when the screen is purged.
//
// Every element of a layout that carries a "texture" attribute is queued
// (its texture, then its "filename" when given), whatever the element's
// name; a name already pending is queued once.
#include <vector>

#include "core/types.h"

namespace Engine {
class iXML;
}
class iLoadingBar;

class cResourceLoader {
 public:
  cResourceLoader();
  // Releases nothing: a screen is purged before it is deleted.
  virtual ~cResourceLoader() = default;
  cResourceLoader(const cResourceLoader&) = delete;
  cResourceLoader& operator=(const cResourceLoader&) = delete;

  // Requests the screen's resources; screens override it.
  virtual void precache() {}
  // Releases every loaded name, newest first; pending names stay.
  virtual void purge();
  // One loading step; true when nothing is left to load.
  virtual Bool load();

  void setShowProgress(Bool show) { m_show_progress = show; }
  // The application's loading bar, which new loaders take.
  static iLoadingBar* getProgressBar();

  const std::vector<String>& getPending() const { return m_pending; }
  const std::vector<String>& getLoaded() const { return m_loaded; }

 protected:
  // Replaces the queue with the resources of these layout files.
  void requestResources(const char* const files[], UInt count);
  void collectTextures(const Engine::iXML& node);

 private:
  Bool isPending(const String& name) const;

  iLoadingBar* m_progress_bar;
  UInt m_total = 0;
  Bool m_show_progress = true;
  std::vector<String> m_pending;
  std::vector<String> m_loaded;
};
