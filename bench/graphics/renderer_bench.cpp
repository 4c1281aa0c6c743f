// Sprite drawing against its peers in one run: a bare batched GL program,
// SFML 2.5, the engine's device (as the game's renderer drives it) and the
// engine's batcher. N = 1,000 / 5,000 / 16,383 blended 32x32 quads, and
// 1,000 quads each drawn by itself, switching texture. Every frame is
// finished (one pixel read) and presented; the last frame of each peer is
// read back and compared with the bare program's, pixel for pixel.
// SFML needs an X display (run under xvfb-run): without one its peer is left
// out and the others draw through SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "../support/ratio_reporter.h"
#include "platform/memory.h"
#include "scene.h"

namespace {

using Factory = std::unique_ptr<Bench::iPeer> (*)();

struct Peer {
  const char* name;
  Factory make;
};

const Peer kPeers[] = {{"bare_gl", &Bench::makeBareGlPeer},
                       {"sfml", &Bench::makeSfmlPeer},
                       {"engine_device", &Bench::makeEngineDevicePeer},
                       {"engine_batcher", &Bench::makeEngineBatcherPeer}};

struct SceneCase {
  const char* name;
  Bench::Scene scene;
};

const SceneCase kScenes[] = {{"quads_1000", {1000, false}},
                             {"quads_5000", {5000, false}},
                             {"quads_16383", {16383, false}},
                             {"switching_1000", {1000, true}}};

void run(benchmark::State& state, const Peer& peer, const SceneCase& scene) {
  std::unique_ptr<Bench::iPeer> drawer = peer.make();
  if (!drawer->ready()) {
    state.SkipWithError("the peer could not start");
    return;
  }
  // A few frames first: shaders compiled, buffers grown.
  for (int i = 0; i < 3; ++i) drawer->frame(scene.scene);
  for (auto _ : state) drawer->frame(scene.scene);
  Bench::frames()[std::string(peer.name) + "/" + scene.name] = drawer->frameReadBack(scene.scene);
}

std::string benchmarkName(const Peer& peer, const SceneCase& scene) {
  return std::string(scene.name) + "/" + peer.name;
}

void printComparisons(const Bench::cRatioReporter& reporter) {
  std::printf("\nspeed ratios (peer time / engine time; 1.0 = as fast, more = faster):\n");
  for (const SceneCase& scene : kScenes)
    for (const char* engine : {"engine_device", "engine_batcher"})
      for (const char* peer : {"bare_gl", "sfml"}) {
        const std::string label = std::string(scene.name) + ": " + engine + " / " + peer;
        reporter.printSpeedRatio(label.c_str(), benchmarkName({engine, nullptr}, scene) + "/real_time",
                                 benchmarkName({peer, nullptr}, scene) + "/real_time");
      }
  std::printf("\npixels against the bare program's last frame:\n");
  for (const SceneCase& scene : kScenes) {
    const auto base = Bench::frames().find(std::string("bare_gl/") + scene.name);
    if (base == Bench::frames().end()) continue;
    for (const Peer& peer : kPeers) {
      const auto other = Bench::frames().find(std::string(peer.name) + "/" + scene.name);
      if (other == Bench::frames().end() || other == base) continue;
      long differing = 0;
      for (std::size_t i = 0; i < base->second.size() && i < other->second.size(); ++i)
        differing += base->second[i] != other->second[i];
      std::printf("  %-16s %-15s %s (%ld pixels differ)\n", scene.name, peer.name,
                  differing == 0 ? "identical" : "DIFFERENT", differing);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool display = std::getenv("DISPLAY") != nullptr;
  if (!display) {
    std::printf("No X display: SFML's peer is left out (run under xvfb-run to include it).\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  // Every peer under the heap settings the engine uses.
  Platform::fixMallocThresholds();
  for (const SceneCase& scene : kScenes)
    for (const Peer& peer : kPeers) {
      if (!display && peer.make == &Bench::makeSfmlPeer) continue;
      benchmark::RegisterBenchmark(benchmarkName(peer, scene).c_str(),
                                   [&peer, &scene](benchmark::State& state) { run(state, peer, scene); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  Bench::cRatioReporter reporter;
  Bench::runBenchmarks(argc, argv, reporter);
  printComparisons(reporter);
  return 0;
}
