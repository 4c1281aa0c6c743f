/*
 * Reads a file of tuning values into a group/key store once, at construction, and answers typed
 * lookups from that store. When a copy in the writable folder fails to parse, the store is emptied
 * and the shipped file is read instead. Text, vector and colour lookups only read. The numeric and
 * Bool lookups store the default's text for a missing key and always parse their result from the
 * stored text.
 */
#include "settings/constants.h"

#include <memory>

#include "files/file.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "settings/value_text.h"
#include "value_file.h"

namespace Engine {
namespace {

WString defaultText(Float value) { return formatFloat(value); }
WString defaultText(Int value) { return formatInt(value); }
WString defaultText(UInt value) { return formatUInt(value); }
WString defaultText(Bool value) { return formatBool(value); }

}  // namespace

cConstants::cConstants(const String& file_name) : m_file_name(file_name) {
  if (loadValueFile(m_file_name, m_groups)) return;
  // A copy in the writable folder that does not parse would take every
  // tuning value away (the frame limit first): the shipped file holds.
  iFileManager* files = iFileManager::instance();
  // The fallback applies only to a writable-folder copy. A shipped file that fails to parse has
  // nothing to fall back to.
  if (!files || !files->isWritableFile(toLowerAscii(m_file_name))) return;
  const std::unique_ptr<iFile> shipped(files->openShippedFile(m_file_name));
  if (!shipped) return;
  logMessage("(EE) Constants: the copy of '%s' in the writable folder does not parse; the shipped file is used.",
             m_file_name.c_str());
  // The store is emptied first, so keys from the failed copy never mix with the shipped file's
  // keys.
  m_groups = cValueStore();
  loadValueFile(*shipped, m_file_name, m_groups);
}

cConstants::~cConstants() = default;

Bool cConstants::getWString(const String& group, const String& key, WString& out) {
  // Unlike getWithDefault, a missing key here stores nothing and leaves out unchanged.
  return m_groups.get(group, key, out);
}

Bool cConstants::getString(const String& group, const String& key, String& out) {
  return m_groups.get(group, key, out);
}

Bool cConstants::getVector3(const String& group, const String& key, Vector3& out) {
  return m_groups.get(group, key, out);
}

Bool cConstants::getColor(const String& group, const String& key, DXColor& out) {
  return m_groups.get(group, key, out);
}

// A missing key stores the default's text; `out` is always read back from
// the stored text, so a Float default keeps only six significant digits.
template <class T>
Bool cConstants::getWithDefault(const String& group, const String& key, T& out, T default_value) {
  const WString* text = m_groups.find(group, key);
  const Bool present = text != nullptr;
  if (!present) {
    // touch creates the entry, so the next call finds it. For example, getInt("Game", "Fps", x,
    // 60) first returns false and stores "60", and a second call returns true.
    WString& stored = m_groups.touch(group, key);
    stored = defaultText(default_value);
    text = &stored;
  }
  // Both paths parse the same way, so a default and a value read from the file give equal results
  // for equal text.
  readStreamValue(*text, out);
  return present;
}

Bool cConstants::getFloat(const String& group, const String& key, Float& out, Float default_value) {
  return getWithDefault(group, key, out, default_value);
}

Bool cConstants::getULong(const String& group, const String& key, ULong& out, ULong default_value) {
  return getWithDefault(group, key, out, default_value);
}

Bool cConstants::getLong(const String& group, const String& key, Long& out, Long default_value) {
  return getWithDefault(group, key, out, default_value);
}

Bool cConstants::getUInt(const String& group, const String& key, UInt& out, UInt default_value) {
  return getWithDefault(group, key, out, default_value);
}

Bool cConstants::getInt(const String& group, const String& key, Int& out, Int default_value) {
  return getWithDefault(group, key, out, default_value);
}

Bool cConstants::getBool(const String& group, const String& key, Bool& out, Bool default_value) {
  return getWithDefault(group, key, out, default_value);
}

}  // namespace Engine
