// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Cost of one callback call in a complete search, beside the cost of a bare indirect call.
// The search's stream is fixed, so its whole cost is the number of calls times this.

#include "CountingCallback.h"
#include "QueensSearch.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

void BM_Search(benchmark::State &state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    std::uint64_t calls = 0;
    std::int32_t solutions = 0;
    for (auto _ : state) {
        CountedCalls = 0;
        solutions = SolveQueens(size, CountCall);
        calls += CountedCalls;
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["calls"] = static_cast<double>(CountedCalls);
    state.counters["solutions"] = solutions;
    // Seconds per call; shown with an SI prefix ("n" = ns).
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Search)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

// Read afresh at every call, so the compiler can neither inline the callback nor hoist it.
SearchCallback volatile FloorCallback = CountCall;

std::uint64_t CallsOfCompleteSearch(std::int32_t size) {
    static std::map<std::int32_t, std::uint64_t> known;
    auto [it, inserted] = known.try_emplace(size, 0);
    if (inserted) {
        CountedCalls = 0;
        SolveQueens(size, CountCall);
        it->second = CountedCalls;
    }
    return it->second;
}

// The same number of calls as the search of that size makes, with no search around them.
void BM_CallFloor(benchmark::State &state) {
    const std::uint64_t callsPerSearch =
        CallsOfCompleteSearch(static_cast<std::int32_t>(state.range(0)));
    std::uint64_t calls = 0;
    for (auto _ : state) {
        CountedCalls = 0;
        for (std::uint64_t i = 0; i < callsPerSearch; ++i) {
            FloorCallback(nullptr, seQueryStop, 0, 0, 0, 0);
        }
        calls += CountedCalls;
    }
    state.counters["calls"] = static_cast<double>(callsPerSearch);
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallFloor)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
