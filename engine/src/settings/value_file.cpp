#include "value_file.h"

#include "core/cstring.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace Engine {

Bool loadValueFile(const String& file_name, cValueStore& store) {
  lastErrorText().clear();
  iResourceManager* resources = iResourceManager::instance();
  if (!resources) {
    // Without the cache (tools, early start-up) the document is read directly.
    const cXML doc(file_name);
    store.merge(doc);
    return lastErrorText().empty() && doc.getChildrenCount() > 0;
  }
  cXML* doc = resources->getXML(file_name);
  if (!doc) return false;
  store.merge(*doc);
  const Bool good = lastErrorText().empty() && doc->getChildrenCount() > 0;
  // The document is not kept: the next reader sees the file as it is then.
  resources->removeResource(toLowerAscii(file_name));
  delete doc;
  return good;
}

Bool loadValueFile(iFile& file, const String& name, cValueStore& store) {
  try {
    const cXML doc(&file, name);
    store.merge(doc);
    return doc.getChildrenCount() > 0;
  } catch (const cString<String>& error) {
    logMessage("(EE) XML error: %s, filename: %s.", error.c_str(), name.c_str());
    return false;
  }
}

}  // namespace Engine
