// The kit's library object and its factory.
#include <algorithm>
#include <fstream>
#include <utility>

#include "budget.h"
#include "library_core.h"
#include "pyro_file.h"

namespace PyroParticles {
namespace {

// A file of the local file system, for LoadEffectFileFromPath.
class CLocalFileIO : public IPyroFileIO {
 public:
  explicit CLocalFileIO(const char* path) : m_in(path, std::ios::binary) {}
  bool isOpen() const { return m_in.is_open(); }
  int Read(void* buffer, int size) override {
    m_in.read(static_cast<char*>(buffer), size);
    return static_cast<int>(m_in.gcount());
  }
  int Write(const void*, int) override { return 0; }
  std::int64_t Seek(std::int64_t offset, int origin) override {
    m_in.clear();
    m_in.seekg(offset, origin == kSeekCurrent ? std::ios::cur : origin == kSeekEnd ? std::ios::end : std::ios::beg);
    return Tell();
  }
  std::int64_t Tell() override { return m_in ? static_cast<std::int64_t>(m_in.tellg()) : -1; }

 private:
  std::ifstream m_in;
};

class CPyroParticleLibrary : public IPyroParticleLibrary {
 public:
  explicit CPyroParticleLibrary(std::uint32_t flags) : m_core(std::make_shared<LibraryCore>()) {
    m_core->flags = flags;
  }

  int GetBatchQuadCapacity() const override { return kBatchQuadCapacity; }

  void Init(PyroGraphics::IDevice* device, IPyroBitmapsFileLoader* loader, ImageDecoder decoder) override {
    m_core->loader = loader;
    m_core->decoder = std::move(decoder);
    m_core->device = device;
    m_core->batch.create(device);
  }

  std::unique_ptr<IPyroFile> LoadEffectFile(IPyroFileIO* file) override {
    EffectReading reading;
    EffectFileContent content = read(file, reading);
    return std::make_unique<CPyroFile>(m_core, std::move(content), reading.memory);
  }

  std::unique_ptr<IPyroFile> LoadEffectFileFromPath(const char* path) override {
    const std::string name = path ? path : "";
    CLocalFileIO file(name.c_str());
    if (!file.isOpen()) throw CPyroException("Unable to open .pyro file '" + name + "'");
    EffectReading reading;
    std::size_t size = 0;
    EffectFileContent content = read(&file, reading, &size);
    if (reading.used != size) throw CPyroException("Invalid or corrupted .pyro file '" + name + "'");
    return std::make_unique<CPyroFile>(m_core, std::move(content), reading.memory);
  }

  void FlushBatch() override { m_core->batch.flush(); }

  void ReleaseDeviceObjects() override {
    m_core->batch.release();
    // The device and the atlas loader may go now; files and emitters still
    // alive then draw nothing and give nothing back.
    m_core->device = nullptr;
    m_core->loader = nullptr;
  }

  void SetRandomSeed(std::uint32_t seed) override {
    m_core->seed = seed;
    m_core->emittersMade = 0;
  }

  void SetDrawScale(float scale) override {
    const double largest = scale > 1.0f ? scale : 1.0;
    m_core->areaBound = static_cast<std::int64_t>(static_cast<double>(kMaxLibraryArea) / (largest * largest));
  }

  bool TakeLimited() override {
    if (std::exchange(m_core->roomShort, false)) noteRoomTakers(*m_core);
    return std::exchange(m_core->limitedSinceAsked, false);
  }
  std::uint64_t GetBirthsTried() const override { return m_core->birthsTried; }

 private:
  // The file's content; its bytes (*size of them) are held only while it is
  // read.
  EffectFileContent read(IPyroFileIO* file, EffectReading& reading, std::size_t* size = nullptr) {
    const std::vector<std::uint8_t> bytes = readAll(file);
    if (size) *size = bytes.size();
    reading.memoryElsewhere = m_core->effectMemory;
    return readEffectFile(bytes.data(), bytes.size(), &reading);
  }

  // The whole file, within what is left of kMaxEffectFileBytes; a file whose
  // size says it is larger is refused before it is read. The bytes read
  // count for good, up to the limit and never past it: the byte that finds
  // a file longer than what was left only shows that it is.
  std::vector<std::uint8_t> readAll(IPyroFileIO* file) {
    std::vector<std::uint8_t> bytes;
    if (!file) return bytes;
    std::size_t& read = m_core->effectFileBytes;
    const std::size_t limit = kMaxEffectFileBytes - read;
    bool withOthers = read > 0;
    const std::int64_t start = file->Tell();
    const std::int64_t end = file->Seek(0, kSeekEnd);
    if (start >= 0 && end >= start) {
      file->Seek(start, kSeekStart);
      const std::uint64_t size = static_cast<std::uint64_t>(end - start);
      withOthers = size <= kMaxEffectFileBytes;
      if (size > limit) refuseEffectFileBytes(withOthers);
      // And the byte that finds the end: the buffer is never moved, and the
      // file is asked for all of it at once (a pack's entry then inflates
      // straight into it).
      bytes.reserve(static_cast<std::size_t>(size) + 1);
    }
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
      const std::size_t at = bytes.size();
      const std::size_t room = bytes.capacity() > at ? bytes.capacity() - at : kChunk;
      const std::size_t chunk = std::min(limit - at + 1, room);
      bytes.resize(at + chunk);
      const int got = file->Read(bytes.data() + at, static_cast<int>(chunk));
      const std::size_t kept = got > 0 ? std::min(static_cast<std::size_t>(got), chunk) : 0;
      bytes.resize(at + kept);
      read += kept;
      if (bytes.size() > limit) {
        read = kMaxEffectFileBytes;
        refuseEffectFileBytes(withOthers);
      }
      if (got <= 0) break;
    }
    return bytes;
  }

  std::shared_ptr<LibraryCore> m_core;
};

}  // namespace

std::unique_ptr<IPyroParticleLibrary> createLibrary(std::uint32_t version, std::uint32_t flags) {
  if (version != kPyroSdkVersion) {
    throw CPyroException("Pyro SDK version " + std::to_string(version) + " requested, this is version " +
                         std::to_string(kPyroSdkVersion));
  }
  return std::make_unique<CPyroParticleLibrary>(flags);
}

}  // namespace PyroParticles
