#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "core/cstring.h"
#include "files/file_manager.h"
#include "files/file_reader.h"
#include "log/log.h"
#include "xml/xml.h"
#include "xml_builder.h"
#include "xml_parser_memory.h"

namespace Engine {

namespace {

static_assert(std::is_same<XML_Char, UInt16>::value, "expat must deliver UTF-16 units (XML_UNICODE)");

std::size_t lengthOf(const XML_Char* text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  return length;
}

// One text parse: the builder of the document and the reason to stop, when
// a handler stopped the parse.
struct ParseState {
  XML_Parser parser = nullptr;
  cXMLBuilder* builder = nullptr;
  String abort_reason;
};

void stop(ParseState& state, const String& reason) {
  state.abort_reason = reason;
  XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* tag, const XML_Char** attributes) {
  ParseState& state = *static_cast<ParseState*>(data);
  cXMLBuilder& builder = *state.builder;
  if (builder.depth() >= cXML::kMaxDepth) {
    stop(state, "elements nested too deeply");
    return;
  }
  // The top element is the root itself; its tag is not kept.
  Bool within = true;
  if (builder.depth() == 0)
    builder.openRoot();
  else
    within = builder.open(tag);
  for (const XML_Char** pair = attributes; within && pair[0]; pair += 2)
    within = builder.attribute(pair[0], lengthOf(pair[0]), pair[1], lengthOf(pair[1]));
  if (!within) {
    stop(state, builder.exceeded());
    return;
  }
  builder.endAttributes();
}

void XMLCALL onEnd(void* data, const XML_Char*) { static_cast<ParseState*>(data)->builder->close(); }

void XMLCALL onText(void* data, const XML_Char* text, int length) {
  ParseState& state = *static_cast<ParseState*>(data);
  cXMLBuilder& builder = *state.builder;
  if (builder.depth() == 0) return;
  // Each piece keeps its first units only; expat hands text over in pieces
  // of a line or less, so a long text is kept up to the document's bound.
  if (!builder.text(text, std::min<std::size_t>(cXML::kMaxTextUnits, static_cast<std::size_t>(length))))
    stop(state, builder.exceeded());
}

}  // namespace

cXML::cXML() : cXMLElement(nullptr, 0), cResource(String()) { clearContent(); }

cXML::cXML(const String& file_name, eHold hold) : cXMLElement(nullptr, 0), cResource(file_name) {
  clearContent();
  iFileManager* files = iFileManager::instance();
  lastErrorText().clear();
  const std::unique_ptr<iFile> file(files ? files->openFile(file_name) : nullptr);
  String error;
  const LongLong size = file ? file->getSize() : 0;
  const Bool charged = hold == eHold::Charged;
  XMLReadLimits limits;
  if (!charged) limits.bytes = kOwnBoundBytes;
  if (!file && !lastErrorText().empty()) {
    // A listed file that cannot be opened (a damaged pack entry): the file
    // manager has logged why; the document is empty.
    lastErrorText() += ", filename: " + file_name;
  } else if (charged && !chargeHeld(mostHeldFor(size > 0 ? static_cast<std::uint64_t>(size) : 0), file_name)) {
    // Not parsed at all: a document naming many documents costs no parsing
    // past the budget.
  } else {
    const Bool parsed = parseHeld(file.get(), error, limits);
    if (!parsed) {
      lastErrorText() = error + ", filename: " + file_name;
      logMessage("(EE) XML error: %s.", lastErrorText().c_str());
    }
    // A document found broken keeps what its parsing was charged for as long
    // as it is held (more, where what it kept of its tree holds more), and
    // so does one whose tree does not fit (entities may grow a tree past
    // its file's charge): documents refused after their parse cost no more
    // parsing together than the budget lets good ones.
    const Bool recharge = charged && (parsed || heldBytes() > m_charge.bytes());
    const Bool kept = (!recharge || chargeHeld(heldBytes(), file_name)) && parsed;
    // An empty file is a valid empty document, and often an interrupted save.
    if (kept && size == 0) logMessage("(WW) XML file '%s' is empty.", file_name.c_str());
  }
}

Bool cXML::chargeHeld(std::uint64_t bytes, const String& file_name) {
  if (bytes == 0 || m_charge.take(bytes, file_name, eHeldKind::document)) return true;
  clearContent();
  lastErrorText() = "past the budget of what the game holds, filename: " + file_name;
  return false;
}

Bool cXML::parseHeld(iFile* file, String& error, const XMLReadLimits& limits) {
  try {
    return parse(file, error, limits);
  } catch (const std::bad_alloc&) {
    // Fails this document alone; the game goes on.
    clearContent();
    error = "out of memory";
    return false;
  }
}

cXML::cXML(const void* data, UInt size) : cXMLElement(nullptr, 0), cResource(String()) {
  clearContent();
  lastErrorText().clear();
  String error;
  if (!parseText(static_cast<const char*>(data), size, error, XMLReadLimits())) lastErrorText() = error;
}

cXML::cXML(iFile* file, const String& name) : cXMLElement(nullptr, 0), cResource(name) {
  clearContent();
  String error;
  if (!parse(file, error)) {
    lastErrorText() = error;
    throw cString<String>(error);
  }
}

cXML::~cXML() = default;

Bool cXML::release() { return true; }

XMLStore& cXML::clearContent() {
  m_store = std::make_unique<XMLStore>();
  m_store->file = getName();
  attachStore(m_store.get());
  return *m_store;
}

std::size_t cXML::heldBytes() const {
  const XMLStore& store = *m_store;
  std::size_t bytes = sizeof(XMLStore) + store.file.capacity();
  for (const WString& name : store.names) bytes += sizeof name + name.capacity() * sizeof(wchar_t);
  for (const String& tag : store.tags) bytes += sizeof tag + tag.capacity();
  bytes += (store.names.capacity() - store.names.size()) * sizeof(WString);
  bytes += (store.tags.capacity() - store.tags.size()) * sizeof(String);
  bytes += store.attributes.capacity() * sizeof(XMLStore::Attribute);
  bytes += store.units.capacity() * sizeof(UInt16);
  bytes += store.elements.capacity() * sizeof(cXMLElement);
  bytes += store.children.capacity() * sizeof(UInt);
  return bytes;
}

std::uint64_t cXML::mostHeldFor(std::uint64_t size, const XMLReadLimits& limits) {
  // Each element, attribute or unit of text takes at least a byte of the
  // file, and the store's arrays may have grown to twice what they use.
  const std::uint64_t element = sizeof(cXMLElement) + sizeof(UInt);
  const std::uint64_t attribute = sizeof(XMLStore::Attribute);
  // A unit is kept once as text, and a name's once more as a wide string
  // and as a tag.
  const std::uint64_t unit = sizeof(UInt16) + sizeof(wchar_t) + 1;
  // A name's strings, each at least as long as their short form.
  const std::uint64_t name = sizeof(WString) + sizeof(String) + 4 * sizeof(wchar_t) + 16;
  const std::uint64_t read = std::min(size, limits.bytes);
  const std::uint64_t names = name * std::min<std::uint64_t>(limits.names, read);
  const std::uint64_t by_size = std::max({element, attribute, unit}) * read + names;
  const std::uint64_t by_bounds =
      element * limits.elements + attribute * limits.attributes + unit * limits.units + name * limits.names;
  return sizeof(XMLStore) + kMostFileNameBytes + 2 * std::min(by_size, by_bounds);
}

Bool cXML::parse(iFile* file, String& error, const XMLReadLimits& limits) {
  lastErrorText().clear();
  if (!file) {
    error = "file object is null";
    return false;
  }
  const LongLong size = file->getSize();
  if (size > 0 && static_cast<std::uint64_t>(size) > limits.bytes) {
    // Not read at all: its parse alone would cost time in step with it.
    clearContent();
    error = "document larger than " + std::to_string(limits.bytes) + " bytes";
    return false;
  }
  if (size > 0 && static_cast<std::uint64_t>(size) > limits.whole) return parseInPieces(*file, error, limits);
  std::vector<char> data(static_cast<std::size_t>(size > 0 ? size : 0));
  if (!data.empty() && file->read(data.data(), static_cast<Int>(size)) != size) {
    error = "the file could not be read whole";
    return false;
  }
  if (!data.empty() && data[0] == '>')
    return readCompactFrom(nullptr, data.data(), data.size(), true, error, limits) != 0;
  return parseText(data.data(), data.size(), error, limits);
}

Bool cXML::parseInPieces(iFile& file, String& error, const XMLReadLimits& limits) {
  const std::size_t piece_bytes = std::max<std::size_t>(1, limits.piece);
  const std::uint64_t size = static_cast<std::uint64_t>(file.getSize());
  if (file.seek(0, 0) != 0) {
    error = "the file could not be read whole";
    return false;
  }
  std::vector<char> piece(piece_bytes);
  std::uint64_t taken = 0;
  const auto next = [&](const char*& data, std::size_t& length, Bool& last) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(piece_bytes, size - taken));
    if (file.read(piece.data(), static_cast<Int>(wanted)) != static_cast<Int>(wanted)) return false;
    taken += wanted;
    data = piece.data();
    length = wanted;
    last = taken == size;
    return true;
  };
  const char* first = nullptr;
  std::size_t length = 0;
  Bool last = false;
  if (!next(first, length, last)) {
    error = "the file could not be read whole";
    return false;
  }
  if (first[0] == '>') {
    cFileReader reader(file);
    return readCompactFrom(&reader, nullptr, 0, true, error, limits) != 0;
  }
  // The first piece is handed over again, then the others.
  Bool given = false;
  return parseText(
      [&](const char*& data, std::size_t& piece_size, Bool& final) {
        if (given) return next(data, piece_size, final);
        given = true;
        data = first;
        piece_size = length;
        final = last;
        return true;
      },
      error, limits);
}

