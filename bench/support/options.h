#pragma once
// A benchmark program's own options, "--name=N" with a whole number, taken
// out of the arguments before Google Benchmark reads the rest.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace BenchSupport {

// A whole number from all of the text, nothing otherwise.
inline std::optional<int> wholeNumber(const std::string& text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads `arg` when it is "--name=N": false when it is not that option;
// otherwise true with `value` set, or with `ok` false (and a message) when
// N is not a whole number of at least `least`.
inline bool readWholeOption(const std::string& arg, const std::string& name, int least, int& value, bool& ok) {
  const std::string prefix = "--" + name + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  const std::optional<int> parsed = wholeNumber(arg.substr(prefix.size()));
  if (!parsed || *parsed < least) {
    std::fprintf(stderr, "%s: a whole number of at least %d\n", arg.c_str(), least);
    ok = false;
    return true;
  }
  value = *parsed;
  return true;
}

// Google Benchmark over the arguments the program's own options left.
inline void runBenchmarks(std::vector<char*> args) {
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

}  // namespace BenchSupport
