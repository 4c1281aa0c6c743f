// F1-F10: every file the game opens exists and reads through the engine's
// and the game's own readers.
#include <algorithm>

#include "checks.h"
#include "platform/particles/pyro.h"
#include "resource/pcmwave.h"
#include "resource/soundresource.h"
#include "sound/music.h"

namespace DataCheck {

namespace {

// A decoded picture wider or taller than this is an F3 error.
constexpr unsigned kMaxSide = 2048;
// A mask file must hold exactly this many bytes.
constexpr std::size_t kMaskBytes = 16 * 12;
constexpr int kWaveRate = 22050;
// In seconds; a looped wave shorter than this is an F6 error.
constexpr double kShortestLoop = 0.5;

// A design root that is absent only warns when no code opens it; a file the code opens but the
// data lacks is an error unless it is listed as not shipped. Parse errors are reported only for
// reached XML files that exist.
void checkRoots(const cDataSet& data, cFindings& f) {
  for (const std::string& name : cDataSet::designRoots())
    if (!data.exists(name) && !data.codeRoots().count(name))
      f.warning("F1", name, "", "not in the data set yet (no code opens it yet)");
  for (const std::string& name : data.codeRoots()) {
    if (!data.exists(name) && !cDataSet::notShipped().count(name))
      f.error("F1", name, "", "the game opens this file but the data set has none");
  }
  for (const std::string& name : data.reached()) {
    if (extensionOf(name) != "xml" || !data.exists(name)) continue;
    const std::string error = data.xmlError(name);
    if (!error.empty()) f.error("F1", name, "", "does not parse: " + error);
  }
}

void checkReferences(const cDataSet& data, cFindings& f) {
  for (const Reference& r : data.references())
    if (!data.exists(r.target)) f.error("F2", r.from, r.path, r.attribute + " names the missing file " + r.target);
}

void checkPictures(const cDataSet& data, cFindings& f) {
  for (const std::string& name : data.reached()) {
    if (extensionOf(name) != "png" || !data.exists(name)) continue;
    const Picture& p = data.picture(name);
    if (!p.decoded)
      f.error("F3", name, "", "does not decode: " + p.error);
    else if (p.width > kMaxSide || p.height > kMaxSide)
      f.error("F3", name, "", std::to_string(p.width) + " x " + std::to_string(p.height) + " is larger than 2048");
  }
}

// Checks that every frame of a rect lies inside its texture. rect "0 0 32 32" with frames 4 on a
// 128 x 64 picture ends at 0 + 4 * 32 = 128 and passes; frames 5 reaches 160 and fails. Elements
// without a texture or rect, or whose texture is missing or undecoded, are skipped.
void checkRects(const cDataSet& data, cFindings& f) {
  data.walkAll([&](const std::string& file, const cElement& e) {
    const std::string texture = e.get("texture");
    if (texture.empty() || !e.has("rect") || !data.exists(texture)) return;
    const Picture& p = data.picture(texture);
    if (!p.decoded) return;
    const auto rect = e.numbers("rect");
    if (!rect || rect->size() != 4) {
      f.error("F4", file, e.path(), "rect \"" + e.get("rect") + "\" is not four numbers");
      return;
    }
    // Frames below 1, or missing, count as one frame.
    const double frames = std::max(1.0, e.number("frames").value_or(1.0));
    const double x = (*rect)[0], y = (*rect)[1], w = (*rect)[2], h = (*rect)[3];
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + frames * w > p.width || y + h > p.height)
      f.error("F4", file, e.path(),
              "rect " + describe(*rect) + " x " + describe({frames}) + " frames lies outside " + texture + " (" +
                  std::to_string(p.width) + " x " + std::to_string(p.height) + ")");
  });
}

void checkFonts(const cDataSet& data, cFindings& f) {
  for (const std::string& name : data.reached()) {
    if (extensionOf(name) != "fnt" || !data.exists(name)) continue;
    const Font& font = data.font(name);
    if (!font.parsed) {
      f.error("F5", name, "", "the font reader refuses it (magic or counts)");
      continue;
    }
    const auto& glyphs = font.file.getGlyphs();
    // A range's glyphs run from firstGlyph to firstGlyph + (last - first); range 32-126 with
    // firstGlyph 0 needs at least 95 glyphs. A reversed range is also an error.
    for (const cFontFile::Range& r : font.file.getRanges())
      if (r.last < r.first || static_cast<std::size_t>(r.firstGlyph + (r.last - r.first)) >= glyphs.size())
        f.error("F5", name, "",
                "range " + std::to_string(r.first) + "-" + std::to_string(r.last) + " names glyphs beyond the " +
                    std::to_string(glyphs.size()) + " written");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const cFontFile::Glyph& g = glyphs[i];
      // The break reports each glyph at most once, for its first coordinate outside 0..1.
      for (float uv : {g.left, g.top, g.right, g.bottom})
        if (uv < 0.0f || uv > 1.0f) {
          f.error("F5", name, "", "glyph " + std::to_string(i) + " has a texture coordinate outside 0..1");
          break;
        }
    }
    // Characters 32-126 and 160-255 must each have a glyph; 127-159 are not required.
    for (unsigned c = 32; c <= 255; ++c)
      if ((c <= 126 || c >= 160) && !font.holds(c))
        f.error("F5", name, "", "no glyph for character " + std::to_string(c));
  }
  data.walkAll([&](const std::string& file, const cElement& e) {
    if (e.has("font") && e.get("texture").empty())
      f.error("F5", file, e.path(), "a font needs its texture (the renderer asks for it)");
  });
}

