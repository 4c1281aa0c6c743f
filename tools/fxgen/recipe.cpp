/*
 * Reads particle effect recipes from an XML tree and turns them into effect file contents and the
 * effects list. readRecipes walks the <effect> elements: readEffect takes the effect's attributes,
 * readLayers and readLayer read its layers, and readEmitter reads emitters nested inside layers,
 * which hold layers again. The attributes of each element go through a name-to-setter map built
 * for that element. apply runs that map, rejects unknown names and passes every setter the
 * element's smooth flag. makeEffectFile then walks the finished recipe tree with buildEmitter and
 * gives each distinct shape name one shape record shared by the whole file.
 */
#include "recipe.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace FxGen {
namespace {

using namespace PyroParticles;

using DataKit::cXmlElement;

// Messages take the form "file:line: <tag>: message", with the line of the element's start tag.
[[noreturn]] void fail(const std::string& fileName, const cXmlElement& element, const std::string& message) {
  throw std::runtime_error(fileName + ":" + std::to_string(element.line()) + ": <" + element.tag() + ">: " + message);
}

// Succeeds only when strtof used up the whole text and the result is finite, so "1.5x", "inf" and
// "nan" fail.
bool readFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return *end == '\0' && std::isfinite(out);
}

// Splits on any run of whitespace; blank text gives no words.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// A number or "time:value" pairs; throws std::invalid_argument.
Curve readCurve(const std::string& text, bool smooth) {
  // A single item without a colon becomes a constant curve; anything else must be keyed. "0:0
  // 0.5:1 1:0" gives three keys with the smooth flag on the curve, while "0.5:1 0.5:2" fails
  // because times must rise strictly.
  const std::vector<std::string> items = words(text);
  float value = 0;
  if (items.size() == 1 && items[0].find(':') == std::string::npos) {
    if (!readFloat(items[0], value)) throw std::invalid_argument("not a number");
    return Curve::constant(value);
  }
  if (items.empty()) throw std::invalid_argument("empty");
  Curve curve;
  curve.smooth = smooth;
  for (const std::string& item : items) {
    const std::size_t colon = item.find(':');
    float time = 0;
    if (colon == std::string::npos || !readFloat(item.substr(0, colon), time) ||
        !readFloat(item.substr(colon + 1), value)) {
      throw std::invalid_argument("'" + item + "' is not time:value");
    }
    if (!curve.keys.empty() && !(time > curve.keys.back().time)) throw std::invalid_argument("times must rise");
    curve.keys.push_back(CurveKey{time, value, {}});
  }
  return curve;
}

// "rrggbb" or "time:rrggbb" pairs, as three curves.
void readColour(const std::string& text, bool smooth, Curve& red, Curve& green, Curve& blue) {
  // Each colour is rewritten as time:decimal-rgb so that readCurve checks the times. A lone colour
  // gets time 0, so the curve is always keyed and keys[k] exists in all three channels. A 24-bit
  // value is below 2^24 and survives the float exactly. E.g. "ff8000" becomes "0:16744448" and
  // then red 1, green 128/255, blue 0.
  std::string pairs;
  for (const std::string& item : words(text)) {
    const std::size_t colon = item.find(':');
    const std::string time = colon == std::string::npos ? "0" : item.substr(0, colon);
    const std::string hex = colon == std::string::npos ? item : item.substr(colon + 1);
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
    if (hex.size() != 6 || *end != '\0') throw std::invalid_argument("'" + item + "' is not a colour rrggbb");
    pairs += time + ":" + std::to_string(rgb) + " ";
  }
  const Curve packed = readCurve(pairs, smooth);
  // Each channel first gets the packed curve's times and smooth flag; only the values are replaced
  // below.
  for (Curve* channel : {&red, &green, &blue}) *channel = packed;
  for (std::size_t k = 0; k < packed.keys.size(); ++k) {
    const auto rgb = static_cast<unsigned long>(packed.keys[k].value);
    red.keys[k].value = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    green.keys[k].value = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    blue.keys[k].value = static_cast<float>(rgb & 0xFF) / 255.0f;
  }
}

// "x y", kept as written for the effect list.
std::string readPoint(const std::string& text) {
  // Both numbers are checked but returned as written, so the list repeats the recipe's spelling.
  const std::vector<std::string> parts = words(text);
  float x = 0, y = 0;
  if (parts.size() != 2 || !readFloat(parts[0], x) || !readFloat(parts[1], y)) throw std::invalid_argument("not 'x y'");
  return parts[0] + " " + parts[1];
}

// Takes a decimal count from 0 to 100000; empty text fails.
std::uint32_t readCount(const std::string& text) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value > 100000) throw std::invalid_argument("not a count up to 100000");
  return static_cast<std::uint32_t>(value);
}

