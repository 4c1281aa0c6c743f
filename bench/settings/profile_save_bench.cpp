// Cost of one progress save: the profile list and the player's file, each
// replaced atomically and flushed, with the previous file kept as backup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "files/file_manager.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "settings/constants.h"

namespace {

namespace fs = std::filesystem;
using K = Engine::ePropertyType;

// The services on a private folder below the working folder (a real disk,
// so that the flushes cost what they cost for a player).
struct cServices {
  cServices() {
    const fs::path home = fs::absolute("bench-profile-home");
    fs::remove_all(home);
    fs::create_directories(home / "root/data/sys");
    std::ofstream(home / "root/data/sys/constants.xml")
        << "<constants><game app_directory=\"orvbench\" profiles=\"profiles\"/></constants>";
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const std::string root = (home / "root").string() + "/";
    m_files = std::make_unique<Engine::cFileManager>(std::wstring(root.begin(), root.end()), "pack", nullptr);
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
  }
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<Engine::cConstants> m_constants;
};

// A typical player: a few dozen counters, flags, scores and texts.
void fillTypical() {
  for (int i = 0; i < 40; ++i) Engine::setProperty<K::Int>("world_score_" + std::to_string(i), i * 37);
  for (int i = 0; i < 20; ++i) Engine::setProperty<K::Bool>("mission_done_" + std::to_string(i), i % 2);
  for (int i = 0; i < 10; ++i) Engine::setProperty<K::Float>("best_time_" + std::to_string(i), i * 1.25f);
  for (int i = 0; i < 10; ++i) Engine::setProfileString("hero_" + std::to_string(i), "hero name " + std::to_string(i));
}

void fillMany(int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "value_" + std::to_string(i);
    switch (i % 4) {
      case 0: Engine::setProperty<K::Int>(name, i); break;
      case 1: Engine::setProperty<K::Float>(name, i * 0.5f); break;
      case 2: Engine::setProperty<K::Bool>(name, i % 3 == 0); break;
      default: Engine::setProfileString(name, "text <" + std::to_string(i) + ">"); break;
    }
  }
}

void runSaves(benchmark::State& state, int values) {
  cServices services;
  Engine::cProfile profile("player");
  if (values == 0) fillTypical(); else fillMany(values);
  profile.save();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    Engine::setProperty<K::Int>("counter", static_cast<Int>(state.iterations()));
    profile.save();
    bytes += static_cast<std::int64_t>(Engine::cProfile::buildPropertiesText("bench").size());
  }
  state.counters["file_bytes"] = static_cast<double>(Engine::cProfile::buildPropertiesText("bench").size());
  state.SetBytesProcessed(bytes);
}

void BM_ProfileSaveTypical(benchmark::State& state) { runSaves(state, 0); }
void BM_ProfileSave10000Values(benchmark::State& state) { runSaves(state, 10000); }
// The text alone, without the disk.
void BM_PropertyText10000Values(benchmark::State& state) {
  Engine::clearAllProperties();
  fillMany(10000);
  for (auto _ : state) benchmark::DoNotOptimize(Engine::cProfile::buildPropertiesText("bench"));
  Engine::clearAllProperties();
}

BENCHMARK(BM_ProfileSaveTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileSave10000Values)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyText10000Values)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
