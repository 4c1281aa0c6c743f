// The math benchmarks, then the conversion's speed against its plain peer.
#include "../support/ratio_reporter.h"

int main(int argc, char** argv) {
  Bench::cRatioReporter reporter;
  Bench::runBenchmarks(argc, argv, reporter);
  std::printf("\n");
  reporter.printSpeedRatio("utf16ToUtf8 / a plain conversion loop", "BM_Utf16ToUtf8", "BM_Utf16ToUtf8PlainLoop");
  return 0;
}