bool readFlag(const std::string& text) {
  if (text != "0" && text != "1") throw std::invalid_argument("not 0 or 1");
  return text == "1";
}

using Setter = std::function<void(const std::string& value, bool smooth)>;

// Applies every attribute through its setter; unknown attributes fail.
void apply(const cXmlElement& element, const std::map<std::string, Setter>& setters, const std::string& fileName) {
  // smooth is read before the loop, so it applies to every curve attribute whatever the attribute
  // order, and the loop skips it. A setter reports bad input by throwing std::invalid_argument,
  // which becomes a fail message prefixed with the attribute's name.
  bool smooth = false;
  try {
    smooth = element.has("smooth") && readFlag(element.get("smooth"));
  } catch (const std::invalid_argument& error) {
    fail(fileName, element, std::string("smooth: ") + error.what());
  }
  for (const auto& attribute : element.rawAttributes()) {
    const std::string& name = attribute.first;
    const std::string value = element.get(name);
    if (name == "smooth") continue;
    const auto setter = setters.find(name);
    if (setter == setters.end()) fail(fileName, element, "unknown attribute '" + name + "'");
    try {
      setter->second(value, smooth);
    } catch (const std::invalid_argument& error) {
      fail(fileName, element, name + ": " + error.what());
    }
  }
}

// Declared ahead because layers hold nested emitters and emitters hold layers.
EmitterRecipe readEmitter(const cXmlElement& element, const std::string& fileName);

LayerRecipe readLayer(const cXmlElement& element, const std::string& fileName) {
  LayerRecipe layer;
  LayerRecord& r = layer.record;
  // The name starts as "layer"; further down it gives way to the shape's name if no other name was
  // set.
  r = makeLayerRecord("layer");
  r.sourceAlpha = true;
  // curve(slot) makes a setter that parses the value into that curve slot. It captures r by
  // reference, which holds because the setters only run inside apply below.
  const auto curve = [&r](int slot) {
    return [&r, slot](const std::string& value, bool smooth) { r.curves[slot] = readCurve(value, smooth); };
  };
  const std::map<std::string, Setter> setters = {
      {"name", [&r](const std::string& value, bool) { r.name = value; }},
      {"shape", [&layer](const std::string& value, bool) { layer.shape = value; }},
      {"blend",
       [&r](const std::string& value, bool) {
         if (value != "alpha" && value != "add") throw std::invalid_argument("not alpha or add");
         r.additive = value == "add";
       }},
      {"burst", [&r](const std::string& value, bool) { r.values[kLayerBurst] = readCount(value); }},
      {"frames",
       [&r](const std::string& value, bool) {
         if (value != "random" && value != "life") throw std::invalid_argument("not random or life");
         // "life" steps through the frames over a particle's life, and "random" picks them at
         // random.
         r.values[kLayerFrameMode] = value == "life" ? kFrameOverLife : kFrameRandom;
       }},
      {"attached", [&r](const std::string& value, bool) { r.flags |= readFlag(value) ? kLayerFollowsEmitter : 0; }},
      {"align", [&r](const std::string& value, bool) { r.flags |= readFlag(value) ? kLayerAlignToMotion : 0; }},
      {"color",
       [&r](const std::string& value, bool smooth) {
         readColour(value, smooth, r.curves[kLayerRed], r.curves[kLayerGreen], r.curves[kLayerBlue]);
       }},
      {"rate", curve(kLayerRate)},
      {"life", curve(kLayerLife)},
      {"life_rand", curve(kLayerLifeRandom)},
      {"size", curve(kLayerSize)},
      {"size_rand", curve(kLayerSizeRandom)},
      {"size_life", curve(kLayerSizeOverLife)},
      {"speed", curve(kLayerSpeed)},
      {"speed_rand", curve(kLayerSpeedRandom)},
      {"speed_life", curve(kLayerSpeedOverLife)},
      {"cone", curve(kLayerCone)},
      {"gravity", curve(kLayerGravity)},
      {"wind", curve(kLayerWind)},
      {"spin", curve(kLayerSpin)},
      {"spin_rand", curve(kLayerSpinRandom)},
      {"start_angle", curve(kLayerStartAngle)},
      {"start_angle_rand", curve(kLayerStartAngleRandom)},
      {"alpha_life", curve(kLayerAlpha)},
  };
  apply(element, setters, fileName);
  // Only <emitter> children are allowed in a layer, each read recursively with its own layers.
  for (const cXmlElement* child : element.children()) {
    if (child->tag() != "emitter") fail(fileName, *child, "unknown element");
    layer.nested.push_back(readEmitter(*child, fileName));
  }
  if (r.name == "layer" && !layer.shape.empty()) r.name = layer.shape;
  return layer;
}

