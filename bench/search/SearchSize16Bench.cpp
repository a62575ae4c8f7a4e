// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The complete search on the largest board the window offers, once, with its totals
// checked: 40,580,585,498 calls and 14,772,512 solutions. Takes minutes; run by hand.

#include "CountingCallback.h"
#include "QueensSearch.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

// Runs the complete 16-queens search through SolveQueens with CountEventCall tallying callbacks by
// event code, then turns the tallies into counters and a verdict. CountedEvents carries the counts
// from the callback to the benchmark, and TotalsWrong carries a mismatch on to the exit status of
// main.
constexpr std::uint64_t ExpectedCalls = 40580585498ULL;
constexpr std::uint64_t ExpectedSolutions = 14772512ULL;
bool TotalsWrong = false;

void BM_CompleteSize16(benchmark::State &state) {
    std::int32_t result = 0;
    for (auto _ : state) {
        // Cleared inside the loop, since the expected totals are those of one search and the
        // tallies otherwise add up across iterations.
        CountedEvents.fill(0);
        result = SolveQueens(16, CountEventCall);
    }
    const std::uint64_t calls =
        std::accumulate(CountedEvents.begin(), CountedEvents.end(), std::uint64_t{0});
    const std::uint64_t solutions = CountedEvents[seSolution];
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["solutions"] = static_cast<double>(solutions);
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (calls != ExpectedCalls || solutions != ExpectedSolutions ||
        static_cast<std::uint64_t>(result) != ExpectedSolutions) {
        // SkipWithError marks the benchmark's own report as failed; this flag is what makes main
        // return 1.
        TotalsWrong = true;
        state.SkipWithError("totals differ from 40580585498 calls and 14772512 solutions");
    }
}
BENCHMARK(BM_CompleteSize16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return TotalsWrong ? 1 : 0;
}
