/*
 * Loads the built data set in constructor order: source literals, pack entries, the string table,
 * then every design root and code root. reach marks each name once and reads XML files. Attribute
 * values that look like file names become References and are reached in turn, so the documents
 * read are everything reachable from the roots. Pictures and fonts are decoded only when asked
 * for, and cached, failures included. Lookups of unknown names give null, empty or nullopt.
 */
#include "dataset.h"

#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "files/file_bytes.h"
#include "files/file_manager.h"
#include "log/log.h"
#include "resource/image.h"
#include "xml/xml.h"

namespace DataCheck {

namespace fs = std::filesystem;

namespace {

// The extensions namesFile accepts; the source scan's pattern below lists its own, narrower set.
const std::set<std::string> kFileExtensions = {"xml", "png", "wav", "fnt", "mask", "pyro", "pba"};

}  // namespace

// The text after the last dot, or empty when there is none: "a/b.tar.png" gives "png", and a dot
// in a folder counts too, so "a.b/c" gives "b/c".
std::string extensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// A value needs a slash, no space and a known extension: "gfx/ui.png" qualifies, while "ui.png"
// and "gfx/my ui.png" do not.
bool namesFile(const std::string& value) {
  return value.find('/') != std::string::npos && value.find(' ') == std::string::npos &&
         kFileExtensions.count(extensionOf(value)) != 0;
}

// The first range holding the code decides the answer: its glyph index must lie inside the glyph
// table. For example, range 65..90 with firstGlyph 10 maps 'C' (67) to glyph 12. A code in no
// range is missing, except the space.
bool Font::holds(unsigned code) const {
  if (code == ' ') return true;
  for (const cFontFile::Range& r : file.getRanges())
    if (code >= r.first && code <= r.last) return r.firstGlyph + (code - r.first) < file.getGlyphs().size();
  return false;
}

const std::vector<std::string>& cDataSet::designRoots() {
  static const std::vector<std::string> roots = {"sys/constants.xml",
                                                 "sys/settings.xml",
                                                 "sys/strings.xml",
                                                 "common/fadeeffect.xml",
                                                 "common/notifications.xml",
                                                 "common/tooltip.xml",
                                                 "common/perks.xml",
                                                 "progressbar/progressbar.xml",
                                                 "particles/particles.xml",
                                                 "game/complexity.xml",
                                                 "game/dissolvings.xml",
                                                 "game/game.xml",
                                                 "game/worlds.xml",
                                                 "game/enemies.xml",
                                                 "game/bullets.xml",
                                                 "game/towers.xml",
                                                 "game/towers_hierarchy.xml",
                                                 "game/towerinfo.xml",
                                                 "game/towers_bar.xml",
                                                 "game/entrypointmarkers.xml",
                                                 "game/statistic.xml",
                                                 "game/healthbar.xml",
                                                 "game/digits.xml",
                                                 "game/next_attack.xml",
                                                 "game/soundmanager.xml",
                                                 "game/collect_hero_towers.xml",
                                                 "game/confirmation_sell.xml",
                                                 "game/confirmation_exit.xml",
                                                 "game/confirmation_restart.xml",
                                                 "game/confirmation_hero.xml",
                                                 "game/all_missions_completed.xml",
                                                 "game/in_game_menu.xml",
                                                 "game/game_over.xml",
                                                 "game/next_mission.xml",
                                                 "game/rateme.xml",
                                                 "help/tutorial.xml",
                                                 "splash/splash.xml",
                                                 "comics/comics.xml",
                                                 "comics/background.png",
                                                 "mainmenu/mainmenu.xml",
                                                 "mainmenu/confirmation_exit.xml",
                                                 "mainmenu/credits.xml",
                                                 "mainmenu/awards.xml",
                                                 "mainmenu/profile_create.xml",
                                                 "mainmenu/profiles.xml",
                                                 "mainmenu/achievements.xml",
                                                 "options/options.xml",
                                                 "options/confirmation.xml",
                                                 "options/fullscreen.xml",
                                                 "missionselector/selectionmanager.xml",
                                                 "shop/shop.xml",
                                                 "shop/freestars.xml"};
  return roots;
}

const std::set<std::string>& cDataSet::notShipped() {
  static const std::set<std::string> names = {"help/help.xml", "game/infostring.xml"};
  return names;
}

cDataSet::cDataSet(const std::string& bin_folder, const std::string& source_folder) {
  const std::string root = bin_folder + "/";
  m_files = std::make_unique<Engine::cFileManager>(std::wstring(root.begin(), root.end()), "pack", nullptr);
  scanCode(source_folder);
  readPack(bin_folder);
  readStrings();
  for (const std::string& name : designRoots()) reach(name);
  for (const std::string& name : m_code_roots) reach(name);
}

cDataSet::~cDataSet() = default;

// Every file name the game's sources hold as a literal is a file the game
// opens by that name.
void cDataSet::scanCode(const std::string& source_folder) {
  // Matches quoted lowercase literals with a slash and one of five extensions, such as
  // "game/worlds.xml", and capture 1 drops the quotes. Names with capitals or dashes, or ending in
  // .mask or .pyro, are not found.
  const std::regex literal("\"([a-z0-9_]+/[a-z0-9_./]+\\.(xml|png|wav|pba|fnt))\"");
  const fs::path src = fs::path(source_folder) / "src";
  // Without a src folder no code roots are recorded, and nothing reports it here.
  if (!fs::is_directory(src)) return;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
      m_code_roots.insert((*it)[1].str());
  }
}