// The setters an <effect> and a nested <emitter> share.
std::map<std::string, Setter> emitterSetters(EmitterRecord& e) {
  // The same slot-to-setter pattern as in readLayer, writing into the emitter record passed in.
  const auto curve = [&e](int slot) {
    return [&e, slot](const std::string& value, bool smooth) { e.curves[slot] = readCurve(value, smooth); };
  };
  return {
      {"run",
       [&e](const std::string& value, bool) {
         float run = 0;
         if (!readFloat(value, run)) throw std::invalid_argument("not a number");
         // The run time is kept as raw bits; readEffect reads it back with rawToFloat.
         e.values[kEmitterRunTime] = floatToRaw(run);
       }},
      {"seed", [&e](const std::string& value, bool) { e.values[kEmitterSeedSalt] = readCount(value); }},
      {"area",
       [&e](const std::string& value, bool) {
         const std::vector<std::string> sides = words(value);
         float w = 0, h = 0;
         if (sides.size() != 2 || !readFloat(sides[0], w) || !readFloat(sides[1], h)) {
           throw std::invalid_argument("not 'width height'");
         }
         // The area is always stored as two constant curves, never keyed.
         e.curves[kEmitterAreaWidth] = Curve::constant(w);
         e.curves[kEmitterAreaHeight] = Curve::constant(h);
       }},
      {"angle", curve(kEmitterAngle)},
      {"alpha", curve(kEmitterAlpha)},
      {"rate_scale", curve(kEmitterRate)},
      {"size_scale", curve(kEmitterSize)},
  };
}

// Only <layer> children are allowed, and an emitter without any fails.
void readLayers(const cXmlElement& element, EmitterRecipe& emitter, const std::string& fileName) {
  for (const cXmlElement* child : element.children()) {
    if (child->tag() != "layer") fail(fileName, *child, "unknown element");
    emitter.layers.push_back(readLayer(*child, fileName));
  }
  if (emitter.layers.empty()) fail(fileName, element, "an emitter needs a layer");
}

// A nested emitter shares the effect's emitter setters but not its effect-only ones, so position,
// loop and the like are unknown attributes here. Its name defaults to "nested".
EmitterRecipe readEmitter(const cXmlElement& element, const std::string& fileName) {
  EmitterRecipe emitter;
  emitter.record = makeEmitterRecord("nested");
  std::map<std::string, Setter> setters = emitterSetters(emitter.record);
  setters["name"] = [&emitter](const std::string& value, bool) { emitter.record.name = value; };
  apply(element, setters, fileName);
  readLayers(element, emitter, fileName);
  return emitter;
}

EffectRecipe readEffect(const cXmlElement& element, const std::string& fileName) {
  EffectRecipe effect;
  EmitterRecord& e = effect.emitter.record;
  // The emitter's name is filled in from the effect's name once the attributes are read.
  e = makeEmitterRecord("");
  std::map<std::string, Setter> setters = emitterSetters(e);
  setters["name"] = [&effect](const std::string& value, bool) { effect.name = value; };
  setters["position"] = [&effect](const std::string& value, bool) { effect.position = readPoint(value); };
  setters["offset"] = [&effect](const std::string& value, bool) { effect.offset = readPoint(value); };
  setters["random"] = [&effect](const std::string& value, bool) { effect.random = readFlag(value); };
  setters["period"] = [&effect](const std::string& value, bool) {
    float period = 0;
    // The period is checked to lie in 0..10 seconds but kept as the text written.
    if (!readFloat(value, period) || period < 0 || period > 10) throw std::invalid_argument("not 0 to 10 seconds");
    effect.period = value;
  };
  setters["loop"] = [&effect](const std::string& value, bool) {
    char* end = nullptr;
    const long loop = std::strtol(value.c_str(), &end, 10);
    // Allows -1 or a count from 1 to 10; 0, empty text and trailing characters fail.
    if (value.empty() || *end != '\0' || loop < -1 || loop == 0 || loop > 10) {
      throw std::invalid_argument("not -1 or a run count 1 to 10");
    }
    effect.loop = static_cast<int>(loop);
  };
  apply(element, setters, fileName);
  if (effect.name.empty()) fail(fileName, element, "an effect needs a name");
  e.name = effect.name;
  // Two effects whose names map to the same file are rejected in readRecipes.
  effect.fileName = effectFileName(effect.name);
  readLayers(element, effect.emitter, fileName);
  // With no positive run time, a layer whose last rate key is above 0 keeps emitting, so the
  // effect must loop -1. E.g. run 0 with rate "0:10 1:5" and loop 1 fails.
  const bool endless = rawToFloat(e.values[kEmitterRunTime]) <= 0;
  bool emitsForEver = false;
  for (const LayerRecipe& layer : effect.emitter.layers) {
    const Curve& rate = layer.record.curves[kLayerRate];
    emitsForEver = emitsForEver || (endless && rate.keys.back().value > 0);
  }
  if (emitsForEver && effect.loop != -1) {
    fail(fileName, element, "'" + effect.name + "' emits for ever (no run) but plays " + std::to_string(effect.loop) +
                                " run(s): give it a run time or loop -1");
  }
  return effect;
}

}  // namespace

