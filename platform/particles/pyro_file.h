#pragma once
// A loaded effect file: its shapes, textures and emitter prototypes.
#include <cstdint>
#include <memory>
#include <set>

#include "file_data.h"

namespace PyroParticles {

class CPyroFile : public IPyroFile {
 public:
  // Takes the content read from a file, which takes contentMemory as the
  // reader counted it, gets its atlases through the loader and prepares its
  // prototypes. Throws CPyroException (from the loader, or when the runtime's
  // part would take the library past kMaxEffectMemory).
  CPyroFile(std::shared_ptr<LibraryCore> core, EffectFileContent content, std::size_t contentMemory);

  void CreateTextures() override;
  void ReleaseTextures() override;
  int GetNumEmitters() const override;
  const IPyroParticleEmitterPrototype* GetEmitterPrototype(int index) const override;
  std::unique_ptr<IPyroParticleEmitter> CreateEmitter(const char* name) override;
  const EffectFileContent& GetContent() const override { return m_data->content; }
  bool TakeLimited() override;

 private:
  // The shapes' runtime records, each knowing the shape that draws it.
  void makeShapes();
  // The frames of the shapes the layers draw (of every shape that draws
  // others too with kLibraryKeepUnusedShapes): at most one list per atlas
  // picture and per layer's shape id, so the frames listed follow the bytes
  // read rather than the shapes that repeat a picture or an id.
  void loadShapes(const std::set<std::int32_t>& usedIds, const ShapeIndex& index);
  // Counts this file's embedded pictures in the library's budgets. Throws
  // CPyroException, before any is decoded, when their headers give more
  // pixels than kMaxEmbeddedPixels or they are more than kMaxEmbeddedFrames,
  // alone or with the other files' pictures.
  void countEmbeddedPictures();
  void createTexture(ShapeRuntime& shape, std::size_t index);

  std::shared_ptr<FileData> m_data;
};

}  // namespace PyroParticles
