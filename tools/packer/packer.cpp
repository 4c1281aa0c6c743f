// Makes a data pack: a zip archive of the given files, named by their paths
// relative to the source folder, with fixed dates so that the same data
// always give the same pack. An entry is deflated only when that saves a
// worthwhile share of its bytes; the rest (PNG, compressed sounds) are
// stored, so that the game does not inflate what barely shrinks.
//
// Usage: orv_packer <output.pack> <source folder> <relative name or @list>...
// A name beginning with '@' is a list file of names, one a line (a data
// tool's manifest). The names are packed sorted, each once.
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Deflated entries must come to at most this share of their size: below
// that margin the inflating costs the game more than the bytes it saves.
constexpr double kWorthwhileShare = 0.8;

bool worthDeflating(const std::string& bytes) {
  if (bytes.empty()) return false;
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<Bytef> deflated(size);
  if (compress2(deflated.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return true;
  return static_cast<double>(size) <= kWorthwhileShare * static_cast<double>(bytes.size());
}

// A zip without entries is its end-of-directory record alone.
bool writeEmptyPack(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const char record[22] = {'P', 'K', 5, 6};
  out.write(record, sizeof(record));
  return static_cast<bool>(out);
}

// Expands list files; false when one cannot be read.
bool collectNames(const std::vector<std::string>& arguments, std::set<std::string>& names) {
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument[0] != '@') {
      names.insert(argument);
      continue;
    }
    std::ifstream list(argument.substr(1));
    if (!list) {
      std::cerr << "orv_packer: cannot read the list " << argument.substr(1) << "\n";
      return false;
    }
    for (std::string line; std::getline(list, line);)
      if (!line.empty()) names.insert(line);
  }
  return true;
}

bool writePack(const std::string& path, const std::string& source, const std::set<std::string>& names) {
  if (names.empty()) return writeEmptyPack(path);
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) {
    std::cerr << "orv_packer: cannot create " << path << "\n";
    return false;
  }
  bool ok = true;
  for (const std::string& name : names) {
    std::string bytes;
    if (!readFile(source + "/" + name, bytes)) {
      std::cerr << "orv_packer: cannot read " << source << "/" << name << "\n";
      ok = false;
      break;
    }
    zip_fileinfo info = {};
    info.tmz_date.tm_year = 2000;
    info.tmz_date.tm_mday = 1;
    const bool deflate = worthDeflating(bytes);
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, deflate ? Z_DEFLATED : 0,
                            deflate ? Z_BEST_COMPRESSION : 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      std::cerr << "orv_packer: cannot write " << name << " into " << path << "\n";
      ok = false;
      break;
    }
  }
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: orv_packer <output.pack> <source folder> <relative name>...\n";
    return 2;
  }
  const std::string output = argv[1];
  std::set<std::string> names;
  if (!collectNames(std::vector<std::string>(argv + 3, argv + argc), names)) return 1;
  // Written beside the target and renamed, so a failed run leaves no half pack.
  const std::string temporary = output + ".part";
  if (!writePack(temporary, argv[2], names)) {
    std::remove(temporary.c_str());
    return 1;
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << "orv_packer: cannot rename " << temporary << " to " << output << "\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
