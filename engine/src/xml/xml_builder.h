#pragma once
// Builds a document's storage while a parser reads it. Elements open and
// close in document order; an element's attributes come right after it
// opens. Tags and attribute names are stored once; an element's texts and
// the list of its children (sorted by tag) go to the storage as one run
// each when it closes, so nothing is allocated per element. It counts what
// the document holds against the bounds of XMLReadLimits and takes nothing
// more once one is passed.
#include <cstddef>
#include <vector>

#include "xml/xml.h"
#include "xml_interned.h"
#include "xml_store.h"

namespace Engine {

class cXMLBuilder {
 public:
  cXMLBuilder(cXMLElement& root, XMLStore& store, const XMLReadLimits& limits);
  cXMLBuilder(const cXMLBuilder&) = delete;
  cXMLBuilder& operator=(const cXMLBuilder&) = delete;

  // Open elements, the root included.
  std::size_t depth() const { return m_open; }

  // The bound the document went past ("more than 262144 elements"); empty
  // while it is within them. The adding calls below return false once it
  // is set, and add nothing.
  const String& exceeded() const { return m_exceeded; }

  void openRoot();
  // A child of the innermost open element, its tag as bytes or as a
  // zero-terminated UTF-16 text.
  Bool open(const char* tag, std::size_t length);
  Bool open(const UInt16* tag);
  Bool attribute(const UInt16* name, std::size_t name_length, const UInt16* value, std::size_t value_length);
  // After the last attribute of the element just opened; a repeated name
  // keeps its first value.
  void endAttributes();
  Bool text(const UInt16* units, std::size_t count);
  void close();
  // Closes every element still open: a parse that stopped keeps what it read.
  void finish();

 private:
  cXMLElement& current();
  Bool openChild(UInt tag);
  void sortChildren(std::vector<UInt>& children) const;
  // Sets exceeded() to "more than <bound> <what>"; false.
  Bool exceed(UInt bound, const char* what);
  // Counts `count` more units held; false past the bound.
  Bool takeUnits(std::size_t count);
  // Counts a name or tag just looked up (`before`: the list's size before
  // it); false past a bound.
  Bool takeName(std::size_t before, std::size_t after, std::size_t length);

  cXMLElement& m_root;
  XMLStore& m_store;
  const XMLReadLimits& m_limits;
  String m_exceeded;
  std::size_t m_units = 0;
  std::size_t m_open = 0;
  UInt m_attributes_start = 0;
  // By depth: the open element (its index in the storage), its children so
  // far and its text so far. The root is the element at depth 0.
  std::vector<UInt> m_elements;
  std::vector<std::vector<UInt>> m_children;
  std::vector<std::vector<UInt16>> m_texts;
  cXMLInterned<WString> m_names;
  cXMLInterned<String> m_tags;
};

}  // namespace Engine
