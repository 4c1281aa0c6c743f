#include "byte_reader.h"

#include <cstring>

#include "platform/particles/pyro_exception.h"

namespace PyroParticles {

void throwCorrupted(const std::string& detail) { throw CPyroException("Corrupted .pyro file: " + detail); }

const std::uint8_t* ByteReader::take(std::size_t count) {
  if (count > remaining()) {
    throw CPyroException("Archive serialization error: Cannot read " + std::to_string(count) + " bytes, " +
                         std::to_string(remaining()) + " readed");
  }
  const std::uint8_t* start = m_data + m_position;
  m_position += count;
  return start;
}

void ByteReader::read(void* out, std::size_t count) {
  const std::uint8_t* bytes = take(count);
  if (count > 0) std::memcpy(out, bytes, count);
}

std::uint32_t ByteReader::u32() {
  const std::uint8_t* b = take(4);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

std::int32_t ByteReader::i32() { return static_cast<std::int32_t>(u32()); }

float ByteReader::f32() {
  const std::uint32_t raw = u32();
  float value;
  std::memcpy(&value, &raw, sizeof value);
  return value;
}

bool ByteReader::b8() { return *take(1) != 0; }

std::string ByteReader::str() {
  std::size_t length = *take(1);
  if (length == 255) {
    const std::uint8_t* b = take(2);
    length = std::size_t{b[0]} | std::size_t{b[1]} << 8;
    if (length >= 0xFFFE) length = u32();
  }
  const std::uint8_t* text = take(length);
  return std::string(reinterpret_cast<const char*>(text), length);
}

std::vector<std::uint8_t> ByteReader::picture(std::size_t count) {
  if (count > remaining()) throw CPyroException("Error to read pyro image file");
  const std::uint8_t* start = take(count);
  return std::vector<std::uint8_t>(start, start + count);
}

std::size_t ByteReader::count(std::size_t minBytes, const char* what) {
  const std::int32_t value = i32();
  if (value < 0) throwCorrupted(std::string("negative ") + what + " count " + std::to_string(value));
  const std::size_t n = static_cast<std::size_t>(value);
  if (minBytes > 0 && n > remaining() / minBytes) {
    throwCorrupted(std::to_string(n) + " " + what + " cannot fit the " + std::to_string(remaining()) + " bytes left");
  }
  return n;
}

}  // namespace PyroParticles
