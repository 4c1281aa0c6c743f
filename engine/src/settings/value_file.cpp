#include "value_file.h"

#include "files/file_manager.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace Engine {

void loadValueFile(const String& file_name, cValueStore& store) {
  iResourceManager* resources = iResourceManager::instance();
  if (!resources) {
    // Without the cache (tools, early start-up) the document is read directly.
    const cXML doc(file_name);
    store.merge(doc);
    return;
  }
  cXML* doc = resources->getXML(file_name);
  if (!doc) return;
  store.merge(*doc);
  // The document is not kept: the next reader sees the file as it is then.
  resources->removeResource(toLowerAscii(file_name));
  delete doc;
}

}  // namespace Engine