Bool cXML::parseText(const char* data, std::size_t size, String& error, const XMLReadLimits& limits) {
  if (size == 0) {
    clearContent();
    return true;
  }
  if (size > limits.bytes) {
    clearContent();
    error = "document larger than " + std::to_string(limits.bytes) + " bytes";
    return false;
  }
  // In pieces, so the parser's buffer holds a piece and not the document.
  const std::size_t piece_bytes = std::max<std::size_t>(1, limits.piece);
  std::size_t given = 0;
  return parseText(
      [&](const char*& piece, std::size_t& length, Bool& last) {
        piece = data + given;
        length = std::min(piece_bytes, size - given);
        given += length;
        last = given == size;
        return true;
      },
      error, limits);
}

Bool cXML::parseText(const std::function<Bool(const char*& data, std::size_t& size, Bool& last)>& next, String& error,
                     const XMLReadLimits& limits) {
  // No namespace processing, and no handler for external entities: they are
  // never loaded.
  cXMLParserMemory memory(limits.parser_bytes);
  const auto past_memory = [&memory]() {
    return "more than " + std::to_string(memory.ceiling()) + " bytes of parser memory";
  };
  XML_Parser parser = memory.parser();
  if (!parser) {
    clearContent();
    error = memory.refused() ? past_memory() : String("out of memory");
    return false;
  }
  // Entity expansion is watched from 32 KiB of output on instead of expat's
  // 8 MiB: now that text is capped by the piece, a bomb must stop early.
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 32 * 1024);
  cXMLBuilder builder(*this, clearContent(), limits);
  ParseState state;
  state.parser = parser;
  state.builder = &builder;
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  Bool ok = true, read = true;
  for (Bool last = false; ok && !last;) {
    const char* piece = nullptr;
    std::size_t length = 0;
    read = next(piece, length, last);
    ok = read && XML_Parse(parser, piece, static_cast<int>(length), last) == XML_STATUS_OK && !memory.refused();
  }
  // Elements left open by an error keep what was read so far.
  builder.finish();
  if (!read) {
    error = "the file could not be read whole";
  } else if (!ok) {
    String reason = state.abort_reason;
    if (memory.refused())
      reason = past_memory();
    else if (reason.empty())
      reason = XML_ErrorString(XML_GetErrorCode(parser));
    error = reason + " line " + std::to_string(XML_GetCurrentLineNumber(parser)) + " char " +
            std::to_string(XML_GetCurrentColumnNumber(parser));
  }
  // A document past a bound keeps nothing.
  if (memory.refused() || !builder.exceeded().empty()) clearContent();
  return ok;
}

}  // namespace Engine
