/*
 * Builds the particle tests' inputs: a one-layer effect, effect files written with the kit's
 * writer, and an effect list naming each effect. It also makes the effects manager, created after
 * the engine starts and published through g_exploding_manager.
 */
#include "particle_fixture.h"

namespace ParticleTest {

EffectFileContent plainEffect(std::uint32_t burst, float life, float run, float rate) {
  LayerRecord layer = makeLayerRecord("layer");
  layer.values[kLayerBurst] = burst;
  layer.curves[kLayerLife] = Curve::constant(life);
  layer.curves[kLayerRate] = Curve::constant(rate);
  layer.curves[kLayerSize] = Curve::constant(8.0f);
  EmitterRecord emitter = makeEmitterRecord("fx");
  // The run time is stored as raw float bits.
  emitter.values[kEmitterRunTime] = floatToRaw(run);
  emitter.layers.push_back(layer);
  EffectFileContent content;
  content.emitters.push_back(emitter);
  return content;
}

void ParticleFixture::TearDown() {
  // The global is cleared before the manager is destroyed, so it is never left pointing at a freed
  // manager.
  g_exploding_manager = nullptr;
  m_manager.reset();
  SystemFixture::TearDown();
}

void ParticleFixture::writeEffectFile(const std::string& name, const EffectFileContent& content) {
  const std::vector<std::uint8_t> bytes = PyroParticles::writeEffectFile(content);
  write(name, std::string(bytes.begin(), bytes.end()));
}

void ParticleFixture::startWith(const std::vector<Effect>& effects, Bool recording) {
  std::string list = "<?xml version=\"1.0\"?>\n<effects>\n  <particles max_particles=\"4000\">\n";
  for (const Effect& effect : effects) {
    const std::string file = effect.file.empty() ? "particles/" + effect.name + ".pyro" : effect.file;
    list += "    <effect name=\"" + effect.name + "\" filename=\"" + file + "\" " + effect.attributes + "/>\n";
    // A file is written when the effect has emitters or no file was named. A named file with empty
    // content is left for the test to write.
    if (!effect.content.emitters.empty() || effect.file.empty()) writeEffectFile(file, effect.content);
  }
  list += "  </particles>\n</effects>\n";
  write("particles/particles.xml", list);
  start();
  // The recording device takes textures from the real graphics device.
  if (recording) record().textureSource = m_graphics->getDevice();
  m_manager = std::make_unique<cExplodingManager>();
  g_exploding_manager = m_manager.get();
}

void ParticleFixture::updateFor(Float seconds, Float step) {
  // Stopping 1e-4 short keeps rounding from adding a step: 1 s at 1/60 gives 60 updates.
  for (Float t = 0.0f; t < seconds - 1e-4f; t += step) m_manager->updateAll(step);
}

}  // namespace ParticleTest
