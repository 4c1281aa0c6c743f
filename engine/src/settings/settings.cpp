#include "settings/settings.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/cstring.h"
#include "files/file.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "log/log.h"
#include "math/color.h"
#include "math/convert.h"
#include "math/encoding.h"
#include "math/vector3.h"
#include "platform/message_box.h"
#include "settings/value_text.h"
#include "value_file.h"

namespace Engine {
namespace {

// The settings the engine and the game keep are some dozens of keys, a few
// kilobytes: a larger file holds what no exit of the game wrote. It is a
// damaged one, and is not read, which would cost start time and memory in
// step with its size.
const std::uint64_t kLargestFile = 1 << 20;

// The bytes of the file the text is written as: the byte-order mark, then
// two bytes a unit.
std::uint64_t fileBytes(const WString& text) { return 2 + 2 * std::uint64_t{text.size()}; }

// The text a value is stored as, the same as its setter's.
WString valueText(const DXColor& value) { return formatColor(value); }
WString valueText(const WString& value) { return value; }
WString valueText(const String& value) { return utf8ToWide(value); }
WString valueText(const Vector3& value) { return formatVector3(value); }
WString valueText(Float value) { return formatFloat(value); }
WString valueText(Int value) { return formatInt(value); }
WString valueText(UInt value) { return formatUInt(value); }
WString valueText(Bool value) { return formatBool(value); }

// An empty text is a value for the texts; for the other kinds it holds
// nothing (a key written empty by a damaged file).
Bool holdsValue(const WString&, const WString*) { return true; }
Bool holdsValue(const WString&, const String*) { return true; }
template <class T>
Bool holdsValue(const WString& text, const T*) {
  return !text.empty();
}

// The data folder's own file, which a start without the writable copy
// reads: what a damaged copy gives. Missing, the callers' values hold.
void loadShipped(const String& file_name, cValueStore& store) {
  iFileManager* files = iFileManager::instance();
  if (!files) return;
  const std::unique_ptr<iFile> shipped(files->openShippedFile(file_name));
  if (shipped) loadValueFile(*shipped, file_name, store);
}

Bool isWritableCopy(const String& file_name) {
  iFileManager* files = iFileManager::instance();
  return files && files->isWritableFile(toLowerAscii(file_name));
}

String describeFile(const String& file_name) {
  iFileManager* files = iFileManager::instance();
  return files ? files->describeFile(toLowerAscii(file_name)) : "'" + file_name + "'";
}

// Group and key names are narrow; each byte becomes one UTF-16 unit.
WString byteWiseWide(const String& name) {
  WString wide;
  wide.reserve(name.size());
  for (const char c : name) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

// One line: the declaration, then every group as an empty element whose
// attributes are its keys. Values are escaped so that any text reads back.
WString settingsText(const cValueStore& values) {
  WString text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
  for (const auto& [group, keys] : values.groups()) {
    text += L"<" + byteWiseWide(group) + L" ";
    for (const auto& [key, value] : keys) {
      text += byteWiseWide(key) + L"=\"" + xmlEscapeAttribute(value) + L"\" ";
    }
    text += L"/>";
  }
  text += L"</main>";
  return text;
}

}  // namespace

cSettings::cSettings(const String& file_name) : m_file_name(file_name) {
  const WritableCopy copy = checkWritableCopy(m_file_name, kLargestFile);
  if (copy.state == WritableCopy::eState::Unreadable) {
    // What a file the game cannot read holds is unknown: the defaults are
    // used and the file is kept as it is, as the profile store keeps its
    // files. The player is told, since the changes made in Options are then
    // not kept.
    m_unread = copy.where;
    logMessage(
        "(EE) Settings not loaded: %s cannot be read (%s); the defaults are used and it is not written over in "
        "this run.",
        m_unread.c_str(), copy.cause.c_str());
    Platform::showWarningBox("Settings not loaded",
                             "'" + m_file_name + "' cannot be read (" + copy.cause +
                                 ").\nThe game uses its default settings, and changes made in Options are not kept "
                                 "in this run.\nStart the game again once it can be read.");
    loadShipped(m_file_name, m_groups);
    return;
  }
  // A file no exit of the game wrote is a damaged one, as one that does not
  // parse: the defaults are used, and the exit writes the file anew. So is
  // one whose settings would be written larger than that: the game reads
  // back what it writes.
  String where = copy.where;
  String damage = copy.cause;
  Bool writable_copy = true;
  if (copy.state == WritableCopy::eState::Readable) {
    writable_copy = isWritableCopy(m_file_name);
    const Bool parsed = loadValueFile(m_file_name, m_groups) || !writable_copy;
    const std::uint64_t written = fileBytes(settingsText(m_groups));
    // A copy read as a whole keeps its own keys: one it lacks or holds
    // empty takes the caller's value, as the getters say.
    if (parsed && written <= kLargestFile) return;
    m_groups = cValueStore();
    where = describeFile(m_file_name);
    damage = !parsed ? String("it holds no settings the game can read")
                     : "its settings as the game writes them take " + std::to_string(written) +
                           " bytes, more than the " + std::to_string(kLargestFile) + " of any file it writes there";
  }
  logMessage("(EE) Settings file %s is damaged (%s); the defaults are used, and the file is written anew at exit.",
             where.c_str(), damage.c_str());
  if (writable_copy) loadShipped(m_file_name, m_groups);
}

cSettings::~cSettings() {
  // Told once, at the start.
  if (!m_unread.empty()) return;
  try {
    save();
  } catch (...) {
    logMessage("(EE) Settings: can't write '%s'.", m_file_name.c_str());
  }
}

// A key that is missing, or holds nothing, takes the caller's value: the
// file written at exit holds the values in effect, so a damaged file is
// rewritten whole.
template <class T>
Bool cSettings::getValue(const String& group, const String& key, T& out) {
  const WString* text = m_groups.find(group, key);
  if (text && holdsValue(*text, &out)) {
    m_used.set(group, key, *text);
    return m_groups.get(group, key, out);
  }
  const Bool present = text != nullptr;
  store(group, key, valueText(out));
  return present;
}

void cSettings::store(const String& group, const String& key, const WString& text) {
  m_groups.set(group, key, text);
  m_used.set(group, key, text);
}

Bool cSettings::getColor(const String& group, const String& key, DXColor& out) { return getValue(group, key, out); }
Bool cSettings::getWString(const String& group, const String& key, WString& out) { return getValue(group, key, out); }
Bool cSettings::getString(const String& group, const String& key, String& out) { return getValue(group, key, out); }
Bool cSettings::getVector3(const String& group, const String& key, Vector3& out) { return getValue(group, key, out); }
Bool cSettings::getFloat(const String& group, const String& key, Float& out) { return getValue(group, key, out); }
Bool cSettings::getULong(const String& group, const String& key, ULong& out) { return getValue(group, key, out); }
Bool cSettings::getLong(const String& group, const String& key, Long& out) { return getValue(group, key, out); }
Bool cSettings::getUInt(const String& group, const String& key, UInt& out) { return getValue(group, key, out); }
Bool cSettings::getInt(const String& group, const String& key, Int& out) { return getValue(group, key, out); }
Bool cSettings::getBool(const String& group, const String& key, Bool& out) { return getValue(group, key, out); }

void cSettings::setColor(const String& group, const String& key, const DXColor& value) {
  store(group, key, formatColor(value));
}
void cSettings::setWString(const String& group, const String& key, const WString& value) {
  store(group, key, value);
}
void cSettings::setString(const String& group, const String& key, const String& value) {
  store(group, key, utf8ToWide(value));
}
void cSettings::setVector3(const String& group, const String& key, const Vector3& value) {
  store(group, key, formatVector3(value));
}
void cSettings::setFloat(const String& group, const String& key, Float value) {
  store(group, key, formatFloat(value));
}
void cSettings::setULong(const String& group, const String& key, ULong value) {
  store(group, key, formatUInt(value));
}
void cSettings::setLong(const String& group, const String& key, Long value) {
  store(group, key, formatInt(value));
}
void cSettings::setUInt(const String& group, const String& key, UInt value) {
  store(group, key, formatUInt(value));
}
void cSettings::setInt(const String& group, const String& key, Int value) {
  store(group, key, formatInt(value));
}
void cSettings::setBool(const String& group, const String& key, Bool value) {
  store(group, key, formatBool(value));
}

// A file read within the bound can pass it only by what the run adds: the
// keys no caller asked for in this run (what a damaged or foreign file
// held) are then left out, so that the next start reads the file.
WString cSettings::buildText() const {
  WString text = settingsText(m_groups);
  const std::uint64_t whole = fileBytes(text);
  if (whole <= kLargestFile) return text;
  text = settingsText(m_used);
  if (fileBytes(text) > kLargestFile)
    throw cString<String>("'" + m_file_name + "' is not written: it would be " + std::to_string(fileBytes(text)) +
                          " bytes, more than the " + std::to_string(kLargestFile) + " a settings file may hold");
  logMessage("(WW) Settings: '%s' would be %s bytes, more than the %s a settings file may hold; the keys no part of "
             "the game used in this run are left out.",
             m_file_name.c_str(), std::to_string(whole).c_str(), std::to_string(kLargestFile).c_str());
  return text;
}

void cSettings::save() const {
  if (!m_unread.empty()) throw cString<String>(m_unread + " could not be read, so it is not written over");
  writeUtf16File(m_file_name, buildText());
}

}  // namespace Engine
