// Micro-benchmarks for the work graphgen does per edge line besides the
// system call: two draws and formatting the line.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "generator/output_format.h"
#include "generator/run.h"
#include "random_source/random_source.h"

namespace {

void BM_Rand(benchmark::State& state) {
  graphgen::srand(graphgen::kSeed);
  for (auto _ : state) {
    benchmark::DoNotOptimize(graphgen::rand());
  }
}
BENCHMARK(BM_Rand);

void BM_Random(benchmark::State& state) {
  graphgen::srand(graphgen::kSeed);
  const auto bound = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(graphgen::random(bound));
  }
}
BENCHMARK(BM_Random)->Arg(20)->Arg(30000);

void BM_FormatEdgeLine(benchmark::State& state) {
  std::int32_t a = 12345;
  std::int32_t b = 29999;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    graphgen::Line line(a, b);
    benchmark::DoNotOptimize(line.view().data());
  }
}
BENCHMARK(BM_FormatEdgeLine);

void BM_DrawAndFormatEdge(benchmark::State& state) {
  graphgen::srand(graphgen::kSeed);
  for (auto _ : state) {
    const std::int32_t a = graphgen::random(30000) + 1;
    const std::int32_t b = graphgen::random(30000) + 1;
    graphgen::Line line(a, b);
    benchmark::DoNotOptimize(line.view().data());
  }
}
BENCHMARK(BM_DrawAndFormatEdge);

}  // namespace

BENCHMARK_MAIN();
