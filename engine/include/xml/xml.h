#pragma once
// XML documents. The document object is the root element itself (the
// top-level element's tag is not kept). A cXML is also a resource (kind XML)
// that the resource manager caches by file name; readers only query it.
// Its elements live in one storage it owns: attribute names and tags stored
// once, values and texts packed in one buffer, elements in one array.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/types.h"
#include "files/file_bytes.h"
#include "resource/hold_budget.h"
#include "resource/resource.h"
#include "xml/xml_element.h"

namespace Engine {

class cFileReader;
class iFile;

// What one document may hold and what reading it may cost. The bounds lie
// far above any document the game ships (the largest: 27 KB, 571
// elements, 1,447 attributes, 78 distinct tags and names, 7,790 units of
// text) or writes (a profile or settings file of at most 1 MiB: some
// 44,000 elements and 131,000 attributes at the most); a document past one
// is refused whole. Tests and fuzzers give small ones.
struct XMLReadLimits {
  // The file as stored; a larger one is not read at all.
  std::uint64_t bytes = kFileSlackBytes;
  UInt elements = 1u << 18;
  UInt attributes = 1u << 19;
  // Distinct tags and attribute names.
  UInt names = 1u << 12;
  // UTF-16 units of the texts, the attribute values and the names.
  UInt units = 1u << 22;
  // What the text parser may hold at once (its buffer, which holds a piece
  // of markup until it has seen all of it, a start tag's attributes, the
  // declarations of a document type).
  std::size_t parser_bytes = std::size_t{8} << 20;
  // A file is read whole up to `whole` bytes, else in pieces of `piece`
  // bytes; text reaches the parser in pieces of `piece` bytes.
  std::uint64_t whole = 1u << 20;
  std::size_t piece = 1u << 20;
};

class cXML : public cXMLElement, public cResource {
 public:
  // Limits of untrusted documents: the units kept of each piece of text
  // (a compact wide string, one piece of character data from the parser).
  static constexpr UInt kMaxTextUnits = 65536;
  static constexpr UInt kMaxDepth = 256;

  // How a document read by name is held. Charged: to the budget of what the
  // game holds, as every document of the data set, which the resource
  // manager caches for the run. OwnBound: the player's own files and the
  // start's own documents (settings, constants), each read once and let go,
  // bounded by kOwnBoundBytes of file and never charged, so that nothing
  // else the game holds can keep them from being read.
  enum class eHold { Charged, OwnBound };
  // The bound of an OwnBound document's file: no smaller than the bound of
  // any file the settings or the profile store write.
  static constexpr std::uint64_t kOwnBoundBytes = 1 << 20;

  // An empty element (resource name empty).
  cXML();
  // Loads the file through the file manager; never throws. A failure is
  // logged "(EE) XML error: <text>, filename: <name>." and left in
  // lastErrorText(); the tree keeps what was read before the error, or
  // nothing when the document went past a bound of XMLReadLimits or
  // memory ran out. A Charged document's tree is charged to the budget of
  // what the game holds, by the file's size before a byte is parsed and by
  // its tree after: past it, the document is empty, the budget's line is
  // the one logged and lastErrorText() says so.
  explicit cXML(const String& file_name, eHold hold = eHold::Charged);
  // XML text in memory (no compact form); a failure only sets lastErrorText().
  cXML(const void* data, UInt size);
  // Reads an open file; a failure throws cString<String> with the error.
  cXML(iFile* file, const String& name);
  ~cXML() override;
  cXML(const cXML&) = delete;
  cXML& operator=(const cXML&) = delete;

  // One function for both bases: releasing a document never lowers its
  // reference count.
  Bool release() override;
  eResourceType getType() const override { return RT_XML; }

  // Reads a whole file (text, or compact when the first byte is '>') into
  // this document, in place of what it held. False with `error` set on
  // failure; a document past a bound of `limits` is refused and the
  // document left empty. A file of more than `limits.whole` bytes is read
  // in pieces, so the document holds its tree and not the file's bytes
  // (the bytes after the compact form's end are not read at all).
  Bool parse(iFile* file, String& error, const XMLReadLimits& limits = XMLReadLimits());
  // Reads the compact form from `size` bytes in place of what the document
  // held. Every count is checked against the bytes left; returns the bytes
  // consumed, 0 with `error` set when the data are broken (the document then
  // keeps what was read).
  std::size_t readCompact(const void* data, std::size_t size, Bool top_level, String& error);
  // The bytes the document's storage holds: its tree, names and texts.
  std::size_t heldBytes() const;
  // The most heldBytes can come to for a file of `size` bytes within
  // `limits`: what a document is charged before it is parsed, so that one
  // the budget has no room for costs no parsing.
  static constexpr std::uint64_t kMostFileNameBytes = 4096;
  static std::uint64_t mostHeldFor(std::uint64_t size, const XMLReadLimits& limits = XMLReadLimits());
  // Writes the document in the compact form.
  Bool writeCompact(iFile* file, Bool top_level) const;
  // Writes the compact form into a file of the writable folder.
  Bool saveCompact(const String& file_name) const;

 private:
  Bool parseText(const char* data, std::size_t size, String& error, const XMLReadLimits& limits);
  // Text handed to the parser a piece at a time: `next` gives the next
  // piece and whether it is the last, false when it cannot be read.
  Bool parseText(const std::function<Bool(const char*& data, std::size_t& size, Bool& last)>& next, String& error,
                 const XMLReadLimits& limits);
  Bool parseInPieces(iFile& file, String& error, const XMLReadLimits& limits);
  // Takes `bytes` in place of the document's share of the budget; false,
  // the document emptied, its share as it was and the refusal in
  // lastErrorText(), past it.
  Bool chargeHeld(std::uint64_t bytes, const String& file_name);
  // parse, with memory running out failing this document alone.
  Bool parseHeld(iFile* file, String& error, const XMLReadLimits& limits);
  // The compact form from `file` when it is given, else from the bytes.
  std::size_t readCompactFrom(cFileReader* file, const void* data, std::size_t size, Bool top_level, String& error,
                              const XMLReadLimits& limits);
  // Empties the document: fresh storage, no attributes, children or text.
  XMLStore& clearContent();

  std::unique_ptr<XMLStore> m_store;
  cHoldCharge m_charge;
};

}  // namespace Engine
