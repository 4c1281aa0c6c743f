#include "pack_handles.h"

#include "pack_reader.h"

namespace Engine {

cPackHandles::~cPackHandles() {
  for (auto& pack : m_idle)
    for (void* zip : pack.second) unzClose(zip);
}

void* cPackHandles::take(const String& pack_path) {
  const auto found = m_idle.find(pack_path);
  if (found != m_idle.end() && !found->second.empty()) {
    void* zip = found->second.back();
    found->second.pop_back();
    return zip;
  }
  zlib_filefunc_def functions = packFileFunctions();
  return unzOpen2(pack_path.c_str(), &functions);
}

void cPackHandles::give(const String& pack_path, void* zip) {
  std::vector<void*>& idle = m_idle[pack_path];
  if (idle.size() < kMaxIdlePerPack) idle.push_back(zip);
  else unzClose(zip);
}

}  // namespace Engine
