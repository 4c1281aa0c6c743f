#pragma once
// What a file can need, as its loader's ContentBytes tells from its headers,
// read from the untrusted bytes as a file: a file cut to that much must load
// as the whole one does, or the bound would refuse a file its loader takes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/file_bytes.h"
#include "files/file_reader.h"
#include "memory_files.h"

namespace FuzzSupport {

inline std::size_t contentCut(const std::uint8_t* data, std::size_t size, const Engine::ContentBytes& content) {
  cMemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
  Engine::cFileReader reader(file);
  const std::uint64_t needed = content(reader);
  return needed < size ? static_cast<std::size_t>(needed) : size;
}

}  // namespace FuzzSupport
