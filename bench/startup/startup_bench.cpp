// Start-up to the first presented frame: the engine (services, window,
// device, first tick) against a bare SDL + GL program that opens a window of
// the same size and presents one cleared frame. Each run is a fresh process
// (the driver's loading is part of a start); the runs of the peers
// alternate and the medians count. The parent measures from the spawn to the
// moment the child reports its first present (one monotonic clock for both).
#include <SDL.h>
#include <GL/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/logic.h"
#include "graphics/cgraphics.h"
#include "platform/memory.h"
#include "platform/messages.h"

extern char** environ;

namespace {

long long nowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long g_main_ns = 0;

void report(long long constructed_ns) {
  std::printf("%lld %lld %lld\n", g_main_ns, constructed_ns, nowNs());
  std::fflush(stdout);
}

// --- the bare program ----------------------------------------------------

int runBare() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_OPENGL);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_SetSwapInterval(0);
  const long long constructed = nowNs();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  report(constructed);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// --- the engine ------------------------------------------------------------

long long g_constructed_ns = 0;
bool g_reported = false;

void onUpdate(Float) {
  auto* graphics = static_cast<Engine::cGraphics*>(Engine::iGraphics::instance());
  if (g_reported || graphics->getPresentCount() == 0) return;
  report(g_constructed_ns);
  g_reported = true;
  Platform::postQuitMessage(0);
}

void onRender() {}

int runEngine(bool render_callback) {
  Engine::EngineDesc desc;
  desc.m_single_instance = false;
  desc.m_data_folder = "../bin/";
  std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
  g_constructed_ns = nowNs();
  Engine::iLogic::instance()->setUpdateCallback(&onUpdate);
  // The game draws through a render callback; without one the engine draws
  // its own frame (controls and overlay).
  if (render_callback) Engine::iLogic::instance()->setRenderCallback(&onRender);
  engine->run();
  return g_reported ? 0 : 1;
}

// --- the parent ------------------------------------------------------------

struct Sample {
  double total_ms;  // spawn to first frame
  double main_ms;   // main to first frame
  double setup_ms;  // main to window and context (engine: services) ready
};

bool runChild(const char* program, const char* mode, Sample& out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  const long long start = nowNs();
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return false;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  long long main_ns = 0, constructed_ns = 0, frame_ns = 0;
  if (std::sscanf(text.c_str(), "%lld %lld %lld", &main_ns, &constructed_ns, &frame_ns) != 3) return false;
  out.total_ms = static_cast<double>(frame_ns - start) / 1e6;
  out.main_ms = static_cast<double>(frame_ns - main_ns) / 1e6;
  out.setup_ms = static_cast<double>(constructed_ns - main_ns) / 1e6;
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

int runParent(const char* program, int rounds) {
  const char* modes[] = {"--bare", "--engine", "--engine-callback"};
  const char* names[] = {"bare SDL + GL", "engine, its own drawing", "engine, render callback"};
  std::vector<Sample> samples[3];
  for (int round = 0; round < rounds; ++round)
    for (int k = 0; k < 3; ++k) {
      // A different peer starts each round.
      const int peer = (k + round) % 3;
      Sample sample;
      if (!runChild(program, modes[peer], sample)) {
        std::printf("%s failed\n", names[peer]);
        return 1;
      }
      samples[peer].push_back(sample);
    }
  double totals[3];
  std::printf("video driver: %s; %d runs each, medians\n", getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "default",
              rounds);
  std::printf("%-26s %14s %14s %22s\n", "peer", "spawn->frame", "main->frame", "main->window ready");
  for (int k = 0; k < 3; ++k) {
    std::vector<double> total, main_part, setup;
    for (const Sample& s : samples[k]) {
      total.push_back(s.total_ms);
      main_part.push_back(s.main_ms);
      setup.push_back(s.setup_ms);
    }
    totals[k] = median(total);
    std::printf("%-26s %11.1f ms %11.1f ms %19.1f ms\n", names[k], totals[k], median(main_part), median(setup));
  }
  std::printf("\n%-58s %6.2f\n", "first frame, engine own drawing / bare (goal <= 1.1)", totals[1] / totals[0]);
  std::printf("%-58s %6.2f\n", "first frame, engine render callback / bare (goal <= 1.1)", totals[2] / totals[0]);
  return 0;
}

}  // namespace

// The front end's answer to closing the window: end the run.
void onCloseRequest() { Platform::postQuitMessage(0); }

int main(int argc, char** argv) {
  g_main_ns = nowNs();
  // Every peer under the same heap settings, as the engine sets them.
  Platform::fixMallocThresholds();
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return runBare();
  if (argc > 1 && std::strcmp(argv[1], "--engine") == 0) return runEngine(false);
  if (argc > 1 && std::strcmp(argv[1], "--engine-callback") == 0) return runEngine(true);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  return runParent("/proc/self/exe", rounds);
}
