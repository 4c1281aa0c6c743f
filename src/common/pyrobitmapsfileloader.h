#pragma once
// Reads particle bitmaps atlases for the particle kit and shares them: the
// first Load of a file name reads it, later ones count, the last Release
// deletes it with its texture. A name that cannot be opened gives an atlas
// without pictures (logged once).
#include <map>
#include <memory>

#include "core/types.h"
#include "platform/particles/pyro.h"

class PyroBitmapsFile;

class PyroBitmapsFileLoader : public PyroParticles::IPyroBitmapsFileLoader {
 public:
  explicit PyroBitmapsFileLoader(PyroParticles::PyroGraphics::IDevice* device);
  ~PyroBitmapsFileLoader() override;

  // The picture name is not needed: a file holds all its pictures.
  PyroParticles::IPyroBitmapsFile* Load(const char* fileName, const char* pictureName) override;
  // A file this loader did not hand out is ignored.
  void Release(PyroParticles::IPyroBitmapsFile* file) override;

  // Files held, for tests.
  std::size_t getFileCount() const { return m_files.size(); }

 private:
  PyroParticles::PyroGraphics::IDevice* m_device;
  // By file name: two names never share a file, even when they hash alike.
  std::map<String, std::unique_ptr<PyroBitmapsFile>> m_files;
};
