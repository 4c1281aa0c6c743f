// The kit's library object and its factory.
#include <fstream>
#include <iterator>

#include "library_core.h"
#include "pyro_file.h"

namespace PyroParticles {
namespace {

// Largest effect file the library reads.
constexpr std::size_t kMaxEffectFileBytes = 64u << 20;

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
    const std::vector<std::uint8_t> bytes = readAll(file);
    return std::make_unique<CPyroFile>(m_core, readEffectFile(bytes.data(), bytes.size()));
  }

  std::unique_ptr<IPyroFile> LoadEffectFileFromPath(const char* path) override {
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) throw CPyroException(std::string("Unable to open .pyro file '") + (path ? path : "") + "'");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t used = 0;
    EffectFileContent content = readEffectFile(bytes.data(), bytes.size(), &used);
    if (used != bytes.size()) throw CPyroException(std::string("Invalid or corrupted .pyro file '") + path + "'");
    return std::make_unique<CPyroFile>(m_core, std::move(content));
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

 private:
  static std::vector<std::uint8_t> readAll(IPyroFileIO* file) {
    std::vector<std::uint8_t> bytes;
    if (!file) return bytes;
    constexpr int kChunk = 1 << 16;
    for (;;) {
      const std::size_t at = bytes.size();
      if (at >= kMaxEffectFileBytes) {
        throw CPyroException("Corrupted .pyro file: larger than " + std::to_string(kMaxEffectFileBytes >> 20) + " MiB");
      }
      bytes.resize(at + kChunk);
      const int got = file->Read(bytes.data() + at, kChunk);
      bytes.resize(at + static_cast<std::size_t>(got > 0 ? std::min(got, kChunk) : 0));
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
