#include "settings/strings.h"

#include "log/log.h"
#include "math/encoding.h"
#include "settings/constants.h"
#include "string_table_file.h"

namespace Engine {
namespace {

const char* const kTableFile = "sys/strings.xml";
const char* const kDumpFile = "strdubp.xml";
const wchar_t* const kMissingMarker = L"!!!!!!!";

// The copy handed out for a text without an entry.
WString& missingText() {
  static WString text;
  return text;
}

}  // namespace

cStringManager::cStringManager() {
  if (iConstants* constants = iConstants::instance()) {
    constants->getBool("game", "DumpStrings", m_dump_strings, false);
  }
  readStringTable(kTableFile, m_translations);
}

cStringManager::~cStringManager() {
  if (!m_dump_strings) return;
  try {
    writeStringDump(kDumpFile, buildDumpText());
  } catch (...) {
    logMessage("(EE) Strings: can't write '%s'.", kDumpFile);
  }
}

const WString& cStringManager::translate(const WString& text) {
  if (text.empty()) return text;
  const auto found = m_translations.find(text);
  if (found != m_translations.end()) return found->second;
  WString& missing = missingText();
  missing = text;
  if (m_dump_strings) {
    missing = kMissingMarker + text;
    m_translations[text] = missing;
    m_untranslated.insert(text);
  }
  return missing;
}

// The table's own format, so that the dump can become a table. Texts are
// escaped: an unescaped '<' or '&' would make the file unreadable.
WString cStringManager::buildDumpText() const {
  WString text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
  for (const WString& source : m_untranslated) {
    const WString escaped = xmlEscapeAttribute(source);
    text += L"<s>\n<text>" + escaped + L"</text>\n<translation>" + escaped + L"</translation>\n</s>";
  }
  text += L"</Strings>";
  return text;
}

}  // namespace Engine
