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
#include "resource/resource.h"
#include "xml/xml_element.h"

namespace Engine {

class cFileReader;
class iFile;

// How a document file is read: whole up to `whole` bytes, else in pieces of
// `piece` bytes, refusing a piece of markup (a comment, a tag) that the
// parser must hold past `held` bytes before it has seen all of it. Tests
// and fuzzers give small ones.
struct XMLReadLimits {
  std::uint64_t whole = kFileSlackBytes;
  std::size_t piece = 1u << 20;
  std::uint64_t held = kFileSlackBytes;
};

class cXML : public cXMLElement, public cResource {
 public:
  // Limits of untrusted documents: the units kept of each piece of text
  // (a compact wide string, one piece of character data from the parser).
  static constexpr UInt kMaxTextUnits = 65536;
  static constexpr UInt kMaxDepth = 256;

  // An empty element (resource name empty).
  cXML();
  // Loads the file through the file manager; never throws. A failure is
  // logged "(EE) XML error: <text>, filename: <name>." and left in
  // lastErrorText(); the tree keeps what was read before the error.
  explicit cXML(const String& file_name);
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
  // failure. A large file is read in pieces, so the document holds its
  // tree and never the file's bytes (the bytes after the compact form's
  // end are not read at all).
  Bool parse(iFile* file, String& error, const XMLReadLimits& limits = XMLReadLimits());
  // Reads the compact form from `size` bytes in place of what the document
  // held. Every count is checked against the bytes left; returns the bytes
  // consumed, 0 with `error` set when the data are broken (the document then
  // keeps what was read).
  std::size_t readCompact(const void* data, std::size_t size, Bool top_level, String& error);
  // Writes the document in the compact form.
  Bool writeCompact(iFile* file, Bool top_level) const;
  // Writes the compact form into a file of the writable folder.
  Bool saveCompact(const String& file_name) const;

 private:
  Bool parseText(const char* data, std::size_t size, String& error);
  // Text handed to the parser a piece at a time: `next` gives the next
  // piece and whether it is the last, false when it cannot be read.
  Bool parseText(const std::function<Bool(const char*& data, std::size_t& size, Bool& last)>& next, String& error,
                 std::uint64_t held);
  Bool parseInPieces(iFile& file, String& error, const XMLReadLimits& limits);
  // The compact form from `file` when it is given, else from the bytes.
  std::size_t readCompactFrom(cFileReader* file, const void* data, std::size_t size, Bool top_level, String& error);
  // Empties the document: fresh storage, no attributes, children or text.
  XMLStore& clearContent();

  std::unique_ptr<XMLStore> m_store;
};

}  // namespace Engine