// Keeps lowercase letters, digits and '_' and turns every other byte into '_'; "Fire Big" becomes
// particles/_ire__ig.pyro.
std::string effectFileName(const std::string& effectName) {
  std::string base;
  for (char c : effectName) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    base += keep ? c : '_';
  }
  return "particles/" + base + ".pyro";
}

EffectList readRecipes(const cXmlElement& root, const std::string& fileName) {
  // The root takes only atlas and max_particles, and atlas is required.
  if (root.tag() != "effects") fail(fileName, root, "the recipes' root is <effects>");
  EffectList list;
  const std::map<std::string, Setter> setters = {
      {"atlas", [&list](const std::string& value, bool) { list.atlas = value; }},
      {"max_particles", [&list](const std::string& value, bool) { list.maxParticles = value; }},
  };
  apply(root, setters, fileName);
  if (list.atlas.empty()) fail(fileName, root, "the atlas is missing");
  std::set<std::string> names, files;
  for (const cXmlElement* child : root.children()) {
    if (child->tag() != "effect") fail(fileName, *child, "unknown element");
    EffectRecipe effect = readEffect(*child, fileName);
    // Both effect names and the file names derived from them must be unique.
    if (!names.insert(effect.name).second) fail(fileName, *child, "'" + effect.name + "' is listed twice");
    if (!files.insert(effect.fileName).second) fail(fileName, *child, effect.fileName + " is made twice");
    list.effects.push_back(std::move(effect));
  }
  return list;
}

namespace {

// The record of an emitter recipe with its layers and nested emitters; shapes
// are added to the file as layers first name them.
EmitterRecord buildEmitter(const EmitterRecipe& recipe, const std::string& atlas, EffectFileContent& content) {
  EmitterRecord emitter = recipe.record;
  for (const LayerRecipe& layer : recipe.layers) {
    LayerRecord record = layer.record;
    if (!layer.shape.empty()) {
      // Id 0 means the shape is not yet in the file. Ids run from 1 in the order shapes are added,
      // and the search covers shapes added by nested emitters too, since content is shared.
      std::int32_t id = 0;
      for (const ShapeRecord& shape : content.shapes) {
        if (shape.name == layer.shape) id = shape.id;
      }
      if (id == 0) {
        ShapeRecord shape;
        shape.name = layer.shape;
        shape.id = id = static_cast<std::int32_t>(content.shapes.size()) + 1;
        shape.flags = kShapeFromAtlas;
        shape.atlasName = atlas;
        content.shapes.push_back(shape);
      }
      record.hasShape = true;
      record.shapeId = id;
    }
    // Nested emitters are built after this layer's shape is added, so shape ids follow the recipe
    // depth-first.
    for (const EmitterRecipe& nested : layer.nested) record.nested.push_back(buildEmitter(nested, atlas, content));
    emitter.layers.push_back(std::move(record));
  }
  return emitter;
}

}  // namespace

EffectFileContent makeEffectFile(const EffectRecipe& recipe, const std::string& atlas) {
  EffectFileContent content;
  content.version = kNewestVersion;
  EmitterRecord emitter = buildEmitter(recipe.emitter, atlas, content);
  content.emitters.push_back(std::move(emitter));
  return content;
}

std::string makeEffectList(const EffectList& list) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<effects>\n  <particles";
  // max_particles is written only when the recipe gave it.
  if (!list.maxParticles.empty()) out << " max_particles=\"" << DataKit::escapeXml(list.maxParticles) << "\"";
  out << ">\n";
  for (const EffectRecipe& effect : list.effects) {
    // The file name needs no escaping because effectFileName yields only [a-z0-9_] between a fixed
    // prefix and suffix. loop is always written; the other attributes only when set, and random
    // only when true.
    out << "    <effect name=\"" << DataKit::escapeXml(effect.name) << "\" filename=\"" << effect.fileName << "\" loop=\""
        << effect.loop << "\"";
    if (effect.period) out << " period=\"" << DataKit::escapeXml(*effect.period) << "\"";
    if (effect.random) out << " random=\"1\"";
    if (effect.position) out << " position=\"" << DataKit::escapeXml(*effect.position) << "\"";
    if (effect.offset) out << " offset=\"" << DataKit::escapeXml(*effect.offset) << "\"";
    out << "/>\n";
  }
  out << "  </particles>\n</effects>\n";
  return out.str();
}

}  // namespace FxGen