// The files the callers play looping: definitions with max_count of 1 and
// more, and the menu's music.
std::set<std::string> loopedFiles(const cDataSet& data) {
  // A sound without max_count counts 0 and is not looped; a looped sound adds its own filename and
  // that of every child.
  std::set<std::string> files;
  if (const cElement* sounds = data.xml("game/soundmanager.xml"))
    sounds->walk([&](const cElement& e) {
      if (e.tag() == "sound" && e.number("max_count").value_or(0) >= 1) {
        files.insert(e.get("filename"));
        for (const auto& variant : e.children()) files.insert(variant->get("filename"));
      }
    });
  if (const cElement* menu = data.xml("mainmenu/mainmenu.xml"))
    if (const cElement* music = menu->child("music")) files.insert(music->get("path"));
  return files;
}

void checkWaves(const cDataSet& data, cFindings& f) {
  const std::set<std::string> looped = loopedFiles(data);
  for (const std::string& name : data.reached()) {
    if (extensionOf(name) != "wav" || !data.exists(name)) continue;
    // Within the bound the game reads the file under.
    const Int bound = name.rfind("music/", 0) == 0 ? kMaxMusicFileBytes : Engine::cSoundResource::kMaxFileBytes;
    Engine::cPcmWave wave;
    if (!wave.load(name, bound)) {
      f.error("F6", name, "", "the engine's wave reader refuses it");
      continue;
    }
    if (wave.getFrequency() != kWaveRate || wave.getChannels() != 1)
      f.error("F6", name, "",
              std::to_string(wave.getFrequency()) + " Hz, " + std::to_string(wave.getChannels()) +
                  " channels (22,050 Hz mono expected)");
    // Bytes per frame: 16-bit mono gives 2, so a 22,050-byte body at 22,050 Hz lasts 22050 / 2 /
    // 22050 = 0.5 s and just passes. A zero frame size gives 0 s.
    const double frame_bytes = wave.getBits() / 8.0 * wave.getChannels();
    const double seconds = frame_bytes > 0 ? wave.getSize() / frame_bytes / wave.getFrequency() : 0.0;
    if (looped.count(name) && seconds < kShortestLoop)
      f.error("F6", name, "", "plays looping but lasts only " + describe({seconds}) + " s");
  }
}

