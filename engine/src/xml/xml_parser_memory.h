#pragma once
// The memory of one text parse: the parser allocates through it, and it
// refuses what would take the parser past a ceiling, so no shape of markup
// (a start tag of a million attributes, a comment the parser must hold
// whole, the declarations of a document type) makes the parser hold more.
// The parser then stops with its out-of-memory error.
#include <cstddef>

// The system's expat is built with DTD support; this makes its header
// declare the entity amplification settings.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include "core/types.h"

namespace Engine {

class cXMLParserMemory {
 public:
  // A parser with no encoding given and no namespace processing, whose
  // allocations together stay within `ceiling` bytes. Made and freed on
  // one thread, as a scope: the last one made there is freed first.
  explicit cXMLParserMemory(std::size_t ceiling);
  // Frees the parser.
  ~cXMLParserMemory();
  cXMLParserMemory(const cXMLParserMemory&) = delete;
  cXMLParserMemory& operator=(const cXMLParserMemory&) = delete;

  // Null when not even the parser could be made.
  XML_Parser parser() const { return m_parser; }
  // Whether an allocation was refused for the ceiling.
  Bool refused() const { return m_refused; }
  std::size_t ceiling() const { return m_ceiling; }

 private:
  static void* allocate(std::size_t size);
  static void* reallocate(void* block, std::size_t size);
  static void release(void* block);
  // Counts `size` more bytes, false (counting nothing) past the ceiling.
  Bool take(std::size_t size);

  std::size_t m_ceiling;
  std::size_t m_held = 0;
  Bool m_refused = false;
  cXMLParserMemory* m_outer;
  XML_Parser m_parser = nullptr;
};

}  // namespace Engine
