/*
 * Builds RIFF wave bytes by hand in little-endian order, serves them from memory through a file
 * and a file manager, and supplies a fake audio device. wave nests riff, chunk and fmtBody, and
 * each takes its sizes from u16 and u32. The device's createSource uses up g_fake_source_limit.
 * Each FakeSource adds itself to fakeSources() when built and removes itself when destroyed, so a
 * test can find every live voice in creation order.
 */
#include "sound_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace SoundTest {

std::string u16(unsigned value) {
  return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)};
}

// The low half goes first, so u32(0x12345678) gives the bytes 78 56 34 12.
std::string u32(std::uint32_t value) { return u16(value & 0xFFFF) + u16(value >> 16); }

std::string chunk(const std::string& tag, const std::string& body) {
  return tag + u32(std::uint32_t(body.size())) + body;
}

// align is the bytes per frame: 2 channels of 16 bits give 4, so the byte-rate field is 44100 * 4
// = 176400. The resize pads the 16-byte body with zeros up to size.
std::string fmtBody(unsigned channels, std::uint32_t rate, unsigned bits, unsigned size) {
  const unsigned align = channels * bits / 8;
  std::string body = u16(1) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
  body.resize(size, '\0');
  return body;
}

// The RIFF size counts the four bytes of the WAVE tag as well as the chunks, hence the 4 +.
std::string riff(const std::string& chunks) { return "RIFF" + u32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

std::string wave(unsigned channels, std::uint32_t rate, unsigned bits, const std::string& samples) {
  return riff(chunk("fmt ", fmtBody(channels, rate, bits)) + chunk("data", samples));
}

std::string toneWave(unsigned frames) {
  std::string samples;
  for (unsigned i = 0; i < frames; ++i) samples += u16((i / 25) % 2 ? 0x2000 : 0xE000);
  return wave(1, 22050, 16, samples);
}

LongLong cMemoryFile::seek(LongLong offset, Int origin) {
  // Origin 0 counts from the start, 1 from the current position, and any other value from the end.
  // The result is clamped to [0, size], so a seek past either end stops there.
  const LongLong base = origin == 0 ? 0 : origin == 1 ? m_position : getSize();
  m_position = Int(std::clamp<LongLong>(base + offset, 0, getSize()));
  return m_position;
}

Int cMemoryFile::read(void* buffer, Int size) {
  const Int count = std::min(size, Int(m_bytes.size()) - m_position);
  std::memcpy(buffer, m_bytes.data() + m_position, std::size_t(count));
  m_position += count;
  return count;
}

Engine::iFile* cMemoryFileManager::openFile(const String& name) {
  const auto found = files.find(name);
  if (found == files.end()) return nullptr;
  ++opened;
  return new cMemoryFile(found->second);
}

void logToStderr() { setenv("ORVANTA_LOG", "stderr", 1); }

std::vector<FakeSource*>& fakeSources() {
  static std::vector<FakeSource*> sources;
  return sources;
}

int g_fake_source_limit = 1 << 30;

FakeSource::FakeSource() { fakeSources().push_back(this); }

FakeSource::~FakeSource() {
  auto& all = fakeSources();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Engine::iAudioSource* FakeDevice::createSource() {
  // Once the limit reaches zero, every later request gets null, which lets a test cap how many
  // voices the manager can make.
  if (g_fake_source_limit <= 0) return nullptr;
  --g_fake_source_limit;
  return new FakeSource();
}

Engine::iAudioDevice* makeFakeDevice() { return new FakeDevice(); }

}  // namespace SoundTest