// Only entry names are recorded. A pack that does not open leaves the list empty, which the file
// test asserts against.
void cDataSet::readPack(const std::string& bin_folder) {
  const std::string pack = bin_folder + "/data/default.pack";
  unzFile zip = unzOpen(pack.c_str());
  if (!zip) return;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    // The buffer is zero-filled and one byte shorter than its size is offered, so even a name cut
    // at 1023 characters stays terminated.
    char name[1024] = {};
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK)
      m_pack_entries.emplace_back(name);
  }
  unzClose(zip);
}

// Each <s> pairs its <text> key with its <translation>; a missing child gives an empty string.
// m_strings keeps every entry, while a repeated key in m_translations keeps the last text.
void cDataSet::readStrings() {
  const cElement* table = nullptr;
  // The table is reached first because xml() only returns documents that reach has read.
  reach("sys/strings.xml");
  table = xml("sys/strings.xml");
  if (!table) return;
  for (const cElement* s : table->children("s")) {
    const cElement* key = s->child("text");
    const cElement* text = s->child("translation");
    StringEntry entry{key ? key->text() : std::string(), text ? text->text() : std::string()};
    m_strings.push_back(entry);
    m_translations[entry.key] = entry.text;
  }
}

// The pointer refers into the map and stays valid while the data set lives; an unknown key gives
// null.
const std::string* cDataSet::translation(const std::string& key) const {
  const auto it = m_translations.find(key);
  return it == m_translations.end() ? nullptr : &it->second;
}

bool cDataSet::exists(const std::string& name) const { return m_files->fileExists(name); }

// nullopt covers both a name the file manager does not know and a failed read.
std::optional<std::vector<std::uint8_t>> cDataSet::bytes(const std::string& name) const {
  std::vector<std::uint8_t> out;
  if (!exists(name) || !Engine::readFileBytes(name, out)) return std::nullopt;
  return out;
}

// The insert both tests and marks the name, so a name seen before returns at once; this stops
// cycles such as a.xml naming b.xml naming a.xml. Names that are not XML, and missing files, are
// only recorded.
void cDataSet::reach(const std::string& name) {
  if (!m_reached.insert(name).second) return;
  if (extensionOf(name) == "xml" && exists(name)) readXml(name);
}

void cDataSet::readXml(const std::string& name) {
  // Clearing the error text first keeps an error left by an earlier read from being blamed on this
  // file.
  lastErrorText().clear();
  Engine::cXML document(name);
  const String error = lastErrorText();
  if (!error.empty()) {
    m_xml_errors[name] = error;
    return;
  }
  // A document with no children and no attributes is stored as an error like a parse failure, so
  // xml() returns null for it.
  if (document.getChildCount() == 0 && document.getAttributeCount() == 0) {
    m_xml_errors[name] = "the document is empty";
    return;
  }
  auto root = cElement::fromEngine(document, "", "");
  std::vector<Reference> found;
  // References are collected over the whole tree, in walk order, and reached only after the
  // document is stored.
  root->walk([&](const cElement& e) {
    for (const auto& [attribute, value] : e.attributes())
      if (namesFile(value)) found.push_back({name, e.path(), attribute, value});
  });
  m_documents[name] = std::move(root);
  for (const Reference& r : found) {
    m_references.push_back(r);
    reach(r.target);
  }
}

const cElement* cDataSet::xml(const std::string& name) const {
  const auto it = m_documents.find(name);
  return it == m_documents.end() ? nullptr : it->second.get();
}

std::string cDataSet::xmlError(const std::string& name) const {
  const auto it = m_xml_errors.find(name);
  return it == m_xml_errors.end() ? std::string() : it->second;
}

// The cache entry is made before decoding, so failures are cached as well. A missing file gives
// "missing", a zero size gives "no pixels", and a thrown C string becomes the error. Only the size
// is kept; the pixels are dropped.
const Picture& cDataSet::picture(const std::string& name) const {
  auto it = m_pictures.find(name);
  if (it != m_pictures.end()) return it->second;
  // Later insertions leave this std::map reference valid.
  Picture& picture = m_pictures[name];
  const auto data = bytes(name);
  if (!data) {
    picture.error = "missing";
    return picture;
  }
  try {
    std::unique_ptr<std::uint8_t[]> pixels;
    Engine::decodeMngImage(data->data(), static_cast<UInt>(data->size()), picture.width, picture.height, pixels);
    picture.decoded = picture.width > 0 && picture.height > 0;
    if (!picture.decoded) picture.error = "no pixels";
  } catch (const char* text) {
    picture.error = text;
  }
  return picture;
}

const Font& cDataSet::font(const std::string& name) const {
  auto it = m_fonts.find(name);
  if (it != m_fonts.end()) return it->second;
  Font& font = m_fonts[name];
  const auto data = bytes(name);
  // parsed is false both for a missing file and for a failed parse, and either outcome stays
  // cached.
  font.parsed = data && font.file.parse(*data);
  return font;
}

}  // namespace DataCheck
