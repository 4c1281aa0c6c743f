// The effect tool: the recipes' faults it refuses, the data set's effects it
// makes (read back by the kit, every name the game plays present, one-run
// effects ending and endless ones lasting), and the program's output files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "recipe.h"
#include "test_support.h"

namespace {

using namespace PyroParticles;

// Returns readRecipes' error text, or "" when the recipe is accepted. The truncated last case
// shows that an XML parse failure is caught here too.
std::string recipeError(const std::string& text) {
  try {
    FxGen::readRecipes(*DataKit::parseXml(text, "fx.xml").root, "fx.xml");
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

// Reads the recipe file from the source tree, so the data-set tests follow its current content.
FxGen::EffectList dataSetEffects() {
  const std::string path = TestSupport::sourceDir() + "/data/fx/effects.xml";
  return FxGen::readRecipes(*DataKit::readXmlFile(path).root, path);
}

// Atlases that hold every picture asked for, in four frames.
class AnyPictureAtlas : public IPyroBitmapsFile, public IPyroBitmapsFileLoader {
 public:
  const char* GetName() const override { return "atlas"; }
  int GetFrameCount(const char*) const override { return 4; }
  // Every frame is reported as 32 × 32 over the whole 0..1 UV range with no texture, which is
  // enough for loading and simulation without graphics.
  PyroGraphics::ITexture* GetFrame(const char*, std::uint32_t, int* w, int* h, float* u0, float* v0, float* u1,
                                   float* v1) override {
    *w = *h = 32;
    *u0 = *v0 = 0;
    *u1 = *v1 = 1;
    return nullptr;
  }
  // Records each requested atlas name and serves them all from this object; the test later checks
  // which names were asked for.
  IPyroBitmapsFile* Load(const char* fileName, const char*) override {
    names.insert(fileName);
    return this;
  }
  // Nothing to free, since the object lives on the test's stack.
  void Release(IPyroBitmapsFile*) override {}
  std::set<std::string> names;
};

TEST(FxGenRecipes, FaultsAreRefusedNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"<effects><effect name='a' loop='-1'><layer/></effect></effects>", "fx.xml:1: <effects>: the atlas is missing"},
      {"<effects atlas='x'><effect name='a' loop='-1'><layer colour='ffffff'/></effect></effects>",
       "fx.xml:1: <layer>: unknown attribute 'colour'"},
      {"<effects atlas='x'><effect name='a' loop='-1'><layer life='0:1 0:2'/></effect></effects>",
       "fx.xml:1: <layer>: life: times must rise"},
      {"<effects atlas='x'><effect name='a' loop='-1'><layer size='big'/></effect></effects>",
       "fx.xml:1: <layer>: size: not a number"},
      {"<effects atlas='x'><effect name='a' loop='-1'><layer color='0:fff'/></effect></effects>",
       "fx.xml:1: <layer>: color: '0:fff' is not a colour rrggbb"},
      {"<effects atlas='x'>\n<effect name='a' loop='1'><layer rate='5'/></effect></effects>",
       "fx.xml:2: <effect>: 'a' emits for ever (no run) but plays 1 run(s): give it a run time or loop -1"},
      {"<effects atlas='x'><effect name='a' loop='0'><layer/></effect></effects>",
       "fx.xml:1: <effect>: loop: not -1 or a run count 1 to 10"},
      {"<effects atlas='x'><effect name='a' loop='11'><layer/></effect></effects>",
       "fx.xml:1: <effect>: loop: not -1 or a run count 1 to 10"},
      {"<effects atlas='x'><effect name='a' loop='2' period='10.5'><layer/></effect></effects>",
       "fx.xml:1: <effect>: period: not 0 to 10 seconds"},
      {"<effects atlas='x'><effect name='a' loop='-1'><layer/></effect>\n<effect name='a' loop='-1'><layer/></effect>"
       "</effects>",
       "fx.xml:2: <effect>: 'a' is listed twice"},
      {"<effects atlas='x'><effect name='a.b' loop='-1'><layer/></effect><effect name='a_b' loop='-1'><layer/>"
       "</effect></effects>",
       "fx.xml:1: <effect>: particles/a_b.pyro is made twice"},
      {"<effects atlas='x'><effect name='a'/></effects>", "fx.xml:1: <effect>: an emitter needs a layer"},
      {"<effects atlas='x'><effect name='a'><layer><shape/></layer></effect></effects>",
       "fx.xml:1: <shape>: unknown element"},
      {"<effects atlas='x'><effect name='a' position='1,2'><layer/></effect></effects>",
       "fx.xml:1: <effect>: position: not 'x y'"},
      {"<effects atlas='x'><effect", "fx.xml:1: "},
  };
  for (const auto& c : cases) {
    const std::string error = recipeError(c.text);
    // rfind at 0 makes this a prefix test, so the text after the expected prefix is not compared.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n -> " << error;
  }
}

TEST(FxGenRecipes, AttributesFillTheirSlots) {
  const FxGen::EffectList list = FxGen::readRecipes(
      *DataKit::parseXml("<effects atlas='particles/a.pba'><effect name='fx' loop='2' period='1.5' random='1' run='0.25' "
                      "seed='9' area='30 4' angle='1.5'><layer shape='dot' blend='add' burst='3' frames='life' "
                      "attached='1' align='1' color='0:ff8000 1:0000ff' alpha_life='0:1 1:0' smooth='1' "
                      "start_angle='0.5'/><layer/></effect></effects>",
                      "fx.xml")
           .root,
      "fx.xml");
  // Only the first layer names a shape, so one shape record is made; it keeps the atlas path and
  // the layer refers to it as id 1.
  const EffectFileContent content = FxGen::makeEffectFile(list.effects.at(0), list.atlas);
  ASSERT_EQ(content.shapes.size(), 1u);
  EXPECT_EQ(content.shapes[0].name, "dot");
  EXPECT_EQ(content.shapes[0].atlasName, "particles/a.pba");
  EXPECT_TRUE(content.shapes[0].fromAtlas());
  const EmitterRecord& emitter = content.emitters.at(0);
  EXPECT_EQ(emitter.name, "fx");
  // The run time is stored as raw bits in the integer values and read back with rawToFloat; the
  // seed is stored as the plain integer 9.
  EXPECT_EQ(rawToFloat(emitter.values[kEmitterRunTime]), 0.25f);
  EXPECT_EQ(emitter.values[kEmitterSeedSalt], 9u);
  // area "30 4" gives the width curve 30 at time 0.
  EXPECT_EQ(emitter.curves[kEmitterAreaWidth].valueAt(0), 30.0f);
  EXPECT_EQ(emitter.curves[kEmitterAngle].valueAt(0), 1.5f);
  const LayerRecord& layer = emitter.layers.at(0);
  EXPECT_TRUE(layer.hasShape);
  EXPECT_EQ(layer.shapeId, 1);
  EXPECT_TRUE(layer.additive);
  // blend "add" sets both additive and sourceAlpha.
  EXPECT_TRUE(layer.sourceAlpha);
  EXPECT_EQ(layer.values[kLayerBurst], 3u);
  EXPECT_EQ(layer.values[kLayerFrameMode], kFrameOverLife);
  // attached and align each set one flag bit, and the flags hold exactly those two.
  EXPECT_EQ(layer.flags, kLayerFollowsEmitter | kLayerAlignToMotion);
  // Colour keys are time:rrggbb with channels scaled by 255. At time 0, ff gives red 1.0 and 80
  // gives green 128/255; at time 1, ff gives blue 1.0.
  EXPECT_FLOAT_EQ(layer.curves[kLayerRed].valueAt(0), 1.0f);
  EXPECT_FLOAT_EQ(layer.curves[kLayerGreen].valueAt(0), 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(layer.curves[kLayerBlue].valueAt(1), 1.0f);
  EXPECT_TRUE(layer.curves[kLayerAlpha].smooth);
  EXPECT_EQ(layer.curves[kLayerStartAngle].valueAt(0), 0.5f);
  // A bare <layer/> has no shape and is not additive.
  EXPECT_FALSE(emitter.layers.at(1).hasShape);
  EXPECT_FALSE(emitter.layers.at(1).additive);
  // The list entry copies loop, period and random and names the file particles/<name>.pyro.
  const std::string listText = FxGen::makeEffectList(list);
  EXPECT_NE(listText.find("<effect name=\"fx\" filename=\"particles/fx.pyro\" loop=\"2\" period=\"1.5\" random=\"1\"/>"),
            std::string::npos);
}

TEST(FxGenDataSet, EveryEffectTheGamePlaysIsMade) {
  const char* names[] = {
      "weather_world_0", "weather_world_1", "box_exploding", "hit_soldier", "hit_ground", "hit_air", "parts_soldier",
      "parts_truck", "parts_car", "parts_tank_light", "parts_tank_heavy", "parts_troopcarrier", "parts_fighter",
      "parts_airship", "parts_bomber", "exploding_soldier", "exploding_technics_1", "exploding_technics_2",
      "enemy_in_fire", "hit_tower", "explode_tower", "next_mission_count_effect", "main_menu_sparkles",
      "main_menu_back_sparkles", "main_menu_explosions", "main_menu_fire_1", "main_menu_fire_2", "main_menu_flare",
      "mission_selector_expl", "next_mission_marker", "tower_smoke", "tower_fire", "beacon_smoke", "beacon_fire",
      "exhaust_smoke", "bolt_muzzle", "longshot_muzzle", "mortar_muzzle", "frost_muzzle", "harpoon_muzzle",
      "flak_muzzle", "storm_muzzle", "ember_jet", "lantern_glow", "ember_glow", "harpoon_trail", "flak_trail",
      "storm_trail", "banner_confetti", "banner_sparkle", "button_glint", "sounds/shop_star.wav",
      "sounds/shop_unlock.wav"};
  // Each listed name must be among the recipe file's effect names.
  std::set<std::string> made;
  for (const FxGen::EffectRecipe& effect : dataSetEffects().effects) made.insert(effect.name);
  for (const char* name : names) EXPECT_TRUE(made.count(name)) << name;
}

TEST(FxGenDataSet, EveryEffectReadsBackAndEachRunEndsOrLasts) {
  const FxGen::EffectList list = dataSetEffects();
  AnyPictureAtlas atlas;
  // Init is given this atlas as the loader, so loading an effect's shapes goes through Load and
  // GetFrame above.
  auto library = createLibrary(kPyroSdkVersion, kLibraryUntransformedVertices);
  library->Init(nullptr, &atlas);
  for (const FxGen::EffectRecipe& effect : list.effects) {
    const std::vector<std::uint8_t> bytes = writeEffectFile(FxGen::makeEffectFile(effect, list.atlas));
    CMemoryFileIO io(bytes);
    const std::unique_ptr<IPyroFile> file = library->LoadEffectFile(&io);
    // Writing, loading and writing again must give the same bytes, so reading and writing agree on
    // every field the tool emits.
    EXPECT_EQ(writeEffectFile(file->GetContent()), bytes) << effect.name;
    ASSERT_EQ(file->GetNumEmitters(), 1) << effect.name;
    file->CreateTextures();
    // The emitter is created from the name the loaded file's prototype carries.
    auto emitter = file->CreateEmitter(file->GetEmitterPrototype(0)->GetName());
    const float run = rawToFloat(file->GetContent().emitters[0].values[kEmitterRunTime]);
    float time = 0;
    bool everLived = false;
    // A run ends within 3 s after its emission stopped (the game restarts the
    // runs of a looping effect); an effect without a run still shows after 30 s.
    const bool endless = run <= 0;
    // An effect with a finite run that loops for ever must have a nonzero period between runs.
    EXPECT_TRUE(endless || effect.loop != -1 || effect.period) << effect.name << " loops without a pause";
    // 60 steps per second. An endless effect runs 30 × 60 = 1800 steps; a 0.25 s run gets (0.25 +
    // 3) × 60 = 195 steps.
    const int steps = endless ? 30 * 60 : static_cast<int>((run + 3.0f) * 60.0f);
    for (int i = 0; i < steps; ++i) {
      time += 1.0f / 60;
      emitter->AdvanceTo(time, 1.0f / 60, 0, 0, 0, true);
      everLived = everLived || emitter->HasParticles();
    }
    EXPECT_TRUE(everLived) << effect.name;
    // When the steps end, a finite run must have no particles left and an endless one must still
    // have some.
    EXPECT_EQ(emitter->HasParticles(), endless) << effect.name;
  }
  // Every effect's shapes came from one atlas file, and no other file was requested.
  EXPECT_EQ(atlas.names, std::set<std::string>{"particles/shapes.pba"});
}

TEST(FxGenDataSet, TheStagedAtlasHoldsEveryPictureTheEffectsName) {
  const FxGen::EffectList list = dataSetEffects();
  const std::string atlasPath = std::string(STAGE_DIR) + "/" + list.atlas;
  ASSERT_TRUE(TestSupport::fileExists(atlasPath)) << atlasPath;
  const std::string bytes = TestSupport::readFile(atlasPath);
  // Reads the atlas staged by the build; each shape any effect names must be in it with at least
  // one frame.
  const BitmapsAtlas atlas =
      readBitmapsAtlas(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), list.atlas);
  for (const FxGen::EffectRecipe& effect : list.effects) {
    for (const ShapeRecord& shape : FxGen::makeEffectFile(effect, list.atlas).shapes) {
      const BitmapsAtlasEntry* entry = atlas.find(shape.name.c_str());
      ASSERT_NE(entry, nullptr) << effect.name << " names " << shape.name;
      EXPECT_GT(entry->frames, 0u) << shape.name;
    }
  }
}

std::string fxgenCommand(const std::string& recipes, const std::string& folder) {
  // stderr goes to /dev/null, so the run with a missing recipe file stays quiet.
  return std::string(FXGEN_PROGRAM) + " --recipes " + recipes + " --out " + folder + " --manifest " + folder +
         "/effects.manifest 2>/dev/null";
}

TEST(FxGenProgram, WritesTheEffectListAndOneFilePerEffectAndListsThem) {
  const std::string folder = TestSupport::freshDir("fxgen");
  ASSERT_EQ(std::system(fxgenCommand(TestSupport::sourceDir() + "/data/fx/effects.xml", folder).c_str()), 0);
  const std::string listText = TestSupport::readFile(folder + "/particles/particles.xml");
  const std::string manifest = TestSupport::readFile(folder + "/effects.manifest");
  // Each manifest line ends with a newline, so the search for "name\n" matches whole lines only at
  // their end.
  EXPECT_NE(manifest.find("particles/particles.xml\n"), std::string::npos);
  for (const FxGen::EffectRecipe& effect : dataSetEffects().effects) {
    EXPECT_TRUE(TestSupport::fileExists(folder + "/" + effect.fileName)) << effect.fileName;
    EXPECT_NE(listText.find("filename=\"" + effect.fileName + "\""), std::string::npos) << effect.fileName;
    EXPECT_NE(manifest.find(effect.fileName + "\n"), std::string::npos) << effect.fileName;
  }
  // A missing recipe file must end the program with a nonzero status.
  EXPECT_NE(std::system(fxgenCommand(folder + "/missing.xml", folder).c_str()), 0);
}

}  // namespace
