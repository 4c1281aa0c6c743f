/*
 * Implements the shared file helpers. readFile loads a whole file as bytes, and writeFileAtomic
 * writes a part file beside the target and renames it into place. cOutputs sends each write
 * through writeFileAtomic below its folder and records the names for the manifest.
 */
#include "files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace DataKit {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw cFileError("cannot open " + path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw cFileError("cannot read " + path);
  return bytes;
}

void writeFileAtomic(const std::string& path, const std::string& bytes) {
  const std::filesystem::path target(path);
  std::error_code error;
  // A folder that cannot be made is not reported here; opening the part file then fails and the
  // write throws "cannot write".
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      throw cFileError("cannot write " + path);
    }
  }
  // The part file is removed on failure so none is left beside the target.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw cFileError("cannot rename " + temporary + " to " + path);
  }
}

void cOutputs::write(const std::string& relative, const std::string& bytes) {
  if (!m_names.insert(relative).second) throw cFileError(relative + " is written twice");
  writeFileAtomic(m_folder + "/" + relative, bytes);
}

void cOutputs::writeManifest(const std::string& path) const {
  std::string text;
  // m_names is a std::set, so the manifest is sorted and lists each name once.
  for (const std::string& name : m_names) text += name + "\n";
  writeFileAtomic(path, text);
}

}  // namespace DataKit
