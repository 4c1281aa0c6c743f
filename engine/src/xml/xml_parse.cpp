#include <algorithm>
// The system's expat is built with DTD support; this makes its header
// declare the entity amplification settings.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/cstring.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "math/encoding.h"
#include "xml/xml.h"

namespace Engine {

namespace {

static_assert(std::is_same<XML_Char, UInt16>::value, "expat must deliver UTF-16 units (XML_UNICODE)");

WString toWide(const XML_Char* text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  return WString(text, text + length);
}

// Tags are plain ASCII in practice: copied byte by byte, others converted.
String toNarrow(const XML_Char* text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  String out;
  out.reserve(length);
  for (const XML_Char* p = text; *p; ++p) {
    if (*p >= 0x80) {
      const WString wide = toWide(text);
      return utf16ToUtf8(wide.data(), wide.size());
    }
    out += static_cast<char>(*p);
  }
  return out;
}

// One text parse: the element receiving content and its ancestors. The
// character data of each open element gathers in a buffer of its depth and
// is stored once, when the element ends: one allocation per text instead of
// one per piece.
struct ParseState {
  XML_Parser parser = nullptr;
  cXML* root = nullptr;
  cXML* current = nullptr;
  std::vector<cXML*> stack;
  std::vector<std::vector<UInt16>> texts;  // by depth; reused
  String abort_reason;

  std::vector<UInt16>& text() { return texts[stack.size() - 1]; }
  void flushText() {
    std::vector<UInt16>& pending = text();
    if (!pending.empty()) current->appendText(pending.data(), pending.size());
    pending.clear();
  }
};

void XMLCALL onStart(void* data, const XML_Char* tag, const XML_Char** attributes) {
  ParseState& state = *static_cast<ParseState*>(data);
  if (state.stack.size() >= cXML::kMaxDepth) {
    state.abort_reason = "elements nested too deeply";
    XML_StopParser(state.parser, XML_FALSE);
    return;
  }
  if (state.stack.empty()) {
    // The top element is the root itself; its tag is not kept.
    state.stack.push_back(state.root);
  } else {
    state.stack.push_back(state.current);
    state.current = state.current->addChild(toNarrow(tag));
  }
  if (state.texts.size() < state.stack.size()) state.texts.resize(state.stack.size());
  for (const XML_Char** pair = attributes; pair[0]; pair += 2)
    state.current->setAttribute(toWide(pair[0]), toWide(pair[1]));
}

void XMLCALL onEnd(void* data, const XML_Char*) {
  ParseState& state = *static_cast<ParseState*>(data);
  if (state.stack.empty()) return;
  state.flushText();
  state.current = state.stack.back();
  state.stack.pop_back();
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
  ParseState& state = *static_cast<ParseState*>(data);
  if (state.stack.empty()) return;
  // Each piece keeps its first units only; expat hands text over in pieces
  // of a line or less, so a long text is kept whole.
  const std::size_t count = std::min<std::size_t>(cXML::kMaxTextUnits, static_cast<std::size_t>(length));
  std::vector<UInt16>& pending = state.text();
  pending.insert(pending.end(), text, text + count);
}

// A listed file can still fail to open (removed since it was listed, a
// damaged pack entry): that is a load error like a missing file, never an
// exception out of the loader.
std::unique_ptr<iFile> openForReading(const String& name, String& error) {
  iFileManager* files = iFileManager::instance();
  if (!files) return nullptr;
  try {
    return std::unique_ptr<iFile>(files->openFile(name));
  } catch (const cString<String>& text) {
    error = text;
  } catch (const cString<WString>& text) {
    error = utf16ToUtf8(text.data(), text.size());
  }
  return nullptr;
}

}  // namespace

cXML::cXML(const String& file_name) : cResource(file_name) {
  String error;
  const std::unique_ptr<iFile> file = openForReading(file_name, error);
  if (!error.empty() || !parse(file.get(), error)) {
    lastErrorText() = error + ", filename: " + file_name;
    logMessage("(EE) XML error: %s.", lastErrorText().c_str());
  }
}

cXML::cXML(const void* data, UInt size) : cResource(String()) {
  lastErrorText().clear();
  String error;
  if (!parseText(static_cast<const char*>(data), size, error)) lastErrorText() = error;
}

cXML::cXML(iFile* file, const String& name) : cResource(name) {
  String error;
  if (!parse(file, error)) {
    lastErrorText() = error;
    for (auto& child : m_child_elements) delete child.second;
    throw cString<String>(error);
  }
}

Bool cXML::parse(iFile* file, String& error) {
  lastErrorText().clear();
  if (!file) {
    error = "file object is null";
    return false;
  }
  const Int size = file->getSize();
  std::vector<char> data(static_cast<std::size_t>(size > 0 ? size : 0));
  if (!data.empty() && file->read(data.data(), size) != size) {
    error = "the file could not be read whole";
    return false;
  }
  if (!data.empty() && data[0] == '>') return readCompact(data.data(), data.size(), true, error) != 0;
  return parseText(data.data(), data.size(), error);
}

Bool cXML::parseText(const char* data, std::size_t size, String& error) {
  if (size == 0) return true;
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    error = "document too large";
    return false;
  }
  // No namespace processing, and no handler for external entities: they are
  // never loaded.
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) {
    error = "out of memory";
    return false;
  }
  // Entity expansion is watched from 32 KiB of output on instead of expat's
  // 8 MiB: now that text is capped by the piece, a bomb must stop early.
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 32 * 1024);
  ParseState state;
  state.parser = parser;
  state.root = this;
  state.current = this;
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  const Bool ok = XML_Parse(parser, data, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
  // Elements left open by an error keep the text read so far.
  while (!state.stack.empty()) {
    state.flushText();
    state.current = state.stack.back();
    state.stack.pop_back();
  }
  if (!ok) {
    const String reason =
        state.abort_reason.empty() ? String(XML_ErrorString(XML_GetErrorCode(parser))) : state.abort_reason;
    error = reason + " line " + std::to_string(XML_GetCurrentLineNumber(parser)) + " char " +
            std::to_string(XML_GetCurrentColumnNumber(parser));
  }
  XML_ParserFree(parser);
  return ok;
}

}  // namespace Engine
