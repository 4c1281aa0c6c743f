/*
 * Reads the effect format's primitives. Every read goes through take, which checks the bytes left
 * and advances the position, so a short file ends in the archive error rather than reading past
 * the end. Numbers are little-endian. Long strings and embedded pictures charge their memory to
 * hold, which refuses the file once its total, with what other files take, passes
 * kMaxEffectMemory.
 */
#include "byte_reader.h"

#include <algorithm>
#include <cstring>

#include "budget.h"
#include "platform/particles/pyro_exception.h"
#include "platform/particles/pyro_format.h"

namespace PyroParticles {
namespace {

// Texts up to this long live inside the string itself; longer ones take a
// block of their own.
constexpr std::size_t kTextInPlace = 15;

}  // namespace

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
  // The copy is skipped for zero bytes, so an empty read never passes memcpy its pointers.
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
  // A length byte of 255 escapes to a 16-bit length, and a value of 0xFFFE or more escapes again
  // to a 32-bit one: the bytes 255, 0x10, 0x00 give 16.
  if (length == 255) {
    const std::uint8_t* b = take(2);
    length = std::size_t{b[0]} | std::size_t{b[1]} << 8;
    if (length >= 0xFFFE) length = u32();
  }
  const std::uint8_t* text = take(length);
  // Only texts longer than kTextInPlace are charged, with one more byte for the terminating zero.
  if (length > kTextInPlace) hold(length + 1);
  return std::string(reinterpret_cast<const char*>(text), length);
}

std::vector<std::uint8_t> ByteReader::picture(std::size_t count) {
  const std::uint8_t* start = take(count);
  hold(count);
  return std::vector<std::uint8_t>(start, start + count);
}

void ByteReader::hold(std::size_t bytes) {
  // Clamped so that a total already past the limit cannot wrap: with 60 MiB taken elsewhere and 3
  // MiB held, 1 MiB is left.
  const std::size_t left = kMaxEffectMemory - std::min(kMaxEffectMemory, m_memoryElsewhere + m_held);
  // The flag is true when this file alone would still fit, which picks the refusal text that
  // blames the files together.
  if (bytes > left) refuseEffectMemory(m_held + bytes <= kMaxEffectMemory);
  m_held += bytes;
}

std::size_t ByteReader::count(std::size_t minBytes, const char* what, std::size_t recordBytes) {
  const std::int32_t value = i32();
  if (value < 0) throwCorrupted(std::string("negative ") + what + " count " + std::to_string(value));
  const std::size_t n = static_cast<std::size_t>(value);
  // Memory is charged for the records the bytes left can hold, not the count claimed. For 1000
  // records of at least 8 bytes with 80 bytes left, room gives 11 records, each charged
  // recordBytes.
  hold(room(n, minBytes) * recordBytes);
  return n;
}

}  // namespace PyroParticles
