// The busiest mission's load as a player meets it at every launch, and once
// more in the same process, through the test harness (tests/harness) on the
// shipped data set, with SDL's offscreen driver and Mesa's software GL on
// two threads.
//
// A start: the game booted through the splash and a new player's creation
// to its main menu, then the battlefield entered with the busiest mission
// (the second world's last) through the mode machine until its screen runs,
// everything read from the pack on the way. Each part ends with the frames
// drawn on the way finished (glFinish). The first start of a process is the
// launch a player meets; a second start in the same process finds the
// process, its heap and the driver warm.
//
//   bench_load --starts=N   N starts in this process, a line each: the main
//                           thread's CPU time to the menu and of the
//                           mission's part, that part's wall time (ms) and
//                           the pages its main thread touched first (minor
//                           faults: here a fresh page costs more than most
//                           of the work done in it)
//   bench_load              BM_BusyMissionLoad: each repetition (15 unless
//                           --benchmark_repetitions says otherwise) runs
//                           this program with two starts, a fresh process,
//                           and reports both: first_mission_cpu_ms,
//                           first_mission_ms, first_mission_faults,
//                           first_menu_cpu_ms, warm_mission_cpu_ms,
//                           warm_mission_ms and warm_mission_faults
//
// compare_load.sh beside this file builds this program in an earlier tree
// too and runs both in turn (docs/speed.md).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "../support/game_environment.h"
#include "../support/game_start.h"
#include "../support/options.h"

extern char** environ;

namespace {

// The busiest field of the data set: the second world's last mission.
constexpr Int kBusyWorld = 1;
constexpr Int kBusyMission = 11;
constexpr int kRuns = 15;

struct Start {
  double menu_cpu_ms = 0.0;
  double mission_cpu_ms = 0.0;
  double mission_ms = 0.0;
  double mission_faults = 0.0;
};

// The main thread's CPU time so far, in milliseconds.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The pages the main thread has touched first so far.
double threadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// One start, timed; false when the menu or the mission does not come.
Bool timeStart(Start& start) {
  using Clock = std::chrono::steady_clock;
  const double boot_cpu = threadCpuMs();
  Harness::cGameHarness game;
  game.setFps(60.0f);
  const Bool menu = BenchSupport::toMainMenu(game);
  glFinish();
  start.menu_cpu_ms = threadCpuMs() - boot_cpu;
  if (!menu) return false;
  const auto from = Clock::now();
  const double from_cpu = threadCpuMs();
  const double from_faults = threadFaults();
  const Bool loaded = BenchSupport::toBattlefield(game, kBusyWorld, kBusyMission);
  glFinish();
  start.mission_ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  start.mission_cpu_ms = threadCpuMs() - from_cpu;
  start.mission_faults = threadFaults() - from_faults;
  return loaded;
}

constexpr const char* kLineFormat = "start %d: menu_cpu_ms=%lf mission_cpu_ms=%lf mission_ms=%lf mission_faults=%lf\n";

int printStarts(int count) {
  for (int i = 1; i <= count; ++i) {
    Start start;
    if (!timeStart(start)) {
      std::fprintf(stderr, "bench_load: start %d did not reach the busiest mission\n", i);
      return 1;
    }
    std::printf("start %d: menu_cpu_ms=%.1f mission_cpu_ms=%.1f mission_ms=%.1f mission_faults=%.0f\n", i,
                start.menu_cpu_ms, start.mission_cpu_ms, start.mission_ms, start.mission_faults);
    std::fflush(stdout);
  }
  return 0;
}

// This program run with two starts; an empty text, or what went wrong.
std::string runFreshProcess(std::vector<Start>& starts) {
  int out[2];
  if (pipe(out) != 0) return "no pipe for the fresh process";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char name[] = "bench_load", option[] = "--starts=2";
  char* arguments[] = {name, option, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0) return "the fresh process does not start: " + std::generic_category().message(spawned);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the fresh process failed (see its messages)";
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    Start start;
    int index = 0;
    if (std::sscanf(text.c_str() + at, kLineFormat, &index, &start.menu_cpu_ms, &start.mission_cpu_ms,
                    &start.mission_ms, &start.mission_faults) == 5)
      starts.push_back(start);
  }
  return starts.size() == 2 ? "" : "the fresh process did not report two starts";
}

void BM_BusyMissionLoad(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Start> starts;
    const std::string error = runFreshProcess(starts);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(starts[0].mission_ms / 1000.0);
    state.counters["first_menu_cpu_ms"] = starts[0].menu_cpu_ms;
    state.counters["first_mission_cpu_ms"] = starts[0].mission_cpu_ms;
    state.counters["first_mission_ms"] = starts[0].mission_ms;
    state.counters["first_mission_faults"] = starts[0].mission_faults;
    state.counters["warm_mission_cpu_ms"] = starts[1].mission_cpu_ms;
    state.counters["warm_mission_ms"] = starts[1].mission_ms;
    state.counters["warm_mission_faults"] = starts[1].mission_faults;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int starts = 0, runs = kRuns;
  bool ok = true;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (BenchSupport::readWholeOption(arg, "starts", 1, starts, ok) ||
        BenchSupport::readWholeOption(arg, "benchmark_repetitions", 1, runs, ok))
      continue;
    args.push_back(argv[i]);
  }
  if (!ok) return 2;
  const std::filesystem::path home = BenchSupport::prepareGameEnvironment("load");
  int result = 0;
  if (starts > 0) {
    result = printStarts(starts);
  } else {
    // The median over the fresh processes, and the fastest: the one least
    // disturbed by other work on the machine.
    benchmark::RegisterBenchmark("BM_BusyMissionLoad", BM_BusyMissionLoad)
        ->Iterations(1)
        ->Repetitions(runs)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    BenchSupport::runBenchmarks(args);
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
