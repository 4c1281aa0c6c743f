#pragma once
// File helpers shared by the data tools: whole-file reads, writes that never
// leave a half file behind, and the list of files a tool wrote (its
// manifest), which the build packs.
#include <set>
#include <stdexcept>
#include <string>

namespace DataKit {

class cFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws cFileError naming the path when the file cannot be read.
std::string readFile(const std::string& path);
// Writes to "<path>.part" and renames it over the path; creates folders.
void writeFileAtomic(const std::string& path, const std::string& bytes);

// Files a tool writes below one output folder, by their relative names.
class cOutputs {
 public:
  explicit cOutputs(std::string folder) : m_folder(std::move(folder)) {}
  // Writes the file and records its name; a name written twice is an error,
  // since two recipes would then fight over one file.
  void write(const std::string& relative, const std::string& bytes);
  const std::set<std::string>& names() const { return m_names; }
  const std::string& folder() const { return m_folder; }
  // One relative name a line, sorted.
  void writeManifest(const std::string& path) const;

 private:
  std::string m_folder;
  std::set<std::string> m_names;
};

}  // namespace DataKit