void checkEffectFiles(const cDataSet& data, cFindings& f) {
  // Each atlas is read once; one that is missing or unreadable is stored as empty, so its error is
  // reported once and its shapes get no picture test.
  std::map<std::string, std::optional<PyroParticles::BitmapsAtlas>> atlases;
  for (const std::string& name : data.reached()) {
    if (extensionOf(name) != "pyro" || !data.exists(name)) continue;
    const auto bytes = data.bytes(name);
    PyroParticles::EffectFileContent content;
    try {
      content = PyroParticles::readEffectFile(bytes->data(), bytes->size());
    } catch (const std::exception& e) {
      f.error("F7", name, "", std::string("the effect reader refuses it: ") + e.what());
      continue;
    }
    // Only the newest format passes; an older or newer version is an error but its shapes are
    // still checked.
    if (content.version != PyroParticles::kNewestVersion)
      f.error("F7", name, "", "version " + std::to_string(content.version) + " (0x28000 expected)");
    if (content.emitters.empty()) f.error("F7", name, "", "holds no emitter");
    for (const PyroParticles::ShapeRecord& shape : content.shapes) {
      if (!shape.fromAtlas()) continue;
      auto it = atlases.find(shape.atlasName);
      if (it == atlases.end()) {
        std::optional<PyroParticles::BitmapsAtlas> atlas;
        if (const auto atlas_bytes = data.bytes(shape.atlasName)) {
          try {
            atlas = PyroParticles::readBitmapsAtlas(atlas_bytes->data(), atlas_bytes->size(), shape.atlasName);
          } catch (const std::exception& e) {
            f.error("F7", shape.atlasName, "", e.what());
          }
        } else {
          f.error("F7", name, "shape " + shape.name, "names the missing atlas " + shape.atlasName);
        }
        it = atlases.emplace(shape.atlasName, std::move(atlas)).first;
      }
      // A shape fails when its atlas loaded but has no entry of that name, or one with no frames.
      const PyroParticles::BitmapsAtlasEntry* entry = it->second ? it->second->find(shape.name.c_str()) : nullptr;
      if (it->second && (!entry || entry->frames == 0))
        f.error("F7", name, "shape " + shape.name, "has no picture in " + shape.atlasName);
    }
  }
}

void checkMasks(const cDataSet& data, cFindings& f) {
  for (const std::string& name : data.reached()) {
    if (extensionOf(name) != "mask" || !data.exists(name)) continue;
    const auto bytes = data.bytes(name);
    if (bytes->size() != kMaskBytes)
      f.error("F8", name, "", std::to_string(bytes->size()) + " bytes (16 x 12 = 192 expected)");
  }
}

// The effects name their atlas inside their files.
bool reachedIndirectly(const std::string& name) { return name == "particles/shapes.pba"; }

// Each pack entry must not lie under sys/ and must use only printable ASCII above the space with
// no upper-case letter: "Sounds/a b.wav" fails on both counts. Entries no file reaches only warn,
// except the shapes atlas, which the effect files name.
void checkPack(const cDataSet& data, cFindings& f) {
  for (const std::string& name : data.packEntries()) {
    if (name.rfind("sys/", 0) == 0) f.error("F10", "default.pack", name, "sys/ must stay loose beside the pack");
    const bool clean = std::all_of(name.begin(), name.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u > 32 && u < 127 && !(c >= 'A' && c <= 'Z');
    });
    if (!clean) f.error("F10", "default.pack", name, "file names are lower-case ASCII without spaces");
    if (!data.reached().count(name) && !reachedIndirectly(name))
      f.warning("F9", "default.pack", name, "no file of the game reaches it");
  }
}

}  // namespace

// The findings list keeps the order of these calls, file by file within each check.
void checkFiles(const cDataSet& data, cFindings& findings) {
  checkRoots(data, findings);
  checkReferences(data, findings);
  checkPictures(data, findings);
  checkRects(data, findings);
  checkFonts(data, findings);
  checkWaves(data, findings);
  checkEffectFiles(data, findings);
  checkMasks(data, findings);
  checkPack(data, findings);
}

}  // namespace DataCheck
