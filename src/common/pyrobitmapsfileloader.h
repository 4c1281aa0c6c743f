#pragma once
// Reads particle bitmaps atlases for the particle kit and shares them: the
// first Load of a file name reads it, later ones count, the last Release
// deletes it with its texture. A name that cannot be opened gives an atlas
// without pictures (logged once). The files it reads hold at most
// kMaxAtlasBytes together, so the effects' atlases cost a start no more
// whatever the writable folder holds.
#include <map>
#include <memory>

#include "common/pyrobitmapsfile.h"
#include "core/types.h"
#include "platform/particles/pyro.h"


class PyroBitmapsFileLoader : public PyroParticles::IPyroBitmapsFileLoader {
 public:
  explicit PyroBitmapsFileLoader(PyroParticles::PyroGraphics::IDevice* device, Int atlasBytes = kMaxAtlasBytes);
  ~PyroBitmapsFileLoader() override;

  // The picture name is not needed: a file holds all its pictures.
  PyroParticles::IPyroBitmapsFile* Load(const char* fileName, const char* pictureName) override;
  // A file this loader did not hand out is ignored.
  void Release(PyroParticles::IPyroBitmapsFile* file) override;

  // Files held, for tests.
  std::size_t getFileCount() const { return m_files.size(); }

 private:
  PyroParticles::PyroGraphics::IDevice* m_device;
  // What is left of the bytes the loader reads.
  Int m_bytes_left;
  // By file name: two names never share a file, even when they hash alike.
  std::map<String, std::unique_ptr<PyroBitmapsFile>> m_files;
};
