#pragma once
// A loaded effect file: its shapes, textures and emitter prototypes.
#include <memory>

#include "file_data.h"

namespace PyroParticles {

class CPyroFile : public IPyroFile {
 public:
  // Takes the content read from a file, gets its atlases through the loader
  // and prepares its prototypes. Throws CPyroException (from the loader).
  CPyroFile(std::shared_ptr<LibraryCore> core, EffectFileContent content);

  void CreateTextures() override;
  void ReleaseTextures() override;
  int GetNumEmitters() const override;
  const IPyroParticleEmitterPrototype* GetEmitterPrototype(int index) const override;
  std::unique_ptr<IPyroParticleEmitter> CreateEmitter(const char* name) override;
  const EffectFileContent& GetContent() const override { return m_data->content; }

 private:
  void loadShapes();
  // Counts this file's embedded pictures in the library's budget. Throws
  // CPyroException, before any is decoded, when their headers give more
  // pixels than the budget, alone or with the other files' pictures.
  void countEmbeddedPixels();
  void createTexture(ShapeRuntime& shape, std::size_t index);

  std::shared_ptr<FileData> m_data;
};

}  // namespace PyroParticles
