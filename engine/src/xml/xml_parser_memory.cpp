#include "xml_parser_memory.h"

#include <cstdint>
#include <cstdlib>

namespace Engine {

namespace {

// Each block starts with its size and its parse, so a block is given back
// to the count it was taken from. Sixteen bytes keep malloc's alignment.
struct alignas(16) BlockHeader {
  std::size_t size;
  cXMLParserMemory* owner;
};

// The innermost parse alive on this thread, which new blocks are counted
// to: expat's allocation functions take no context.
thread_local cXMLParserMemory* t_current = nullptr;

BlockHeader* headerOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

}  // namespace

cXMLParserMemory::cXMLParserMemory(std::size_t ceiling) : m_ceiling(ceiling), m_outer(t_current) {
  t_current = this;
  const XML_Memory_Handling_Suite suite = {allocate, reallocate, release};
  m_parser = XML_ParserCreate_MM(nullptr, &suite, nullptr);
}

cXMLParserMemory::~cXMLParserMemory() {
  if (m_parser) XML_ParserFree(m_parser);
  t_current = m_outer;
}

Bool cXMLParserMemory::take(std::size_t size) {
  if (size > m_ceiling - m_held) {
    m_refused = true;
    return false;
  }
  m_held += size;
  return true;
}

void* cXMLParserMemory::allocate(std::size_t size) {
  cXMLParserMemory* const memory = t_current;
  if (!memory || size > SIZE_MAX - sizeof(BlockHeader) || !memory->take(size)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!header) {
    memory->m_held -= size;
    return nullptr;
  }
  header->size = size;
  header->owner = memory;
  return header + 1;
}

void* cXMLParserMemory::reallocate(void* block, std::size_t size) {
  if (!block) return allocate(size);
  BlockHeader* header = headerOf(block);
  cXMLParserMemory* const memory = header->owner;
  const std::size_t old_size = header->size;
  if (size > old_size && (size > SIZE_MAX - sizeof(BlockHeader) || !memory->take(size - old_size))) return nullptr;
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
  if (!moved) {
    if (size > old_size) memory->m_held -= size - old_size;
    return nullptr;
  }
  if (size < old_size) memory->m_held -= old_size - size;
  moved->size = size;
  return moved + 1;
}

void cXMLParserMemory::release(void* block) {
  if (!block) return;
  BlockHeader* header = headerOf(block);
  header->owner->m_held -= header->size;
  std::free(header);
}

}  // namespace Engine
