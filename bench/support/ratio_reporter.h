#pragma once
// Peers measured in one run: the console output as usual, then the ratios of
// the engine's speed to each peer's (peer time / engine time, so 1.0 means
// as fast and more is faster). Each benchmark runs nine times, the runs of
// all benchmarks shuffled together, and its median counts: a busy machine's
// slow spells then fall on every peer alike.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

class cRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !m_times.count(run.run_name.str())))
        m_times[run.run_name.str()] = run.GetAdjustedRealTime();
      for (const auto& [name, counter] : run.counters)
        if (median || !m_counters.count(run.run_name.str() + "/" + name))
          m_counters[run.run_name.str() + "/" + name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Real time per iteration of a benchmark (its median), 0 when it did not run.
  double time(const std::string& name) const {
    const auto found = m_times.find(name);
    return found == m_times.end() ? 0.0 : found->second;
  }

  double counter(const std::string& name, const std::string& counter) const {
    const auto found = m_counters.find(name + "/" + counter);
    return found == m_counters.end() ? 0.0 : found->second;
  }

  // Prints "label: ratio" with the ratio peer time / engine time.
  void printSpeedRatio(const char* label, const std::string& engine, const std::string& peer) const {
    const double e = time(engine), p = time(peer);
    if (e > 0.0 && p > 0.0) std::printf("%-58s %6.2f\n", label, p / e);
  }

 private:
  std::map<std::string, double> m_times;
  std::map<std::string, double> m_counters;
};

// Runs the registered benchmarks (nine shuffled repetitions, medians kept,
// unless the command line says otherwise), reporting to `reporter`; answers
// how many matched the filter.
inline std::size_t runBenchmarks(int argc, char** argv, cRatioReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions_given = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) repetitions_given = true;
  static char repetitions[] = "--benchmark_repetitions=9";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  static char shuffled[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitions_given) {
    args.push_back(repetitions);
    args.push_back(aggregates);
    args.push_back(shuffled);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return ran;
}

}  // namespace Bench
