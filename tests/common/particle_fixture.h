#pragma once
// The engine with files, resources and the game's renderer (on a recording
// device unless a test draws for real), an effect list and effect files
// written by the kit's own writer, and the effects manager over them.
#include <memory>
#include <string>
#include <vector>

#include "common/explodingmanager.h"
#include "platform/particles/pyro.h"
#include "system_fixture.h"

namespace ParticleTest {

using namespace PyroParticles;

// One entry of the effect list and the effect file it names.
struct Effect {
  std::string name;
  std::string attributes;  // extra attributes of the entry, as written
  std::string file;        // empty: particles/<name>.pyro
  EffectFileContent content;
};

// A one-layer effect of plain quads: burst particles living life seconds,
// emitting for run seconds (0: for ever).
EffectFileContent plainEffect(std::uint32_t burst, float life, float run, float rate = 0.0f);

class ParticleFixture : public SystemTest::SystemFixture {
 protected:
  void TearDown() override;

  // Writes the list and the files, starts the engine and makes the manager.
  void startWith(const std::vector<Effect>& effects, Bool recording = true);
  void writeEffectFile(const std::string& name, const EffectFileContent& content);
  void updateFor(Float seconds, Float step = 1.0f / 60.0f);

  cExplodingManager* manager() { return m_manager.get(); }

  std::unique_ptr<cExplodingManager> m_manager;
};

}  // namespace ParticleTest
