#pragma once
// The built data set (bin/data) as the game sees it: files through the
// engine's file manager (pack first, then loose files), XML through the
// engine's reader, pictures through the engine's decoder, fonts through the
// game's font reader. Every XML file reached from the roots is read once;
// every attribute that names a file is kept as a reference.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "element.h"
#include "system/fontfile.h"

namespace Engine {
class cFileManager;
}

namespace DataCheck {

struct Reference {
  std::string from;       // the file that names it
  std::string path;       // the element naming it
  std::string attribute;  // the attribute holding the name
  std::string target;     // the file named
};

struct Picture {
  bool decoded = false;
  std::string error;
  unsigned width = 0;
  unsigned height = 0;
};

struct Font {
  bool parsed = false;
  cFontFile file;
  // Whether the code point has a glyph (a space always counts).
  bool holds(unsigned code) const;
};

struct StringEntry {
  std::string key;
  std::string text;
};

class cDataSet {
 public:
  // The data set of a program folder (<bin>/data: the pack and loose files),
  // and the roots the code opens found in the sources below <source>/src.
  cDataSet(const std::string& bin_folder, const std::string& source_folder);
  ~cDataSet();

  // The file names the design lists as roots, and those the game's code
  // names as literals (every one of them must exist).
  static const std::vector<std::string>& designRoots();
  const std::set<std::string>& codeRoots() const { return m_code_roots; }
  // Files whose reader exists but which no screen opens: never shipped.
  static const std::set<std::string>& notShipped();

  bool exists(const std::string& name) const;
  std::optional<std::vector<std::uint8_t>> bytes(const std::string& name) const;
  // The parsed document of a reached XML file; null when it is missing or
  // did not parse (see xmlError).
  const cElement* xml(const std::string& name) const;
  std::string xmlError(const std::string& name) const;
  // Every XML file read, by name.
  const std::map<std::string, std::unique_ptr<cElement>>& documents() const { return m_documents; }
  // Every element of every document, with its document's name.
  template <typename F>
  void walkAll(F&& visit) const {
    for (const auto& document : m_documents) {
      const std::string& file = document.first;
      document.second->walk([&](const cElement& e) { visit(file, e); });
    }
  }
  const std::vector<Reference>& references() const { return m_references; }
  const std::set<std::string>& reached() const { return m_reached; }

  const Picture& picture(const std::string& name) const;
  const Font& font(const std::string& name) const;

  // Entries of bin/data/default.pack as stored.
  const std::vector<std::string>& packEntries() const { return m_pack_entries; }
  const std::vector<StringEntry>& strings() const { return m_strings; }
  const std::string* translation(const std::string& key) const;

  // Reads an XML file found later (a world file) and follows its references.
  void reach(const std::string& name);

 private:
  void readXml(const std::string& name);
  void scanCode(const std::string& source_folder);
  void readPack(const std::string& bin_folder);
  void readStrings();

  std::unique_ptr<Engine::cFileManager> m_files;
  std::set<std::string> m_code_roots;
  std::map<std::string, std::unique_ptr<cElement>> m_documents;
  std::map<std::string, std::string> m_xml_errors;
  std::vector<Reference> m_references;
  std::set<std::string> m_reached;
  mutable std::map<std::string, Picture> m_pictures;
  mutable std::map<std::string, Font> m_fonts;
  std::vector<std::string> m_pack_entries;
  std::vector<StringEntry> m_strings;
  std::map<std::string, std::string> m_translations;
};

// Whether an attribute value names a data file (a known extension after a
// folder name).
bool namesFile(const std::string& value);
std::string extensionOf(const std::string& name);

}  // namespace DataCheck
