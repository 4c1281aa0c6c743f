/*
 * Loads an XML string table into a map from source text to translation, and writes a wide string
 * to a file at two bytes per character, low byte first. Reading needs both the file manager and
 * the resource manager; writing needs only the file manager.
 */
#include "string_table_file.h"

#include "files/file_manager.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace Engine {

void readStringTable(const String& file_name, std::map<WString, WString>& table) {
  iFileManager* files = iFileManager::instance();
  iResourceManager* resources = iResourceManager::instance();
  if (!files || !resources || !files->fileExists(file_name)) return;
  cXML* doc = resources->getXML(file_name);
  if (!doc) return;
  const UInt count = doc->getChildrenCount();
  for (UInt i = 0; i < count; ++i) {
    iXML* entry = nullptr;
    // A child that cannot be fetched ends the walk, so no entry after it is read.
    if (!doc->getChildAt(i, entry, nullptr)) break;
    WString text;
    WString translation;
    entry->getChildValue("text", text);
    entry->getChildValue("translation", translation);
    table[text] = translation;
  }
  doc->release();
}

void writeStringDump(const String& file_name, const WString& text) {
  String bytes;
  bytes.reserve(text.size() * 2);
  for (const wchar_t unit : text) {
    // Only the low 16 bits of each character are kept, low byte first: 0x0441 is written as 0x41
    // then 0x04.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  iFileManager* files = iFileManager::instance();
  if (!files) throw "No file manager.";
  files->saveFile(file_name, bytes.data(), static_cast<UInt>(bytes.size()));
}

}  // namespace Engine
