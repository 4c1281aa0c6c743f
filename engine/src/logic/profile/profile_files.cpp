#include "profile_files.h"

#include <memory>

#include "core/cstring.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace Engine {
namespace ProfileFiles {
namespace {

iFileManager& fileManager() {
  iFileManager* files = iFileManager::instance();
  if (!files) throw "No file manager.";
  return *files;
}

// Every failure names the file: the file manager's text does, any other
// is given the name.
void save(const String& path, const String& bytes) {
  try {
    writeTextFile(path, bytes);
  } catch (const cString<String>&) {
    throw;
  } catch (...) {
    throw cString<String>("'" + path + "': " + describeCurrentException());
  }
}

}  // namespace

Bool exists(const String& path) {
  iFileManager* files = iFileManager::instance();
  return files && files->fileExists(path);
}

Bool read(const String& path, String& bytes) {
  std::unique_ptr<iFile> file(fileManager().openFile(path));
  if (!file) return false;
  const Int size = file->getSize();
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return size == 0 || file->read(&bytes[0], size) == size;
}

Bool isEmpty(const String& path) {
  if (!exists(path)) return false;
  std::unique_ptr<iFile> file(fileManager().openFile(path));
  return file && file->getSize() == 0;
}

void write(const String& path, const String& bytes) { save(path, bytes); }

// The current file is first copied to the backup, each through an atomic
// replace: at every moment both names hold complete files. Only a sound file
// is copied: a damaged one must never replace a good backup.
void writeKeepingBackup(const String& path, const String& bytes, SoundCheck sound) {
  String current;
  if (exists(path) && read(path, current)) {
    if (parses(current, sound))
      save(path + ".backup", current);
    else
      logMessage("(WW) Profile file '%s' is damaged; its backup '%s.backup' is kept.", path.c_str(), path.c_str());
  }
  save(path, bytes);
}

Bool parses(const String& text, SoundCheck sound) {
  if (text.empty()) return false;
  const cXML doc(text.data(), static_cast<UInt>(text.size()));
  return lastErrorText().empty() && (!sound || sound(doc));
}

void forget(const String& path) {
  if (iResourceManager* resources = iResourceManager::instance()) {
    resources->removeResource(toLowerAscii(path));
  }
}

void remove(const String& path) {
  forget(path);
  fileManager().deleteFile(path);
}

std::vector<String> list(const String& folder) {
  FileList names;
  fileManager().listWritableFiles(toLowerAscii(folder), names);
  for (String& name : names) name = getFileName(name);
  return names;
}

iXML* loadDocument(const String& path, String& error) {
  lastErrorText().clear();
  iXML* doc = nullptr;
  if (iResourceManager* resources = iResourceManager::instance()) {
    doc = resources->getXML(path);
  } else {
    doc = new cXML(path);
  }
  error = lastErrorText();
  return doc;
}

void dropDocument(const String& path, iXML* doc) {
  forget(path);
  delete doc;
}

}  // namespace ProfileFiles
}  // namespace Engine
