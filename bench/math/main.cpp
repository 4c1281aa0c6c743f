// The math benchmarks, then the conversion's and the arc tangent's speed
// against their peers.
#include "../support/ratio_reporter.h"

int main(int argc, char** argv) {
  Bench::cRatioReporter reporter;
  Bench::runBenchmarks(argc, argv, reporter);
  std::printf("\n");
  reporter.printSpeedRatio("utf16ToUtf8 / a plain conversion loop", "BM_Utf16ToUtf8", "BM_Utf16ToUtf8PlainLoop");
  reporter.printSpeedRatio("mathAtan2 / the library's double atan2", "BM_Atan2", "BM_Atan2_Library");
  reporter.printSpeedRatio("mathAtan2 / the library's, each call waiting", "BM_Atan2Chained",
                           "BM_Atan2Chained_Library");
  return 0;
}
